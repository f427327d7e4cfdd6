#include "fileaccess/FATime.h"

#include <utility>

namespace ost {

namespace {

constexpr uint64_t kMaxDenominator = INT32_MAX;

// Seconds arithmetic wraps modulo 2^64 rather than overflowing.
int64_t WrapAdd(int64_t a, uint64_t b) { return static_cast<int64_t>(static_cast<uint64_t>(a) + b); }
int64_t WrapNegate(int64_t a) { return static_cast<int64_t>(0 - static_cast<uint64_t>(a)); }

uint64_t Magnitude(int64_t v) { return v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v); }

// Euclid's algorithm; gcd(0, b) = b.
uint64_t Gcd(uint64_t a, uint64_t b) {
  while (b != 0) {
    a %= b;
    std::swap(a, b);
  }
  return a;
}

// Replaces n/d (0 < n < d, d > kMaxDenominator, reduced) by the closest fraction whose
// denominator is at most kMaxDenominator: the last convergent of the continued fraction that
// fits, or the best semiconvergent after it when that is closer (ties go to the convergent).
void ApproximateFraction(uint64_t& n, uint64_t& d) {
  uint64_t p0 = 0, q0 = 1, p1 = 1, q1 = 0;
  uint64_t num = n, den = d;
  while (den != 0) {
    const uint64_t a = num / den;
    // q2 = q0 + a * q1 must stay within the bound; q0 <= kMaxDenominator throughout.
    if (q1 != 0 && a > (kMaxDenominator - q0) / q1) break;
    const uint64_t q2 = q0 + a * q1;
    const uint64_t p2 = p0 + a * p1;  // p2 <= q2: the fraction is below 1
    p0 = p1;
    q0 = q1;
    p1 = p2;
    q1 = q2;
    const uint64_t rest = num - a * den;
    num = den;
    den = rest;
  }
  // The first step always fits (a = 0, q2 = 1), so q1 >= 1 here.
  const uint64_t k = (kMaxDenominator - q0) / q1;
  const uint64_t semiQ = q0 + k * q1;
  // p1/q1 is at distance den/(q1*d) from n/d and at distance 1/(q1*semiQ) from the
  // semiconvergent; p1/q1 is at least as close when 2*den*semiQ <= d.
  const unsigned __int128 twice = static_cast<unsigned __int128>(2) * den * semiQ;
  if (twice <= d) {
    n = p1;
    d = q1;
  } else {
    n = p0 + k * p1;
    d = semiQ;
  }
}

// Normal form of seconds + num/den, computed on 64-bit magnitudes. |num| and |den| must not
// exceed 2^63 - 1.
SFATime MakeNormal(int64_t seconds, int64_t num, int64_t den) {
  if (num == 0 || den == 0) return {seconds, 0, 1};
  bool negative = (num < 0) != (den < 0);
  uint64_t n = Magnitude(num);
  uint64_t d = Magnitude(den);
  const uint64_t g = Gcd(n, d);
  n /= g;
  d /= g;

  // Whole seconds of the fraction, truncating toward zero; a fraction of exactly one second
  // is carried too.
  const uint64_t whole = n / d;
  n %= d;
  seconds = WrapAdd(seconds, negative ? 0 - whole : whole);
  if (n == 0) return {seconds, 0, 1};

  // A non-zero fraction takes the sign of non-zero seconds.
  if (seconds > 0 && negative) {
    seconds -= 1;
    n = d - n;
    negative = false;
  } else if (seconds < 0 && !negative) {
    seconds += 1;
    n = d - n;
    negative = true;
  }

  if (d > kMaxDenominator) {
    ApproximateFraction(n, d);
    if (n == 0) return {seconds, 0, 1};
    if (n == d) return {WrapAdd(seconds, negative ? 0 - uint64_t{1} : 1), 0, 1};
  }
  const int32_t n32 = static_cast<int32_t>(n);
  return {seconds, negative ? -n32 : n32, static_cast<int32_t>(d)};
}

std::strong_ordering CompareFractions(const SFATime& a, const SFATime& b) {
  int64_t na = a.numerator, da = a.denominator;
  int64_t nb = b.numerator, db = b.denominator;
  if (da < 0) {
    na = -na;
    da = -da;
  }
  if (db < 0) {
    nb = -nb;
    db = -db;
  }
  return na * db <=> nb * da;
}

}  // namespace

void SFATime::Normalize() { *this = MakeNormal(seconds, numerator, denominator); }

bool operator==(SFATime& a, SFATime& b) {
  a.Normalize();
  b.Normalize();
  return a.seconds == b.seconds && a.numerator == b.numerator && a.denominator == b.denominator;
}

std::strong_ordering operator<=>(SFATime& a, SFATime& b) {
  a.Normalize();
  b.Normalize();
  if (a.seconds != b.seconds) return a.seconds <=> b.seconds;
  return CompareFractions(a, b);
}

bool FractionEqual(const SFATime& a, const SFATime& b) { return CompareFractions(a, b) == 0; }
bool FractionNotEqual(const SFATime& a, const SFATime& b) { return CompareFractions(a, b) != 0; }
bool FractionLess(const SFATime& a, const SFATime& b) { return CompareFractions(a, b) < 0; }
bool FractionLessOrEqual(const SFATime& a, const SFATime& b) { return CompareFractions(a, b) <= 0; }
bool FractionGreater(const SFATime& a, const SFATime& b) { return CompareFractions(a, b) > 0; }
bool FractionGreaterOrEqual(const SFATime& a, const SFATime& b) { return CompareFractions(a, b) >= 0; }

// In normal form |numerator| < denominator <= 2^31 - 1, so each cross-product is below 2^62 and
// their sum or difference below 2^63.
SFATime operator+(SFATime& a, SFATime& b) {
  a.Normalize();
  b.Normalize();
  return MakeNormal(WrapAdd(a.seconds, static_cast<uint64_t>(b.seconds)),
                    int64_t{a.numerator} * b.denominator + int64_t{b.numerator} * a.denominator,
                    int64_t{a.denominator} * b.denominator);
}

SFATime operator-(SFATime& a, SFATime& b) {
  a.Normalize();
  b.Normalize();
  return MakeNormal(WrapAdd(a.seconds, 0 - static_cast<uint64_t>(b.seconds)),
                    int64_t{a.numerator} * b.denominator - int64_t{b.numerator} * a.denominator,
                    int64_t{a.denominator} * b.denominator);
}

SFATime Negate(const SFATime& value) {
  SFATime v = value;
  if (v.numerator == INT32_MIN) v.Normalize();
  return {WrapNegate(v.seconds), -v.numerator, v.denominator};
}

SFATime Abs(SFATime& value) {
  value.Normalize();
  if (value.seconds > 0 || (value.seconds == 0 && value.numerator >= 0)) return value;
  return Negate(value);
}

}  // namespace ost
