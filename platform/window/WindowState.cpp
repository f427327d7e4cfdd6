// Show state, position and placement, activation, focus, capture, the caret and the default
// window procedure.
#include <algorithm>

#include "platform/LastError.h"
#include "platform/window/Cursor.h"
#include "platform/window/Input.h"
#include "platform/window/Monitors.h"
#include "platform/window/Painting.h"
#include "platform/window/VirtualKeys.h"
#include "platform/window/WindowSystem.h"

namespace ost {

using namespace wnd;

namespace {

using Guard = std::lock_guard<std::mutex>;

// The minimized bit is tested first, so a style that carried both bits would report
// SIZE_MINIMIZED.
WPARAM SizeType(uint32_t style) {
  if (style & WS_MINIMIZE) return SIZE_MINIMIZED;
  if (style & WS_MAXIMIZE) return SIZE_MAXIMIZED;
  return SIZE_RESTORED;
}

// The parent's client rectangle in the parent's coordinates (the work area for top-level windows).
RECT MaximizedRect(HWND hwnd, bool topLevel) {
  // A maximum position of (-8, -8) with a maximum size of 1936 x 1056 gives {-8, -8, 1928, 1048}.
  // MinMaxOf is called with the lock free, and only the child branch below takes it.
  if (topLevel) {
    MINMAXINFO mmi = MinMaxOf(hwnd, true);
    return {mmi.ptMaxPosition.x, mmi.ptMaxPosition.y, mmi.ptMaxPosition.x + mmi.ptMaxSize.x,
            mmi.ptMaxPosition.y + mmi.ptMaxSize.y};
  }
  Guard guard(Sys().lock);
  WindowRecord* w = Find(hwnd);
  WindowRecord* p = w ? Find(w->parent) : nullptr;
  // A child fills its parent from (0, 0). If the window or its parent is gone, the result is an
  // empty rectangle.
  return p ? RECT{0, 0, RectWidth(p->rect), RectHeight(p->rect)} : RECT{};
}

}  // namespace

// Runs in phases: take a snapshot under the lock, let the window procedure edit the request, store
// the result under the lock, then report it, present it and perhaps activate. The lock is a plain
// mutex that cannot be taken twice by one thread, so it is released before each call into a window
// procedure. Activation is judged by the calling thread's queue, so this belongs on the window's
// own thread; others go through SetWindowPos.
bool wnd::SetWindowPosOnOwner(HWND hwnd, HWND after, int32_t x, int32_t y, int32_t cx, int32_t cy, uint32_t flags,
                              bool fromDesktop) {
  System& s = Sys();
  RECT old;
  bool topLevel;
  {
    Guard guard(s.lock);
    WindowRecord* w = FindOrFail(hwnd);
    if (!w || !w->queue || hwnd == s.desktop) return false;
    old = w->rect;
    topLevel = IsTopLevel(*w);
  }
  // The ignored arguments are replaced by the current values, so WM_WINDOWPOSCHANGING shows real
  // numbers and not the caller's placeholders.
  if (flags & SWP_NOMOVE) {
    x = old.left;
    y = old.top;
  }
  if (flags & SWP_NOSIZE) {
    cx = RectWidth(old);
    cy = RectHeight(old);
  } else {
    // Only a requested size is clamped, and this happens before the procedure sees it. Later edits
    // by the procedure are only kept from going below zero.
    SIZE size = ClampSize(MinMaxOf(hwnd, topLevel), cx, cy);
    cx = size.cx;
    cy = size.cy;
  }
  WINDOWPOS wp{hwnd, after, x, y, cx, cy, flags};
  if (!(flags & SWP_NOSENDCHANGING)) CallProc(hwnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&wp));
  // Read after the message, because the procedure may have changed the flags through the pointer
  // it was given.
  bool moved, sized, reordered = !(wp.flags & SWP_NOZORDER);
  HWND top = nullptr;
  RECT area{};
  {
    Guard guard(s.lock);
    // Looked up again, since the procedure may have destroyed the window while the lock was free.
    WindowRecord* w = Find(hwnd);
    if (!w) return false;
    RECT next{wp.x, wp.y, wp.x + std::max(wp.cx, 0), wp.y + std::max(wp.cy, 0)};
    // These two lines honour flags that the procedure itself added: the rectangle slides back to
    // the old corner, or takes back the old width and height.
    if (wp.flags & SWP_NOMOVE) next = OffsetRect(next, old.left - next.left, old.top - next.top);
    if (wp.flags & SWP_NOSIZE) next.right = next.left + RectWidth(old), next.bottom = next.top + RectHeight(old);
    moved = next.left != old.left || next.top != old.top;
    sized = RectWidth(next) != RectWidth(old) || RectHeight(next) != RectHeight(old);
    // Has to come before w->rect is replaced, while the record still describes the area being
    // left.
    if ((moved || sized) && (w->style & WS_VISIBLE)) InvalidateParentArea(*w);
    w->rect = next;
    // The restored rectangle follows the window only in its normal state. Maximize and Minimize
    // set their style bits first, so the maximized bounds never land in normalRect here.
    if (!(w->style & (WS_MINIMIZE | WS_MAXIMIZE))) w->normalRect = next;
    if (sized) {
      ResizeFrontBufferLocked(*w);
      RECT whole{0, 0, RectWidth(next), RectHeight(next)};
      // Either class style is enough to repaint the whole window on a change in either direction.
      if (w->cls && (w->cls->style & (CS_HREDRAW | CS_VREDRAW))) {
        InvalidateLocked(*w, whole, true);
      } else {
        // Otherwise only the newly gained strips are invalidated. Growing from 100 x 50 to 120 x
        // 60 marks {100, 0, 120, 60} and {0, 50, 120, 60}; shrinking marks nothing.
        if (RectWidth(next) > RectWidth(old))
          InvalidateLocked(*w, {RectWidth(old), 0, RectWidth(next), RectHeight(next)}, true);
        if (RectHeight(next) > RectHeight(old))
          InvalidateLocked(*w, {0, RectHeight(old), RectWidth(next), RectHeight(next)}, true);
      }
    }
    if (reordered) PlaceInZOrder(*w, wp.hwndInsertAfter);
    if (WindowRecord* t = TopLevelOf(w)) {
      top = t->handle;
      if (t != w) {
        POINT to = ClientOrigin(*t);
        POINT po = ClientOrigin(*w);
        // w->rect is already the new one, so this is the new place, expressed in the top-level
        // window's client coordinates. A child whose origin is (150, 120) inside a top-level
        // window at (100, 100) starts at (50, 20).
        RECT now{po.x - to.x, po.y - to.y, po.x - to.x + RectWidth(next), po.y - to.y + RectHeight(next)};
        area = UnionRect(now, OffsetRect(now, old.left - next.left, old.top - next.top));
        area = UnionRect(area, RECT{area.left, area.top, area.left + RectWidth(old), area.top + RectHeight(old)});
      }
    }
  }
  if (wp.flags & SWP_SHOWWINDOW) SetVisibleState(hwnd, true);
  if (wp.flags & SWP_HIDEWINDOW) SetVisibleState(hwnd, false);
  // The flags now tell what really happened. DefWindowProc derives WM_SIZE and WM_MOVE from them,
  // so a request for the size the window already has sends no WM_SIZE.
  if (!moved) wp.flags |= SWP_NOMOVE;
  if (!sized) wp.flags |= SWP_NOSIZE;
  CallProc(hwnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&wp));
  if (top) {
    // A top-level window tells the presenter about its own change; a child only has its area
    // within the top-level window presented again.
    if (top == hwnd) {
      if (sized) PresentTopLevel(top, nullptr);
      if (moved || sized || reordered) NotifyPresenterChanged(top);
    } else if (moved || sized || reordered) {
      PresentTopLevel(top, &area);
    }
  }
  (void)fromDesktop;
  // Uses the flags as the procedure left them, so it can also suppress activation. A hidden window
  // is not activated by being moved.
  if (topLevel && !(wp.flags & SWP_NOACTIVATE) && IsWindowVisible(hwnd)) {
    bool active;
    {
      Guard guard(s.lock);
      active = CurrentQueue().active == hwnd;
    }
    if (!active) ActivateOnOwner(hwnd, false, false);
  }
  return true;
}

bool SetWindowPos(HWND hwnd, HWND after, int32_t x, int32_t y, int32_t cx, int32_t cy, uint32_t flags) {
  // The lambda refers to this call's arguments, so it has to run before RunOnOwner returns.
  return RunOnOwner(hwnd, [&] {
           return static_cast<LRESULT>(SetWindowPosOnOwner(hwnd, after, x, y, cx, cy, flags, false));
         }) != 0;
}

bool MoveWindow(HWND hwnd, int32_t x, int32_t y, int32_t width, int32_t height, bool repaint) {
  return SetWindowPos(hwnd, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

// The zeros are ignored because of the two flags. SWP_NOACTIVATE is left out, so a visible
// top-level window is activated as well as raised.
bool BringWindowToTop(HWND hwnd) { return SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); }

namespace {

void ActivateNext(HWND hwnd) {
  HWND next;
  {
    Guard guard(Sys().lock);
    Queue& q = CurrentQueue();
    // Hiding or minimizing a window that was not active leaves the activation where it is.
    if (q.active != hwnd) return;
    next = FirstActivatable(q, hwnd);
  }
  ActivateOnOwner(next, false, false);
}

void Minimize(HWND hwnd, bool activateNext) {
  HWND top;
  {
    Guard guard(Sys().lock);
    WindowRecord* w = Find(hwnd);
    if (!w) return;
    // A window that is already minimized keeps its saved state. Doing this twice would clear
    // restoreToMaximized, as the maximized bit is gone after the first time.
    if (!(w->style & WS_MINIMIZE)) {
      // For a maximized window w->rect holds the maximized bounds, and normalRect already has the
      // rectangle to return to.
      if (!(w->style & WS_MAXIMIZE)) w->normalRect = w->rect;
      w->restoreToMaximized = (w->style & WS_MAXIMIZE) != 0;
      w->style = (w->style | WS_MINIMIZE) & ~WS_MAXIMIZE;
    }
    WindowRecord* t = TopLevelOf(w);
    top = t ? t->handle : nullptr;
  }
  // A minimized window still counts as visible, and its rectangle is left untouched; only the
  // style bit marks the state.
  SetVisibleState(hwnd, true);
  CallProc(hwnd, WM_SIZE, SIZE_MINIMIZED, 0);
  if (top == hwnd) NotifyPresenterChanged(hwnd);
  if (activateNext) ActivateNext(hwnd);
}

void Maximize(HWND hwnd, bool activate) {
  bool topLevel;
  {
    Guard guard(Sys().lock);
    WindowRecord* w = Find(hwnd);
    if (!w) return;
    topLevel = IsTopLevel(*w);
    if (!(w->style & (WS_MINIMIZE | WS_MAXIMIZE))) w->normalRect = w->rect;
    // The bit must be set before SetWindowPosOnOwner runs, or that call would store the maximized
    // bounds as normalRect.
    w->style = (w->style | WS_MAXIMIZE) & ~WS_MINIMIZE;
  }
  RECT r = MaximizedRect(hwnd, topLevel);
  SetWindowPosOnOwner(hwnd, HWND_TOP, r.left, r.top, RectWidth(r), RectHeight(r),
                      SWP_SHOWWINDOW | (activate ? 0 : SWP_NOACTIVATE), false);
  // Sent directly, so the window learns of its new state even if its size did not change and
  // WM_WINDOWPOSCHANGED therefore led to no WM_SIZE.
  CallProc(hwnd, WM_SIZE, SIZE_MAXIMIZED,
           MAKELPARAM(static_cast<uint16_t>(RectWidth(r)), static_cast<uint16_t>(RectHeight(r))));
}

void Restore(HWND hwnd, bool activate) {
  RECT normal;
  bool toMax;
  {
    Guard guard(Sys().lock);
    WindowRecord* w = Find(hwnd);
    if (!w) return;
    // Evaluated before the style is rewritten below. A window that went from maximized to
    // minimized returns to maximized first; a second restore then brings back normalRect.
    toMax = (w->style & WS_MINIMIZE) && w->restoreToMaximized;
    // Back to maximized keeps the restored rectangle that was saved before minimizing.
    w->style = toMax ? ((w->style & ~WS_MINIMIZE) | WS_MAXIMIZE) : (w->style & ~(WS_MINIMIZE | WS_MAXIMIZE));
    normal = w->normalRect;
  }
  if (toMax) {
    Maximize(hwnd, activate);
    return;
  }
  SetWindowPosOnOwner(hwnd, HWND_TOP, normal.left, normal.top, RectWidth(normal), RectHeight(normal),
                      SWP_SHOWWINDOW | (activate ? 0 : SWP_NOACTIVATE), false);
  CallProc(hwnd, WM_SIZE, SIZE_RESTORED,
           MAKELPARAM(static_cast<uint16_t>(RectWidth(normal)), static_cast<uint16_t>(RectHeight(normal))));
  NotifyPresenterChanged(hwnd);
}

// Returns whether the window was visible before, not whether the command worked. The state is read
// once at the start, since the messages sent below may change it.
bool ShowOnOwner(HWND hwnd, int cmd) {
  bool was, topLevel, iconic, zoomed, noActivate;
  {
    Guard guard(Sys().lock);
    WindowRecord* w = FindOrFail(hwnd);
    if (!w || !w->queue || hwnd == Sys().desktop) return false;
    was = (w->style & WS_VISIBLE) != 0;
    topLevel = IsTopLevel(*w);
    iconic = (w->style & WS_MINIMIZE) != 0;
    zoomed = (w->style & WS_MAXIMIZE) != 0;
    noActivate = (w->exStyle & WS_EX_NOACTIVATE) != 0 || w->messageOnly;
  }
  // Child, message-only and WS_EX_NOACTIVATE windows are shown without being activated.
  bool activate = topLevel && !noActivate;
  switch (cmd) {
    case SW_HIDE:
      if (!was) return false;
      CallProc(hwnd, WM_SHOWWINDOW, 0, 0);
      SetVisibleState(hwnd, false);
      if (topLevel) ActivateNext(hwnd);
      return true;
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
    case SW_SHOWMINIMIZED:
      if (!was) CallProc(hwnd, WM_SHOWWINDOW, 1, 0);
      // SW_MINIMIZE and SW_SHOWMINNOACTIVE hand the activation on to another window, while
      // SW_SHOWMINIMIZED activates the minimized window itself.
      Minimize(hwnd, cmd != SW_SHOWMINIMIZED && topLevel);
      if (cmd == SW_SHOWMINIMIZED && activate) ActivateOnOwner(hwnd, false, false);
      return was;
    case SW_SHOWMAXIMIZED:
      if (!was) CallProc(hwnd, WM_SHOWWINDOW, 1, 0);
      Maximize(hwnd, activate);
      return was;
    case SW_RESTORE:
    case SW_SHOWNORMAL:
    case SW_SHOWDEFAULT:
    case SW_SHOWNOACTIVATE:
      if (!was) CallProc(hwnd, WM_SHOWWINDOW, 1, 0);
      if (cmd == SW_SHOWNOACTIVATE) activate = false;
      // Covers both states, so SW_SHOWNORMAL on a maximized window shrinks it back to normalRect.
      if (iconic || zoomed) {
        Restore(hwnd, activate);
      } else {
        SetVisibleState(hwnd, true);
        if (activate) ActivateOnOwner(hwnd, false, false);
      }
      return was;
    case SW_SHOW:
    case SW_SHOWNA:
      if (!was) CallProc(hwnd, WM_SHOWWINDOW, 1, 0);
      SetVisibleState(hwnd, true);
      if (activate && cmd == SW_SHOW) ActivateOnOwner(hwnd, false, false);
      return was;
  }
  // The earlier visibility is still returned here, so only the last error shows that the command
  // was unknown.
  SetLastError(ERROR_INVALID_PARAMETER);
  return was;
}

}  // namespace

bool ShowWindow(HWND hwnd, int cmd) {
  return RunOnOwner(hwnd, [&] { return static_cast<LRESULT>(ShowOnOwner(hwnd, cmd)); }) != 0;
}

bool GetWindowPlacement(HWND hwnd, WINDOWPLACEMENT* placement) {
  if (!placement) return false;
  Guard guard(Sys().lock);
  WindowRecord* w = FindOrFail(hwnd);
  if (!w || !w->queue) return false;
  // Filled in here so that the record can go straight back to SetWindowPlacement, which refuses
  // any other length.
  placement->length = sizeof(WINDOWPLACEMENT);
  placement->flags = (w->style & WS_MINIMIZE) && w->restoreToMaximized ? WPF_RESTORETOMAXIMIZED : 0;
  placement->showCmd = (w->style & WS_MINIMIZE)   ? SW_SHOWMINIMIZED
                       : (w->style & WS_MAXIMIZE) ? SW_SHOWMAXIMIZED
                                                  : SW_SHOWNORMAL;
  placement->ptMinPosition = w->minPosition;
  placement->ptMaxPosition = w->maxPosition;
  // In the normal state the current rectangle is itself the normal one.
  placement->rcNormalPosition = (w->style & (WS_MINIMIZE | WS_MAXIMIZE)) ? w->normalRect : w->rect;
  return true;
}

bool SetWindowPlacement(HWND hwnd, const WINDOWPLACEMENT* placement) {
  if (!placement || placement->length != sizeof(WINDOWPLACEMENT)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  // Works from a copy, so window procedures that run along the way cannot alter the request
  // through the caller's record.
  WINDOWPLACEMENT p = *placement;
  return RunOnOwner(hwnd, [&]() -> LRESULT {
           bool iconicOrZoomed;
           {
             Guard guard(Sys().lock);
             WindowRecord* w = FindOrFail(hwnd);
             if (!w || !w->queue) return 0;
             if (p.flags & WPF_SETMINPOSITION) w->minPosition = p.ptMinPosition;
             w->maxPosition = p.ptMaxPosition;
             w->restoreToMaximized = (p.flags & WPF_RESTORETOMAXIMIZED) != 0;
             iconicOrZoomed = (w->style & (WS_MINIMIZE | WS_MAXIMIZE)) != 0;
           }
           const RECT& r = p.rcNormalPosition;
           if (iconicOrZoomed) {
             // The restored rectangle waits for the restore; it is clamped like any size.
             bool topLevel;
             {
               Guard guard(Sys().lock);
               topLevel = IsTopLevel(*Find(hwnd));
             }
             SIZE size = ClampSize(MinMaxOf(hwnd, topLevel), RectWidth(r), RectHeight(r));
             Guard guard(Sys().lock);
             // Looked up again because the lock was free during the MinMaxOf call.
             if (WindowRecord* w = Find(hwnd)) w->normalRect = {r.left, r.top, r.left + size.cx, r.top + size.cy};
           } else {
             SetWindowPosOnOwner(hwnd, nullptr, r.left, r.top, RectWidth(r), RectHeight(r),
                                 SWP_NOZORDER | SWP_NOACTIVATE, false);
           }
           // The show command comes last, so that a restore uses the normal rectangle stored
           // above.
           int cmd = static_cast<int>(p.showCmd);
           if (cmd == SW_SHOWNORMAL || cmd == SW_RESTORE) {
             ShowOnOwner(hwnd, SW_SHOWNORMAL);
             if (iconicOrZoomed) {
               Guard guard(Sys().lock);
               if (WindowRecord* w = Find(hwnd))
                 w->normalRect = {r.left, r.top, r.left + RectWidth(w->rect), r.top + RectHeight(w->rect)};
             }
           } else {
             ShowOnOwner(hwnd, cmd);
           }
           // Success means that the window was found. The earlier visibility returned by
           // ShowOnOwner is dropped.
           return 1;
         }) != 0;
}

HWND GetForegroundWindow() {
  Guard guard(Sys().lock);
  // The stored handle can outlive its window, so it is looked up before being handed out.
  return Find(Sys().foreground) ? Sys().foreground : nullptr;
}

bool SetForegroundWindow(HWND hwnd) {
  // A child handle stands for its top-level window.
  HWND top = GetAncestor(hwnd, GA_ROOT);
  if (!top) return false;
  if (OwnedByCaller(top)) {
    ActivateOnOwner(top, false, false);
    return true;
  }
  {
    Guard guard(Sys().lock);
    // Recorded at once, so GetForegroundWindow already names the window before its own thread
    // handles the posted activation. The result then says only whether the message was posted.
    Sys().foreground = top;
  }
  return PostMessage(top, kMsgActivate, 1, 0);
}

HWND GetActiveWindow() {
  Guard guard(Sys().lock);
  Queue& q = CurrentQueue();
  return Find(q.active) ? q.active : nullptr;
}

HWND SetActiveWindow(HWND hwnd) {
  if (hwnd && NotOnOwner(hwnd)) return nullptr;
  return ActivateOnOwner(hwnd, false, false);
}

HWND GetFocus() {
  Guard guard(Sys().lock);
  Queue& q = CurrentQueue();
  return Find(q.focus) ? q.focus : nullptr;
}

// Null takes the focus away from the thread's windows. Focus is kept per queue, so a window of
// another thread is handled by calling this function again on that thread, and the returned handle
// is that thread's earlier focus.
HWND SetFocus(HWND hwnd) {
  if (hwnd && !OwnedByCaller(hwnd)) {
    {
      Guard guard(Sys().lock);
      if (!FindOrFail(hwnd)) return nullptr;
    }
    return reinterpret_cast<HWND>(RunOnOwner(hwnd, [hwnd] { return reinterpret_cast<LRESULT>(SetFocus(hwnd)); }));
  }
  System& s = Sys();
  HWND top = nullptr, active;
  {
    Guard guard(s.lock);
    Queue& q = CurrentQueue();
    if (hwnd) {
      WindowRecord* w = Find(hwnd);
      if (!w) return nullptr;
      if (WindowRecord* t = TopLevelOf(w)) top = t->handle;
    }
    active = q.active;
  }
  // Activation comes first because its messages can move the focus: the default WM_ACTIVATE
  // handler calls SetFocus itself. That is why the old focus is read afterwards and hwnd is looked
  // up once more.
  if (top && top != active) ActivateOnOwner(top, false, false);
  HWND old;
  {
    Guard guard(s.lock);
    Queue& q = CurrentQueue();
    old = Find(q.focus) ? q.focus : nullptr;
    // Setting the focus where it already is sends no messages.
    if (old == hwnd) return old;
    if (hwnd && !Find(hwnd)) return nullptr;
    // Stored before the messages go out, so GetFocus inside WM_KILLFOCUS already returns the new
    // window.
    q.focus = hwnd;
  }
  if (old) CallProc(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
  if (hwnd) CallProc(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
  return old;
}

HWND GetCapture() {
  Guard guard(Sys().lock);
  WindowRecord* w = Find(Sys().capture);
  // There is one capture for the whole system, but a thread sees it only when the window is its
  // own.
  return w && w->thread == GetCurrentThreadId() ? w->handle : nullptr;
}

HWND SetCapture(HWND hwnd) {
  System& s = Sys();
  HWND old;
  {
    Guard guard(s.lock);
    WindowRecord* w = FindOrFail(hwnd);
    if (!w || !w->queue) return nullptr;
    old = Find(s.capture) ? s.capture : nullptr;
    s.capture = hwnd;
  }
  // Capturing the same window again sends nothing. Otherwise the loser finds the new holder in
  // lParam.
  if (old && old != hwnd) SendNotifyMessage(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hwnd));
  return old;
}

bool ReleaseCapture() {
  System& s = Sys();
  HWND old;
  {
    Guard guard(s.lock);
    WindowRecord* w = Find(s.capture);
    // Nothing to release counts as success, and another thread's capture is left alone.
    if (!w || w->thread != GetCurrentThreadId()) return true;
    old = s.capture;
    // Cleared before the message, so a handler that calls GetCapture no longer finds the old
    // holder.
    s.capture = nullptr;
  }
  SendNotifyMessage(old, WM_CAPTURECHANGED, 0, 0);
  return true;
}

bool CreateCaret(HWND hwnd, int32_t width, int32_t height) {
  if (!OwnedByCaller(hwnd)) return false;
  Queue& q = CurrentQueue();
  q.caretOwner = hwnd;
  // A width or height of 0 or less becomes 1.
  q.caret = {0, 0, std::max(width, 1), std::max(height, 1)};
  // The caret starts hidden with a count of one, so the first ShowCaret reveals it.
  q.caretHidden = 1;
  return true;
}

bool DestroyCaret() {
  Queue& q = CurrentQueue();
  if (!q.caretOwner) return false;
  q.caretOwner = nullptr;
  return true;
}

bool SetCaretPos(int32_t x, int32_t y) {
  Queue& q = CurrentQueue();
  if (!q.caretOwner) return false;
  // Shifts the rectangle by the difference and so keeps its size: {5, 5, 7, 21} moved to (20, 5)
  // becomes {20, 5, 22, 21}.
  q.caret = OffsetRect(q.caret, x - q.caret.left, y - q.caret.top);
  HWND top = nullptr;
  RECT inTop{};
  {
    Guard guard(Sys().lock);
    WindowRecord* w = Find(q.caretOwner);
    WindowRecord* t = w ? TopLevelOf(w) : nullptr;
    if (t) {
      top = t->handle;
      // The caret is kept in its owner's client coordinates and reported in those of the top-level
      // window.
      POINT o = ClientOrigin(*w), to = ClientOrigin(*t);
      inTop = OffsetRect(q.caret, o.x - to.x, o.y - to.y);
    }
  }
  // If the owner no longer exists, the position is still stored but nobody is told. The presenter
  // is called with the lock released.
  if (top)
    if (IWindowPresenter* p = Sys().presenter.load()) p->CaretMoved(top, inTop);
  return true;
}

bool GetCaretPos(POINT* point) {
  Queue& q = CurrentQueue();
  if (!point || !q.caretOwner) return false;
  *point = {q.caret.left, q.caret.top};
  return true;
}

bool ShowCaret(HWND hwnd) {
  Queue& q = CurrentQueue();
  if (!q.caretOwner || (hwnd && hwnd != q.caretOwner)) return false;
  // Hiding is counted and stops at zero. HideCaret on a new caret raises the count to 2, and two
  // calls of ShowCaret are then needed.
  if (q.caretHidden > 0) --q.caretHidden;
  return true;
}

bool HideCaret(HWND hwnd) {
  Queue& q = CurrentQueue();
  if (!q.caretOwner || (hwnd && hwnd != q.caretOwner)) return false;
  ++q.caretHidden;
  return true;
}

namespace {

// The caption drag: the window follows the pointer until the left button is released.
void DragByCaption(HWND hwnd, POINT start) {
  HWND top = GetAncestor(hwnd, GA_ROOT);
  // A maximized window is not dragged.
  if (!top || IsZoomed(top)) return;
  RECT origin;
  GetWindowRect(top, &origin);
  SetCapture(top);
  CallProc(top, WM_ENTERSIZEMOVE, 0, 0);
  MSG m;
  for (;;) {
    // The drag also ends when the capture is lost, for example because the window was destroyed or
    // a handler called ReleaseCapture.
    if (GetCapture() != top) break;
    if (!GetMessage(&m, nullptr, 0, 0)) {
      // GetMessage took the quit message out of the queue, so it is posted again for the program's
      // outer loop.
      PostQuitMessage(static_cast<int>(m.wParam));
      break;
    }
    if (m.message == WM_MOUSEMOVE && m.hwnd == top) {
      // Computed from the start of the drag and not step by step. With the window at (200, 100),
      // grabbed at (250, 110), a pointer at (300, 130) puts it at (250, 120).
      SetWindowPos(top, nullptr, origin.left + m.pt.x - start.x, origin.top + m.pt.y - start.y, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      continue;
    }
    // The button release ends the loop without being dispatched. Other messages are, so painting
    // and timers go on during the drag.
    if (m.message == WM_LBUTTONUP) break;
    TranslateMessage(&m);
    DispatchMessage(&m);
  }
  if (GetCapture() == top) ReleaseCapture();
  CallProc(top, WM_EXITSIZEMOVE, 0, 0);
}

}  // namespace

// Messages without a case return 0. Cases that take the lock release it before notifying the
// presenter or sending further messages.
LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  System& s = Sys();
  switch (message) {
    case WM_NCCREATE: {
      auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
      if (cs && cs->lpszName) {
        Guard guard(s.lock);
        if (WindowRecord* w = Find(hwnd)) w->text = cs->lpszName;
      }
      // Must not be 0, which in the Windows protocol makes the creation of the window fail.
      return 1;
    }
    case WM_SETTEXT: {
      HWND top = nullptr;
      {
        Guard guard(s.lock);
        WindowRecord* w = Find(hwnd);
        if (!w) return 0;
        const char16_t* text = reinterpret_cast<const char16_t*>(lParam);
        // A null pointer sets an empty text.
        w->text = text ? text : u"";
        if (IsTopLevel(*w)) top = hwnd;
      }
      if (top) NotifyPresenterChanged(top);
      return 1;
    }
    case WM_GETTEXT: {
      Guard guard(s.lock);
      WindowRecord* w = Find(hwnd);
      return w ? CopyTextOut(w->text, reinterpret_cast<char16_t*>(lParam), static_cast<int>(wParam)) : 0;
    }
    case WM_GETTEXTLENGTH: {
      Guard guard(s.lock);
      WindowRecord* w = Find(hwnd);
      return w ? static_cast<LRESULT>(w->text.size()) : 0;
    }
    case WM_CLOSE: DestroyWindow(hwnd); return 0;
    case WM_SYSCOMMAND: {
      // Drops the four system bits, so 0xF063 is treated as SC_CLOSE (0xF060).
      WPARAM cmd = wParam & 0xFFF0;
      if (cmd == SC_CLOSE) {
        uintptr_t style = GetClassLongPtr(hwnd, GCL_STYLE);
        // Goes through WM_CLOSE so that the window procedure can refuse; only the default handler
        // destroys the window.
        if (!(style & CS_NOCLOSE)) SendMessage(hwnd, WM_CLOSE, 0, 0);
      } else if (cmd == SC_MINIMIZE) {
        ShowWindow(hwnd, SW_MINIMIZE);
      } else if (cmd == SC_MAXIMIZE) {
        ShowWindow(hwnd, SW_MAXIMIZE);
      } else if (cmd == SC_RESTORE) {
        ShowWindow(hwnd, SW_RESTORE);
      }
      return 0;
    }
    case WM_SYSKEYDOWN:
      if (wParam == static_cast<WPARAM>(VK_F4) && (static_cast<uint32_t>(lParam) & KF_ALTDOWN_BIT))
        SendMessage(GetAncestor(hwnd, GA_ROOT), WM_SYSCOMMAND, SC_CLOSE, 0);
      return 0;
    case WM_NCHITTEST: {
      RECT r;
      if (!GetWindowRect(hwnd, &r)) return HTNOWHERE;
      // The whole window rectangle counts as client area. HTCAPTION never comes from here, so a
      // window that wants to be dragged by its caption has to answer this message itself.
      return PtInRect(r, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}) ? HTCLIENT : HTNOWHERE;
    }
    case WM_NCLBUTTONDOWN:
      if (static_cast<LRESULT>(wParam) == HTCAPTION) DragByCaption(hwnd, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      return 0;
    case WM_SETCURSOR: {
      HWND parent = GetParent(hwnd);
      // The parent is asked first, and a nonzero answer means that it has set the cursor.
      if (parent && (GetWindowLongPtr(hwnd, GWL_STYLE) & WS_CHILD) && SendMessage(parent, WM_SETCURSOR, wParam, lParam))
        return 1;
      if (static_cast<int16_t>(LOWORD(static_cast<uintptr_t>(lParam))) == HTCLIENT) {
        HCURSOR c = reinterpret_cast<HCURSOR>(GetClassLongPtr(hwnd, GCLP_HCURSOR));
        SetCursor(c ? c : LoadSystemCursor(IDC_ARROW));
        return 1;
      }
      SetCursor(LoadSystemCursor(IDC_ARROW));
      return 0;
    }
    case WM_ACTIVATE:
      // The high word is nonzero for a minimized window, which does not take the focus on
      // activation.
      if (LOWORD(wParam) != WA_INACTIVE && !HIWORD(wParam)) {
        HWND focus = GetFocus();
        // A focus already on this window or on one inside it is kept.
        if (!focus || (focus != hwnd && !IsChild(hwnd, focus))) SetFocus(hwnd);
      }
      return 0;
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL:
      // A wheel message climbs from child to parent until a procedure handles it or a window
      // without WS_CHILD is reached.
      if (GetWindowLongPtr(hwnd, GWL_STYLE) & WS_CHILD)
        if (HWND parent = GetParent(hwnd)) return SendMessage(parent, message, wParam, lParam);
      return 0;
    // A window procedure that keeps this message to itself does not get the WM_SIZE and WM_MOVE
    // made here.
    case WM_WINDOWPOSCHANGED: {
      auto* wp = reinterpret_cast<const WINDOWPOS*>(lParam);
      if (!wp) return 0;
      uint32_t style = static_cast<uint32_t>(GetWindowLongPtr(hwnd, GWL_STYLE));
      if (!(wp->flags & SWP_NOSIZE)) {
        RECT c;
        GetClientRect(hwnd, &c);
        SendMessage(hwnd, WM_SIZE, SizeType(style),
                    MAKELPARAM(static_cast<uint16_t>(c.right), static_cast<uint16_t>(c.bottom)));
      }
      if (!(wp->flags & SWP_NOMOVE)) {
        RECT r{};
        {
          Guard guard(s.lock);
          if (WindowRecord* w = Find(hwnd)) r = w->rect;
        }
        // Each coordinate is cut to 16 bits, so -8 travels as 0xFFF8 and must be read back as a
        // signed value.
        SendMessage(hwnd, WM_MOVE, 0, MAKELPARAM(static_cast<uint16_t>(r.left), static_cast<uint16_t>(r.top)));
      }
      return 0;
    }
    // Marks the window as painted; otherwise WM_PAINT would keep coming for the same area.
    case WM_PAINT: ValidateRect(hwnd, nullptr); return 0;
    case WM_CANCELMODE:
      if (GetCapture() == hwnd) ReleaseCapture();
      return 0;
    case WM_DROPFILES: DragFinish(reinterpret_cast<HDROP>(wParam)); return 0;
    case WM_ERASEBKGND:
    case WM_GETMINMAXINFO:
    // 1 lets the caption change its active state. The 0 for WM_ERASEBKGND says that the background
    // was not erased.
    case WM_NCACTIVATE: return message == WM_NCACTIVATE ? 1 : 0;
  }
  return 0;
}

LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // A null procedure yields 0, the same answer DefWindowProc gives for a message it does not know.
  return proc ? proc(hwnd, message, wParam, lParam) : 0;
}

}  // namespace ost
