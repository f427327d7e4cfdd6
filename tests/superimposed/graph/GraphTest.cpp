// The dual graph: its parts, the time windows of the two sources in both modes, the offset snap
// after a scroll in individual mode, and the screen layout of axes and scroll bars.
#include <gtest/gtest.h>

#include "graph/engine/NgTAxis.h"
#include "superimposed/graph/DualGraphCursor.h"
#include "superimposed/graph/DualGraphScreen.h"
#include "superimposed/graph/DualHScrollBar.h"
#include "superimposed/graph/DualLegendList.h"
#include "tests/superimposed/graph/DualFixture.h"
#include "tests/support/screen/fixture/ScreenFixture.h"
#include "ui/framework/Button.h"
#include "ui/framework/FontSizeType.h"
#include "ui/skin/Buttons.h"

namespace ost {
namespace {

using test::At;
using test::kOriginA;
using test::kOriginB;

class DualGraphTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CGDualWaveform::ResetHooks();
    root = screen.Show<test::DualRoot>();
    root->Bind({&a0, &a1, &b0}, 2);
    root->Source(0, kOriginA, At(kOriginA, 3599), kOriginA, 600);
    root->Source(1, kOriginB, At(kOriginB, 3599), kOriginB, 600);
    graph = root->Graph();
    graph->SetSelection(0, 0);
    root->area->LayoutAll();
  }
  void TearDown() override { CGDualWaveform::ResetHooks(); }

  double Offset() const { return graph->GetScrollOffset(0) - graph->GetScrollOffset(1); }

  test::TestScreen screen{{.client = {800, 400}}};
  test::GridChannel a0{kOriginA, 1.0, 3600}, a1{kOriginA, 1.0, 3600}, b0{kOriginB, 0.5, 7200};
  test::DualRoot* root = nullptr;
  CGDualGraph* graph = nullptr;
};

TEST_F(DualGraphTest, BuildsOnePartOfEachKindPerSource) {
  for (int s = 0; s < 2; ++s) {
    EXPECT_NE(graph->GetTimeAxis(s), nullptr);
    EXPECT_NE(graph->GetScrollBar(s), nullptr);
    EXPECT_NE(graph->GetMarkManager(s), nullptr);
    EXPECT_NE(graph->GetMarkNoteManager(s), nullptr);
    EXPECT_NE(graph->GetRangeCommentManager(s), nullptr);
    EXPECT_NE(graph->GetLegendList()->GetList(s), nullptr);
  }
  EXPECT_NE(graph->GetTimeAxis(0), graph->GetTimeAxis(1));
  EXPECT_EQ(graph->GetScrollBar(2), nullptr);
  EXPECT_EQ(graph->GetScrollOffset(-1), 0.0);
  ASSERT_NE(graph->GetCursor(), nullptr);
  EXPECT_EQ(graph->GetCursor()->GetSecondAxis(), graph->GetTimeAxis(1));
  EXPECT_EQ(graph->GetScreen()->GetPainterCount(), 8);
}

TEST_F(DualGraphTest, SynchronousModeShowsOneAxisAndBarIndividualBoth) {
  CGNgTAxis* axis0 = graph->GetTimeAxis(0);
  CGNgTAxis* axis1 = graph->GetTimeAxis(1);
  EXPECT_TRUE(CGHasState(axis0, CG_STATE_VISIBLE));
  EXPECT_FALSE(CGHasState(axis1, CG_STATE_VISIBLE));
  EXPECT_TRUE(graph->GetScrollBar(0)->IsTall());
  const int64_t plotSync = graph->GetScreen()->GetHeight();
  // A selection in source 1 brings source 1's axis and bar instead.
  graph->SetSelection(1, 2);
  root->area->LayoutAll();
  EXPECT_FALSE(CGHasState(axis0, CG_STATE_VISIBLE));
  EXPECT_TRUE(CGHasState(axis1, CG_STATE_VISIBLE));
  int group = -1, channel = -1;
  graph->GetLegendList()->GetList(0)->GetSelection(&group, &channel);
  EXPECT_EQ(group, -1);
  EXPECT_EQ(channel, -1);
  graph->SetTimeAxisMode(kDualIndividualMode);
  root->area->LayoutAll();
  EXPECT_TRUE(CGHasState(axis0, CG_STATE_VISIBLE));
  EXPECT_TRUE(CGHasState(axis1, CG_STATE_VISIBLE));
  EXPECT_FALSE(graph->GetScrollBar(0)->IsTall());
  // Two axes and two short bars take more room than one axis and one tall bar.
  EXPECT_LT(graph->GetScreen()->GetHeight(), plotSync);
  EXPECT_LT(axis1->Rect().top + 0, graph->GetScrollBar(1)->Rect().top);
  EXPECT_LT(axis0->Rect().top, axis1->Rect().top);
  EXPECT_LT(graph->GetScrollBar(0)->Rect().top, graph->GetScrollBar(1)->Rect().top);
}

TEST_F(DualGraphTest, WithSourceZeroEmptyOnlySourceOnesAxisShows) {
  root->Bind({&b0}, 0);
  graph->SetSelection(-1, -1);
  EXPECT_EQ(graph->GetActiveSource(), 1);
  EXPECT_FALSE(CGHasState(graph->GetTimeAxis(0), CG_STATE_VISIBLE));
  EXPECT_TRUE(CGHasState(graph->GetTimeAxis(1), CG_STATE_VISIBLE));
  root->Bind({}, 0);
  graph->SetSelection(-1, -1);
  EXPECT_EQ(graph->GetActiveSource(), -1);
  EXPECT_FALSE(CGHasState(graph->GetTimeAxis(1), CG_STATE_VISIBLE));
}

TEST_F(DualGraphTest, SynchronousScrollMovesTheOtherSourceByTheSameOffsetAndKeepsCursors) {
  graph->SetCursors(At(kOriginA, 100), At(kOriginA, 200));
  CGDualHScrollBar* bar = graph->GetScrollBar(0);
  bar->SetPosition(At(kOriginA, 300));
  bar->OnAction();
  SPreciseTime s, e;
  graph->GetSourceWindow(1, s, e);
  EXPECT_NEAR(NgSecondsBetween(s, kOriginB), 300.0, 1e-6);
  EXPECT_NEAR(NgSecondsBetween(e, s), 600.0, 1e-6);
  SPreciseTime a, b;
  graph->GetCursors(a, b);
  EXPECT_TRUE(PreciseTimeEqual(a, At(kOriginA, 100)));
}

TEST_F(DualGraphTest, IndividualScrollClearsCursorsAndFiresCodeNine) {
  static int code = 0;
  CGDualWaveform::SetHook(DualHookKind::CursorChanged, [](CGPrimitive*, int c, CGPrimitive*) { code = c; });
  graph->SetTimeAxisMode(kDualIndividualMode);
  graph->SetCursors(At(kOriginA, 100), At(kOriginA, 200));
  CGDualHScrollBar* bar = graph->GetScrollBar(1);
  bar->SetPosition(At(kOriginB, 50));
  bar->OnAction();
  SPreciseTime a, b;
  graph->GetCursors(a, b);
  EXPECT_EQ(a.seconds, -1);
  EXPECT_EQ(b.seconds, -1);
  EXPECT_EQ(code, kNgCursorBMoved);
  SPreciseTime s, e;
  graph->GetSourceWindow(0, s, e);
  EXPECT_TRUE(PreciseTimeEqual(s, kOriginA));  // the other source stays
}

// The offset of the moved source against the other after each kind of scroll end.
TEST_F(DualGraphTest, SnapMovesTheOffsetToAMultipleOfTheStep) {
  struct Case {
    double offset;  // seconds the moved source (1) lies ahead of source 0's
    int kind;
    double snap;
    double expected;
  } cases[] = {
      {20.0, kDualSnapNearest, 10.0, 20.0},   // already a multiple: nothing moves
      {23.0, kDualSnapNearest, 10.0, 20.0},   // the lower is nearer
      {25.0, kDualSnapNearest, 10.0, 30.0},   // a tie goes to the upper
      {23.0, kDualSnapEarlier, 10.0, 20.0},   // ahead, earlier: down to the lower
      {23.0, kDualSnapLater, 10.0, 30.0},     // ahead, later: up to the upper
      {-23.0, kDualSnapEarlier, 10.0, -30.0}, // behind, earlier: away to the upper multiple
      {-23.0, kDualSnapLater, 10.0, -20.0},
      {23.0, kDualSnapNearest, 0.0, 23.0},    // no common step: no snap
  };
  graph->SetTimeAxisMode(kDualIndividualMode);
  CGDualHScrollBar* bar = graph->GetScrollBar(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.offset << " kind " << c.kind << " step " << c.snap);
    root->host.snap = c.snap;
    graph->GetScrollBar(0)->SetPosition(At(kOriginA, 1000));
    graph->ScrollSourceTo(0, At(kOriginA, 1000));
    bar->SetPosition(At(kOriginB, 1000 + c.offset));
    graph->ScrollSourceTo(1, bar->GetTimePosition());
    graph->SnapScrollOffset(c.kind, bar->GetTimePosition(), bar);
    EXPECT_NEAR(graph->GetScrollOffset(1) - graph->GetScrollOffset(0), c.expected, 1e-6);
    // The axis keeps its window on whole pixel steps from the data start.
    SPreciseTime s, e;
    graph->GetSourceWindow(1, s, e);
    EXPECT_NEAR(NgSecondsBetween(s, bar->GetTimePosition()), 0.0, graph->GetTimeAxis(1)->GetSecondsPerPixel());
  }
}

TEST_F(DualGraphTest, TallBarsNeverSnap) {
  root->host.snap = 10.0;
  CGDualHScrollBar* bar = graph->GetScrollBar(1);
  bar->SetPosition(At(kOriginB, 23));
  bar->SnapAfterScroll(kDualSnapNearest);
  EXPECT_TRUE(PreciseTimeEqual(bar->GetTimePosition(), At(kOriginB, 23)));
}

TEST_F(DualGraphTest, ShiftWindowsMovesBothSourcesAlike) {
  graph->ShiftWindows(120.0);
  const double pixel = graph->GetTimeAxis(0)->GetSecondsPerPixel();
  SPreciseTime s, e;
  graph->GetSourceWindow(0, s, e);
  EXPECT_NEAR(NgSecondsBetween(s, kOriginA), 120.0, pixel);
  graph->GetSourceWindow(1, s, e);
  EXPECT_NEAR(NgSecondsBetween(s, kOriginB), 120.0, pixel);
  EXPECT_NEAR(graph->GetScrollOffset(0), 120.0, 1e-6);
  EXPECT_NEAR(graph->GetScrollOffset(1), 120.0, 1e-6);
}

TEST_F(DualGraphTest, SelectAllSpansTheActiveSourcesScrollRange) {
  graph->SelectAll();
  SPreciseTime a, b;
  graph->GetCursors(a, b);
  EXPECT_TRUE(PreciseTimeEqual(a, kOriginA));
  EXPECT_TRUE(PreciseTimeEqual(b, At(kOriginA, 3599)));
  graph->SetTimeAxisMode(kDualIndividualMode);
  graph->ClearCursors();
  graph->SelectAll();
  graph->GetCursors(a, b);
  EXPECT_EQ(a.seconds, -1);  // individual mode: nothing
}

TEST(DualHBar, ThumbIsAtLeastEightPixelsAndEndsInsideTheBar) {
  struct Case {
    double range, page, offset;
    int64_t width;
    int64_t left, thumb;
  } cases[] = {
      {1000, 100, 0, 200, 0, 20},      // page / range of the width
      {1000, 100, 900, 200, 180, 20},  // at the end of the range
      {100000, 10, 0, 200, 0, 8},      // narrower than 8 pixels: 8
      {100000, 10, 99990, 200, 192, 8},  // an 8-pixel thumb still ends at the right edge
      {1000, 100, -5, 200, 0, 20},     // before the range start: at the left
      {100, 100, 0, 200, -1, 0},       // a page that fills the range: no thumb
      {0, 0, 0, 200, -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.range << " " << c.page << " " << c.offset);
    const SNgTimeThumb t = CGDualHBar::ComputeThumb(c.range, c.page, c.offset, c.width);
    EXPECT_EQ(t.left, c.left);
    if (c.left >= 0) {
      EXPECT_EQ(t.width, c.thumb);
    }
  }
}

TEST_F(DualGraphTest, BarsAreTallInSynchronousModeAndShortInIndividual) {
  struct Case {
    int mode, large;
    int64_t height;
  } cases[] = {{kDualSynchronousMode, 0, 16}, {kDualIndividualMode, 0, 11}, {kDualSynchronousMode, 1, 32},
               {kDualIndividualMode, 1, 22}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.mode << " " << c.large);
    CGFontSizeType::SetMode(c.large);
    graph->SetTimeAxisMode(c.mode);
    root->area->LayoutAll();
    EXPECT_EQ(graph->GetScrollBar(0)->GetHeight(), c.height);
  }
  CGFontSizeType::SetMode(0);
}

TEST_F(DualGraphTest, LegendButtonsReachTheirHooksWithTheSource) {
  static int source = -1, toggled = -1;
  CGZRLegendListEx::SetShowAllHook([](CGPrimitive*, int s) { source = s; });
  CGZRLegendListEx::SetModeHook([](CGPrimitive* list, int s) {
    toggled = s;
    EXPECT_EQ(CGCast<CGZRLegendListEx>(list)->GetListMode(), kNgLegendAxisMode);
  });
  CGZRLegendListEx* list = graph->GetLegendList()->GetList(1);
  list->GetShowAllButton()->FireEvent(CG_EVENT_CLICKED);
  EXPECT_EQ(source, 1);
  list->SetListMode(kNgLegendChannelMode);
  list->GetToggle()->FireEvent(CG_EVENT_VALUE_CHANGED);
  EXPECT_EQ(toggled, 1);
}

}  // namespace
}  // namespace ost
