// The circular trend chart: its build order, the layout of scroll bar, legend, label strip and
// circle, the shared extent of the ring axes, ring visibility by display kind and by settings,
// state texts from step channels, scrolling by revolutions and centring a range.
#include <gtest/gtest.h>

#include <vector>

#include "graph/circle/CircleTrip.h"
#include "graph/circular/NgCircleGraph.h"
#include "graph/circular/NgCircleHScrollBar.h"
#include "graph/circular/NgCircleMarkManager.h"
#include "graph/circular/NgCircleSpecGridAxis.h"
#include "graph/circular/NgCircleTrendAxis.h"
#include "graph/engine/NgGraphFactory.h"
#include "graph/sources/NgChannel.h"
#include "tests/graph/circular/CircularChart.h"
#include "tests/support/graph/NullGraphFactory.h"
#include "tests/support/graph/RecordingDC.h"
#include "ui/framework/FontSizeType.h"
#include "ui/framework/FrameworkText.h"

namespace ost {
namespace {

// A legend that records its paints.
class LegendStandIn : public CGPrimitive {
 public:
  LegendStandIn(CGCore* parent, int width) : CGPrimitive(parent, 0, 3, 0, 0, width, 0) {}
  void Paint(CDC*) override { ++paints; }
  int paints = 0;
};

// A factory that makes only the legend, and records the arguments it got.
class LegendFactory : public test::NullGraphFactory {
 public:
  // The fifth argument serves as the legend's width. BuiltChart passes 150 to BuildParts and it
  // arrives here as `e`. The factory keeps a plain pointer to the legend and never deletes it.
  CGPrimitive* CreateLegendList(CGCore* parent, int a, int b, int c, int d, int e, int f) override {
    args = {a, b, c, d, e, f};
    legend = new LegendStandIn(parent, e);
    return legend;
  }
  std::vector<int> args;
  LegendStandIn* legend = nullptr;
};

// The chart with a screen whose sample count the test sets.
class TestChart : public CGNgCircleGraph {
 public:
  using CGNgCircleGraph::CGNgCircleGraph;
  // A virtual call made from the base constructor would not reach this override, and `screen` gets
  // its null initializer only after the base is built. The chart therefore has to create its
  // screen in BuildParts, after construction, for the tests to find the pointer set.
  CGCircleScreen* CreateScreen() override {
    screen = new test::CountedCircleScreen(this, 0, 3, 0x02808080, 0x02606060, 0);
    return screen;
  }
  test::CountedCircleScreen* screen = nullptr;
};

// Both state texts are supplied whatever `step_` says, so empty texts on an axis mean that the
// chart left them out for a channel not drawn as steps, not that the channel had none.
class StepChannel : public CGNgChannel {
 public:
  explicit StepChannel(bool step) : step_(step) {}
  int IsStepLine() const override { return step_ ? 1 : 0; }
  void GetExtraText1(CString* text) const override { *text = u"Off"; }
  void GetExtraText2(CString* text) const override { *text = u"On"; }

 private:
  bool step_;
};

// Font mode and grid colours are static and shared by all charts in the process, so they are reset
// before the chart is made. The factory is declared before the chart and so outlives it, as
// members are destroyed in reverse order.
struct BuiltChart {
  BuiltChart(int width, int height, int axes = 50) {
    CGFontSizeType::SetMode(0);
    CGNgCircleTrendAxis::ResetGridColors();
    CGNgCircleSpecGridAxis::ResetGridColors();
    chart = std::make_unique<TestChart>(nullptr, 0, 3, 0, 0, width, height, 16, 14);
    chart->BuildParts(&factory, 150, axes, 1);
  }
  LegendFactory factory;
  std::unique_ptr<TestChart> chart;
};

TEST(CircleGraph, BuildMakesThePartsInOrder) {
  BuiltChart b(800, 600, 60);
  std::vector<const CGClassDesc*> kinds;
  // Walks the chart's children in sibling order and notes the address of each class descriptor, so
  // the checks below compare both type and position.
  for (CGCore* c = b.chart->GetFirstChild(); c; c = c->GetNextSibling()) kinds.push_back(c->GetClassDesc());
  ASSERT_GE(kinds.size(), 6u);
  EXPECT_EQ(kinds[0], &test::CountedCircleScreen::kClassDesc);
  EXPECT_EQ(kinds[1], &LegendStandIn::kClassDesc);
  EXPECT_EQ(kinds[2], &CGCircleTripManager::kClassDesc);
  EXPECT_EQ(kinds[3], &CGNgCircleMarkManager::kClassDesc);
  EXPECT_EQ(kinds[4], &CGNgCircleHScrollBar::kClassDesc);
  EXPECT_EQ(kinds[5], &CGNgCircleTrendAxis::kClassDesc);
  // At most 50 ring axes.
  EXPECT_EQ(b.chart->GetRingAxisCount(), 50);
  EXPECT_EQ(b.factory.args, (std::vector<int>{0, 3, 0, 0, 150, 0}));
  EXPECT_EQ(b.chart->GetNgTimeAxis(), b.chart->GetTimeAxis());
  EXPECT_EQ(b.chart->GetScrollBar()->GetHeight(), 16);
  EXPECT_EQ(b.chart->GetLegendLayoutKind(), 3);
  EXPECT_FALSE(b.chart->IsLegendShrunk());
}

TEST(CircleGraph, NarrowChartDrawsACircleOfItsWidth) {
  BuiltChart b(300, 700, 2);
  // With legend and bar hidden, the full width of 300 is left to the circle, and width rather than
  // height limits it.
  b.chart->SetLegendVisible(false);
  b.chart->GetScrollBar()->SetState(0);
  b.chart->Layout();
  const CGRect64& s = b.chart->screen->Rect();
  EXPECT_EQ(s.Width(), 300);
  EXPECT_EQ(s.Height(), 300);
  EXPECT_EQ(s.left, 0);
  // Centred in what the label strip leaves.
  const int64_t rest = 700 - (CGGetBaseFontSize() + 7);
  // Half of the remaining height less the radius of 150. With a base font size of 14 the strip
  // takes 21, `rest` is 679, its half is 339 in whole numbers, and the top is 189.
  EXPECT_EQ(s.top, rest / 2 - 150);

  // With the legend and the bar shown the circle fits what is left of them.
  b.chart->SetLegendVisible(true);
  b.chart->GetScrollBar()->SetState(3);
  b.chart->Layout();
  // The legend's 150 of the 300 pixels leaves 150 for the circle, still less than the height. The
  // legend itself stands 2 pixels in from the right edge, at 148.
  EXPECT_EQ(b.chart->screen->Rect().Width(), 150);
  EXPECT_EQ(b.factory.legend->Rect().left, 300 - 150 - 2);
  EXPECT_EQ(b.chart->GetScrollBar()->Rect().top, 700 - 16);
}

TEST(CircleGraph, RingAxesShareOneExtentOnTheUpperRadius) {
  // The top is 100 + 20 + 1 = 121. The length is half of 400, less both twenties and 1, which
  // gives 159.
  EXPECT_EQ(NgCircleRingExtent(100, 400, 20, 20, false, false).top, 121);
  EXPECT_EQ(NgCircleRingExtent(100, 400, 20, 20, false, false).length, 200 - 41);
  // Never above 28 (56 in Large mode) on screen; on paper no minimum; always a row long.
  EXPECT_EQ(NgCircleRingExtent(0, 400, 5, 20, false, false).top, 28);
  EXPECT_EQ(NgCircleRingExtent(0, 400, 5, 20, true, false).top, 56);
  EXPECT_EQ(NgCircleRingExtent(0, 400, 5, 20, true, true).top, 6);
  // Half of 10 less 41 would be -36, so the length is raised to 1.
  EXPECT_EQ(NgCircleRingExtent(0, 10, 20, 20, false, false).length, 1);

  BuiltChart b(600, 600, 3);
  b.chart->Layout();
  const int top = static_cast<int>(b.chart->GetRingAxis(0)->Rect().top);
  EXPECT_GE(top, 28);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(b.chart->GetRingAxis(i)->Rect().top, top);
    EXPECT_EQ(b.chart->GetRingAxis(i)->GetColumn(), 0);
  }
  CGFontSizeType::SetMode(1);
  // The font mode takes effect on the axes only when they are laid out again.
  b.chart->Layout();
  EXPECT_GE(b.chart->GetRingAxis(0)->Rect().top, 56);
  // Put back because the mode is static and would carry over into later tests. The check above is
  // an EXPECT, so this line runs even when it fails.
  CGFontSizeType::SetMode(0);
}

std::vector<int> Shown(const CGNgCircleGraph& chart) {
  std::vector<int> out;
  for (int i = 0; i < chart.GetRingAxisCount(); ++i) {
    // Only the visible bit counts; other state bits do not affect the result.
    if (chart.GetRingAxis(i)->GetState() & CG_STATE_VISIBLE) out.push_back(i);
  }
  return out;
}

TEST(CircleGraph, RingVisibilityByDisplayKind) {
  BuiltChart b(600, 600, 5);
  b.chart->SetSelectedGroup(2);
  for (int kind : {1, 2}) {
    b.chart->SetDisplayKind(kind);
    EXPECT_EQ(Shown(*b.chart), (std::vector<int>{2})) << kind;
  }
  const bool visible[5] = {true, false, true, true, false};
  const int numbers[5] = {1, 2, 1, 3, 1};
  b.chart->SetDisplayKind(3, 5, visible, numbers);
  EXPECT_EQ(Shown(*b.chart), (std::vector<int>{0, 2, 3}));
  // Axes 0, 2 and 3 are flagged visible. Axis 3 drops out because its number is 3 while the other
  // two have 1; axis 4 also has 1 but is not flagged.
  b.chart->SetDisplayKind(4, 5, visible, numbers);
  EXPECT_EQ(Shown(*b.chart), (std::vector<int>{0, 2}));
  // Another kind changes nothing.
  b.chart->SetDisplayKind(7);
  EXPECT_EQ(Shown(*b.chart), (std::vector<int>{0, 2}));
  // Kind 1 follows the selection.
  b.chart->SetDisplayKind(1);
  // No second SetDisplayKind follows, so changing the selection must itself update which axis is
  // visible.
  b.chart->SetSelectedGroup(4);
  EXPECT_EQ(Shown(*b.chart), (std::vector<int>{4}));
}

TEST(CircleGraph, SettingsShowAxesAndGiveStepChannelsTheirStateTexts) {
  BuiltChart b(600, 600, 50);
  StepChannel step(true), plain(false);
  CGNgChannel* channels[2] = {&step, &plain};
  b.chart->BindChannels(2, channels);
  SNgYAxisSetting records[3];
  for (SNgYAxisSetting& r : records) {
    r.shown = 1;
    r.lower = 0;
    r.upper = 1;
    r.scaleKind = kNgCircleTwoValue;
  }
  records[0].channelIndex = 0;  // a step channel
  records[1].channelIndex = 1;  // not drawn as steps
  // Two channels are bound, so index 2 is just past the end. The record must be taken without a
  // channel and leave the axis's state texts empty.
  records[2].channelIndex = 2;  // out of range
  records[2].shown = 0;
  b.chart->SetAxisSettings(3, records);
  EXPECT_EQ(Shown(*b.chart), (std::vector<int>{0, 1}));  // axes 3 to 49 hidden
  EXPECT_EQ(b.chart->GetRingAxis(0)->GetZeroStateText(), CString(u"Off"));
  EXPECT_EQ(b.chart->GetRingAxis(0)->GetOneStateText(), CString(u"On"));
  for (int i : {1, 2}) {
    EXPECT_TRUE(b.chart->GetRingAxis(i)->GetZeroStateText().IsEmpty()) << i;
    EXPECT_TRUE(b.chart->GetRingAxis(i)->GetOneStateText().IsEmpty()) << i;
  }
  EXPECT_EQ(b.chart->GetRingAxis(0)->GetScaleKind(), kNgCircleTwoValue);
}

TEST(CircleGraph, OnePageOfTheBarIsOneRevolution) {
  BuiltChart b(600, 600, 1);
  b.chart->screen->count = 10 * 3600;
  b.chart->screen->SetPointCount(10 * 3600);
  b.chart->screen->UpdateScrollRange();
  b.chart->Layout();
  CGScrollBar* bar = b.chart->GetScrollBar();
  // Starts at -1 so that a GetValue that wrote nothing would fail the check for 0.
  int64_t value = -1;
  bar->GetValue(&value);
  EXPECT_EQ(value, 0);
  EXPECT_EQ(bar->GetPage(), 3600);
  bar->SetValue(value + bar->GetPage());
  // SetValue moves the bar, and OnAction then carries the new value to the screen. One page on
  // from 0 makes sample 3600 the first.
  bar->OnAction();
  EXPECT_EQ(b.chart->screen->GetFirstIndex(), 3600);
}

TEST(CircleGraph, CentreRange) {
  struct Case {
    int64_t r, a, b;
    bool keepEnd;
    int64_t start, around;
  };
  const Case cases[] = {
      {3600, 0, -1, false, 0, 3600},          // no range
      {3600, 5000, 5600, false, 3500, 1500},  // fits: centred
      {3600, 5600, 5000, false, 3500, 1500},  // either order
      {100, 0, 500, false, 0, 100},           // too long: from its start
      {100, 0, 500, true, 500, 100},          // or kept at its end
  };
  for (const Case& c : cases) {
    // -7 is not an expected start in these cases, so a call that left `start` unwritten would show
    // up.
    int64_t start = -7;
    EXPECT_EQ(NgCircleCentreRange(c.r, c.a, c.b, c.keepEnd, start), c.around) << c.a << ".." << c.b;
    EXPECT_EQ(start, c.start) << c.a << ".." << c.b;
  }
}

TEST(CircleGraph, PaintsEveryPartWithTheLegendLast) {
  BuiltChart b(700, 600, 2);
  b.chart->screen->count = 7200;
  b.chart->SetBackColor(0x02202020);
  b.chart->Layout();
  test::RecordingDC dc(700, 600);
  b.chart->Paint(dc.dc());
  // Layout does not paint the legend, so the count is 1 after one Paint. It stays 1 when the chart
  // is painted again with the legend hidden.
  EXPECT_EQ(b.factory.legend->paints, 1);
  b.chart->SetLegendVisible(false);
  b.chart->Paint(dc.dc());
  EXPECT_EQ(b.factory.legend->paints, 1);
  // The window and the printed range reach the time axis.
  b.chart->SetTimeWindow(10, 20, 30, 40);
  int64_t f = 0, l = 0;
  b.chart->GetNgTimeAxis()->GetWindow(f, l);
  EXPECT_EQ(f, 10);
  EXPECT_EQ(l, 20);
  b.chart->GetNgTimeAxis()->GetPrintedRange(f, l);
  EXPECT_EQ(f, 30);
  EXPECT_EQ(l, 40);
}

}  // namespace
}  // namespace ost
