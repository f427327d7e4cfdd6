// What the oldest recorder files and the PL/KT-P data images share: times as seconds and
// eighths with the interval arithmetic, the colour and decimal tables, text hand-out, and
// KtFields, the big-endian fields of a record read at fixed offsets from a view whose size was
// checked when the view was made. A field that would reach past the view reads as zero (a text
// as empty), so a short record can never be read past.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

#include "foundation/ByteOrder.h"
#include "foundation/RecorderTime.h"

namespace ost {

struct SKtTime {
  int64_t seconds = 0;
  int32_t eighths = 0;
};
// The data or scan number after `n`; the numbers are 32-bit and wrap like the recorder's counter.
inline int32_t NextKtNumber(int32_t n) { return static_cast<int32_t>(static_cast<uint32_t>(n) + 1u); }

inline bool operator==(const SKtTime& a, const SKtTime& b) {
  return a.seconds == b.seconds && a.eighths == b.eighths;
}
// Seconds first, then eighths.
inline bool KtTimeLess(const SKtTime& a, const SKtTime& b) {
  return a.seconds != b.seconds ? a.seconds < b.seconds : a.eighths < b.eighths;
}

// The sample interval in eighths: value / 125 for unit 3 (milliseconds), else value x 8.
int32_t KtIntervalEighths(uint8_t unit, int16_t value);
// The time plus n intervals, eighths carried into seconds (n and the interval may be negative;
// the eighths stay 0-7).
SKtTime AddKtSampleIntervals(SKtTime time, int32_t intervalEighths, int64_t n);

struct SKtDataTimes {
  int32_t interval = -1;   // eighths
  SKtTime reference{0, -1};
  SKtTime first{0, -1};
  SKtTime last{0, -1};
};
// First data time = reference - `before` intervals, exactly; last = first + (held - 1)
// intervals (no intervals when held is 0 or less).
SKtDataTimes ComputeKtDataTimes(int64_t before, SKtTime reference, int32_t intervalEighths, int64_t held);

// The colour of a colour index (COLORREF, red in the low byte); an index of 16 or more is
// outside the table and gives black.
uint32_t KtColorOfIndex(int index);
// 10 to the power of -decimals for 0-4; other positions have no factor and give 1.0.
double KtDecimalFactor(int decimals);
// Copies a text field of n bytes with a terminating zero into `out` (n + 1 bytes) and, when
// `convert`, converts it for display in place.
void CopyKtText(const uint8_t* field, size_t n, char* out, bool convert);
// "Group%02d" of group + 1, the name of a group the file keeps none for.
void KtDefaultGroupName(int group, char (&out)[17]);

class KtFields {
 public:
  KtFields() = default;
  explicit KtFields(std::span<const uint8_t> bytes) : bytes_(bytes) {}

  bool empty() const { return bytes_.empty(); }
  size_t size() const { return bytes_.size(); }
  std::span<const uint8_t> bytes() const { return bytes_; }

  uint8_t u8(size_t at) const { return has(at, 1) ? bytes_[at] : 0; }
  int8_t i8(size_t at) const { return static_cast<int8_t>(u8(at)); }
  uint16_t u16(size_t at) const { return has(at, 2) ? LoadBE16(bytes_.data() + at) : 0; }
  int16_t i16(size_t at) const { return static_cast<int16_t>(u16(at)); }
  uint32_t u32(size_t at) const { return has(at, 4) ? LoadBE32(bytes_.data() + at) : 0; }
  int32_t i32(size_t at) const { return static_cast<int32_t>(u32(at)); }
  // The 8-byte recorder time record at `at` (all zero when it is not there).
  RecorderTimeRecord time(size_t at) const {
    uint8_t b[8] = {};
    if (has(at, 8)) std::memcpy(b, bytes_.data() + at, 8);
    return RecorderTimeFromBytes(b);
  }
  // The n bytes at `at`, or an empty view when they are not all there.
  std::span<const uint8_t> field(size_t at, size_t n) const {
    return has(at, n) ? bytes_.subspan(at, n) : std::span<const uint8_t>{};
  }
  // A text field of n bytes copied with a terminating zero into out (n + 1 bytes), converted
  // for display when `convert`.
  void text(size_t at, size_t n, char* out, bool convert) const;

 private:
  bool has(size_t at, size_t n) const { return at <= bytes_.size() && n <= bytes_.size() - at; }
  std::span<const uint8_t> bytes_;
};

}  // namespace ost
