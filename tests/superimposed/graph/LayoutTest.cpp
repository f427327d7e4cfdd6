// The dual legend column's numbering over both sources, the waveform area's Y-axis width rules
// and hooks, and the graph's layout on paper: the legend grid, the trip-label column, the time
// axes of each mode, and an empty graph left unpainted.
#include <gtest/gtest.h>

#include <regex>

#include "graph/engine/NgTAxis.h"
#include "graph/engine/NgYAxisScrlMgr.h"
#include "graph/overlays/NgTripManager.h"
#include "superimposed/graph/DualGraphScreen.h"
#include "superimposed/graph/DualLegendList.h"
#include "tests/superimposed/graph/DualFixture.h"
#include "tests/support/TempFolder.h"
#include "tests/platform/gdi/GdiTestSupport.h"
#include "tests/support/screen/fixture/ScreenFixture.h"
#include "ui/framework/FontSizeType.h"
#include "ui/skin/Splitters.h"

namespace ost {
namespace {

using test::At;
using test::kOriginA;
using test::kOriginB;

class DualLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CGDualWaveform::ResetHooks();
    root = screen.Show<test::DualRoot>();
    // Source 0: channels 0 and 1 on axis 0; source 1: channel 2 on axis 1 (group base 1,
    // channel base 2).
    root->Bind({&a0, &a1, &b0}, 2);
    root->Source(0, kOriginA, At(kOriginA, 3599), kOriginA, 600);
    root->Source(1, kOriginB, At(kOriginB, 3599), kOriginB, 600);
    graph = root->Graph();
    legend = graph->GetLegendList();
    graph->SetSelection(0, 0);
    root->area->LayoutAll();
  }
  void TearDown() override {
    CGDualWaveform::ResetHooks();
    CGFontSizeType::SetMode(0);
  }

  // Lays the area out on paper at scale 1 on a page of w x h.
  void LayOutOnPaper(int w, int h) {
    root->area->SetPrintPosSize(0, 0, w, h);
    root->area->ScalePrintLayout(1);
  }

  test::TestScreen screen{{.client = {800, 400}}};
  test::GridChannel a0{kOriginA, 1.0, 3600}, a1{kOriginA, 1.0, 3600}, b0{kOriginB, 1.0, 3600};
  test::DualRoot* root = nullptr;
  CGDualGraph* graph = nullptr;
  CGDualLegendList* legend = nullptr;
};

TEST_F(DualLayoutTest, NumbersRunOverBothSourcesSourceZeroFirst) {
  CGZRLegendListEx* first = legend->GetList(0);
  CGZRLegendListEx* second = legend->GetList(1);
  EXPECT_EQ(second->GetGroupBase(), 1);
  EXPECT_EQ(second->GetChannelBase(), 2);
  EXPECT_EQ(legend->GetFirstChannelOfGroup(1), 2);
  EXPECT_EQ(legend->GetGroupOfChannel(2), 1);
  EXPECT_EQ(legend->GetGroupOfChannel(1), 0);
  // A group at or above source 1's base selects in its list and clears source 0's.
  legend->SetSelection(1, 2);
  int g = -9, c = -9;
  first->GetSelection(&g, &c);
  EXPECT_EQ(g, -1);
  EXPECT_EQ(c, -1);
  second->GetSelection(&g, &c);
  EXPECT_EQ(g, 0);
  EXPECT_EQ(c, 0);
  EXPECT_EQ(legend->GetSelectedSource(), 1);
  legend->GetSelection(&g, &c);
  EXPECT_EQ(g, 1);
  EXPECT_EQ(c, 2);
  // With both lists holding a selection, source 0's wins.
  first->SetSelection(0, 1);
  EXPECT_EQ(legend->GetSelectedSource(), 0);
  // Source 1's display states arrive numbered from its own first channel.
  SNgChannelDisplayState states[1];
  ASSERT_EQ(legend->GetChannelStates(1, 1, states), 1);
  EXPECT_EQ(states[0].channelArrayIndex, 0);
}

TEST_F(DualLayoutTest, BothListsShowTheirOwnLegends) {
  for (int source = 0; source < 2; ++source) {
    SCOPED_TRACE(source);
    CGZRLegendListEx* list = legend->GetList(source);
    ASSERT_NE(list->GetAxisLegend(), nullptr);
    ASSERT_NE(list->GetChannelLegend(), nullptr);
    EXPECT_FALSE(CGHasState(list->GetAxisLegend(), CG_STATE_VISIBLE));  // channel mode
  }
  // Source 1's row shows its colour on the screen, inside its own list.
  root->Redraw();
  screen.Pump();
  CGRect64 r;
  legend->GetList(1)->GetChannelLegend()->GetRectInRoot(&r);
  bool found = false;
  for (int64_t y = r.top; y < r.bottom && !found; y += 2)
    for (int64_t x = r.left; x < r.left + 60 && !found; ++x)
      found = screen.Pixel(static_cast<int>(x), static_cast<int>(y)) == RGB(40, 80, 220);
  EXPECT_TRUE(found);
}

TEST_F(DualLayoutTest, YAxisAreaWidthIsKeptBetweenItsBounds) {
  struct Case {
    int large;
    int64_t asked;
    int64_t low, high;
  } cases[] = {{0, 20, 50, 50}, {0, 1000, 50, 200}, {1, 20, 100, 100}, {1, 1000, 100, 400}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "large " << c.large << " asked " << c.asked);
    CGFontSizeType::SetMode(c.large);
    root->area->SetYAxisAreaWidth(c.asked);
    root->area->Layout();
    const int64_t w = root->area->GetYAxisScrollManager()->GetWidth();
    EXPECT_GE(w, c.low);
    EXPECT_LE(w, c.high);
    const int64_t graphLeft = w + (root->area->GetSplitter() ? root->area->GetSplitter()->GetWidth() : 0);
    EXPECT_EQ(graph->Rect().left, graphLeft);
  }
}

TEST_F(DualLayoutTest, EachSplitterMoveFiresTheWidthHookOnce) {
  static int fired = 0;
  fired = 0;
  CGDualWaveform::SetHook(DualHookKind::YAxisWidthChanged, [](CGPrimitive* area, int, CGPrimitive*) {
    EXPECT_NE(CGCast<CGDualWaveform>(area), nullptr);
    ++fired;
  });
  ASSERT_NE(root->area->GetSplitter(), nullptr);
  root->area->GetSplitter()->FireEvent(6);
  EXPECT_EQ(fired, 1);
  root->area->GetSplitter()->FireEvent(6);
  EXPECT_EQ(fired, 2);
  CGDualWaveform::ResetHooks();
  root->area->GetSplitter()->FireEvent(6);
  EXPECT_EQ(fired, 2);
}

TEST_F(DualLayoutTest, PrintLegendGridSharesThePageWidthBetweenTheLists) {
  int k0 = 0, k1 = 0;
  legend->GetEntryCounts(&k0, &k1);
  ASSERT_EQ(k0, 2);
  ASSERT_EQ(k1, 1);
  // Items at least as wide as the titles, so each list starts from one column.
  const int w = legend->GetMaxTitleWidth() + 10;
  struct Case {
    int pageWidth;
    int rows, c0, c1;
  } cases[] = {{4 * w, 1, 2, 2}, {w, 2, 1, 1}, {w + w / 2, 2, 1, 1}, {2 * w, 2, 1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pageWidth);
    int c0 = 0, c1 = 0;
    EXPECT_EQ(graph->ComputePrintLegendGrid(w, 20, c.pageWidth, &c0, &c1), c.rows);
    EXPECT_EQ(c0, c.c0);
    EXPECT_EQ(c1, c.c1);
  }
  // A page narrower than one item still gives each list a column.
  int c0 = 0, c1 = 0;
  graph->ComputePrintLegendGrid(w, 20, 1, &c0, &c1);
  EXPECT_GE(c0, 1);
  EXPECT_GE(c1, 1);
}

TEST_F(DualLayoutTest, TripLabelsTakeAColumnOnPaperOnlyWhenATripLineShows) {
  LayOutOnPaper(2000, 1200);
  EXPECT_EQ(graph->GetTripManager()->GetPrintWidth(), 0);
  const int64_t plot = graph->GetScreen()->GetPrintWidth();
  root->axes[0].tripShown[0] = 1;
  root->axes[0].tripValues[0] = 50.0;
  root->area->SetAxisSettings(2, root->axes.data());
  ASSERT_TRUE(graph->GetTripManager()->HasActiveTrip());
  LayOutOnPaper(2000, 1200);
  EXPECT_GT(graph->GetTripManager()->GetPrintWidth(), 0);
  EXPECT_EQ(graph->GetScreen()->GetPrintWidth(), plot - graph->GetTripManager()->GetPrintWidth() - 10);
}

TEST_F(DualLayoutTest, PaperHasOneTimeAxisInSynchronousModeAndTwoInIndividual) {
  LayOutOnPaper(2000, 1200);
  const int64_t sync = graph->GetScreen()->GetPrintHeight();
  EXPECT_EQ(graph->GetTimeAxis(0)->PrintRect().top, graph->GetTimeAxis(1)->PrintRect().top);
  graph->SetTimeAxisMode(kDualIndividualMode);
  LayOutOnPaper(2000, 1200);
  EXPECT_LT(graph->GetTimeAxis(0)->PrintRect().top, graph->GetTimeAxis(1)->PrintRect().top);
  EXPECT_LT(graph->GetScreen()->GetPrintHeight(), sync);
  // The Y axes end where the plot begins.
  EXPECT_LE(graph->GetYAxisPrintRect().right, graph->GetScreen()->PrintRect().left);
}

TEST_F(DualLayoutTest, AShortPageShrinksTheLegendAndGivesSourceZeroHalf) {
  for (const int16_t kind : {kNgLegendAbove, kNgLegendBelow, kNgLegendRight}) {
    SCOPED_TRACE(kind);
    root->area->SetLegendLayoutKind(kind);
    LayOutOnPaper(2000, 1200);
    EXPECT_FALSE(graph->IsPrintPass());
    LayOutOnPaper(2000, 40);
    EXPECT_TRUE(graph->IsPrintPass());
  }
  // Stacked beside the plot, source 0's list gets half of a page too short for both.
  int lw = 0, lh = 0;
  graph->GetLegendPrintSize(lw, lh);
  EXPECT_EQ(legend->GetList(0)->GetPrintHeight(), lh / 2);
}

TEST_F(DualLayoutTest, AGraphWithoutChannelsStaysUnpainted) {
  root->Bind({}, 0);
  graph->SetSelection(-1, -1);
  root->area->LayoutAll();
  root->Redraw();
  screen.Pump();
  CGRect64 r;
  graph->GetScreen()->GetRectInRoot(&r);
  // Neither the sunken frame around the plot nor the plot itself.
  EXPECT_EQ(screen.Pixel(static_cast<int>(r.left) - 1, static_cast<int>(r.top + 10)), RGB(255, 255, 255));
  EXPECT_EQ(screen.Pixel(static_cast<int>(r.left + 40), static_cast<int>(r.top + 10)), RGB(255, 255, 255));
}

// The area laid out on the page at the print scale, as the superimposed display's printing does.
class PrintingRoot : public test::DualRoot {
 public:
  using test::DualRoot::DualRoot;
  void Print(CDC* dc, CPrintInfo* info) override {
    CGRoot::Print(dc, info);
    ScalePrintLayoutAll(CGGetPrintScale());
  }
  void ScalePrintLayout(int k) override {
    SetPrintRect(CGRect64(0, 0, GetWidth() * k, GetHeight() * k));
    area->SetPrintPosSize(0, 0, GetWidth() * k, GetHeight() * k);
    CGPrimitive::ScalePrintLayout(k);
  }
};

TEST(DualPrint, BothSourcesWithCursorsAndTripLinesPrintOnePage) {
  CGDualWaveform::ResetHooks();
  test::TempFolder folder{"dual_print"};
  ASSERT_TRUE(folder.ok());
  test::TestScreen screen{{.client = {800, 400}}};
  auto* root = screen.Show<PrintingRoot>();
  test::GridChannel a{kOriginA, 1.0, 3600}, b{kOriginB, 1.0, 3600};
  root->Bind({&a, &b}, 1);
  root->axes[1].tripShown[0] = 1;
  root->axes[1].tripValues[0] = 60.0;
  root->area->SetAxisSettings(2, root->axes.data());
  root->Source(0, kOriginA, At(kOriginA, 3599), kOriginA, 600);
  root->Source(1, kOriginB, At(kOriginB, 3599), kOriginB, 600);
  root->host.offset = NgSecondsBetween(kOriginB, kOriginA);
  root->area->SetPrintRanges(kOriginA, At(kOriginA, 600), kOriginA, At(kOriginA, 600));
  root->area->SetShowCursorValues(1);
  root->Graph()->SetSelection(0, 0);
  root->Graph()->SetCursors(At(kOriginA, 100), At(kOriginA, 300));
  root->area->SetTimeAxisMode(kDualIndividualMode);
  root->LayoutAll();
  const std::string pdf = folder.path() + "/dual.pdf";
  ASSERT_EQ(screen.PrintToPdf(pdf), 1);
  int status = -1;
  const std::string info = test::RunCommand("pdfinfo '" + pdf + "'", &status);
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(std::regex_search(info, std::regex("Pages:\\s+1\\n"))) << info;
  RECT plot;
  root->Graph()->GetScreen()->GetPrintRectInRoot(&plot);
  EXPECT_FALSE(IsRectEmpty(plot));
  // The legend beside the plot is printed too (its titles are on the page).
  const std::string text = test::RunCommand("pdftotext '" + pdf + "' -", &status);
  EXPECT_NE(text.find("Waveform1"), std::string::npos) << text;
  EXPECT_NE(text.find("Waveform2"), std::string::npos) << text;
  CGDualWaveform::ResetHooks();
}

}  // namespace
}  // namespace ost
