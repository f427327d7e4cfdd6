#include "foundation/RecorderTime.h"

#include <gtest/gtest.h>
#include <time.h>

#include <cstring>

#include "tests/platform/PosixZone.h"

namespace ost {
namespace {

using test::ScopedTz;

RecorderTimeRecord Rec(int y, int mo, int d, int h, int mi, int s, int marker = 3, int dst = 0) {
  return {static_cast<int8_t>(y),  static_cast<int8_t>(mo), static_cast<int8_t>(d),
          static_cast<int8_t>(h),  static_cast<int8_t>(mi), static_cast<int8_t>(s),
          static_cast<int8_t>(marker), static_cast<int8_t>(dst)};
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
