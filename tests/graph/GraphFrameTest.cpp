// The graph frame: axis columns, their placement by label widths, the trend graph's fit zoom,
// the time axis colour from the background, drops, and layout passes that end.
#include <gtest/gtest.h>

#include "graph/AxisBox.h"
#include "graph/Indicator.h"
#include "platform/window/WindowMessages.h"
#include "tests/graph/GraphFixture.h"

namespace ost {
namespace {

TEST(GraphFrame, AxesTakeColumnsByVerticalOverlap) {
  struct Case {
    int tops[3], heights[3];
    uint32_t states[3];
    int columns[3];
  } cases[] = {
      {{20, 20, 20}, {200, 200, 200}, {3, 3, 3}, {0, 1, 2}},   // overlapping
      {{20, 130, 20}, {100, 100, 200}, {3, 3, 3}, {0, 0, 1}},  // the first two stacked
      {{20, 130, 240}, {100, 100, 50}, {3, 3, 3}, {0, 0, 0}},
      {{20, 20, 20}, {200, 200, 200}, {3, 0, 3}, {0, -1, 1}},  // a hidden axis
      {{20, 100, 20}, {100, 100, 200}, {3, 3, 3}, {0, 1, 2}},  // partly overlapping
      {{20, 120, 20}, {100, 100, 200}, {3, 3, 3}, {0, 0, 1}},  // edge to edge: no overlap
  };
  for (const Case& c : cases) {
    test::GraphParts<> parts;
    parts.Build(nullptr, 0, 0, 600, 400, 10);
    for (int i = 0; i < 3; ++i) {
      parts.axes[static_cast<size_t>(i)]->SetPosSize(0, c.tops[i], 5, c.heights[i]);
      parts.axes[static_cast<size_t>(i)]->SetState(c.states[i]);
    }
    parts.graph->NumberAxes();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(parts.axes[static_cast<size_t>(i)]->GetColumn(), c.columns[i]) << i;
    delete parts.graph;
  }
  // Stacked axes in column 0 both draw their grid in the plot.
  test::GraphParts<> parts;
  parts.Build(nullptr, 0, 0, 600, 400, 10);
  parts.axes[0]->SetPosSize(0, 20, 5, 100);
  parts.axes[1]->SetPosSize(0, 130, 5, 100);
  parts.axes[2]->SetState(0);
  parts.graph->NumberAxes();
  EXPECT_EQ(parts.graph->FindAxisInColumn(0), parts.axes[1]);
  EXPECT_EQ(parts.graph->FindAxisInColumn(-1), nullptr);
  EXPECT_EQ(parts.graph->GetMaxColumn(), 0);
  delete parts.graph;
}

TEST(GraphFrame, ColumnsStandByTheirLabelWidths) {
  test::GraphParts<> parts;
  parts.Build(nullptr, 0, 0, 600, 400, 10);
  parts.graph->SetFontSize(14);
  parts.axes[0]->SetRange(0.0, 10000000.0);  // labels 8 wide: column 0
  parts.axes[1]->SetRange(0.0, 100000.0);    // 6 wide: column 1
  parts.axes[2]->SetState(0);
  parts.graph->LayoutAxes();
  ASSERT_EQ(parts.axes[0]->GetColumn(), 0);
  ASSERT_EQ(parts.axes[1]->GetColumn(), 1);
  EXPECT_EQ(parts.axes[0]->GetLabelWidth(), 8);
  EXPECT_EQ(parts.axes[1]->GetLabelWidth(), 6);
  EXPECT_EQ(parts.axes[1]->Rect().left, 61);
  EXPECT_EQ(parts.axes[0]->Rect().left, 141);
  // The plot follows column 0.
  parts.graph->Layout();
  EXPECT_EQ(parts.plot->Rect().left, parts.axes[0]->Rect().right + 5);
  delete parts.graph;
}

TEST(GraphFrame, TrendGraphFitZoom) {
  struct Case {
    int fitCount, plotWidth, zoom, fit;
  } cases[] = {
      {1000, 500, 1, 2}, {1001, 500, 1, 2}, {1500, 500, 1, 3}, {100, 500, 1, -5}, {300, 500, 1, 1},
      {500, 500, 1, 1},  {100, 0, 1, 100},  {0, 500, 7, 7},    {-3, 500, -2, -2},
  };
  for (const Case& c : cases) {
    test::GraphParts<CGTrendGraph> parts;
    parts.Build(nullptr, 0, 0, 800, 400, 10, c.fitCount);
    parts.time->SetZoom(c.zoom);
    parts.plot->SetPosSize(10, 10, c.plotWidth, 100);
    EXPECT_EQ(parts.graph->GetFitZoom(), c.fit) << c.fitCount << " on " << c.plotWidth;
    delete parts.graph;
  }
  // Laid out, the trend graph never compresses beyond its fit zoom.
  for (int fitCount : {1000, 100}) {
    test::GraphParts<CGTrendGraph> parts;
    parts.Build(nullptr, 0, 0, 800, 400, 2000, fitCount);
    parts.time->SetZoom(50);
    parts.graph->LayoutAll();
    EXPECT_LE(parts.graph->GetZoom(), parts.graph->GetFitZoom()) << fitCount;
    EXPECT_NE(parts.graph->GetZoom(), 50);
    delete parts.graph;
  }
}

TEST(GraphFrame, BackgroundPicksTheTimeAxisColour) {
  struct Case {
    COLORREF back, axis;
  } cases[] = {{RGB(128, 128, 128), CG_WHITE},
               {RGB(128, 128, 129), CG_BLACK},
               {CG_DARK_GREY, CG_WHITE},
               {RGB(255, 255, 255), CG_BLACK},
               {0x02808080, CG_WHITE}};
  for (const Case& c : cases) {
    test::GraphParts<> parts;
    parts.Build(nullptr, 0, 0, 600, 400, 10);
    parts.graph->SetBackColor(c.back);
    EXPECT_EQ(parts.time->GetForeColor(), c.axis) << std::hex << c.back;
    EXPECT_EQ(parts.plot->GetBackColor(), c.back);
    delete parts.graph;
  }
}

TEST(GraphFrame, OnlyAxisButtonsDrop) {
  test::GraphParts<> parts;
  parts.Build(nullptr, 0, 0, 600, 400, 10);
  static int fired = 0;
  fired = 0;
  parts.graph->AddEventHandler(CG_EVENT_DROPPED, [](CGPrimitive*, int, void*) { ++fired; });
  CGAxisBox box(nullptr, 0, 3, 0, 0, 40, 100, 2);
  auto* button = new CGAxisButton(&box, 0, 3, 0, 0, 10, 100, RGB(255, 0, 0));
  EXPECT_EQ(parts.graph->CanAcceptDrop(parts.axes[0], CGPoint64(10, 10), 0), 0);
  EXPECT_EQ(parts.graph->CanAcceptDrop(button, CGPoint64(10, 10), 0), 1);
  parts.graph->AcceptDrop(button);
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(CGGetDroppedElement(), button);
  // The box takes value axes, not buttons.
  EXPECT_EQ(box.CanAcceptDrop(parts.axes[0], CGPoint64(1, 1), 0), 1);
  EXPECT_EQ(box.CanAcceptDrop(button, CGPoint64(1, 1), 0), 0);
  CGSetDroppedElement(nullptr);
  delete parts.graph;
}

// A graph whose content fits only while the bar is hidden: every pass turns the bar over.
class TogglingGraph : public CGGraph {
 public:
  using CGGraph::CGGraph;
  void Layout() override {
    ++layouts;
    CGScrollBar* bar = GetHScrollBar();
    const uint32_t before = bar ? bar->GetState() : 0;
    CGGraph::Layout();
    if (bar) bar->SetState(before ? 0 : CG_STATE_ACTIVE);
  }
  int layouts = 0;
};

TEST(GraphFrame, LayoutPassesEndWhenTheBarKeepsToggling) {
  test::GraphParts<TogglingGraph> parts;
  parts.Build(nullptr, 0, 0, 600, 400, 10);
  parts.graph->layouts = 0;
  parts.graph->LayoutAll();
  EXPECT_EQ(parts.graph->layouts, 3);
  // Without a toggle one pass settles it.
  test::GraphParts<> plain;
  plain.Build(nullptr, 0, 0, 600, 400, 5000);
  plain.graph->LayoutAll();
  EXPECT_TRUE(CGHasState(plain.bar, CG_STATE_VISIBLE));
  delete parts.graph;
  delete plain.graph;
}

TEST(GraphFrame, TrendGraphLineWidthSizesIndicatorsAndAlarmBars) {
  struct Case {
    int lineWidth, column, bar;
  } cases[] = {{3, 14, 6}, {5, 18, 8}, {1, 10, 4}, {2, 10, 4}};
  for (const Case& c : cases) {
    test::GraphParts<CGTrendGraph> parts;
    parts.Build(nullptr, 0, 0, 800, 400, 10, 100);
    auto* column = new CGIndicatorManager(parts.graph, 60, 3, 0, 0, 10, 100);
    ASSERT_EQ(parts.graph->GetIndicators(), column);
    parts.graph->SetLineWidth(c.lineWidth);
    EXPECT_EQ(column->GetWidth(), c.column);
    auto* row = CGCast<CGAlarm>(parts.alarms->GetChild(0)->GetFirstChild());
    EXPECT_EQ(row->GetHeight(), c.bar);
    delete parts.graph;
  }
}

}  // namespace
}  // namespace ost

namespace ost {
namespace {

TEST(GraphFrame, WheelScrollsByBarSteps) {
  test::GraphParts<> parts;
  parts.Build(nullptr, 0, 0, 600, 400, 3000);
  parts.graph->LayoutAll();
  ASSERT_TRUE(CGHasState(parts.bar, CG_STATE_ACTIVE));
  const int64_t step = parts.bar->GetStep();
  EXPECT_EQ(parts.graph->CanScrollByWheel(0, 120, CGPoint64(10, 10)), 0) << "already at the start";
  EXPECT_EQ(parts.graph->CanScrollByWheel(0, -120, CGPoint64(10, 10)), 1);
  EXPECT_EQ(parts.graph->OnMouseWheel(0, -240, CGPoint64(10, 10)), 1);
  EXPECT_EQ(parts.plot->GetScrollPosition().x, 2 * step);
  parts.graph->OnMouseWheel(0, 120, CGPoint64(10, 10));
  EXPECT_EQ(parts.plot->GetScrollPosition().x, step);
  parts.graph->OnMouseWheel(0, 1200, CGPoint64(10, 10));
  EXPECT_EQ(parts.plot->GetScrollPosition().x, 0) << "held by the bar's range";
  delete parts.graph;

  test::GraphParts<> few;
  few.Build(nullptr, 0, 0, 600, 400, 20);
  few.graph->LayoutAll();
  EXPECT_EQ(few.graph->OnMouseWheel(0, -120, CGPoint64(10, 10)), 0) << "no bar, no wheel";
  delete few.graph;
}

TEST(GraphFrame, TrendGraphZoomsAboutTheCentreAndSwitchesViews) {
  test::GraphParts<CGTrendGraph> parts;
  parts.Build(nullptr, 0, 0, 800, 400, 20000, 100);
  parts.graph->LayoutAll();
  ASSERT_LT(parts.graph->GetZoom(), 1) << "laid out at the fit zoom";
  parts.graph->ScrollToX(60000);
  parts.bar->SetValue(60000);
  const int64_t w = parts.plot->GetWidth();
  const int64_t centre = (parts.time->XToIndex(60000) + parts.time->XToIndex(60000 + w)) / 2;
  parts.graph->ZoomKeepingCentre(4);
  const int64_t s = parts.plot->GetScrollPosition().x;
  const int64_t after = (parts.time->XToIndex(s) + parts.time->XToIndex(s + w)) / 2;
  EXPECT_EQ(parts.graph->GetZoom(), 4);
  EXPECT_LE(std::llabs(after - centre), 8) << centre << " -> " << after;
  // With both cursor positions set, the pair is the centre.
  parts.cursor->SetFirst(1000);
  parts.cursor->SetSecond(1200);
  parts.graph->ZoomKeepingCentre(-2);
  const int64_t s2 = parts.plot->GetScrollPosition().x;
  EXPECT_EQ(s2, 1100 * 2 - w / 2);

  parts.graph->SetSavedCursorCount(777);
  EXPECT_EQ(parts.graph->SetViewMode(1), 1);
  EXPECT_EQ(parts.graph->SetViewMode(1), 0);
  EXPECT_EQ(parts.cursor->GetFirst(), -1);
  EXPECT_FALSE(CGHasState(parts.cursor, CG_STATE_VISIBLE));
  EXPECT_EQ(parts.trips->GetState(), CG_STATE_VISIBLE);
  parts.graph->SyncScrollBars();
  EXPECT_FALSE(CGHasState(parts.bar, CG_STATE_VISIBLE)) << "hidden while view mode 1 lasts";
  EXPECT_EQ(parts.graph->SetViewMode(0), 1);
  EXPECT_EQ(parts.cursor->GetDataCount(), 777);
  EXPECT_TRUE(CGHasState(parts.cursor, CG_STATE_ACTIVE));
  EXPECT_EQ(parts.graph->OnMouseWheel(MK_LBUTTON, -120, CGPoint64(10, 10)), 0) << "not while the button is held";
  delete parts.graph;
}

TEST(GraphFrame, ChannelSettingsReachPaintersAlarmsAndTrips) {
  test::GraphParts<> parts;
  parts.Build(nullptr, 0, 0, 600, 400, 10);
  parts.graph->SetChannelColor(1, RGB(1, 2, 3));
  EXPECT_EQ(parts.painters[1]->GetForeColor(), RGB(1, 2, 3));
  EXPECT_EQ(parts.graph->GetAlarmGroup(1)->GetFirstChild() != nullptr, true);
  EXPECT_EQ(CGCast<CGAlarm>(parts.graph->GetAlarmGroup(1)->GetFirstChild())->GetForeColor(), RGB(1, 2, 3));
  parts.graph->SetChannelState(2, 0);
  EXPECT_EQ(parts.painters[2]->GetState(), 0u);
  EXPECT_EQ(parts.graph->GetAlarmGroup(2)->GetState(), 0u);
  test::FakeChannel other;
  parts.graph->SetChannelData(0, &other);
  EXPECT_EQ(parts.painters[0]->GetChannel(), &other);
  EXPECT_EQ(CGCast<CGAlarm>(parts.graph->GetAlarmGroup(0)->GetFirstChild())->GetChannel(), &other);
  EXPECT_EQ(parts.graph->SetLineWidth(3), 1);
  EXPECT_EQ(parts.graph->SetLineWidth(3), 0);
  EXPECT_EQ(parts.painters[0]->GetLineWidth(), 3);
  EXPECT_EQ(parts.trips->GetBandWidth(), 3);
  EXPECT_EQ(parts.graph->SetAxesMode(2), 1);
  EXPECT_EQ(parts.axes[1]->GetLabelLevel(), 2);
  parts.graph->SetSecondTripOnAxis(1, 1, 0, 1, 42.0, parts.axes[2]);
  auto* trip = parts.trips->GetSecondTrip(1);
  double v = 0;
  trip->GetValue(&v);
  EXPECT_EQ(v, 42.0);
  EXPECT_EQ(trip->GetAxis(), parts.axes[2]);
  EXPECT_EQ(trip->GetState(), CG_STATE_ACTIVE);
  CString text;
  trip->GetText(&text);
  EXPECT_EQ(text, CString(u"42.0"));
  parts.graph->DetachChannels();
  EXPECT_EQ(parts.painters[2]->GetChannel(), nullptr);
  delete parts.graph;
}

}  // namespace
}  // namespace ost
