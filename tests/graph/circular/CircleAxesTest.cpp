// The value-ring axis of the circular trend chart: fine steps by sub-division level, label
// steps, label formats with and without the scale lock, thinned and two-value labels, title
// placement, ring colours, and number inputs that must not break any of it.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <tuple>
#include <vector>

#include "graph/circular/NgCircleSpecGridAxis.h"
#include "tests/graph/circular/CircularChart.h"
#include "tests/support/graph/RecordingDC.h"

namespace ost {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(CircleSpecGridAxis, FineStepsByLevelAndLeadingDigit) {
  struct Case {
    double major;
    int level;
    double fine;
  };
  const Case cases[] = {{10, 1, 10},
                        {10, 2, 5},
                        {10, 3, 2},
                        {10, 4, 1},
                        {10, 5, 0.5},
                        {10, 6, 0.2},
                        // 2 and 5 lead their own rows of factors; another digit keeps the step.
                        {20, 3, 5},
                        {50, 2, 20},
                        {50, 3, 10},
                        {30, 2, 30},
                        // A level below 1 counts as 1; a reversed range's negative step keeps its sign.
                        {10, 0, 10},
                        {10, -7, 10},
                        {-10, 2, -5},
                        {-0.2, 3, -0.05},
                        // No step: nothing to divide.
                        {0, 3, 0}};
  for (const Case& c : cases) {
    double major = c.major;
    EXPECT_NEAR(CGNgCircleSpecGridAxis::FineStep(major, c.level), c.fine, 1e-12) << c.major << " level " << c.level;
    EXPECT_EQ(major, c.major);
  }
  double nan = kNaN;
  EXPECT_TRUE(std::isnan(CGNgCircleSpecGridAxis::FineStep(nan, 2)));
}

TEST(CircleSpecGridAxis, RangeSetsStepsUnlessLocked) {
  test::CircularChart chart;
  CGNgCircleSpecGridAxis* axis = chart.AddAxis(200);
  axis->SetSubdivision(2);
  axis->SetRange(0.0, 100.0);
  EXPECT_EQ(axis->GetStep(0), 20);
  EXPECT_EQ(axis->GetMinorStep(), 10);
  EXPECT_EQ(axis->LabelStep(), 10);  // levels up to 3 label at the fine step
  axis->SetSubdivision(4);
  EXPECT_EQ(axis->LabelStep(), 20);
  axis->SetChartLabelMode(2);
  EXPECT_EQ(axis->LabelStep(), axis->GetStep(3));
  // A coarser custom division wins, signed like the range.
  axis->SetCustomDivision(1, 25);
  EXPECT_EQ(axis->LabelStep(), 25);
  EXPECT_EQ(axis->MainStep(), 25);
  axis->SetRange(100.0, 0.0);
  EXPECT_EQ(axis->LabelStep(), -25);
  EXPECT_EQ(axis->MainStep(), -25);

  // Locked: the ends are stored and the steps stay; unlocking re-applies the range.
  axis->SetCustomDivision(0, 1);
  axis->SetSubdivision(1);
  axis->SetRange(0.0, 100.0);
  axis->SetScaleLock(1);
  axis->SetRange(0.0, 1000.0);
  EXPECT_EQ(axis->GetTop(), 1000);
  EXPECT_EQ(axis->GetStep(0), 20);
  axis->SetScaleLock(0);
  EXPECT_EQ(axis->GetStep(0), 200);

  // Logarithmic: a bottom at or below 0 becomes the smallest float.
  axis->SetScaleKind(kNgCircleLog);
  axis->SetRange(-5.0, 1000.0);
  EXPECT_EQ(axis->GetBottom(), CG_SMALLEST_FLOAT);
  EXPECT_NEAR(axis->GetLogTop(), 3, 1e-12);
  EXPECT_NEAR(axis->GetLogBottom(), std::log10(CG_SMALLEST_FLOAT), 1e-9);
}

TEST(CircleSpecGridAxis, LabelFormats) {
  test::CircularChart chart;
  CGNgCircleSpecGridAxis* axis = chart.AddAxis(200);
  struct Case {
    int lock;
    int exponent;
    double bottom, top, major;
    const char16_t* format;
    int width;
  };
  const Case cases[] = {
      // Locked, fixed: 0.25 prints "0.2500", "0.250", then "0.25": two decimals, width 2 + 7.
      {1, 0, 0, 1, 0.25, u"%9.2lf", 9},
      // Locked, fixed, whole steps: integer digits and a sign.
      {1, 0, -50, 250, 50, u"%4.0lf", 4},
      // Locked, exponent: digits from the ends' magnitudes against a quarter of the span.
      {1, 1, 0, 1000, 250, u"%8.1le", 8},
      // Unlocked, fixed: decimals from the major step.
      {0, 0, 0, 1, 0.2, u"%3.1lf", 3},
      {0, 0, -1000, 0, 200, u"%5.0lf", 5},
  };
  for (const Case& c : cases) {
    axis->SetScaleLock(0);
    axis->SetExponentFormat(c.exponent);
    axis->SetScaleLock(c.lock);
    axis->SetRange(c.bottom, c.top);
    axis->SetMajorStep(c.major);
    axis->BuildLabelFormat();
    EXPECT_EQ(axis->GetLabelFormat(), CString(c.format)) << c.bottom << ".." << c.top << " lock " << c.lock;
    EXPECT_EQ(axis->GetLabelWidth(), c.width) << c.bottom << ".." << c.top;
  }
  // Fixed labels lose their leading blanks.
  axis->SetScaleLock(0);
  axis->SetExponentFormat(0);
  axis->SetRange(0.0, 1.0);
  axis->SetLabelFormat(u"%9.2lf");
  EXPECT_EQ(axis->FormatValue(0.5), CString(u"0.50"));
}

TEST(CircleSpecGridAxis, LockedScaleThinsLabelsAroundZero) {
  test::CircularChart chart;
  CGNgCircleSpecGridAxis* axis = chart.AddAxis(301);
  axis->SetRange(-50.0, 250.0);
  axis->SetLabelFormat(u"%.0lf");
  // Unlocked: all 31 of the 32 label values that lie on the scale (260 is above it).
  const std::vector<SNgCircleLabel> all = axis->LinearLabels(0, 300, 10, 1);
  ASSERT_EQ(all.size(), 31u);
  EXPECT_EQ(all.front().value, -50);
  EXPECT_EQ(all.back().value, 250);
  EXPECT_EQ(all.front().y, 300);
  EXPECT_EQ(all.back().y, 0);

  axis->SetScaleLock(1);
  const std::vector<SNgCircleLabel> thinned = axis->LinearLabels(0, 300, 10, 1);
  std::vector<double> values;
  for (const SNgCircleLabel& l : thinned) values.push_back(l.value);
  ASSERT_FALSE(values.empty());
  EXPECT_NE(std::find(values.begin(), values.end(), 0.0), values.end());
  for (size_t i = 1; i < values.size(); ++i) EXPECT_EQ(values[i] - values[i - 1], 20);
  EXPECT_EQ(values.front(), -40);
  EXPECT_EQ(values.back(), 240);
  EXPECT_EQ(thinned[2].text, CString(u"0"));

  // Labels closer than a text height to the one before are skipped.
  axis->SetScaleLock(0);
  EXPECT_EQ(axis->LinearLabels(0, 300, 10, 25).size(), 11u);
  // No step, no labels.
  EXPECT_TRUE(axis->LinearLabels(0, 300, 0, 1).empty());
}

TEST(CircleSpecGridAxis, TwoValueLabelsUseTheStateTexts) {
  test::CircularChart chart;
  CGNgCircleSpecGridAxis* axis = chart.AddAxis(101);
  axis->SetScaleKind(kNgCircleTwoValue);
  axis->SetRange(0.0, 1.0);
  axis->SetStateTexts(u"Closed", u"Open");
  auto texts = [&] {
    std::vector<CString> out;
    for (const SNgCircleLabel& l : axis->TwoValueLabels(0, 100)) out.push_back(l.text);
    return out;
  };
  EXPECT_EQ(texts(), (std::vector<CString>{u"  0", u"  1"}));
  axis->SetChartStateTexts(true);
  EXPECT_EQ(texts(), (std::vector<CString>{u"Closed", u"Open"}));
  // An empty state text falls back to the number.
  axis->SetStateTexts(u"", u"Open");
  EXPECT_EQ(texts(), (std::vector<CString>{u"  0", u"Open"}));
  const std::vector<SNgCircleLabel> labels = axis->TwoValueLabels(0, 100);
  EXPECT_EQ(labels[0].y, 100);
  EXPECT_EQ(labels[1].y, 0);
}

TEST(CircleSpecGridAxis, TitleFitting) {
  test::CircularChart chart;
  CGNgCircleSpecGridAxis* axis = chart.AddAxis(100);
  const auto width = [](const CString& s) { return 7 * s.GetLength(); };
  const CString unit(u"degC");
  axis->SetTitle(&unit);

  // Fits: centred.
  axis->SetText(CString(u"Temp"));
  SNgCircleTitlePlan p = axis->PlanTitle(0, 100, 1, width);
  EXPECT_TRUE(p.drawn);
  EXPECT_EQ(p.name, CString(u"Temp[degC]"));
  EXPECT_EQ(p.nameStart, 15);
  EXPECT_FALSE(p.dots);

  // Too long: the unit ends at the strip's end, the cut name 6 px before it, then the dots.
  axis->SetText(CString(u"Temperature of the boiler"));
  p = axis->PlanTitle(0, 100, 1, width);
  EXPECT_TRUE(p.drawn);
  EXPECT_EQ(p.unit, CString(u"[degC]"));
  EXPECT_EQ(p.unitStart, 58);
  EXPECT_EQ(p.name, CString(u"Tempera"));
  EXPECT_EQ(p.nameStart, 3);
  EXPECT_TRUE(p.dots);
  EXPECT_EQ(p.dotsStart, 52);

  // Without a unit the cut name ends 6 px before the end.
  axis->SetTitle(nullptr);
  p = axis->PlanTitle(0, 100, 1, width);
  EXPECT_EQ(p.name, CString(u"Temperature o"));
  EXPECT_EQ(p.nameStart, 100 - 6 - 91);
  EXPECT_TRUE(p.dots);

  // A unit wider than the strip: no title; one nearly as wide: the unit alone, centred.
  const CString wide(u"degrees Celsius per hour");
  axis->SetTitle(&wide);
  EXPECT_FALSE(axis->PlanTitle(0, 100, 1, width).drawn);
  const CString mid(u"m3/hour");
  axis->SetTitle(&mid);
  p = axis->PlanTitle(0, 75, 1, width);
  EXPECT_TRUE(p.drawn);
  EXPECT_TRUE(p.name.IsEmpty());
  EXPECT_FALSE(p.dots);
  EXPECT_EQ(p.unit, CString(u"[m3/hour]"));
  EXPECT_EQ(p.unitStart, (75 - 63) / 2);
}

TEST(CircleSpecGridAxis, RingsInTheGridColours) {
  test::CircularChart chart;
  CGNgCircleSpecGridAxis::SetGridColors(0x02FF0000, 0x020000FF);
  CGNgCircleSpecGridAxis* axis = chart.AddAxis(100);
  axis->SetSubdivision(2);
  axis->SetRange(0.0, 100.0);
  test::RecordingDC dc(600, 600);
  axis->DrawRings(dc.dc());
  int status = 0;
  const int y10 = axis->ValueToPixelY(10, status);
  const int y20 = axis->ValueToPixelY(20, status);
  EXPECT_EQ(dc.dc()->GetPixel(300, y10), RGB(255, 0, 0));  // fine ring: colour B
  EXPECT_EQ(dc.dc()->GetPixel(300, y20), RGB(0, 0, 255));  // main ring: colour A
  COLORREF a = 0, b = 0;
  axis->GetRingColors(a, b);
  EXPECT_EQ(a, 0x02FF0000u);
  EXPECT_EQ(b, 0x020000FFu);
}

// Ranges that are empty, reversed, huge or not numbers.
constexpr std::tuple<double, double> kAwkwardRanges[] = {
    {0, 0}, {5, 5}, {kNaN, 1}, {0, kInf}, {-kInf, kInf}, {-1e300, 1e300}, {1e300, -1e300}, {100, 0}, {1e-300, 2e-300}};

// One scale kind and range a test, so that they run side by side (some are slow under the
// sanitizers).
class AwkwardScale : public testing::TestWithParam<std::tuple<int, int>> {};

TEST_P(AwkwardScale, AwkwardNumbersNeverBreakTheScale) {
  // Every notation and lock of the scale kind over the range: formats stay bounded and the
  // labels finite in number.
  const auto [kind, which] = GetParam();
  const auto [bottom, top] = kAwkwardRanges[which];
  test::CircularChart chart;
  CGNgCircleSpecGridAxis* axis = chart.AddAxis(200);
  test::RecordingDC dc(600, 600);
  for (int exponent : {0, 1}) {
    for (int lock : {0, 1}) {
      axis->SetScaleLock(0);
      axis->SetScaleKind(kind);
      axis->SetExponentFormat(exponent);
      axis->SetSubdivision(0);
      axis->SetRange(bottom, top);
      axis->SetScaleLock(lock);
      axis->BuildLabelFormat();
      EXPECT_LT(axis->GetLabelFormat().GetLength(), 64) << bottom << ".." << top;
      EXPECT_LE(axis->LinearLabels(0, 200, axis->LabelStep(), 1).size(), 200u);
      EXPECT_LE(axis->TwoValueLabels(0, 200).size(), 2u);
      for (double v : {kNaN, kInf, -kInf, 1e300, -1e300, 0.0}) (void)axis->FormatValue(v);
      axis->Draw(dc.dc());
    }
  }
}

INSTANTIATE_TEST_SUITE_P(CircleSpecGridAxis, AwkwardScale,
                         testing::Combine(testing::Values(kNgCircleLinear, kNgCircleLog, kNgCircleTwoValue),
                                          testing::Range(0, static_cast<int>(std::size(kAwkwardRanges)))));

}  // namespace
}  // namespace ost
