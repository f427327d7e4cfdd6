/*
 * Feeds simulated pointer, key, wheel and drop events through the host and checks the window
 * messages they turn into. Host calls queue input, PumpUntilIdle delivers it, and the test windows
 * log what arrives, so a test clears the log after set-up and reads it after pumping. Where a test
 * pumps matters: events queued together are handled only after the last of them has happened. A
 * handler set on a window can observe a message or take it from the default procedure.
 */
#include <gtest/gtest.h>

#include "platform/window/Input.h"
#include "platform/window/VirtualKeys.h"
#include "tests/platform/window/WindowTestSupport.h"

namespace ost {
namespace {

using test::MakeWindow;
using test::WindowTest;

using Input = WindowTest;

// The button messages a window got, in order.
std::vector<UINT> Buttons(test::TestWindows& w, HWND h) {
  return w.Messages(h,
                    {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_RBUTTONDOWN, WM_RBUTTONUP, WM_RBUTTONDBLCLK});
}

// Both limits are inclusive: a gap of 500 ms still counts and 501 does not; an offset of 2 pixels
// in x and y still counts and 3 does not. The window class must also have asked for double clicks,
// and both presses must be of the same button.
TEST_F(Input, DoubleClicksAreMadeFromTimeBoxAndClassStyle) {
  struct Case {
    const char* what;
    const char16_t* cls;
    uint64_t gapMs;
    POINT second;
    MouseButton firstButton;
    UINT expected;
  } cases[] = {
      {"quick, same point", test::kDoubleClickClass, 100, {50, 50}, MouseButton::Left, WM_LBUTTONDBLCLK},
      {"at the time limit", test::kDoubleClickClass, 500, {50, 50}, MouseButton::Left, WM_LBUTTONDBLCLK},
      {"past the time limit", test::kDoubleClickClass, 501, {50, 50}, MouseButton::Left, WM_LBUTTONDOWN},
      {"at the box edge", test::kDoubleClickClass, 100, {52, 48}, MouseButton::Left, WM_LBUTTONDBLCLK},
      {"outside the box", test::kDoubleClickClass, 100, {53, 50}, MouseButton::Left, WM_LBUTTONDOWN},
      {"class without CS_DBLCLKS", test::kTestClass, 100, {50, 50}, MouseButton::Left, WM_LBUTTONDOWN},
      {"other button first", test::kDoubleClickClass, 100, {50, 50}, MouseButton::Right, WM_LBUTTONDOWN},
  };
  for (const Case& c : cases) {
    HWND w = MakeWindow(WS_POPUP | WS_VISIBLE, {0, 0, 200, 200}, nullptr, 0, c.cls);
    host_.PumpUntilIdle();
    windows().ClearLog();
    // The first click may use the right button while the second is a left one in every case, so a
    // pair of different buttons must give a plain press.
    host_.Click({50, 50}, c.firstButton);
    host_.AdvanceClock(c.gapMs);
    host_.Click(c.second);
    host_.PumpUntilIdle();
    std::vector<UINT> got = Buttons(windows(), w);
    // Two clicks give four messages: down, up, second press, up. Index 2 is the press under test.
    ASSERT_EQ(got.size(), 4u) << c.what;
    EXPECT_EQ(got[2], c.expected) << c.what;
    // All the cases use the same screen area, so each window goes before the next one is made.
    DestroyWindow(w);
  }
  // The press after a double click starts over.
  HWND w = MakeWindow(WS_POPUP | WS_VISIBLE, {0, 0, 200, 200}, nullptr, 0, test::kDoubleClickClass);
  host_.PumpUntilIdle();
  windows().ClearLog();
  host_.DoubleClick({10, 10});
  // Same point and no time passed, yet this third press must be a plain one, or a triple click
  // would act as two double clicks.
  host_.Click({10, 10});
  host_.PumpUntilIdle();
  EXPECT_EQ(Buttons(windows(), w), (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP,
                                                      WM_LBUTTONDOWN, WM_LBUTTONUP}));
}

TEST_F(Input, CaptureKeepsTheReleaseWhereThePressWent) {
  HWND frame = MakeWindow(WS_POPUP | WS_VISIBLE, {0, 0, 400, 200});
  HWND a = MakeWindow(WS_CHILD | WS_VISIBLE, {0, 0, 100, 100}, frame, 1);
  HWND b = MakeWindow(WS_CHILD | WS_VISIBLE, {200, 0, 300, 100}, frame, 2);
  // Returning false lets the default procedure run as well; the handler only adds the capture and
  // its release.
  windows().SetHandler(a, [](HWND h, UINT m, WPARAM, LPARAM, LRESULT& r) {
    if (m == WM_LBUTTONDOWN) SetCapture(h);
    if (m == WM_LBUTTONUP) ReleaseCapture();
    return false;
  });
  host_.PumpUntilIdle();
  windows().ClearLog();
  host_.MouseDown({50, 50});
  host_.PumpUntilIdle();  // the press takes the capture before the pointer moves on
  host_.MoveMouse({250, 60});
  host_.MouseUp({250, 60});
  host_.PumpUntilIdle();
  auto ups = windows().Of(WM_LBUTTONUP, a);
  ASSERT_EQ(ups.size(), 1u);
  // Both `a` and its frame start at the screen's origin, so client and screen coordinates have the
  // same numbers here.
  EXPECT_EQ(GET_X_LPARAM(ups[0].lParam), 250);  // a's client coordinates, outside a
  EXPECT_EQ(GET_Y_LPARAM(ups[0].lParam), 60);
  EXPECT_EQ(windows().Of(WM_MOUSEMOVE, a).size(), 1u);
  EXPECT_TRUE(Buttons(windows(), b).empty());
  EXPECT_TRUE(windows().Of(WM_MOUSEMOVE, b).empty());
  EXPECT_EQ(GetCapture(), nullptr);
  // Without capture the release goes to the window under the pointer.
  windows().ClearLog();
  // Without the handler nothing takes the capture, so the same gesture now splits between the two
  // windows.
  windows().SetHandler(a, nullptr);
  host_.MouseDown({50, 50});
  host_.MouseUp({250, 60});
  host_.PumpUntilIdle();
  EXPECT_EQ(windows().Of(WM_LBUTTONUP, b).size(), 1u);
}

// GetKeyState follows the key messages as the thread takes them, while GetAsyncKeyState gives the
// state after the latest input. Shortcuts must use the former, or a quickly typed Ctrl+C would be
// read as a plain C.
TEST_F(Input, GetKeyStateAnswersForTheMessageBeingHandled) {
  HWND w = MakeWindow(WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
  // Both start at the opposite of the expected value, so the checks fail if the handler never sees
  // the C.
  bool ctrlInside = false, asyncInside = true;
  windows().SetHandler(w, [&](HWND, UINT m, WPARAM wp, LPARAM, LRESULT&) {
    if (m == WM_KEYDOWN && wp == 'C') {
      ctrlInside = GetKeyState(VK_CONTROL) < 0;
      asyncInside = GetAsyncKeyState(VK_CONTROL) < 0;
    }
    return false;
  });
  host_.PumpUntilIdle();
  windows().ClearLog();
  // The order is Ctrl down, C down, C up, Ctrl up, so downs[0] and downs[1] below are Ctrl and C.
  host_.PressKeys({VK_LCONTROL, 'C'});  // all four key events queued before any is handled
  host_.PumpUntilIdle();
  EXPECT_TRUE(ctrlInside);
  EXPECT_FALSE(asyncInside) << "by the time it is handled Ctrl is up";
  EXPECT_GE(GetKeyState(VK_CONTROL), 0);
  EXPECT_EQ(windows().Messages(w, {WM_KEYDOWN, WM_KEYUP, WM_CHAR}),
            (std::vector<UINT>{WM_KEYDOWN, WM_KEYDOWN, WM_CHAR, WM_KEYUP, WM_KEYUP}));
  auto downs = windows().Of(WM_KEYDOWN, w);
  EXPECT_EQ(downs[0].wParam, static_cast<WPARAM>(VK_CONTROL)) << "sided modifiers arrive as the generic key";
  // Ctrl with a letter keeps the low five bits of its code: 'C' is 0x43, and 0x43 & 0x1F is 3.
  EXPECT_EQ(windows().Of(WM_CHAR, w)[0].wParam, 3u) << "Ctrl+C types ETX, as TranslateMessage makes it";
  auto ups = windows().Of(WM_KEYUP, w);
  // The low 16 bits hold the repeat count. A release has both the previous-state and the
  // transition bit set; a first press has neither.
  uint32_t bits = static_cast<uint32_t>(ups[0].lParam);
  EXPECT_EQ(bits & 0xFFFF, 1u);
  EXPECT_TRUE(bits & KF_REPEAT_BIT);
  EXPECT_TRUE(bits & KF_UP_BIT);
  EXPECT_FALSE(static_cast<uint32_t>(downs[1].lParam) & (KF_REPEAT_BIT | KF_UP_BIT));

  // A held key repeats with the previous-state bit.
  windows().ClearLog();
  host_.KeyDown('A', u"a");
  // A second press without a release between is how a held key's repeat looks, so this one carries
  // the previous-state bit and the first does not.
  host_.KeyDown('A', u"a");
  host_.KeyUp('A');
  host_.PumpUntilIdle();
  auto repeat = windows().Of(WM_KEYDOWN, w);
  ASSERT_EQ(repeat.size(), 2u);
  EXPECT_FALSE(static_cast<uint32_t>(repeat[0].lParam) & KF_REPEAT_BIT);
  EXPECT_TRUE(static_cast<uint32_t>(repeat[1].lParam) & KF_REPEAT_BIT);
}

TEST_F(Input, AltF4ClosesThroughTheDefaultProcedureUnlessTheWindowTakesTheKey) {
  HWND keeps = MakeWindow(WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
  windows().SetHandler(keeps, [](HWND, UINT m, WPARAM wp, LPARAM, LRESULT& r) {
    // Taking the key here keeps it from the default procedure, which would answer Alt+F4 with a
    // close.
    if (m == WM_SYSKEYDOWN && wp == static_cast<WPARAM>(VK_F4)) return r = 0, true;  // the progress window's cancel
    return false;
  });
  host_.PumpUntilIdle();
  host_.PressKeys({VK_LMENU, VK_F4});
  host_.PumpUntilIdle();
  EXPECT_TRUE(IsWindow(keeps));
  // The Alt press is itself a system key message, so index 0 is Alt and index 1 is F4.
  auto sys = windows().Of(WM_SYSKEYDOWN, keeps);
  ASSERT_EQ(sys.size(), 2u);
  EXPECT_TRUE(static_cast<uint32_t>(sys[1].lParam) & KF_ALTDOWN_BIT);

  HWND closes = MakeWindow(WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
  host_.PumpUntilIdle();
  // Keys go to the foreground window, so the new window must have become that one before the same
  // shortcut is tried on it.
  ASSERT_EQ(GetForegroundWindow(), closes);
  host_.PressKeys({VK_LMENU, VK_F4});
  host_.PumpUntilIdle();
  EXPECT_FALSE(IsWindow(closes));
  EXPECT_EQ(windows().Of(WM_CLOSE, closes).size(), 1u);
}

// The window says which part of it lies under the pointer, and HTCAPTION makes the default
// procedure move it. The press at (150, 150) is client point (50, 50), outside the button. The
// pointer ends 30 right of and 20 below the press, which takes the corner from (100, 100) to (130,
// 120) with the size unchanged.
TEST_F(Input, ACaptionAnswerDragsTheWindow) {
  HWND w = MakeWindow(WS_POPUP | WS_VISIBLE, {100, 100, 500, 220});
  windows().SetHandler(w, [](HWND h, UINT m, WPARAM, LPARAM l, LRESULT& r) {
    if (m != WM_NCHITTEST) return false;
    POINT p{GET_X_LPARAM(l), GET_Y_LPARAM(l)};
    // WM_NCHITTEST brings screen coordinates, while the button's rectangle is in client
    // coordinates.
    ScreenToClient(h, &p);
    r = PtInRect(RECT{300, 80, 380, 100}, p) ? HTCLIENT : HTCAPTION;  // the Cancel button, widened
    return true;
  });
  host_.PumpUntilIdle();
  host_.MouseDown({150, 150});
  host_.MoveMouse({170, 160});
  host_.MoveMouse({180, 170});
  host_.MouseUp({180, 170});
  host_.PumpUntilIdle();
  RECT r;
  GetWindowRect(w, &r);
  EXPECT_EQ(r, (RECT{130, 120, 530, 240}));
  EXPECT_EQ(windows().Messages(w, {WM_ENTERSIZEMOVE, WM_EXITSIZEMOVE}),
            (std::vector<UINT>{WM_ENTERSIZEMOVE, WM_EXITSIZEMOVE}));
  // A press on the caption is a non-client message, so no client press may be logged for the drag.
  EXPECT_TRUE(windows().Of(WM_LBUTTONDOWN, w).empty());
  // On the button the press is a client press and nothing moves.
  host_.Click({130 + 310, 120 + 90});
  host_.PumpUntilIdle();
  // The click was at client point (310, 90) of the moved window, inside the button's 300 to 380 by
  // 80 to 100.
  EXPECT_EQ(windows().Of(WM_LBUTTONDOWN, w).size(), 1u);
  GetWindowRect(w, &r);
  EXPECT_EQ(r.left, 130);
}

// The pointer is over `other`, but the turns must reach `view`, which has the focus. Fractions add
// up until they make a whole notch: 0.4 twice is 0.8 and sends nothing, and the third 0.4 makes
// 1.2, which sends one notch of 120 and keeps 0.2.
TEST_F(Input, WheelTurnsGoToTheFocusWindowInWholeNotches) {
  HWND frame = MakeWindow(WS_POPUP | WS_VISIBLE, {0, 0, 300, 300});
  HWND view = MakeWindow(WS_CHILD | WS_VISIBLE, {0, 0, 100, 100}, frame, 1);
  HWND other = MakeWindow(WS_CHILD | WS_VISIBLE, {150, 150, 250, 250}, frame, 2);
  windows().SetHandler(
      view, [](HWND, UINT m, WPARAM, LPARAM, LRESULT& r) { return m == WM_MOUSEWHEEL ? (r = 0, true) : false; });
  SetFocus(view);
  host_.PumpUntilIdle();
  windows().ClearLog();
  host_.Wheel({200, 200}, 0.4);
  host_.Wheel({200, 200}, 0.4);
  host_.PumpUntilIdle();
  EXPECT_TRUE(windows().Of(WM_MOUSEWHEEL).empty()) << "less than a notch so far";
  host_.Wheel({200, 200}, 0.4);
  host_.Wheel({201, 202}, -2);
  host_.PumpUntilIdle();
  auto wheels = windows().Of(WM_MOUSEWHEEL, view);
  ASSERT_EQ(wheels.size(), 2u);
  EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(wheels[0].wParam), 120);
  // The sum is -1.8; only its whole part is sent, so a single notch arrives and not two.
  EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(wheels[1].wParam), -120) << "-2 and the 0.2 left over make one whole notch down";
  EXPECT_EQ(wheels[1].lParam, MAKELPARAM(201, 202)) << "screen coordinates";
  EXPECT_TRUE(windows().Of(WM_MOUSEWHEEL, other).empty());
}

TEST_F(Input, TextArrivesAsUtf16Units) {
  HWND w = MakeWindow(WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
  host_.PumpUntilIdle();
  windows().ClearLog();
  // The euro sign fits in one UTF-16 unit. U+1F600 does not and arrives as two WM_CHAR messages,
  // the high surrogate 0xD83D and then the low one 0xDE00.
  host_.TypeText(u"a\u20AC\U0001F600");
  host_.PressKey(VK_RETURN);
  host_.PumpUntilIdle();
  std::vector<WPARAM> units;
  for (const test::Logged& l : windows().Of(WM_CHAR, w)) units.push_back(l.wParam);
  EXPECT_EQ(units, (std::vector<WPARAM>{u'a', 0x20AC, 0xD83D, 0xDE00, u'\r'}));
}

TEST_F(Input, MouseLeaveIsPostedOnceWhenThePointerLeaves) {
  HWND a = MakeWindow(WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
  HWND b = MakeWindow(WS_POPUP | WS_VISIBLE, {200, 0, 300, 100});
  host_.MoveMouse({50, 50});
  host_.PumpUntilIdle();
  TRACKMOUSEEVENT t;
  t.dwFlags = TME_LEAVE;
  // One request covers one leave: the tracking ends when WM_MOUSELEAVE is posted, and a window
  // that wants the next one must ask again.
  t.hwndTrack = a;
  ASSERT_TRUE(TrackMouseEvent(&t));
  host_.PumpUntilIdle();
  EXPECT_TRUE(windows().Of(WM_MOUSELEAVE, a).empty());
  host_.MoveMouse({60, 60});
  host_.MoveMouse({250, 50});
  // The pointer comes back and leaves once more without a new request, so this second leave must
  // stay silent.
  host_.MoveMouse({50, 50});
  host_.MoveMouse({250, 50});
  host_.PumpUntilIdle();
  EXPECT_EQ(windows().Of(WM_MOUSELEAVE, a).size(), 1u) << "the tracking ends with its message";
  // Asked while the pointer is elsewhere: at once.
  t.hwndTrack = a;
  TrackMouseEvent(&t);
  host_.PumpUntilIdle();
  // The log has not been cleared since the first leave, so a count of 2 means one new message.
  EXPECT_EQ(windows().Of(WM_MOUSELEAVE, a).size(), 2u);
  EXPECT_TRUE(windows().Of(WM_MOUSELEAVE, b).empty());
}

// The drop point lies over the child, which does not accept files, so the drop goes to its parent,
// which does.
TEST_F(Input, DroppedFilesGoToTheWindowThatAcceptsThem) {
  HWND frame = MakeWindow(WS_POPUP | WS_VISIBLE, {0, 0, 300, 300}, nullptr, 0, test::kTestClass, WS_EX_ACCEPTFILES);
  HWND view = MakeWindow(WS_CHILD | WS_VISIBLE, {10, 10, 110, 110}, frame, 1);
  std::vector<std::u16string> names;
  POINT at{};
  windows().SetHandler(frame, [&](HWND, UINT m, WPARAM wp, LPARAM, LRESULT& r) {
    if (m != WM_DROPFILES) return false;
    HDROP drop = reinterpret_cast<HDROP>(wp);
    // The index 0xFFFFFFFF asks for the number of files. With a real index and a null buffer the
    // call gives the name's length without the terminating 0.
    uint32_t n = DragQueryFile(drop, 0xFFFFFFFF, nullptr, 0);
    for (uint32_t i = 0; i < n; ++i) {
      char16_t buffer[260];
      uint32_t len = DragQueryFile(drop, i, buffer, 260);
      EXPECT_EQ(DragQueryFile(drop, i, nullptr, 0), len);
      names.emplace_back(buffer, len);
    }
    DragQueryPoint(drop, &at);
    // DragFinish ends the handle, so the names and the point have to be read before it.
    DragFinish(drop);
    EXPECT_EQ(DragQueryFile(drop, 0xFFFFFFFF, nullptr, 0), 0u) << "finished";
    return r = 0, true;
  });
  host_.DropFiles({50, 60}, {u"/data/run 01.tsd", u"/data/run 02.tse"});
  host_.PumpUntilIdle();
  EXPECT_EQ(names, (std::vector<std::u16string>{u"/data/run 01.tsd", u"/data/run 02.tse"}));
  EXPECT_EQ(at, (POINT{50, 60}));
  EXPECT_TRUE(windows().Of(WM_DROPFILES, view).empty());
  DragAcceptFiles(frame, false);
  host_.DropFiles({50, 60}, {u"/data/x.tsd"});
  host_.PumpUntilIdle();
  // Still the one message from the first drop: after DragAcceptFiles(frame, false) no window under
  // the point accepts files.
  EXPECT_EQ(windows().Of(WM_DROPFILES).size(), 1u);
}

TEST_F(Input, PressesActivateAndADisabledWindowGetsNone) {
  HWND owner = MakeWindow(WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
  HWND other = MakeWindow(WS_POPUP | WS_VISIBLE, {200, 0, 300, 100});
  ASSERT_EQ(GetActiveWindow(), other);
  host_.Click({50, 50});
  host_.PumpUntilIdle();
  EXPECT_EQ(GetActiveWindow(), owner);
  // The window was already activated once when it was shown, so the last entry is the one the
  // click caused.
  auto act = windows().Of(WM_ACTIVATE, owner);
  ASSERT_FALSE(act.empty());
  EXPECT_EQ(LOWORD(act.back().wParam), WA_CLICKACTIVE);
  EnableWindow(owner, false);
  windows().ClearLog();
  host_.Click({50, 50});
  host_.PumpUntilIdle();
  EXPECT_TRUE(Buttons(windows(), owner).empty());
}

// Letters give the same virtual key in either case, and a keyval without a key gives 0. Two
// keyvals can share a virtual key and differ only in the extended flag: 0xFF0D and 0xFF8D both
// give VK_RETURN, the second one extended. For VK_LEFT, 0xFF51 is extended and 0xFF96 is not.
TEST(VirtualKeys, KeyValuesOfTheUnshiftedKey) {
  struct Case {
    uint32_t keyval;
    int vk;
    bool extended;
  } cases[] = {
      {'a', 'A', false},
      {'Z', 'Z', false},
      {'7', '7', false},
      {0xFFBE, VK_F1, false},
      {0xFFC1, VK_F4, false},
      {0xFF0D, VK_RETURN, false},
      {0xFF8D, VK_RETURN, true},
      {0xFE20, VK_TAB, false},
      {0xFF51, VK_LEFT, true},
      {0xFF96, VK_LEFT, false},
      {0xFFB3, VK_NUMPAD0 + 3, false},
      {0xFFE3, VK_LCONTROL, false},
      {0xFFE4, VK_RCONTROL, true},
      {0xFFEA, VK_RMENU, true},
      {0x002C, VK_OEM_COMMA, false},
      {0x005B, VK_OEM_4, false},
      {0x0020, VK_SPACE, false},
      {0x00E9, 0, false},
  };
  for (const Case& c : cases) {
    VirtualKey k = VirtualKeyFromKeyval(c.keyval);
    EXPECT_EQ(k.vk, c.vk) << std::hex << c.keyval;
    EXPECT_EQ(k.extended, c.extended) << std::hex << c.keyval;
  }
  // Sided modifiers lose their side; a key without sides comes back unchanged.
  EXPECT_EQ(GenericVirtualKey(VK_RSHIFT), VK_SHIFT);
  EXPECT_EQ(GenericVirtualKey('Q'), 'Q');
}

}  // namespace
}  // namespace ost
