// The C library as the judge of zone conversions: a Windows zone record written as a POSIX TZ
// rule, TZ set for the length of a test, and a check of a pair of conversions against
// localtime_r and mktime over a year.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <time.h>

#include <cstdio>
#include <functional>
#include <optional>
#include <string>

#include "platform/SystemTime.h"
#include "platform/TimeZone.h"

namespace ost::test {

// A zone record's change rule (week 5: the month's last such day), and a zone record of two.
inline SYSTEMTIME Rule(int month, int week, int dayOfWeek, int hour, int minute = 0) {
  SYSTEMTIME r{};
  r.wMonth = static_cast<uint16_t>(month);
  r.wDay = static_cast<uint16_t>(week);
  r.wDayOfWeek = static_cast<uint16_t>(dayOfWeek);
  r.wHour = static_cast<uint16_t>(hour);
  r.wMinute = static_cast<uint16_t>(minute);
  return r;
}

inline TIME_ZONE_INFORMATION Zone(int bias, SYSTEMTIME standard, SYSTEMTIME daylight, int daylightBias = -60) {
  TIME_ZONE_INFORMATION z{};
  z.Bias = bias;
  z.StandardDate = standard;
  z.DaylightDate = daylight;
  z.DaylightBias = daylightBias;
  return z;
}

// "5" or "-5:30": POSIX offsets count west of Greenwich, as the Windows bias does.
inline std::string PosixOffset(int minutes) {
  std::string s = minutes < 0 ? "-" : "";
  int m = minutes < 0 ? -minutes : minutes;
  s += std::to_string(m / 60);
  if (m % 60) {
    char buf[8];
    std::snprintf(buf, sizeof buf, ":%02d", m % 60);
    s += buf;
  }
  return s;
}

inline std::string PosixTransition(const SYSTEMTIME& r) {
  char buf[48];
  std::snprintf(buf, sizeof buf, ",M%d.%d.%d/%d:%02d:%02d", r.wMonth, r.wDay, r.wDayOfWeek, r.wHour, r.wMinute,
                r.wSecond);
  return buf;
}

// The TZ rule of a zone record with yearly transitions (wYear 0).
inline std::string PosixRule(const TIME_ZONE_INFORMATION& z) {
  std::string rule = "XST" + PosixOffset(z.Bias + z.StandardBias);
  if (z.DaylightDate.wMonth == 0) return rule;
  return rule + "XDT" + PosixOffset(z.Bias + z.DaylightBias) + PosixTransition(z.DaylightDate) +
         PosixTransition(z.StandardDate);
}

// Sets TZ (and tzset) for its lifetime and puts the old value back.
class ScopedTz {
 public:
  explicit ScopedTz(const std::string& tz) : ScopedTz(tz.c_str()) {}
  // Null: TZ unset (the C library then reads /etc/localtime).
  explicit ScopedTz(const char* tz) {
    if (const char* old = getenv("TZ")) old_ = old;
    if (tz)
      setenv("TZ", tz, 1);
    else
      unsetenv("TZ");
    tzset();
  }
  ~ScopedTz() {
    if (old_)
      setenv("TZ", old_->c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }
  ScopedTz(const ScopedTz&) = delete;
  ScopedTz& operator=(const ScopedTz&) = delete;

 private:
  std::optional<std::string> old_;
};

inline bool ZoneFileExists(const std::string& name) {
  std::string path = "/usr/share/zoneinfo/" + name;
  FILE* f = std::fopen(path.c_str(), "rb");
  if (f) std::fclose(f);
  return f != nullptr;
}

// A wall time as seconds since 1970 counted in local terms.
inline int64_t WallOf(const tm& t) {
  return DaysFromCivil(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday) * 86400 + t.tm_hour * 3600 + t.tm_min * 60 + t.tm_sec;
}

inline SYSTEMTIME SystemTimeOfWall(int64_t wall) {
  SYSTEMTIME st{};
  FileTimeValueToSystemTime(wall * kFileTimeUnitsPerSecond + kFileTimeUnixEpoch, st);
  return st;
}

inline int64_t WallOfSystemTime(const SYSTEMTIME& st) {
  int64_t ft = 0;
  if (!SystemTimeToFileTimeValue(st, ft)) return INT64_MIN;
  return (ft - kFileTimeUnixEpoch) / kFileTimeUnitsPerSecond;
}

inline bool LocalWallIs(int64_t utc, int64_t wall) {
  time_t t = static_cast<time_t>(utc);
  tm r{};
  localtime_r(&t, &r);
  return WallOf(r) == wall;
}

struct YearCheck {
  int mismatches = 0;
  int skipped = 0;   // local times that do not exist
  int repeated = 0;  // local times that occur twice
};

// With TZ already set to the zone, compares over `year` in steps of `step` seconds:
// UTC -> local with localtime_r; local -> UTC with mktime, except that a skipped local time must
// come out as daylight time (wall + Bias + DaylightBias) and a repeated one as its first instant.
inline YearCheck CheckYearAgainstCLibrary(const TIME_ZONE_INFORMATION& z, int year, int64_t step,
                                          const std::function<SYSTEMTIME(int64_t)>& toLocal,
                                          const std::function<int64_t(const SYSTEMTIME&)>& toUtc) {
  YearCheck c;
  const int64_t from = DaysFromCivil(year, 1, 1) * 86400;
  const int64_t to = DaysFromCivil(year + 1, 1, 1) * 86400;
  for (int64_t t = from; t < to; t += step) {
    time_t tt = static_cast<time_t>(t);
    tm expected{};
    localtime_r(&tt, &expected);
    int64_t got = WallOfSystemTime(toLocal(t));
    if (got != WallOf(expected) && c.mismatches++ < 5)
      ADD_FAILURE() << "UTC " << t << ": local wall " << got << ", C library " << WallOf(expected);
  }
  const bool daylight = z.DaylightDate.wMonth != 0;
  for (int64_t wall = from; wall < to; wall += step) {
    const int64_t asStandard = wall + 60 * int64_t{z.Bias + z.StandardBias};
    const int64_t asDaylight = wall + 60 * int64_t{z.Bias + z.DaylightBias};
    const bool standardExists = LocalWallIs(asStandard, wall);
    const bool daylightExists = daylight && LocalWallIs(asDaylight, wall);
    int64_t expected;
    if (standardExists && daylightExists && asStandard != asDaylight) {
      ++c.repeated;
      expected = asDaylight;
    } else if (!standardExists && !daylightExists) {
      ++c.skipped;
      expected = asDaylight;
    } else {
      tm fields{};
      time_t t = static_cast<time_t>(wall);
      gmtime_r(&t, &fields);
      fields.tm_isdst = -1;
      expected = static_cast<int64_t>(mktime(&fields));
    }
    int64_t got = toUtc(SystemTimeOfWall(wall));
    if (got != expected && c.mismatches++ < 10)
      ADD_FAILURE() << "local wall " << wall << ": UTC " << got << ", expected " << expected;
  }
  return c;
}

}  // namespace ost::test
