#include "foundation/RecorderTime.h"

#include <time.h>

namespace ost {

namespace {

constexpr int8_t kNoTimeMarker = static_cast<int8_t>(0xFF);

enum class Daylight { subtractHour, toConversion };

// Each call fills a calendar-time structure of its own, every field set, so calls on several
// threads cannot see each other's fields.
int64_t LocalSeconds(const RecorderTimeRecord& r, Daylight daylight) {
  tm fields{};
  fields.tm_year = (r.year < 80 ? 2000 + r.year : 1900 + r.year) - 1900;
  fields.tm_mon = r.month - 1;
  fields.tm_mday = r.day;
  fields.tm_hour = r.hour;
  fields.tm_min = r.minute;
  fields.tm_sec = r.second;
  fields.tm_isdst = daylight == Daylight::toConversion && r.daylight != 0 ? 1 : 0;
  int64_t seconds = static_cast<int64_t>(mktime(&fields));
  if (daylight == Daylight::subtractHour && r.daylight != 0) seconds -= 3600;
  return seconds;
}

}  // namespace

RecorderTimeRecord RecorderTimeFromBytes(const uint8_t bytes[8]) {
  auto b = [&](int i) { return static_cast<int8_t>(bytes[i]); };
  return {b(0), b(1), b(2), b(3), b(4), b(5), b(6), b(7)};
}

void RecorderTimeToBytes(const RecorderTimeRecord& r, uint8_t bytes[8]) {
  const int8_t fields[8] = {r.year, r.month, r.day, r.hour, r.minute, r.second, r.marker, r.daylight};
  for (int i = 0; i < 8; ++i) bytes[i] = static_cast<uint8_t>(fields[i]);
}

int64_t RecorderTimeToTime(RecorderTimeRecord& record) {
  if (record.second == kNoTimeMarker) {
    record.marker = kNoTimeMarker;
    return -1;
  }
  return LocalSeconds(record, Daylight::subtractHour);
}

int64_t RecorderTimeToTimeDst(RecorderTimeRecord& record) {
  if (record.second < 0) {
    record.marker = kNoTimeMarker;
    return -1;
  }
  return LocalSeconds(record, Daylight::toConversion);
}

int64_t RecorderTimeToTime64(const RecorderTimeRecord& record) {
  if (record.second < 0) return -1;
  return LocalSeconds(record, Daylight::toConversion);
}

RecorderTimeRecord TimeToRecorderTime(int64_t seconds, int8_t marker) {
  time_t t = static_cast<time_t>(seconds);
  tm local{};
  localtime_r(&t, &local);
  RecorderTimeRecord r;
  r.year = static_cast<int8_t>(local.tm_year + 1900 - 2000);
  r.month = static_cast<int8_t>(local.tm_mon + 1);
  r.day = static_cast<int8_t>(local.tm_mday);
  r.hour = static_cast<int8_t>(local.tm_hour);
  r.minute = static_cast<int8_t>(local.tm_min);
  r.second = static_cast<int8_t>(local.tm_sec);
  r.marker = marker;
  r.daylight = local.tm_isdst > 0 ? 1 : 0;
  return r;
}

}  // namespace ost
