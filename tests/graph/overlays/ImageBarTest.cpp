// The image bar: spans placed in time (at least 5 pixels), drawn by state with the highlighted
// one last, the arrow only on wide closed spans, the mouse changing states and order, the
// printed number boxes, and far spans over a tiny view range held inside 64 bits.
#include <gtest/gtest.h>

#include <vector>

#include "graph/engine/NgTAxis.h"
#include "graph/overlays/NgImageBar.h"
#include "graph/overlays/NgImageInfo.h"
#include "platform/window/WindowMessages.h"
#include "tests/graph/overlays/OverlayFactory.h"
#include "tests/support/graph/RecordingDC.h"
#include "tests/support/screen/ImageBuilders.h"

namespace ost {
namespace {

SPreciseTime T(double seconds) { return PreciseTimeAddSeconds(SPreciseTime{1000000, 0.0}, seconds); }

using SpanFactory = test::OverlayFactory;

struct Listener : CGPrimitive {
  Listener() : CGPrimitive(nullptr, 0, 3, 0, 0, 0, 0) {}
  void OnNotify(int code, void* data) override { codes.push_back(code); }
  std::vector<int> codes;
};

class ImageBar : public ::testing::Test {
 protected:
  void SetUp() override {
    CGNgGraphImageBar::ResetSkinForTest();
    axis_.SetVisibleRange(T(0), T(200));  // 200 pixels: one pixel a second
    group_.AddListener(&listener_);
    bar_.SetTimeAxis(&axis_);
    bar_.BuildParts(&factory_);
  }
  CGNgImageInfo* Add(uint64_t key, double start, double end, int state) {
    CGNgImageInfo* e = group_.AddImage(key, 0, 0, nullptr, 0, T(start), T(end), 0.5);
    e->SetState(state);
    e->SetNumber(static_cast<int>(key));
    e->SetViewRange(T(0), T(200));
    return e;
  }
  CGNgImageBarButton* Span(int i) { return CGCast<CGNgImageBarButton>(bar_.GetChild(i)); }

  CGNgTAxis axis_{nullptr, 0, 3, 0, 0, 200, 20, 0};
  Listener listener_;  // outlives the group, which tells it when it goes
  CGNgImageInfoGroup group_{nullptr, 0};
  SpanFactory factory_;
  CGNgGraphImageBar bar_{nullptr, 0, 3, 0, 0, 200, 6};
};

TEST_F(ImageBar, SpansArePlacedInTimeAndAtLeastFivePixelsWide) {
  Add(1, 10, 50, kNgImageClosed);
  Add(2, 100, 101, kNgImageShown);   // one second: widened to 5
  Add(3, -30, 20, kNgImageShown);    // starts before the view
  bar_.SetGroup(&group_);
  ASSERT_EQ(bar_.GetChildCount(), 3);
  EXPECT_EQ(factory_.made, 0);  // the build's factory is not kept: later spans are the standard ones
  bar_.LayoutAll();
  const CGRect64 expected[] = {{10, 0, 50, 5}, {100, 0, 105, 5}, {-30, 0, 20, 5}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(Span(i)->GetEntry(), group_.GetEntry(i));
    EXPECT_EQ(Span(i)->Rect(), expected[i]) << i;
  }
  // An empty visible range keeps the places.
  axis_.SetVisibleRange(T(50), T(50));
  bar_.LayoutAll();
  EXPECT_EQ(Span(0)->Rect(), expected[0]);
}

TEST_F(ImageBar, PaintsByStateTheHighlightedLastAndArrowsOnlyOnWideClosedSpans) {
  Add(1, 10, 40, kNgImageClosed);
  Add(2, 60, 66, kNgImageClosed);  // 6 pixels: no arrow
  Add(3, 80, 120, kNgImageOpened);
  Add(4, 130, 170, kNgImageHighlighted);
  Add(5, 150, 190, kNgImageShown);  // overlaps the highlighted one, which is drawn over it
  bar_.SetGroup(&group_);
  bar_.LayoutAll();
  test::RecordingDC dc(200, 6);
  bar_.Paint(dc.dc());
  dc.dc()->SelectClipRgn(nullptr);
  const auto& skin = CGNgGraphImageBar::GetSkin(1);
  auto rgb = [&](COLORREF c) { return dc.dc()->DeviceColor(c); };
  EXPECT_EQ(dc.dc()->GetPixel(12, 4), rgb(skin[0]));  // closed fill beside the arrow
  EXPECT_EQ(dc.dc()->GetPixel(25, 1), rgb(skin[1]));  // the arrow at the centre, pointing down
  EXPECT_EQ(dc.dc()->GetPixel(63, 1), rgb(skin[0]));  // narrow: fill only
  EXPECT_EQ(dc.dc()->GetPixel(80, 0), rgb(skin[4]));  // opened: a two-row checkerboard
  EXPECT_EQ(dc.dc()->GetPixel(82, 0), rgb(skin[5]));
  EXPECT_EQ(dc.dc()->GetPixel(80, 2), rgb(skin[5]));
  EXPECT_EQ(dc.dc()->GetPixel(160, 2), rgb(skin[3]));  // highlighted over shown
  EXPECT_EQ(dc.dc()->GetPixel(180, 2), rgb(skin[2]));
  EXPECT_EQ(dc.dc()->GetPixel(5, 2), rgb(0x25E5E5E));  // the bar's own background
}

// An opened entry spanning decades at one pixel a second: only the bar's width of checker cells is
// drawn, in the phase of the span's own left edge.
TEST_F(ImageBar, AnOpenedSpanFarWiderThanTheBarDrawsOnlyItsVisibleCells) {
  Add(1, -999997, 1000000000, kNgImageOpened);
  bar_.SetGroup(&group_);
  bar_.LayoutAll();
  test::RecordingDC dc(200, 6);
  bar_.Paint(dc.dc());
  dc.dc()->SelectClipRgn(nullptr);
  const auto& skin = CGNgGraphImageBar::GetSkin(1);
  auto rgb = [&](COLORREF c) { return dc.dc()->DeviceColor(c); };
  // The left edge is 3 modulo 4: cells start at x = 3, 7, ... up to the bar's right end.
  for (int x : {3, 7, 195, 199}) {
    EXPECT_EQ(dc.dc()->GetPixel(x, 0), rgb(skin[4])) << x;
    EXPECT_EQ(dc.dc()->GetPixel(x, 2), rgb(skin[5])) << x;
  }
  for (int x : {1, 5, 197}) EXPECT_EQ(dc.dc()->GetPixel(x, 0), rgb(skin[5])) << x;
}

TEST_F(ImageBar, PressShowsAClosedMarkAndAReleaseReordersAndAsksForARedraw) {
  Add(1, 10, 40, kNgImageClosed);
  Add(2, 20, 60, kNgImageShown);
  bar_.SetGroup(&group_);
  bar_.LayoutAll();
  CGNgImageInfo* first = group_.GetEntry(0);
  CGNgImageInfo* second = group_.GetEntry(1);

  bar_.OnLButtonDown(0, {45, 2});  // the second span (the first one ends at 40)
  bar_.OnLButtonUp(0, {45, 2});
  EXPECT_EQ(group_.GetEntry(0), second);  // to the front
  // Back to shown for the new order, then highlighted again: the pointer is still over it.
  EXPECT_EQ(second->GetState(), kNgImageHighlighted);
  EXPECT_EQ(listener_.codes, std::vector<int>{kNgImageNotifyChanged});

  listener_.codes.clear();
  bar_.OnLButtonDown(0, {12, 2});  // the closed one is shown on the press
  EXPECT_EQ(first->GetState(), kNgImageShown);
  bar_.OnLButtonUp(MK_SHIFT, {12, 2});  // with Shift: to the back, where it already is
  EXPECT_EQ(group_.GetEntry(1), first);
  EXPECT_EQ(first->GetState(), kNgImageHighlighted);  // the order did not change: stays highlighted
  EXPECT_EQ(listener_.codes, std::vector<int>{kNgImageNotifyChanged});  // the press counts

  // A release outside the pressed span changes nothing.
  listener_.codes.clear();
  bar_.OnLButtonDown(0, {45, 2});
  bar_.OnLButtonUp(0, {150, 2});
  EXPECT_TRUE(listener_.codes.empty());
}

TEST_F(ImageBar, PrintedNumberBoxesOnlyInTheViewRangeAndAtTheLeftEdge) {
  Add(1, 10, 60, kNgImageShown);
  Add(2, 40, 90, kNgImageShown);      // overlaps box 1
  // Ends just before the printed span, inside its own view range: a box at the left edge.
  Add(3, -100, -1, kNgImageShown)->SetViewRange(T(-100), T(200));
  Add(4, 120, 160, kNgImageClosed);   // closed: not in view range, no box
  bar_.SetGroup(&group_);
  axis_.SetPrintSpan(T(0), T(200));
  axis_.SetPrintRect(CGRect64{0, 0, 200, 20});
  bar_.SetPrintRect(CGRect64{0, 0, 200, 12});
  bar_.ScalePrintLayoutAll(1);
  test::RecordingDC dc(200, 12);
  bar_.PrintPaint(dc.dc(), nullptr);
  dc.dc()->SelectClipRgn(nullptr);
  ASSERT_EQ(group_.GetSortedCount(), 3);
  EXPECT_EQ(group_.GetSorted(0)->GetNumber(), 1);
  EXPECT_EQ(group_.GetSorted(2)->GetNumber(), 3);
  const COLORREF black = dc.dc()->DeviceColor(CG_BLACK);
  EXPECT_EQ(dc.dc()->GetPixel(0, 1), black);    // the edge box of mark 3
  EXPECT_EQ(dc.dc()->GetPixel(12, 1), black);   // mark 1
  EXPECT_EQ(dc.dc()->GetPixel(85, 1), black);   // mark 2
  EXPECT_NE(dc.dc()->GetPixel(140, 6), black);  // the closed mark prints nothing
  // Some white number pixels inside each of the three boxes.
  auto whiteIn = [&](int left, int right) {
    for (int x = left; x < right; ++x)
      for (int y = 0; y < 12; ++y)
        if (dc.dc()->GetPixel(x, y) == dc.dc()->DeviceColor(0x2FFFFFF)) return true;
    return false;
  };
  EXPECT_TRUE(whiteIn(0, 10));
  EXPECT_TRUE(whiteIn(10, 40));
  EXPECT_TRUE(whiteIn(60, 90));
}

// A view range of a few femtoseconds puts far marks at pixel positions past 64 bits: their edges
// are held at 2^50 pixels, so a left plus a width (and the parents' offsets) never overflows,
// a span still covers what it covered, and painting, printing and the mouse work (the shape of
// two fuzz findings: signed overflow adding a span's width to its left).
TEST_F(ImageBar, FarSpansOverATinyViewRangeAreHeldInsideTheirBounds) {
  const SPreciseTime from{1000000, 0.25}, to{1000000, 0.25 + 4e-15};
  const int64_t limit = int64_t{1} << 50;
  struct Row {
    SPreciseTime start, end;
    int64_t left, right;  // the expected edges, 0 for "near the axis"
  } rows[] = {
      {{INT32_MAX, 0.0}, {INT32_MAX, 0.5}, limit, limit + 5},                    // far right, at least 5 wide
      {{INT32_MIN, 0.0}, {INT32_MIN, 0.5}, -limit, -limit + 5},                  // far left
      {{INT32_MIN, 0.0}, {INT32_MAX, 0.0}, -limit, limit},                       // covers the view
      {{1000000, 0.25}, {INT32_MAX, 0.0}, 0, limit},                             // from the view's start on
  };
  for (uint64_t i = 0; i < 4; ++i) {
    CGNgImageInfo* e = group_.AddImage(i + 1, 0, 0, nullptr, 0, rows[i].start, rows[i].end, 0.5);
    e->SetState(i % 2 ? kNgImageClosed : kNgImageOpened);
    e->SetViewRange(from, to);
  }
  axis_.SetVisibleRange(from, to);
  axis_.SetPrintSpan(from, to);
  axis_.SetPrintRect(CGRect64{0, 0, 200, 20});
  bar_.SetGroup(&group_);
  bar_.LayoutAll();
  for (int i = 0; i < 4; ++i) {
    const CGRect64& r = Span(i)->Rect();
    EXPECT_EQ(r.left, rows[i].left) << i;
    if (i < 2)
      EXPECT_GE(r.right, rows[i].right) << i;
    else
      EXPECT_EQ(r.right, rows[i].right) << i;
  }
  test::RecordingDC dc(200, 6);
  bar_.Paint(dc.dc());
  bar_.OnMouseOver({100, 2});
  bar_.OnLButtonDown(0, {100, 2});
  bar_.OnLButtonUp(0, {100, 2});
  bar_.SetPrintRect(CGRect64{0, 0, 200, 12});
  for (int scale : {1, 3}) {
    bar_.ScalePrintLayoutAll(scale);
    for (int i = 0; i < 4; ++i) {
      CGRect64 r;
      Span(i)->GetPrintRectInRoot(&r);
      EXPECT_LE(r.left, limit) << i;
      EXPECT_GE(r.left, -limit) << i;
      EXPECT_GE(r.right, r.left) << i;
    }
    test::RecordingDC print(200, 12);
    bar_.PrintPaint(print.dc(), nullptr);
  }
}

}  // namespace
}  // namespace ost
