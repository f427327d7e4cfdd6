// The tables from which the legend list builds both legend presentations: one entry per channel
// row of the display group and one record per value axis, each record holding copies of the
// entries drawn on its axis. Texts are zero-terminated and cut to their fields.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/WinTypes.h"

namespace ost {

inline constexpr int kNgLegendMaxChannels = 50;
inline constexpr int kNgLegendMaxAxes = 50;

struct SNgLegendChannelEntry {
  int16_t row = 0;   // index of the entry; the channel's row in the graph
  int16_t axis = 0;  // the axis record the channel is drawn on
  int32_t shown = 0;
  COLORREF colour = 0;
  char16_t name[24] = {};
  char16_t tag[24] = {};
  char16_t comment[40] = {};
};

struct SNgLegendAxisRecord {
  int32_t shown = 0;
  int32_t expanded = 0;
  int16_t titleSource = 0;  // 2: the axis has a title of its own
  char16_t title[128] = {};
  char16_t name[24] = {};  // labels of the axis's representative channel
  char16_t tag[24] = {};
  char16_t comment[40] = {};
  char16_t unit[16] = {};
  int32_t channelCount = 0;
  COLORREF colour = 0;
  SNgLegendChannelEntry channels[kNgLegendMaxChannels];
};

// Copies at most the field's size less one unit, stopping at a NUL, and terminates.
template <size_t N>
void NgCopyLegendText(char16_t (&field)[N], const char16_t* text, size_t available) {
  size_t n = 0;
  if (text)
    while (n < N - 1 && n < available && text[n] != 0) {
      field[n] = text[n];
      ++n;
    }
  field[n] = 0;
}

}  // namespace ost
