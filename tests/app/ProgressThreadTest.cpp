// The progress thread: a request without a holder still announces the dialog and its end, a
// long operation that never pumps is cancelled from the dialog on the progress thread, and the
// main thread swallows input while the dialog is shown.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "app/shell/ProgressThread.h"
#include "dialogs/AuxWindowStyles.h"
#include "dialogs/ProgressDialog.h"
#include "platform/ThreadId.h"
#include "platform/window/Window.h"
#include "platform/window/WindowMessages.h"
#include "ui/framework/RootMaster.h"
#include "ui/skin/SkinStyles.h"

namespace ost {
namespace {

using namespace std::chrono_literals;

// The test's thread stores the position while the progress thread reads it through these getters,
// so the field is atomic.
class CountingHolder : public CProgressHolderBase {
 public:
  // The wait has to stand in this destructor and not in the base's: once it returns, `position`
  // and the overrides are gone, and a dialog still polling the holder would read a dead object.
  ~CountingHolder() override { WaitUntilDialogReleased(); }
  void GetProgressRange(double& minimum, double& maximum) override {
    minimum = 0;
    maximum = 100;
  }
  void GetProgressPosition(double& value) override { value = position.load(); }
  void GetProgressTitle(CString& text) override { text = u"Loading"; }
  void GetProgressMessage(CDC*, CFont*, int, CString& text) override { text = u"step"; }
  int GetUpdateInterval() override { return 5; }
  std::atomic<int> position{0};
};

// The 0x402 thread messages the main thread receives until both arrived (or time ran out).
std::vector<WPARAM> ReceiveShowingMessages(std::chrono::milliseconds bound = 10s) {
  std::vector<WPARAM> seen;
  const auto end = std::chrono::steady_clock::now() + bound;
  // On a timeout the result holds fewer than two values, so a caller's comparison with {1, 0}
  // fails instead of hanging.
  while (seen.size() < 2 && std::chrono::steady_clock::now() < end) {
    MSG msg{};
    // Polled, because a blocking read would outlast the bound. PM_REMOVE takes every message off
    // the queue, and the ones not recorded are dropped without being dispatched.
    if (!PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
      std::this_thread::sleep_for(1ms);
      continue;
    }
    if (!msg.hwnd && msg.message == kMsgProgressShowing) seen.push_back(msg.wParam);
  }
  return seen;
}

TEST(ProgressThread, RequestWithoutHolderAnnouncesShowAndEnd) {
  std::atomic<int> shown{0};
  CProgressThread thread(GetCurrentThreadId(), shown);
  ASSERT_TRUE(thread.Start());
  ASSERT_TRUE(thread.PostProgressRequest(nullptr));
  EXPECT_EQ(ReceiveShowingMessages(), (std::vector<WPARAM>{1, 0}));
  // Read without a further wait: the count has to be back at 0 by the time the closing message is
  // received.
  EXPECT_EQ(shown.load(), 0);
  // A request without a holder is announced like a dialog but is not counted as one.
  EXPECT_EQ(thread.DialogCount(), 0);
}

TEST(ProgressThread, OperationThatNeverPumpsIsCancelledFromTheDialog) {
  std::atomic<int> shown{0};
  CProgressThread thread(GetCurrentThreadId(), shown);
  ASSERT_TRUE(thread.Start());
  // ShowProgressDialog is given only the holder, so the thread has to be installed before the call
  // for the request to reach it.
  thread.InstallAsRunner();
  std::atomic<int> shownDuringUpdates{1};
  // Returning true is what cancels the operation here. The observer runs off the test's thread, so
  // it only lowers an atomic flag, which is checked at the end; one update with a count other than
  // 1 leaves it at 0.
  thread.SetUpdateObserver([&](const SProgressState& state) {
    if (shown.load() != 1) shownDuringUpdates = 0;
    return state.position >= 5 && state.title == u"Loading";
  });

  CountingHolder holder;
  holder.ResetProgressFlags();
  ShowProgressDialog(holder);
  // The operation: steps on the main thread, never looking at its queue.
  bool cancelled = false;
  const auto end = std::chrono::steady_clock::now() + 20s;
  for (int step = 0; std::chrono::steady_clock::now() < end; ++step) {
    {
      // The braces end the lock before the sleep, so it is not held while the other thread gets
      // its turn.
      CMainFrameLockScope lock;
      // The remainder keeps the position from 0 to 99, below the maximum of 100 (step 100 gives 0
      // again), so the operation never reaches its end and only a cancel leaves the loop early.
      holder.position = step % 100;
    }
    std::this_thread::sleep_for(1ms);
    if (holder.IsCancelRequested()) {
      cancelled = true;
      break;
    }
  }
  EXPECT_TRUE(cancelled);
  // Both messages waited in the queue during the loop, which never looked at it.
  EXPECT_EQ(ReceiveShowingMessages(), (std::vector<WPARAM>{1, 0}));
  EXPECT_EQ(shownDuringUpdates.load(), 1);
  // Still 1 after the dialog has closed: the number counts dialogs run, not dialogs open.
  EXPECT_EQ(thread.DialogCount(), 1);
  EXPECT_TRUE(holder.IsDialogReleased());
}

// The viewer's thread runs the progress window itself: it polls the holder from the progress
// thread and closes once the operation has reached its end, releasing the holder.
TEST(ProgressThread, TheProgressWindowRunsOnTheThreadUntilTheOperationEnds) {
  // Nothing of an earlier test's styles: no root master here, so the window draws without art.
  ASSERT_EQ(CGRootMaster::GetInstance(), nullptr);
  CGResetWidgetSkins();
  ApplyAuxWindowStyles(GetAuxWindowStyles(false));
  std::atomic<int> shown{0};
  CProgressThread thread(GetCurrentThreadId(), shown);
  // Set before Start, so that the runner is in place before the thread can take a request.
  thread.SetDialogRunner(&RunProgressDialog);
  ASSERT_TRUE(thread.Start());
  thread.InstallAsRunner();
  CountingHolder holder;
  holder.ResetProgressFlags();
  ShowProgressDialog(holder);
  // The holder must count as in use as soon as the call returns; the position is still 0, so the
  // window has no reason to close yet.
  EXPECT_FALSE(holder.IsDialogReleased());
  const auto end = std::chrono::steady_clock::now() + 20s;
  // Step 100 is included because it equals the holder's maximum; stopping at 99 would leave the
  // operation unfinished and the window open.
  for (int step = 0; step <= 100 && std::chrono::steady_clock::now() < end; ++step) {
    {
      CMainFrameLockScope lock;
      holder.position = step;
    }
    std::this_thread::sleep_for(1ms);
  }
  while (!holder.IsProgressCompleted() && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(1ms);
  EXPECT_TRUE(holder.IsProgressCompleted());
  EXPECT_EQ(ReceiveShowingMessages(), (std::vector<WPARAM>{1, 0}));
  EXPECT_EQ(thread.DialogCount(), 1);
  EXPECT_TRUE(holder.IsDialogReleased());
  EXPECT_FALSE(holder.IsCancelRequested());
}

// A window procedure cannot capture, so the test lends it its vector here. Null means nothing is
// recorded.
std::vector<UINT>* g_dispatched = nullptr;
LRESULT CountingProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // Only the posted input kinds and the marker are recorded; other window messages would upset the
  // exact comparisons.
  if (g_dispatched && (message == WM_KEYDOWN || message == WM_LBUTTONDOWN || message == WM_NCMOUSEMOVE ||
                       message == WM_CHAR || message == WM_APP + 5))
    g_dispatched->push_back(message);
  return DefWindowProc(hwnd, message, wParam, lParam);
}

// Pumps until the marker message went through.
void PumpUntilMarker(std::vector<UINT>& dispatched) {
  const auto end = std::chrono::steady_clock::now() + 10s;
  while (std::chrono::steady_clock::now() < end) {
    MSG msg{};
    // The message is only looked at and left in the queue, because PumpMessage has to take it
    // itself for the pre-translate hook to see it.
    if (!PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
      std::this_thread::sleep_for(1ms);
      continue;
    }
    PumpMessage();
    // The marker is posted last, so once it arrives the earlier messages have been either
    // dispatched or swallowed.
    if (!dispatched.empty() && dispatched.back() == WM_APP + 5) return;
  }
}

TEST(ProgressThread, InputIsSwallowedWhileTheDialogIsShown) {
  std::atomic<int> shown{0};
  CProgressThread thread(GetCurrentThreadId(), shown);
  ASSERT_TRUE(thread.Start());
  thread.InstallAsRunner();
  std::atomic<bool> release{false};
  // The dialog stays up until `release` is set, which gives the test a definite time with input
  // blocked.
  thread.SetUpdateObserver([&](const SProgressState&) { return release.load(); });
  // The hook refers to locals of this test, so it must be removed before they go.
  SetPreTranslateHook([&](MSG& msg) { return FilterInputWhileProgress(msg, shown.load() != 0, false, false); });

  WNDCLASS cls;
  cls.lpfnWndProc = CountingProcedure;
  cls.lpszClassName = u"ProgressInputTest";
  WNDCLASS existing;
  // The class outlives the test, so a repeated run in the same process finds it already
  // registered.
  if (!GetClassInfo(cls.lpszClassName, existing)) RegisterClass(cls);
  HWND window =
      CreateWindowEx(0, cls.lpszClassName, u"input", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, 0, nullptr);
  ASSERT_NE(window, nullptr);
  std::vector<UINT> dispatched;
  g_dispatched = &dispatched;

  CountingHolder holder;
  holder.ResetProgressFlags();
  ShowProgressDialog(holder);
  const auto end = std::chrono::steady_clock::now() + 10s;
  while (shown.load() == 0 && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(1ms);
  ASSERT_EQ(shown.load(), 1);
  for (UINT message : {UINT(WM_KEYDOWN), UINT(WM_LBUTTONDOWN), UINT(WM_NCMOUSEMOVE), UINT(WM_CHAR)})
    PostMessage(window, message, 0, 0);
  PostMessage(window, WM_APP + 5, 0, 0);
  PumpUntilMarker(dispatched);
  // The marker, WM_APP + 5 (0x8005), lies outside the filtered input ranges and so gets through
  // alone.
  EXPECT_EQ(dispatched, std::vector<UINT>{WM_APP + 5});

  // Two waits follow, since the filter looks at the count and not at the holder: a key posted
  // before the count is back at 0 would still be swallowed.
  release = true;
  while (!holder.IsDialogReleased() && std::chrono::steady_clock::now() < end + 10s) std::this_thread::sleep_for(1ms);
  while (shown.load() != 0) std::this_thread::sleep_for(1ms);
  dispatched.clear();
  PostMessage(window, WM_KEYDOWN, 0, 0);
  PostMessage(window, WM_APP + 5, 0, 0);
  PumpUntilMarker(dispatched);
  EXPECT_EQ(dispatched, (std::vector<UINT>{WM_KEYDOWN, WM_APP + 5}));

  SetPreTranslateHook(nullptr);
  g_dispatched = nullptr;
  DestroyWindow(window);
}

TEST(ProgressThread, FilterSwallowsExactlyTheInputRanges) {
  const struct {
    UINT message;
    WPARAM key;
    // While progress is shown, each range is tried at its first value, its last and the one after:
    // 0x00A0 and 0x00AD are swallowed, 0x00AE passes. In preview the key decides, and only with
    // Ctrl: 0x09 is swallowed with it and passes without it, while 0x41 passes even with it.
    bool progress, preview, ctrl, swallowed;
  } kCases[] = {
      {0x00A0, 0, true, false, false, true},         {0x00AD, 0, true, false, false, true},
      {0x00AE, 0, true, false, false, false},        {0x0100, 0, true, false, false, true},
      {0x0109, 0, true, false, false, true},         {0x010A, 0, true, false, false, false},
      {0x0200, 0, true, false, false, true},         {0x020E, 0, true, false, false, true},
      {0x020F, 0, true, false, false, false},        {0x0100, 0, false, false, false, false},
      {WM_KEYDOWN, 0x75, false, true, true, true},   {WM_KEYDOWN, 0x09, false, true, true, true},
      {WM_KEYDOWN, 0x09, false, true, false, false}, {WM_KEYDOWN, 0x09, false, false, true, false},
      {WM_KEYDOWN, 0x41, false, true, true, false},
  };
  for (const auto& c : kCases) {
    MSG msg{};
    msg.message = c.message;
    msg.wParam = c.key;
    EXPECT_EQ(FilterInputWhileProgress(msg, c.progress, c.preview, c.ctrl), c.swallowed) << std::hex << c.message;
  }
}

TEST(ProgressThread, ShowingMessageReachesTheApplicationsHandler) {
  std::vector<bool> seen;
  const auto handler = [&](bool shown) { seen.push_back(shown); };
  MSG shown{};
  shown.message = kMsgProgressShowing;
  shown.wParam = 1;
  MSG closed = shown;
  closed.wParam = 0;
  // The same message addressed to a window is not the thread's announcement and must be left
  // alone.
  MSG toWindow = shown;
  toWindow.hwnd = reinterpret_cast<HWND>(uintptr_t{8});
  MSG other{};
  other.message = kMsgShowProgress;
  EXPECT_TRUE(HandleProgressShowing(shown, handler));
  EXPECT_TRUE(HandleProgressShowing(closed, handler));
  // An empty handler still leaves the message handled; `seen` gets no entry from it.
  EXPECT_TRUE(HandleProgressShowing(closed, {}));
  EXPECT_FALSE(HandleProgressShowing(toWindow, handler));
  EXPECT_FALSE(HandleProgressShowing(other, handler));
  EXPECT_EQ(seen, (std::vector<bool>{true, false}));
}

}  // namespace
}  // namespace ost
