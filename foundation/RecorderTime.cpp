#include "foundation/RecorderTime.h"

#include <stdlib.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <string>

#include "platform/SystemTime.h"

namespace ost {

namespace {

constexpr int8_t kNoTimeMarker = static_cast<int8_t>(0xFF);

// A span of instants over which the zone keeps one UTC offset, as this thread last found it:
// the stamps of one file lie close together, so most conversions find their instant inside it.
struct SSteadyOffset {
  bool known = false;
  int64_t from = 0, to = 0;
  long offset = 0;
};
thread_local SSteadyOffset steady;

// TZ's value, null when unset: the first entry of the environment beginning `TZ=`, as getenv
// finds it, read at each call so that every change is seen (a caller's own string put in and
// written over afterwards included). Only the entries' first byte is looked at until a `T`.
const char* TzValue() {
  char** const array = environ;
  if (!array) return nullptr;
  const auto isTz = [](const char* entry) { return entry[0] == 'T' && entry[1] == 'Z' && entry[2] == '='; };
  // Two entries a round (the second slot always exists while the first holds an entry: the
  // array ends with a null one), which halves the loop's own steps.
  for (char** at = array;; at += 2) {
    const char* const a = at[0];
    if (!a) return nullptr;
    const char* const b = at[1];
    if (isTz(a)) return a + 3;
    if (!b) return nullptr;
    if (isTz(b)) return b + 3;
  }
}

// Reloads the C library's zone rules when TZ differs from the value this thread last saw, on
// its first call, and each second while TZ is unset. mktime reloads them itself on every call,
// and with TZ unset that means looking the zone file up again each time; localtime_r uses the
// rules as last loaded.
void LoadZoneOnChange() {
  thread_local bool loaded = false;
  thread_local bool wasSet = false;
  thread_local std::string last;
  thread_local int64_t loadedAt = 0;
  const char* tz = TzValue();
  // With TZ unset the zone is the system's, whose file may be replaced while the program runs:
  // it is looked at again once a second (tzset reads it anew only when it changed).
  timespec now{};
  if (!tz) clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
  const bool stale = !tz && now.tv_sec != loadedAt;
  if (loaded && wasSet == (tz != nullptr) && (!tz || last == tz) && !stale) return;
  loadedAt = now.tv_sec;
  tzset();
  loaded = true;
  wasSet = tz != nullptr;
  last = tz ? tz : "";
  steady = SSteadyOffset{};
}

// The UTC offset, in seconds, of the local time at `t`; false when it cannot be had.
bool OffsetAt(int64_t t, long& offset, int& isDst) {
  const time_t at = static_cast<time_t>(t);
  tm local{};
  if (!localtime_r(&at, &local)) return false;
  offset = local.tm_gmtoff;
  isDst = local.tm_isdst;
  return true;
}

// No zone changes its offset twice within this time, and no two offsets differ by more.
constexpr int64_t kAround = 26 * 3600;

// Widens the steady span to take in `from` .. `to`, where the offset holds there too. The offset
// at a new end is asked only when the end lies less than kAround beyond the span: the same
// offset at both then means no change between them (a change would need a second one back
// within that time). False when the span cannot be widened so.
bool WidenSteady(int64_t from, int64_t to) {
  long offset = 0;
  int isDst = 0;
  if (from < steady.from) {
    if (steady.from - from >= kAround || !OffsetAt(from, offset, isDst) || offset != steady.offset) return false;
    steady.from = from;
  }
  if (to > steady.to) {
    if (to - steady.to >= kAround || !OffsetAt(to, offset, isDst) || offset != steady.offset) return false;
    steady.to = to;
  }
  return true;
}

// Notes that the offset holds over `from` .. `to`: joined to the span when they overlap with the
// same offset, else the span from now on.
void NoteSteady(int64_t from, int64_t to, long offset) {
  if (steady.known && steady.offset == offset && from <= steady.to && to >= steady.from) {
    steady.from = std::min(steady.from, from);
    steady.to = std::max(steady.to, to);
    return;
  }
  steady = {true, from, to, offset};
}

}  // namespace

// mktime's answer for the fields (tm_isdst 0 or 1), without its reload of the zone on every
// call. Where the wall time has exactly one instant, with the asked daylight flag, it is found
// from the zone's offset: the offset must be the same a day and two hours either side (no zone
// changes its offset twice within that time, and no offset differs from another by more), so
// no other instant can have that wall time. Every other case (a wall time skipped or repeated
// by a change, a daylight flag the zone does not have then) is left to mktime itself.
int64_t LocalTimeToSeconds(tm& fields) {
  LoadZoneOnChange();
  const int64_t months = static_cast<int64_t>(fields.tm_year) * 12 + fields.tm_mon;
  const int64_t year = (months >= 0 ? months / 12 : (months - 11) / 12) + 1900;
  const unsigned month = static_cast<unsigned>(months - (year - 1900) * 12) + 1;
  const int64_t wall = (DaysFromCivil(year, month, 1) + fields.tm_mday - 1) * 86400 +
                       static_cast<int64_t>(fields.tm_hour) * 3600 + static_cast<int64_t>(fields.tm_min) * 60 +
                       fields.tm_sec;
  const bool daylight = fields.tm_isdst > 0;
  // Inside the steady span (widened to a day and two hours either side of the instant), only
  // the daylight flag at the instant is left to ask.
  if (steady.known) {
    const int64_t t = wall - steady.offset;
    long offset = 0;
    int isDst = 0;
    if (WidenSteady(t - kAround, t + kAround) && OffsetAt(t, offset, isDst) && offset == steady.offset &&
        (isDst > 0) == daylight)
      return t;
  }
  long offset = 0, near = 0, before = 0, after = 0;
  int isDst = 0, ignored = 0;
  if (OffsetAt(wall, near, isDst) && OffsetAt(wall - near, offset, isDst) &&
      (offset == near || OffsetAt(wall - offset, near, isDst)) && near == offset && (isDst > 0) == daylight &&
      OffsetAt(wall - offset - kAround, before, ignored) && OffsetAt(wall - offset + kAround, after, ignored) &&
      before == offset && after == offset) {
    NoteSteady(wall - offset - kAround, wall - offset + kAround, offset);
    return wall - offset;
  }
  return static_cast<int64_t>(mktime(&fields));
}

namespace {

enum class Daylight { subtractHour, toConversion };

// Each call fills a calendar-time structure of its own, every field set, so calls on several
// threads cannot see each other's fields.
int64_t LocalSeconds(const RecorderTimeRecord& r, Daylight daylight) {
  tm fields{};
  fields.tm_year = (r.year < 80 ? 2000 + r.year : 1900 + r.year) - 1900;
  fields.tm_mon = r.month - 1;
  fields.tm_mday = r.day;
  fields.tm_hour = r.hour;
  fields.tm_min = r.minute;
  fields.tm_sec = r.second;
  fields.tm_isdst = daylight == Daylight::toConversion && r.daylight != 0 ? 1 : 0;
  int64_t seconds = LocalTimeToSeconds(fields);
  if (daylight == Daylight::subtractHour && r.daylight != 0) seconds -= 3600;
  return seconds;
}

}  // namespace

RecorderTimeRecord RecorderTimeFromBytes(const uint8_t bytes[8]) {
  auto b = [&](int i) { return static_cast<int8_t>(bytes[i]); };
  return {b(0), b(1), b(2), b(3), b(4), b(5), b(6), b(7)};
}

void RecorderTimeToBytes(const RecorderTimeRecord& r, uint8_t bytes[8]) {
  const int8_t fields[8] = {r.year, r.month, r.day, r.hour, r.minute, r.second, r.marker, r.daylight};
  for (int i = 0; i < 8; ++i) bytes[i] = static_cast<uint8_t>(fields[i]);
}

int64_t RecorderTimeToTime(RecorderTimeRecord& record) {
  if (record.second == kNoTimeMarker) {
    record.marker = kNoTimeMarker;
    return -1;
  }
  return LocalSeconds(record, Daylight::subtractHour);
}

int64_t RecorderTimeToTimeDst(RecorderTimeRecord& record) {
  if (record.second < 0) {
    record.marker = kNoTimeMarker;
    return -1;
  }
  return LocalSeconds(record, Daylight::toConversion);
}

int64_t RecorderTimeToTime64(const RecorderTimeRecord& record) {
  if (record.second < 0) return -1;
  return LocalSeconds(record, Daylight::toConversion);
}

RecorderTimeRecord TimeToRecorderTime(int64_t seconds, int8_t marker) {
  time_t t = static_cast<time_t>(seconds);
  tm local{};
  localtime_r(&t, &local);
  RecorderTimeRecord r;
  r.year = static_cast<int8_t>(local.tm_year + 1900 - 2000);
  r.month = static_cast<int8_t>(local.tm_mon + 1);
  r.day = static_cast<int8_t>(local.tm_mday);
  r.hour = static_cast<int8_t>(local.tm_hour);
  r.minute = static_cast<int8_t>(local.tm_min);
  r.second = static_cast<int8_t>(local.tm_sec);
  r.marker = marker;
  r.daylight = local.tm_isdst > 0 ? 1 : 0;
  return r;
}

}  // namespace ost
