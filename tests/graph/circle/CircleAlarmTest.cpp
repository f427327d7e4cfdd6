// The alarm rings: an on-run's sector widened by half a sample in value display and exact in
// min/max display, lone samples as radial strokes, hidden levels closing up, the selected
// channel's boundary circles and degenerate rings.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "graph/circle/CircleAlarm.h"
#include "tests/graph/circle/CircleChart.h"
#include "tests/support/graph/FakeChannel.h"
#include "tests/support/graph/RecordingDC.h"

namespace ost {
namespace {

// A 300-pixel chart with 40 points a revolution (9 degrees each), 40 samples and `groups`
// alarm groups round the inner circle (radius 20, band 20: the square 110..190).
struct AlarmChart {
  explicit AlarmChart(int groups = 1) : chart(300) {
    chart.screen->SetPosSize(0, 0, 300, 300);
    chart.axis->SetRevolutionSeconds(40);
    chart.axis->UpdateIndexRange();
    manager = new CGCircleAlarmGroupManager(chart.screen, 0, 3);
    manager->CreateGroups(groups);
    manager->SetTimeAxis(chart.axis);
    channel.SetValues(std::vector<double>(40, 1.0));
    alarms.assign(40, 0);
    for (CGCore* g = manager->GetFirstChild(); g; g = g->GetNextSibling()) {
      CGCast<CGAlarmGroup>(g)->SetDataSource(&channel);
      CGCast<CGAlarmGroup>(g)->SetForeColor(0x020000FF);
    }
  }
  void Lay() {
    channel.SetAlarms(alarms);
    manager->LayoutAll();
  }
  CGCircleAlarm* Alarm(int group, int level) const {
    return CGCast<CGCircleAlarm>(CGCast<CGCore>(manager->GetChild(group))->GetChild(level));
  }
  test::CircleChart chart;
  test::FakeChannel channel;
  std::vector<uint8_t> alarms;
  CGCircleAlarmGroupManager* manager = nullptr;
};

struct Span {
  double from, to;  // degrees, counter-clockwise
  double inner, outer;
};

Span SpanOf(const std::vector<std::vector<POINT>>& polygons) {
  Span s{1e9, -1e9, 1e9, -1e9};
  for (const auto& polygon : polygons) {
    for (const POINT& p : polygon) {
      double a = std::atan2(150.0 - p.y, p.x - 150.0) * 180 / std::numbers::pi;
      if (a < 0) a += 360;
      const double r = std::hypot(p.x - 150.0, 150.0 - p.y);
      s.from = std::min(s.from, a), s.to = std::max(s.to, a);
      s.inner = std::min(s.inner, r), s.outer = std::max(s.outer, r);
    }
  }
  return s;
}

double Theta(double i) { return std::fmod((39 - i) * 9 + 90, 360); }

TEST(CircleAlarm, OnRunsFillTheirRing) {
  const struct {
    int mode;
    double from, to;
  } cases[] = {{1, 12.5, 9.5}, {2, 12, 10}};
  for (const auto& c : cases) {
    AlarmChart a;
    for (int i = 10; i <= 12; ++i) a.alarms[static_cast<size_t>(i)] = 0x02;
    a.manager->SetDisplayMode(c.mode);
    a.Lay();
    test::RecordingDC dc(300, 300);
    a.manager->Paint(dc.dc());
    ASSERT_FALSE(dc.polygons.empty()) << c.mode;
    const Span s = SpanOf(dc.polygons);
    EXPECT_NEAR(s.from, Theta(c.from), 2.5) << c.mode;
    EXPECT_NEAR(s.to, Theta(c.to), 2.5) << c.mode;
    // The second ring from outside: radii 30..34.
    EXPECT_GE(s.inner, 29) << c.mode;
    EXPECT_LE(s.outer, 34.6) << c.mode;
  }
  // A lone on-sample in min/max display is a radial stroke across its ring.
  AlarmChart lone;
  lone.alarms[20] = 0x01;
  lone.manager->SetDisplayMode(2);
  lone.Lay();
  test::RecordingDC dc(300, 300);
  lone.manager->Paint(dc.dc());
  EXPECT_TRUE(dc.polygons.empty());
  const double angle = (39 - 20) * 2 * std::numbers::pi / 40 + std::numbers::pi / 2;
  int hits = 0;
  for (int r = 34; r <= 40; ++r) {
    const POINT p = CGCirclePolarPoint(POINT{150, 150}, angle, r);
    hits += dc.dc()->GetPixel(p.x, p.y) == RGB(255, 0, 0);
  }
  EXPECT_GE(hits, 2);
}

TEST(CircleAlarm, EachLevelFillsItsOwnRunsFromOneReadPerSample) {
  // Levels 0..3 on over different runs, long ones (past eight samples) and lone ones; each ring
  // shows its own runs, though the group reads each sample's alarm word once for all four.
  AlarmChart a;
  const struct { int level, from, to; } runs[] = {{0, 0, 17}, {1, 5, 5}, {2, 9, 30}, {3, 38, 39}};
  for (const auto& r : runs) {
    for (int i = r.from; i <= r.to; ++i) a.alarms[static_cast<size_t>(i)] |= static_cast<uint8_t>(1 << r.level);
  }
  a.manager->SetDisplayMode(2);
  a.Lay();
  a.channel.alarmCalls = 0;
  test::RecordingDC dc(300, 300);
  a.manager->Paint(dc.dc());
  EXPECT_EQ(a.channel.alarmCalls, 40);
  for (const auto& r : runs) {
    // The middle of the level's ring: radii 37.5, 32.5, 27.5, 22.5.
    const double radius = 40 - 5 * r.level - 2.5;
    for (int i = 0; i < 40; ++i) {
      const double angle = (39 - i) * 2 * std::numbers::pi / 40 + std::numbers::pi / 2;
      const POINT p = CGCirclePolarPoint(POINT{150, 150}, angle, static_cast<int>(radius));
      const bool on = i >= r.from && i <= r.to;
      // Lone samples are strokes: only the run's inside is sure to be filled.
      if (on && r.from != r.to && i > r.from && i < r.to) {
        EXPECT_EQ(dc.dc()->GetPixel(p.x, p.y), RGB(255, 0, 0)) << r.level << " " << i;
      } else if (!on && (i < r.from - 1 || i > r.to + 1)) {
        EXPECT_NE(dc.dc()->GetPixel(p.x, p.y), RGB(255, 0, 0)) << r.level << " " << i;
      }
    }
  }
}

TEST(CircleAlarm, ChannelsWithTheSameRunDrawTheSameSectorAndANewRunItsOwn) {
  // Two groups on one channel: the second group's sector repeats the first's outline exactly;
  // a later paint of another run draws that run, not a remembered one.
  AlarmChart a(2);
  for (int i = 4; i <= 30; ++i) a.alarms[static_cast<size_t>(i)] = 0x01;
  a.manager->SetDisplayMode(2);
  a.manager->SetFrontGroup(5);
  a.Lay();
  test::RecordingDC dc(300, 300);
  a.manager->Paint(dc.dc());
  ASSERT_EQ(dc.polygons.size() % 2, 0u);
  const size_t half = dc.polygons.size() / 2;
  ASSERT_GT(half, 0u);
  for (size_t k = 0; k < half; ++k) {
    ASSERT_EQ(dc.polygons[k].size(), dc.polygons[half + k].size()) << k;
    for (size_t j = 0; j < dc.polygons[k].size(); ++j) {
      EXPECT_EQ(dc.polygons[k][j].x, dc.polygons[half + k][j].x);
      EXPECT_EQ(dc.polygons[k][j].y, dc.polygons[half + k][j].y);
    }
  }
  const Span first = SpanOf(dc.polygons);
  a.alarms.assign(40, 0);
  for (int i = 20; i <= 25; ++i) a.alarms[static_cast<size_t>(i)] = 0x01;
  a.Lay();
  test::RecordingDC again(300, 300);
  a.manager->Paint(again.dc());
  const Span second = SpanOf(again.polygons);
  EXPECT_NEAR(second.from, Theta(25), 2.5);
  EXPECT_NEAR(second.to, Theta(20), 2.5);
  EXPECT_GT(first.to - first.from, second.to - second.from + 90);
}

TEST(CircleAlarm, HiddenLevelsCloseUpAndTheFrontGroupGetsItsCircles) {
  AlarmChart a(2);
  a.Lay();
  EXPECT_EQ(a.Alarm(0, 1)->GetRingRect().left, 115);
  a.Alarm(0, 0)->SetState(0);
  a.Lay();
  EXPECT_EQ(a.Alarm(0, 1)->GetRingRect().left, 110);
  EXPECT_EQ(a.Alarm(0, 3)->GetRingRect().left, 120);

  // The front group's rings get their boundary circles in the grid colour (0x808080).
  for (int front : {0, 1}) {
    AlarmChart b(2);
    b.Alarm(1, 0)->SetState(0);
    b.Lay();
    b.manager->SetFrontGroup(front);
    test::RecordingDC dc(300, 300);
    b.manager->Paint(dc.dc());
    // Group 0's level 0 ring starts at 110, group 1's first shown ring (level 1) too; the inner
    // circle of group 0's level 0 ring lies at 115, of group 1's level 1 ring as well.
    EXPECT_EQ(dc.dc()->GetPixel(150, 110), RGB(0x80, 0x80, 0x80)) << front;
  }
  // No circles without an emphasised group.
  AlarmChart c(1);
  c.Lay();
  c.manager->SetFrontGroup(5);
  test::RecordingDC dc(300, 300);
  c.manager->Paint(dc.dc());
  EXPECT_EQ(dc.dc()->GetPixel(150, 110), RGB(255, 255, 255));
}

TEST(CircleAlarm, DegenerateRingsDrawNothing) {
  AlarmChart a;
  a.alarms.assign(40, 0x0F);
  a.Lay();
  test::RecordingDC dc(300, 300);
  EXPECT_EQ(a.Alarm(0, 0)->FillSector(dc.dc(), POINT{150, 150}, 0, 0, 2.0, 1.0), 0);
  EXPECT_EQ(a.Alarm(0, 0)->FillSector(dc.dc(), POINT{150, 150}, 10, 5, 1.0, 2.0), 0);
  // Without a time axis nothing at all.
  a.manager->SetTimeAxis(nullptr);
  a.manager->Paint(dc.dc());
  EXPECT_TRUE(dc.polygons.empty());
}

}  // namespace
}  // namespace ost
