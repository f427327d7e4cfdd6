#include "ui/framework/Group.h"

#include <algorithm>

namespace ost {

CGGroup::CGGroup(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height, uint32_t frameStyle,
                 int filled, COLORREF backColor)
    : CGPrimitive(parent, id, state, x, y, width, height),
      frameStyle_(frameStyle),
      filled_(filled),
      backColor_(backColor) {}

COLORREF CGGroup::GetBackColor() const {
  const CGPrimitive* parent = ParentElement();
  if ((filled_ && backColor_ != CG_INHERIT_COLOR) || !parent) return backColor_;
  return parent->GetBackColor();
}

int CGGroup::SetFontSize(int size) {
  int result = 0;
  for (int i = GetChildCount() - 1; i >= 0; --i) {
    if (CGPrimitive* e = CGCast<CGPrimitive>(GetChild(i))) result |= e->SetFontSize(size);
  }
  return result;
}

void CGGroup::SetRange(int minimum, int maximum) {
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
    if (CGPrimitive* e = CGCast<CGPrimitive>(c)) e->SetRange(minimum, maximum);
  }
}

void CGGroup::SetRange(double minimum, double maximum) {
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
    if (CGPrimitive* e = CGCast<CGPrimitive>(c)) e->SetRange(minimum, maximum);
  }
}

void CGGroup::SetDataSource(CGCore* source) {
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
    if (CGPrimitive* e = CGCast<CGPrimitive>(c)) e->SetDataSource(source);
  }
}

int CGGroup::CountChildrenByClassAndState(const CGClassDesc* kind, uint32_t bits) const {
  int n = 0;
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
    if (CGIsKindOf(c, kind) && CGHasState(CGCast<CGPrimitive>(c), bits)) ++n;
  }
  return n;
}

CGPrimitive* CGGroup::FindChildByClassAndState(const CGClassDesc* kind, uint32_t bits, int n) const {
  if (n < 0) return nullptr;
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
    CGPrimitive* e = CGCast<CGPrimitive>(c);
    if (CGIsKindOf(c, kind) && CGHasState(e, bits) && n-- == 0) return e;
  }
  return nullptr;
}

// ---- CGRowColumn

// One arrangement: on the layout rectangles (screen) or on the print rectangles (paper), with
// the container's size and the margins and spacing scaled for the pass.
struct CGRowColumn::Pass {
  bool print;
  int64_t width;
  int64_t height;
  int64_t spacing;
  int64_t left;
  int64_t top;
  int64_t right;
  int64_t bottom;

  int64_t WidthOf(const CGPrimitive* e) const { return print ? e->GetPrintWidth() : e->GetWidth(); }
  int64_t HeightOf(const CGPrimitive* e) const { return print ? e->GetPrintHeight() : e->GetHeight(); }
  void Place(CGPrimitive* e, int64_t x, int64_t y, int64_t w, int64_t h) const {
    if (print) {
      e->SetPrintPosSize(x, y, w, h);
    } else {
      e->SetPosSize(x, y, w, h);
    }
  }
  void Move(CGPrimitive* e, int64_t x, int64_t y) const {
    if (print) {
      e->MovePrintTo(x, y);
    } else {
      e->MoveTo(x, y);
    }
  }
  // The rectangle of the pass, to write one edge of it directly.
  CGRect64 RectOf(const CGPrimitive* e) const {
    CGRect64 r;
    if (print) {
      e->GetPrintRect(&r);
    } else {
      e->GetRect(&r);
    }
    return r;
  }
  void SetRectOf(CGPrimitive* e, const CGRect64& r) const {
    if (print) {
      e->SetPrintRect(r);
    } else {
      e->SetRect(r);
    }
  }
};

namespace {

// The frame width of a frame style: its low 16 bits (a groove's flag is no part of the margin).
int FrameWidth(uint32_t frameStyle) { return static_cast<int>(frameStyle & 0xFFFF); }

CGPrimitive* VisibleElement(CGCore* c) {
  CGPrimitive* e = CGCast<CGPrimitive>(c);
  return CGHasState(e, CG_STATE_VISIBLE) ? e : nullptr;
}

}  // namespace

CGRowColumn::CGRowColumn(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height,
                         uint32_t frameStyle, int filled, COLORREF backColor, int kind, uint32_t flags)
    : CGGroup(parent, id, state, x, y, width, height, frameStyle, filled, backColor),
      layoutKind(kind),
      marginTop(FrameWidth(frameStyle)),
      marginBottom(FrameWidth(frameStyle)),
      marginLeft(FrameWidth(frameStyle)),
      marginRight(FrameWidth(frameStyle)),
      layoutFlags(flags) {}

void CGRowColumn::SetMargins(int space, int left, int top, int right, int bottom) {
  spacing = space;
  marginLeft = left;
  marginTop = top;
  marginRight = right;
  marginBottom = bottom;
}

void CGRowColumn::Layout() {
  if (!GetFirstChild()) return;
  switch (layoutKind) {
    case CG_LAYOUT_ROWS: LayoutRows(); break;
    case CG_LAYOUT_COLUMNS: LayoutColumns(); break;
    default:
      Arrange(Pass{false, GetWidth(), GetHeight(), spacing, marginLeft, marginTop, marginRight, marginBottom});
      break;
  }
}

void CGRowColumn::LayoutRows() {
  ArrangeLines(Pass{false, GetWidth(), GetHeight(), spacing, marginLeft, marginTop, marginRight, marginBottom}, false);
}

void CGRowColumn::LayoutColumns() {
  ArrangeLines(Pass{false, GetWidth(), GetHeight(), spacing, marginLeft, marginTop, marginRight, marginBottom}, true);
}

void CGRowColumn::ScalePrintLayout(int scale) {
  if (!GetFirstChild()) return;
  ScaleChildrenPrintSize(scale);
  const int64_t s = scale;
  Arrange(Pass{true, GetPrintWidth(), GetPrintHeight(), spacing * s, marginLeft * s, marginTop * s, marginRight * s,
               marginBottom * s});
}

void CGRowColumn::Arrange(const Pass& pass) {
  switch (layoutKind) {
    case CG_LAYOUT_ROWS:
    case CG_LAYOUT_COLUMNS: ArrangeLines(pass, layoutKind == CG_LAYOUT_COLUMNS); break;
    case CG_LAYOUT_LEFT_TO_RIGHT:
    case CG_LAYOUT_RIGHT_TO_LEFT:
    case CG_LAYOUT_TOP_TO_BOTTOM:
    case CG_LAYOUT_BOTTOM_TO_TOP: ArrangeSequence(pass); break;
    default: break;
  }
}

// Rows (kind 1) and columns (kind 2) are one arrangement along a main axis (x for rows, y for
// columns) that wraps into the next line along the cross axis.
void CGRowColumn::ArrangeLines(const Pass& p, bool columnsFirst) {
  const bool t = columnsFirst;
  const int64_t mainLength = t ? p.height : p.width, crossLength = t ? p.width : p.height;
  const int64_t mainStart = t ? p.top : p.left, mainEnd = t ? p.bottom : p.right;
  const int64_t crossStart = t ? p.left : p.top, crossEnd = t ? p.right : p.bottom;
  auto mainOf = [&](const CGPrimitive* e) { return t ? p.HeightOf(e) : p.WidthOf(e); };
  auto crossOf = [&](const CGPrimitive* e) { return t ? p.WidthOf(e) : p.HeightOf(e); };
  auto place = [&](CGPrimitive* e, int64_t u, int64_t v, int64_t du, int64_t dv) {
    if (t) {
      p.Place(e, v, u, dv, du);
    } else {
      p.Place(e, u, v, du, dv);
    }
  };
  if (!layoutFlags) {  // flow
    int64_t u = mainStart, v = crossStart, lineExtent = 0;
    for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
      CGPrimitive* e = VisibleElement(c);
      if (!e) continue;
      const int64_t du = mainOf(e), dv = crossOf(e);
      if (mainLength - mainEnd < u + du) {
        u = mainStart;
        v += lineExtent + p.spacing;
        lineExtent = dv;
      } else {
        lineExtent = std::max(lineExtent, dv);
      }
      if (t) {
        p.Move(e, v, u);
      } else {
        p.Move(e, u, v);
      }
      u += du + p.spacing;
    }
    return;
  }
  if (columns < 1 || rows < 1) {  // one line across the whole cross extent
    int64_t u = mainStart;
    for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
      CGPrimitive* e = VisibleElement(c);
      if (!e) continue;
      const int64_t du = mainOf(e);
      place(e, u, crossStart, du, crossLength - crossEnd - crossStart);
      u += du + p.spacing;
    }
    return;
  }
  const int64_t cellWidth = (p.width - (columns - 1) * p.spacing - p.left - p.right) / columns;
  const int64_t cellHeight = (p.height - (rows - 1) * p.spacing - p.bottom - p.top) / rows;
  const int64_t cellMain = t ? cellHeight : cellWidth, cellCross = t ? cellWidth : cellHeight;
  int64_t u = mainStart, v = crossStart;
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
    CGPrimitive* e = CGCast<CGPrimitive>(c);
    if (!e) continue;
    if (CGHasState(e, CG_STATE_VISIBLE)) {
      place(e, u, v, cellMain, cellCross);
      u += cellMain + p.spacing;
    }
    // Invisible children take the line test too, so a cell after them may start a new line.
    if (mainLength - mainEnd < u + cellMain) {
      u = mainStart;
      v += cellCross + p.spacing;
    }
  }
}

void CGRowColumn::ArrangeSequence(const Pass& p) {
  const bool horizontal = layoutKind == CG_LAYOUT_LEFT_TO_RIGHT || layoutKind == CG_LAYOUT_RIGHT_TO_LEFT;
  const bool forward = layoutKind == CG_LAYOUT_LEFT_TO_RIGHT || layoutKind == CG_LAYOUT_TOP_TO_BOTTOM;
  int64_t n = 0;
  CGPrimitive* last = nullptr;
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
    if (CGPrimitive* e = VisibleElement(c)) {
      ++n;
      last = e;
    }
  }
  const bool divide = (layoutFlags & CG_LAYOUT_DIVIDE_EQUALLY) != 0;
  const int64_t room = horizontal ? p.width - p.right - p.left : p.height - p.bottom - p.top;
  const int64_t share = (divide && n > 0) ? (room - (n - 1) * p.spacing) / n : 0;

  int64_t pos = forward ? (horizontal ? p.left : p.top) : (horizontal ? p.width - p.right : p.height - p.bottom);
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
    CGPrimitive* e = VisibleElement(c);
    if (!e) continue;
    const int64_t extent = divide ? share : (horizontal ? p.WidthOf(e) : p.HeightOf(e));
    const int64_t start = forward ? pos : pos - extent;
    if (horizontal) {
      p.Place(e, start, p.top, extent, p.height - p.top - p.bottom);
    } else {
      p.Place(e, p.left, start, p.width - p.right - p.left, extent);
    }
    pos = forward ? pos + extent + p.spacing : pos - (extent + p.spacing);
  }
  if (last && !divide && (layoutFlags & CG_LAYOUT_STRETCH_LAST)) {
    CGRect64 r = p.RectOf(last);
    switch (layoutKind) {
      case CG_LAYOUT_LEFT_TO_RIGHT: r.right = p.width - p.right; break;
      case CG_LAYOUT_RIGHT_TO_LEFT: r.left = p.left; break;
      case CG_LAYOUT_TOP_TO_BOTTOM: r.bottom = p.height - p.bottom; break;
      default: r.top = p.top; break;
    }
    p.SetRectOf(last, r);
  }
}

}  // namespace ost
