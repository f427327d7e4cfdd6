/*
 * Draws on windows through paint, client and plain device contexts and checks the outcome from
 * captured surfaces, GetPixel and the rectangles a presenter receives. A partial invalidation is
 * followed through WM_PAINT, client drawing is followed to the presenter, and a destroyed window
 * is asked for contexts. PaintRed reports through the global g_paintRects, so a test has to clear
 * that list before counting its entries.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/gdi/WindowDC.h"
#include "platform/window/Presenter.h"
#include "tests/platform/window/WindowTestSupport.h"

namespace ost {
namespace {

using test::MakeWindow;
using test::PixelAt;
using WindowDC = test::WindowTest;

// Keeps every rectangle handed to the presenter.
class RecordingPresenter final : public IWindowPresenter {
 public:
  void WindowChanged(HWND) override {}
  void WindowDestroyed(HWND) override {}
  void ContentChanged(HWND, const RECT& rect) override { shown.push_back(rect); }
  void ActivateRequested(HWND) override {}
  void CursorChanged(HCURSOR) override {}
  void PointerMoveRequested(POINT) override {}
  void CaretMoved(HWND, const RECT&) override {}
  std::vector<RECT> shown;
};

// Paints the whole client area red through a paint context, keeping what the paint covered.
std::vector<RECT> g_paintRects;
// Takes WM_PAINT alone and fills far more than the 100 by 50 window, so clipping by the paint
// context decides which pixels turn red.
bool PaintRed(HWND h, UINT m, WPARAM, LPARAM, LRESULT& r) {
  if (m != WM_PAINT) return false;
  CPaintDC dc(h);
  g_paintRects.push_back(dc.Paint().rcPaint);
  dc.FillSolidRect(RECT{0, 0, 1000, 1000}, RGB(255, 0, 0));
  return r = 0, true;
}

TEST_F(WindowDC, APaintDrawsOnlyInsideTheUpdateRegionAndValidatesIt) {
  HWND w = MakeWindow(WS_POPUP | WS_VISIBLE, {0, 0, 100, 50});
  host_.PumpUntilIdle();  // the first paint of the shown window, before the handler
  cairo_surface_t* before = host_.Capture(w);
  // (70, 40) lies outside the part invalidated below, so its colour is the reference for every
  // pixel that must stay unpainted.
  const uint32_t background = PixelAt(before, 70, 40);
  cairo_surface_destroy(before);

  windows().SetHandler(w, &PaintRed);
  g_paintRects.clear();
  // Right and bottom are exclusive: the part covers x 10 to 29 and y 5 to 24, which is why (29,
  // 24) must be red while (30, 24) and (29, 25) keep the background.
  const RECT part{10, 5, 30, 25};
  InvalidateRect(w, &part, false);
  host_.PumpUntilIdle();
  ASSERT_EQ(g_paintRects.size(), 1u) << "one WM_PAINT, then the region is empty";
  EXPECT_EQ(g_paintRects[0], part);
  RECT left;
  EXPECT_FALSE(GetUpdateRect(w, &left, false));

  cairo_surface_t* shown = host_.Capture(w);
  EXPECT_EQ(PixelAt(shown, 10, 5), 0xFF0000u);
  EXPECT_EQ(PixelAt(shown, 29, 24), 0xFF0000u);
  EXPECT_EQ(PixelAt(shown, 30, 24), background) << "right edge outside";
  EXPECT_EQ(PixelAt(shown, 29, 25), background) << "bottom edge outside";
  EXPECT_EQ(PixelAt(shown, 70, 40), background);
  cairo_surface_destroy(shown);
}

TEST_F(WindowDC, AWindowContextHandsWhatItDrewToThePresenterWithNoLoopTurning) {
  HWND w = MakeWindow(WS_POPUP | WS_VISIBLE, {0, 0, 100, 50});
  host_.PumpUntilIdle();
  RecordingPresenter presenter;
  SetWindowPresenter(&presenter);
  presenter.shown.clear();  // the announcement of the visible window
  {
    // The inner scope matters: the context's destructor ends the drawing, and the rectangles must
    // have arrived by then, since nothing pumps messages afterwards.
    CClientDC dc(w);
    ASSERT_TRUE(dc.IsValid());
    dc.FillSolidRect(RECT{40, 10, 60, 20}, RGB(0, 0, 255));
    dc.FillSolidRect(RECT{90, 40, 200, 200}, RGB(0, 0, 255));  // clipped to the client area
    EXPECT_TRUE(presenter.shown.empty()) << "shown when the drawing ends";
  }
  // The presenter lives on this stack, so it is detached before the assertion below can leave the
  // test.
  SetWindowPresenter(nullptr);
  ASSERT_FALSE(presenter.shown.empty());
  RECT all{};
  // The two clipped fills, {40, 10, 60, 20} and {90, 40, 100, 50}, unite to {40, 10, 100, 50}.
  // Left and top may be smaller because a presenter may be handed a larger area, but a right edge
  // of 200 would mean the clipping was lost.
  for (const RECT& r : presenter.shown) UnionRect(&all, &all, &r);
  EXPECT_LE(all.left, 40);
  EXPECT_LE(all.top, 10);
  EXPECT_EQ(all.right, 100);
  EXPECT_EQ(all.bottom, 50);

  CDC* plain = GetDC(w);
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->GetPixel(50, 15), RGB(0, 0, 255));
  EXPECT_EQ(plain->GetPixel(99, 49), RGB(0, 0, 255));
  EXPECT_EQ(ReleaseDC(w, plain), 1);
}

TEST_F(WindowDC, AStaleWindowGivesNoContext) {
  HWND w = MakeWindow(WS_POPUP, {0, 0, 10, 10});
  DestroyWindow(w);
  EXPECT_EQ(GetDC(w), nullptr);
  PAINTSTRUCT ps;
  EXPECT_EQ(BeginPaint(w, &ps), nullptr);
  EXPECT_FALSE(EndPaint(w, &ps));
  CClientDC dc(w);
  EXPECT_FALSE(dc.IsValid());
}

}  // namespace
}  // namespace ost
