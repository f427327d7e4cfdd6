// Window-less timers that call a listener object, and a per-thread 64-bit tick count.
//
// A CListenerTimer runs on the thread's timer loop (platform/ThreadTimers.h): it is started, fires
// and is stopped on one thread. Each thread keeps a map {timer id -> timer}; the shared timer
// procedure looks the firing id up there and calls the timer's listener. The map exists exactly
// while at least one timer of the thread runs.
//
// A listener that owns a timer stops it in its destructor (StopIfRunning); the timer also stops
// itself when it is destroyed, so a destroyed timer is never looked up again.
#pragma once

#include <cstdint>

namespace ost {

class CListenerTimer;

class ITimerListener {
 public:
  virtual ~ITimerListener() = default;
  // Called on the thread that started the timer, once per period.
  virtual void OnTimer(CListenerTimer* timer, uint32_t timerId) = 0;
};

class CListenerTimer {
 public:
  CListenerTimer() = default;
  CListenerTimer(int intervalMs, ITimerListener* listener) : interval_(intervalMs), listener_(listener) {}
  ~CListenerTimer() { StopIfRunning(); }
  CListenerTimer(const CListenerTimer&) = delete;
  CListenerTimer& operator=(const CListenerTimer&) = delete;

  // Starts the timer unless it runs already (a running timer keeps its id and schedule).
  void Start();
  // Starts the timer afresh: a running timer is replaced by a new one with a new id.
  void StartNew();
  // Stops the timer; when it was the thread's last timer, the thread's map goes away.
  void Stop();
  void StopIfRunning() {
    if (id_ != 0) Stop();
  }

  // Stores the interval; a running timer is re-armed with it under the same id.
  void SetInterval(int intervalMs);
  int GetInterval() const { return interval_; }

  void SetListener(ITimerListener* listener) { listener_ = listener; }
  ITimerListener* GetListener() const { return listener_; }
  uint32_t GetId() const { return id_; }
  bool IsRunning() const { return id_ != 0; }

  // The calling thread's running timer with this id, or null.
  static CListenerTimer* FindTimer(uint32_t id);

 private:
  static void TimerProc(uint32_t id, uint64_t nowMs);
  static uint32_t ClampedInterval(int intervalMs);

  int interval_ = 0;
  ITimerListener* listener_ = nullptr;  // not owned
  uint32_t id_ = 0;                     // 0 while stopped
};

// A per-thread 64-bit millisecond tick: the thread's 32-bit tick count with its wrap-arounds
// counted since the thread's first call.
uint64_t ThreadTickCount64();

// The step of ThreadTickCount64: `kept` is the last 64-bit value; when `tick` is below its low
// half, the 32-bit count has wrapped and the high half grows by one. Answers and keeps the new value.
uint64_t AdvanceTickCount64(uint64_t& kept, uint32_t tick);

}  // namespace ost
