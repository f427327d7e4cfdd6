/*
 * Checks the blocks that describe units by channel range, the reboot values and the setting
 * information, in both byte orders. Each test hands block specs to ReadRoundTrip of the shared
 * fixture and queries the typed blocks that come back. Much of the checking concerns which result
 * code goes with which kind of failure, and whether an output keeps its old value.
 */
#include <gtest/gtest.h>

#include "fileaccess/blocks/nkt/NktFileBlocks.h"
#include "fileaccess/blocks/nkt/NktZepBlocks.h"
#include "tests/fileaccess/blocks/nkt/NktBlockTest.h"

namespace ost {
namespace {

using test::BlockAs;
using test::BlockSpec;
using test::Compound;
using test::Single;

class NktZepBlocks : public test::NktBlockTest {
 protected:
  // Both trailing values are fixed, so units differ in their channel range and text alone.
  BlockSpec Unit(uint16_t count, uint16_t first, const std::string& text) const {
    return Single(kNktZepSystemConfigBlockId, test::ZepConfigBody(Big(), count, first, 0x1111, 0x2222, text));
  }
};

INSTANTIATE_TEST_SUITE_P(ByteOrders, NktZepBlocks, ::testing::Values(true, false), test::ByteOrderName);

TEST_P(NktZepBlocks, SystemConfiguration) {
  std::vector<uint8_t> open = test::ZepConfigBody(Big(), 1, 2, 3, 4, "");
  // Eight bytes hold the four 16-bit fields. The text after them has no NUL, so reading must stop
  // at the end of the body and then drop the blanks.
  open.resize(8);
  for (char c : std::string("no end  ")) open.push_back(static_cast<uint8_t>(c));
  auto blocks = ReadRoundTrip(
      {Single(kNktZepSystemConfigBlockId, test::ZepConfigBody(Big(), 10, 21, 0xA1, 0xB2, "Unit A  ")),
       Single(kNktZepSystemConfigBlockId, open), Single(kNktZepSystemConfigBlockId, {1, 2, 3, 4, 5, 6, 7})});
  auto* b = BlockAs<CNKTZEPSystemConfigBlock>(blocks);
  SNKTZepUnit u;
  ASSERT_EQ(b->GetUnit(u), kBlockOk);
  EXPECT_EQ(u.channelCount, 10);
  EXPECT_EQ(u.firstChannel, 21);
  EXPECT_EQ(u.value1, 0xA1);
  EXPECT_EQ(u.value2, 0xB2);
  // The fields are packed from the low end, 16 bits each: 10 is 0x000A, 21 is 0x0015, then 0x00A1
  // and 0x00B2 at the top.
  EXPECT_EQ(u.Packed(), 0x00B200A10015000Aull);
  // Ten channels from 21 on end at 21 + 10 - 1 = 30.
  EXPECT_TRUE(u.HoldsChannel(30));
  EXPECT_FALSE(u.HoldsChannel(31));
  EXPECT_FALSE(u.HoldsChannel(20));
  std::string_view t;
  ASSERT_EQ(b->GetUnitText(t), kBlockOk);
  EXPECT_EQ(t, "Unit A");
  ASSERT_EQ(BlockAs<CNKTZEPSystemConfigBlock>(blocks, 1)->GetUnitText(t), kBlockOk);
  EXPECT_EQ(t, "no end");
  // Seven bytes are one short of the four fields, so the numbers and the text are both refused.
  EXPECT_EQ(BlockAs<CNKTZEPSystemConfigBlock>(blocks, 2)->GetUnit(u), kBlockBadArgument);
  EXPECT_EQ(BlockAs<CNKTZEPSystemConfigBlock>(blocks, 2)->GetUnitText(t), kBlockBadArgument);
  // A range that reaches past the last channel number does not wrap.
  EXPECT_TRUE((SNKTZepUnit{10, 0xFFFA, 0, 0}).HoldsChannel(0x10003));
  // 0xFFFA + 10 is 0x10004, so 0x10003 is the last channel held. In 16 bits the end would become 4
  // and channel 3 would seem to lie below it.
  EXPECT_FALSE((SNKTZepUnit{10, 0xFFFA, 0, 0}).HoldsChannel(3));
}

TEST_P(NktZepBlocks, SystemInformationByChannel) {
  auto blocks = ReadRoundTrip(
      {Compound(kNktZepSystemInfoBlockId, {Unit(10, 21, "first"), Unit(5, 28, "second"), Single(0x7E000100, {1})}),
       Compound(kNktZepSystemInfoBlockId, {Unit(4, 1, "only")}),
       Compound(kNktZepSystemInfoBlockId, {Single(0x7E000100, {1})})});
  auto* two = BlockAs<CNKTZEPSystemInfoBlock>(blocks, 0);
  std::string_view t = "unset";
  EXPECT_EQ(two->GetUnitText(22, t), kBlockOk);
  EXPECT_EQ(t, "first");
  EXPECT_EQ(two->GetUnitText(29, t), kBlockOk);  // both ranges hold 29: the last wins
  EXPECT_EQ(t, "second");
  uint64_t packed = 77;
  EXPECT_EQ(two->GetUnitFields(21, packed), kBlockOk);
  EXPECT_EQ(packed, (SNKTZepUnit{10, 21, 0x1111, 0x2222}).Packed());
  // Presets show that a channel outside both ranges, 21-30 and 28-32, answers kBlockOk and leaves
  // the output alone. A caller has to preset the output to notice that nothing was found.
  t = "unset";
  packed = 77;
  EXPECT_EQ(two->GetUnitText(40, t), kBlockOk);
  EXPECT_EQ(t, "unset");
  EXPECT_EQ(two->GetUnitFields(40, packed), kBlockOk);
  EXPECT_EQ(packed, 77u);
  // The single-unit getters refuse a block with two units, and below also one with none, by the
  // same code.
  EXPECT_EQ(two->GetSingleUnitText(t), kBlockReadFailure);
  EXPECT_EQ(two->GetSingleUnitFields(packed), kBlockReadFailure);

  auto* one = BlockAs<CNKTZEPSystemInfoBlock>(blocks, 1);
  EXPECT_EQ(one->GetSingleUnitText(t), kBlockOk);
  EXPECT_EQ(t, "only");
  EXPECT_EQ(one->GetSingleUnitFields(packed), kBlockOk);
  EXPECT_EQ(packed & 0xFFFF, 4u);

  auto* none = BlockAs<CNKTZEPSystemInfoBlock>(blocks, 2);
  // Without a unit child the lookup by channel fails, unlike a channel that merely matches no
  // unit.
  EXPECT_EQ(none->GetUnitText(1, t), kBlockBadArgument);
  EXPECT_EQ(none->GetUnitFields(1, packed), kBlockBadArgument);
  EXPECT_EQ(none->GetSingleUnitText(t), kBlockReadFailure);
}

TEST_P(NktZepBlocks, EmptySystemInformationHoldsNoUnits) {
  // An empty block is read as an empty compound; the block after it stays a block of its own.
  auto blocks = ReadRoundTrip(
      {Compound(kNktZepSystemInfoBlockId, {}), Single(kNktFileAttributeBlockId, test::WordBody(Big(), 1))});
  // Had the empty compound taken the following block as its child, one block would be left at the
  // top.
  ASSERT_EQ(blocks.size(), 2u);
  std::string_view t;
  EXPECT_EQ(BlockAs<CNKTZEPSystemInfoBlock>(blocks)->GetUnitText(1, t), kBlockBadArgument);
  EXPECT_TRUE(BlockAs<CNKTFileAttributeBlock>(blocks, 1)->IsSecured());
}

TEST_P(NktZepBlocks, RebootInformation) {
  auto blocks = ReadRoundTrip(
      {Single(kNktRebootInfoBlockId, test::RebootInfoBody(Big(), 3, {-1, 0x0102030405060708ll, 42})),
       Single(kNktRebootInfoBlockId, test::RebootInfoBody(Big(), 0, {})),
       Single(kNktRebootInfoBlockId, test::RebootInfoBody(Big(), 255, {7, 8})), Single(kNktRebootInfoBlockId, {})});
  auto* b = BlockAs<CNKTRebootInfoBlock>(blocks, 0);
  EXPECT_EQ(b->GetValueCount(), 3);
  int64_t v = 0;
  EXPECT_EQ(b->GetValue(0, v), kBlockOk);
  EXPECT_EQ(v, -1);
  EXPECT_EQ(b->GetValue(1, v), kBlockOk);
  EXPECT_EQ(v, 0x0102030405060708ll);
  EXPECT_EQ(b->GetValue(2, v), kBlockOk);
  EXPECT_EQ(v, 42);
  for (int bad : {-1, 3}) EXPECT_EQ(b->GetValue(bad, v), kBlockBadArgument);
  EXPECT_EQ(BlockAs<CNKTRebootInfoBlock>(blocks, 1)->GetValueCount(), 0);
  EXPECT_EQ(BlockAs<CNKTRebootInfoBlock>(blocks, 1)->GetValue(0, v), kBlockBadArgument);
  // A count beyond the body: only the values inside it are read.
  auto* over = BlockAs<CNKTRebootInfoBlock>(blocks, 2);
  // The stored count is reported unclamped, so a loop up to it must check the result of each
  // GetValue: here index 1 is the last that reads.
  EXPECT_EQ(over->GetValueCount(), 255);
  EXPECT_EQ(over->GetValue(1, v), kBlockOk);
  EXPECT_EQ(v, 8);
  EXPECT_EQ(over->GetValue(2, v), kBlockBadArgument);
  // An empty body has no count to read and answers zero.
  EXPECT_EQ(BlockAs<CNKTRebootInfoBlock>(blocks, 3)->GetValueCount(), 0);
}

TEST_P(NktZepBlocks, SettingInformationHoldsWhateverBlocks) {
  auto blocks =
      ReadRoundTrip({Compound(kNktSettingInfoBlockId, {Single(kNktFileAttributeBlockId, test::WordBody(Big(), 1)),
                                                       Compound(0x7F000100, {}), Unit(1, 1, "x")}),
                     Compound(kNktSettingInfoBlockId, {})});
  auto* b = BlockAs<CNKTSettingInfoBlock>(blocks);
  ASSERT_NE(b, nullptr);
  // The empty compound in the middle must not take the unit after it as a child, or two children
  // would remain.
  ASSERT_EQ(b->Children().size(), 3u);
  EXPECT_TRUE(dynamic_cast<const CNKTFileAttributeBlock*>(b->Children()[0].get())->IsSecured());
}

}  // namespace
}  // namespace ost
