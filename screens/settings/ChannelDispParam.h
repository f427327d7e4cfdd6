// The display record of one waveform place of a display group, as the display-setting sheet
// reads and writes it.
#pragma once

#include <cstdint>

namespace ost {

inline constexpr int kDispTitleUnits = 32;  // with the terminating zero
inline constexpr int kDispTripCount = 4;

struct SChannelDispParam {
  int32_t channel = -1;  // the channel's number, -1 without channel
  int32_t show = 0;
  double scaleMin = 0;
  double scaleMax = 0;
  double zoneMin = 0;
  double zoneMax = 0;
  int32_t numberFormat = 0;  // 0 fixed-point, 1 exponential
  int32_t meter = 0;
  int32_t color = 0;  // COLORREF
  int32_t reserved = 0;  // not changed by the sheet
  int32_t yAxisNo = 0;   // index of the row that owns the axis
  int32_t mode = 0;      // 0 Detail, 1 Compact
  int32_t type = 0;      // 0 Linear, 1 Log, 2 Digital
  int32_t titleOn = 0;
  char16_t title[kDispTitleUnits] = {};
  int32_t tripOn[kDispTripCount] = {};
  double tripValue[kDispTripCount] = {};
  int32_t tripColor[kDispTripCount] = {};
  int32_t channelRepeat = -1;  // the channel again on reading; not read on writing
  int32_t gridOn = 0;
  double gridInterval = 0;
};

}  // namespace ost
