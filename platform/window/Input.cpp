#include "platform/window/Input.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <unordered_map>

#include "platform/LastError.h"
#include "platform/window/Monitors.h"
#include "platform/window/VirtualKeys.h"
#include "platform/window/WindowSystem.h"

namespace ost {
namespace wnd {

namespace {

using Guard = std::lock_guard<std::mutex>;

struct LastClick {
  HWND hwnd = nullptr;
  MouseButton button = MouseButton::Left;
  uint32_t time = 0;
  POINT point{};
  bool valid = false;
};

struct DropRecord {
  std::vector<CString> paths;
  POINT client{};
  bool inClient = false;
};

struct InputState {
  std::mutex lock;  // the input lock
  KeyState keys{};
  POINT pointer{};
  LastClick lastClick;
  double wheelSum = 0;
  std::vector<HWND> tracked;
  uint32_t doubleClickTime = 500;
  // Dropped-file handles (their own lock: the receiver's calls come from any thread).
  std::mutex dropLock;
  std::unordered_map<uintptr_t, DropRecord> drops;
  uintptr_t nextDrop = 1;
};

InputState& State() {
  static InputState* state = new InputState;
  return *state;
}

std::atomic<uint64_t> g_pointer{0};

void StorePointer(POINT p) {
  g_pointer.store((static_cast<uint64_t>(static_cast<uint32_t>(p.x)) << 32) | static_cast<uint32_t>(p.y));
}

WPARAM MkFlags(const KeyState& k) {
  WPARAM mk = 0;
  if (k[VK_LBUTTON] & 0x80) mk |= MK_LBUTTON;
  if (k[VK_RBUTTON] & 0x80) mk |= MK_RBUTTON;
  if (k[VK_MBUTTON] & 0x80) mk |= MK_MBUTTON;
  if (k[VK_SHIFT] & 0x80) mk |= MK_SHIFT;
  if (k[VK_CONTROL] & 0x80) mk |= MK_CONTROL;
  return mk;
}

std::shared_ptr<Queue> QueueOf(HWND hwnd) {
  Guard guard(Sys().lock);
  WindowRecord* w = Find(hwnd);
  return w ? w->queue : nullptr;
}

HWND CaptureWindow() {
  Guard guard(Sys().lock);
  return Find(Sys().capture) ? Sys().capture : nullptr;
}

void PostLeave(HWND hwnd) {
  if (std::shared_ptr<Queue> q = QueueOf(hwnd)) PostToQueue(*q, Posted(hwnd, WM_MOUSELEAVE, 0, 0));
}

// A pointer event for `target` with the key state of now; the input lock is held.
InputEntry PointerEntry(InputState& st, InputEntry::Kind kind, HWND target, UINT message, POINT screen, uint32_t time) {
  InputEntry e;
  e.kind = kind;
  e.hwnd = target;
  e.message = message;
  e.wParam = MkFlags(st.keys);
  e.screen = screen;
  e.time = time;
  e.keys = std::make_shared<const KeyState>(st.keys);
  return e;
}

// Ends the leave tracking of every tracked window but `keep`; the input lock is held.
std::vector<HWND> TakeTrackedExcept(InputState& st, HWND keep) {
  std::vector<HWND> left;
  for (auto it = st.tracked.begin(); it != st.tracked.end();) {
    if (*it != keep) {
      left.push_back(*it);
      it = st.tracked.erase(it);
    } else {
      ++it;
    }
  }
  return left;
}

// The window keys go to: the focus window inside `top` (or inside the foreground window).
HWND KeyTarget(HWND top) {
  System& s = Sys();
  Guard guard(s.lock);
  WindowRecord* t = Find(top ? top : s.foreground);
  if (!t || !t->queue || (t->style & WS_DISABLED)) return nullptr;
  HWND focus = t->queue->focus;
  if (focus && Find(focus) && IsDescendantLocked(t->handle, focus)) return focus;
  return t->handle;
}

void PostKeyEntries(HWND target, UINT message, WPARAM wParam, LPARAM lParam, std::u16string_view text, bool sys,
                    uint32_t time, const std::shared_ptr<const KeyState>& keys, POINT pointer) {
  std::shared_ptr<Queue> q = QueueOf(target);
  if (!q) return;
  InputEntry e;
  e.kind = InputEntry::Kind::Key;
  e.hwnd = target;
  e.message = message;
  e.wParam = wParam;
  e.lParam = lParam;
  e.time = time;
  e.screen = pointer;
  e.keys = keys;
  if (message) PostInput(*q, e);
  for (char16_t unit : text) {
    InputEntry c = e;
    c.kind = InputEntry::Kind::Char;
    c.message = sys ? WM_SYSCHAR : WM_CHAR;
    c.wParam = unit;
    PostInput(*q, c);
  }
}

// The characters a key makes by itself, as TranslateMessage makes them on Windows.
std::u16string ControlCharacters(int vk, bool ctrl, bool shift) {
  if (vk == VK_RETURN) return ctrl ? u"\n" : u"\r";
  if (vk == VK_TAB && !ctrl) return u"\t";
  if (vk == VK_ESCAPE) return u"\x1b";
  if (vk == VK_BACK) return ctrl ? u"\x7f" : u"\b";
  if (ctrl && vk >= 'A' && vk <= 'Z') return std::u16string(1, static_cast<char16_t>(vk - 'A' + 1));
  if (ctrl && !shift && vk == VK_OEM_4) return u"\x1b";
  if (ctrl && !shift && vk == VK_OEM_5) return u"\x1c";
  if (ctrl && !shift && vk == VK_OEM_6) return u"\x1d";
  return {};
}

}  // namespace

POINT CursorPosNow() {
  uint64_t v = g_pointer.load();
  return {static_cast<int32_t>(static_cast<uint32_t>(v >> 32)), static_cast<int32_t>(static_cast<uint32_t>(v))};
}

bool ConvertInput(Queue& q, InputEntry& e, MSG* out) {
  (void)q;
  if (e.converted) {
    *out = e.convertedMsg;
    return IsWindow(out->hwnd);
  }
  if (!IsWindow(e.hwnd)) return false;
  MSG m;
  m.hwnd = e.hwnd;
  m.time = e.time;
  m.pt = e.screen;
  m.message = e.message;
  m.wParam = e.wParam;
  m.lParam = e.lParam;
  if (e.kind != InputEntry::Kind::Mouse) {
    *out = m;
    return true;
  }
  bool down = e.message != WM_MOUSEMOVE && ((e.message - WM_LBUTTONDOWN) % 3 != 1);
  bool dblclk = e.message != WM_MOUSEMOVE && ((e.message - WM_LBUTTONDOWN) % 3 == 2);
  LRESULT hit = HTCLIENT;
  if (CaptureWindow() != e.hwnd) {
    hit = CallProc(e.hwnd, WM_NCHITTEST, 0,
                   MAKELPARAM(static_cast<uint16_t>(e.screen.x), static_cast<uint16_t>(e.screen.y)));
    if (hit == HTTRANSPARENT || hit == HTERROR) return false;
    if (down) {
      HWND top = GetAncestor(e.hwnd, GA_ROOT);
      if (top && top != GetActiveWindow() && !(GetWindowLongPtr(top, GWL_EXSTYLE) & WS_EX_NOACTIVATE))
        ActivateOnOwner(top, true, false);
      if (!IsWindow(e.hwnd)) return false;
    }
    if (down || e.message == WM_MOUSEMOVE)
      CallProc(e.hwnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(e.hwnd),
               MAKELPARAM(static_cast<uint16_t>(static_cast<int16_t>(hit)), static_cast<uint16_t>(e.message)));
    if (!IsWindow(e.hwnd)) return false;
    // Leaving the client area ends the leave tracking of the window.
    if (hit != HTCLIENT) {
      InputState& st = State();
      bool tracked;
      {
        Guard guard(st.lock);
        auto it = std::find(st.tracked.begin(), st.tracked.end(), e.hwnd);
        tracked = it != st.tracked.end();
        if (tracked) st.tracked.erase(it);
      }
      if (tracked) PostLeave(e.hwnd);
    }
  }
  if (hit == HTCLIENT) {
    if (dblclk && !(GetClassLongPtr(e.hwnd, GCL_STYLE) & CS_DBLCLKS)) m.message = e.message - 2;
    POINT c = e.screen;
    ScreenToClient(e.hwnd, &c);
    m.lParam = MAKELPARAM(static_cast<uint16_t>(c.x), static_cast<uint16_t>(c.y));
  } else {
    m.message = e.message == WM_MOUSEMOVE ? WM_NCMOUSEMOVE : e.message - WM_LBUTTONDOWN + WM_NCLBUTTONDOWN;
    m.wParam = static_cast<WPARAM>(hit);
    m.lParam = MAKELPARAM(static_cast<uint16_t>(e.screen.x), static_cast<uint16_t>(e.screen.y));
  }
  *out = m;
  return true;
}

void ApplyKeyState(Queue& q, const InputEntry& e) {
  if (e.keys) q.keyState = *e.keys;
}

void ForgetWindowInInput(HWND hwnd) {
  InputState& st = State();
  Guard guard(st.lock);
  st.tracked.erase(std::remove(st.tracked.begin(), st.tracked.end(), hwnd), st.tracked.end());
  if (st.lastClick.hwnd == hwnd) st.lastClick.valid = false;
}

void FreeDropsOfMessage(const MSG& msg) {
  if (msg.message == WM_DROPFILES) DragFinish(reinterpret_cast<HDROP>(msg.wParam));
}

}  // namespace wnd

using namespace wnd;

void InputMouseMove(HWND top, POINT screen, uint32_t timeMs) {
  InputState& st = State();
  std::vector<HWND> left;
  HWND target;
  InputEntry e;
  {
    Guard guard(st.lock);
    st.pointer = screen;
    StorePointer(screen);
    target = CaptureWindow();
    if (!target) target = WindowFromPointIn(top, screen);
    left = TakeTrackedExcept(st, target);
    if (target) e = PointerEntry(st, InputEntry::Kind::Mouse, target, WM_MOUSEMOVE, screen, timeMs);
  }
  for (HWND h : left) PostLeave(h);
  if (target)
    if (std::shared_ptr<Queue> q = QueueOf(target)) PostInput(*q, std::move(e));
}

void InputMouseButton(HWND top, MouseButton button, bool down, POINT screen, uint32_t timeMs) {
  InputState& st = State();
  int vk = button == MouseButton::Left ? VK_LBUTTON : button == MouseButton::Right ? VK_RBUTTON : VK_MBUTTON;
  UINT base = button == MouseButton::Left    ? WM_LBUTTONDOWN
              : button == MouseButton::Right ? WM_RBUTTONDOWN
                                             : WM_MBUTTONDOWN;
  HWND target;
  InputEntry e;
  {
    Guard guard(st.lock);
    st.pointer = screen;
    StorePointer(screen);
    if (down) {
      if (!(st.keys[vk] & 0x80)) st.keys[vk] ^= 0x01;
      st.keys[vk] |= 0x80;
    } else {
      st.keys[vk] &= static_cast<uint8_t>(~0x80);
    }
    target = CaptureWindow();
    if (!target) target = WindowFromPointIn(top, screen);
    if (!target) return;
    UINT message = down ? base : base + 1;
    if (down) {
      const LastClick& last = st.lastClick;
      int halfX = GetSystemMetrics(SM_CXDOUBLECLK) / 2, halfY = GetSystemMetrics(SM_CYDOUBLECLK) / 2;
      bool second = last.valid && last.hwnd == target && last.button == button &&
                    timeMs - last.time <= st.doubleClickTime && std::abs(screen.x - last.point.x) <= halfX &&
                    std::abs(screen.y - last.point.y) <= halfY;
      if (second) {
        message = base + 2;
        st.lastClick.valid = false;
      } else {
        st.lastClick = LastClick{target, button, timeMs, screen, true};
      }
    }
    e = PointerEntry(st, InputEntry::Kind::Mouse, target, message, screen, timeMs);
  }
  if (std::shared_ptr<Queue> q = QueueOf(target)) PostInput(*q, std::move(e));
}

void InputMouseWheel(HWND top, double notches, POINT screen, uint32_t timeMs) {
  InputState& st = State();
  HWND target;
  InputEntry e;
  {
    Guard guard(st.lock);
    st.pointer = screen;
    StorePointer(screen);
    st.wheelSum += notches * WHEEL_DELTA;
    double whole = std::trunc(st.wheelSum / WHEEL_DELTA);
    if (whole == 0) return;
    int delta = static_cast<int>(whole) * WHEEL_DELTA;
    st.wheelSum -= delta;
    delta = std::clamp(delta, -32768 / WHEEL_DELTA * WHEEL_DELTA, 32767 / WHEEL_DELTA * WHEEL_DELTA);
    HWND under = CaptureWindow();
    if (!under) under = WindowFromPointIn(top, screen);
    if (!under) return;
    target = KeyTarget(GetAncestor(under, GA_ROOT));
    if (!target || GetAncestor(target, GA_ROOT) != GetAncestor(under, GA_ROOT)) target = under;
    e = PointerEntry(st, InputEntry::Kind::Wheel, target, WM_MOUSEWHEEL, screen, timeMs);
    e.wParam = MAKEWPARAM(static_cast<uint16_t>(e.wParam), static_cast<uint16_t>(static_cast<int16_t>(delta)));
    e.lParam = MAKELPARAM(static_cast<uint16_t>(screen.x), static_cast<uint16_t>(screen.y));
  }
  if (std::shared_ptr<Queue> q = QueueOf(target)) PostInput(*q, std::move(e));
}

void InputPointerLeft(HWND top, uint32_t timeMs) {
  (void)timeMs;
  InputState& st = State();
  std::vector<HWND> left;
  {
    Guard guard(st.lock);
    for (auto it = st.tracked.begin(); it != st.tracked.end();) {
      if (!top || GetAncestor(*it, GA_ROOT) == top) {
        left.push_back(*it);
        it = st.tracked.erase(it);
      } else {
        ++it;
      }
    }
  }
  for (HWND h : left) PostLeave(h);
}

void InputKey(HWND top, uint32_t virtualKey, uint32_t scanCode, bool extended, bool down, std::u16string_view text,
              uint32_t timeMs) {
  InputState& st = State();
  int vk = static_cast<int>(virtualKey & 0xFF);
  int generic = GenericVirtualKey(vk);
  UINT message;
  LPARAM lParam;
  bool sys;
  std::u16string chars(text);
  std::shared_ptr<const KeyState> keys;
  POINT pointer;
  {
    Guard guard(st.lock);
    bool wasDown = (st.keys[vk] & 0x80) != 0;
    auto set = [&](int k, bool on) {
      if (on) {
        if (!(st.keys[k] & 0x80)) st.keys[k] ^= 0x01;
        st.keys[k] |= 0x80;
      } else {
        st.keys[k] &= static_cast<uint8_t>(~0x80);
      }
    };
    set(vk, down);
    if (generic != vk) {
      bool other = false;
      if (generic == VK_SHIFT) other = (st.keys[vk == VK_LSHIFT ? VK_RSHIFT : VK_LSHIFT] & 0x80) != 0;
      if (generic == VK_CONTROL) other = (st.keys[vk == VK_LCONTROL ? VK_RCONTROL : VK_LCONTROL] & 0x80) != 0;
      if (generic == VK_MENU) other = (st.keys[vk == VK_LMENU ? VK_RMENU : VK_LMENU] & 0x80) != 0;
      set(generic, down || other);
    }
    bool alt = (st.keys[VK_MENU] & 0x80) != 0, ctrl = (st.keys[VK_CONTROL] & 0x80) != 0;
    bool shift = (st.keys[VK_SHIFT] & 0x80) != 0;
    sys = (alt && !ctrl) || generic == VK_F10 || (generic == VK_MENU && !ctrl);
    message = down ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP);
    uint32_t bits = 1u | ((scanCode & 0xFF) << 16);
    if (extended) bits |= KF_EXTENDED_BIT;
    if (alt) bits |= KF_ALTDOWN_BIT;
    if (down) {
      if (wasDown) bits |= KF_REPEAT_BIT;
    } else {
      bits |= KF_REPEAT_BIT | KF_UP_BIT;
    }
    lParam = static_cast<LPARAM>(bits);
    if (!down) chars.clear();
    if (down && chars.empty()) chars = ControlCharacters(generic, ctrl, shift);
    keys = std::make_shared<const KeyState>(st.keys);
    pointer = st.pointer;
  }
  HWND target = KeyTarget(top);
  if (!target) return;
  PostKeyEntries(target, message, static_cast<WPARAM>(generic), lParam, chars, sys, timeMs, keys, pointer);
}

void InputText(HWND top, std::u16string_view text, uint32_t timeMs) {
  InputState& st = State();
  std::shared_ptr<const KeyState> keys;
  POINT pointer;
  {
    Guard guard(st.lock);
    keys = std::make_shared<const KeyState>(st.keys);
    pointer = st.pointer;
  }
  HWND target = KeyTarget(top);
  if (!target) return;
  PostKeyEntries(target, 0, 0, 1, text, false, timeMs, keys, pointer);
}

namespace {

// The uncommitted text of an input method, per window it was shown to.
struct Composition {
  std::u16string text;
  int cursor = 0;
};
std::mutex g_compositionLock;
std::unordered_map<HWND, Composition>& Compositions() {
  static auto* map = new std::unordered_map<HWND, Composition>;
  return *map;
}

}  // namespace

void InputPreedit(HWND top, std::u16string_view text, int cursor, uint32_t timeMs) {
  HWND target = KeyTarget(top);
  if (!target) return;
  {
    Guard guard(g_compositionLock);
    if (text.empty()) {
      Compositions().erase(target);
    } else {
      Compositions()[target] = Composition{std::u16string(text), std::clamp(cursor, 0, static_cast<int>(text.size()))};
    }
  }
  PostMessage(target, text.empty() ? WM_IME_ENDCOMPOSITION : WM_IME_COMPOSITION, 0, 0);
  (void)timeMs;
}

bool GetCompositionText(HWND hwnd, std::u16string* text, int* cursor) {
  Guard guard(g_compositionLock);
  auto it = Compositions().find(hwnd);
  if (it == Compositions().end()) {
    if (text) text->clear();
    if (cursor) *cursor = 0;
    return false;
  }
  if (text) *text = it->second.text;
  if (cursor) *cursor = it->second.cursor;
  return true;
}

void InputActivate(HWND top, bool active) { PostMessage(top, kMsgActivate, active ? 1 : 0, 0); }

void InputWindowRect(HWND top, const RECT& r) {
  auto c = [](int32_t v) { return static_cast<uint16_t>(static_cast<int16_t>(std::clamp(v, -32768, 32767))); };
  PostMessage(top, kMsgDesktopRect, MAKEWPARAM(c(r.left), c(r.top)),
              MAKELPARAM(static_cast<uint16_t>(std::clamp(RectWidth(r), 0, 32767)),
                         static_cast<uint16_t>(std::clamp(RectHeight(r), 0, 32767))));
}

void InputClose(HWND top) { PostMessage(top, WM_SYSCOMMAND, SC_CLOSE, 0); }

void InputDropFiles(HWND top, POINT screen, const std::vector<CString>& paths) {
  HWND target = WindowFromPointIn(top, screen);
  while (target && !(GetWindowLongPtr(target, GWL_EXSTYLE) & WS_EX_ACCEPTFILES)) {
    if (!(GetWindowLongPtr(target, GWL_STYLE) & WS_CHILD)) {
      target = nullptr;
      break;
    }
    target = GetParent(target);
  }
  if (!target || paths.empty()) return;
  InputState& st = State();
  DropRecord rec;
  rec.paths = paths;
  rec.client = screen;
  ScreenToClient(target, &rec.client);
  RECT c;
  GetClientRect(target, &c);
  rec.inClient = PtInRect(c, rec.client);
  uintptr_t id;
  {
    Guard guard(st.dropLock);
    id = st.nextDrop++;
    st.drops.emplace(id, std::move(rec));
  }
  if (!PostMessage(target, WM_DROPFILES, static_cast<WPARAM>(id), 0)) DragFinish(reinterpret_cast<HDROP>(id));
}

int16_t GetKeyState(int virtualKey) {
  uint8_t v = CurrentQueue().keyState[static_cast<size_t>(virtualKey) & 0xFF];
  return static_cast<int16_t>(((v & 0x80) ? 0x8000 : 0) | (v & 0x01));
}

int16_t GetAsyncKeyState(int virtualKey) {
  InputState& st = State();
  Guard guard(st.lock);
  uint8_t v = st.keys[static_cast<size_t>(virtualKey) & 0xFF];
  return static_cast<int16_t>((v & 0x80) ? 0x8000 : 0);
}

void ResetInputState() {
  InputState& st = State();
  Guard guard(st.lock);
  for (uint8_t& k : st.keys) k &= 0x01;
  st.lastClick.valid = false;
  st.wheelSum = 0;
}

bool GetCursorPos(POINT* point) {
  if (!point) return false;
  *point = CursorPosNow();
  return true;
}

bool SetCursorPos(int32_t x, int32_t y) {
  InputState& st = State();
  {
    Guard guard(st.lock);
    st.pointer = {x, y};
    StorePointer(st.pointer);
  }
  if (IWindowPresenter* p = Sys().presenter.load()) p->PointerMoveRequested({x, y});
  return true;
}

uint32_t GetDoubleClickTime() {
  InputState& st = State();
  Guard guard(st.lock);
  return st.doubleClickTime;
}

bool SetDoubleClickTime(uint32_t ms) {
  InputState& st = State();
  Guard guard(st.lock);
  st.doubleClickTime = ms ? ms : 500;
  return true;
}

bool TrackMouseEvent(TRACKMOUSEEVENT* request) {
  if (!request || request->cbSize != sizeof(TRACKMOUSEEVENT)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  InputState& st = State();
  HWND h = request->hwndTrack;
  if (request->dwFlags & TME_QUERY) {
    Guard guard(st.lock);
    bool on = std::find(st.tracked.begin(), st.tracked.end(), h) != st.tracked.end();
    request->dwFlags = on ? TME_LEAVE : 0;
    return true;
  }
  if (!IsWindow(h)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return false;
  }
  if (request->dwFlags & TME_CANCEL) {
    Guard guard(st.lock);
    st.tracked.erase(std::remove(st.tracked.begin(), st.tracked.end(), h), st.tracked.end());
    return true;
  }
  if (!(request->dwFlags & TME_LEAVE)) return true;
  bool over;
  {
    Guard guard(st.lock);
    HWND under = CaptureWindow();
    if (!under) under = WindowFromPointIn(nullptr, st.pointer);
    over = under == h;
    if (over && std::find(st.tracked.begin(), st.tracked.end(), h) == st.tracked.end()) st.tracked.push_back(h);
  }
  if (!over) PostLeave(h);
  return true;
}

uint32_t DragQueryFile(HDROP drop, uint32_t index, char16_t* buffer, uint32_t bufferSize) {
  InputState& st = State();
  Guard guard(st.dropLock);
  auto it = st.drops.find(reinterpret_cast<uintptr_t>(drop));
  if (it == st.drops.end()) return 0;
  const auto& paths = it->second.paths;
  if (index == 0xFFFFFFFF) return static_cast<uint32_t>(paths.size());
  if (index >= paths.size()) return 0;
  const CString& p = paths[index];
  uint32_t length = static_cast<uint32_t>(p.GetLength());
  if (buffer && bufferSize > 0) {
    uint32_t n = std::min(length, bufferSize - 1);
    std::copy_n(p.c_str(), n, buffer);
    buffer[n] = 0;
    return n;
  }
  return length;
}

bool DragQueryPoint(HDROP drop, POINT* point) {
  InputState& st = State();
  Guard guard(st.dropLock);
  auto it = st.drops.find(reinterpret_cast<uintptr_t>(drop));
  if (it == st.drops.end() || !point) return false;
  *point = it->second.client;
  return it->second.inClient;
}

void DragFinish(HDROP drop) {
  InputState& st = State();
  Guard guard(st.dropLock);
  st.drops.erase(reinterpret_cast<uintptr_t>(drop));
}

void DragAcceptFiles(HWND hwnd, bool accept) {
  Guard guard(Sys().lock);
  if (WindowRecord* w = FindOrFail(hwnd)) {
    if (accept)
      w->exStyle |= WS_EX_ACCEPTFILES;
    else
      w->exStyle &= ~WS_EX_ACCEPTFILES;
  }
}

}  // namespace ost
