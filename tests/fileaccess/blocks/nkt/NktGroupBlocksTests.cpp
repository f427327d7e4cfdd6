/*
 * Checks the NKT group, group list and display information blocks, and the arithmetic that places
 * a trip line inside a display zone. The block tests lay out bodies with the test builders, pass
 * the file through ReadRoundTrip and query the typed blocks that come back, comparing the status
 * as well as the value, since a missing child, a short body and a bad index answer differently.
 * They run for both byte orders; the placement test works on plain doubles and runs once.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "fileaccess/blocks/nkt/NktGroupBlocks.h"
#include "tests/fileaccess/blocks/nkt/NktBlockTest.h"

namespace ost {
namespace {

using test::BlockAs;
using test::Compound;
using test::GroupInfoSpec;
using test::GroupSpec;
using test::Single;

class NktGroupBlocks : public test::NktBlockTest {};

INSTANTIATE_TEST_SUITE_P(ByteOrders, NktGroupBlocks, ::testing::Values(true, false), test::ByteOrderName);

// The values are picked so that a wrong conversion shows: the four colours isolate one channel
// each or mix three different bytes, and position 0xFFFF has to come back as 65535, not as -1.
GroupInfoSpec SampleInfo() {
  GroupInfoSpec s;
  s.number = 7;
  s.on = {1, 0, 2, 1};  // only a byte of 1 means on
  s.colors = {0xFF000000u, 0x00FF0000u, 0x0000FF00u, 0x123456FFu};
  s.positions = {0, 100, 0xFFFF, 250};
  // The name is followed by a NUL that ends the body, which is why the test of the missing
  // terminator only has to drop the last byte.
  s.name = std::string(31, 'G');
  return s;
}

TEST_P(NktGroupBlocks, GroupInformation) {
  GroupInfoSpec blanks = SampleInfo();
  // The trailing spaces are stored but do not belong to the answer, which is "Boiler".
  blanks.name = "Boiler   ";
  auto blocks = ReadRoundTrip(File({Single(kNktGroupInfoBlockId, test::GroupInfoBody(Big(), SampleInfo())),
                                    Single(kNktGroupInfoBlockId, test::GroupInfoBody(Big(), blanks))}));
  auto* b = BlockAs<CNKTGroupInfoBlock>(blocks);
  ASSERT_NE(b, nullptr);
  int places = 0;
  EXPECT_EQ(b->GetPlaceCount(places), kBlockOk);
  // SampleInfo sets no place count, so 50 does not come from it. It equals the number of places
  // GroupPlacesStopAtFifty lets a group answer.
  EXPECT_EQ(places, 50);
  uint32_t n = 0;
  EXPECT_EQ(b->GetGroupNumber(n), kBlockOk);
  EXPECT_EQ(n, 7u);
  std::string_view name;
  EXPECT_EQ(b->GetGroupName(name), kBlockOk);
  EXPECT_EQ(name, std::string(31, 'G'));
  std::array<int, 4> on{};
  EXPECT_EQ(b->GetTripLineOn(on), kBlockOk);
  EXPECT_EQ(on, (std::array<int, 4>{1, 0, 0, 1}));
  std::array<uint32_t, 4> colors{};
  EXPECT_EQ(b->GetTripLineColors(colors), kBlockOk);
  // The channel order turns round and the stored low byte is dropped: 0x123456FF holds 12, 34, 56,
  // FF from the top, and the answer is 0x563412 with 12 in the lowest byte.
  EXPECT_EQ(colors, (std::array<uint32_t, 4>{0x0000FFu, 0x00FF00u, 0xFF0000u, 0x563412u}));
  std::array<double, 4> pos{};
  EXPECT_EQ(b->GetTripLinePositions(pos), kBlockOk);
  EXPECT_EQ(pos, (std::array<double, 4>{0, 100, 65535, 250}));
  EXPECT_EQ(BlockAs<CNKTGroupInfoBlock>(blocks, 1)->GetGroupName(name), kBlockOk);
  EXPECT_EQ(name, "Boiler");
}

TEST_P(NktGroupBlocks, GroupInformationCutShortOrWithoutNameTerminator) {
  std::vector<uint8_t> cut = test::GroupInfoBody(Big(), SampleInfo());
  std::vector<uint8_t> open = cut;
  ASSERT_FALSE(open.empty());
  open.resize(open.size() - 1);  // the name's NUL
  // With 63 bytes left, all six getters refuse, the group number included, so no getter hands out
  // a field from a body this short. Only the status is looked at, so the out values can stay
  // uninitialised.
  cut.resize(63);
  auto blocks = ReadRoundTrip(File({Single(kNktGroupInfoBlockId, cut), Single(kNktGroupInfoBlockId, open)}));
  auto* b = BlockAs<CNKTGroupInfoBlock>(blocks, 0);
  int places = 0;
  uint32_t n;
  std::string_view name;
  std::array<int, 4> on;
  std::array<uint32_t, 4> colors;
  std::array<double, 4> pos;
  EXPECT_EQ(b->GetPlaceCount(places), kBlockBadArgument);
  EXPECT_EQ(b->GetGroupNumber(n), kBlockBadArgument);
  EXPECT_EQ(b->GetGroupName(name), kBlockBadArgument);
  EXPECT_EQ(b->GetTripLineOn(on), kBlockBadArgument);
  EXPECT_EQ(b->GetTripLineColors(colors), kBlockBadArgument);
  EXPECT_EQ(b->GetTripLinePositions(pos), kBlockBadArgument);
  EXPECT_EQ(BlockAs<CNKTGroupInfoBlock>(blocks, 1)->GetGroupName(name), kBlockOk);
  EXPECT_EQ(name, std::string(31, 'G'));  // runs to the end of the data, no further
}

TEST_P(NktGroupBlocks, GroupChannelPlaces) {
  // A place takes four bytes, two 16-bit numbers, so the ten bytes give 10 / 4 = 2 whole places.
  // The 0xFFFF must stay unsigned.
  std::vector<uint8_t> body = test::GroupChannelBody(Big(), {{1, 3}, {2, 0xFFFF}});
  body.push_back(0x77);
  body.push_back(0x88);  // 10 bytes: two places, two bytes ignored
  auto blocks = ReadRoundTrip(File({Single(kNktGroupChannelBlockId, body), Single(kNktGroupChannelBlockId, {})}));
  auto* b = BlockAs<CNKTGroupChannelBlock>(blocks);
  int n = 0;
  EXPECT_EQ(b->GetPlaceCount(n), kBlockOk);
  EXPECT_EQ(n, 2);
  SNKTChannelKey k;
  EXPECT_EQ(b->GetPlace(1, k), kBlockOk);
  EXPECT_EQ(k, (SNKTChannelKey{2, 0xFFFF}));
  for (int bad : {-1, 2, 50}) EXPECT_EQ(b->GetPlace(bad, k), kBlockIndex);
  // An empty body is valid and counts zero places, so index 0 is already out of range.
  auto* empty = BlockAs<CNKTGroupChannelBlock>(blocks, 1);
  EXPECT_EQ(empty->GetPlaceCount(n), kBlockOk);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(empty->GetPlace(0, k), kBlockIndex);
}

TEST_P(NktGroupBlocks, GroupPlacesStopAtFifty) {
  std::vector<SNKTChannelKey> many;
  // The second number of each key equals its index, so the key read at 49 proves which place was
  // fetched.
  for (uint16_t i = 0; i < 60; ++i) many.push_back({1, i});
  auto blocks = ReadRoundTrip(
      File({GroupSpec(Big(), SampleInfo(), many), GroupSpec(Big(), SampleInfo(), {{1, 1}}),
            Compound(kNktGroupBlockId, {Single(kNktGroupInfoBlockId, test::GroupInfoBody(Big(), SampleInfo()))}),
            Compound(kNktGroupBlockId, {})}));
  SNKTChannelKey k;
  // Sixty places are stored, yet 49 is the last index answered. The other three groups separate
  // the two failures: an index past the stored places gives kBlockIndex, a missing channel child
  // gives kBlockBadArgument.
  auto* g = BlockAs<CNKTGroupBlock>(blocks, 0);
  EXPECT_EQ(g->GetPlace(49, k), kBlockOk);
  EXPECT_EQ(k, (SNKTChannelKey{1, 49}));
  EXPECT_EQ(g->GetPlace(50, k), kBlockIndex);
  EXPECT_EQ(BlockAs<CNKTGroupBlock>(blocks, 1)->GetPlace(1, k), kBlockIndex);        // beyond the stored places
  EXPECT_EQ(BlockAs<CNKTGroupBlock>(blocks, 2)->GetPlace(0, k), kBlockBadArgument);  // no channel child
  auto* none = BlockAs<CNKTGroupBlock>(blocks, 3);
  EXPECT_EQ(none->GetPlace(0, k), kBlockBadArgument);
  uint32_t n;
  EXPECT_EQ(none->GetGroupNumber(n), kBlockBadArgument);
}

TEST_P(NktGroupBlocks, GroupsByPosition) {
  GroupInfoSpec second = SampleInfo();
  second.number = 3;
  auto blocks =
      ReadRoundTrip(File({Compound(kNktGroupsBlockId, {GroupSpec(Big(), SampleInfo(), {{1, 1}}),
                                                       Single(0x7E000100, {9}), GroupSpec(Big(), second, {{2, 5}})}),
                          Compound(kNktGroupsBlockId, {})}));
  auto* b = BlockAs<CNKTGroupsBlock>(blocks);
  int count = 0;
  EXPECT_EQ(b->GetGroupCount(count), kBlockOk);
  EXPECT_EQ(count, 3);
  uint32_t n = 0;
  EXPECT_EQ(b->GetGroupNumber(2, n), kBlockOk);
  EXPECT_EQ(n, 3u);
  SNKTChannelKey k;
  EXPECT_EQ(b->GetPlace(2, 0, k), kBlockOk);
  EXPECT_EQ(k, (SNKTChannelKey{2, 5}));
  EXPECT_EQ(b->GetGroupNumber(1, n), kBlockBadArgument);  // not a group block
  for (int bad : {-1, 3}) EXPECT_EQ(b->GetGroupNumber(bad, n), kBlockIndex);
  auto* none = BlockAs<CNKTGroupsBlock>(blocks, 1);
  // Unlike an empty channel block, a group list without children refuses even the count.
  EXPECT_EQ(none->GetGroupCount(count), kBlockIndex);
  EXPECT_EQ(none->GetGroupNumber(0, n), kBlockIndex);
}

TEST_P(NktGroupBlocks, DisplayInformation) {
  // 0x8123 has its top bit set, so a signed 16-bit read would come back negative. A seven-byte
  // common block and a missing one are both refused.
  auto blocks = ReadRoundTrip(
      File({Compound(kNktDispInfoBlockId, {Single(kNktCommonDispBlockId, test::CommonDispBody(Big(), 0x8123))}),
            Compound(kNktDispInfoBlockId, {Single(kNktCommonDispBlockId, {1, 2, 3, 4, 5, 6, 7})}),
            Compound(kNktDispInfoBlockId, {})}));
  int code = 0;
  EXPECT_EQ(BlockAs<CNKTDispInfoBlock>(blocks, 0)->GetDisplayValue(code), kBlockOk);
  EXPECT_EQ(code, 0x8123);
  EXPECT_EQ(BlockAs<CNKTDispInfoBlock>(blocks, 1)->GetDisplayValue(code), kBlockBadArgument);
  EXPECT_EQ(BlockAs<CNKTDispInfoBlock>(blocks, 2)->GetDisplayValue(code), kBlockBadArgument);
}

// The position's share of the zone is carried over to the range: 30 in 20..40 is half way, so
// 100..0 gives 50. With log set the exponents are interpolated: half way from 1 to 10000 is 10^2 =
// 100. For 1e308..-1e308 the difference of the ends exceeds what a double holds, so the result
// must not depend on forming it.
TEST(NktTripLines, Placement) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    double p, z1, z2, r1, r2;
    bool log;
    bool shown;
    double value;
  } cases[] = {
      {50, 0, 100, 0, 200, false, true, 100},
      {0, 0, 100, -10, 10, false, true, -10},
      {100, 0, 100, -10, 10, false, true, 10},
      {30, 20, 40, 100, 0, false, true, 50},  // a span that runs downwards
      {101, 0, 100, 0, 1, false, false, 0},   // outside the zone
      {10, 20, 40, 0, 1, false, false, 0},
      {50, 50, 50, 3, 9, false, true, 3},   // a zone of one position: no division by zero
      {50, 60, 40, 0, 1, false, false, 0},  // an empty zone
      {50, 0, 100, 1, 10000, true, true, 100},
      {50, 0, 100, 0, 10000, true, false, 0},  // log of 0
      {50, 0, 100, -1, 10, true, false, 0},
      {50, 0, 100, nan, 1, false, false, 0},
      {50, 0, 100, 0, inf, false, false, 0},
      {nan, 0, 100, 0, 1, false, false, 0},
      {50, 0, 100, 1e308, -1e308, false, true, 0},
      {100, 0, 100, -1e308, 1e308, false, true, 1e308},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.p << " in " << c.z1 << ".." << c.z2 << " on " << c.r1 << ".." << c.r2);
    // The odd start value shows that a line which is not shown leaves the output untouched.
    double v = -12345;
    EXPECT_EQ(PlaceNktTripLine(c.p, c.z1, c.z2, c.r1, c.r2, c.log, v), c.shown);
    // The tolerance is relative to the expected value, so an expected 0 must be met exactly.
    if (c.shown)
      EXPECT_NEAR(v, c.value, std::abs(c.value) * 1e-12);
    else
      EXPECT_EQ(v, -12345);
  }
}

}  // namespace
}  // namespace ost
