/*
 * Moves a bar between two neighbouring elements to resize them, and paints skinned grips and a
 * tiled progress bar. A press stores the drag start, each move replaces the tracker at the clamped
 * offset, and the release applies that offset to the splitter and its panes, then lays out the
 * parent. The base class runs this sequence, while the horizontal and vertical classes supply
 * limits, tracker position and movement for their axis. The drag start and drag rectangle are
 * shared by all splitters, so they have to be set anew at each press. Splitters and spreaders
 * share one grip painter; the progress bar is independent of dragging.
 */
#include "ui/skin/Splitters.h"

#include <algorithm>

#include "platform/gdi/DC.h"
#include "platform/window/Cursor.h"
#include "ui/framework/Draw.h"
#include "ui/framework/Root.h"

namespace ost {

namespace {

// Where the last drag of any splitter began.
CGPoint64 g_dragStart;

// The element's parent repainted into the back buffer and copied to the window.
void RepaintParent(CGPrimitive* element) {
  // The whole parent is repainted because a move changes both neighbours as well as the splitter.
  auto* parent = CGCast<CGPrimitive>(element->GetParent());
  if (!parent) return;
  parent->PaintToBackBuffer();
  parent->CopyToWindow();
}

}  // namespace

// ---- CGSkSplitter

CGPoint64 CGSkSplitter::GetDragStart() { return g_dragStart; }

void CGSkSplitter::ResetDrag() {
  g_dragStart = CGPoint64();
  CGSetDragRect(CGRect64());
}

// Both GetDragLimits overrides call this first. With a minimum of -20, a pane 100 wide would
// otherwise allow an offset of 120 and end up with a negative width.
void CGSkSplitter::NormalizeMinimums() {
  if (firstMinimum_ < 0) firstMinimum_ = 0;
  if (secondMinimum_ < 0) secondMinimum_ = 0;
}

// An only child in the ring can be its own neighbour, so that case counts as having no pane;
// otherwise MoveBy would resize the splitter itself.
CGPrimitive* CGSkSplitter::PreviousPane() const {
  CGCore* p = GetPrev();
  return p && p != this ? CGCast<CGPrimitive>(p) : nullptr;
}

CGPrimitive* CGSkSplitter::NextPane() const {
  CGCore* n = GetNext();
  return n && n != this ? CGCast<CGPrimitive>(n) : nullptr;
}

// The press is tracked by the parent, so a splitter whose parent is not a CGPrimitive never counts
// as dragged.
bool CGSkSplitter::IsDragged() const {
  const auto* parent = CGCast<CGPrimitive>(GetParent());
  return parent && parent->GetPressedChild() == this;
}

void CGSkSplitter::GetTrackRectRECT(const CGPoint64& point, RECT* out) {
  CGRect64 r;
  GetTrackRect(point, &r);
  *out = ClipToRECT(r);
}

// The start point is stored before the back buffer is looked up, so the drag has a valid origin
// even if the pressed look cannot be painted. Emptying the drag rectangle keeps a tracker left
// from an earlier drag out of this one.
void CGSkSplitter::OnLButtonDown(uint32_t flags, const CGPoint64& point) {
  g_dragStart = point;
  CGSetDragRect(CGRect64());
  CDC* back = CGGetBackDC(this);
  if (!back) return;
  ClipToVisible(back);
  DrawSplitter(back, GetEffectiveState(), 1);
  if (CDC* window = CGGetWindowDC(this)) {
    ClipToVisible(window);
    BlitFromBackBuffer(window, back);
  }
}

void CGSkSplitter::OnMouseMove(uint32_t flags, const CGPoint64& point) {
  if (!IsDragged()) return;
  CDC* window = CGGetWindowDC(this);
  if (!window) return;
  // The previous tracker goes first, so one is shown at a time.
  ClipToRoot(window);
  // DrawTracker overwrites the stored drag rectangle, so erasing after it would lose the position
  // of the old tracker.
  EraseDragImage(window);
  DrawTracker(window, point);
}

void CGSkSplitter::DrawTracker(CDC* dc, const CGPoint64& point) {
  CGRect64 track;
  GetTrackRect(point, &track);
  CGSetDragRect(track);
  RECT r = ClipToRECT(track);
  CGSetClipRect(dc, r);
  // Each pass draws one ring and shrinks the rectangle by a pixel per side. A splitter 4 pixels
  // wide gets rings at widths 4 and 2, then stops at 0.
  for (int i = 0; i < 3; ++i) {
    if (IsRectEmpty(r)) break;
    dc->DrawFocusRect(r);
    InflateRect(&r, -1, -1);
  }
}

// Limits and offset are computed before MoveBy, because moving changes the pane sizes from which
// the limits come.
void CGSkSplitter::OnLButtonUp(uint32_t flags, const CGPoint64& point) {
  int64_t lower = 0, upper = 0;
  GetDragLimits(&lower, &upper);
  const CGPoint64 start = g_dragStart;
  // The axis is picked by class: a CGSkVSplitter or a class derived from it uses y, any other
  // splitter uses x.
  const bool vertical = CGIsKindOf(this, &CGSkVSplitter::kClassDesc);
  const int64_t moved =
      vertical ? ClampOffset(point.y, start.y, lower, upper) : ClampOffset(point.x, start.x, lower, upper);
  MoveBy(moved);
  CGSetDragRect(CGRect64());
  // The guard notices if the splitter is destroyed during the layout; after that no member may be
  // touched, so the method returns at once.
  CGElementGuard guard(this);
  if (auto* parent = CGCast<CGPrimitive>(GetParent())) parent->LayoutAll();
  if (!guard.Alive()) return;
  // With a handler for event 6, this method does no repaint of its own after the layout; without
  // one it repaints the parent directly.
  if (HasEventHandler(6)) {
    OnAction();
  } else {
    RepaintParent(this);
  }
}

void CGSkSplitter::OnMouseLeave(const CGPoint64& point) {
  CGPrimitive::OnMouseLeave(point);
  CGSetSystemCursor(this, IDC_ARROW);
}

void CGSkSplitter::OnAction() { FireEvent(6); }

// ---- The horizontal and the vertical splitter

void CGSkHSplitter::OnMouseEnter(const CGPoint64& point) {
  // All bits of CG_STATE_ACTIVE must be set for the sizing cursor; one of them is not enough. The
  // hint is shown in either case.
  if ((GetState() & CG_STATE_ACTIVE) == CG_STATE_ACTIVE) CGSetSystemCursor(this, IDC_SIZEWE);
  ShowHint();
}

void CGSkVSplitter::OnMouseEnter(const CGPoint64& point) {
  if ((GetState() & CG_STATE_ACTIVE) == CG_STATE_ACTIVE) CGSetSystemCursor(this, IDC_SIZENS);
  ShowHint();
}

// A next pane 200 wide with minimum 50 gives upper 150; a previous pane 120 wide with minimum 40
// gives lower -80. A pane already below its minimum, or a missing one, gives 0, which blocks
// movement towards it.
void CGSkHSplitter::GetDragLimits(int64_t* lower, int64_t* upper) {
  NormalizeMinimums();
  const CGPrimitive* next = NextPane();
  const CGPrimitive* previous = PreviousPane();
  *upper = next ? std::max<int64_t>(0, next->GetWidth() - secondMinimum_) : 0;
  *lower = previous ? std::min<int64_t>(0, firstMinimum_ - previous->GetWidth()) : 0;
}

void CGSkVSplitter::GetDragLimits(int64_t* lower, int64_t* upper) {
  NormalizeMinimums();
  const CGPrimitive* next = NextPane();
  const CGPrimitive* previous = PreviousPane();
  *upper = next ? std::max<int64_t>(0, next->GetHeight() - secondMinimum_) : 0;
  *lower = previous ? std::min<int64_t>(0, firstMinimum_ - previous->GetHeight()) : 0;
}

// With limits -80 and 150, a pointer moved from x 100 to x 300 asks for 200 and gets 150.
int64_t CGSkHSplitter::ClampOffset(int64_t current, int64_t pressed, int64_t lower, int64_t upper) {
  return std::max(std::min(current - pressed, upper), lower);
}

int64_t CGSkVSplitter::ClampOffset(int64_t current, int64_t pressed, int64_t lower, int64_t upper) {
  return std::max(std::min(current - pressed, upper), lower);
}

// The splitter stays in place until the release, so the offset is added to its unchanged rectangle
// and does not accumulate from move to move.
void CGSkHSplitter::GetTrackRect(const CGPoint64& point, CGRect64* out) {
  int64_t lower = 0, upper = 0;
  GetDragLimits(&lower, &upper);
  const int64_t d = ClampOffset(point.x, GetDragStart().x, lower, upper);
  GetRectInRoot(out);
  out->left += d;
  out->right += d;
}

void CGSkVSplitter::GetTrackRect(const CGPoint64& point, CGRect64* out) {
  int64_t lower = 0, upper = 0;
  GetDragLimits(&lower, &upper);
  const int64_t d = ClampOffset(point.y, GetDragStart().y, lower, upper);
  GetRectInRoot(out);
  out->top += d;
  out->bottom += d;
}

// The three rectangles are the siblings' own, in the parent's coordinates.
void CGSkHSplitter::MoveBy(int64_t offset) {
  if (offset == 0) return;
  if (CGPrimitive* next = NextPane()) {
    CGRect64 r = next->Rect();
    r.left += offset;
    next->SetRect(r);
  }
  if (CGPrimitive* previous = PreviousPane()) {
    CGRect64 r = previous->Rect();
    r.right += offset;
    previous->SetRect(r);
  }
  CGRect64 r = Rect();
  r.left += offset;
  r.right += offset;
  SetRect(r);
}

void CGSkVSplitter::MoveBy(int64_t offset) {
  if (offset == 0) return;
  if (CGPrimitive* next = NextPane()) {
    CGRect64 r = next->Rect();
    r.top += offset;
    next->SetRect(r);
  }
  if (CGPrimitive* previous = PreviousPane()) {
    CGRect64 r = previous->Rect();
    r.bottom += offset;
    previous->SetRect(r);
  }
  CGRect64 r = Rect();
  r.top += offset;
  r.bottom += offset;
  SetRect(r);
}

// ---- Grips

void CGSkDrawGrip(CDC* dc, CGPrimitive* element, const SSkinFrame& grip, const CGSkinImageBitmaps& bitmaps,
                  uint32_t state, int pressed, bool vertical) {
  if (!dc || !element) return;
  element->ClipToVisible(dc);
  RECT r;
  element->GetRectInRoot(&r);
  // The background is filled before the image checks, so a grip without a usable image still shows
  // as a plain bar.
  CGFillRect3D(dc, r, 0, element->GetBackColor(), 0, 0);
  // Disabled wins over pressed. The frames lie side by side in the strip, so frame 2 of width 6
  // starts at x 12.
  const int index = !(state & CG_STATE_ENABLED) ? 1 : pressed ? 2 : 0;
  const CBitmap* image = bitmaps.Image();
  if (!image || grip.FrameWidth <= 0 || grip.FrameHeight <= 0) return;
  const CBitmap* mask = bitmaps.Mask();
  const int fw = grip.FrameWidth, fh = grip.FrameHeight;
  const int x0 = index * fw;
  if (!vertical) {
    // Across the bar: centred, or the image's middle part when the bar is narrower.
    const int rw = RectWidth(r);
    int left = r.left, width = rw, sx = 0;
    if (fw < rw) {
      left = r.left + (rw - fw) / 2;
      width = fw;
    } else {
      // A frame 10 wide on a bar 6 wide is read from column 2, cutting 2 columns from each side.
      sx = (fw - rw) / 2;
    }
    // Limiting the cap to half the frame keeps the middle from going negative: with height 30, an
    // edge of 20 becomes 15 and the middle is 0 high, which copy skips.
    const int c = std::clamp(grip.EdgeTop, 0, fh / 2);
    const int m = (RectHeight(r) - fh) / 2;
    const int bandEnd = r.top + std::max(m, 0);
    auto copy = [&](RECT source, RECT dest) {
      if (RectWidth(dest) > 0 && RectHeight(dest) > 0 && RectWidth(source) > 0 && RectHeight(source) > 0)
        CGStretchMaskedBitmap(dc, image, mask, source, dest);
    };
    copy({x0 + sx, 0, x0 + sx + width, c}, {left, r.top, left + width, bandEnd});
    const int middle = fh - 2 * c;
    copy({x0 + sx, c, x0 + sx + width, fh - c}, {left, bandEnd, left + width, bandEnd + middle});
    // The far end is filled from the same cap rows as the near one.
    copy({x0 + sx, 0, x0 + sx + width, c}, {left, bandEnd + middle, left + width, r.bottom});
  } else {
    // The axes exchanged: along y the grip is centred, along x the caps are stretched.
    const int rh = RectHeight(r);
    int top = r.top, height = rh, sy = 0;
    if (fh < rh) {
      top = r.top + (rh - fh) / 2;
      height = fh;
    } else {
      sy = (fh - rh) / 2;
    }
    const int c = std::clamp(grip.EdgeLeft, 0, fw / 2);
    const int m = (RectWidth(r) - fw) / 2;
    const int bandEnd = r.left + std::max(m, 0);
    auto copy = [&](RECT source, RECT dest) {
      if (RectWidth(dest) > 0 && RectHeight(dest) > 0 && RectWidth(source) > 0 && RectHeight(source) > 0)
        CGStretchMaskedBitmap(dc, image, mask, source, dest);
    };
    copy({x0, sy, x0 + c, sy + height}, {r.left, top, bandEnd, top + height});
    const int middle = fw - 2 * c;
    copy({x0 + c, sy, x0 + fw - c, sy + height}, {bandEnd, top, bandEnd + middle, top + height});
    copy({x0, sy, x0 + c, sy + height}, {bandEnd + middle, top, r.right, top + height});
  }
}

void CGSkHSplitter::DrawSplitter(CDC* dc, uint32_t state, int pressed) {
  CGSkDrawGrip(dc, this, GetSkin().Grip, SkinState().Images(0), state, pressed, false);
}

void CGSkVSplitter::DrawSplitter(CDC* dc, uint32_t state, int pressed) {
  CGSkDrawGrip(dc, this, GetSkin().Grip, SkinState().Images(0), state, pressed, true);
}

void CGSkLeftSpreader::DrawGrip(CDC* dc, uint32_t state, int pressed) {
  CGSkDrawGrip(dc, this, GetSkin().Grip, SkinState().Images(0), state, pressed, false);
}

void CGSkRightSpreader::DrawGrip(CDC* dc, uint32_t state, int pressed) {
  CGSkDrawGrip(dc, this, GetSkin().Grip, SkinState().Images(0), state, pressed, false);
}

// ---- Progress bar

CGSkProgressBar::CGSkProgressBar(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height, double a,
                                 double b, double position)
    : CGPrimitive(parent, id, state, x, y, width, height),
      minimum_(std::min(a, b)),
      maximum_(std::max(a, b)),
      position_(position) {}

void CGSkProgressBar::SetValue(double value) { position_ = std::max(value, minimum_); }

void CGSkProgressBar::SetRange(double a, double b) {
  minimum_ = std::min(a, b);
  maximum_ = std::max(a, b);
}

// The step starts from the stored position, not the drawn one: at 150 with maximum 100, a step of
// -10 gives 140 and is then cut to 100.
void CGSkProgressBar::Step(double delta) { position_ = std::max(std::min(position_ + delta, maximum_), minimum_); }

void CGSkProgressBar::Draw(CDC* dc) {
  const SSkProgressBarSkin& s = GetSkin();
  const CGSkinState<SSkProgressBarSkin>& state = SkinState();
  RECT r;
  GetRectInRoot(&r);
  if (s.Frame.FrameWidth > 0 && s.Frame.FrameHeight > 0)
    CGDrawNinePatch(dc, r, state.Images(0).Image(), state.Images(0).Mask(), s.Frame.FrameWidth, s.Frame.FrameHeight,
                    s.Frame.EdgeLeft, s.Frame.EdgeTop, s.Frame.EdgeRight, s.Frame.EdgeBottom, 0);
  const int tile = s.Bar.FrameWidth;
  // An empty range would divide by zero below, and a tile width of 0 would keep the loop from
  // advancing.
  if (!(minimum_ < maximum_) || tile <= 0) return;
  // A position outside the range is drawn at its nearer end.
  const double shown = std::clamp(position_, minimum_, maximum_);
  // The 6 is the 3-pixel inset on both sides. A bar 106 wide at 20 in the range 0 to 50 fills 40
  // pixels.
  const int t = static_cast<int>((RectWidth(r) - 6) * ((shown - minimum_) / (maximum_ - minimum_)));
  if (t <= 0) return;
  const int end = r.left + 3 + t;
  const RECT source{0, 0, tile, s.Bar.FrameHeight};
  for (RECT segment{r.left + 3, r.top + 3, r.left + 3 + tile, r.bottom - 3}; segment.left < end;
       segment.left += tile, segment.right += tile) {
    RECT cut = segment;
    // The last tile is narrowed to the fill's end while its source stays whole, so it is squeezed,
    // not cropped: 40 pixels with 12-pixel tiles leave 4 for the fourth.
    cut.right = std::min(cut.right, end);
    if (RectWidth(cut) > 0 && RectHeight(cut) > 0)
      CGStretchMaskedBitmap(dc, state.Images(1).Image(), state.Images(1).Mask(), source, cut);
  }
}

}  // namespace ost
