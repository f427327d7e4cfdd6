// The busy pump and the time-position record.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "foundation/ByteView.h"
#include "platform/window/HeadlessHost.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/Window.h"
#include "screens/DisplayHelpers.h"
#include "tests/support/Latch.h"

namespace ost {
namespace {

// Tests what a busy screen does with waiting input and how a time position reaches another window.
// Windows of one recorder class hand their messages to RecordingProc, which stores them in the
// variables below; a test sends or posts, then reads these. They are shared by the tests and not
// reset between them, so a test clears or overwrites what it reads.
constexpr UINT kAppMessage = 0x8001;
std::vector<UINT> g_handled;
std::vector<uint8_t> g_received;
uintptr_t g_receivedCode = 0;
WPARAM g_receivedSender = 0;

LRESULT RecordingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COPYDATA) {
    const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
    // The sender's data is valid during this call alone, so the bytes are copied out.
    const auto* bytes = static_cast<const uint8_t*>(data->lpData);
    g_received.assign(bytes, bytes + data->cbData);
    g_receivedCode = data->dwData;
    g_receivedSender = wParam;
    // This answer comes back as the result of the send.
    return 1;
  }
  // Keeps creation and painting messages, whose numbers are lower, out of the list, while input,
  // timers and application messages are recorded.
  if (message >= WM_KEYDOWN) g_handled.push_back(message);
  return DefWindowProc(hwnd, message, wParam, lParam);
}

void RegisterRecorder() {
  // A class name can be registered once per process, so the static keeps the result for later
  // tests.
  static const bool registered = [] {
    WNDCLASS cls;
    cls.lpfnWndProc = RecordingProc;
    cls.lpszClassName = u"ScreensRecorder";
    return RegisterClass(cls);
  }();
  ASSERT_TRUE(registered);
}

TEST(BusyPump, ABusyGraphHandlesOneButtonUpAndDropsOtherInput) {
  HeadlessHost host;
  RegisterRecorder();
  HWND w = CreateWindowEx(0, u"ScreensRecorder", u"", WS_VISIBLE, 0, 0, 100, 100, nullptr, 0, nullptr);
  // Messages from creating and showing the window are worked off before the list is cleared, so
  // they cannot be mistaken for the posted ones.
  host.PumpUntilIdle();
  g_handled.clear();
  for (UINT m : {UINT(WM_KEYDOWN), UINT(0x0102) /* WM_CHAR */, UINT(WM_LBUTTONDOWN), UINT(WM_LBUTTONUP),
                 UINT(WM_MOUSEHWHEEL), UINT(WM_TIMER), kAppMessage})
    ASSERT_TRUE(PostMessage(w, m, 0, 0));

  EXPECT_EQ(PumpBusyMessages(), 0);
  EXPECT_EQ(g_handled, std::vector<UINT>{WM_LBUTTONUP});
  MSG msg{};
  std::vector<UINT> left;
  while (PeekMessage(&msg, w, 0, 0, PM_REMOVE))
    if (msg.message != WM_PAINT) left.push_back(msg.message);
  // The button up has been handled, the other input and the timer are gone, and the application
  // message was still waiting in the queue.
  EXPECT_EQ(left, std::vector<UINT>{kAppMessage});
  DestroyWindow(w);
}

TEST(TimePosition, TheRecordHoldsItsFieldsAtTheirOffsets) {
  std::array<uint8_t, 16> time{};
  for (size_t i = 0; i < time.size(); ++i) time[i] = static_cast<uint8_t>(0xA0 + i);
  // The last argument lands at offset 24 in full, the one before it at 32 cut to 32 bits; their
  // distinct bytes would show a wrong offset or byte order.
  const std::vector<uint8_t> r = BuildTimePositionRecord(time, -3, 0x1122334455LL, 0x0102030405060708ULL);
  ASSERT_EQ(r.size(), kTimePositionRecordBytes);
  ByteReader v(r);
  EXPECT_TRUE(std::equal(time.begin(), time.end(), r.begin()));
  EXPECT_EQ(v.i32At(16), -3);
  EXPECT_EQ(v.u32At(20), 0u);
  EXPECT_EQ(v.u64At(24), 0x0102030405060708ULL);
  EXPECT_EQ(v.u32At(32), 0x22334455u);  // the low 32 bits
  EXPECT_EQ(v.u32At(36), 0u);
}

TEST(TimePosition, SentToAWindowAndBoundedForOneThatDoesNotAnswer) {
  HeadlessHost host;
  RegisterRecorder();
  HWND w = CreateWindowEx(0, u"ScreensRecorder", u"", 0, 0, 0, 10, 10, nullptr, 0, nullptr);
  std::array<uint8_t, 16> time{};
  time[0] = 7;
  EXPECT_EQ(SendTimePositionCopyData(w, 1121, time, 5, 1700000000, 0x4242), 1);
  EXPECT_EQ(g_receivedCode, 1121u);
  EXPECT_EQ(g_receivedSender, 0x4242u);
  ASSERT_EQ(g_received.size(), kTimePositionRecordBytes);
  EXPECT_EQ(g_received[0], 7);
  DestroyWindow(w);

  // A window whose thread never looks at its queue: the send gives up and answers 0.
  std::atomic<HWND> stuck{nullptr};
  test::Latch made;
  test::Latch release;
  std::thread other([&] {
    // A window's messages are handled by the thread that created it, and this one sits in
    // release.Wait, so the send gets no answer. Win32 also lets only that thread destroy the
    // window.
    stuck = CreateWindowEx(0, u"ScreensRecorder", u"", 0, 0, 0, 10, 10, nullptr, 0, nullptr);
    made.Set();
    release.Wait();
    DestroyWindow(stuck);
  });
  made.Wait();
  EXPECT_EQ(SendTimePositionCopyData(stuck, 1121, time, 5, 1, 1, 50), 0);
  // Must come before join, or both threads would wait for ever.
  release.Set();
  other.join();
  EXPECT_EQ(SendTimePositionCopyData(nullptr, 1121, time, 5, 1, 1, 50), 0);
}

// A handle that is none of this process's windows (a logging program's) goes through the
// installed route, with the code, the sender and the record; without a route it takes nothing,
// and a window of this process is still sent to directly.
TEST(TimePosition, AWindowOfAnotherProcessGoesThroughTheRoute) {
  HeadlessHost host;
  RegisterRecorder();
  std::array<uint8_t, 16> time{};
  time[0] = 9;
  const HWND foreign = reinterpret_cast<HWND>(uintptr_t{0xA1B2C3D4});
  EXPECT_EQ(SendTimePositionCopyData(foreign, 1120, time, 3, 0, 0x77, 50), 0) << "no route";
  struct Seen {
    HWND window = nullptr;
    int code = 0;
    uint64_t sender = 0;
    std::vector<uint8_t> record;
  } seen;
  bool taken = true;
  // The lambda refers to locals of this test, so the route is taken out again at the end.
  InstallForeignCopyDataRoute([&](HWND window, int code, uint64_t sender, const std::vector<uint8_t>& record,
                                  LRESULT& answer) {
    seen = {window, code, sender, record};
    answer = 1;
    return taken;
  });
  EXPECT_EQ(SendTimePositionCopyData(foreign, 1120, time, 3, 0, 0x77, 50), 1);
  EXPECT_EQ(seen.window, foreign);
  EXPECT_EQ(seen.code, 1120);
  EXPECT_EQ(seen.sender, 0x77u);
  ASSERT_EQ(seen.record.size(), kTimePositionRecordBytes);
  EXPECT_EQ(seen.record[0], 9);
  EXPECT_EQ(seen.record[16], 3);
  // The lambda still sets answer to 1, but a route that declines makes the send return 0.
  taken = false;
  EXPECT_EQ(SendTimePositionCopyData(foreign, 1121, time, 3, 0, 0x77, 50), 0) << "not taken";
  seen = {};
  EXPECT_EQ(SendTimePositionCopyData(nullptr, 1121, time, 3, 0, 0x77, 50), 0);
  EXPECT_EQ(seen.code, 0) << "no window: nothing is sent";
  HWND own = CreateWindowEx(0, u"ScreensRecorder", u"", 0, 0, 0, 10, 10, nullptr, 0, nullptr);
  EXPECT_EQ(SendTimePositionCopyData(own, 1121, time, 5, 1, 0x4242), 1);
  EXPECT_EQ(seen.code, 0) << "a window of this process is sent to directly";
  DestroyWindow(own);
  InstallForeignCopyDataRoute(nullptr);
}

}  // namespace
}  // namespace ost
