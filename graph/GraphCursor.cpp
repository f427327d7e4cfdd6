/*
 * Keeps two positions as sample indices of a trend plot and draws each as a vertical line with
 * small circles on the traces. A press decides which position moves, mouse moves drag it, a timer
 * scrolls the plot while the pointer is beyond its edge, and the release settles it. During a drag
 * the moving line is drawn on the window alone, so copying a strip from the back image erases it;
 * the back image must therefore hold just the resting line. The drag state is shared by all
 * cursors of the process.
 */
#include "graph/GraphCursor.h"

#include <algorithm>

#include "graph/Axis.h"
#include "graph/Graph.h"
#include "graph/GraphData.h"
#include "graph/GraphScreen.h"
#include "graph/TimeAxis.h"
#include "platform/window/WindowMessages.h"
#include "ui/framework/Draw.h"
#include "ui/framework/Root.h"

namespace ost {

namespace {

int g_moving = 0;  // 0 the first position, 1 the second
// In content coordinates, like the mouse points, so it has to be shifted whenever the plot scrolls
// under a resting pointer.
int64_t g_lastX = 0;

}  // namespace

int CGGraphCursor::MovingPosition() { return g_moving; }
int64_t CGGraphCursor::LastMouseX() { return g_lastX; }
void CGGraphCursor::ResetDragState() {
  g_moving = 0;
  g_lastX = 0;
}

CGGraphCursor::CGGraphCursor(CGCore* parent, int id, uint32_t state) : CGPrimitive(parent, id, state, 0, 0, 0, 0) {
  if (CGGraphScreen* plot = CGCast<CGGraphScreen>(parent)) plot->RegisterCursor(this);
}

CGGraphCursor::~CGGraphCursor() {
  if (CGGraphScreen* plot = Plot()) plot->UnregisterCursor(this);
}

void CGGraphCursor::Detach() {
  // Done before the base call, while the parent still leads to the plot.
  if (CGGraphScreen* plot = Plot()) plot->UnregisterCursor(this);
  CGPrimitive::Detach();
}

CGGraphScreen* CGGraphCursor::Plot() const { return CGCast<CGGraphScreen>(GetParent()); }

CGTrendAxis* CGGraphCursor::TimeAxis() const {
  CGGraphScreen* plot = Plot();
  return plot ? plot->TimeAxis() : nullptr;
}

// Returns a reference, so the mouse and timer handlers change the chosen position through it.
int64_t& CGGraphCursor::Moving() { return g_moving == 1 ? second_ : first_; }

// Limits the result to the existing samples: with 100 samples an index of 250 becomes 99. With no
// samples the upper limit is -1, and the outer maximum turns that into 0.
int64_t CGGraphCursor::IndexAt(int64_t x) const {
  const CGTrendAxis* axis = TimeAxis();
  int64_t i = axis ? axis->XToIndex(x) : 0;
  if (i == -1) i = 0;
  return std::max<int64_t>(0, std::min(i, dataCount_ - 1));
}

// The cursor is as large as the whole content, so the visible part is taken from the plot.
void CGGraphCursor::GetVisibleRect(RECT* out) const {
  if (const CGPrimitive* plot = ParentElement()) {
    plot->GetVisibleRect(out);
  } else {
    CGPrimitive::GetVisibleRect(out);
  }
}

void CGGraphCursor::GetVisiblePrintRect(RECT* out) const {
  if (const CGPrimitive* plot = ParentElement()) {
    plot->GetVisiblePrintRect(out);
  } else {
    CGPrimitive::GetVisiblePrintRect(out);
  }
}

// Covers the full content from 0, 0, which is why mouse points can be passed to the axis as
// content positions.
void CGGraphCursor::Layout() {
  if (const CGGraphScreen* plot = Plot()) {
    SetPosSize(0, 0, plot->GetContentSize().cx, plot->GetContentSize().cy);
  }
}

void CGGraphCursor::ScalePrintLayout(int scale) {
  if (const CGGraphScreen* plot = Plot()) SetPrintSize(plot->GetPrintWidth(), plot->GetPrintHeight());
}

// The point is ignored: the cursor is hit anywhere as long as all requested state bits are set.
bool CGGraphCursor::HitTest(const CGPoint64& point, uint32_t bits) const { return (GetState() & bits) == bits; }

COLORREF CGGraphCursor::GetPrintColor() const { return CGIsColorPrint() ? CG_CURSOR_LINE_COLOR : CG_BLACK; }

void CGGraphCursor::DrawBoth(CDC* dc) {
  DrawLine(dc, first_);
  DrawLine(dc, second_);
}

// An unset position or one outside the visible index range draws nothing.
void CGGraphCursor::DrawLine(CDC* dc, int64_t index) {
  const CGTrendAxis* axis = TimeAxis();
  CGGraphScreen* plot = Plot();
  if (!dc || !axis || !plot || index < 0) return;
  int64_t first = 0, last = 0;
  axis->GetVisibleIndexRange(first, last);
  if (index < first || index > last) return;
  ClipToVisible(dc);
  CGPoint64 origin;
  plot->GetOriginInRoot(&origin);
  RECT r;
  plot->GetRectInRoot(&r);
  // Index times zoom can exceed 32 bits, so the sum is limited before it is narrowed.
  const int x = static_cast<int>(std::clamp<int64_t>(axis->IndexToX(index) + origin.x, INT32_MIN, INT32_MAX));
  CGDrawLine(dc, x, r.top, x, r.bottom, 1, CG_CURSOR_LINE_COLOR);
  auto circle = [&](CGCore* c) {
    CGGraphData* painter = CGCast<CGGraphData>(c);
    if (!painter || !painter->HasEffectiveState(CG_STATE_ACTIVE) || !painter->GetValueAxis()) return;
    double value = 0;
    int status = 3;
    painter->GetValueAt(index, value, status);
    // Only these statuses carry a value to mark; with others the line has no circle on that trace.
    if (status != 0 && status != 6 && status != 7) return;
    int rowStatus = status;
    const int y = painter->GetValueAxis()->ValueToPixelY(value, rowStatus);
    // Rows outside the 16-bit range are dropped before the plot origin is added.
    if (y < -32767 || y > 32766 || rowStatus == 3) return;
    const int yy = static_cast<int>(y + origin.y);
    CGDrawEllipse(dc, RECT{x - 2, yy - 2, x + 3, yy + 3}, 1, 0, CG_CURSOR_CIRCLE_COLOR, 0);
  };
  // The siblings after the cursor come first, then those from the first child up to the cursor, so
  // the two loops together visit every other child of the plot once.
  for (CGCore* c = GetNextSibling(); c; c = c->GetNextSibling()) circle(c);
  for (CGCore* c = plot->GetFirstChild(); c && c != this; c = c->GetNextSibling()) circle(c);
}

// Copies five columns, x - 2 to x + 2, from the back image to the window, which covers the line
// and the full width of its circles.
void CGGraphCursor::EraseLine(CDC* window, CDC* back, int64_t index) {
  const CGTrendAxis* axis = TimeAxis();
  CGGraphScreen* plot = Plot();
  if (!axis || !plot || index < 0) return;
  CGPoint64 origin;
  plot->GetOriginInRoot(&origin);
  RECT r;
  plot->GetRectInRoot(&r);
  const int x = static_cast<int>(std::clamp<int64_t>(axis->IndexToX(index) + origin.x, INT32_MIN, INT32_MAX));
  CGCopyBackToWindow(this, RECT{x - 2, r.top, x + 3, r.bottom});
}

// Restores the plot background in the back image around both lines. It works from the current
// positions, so it has to run before they are changed, or the old lines stay in the image.
void CGGraphCursor::FillBackground(CDC* dc) {
  CGGraphScreen* plot = Plot();
  const CGTrendAxis* axis = TimeAxis();
  if (!dc || !plot || !axis || (first_ < 0 && second_ < 0)) return;
  RECT r;
  plot->GetRectInRoot(&r);
  CGPoint64 origin;
  plot->GetOriginInRoot(&origin);
  auto strip = [&](int64_t index) {
    if (index < 0) return;
    const int64_t x = axis->IndexToX(index) + origin.x;
    // DrawBackground takes x relative to the plot, hence the subtraction of its left edge; 2 more
    // centres the strip of 5 on the line.
    plot->DrawBackground(dc, x - r.left - 2, 5);
  };
  strip(second_);
  if (first_ != second_) strip(first_);
}

void CGGraphCursor::CopyToWindow() {
  EraseLine(CGGetWindowDC(this), CGGetBackDC(this), second_);
  if (first_ != second_) EraseLine(CGGetWindowDC(this), CGGetBackDC(this), first_);
}

void CGGraphCursor::Draw(CDC* dc) {
  if (HasEffectiveState(CG_STATE_ACTIVE)) DrawBoth(dc);
}

// Background, lines and copy must follow in this order: the first would wipe the lines, and the
// copy shows what the back image then holds.
void CGGraphCursor::RepaintBack() {
  CDC* back = CGGetBackDC(this);
  if (!back) return;
  FillBackground(back);
  DrawBoth(back);
  CopyToWindow();
}

void CGGraphCursor::DrawOnWindow(int64_t index) { DrawLine(CGGetWindowDC(this), index); }

void CGGraphCursor::EraseOnWindow(int64_t index) { EraseLine(CGGetWindowDC(this), CGGetBackDC(this), index); }

// With positions 20 and 80 and a click at 50, Ctrl gives 20 and 50, Shift gives 50 and 80, and a
// plain click gives 50 and 50. Ctrl and Shift count only when both positions are set.
void CGGraphCursor::OnLButtonDown(uint32_t flags, const CGPoint64& point) {
  const int64_t i = IndexAt(point.x);
  g_moving = 0;
  g_lastX = point.x;
  CDC* back = CGGetBackDC(this);
  if (back) FillBackground(back);
  CopyToWindow();
  const bool bothSet = first_ != -1 && second_ != -1;
  if ((flags & MK_CONTROL) && bothSet) {
    g_moving = 1;
    // Both positions are made equal for the repaint, so the back image gets only the resting line;
    // the moving one is then drawn on the window alone.
    second_ = first_;
    RepaintBack();
    second_ = i;
    DrawOnWindow(second_);
  } else if ((flags & MK_SHIFT) && bothSet) {
    first_ = second_;
    RepaintBack();
    first_ = i;
    DrawOnWindow(first_);
  } else {
    // A drag from here moves the first position, while the second stays at the click and its line
    // remains in the back image.
    first_ = second_ = i;
    RepaintBack();
  }
  FireEvent(CG_EVENT_VALUE_CHANGED);
}

void CGGraphCursor::OnMouseMove(uint32_t flags, const CGPoint64& point) {
  g_lastX = point.x;
  const CGGraphScreen* plot = Plot();
  if (plot) {
    const int64_t s = plot->GetScrollPosition().x, w = plot->GetWidth();
    // The pointer counts as outside from 3 pixels beyond either edge of the visible range; the
    // timer then keeps scrolling without further mouse moves.
    if (point.x < s - 3 || point.x >= s + w + 3) {
      CGStartTimer(this, CG_TIMER_REPEAT, 50);
    } else {
      CGStopTimer(this);
    }
  }
  const int64_t i = IndexAt(point.x);
  int64_t& moving = Moving();
  // Moves within the same sample neither repaint nor fire an event.
  if (i == moving) return;
  EraseOnWindow(moving);
  moving = i;
  DrawOnWindow(moving);
  FireEvent(CG_EVENT_VALUE_CHANGED);
}

void CGGraphCursor::OnLButtonUp(uint32_t flags, const CGPoint64& point) {
  CGStopTimer(this);
  int64_t& moving = Moving();
  DrawOnWindow(moving);
  moving = IndexAt(point.x);
  // Puts both lines into the back image, so later repaints from it keep them.
  RepaintBack();
}

void CGGraphCursor::OnTimer(int id) {
  CGGraphScreen* plot = Plot();
  CGGraph* graph = plot ? plot->Graph() : nullptr;
  if (id != CG_TIMER_REPEAT || !plot || !CGFindAncestor(this, &CGScrollManager::kClassDesc)) return;
  const int64_t s = plot->GetScrollPosition().x, w = plot->GetWidth(), c = plot->GetContentSize().cx;
  const int64_t x = g_lastX;
  // The step grows with the distance from the edge. With s = 100 and w = 500, x = 620 gives 17 and
  // x = 90 gives -7. It stays 0 when the pointer is inside or the content has reached its end on
  // that side, and the timer then stops.
  int64_t step = 0;
  if (x > s + w + 3) {
    step = s < c - w ? x - s - w - 3 : 0;
  } else if (x < s - 3 && s >= 1) {
    step = x - s + 3;
  }
  if (step == 0) {
    CGStopTimer(this);
    return;
  }
  int64_t& moving = Moving();
  const int64_t before = moving;
  const int64_t saved = moving;
  moving = -1;  // the scroll repaint leaves the moving line out
  if (graph) {
    if (CGScrollBar* bar = graph->GetHScrollBar()) {
      bar->SetValue(s + step);
      int64_t value = 0;
      // The bar's own value is used for the scroll, so the plot and the bar stay at the same
      // position.
      bar->GetValue(&value);
      graph->ScrollToX(value);
    } else {
      graph->ScrollToX(s + step);
    }
  }
  moving = saved;
  // The pointer rests on the window while the content moved under it, so its content position
  // changes by the step.
  g_lastX += step;
  EraseOnWindow(moving);
  moving = IndexAt(g_lastX);
  DrawOnWindow(moving);
  if (graph) {
    if (CGScrollBar* bar = graph->GetHScrollBar()) bar->RedrawBar();
  }
  if (moving != before) FireEvent(CG_EVENT_VALUE_CHANGED);
}

void CGGraphCursor::PrintDraw(CDC* dc, CPrintInfo* info) {
  if (HasEffectiveState(CG_STATE_ACTIVE)) PrintLines(dc);
}

void CGGraphCursor::PrintLines(CDC* dc) {
  const CGTrendAxis* axis = TimeAxis();
  CGGraphScreen* plot = Plot();
  if (!dc || !axis || !plot) return;
  const int k = CGGetPrintScale(), radius = 3 * k;
  int64_t f = 0, l = 0;
  axis->GetDataIndexRange(f, l);
  CGPoint64 origin;
  plot->GetPrintOriginInRoot(&origin);
  RECT r;
  plot->GetPrintRectInRoot(&r);
  for (int64_t index : {first_, second_}) {
    // Tested against the data range, not the visible one, and it leaves out a position below the
    // first index. Equal positions are simply printed twice at the same place.
    if (index < f || index > l) continue;
    const int x =
        static_cast<int>(std::clamp<int64_t>(axis->IndexToPixelInRange(index) + origin.x, INT32_MIN, INT32_MAX));
    CGDrawLine(dc, x, r.top, x, r.bottom, 2, GetPrintColor());
    for (int i = 0; CGGraphData* painter = plot->GetPainter(i); ++i) {
      if (!painter->HasEffectiveState(CG_STATE_ACTIVE) || !painter->GetValueAxis()) continue;
      double value = 0;
      int status = 3;
      painter->GetValueAt(index, value, status);
      // Circles follow the screen's rule: only samples that have a value.
      if (status != 0 && status != 6 && status != 7) continue;
      int rowStatus = status;
      const int row = painter->GetValueAxis()->ValueToPrintPixelY(value, rowStatus);
      if (rowStatus != 0 || row < -32767 || row > 32766) continue;
      const int y = static_cast<int>(row + origin.y);
      // An arc over a full turn of 2 pi makes the circle. With a print scale of 4 the radius is 12
      // and the box is 25 wide, centred on the line.
      CGDrawArc(dc, RECT{x - radius, y - radius, x + radius + 1, y + radius + 1}, 0, 6.283185307179586, 2, CG_BLACK);
    }
  }
}

}  // namespace ost
