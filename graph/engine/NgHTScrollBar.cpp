/*
 * Converts a time range, a visible span and a position into thumb pixels, and turns presses, drags
 * and arrow steps back into times. The bar holds the times; painting the thumb stores its left and
 * width, and the mouse handlers read those stored values, so the hit zones are those of the last
 * paint. User moves go through SetPosition, which clamps, and then OnAction, which passes the
 * clamped time to the scroller. Changing the range or span clamps the position too, but does not
 * run the action.
 */
#include "graph/engine/NgHTScrollBar.h"

#include <algorithm>
#include <cmath>

#include "graph/engine/NgDataBuff.h"
#include "ui/framework/Draw.h"
#include "ui/framework/FrameworkText.h"
#include "ui/framework/Root.h"

namespace ost {

namespace {

// Truncates toward zero. The clamp stays inside the int64_t range because casting a larger double
// is undefined; NaN and infinity become 0.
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
  // For a duration of 1000 s, a span of 100 s, an offset of 450 s and a bar of 200 pixels, raw is
  // 20 and left is 450 / 900 * 180 = 90.
  const int64_t raw = ToPixels(span / duration * static_cast<double>(barWidth));
  thumb.width = std::max<int64_t>(raw, 8);
  int64_t left = ToPixels(offset / (duration - span) * static_cast<double>(barWidth - raw));
  // The travel is computed from raw, so a thumb widened to 8 pixels can overrun the end. With raw
  // 2 on a 200 pixel bar the last position gives left 198, which is pulled back to 192. On a bar
  // narrower than 8 pixels left becomes negative, which is read as no thumb.
  if (left + thumb.width > barWidth) left = barWidth - thumb.width;
  thumb.left = left;
  return thumb;
}

// Both edges count as the thumb: with left 90 and width 20, x from 90 to 110 answers 1 and 111
// answers 2.
int NgTimeBarPart(int64_t x, const SNgTimeThumb& thumb) {
  if (thumb.left < 0) return 0;
  if (x < thumb.left) return 3;
  if (x > thumb.left + thumb.width) return 2;
  return 1;
}

CGNgHTScrollBar::CGNgHTScrollBar(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height,
                                 double stepSeconds)
    : CGNgHScrollBar(parent, id, state, x, y, width, height, 10), timeStep_(stepSeconds) {
  // Replaces the state passed in. ApplyVisibility switches the bar on once the range is longer
  // than the span.
  SetState(0);
}

int CGNgHTScrollBar::CreateParts(int frameStyle) {
  constexpr int kRepeatMs = 50;
  CGPrimitive* right = CGNew<CGNgTScrollRightButton>(this, 0, CG_STATE_ACTIVE, 0, 0, 0, 0, frameStyle, kRepeatMs);
  CGCheckAlloc(right, u" (scroll bar button)");
  CGPrimitive* left = CGNew<CGNgTScrollLeftButton>(this, 0, CG_STATE_ACTIVE, 0, 0, 0, 0, frameStyle, kRepeatMs);
  CGCheckAlloc(left, u" (scroll bar button)");
  CGPrimitive* thumb = CGNew<CGNgHTBar>(this, 0, CG_STATE_ACTIVE, 0, 0, 0, 0, frameStyle);
  CGCheckAlloc(thumb, u" (scroll bar track)");
  PassSkinSet();
  return right && left && thumb ? 1 : 0;
}

void CGNgHTScrollBar::ApplyVisibility() {
  const double duration = std::max(NgSecondsBetween(rangeEnd_, rangeStart_), 0.0);
  // A range exactly as long as the span also switches the bar off. The negated test catches a NaN
  // span as well as zero and negative ones.
  SetState(duration <= span_ || !(span_ > 0.0) ? 0 : CG_STATE_ACTIVE);
}

void CGNgHTScrollBar::SetTimeRange(const SPreciseTime& start, const SPreciseTime& end) {
  rangeStart_ = start;
  rangeEnd_ = end;
  ApplyVisibility();
  // The held position may lie outside the new range, so it is clamped again.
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
  // With a range of 0 to 100 s and a span of 30 s the limit is 70 s, so a request for 90 s stores
  // 70 s. A span that is not finite counts as 0.
  const SPreciseTime limit = PreciseTimeSubSeconds(rangeEnd_, std::isfinite(span_) ? span_ : 0.0);
  if (PreciseTimeGreater(position_, limit)) position_ = limit;
  // Must follow the limit test so that the range start wins when the span does not fit. For a
  // range of 1000 to 1100 s and a span of 150 s the limit of 950 s is stored first, then replaced
  // by 1000 s.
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

// The inverse of the thumb computation: with 1000 s, a span of 100 s, a bar of 200 and a thumb of
// 20 pixels, x = 90 gives 90 / 180 * 900 = 450 s after the start. The result is not clamped, so x
// outside the bar gives a time outside the range until SetPosition limits it.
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
    // From 100 s with a span of 50 s, a target of 400 s gives 150 s and a target of 130 s gives
    // 130 s. Once the target is reached, further pages return it again.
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
  // The scroller gets the new time before the events fire, so their handlers run after it.
  if (scroller_) scroller_->ScrollTo(position_);
  FireEvent(1);
  if (auto* parent = CGCast<CGPrimitive>(GetParent())) parent->FireEvent(9);
}

// ---- The time thumb

SPreciseTime CGNgHTBar::TimeAtPixel(int64_t x, int64_t barWidth) const {
  const CGNgHTScrollBar* bar = TimeBar();
  return bar ? bar->TimeAtPixel(x, barWidth, GetThumbLength()) : SPreciseTime{};
}

void CGNgHTBar::DrawSkin(CDC* dc, uint32_t state, int dragging) {
  CGNgHTScrollBar* bar = TimeBar();
  if (!dc || !bar) return;
  ClipToVisible(dc);
  RECT r;
  GetRectInRoot(&r);
  CGFillRect3D(dc, r, 0, CGPrimitive::GetBackColor(), 0, 0);
  // The pressed cell while the thumb is held.
  const int cell = !(state & CG_STATE_ENABLED) ? 1 : dragging || part_ == 1 ? 2 : 0;
  const SNgBarSkin& s = Skin().Get();
  auto frame = [&](const RECT& at, const SSkinFrame& f, const CGSkinImageBitmaps& images) {
    if (f.FrameWidth <= 0 || f.FrameHeight <= 0 || at.right <= at.left || at.bottom <= at.top) return;
    CGDrawNinePatch(dc, at, images.Image(), images.Mask(), f.FrameWidth, f.FrameHeight, f.EdgeLeft, f.EdgeTop,
                    f.EdgeRight, f.EdgeBottom, cell);
  };
  frame(r, s.Track, Skin().Images(1));
  const SNgTimeThumb thumb = bar->ComputeThumb(GetWidth(), GetThumbLength());
  // Stored before the early return, so that a bar without a thumb also answers part 0 to the next
  // press.
  SetThumb(thumb.left, thumb.width);
  if (thumb.left < 0) return;
  RECT t = r;
  // The sums are made in 64 bits and clamped before they are narrowed to the 32-bit RECT fields.
  t.left = static_cast<int32_t>(std::clamp<int64_t>(int64_t{r.left} + thumb.left, INT32_MIN, INT32_MAX));
  t.right = static_cast<int32_t>(std::clamp<int64_t>(int64_t{t.left} + thumb.width, INT32_MIN, INT32_MAX));
  frame(t, s.Thumb, Skin().Images(0));
}

void CGNgHTBar::OnLButtonDown(uint32_t flags, const CGPoint64& point) {
  CGNgHTScrollBar* bar = TimeBar();
  if (!bar) return;
  const int64_t x = point.x - Rect().left;
  part_ = NgTimeBarPart(x, SNgTimeThumb{GetThumbOffset(), GetThumbLength()});
  // Taking off half the thumb's width aims for a thumb centred under the pointer.
  target_ = TimeAtPixel(x - GetThumbLength() / 2, GetWidth());
  if (part_ == 1) {
    // Keeps the grabbed point under the pointer: a press at 100 on a thumb at 90 stores 10, and a
    // move to 130 then asks for left 120.
    grabOffset_ = x - GetThumbOffset();
    return;
  }
  if (part_ == 2 || part_ == 3) {
    PageStep();
    CGStartTimer(this, CG_TIMER_REPEAT, 50);
  }
}

void CGNgHTBar::PageStep() {
  CGNgHTScrollBar* bar = TimeBar();
  if (!bar) return;
  // The position is set first because both the redraw and the action read it.
  bar->SetPosition(bar->PageToward(target_, part_));
  bar->RedrawBar();
  bar->OnAction();
}

void CGNgHTBar::OnTimer(int id) {
  if (id == CG_TIMER_REPEAT && (part_ == 2 || part_ == 3)) PageStep();
}

void CGNgHTBar::OnMouseMove(uint32_t flags, const CGPoint64& point) {
  CGNgHTScrollBar* bar = TimeBar();
  if (!bar || part_ != 1) return;
  const SPreciseTime t = TimeAtPixel(point.x - Rect().left - grabOffset_, GetWidth());
  // Without this test a move that leaves the time unchanged would redraw the bar and call the
  // scroller again.
  if (PreciseTimeEqual(t, bar->GetTimePosition())) return;
  bar->SetPosition(t);
  bar->RedrawBar();
  bar->OnAction();
}

void CGNgHTBar::OnLButtonUp(uint32_t flags, const CGPoint64& point) {
  CGStopTimer(this);
  part_ = 0;
  target_ = SPreciseTime{};
  grabOffset_ = 0;
}

// ---- The time arrows

namespace {

void StepTimeBar(CGPrimitive* button, int direction) {
  // The action runs the scroller and event handlers, which may destroy the button, so the guard is
  // asked before the button is used again.
  CGElementGuard guard(button);
  if (auto* bar = CGCast<CGNgHTScrollBar>(button->GetParent())) {
    const double step = std::isfinite(bar->GetTimeStep()) ? bar->GetTimeStep() : 0.0;
    const SPreciseTime position = bar->GetTimePosition();
    bar->SetPosition(direction > 0 ? PreciseTimeAddSeconds(position, step) : PreciseTimeSubSeconds(position, step));
    bar->RedrawBar();
    bar->OnAction();
  }
  if (guard.Alive()) button->FireEvent(CG_EVENT_CLICKED);
}

}  // namespace

void CGNgTScrollRightButton::OnAction() { StepTimeBar(this, 1); }
void CGNgTScrollLeftButton::OnAction() { StepTimeBar(this, -1); }

}  // namespace ost
