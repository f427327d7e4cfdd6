#include "platform/TimeZone.h"

#include <sys/stat.h>
#include <time.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

namespace ost {

namespace {

constexpr int64_t kUnitsPerMinute = 60 * kFileTimeUnitsPerSecond;
constexpr int64_t kSecondsPerDay = 86'400;

bool RuleUsable(const SYSTEMTIME& r) {
  if (r.wMonth < 1 || r.wMonth > 12 || r.wHour > 23 || r.wMinute > 59 || r.wSecond > 59 || r.wMilliseconds > 999)
    return false;
  if (r.wYear != 0) return r.wDay >= 1 && r.wDay <= 31;
  return r.wDay >= 1 && r.wDay <= 5 && r.wDayOfWeek <= 6;
}

enum class Rules { none, usable, invalid };

Rules RulesOf(const TIME_ZONE_INFORMATION& z) {
  if (z.DaylightDate.wMonth == 0) return Rules::none;
  return RuleUsable(z.DaylightDate) && RuleUsable(z.StandardDate) ? Rules::usable : Rules::invalid;
}

// The transition of a rule in a year as a local wall time in file-time units (-1 when the
// date does not exist in that year, as 31 April in the absolute form).
int64_t TransitionWall(const SYSTEMTIME& rule, int year) {
  SYSTEMTIME date;
  int64_t wall;
  if (!TransitionDate(rule, year, date) || !SystemTimeToFileTimeValue(date, wall)) return -1;
  return wall;
}

// Year 0 (no transitions) for a value that is not a file time.
int YearOfWall(int64_t wall) {
  SYSTEMTIME st{};
  FileTimeValueToSystemTime(wall, st);
  return st.wYear;
}

// Daylight time holds when the standard wall time has reached the year's daylight start and
// the daylight wall time has not reached the year's standard start (either of the two where
// daylight time runs over the turn of the year), both starts as wall times of that year (-1 for
// none). The year is that of the standard wall time, for both moments. Local-to-UTC asks with
// one wall time for both.
bool DaylightBetween(int64_t daylightStart, int64_t standardStart, int64_t standardWall, int64_t daylightWall) {
  bool afterStart = daylightStart >= 0 && standardWall >= daylightStart;
  bool beforeEnd = standardStart >= 0 && daylightWall < standardStart;
  bool northern = daylightStart < standardStart;
  return northern ? afterStart && beforeEnd : afterStart || beforeEnd;
}

// The year's two starts worked out from the rules at each call.
bool InDaylightWorkedOut(const TIME_ZONE_INFORMATION& z, int64_t standardWall, int64_t daylightWall) {
  int year = YearOfWall(standardWall);
  return DaylightBetween(TransitionWall(z.DaylightDate, year), TransitionWall(z.StandardDate, year), standardWall,
                         daylightWall);
}

// What a conversion needs of one year of a pair of rules: the year's wall times and its two
// starts. Each thread keeps the last few years it met, so that converting many times of a zone
// looks the starts up instead of working them out; a year is found by its rules' fields, so a
// changed zone (another record, or the PC's zone read anew) never meets a year of the old one.
struct KeptYear {
  SYSTEMTIME daylightRule;
  SYSTEMTIME standardRule;
  int64_t firstWall;  // the year's first and last wall times (first > last: not yet filled)
  int64_t lastWall;
  int64_t daylightStart;
  int64_t standardStart;
};

constexpr int kKeptYears = 4;

struct KeptYears {
  KeptYear years[kKeptYears] = {
      {{}, {}, 1, 0, -1, -1}, {{}, {}, 1, 0, -1, -1}, {{}, {}, 1, 0, -1, -1}, {{}, {}, 1, 0, -1, -1}};
  int next = 0;
};

thread_local KeptYears keptYears;

bool SameRule(const SYSTEMTIME& a, const SYSTEMTIME& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// 1601-01-01, the first day of file time, in days since 1970-01-01.
constexpr int64_t kFileTimeFirstDay = -134'774;
constexpr int64_t kUnitsPerDay = kSecondsPerDay * kFileTimeUnitsPerSecond;

const KeptYear& KeptYearOf(const TIME_ZONE_INFORMATION& z, int64_t wall) {
  for (const KeptYear& y : keptYears.years)
    if (wall >= y.firstWall && wall <= y.lastWall && SameRule(y.daylightRule, z.DaylightDate) &&
        SameRule(y.standardRule, z.StandardDate))
      return y;
  KeptYear& y = keptYears.years[keptYears.next];
  keptYears.next = (keptYears.next + 1) % kKeptYears;
  const int year = YearOfWall(wall);
  y.daylightRule = z.DaylightDate;
  y.standardRule = z.StandardDate;
  y.firstWall = (DaysFromCivil(year, 1, 1) - kFileTimeFirstDay) * kUnitsPerDay;
  // The last year of file time ends with the range itself.
  const int64_t nextDays = DaysFromCivil(year + 1, 1, 1) - kFileTimeFirstDay;
  y.lastWall = nextDays > kFileTimeMax / kUnitsPerDay ? kFileTimeMax : nextDays * kUnitsPerDay - 1;
  y.daylightStart = TransitionWall(z.DaylightDate, year);
  y.standardStart = TransitionWall(z.StandardDate, year);
  return y;
}

bool InDaylight(const TIME_ZONE_INFORMATION& z, int64_t standardWall, int64_t daylightWall) {
  const KeptYear& y = KeptYearOf(z, standardWall);
  return DaylightBetween(y.daylightStart, y.standardStart, standardWall, daylightWall);
}

using DaylightTest = bool (*)(const TIME_ZONE_INFORMATION&, int64_t, int64_t);

bool Shift(int64_t value, int64_t minutes, int64_t& out) {
  // Offsets are minutes within a few days; beyond that the record is not a zone.
  if (minutes < -100'000 || minutes > 100'000) return false;
  int64_t delta = minutes * kUnitsPerMinute;
  if ((delta > 0 && value > kFileTimeMax - delta) || (delta < 0 && value < -delta)) return false;
  out = value + delta;
  return true;
}

// ---- The PC's zone from the C library ----

struct LocalState {
  long offset;  // seconds east of UTC
  std::string name;
};

LocalState StateAt(int64_t t) {
  time_t tt = static_cast<time_t>(t);
  tm r{};
  localtime_r(&tt, &r);
  return {r.tm_gmtoff, r.tm_zone ? r.tm_zone : ""};
}

struct Transition {
  int64_t instant;  // first second of the new offset (seconds since 1970)
  long before;
  long after;
};

// The transitions from `from` to `to`, found hour by hour and narrowed to the second.
std::vector<Transition> TransitionsBetween(int64_t from, int64_t to) {
  std::vector<Transition> list;
  long previous = StateAt(from).offset;
  for (int64_t t = from + 3600; t <= to; t += 3600) {
    long now = StateAt(t).offset;
    if (now == previous) continue;
    int64_t lo = t - 3600, hi = t;
    while (hi - lo > 1) {
      int64_t mid = lo + (hi - lo) / 2;
      (StateAt(mid).offset == previous ? lo : hi) = mid;
    }
    list.push_back({hi, previous, now});
    previous = now;
  }
  return list;
}

// A yearly rule for the wall time `wall` (seconds since 1970 in local terms).
SYSTEMTIME RuleFromWall(int64_t wall) {
  int64_t days = wall / kSecondsPerDay - (wall % kSecondsPerDay < 0);
  int64_t secondOfDay = wall - days * kSecondsPerDay;
  int64_t year;
  unsigned month, day;
  CivilFromDays(days, year, month, day);
  SYSTEMTIME r{};
  r.wMonth = static_cast<uint16_t>(month);
  r.wDayOfWeek = static_cast<uint16_t>(DayOfWeek(static_cast<int>(year), month, day));
  // The last such weekday of its month is written as week 5, so the rule holds every year.
  bool last = day + 7 > static_cast<unsigned>(DaysInMonth(static_cast<int>(year), month));
  r.wDay = static_cast<uint16_t>(last ? 5 : (day - 1) / 7 + 1);
  r.wHour = static_cast<uint16_t>(secondOfDay / 3600);
  r.wMinute = static_cast<uint16_t>(secondOfDay / 60 % 60);
  r.wSecond = static_cast<uint16_t>(secondOfDay % 60);
  return r;
}

void CopyName(char16_t (&field)[32], const std::string& name) {
  std::memset(field, 0, sizeof field);
  for (size_t i = 0; i < name.size() && i < 31; ++i)
    field[i] = static_cast<char16_t>(static_cast<unsigned char>(name[i]));
}

}  // namespace

bool TransitionDate(const SYSTEMTIME& rule, int year, SYSTEMTIME& date) {
  if (!RuleUsable(rule) || year < 1601 || year > 30827) return false;
  int day;
  if (rule.wYear != 0) {
    day = rule.wDay;
    if (day > DaysInMonth(year, rule.wMonth)) return false;
  } else {
    int firstWeekday = DayOfWeek(year, rule.wMonth, 1);
    day = 1 + (rule.wDayOfWeek - firstWeekday + 7) % 7 + 7 * (rule.wDay - 1);
    if (day > DaysInMonth(year, rule.wMonth)) day -= 7;
  }
  date = rule;
  date.wYear = static_cast<uint16_t>(year);
  date.wDay = static_cast<uint16_t>(day);
  date.wDayOfWeek = static_cast<uint16_t>(DayOfWeek(year, rule.wMonth, day));
  return true;
}

namespace {

uint32_t ZoneIdAt(const TIME_ZONE_INFORMATION& z, int64_t utc, DaylightTest inDaylight) {
  switch (RulesOf(z)) {
    case Rules::none: return TIME_ZONE_ID_UNKNOWN;
    case Rules::invalid: return TIME_ZONE_ID_INVALID;
    case Rules::usable: break;
  }
  // A negative value is not a time (with a zero offset it would reach the rules as one).
  if (utc < 0) return TIME_ZONE_ID_INVALID;
  int64_t standardWall, daylightWall;
  if (!Shift(utc, -(int64_t{z.Bias} + z.StandardBias), standardWall) ||
      !Shift(utc, -(int64_t{z.Bias} + z.DaylightBias), daylightWall))
    return TIME_ZONE_ID_INVALID;
  return inDaylight(z, standardWall, daylightWall) ? TIME_ZONE_ID_DAYLIGHT : TIME_ZONE_ID_STANDARD;
}

bool UtcToLocal(const TIME_ZONE_INFORMATION& z, int64_t utc, int64_t& local, DaylightTest inDaylight) {
  if (utc < 0) return false;
  int64_t bias = z.Bias;
  switch (ZoneIdAt(z, utc, inDaylight)) {
    case TIME_ZONE_ID_INVALID: return false;
    case TIME_ZONE_ID_DAYLIGHT: bias += z.DaylightBias; break;
    case TIME_ZONE_ID_STANDARD: bias += z.StandardBias; break;
    default: break;
  }
  return Shift(utc, -bias, local);
}

bool LocalToUtc(const TIME_ZONE_INFORMATION& z, int64_t local, int64_t& utc, DaylightTest inDaylight) {
  if (local < 0) return false;
  int64_t bias = z.Bias;
  switch (RulesOf(z)) {
    case Rules::invalid: return false;
    case Rules::none: break;
    case Rules::usable: bias += inDaylight(z, local, local) ? z.DaylightBias : z.StandardBias; break;
  }
  return Shift(local, bias, utc);
}

}  // namespace

uint32_t ZoneIdAtUtc(const TIME_ZONE_INFORMATION& z, int64_t utc) { return ZoneIdAt(z, utc, InDaylight); }

bool UtcFileTimeToZoneLocal(const TIME_ZONE_INFORMATION& z, int64_t utc, int64_t& local) {
  return UtcToLocal(z, utc, local, InDaylight);
}

bool ZoneLocalFileTimeToUtc(const TIME_ZONE_INFORMATION& z, int64_t local, int64_t& utc) {
  return LocalToUtc(z, local, utc, InDaylight);
}

uint32_t ZoneIdAtUtcUncached(const TIME_ZONE_INFORMATION& z, int64_t utc) {
  return ZoneIdAt(z, utc, InDaylightWorkedOut);
}

bool UtcFileTimeToZoneLocalUncached(const TIME_ZONE_INFORMATION& z, int64_t utc, int64_t& local) {
  return UtcToLocal(z, utc, local, InDaylightWorkedOut);
}

bool ZoneLocalFileTimeToUtcUncached(const TIME_ZONE_INFORMATION& z, int64_t local, int64_t& utc) {
  return LocalToUtc(z, local, utc, InDaylightWorkedOut);
}

namespace {

using FileTimeConversion = bool (*)(const TIME_ZONE_INFORMATION&, int64_t, int64_t&);

// A conversion between two SYSTEMTIMEs through file times; a null zone is the PC's zone for the
// year of the input.
bool ConvertSystemTime(const TIME_ZONE_INFORMATION* zone, const SYSTEMTIME* in, SYSTEMTIME* out,
                       FileTimeConversion convert) {
  int64_t from, to;
  if (!in || !out || !SystemTimeToFileTimeValue(*in, from)) return false;
  TIME_ZONE_INFORMATION pc;
  if (!zone) {
    if (!PcTimeZoneForYear(in->wYear, pc)) return false;
    zone = &pc;
  }
  SYSTEMTIME result;
  if (!convert(*zone, from, to) || !FileTimeValueToSystemTime(to, result)) return false;
  *out = result;
  return true;
}

}  // namespace

bool SystemTimeToTzSpecificLocalTime(const TIME_ZONE_INFORMATION* zone, const SYSTEMTIME* universal,
                                     SYSTEMTIME* local) {
  return ConvertSystemTime(zone, universal, local, UtcFileTimeToZoneLocal);
}

bool TzSpecificLocalTimeToSystemTime(const TIME_ZONE_INFORMATION* zone, const SYSTEMTIME* local,
                                     SYSTEMTIME* universal) {
  return ConvertSystemTime(zone, local, universal, ZoneLocalFileTimeToUtc);
}

namespace {

// The zone the C library uses: the TZ variable and, while TZ is unset, the file it falls back
// on (it reads the file again at each tzset only then; a TZ value it has read is not read again
// until TZ changes). A change of either makes every kept year stale.
struct ZoneKey {
  std::string tz;
  bool hasTz = false;
  SZoneFileKey file;
  bool operator==(const ZoneKey&) const = default;
};

int64_t CoarseSteadyNs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
  return static_cast<int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

// Under the kept years' lock.
ZoneKey CurrentZoneKey(CZoneFileLook& look) {
  ZoneKey key;
  if (const char* tz = std::getenv("TZ")) {
    key.tz = tz;
    key.hasTz = true;
  } else {
    key.file = look.At("/etc/localtime", CoarseSteadyNs());
  }
  return key;
}

bool ComputePcTimeZoneForYear(int year, TIME_ZONE_INFORMATION& zone);

}  // namespace

const SZoneFileKey& CZoneFileLook::At(const std::string& path, int64_t steadyNs) {
  if (looked_ && path == path_ && steadyNs >= at_ && steadyNs - at_ < kRecheckNs) return key_;
  key_ = SZoneFileKey{};
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) {
    key_.device = st.st_dev;
    key_.inode = st.st_ino;
    key_.modified = static_cast<int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
  }
  path_ = path;
  looked_ = true;
  at_ = steadyNs;
  return key_;
}

namespace {

struct KeptPcYear {
  int year;
  bool result;
  TIME_ZONE_INFORMATION zone;
};

// Years of one zone are few in practice (a recording's, the current one); past this many the
// kept years start afresh.
constexpr size_t kKeptPcYears = 64;

}  // namespace

// Working the rules out walks the year's transitions through the C library (hundreds of
// conversions); each year's answer is kept while the zone's sources stay the same, so times of
// several years in turn (a recording over New Year) do not work a year out again and again.
bool PcTimeZoneForYear(int year, TIME_ZONE_INFORMATION& zone) {
  if (year < 1601 || year > 30827) return false;
  static std::mutex lock;
  static CZoneFileLook zoneFile;
  static ZoneKey keptKey;
  static std::vector<KeptPcYear> kept;
  ZoneKey key;
  {
    std::lock_guard guard(lock);
    key = CurrentZoneKey(zoneFile);
    if (!(key == keptKey)) {
      kept.clear();
      keptKey = key;
    }
    for (const KeptPcYear& k : kept)
      if (k.year == year) {
        zone = k.zone;
        return k.result;
      }
  }
  const bool result = ComputePcTimeZoneForYear(year, zone);
  std::lock_guard guard(lock);
  if (!(key == keptKey)) {
    kept.clear();
    keptKey = std::move(key);
  }
  if (kept.size() >= kKeptPcYears) kept.clear();
  for (const KeptPcYear& k : kept)
    if (k.year == year) return result;
  kept.push_back({year, result, zone});
  return result;
}

bool PcTimeZoneForYearUncached(int year, TIME_ZONE_INFORMATION& zone) {
  if (year < 1601 || year > 30827) return false;
  return ComputePcTimeZoneForYear(year, zone);
}

namespace {

bool ComputePcTimeZoneForYear(int year, TIME_ZONE_INFORMATION& zone) {
  tzset();
  std::memset(&zone, 0, sizeof zone);
  const int64_t yearStart = DaysFromCivil(year, 1, 1) * kSecondsPerDay;
  const int64_t yearEnd = DaysFromCivil(year + 1, 1, 1) * kSecondsPerDay;
  // A day either side so that transitions near midnight of the new year are seen in local terms.
  std::vector<Transition> all = TransitionsBetween(yearStart - kSecondsPerDay, yearEnd + kSecondsPerDay);
  std::vector<Transition> inYear;
  for (const Transition& t : all) {
    int64_t wall = t.instant + t.before;
    if (wall >= yearStart && wall < yearEnd) inYear.push_back(t);
  }

  LocalState endState = StateAt(yearEnd - 1);
  long low = endState.offset, high = endState.offset;
  for (const Transition& t : inYear) {
    low = std::min({low, t.before, t.after});
    high = std::max({high, t.before, t.after});
  }
  const Transition* start = nullptr;  // first change to the higher offset
  const Transition* end = nullptr;    // first change to the lower offset
  bool twoOffsets = true;
  for (const Transition& t : inYear) {
    if ((t.before != low && t.before != high) || (t.after != low && t.after != high)) twoOffsets = false;
    if (t.after == high && !start) start = &t;
    if (t.after == low && !end) end = &t;
  }

  if (!start || !end || !twoOffsets) {
    zone.Bias = static_cast<int32_t>(-endState.offset / 60);
    CopyName(zone.StandardName, endState.name);
    CopyName(zone.DaylightName, endState.name);
    return true;
  }
  zone.Bias = static_cast<int32_t>(-low / 60);
  zone.StandardBias = 0;
  zone.DaylightBias = static_cast<int32_t>(-(high - low) / 60);
  // Daylight time starts at a standard wall time and ends at a daylight wall time.
  zone.DaylightDate = RuleFromWall(start->instant + low);
  zone.StandardDate = RuleFromWall(end->instant + high);
  CopyName(zone.StandardName, StateAt(end->instant).name);
  CopyName(zone.DaylightName, StateAt(start->instant).name);
  return true;
}

}  // namespace

uint32_t GetTimeZoneInformation(TIME_ZONE_INFORMATION* zone) {
  if (!zone) return TIME_ZONE_ID_INVALID;
  FILETIME now;
  GetSystemTimeAsFileTime(&now);
  int64_t utc = static_cast<int64_t>(FileTimeValue(now));
  SYSTEMTIME today;
  FileTimeValueToSystemTime(utc, today);
  if (!PcTimeZoneForYear(today.wYear, *zone)) return TIME_ZONE_ID_INVALID;
  return ZoneIdAtUtc(*zone, utc);
}

}  // namespace ost
