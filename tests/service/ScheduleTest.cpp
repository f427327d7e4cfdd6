/*
 * Pins the process to one time zone, builds lists of day times with MakeSchedule and feeds chosen
 * instants to CScheduleState::Tick to see which of them run. No real clock is read: the instants
 * come from At, which depends on the zone the fixture has set, so the tables are built inside the
 * test bodies. The first test covers the list alone, the other two the state that has to remember
 * what ran across clock changes and summer time.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "service/Schedule.h"

namespace ost {
namespace {

// The local seconds of a wall-clock time in the zone the test sets.
int64_t At(int year, int month, int day, int hour, int minute, int second = 0) {
  std::tm t{};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  t.tm_sec = second;
  // Lets mktime decide whether summer time applies, so one call serves March, June and October
  // alike; a fixed 0 would put the June times an hour off.
  t.tm_isdst = -1;
  return static_cast<int64_t>(std::mktime(&t));
}

class ScheduleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* tz = std::getenv("TZ");
    oldTz_ = tz ? tz : "";
    // Tells an unset TZ from an empty one, which oldTz_ alone cannot; TearDown removes the
    // variable in the first case.
    hadTz_ = tz != nullptr;
    ::setenv("TZ", "Europe/Berlin", 1);
    ::tzset();
  }
  void TearDown() override {
    if (hadTz_)
      ::setenv("TZ", oldTz_.c_str(), 1);
    else
      ::unsetenv("TZ");
    ::tzset();
  }
  std::string oldTz_;
  bool hadTz_ = false;
};

SAPSettingHeader Interval(uint32_t hours, uint8_t hour, uint8_t minute) {
  SAPSettingHeader h;
  h.ExecuteMode = kExecuteInterval;
  h.IntervalHours = hours;
  h.ReferenceHour = hour;
  h.ReferenceMinute = minute;
  return h;
}

// Keeps the order of the list; an empty schedule gives an empty string.
std::string Text(const std::vector<STimeOfDay>& times) {
  std::string s;
  for (const auto& t : times) {
    char b[16];
    std::snprintf(b, sizeof b, "%02d:%02d ", t.hour, t.minute);
    s += b;
  }
  return s;
}

TEST_F(ScheduleTest, TimesOfTheDay) {
  EXPECT_EQ(Text(MakeSchedule(Interval(6, 3, 30))), "03:30 09:30 15:30 21:30 ");
  // The list starts at the reference time and wraps at midnight without being sorted: 22:00, then
  // 22 + 8 - 24 = 06:00, then 14:00.
  EXPECT_EQ(Text(MakeSchedule(Interval(8, 22, 0))), "22:00 06:00 14:00 ");
  EXPECT_EQ(Text(MakeSchedule(Interval(24, 10, 0))), "10:00 ");
  // An interval above 24 hours, or of 0, gives no times at all.
  EXPECT_EQ(Text(MakeSchedule(Interval(25, 10, 0))), "");
  EXPECT_EQ(Text(MakeSchedule(Interval(0, 10, 0))), "");
  SAPSettingHeader automatic = Interval(6, 3, 30);
  automatic.ExecuteMode = kExecuteAuto;
  EXPECT_TRUE(MakeSchedule(automatic).empty());
}

// Runs ticks at the given instants; answers the instants that ran.
std::vector<int64_t> Ticks(CScheduleState& s, const std::vector<int64_t>& instants) {
  // The state carries over from tick to tick, so the order of the instants matters; they may also
  // go backwards.
  std::vector<int64_t> ran;
  for (int64_t now : instants)
    if (s.Tick(now)) ran.push_back(now);
  return ran;
}

TEST_F(ScheduleTest, TicksAndTheClock) {
  struct Case {
    const char* what;
    SAPSettingHeader header;
    int64_t start;
    std::vector<int64_t> ticks;
    std::vector<int64_t> runs;
  };
  const int64_t d = At(2025, 6, 17, 0, 0);
  // The forward jump, traced: started at 03:00, the tick at 03:10 has nothing due, the one at
  // 12:00 has passed both 03:30 and 09:30 and runs once for the two, and 12:00:01 finds nothing
  // left.
  const Case cases[] = {
      {"six hours from 03:30",
       Interval(6, 3, 30),
       At(2025, 6, 17, 3, 0),
       {At(2025, 6, 17, 3, 29, 59), At(2025, 6, 17, 3, 30), At(2025, 6, 17, 3, 30, 1), At(2025, 6, 17, 9, 30),
        At(2025, 6, 17, 21, 30, 5)},
       {At(2025, 6, 17, 3, 30), At(2025, 6, 17, 9, 30), At(2025, 6, 17, 21, 30, 5)}},
      {"eight hours from 22:00, across midnight",
       Interval(8, 22, 0),
       At(2025, 6, 17, 21, 0),
       {At(2025, 6, 17, 22, 0), At(2025, 6, 18, 6, 0), At(2025, 6, 18, 14, 0)},
       {At(2025, 6, 17, 22, 0), At(2025, 6, 18, 6, 0), At(2025, 6, 18, 14, 0)}},
      {"started after today's time: tomorrow",
       Interval(24, 10, 0),
       At(2025, 6, 17, 10, 30),
       {At(2025, 6, 17, 11, 0), At(2025, 6, 17, 23, 59), At(2025, 6, 18, 10, 0)},
       {At(2025, 6, 18, 10, 0)}},
      {"a late tick catches the time it missed",
       Interval(24, 10, 0),
       At(2025, 6, 17, 9, 0),
       {At(2025, 6, 17, 9, 59, 59), At(2025, 6, 17, 10, 0, 7)},
       {At(2025, 6, 17, 10, 0, 7)}},
      {"clock set back an hour over a time that ran",
       Interval(24, 10, 0),
       At(2025, 6, 17, 9, 0),
       {At(2025, 6, 17, 10, 0), At(2025, 6, 17, 10, 30), At(2025, 6, 17, 9, 30), At(2025, 6, 17, 10, 0, 1),
        At(2025, 6, 17, 10, 30)},
       {At(2025, 6, 17, 10, 0)}},
      {"clock set forward over two times runs once",
       Interval(6, 3, 30),
       At(2025, 6, 17, 3, 0),
       {At(2025, 6, 17, 3, 10), At(2025, 6, 17, 12, 0), At(2025, 6, 17, 12, 0, 1)},
       {At(2025, 6, 17, 12, 0)}},
  };
  (void)d;
  for (const auto& c : cases) {
    CScheduleState state(MakeSchedule(c.header), c.start);
    EXPECT_EQ(Ticks(state, c.ticks), c.runs) << c.what;
  }
}

TEST_F(ScheduleTest, DaylightSavingDays) {
  // 2025-03-30: 02:00 becomes 03:00. 2025-10-26: 03:00 becomes 02:00 again.
  struct Case {
    const char* what;
    uint8_t hour, minute;
    int64_t from, to;
    size_t runs;
  };
  const Case cases[] = {
      {"a time in the skipped hour runs once, after the gap", 2, 30, At(2025, 3, 30, 0, 0), At(2025, 3, 30, 23, 0), 1},
      {"a time in the repeated hour runs once", 2, 30, At(2025, 10, 26, 0, 0), At(2025, 10, 26, 23, 0), 1},
      {"an ordinary time on a short day", 12, 0, At(2025, 3, 30, 0, 0), At(2025, 3, 30, 23, 0), 1},
  };
  for (const auto& c : cases) {
    CScheduleState state(MakeSchedule(Interval(24, c.hour, c.minute)), c.from);
    size_t runs = 0;
    // Ticks fall on seconds 01 and 31 of a minute, so none hits a scheduled time exactly: 12:00 is
    // caught at 12:00:01. From 00:00 to 23:00 the loop covers 22 real hours in March and 24 in
    // October.
    for (int64_t now = c.from + 1; now <= c.to; now += 30) runs += state.Tick(now);
    EXPECT_EQ(runs, c.runs) << c.what;
  }
}

}  // namespace
}  // namespace ost
