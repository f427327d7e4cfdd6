// Times of the KTA data files: the 8-byte time stamps and the times computed from sample
// numbers.
//
// A file stores every time stamp in one of two forms, chosen once for the whole file:
// - epoch time: u32 seconds since 1970-01-01 UTC, i16 denominator, i16 numerator of the
//   fraction of a second (milliseconds = numerator x 1000 when the denominator is 1, else the
//   numerator itself); the three integers follow the file's byte order;
// - packed local time: year within the century (signed; below 80 is 20xx), month 1-12, day,
//   hour, minute, second, fraction in units of 5 ms, daylight-saving flag, in the PC's local
//   time zone; never reordered.
// In memory every time is {seconds since 1970 UTC, milliseconds}.
#pragma once

#include <cstddef>
#include <cstdint>

namespace ost {

struct SKtaTime {
  int64_t seconds;
  int32_t milliseconds;
  // The bytes the alignment would leave undefined: a record that holds a time and is copied
  // field by field keeps all its bytes defined, so records compare byte for byte.
  int32_t unused = 0;

  friend bool operator==(const SKtaTime&, const SKtaTime&) = default;
};

enum class KtaTimeForm { PackedLocal, Epoch };

inline constexpr size_t kKtaStampSize = 8;

// The time of a stored stamp (kKtaStampSize bytes).
SKtaTime DecodeKtaStamp(const uint8_t* stamp, bool bigEndian, KtaTimeForm form);
// Stores a time as a stamp: epoch time with the denominator 1000; packed local time in the
// PC's zone with the daylight flag set while daylight saving is in force.
void EncodeKtaStamp(SKtaTime time, bool bigEndian, KtaTimeForm form, uint8_t* stamp);

// A count of milliseconds since 1970 as seconds and milliseconds (floor division, so the
// milliseconds are 0-999 also before 1970).
SKtaTime KtaTimeFromMilliseconds(int64_t totalMs);

// a - b for sample numbers from a file, wrapping instead of overflowing for numbers no real file
// holds.
constexpr int64_t KtaSampleDistance(int64_t a, int64_t b) {
  return static_cast<int64_t>(static_cast<uint64_t>(a) - static_cast<uint64_t>(b));
}

// The time `samplesBefore` sampling intervals before `reference`: the way a sample's time is
// computed from the time stamp of the last sample. Wraps instead of overflowing for numbers no
// real file holds.
SKtaTime KtaTimeBefore(SKtaTime reference, int64_t intervalMs, int64_t samplesBefore);

}  // namespace ost
