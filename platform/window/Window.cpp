#include "platform/window/Window.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "platform/LastError.h"
#include "platform/window/Monitors.h"
#include "platform/window/Painting.h"
#include "platform/window/WindowSystem.h"

namespace ost {

using namespace wnd;

namespace {

using Guard = std::lock_guard<std::mutex>;

// Snapshot walks for the enumerations.
void CollectDescendants(HWND h, std::vector<HWND>& out) {
  WindowRecord* w = Find(h);
  if (!w) return;
  for (HWND c : w->children) {
    out.push_back(c);
    CollectDescendants(c, out);
  }
}

bool RunEnum(const std::vector<HWND>& list, WNDENUMPROC proc, LPARAM param) {
  if (!proc) return false;
  for (HWND h : list) {
    if (!IsWindow(h)) continue;
    if (!proc(h, param)) return false;
  }
  return true;
}

}  // namespace

bool RegisterClass(const WNDCLASS& cls) {
  if (!cls.lpszClassName || !cls.lpszClassName[0] || !cls.lpfnWndProc) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  Guard guard(Sys().lock);
  if (FindClass(cls.lpszClassName)) {
    SetLastError(ERROR_CLASS_ALREADY_EXISTS);
    return false;
  }
  auto rec = std::make_shared<ClassRecord>();
  rec->name = cls.lpszClassName;
  rec->style = cls.style;
  rec->proc = cls.lpfnWndProc;
  rec->cursor = cls.hCursor;
  rec->background = cls.background;
  Sys().classes.push_back(std::move(rec));
  return true;
}

bool UnregisterClass(const char16_t* className) {
  Guard guard(Sys().lock);
  auto& classes = Sys().classes;
  for (auto it = classes.begin(); it != classes.end(); ++it) {
    if (!SameClassName((*it)->name, className)) continue;
    if ((*it)->windows > 0) {
      SetLastError(ERROR_CLASS_HAS_WINDOWS);
      return false;
    }
    classes.erase(it);
    return true;
  }
  SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
  return false;
}

bool GetClassInfo(const char16_t* className, WNDCLASS& out) {
  Guard guard(Sys().lock);
  auto c = FindClass(className);
  if (!c) {
    SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
    return false;
  }
  out.style = c->style;
  out.lpfnWndProc = c->proc;
  out.hCursor = c->cursor;
  out.background = c->background;
  out.lpszClassName = className;
  return true;
}

HWND CreateWindowEx(uint32_t exStyle, const char16_t* className, const char16_t* windowName, uint32_t style, int32_t x,
                    int32_t y, int32_t width, int32_t height, HWND parent, intptr_t idOrMenu, void* param) {
  System& s = Sys();
  std::shared_ptr<Queue> q = CurrentQueueShared();
  HWND h = nullptr;
  bool topLevel = false;
  {
    Guard guard(s.lock);
    auto cls = FindClass(className);
    if (!cls) {
      SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
      return nullptr;
    }
    auto w = std::make_unique<WindowRecord>();
    w->cls = cls;
    w->queue = q;
    w->thread = q->thread;
    w->proc = cls->proc;
    w->style = style & ~(WS_VISIBLE | WS_MINIMIZE | WS_MAXIMIZE);
    w->exStyle = exStyle;
    if (parent == HWND_MESSAGE) {
      w->parent = s.messageRoot;
      w->messageOnly = true;
      w->style &= ~WS_CHILD;
    } else if (style & WS_CHILD) {
      WindowRecord* p = Find(parent);
      if (!p || p->handle == s.messageRoot) {
        SetLastError(parent ? ERROR_INVALID_WINDOW_HANDLE : ERROR_TLW_WITH_WSCHILD);
        return nullptr;
      }
      w->parent = p->handle;
      w->id = idOrMenu;
    } else {
      w->parent = s.desktop;
      if (parent) {
        WindowRecord* p = Find(parent);
        if (!p) {
          SetLastError(ERROR_INVALID_WINDOW_HANDLE);
          return nullptr;
        }
        WindowRecord* ownerTop = TopLevelOf(p);
        w->owner = ownerTop ? ownerTop->handle : nullptr;
      }
    }
    topLevel = w->parent == s.desktop;
    if (topLevel && (x == CW_USEDEFAULT || width == CW_USEDEFAULT)) {
      RECT work = WorkArea();
      int step = 26 * (s.cascade++ % 8);
      if (x == CW_USEDEFAULT) {
        x = work.left + step;
        y = work.top + step;
      }
      if (width == CW_USEDEFAULT) {
        width = RectWidth(work) * 3 / 4;
        height = RectHeight(work) * 3 / 4;
      }
    } else {
      if (x == CW_USEDEFAULT) x = y = 0;
      if (width == CW_USEDEFAULT) width = height = 0;
    }
    w->rect = {x, y, x + std::max(width, 0), y + std::max(height, 0)};
    w->normalRect = w->rect;
    uint32_t slot;
    if (!s.freeSlots.empty()) {
      slot = s.freeSlots.back();
      s.freeSlots.pop_back();
    } else {
      if (s.slots.size() > 0xFFFF) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
      }
      slot = static_cast<uint32_t>(s.slots.size());
      s.slots.emplace_back();
    }
    h = MakeHandle(slot, s.slots[slot].generation);
    w->handle = h;
    ++cls->windows;
    WindowRecord& rec = *w;
    s.slots[slot].window = std::move(w);
    q->windows.push_back(h);
    if (WindowRecord* p = Find(rec.parent)) {
      p->children.insert(p->children.begin(), h);
      PlaceInZOrder(rec, HWND_TOP);
    }
  }
  // Creation messages, as Windows sends them.
  MINMAXINFO mmi = MinMaxOf(h, topLevel);
  {
    Guard guard(s.lock);
    if (WindowRecord* w = Find(h)) {
      SIZE size = ClampSize(mmi, RectWidth(w->rect), RectHeight(w->rect));
      w->rect.right = w->rect.left + size.cx;
      w->rect.bottom = w->rect.top + size.cy;
      w->normalRect = w->rect;
    }
  }
  RECT r{};
  GetWindowRect(h, &r);
  CREATESTRUCT cs;
  cs.lpCreateParams = param;
  cs.hMenu = idOrMenu;
  cs.hwndParent = parent;
  cs.x = x;
  cs.y = y;
  cs.cx = RectWidth(r);
  cs.cy = RectHeight(r);
  cs.style = style;
  cs.lpszName = windowName;
  cs.lpszClass = className;
  cs.dwExStyle = exStyle;
  // A procedure that throws while the window is made (an allocation that fails) leaves no
  // half-made window behind: the window and what its procedure holds go, and the throw goes on.
  try {
    if (!CallProc(h, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs)) || !IsWindow(h)) {
      DestroyWindow(h);
      return nullptr;
    }
    if (CallProc(h, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1 || !IsWindow(h)) {
      DestroyWindow(h);
      return nullptr;
    }
    RECT client{};
    GetClientRect(h, &client);
    CallProc(h, WM_SIZE, SIZE_RESTORED,
             MAKELPARAM(static_cast<uint16_t>(client.right), static_cast<uint16_t>(client.bottom)));
    {
      int32_t mx, my;
      {
        Guard guard(s.lock);
        WindowRecord* w = Find(h);
        if (!w) return nullptr;
        mx = w->rect.left;
        my = w->rect.top;
      }
      CallProc(h, WM_MOVE, 0, MAKELPARAM(static_cast<uint16_t>(mx), static_cast<uint16_t>(my)));
    }
    if (!IsWindow(h)) return nullptr;
    if (style & WS_MAXIMIZE)
      ShowWindow(h, (style & WS_VISIBLE) ? SW_SHOWMAXIMIZED : SW_MAXIMIZE);
    else if (style & WS_MINIMIZE)
      ShowWindow(h, SW_SHOWMINNOACTIVE);
    else if (style & WS_VISIBLE)
      ShowWindow(h, SW_SHOW);
    return IsWindow(h) ? h : nullptr;
  } catch (...) {
    if (IsWindow(h)) DestroyWindow(h);
    throw;
  }
}

namespace {

// WM_DESTROY down the tree, then WM_NCDESTROY up it, freeing each window after its WM_NCDESTROY.
void DestroyTree(HWND h) {
  System& s = Sys();
  CallProc(h, WM_DESTROY, 0, 0);
  std::vector<HWND> children;
  {
    Guard guard(s.lock);
    WindowRecord* w = Find(h);
    if (!w) return;
    children = w->children;
  }
  for (HWND c : children) {
    bool same;
    {
      Guard guard(s.lock);
      WindowRecord* cw = Find(c);
      same = cw && cw->thread == GetCurrentThreadId();
      if (cw) cw->destroying = true;
    }
    if (same) DestroyTree(c);
  }
  CallProc(h, WM_NCDESTROY, 0, 0);
  std::shared_ptr<Queue> q;
  bool presented = false;
  {
    Guard guard(s.lock);
    WindowRecord* w = Find(h);
    if (!w) return;
    q = w->queue;
    presented = IsTopLevel(*w);  // the presenter may know it
    // A child of another thread that is still here is kept as a top-level window.
    for (HWND c : w->children)
      if (WindowRecord* cw = Find(c)) cw->parent = s.desktop, Find(s.desktop)->children.push_back(c);
    EndModalLoopsOfWindow(*w);
    for (auto& slot : s.slots)
      if (slot.window && slot.window->owner == h) slot.window->owner = nullptr;
    ReleaseSlotLocked(s, *w);
  }
  if (q) {
    KillWindowTimers(*q, h);
    PurgeWindowMessages(*q, h);
    auto& watches = q->watches;
    watches.erase(std::remove_if(watches.begin(), watches.end(), [h](const FdWatch& fw) { return fw.hwnd == h; }),
                  watches.end());
    if (q->caretOwner == h) q->caretOwner = nullptr;
  }
  ForgetWindowInInput(h);
  if (presented)
    if (IWindowPresenter* p = s.presenter.load()) p->WindowDestroyed(h);
}

}  // namespace

bool DestroyWindow(HWND hwnd) {
  System& s = Sys();
  if (NotOnOwner(hwnd)) return false;
  std::vector<HWND> owned;
  HWND top = nullptr;
  {
    Guard guard(s.lock);
    WindowRecord* w = Find(hwnd);
    if (!w || hwnd == s.desktop) return false;
    if (w->destroying) return true;
    w->destroying = true;
    if (IsTopLevel(*w) || w->messageOnly)
      for (auto& slot : s.slots)
        if (slot.window && slot.window->owner == hwnd && !slot.window->destroying) owned.push_back(slot.window->handle);
  }
  for (HWND o : owned)
    if (OwnedByCaller(o)) DestroyWindow(o);
  // Off the screen, out of activation, focus and capture.
  SetVisibleState(hwnd, false);
  HWND active = nullptr, capture = nullptr, focus = nullptr;
  Queue& q = CurrentQueue();
  {
    Guard guard(s.lock);
    WindowRecord* w = Find(hwnd);
    if (!w) return true;
    WindowRecord* t = TopLevelOf(w);
    top = t ? t->handle : nullptr;
    if (q.active == hwnd) active = FirstActivatable(q, hwnd);
    if (s.capture && IsDescendantLocked(hwnd, s.capture)) capture = s.capture;
    if (q.focus && IsDescendantLocked(hwnd, q.focus)) focus = q.focus;
  }
  if (capture) ReleaseCapture();
  if (focus && !active) SetFocus(nullptr);
  {
    bool wasActive;
    {
      Guard guard(s.lock);
      wasActive = q.active == hwnd;
    }
    if (wasActive) ActivateOnOwner(active, false, false);
  }
  DestroyTree(hwnd);
  (void)top;
  return true;
}

bool IsWindow(HWND hwnd) {
  Guard guard(Sys().lock);
  WindowRecord* w = Find(hwnd);
  return w && (w->queue || hwnd == Sys().desktop);
}

HWND GetDesktopWindow() { return Sys().desktop; }

uint32_t GetWindowThreadProcessId(HWND hwnd, uint32_t* processId) {
  Guard guard(Sys().lock);
  WindowRecord* w = FindOrFail(hwnd);
  if (processId) *processId = w ? static_cast<uint32_t>(::getpid()) : 0;
  return w ? w->thread : 0;
}

HWND GetParent(HWND hwnd) {
  Guard guard(Sys().lock);
  WindowRecord* w = FindOrFail(hwnd);
  if (!w || !w->queue) return nullptr;
  if (w->style & WS_CHILD) return w->parent;
  if (w->style & WS_POPUP) return w->owner;
  return nullptr;
}

HWND SetParent(HWND child, HWND newParent) {
  System& s = Sys();
  HWND old = nullptr, top = nullptr;
  {
    Guard guard(s.lock);
    WindowRecord* w = FindOrFail(child);
    if (!w || !w->queue) return nullptr;
    WindowRecord* p = newParent ? FindOrFail(newParent) : Find(s.desktop);
    if (!p || IsDescendantLocked(child, p->handle)) return nullptr;
    InvalidateParentArea(*w);
    old = w->parent;
    if (WindowRecord* op = Find(old)) RemoveChild(*op, child);
    w->parent = p->handle;
    p->children.insert(p->children.begin(), child);
    PlaceInZOrder(*w, HWND_TOP);
    if ((w->style & WS_VISIBLE)) InvalidateLocked(*w, {0, 0, RectWidth(w->rect), RectHeight(w->rect)}, true);
    if (WindowRecord* t = TopLevelOf(w)) top = t->handle;
  }
  if (top) PresentTopLevel(top, nullptr);
  return old == s.desktop ? s.desktop : old;
}

HWND GetAncestor(HWND hwnd, UINT flags) {
  System& s = Sys();
  Guard guard(s.lock);
  WindowRecord* w = FindOrFail(hwnd);
  if (!w || hwnd == s.desktop) return nullptr;
  switch (flags) {
    case GA_PARENT: return w->parent;
    case GA_ROOT: {
      WindowRecord* t = TopLevelOf(w);
      if (t) return t->handle;
      while (w->parent != s.messageRoot && Find(w->parent)) w = Find(w->parent);
      return w->handle;
    }
    case GA_ROOTOWNER: {
      WindowRecord* t = TopLevelOf(w);
      if (!t) return nullptr;
      while (t->owner && Find(t->owner)) t = Find(t->owner);
      return t->handle;
    }
  }
  return nullptr;
}

HWND GetWindow(HWND hwnd, UINT cmd) {
  System& s = Sys();
  Guard guard(s.lock);
  WindowRecord* w = FindOrFail(hwnd);
  if (!w) return nullptr;
  if (cmd == GW_OWNER) return w->owner;
  if (cmd == GW_CHILD) return w->children.empty() ? nullptr : w->children.front();
  if (cmd == GW_ENABLEDPOPUP) {
    for (auto& slot : s.slots) {
      WindowRecord* o = slot.window.get();
      if (o && o->owner == hwnd && (o->style & WS_VISIBLE) && !(o->style & WS_DISABLED)) return o->handle;
    }
    return nullptr;
  }
  WindowRecord* p = Find(w->parent);
  if (!p) return nullptr;
  auto& v = p->children;
  auto it = std::find(v.begin(), v.end(), hwnd);
  if (it == v.end() || v.empty()) return nullptr;
  switch (cmd) {
    case GW_HWNDFIRST: return v.front();
    case GW_HWNDLAST: return v.back();
    case GW_HWNDNEXT: return it + 1 == v.end() ? nullptr : *(it + 1);
    case GW_HWNDPREV: return it == v.begin() ? nullptr : *(it - 1);
  }
  return nullptr;
}

HWND GetTopWindow(HWND parent) {
  Guard guard(Sys().lock);
  WindowRecord* w = Find(parent ? parent : Sys().desktop);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  return w->children.empty() ? nullptr : w->children.front();
}

bool IsChild(HWND parent, HWND hwnd) {
  Guard guard(Sys().lock);
  if (parent == hwnd || !Find(parent)) return false;
  WindowRecord* w = Find(hwnd);
  while (w && (w->style & WS_CHILD)) {
    if (w->parent == parent) return true;
    w = Find(w->parent);
  }
  return false;
}

int GetDlgCtrlID(HWND hwnd) {
  Guard guard(Sys().lock);
  WindowRecord* w = FindOrFail(hwnd);
  return w && (w->style & WS_CHILD) ? static_cast<int>(w->id) : 0;
}

HWND GetDlgItem(HWND parent, int id) {
  Guard guard(Sys().lock);
  WindowRecord* p = FindOrFail(parent);
  if (!p) return nullptr;
  for (HWND c : p->children) {
    WindowRecord* w = Find(c);
    if (w && (w->style & WS_CHILD) && w->id == id) return c;
  }
  return nullptr;
}

HWND GetLastActivePopup(HWND owner) {
  Guard guard(Sys().lock);
  WindowRecord* o = FindOrFail(owner);
  if (!o) return nullptr;
  WindowRecord* p = Find(o->lastActivePopup);
  if (!p || !(p->style & WS_VISIBLE) || (p->style & WS_DISABLED)) return owner;
  for (WindowRecord* cur = Find(p->owner); cur; cur = Find(cur->owner))
    if (cur->handle == owner) return p->handle;
  return owner;
}

HWND FindWindowEx(HWND parent, HWND childAfter, const char16_t* className, const char16_t* windowName) {
  System& s = Sys();
  Guard guard(s.lock);
  WindowRecord* p = Find(parent == HWND_MESSAGE ? s.messageRoot : parent ? parent : s.desktop);
  if (!p) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  bool passed = childAfter == nullptr;
  for (HWND c : p->children) {
    if (!passed) {
      passed = c == childAfter;
      continue;
    }
    WindowRecord* w = Find(c);
    if (!w || !w->queue) continue;
    if (className && !SameClassName(w->cls->name, className)) continue;
    if (windowName && w->text != windowName) continue;
    return c;
  }
  return nullptr;
}

HWND FindWindow(const char16_t* className, const char16_t* windowName) {
  return FindWindowEx(nullptr, nullptr, className, windowName);
}

bool EnumWindows(WNDENUMPROC proc, LPARAM param) {
  std::vector<HWND> list;
  {
    Guard guard(Sys().lock);
    list = Find(Sys().desktop)->children;
  }
  return RunEnum(list, proc, param);
}

bool EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM param) {
  if (!parent) return EnumWindows(proc, param);
  std::vector<HWND> list;
  {
    Guard guard(Sys().lock);
    if (!FindOrFail(parent)) return false;
    CollectDescendants(parent, list);
  }
  return RunEnum(list, proc, param);
}

bool EnumThreadWindows(uint32_t threadId, WNDENUMPROC proc, LPARAM param) {
  std::vector<HWND> list;
  {
    Guard guard(Sys().lock);
    for (HWND h : Find(Sys().desktop)->children) {
      WindowRecord* w = Find(h);
      if (w && w->thread == threadId) list.push_back(h);
    }
  }
  return RunEnum(list, proc, param);
}

namespace {

HWND DeepestAt(WindowRecord& w, POINT screen) {
  POINT o = ClientOrigin(w);
  for (HWND c : w.children) {
    WindowRecord* cw = Find(c);
    if (!cw || !(cw->style & WS_VISIBLE)) continue;
    if (!PtInRect(cw->rect, POINT{screen.x - o.x, screen.y - o.y})) continue;
    if (cw->style & WS_DISABLED) return w.handle;
    return DeepestAt(*cw, screen);
  }
  return w.handle;
}

}  // namespace

HWND wnd::WindowFromPointIn(HWND top, POINT screen) {
  System& s = Sys();
  Guard guard(s.lock);
  std::vector<HWND> tops;
  if (top) {
    tops.push_back(top);
  } else {
    tops = Find(s.desktop)->children;
  }
  for (HWND h : tops) {
    WindowRecord* w = Find(h);
    if (!w || !w->queue || !(w->style & WS_VISIBLE) || (w->style & WS_DISABLED) || (w->style & WS_MINIMIZE)) continue;
    if (!PtInRect(w->rect, screen)) continue;
    return DeepestAt(*w, screen);
  }
  return nullptr;
}

HWND WindowFromPoint(POINT screen) { return WindowFromPointIn(nullptr, screen); }

HWND ChildWindowFromPointEx(HWND parent, POINT client, UINT flags) {
  Guard guard(Sys().lock);
  WindowRecord* p = FindOrFail(parent);
  if (!p) return nullptr;
  if (parent != Sys().desktop && !PtInRect(RECT{0, 0, RectWidth(p->rect), RectHeight(p->rect)}, client)) return nullptr;
  for (HWND c : p->children) {
    WindowRecord* w = Find(c);
    if (!w || !w->queue) continue;
    if ((flags & CWP_SKIPINVISIBLE) && !(w->style & WS_VISIBLE)) continue;
    if ((flags & CWP_SKIPDISABLED) && (w->style & WS_DISABLED)) continue;
    if ((flags & CWP_SKIPTRANSPARENT) && (w->exStyle & WS_EX_TRANSPARENT)) continue;
    if (PtInRect(w->rect, client)) return c;
  }
  return parent;
}

HWND ChildWindowFromPoint(HWND parent, POINT client) { return ChildWindowFromPointEx(parent, client, CWP_ALL); }

bool IsWindowVisible(HWND hwnd) {
  Guard guard(Sys().lock);
  WindowRecord* w = Find(hwnd);
  return w && w->queue && VisibleChain(*w);
}

bool IsIconic(HWND hwnd) {
  Guard guard(Sys().lock);
  WindowRecord* w = Find(hwnd);
  return w && (w->style & WS_MINIMIZE);
}

bool IsZoomed(HWND hwnd) {
  Guard guard(Sys().lock);
  WindowRecord* w = Find(hwnd);
  return w && (w->style & WS_MAXIMIZE);
}

bool EnableWindow(HWND hwnd, bool enable) {
  System& s = Sys();
  bool wasDisabled;
  HWND capture = nullptr;
  {
    Guard guard(s.lock);
    WindowRecord* w = FindOrFail(hwnd);
    if (!w || !w->queue) return false;
    wasDisabled = (w->style & WS_DISABLED) != 0;
    if (wasDisabled == !enable) return wasDisabled;
    if (enable)
      w->style &= ~WS_DISABLED;
    else
      w->style |= WS_DISABLED;
    if (!enable && s.capture && IsDescendantLocked(hwnd, s.capture)) capture = s.capture;
  }
  if (capture && OwnedByCaller(capture)) ReleaseCapture();
  SendNotifyMessage(hwnd, WM_ENABLE, enable ? 1 : 0, 0);
  return wasDisabled;
}

bool IsWindowEnabled(HWND hwnd) {
  Guard guard(Sys().lock);
  WindowRecord* w = Find(hwnd);
  return w && w->queue && !(w->style & WS_DISABLED);
}

bool GetWindowRect(HWND hwnd, RECT* rect) {
  if (!rect) return false;
  Guard guard(Sys().lock);
  if (hwnd == Sys().desktop) {
    *rect = {GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN),
             GetSystemMetrics(SM_XVIRTUALSCREEN) + GetSystemMetrics(SM_CXVIRTUALSCREEN),
             GetSystemMetrics(SM_YVIRTUALSCREEN) + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
    return true;
  }
  WindowRecord* w = FindOrFail(hwnd);
  if (!w) return false;
  POINT o = ClientOrigin(*w);
  *rect = {o.x, o.y, o.x + RectWidth(w->rect), o.y + RectHeight(w->rect)};
  return true;
}

bool GetClientRect(HWND hwnd, RECT* rect) {
  if (!rect) return false;
  RECT r;
  if (!GetWindowRect(hwnd, &r)) return false;
  *rect = {0, 0, RectWidth(r), RectHeight(r)};
  return true;
}

namespace {

// Moves a point by the window's client origin, forward (+1) or back (-1).
bool ByClientOrigin(HWND hwnd, POINT* point, int sign) {
  if (!point) return false;
  Guard guard(Sys().lock);
  if (hwnd == Sys().desktop) return true;
  WindowRecord* w = FindOrFail(hwnd);
  if (!w) return false;
  POINT o = ClientOrigin(*w);
  point->x += sign * o.x;
  point->y += sign * o.y;
  return true;
}

}  // namespace

bool ClientToScreen(HWND hwnd, POINT* point) { return ByClientOrigin(hwnd, point, 1); }

bool ScreenToClient(HWND hwnd, POINT* point) { return ByClientOrigin(hwnd, point, -1); }

int MapWindowPoints(HWND from, HWND to, POINT* points, UINT count) {
  POINT a{0, 0}, b{0, 0};
  if (from && !ClientToScreen(from, &a)) return 0;
  if (to && !ClientToScreen(to, &b)) return 0;
  int dx = a.x - b.x, dy = a.y - b.y;
  for (UINT i = 0; points && i < count; ++i) {
    points[i].x += dx;
    points[i].y += dy;
  }
  return static_cast<int>(MAKELPARAM(static_cast<uint16_t>(dx), static_cast<uint16_t>(dy)));
}

bool SetWindowText(HWND hwnd, const char16_t* text) {
  {
    Guard guard(Sys().lock);
    WindowRecord* w = FindOrFail(hwnd);
    if (!w || !w->queue) return false;
  }
  return SendMessage(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : u"")) != 0;
}

int GetWindowText(HWND hwnd, char16_t* buffer, int maxCount) {
  if (!buffer || maxCount <= 0) return 0;
  buffer[0] = 0;
  if (OwnedByCaller(hwnd))
    return static_cast<int>(
        SendMessage(hwnd, WM_GETTEXT, static_cast<WPARAM>(maxCount), reinterpret_cast<LPARAM>(buffer)));
  Guard guard(Sys().lock);
  WindowRecord* w = FindOrFail(hwnd);
  return w ? CopyTextOut(w->text, buffer, maxCount) : 0;
}

int GetWindowTextLength(HWND hwnd) {
  if (OwnedByCaller(hwnd)) return static_cast<int>(SendMessage(hwnd, WM_GETTEXTLENGTH, 0, 0));
  Guard guard(Sys().lock);
  WindowRecord* w = FindOrFail(hwnd);
  return w ? static_cast<int>(w->text.size()) : 0;
}

CString GetWindowTextString(HWND hwnd) {
  int n = GetWindowTextLength(hwnd);
  if (n <= 0) return CString();
  std::u16string buffer(static_cast<size_t>(n) + 1, u'\0');
  int got = GetWindowText(hwnd, buffer.data(), n + 1);
  buffer.resize(static_cast<size_t>(std::max(got, 0)));
  return CString(std::move(buffer));
}

int GetClassName(HWND hwnd, char16_t* buffer, int maxCount) {
  if (!buffer || maxCount <= 0) return 0;
  Guard guard(Sys().lock);
  WindowRecord* w = FindOrFail(hwnd);
  return w && w->cls ? CopyTextOut(w->cls->name, buffer, maxCount) : 0;
}

namespace {

struct STYLESTRUCT {
  uint32_t styleOld;
  uint32_t styleNew;
};

}  // namespace

intptr_t GetWindowLongPtr(HWND hwnd, int index) {
  Guard guard(Sys().lock);
  WindowRecord* w = FindOrFail(hwnd);
  if (!w || !w->queue) return 0;
  switch (index) {
    case GWL_STYLE: return static_cast<intptr_t>(w->style);
    case GWL_EXSTYLE: return static_cast<intptr_t>(w->exStyle);
    case GWLP_ID: return w->id;
    case GWLP_USERDATA: return w->userData;
    case GWLP_WNDPROC: return reinterpret_cast<intptr_t>(w->proc);
    case GWLP_HWNDPARENT: return reinterpret_cast<intptr_t>((w->style & WS_CHILD) ? w->parent : w->owner);
  }
  SetLastError(ERROR_INVALID_PARAMETER);
  return 0;
}

intptr_t SetWindowLongPtr(HWND hwnd, int index, intptr_t value) {
  System& s = Sys();
  if (index == GWL_STYLE || index == GWL_EXSTYLE) {
    intptr_t old = GetWindowLongPtr(hwnd, index);
    if (!IsWindow(hwnd)) return 0;
    STYLESTRUCT ss{static_cast<uint32_t>(old), static_cast<uint32_t>(value)};
    bool mine = OwnedByCaller(hwnd);
    WPARAM which = static_cast<WPARAM>(static_cast<intptr_t>(index));
    if (mine) CallProc(hwnd, WM_STYLECHANGING, which, reinterpret_cast<LPARAM>(&ss));
    HWND top = nullptr;
    {
      Guard guard(s.lock);
      WindowRecord* w = Find(hwnd);
      if (!w) return 0;
      if (index == GWL_STYLE)
        w->style = ss.styleNew;
      else
        w->exStyle = ss.styleNew;
      if (IsTopLevel(*w)) top = hwnd;
    }
    if (mine) CallProc(hwnd, WM_STYLECHANGED, which, reinterpret_cast<LPARAM>(&ss));
    if (top) NotifyPresenterChanged(top);
    return old;
  }
  Guard guard(s.lock);
  WindowRecord* w = FindOrFail(hwnd);
  if (!w || !w->queue) return 0;
  intptr_t old = 0;
  switch (index) {
    case GWLP_ID:
      old = w->id;
      w->id = value;
      return old;
    case GWLP_USERDATA:
      old = w->userData;
      w->userData = value;
      return old;
    case GWLP_WNDPROC:
      old = reinterpret_cast<intptr_t>(w->proc);
      if (value) w->proc = reinterpret_cast<WNDPROC>(value);
      return old;
    case GWLP_HWNDPARENT:
      if (w->style & WS_CHILD) break;
      old = reinterpret_cast<intptr_t>(w->owner);
      w->owner = Find(reinterpret_cast<HWND>(value)) ? reinterpret_cast<HWND>(value) : nullptr;
      return old;
  }
  SetLastError(ERROR_INVALID_PARAMETER);
  return 0;
}

uintptr_t GetClassLongPtr(HWND hwnd, int index) {
  Guard guard(Sys().lock);
  WindowRecord* w = FindOrFail(hwnd);
  if (!w || !w->cls) return 0;
  switch (index) {
    case GCLP_HCURSOR: return reinterpret_cast<uintptr_t>(w->cls->cursor);
    case GCLP_WNDPROC: return reinterpret_cast<uintptr_t>(w->cls->proc);
    case GCL_STYLE: return w->cls->style;
  }
  SetLastError(ERROR_INVALID_PARAMETER);
  return 0;
}

uintptr_t SetClassLongPtr(HWND hwnd, int index, uintptr_t value) {
  Guard guard(Sys().lock);
  WindowRecord* w = FindOrFail(hwnd);
  if (!w || !w->cls) return 0;
  uintptr_t old;
  switch (index) {
    case GCLP_HCURSOR:
      old = reinterpret_cast<uintptr_t>(w->cls->cursor);
      w->cls->cursor = reinterpret_cast<HCURSOR>(value);
      return old;
    case GCLP_WNDPROC:
      old = reinterpret_cast<uintptr_t>(w->cls->proc);
      if (value) w->cls->proc = reinterpret_cast<WNDPROC>(value);
      return old;
    case GCL_STYLE:
      old = w->cls->style;
      w->cls->style = static_cast<uint32_t>(value);
      return old;
  }
  SetLastError(ERROR_INVALID_PARAMETER);
  return 0;
}

bool SetLayeredWindowAttributes(HWND hwnd, COLORREF key, uint8_t alpha, uint32_t flags) {
  HWND top = nullptr;
  {
    Guard guard(Sys().lock);
    WindowRecord* w = FindOrFail(hwnd);
    if (!w || !w->queue) return false;
    if (!(w->exStyle & WS_EX_LAYERED)) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return false;
    }
    w->colorKey = key;
    w->alpha = alpha;
    w->layeredFlags = flags & (LWA_ALPHA | LWA_COLORKEY);
    if (IsTopLevel(*w)) top = hwnd;
  }
  if (top) NotifyPresenterChanged(top);
  return true;
}

bool GetLayeredWindowAttributes(HWND hwnd, COLORREF* key, uint8_t* alpha, uint32_t* flags) {
  Guard guard(Sys().lock);
  WindowRecord* w = FindOrFail(hwnd);
  if (!w || !(w->exStyle & WS_EX_LAYERED)) return false;
  if (key) *key = w->colorKey;
  if (alpha) *alpha = w->alpha;
  if (flags) *flags = w->layeredFlags;
  return true;
}

}  // namespace ost
