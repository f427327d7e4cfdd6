/*
 * Answers "now" through one process-wide atomic pointer, with the system's real-time clock
 * standing in while it is null; the Unix seconds and milliseconds are both derived from the file
 * time.
 */
#include "platform/WallClock.h"

#include <ctime>

#include "platform/SystemTime.h"

namespace ost {

namespace {
std::atomic<IWallClock*> g_clock{nullptr};
}  // namespace

int64_t SystemWallClock::NowFileTime() const {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return kFileTimeUnixEpoch + int64_t{now.tv_sec} * kFileTimeUnitsPerSecond + now.tv_nsec / 100;
}

SystemWallClock& SystemWallClock::Instance() {
  static SystemWallClock clock;
  return clock;
}

IWallClock& WallClock() {
  IWallClock* clock = g_clock.load(std::memory_order_acquire);
  return clock ? *clock : SystemWallClock::Instance();
}

// The answer is never null: with nothing set it is the system clock, so passing it to a later call
// restores the earlier behaviour.
IWallClock* SetWallClock(IWallClock* clock) {
  IWallClock* previous = g_clock.exchange(clock, std::memory_order_acq_rel);
  return previous ? previous : &SystemWallClock::Instance();
}

int64_t WallClockFileTime() { return WallClock().NowFileTime(); }

int64_t WallClockUnixSeconds() {
  const int64_t units = WallClockFileTime() - kFileTimeUnixEpoch;
  // Floor division, so that a moment before 1970 still falls in its own second.
  return units >= 0 ? units / kFileTimeUnitsPerSecond
                    : -((-units + kFileTimeUnitsPerSecond - 1) / kFileTimeUnitsPerSecond);
}

int64_t WallClockUnixMs() {
  const int64_t units = WallClockFileTime() - kFileTimeUnixEpoch;
  // Rounds down too: -1 unit gives -(10'000 / 10'000) = -1 ms, where plain division would give 0.
  return units >= 0 ? units / 10'000 : -((-units + 9'999) / 10'000);
}

}  // namespace ost
