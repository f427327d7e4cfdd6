// The circular cursor: the hit circle, plain, Ctrl and Shift presses and their events, index 0
// for the point before the window, the line straight up without data, the circle and span
// marks (capsules, bulging outwards on an inverted scale), the style source and print colours.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "graph/circle/CircleCursor.h"
#include "graph/circle/CircleData.h"
#include "tests/graph/circle/CircleChart.h"
#include "tests/support/graph/FakeChannel.h"
#include "tests/support/graph/RecordingDC.h"
#include "platform/window/WindowMessages.h"
#include "ui/framework/Draw.h"

namespace ost {
namespace {

int changed = 0;

// A 300-pixel chart whose screen holds the cursor first and one painter over 100 samples.
struct CursorChart {
  explicit CursorChart(int samples = 100) : chart(300) {
    CGCircleCursor::ResetDrag();
    chart.screen->SetPosSize(0, 0, 300, 300);
    cursor = new CGNgCircleCursor(chart.screen, 0, 3);
    cursor->SetPosSize(0, 0, 300, 300);
    cursor->SetDataCount(samples);
    rings = new CGCircleYAxis(chart.graph.get(), 0, 3, 150, 30, 8, 100, 0x02FFFFFF);
    rings->SetRange(0.0, 100.0);
    data = new CGNgCircleData(chart.screen, 0, 3, 1, chart.axis, rings, &channel, 0x020000FF);
    data->SetPosSize(0, 0, 300, 300);
    channel.SetValues(std::vector<double>(static_cast<size_t>(samples), 50.0));
    chart.screen->count = samples;
    chart.axis->SetRevolutionSeconds(100);
    chart.axis->UpdateIndexRange();
    changed = 0;
    cursor->AddEventHandler(CG_EVENT_VALUE_CHANGED, [](CGPrimitive*, int, void*) { ++changed; });
  }
  test::CircleChart chart;
  test::FakeChannel channel;
  CGNgCircleCursor* cursor = nullptr;
  CGCircleYAxis* rings = nullptr;
  CGNgCircleData* data = nullptr;
};

TEST(CircleCursor, PressesInsideTheHitCircle) {
  CursorChart c;
  c.cursor->OnLButtonDown(0, CGPoint64{5, 5});
  EXPECT_EQ(c.cursor->GetFirst(), -1);
  EXPECT_EQ(changed, 0);
  EXPECT_EQ(c.cursor->IsDragging(), 0);
  // Older samples run counter-clockwise from the newest (99) at the top: nine o'clock is 74,
  // six o'clock 49, three o'clock 24.
  const struct {
    uint32_t flags;
    CGPoint64 at;
    int64_t first, second;
  } presses[] = {
      {0, {250, 150}, 24, 24},            // plain: both
      {MK_CONTROL, {150, 250}, 24, 49},   // Ctrl: the second
      {MK_SHIFT, {50, 150}, 74, 49},      // Shift: the first
      {0, {151, 40}, 99, 99},
  };
  int events = 0;
  for (const auto& p : presses) {
    c.cursor->OnLButtonDown(p.flags, p.at);
    EXPECT_EQ(c.cursor->GetFirst(), p.first) << p.at.x << "," << p.at.y;
    EXPECT_EQ(c.cursor->GetSecond(), p.second) << p.at.x << "," << p.at.y;
    EXPECT_EQ(changed, ++events);
  }
  // A drag moves the position the press chose; the same index fires nothing.
  c.cursor->OnLButtonDown(MK_CONTROL, CGPoint64{250, 150});
  EXPECT_EQ(CGCircleCursor::DraggedPosition(), 1);
  const int before = changed;
  c.cursor->OnMouseMove(0, CGPoint64{250, 151});
  EXPECT_EQ(changed, before);
  c.cursor->OnMouseMove(0, CGPoint64{150, 250});
  EXPECT_EQ(c.cursor->GetSecond(), 49);
  EXPECT_EQ(changed, before + 1);
  c.cursor->OnLButtonUp(0, CGPoint64{50, 150});
  EXPECT_EQ(c.cursor->GetSecond(), 74);
  EXPECT_EQ(c.cursor->GetFirst(), 99);

  // Without a second position Ctrl is a plain press.
  CursorChart fresh;
  fresh.cursor->OnLButtonDown(MK_CONTROL, CGPoint64{250, 150});
  EXPECT_EQ(fresh.cursor->GetFirst(), 24);
  EXPECT_EQ(fresh.cursor->GetSecond(), 24);
  // A point before the window's first sample: the first index; -1 never comes out.
  CursorChart few(10);
  EXPECT_EQ(few.cursor->PointToIndex(CGPoint64{50, 150}), 0);
}

TEST(CircleCursor, LinesAndMarksOnTheScreen) {
  CursorChart c;
  c.cursor->SetFirst(99);
  c.cursor->SetSecond(99);
  test::RecordingDC dc(300, 300);
  c.cursor->Draw(dc.dc());
  // The line straight up from the inner circle to the outer ring, the mark on the curve.
  EXPECT_EQ(dc.dc()->GetPixel(150, 100), RGB(0, 0xFF, 0xFF));
  int status = 0;
  const int row = c.rings->ValueToPixelY(50, status);
  EXPECT_EQ(dc.dc()->GetPixel(152, row), RGB(0xFF, 0xFF, 0));

  // No data: the line still points straight up.
  CursorChart empty(0);
  empty.channel.SetValues({});
  empty.cursor->SetFirst(5);
  empty.cursor->SetSecond(5);
  test::RecordingDC dc2(300, 300);
  empty.cursor->Draw(dc2.dc());
  EXPECT_EQ(dc2.dc()->GetPixel(150, 100), RGB(0, 0xFF, 0xFF));

  // The engine's style replaces the colours.
  struct Style : ICGNgCursorStyleSource {
    bool GetSkin(int, CGNgCursorStyle& out) const override {
      out.lineColor = 0x02008000;
      out.markColor = 0x020000FF;
      return true;
    }
  } style;
  ICGNgCursorStyleSource* previous = CGNgSetCursorStyleSource(&style);
  test::RecordingDC dc3(300, 300);
  c.cursor->Draw(dc3.dc());
  EXPECT_EQ(dc3.dc()->GetPixel(150, 100), RGB(0, 0x80, 0));
  CGNgSetCursorStyleSource(previous);
}

TEST(CircleCursor, SpanCapsules) {
  const double pi = std::numbers::pi;
  POINT outline[14];
  // Min equal to max: two touching half circles, a circle of 6 pixels.
  CGNgCircleCursor::SpanOutline(POINT{150, 50}, POINT{150, 50}, pi / 2, 3, outline);
  int minX = 1000, maxX = -1000, minY = 1000, maxY = -1000;
  for (const POINT& p : outline) {
    minX = std::min<int>(minX, p.x), maxX = std::max<int>(maxX, p.x);
    minY = std::min<int>(minY, p.y), maxY = std::max<int>(maxY, p.y);
  }
  EXPECT_EQ(maxX - minX, 6);
  EXPECT_EQ(maxY - minY, 6);

  for (bool inverted : {false, true}) {
    CursorChart c;
    c.data->SetDisplayMode(2);
    c.cursor->SetMarkStyle(2);
    if (inverted) c.rings->SetRange(100.0, 0.0);
    c.channel.Store().minimums = std::vector<double>(100, 20.0);
    c.channel.Store().maximums = std::vector<double>(100, 80.0);
    c.cursor->SetFirst(99);
    c.cursor->SetSecond(99);
    test::RecordingDC dc(300, 300);
    c.cursor->Draw(dc.dc());
    // One capsule for each of the two positions.
    ASSERT_EQ(dc.PolygonCounts(), (std::vector<int>{14, 14})) << inverted;
    const auto& p = dc.polygons[0];
    // The first seven points bulge past the end farther from the centre, the last seven past
    // the nearer one, whichever value each end shows.
    EXPECT_LT(p[3].y, p[10].y) << inverted;
    EXPECT_LT(p[3].y, p[0].y) << inverted;
    EXPECT_GT(p[10].y, p[7].y) << inverted;
  }
}

TEST(CircleCursor, PrintColours) {
  for (bool color : {true, false}) {
    CursorChart c;
    c.chart.screen->SetPrintPosSize(0, 0, 300, 300);
    c.cursor->SetPrintPosSize(0, 0, 300, 300);
    c.rings->SetPrintPosSize(150, 30, 8, 100);
    c.cursor->SetFirst(99);
    c.cursor->SetSecond(99);
    CGSetColorPrint(color);
    test::RecordingDC dc(300, 300);
    c.cursor->PrintDraw(dc.dc(), nullptr);
    EXPECT_EQ(dc.dc()->GetPixel(150, 100), color ? RGB(0, 0, 0x99) : RGB(0, 0, 0)) << color;
  }
  CGSetColorPrint(true);
}

}  // namespace
}  // namespace ost
