#include "platform/SystemTime.h"

#include <time.h>

#include "platform/WallClock.h"

namespace ost {

namespace {

constexpr int64_t kSecondsPerDay = 86'400;
constexpr int64_t kUnitsPerDay = kSecondsPerDay * kFileTimeUnitsPerSecond;
constexpr int64_t kUnitsPerMillisecond = 10'000;
// 1601-01-01 in days since 1970-01-01.
constexpr int64_t kFileTimeEpochDays = -134'774;

int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

}  // namespace

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

// Days from the civil date, counting March as the first month of the computing year so that
// the leap day falls at the end of it.
int64_t DaysFromCivil(int64_t year, unsigned month, unsigned day) {
  const int64_t m = month;
  year -= m <= 2;
  const int64_t era = FloorDiv(year, 400);
  const int64_t yearOfEra = year - era * 400;
  const int64_t dayOfYear = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + day - 1;
  const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146'097 + dayOfEra - 719'468;
}

void CivilFromDays(int64_t days, int64_t& year, unsigned& month, unsigned& day) {
  days += 719'468;
  const int64_t era = FloorDiv(days, 146'097);
  const int64_t dayOfEra = days - era * 146'097;
  const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36'524 - dayOfEra / 146'096) / 365;
  const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const int64_t mp = (5 * dayOfYear + 2) / 153;
  day = static_cast<unsigned>(dayOfYear - (153 * mp + 2) / 5 + 1);
  month = static_cast<unsigned>(mp < 10 ? mp + 3 : mp - 9);
  year = yearOfEra + era * 400 + (month <= 2);
}

int DayOfWeek(int year, int month, int day) {
  // 1970-01-01 was a Thursday.
  int64_t d = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
  return static_cast<int>(((d % 7) + 11) % 7);
}

bool FileTimeValueToSystemTime(int64_t fileTime, SYSTEMTIME& st) {
  if (fileTime < 0) return false;
  const int64_t days = fileTime / kUnitsPerDay;
  int64_t rest = fileTime % kUnitsPerDay;
  int64_t year;
  unsigned month, day;
  CivilFromDays(days + kFileTimeEpochDays, year, month, day);
  st.wYear = static_cast<uint16_t>(year);
  st.wMonth = static_cast<uint16_t>(month);
  st.wDay = static_cast<uint16_t>(day);
  st.wDayOfWeek = static_cast<uint16_t>((days + 1) % 7);  // 1601-01-01 was a Monday
  st.wHour = static_cast<uint16_t>(rest / (3600 * kFileTimeUnitsPerSecond));
  rest %= 3600 * kFileTimeUnitsPerSecond;
  st.wMinute = static_cast<uint16_t>(rest / (60 * kFileTimeUnitsPerSecond));
  rest %= 60 * kFileTimeUnitsPerSecond;
  st.wSecond = static_cast<uint16_t>(rest / kFileTimeUnitsPerSecond);
  rest %= kFileTimeUnitsPerSecond;
  st.wMilliseconds = static_cast<uint16_t>(rest / kUnitsPerMillisecond);
  return true;
}

bool SystemTimeToFileTimeValue(const SYSTEMTIME& st, int64_t& fileTime) {
  if (st.wYear < 1601 || st.wYear > 30827 || st.wMonth < 1 || st.wMonth > 12 || st.wDay < 1 ||
      st.wDay > DaysInMonth(st.wYear, st.wMonth) || st.wHour > 23 || st.wMinute > 59 || st.wSecond > 59 ||
      st.wMilliseconds > 999)
    return false;
  const int64_t days = DaysFromCivil(st.wYear, st.wMonth, st.wDay) - kFileTimeEpochDays;
  const int64_t seconds = days * kSecondsPerDay + st.wHour * 3600 + st.wMinute * 60 + st.wSecond;
  fileTime = seconds * kFileTimeUnitsPerSecond + st.wMilliseconds * kUnitsPerMillisecond;
  return true;
}

bool FileTimeToSystemTime(const FILETIME* fileTime, SYSTEMTIME* systemTime) {
  if (!fileTime || !systemTime) return false;
  uint64_t v = FileTimeValue(*fileTime);
  if (v > static_cast<uint64_t>(kFileTimeMax)) return false;
  return FileTimeValueToSystemTime(static_cast<int64_t>(v), *systemTime);
}

bool SystemTimeToFileTime(const SYSTEMTIME* systemTime, FILETIME* fileTime) {
  int64_t v;
  if (!systemTime || !fileTime || !SystemTimeToFileTimeValue(*systemTime, v)) return false;
  *fileTime = FileTimeFromValue(static_cast<uint64_t>(v));
  return true;
}

void GetSystemTimeAsFileTime(FILETIME* fileTime) {
  *fileTime = FileTimeFromValue(static_cast<uint64_t>(WallClockFileTime()));
}

void GetSystemTime(SYSTEMTIME* systemTime) {
  FILETIME ft;
  GetSystemTimeAsFileTime(&ft);
  FileTimeToSystemTime(&ft, systemTime);
}

void GetLocalTime(SYSTEMTIME* systemTime) {
  const int64_t ms = WallClockUnixMs();
  const int64_t msOfSecond = ((ms % 1000) + 1000) % 1000;
  const time_t seconds = static_cast<time_t>((ms - msOfSecond) / 1000);
  tm local{};
  localtime_r(&seconds, &local);
  systemTime->wYear = static_cast<uint16_t>(local.tm_year + 1900);
  systemTime->wMonth = static_cast<uint16_t>(local.tm_mon + 1);
  systemTime->wDayOfWeek = static_cast<uint16_t>(local.tm_wday);
  systemTime->wDay = static_cast<uint16_t>(local.tm_mday);
  systemTime->wHour = static_cast<uint16_t>(local.tm_hour);
  systemTime->wMinute = static_cast<uint16_t>(local.tm_min);
  systemTime->wSecond = static_cast<uint16_t>(local.tm_sec > 59 ? 59 : local.tm_sec);
  systemTime->wMilliseconds = static_cast<uint16_t>(msOfSecond);
}

}  // namespace ost
