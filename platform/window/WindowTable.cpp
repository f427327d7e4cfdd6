#include <algorithm>
#include <chrono>
#include <cstring>
#include <ctime>

#include "platform/LastError.h"
#include "platform/window/Monitors.h"
#include "platform/window/Painting.h"
#include "platform/window/WindowSystem.h"

namespace ost {
namespace wnd {

uint64_t SteadyMs() {
  using namespace std::chrono;
  return static_cast<uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

uint64_t CoarseMs() {
  timespec ts;
  ::clock_gettime(CLOCK_MONOTONIC_COARSE, &ts);
  return static_cast<uint64_t>(ts.tv_sec) * 1000 + static_cast<uint64_t>(ts.tv_nsec) / 1000000;
}

HWND MakeHandle(uint32_t slot, uint32_t generation) {
  return reinterpret_cast<HWND>(static_cast<uintptr_t>((generation << 16) | slot));
}

namespace {

// A record of the table that is no real window: the desktop and the root of message-only windows.
HWND AddRootRecord(System& s, bool visible) {
  uint32_t slot = static_cast<uint32_t>(s.slots.size());
  s.slots.emplace_back();
  auto w = std::make_unique<WindowRecord>();
  w->handle = MakeHandle(slot, s.slots[slot].generation);
  w->style = visible ? WS_VISIBLE : 0;
  HWND h = w->handle;
  s.slots[slot].window = std::move(w);
  return h;
}

}  // namespace

System& Sys() {
  static System* system = [] {
    auto* s = new System;     // never destroyed: threads may outlive static destruction
    s->slots.emplace_back();  // slot 0: no window
    s->desktop = AddRootRecord(*s, true);
    s->messageRoot = AddRootRecord(*s, false);
    return s;
  }();
  return *system;
}

WindowRecord* Find(HWND hwnd) {
  System& s = Sys();
  uintptr_t v = reinterpret_cast<uintptr_t>(hwnd);
  if (v < 0x10000 || v > 0x7FFFFFFF) return nullptr;
  uint32_t slot = v & 0xFFFF;
  uint32_t generation = static_cast<uint32_t>(v >> 16);
  if (slot >= s.slots.size()) return nullptr;
  System::Slot& entry = s.slots[slot];
  if (entry.generation != generation || !entry.window) return nullptr;
  return entry.window.get();
}

WindowRecord* FindOrFail(HWND hwnd) {
  WindowRecord* w = Find(hwnd);
  if (!w) SetLastError(ERROR_INVALID_WINDOW_HANDLE);
  return w;
}

bool IsTopLevel(const WindowRecord& w) { return w.parent == Sys().desktop; }

WindowRecord* TopLevelOf(WindowRecord* w) {
  System& s = Sys();
  while (w && w->parent != s.desktop) {
    if (w->parent == s.messageRoot || !w->parent) return nullptr;
    w = Find(w->parent);
  }
  return w;
}

POINT ClientOrigin(const WindowRecord& w) {
  POINT p{w.rect.left, w.rect.top};
  const WindowRecord* cur = &w;
  System& s = Sys();
  while (cur->parent && cur->parent != s.desktop && cur->parent != s.messageRoot) {
    cur = Find(cur->parent);
    if (!cur) break;
    p.x += cur->rect.left;
    p.y += cur->rect.top;
  }
  return p;
}

bool VisibleChain(const WindowRecord& w) {
  System& s = Sys();
  const WindowRecord* cur = &w;
  while (cur) {
    if (!(cur->style & WS_VISIBLE)) return false;
    if (cur->parent == s.desktop) return true;
    if (cur->parent == s.messageRoot) return false;
    cur = Find(cur->parent);
  }
  return false;
}

bool OwnedByCaller(HWND hwnd) {
  uint32_t me = GetCurrentThreadId();
  std::lock_guard<std::mutex> guard(Sys().lock);
  WindowRecord* w = Find(hwnd);
  return w && w->queue && w->thread == me;
}

bool NotOnOwner(HWND hwnd) {
  if (OwnedByCaller(hwnd)) return false;
  std::lock_guard<std::mutex> guard(Sys().lock);
  if (FindOrFail(hwnd)) SetLastError(ERROR_ACCESS_DENIED);
  return true;
}

int CopyTextOut(const std::u16string& text, char16_t* buffer, int max) {
  if (!buffer || max <= 0) return 0;
  int n = std::min(static_cast<int>(text.size()), max - 1);
  std::copy_n(text.data(), n, buffer);
  buffer[n] = 0;
  return n;
}

LRESULT CallProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kMsgRunOnOwner) return (*reinterpret_cast<const std::function<LRESULT()>*>(lParam))();
  WNDPROC proc = nullptr;
  {
    std::lock_guard<std::mutex> guard(Sys().lock);
    WindowRecord* w = Find(hwnd);
    if (!w || !w->queue) return 0;
    proc = w->proc;
  }
  return proc ? proc(hwnd, message, wParam, lParam) : 0;
}

LRESULT RunOnOwner(HWND hwnd, const std::function<LRESULT()>& fn) {
  if (OwnedByCaller(hwnd)) return fn();
  {
    std::lock_guard<std::mutex> guard(Sys().lock);
    if (!FindOrFail(hwnd)) return 0;
  }
  return SendMessage(hwnd, kMsgRunOnOwner, 0, reinterpret_cast<LPARAM>(&fn));
}

bool SameClassName(const std::u16string& a, const char16_t* b) {
  size_t n = WideLength(b);
  if (a.size() != n) return false;
  for (size_t i = 0; i < n; ++i) {
    char16_t x = a[i], y = b[i];
    if (x >= u'A' && x <= u'Z') x = static_cast<char16_t>(x + 32);
    if (y >= u'A' && y <= u'Z') y = static_cast<char16_t>(y + 32);
    if (x != y) return false;
  }
  return true;
}

std::shared_ptr<ClassRecord> FindClass(const char16_t* name) {
  if (!name) return nullptr;
  for (auto& c : Sys().classes)
    if (SameClassName(c->name, name)) return c;
  return nullptr;
}

void RemoveChild(WindowRecord& parent, HWND child) {
  auto& v = parent.children;
  v.erase(std::remove(v.begin(), v.end(), child), v.end());
}

bool IsTopmost(HWND h) {
  WindowRecord* w = Find(h);
  return w && (w->exStyle & WS_EX_TOPMOST);
}

// Puts `w` among its siblings: at the top of its band (topmost windows of the desktop form a band
// above the others), at the bottom, or right below `after`.
void PlaceInZOrder(WindowRecord& w, HWND after) {
  System& s = Sys();
  WindowRecord* parent = Find(w.parent);
  if (!parent) return;
  RemoveChild(*parent, w.handle);
  auto& v = parent->children;
  bool band = w.parent == s.desktop;
  if (after == HWND_TOPMOST) {
    w.exStyle |= WS_EX_TOPMOST;
    after = HWND_TOP;
  } else if (after == HWND_NOTOPMOST) {
    w.exStyle &= ~WS_EX_TOPMOST;
    after = HWND_TOP;
  }
  size_t firstPlain = 0;
  if (band)
    while (firstPlain < v.size() && IsTopmost(v[firstPlain])) ++firstPlain;
  bool topmost = band && (w.exStyle & WS_EX_TOPMOST);
  size_t at;
  if (after == HWND_TOP) {
    at = topmost ? 0 : firstPlain;
  } else if (after == HWND_BOTTOM) {
    if (band) w.exStyle &= ~WS_EX_TOPMOST;
    at = v.size();
  } else {
    auto it = std::find(v.begin(), v.end(), after);
    at = it == v.end() ? (topmost ? 0 : firstPlain) : static_cast<size_t>(it - v.begin()) + 1;
    if (band) at = topmost ? std::min(at, firstPlain) : std::max(at, firstPlain);
  }
  v.insert(v.begin() + static_cast<std::ptrdiff_t>(std::min(at, v.size())), w.handle);
  // Owned windows stay above their owner.
  if (band) {
    std::vector<HWND> owned;
    for (HWND h : v) {
      WindowRecord* o = Find(h);
      if (o && o->owner == w.handle) owned.push_back(h);
    }
    for (HWND h : owned) {
      auto self = std::find(v.begin(), v.end(), w.handle);
      auto mine = std::find(v.begin(), v.end(), h);
      if (mine > self) {
        v.erase(mine);
        self = std::find(v.begin(), v.end(), w.handle);
        v.insert(self, h);
      }
    }
  }
}

RECT WorkArea() {
  std::vector<MonitorLayout> monitors = GetMonitorLayout();
  return monitors.empty() ? RECT{0, 0, 1920, 1080} : monitors.front().work;
}

// The limits a size change is held to: WM_GETMINMAXINFO with the defaults filled in.
MINMAXINFO MinMaxOf(HWND hwnd, bool topLevel) {
  // A window is maximized on the work area of the monitor it is (mostly) on.
  RECT work = WorkArea();
  MONITORINFO info;
  if (topLevel && GetMonitorInfo(MonitorFromWindow(hwnd, MONITOR_DEFAULTTONEAREST), &info)) work = info.rcWork;
  MINMAXINFO mmi;
  mmi.ptMaxSize = {RectWidth(work), RectHeight(work)};
  mmi.ptMaxPosition = {work.left, work.top};
  mmi.ptMinTrackSize = {0, 0};
  if (topLevel) {
    int vw = GetSystemMetrics(SM_CXVIRTUALSCREEN), vh = GetSystemMetrics(SM_CYVIRTUALSCREEN);
    mmi.ptMaxTrackSize = {std::max(vw, 1) + 16, std::max(vh, 1) + 16};
  } else {
    mmi.ptMaxTrackSize = {32767, 32767};
  }
  SendMessage(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
  return mmi;
}

SIZE ClampSize(const MINMAXINFO& mmi, int32_t cx, int32_t cy) {
  cx = std::max(cx, 0);
  cy = std::max(cy, 0);
  cx = std::min(std::max(cx, mmi.ptMinTrackSize.x), std::max(mmi.ptMaxTrackSize.x, mmi.ptMinTrackSize.x));
  cy = std::min(std::max(cy, mmi.ptMinTrackSize.y), std::max(mmi.ptMaxTrackSize.y, mmi.ptMinTrackSize.y));
  return {cx, cy};
}

HWND FirstActivatable(Queue& q, HWND except) {
  // The owner of `except` when it is shown and enabled, else the thread's topmost visible window.
  WindowRecord* gone = Find(except);
  if (gone && gone->owner) {
    WindowRecord* o = Find(gone->owner);
    if (o && o->queue.get() == &q && (o->style & WS_VISIBLE) && !(o->style & WS_DISABLED)) return o->handle;
  }
  WindowRecord* desk = Find(Sys().desktop);
  for (HWND h : desk->children) {
    if (h == except) continue;
    WindowRecord* w = Find(h);
    if (w && w->queue.get() == &q && (w->style & WS_VISIBLE) && !(w->style & WS_DISABLED) &&
        !(w->exStyle & WS_EX_NOACTIVATE) && !(w->style & WS_MINIMIZE))
      return h;
  }
  return nullptr;
}

bool IsDescendantLocked(HWND ancestor, HWND h) {
  WindowRecord* w = Find(h);
  while (w) {
    if (w->handle == ancestor) return true;
    if (w->parent == Sys().desktop || w->parent == Sys().messageRoot) return false;
    w = Find(w->parent);
  }
  return false;
}

// Activation of a top-level window of the calling thread (null: none), with its messages.
HWND ActivateOnOwner(HWND hwnd, bool byClick, bool fromDesktop) {
  System& s = Sys();
  Queue& q = CurrentQueue();
  HWND old;
  bool iconicNew = false, iconicOld = false;
  {
    std::lock_guard<std::mutex> guard(s.lock);
    if (hwnd) {
      WindowRecord* w = Find(hwnd);
      if (!w || w->queue.get() != &q) return nullptr;
      WindowRecord* top = TopLevelOf(w);
      if (!top) return nullptr;
      hwnd = top->handle;
      iconicNew = (top->style & WS_MINIMIZE) != 0;
    }
    old = q.active;
    if (!Find(old)) old = nullptr;
    if (old == hwnd) {
      if (hwnd) s.foreground = hwnd;
      return old;
    }
    if (old) iconicOld = (Find(old)->style & WS_MINIMIZE) != 0;
    q.active = hwnd;
    if (hwnd) {
      s.foreground = hwnd;
      // The root owner remembers its last active popup.
      WindowRecord* w = Find(hwnd);
      WindowRecord* root = w;
      while (root->owner && Find(root->owner)) root = Find(root->owner);
      root->lastActivePopup = root == w ? nullptr : hwnd;
    } else if (s.foreground == old) {
      s.foreground = nullptr;
    }
  }
  if (old) {
    CallProc(old, WM_NCACTIVATE, 0, 0);
    CallProc(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, iconicOld ? 1 : 0), reinterpret_cast<LPARAM>(hwnd));
  }
  if (hwnd) {
    CallProc(hwnd, WM_NCACTIVATE, 1, 0);
    CallProc(hwnd, WM_ACTIVATE, MAKEWPARAM(byClick ? WA_CLICKACTIVE : WA_ACTIVE, iconicNew ? 1 : 0),
             reinterpret_cast<LPARAM>(old));
    IWindowPresenter* p = s.presenter.load();
    if (p && !fromDesktop) p->ActivateRequested(hwnd);
  } else {
    SetFocus(nullptr);
  }
  return old;
}

// Shows or hides without messages to the window: the flag, the invalidations and the
// presentation.
void SetVisibleState(HWND hwnd, bool visible) {
  System& s = Sys();
  HWND top = nullptr;
  RECT area{};
  bool topLevel = false;
  {
    std::lock_guard<std::mutex> guard(s.lock);
    WindowRecord* w = Find(hwnd);
    if (!w) return;
    bool was = (w->style & WS_VISIBLE) != 0;
    if (was == visible) return;
    if (visible) {
      w->style |= WS_VISIBLE;
      InvalidateLocked(*w, {0, 0, RectWidth(w->rect), RectHeight(w->rect)}, true);
    } else {
      InvalidateParentArea(*w);
      w->style &= ~WS_VISIBLE;
    }
    topLevel = IsTopLevel(*w);
    WindowRecord* t = TopLevelOf(w);
    if (t) {
      top = t->handle;
      POINT o = ClientOrigin(*w), to = ClientOrigin(*t);
      area = OffsetRect(RECT{0, 0, RectWidth(w->rect), RectHeight(w->rect)}, o.x - to.x, o.y - to.y);
    }
    if (!visible && topLevel) w->presentation.reset();
  }
  if (!top) return;
  if (topLevel) {
    if (visible) PresentTopLevel(top, nullptr);
    NotifyPresenterChanged(top);
  } else {
    PresentTopLevel(top, &area);
  }
}

// Frees a window's record and slot; the table lock is held. Its handle is stale afterwards.
void ReleaseSlotLocked(System& s, WindowRecord& w) {
  HWND h = w.handle;
  if (WindowRecord* parent = Find(w.parent)) RemoveChild(*parent, h);
  if (w.queue) {
    auto& mine = w.queue->windows;
    mine.erase(std::remove(mine.begin(), mine.end(), h), mine.end());
    if (w.queue->active == h) w.queue->active = nullptr;
    if (w.queue->focus == h) w.queue->focus = nullptr;
  }
  if (w.cls) --w.cls->windows;
  FreeWindowBuffers(w);
  if (s.foreground == h) s.foreground = nullptr;
  if (s.capture == h) s.capture = nullptr;
  uint32_t slot = reinterpret_cast<uintptr_t>(h) & 0xFFFF;
  System::Slot& entry = s.slots[slot];
  entry.window.reset();
  entry.generation = static_cast<uint16_t>(entry.generation % 0x7FFF + 1);
  s.freeSlots.push_back(static_cast<uint16_t>(slot));
}

void RemoveThreadWindows(Queue& q) {
  System& s = Sys();
  std::vector<HWND> gone, presented;
  {
    std::lock_guard<std::mutex> guard(s.lock);
    gone = q.windows;
    for (HWND h : gone) {
      WindowRecord* w = Find(h);
      if (!w) continue;
      if (IsTopLevel(*w)) presented.push_back(h);
      for (HWND c : w->children) {
        WindowRecord* cw = Find(c);
        if (cw && cw->queue.get() != &q) cw->parent = s.desktop;  // another thread's child lives on
      }
      for (auto& slot : s.slots)
        if (slot.window && slot.window->owner == h) slot.window->owner = nullptr;
      ReleaseSlotLocked(s, *w);
    }
    q.windows.clear();
    q.active = q.focus = nullptr;
  }
  IWindowPresenter* p = s.presenter.load();
  for (HWND h : gone) ForgetWindowInInput(h);
  if (p)
    for (HWND h : presented) p->WindowDestroyed(h);
}

}  // namespace wnd
}  // namespace ost
