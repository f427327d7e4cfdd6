#include "platform/window/WindowTimers.h"

#include <algorithm>

#include "platform/LastError.h"
#include "platform/ThreadTimers.h"
#include "platform/window/WindowSystem.h"

namespace ost {
namespace wnd {

namespace {

bool Matches(HWND filter, HWND hwnd) {
  if (!filter) return true;
  if (filter == reinterpret_cast<HWND>(intptr_t{-1})) return hwnd == nullptr;
  return filter == hwnd;
}

TimerRecord* FindTimer(Queue& q, HWND hwnd, uintptr_t id) {
  for (TimerRecord& t : q.timers)
    if (t.hwnd == hwnd && t.id == id) return &t;
  return nullptr;
}

}  // namespace

bool NextWindowTimer(Queue& q, HWND filter, bool remove, uint64_t now, MSG* out) {
  TimerRecord* best = nullptr;
  for (TimerRecord& t : q.timers) {
    if (t.due > now || !Matches(filter, t.hwnd)) continue;
    if (!best || t.due < best->due || (t.due == best->due && t.order < best->order)) best = &t;
  }
  if (!best) return false;
  MSG m;
  m.hwnd = best->hwnd;
  m.message = WM_TIMER;
  m.wParam = static_cast<WPARAM>(best->id);
  m.lParam = reinterpret_cast<LPARAM>(best->proc);
  m.time = static_cast<uint32_t>(now);
  m.pt = CursorPosNow();
  m.lPrivate = kTimerMark;
  if (remove) {
    // Missed periods collapse into this one; the next is due at the first boundary after now.
    uint64_t periods = (now - best->due) / best->interval + 1;
    best->due += periods * best->interval;
  }
  *out = m;
  return true;
}

int64_t WindowTimerWaitMs(Queue& q, uint64_t now) {
  if (q.timers.empty()) return -1;
  uint64_t first = UINT64_MAX;
  for (const TimerRecord& t : q.timers) first = std::min(first, t.due);
  return first <= now ? 0 : static_cast<int64_t>(first - now);
}

void KillWindowTimers(Queue& q, HWND hwnd) {
  q.timers.erase(
      std::remove_if(q.timers.begin(), q.timers.end(), [hwnd](const TimerRecord& t) { return t.hwnd == hwnd; }),
      q.timers.end());
}

bool TimerExists(Queue& q, HWND hwnd, uintptr_t id) { return FindTimer(q, hwnd, id) != nullptr; }

}  // namespace wnd

using namespace wnd;

uintptr_t SetTimer(HWND hwnd, uintptr_t id, uint32_t elapseMs, TIMERPROC proc) {
  if (hwnd && NotOnOwner(hwnd)) return 0;
  Queue& q = CurrentQueue();
  uint32_t interval = std::clamp(elapseMs, USER_TIMER_MINIMUM, USER_TIMER_MAXIMUM);
  uint64_t due = ThreadTimerClock().NowMs() + interval;
  if (!hwnd) {
    // A thread timer: an id of the thread re-arms it, any other id gives a new one.
    if (id == 0 || !FindTimer(q, nullptr, id)) {
      id = 0x7FFE0000;
      while (FindTimer(q, nullptr, id)) ++id;
    }
  }
  if (TimerRecord* t = FindTimer(q, hwnd, id)) {
    t->interval = interval;
    t->proc = proc;
    t->due = due;
    t->order = q.nextTimerOrder++;
  } else {
    q.timers.push_back(TimerRecord{hwnd, id, interval, proc, due, q.nextTimerOrder++});
  }
  return hwnd ? (id ? id : 1) : id;
}

bool KillTimer(HWND hwnd, uintptr_t id) {
  if (hwnd && NotOnOwner(hwnd)) return false;
  Queue& q = CurrentQueue();
  auto it = std::find_if(q.timers.begin(), q.timers.end(),
                         [&](const TimerRecord& t) { return t.hwnd == hwnd && t.id == id; });
  if (it == q.timers.end()) return false;
  q.timers.erase(it);
  return true;
}

}  // namespace ost
