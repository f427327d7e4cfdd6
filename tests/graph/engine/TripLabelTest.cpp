// Trip labels beside the plot: drawn and hit only while the value maps inside the axis's value
// area above its bottom row, the font shrinking to fit down to 1 pixel, the Large mode's label
// hanging below the line near the top, the contrast colour, and the label on paper.
#include <gtest/gtest.h>

#include "graph/engine/NgGraphScreen.h"
#include "graph/engine/NgTrip.h"
#include "graph/engine/NgYAxis.h"
#include "tests/support/graph/RecordingDC.h"
#include "tests/support/screen/PinnedFonts.h"
#include "tests/support/screen/fixture/ScreenFixture.h"
#include "ui/framework/FontSizeType.h"
#include "ui/framework/Group.h"

namespace ost {
namespace {

constexpr COLORREF kFill = RGB(0, 0, 200);
constexpr COLORREF kBlack = RGB(0, 0, 0);

struct Axes : INgValueAxes {
  CGNgYAxis* axis = nullptr;
  int GetYAxisCount() const override { return 1; }
  CGNgYAxis* GetYAxisAt(int i) const override { return i == 0 ? axis : nullptr; }
};

// A 60-pixel trip column beside a 200-row value axis of 0..100.
struct TripColumn {
  TripColumn() : axis(nullptr, 0, 3, 0, 0, 20, 200, 0), column(nullptr, 0, 3, 0, 0, 60, 200, 0, 0, kFill) {
    axis.SetRange(0.0, 100.0);
    axes.axis = &axis;
    trip = new CGNgTrip(&column, 0, 3, nullptr, RGB(255, 0, 0), 12, 50.0);
    trip->SetValueAxis(0, &axes);
  }
  int Y(double v) const {
    int status = 0;
    return axis.ValueToPixelY(v, status);
  }
  CGNgYAxis axis;
  CGGroup column;
  Axes axes;
  CGNgTrip* trip;
};

TEST(NgTrip, LabelOnlyInsideTheValueAreaAboveItsBottomRow) {
  ASSERT_TRUE(test::UsePinnedFonts());
  test::TestScreen screen;  // the root master with its font cache
  TripColumn t;
  struct Row {
    const char* name;
    double value;
    bool shown;
  } rows[] = {{"middle", 50, true},
              {"top row", 100, true},
              {"bottom row", 0, false},
              {"above", 120, false},
              {"below", -5, false}};
  for (const Row& r : rows) {
    t.trip->SetValue(r.value);
    POINT p;
    bool outside = true;
    t.trip->GetLabelPlace(p, outside);
    EXPECT_EQ(!outside, r.shown) << r.name;
    test::RecordingDC rec(80, 220, kBlack);
    t.trip->DrawLabel(rec.dc());
    const int y = std::clamp(t.Y(r.value), 0, 199);
    EXPECT_EQ((rec.dc()->GetPixel(8, y) & 0xFFFFFF) == kFill, r.shown) << r.name;
    EXPECT_EQ(t.trip->HitTest(CGPoint64(20, y), CG_STATE_ACTIVE), r.shown) << r.name;
  }
  // A hidden trip, or one whose axis is hidden, shows nothing.
  t.trip->SetValue(50);
  t.axis.SetState(0);
  EXPECT_FALSE(t.trip->IsActive());
  t.axis.SetState(3);
  t.trip->SetShown(false);
  EXPECT_FALSE(t.trip->IsActive());
  EXPECT_FALSE(t.trip->HitTest(CGPoint64(20, t.Y(50)), 0));
}

TEST(NgTrip, FontShrinksToFitDownToOnePixel) {
  ASSERT_TRUE(test::UsePinnedFonts());
  test::TestScreen screen;  // the root master with its font cache
  test::RecordingDC rec(80, 40);
  const CString text(u"12345.678");
  EXPECT_EQ(CGNgTrip::FitFontHeight(rec.dc(), text, 12, 1000), 12);
  const int fitted = CGNgTrip::FitFontHeight(rec.dc(), text, 12, 40);
  EXPECT_LT(fitted, 12);
  EXPECT_GT(fitted, 1);
  EXPECT_EQ(CGNgTrip::FitFontHeight(rec.dc(), text, 12, 0), 1);
  EXPECT_EQ(CGNgTrip::FitFontHeight(rec.dc(), text, 12, -10), 1);
  // A column narrower than the smallest text still gets its label, and the drawing ends.
  TripColumn t;
  t.column.SetWidth(6);
  t.trip->SetValue(50.0);
  test::RecordingDC narrow(80, 220, kBlack);
  t.trip->DrawLabel(narrow.dc());
  EXPECT_NE(narrow.dc()->GetPixel(4, t.Y(50.0)) & 0xFFFFFF, kBlack);
}

TEST(NgTrip, NearTheTopTheLargeModeLabelHangsBelow) {
  ASSERT_TRUE(test::UsePinnedFonts());
  test::TestScreen screen;  // the root master with its font cache
  struct Row {
    int mode;
    bool above, below;
  } rows[] = {{0, true, false}, {1, false, true}};
  for (const Row& r : rows) {
    CGFontSizeType::SetMode(r.mode);
    TripColumn t;
    t.column.SetWidth(120);
    t.trip->SetValue(97.0);
    const int y = t.Y(97);
    test::RecordingDC rec(140, 220, kBlack);
    t.trip->DrawLabel(rec.dc());
    // Normal: a 12-row box centred on the line (cut at the top); Large: a 24-row box below it.
    EXPECT_EQ((rec.dc()->GetPixel(8, y - 3) & 0xFFFFFF) == kFill, r.above) << r.mode;
    EXPECT_EQ((rec.dc()->GetPixel(8, y + 16) & 0xFFFFFF) == kFill, r.below) << r.mode;
    EXPECT_TRUE(t.trip->HitTest(CGPoint64(20, y + 2), CG_STATE_ACTIVE)) << r.mode;
    EXPECT_EQ(t.trip->HitTest(CGPoint64(20, y + 16), CG_STATE_ACTIVE), r.below) << r.mode;
  }
  CGFontSizeType::SetMode(0);
}

TEST(NgTrip, PrintedLabelInsideTheValueAreaOnly) {
  ASSERT_TRUE(test::UsePinnedFonts());
  test::TestScreen screen;
  TripColumn t;
  // Top-level elements take their print rectangles from their owner: the same as on screen.
  t.axis.SetPrintRect(CGRect64(0, 0, 20, 200));
  t.column.SetPrintRect(CGRect64(0, 0, 60, 200));
  t.column.ScalePrintLayoutAll(1);
  struct Row {
    double value;
    bool printed;
  } rows[] = {{50.0, true}, {0.0, false}, {150.0, false}};
  for (const Row& r : rows) {
    t.trip->SetValue(r.value);
    test::RecordingDC rec(80, 220, kBlack);
    t.trip->PrintDraw(rec.dc(), nullptr);
    // The box is filled white on paper.
    EXPECT_EQ((rec.dc()->GetPixel(8, std::clamp(t.Y(r.value), 0, 199)) & 0xFFFFFF) == RGB(255, 255, 255), r.printed)
        << r.value;
  }
}

TEST(NgTrip, ContrastColourOfTheBackground) {
  EXPECT_EQ(CGNgTrip::ContrastColor(RGB(200, 184, 0)), CG_WHITE);  // 384 exactly
  EXPECT_EQ(CGNgTrip::ContrastColor(RGB(200, 200, 200)), CG_BLACK);
  EXPECT_EQ(CGNgTrip::ContrastColor(RGB(128, 128, 128)), CG_WHITE);
  EXPECT_EQ(CGNgTrip::ContrastColor(RGB(129, 128, 128)), CG_BLACK);
}

}  // namespace
}  // namespace ost
