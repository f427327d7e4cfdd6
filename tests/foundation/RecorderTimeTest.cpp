#include <gtest/gtest.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "foundation/RecorderTime.h"
#include "tests/platform/PosixZone.h"

namespace ost {
namespace {

using test::ScopedTz;

RecorderTimeRecord Rec(int y, int mo, int d, int h, int mi, int s, int marker = 3, int dst = 0) {
  return {static_cast<int8_t>(y),  static_cast<int8_t>(mo), static_cast<int8_t>(d),      static_cast<int8_t>(h),
          static_cast<int8_t>(mi), static_cast<int8_t>(s),  static_cast<int8_t>(marker), static_cast<int8_t>(dst)};
}

// The C library's own answer for a local wall time (daylight time settled by the library).
int64_t LocalMktime(int year, int month, int day, int hour) {
  tm f{};
  f.tm_year = year - 1900;
  f.tm_mon = month - 1;
  f.tm_mday = day;
  f.tm_hour = hour;
  f.tm_isdst = -1;
  return static_cast<int64_t>(mktime(&f));
}

class RecorderTimeZones : public ::testing::TestWithParam<const char*> {};

// Every year a record can hold, winter and summer, through all three readings.
TEST_P(RecorderTimeZones, EveryYearRoundTrips) {
  if (!test::ZoneFileExists(GetParam())) GTEST_SKIP() << GetParam() << " is not in tzdata";
  ScopedTz tz(GetParam());
  for (int year = 1980; year <= 2079; ++year) {
    for (int month : {1, 7}) {
      int64_t seconds = LocalMktime(year, month, 15, 13) + 25 * 60 + 45;
      RecorderTimeRecord r = TimeToRecorderTime(seconds, 5);
      ASSERT_EQ(static_cast<int8_t>(year - 2000), r.year) << year;
      ASSERT_EQ(month, r.month);
      ASSERT_EQ(15, r.day);
      ASSERT_EQ(13, r.hour);
      ASSERT_EQ(25, r.minute);
      ASSERT_EQ(45, r.second);
      ASSERT_EQ(5, r.marker);
      time_t t = static_cast<time_t>(seconds);
      tm local{};
      localtime_r(&t, &local);
      ASSERT_EQ(local.tm_isdst > 0 ? 1 : 0, r.daylight) << year;
      ASSERT_EQ(seconds, RecorderTimeToTime64(r)) << year;
      RecorderTimeRecord a = r, b = r;
      ASSERT_EQ(seconds, RecorderTimeToTime(a)) << year;
      ASSERT_EQ(seconds, RecorderTimeToTimeDst(b)) << year;
      // The recorders' own two-digit years (80-99 for 1980-1999) read the same.
      RecorderTimeRecord twoDigit = r;
      twoDigit.year = static_cast<int8_t>(year % 100);
      ASSERT_EQ(seconds, RecorderTimeToTime64(twoDigit)) << year;
      ASSERT_EQ(seconds, RecorderTimeToTime(twoDigit)) << year;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Zones, RecorderTimeZones, ::testing::Values("UTC", "Europe/Berlin", "Australia/Sydney"),
                         [](const auto& info) {
                           std::string n = info.param;
                           for (char& c : n)
                             if (c == '/') c = '_';
                           return n;
                         });

// The fields of a record as the conversion hands them to mktime.
tm FieldsOf(const RecorderTimeRecord& r) {
  tm f{};
  f.tm_year = (r.year < 80 ? 2000 + r.year : 1900 + r.year) - 1900;
  f.tm_mon = r.month - 1;
  f.tm_mday = r.day;
  f.tm_hour = r.hour;
  f.tm_min = r.minute;
  f.tm_sec = r.second;
  f.tm_isdst = r.daylight != 0 ? 1 : 0;
  return f;
}

// Around every change of offset or daylight flag a record's years can reach (1872-2079), every
// wall time forty minutes apart, with either daylight flag and with minutes and hours out of
// their range, converts as mktime converts it: the conversion leaves the wall times skipped or
// repeated by a change to mktime and finds the others itself. Where mktime's answer for a
// repeated time depends on its previous call, the conversion gives one of mktime's answers just
// before or after it.
class RecorderTimeChanges : public ::testing::TestWithParam<const char*> {};

TEST_P(RecorderTimeChanges, AgreeWithMktime) {
  if (!test::ZoneFileExists(GetParam())) GTEST_SKIP() << GetParam() << " is not in tzdata";
  ScopedTz tz(GetParam());
  const auto stateAt = [](int64_t t) {
    const time_t at = static_cast<time_t>(t);
    tm local{};
    localtime_r(&at, &local);
    return std::pair<long, int>(local.tm_gmtoff, local.tm_isdst);
  };
  const int64_t first = -3100000000LL;  // 1871
  const int64_t last = 3502000000LL;    // 2080
  constexpr int64_t kStep = 6 * 3600;
  int changes = 0;
  for (int64_t t = first; t < last; t += kStep) {
    if (stateAt(t) == stateAt(t + kStep)) continue;
    ++changes;
    const time_t at = static_cast<time_t>(t);
    tm local{};
    localtime_r(&at, &local);
    const int64_t wall = test::WallOf(local);
    for (int64_t w = wall - 30 * 3600; w <= wall + 36 * 3600; w += 40 * 60) {
      const int64_t days = (w >= 0 ? w : w - 86399) / 86400;
      const time_t dayAt = static_cast<time_t>(days * 86400);
      tm date{};
      gmtime_r(&dayAt, &date);
      const int year = date.tm_year + 1900;
      if (year < 1872 || year > 2079) continue;
      const int secondOfDay = static_cast<int>(w - days * 86400);
      for (int dst : {0, 1})
        for (int spill : {0, 1}) {
          // With `spill`, an hour earlier and sixty minutes more.
          const int hour = secondOfDay / 3600 - spill, minute = secondOfDay / 60 % 60 + 60 * spill;
          RecorderTimeRecord r = Rec(year >= 2000 ? year - 2000 : year - 1900, date.tm_mon + 1, date.tm_mday, hour,
                                     minute, secondOfDay % 60, 3, dst);
          tm before = FieldsOf(r), after = FieldsOf(r);
          const int64_t want = static_cast<int64_t>(mktime(&before));
          const int64_t got = RecorderTimeToTime64(r);
          const int64_t wantAfter = static_cast<int64_t>(mktime(&after));
          ASSERT_TRUE(got == want || got == wantAfter)
              << GetParam() << " " << year << "-" << date.tm_mon + 1 << "-" << date.tm_mday << " " << hour << ":"
              << minute << " dst " << dst << ": " << got << " against " << want << "/" << wantAfter;
        }
    }
  }
  EXPECT_GT(changes, 0);
}

// Zones with half-hour, two-hour and negative daylight time, and changes of the offset itself.
INSTANTIATE_TEST_SUITE_P(Zones, RecorderTimeChanges,
                         ::testing::Values("Europe/Berlin", "America/New_York", "Australia/Lord_Howe", "Europe/Dublin",
                                           "Europe/Moscow", "Pacific/Apia", "Antarctica/Troll"),
                         [](const auto& info) {
                           std::string n = info.param;
                           for (char& c : n)
                             if (c == '/') c = '_';
                           return n;
                         });

// A TZ changed between two conversions, without the caller reloading the zone, is the zone of
// the next conversion; so is TZ removed (the PC's own zone).
TEST(RecorderTime, FollowsAChangeOfTz) {
  ScopedTz restore("UTC");
  const RecorderTimeRecord r = Rec(21, 7, 1, 12, 0, 0, 3, 1);
  const int64_t utc = 1625140800;  // 2021-07-01 12:00 UTC
  setenv("TZ", "Europe/Berlin", 1);
  EXPECT_EQ(utc - 2 * 3600, RecorderTimeToTime64(r));
  setenv("TZ", "America/New_York", 1);
  EXPECT_EQ(utc + 4 * 3600, RecorderTimeToTime64(r));
  setenv("TZ", "Europe/Berlin", 1);
  EXPECT_EQ(utc - 2 * 3600, RecorderTimeToTime64(r));
  unsetenv("TZ");
  const int64_t own = RecorderTimeToTime64(r);
  tm fields = FieldsOf(r);
  EXPECT_EQ(static_cast<int64_t>(mktime(&fields)), own);
}

// TZ changed between two conversions by every route the environment offers is noticed at the
// next conversion: a new value set, a caller's string put in and later written over in place,
// TZ removed and set again after another variable, the environment's array grown, and a
// variable before TZ removed (which moves TZ to another slot).
TEST(RecorderTime, NoticesEveryRouteOfTzChange) {
  ScopedTz restore("UTC");
  const RecorderTimeRecord r = Rec(21, 7, 1, 12, 0, 0, 3, 1);
  const int64_t berlin = 1625140800 - 2 * 3600, newYork = 1625140800 + 4 * 3600;
  static char owned[64];
  std::vector<std::string> grown;
  for (int i = 0; i < 64; ++i) grown.push_back("OST_ZONE_TEST_GROW_" + std::to_string(i));
  const struct {
    const char* step;
    std::function<void()> change;
    int64_t expected;
  } steps[] = {
      {"set", [] { setenv("TZ", "Europe/Berlin", 1); }, berlin},
      {"put own string", [] {
         std::snprintf(owned, sizeof owned, "TZ=America/New_York");
         putenv(owned);
       }, newYork},
      {"own string written over", [] { std::snprintf(owned, sizeof owned, "TZ=Europe/Berlin"); }, berlin},
      {"own string written over again", [] { std::snprintf(owned, sizeof owned, "TZ=America/New_York"); }, newYork},
      {"set over the own string", [] { setenv("TZ", "Europe/Berlin", 1); }, berlin},
      {"removed and set after another", [] {
         unsetenv("TZ");
         setenv("OST_ZONE_TEST_BEFORE", "1", 1);
         setenv("TZ", "America/New_York", 1);
       }, newYork},
      {"array grown", [&] {
         for (const std::string& name : grown) setenv(name.c_str(), "1", 1);
         setenv("TZ", "Europe/Berlin", 1);
       }, berlin},
      {"variable before removed", [&] {
         unsetenv("OST_ZONE_TEST_BEFORE");
         for (const std::string& name : grown) unsetenv(name.c_str());
       }, berlin},
      {"set after the move", [] { setenv("TZ", "America/New_York", 1); }, newYork},
      {"removed and set back to the same", [] {
         unsetenv("TZ");
         setenv("TZ", "America/New_York", 1);
       }, newYork},
      {"set back", [] { setenv("TZ", "Europe/Berlin", 1); }, berlin},
  };
  EXPECT_EQ(1625140800, RecorderTimeToTime64(Rec(21, 7, 1, 12, 0, 0, 3, 0)));
  for (const auto& s : steps) {
    s.change();
    EXPECT_EQ(s.expected, RecorderTimeToTime64(r)) << s.step;
    EXPECT_EQ(s.expected, RecorderTimeToTime64(r)) << s.step << ", asked again";
  }
  unsetenv("TZ");
}

// Only an entry beginning `TZ=` is TZ, wherever it stands among the others: entries that begin
// like it are passed over, with TZ at either place of a pair and the environment of either
// length parity, and with TZ unset the PC's own zone is used.
TEST(RecorderTime, TzAmongLookalikeEntries) {
  ScopedTz restore("UTC");
  const RecorderTimeRecord r = Rec(21, 7, 1, 12, 0, 0, 3, 1);
  const int64_t berlin = 1625140800 - 2 * 3600;
  static char lookalikes[][24] = {"TZX=America/New_York", "TZ", "T", "T=America/New_York", "Z=America/New_York"};
  for (char* entry : lookalikes) putenv(entry);
  for (int pad = 0; pad < 3; ++pad) {
    SCOPED_TRACE(pad);
    if (pad > 0) setenv(("OST_ZONE_TEST_PAD_" + std::to_string(pad)).c_str(), "1", 1);
    unsetenv("TZ");
    setenv("TZ", "Europe/Berlin", 1);
    EXPECT_EQ(berlin, RecorderTimeToTime64(r));
    unsetenv("TZ");
    tm fields = FieldsOf(r);
    EXPECT_EQ(static_cast<int64_t>(mktime(&fields)), RecorderTimeToTime64(r));
  }
  for (const char* name : {"TZX", "T", "Z", "OST_ZONE_TEST_PAD_1", "OST_ZONE_TEST_PAD_2"}) unsetenv(name);
  for (char* entry : lookalikes) {
    // Entries without `=` are not removed by name: take them out of the array directly.
    for (char** at = environ; *at; ++at) {
      if (*at != entry) continue;
      for (char** next = at; *next; ++next) next[0] = next[1];
      break;
    }
  }
}

TEST(RecorderTime, YearsFrom2038On) {
  ScopedTz tz("UTC");
  RecorderTimeRecord r = Rec(38, 1, 19, 3, 14, 8);
  EXPECT_EQ(2147483648, RecorderTimeToTime(r));  // one second past the 32-bit limit
  EXPECT_EQ(2147483648, RecorderTimeToTime64(r));
  RecorderTimeRecord last = Rec(79, 12, 31, 23, 59, 59);
  EXPECT_EQ(LocalMktime(2079, 12, 31, 23) + 59 * 60 + 59, RecorderTimeToTime64(last));
  RecorderTimeRecord first = Rec(80, 1, 1, 0, 0, 0);
  EXPECT_EQ(315532800, RecorderTimeToTime(first));
}

TEST(RecorderTime, DaylightFlagAndMissingTimes) {
  ScopedTz tz("Europe/Berlin");
  int64_t summer = LocalMktime(2021, 7, 1, 12);
  // Flag set: the first reading takes the fields as standard time and subtracts the hour, the
  // others hand the flag to the conversion; all agree.
  RecorderTimeRecord r = Rec(21, 7, 1, 12, 0, 0, 2, 1);
  EXPECT_EQ(summer, RecorderTimeToTime(r));
  EXPECT_EQ(summer, RecorderTimeToTimeDst(r));
  EXPECT_EQ(summer, RecorderTimeToTime64(r));

  RecorderTimeRecord none = Rec(21, 7, 1, 12, 0, -1, 2);
  EXPECT_EQ(-1, RecorderTimeToTime(none));
  EXPECT_EQ(-1, none.marker);
  RecorderTimeRecord high = Rec(21, 7, 1, 12, 0, -128, 2);
  EXPECT_EQ(-1, RecorderTimeToTimeDst(high));
  EXPECT_EQ(-1, high.marker);
  RecorderTimeRecord untouched = Rec(21, 7, 1, 12, 0, -100, 2);
  EXPECT_EQ(-1, RecorderTimeToTime64(untouched));
  EXPECT_EQ(2, untouched.marker);
}

TEST(RecorderTime, BytesInFileOrder) {
  const uint8_t bytes[8] = {95, 6, 30, 23, 59, 58, 7, 1};
  RecorderTimeRecord r = RecorderTimeFromBytes(bytes);
  EXPECT_EQ(95, r.year);
  EXPECT_EQ(6, r.month);
  EXPECT_EQ(58, r.second);
  EXPECT_EQ(7, r.marker);
  EXPECT_EQ(1, r.daylight);
  uint8_t out[8];
  RecorderTimeToBytes(r, out);
  EXPECT_EQ(0, std::memcmp(bytes, out, 8));
  const uint8_t none[8] = {21, 1, 1, 0, 0, 0xFF, 0, 0};
  RecorderTimeRecord n = RecorderTimeFromBytes(none);
  EXPECT_EQ(-1, RecorderTimeToTime(n));
  EXPECT_EQ(-1, n.marker);
}

}  // namespace
}  // namespace ost
