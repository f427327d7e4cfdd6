// The conversions that look up each year's change moments answer as the ones that work them out
// at each call: the PC's zone of real tzdata zones and POSIX rules over 1970-2100, zones changing
// between calls, several threads converting at once, and PcTimeZoneForYear's kept years against
// the C library read anew.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <time.h>

#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/TimeZone.h"
#include "tests/platform/PosixZone.h"

namespace ost {
namespace {

constexpr int64_t kUnitsPerMinute = 60 * kFileTimeUnitsPerSecond;
constexpr int64_t kUnitsPerHour = 60 * kUnitsPerMinute;

bool SameZone(const TIME_ZONE_INFORMATION& a, const TIME_ZONE_INFORMATION& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

int64_t FileTimeOfWall(int year, int month, int day, int hour = 0, int minute = 0) {
  return (DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) * 86'400 + hour * 3600 +
          minute * 60) *
             kFileTimeUnitsPerSecond +
         kFileTimeUnixEpoch;
}

// A wall time and the UTC instants of that wall time under the zone's two offsets.
void AddWallAndInstants(const TIME_ZONE_INFORMATION& z, int64_t wall, std::vector<int64_t>& out) {
  out.push_back(wall);
  out.push_back(wall + (int64_t{z.Bias} + z.StandardBias) * kUnitsPerMinute);
  if (z.DaylightDate.wMonth != 0) out.push_back(wall + (int64_t{z.Bias} + z.DaylightBias) * kUnitsPerMinute);
}

// The year's two changes as wall times (the daylight start in standard time, its end in
// daylight time).
std::vector<int64_t> ChangeWalls(const TIME_ZONE_INFORMATION& z, int year) {
  std::vector<int64_t> walls;
  for (const SYSTEMTIME& rule : {z.DaylightDate, z.StandardDate}) {
    SYSTEMTIME date;
    if (rule.wMonth != 0 && TransitionDate(rule, year, date))
      walls.push_back(FileTimeOfWall(year, date.wMonth, date.wDay, date.wHour, date.wMinute));
  }
  return walls;
}

// The moments where a zone's answer can turn in a year: its changes and the turn of the year,
// as wall times and as UTC instants.
std::vector<int64_t> TurningMoments(const TIME_ZONE_INFORMATION& z, int year) {
  std::vector<int64_t> moments;
  AddWallAndInstants(z, FileTimeOfWall(year, 1, 1), moments);
  for (const int64_t wall : ChangeWalls(z, year)) AddWallAndInstants(z, wall, moments);
  return moments;
}

// Counts the instants where the two ways part; reports the first few.
struct Comparison {
  int differences = 0;
  int64_t compared = 0;
  bool withZoneId = false;  // also which time holds (implied by the offset where the two differ)
  void Check(const TIME_ZONE_INFORMATION& z, int64_t t, const char* what) {
    ++compared;
    int64_t kept = -1, general = -1;
    const bool keptOk = UtcFileTimeToZoneLocal(z, t, kept);
    const bool generalOk = UtcFileTimeToZoneLocalUncached(z, t, general);
    int64_t keptUtc = -1, generalUtc = -1;
    const bool keptBack = ZoneLocalFileTimeToUtc(z, t, keptUtc);
    const bool generalBack = ZoneLocalFileTimeToUtcUncached(z, t, generalUtc);
    const bool same = keptOk == generalOk && kept == general && keptBack == generalBack && keptUtc == generalUtc &&
                      (!withZoneId || ZoneIdAtUtc(z, t) == ZoneIdAtUtcUncached(z, t));
    if (!same && differences++ < 5) ADD_FAILURE() << what << ": file time " << t;
  }
};

// Every 71st hour from 1970 to 2100 (so every hour of the day and day of the week comes round),
// and every minute from 61 minutes before to 61 minutes after each change, as a wall time and as
// the UTC instant of that wall time in standard time (which takes in the daylight one, no more
// than an hour away); a few minutes around the turn of the year.
void CompareOverTheYears(const TIME_ZONE_INFORMATION& z, Comparison& c, const char* what) {
  for (int64_t t = FileTimeOfWall(1970, 1, 1); t < FileTimeOfWall(2101, 1, 1); t += 71 * kUnitsPerHour)
    c.Check(z, t, what);
  const int64_t standard = (int64_t{z.Bias} + z.StandardBias) * kUnitsPerMinute;
  for (int year = 1970; year <= 2100; ++year) {
    std::vector<int64_t> yearTurn, changes;
    AddWallAndInstants(z, FileTimeOfWall(year, 1, 1), yearTurn);
    for (const int64_t wall : ChangeWalls(z, year)) changes.insert(changes.end(), {wall, wall + standard});
    for (const int64_t at : yearTurn)
      for (int minute = -3; minute <= 3; ++minute) c.Check(z, at + minute * kUnitsPerMinute, what);
    for (const int64_t at : changes)
      for (int minute = -61; minute <= 61; ++minute) c.Check(z, at + minute * kUnitsPerMinute, what);
  }
}

struct PcZoneYears {
  const char* tz;  // null: TZ unset
  std::vector<int> years;
};

// Zones whose rules moved over the years (the record of each year listed is compared in all the
// years): a half-hour change, a zone that kept summer time for good and then moved back, one that
// crossed the date line, one that dropped daylight time, POSIX rules and the machine's own zone.
// Every hour of all the years in each would be a million conversions a zone: the hours are
// sampled, the minutes around each change taken whole.
const PcZoneYears kPcZoneYears[] = {
    {"Europe/Berlin", {2024}},
    {"America/New_York", {1975, 2024}},
    {"Australia/Lord_Howe", {2024}},
    {"Europe/Moscow", {2011, 2015}},
    {"Pacific/Apia", {2011, 2015}},
    {"Asia/Tehran", {2020, 2023}},
    {"EST5EDT,M3.2.0,M11.1.0", {2024}},
    {"UTC0", {2024}},
    {nullptr, {2024}},
};

TEST(KeptZoneYears, ConversionsAnswerAsTheGeneralOnesOverTheYears) {
  for (const PcZoneYears& p : kPcZoneYears) {
    const std::string name = p.tz ? p.tz : "TZ unset";
    if (p.tz && std::strchr(p.tz, '/') && !test::ZoneFileExists(p.tz)) continue;
    test::ScopedTz tz(p.tz);
    Comparison c;
    for (const int year : p.years) {
      TIME_ZONE_INFORMATION kept{}, general{};
      ASSERT_TRUE(PcTimeZoneForYear(year, kept)) << name;
      ASSERT_TRUE(PcTimeZoneForYearUncached(year, general)) << name;
      EXPECT_TRUE(SameZone(kept, general)) << name << " " << year;
      CompareOverTheYears(kept, c, (name + " of " + std::to_string(year)).c_str());
    }
    EXPECT_EQ(0, c.differences) << name;
    EXPECT_GT(c.compared, 2'000) << name;
  }
}

// Records met in turn, more of them than a thread keeps, and the ends of the file-time range:
// each answer is that of its own record and year.
TEST(KeptZoneYears, RecordsChangingBetweenCallsAndTheEndsOfTheRange) {
  std::vector<TIME_ZONE_INFORMATION> zones = {
      test::Zone(300, test::Rule(11, 1, 0, 2), test::Rule(3, 2, 0, 2), -60),
      test::Zone(-60, test::Rule(10, 5, 0, 3), test::Rule(3, 5, 0, 2), -60),
      test::Zone(-600, test::Rule(4, 1, 0, 3), test::Rule(10, 1, 0, 2), -60),
      test::Zone(-630, test::Rule(4, 1, 0, 2), test::Rule(10, 1, 0, 2), -30),
      test::Zone(240, test::Rule(1, 1, 0, 0), test::Rule(12, 5, 6, 23, 59), -60),  // changes at the turn of the year
      test::Zone(-120, test::Rule(3, 5, 4, 23), test::Rule(3, 5, 4, 23), -60),     // both on the same moment
      test::Zone(0, test::Rule(10, 20, 0, 2), test::Rule(4, 31, 0, 2), -60),       // absolute dates, 31 April never is
      test::Zone(100'000, test::Rule(11, 1, 0, 2), test::Rule(3, 2, 0, 2), -100'000),
      test::Zone(-60, test::Rule(1, 1, 0, 0, 30), test::Rule(7, 1, 0, 0), -60),  // ends in the first hour of the year
  };
  zones[6].StandardDate.wYear = zones[6].DaylightDate.wYear = 2000;
  zones[8].StandardDate.wYear = zones[8].DaylightDate.wYear = 2000;
  std::vector<int64_t> instants;
  for (const int year : {1601, 1602, 1970, 2024, 2025, 30827})
    for (const auto& z : zones)
      for (const int64_t at : TurningMoments(z, year))
        for (const int64_t minutes : {-1500, -61, -60, -59, -31, -30, -29, -1, 0, 1, 59, 60, 61, 1500})
          instants.push_back(at + minutes * kUnitsPerMinute);
  for (const int64_t t : {int64_t{-1}, int64_t{0}, int64_t{1}, kFileTimeMax, kFileTimeMax - 1,
                          FileTimeOfWall(30827, 12, 31, 23, 59), kFileTimeMax - 100'000 * kUnitsPerMinute})
    instants.push_back(t);
  Comparison c;
  c.withZoneId = true;
  // Each instant in every zone in turn, so that consecutive calls change zone and year.
  for (const int64_t t : instants)
    for (const auto& z : zones) c.Check(z, t, "records in turn");
  EXPECT_EQ(0, c.differences);
}

// The PC's zone changing between calls (TZ set, changed, unset) is noticed at once, with the
// years of the zone before not answered for the new one; a null zone converts as the general
// conversion in the year's record read anew.
TEST(KeptZoneYears, PcZoneChangesBetweenCallsAreNoticed) {
  const char* zones[] = {"Europe/Berlin", "America/New_York",    "EST5EDT,M3.2.0,M11.1.0",
                         nullptr,         "Australia/Lord_Howe", "Europe/Berlin",
                         "UTC0"};
  for (const char* tz : zones)
    if (tz && std::strchr(tz, '/') && !test::ZoneFileExists(tz)) GTEST_SKIP() << tz << " is not in tzdata";
  int differences = 0;
  for (const char* tz : zones) {
    test::ScopedTz zone(tz);
    for (const int year : {2024, 1990, 2024}) {
      TIME_ZONE_INFORMATION kept{}, general{};
      ASSERT_TRUE(PcTimeZoneForYear(year, kept));
      ASSERT_TRUE(PcTimeZoneForYearUncached(year, general));
      EXPECT_TRUE(SameZone(kept, general)) << (tz ? tz : "TZ unset") << " " << year;
      for (const int month : {1, 3, 7, 10, 12}) {
        SYSTEMTIME utc{}, local{};
        FileTimeValueToSystemTime(FileTimeOfWall(year, month, 28, 1, 30), utc);
        int64_t utcTime = 0, expected = 0;
        SystemTimeToFileTimeValue(utc, utcTime);
        ASSERT_TRUE(SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local));
        ASSERT_TRUE(UtcFileTimeToZoneLocalUncached(general, utcTime, expected));
        int64_t got = 0;
        SystemTimeToFileTimeValue(local, got);
        if (got != expected && differences++ < 5)
          ADD_FAILURE() << (tz ? tz : "TZ unset") << " " << year << "-" << month;
      }
    }
  }
  EXPECT_EQ(0, differences);
}

// Threads converting in zones of their own at the same time each keep their own years.
TEST(KeptZoneYears, ThreadsConvertingAtOnceAnswerAsTheGeneralConversion) {
  TIME_ZONE_INFORMATION zones[4]{};
  const int biases[4] = {300, -60, -600, -630};
  const int months[4][2] = {{3, 11}, {3, 10}, {10, 4}, {10, 4}};
  for (int i = 0; i < 4; ++i) {
    zones[i].Bias = biases[i];
    zones[i].DaylightBias = i == 3 ? -30 : -60;
    zones[i].DaylightDate.wMonth = static_cast<uint16_t>(months[i][0]);
    zones[i].DaylightDate.wDay = 2;
    zones[i].DaylightDate.wHour = 2;
    zones[i].StandardDate.wMonth = static_cast<uint16_t>(months[i][1]);
    zones[i].StandardDate.wDay = 5;
    zones[i].StandardDate.wHour = 3;
  }
  int differences[4] = {};
  std::vector<std::thread> threads;
  for (int i = 0; i < 4; ++i)
    threads.emplace_back([&, i] {
      for (int64_t t = FileTimeOfWall(2010, 1, 1); t < FileTimeOfWall(2040, 1, 1); t += 13 * kUnitsPerHour + 1)
        for (int j = 0; j < 2; ++j) {
          const TIME_ZONE_INFORMATION& z = zones[(i + j) % 4];
          int64_t kept = 0, general = 0;
          if (UtcFileTimeToZoneLocal(z, t, kept) != UtcFileTimeToZoneLocalUncached(z, t, general) || kept != general)
            ++differences[i];
        }
    });
  for (std::thread& t : threads) t.join();
  for (const int d : differences) EXPECT_EQ(0, d);
}

}  // namespace
}  // namespace ost
