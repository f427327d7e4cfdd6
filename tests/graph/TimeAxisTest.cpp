// The time axis: the tick step from the table and its title, refused zooms and intervals, the
// index and pixel mappings, relative and clock labels (clock times judged by python3 zoneinfo
// in the zones the test fixes), and labels that never read 60 seconds.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

#include "graph/TimeAxis.h"
#include "platform/TextCodec.h"
#include "tests/graph/GraphFixture.h"
#include "tests/platform/gdi/GdiTestSupport.h"
#include "ui/framework/FrameworkText.h"

namespace ost {
namespace {

// Sets zoom, interval, time mode and origin on axes that have no parent and compares the getters
// and label formatters with tables of expected values. Clock labels are compared with the output
// of a small Python script given the same zone as the axis. The last test lays out a whole graph,
// because the visible span depends on the axis width. Date order and zone live outside the axis
// object, so they must be set before an axis is asked for text.
std::string Narrow(const CString& s) { return Utf16ToUtf8(s.view()); }

TEST(TimeAxis, TickStepAndTitleFollowZoomAndInterval) {
  struct Case {
    int zoom;
    double interval;
    int dateOrder;
    double step;
    const char* title;
  } cases[] = {
      {1, 1, 0, 120, "[h:m:s]"},       {10, 1, 0, 900, "[h:m:s]"},      {-4, 1, 0, 30, "[h:m:s]"},
      {10, 60, 0, 43200, "[M/D h:m]"}, {10, 60, 2, 43200, "[D/M h:m]"}, {10, 60, 3, 43200, "[D.M h:m]"},
      {10, 60, 4, 43200, "[D-M h:m]"}, {10, 600, 0, 691200, "[Y/M/D]"}, {10, 600, 1, 691200, "[M/D/Y]"},
      {10, 600, 4, 691200, "[D-M-Y]"}, {1, 0.0001, 0, 0.1, "[h:m:s]"},  {-20, 0.01, 0, 0.1, "[h:m:s]"},
      {1, 30, 0, 3600, "[M/D h:m]"},   {3, 100, 0, 36000, "[M/D h:m]"},
  };
  // A positive zoom counts samples per pixel, a negative one pixels per sample, and the step
  // follows from the seconds per pixel. Zoom -4 at 1 s gives 0.25 s a pixel and a step of 30 s,
  // 120 pixels; zoom 10 at 60 s gives 600 s a pixel and 43200 s, 72 pixels. The two finest rows
  // both end at 0.1 s.
  for (const Case& c : cases) {
    CGSetDateOrder(c.dateOrder);
    CGTrendAxis axis(nullptr, 0, 3, 0, 0, 100, 5, CG_WHITE, 0, 0);
    axis.SetSampleInterval(c.interval);
    axis.SetZoom(c.zoom);
    EXPECT_DOUBLE_EQ(axis.GetTickStep(), c.step) << "zoom " << c.zoom << " interval " << c.interval;
    EXPECT_EQ(Narrow(axis.GetTitle()), c.title) << "zoom " << c.zoom << " interval " << c.interval;
  }
  // The date order is not part of an axis, so it goes back to 0 whatever the last row of the table
  // used.
  CGSetDateOrder(0);
  CGTrendAxis axis(nullptr, 0, 3, 0, 0, 100, 5, CG_WHITE, 0, 0);
  axis.SetTimeMode(CG_TIME_RELATIVE);
  EXPECT_EQ(Narrow(axis.GetTitle()), "[DAY h:m:s]");
}

TEST(TimeAxis, ZeroZoomAndBadIntervalsAreRefused) {
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  CGTrendAxis axis(nullptr, 0, 3, 0, 0, 100, 5, CG_WHITE, 0, 0);
  axis.SetZoom(-4);
  axis.SetSampleInterval(2);
  axis.SetZoom(0);
  EXPECT_EQ(axis.GetZoom(), -4);
  for (double bad : {0.0, -1.0, nan, inf, -inf}) {
    axis.SetSampleInterval(bad);
    EXPECT_EQ(axis.GetSampleInterval(), 2.0) << bad;
  }
  // Zoom -4 and 2 s are still in force: 0.5 s a pixel and 120 pixels to a step.
  EXPECT_DOUBLE_EQ(axis.GetTickStep(), 60);
}

TEST(TimeAxis, IndexAndPixelMappings) {
  struct Case {
    int zoom;
    int64_t firstIndex;
    int64_t aligned, firstPixel;
    int64_t x, index;          // XToIndex
    int64_t offsetOf, offset;  // IndexOffset
  } cases[] = {
      {1, 0, 0, 0, 0, 0, 10, 10}, {-4, 0, 0, 0, 2, 1, 3, 12}, {-4, 7, 7, 28, 0, 7, 9, 8},  {-4, 0, 0, 0, 1, 0, 0, 0},
      {3, 5, 6, 2, 0, 6, 12, 2},  {3, 5, 6, 2, 4, 18, 7, 0},  {10, 0, 0, 0, -5, 0, 95, 9}, {-2, 3, 3, 6, 3, 5, 3, 0},
  };
  // With zoom 3 the first index 5 is aligned to 6, which is pixel 2, and x 4 then reads 6 + 4 * 3
  // = 18. With zoom -4 an x goes to the nearest sample: 1 gives 0 and 2 gives 1. An x left of the
  // data gives index 0, not a negative one.
  for (const Case& c : cases) {
    CGTrendAxis axis(nullptr, 0, 3, 0, 0, 100, 5, CG_WHITE, 0, 0);
    axis.SetZoom(c.zoom);
    axis.SetFirstIndex(c.firstIndex);
    EXPECT_EQ(axis.AlignedFirstIndex(), c.aligned) << c.zoom << "/" << c.firstIndex;
    EXPECT_EQ(axis.FirstIndexPixel(), c.firstPixel) << c.zoom << "/" << c.firstIndex;
    EXPECT_EQ(axis.XToIndex(c.x), c.index) << c.zoom << " x " << c.x;
    EXPECT_EQ(axis.IndexOffset(c.offsetOf), c.offset) << c.zoom << " index " << c.offsetOf;
  }
  // Strip ranges reach one sample beyond each side.
  CGTrendAxis fine(nullptr, 0, 3, 0, 0, 100, 5, CG_WHITE, 0, 0), coarse(nullptr, 0, 3, 0, 0, 100, 5, CG_WHITE, 0, 0);
  fine.SetZoom(-4);
  coarse.SetZoom(5);
  int64_t first = 0, last = 0;
  // Pixel 40 is sample 10 and pixel 59 is nearest to sample 15; one more on each side makes 9 and
  // 16.
  fine.PixelRangeToIndexRange(40, 59, first, last);
  EXPECT_EQ(first, 9);
  EXPECT_EQ(last, 16);
  coarse.PixelRangeToIndexRange(0, 9, first, last);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(last, 59);
  // At 5 samples a pixel, pixels 10 to 19 hold samples 50 to 99, and the range is ten samples
  // wider on each side.
  coarse.PixelRangeToIndexRange(10, 19, first, last);
  EXPECT_EQ(first, 40);
  EXPECT_EQ(last, 109);
  // Sample 12 lies in the bucket that starts at 10, so the one before starts at 5. The result
  // stops at 0 for the first bucket and for negative indices.
  EXPECT_EQ(coarse.PreviousBucketStart(12), 5);
  EXPECT_EQ(coarse.PreviousBucketStart(3), 0);
  EXPECT_EQ(fine.PreviousBucketStart(-3), 0);
}

TEST(TimeAxis, RelativeTextsRoundBeforeSplitting) {
  struct Case {
    double step, seconds;
    const char* text;
  } cases[] = {
      {1, 90061, "1 01:01:01"},
      {0.5, 90061, "1 01:01:01.0"},
      {1, -61, "-00:01:01"},
      {0.05, 61.25, "00:01:01.25"},
      {0.05, -90061.5, "-1 01:01:01.50"},
      {1, 59.6, "00:01:00"},
      {0.5, 59.96, "00:01:00.0"},
      {0.05, 59.996, "00:01:00.00"},
      {1, 119.99999, "00:02:00"},
      {0.5, 86399.99, "1 00:00:00.0"},
      {1, 0, "00:00:00"},
  };
  // The step sets the decimals: none for 1, one for 0.5, two for 0.05. Rounding to them comes
  // first, so 86399.99 at step 0.5 becomes 86400.0 and carries into the day; splitting first would
  // leave 59.99 seconds to be printed as 60.0.
  for (const Case& c : cases) {
    CString out;
    CGTrendAxis::FormatRelativeTime(out, c.step, c.seconds);
    EXPECT_EQ(Narrow(out), c.text) << c.seconds << " step " << c.step;
  }
}

TEST(TimeAxis, ClockLabelsNeverReadSixtySeconds) {
  test::ZoneScope zone("UTC");
  CGTrendAxis axis(nullptr, 0, 3, 0, 0, 100, 5, CG_WHITE, 0, 0);
  // Midnight UTC of day 20000, so in this zone a tick value is simply the seconds of the day.
  axis.SetDayBase(86400 * 20000);
  struct Case {
    double v, step;
    const char* text;
  } cases[] = {
      {59.99999, 1, "00:01:00"},      {119.99999, 1, "00:02:00"},   {59.99999, 0.5, "00:01:00.0"},
      {119.99999, 0.2, "00:02:00.0"}, {3599.96, 0.1, "01:00:00.0"}, {61.04, 0.5, "00:01:01.0"},
      {61.06, 0.5, "00:01:01.1"},
  };
  for (const Case& c : cases) {
    CString out;
    ASSERT_TRUE(axis.FormatTick(c.v, c.step, out));
    EXPECT_EQ(Narrow(out), c.text) << c.v;
  }
  CString out;
  // The sum counts, not the tick value alone: -100 + 50 is still before 1970.
  axis.SetDayBase(-100);
  EXPECT_FALSE(axis.FormatTick(50, 1, out)) << "ticks before 1970 are skipped";
  EXPECT_FALSE(axis.FormatTick(std::numeric_limits<double>::infinity(), 1, out));
}

// The local clock time of each instant by python3 zoneinfo.
std::vector<std::string> ZoneClock(const std::string& zone, const std::vector<int64_t>& instants) {
  test::TempFolder dir("graph_zone");
  const std::string script = dir.path() + "/zone.py";
  std::ofstream out(script);
  out << "from datetime import datetime\nfrom zoneinfo import ZoneInfo\nz = ZoneInfo('" << zone << "')\n";
  out << "for t in [";
  for (int64_t t : instants) out << t << ",";
  out << "]:\n  print(datetime.fromtimestamp(t, z).strftime('[%H:%M:%S]'))\n";
  // Closing flushes the script to disk before Python reads it.
  out.close();
  std::istringstream lines(test::RunCommand("/usr/bin/python3 " + script + " 2>&1"));
  std::vector<std::string> result;
  for (std::string line; std::getline(lines, line);) {
    // Error output arrives in the same stream. Only lines of the form [HH:MM:SS], ten characters
    // long, are kept, so a failed run shows up as too few results.
    if (line.size() == 10 && line.front() == '[') result.push_back(line.substr(1, 8));
  }
  return result;
}

TEST(TimeAxis, ClockLabelsMatchZoneinfo) {
  // Around Berlin's changes of 2024 (31 March and 27 October, 01:00 UTC) and in Tokyo.
  const std::vector<int64_t> instants = {1711846799, 1711846800, 1711850400, 1729990799, 1729990800,
                                         1729994400, 1704067200, 1719792000, 1735689599};
  for (const char* zoneName : {"Europe/Berlin", "Asia/Tokyo"}) {
    test::ZoneScope zone(zoneName);
    const std::vector<std::string> expected = ZoneClock(zoneName, instants);
    // Stops here if Python failed, since the loop below indexes expected by instant.
    ASSERT_EQ(expected.size(), instants.size()) << zoneName;
    for (size_t i = 0; i < instants.size(); ++i) {
      CGTrendAxis axis(nullptr, 0, 3, 0, 0, 100, 5, CG_WHITE, 0, 0);
      // The origin splits the instant into its local day base and time of day.
      axis.SetTimeOfDayOrigin(static_cast<time_t>(instants[i]), 0.0);
      CString out;
      ASSERT_TRUE(axis.FormatTick(axis.GetTimeOrigin(), 1, out));
      EXPECT_EQ(Narrow(out), expected[i]) << zoneName << " " << instants[i];
      // A tick a whole day of seconds later in the same day-base frame reads the zone's clock
      // of that instant, across a change as well.
      ASSERT_TRUE(axis.FormatTick(axis.GetTimeOrigin() + 3600, 1, out));
      // For 1711846799 in Berlin the first label is 01:59:59 and this one 03:59:59, as the clocks
      // went forward in between. Adding 3600 to the first clock time would give 02:59:59.
      const std::vector<std::string> later = ZoneClock(zoneName, {instants[i] + 3600});
      ASSERT_EQ(later.size(), 1u);
      EXPECT_EQ(Narrow(out), later[0]) << zoneName << " " << instants[i] << " + 1 h";
    }
  }
}

TEST(TimeAxis, VisibleSpanAndPrintRangeOfOneSample) {
  test::GraphParts<> parts;
  parts.Build(nullptr, 0, 0, 400, 300, 1);
  parts.graph->LayoutAll();
  parts.time->SetZoom(1);
  parts.time->SetSampleInterval(2);
  parts.time->SetTimeMode(CG_TIME_RELATIVE);
  // The return value is not needed; the span is read after this call, as it is after
  // GetVisibleTimeSpan below.
  parts.time->GetLeftTime();
  EXPECT_DOUBLE_EQ(parts.time->GetSpanStart(), 0);
  EXPECT_DOUBLE_EQ(parts.time->GetSpanEnd(), (parts.time->GetWidth() - 1) * 2.0);
  // One sample: centred on paper, the span widened by one interval on each side.
  parts.time->SetPrintRect(CGRect64(10, 0, 211, 5));
  // The rectangle is 201 pixels wide from x = 10, so the middle is 10 + 100 = 110.
  EXPECT_EQ(parts.time->IndexToPixelInRange(0), 10 + 201 / 2);
  parts.time->GetVisibleTimeSpan();
  EXPECT_DOUBLE_EQ(parts.time->GetSpanStart(), -2);
  EXPECT_DOUBLE_EQ(parts.time->GetSpanEnd(), 2);
  // The test deletes the graph itself, after the last read from its axis.
  delete parts.graph;
}

}  // namespace
}  // namespace ost
