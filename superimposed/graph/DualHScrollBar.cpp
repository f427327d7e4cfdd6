/*
 * Scrolls one source of the dual graph through time and has the graph snap the offset between the
 * sources afterwards. A position change goes up through OnAction to the enclosing graph. The end
 * of an action arrives by two routes, the arrow buttons' click handlers and the track's button
 * release, which meet in SnapAfterScroll. The track keeps no time values of its own: each draw
 * takes range, span and position from the parent bar and works the thumb out again. The tall or
 * short shape decides the layout, the grip and whether snapping happens at all.
 */
#include "superimposed/graph/DualHScrollBar.h"

#include <algorithm>
#include <cmath>

#include "graph/engine/NgDataBuff.h"
#include "superimposed/graph/DualGraph.h"
#include "ui/framework/Draw.h"
#include "ui/framework/FontSizeType.h"
#include "ui/framework/Root.h"

namespace ost {

namespace {

constexpr int kRepeatMs = 50;
bool Large() { return !CGFontSizeType::IsNormal(); }

// Walks up the parents to the nearest dual graph. A bar outside such a graph gets null, and its
// graph calls are then skipped.
CGDualGraph* GraphOf(const CGCore* element) {
  for (CGCore* p = element ? element->GetParent() : nullptr; p; p = p->GetParent())
    if (auto* graph = CGCast<CGDualGraph>(p)) return graph;
  return nullptr;
}

// The limits lie inside the int64 range, so the cast is defined, and two such results can still be
// added: 8.0e18 is below the maximum of about 9.22e18. Infinity and NaN become 0.
int64_t Pixels(double v) {
  if (!std::isfinite(v)) return 0;
  return static_cast<int64_t>(std::clamp(v, -4.0e18, 4.0e18));
}

}  // namespace

CGDualHScrollBar::CGDualHScrollBar(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height,
                                   double stepSeconds)
    : CGNgHTScrollBar(parent, id, state, x, y, width, height, stepSeconds) {
  SetState(state);
}

// The parts are created without position or width; Layout gives them their places. Only the arrow
// buttons need click handlers, since the track reports through its own OnLButtonUp.
int CGDualHScrollBar::Build(int k) {
  auto* right = CGNew<CGNgTScrollRightButton>(this, 0, CG_STATE_ACTIVE, 0, 0, 0, 16, k, kRepeatMs);
  CGCheckAlloc(right, u" (scroll bar button)");
  auto* left = CGNew<CGNgTScrollLeftButton>(this, 0, CG_STATE_ACTIVE, 0, 0, 0, 16, k, kRepeatMs);
  CGCheckAlloc(left, u" (scroll bar button)");
  auto* bar = CGNew<CGDualHBar>(this, 0, CG_STATE_ACTIVE, 0, 0, 0, 16, k);
  CGCheckAlloc(bar, u" (scroll bar track)");
  if (right) right->AddEventHandler(CG_EVENT_CLICKED, &CGDualHScrollBar::OnRightClicked);
  if (left) left->AddEventHandler(CG_EVENT_CLICKED, &CGDualHScrollBar::OnLeftClicked);
  PassSkinSet();
  return 1;
}

// The shape fixes the height, whatever height was set before. At normal font size a short bar 300
// wide becomes 11 high, with buttons of 20 and a track of 260; a tall one gets 16 high buttons of
// 16 and a track of 268.
void CGDualHScrollBar::Layout() {
  const bool large = Large();
  const int64_t h = tall_ ? (large ? 32 : 16) : (large ? 22 : 11);
  const int64_t b = tall_ ? (large ? 32 : 16) : (large ? 40 : 20);
  const int64_t w = GetWidth();
  // The shape's height, without the relayout a resize starts.
  const CGRect64& r = Rect();
  SetRect(CGRect64{r.left, r.top, r.left + w, r.top + h});
  auto* left = CGCast<CGPrimitive>(FindChildByClass(&CGNgTScrollLeftButton::kClassDesc, 0));
  auto* right = CGCast<CGPrimitive>(FindChildByClass(&CGNgTScrollRightButton::kClassDesc, 0));
  auto* bar = CGCast<CGPrimitive>(FindChildByClass(&CGDualHBar::kClassDesc, 0));
  if (left) left->SetPosSize(0, 0, b, h);
  if (right) right->SetPosSize(w - b, 0, b, h);
  if (bar) bar->SetPosSize(b, 0, std::max<int64_t>(w - 2 * b, 0), h);
}

// The graph is told the new position before the base class handles the action.
void CGDualHScrollBar::OnAction() {
  if (CGDualGraph* graph = GraphOf(this)) graph->ScrollTo(GetTimePosition(), this);
  CGNgHTScrollBar::OnAction();
}

void CGDualHScrollBar::SnapAfterScroll(int kind) {
  if (tall_) return;
  if (CGDualGraph* graph = GraphOf(this)) graph->SnapScrollOffset(kind, GetTimePosition(), this);
}

void CGDualHScrollBar::OnLeftClicked(CGPrimitive* button, int, void*) {
  if (auto* bar = CGCast<CGDualHScrollBar>(button->GetParent())) bar->SnapAfterScroll(kDualSnapEarlier);
}

void CGDualHScrollBar::OnRightClicked(CGPrimitive* button, int, void*) {
  if (auto* bar = CGCast<CGDualHScrollBar>(button->GetParent())) bar->SnapAfterScroll(kDualSnapLater);
}

// ---- The bar

SNgTimeThumb CGDualHBar::ComputeThumb(double range, double page, double offset, int64_t barWidth) {
  // The conditions are written as negated comparisons so that a NaN range or page also ends here
  // with no thumb.
  SNgTimeThumb thumb;
  // The bar shows only while the range is longer than a page above 0; elsewhere nothing divides.
  if (!(range > 0.0) || !(range - page > 0.0) || !(page >= 0.0) || barWidth <= 0) return thumb;
  // A position before the range start pins the thumb to the left end, at its usual width.
  if (offset < 0.0) {
    thumb.left = 0;
    thumb.width = std::max<int64_t>(8, Pixels(page / range * static_cast<double>(barWidth)));
    return thumb;
  }
  const int64_t raw = Pixels(page / range * static_cast<double>(barWidth));
  // Never narrower than 8 pixels, so that it can still be grabbed on a very long range.
  thumb.width = std::max<int64_t>(8, raw);
  // Range 1000, page 100, offset 450 and width 200 give a raw width of 20 and a left of 450 / 900
  // * 180 = 90.
  int64_t x = Pixels(offset / (range - page) * static_cast<double>(barWidth - raw));
  // Needed because the travel is based on the raw width: range 10000, page 100 and offset 9900 on
  // 200 pixels give raw 2 and left 198, which the 8 pixel thumb would overrun, so it moves back to
  // 192.
  if (x + thumb.width > barWidth) x = barWidth - thumb.width;
  thumb.left = x;
  return thumb;
}

void CGDualHBar::DrawSkin(CDC* dc, uint32_t state, int dragging) {
  auto* bar = CGCast<CGDualHScrollBar>(GetParent());
  if (!dc || !bar) return;
  ClipToVisible(dc);
  RECT r;
  GetRectInRoot(&r);
  // Picks the image cell: 0 normal, 1 disabled, 2 dragging. Disabled wins over dragging.
  const int cell = (state & CG_STATE_ENABLED) ? (dragging ? 2 : 0) : 1;
  CGFillRect3D(dc, r, 0, CGPrimitive::GetBackColor(), 0, 0);
  const SNgBarSkin& s = Skin().Get();
  auto frame = [&](const RECT& at, const SSkinFrame& f, const CGSkinImageBitmaps& images) {
    if (f.FrameWidth <= 0 || f.FrameHeight <= 0 || at.right <= at.left || at.bottom <= at.top) return;
    CGDrawNinePatch(dc, at, images.Image(), images.Mask(), f.FrameWidth, f.FrameHeight, f.EdgeLeft, f.EdgeTop,
                    f.EdgeRight, f.EdgeBottom, cell);
  };
  frame(r, s.Track, Skin().Images(1));
  const double range = NgSecondsBetween(bar->GetRangeEnd(), bar->GetRangeStart());
  const double offset = NgSecondsBetween(bar->GetTimePosition(), bar->GetRangeStart());
  const SNgTimeThumb thumb = ComputeThumb(range, bar->GetSpan(), offset, GetWidth());
  SetThumb(thumb.left, thumb.width);
  int64_t left = r.left, right = r.right;
  if (thumb.left >= 0) {
    RECT t = r;
    t.left = static_cast<int32_t>(r.left + thumb.left);
    t.right = static_cast<int32_t>(t.left + thumb.width);
    frame(t, s.Thumb, Skin().Images(0));
    left = t.left, right = t.right;
  }
  // The grip across the middle of the thumb (of the bar when there is none).
  const COLORREF grip = bar->GetSkinSet() ? 0x999999 : 0x808080;
  const int64_t centre = (left + right) / 2;
  int64_t gl = centre - 6, gr = centre + 6;
  // Narrow thumbs get a grip that shrinks with them: 8 pixels wide leaves a grip of 2, and 18
  // leaves 12, the same as the fixed size used above that.
  if (thumb.left >= 0 && thumb.width <= 18) {
    gl = left + 2, gr = right - 2;
    if (thumb.width > 6) ++gl, --gr;
  }
  auto band = [&](int64_t top, int64_t bottom) {
    if (gr <= gl) return;
    const RECT g{static_cast<int32_t>(gl), static_cast<int32_t>(r.top + top), static_cast<int32_t>(gr),
                 static_cast<int32_t>(r.top + bottom)};
    CGFillRect3D(dc, g, 0, grip, 0, 0);
  };
  if (bar->IsTall()) {
    if (Large()) {
      band(10, 14), band(18, 22);
    } else {
      band(5, 7), band(9, 11);
    }
  } else {
    band(4, 6);
  }
}

void CGDualHBar::OnLButtonUp(uint32_t flags, const CGPoint64& point) {
  const int part = GetPressedPart();
  // Part 2 snaps towards later times and part 3 towards earlier ones; any other part, such as a
  // released thumb, snaps to the nearest step.
  const int kind = part == 2 ? kDualSnapLater : part == 3 ? kDualSnapEarlier : kDualSnapNearest;
  CGStopTimer(this);
  // Snapping calls out to the graph, which may destroy this element, so the base class handler
  // runs only if the guard still finds it alive.
  CGElementGuard guard(this);
  if (auto* bar = CGCast<CGDualHScrollBar>(GetParent())) bar->SnapAfterScroll(kind);
  if (guard.Alive()) CGNgHTBar::OnLButtonUp(flags, point);
}

}  // namespace ost
