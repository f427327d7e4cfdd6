// The trend waveform area built directly and through the standard factory: its children and the
// graph's parts by class and order, the strip width rules with and without a splitter in both
// font-size modes, the progress box centred at any size, and the process-wide change hooks.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "graph/engine/NgCursorValue.h"
#include "graph/engine/NgGraphCursor.h"
#include "graph/engine/NgGraphScreen.h"
#include "graph/engine/NgHTScrollBar.h"
#include "graph/engine/NgProgress.h"
#include "graph/engine/NgTAxis.h"
#include "graph/engine/NgTrip.h"
#include "graph/engine/NgYAxisManager.h"
#include "graph/engine/NgYAxisScrlMgr.h"
#include "graph/factory/GraphFactory.h"
#include "graph/overlays/NgGraph.h"
#include "graph/overlays/NgGraphImage.h"
#include "graph/overlays/NgLegendList.h"
#include "graph/overlays/NgMark.h"
#include "graph/overlays/NgMarkNote.h"
#include "graph/overlays/NgTree.h"
#include "graph/overlays/NgTripManager.h"
#include "graph/overlays/NgWaveform.h"
#include "tests/graph/engine/PlotFixture.h"
#include "ui/framework/FontSizeType.h"
#include "ui/skin/Splitters.h"

namespace ost {
namespace {

// The tests build waveform areas directly or through a factory, lay them out and compare
// rectangles, child order and readouts with worked values. MakeArea does the building and leaves
// layout to the caller, so a test sets widths, sizes and ranges first and reads rectangles after
// Layout or LayoutAll. The font-size mode and the change hooks belong to the process, not to an
// area. They are therefore set before the area that depends on them is built, and put back
// afterwards.
class NoSplitterFactory : public CGraphFactory {
 public:
  CGPrimitive* CreateHSplitter(CGCore*, int, int, int, int, int, int, int, int, int) override { return nullptr; }
};

// Sets the font-size mode for one scope. The destructor goes back to 0, not to the mode found
// before, so nested uses would not restore the outer one. Declare it before the area, so that the
// area is both built and destroyed in that mode.
struct FontMode {
  explicit FontMode(int mode) { CGFontSizeType::SetMode(mode); }
  ~FontMode() { CGFontSizeType::SetMode(0); }
};

// A null factory takes the direct path through BuildParts. The arguments 2 and 3 come back in the
// tests as the number of value axes and the number of painters on the plot screen. The area has no
// parent, so the unique_ptr owns it.
std::unique_ptr<CGNgWaveform> MakeArea(IGraphFactory* factory, int width = 1000, int height = 500) {
  auto area = std::make_unique<CGNgWaveform>(nullptr, 0, 3, 0, 0, width, height, 1, 0);
  if (factory)
    area->BuildWithFactory(factory, 150, 2, 3);
  else
    area->BuildParts(150, 2, 3);
  return area;
}

TEST(Waveform, BuildsProgressStripSplitterAndGraphInOrder) {
  CGraphFactory factory;
  // The casts give both list elements one type, as a bare nullptr and a factory pointer could not
  // form the list. The first pass builds directly, the second through the factory.
  for (IGraphFactory* f : {static_cast<IGraphFactory*>(nullptr), static_cast<IGraphFactory*>(&factory)}) {
    SCOPED_TRACE(f != nullptr);
    auto area = MakeArea(f);
    // Walks the sibling chain to its end: progress box, axis strip, splitter, graph, then null. An
    // extra child or a changed order fails at the step where it occurs.
    CGCore* c = area->GetFirstChild();
    ASSERT_NE(CGCast<CGNgProgress>(c), nullptr);
    EXPECT_EQ(CGCast<CGPrimitive>(c)->GetState(), 0u);  // hidden until a heavy load
    c = c->GetNextSibling();
    EXPECT_EQ(c, area->GetYAxisScrollManager());
    c = c->GetNextSibling();
    EXPECT_NE(CGCast<CGSkHSplitter>(c), nullptr);
    c = c->GetNextSibling();
    EXPECT_EQ(c, area->GetGraph());
    EXPECT_EQ(c->GetNextSibling(), nullptr);
    EXPECT_EQ(area->GetYAxisCount(), 2);
    CGNgGraph* graph = area->GetGraph();
    ASSERT_NE(graph, nullptr);
    EXPECT_EQ(graph->GetNgPlotScreen()->GetPainterCount(), 3);
    EXPECT_EQ(graph->GetNgTripManager()->GetChildCount(), 8);
    // Through the factory the plot screen has image marks as well; the trips reach the area's axes.
    EXPECT_EQ(graph->GetImageManager() != nullptr, f != nullptr);
    EXPECT_EQ(graph->GetYAxisAt(1), area->GetYAxisAt(1));
    EXPECT_EQ(graph->GetValueAxisManager(), area->GetYAxisManager());
    EXPECT_NE(graph->GetNgCursor(), nullptr);
  }
}

// One width asked for with SetYAxisAreaWidth in a font-size mode, and the strip width expected
// from it.
struct StripCase {
  int mode;
  int64_t set, expected;
};

TEST(Waveform, StripWidthClampedToTheModesLimits) {
  // Without a splitter the fixed limits alone decide the width. With one, the width of the axes
  // counts too, which the next test covers.
  NoSplitterFactory factory;
  // Mode 0 keeps the strip within 50 to 200 and mode 1 within 100 to 400. So 20 becomes 50 or 100,
  // 300 is cut to 200 in mode 0 but stays in mode 1, and 120 passes unchanged.
  const StripCase cases[] = {{0, 20, 50}, {0, 300, 200}, {0, 120, 120}, {1, 20, 100}, {1, 500, 400}, {1, 300, 300}};
  for (const StripCase& c : cases) {
    // Packs mode and width into one number for the failure message: 1300 is mode 1 with width 300.
    SCOPED_TRACE(c.mode * 1000 + c.set);
    FontMode mode(c.mode);
    auto area = MakeArea(&factory);
    ASSERT_EQ(area->GetSplitter(), nullptr);
    area->SetYAxisAreaWidth(c.set);
    area->Layout();
    EXPECT_EQ(area->GetYAxisScrollManager()->Rect(), CGRect64(0, 0, c.expected, 500));
    // The graph starts exactly where the strip ends. For 20 in mode 0 the strip covers 0 to 50 and
    // the graph 50 to 1000.
    EXPECT_EQ(area->GetGraph()->Rect(), CGRect64(c.expected, 0, 1000, 500));
  }
}

TEST(Waveform, WithASplitterTheStripIsNarrowedToTheAxesWidth) {
  auto area = MakeArea(nullptr);
  // The axes are made active and laid out before their total width is read, as that width is the
  // expected value below.
  for (int i = 0; i < 2; ++i) area->GetYAxisAt(i)->SetState(CG_STATE_ACTIVE);
  area->LayoutAll();
  const int64_t e = area->GetYAxisScrollManager()->GetAxesWidth();
  // The two guards keep the axes' width strictly between the mode 0 limits. At 50 or 200 the
  // checks below could not tell narrowing to the axes from plain clamping.
  ASSERT_GT(e, 50);
  ASSERT_LT(e, 200);
  area->SetYAxisAreaWidth(300);
  area->Layout();
  EXPECT_EQ(area->GetYAxisScrollManager()->GetWidth(), e);
  // The splitter takes the 5 pixels after the strip, and the graph gets the rest up to 1000.
  EXPECT_EQ(area->GetSplitter()->Rect(), CGRect64(e, 0, e + 5, 500));
  EXPECT_EQ(area->GetGraph()->Rect(), CGRect64(e + 5, 0, 1000, 500));
  area->SetYAxisAreaWidth(20);  // below the axes' width: widened to the minimum
  area->Layout();
  EXPECT_EQ(area->GetYAxisScrollManager()->GetWidth(), 50);
}

TEST(Waveform, ProgressBoxCentredAtAnySize) {
  auto area = MakeArea(nullptr);
  const struct {
    int w, h;
    // The box stays 330 by 98 and its corner is half of what is left over: (1000 - 330) / 2 = 335
    // and (500 - 98) / 2 = 201. An odd pixel is dropped, so 331 by 99 gives 0, 0. An area smaller
    // than the box gives a negative corner, as (200 - 330) / 2 = -65, and the box is not shrunk.
    int64_t x, y;
  } sizes[] = {{1000, 500, 335, 201}, {331, 99, 0, 0}, {200, 50, -65, -24}, {0, 0, -165, -49}};
  for (const auto& s : sizes) {
    area->SetSize(s.w, s.h);
    area->Layout();
    EXPECT_EQ(area->GetProgress()->Rect(), CGRect64(s.x, s.y, s.x + 330, s.y + 98));
  }
}

struct HookCall {
  CGPrimitive* sender;
  int a, b;
};
// Global because the hook lambdas capture nothing and so have no other place to record their
// calls. Clear it before use.
std::vector<HookCall> g_calls;

TEST(Waveform, ChangeHooksAreCalledOnlyWhenSet) {
  // Hooks are static, so one left by an earlier test would be called for this area too.
  CGNgWaveform::ResetHooks();
  auto area = MakeArea(nullptr);
  g_calls.clear();
  area->OnApplied(area.get(), 1, 2);  // no hook: nothing
  static_cast<INgCursorMoveHook*>(area.get())->OnCursorMoved(8);
  EXPECT_TRUE(g_calls.empty());
  CGNgWaveform::SetHook(NgWaveformHookKind::Applied, [](CGPrimitive* s, int a, int b) {
    g_calls.push_back({s, a, b});
  });
  CGNgWaveform::SetHook(NgWaveformHookKind::CursorMoved, [](CGPrimitive* s, int a, int b) {
    // Adding 100 marks calls that came through this hook: a cursor move with 9 is recorded as 109
    // and cannot be taken for an Applied call.
    g_calls.push_back({s, a + 100, b});
  });
  area->OnApplied(area.get(), 1, 2);
  static_cast<INgCursorMoveHook*>(area.get())->OnCursorMoved(9);
  // Kinds are independent: with two other hooks set, a legend click still records nothing and the
  // count stays at 2.
  area->OnLegendClicked(area.get(), 3, 4);  // its hook is not set
  ASSERT_EQ(g_calls.size(), 2u);
  EXPECT_EQ(g_calls[0].sender, area.get());
  EXPECT_EQ(g_calls[0].a, 1);
  EXPECT_EQ(g_calls[0].b, 2);
  EXPECT_EQ(g_calls[1].a, 109);
  CGNgWaveform::ResetHooks();
  area->OnApplied(area.get(), 1, 2);
  EXPECT_EQ(g_calls.size(), 2u);
  EXPECT_EQ(CGNgWaveform::GetHook(NgWaveformHookKind::Applied), nullptr);
}

TEST(Waveform, TripClickHookIsRegisteredOnTripsBuiltAfterIt) {
  // The hook must be set before the area is built, because the trips take their click handler
  // while they are made. ResetHooks then clears it for later areas, but trips that already have
  // the handler keep it.
  CGNgWaveform::SetTripClickHook([](CGPrimitive*, int, void*) {});
  auto area = MakeArea(nullptr);
  CGNgWaveform::ResetHooks();
  auto plain = MakeArea(nullptr);
  EXPECT_TRUE(area->GetGraph()->GetNgTripManager()->GetTrip(1, 3)->HasEventHandler(CG_EVENT_CLICKED));
  EXPECT_FALSE(plain->GetGraph()->GetNgTripManager()->GetTrip(1, 3)->HasEventHandler(CG_EVENT_CLICKED));
}

TEST(GraphFactory, MakesTheStandardPartOfEachKind) {
  CGraphFactory factory;
  CGGroup parent(nullptr, 0, 3, 0, 0, 100, 100, 0, 1, 0);
  // Parts made without a parent are held by a unique_ptr. Those given the group as parent are not
  // deleted here.
  std::unique_ptr<CGPrimitive> graph(factory.CreateGraph(nullptr, 4, 3, 1, 2, 30, 40));
  EXPECT_NE(CGCast<CGNgGraph>(graph.get()), nullptr);
  EXPECT_EQ(graph->GetId(), 4);
  EXPECT_EQ(graph->Rect(), CGRect64(1, 2, 31, 42));
  std::unique_ptr<CGNgTAxis> axis(factory.CreateTimeAxis(nullptr, 0, 3, 0, 0, 100, 20));
  // The trailing 1: the visible range snaps to whole pixels from the data start.
  axis->SetDataRange(SPreciseTime{1000, 0.0}, SPreciseTime{2000, 0.0});
  // 100 seconds over 100 pixels make one second per pixel. The start lies half a pixel past a
  // whole one counted from the data start at 1000, and it snaps up to 1001.
  axis->SetVisibleRange(SPreciseTime{1000, 0.5}, SPreciseTime{1100, 0.5});
  SPreciseTime s, e;
  axis->GetVisibleRange(s, e);
  EXPECT_TRUE(PreciseTimeEqual(s, SPreciseTime{1001, 0.0}));
  CGPrimitive* legend = factory.CreateLegendList(&parent, 0, 3, 0, 0, 150, 0);
  EXPECT_NE(CGCast<CGNgLegendList>(legend), nullptr);
  // The legend must also implement the INgLegendList interface, which the class check above does
  // not show by itself.
  EXPECT_NE(dynamic_cast<INgLegendList*>(legend), nullptr);
  EXPECT_NE(CGCast<CGNgAxisLegend>(factory.CreateAxisLegend(&parent, 3, 3, 1, 0, 100, 200, 0, 10, 0)), nullptr);
  EXPECT_NE(CGCast<CGNgChLegend>(factory.CreateChannelLegend(&parent, 4, 3, 1, 0, 100, 200, 0, 10, 0)), nullptr);
  EXPECT_NE(CGCast<CGNgTripManager>(factory.CreateTripManager(&parent, 0, 3, 0, 0, 60, 20, 1)), nullptr);
  EXPECT_NE(CGCast<CGNgMarkManager>(factory.CreateMarkManager(&parent, 0, 3, 1, 1, 100, 16)), nullptr);
  EXPECT_NE(CGCast<CGNgMarkNoteManager>(factory.CreateMarkNoteManager(&parent, 0, 3, 1, 1, 100, 16)), nullptr);
  EXPECT_NE(CGCast<CGNgHTScrollBar>(factory.CreateTimeScrollBar(&parent, 0, 3, 0, 0, 100, 16, 10.0)), nullptr);
  EXPECT_NE(CGCast<CGNgGraphImageManager>(factory.CreateGraphImageManager(&parent, 0, 3, 0, 0, 0, 0)), nullptr);
  EXPECT_NE(CGCast<CGNgYAxisScrlMgr>(factory.CreateYAxisScrollManager(&parent, 0, 3, 0, 0, 200, 100, 0, 16)), nullptr);
}

}  // namespace
}  // namespace ost

namespace ost {
namespace {

// Repeats the layout's arithmetic by hand for both font-size modes and compares it with the band
// handed to the value axes.
TEST(Waveform, ValueAxesGetThePlotsBandFromThePlotHeight) {
  for (const int mode : {0, 1}) {
    SCOPED_TRACE(mode);
    FontMode fonts(mode);
    auto area = MakeArea(nullptr);
    CGNgGraph* graph = area->GetGraph();
    graph->SetDataRange(SPreciseTime{1000, 0.0}, SPreciseTime{5000, 0.0});
    graph->SetScrollRange(SPreciseTime{1000, 0.0}, SPreciseTime{5000, 0.0});
    graph->SetVisibleRange(SPreciseTime{1000, 0.0}, SPreciseTime{2000, 0.0});
    graph->ShowAlarms(false);
    area->LayoutAll();
    const bool large = mode == 1;
    const int64_t bar = large ? 32 : 16, axis = large ? 40 : 20;
    // With M for the mark height, mode 0 gives h = 500 - 16 = 484, top = M + 3, a band top of M +
    // 6 and a band height of 484 - 20 - (M + 3) - 27 = 434 - M. Mode 1 also takes the font size
    // and 3 more off the height, and doubles the bar, the axis and the gap.
    const int64_t h = (large ? 500 - graph->GetFontSize() - 3 : 500) - bar;
    const int64_t top = graph->GetMarkRow()->GetMaxMarkHeight() + (large ? 6 : 3);
    int64_t bandTop = 0, bandHeight = 0;
    area->GetYAxisManager()->GetPlotArea(&bandTop, &bandHeight);
    EXPECT_EQ(bandTop, top + 3);
    EXPECT_EQ(bandHeight, h - axis - top - 27);
  }
}

TEST(Waveform, AGraphTooLowForAPlotGivesItNoHeight) {
  // By the mode 0 amounts above, 16 and 20 of the 40 rows are gone before the mark row and the 27
  // are taken off. The remainder is negative, and the heights must stop at 0 instead of following
  // it.
  auto area = MakeArea(nullptr, 1000, 40);
  area->LayoutAll();
  CGNgGraph* graph = area->GetGraph();
  EXPECT_EQ(graph->GetNgPlotScreen()->GetHeight(), 0);
  EXPECT_EQ(graph->GetMarkRow()->GetHeight(), 0);
  EXPECT_EQ(graph->GetMarkNoteLayer()->GetHeight(), 0);
  int64_t bandTop = 0, bandHeight = 0;
  area->GetYAxisManager()->GetPlotArea(&bandTop, &bandHeight);
  EXPECT_EQ(bandHeight, 1);  // at least one row
}

}  // namespace
}  // namespace ost

namespace ost {
namespace {

// Five samples one second apart, at times 0 to 4, which is also the data range the test sets.
class TwoDecimals : public test::TableChannel {
 public:
  TwoDecimals() : TableChannel(1.0, {10.25, 20.5, 30.75, 40.0, 50.5}) {}
  // Decides the readout's format: the sample 20.5 is shown as "20.50" and 40.0 as "40.00".
  int GetDecimals() const override { return 2; }
};

TEST(Waveform, CursorReadoutsThroughTheFactoryBuiltAreaAreTheSamples) {
  CGraphFactory factory;
  auto area = MakeArea(&factory);
  TwoDecimals channel;
  CGNgChannel* channels[] = {&channel};
  area->BindChannels(1, channels);
  SNgChannelDisplayState state;
  state.shown = 1;
  state.channelArrayIndex = 0;
  state.axisIndex = 0;
  state.colour = RGB(0, 0, 0);
  area->SetChannelLayout(1, &state, 0, nullptr);
  area->SetSelection(0, 0);
  area->GetYAxisAt(0)->SetRange(0.0, 100.0);
  area->GetYAxisAt(0)->SetState(CG_STATE_ACTIVE);
  area->SetDataRange(test::PlotTime(0), test::PlotTime(4));
  area->SetScrollRange(test::PlotTime(0), test::PlotTime(4));
  area->LayoutAll();
  area->SetTimeRange(test::PlotTime(0), test::PlotTime(4));
  area->GetGraph()->UpdateBuffers();
  area->SetGraphState(1, 0, 0);
  area->SetCursorShowValues(true);
  // Both times fall exactly on samples: time 1 is the second value, 20.5, and time 3 the fourth,
  // 40.0. The texts expected below therefore need no value between samples.
  area->SetCursorTimes(test::PlotTime(1), test::PlotTime(3));
  area->LayoutAll();
  const CGNgGraphCursor* cursor = area->GetGraph()->GetNgCursor();
  ASSERT_NE(cursor, nullptr);
  // The cursor's children follow the order of the times: child 0 reads the first, child 1 the
  // second.
  auto* a = CGCast<CGNgCursorValue>(cursor->GetChild(0));
  auto* b = CGCast<CGNgCursorValue>(cursor->GetChild(1));
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(a->GetValueText(), CString(u"20.50"));
  EXPECT_EQ(b->GetValueText(), CString(u"40.00"));
}

}  // namespace
}  // namespace ost
