/*
 * Works out day windows on local calendar dates and compares them with the data in UTC.
 * BuildPeriods decodes the two times of day, takes the first date from the data start, and then
 * steps both window dates together, converting them through ToUtc on each step. Nothing is kept
 * between calls, and failures show only as false or as fewer periods.
 */
#include "runner/Periods.h"

#include "foundation/ZoneTime.h"

namespace ost {
namespace {

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// The month must be 1 to 12, as it indexes the table; NextDay and PreviousDay wrap it before they
// ask.
int DaysInMonth(int year, int month) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

struct SDate {
  int year;
  int month;
  int day;
};

SDate NextDay(SDate d) {
  if (++d.day > DaysInMonth(d.year, d.month)) {
    d.day = 1;
    if (++d.month > 12) {
      d.month = 1;
      ++d.year;
    }
  }
  return d;
}

SDate PreviousDay(SDate d) {
  if (--d.day < 1) {
    if (--d.month < 1) {
      d.month = 12;
      --d.year;
    }
    // Read after the month has moved back: 1 March 2024 becomes month 2, so day 29.
    d.day = DaysInMonth(d.year, d.month);
  }
  return d;
}

// The UTC time of a local date and time of day in the zone; false when it is no date.
bool ToUtc(const TIME_ZONE_INFORMATION& zone, const SDate& date, const SDayTime& time, int milliseconds,
           SPreciseTime& out) {
  if (date.year < 1601 || date.year > 30827) return false;
  const DateFields fields{static_cast<uint16_t>(date.year), static_cast<uint16_t>(date.month),
                          static_cast<uint16_t>(date.day),  static_cast<uint16_t>(time.hour),
                          static_cast<uint16_t>(time.minute), static_cast<uint16_t>(time.second)};
  const int64_t seconds = LocalTimeToUtcSeconds(zone, fields);
  if (seconds == kNoSeconds) return false;
  out = {seconds, milliseconds / 1000.0};
  return true;
}

int CompareDayTime(const SDayTime& a, const SDayTime& b) {
  if (a.hour != b.hour) return a.hour < b.hour ? -1 : 1;
  if (a.minute != b.minute) return a.minute < b.minute ? -1 : 1;
  if (a.second != b.second) return a.second < b.second ? -1 : 1;
  return 0;
}

// The result refers to one of the arguments, so it must not outlive them; BuildPeriods copies it
// at once.
const SPreciseTime& Later(const SPreciseTime& a, const SPreciseTime& b) { return ComparePreciseTime(a, b) >= 0 ? a : b; }
const SPreciseTime& Earlier(const SPreciseTime& a, const SPreciseTime& b) {
  return ComparePreciseTime(a, b) <= 0 ? a : b;
}

}  // namespace

// 0x001E08 gives 08:30:00. The top byte is ignored, and `time` is filled even when the answer is
// false.
bool ParseDayTime(int32_t value, SDayTime& time) {
  time.hour = value & 0xFF;
  time.minute = (value >> 8) & 0xFF;
  time.second = (value >> 16) & 0xFF;
  return time.hour <= 23 && time.minute <= 59 && time.second <= 59;
}

int ComparePreciseTime(const SPreciseTime& a, const SPreciseTime& b) {
  if (a.seconds != b.seconds) return a.seconds < b.seconds ? -1 : 1;
  const int c = CompareFraction(a.fraction, b.fraction, 4);
  return c;
}

std::vector<SPeriod> BuildPeriods(const SPreciseTime& dataStart, const SPreciseTime& dataEnd,
                                  const TIME_ZONE_INFORMATION& zone, bool rangeAll, int32_t rangeStart,
                                  int32_t rangeEnd) {
  std::vector<SPeriod> periods;
  if (rangeAll) {
    periods.push_back({dataStart, dataEnd});
    return periods;
  }
  SDayTime from, to;
  if (!ParseDayTime(rangeStart, from) || !ParseDayTime(rangeEnd, to)) return periods;
  const SYSTEMTIME local = UtcSecondsToLocalTime(zone, dataStart.seconds);
  if (local.wYear == 0) return periods;
  SDate endDate{local.wYear, local.wMonth, local.wDay};
  // For 22:00 to 06:00 and data from 10 March 03:00, the first window opens on 9 March at 22:00.
  // Equal times stay on one day and give a window of 0.999 s.
  SDate startDate = CompareDayTime(to, from) < 0 ? PreviousDay(endDate) : endDate;
  SPreciseTime windowStart, windowEnd;
  if (!ToUtc(zone, startDate, from, 0, windowStart) || !ToUtc(zone, endDate, to, 999, windowEnd)) return periods;
  while (ComparePreciseTime(windowStart, dataEnd) <= 0) {
    // Both bounds count as overlap, so data that only touches a window gives a period of no
    // length.
    if (ComparePreciseTime(dataStart, windowEnd) <= 0 && ComparePreciseTime(dataEnd, windowStart) >= 0) {
      periods.push_back({Later(windowStart, dataStart), Earlier(windowEnd, dataEnd)});
    }
    // Dates are stepped, not 24 hours added, so the window keeps its local times when the zone's
    // offset changes.
    startDate = NextDay(startDate);
    endDate = NextDay(endDate);
    // Periods already found are kept when a later date cannot be converted.
    if (!ToUtc(zone, startDate, from, 0, windowStart) || !ToUtc(zone, endDate, to, 999, windowEnd)) break;
  }
  return periods;
}

}  // namespace ost
