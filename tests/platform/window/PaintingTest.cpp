#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "platform/window/Painting.h"
#include "platform/window/Presenter.h"
#include "tests/platform/window/WindowTestSupport.h"
#include "tests/support/TempFolder.h"

namespace ost {
namespace {

using test::FillWindow;
using test::MakeWindow;
using test::PixelAt;
using test::WindowTest;

using Painting = WindowTest;

// A procedure that paints as BeginPaint would: it takes the update region and keeps it.
std::vector<RectRegion> g_painted;
bool PaintTaker(HWND h, UINT m, WPARAM, LPARAM, LRESULT& r) {
  if (m != WM_PAINT) return false;
  RectRegion region;
  bool erase;
  TakeUpdateRegion(h, region, erase);
  g_painted.push_back(region);
  return r = 0, true;
}

TEST_F(Painting, PaintComesOnceForTheWholeUpdateRegionAndOnlyWhileVisible) {
  HWND w = MakeWindow(WS_POPUP, {0, 0, 200, 100});
  windows().SetHandler(w, &PaintTaker);
  g_painted.clear();
  InvalidateRect(w, nullptr, false);
  host_.PumpUntilIdle();
  EXPECT_TRUE(g_painted.empty()) << "a hidden window is not painted";
  ValidateRect(w, nullptr);
  ShowWindow(w, SW_SHOWNA);
  host_.PumpUntilIdle();
  ASSERT_EQ(g_painted.size(), 1u) << "showing invalidates";
  EXPECT_EQ(g_painted[0].Bounds(), (RECT{0, 0, 200, 100}));

  g_painted.clear();
  RECT a{10, 10, 20, 20}, b{50, 5, 60, 15}, outside{190, 90, 400, 400};
  InvalidateRect(w, &a, true);
  InvalidateRect(w, &b, true);
  InvalidateRect(w, &outside, true);
  RECT bounds;
  EXPECT_TRUE(GetUpdateRect(w, &bounds, false));
  EXPECT_EQ(bounds, (RECT{10, 5, 200, 100}));
  RECT part{50, 5, 55, 15};
  ValidateRect(w, &part);
  host_.PumpUntilIdle();
  ASSERT_EQ(g_painted.size(), 1u);
  EXPECT_EQ(g_painted[0].Area(), 100 + 50 + 100);
  EXPECT_FALSE(g_painted[0].Contains({52, 10}));
  EXPECT_TRUE(g_painted[0].Contains({199, 99}));

  // UpdateWindow paints at once, without the queue.
  g_painted.clear();
  InvalidateRect(w, &a, false);
  UpdateWindow(w);
  EXPECT_EQ(g_painted.size(), 1u);
  MSG m;
  EXPECT_FALSE(PeekMessage(&m, nullptr, WM_PAINT, WM_PAINT, PM_NOREMOVE));
}

TEST_F(Painting, TheDefaultProcedureValidates) {
  HWND w = MakeWindow(WS_POPUP | WS_VISIBLE, {0, 0, 20, 20});
  host_.PumpUntilIdle();
  EXPECT_EQ(windows().Of(WM_PAINT, w).size(), 1u);
  RectRegion left;
  EXPECT_FALSE(GetUpdateRegion(w, left));
}

TEST_F(Painting, TheCompositeLaysVisibleChildrenOverTheParentInZOrder) {
  HWND frame = MakeWindow(WS_POPUP | WS_VISIBLE, {0, 0, 100, 80});
  HWND a = MakeWindow(WS_CHILD | WS_VISIBLE, {10, 10, 60, 60}, frame, 1);
  HWND b = MakeWindow(WS_CHILD | WS_VISIBLE, {40, 40, 90, 70}, frame, 2);  // newer: on top of a
  HWND hidden = MakeWindow(WS_CHILD, {0, 0, 100, 80}, frame, 3);
  HWND inner = MakeWindow(WS_CHILD | WS_VISIBLE, {45, 0, 70, 20}, a, 4);  // sticks out of a
  FillWindow(frame, {0, 0, 100, 80}, 0xFF0000);
  FillWindow(a, {0, 0, 50, 50}, 0x0000FF);
  FillWindow(b, {0, 0, 50, 30}, 0x00FF00);
  FillWindow(hidden, {0, 0, 100, 80}, 0xFFFFFF);
  FillWindow(inner, {0, 0, 25, 20}, 0x808080);
  cairo_surface_t* s = host_.Capture(frame);
  ASSERT_NE(s, nullptr);
  struct Case {
    POINT at;
    uint32_t rgb;
  } cases[] = {
      {{0, 0}, 0xFF0000},   {{99, 79}, 0xFF0000}, {{10, 10}, 0x0000FF}, {{39, 39}, 0x0000FF},
      {{40, 40}, 0x00FF00}, {{59, 59}, 0x00FF00}, {{89, 69}, 0x00FF00}, {{90, 70}, 0xFF0000},
      {{55, 10}, 0x808080}, {{59, 29}, 0x808080}, {{60, 10}, 0xFF0000},  // the part of `inner` outside `a` is clipped
                                                                         // away
  };
  for (const Case& c : cases) EXPECT_EQ(PixelAt(s, c.at.x, c.at.y), c.rgb) << c.at.x << "," << c.at.y;
  cairo_surface_destroy(s);

  // Reordering and hiding change the composite.
  SetWindowPos(a, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  ShowWindow(inner, SW_HIDE);
  s = host_.Capture(frame);
  EXPECT_EQ(PixelAt(s, 45, 45), 0x0000FFu);
  EXPECT_EQ(PixelAt(s, 55, 10), 0x0000FFu);
  cairo_surface_destroy(s);
}

TEST_F(Painting, AResizeKeepsThePixelsAndFillsTheGrownArea) {
  WNDCLASS c;
  c.lpfnWndProc = &test::TestWindows::Proc;
  c.background = RGB(1, 2, 3);
  c.lpszClassName = u"OstTestBackground";
  RegisterClass(c);
  HWND w = MakeWindow(WS_POPUP | WS_VISIBLE, {0, 0, 40, 30}, nullptr, 0, u"OstTestBackground");
  host_.PumpUntilIdle();
  FillWindow(w, {0, 0, 40, 30}, 0xFF0000);
  cairo_surface_t* before = GetWindowFrontBuffer(w);
  SetWindowPos(w, nullptr, 0, 0, 60, 50, SWP_NOMOVE | SWP_NOZORDER);
  cairo_surface_t* after = GetWindowFrontBuffer(w);
  EXPECT_NE(before, after) << "a new buffer of the new size";
  EXPECT_EQ(cairo_image_surface_get_width(after), 60);
  EXPECT_EQ(cairo_image_surface_get_format(after), CAIRO_FORMAT_RGB24);
  EXPECT_EQ(PixelAt(after, 39, 29), 0xFF0000u);
  EXPECT_EQ(PixelAt(after, 40, 0), 0x010203u);
  EXPECT_EQ(PixelAt(after, 0, 49), 0x010203u);
  EXPECT_EQ(cairo_image_surface_get_width(before), 40) << "the old buffer stays valid for its holder";
  RectRegion update;
  ASSERT_TRUE(GetUpdateRegion(w, update));
  EXPECT_EQ(update.Area(), 60 * 50 - 40 * 30) << "without CS_HREDRAW only the new area is invalid";
  cairo_surface_destroy(before);
  cairo_surface_destroy(after);
}

class RecordingPresenter : public IWindowPresenter {
 public:
  void WindowChanged(HWND top) override { changed.push_back(top); }
  void WindowDestroyed(HWND top) override { destroyed.push_back(top); }
  void ContentChanged(HWND top, const RECT& rect) override { content.emplace_back(top, rect); }
  void ActivateRequested(HWND top) override { activated.push_back(top); }
  void CursorChanged(HCURSOR) override {}
  void PointerMoveRequested(POINT) override {}
  void CaretMoved(HWND, const RECT&) override {}
  std::vector<HWND> changed, destroyed, activated;
  std::vector<std::pair<HWND, RECT>> content;
};

TEST_F(Painting, TheEndOfADrawingHandsItsRectangleToThePresenterAtOnce) {
  RecordingPresenter presenter;
  SetWindowPresenter(&presenter);
  HWND frame = MakeWindow(WS_POPUP | WS_VISIBLE, {100, 100, 300, 200});
  HWND view = MakeWindow(WS_CHILD | WS_VISIBLE, {20, 30, 120, 90}, frame, 1);
  ASSERT_FALSE(presenter.changed.empty());
  EXPECT_EQ(presenter.changed.front(), frame);
  EXPECT_EQ(presenter.activated.front(), frame);
  presenter.content.clear();

  // No message loop runs: the drawing ends, and the presenter's copy has it.
  FillWindow(view, {5, 5, 15, 10}, 0x00FF00);
  ASSERT_EQ(presenter.content.size(), 1u);
  EXPECT_EQ(presenter.content[0].first, frame);
  EXPECT_EQ(presenter.content[0].second, (RECT{25, 35, 35, 40}));
  EXPECT_EQ(PresentedSize(frame), (SIZE{200, 100}));
  cairo_surface_t* copy = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 200, 100);
  cairo_t* cr = cairo_create(copy);
  ASSERT_TRUE(CopyPresentedRect(frame, cr, RECT{0, 0, 200, 100}));
  cairo_destroy(cr);
  EXPECT_EQ(PixelAt(copy, 25, 35), 0x00FF00u);
  EXPECT_EQ(PixelAt(copy, 24, 35), 0x000000u);

  // Hiding the child presents the area it uncovered.
  presenter.content.clear();
  ShowWindow(view, SW_HIDE);
  ASSERT_FALSE(presenter.content.empty());
  EXPECT_EQ(presenter.content.back().second, (RECT{20, 30, 120, 90}));
  cr = cairo_create(copy);
  CopyPresentedRect(frame, cr, RECT{0, 0, 200, 100});
  cairo_destroy(cr);
  EXPECT_EQ(PixelAt(copy, 25, 35), 0x000000u);
  cairo_surface_destroy(copy);

  DestroyWindow(frame);
  EXPECT_EQ(presenter.destroyed, std::vector<HWND>{frame});
  SetWindowPresenter(nullptr);
}

TEST_F(Painting, TheCompositeIsWrittenAsPng) {
  HWND w = MakeWindow(WS_POPUP | WS_VISIBLE, {0, 0, 6, 4});
  FillWindow(w, {0, 0, 6, 4}, 0x102030);
  FillWindow(w, {2, 1, 4, 3}, 0xF0E0D0);
  test::TempFolder folder("composite");
  ASSERT_TRUE(folder.ok());
  std::string png = folder.path() + "/w.png";
  ASSERT_TRUE(host_.WritePng(w, png));
  // ImageMagick reads it back on its own.
  std::string command = "convert '" + png + "' -depth 8 rgb:-";
  FILE* pipe = ::popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::vector<uint8_t> rgb(6 * 4 * 3);
  size_t got = std::fread(rgb.data(), 1, rgb.size(), pipe);
  EXPECT_EQ(::pclose(pipe), 0);
  ASSERT_EQ(got, rgb.size());
  auto pixel = [&](int x, int y) {
    size_t i = static_cast<size_t>(y * 6 + x) * 3;
    return (uint32_t{rgb[i]} << 16) | (uint32_t{rgb[i + 1]} << 8) | rgb[i + 2];
  };
  EXPECT_EQ(pixel(0, 0), 0x102030u);
  EXPECT_EQ(pixel(2, 1), 0xF0E0D0u);
  EXPECT_EQ(pixel(3, 2), 0xF0E0D0u);
  EXPECT_EQ(pixel(4, 2), 0x102030u);
  EXPECT_FALSE(host_.WritePng(w, folder.path() + "/missing/w.png"));
}

TEST(RectRegions, UnionsAndDifferencesCoverExactlyTheirPixels) {
  struct Op {
    bool add;
    RECT r;
  };
  struct Case {
    std::vector<Op> ops;
    int64_t area;
    std::vector<POINT> inside, outside;
  } cases[] = {
      {{{true, {0, 0, 10, 10}}, {true, {5, 5, 15, 15}}}, 175, {{0, 0}, {14, 14}, {9, 5}}, {{10, 0}, {0, 10}, {15, 15}}},
      {{{true, {0, 0, 10, 10}}, {false, {2, 2, 8, 8}}}, 64, {{1, 1}, {8, 8}, {0, 9}}, {{2, 2}, {7, 7}}},
      {{{true, {0, 0, 10, 10}}, {false, {-5, -5, 20, 20}}}, 0, {}, {{0, 0}}},
      {{{true, {0, 0, 4, 4}}, {true, {0, 0, 4, 4}}, {true, {4, 0, 8, 4}}}, 32, {{7, 3}}, {{8, 0}}},
      {{{true, {3, 3, 3, 9}}}, 0, {}, {{3, 3}}},
  };
  for (const Case& c : cases) {
    RectRegion r;
    for (const Op& op : c.ops) op.add ? r.Add(op.r) : r.Subtract(op.r);
    EXPECT_EQ(r.Area(), c.area);
    for (POINT p : c.inside) EXPECT_TRUE(r.Contains(p)) << p.x << "," << p.y;
    for (POINT p : c.outside) EXPECT_FALSE(r.Contains(p)) << p.x << "," << p.y;
  }
  // Past its piece limit a region becomes its bounds: it may grow, never lose a pixel.
  RectRegion many;
  for (int i = 0; i < 100; ++i) many.Add({i * 3, 0, i * 3 + 1, 1});
  EXPECT_LE(many.Rects().size(), RectRegion::kMaxRects);
  EXPECT_TRUE(many.Contains({297, 0}));
  EXPECT_TRUE(many.Contains({0, 0}));
}

}  // namespace
}  // namespace ost
