// The circular chart graph: the square plot and caption band, value-axis columns, selection,
// scrolling by index and wheel, the time axis colour on dark and light backgrounds, the hit
// order, and the disc drawn by the screen.
#include <gtest/gtest.h>

#include "graph/circle/CircleYAxis.h"
#include "tests/graph/circle/CircleChart.h"
#include "tests/support/graph/RecordingDC.h"
#include "ui/framework/FrameworkText.h"
#include "ui/framework/Scroll.h"

namespace ost {
namespace {

TEST(CircleGraph, SquarePlotAboveTheCaptionBand) {
  const int base = CGGetBaseFontSize();
  CGSetBaseFontSize(14);
  const struct {
    int width, height;
    int64_t x, y, side;
  } cases[] = {{400, 300, 61, 0, 279}, {300, 400, 0, 39, 300}, {600, 621, 0, 0, 600}, {10, 10, 5, -5, 0}};
  for (const auto& c : cases) {
    test::CircleChart chart;
    chart.graph->SetPosSize(0, 0, c.width, c.height);
    chart.graph->Layout();
    const CGRect64& s = chart.screen->Rect();
    EXPECT_EQ(s.left, c.x) << c.width << "x" << c.height;
    EXPECT_EQ(s.top, c.y) << c.width << "x" << c.height;
    EXPECT_EQ(s.Width(), c.side) << c.width << "x" << c.height;
    EXPECT_EQ(s.Height(), c.side) << c.width << "x" << c.height;
    EXPECT_EQ(chart.axis->Rect(), s);
    const RECT& band = chart.graph->GetCaptionBand();
    EXPECT_EQ(band.bottom - band.top + 4, 21) << c.width << "x" << c.height;
    EXPECT_EQ(band.bottom, c.height - 2);
  }
  CGSetBaseFontSize(base);
}

TEST(CircleGraph, OverlappingAxesTakeTheirOwnColumns) {
  test::CircleChart chart;
  chart.graph->SetPosSize(0, 0, 600, 621);
  chart.graph->Layout();
  CGCircleYAxis* axes[6];
  for (int i = 0; i < 5; ++i) axes[i] = new CGCircleYAxis(chart.graph.get(), 0, 3, 0, 100, 8, 180, 0x02FFFFFF);
  // Apart from the others vertically: shares column 0.
  axes[5] = new CGCircleYAxis(chart.graph.get(), 0, 3, 0, 290, 8, 5, 0x02FFFFFF);
  chart.graph->SelectChannel(2);
  for (CGCircleYAxis* a : axes) a->SetState(3);
  chart.graph->LayoutAxes();
  const int columns[6] = {1, 2, 0, 3, 4, 0};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(axes[i]->GetColumn(), columns[i]) << i;
  // Column 0 on the centre line, column 1 beyond by its own labels' width at font 14.
  EXPECT_EQ(axes[2]->Rect().left, 300);
  EXPECT_EQ(axes[0]->Rect().left, 300 + 5 + 7 * (axes[0]->GetLabelWidth() + 2) + 5);
  EXPECT_EQ(axes[1]->Rect().left, axes[0]->Rect().left + 5 + 7 * (axes[1]->GetLabelWidth() + 2) + 5);
  // Only column 0 takes hits, the selected axis among them.
  EXPECT_EQ(chart.graph->ChildAt(CGPoint64{302, 150}, 3), axes[2]);
  EXPECT_EQ(chart.graph->ChildAt(CGPoint64{302, 292}, 3), axes[5]);
  EXPECT_NE(chart.graph->ChildAt(CGPoint64{366, 150}, 3), axes[0]);

  // Selection shows the selected channel's axis alone; with it hidden the first shown one
  // takes column 0.
  chart.graph->SelectChannel(4);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(axes[i]->GetState(), i == 4 ? 3u : 0u) << i;
  axes[4]->SetState(0);
  axes[1]->SetState(3);
  axes[3]->SetState(3);
  chart.graph->AssignAxisColumns();
  EXPECT_EQ(axes[1]->GetColumn(), 0);
  EXPECT_EQ(axes[3]->GetColumn(), 1);
  EXPECT_EQ(axes[4]->GetColumn(), -1);
}

TEST(CircleGraph, ScrollingByIndexAndWheel) {
  const struct {
    int points;
    int64_t index, first;
  } cases[] = {{100, 50, 0}, {100, 5000, 0}, {10000, 9999, 6399}, {10000, 20000, 6400}, {10000, -5, 0}};
  for (const auto& c : cases) {
    test::CircleChart chart;
    chart.screen->SetPointCount(c.points);
    chart.screen->UpdateScrollRange();
    chart.graph->ScrollToIndex(c.index);
    EXPECT_EQ(chart.screen->GetFirstIndex(), c.first) << c.points << " " << c.index;
  }
  test::CircleChart chart;
  auto* bar = new CGScrollBar(chart.graph.get(), 0, 3, 0, 0, 600, 16, 600);
  chart.graph->SetScrollBar(bar);
  chart.screen->SetPointCount(10000);
  chart.graph->SetPosSize(0, 0, 700, 640);
  chart.screen->UpdateScrollRange();
  chart.graph->Layout();
  ASSERT_EQ(bar->GetState(), 3u);
  EXPECT_EQ(chart.screen->Rect().Height(), 640 - 16 - 21);
  EXPECT_FALSE(chart.graph->CanScrollByWheel(0, 120, CGPoint64{}));
  EXPECT_TRUE(chart.graph->CanScrollByWheel(0, -120, CGPoint64{}));
  EXPECT_EQ(chart.graph->OnMouseWheel(0, 120, CGPoint64{}), 1);
  EXPECT_EQ(chart.screen->GetFirstIndex(), 0);
  chart.graph->OnMouseWheel(0, -240, CGPoint64{});
  EXPECT_EQ(chart.screen->GetFirstIndex(), 1200);
  chart.graph->OnMouseWheel(0, -120 * 20, CGPoint64{});
  EXPECT_EQ(chart.screen->GetFirstIndex(), 6400);
}

TEST(CircleGraph, BackgroundSetsTheTimeAxisColourAndTheDisc) {
  const struct {
    COLORREF back, axis;
  } cases[] = {{0x02404040, 0x02FFFFFF}, {0x02C0C0C0, CG_BLACK}, {0x02808080, 0x02FFFFFF}, {0x02818080, CG_BLACK}};
  for (const auto& c : cases) {
    test::CircleChart chart;
    chart.graph->SetBackColor(c.back);
    EXPECT_EQ(chart.axis->GetForeColor(), c.axis) << std::hex << c.back;
    EXPECT_EQ(chart.screen->GetPlotColor(), c.back);
  }
  test::CircleChart chart(200);
  chart.graph->SetBackColor(0x02303030);
  chart.screen->SetBackColor(0x02606060);
  test::RecordingDC dc(200, 200);
  chart.screen->Draw(dc.dc());
  EXPECT_EQ(dc.dc()->GetPixel(100, 100), RGB(0x60, 0x60, 0x60));
  EXPECT_EQ(dc.dc()->GetPixel(2, 2), RGB(0x30, 0x30, 0x30));
  // The shaded rings lie just inside and outside the disc's edge (label band 18 + 1).
  EXPECT_NE(dc.dc()->GetPixel(100, 19), RGB(0x30, 0x30, 0x30));
}

}  // namespace
}  // namespace ost
