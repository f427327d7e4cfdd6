// The integration time and value axes: column geometry on screen and paper, label strides and
// texts of each period kind, the graph area's shared column count, and the value range's step,
// label format, label width and the labels an axis shows.
#include <gtest/gtest.h>

#include <vector>

#include "integration/screens/SummationTAxis.h"
#include "integration/screens/SummationYAxis.h"
#include "tests/integration/screens/GraphFixture.h"
#include "ui/framework/RootMaster.h"

namespace ost {
namespace {

using Axes = test::GraphTest;

std::vector<CString> Texts(std::initializer_list<const char16_t*> texts) {
  std::vector<CString> out;
  for (const char16_t* t : texts) out.emplace_back(t);
  return out;
}

TEST_F(Axes, ColumnGeometryOfTheTimeAxis) {
  CGRootMaster master;
  master.CreateManagers();
  struct Case {
    int kind, year, month, width;
    int barWidth, gap, stride;
    std::vector<int> firstPositions;
    int count;
  };
  for (const Case& c :
       {Case{0, 2024, 3, 1230, 20, 30, 1, {30, 80, 130}, 24}, Case{2, 2024, 3, 300, 3, 5, 2, {5, 15, 24}, 31},
        Case{3, 2024, 1, 630, 20, 30, 1, {30, 80}, 12}, Case{1, 2023, 1, 10, 1, 1, 7, {1, 4, 6}, 7}}) {
    CGSummationTAxis axis(nullptr);
    axis.SetPeriodKind(c.kind);
    axis.SetDate(c.year, c.month, 1);
    axis.SetSize(c.width, 20);
    std::vector<int> positions(40, -1);
    int barWidth = 0, gap = 0;
    EXPECT_EQ(axis.GetColumnPositions(&barWidth, &gap, 40, positions.data()), c.count) << c.kind;
    EXPECT_EQ(barWidth, c.barWidth) << c.kind;
    EXPECT_EQ(gap, c.gap) << c.kind;
    for (size_t i = 0; i < c.firstPositions.size(); ++i) EXPECT_EQ(positions[i], c.firstPositions[i]) << c.kind;
    EXPECT_EQ(CGSummationTAxis::GetLabelStride(barWidth, gap, 14), c.stride) << c.kind;
  }
  // Daily on 1230 pixels: s = 1, the last bar at 1180, centres 10 further.
  CGSummationTAxis daily(nullptr);
  daily.SetPeriodKind(0);
  daily.SetSize(1230, 41);
  std::vector<int> positions(24), centres(24);
  daily.GetColumnPositions(nullptr, nullptr, 24, positions.data());
  daily.GetColumnCentres(24, centres.data());
  for (int i = 0; i < 24; ++i) {
    EXPECT_EQ(positions[i], 30 + 50 * i);
    EXPECT_EQ(centres[i], 40 + 50 * i);
  }
  // Fewer asked for than there are columns.
  EXPECT_EQ(daily.GetColumnPositions(nullptr, nullptr, 5, positions.data()), 5);
  EXPECT_EQ(daily.GetLabels(24).front(), CString(u"00:00"));
  EXPECT_EQ(daily.GetLabels(24).back(), CString(u"23:00"));
  EXPECT_EQ(daily.GetLabels(40).size(), 24u);
}

TEST_F(Axes, LabelsOfEachPeriodKind) {
  CGSummationTAxis axis(nullptr);
  axis.SetPeriodKind(1);
  axis.SetDate(2023, 1, 29);
  EXPECT_EQ(axis.GetLabels(7),
            Texts({u"29 (SUN)", u"30 (MON)", u"31 (TUE)", u"1 (WED)", u"2 (THU)", u"3 (FRI)", u"4 (SAT)"}));
  EXPECT_EQ(axis.GetLabels(3).size(), 3u);
  axis.SetPeriodKind(2);
  axis.SetDate(2024, 2, 1);
  EXPECT_EQ(axis.GetColumnCount(), 29);
  EXPECT_EQ(axis.GetLabels(31).size(), 29u);
  axis.SetDate(2023, 2, 1);
  EXPECT_EQ(axis.GetColumnCount(), 28);
  axis.SetPeriodKind(3);
  EXPECT_EQ(axis.GetLabels(12).back(), CString(u"12"));
  EXPECT_EQ(axis.GetColumnCount(), 12);
  axis.SetPeriodKind(7);
  EXPECT_EQ(axis.GetColumnCount(), 0);
  EXPECT_TRUE(axis.GetLabels(12).empty());
}

TEST_F(Axes, BothPanesShareTheAreasColumnCount) {
  // February beside March: the February axis lays out 31 columns but labels its 28.
  test::FakeGraphArea area(nullptr, 400, 200);
  area.columns = 31;
  auto* axis = new CGSummationTAxis(&area);
  axis->SetPeriodKind(2);
  axis->SetDate(2023, 2, 1);
  axis->SetSize(300, 20);
  std::vector<int> positions(31);
  int barWidth = 0, gap = 0;
  EXPECT_EQ(axis->GetColumnPositions(&barWidth, &gap, axis->GetColumnCount(), positions.data()), 28);
  EXPECT_EQ(barWidth, 3);
  EXPECT_EQ(gap, 5);
  EXPECT_EQ(axis->GetLabels(28).size(), 28u);
}

TEST_F(Axes, HeightsByKindAndMode) {
  CGSummationTAxis axis(nullptr);
  for (auto [kind, normal] : std::vector<std::pair<int, int>>{{0, 41}, {1, 60}, {2, 20}, {3, 20}}) {
    axis.SetPeriodKind(kind);
    axis.Layout();
    EXPECT_EQ(axis.GetHeight(), normal);
    axis.ScalePrintLayout(5);
    EXPECT_EQ(axis.GetPrintHeight(), 5 * normal);
  }
  axis.SetPeriodKind(9);
  axis.Layout();
  EXPECT_EQ(axis.GetHeight(), 20);
}

TEST_F(Axes, ValueRangeStepAndLabelFormat) {
  struct Case {
    double minimum, maximum;
    double step;
    const char16_t* format;
    int labelWidth;
  };
  for (const Case& c :
       {Case{0, 110, 20, u"%3.0lf", 3}, Case{0, 1.1, 0.2, u"%3.1lf", 3}, Case{0, 1, 0.2, u"%3.1lf", 3},
        Case{0, 0, 0.2, u"%3.1lf", 3}, Case{0, 55, 20, u"%2.0lf", 3}, Case{0, 40, 10, u"%2.0lf", 3},
        Case{0, 12345, 2000, u"%5.0lf", 5}, Case{0, 0.011, 0.002, u"%5.3lf", 5}, Case{-10, 10, 5, u"%3.0lf", 3}}) {
    CGSummationYAxis axis(nullptr);
    axis.SetRange(c.minimum, c.maximum);
    EXPECT_DOUBLE_EQ(axis.GetStep(), c.step) << c.maximum;
    EXPECT_EQ(axis.GetLabelFormat(), CString(c.format)) << c.maximum;
    EXPECT_EQ(axis.GetLabelWidth(), c.labelWidth) << c.maximum;
  }
  // [0, 0] is shown as [0, 1].
  CGSummationYAxis empty(nullptr);
  empty.SetRange(0.0, 0.0);
  EXPECT_EQ(empty.GetMinimum(), 0);
  EXPECT_EQ(empty.GetMaximum(), 1);
  // Label width 3 at font size 14: 15 + trunc(5 x 7).
  EXPECT_EQ(empty.GetRequiredWidth(), 50);
  // A range that is not a number has no step and no labels, and never loops.
  CGSummationYAxis broken(nullptr);
  broken.SetRange(0.0, std::numeric_limits<double>::infinity());
  EXPECT_EQ(broken.GetStep(), 0);
  EXPECT_TRUE(broken.GetDrawnLabels(nullptr, 300).empty());
}

TEST_F(Axes, TheLabelsAnAxisShows) {
  CGRootMaster master;
  master.CreateManagers();
  CGSummationYAxis axis(nullptr);
  axis.SetRange(0.0, 110.0);
  // 120 lies above the axis.
  EXPECT_EQ(axis.GetDrawnLabels(nullptr, 300), Texts({u"  0", u" 20", u" 40", u" 60", u" 80", u"100"}));
  axis.SetRange(0.0, 0.0);
  EXPECT_EQ(axis.GetDrawnLabels(nullptr, 300), Texts({u"0.0", u"0.2", u"0.4", u"0.6", u"0.8", u"1.0"}));
  CGSetDecimalSeparatorStyle(1);
  axis.SetRange(0.0, 1.1);
  const std::vector<CString> comma = axis.GetDrawnLabels(nullptr, 300);
  ASSERT_GE(comma.size(), 2u);
  EXPECT_EQ(comma[1], CString(u"0,2"));
  CGSetDecimalSeparatorStyle(0);
  // A short axis leaves out every label closer than one text height to the last one drawn.
  axis.SetRange(0.0, 110.0);
  const std::vector<CString> shortAxis = axis.GetDrawnLabels(nullptr, 30);
  EXPECT_LT(shortAxis.size(), 6u);
  EXPECT_GE(shortAxis.size(), 2u);
  EXPECT_EQ(shortAxis.front(), CString(u"  0"));
}

}  // namespace
}  // namespace ost
