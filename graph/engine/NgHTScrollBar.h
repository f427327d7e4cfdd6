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
//
// Its parts: the thumb CGNgHTBar, drawn and pressed in time, and the arrows
// CGNgTScrollRightButton and CGNgTScrollLeftButton, which step the position by the bar's step.
#pragma once

#include <cstdint>

#include "foundation/PreciseTime.h"
#include "graph/engine/NgGraphIF.h"
#include "graph/engine/NgHScrollBar.h"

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

class CGNgHTScrollBar : public CGNgHScrollBar {
  CG_CLASS(CGNgHTScrollBar, CGNgHScrollBar)

 public:
  CGNgHTScrollBar(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height, double stepSeconds);

  // The time arrows and the time thumb, as the pixel bar makes its parts.
  int CreateParts(int frameStyle) override;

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

// The thumb of the time bar. Its paint writes the thumb's left and width (the bar's hit zones);
// a press beside the thumb pages by one span toward the pressed time at once and then every
// 50 ms while held, never past that time; a press on the thumb drags it.
class CGNgHTBar : public CGNgHBar {
  CG_CLASS(CGNgHTBar, CGNgHBar)

 public:
  using CGNgHBar::CGNgHBar;

  void OnLButtonDown(uint32_t flags, const CGPoint64& point) override;
  void OnLButtonUp(uint32_t flags, const CGPoint64& point) override;
  // Moves while pressed: the drag of the thumb.
  void OnMouseMove(uint32_t flags, const CGPoint64& point) override;
  void OnTimer(int id) override;
  void DrawSkin(CDC* dc, uint32_t state, int dragging) override;

  // The time at pixel x for the thumb width of the last paint.
  SPreciseTime TimeAtPixel(int64_t x, int64_t barWidth) const;
  // The press in hand: 0 none, 1 the thumb, 2 right of it, 3 left of it; and its target time.
  int GetPressedPart() const { return part_; }
  const SPreciseTime& GetTarget() const { return target_; }

 private:
  CGNgHTScrollBar* TimeBar() const { return CGCast<CGNgHTScrollBar>(GetParent()); }
  // One page toward the target, the bar redrawn and its action run.
  void PageStep();

  int part_ = 0;
  SPreciseTime target_;
  int64_t grabOffset_ = 0;
};

// The arrows of the time bar: each action moves the bar's position one step later (right) or
// earlier (left, never before time zero), redraws the bar and runs its action, then fires the
// button's clicked event; pressing repeats every 50 ms.
class CGNgTScrollRightButton : public CGNgScrollRightButton {
  CG_CLASS(CGNgTScrollRightButton, CGNgScrollRightButton)

 public:
  using CGNgScrollRightButton::CGNgScrollRightButton;
  void OnAction() override;
};

class CGNgTScrollLeftButton : public CGNgScrollLeftButton {
  CG_CLASS(CGNgTScrollLeftButton, CGNgScrollLeftButton)

 public:
  using CGNgScrollLeftButton::CGNgScrollLeftButton;
  void OnAction() override;
};

}  // namespace ost
