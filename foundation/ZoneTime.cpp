#include "foundation/ZoneTime.h"

#include <cstring>

#include "platform/WideNumber.h"

namespace ost {

namespace {

constexpr uint16_t kNoRuleValue = 0xFFFF;
constexpr int64_t kUnitsPerMinute = 60 * kFileTimeUnitsPerSecond;
constexpr int32_t kRecordDaylightBias = -60;
// Seconds since 1970 that a file time can hold: from 1601 to the end of its range.
constexpr int64_t kFirstSeconds = -kFileTimeUnixEpoch / kFileTimeUnitsPerSecond;
constexpr int64_t kLastSeconds = (kFileTimeMax - kFileTimeUnixEpoch) / kFileTimeUnitsPerSecond;
// The first file time of the year 30828, past the SYSTEMTIME years: the days of the years since
// 1601 with their leap days.
constexpr int64_t kYearsBefore30828 = 30828 - 1601;
constexpr int64_t kFirstFileTimeOf30828 =
    (kYearsBefore30828 * 365 + kYearsBefore30828 / 4 - kYearsBefore30828 / 100 + kYearsBefore30828 / 400) * 86'400 *
    kFileTimeUnitsPerSecond;
static_assert(kFirstFileTimeOf30828 == 9'223'149'888'000'000'000);

SYSTEMTIME RuleFromRecord(uint8_t month, uint8_t week, uint8_t dayOfWeek, uint8_t hour) {
  SYSTEMTIME r{};
  r.wMonth = month;
  r.wDay = week >= 1 && week <= 5 ? week : kNoRuleValue;
  r.wDayOfWeek = dayOfWeek <= 6 ? dayOfWeek : kNoRuleValue;
  r.wHour = hour;
  return r;
}

// The zone as the conversions use it: a daylight rule that cannot be applied is dropped.
TIME_ZONE_INFORMATION Usable(const TIME_ZONE_INFORMATION& zone) {
  TIME_ZONE_INFORMATION z = zone;
  if (ZoneIdAtUtc(z, kFileTimeUnixEpoch) == TIME_ZONE_ID_INVALID) z.DaylightDate = SYSTEMTIME{};
  return z;
}

bool SecondsToFileTime(int64_t seconds, int64_t& fileTime) {
  if (seconds < kFirstSeconds || seconds > kLastSeconds) return false;
  fileTime = seconds * kFileTimeUnitsPerSecond + kFileTimeUnixEpoch;
  return true;
}

const char16_t* const kMonthNames[12] = {u"JAN", u"FEB", u"MAR", u"APR", u"MAY", u"JUN",
                                         u"JUL", u"AUG", u"SEP", u"OCT", u"NOV", u"DEC"};

// The date patterns by order (rows) and kind (columns): Y year, M month, D day.
const char* const kDatePatterns[5][3] = {
    {"Y/M/D", "Y/M", "M/D"}, {"M/D/Y", "M/Y", "M/D"}, {"D/M/Y", "M/Y", "D/M"},
    {"D.M.Y", "M.Y", "D.M"}, {"D-M-Y", "M-Y", "D-M"},
};

}  // namespace

TIME_ZONE_INFORMATION TimeZoneFromRecord(const _SFATimeZone& record) {
  TIME_ZONE_INFORMATION z;
  std::memset(&z, 0, sizeof z);
  z.Bias = record.bias;
  z.StandardDate =
      RuleFromRecord(record.standardMonth, record.standardWeek, record.standardDayOfWeek, record.standardHour);
  z.DaylightDate =
      RuleFromRecord(record.daylightMonth, record.daylightWeek, record.daylightDayOfWeek, record.daylightHour);
  z.StandardBias = 0;
  z.DaylightBias = kRecordDaylightBias;
  return z;
}

_SFATimeZone ZoneRecordFromTimeZone(const TIME_ZONE_INFORMATION& zone) {
  _SFATimeZone r{};
  r.bias = zone.Bias;
  r.standardMonth = static_cast<uint8_t>(zone.StandardDate.wMonth);
  r.standardWeek = static_cast<uint8_t>(zone.StandardDate.wDay);
  r.standardDayOfWeek = static_cast<uint8_t>(zone.StandardDate.wDayOfWeek);
  r.standardHour = static_cast<uint8_t>(zone.StandardDate.wHour);
  r.daylightMonth = static_cast<uint8_t>(zone.DaylightDate.wMonth);
  r.daylightWeek = static_cast<uint8_t>(zone.DaylightDate.wDay);
  r.daylightDayOfWeek = static_cast<uint8_t>(zone.DaylightDate.wDayOfWeek);
  r.daylightHour = static_cast<uint8_t>(zone.DaylightDate.wHour);
  return r;
}

SYSTEMTIME UtcSecondsToLocalTime(const TIME_ZONE_INFORMATION& zone, int64_t seconds) {
  return UtcSecondsToLocalTimeInUsable(Usable(zone), seconds);
}

TIME_ZONE_INFORMATION UsableTimeZone(const TIME_ZONE_INFORMATION& zone) { return Usable(zone); }

SYSTEMTIME UtcSecondsToLocalTimeInUsable(const TIME_ZONE_INFORMATION& usable, int64_t seconds) {
  // On file times directly: what SystemTimeToTzSpecificLocalTime does, less its round trip
  // through a SYSTEMTIME, which refuses a UTC time in the year 30828.
  SYSTEMTIME local{};
  int64_t fileTime, localTime;
  if (!SecondsToFileTime(seconds, fileTime) || fileTime >= kFirstFileTimeOf30828 ||
      !UtcFileTimeToZoneLocal(usable, fileTime, localTime) || !FileTimeValueToSystemTime(localTime, local))
    return SYSTEMTIME{};
  return local;
}

int64_t LocalTimeToUtcSeconds(const TIME_ZONE_INFORMATION& zone, const DateFields& fields) {
  SYSTEMTIME local{}, utc{};
  FieldsToSystemTime(fields, local);
  TIME_ZONE_INFORMATION z = Usable(zone);
  int64_t fileTime;
  if (!TzSpecificLocalTimeToSystemTime(&z, &local, &utc) || !SystemTimeToFileTimeValue(utc, fileTime))
    return kNoSeconds;
  return (fileTime - kFileTimeUnixEpoch) / kFileTimeUnitsPerSecond;
}

void FieldsToSystemTime(const DateFields& f, SYSTEMTIME& time) {
  time.wYear = f.year;
  time.wMonth = f.month;
  time.wDay = f.day;
  time.wHour = f.hour;
  time.wMinute = f.minute;
  time.wSecond = f.second;
  bool date = f.month >= 1 && f.month <= 12 && f.day >= 1 && f.day <= DaysInMonth(f.year, f.month);
  time.wDayOfWeek = date ? static_cast<uint16_t>(DayOfWeek(f.year, f.month, f.day)) : 0;
}

SYSTEMTIME NthWeekdayDate(const SYSTEMTIME& rule, int year) {
  SYSTEMTIME date;
  if (TransitionDate(rule, year, date)) return date;
  date = rule;
  date.wYear = static_cast<uint16_t>(year);
  date.wDay = 0;
  return date;
}

bool IsDaylightStartHour(const TIME_ZONE_INFORMATION& zone, const DateFields& f) {
  if (zone.DaylightDate.wMonth == 0) return false;
  SYSTEMTIME start = NthWeekdayDate(zone.DaylightDate, f.year);
  return start.wDay != 0 && f.month == start.wMonth && f.day == start.wDay && f.hour == start.wHour;
}

bool ApplyDaylightRule(const TIME_ZONE_INFORMATION& zone, int64_t& fileTime, SYSTEMTIME& time) {
  time = SYSTEMTIME{};
  if (!FileTimeValueToSystemTime(fileTime, time) || zone.DaylightDate.wMonth == 0) return false;
  // Both moments in standard time: the daylight start is given in it, the standard start in
  // daylight time, so it is one daylight bias earlier in standard terms.
  SYSTEMTIME startDate = NthWeekdayDate(zone.DaylightDate, time.wYear);
  SYSTEMTIME endDate = NthWeekdayDate(zone.StandardDate, time.wYear);
  int64_t start, end;
  if (!SystemTimeToFileTimeValue(startDate, start) || !SystemTimeToFileTimeValue(endDate, end)) return false;
  end += int64_t{zone.DaylightBias} * kUnitsPerMinute;
  bool northern = start < end;
  bool afterStart = fileTime >= start;
  bool beforeEnd = fileTime < end;
  if (!(northern ? afterStart && beforeEnd : afterStart || beforeEnd)) return false;
  int64_t moved = fileTime - int64_t{zone.DaylightBias} * kUnitsPerMinute;
  SYSTEMTIME movedTime;
  if (!FileTimeValueToSystemTime(moved, movedTime)) return false;
  fileTime = moved;
  time = movedTime;
  return true;
}

int64_t ConvertStartTimeForExport(const TIME_ZONE_INFORMATION& zone, int64_t seconds, int64_t& fileTime) {
  fileTime = 0;
  SYSTEMTIME local = UtcSecondsToLocalTime(zone, seconds);
  int64_t utc;
  if (local.wYear == 0 || !SystemTimeToFileTimeValue(local, fileTime) || !SecondsToFileTime(seconds, utc)) {
    fileTime = 0;
    return 0;
  }
  TIME_ZONE_INFORMATION z = Usable(zone);
  if (ZoneIdAtUtc(z, utc) != TIME_ZONE_ID_DAYLIGHT) return 0;
  return int64_t{z.DaylightBias} * kUnitsPerMinute;
}

void FormatDateText(int kind, int order, int monthNames, const SYSTEMTIME& time, CString& text) {
  if (order < 0 || order > 4 || kind < 0 || kind > 2) return;
  const bool named = monthNames == 1 && time.wMonth >= 1 && time.wMonth <= 12;
  std::u16string out;
  for (const char* p = kDatePatterns[order][kind]; *p; ++p) {
    switch (*p) {
      case 'Y': AppendDecimal(out, time.wYear, 1, true); break;
      case 'M':
        if (named)
          out += kMonthNames[time.wMonth - 1];
        else
          AppendDecimal(out, time.wMonth, 2, true);
        break;
      case 'D': AppendDecimal(out, time.wDay, 2, true); break;
      default: out += static_cast<char16_t>(*p); break;
    }
  }
  text = CString(std::u16string_view(out));
}

void FormatTimeOfDay(const SYSTEMTIME& time, int milliseconds, CString& text) {
  std::u16string out;
  AppendDecimal(out, time.wHour, 2, true);
  out += u':';
  AppendDecimal(out, time.wMinute, 2, true);
  out += u':';
  AppendDecimal(out, time.wSecond, 2, true);
  out += u'.';
  AppendDecimal(out, milliseconds, 3, true);
  text = CString(std::u16string_view(out));
}

void FormatDateTimeText(const TIME_ZONE_INFORMATION& zone, int kind, int order, int monthNames, int64_t seconds,
                        int milliseconds, CString& text) {
  SYSTEMTIME local = UtcSecondsToLocalTime(zone, seconds);
  FormatDateText(kind, order, monthNames, local, text);
  CString timeOfDay;
  FormatTimeOfDay(local, milliseconds, timeOfDay);
  text += u" ";
  text += timeOfDay;
}

void FormatUtcOffset(int32_t bias, CString& text) {
  int64_t magnitude = bias < 0 ? -int64_t{bias} : bias;
  text.Format(bias <= 0 ? u" (UTC+%02d:%02d)" : u" (UTC-%02d:%02d)", static_cast<int>(magnitude / 60),
              static_cast<int>(magnitude % 60));
}

}  // namespace ost
