// Exact time value of the reader records: whole seconds since 1970-01-01 00:00:00 UTC plus an
// exact fraction numerator/denominator, so that sample times counted in milliseconds or in
// 125-ms units travel without rounding. Readers build values with the denominator 1000.
//
// Normal form: the fraction is reduced, |numerator| < denominator, the denominator is positive,
// a zero numerator has the denominator 1, and a non-zero fraction has the sign of the seconds
// whenever the seconds are not zero. In other words the seconds are the value truncated toward
// zero and the fraction is what remains; a fraction of a whole second (1/1, 1000/1000, the sum
// 1/2 + 1/2) is always carried into the seconds. The normal form of a value is unique, so
// comparing normal forms seconds first and then fractions is exact.
//
// Arithmetic is done in 64 bits and cannot overflow for any int32 fraction: cross-products are
// at most 2^62 in magnitude. Seconds wrap modulo 2^64 instead of overflowing (no meaningful time
// comes near that).
//
// Two inputs the readers never make have defined answers:
// - a zero denominator with a non-zero numerator carries no fraction: {s, n, 0} normalises to
//   {s, 0, 1};
// - a reduced fraction whose denominator does not fit in int32 (the sum of two fractions with
//   large coprime denominators) is replaced by the closest fraction with a denominator of at most
//   2^31 - 1 (continued-fraction best approximation, ties toward the smaller denominator,
//   applied to the magnitude so that the result is sign-symmetric).
#pragma once

#include <compare>
#include <cstdint>

namespace ost {

struct SFATime {
  int64_t seconds;
  int32_t numerator;
  int32_t denominator;

  // Brings the value into normal form in place.
  void Normalize();
};

static_assert(sizeof(SFATime) == 16, "SFATime is 8 + 4 + 4 bytes");

// Comparisons of the values (==, !=, <, <=, >, >=). Each operand is brought into normal form
// first, in place: the operands are changed, which is why they are taken by non-const
// reference. A caller whose value must stay as it is compares a copy.
bool operator==(SFATime& a, SFATime& b);
std::strong_ordering operator<=>(SFATime& a, SFATime& b);

// Comparisons of the fractions alone ({numerator, denominator}; the seconds are ignored), by
// cross-multiplication in 64 bits without reducing. A negative denominator counts as its sign
// on the numerator; a zero denominator takes part in the cross-products as it stands.
bool FractionEqual(const SFATime& a, const SFATime& b);
bool FractionNotEqual(const SFATime& a, const SFATime& b);
bool FractionLess(const SFATime& a, const SFATime& b);
bool FractionLessOrEqual(const SFATime& a, const SFATime& b);
bool FractionGreater(const SFATime& a, const SFATime& b);
bool FractionGreaterOrEqual(const SFATime& a, const SFATime& b);

// Sum and difference, in normal form. Both operands are brought into normal form in place
// first, as the comparisons do.
SFATime operator+(SFATime& a, SFATime& b);
SFATime operator-(SFATime& a, SFATime& b);

// Seconds and numerator negated, denominator kept; not normalised. The one numerator whose
// negation does not fit in int32 (INT32_MIN) is normalised first, which makes room for it.
SFATime Negate(const SFATime& value);

// Magnitude, in normal form; the operand is brought into normal form in place.
SFATime Abs(SFATime& value);

}  // namespace ost
