/*
 * Checks how BuildPeriods turns a data range, a time zone and a daily from/to window into the
 * periods a task covers. Windows go in as packed times of day and come back as UTC seconds with a
 * fraction, which Text flattens so that a whole result compares as one string. The cases cover the
 * whole range, windows cut to the data, times out of range and the two days on which Berlin
 * changes its clocks, with Python's zoneinfo as the independent judge.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "runner/Periods.h"
#include "tests/support/ToolRun.h"

namespace ost {
namespace {

// 2024-01-01 00:00:00 UTC.
constexpr int64_t kDay0 = 1704067200;
constexpr int64_t kHour = 3600;

// Hour in the low byte, minute in the next, second in the third: 06:60:00 packs to 6 + 60 * 256 =
// 15366. Nothing is range checked here, so the table below can pass hour 24 or minute 60.
int32_t DayTime(int h, int m, int s) { return h | (m << 8) | (s << 16); }

TIME_ZONE_INFORMATION Utc() { return TIME_ZONE_INFORMATION{}; }

// Central European time: standard +1 h, daylight +2 h from the last Sunday of March 02:00 to
// the last Sunday of October 03:00.
TIME_ZONE_INFORMATION Berlin() {
  TIME_ZONE_INFORMATION z{};
  // Biases are minutes to add to local time to get UTC, hence negative east of Greenwich. In
  // summer both apply: -60 + -60 = -120, two hours ahead.
  z.Bias = -60;
  // Year 0 makes this a yearly rule: month 10, weekday 0 (Sunday), and 5 for the last such day of
  // the month. The hour is the wall clock before the change, so 3 here is daylight time.
  z.StandardDate = {0, 10, 0, 5, 3, 0, 0, 0};
  z.DaylightDate = {0, 3, 0, 5, 2, 0, 0, 0};
  z.DaylightBias = -60;
  return z;
}

std::string Text(const std::vector<SPeriod>& periods) {
  std::ostringstream out;
  for (const SPeriod& p : periods) {
    // Adding 0.5 rounds to the nearest millisecond; a fraction held just below .999 would
    // otherwise be cut to 998. Milliseconds are not padded, so a whole second reads ".0".
    out << p.start.seconds << "." << static_cast<int>(p.start.fraction * 1000 + 0.5) << "-" << p.end.seconds << "."
        << static_cast<int>(p.end.fraction * 1000 + 0.5) << ";";
  }
  return out.str();
}

TEST(BuildPeriods, RangeAllIsTheWholeDataAlsoForOneSample) {
  const SPreciseTime t{kDay0 + 5, 0.25};
  const auto periods = BuildPeriods(t, t, Utc(), true, 0, 0);
  // Stops the test on an empty result, before periods[0] is read.
  ASSERT_EQ(periods.size(), 1u);
  EXPECT_EQ(ComparePreciseTime(periods[0].start, periods[0].end), 0);
}

TEST(BuildPeriods, DailyWindowsCutToTheData) {
  struct Case {
    const char* name;
    int64_t start, end;
    int32_t from, to;
    std::string expected;
  };
  // A window includes its whole last second, hence ".999", unless the data ends first. Over
  // midnight, data from 01:00 meets the window opened at 22:00 the evening before, giving 01:00 to
  // 06:00. Equal times give a window of one second, and its second day is cut to ".0" by the data
  // end at hour 36. A time out of range gives no period at all.
  const Case cases[] = {
      {"over midnight", kDay0 + kHour, kDay0 + 36 * kHour, DayTime(22, 0, 0), DayTime(6, 0, 0),
       std::to_string(kDay0 + kHour) + ".0-" + std::to_string(kDay0 + 6 * kHour) + ".999;" +
           std::to_string(kDay0 + 22 * kHour) + ".0-" + std::to_string(kDay0 + 30 * kHour) + ".999;"},
      {"start equal to end", kDay0, kDay0 + 36 * kHour, DayTime(12, 0, 0), DayTime(12, 0, 0),
       std::to_string(kDay0 + 12 * kHour) + ".0-" + std::to_string(kDay0 + 12 * kHour) + ".999;" +
           std::to_string(kDay0 + 36 * kHour) + ".0-" + std::to_string(kDay0 + 36 * kHour) + ".0;"},
      {"no overlap", kDay0 + 7 * kHour, kDay0 + 8 * kHour, DayTime(9, 0, 0), DayTime(10, 0, 0), ""},
      {"hour 24", kDay0, kDay0 + 36 * kHour, DayTime(24, 0, 0), DayTime(6, 0, 0), ""},
      {"minute 60", kDay0, kDay0 + 36 * kHour, DayTime(1, 0, 0), DayTime(6, 60, 0), ""},
      {"second 60", kDay0, kDay0 + 36 * kHour, DayTime(1, 0, 60), DayTime(6, 0, 0), ""},
  };
  for (const Case& c : cases) {
    const auto periods = BuildPeriods({c.start, 0.0}, {c.end, 0.0}, Utc(), false, c.from, c.to);
    EXPECT_EQ(Text(periods), c.expected) << c.name;
  }
}

TEST(BuildPeriods, BothDaylightSavingDaysOfBerlinAsZoneinfoSeesThem) {
  test::TempDir dir;
  // Local 00:00 and 05:00 of the two change days, and the day around them.
  const test::CommandResult r = test::RunPython(dir.path().string(), R"PY(
from datetime import datetime
from zoneinfo import ZoneInfo
z = ZoneInfo("Europe/Berlin")
for y, m, d in ((2024, 3, 31), (2024, 10, 27)):
    a = int(datetime(y, m, d, 0, 0, 0, tzinfo=z).timestamp())
    b = int(datetime(y, m, d, 5, 0, 0, tzinfo=z).timestamp())
    print(f"{a}.0-{b}.999;", end="")
)PY");
  // A Python without zone data fails here rather than as a wrong period below.
  ASSERT_EQ(r.status, 0);
  // Data from noon UTC the day before to midnight UTC the day after: the change day's window is
  // whole, the next day's is cut at the data end.
  const int64_t march30 = 1711800000;   // 2024-03-30 12:00 UTC
  const int64_t october26 = 1729944000;  // 2024-10-26 12:00 UTC
  std::string got;
  for (const int64_t start : {march30, october26}) {
    const auto periods =
        BuildPeriods({start, 0.0}, {start + 36 * kHour, 0.0}, Berlin(), false, DayTime(0, 0, 0), DayTime(5, 0, 0));
    // The change day's window is 4 hours long in March and 6 in October, though both run from
    // 00:00 to 05:00 local time.
    ASSERT_EQ(periods.size(), 2u);
    got += Text({periods[0]});
    EXPECT_EQ(periods[1].end.seconds, start + 36 * kHour);
  }
  EXPECT_EQ(got, r.output);
}

}  // namespace
}  // namespace ost
