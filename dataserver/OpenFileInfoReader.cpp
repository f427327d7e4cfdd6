#include "dataserver/OpenFileInfoReader.h"

#include <algorithm>
#include <cstring>

#include "dataserver/MessageText.h"
#include "foundation/ByteOrder.h"
#include "foundation/ByteView.h"
#include "foundation/TextScrambler.h"
#include "platform/FileBytes.h"
#include "platform/FileIdentity.h"

namespace ost {
namespace {

constexpr size_t kHostName = 0;
constexpr size_t kHostNameUnits = 256;
constexpr size_t kControlPort = 512;
constexpr size_t kDataPort = 516;
constexpr size_t kLoginText = 520;
constexpr size_t kLoginTextBytes = 144;
constexpr size_t kLoginTextUnits = 72;
constexpr size_t kLoginId = 664;
constexpr size_t kSessionNumber = 680;
constexpr size_t kEntryCount = 684;
constexpr size_t kLoginNumber = 688;
constexpr size_t kProtocolVersion = 692;
constexpr size_t kDataSetId = 696;
constexpr size_t kSourceName = 712;
constexpr size_t kSourceNameUnits = 260;
constexpr size_t kLoggingId1 = 1752;
constexpr size_t kLoggingId2 = 1768;
constexpr size_t kLoggingNumber1 = 1784;
constexpr size_t kLoggingNumber2 = 1788;

DSGuid GuidAt(const std::array<uint8_t, kOpenFileInfoHeaderSize>& header, size_t offset) {
  DSGuid g;
  std::memcpy(g.data(), header.data() + offset, g.size());
  return g;
}

}  // namespace

std::u16string SOpenFileInfoEntry::BlockName(size_t i) const {
  if (i >= blockCount || (i + 1) * kOpenFileInfoBlockSize > blocks.size()) return {};
  return ReadMessageText(std::span(blocks).subspan(i * kOpenFileInfoBlockSize, kOpenFileInfoBlockSize),
                         kOpenFileInfoBlockSize / 2);
}

CZROpenFileInfoReader::CZROpenFileInfoReader(const char16_t* path) {
  std::vector<uint8_t> bytes;
  SFileIdentity identity;
  if (ReadRegularFileBytes(path, bytes, kOpenFileInfoMaxFileSize, &identity) != ReadFileResult::ok) return;
  if (Parse(bytes)) deleted_ = RemoveFileIfSame(path, identity);
}

void CZROpenFileInfoReader::Clear() {
  header_.fill(0);
  entries_.clear();
}

bool CZROpenFileInfoReader::Parse(std::span<const uint8_t> bytes) {
  Clear();
  ByteReader r(bytes);
  const std::span<const uint8_t> header = r.span(kOpenFileInfoHeaderSize);
  if (!r.ok()) return false;
  const int32_t count = static_cast<int32_t>(LoadLE32(header.data() + kEntryCount));
  // Every entry takes at least its 16-byte head: a count the rest cannot hold is refused before
  // anything is sized by it.
  if (count < 0 || !r.fits(static_cast<uint64_t>(count), kOpenFileInfoEntryHeadSize)) return false;
  std::vector<SOpenFileInfoEntry> entries(static_cast<size_t>(count));
  for (SOpenFileInfoEntry& e : entries) {
    e.blockCount = r.u64();
    e.versionValue = r.i64();
    // N × 512 in 64 bits, against what remains.
    if (!r.ok() || !r.fits(e.blockCount, kOpenFileInfoBlockSize)) return false;
    const std::span<const uint8_t> blocks = r.span(static_cast<size_t>(e.blockCount) * kOpenFileInfoBlockSize);
    e.blocks.assign(blocks.begin(), blocks.end());
  }
  if (!r.ok()) return false;
  std::copy(header.begin(), header.end(), header_.begin());
  entries_ = std::move(entries);
  return true;
}

void CZROpenFileInfoReader::GetHeader(std::span<uint8_t, kOpenFileInfoHeaderSize> out) const {
  std::copy(header_.begin(), header_.end(), out.begin());
}

void CZROpenFileInfoReader::MakeConnectParams(SFileSrvConnectParams& params) const {
  params = SFileSrvConnectParams{};
  const std::span<const uint8_t> h(header_);
  params.serverHostName = ReadMessageText(h.subspan(kHostName), kHostNameUnits - 1);
  // The scrambled text is a byte string terminated inside its field.
  char scrambled[kLoginTextBytes + 1] = {};
  std::memcpy(scrambled, header_.data() + kLoginText, kLoginTextBytes);
  char16_t login[kLoginTextUnits] = {};
  if (UnscrambleToWide(scrambled, login, kLoginTextUnits) == 0) params.loginText = login;
  std::memset(scrambled, 0, sizeof scrambled);
  std::memset(login, 0, sizeof login);
  std::memcpy(params.loginId.data(), header_.data() + kLoginId, params.loginId.size());
  params.sessionNumber = static_cast<int32_t>(LoadLE32(header_.data() + kSessionNumber));
  params.controlPort = static_cast<int32_t>(LoadLE32(header_.data() + kControlPort));
  params.dataPort = static_cast<int32_t>(LoadLE32(header_.data() + kDataPort));
  params.loginNumber = static_cast<int32_t>(LoadLE32(header_.data() + kLoginNumber));
  params.protocolVersion = LoadLE32(header_.data() + kProtocolVersion);
  params.dataSetId = GuidAt(header_, kDataSetId);
}

bool CZROpenFileInfoReader::IsLoggingHandOver() const {
  return entries_.empty() || LoadLE64(header_.data() + kLoggingId1) != 0 ||
         LoadLE64(header_.data() + kLoggingId1 + 8) != 0;
}

std::u16string CZROpenFileInfoReader::GetSourceName() const {
  return ReadMessageText(std::span(header_).subspan(kSourceName), kSourceNameUnits);
}

DSGuid CZROpenFileInfoReader::GetLoggingId1() const { return GuidAt(header_, kLoggingId1); }
DSGuid CZROpenFileInfoReader::GetLoggingId2() const { return GuidAt(header_, kLoggingId2); }
int32_t CZROpenFileInfoReader::GetLoggingNumber1() const {
  return static_cast<int32_t>(LoadLE32(header_.data() + kLoggingNumber1));
}
int32_t CZROpenFileInfoReader::GetLoggingNumber2() const {
  return static_cast<int32_t>(LoadLE32(header_.data() + kLoggingNumber2));
}

}  // namespace ost
