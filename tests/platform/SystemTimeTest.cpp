#include <gtest/gtest.h>
#include <time.h>

#include <random>

#include "platform/SystemTime.h"

namespace ost {
namespace {

SYSTEMTIME Make(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0) {
  SYSTEMTIME st{};
  st.wYear = static_cast<uint16_t>(y);
  st.wMonth = static_cast<uint16_t>(mo);
  st.wDay = static_cast<uint16_t>(d);
  st.wHour = static_cast<uint16_t>(h);
  st.wMinute = static_cast<uint16_t>(mi);
  st.wSecond = static_cast<uint16_t>(s);
  st.wMilliseconds = static_cast<uint16_t>(ms);
  return st;
}

TEST(SystemTime, KnownFileTimes) {
  SYSTEMTIME st;
  ASSERT_TRUE(FileTimeValueToSystemTime(0, st));
  EXPECT_EQ(1601, st.wYear);
  EXPECT_EQ(1, st.wMonth);
  EXPECT_EQ(1, st.wDay);
  EXPECT_EQ(1, st.wDayOfWeek);  // a Monday

  ASSERT_TRUE(FileTimeValueToSystemTime(kFileTimeUnixEpoch + 1234 * 10'000, st));
  EXPECT_EQ(1970, st.wYear);
  EXPECT_EQ(4, st.wDayOfWeek);  // a Thursday
  EXPECT_EQ(1, st.wSecond);
  EXPECT_EQ(234, st.wMilliseconds);

  ASSERT_TRUE(FileTimeValueToSystemTime(kFileTimeMax, st));
  EXPECT_EQ(30828, st.wYear);
  FILETIME beyond = FileTimeFromValue(uint64_t{1} << 63);
  EXPECT_FALSE(FileTimeToSystemTime(&beyond, &st));
}

// Every answer agrees with the C library's UTC calendar over random instants from 1601 to 2400.
TEST(SystemTime, AgreesWithTheCLibraryCalendar) {
  std::mt19937_64 gen(7);
  const int64_t first = -11'644'473'600, last = 13'569'465'600;
  for (int i = 0; i < 200'000; ++i) {
    int64_t seconds = first + static_cast<int64_t>(gen() % static_cast<uint64_t>(last - first));
    time_t t = static_cast<time_t>(seconds);
    tm g{};
    gmtime_r(&t, &g);
    SYSTEMTIME st;
    int64_t ft = seconds * kFileTimeUnitsPerSecond + kFileTimeUnixEpoch;
    ASSERT_TRUE(FileTimeValueToSystemTime(ft, st));
    ASSERT_EQ(g.tm_year + 1900, st.wYear) << seconds;
    ASSERT_EQ(g.tm_mon + 1, st.wMonth) << seconds;
    ASSERT_EQ(g.tm_mday, st.wDay) << seconds;
    ASSERT_EQ(g.tm_wday, st.wDayOfWeek) << seconds;
    ASSERT_EQ(g.tm_hour, st.wHour) << seconds;
    ASSERT_EQ(g.tm_min, st.wMinute) << seconds;
    ASSERT_EQ(g.tm_sec, st.wSecond) << seconds;
    ASSERT_EQ(g.tm_wday, DayOfWeek(st.wYear, st.wMonth, st.wDay));
    int64_t back;
    ASSERT_TRUE(SystemTimeToFileTimeValue(st, back));
    ASSERT_EQ(ft, back);
  }
}

TEST(SystemTime, FieldsOutOfRangeAreRefused) {
  int64_t ft;
  for (const SYSTEMTIME& bad :
       {Make(2023, 2, 29), Make(2024, 13, 1), Make(2024, 0, 1), Make(2024, 1, 0), Make(2024, 4, 31),
        Make(2024, 1, 1, 24), Make(2024, 1, 1, 0, 60), Make(2024, 1, 1, 0, 0, 60), Make(2024, 1, 1, 0, 0, 0, 1000),
        Make(1600, 12, 31), Make(30828, 1, 1)})
    EXPECT_FALSE(SystemTimeToFileTimeValue(bad, ft)) << bad.wYear << "-" << bad.wMonth << "-" << bad.wDay;
  EXPECT_TRUE(SystemTimeToFileTimeValue(Make(2024, 2, 29, 23, 59, 59, 999), ft));
  EXPECT_TRUE(SystemTimeToFileTimeValue(Make(2000, 2, 29), ft));
  EXPECT_FALSE(SystemTimeToFileTimeValue(Make(1900, 2, 29), ft));
}

TEST(SystemTime, CurrentTimeIsNow) {
  FILETIME ft;
  GetSystemTimeAsFileTime(&ft);
  int64_t seconds = (static_cast<int64_t>(FileTimeValue(ft)) - kFileTimeUnixEpoch) / kFileTimeUnitsPerSecond;
  EXPECT_NEAR(static_cast<double>(time(nullptr)), static_cast<double>(seconds), 2.0);
}

}  // namespace
}  // namespace ost
