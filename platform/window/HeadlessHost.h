// The headless host: windows without a display. It is the runtime of the programs that have no
// user (the print service and the runner, whose windows are hidden) and the base of every screen
// test: a screen of a chosen size, input made through the same input stage as the desktop's, a
// thread pumped until it is idle, its fake clock advanced, and a window's composite written as a
// PNG file.
//
// A test drives a window like this:
//
//   HeadlessHost host({800, 600});            // the calling thread gets a FakeClock
//   HWND w = CreateWindowEx(...);             // a window of this thread, shown
//   host.Click({120, 40});                    // screen point: press and release of the left button
//   host.PumpUntilIdle();                     // every message, paint and due timer, no waiting
//   host.AdvanceClock(300);                   // timers become due ...
//   host.PumpUntilIdle();                     // ... and fire
//   host.WritePng(w, "screen.png");           // the composite, written atomically
//
// Input is made for the point or the focus window as a desktop would make it, with the time of
// the host's clock; pumping then runs the receiving thread's messages. With the fake clock the
// host also sets the process's wall clock (platform/WallClock.h) to the fixed test moment,
// moved on as the fake clock is, so that a screen showing today's date shows the same date on
// every day the test runs. Only the thread that made
// the host is pumped by it; other threads pump themselves.
#pragma once

#include <cairo.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/CString.h"
#include "platform/ThreadTimers.h"
#include "platform/WallClock.h"
#include "platform/window/Input.h"
#include "platform/window/Monitors.h"
#include "platform/window/Window.h"

namespace ost {

class HeadlessHost {
 public:
  struct Options {
    SIZE screen{1920, 1080};
    // The work area of the one monitor; empty: the whole screen.
    RECT workArea{};
    // Give the calling thread a FakeClock (tests); false keeps its clock (the programs).
    bool fakeClock = true;
    uint64_t clockStart = 1000;
    // The wall clock's moment at clockStart (with fakeClock), in seconds since 1970 UTC.
    int64_t wallClockStart = kTestWallClockUnixSeconds;
  };

  HeadlessHost() : HeadlessHost(Options{}) {}
  explicit HeadlessHost(SIZE screen) : HeadlessHost(Options{screen}) {}
  explicit HeadlessHost(const Options& options);
  // Gives the thread its previous clock back (destroy the thread's windows and timers first).
  ~HeadlessHost();
  HeadlessHost(const HeadlessHost&) = delete;
  HeadlessHost& operator=(const HeadlessHost&) = delete;

  // The fake clock (only with Options::fakeClock).
  FakeClock& Clock() { return clock_; }
  uint64_t Now() const;
  // Moves the fake clock; nothing runs until the thread is pumped.
  void AdvanceClock(uint64_t ms);

  // Runs the calling thread's messages, paints and due timers until none is left, without
  // waiting and without moving the clock; stops at WM_QUIT (which stays posted) or after
  // `maxMessages`. Answers how many were handled.
  int PumpUntilIdle(int maxMessages = 100000);
  // Advances the clock in steps of `stepMs` up to `ms`, pumping after each step, so that timers
  // fire at each of their due times.
  int AdvanceAndPump(uint64_t ms, uint64_t stepMs = 1);

  // Pointer input at screen points.
  void MoveMouse(POINT screen);
  void MouseDown(POINT screen, MouseButton button = MouseButton::Left);
  void MouseUp(POINT screen, MouseButton button = MouseButton::Left);
  void Click(POINT screen, MouseButton button = MouseButton::Left);
  void DoubleClick(POINT screen, MouseButton button = MouseButton::Left);
  void Wheel(POINT screen, double notches);
  // Keys by virtual-key code; KeyDown's `text` is what the press types.
  void KeyDown(int vk, std::u16string_view text = {});
  void KeyUp(int vk);
  // Down and up of one key; for 'A'-'Z', '0'-'9' and the space it also types the character
  // (lower case unless Shift is held).
  void PressKey(int vk);
  // A key combination such as {VK_CONTROL, 'C'}: downs in order, ups in reverse.
  void PressKeys(std::initializer_list<int> vks);
  // Text as an input method commits it (WM_CHAR per UTF-16 unit).
  void TypeText(std::u16string_view text);
  // An input method's uncommitted text with its cursor (empty: the composition ends).
  void Preedit(std::u16string_view text, int cursor);
  // Desktop requests.
  void Close(HWND top);
  void DropFiles(POINT screen, const std::vector<CString>& paths);

  // The window's composite (a new reference); null for a stale or empty window.
  cairo_surface_t* Capture(HWND hwnd) const;
  // Writes the composite as PNG through a temporary file and a rename; false on failure.
  bool WritePng(HWND hwnd, const std::string& path) const;

 private:
  uint32_t Time() const;
  // The wall clock of a host with the fake clock: the test moment plus the fake clock's run.
  class FakeWallClock final : public IWallClock {
   public:
    FakeWallClock(const FakeClock& clock, uint64_t clockStart, int64_t unixSeconds);
    int64_t NowFileTime() const override;

   private:
    const FakeClock& clock_;
    uint64_t clockStart_;
    int64_t startFileTime_;
  };
  FakeClock clock_;
  FakeWallClock wallClock_;
  IWallClock* previousWallClock_ = nullptr;
  IClock* previousClock_ = nullptr;
  bool fakeClock_;
  std::vector<MonitorLayout> previousLayout_;
};

}  // namespace ost
