/*
 * Turns a period row's text into its parts and back, and a typed wall time into a data number. A
 * typed end passes through ParsePeriodTime for its fields, PeriodLocalToUtc for the UTC instant
 * and FindFirstDataNoFrom for the sample. Nothing is kept between calls, but SplitPeriodText and
 * PeriodTextCount rely on the character positions JoinPeriodText produces from two 23-character
 * times.
 */
#include "panels/LearningPeriods.h"

#include <algorithm>

#include "model/document/DataDoc.h"
#include "platform/WideFormat.h"

namespace ost {

namespace {

constexpr int64_t kMinuteUnits = 60 * kFileTimeUnitsPerSecond;

// A run of decimal digits as a number; false for anything else.
bool ReadDigits(std::u16string_view text, size_t first, size_t count, int& value) {
  // There is no bounds check here: the caller must have made sure that first + count lies within
  // the text.
  value = 0;
  for (size_t i = first; i < first + count; ++i) {
    const char16_t c = text[i];
    if (c < u'0' || c > u'9') return false;
    value = value * 10 + (c - u'0');
  }
  return true;
}

}  // namespace

CString FormatPeriodTime(const SYSTEMTIME& t) {
  return CString(FormatWide(u"%04d/%02d/%02d %02d:%02d:%02d.%03d", int{t.wYear}, int{t.wMonth}, int{t.wDay},
                            int{t.wHour}, int{t.wMinute}, int{t.wSecond}, int{t.wMilliseconds}));
}

bool ParsePeriodTime(std::u16string_view text, SYSTEMTIME& time) {
  if (text.size() != static_cast<size_t>(kPeriodTimeChars)) return false;
  int year, month, day, hour, minute, second, ms;
  if (!ReadDigits(text, 0, 4, year) || !ReadDigits(text, 5, 2, month) || !ReadDigits(text, 8, 2, day) ||
      !ReadDigits(text, 11, 2, hour) || !ReadDigits(text, 14, 2, minute) || !ReadDigits(text, 17, 2, second) ||
      !ReadDigits(text, 20, 3, ms))
    return false;
  // Written only after all seven fields were read, so a refused text leaves the caller's time as
  // it was.
  time = SYSTEMTIME{};
  time.wYear = static_cast<uint16_t>(year);
  time.wMonth = static_cast<uint16_t>(month);
  time.wDay = static_cast<uint16_t>(day);
  time.wHour = static_cast<uint16_t>(hour);
  time.wMinute = static_cast<uint16_t>(minute);
  time.wSecond = static_cast<uint16_t>(second);
  time.wMilliseconds = static_cast<uint16_t>(ms);
  return true;
}

CString SplitPeriodText(const CString& text, int part) {
  if (part == 0) return text.GetLength() > 22 ? text.Left(kPeriodTimeChars) : CString(kEmptyPeriodText);
  return text.GetLength() > 48 ? text.Mid(26, kPeriodTimeChars) : CString(kEmptyPeriodText);
}

CString JoinPeriodText(const CString& start, const CString& end, int64_t count, const CString& label) {
  CString text = start;
  text += u" - ";
  text += end;
  text += u"  (";
  text += label;
  text += u":";
  text += CString(FormatWide(u"%I64d", static_cast<long long>(count)));
  text += u")";
  return text;
}

int64_t PeriodTextCount(const CString& text) {
  const std::u16string& s = text.str();
  const size_t colon = s.rfind(u':');
  const size_t close = s.rfind(u')');
  // The times hold colons too, so the last one is taken, which stands before the count. A ')'
  // directly after it means there are no digits.
  if (s.size() <= 49 || colon == std::u16string::npos || close == std::u16string::npos || close <= colon + 1) return -1;
  int64_t count = 0;
  for (size_t i = colon + 1; i < close; ++i) {
    // Stops while count * 10 + 9 still fits in int64_t.
    if (s[i] < u'0' || s[i] > u'9' || count > INT64_MAX / 10 - 9) return -1;
    count = count * 10 + (s[i] - u'0');
  }
  return count;
}

int ClampPeriodYear(int year) { return std::clamp(year, kPeriodFirstYear, kPeriodLastYear); }

bool PeriodLocalToUtc(const TIME_ZONE_INFORMATION& zone, const SYSTEMTIME& local, int64_t& seconds, int& milliseconds) {
  int64_t localValue = 0;
  if (!SystemTimeToFileTimeValue(local, localValue)) return false;
  // The candidates are the wall time under each of the zone's two offsets; those that read back
  // as the same wall time are real instants, and the earlier of them is taken.
  int64_t chosen = 0;
  bool found = false;
  // Biases are minutes to add to local time. With Bias -60 and DaylightBias -60, a repeated 02:30
  // gives 00:30 UTC by daylight and 01:30 UTC by standard time; both read back, and 00:30 is kept.
  for (const int64_t bias : {int64_t{zone.Bias} + zone.DaylightBias, int64_t{zone.Bias} + zone.StandardBias}) {
    const int64_t utc = localValue + bias * kMinuteUnits;
    int64_t back = 0;
    if (utc < 0 || !UtcFileTimeToZoneLocal(zone, utc, back) || back != localValue) continue;
    if (!found || utc < chosen) chosen = utc;
    found = true;
  }
  if (!found && !ZoneLocalFileTimeToUtc(zone, localValue, chosen)) return false;
  const int64_t units = chosen - kFileTimeUnixEpoch;
  // Both divisions round down, also before 1970, so milliseconds stays within 0 to 999: -1 unit
  // gives ms -1, then seconds -1 and milliseconds 999.
  const int64_t ms = units >= 0 ? units / 10'000 : -((-units + 9'999) / 10'000);
  seconds = ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
  milliseconds = static_cast<int>(ms - seconds * 1000);
  return true;
}

int64_t FindFirstDataNoFrom(const CGDataDoc& doc, int64_t seconds, int milliseconds) {
  const int64_t count = doc.GetDataCount();
  if (count <= 0) return -1;
  // Before the target: the sample's whole seconds are earlier, or the same with a fraction more
  // than half a millisecond short of the target's.
  auto before = [&](int64_t n) {
    const SPreciseTime t = doc.GetTimeOfDataNo(n);
    if (t.seconds != seconds) return t.seconds < seconds;
    // For a target of 250 ms a sample at 249.6 already counts as reached, one at 249.4 does not.
    return t.fraction * 1000.0 < milliseconds - 0.5;
  };
  int64_t low = 0, high = count - 1;
  // Once the last sample is known to reach the target, the answer lies within low..high
  // throughout; mid stays in the range when it may be the answer itself.
  if (!before(high)) {
    while (low < high) {
      const int64_t mid = low + (high - low) / 2;
      if (before(mid)) {
        low = mid + 1;
      } else {
        high = mid;
      }
    }
    return low;
  }
  return count - 1;
}

}  // namespace ost
