// The graph container and its colour overview: binding to the current display group, the data
// range, the print layouts, the spreader's drag with its XOR outline on the front buffer, and the
// grid of the image-mark print page.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "graph/overlays/NgWaveform.h"
#include "graph/overlays/Triangles.h"
#include "screens/ColorBar.h"
#include "screens/ColorOverview.h"
#include "screens/GraphImagePrinter.h"
#include "tests/screens/LoadedDoc.h"
#include "tests/support/screen/fixture/ScreenFixture.h"
#include "ui/framework/Root.h"
#include "ui/framework/RootMaster.h"

namespace ost {
namespace {

// An overview as the graph screen builds it: the spreader at the bottom, the colour bar of 50
// rows above it.
CGColorOverview* BuildOverview(CGCore* parent, int height) {
  // Bottom to top with the last child stretched makes the order of creation matter: the spreader
  // comes first and lies at the bottom, the bar second and takes what is left.
  auto* overview = new CGColorOverview(parent, 1, 3, 0, 0, 300, height, 0, 0, 0x025E5E5E, CG_LAYOUT_BOTTOM_TO_TOP,
                                       CG_LAYOUT_STRETCH_LAST);
  new CGKtSpreader(overview, 2, 3, 0, 0, 300, kOverviewSpreaderHeight, 1, kSpreaderBottom, kOverviewMinimumHeight,
                   kOverviewMaximumHeight);
  auto* bar = new CGColorBar(overview, 3, 3, 0, 0, 300, height - kOverviewSpreaderHeight);
  BuildColorBarParts(bar, kOverviewRows, false, nullptr);
  return overview;
}

TEST(ColorOverview, BindsTheRowsToTheCurrentGroupAndTheCursorToTheDataRange) {
  test::LoadedDataDoc d(0x11, 600, 3);
  ASSERT_TRUE(d.loaded);
  CGRootMaster master;
  master.CreateManagers();
  // Under the document, as the graph screen lies.
  auto* holder = new CGGroup(&d.doc, 0, 3, 0, 0, 300, 100);
  CGColorOverview* overview = BuildOverview(holder, 40);
  CGColorBar* bar = overview->GetColorBar();
  ASSERT_TRUE(bar);
  CGColorBarScreen* screen = bar->GetScreen();
  screen->SetDirty(0);
  overview->OnNotify(kNotifyDocumentBound, nullptr);
  int shown = 0;
  for (int i = 0; i < kOverviewRows; ++i) shown += screen->GetRow(i)->GetState() == CG_STATE_ACTIVE ? 1 : 0;
  EXPECT_EQ(shown, 3);
  EXPECT_EQ(screen->GetRow(0)->GetChannel(), d.doc.GetGroupDataManager()->GetCurrentGroup()->GetChannelSetting(0));
  EXPECT_EQ(screen->GetDirty(), 1);
  EXPECT_EQ(overview->GetHeight(), d.doc.GetGroupDataManager()->GetCurrentGroup()->GetColourOverview());
  // Hidden rows take no room: three rows fill the screen.
  EXPECT_EQ(screen->CountChildrenByClassAndState(&CGColorBarData::kClassDesc, CG_STATE_ACTIVE), 3);

  CGColorBarCursor* cursor = screen->GetCursor();
  EXPECT_DOUBLE_EQ(cursor->GetStart(), static_cast<double>(test::kDocStart));
  // The end is the time of the last sample, number 599 of 600, not one past it.
  EXPECT_DOUBLE_EQ(cursor->GetEnd(), static_cast<double>(test::kDocStart + 599));
  cursor->SetStart(0);
  overview->OnNotify(kNotifyDataRange, nullptr);
  EXPECT_DOUBLE_EQ(cursor->GetStart(), static_cast<double>(test::kDocStart));

  // Another code goes to the children; one without a colour bar does nothing.
  overview->OnNotify(kNotifyMarks, nullptr);
  // From here bar and the pointers taken from it must not be used. The two notifications that
  // follow have to cope with an overview that has lost its bar; the test passes by getting through
  // them.
  delete bar;
  overview->OnNotify(kNotifyDocumentBound, nullptr);
  overview->OnNotify(kNotifyDataRange, nullptr);
}

TEST(KtGraph, PrintLayoutStacksTheOverviewOverTheWaveform) {
  CGRootMaster master;
  master.CreateManagers();
  CGKtGraph graph(nullptr, kKtGraphId, 3, 0, 0, 300, 500);
  EXPECT_EQ(graph.GetColorOverview(), nullptr);
  auto* waveform = new CGNgWaveform(&graph, 2, 3, 0, 0, 300, 460, 1, 0);
  graph.SetPrintRect(CGRect64(0, 0, 600, 1000));
  graph.ScalePrintLayout(2);
  EXPECT_EQ(waveform->PrintRect(), CGRect64(0, 0, 600, 1000));  // no overview: it takes all
  CGColorOverview* overview = BuildOverview(&graph, 40);
  // The overview was made after the waveform, so it is moved ahead of it to give the order of the
  // stack, overview first.
  overview->InsertBefore(waveform);
  EXPECT_EQ(graph.GetColorOverview(), overview);
  EXPECT_EQ(graph.GetWaveform(), waveform);
  graph.ScalePrintLayout(2);
  EXPECT_EQ(overview->PrintRect(), CGRect64(0, 0, 600, 80));
  EXPECT_EQ(waveform->PrintRect(), CGRect64(0, 80, 600, 1000));

  // The bar takes the overview's printed height but the spreader's band.
  overview->ScalePrintLayout(2);
  EXPECT_EQ(overview->GetColorBar()->PrintRect(), CGRect64(0, 0, 600, 80 - 2 * kOverviewSpreaderHeight));
}

// A root with the graph container: the overview (height given) over a filler.
class OverviewRoot : public CGRoot {
 public:
  OverviewRoot(CGCore* parent, int height) : CGRoot(parent, 0, 3, 1, RGB(255, 255, 255), nullptr, 0), height_(height) {}
  void Build() override {
    graph = new CGKtGraph(this, kKtGraphId, 3, 0, 0, 300, 400);
    overview = BuildOverview(graph, height_);
    new CGGroup(graph, 9, 3, 0, 0, 300, 100, 0, 1, RGB(255, 255, 255));
    spreader = CGCast<CGKtSpreader>(overview->FindChildByClass(&CGKtSpreader::kClassDesc));
    spreader->AddEventHandler(
        CG_EVENT_CLICKED, [](CGPrimitive* e, int, void* data) { ++**static_cast<int**>(data); }, sizeof(int*),
        &counter);
    graph->LayoutAll();
  }
  int clicks = 0;
  int* counter = &clicks;
  CGKtGraph* graph = nullptr;
  CGColorOverview* overview = nullptr;
  CGKtSpreader* spreader = nullptr;

 private:
  int height_;
};

TEST(KtSpreader, DragsTheOverviewsBottomEdgeWithinItsLimits) {
  struct Case {
    int height, dy, expected;
  };
  // The height follows the pointer within the limits 4 and 200: 40 + 300 is cut to 200, 40 - 100
  // is raised to 4, and 40 + 25 = 65 is kept.
  const Case cases[] = {{40, 300, 200}, {40, -100, 4}, {40, 25, 65}};
  for (const Case& c : cases) {
    test::TestScreen host({.client = {300, 400}});
    auto* root = host.Show<OverviewRoot>(c.height);
    ASSERT_EQ(root->overview->GetHeight(), c.height);
    CGRect64 r;
    root->spreader->GetRectInRoot(&r);
    const POINT press{150, static_cast<int>(r.top + 2)};
    host.Press(press);
    // The move is made in two steps to show that the distance counts from the press: 12 and then
    // 25 give 65, not 77.
    host.Move({150, press.y + c.dy / 2});
    host.Move({150, press.y + c.dy});
    host.Release({150, press.y + c.dy});
    EXPECT_EQ(root->overview->GetHeight(), c.expected) << c.dy;
    EXPECT_EQ(root->clicks, 1);
    // The graph was laid out again: the filler starts below the overview.
    auto* filler = CGCast<CGPrimitive>(root->graph->FindChildById(9));
    EXPECT_EQ(filler->Rect().top, c.expected);
  }
}

// Copies the window's pixels as bytes, row padding included, for comparing whole captures. The
// surface from Capture is released here.
std::vector<unsigned char> FrontPixels(const test::TestScreen& host) {
  cairo_surface_t* s = host.Capture();
  // Cairo asks for a flush before the pixels are read directly, or pending drawing may be missing.
  cairo_surface_flush(s);
  const unsigned char* data = cairo_image_surface_get_data(s);
  // Copied out because the data belongs to the surface and goes with it.
  std::vector<unsigned char> bytes(data, data + cairo_image_surface_get_stride(s) * cairo_image_surface_get_height(s));
  cairo_surface_destroy(s);
  return bytes;
}

TEST(KtSpreader, PressAndReleaseInPlaceLeaveTheScreenAsItWas) {
  test::TestScreen host({.client = {300, 400}});
  auto* root = host.Show<OverviewRoot>(40);
  CGRect64 r;
  root->spreader->GetRectInRoot(&r);
  const POINT at{150, static_cast<int>(r.top + 2)};
  host.Move(at);
  const std::vector<unsigned char> before = FrontPixels(host);
  host.Press(at);
  EXPECT_NE(FrontPixels(host), before);  // the outline on the window
  // The start is kept relative to the overview: the tops of the overview and of the graph around
  // it come off the window's y.
  EXPECT_EQ(GetSpreaderDragStart().y, at.y - root->overview->Rect().top - root->graph->Rect().top);
  host.Move({160, at.y});  // along the other axis: nothing moves
  host.Release({160, at.y});
  // Drawing the outline a second time with XOR at the same place restores the pixels under it; an
  // outline left behind or drawn elsewhere would show here.
  EXPECT_EQ(FrontPixels(host), before);
  EXPECT_EQ(root->overview->GetHeight(), 40);
  EXPECT_EQ(root->clicks, 0);
}

TEST(KtSpreader, TrackedRectangleForEveryEdge) {
  // The panel spans 100 to 150 across and 100 to 140 down; the tracked edge moves and the opposite
  // one stays.
  CGGroup panel(nullptr, 0, 3, 100, 100, 50, 40);
  struct Case {
    int edge;
    CGPoint64 to;
    RECT expected;
  };
  // The size is held to 10..100. Left by 80 would give a width of -30, so the edge stops at 140,
  // 10 short of the right one; right by 500 stops at 200, a width of 100; bottom by -60 would give
  // a height of -20 and stops at 110.
  const Case cases[] = {
      {kSpreaderLeft, {-30, 0}, {70, 100, 150, 140}},    {kSpreaderLeft, {80, 0}, {140, 100, 150, 140}},
      {kSpreaderRight, {500, 0}, {100, 100, 200, 140}},  {kSpreaderTop, {0, 10}, {100, 110, 150, 140}},
      {kSpreaderBottom, {0, -60}, {100, 100, 150, 110}},
  };
  for (const Case& c : cases) {
    auto* spreader = new CGKtSpreader(&panel, 0, 3, 0, 0, 4, 4, 1, c.edge, 10, 100);
    RECT out{};
    spreader->ComputeTrackRect(CGPoint64(0, 0), c.to, &out);
    EXPECT_TRUE(EqualRect(&out, &c.expected))
        << c.edge << ": " << out.left << " " << out.top << " " << out.right << " " << out.bottom;
    int lo = 0, hi = 0;
    spreader->GetLimits(&lo, &hi);
    EXPECT_EQ(lo, 10);
    EXPECT_EQ(hi, 100);
    delete spreader;
  }
}

TEST(ImagePage, FourImagesInTwoRowsOfThreeColumns) {
  const RECT area{0, 0, 2000, 1000};
  struct Case {
    SImageGrid grid;
    int width;
  };
  // Gaps of 20 lie around and between the cells, and a caption of 14 goes under each row. Two rows
  // of three columns give cells of (2000 - 80) / 3 = 640 by (1000 - 60 - 28) / 2 = 456, and the
  // 4:3 picture is limited by the height: 456 * 4 / 3 = 608. One row of four is limited by the
  // width, 475, and four rows by the height of 211, which gives 281.
  const Case cases[] = {{{1, 4}, 475}, {{2, 3}, 608}, {{2, 2}, 608}, {{4, 1}, 281}};
  for (const Case& c : cases) {
    RECT cell;
    ASSERT_TRUE(ImageGridCell(area, c.grid, 20, 14, 0, &cell));
    SImagePlace place;
    ASSERT_TRUE(FitImageInCell(400, 300, cell, &place));
    EXPECT_EQ(static_cast<int>(place.width), c.width) << c.grid.columns;
  }
  RECT cell;
  // Cell 4 is row 4 / 3 = 1 and column 4 % 3 = 1: left is 20 + 640 + 20 = 680, top is 20 + 456 +
  // 14 + 20 = 510.
  ASSERT_TRUE(ImageGridCell(area, {2, 3}, 20, 14, 4, &cell));  // second row, second column
  EXPECT_EQ(CGRect64(cell.left, cell.top, cell.right, cell.bottom), CGRect64(680, 510, 1320, 966))
      << cell.left << " " << cell.top;
  // The width of 608 is reached with two and with three columns alike; three are chosen.
  const SImageGrid chosen = ChooseImageGrid(4, area, 20, 14, 400, 300);
  EXPECT_EQ(chosen.rows, 2);
  EXPECT_EQ(chosen.columns, 3);

  for (int n = 1; n <= 12; ++n) {
    const SImageGrid g = ChooseImageGrid(n, area, 20, 14, 400, 300);
    EXPECT_GE(g.rows * g.columns, n) << n;
  }
  // No room for the gaps and captions, or an empty picture: no grid.
  EXPECT_EQ(ChooseImageGrid(4, RECT{0, 0, 50, 40}, 20, 14, 400, 300).rows, 0);
  EXPECT_EQ(ChooseImageGrid(4, area, 20, 14, 0, 300).rows, 0);
  SImagePlace empty;
  // Left equals right, so the cell has no width.
  EXPECT_FALSE(FitImageInCell(400, 300, RECT{5, 5, 5, 50}, &empty));
}

}  // namespace
}  // namespace ost
