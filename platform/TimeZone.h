// TIME_ZONE_INFORMATION, the Windows time-zone record, and the conversions between UTC and the
// local time of such a zone by the Windows rules.
//
// The record: UTC = local time + Bias (minutes), plus StandardBias in standard time and
// DaylightBias in daylight time. DaylightDate is the moment daylight time starts, given in
// standard wall time; StandardDate the moment it ends, given in daylight wall time. With wYear 0
// a date is a yearly rule: wMonth, wDayOfWeek (Sunday = 0) and wDay the week of the month, 1-5,
// where 5 means the last such weekday of the month; with a year it is that calendar date (the
// month and day taken in every year). A DaylightDate month of 0 means the zone keeps standard
// time all year. Where daylight time starts later in the year than it ends (the southern
// hemisphere), it runs over the turn of the year.
//
// Local times that do not exist or occur twice are settled as Windows settles them: a local time
// in the hour skipped at the start of daylight time counts as daylight time, and a local time in
// the hour repeated at its end counts as daylight time too (the first of the two instants).
//
// The PC's own zone comes from the C library (the TZ variable or /etc/localtime, through tzdata):
// the offsets and transitions of a year turned into such a record.
#pragma once

#include <cstdint>
#include <string>

#include "platform/SystemTime.h"

namespace ost {

struct TIME_ZONE_INFORMATION {
  int32_t Bias;
  char16_t StandardName[32];
  SYSTEMTIME StandardDate;
  int32_t StandardBias;
  char16_t DaylightName[32];
  SYSTEMTIME DaylightDate;
  int32_t DaylightBias;
};
static_assert(sizeof(TIME_ZONE_INFORMATION) == 172);

inline constexpr uint32_t TIME_ZONE_ID_UNKNOWN = 0;
inline constexpr uint32_t TIME_ZONE_ID_STANDARD = 1;
inline constexpr uint32_t TIME_ZONE_ID_DAYLIGHT = 2;
inline constexpr uint32_t TIME_ZONE_ID_INVALID = 0xFFFFFFFF;

// The PC's zone for the current year; answers whether the zone uses daylight time and which of
// the two is in effect now (TIME_ZONE_ID_UNKNOWN for a zone without daylight time).
uint32_t GetTimeZoneInformation(TIME_ZONE_INFORMATION* zone);
// The PC's zone as its rules stand in `year`. Where the year's transitions do not fit one
// yearly rule (a zone that changes its offset for good), the record holds the offset in effect
// at the end of the year and no daylight time.
bool PcTimeZoneForYear(int year, TIME_ZONE_INFORMATION& zone);

// Both answer false (the output untouched) for an invalid time or record. A null zone is the
// PC's zone for the year of the time.
bool SystemTimeToTzSpecificLocalTime(const TIME_ZONE_INFORMATION* zone, const SYSTEMTIME* universal, SYSTEMTIME* local);
bool TzSpecificLocalTimeToSystemTime(const TIME_ZONE_INFORMATION* zone, const SYSTEMTIME* local, SYSTEMTIME* universal);

// The same conversions on file-time values (100-ns units).
bool UtcFileTimeToZoneLocal(const TIME_ZONE_INFORMATION& zone, int64_t utc, int64_t& local);
bool ZoneLocalFileTimeToUtc(const TIME_ZONE_INFORMATION& zone, int64_t local, int64_t& utc);

// Which time (standard or daylight) holds at a UTC instant; TIME_ZONE_ID_UNKNOWN for a zone
// without daylight time, TIME_ZONE_ID_INVALID for a record whose rules are not usable or a
// negative instant.
uint32_t ZoneIdAtUtc(const TIME_ZONE_INFORMATION& zone, int64_t utc);

// The conversions keep, on each thread, the change moments of the last few years of rules they
// met, so that converting many times of one zone looks them up. These three work them out again
// at each call (the general form the kept one answers as).
uint32_t ZoneIdAtUtcUncached(const TIME_ZONE_INFORMATION& zone, int64_t utc);
bool UtcFileTimeToZoneLocalUncached(const TIME_ZONE_INFORMATION& zone, int64_t utc, int64_t& local);
bool ZoneLocalFileTimeToUtcUncached(const TIME_ZONE_INFORMATION& zone, int64_t local, int64_t& utc);
// PcTimeZoneForYear keeps each year it worked out until the zone's sources change: TZ (seen at
// the next call) or, while TZ is unset, /etc/localtime (looked at again at most once a second:
// see CZoneFileLook). This one works the year out from the C library at each call.
bool PcTimeZoneForYearUncached(int year, TIME_ZONE_INFORMATION& zone);

// The identity of a zone file: a new file put in its place or the file rewritten changes it.
struct SZoneFileKey {
  uint64_t device = 0;
  uint64_t inode = 0;
  int64_t modified = 0;  // nanoseconds
  bool operator==(const SZoneFileKey&) const = default;
};

// A zone file's identity, looked at again at most once a second for one path (on a steady
// clock): the look was the one kernel call of a PC zone lookup, made for every file a dialog
// previews, and the file changes only when the system's zone is set (the viewer's time-change
// watch polls at its own pace too). Another path, or a clock that went back, is looked at at
// once. A file that cannot be looked at has the empty key.
class CZoneFileLook {
 public:
  static constexpr int64_t kRecheckNs = 1'000'000'000;
  const SZoneFileKey& At(const std::string& path, int64_t steadyNs);

 private:
  std::string path_;
  bool looked_ = false;
  int64_t at_ = 0;
  SZoneFileKey key_;
};

// The calendar date and time of a transition rule (StandardDate or DaylightDate) in a year:
// for the yearly form, the week-th rule weekday of the month (week 5 gives the last one when
// the month has only four); the time of day from the rule.
// False for a rule whose month, week or weekday is out of range.
bool TransitionDate(const SYSTEMTIME& rule, int year, SYSTEMTIME& date);

}  // namespace ost
