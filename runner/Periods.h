// The periods of a task: the whole data range, or the daily windows from RangeStart to RangeEnd
// (local time of the document's zone) that overlap the data, each cut to the data.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/PreciseTime.h"
#include "platform/TimeZone.h"

namespace ost {

struct SPeriod {
  SPreciseTime start;
  SPreciseTime end;
};

// A time of day of the task record: its three bytes hour, minute, second as one value (hour in
// the low byte). False for an hour outside 0-23 or a minute or second outside 0-59.
struct SDayTime {
  int hour = 0;
  int minute = 0;
  int second = 0;
};
bool ParseDayTime(int32_t value, SDayTime& time);

// -1, 0 or 1 as a is before, equal to or after b.
int ComparePreciseTime(const SPreciseTime& a, const SPreciseTime& b);

// RangeAll: one period [dataStart, dataEnd]. Otherwise each day's window, starting on the local
// date of the data start (the day before when the window crosses midnight), ending at the end
// time's 999 ms, moved on one calendar day at a time until it starts after the data; each
// window that overlaps the data gives the overlap. No period when a time of day is invalid.
std::vector<SPeriod> BuildPeriods(const SPreciseTime& dataStart, const SPreciseTime& dataEnd,
                                  const TIME_ZONE_INFORMATION& zone, bool rangeAll, int32_t rangeStart,
                                  int32_t rangeEnd);

}  // namespace ost
