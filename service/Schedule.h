// When the service turns waiting files into tasks: in Auto mode at every tick of its one-second
// task timer; in Interval mode at fixed times of the day, every IntervalHours from the reference
// time (IntervalHours 6 from 03:30 gives 03:30, 09:30, 15:30 and 21:30).
//
// A tick runs the tasks when a schedule time of today lies after the last check and not after
// now; the last check then becomes now, so each time runs once, and a tick that comes late still
// catches a time that fell between two ticks. A clock set back moves the last check back, but a
// time that already ran (or an earlier one) does not run again when the clock passes it a second
// time. Times of the day before the service started are not caught up.
#pragma once

#include <climits>
#include <cstdint>
#include <functional>
#include <vector>

#include "zezadurar/AutoPrintSettings.h"

namespace ost {

struct STimeOfDay {
  uint8_t hour = 0;
  uint8_t minute = 0;
  uint8_t second = 0;
};

// The schedule of a settings header (empty in Auto mode and for an interval of 0 or above 24).
std::vector<STimeOfDay> MakeSchedule(const SAPSettingHeader& header);

// Seconds since 1970 of the local time `time` on the local day of `now` (daylight saving as the
// system decides; a time that the clock skips that day lands after the gap).
int64_t LocalTimeOnDayOf(int64_t now, const STimeOfDay& time);

class CScheduleState {
 public:
  CScheduleState(std::vector<STimeOfDay> times, int64_t startSeconds)
      : times_(std::move(times)), lastCheck_(startSeconds) {}
  // One tick at `now`: true when the tasks are to be made.
  bool Tick(int64_t now);
  int64_t LastCheck() const { return lastCheck_; }
  const std::vector<STimeOfDay>& Times() const { return times_; }

 private:
  std::vector<STimeOfDay> times_;
  int64_t lastCheck_;
  int64_t lastRun_ = INT64_MIN;  // the schedule time that ran last
};

}  // namespace ost
