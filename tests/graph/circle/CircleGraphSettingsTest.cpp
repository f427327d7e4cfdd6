// The circular graph's pass-through settings (channel colour, state and data, line widths, the
// axes' clamp flag and label level), the print page grid with its tile offset, the screen's
// strip clip and stored highlight, and the drops it accepts.
#include <gtest/gtest.h>

#include <vector>

#include "graph/AxisBox.h"
#include "graph/circle/CircleAlarm.h"
#include "graph/circle/CircleCursor.h"
#include "graph/circle/CircleData.h"
#include "graph/circle/CircleYAxis.h"
#include "tests/graph/circle/CircleChart.h"
#include "tests/support/graph/FakeChannel.h"
#include "tests/support/graph/RecordingDC.h"
#include "ui/framework/Root.h"
#include "ui/framework/RootMaster.h"

namespace ost {
namespace {

// A chart whose screen is built for two channels, with two value axes.
struct BuiltChart {
  // Build comes first because it makes the painters and alarm groups the tests look up by channel.
  // The value axes have no channel argument: GetValueAxis(c) finds them by the order in which they
  // are created here.
  BuiltChart() {
    chart.screen->Build(2);
    chart.screen->SetTimeAxis(chart.axis);
    for (int c = 0; c < 2; ++c) new CGCircleYAxis(chart.graph.get(), 0, 3, 300, 30, 8, 200, 0x02FFFFFF);
  }
  // The alarm manager's children are groups, one per channel, and each group's children are its
  // alarm levels, so Alarm(1, 2) is level 2 of channel 1. The group is used unchecked, so pass
  // only channels that Build was given.
  CGCircleAlarm* Alarm(int group, int level) const {
    CGCore* g = chart.screen->GetAlarmManager()->GetChild(group);
    return CGCast<CGCircleAlarm>(g->GetChild(level));
  }
  test::CircleChart chart;
};

TEST(CircleGraphSettings, ChannelSettingsReachThePaintersAlarmsAndAxes) {
  BuiltChart b;
  CGCircleGraph& graph = *b.chart.graph;
  CGCircleScreen& screen = *b.chart.screen;

  graph.SetChannelColor(1, 0x02123456);
  EXPECT_EQ(screen.GetPainter(1)->GetForeColor(), 0x02123456u);
  EXPECT_EQ(b.Alarm(1, 2)->GetForeColor(), 0x02123456u);
  EXPECT_NE(screen.GetPainter(0)->GetForeColor(), 0x02123456u);

  // The state goes to the channel's alarm group as a whole, so the check reads the group and not
  // its single levels.
  graph.SetChannelState(1, 0);
  EXPECT_EQ(screen.GetPainter(1)->GetState(), 0u);
  ASSERT_TRUE(CGCast<CGPrimitive>(screen.GetAlarmManager()->GetChild(1)));
  EXPECT_EQ(CGCast<CGPrimitive>(screen.GetAlarmManager()->GetChild(1))->GetState(), 0u);

  test::FakeChannel channel;
  graph.SetChannelData(0, &channel);
  EXPECT_EQ(screen.GetPainter(0)->GetChannel(), &channel);

  graph.SetLineWidth(3);
  // The print width is kept apart from the screen width: after 3 and then 5 the painter still
  // reports 3.
  graph.SetPrintLineWidth(5);
  EXPECT_EQ(screen.GetPainter(0)->GetLineWidth(), 3);

  graph.SetAxesClamp(1);
  for (int c = 0; c < 2; ++c) EXPECT_EQ(graph.GetValueAxis(c)->GetClamp(), 1);
  graph.SetAxesClamp(0);
  EXPECT_EQ(graph.GetValueAxis(1)->GetClamp(), 0);

  graph.SetLabelLevel(2);
  for (int c = 0; c < 2; ++c) EXPECT_EQ(graph.GetValueAxis(c)->GetLabelLevel(), 2);
  // The same level again leaves an axis set apart alone.
  graph.GetValueAxis(1)->SetLabelLevel(1);
  graph.SetLabelLevel(2);
  EXPECT_EQ(graph.GetValueAxis(1)->GetLabelLevel(), 1);

  graph.SetScreenAlarmsVisible(1);
  EXPECT_EQ(graph.GetAlarmsVisible(), 1);
  EXPECT_EQ(graph.GetAlarmBandPosition(), 2);

  // A screen without children takes no colour (and nothing breaks).
  test::CircleChart bare;
  bare.graph->SetChannelColor(0, 0x02123456);
  bare.graph->SetChannelState(3, 0);
}

TEST(CircleGraphSettings, PrintPagesTileTheScreen) {
  BuiltChart b;
  CGCircleGraph& graph = *b.chart.graph;
  CGCircleScreen& screen = *b.chart.screen;
  // The painter's print rectangle is relative to the screen's, so 0..600 lands at 10..610 across
  // and 20..620 down before any tile offset is added.
  screen.SetPrintRect(CGRect64(10, 20, 610, 620));
  CGCircleData* painter = screen.GetPainter(0);
  painter->SetPrintRect(CGRect64(0, 0, 600, 600));

  // No grid: one page, the offset stays.
  EXPECT_EQ(graph.GetPageCount(nullptr), 1);
  graph.SetPrintPage(3);
  EXPECT_EQ(screen.GetPrintOffsetX(), 0);
  EXPECT_EQ(screen.GetPrintOffsetY(), 0);

  // Three columns and two rows, a step of 100 by 80, starting at (-5, -7). Pages run along a row
  // first: page 4 is column 4 % 3 = 1, row 4 / 3 = 1, which gives x = -5 + 100 = 95 and y = -7 +
  // 80 = 73.
  graph.SetPrintPageGrid(3, 2, 100, 80, -5, -7);
  EXPECT_EQ(graph.GetPageCount(nullptr), 6);
  const struct {
    int page;
    int64_t x, y;
  } cases[] = {{0, -5, -7}, {2, 195, -7}, {4, 95, 73}, {5, 195, 73}};
  for (const auto& c : cases) {
    graph.SetPrintPage(c.page);
    EXPECT_EQ(screen.GetPrintOffsetX(), c.x) << c.page;
    EXPECT_EQ(screen.GetPrintOffsetY(), c.y) << c.page;
    // The screen and everything on it move by the tile's offset.
    RECT r;
    screen.GetPrintRectInRoot(&r);
    EXPECT_EQ(r.left, 10 + c.x) << c.page;
    EXPECT_EQ(r.top, 20 + c.y) << c.page;
    painter->GetPrintRectInRoot(&r);
    EXPECT_EQ(r.left, 10 + c.x) << c.page;
    EXPECT_EQ(r.bottom, 620 + c.y) << c.page;
    const POINT centre = screen.PrintCentreInRoot();
    EXPECT_EQ(centre.x, 310 + c.x) << c.page;
  }
  // The on-screen geometry is untouched.
  RECT r;
  painter->GetRectInRoot(&r);
  EXPECT_EQ(r.left, 0);
}

TEST(CircleGraphSettings, StripClipStaysInsideTheScreen) {
  test::CircleChart chart(300);
  chart.screen->SetPosSize(20, 10, 200, 200);
  const struct {
    // x counts from the screen's left edge at 20, and the strip is cut to 20..220. For {-30, 50}
    // the raw strip is -10..40, leaving 20..40; for {150, 100} it is 170..270, leaving 170..220.
    // Equal left and right mark a strip with nothing left.
    int x, width;
    int left, right;
  } cases[] = {{10, 50, 30, 80}, {-30, 50, 20, 40}, {150, 100, 170, 220}, {250, 10, 220, 220}, {0, -5, 20, 20}};
  for (const auto& c : cases) {
    // Each case gets its own device context, since a clip set on a shared one would still apply to
    // the next case.
    test::RecordingDC dc(300, 300);
    chart.screen->ClipToStrip(dc.dc(), c.x, c.width);
    RECT box{};
    dc.dc()->GetClipBox(&box);
    if (c.left == c.right) {
      EXPECT_TRUE(IsRectEmpty(box)) << c.x;
      continue;
    }
    EXPECT_EQ(box.left, c.left) << c.x;
    EXPECT_EQ(box.right, c.right) << c.x;
    EXPECT_EQ(box.top, 10) << c.x;
    EXPECT_EQ(box.bottom, 210) << c.x;
  }
}

TEST(CircleGraphSettings, AxisButtonsMayBeDropped) {
  CGRootMaster master;
  master.CreateManagers();
  test::CircleChart chart;
  // Static, so that the handler can reach it without a capture; it is set to zero separately
  // because a static is initialised only once, even if the test is repeated in one process.
  static int dropped;
  dropped = 0;
  chart.graph->AddEventHandler(CG_EVENT_DROPPED, [](CGPrimitive*, int, void*) { ++dropped; });
  CGAxisButton button(nullptr, 0, 3, 0, 0, 10, 10, 0x02FFFFFF);
  CGPrimitive other(nullptr, 0, 3, 0, 0, 10, 10);
  EXPECT_EQ(chart.graph->CanAcceptDrop(&button, CGPoint64{5, 5}, 0), 1);
  EXPECT_EQ(chart.graph->CanAcceptDrop(&other, CGPoint64{5, 5}, 0), 0);
  EXPECT_EQ(chart.graph->CanAcceptDrop(nullptr, CGPoint64{5, 5}, 0), 0);
  chart.graph->AcceptDrop(&button);
  EXPECT_EQ(CGGetDroppedElement(), &button);
  EXPECT_EQ(dropped, 1);
  // The dropped element is a process-wide pointer to the local button, so it is cleared before the
  // button goes out of scope.
  CGSetDroppedElement(nullptr);
}

TEST(CircleGraphSettings, HighlightIsKeptAndCursorIndexesPassThrough) {
  BuiltChart b;
  CGPrimitive element(nullptr, 0, 3, 0, 0, 1, 1);
  b.chart.screen->SetHighlight(&element);
  EXPECT_EQ(b.chart.screen->GetHighlight(), &element);
  b.chart.screen->SetCursorIndexes(5, 9);
  int64_t first = 0, second = 0;
  b.chart.screen->GetCursorIndexes(first, second);
  EXPECT_EQ(first, 5);
  EXPECT_EQ(second, 9);
  test::CircleChart bare;
  // Both variables still hold 5 and 9 here, so reading -1 shows that a screen on which Build was
  // not called writes the result itself instead of leaving the caller's value.
  bare.screen->GetCursorIndexes(first, second);
  EXPECT_EQ(first, -1);
  EXPECT_EQ(bare.screen->PointToIndex(CGPoint64{1, 1}), 0);
}

}  // namespace
}  // namespace ost
