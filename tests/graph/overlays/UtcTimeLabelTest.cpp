// The UTC time label: date over time of day in the label's zone, the fraction rounded to the
// label's decimals before it is split (with the carry into the seconds), the hand-over from the
// time-label manager; the calendar's stored SYSTEMTIME and its parts.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "graph/overlays/UtcTimeLabel.h"
#include "ui/framework/FrameworkText.h"

namespace ost {
namespace {

class UtcTimeLabel : public ::testing::Test {
 protected:
  void SetUp() override {
    order_ = CGGetDateOrder();
    monthStyle_ = CGGetMonthStyle();
    CGSetDateOrder(0);
    CGSetMonthStyle(0);
  }
  void TearDown() override {
    CGSetDateOrder(order_);
    CGSetMonthStyle(monthStyle_);
  }
  static TIME_ZONE_INFORMATION Zone(int32_t bias) {
    TIME_ZONE_INFORMATION zone{};
    zone.Bias = bias;
    return zone;
  }
  static CString TextOf(const CGPrimitive& p) {
    CString text;
    p.GetText(&text);
    return text;
  }
  int order_ = 0, monthStyle_ = 0;
};

TEST_F(UtcTimeLabel, ShowsDateAndRoundedTimeInItsZone) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    int decimals;
    int32_t bias;
    int64_t seconds;
    double fraction;
    const char16_t* text;
  } cases[] = {
      {3, 0, 1000000000, 0.25, u"2001/09/09\n01:46:40.250"},
      {3, 0, 1000000000, 0.0, u"2001/09/09\n01:46:40.000"},
      {3, 0, 1000000000, 0.0004, u"2001/09/09\n01:46:40.000"},
      // Rounded before it is split: the carry reaches the seconds, never ".1000".
      {3, 0, 1000000000, 0.9996, u"2001/09/09\n01:46:41.000"},
      {2, 0, 1000000000, 0.996, u"2001/09/09\n01:46:41.00"},
      // The carry crosses midnight into the next day.
      {1, 0, 86399, 0.96, u"1970/01/02\n00:00:00.0"},
      {3, -540, 1000000000, 0.5, u"2001/09/09\n10:46:40.500"},
      {3, 300, 1000000000, 0.125, u"2001/09/08\n20:46:40.125"},
      {3, 0, 1000000000, nan, u"2001/09/09\n01:46:40.000"},
  };
  for (const Case& c : cases) {
    CGSkUtcTimeLabel label(nullptr, 1, 3, 0, 0, 120, 40, c.decimals);
    label.SetTimeZone(Zone(c.bias));
    label.SetUtcTime(c.seconds, c.fraction);
    EXPECT_EQ(TextOf(label), CString(c.text)) << c.seconds << " " << c.fraction;
    EXPECT_EQ(label.GetUtcSeconds(), c.seconds);
  }
}

TEST_F(UtcTimeLabel, FollowsTheDateSettingsAndLeavesUnshowableTimesEmpty) {
  CGSkUtcTimeLabel label(nullptr, 1, 3, 0, 0, 120, 40, 3);
  label.SetTimeZone(Zone(0));
  CGSetDateOrder(1);
  CGSetMonthStyle(1);
  label.SetUtcTime(1000000000, 0.25);
  CString text = TextOf(label);
  EXPECT_NE(text.Find(u"SEP"), -1);
  EXPECT_NE(text.Find(u"\n01:46:40.250"), -1);
  label.SetUtcTime(std::numeric_limits<int64_t>::max(), 0.5);
  EXPECT_TRUE(TextOf(label).IsEmpty());
}

TEST_F(UtcTimeLabel, ManagerHandsItsTimeToTheLabel) {
  CGTimeLabelManager manager(nullptr, 1, 3, 0, 0, 120, 40);
  auto* label = new CGSkUtcTimeLabel(&manager, 2, 3, 0, 0, 120, 40, 3);
  label->SetTimeZone(Zone(0));
  auto* span = new CGSkSpanLabel(&manager, 3, 0, 0, 0, 120, 40, 3);
  manager.SetTimes(1000000000, 250, 61, 5);
  EXPECT_EQ(TextOf(*label), CString(u"2001/09/09\n01:46:40.250"));
  EXPECT_EQ(TextOf(*span), CString(u"00:01:01.005"));
}

TEST_F(UtcTimeLabel, CalendarKeepsItsSystemTime) {
  CGSkUtcCalender calendar(nullptr, 1, 3, 0, 0, 200, 24, 1, 16, 12);
  SYSTEMTIME given{2024, 2, 4, 29, 7, 8, 9, 123};
  calendar.SetSystemTime(given);
  SYSTEMTIME got{};
  calendar.GetSystemTime(&got);
  EXPECT_EQ(got.wYear, 2024);
  EXPECT_EQ(got.wHour, 7);
  EXPECT_EQ(got.wMinute, 8);
  EXPECT_EQ(got.wSecond, 9);
  EXPECT_EQ(got.wMilliseconds, 123);
  int year = 0, month = 0, day = 0;
  calendar.GetDateParts(&year, &month, &day);
  EXPECT_EQ(year, 2024);
  EXPECT_EQ(month, 2);
  EXPECT_EQ(day, 29);

  calendar.SetDate(2001, 9, 9);
  calendar.GetSystemTime(&got);
  EXPECT_EQ(got.wYear, 2001);
  EXPECT_EQ(got.wMonth, 9);
  EXPECT_EQ(got.wDay, 9);
  EXPECT_EQ(got.wHour, 12);
  EXPECT_EQ(got.wMinute, 0);
  EXPECT_EQ(got.wSecond, 0);
  // Day of week and milliseconds as they were.
  EXPECT_EQ(got.wDayOfWeek, 4);
  EXPECT_EQ(got.wMilliseconds, 123);
  calendar.GetDateParts(&year, nullptr, &day);
  EXPECT_EQ(year, 2001);
  EXPECT_EQ(day, 9);

  // The fields alone: the stored time stays.
  calendar.SetDateFields(SYSTEMTIME{1999, 12, 0, 31, 0, 0, 0, 0});
  calendar.GetDateParts(&year, &month, &day);
  EXPECT_EQ(year, 1999);
  EXPECT_EQ(month, 12);
  calendar.GetSystemTime(&got);
  EXPECT_EQ(got.wYear, 2001);
}

}  // namespace
}  // namespace ost
