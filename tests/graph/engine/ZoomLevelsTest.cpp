// The value-axis zoom levels: stepping through the table, the level texts, and the range a level
// gives about the centre, with the ranges that are refused.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "graph/engine/NgZoomLevels.h"

namespace ost {
namespace {

// A positive level n shrinks to 1/n and a negative level -n enlarges n times, with 1 as the plain
// scale, so the step in from 1 goes to -2 and the table has no -1. Both ends hold: stepping out
// from 20 stays at 20, stepping in from -20 stays at -20.
TEST(NgZoomLevels, StepsAndTexts) {
  struct Row {
    int level, in, out;
    const char16_t* text;
  } rows[] = {{20, 10, 20, u"x1/20"}, {2, 1, 5, u"x1/2"}, {1, -2, 2, u"x1"}, {-2, -5, 1, u"x2"},
              {-20, -20, -10, u"x20"}};
  for (const Row& r : rows) {
    EXPECT_EQ(NgZoomStepIn(r.level), r.in) << r.level;
    EXPECT_EQ(NgZoomStepOut(r.level), r.out) << r.level;
    EXPECT_EQ(NgZoomLevelText(r.level), r.text) << r.level;
  }
}

TEST(NgZoomLevels, RangesAboutTheCentre) {
  const double inf = std::numeric_limits<double>::infinity();
  // The new span is reference times the level's factor, divided by base: level -2 with base 2 and
  // reference 100 gives 100 / 2 / 2 = 25, so 37.5 to 62.5 about 50. The centre keeps its share of
  // the old range: 20 in 0 to 100 lies a fifth up, so a span of 50 runs from 10 to 60. On a
  // logarithmic axis, reference and span count decades.
  struct Row {
    const char* name;
    int level, base;
    double centre, lower, upper;
    bool logarithmic;
    double reference;
    bool ok;
    double newLower, newUpper;
  } rows[] = {
      {"level 1 base 1 restores the span", 1, 1, 50, 40, 60, false, 100, true, 0, 100},
      {"base 2: level 1 halves", 1, 2, 50, 0, 100, false, 100, true, 25, 75},
      {"base 2: level -2 quarters", -2, 2, 50, 0, 100, false, 100, true, 37.5, 62.5},
      {"off-centre keeps the centre's place", -2, 1, 20, 0, 100, false, 100, true, 10, 60},
      {"reversed axis", -2, 1, 50, 100, 0, false, 100, true, 75, 25},
      {"logarithmic in decades", -2, 1, 1, 0.001, 1000, true, 6, true, 0.031622776601683791, 31.622776601683793},
      {"past 1e16 refused", 20, 1, 0, -1e15, 1e15, false, 2e15, false, 0, 0},
      {"past 10^16 refused", 20, 1, 1, 1e-2, 1e2, true, 4, false, 0, 0},
      {"equal ends refused", 1, 1, 5, 5, 5, false, 10, false, 0, 0},
      {"infinite end refused", 1, 1, 5, 0, inf, false, 10, false, 0, 0},
      {"log of 0 refused", 1, 1, 1, 0, 100, true, 2, false, 0, 0},
      {"zero reference refused", 1, 1, 5, 0, 10, false, 0, false, 0, 0},
  };
  for (const Row& r : rows) {
    // The marker value shows that a refused call leaves both outputs untouched.
    double lo = -7, hi = -7;
    EXPECT_EQ(NgZoomRange(r.level, r.base, r.centre, r.lower, r.upper, r.logarithmic, r.reference, lo, hi), r.ok)
        << r.name;
    if (r.ok) {
      // The tolerance is relative for large ends but never below 1e-9, so an expected 0 can still
      // match.
      EXPECT_NEAR(lo, r.newLower, 1e-9 * std::max(1.0, std::fabs(r.newLower))) << r.name;
      EXPECT_NEAR(hi, r.newUpper, 1e-9 * std::max(1.0, std::fabs(r.newUpper))) << r.name;
    } else {
      EXPECT_EQ(lo, -7) << r.name;
      EXPECT_EQ(hi, -7) << r.name;
    }
  }
}

}  // namespace
}  // namespace ost
