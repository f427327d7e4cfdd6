// The plot area: content width by zoom, strip scrolling against a full repaint (judged by the
// blits and the polylines a scroll sends), the selected painter painted last, and the scroll
// position brought back when the data shrinks.
#include <gtest/gtest.h>

#include "tests/graph/GraphFixture.h"
#include "tests/support/graph/RecordingDC.h"
#include "tests/support/screen/fixture/ScreenFixture.h"

namespace ost {
namespace {

TEST(Plot, ContentWidthFollowsZoomAndSampleCount) {
  struct Case {
    int zoom, samples;
    int64_t width;
  } cases[] = {{-3, 100, 298}, {7, 100, 15}, {1, 100, 100}, {7, 98, 14}, {-2, 1, 1}, {5, 0, 0}, {-4, 0, 0}};
  for (const Case& c : cases) {
    test::GraphParts<> parts;
    parts.Build(nullptr, 0, 0, 400, 300, c.samples);
    parts.time->SetZoom(c.zoom);
    parts.plot->UpdateContentSize();
    EXPECT_EQ(parts.plot->GetContentSize().cx, c.width) << c.zoom << " x " << c.samples;
    delete parts.graph;
  }
}

TEST(Plot, ShrinkingDataBringsTheScrollBack) {
  test::GraphParts<> parts;
  parts.Build(nullptr, 0, 0, 400, 300, 1000);
  parts.plot->SetPosSize(10, 10, 300, 200);
  parts.plot->UpdateContentSize();
  parts.plot->SetScrollPosition(650, 0);
  EXPECT_EQ(parts.plot->GetScrollPosition().x, 650);
  parts.plot->SetSampleCount(500);
  parts.plot->UpdateContentSize();
  EXPECT_EQ(parts.plot->GetScrollPosition().x, 200) << "the last sample at the right edge";
  parts.plot->SetSampleCount(100);
  parts.plot->UpdateContentSize();
  EXPECT_EQ(parts.plot->GetScrollPosition().x, 0);
  delete parts.graph;
}

TEST(Plot, ScrollsBelowThreeQuartersShiftAndRepaintAStrip) {
  test::TestScreen screen({.client = {640, 360}});
  auto* root = screen.Show<test::GraphRoot>(640, 360, 5000);
  auto& parts = root->parts;
  const int64_t w = parts.plot->GetWidth();
  ASSERT_GT(w, 100);
  test::RecordingDC rec(4, 4);  // watches the blits of the back buffer
  struct Case {
    int64_t by;
    bool shifted;
  } cases[] = {{w / 4 * 3, false}, {w / 4 * 3 - 1, true}, {-(w / 4 * 3 - 1), true}, {-(w / 4 * 3), false}, {1, true}};
  int64_t position = 2000;
  parts.graph->ScrollToX(position);
  for (const Case& c : cases) {
    rec.Clear();
    auto& channel = *parts.channels[0];
    channel.sampleCalls = 0;
    position += c.by;
    parts.graph->ScrollToX(position);
    ASSERT_EQ(parts.plot->GetScrollPosition().x, position);
    if (c.shifted) {
      ASSERT_EQ(rec.blits.size(), 1u) << c.by;
      RECT plot;
      parts.plot->GetRectInRoot(&plot);
      const int64_t moved = w - (c.by < 0 ? -c.by : c.by);
      EXPECT_EQ(rec.blits[0].destination.right - rec.blits[0].destination.left, moved);
      EXPECT_EQ(rec.blits[0].destination.left, c.by > 0 ? plot.left : plot.left - c.by);
      EXPECT_EQ(rec.blits[0].source.x, c.by > 0 ? plot.left + c.by : plot.left);
      // Only the exposed strip's samples (and one beyond each side) were read.
      const int64_t strip = c.by < 0 ? -c.by : c.by;
      EXPECT_LE(channel.sampleCalls, strip + 4) << c.by;
    } else {
      EXPECT_TRUE(rec.blits.empty()) << c.by;
      EXPECT_GE(channel.sampleCalls, w) << c.by;
    }
  }
  // The strip repaint leaves the same pixels as a full repaint.
  cairo_surface_t* shifted = screen.Capture();
  parts.graph->PaintToBackBuffer();
  parts.graph->CopyToWindow();
  screen.Pump();
  cairo_surface_t* full = screen.Capture();
  RECT plot;
  parts.plot->GetRectInRoot(&plot);
  int differing = 0;
  cairo_surface_flush(shifted);
  cairo_surface_flush(full);
  const int stride = cairo_image_surface_get_stride(full);
  for (int y = plot.top; y < plot.bottom; ++y)
    for (int x = plot.left; x < plot.right; ++x) {
      const auto* a = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(shifted) + y * stride) + x;
      const auto* b = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(full) + y * stride) + x;
      differing += (*a & 0xFFFFFF) != (*b & 0xFFFFFF);
    }
  cairo_surface_destroy(shifted);
  cairo_surface_destroy(full);
  EXPECT_EQ(differing, 0);
}

TEST(Plot, SelectedPainterIsPaintedLast) {
  for (int selected : {0, 1, 2}) {
    test::GraphParts<> parts;
    parts.Build(nullptr, 0, 0, 600, 300, 50);
    parts.graph->LayoutAll();
    parts.plot->SelectChannel(selected);
    test::RecordingDC rec(600, 300);
    parts.plot->Paint(rec.dc());
    ASSERT_EQ(rec.polylines.size(), 3u);
    // Each channel lies in its own third of the axis: the last polyline is the selected one's.
    int64_t expectedRow = -1;
    int status = 0;
    expectedRow = parts.axes[static_cast<size_t>(selected)]->ValueToPixelY(10 + selected * 30, status);
    CGPoint64 origin;
    parts.plot->GetOriginInRoot(&origin);
    EXPECT_EQ(rec.polylines.back().front().y, expectedRow + origin.y) << selected;
    delete parts.graph;
  }
}

}  // namespace
}  // namespace ost
