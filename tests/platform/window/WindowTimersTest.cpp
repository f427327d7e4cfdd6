#include <gtest/gtest.h>

#include <thread>

#include "platform/LastError.h"
#include "platform/ThreadTimers.h"
#include "platform/window/WindowTimers.h"
#include "tests/platform/window/WindowTestSupport.h"

namespace ost {
namespace {

using test::MakeWindow;
using test::WindowTest;

using WindowTimers = WindowTest;

int Pending(HWND w) {
  int n = 0;
  MSG m;
  while (PeekMessage(&m, w, WM_TIMER, WM_TIMER, PM_REMOVE)) {
    DispatchMessage(&m);
    ++n;
  }
  return n;
}

TEST_F(WindowTimers, AFiftyMillisecondTimerAdvancedBy175HasOneMessagePending) {
  HWND w = MakeWindow(WS_OVERLAPPED, {0, 0, 10, 10});
  ASSERT_EQ(SetTimer(w, 7, 50, nullptr), 7u);
  struct Step {
    uint64_t advance;
    int pending;
  } steps[] = {{49, 0}, {126, 1}, {0, 0}, {24, 0}, {1, 1}, {50, 1}};
  uint64_t at = 0;
  for (const Step& s : steps) {
    host_.AdvanceClock(s.advance);
    at += s.advance;
    EXPECT_EQ(Pending(w), s.pending) << "at " << at << " ms";
  }
  auto timers = windows().Of(WM_TIMER, w);
  ASSERT_FALSE(timers.empty());
  EXPECT_EQ(timers[0].wParam, 7u);
}

TEST_F(WindowTimers, KilledTimersStaySilentAndEqualIdsOnTwoWindowsAreIndependent) {
  HWND a = MakeWindow(WS_OVERLAPPED, {0, 0, 10, 10});
  HWND b = MakeWindow(WS_OVERLAPPED, {0, 0, 10, 10});
  SetTimer(a, 1, 100, nullptr);
  SetTimer(b, 1, 30, nullptr);
  host_.AdvanceClock(100);
  // Both due; kill a's after its message was retrieved but before it is dispatched.
  MSG m;
  ASSERT_TRUE(PeekMessage(&m, a, WM_TIMER, WM_TIMER, PM_REMOVE));
  ASSERT_TRUE(KillTimer(a, 1));
  DispatchMessage(&m);
  EXPECT_TRUE(windows().Of(WM_TIMER, a).empty());
  EXPECT_EQ(Pending(b), 1);
  host_.AdvanceClock(1000);
  EXPECT_EQ(Pending(a), 0);
  EXPECT_EQ(Pending(b), 1);
  EXPECT_FALSE(KillTimer(a, 1));
  EXPECT_TRUE(KillTimer(b, 1));
}

TEST_F(WindowTimers, SettingAgainRearmsAndIntervalsAreClamped) {
  HWND w = MakeWindow(WS_OVERLAPPED, {0, 0, 10, 10});
  SetTimer(w, 2, 100, nullptr);
  host_.AdvanceClock(90);
  SetTimer(w, 2, 100, nullptr);  // fresh schedule: due 100 ms from now
  host_.AdvanceClock(20);
  EXPECT_EQ(Pending(w), 0);
  host_.AdvanceClock(80);
  EXPECT_EQ(Pending(w), 1);
  SetTimer(w, 3, 1, nullptr);  // clamped to 10 ms
  host_.AdvanceClock(9);
  EXPECT_EQ(Pending(w), 0);
  host_.AdvanceClock(1);
  EXPECT_EQ(Pending(w), 1);
}

uintptr_t g_lastThreadTimer = 0;
void OnThreadTimer(HWND hwnd, UINT message, uintptr_t id, uint32_t) {
  EXPECT_EQ(hwnd, nullptr);
  EXPECT_EQ(message, WM_TIMER);
  g_lastThreadTimer = id;
}

int g_windowLess = 0;
void OnWindowLess(uint32_t, uint64_t) { ++g_windowLess; }

TEST_F(WindowTimers, ThreadTimersAndWindowLessTimersRunFromTheQueue) {
  uintptr_t id = SetTimer(nullptr, 0, 40, &OnThreadTimer);
  ASSERT_NE(id, 0u);
  uint32_t windowLess = SetThreadTimer(0, 40, &OnWindowLess);
  g_lastThreadTimer = 0;
  g_windowLess = 0;
  host_.AdvanceClock(40);
  host_.PumpUntilIdle();
  EXPECT_EQ(g_lastThreadTimer, id);
  EXPECT_EQ(g_windowLess, 1);
  // GetMessage waits for them: on the fake clock it moves the clock to the next due time.
  MSG m;
  uint64_t before = host_.Now();
  ASSERT_EQ(GetMessage(&m, nullptr, 0, 0), 1);
  EXPECT_EQ(m.message, WM_TIMER);
  EXPECT_EQ(host_.Now(), before + 40);
  EXPECT_EQ(g_windowLess, 2) << "the window-less timer due at the same time ran first";
  EXPECT_TRUE(KillTimer(nullptr, id));
  EXPECT_TRUE(KillThreadTimer(windowLess));
}

TEST_F(WindowTimers, OnlyTheOwnersThreadSetsTimers) {
  HWND w = MakeWindow(WS_OVERLAPPED, {0, 0, 10, 10});
  uintptr_t got = 1;
  uint32_t error = 0;
  std::thread([&] {
    got = SetTimer(w, 1, 10, nullptr);
    error = GetLastError();
  }).join();
  EXPECT_EQ(got, 0u);
  EXPECT_EQ(error, ERROR_ACCESS_DENIED);
}

}  // namespace
}  // namespace ost
