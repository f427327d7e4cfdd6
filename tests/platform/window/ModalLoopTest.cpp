#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/window/Input.h"
#include "platform/window/ModalLoop.h"
#include "platform/window/WindowTimers.h"
#include "tests/platform/window/WindowTestSupport.h"

namespace ost {
namespace {

using namespace std::chrono_literals;
using test::MakeWindow;
using test::WindowTest;

using ModalLoops = WindowTest;

template <typename Done>
bool WaitFor(Done done) {
  auto deadline = std::chrono::steady_clock::now() + 20s;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(1ms);
  }
  return true;
}

TEST_F(ModalLoops, LoopsNestDisableTheirOwnerAndPassAQuitOutward) {
  HWND frame = MakeWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {0, 0, 400, 300});
  HWND outer = MakeWindow(WS_POPUP, {10, 10, 200, 100}, frame);
  HWND inner = MakeWindow(WS_POPUP, {20, 20, 100, 80}, outer);
  bool frameEnabledInside = true, outerEnabledInside = true;
  int innerResult = 0;
  windows().SetHandler(outer, [&](HWND, UINT m, WPARAM, LPARAM, LRESULT& r) {
    if (m != WM_USER + 1) return false;
    frameEnabledInside = IsWindowEnabled(frame);
    PostMessage(inner, WM_USER + 2, 0, 0);
    innerResult = RunModalLoop(inner);
    return r = 0, true;
  });
  windows().SetHandler(inner, [&](HWND, UINT m, WPARAM, LPARAM, LRESULT& r) {
    if (m != WM_USER + 2) return false;
    outerEnabledInside = IsWindowEnabled(outer);
    EXPECT_TRUE(IsInModalLoop(inner));
    EXPECT_TRUE(IsInModalLoop(outer));
    PostQuitMessage(9);
    return r = 0, true;
  });
  PostMessage(outer, WM_USER + 1, 0, 0);
  EXPECT_EQ(RunModalLoop(outer), -1);
  EXPECT_EQ(innerResult, -1);
  EXPECT_FALSE(frameEnabledInside);
  EXPECT_FALSE(outerEnabledInside);
  EXPECT_TRUE(IsWindowEnabled(frame));
  EXPECT_TRUE(IsWindowEnabled(outer));
  EXPECT_FALSE(IsWindowVisible(outer));
  EXPECT_EQ(GetActiveWindow(), frame);
  MSG m;
  ASSERT_EQ(GetMessage(&m, nullptr, 0, 0), 0) << "the thread's own loop gets the quit";
  EXPECT_EQ(m.wParam, 9u);
}

TEST_F(ModalLoops, EndedFromAnotherThreadOrByTheWindowsDestruction) {
  HWND dialog = MakeWindow(WS_POPUP, {0, 0, 50, 50});
  std::thread ender([dialog] {
    WaitFor([dialog] { return IsInModalLoop(dialog); });
    EndModalLoop(dialog, 42);
  });
  EXPECT_EQ(RunModalLoop(dialog), 42);
  ender.join();
  EXPECT_FALSE(EndModalLoop(dialog, 1)) << "no loop runs now";

  windows().SetHandler(dialog, [](HWND h, UINT m, WPARAM, LPARAM, LRESULT& r) {
    if (m != WM_USER) return false;
    DestroyWindow(h);
    return r = 0, true;
  });
  PostMessage(dialog, WM_USER, 0, 0);
  EXPECT_EQ(RunModalLoop(dialog), -1);
  EXPECT_FALSE(IsWindow(dialog));
}

// The long operation keeps the main thread busy without looking at its queue; the progress
// window runs its own modal loop on a second thread, polls on a timer and takes the Cancel click.
TEST_F(ModalLoops, AProgressWindowOnASecondThreadTakesACancelClickWhileTheMainThreadIsBusy) {
  HWND frame = MakeWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {0, 0, 800, 600});
  host_.PumpUntilIdle();
  std::atomic<bool> cancel{false};
  std::atomic<int> polls{0};
  std::atomic<HWND> progress{nullptr};
  std::atomic<int> result{0};
  std::thread ui([&] {
    HWND w = MakeWindow(WS_POPUP | WS_VISIBLE, {200, 240, 600, 360}, frame, 0, test::kTestClass, WS_EX_TOPMOST);
    test::TestWindows::Get().SetHandler(w, [&](HWND h, UINT m, WPARAM wp, LPARAM lp, LRESULT& r) {
      if (m == WM_TIMER && wp == 1025) {
        ++polls;
        SetWindowPos(h, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        return r = 0, true;
      }
      if (m == WM_LBUTTONDOWN && PtInRect(RECT{151, 74, 231, 94}, POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)})) {
        cancel = true;
        EndModalLoop(h, 2);
        return r = 0, true;
      }
      return false;
    });
    SetTimer(w, 1025, 20, nullptr);
    progress = w;
    result = RunModalLoop(w, frame);
    DestroyWindow(w);
  });
  // The main thread is busy: it only waits and polls, it never pumps.
  ASSERT_TRUE(WaitFor([&] { return progress.load() && polls.load() >= 2; }));
  EXPECT_FALSE(IsWindowEnabled(frame)) << "disabled from the other thread";
  HWND w = progress.load();
  EXPECT_EQ(WindowFromPoint({200 + 190, 240 + 84}), w);
  InputMouseButton(nullptr, MouseButton::Left, true, {200 + 190, 240 + 84}, 1);
  InputMouseButton(nullptr, MouseButton::Left, false, {200 + 190, 240 + 84}, 2);
  ASSERT_TRUE(WaitFor([&] { return cancel.load(); }));
  ui.join();
  EXPECT_EQ(result.load(), 2);
  EXPECT_TRUE(IsWindowEnabled(frame));
  // The frame's thread hears of both changes when it looks at its queue again.
  host_.PumpUntilIdle();
  auto enables = windows().Of(WM_ENABLE, frame);
  ASSERT_EQ(enables.size(), 2u);
  EXPECT_EQ(enables[0].wParam, 0u);
  EXPECT_EQ(enables[1].wParam, 1u);
}

}  // namespace
}  // namespace ost
