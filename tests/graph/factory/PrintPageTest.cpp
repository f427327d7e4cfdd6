// The waveform area printed on an A4 page through the print service's PDF context: one page
// (pdfinfo); pdftoppm renders it and Debian's python3 finds the plot's black frame and the
// waveform's ink, the frame ending before a legend printed at the right edge.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "graph/engine/NgGraphScreen.h"
#include "graph/engine/NgTAxis.h"
#include "graph/engine/NgYAxis.h"
#include "graph/factory/GraphFactory.h"
#include "graph/overlays/NgGraph.h"
#include "graph/overlays/NgWaveform.h"
#include "tests/graph/engine/PlotFixture.h"
#include "tests/graph/overlays/GraphFactory.h"
#include "tests/platform/gdi/GdiTestSupport.h"
#include "tests/support/TempFolder.h"
#include "tests/support/screen/PinnedFonts.h"
#include "tests/support/screen/fixture/ScreenFixture.h"
#include "ui/framework/Root.h"

namespace ost {
namespace {

using test::PlotTime;

class LegendFactory : public CGraphFactory {
 public:
  CGPrimitive* CreateLegendList(CGCore* p, int a, int b, int c, int d, int e, int f) override {
    auto* legend = new test::LegendStandIn(p, a, static_cast<uint32_t>(b), c, d, e, f);
    legend->itemWidth = 120;
    legend->itemHeight = 16;
    legend->listMode = 2;  // printed at the right edge whatever kind is set
    return legend;
  }
};

std::vector<double> Wave(int n) {
  std::vector<double> v;
  for (int i = 0; i < n; ++i) v.push_back(50 + 30 * std::sin(i * 6.283185307 / 200));
  return v;
}

class AreaRoot : public CGRoot {
 public:
  explicit AreaRoot(CGCore* parent) : CGRoot(parent, 0, 3, 1, RGB(255, 255, 255), nullptr, 0), wave(1.0, Wave(2000)) {}
  void Build() override {
    area = new CGNgWaveform(this, 0, 3, 0, 0, 600, 300, 1, 0);
    area->BuildWithFactory(&factory, 150, 1, 1);
    CGNgYAxis* axis = area->GetYAxisAt(0);
    axis->SetRange(0.0, 100.0);
    axis->SetState(CG_STATE_ACTIVE);
    CGNgGraph* graph = area->GetGraph();
    graph->SetBackColor(RGB(255, 255, 255));
    graph->SetDataRange(PlotTime(0), PlotTime(2000));
    graph->SetScrollRange(PlotTime(0), PlotTime(2000));
    CGNgChannel* channels[] = {&wave};
    area->BindChannels(1, channels);
    SNgChannelDisplayState state;
    state.shown = 1;
    state.channelArrayIndex = 0;
    state.axisIndex = 0;
    state.colour = RGB(0, 0, 0);
    area->SetChannelLayout(1, &state, 0, nullptr);
    area->SetSelection(0, 0);
    area->LayoutAll();
    graph->SetVisibleRange(PlotTime(0), PlotTime(400));
    graph->SetPrintSpans(PlotTime(0), PlotTime(400), PlotTime(0), PlotTime(400));
    graph->SetLegendLayoutKind(kNgLegendAbove);
    area->SetPrintColumnCount(1);  // column 0 on paper
  }
  void Print(CDC* dc, CPrintInfo* info) override {
    CGRoot::Print(dc, info);
    ScalePrintLayoutAll(CGGetPrintScale());
  }
  void ScalePrintLayout(int k) override {
    SetPrintRect(CGRect64(0, 0, GetWidth() * k, GetHeight() * k));
    CGPrimitive::ScalePrintLayout(k);
  }

  LegendFactory factory;
  test::TableChannel wave;
  CGNgWaveform* area = nullptr;
};

// Columns of the page (x0..x1, y0..y1) holding dark pixels, as "first last count".
constexpr const char* kInk = R"(
import sys
from PIL import Image
im = Image.open(sys.argv[1]).convert('L')
w, h = im.size
cols = [x for x in range(w) if any(im.getpixel((x, y)) < 100 for y in range(h))]
print('%d %d %d %d %d' % (w, h, cols[0] if cols else -1, cols[-1] if cols else -1, len(cols)))
)";

TEST(WaveformPrint, OneA4PageWithThePlotLeftOfTheRightLegend) {
  ASSERT_TRUE(test::UsePinnedFonts());
  test::TempFolder dir("waveform_print");
  test::TestScreen screen({.client = {620, 320}});
  auto* root = screen.Show<AreaRoot>();
  root->LayoutAll();
  root->PaintToBackBuffer();
  const std::string pdf = dir.path() + "/area.pdf";
  ASSERT_EQ(screen.PrintToPdf(pdf), 1);
  const std::string info = test::RunCommand("pdfinfo '" + pdf + "'");
  EXPECT_NE(info.find("Pages:           1"), std::string::npos) << info;
  EXPECT_NE(info.find("(A4)"), std::string::npos) << info;
  EXPECT_EQ(root->area->GetGraph()->GetLegendLayoutKind(), kNgLegendRight);

  const std::string page = dir.path() + "/page";
  test::RunCommand("pdftoppm -r 120 -png -singlefile '" + pdf + "' '" + page + "'");
  const std::string script = dir.path() + "/ink.py";
  std::ofstream(script) << kInk;
  const std::string out = test::RunCommand("/usr/bin/python3 '" + script + "' '" + page + ".png'");
  int w = 0, h = 0, first = 0, last = 0, count = 0;
  ASSERT_EQ(std::sscanf(out.c_str(), "%d %d %d %d %d", &w, &h, &first, &last, &count), 5) << out;
  EXPECT_GT(count, 100) << out;  // the frame and the waveform
  // The plot's frame ends where the legend begins: the legend column (its width at the print
  // scale, in 120-dpi pixels) holds no ink of the plot.
  const CGNgGraph* graph = root->area->GetGraph();
  int lw = 0, lh = 0;
  graph->GetLegendPrintSize(lw, lh);
  const int64_t pw = graph->GetPrintWidth();
  ASSERT_GT(lw, 0);
  const double toPage = 120.0 / 600.0;
  EXPECT_LE(last, static_cast<int>((pw - lw) * toPage) + 2) << out;
}

}  // namespace
}  // namespace ost
