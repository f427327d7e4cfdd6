// The trend graph's print layout by legend kind, the legend of list mode 2 at the right edge, the
// shrunk legend on a low page, the trip column only with an active trip, and the value-axis
// strip shifted left on a narrow page with the legend at the right.
#include <gtest/gtest.h>

#include <memory>

#include "graph/engine/NgGraphScreen.h"
#include "graph/engine/NgTAxis.h"
#include "graph/engine/NgYAxis.h"
#include "graph/engine/NgYAxisScrlMgr.h"
#include "graph/factory/GraphFactory.h"
#include "graph/overlays/NgGraph.h"
#include "graph/overlays/NgMark.h"
#include "graph/overlays/NgTripManager.h"
#include "graph/overlays/NgWaveform.h"
#include "graph/sources/NgDisplayRecords.h"
#include "tests/graph/overlays/GraphFactory.h"
#include "ui/framework/FrameworkText.h"

namespace ost {
namespace {

class LegendFactory : public CGraphFactory {
 public:
  test::LegendStandIn* legend = nullptr;
  CGPrimitive* CreateLegendList(CGCore* p, int a, int b, int c, int d, int e, int f) override {
    return legend = new test::LegendStandIn(p, a, static_cast<uint32_t>(b), c, d, e, f);
  }
};

class PrintLayout : public ::testing::Test {
 protected:
  void SetUp() override {
    area_ = std::make_unique<CGNgWaveform>(nullptr, 0, 3, 0, 0, 1000, 600, 1, 0);
    area_->BuildWithFactory(&factory_, 150, 2, 2);
    factory_.legend->itemWidth = 100;
    factory_.legend->itemHeight = 20;
    factory_.legend->entries = 4;
    area_->GetYAxisAt(0)->SetState(CG_STATE_ACTIVE);
    area_->LayoutAll();
    graph_ = area_->GetGraph();
  }
  void PrintGraph(int pw, int ph, int scale) {
    graph_->SetPrintPosSize(0, 0, pw, ph);
    graph_->ScalePrintLayout(scale);
  }

  LegendFactory factory_;
  std::unique_ptr<CGNgWaveform> area_;
  CGNgGraph* graph_ = nullptr;
};

TEST_F(PrintLayout, LegendKindsPlaceTheLegendAndThePlot) {
  const int s = 2, pw = 2000, ph = 1600;
  const int f = CGGetBaseFontSize() * s;
  const int mh = graph_->GetMarkRow()->GetMaxMarkInnerHeight();
  const int lh01 = 20 * s + f;  // 4 entries in one row of 10 columns
  struct Case {
    int16_t kind;
    CGRect64 legend;
    int64_t plotLeft, plotTop;
  } cases[] = {
      {kNgLegendAbove, CGRect64(0, 3 * s, pw, 3 * s + lh01), 10 * s, lh01 + 4 * s + 3 * s + mh},
      {kNgLegendBelow, CGRect64(0, ph - lh01 - 4 * s + 3 * s, pw, ph - 4 * s + 3 * s), 10 * s, 3 * s + mh},
      {kNgLegendBeside, CGRect64(0, mh + 3 * s, 100 * s, mh + 3 * s + ph - 4 * s - mh - f - (f + f / 4)), 10 * s,
       3 * s + mh},
      {kNgLegendRight, CGRect64(pw - 100 * s, mh + 3 * s, pw, mh + 3 * s + ph - 4 * s - mh - f - (f + f / 4)), 10 * s,
       3 * s + mh},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    graph_->SetLegendLayoutKind(c.kind);
    PrintGraph(pw, ph, s);
    EXPECT_EQ(graph_->GetLegendElement()->PrintRect(), c.legend);
    EXPECT_EQ(graph_->GetNgPlotScreen()->PrintRect().left, c.plotLeft);
    EXPECT_EQ(graph_->GetNgPlotScreen()->PrintRect().top, c.plotTop);
    EXPECT_FALSE(graph_->IsLegendShrunk());
    int w = 0, h = 0;
    graph_->GetLegendPrintSize(w, h);
    EXPECT_EQ(w, c.legend.right - c.legend.left);
    EXPECT_EQ(h, c.legend.bottom - c.legend.top);
  }
  // Beside the plot the legend reserves no width; at the right edge the plot stops before it.
  graph_->SetLegendLayoutKind(kNgLegendBeside);
  PrintGraph(pw, ph, s);
  const int64_t besideRight = graph_->GetNgPlotScreen()->PrintRect().right;
  graph_->SetLegendLayoutKind(kNgLegendRight);
  PrintGraph(pw, ph, s);
  EXPECT_EQ(besideRight - graph_->GetNgPlotScreen()->PrintRect().right, 100 * s);
}

TEST_F(PrintLayout, ListModeTwoPrintsAtTheRightEdge) {
  graph_->SetLegendLayoutKind(kNgLegendAbove);
  factory_.legend->listMode = 2;
  EXPECT_EQ(graph_->GetLegendLayoutKind(), kNgLegendRight);
  PrintGraph(2000, 1600, 2);
  EXPECT_EQ(graph_->GetLegendElement()->PrintRect().right, 2000);
  EXPECT_EQ(graph_->GetLegendElement()->PrintRect().left, 2000 - 200);
}

TEST_F(PrintLayout, ALegendOverHalfTheLowPageShrinksToTwoThirds) {
  graph_->SetLegendLayoutKind(kNgLegendAbove);
  factory_.legend->entries = 40;  // 4 rows of 10 at scale 10: 800 + F high
  PrintGraph(10000, 5000, 10);
  EXPECT_FALSE(graph_->IsLegendShrunk());
  PrintGraph(10000, 1800, 10);  // 1800 - 40 is under twice the 920-pixel legend
  EXPECT_TRUE(graph_->IsLegendShrunk());
  EXPECT_EQ(factory_.legend->itemScales.back(), 6);  // 0.66 of the scale
  EXPECT_EQ(factory_.legend->option, 16);            // 10000 / (100 x 6) columns
}

TEST_F(PrintLayout, TripColumnOnlyWithAnActiveTrip) {
  PrintGraph(2000, 1600, 2);
  EXPECT_EQ(graph_->GetNgTripManager()->GetPrintWidth(), 0);
  SNgYAxisSetting records[2];
  records[0].tripShown[1] = 1;  // on the shown axis 0
  records[0].shown = 1;
  area_->SetAxisSettings(2, records);
  area_->GetYAxisAt(0)->SetState(CG_STATE_ACTIVE);
  ASSERT_TRUE(graph_->GetNgTripManager()->HasActiveTrip());
  PrintGraph(2000, 1600, 2);
  const int f = CGGetBaseFontSize() * 2;
  EXPECT_EQ(graph_->GetNgTripManager()->GetPrintWidth(), CGTextByteLength(f / 2, CString(u"-8.8888E01")));
}

TEST_F(PrintLayout, NarrowPageShiftsTheStripLeftOfTheRightLegend) {
  graph_->SetLegendLayoutKind(kNgLegendRight);
  const int s = 2;
  int64_t a = 0, b = 0;
  area_->GetYAxisScrollManager()->GetAxisExtents(s, &a, &b);
  ASSERT_GT(a, 0);
  a += 5 * s;
  // Wide page: the strip stands left of the page's edge by the part left of the plot.
  area_->SetPrintPosSize(0, 0, 3000, 1600);
  area_->ScalePrintLayout(s);
  EXPECT_EQ(graph_->GetAxisStripPrintRect().left, -b);
  EXPECT_EQ(graph_->GetAxisStripPrintRect().right, a - b);
  // Narrow page: what does not fit beside the legend moves the strip further left.
  const int lw = 100 * s, pw = lw + (a - b) - 30;
  area_->SetPrintPosSize(0, 0, pw, 1600);
  area_->ScalePrintLayout(s);
  EXPECT_EQ(graph_->GetAxisStripPrintRect().right, pw - lw);
  EXPECT_EQ(graph_->GetAxisStripPrintRect().left, pw - lw - a);
}

}  // namespace
}  // namespace ost
