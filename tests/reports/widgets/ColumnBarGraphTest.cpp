// The column bar graph: the value axis and its label format, the legend of at most 60 channels
// and its place beside or below the strip, one chart per kind with periods, wheel scrolling of
// the strip, a wide strip narrowed onto paper, and the graph against its golden image.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "reports/widgets/ColumnBarGraph.h"
#include "tests/reports/widgets/BarReport.h"
#include "tests/reports/widgets/GadgetFixture.h"
#include "tests/support/screen/fixture/ScreenFixture.h"
#include "ui/framework/RootMaster.h"

namespace ost {
namespace {

using test::GadgetRoot;
using ColumnBars = test::ReportGadgetTest;

TEST(ColumnBarAxis, RoundedMaximumStepAndLabelFormat) {
  struct Case {
    double maximum;
    double axisMaximum, step;
    const char16_t* format;
    int exponent;
  };
  for (const Case& c :
       {Case{1, 1, 0.25, u"%9.2lf", 0}, Case{100, 100, 25, u"%4.0lf", 0}, Case{30, 30, 7.5, u"%8.1lf", 0},
        Case{0.0004, 0.0004, 0.0001, u"%11.4lf", 0}, Case{20000, 20000, 5000, u"%1.6le", 1},
        Case{10000, 10000, 2500, u"%4.0lf", 0}, Case{0, 0, 1, u"%4.0lf", 0}, Case{123, 200, 50, u"%4.0lf", 0},
        Case{0.0373, 0.04, 0.01, u"%9.2lf", 0}, Case{std::nan(""), 0, 1, u"%4.0lf", 0}}) {
    const SABGraphAxis a = ComputeABGraphAxis(c.maximum, 0, 4);
    EXPECT_DOUBLE_EQ(a.maximum, c.axisMaximum) << c.maximum;
    EXPECT_DOUBLE_EQ(a.step, c.step) << c.maximum;
    EXPECT_EQ(a.format, CString(c.format)) << c.maximum;
    EXPECT_EQ(a.exponent, c.exponent) << c.maximum;
  }
  // Time labels: the smallest stride whose room holds a label; one label without room.
  EXPECT_EQ(ABGraphLabelStride(30, 10), 3);
  EXPECT_EQ(ABGraphLabelStride(30, 31), 1);
  EXPECT_EQ(ABGraphLabelStride(30, 0), 1);
  EXPECT_EQ(ABGraphLabelStride(30, -4), 1);
}

TEST_F(ColumnBars, LegendChartsAndTheirPlaces) {
  test::TestScreen screen({.client = {600, 300}});
  test::BarReport* report = nullptr;
  CGABGraph* graph = nullptr;
  screen.Show<GadgetRoot>([&](GadgetRoot* root) {
    report = new test::BarReport(CGRootMaster::GetInstance());
    report->AddKind(kReportKindHourly, 61, 24);
    report->AddKind(kReportKindDaily, 61, 0);
    report->AddKind(kReportKindHourly, 61, 24);
    report->AddKind(kReportKindMonthly, 61, 2);
    graph = new CGABGraph(root, 0, CG_STATE_ACTIVE, 0, 0, 600, 300);
    graph->Build(report);
  });
  // 61 channels: 60 entries. Hourly (listed twice) and Monthly get charts, Daily (no periods) none.
  EXPECT_EQ(graph->GetLegendBox()->GetChildCount(), 60);
  std::vector<int> charts;
  for (CGCore* c = graph->GetStrip()->GetFirstChild(); c; c = c->GetNextSibling()) charts.push_back(c->GetId());
  EXPECT_EQ(charts, (std::vector<int>{kReportKindHourly, kReportKindMonthly}));
  CString text;
  CGCast<CGPrimitive>(graph->GetLegendBox()->GetChild(59))->GetText(&text);
  EXPECT_EQ(text, CString(u"CH060"));
  report->mode = 1;
  graph->RefreshLegend();
  CGCast<CGPrimitive>(graph->GetLegendBox()->GetChild(0))->GetText(&text);
  EXPECT_EQ(text, CString(u"T001"));
  CGCast<CGPrimitive>(graph->GetLegendBox()->GetChild(59))->GetText(&text);
  EXPECT_EQ(text, CString(u"T060"));

  // Wider than high: the legend at the right over the whole height; else at the bottom.
  graph->LayoutAll();
  const CGRect64 right = graph->GetLegendBox()->Rect();
  EXPECT_EQ(right.right, 600);
  EXPECT_EQ(right.top, 0);
  EXPECT_EQ(right.bottom, 300);
  EXPECT_EQ(graph->GetScrollManager()->Rect().right, right.left);
  graph->SetSize(300, 600);
  graph->LayoutAll();
  const CGRect64 below = graph->GetLegendBox()->Rect();
  EXPECT_EQ(below.left, 0);
  EXPECT_EQ(below.bottom, 600);
  EXPECT_EQ(graph->GetScrollManager()->Rect().bottom, below.top);
  // A legend narrower than one entry, even with the smallest colour boxes, needs no height.
  EXPECT_EQ(graph->GetLegendBox()->GetNeededHeight(20), 0);
  EXPECT_EQ(graph->GetLegendBox()->GetBoxWidth(), 5);
  delete report;
}

TEST_F(ColumnBars, WheelScrollsTheStripByLineSteps) {
  test::TestScreen screen({.client = {400, 300}});
  test::BarReport* report = nullptr;
  CGABGraph* graph = nullptr;
  screen.Show<GadgetRoot>([&](GadgetRoot* root) {
    report = new test::BarReport(CGRootMaster::GetInstance());
    report->AddKind(kReportKindHourly, 2, 200);
    graph = new CGABGraph(root, 0, CG_STATE_ACTIVE, 0, 0, 400, 300);
    graph->Build(report);
  });
  graph->LayoutAll();
  CGABGraphScrollManager* manager = graph->GetScrollManager();
  manager->LayoutAll();
  ASSERT_TRUE(manager->GetHScrollBar()->HasEffectiveState(CG_STATE_ACTIVE));
  const int64_t step = manager->GetHScrollBar()->GetStep();
  int64_t x = -1, y = 0;
  // At the left end a notch towards the left is not taken; one towards the right is.
  EXPECT_FALSE(manager->CanWheelScroll(120));
  EXPECT_TRUE(manager->CanWheelScroll(-120));
  EXPECT_EQ(manager->OnMouseWheel(0, -120, CGPoint64()), 1);
  EXPECT_EQ(manager->OnMouseWheel(0, -120, CGPoint64()), 1);
  manager->GetScrollPos(&x, &y);
  EXPECT_EQ(x, 2 * step);
  EXPECT_TRUE(manager->CanWheelScroll(120));
  manager->OnMouseWheel(0, 120, CGPoint64());
  manager->GetScrollPos(&x, &y);
  EXPECT_EQ(x, step);
  delete report;
}

TEST_F(ColumnBars, AWideStripIsNarrowedOntoThePage) {
  test::TestScreen screen({.client = {400, 300}});
  test::BarReport* report = nullptr;
  CGABGraph* graph = nullptr;
  screen.Show<GadgetRoot>([&](GadgetRoot* root) {
    report = new test::BarReport(CGRootMaster::GetInstance());
    report->AddKind(kReportKindHourly, 3, 1000);
    report->AddKind(kReportKindDaily, 3, 40);
    graph = new CGABGraph(root, 0, CG_STATE_ACTIVE, 0, 0, 400, 300);
    graph->Build(report);
  });
  CGABGraphScreen* strip = graph->GetStrip();
  strip->SetPrintRect(CGRect64(0, 0, 2000, 3000));
  strip->ScalePrintLayout(5);
  EXPECT_GT(strip->GetPrintPasses(), 0);
  EXPECT_LE(strip->GetPrintPasses(), 100);
  int64_t total = 0;
  for (CGCore* c = strip->GetFirstChild(); c; c = c->GetNextSibling()) {
    auto* chart = CGCast<CGABGraphArea>(c);
    EXPECT_GE(chart->GetPrintBarWidth(), 1);
    total += chart->PrintRect().Width();
  }
  // 1,000 bars need more than 2,000 pixels even at 1 pixel each: the loop ends at the smallest
  // bars instead of running on.
  EXPECT_GT(total, 2000);
  EXPECT_EQ(CGCast<CGABGraphArea>(strip->GetFirstChild())->GetPrintBarWidth(), 1);
  // And the whole graph prints on one page at 600 dpi.
  test::TempFolder dir("column_bars_print");
  EXPECT_EQ(screen.PrintToPdf(dir.path() + "/bars.pdf"), 1);
  EXPECT_NE(test::RunCommand("pdfinfo '" + dir.path() + "/bars.pdf'").find("Pages:           1"), std::string::npos);
  delete report;
}

TEST_F(ColumnBars, GraphGolden) {
  test::TempFolder dir("column_bars");
  test::TestScreen screen({.client = {640, 320}});
  ApplyStyle(CGSkinStyleKind::light);
  const COLORREF text[] = {0x02333333};
  CGABGraphIntroductor::ApplyStyleColor(text);
  CGABGraphArea::ApplyStyleColor(text);
  test::BarReport* report = nullptr;
  screen.Show<GadgetRoot>([&](GadgetRoot* root) {
    report = new test::BarReport(CGRootMaster::GetInstance());
    report->AddKind(kReportKindHourly, 3, 24, 1.0, true);
    report->AddKind(kReportKindDaily, 3, 3, 10.0);
    auto* graph = new CGABGraph(root, 0, CG_STATE_ACTIVE, 0, 0, 640, 320);
    graph->Build(report);
  });
  screen.Root()->LayoutAll();
  screen.Root()->Redraw();
  screen.Pump();
  const std::string png = dir.path() + "/column_bars.png";
  ASSERT_TRUE(screen.WritePng(png));
  test::ExpectGolden(png, "column_bars");
  delete report;
}

}  // namespace
}  // namespace ost
