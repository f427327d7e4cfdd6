/*
 * Runs a resize drag as press, move and release. The press records the start point and XORs the
 * band onto the window, moves shift the band, and the release takes it off and gives the
 * spreader's parent element its new rectangle. The base class owns this sequence, while the
 * TrackRect overrides decide which edge moves and apply the width limits. lastPoint_ ties the
 * handlers together: it must hold the point the visible band was drawn for, or the next XOR leaves
 * traces.
 */
#include "ui/framework/Spreader.h"

#include <algorithm>
#include <limits>

#include "platform/gdi/DC.h"
#include "platform/window/Cursor.h"
#include "ui/framework/Draw.h"
#include "ui/framework/Root.h"

namespace ost {

namespace {

int ClampToInt(int64_t v) {
  return static_cast<int>(std::clamp<int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

CGSpreader::CGSpreader(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height, int bevelWidth,
                       int minWidth, int maxWidth)
    : CGPrimitive(parent, id, state, x, y, width, height),
      minWidth_(minWidth),
      maxWidth_(maxWidth),
      bevelWidth_(bevelWidth) {}

void CGSpreader::SetRange(int minimum, int maximum) {
  minWidth_ = minimum;
  maxWidth_ = maximum;
}

void CGSpreader::GetWidthLimits(int* minimum, int* maximum) const {
  if (minimum) *minimum = minWidth_;
  if (maximum) *maximum = maxWidth_;
}

void CGSpreader::DrawNormal(CDC* dc) {
  RECT r;
  GetRectInRoot(&r);
  const COLORREF fill = CGHasState(this, CG_STATE_ACTIVE) && IsActive() ? CG_SPREADER_ACTIVE : CG_GREY;
  CGFillRect3D(dc, r, bevelWidth_, fill, CG_WHITE, CG_BLACK);
}

void CGSpreader::DrawPressed(CDC* dc) {
  RECT r;
  GetRectInRoot(&r);
  CGFillRect3D(dc, r, bevelWidth_, CG_SPREADER_PRESSED, CG_WHITE, CG_BLACK);
}

RECT CGSpreader::PanelRectInRoot() const {
  RECT r{};
  if (const CGPrimitive* panel = ParentElement()) panel->GetRectInRoot(&r);
  return r;
}

void CGSpreader::DrawTrackFrame(CDC* dc, const CGPoint64& point) const {
  if (!dc) return;
  RECT r{};
  TrackRect(pressPoint_, point, &r);
  CGSetClipRect(dc, r);
  for (int ring = 0; ring < 3; ++ring) {
    dc->DrawFocusRect(r);
    InflateRect(&r, -1, -1);
  }
}

void CGSpreader::OnMouseEnter(const CGPoint64& point) {
  if (CGHasState(this, CG_STATE_ACTIVE) && IsActive()) CGSetSystemCursor(this, IDC_SIZEWE);
  ShowHint();
}

void CGSpreader::OnMouseLeave(const CGPoint64& point) {
  CGPrimitive::OnMouseLeave(point);
  CGSetSystemCursor(this, IDC_ARROW);
}

void CGSpreader::OnLButtonDown(uint32_t flags, const CGPoint64& point) {
  if (!IsActive()) return;
  pressPoint_ = lastPoint_ = point;
  CDC* window = CGGetWindowDC(this);
  CDC* back = CGGetBackDC(this);
  if (!window || !back) return;
  ClipToVisible(window);
  ClipToVisible(back);
  DrawPressed(back);
  // The blit comes before the band: done afterwards it would overwrite the band, and the next XOR
  // would draw one instead of removing it.
  BlitFromBackBuffer(window, back);
  DrawTrackFrame(window, point);
}

void CGSpreader::OnMouseMove(uint32_t flags, const CGPoint64& point) {
  // Both TrackRect overrides use only x, so a purely vertical move would give the same band.
  if (!IsActive() || point.x == lastPoint_.x) return;
  CDC* window = CGGetWindowDC(this);
  DrawTrackFrame(window, lastPoint_);
  DrawTrackFrame(window, point);
  lastPoint_ = point;
}

void CGSpreader::OnLButtonUp(uint32_t flags, const CGPoint64& point) {
  if (!IsActive()) return;
  // The band is where it was last drawn, which need not be the release point.
  DrawTrackFrame(CGGetWindowDC(this), lastPoint_);
  // Without horizontal travel the normal face is restored, and neither a layout nor OnAction
  // follows.
  if (point.x == pressPoint_.x) {
    PaintToBackBuffer();
    CopyToWindow();
    return;
  }
  CGPrimitive* panel = ParentElement();
  if (!panel) return;
  RECT r{};
  TrackRect(pressPoint_, point, &r);
  // TrackRect works in root coordinates; the panel's rectangle is in its parent's.
  CGPoint64 origin;
  panel->GetOriginInRoot(&origin);
  CGRect64 target(r.left, r.top, r.right, r.bottom);
  target.OffsetRect(-origin.x, -origin.y);
  panel->SetRect(target);
  // Layout and painting may run code that destroys this spreader, so OnAction is called only if
  // the guard still reports it alive.
  CGElementGuard guard(this);
  // A narrowed panel uncovers area of its parent, so the parent is repainted when it is a
  // CGPrimitive.
  if (CGPrimitive* outer = CGCast<CGPrimitive>(panel->GetParent())) {
    outer->LayoutAll();
    outer->PaintToBackBuffer();
    outer->CopyToWindow();
  } else {
    panel->LayoutAll();
    panel->PaintToBackBuffer();
    panel->CopyToWindow();
  }
  if (guard.Alive()) OnAction();
}

// The right edge stays fixed. With a panel from 100 to 300 and limits 120 to 250, a drag of +100
// gives left 200, a width of 100, and the minimum moves left back to 180. The minimum is tested
// last, so it wins over a smaller maximum.
void CGLeftSpreader::TrackRect(const CGPoint64& press, const CGPoint64& current, RECT* out) const {
  RECT r = PanelRectInRoot();
  r.left = ClampToInt(int64_t{r.left} + (current.x - press.x));
  int maximum, minimum;
  GetWidthLimits(&minimum, &maximum);
  if (int64_t{r.right} - r.left > maximum) r.left = ClampToInt(int64_t{r.right} - maximum);
  if (int64_t{r.right} - r.left < minimum) r.left = ClampToInt(int64_t{r.right} - minimum);
  *out = r;
}

// Mirror case with the left edge fixed: for the same panel and limits, a drag of +80 gives right
// 380, which the maximum cuts to 350.
void CGRightSpreader::TrackRect(const CGPoint64& press, const CGPoint64& current, RECT* out) const {
  RECT r = PanelRectInRoot();
  r.right = ClampToInt(int64_t{r.right} + (current.x - press.x));
  int maximum, minimum;
  GetWidthLimits(&minimum, &maximum);
  if (int64_t{r.right} - r.left > maximum) r.right = ClampToInt(int64_t{r.left} + maximum);
  if (int64_t{r.right} - r.left < minimum) r.right = ClampToInt(int64_t{r.left} + minimum);
  *out = r;
}

}  // namespace ost
