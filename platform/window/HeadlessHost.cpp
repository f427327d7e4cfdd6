#include "platform/window/HeadlessHost.h"

#include <algorithm>

#include "platform/AtomicFile.h"
#include "platform/SystemTime.h"
#include "platform/TextCodec.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/Painting.h"
#include "platform/window/VirtualKeys.h"
#include "platform/window/WindowSystem.h"

namespace ost {

namespace {

cairo_status_t WriteToFile(void* closure, const unsigned char* data, unsigned int length) {
  return static_cast<CAtomicFile*>(closure)->Write(data, length) ? CAIRO_STATUS_SUCCESS : CAIRO_STATUS_WRITE_ERROR;
}

bool IsModifier(int vk) {
  int g = GenericVirtualKey(vk);
  return g == VK_SHIFT || g == VK_CONTROL || g == VK_MENU || vk == VK_LWIN || vk == VK_RWIN;
}

// What a key types on a US layout when neither Ctrl nor Alt is held (letters, digits, space).
std::u16string TypedBy(int vk) {
  bool shift = GetAsyncKeyState(VK_SHIFT) < 0;
  if (GetAsyncKeyState(VK_CONTROL) < 0 || GetAsyncKeyState(VK_MENU) < 0) return {};
  if (vk >= 'A' && vk <= 'Z') return std::u16string(1, static_cast<char16_t>(shift ? vk : vk - 'A' + 'a'));
  if (vk >= '0' && vk <= '9' && !shift) return std::u16string(1, static_cast<char16_t>(vk));
  if (vk == VK_SPACE) return u" ";
  return {};
}

bool IsExtended(int vk) {
  switch (vk) {
    case VK_RCONTROL:
    case VK_RMENU:
    case VK_INSERT:
    case VK_DELETE:
    case VK_HOME:
    case VK_END:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
    case VK_DIVIDE:
    case VK_NUMLOCK: return true;
  }
  return false;
}

}  // namespace

HeadlessHost::FakeWallClock::FakeWallClock(const FakeClock& clock, uint64_t clockStart, int64_t unixSeconds)
    : clock_(clock),
      clockStart_(clockStart),
      startFileTime_(kFileTimeUnixEpoch + unixSeconds * kFileTimeUnitsPerSecond) {}

int64_t HeadlessHost::FakeWallClock::NowFileTime() const {
  const uint64_t now = clock_.NowMs();
  const int64_t ranMs =
      now >= clockStart_ ? static_cast<int64_t>(now - clockStart_) : -static_cast<int64_t>(clockStart_ - now);
  return startFileTime_ + ranMs * 10'000;
}

HeadlessHost::HeadlessHost(const Options& options)
    : clock_(options.clockStart),
      wallClock_(clock_, options.clockStart, options.wallClockStart),
      fakeClock_(options.fakeClock) {
  previousLayout_ = GetMonitorLayout();
  RECT screen{0, 0, options.screen.cx, options.screen.cy};
  SetMonitorLayout({MonitorLayout{screen, IsRectEmpty(options.workArea) ? screen : options.workArea}});
  if (fakeClock_) {
    previousClock_ = &ThreadTimerClock();
    SetThreadTimerClock(&clock_);
    previousWallClock_ = SetWallClock(&wallClock_);
  }
}

HeadlessHost::~HeadlessHost() {
  if (fakeClock_ && &ThreadTimerClock() == &clock_)
    SetThreadTimerClock(previousClock_ == &SteadyClock::Instance() ? nullptr : previousClock_);
  if (fakeClock_ && &WallClock() == &wallClock_)
    SetWallClock(previousWallClock_ == &SystemWallClock::Instance() ? nullptr : previousWallClock_);
  SetMonitorLayout(previousLayout_);
}

uint64_t HeadlessHost::Now() const { return ThreadTimerClock().NowMs(); }

uint32_t HeadlessHost::Time() const { return static_cast<uint32_t>(Now()); }

void HeadlessHost::AdvanceClock(uint64_t ms) {
  if (fakeClock_) clock_.Advance(ms);
}

int HeadlessHost::PumpUntilIdle(int maxMessages) {
  int handled = 0;
  MSG m;
  while (handled < maxMessages && PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
    if (m.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(m.wParam));
      break;
    }
    wnd::HandleThreadMessage(m);
    ++handled;
  }
  return handled;
}

int HeadlessHost::AdvanceAndPump(uint64_t ms, uint64_t stepMs) {
  stepMs = std::max<uint64_t>(stepMs, 1);
  int handled = PumpUntilIdle();
  for (uint64_t done = 0; done < ms; done += stepMs) {
    AdvanceClock(std::min(stepMs, ms - done));
    handled += PumpUntilIdle();
  }
  return handled;
}

void HeadlessHost::MoveMouse(POINT screen) { InputMouseMove(nullptr, screen, Time()); }

void HeadlessHost::MouseDown(POINT screen, MouseButton button) {
  InputMouseButton(nullptr, button, true, screen, Time());
}

void HeadlessHost::MouseUp(POINT screen, MouseButton button) {
  InputMouseButton(nullptr, button, false, screen, Time());
}

void HeadlessHost::Click(POINT screen, MouseButton button) {
  MouseDown(screen, button);
  MouseUp(screen, button);
}

void HeadlessHost::DoubleClick(POINT screen, MouseButton button) {
  Click(screen, button);
  Click(screen, button);
}

void HeadlessHost::Wheel(POINT screen, double notches) { InputMouseWheel(nullptr, notches, screen, Time()); }

void HeadlessHost::KeyDown(int vk, std::u16string_view text) {
  InputKey(nullptr, static_cast<uint32_t>(vk), 0, IsExtended(vk), true, text, Time());
}

void HeadlessHost::KeyUp(int vk) { InputKey(nullptr, static_cast<uint32_t>(vk), 0, IsExtended(vk), false, {}, Time()); }

void HeadlessHost::PressKey(int vk) {
  KeyDown(vk, IsModifier(vk) ? std::u16string() : TypedBy(vk));
  KeyUp(vk);
}

void HeadlessHost::PressKeys(std::initializer_list<int> vks) {
  for (int vk : vks) KeyDown(vk, IsModifier(vk) ? std::u16string() : TypedBy(vk));
  for (auto it = std::rbegin(vks); it != std::rend(vks); ++it) KeyUp(*it);
}

void HeadlessHost::TypeText(std::u16string_view text) { InputText(nullptr, text, Time()); }

void HeadlessHost::Preedit(std::u16string_view text, int cursor) { InputPreedit(nullptr, text, cursor, Time()); }

void HeadlessHost::Close(HWND top) { InputClose(top); }

void HeadlessHost::DropFiles(POINT screen, const std::vector<CString>& paths) {
  InputDropFiles(nullptr, screen, paths);
}

cairo_surface_t* HeadlessHost::Capture(HWND hwnd) const { return ComposeWindow(hwnd); }

bool HeadlessHost::WritePng(HWND hwnd, const std::string& path) const {
  cairo_surface_t* image = Capture(hwnd);
  if (!image) return false;
  CAtomicFile file;
  bool ok = file.Begin(CString(Utf8ToUtf16(path))) &&
            cairo_surface_write_to_png_stream(image, &WriteToFile, &file) == CAIRO_STATUS_SUCCESS && file.Commit();
  if (!ok) file.Abort();
  cairo_surface_destroy(image);
  return ok;
}

}  // namespace ost
