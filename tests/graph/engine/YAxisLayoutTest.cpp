// The value-axis columns: the zone layouts' bands, shared and separate columns, column widths
// from the label widths, and the exchange that brings the selected axis's column into print.
#include <gtest/gtest.h>

#include "graph/engine/NgYAxisManager.h"
#include "ui/framework/FrameworkText.h"

namespace ost {
namespace {

// The base font size is process-wide: each test puts it back.
struct BaseFontSize {
  explicit BaseFontSize(int size) : old(CGGetBaseFontSize()) { CGSetBaseFontSize(size); }
  ~BaseFontSize() { CGSetBaseFontSize(old); }
  int old;
};

struct Strip {
  explicit Strip(int axes, int expanded = 1) : manager(nullptr, 0, 3, 0, 0, 200, 400) {
    for (int i = 0; i < axes; ++i) {
      auto* axis = new CGNgYAxis(&manager, 0, 3, 0, 0, 20, 100, 0);
      axis->SetExpandedState(expanded);
      axis->SetRange(0.0, 100.0);
    }
    manager.SetPlotArea(0, 400);
  }
  CGNgYAxisManager manager;
};

TEST(NgYAxisManager, ColumnsOfCollapsedAxesSideBySide) {
  const BaseFontSize font(14);
  Strip strip(3);
  strip.manager.SetDisplayKind(kNgZoneFull);
  EXPECT_EQ(strip.manager.LayoutAndGetWidth(), 86);  // three columns of 27 and 5
  EXPECT_EQ(strip.manager.LayoutAndGetWidth(), 86);  // settled: the same on a second pass
  for (int i = 0; i < 3; ++i) {
    CGRect64 r;
    strip.manager.GetAxis(i)->GetRect(&r);
    EXPECT_EQ(strip.manager.ColumnOf(i), i);
    EXPECT_EQ(r.right - r.left, 27);
    EXPECT_EQ(r.left, 27 * (2 - i));  // the highest column at the left
  }

  // Auto zone: the bands do not overlap, so all three share column 0 after the next pass.
  strip.manager.SetDisplayKind(kNgZoneAuto);
  strip.manager.LayoutColumns();
  strip.manager.LayoutColumns();
  const double bands[3][2] = {{0, 0.31666666}, {0.34166666, 0.65833333}, {0.68333333, 1}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(strip.manager.ColumnOf(i), 0) << i;
    EXPECT_NEAR(strip.manager.GetAxis(i)->GetBandTop(), bands[i][0], 1e-6);
    EXPECT_NEAR(strip.manager.GetAxis(i)->GetBandBottom(), bands[i][1], 1e-6);
  }
  EXPECT_EQ(strip.manager.LayoutAndGetWidth(), 32);
}

TEST(NgYAxisManager, SlideZoneBands) {
  struct Row {
    int axes;
    double height, step;
  } rows[] = {{13, 0.7, 0.025}, {12, 0.725, 0.025}, {1, 1.0, 0.025}, {20, 0.7, 0.3 / 19}};
  for (const Row& r : rows) {
    Strip strip(r.axes);
    strip.manager.SetDisplayKind(kNgZoneSlide);
    const CGNgYAxis* first = strip.manager.GetAxis(0);
    const CGNgYAxis* last = strip.manager.GetAxis(r.axes - 1);
    EXPECT_NEAR(first->GetBandBottom() - first->GetBandTop(), r.height, 1e-9) << r.axes;
    EXPECT_NEAR(first->GetBandTop(), (r.axes - 1) * r.step, 1e-9) << r.axes;  // the first lies lowest
    EXPECT_NEAR(last->GetBandTop(), 0.0, 1e-9) << r.axes;
  }
}

TEST(NgYAxisManager, HiddenAxesAndTheSelectedColumn) {
  const BaseFontSize font(14);
  Strip strip(4, 2);
  strip.manager.GetAxis(1)->SetState(0);
  strip.manager.LayoutColumns();
  EXPECT_EQ(strip.manager.ColumnOf(1), -1);
  EXPECT_EQ(strip.manager.ColumnOf(3), 2);
  // Expanded columns are wider: (label width + 2) x 7 + 15.
  CGRect64 r;
  strip.manager.GetAxis(0)->GetRect(&r);
  EXPECT_EQ(r.right - r.left, CGNgYAxisManager::ColumnWidth(strip.manager.GetAxis(0)->GetLabelWidth(), 7.0, true));
  strip.manager.SetSelectedAxis(3);
  strip.manager.SwapWithSelectedColumn(1);
  EXPECT_EQ(strip.manager.ColumnOf(3), 1);
  EXPECT_EQ(strip.manager.ColumnOf(2), 2);
}

}  // namespace
}  // namespace ost
