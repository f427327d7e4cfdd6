// The trend time axis: mapping on screen and paper, the sub-step table, snapping, and the
// calendar grid in a zone with daylight saving, judged against python3's zoneinfo.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "graph/engine/NgDataBuff.h"
#include "graph/engine/NgTAxis.h"
#include "tests/support/ToolRun.h"
#include "tests/support/graph/RecordingDC.h"

namespace ost {
namespace {

// The rules of Central European time as a zone record: daylight time from the last Sunday of
// March at 02:00 to the last Sunday of October at 03:00.
TIME_ZONE_INFORMATION Berlin() {
  TIME_ZONE_INFORMATION zone{};
  zone.Bias = -60;
  zone.StandardDate = SYSTEMTIME{0, 10, 0, 5, 3, 0, 0, 0};
  zone.DaylightDate = SYSTEMTIME{0, 3, 0, 5, 2, 0, 0, 0};
  zone.DaylightBias = -60;
  return zone;
}

SPreciseTime T(double seconds) {
  const double whole = std::floor(seconds);
  return SPreciseTime{static_cast<int64_t>(whole), seconds - whole};
}

std::vector<double> Times(const std::vector<SNgGridLine>& lines) {
  std::vector<double> out;
  for (const SNgGridLine& l : lines) out.push_back(l.time);
  return out;
}

// Runs a python3 program and reads "name value value ..." lines.
std::map<std::string, std::vector<double>> Judge(const std::string& program) {
  std::map<std::string, std::vector<double>> out;
  if (!test::ToolAvailable("/usr/bin/python3")) return out;
  test::TempFolder folder("taxis");
  const std::string path = folder.path() + "/judge.py";
  {
    std::ofstream file(path);
    file << program;
  }
  const test::CommandResult result = test::RunCommand("/usr/bin/python3 " + path);
  std::istringstream lines(result.output);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    std::string name;
    fields >> name;
    double v;
    while (fields >> v) out[name].push_back(v);
  }
  return out;
}

const char* kZonePrograms = R"PY(
import datetime, zoneinfo
tz = zoneinfo.ZoneInfo('Europe/Berlin')
def ts(y, m, d, h=0):
    return int(datetime.datetime(y, m, d, h, tzinfo=tz).timestamp())
def exists(y, m, d, h):
    t = ts(y, m, d, h)
    back = datetime.datetime.fromtimestamp(t, tz)
    return back.hour == h and back.day == d and back.fold == 0
print('midnights', ts(2026,3,29), ts(2026,3,30), ts(2026,10,25), ts(2026,10,26))
def ticks(name, y, m, d0, days, hours):
    out = []
    for k in range(days):
        day = datetime.date(y, m, d0) + datetime.timedelta(days=k)
        for h in range(0, 24, hours):
            if exists(day.year, day.month, day.day, h):
                out.append(ts(day.year, day.month, day.day, h))
    print(name, *out)
ticks('spring2h', 2026, 3, 28, 3, 2)
ticks('autumn2h', 2026, 10, 24, 3, 2)
ticks('autumn12h', 2026, 10, 24, 3, 12)
start = ts(2026, 9, 1, 5); end = ts(2026, 11, 30, 5)
mondays = []
day = datetime.date(2026, 9, 2)
while ts(day.year, day.month, day.day) <= end:
    if day.weekday() == 0: mondays.append(ts(day.year, day.month, day.day))
    day += datetime.timedelta(days=1)
print('weeks', start, end, *mondays)
start = ts(2025, 1, 10); end = ts(2027, 1, 10)
q = [ts(y, m, 1) for y in (2025, 2026) for m in (3, 6, 9, 12)]
print('quarters', start, end, *q)
)PY";

TEST(NgTAxis, SubStepsAndDensities) {
  struct Row {
    int column;
    double major, minor;
  } rows[] = {{2, 60, 10}, {5, 0.05, 0.001}, {1, 604800, 86400}, {5, 7776000, 86400}, {0, 3600, 3600},
              {3, 999, 999}, {4, 1800, 60}};
  for (const Row& r : rows) EXPECT_EQ(LegendStepValue(r.column, r.major), r.minor) << r.major;
  CGNgTAxis axis(nullptr, 1, 3, 0, 0, 100, 8, 1);
  for (int density : {6, -1}) {
    axis.SetGridDensity(3);
    axis.SetGridDensity(density);
    EXPECT_EQ(axis.GetGridDensity(), 0);
  }
}

TEST(NgTAxis, MapsTimesOnScreenAndPaper) {
  CGNgTAxis axis(nullptr, 1, 3, 10, 0, 100, 8, 0);
  axis.SetVisibleRange(T(1000), T(1100));
  struct Row {
    double t;
    int64_t x;
  } rows[] = {{1000, 10}, {1050, 60}, {1099.99, 109}, {1100, 109}, {1100.5, 109}, {1101, 111}, {999, 9}};
  for (const Row& r : rows) EXPECT_EQ(axis.PreciseTimeToX(T(r.t)), r.x) << r.t;
  EXPECT_EQ(axis.TimeToX(1050.0), 60);
  EXPECT_EQ(axis.GetSecondsPerPixel(), 1.0);
  EXPECT_EQ(axis.XToTime(25).seconds, 1025);
  EXPECT_EQ(axis.XToTimeClamped(500).seconds, 1100);
  EXPECT_EQ(axis.XToTimeClamped(-5).seconds, 1000);
  EXPECT_EQ(axis.TimeToX(std::numeric_limits<double>::quiet_NaN()), -990);  // taken as time zero

  // An empty range maps everything to 0; an axis without width divides by nothing.
  axis.SetVisibleRange(T(1000), T(1000));
  EXPECT_EQ(axis.PreciseTimeToX(T(1000)), 0);
  CGNgTAxis narrow(nullptr, 1, 3, 0, 0, 0, 8, 1);
  narrow.SetVisibleRange(T(1000), T(2000));
  EXPECT_EQ(narrow.GetSecondsPerPixel(), 0.0);
  EXPECT_EQ(narrow.XToTime(10).seconds, 1000);

  // Paper: over the print span, an empty one widened by the print tick step on each side.
  axis.SetPrintRect(CGRect64(0, 0, 400, 30));
  axis.SetPrintTickStep(50);
  axis.SetPrintSpan(T(1000), T(1000));
  EXPECT_EQ(axis.PreciseTimeToPrintX(T(1000)), 200);
  axis.SetPrintSpan(T(1000), T(1200));
  EXPECT_EQ(axis.PreciseTimeToPrintX(T(1100)), 200);
  EXPECT_EQ(axis.PreciseTimeToPrintX(T(1200)), 399);
}

TEST(NgTAxis, SnapsTheVisibleStartToPixelsFromTheDataStart) {
  CGNgTAxis axis(nullptr, 1, 3, 0, 0, 100, 8, 1);
  axis.SetDataRange(T(1000), T(5000));
  struct Row {
    double start, snapped;
  } rows[] = {{1000, 1000}, {1234.5, 1236}, {1236, 1236}, {990.5, 990}, {984, 984}};
  for (const Row& r : rows) {
    axis.SetVisibleRange(T(r.start), T(r.start + 200));  // 2 s a pixel
    SPreciseTime s, e;
    axis.GetVisibleRange(s, e);
    EXPECT_DOUBLE_EQ(s.seconds + s.fraction, r.snapped) << r.start;
    EXPECT_DOUBLE_EQ(NgSecondsBetween(e, s), 200.0) << r.start;
  }
}

TEST(NgTAxis, CalendarAndGridFollowTheZoneAcrossDaylightChanges) {
  const auto judged = Judge(kZonePrograms);
  if (judged.empty()) GTEST_SKIP() << "no python3 with zoneinfo";
  const std::vector<double>& m = judged.at("midnights");
  ASSERT_EQ(m.size(), 4u);
  CGNgTAxis axis(nullptr, 1, 3, 0, 0, 1000, 20, 0);
  axis.SetVisibleRange(T(m[0] - 86400 * 30), T(m[3] + 86400 * 30));
  axis.SetTimeZone(Berlin());

  // 23- and 25-hour days, and the day a time of them belongs to.
  EXPECT_EQ(axis.NextDay(m[0]), m[1]);
  EXPECT_EQ(m[1] - m[0], 82800);
  EXPECT_EQ(axis.NextDay(m[2]), m[3]);
  EXPECT_EQ(m[3] - m[2], 90000);
  EXPECT_EQ(axis.PrevDay(m[3]), m[2]);
  EXPECT_EQ(axis.PrevDay(m[1]), m[0]);
  for (double t : {m[0], m[0] + 3 * 3600, m[0] + 82799}) EXPECT_EQ(axis.LocalDayStart(t), m[0]) << t - m[0];
  for (double t : {m[2] + 2 * 3600, m[2] + 89999}) EXPECT_EQ(axis.LocalDayStart(t), m[2]) << t - m[2];
  EXPECT_EQ(axis.LocalDayStart(m[1] + 10), m[1]);

  struct Walk {
    const char* name;
    double step;
  } walks[] = {{"spring2h", 7200}, {"autumn2h", 7200}, {"autumn12h", 43200}};
  for (const Walk& w : walks) {
    SCOPED_TRACE(w.name);
    const std::vector<double>& expected = judged.at(w.name);
    std::vector<SNgGridLine> majors, minors;
    axis.CollectGridLines(0, 999, expected.front() + 1, expected.back() + 1, w.step, 0, false, &majors, &minors);
    // The first tick is the local midnight before the start; lines left of the axis are skipped.
    // Lines from the first tick after the start; the walk may run one step past the end.
    std::vector<double> got;
    for (double t : Times(majors)) {
      if (t > expected.front() && t <= expected.back()) got.push_back(t);
    }
    EXPECT_EQ(got, std::vector<double>(expected.begin() + 1, expected.end()));
  }

  // Weeks: majors on local Mondays only; quarters: March, June, September, December only.
  {
    const std::vector<double>& w = judged.at("weeks");
    ASSERT_GT(w.size(), 10u);
    axis.SetVisibleRange(T(w[0]), T(w[1]));
    std::vector<SNgGridLine> majors, minors;
    axis.CollectGridLines(0, 999, w[0], w[1], 604800, 86400, false, &majors, &minors);
    EXPECT_EQ(Times(majors), std::vector<double>(w.begin() + 2, w.end()));
    EXPECT_FALSE(minors.empty());
  }
  {
    const std::vector<double>& q = judged.at("quarters");
    ASSERT_EQ(q.size(), 10u);
    axis.SetVisibleRange(T(q[0]), T(q[1]));
    std::vector<SNgGridLine> majors, minors;
    axis.CollectGridLines(0, 999, q[0], q[1], 7776000, 2592000, false, &majors, &minors);
    EXPECT_EQ(Times(majors), std::vector<double>(q.begin() + 2, q.end()));
    for (const SNgGridLine& l : minors) {
      for (const SNgGridLine& major : majors) EXPECT_NE(l.x, major.x);
    }
  }
}

TEST(NgTAxis, WalkersDrawNothingWhereLinesWouldBeDenserThanPixels) {
  CGNgTAxis axis(nullptr, 1, 3, 0, 0, 600, 20, 0);
  TIME_ZONE_INFORMATION utc{};
  axis.SetTimeZone(utc);
  const double start = 1699999800, end = start + 600;  // one second a pixel, on a 10-minute tick
  axis.SetVisibleRange(T(start), T(end));
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Row {
    double major, minor;
    size_t majors, minors;
  } rows[] = {
      {60, 10, 11, 61},   // a minute with density 2: dotted every 10 s
      {60, 60, 11, 0},    // density 0: no minor lines
      {0, 10, 0, 0},      {-1, 10, 0, 0}, {nan, 10, 0, 0},
      {0.5, 0.1, 0, 0},   // two lines a pixel
      {60, 0.5, 11, 0},   // only the minor lines would be too dense
  };
  for (const Row& r : rows) {
    std::vector<SNgGridLine> majors, minors;
    axis.CollectGridLines(0, 599, start, end, r.major, r.minor, false, &majors, &minors);
    EXPECT_EQ(majors.size(), r.majors) << r.major << " " << r.minor;
    EXPECT_EQ(minors.size(), r.minors) << r.major << " " << r.minor;
    for (size_t i = 1; i < minors.size(); ++i) EXPECT_EQ(minors[i].time - minors[i - 1].time, 10.0);
  }
  std::vector<SNgGridLine> majors, minors;
  axis.CollectGridLines(0, 599, start, start, 60, 10, false, &majors, &minors);  // empty span
  EXPECT_TRUE(majors.empty());
  axis.CollectGridLines(0, 599, start, std::numeric_limits<double>::infinity(), 60, 10, false, &majors, &minors);
  EXPECT_TRUE(majors.empty());
}

TEST(NgTAxis, PaintsBandsOutsideTheDataAndTheGridInItsColours) {
  test::RecordingDC rec(300, 40);
  CGNgTAxis axis(nullptr, 1, 3, 0, 0, 300, 20, 0);
  TIME_ZONE_INFORMATION utc{};
  axis.SetTimeZone(utc);
  SNgTAxisColors colors;
  colors.major = RGB(255, 0, 0);
  colors.minor = RGB(0, 255, 0);
  colors.bandFill = RGB(0, 0, 255);
  colors.bandEdge = RGB(255, 255, 0);
  CGNgTAxis::SetColorSets(colors, colors);
  axis.SetDataRange(T(1000050), T(1000250));
  axis.SetVisibleRange(T(1000000), T(1000300));  // a second a pixel
  axis.PaintOutOfRangeBands(rec.dc(), 0, 40);
  struct Probe {
    int x;
    COLORREF color;
  } bands[] = {{0, RGB(0, 0, 255)}, {48, RGB(0, 0, 255)}, {49, RGB(255, 255, 0)}, {50, RGB(255, 255, 255)},
               {249, RGB(255, 255, 255)}, {250, RGB(255, 255, 0)}, {251, RGB(0, 0, 255)}, {299, RGB(0, 0, 255)}};
  for (const Probe& p : bands) EXPECT_EQ(rec.dc()->GetPixel(p.x, 20), p.color) << p.x;

  rec.Clear();
  axis.SetTickStep(100);
  axis.SetGridDensity(2);  // 100 s has no row: no minor lines
  axis.DrawGrid(rec.dc(), 0, 40);
  for (int x : {0, 100, 200}) EXPECT_EQ(rec.dc()->GetPixel(x, 10), RGB(255, 0, 0)) << x;
  EXPECT_EQ(rec.dc()->GetPixel(50, 10), RGB(255, 255, 255));
  CBrush white(RGB(255, 255, 255));
  rec.dc()->FillRect(RECT{0, 0, 300, 40}, &white);
  axis.SetTickStep(60);  // minutes from 1000020 s, minor lines every 10 s, dotted
  axis.DrawGrid(rec.dc(), 0, 40);
  EXPECT_EQ(rec.dc()->GetPixel(80, 0), RGB(255, 0, 0));
  EXPECT_EQ(rec.dc()->GetPixel(10, 0), RGB(0, 255, 0));
  EXPECT_EQ(rec.dc()->GetPixel(10, 4), RGB(255, 255, 255));  // the gap of the dots
  axis.SetGridShown(false);
  rec.dc()->FillRect(RECT{0, 0, 300, 40}, &white);
  axis.DrawGrid(rec.dc(), 0, 40);
  EXPECT_EQ(rec.dc()->GetPixel(80, 0), RGB(255, 255, 255));
  CGNgTAxis::ResetClassSettings();
}

}  // namespace
}  // namespace ost
