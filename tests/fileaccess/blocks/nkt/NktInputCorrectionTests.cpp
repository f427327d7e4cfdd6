/*
 * Checks the lookup of input correction tables by channel key and the bounds put on their point
 * counts. Each test builds a parent block with correction children in one byte order, reads it,
 * asks the parent for a channel's switch, setting, count and points, and mostly ends by writing
 * the blocks back and comparing with the input file. Both byte orders are run.
 */
#include <gtest/gtest.h>

#include "fileaccess/blocks/nkt/NktInputCorrection.h"
#include "tests/fileaccess/blocks/nkt/NktBlockTest.h"
#include "tests/support/BlockFileBuilder.h"
#include "tests/support/NktBodies.h"

namespace ost {
namespace {

using test::BlockFileBuilder;
using test::BlockSpec;
using test::Compound;
using test::CorrectionSpec;
using test::Single;

// The block version decides the point layout: two values per point in the first, four in the
// second.
constexpr uint32_t kShortPoints = 0x01010100;
constexpr uint32_t kLongPoints = 0x01020100;

using CorrectionBothOrders = test::NktBlockTest;
INSTANTIATE_TEST_SUITE_P(ByteOrder, CorrectionBothOrders, ::testing::Bool(), test::ByteOrderName);

// Takes the version from fourValues so that body and version agree. The bounds test builds its
// blocks directly because it also needs a version that has no point layout.
BlockSpec Correction(bool big, const CorrectionSpec& c) {
  return Single(kNktIOChInputCorrectionId, test::IOChInputCorrectionBody(big, c),
                c.fourValues ? kLongPoints : kShortPoints);
}

TEST_P(CorrectionBothOrders, TablesAreFoundByChannelKey) {
  const bool big = GetParam();
  CorrectionSpec a;
  a.key = {1, 12};
  a.on = 1;
  a.setting = 9;
  a.points = {{100, 110, 0, 0}, {200, 190, 0, 0}};
  CorrectionSpec b;
  b.key = {2, 3};
  b.on = 1;
  b.setting = 4;
  b.fourValues = true;
  // The extremes near both ends of the signed 32-bit range show that the values keep their sign.
  b.points = {{1, -2, 3, -4}, {0x7FFFFFFF, -0x7FFFFFFF, 5, 6}};
  // Same key as b but switched off and without points, so a lookup that took the last match would
  // fail on the switch and on point 1.
  CorrectionSpec duplicate = b;
  duplicate.on = 0;
  duplicate.points = {};
  const auto file = BlockFileBuilder(big).Build(
      {Compound(kNktInputCorrectionId, {Correction(big, a), Correction(big, b), Correction(big, duplicate)})});
  auto blocks = test::ReadNktBlocks(file);
  auto* table = test::BlockAs<CNKTInputCorrectionBlock>(blocks);
  ASSERT_NE(table, nullptr);

  int on = -1, count = -1, setting = 0;
  SNKTCorrectionPoint p;
  EXPECT_EQ(table->IsCorrectionOn({1, 12}, on), kBlockOk);
  EXPECT_EQ(on, 1);
  EXPECT_EQ(table->GetPointCount({1, 12}, count), kBlockOk);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(table->GetCorrectionSetting({1, 12}, setting), kBlockOk);
  EXPECT_EQ(setting, -1);  // not read before version 0x01020100, whatever byte 7 holds
  ASSERT_EQ(table->GetCorrectionPoint({1, 12}, 0, p), kBlockOk);
  EXPECT_EQ(p, (SNKTCorrectionPoint{100, 110, 0, 0}));
  ASSERT_EQ(table->GetCorrectionPoint({1, 12}, 1, p), kBlockOk);
  EXPECT_EQ(p, (SNKTCorrectionPoint{200, 190, 0, 0}));
  EXPECT_EQ(table->GetCorrectionPoint({1, 12}, 2, p), kBlockIndex);
  EXPECT_EQ(table->GetCorrectionPoint({1, 12}, -1, p), kBlockIndex);

  // The first of two tables with the same key answers.
  EXPECT_EQ(table->IsCorrectionOn({2, 3}, on), kBlockOk);
  EXPECT_EQ(on, 1);
  EXPECT_EQ(table->GetCorrectionSetting({2, 3}, setting), kBlockOk);
  EXPECT_EQ(setting, 4);
  ASSERT_EQ(table->GetCorrectionPoint({2, 3}, 1, p), kBlockOk);
  EXPECT_EQ(p, (SNKTCorrectionPoint{0x7FFFFFFF, -0x7FFFFFFF, 5, 6}));

  // A channel without a table.
  EXPECT_EQ(table->IsCorrectionOn({1, 13}, on), kBlockOk);
  EXPECT_EQ(on, 0);
  // Without a table the switch simply reads as off, while the other queries refuse. The count is
  // reset to 0 and does not keep the 2 from the earlier call.
  EXPECT_EQ(table->GetPointCount({1, 13}, count), kBlockBadArgument);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(table->GetCorrectionSetting({1, 13}, setting), kBlockBadArgument);
  EXPECT_EQ(table->GetCorrectionPoint({1, 13}, 0, p), kBlockBadArgument);
  EXPECT_EQ(test::WriteNktBlocks(blocks), file);
}

TEST_P(CorrectionBothOrders, PointCountsPastTheBodyAreBounded) {
  const bool big = GetParam();
  // laid is the number of points in the body, stored the count written beside them; the smaller
  // one wins. Two laid with 200 stored gives 2, and three laid with 2 stored also gives 2.
  struct Case {
    uint32_t version;
    bool fourValues;
    int laid, stored, expected;
  } cases[] = {
      {kShortPoints, false, 2, 200, 2},
      {kLongPoints, true, 1, 255, 1},
      {kLongPoints, true, 3, 2, 2},
      {0x01010200, false, 2, 2, 0},  // a version without a point layout holds no points
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    CorrectionSpec s;
    s.key = {3, 1};
    s.fourValues = c.fourValues;
    s.points.assign(static_cast<size_t>(c.laid), {7, 8, 9, 10});
    s.storedCount = c.stored;
    const auto file = BlockFileBuilder(big).Build({Compound(
        kNktInputCorrectionId, {Single(kNktIOChInputCorrectionId, test::IOChInputCorrectionBody(big, s), c.version)})});
    auto blocks = test::ReadNktBlocks(file);
    auto* table = test::BlockAs<CNKTInputCorrectionBlock>(blocks);
    int count = -1;
    EXPECT_EQ(table->GetPointCount({3, 1}, count), kBlockOk);
    EXPECT_EQ(count, c.expected);
    SNKTCorrectionPoint p;
    // Runs one index past the stored count, so with 200 stored and two laid, indices 2 to 200 must
    // all be refused.
    for (int i = 0; i < c.stored + 1; ++i)
      ASSERT_EQ(table->GetCorrectionPoint({3, 1}, i, p), i < c.expected ? kBlockOk : kBlockIndex) << i;
    // The bound applies to reading only: the stored count goes back to the file as it was, even
    // when it is too large.
    EXPECT_EQ(test::WriteNktBlocks(blocks), file);
  }
  // A body without its fixed part matches no channel.
  auto blocks = test::ReadNktBlocks(BlockFileBuilder(big).Build(
      {Compound(kNktInputCorrectionId, {Single(kNktIOChInputCorrectionId, {0, 3, 0, 1, 1})})}));
  // Starts at 5 so that the 0 must have been written by the call. The five bytes begin with 3 and
  // 1 as big-endian numbers, the key asked for, yet give no match.
  int on = 5;
  EXPECT_EQ(test::BlockAs<CNKTInputCorrectionBlock>(blocks)->IsCorrectionOn({3, 1}, on), kBlockOk);
  EXPECT_EQ(on, 0);
}

}  // namespace
}  // namespace ost
