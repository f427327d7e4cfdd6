#include <gtest/gtest.h>

#include "platform/LastError.h"
#include "platform/window/WindowTimers.h"
#include "tests/platform/window/WindowTestSupport.h"

namespace ost {
namespace {

using test::MakeWindow;
using test::WindowTest;

static_assert(sizeof(WINDOWPLACEMENT) == 44, "the placement record keeps its Windows size");

using WindowTable = WindowTest;

TEST_F(WindowTable, DestroyingAParentDestroysChildrenFirstAndLeavesEveryHandleStale) {
  HWND parent = MakeWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {10, 10, 310, 210});
  HWND child = MakeWindow(WS_CHILD | WS_VISIBLE, {5, 5, 105, 105}, parent, 7);
  HWND grandchild = MakeWindow(WS_CHILD | WS_VISIBLE, {1, 1, 11, 11}, child, 8);
  HWND sibling = MakeWindow(WS_CHILD, {120, 5, 150, 35}, parent, 9);
  ASSERT_TRUE(parent && child && grandchild && sibling);
  ASSERT_EQ(SetTimer(child, 1, 50, nullptr), 1u);
  ASSERT_EQ(SetTimer(grandchild, 1, 50, nullptr), 1u);
  SetFocus(grandchild);
  SetCapture(child);
  ASSERT_TRUE(PostMessage(child, WM_USER + 5, 0, 0));
  windows().ClearLog();

  ASSERT_TRUE(DestroyWindow(parent));

  // WM_DESTROY parents first, WM_NCDESTROY children first; siblings in z-order (newest on top).
  std::vector<std::pair<HWND, UINT>> order;
  for (const test::Logged& l : windows().Log())
    if (l.message == WM_DESTROY || l.message == WM_NCDESTROY) order.emplace_back(l.hwnd, l.message);
  std::vector<std::pair<HWND, UINT>> expected{
      {parent, WM_DESTROY},     {sibling, WM_DESTROY},      {sibling, WM_NCDESTROY}, {child, WM_DESTROY},
      {grandchild, WM_DESTROY}, {grandchild, WM_NCDESTROY}, {child, WM_NCDESTROY},   {parent, WM_NCDESTROY}};
  EXPECT_EQ(order, expected);
  EXPECT_FALSE(windows().Of(WM_CAPTURECHANGED, child).empty());
  EXPECT_FALSE(windows().Of(WM_KILLFOCUS, grandchild).empty());

  for (HWND h : {parent, child, grandchild, sibling}) {
    EXPECT_FALSE(IsWindow(h));
    SetLastError(0);
    EXPECT_FALSE(PostMessage(h, WM_USER, 0, 0));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
    EXPECT_FALSE(KillTimer(h, 1));
    EXPECT_EQ(SendMessage(h, WM_USER, 0, 0), 0);
    RECT r;
    EXPECT_FALSE(GetWindowRect(h, &r));
  }
  EXPECT_EQ(GetFocus(), nullptr);
  EXPECT_EQ(GetCapture(), nullptr);

  // The stopped timers, the dropped post: nothing arrives, also for a window that reuses a slot.
  windows().ClearLog();
  HWND next = MakeWindow(WS_OVERLAPPED, {0, 0, 10, 10});
  EXPECT_NE(next, child);
  host_.AdvanceClock(500);
  host_.PumpUntilIdle();
  EXPECT_TRUE(windows().Of(WM_TIMER).empty());
  EXPECT_TRUE(windows().Of(WM_USER + 5).empty());
}

TEST_F(WindowTable, HandlesAreRefusedAfterTheirSlotIsReused) {
  HWND first = MakeWindow(WS_OVERLAPPED, {0, 0, 10, 10});
  DestroyWindow(first);
  HWND second = MakeWindow(WS_OVERLAPPED, {0, 0, 10, 10});
  ASSERT_TRUE(IsWindow(second));
  EXPECT_NE(first, second);
  EXPECT_FALSE(IsWindow(first));
  EXPECT_EQ(reinterpret_cast<uintptr_t>(second) >> 32, 0u) << "handles fit 32 bits";
  EXPECT_FALSE(IsWindow(reinterpret_cast<HWND>(uintptr_t{0x12345})));
  EXPECT_FALSE(IsWindow(HWND_TOPMOST));
}

TEST_F(WindowTable, ClassesAreFoundByNameWithoutRegardToCase) {
  WNDCLASS c;
  c.lpfnWndProc = &test::TestWindows::Proc;
  c.lpszClassName = u"OstTestWindow";
  EXPECT_FALSE(RegisterClass(c));
  EXPECT_EQ(GetLastError(), ERROR_CLASS_ALREADY_EXISTS);
  c.lpszClassName = nullptr;
  EXPECT_FALSE(RegisterClass(c));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(CreateWindowEx(0, u"NoSuchClass", u"", 0, 0, 0, 1, 1, nullptr, 0, nullptr), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_CLASS_DOES_NOT_EXIST);

  HWND w = MakeWindow(WS_OVERLAPPED, {0, 0, 20, 20}, nullptr, 0, u"osttestwindow", 0, u"Ostrevan R3.18.01");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(FindWindow(u"OSTTESTWINDOW", nullptr), w);
  EXPECT_EQ(FindWindow(nullptr, u"Ostrevan R3.18.01"), w);
  EXPECT_EQ(FindWindow(nullptr, u"ostrevan r3.18.01"), nullptr);
  EXPECT_FALSE(UnregisterClass(u"OstTestWindow"));
  EXPECT_EQ(GetLastError(), ERROR_CLASS_HAS_WINDOWS);
  char16_t name[8];
  EXPECT_EQ(GetClassName(w, name, 8), 7);
  EXPECT_EQ(std::u16string(name), u"OstTest");
}

TEST_F(WindowTable, ChildWindowsNeedAParent) {
  EXPECT_EQ(MakeWindow(WS_CHILD, {0, 0, 5, 5}), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_TLW_WITH_WSCHILD);
}

bool Collect(HWND h, LPARAM list) {
  reinterpret_cast<std::vector<HWND>*>(list)->push_back(h);
  return true;
}

TEST_F(WindowTable, RelationsAndEnumeration) {
  HWND frame = MakeWindow(WS_OVERLAPPEDWINDOW, {0, 0, 400, 300});
  HWND a = MakeWindow(WS_CHILD | WS_VISIBLE, {0, 0, 50, 50}, frame, 10000);
  HWND b = MakeWindow(WS_CHILD | WS_VISIBLE, {60, 0, 110, 50}, frame, 10001);
  HWND inner = MakeWindow(WS_CHILD | WS_VISIBLE, {0, 0, 5, 5}, a, 3);
  HWND popup = MakeWindow(WS_POPUP, {10, 10, 50, 50}, a);  // owned by a's top-level window
  HWND message = MakeWindow(0, {0, 0, 0, 0}, HWND_MESSAGE, 0, test::kTestClass, 0, u"Tondrel_Window");

  EXPECT_EQ(GetParent(a), frame);
  EXPECT_EQ(GetParent(popup), frame);
  EXPECT_EQ(GetWindow(popup, GW_OWNER), frame);
  EXPECT_EQ(GetParent(frame), nullptr);
  EXPECT_EQ(GetAncestor(inner, GA_ROOT), frame);
  EXPECT_EQ(GetAncestor(popup, GA_ROOTOWNER), frame);
  EXPECT_TRUE(IsChild(frame, inner));
  EXPECT_FALSE(IsChild(frame, popup));
  EXPECT_EQ(GetDlgItem(frame, 10001), b);
  EXPECT_EQ(GetDlgCtrlID(b), 10001);
  // Newest on top: b was made after a.
  EXPECT_EQ(GetWindow(frame, GW_CHILD), b);
  EXPECT_EQ(GetWindow(b, GW_HWNDNEXT), a);
  EXPECT_EQ(GetWindow(a, GW_HWNDPREV), b);

  std::vector<HWND> all;
  EnumChildWindows(frame, &Collect, reinterpret_cast<LPARAM>(&all));
  EXPECT_EQ(all, (std::vector<HWND>{b, a, inner}));

  std::vector<HWND> tops, everything;
  EnumChildWindows(nullptr, &Collect, reinterpret_cast<LPARAM>(&tops));
  EnumChildWindows(GetDesktopWindow(), &Collect, reinterpret_cast<LPARAM>(&everything));
  EXPECT_NE(std::find(tops.begin(), tops.end(), frame), tops.end());
  EXPECT_NE(std::find(tops.begin(), tops.end(), popup), tops.end());
  EXPECT_EQ(std::find(tops.begin(), tops.end(), a), tops.end());
  EXPECT_NE(std::find(everything.begin(), everything.end(), inner), everything.end());
  // A message-only window is no top-level window, but can be found among them.
  EXPECT_EQ(std::find(everything.begin(), everything.end(), message), everything.end());
  EXPECT_EQ(FindWindow(nullptr, u"Tondrel_Window"), nullptr);
  EXPECT_EQ(FindWindowEx(HWND_MESSAGE, nullptr, nullptr, u"Tondrel_Window"), message);
  EXPECT_FALSE(ShowWindow(message, SW_SHOW));
  EXPECT_FALSE(IsWindowVisible(message));
}

TEST_F(WindowTable, HitTestingSkipsHiddenAndDisabledWindowsButChildWindowFromPointDoesNot) {
  HWND frame = MakeWindow(WS_POPUP | WS_VISIBLE, {100, 100, 300, 300});
  HWND hidden = MakeWindow(WS_CHILD, {0, 0, 50, 50}, frame, 1);
  HWND disabled = MakeWindow(WS_CHILD | WS_VISIBLE | WS_DISABLED, {60, 0, 110, 50}, frame, 2);
  HWND shown = MakeWindow(WS_CHILD | WS_VISIBLE, {0, 60, 50, 110}, frame, 3);
  HWND inside = MakeWindow(WS_CHILD | WS_VISIBLE, {10, 10, 20, 20}, shown, 4);

  struct Case {
    POINT client;
    HWND fromPoint;
    HWND childFromPoint;
  } cases[] = {
      {{10, 10}, frame, hidden},    // hidden child: skipped / found
      {{70, 10}, frame, disabled},  // disabled child: skipped / found
      {{5, 65}, shown, shown},      // a visible child
      {{15, 75}, inside, shown},    // deepest window / direct child only
      {{150, 150}, frame, frame},   // no child: the window itself
  };
  for (const Case& c : cases) {
    POINT screen{c.client.x + 100, c.client.y + 100};
    EXPECT_EQ(WindowFromPoint(screen), c.fromPoint) << c.client.x << "," << c.client.y;
    EXPECT_EQ(ChildWindowFromPoint(frame, c.client), c.childFromPoint) << c.client.x << "," << c.client.y;
  }
  EXPECT_EQ(ChildWindowFromPoint(frame, {500, 5}), nullptr);
  EXPECT_EQ(ChildWindowFromPointEx(frame, {10, 10}, CWP_SKIPINVISIBLE), frame);
  EXPECT_EQ(ChildWindowFromPointEx(frame, {70, 10}, CWP_SKIPDISABLED), frame);
  EnableWindow(frame, false);
  EXPECT_EQ(WindowFromPoint({150, 150}), nullptr);
}

TEST_F(WindowTable, ProgrammaticMovesAreClampedByTheMinMaxAnswer) {
  HWND w = MakeWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {0, 0, 300, 200});
  windows().SetHandler(w, [](HWND, UINT m, WPARAM, LPARAM l, LRESULT& r) {
    if (m != WM_GETMINMAXINFO) return false;
    auto* mmi = reinterpret_cast<MINMAXINFO*>(l);
    mmi->ptMinTrackSize = {400, 120};
    mmi->ptMaxTrackSize = {500, 150};
    r = 0;
    return true;
  });
  struct Case {
    SIZE asked, got;
  } cases[] = {{{100, 100}, {400, 120}}, {{450, 140}, {450, 140}}, {{900, 900}, {500, 150}}};
  for (const Case& c : cases) {
    windows().ClearLog();
    ASSERT_TRUE(SetWindowPos(w, nullptr, 20, 30, c.asked.cx, c.asked.cy, SWP_NOZORDER));
    RECT r;
    GetWindowRect(w, &r);
    EXPECT_EQ(r, (RECT{20, 30, 20 + c.got.cx, 30 + c.got.cy}));
    auto sizes = windows().Of(WM_SIZE, w);
    ASSERT_FALSE(sizes.empty());
    EXPECT_EQ(sizes.back().lParam, MAKELPARAM(static_cast<uint16_t>(c.got.cx), static_cast<uint16_t>(c.got.cy)));
  }
  // A placement from outside (a profile) is held to the same limits.
  WINDOWPLACEMENT p;
  GetWindowPlacement(w, &p);
  p.rcNormalPosition = {0, 0, 30000, 30000};
  ASSERT_TRUE(SetWindowPlacement(w, &p));
  RECT r;
  GetWindowRect(w, &r);
  EXPECT_EQ(RectWidth(r), 500);
  EXPECT_EQ(RectHeight(r), 150);
}

TEST_F(WindowTable, WindowPositionsChangeMessagesAndDefaultSizeAndMove) {
  HWND w = MakeWindow(WS_OVERLAPPED | WS_VISIBLE, {0, 0, 100, 100});
  HWND c = MakeWindow(WS_CHILD | WS_VISIBLE, {10, 10, 20, 20}, w, 1);
  windows().ClearLog();
  SetWindowPos(c, nullptr, 30, 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  EXPECT_EQ(windows().Messages(c, {WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_MOVE, WM_SIZE}),
            (std::vector<UINT>{WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_MOVE}));
  EXPECT_EQ(windows().Of(WM_MOVE, c).back().lParam, MAKELPARAM(30, 40));
  POINT p{0, 0};
  ClientToScreen(c, &p);
  EXPECT_EQ(p, (POINT{30, 40}));
  POINT back = p;
  ScreenToClient(w, &back);
  EXPECT_EQ(back, (POINT{30, 40}));
}

TEST_F(WindowTable, TopmostWindowsStayAboveAndOwnedWindowsAboveTheirOwner) {
  HWND plain = MakeWindow(WS_POPUP | WS_VISIBLE, {0, 0, 50, 50});
  HWND topmost = MakeWindow(WS_POPUP | WS_VISIBLE, {0, 0, 50, 50});
  ASSERT_TRUE(SetWindowPos(topmost, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE));
  EXPECT_TRUE(GetWindowLongPtr(topmost, GWL_EXSTYLE) & WS_EX_TOPMOST);
  HWND later = MakeWindow(WS_POPUP | WS_VISIBLE, {0, 0, 50, 50});
  EXPECT_EQ(GetTopWindow(nullptr), topmost) << "a new window stays below the topmost band";
  EXPECT_EQ(WindowFromPoint({10, 10}), topmost);
  BringWindowToTop(plain);
  EXPECT_EQ(GetWindow(topmost, GW_HWNDNEXT), plain);
  HWND owned = MakeWindow(WS_POPUP | WS_VISIBLE, {0, 0, 50, 50}, later);
  BringWindowToTop(later);
  EXPECT_EQ(GetWindow(later, GW_HWNDPREV), owned);
  SetWindowPos(topmost, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_FALSE(GetWindowLongPtr(topmost, GWL_EXSTYLE) & WS_EX_TOPMOST);
}

TEST_F(WindowTable, PlacementKeepsTheRestoredRectangleAcrossMinimizeAndMaximize) {
  HWND w = MakeWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {40, 50, 240, 200});
  WINDOWPLACEMENT p;
  ASSERT_TRUE(GetWindowPlacement(w, &p));
  EXPECT_EQ(p.length, 44u);
  EXPECT_EQ(p.showCmd, static_cast<uint32_t>(SW_SHOWNORMAL));
  EXPECT_EQ(p.rcNormalPosition, (RECT{40, 50, 240, 200}));

  ShowWindow(w, SW_MAXIMIZE);
  EXPECT_TRUE(IsZoomed(w));
  RECT r;
  GetWindowRect(w, &r);
  EXPECT_EQ(r, (RECT{0, 0, 800, 600}));
  GetWindowPlacement(w, &p);
  EXPECT_EQ(p.showCmd, static_cast<uint32_t>(SW_SHOWMAXIMIZED));
  EXPECT_EQ(p.rcNormalPosition, (RECT{40, 50, 240, 200}));

  ShowWindow(w, SW_MINIMIZE);
  EXPECT_TRUE(IsIconic(w));
  EXPECT_TRUE(IsWindowVisible(w));
  GetWindowPlacement(w, &p);
  EXPECT_EQ(p.showCmd, static_cast<uint32_t>(SW_SHOWMINIMIZED));
  EXPECT_EQ(p.flags, WPF_RESTORETOMAXIMIZED);
  ShowWindow(w, SW_RESTORE);
  EXPECT_TRUE(IsZoomed(w)) << "restoring a window minimized from maximized maximizes it again";
  ShowWindow(w, SW_RESTORE);
  GetWindowRect(w, &r);
  EXPECT_EQ(r, (RECT{40, 50, 240, 200}));

  // Applying a stored placement: a bad length is refused, a good one shows the rectangle.
  HWND fresh = MakeWindow(WS_OVERLAPPEDWINDOW, {0, 0, 10, 10});
  p.length = 40;
  EXPECT_FALSE(SetWindowPlacement(fresh, &p));
  p.length = sizeof p;
  p.showCmd = SW_SHOWNORMAL;
  p.flags = 0;
  p.rcNormalPosition = {5, 6, 105, 206};
  ASSERT_TRUE(SetWindowPlacement(fresh, &p));
  EXPECT_TRUE(IsWindowVisible(fresh));
  GetWindowRect(fresh, &r);
  EXPECT_EQ(r, (RECT{5, 6, 105, 206}));
}

TEST_F(WindowTable, TextGoesThroughTheWindowsMessagesOnItsThreadAndIsReadDirectlyFromOthers) {
  HWND w = MakeWindow(WS_OVERLAPPED, {0, 0, 10, 10}, nullptr, 0, test::kTestClass, 0, u"first");
  EXPECT_EQ(GetWindowTextString(w), u"first");
  ASSERT_TRUE(SetWindowText(w, u"Ostrevan - run 01"));
  EXPECT_EQ(GetWindowTextString(w), u"Ostrevan - run 01");
  EXPECT_FALSE(windows().Of(WM_SETTEXT, w).empty());
  EXPECT_FALSE(windows().Of(WM_GETTEXT, w).empty());
  char16_t small[5];
  EXPECT_EQ(GetWindowText(w, small, 5), 4);
  EXPECT_EQ(std::u16string(small), u"Ostr");
  // A control that keeps its own text answers WM_GETTEXT itself.
  windows().SetHandler(w, [](HWND, UINT m, WPARAM wp, LPARAM lp, LRESULT& r) {
    if (m == WM_GETTEXTLENGTH) return r = 3, true;
    if (m != WM_GETTEXT || wp < 4) return false;
    std::copy_n(u"own", 4, reinterpret_cast<char16_t*>(lp));
    return r = 3, true;
  });
  EXPECT_EQ(GetWindowTextString(w), u"own");
  CString fromOther;
  std::thread([&] { fromOther = GetWindowTextString(w); }).join();
  EXPECT_EQ(fromOther, u"Ostrevan - run 01") << "another thread reads the stored text";
}

TEST_F(WindowTable, ShowingActivatesAndFocusesAndLastActivePopupFollowsTheOwner) {
  HWND frame = MakeWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {0, 0, 300, 300});
  EXPECT_EQ(GetActiveWindow(), frame);
  EXPECT_EQ(GetForegroundWindow(), frame);
  EXPECT_EQ(GetFocus(), frame);
  HWND edit = MakeWindow(WS_CHILD | WS_VISIBLE, {0, 0, 50, 20}, frame, 10000);
  windows().ClearLog();
  SetFocus(edit);
  EXPECT_EQ(windows().Messages(nullptr, {WM_KILLFOCUS, WM_SETFOCUS}), (std::vector<UINT>{WM_KILLFOCUS, WM_SETFOCUS}));
  EXPECT_EQ(GetLastActivePopup(frame), frame);

  HWND dialog = MakeWindow(WS_POPUP | WS_VISIBLE, {50, 50, 150, 150}, frame);
  EXPECT_EQ(GetActiveWindow(), dialog);
  auto activations = windows().Of(WM_ACTIVATE);
  ASSERT_EQ(activations.size(), 2u);
  EXPECT_EQ(activations[0].hwnd, frame);
  EXPECT_EQ(LOWORD(activations[0].wParam), WA_INACTIVE);
  EXPECT_EQ(activations[1].hwnd, dialog);
  EXPECT_EQ(LOWORD(activations[1].wParam), WA_ACTIVE);
  EXPECT_EQ(GetLastActivePopup(frame), dialog);
  ShowWindow(dialog, SW_HIDE);
  EXPECT_EQ(GetActiveWindow(), frame) << "the owner takes over";
  EXPECT_EQ(GetLastActivePopup(frame), frame);
  DestroyWindow(dialog);
  EXPECT_EQ(GetLastActivePopup(frame), frame);
}

TEST_F(WindowTable, LayeredAlphaNeedsTheLayeredStyle) {
  HWND w = MakeWindow(WS_POPUP, {0, 0, 10, 10});
  EXPECT_FALSE(SetLayeredWindowAttributes(w, 0, 200, LWA_ALPHA));
  SetWindowLongPtr(w, GWL_EXSTYLE, GetWindowLongPtr(w, GWL_EXSTYLE) | WS_EX_LAYERED);
  ASSERT_TRUE(SetLayeredWindowAttributes(w, 0, 200, LWA_ALPHA));
  uint8_t alpha = 0;
  uint32_t flags = 0;
  ASSERT_TRUE(GetLayeredWindowAttributes(w, nullptr, &alpha, &flags));
  EXPECT_EQ(alpha, 200);
  EXPECT_EQ(flags, LWA_ALPHA);
  EXPECT_FALSE(windows().Of(WM_STYLECHANGED, w).empty());
}

TEST_F(WindowTable, RefusingCreationInWmCreateGivesNoWindow) {
  test::TestWindows::RegisterClasses();
  WNDCLASS c;
  c.lpfnWndProc = [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
    if (m == WM_CREATE) return -1;
    return DefWindowProc(h, m, w, l);
  };
  c.lpszClassName = u"OstRefusingWindow";
  RegisterClass(c);
  EXPECT_EQ(CreateWindowEx(0, u"OstRefusingWindow", u"", WS_VISIBLE, 0, 0, 10, 10, nullptr, 0, nullptr), nullptr);
  EXPECT_EQ(FindWindow(u"OstRefusingWindow", nullptr), nullptr);
}

}  // namespace
}  // namespace ost
