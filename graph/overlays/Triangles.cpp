// The triangle strip of marks and cursors.
#include "graph/overlays/Triangles.h"

#include <algorithm>
#include <limits>

#include "platform/gdi/DC.h"
#include "platform/gdi/GdiObjects.h"
#include "ui/framework/Draw.h"

namespace ost {

namespace {

constexpr COLORREF kStripGrey = RGB(94, 94, 94);
constexpr COLORREF kCursorColour = RGB(0, 255, 255);
constexpr COLORREF kPrintBlack = 0x02000000;

// Half the int range leaves room for DrawTriangle to add or subtract half the strip height without
// overflow.
int ClampInt(int64_t x) {
  return static_cast<int>(
      std::clamp<int64_t>(x, std::numeric_limits<int>::min() / 2, std::numeric_limits<int>::max() / 2));
}

}  // namespace

CGTriangles::CGTriangles(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height,
                         INgMarkList* marks, int64_t firstCursor, int64_t secondCursor, int64_t minimum,
                         int64_t maximum)
    : CGPrimitive(parent, id, state, x, y, width, height),
      marks_(marks),
      firstCursor_(firstCursor),
      secondCursor_(secondCursor),
      minimum_(minimum),
      maximum_(maximum) {}

// With left 10, width 102 and a range of 0 to 200 the scale is 100 / 200 = 0.5, so position 100
// gives 10 + 1 + 50 = 61 and position 200 gives 111, the strip's last pixel column.
int64_t CGTriangles::PositionToX(int64_t position, int64_t left, int64_t width) const {
  if (maximum_ == minimum_) return 0;
  // Both ends become doubles before the subtraction, so a very wide range cannot overflow int64_t.
  const double scale = static_cast<double>(width - 2) / (static_cast<double>(maximum_) - static_cast<double>(minimum_));
  const double x = static_cast<double>(left) + 1.0 + scale * (static_cast<double>(position) - static_cast<double>(minimum_));
  // Positions outside the range are not rejected; the clamp keeps the conversion to an integer
  // defined for them.
  return static_cast<int64_t>(std::clamp(x, -1.0e9, 1.0e9));
}

// The apex points down at x on the bottom edge, and the top edge reaches half the height to each
// side: a strip 10 high gives a triangle from x - 5 to x + 5.
void CGTriangles::DrawTriangle(CDC* dc, int64_t x, int top, int bottom, COLORREF colour, bool print) const {
  const int h = bottom - top;
  const int cx = ClampInt(x);
  const POINT points[3] = {{cx - h / 2, top}, {cx, bottom}, {cx + h / 2, top}};
  CPen pen(PS_SOLID, 1, kStripGrey);
  CBrush brush(colour);
  CPen* oldPen = dc->SelectObject(&pen);
  CBrush* oldBrush = dc->SelectObject(&brush);
  dc->Polygon(points, 3);
  if (print) {
    // Outlined once more without a fill.
    dc->SelectStockObject(NULL_BRUSH);
    dc->Polygon(points, 3);
  }
  // The old objects go back before pen and brush are destroyed, as GDI must not delete an object
  // still selected.
  dc->SelectObject(oldBrush);
  dc->SelectObject(oldPen);
}

// Marks come first and cursors last, so a cursor covers a mark at the same place.
void CGTriangles::Draw(CDC* dc) {
  if (!dc) return;
  RECT r;
  GetRectInRoot(&r);
  CBrush background(kStripGrey);
  dc->FillRect(r, &background);
  const int64_t width = r.right - r.left;
  if (marks_) {
    const int count = marks_->GetMarkListSize();
    for (int i = 0; i < count; ++i) {
      SNgMarkListEntry entry;
      if (!marks_->GetMarkListEntry(i, &entry)) continue;
      // While group_ is still -1, only marks of group -1 pass.
      if (entry.group != group_ && entry.group != -1) continue;
      DrawTriangle(dc, PositionToX(entry.dataNumber, r.left, width), r.top, r.bottom, entry.colour, false);
    }
  }
  // A first cursor that is not set leaves both cursor triangles out.
  if (firstCursor_ < 0) return;
  DrawTriangle(dc, PositionToX(firstCursor_, r.left, width), r.top, r.bottom, kCursorColour, false);
  if (secondCursor_ >= 0)
    DrawTriangle(dc, PositionToX(secondCursor_, r.left, width), r.top, r.bottom, kCursorColour, false);
}

// Paper gets just the cursors, without background or marks, and each cursor is tested by itself.
void CGTriangles::PrintDraw(CDC* dc, CPrintInfo* info) {
  if (!dc) return;
  RECT r;
  GetPrintRectInRoot(&r);
  const int64_t width = r.right - r.left;
  const COLORREF colour = CGIsColorPrint() ? kCursorColour : kPrintBlack;
  for (int64_t p : {firstCursor_, secondCursor_}) {
    if (p >= 0) DrawTriangle(dc, PositionToX(p, r.left, width), r.top, r.bottom, colour, true);
  }
}

}  // namespace ost
