#include "fileaccess/blocks/nkt/NktLogBlocks.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "fileaccess/blocks/NktValues.h"
#include "fileaccess/blocks/nkt/NktBodyRules.h"

namespace ost {
namespace {

using F = ENktField;

constexpr SNktField kInfoFields[] = {{0, F::k64}, {8, F::k32}, {12, F::k32}};

// The fixed part of an entry; the identifier at 36 exists from version 0x01030100.
constexpr SNktField kEntryFields[] = {{0, F::kTime}, {16, F::k64}, {24, F::k32}, {28, F::k32}};
constexpr SNktField kEntryIdField[] = {{36, F::k16}};
constexpr uint32_t kEntryIdVersion = 0x01030100;

// The detail-area fields of each detail code (offsets from the detail area, entry offset 64),
// and the block version from which they are converted (0: every version).
//
// The same rule serves reading and writing. Some codes are stored unconverted by older
// recorders (the version column); converting them on writing but not on reading would turn
// the bytes of a big-endian file around on every rewrite, so a read followed by a write gives
// back the stored bytes.
struct SDetailRule {
  uint32_t code;
  uint32_t fromVersion;
  uint8_t count;
  std::array<SNktField, 4> fields;
};

constexpr SNktField U16(uint32_t o) { return {o, F::k16}; }
constexpr SNktField U32(uint32_t o) { return {o, F::k32}; }

constexpr SDetailRule kDetailRules[] = {
    {0x000B0000, 0, 1, {U32(0)}},
    {0x000D0200, 0, 1, {U16(0)}},
    {0x000F0200, 0, 1, {U16(0)}},
    {0x00110301, 0, 2, {U16(0), U16(2)}},
    {0x00120301, 0, 2, {SNktField{0, F::kTime}, U16(16)}},
    {0x00270301, 0, 2, {U16(0), U16(2)}},
    {0x00280301, 0, 2, {U16(0), U16(2)}},
    {0x00290301, 0, 1, {U16(0)}},
    {0x002B0302, 0, 2, {U16(0), U16(8)}},
    {0x00300302, 0, 2, {U16(0), U16(2)}},
    {0x00310302, 0, 1, {U16(0)}},
    {0x00320302, 0, 4, {U16(0), U16(2), U16(58), U16(60)}},
    {0x00330302, 0, 2, {U16(0), U16(2)}},
    {0x00340302, 0, 2, {U16(0), U16(2)}},
    {0x00350302, 0, 2, {U16(0), U16(2)}},
    {0x00380302, 0, 1, {U16(0)}},
    {0x003C6400, 0, 1, {U32(0)}},
    {0x00550301, 0, 1, {U32(0)}},
    {0x004A0301, 0x01030100, 1, {U32(0)}},
    {0x004B0301, 0x01030100, 1, {U32(0)}},
    {0x004D0300, 0x01030100, 1, {U16(0)}},
    {0x004E0302, 0x01030100, 3, {U16(0), U16(2), U16(4)}},
    {0x004F0302, 0x01030100, 2, {U16(0), U16(2)}},
    {0x00510301, 0x01030200, 2, {U16(0), U16(2)}},
    {0x00520301, 0x01030200, 2, {U16(0), U16(2)}},
    {0x00740302, 0x01030400, 2, {U16(0), U16(2)}},
    {0x00750302, 0x01030400, 2, {U16(0), U16(2)}},
    {0x00720302, 0x01030500, 1, {U16(0)}},
    {0x007B0300, 0x01030600, 2, {U32(0), U16(4)}},
    {0x007C0300, 0x01030600, 2, {U32(0), U16(4)}},
    {0x007D0300, 0x01030600, 2, {U32(0), U16(4)}},
    {0x008A0302, 0x01030700, 2, {U16(78), U16(80)}},
    {0x008E0301, 0, 2, {U16(0), U16(2)}},
};

// Swaps the detail fields of an entry whose detail code is in host order.
void ConvertDetail(uint8_t* entry, uint32_t recordSize, uint32_t version) {
  if (recordSize <= kOperationLogFixedSize) return;
  const uint32_t code = ByteReader(entry, recordSize).u32At(24);
  for (const SDetailRule& rule : kDetailRules) {
    if (rule.code != code) continue;
    if (version >= rule.fromVersion)
      SwapNktFields(entry + kOperationLogFixedSize, recordSize - kOperationLogFixedSize,
                    std::span<const SNktField>(rule.fields.data(), rule.count));
    return;
  }
}

// Codes whose detail the view corrects.
constexpr uint32_t kCodeTimeRecord = 0x00120301;     // SNKTTime at detail 0
constexpr uint32_t kCodeSecondsRecord = 0x003C6400;  // int32 seconds at detail 0
constexpr uint32_t kCodeWideDetail = 0x00110301;     // bytes 69-148 not valid before 0x01030500
constexpr uint32_t kCodeClearAt8 = 0x002B0302;       // uint16 at detail 8 not valid up to 0x01010100
constexpr uint32_t kCodeClearAt2 = 0x00300302;       // uint16 at detail 2 not valid up to 0x01010100

}  // namespace

// ---------------------------------------------------------------------------------------------
// Information block

std::span<const SNktField> CNKTStartStopLogInfoBlock::FixedFields() const { return kInfoFields; }

// A failed view reads as zeros.
uint32_t CNKTStartStopLogInfoBlock::GetRecordCount() const { return View().u32At(8); }

int32_t CNKTStartStopLogInfoBlock::GetRecordSize() const { return View().i32At(12); }

bool CNKTStartStopLogInfoBlock::IncrementRecordCount() {
  uint32_t count = 0;
  if (Field(8, count) != kBlockOk || count == UINT32_MAX) return false;
  if (!MutableView().u32At(8, count + 1).ok()) return false;
  SetModified();
  return true;
}

// ---------------------------------------------------------------------------------------------
// Data block

uint32_t CNKTStartStopLogDataBlock::HeldByBody() const {
  if (!Body() || recordSize_ <= 0) return 0;
  return HeldRecordCount(DataSize(), UINT32_MAX, static_cast<uint64_t>(recordSize_));
}

void CNKTStartStopLogDataBlock::ConvertEntries(bool toHost) {
  const uint32_t n = HeldByBody();
  const uint32_t size = static_cast<uint32_t>(recordSize_);
  const bool hasId = GetVersion() >= kEntryIdVersion;
  for (uint32_t i = 0; i < n; ++i) {
    uint8_t* entry = Body() + static_cast<size_t>(i) * size;
    // The detail code selects the detail layout, so it is read in host order: converted
    // first on the way in, last on the way out.
    if (!toHost) ConvertDetail(entry, size, GetVersion());
    SwapNktFields(entry, size, kEntryFields);
    if (hasId) SwapNktFields(entry, size, kEntryIdField);
    if (toHost) ConvertDetail(entry, size, GetVersion());
  }
}

int CNKTStartStopLogDataBlock::OnDecoded() {
  ready_ = recordSize_ > 0;
  held_ = HeldByBody();
  return ready_ ? kBlockOk : kBlockSizeMismatch;
}

int CNKTStartStopLogDataBlock::GetRecord(int index, SNKTOperationLogView& view) const {
  if (!ready_) return kBlockBadArgument;
  if (index < 0 || static_cast<uint32_t>(index) >= held_) return kBlockIndex;
  view.fill(0);
  const uint32_t size = static_cast<uint32_t>(recordSize_);
  if (!Record().bytesAt(static_cast<size_t>(index) * size, view.data(), std::min(size, kOperationLogViewSize)))
    return kBlockBadArgument;
  const ByteReader in(view);
  ByteWriter out = ByteWriter::Over(view);
  constexpr size_t detail = kOperationLogFixedSize;
  const uint32_t version = GetVersion();
  const uint32_t code = in.u32At(24);
  if (version < kEntryIdVersion) out.u16At(36, 0xFFFF);
  // Times in the detail area are given relative to the reader's time offset.
  if (code == kCodeTimeRecord)
    out.u64At(detail, in.u64At(detail) - static_cast<uint64_t>(static_cast<int64_t>(timeOffset_)));
  if (code == kCodeSecondsRecord) out.u32At(detail, in.u32At(detail) - static_cast<uint32_t>(timeOffset_));
  if (version < 0x01030500 && code == kCodeWideDetail) out.zerosAt(69, 80);
  // The oldest blocks leave these fields undefined. They are cleared in the view only, so a
  // rewrite keeps the stored bytes.
  if (version <= 0x01010100 && code == kCodeClearAt8) out.u16At(detail + 8, 0);
  if (version <= 0x01010100 && code == kCodeClearAt2) out.u16At(detail + 2, 0);
  return kBlockOk;
}

int CNKTStartStopLogDataBlock::AppendEntry(uint32_t detailCode, int64_t now, uint32_t minimumSize,
                                           std::span<uint8_t>& entry) {
  entry = {};
  if (!ready_) return kBlockBadArgument;
  const uint32_t size = static_cast<uint32_t>(recordSize_);
  if (size < minimumSize || size > kOpeLogAppendRecordMax) return kBlockSizeMismatch;
  const int64_t grown = static_cast<int64_t>(GetBodySize()) + size;
  if (grown > INT32_MAX) return kBlockSizeMismatch;
  // The new entry goes after the whole entries held; bytes of a partial entry at the end of
  // the data (a damaged file) move behind it rather than being lost.
  const size_t at = static_cast<size_t>(held_) * size;
  const size_t oldData = Data().size();
  if (!Resize(static_cast<int32_t>(grown))) return kBlockNoObject;
  uint8_t* body = Body();
  if (oldData > at) std::memmove(body + at + size, body + at, oldData - at);
  std::memset(body + at, 0, size);
  held_ = HeldByBody();

  entry = std::span<uint8_t>(body + at, size);
  ByteWriter w = ByteWriter::Over(entry);
  PutNktTime(w, 0, SNKTTime{now, 0, 0});
  w.i64At(16, -1).u32At(24, detailCode).u8At(32, kOpeLogSourceViewer);
  if (GetVersion() >= kEntryIdVersion) w.u16At(36, 0xFFFF);
  SetModified();
  return kBlockOk;
}

int CNKTStartStopLogDataBlock::AppendUserRecord(int userNumber, std::string_view userName, int64_t now) {
  std::span<uint8_t> entry;
  const int r = AppendEntry(kOpeLogSignInCode, now, kOperationLogFixedSize + 2, entry);
  if (r != kBlockOk) return r;
  ByteWriter::Over(entry)
      .bytesAt(40, userName.data(), Utf8PrefixLength(userName, kOpeLogUserNameMax))
      .u16At(kOperationLogFixedSize, static_cast<uint16_t>(userNumber + 1));
  return kBlockOk;
}

int CNKTStartStopLogDataBlock::AppendTextRecord(std::string_view text, int64_t now) {
  std::span<uint8_t> entry;
  const int r = AppendEntry(kOpeLogTextCode, now, kOperationLogFixedSize + 1, entry);
  if (r != kBlockOk) return r;
  // The text and its NUL fit in the detail area, which a short record size makes smaller.
  const size_t room = std::min<size_t>(kOpeLogTextMax, static_cast<size_t>(recordSize_) - kOperationLogFixedSize - 1);
  ByteWriter::Over(entry).bytesAt(kOperationLogFixedSize, text.data(), Utf8PrefixLength(text, room));
  return kBlockOk;
}

// ---------------------------------------------------------------------------------------------
// The log compound

int CNKTStartStopLogBlock::Decode(const uint8_t* key, int keyLength) {
  CNKTStartStopLogInfoBlock* info = InfoBlock();
  CNKTStartStopLogDataBlock* data = DataBlock();
  int32_t recordSize = 0;
  if (info) {
    const int r = info->Decode(key, keyLength);
    if (r != kBlockOk) return r;
    recordSize = info->GetRecordSize();
  }
  if (data) {
    if (recordSize < 1) return kBlockSizeMismatch;
    data->SetRecordSize(recordSize);
    const int r = data->Decode(key, keyLength);
    if (r != kBlockOk) return r;
  }
  // Any further child (none in a well-formed file) is decoded too, so that it can be written
  // back with a new key.
  for (const auto& child : Children()) {
    if (child.get() == info || child.get() == data) continue;
    if (auto* extra = BlockAs<CNKTStartStopLogDataBlock>(child.get())) extra->SetRecordSize(recordSize);
    const int r = child->Decode(key, keyLength);
    if (r != kBlockOk) return r;
  }
  return kBlockOk;
}

int CNKTStartStopLogBlock::GetOperationLogCount(int& count) const {
  count = 0;
  const CNKTStartStopLogInfoBlock* info = InfoBlock();
  if (!info) return kBlockBadArgument;
  count = static_cast<int>(info->GetRecordCount());
  return kBlockOk;
}

int CNKTStartStopLogBlock::GetOperationLog(int index, SNKTOperationLogView& view) const {
  const CNKTStartStopLogInfoBlock* info = InfoBlock();
  const CNKTStartStopLogDataBlock* data = DataBlock();
  if (!info || !data) return kBlockBadArgument;
  if (index < 0 || static_cast<uint32_t>(index) >= info->GetRecordCount()) return kBlockIndex;
  return data->GetRecord(index, view);
}

CNKTStartStopLogInfoBlock* CNKTStartStopLogBlock::CountingInfoBlock() {
  CNKTStartStopLogInfoBlock* info = InfoBlock();
  if (!info || !info->HasRecordFields() || info->GetRecordCount() == UINT32_MAX) return nullptr;
  return info;
}

int CNKTStartStopLogBlock::AppendUserAction(int userIndex, std::string_view userName, int64_t now) {
  CNKTStartStopLogInfoBlock* info = CountingInfoBlock();
  CNKTStartStopLogDataBlock* data = DataBlock();
  if (!info || !data) return kBlockBadArgument;
  const int r = data->AppendUserRecord(userIndex, userName, now);
  if (r != kBlockOk) return r;
  info->IncrementRecordCount();
  RecomputeBodySize();
  return kBlockOk;
}

int CNKTStartStopLogBlock::AppendTextAction(std::string_view text, int64_t now) {
  CNKTStartStopLogInfoBlock* info = CountingInfoBlock();
  if (!info) return kBlockBadArgument;
  if (CNKTStartStopLogDataBlock* data = DataBlock()) {
    const int r = data->AppendTextRecord(text, now);
    if (r != kBlockOk) return r;
  } else {
    // A log without entries gets its data block; it is kept only when the entry went in.
    auto made = std::make_unique<CNKTStartStopLogDataBlock>(kNktStartStopLogDataId, kBlockTrailerSize, true,
                                                            kNktStartStopLogDataNewVersion, GetByteOrder(), 0u, 0);
    made->SetRecordSize(info->GetRecordSize());
    int r = made->Decode(nullptr, 0);
    if (r == kBlockOk) r = made->AppendTextRecord(text, now);
    if (r != kBlockOk) return r;
    AppendChild(std::move(made));
  }
  info->IncrementRecordCount();
  RecomputeBodySize();
  return kBlockOk;
}

void CNKTStartStopLogBlock::SetTimeOffset(int32_t seconds) {
  if (CNKTStartStopLogDataBlock* data = DataBlock()) data->SetTimeOffset(seconds);
}

}  // namespace ost
