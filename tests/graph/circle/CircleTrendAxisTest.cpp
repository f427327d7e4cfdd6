// The circular time axis: revolution lengths, tick steps and texts, the refusal of lengths and
// intervals that cannot be divided by, the index, angle and pixel mappings, titles, and the rim
// labels (stride, escapement, elapsed texts, clock texts judged by Python's zoneinfo).
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "platform/TextCodec.h"
#include "platform/TimeZone.h"
#include "tests/graph/GraphFixture.h"
#include "tests/graph/circle/CircleChart.h"
#include "tests/platform/gdi/GdiTestSupport.h"
#include "ui/framework/FrameworkText.h"

namespace ost {
namespace {

// Converts the UTF-16 text to UTF-8 so that a failed comparison prints readable text and the
// expected values can be plain char literals.
std::string Narrow(const CString& s) { return Utf16ToUtf8(s.view()); }
double Degrees(double radians) { return radians * 180 / std::numbers::pi; }

TEST(CircleTrendAxis, RevolutionLengthsGiveThePointsStepAndText) {
  // The point count is seconds / interval but at least 1: 1209600 / 60 gives 20160, while 3600 /
  // 7200 still gives 1. The tick step is not a function of the length alone: 5400 seconds step by
  // 120, 1 or 3600 as the interval goes from 1 to 0.01 to 30. Lengths that are no whole number of
  // a single unit are written as day, hours, minutes and seconds without padding, so 5400 reads 0
  // 1:30:0.
  struct Case {
    int seconds;
    double interval;
    int points;
    double step;
    const char* text;
  } cases[] = {
      {3600, 1, 3600, 300, "1hour/rev."},         {604800, 1, 604800, 86400, "1week/rev."},
      {1209600, 60, 20160, 86400, "2weeks/rev."}, {172800, 1, 172800, 14400, "2days/rev."},
      {86400, 1, 86400, 7200, "1day/rev."},       {5400, 1, 5400, 120, "0 1:30:0/rev."},
      {21600, 1, 21600, 1800, "6hours/rev."},     {1800, 1, 1800, 120, "30min/rev."},
      {45, 1, 45, 120, "45sec/rev."},             {3600, 7200, 1, 300, "1hour/rev."},
      {5400, 0.01, 540000, 1, "0 1:30:0/rev."},   {5400, 30, 180, 3600, "0 1:30:0/rev."},
  };
  for (const Case& c : cases) {
    test::CircleChart chart;
    chart.axis->SetSampleInterval(c.interval);
    chart.axis->SetRevolutionSeconds(c.seconds);
    EXPECT_EQ(chart.axis->GetPointsPerRevolution(), c.points) << c.seconds << " / " << c.interval;
    EXPECT_EQ(chart.axis->GetTickStep(), c.step) << c.seconds << " / " << c.interval;
    EXPECT_EQ(Narrow(chart.axis->GetRevolutionText()), c.text) << c.seconds;
  }
}

// A refused value leaves the earlier one in force, so the good pair (2 and 7200) is set first and
// must survive every bad call: 7200 / 2 = 3600 points.
TEST(CircleTrendAxis, LengthsAndIntervalsThatCannotBeDividedByAreRefused) {
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  test::CircleChart chart;
  chart.axis->SetSampleInterval(2);
  chart.axis->SetRevolutionSeconds(7200);
  for (double interval : {0.0, -1.0, nan, inf}) chart.axis->SetSampleInterval(interval);
  for (int seconds : {0, -3600}) chart.axis->SetRevolutionSeconds(seconds);
  EXPECT_EQ(chart.axis->GetSampleInterval(), 2);
  EXPECT_EQ(chart.axis->GetRevolutionSeconds(), 7200);
  EXPECT_EQ(chart.axis->GetPointsPerRevolution(), 3600);
  // A tiny interval saturates the point count instead of overflowing it.
  chart.axis->SetSampleInterval(1e-300);
  // Setting the interval alone recounts the points. 7200 / 1e-300 is far beyond the range of int,
  // so the count stops at its largest value.
  EXPECT_EQ(chart.axis->GetPointsPerRevolution(), 2147483647);
  // With the first two arguments equal the angle is exactly a quarter turn, the top of the circle.
  EXPECT_EQ(CGCircleTrendAxis::TimeToAngle(5, 5, 7), std::numbers::pi / 2);
}

TEST(CircleTrendAxis, LanguageFormatsWithOtherConversionsFallBack) {
  test::CircleChart chart;
  CString texts[CG_CIRCLE_TEXT_COUNT];
  // Starts from the current table so that only the two entries changed below differ from it.
  for (int i = 0; i < CG_CIRCLE_TEXT_COUNT; ++i) texts[i] = CGCircleTrendAxis::GetTableText(i);
  // Entry 16 takes a number (%d); a %s there would read that number as a string pointer, so the
  // built-in text must be used instead. Entry 15 keeps its one %d and is accepted, which shows
  // that entries are judged singly.
  texts[16] = u"%s/rev.";
  texts[15] = u"%d Stunden/U.";
  CGCircleTrendAxis::SetTexts(texts);
  chart.axis->SetTexts(nullptr, 0);
  EXPECT_EQ(Narrow(chart.axis->GetRevolutionText()), "1hour/rev.");
  chart.axis->SetRevolutionSeconds(7200);
  EXPECT_EQ(Narrow(chart.axis->GetRevolutionText()), "2 Stunden/U.");
  // Without a language file the string ids give the built-in texts.
  CGCircleTrendAxis::LoadTexts();
  const struct {
    int entry;
    const char* text;
  } builtIn[] = {{0, "Relative Time"}, {2, "[h:m:s]"}, {10, "[D.M.Y]"}, {16, "%dhour/rev."}, {19, "%d %d:%d:%d/rev."}};
  for (const auto& b : builtIn) EXPECT_EQ(Narrow(CGCircleTrendAxis::GetTableText(b.entry)), b.text) << b.entry;
  // The table is static and outlives the chart, so later tests would see its contents. The checks
  // above are EXPECTs, which do not leave the test, so this line is reached even when one fails.
  CGCircleTrendAxis::ResetTexts();
}

// The angle is 90 degrees plus 360 / 3600 = 0.1 degree for each index back from the newest sample:
// index 0 of ten lies 9 back, at 90.9. Older samples therefore run anticlockwise from the top. An
// index past the newest sample gives 0 and not an angle on that line.
TEST(CircleTrendAxis, IndexesMapToAnglesWithTheNewestAtTheTop) {
  test::CircleChart chart(600, 10);
  chart.axis->UpdateIndexRange();
  // The window is a whole revolution, 0 to 3599, although only ten samples exist.
  EXPECT_EQ(chart.axis->GetLastIndex(), 3599);
  double angle = 0;
  const struct {
    int64_t index;
    double degrees;
  } cases[] = {{9, 90}, {8, 90.1}, {0, 90.9}, {10, 0}, {-5, 91.4}};
  for (const auto& c : cases) {
    chart.axis->IndexToAngle(c.index, angle);
    EXPECT_NEAR(Degrees(angle), c.degrees, 1e-9) << c.index;
  }
  // No data: straight up.
  chart.screen->count = 0;
  chart.axis->IndexToAngle(0, angle);
  EXPECT_NEAR(Degrees(angle), 90, 1e-12);
  // The rotation turns every angle; the index offset moves the window.
  chart.screen->count = 10;
  chart.axis->SetRotationOffset(0.5);
  chart.axis->IndexToAngle(9, angle);
  EXPECT_NEAR(angle, std::numbers::pi / 2 + 0.5, 1e-12);
  chart.axis->SetIndexOffset(4);
  chart.axis->UpdateIndexRange();
  EXPECT_EQ(chart.axis->GetFirstIndex(), 4);
  // The window keeps its length when moved: 4 + 3600 - 1 = 3603.
  EXPECT_EQ(chart.axis->GetLastIndex(), 3603);

  // A 2-hour interval on a 1-hour chart: one point a revolution, still a mapping.
  test::CircleChart coarse(600, 3);
  coarse.axis->SetSampleInterval(7200);
  coarse.axis->UpdateIndexRange();
  coarse.axis->IndexToAngle(0, angle);
  EXPECT_NEAR(Degrees(angle), 90, 1e-12);
  coarse.axis->IndexToAngle(-1, angle);
  // One index is a full turn here, so one step back is 90 + 360. Angles are not wrapped into a
  // single turn.
  EXPECT_NEAR(Degrees(angle), 450, 1e-9);
  coarse.axis->IndexToAngle(1, angle);
  EXPECT_EQ(angle, 0);
  EXPECT_EQ(coarse.axis->UpdateRange(), 2);
  // The span stays the revolution's 3600 seconds, not the 7200 that its single point covers.
  EXPECT_EQ(coarse.axis->GetSpanEnd() - coarse.axis->GetSpanStart(), 3600);
}

// The centre is (300, 300) and a degree is 10 samples. The point (299, 100) lies atan(1 / 200),
// about 0.29 degree, left of the top, so 2.9 samples back from 3599: index 3596.
TEST(CircleTrendAxis, PointsMapToIndexesInsideTheWindow) {
  test::CircleChart chart(600, 3600);
  chart.axis->UpdateIndexRange();
  const struct {
    int64_t x, y;
    int64_t index;
  } cases[] = {
      {300, 100, 3599},  // straight above: one revolution back, outside, the right half's end
      {500, 300, 899},   // three o'clock
      {300, 500, 1799},  // six o'clock
      {100, 300, 2699},  // nine o'clock
      {299, 100, 3596},  // just left of the top: the newest samples
  };
  for (const auto& c : cases) {
    EXPECT_EQ(chart.axis->PixelToIndex(CGPoint64{c.x, c.y}), c.index) << c.x << "," << c.y;
  }
  // Fewer samples than a revolution: indexes before the first fall to the first on the left.
  test::CircleChart few(600, 10);
  few.axis->UpdateIndexRange();
  EXPECT_EQ(few.axis->PixelToIndex(CGPoint64{100, 300}), 0);
  // Both points lie before the first sample: nine o'clock is 900 back from index 9, three o'clock
  // 2700 back. The left half falls to the first sample, the right half to the last.
  EXPECT_EQ(few.axis->PixelToIndex(CGPoint64{500, 300}), 9);
}

TEST(CircleTrendAxis, RangesAndTitlesFollowTheMode) {
  test::CircleChart chart(600, 10);
  chart.axis->UpdateIndexRange();
  EXPECT_EQ(chart.axis->UpdateRange(), 9);
  EXPECT_EQ(chart.axis->GetSpanEnd(), 9);
  // The span reaches a full revolution back from the newest sample, so its start is negative while
  // there is less data than that.
  EXPECT_EQ(chart.axis->GetSpanStart(), 9 - 3600);
  int64_t first = 0, last = 0;
  chart.axis->GetVisibleIndexRange(first, last);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(last, 3599);

  chart.axis->UpdateTitle();
  EXPECT_EQ(Narrow(chart.axis->GetTitle()), "[h:m:s]");
  chart.axis->SetMode(CG_TIME_RELATIVE);
  chart.axis->UpdateTitle();
  chart.axis->UpdateModeText();
  EXPECT_EQ(Narrow(chart.axis->GetTitle()), "[DAY h:m:s]");
  EXPECT_EQ(Narrow(chart.axis->GetCaption()), "Relative Time");

  // The date order is global, so it is saved here and put back after the loop. The titles depend
  // on it and on the length: half a day and a day show day and month with the time, a week and
  // more the full date. An order outside the known ones gives an empty title.
  const int order = CGGetDateOrder();
  const struct {
    int order, seconds;
    const char* title;
  } titles[] = {{0, 86400, "[M/D h:m]"}, {2, 86400, "[D/M h:m]"}, {3, 43200, "[D.M h:m]"},
                {0, 604800, "[Y/M/D]"},  {1, 604800, "[M/D/Y]"},  {3, 2419200, "[D.M.Y]"},
                {4, 86400, ""}};
  for (const auto& t : titles) {
    test::CircleChart c;
    CGSetDateOrder(t.order);
    c.axis->SetRevolutionSeconds(t.seconds);
    c.axis->UpdateTitle();
    EXPECT_EQ(Narrow(c.axis->GetTitle()), t.title) << t.order << " " << t.seconds;
  }
  CGSetDateOrder(order);
}

TEST(CircleTrendAxis, RimLabelsStrideEscapementAndTexts) {
  test::CircleChart chart(600, 3600);
  chart.axis->UpdateIndexRange();
  chart.axis->UpdateRange();
  EXPECT_EQ(chart.axis->LabelStride(100, 14), 2);
  EXPECT_EQ(chart.axis->LabelStride(0, 14), 0);
  EXPECT_EQ(chart.axis->LabelStride(-3, 14), 0);

  const double pi = std::numbers::pi;
  // Escapements are tenths of a degree, 0 for upright text at the top and -900 at three o'clock.
  // With false as the last argument the angle is coarsened: 0.1 degree off the top stays 0 and 3
  // degrees become -37; with true they stay -30.
  EXPECT_EQ(CGCircleTrendAxis::LabelEscapement(pi / 2, false), 0);
  EXPECT_EQ(CGCircleTrendAxis::LabelEscapement(0, false), -900);
  EXPECT_EQ(CGCircleTrendAxis::LabelEscapement(-pi / 2, false), -1800);
  EXPECT_EQ(CGCircleTrendAxis::LabelEscapement(pi / 2 - 0.1 * pi / 180, false), 0);
  EXPECT_EQ(CGCircleTrendAxis::LabelEscapement(pi / 2 - 3 * pi / 180, false), -37);
  EXPECT_EQ(CGCircleTrendAxis::LabelEscapement(pi / 2 - 3 * pi / 180, true), -30);

  const struct {
    double t;
    const char* text;
  } elapsed[] = {{93600, "1 02:00:00"}, {59.6, "00:01:00"}, {-3599.5, "-01:00:00"}, {0, "00:00:00"}};
  CString text;
  for (const auto& e : elapsed) {
    CGCircleTrendAxis::FormatElapsed(e.t, text);
    EXPECT_EQ(Narrow(text), e.text) << e.t;
  }
  chart.axis->SetMode(CG_TIME_RELATIVE);
  ASSERT_TRUE(chart.axis->LabelText(93600, text));
  EXPECT_EQ(Narrow(text), "1 02:00:00");
  chart.axis->SetMode(CG_TIME_ABSOLUTE);
  chart.axis->SetOriginMidnight(100);
  // A clock time before zero has no text: -101 + 100 is negative and refused, -100 + 100 = 0 is
  // the first accepted.
  EXPECT_FALSE(chart.axis->LabelText(-101, text));
  EXPECT_TRUE(chart.axis->LabelText(-100, text));
}

TEST(CircleTrendAxis, ClockLabelsInTheAxisZoneMatchZoneinfo) {
  test::ZoneScope pc("Europe/Berlin");
  TIME_ZONE_INFORMATION zone{};
  ASSERT_TRUE(PcTimeZoneForYear(2024, zone));
  test::CircleChart chart;
  chart.axis->SetTimeZone(zone);
  // With the origin at 0 the label times are plain Unix seconds, the same numbers the script gets.
  chart.axis->SetOriginMidnight(0);
  // Winter, the hour before and after both changes, summer, the last second of the year.
  const std::vector<int64_t> times = {1704067200, 1711846799, 1711846800, 1719835200,
                                      1729990799, 1729990800, 1735689599};
  test::TempFolder dir("circle_zone");
  const std::string script = dir.path() + "/zone.py";
  std::ofstream out(script);
  out << "from datetime import datetime\nfrom zoneinfo import ZoneInfo\nfor t in [";
  for (int64_t t : times) out << t << ",";
  out << "]:\n  print(datetime.fromtimestamp(t, ZoneInfo('Europe/Berlin')).strftime('%H:%M:%S'))\n";
  // Closing flushes the buffered script to disk; Python, started next, could otherwise read an
  // empty or cut file.
  out.close();
  // Error output is merged in, so a script that fails shows its message in the comparison below.
  std::istringstream lines(test::RunCommand("/usr/bin/python3 " + script + " 2>&1"));
  CString text;
  for (int64_t t : times) {
    std::string expected;
    std::getline(lines, expected);
    ASSERT_TRUE(chart.axis->LabelText(static_cast<double>(t), text));
    EXPECT_EQ(Narrow(text), expected) << t;
  }
}

}  // namespace
}  // namespace ost
