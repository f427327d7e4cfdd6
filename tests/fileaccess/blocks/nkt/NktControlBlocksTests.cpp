/*
 * Checks control blocks and the two control summaries, each a compound block whose answers are put
 * together from several children. One child gives the number of records and another holds them, so
 * a lookup depends on both, and the tests let the two disagree or leave one out. Records come back
 * as raw bytes in little-endian order whichever order the file has, and the tests read their
 * fields at fixed offsets. Missing or unusable children give kBlockBadArgument, an index beyond
 * the records kBlockIndex.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "fileaccess/blocks/nkt/NktControlBlocks.h"
#include "fileaccess/blocks/nkt/NktControlSumBlocks.h"
#include "foundation/ByteOrder.h"
#include "tests/fileaccess/blocks/nkt/NktBlockTest.h"
#include "tests/support/BlockFileBuilder.h"
#include "tests/support/NktBodies.h"

namespace ost {
namespace {

using test::BlockFileBuilder;
using test::BlockSpec;
using test::Compound;
using test::Single;

using ControlBothOrders = test::NktBlockTest;
INSTANTIATE_TEST_SUITE_P(ByteOrder, ControlBothOrders, ::testing::Bool(), test::ByteOrderName);

// Reads a text field of fixed width. The bound given to strnlen keeps a field without a NUL from
// running into the next one.
std::string FieldText(const uint8_t* p, size_t width) {
  const char* s = reinterpret_cast<const char*>(p);
  return std::string(s, strnlen(s, width));
}

// The manager announces 3 control records while the leaf holds 2, so an index has to pass two
// checks: the manager's count first, then the number of records in the leaf.
TEST_P(ControlBothOrders, CountsComeFromTheManagerAndRecordsFromTheLeaves) {
  const bool big = GetParam();
  const auto file = BlockFileBuilder(big).Build({Compound(
      kNktCtrlId,
      {Single(kNktCtrlMgrId, test::CtrlMgrBody(big, 3, 1)),
       Single(kNktCtrlInfoId, test::CtrlInfoBody(big, {{0x0102, "SIXTEEN-CHARS-16", "loop one"}, {7, "L2", "two"}})),
       Single(kNktProgPatternId, test::ProgPatternBody(big, {{0x0A0B, "pattern"}})),
       Single(kNktProgPatternDataId, test::ProgPatternDataBody(big, 0x3344, {1, 2, 3, 4, 5}))})});
  auto blocks = test::ReadNktBlocks(file);
  auto* ctrl = test::BlockAs<CNKTCtrlBlock>(blocks);
  ASSERT_NE(ctrl, nullptr);
  int count = -1;
  EXPECT_EQ(ctrl->GetCtrlInfoCount(count), kBlockOk);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(ctrl->GetProgramPatternCount(count), kBlockOk);
  EXPECT_EQ(count, 1);

  CNKTCtrlInfoBlock::Record info;
  ASSERT_EQ(ctrl->GetCtrlInfo(0, info), kBlockOk);
  // The little-endian loads hold for both parameters because the record is converted before it is
  // handed out. The number lies at 0, the first text at 2 with 17 bytes and the second at 19 with
  // 53, which ends at 72.
  EXPECT_EQ(LoadLE16(info.data()), 0x0102);
  EXPECT_EQ(FieldText(info.data() + 2, 17), "SIXTEEN-CHARS-16");  // 16 characters fill the field before its NUL
  EXPECT_EQ(FieldText(info.data() + 19, 53), "loop one");
  ASSERT_EQ(ctrl->GetCtrlInfo(1, info), kBlockOk);
  EXPECT_EQ(LoadLE16(info.data()), 7);
  // Index 2 passes the manager's count of 3 but the leaf holds 2 records.
  EXPECT_EQ(ctrl->GetCtrlInfo(2, info), kBlockIndex);
  EXPECT_EQ(ctrl->GetCtrlInfo(3, info), kBlockIndex);
  EXPECT_EQ(ctrl->GetCtrlInfo(-1, info), kBlockIndex);

  CNKTProgPatternBlock::Record pattern;
  ASSERT_EQ(ctrl->GetProgramPattern(0, pattern), kBlockOk);
  EXPECT_EQ(LoadLE16(pattern.data()), 0x0A0B);
  EXPECT_EQ(FieldText(pattern.data() + 2, 38), "pattern");
  EXPECT_EQ(ctrl->GetProgramPattern(1, pattern), kBlockIndex);

  // FindChild gives the base type, hence the cast. Null would mean that the child is absent or was
  // read as another type.
  const auto* data = dynamic_cast<const CNKTProgPatternDataBlock*>(ctrl->FindChild(kNktProgPatternDataId, 0));
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->GetValue(), 0x3344);
  EXPECT_EQ(std::vector<uint8_t>(data->GetPayload().begin(), data->GetPayload().end()),
            (std::vector<uint8_t>{1, 2, 3, 4, 5}));
  // Written after the lookups, so it also shows that handing out converted records leaves the
  // stored bytes as they were.
  EXPECT_EQ(test::WriteNktBlocks(blocks), file);
}

TEST_P(ControlBothOrders, ManagerFaultsAndMissingChildren) {
  const bool big = GetParam();
  // The counts in this body are valid and the leaf is present, so the refusal below can come from
  // the size alone.
  std::vector<uint8_t> twenty = test::CtrlMgrBody(big, 3, 3);
  twenty.resize(20, 0);
  auto blocks = test::ReadNktBlocks(BlockFileBuilder(big).Build({
      Compound(kNktCtrlId, {Single(kNktCtrlMgrId, test::CtrlMgrBody(big, 3, 0))}),
      Compound(kNktCtrlId,
               {Single(kNktCtrlMgrId, twenty), Single(kNktCtrlInfoId, test::CtrlInfoBody(big, {{1, "a", "b"}}))}),
      Compound(kNktCtrlId, {Single(kNktCtrlMgrId, test::CtrlMgrBody(big, -2, 1))}),
      Compound(kNktCtrlId, {Single(kNktCtrlInfoId, test::CtrlInfoBody(big, {{1, "a", "b"}}))}),
  }));
  // Stops the test here on a wrong number of blocks, since the code below picks them by position.
  ASSERT_EQ(blocks.size(), 4u);
  int count = 0;
  CNKTCtrlInfoBlock::Record info;
  CNKTProgPatternBlock::Record pattern;

  // Counts 3 and 0 without leaves: the leaf is missing for index 0 of the first, index 0 of the
  // second is beyond its count.
  auto* noLeaves = test::BlockAs<CNKTCtrlBlock>(blocks, 0);
  EXPECT_EQ(noLeaves->GetCtrlInfo(0, info), kBlockBadArgument);
  EXPECT_EQ(noLeaves->GetProgramPattern(0, pattern), kBlockIndex);

  // A manager body of 20 bytes binds nothing: every count answers -1.
  auto* wrongSize = test::BlockAs<CNKTCtrlBlock>(blocks, 1);
  EXPECT_EQ(wrongSize->GetCtrlInfoCount(count), kBlockBadArgument);
  EXPECT_EQ(wrongSize->GetProgramPatternCount(count), kBlockBadArgument);
  EXPECT_EQ(wrongSize->GetCtrlInfo(0, info), kBlockBadArgument);

  // A negative count is handed out with -1.
  auto* negative = test::BlockAs<CNKTCtrlBlock>(blocks, 2);
  EXPECT_EQ(negative->GetCtrlInfoCount(count), kBlockBadArgument);
  // The stored -2 arrives together with the error, so a caller has to look at the result before it
  // uses the count.
  EXPECT_EQ(count, -2);
  EXPECT_EQ(negative->GetCtrlInfo(0, info), kBlockBadArgument);

  // The leaf holds a record, but without a manager there is no count to check the index against,
  // so even index 0 fails.
  auto* noManager = test::BlockAs<CNKTCtrlBlock>(blocks, 3);
  EXPECT_EQ(noManager->GetCtrlInfoCount(count), kBlockBadArgument);
  EXPECT_EQ(noManager->GetCtrlInfo(0, info), kBlockBadArgument);

  const auto* manager = dynamic_cast<const CNKTCtrlMgrBlock*>(noLeaves->FindChild(kNktCtrlMgrId, 0));
  // Asked directly, the manager refuses a count it does not have with kBlockBadArgument, not with
  // kBlockIndex.
  EXPECT_EQ(manager->GetCount(3, count), kBlockBadArgument);
}

TEST_P(ControlBothOrders, ControlActionSummaryEntries) {
  const bool big = GetParam();
  test::CtrlActionSpec a;
  a.time = {1500000000, 999, 1};
  // The upper and lower halves of the number differ, so a conversion that exchanged them would
  // show.
  a.first = {1, 0x0000000100000002};
  a.second = {2, 77};
  a.word40 = -5;
  a.actionCode = 22;
  a.value1 = 0x1234;
  a.value2 = 0xFEDC;
  a.code2 = 3;
  a.byteValue = 4;
  a.code3 = 25;
  const auto file = BlockFileBuilder(big).Build(
      {Compound(kNktCtrlActSumId, {Single(kNktCtrlActSumInfoId, test::CtrlSumInfoBody(big, 2)),
                                   Single(kNktCtrlActSumDataId, test::CtrlActSumDataBody(big, {a}))})});
  auto blocks = test::ReadNktBlocks(file);
  auto* sum = test::BlockAs<CNKTCtrlActSumBlock>(blocks);
  ASSERT_NE(sum, nullptr);
  int count = 0;
  EXPECT_EQ(sum->GetSumCount(count), kBlockOk);
  EXPECT_EQ(count, 2);
  SNKTCtrlSumEntry e;
  ASSERT_EQ(sum->GetSum(0, e), kBlockOk);
  EXPECT_EQ(LoadNktTime(e.data()).seconds, 1500000000);
  EXPECT_EQ(LoadNktTime(e.data()).milliseconds, 999);
  // The time takes the first 16 bytes. The two positions follow with 12 bytes each, at 16 and 28,
  // which puts the 64-bit word at 40.
  EXPECT_EQ(LoadNktDataPos(e.data() + 16).dataKind, 1);
  EXPECT_EQ(LoadNktDataPos(e.data() + 16).dataNumber, 0x0000000100000002);
  EXPECT_EQ(LoadNktDataPos(e.data() + 28).dataNumber, 77);
  EXPECT_EQ(static_cast<int64_t>(LoadLE64(e.data() + 40)), -5);
  EXPECT_EQ(LoadLE16(e.data() + 48), 22);
  EXPECT_EQ(LoadLE16(e.data() + 50), 0x1234);
  EXPECT_EQ(LoadLE16(e.data() + 52), 0xFEDC);
  EXPECT_EQ(e[54], 3);
  EXPECT_EQ(e[56], 4);
  EXPECT_EQ(e[57], 25);
  EXPECT_EQ(sum->GetSum(1, e), kBlockIndex);  // counted, but not held
  EXPECT_EQ(sum->GetSum(2, e), kBlockIndex);
  EXPECT_EQ(test::WriteNktBlocks(blocks), file);
}

// Alarm entries use the same entry type as action entries but another layout: a 64-bit word stands
// between the time and the positions and moves them from 16 and 28 to 24 and 36. Reading one kind
// with the other's offsets would compile and give wrong values.
TEST_P(ControlBothOrders, ControlAlarmSummaryEntries) {
  const bool big = GetParam();
  test::CtrlAlarmSpec a;
  a.time = {1400000000, 1, 2};
  a.word16 = 0x0102030405060708;
  a.first = {2, 1000};
  a.second = {1, 2000};
  a.code1 = 1;
  a.code2 = 0;
  a.code3 = 9;
  a.value = 0xABCD;
  const auto file = BlockFileBuilder(big).Build(
      {Compound(kNktCtrlAlarmSumId, {Single(kNktCtrlAlarmSumInfoId, test::CtrlSumInfoBody(big, 1)),
                                     Single(kNktCtrlAlarmSumDataId, test::CtrlAlarmSumDataBody(big, {a}))})});
  auto blocks = test::ReadNktBlocks(file);
  auto* sum = test::BlockAs<CNKTCtrlAlarmSumBlock>(blocks);
  ASSERT_NE(sum, nullptr);
  SNKTCtrlSumEntry e;
  ASSERT_EQ(sum->GetSum(0, e), kBlockOk);
  EXPECT_EQ(LoadNktTime(e.data()).seconds, 1400000000);
  EXPECT_EQ(LoadLE64(e.data() + 16), 0x0102030405060708u);
  EXPECT_EQ(LoadNktDataPos(e.data() + 24).dataNumber, 1000);
  EXPECT_EQ(LoadNktDataPos(e.data() + 36).dataKind, 1);
  EXPECT_EQ(LoadNktDataPos(e.data() + 36).dataNumber, 2000);
  EXPECT_EQ(e[52], 1);
  EXPECT_EQ(e[53], 0);
  EXPECT_EQ(e[54], 9);
  EXPECT_EQ(LoadLE16(e.data() + 58), 0xABCD);
  EXPECT_EQ(sum->GetSum(1, e), kBlockIndex);
  EXPECT_EQ(test::WriteNktBlocks(blocks), file);
}

// The five summaries have, in this order, empty data, a negative count, no information, no data,
// and information of 3 bytes. The first still has a usable count, so its lookup fails on the
// index; the others fail with kBlockBadArgument.
TEST_P(ControlBothOrders, SummaryFaultsAndMissingChildren) {
  const bool big = GetParam();
  auto blocks = test::ReadNktBlocks(BlockFileBuilder(big).Build({
      Compound(kNktCtrlAlarmSumId,
               {Single(kNktCtrlAlarmSumInfoId, test::CtrlSumInfoBody(big, 1)), Single(kNktCtrlAlarmSumDataId, {})}),
      Compound(kNktCtrlAlarmSumId, {Single(kNktCtrlAlarmSumInfoId, test::CtrlSumInfoBody(big, -1))}),
      Compound(kNktCtrlActSumId, {Single(kNktCtrlActSumDataId, std::vector<uint8_t>(64, 1))}),
      Compound(kNktCtrlActSumId, {Single(kNktCtrlActSumInfoId, test::CtrlSumInfoBody(big, 1))}),
      Compound(kNktCtrlActSumId,
               {Single(kNktCtrlActSumInfoId, {1, 2, 3}), Single(kNktCtrlActSumDataId, std::vector<uint8_t>(100, 1))}),
  }));
  ASSERT_EQ(blocks.size(), 5u);
  int count = 0;
  SNKTCtrlSumEntry e;
  // A data block of the trailer only holds no entries.
  EXPECT_EQ(test::BlockAs<CNKTCtrlAlarmSumBlock>(blocks, 0)->GetSum(0, e), kBlockIndex);
  EXPECT_EQ(test::BlockAs<CNKTCtrlAlarmSumBlock>(blocks, 1)->GetSumCount(count), kBlockBadArgument);
  // The negative count is handed out along with the error, as the control manager does.
  EXPECT_EQ(count, -1);
  EXPECT_EQ(test::BlockAs<CNKTCtrlActSumBlock>(blocks, 2)->GetSumCount(count), kBlockBadArgument);
  EXPECT_EQ(test::BlockAs<CNKTCtrlActSumBlock>(blocks, 2)->GetSum(0, e), kBlockBadArgument);
  EXPECT_EQ(test::BlockAs<CNKTCtrlActSumBlock>(blocks, 3)->GetSum(0, e), kBlockBadArgument);
  EXPECT_EQ(test::BlockAs<CNKTCtrlActSumBlock>(blocks, 4)->GetSumCount(count), kBlockBadArgument);
}

}  // namespace
}  // namespace ost
