/*
 * Checks how channel blocks answer once a file has been read: an information block, a display
 * block in several versions, a channel that forwards to its children, and a channels block that
 * sorts its channels by key. A test describes blocks as specs, builds them in the byte order of
 * its parameter, reads them through ReadRoundTrip and queries the typed blocks. BlockAs gives bare
 * pointers into the vector read, so that vector has to outlive them. The tests look at the result
 * code and at the output argument, because some getters succeed without writing a value and others
 * write one while failing.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "fileaccess/blocks/nkt/NktChannelBlocks.h"
#include "tests/fileaccess/blocks/nkt/NktBlockTest.h"

namespace ost {
namespace {

using test::BlockAs;
using test::ChannelDispSpec;
using test::ChannelSpec;
using test::Compound;
using test::Single;

class NktChannelBlocks : public test::NktBlockTest {
 protected:
  // A display information block alone, with the version given.
  CNKTChannelDispInfoBlock* Disp(const ChannelDispSpec& s, uint32_t version) {
    // Replacing held_ destroys the blocks of the previous call, so a pointer from an earlier Disp
    // is dead after the next one. Tests that compare versions therefore assign b again.
    held_ = ReadRoundTrip({Single(kNktChannelDispInfoBlockId, test::ChannelDispInfoBody(Big(), s), version)});
    return BlockAs<CNKTChannelDispInfoBlock>(held_);
  }
  // Owns what the last Disp read; as a local it would be gone by the time the caller used the
  // pointer.
  std::vector<std::unique_ptr<CFileBlock>> held_;
};

INSTANTIATE_TEST_SUITE_P(ByteOrders, NktChannelBlocks, ::testing::Values(true, false), test::ByteOrderName);

TEST_P(NktChannelBlocks, ChannelInformation) {
  const auto file = File({Single(kNktChannelInfoBlockId,
                                 test::ChannelInfoBody(Big(), {3, 512}, 1, 2, {"kPa", "inlet pressure", "PT-101"}))});
  auto blocks = ReadRoundTrip(file);
  auto* b = BlockAs<CNKTChannelInfoBlock>(blocks);
  ASSERT_NE(b, nullptr);
  SNKTChannelKey k;
  uint8_t form = 9, places = 9;
  EXPECT_EQ(b->GetKey(k), kBlockOk);
  EXPECT_EQ(k, (SNKTChannelKey{3, 512}));
  EXPECT_EQ(b->GetLogSpanForm(form), kBlockOk);
  EXPECT_EQ(form, 1);
  EXPECT_EQ(b->GetDecimalPlaces(places), kBlockOk);
  EXPECT_EQ(places, 2);
  std::string_view t;
  b->GetUnit(t);
  EXPECT_EQ(t, "kPa");
  b->GetTagComment(t);
  EXPECT_EQ(t, "inlet pressure");
  b->GetTagNumber(t);
  EXPECT_EQ(t, "PT-101");

  // A body of 7 bytes is too short for the numbers, yet it reads and writes back. The number
  // getters refuse it, while GetUnit succeeds with a view whose data pointer is null, so kBlockOk
  // does not promise a text.
  auto shortBlocks = ReadRoundTrip(File({Single(kNktChannelInfoBlockId, {0, 1, 0, 2, 0, 0, 0})}));
  auto* s = BlockAs<CNKTChannelInfoBlock>(shortBlocks);
  EXPECT_EQ(s->GetKey(k), kBlockBadArgument);
  EXPECT_EQ(s->GetDecimalPlaces(places), kBlockBadArgument);
  EXPECT_EQ(s->GetUnit(t), kBlockOk);
  EXPECT_EQ(t.data(), nullptr);
}

TEST_P(NktChannelBlocks, DisplayInformationVersion1) {
  ChannelDispSpec s;
  s.version2 = false;
  s.span1 = -1500;
  s.span2 = 2500;
  s.color = 0xFF804000u;
  s.displayFlag = 3;
  s.zoneStart = 10;
  s.zoneEnd = 90;
  s.text1 = "first";
  s.text2 = std::string(16, 'x');  // fills the field without a NUL
  auto* b = Disp(s, CNKTChannelDispInfoBlock::kVersion1);
  ASSERT_NE(b, nullptr);
  double v = 0;
  EXPECT_EQ(b->GetSpanValue1(v), kBlockOk);
  EXPECT_EQ(v, -1500);
  EXPECT_EQ(b->GetSpanValue2(v), kBlockOk);
  EXPECT_EQ(v, 2500);
  uint32_t c = 0;
  EXPECT_EQ(b->GetColor(c), kBlockOk);
  // The colour comes out with its four bytes reversed: FF 80 40 00 becomes 00 40 80 FF.
  EXPECT_EQ(c, 0x004080FFu);
  uint16_t flag = 0, z1 = 0, z2 = 0;
  EXPECT_EQ(b->GetDisplayFlag(flag), kBlockOk);
  EXPECT_EQ(flag, 3);
  EXPECT_EQ(b->GetZone(z1, z2), kBlockOk);
  EXPECT_EQ(z1, 10);
  EXPECT_EQ(z2, 90);
  std::string_view t;
  EXPECT_EQ(b->GetDisplayText1(t), kBlockOk);
  EXPECT_EQ(t, "first");
  EXPECT_EQ(b->GetDisplayText2(t), kBlockOk);
  EXPECT_EQ(t, std::string(15, 'x'));  // the builder keeps a NUL in the last byte
  int on = 7, group = 7;
  // Version 1 answers in three ways for what it does not carry: the log display is refused, the
  // group flag succeeds with -1 and the channel byte succeeds with 0.
  EXPECT_EQ(b->IsLogDisplay(on), kBlockVersion);
  EXPECT_EQ(b->GetGroupFlag(group), kBlockOk);
  EXPECT_EQ(group, -1);
  uint8_t cb = 7;
  EXPECT_EQ(b->GetChannelByte(cb), kBlockOk);
  EXPECT_EQ(cb, 0);
}

TEST_P(NktChannelBlocks, DisplayInformationVersion2SpanTypes) {
  ChannelDispSpec s;
  s.valueType = 1;
  s.fspan1 = -0.5f;
  s.fspan2 = 1e6f;
  s.logDisplay = 1;
  s.groupFlag = 5;
  s.channelByte = 0x77;
  s.zoneEnd = 0xFFFF;
  auto* b = Disp(s, 0x02010100);
  double v = 0;
  EXPECT_EQ(b->GetSpanValue1(v), kBlockOk);
  // Value type 1 reads the spans as floats, type 0 further down as integers. Both -0.5 and 1e6 are
  // exact in a float, so comparing for equality holds.
  EXPECT_EQ(v, -0.5);
  EXPECT_EQ(b->GetSpanValue2(v), kBlockOk);
  EXPECT_EQ(v, 1e6);
  int on = 0, group = 0;
  EXPECT_EQ(b->IsLogDisplay(on), kBlockOk);
  EXPECT_EQ(on, 1);
  EXPECT_EQ(b->GetGroupFlag(group), kBlockOk);
  // The stored 5 comes out as 1, so the getter does not pass the raw field on.
  EXPECT_EQ(group, 1);
  uint8_t cb = 9;
  EXPECT_EQ(b->GetChannelByte(cb), kBlockOk);
  EXPECT_EQ(cb, 0);  // before version 0x02010400
  uint16_t z1, z2;
  b->GetZone(z1, z2);
  EXPECT_EQ(z2, 0xFFFF);

  s.valueType = 0;
  s.span1 = -7;
  s.span2 = 70000;
  b = Disp(s, 0x02010300);
  EXPECT_EQ(b->GetSpanValue1(v), kBlockOk);
  EXPECT_EQ(v, -7);
  EXPECT_EQ(b->GetSpanValue2(v), kBlockOk);
  EXPECT_EQ(v, 70000);
  EXPECT_EQ(b->GetChannelByte(cb), kBlockOk);
  EXPECT_EQ(cb, 0);
  // The same spec under two versions isolates the threshold: 0x02010300 answers 0 for the stored
  // 0x77, 0x02010400 returns it.
  b = Disp(s, 0x02010400);
  EXPECT_EQ(b->GetChannelByte(cb), kBlockOk);
  EXPECT_EQ(cb, 0x77);
}

// Types 2 and 0xFF and floats that are not finite give success without writing the output. A
// caller has to preset its variable, as v is preset to 42 here, to notice such a span.
TEST_P(NktChannelBlocks, DisplayInformationUnreadableSpans) {
  struct Case {
    uint8_t type;
    float f;
  } cases[] = {{2, 0},
               {0xFF, 0},
               {1, std::numeric_limits<float>::quiet_NaN()},
               {1, std::numeric_limits<float>::infinity()},
               {1, -std::numeric_limits<float>::infinity()}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    ChannelDispSpec s;
    s.valueType = c.type;
    s.fspan1 = s.fspan2 = c.f;
    // The integer span is filled too, so a getter that fell back to it would return 5 and fail the
    // test.
    s.span1 = 5;
    auto* b = Disp(s, 0x02010200);
    double v = 42;
    EXPECT_EQ(b->GetSpanValue1(v), kBlockOk);
    EXPECT_EQ(v, 42);  // left as it was
    EXPECT_EQ(b->GetSpanValue2(v), kBlockOk);
    EXPECT_EQ(v, 42);
  }
}

TEST_P(NktChannelBlocks, DisplayInformationSizesAndOtherVersions) {
  ChannelDispSpec s2;  // 152 bytes
  ChannelDispSpec s1;
  s1.version2 = false;  // 144 bytes
  double v = 0;
  uint32_t c = 0;
  int group = 3, on = 0;
  // Version 1 with 152 bytes, and a version 2 layout with 144 bytes: no view.
  EXPECT_EQ(Disp(s2, 0x01010100)->GetColor(c), kBlockBadArgument);
  EXPECT_EQ(Disp(s1, 0x02010100)->GetColor(c), kBlockBadArgument);
  EXPECT_EQ(Disp(s1, 0x02010100)->IsLogDisplay(on), kBlockBadArgument);
  // Another version has a view with 152 bytes only, and is read without conversion.
  EXPECT_EQ(Disp(s1, 0x02010101)->GetColor(c), kBlockBadArgument);
  auto* other = Disp(s2, 0x02010101);
  EXPECT_EQ(other->GetColor(c), kBlockOk);
  EXPECT_EQ(other->GetSpanValue1(v), kBlockVersion);
  EXPECT_EQ(other->GetGroupFlag(group), kBlockOk);
  // Success without a value again: the preset 3 survives, where version 1 answered -1.
  EXPECT_EQ(group, 3);
  EXPECT_EQ(Disp(s2, 0x01000000)->IsLogDisplay(on), kBlockVersion);
}

TEST_P(NktChannelBlocks, ChannelForwardsToItsChildren) {
  ChannelDispSpec d;
  d.color = 0x00FF0000u;
  auto blocks = ReadRoundTrip(File({ChannelSpec(Big(), {1, 4}, d, 3), Compound(kNktChannelBlockId, {})}));
  auto* ch = BlockAs<CNKTChannelBlock>(blocks, 0);
  ASSERT_NE(ch, nullptr);
  SNKTChannelKey k;
  EXPECT_EQ(ch->GetKey(k), kBlockOk);
  EXPECT_EQ(k, (SNKTChannelKey{1, 4}));
  int spanIsValue = 0;
  EXPECT_EQ(ch->GetLogSpanForm(spanIsValue), kBlockOk);
  // The channel turns the byte round, 0 giving 1, whereas the information block's own getter
  // returned a stored 1 as 1.
  EXPECT_EQ(spanIsValue, 1);  // byte 6 is 0
  uint8_t places = 0;
  EXPECT_EQ(ch->GetDecimalPlaces(places), kBlockOk);
  EXPECT_EQ(places, 3);
  uint32_t c = 0;
  EXPECT_EQ(ch->GetColor(c), kBlockOk);
  EXPECT_EQ(c, 0x0000FF00u);
  std::string_view t;
  EXPECT_EQ(ch->GetTagNumber(t), kBlockOk);
  EXPECT_EQ(t, "TAG");

  // With no child to forward to, even the text getter fails, unlike that of a short information
  // block.
  auto* empty = BlockAs<CNKTChannelBlock>(blocks, 1);
  EXPECT_EQ(empty->GetKey(k), kBlockBadArgument);
  EXPECT_EQ(empty->GetColor(c), kBlockBadArgument);
  EXPECT_EQ(empty->GetUnit(t), kBlockBadArgument);
}

// Lists the keys by index in the order the block presents them. Result codes are ignored, so it
// suits blocks whose keys can all be read.
std::vector<SNKTChannelKey> KeysInOrder(const CNKTChannelsBlock& b) {
  std::vector<SNKTChannelKey> keys;
  int n = 0;
  b.GetChannelCount(n);
  for (int i = 0; i < n; ++i) {
    SNKTChannelKey k{};
    b.GetKey(i, k);
    keys.push_back(k);
  }
  return keys;
}

TEST_P(NktChannelBlocks, ChannelsAreSortedByKey) {
  ChannelDispSpec first, second;
  first.color = 0x11000000u;
  second.color = 0x22000000u;
  // As a signed 16-bit value 0x8000 would be negative and sort ahead of 2; its place after (1, 2)
  // shows an unsigned comparison. The two (1, 2) channels are told apart by their colours.
  const std::vector<test::BlockSpec> stored = {ChannelSpec(Big(), {2, 1}), ChannelSpec(Big(), {1, 0x8000}),
                                               ChannelSpec(Big(), {1, 2}, first), ChannelSpec(Big(), {1, 2}, second),
                                               ChannelSpec(Big(), {3, 1})};
  auto blocks = ReadRoundTrip(File({Compound(kNktChannelsBlockId, stored)}));
  auto* b = BlockAs<CNKTChannelsBlock>(blocks);
  ASSERT_NE(b, nullptr);
  const std::vector<SNKTChannelKey> want = {{1, 2}, {1, 2}, {1, 0x8000}, {2, 1}, {3, 1}};
  EXPECT_EQ(KeysInOrder(*b), want);
  // Of the two (1, 2) channels the later one in the file comes first.
  uint32_t c = 0;
  b->GetColor(0, c);
  EXPECT_EQ(c, 0x22u);
  b->GetColor(1, c);
  EXPECT_EQ(c, 0x11u);
  // Written back, the channels keep their file order: the bytes are those read (checked by
  // ReadRoundTrip).

  int index = -5;
  EXPECT_EQ(b->FindChannelByKey({2, 1}, index), kBlockOk);
  EXPECT_EQ(index, 3);
  EXPECT_EQ(b->FindChannelByKey({1, 2}, index), kBlockOk);
  EXPECT_EQ(index, 0);
  // No channel has the key: success, with the index equal to the count.
  EXPECT_EQ(b->FindChannelByKey({2, 2}, index), kBlockOk);
  // The result code does not say that the key is missing, so callers have to compare the index
  // with the count. Used unchecked, 5 is refused as an index below.
  EXPECT_EQ(index, 5);
  for (int bad : {-1, 5, 1 << 30}) {
    SNKTChannelKey k;
    EXPECT_EQ(b->GetKey(bad, k), kBlockIndex);
    uint16_t z1, z2;
    EXPECT_EQ(b->GetZone(bad, z1, z2), kBlockIndex);
  }
}

TEST_P(NktChannelBlocks, ChannelsWithoutChildrenOrWithBrokenOnes) {
  auto blocks =
      ReadRoundTrip(File({Compound(kNktChannelsBlockId, {}),
                          Compound(kNktChannelsBlockId, {ChannelSpec(Big(), {1, 1}), Compound(kNktChannelBlockId, {}),
                                                         Single(0x7E000100, {1, 2, 3}), ChannelSpec(Big(), {1, 3})})}));
  auto* none = BlockAs<CNKTChannelsBlock>(blocks, 0);
  int n = 9, index = 9;
  EXPECT_EQ(none->GetChannelCount(n), kBlockBadArgument);
  EXPECT_EQ(none->FindChannelByKey({1, 1}, index), kBlockBadArgument);
  // The output is written on failure too: the preset 9 becomes 0.
  EXPECT_EQ(index, 0);
  uint32_t c;
  EXPECT_EQ(none->GetColor(0, c), kBlockBadArgument);

  auto* mixed = BlockAs<CNKTChannelsBlock>(blocks, 1);
  EXPECT_EQ(mixed->GetChannelCount(n), kBlockOk);
  EXPECT_EQ(n, 4);
  // The two children without a key sort as key 0, the placeholder (later in the file) first.
  const CNKTChannelBlock* ch = nullptr;
  // The placeholder takes up an index but is no channel, so it is refused. The empty channel at 1
  // is handed out and fails later, when its key is asked for.
  EXPECT_EQ(mixed->GetChannel(0, ch), kBlockBadArgument);
  EXPECT_EQ(mixed->GetChannel(1, ch), kBlockOk);
  SNKTChannelKey k;
  EXPECT_EQ(mixed->GetKey(1, k), kBlockBadArgument);
  EXPECT_EQ(mixed->GetKey(2, k), kBlockOk);
  EXPECT_EQ(k, (SNKTChannelKey{1, 1}));
  // The search stops at the first channel without its information.
  EXPECT_EQ(mixed->FindChannelByKey({1, 3}, index), kBlockBadArgument);
  // The key (1, 3) does sit at index 3, but the keyless entries sort in front of it and end the
  // search, leaving the index at the count.
  EXPECT_EQ(index, 4);
}

}  // namespace
}  // namespace ost
