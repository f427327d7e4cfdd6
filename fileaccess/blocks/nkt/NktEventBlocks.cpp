/*
 * Turns the alarm, message and image bodies of a recording into host byte order and hands them out
 * as fixed-size byte records. Tables of offsets and field types drive the conversion, and the
 * block version decides which entries apply and how long an alarm record is. Compound blocks hold
 * no record data here: they check an index and pass the call to a child found by id or by
 * position. Image payload offsets are worked out in OnView and mark lists are built in Read, so
 * both must have run before the matching accessors give data.
 */
#include "fileaccess/blocks/nkt/NktEventBlocks.h"

namespace ost {
namespace {

constexpr SNktField kCountInfoFields[] = {{0, ENktField::k64}, {8, ENktField::k32}};
// An alarm record; the alarm value at 56 only in 64-byte records.
constexpr SNktField kAlarmFields[] = {{0, ENktField::kTime},        {16, ENktField::k64},
                                      {24, ENktField::kDataPos},    {36, ENktField::kDataPos},
                                      {48, ENktField::kChannelKey}, {56, ENktField::k16}};
// Leaves out the field at 56, so it must stay last in the table. In a 56-byte record that offset
// is already the start of the next record, whose time would be damaged.
constexpr size_t kAlarmFields56 = std::size(kAlarmFields) - 1;

// The message fields; value 2 at 102 (the last) only from version 0x01020100.
constexpr SNktField kMessageFields[] = {{0, ENktField::kTime}, {16, ENktField::kTime},    {32, ENktField::k64},
                                        {40, ENktField::k64},  {48, ENktField::kDataPos}, {60, ENktField::kDataPos},
                                        {96, ENktField::k16},  {102, ENktField::k16}};
// Offsets count from the start of the body, not from the end of the message part. This table is
// applied in addition to the message fields, which end at 104.
constexpr SNktField kImageFields[] = {
    {104, ENktField::kDataPos}, {116, ENktField::kDataPos}, {128, ENktField::kDataPos}, {140, ENktField::kDataPos},
    {152, ENktField::k32},      {156, ENktField::k16},      {168, ENktField::k32},      {172, ENktField::k32}};
constexpr uint32_t kValue2Offset = 102;

std::span<const SNktField> MessageFields(uint32_t version) {
  const std::span<const SNktField> all(kMessageFields);
  // Cuts off the last of the eight entries, which works only while value 2 stays at the end of the
  // table.
  return NktVersionAtLeast(version, kNktEventVersion2) ? all : all.first(all.size() - 1);
}

}  // namespace

// --- counts ----------------------------------------------------------------------------------

std::span<const SNktField> CNKTCountInfoBlock::FixedFields() const { return kCountInfoFields; }

int CNKTCountInfoBlock::GetCount(int& count) const {
  int32_t n = 0;
  // Read as signed, so a stored 0xFFFFFFFF is -1 and is refused. The caller's count stays
  // unchanged on failure.
  if (Field(8, n) != kBlockOk || n < 0) return kBlockBadArgument;
  count = n;
  return kBlockOk;
}

// --- alarms ----------------------------------------------------------------------------------

uint32_t CNKTAlarmDataBlock::RecordSize() const {
  const uint32_t v = GetVersion();
  // The 56-byte layout needs this exact version: 0x01010200, for example, matches neither case and
  // yields 0, which the callers treat as no records.
  if (v == 0x01010100) return 56;
  return NktVersionAtLeast(v, kNktEventVersion2) ? 64 : 0;
}

void CNKTAlarmDataBlock::ToHostOrder() {
  const uint32_t size = RecordSize();
  uint8_t* p = Body();
  if (!p || size == 0) return;
  const std::span<const SNktField> fields(kAlarmFields, size == 64 ? std::size(kAlarmFields) : kAlarmFields56);
  // Swapping is its own inverse, so the same walk also serves ToFileOrder. A partial record at the
  // end stays as it is: with 130 bytes and 64-byte records, those at 0 and 64 are converted and
  // the last 2 bytes are skipped.
  for (size_t off = 0; off + size <= DataBytes(); off += size) SwapNktFields(p + off, size, fields);
}

int CNKTAlarmDataBlock::GetRecordCount() const {
  const uint32_t size = RecordSize();
  // Testing the size first avoids a division by zero for versions without records.
  return size && HasView() ? static_cast<int>(DataBytes() / size) : 0;
}

int CNKTAlarmDataBlock::GetRecord(int index, NktAlarmRecord& record) const {
  if (!HasView()) return kBlockBadArgument;
  if (index < 0 || index >= GetRecordCount()) return kBlockIndex;
  const uint32_t size = RecordSize();
  // Cleared before the copy, so bytes 56 to 63 of a short record are 0 and nothing from an earlier
  // use of the buffer remains.
  record.fill(0);
  return View().bytesAt(static_cast<size_t>(index) * size, record.data(), size) ? kBlockOk : kBlockBadArgument;
}

int CNKTAlarmBlock::GetAlarmCount(int& count) const {
  return Forward(kNktAlarmInfoBlockId, &CNKTAlarmInfoBlock::GetCount, count);
}

int CNKTAlarmBlock::GetAlarm(int index, NktAlarmRecord& record) const {
  int count = 0;
  const int r = GetAlarmCount(count);
  if (r != kBlockOk) return r;
  // The information's count is the first limit and the records really held are the second. With a
  // count of 5 but 3 records, index 4 passes here and GetRecord refuses it.
  if (index < 0 || index >= count) return kBlockIndex;
  return Forward(kNktAlarmDataBlockId, &CNKTAlarmDataBlock::GetRecord, index, record);
}

// --- messages and images ---------------------------------------------------------------------

std::span<const SNktField> CNKTMessageBlock::FixedFields() const { return MessageFields(GetVersion()); }

int CNKTMessageBlock::GetMessage(NktMessageRecord& message) const {
  if (!HasView() || !View().bytesAt(0, message.data(), kNktMessageSize)) return kBlockBadArgument;
  // Older versions leave this field out of the conversion, so its bytes would still be in file
  // order. The zero goes into the caller's copy, not into the block.
  if (!NktVersionAtLeast(GetVersion(), kNktEventVersion2)) ByteWriter::Over(message).u16At(kValue2Offset, 0);
  return kBlockOk;
}

void CNKTImageBlock::ToHostOrder() {
  // The tables reach up to offset 176, so a shorter body must not be touched.
  if (!RecordFits()) return;
  SwapFields(MessageFields(GetVersion()));
  SwapFields(kImageFields);
}

void CNKTImageBlock::OnView() {
  const ByteReader v = View();
  size1_ = v.u32At(168);
  size2_ = v.u32At(172);
  // Sizes from the file: added in 64 bits, so that no sum wraps.
  const uint64_t need = uint64_t{kNktImageFixedSize} + size1_ + size2_;
  // With sizes 0xFFFFFFFF and 1, a 32-bit sum would wrap to 176 and seem to fit; here it is
  // 4294967472 and is refused.
  payloadsFit_ = need <= DataBytes();
  if (payloadsFit_) {
    // Payloads are located from the end of the body, so a gap after the fixed part is allowed. For
    // a body of 1000 bytes with sizes 600 and 200, payload 1 starts at 200 and payload 2 at 800.
    // The check above keeps the subtraction from going below zero.
    payload1_ = DataBytes() - size2_ - size1_;
    payload2_ = payload1_ + size1_;
  }
}

int CNKTImageBlock::ReadPayload(size_t offset, uint32_t size, std::span<uint8_t> data) const {
  if (!HasView() || !payloadsFit_) return kBlockBadArgument;
  // Asking for less than the payload is allowed and copies its beginning. An empty request
  // succeeds without a copy.
  if (data.size() > size) return kBlockSizeMismatch;
  if (!data.empty() && !View().bytesAt(offset, data.data(), data.size())) return kBlockBadArgument;
  return kBlockOk;
}

int CNKTImageBlock::GetImage(NktImageRecord& image) const {
  if (!HasView() || !View().bytesAt(0, image.data(), kNktImageFixedSize)) return kBlockBadArgument;
  if (!NktVersionAtLeast(GetVersion(), kNktEventVersion2)) ByteWriter::Over(image).u16At(kValue2Offset, 0);
  return kBlockOk;
}

// --- marks -----------------------------------------------------------------------------------

int CNKTMarksBlock::Read(CBlockInput& input, CBlockFactory& factory) {
  // The lists hold plain pointers to the children, so they are emptied before the base class reads
  // again. If that read fails, they stay empty.
  messages_.clear();
  images_.clear();
  const int r = TNktCompoundBlock::Read(input, factory);
  if (r != kBlockOk) return r;
  // Sorted by id alone, and other children are skipped. For information, message, image, message,
  // the fourth child is message 1. A child with a matching id but another class keeps its index,
  // and At reports it.
  for (const auto& child : Children()) {
    if (child->GetId() == kNktMessageBlockId)
      messages_.push_back(child.get());
    else if (child->GetId() == kNktImageBlockId)
      images_.push_back(child.get());
  }
  return kBlockOk;
}

template <class C>
int CNKTMarksBlock::At(const std::vector<const CFileBlock*>& list, int index, const C*& out) {
  // The negative test must come before the cast, which would turn -1 into a huge index.
  if (index < 0 || static_cast<size_t>(index) >= list.size()) return kBlockIndex;
  out = BlockAs<C>(list[static_cast<size_t>(index)]);
  return out ? kBlockOk : kBlockBadArgument;
}

int CNKTMarksBlock::GetMessage(int index, NktMessageRecord& message) const {
  const CNKTMessageBlock* m = nullptr;
  const int r = At(messages_, index, m);
  // The pointer is set only when At succeeds, so the result is tested before it is used.
  return r != kBlockOk ? r : m->GetMessage(message);
}

int CNKTMarksBlock::GetImage(int index, NktImageRecord& image) const {
  const CNKTImageBlock* m = nullptr;
  const int r = At(images_, index, m);
  return r != kBlockOk ? r : m->GetImage(image);
}

int CNKTMarksBlock::ReadImageData(int index, std::span<uint8_t> data) const {
  const CNKTImageBlock* m = nullptr;
  const int r = At(images_, index, m);
  return r != kBlockOk ? r : m->ReadImageData(data);
}

int CNKTMarksBlock::ReadImageDataEx(int index, std::span<uint8_t> data) const {
  const CNKTImageBlock* m = nullptr;
  const int r = At(images_, index, m);
  return r != kBlockOk ? r : m->ReadImageDataEx(data);
}

}  // namespace ost
