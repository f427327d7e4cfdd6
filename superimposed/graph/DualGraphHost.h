// What the dual graph asks of the superimposed display that holds it, without knowing its class:
// the step on which the two sources' offset snaps, the conversion of source 0's times into source
// 1's time frame, and the printed seconds per pixel. The root implements it and hands it to its
// waveform area; without a host the graph does not snap and prints source 1 at source 0's times.
#pragma once

#include "foundation/PreciseTime.h"

namespace ost {

class IDualGraphHost {
 public:
  virtual ~IDualGraphHost() = default;
  // The common sample step of the two sources in seconds (0: no snapping).
  virtual double GetSnapInterval() const = 0;
  // A time of source 0 in source 1's time frame.
  virtual SPreciseTime ToSourceOneTime(const SPreciseTime& time) const = 0;
  // Seconds per printed pixel of the page being printed (0 when not printing).
  virtual double GetPrintSecondsPerPixel() const = 0;
};

// Moves both sources' windows by the same number of seconds (the cursor dragging past the plot).
class IDualTAxisController {
 public:
  virtual ~IDualTAxisController() = default;
  virtual void ShiftWindows(double seconds) = 0;
};

}  // namespace ost
