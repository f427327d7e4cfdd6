// Numbers read from system text in the C locale, whatever the process locale is: what a user
// typed into an entry field, or a number of a settings text. Only plain decimal notation is
// read; "inf", "nan" and hexadecimal forms, which the C library would also take, are not
// numbers here.
//
// And integers written as decimal digits without a format parser, for the texts written many at
// a time (the dates and times of lists and previews, counts): each gives what printf gives for
// the same conversion.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace ost {

// The most characters WriteDecimal writes beyond the width: an int64's 19 digits and its sign.
inline constexpr int kDecimalTextMax = 20;

// printf's "%<width>d" of `value` (blanks before the sign) or, with zeroPad, "%0<width>d" (zeros
// between the sign and the digits), written at `out`; answers how many were written (no
// terminating NUL), which `out` must have room for: the larger of `width` and the value's digits
// and sign (kDecimalTextMax holds any value's). A width of 0 or less is "%d".
inline size_t WriteDecimal(char16_t* out, int64_t value, int width = 0, bool zeroPad = false) {
  // The fields of dates and times first: one or two digits in at most two places.
  if (value >= 0 && value < 100 && width <= 2) {
    const char16_t ones = static_cast<char16_t>(u'0' + value % 10);
    if (value < 10 && width < 2) {
      out[0] = ones;
      return 1;
    }
    out[0] = value >= 10 ? static_cast<char16_t>(u'0' + value / 10) : zeroPad ? u'0' : u' ';
    out[1] = ones;
    return 2;
  }
  char16_t digits[kDecimalTextMax];
  int count = 0;
  const bool negative = value < 0;
  uint64_t magnitude = negative ? uint64_t{0} - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  do {
    digits[count++] = static_cast<char16_t>(u'0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  const int used = count + (negative ? 1 : 0);
  int fill = width > used ? width - used : 0;
  size_t n = 0;
  if (!zeroPad)
    while (fill > 0) out[n++] = u' ', --fill;
  if (negative) out[n++] = u'-';
  while (fill > 0) out[n++] = u'0', --fill;
  while (count > 0) out[n++] = digits[--count];
  return n;
}

// WriteDecimal's text appended; any width.
inline void AppendDecimal(std::u16string& out, int64_t value, int width = 0, bool zeroPad = false) {
  char16_t text[kDecimalTextMax];
  const size_t n = WriteDecimal(text, value);
  const size_t fill = width > static_cast<int>(n) ? static_cast<size_t>(width) - n : 0;
  if (fill == 0) {
    out.append(text, n);
  } else if (!zeroPad) {
    out.append(fill, u' ').append(text, n);
  } else {
    const size_t sign = text[0] == u'-' ? 1 : 0;
    out.append(text, sign).append(fill, u'0').append(text + sign, n - sign);
  }
}

// The leading decimal integer as the C runtime reads it: leading white space, an optional sign,
// then digits up to the first other character. 0 when no digit follows; a value outside
// [minimum, maximum] saturates to the nearer limit.
int64_t ReadLeadingInteger(std::u16string_view text, int64_t minimum, int64_t maximum);

// The longest leading decimal number: leading white space, an optional sign, digits with an
// optional '.' and fraction (at least one digit in all), then an optional exponent ('e' or 'E',
// an optional sign, digits). 0 when the text starts with no such number; a magnitude beyond the
// double range saturates to the largest finite double of its sign, one below the smallest
// subnormal gives 0.
double ReadLeadingDecimal(std::u16string_view text);

}  // namespace ost
