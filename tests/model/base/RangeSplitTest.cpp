/*
 * Pins how ranges are cut into inclusive first-to-last pieces: by data number with a step, by
 * plain index count, and by groups whose places must fit a maximum. Tables of cases go through
 * each splitter and whole lists are compared, so order and both bounds count. The first two fill a
 * caller's list and answer whether the arguments were usable; the group splitter returns its runs.
 */
#include <gtest/gtest.h>

#include <vector>

#include "model/base/RangeSplit.h"

namespace ost {
namespace {

using Ranges = std::vector<SIndexRange>;

// The chunk counts positions, while the pieces hold data numbers. From 10 to 32 by 5 there are (32
// - 10) / 5 + 1 = 5 positions, and the last piece ends at 30, the last position reached.
TEST(RangeSplit, DataRangesInPiecesOfPositions) {
  struct Case {
    int64_t start, end, step;
    int32_t chunk;
    int64_t count;
    Ranges pieces;
  };
  const Case cases[] = {
      {0, 9, 1, 4, 10, {{0, 3}, {4, 7}, {8, 9}}},
      {10, 30, 5, 2, 5, {{10, 15}, {20, 25}, {30, 30}}},
      {10, 32, 5, 2, 5, {{10, 15}, {20, 25}, {30, 30}}},  // the end need not be a step
      {0, 7, 1, 4, 8, {{0, 3}, {4, 7}}},
      {5, 5, 3, 100, 1, {{5, 5}}},
      {5, 4, 1, 10, 0, {}},
      {0, 1048575, 1, 65535, 1048576, {}},  // pieces checked below
      {INT64_MAX - 10, INT64_MAX, 4, 2, 3, {{INT64_MAX - 10, INT64_MAX - 6}, {INT64_MAX - 2, INT64_MAX - 2}}},
  };
  for (const Case& c : cases) {
    CRangeList list;
    ASSERT_TRUE(SplitDataRange(c.start, c.end, c.step, c.chunk, list));
    EXPECT_EQ(list.count, c.count) << c.start << ".." << c.end;
    EXPECT_EQ(list.chunkSize, c.chunk);
    if (c.count == 1048576) {
      // 16 full pieces cover 1048560 positions, which leaves 16 for the seventeenth.
      ASSERT_EQ(list.GetPieceCount(), 17);
      EXPECT_EQ(list.pieces[16], (SIndexRange{16 * 65535, 1048575}));
      for (int i = 1; i < 17; ++i) EXPECT_EQ(list.pieces[i].first, list.pieces[i - 1].last + 1);
    } else {
      EXPECT_EQ(list.pieces, c.pieces) << c.start << ".." << c.end;
    }
  }
}

TEST(RangeSplit, IndexRanges) {
  struct Case {
    int64_t count;
    int32_t chunk;
    Ranges pieces;
  };
  const Case cases[] = {
      {5, 5, {{0, 4}}},
      {6, 5, {{0, 4}, {5, 5}}},
      {1, 1, {{0, 0}}},
      {0, 5, {}},
      {11, 3, {{0, 2}, {3, 5}, {6, 8}, {9, 10}}},
  };
  for (const Case& c : cases) {
    CRangeList list;
    ASSERT_TRUE(SplitIndexRange(c.count, c.chunk, list));
    EXPECT_EQ(list.pieces, c.pieces) << c.count << "/" << c.chunk;
  }
}

TEST(RangeSplit, AStepOrChunkBelowOneIsRefused) {
  CRangeList list;
  // A stale piece is planted so that a refused call must empty the list, not just answer false.
  list.pieces = {{1, 2}};
  EXPECT_FALSE(SplitDataRange(0, 10, 0, 4, list));
  EXPECT_TRUE(list.pieces.empty());
  EXPECT_FALSE(SplitDataRange(0, 10, -1, 4, list));
  EXPECT_FALSE(SplitDataRange(0, 10, 1, 0, list));
  EXPECT_FALSE(SplitIndexRange(10, 0, list));
  EXPECT_FALSE(SplitIndexRange(10, -3, list));
  EXPECT_TRUE(list.pieces.empty());
}

TEST(RangeSplit, GroupRunsStayWithinTheMaximum) {
  struct Case {
    std::vector<int> places;  // of groups 1, 2, ...
    int first, last, maximum;
    Ranges runs;
  };
  const Case cases[] = {
      {{10, 10, 10}, 1, 3, 20, {{1, 2}, {3, 3}}},
      {{10, 10, 10}, 3, 1, 20, {{1, 2}, {3, 3}}},  // bounds swapped
      {{10, 10, 10}, 1, 3, 30, {{1, 3}}},
      {{50, 5, 5}, 1, 3, 20, {{1, 1}, {2, 3}}},  // an oversize group forms a run of its own
      {{5, 50, 5}, 1, 3, 20, {{1, 1}, {2, 2}, {3, 3}}},
      {{5, 50, 50, 0}, 1, 4, 20, {{1, 1}, {2, 2}, {3, 3}, {4, 4}}},
      {{0, 0, 7}, 1, 3, 0, {{1, 2}, {3, 3}}},
      {{10, 10, 10}, 2, 2, 20, {{2, 2}}},
  };
  for (const Case& c : cases) {
    // Groups count from 1, so group g reads places[g - 1]; a number outside the table has 0
    // places.
    const auto placesOf = [&](int group) {
      return group >= 1 && group <= static_cast<int>(c.places.size()) ? c.places[group - 1] : 0;
    };
    EXPECT_EQ(SplitGroupRuns(c.first, c.last, c.maximum, placesOf), c.runs)
        << c.first << ".." << c.last << " max " << c.maximum;
  }
}

}  // namespace
}  // namespace ost
