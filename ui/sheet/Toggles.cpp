/*
 * Implements sheet columns of two-state marks and the group column that lays child columns side by
 * side under a shared title. A toggle column keeps one int per row and shows a press at once:
 * pressing flips the value, dragging off the row and back flips it again, and release only reports
 * it. A radio box stores the index of the chosen child for each row, while its radio columns hold
 * matching 1 or 0 values that a press changes provisionally until release. The mouse handlers
 * share the current row and the program-wide armed flag, so they depend on the order press, move,
 * release.
 */
#include "ui/sheet/Toggles.h"

#include <algorithm>

#include "platform/window/VirtualKeys.h"
#include "ui/framework/Button.h"
#include "ui/framework/Draw.h"
#include "ui/framework/DrawCheckBox.h"
#include "ui/framework/Root.h"
#include "ui/sheet/ColumnHeader.h"
#include "ui/sheet/Labels.h"

namespace ost {

namespace {

// Limits painting to the visible part of the column. Single-row drawing needs this because
// GetRowRect can return a cell that reaches beyond the scrolled view.
void ClipToColumn(CDC* dc, const CGPrimitive* column) {
  RECT visible;
  column->GetVisibleRect(&visible);
  CGSetClipRect(dc, visible);
}

// True only for a direct child of the screen. Such a column paints its own cell background; a
// column nested in a group leaves the background to the group, which would otherwise be painted
// over.
bool InScreen(const CGCore* column) { return CGIsKindOf(column->GetParent(), &CGSheetScreen::kClassDesc); }

}  // namespace

// ---- CGSToggleButtons

CGSToggleButtons::CGSToggleButtons(CGCore* parent, int id, uint32_t state, int hasRowStates, int width, int frameWidth,
                                   int fontSize, unsigned titleId, int count, const int* values)
    : CGSheetArray(parent, id, state, hasRowStates, width, frameWidth, fontSize, titleId) {
  Init(count, values);
}

CGSToggleButtons::CGSToggleButtons(CGCore* parent, int id, uint32_t state, int hasRowStates, int width, int frameWidth,
                                   int fontSize, const char16_t* title, int count, const int* values)
    : CGSheetArray(parent, id, state, hasRowStates, width, frameWidth, fontSize, title) {
  Init(count, values);
}

void CGSToggleButtons::Init(int count, const int* values) {
  // Registration has to come first: only afterwards does the array hold the column's rows, so Set
  // has a place to write.
  RegisterRowArray(&values_);
  if (!values) return;
  // Surplus values are ignored and missing ones leave the remaining rows as registered. With 3
  // values and 5 rows, only rows 0 to 2 are set.
  const int64_t n = std::min<int64_t>(count, GetRowCount());
  for (int64_t row = 0; row < n; ++row) values_.Set(row, values[row]);
}

// Leaves *out untouched for a row outside the column, so callers must preset it.
void CGSToggleButtons::GetRowInt(int64_t row, int* out) const {
  if (row >= 0 && row < GetRowCount()) *out = values_.At(row);
}

// Stores only: it neither redraws nor reports an action, so user input handlers follow it with
// RedrawRow and OnAction themselves.
void CGSToggleButtons::SetRowInt(int64_t row, int value) {
  if (row >= 0 && row < GetRowCount()) values_.Set(row, value);
}

// Any nonzero value counts as on, so a stored 5 becomes 0 and the next flip gives 1, not 5.
void CGSToggleButtons::Flip(int64_t row) { SetRowInt(row, Value(row) ? 0 : 1); }

void CGSToggleButtons::DrawCell(CDC* dc, const RECT& r, int64_t row) {
  const bool selected = IsRowSelected(row);
  const COLORREF fill = CGSheetCellFill(selected);
  if (InScreen(this)) {
    CGFillRect3D(dc, r, 1, fill, SheetColors().cellEdgeTopLeft, SheetColors().cellEdgeBottomRight);
  }
  // The background is painted before this test, so a hidden row still shows an empty cell rather
  // than stale pixels.
  if (!(GetRowState(row) & CG_STATE_VISIBLE)) return;
  const RECT mark{r.left + 4, r.top + 4, r.right - 4, r.bottom - 4};
  CGDrawCheckBox(dc, mark, fill, Value(row) != 0);
}

void CGSToggleButtons::DrawRow(CDC* dc, int64_t row) {
  if (!dc || row < 0 || row >= GetRowCount() || !HasState(CG_STATE_VISIBLE)) return;
  ClipToColumn(dc, this);
  RECT r;
  GetRowRect(row, &r);
  DrawCell(dc, r, row);
}

void CGSToggleButtons::Draw(CDC* dc) {
  if (!dc) return;
  ForEachVisibleRow([&](int64_t row, const RECT& r) { DrawCell(dc, r, row); });
}

// Repaints one row in the back buffer and then shows it. The focus mark has to be drawn again
// after the cell, because DrawRow paints over it. ShowRow runs even when there is no back buffer.
void CGSToggleButtons::RedrawRow(int64_t row) {
  if (CDC* dc = CGGetBackDC(this)) {
    DrawRow(dc, row);
    if (HasFocusMark() && row == GetCurrentRow()) DrawFocusMark(dc);
  }
  ShowRow(row);
}

// ---- Keyboard focus

bool CGSToggleButtons::IsFocusable() const { return GetRowCount() > 0 && CGIsKeyboardStop(this); }

void CGSToggleButtons::TakeFocus(CGPrimitive* previous) {
  TakeRootFocus(previous);
}

// Returns true when the key is consumed, even if nothing changed, as with Space on a disabled row
// or an arrow at the end of the list. Other keys return false and are left to the caller.
bool CGSToggleButtons::OnFocusKey(uint32_t key) {
  const int64_t row = GetCurrentRow();
  if (key == static_cast<uint32_t>(VK_SPACE)) {
    if (!HasRowState(row, CG_STATE_ACTIVE)) return true;
    Flip(row);
    RedrawRow(row);
    OnAction();
    return true;
  }
  if (key != static_cast<uint32_t>(VK_UP) && key != static_cast<uint32_t>(VK_DOWN)) return false;
  // The next or previous enabled row, without wrapping around the list.
  const int64_t next = key == static_cast<uint32_t>(VK_DOWN) ? GetNextEnabledRow() : GetPrevEnabledRow();
  // The row search wraps round, so a result on the wrong side of the current row means there is
  // none in that direction. With rows 0 to 4 and row 4 current, Down may find row 0; 0 > 4 fails
  // and the focus stays. The strict comparison also rejects the current row itself.
  const bool onward = key == static_cast<uint32_t>(VK_DOWN) ? next > row : next < row;
  if (!onward || next < 0 || next >= GetRowCount()) return true;
  // The current row changes before either repaint, because RedrawRow draws the focus mark only on
  // the current row: the old row loses it and the new one gains it. Scrolling also comes first, so
  // both cells are painted at their final positions.
  SetCurrentRow(next);
  EnsureRowVisible(next);
  RedrawRow(row);
  RedrawRow(next);
  return true;
}

void CGSToggleButtons::DrawFocusMark(CDC* dc) {
  const int64_t row = GetCurrentRow();
  if (!dc || row < 0 || row >= GetRowCount()) return;
  // The clip is set again because this also runs after a whole box row was drawn, which can leave
  // another column's clip in the device context.
  ClipToColumn(dc, this);
  RECT r;
  GetRowRect(row, &r);
  InflateRect(&r, -2, -2);
  CGDrawFocusDots(dc, r);
}

// Shows the new value immediately without reporting it. A point outside the rows gives row -1; the
// row is read back from the sheet and tested, and a row that is not active disarms the press so
// that the later release does nothing.
void CGSToggleButtons::OnLButtonDown(uint32_t flags, const CGPoint64& point) {
  SetCurrentRow(RowFromPoint(point));
  const int64_t row = GetCurrentRow();
  if (!HasRowState(row, CG_STATE_ACTIVE)) {
    SetPressArmed(false);
    return;
  }
  SetPressArmed(true);
  Flip(row);
  RedrawRow(row);
}

// Flips only when the pointer crosses the border of the pressed row. Starting from 0, the press
// gives 1, leaving the row gives 0 and returning gives 1. Without the early return on an unchanged
// armed state, every move within the row would flip the value.
void CGSToggleButtons::OnMouseMove(uint32_t flags, const CGPoint64& point) {
  const int64_t row = GetCurrentRow();
  if (!HasRowState(row, CG_STATE_ACTIVE)) return;
  const bool armed = RowFromPoint(point) == row;
  if (armed == PressArmed()) return;
  SetPressArmed(armed);
  Flip(row);
  RedrawRow(row);
}

void CGSToggleButtons::OnLButtonUp(uint32_t flags, const CGPoint64& point) {
  const int64_t row = GetCurrentRow();
  // The decision is taken before the flag is cleared. The value needs no change here: it was
  // flipped by the press, and dragging off the row has already flipped it back.
  const bool fire = HasRowState(row, CG_STATE_ACTIVE) && PressArmed() && RowFromPoint(point) == row;
  SetPressArmed(false);
  if (fire) OnAction();
}

// ---- CGSGroup

CGSGroup::CGSGroup(CGCore* parent, int id, uint32_t state, int hasRowStates, int width, int frameWidth, int fontSize,
                   unsigned titleId, int groupTitle)
    : CGSheetArray(parent, id, state, hasRowStates, width, frameWidth, fontSize, titleId), groupTitle_(groupTitle) {}

CGSGroup::CGSGroup(CGCore* parent, int id, uint32_t state, int hasRowStates, int width, int frameWidth, int fontSize,
                   const char16_t* title, int groupTitle)
    : CGSheetArray(parent, id, state, hasRowStates, width, frameWidth, fontSize, title), groupTitle_(groupTitle) {}

namespace {

// Height of all rows of the sheet, or 0 when the column has no sheet above it.
int64_t AllRowsHeight(const CGSheetArray* column) {
  const CGSheet* sheet = column->GetSheet();
  return sheet ? CGSheetMultiply(sheet->GetRowHeight(), sheet->GetRowCount()) : 0;
}

}  // namespace

// Places the visible children from left to right and takes their total width as its own, replacing
// the width given at construction. Children 60, 40 (hidden) and 80 wide put the visible ones at 0
// and 60, and the group becomes 140 wide.
void CGSGroup::Layout() {
  const int64_t height = AllRowsHeight(this);
  int64_t x = 0;
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
    CGPrimitive* child = CGCast<CGPrimitive>(c);
    if (!CGHasState(child, CG_STATE_VISIBLE)) continue;
    child->SetPosSize(x, 0, child->GetWidth(), height);
    x += child->GetWidth();
  }
  SetSize(x, height);
}

// The print counterpart of Layout, with widths and heights multiplied by the scale. At scale 3,
// children 60 and 80 wide print at 0 and 180, and the group is 420 wide. The base runs first so
// that the size computed here is the one that stays.
void CGSGroup::ScalePrintLayout(int scale) {
  CGSheetArray::ScalePrintLayout(scale);
  const int64_t height = CGSheetMultiply(AllRowsHeight(this), scale);
  int64_t x = 0;
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
    CGPrimitive* child = CGCast<CGPrimitive>(c);
    if (!CGHasState(child, CG_STATE_VISIBLE)) continue;
    const int64_t w = CGSheetMultiply(child->GetWidth(), scale);
    child->SetPrintPosSize(x, 0, w, height);
    x += w;
  }
  SetPrintSize(x, height);
}

void CGSGroup::DrawRow(CDC* dc, int64_t row) {
  if (!dc || row < 0 || row >= GetRowCount() || !HasEffectiveState(CG_STATE_VISIBLE)) return;
  ClipToColumn(dc, this);
  RECT r;
  GetRowRect(row, &r);
  // The background goes down before the children, which paint on top of it. A frame width of 0
  // skips it altogether, and a negative one fills the cell with no edge.
  if (GetFrameWidth() != 0) {
    CGFillRect3D(dc, r, std::max(GetFrameWidth(), 0), CGSheetCellFill(IsRowSelected(row)),
                 SheetColors().cellEdgeTopLeft, SheetColors().cellEdgeBottomRight);
  }
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
    auto* child = CGCast<CGSheetArray>(c);
    if (child && (child->GetState() & CG_STATE_VISIBLE)) child->DrawRow(dc, row);
  }
}

// Paints only the row backgrounds, always with an edge of 1. Unlike DrawRow, it does not draw the
// children.
void CGSGroup::Draw(CDC* dc) {
  if (!dc) return;
  ForEachVisibleRow([&](int64_t row, const RECT& r) {
    CGFillRect3D(dc, r, 1, CGSheetCellFill(IsRowSelected(row)), SheetColors().cellEdgeTopLeft,
                 SheetColors().cellEdgeBottomRight);
  });
}

// Number of title levels: 0 for a hidden group and 1 for a group without a group title, whose
// children then add no levels.
int CGSGroup::GetTitleDepth() const {
  if (!(GetState() & CG_STATE_VISIBLE)) return 0;
  if (!groupTitle_) return 1;
  return CGSheetArray::GetTitleDepth();
}

// Splits the title area into equal bands, draws the group's title in the top one and hands the
// rest to the children. From 0 to 60 with depth 3, the group's title takes 0 to 20 and the
// children share 20 to 60; a nested group divides its part again by its own depth. `look` is 1 for
// pressed, 2 for hover and anything else for normal.
void CGSGroup::DrawGroupTitle(CDC* dc, int top, int bottom, int look) {
  CGSColumn* header = GetColumnHeader();
  if (!dc || !header) return;
  // A depth below 1 (no framed level anywhere) counts as one level.
  const int depth = std::max(1, GetTitleDepth());
  const int band = (bottom - top) / depth;
  RECT r;
  GetRectInRoot(&r);
  r.top = top;
  r.bottom = bottom;
  const CGCore* parent = GetParent();
  const bool framed = CGIsKindOf(parent, &CGSheetScreen::kClassDesc) || CGIsKindOf(parent, &CGSheet::kClassDesc);
  const uint32_t state = GetEffectiveState() & header->GetEffectiveState();
  CGFont* font = GetFittingTitleFont(dc);
  // Two cells are drawn: an empty one over the full height as the base, then the titled band over
  // its top. Only the first can be framed, and only when the group sits directly in the screen or
  // sheet.
  RECT titleBand = r;
  titleBand.bottom = top + band;
  switch (look) {
    case 1:
      header->DrawPressedTitleCell(dc, r, framed, IsTitleButton(), state, font, CString());
      header->DrawPressedTitleCell(dc, titleBand, false, IsTitleButton(), state, font, GetTitle());
      break;
    case 2:
      header->DrawHoverTitleCell(dc, r, framed, IsTitleButton(), state, font, CString());
      header->DrawHoverTitleCell(dc, titleBand, false, IsTitleButton(), state, font, GetTitle());
      break;
    default:
      header->DrawTitleCell(dc, r, framed, IsTitleButton(), state, font, CString());
      header->DrawTitleCell(dc, titleBand, false, IsTitleButton(), state, font, GetTitle());
  }
  if (depth <= 1) return;
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
    auto* child = CGCast<CGSheetArray>(c);
    // Children use the normal look even when the group's own title is pressed or hovered.
    if (child && (child->GetState() & CG_STATE_VISIBLE)) child->DrawTitle(dc, top + band, bottom);
  }
}

void CGSGroup::DrawTitle(CDC* dc, int top, int bottom) {
  if (groupTitle_) {
    DrawGroupTitle(dc, top, bottom, 0);
  } else {
    CGSheetArray::DrawTitle(dc, top, bottom);
  }
}

void CGSGroup::DrawTitlePressed(CDC* dc, int top, int bottom) {
  if (groupTitle_) {
    DrawGroupTitle(dc, top, bottom, 1);
  } else {
    CGSheetArray::DrawTitlePressed(dc, top, bottom);
  }
}

void CGSGroup::DrawTitleHover(CDC* dc, int top, int bottom) {
  if (groupTitle_) {
    DrawGroupTitle(dc, top, bottom, 2);
  } else {
    CGSheetArray::DrawTitleHover(dc, top, bottom);
  }
}

void CGSGroup::PrintTitle(CDC* dc, int top, int bottom) {
  if (!groupTitle_) {
    CGSheetArray::PrintTitle(dc, top, bottom);
    return;
  }
  const int depth = std::max(1, GetTitleDepth());
  // With depth 1 this equals bottom, so the group's title fills the whole height. With depth 2 and
  // 0 to 50, the title prints in 0 to 25 and the children in 25 to 50.
  const int m = top + (bottom - top) / depth;
  CGSheetArray::PrintTitle(dc, top, m);
  if (depth < 2) return;
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
    auto* child = CGCast<CGSheetArray>(c);
    if (child && (child->GetState() & CG_STATE_VISIBLE)) child->PrintTitle(dc, m, bottom);
  }
}

// Children and group keep separate row counts and arrays, so row changes are passed down as well
// as applied here; otherwise the same row number would mean different data in neighbouring
// columns. Nested groups pass the call on in turn.
void CGSGroup::InsertRows(int64_t at, int64_t count) {
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
    if (auto* child = CGCast<CGSheetArray>(c)) child->InsertRows(at, count);
  }
  CGSheetArray::InsertRows(at, count);
}

void CGSGroup::DeleteRows(int64_t at, int64_t count) {
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
    if (auto* child = CGCast<CGSheetArray>(c)) child->DeleteRows(at, count);
  }
  CGSheetArray::DeleteRows(at, count);
}

void CGSGroup::SetRowCount(int64_t count) {
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
    if (auto* child = CGCast<CGSheetArray>(c)) child->SetRowCount(count);
  }
  CGSheetArray::SetRowCount(count);
}

// ---- CGSRadioBoxs

CGSRadioBoxs::CGSRadioBoxs(CGCore* parent, int id, uint32_t state, int hasRowStates, int width, int frameWidth,
                           int fontSize, unsigned titleId, int count, const int* options)
    : CGSGroup(parent, id, state, hasRowStates, width, frameWidth, fontSize, titleId, 1) {
  Init(count, options);
}

CGSRadioBoxs::CGSRadioBoxs(CGCore* parent, int id, uint32_t state, int hasRowStates, int width, int frameWidth,
                           int fontSize, const char16_t* title, int count, const int* options)
    : CGSGroup(parent, id, state, hasRowStates, width, frameWidth, fontSize, title, 1) {
  Init(count, options);
}

// Stores the options without going through SetRowInt, as no children exist yet during
// construction. Radio columns pick up their values from here when they are built.
void CGSRadioBoxs::Init(int count, const int* options) {
  RegisterRowArray(&options_);
  if (!options) return;
  const int64_t n = std::min<int64_t>(count, GetRowCount());
  for (int64_t row = 0; row < n; ++row) options_.Set(row, options[row]);
}

void CGSRadioBoxs::GetRowInt(int64_t row, int* out) const {
  if (row >= 0 && row < GetRowCount()) *out = options_.At(row);
}

// Writes the choice to the box and sets each child column to 1 or 0 to match, which keeps a row
// exclusive. Option 1 with three columns gives 0, 1, 0; an option matching no child clears them
// all. The index also counts children that are not columns, so it is a position among all
// children.
void CGSRadioBoxs::SetRowInt(int64_t row, int option) {
  if (row >= 0 && row < GetRowCount()) options_.Set(row, option);
  int index = 0;
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling(), ++index) {
    if (auto* child = CGCast<CGSheetArray>(c)) child->SetRowInt(row, index == option ? 1 : 0);
  }
}

// ---- CGSRadioButtons

CGSRadioButtons::CGSRadioButtons(CGCore* parent, int id, uint32_t state, int hasRowStates, int width, int frameWidth,
                                 int markStyle, int fontSize, unsigned titleId)
    : CGSToggleButtons(parent, id, state, hasRowStates, width, frameWidth, fontSize, titleId, 0, nullptr),
      markStyle_(markStyle) {
  InitFromBox();
}

CGSRadioButtons::CGSRadioButtons(CGCore* parent, int id, uint32_t state, int hasRowStates, int width, int frameWidth,
                                 int fontSize, unsigned titleId)
    : CGSToggleButtons(parent, id, state, hasRowStates, width, frameWidth, fontSize, titleId, 0, nullptr) {
  InitFromBox();
}

CGSRadioButtons::CGSRadioButtons(CGCore* parent, int id, uint32_t state, int hasRowStates, int width, int frameWidth,
                                 int fontSize, const char16_t* title)
    : CGSToggleButtons(parent, id, state, hasRowStates, width, frameWidth, fontSize, title) {
  InitFromBox();
}

// Derives the column's marks from the box: for the column with index 2, options 0, 2, 2 give
// values 0, 1, 1. Without a box the values stay as they were, and the column works as a plain
// toggle.
void CGSRadioButtons::InitFromBox() {
  const CGSRadioBoxs* box = Box();
  if (!box) return;
  const int k = GetIndex();
  for (int64_t row = 0; row < GetRowCount(); ++row) SetRowInt(row, box->Option(row) == k ? 1 : 0);
}

void CGSRadioButtons::DrawRadioCell(CDC* dc, const RECT& r, int64_t row, bool label) {
  const bool selected = IsRowSelected(row);
  const COLORREF fill = CGSheetCellFill(selected);
  if (InScreen(this)) {
    CGFillRect3D(dc, r, 1, fill, SheetColors().cellEdgeTopLeft, SheetColors().cellEdgeBottomRight);
  }
  const uint32_t state = GetRowState(row);
  if (!(state & CG_STATE_VISIBLE)) return;
  const int h = r.bottom - r.top;
  // A square of the row height less 2 on each side, at the left of the cell. In a cell 20 high
  // starting at 100, the mark spans 102 to 118 and the label starts at 122.
  const RECT mark{r.left + 2, r.top + 2, r.left + h - 2, r.bottom - 2};
  if (markStyle_ == 1) {
    CGDrawSkinRadioMark(dc, mark, 0x02000000, 0x02F1F1F1, 0x02C6D6EF, Value(row) != 0);
  } else {
    CGDrawRadioMark(dc, mark, fill, Value(row) != 0);
  }
  if (label && GetFrameWidth() == 0) {
    const RECT text{r.left + h + 2, r.top, r.right, r.bottom};
    CGDrawTextInRect(dc, text, 0, CG_ALIGN_LEFT, SheetCellTextColorFor(state, selected), GetFont(), GetTitle(), 1);
  }
}

void CGSRadioButtons::OnLButtonDown(uint32_t flags, const CGPoint64& point) {
  if (!Box()) {
    CGSToggleButtons::OnLButtonDown(flags, point);
    return;
  }
  SetCurrentRow(RowFromPoint(point));
  const int64_t row = GetCurrentRow();
  if (!HasRowState(row, CG_STATE_ACTIVE)) {
    SetPressArmed(false);
    return;
  }
  SetPressArmed(true);
  // Sets 1 instead of flipping, so pressing the option already chosen does not clear it. The box
  // and the sibling columns are unchanged until release, so a second mark can show in the row
  // meanwhile.
  SetRowInt(row, 1);
  RedrawRow(row);
}

bool CGSRadioButtons::OnFocusKey(uint32_t key) {
  CGSRadioBoxs* box = Box();
  // Space must not reach the toggle handling while there is a box, as a flip could clear the
  // chosen option and would leave the siblings alone.
  if (!box || key != static_cast<uint32_t>(VK_SPACE)) return CGSToggleButtons::OnFocusKey(key);
  const int64_t row = GetCurrentRow();
  if (!HasRowState(row, CG_STATE_ACTIVE)) return true;
  const int k = GetIndex();
  int old = 0;
  // The old option is read before the box overwrites it, so that choosing the same option again
  // fires no event.
  box->GetRowInt(row, &old);
  box->SetRowInt(row, k);
  if (CDC* dc = CGGetBackDC(box)) {
    // The whole box row is redrawn, since the previously chosen sibling loses its mark too.
    box->DrawRow(dc, row);
    // The box's row covered the mark of the column holding the focus.
    if (HasFocusMark()) DrawFocusMark(dc);
  }
  box->ShowRow(row);
  if (k != old) box->FireEvent(CG_EVENT_VALUE_CHANGED);
  return true;
}

void CGSRadioButtons::OnMouseMove(uint32_t flags, const CGPoint64& point) {
  // The plain flip is enough here: the press set the value to 1, so leaving the row shows 0 and
  // returning shows 1. The box is not touched.
  CGSToggleButtons::OnMouseMove(flags, point);
}

void CGSRadioButtons::OnLButtonUp(uint32_t flags, const CGPoint64& point) {
  CGSRadioBoxs* box = Box();
  if (!box) {
    CGSToggleButtons::OnLButtonUp(flags, point);
    return;
  }
  const int64_t row = GetCurrentRow();
  const bool armed = PressArmed();
  // The flag is read and cleared before anything else, so no exit from here, nor a handler of the
  // event below, sees a press still armed.
  SetPressArmed(false);
  if (!HasRowState(row, CG_STATE_ACTIVE)) return;
  const int k = GetIndex();
  // An armed release commits the choice through the box, which also clears the siblings; the event
  // comes from the box and only on a change.
  if (armed) {
    int old = 0;
    box->GetRowInt(row, &old);
    box->SetRowInt(row, k);
    if (CDC* dc = CGGetBackDC(box)) box->DrawRow(dc, row);
    box->ShowRow(row);
    if (k != old) box->FireEvent(CG_EVENT_VALUE_CHANGED);
  } else {
    // The press ended off the row, so the provisional value is replaced by what the box still
    // stores. This brings back the mark of an already chosen option, which dragging away had
    // cleared.
    SetRowInt(row, box->Option(row) == k ? 1 : 0);
    RedrawRow(row);
  }
}

}  // namespace ost
