// Screen and paper agree: the same plot (a line of value samples and per-column bars of fast
// min/max samples) painted on the headless screen and printed at 600 dpi into PDF; pdftoppm
// renders the page at 120 dpi, where one screen pixel is one page pixel (print scale 5), and
// Debian's python3 compares where the waveforms put ink on both.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "tests/graph/engine/PlotFixture.h"
#include "tests/platform/gdi/GdiTestSupport.h"
#include "tests/support/TempFolder.h"
#include "tests/support/screen/PinnedFonts.h"
#include "tests/support/screen/fixture/ScreenFixture.h"
#include "ui/framework/Root.h"

namespace ost {
namespace {

using test::PlotTime;
using test::TableChannel;

constexpr int kLeft = 50, kWidth = 400, kHeight = 200;

std::vector<double> Wave(int n, double period, double centre, double amplitude) {
  std::vector<double> v;
  for (int i = 0; i < n; ++i) v.push_back(centre + amplitude * std::sin(i * 6.283185307 / period));
  return v;
}

class PlotRoot : public CGRoot, public INgValueAxes {
 public:
  explicit PlotRoot(CGCore* parent)
      : CGRoot(parent, 0, 3, 1, RGB(255, 255, 255), nullptr, 0),
        slow(1.0, Wave(402, 150, 70, 20)),
        fast(0.01, Wave(40200, 9000, 30, 15), {}, kNgDataKindMinMax) {}

  void Build() override {
    axis = new CGNgYAxis(this, 0, 3, 0, 0, 40, kHeight, 0);
    axis->SetRange(0.0, 100.0);
    time = new CGNgTAxis(this, 1, 3, kLeft, kHeight, kWidth, 20, 0);
    time->SetGridShown(false);
    time->SetDataRange(PlotTime(-100), PlotTime(1000));
    time->SetVisibleRange(PlotTime(0), PlotTime(kWidth));
    time->SetPrintSpan(PlotTime(0), PlotTime(kWidth));
    time->SetPrintRange(PlotTime(0), PlotTime(kWidth));
    screen = new CGNgGraphScreen(this, 0, 3);
    screen->SetPosSize(kLeft, 0, kWidth, kHeight);
    screen->SetBackColor(RGB(255, 255, 255));
    screen->Build(2);
    screen->SetValueAxes(this);
    screen->SetTimeAxis(2, time);
    screen->ShowAlarms(false);
    CGNgChannel* channels[] = {&slow, &fast};
    screen->BindChannels(2, channels);
    SNgChannelDisplayState states[2];
    for (int i = 0; i < 2; ++i) {
      states[i].shown = 1;
      states[i].channelArrayIndex = i;
      states[i].axisIndex = 0;
      states[i].colour = RGB(0, 0, 0);
    }
    screen->SetDisplayStates(2, states);
    screen->SetSelection(5, 0);  // no value axis grid: the selected group has no axis
    screen->SetPrintLineWidth(5);
  }
  void Print(CDC* dc, CPrintInfo* info) override {
    CGRoot::Print(dc, info);
    ScalePrintLayoutAll(CGGetPrintScale());
  }
  void ScalePrintLayout(int k) override {
    SetPrintRect(CGRect64(0, 0, GetWidth() * k, GetHeight() * k));
    CGPrimitive::ScalePrintLayout(k);
  }
  int GetYAxisCount() const override { return 1; }
  CGNgYAxis* GetYAxisAt(int i) const override { return i == 0 ? axis : nullptr; }

  TableChannel slow, fast;
  CGNgYAxis* axis = nullptr;
  CGNgTAxis* time = nullptr;
  CGNgGraphScreen* screen = nullptr;
};

// The share of one image's ink pixels (dark) in the plot that have ink within one pixel in the
// other, both ways, as "a b".
constexpr const char* kCompare = R"(
import sys
from PIL import Image
a = Image.open(sys.argv[1]).convert('L')
b = Image.open(sys.argv[2]).convert('L')
x0, y0, w, h = [int(v) for v in sys.argv[3:7]]
def ink(im):
    return {(x, y) for x in range(x0, x0 + w) for y in range(y0, y0 + h) if im.getpixel((x, y)) < 128}
ia, ib = ink(a), ink(b)
def near(p, s):
    return any((p[0] + dx, p[1] + dy) in s for dx in (-1, 0, 1) for dy in (-1, 0, 1))
fa = sum(1 for p in ia if near(p, ib)) / max(len(ia), 1)
fb = sum(1 for p in ib if near(p, ia)) / max(len(ib), 1)
print('%d %d %.4f %.4f' % (len(ia), len(ib), fa, fb))
)";

TEST(NgGraphScreen, ScreenAndPaperAgree) {
  ASSERT_TRUE(test::UsePinnedFonts());
  test::TempFolder dir("plot_paper");
  test::TestScreen screen({.client = {kLeft + kWidth + 10, kHeight + 30}});
  auto* root = screen.Show<PlotRoot>();
  root->LayoutAll();
  root->PaintToBackBuffer();
  screen.Invalidate();
  ASSERT_EQ(root->screen->GetNgPainter(0)->GetBuffer()->GetMode(), kNgModeValue);
  ASSERT_EQ(root->screen->GetNgPainter(1)->GetBuffer()->GetMode(), kNgModeColumn);
  const std::string shown = dir.path() + "/screen.png";
  ASSERT_TRUE(screen.WritePng(shown));

  const std::string pdf = dir.path() + "/plot.pdf";
  ASSERT_EQ(screen.PrintToPdf(pdf), 1);
  const std::string page = dir.path() + "/page";
  test::RunCommand("pdftoppm -r 120 -png -singlefile '" + pdf + "' '" + page + "'");
  const std::string script = dir.path() + "/compare.py";
  std::ofstream(script) << kCompare;
  // The plot without its outermost columns, where the widened ranges end differently.
  const std::string out =
      test::RunCommand("/usr/bin/python3 '" + script + "' '" + shown + "' '" + page + ".png' " +
                       std::to_string(kLeft + 2) + " 0 " + std::to_string(kWidth - 4) + " " + std::to_string(kHeight));
  long screenInk = 0, paperInk = 0;
  double screenMatched = 0, paperMatched = 0;
  ASSERT_EQ(std::sscanf(out.c_str(), "%ld %ld %lf %lf", &screenInk, &paperInk, &screenMatched, &paperMatched), 4)
      << out;
  EXPECT_GT(screenInk, 1000);
  EXPECT_GT(paperInk, 1000);
  EXPECT_GE(screenMatched, 0.97) << out;
  EXPECT_GE(paperMatched, 0.97) << out;
}

}  // namespace
}  // namespace ost
