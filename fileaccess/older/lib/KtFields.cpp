/*
 * Turns raw record fields into usable values for the formats that share them: intervals and times
 * in eighths of a second, colours, decimal factors and zero-terminated texts. The functions keep
 * no state; the two record readers at the end fetch a field through the bounded reader and pass it
 * on for conversion.
 */
#include "fileaccess/older/lib/KtFields.h"

#include <cstdio>

#include "foundation/RecorderText.h"

namespace ost {

namespace {

// Floor division, so that eighths stay 0-7 for times before 1970 and negative intervals.
int64_t FloorDiv8(int64_t v) { return v >= 0 ? v / 8 : -((-v + 7) / 8); }

}  // namespace

// Integer division drops a remainder: 250 ms gives 2 eighths, 100 ms gives 0.
int32_t KtIntervalEighths(uint8_t unit, int16_t value) { return unit == 3 ? value / 125 : int32_t{value} * 8; }

SKtTime AddKtSampleIntervals(SKtTime time, int32_t intervalEighths, int64_t n) {
  const int64_t c = int64_t{intervalEighths} * n;
  // A zero step returns the time as given, so eighths outside 0-7 are not carried here.
  if (c == 0) return time;
  const int64_t total = time.eighths + c;
  const int64_t carry = FloorDiv8(total);
  // For 10 s and 3 eighths less three intervals of 2 eighths, total is -3 and carry -1: 9 s and 5
  // eighths.
  return {time.seconds + carry, static_cast<int32_t>(total - carry * 8)};
}

SKtDataTimes ComputeKtDataTimes(int64_t before, SKtTime reference, int32_t intervalEighths, int64_t held) {
  SKtDataTimes t;
  t.interval = intervalEighths;
  t.reference = reference;
  t.first = AddKtSampleIntervals(reference, intervalEighths, -before);
  t.last = AddKtSampleIntervals(t.first, intervalEighths, held > 0 ? held - 1 : 0);
  return t;
}

uint32_t KtColorOfIndex(int index) {
  static constexpr uint32_t kColors[16] = {
      0x0000FF, 0x008000, 0xFF0000, 0xE22B8A, 0x2A2AA5, 0x00A5FF, 0x32CD9A, 0xE6D8AD,
      0xEE82EE, 0x808080, 0x00FF00, 0xFFFF00, 0x8B0000, 0x00FFFF, 0xC0C0C0, 0x800080,
  };
  return index >= 0 && index < 16 ? kColors[index] : 0;
}

double KtDecimalFactor(int decimals) {
  static constexpr double kFactors[5] = {1.0, 0.1, 0.01, 0.001, 0.0001};
  return decimals >= 0 && decimals < 5 ? kFactors[decimals] : 1.0;
}

void CopyKtText(const uint8_t* field, size_t n, char* out, bool convert) {
  if (!out) return;
  if (field)
    std::memcpy(out, field, n);
  else
    std::memset(out, 0, n);
  out[n] = 0;
  // The older recorders' options leave every text as it is: no call is made for them.
  if (convert && n > 0 && !RecorderTextOptionsKeepEveryText(kOlderRecorderTextOptions))
    ConvertRecorderText(reinterpret_cast<uint8_t*>(out), static_cast<int>(n), kOlderRecorderTextOptions);
}

void KtDefaultGroupName(int group, char (&out)[17]) {
  char name[32];
  // Widened before adding 1 so that the largest int cannot overflow; group 0 gives "Group01".
  std::snprintf(name, sizeof name, "Group%02lld", static_cast<long long>(group) + 1);
  std::snprintf(out, sizeof out, "%.16s", name);
}

RecorderTimeRecord KtTimeAt(const ByteReader& r, size_t at) {
  uint8_t b[8] = {};
  r.bytesAt(at, b, sizeof b);
  return RecorderTimeFromBytes(b);
}

void KtTextAt(const ByteReader& r, size_t at, size_t n, char* out, bool convert) {
  const auto f = r.spanAt(at, n);
  CopyKtText(f.empty() ? nullptr : f.data(), n, out, convert);
}

}  // namespace ost
