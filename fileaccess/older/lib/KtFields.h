// What the oldest recorder files and the PL/KT-P data images share: times as seconds and
// eighths with the interval arithmetic, the colour and decimal tables, text hand-out, and the
// big-endian fields of a record read at fixed offsets through the bounded reader.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

#include "foundation/ByteView.h"
#include "foundation/RecorderTime.h"

namespace ost {

struct SKtTime {
  int64_t seconds = 0;
  int32_t eighths = 0;
};
// The data or scan number after `n`; the numbers are 32-bit and wrap like the recorder's counter.
inline int32_t NextKtNumber(int32_t n) { return static_cast<int32_t>(static_cast<uint32_t>(n) + 1u); }

inline bool operator==(const SKtTime& a, const SKtTime& b) { return a.seconds == b.seconds && a.eighths == b.eighths; }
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
  int32_t interval = -1;  // eighths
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

// The big-endian record reader of these formats: the bounded reader in big-endian order. A field
// that would reach past the view reads as zero (a text as empty), so a short record can never be
// read past.
inline ByteReader KtRecordReader(std::span<const uint8_t> bytes) { return ByteReader(bytes, Endian::kBig); }
// The 8-byte recorder time record at `at` (all zero when it is not there).
RecorderTimeRecord KtTimeAt(const ByteReader& r, size_t at);
// A text field of n bytes at `at` copied with a terminating zero into out (n + 1 bytes),
// converted for display when `convert`; zeros when the field is not there.
void KtTextAt(const ByteReader& r, size_t at, size_t n, char* out, bool convert);

}  // namespace ost
