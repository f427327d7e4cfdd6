// Numbers read from text in the C locale: the integer reader's saturation and the decimal
// reader's refusal of every form that is not plain decimal notation; and the decimal writer
// against printf's texts at the edges of its values and widths.
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <clocale>
#include <cstdint>
#include <string>

#include "platform/WideNumber.h"

namespace ost {
namespace {

TEST(WideNumber, LeadingIntegersSaturateAtTheGivenLimits) {
  struct Case {
    std::u16string_view text;
    int64_t minimum, maximum, expected;
  };
  // Leading blanks and one sign are accepted, and reading ends at the first character that is not
  // a digit. Text without digits gives 0. A value outside the limits becomes the nearer limit,
  // also for a narrow range: with 0 to 10, 12 gives 10 and -12 gives 0.
  const Case cases[] = {
      {u"42", INT32_MIN, INT32_MAX, 42},
      {u"  \t-17abc", INT32_MIN, INT32_MAX, -17},
      {u"+8", INT32_MIN, INT32_MAX, 8},
      {u"", INT32_MIN, INT32_MAX, 0},
      {u"-", INT32_MIN, INT32_MAX, 0},
      {u"x12", INT32_MIN, INT32_MAX, 0},
      {u"2147483648", INT32_MIN, INT32_MAX, INT32_MAX},
      {u"-2147483649", INT32_MIN, INT32_MAX, INT32_MIN},
      {u"9223372036854775807", INT64_MIN, INT64_MAX, INT64_MAX},
      {u"9223372036854775808", INT64_MIN, INT64_MAX, INT64_MAX},
      {u"-9223372036854775808", INT64_MIN, INT64_MAX, INT64_MIN},
      {u"-99999999999999999999999999", INT64_MIN, INT64_MAX, INT64_MIN},
      {u"184467440737095516160", INT64_MIN, INT64_MAX, INT64_MAX},  // 2^64 x 10 would wrap
      {u"12", 0, 10, 10},
      {u"-12", 0, 10, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReadLeadingInteger(c.text, c.minimum, c.maximum), c.expected)
        << std::string(c.text.begin(), c.text.end());
  }
}

TEST(WideNumber, OnlyPlainDecimalNotationIsANumberWhateverTheLocale) {
  // A locale with a decimal comma must not change what is read.
  const char* previous = std::setlocale(LC_NUMERIC, nullptr);
  // Copied because a later setlocale call may overwrite the text behind the returned pointer.
  const std::string saved = previous ? previous : "C";
  // Where this locale is not installed the call changes nothing, and the same results are
  // expected.
  std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
  struct Case {
    std::u16string_view text;
    double expected;
  };
  // An exponent counts only when it has digits, so "2e+" is 2. "0x1p3" ends at the x and gives 0,
  // where strtod would read 8. Too large a number becomes DBL_MAX rather than infinity, but
  // "0.000e999" stays 0 because its digits are all zero.
  const Case cases[] = {
      {u"1.5", 1.5},       {u" -2.25x", -2.25}, {u"1.234.5", 1.234}, {u".5", 0.5},          {u"5.", 5.0},
      {u"1e3", 1000.0},    {u"1E-2", 0.01},     {u"2e", 2.0},        {u"2e+", 2.0},         {u"1,5", 1.0},
      {u"nan", 0.0},       {u"inf", 0.0},       {u"-infinity", 0.0}, {u"0x1p3", 0.0},       {u".", 0.0},
      {u"+", 0.0},         {u"", 0.0},          {u"1e999", DBL_MAX}, {u"-1e999", -DBL_MAX}, {u"1e-999", 0.0},
      {u"0.000e999", 0.0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReadLeadingDecimal(c.text), c.expected) << std::string(c.text.begin(), c.text.end());
  }
  // The locale belongs to the whole process, so later tests would inherit a changed one.
  std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(WideNumber, DecimalsAreWhatPrintfWrites) {
  struct Case {
    int64_t value;
    int width;
    bool zeroPad;
    std::u16string_view expected;
  };
  // Width is a minimum and includes the sign: -5 in 4 columns is "-005" with zeros, while spaces
  // go before the sign, as in "  -7". A width of zero or less adds nothing. INT64_MIN needs care
  // because its magnitude, 2^63, does not fit in int64_t.
  const Case cases[] = {
      {0, 0, false, u"0"},
      {9, 0, false, u"9"},
      {10, 0, false, u"10"},
      {-1, 0, false, u"-1"},
      {-10, 0, false, u"-10"},
      {INT_MAX, 0, false, u"2147483647"},
      {INT_MIN, 0, false, u"-2147483648"},
      {INT64_MAX, 0, false, u"9223372036854775807"},
      {INT64_MIN, 0, false, u"-9223372036854775808"},
      {0, 2, false, u" 0"},
      {7, 2, false, u" 7"},
      {7, 1, true, u"7"},
      {7, 2, true, u"07"},
      {99, 2, false, u"99"},
      {99, -1, true, u"99"},
      {100, 2, true, u"100"},
      {-9, 2, true, u"-9"},
      {-9, 3, true, u"-09"},
      {-7, 4, false, u"  -7"},
      {123, 2, false, u"123"},
      {-5, -3, true, u"-5"},
      {0, 2, true, u"00"},
      {9, 3, true, u"009"},
      {10, 2, true, u"10"},
      {-5, 4, true, u"-005"},
      {-5, 2, true, u"-5"},
      {-1000, 4, true, u"-1000"},
      {INT_MIN, 12, true, u"-02147483648"},
      {INT64_MIN, 21, false, u" -9223372036854775808"},
      {INT64_MIN, 22, true, u"-009223372036854775808"},
  };
  for (const Case& c : cases) {
    // WriteDecimal gets no buffer size, so the array must hold the widest entry, 22 units here.
    char16_t out[32];
    const size_t n = WriteDecimal(out, c.value, c.width, c.zeroPad);
    EXPECT_EQ(std::u16string_view(out, n), c.expected) << c.value << " " << c.width << " " << c.zeroPad;
    // The "x" shows that appending keeps the text already there.
    std::u16string appended = u"x";
    AppendDecimal(appended, c.value, c.width, c.zeroPad);
    EXPECT_EQ(appended, u"x" + std::u16string(c.expected)) << c.value << " " << c.width << " " << c.zeroPad;
  }
  // A width beyond any number's digits, appended.
  std::u16string wide;
  // 40 columns are the sign, 37 zeros and two digits, more than the 32-unit array above could
  // take.
  AppendDecimal(wide, -42, 40, true);
  EXPECT_EQ(wide, u"-" + std::u16string(37, u'0') + u"42");
}

}  // namespace
}  // namespace ost
