#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/TimeZone.h"
#include "tests/platform/PosixZone.h"
#include "tests/support/TempFolder.h"

namespace ost {
namespace {

using test::CheckYearAgainstCLibrary;
using test::PosixRule;
using test::Rule;
using test::ScopedTz;
using test::Zone;

SYSTEMTIME ToLocal(const TIME_ZONE_INFORMATION& z, int64_t seconds) {
  SYSTEMTIME utc{}, local{};
  FileTimeValueToSystemTime(seconds * kFileTimeUnitsPerSecond + kFileTimeUnixEpoch, utc);
  EXPECT_TRUE(SystemTimeToTzSpecificLocalTime(&z, &utc, &local));
  return local;
}

int64_t ToUtc(const TIME_ZONE_INFORMATION& z, const SYSTEMTIME& local) {
  SYSTEMTIME utc{};
  EXPECT_TRUE(TzSpecificLocalTimeToSystemTime(&z, &local, &utc));
  return test::WallOfSystemTime(utc);
}

TEST(TransitionDate, WeeksOfTheMonth) {
  SYSTEMTIME d;
  ASSERT_TRUE(TransitionDate(Rule(3, 2, 0, 2), 2021, d));
  EXPECT_EQ(14, d.wDay);
  EXPECT_EQ(2, d.wHour);
  EXPECT_EQ(0, d.wDayOfWeek);
  // February 2021 has four Sundays: week 5 is the fourth; March 2021 has five.
  ASSERT_TRUE(TransitionDate(Rule(2, 5, 0, 2), 2021, d));
  EXPECT_EQ(28, d.wDay);
  ASSERT_TRUE(TransitionDate(Rule(3, 5, 0, 2), 2021, d));
  EXPECT_EQ(28, d.wDay);
  ASSERT_TRUE(TransitionDate(Rule(5, 5, 1, 2), 2021, d));  // 31 May 2021, a Monday
  EXPECT_EQ(31, d.wDay);
  ASSERT_TRUE(TransitionDate(Rule(2, 5, 4, 2), 2024, d));  // 29 February 2024, a Thursday
  EXPECT_EQ(29, d.wDay);
  for (const SYSTEMTIME& bad :
       {Rule(0, 1, 0, 2), Rule(13, 1, 0, 2), Rule(3, 0, 0, 2), Rule(3, 6, 0, 2), Rule(3, 2, 7, 2), Rule(3, 2, 0, 24)})
    EXPECT_FALSE(TransitionDate(bad, 2021, d));
}

// Zones the C library can judge: a rule each, checked over three years (one a leap year, one
// beyond 2038) in half-hour steps.
struct ZoneCase {
  const char* name;
  TIME_ZONE_INFORMATION zone;
};
// Test names carry the case name, not a dump of the record.
void PrintTo(const ZoneCase& c, std::ostream* os) { *os << c.name; }

const ZoneCase kZones[] = {
    {"UsEastern", Zone(300, Rule(11, 1, 0, 2), Rule(3, 2, 0, 2))},
    {"CentralEurope", Zone(-60, Rule(10, 5, 0, 3), Rule(3, 5, 0, 2))},
    {"Sydney", Zone(-600, Rule(4, 1, 0, 3), Rule(10, 1, 0, 2))},
    {"MidnightSouthern", Zone(240, Rule(4, 1, 0, 0), Rule(9, 1, 0, 0))},
    {"LordHoweHalfHour", Zone(-630, Rule(4, 1, 0, 2), Rule(10, 1, 0, 2), -30)},
    {"NewfoundlandMinutes", Zone(210, Rule(11, 1, 0, 2, 1), Rule(3, 2, 0, 2, 1))},
    {"Week5Weekdays", Zone(-120, Rule(10, 5, 4, 23), Rule(4, 5, 5, 0))},
    {"Week4Southern", Zone(180, Rule(2, 3, 0, 0), Rule(10, 4, 6, 22))},
    {"Tokyo", Zone(-540, SYSTEMTIME{}, SYSTEMTIME{})},
    {"IndiaNoDaylight", Zone(-330, SYSTEMTIME{}, SYSTEMTIME{})},
};

class ZoneAgainstCLibrary : public ::testing::TestWithParam<ZoneCase> {};

TEST_P(ZoneAgainstCLibrary, UtcToLocalAndBackOverAYear) {
  const TIME_ZONE_INFORMATION& z = GetParam().zone;
  ScopedTz tz(PosixRule(z));
  for (int year : {2021, 2024, 2041}) {
    test::YearCheck c = CheckYearAgainstCLibrary(
        z, year, 1800, [&](int64_t t) { return ToLocal(z, t); }, [&](const SYSTEMTIME& l) { return ToUtc(z, l); });
    EXPECT_EQ(0, c.mismatches) << PosixRule(z) << " in " << year;
    // The skipped and repeated local times were met (none in a zone without daylight time).
    int expected = z.DaylightDate.wMonth == 0 ? 0 : -z.DaylightBias / 30;
    EXPECT_EQ(expected, c.skipped) << year;
    EXPECT_EQ(expected, c.repeated) << year;
  }
}

INSTANTIATE_TEST_SUITE_P(Zones, ZoneAgainstCLibrary, ::testing::ValuesIn(kZones),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ZoneConversion, SkippedAndRepeatedHoursFollowWindows) {
  const TIME_ZONE_INFORMATION z = kZones[0].zone;  // US Eastern
  SYSTEMTIME local{};
  local.wYear = 2021;
  local.wMonth = 3;
  local.wDay = 14;
  local.wHour = 2;
  local.wMinute = 30;  // does not exist: taken as daylight time
  EXPECT_EQ(test::WallOfSystemTime(local) + (300 - 60) * 60, ToUtc(z, local));
  local.wMonth = 11;
  local.wDay = 7;
  local.wHour = 1;  // occurs twice: the first, daylight instant
  EXPECT_EQ(test::WallOfSystemTime(local) + (300 - 60) * 60, ToUtc(z, local));
  local.wHour = 2;  // after the change: standard time
  EXPECT_EQ(test::WallOfSystemTime(local) + 300 * 60, ToUtc(z, local));
}

TEST(ZoneConversion, SouthernZoneIsInDaylightTimeInDecember) {
  const TIME_ZONE_INFORMATION z = kZones[2].zone;  // Sydney
  int64_t utc = (DaysFromCivil(2021, 12, 15) * 86400 + 12 * 3600) * kFileTimeUnitsPerSecond + kFileTimeUnixEpoch;
  EXPECT_EQ(TIME_ZONE_ID_DAYLIGHT, ZoneIdAtUtc(z, utc));
  SYSTEMTIME local = ToLocal(z, (utc - kFileTimeUnixEpoch) / kFileTimeUnitsPerSecond);
  EXPECT_EQ(23, local.wHour);  // UTC+11
  utc = (DaysFromCivil(2021, 6, 15) * 86400) * kFileTimeUnitsPerSecond + kFileTimeUnixEpoch;
  EXPECT_EQ(TIME_ZONE_ID_STANDARD, ZoneIdAtUtc(z, utc));
}

TEST(ZoneConversion, UnusableRecordsAndTimesFail) {
  SYSTEMTIME utc{}, out{};
  utc.wYear = 2021;
  utc.wMonth = 6;
  utc.wDay = 1;
  TIME_ZONE_INFORMATION badWeek = Zone(0, Rule(10, 9, 0, 2), Rule(3, 2, 0, 2));
  EXPECT_FALSE(SystemTimeToTzSpecificLocalTime(&badWeek, &utc, &out));
  EXPECT_EQ(TIME_ZONE_ID_INVALID, ZoneIdAtUtc(badWeek, 0));
  // A negative instant is no time, in a zone of any offset (a zero one included).
  for (const int bias : {0, -60, 300}) {
    const TIME_ZONE_INFORMATION usable = Zone(bias, Rule(10, 5, 0, 3), Rule(3, 5, 0, 2), bias == 0 ? 0 : -60);
    for (const int64_t instant : {int64_t{-1}, int64_t{-36'000'000'000}, INT64_MIN}) {
      EXPECT_EQ(TIME_ZONE_ID_INVALID, ZoneIdAtUtc(usable, instant)) << bias << " " << instant;
      EXPECT_EQ(TIME_ZONE_ID_INVALID, ZoneIdAtUtcUncached(usable, instant)) << bias << " " << instant;
    }
  }
  TIME_ZONE_INFORMATION noEnd = Zone(0, SYSTEMTIME{}, Rule(3, 2, 0, 2));
  EXPECT_FALSE(SystemTimeToTzSpecificLocalTime(&noEnd, &utc, &out));
  TIME_ZONE_INFORMATION plain = Zone(0, SYSTEMTIME{}, SYSTEMTIME{});
  utc.wMonth = 13;
  EXPECT_FALSE(SystemTimeToTzSpecificLocalTime(&plain, &utc, &out));
  EXPECT_FALSE(TzSpecificLocalTimeToSystemTime(&plain, &utc, &out));
  // Absolute dates: the same month and day every year.
  TIME_ZONE_INFORMATION absolute = Zone(0, Rule(10, 20, 0, 2), Rule(4, 10, 0, 2));
  absolute.StandardDate.wYear = absolute.DaylightDate.wYear = 2000;
  utc.wMonth = 6;
  ASSERT_TRUE(SystemTimeToTzSpecificLocalTime(&absolute, &utc, &out));
  EXPECT_EQ(1, out.wHour);
}

// The PC's zone read from tzdata gives a record that converts as the C library does.
struct PcZoneCase {
  const char* tz;
  int bias;
  int daylightBias;     // 0: no daylight time
  SYSTEMTIME daylight;  // expected rules (when daylight time is used)
  SYSTEMTIME standard;
};
void PrintTo(const PcZoneCase& c, std::ostream* os) { *os << c.tz; }

const PcZoneCase kPcZones[] = {
    {"America/New_York", 300, -60, Rule(3, 2, 0, 2), Rule(11, 1, 0, 2)},
    {"Europe/Berlin", -60, -60, Rule(3, 5, 0, 2), Rule(10, 5, 0, 3)},
    {"Australia/Sydney", -600, -60, Rule(10, 1, 0, 2), Rule(4, 1, 0, 3)},
    {"Australia/Lord_Howe", -630, -30, Rule(10, 1, 0, 2), Rule(4, 1, 0, 2)},
    {"America/St_Johns", 210, -60, Rule(3, 2, 0, 2), Rule(11, 1, 0, 2)},
    {"Europe/Dublin", 0, -60, Rule(3, 5, 0, 1), Rule(10, 5, 0, 2)},
    {"Asia/Tokyo", -540, 0, {}, {}},
    {"Asia/Kolkata", -330, 0, {}, {}},
    {"UTC", 0, 0, {}, {}},
};

class PcZone : public ::testing::TestWithParam<PcZoneCase> {};

TEST_P(PcZone, RecordFromTzdataMatchesTheCLibrary) {
  const PcZoneCase& p = GetParam();
  if (!test::ZoneFileExists(p.tz)) GTEST_SKIP() << p.tz << " is not in tzdata";
  ScopedTz tz(p.tz);
  TIME_ZONE_INFORMATION z;
  ASSERT_TRUE(PcTimeZoneForYear(2024, z));
  EXPECT_EQ(p.bias, z.Bias);
  EXPECT_EQ(p.daylightBias, z.DaylightBias);
  if (p.daylightBias != 0) {
    for (auto [got, want] : {std::pair{z.DaylightDate, p.daylight}, std::pair{z.StandardDate, p.standard}}) {
      EXPECT_EQ(want.wMonth, got.wMonth);
      EXPECT_EQ(want.wDay, got.wDay);
      EXPECT_EQ(want.wDayOfWeek, got.wDayOfWeek);
      EXPECT_EQ(want.wHour, got.wHour);
    }
  } else {
    EXPECT_EQ(0, z.DaylightDate.wMonth);
  }
  test::YearCheck c = CheckYearAgainstCLibrary(
      z, 2024, 1800, [&](int64_t t) { return ToLocal(z, t); }, [&](const SYSTEMTIME& l) { return ToUtc(z, l); });
  EXPECT_EQ(0, c.mismatches);
}

INSTANTIATE_TEST_SUITE_P(Tzdata, PcZone, ::testing::ValuesIn(kPcZones), [](const auto& info) {
  std::string n = info.param.tz;
  for (char& ch : n)
    if (ch == '/') ch = '_';
  return n;
});

TEST(PcZone, CurrentZoneAndNullZoneUseTheCLibrary) {
  ScopedTz tz("UTC");
  TIME_ZONE_INFORMATION z;
  EXPECT_EQ(TIME_ZONE_ID_UNKNOWN, GetTimeZoneInformation(&z));
  EXPECT_EQ(0, z.Bias);
  EXPECT_EQ(std::u16string(u"UTC"), std::u16string(z.StandardName));

  ScopedTz berlin("Europe/Berlin");
  SYSTEMTIME utc{}, local{};
  utc.wYear = 2030;
  utc.wMonth = 7;
  utc.wDay = 1;
  utc.wHour = 10;
  ASSERT_TRUE(SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local));
  EXPECT_EQ(12, local.wHour);
  SYSTEMTIME back{};
  ASSERT_TRUE(TzSpecificLocalTimeToSystemTime(nullptr, &local, &back));
  EXPECT_EQ(10, back.wHour);
}

namespace zonefile {

// Puts `text` at `path` as a new file (another inode), as setting the system's zone does.
void PlaceFile(const std::string& path, const std::string& text) {
  {
    std::ofstream out(path + ".new", std::ios::binary);
    out << text;
  }
  std::filesystem::rename(path + ".new", path);
}

}  // namespace zonefile

// The zone file is looked at again once a second has passed since its last look, at once for
// another path or when the clock went back; a file that is not there has the empty key.
TEST(ZoneFileLook, LooksAgainOnceASecondForOnePath) {
  using zonefile::PlaceFile;
  test::TempFolder folder("zonefilelook");
  const std::string a = folder.path() + "/a", b = folder.path() + "/b";
  PlaceFile(a, "one");
  PlaceFile(b, "two");
  CZoneFileLook look;
  const int64_t second = CZoneFileLook::kRecheckNs;
  int64_t now = 7 * second;
  const SZoneFileKey first = look.At(a, now);
  EXPECT_NE(SZoneFileKey{}, first);
  PlaceFile(a, "three");
  EXPECT_EQ(first, look.At(a, now + second - 1));  // looked at less than a second ago
  now += second;
  const SZoneFileKey second_ = look.At(a, now);
  EXPECT_NE(first, second_);
  const SZoneFileKey other = look.At(b, now);  // another path: at once
  EXPECT_NE(second_, other);
  EXPECT_EQ(second_, look.At(a, now));  // and back
  PlaceFile(a, "four");
  EXPECT_NE(second_, look.At(a, now - 1));  // the clock went back
  EXPECT_EQ(other, look.At(b, now));
  std::filesystem::remove(b);
  EXPECT_EQ(other, look.At(b, now + second - 1));
  EXPECT_EQ(SZoneFileKey{}, look.At(b, now + second));
}

}  // namespace
}  // namespace ost
