// The wall clock: the date and time of day that screens, texts and files show as "now".
//
// Every place that shows or stores the current date asks this clock, never the C library
// directly, so that one replaceable clock decides what "now" is: the system's in the programs, a
// fixed moment in tests (a screen that shows today's date would otherwise match its golden
// picture only on the day the picture was made). Intervals and timeouts use the monotonic
// clocks instead (platform/ThreadTimers.h), which this one does not move.
#pragma once

#include <atomic>
#include <cstdint>

namespace ost {

class IWallClock {
 public:
  virtual ~IWallClock() = default;
  // 100-ns units since 1601-01-01 00:00 UTC (a file time).
  virtual int64_t NowFileTime() const = 0;
};

// The system's real-time clock.
class SystemWallClock final : public IWallClock {
 public:
  int64_t NowFileTime() const override;
  static SystemWallClock& Instance();
};

// A clock that stands at a set moment until it is moved.
class FixedWallClock final : public IWallClock {
 public:
  explicit FixedWallClock(int64_t fileTime) : now_(fileTime) {}
  int64_t NowFileTime() const override { return now_.load(std::memory_order_acquire); }
  void Set(int64_t fileTime) { now_.store(fileTime, std::memory_order_release); }
  void AdvanceMs(int64_t ms) { now_.fetch_add(ms * 10'000, std::memory_order_acq_rel); }

 private:
  std::atomic<int64_t> now_;
};

// The process's clock. SetWallClock(nullptr) returns to the system clock; the answer is the
// clock that was set before. A clock must outlive its use.
IWallClock& WallClock();
IWallClock* SetWallClock(IWallClock* clock);

// Now, as a file time, as whole seconds since 1970-01-01 00:00 UTC, and as milliseconds since then.
int64_t WallClockFileTime();
int64_t WallClockUnixSeconds();
int64_t WallClockUnixMs();

// The moment screen and text tests take as "now": 2024-05-14 09:30:00 UTC, a Tuesday in a
// month of 31 days, neither at a month's nor at a year's edge.
inline constexpr int64_t kTestWallClockUnixSeconds = 1'715'679'000;

}  // namespace ost
