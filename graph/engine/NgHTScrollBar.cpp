#include "graph/engine/NgHTScrollBar.h"

#include <algorithm>
#include <cmath>

#include "graph/engine/NgDataBuff.h"

namespace ost {

namespace {

int64_t ToPixels(double x) {
  if (!std::isfinite(x)) return 0;
  return static_cast<int64_t>(std::clamp(x, -4.0e18, 4.0e18));
}

}  // namespace

SNgTimeThumb NgComputeTimeThumb(double duration, double span, double offset, int64_t barWidth, int64_t previousWidth) {
  SNgTimeThumb thumb;
  if (offset < 0) {
    thumb.left = 0;
    thumb.width = previousWidth;
    return thumb;
  }
  // No thumb where nothing divides: an empty range or a span that fills it.
  if (!(duration > 0.0) || !(duration - span > 0.0) || !std::isfinite(duration) || barWidth <= 0) return thumb;
  const int64_t raw = ToPixels(span / duration * static_cast<double>(barWidth));
  thumb.width = std::max<int64_t>(raw, 8);
  int64_t left = ToPixels(offset / (duration - span) * static_cast<double>(barWidth - raw));
  if (left + thumb.width > barWidth) left = barWidth - thumb.width;
  thumb.left = left;
  return thumb;
}

int NgTimeBarPart(int64_t x, const SNgTimeThumb& thumb) {
  if (thumb.left < 0) return 0;
  if (x < thumb.left) return 3;
  if (x > thumb.left + thumb.width) return 2;
  return 1;
}

CGNgHTScrollBar::CGNgHTScrollBar(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height,
                                 double stepSeconds)
    : CGSkHScrollBar(parent, id, state, x, y, width, height, 10), timeStep_(stepSeconds) {
  SetState(0);
}

void CGNgHTScrollBar::ApplyVisibility() {
  const double duration = std::max(NgSecondsBetween(rangeEnd_, rangeStart_), 0.0);
  SetState(duration <= span_ || !(span_ > 0.0) ? 0 : CG_STATE_ACTIVE);
}

void CGNgHTScrollBar::SetTimeRange(const SPreciseTime& start, const SPreciseTime& end) {
  rangeStart_ = start;
  rangeEnd_ = end;
  ApplyVisibility();
  SetPosition(position_);
}

void CGNgHTScrollBar::SetSpan(double seconds) {
  span_ = seconds;
  ApplyVisibility();
  SetPosition(position_);
}

bool CGNgHTScrollBar::SetPosition(const SPreciseTime& time) {
  position_ = time;
  if (PreciseTimeLess(position_, rangeStart_)) position_ = rangeStart_;
  const SPreciseTime limit = PreciseTimeSubSeconds(rangeEnd_, std::isfinite(span_) ? span_ : 0.0);
  if (PreciseTimeGreater(position_, limit)) position_ = limit;
  if (PreciseTimeLess(position_, rangeStart_)) {
    position_ = rangeStart_;
    return true;
  }
  return false;
}

void CGNgHTScrollBar::StepBy(int direction) {
  const double step = std::isfinite(timeStep_) ? timeStep_ : 0.0;
  SetPosition(direction > 0 ? PreciseTimeAddSeconds(position_, step) : PreciseTimeSubSeconds(position_, step));
  OnAction();
}

SPreciseTime CGNgHTScrollBar::TimeAtPixel(int64_t x, int64_t barWidth, int64_t thumbWidth) const {
  const int64_t room = barWidth - thumbWidth;
  if (room <= 0) return rangeStart_;
  const double movable = NgSecondsBetween(rangeEnd_, rangeStart_) - span_;
  return PreciseTimeAddSeconds(rangeStart_, static_cast<double>(x) / static_cast<double>(room) * movable);
}

SPreciseTime CGNgHTScrollBar::PageToward(const SPreciseTime& target, int part) const {
  const double span = std::isfinite(span_) ? span_ : 0.0;
  if (part == 2) {
    const SPreciseTime page = PreciseTimeAddSeconds(position_, span);
    return PreciseTimeLess(page, target) ? page : target;
  }
  if (part == 3) {
    const SPreciseTime page = PreciseTimeSubSeconds(position_, span);
    return PreciseTimeGreater(page, target) ? page : target;
  }
  return position_;
}

SNgTimeThumb CGNgHTScrollBar::ComputeThumb(int64_t barWidth, int64_t previousWidth) const {
  const double duration = NgSecondsBetween(rangeEnd_, rangeStart_);
  return NgComputeTimeThumb(duration, span_, NgSecondsBetween(position_, rangeStart_), barWidth, previousWidth);
}

void CGNgHTScrollBar::OnAction() {
  ++actions_;
  if (scroller_) scroller_->ScrollTo(position_);
  FireEvent(1);
  if (auto* parent = CGCast<CGPrimitive>(GetParent())) parent->FireEvent(9);
}

}  // namespace ost
