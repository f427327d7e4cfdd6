/*
 * Keeps two data indexes, with -1 for none, and draws them as radial lines with marks where they
 * meet the shown curves. A mouse point goes through the time axis to an index, is stored as the
 * first or second position and is then drawn. During a drag the back buffer holds the chart with
 * the position that stays, while the moving line is on the window alone, so copying the buffer
 * wipes it. Painting and printing end in the virtual DrawLine and PrintLines, which the derived
 * cursor overrides to change colours, ranges and marks.
 */
#include "graph/circle/CircleCursor.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "graph/GraphDraw.h"
#include "graph/circle/CircleData.h"
#include "graph/circle/CircleGraph.h"
#include "graph/circle/CircleScreen.h"
#include "graph/circle/CircleTrendAxis.h"
#include "graph/circle/CircleYAxis.h"
#include "ui/framework/Draw.h"
#include "ui/framework/DrawScopes.h"
#include "ui/framework/Root.h"

namespace ost {
namespace {

// Not owned: nothing here deletes it, so the installer must keep the object alive until it
// installs another source or null.
ICGNgCursorStyleSource* g_styleSource = nullptr;
int g_dragged = 0;

constexpr double kPi = std::numbers::pi;

// The screen's area copied from the back buffer to the window.
void CopyScreen(CGPrimitive* element, CGCircleScreen* screen) {
  CDC* window = CGGetWindowDC(element);
  CDC* back = CGGetBackDC(element);
  if (!window || !back || !screen) return;
  RECT r;
  screen->GetRectInRoot(&r);
  // The same coordinates serve both device contexts, because the buffer is laid out like the
  // window.
  CGGraphBitBlt(window, r.left, r.top, r.right - r.left, r.bottom - r.top, back, r.left, r.top);
}

// The angle of a data index on the window: against the revolution the chart shows, the one
// the press's point is read against. A time axis with its own printed page window anchors its
// angles there, which is the page's revolution and not the shown one.
double ScreenAngle(const CGCircleTrendAxis& axis, int64_t index) {
  double angle = 0;
  // The qualified name picks this class's version even when the axis object is of a derived class
  // with its own IndexToAngle.
  axis.CGCircleTrendAxis::IndexToAngle(index, angle);
  return angle;
}

}  // namespace

ICGNgCursorStyleSource* CGNgSetCursorStyleSource(ICGNgCursorStyleSource* source) {
  ICGNgCursorStyleSource* previous = g_styleSource;
  g_styleSource = source;
  return previous;
}

CGNgCursorStyle CGNgGetCursorStyle(int which) {
  CGNgCursorStyle style;
  // A source that answers false may already have written part of the record, so it is reset to the
  // plain colours.
  if (g_styleSource && !g_styleSource->GetSkin(which, style)) style = CGNgCursorStyle{};
  return style;
}

// ---- CGCircleCursor

CGCircleCursor::CGCircleCursor(CGCore* parent, int id, uint32_t state) : CGGraphCursor(parent, id, state) {}

int CGCircleCursor::DraggedPosition() { return g_dragged; }
void CGCircleCursor::ResetDrag() { g_dragged = 0; }

CGCircleScreen* CGCircleCursor::Screen() const { return CGCast<CGCircleScreen>(GetParent()); }

CGCircleGraph* CGCircleCursor::Graph() const {
  CGCircleScreen* screen = Screen();
  return screen ? screen->Graph() : nullptr;
}

CGCircleTrendAxis* CGCircleCursor::TimeAxis() const {
  CGCircleGraph* graph = Graph();
  return graph ? graph->GetTimeAxis() : nullptr;
}

int64_t CGCircleCursor::ChartCount() const {
  CGCircleScreen* screen = Screen();
  return screen ? screen->GetDataCount() : 0;
}

// Both ends are -1 without an axis or without data. The lower bound is min(0, top), so std::clamp
// still gets a valid interval when the count is 0 and top is -1. With 500 points, an axis range of
// -1..620 becomes 0..499.
void CGCircleCursor::ShownRange(int64_t& first, int64_t& last, bool print) const {
  first = last = -1;
  CGCircleTrendAxis* axis = TimeAxis();
  if (!axis) return;
  if (print) {
    axis->GetDataIndexRange(first, last);
  } else {
    axis->GetVisibleIndexRange(first, last);
  }
  const int64_t top = ChartCount() - 1;
  first = std::clamp<int64_t>(first, std::min<int64_t>(0, top), top);
  last = std::clamp<int64_t>(last, std::min<int64_t>(0, top), top);
}

void CGCircleCursor::Draw(CDC* dc) {
  if (dc && GetState() == 3) DrawBoth(dc);
}

void CGCircleCursor::DrawBoth(CDC* dc) {
  // A second position of -1 means the pair is not set, and then the first is not drawn either.
  if (GetSecond() == -1) return;
  DrawLine(dc, GetFirst());
  DrawLine(dc, GetSecond());
}

void CGCircleCursor::FillBackground(CDC* dc) {
  // The graph repaints its picture, which leaves the cursor out.
  if (!dc || (GetFirst() == -1 && GetSecond() == -1)) return;
  CGCircleGraph* graph = Graph();
  CGCircleScreen* screen = Screen();
  if (!graph || !screen) return;
  graph->RedrawUnderCursor(dc);
}

// The two tops are window rows, not radii; the distance up from the centre gives the radius. With
// centre.y 300, outerTop 100 and innerTop 250, the line runs from radius 200 to radius 50.
void CGCircleCursor::DrawRadial(CDC* dc, POINT centre, double angle, int outerTop, int innerTop) {
  const POINT outer = CGCirclePolarPoint(centre, angle, centre.y - outerTop);
  const POINT inner = CGCirclePolarPoint(centre, angle, centre.y - innerTop);
  dc->MoveTo(outer);
  dc->LineTo(inner);
}

// Walks the siblings that follow the cursor in the parent's list, so a curve that comes before it
// gets no mark. The value becomes a pixel row, the row a radius, and radius and angle a point
// about the centre.
void CGCircleCursor::DrawCircleMarks(CDC* dc, int64_t index, double angle, POINT centre, bool print, int radius,
                                     bool normalise) {
  CGCircleScreen* screen = Screen();
  if (!screen) return;
  const CGRect64& layout = print ? screen->PrintRect() : screen->Rect();
  // Rows and cy share the layout's coordinates while the centre is in the root's, so just the
  // difference cy - row is carried over.
  const int64_t cy = (layout.top + layout.bottom) / 2;
  for (CGCore* c = GetNextSibling(); c; c = c->GetNextSibling()) {
    CGCircleData* data = CGCast<CGCircleData>(c);
    if (!data || (data->GetState() & 3) != 3 || !data->GetRings()) continue;
    double value = 0;
    int status = 0;
    data->GetValueAt(index, value, status);
    // Normalising turns an out-of-range sample into a plain extreme value before the mapping;
    // otherwise the mapping receives the over or under status itself.
    if (normalise && status == CG_SAMPLE_OVER) value = CG_LARGEST_FLOAT, status = 0;
    if (normalise && status == CG_SAMPLE_UNDER) value = -CG_LARGEST_FLOAT, status = 0;
    if (status != 0 && status != CG_SAMPLE_OVER && status != CG_SAMPLE_UNDER) continue;
    const int row =
        print ? data->GetRings()->ValueToPrintPixelY(value, status) : data->GetRings()->ValueToPixelY(value, status);
    // The status is tested again after the mapping, and a curve is marked just when it is 0 by
    // then.
    if (status != 0) continue;
    const int64_t r = cy - row;
    // A negative radius would put the mark on the opposite side of the chart.
    if (r < 0) continue;
    const POINT p = CGCirclePolarPoint(centre, angle, static_cast<int>(std::min<int64_t>(r, 1 << 20)));
    if (p.y < -32767 || p.y > 32766) continue;
    // GDI leaves out the right and bottom edges of the box, so the + 1 makes radius 2 a circle 5
    // pixels wide with p in the middle.
    dc->Ellipse(p.x - radius, p.y - radius, p.x + radius + 1, p.y + radius + 1);
  }
}

void CGCircleCursor::DrawLine(CDC* dc, int64_t index) {
  CGCircleTrendAxis* axis = TimeAxis();
  CGCircleScreen* screen = Screen();
  if (!dc || !axis || !screen) return;
  int64_t first = 0, last = 0;
  ShownRange(first, last, false);
  // The test for a negative index is needed besides the range: without data the range is -1..-1,
  // and an unset position would match it.
  if (index < first || index > last || index < 0) return;
  RECT visible;
  GetVisibleRect(&visible);
  CGSetClipRect(dc, visible);
  const double angle = ScreenAngle(*axis, index);
  int outerTop = 0, innerTop = 0;
  axis->GetRadii(outerTop, innerTop);
  const POINT centre = screen->CentreInRoot();
  {
    CPen pen(PS_SOLID, 1, CG_CURSOR_LINE_COLOR);
    // The selection is declared after the pen and so ends before it, and the inner block finishes
    // both before the next pen is selected.
    draw::Selection<CPen> keep(dc, &pen);
    DrawRadial(dc, centre, angle, outerTop, innerTop);
  }
  CPen pen(PS_SOLID, 1, CG_CURSOR_CIRCLE_COLOR);
  draw::Selection<CPen> keep(dc, &pen);
  // With a hollow brush the circles are outlines, and the curve stays visible inside them.
  dc->SelectStockObject(HOLLOW_BRUSH);
  DrawCircleMarks(dc, index, angle, centre, false, 2, false);
}

void CGCircleCursor::PrintLines(CDC* dc) {
  CGCircleTrendAxis* axis = TimeAxis();
  CGCircleScreen* screen = Screen();
  if (!dc || !axis || !screen) return;
  int64_t first = 0, last = 0;
  ShownRange(first, last, true);
  int outerTop = 0, innerTop = 0;
  axis->GetPrintRadii(outerTop, innerTop);
  const POINT centre = screen->PrintCentreInRoot();
  const int s = std::max(CGGetPrintScale(), 1);
  for (int64_t index : {GetFirst(), GetSecond()}) {
    if (index < 0 || index < first || index > last) continue;
    double angle = 0;
    // An ordinary call, unlike ScreenAngle: on paper the axis may anchor the angle to the printed
    // page's revolution.
    axis->IndexToAngle(index, angle);
    {
      CPen pen(PS_SOLID, 2, CGIsColorPrint() ? CG_CURSOR_LINE_COLOR : CG_BLACK);
      draw::Selection<CPen> keep(dc, &pen);
      DrawRadial(dc, centre, angle, outerTop, innerTop);
    }
    CPen pen(PS_SOLID, 2, CG_BLACK);
    draw::Selection<CPen> keep(dc, &pen);
    dc->SelectStockObject(HOLLOW_BRUSH);
    DrawCircleMarks(dc, index, angle, centre, true, 2 * s, false);
  }
}

void CGCircleCursor::PrintDraw(CDC* dc, CPrintInfo*) {
  if (dc && GetState() == 3) PrintLines(dc);
}

// Compares squared distances, so no root is taken, and the edge counts as inside. With a height of
// 200, a point 60 across and 80 down gives 3600 + 6400 = 10000, exactly on the circle.
bool CGCircleCursor::InHitCircle(const CGPoint64& point) const {
  const CGRect64& r = Rect();
  const int64_t cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2, half = r.Height() / 2;
  const int64_t dx = point.x - cx, dy = point.y - cy;
  return dx * dx + dy * dy <= half * half;
}

// All the asked bits must be set in the state; bits of 0 leave the circle as the one condition.
bool CGCircleCursor::HitTest(const CGPoint64& point, uint32_t bits) const {
  return (GetState() & bits) == bits && InHitCircle(point);
}

int64_t CGCircleCursor::PointToIndex(const CGPoint64& point) const {
  CGCircleTrendAxis* axis = TimeAxis();
  CGCircleScreen* screen = Screen();
  if (!axis || !screen) return 0;
  // The point arrives relative to the screen's corner, and the axis wants it in the coordinates of
  // the screen's Rect.
  const CGPoint64 p{point.x + screen->Rect().left, point.y + screen->Rect().top};
  int64_t index = std::max<int64_t>(axis->PixelToIndex(p), 0);
  // The upper limit is left out for an empty chart, where count - 1 would push the index down to
  // -1.
  if (GetDataCount() > 0) index = std::min(index, GetDataCount() - 1);
  return index;
}

// The background must come first, as it removes the old lines from the buffer. What DrawBoth then
// adds stays there for the whole drag, so the callers set both positions to the index that is to
// stay before they call this.
void CGCircleCursor::RepaintBack() {
  if (CDC* back = CGGetBackDC(this)) {
    FillBackground(back);
    DrawBoth(back);
  }
  CopyScreen(this, Screen());
}

// The line goes to the window and not into the back buffer, which is why the next CopyScreen
// removes it.
void CGCircleCursor::DrawOnWindow(int64_t index) {
  if (CDC* window = CGGetWindowDC(this)) DrawLine(window, index);
}

void CGCircleCursor::OnLButtonDown(uint32_t flags, const CGPoint64& point) {
  if (!InHitCircle(point)) {
    dragging_ = 0;
    return;
  }
  dragging_ = 1;
  const int64_t i = PointToIndex(point);
  g_dragged = 0;
  if (CDC* back = CGGetBackDC(this)) FillBackground(back);
  CopyScreen(this, Screen());
  const bool bothSet = GetFirst() != -1 && GetSecond() != -1;
  // Example: with first 40 and second 90, a Ctrl press at 70 sets both to 40 and paints that into
  // the buffer, then sets the second to 70 and draws it on the window alone. Shift does the same
  // with the roles swapped. With either position unset, both keys act as a plain press.
  if ((flags & MK_CONTROL) && bothSet) {
    g_dragged = 1;
    SetSecond(GetFirst());
    RepaintBack();
    SetSecond(i);
    DrawOnWindow(i);
  } else if ((flags & MK_SHIFT) && bothSet) {
    SetFirst(GetSecond());
    RepaintBack();
    SetFirst(i);
    DrawOnWindow(i);
  } else {
    // The buffer now holds the line at i. A following drag moves the first position, and the
    // second stays where the press was.
    SetFirst(i);
    SetSecond(i);
    RepaintBack();
  }
  // Fired after both positions are final, so a handler reads the new ones.
  FireEvent(CG_EVENT_VALUE_CHANGED);
}

void CGCircleCursor::OnMouseMove(uint32_t, const CGPoint64& point) {
  if (!dragging_) return;
  const int64_t i = PointToIndex(point);
  const int64_t current = g_dragged ? GetSecond() : GetFirst();
  // Moving within one index neither redraws nor fires an event.
  if (i == current) return;
  // The buffer has just the line that stays, so the copy wipes the moving line before it is drawn
  // at its new place.
  CopyScreen(this, Screen());
  if (g_dragged) {
    SetSecond(i);
  } else {
    SetFirst(i);
  }
  DrawOnWindow(i);
  FireEvent(CG_EVENT_VALUE_CHANGED);
}

void CGCircleCursor::OnLButtonUp(uint32_t, const CGPoint64& point) {
  if (!dragging_) return;
  CGStopTimer(this);
  const int64_t i = PointToIndex(point);
  if (g_dragged) {
    SetSecond(i);
  } else {
    SetFirst(i);
  }
  if (CGCircleGraph* graph = Graph()) {
    if (CDC* back = CGGetBackDC(graph)) {
      // The moved line has been on the window alone until now; the full repaint starts from the
      // final positions and refreshes the buffer as well.
      graph->Paint(back);
      graph->CopyToWindow();
    }
  }
}

// ---- CGNgCircleCursor

void CGNgCircleCursor::SpanOutline(POINT outer, POINT inner, double angle, int r, POINT out[14]) {
  // Seven points go round the outer end from angle - 90 to angle + 90 degrees, and seven round the
  // inner end from angle + 90 to angle + 270. For a line pointing straight up, the first half runs
  // from right over the top to left, and the second from left under the bottom to right, so the
  // outline closes without crossing itself.
  for (int k = 0; k < 7; ++k) {
    const double a = angle + (-90 + 30 * k) * kPi / 180;
    // Rows grow downwards, so the sine is subtracted; truncating towards zero keeps both sides of
    // the capsule symmetrical.
    out[k] = POINT{outer.x + static_cast<int>(std::trunc(r * std::cos(a))),
                   outer.y - static_cast<int>(std::trunc(r * std::sin(a)))};
    const double b = angle + (90 + 30 * k) * kPi / 180;
    out[7 + k] = POINT{inner.x + static_cast<int>(std::trunc(r * std::cos(b))),
                       inner.y - static_cast<int>(std::trunc(r * std::sin(b)))};
  }
}

void CGNgCircleCursor::DrawSpanMarks(CDC* dc, int64_t index, double angle, POINT centre, bool print) {
  CGCircleScreen* screen = Screen();
  if (!screen) return;
  const CGRect64& layout = print ? screen->PrintRect() : screen->Rect();
  const int64_t cy = (layout.top + layout.bottom) / 2;
  const int r = 3 * (print ? std::max(CGGetPrintScale(), 1) : 1);
  for (CGCore* c = GetNextSibling(); c; c = c->GetNextSibling()) {
    CGCircleData* data = CGCast<CGCircleData>(c);
    if (!data || (data->GetState() & 3) != 3 || !data->GetRings()) continue;
    const CGCircleYAxis* rings = data->GetRings();
    double mn = 0, mx = 0;
    int status = 0;
    data->GetMinMaxAt(index, mn, mx, status);
    if (status != 0 && status != CG_SAMPLE_OVER && status != CG_SAMPLE_UNDER) continue;
    // A logarithmic ring has no place for 0 or less. A span wholly there is skipped, and one that
    // starts there has its minimum raised to the smallest positive value. The negated tests also
    // catch NaN.
    if (rings->GetScaleKind() == CG_SCALE_LOG) {
      if (!(mx > 0)) continue;
      if (!(mn > 0)) mn = CG_SMALLEST_FLOAT;
    }
    int s1 = 0, s2 = 0;
    const int row1 = print ? rings->ValueToPrintPixelY(mn, s1) : rings->ValueToPixelY(mn, s1);
    const int row2 = print ? rings->ValueToPrintPixelY(mx, s2) : rings->ValueToPixelY(mx, s2);
    if (s1 != 0 || s2 != 0) continue;
    // An end below the centre is drawn at the centre.
    const int64_t r1 = std::max<int64_t>(cy - row1, 0), r2 = std::max<int64_t>(cy - row2, 0);
    // The ends are ordered by radius and not by value, since on a reversed scale the minimum lies
    // further out.
    const POINT outer =
        CGCirclePolarPoint(centre, angle, static_cast<int>(std::min<int64_t>(std::max(r1, r2), 1 << 20)));
    const POINT inner =
        CGCirclePolarPoint(centre, angle, static_cast<int>(std::min<int64_t>(std::min(r1, r2), 1 << 20)));
    POINT outline[14];
    SpanOutline(outer, inner, angle, r, outline);
    CGGraphPolygon(dc, outline, 14);
  }
}

void CGNgCircleCursor::DrawLine(CDC* dc, int64_t index) {
  CGCircleTrendAxis* axis = TimeAxis();
  CGCircleScreen* screen = Screen();
  // Styles 0 and 1 mark values and style 2 marks min/max spans; with other numbers nothing is
  // drawn, the line included.
  if (!dc || !axis || !screen || markStyle_ < 0 || markStyle_ > 2) return;
  int64_t first = 0, last = 0;
  if (markStyle_ == 2) {
    // Spans use the axis range unclamped, and a negative start means there is nothing to show.
    axis->GetVisibleIndexRange(first, last);
    if (first < 0 || index < first || index > last) return;
  } else {
    ShownRange(first, last, false);
    // With no data the line still stands, straight up.
    if (!(first == -1 && last == -1) && (index < first || index > last)) return;
  }
  RECT visible;
  GetVisibleRect(&visible);
  CGSetClipRect(dc, visible);
  const double angle = ScreenAngle(*axis, index);
  int outerTop = 0, innerTop = 0;
  axis->GetRadii(outerTop, innerTop);
  const POINT centre = screen->CentreInRoot();
  const CGNgCursorStyle style = CGNgGetCursorStyle(1);
  {
    CPen pen(PS_SOLID, 1, style.lineColor);
    draw::Selection<CPen> keep(dc, &pen);
    DrawRadial(dc, centre, angle, outerTop, innerTop);
  }
  CPen pen(PS_SOLID, 1, style.markColor);
  draw::Selection<CPen> keep(dc, &pen);
  dc->SelectStockObject(HOLLOW_BRUSH);
  if (markStyle_ == 2) {
    DrawSpanMarks(dc, index, angle, centre, false);
  } else if (!(first == -1 && last == -1)) {
    // Normalising is on here, so over and under samples are placed as extreme values.
    DrawCircleMarks(dc, index, angle, centre, false, 2, true);
  }
}

void CGNgCircleCursor::PrintLines(CDC* dc) {
  CGCircleTrendAxis* axis = TimeAxis();
  CGCircleScreen* screen = Screen();
  if (!dc || !axis || !screen || markStyle_ < 0 || markStyle_ > 2) return;
  int64_t first = 0, last = 0;
  int64_t order[2] = {GetFirst(), GetSecond()};
  if (markStyle_ == 2) {
    axis->GetDataIndexRange(first, last);
    // The second position is printed before the first in this style, so where they overlap the
    // first lies on top.
    order[0] = GetSecond();
    order[1] = GetFirst();
  } else {
    ShownRange(first, last, true);
    if (GetFirst() == -1) return;
  }
  int outerTop = 0, innerTop = 0;
  axis->GetPrintRadii(outerTop, innerTop);
  const POINT centre = screen->PrintCentreInRoot();
  const int s = std::max(CGGetPrintScale(), 1);
  for (int64_t index : order) {
    if (index < 0 || index < first || index > last) continue;
    double angle = 0;
    axis->IndexToAngle(index, angle);
    {
      CPen pen(PS_SOLID, 1, CGIsColorPrint() ? CG_CIRCLE_PRINT_CURSOR_COLOR : CG_BLACK);
      draw::Selection<CPen> keep(dc, &pen);
      DrawRadial(dc, centre, angle, outerTop, innerTop);
    }
    CPen pen(PS_SOLID, 1, CG_BLACK);
    draw::Selection<CPen> keep(dc, &pen);
    dc->SelectStockObject(HOLLOW_BRUSH);
    if (markStyle_ == 2) {
      DrawSpanMarks(dc, index, angle, centre, true);
    } else {
      DrawCircleMarks(dc, index, angle, centre, true, 2 * s, true);
    }
  }
}

}  // namespace ost
