/*
 * Checks FormatWide, a printf-style formatter for UTF-16 text, in two ways. Tables pair a format
 * and its arguments with the literal text wanted, which also covers the conversions that follow
 * Windows rules rather than the C library's. Sweeps build a narrow format, give the same values to
 * std::snprintf and compare both results as UTF-8. The last test changes the process locale to
 * prove that numbers keep their decimal point, and skips itself where no locale with a comma can
 * be set.
 */
#include <gtest/gtest.h>
#include <locale.h>
#include <stdlib.h>
#include <unistd.h>

#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/TextCodec.h"
#include "platform/WideFormat.h"
#include "tests/support/CommaLocale.h"

namespace ost {
namespace {

// The result is computed while a table is being built, so all conversions of a table have run
// before its first comparison. The format is kept only to name the failing entry.
struct Case {
  const char16_t* format;
  std::u16string got;
  const char16_t* want;
};

// At least one argument must follow the format, because an empty list would leave a stray comma in
// the call. That is why the "%%" entry passes a 0 that no conversion reads.
#define CASE(want, format, ...) \
  Case { format, FormatWide(format, __VA_ARGS__), want }

// Uses EXPECT rather than ASSERT, so one wrong entry does not hide the ones after it.
void ExpectAll(const Case* cases, size_t count) {
  for (size_t i = 0; i < count; ++i)
    EXPECT_EQ(cases[i].got, cases[i].want) << "format " << Utf16ToUtf8(cases[i].format);
}

TEST(WideFormat, Integers) {
  int value = 0;  // keeps the "%n" case from being a constant the compiler inspects
  // The size prefix decides how many bits count: 0x1FF under "hh" keeps 0xFF, which is 255
  // unsigned and -1 signed. A "*" width of -5 means left-aligned in 5 columns. A precision of 0
  // prints no digits for the value 0, and "%p" gives 16 upper-case digits without "0x".
  const Case cases[] = {
      CASE(u"0042", u"%04d", 42),
      CASE(u"-042", u"%04d", -42),
      CASE(u"7    |", u"%-5d|", 7),
      CASE(u"+7 -7", u"%+d %+d", 7, -7),
      CASE(u" 7", u"% d", 7),
      CASE(u"ff", u"%x", 255),
      CASE(u"000000FF", u"%08X", 255),
      CASE(u"0xff 0XFF 017", u"%#x %#X %#o", 255, 255, 15),
      CASE(u"-9223372036854775808", u"%I64d", INT64_MIN),
      CASE(u"9223372036854775807", u"%I64d", INT64_MAX),
      CASE(u"18446744073709551615", u"%I64u", UINT64_MAX),
      CASE(u"-9223372036854775808", u"%lld", static_cast<long long>(INT64_MIN)),
      CASE(u"4294967295", u"%u", -1),
      CASE(u"4294967295", u"%lu", -1),  // "l" is 32 bits on Windows
      CASE(u"-1", u"%ld", -1),
      CASE(u"-2147483648", u"%I32d", INT32_MIN),
      CASE(u"65535 -1", u"%hu %hd", 0xFFFF, 0xFFFF),
      CASE(u"255 -1", u"%hhu %hhd", 0x1FF, 0xFF),
      CASE(u"18446744073709551615", u"%Iu", SIZE_MAX),
      CASE(u"123456789012", u"%zu", size_t{123456789012}),
      CASE(u"00042", u"%.5d", 42),
      CASE(u"[]", u"[%.0d]", 0),
      CASE(u"   42", u"%*d", 5, 42),
      CASE(u"42   |", u"%*d|", -5, 42),
      CASE(u"R3.07.02", u"R%d.%02d.%02d", 3, 7, 2),
      CASE(u"0000000000001234", u"%p", reinterpret_cast<void*>(0x1234)),
      CASE(u"00000000DEADBEEF", u"%p", reinterpret_cast<void*>(0xDEADBEEF)),
      CASE(u"100% sure", u"%d%% sure", 100),
      CASE(u"ab", u"a%nb", &value),  // never writes
  };
  ExpectAll(cases, std::size(cases));
  // The C library's "%n" would have stored 1 here, the number of characters written before it.
  EXPECT_EQ(value, 0);
}

TEST(WideFormat, Floats) {
  // "%g" changes form by exponent: 0.0001 has exponent -4 and stays fixed, 0.00001 has -5 and does
  // not. At the upper end 123456.7 has exponent 5, below the default precision of 6, while 1234567
  // has 6 and gets an exponent. A plain "%a" writes all 13 hexadecimal digits, trailing zeros
  // included.
  const Case cases[] = {
      CASE(u"1.500000", u"%lf", 1.5),         CASE(u"1.500000", u"%f", 1.5),
      CASE(u"3.142", u"%.3f", 3.14159),       CASE(u"-0.001", u"%.3f", -0.0005),
      CASE(u"  2.50", u"%6.2f", 2.5),         CASE(u"002.50", u"%06.2f", 2.5),
      CASE(u"+2.5", u"%+.1f", 2.5),           CASE(u"2.", u"%#.0f", 2.0),
      CASE(u"1.234500e+03", u"%e", 1234.5),   CASE(u"1.2E-05", u"%.1E", 0.000012),
      CASE(u"1e+100", u"%g", 1e100),          CASE(u"0.0001", u"%g", 0.0001),
      CASE(u"1e-05", u"%g", 0.00001),         CASE(u"123457", u"%g", 123456.7),
      CASE(u"1.23457E+06", u"%G", 1234567.0), CASE(u"0x1.8000000000000p+0", u"%a", 1.5),
      CASE(u"0X1.8P+0", u"%.1A", 1.5),        CASE(u"inf -inf", u"%f %f", HUGE_VAL, -HUGE_VAL),
      CASE(u"1.50", u"%.*f", 2, 1.5),         CASE(u"1.50", u"%.2Lf", 1.5),  // "L" reads a double, as on Windows
  };
  ExpectAll(cases, std::size(cases));
}

TEST(WideFormat, TextAndCharacters) {
  // "%s" takes UTF-16 and "%S" or "%hs" takes UTF-8 bytes. Precision cuts first and width pads
  // afterwards, so "%5.2s" makes "ab" and then adds three spaces. For narrow text the precision
  // counts source bytes: the u-umlaut fills bytes 3 and 4 of its text, so 3 drops it whole and 4
  // keeps it. An invalid byte becomes U+FFFD.
  const Case cases[] = {
      CASE(u"abc", u"%s", u"abc"),
      CASE(u"abc", u"%ls", u"abc"),
      CASE(u"abc", u"%ws", u"abc"),
      CASE(u"   ab", u"%5.2s", u"abcdef"),
      CASE(u"ab   |", u"%-5.2s|", u"abcdef"),
      CASE(u"abc  |", u"%-*.*s|", 5, 3, u"abcdef"),
      CASE(u"00abc", u"%05s", u"abc"),
      CASE(u"x\U0001F600y", u"x%sy", u"\U0001F600"),
      CASE(u"\U0001F600!", u"%s!", u"\U0001F600"),
      CASE(u"  \U0001F600", u"%4s", u"\U0001F600"),  // width counts UTF-16 units
      CASE(u"(null)", u"%s", static_cast<const char16_t*>(nullptr)),
      CASE(u"(nu", u"%.3s", static_cast<const char16_t*>(nullptr)),
      CASE(u"(null)", u"%S", static_cast<const char*>(nullptr)),
      CASE(u"gr\u00FC\u00DF \U0001F600", u"%S", "gr\xC3\xBC\xC3\x9F \xF0\x9F\x98\x80"),
      CASE(u"gr\u00FC\u00DF", u"%hs", "gr\xC3\xBC\xC3\x9F"),
      CASE(u"a\uFFFDb", u"%S",
           "a\xFF"
           "b"),
      CASE(u"gr|", u"%.3S|", "gr\xC3\xBC"),  // a precision never splits a sequence
      CASE(u"gr\u00FC|", u"%.4S|", "gr\xC3\xBC"),
      CASE(u"x", u"%c", u'x'),
      CASE(u"\u20AC", u"%c", u'\u20AC'),
      CASE(u"\u20AC", u"%lc", 0x20AC),
      CASE(u"  x", u"%3c", u'x'),
      CASE(u"y", u"%C", 'y'),
      CASE(u"y", u"%hc", 'y'),
      CASE(u"%", u"%%", 0),
      CASE(u"50%", u"%d%%", 50),
  };
  ExpectAll(cases, std::size(cases));
}

// Searching for the terminator before applying the precision would read beyond these arrays, so
// the limit has to be tested ahead of each read.
TEST(WideFormat, NarrowTextPrecisionBoundsTheRead) {
  const char field[4] = {'a', 'b', 'c', 'd'};  // no NUL
  EXPECT_EQ(FormatWide(u"[%.4S]", field), u"[abcd]");
  EXPECT_EQ(FormatWide(u"[%.*hs]", 2, field), u"[ab]");
  const char16_t wide[3] = {u'x', u'y', u'z'};
  EXPECT_EQ(FormatWide(u"[%.3s]", wide), u"[xyz]");
}

TEST(WideFormat, UnknownAndUnfinishedConversionsAreCopied) {
  EXPECT_EQ(FormatWide(u"a%yb"), u"a%yb");
  // An unknown conversion is copied together with its width and takes no argument, so the 3 is
  // still there for "%d".
  EXPECT_EQ(FormatWide(u"%5k|%d", 3), u"%5k|3");
  EXPECT_EQ(FormatWide(u"50%"), u"50%");
  EXPECT_EQ(FormatWide(u"x%-08"), u"x%-08");
  EXPECT_EQ(FormatWide(u"plain"), u"plain");
  EXPECT_EQ(FormatWide(u""), u"");
  // A null format is treated as an empty one.
  EXPECT_EQ(FormatWide(nullptr), u"");
}

TEST(WideFormat, HugeWidthsAreLimited) {
  const std::u16string s = FormatWide(u"%*d", INT32_MAX, 1);
  // The limit is 2^20 units and applies to the padding, not to the finished text: the digit is
  // still the last unit.
  EXPECT_EQ(s.size(), size_t{1} << 20);
  EXPECT_EQ(s.back(), u'1');
  // This width does not fit in 32 bits, so reading its digits must stop at a limit instead of
  // wrapping to some small number.
  EXPECT_EQ(FormatWide(u"%9999999999d", 1).size(), size_t{1} << 20);
}

// Flags, widths and precisions of numeric conversions reach the number as given: for the
// conversions whose meaning is the same in both, the wide form must equal the C library's.
TEST(WideFormat, NumericFlagsMatchTheCLibrary) {
  // Combinations matter because flags cancel each other. With "0" and "12.5", an integer is padded
  // with spaces, since a precision switches the zero flag off, but a floating value is still
  // padded with zeros.
  const char* const flags[] = {"", "-", "+", " ", "0", "#", "-+", "0+", "# "};
  const char* const fields[] = {"", "8", ".3", "12.5", ".0"};
  for (const char* flag : flags) {
    for (const char* field : fields) {
      for (const char* conversion : {"d", "x", "o", "u"}) {
        const std::string narrow = std::string("%") + flag + field + conversion;
        const std::u16string wide = Utf8ToUtf16(narrow);
        for (int v : {0, 1, -1, 12345, INT32_MIN}) {
          char expect[64];
          std::snprintf(expect, sizeof expect, narrow.c_str(), v);
          EXPECT_EQ(Utf16ToUtf8(FormatWide(wide.c_str(), v)), expect) << narrow;
        }
      }
      for (const char* conversion : {"f", "e", "g", "E", "G"}) {
        const std::string narrow = std::string("%") + flag + field + conversion;
        const std::u16string wide = Utf8ToUtf16(narrow);
        // Negative zero keeps its sign in the output, which a test for v < 0 would miss.
        for (double v : {0.0, -0.0, 1.5, -123.456, 1e-7, 9.9999e20}) {
          char expect[128];
          std::snprintf(expect, sizeof expect, narrow.c_str(), v);
          EXPECT_EQ(Utf16ToUtf8(FormatWide(wide.c_str(), v)), expect) << narrow;
        }
      }
    }
  }
}

// The fixed and exponent forms with a width or a precision, over values of every size, ties
// and specials, give exactly what printf gives.
TEST(WideFormat, FloatingFormsAgreeWithPrintf) {
  // A fixed seed gives the same random sequence on each run, so a failure can be repeated.
  std::mt19937_64 random(11);
  // 0.5, 1.5 and 2.5 are exact ties for "%.0f" and go to the even neighbour: 0, 2 and 2. 2.675
  // only looks like a tie: the stored double is slightly smaller, so two places give 2.67.
  std::vector<double> values = {0.0,
                                -0.0,
                                0.5,
                                1.5,
                                2.5,
                                0.125,
                                0.375,
                                1e-7,
                                1e300,
                                -1e-300,
                                5e-324,
                                1.7976931348623157e308,
                                1234567.891,
                                12346,
                                0.045,
                                2.675,
                                std::numeric_limits<double>::infinity(),
                                -std::numeric_limits<double>::infinity(),
                                std::nan(""),
                                -std::nan("")};
  for (int i = 0; i < 3000; ++i) {
    // Raw bit patterns reach exponents of every size. Patterns that are infinite or not a number
    // are dropped, as the list already holds those.
    uint64_t bits = random();
    double v;
    std::memcpy(&v, &bits, 8);
    if (std::isfinite(v)) values.push_back(v);
    // Adds values of ordinary size, an integer below 100000 scaled by 2^-40 to 2^19, which random
    // bit patterns seldom give.
    values.push_back(std::ldexp(static_cast<double>(random() % 100000), static_cast<int>(random() % 60) - 40));
  }
  for (const char* spec : {"%f", "%.0f", "%.2f", "%9.*f", "%9.*E", "%.*e", "%12.3E", "%.17f", "%.*lf"}) {
    for (double v : values) {
      const std::u16string wide = Utf8ToUtf16(spec);
      // The longest text is the largest double under "%.17f": 309 digits, a point and 17 more.
      char expect[2048];
      if (!std::strchr(spec, '*')) {
        std::snprintf(expect, sizeof expect, spec, v);
        // ASSERT stops at the first difference, since one mistake could otherwise report thousands
        // of values.
        ASSERT_EQ(Utf16ToUtf8(FormatWide(wide.c_str(), v)), expect) << spec;
        continue;
      }
      // A negative precision given through "*" counts as none, so -1 must give the default six
      // digits.
      for (int precision : {0, 1, 3, 6, 12, -1}) {
        std::snprintf(expect, sizeof expect, spec, precision, v);
        ASSERT_EQ(Utf16ToUtf8(FormatWide(wide.c_str(), precision, v)), expect) << spec << " " << precision;
      }
    }
  }
}

TEST(WideFormat, NumbersIgnoreTheProcessLocale) {
  test::CommaLocale comma;
  if (!comma.active()) GTEST_SKIP() << "no locale with a decimal comma can be set";
  char check[16];
  std::snprintf(check, sizeof check, "%.1f", 1.5);
  // Proves that the comma is in force. Without this the checks below could pass while testing
  // nothing.
  ASSERT_STREQ(check, "1,5") << "the locale is set but does not use a decimal comma";

  EXPECT_EQ(FormatWide(u"%.1f", 1.5), u"1.5");
  EXPECT_EQ(FormatWide(u"%g|%e", 1.5, 1.5), u"1.5|1.500000e+00");

  // Another thread that picked its own locale keeps it, and still gets a '.' from us.
  std::thread other([] {
    locale_t de = duplocale(LC_GLOBAL_LOCALE);  // the process locale, with its comma
    ASSERT_NE(de, static_cast<locale_t>(0));
    // Sets the locale for this thread only; the main thread goes on using the process locale.
    uselocale(de);
    EXPECT_EQ(FormatWide(u"%.2f", 2.25), u"2.25");
    char after[16];
    std::snprintf(after, sizeof after, "%.2f", 2.25);
    EXPECT_STREQ(after, "2,25");
    // The thread must leave the locale before it is freed, as freeing one still in use is
    // undefined.
    uselocale(LC_GLOBAL_LOCALE);
    freelocale(de);
  });
  other.join();
  std::snprintf(check, sizeof check, "%.1f", 1.5);
  EXPECT_STREQ(check, "1,5") << "the formatter must leave the caller's locale as it was";
}

}  // namespace
}  // namespace ost
