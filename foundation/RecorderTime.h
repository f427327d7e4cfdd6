// Recorder date records: the 8-byte local time stamps of the older recorder files, converted
// through the PC's local time (the C library's mktime and localtime).
//
// The bytes, read as signed values: year of the century, month 1-12, day, hour, minute, second,
// a marker byte (eighths of a second in the recorders' files) and a daylight-saving flag. A
// year byte of 80-99 is 1980-1999 and one below 80 is 2000 plus it, so a record holds the
// years 1980 to 2079 (and, written as year - 2000, the years before 1980 down to 1872).
#pragma once

#include <cstdint>
#include <ctime>

namespace ost {

struct RecorderTimeRecord {
  int8_t year;
  int8_t month;
  int8_t day;
  int8_t hour;
  int8_t minute;
  int8_t second;
  int8_t marker;
  int8_t daylight;
};
static_assert(sizeof(RecorderTimeRecord) == 8);

// Seconds since 1970 of calendar fields taken as local time (tm_isdst 0 or 1: standard or
// daylight time), the answer mktime gives, without mktime's reload of the zone rules on every
// call: the rules are reloaded when TZ changes. Fields out of their ranges carry over as
// mktime carries them; the fields may be changed, as mktime changes them.
int64_t LocalTimeToSeconds(std::tm& fields);

RecorderTimeRecord RecorderTimeFromBytes(const uint8_t bytes[8]);
void RecorderTimeToBytes(const RecorderTimeRecord& record, uint8_t bytes[8]);

// Seconds since 1970 of the record taken as standard local time, 3,600 less when its daylight
// flag is set. A second byte of 0xFF means no time: the marker becomes 0xFF and the answer is -1.
int64_t RecorderTimeToTime(RecorderTimeRecord& record);
// The same, but a second byte with bit 7 set means no time (marker 0xFF, answer -1) and the
// daylight flag tells the local-time conversion which of standard and daylight time it is.
int64_t RecorderTimeToTimeDst(RecorderTimeRecord& record);
// As RecorderTimeToTimeDst, leaving the record as it is.
int64_t RecorderTimeToTime64(const RecorderTimeRecord& record);
// The record of seconds since 1970 in local time: year - 2000 as a byte, the given marker, and
// the daylight flag 1 when daylight time is in effect.
RecorderTimeRecord TimeToRecorderTime(int64_t seconds, int8_t marker);

}  // namespace ost
