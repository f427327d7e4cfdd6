// The record in which the document hands its marks to the trend graph and takes them back.
#pragma once

#include <cstdint>

#include "foundation/PreciseTime.h"

namespace ost {

// Mark shapes on the trend graph.
inline constexpr int32_t kNgMarkBoxLeft = 0;
inline constexpr int32_t kNgMarkBoxRight = 1;
inline constexpr int32_t kNgMarkBoxCentred = 2;
inline constexpr int32_t kNgMarkPennant = 3;

inline constexpr int kNgMarkLabelUnits = 32;
inline constexpr int kNgMarkMessageUnits = 72;

struct SNgMarkRecord {
  int32_t id = 0;
  int32_t kind = 0;         // kNgMarkBoxLeft .. kNgMarkPennant
  int32_t colourIndex = 0;  // into the print colour table; the document's origin of the mark
  int32_t group = 0;        // -1 all groups
  SPreciseTime time;
  char16_t label[kNgMarkLabelUnits] = {};      // upper text line: who made the mark
  char16_t message[kNgMarkMessageUnits] = {};  // lower text line
  uint32_t colour = 0;                         // outline, text and line colour on screen
  int32_t showTime = 0;                        // a third line with the formatted time
};

}  // namespace ost
