// The circular chart's time axis (angles of data indexes against the explicit window, grid
// levels, the density rule of the radial grid) and its mark layer (the shown window, the group
// filter, records in and out, recolouring by colour index, the drawn symbols).
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "graph/circular/NgCircleMarkManager.h"
#include "graph/circular/NgCircleTrendAxis.h"
#include "tests/graph/circular/CircularChart.h"
#include "tests/support/graph/RecordingDC.h"

namespace ost {
namespace {

constexpr double kPi = std::numbers::pi;

TEST(CircleTimeAxis, AnglesAgainstTheExplicitWindow) {
  test::CircularChart chart(600, 10000);
  CGNgCircleTrendAxis* axis = chart.axis;
  const int n = axis->GetPointsPerRevolution();
  ASSERT_EQ(n, 3600);
  axis->SetWindow(100, 100 + n - 1);
  const int64_t newest = 100 + n - 1;
  EXPECT_DOUBLE_EQ(axis->IndexToAngle(newest), kPi / 2);            // 12 o'clock
  EXPECT_DOUBLE_EQ(axis->IndexToAngle(newest - n / 4), kPi);        // 9 o'clock
  EXPECT_DOUBLE_EQ(axis->IndexToAngle(newest - n / 2), 1.5 * kPi);  // 6 o'clock
  EXPECT_EQ(axis->IndexToAngle(newest + 1), 0);                     // past the window
  axis->SetRotationOffset(0.25);
  EXPECT_DOUBLE_EQ(axis->IndexToAngle(newest), kPi / 2 + 0.25);

  // Without a window every index sits at 90 degrees.
  axis->SetWindow(0, -1);
  for (int64_t i : {int64_t{-5}, int64_t{0}, int64_t{99999}}) EXPECT_EQ(axis->IndexToAngle(i), 1.5707963267948966);

  // A sample interval longer than the revolution still leaves one point per revolution.
  axis->SetRotationOffset(0);
  axis->SetSampleInterval(7200);
  axis->SetWindow(0, 10);
  EXPECT_TRUE(std::isfinite(axis->IndexToAngle(5)));

  int64_t first = 0, last = 0;
  axis->SetPrintedRange(3, 9);
  axis->GetPrintedRange(first, last);
  EXPECT_EQ(first, 3);
  EXPECT_EQ(last, 9);
}

TEST(CircleTimeAxis, GridLevelsAndDensity) {
  test::CircularChart chart;
  for (auto [in, kept] : {std::pair{0, 0}, {3, 3}, {5, 5}, {6, 0}, {-1, 0}}) {
    chart.axis->SetScreenGridLevel(in);
    chart.axis->SetPrintGridLevel(in);
    EXPECT_EQ(chart.axis->GetScreenGridLevel(), kept) << in;
    EXPECT_EQ(chart.axis->GetPrintGridLevel(), kept) << in;
  }
  chart.axis->SetValue(42);
  EXPECT_EQ(chart.axis->GetValue(), 42);
  // An hour at one spoke a second is denser than a 100-px rim; a minute step is not.
  EXPECT_FALSE(CGNgCircleTrendAxis::SpokesFit(0, 3600, 1, 100));
  EXPECT_TRUE(CGNgCircleTrendAxis::SpokesFit(0, 3600, 60, 100));
  EXPECT_FALSE(CGNgCircleTrendAxis::SpokesFit(0, 3600, 0, 100));
  EXPECT_FALSE(CGNgCircleTrendAxis::SpokesFit(0, 3600, 60, 0));
}

TEST(CircleTimeAxis, DrawsTheGridInTheSkinColours) {
  test::CircularChart chart(600, 7200);
  CGNgCircleTrendAxis::SetGridColors(0x020000FF, 0x0200FF00);
  chart.axis->SetScreenGridLevel(2);  // a minute between the five-minute spokes
  chart.axis->UpdateIndexRange();
  test::RecordingDC dc(600, 600);
  chart.axis->Draw(dc.dc());
  // Some pixel of each colour: the main spokes and the fine spokes.
  bool a = false, b = false;
  for (int y = 0; y < 600 && !(a && b); ++y) {
    for (int x = 0; x < 600; ++x) {
      const COLORREF p = dc.dc()->GetPixel(x, y);
      a = a || p == RGB(255, 0, 0);
      b = b || p == RGB(0, 255, 0);
    }
  }
  EXPECT_TRUE(a);
  EXPECT_TRUE(b);
}

test::FakeMarkList::Mark MarkAt(int id, int group, int64_t index, uint32_t colour = 0x020000FF, int ci = 0) {
  return test::FakeMarkList::Mark{id, group, index, u"mark", colour, ci};
}

TEST(CircleMarks, ShownWindowStartsOneIndexEarly) {
  test::CircularChart chart(600, 20000);
  test::FakeMarkList list;
  chart.screen->SetFirstIndex(100);
  chart.axis->UpdateIndexRange();
  chart.marks->SetMarkList(&list);
  int64_t first = 0, last = 0;
  chart.marks->GetShownWindow(first, last);
  EXPECT_EQ(first, 99);
  EXPECT_EQ(last, 100 + 3600 - 1);

  list.marks = {MarkAt(1, 0, 98),   MarkAt(2, 0, 99),   MarkAt(3, 0, 3699),
                MarkAt(4, 0, 3700), MarkAt(5, -1, 500), MarkAt(6, 1, 500)};
  std::vector<int> ids;
  for (const SNgMarkListEntry& e : chart.marks->MarksInWindow(0, first, last)) ids.push_back(e.id);
  EXPECT_EQ(ids, (std::vector<int>{2, 3, 5}));

  // At the start of the data the window does not go below 0.
  chart.screen->SetFirstIndex(0);
  chart.axis->UpdateIndexRange();
  chart.marks->GetShownWindow(first, last);
  EXPECT_EQ(first, 0);
}

TEST(CircleMarks, RecordsInAndOutAndRecolouring) {
  test::CircularChart chart;
  test::FakeMarkList list;
  // Without a list: no records, nothing to recolour, nothing drawn.
  int count = -1;
  chart.marks->GetMarks(&count, nullptr);
  EXPECT_EQ(count, 0);
  const COLORREF colours[3] = {0x02000001, 0x02000002, 0x02000003};
  chart.marks->RecolorMarks(3, colours);

  chart.marks->SetMarkList(&list);
  EXPECT_EQ(chart.marks->GetMarkList(), &list);
  std::u16string longText(100, u'x');
  list.marks = {MarkAt(7, 2, 10, 0x02112233, 1), test::FakeMarkList::Mark{8, -1, 11, longText, 0x02445566, 5}};
  SNgCircleMarkRecord out[2];
  chart.marks->GetMarks(&count, out);
  ASSERT_EQ(count, 2);
  EXPECT_EQ(out[0].id, 7);
  EXPECT_EQ(out[0].group, 2);
  EXPECT_EQ(std::u16string(out[0].text), u"mark");
  EXPECT_EQ(out[0].colour, 0x02112233);
  // A text longer than the record is cut and stays terminated.
  EXPECT_EQ(std::u16string(out[1].text), std::u16string(kNgCircleMarkTextUnits - 1, u'x'));

  // Only colour indexes 0 .. n - 1 are recoloured.
  chart.marks->RecolorMarks(3, colours);
  EXPECT_EQ(list.recoloured, (std::vector<int32_t>{0, 1, 2}));
  EXPECT_EQ(list.marks[0].colour, 0x02000002u);
  EXPECT_EQ(list.marks[1].colour, 0x02445566u);
  list.recoloured.clear();
  chart.marks->RecolorMarks(-4, colours);
  EXPECT_TRUE(list.recoloured.empty());

  // Records in: the layer's own marks, all at one index.
  SNgCircleMarkRecord in[2];
  in[0].group = 1;
  in[0].colour = 0x02FF0000;
  in[0].text[0] = u'a';
  in[1].group = -1;
  chart.marks->SetMarks(2, 55, in);
  EXPECT_EQ(chart.marks->GetMarkCount(), 2);
  chart.marks->SetMarks(1, 56, in);
  EXPECT_EQ(chart.marks->GetMarkCount(), 1);
}

TEST(CircleMarks, TriangleOutsideTheRim) {
  POINT t[3];
  NgCircleMarkTriangle(POINT{300, 300}, kPi / 2, 100, 1, t);
  EXPECT_EQ(t[0].x, 300);
  EXPECT_EQ(t[0].y, 200);
  EXPECT_EQ(t[1].y, 196);
  EXPECT_EQ(t[2].y, 196);
  EXPECT_EQ(std::abs(t[1].x - t[2].x), 4);
  // Large mode doubles the unit.
  NgCircleMarkTriangle(POINT{300, 300}, kPi, 100, 2, t);
  EXPECT_EQ(t[0].x, 200);
  EXPECT_EQ(t[1].x, 192);
  EXPECT_EQ(std::abs(t[1].y - t[2].y), 8);
}

TEST(CircleMarks, DrawsTheMarksOfTheWindowInTheirColours) {
  test::CircularChart chart(600, 20000);
  test::FakeMarkList list;
  chart.marks->SetMarkList(&list);
  chart.screen->SetFirstIndex(0);
  chart.axis->UpdateIndexRange();
  chart.axis->SetWindow(0, 3599);
  list.marks = {MarkAt(1, 0, 3599, 0x020000FF), MarkAt(2, 3, 2699, 0x0200FF00)};
  test::RecordingDC dc(600, 600);
  chart.marks->Draw(dc.dc());
  int outerTop = 0, innerTop = 0;
  chart.graph->GetRadii(outerTop, innerTop);
  // The newest mark's line at 12 o'clock, between the rings; group 3's mark is not drawn.
  EXPECT_EQ(dc.dc()->GetPixel(300, (outerTop + innerTop) / 2), RGB(255, 0, 0));
  EXPECT_EQ(dc.dc()->GetPixel(300, outerTop - 2), RGB(255, 0, 0));  // inside the triangle
  EXPECT_EQ(dc.dc()->GetPixel(300 - (300 - (outerTop + innerTop) / 2), 300), RGB(255, 255, 255));
}

// On the window a mark stands where the cursor at its index stands: on the shown revolution,
// not on the revolution of the page printed last (the explicit window).
TEST(CircleMarks, OnTheWindowAMarkTakesTheShownRevolutionsAngle) {
  test::CircularChart chart(600, 20000);
  test::FakeMarkList list;
  chart.marks->SetMarkList(&list);
  chart.axis->SetWindow(0, 3599);  // the page printed last
  chart.screen->SetFirstIndex(3600);
  chart.axis->UpdateIndexRange();
  const int64_t index = 7199 - 900;  // a quarter revolution before the newest shown point
  list.marks = {MarkAt(1, 0, index, 0x020000FF)};
  double cursorAngle = 0;
  chart.axis->CGCircleTrendAxis::IndexToAngle(index, cursorAngle);  // the cursor's angle
  ASSERT_DOUBLE_EQ(cursorAngle, kPi);                               // 9 o'clock
  test::RecordingDC dc(600, 600);
  chart.marks->Draw(dc.dc());
  const POINT c = chart.screen->CentreInRoot();
  int outerTop = 0, innerTop = 0;
  chart.graph->GetRadii(outerTop, innerTop);
  const int between = c.y - (outerTop + innerTop) / 2;
  EXPECT_EQ(dc.dc()->GetPixel(c.x - between, c.y), RGB(255, 0, 0));
  EXPECT_EQ(dc.dc()->GetPixel(c.x + between, c.y), RGB(255, 255, 255));  // not at 3 o'clock
}

}  // namespace
}  // namespace ost
