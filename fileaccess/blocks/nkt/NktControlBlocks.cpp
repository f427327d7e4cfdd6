/*
 * Lists the fields of the control leaves that need byte-order conversion, and answers the
 * compound's count and record queries. A record lookup asks the manager child for the count, then
 * hands that result, the index and the record leaf to CountedRecord, so no record can be had
 * without a readable manager.
 */
#include "fileaccess/blocks/nkt/NktControlBlocks.h"

namespace ost {
namespace {

using F = ENktField;
constexpr SNktField kManagerFields[] = {{0, F::k32}, {4, F::k32}, {8, F::k32}, {12, F::k32}};
// Shared by both record types and the pattern data block; the text after a record's number is
// bytes, with no order to convert.
constexpr SNktField kNumberField[] = {{0, F::k16}};
constexpr uint32_t kPayloadOffset = 8;

}  // namespace

std::span<const SNktField> CNKTCtrlMgrBlock::FixedFields() const { return kManagerFields; }

int CNKTCtrlMgrBlock::GetCount(int selector, int& count) const {
  count = 0;
  if (!HasView()) return kBlockBadArgument;
  if (selector != kCtrlInfoCount && selector != kProgPatternCount) return kBlockBadArgument;
  // Only two selectors get this far, so anything but kCtrlInfoCount is kProgPatternCount.
  const int r = Field(selector == kCtrlInfoCount ? 0 : 8, count);
  return r != kBlockOk || count < 0 ? kBlockBadArgument : kBlockOk;
}

std::span<const SNktField> CNKTCtrlInfoBlock::RecordFields() const { return kNumberField; }
std::span<const SNktField> CNKTProgPatternBlock::RecordFields() const { return kNumberField; }

std::span<const SNktField> CNKTProgPatternDataBlock::FixedFields() const { return kNumberField; }

uint16_t CNKTProgPatternDataBlock::GetValue() const { return Record().u16At(0); }

void CNKTProgPatternDataBlock::OnView() {
  payload_.clear();
  const std::span<const uint8_t> data = Data();
  // 11 data bytes give a 3-byte payload; 8 or fewer leave it empty.
  if (data.size() > kPayloadOffset) payload_.assign(data.begin() + kPayloadOffset, data.end());
}

// ---------------------------------------------------------------------------------------------

int CNKTCtrlBlock::GetCtrlInfoCount(int& count) const {
  count = 0;
  return Forward(kNktCtrlMgrId, &CNKTCtrlMgrBlock::GetCount, int{CNKTCtrlMgrBlock::kCtrlInfoCount}, count);
}

int CNKTCtrlBlock::GetProgramPatternCount(int& count) const {
  count = 0;
  return Forward(kNktCtrlMgrId, &CNKTCtrlMgrBlock::GetCount, int{CNKTCtrlMgrBlock::kProgPatternCount}, count);
}

int CNKTCtrlBlock::GetCtrlInfo(int index, CNKTCtrlInfoBlock::Record& record) const {
  int count = 0;
  const int r = GetCtrlInfoCount(count);
  // With a count of 5 but 216 bytes of records, index 3 passes the count and fails at the leaf,
  // which holds 216 / 72 = 3.
  return CountedRecord(r, count, index, Child<CNKTCtrlInfoBlock>(kNktCtrlInfoId), record);
}

int CNKTCtrlBlock::GetProgramPattern(int index, CNKTProgPatternBlock::Record& record) const {
  int count = 0;
  const int r = GetProgramPatternCount(count);
  return CountedRecord(r, count, index, Child<CNKTProgPatternBlock>(kNktProgPatternId), record);
}

}  // namespace ost
