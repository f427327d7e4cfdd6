// The value rings: linear rings at the major step or spread evenly, logarithmic rings and
// labels, the logarithmic range guard, the value-to-row rules, print minor steps, hits by
// column, and the screen's circles and scroll range.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "graph/circle/CircleYAxis.h"
#include "tests/graph/circle/CircleChart.h"
#include "tests/support/graph/RecordingDC.h"
#include "ui/framework/FontSizeType.h"
#include "ui/framework/FrameworkText.h"

namespace ost {
namespace {

// A value axis standing on the centre line of a 600-pixel chart, from the inner circle (radius
// 20) up to `height` pixels above it.
CGCircleYAxis* AddAxis(test::CircleChart& chart, int height) {
  return new CGCircleYAxis(chart.graph.get(), 0, 3, 300, 280 - height, 10, height, 0x02FFFFFF);
}

std::vector<double> Rounded(const std::vector<double>& values, double unit) {
  std::vector<double> out;
  for (double v : values) out.push_back(std::round(v / unit) * unit);
  return out;
}

TEST(CircleYAxis, LinearRingsAtTheStepOrSpread) {
  test::CircleChart chart;
  CGCircleYAxis* axis = AddAxis(chart, 100);
  axis->SetRange(0.0, 100.0);
  EXPECT_EQ(axis->GetStep(0), 20);
  test::RecordingDC dc(600, 600);
  const POINT c{300, 300};
  // 0..100 and the two beyond the ends that fall outside.
  EXPECT_EQ(CGCircleYAxis::LinearRingValues(0, 100, 20, 100), (std::vector<double>{0, 20, 40, 60, 80, 100, 120}));
  EXPECT_EQ(axis->DrawLinearRings(dc.dc(), c, 0, 100, 20, PS_SOLID, 1, CG_BLACK), 6);

  CGCircleYAxis* narrow = AddAxis(chart, 50);
  EXPECT_EQ(CGCircleYAxis::LinearRingValues(0, 100000, 0.5, 50).size(), 52u);
  EXPECT_EQ(narrow->DrawLinearRings(dc.dc(), c, 0, 100000, 0.5, PS_SOLID, 1, CG_BLACK), 52);

  // No step, equal or unusable ends: no rings.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (auto [b, t, s] : {std::tuple{0.0, 100.0, 0.0}, {0.0, 100.0, -20.0}, {5.0, 5.0, 1.0}, {nan, 1.0, 1.0}}) {
    EXPECT_TRUE(CGCircleYAxis::LinearRingValues(b, t, s, 100).empty()) << b << ".." << t << " by " << s;
  }
  // The rings are circles about the centre: the ring of 100 touches the axis top.
  dc.Clear();
  axis->DrawLinearRings(dc.dc(), c, 0, 100, 100, PS_SOLID, 1, 0x020000FF);
  EXPECT_NE(dc.dc()->GetPixel(300, 180), RGB(255, 255, 255));
  EXPECT_NE(dc.dc()->GetPixel(419, 300), RGB(255, 255, 255));
}

TEST(CircleYAxis, PrintedScaleHasWideTicksAtTheMajorStep) {
  // On paper (scale 1 here) the ticks are 3 pixels wide across the axis: 1, 2 and 5 a decade
  // on a tall logarithmic scale, the major step on a linear one.
  const int kWhite = RGB(255, 255, 255);
  const struct {
    bool log;
    double bottom, top;
    std::vector<double> ticks;
  } cases[] = {{false, 0, 100, {0, 20, 40, 60, 80, 100}}, {true, 1, 1000, {1, 2, 5, 10, 20, 50, 100, 200, 500, 1000}}};
  for (const auto& c : cases) {
    test::CircleChart chart;
    CGCircleYAxis* axis = AddAxis(chart, 301);
    axis->SetPrintRect(axis->Rect());
    if (c.log) axis->SetScaleKind(CG_SCALE_LOG);
    axis->SetRange(c.bottom, c.top);
    test::RecordingDC dc(600, 600);
    const RECT r{300, 20, 310, 321};
    axis->PrintScale(dc.dc(), r, CG_BLACK);
    for (double v : c.ticks) {
      const double at = c.log ? (std::log10(v) - std::log10(c.bottom)) / (std::log10(c.top) - std::log10(c.bottom))
                              : (v - c.bottom) / (c.top - c.bottom);
      const int row = 20 + static_cast<int>(std::floor((1 - at) * 300 + 0.5));
      // Across the axis, on the row and beside it; the rows three away stay clear.
      EXPECT_NE(dc.dc()->GetPixel(306, row), kWhite) << c.log << " " << v;
      if (row > 21) {
        EXPECT_NE(dc.dc()->GetPixel(306, row - 1), kWhite) << c.log << " " << v;
      }
      if (row > 23 && v != c.ticks.front()) {
        EXPECT_EQ(dc.dc()->GetPixel(306, row + 3), kWhite) << c.log << " " << v;
      }
    }
    // Between two ticks of the linear scale nothing is drawn across the axis.
    if (!c.log) {
      EXPECT_EQ(dc.dc()->GetPixel(306, 20 + 30), kWhite);
    }
  }
  // No step, no ticks.
  test::RecordingDC dc(50, 50);
  CGCircleYAxis::PrintLinearTicks(dc.dc(), 0, 0, 50, 49, 0, 10, 0, PS_SOLID, CG_BLACK, 3);
  CGCircleYAxis::PrintLinearTicks(dc.dc(), 0, 0, 50, 49, 0, 1e9, 1, PS_SOLID, CG_BLACK, 3);
  EXPECT_EQ(dc.dc()->GetPixel(25, 0), RGB(255, 255, 255));
}

TEST(CircleYAxis, LogarithmicRingsLabelsAndRange) {
  test::CircleChart chart;
  CGCircleYAxis* axis = AddAxis(chart, 240);
  axis->SetScaleKind(CG_SCALE_LOG);
  axis->SetRange(1000.0, 1.0);
  EXPECT_EQ(axis->GetBottom(), 1);
  EXPECT_EQ(axis->GetTop(), 1000);
  std::vector<double> expected;
  for (double decade : {1, 10, 100}) {
    for (int j = 1; j <= 9; ++j) expected.push_back(std::log10(j * decade));
  }
  EXPECT_EQ(Rounded(CGCircleYAxis::LogRingValues(0, 3), 1e-12), Rounded(expected, 1e-12));
  test::RecordingDC dc(600, 600);
  EXPECT_EQ(axis->DrawLogRings(dc.dc(), POINT{300, 300}, 0, 3, PS_SOLID, 1, CG_BLACK), 27);
  EXPECT_EQ(axis->LogLabelValues(40, 240, 0, 3, 16), (std::vector<double>{1, 2, 5, 10, 20, 50, 100, 200, 500, 1000}));
  // Decades lower than three text heights: the powers of ten alone.
  EXPECT_EQ(axis->LogLabelValues(40, 100, 0, 3, 16), (std::vector<double>{1, 10, 100, 1000}));

  axis->SetRange(-5.0, 100.0);
  EXPECT_EQ(axis->GetBottom(), 1.1754943508222875e-38);
  EXPECT_NEAR(axis->GetLogBottom(), std::log10(1.1754943508222875e-38), 1e-12);
  axis->UpdateLabelFormat();
  EXPECT_EQ(axis->GetLabelWidth(), 40);
}

TEST(CircleYAxis, ValuesToRows) {
  test::CircleChart chart;
  CGCircleYAxis* axis = AddAxis(chart, 101);  // rows 179..279
  axis->SetRange(0.0, 100.0);
  const double big = 3.4028234663852886e38, nan = std::numeric_limits<double>::quiet_NaN();
  const struct {
    int kind, clamp;
    double value;
    int status, row, statusOut;
  } cases[] = {
      {CG_SCALE_LINEAR, 0, 50, 0, 229, 0},     {CG_SCALE_LINEAR, 0, 0, 0, 279, 0},
      {CG_SCALE_LINEAR, 0, big, 0, -32768, 0}, {CG_SCALE_LINEAR, 0, -big, 0, 32767, 0},
      {CG_SCALE_LINEAR, 0, 50, 6, -32768, 0},  {CG_SCALE_LINEAR, 0, 50, 3, 0, 3},
      {CG_SCALE_LINEAR, 1, 200, 0, 178, 0},    {CG_SCALE_LINEAR, 1, -50, 0, 280, 0},
      {CG_SCALE_LINEAR, 0, nan, 0, 0, 3},      {CG_SCALE_LOG, 0, 0, 0, 0, 3},
      {CG_SCALE_LOG, 0, -1, 0, 0, 3},          {CG_SCALE_LOG, 0, 10, 0, 229, 0},
      {CG_SCALE_LOG, 0, 100, 0, 179, 0},
  };
  for (const auto& c : cases) {
    axis->SetScaleKind(c.kind);
    axis->SetClamp(c.clamp);
    axis->SetRange(c.kind == CG_SCALE_LOG ? 1.0 : 0.0, 100.0);
    int status = c.status;
    EXPECT_EQ(axis->ValueToPixelY(c.value, status), c.row) << c.kind << " " << c.value;
    EXPECT_EQ(status, c.statusOut) << c.kind << " " << c.value;
  }
  axis->SetScaleKind(CG_SCALE_LOG);
  axis->SetClamp(0);
  axis->SetRange(1.0, 100.0);
  double value = 0;
  axis->PixelToValue(229, value);
  EXPECT_NEAR(value, 10, 1e-9);
}

TEST(CircleYAxis, PrintMinorStepsAndHits) {
  const struct {
    double span, step, pixels, minor;
  } cases[] = {
      {100, 20, 60, 5},  {100, 20, 30, 10}, {100, 20, 10, 0},   // span / g = 10: multiple 2
      {300, 50, 60, 10}, {300, 50, 30, 0},                      // 30: multiple 5
      {40, 10, 50, 2},   {40, 10, 20, 5},   {40, 10, 19.9, 0},  // 4: multiple 1
  };
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(CGCircleYAxis::PrintMinorStepFor(c.span, c.step, c.pixels), c.minor) << c.span << " " << c.pixels;
  }
  test::CircleChart chart;
  CGCircleYAxis* axis = AddAxis(chart, 100);
  EXPECT_TRUE(axis->HitTest(CGPoint64{305, 200}, 3));
  axis->SetColumn(1);
  EXPECT_FALSE(axis->HitTest(CGPoint64{305, 200}, 3));
}

TEST(CircleScreen, CirclesByFontModeAndTheScrollRange) {
  const int base = CGGetBaseFontSize();
  const struct {
    int mode, base, band, outer, inner, alarm;
  } cases[] = {{0, 14, 18, 22, 20, 20}, {1, 28, 36, 44, 40, 40}};
  for (const auto& c : cases) {
    CGFontSizeType::SetMode(c.mode);
    CGSetBaseFontSize(c.base);
    test::CircleChart chart;
    chart.screen->Layout();
    EXPECT_EQ(chart.screen->GetLabelBand(), c.band);
    EXPECT_EQ(chart.screen->GetOuterMargin(), c.outer);
    EXPECT_EQ(chart.screen->GetInnerRadius(), c.inner);
    EXPECT_EQ(chart.screen->GetAlarmBandWidth(), c.alarm);
  }
  CGFontSizeType::SetMode(0);
  CGSetBaseFontSize(base);

  const struct {
    int points;
    int64_t wanted, first;
  } scrolls[] = {{10000, 9000, 6400}, {100, 50, 0}, {3600, 5, 0}, {-5, 3, 0}, {5000, -7, 0}};
  for (const auto& s : scrolls) {
    test::CircleChart chart;
    chart.screen->SetPointCount(s.points);
    chart.screen->SetFirstIndex(s.wanted);
    chart.screen->UpdateScrollRange();
    EXPECT_EQ(chart.screen->GetFirstIndex(), s.first) << s.points << " " << s.wanted;
  }
  test::CircleChart chart;
  int outer = 0, inner = 0;
  chart.graph->GetRadii(outer, inner);
  EXPECT_EQ(outer, 22);
  EXPECT_EQ(inner, 280);
}

}  // namespace
}  // namespace ost
