#include "platform/window/MessageQueue.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "platform/LastError.h"
#include "platform/ThreadTimers.h"
#include "platform/window/WindowSystem.h"
#include "platform/window/WindowTimers.h"

namespace ost {
namespace wnd {

namespace {

// The thread's queue; its end removes the thread's windows and releases waiting senders.
struct QueueHolder {
  std::shared_ptr<Queue> queue;
  ~QueueHolder() {
    if (!queue) return;
    Queue& q = *queue;
    RemoveThreadWindows(q);
    std::deque<std::shared_ptr<SentRecord>> sent;
    {
      std::lock_guard<std::mutex> guard(q.lock);
      q.alive = false;
      sent.swap(q.sent);
      q.sentCount = 0;
      q.posted.clear();
      q.input.clear();
    }
    for (auto& rec : sent) {
      rec->result = 0;
      rec->state = SendState::Done;
      if (rec->sender) WakeQueue(*rec->sender);
    }
    System& s = Sys();
    std::lock_guard<std::mutex> guard(s.queuesLock);
    auto it = s.queues.find(q.thread);
    if (it != s.queues.end() && it->second == queue) s.queues.erase(it);
  }
};

thread_local QueueHolder t_queue;

bool IsPrivate(UINT message) { return message >= kMsgFirstPrivate && message <= kMsgLastPrivate; }

bool HwndMatches(HWND filter, HWND hwnd) {
  if (!filter) return true;
  if (filter == reinterpret_cast<HWND>(intptr_t{-1})) return hwnd == nullptr;
  return filter == hwnd;
}

bool InRange(UINT message, UINT min, UINT max) { return (min == 0 && max == 0) || (message >= min && message <= max); }

// The non-client message a client mouse message becomes outside the client area.
UINT NonClientOf(UINT message) {
  if (message == WM_MOUSEMOVE) return WM_NCMOUSEMOVE;
  if (message >= WM_LBUTTONDOWN && message <= WM_MBUTTONDBLCLK) return message - WM_LBUTTONDOWN + WM_NCLBUTTONDOWN;
  return message;
}

UINT InputBits(const InputEntry& e) {
  switch (e.kind) {
    case InputEntry::Kind::Key:
    case InputEntry::Kind::Char: return QS_KEY;
    case InputEntry::Kind::Mouse: return e.message == WM_MOUSEMOVE ? QS_MOUSEMOVE : QS_MOUSEBUTTON;
    case InputEntry::Kind::Wheel: return QS_MOUSEBUTTON;
  }
  return 0;
}

void Drain(int fd) {
  uint64_t value;
  while (::read(fd, &value, sizeof value) > 0) {
  }
}

// Posts the messages of ready descriptors; each watch pauses until it is armed again.
void PollWatches(Queue& q, int timeoutMs, bool includeWake) {
  std::vector<pollfd> fds;
  if (includeWake) fds.push_back({q.wakeFd, POLLIN, 0});
  size_t first = fds.size();
  for (const FdWatch& w : q.watches)
    if (w.armed) fds.push_back({w.fd, w.events, 0});
  if (fds.empty() || (fds.size() == first && !includeWake)) return;
  int n = ::poll(fds.data(), fds.size(), timeoutMs);
  if (n <= 0) return;
  for (size_t i = first; i < fds.size(); ++i) {
    if (!fds[i].revents) continue;
    for (FdWatch& w : q.watches) {
      if (w.fd != fds[i].fd || !w.armed) continue;
      if (PostToQueue(q, Posted(w.hwnd, w.message, static_cast<WPARAM>(w.fd), fds[i].revents))) w.armed = false;
    }
  }
}

// Waits for anything new: a post, input, a send, a wake-up or a watched descriptor.
void WaitOnQueue(Queue& q, int64_t timeoutMs) {
  {
    std::lock_guard<std::mutex> guard(q.lock);
    if (!q.posted.empty() || !q.input.empty() || !q.sent.empty() || q.quit) return;
    q.waiting = true;
  }
  int timeout = timeoutMs < 0 ? -1 : static_cast<int>(std::min<int64_t>(timeoutMs, 0x7FFFFFFF));
  PollWatches(q, timeout, true);
  {
    std::lock_guard<std::mutex> guard(q.lock);
    q.waiting = false;
  }
  Drain(q.wakeFd);
}

void HandlePrivate(Queue& q, const MSG& m) {
  switch (m.message) {
    case kMsgDesktopRect:
      SetWindowPosOnOwner(m.hwnd, nullptr, static_cast<int16_t>(LOWORD(m.wParam)),
                          static_cast<int16_t>(HIWORD(m.wParam)), LOWORD(static_cast<uintptr_t>(m.lParam)),
                          HIWORD(static_cast<uintptr_t>(m.lParam)), SWP_NOZORDER | SWP_NOACTIVATE, true);
      break;
    case kMsgActivate: {
      if (m.wParam) {
        ActivateOnOwner(m.hwnd, false, true);
      } else {
        bool active;
        {
          std::lock_guard<std::mutex> guard(Sys().lock);
          active = q.active == m.hwnd;
        }
        if (active) ActivateOnOwner(nullptr, false, true);
      }
      break;
    }
  }
}

// The retrieval order of the queue, with or without waiting.
bool Retrieve(MSG* out, HWND filter, UINT min, UINT max, UINT flags, bool wait) {
  Queue& q = CurrentQueue();
  bool remove = (flags & PM_REMOVE) != 0;
  for (;;) {
    RunIncomingSends(q);
    if (!q.watches.empty()) PollWatches(q, 0, false);
    // Posted messages, then WM_QUIT, then input.
    {
      std::unique_lock<std::mutex> lk(q.lock);
      bool handledPrivate = false;
      for (auto it = q.posted.begin(); it != q.posted.end(); ++it) {
        if (IsPrivate(it->message)) {
          MSG m = *it;
          q.posted.erase(it);
          lk.unlock();
          HandlePrivate(q, m);
          handledPrivate = true;
          break;
        }
        if (!HwndMatches(filter, it->hwnd) || !InRange(it->message, min, max)) continue;
        MSG m = *it;
        if (remove) {
          if (it == q.posted.begin())
            q.posted.pop_front();
          else
            q.posted.erase(it);
        }
        lk.unlock();
        *out = m;
        q.lastMessage = m;
        return true;
      }
      if (handledPrivate) continue;
      if (q.quit && q.posted.empty()) {
        MSG m;
        m.message = WM_QUIT;
        m.wParam = static_cast<WPARAM>(q.quitCode);
        m.time = GetTickCount();
        if (remove) q.quit = false;
        lk.unlock();
        *out = m;
        q.lastMessage = m;
        return true;
      }
      size_t index = 0;
      bool found = false;
      for (; index < q.input.size(); ++index) {
        const InputEntry& e = q.input[index];
        if (!HwndMatches(filter, e.hwnd)) continue;
        if (InRange(e.message, min, max) ||
            (e.kind == InputEntry::Kind::Mouse && InRange(NonClientOf(e.message), min, max))) {
          found = true;
          break;
        }
      }
      if (found) {
        InputEntry e = std::move(q.input[index]);
        q.input.erase(q.input.begin() + static_cast<std::ptrdiff_t>(index));
        lk.unlock();
        MSG m;
        if (!ConvertInput(q, e, &m)) continue;  // its window went away
        if (remove) {
          ApplyKeyState(q, e);
        } else {
          e.converted = true;
          e.convertedMsg = m;
          std::lock_guard<std::mutex> guard(q.lock);
          q.input.insert(q.input.begin() + static_cast<std::ptrdiff_t>(std::min(index, q.input.size())), std::move(e));
        }
        *out = m;
        q.lastMessage = m;
        return true;
      }
    }
    // WM_PAINT and WM_TIMER only when nothing else waits.
    if (InRange(WM_PAINT, min, max)) {
      if (HWND h = NextPaintWindow(q, filter)) {
        MSG m;
        m.hwnd = h;
        m.message = WM_PAINT;
        m.time = GetTickCount();
        m.pt = CursorPosNow();
        *out = m;
        q.lastMessage = m;
        return true;
      }
    }
    bool timers = InRange(WM_TIMER, min, max);
    if (timers) {
      if ((!filter || filter == reinterpret_cast<HWND>(intptr_t{-1})) && ThreadTimerWaitMs() == 0) {
        RunDueThreadTimers();
        continue;
      }
      if (NextWindowTimer(q, filter, remove, ThreadTimerClock().NowMs(), out)) {
        q.lastMessage = *out;
        return true;
      }
    }
    if (!wait) return false;
    int64_t timeout = -1;
    if (timers) {
      uint64_t now = ThreadTimerClock().NowMs();
      int64_t a = WindowTimerWaitMs(q, now), b = ThreadTimerWaitMs();
      if (a >= 0) timeout = a;
      if (b >= 0 && (timeout < 0 || b < timeout)) timeout = b;
    }
    IClock& clock = ThreadTimerClock();
    if (timeout > 0 && clock.SleepMovesTime()) {
      // A simulated clock is moved to the next due time instead of being waited for, unless
      // something arrived meanwhile.
      bool idle;
      {
        std::lock_guard<std::mutex> guard(q.lock);
        idle = q.posted.empty() && q.input.empty() && q.sent.empty() && !q.quit;
      }
      if (idle) clock.SleepMs(static_cast<uint64_t>(timeout));
      continue;
    }
    WaitOnQueue(q, timeout);
  }
}

LRESULT DeliverCopyData(HWND hwnd, WPARAM wParam, LPARAM lParam) {
  auto* cds = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
  if (!cds) return CallProc(hwnd, WM_COPYDATA, wParam, 0);
  std::vector<uint8_t> bytes;
  if (cds->lpData && cds->cbData) {
    auto* src = static_cast<const uint8_t*>(cds->lpData);
    bytes.assign(src, src + cds->cbData);
  }
  COPYDATASTRUCT copy{cds->dwData, static_cast<uint32_t>(bytes.size()), bytes.empty() ? nullptr : bytes.data()};
  return CallProc(hwnd, WM_COPYDATA, wParam, reinterpret_cast<LPARAM>(&copy));
}

// Queues a message in another thread's sent list; null when the window is gone.
std::shared_ptr<SentRecord> QueueSend(const std::shared_ptr<Queue>& rq, HWND hwnd, UINT message, WPARAM wParam,
                                      LPARAM lParam, std::shared_ptr<Queue> sender) {
  auto rec = std::make_shared<SentRecord>();
  rec->hwnd = hwnd;
  rec->message = message;
  rec->wParam = wParam;
  rec->lParam = lParam;
  rec->sender = std::move(sender);
  if (message == WM_COPYDATA && lParam) {
    auto* cds = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
    if (cds->lpData && cds->cbData) {
      auto* src = static_cast<const uint8_t*>(cds->lpData);
      rec->copyBytes.assign(src, src + cds->cbData);
    }
    rec->copyRecord = {cds->dwData, static_cast<uint32_t>(rec->copyBytes.size()),
                       rec->copyBytes.empty() ? nullptr : rec->copyBytes.data()};
    rec->lParam = reinterpret_cast<LPARAM>(&rec->copyRecord);
  }
  {
    std::lock_guard<std::mutex> guard(rq->lock);
    if (!rq->alive) return nullptr;
    rq->sent.push_back(rec);
    rq->sentCount.fetch_add(1, std::memory_order_release);
    rq->arrived |= QS_SENDMESSAGE;
  }
  WakeQueue(*rq);
  return rec;
}

std::shared_ptr<Queue> QueueOfWindow(HWND hwnd) {
  std::lock_guard<std::mutex> guard(Sys().lock);
  WindowRecord* w = FindOrFail(hwnd);
  return w ? w->queue : nullptr;
}

bool SendCore(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT flags, int64_t timeoutMs, LRESULT* result) {
  *result = 0;
  std::shared_ptr<Queue> rq = QueueOfWindow(hwnd);
  if (!rq) return false;
  std::shared_ptr<Queue> me = CurrentQueueShared();
  if (rq == me) {
    *result = message == WM_COPYDATA ? DeliverCopyData(hwnd, wParam, lParam) : CallProc(hwnd, message, wParam, lParam);
    return true;
  }
  if ((flags & SMTO_ABORTIFHUNG) && CoarseMs() - rq->lastCheckMs.load() > kHungThreadMs) {
    SetLastError(ERROR_TIMEOUT);
    return false;
  }
  std::shared_ptr<SentRecord> rec = QueueSend(rq, hwnd, message, wParam, lParam, me);
  if (!rec) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return false;
  }
  uint64_t deadline = timeoutMs < 0 ? UINT64_MAX : SteadyMs() + static_cast<uint64_t>(timeoutMs);
  for (;;) {
    RunIncomingSends(*me);
    if (rec->state.load() == SendState::Done) {
      *result = rec->result;
      return true;
    }
    uint64_t now = SteadyMs();
    if (now >= deadline) {
      {
        std::lock_guard<std::mutex> guard(rq->lock);
        auto it = std::find(rq->sent.begin(), rq->sent.end(), rec);
        if (it != rq->sent.end()) {
          rq->sent.erase(it);
          rq->sentCount.fetch_sub(1, std::memory_order_relaxed);
        }
      }
      SendState expected = SendState::Queued;
      if (!rec->state.compare_exchange_strong(expected, SendState::Abandoned) && expected == SendState::Done) {
        *result = rec->result;
        return true;
      }
      SetLastError(ERROR_TIMEOUT);
      return false;
    }
    // Wait for the answer or for a message sent to this thread.
    {
      std::lock_guard<std::mutex> guard(me->lock);
      if (!me->sent.empty()) continue;
    }
    if (rec->state.load() == SendState::Done) continue;
    pollfd fd{me->wakeFd, POLLIN, 0};
    uint64_t left = deadline == UINT64_MAX ? 0 : deadline - now;
    ::poll(&fd, 1, deadline == UINT64_MAX ? -1 : static_cast<int>(std::min<uint64_t>(left, 0x7FFFFFFF)));
    Drain(me->wakeFd);
  }
}

}  // namespace

Queue::~Queue() {
  if (wakeFd >= 0) ::close(wakeFd);
}

std::shared_ptr<Queue> CurrentQueueShared() {
  if (!t_queue.queue) {
    auto q = std::make_shared<Queue>();
    q->thread = GetCurrentThreadId();
    q->wakeFd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    q->lastCheckMs = CoarseMs();
    System& s = Sys();
    {
      std::lock_guard<std::mutex> guard(s.queuesLock);
      s.queues[q->thread] = q;
    }
    t_queue.queue = std::move(q);
  }
  return t_queue.queue;
}

Queue& CurrentQueue() {
  if (!t_queue.queue) CurrentQueueShared();
  return *t_queue.queue;
}

std::shared_ptr<Queue> QueueOfThread(uint32_t thread) {
  System& s = Sys();
  std::lock_guard<std::mutex> guard(s.queuesLock);
  auto it = s.queues.find(thread);
  return it == s.queues.end() ? nullptr : it->second;
}

void WakeQueue(Queue& q) {
  uint64_t one = 1;
  ssize_t ignored = ::write(q.wakeFd, &one, sizeof one);
  (void)ignored;
}

bool PostToQueue(Queue& q, const MSG& msg) {
  bool wake;
  {
    std::lock_guard<std::mutex> guard(q.lock);
    if (!q.alive) {
      SetLastError(ERROR_INVALID_THREAD_ID);
      return false;
    }
    if (q.posted.size() >= kPostedMessageLimit) {
      SetLastError(ERROR_NOT_ENOUGH_QUOTA);
      return false;
    }
    q.posted.push_back(msg);
    q.arrived |= QS_POSTMESSAGE;
    wake = q.waiting;
  }
  if (wake) WakeQueue(q);
  return true;
}

void PostInput(Queue& q, InputEntry entry) {
  bool wake;
  {
    std::lock_guard<std::mutex> guard(q.lock);
    if (!q.alive) return;
    q.arrived |= InputBits(entry);
    // A move behind a move of the same window with the same buttons replaces it.
    InputEntry* last = q.input.empty() ? nullptr : &q.input.back();
    bool coalesce = last && entry.kind == InputEntry::Kind::Mouse && entry.message == WM_MOUSEMOVE &&
                    last->kind == InputEntry::Kind::Mouse && last->message == WM_MOUSEMOVE &&
                    last->hwnd == entry.hwnd && last->wParam == entry.wParam && !last->converted;
    if (coalesce)
      *last = std::move(entry);
    else
      q.input.push_back(std::move(entry));
    wake = q.waiting;
  }
  if (wake) WakeQueue(q);
}

void PurgeWindowMessages(Queue& q, HWND hwnd) {
  std::vector<MSG> drops;
  {
    std::lock_guard<std::mutex> guard(q.lock);
    for (auto it = q.posted.begin(); it != q.posted.end();) {
      if (it->hwnd == hwnd) {
        if (it->message == WM_DROPFILES) drops.push_back(*it);
        it = q.posted.erase(it);
      } else {
        ++it;
      }
    }
    q.input.erase(
        std::remove_if(q.input.begin(), q.input.end(), [hwnd](const InputEntry& e) { return e.hwnd == hwnd; }),
        q.input.end());
  }
  for (const MSG& m : drops) FreeDropsOfMessage(m);
}

void RunIncomingSends(Queue& q) {
  q.lastCheckMs.store(CoarseMs(), std::memory_order_relaxed);
  if (q.sentCount.load(std::memory_order_acquire) == 0) return;
  for (;;) {
    std::shared_ptr<SentRecord> rec;
    {
      std::lock_guard<std::mutex> guard(q.lock);
      if (q.sent.empty()) break;
      rec = q.sent.front();
      q.sent.pop_front();
      q.sentCount.fetch_sub(1, std::memory_order_relaxed);
    }
    SendState expected = SendState::Queued;
    if (!rec->state.compare_exchange_strong(expected, SendState::Running)) continue;
    ++q.inSend;
    LRESULT r = CallProc(rec->hwnd, rec->message, rec->wParam, rec->lParam);
    --q.inSend;
    rec->result = r;
    rec->state = SendState::Done;
    if (rec->sender) WakeQueue(*rec->sender);
  }
}

MSG Posted(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  MSG m;
  m.hwnd = hwnd;
  m.message = message;
  m.wParam = wParam;
  m.lParam = lParam;
  m.time = GetTickCount();
  m.pt = CursorPosNow();
  return m;
}

}  // namespace wnd

using namespace wnd;

bool PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COPYDATA) {
    SetLastError(ERROR_MESSAGE_SYNC_ONLY);
    return false;
  }
  if (!hwnd) return PostThreadMessage(GetCurrentThreadId(), message, wParam, lParam);
  std::shared_ptr<Queue> q = QueueOfWindow(hwnd);
  return q && PostToQueue(*q, Posted(hwnd, message, wParam, lParam));
}

bool PostThreadMessage(uint32_t threadId, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COPYDATA) {
    SetLastError(ERROR_MESSAGE_SYNC_ONLY);
    return false;
  }
  std::shared_ptr<Queue> q = threadId == GetCurrentThreadId() ? CurrentQueueShared() : QueueOfThread(threadId);
  if (!q) {
    SetLastError(ERROR_INVALID_THREAD_ID);
    return false;
  }
  return PostToQueue(*q, Posted(nullptr, message, wParam, lParam));
}

void PostQuitMessage(int exitCode) {
  Queue& q = CurrentQueue();
  std::lock_guard<std::mutex> guard(q.lock);
  q.quit = true;
  q.quitCode = exitCode;
}

LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result;
  SendCore(hwnd, message, wParam, lParam, SMTO_NORMAL, -1, &result);
  return result;
}

LRESULT SendMessageTimeout(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT flags, uint32_t timeoutMs,
                           uintptr_t* result) {
  LRESULT r;
  bool ok = SendCore(hwnd, message, wParam, lParam, flags, timeoutMs, &r);
  if (result) *result = static_cast<uintptr_t>(r);
  return ok ? 1 : 0;
}

bool SendNotifyMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  std::shared_ptr<Queue> rq = QueueOfWindow(hwnd);
  if (!rq) return false;
  if (rq == CurrentQueueShared()) {
    CallProc(hwnd, message, wParam, lParam);
    return true;
  }
  return QueueSend(rq, hwnd, message, wParam, lParam, nullptr) != nullptr;
}

bool InSendMessage() { return CurrentQueue().inSend > 0; }

int GetMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax) {
  if (!msg) return -1;
  if (hwnd && hwnd != reinterpret_cast<HWND>(intptr_t{-1}) && !OwnedByCaller(hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return -1;
  }
  Retrieve(msg, hwnd, filterMin, filterMax, PM_REMOVE, true);
  return msg->message == WM_QUIT ? 0 : 1;
}

bool PeekMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags) {
  if (!msg) return false;
  return Retrieve(msg, hwnd, filterMin, filterMax, removeFlags, false);
}

bool WaitMessage() {
  MSG m;
  return Retrieve(&m, nullptr, 0, 0, PM_NOREMOVE, true);
}

bool TranslateMessage(const MSG* msg) { return msg && (msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN); }

LRESULT DispatchMessage(const MSG* msg) {
  if (!msg) return 0;
  if (msg->message == WM_TIMER) {
    Queue& q = CurrentQueue();
    if (msg->lPrivate == kTimerMark && !TimerExists(q, msg->hwnd, static_cast<uintptr_t>(msg->wParam))) return 0;
    if (msg->lParam) {
      reinterpret_cast<TIMERPROC>(msg->lParam)(msg->hwnd, WM_TIMER, static_cast<uintptr_t>(msg->wParam), msg->time);
      return 0;
    }
  }
  if (!msg->hwnd || IsPrivate(msg->message)) return 0;
  return CallProc(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

uint32_t GetQueueStatus(UINT flags) {
  Queue& q = CurrentQueue();
  UINT now = 0, arrived;
  {
    std::lock_guard<std::mutex> guard(q.lock);
    if (!q.posted.empty()) now |= QS_POSTMESSAGE;
    if (!q.sent.empty()) now |= QS_SENDMESSAGE;
    for (const InputEntry& e : q.input) now |= InputBits(e);
    arrived = q.arrived;
    q.arrived &= ~flags;
  }
  if (NextPaintWindow(q, nullptr)) now |= QS_PAINT;
  if (WindowTimerWaitMs(q, ThreadTimerClock().NowMs()) == 0 || ThreadTimerWaitMs() == 0) now |= QS_TIMER;
  return ((arrived & flags) << 16) | (now & flags);
}

uint32_t GetMessageTime() { return CurrentQueue().lastMessage.time; }

uint32_t GetMessagePos() {
  const POINT& p = CurrentQueue().lastMessage.pt;
  return static_cast<uint32_t>(MAKELPARAM(static_cast<uint16_t>(p.x), static_cast<uint16_t>(p.y)));
}

uint32_t GetTickCount() { return static_cast<uint32_t>(CoarseMs()); }

void SetPreTranslateHook(PreTranslateHook hook) { CurrentQueue().preTranslate = std::move(hook); }
void SetIdleHook(IdleHook hook) { CurrentQueue().idle = std::move(hook); }

void wnd::HandleThreadMessage(MSG& m) {
  PreTranslateHook hook = CurrentQueue().preTranslate;
  if (hook && hook(m)) return;
  TranslateMessage(&m);
  DispatchMessage(&m);
}

void wnd::RunThreadIdle() {
  IdleHook hook = CurrentQueue().idle;
  if (!hook) return;
  MSG m;
  for (int count = 0; !PeekMessage(&m, nullptr, 0, 0, PM_NOREMOVE); ++count)
    if (!hook(count)) break;
}

int RunMessageLoop() {
  for (;;) {
    RunThreadIdle();
    MSG m;
    if (!GetMessage(&m, nullptr, 0, 0)) return static_cast<int>(m.wParam);
    HandleThreadMessage(m);
  }
}

bool PumpMessage() {
  MSG m;
  if (!GetMessage(&m, nullptr, 0, 0)) {
    PostQuitMessage(static_cast<int>(m.wParam));
    return false;
  }
  HandleThreadMessage(m);
  return true;
}

bool WatchFileDescriptor(int fd, short events, HWND hwnd, UINT message) {
  if (fd < 0 || !OwnedByCaller(hwnd)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  Queue& q = CurrentQueue();
  for (FdWatch& w : q.watches) {
    if (w.fd != fd) continue;
    w = FdWatch{fd, events, hwnd, message, true};
    return true;
  }
  q.watches.push_back(FdWatch{fd, events, hwnd, message, true});
  return true;
}

bool UnwatchFileDescriptor(int fd) {
  Queue& q = CurrentQueue();
  auto it = std::find_if(q.watches.begin(), q.watches.end(), [fd](const FdWatch& w) { return w.fd == fd; });
  if (it == q.watches.end()) return false;
  q.watches.erase(it);
  return true;
}

}  // namespace ost
