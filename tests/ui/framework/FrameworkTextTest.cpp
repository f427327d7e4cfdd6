/*
 * Checks text helpers that format and re-read dates, shape numbers, cut texts to a byte limit and
 * look up words by language. Several helpers take date order, month style, separator, code page or
 * font size from process-wide settings, so tests that change these hold a SettingsGuard and leave
 * defaults behind. Expected values come from hand-written tables, from a second route through
 * simpler calls, or from Python's cp932 codec run as a separate process. Tests that depend on an
 * installed locale or tool skip themselves when it is absent.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <sstream>
#include <string>
#include <vector>

#include "platform/CodePage.h"
#include "platform/TextCodec.h"
#include "platform/WideFormat.h"
#include "tests/support/CommaLocale.h"
#include "tests/support/ToolRun.h"
#include "ui/framework/FontSizeType.h"
#include "ui/framework/FrameworkText.h"

namespace ost {
namespace {

// Restores the process-wide settings a test changes.
class SettingsGuard {
 public:
  // Writes fixed defaults, not the values found on entry, so a test must not rely on settings made
  // before it. Running in the destructor covers early returns from ASSERT and GTEST_SKIP too.
  ~SettingsGuard() {
    CGSetDecimalSeparatorStyle(0);
    CGSetDateOrder(0);
    CGSetMonthStyle(0);
    CGSetBaseFontSize(14);
    CGSetDefaultBaseFontSize(14);
    CGSetCodePage(0);
  }
};

// Interprets the fields in the process's time zone. The default hour of noon keeps the calendar
// day clear of clock changes around midnight.
time_t LocalTime(int year, int month, int day, int hour = 12) {
  std::tm tm{};
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = hour;
  // A negative value makes mktime work out whether summer time applies; a fixed 0 or 1 could shift
  // the result by an hour.
  tm.tm_isdst = -1;
  return std::mktime(&tm);
}

std::string Utf8(const CString& s) { return Utf16ToUtf8(s.view()); }

TEST(FrameworkText, DatesInEveryOrderAndPart) {
  // Rows are the date order 0 to 4; columns are the parts: full date, year with month, month with
  // day.
  const char* expected[5][3] = {{"2024/03/05", "2024/03", "03/05"},
                                {"03/05/2024", "03/2024", "03/05"},
                                {"05/03/2024", "03/2024", "05/03"},
                                {"05.03.2024", "03.2024", "05.03"},
                                {"05-03-2024", "03-2024", "05-03"}};
  const time_t t = LocalTime(2024, 3, 5);
  for (int order = 0; order < 5; ++order) {
    for (int parts = 0; parts < 3; ++parts) {
      CString text;
      CGFormatDate(parts, order, 0, t, &text);
      EXPECT_EQ(Utf8(text), expected[order][parts]) << order << " " << parts;
      // Month names: the same shape with the month's abbreviation in capitals.
      std::string named = expected[order][parts];
      // Neither 2024 nor 05 contains "03", so the first match is the month in every row:
      // "05.03.2024" becomes "05.MAR.2024".
      named.replace(named.find("03"), 2, "MAR");
      CGFormatDate(parts, order, 1, t, &text);
      EXPECT_EQ(Utf8(text), named) << order << " " << parts;
    }
  }
  // Parts stop at 2 and orders at 4. One step past either leaves the caller's text as it was,
  // without clearing it.
  CString untouched(u"kept");
  CGFormatDate(3, 0, 0, t, &untouched);
  CGFormatDate(0, 5, 0, t, &untouched);
  EXPECT_EQ(untouched, CString(u"kept"));

  // The guard starts here because the calls above pass order and style as arguments, while
  // CGFormatDateTimeMs reads the process-wide order.
  SettingsGuard guard;
  CGSetDateOrder(2);
  CString withTime;
  // Adding 7 * 60 + 8 = 428 seconds to 09:00:00 gives 09:07:08.
  CGFormatDateTimeMs(LocalTime(2024, 3, 5, 9) + 7 * 60 + 8, 42, &withTime);
  EXPECT_EQ(Utf8(withTime), "05/03/2024 09:07:08.042");
  // Milliseconds as "%03d" writes them, outside 0-999 too; years of five digits and before 1000.
  const struct {
    // The width of three is a minimum and counts the sign: 1234 keeps its four digits and -5
    // becomes "-05".
    int milliseconds;
    const char* text;
  } fractions[] = {{0, "05/03/2024 09:07:08.000"}, {7, "05/03/2024 09:07:08.007"},
                   {1234, "05/03/2024 09:07:08.1234"}, {-5, "05/03/2024 09:07:08.-05"}};
  for (const auto& f : fractions) {
    CGFormatDateTimeMs(LocalTime(2024, 3, 5, 9) + 7 * 60 + 8, f.milliseconds, &withTime);
    EXPECT_EQ(Utf8(withTime), f.text);
  }
  CGSetDateOrder(0);
  CGFormatDateTimeMs(LocalTime(10000, 1, 2), 0, &withTime);
  EXPECT_EQ(Utf8(withTime), "10000/01/02 12:00:00.000");
  CGFormatDateTimeMs(LocalTime(999, 1, 2), 0, &withTime);
  EXPECT_EQ(Utf8(withTime), "999/01/02 12:00:00.000");
}

// The date and time text written in one pass is the general date text, a blank and the time of
// day as "%02d:%02d:%02d.%03d" writes it, for every date order and month style, around the
// zone's changes and at the ends of what the C library converts; a time it cannot convert
// throws, as the date text does.
TEST(FrameworkText, DateTimeMsMatchesDateAndTimeOfDay) {
  SettingsGuard guard;
  // The value is copied into a string because the pointer from getenv may not survive the setenv
  // calls below.
  const char* old = std::getenv("TZ");
  const std::string previous = old ? old : "";
  // For Berlin, 1711846799 and 1711846800 are neighbouring seconds that read 01:59:59 and 03:00:00
  // local time, the jump to summer time.
  const time_t instants[] = {0, -1, 1, 1711846799, 1711846800, 1711850399, 1729990799, 1729994400, 1729997999,
                             INT32_MAX, INT32_MIN, -62135596800, 253402300799, 253402300800, 67767976233532799,
                             INT64_MAX, INT64_MIN};
  for (const char* zone : {"Europe/Berlin", static_cast<const char*>(nullptr)}) {
    if (zone)
      setenv("TZ", zone, 1);
    else
      unsetenv("TZ");
    // localtime_r need not look at TZ again by itself, so the new zone is loaded explicitly after
    // each change.
    tzset();
    for (int order = 0; order <= 4; ++order)
      for (int style : {0, 1, 2}) {
        // CGFormatDateTimeMs takes order and style from the settings, whereas CGFormatDate below
        // gets the same two values as arguments.
        CGSetDateOrder(order);
        CGSetMonthStyle(style);
        for (const time_t t : instants)
          for (int ms : {0, 7, 999, 1234, -5, INT32_MIN}) {
            std::tm tm{};
            // A recognisable starting text shows that a throwing call has not written to its
            // output.
            CString made(u"kept");
            // localtime_r returns null when the year does not fit tm_year, as for INT64_MAX; the
            // formatter must then throw, and there is no date to compare.
            if (!localtime_r(&t, &tm)) {
              EXPECT_THROW(CGFormatDateTimeMs(t, ms, &made), CGException) << t;
              EXPECT_EQ(made, CString(u"kept"));
              continue;
            }
            CString date, time;
            CGFormatDate(0, order, style, t, &date);
            time.Format(u"%02d:%02d:%02d.%03d", tm.tm_hour, tm.tm_min, tm.tm_sec, ms);
            CGFormatDateTimeMs(t, ms, &made);
            EXPECT_EQ(Utf8(made), Utf8(date + u" " + time)) << (zone ? zone : "unset") << " " << t << " " << ms;
          }
      }
  }
  // An unset variable is not the same as an empty one, so the two cases are restored separately,
  // and tzset then makes the old zone current again.
  if (old)
    setenv("TZ", previous.c_str(), 1);
  else
    unsetenv("TZ");
  tzset();
}

// Accepts year, month and day with or without slashes and writes them in the current order, here
// day.month.year. A day or month outside the calendar is refused, not carried over: 2024/02/29
// passes, 2023/02/29 throws.
TEST(FrameworkText, ReformatDate) {
  SettingsGuard guard;
  CGSetDateOrder(3);
  struct Case {
    const char16_t* in;
    const char* out;  // null: the exception's code below
    HRESULT error;
  } cases[] = {
      {u"2024/03/05", "05.03.2024", 0}, {u"20240305", "05.03.2024", 0},   {u"2024/02/29", "29.02.2024", 0},
      {u"1969/12/31", nullptr, E_FAIL}, {u"2024/02/30", nullptr, E_FAIL},  // the C library would make it 1 March
      {u"2023/02/29", nullptr, E_FAIL}, {u"2024/04/31", nullptr, E_FAIL}, {u"2024/13/01", nullptr, E_FAIL},
      {u"2024/00/10", nullptr, E_FAIL}, {u"2024/01/00", nullptr, E_FAIL}, {u"", nullptr, E_FAIL},
      {u"abcd/ef/gh", nullptr, E_FAIL},
  };
  for (const Case& c : cases) {
    CString text(c.in);
    try {
      CGReformatDate(0, &text);
      // Reaching this point means nothing was thrown, which is a failure for rows whose expected
      // text is null.
      EXPECT_NE(c.out, nullptr) << Utf8(CString(c.in));
      if (c.out) {
        EXPECT_EQ(Utf8(text), c.out);
      }
    } catch (const CGException& e) {
      EXPECT_EQ(c.out, nullptr) << Utf8(CString(c.in));
      EXPECT_EQ(e.Code(), c.error);
      // After a refusal the caller's text still holds the input.
      EXPECT_EQ(text, CString(c.in));
    }
  }
}

TEST(FrameworkText, NumberTexts) {
  SettingsGuard guard;
  CString f;
  // A negative number of decimals counts as 0.
  CGMakeFixedFormat(-1, &f);
  EXPECT_EQ(f, CString(u"%.0lf"));
  CGMakeFixedFormat(3, &f);
  EXPECT_EQ(f, CString(u"%.3lf"));
  CGMakeExpFormat(2, &f);
  EXPECT_EQ(f, CString(u"%.2le"));

  // The exponent form loses leading blanks, the plus sign and the exponent's leading zeros, and
  // gets a capital E. The number form also trims zeros ending the mantissa: "  1.500e+05" gives
  // "1.500E5", then "1.5E5". Trimming looks for the current separator, so with style 1 "1.500E5"
  // stays and "1,500E5" becomes "1,5E5".
  struct Compact {
    int style;
    const char16_t* in;
    const char16_t* exponent;  // after CGCompactExponentText
    const char16_t* number;    // after CGCompactNumberText
  } cases[] = {
      {0, u"1.5E+005", u"1.5E5", u"1.5E5"},      {0, u"2E-007", u"2E-7", u"2E-7"},      {0, u"1E+000", u"1E0", u"1E0"},
      {0, u"  1.500e+05", u"1.500E5", u"1.5E5"}, {0, u"2.000E3", u"2.000E3", u"2E3"},   {0, u"1.E3", u"1.E3", u"1.E3"},
      {0, u"12.50", u"12.50", u"12.50"},  // no exponent: unchanged
      {1, u"1.500E5", u"1.500E5", u"1.500E5"},   {1, u"1,500E5", u"1,500E5", u"1,5E5"},
  };
  for (const Compact& c : cases) {
    CGSetDecimalSeparatorStyle(c.style);
    // Both functions edit in place, so each gets its own copy of the input.
    CString a(c.in), b(c.in);
    CGCompactExponentText(&a);
    CGCompactNumberText(&b);
    EXPECT_EQ(a, CString(c.exponent)) << Utf8(CString(c.in));
    EXPECT_EQ(b, CString(c.number)) << Utf8(CString(c.in));
  }

  CString full;
  // Full-width characters become their ASCII forms one for one; the comma stays a comma here and
  // the lower-case e keeps its case.
  CGNormalizeNumberText(CString(u"－１２．５Ｅ＋３，ｅ"), &full);
  EXPECT_EQ(full, CString(u"-12.5E+3,e"));

  struct Seconds {
    double in;
    int64_t out;
  } seconds[] = {{-90061.9, -90061}, {90061.9, 90061}, {0.5, 0}, {1e15 + 0.75, 1'000'000'000'000'000}};
  // Fractions are dropped toward zero: -90061.9 gives -90061, where rounding down would give
  // -90062.
  for (const Seconds& s : seconds) {
    int64_t v = 0;
    CGSecondsToInt64(s.in, &v);
    EXPECT_EQ(v, s.out) << s.in;
  }

  // Y grows downward, so the maximum lands on 0 and the minimum on 100. A range of no width gives
  // 0 instead of dividing by zero.
  EXPECT_EQ(CGValueToPixelY(100, 0, 10, 10), 0);
  EXPECT_EQ(CGValueToPixelY(100, 0, 10, 0), 100);
  EXPECT_EQ(CGValueToPixelY(100, 5, 5, 0), 0);
  EXPECT_EQ(CGValueToPixelX(100, 5, 5, 0), 0);
  EXPECT_EQ(CGValueToPixelX(100, 0, 10, 2.5), 25);
  EXPECT_EQ(CGValueToPixelX(3, 0, 2, 1), 2);  // 1.5 + 0.5 floors to 2
}

TEST(FrameworkText, NumbersUseThePointWhateverTheProcessLocale) {
  SettingsGuard guard;
  // With a comma locale active, C formatting would write "1234,50"; the test proves that
  // FormatWide ignores it.
  test::CommaLocale comma;
  if (!comma.active()) GTEST_SKIP() << "no de_DE.UTF-8 locale";
  CString format;
  CGMakeFixedFormat(2, &format);
  CString text(FormatWide(format.c_str(), 1234.5));
  EXPECT_EQ(text, CString(u"1234.50"));
  CGSetDecimalSeparatorStyle(1);
  CGApplyDecimalSeparator(&text);
  EXPECT_EQ(text, CString(u"1234,50"));
  CGSetDecimalSeparatorStyle(0);
  // The replacement works both ways, so a text already holding a comma returns to the point.
  CGApplyDecimalSeparator(&text);
  EXPECT_EQ(text, CString(u"1234.50"));
}

// What Python's own cp932 codec keeps of each text within each byte limit 1..12, character by
// character: one line per (text, limit), texts in order.
std::vector<std::string> PythonTruncations(const std::vector<std::string>& texts) {
  // The loop stops at the first character that does not fit; skipping it and taking a narrower one
  // later would not be a truncation.
  const std::string script =
      "import sys\n"
      "for t in sys.argv[1:]:\n"
      "    for m in range(1, 13):\n"
      "        out = ''; n = 0\n"
      "        for c in t:\n"
      "            k = len(c.encode('cp932'))\n"
      "            if n + k > m: break\n"
      "            out += c; n += k\n"
      "        print(out if len(t.encode('cp932')) >= m else t)\n";
  // The texts travel as shell arguments, so each one is quoted, as is the script.
  std::string command = "/usr/bin/python3 -c " + test::ShellQuote(script);
  for (const std::string& t : texts) command += " " + test::ShellQuote(t);
  std::vector<std::string> lines;
  std::istringstream in(test::RunCommand(command).output);
  // Empty lines are kept. "漢字" at limit 1 yields one, and dropping it would shift every later
  // expectation.
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(FrameworkText, ByteTruncationNeverSplitsACharacter) {
  if (!test::ToolAvailable("/usr/bin/python3")) GTEST_SKIP();
  const std::vector<std::string> texts = {"漢字", "Aｱ漢B字x", "ｱｲｳ", "表示設定ABC"};
  const std::vector<std::string> expected = PythonTruncations(texts);
  // An assertion, not an expectation, because the loop below indexes expected without a bounds
  // check.
  ASSERT_EQ(expected.size(), texts.size() * 12);
  size_t line = 0;
  for (const std::string& t : texts) {
    const CString source(Utf8ToUtf16(t));
    for (int maximum = 1; maximum <= 12; ++maximum) {
      CString cut = source;
      // Mode 0 counts bytes in the given code page. "Aｱ漢B字x" at limit 3 keeps "Aｱ": two bytes are
      // used and the next character needs two more.
      CGTruncateText(0, 932, maximum, &cut);
      EXPECT_EQ(Utf8(cut), expected[line++]) << t << " " << maximum;
    }
  }
  CString t(u"漢字");
  CGTruncateText(0, 932, 3, &t);
  EXPECT_EQ(t, CString(u"漢"));
  t = u"漢字";
  CGTruncateText(0, 932, 0, &t);  // no limit
  EXPECT_EQ(t, CString(u"漢字"));
  t = u"abcdef";
  // Mode 1 counts characters, so the code page argument plays no part in this result.
  CGTruncateText(1, 0, 4, &t);
  EXPECT_EQ(t, CString(u"abcd"));
  t = u"aé漢";
  // The characters take 1, 2 and 3 bytes: the first two use 3 of the 4 allowed, and the third
  // would make 6.
  CGTruncateText(0, CP_UTF8, 4, &t);  // UTF-8 sequences stay whole too
  EXPECT_EQ(t, CString(u"aé"));

  SettingsGuard guard;
  CGSetCodePage(932);
  // In code page 932 the text takes 1 + 1 + 2 = 4 bytes, and three times that is 12.
  EXPECT_EQ(CGTextByteLength(3, CString(u"aｱ漢")), 12);
  CString mask;
  CGMakePasswordMask(CString(u"secret"), &mask);
  EXPECT_EQ(mask, CString(u"******"));
}

TEST(FrameworkText, SettingsAndWordTables) {
  SettingsGuard guard;
  // Values out of range for date order, separator style and base size read back as the defaults 0,
  // 0 and 14.
  CGSetDateOrder(7);
  EXPECT_EQ(CGGetDateOrder(), 0);
  CGSetDecimalSeparatorStyle(2);
  EXPECT_EQ(CGGetDecimalSeparatorStyle(), 0);
  CGSetBaseFontSize(0);
  EXPECT_EQ(CGGetBaseFontSize(), 14);
  CGSetBaseFontSizeForLocale(0x0411);
  EXPECT_EQ(CGGetBaseFontSize(), 12);
  // The Japanese locale has its own size of 12, while 0x0409 takes whatever default is set, hence
  // 16.
  CGSetDefaultBaseFontSize(16);
  CGSetBaseFontSizeForLocale(0x0409);
  EXPECT_EQ(CGGetBaseFontSize(), 16);

  struct Ready {
    LCID locale;
    const char16_t* text;
  } ready[] = {{0x0804, u"就绪"}, {0x0404, u"就緒"}, {0x0409, u"Ready"}, {0x0407, u"Bereit"},
               {0x040C, u"Prêt"}, {0x0411, u"ﾚﾃﾞｨ"}, {0x0419, u"Готов"}};
  for (const Ready& r : ready) {
    CString text;
    CGGetReadyText(r.locale, &text);
    EXPECT_EQ(text, CString(r.text)) << r.locale;
  }

  struct Status {
    int kind;
    LANGID language;
    const char16_t* text;
  } status[] = {{2, 0x0407, u"AUS"}, {8, 0x040C, u"RUPTURE"}, {0, 0x0419, u"ПЕРЕП.+"}, {3, 0x0411, u"ILLEGAL"},
                {7, 0x0409, u""},    {9, 0x0409, u""},        {-1, 0x0409, u""}};
  for (const Status& s : status) {
    // Starting from a non-empty text shows that kinds without a word, such as 7, 9 and -1, clear
    // the output.
    CString text(u"before");
    CGGetDataStatusText(s.kind, s.language, &text);
    EXPECT_EQ(text, CString(s.text)) << s.kind;
  }

  CGSetMonthStyle(1);
  CString pattern(u"%Y/%m/%d");
  // The month field is swapped in both directions, so the pattern from the first call serves as
  // input for the second.
  CGApplyMonthStyle(&pattern);
  EXPECT_EQ(pattern, CString(u"%Y/%b/%d"));
  CGSetMonthStyle(0);
  CGApplyMonthStyle(&pattern);
  EXPECT_EQ(pattern, CString(u"%Y/%m/%d"));
}

TEST(FontSizeType, ModesAndTable) {
  // An unknown mode counts as normal.
  CGFontSizeType::SetMode(7);
  EXPECT_TRUE(CGFontSizeType::IsNormal());
  const int normal[6] = {12, 12, 12, 14, 12, 14};
  for (int c = 0; c < 6; ++c) EXPECT_EQ(CGFontSizeType::GetFontSize(c), normal[c]);
  CGFontSizeType::SetMode(1);
  const int large[6] = {24, 24, 24, 28, 24, 28};
  for (int c = 0; c < 6; ++c) EXPECT_EQ(CGFontSizeType::GetFontSize(c), large[c]);
  // A class outside 0 to 5 gives 12 even in large mode, where the sizes in the table are doubled.
  EXPECT_EQ(CGFontSizeType::GetFontSize(6), 12);
  EXPECT_EQ(CGFontSizeType::GetFontSize(-1), 12);

  // Saving remembers the large mode and switches to normal at once; RestoreMode brings the
  // remembered one back.
  CGFontSizeType::SaveModeAndUseNormal();
  EXPECT_FALSE(CGFontSizeType::IsLarge());
  EXPECT_TRUE(CGFontSizeType::IsSavedModeLarge());
  CGFontSizeType::RestoreMode();
  EXPECT_TRUE(CGFontSizeType::IsLarge());
  CGFontSizeType::SetModeSetting(3);
  EXPECT_EQ(CGFontSizeType::GetModeSetting(), 0);
  EXPECT_EQ(CString(CGFontSizeType::GetSettingName()), CString(u"Font Size Mode"));
  // The mode is static state that SettingsGuard does not touch, so it is set back by hand for
  // later tests.
  CGFontSizeType::SetMode(0);
}

}  // namespace
}  // namespace ost
