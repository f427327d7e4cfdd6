// The source file readers: file names of both kinds and their period window, the files they open,
// and the hourly "Inst" values they add to the days, with the caps on channels and members.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <tuple>

#include "integration/data/SummationCalendar.h"
#include "integration/data/SummationData.h"
#include "integration/data/SummationFileOprt.h"
#include "tests/platform/PosixZone.h"
#include "tests/support/CommaLocale.h"
#include "tests/support/SummationFolderBuilder.h"
#include "tests/support/TempFolder.h"
#include "ui/framework/FrameworkText.h"

namespace ost {
namespace {

using test::SummationFileBuilder;
using test::SummationKind;
using test::SummationStamp;
using F = SummationFileBuilder::Fields;

using ZoneScope = test::ScopedTz;

// Turns local date and time parts into seconds since 1970, the yardstick for the times in these
// tests. The parts are the calendar's own, so March 2021 goes in as 2021 and 3 and reaches mktime
// as 121 and 2. The answer depends on the TZ in force at the call, so a ZoneScope has to be set up
// first. Parts out of range are not refused: mktime carries them over, so month 13 becomes January
// of the next year.
int64_t LocalStandard(int y, int mo, int d, int h, int mi, int s) {
  struct tm t {};
  t.tm_year = y - 1900;
  t.tm_mon = mo - 1;
  t.tm_mday = d;
  t.tm_hour = h;
  t.tm_min = mi;
  t.tm_sec = s;
  // Zero states that the parts are standard time, even on a summer date. Noon in July in Berlin is
  // then 11:00 UTC; with -1 mktime would look up the rule itself and could give 10:00 UTC.
  t.tm_isdst = 0;
  return mktime(&t);
}

// Hands out either reader through the base class, so one table can drive both. Every kind other
// than kReport gets the TRI reader.
std::unique_ptr<CTSVSummationFileOprt> MakeReader(SummationKind kind) {
  if (kind == SummationKind::kReport) return std::make_unique<CTSVSummationReportFileOprt>();
  return std::make_unique<CTSVSummationTRIFileOprt>();
}

TEST(SummationReaderTest, FileNamesAndPeriodWindow) {
  ZoneScope zone("UTC");
  // The rows fix how a name is cut up. In a report name the code ends at the first underscore, so
  // "ABC123_A_B210305" gives the stem "A_B". Two-digit years 99 and 37 become 1999 and 2037, while
  // 89 is refused. Letter case does not matter in "HD" or the extension. In an integration name
  // the code is an optional part after a dash: six characters pass and five do not.
  struct Case {
    SummationKind kind;
    const char16_t* name;
    bool accepted;
    // Refused rows leave these four null. The loop goes on to the next row before it compares
    // them, so a null never reaches a comparison.
    const char16_t* code = nullptr;
    const char16_t* stem = nullptr;
    const char16_t* date = nullptr;
    const char16_t* time = nullptr;
  } cases[] = {
      {SummationKind::kReport, u"ABC123_XYZ210305_010000HD.tre", true, u"ABC123", u"XYZ", u"20210305", u"010000"},
      {SummationKind::kReport, u"ABC123_XYZ890305_010000HD.tre", false},
      {SummationKind::kReport, u"ABC123_XYZ990305_010000HD.tre", true, u"ABC123", u"XYZ", u"19990305", u"010000"},
      {SummationKind::kReport, u"ABC123_XYZ370305_010000HD.tre", true, u"ABC123", u"XYZ", u"20370305", u"010000"},
      {SummationKind::kReport, u"AB_XYZ210305_010000HD.tre", false},
      {SummationKind::kReport, u"ABC123_XYZ210305_010000hd.tre", true, u"ABC123", u"XYZ", u"20210305", u"010000"},
      {SummationKind::kReport, u"ABC123_A_B210305_010000HD.TRE", true, u"ABC123", u"A_B", u"20210305", u"010000"},
      {SummationKind::kReport, u"ABC123_XYZ210305_010000HD", false},
      {SummationKind::kReport, u"ABC123_210305_010000XX.tre", false},
      {SummationKind::kReport, u"_XYZ210305.tre", false},
      {SummationKind::kReport, u"ABC123_XY_010000HD.tre", false},
      {SummationKind::kIntegration, u"STEM20210305_010000HD.tri", true, u"", u"STEM", u"20210305", u"010000"},
      {SummationKind::kIntegration, u"STEM20210305_010000HD-ABC123.tri", true, u"ABC123", u"STEM", u"20210305",
       u"010000"},
      {SummationKind::kIntegration, u"ST-M20210305_010000HD.tri", true, u"", u"ST-M", u"20210305", u"010000"},
      {SummationKind::kIntegration, u"STEM20210305_010000HD-ABC12.tri", false},
      {SummationKind::kIntegration, u"STEM20210305_010000XX.tri", false},
      {SummationKind::kIntegration, u"0305_010000HD.tri", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(CString(c.name).str().size());
    auto reader = MakeReader(c.kind);
    // The dash is a marker that no row expects. It tells an output left alone from one set to an
    // empty text, which is the right code for an integration name without a code part.
    CString code = u"-", stem = u"-", date = u"-", time = u"-";
    ASSERT_EQ(reader->ParseFileName(c.name, &code, &stem, &date, &time), c.accepted);
    if (!c.accepted) {
      EXPECT_EQ(code, u"-");  // outputs written only on success
      continue;
    }
    EXPECT_EQ(code, c.code);
    EXPECT_EQ(stem, c.stem);
    EXPECT_EQ(date, c.date);
    EXPECT_EQ(time, c.time);
  }

  // Parts out of range, or not a calendar time from 1970, are not accepted.
  CTSVSummationReportFileOprt report;
  // This reader serves twice: without a period here, then with one after SetRange. The 1970 names
  // have to come before that call, as the March 2021 window would refuse them.
  CTSVSummationTRIFileOprt tri;
  int64_t t = 0;
  EXPECT_TRUE(report.CheckFileName(u"ABC123_XYZ210305_010000HD.tre", &t));
  EXPECT_EQ(t, LocalStandard(2021, 3, 5, 1, 0, 0));
  // Each name breaks a single part: month 00, day 00, month 13, day 32, hour 24, minute 60, second
  // 60. LocalStandard would carry such parts over into a neighbouring time, so the refusal has to
  // come from a range check and not from mktime.
  for (const char16_t* name : {u"ABC123_XYZ210005_010000HD.tre", u"ABC123_XYZ210300_010000HD.tre",
                               u"ABC123_XYZ211305_010000HD.tre", u"ABC123_XYZ210332_010000HD.tre",
                               u"ABC123_XYZ210305_240000HD.tre", u"ABC123_XYZ210305_016000HD.tre",
                               u"ABC123_XYZ210305_010060HD.tre"})
    EXPECT_FALSE(report.CheckFileName(name)) << CString(name).str().size();
  EXPECT_FALSE(tri.CheckFileName(u"STEM19691231_230000HD.tri"));
  // In UTC this name's time is exactly 0, so 0 is a valid time and cannot stand for a failure. The
  // name above lies one hour before it and is refused.
  EXPECT_TRUE(tri.CheckFileName(u"STEM19700101_000000HD.tri"));

  // Period 10 March 00:00:00 to 12 March 23:59:59: two days before, one day after, ends open.
  tri.SetRange(true, LocalStandard(2021, 3, 10, 0, 0, 0), LocalStandard(2021, 3, 12, 23, 59, 59));
  EXPECT_EQ(tri.GetStartDateText(), u"2021/03/10");
  EXPECT_EQ(tri.GetEndDateText(), u"2021/03/12");
  CString stem, code;
  // The window runs from 8 March 00:00:00 to 13 March 23:59:59 with neither end included. One
  // second after the start passes and the start itself does not; one second before the end passes
  // and the end itself does not.
  EXPECT_TRUE(tri.CheckFileName(u"STEM20210308_000001HD-ABC123.tri", &t, &stem, &code));
  EXPECT_EQ(stem, u"STEM");
  EXPECT_EQ(code, u"ABC123");
  EXPECT_FALSE(tri.CheckFileName(u"STEM20210308_000000HD.tri"));
  EXPECT_TRUE(tri.CheckFileName(u"STEM20210313_235958HD.tri"));
  EXPECT_FALSE(tri.CheckFileName(u"STEM20210313_235959HD.tri"));
  // Days are held to the period itself, not to the wider window for names. A file named for 13
  // March may be accepted while the day 13 March is refused; the first and last day of the period
  // both count.
  EXPECT_TRUE(tri.IsDateInRange(u"2021/03/10"));
  EXPECT_TRUE(tri.IsDateInRange(u"2021/03/12"));
  EXPECT_FALSE(tri.IsDateInRange(u"2021/03/13"));
}

// The names' clock gives mktime's time with daylight saving off, to the second, for every day
// from 1970 to 2037 at the hours around the changes, in zones with daylight saving of an hour
// and of half an hour, with standard offsets that changed (Moscow) and a skipped day (Apia),
// and for days past a month's end; one clock serves every zone, as TZ changes under it.
TEST(SummationReaderTest, TheNamesClockIsMktimeWithoutDaylightSaving) {
  // The clock outlives each turn of the zone loop, so whatever it keeps from one zone is still
  // there in the next. An answer not dropped when TZ changes shows up as a mismatch.
  CSummationLocalClock clock;
  for (const char* zone : {"UTC", "Europe/Berlin", "America/New_York", "Australia/Lord_Howe", "Europe/Moscow",
                           "Pacific/Apia", "America/Sao_Paulo", "Asia/Kolkata"}) {
    ZoneScope scope(zone);
    SCOPED_TRACE(zone);
    // Shared by both sweeps of a zone, so a broken zone stops after a handful of messages instead
    // of thousands. Once the first sweep has used up the five, the shuffled sweep does not run.
    int failures = 0;
    for (int64_t n = SummationDayNumber(1970, 1, 1); n <= SummationDayNumber(2037, 12, 31) && failures < 5; ++n) {
      int y, m, d;
      SummationDateOfDayNumber(n, y, m, d);
      for (int h : {0, 1, 2, 3, 23}) {
        // Gives the times 00:00:00, 01:00:00, 02:30:00, 03:00:59 and 23:00:00, so minutes and
        // seconds are covered too. 02:30 lies inside the hour that the spring change skips in
        // Berlin and New York.
        const int mi = h == 2 ? 30 : 0, s = h == 3 ? 59 : 0;
        const int64_t expected = LocalStandard(y, m, d, h, mi, s);
        const int64_t got = clock.ToTime(y, m, d, h, mi, s);
        if (got != expected) {
          ++failures;
          ADD_FAILURE() << y << "-" << m << "-" << d << " " << h << ": " << got << " for " << expected;
        }
      }
    }
    // Days in no order (a folder's listing order): every month's kept answer serves again.
    const int64_t first = SummationDayNumber(1970, 1, 1), count = SummationDayNumber(2037, 12, 31) - first + 1;
    // The span has 24,837 days. 7919 is prime and does not divide that count, so the product
    // modulo the count meets each day exactly once, in leaps: offsets 0, 7919, 15838, 23757, then
    // 6839. Neighbouring calls thus land in months years apart.
    for (int64_t i = 0; i < count && failures < 5; ++i) {
      int y, m, d;
      SummationDateOfDayNumber(first + (i * 7919) % count, y, m, d);
      if (clock.ToTime(y, m, d, 23, 59, 59) != LocalStandard(y, m, d, 23, 59, 59)) {
        ++failures;
        ADD_FAILURE() << y << "-" << m << "-" << d << " out of order";
      }
    }
    // Here the clock has to carry over as mktime does: 30 February 2021 is 2 March, month 13 is
    // January 2022, month 0 is December 2020 and day 0 of March is 28 February. It does not refuse
    // such dates; CheckFileName does that for names. 1969 and 2210 lie outside the years swept
    // above.
    for (const auto& [y, m, d] : {std::tuple{2021, 2, 30}, {2024, 2, 31}, {2021, 4, 31}, {2021, 13, 1}, {1969, 12, 31},
                                  {2210, 1, 1}, {2021, 0, 1}, {2021, 3, 0}})
      EXPECT_EQ(clock.ToTime(y, m, d, 12, 0, 0), LocalStandard(y, m, d, 12, 0, 0)) << y << "-" << m << "-" << d;
  }
}

// Covers the date arithmetic that places an hourly block in a day. A stamp exactly on the hour
// belongs to the hour it closes and moves back one hour, across a day, month or year if need be; a
// stamp within an hour stays as it is.
TEST(SummationReaderTest, CalendarSteps) {
  CTSVSummationReportFileOprt r;
  struct Stamp {
    const char16_t* date;
    const char16_t* time;
    const char16_t* outDate;
    const char16_t* outTime;
  } stamps[] = {
      {u"2021/03/05", u"10:00:00", u"2021/03/05", u"09:00:00"},
      {u"2021/03/05", u"10:30:00", u"2021/03/05", u"10:30:00"},
      {u"2021/03/01", u"00:00:00", u"2021/02/28", u"23:00:00"},
      {u"2024/03/01", u"00:00:00", u"2024/02/29", u"23:00:00"},
      {u"2021/01/01", u"00:00:00", u"2020/12/31", u"23:00:00"},
  };
  for (const Stamp& s : stamps) {
    // NormalizeHourStamp changes both texts in place, so it works on copies and the table keeps
    // its input.
    CString date = s.date, time = s.time;
    r.NormalizeHourStamp(date, time);
    EXPECT_EQ(date, s.outDate);
    EXPECT_EQ(time, s.outTime);
  }
  // The result is the first date minus the second, so swapping the two flips the sign. From 1
  // March 2020 to 1 March 2021 there are 365 days, as the leap day of 2020 lies before the span.
  EXPECT_EQ(r.DaysBetween(u"2021/03/08", u"2021/03/05"), 3);
  EXPECT_EQ(r.DaysBetween(u"2021/03/01", u"2020/03/01"), 365);
  EXPECT_EQ(r.DaysBetween(u"2020/03/01", u"2021/03/01"), -365);
  EXPECT_EQ(r.NextDay(u"2024/02/28"), u"2024/02/29");
  EXPECT_EQ(r.NextDay(u"2021/12/31"), u"2022/01/01");
  // Dates before 1970 and a month or day of 00 throw instead of giving a number, and DaysBetween
  // checks both of its arguments. A caller has to sort out bad stamps first or be ready for the
  // exception.
  EXPECT_THROW(r.NextDay(u"1969/12/31"), CGException);
  EXPECT_THROW(r.DaysBetween(u"2021/00/01", u"2021/03/01"), CGException);
  EXPECT_THROW(r.DaysBetween(u"2021/03/01", u"2021/03/00"), CGException);
}

// Whatever cannot count as a reading becomes 0: negative, empty, overflowing, underflowing or
// non-numeric text. Letters after a number are ignored, so "12abc" is 12. 9007199254740993 is 2 to
// the 53rd plus 1, which no double holds, so it rounds to the even neighbour ending in 2.
TEST(SummationReaderTest, ValuesInEveryLocale) {
  struct Value {
    const char16_t* field;
    double value;
  } values[] = {{u"1.5E+02", 150}, {u"-3.2", 0}, {u"", 0}, {u"1E+999", 0}, {u"2.5", 2.5},
                {u"12abc", 12},    {u"abc", 0},  {u"1E-999", 0}, {u"1e3", 1000}, {u" 7", 7}, {u"+4.25", 4.25},
                {u"0.1", 0.1}, {u"123.456", 123.456}, {u"0.000000000000000000001", 1e-21},
                {u"12345678901234567890", 12345678901234567890.0}, {u"inf", 0}, {u".5", 0.5},
                {u"3.", 3}, {u"00012.5000", 12.5}, {u"1.5e2", 150}, {u"9007199254740993", 9007199254740992.0}};
  auto check = [&] {
    for (const Value& v : values) EXPECT_DOUBLE_EQ(ParseSummationValue(v.field), v.value) << CString(v.field).str().size();
  };
  // The first pass runs before the locale changes, so the values are checked even where the comma
  // locale is not installed and the rest is skipped. In that locale a reading by strtod would stop
  // at the point and make 2 of "2.5".
  check();
  test::CommaLocale comma;
  if (!comma.active()) GTEST_SKIP() << "no de_DE.UTF-8 locale";
  check();
}

// One case of reading: files written into a folder, the first being the newest whose channel
// header the data takes; the reader reads them in order.
struct ReadCase {
  const char* what;
  SummationKind kind;
  std::vector<SummationFileBuilder> files;
  // Called once all files of the case are read and the channel count is set. A failed ASSERT in it
  // leaves only this function, so the remaining cases still run.
  std::function<void(CGSummationData&)> check;
  // When set, the reader is limited to 10 to 12 March 2021 before the first file opens.
  bool period = false;
};

// Does not check the index, so a case asserts the number of days before it calls this.
CString Date(const CGSummationData& data, int i) { return SummationDateString(data.Days()[i].date); }

// The reading of an "Inst" line reads each field as ParseSummationValue does, to the last bit,
// and plain decimals as strtod rounds them in the C locale (a reading below zero counts 0):
// every digit count around the 15 that fit exactly, leading zeros, signs, points at either end
// and the fields the full reading takes (exponents, blanks, letters, overflow).
TEST(SummationReaderTest, TheInstLineReadsEveryFieldAsTheFullReadingDoes) {
  const std::vector<std::u16string> fields = {
      u"0", u"-0", u"+0", u"7", u"123.25", u"999.75", u"-3.2", u"+4.25", u".5", u"3.", u".", u"-", u"+",
      u"123456789012345", u"1234567890123456", u"12345678901234567890", u"0.123456789012345",
      u"0.1234567890123456", u"00000000000000012.5", u"000000000000000000000", u"99999999999999.9",
      u"0.3", u"2.675", u"4.35", u"80.01", u"0.30000000000000004", u"0.000000000000000000001", u"9007199254740993", u"1.5E+02", u"1E+999",
      u"1e3", u" 7", u"7 ", u"12abc", u"abc", u"inf", u"nan", u"1.2.3", u"", u"5"};
  // The plain decimal forms against strtod (Debian's C library) in the C locale.
  const auto plain = [](const std::u16string& f) {
    if (f.empty()) return false;
    for (char16_t c : f)
      if (!(c == u'.' || c == u'-' || c == u'+' || (c >= u'0' && c <= u'9'))) return false;
    return true;
  };
  // Compares doubles by their bits, which tells -0.0 from 0.0 where == would not and allows no
  // rounding slack. Copying with memcpy keeps the access defined, unlike a cast pointer.
  const auto bits = [](double v) {
    uint64_t b = 0;
    std::memcpy(&b, &v, sizeof b);
    return b;
  };
  for (const std::u16string& f : fields) {
    // Fields without a digit or with two points are left out of the strtod comparison only. They
    // still take part in the comparison of the whole line further down.
    if (!plain(f) || f == u"." || f == u"-" || f == u"+" || f.find(u'.') != f.rfind(u'.')) continue;
    const std::string ascii(f.begin(), f.end());
    double expected = std::strtod(ascii.c_str(), nullptr);
    // "-3.2" becomes 0 here, but "-0" gives -0.0, which is not below zero and keeps its sign. The
    // bit comparison therefore asks ParseSummationValue for a negative zero as well.
    if (expected < 0) expected = 0;
    EXPECT_EQ(bits(ParseSummationValue(f)), bits(expected)) << ascii;
  }

  SummationFileBuilder b;
  b.Channels(static_cast<int>(fields.size()) + 1);
  b.Hour(u"2021/03/05 01:00:00", fields);  // the last channel has no field: 0
  test::TempFolder folder("summation_inst_line");
  ASSERT_TRUE(b.WriteTo(folder.path(), u"f.tre"));
  CTSVSummationReportFileOprt reader;
  ASSERT_EQ(reader.Open(CString(std::u16string(folder.path().begin(), folder.path().end())) + u"/f.tre"), 0);
  CGSummationData data;
  // The header comes before the hourly data because the width of a day follows from its channels:
  // one more column here than there are fields.
  reader.ReadChannelHeader(data);
  reader.ReadHourlyData(data);
  ASSERT_EQ(data.Days().size(), 1u);
  const SSummationDayEntry& day = data.Days()[0];
  ASSERT_EQ(day.columns, static_cast<int>(fields.size()) + 1);
  // At takes the hour from 1 and the channel from 0; the stamp 01:00:00 closes hour 1. The list
  // ends in an empty field followed by "5", so an empty field that lost its place would shift the
  // "5" and fail here.
  for (size_t j = 0; j < fields.size(); ++j)
    EXPECT_EQ(bits(day.At(1, static_cast<int>(j))), bits(ParseSummationValue(fields[j])))
        << std::string(fields[j].begin(), fields[j].end());
  EXPECT_EQ(day.At(1, static_cast<int>(fields.size())), 0.0);
}

// A whole "Inst" line read in one pass gives, field by field, the bits ParseSummationValue gives,
// in the C locale and in one with a decimal comma. The edge fields sit both in the middle of a line
// and as its last field; a seeded sweep mixes digits and points with signs, letters and
// characters whose code lies just past the digits' in 16 bits.
TEST(SummationReaderTest, InstLinesReadAsEachFieldAlone) {
  const std::vector<std::u16string> edges = {
      u"", u"0", u"5", u".5", u"5.", u".", u"0.0", u"1234567", u"123456.", u".123456", u"12345.6", u"1.234567",
      u"12345678", u"1234567.", u".1234567", u"00000.0", u"0000007", u"9999999", u"999.999", u"-1.5", u"+1.5",
      u"-0", u"-3.2", u"1E+999", u"1.2.3", u"1..", u"1E5", u"1.5E+02", u"12x", u"x12", u" 7", u"7 ", u"\u8035", u"1\u8039",
      u"\uFF11", u"1\u0660", u"/", u":", u"1/", u"1:2"};
  const auto bits = [](double v) {
    uint64_t b = 0;
    std::memcpy(&b, &v, sizeof b);
    return b;
  };
  // Each field of the line against its own reading; `count` one past the fields reads a 0.
  const auto check = [&](const std::vector<std::u16string>& fields) {
    std::u16string line = u"Inst";
    // A tab goes before each field, so an empty field leaves two tabs side by side, or a tab at
    // the end of the line.
    for (const std::u16string& f : fields) line += u"\t" + f;
    // Filled with -1, which no reading can give as negatives count 0. An element the reader did
    // not write therefore stands out from a 0 it did write.
    std::vector<double> row(fields.size() + 1, -1.0);
    ReadSummationInstFields(line, static_cast<int>(row.size()), row.data());
    for (size_t j = 0; j < fields.size(); ++j)
      ASSERT_EQ(bits(row[j]), bits(ParseSummationValue(fields[j])))
          << j << " of " << fields.size() << ": " << CString(fields[j]).str().size() << " units";
    EXPECT_EQ(bits(row.back()), bits(0.0));
  };
  // A fixed start makes each run of the program check the same lines. It is not reset between the
  // two calls of run, so the comma locale gets other random lines than the C locale.
  uint32_t seed = 20260412;
  const auto next = [&seed] {
    // The product wraps modulo 2 to the 32nd, which is well defined for unsigned numbers. The low
    // bits of such a generator repeat quickly, the lowest just alternating, so the shift drops
    // eight of them before the callers take a remainder.
    seed = seed * 1664525u + 1013904223u;
    return seed >> 8;
  };
  const char16_t alphabet[] = u"0123456789012345678901234567890123456789.....-+Ee x\u8030/:";
  const auto run = [&] {
    // Each edge field stands once with more fields after it and once at the very end, where the
    // line stops instead of a tab.
    for (const std::u16string& f : edges) {
      check({f, u"12345678901234567", u"3"});
      check({u"3", f});
    }
    check(edges);
    for (int line = 0; line < 400; ++line) {
      std::vector<std::u16string> fields(1 + next() % 40);
      for (std::u16string& f : fields) {
        const size_t length = next() % 10;
        // The size of the array counts its closing null, so one is taken off to keep the null out
        // of the fields. Lengths run from 0 to 9, so empty fields come up too.
        for (size_t k = 0; k < length; ++k) f += alphabet[next() % (std::size(alphabet) - 1)];
      }
      check(fields);
    }
  };
  run();
  test::CommaLocale comma;
  if (!comma.active()) GTEST_SKIP() << "no de_DE.UTF-8 locale";
  run();
}

TEST(SummationReaderTest, HourlyBlocksIntoDays) {
  ZoneScope zone("UTC");
  std::vector<ReadCase> cases;
  cases.push_back({"on the hour closes the hour before",
                   SummationKind::kReport,
                   {SummationFileBuilder().Channels(2)
                        .Hour(u"2021/03/05 00:00:00", {u"4", u"5"})
                        .Hour(u"2021/03/05 01:00:00", {u"1.5E+02", u"-3.2"})
                        .Hour(u"2021/03/05 02:30:00", {u"", u"1E+999"})
                        .Hour(u"2021/03/05 02:00:00", {u"7"})},
                   [](CGSummationData& d) {
                     ASSERT_EQ(d.Days().size(), 2u);
                     EXPECT_EQ(Date(d, 0), u"2021/03/04");
                     // The hour in At is the hour of the normalized stamp plus one. 00:00 on 5
                     // March becomes 23:00 on 4 March and so hour 24 of that day; 01:00 becomes
                     // 00:00 and hour 1; 02:30 stays and is hour 3.
                     EXPECT_EQ(d.Days()[0].At(24, 0), 4);
                     EXPECT_EQ(d.Days()[0].At(24, 1), 5);
                     EXPECT_EQ(Date(d, 1), u"2021/03/05");
                     EXPECT_EQ(d.Days()[1].At(1, 0), 150);
                     EXPECT_EQ(d.Days()[1].At(1, 1), 0);
                     // 02:30 fills hour 2; 02:00 then overwrites hour 1 (a missing field is 0).
                     EXPECT_EQ(d.Days()[1].At(3, 0), 0);
                     EXPECT_EQ(d.Days()[1].At(3, 1), 0);
                     EXPECT_EQ(d.Days()[1].At(2, 0), 7);
                     EXPECT_EQ(d.Days()[1].At(2, 1), 0);
                   }});
  cases.push_back({"leap day", SummationKind::kReport,
                   {SummationFileBuilder().Channels(1).Hour(u"2024/03/01 00:00:00", {u"9"})},
                   [](CGSummationData& d) {
                     ASSERT_EQ(d.Days().size(), 1u);
                     EXPECT_EQ(Date(d, 0), u"2024/02/29");
                     EXPECT_EQ(d.Days()[0].At(24, 0), 9);
                   }});
  // A jump from 5 to 8 March adds the two days between, filled with zeros, so the days stay
  // consecutive. The block of 4 March lies before the last day held and is dropped, whereas in the
  // first case an earlier hour of the same day was still taken.
  cases.push_back({"gap days filled, an older block skipped", SummationKind::kReport,
                   {SummationFileBuilder().Channels(1)
                        .Hour(u"2021/03/05 13:00:00", {u"1"})
                        .Hour(u"2021/03/08 13:00:00", {u"2"})
                        .Hour(u"2021/03/04 13:00:00", {u"3"})},
                   [](CGSummationData& d) {
                     ASSERT_EQ(d.Days().size(), 4u);
                     EXPECT_EQ(Date(d, 1), u"2021/03/06");
                     EXPECT_EQ(Date(d, 2), u"2021/03/07");
                     EXPECT_EQ(Date(d, 3), u"2021/03/08");
                     for (double v : d.Days()[1].values) EXPECT_EQ(v, 0);
                     for (double v : d.Days()[2].values) EXPECT_EQ(v, 0);
                     EXPECT_EQ(d.Days()[3].At(13, 0), 2);
                   }});
  // Each block has one thing wrong: the line name, the block kind, the time label, the year, or a
  // part of the stamp. All must be passed over quietly, without even an empty day. Month 00 and
  // day 00 would throw in DaysBetween, so they have to be caught before any date arithmetic.
  cases.push_back({"blocks that add nothing", SummationKind::kReport,
                   {SummationFileBuilder().Channels(1)
                        .Block(u"Hourly", u"Time", u"2021/03/05 01:00:00", {F{u"Sum", u"1"}})
                        .Block(u"Daily", u"Time", u"2021/03/05 01:00:00", {F{u"Inst", u"1"}})
                        .Block(u"Hourly", u"Elapsed Time", u"2021/03/05 01:00:00", {F{u"Inst", u"1"}})
                        .Hour(u"1989/12/31 01:00:00", {u"1"})
                        .Hour(u"2021/00/05 01:00:00", {u"1"})
                        .Hour(u"2021/03/00 01:00:00", {u"1"})
                        .Hour(u"2021/03/05 24:00:00", {u"1"})
                        .Hour(u"2021/03/05 12:60:00", {u"1"})},
                   [](CGSummationData& d) { EXPECT_FALSE(d.HasDays()); }});
  // Neither day outside the period leaves a trace: 9 March does not start the list, and 13 March
  // does not cause 11 and 12 March to be filled in.
  cases.push_back({"period", SummationKind::kReport,
                   {SummationFileBuilder().Channels(1)
                        .Hour(u"2021/03/09 12:00:00", {u"1"})
                        .Hour(u"2021/03/10 12:00:00", {u"2"})
                        .Hour(u"2021/03/13 12:00:00", {u"3"})},
                   [](CGSummationData& d) {
                     ASSERT_EQ(d.Days().size(), 1u);
                     EXPECT_EQ(Date(d, 0), u"2021/03/10");
                   },
                   true});
  // 1,001 channels: the header and the days keep 1,000.
  F wide(1001, u"1");
  // Index 999 is the last channel kept and 1000 the first one dropped. Their values differ from
  // each other and from the 1 elsewhere, so a cap that is off by one shows in the value read.
  wide[999] = u"999";
  wide[1000] = u"1000";
  cases.push_back({"1,001 channels", SummationKind::kReport,
                   {SummationFileBuilder().Channels(1001).Hour(u"2021/03/05 01:00:00", wide)},
                   [](CGSummationData& d) {
                     EXPECT_EQ(d.GetChannelTextCount(), 1000);
                     ASSERT_EQ(d.Days().size(), 1u);
                     EXPECT_EQ(d.Days()[0].columns, 1000);
                     EXPECT_EQ(d.Days()[0].At(1, 999), 999);
                   }});
  // The header is taken from the first file alone, so the days keep its 2 columns. From the second
  // file's five fields 3 and 4 are stored, and 5, 6 and 7 are dropped.
  cases.push_back({"a later file with more channels than the newest", SummationKind::kReport,
                   {SummationFileBuilder().Channels(2).Hour(u"2021/03/06 01:00:00", {u"1", u"2"}),
                    SummationFileBuilder().Channels(5).Hour(u"2021/03/07 01:00:00", {u"3", u"4", u"5", u"6", u"7"})},
                   [](CGSummationData& d) {
                     ASSERT_EQ(d.Days().size(), 2u);
                     EXPECT_EQ(d.Days()[1].columns, 2);
                     EXPECT_EQ(d.Days()[1].At(1, 1), 4);
                   }});
  // Integration report files: groups, members found by name, at most 50 a group.
  F many, colors;
  // One member more than a group holds. Even places name CH001 and odd ones "ch002" in small
  // letters, so the last member kept, at index 49, must come out as channel 1 and shows that names
  // match in any case.
  for (int i = 0; i < 51; ++i) {
    many.push_back(i % 2 ? u"ch002" : u"CH001");
    colors.push_back(std::u16string(1, static_cast<char16_t>(u'1' + i % 9)));
  }
  cases.push_back({"integration groups", SummationKind::kIntegration,
                   {SummationFileBuilder(SummationKind::kIntegration)
                        .Channels(F{u"CH001", u"CH002"}, u"m3 per hour")
                        .Group(u"Line A", u"3", {u"CH002", u"NONE"}, {u"255"})
                        .Group(u"Big", u"4", many, colors)
                        .Hour(u"2021/03/05 01:00:00", {u"1", u"2"})},
                   [](CGSummationData& d) {
                     ASSERT_EQ(d.GetGroupCount(), 2);
                     EXPECT_EQ(d.GetGroupName(0), u"Line A");
                     EXPECT_EQ(d.GetGroupNumber(0), 3);
                     // The unit is cut to seven characters: "m3 per hour" keeps "m3 per " with its
                     // trailing blank.
                     EXPECT_EQ(d.GetGroupUnit(0), u"m3 per ");
                     EXPECT_EQ(d.GetGroupChannelCount(0), 2);
                     EXPECT_EQ(d.GetGroupChannelIndex(0, 0), 1);
                     // A name that no channel has still takes a place in the group, with -1 as its
                     // index, so code that uses the index must test for that. Its colour was not
                     // given either and reads as 0.
                     EXPECT_EQ(d.GetGroupChannelIndex(0, 1), -1);
                     EXPECT_EQ(d.GetChannelColor(0, 0), 255);
                     EXPECT_EQ(d.GetChannelColor(0, 1), 0);
                     EXPECT_EQ(d.GetGroupChannelCount(1), 50);
                     EXPECT_EQ(d.GetGroupChannelIndex(1, 49), 1);
                     ASSERT_EQ(d.Days().size(), 1u);
                     EXPECT_EQ(d.Days()[0].At(1, 1), 2);
                   }});

  for (ReadCase& c : cases) {
    SCOPED_TRACE(c.what);
    test::TempFolder folder("summation_reader");
    ASSERT_TRUE(folder.ok());
    auto reader = MakeReader(c.kind);
    if (c.period) reader->SetRange(true, LocalStandard(2021, 3, 10, 0, 0, 0), LocalStandard(2021, 3, 12, 23, 59, 59));
    CGSummationData data;
    for (size_t i = 0; i < c.files.size(); ++i) {
      // One digit numbers the file, which is enough for ten files in a case. Integration files get
      // the .tre ending here too, and Open still has to accept them.
      const std::u16string name = u"f" + std::u16string(1, static_cast<char16_t>(u'0' + i)) + u".tre";
      ASSERT_TRUE(c.files[i].WriteTo(folder.path(), name));
      const CString path = CString(std::u16string(folder.path().begin(), folder.path().end())) + u"/" + name;
      ASSERT_EQ(reader->Open(path), 0);
      // Header and groups are read from the first file only, while hourly data is read from each
      // file into the same object. Reading the header again would replace the channel layout the
      // stored days were built on.
      if (i == 0) {
        reader->ReadChannelHeader(data);
        EXPECT_EQ(reader->GetSerialNo(), u"S0001");
        EXPECT_EQ(reader->GetModel(), u"KT2000");
        reader->ReadGroups(data);
      }
      reader->ReadHourlyData(data);
    }
    // Set after all reading, from the number of channel texts the header left, so it follows the
    // cap of 1,000 too.
    data.SetChannelCount(data.GetChannelTextCount());
    c.check(data);
  }
}

// Open goes by what a file holds: 0 means it opened and 6 that it is not of the reader's kind.
// "Inst" is found in any letter case, but "Hourly" must be a whole entry between the plus signs,
// so "Daily+Hourly2" does not count.
TEST(SummationReaderTest, FilesOfAnotherKindDoNotOpen) {
  test::TempFolder folder("summation_open");
  ASSERT_TRUE(folder.ok());
  const CString dir(std::u16string(folder.path().begin(), folder.path().end()));
  struct Case {
    const char* what;
    SummationKind reader;
    SummationFileBuilder file;
    int code;
  } cases[] = {
      {"report", SummationKind::kReport, SummationFileBuilder().Channels(1), 0},
      {"manual sample", SummationKind::kReport, SummationFileBuilder().KindText(u"Manual Sample Data").Channels(1), 6},
      {"integration report as report", SummationKind::kReport, SummationFileBuilder(SummationKind::kIntegration), 6},
      {"no Inst", SummationKind::kReport, SummationFileBuilder().MathSet({u"Ave", u"Sum"}), 6},
      {"inst in any case", SummationKind::kReport, SummationFileBuilder().MathSet({u"Ave", u"iNST"}), 0},
      {"no Hourly", SummationKind::kReport, SummationFileBuilder().FileData(u"Daily+Monthly"), 6},
      {"Hourly only as part", SummationKind::kReport, SummationFileBuilder().FileData(u"Daily+Hourly2"), 6},
      {"integration report", SummationKind::kIntegration,
       SummationFileBuilder(SummationKind::kIntegration).Channels(1).Group(u"G", u"1", {u"CH001"}, {u"1"}).Hour(
           u"2021/03/05 01:00:00", {u"1"}),
       0},
      // Without groups the parser finds no data part: the file opens and holds no block.
      {"integration report without groups", SummationKind::kIntegration,
       SummationFileBuilder(SummationKind::kIntegration).Channels(1).Hour(u"2021/03/05 01:00:00", {u"1"}), 0},
      {"report as integration report", SummationKind::kIntegration,
       SummationFileBuilder().Channels(1).Group(u"G", u"1", {u"CH001"}, {u"1"}).Hour(u"2021/03/05 01:00:00", {u"1"}),
       6},
  };
  int i = 0;
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each row writes a file of its own, ka.tre, kb.tre and so on, and opens it with a new reader,
    // so nothing carries over from the row before.
    const std::u16string name = u"k" + std::u16string(1, static_cast<char16_t>(u'a' + i++)) + u".tre";
    ASSERT_TRUE(c.file.WriteTo(folder.path(), name));
    EXPECT_EQ(MakeReader(c.reader)->Open(dir + u"/" + name), c.code);
  }
  // A file that is not there: the report reader says 6, the integration report reader the
  // parser's own code.
  EXPECT_EQ(CTSVSummationReportFileOprt().Open(dir + u"/missing.tre"), 6);
  // Any code but 0 will do here, so the test does not depend on the parser's numbering.
  EXPECT_NE(CTSVSummationTRIFileOprt().Open(dir + u"/missing.tri"), 0);
}

}  // namespace
}  // namespace ost
