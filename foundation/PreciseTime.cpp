#include "foundation/PreciseTime.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace ost {
namespace {

constexpr int kFractionDigits = 4;
constexpr int kMaxDecimals = 15;
// 2^63: the first double above every int64.
constexpr double kInt64Limit = 9223372036854775808.0;

int ClampDecimals(int n) { return std::clamp(n, 0, kMaxDecimals); }

// A double that already holds a whole number, as int64: NaN gives 0, values outside the range
// of int64 saturate (a plain conversion of either is undefined).
int64_t WholeToInt64(double whole) {
  if (std::isnan(whole)) return 0;
  if (whole >= kInt64Limit) return std::numeric_limits<int64_t>::max();
  if (whole < -kInt64Limit) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(whole);
}

int64_t SaturatingAdd(int64_t a, int64_t b) {
  int64_t r;
  if (!__builtin_add_overflow(a, b, &r)) return r;
  return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
}

int64_t SaturatingSub(int64_t a, int64_t b) {
  int64_t r;
  if (!__builtin_sub_overflow(a, b, &r)) return r;
  return b < 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
}

// seconds = base + floor(f), fraction = f - floor(f). A non-finite f counts as 0. For an f just
// below a whole number f - floor(f) can round to 1.0; that is carried into the seconds so the
// fraction stays below 1.
SPreciseTime Normalize(int64_t base, double f) {
  if (!std::isfinite(f)) return {base, 0.0};
  const double whole = std::floor(f);
  double fraction = f - whole;
  int64_t seconds = SaturatingAdd(base, WholeToInt64(whole));
  if (fraction >= 1.0) {
    fraction = 0.0;
    seconds = SaturatingAdd(seconds, 1);
  }
  return {seconds, fraction};
}

// -1, 0 or 1: whole seconds first, then the fractions to four decimals. With a NaN fraction
// on either side CompareFraction answers 1, so such times are never equal.
int Order(const SPreciseTime& a, const SPreciseTime& b) {
  if (a.seconds != b.seconds) return a.seconds < b.seconds ? -1 : 1;
  // Rounding to four decimals keeps the order and maps fractions three units or more apart to
  // different values: such fractions are ordered without the two divisions. Only for moderate
  // magnitudes, where the quotient by the unit is exact to far below one unit; NaN fails every
  // test and goes the full way.
  constexpr double kApart = 3e-4;
  constexpr double kModerate = 1024.0;
  const double fa = a.fraction, fb = b.fraction;
  if (fa > -kModerate && fa < kModerate && fb > -kModerate && fb < kModerate) {
    if (fb - fa >= kApart) return -1;
    if (fa - fb >= kApart) return 1;
  }
  return CompareFraction(fa, fb, kFractionDigits);
}

}  // namespace

int CompareFraction(double a, double b, int n) {
  // The units 10^-n, computed once: every time comparison asks for one.
  static const std::array<double, kMaxDecimals + 1> kUnits = [] {
    std::array<double, kMaxDecimals + 1> units{};
    for (int k = 0; k <= kMaxDecimals; ++k) units[static_cast<size_t>(k)] = std::pow(10.0, -k);
    return units;
  }();
  const double unit = kUnits[static_cast<size_t>(ClampDecimals(n))];
  const double ra = std::floor(a / unit + 0.5) * unit;
  const double rb = std::floor(b / unit + 0.5) * unit;
  if (ra == rb) return 0;
  if (ra < rb) return -1;
  return 1;
}

bool PreciseTimeEqual(const SPreciseTime& a, const SPreciseTime& b) { return Order(a, b) == 0; }
bool PreciseTimeNotEqual(const SPreciseTime& a, const SPreciseTime& b) { return Order(a, b) != 0; }
bool PreciseTimeLess(const SPreciseTime& a, const SPreciseTime& b) { return Order(a, b) < 0; }
bool PreciseTimeLessOrEqual(const SPreciseTime& a, const SPreciseTime& b) { return Order(a, b) <= 0; }
bool PreciseTimeGreater(const SPreciseTime& a, const SPreciseTime& b) { return Order(a, b) > 0; }
bool PreciseTimeGreaterOrEqual(const SPreciseTime& a, const SPreciseTime& b) { return Order(a, b) >= 0; }

SPreciseTime PreciseTimeDiff(const SPreciseTime& a, const SPreciseTime& b) {
  if (PreciseTimeLessOrEqual(a, b)) return {};
  return Normalize(SaturatingSub(a.seconds, b.seconds), a.fraction - b.fraction);
}

SPreciseTime PreciseTimeAdd(const SPreciseTime& a, const SPreciseTime& b) {
  return Normalize(SaturatingAdd(a.seconds, b.seconds), a.fraction + b.fraction);
}

SPreciseTime PreciseTimeAddSeconds(const SPreciseTime& t, double x) {
  if (!std::isfinite(x)) return Normalize(t.seconds, t.fraction);
  if (x < 0) return PreciseTimeSubSeconds(t, -x);
  const double whole = std::floor(x);
  const double part = x - whole;
  return Normalize(SaturatingAdd(t.seconds, WholeToInt64(whole)), t.fraction + part);
}

SPreciseTime PreciseTimeSubSeconds(const SPreciseTime& t, double x) {
  if (!std::isfinite(x)) return Normalize(t.seconds, t.fraction);
  if (x < 0) return PreciseTimeAddSeconds(t, -x);
  const double wholeValue = std::floor(x);
  const double part = x - wholeValue;
  if (wholeValue >= kInt64Limit) return {};  // more than any time holds
  const int64_t whole = WholeToInt64(wholeValue);
  if (whole > t.seconds || (whole == t.seconds && CompareFraction(t.fraction, part, kFractionDigits) <= 0)) {
    return {};
  }
  return Normalize(t.seconds - whole, t.fraction - part);
}

void PreciseTimeRoundFraction(SPreciseTime& t, int n) {
  int64_t m = 1;
  for (int i = ClampDecimals(n); i > 0; --i) m *= 10;
  const double fraction = std::isfinite(t.fraction) ? t.fraction : 0.0;
  int64_t k = WholeToInt64(std::floor(fraction * static_cast<double>(m) + 0.5));
  if (k >= m || k < 0) {
    // Floor division: a fraction in [0, 1) carries at most one second.
    int64_t carry = k / m;
    int64_t rest = k % m;
    if (rest < 0) {
      rest += m;
      --carry;
    }
    k = rest;
    t.seconds = SaturatingAdd(t.seconds, carry);
  }
  t.fraction = static_cast<double>(k) / static_cast<double>(m);
}

double PreciseTimeToSeconds(const SPreciseTime& t) { return static_cast<double>(t.seconds) + t.fraction; }

}  // namespace ost
