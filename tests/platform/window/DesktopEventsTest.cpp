// What a desktop tells the window system besides keys and pointer: moves and resizes, close
// requests, activation; and what it shows: cursors and monitors.
#include <gtest/gtest.h>

#include <string>

#include "platform/window/Cursor.h"
#include "platform/window/Input.h"
#include "platform/window/Monitors.h"
#include "tests/platform/window/WindowTestSupport.h"

namespace ost {
namespace {

using test::MakeWindow;
using test::WindowTest;

using DesktopEvents = WindowTest;

// The desktop asks for 100 by 50 at (50, 60), but the window's minimum is 200 by 150. The corner
// is kept and the size raised, so the right edge becomes 50 + 200 = 250 and the bottom 60 + 150 =
// 210.
TEST_F(DesktopEvents, AMoveOrResizeByTheDesktopReachesTheWindowOnItsThreadClamped) {
  HWND w = MakeWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {10, 10, 410, 310});
  // A handler returns true when it has dealt with the message, with the result in r; false leaves
  // the message to the default procedure.
  windows().SetHandler(w, [](HWND, UINT m, WPARAM, LPARAM l, LRESULT& r) {
    if (m != WM_GETMINMAXINFO) return false;
    reinterpret_cast<MINMAXINFO*>(l)->ptMinTrackSize = {200, 150};
    return r = 0, true;
  });
  host_.PumpUntilIdle();
  windows().ClearLog();
  InputWindowRect(w, {50, 60, 150, 110});  // smaller than the window allows
  RECT r;
  GetWindowRect(w, &r);
  EXPECT_EQ(r, (RECT{10, 10, 410, 310})) << "nothing changes before the window's thread runs";
  host_.PumpUntilIdle();
  GetWindowRect(w, &r);
  EXPECT_EQ(r, (RECT{50, 60, 250, 210}));
  auto sizes = windows().Of(WM_SIZE, w);
  ASSERT_EQ(sizes.size(), 1u);
  // WM_SIZE carries the client size. It equals the full window size here, so no frame is taken off
  // even for an overlapped window.
  EXPECT_EQ(sizes[0].lParam, MAKELPARAM(200, 150));
  EXPECT_EQ(windows().Of(WM_MOVE, w).size(), 1u);
}

TEST_F(DesktopEvents, CloseAndActivationRequests) {
  HWND a = MakeWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {0, 0, 100, 100});
  HWND b = MakeWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {200, 0, 300, 100});
  // The window shown last is the active one, which makes the request for `a` below a real change.
  ASSERT_EQ(GetActiveWindow(), b);
  InputActivate(a, true);
  host_.PumpUntilIdle();
  EXPECT_EQ(GetActiveWindow(), a);
  InputActivate(a, false);
  host_.PumpUntilIdle();
  EXPECT_EQ(GetActiveWindow(), nullptr) << "the desktop's focus went to another program";
  EXPECT_EQ(GetFocus(), nullptr);

  // A window that handles WM_CLOSE itself decides; the default destroys.
  windows().SetHandler(a,
                       [](HWND, UINT m, WPARAM, LPARAM, LRESULT& r) { return m == WM_CLOSE ? (r = 0, true) : false; });
  host_.Close(a);
  host_.Close(b);
  host_.PumpUntilIdle();
  EXPECT_TRUE(IsWindow(a));
  EXPECT_FALSE(IsWindow(b));
  EXPECT_EQ(windows().Of(WM_CLOSE, a).size(), 1u);
}

// Cairo hands over the PNG in pieces of its own choosing, so each piece is appended to the string
// passed as the closure.
cairo_status_t Append(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

// A new ARGB32 surface is fully transparent; only the size and the validity of the encoded image
// matter to the tests.
std::string PngOfSize(int width, int height) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  std::string png;
  cairo_surface_write_to_png_stream(s, &Append, &png);
  cairo_surface_destroy(s);
  return png;
}

TEST_F(DesktopEvents, TheClassCursorShowsOverTheClientAreaAndImageCursorsAreChecked) {
  HCURSOR arrow = LoadSystemCursor(IDC_ARROW);
  HCURSOR beam = LoadSystemCursor(IDC_IBEAM);
  ASSERT_TRUE(arrow && beam);
  EXPECT_EQ(LoadSystemCursor(IDC_IBEAM), beam);
  EXPECT_EQ(LoadSystemCursor(12345), nullptr);
  EXPECT_EQ(CursorSystemId(beam), IDC_IBEAM);

  std::string png = PngOfSize(16, 16);
  HCURSOR hand = LoadCursorFromPngBytes(png.data(), png.size(), {3, 4});
  ASSERT_NE(hand, nullptr);
  POINT hot{};
  EXPECT_NE(CursorImage(hand, &hot), nullptr);
  EXPECT_EQ(hot, (POINT{3, 4}));
  // Columns run from 0 to 15 in a 16 pixel image, so 16 is the first value outside.
  EXPECT_EQ(LoadCursorFromPngBytes(png.data(), png.size(), {16, 0}), nullptr) << "hot spot outside the image";
  EXPECT_EQ(LoadCursorFromPngBytes(png.data(), png.size() / 2, {0, 0}), nullptr) << "a cut image";
  // This image is intact and its hot spot lies inside, so its size alone is the reason for the
  // refusal.
  std::string huge = PngOfSize(300, 300);
  EXPECT_EQ(LoadCursorFromPngBytes(huge.data(), huge.size(), {0, 0}), nullptr);

  HWND frame = MakeWindow(WS_POPUP | WS_VISIBLE, {0, 0, 200, 200});
  HWND edit = MakeWindow(WS_CHILD | WS_VISIBLE, {10, 10, 110, 40}, frame, 10000);
  SetClassLongPtr(edit, GCLP_HCURSOR, reinterpret_cast<uintptr_t>(hand));  // the class is shared: both windows
  // (20, 20) lies inside the child, which spans 10 to 110 across and 10 to 40 down.
  host_.MoveMouse({20, 20});
  host_.PumpUntilIdle();
  EXPECT_EQ(GetCursor(), hand);
  // With no class cursor left, the pointer over the frame must go back to the arrow instead of
  // keeping the last image.
  SetClassLongPtr(edit, GCLP_HCURSOR, 0);
  host_.MoveMouse({150, 150});
  host_.PumpUntilIdle();
  EXPECT_EQ(GetCursor(), arrow);
}

TEST_F(DesktopEvents, MonitorsAndWorkAreas) {
  // Each entry is a monitor's rectangle followed by its work area; the first entry is the primary.
  // The first loses 40 rows at the bottom and the second 30 at the top, so a mix-up of the two
  // rectangles or of the two monitors shows in the numbers.
  SetMonitorLayout({{{0, 0, 1920, 1080}, {0, 0, 1920, 1040}}, {{1920, 0, 3200, 1024}, {1920, 30, 3200, 1024}}});
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1920);
  EXPECT_EQ(GetSystemMetrics(SM_CXVIRTUALSCREEN), 3200);
  EXPECT_EQ(GetSystemMetrics(SM_CMONITORS), 2);
  MONITORINFO info;
  ASSERT_TRUE(GetMonitorInfo(MonitorFromPoint({2000, 500}, MONITOR_DEFAULTTONULL), &info));
  EXPECT_EQ(info.rcWork, (RECT{1920, 30, 3200, 1024}));
  EXPECT_EQ(info.dwFlags, 0u);
  EXPECT_EQ(MonitorFromPoint({5000, 5000}, MONITOR_DEFAULTTONULL), nullptr);
  // (5000, 500) is on neither monitor, so the flag decides: the nearest is the second monitor,
  // while the next query falls back to the primary.
  ASSERT_TRUE(GetMonitorInfo(MonitorFromPoint({5000, 500}, MONITOR_DEFAULTTONEAREST), &info));
  EXPECT_EQ(info.rcMonitor.left, 1920);
  ASSERT_TRUE(GetMonitorInfo(MonitorFromPoint({5000, 500}, MONITOR_DEFAULTTOPRIMARY), &info));
  EXPECT_EQ(info.dwFlags, MONITORINFOF_PRIMARY);
  RECT work;
  ASSERT_TRUE(SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0));
  EXPECT_EQ(work, (RECT{0, 0, 1920, 1040}));
  // Of its 500 columns, 120 lie on the first monitor and 380 on the second, although its left edge
  // is on the first.
  HWND w = MakeWindow(WS_POPUP, {1800, 100, 2300, 300});  // mostly on the second
  ASSERT_TRUE(GetMonitorInfo(MonitorFromWindow(w, MONITOR_DEFAULTTONEAREST), &info));
  EXPECT_EQ(info.rcMonitor.left, 1920);
  // Maximizing fills the work area of the window's monitor.
  ShowWindow(w, SW_MAXIMIZE);
  RECT r;
  GetWindowRect(w, &r);
  EXPECT_EQ(r, (RECT{1920, 30, 3200, 1024}));
}

}  // namespace
}  // namespace ost
