// SZyDateTime: the 8-byte date and time of the Zy records, local time of the PC's time zone.
//
//   byte 0  year in two digits: 0-79 are 2000-2079, 80-99 are 1980-1999
//   byte 1  month (1-12)
//   byte 2  day
//   byte 3  hour
//   byte 4  minute
//   byte 5  second; bit 7 set marks the record as invalid
//   byte 6  eighths of a second (0-7, 125 ms each)
//   byte 7  daylight-saving flag
//
// The bytes are never converted by the byte-order flag. The seconds since 1970 come from the C
// library's local-time conversion (mktime), told by byte 7 whether the wall time is daylight
// time.
#pragma once

#include <cstdint>

#include "fileaccess/FATime.h"
#include "foundation/ByteView.h"

namespace ost {

struct SZyDateTime {
  uint8_t year = 0;
  uint8_t month = 0;
  uint8_t day = 0;
  uint8_t hour = 0;
  uint8_t minute = 0;
  uint8_t second = 0;
  uint8_t eighths = 0;
  uint8_t daylight = 0;

  bool IsInvalid() const { return (second & 0x80) != 0; }
};
inline constexpr uint32_t kZyDateTimeSize = 8;

// The record at `at` of a reader; all zero (and the reader failed) when it is not inside.
SZyDateTime ZyDateTimeAt(const ByteReader& r, uint64_t at);

// Seconds since 1970 UTC of the local date and time; -1 for an invalid record (or one the C
// library cannot place).
int64_t ZyDateTimeToSeconds(const SZyDateTime& t);

// Milliseconds since 1970 UTC: the seconds and the eighths x 125. False for an invalid record.
bool ZyDateTimeToMilliseconds(const SZyDateTime& t, int64_t& milliseconds);

// The record's time as a reader time {seconds, eighths x 125, 1000}; {-1, 0, 1000} for an
// invalid record. An eighths byte above 7 carries into the seconds.
SFATime ZyDateTimeToFaTime(const SZyDateTime& t);

// Milliseconds since 1970 as a reader time {seconds, milliseconds, 1000} with 0 <= milliseconds
// < 1000.
SFATime FaTimeOfMilliseconds(int64_t milliseconds);

// A reader time that stands for "no time": {-1, 0, 1000}.
inline constexpr SFATime kZyNoTime{-1, 0, 1000};

}  // namespace ost
