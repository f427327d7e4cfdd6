/*
 * Converts file-information records between host-order bytes and SFileSrvDataFileInfo, in an older
 * and a later layout. ParseFileInfoRecord walks the record front to back, while
 * WriteFileInfoRecord stores at the offsets below, so a change of layout must be made in both.
 * Callers choose the layout by a flag; FileInfoRecordSize gives the matching size for a protocol
 * version.
 */
#include "dataserver/FileInfo.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "dataserver/MessageConversion.h"
#include "dataserver/MessageText.h"
#include "foundation/ByteOrder.h"
#include "foundation/ByteView.h"

namespace ost {
namespace {

// Offsets inside one record.
constexpr size_t kName = 0;
constexpr size_t kDataCount = 512;
// One byte, followed by three unused ones up to the size at 520.
constexpr size_t kFlag = 516;
constexpr size_t kSize = 520;
constexpr size_t kSequenceId = 528;
// Eight bytes wide on the wire; the eight after it, 552 to 559, are skipped by the reader and left
// zero by the writer.
constexpr size_t kLinkValue = 544;
constexpr size_t kOther1 = 560;
constexpr size_t kOther2 = 564;
// A time takes 16 bytes: 8 for the seconds, 4 for the numerator, 4 for the denominator.
constexpr size_t kStartTime = 568;
constexpr size_t kEndTime = 584;
constexpr size_t kStartCause = 600;
constexpr size_t kStopCause = 604;
constexpr size_t kFirstDataNumber = 608;
constexpr size_t kSecondId = 616;
constexpr size_t kFileId = 632;
// Eight pairs of 208 bytes end at 600 + 1664 = 2264, the older record size; from 648 they end at
// 2312, the later one.
constexpr size_t kTextPairsV3 = 600;
constexpr size_t kTextPairs = 648;
// A short text of 24 units (48 bytes) and a long one of 80 units (160 bytes).
constexpr size_t kTextPairSize = 208;
constexpr size_t kLongTextOffset = 48;

SPreciseTime ReadTime(ByteReader& r) {
  const int64_t seconds = r.i64();
  const uint32_t numerator = r.u32();
  const uint32_t denominator = r.u32();
  return TimeFromFraction(seconds, numerator, denominator);
}

void ReadGuid(ByteReader& r, DSGuid& guid) { r.bytes(guid.data(), guid.size()); }

// Writes a time as seconds and a fraction in millionths of a second.
void WriteTime(uint8_t* p, const SPreciseTime& t) {
  StoreLE64(p, static_cast<uint64_t>(t.seconds));
  const double micro = std::round(t.fraction * 1e6);
  // A fraction of 0.25 is stored as 250000 over 1000000. The range test comes before the cast
  // because converting a negative value or NaN to unsigned is undefined.
  StoreLE32(p + 8, micro >= 0 && micro < 1e6 ? static_cast<uint32_t>(micro) : 0);
  StoreLE32(p + 12, 1000000);
}

}  // namespace

bool IsZeroGuid(const DSGuid& guid) {
  return std::all_of(guid.begin(), guid.end(), [](uint8_t b) { return b == 0; });
}

// Fractions are compared exactly, so a record that went through WriteFileInfoRecord can differ
// from its source: 1/3 comes back as 0.333333.
bool operator==(const SFileSrvDataFileInfo& a, const SFileSrvDataFileInfo& b) {
  return a.size == b.size && a.name == b.name && a.sequenceId == b.sequenceId && a.linkValue == b.linkValue &&
         a.dataCount == b.dataCount && a.otherValue1 == b.otherValue1 && a.otherValue2 == b.otherValue2 &&
         a.startTime.seconds == b.startTime.seconds && a.startTime.fraction == b.startTime.fraction &&
         a.endTime.seconds == b.endTime.seconds && a.endTime.fraction == b.endTime.fraction &&
         a.shortTexts == b.shortTexts && a.longTexts == b.longTexts && a.startCause == b.startCause &&
         a.stopCause == b.stopCause && a.firstDataNumber == b.firstDataNumber && a.secondId == b.secondId &&
         a.fileId == b.fileId && a.flag == b.flag;
}

size_t FileInfoRecordSize(uint32_t version) {
  // The comparison is signed: a version with the top bit set counts as negative and gets the older
  // size.
  return static_cast<int32_t>(version) < static_cast<int32_t>(kDSVersion50) ? kFileInfoRecordSizeV3
                                                                            : kFileInfoRecordSize;
}

SPreciseTime TimeFromFraction(int64_t seconds, uint32_t numerator, uint32_t denominator) {
  SPreciseTime t;
  t.seconds = seconds;
  if (denominator == 0) return t;
  // For 10 seconds and 5/2, `whole` is 2 and the result is 12 seconds and 0.5.
  const uint32_t whole = numerator / denominator;
  // Added as unsigned, so that extreme seconds from the wire wrap instead of overflowing a signed
  // type.
  t.seconds = static_cast<int64_t>(static_cast<uint64_t>(seconds) + whole);
  t.fraction = static_cast<double>(numerator % denominator) / denominator;
  return t;
}

bool ParseFileInfoRecord(std::span<const uint8_t> record, bool laterLayout, SFileSrvDataFileInfo& info) {
  const size_t size = laterLayout ? kFileInfoRecordSize : kFileInfoRecordSizeV3;
  if (record.size() < size) return false;
  ByteReader r(record.first(size));
  // The reset leaves the fields the older layout lacks at zero. A record that is too short returns
  // before this and leaves `info` as it was.
  info = SFileSrvDataFileInfo{};
  info.name = ReadMessageText(r.span(2 * kFileInfoNameUnits), kFileInfoNameUnits);
  info.dataCount = r.u32();
  info.flag = r.u8();
  r.skip(3);
  info.size = r.u64();
  ReadGuid(r, info.sequenceId);
  // Only the low 32 bits of the wire value are kept.
  info.linkValue = static_cast<uint32_t>(r.u64());
  r.skip(8);
  info.otherValue1 = r.u32();
  info.otherValue2 = r.u32();
  info.startTime = ReadTime(r);
  info.endTime = ReadTime(r);
  if (laterLayout) {
    info.startCause = r.u32();
    info.stopCause = r.u32();
    info.firstDataNumber = r.u64();
    ReadGuid(r, info.secondId);
    ReadGuid(r, info.fileId);
  }
  for (size_t k = 0; k < kFileInfoTextPairs; ++k) {
    const std::span<const uint8_t> pair = r.span(kTextPairSize);
    info.shortTexts[k] = ReadMessageText(pair, kFileInfoShortTextUnits);
    info.longTexts[k] = ReadMessageText(pair.subspan(kLongTextOffset), kFileInfoLongTextUnits);
  }
  return r.ok();
}

bool WriteFileInfoRecord(const SFileSrvDataFileInfo& info, bool laterLayout, std::span<uint8_t> record) {
  const size_t size = laterLayout ? kFileInfoRecordSize : kFileInfoRecordSizeV3;
  if (record.size() < size) return false;
  uint8_t* p = record.data();
  // Clearing first gives the gaps between fields a defined value, so no old buffer contents go
  // out.
  std::memset(p, 0, size);
  PutMessageText(record, kName, kFileInfoNameUnits, info.name);
  StoreLE32(p + kDataCount, info.dataCount);
  p[kFlag] = info.flag;
  StoreLE64(p + kSize, info.size);
  std::memcpy(p + kSequenceId, info.sequenceId.data(), 16);
  StoreLE64(p + kLinkValue, info.linkValue);
  StoreLE32(p + kOther1, info.otherValue1);
  StoreLE32(p + kOther2, info.otherValue2);
  WriteTime(p + kStartTime, info.startTime);
  WriteTime(p + kEndTime, info.endTime);
  size_t pairs = kTextPairsV3;
  if (laterLayout) {
    StoreLE32(p + kStartCause, info.startCause);
    StoreLE32(p + kStopCause, info.stopCause);
    StoreLE64(p + kFirstDataNumber, info.firstDataNumber);
    std::memcpy(p + kSecondId, info.secondId.data(), 16);
    std::memcpy(p + kFileId, info.fileId.data(), 16);
    pairs = kTextPairs;
  }
  for (size_t k = 0; k < kFileInfoTextPairs; ++k) {
    const size_t at = pairs + k * kTextPairSize;
    PutMessageText(record, at, kFileInfoShortTextUnits, info.shortTexts[k]);
    PutMessageText(record, at + kLongTextOffset, kFileInfoLongTextUnits, info.longTexts[k]);
  }
  return true;
}

}  // namespace ost
