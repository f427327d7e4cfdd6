// The two records a display group hands to its trend graph and takes back from it: the display
// state of each occupied channel place and the setting of each value axis (one per entry of the
// group's displayed list). The group data fills them from its channel settings; the waveform
// area, graph, trip-line column, legends and circular chart read them and write back what the
// user changed. Fields are in record order; where the group and the graph use a field for
// different things the comment names both.
#pragma once

#include <cstdint>

namespace ost {

struct SNgChannelDisplayState {
  uint16_t shown = 0;           // nonzero: the place's channel is shown
  uint16_t channelNumber = 0;   // the place of the channel in its group (0-49)
  int32_t channelArrayIndex = 0;  // in the bound channel array: the rank among the occupied places
  // The value axis (entry of the displayed list) the channel is drawn against; 0xFFFF when the
  // place's setting is not in the displayed list.
  int32_t axisIndex = 0xFFFF;
  int32_t carried = -1;  // the channel's index in the document's channel list, passed through
  uint32_t colour = 0;   // COLORREF
};

struct SNgYAxisSetting {
  uint8_t shown = 0;           // the group marks the entry a shown place points at
  uint8_t legendExpanded = 0;  // the legend's expanded flag of the axis node
  int32_t expandedState = 0;   // 1 collapsed, 2 expanded
  int32_t scaleKind = 0;       // 0 linear, 1 logarithmic, 2 two-state
  int32_t titleSource = 1;     // 2 the axis's own name text (the comment text), 1 the channel label
  int32_t exponentFlag = 0;    // labels in exponent form; the group keeps its log display here
  int32_t zoomLevel = 1;
  int32_t gridDensity = 0;     // 0-4, from the document's value-axis grid density
  uint32_t colour = 0;         // COLORREF
  char16_t name[128] = {};
  char16_t unit[16] = {};
  double lowerBand = 0;  // band edges in percent of the plot height, from the bottom
  double upperBand = 0;
  double carried1 = 0;   // the channel's span, kept and given back unchanged
  double carried2 = 0;
  double lower = 0;      // the value range
  double upper = 0;
  int32_t tripShown[4] = {};  // the four trip lines: the group's alarm mark kinds
  uint32_t tripColours[4] = {};
  double tripValues[4] = {};
  // The axis's channel: index in the bound channel array (the group maps its channel-list index
  // through the display states' ranks; negative: none).
  int32_t channelIndex = -1;
  int32_t customStepFlag = 0;  // the group's attribute B
  double customStep = 0;       // the group's grid step
};

}  // namespace ost
