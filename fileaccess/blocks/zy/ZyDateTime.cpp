#include "fileaccess/blocks/zy/ZyDateTime.h"

#include "foundation/RecorderTime.h"

namespace ost {

SZyDateTime ZyDateTimeAt(const ByteReader& r, uint64_t at) {
  uint8_t p[kZyDateTimeSize];
  r.bytesAt(at, p, sizeof p);
  return {p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7]};
}

int64_t ZyDateTimeToSeconds(const SZyDateTime& t) {
  if (t.IsInvalid()) return -1;
  const uint8_t bytes[8] = {t.year, t.month, t.day, t.hour, t.minute, t.second, t.eighths, t.daylight};
  // The recorder record of the older formats has this layout; its 64-bit conversion takes the
  // same year pivot and hands the daylight flag to the local-time conversion.
  return RecorderTimeToTime64(RecorderTimeFromBytes(bytes));
}

bool ZyDateTimeToMilliseconds(const SZyDateTime& t, int64_t& milliseconds) {
  const int64_t seconds = ZyDateTimeToSeconds(t);
  if (seconds == -1) return false;
  milliseconds = seconds * 1000 + static_cast<int64_t>(t.eighths) * 125;
  return true;
}

SFATime ZyDateTimeToFaTime(const SZyDateTime& t) {
  int64_t milliseconds = 0;
  return ZyDateTimeToMilliseconds(t, milliseconds) ? FaTimeOfMilliseconds(milliseconds) : kZyNoTime;
}

SFATime FaTimeOfMilliseconds(int64_t milliseconds) {
  int64_t seconds = milliseconds / 1000;
  int64_t rest = milliseconds % 1000;
  if (rest < 0) {
    rest += 1000;
    --seconds;
  }
  return {seconds, static_cast<int32_t>(rest), 1000};
}

}  // namespace ost
