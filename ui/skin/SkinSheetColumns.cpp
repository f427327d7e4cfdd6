/*
 * Paints label and digital cells in the sheet skin: each cell is first filled and framed over its
 * whole rectangle, then its text goes into what is left inside the frame. Draw walks the visible
 * rows and DrawRow repaints a single one; both end in the same cell routine, so a row looks alike
 * either way.
 */
#include "ui/skin/SkinSheetColumns.h"

#include "ui/framework/Draw.h"

namespace ost {

namespace {

// The cell shrunk by the frame width on every side.
RECT Inner(const RECT& r, int frameWidth) {
  // A negative width counts as 0, so the text rectangle never grows beyond the cell.
  const int f = frameWidth > 0 ? frameWidth : 0;
  return RECT{r.left + f, r.top + f, r.right - f, r.bottom - f};
}

void DrawTextCell(CDC* dc, const RECT& r, bool selected, int64_t row, uint32_t rowState, int frameWidth, int margin,
                  int alignment, CGFont* font, const CString& text) {
  // The fill covers the whole cell, so it has to come before the text. With frame width 1 and
  // margin 4, left-aligned text in a cell starting at x 0 begins at x 5.
  CGSkSheet::DrawSkinFrame(dc, r, selected, CGSkEvenRow(row), frameWidth);
  CGSkSheet::DrawSkinText(dc, Inner(r, frameWidth), selected, rowState, margin, alignment, font, text);
}

}  // namespace

// ---- CGSkSLabels

void CGSkSLabels::DrawSkinCell(CDC* dc, const RECT& r, int64_t row, const CString& text) {
  DrawTextCell(dc, r, IsRowSelected(row), row, GetRowState(row), GetFrameWidth(), 4, GetAlignment(), GetFont(), text);
}

void CGSkSLabels::DrawRow(CDC* dc, int64_t row) {
  if (!dc || row < 0 || row >= GetRowCount() || !HasEffectiveState(CG_STATE_VISIBLE)) return;
  RECT r;
  GetRowRect(row, &r);
  DrawSkinCell(dc, r, row, Label(row));
}

void CGSkSLabels::Draw(CDC* dc) {
  if (!dc) return;
  ForEachVisibleRow([&](int64_t row, const RECT& r) { DrawSkinCell(dc, r, row, Label(row)); });
}

// ---- CGSkSDigitals

void CGSkSDigitals::DrawRow(CDC* dc, int64_t row) {
  if (!dc || row < 0 || row >= GetRowCount() || !HasEffectiveState(CG_STATE_VISIBLE)) return;
  RECT r;
  GetRowRect(row, &r);
  CString text;
  GetRowValueText(row, &text);
  DrawTextCell(dc, r, IsRowSelected(row), row, GetRowState(row), GetFrameWidth(), 5, CG_ALIGN_RIGHT, GetFont(), text);
}

void CGSkSDigitals::Draw(CDC* dc) {
  if (!dc) return;
  ForEachVisibleRow([&](int64_t row, const RECT& r) {
    CString text;
    GetRowValueText(row, &text);
    DrawTextCell(dc, r, IsRowSelected(row), row, GetRowState(row), GetFrameWidth(), 5, CG_ALIGN_RIGHT, GetFont(),
                 text);
  });
}

}  // namespace ost
