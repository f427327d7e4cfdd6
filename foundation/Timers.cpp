#include "foundation/Timers.h"

#include <map>
#include <memory>

#include "platform/ThreadTimers.h"

namespace ost {

namespace {

using TimerMap = std::map<uint32_t, CListenerTimer*>;

// The thread's map; null while the thread runs no listener timer.
std::unique_ptr<TimerMap>& ThreadMap() {
  thread_local std::unique_ptr<TimerMap> map;
  return map;
}

}  // namespace

uint32_t CListenerTimer::ClampedInterval(int intervalMs) {
  // Below the loop's minimum (negative included) the loop takes its minimum.
  return intervalMs > 0 ? static_cast<uint32_t>(intervalMs) : 0;
}

void CListenerTimer::Start() {
  if (id_ != 0) return;
  const uint32_t id = SetThreadTimer(0, ClampedInterval(interval_), &CListenerTimer::TimerProc);
  if (id == 0) return;
  auto& map = ThreadMap();
  if (!map) map = std::make_unique<TimerMap>();
  (*map)[id] = this;
  id_ = id;
}

void CListenerTimer::StartNew() {
  // The old system timer goes first: left running, it would fire for a timer that no longer
  // knows its id, and keep firing after Stop.
  StopIfRunning();
  Start();
}

void CListenerTimer::Stop() {
  KillThreadTimer(id_);
  auto& map = ThreadMap();
  if (map) {
    map->erase(id_);
    if (map->empty()) map.reset();
  }
  id_ = 0;
}

void CListenerTimer::SetInterval(int intervalMs) {
  interval_ = intervalMs;
  if (id_ != 0) SetThreadTimer(id_, ClampedInterval(interval_), &CListenerTimer::TimerProc);
}

CListenerTimer* CListenerTimer::FindTimer(uint32_t id) {
  const auto& map = ThreadMap();
  if (!map) return nullptr;
  auto it = map->find(id);
  return it == map->end() ? nullptr : it->second;
}

void CListenerTimer::TimerProc(uint32_t id, uint64_t) {
  CListenerTimer* timer = FindTimer(id);
  if (timer && timer->listener_) timer->listener_->OnTimer(timer, id);
}

uint64_t AdvanceTickCount64(uint64_t& kept, uint32_t tick) {
  uint64_t high = kept & 0xFFFFFFFF00000000ull;
  if (tick < static_cast<uint32_t>(kept)) high += 0x100000000ull;
  kept = high | tick;
  return kept;
}

uint64_t ThreadTickCount64() {
  thread_local uint64_t kept = 0;
  return AdvanceTickCount64(kept, static_cast<uint32_t>(ThreadTimerClock().NowMs()));
}

}  // namespace ost
