// The time texts of a data document: data times in the data's own zone or the PC's, shaped by
// the document's time-axis formats, and the zone that the data's wall times are shown in.
#include <algorithm>
#include <cmath>
#include <ctime>

#include "foundation/ZoneTime.h"
#include "model/document/DataDoc.h"
#include "model/params/AppSettings.h"
#include "platform/CodePage.h"
#include "ui/framework/FrameworkText.h"

namespace ost {
namespace {

constexpr uint32_t kTimeBaseMask = 0xF000;
constexpr uint32_t kAbsoluteBase = 0x1000;
constexpr uint32_t kRelativeBase = 0x2000;

// The date kind of the absolute texts: month and day for MMDD, else year, month and day.
int DateKindOf(const STimeAxisParam& axis) { return axis.IsDateFormatMMDD() ? kDateMonthDay : kDateYearMonthDay; }

// The C library's wall time of the seconds in the PC's zone; false when it cannot convert them.
bool PcLocalTime(int64_t seconds, std::tm& out) {
  const std::time_t t = static_cast<std::time_t>(seconds);
  return localtime_r(&t, &out) != nullptr;
}

// The date text of the application's date settings in the PC's zone; empty when the C library
// cannot convert the time.
CString PcDateText(int kind, int64_t seconds) {
  CString date;
  try {
    CGFormatDate(kind, static_cast<time_t>(seconds), &date);
  } catch (const CGException&) {
    date.Empty();
  }
  return date;
}

}  // namespace

void CGDataDoc::GetTimeZoneInformation(TIME_ZONE_INFORMATION& zone) const {
  if (!Loaded()) {
    zone = script_.zone;
    return;
  }
  zone = TIME_ZONE_INFORMATION{};
  if (UsesFileTimeZone() && GetTimeZoneMode() == 1 && hasFileZone_) {
    zone = TimeZoneFromRecord(fileZone_);
    return;
  }
  ::ost::GetTimeZoneInformation(&zone);
}

int CGDataDoc::GetTimeBaseCode() const {
  const uint32_t base = GetTimeAxisParam().GetTimeBase();
  return base == kAbsoluteBase ? 1 : base == kRelativeBase ? 2 : 0;
}

void CGDataDoc::FormatDataTime(int64_t seconds, int milliseconds, uint32_t mode, int dateOrder, int monthStyle,
                               CString& text, bool full) const {
  const uint32_t base = mode & 0xFFFF & kTimeBaseMask;
  if (base == kAbsoluteBase) {
    TIME_ZONE_INFORMATION zone;
    GetTimeZoneInformation(zone);
    const SYSTEMTIME local = UtcSecondsToLocalTime(zone, seconds);
    if (full) {
      FormatTimeFull(dateOrder, monthStyle, local, milliseconds, text);
    } else {
      FormatTimeByMode(dateOrder, monthStyle, local, milliseconds, text);
    }
    return;
  }
  if (base != kRelativeBase) return;
  // In milliseconds from the time of data number 0, rounded to the millisecond; in 128 bits, as
  // a time far from the start (seconds held at the limits of int64) is at most 2^74 ms away.
  using Wide = __int128;
  const double originMs = std::floor(GetTimeOfDataPosition(0) * 1000.0 + 0.5);
  const Wide origin = std::isfinite(originMs) ? static_cast<Wide>(std::clamp(originMs, -9.0e18, 9.0e18)) : 0;
  const Wide total = Wide{seconds} * 1000 + milliseconds - origin;
  const Wide magnitude = total < 0 ? -total : total;
  const int64_t spanSeconds = static_cast<int64_t>(std::min<Wide>(magnitude / 1000, INT64_MAX));
  const int spanMs = static_cast<int>(magnitude % 1000);
  if (full) {
    FormatDateTimeMs(spanSeconds, spanMs, total < 0, text);
  } else {
    FormatTimeValueByMode(spanSeconds, spanMs, total < 0, text);
  }
}

void CGDataDoc::FormatDataTimeLocal(int64_t seconds, int milliseconds, uint32_t mode, CString& text, bool full) const {
  if ((mode & 0xFFFF & kTimeBaseMask) != kAbsoluteBase) {
    FormatDataTime(seconds, milliseconds, mode, CGGetDateOrder(), CGGetMonthStyle(), text, full);
    return;
  }
  if (full) {
    FormatTimeFullLocal(seconds, milliseconds, text);
  } else {
    FormatTimeByModeLocal(seconds, milliseconds, text);
  }
}

void CGDataDoc::FormatTimeByModeLocal(int64_t seconds, int milliseconds, CString& text) const {
  const STimeAxisParam& axis = GetTimeAxisParam();
  const CString date = axis.IsDateHidden() ? CString() : PcDateText(DateKindOf(axis), seconds);
  CString time;
  std::tm tm{};
  if (PcLocalTime(seconds, tm)) {
    switch (axis.GetTimeFormat()) {
      case 1: time.Format(u"%02d:%02d", tm.tm_hour, tm.tm_min); break;
      case 2: time.Format(u"%02d:%02d:%02d", tm.tm_hour, tm.tm_min, tm.tm_sec); break;
      default: time.Format(u"%02d:%02d:%02d.%03d", tm.tm_hour, tm.tm_min, tm.tm_sec, milliseconds); break;
    }
  }
  text = date;
  text += u" ";
  text += time;
}

void CGDataDoc::FormatTimeFullLocal(int64_t seconds, int milliseconds, CString& text) const {
  const CString date = PcDateText(kDateYearMonthDay, seconds);
  CString time;
  std::tm tm{};
  if (PcLocalTime(seconds, tm)) time.Format(u"%02d:%02d:%02d.%03d", tm.tm_hour, tm.tm_min, tm.tm_sec, milliseconds);
  text = date;
  text += u" ";
  text += time;
}

void CGDataDoc::GetTimeTextOfDataNo(int64_t n, uint32_t mode, int dateOrder, int monthStyle, CString& text) const {
  text.Empty();
  int64_t seconds = 0;
  int ms = 0;
  GetTimeOfDataNoParts(n, seconds, ms);
  if (ms >= 0) FormatDataTime(seconds, ms, mode, dateOrder, monthStyle, text, false);
}

void CGDataDoc::GetTimeTextOfDataNoLocal(int64_t n, uint32_t mode, CString& text) const {
  text.Empty();
  int64_t seconds = 0;
  int ms = 0;
  GetTimeOfDataNoParts(n, seconds, ms);
  if (ms >= 0) FormatDataTimeLocal(seconds, ms, mode, text, false);
}

SYSTEMTIME CGDataDoc::GetLocalTimeOfDataNo(int64_t n) const {
  TIME_ZONE_INFORMATION zone;
  GetTimeZoneInformation(zone);
  return ToZoneLocalTime(zone, GetTimeOfDataNo(n));
}

SYSTEMTIME ToZoneLocalTime(const TIME_ZONE_INFORMATION& zone, const SPreciseTime& time) {
  int64_t seconds = time.seconds;
  double ms = std::floor(time.fraction * 1000.0 + 0.5);
  if (!std::isfinite(ms) || ms < 0.0) ms = 0.0;
  // A fraction of 0.9995 or more rounds into the next second.
  while (ms >= 1000.0 && seconds < INT64_MAX) {
    ms -= 1000.0;
    ++seconds;
  }
  SYSTEMTIME local = UtcSecondsToLocalTime(zone, seconds);
  local.wMilliseconds = static_cast<uint16_t>(ms < 1000.0 ? ms : 999.0);
  return local;
}

int CompareLocalTimes(const SYSTEMTIME& a, const SYSTEMTIME& b) {
  const uint16_t left[] = {a.wYear, a.wMonth, a.wDay, a.wHour, a.wMinute, a.wSecond, a.wMilliseconds};
  const uint16_t right[] = {b.wYear, b.wMonth, b.wDay, b.wHour, b.wMinute, b.wSecond, b.wMilliseconds};
  for (size_t i = 0; i < std::size(left); ++i) {
    if (left[i] != right[i]) return left[i] < right[i] ? -1 : 1;
  }
  return 0;
}

}  // namespace ost
