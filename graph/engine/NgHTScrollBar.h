// CGNgHTScrollBar: the trend graph's scroll bar whose position is a time. The thumb's width
// shows the visible span against the data's time range; the arrows step by a number of seconds,
// a press beside the thumb pages by one span toward the pressed time. When the position changes
// the bar tells its time scroller (the graph) which time to show.
//
// Invariants kept by SetPosition: range start <= position, and position <= range end - span when
// the span fits into the range; when it does not, position = range start.
//
// The time scroller is handed to the bar by its owner (the framework finds no interface of a
// parent by itself); without one the bar only fires its events.
#pragma once

#include <cstdint>

#include "foundation/PreciseTime.h"
#include "graph/engine/NgGraphIF.h"
#include "ui/skin/ScrollBars.h"

namespace ost {

// The thumb of a time bar `barWidth` pixels wide; left < 0 means no thumb.
struct SNgTimeThumb {
  int64_t left = -1;
  int64_t width = 0;
};
// duration and offset (position - range start) in seconds; previousWidth is kept when the
// position lies before the range start.
SNgTimeThumb NgComputeTimeThumb(double duration, double span, double offset, int64_t barWidth, int64_t previousWidth);

// Which part of the bar a press at x hits: 0 no thumb, 1 the thumb, 2 right of it, 3 left of it.
int NgTimeBarPart(int64_t x, const SNgTimeThumb& thumb);

class CGNgHTScrollBar : public CGSkHScrollBar {
  CG_CLASS(CGNgHTScrollBar, CGSkHScrollBar)

 public:
  CGNgHTScrollBar(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height, double stepSeconds);

  void SetTimeScroller(ITimeScroller* scroller) { scroller_ = scroller; }
  // The data's time range and the visible span, each followed by the visibility rule and the
  // position set again.
  void SetTimeRange(const SPreciseTime& start, const SPreciseTime& end);
  void SetSpan(double seconds);
  void SetTimeStep(double seconds) { timeStep_ = seconds; }
  double GetTimeStep() const { return timeStep_; }
  double GetSpan() const { return span_; }
  // Clamps and stores; true when the span does not fit and the range start was taken.
  virtual bool SetPosition(const SPreciseTime& time);
  virtual SPreciseTime GetTimePosition() const { return position_; }
  const SPreciseTime& GetRangeStart() const { return rangeStart_; }
  const SPreciseTime& GetRangeEnd() const { return rangeEnd_; }

  // The arrows: one step later or earlier (never before time zero), then the action.
  void StepBy(int direction);
  // The time at pixel x of the bar for the thumb of the last layout.
  SPreciseTime TimeAtPixel(int64_t x, int64_t barWidth, int64_t thumbWidth) const;
  // A page from the position toward the target: at most one span, never past the target.
  SPreciseTime PageToward(const SPreciseTime& target, int part) const;
  // The thumb for a bar of that width.
  SNgTimeThumb ComputeThumb(int64_t barWidth, int64_t previousWidth) const;

  // Tells the time scroller, then fires event 1 on the bar and event 9 on the parent.
  void OnAction() override;
  int GetActionCount() const { return actions_; }

 private:
  void ApplyVisibility();

  ITimeScroller* scroller_ = nullptr;
  double timeStep_;
  double span_ = 50.0;
  SPreciseTime rangeStart_, rangeEnd_, position_;
  int actions_ = 0;
};

}  // namespace ost
