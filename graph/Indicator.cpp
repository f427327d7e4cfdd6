/*
 * Draws a column of triangles, each at the height that its channel's last sample has on a value
 * axis. Layout gives all children the same box, since a pointer's height comes from the sample and
 * not from the layout. Painting runs from the column through each child to DrawPointer, which asks
 * GetPointerPosition, which in turn asks GetCurrentValue; a missing channel, sample or axis ends
 * that chain with nothing drawn.
 */
#include "graph/Indicator.h"

#include "graph/Axis.h"
#include "graph/Graph.h"
#include "ui/framework/Draw.h"

namespace ost {

CGIndicatorManager::CGIndicatorManager(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height)
    : CGGroup(parent, id, state, x, y, width, height, 0, 0, CG_DARK_GREY) {
  if (CGTrendGraph* graph = CGCast<CGTrendGraph>(parent)) graph->RegisterIndicators(this);
}

CGIndicatorManager::~CGIndicatorManager() {
  // Clears the graph's pointer only while this column is still the registered one, so deleting a
  // replaced column leaves its successor registered.
  if (CGTrendGraph* graph = CGCast<CGTrendGraph>(GetParent()); graph && graph->GetIndicators() == this) {
    graph->RegisterIndicators(nullptr);
  }
}

void CGIndicatorManager::Layout() {
  const int64_t w = GetWidth();
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
    if (CGPrimitive* e = CGCast<CGPrimitive>(c)) e->SetPosSize(0, 0, w - 2, w - 1);
  }
}

void CGIndicatorManager::Draw(CDC* dc) {
  if (!dc) return;
  RECT r;
  GetRectInRoot(&r);
  dc->FillSolidRect(r, GetBackColor());
}

void CGIndicatorManager::FillBackground(CDC* dc) {
  if (!dc || Rect().IsRectEmpty()) return;
  ClipToVisible(dc);
  Draw(dc);
}

void CGIndicatorManager::Paint(CDC* dc) {
  if (!dc || !(GetEffectiveState() & CG_STATE_VISIBLE)) return;
  RECT visible;
  GetVisibleRect(&visible);
  if (IsRectEmpty(visible)) return;
  CGSetClipRect(dc, visible);
  Draw(dc);
  CGPrimitive* front = nullptr;
  int index = GetChildCount();
  for (CGCore* c = GetLastChild(); c; c = c->GetPrevSibling()) {
    // Children that aren't primitives are counted too, so index is the zero-based place among all
    // children.
    --index;
    CGPrimitive* e = CGCast<CGPrimitive>(c);
    if (!e) continue;
    if (index == front_) {
      front = e;
      continue;
    }
    e->Paint(dc);
  }
  if (front) front->Paint(dc);
}

CGIndicator::CGIndicator(CGCore* parent, int id, uint32_t state, int width, int height, CGYAxis* axis,
                         CGChannel* channel)
    : CGPrimitive(parent, id, state, 0, 0, width, height), axis_(axis), channel_(channel) {}

void CGIndicator::GetCurrentValue(double& value, int& status) const {
  status = 3;
  if (!channel_) return;
  const int count = channel_->GetSampleCount();
  if (count > 0) channel_->GetSample(count - 1, &value, &status);
}

void CGIndicator::GetVisibleRect(RECT* out) const {
  // Uses the column's visible area because the child's own box sits at the top, while its triangle
  // can be at any height.
  if (const CGPrimitive* column = ParentElement()) {
    column->GetVisibleRect(out);
  } else {
    CGPrimitive::GetVisibleRect(out);
  }
}

void CGIndicator::DrawPointer(CDC* dc, COLORREF color) {
  if (!dc || (GetState() & CG_STATE_ACTIVE) != CG_STATE_ACTIVE) return;
  POINT p;
  int outside = 1;
  GetPointerPosition(p, outside);
  if (outside) return;
  const int w = static_cast<int>(GetWidth()), h = static_cast<int>(GetHeight());
  // With w 18, h 19 and the tip at (50, 200), the other corners are (68, 209) and (68, 191).
  const POINT triangle[3] = {{p.x, p.y}, {p.x + w, p.y + h / 2}, {p.x + w, p.y - h / 2}};
  CGDrawFilledPolygon(dc, 3, triangle, color, CG_BLACK);
}

void CGIndicator::GetPointerPosition(POINT& point, int& outside) const {
  double value = 0;
  int status = 3;
  GetCurrentValue(value, status);
  outside = 1;
  if (status != 0 || !axis_) return;
  int rowStatus = 0;
  const int y = axis_->ValueToPixelY(value, rowStatus);
  // y is still relative to the axis here; the axis origin is added only after this test.
  outside = (y < axis_->Rect().top || y >= axis_->Rect().bottom) ? 1 : 0;
  CGPoint64 origin;
  axis_->GetOriginInRoot(&origin);
  CGRect64 own;
  GetRectInRoot(&own);
  point.x = static_cast<int>(own.left);
  point.y = static_cast<int>(y + origin.y);
}

}  // namespace ost
