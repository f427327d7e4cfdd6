// Noticing what Windows announces with WM_TIMECHANGE: the system clock set (the wall clock moved
// against the steady clock by more than a tolerance) or the time zone changed (its name, its
// current offset, or the zone file the system points at). The owner polls, on a timer of its
// own; the first poll only takes the starting point.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace ost {

class CTimeChangeWatch {
 public:
  struct SSources {
    std::function<int64_t()> wallMs;    // milliseconds since 1970
    std::function<int64_t()> steadyMs;  // any steady origin
    std::function<std::string()> zone;  // what identifies the zone in force
  };
  // The system's clocks and zone.
  CTimeChangeWatch();
  explicit CTimeChangeWatch(SSources sources, int64_t toleranceMs = kToleranceMs);

  // True when the clock was set or the zone changed since the last poll.
  bool Poll();

  // A clock that drifts or is slewed moves less than this between two polls.
  static constexpr int64_t kToleranceMs = 1000;
  // The zone in force as the C library sees it now (TZ, the zone file, the name and offset).
  static std::string SystemZoneKey();

 private:
  SSources sources_;
  int64_t toleranceMs_;
  bool started_ = false;
  int64_t offsetMs_ = 0;  // wall - steady
  std::string zone_;
};

}  // namespace ost
