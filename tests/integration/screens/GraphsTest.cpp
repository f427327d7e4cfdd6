// The integration bar and trend graphs on the headless screen: their layout beside the shared
// axis widths, stacked bars with their 1-pixel bands, the whole-period bar, the click and hover
// zones of the cursor, lines that end at the last row held, and both graphs against their
// golden images in the Light and Dark axis colours.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "integration/screens/SummationBarGraph.h"
#include "integration/screens/SummationTAxis.h"
#include "integration/screens/SummationTrendGraph.h"
#include "integration/screens/SummationYAxis.h"
#include "tests/integration/screens/GraphFixture.h"
#include "tests/support/TempFolder.h"
#include "tests/support/screen/fixture/ScreenFixture.h"
#include "ui/skin/SkinStyles.h"

namespace ost {
namespace {

using test::GraphRoot;
using test::Plain;
using Graphs = test::GraphTest;

constexpr COLORREF kRed = 0x020000FF;
constexpr COLORREF kGreen = 0x0200C000;
constexpr COLORREF kYellow = 0x0200E0E0;

// Three channels over a day: rising hours, and the day's totals.
test::FakeSummationData DayData() {
  test::FakeSummationData data;
  data.colors = {kRed, kGreen, kYellow};
  for (int h = 0; h < 24; ++h) data.rows[h] = {1.0 + h, 0.5 * h, h % 3 == 0 ? 2.0 : 0.0};
  data.totals = {150, 60, 16};
  return data;
}

struct BarScreen {
  explicit BarScreen(test::FakeSummationData* data, int width = 800, int height = 300)
      : screen({.client = {width, height}}) {
    screen.Show<GraphRoot>([&](GraphRoot* root) {
      area = new test::FakeGraphArea(root, width, height);
      graph = new CGSummationBarGraph(area);
      graph->Build();
      graph->SetPosSize(0, 0, width, height);
      graph->SetDocument(data);
      graph->SetPeriodKind(0);
      graph->SetPeriodDate(2024, 3, 1);
      graph->SetValueRanges(50, 300);
      graph->SetUnitText(u"kWh");
    });
    screen.Root()->LayoutAll();
    screen.Root()->Redraw();
    screen.Pump();
  }
  test::TestScreen screen;
  test::FakeGraphArea* area = nullptr;
  CGSummationBarGraph* graph = nullptr;
};

TEST_F(Graphs, BarGraphLayoutBesideTheSharedAxisWidths) {
  test::FakeSummationData data = DayData();
  BarScreen s(&data);
  CGSummationBarGraph* g = s.graph;
  // m = 800 - 130 = 670; the whole-period room trunc(100 / 1330 x 670) = 50.
  EXPECT_EQ(g->GetLeftAxis()->Rect(), CGRect64(0, 0, 50, 300 - 41));
  EXPECT_EQ(g->GetTimeAxis()->Rect(), CGRect64(50, 259, 50 + 620, 300));
  EXPECT_EQ(g->GetRightAxis()->Rect().left, 50 + 620 + 15);
  // Too narrow for columns: no time axis, the right axis at W - Rw - 15.
  g->SetSize(120, 300);
  g->LayoutAll();
  EXPECT_EQ(g->GetTimeAxis()->GetWidth(), 0);
  EXPECT_EQ(g->GetRightAxis()->Rect().left, 120 - 50 - 15);
}

TEST_F(Graphs, StackedBarsAndTheirOnePixelBands) {
  test::FakeSummationData data = DayData();
  // Column 1: a red channel far too small for a pixel, nothing else.
  data.rows[1] = {1e-9, 0, 0};
  // Column 2: all zero or negative, no bar.
  data.rows[2] = {0, -5, 0};
  data.rows.erase(5);
  BarScreen s(&data);
  CGSummationBarGraph* g = s.graph;
  CGSummationYAxis* left = g->GetLeftAxis();
  const int zero = static_cast<int>(left->GetHeight()) - 7;  // graph top 0, font size 14
  std::vector<int> positions(24);
  int bw = 0, gap = 0;
  g->GetTimeAxis()->GetColumnPositions(&bw, &gap, 24, positions.data());
  auto columnX = [&](int i) { return 50 + positions[i] + bw / 2; };
  // The panel between two bars, above the plot frame's bottom edge (zero - 1).
  const COLORREF back = s.screen.Pixel(50 + positions[2] - 3, zero - 2);
  // Column 23: red at the bottom, green above it, yellow on top (23 % 3 != 0: none).
  EXPECT_EQ(s.screen.Pixel(columnX(23), zero - 1), Plain(kRed));
  const int extent = static_cast<int>(left->GetHeight()) - 14;
  const int redTop = static_cast<int>(std::floor(24.0 / 55.0 * extent + 0.5));
  EXPECT_EQ(s.screen.Pixel(columnX(23), zero - redTop + 1), Plain(kRed));
  EXPECT_EQ(s.screen.Pixel(columnX(23), zero - redTop - 1), Plain(kGreen));
  EXPECT_EQ(s.screen.Pixel(columnX(21), zero - 1), Plain(kRed));
  // 1 pixel for the tiny value, nothing above it; no bar for zero and negative values or for a
  // row the data does not hold.
  EXPECT_EQ(s.screen.Pixel(columnX(1), zero - 1), Plain(kRed));
  EXPECT_NE(s.screen.Pixel(columnX(1), zero - 2), Plain(kRed));
  EXPECT_EQ(s.screen.Pixel(columnX(2), zero - 2), back);
  EXPECT_EQ(s.screen.Pixel(columnX(5), zero - 2), back);
  // The whole-period bar on the right axis's scale.
  const int p0 = static_cast<int>(g->GetRightAxis()->Rect().right);
  const int a = 800 - 50 - 620 - 50 - 30;
  EXPECT_EQ(s.screen.Pixel(p0 + a * 30 / 100 + 2, zero - 1), Plain(kRed));
  EXPECT_NE(s.screen.Pixel(p0 + a * 30 / 100 - 2, zero - 1), Plain(kRed));
}

TEST_F(Graphs, ClickAndHoverZonesOfTheCursor) {
  test::FakeSummationData data = DayData();
  BarScreen s(&data);
  CGSummationBarGraph* g = s.graph;
  std::vector<int> positions(24);
  int bw = 0, gap = 0;
  g->GetTimeAxis()->GetColumnPositions(&bw, &gap, 24, positions.data());
  const int from = 50;
  const int y = 100;
  // Each bar's zone reaches half a gap to either side.
  EXPECT_EQ(g->ColumnAt(from + gap / 2, y), CGSummationBarGraph::kNoColumn);
  EXPECT_EQ(g->ColumnAt(from + gap / 2 + 1, y), 0);
  for (int i : {0, 7, 22}) {
    const int boundary = from + positions[i] + bw + gap / 2;
    EXPECT_EQ(g->ColumnAt(boundary, y), i);
    EXPECT_EQ(g->ColumnAt(boundary + 1, y), i + 1);
  }
  // Above the inset of 5 pixels: nothing.
  EXPECT_EQ(g->ColumnAt(from + positions[3], 4), CGSummationBarGraph::kNoColumn);
  const int p0 = static_cast<int>(g->GetRightAxis()->Rect().right);
  const int a = 800 - 50 - 620 - 50 - 30;
  const int o = a * 30 / 100;
  EXPECT_EQ(g->ColumnAt(p0 + o + 2, y), -1);

  // The cursor off: clicks and moves do nothing.
  s.screen.Click({from + positions[4] + 2, y});
  EXPECT_TRUE(s.area->selected.empty());
  s.screen.Move({from + positions[4] + 2, y});
  EXPECT_TRUE(IsRectEmpty(g->GetHoverFrame()));
  // On: a click asks the area to select the column, the whole-period bar gives -1.
  g->SetCursorVisible(true);
  g->SetCursorColumn(4);
  s.screen.Click({from + positions[6] + 2, y});
  s.screen.Click({p0 + o + 2, y});
  EXPECT_EQ(s.area->selected, (std::vector<int>{6, -1}));
  // Hover frames another column, not the cursor column itself.
  s.screen.Move({from + positions[9] + 2, y});
  const RECT frame = g->GetHoverFrame();
  EXPECT_EQ(frame.left, from + positions[9] - std::min(static_cast<int>(gap * 0.5 + 0.5), 3));
  EXPECT_EQ(frame.top, 5);
  s.screen.Move({from + positions[4] + 2, y});
  EXPECT_TRUE(IsRectEmpty(g->GetHoverFrame()));
}

struct TrendScreen {
  explicit TrendScreen(test::FakeSummationData* data, int width = 800, int height = 300)
      : screen({.client = {width, height}}) {
    screen.Show<GraphRoot>([&](GraphRoot* root) {
      area = new test::FakeGraphArea(root, width, height);
      graph = new CGSummationTrendGraph(area);
      graph->Build();
      graph->SetPosSize(0, 0, width, height);
      graph->SetDocument(data);
      graph->SetPeriodKind(0);
      graph->SetPeriodDate(2024, 3, 1);
      graph->SetValueMax(50);
      graph->SetUnitText(u"kWh");
    });
    screen.Root()->LayoutAll();
    screen.Root()->Redraw();
    screen.Pump();
  }
  test::TestScreen screen;
  test::FakeGraphArea* area = nullptr;
  CGSummationTrendGraph* graph = nullptr;
};

TEST_F(Graphs, TrendLinesEndAtTheLastRowHeld) {
  test::FakeSummationData data = DayData();
  data.held = 10;
  TrendScreen s(&data);
  CGSummationTrendGraph* g = s.graph;
  std::vector<int> centres(24);
  g->GetTimeAxis()->GetColumnCentres(24, centres.data());
  const int extent = static_cast<int>(g->GetValueAxis()->GetHeight()) - 14;
  const int zero = static_cast<int>(g->GetValueAxis()->GetHeight()) - 7;
  auto yOf = [&](double v) { return zero - static_cast<int>(std::floor(v / 55.0 * extent + 0.5)) - 1; };
  // Red (channel 0, on top) through rows 0 to 9, with markers.
  for (int i : {0, 4, 9}) EXPECT_EQ(s.screen.Pixel(50 + centres[i], yOf(1.0 + i)), Plain(kRed)) << i;
  // Not through row 10 onwards, which the data does not hold.
  for (int i : {10, 15, 23}) {
    EXPECT_NE(s.screen.Pixel(50 + centres[i], yOf(1.0 + i)), Plain(kRed)) << i;
    EXPECT_NE(s.screen.Pixel(50 + centres[i], yOf(0.5 * i)), Plain(kGreen)) << i;
  }
  // Half way between two held points the segment passes.
  EXPECT_EQ(s.screen.Pixel(50 + (centres[2] + centres[3]) / 2, (yOf(3.0) + yOf(4.0)) / 2), Plain(kRed));
  // The cursor line and the column picking.
  g->SetCursorVisible(true);
  g->SetCursorColumn(12);
  g->SetCursorColor(0x02FF0000);
  s.screen.Root()->Redraw();
  s.screen.Pump();
  EXPECT_EQ(s.screen.Pixel(50 + centres[12], zero - 20), Plain(0x02FF0000));
  s.screen.Click({50 + centres[3], 100});
  EXPECT_EQ(s.area->selected, (std::vector<int>{3}));
  // A cursor column past the last column draws no line.
  g->SetCursorColumn(30);
  s.screen.Root()->Redraw();
  s.screen.Pump();
  EXPECT_NE(s.screen.Pixel(50 + centres[12], zero - 20), Plain(0x02FF0000));
}

TEST_F(Graphs, NegativeValuesLieOnTheZeroLine) {
  test::FakeSummationData data;
  data.colors = {kRed};
  for (int h = 0; h < 24; ++h) data.rows[h] = {-5.0};
  TrendScreen s(&data);
  std::vector<int> centres(24);
  s.graph->GetTimeAxis()->GetColumnCentres(24, centres.data());
  const int zero = static_cast<int>(s.graph->GetValueAxis()->GetHeight()) - 7;
  EXPECT_EQ(s.screen.Pixel(50 + centres[5], zero - 1), Plain(kRed));
}

// Pixels of a colour on the first page of a PDF rendered at 50 dpi, and the lowest row holding
// one (judged by pdftoppm and Python).
std::pair<long, long> InkOnPage(const std::string& pdf, int r, int g, int b) {
  const std::string script = R"(
import subprocess, sys
ppm = subprocess.run(['pdftoppm', '-r', '50', '-f', '1', '-l', '1', sys.argv[1]], capture_output=True).stdout
parts = ppm.split(maxsplit=4)
w, h, data = int(parts[1]), int(parts[2]), parts[4]
want = tuple(int(v) for v in sys.argv[2:5])
count, lowest = 0, -1
for y in range(h):
    row = data[3 * w * y: 3 * w * (y + 1)]
    for x in range(w):
        px = row[3 * x: 3 * x + 3]
        if all(abs(px[i] - want[i]) < 40 for i in range(3)):
            count += 1
            lowest = y
print(count, lowest, h)
)";
  test::TempFolder dir("summation_ink");
  const std::string path = dir.path() + "/ink.py";
  std::ofstream(path) << script;
  std::istringstream out(test::RunCommand("/usr/bin/python3 " + path + " '" + pdf + "' " + std::to_string(r) + " " +
                                          std::to_string(g) + " " + std::to_string(b)));
  long count = -1, lowest = -1, height = -1;
  out >> count >> lowest >> height;
  return {count, height > 0 ? height - lowest : -1};
}

TEST_F(Graphs, BothGraphsPrintOnOnePage) {
  test::TempFolder dir("summation_print");
  test::FakeSummationData data = DayData();
  {
    BarScreen s(&data, 640, 300);
    const std::string pdf = dir.path() + "/bar.pdf";
    EXPECT_EQ(s.screen.PrintToPdf(pdf), 1);
    EXPECT_NE(test::RunCommand("pdfinfo '" + pdf + "'").find("Pages:           1"), std::string::npos);
    // The channels' bars are on paper in their colours.
    EXPECT_GT(InkOnPage(pdf, 255, 0, 0).first, 20);
    EXPECT_GT(InkOnPage(pdf, 0, 192, 0).first, 20);
  }
  {
    TrendScreen s(&data, 640, 300);
    const std::string pdf = dir.path() + "/trend.pdf";
    EXPECT_EQ(s.screen.PrintToPdf(pdf), 1);
    EXPECT_GT(InkOnPage(pdf, 255, 0, 0).first, 5);
  }
}

TEST_F(Graphs, GraphGoldens) {
  test::TempFolder dir("summation_graphs");
  struct Style {
    const char* name;
    CGSkinStyleKind kind;
    COLORREF axis, grid;
  };
  for (const Style& style : {Style{"light", CGSkinStyleKind::light, 0x02333333, 0x02C0C0C0},
                             Style{"dark", CGSkinStyleKind::dark, 0x02DDDDDD, 0x02505050}}) {
    CGApplySkinStyle(style.kind);
    SetSummationAxisColors(style.axis, style.grid);
    test::FakeSummationData data = DayData();
    {
      BarScreen s(&data, 640, 300);
      s.graph->SetCursorVisible(true);
      s.graph->SetCursorColumn(5);
      s.screen.Root()->Redraw();
      s.screen.Pump();
      const std::string png = dir.path() + "/bar_" + style.name + ".png";
      ASSERT_TRUE(s.screen.WritePng(png));
      test::ExpectGolden(png, std::string("bar_") + style.name);
    }
    {
      data.held = 20;
      TrendScreen s(&data, 640, 300);
      s.graph->SetCursorVisible(true);
      s.graph->SetCursorColumn(5);
      s.screen.Root()->Redraw();
      s.screen.Pump();
      const std::string png = dir.path() + "/trend_" + style.name + ".png";
      ASSERT_TRUE(s.screen.WritePng(png));
      test::ExpectGolden(png, std::string("trend_") + style.name);
    }
  }
}

}  // namespace
}  // namespace ost
