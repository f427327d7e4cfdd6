// Date and time in a data file's time zone: the file's compact zone record turned into the
// system's zone record and back, UTC seconds to local wall time and back in a zone, a zone's
// daylight rule applied to local times, and dates, times and UTC offsets formatted in the date
// order the user chose.
//
// Zone records from files carry whole-hour rules with daylight time one hour ahead. Where a
// record's daylight rule is not usable (a week or weekday byte out of range), its zone is taken
// as keeping standard time all year rather than giving no answer.
#pragma once

#include <cstdint>

#include "foundation/ZoneRecord.h"
#include "platform/CString.h"
#include "platform/SystemTime.h"
#include "platform/TimeZone.h"

namespace ost {

// The value name under which the display settings keep their time-zone choice.
inline constexpr char16_t kTimeZoneValueName[] = u"TimeZone";

struct DateFields {
  uint16_t year;
  uint16_t month;
  uint16_t day;
  uint16_t hour;
  uint16_t minute;
  uint16_t second;
};

// Date kinds and the month-name flag of FormatDateText.
enum DateKind : int { kDateYearMonthDay = 0, kDateYearMonth = 1, kDateMonthDay = 2 };

// The answer of LocalTimeToUtcSeconds for fields that are not a date and time.
inline constexpr int64_t kNoSeconds = INT64_MIN;

// The whole structure cleared; bias from the record; each rule's month and hour, its week (1-5,
// else 0xFFFF) and weekday (0-6, else 0xFFFF); daylight bias -60, standard bias 0, no names.
TIME_ZONE_INFORMATION TimeZoneFromRecord(const _SFATimeZone& record);
// Bias and the two rules, each field cut to a byte; the record's trailing value 0.
_SFATimeZone ZoneRecordFromTimeZone(const TIME_ZONE_INFORMATION& zone);

// Local wall time in the zone of UTC seconds since 1970 (milliseconds 0). All fields 0 when the
// seconds lie outside the years 1601-30827.
SYSTEMTIME UtcSecondsToLocalTime(const TIME_ZONE_INFORMATION& zone, int64_t seconds);
// The zone as the conversions use it (a daylight rule that cannot be applied dropped), made
// once for many conversions in one zone; and UtcSecondsToLocalTime in a zone so made.
TIME_ZONE_INFORMATION UsableTimeZone(const TIME_ZONE_INFORMATION& zone);
SYSTEMTIME UtcSecondsToLocalTimeInUsable(const TIME_ZONE_INFORMATION& usable, int64_t seconds);
// UTC seconds since 1970 of a local wall time in the zone; kNoSeconds for fields that are not a
// date and time.
int64_t LocalTimeToUtcSeconds(const TIME_ZONE_INFORMATION& zone, const DateFields& fields);

// Sets the date and time fields and the date's day of the week; milliseconds stay as they are.
void FieldsToSystemTime(const DateFields& fields, SYSTEMTIME& time);

// The date of a daylight or standard rule in a year, with the rule's time of day. A rule whose
// month, week or weekday is out of range gives day 0 (a date that matches no day).
SYSTEMTIME NthWeekdayDate(const SYSTEMTIME& rule, int year);

// True when the zone has a daylight rule and the fields' month, day and hour are those of the
// year's daylight start.
bool IsDaylightStartHour(const TIME_ZONE_INFORMATION& zone, const DateFields& fields);

// For a local standard time (file-time units): when it falls in the zone's daylight time, moves
// it ahead by the daylight bias (one hour) and answers true. `time` receives the resulting wall
// time either way.
bool ApplyDaylightRule(const TIME_ZONE_INFORMATION& zone, int64_t& fileTime, SYSTEMTIME& time);

// The local wall time of UTC seconds in the zone, as a file time, for the first sample of an
// export. Answers what to add to it to get the zone's standard time: 0, or -36,000,000,000
// (one hour) when the instant falls in daylight time; ApplyDaylightRule takes such a standard
// time back to wall time. fileTime is 0 and the answer 0 for seconds outside the years
// 1601-30827.
int64_t ConvertStartTimeForExport(const TIME_ZONE_INFORMATION& zone, int64_t seconds, int64_t& fileTime);

// Date text by kind and order (see the table in the source); an order outside 0-4 leaves
// `text` unchanged. With monthNames 1 the month is its upper-case abbreviation ("MAR").
void FormatDateText(int kind, int order, int monthNames, const SYSTEMTIME& time, CString& text);
// "hh:mm:ss.mmm" with the given milliseconds.
void FormatTimeOfDay(const SYSTEMTIME& time, int milliseconds, CString& text);
// The date text, a blank and the time of day of UTC seconds in the zone.
void FormatDateTimeText(const TIME_ZONE_INFORMATION& zone, int kind, int order, int monthNames, int64_t seconds,
                        int milliseconds, CString& text);
// " (UTC+hh:mm)" for a bias of 0 or less, " (UTC-hh:mm)" for a positive one.
void FormatUtcOffset(int32_t bias, CString& text);

}  // namespace ost
