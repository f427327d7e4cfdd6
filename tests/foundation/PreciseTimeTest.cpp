#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <utility>
#include <vector>

#include "foundation/PreciseTime.h"

namespace ost {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr int64_t kMaxSeconds = std::numeric_limits<int64_t>::max();

void ExpectTime(const SPreciseTime& t, int64_t seconds, double fraction, const char* what) {
  EXPECT_EQ(t.seconds, seconds) << what;
  EXPECT_NEAR(t.fraction, fraction, 1e-9) << what;
  EXPECT_GE(t.fraction, 0.0) << what;
  EXPECT_LT(t.fraction, 1.0) << what;
}

TEST(PreciseTime, CompareFractionRoundsToFourPlaces) {
  EXPECT_EQ(CompareFraction(0.12344, 0.12336, 4), 0);
  EXPECT_EQ(CompareFraction(0.12346, 0.12344, 4), 1);
  EXPECT_EQ(CompareFraction(0.12344, 0.12346, 4), -1);
  EXPECT_EQ(CompareFraction(0.5, 0.5, 4), 0);
}

TEST(PreciseTime, CompareFractionAnswersOneForNaN) {
  EXPECT_EQ(CompareFraction(kNaN, 0.5, 4), 1);
  EXPECT_EQ(CompareFraction(0.5, kNaN, 4), 1);
  EXPECT_EQ(CompareFraction(kNaN, kNaN, 4), 1);
  // Decimal counts beyond what a double holds are taken as the most it holds.
  EXPECT_EQ(CompareFraction(0.25, 0.25, 400), 0);
  EXPECT_EQ(CompareFraction(0.25, 0.75, -400), -1);
}

TEST(PreciseTime, Comparisons) {
  const SPreciseTime a{10, 0.12344}, same{10, 0.12336}, later{10, 0.12346}, nextSecond{11, 0.0};
  EXPECT_TRUE(PreciseTimeEqual(a, same));
  EXPECT_FALSE(PreciseTimeNotEqual(a, same));
  EXPECT_TRUE(PreciseTimeGreater(later, a));
  EXPECT_TRUE(PreciseTimeLess(a, later));
  EXPECT_FALSE(PreciseTimeLess(a, same));
  EXPECT_TRUE(PreciseTimeLessOrEqual(a, same));
  EXPECT_TRUE(PreciseTimeGreaterOrEqual(a, same));
  EXPECT_FALSE(PreciseTimeGreater(a, same));
  // Whole seconds decide before the fraction.
  EXPECT_TRUE(PreciseTimeLess(SPreciseTime{10, 0.9999}, nextSecond));
  EXPECT_TRUE(PreciseTimeGreater(nextSecond, SPreciseTime{10, 0.9999}));
  EXPECT_TRUE(PreciseTimeNotEqual(SPreciseTime{10, 0.5}, SPreciseTime{11, 0.5}));
}

// Within one second the comparisons answer as the fractions rounded to four decimals do, also
// for fractions a few units apart, unnormalised, huge or not finite.
TEST(PreciseTime, ComparisonsFollowTheRoundedFractions) {
  std::mt19937_64 random(31);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  std::uniform_int_distribution<int> units(-12, 12);
  const double specials[] = {0.0,    -0.0, 1e-4,  3e-4,   0.99995, 1.0,   -1.5, 1023.9999,
                             1024.0, 5e15, 1e300, -1e300, kInf,    -kInf, kNaN};
  std::vector<std::pair<double, double>> pairs;
  for (int k = 0; k < 20000; ++k) {
    const double a = unit(random);
    // Near pairs: whole and half units apart, nudged by an ulp either way.
    double b = a + units(random) * 0.5e-4;
    if (k % 3 == 1) b = std::nextafter(b, 2.0);
    if (k % 3 == 2) b = std::nextafter(b, -2.0);
    pairs.emplace_back(a, b);
    pairs.emplace_back(a, unit(random));
  }
  for (double a : specials) {
    for (double b : specials) pairs.emplace_back(a, b);
    pairs.emplace_back(a, std::nextafter(a, kInf));
    pairs.emplace_back(a, a + 3e-4);
  }
  for (const auto& [a, b] : pairs) {
    const int expected = CompareFraction(a, b, 4);
    const SPreciseTime ta{7, a}, tb{7, b};
    EXPECT_EQ(PreciseTimeLess(ta, tb), expected < 0) << a << " " << b;
    EXPECT_EQ(PreciseTimeEqual(ta, tb), expected == 0) << a << " " << b;
    EXPECT_EQ(PreciseTimeGreater(ta, tb), expected > 0) << a << " " << b;
  }
}

TEST(PreciseTime, NaNFractionIsNeverEqual) {
  const SPreciseTime bad{10, kNaN}, good{10, 0.5};
  EXPECT_FALSE(PreciseTimeEqual(bad, bad));
  EXPECT_FALSE(PreciseTimeLess(bad, good));
  EXPECT_TRUE(PreciseTimeGreater(bad, good));
}

TEST(PreciseTime, Diff) {
  EXPECT_TRUE(PreciseTimeEqual(PreciseTimeDiff({5, 0.2}, {5, 0.7}), SPreciseTime{}));
  ExpectTime(PreciseTimeDiff({6, 0.2}, {5, 0.7}), 0, 0.5, "6.2 - 5.7");
  ExpectTime(PreciseTimeDiff({9, 0.75}, {5, 0.25}), 4, 0.5, "9.75 - 5.25");
  ExpectTime(PreciseTimeDiff({5, 0.7}, {5, 0.7}), 0, 0.0, "equal times");
  // A borrow that lands a hair below a whole second carries instead of leaving a fraction of 1.
  ExpectTime(PreciseTimeDiff({6, 0.0}, {5, 1e-20}), 1, 0.0, "6 - (5 + 1e-20)");
}

TEST(PreciseTime, Add) {
  ExpectTime(PreciseTimeAdd({1, 0.75}, {2, 0.5}), 4, 0.25, "1.75 + 2.5");
  ExpectTime(PreciseTimeAdd({1, 0.25}, {2, 0.5}), 3, 0.75, "1.25 + 2.5");
  ExpectTime(PreciseTimeAdd({kMaxSeconds, 0.5}, {1, 0.75}), kMaxSeconds, 0.25, "saturates");
}

TEST(PreciseTime, AddAndSubtractSeconds) {
  ExpectTime(PreciseTimeAddSeconds({10, 0.5}, 2.75), 13, 0.25, "10.5 + 2.75");
  ExpectTime(PreciseTimeAddSeconds({10, 0.5}, -2.75), 7, 0.75, "10.5 + -2.75");
  ExpectTime(PreciseTimeSubSeconds({10, 0.5}, 2.75), 7, 0.75, "10.5 - 2.75");
  ExpectTime(PreciseTimeSubSeconds({10, 0.5}, -2.75), 13, 0.25, "10.5 - -2.75");
  ExpectTime(PreciseTimeSubSeconds({3, 0.25}, 3.5), 0, 0.0, "3.25 - 3.5");
  ExpectTime(PreciseTimeSubSeconds({3, 0.75}, 3.5), 0, 0.25, "3.75 - 3.5");
  ExpectTime(PreciseTimeSubSeconds({3, 0.5}, 3.5), 0, 0.0, "3.5 - 3.5");
  ExpectTime(PreciseTimeSubSeconds({3, 0.5}, 7.0), 0, 0.0, "never below zero");
  ExpectTime(PreciseTimeAddSeconds({3, 0.5}, -7.0), 0, 0.0, "never below zero, added");
}

TEST(PreciseTime, NonFiniteSecondsLeaveTheTimeAlone) {
  const SPreciseTime t{100, 0.25};
  for (double x : {kNaN, kInf, -kInf}) {
    ExpectTime(PreciseTimeAddSeconds(t, x), 100, 0.25, "add");
    ExpectTime(PreciseTimeSubSeconds(t, x), 100, 0.25, "subtract");
  }
}

TEST(PreciseTime, HugeSecondsSaturateOrGiveZero) {
  const SPreciseTime t{100, 0.25};
  ExpectTime(PreciseTimeAddSeconds(t, 1e300), kMaxSeconds, 0.25, "add 1e300");
  ExpectTime(PreciseTimeSubSeconds(t, 1e300), 0, 0.0, "subtract 1e300");
  ExpectTime(PreciseTimeSubSeconds({kMaxSeconds, 0.5}, 9.3e18), 0, 0.0, "subtract beyond int64");
}

TEST(PreciseTime, NaNFractionBecomesZero) {
  ExpectTime(PreciseTimeAdd({5, kNaN}, {1, 0.5}), 6, 0.0, "add");
  ExpectTime(PreciseTimeAddSeconds({5, kNaN}, 1.5), 6, 0.0, "add seconds");
  ExpectTime(PreciseTimeSubSeconds({5, kNaN}, 1.5), 4, 0.0, "subtract seconds");
  ExpectTime(PreciseTimeDiff({7, kNaN}, {5, 0.5}), 2, 0.0, "diff");
  ExpectTime(PreciseTimeAdd({5, kInf}, {1, 0.5}), 6, 0.0, "infinite fraction");
  SPreciseTime t{5, kNaN};
  PreciseTimeRoundFraction(t, 4);
  ExpectTime(t, 5, 0.0, "round");
}

TEST(PreciseTime, RoundFraction) {
  struct Case {
    SPreciseTime in;
    int n;
    int64_t seconds;
    double fraction;
  };
  const Case cases[] = {
      {{7, 0.99996}, 4, 8, 0.0}, {{7, 0.99994}, 4, 7, 0.9999}, {{7, 0.12345678}, 4, 7, 0.1235},
      {{7, 0.125}, 2, 7, 0.13},  {{7, 0.5}, 0, 8, 0.0},        {{7, 0.4}, 0, 7, 0.0},
      {{7, 0.25}, 15, 7, 0.25},
  };
  for (const auto& c : cases) {
    SPreciseTime t = c.in;
    PreciseTimeRoundFraction(t, c.n);
    EXPECT_EQ(t.seconds, c.seconds) << c.in.fraction << " to " << c.n;
    EXPECT_DOUBLE_EQ(t.fraction, c.fraction) << c.in.fraction << " to " << c.n;
  }
}

TEST(PreciseTime, ToSeconds) {
  EXPECT_DOUBLE_EQ(PreciseTimeToSeconds({1700000000, 0.5}), 1700000000.5);
  EXPECT_DOUBLE_EQ(PreciseTimeToSeconds({}), 0.0);
}

}  // namespace
}  // namespace ost
