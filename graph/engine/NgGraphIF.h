// ITimeScroller and INgGraph: how the parts of a trend chart reach the chart that holds them
// without knowing its class. A part tests its parent (or nearest chart ancestor) for the
// interface and skips the call when there is none.
#pragma once

#include <cstdint>

#include "foundation/PreciseTime.h"

namespace ost {

class ITimeScroller {
 public:
  virtual ~ITimeScroller() = default;
  // The time that is to become the start of the visible range (after the user moved the bar).
  virtual void ScrollTo(const SPreciseTime& time) = 0;
};

// Legend layout kinds on paper.
inline constexpr int16_t kNgLegendAbove = 0;
inline constexpr int16_t kNgLegendBelow = 1;
inline constexpr int16_t kNgLegendBeside = 2;
inline constexpr int16_t kNgLegendRight = 3;

class INgGraph {
 public:
  virtual ~INgGraph() = default;
  virtual int16_t GetLegendLayoutKind() = 0;
  // One legend item at a print scale; (0, 0) without a legend.
  virtual void GetLegendItemSize(int printScale, int& width, int& height) = 0;
  // Whether the last print layout printed the legend at 0.66 of the print scale.
  virtual bool IsLegendShrunk() = 0;
};

}  // namespace ost
