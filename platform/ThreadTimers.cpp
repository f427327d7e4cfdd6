#include "platform/ThreadTimers.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <map>
#include <thread>
#include <vector>

namespace ost {

uint64_t SteadyClock::NowMs() const {
  using namespace std::chrono;
  return static_cast<uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void SteadyClock::SleepMs(uint64_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

SteadyClock& SteadyClock::Instance() {
  static SteadyClock clock;
  return clock;
}

namespace {

struct TimerEntry {
  uint32_t intervalMs;
  ThreadTimerProc proc;
  uint64_t due;
  uint64_t order;       // when the timer was last set: breaks ties of equal due times
  uint64_t generation;  // changes on every re-arm, so that a pending firing is dropped
};

struct TimerLoop {
  IClock* clock = &SteadyClock::Instance();
  std::map<uint32_t, TimerEntry> timers;
  uint64_t nextOrder = 0;
};

TimerLoop& Loop() {
  thread_local TimerLoop loop;
  return loop;
}

// Ids are shared by all threads so that an id names one timer in the whole process.
uint32_t NewTimerId() {
  static std::atomic<uint32_t> next{0};
  uint32_t id;
  do {
    id = next.fetch_add(1, std::memory_order_relaxed) + 1;
  } while (id == 0);
  return id;
}

uint32_t ClampInterval(uint32_t ms) { return std::clamp(ms, kThreadTimerMinimumMs, kThreadTimerMaximumMs); }

}  // namespace

uint32_t SetThreadTimer(uint32_t id, uint32_t intervalMs, ThreadTimerProc proc) {
  if (!proc) return 0;
  TimerLoop& loop = Loop();
  const uint32_t interval = ClampInterval(intervalMs);
  const uint64_t due = loop.clock->NowMs() + interval;
  if (id != 0) {
    auto it = loop.timers.find(id);
    if (it == loop.timers.end()) return 0;
    TimerEntry& e = it->second;
    e.intervalMs = interval;
    e.proc = proc;
    e.due = due;
    e.order = loop.nextOrder++;
    ++e.generation;
    return id;
  }
  id = NewTimerId();
  loop.timers.emplace(id, TimerEntry{interval, proc, due, loop.nextOrder++, 0});
  return id;
}

bool KillThreadTimer(uint32_t id) { return Loop().timers.erase(id) != 0; }

int ThreadTimerCount() { return static_cast<int>(Loop().timers.size()); }

int RunDueThreadTimers() {
  TimerLoop& loop = Loop();
  const uint64_t now = loop.clock->NowMs();

  struct Pending {
    uint64_t due;
    uint64_t order;
    uint32_t id;
    uint64_t generation;
  };
  std::vector<Pending> pending;
  for (const auto& [id, e] : loop.timers)
    if (e.due <= now) pending.push_back({e.due, e.order, id, e.generation});
  std::sort(pending.begin(), pending.end(),
            [](const Pending& a, const Pending& b) { return a.due != b.due ? a.due < b.due : a.order < b.order; });

  int called = 0;
  for (const Pending& p : pending) {
    // An earlier procedure of this run may have killed or re-armed this timer.
    auto it = loop.timers.find(p.id);
    if (it == loop.timers.end() || it->second.generation != p.generation) continue;
    TimerEntry& e = it->second;
    // Missed periods collapse into this one firing; the next one is the first boundary after now.
    const uint64_t periods = (now - e.due) / e.intervalMs + 1;
    e.due += periods * e.intervalMs;
    const ThreadTimerProc proc = e.proc;
    proc(p.id, now);  // may kill, re-arm or set timers; `e` is not used after this
    ++called;
  }
  return called;
}

int64_t ThreadTimerWaitMs() {
  TimerLoop& loop = Loop();
  if (loop.timers.empty()) return -1;
  uint64_t first = UINT64_MAX;
  for (const auto& [id, e] : loop.timers) first = std::min(first, e.due);
  const uint64_t now = loop.clock->NowMs();
  return first <= now ? 0 : static_cast<int64_t>(first - now);
}

int PumpThreadTimers(uint64_t maxWaitMs) {
  const int64_t wait = ThreadTimerWaitMs();
  const uint64_t sleep = wait < 0 ? maxWaitMs : std::min<uint64_t>(static_cast<uint64_t>(wait), maxWaitMs);
  if (sleep > 0) Loop().clock->SleepMs(sleep);
  return RunDueThreadTimers();
}

IClock& ThreadTimerClock() { return *Loop().clock; }

bool SetThreadTimerClock(IClock* clock) {
  TimerLoop& loop = Loop();
  if (!loop.timers.empty()) return false;
  loop.clock = clock ? clock : &SteadyClock::Instance();
  return true;
}

}  // namespace ost
