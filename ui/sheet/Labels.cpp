/*
 * Draws, prints and edits sheet columns whose rows hold text: plain labels, entry texts and push
 * buttons. In the first two, a full draw and a single-row redraw share one cell routine, while
 * printing has its own black-lined form. The button column has two looks per row and keeps the
 * press in the armed flag: button down sets it, moves update it, and button up acts only if it is
 * still set.
 */
#include "ui/sheet/Labels.h"

#include "ui/framework/Draw.h"
#include "ui/framework/FrameworkText.h"
#include "ui/framework/Root.h"

namespace ost {

COLORREF CGSheetCellFill(bool selected) { return selected ? SheetColors().selectedCell : SheetColors().cell; }

void CGDrawSheetCellFace(CDC* dc, const RECT& r, int frameWidth, bool selected) {
  const SSheetColors& c = SheetColors();
  // Without a frame the outermost pixel on every side stays unpainted. A cell two pixels wide has
  // no inside left, so nothing is filled.
  if (frameWidth > 0) {
    CGFillRect3D(dc, r, frameWidth, CGSheetCellFill(selected), c.cellEdgeTopLeft, c.cellEdgeBottomRight);
  } else {
    const RECT inner{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
    if (!IsRectEmpty(inner)) dc->FillSolidRect(inner, CGSheetCellFill(selected));
  }
}

namespace {

// Clips to the column's visible rectangle (DrawRow may be called outside a Paint).
void ClipToColumn(CDC* dc, CGPrimitive* column) {
  RECT visible;
  column->GetVisibleRect(&visible);
  CGSetClipRect(dc, visible);
}

}  // namespace

// ---- CGSLabels

CGSLabels::CGSLabels(CGCore* parent, int id, uint32_t state, int hasRowStates, int width, int frameWidth, int alignment,
                     int fontSize, unsigned titleId)
    : CGSheetArray(parent, id, state, hasRowStates, width, frameWidth, fontSize, titleId), alignment_(alignment) {
  RegisterRowArray(&labels_);
}

CGSLabels::CGSLabels(CGCore* parent, int id, uint32_t state, int hasRowStates, int width, int frameWidth, int fontSize,
                     const char16_t* title)
    : CGSheetArray(parent, id, state, hasRowStates, width, frameWidth, fontSize, title), alignment_(CG_ALIGN_LEFT) {
  RegisterRowArray(&labels_);
}

void CGSLabels::SetRowText(int64_t row, const CString& text) {
  // A row outside the column is ignored without notice.
  if (row >= 0 && row < GetRowCount()) labels_.Set(row, text);
}

void CGSLabels::GetRowText(int64_t row, CString* out) const {
  // For a row out of range the output keeps what it held, so a caller must not take it as the
  // row's text.
  if (row >= 0 && row < GetRowCount()) *out = labels_.At(row);
}

int CGSLabels::SetAlignment(int alignment) {
  alignment_ = alignment;
  return 1;
}

void CGSLabels::DrawCell(CDC* dc, const RECT& r, int64_t row) {
  const bool selected = IsRowSelected(row);
  CGDrawSheetCellFace(dc, r, GetFrameWidth(), selected);
  CGDrawTextInRect(dc, r, 4, alignment_, SheetCellTextColorFor(GetRowOwnState(row), selected), GetFont(),
                   labels_.At(row), 1);
}

void CGSLabels::DrawRow(CDC* dc, int64_t row) {
  if (!dc || row < 0 || row >= GetRowCount() || !HasEffectiveState(CG_STATE_VISIBLE)) return;
  ClipToColumn(dc, this);
  RECT r;
  GetRowRect(row, &r);
  DrawCell(dc, r, row);
}

void CGSLabels::Draw(CDC* dc) {
  if (!dc) return;
  ForEachVisibleRow([&](int64_t row, const RECT& r) { DrawCell(dc, r, row); });
}

void CGSLabels::PrintDraw(CDC* dc, CPrintInfo* info) {
  if (!dc) return;
  // The five-unit margin grows with the print scale, so it keeps its proportion on paper: scale 4
  // makes it 20.
  const int margin = 5 * CGGetPrintScale();
  ForEachPrintedRow([&](int64_t row, const RECT& r) {
    // With only the bottom and right sides, adjoining rows do not draw their common line twice.
    CGDrawRectEdges(dc, r, CG_EDGE_BOTTOM | CG_EDGE_RIGHT, CG_BLACK);
    CGDrawTextInRect(dc, r, margin, alignment_, CG_BLACK, GetPrintFont(), labels_.At(row), 1);
  });
}

// ---- CGSTexts

CGSTexts::CGSTexts(CGCore* parent, int id, uint32_t state, int hasRowStates, int width, int frameWidth, int fontSize,
                   unsigned titleId, int maxLength)
    : CGSKeyGadget(parent, id, state, hasRowStates, width, frameWidth, fontSize, titleId), maxLength_(maxLength) {
  RegisterRowArray(&texts_);
}

CGSTexts::CGSTexts(CGCore* parent, int id, uint32_t state, int hasRowStates, int width, int frameWidth, int fontSize,
                   const char16_t* title, int maxLength)
    : CGSKeyGadget(parent, id, state, hasRowStates, width, frameWidth, fontSize, title), maxLength_(maxLength) {
  RegisterRowArray(&texts_);
}

void CGSTexts::GetRowValueText(int64_t row, CString* out) const {
  // As with the labels, the output stays untouched for a row out of range.
  if (row >= 0 && row < GetRowCount()) *out = texts_.At(row);
}

void CGSTexts::SetRowValueText(int64_t row, const CString& text) {
  if (row < 0 || row >= GetRowCount()) return;
  CString cut = text;
  // Cut on a copy before storing, so no text set this way exceeds the limit. inCharacters_ and the
  // code page decide how the length is counted.
  CGTruncateText(inCharacters_, CGGetCodePage(), maxLength_, &cut);
  texts_.Set(row, cut);
}

CString CGSTexts::Shown(int64_t row) const {
  // Drawing and printing both take their text from here, so a masked column shows its mask on
  // paper too. GetRowValueText reads the stored text itself.
  if (!(GetState() & CG_STATE_MASKED_TEXT)) return texts_.At(row);
  CString mask;
  CGMakePasswordMask(texts_.At(row), &mask);
  return mask;
}

void CGSTexts::DrawCell(CDC* dc, const RECT& r, int64_t row) {
  const bool selected = IsRowSelected(row);
  CGDrawSheetCellFace(dc, r, GetFrameWidth(), selected);
  const uint32_t state = GetRowState(row);
  // Checked after the face is painted: a hidden row still gets an empty cell, which covers any
  // text drawn there before.
  if (!(state & CG_STATE_VISIBLE)) return;
  // Centres the line by font size: a 20-pixel cell with a 12-pixel font puts the text 4 pixels
  // down.
  const int y = r.top + (r.bottom - r.top - GetFontSize()) / 2;
  CGDrawTextAt(dc, r.left + 4, y, 0, SheetCellTextColorFor(state, selected), GetFont(), Shown(row));
}

void CGSTexts::DrawRow(CDC* dc, int64_t row) {
  if (!dc || row < 0 || row >= GetRowCount() || !HasState(CG_STATE_VISIBLE)) return;
  ClipToColumn(dc, this);
  RECT r;
  GetRowRect(row, &r);
  DrawCell(dc, r, row);
}

void CGSTexts::Draw(CDC* dc) {
  if (!dc) return;
  ForEachVisibleRow([&](int64_t row, const RECT& r) { DrawCell(dc, r, row); });
}

void CGSTexts::PrintDraw(CDC* dc, CPrintInfo* info) {
  if (!dc) return;
  const int margin = 5 * CGGetPrintScale();
  ForEachPrintedRow([&](int64_t row, const RECT& r) {
    CGDrawRectEdges(dc, r, CG_EDGE_BOTTOM | CG_EDGE_RIGHT, CG_BLACK);
    CGDrawTextInRect(dc, r, margin, CG_ALIGN_LEFT, CG_BLACK, GetPrintFont(), Shown(row), 1);
  });
}

void CGSTexts::OnLButtonUp(uint32_t flags, const CGPoint64& point) {
  const bool armed = PressArmed();
  // Cleared before anything else happens, so one press opens the editor at most once, even if
  // editing sends further mouse events.
  SetPressArmed(false);
  if (!armed) return;
  // The row is brought into view first, so that editing begins on a visible cell.
  EnsureRowVisible(GetCurrentRow());
  BeginEdit();
}

// ---- CGSPushButtons

CGSPushButtons::CGSPushButtons(CGCore* parent, int id, uint32_t state, int hasRowStates, int width, int frameWidth,
                               int bevelWidth, int alignment, int fontSize, unsigned titleId)
    : CGSLabels(parent, id, state, hasRowStates, width, frameWidth, alignment, fontSize, titleId),
      bevelWidth_(bevelWidth) {}

CGSPushButtons::CGSPushButtons(CGCore* parent, int id, uint32_t state, int hasRowStates, int width, int frameWidth,
                               int bevelWidth, int fontSize, const char16_t* title)
    : CGSLabels(parent, id, state, hasRowStates, width, frameWidth, fontSize, title), bevelWidth_(bevelWidth) {}

void CGSPushButtons::DrawRowNormal(CDC* dc, int64_t row) {
  if (!dc || row < 0 || row >= GetRowCount() || !HasEffectiveState(CG_STATE_VISIBLE)) return;
  ClipToColumn(dc, this);
  RECT r;
  GetRowRect(row, &r);
  const SSheetColors& c = SheetColors();
  const bool selected = IsRowSelected(row);
  const COLORREF fill = CGSheetCellFill(selected);
  // Any width except 0 paints the cell. A negative one counts as 0 in the call, which leaves the
  // fill without an edge.
  if (GetFrameWidth() != 0)
    CGFillRect3D(dc, r, std::max(GetFrameWidth(), 0), fill, c.cellEdgeTopLeft, c.cellEdgeBottomRight);
  const uint32_t state = GetRowState(row);
  // A hidden row keeps the cell behind it but shows no button.
  if (!(state & CG_STATE_VISIBLE)) return;
  RECT face{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
  CGFillRect3D(dc, face, std::max(bevelWidth_, 0), fill, c.cellEdgeTopLeft, c.cellEdgeBottomRight);
  // The inset is already in the rectangle, so the text is drawn with margin 0. It starts 5 pixels
  // inside the cell: 1 for the face and 4 here.
  const RECT text{face.left + 4, face.top + 4, face.right - 4, face.bottom - 4};
  if (state & CG_STATE_ENABLED) {
    CGDrawTextInRect(dc, text, 0, GetAlignment(), selected ? c.selectedText : c.cellText, GetFont(), Label(row), 0);
  } else {
    CGDrawEngravedText(dc, text, GetAlignment(), c.cell, GetFont(), Label(row));
  }
}

void CGSPushButtons::DrawRowPressed(CDC* dc, int64_t row) {
  if (!dc || row < 0 || row >= GetRowCount() || !HasEffectiveState(CG_STATE_VISIBLE)) return;
  ClipToColumn(dc, this);
  RECT r;
  GetRowRect(row, &r);
  const SSheetColors& c = SheetColors();
  const COLORREF fill = CGSheetCellFill(IsRowSelected(row));
  if (GetFrameWidth() != 0)
    CGFillRect3D(dc, r, std::max(GetFrameWidth(), 0), fill, c.cellEdgeTopLeft, c.cellEdgeBottomRight);
  if (!(GetRowState(row) & CG_STATE_VISIBLE)) return;
  const RECT face{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
  // One edge colour on all four sides and a fixed width of 1 take away the raised look, whatever
  // bevelWidth_ is.
  CGFillRect3D(dc, face, 1, fill, c.cellEdgeTopLeft, c.cellEdgeTopLeft);
  CGDrawTextInRect(dc, face, 4, GetAlignment(), c.pressedText, GetFont(), Label(row), 1);
}

void CGSPushButtons::Draw(CDC* dc) {
  if (!dc) return;
  int64_t first, last;
  GetVisibleRows(&first, &last);
  // The last row is included; a range with last below first draws nothing.
  for (int64_t row = first; row <= last; ++row) DrawRowNormal(dc, row);
}

void CGSPushButtons::ShowLook(int64_t row, bool pressed) {
  // Paints into the back buffer at once instead of waiting for a full redraw; ShowRow afterwards
  // brings just this row forward. Without a buffer the look is left as it is.
  CDC* dc = CGGetBackDC(this);
  if (!dc) return;
  if (pressed) {
    DrawRowPressed(dc, row);
  } else {
    DrawRowNormal(dc, row);
  }
  ShowRow(row);
}

void CGSPushButtons::OnLButtonDown(uint32_t flags, const CGPoint64& point) {
  SetCurrentRow(RowFromPoint(point));
  // Read back after being set, so the press works with the row the column really holds as current.
  const int64_t row = GetCurrentRow();
  if (HasRowState(row, CG_STATE_ACTIVE)) {
    SetPressArmed(true);
    ShowLook(row, true);
  } else {
    // An inactive row must also clear the flag, or an earlier press could fire on release.
    SetPressArmed(false);
  }
}

void CGSPushButtons::OnMouseMove(uint32_t flags, const CGPoint64& point) {
  const int64_t row = GetCurrentRow();
  if (!HasRowState(row, CG_STATE_ACTIVE)) return;
  // Compared with the current row, not with whichever row the pointer has reached: sliding off row
  // 3 onto row 4 releases row 3 and leaves row 4 alone, and coming back presses row 3 again.
  const bool armed = RowFromPoint(point) == row;
  // Redraws only when the look changes, not on each move.
  if (armed == PressArmed()) return;
  SetPressArmed(armed);
  ShowLook(row, armed);
}

void CGSPushButtons::OnLButtonUp(uint32_t flags, const CGPoint64& point) {
  const int64_t row = GetCurrentRow();
  // Worked out before the flag is cleared on the next line. The pointer is tested again because
  // the release may come at a point no move reported.
  const bool fire = HasRowState(row, CG_STATE_ACTIVE) && PressArmed() && RowFromPoint(point) == row;
  SetPressArmed(false);
  if (!fire) return;
  // Raised before the action runs, so the button does not stay pressed for as long as the action
  // takes.
  ShowLook(row, false);
  OnAction();
}

}  // namespace ost
