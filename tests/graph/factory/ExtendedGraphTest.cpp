// The extended factory's graph: which parts are the extended classes, the reversed wheel, the
// time axis hovered beside the plot, the extended cursor's box widths, the side table and the
// boxes shown by priority without overlap.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "graph/engine/NgCursorValueEx.h"
#include "graph/engine/NgGraphScreen.h"
#include "graph/engine/NgHTScrollBar.h"
#include "graph/factory/GraphFactoryEx.h"
#include "graph/overlays/NgGraphEx.h"
#include "graph/overlays/NgLegendList.h"
#include "graph/overlays/NgTAxisEx.h"
#include "graph/overlays/NgWaveform.h"
#include "tests/graph/engine/PlotFixture.h"
#include "ui/framework/FontSizeType.h"
#include "ui/framework/FrameworkText.h"

namespace ost {
namespace {

using test::PlotTime;
using test::TableChannel;

struct FontMode {
  explicit FontMode(int mode) { CGFontSizeType::SetMode(mode); }
  ~FontMode() { CGFontSizeType::SetMode(0); }
};

std::unique_ptr<CGNgWaveform> MakeArea(IGraphFactory* factory, int painters = 2) {
  auto area = std::make_unique<CGNgWaveform>(nullptr, 0, 3, 0, 0, 1000, 500, 1, 0);
  area->BuildWithFactory(factory, 150, 2, painters);
  return area;
}

// The class names of a subtree in depth-first order.
void Kinds(const CGCore* c, std::vector<std::string>& out) {
  for (; c; c = c->GetNextSibling()) {
    out.push_back(c->GetClassDesc()->name);
    Kinds(c->GetFirstChild(), out);
  }
}

TEST(ExtendedFactory, ChangesExactlyGraphTimeAxisCursorAndValueBoxes) {
  CGraphFactory standard;
  CGraphFactoryEx extended;
  auto a = MakeArea(&standard);
  auto b = MakeArea(&extended);
  std::vector<std::string> ka, kb;
  Kinds(a->GetFirstChild(), ka);
  Kinds(b->GetFirstChild(), kb);
  ASSERT_EQ(ka.size(), kb.size());
  std::vector<std::string> changed;
  for (size_t i = 0; i < ka.size(); ++i)
    if (ka[i] != kb[i]) changed.push_back(ka[i] + ">" + kb[i]);
  // One graph, one time axis, one cursor, 2 x 2 value boxes.
  const std::vector<std::string> expected = {"CGNgGraph>CGNgGraphEx",
                                             "CGNgGraphCursor>CGNgGraphCursorEx",
                                             "CGNgCursorValue>CGNgCursorValueEx",
                                             "CGNgCursorValue>CGNgCursorValueEx",
                                             "CGNgCursorValue>CGNgCursorValueEx",
                                             "CGNgCursorValue>CGNgCursorValueEx",
                                             "CGNgTAxis>CGNgTAxisEx"};
  EXPECT_EQ(changed, expected);
  CGNgGraph* graph = b->GetGraph();
  ASSERT_NE(graph, nullptr);
  EXPECT_NE(CGCast<CGNgTAxisEx>(graph->GetNgTimeAxis()), nullptr);
  EXPECT_NE(CGCast<CGNgGraphCursorEx>(graph->GetNgCursor()), nullptr);
  // The standard factory makes the legend list, reached through its interface.
  EXPECT_NE(CGCast<CGNgLegendList>(graph->GetLegendElement()), nullptr);
  EXPECT_NE(graph->GetLegend(), nullptr);
}

double VisibleStart(CGNgGraph* graph) {
  SPreciseTime s, e;
  graph->GetNgTimeAxis()->GetVisibleRange(s, e);
  return NgSecondsBetween(s, PlotTime(0));
}

TEST(ExtendedGraph, WheelTurnsTheOtherWayThroughTheBar) {
  CGraphFactory standard;
  CGraphFactoryEx extended;
  for (IGraphFactory* f : {static_cast<IGraphFactory*>(&standard), static_cast<IGraphFactory*>(&extended)}) {
    const bool ex = f == &extended;
    SCOPED_TRACE(ex);
    auto area = MakeArea(f);
    CGNgGraph* graph = area->GetGraph();
    graph->SetDataRange(PlotTime(0), PlotTime(10000));
    graph->SetScrollRange(PlotTime(0), PlotTime(10000));
    area->LayoutAll();
    graph->SetVisibleRange(PlotTime(5000), PlotTime(6000));  // the bar's step: 100 s
    area->LayoutAll();
    const int actions = graph->GetTimeScrollBar()->GetActionCount();
    const CGPoint64 p{500, 200};
    EXPECT_EQ(graph->OnMouseWheel(0, 119, p), 1);  // under one notch: nothing moves
    EXPECT_NEAR(VisibleStart(graph), 5000, 1e-6);
    EXPECT_EQ(graph->OnMouseWheel(0, 120, p), 1);  // one notch away from the user
    EXPECT_NEAR(VisibleStart(graph), ex ? 4900 : 5100, 2.0);
    // The extended graph went through the bar's action; the plain one shows the time itself.
    EXPECT_EQ(graph->GetTimeScrollBar()->GetActionCount() - actions, ex ? 2 : 0);
    graph->SetVisibleRange(PlotTime(0), PlotTime(1000));
    area->LayoutAll();
    // At the range start only the direction that moves later is accepted.
    EXPECT_EQ(graph->CanScrollByWheel(0, ex ? 120 : -120, p), 0);
    EXPECT_EQ(graph->CanScrollByWheel(0, ex ? -120 : 120, p), 1);
    graph->GetTimeScrollBar()->SetState(0);
    EXPECT_EQ(graph->OnMouseWheel(0, 120, p), 0);
  }
}

// Counts the hover calls of the extended time axis.
class HoverAxis : public CGNgTAxisEx {
 public:
  using CGNgTAxisEx::CGNgTAxisEx;
  int entered = 0, over = 0;
  void OnMouseEnter(const CGPoint64& p) override {
    ++entered;
    CGNgTAxisEx::OnMouseEnter(p);
  }
  void OnMouseOver(const CGPoint64& p) override {
    ++over;
    CGNgTAxisEx::OnMouseOver(p);
  }
};
class HoverFactory : public CGraphFactoryEx {
 public:
  HoverAxis* axis = nullptr;
  CGNgTAxis* CreateTimeAxis(CGCore* g, int id, uint32_t state, int x, int y, int w, int h) override {
    return axis = new HoverAxis(g, id, state, x, y, w, h, 1);
  }
};

TEST(ExtendedGraph, TimeAxisHoveredAcrossTheGraphsWidth) {
  HoverFactory factory;
  auto area = MakeArea(&factory);
  area->LayoutAll();
  CGNgGraph* graph = area->GetGraph();
  const CGRect64 axis = factory.axis->Rect();
  ASSERT_GT(axis.left, 0);
  // Left of the axis's own rectangle (inside the graph), at the axis's height.
  const CGPoint64 beside{graph->Rect().left + axis.left - 5, axis.top + 2};
  graph->OnMouseOver(beside);
  EXPECT_EQ(factory.axis->entered, 1);
  EXPECT_EQ(factory.axis->over, 1);
  graph->OnMouseOver(beside);
  EXPECT_EQ(factory.axis->entered, 1);  // still the same element
  EXPECT_EQ(factory.axis->over, 2);
  graph->OnMouseOver({beside.x, axis.top - 40});  // above the band: not the axis
  EXPECT_EQ(factory.axis->over, 2);
}

class ExponentChannel : public TableChannel {
 public:
  using TableChannel::TableChannel;
  int GetNotation() const override { return 1; }
};

TEST(ExtendedCursor, BoxWidthFromTheFirstBoxsKindAndTheNotations) {
  CGraphFactoryEx factory;
  TableChannel plain(1.0, {1, 2}), minmax(1.0, {1, 2}, {}, 2);
  ExponentChannel exponent(1.0, {1, 2}, {}, 2);
  struct Case {
    int mode;
    CGNgChannel *first, *second;
    int width;
  } cases[] = {{0, &plain, &minmax, 70},  {1, &plain, &exponent, 140},  {0, &minmax, &plain, 130},
               {1, &minmax, &plain, 260}, {0, &minmax, &exponent, 150}, {1, &minmax, &exponent, 300}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    FontMode mode(c.mode);
    CGNgGraphCursorEx cursor(nullptr, 0, 3);
    EXPECT_EQ(cursor.GetBoxWidth(), 0);  // no boxes
    cursor.CreateValueBoxes(&factory, 2);
    for (int i = 0; i < 4; ++i) cursor.GetBox(i)->SetChannel(i < 2 ? c.first : c.second);
    EXPECT_EQ(cursor.GetBoxWidth(), c.width);
  }
}

TEST(ExtendedCursor, PrintBoxWidthFromTheLongestValueAtLeastSixDigits) {
  CGraphFactoryEx factory;
  TableChannel plain(1.0, {1, 2}), minmax(1.0, {1, 2}, {}, 2);
  CGNgGraphCursorEx cursor(nullptr, 0, 3);
  cursor.CreateValueBoxes(&factory, 1);
  cursor.GetBox(0)->SetChannel(&plain);
  // No back DC: the byte-length estimate at half the print font.
  const int font = CGGetBaseFontSize() * 2;
  const int six = CGTextByteLength(font / 2, CString(u"888888"));
  EXPECT_EQ(cursor.GetPrintBoxWidth(2), static_cast<int>(1.5 * six));
  cursor.GetBox(1)->SetReading(true, 0, 0, 0, 123456789.25);  // value text past six characters
  const CString longer = cursor.GetBox(1)->GetValueText();
  ASSERT_GT(longer.GetLength(), 6);
  EXPECT_EQ(cursor.GetPrintBoxWidth(2), static_cast<int>(1.5 * CGTextByteLength(font / 2, longer)));
  cursor.GetBox(0)->SetChannel(&minmax);
  EXPECT_EQ(cursor.GetPrintBoxWidth(2), static_cast<int>(2.5 * CGTextByteLength(font / 2, longer)));
}

struct SideCase {
  int64_t e, g;
  bool same;
  int earlier, later;
};

TEST(ExtendedCursor, BoxSidesFollowTheTable) {
  // Plot [0, 1000], boxes of 70 + 20 pixels of room.
  const int64_t l = 0, r = 1000, o = 90;
  const SideCase cases[] = {
      {-50, -10, false, -1, -1},  // neither visible
      {950, 950, true, 1, -1},    // one time near the right edge: the box on the left
      {40, 40, true, 0, -1},      // at the left edge: right
      {500, 1500, false, 0, -1},  // only the earlier visible
      {-500, 960, false, -1, 1},  // only the later visible, near the right edge
      {400, 500, false, 0, 0},    // 100 apart in the middle: both right
      {200, 500, false, 0, 0},    // 300 apart: the same
      {700, 950, false, 0, 1},    // later near the edge, room for both between the lines
      {500, 550, false, 1, 0},    // too close for one box between: the earlier goes left
      {50, 120, false, -1, 0},    // the earlier cannot go left, no room between them: the later only
      {850, 960, false, 1, 1},    // one box fits between, the later cannot go right
      {50, 950, false, 0, 1},     // far apart at both edges
  };
  for (const SideCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.e) + " " + std::to_string(c.g));
    const SNgBoxSides s = NgComputeBoxSides(l, r, c.e, c.g, o, c.same);
    EXPECT_EQ(s.earlier, c.earlier);
    EXPECT_EQ(s.later, c.later);
  }
  // Edge rows of rule 3: a 50-px gap with both edges failing hides one or both.
  EXPECT_EQ(NgComputeBoxSides(0, 200, 60, 150, 90, false).earlier, -1);
  EXPECT_EQ(NgComputeBoxSides(0, 200, 60, 150, 90, false).later, -1);
  EXPECT_EQ(NgComputeBoxSides(0, 300, 60, 100, 90, false).later, 0);
  EXPECT_EQ(NgComputeBoxSides(0, 300, 200, 250, 90, false).earlier, 1);
  EXPECT_EQ(NgComputeBoxSides(0, 300, 200, 250, 90, false).later, -1);
}

// A waveform area through the extended factory with two channels of equal values, so their
// boxes lie on one another.
struct TwoChannelArea {
  TwoChannelArea() : a(1.0, std::vector<double>(2000, 50.0)), b(1.0, std::vector<double>(2000, 50.0)) {
    area = MakeArea(&factory);
    CGNgChannel* channels[] = {&a, &b};
    area->BindChannels(2, channels);
    SNgYAxisSetting axes[2];
    for (int i = 0; i < 2; ++i) axes[i].shown = 1, axes[i].lower = 0, axes[i].upper = 100, axes[i].channelIndex = i;
    area->SetAxisSettings(2, axes);
    SNgChannelDisplayState states[2];
    for (int i = 0; i < 2; ++i) states[i].shown = 1, states[i].channelArrayIndex = i, states[i].axisIndex = i;
    area->SetChannelLayout(2, states, 0, nullptr);
    graph()->SetDataRange(PlotTime(0), PlotTime(2000));
    graph()->SetScrollRange(PlotTime(0), PlotTime(2000));
    area->LayoutAll();
    graph()->SetVisibleRange(PlotTime(0), PlotTime(1000));
    area->SetCursorShowValues(true);
  }
  CGNgGraph* graph() const { return area->GetGraph(); }
  CGNgGraphCursorEx* cursor() const { return CGCast<CGNgGraphCursorEx>(graph()->GetNgCursor()); }
  bool Shown(int box) const { return CGHasState(cursor()->GetBox(box), CG_STATE_VISIBLE); }

  CGraphFactoryEx factory;
  TableChannel a, b;
  std::unique_ptr<CGNgWaveform> area;
};

TEST(ExtendedCursor, SelectedChannelsBoxesWinOverlaps) {
  TwoChannelArea t;
  t.area->SetCursorTimes(PlotTime(300), PlotTime(600));
  t.graph()->UpdateBuffers();
  t.area->LayoutAll();
  ASSERT_NE(t.cursor(), nullptr);
  EXPECT_EQ(CGNgCursorValueEx::GetBoxWidth(), 70);
  // Nothing selected: channel 0 first; channel 1's boxes lie on them and stay hidden.
  EXPECT_TRUE(t.Shown(0));
  EXPECT_TRUE(t.Shown(1));
  EXPECT_FALSE(t.Shown(2));
  EXPECT_FALSE(t.Shown(3));
  // Both boxes right of their lines, 300 apart in the middle.
  EXPECT_TRUE(t.cursor()->GetBox(0)->GetSide());
  EXPECT_TRUE(t.cursor()->GetBox(1)->GetSide());
  t.area->SetSelection(1, 1);
  t.area->LayoutAll();
  EXPECT_FALSE(t.Shown(0));
  EXPECT_FALSE(t.Shown(1));
  EXPECT_TRUE(t.Shown(2));
  EXPECT_TRUE(t.Shown(3));
  CGNgCursorValueEx::ResetBoxWidths();
}

TEST(ExtendedCursor, OneTimeNearTheRightEdgeShowsOneBoxOnTheLeft) {
  TwoChannelArea t;
  SPreciseTime vs, ve;
  t.graph()->GetViewRange(vs, ve);
  t.area->SetCursorTimes(PlotTime(990), PlotTime(990));
  t.graph()->UpdateBuffers();
  t.area->LayoutAll();
  EXPECT_TRUE(t.Shown(0));
  EXPECT_FALSE(t.cursor()->GetBox(0)->GetSide());  // left of the line
  EXPECT_FALSE(t.Shown(1));                        // B at the same time: no second box
  EXPECT_FALSE(t.Shown(3));
  CGNgCursorValueEx::ResetBoxWidths();
}

}  // namespace
}  // namespace ost

namespace ost {
namespace {

TEST(ExtendedCursor, SelectedChannelThenItsGroupThenTheRest) {
  CGraphFactoryEx factory;
  TableChannel c0(1.0, {1, 2}), c1(1.0, {1, 2}), c2(1.0, {1, 2}), c3(1.0, {1, 2});
  auto area = MakeArea(&factory, 4);
  CGNgChannel* channels[] = {&c0, &c1, &c2, &c3};
  area->BindChannels(4, channels);
  SNgYAxisSetting axes[2];
  for (int i = 0; i < 2; ++i) axes[i].shown = 1, axes[i].upper = 100, axes[i].channelIndex = i;
  area->SetAxisSettings(2, axes);
  const int axisOf[] = {1, 0, 1, 1};
  SNgChannelDisplayState states[4];
  for (int i = 0; i < 4; ++i) states[i].shown = 1, states[i].channelArrayIndex = i, states[i].axisIndex = axisOf[i];
  area->SetChannelLayout(4, states, 0, nullptr);
  auto* cursor = CGCast<CGNgGraphCursorEx>(area->GetGraph()->GetNgCursor());
  ASSERT_NE(cursor, nullptr);
  EXPECT_EQ(cursor->PriorityOrder(), (std::vector<int>{0, 1, 2, 3}));  // nothing selected
  area->SetSelection(1, 2);
  int group = -1, channel = -1;
  cursor->GetSelection(&group, &channel);
  EXPECT_EQ(group, 1);
  EXPECT_EQ(channel, 2);
  EXPECT_EQ(cursor->GetGroupOfChannel(3), 1);
  EXPECT_EQ(cursor->PriorityOrder(), (std::vector<int>{2, 0, 3, 1}));
  // Without a graph above it the cursor has no selection.
  CGNgGraphCursorEx alone(nullptr, 0, 3);
  alone.GetSelection(&group, &channel);
  EXPECT_EQ(group, -1);
  EXPECT_EQ(channel, -1);
  EXPECT_EQ(alone.GetGroupOfChannel(0), -1);
}

}  // namespace
}  // namespace ost

namespace ost {
namespace {

// A display screen's factory with the extended cursor over plain value boxes.
class PlainBoxFactory : public CGraphFactoryEx {
 public:
  CGPrimitive* CreateCursorValue(CGCore* p, int id, uint32_t state, int x, int y, int w, int h) override {
    return CGraphFactory::CreateCursorValue(p, id, state, x, y, w, h);
  }
};

TEST(ExtendedCursor, PlainBoxesKeepThePlainPlacing) {
  PlainBoxFactory factory;
  TableChannel a(1.0, std::vector<double>(2000, 50.0));
  auto area = MakeArea(&factory, 1);
  CGNgChannel* channels[] = {&a};
  area->BindChannels(1, channels);
  SNgYAxisSetting axes[1];
  axes[0].shown = 1, axes[0].upper = 100, axes[0].channelIndex = 0;
  area->SetAxisSettings(1, axes);
  SNgChannelDisplayState states[1];
  states[0].shown = 1, states[0].channelArrayIndex = 0, states[0].axisIndex = 0;
  area->SetChannelLayout(1, states, 0, nullptr);
  CGNgGraph* graph = area->GetGraph();
  graph->SetDataRange(PlotTime(0), PlotTime(2000));
  graph->SetScrollRange(PlotTime(0), PlotTime(2000));
  area->LayoutAll();
  graph->SetVisibleRange(PlotTime(0), PlotTime(1000));
  area->SetCursorShowValues(true);
  area->SetCursorTimes(PlotTime(300), PlotTime(600));
  graph->UpdateBuffers();
  area->LayoutAll();
  CGNgGraphCursor* cursor = graph->GetNgCursor();
  EXPECT_TRUE(CGHasState(CGCast<CGPrimitive>(cursor->GetChild(0)), CG_STATE_VISIBLE));
  EXPECT_TRUE(CGHasState(CGCast<CGPrimitive>(cursor->GetChild(1)), CG_STATE_VISIBLE));
}

}  // namespace
}  // namespace ost
