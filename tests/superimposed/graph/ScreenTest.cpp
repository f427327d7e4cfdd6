// The dual plot screen on a hosted root: the out-of-data shading of both sources by pixel
// probes, each source's waves clipped to its own data, the lazy refresh by read counters, the
// progress thresholds with the refresh hook, and the empty drawing order without a selection.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "graph/engine/NgTAxis.h"
#include "superimposed/graph/DualGraphScreen.h"
#include "tests/superimposed/graph/DualFixture.h"
#include "tests/support/screen/fixture/ScreenFixture.h"

namespace ost {
namespace {

using test::At;
using test::kOriginA;
using test::kOriginB;

class DualScreenTest : public ::testing::Test {
 protected:
  void SetUp() override { CGDualWaveform::ResetHooks(); }
  void TearDown() override { CGDualWaveform::ResetHooks(); }

  // Source 0: data [0, 200] s of A in a window from -100 s; source 1: data [0, 600] s of B in a
  // window from -400 s; both 600 s wide, so source 0's data ends at half the plot and source 1's
  // begins at two thirds.
  void ShowApart(bool shown) {
    root = screen.Show<test::DualRoot>();
    root->Bind({&a, &b}, 1);
    if (!shown) {
      root->states[0].shown = root->states[1].shown = 0;
      root->area->SetChannelRecords(2, root->states.data(), 1, 2, root->axes.data(), 1);
    }
    root->Source(0, kOriginA, At(kOriginA, 200), At(kOriginA, -100), 600);
    root->Source(1, kOriginB, At(kOriginB, 600), At(kOriginB, -400), 600);
    root->Graph()->SetSelection(0, 0);
    root->area->LayoutAll();
    root->Redraw();
    screen.Pump();
  }

  // The client x of a time of a source, and a row in the middle of the plot.
  int X(int source, const SPreciseTime& t) const {
    return static_cast<int>(root->Graph()->GetTimeAxis(source)->PreciseTimeToRootX(t));
  }
  int MidRow() const {
    CGRect64 r;
    root->Graph()->GetScreen()->GetRectInRoot(&r);
    return static_cast<int>((r.top + r.bottom) / 2);
  }

  // Every pixel of the host's composite at once (a probe per capture would take seconds).
  std::vector<COLORREF> Frame(int* width) const {
    cairo_surface_t* c = screen.Capture();
    const int w = cairo_image_surface_get_width(c), h = cairo_image_surface_get_height(c);
    cairo_surface_flush(c);
    std::vector<COLORREF> out(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
      const auto* row = cairo_image_surface_get_data(c) + static_cast<ptrdiff_t>(y) * cairo_image_surface_get_stride(c);
      for (int x = 0; x < w; ++x) {
        uint32_t v;
        std::memcpy(&v, row + static_cast<ptrdiff_t>(x) * 4, 4);
        out[static_cast<size_t>(y) * w + x] = RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
      }
    }
    cairo_surface_destroy(c);
    *width = w;
    return out;
  }

  test::TestScreen screen{{.client = {800, 400}}};
  test::GridChannel a{kOriginA, 1.0, 201}, b{kOriginB, 1.0, 601};
  test::DualRoot* root = nullptr;
};

TEST_F(DualScreenTest, ShadesOutsideBothSourcesAndTheGapBetweenThem) {
  ShowApart(false);
  const int y = MidRow();
  const COLORREF left = screen.Pixel(X(0, At(kOriginA, -50)), y);
  const COLORREF data0 = screen.Pixel(X(0, At(kOriginA, 100)), y);
  const COLORREF gap = screen.Pixel((X(0, At(kOriginA, 200)) + X(1, kOriginB)) / 2, y);
  const COLORREF data1 = screen.Pixel(X(1, At(kOriginB, 100)), y);
  EXPECT_EQ(data0, RGB(255, 255, 255));
  EXPECT_EQ(data1, RGB(255, 255, 255));
  EXPECT_NE(left, data0);
  EXPECT_EQ(gap, left);
  // Edge lines on both sides of the gap: each differs from the band inside it.
  EXPECT_NE(screen.Pixel(X(0, At(kOriginA, 200)), y), gap);
  EXPECT_NE(screen.Pixel(X(1, kOriginB) - 1, y), gap);
}

TEST_F(DualScreenTest, EachSourcesWaveStaysInsideItsOwnData) {
  ShowApart(true);
  CGDualGraphScreen* plot = root->Graph()->GetScreen();
  RECT r0{}, r1{};
  plot->CalcDataClipRect(r0, root->Graph()->GetTimeAxis(0));
  plot->CalcDataClipRect(r1, root->Graph()->GetTimeAxis(1));
  EXPECT_EQ(r0.right, X(0, At(kOriginA, 200)));
  EXPECT_EQ(r1.left, X(1, kOriginB));
  // Source 1's blue never shows left of its data start; source 0's red never right of its end.
  CGRect64 s;
  plot->GetRectInRoot(&s);
  int w = 0;
  const std::vector<COLORREF> frame = Frame(&w);
  auto anyOf = [&](COLORREF c, int from, int to) {
    for (int x = from; x < to; ++x)
      for (int y = static_cast<int>(s.top) + 1; y < s.bottom - 1; ++y)
        if (frame[static_cast<size_t>(y) * w + x] == c) return true;
    return false;
  };
  EXPECT_TRUE(anyOf(RGB(220, 40, 40), r0.left, r0.right));
  EXPECT_FALSE(anyOf(RGB(220, 40, 40), r0.right + 2, static_cast<int>(s.right)));
  EXPECT_TRUE(anyOf(RGB(40, 80, 220), r1.left, r1.right));
  EXPECT_FALSE(anyOf(RGB(40, 80, 220), static_cast<int>(s.left), r1.left - 2));
}

TEST_F(DualScreenTest, RefreshesOnlyWhenEitherWindowMoved) {
  ShowApart(true);
  CGDualGraph* graph = root->Graph();
  const int64_t ra = a.reads, rb = b.reads;
  EXPECT_GT(ra, 0);
  EXPECT_FALSE(graph->RefreshData());
  root->Redraw();
  screen.Pump();
  EXPECT_EQ(a.reads, ra);
  EXPECT_EQ(b.reads, rb);
  // Moving source 1's window alone refills the buffers.
  SPreciseTime s = At(kOriginB, -300), e = At(kOriginB, 300);
  root->area->SetSourceWindow(1, s, e);
  root->Redraw();
  screen.Pump();
  EXPECT_GT(b.reads, rb);
  EXPECT_FALSE(graph->RefreshData());
  // Binding again refreshes even with both windows unchanged.
  root->Bind({&a, &b}, 1);
  EXPECT_TRUE(graph->RefreshData());
}

TEST_F(DualScreenTest, ShowsProgressOnlyAboveTheThresholdsAndThenCallsTheHook) {
  static int hooks = 0;
  hooks = 0;
  CGDualWaveform::SetHook(DualHookKind::RefreshDone, [](CGPrimitive* s, int, CGPrimitive*) {
    EXPECT_NE(CGCast<CGDualGraphScreen>(s), nullptr);
    ++hooks;
  });
  root = screen.Show<test::DualRoot>();
  CGDualGraph* graph = root->Graph();
  struct Case {
    double interval;  // of each of two channels over a 600 s window
    bool progress;
  } cases[] = {{0.00125, false}, {0.0011, true}};  // 2 x 480,001 and 2 x 545,455 samples
  for (const Case& c : cases) {
    SCOPED_TRACE(c.interval);
    hooks = 0;
    const auto n = static_cast<int64_t>(600 / c.interval) + 1;
    test::GridChannel x{kOriginA, c.interval, n}, y{kOriginB, c.interval, n};
    root->Bind({&x, &y}, 1);
    root->Source(0, kOriginA, At(kOriginA, 600), kOriginA, 600);
    root->Source(1, kOriginB, At(kOriginB, 600), kOriginB, 600);
    root->area->LayoutAll();
    ASSERT_TRUE(graph->RefreshData());
    EXPECT_GT(graph->GetScreen()->GetLastSampleCount(), 1000000 * 0.9);
    EXPECT_EQ(graph->GetScreen()->LastRefreshShowedProgress(), c.progress);
    EXPECT_EQ(hooks, c.progress ? 1 : 0);
    root->Bind({}, 0);
  }
}

// After a small move no buffer reloads completely: the higher threshold counts.
TEST_F(DualScreenTest, AShiftShowsProgressOnlyAboveFiveMillionSamples) {
  root = screen.Show<test::DualRoot>();
  CGDualGraph* graph = root->Graph();
  struct Case {
    double interval;
    bool progress;
  } cases[] = {{0.0004, false}, {0.0001, true}};  // 2 x 1,500,001 and 2 x 6,000,001 samples
  for (const Case& c : cases) {
    SCOPED_TRACE(c.interval);
    const auto n = static_cast<int64_t>(1200 / c.interval) + 1;
    test::GridChannel x{kOriginA, c.interval, n}, y{kOriginB, c.interval, n};
    root->Bind({&x, &y}, 1);
    root->Source(0, kOriginA, At(kOriginA, 1200), kOriginA, 600);
    root->Source(1, kOriginB, At(kOriginB, 1200), kOriginB, 600);
    root->area->LayoutAll();
    ASSERT_TRUE(graph->RefreshData());
    EXPECT_TRUE(graph->GetScreen()->LastRefreshShowedProgress());  // a full reload above 1,000,000
    graph->ShiftWindows(5.0);  // the area repaints, refreshing first
    graph->RefreshData();
    EXPECT_EQ(graph->GetScreen()->LastRefreshShowedProgress(), c.progress);
    root->Bind({}, 0);
  }
}

TEST_F(DualScreenTest, DrawsNoWaveWithoutASelectedChannel) {
  ShowApart(true);
  root->Graph()->SetSelection(-1, -1);
  std::vector<int> order;
  root->Graph()->GetScreen()->GetDrawOrder(&order);
  EXPECT_TRUE(order.empty());
  root->Redraw();
  screen.Pump();
  int w = 0;
  const std::vector<COLORREF> frame = Frame(&w);
  const int y = MidRow();
  for (int x = X(0, kOriginA); x < X(0, At(kOriginA, 200)); ++x)
    EXPECT_NE(frame[static_cast<size_t>(y) * w + x], RGB(220, 40, 40));
}

}  // namespace
}  // namespace ost
