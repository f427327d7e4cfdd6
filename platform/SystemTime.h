// SYSTEMTIME and FILETIME, the Windows calendar-time and 100-nanosecond time records, with the
// conversions between them.
//
// A file time counts 100-ns units since 1601-01-01 00:00 UTC; the valid range is 0 to
// 0x7FFFFFFFFFFFFFFF (to the year 30828), as on Windows. A SYSTEMTIME carries the Gregorian
// calendar fields; the day of the week counts from Sunday = 0.
#pragma once

#include <cstdint>

namespace ost {

struct SYSTEMTIME {
  uint16_t wYear;
  uint16_t wMonth;
  uint16_t wDayOfWeek;
  uint16_t wDay;
  uint16_t wHour;
  uint16_t wMinute;
  uint16_t wSecond;
  uint16_t wMilliseconds;
};
static_assert(sizeof(SYSTEMTIME) == 16);

struct FILETIME {
  uint32_t dwLowDateTime;
  uint32_t dwHighDateTime;
};
static_assert(sizeof(FILETIME) == 8);

inline constexpr int64_t kFileTimeUnitsPerSecond = 10'000'000;
// 1970-01-01 00:00 UTC as a file time.
inline constexpr int64_t kFileTimeUnixEpoch = 116'444'736'000'000'000;
inline constexpr int64_t kFileTimeMax = INT64_MAX;

inline uint64_t FileTimeValue(const FILETIME& ft) { return (uint64_t{ft.dwHighDateTime} << 32) | ft.dwLowDateTime; }
inline FILETIME FileTimeFromValue(uint64_t v) { return {static_cast<uint32_t>(v), static_cast<uint32_t>(v >> 32)}; }

// False (the output untouched) for a file time of 2^63 or more.
bool FileTimeToSystemTime(const FILETIME* fileTime, SYSTEMTIME* systemTime);
// False for fields out of range (year 1601-30827, month 1-12, a day of that month, hour < 24,
// minute and second < 60, milliseconds < 1000); the day of the week is not read.
bool SystemTimeToFileTime(const SYSTEMTIME* systemTime, FILETIME* fileTime);

// The same on plain 64-bit values.
bool FileTimeValueToSystemTime(int64_t fileTime, SYSTEMTIME& systemTime);
bool SystemTimeToFileTimeValue(const SYSTEMTIME& systemTime, int64_t& fileTime);

// The current time: UTC, and local in the PC's time zone.
void GetSystemTime(SYSTEMTIME* systemTime);
void GetLocalTime(SYSTEMTIME* systemTime);
void GetSystemTimeAsFileTime(FILETIME* fileTime);

// Calendar helpers (proleptic Gregorian).
bool IsLeapYear(int year);
int DaysInMonth(int year, int month);         // 0 for a month outside 1-12
int DayOfWeek(int year, int month, int day);  // Sunday = 0
// Days since 1970-01-01 of a date, and back.
int64_t DaysFromCivil(int64_t year, unsigned month, unsigned day);
void CivilFromDays(int64_t days, int64_t& year, unsigned& month, unsigned& day);

}  // namespace ost
