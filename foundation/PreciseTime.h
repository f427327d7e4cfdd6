// SPreciseTime: whole seconds since 1970-01-01 00:00:00 UTC plus a fraction of a second.
//
// Comparisons treat fractions that agree to four decimal places (0.1 ms) as equal, so that
// times computed along different paths (sample index times interval, file times, cursor
// positions) match. Every operation leaves the fraction in [0, 1).
//
// Non-finite values: a NaN or infinite fraction that arises in an operation counts as 0, a
// NaN or infinite number of seconds to add or subtract leaves the time unchanged, and whole
// seconds saturate at the limits of int64 instead of overflowing.
#pragma once

#include <cstdint>

namespace ost {

struct SPreciseTime {
  int64_t seconds = 0;
  double fraction = 0.0;
};

// Rounds both values to n decimal places and compares them: 0 when equal, -1 when a is below
// b, 1 otherwise (also when either is not a number). n is taken within 0..15, the decimal
// digits a double holds; every caller passes 4.
int CompareFraction(double a, double b, int n);

bool PreciseTimeEqual(const SPreciseTime& a, const SPreciseTime& b);
bool PreciseTimeNotEqual(const SPreciseTime& a, const SPreciseTime& b);
bool PreciseTimeLess(const SPreciseTime& a, const SPreciseTime& b);
bool PreciseTimeLessOrEqual(const SPreciseTime& a, const SPreciseTime& b);
bool PreciseTimeGreater(const SPreciseTime& a, const SPreciseTime& b);
bool PreciseTimeGreaterOrEqual(const SPreciseTime& a, const SPreciseTime& b);

// a - b as a span; zero when a <= b.
SPreciseTime PreciseTimeDiff(const SPreciseTime& a, const SPreciseTime& b);
SPreciseTime PreciseTimeAdd(const SPreciseTime& a, const SPreciseTime& b);
// t plus (minus) x seconds; a negative x subtracts (adds) |x|. A subtraction never goes
// below zero: it answers zero instead.
SPreciseTime PreciseTimeAddSeconds(const SPreciseTime& t, double x);
SPreciseTime PreciseTimeSubSeconds(const SPreciseTime& t, double x);
// Rounds the fraction to n decimal places in place, carrying into the seconds (n is taken
// within 0..15, the digits a double holds).
void PreciseTimeRoundFraction(SPreciseTime& t, int n);
double PreciseTimeToSeconds(const SPreciseTime& t);

}  // namespace ost
