// The compact time-zone record of a recording device: whole-hour standard and daylight rules
// as a data file stores them. The readers hand it out; the zone helpers turn it into the
// system's zone record and back.
#pragma once

#include <cstdint>

namespace ost {

struct _SFATimeZone {
  int32_t bias;  // minutes
  uint8_t standardMonth;
  uint8_t standardWeek;
  uint8_t standardDayOfWeek;
  uint8_t standardHour;
  uint8_t daylightMonth;
  uint8_t daylightWeek;
  uint8_t daylightDayOfWeek;
  uint8_t daylightHour;
  uint32_t zoneValue;
};

}  // namespace ost
