/*
 * Checks 64-bit rectangle, point and size arithmetic, above all at the ends of the int64_t range,
 * where a plain sum or difference of edges would overflow. Rectangles are half-open: left and top
 * belong to them, right and bottom do not, so rectangles that only touch do not overlap. Tables
 * give exact results, and a sweep over small intervals compares the intersection with an
 * independent formula.
 */
#include <gtest/gtest.h>

#include <limits>

#include "ui/framework/Geometry.h"

namespace ost {
namespace {

constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
constexpr int64_t kMin = std::numeric_limits<int64_t>::min();

TEST(Geometry, IntersectTable) {
  struct Case {
    CGRect64 a, b;
    int result;
    CGRect64 expected;
  } cases[] = {
      {{0, 0, 10, 10}, {5, 5, 15, 15}, 1, {5, 5, 10, 10}},
      {{0, 0, 10, 10}, {10, 0, 20, 10}, 0, {}},  // touching along an edge
      {{0, 0, 10, 10}, {0, 10, 10, 20}, 0, {}},
      {{0, 0, 10, 10}, {2, 2, 4, 4}, 1, {2, 2, 4, 4}},  // contained
      {{0, 0, 10, 10}, {20, 20, 30, 30}, 0, {}},        // far apart (quick rejection)
      {{0, 0, 10, 10}, {5, 5, 5, 8}, 0, {}},            // empty input
      {{10, 10, 0, 0}, {0, 0, 10, 10}, 0, {}},          // inverted input
      {{-3, -3, 0, 0}, {-1, -5, 4, -1}, 1, {-1, -3, 0, -1}},
      // Near the limits of the range: no wrap, the overlap is exact.
      {{kMin, kMin, kMax, kMax}, {kMax - 10, kMin, kMax, kMin + 3}, 1, {kMax - 10, kMin, kMax, kMin + 3}},
      {{kMin, 0, kMin + 2, 1}, {kMax - 2, 0, kMax, 1}, 0, {}},
      {{kMin, kMin, kMax, kMax}, {kMin, kMin, kMax, kMax}, 1, {kMin, kMin, kMax, kMax}},
  };
  for (const Case& c : cases) {
    // The target starts with other values so that a miss must visibly reset it to all zeros.
    CGRect64 target(1, 2, 3, 4);
    EXPECT_EQ(target.IntersectRect(c.a, c.b), c.result);
    EXPECT_EQ(target, c.expected);
    // The target may be an input.
    CGRect64 a = c.a;
    // Here the output is also the first operand, so writing an edge before all inputs are read
    // would spoil the result.
    EXPECT_EQ(a.IntersectRect(a, c.b), c.result);
    EXPECT_EQ(a, c.expected);
  }
}

TEST(Geometry, IntersectAgreesWithOverlapOverSmallRectangles) {
  for (int al = -4; al <= 4; ++al)
    for (int ar = al + 1; ar <= 5; ++ar)
      for (int bl = -4; bl <= 4; ++bl)
        for (int br = bl + 1; br <= 5; ++br) {
          CGRect64 r;
          // Intervals overlap when the larger left edge is below the smaller right edge: -4..0 and
          // 0..1 give 0 < 0, no overlap.
          const bool overlap = std::max(al, bl) < std::min(ar, br);
          EXPECT_EQ(r.IntersectRect({al, 0, ar, 1}, {bl, 0, br, 1}), overlap ? 1 : 0) << al << ar << bl << br;
        }
}

TEST(Geometry, UnionLeavesTargetForAnEmptyInput) {
  CGRect64 target(1, 2, 3, 4);
  // The second rectangle has no width. Unlike IntersectRect, a union that returns 0 keeps the
  // target's old edges.
  EXPECT_EQ(target.UnionRect({0, 0, 10, 10}, {5, 5, 5, 9}), 0);
  EXPECT_EQ(target, CGRect64(1, 2, 3, 4));
  EXPECT_EQ(target.UnionRect({0, 0, 10, 10}, {-5, 5, 2, 20}), 1);
  EXPECT_EQ(target, CGRect64(-5, 0, 10, 20));
}

TEST(Geometry, CenterPointTruncatesTowardZeroAndNeverOverflows) {
  EXPECT_EQ(CGRect64(-3, -3, 0, 0).CenterPoint(), CGPoint64(-1, -1));
  EXPECT_EQ(CGRect64(0, 0, 3, 3).CenterPoint(), CGPoint64(1, 1));
  // Halving the exact sums gives kMax - 0.5 and kMin + 0.5, which truncate toward zero to kMax - 1
  // and kMin + 1.
  EXPECT_EQ(CGRect64(kMax - 1, kMin, kMax, kMin + 1).CenterPoint(), CGPoint64(kMax - 1, kMin + 1));
  // kMin + kMax is -1, and half of that truncates to 0.
  EXPECT_EQ(CGRect64(kMin, kMin, kMax, kMax).CenterPoint(), CGPoint64(0, 0));
  EXPECT_EQ(CGRect64(kMax, kMax, kMax, kMax).CenterPoint(), CGPoint64(kMax, kMax));
}

TEST(Geometry, PredicatesAndConversions) {
  const CGRect64 r(0, 0, 10, 10);
  EXPECT_TRUE(r.PtInRect({0, 0}));
  EXPECT_TRUE(r.PtInRect({9, 9}));
  EXPECT_FALSE(r.PtInRect({10, 5}));
  EXPECT_FALSE(r.PtInRect({5, 10}));
  // An inverted rectangle is empty but not null; the default, all-zero one is null.
  EXPECT_TRUE(CGRect64(5, 0, 1, 10).IsRectEmpty());
  EXPECT_FALSE(CGRect64(5, 0, 1, 10).IsRectNull());
  EXPECT_TRUE(CGRect64().IsRectNull());
  // The width does not fit int64_t, so emptiness cannot be judged from right minus left.
  EXPECT_FALSE(CGRect64(kMin, kMin, kMax, kMax).IsRectEmpty());

  const CGRect64 far((int64_t{1} << 32) + 5, -1, 7, 8);
  // ToRECT keeps the low 32 bits, so 2^32 + 5 turns into 5; ClipToRECT below saturates instead.
  EXPECT_EQ(far.ToRECT(), (RECT{5, -1, 7, 8}));
  EXPECT_EQ(CGRect64(RECT{-1, -2, 3, 4}), CGRect64(-1, -2, 3, 4));
  EXPECT_TRUE(CGRect64(-1, -2, 3, 4).EqualRect(RECT{-1, -2, 3, 4}));
  EXPECT_EQ(CGPoint64(POINT{-1, 7}), CGPoint64(-1, 7));
  EXPECT_EQ(CGPoint64(SIZE{3, -4}), CGPoint64(3, -4));

  // Clipped conversion: a far rectangle never wraps into view.
  EXPECT_EQ(ClipToRECT(far), (RECT{INT32_MAX, -1, 7, 8}));
  // Both horizontal edges saturate to the same value, leaving a rectangle without width.
  EXPECT_EQ(ClipToRECT({(int64_t{1} << 32), 0, (int64_t{1} << 32) + 50, 10}), (RECT{INT32_MAX, 0, INT32_MAX, 10}));
  EXPECT_EQ(ClipToRECT({-5'000'000'000, 0, 100, 10}), (RECT{INT32_MIN, 0, 100, 10}));
}

TEST(Geometry, EditingOperations) {
  CGRect64 r(10, 20, 30, 60);
  // Each step works on the result of the one before, so changing one call shifts the expectations
  // that follow, up to SetRect.
  r.OffsetRect(CGSize64(1, 2));
  EXPECT_EQ(r, CGRect64(11, 22, 31, 62));
  // Four arguments move left, top, right and bottom outward separately: 11 - 1, 22 - 2, 31 + 3 and
  // 62 + 4.
  r.InflateRect(1, 2, 3, 4);
  EXPECT_EQ(r, CGRect64(10, 20, 34, 66));
  r.DeflateRect(CGSize64(1, 2));
  EXPECT_EQ(r, CGRect64(11, 22, 33, 64));
  r.DeflateRect(1, 2);
  EXPECT_EQ(r, CGRect64(12, 24, 32, 62));
  // Moving keeps the size, 32 - 12 = 20 by 62 - 24 = 38.
  r.MoveToXY(0, 0);
  EXPECT_EQ(r, CGRect64(0, 0, 20, 38));
  r.SwapLeftRight();
  EXPECT_EQ(r, CGRect64(20, 0, 0, 38));
  r.SetRect(5, 9, 1, 2);
  // Both pairs are crossed here, 5 with 1 and 9 with 2, and each is swapped on its own.
  r.NormalizeRect();
  EXPECT_EQ(r, CGRect64(1, 2, 5, 9));

  // The corners are the rectangle's own edges.
  r.TopLeft().x = -7;
  r.BottomRight() = CGPoint64(40, 50);
  EXPECT_EQ(r, CGRect64(-7, 2, 40, 50));
  EXPECT_EQ(CGPoint64(r.TopLeft()), CGPoint64(-7, 2));

  EXPECT_EQ(CGPoint64(5, 7) - CGPoint64(2, 3), CGSize64(3, 4));
  EXPECT_EQ(CGSize64(5, 7) - CGPoint64(2, 3), CGPoint64(3, 4));
  // 2^63 does not fit int64_t, so negating kMin gives kMin again.
  EXPECT_EQ(-CGPoint64(kMin, 1), CGPoint64(kMin, -1));  // wraps, defined
}

}  // namespace
}  // namespace ost
