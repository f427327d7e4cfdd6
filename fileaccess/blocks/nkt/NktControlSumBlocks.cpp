/*
 * Lists the fields to convert in the information body and entries of both control summaries, and
 * reads the entry count.
 */
#include "fileaccess/blocks/nkt/NktControlSumBlocks.h"

namespace ost {
namespace {

using F = ENktField;
constexpr SNktField kInfoFields[] = {{0, F::k64}, {8, F::k32}, {12, F::k32}};
// The codes at 54 and 57 and the value at 56 are single bytes, so they need no conversion.
constexpr SNktField kActionFields[] = {{0, F::kTime}, {16, F::kDataPos}, {28, F::kDataPos}, {40, F::k64},
                                       {48, F::k16},  {50, F::k16},      {52, F::k16}};
constexpr SNktField kAlarmFields[] = {{0, F::kTime}, {16, F::k64}, {24, F::kDataPos}, {36, F::kDataPos}, {58, F::k16}};

}  // namespace

std::span<const SNktField> CNKTCtrlSumInfoBlock::FixedFields() const { return kInfoFields; }

int CNKTCtrlSumInfoBlock::GetCount(int& count) const {
  count = 0;
  const int r = Field(8, count);
  // Whatever error Field gives, the caller sees kBlockBadArgument.
  return r != kBlockOk || count < 0 ? kBlockBadArgument : kBlockOk;
}

std::span<const SNktField> CNKTCtrlActSumDataBlock::RecordFields() const { return kActionFields; }
std::span<const SNktField> CNKTCtrlAlarmSumDataBlock::RecordFields() const { return kAlarmFields; }

}  // namespace ost
