#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/ZoneTime.h"
#include "tests/platform/PosixZone.h"

namespace ost {
namespace {

using test::PosixRule;
using test::ScopedTz;

_SFATimeZone Record(int32_t bias, uint8_t sm, uint8_t sw, uint8_t sd, uint8_t sh, uint8_t dm, uint8_t dw, uint8_t dd,
                    uint8_t dh) {
  _SFATimeZone r{};
  r.bias = bias;
  r.standardMonth = sm;
  r.standardWeek = sw;
  r.standardDayOfWeek = sd;
  r.standardHour = sh;
  r.daylightMonth = dm;
  r.daylightWeek = dw;
  r.daylightDayOfWeek = dd;
  r.daylightHour = dh;
  return r;
}

DateFields Fields(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
  return {static_cast<uint16_t>(y), static_cast<uint16_t>(mo), static_cast<uint16_t>(d),
          static_cast<uint16_t>(h), static_cast<uint16_t>(mi), static_cast<uint16_t>(s)};
}

std::u16string Text(const CString& s) { return s.str(); }

struct RecordCase {
  const char* name;
  _SFATimeZone record;
};
// Test names carry the case name, not a dump of the record.
void PrintTo(const RecordCase& c, std::ostream* os) { *os << c.name; }

// Zone records as data files carry them: northern and southern hemisphere, week-5 rules, a
// midnight change, half-hour offsets, and zones without daylight time.
const RecordCase kRecords[] = {
    {"UsEastern", Record(300, 11, 1, 0, 2, 3, 2, 0, 2)},
    {"CentralEurope", Record(-60, 10, 5, 0, 3, 3, 5, 0, 2)},
    {"Sydney", Record(-600, 4, 1, 0, 3, 10, 1, 0, 2)},
    {"SouthernMidnight", Record(240, 4, 1, 0, 0, 9, 1, 0, 0)},
    {"Week5Weekdays", Record(-120, 10, 5, 4, 23, 4, 5, 5, 0)},
    {"Newfoundland", Record(210, 11, 1, 0, 2, 3, 2, 0, 2)},
    {"Tokyo", Record(-540, 0, 0, 0, 0, 0, 0, 0, 0)},
    {"India", Record(-330, 0, 0, 0, 0, 0, 0, 0, 0)},
};

class RecordAgainstCLibrary : public ::testing::TestWithParam<RecordCase> {};

TEST_P(RecordAgainstCLibrary, SecondsToLocalAndBackOverAYear) {
  const TIME_ZONE_INFORMATION z = TimeZoneFromRecord(GetParam().record);
  ScopedTz tz(PosixRule(z));
  for (int year : {2021, 2024, 2040}) {
    test::YearCheck c = test::CheckYearAgainstCLibrary(
        z, year, 3600, [&](int64_t t) { return UtcSecondsToLocalTime(z, t); },
        [&](const SYSTEMTIME& l) {
          return LocalTimeToUtcSeconds(z, Fields(l.wYear, l.wMonth, l.wDay, l.wHour, l.wMinute, l.wSecond));
        });
    EXPECT_EQ(0, c.mismatches) << PosixRule(z) << " in " << year;
    int changes = z.DaylightDate.wMonth == 0 ? 0 : 1;
    EXPECT_EQ(changes, c.skipped);
    EXPECT_EQ(changes, c.repeated);
  }
}

INSTANTIATE_TEST_SUITE_P(Records, RecordAgainstCLibrary, ::testing::ValuesIn(kRecords),
                         [](const auto& info) { return std::string(info.param.name); });

// UTC seconds to local time through the UTC SYSTEMTIME and the system's conversion of it.
SYSTEMTIME ThroughSystemTimes(const TIME_ZONE_INFORMATION& usable, int64_t seconds) {
  constexpr int64_t kFirst = -kFileTimeUnixEpoch / kFileTimeUnitsPerSecond;
  constexpr int64_t kLast = (kFileTimeMax - kFileTimeUnixEpoch) / kFileTimeUnitsPerSecond;
  SYSTEMTIME utc{}, local{};
  if (seconds < kFirst || seconds > kLast ||
      !FileTimeValueToSystemTime(seconds * kFileTimeUnitsPerSecond + kFileTimeUnixEpoch, utc) ||
      !SystemTimeToTzSpecificLocalTime(&usable, &utc, &local))
    return SYSTEMTIME{};
  return local;
}

// A zone made usable once converts every instant as the zone given each time does: the record
// zones, one whose daylight rule cannot be applied and ones of extreme biases, at the seconds
// around each year's changes and at the ends of the convertible range.
TEST(ZoneTime, AZoneMadeUsableOnceConvertsAsTheZoneItself) {
  std::vector<TIME_ZONE_INFORMATION> zones;
  for (const RecordCase& c : kRecords) zones.push_back(TimeZoneFromRecord(c.record));
  zones.push_back(TimeZoneFromRecord(Record(-60, 10, 0, 9, 3, 3, 5, 0, 2)));
  for (const int32_t bias : {INT32_MIN, INT32_MAX, -100000, 100000}) {
    TIME_ZONE_INFORMATION z = TimeZoneFromRecord(Record(-60, 10, 5, 0, 3, 3, 5, 0, 2));
    z.Bias = bias;
    zones.push_back(z);
    z.DaylightBias = bias;
    zones.push_back(z);
  }
  std::vector<int64_t> instants = {0, -1, INT64_MIN, INT64_MAX, INT32_MIN, INT32_MAX, -11644473600, -11644473601,
                                   910692730085, 910692730086};
  // The first second of the year 30828 (where a UTC SYSTEMTIME no longer goes) and the one before.
  instants.insert(instants.end(), {910670515199, 910670515200});
  for (const int year : {1601, 1970, 2021, 2024, 30827})
    for (const auto& z : zones)
      for (const SYSTEMTIME& rule : {z.DaylightDate, z.StandardDate}) {
        if (rule.wMonth == 0) continue;
        const SYSTEMTIME date = NthWeekdayDate(rule, year);
        const int64_t wall = DaysFromCivil(year, rule.wMonth, date.wDay == 0 ? 1 : date.wDay) * 86400 + rule.wHour * 3600;
        for (const int64_t around : {-7201, -3601, -3600, -1, 0, 1, 3599, 3600, 7200})
          for (const int64_t offset : {int64_t{0}, int64_t{z.Bias} * 60, (int64_t{z.Bias} + z.DaylightBias) * 60})
            instants.push_back(wall + offset + around);
      }
  for (size_t i = 0; i < zones.size(); ++i) {
    const TIME_ZONE_INFORMATION usable = UsableTimeZone(zones[i]);
    for (const int64_t t : instants) {
      const SYSTEMTIME a = UtcSecondsToLocalTime(zones[i], t), b = UtcSecondsToLocalTimeInUsable(usable, t);
      EXPECT_TRUE(a.wYear == b.wYear && a.wMonth == b.wMonth && a.wDay == b.wDay && a.wDayOfWeek == b.wDayOfWeek &&
                  a.wHour == b.wHour && a.wMinute == b.wMinute && a.wSecond == b.wSecond &&
                  a.wMilliseconds == b.wMilliseconds)
          << i << " " << t;
      // The conversion on file times answers as the one through SYSTEMTIMEs.
      const SYSTEMTIME c = ThroughSystemTimes(usable, t);
      EXPECT_EQ(0, std::memcmp(&b, &c, sizeof b)) << i << " " << t;
    }
  }
}

TEST(ZoneRecord, ToTheSystemStructureAndBack) {
  TIME_ZONE_INFORMATION z = TimeZoneFromRecord(Record(-60, 10, 5, 0, 3, 3, 5, 0, 2));
  EXPECT_EQ(-60, z.Bias);
  EXPECT_EQ(0, z.StandardBias);
  EXPECT_EQ(-60, z.DaylightBias);
  EXPECT_EQ(10, z.StandardDate.wMonth);
  EXPECT_EQ(5, z.StandardDate.wDay);
  EXPECT_EQ(3, z.StandardDate.wHour);
  EXPECT_EQ(0, z.StandardDate.wYear);
  EXPECT_EQ(3, z.DaylightDate.wMonth);
  EXPECT_EQ(2, z.DaylightDate.wHour);
  EXPECT_EQ(0, z.StandardName[0]);
  EXPECT_EQ(0, z.DaylightName[0]);
  _SFATimeZone back = ZoneRecordFromTimeZone(z);
  EXPECT_EQ(-60, back.bias);
  EXPECT_EQ(10, back.standardMonth);
  EXPECT_EQ(5, back.standardWeek);
  EXPECT_EQ(0, back.standardDayOfWeek);
  EXPECT_EQ(3, back.standardHour);
  EXPECT_EQ(3, back.daylightMonth);
  EXPECT_EQ(5, back.daylightWeek);
  EXPECT_EQ(2, back.daylightHour);

  // Week and weekday outside their ranges become 0xFFFF.
  TIME_ZONE_INFORMATION odd = TimeZoneFromRecord(Record(0, 10, 0, 7, 3, 3, 6, 9, 2));
  EXPECT_EQ(0xFFFF, odd.StandardDate.wDay);
  EXPECT_EQ(0xFFFF, odd.StandardDate.wDayOfWeek);
  EXPECT_EQ(0xFFFF, odd.DaylightDate.wDay);
  EXPECT_EQ(0xFFFF, odd.DaylightDate.wDayOfWeek);
}

TEST(ZoneRecord, WithoutDaylightRuleNoHourStartsDaylightTime) {
  TIME_ZONE_INFORMATION z = TimeZoneFromRecord(Record(-540, 0, 0, 0, 0, 0, 0, 0, 0));
  EXPECT_EQ(0, z.DaylightDate.wMonth);
  for (int month = 1; month <= 12; ++month)
    for (int day = 1; day <= 28; day += 3)
      for (int hour = 0; hour < 24; ++hour) EXPECT_FALSE(IsDaylightStartHour(z, Fields(2021, month, day, hour)));
}

TEST(ZoneRecord, AnUnusableDaylightRuleMeansStandardTimeAllYear) {
  // Week 0 and weekday 9 cannot be applied: the zone keeps its bias all year.
  TIME_ZONE_INFORMATION z = TimeZoneFromRecord(Record(-60, 10, 0, 9, 3, 3, 5, 0, 2));
  int64_t july = DaysFromCivil(2021, 7, 1) * 86400;
  SYSTEMTIME local = UtcSecondsToLocalTime(z, july);
  EXPECT_EQ(1, local.wHour);
  EXPECT_EQ(july, LocalTimeToUtcSeconds(z, Fields(2021, 7, 1, 1)));
}

TEST(NthWeekdayDate, RulesInAYear) {
  TIME_ZONE_INFORMATION us = TimeZoneFromRecord(kRecords[0].record);
  SYSTEMTIME start = NthWeekdayDate(us.DaylightDate, 2021);
  EXPECT_EQ(3, start.wMonth);
  EXPECT_EQ(14, start.wDay);
  EXPECT_EQ(2, start.wHour);
  EXPECT_TRUE(IsDaylightStartHour(us, Fields(2021, 3, 14, 2)));
  EXPECT_FALSE(IsDaylightStartHour(us, Fields(2021, 3, 14, 3)));
  EXPECT_FALSE(IsDaylightStartHour(us, Fields(2021, 3, 7, 2)));
  // Week 5 in a month with four such weekdays gives the fourth: February 2021 has four Sundays.
  SYSTEMTIME rule{};
  rule.wMonth = 2;
  rule.wDay = 5;
  rule.wDayOfWeek = 0;
  EXPECT_EQ(28, NthWeekdayDate(rule, 2021).wDay);
  rule.wDay = 0xFFFF;
  EXPECT_EQ(0, NthWeekdayDate(rule, 2021).wDay);
}

TEST(ZoneTime, EpochInAPlainZoneAndOutOfRangeSeconds) {
  TIME_ZONE_INFORMATION utc = TimeZoneFromRecord(Record(0, 0, 0, 0, 0, 0, 0, 0, 0));
  SYSTEMTIME st = UtcSecondsToLocalTime(utc, 0);
  EXPECT_EQ(1970, st.wYear);
  EXPECT_EQ(1, st.wMonth);
  EXPECT_EQ(1, st.wDay);
  EXPECT_EQ(0, st.wHour);
  EXPECT_EQ(0, st.wMinute);
  EXPECT_EQ(0, st.wSecond);
  EXPECT_EQ(4, st.wDayOfWeek);
  EXPECT_EQ(0, UtcSecondsToLocalTime(utc, INT64_MAX).wYear);
  EXPECT_EQ(0, UtcSecondsToLocalTime(utc, -20'000'000'000).wYear);
  EXPECT_EQ(kNoSeconds, LocalTimeToUtcSeconds(utc, Fields(2021, 13, 1)));
  EXPECT_EQ(kNoSeconds, LocalTimeToUtcSeconds(utc, Fields(2021, 2, 29)));
  EXPECT_EQ(-86400, LocalTimeToUtcSeconds(utc, Fields(1969, 12, 31)));
}

TEST(ZoneTime, FieldsKeepTheMilliseconds) {
  SYSTEMTIME st{};
  st.wMilliseconds = 321;
  FieldsToSystemTime(Fields(2024, 3, 7, 8, 9, 10), st);
  EXPECT_EQ(2024, st.wYear);
  EXPECT_EQ(7, st.wDay);
  EXPECT_EQ(4, st.wDayOfWeek);  // a Thursday
  EXPECT_EQ(10, st.wSecond);
  EXPECT_EQ(321, st.wMilliseconds);
}

// Export start times: the wall time plus the answer is standard time, and the daylight rule takes
// every such standard time back to the wall time, in both hemispheres and at both changes.
TEST(ZoneTime, ExportStartTimesRoundTripThroughTheDaylightRule) {
  for (int index : {0, 1, 2, 3}) {
    TIME_ZONE_INFORMATION z = TimeZoneFromRecord(kRecords[index].record);
    int daylightHours = 0;
    for (int64_t t = DaysFromCivil(2024, 1, 1) * 86400; t < DaysFromCivil(2025, 1, 1) * 86400; t += 1800) {
      int64_t wall = 0;
      int64_t adjust = ConvertStartTimeForExport(z, t, wall);
      SYSTEMTIME expected = UtcSecondsToLocalTime(z, t);
      int64_t standard = wall + adjust;
      SYSTEMTIME shown;
      bool moved = ApplyDaylightRule(z, standard, shown);
      ASSERT_EQ(adjust != 0, moved) << kRecords[index].name << " at " << t;
      ASSERT_EQ(wall, standard) << kRecords[index].name << " at " << t;
      ASSERT_EQ(expected.wHour, shown.wHour);
      ASSERT_EQ(expected.wDay, shown.wDay);
      if (moved) ++daylightHours;
    }
    EXPECT_GT(daylightHours, 0) << kRecords[index].name;
  }
}

TEST(ZoneTime, SouthernZoneIsInDaylightTimeInDecember) {
  TIME_ZONE_INFORMATION sydney = TimeZoneFromRecord(kRecords[2].record);
  SYSTEMTIME st = UtcSecondsToLocalTime(sydney, DaysFromCivil(2021, 12, 15) * 86400);
  EXPECT_EQ(11, st.wHour);  // UTC+11
  int64_t standard = 0;
  SYSTEMTIME shown;
  SYSTEMTIME dec{};
  dec.wYear = 2021;
  dec.wMonth = 12;
  dec.wDay = 15;
  dec.wHour = 10;
  ASSERT_TRUE(SystemTimeToFileTimeValue(dec, standard));
  EXPECT_TRUE(ApplyDaylightRule(sydney, standard, shown));
  EXPECT_EQ(11, shown.wHour);
}

TEST(ZoneTime, ZoneWithoutDaylightExportsWallTime) {
  TIME_ZONE_INFORMATION tokyo = TimeZoneFromRecord(kRecords[6].record);
  int64_t wall = 0;
  EXPECT_EQ(0, ConvertStartTimeForExport(tokyo, 0, wall));
  EXPECT_EQ(kFileTimeUnixEpoch + 9 * 3600 * kFileTimeUnitsPerSecond, wall);
  SYSTEMTIME shown;
  EXPECT_FALSE(ApplyDaylightRule(tokyo, wall, shown));
  EXPECT_EQ(9, shown.wHour);
}

TEST(ZoneFormat, UtcOffsets) {
  CString s;
  FormatUtcOffset(-540, s);
  EXPECT_EQ(u" (UTC+09:00)", Text(s));
  FormatUtcOffset(300, s);
  EXPECT_EQ(u" (UTC-05:00)", Text(s));
  FormatUtcOffset(0, s);
  EXPECT_EQ(u" (UTC+00:00)", Text(s));
  FormatUtcOffset(-345, s);
  EXPECT_EQ(u" (UTC+05:45)", Text(s));
  FormatUtcOffset(210, s);
  EXPECT_EQ(u" (UTC-03:30)", Text(s));
}

struct DateCase {
  int kind;
  int order;
  int names;
  const char16_t* text;
};

TEST(ZoneFormat, DatesByKindAndOrder) {
  SYSTEMTIME st{};
  FieldsToSystemTime(Fields(2024, 3, 7), st);
  const DateCase cases[] = {
      {0, 3, 1, u"07.MAR.2024"}, {0, 0, 0, u"2024/03/07"}, {1, 0, 0, u"2024/03"},    {2, 0, 0, u"03/07"},
      {0, 1, 0, u"03/07/2024"},  {1, 1, 0, u"03/2024"},    {2, 1, 0, u"03/07"},      {0, 2, 0, u"07/03/2024"},
      {1, 2, 0, u"03/2024"},     {2, 2, 0, u"07/03"},      {0, 3, 0, u"07.03.2024"}, {1, 3, 0, u"03.2024"},
      {2, 3, 0, u"07.03"},       {0, 4, 0, u"07-03-2024"}, {1, 4, 1, u"MAR-2024"},   {2, 4, 1, u"07-MAR"},
  };
  for (const DateCase& c : cases) {
    CString s;
    FormatDateText(c.kind, c.order, c.names, st, s);
    EXPECT_EQ(c.text, Text(s)) << c.kind << "/" << c.order;
  }
  CString kept(u"unchanged");
  FormatDateText(0, 5, 0, st, kept);
  EXPECT_EQ(u"unchanged", Text(kept));
  FormatDateText(0, -1, 0, st, kept);
  EXPECT_EQ(u"unchanged", Text(kept));
  for (int month = 1; month <= 12; ++month) {
    st.wMonth = static_cast<uint16_t>(month);
    CString s;
    FormatDateText(1, 4, 1, st, s);
    const char16_t* names[] = {u"JAN", u"FEB", u"MAR", u"APR", u"MAY", u"JUN",
                               u"JUL", u"AUG", u"SEP", u"OCT", u"NOV", u"DEC"};
    EXPECT_EQ(std::u16string(names[month - 1]) + u"-2024", Text(s));
  }
}

TEST(ZoneFormat, DateAndTimeInTheZone) {
  TIME_ZONE_INFORMATION europe = TimeZoneFromRecord(kRecords[1].record);
  // 2024-07-01 10:00:05 UTC is 12:00:05 in summer time.
  int64_t seconds = DaysFromCivil(2024, 7, 1) * 86400 + 10 * 3600 + 5;
  CString s;
  FormatDateTimeText(europe, 0, 3, 0, seconds, 42, s);
  EXPECT_EQ(u"01.07.2024 12:00:05.042", Text(s));
  SYSTEMTIME st = UtcSecondsToLocalTime(europe, seconds);
  FormatTimeOfDay(st, 7, s);
  EXPECT_EQ(u"12:00:05.007", Text(s));
  EXPECT_EQ(std::u16string(u"TimeZone"), kTimeZoneValueName);
}

// The digits are written by hand; they must read as the C library's "%d", "%02d" and "%03d"
// write them, for the odd fields a damaged file gives too.
TEST(ZoneFormat, NumbersReadAsTheCLibraryWritesThem) {
  const int milliseconds[] = {0, 7, 42, 999, 1000, 123456, -1, -42, -1000, INT32_MAX, INT32_MIN};
  SYSTEMTIME st{};
  st.wHour = 3;
  st.wMinute = 59;
  st.wSecond = 0;
  for (int ms : milliseconds) {
    CString s, expected;
    FormatTimeOfDay(st, ms, s);
    expected.Format(u"%02d:%02d:%02d.%03d", 3, 59, 0, ms);
    EXPECT_EQ(Text(expected), Text(s)) << ms;
  }
  const uint16_t fields[][3] = {{2024, 3, 7}, {0, 0, 0}, {7, 12, 31}, {987, 99, 100}, {65535, 65535, 65535}};
  for (const auto& f : fields) {
    st.wYear = f[0];
    st.wMonth = f[1];
    st.wDay = f[2];
    CString s, expected;
    FormatDateText(0, 0, 0, st, s);
    expected.Format(u"%d/%02d/%02d", f[0], f[1], f[2]);
    EXPECT_EQ(Text(expected), Text(s)) << f[0];
  }
  st.wHour = 65535;
  st.wMinute = 100;
  st.wSecond = 9;
  CString s, expected;
  FormatTimeOfDay(st, 5, s);
  expected.Format(u"%02d:%02d:%02d.%03d", 65535, 100, 9, 5);
  EXPECT_EQ(Text(expected), Text(s));
}

}  // namespace
}  // namespace ost
