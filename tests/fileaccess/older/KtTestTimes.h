// The local standard time of a recorder time record, worked out through the C library's mktime
// for the tests of the older recorder formats.
#pragma once

#include <cstdint>
#include <ctime>

namespace ost::test {

inline int64_t LocalStandardSeconds(int year, int month, int day, int hour, int minute, int second) {
  tm t{};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  t.tm_sec = second;
  t.tm_isdst = 0;
  return static_cast<int64_t>(mktime(&t));
}

}  // namespace ost::test
