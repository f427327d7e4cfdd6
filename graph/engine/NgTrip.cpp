/*
 * Places, draws, prints and hit-tests the label that marks a trip value beside its Y axis. The
 * value is turned into a row by the axis, while the horizontal position and width come from the
 * parent column, or from the trip itself without one. Screen drawing and hit testing share one
 * placement method, so the clickable area follows the drawn label; printing has a matching method
 * in print coordinates. All three do nothing while the trip or its axis is hidden, or while the
 * value lies outside the axis area. Mouse moves that change the value are passed on as an event.
 */
#include "graph/engine/NgTrip.h"

#include <algorithm>

#include "graph/engine/NgGraphScreen.h"
#include "graph/engine/NgYAxis.h"
#include "ui/framework/Draw.h"
#include "ui/framework/DrawScopes.h"
#include "ui/framework/FontSizeType.h"
#include "ui/framework/Root.h"

namespace ost {

namespace {

SIZE TextSize(CDC* dc, CGFont* font, const CString& text) {
  draw::Selection<CFont> selection(dc, CGFont::GetFont(font));
  return dc->GetTextExtent(text);
}

}  // namespace

CGNgTrip::CGNgTrip(CGCore* parent, int id, uint32_t state, CGYAxis* owner, COLORREF color, int fontHeight, double value)
    : CGTrip(parent, id, state, owner, color, fontHeight, value) {}

// A null source leaves the present axis in place.
void CGNgTrip::SetValueAxis(int index, const INgValueAxes* axes) {
  if (axes) SetAxis(axes->GetYAxisAt(index));
}

CGNgYAxis* CGNgTrip::GetNgAxis() const { return CGCast<CGNgYAxis>(GetAxis()); }

// Both the trip and its axis must be visible; a trip without a CGNgYAxis is never active.
bool CGNgTrip::IsActive() const {
  const CGNgYAxis* axis = GetNgAxis();
  return CGHasState(this, CG_STATE_VISIBLE) && axis && CGHasState(axis, CG_STATE_VISIBLE);
}

int CGNgTrip::LabelHeight() { return CGFontSizeType::IsNormal() ? 12 : 24; }

int CGNgTrip::ColumnWidth() const {
  const CGPrimitive* column = CGCast<CGPrimitive>(GetParent());
  return static_cast<int>(column ? column->GetWidth() : GetWidth());
}

// Compares the plain sum of the channels (0 to 765) with 384: grey 128,128,128 sums to exactly 384
// and gets white, 129,128,128 gets black.
COLORREF CGNgTrip::ContrastColor(COLORREF background) {
  const int sum = GetRValue(background) + GetGValue(background) + GetBValue(background);
  return sum > 384 ? CG_BLACK : CG_WHITE;
}

COLORREF CGNgTrip::GetPrintColor() const { return CGIsColorPrint() ? GetForeColor() : CG_BLACK; }

// Without an axis the result stays at (0, 0) and outside. Otherwise the point is filled in even
// when outside is true, so callers must test the flag before using it.
void CGNgTrip::GetLabelPlace(POINT& point, bool& outside) const {
  outside = true;
  point = POINT{};
  const CGNgYAxis* axis = GetNgAxis();
  if (!axis) return;
  double value = 0.0;
  GetValue(&value);
  int status = 0;
  const int y = axis->ValueToPixelY(value, status);
  CGRect64 area;
  axis->GetRectInRoot(&area);
  // The last row of the area does not count: for an area from 10 to 110, y = 108 is inside and 109
  // is outside.
  outside = status != 0 || y < area.top || y >= area.bottom - 1;
  CGRect64 column;
  if (const CGPrimitive* parent = CGCast<CGPrimitive>(GetParent())) {
    parent->GetRectInRoot(&column);
  } else {
    GetRectInRoot(&column);
  }
  // Root coordinates are 64-bit but POINT holds 32-bit values, so the column's left edge is
  // clamped before the cast.
  point = POINT{static_cast<int>(std::clamp<int64_t>(column.left, INT32_MIN, INT32_MAX)), y};
}

void CGNgTrip::GetPrintLabelPlace(POINT& point, bool& outside) const {
  outside = true;
  point = POINT{};
  const CGNgYAxis* axis = GetNgAxis();
  if (!axis) return;
  double value = 0.0;
  GetValue(&value);
  int status = 0;
  const int y = axis->ValueToPrintPixelY(value, status);
  CGRect64 area;
  axis->GetPrintRectInRoot(&area);
  outside = status != 0 || y < area.top || y >= area.bottom - 1;
  CGRect64 column;
  if (const CGPrimitive* parent = CGCast<CGPrimitive>(GetParent())) {
    parent->GetPrintRectInRoot(&column);
  } else {
    GetPrintRectInRoot(&column);
  }
  point = POINT{static_cast<int>(std::clamp<int64_t>(column.left, INT32_MIN, INT32_MAX)), y};
}

// Shrinks the font one unit at a time until the text fits. Height 1 is returned even if the text
// is still too wide, so the loop ends for any room, negative included.
int CGNgTrip::FitFontHeight(CDC* dc, const CString& text, int start, int room) {
  int height = std::max(start, 1);
  while (height > 1 && TextSize(dc, CGGetFont(height, 0, 0), text).cx > room) --height;
  return height;
}

void CGNgTrip::DrawLabel(CDC* dc) { DrawLabelIn(dc, ContrastColor(GetBackColor())); }

void CGNgTrip::DrawLabelIn(CDC* dc, COLORREF color) {
  if (!dc || !IsActive()) return;
  POINT p;
  bool outside = true;
  GetLabelPlace(p, outside);
  if (outside) return;
  CString text;
  FormatLabel(text);
  const int w = ColumnWidth(), h = LabelHeight();
  // Drawing also stores the label's size in the trip itself.
  SetSize(w, h);
  CGFont* font = CGGetFont(FitFontHeight(dc, text, h, w - 4), 0, 0);
  const int th = TextSize(dc, font, text).cy;
  const int x = p.x, y = p.y;
  const COLORREF fill = GetBackColor();
  const CGPrimitive* column = CGCast<CGPrimitive>(GetParent());
  CGRect64 top;
  if (column) column->GetRectInRoot(&top);
  // In the Large mode h is 24, so with a column top at 100 a value at y = 111 would reach up to
  // 99. The label then hangs below the line, from y to y + h, instead of being centred on it.
  if (!CGFontSizeType::IsNormal() && column && y - h / 2 < top.top) {
    const POINT shape[5] = {{x, y}, {x + 3, y + 4}, {x + 3, y + h}, {x + w - 1, y + h}, {x + w - 1, y}};
    CGDrawFilledPolygon(dc, 5, shape, fill, color);
    CGDrawTextAt(dc, x + w - 2, y + h - (h - th) / 2 + 1, TA_BOTTOM | TA_RIGHT, color, font, text);
    return;
  }
  const POINT shape[7] = {{x + 3, y - h / 2},     {x + 3, y - 2},        {x, y}, {x + 3, y + 2}, {x + 3, y + h / 2},
                          {x + w - 1, y + h / 2}, {x + w - 1, y - h / 2}};
  CGDrawFilledPolygon(dc, 7, shape, fill, color);
  // Text is aligned by its bottom, so half of the spare height is taken off to centre it: with h =
  // 12 and th = 10 the bottom lies at y + 6 - 1 + 1.
  CGDrawTextAt(dc, x + w - 2, y + h / 2 - (h - th) / 2 + 1, TA_BOTTOM | TA_RIGHT, color, font, text);
}

// Uses the column's visible area, since the label is laid out across the column's width and not
// the trip's own rectangle.
void CGNgTrip::GetVisiblePrintRect(RECT* out) const {
  if (const CGPrimitive* column = CGCast<CGPrimitive>(GetParent())) {
    column->GetVisiblePrintRect(out);
  } else {
    CGPrimitive::GetVisiblePrintRect(out);
  }
}

void CGNgTrip::PrintDraw(CDC* dc, CPrintInfo* info) {
  if (!dc || !IsActive()) return;
  RECT visible;
  GetVisiblePrintRect(&visible);
  if (IsRectEmpty(visible)) return;
  POINT p;
  bool outside = true;
  GetPrintLabelPlace(p, outside);
  if (outside) return;
  CGSetClipRect(dc, visible);
  const int s = std::max(CGGetPrintScale(), 1);
  const COLORREF k = GetPrintColor();
  CString text;
  FormatLabel(text);
  const int h0 = 12 * s;
  const CGPrimitive* column = CGCast<CGPrimitive>(GetParent());
  const int pw = static_cast<int>(column ? column->GetPrintWidth() : GetPrintWidth());
  // The box height is measured at the full 12 * s, while the text is drawn at h0 - 1 or smaller,
  // so it fits between the outlines.
  const int ph = TextSize(dc, CGGetFont(h0, 0, 0), text).cy;
  CGFont* font = CGGetFont(FitFontHeight(dc, text, h0 - 1, pw - 4 * s), 0, 0);
  // Arrow depth and half-height grow with the label but never drop below 2 * s: with s = 4 and pw
  // = 200, u is max(8, 10) = 10.
  const int u = std::max(2 * s, pw / 20), v = std::max(2 * s, ph / 10);
  const int x = p.x, y = p.y;
  const POINT shape[7] = {{x + u, y - ph / 2},     {x + u, y - v},      {x, y},
                          {x + u, y + v},          {x + u, y + ph / 2}, {x + pw - 1, y + ph / 2},
                          {x + pw - 1, y - ph / 2}};
  CGDrawFilledPolygon(dc, 7, shape, CG_WHITE, k);
  CGDrawTextAt(dc, x + pw - 1 - 2 * s, y + ph / 2, TA_BOTTOM | TA_RIGHT, k, font, text);
}

// Every state bit in bits must be set on the trip. The base test works on the object's own
// rectangle, so the trip is first moved to where the label is drawn, and it keeps the last
// position tried.
bool CGNgTrip::HitTest(const CGPoint64& point, uint32_t bits) const {
  if (!IsActive() || (GetState() & bits) != bits) return false;
  POINT p;
  bool outside = true;
  GetLabelPlace(p, outside);
  if (outside) return false;
  CGPoint64 origin;
  if (const CGPrimitive* parent = CGCast<CGPrimitive>(GetParent())) {
    parent->GetOriginInRoot(&origin);
    CGPoint64 offset;
    parent->GetChildOffset(&offset);
    // Child positions include the parent's offset. With the origin at 500, an offset of 20 and a
    // label at 500, lx becomes 20.
    origin = CGPoint64(origin.x - offset.x, origin.y - offset.y);
  }
  const int64_t lx = p.x - origin.x, ly = p.y - origin.y;
  const int64_t w = ColumnWidth(), h = LabelHeight();
  // Centred on the line; in the Large mode also hanging below it.
  auto* self = const_cast<CGNgTrip*>(this);
  self->SetPosSize(lx, ly - h / 2, w, h);
  if (CGPrimitive::HitTest(point, bits)) return true;
  if (CGFontSizeType::IsNormal()) return false;
  self->SetPosSize(lx, ly, w, h);
  return CGPrimitive::HitTest(point, bits);
}

// The base class handles the move; comparing the value before and after keeps moves that change
// nothing from firing the event.
void CGNgTrip::OnMouseMove(uint32_t flags, const CGPoint64& point) {
  double before = 0.0, after = 0.0;
  GetValue(&before);
  CGTrip::OnMouseMove(flags, point);
  GetValue(&after);
  // The trip column's handlers follow the value while the mouse moves.
  if (after != before) FireEvent(CG_EVENT_CLICKED);
}

}  // namespace ost
