/*
 * Keeps a column's per-row arrays in step with the sheet's row count and maps rows to rectangles,
 * and points back to rows, for drawing, printing, editing and the pointer. The current row, hover
 * row, selection and row height live in the sheet, found through the parent chain, so a change
 * made by one column is seen by its siblings. A pointer press makes the row under it current, and
 * the value setters, focus handling and in-place editor then work on that row. When an edit ends,
 * the key that ended it decides whether editing moves to another row, focus moves to another
 * element, or nothing follows.
 */
#include "ui/sheet/SheetArray.h"

#include <algorithm>
#include <limits>

#include "foundation/lang/LangStrings.h"
#include "ui/framework/Draw.h"
#include "ui/framework/FrameworkText.h"
#include "ui/framework/ResourceCaches.h"
#include "ui/framework/Root.h"
#include "ui/sheet/ColumnHeader.h"

namespace ost {

namespace {

int rowAllocationFailures = 0;
// One flag for the whole program, not one per column: whichever column handles the pointer last
// sets it.
bool pressArmed = false;

constexpr const char16_t* kRowsContext = u" (sheet rows)";

// Sizes below 1 are raised to 1, so a computed size of 0 or less still asks for a real font.
CGFont* FontOfSize(int size) { return CGGetFont(std::max(1, size), 0, 0); }

}  // namespace

void CGFailRowAllocations(int count) { rowAllocationFailures = std::max(0, count); }

// Each call uses up one armed failure: after CGFailRowAllocations(2) the next two calls return
// true and the third returns false.
bool CGRowAllocationFails() {
  if (rowAllocationFailures <= 0) return false;
  --rowAllocationFailures;
  return true;
}

// ---- CGSheetGadget

CGSheet* CGSheetGadget::GetSheet() const {
  // Looked up anew on each call and null when no sheet is above the gadget, so the result must be
  // tested before use.
  return CGCast<CGSheet>(CGFindAncestor(const_cast<CGSheetGadget*>(this), &CGSheet::kClassDesc));
}

// ---- CGSheetArray: construction and rows

CGSheetArray::CGSheetArray(CGCore* parent, int id, uint32_t state, int hasRowStates, int width, int frameWidth,
                           int fontSize, unsigned titleId)
    : CGSheetGadget(parent, id, state, 0, 0, width, 0) {
  // The title is loaded in the body, and Init runs once the base holds the width, because Init
  // copies that width into the default and maximum widths.
  title_ = LoadLangString(titleId);
  Init(hasRowStates, frameWidth, fontSize);
}

CGSheetArray::CGSheetArray(CGCore* parent, int id, uint32_t state, int hasRowStates, int width, int frameWidth,
                           int fontSize, const char16_t* title)
    : CGSheetGadget(parent, id, state, 0, 0, width, 0) {
  if (title) title_ = CString(title);
  Init(hasRowStates, frameWidth, fontSize);
}

CGSheetArray::~CGSheetArray() {
  // The header is told to drop this column before the object goes away, so that it keeps no
  // pointer to a dead column.
  if (CGSColumn* header = GetColumnHeader()) header->ForgetColumn(this);
}

// The row count is taken from the sheet once, here; later changes arrive through InsertRows,
// DeleteRows and SetRowCount. Count and capacity must be set before RegisterRowArray, which grows
// the new array to capacity_.
void CGSheetArray::Init(int hasRowStates, int frameWidth, int fontSize) {
  fontSize_ = fontSize;
  font_ = FontOfSize(fontSize);
  frameWidth_ = frameWidth;
  hasRowStates_ = hasRowStates;
  defaultWidth_ = GetWidth();
  maxWidth_ = GetWidth();
  const CGSheet* sheet = GetSheet();
  rowCount_ = sheet ? sheet->GetRowCount() : 0;
  capacity_ = rowCount_;
  if (hasRowStates_) RegisterRowArray(&rowStates_);
}

// Keeps only the pointer, so the array must live as long as the column uses it. Once registered,
// the array takes part in every insert, delete and recount.
void CGSheetArray::RegisterRowArray(CGRowArrayBase* array) {
  rowArrays_.push_back(array);
  if (!array->Grow(capacity_)) {
    // The column starts without rows rather than with an array shorter than its count.
    CGCheckAlloc(nullptr, kRowsContext);
    rowCount_ = 0;
    capacity_ = 0;
  }
}

// Stops at the first array that cannot grow. Arrays earlier in the list may already have grown by
// then, so callers leave the row count and capacity alone on false.
bool CGSheetArray::GrowArrays(int64_t rows) {
  for (CGRowArrayBase* a : rowArrays_) {
    if (!a->Grow(rows)) {
      CGCheckAlloc(nullptr, kRowsContext);
      return false;
    }
  }
  return true;
}

void CGSheetArray::InsertRows(int64_t at, int64_t count) {
  // The limit is tested by subtraction because rowCount_ + count could itself overflow.
  if (count <= 0 || rowCount_ > std::numeric_limits<int64_t>::max() - count) return;
  if (at < 0 || at > rowCount_) at = rowCount_;
  const int64_t newCount = rowCount_ + count;
  // All arrays grow before any row moves; otherwise a failure halfway would leave some arrays
  // shifted and others not.
  if (!GrowArrays(newCount)) return;
  // Insert is given the count from before the change, so rowCount_ may only be updated after the
  // loop.
  for (CGRowArrayBase* a : rowArrays_) a->Insert(at, count, rowCount_);
  rowCount_ = newCount;
  capacity_ = std::max(capacity_, newCount);
}

void CGSheetArray::DeleteRows(int64_t at, int64_t count) {
  // Comparing with rowCount_ - count avoids overflow in at + count. With 10 rows and count 3, the
  // last accepted start is 7; a count of 11 makes the limit -1 and is refused for every start.
  if (count <= 0 || at < 0 || at > rowCount_ - count) return;
  for (CGRowArrayBase* a : rowArrays_) a->Erase(at, count, rowCount_);
  // capacity_ stays as it was: it records how far the arrays have been grown, not how many rows
  // are in use.
  rowCount_ -= count;
}

// A count within the capacity changes only rowCount_ and touches no array. Beyond the capacity the
// arrays are grown and then reset to the new count.
void CGSheetArray::SetRowCount(int64_t count) {
  count = std::max<int64_t>(count, 0);
  if (count > capacity_) {
    // Every array grows first, so that a failure leaves all of them as they were.
    if (!GrowArrays(count)) return;
    for (CGRowArrayBase* a : rowArrays_) a->Reset(count);
    capacity_ = count;
  }
  rowCount_ = count;
}

// ---- Row states

void CGSheetArray::SetRowState(int64_t row, uint32_t bits) {
  if (hasRowStates_ && row >= 0 && row < rowCount_) rowStates_.Set(row, bits);
}

// Combines the row's bits with this column's own state and does not ask the parent, unlike
// GetRowState. Rows out of range have no bits set.
uint32_t CGSheetArray::GetRowOwnState(int64_t row) const {
  if (row < 0 || row >= rowCount_) return 0;
  if (!hasRowStates_) return GetState();
  return rowStates_.At(row) & GetState();
}

// A bit survives only if the row has it in this column and in every group column above. The
// recursion climbs through parents that are columns themselves; the outermost column starts from
// its effective state instead. A row disabled in a group is therefore disabled in the columns
// inside it.
uint32_t CGSheetArray::GetRowState(int64_t row) const {
  if (row < 0 || row >= rowCount_) return 0;
  uint32_t state;
  if (const auto* group = CGCast<CGSheetArray>(GetParent())) {
    state = group->GetRowState(row) & GetState();
  } else {
    state = GetEffectiveState();
  }
  if (hasRowStates_) state &= rowStates_.At(row);
  return state;
}

void CGSheetArray::SetAllRowStates(uint32_t bits) {
  if (!hasRowStates_) return;
  for (int64_t row = 0; row < rowCount_; ++row) rowStates_.Set(row, bits);
}

int64_t CGSheetArray::GetNextEnabledRow() const {
  const int64_t current = GetCurrentRow();
  const int64_t n = rowCount_;
  if (n <= 0) return current;
  // A current row outside the table starts the search just before row 0, so row 0 is the first one
  // tested.
  int64_t row = current < 0 || current >= n ? -1 : current;
  for (int64_t step = 0; step < n; ++step) {
    // Wraps from the last row to the first. With 5 rows and row 3 current, the order is 4, 0, 1,
    // 2, 3: the current row comes last and is returned if it is the only enabled one.
    row = row + 1 >= n ? 0 : row + 1;
    if ((GetRowOwnState(row) & CG_STATE_ACTIVE) == CG_STATE_ACTIVE) return row;
  }
  return current;
}

int64_t CGSheetArray::GetPrevEnabledRow() const {
  const int64_t current = GetCurrentRow();
  const int64_t n = rowCount_;
  if (n <= 0) return current;
  // The mirror of GetNextEnabledRow: an invalid current row starts just past the end, so the last
  // row is tested first.
  int64_t row = current < 0 || current >= n ? n : current;
  for (int64_t step = 0; step < n; ++step) {
    row = row - 1 < 0 ? n - 1 : row - 1;
    if ((GetRowOwnState(row) & CG_STATE_ACTIVE) == CG_STATE_ACTIVE) return row;
  }
  return current;
}

// ---- All rows

void CGSheetArray::SetRowTextById(int64_t row, unsigned stringId) { SetRowText(row, LoadLangString(stringId)); }

void CGSheetArray::SetAllRowsDouble(double value) {
  for (int64_t row = 0; row < rowCount_; ++row) SetRowDouble(row, value);
}

void CGSheetArray::SetAllRowsInt(int value) {
  for (int64_t row = 0; row < rowCount_; ++row) SetRowInt(row, value);
}

void CGSheetArray::SetAllRowsText(const CString& text) {
  for (int64_t row = 0; row < rowCount_; ++row) SetRowText(row, text);
}

void CGSheetArray::SetAllRowsTextById(unsigned stringId) {
  // Id 0 means empty text and skips the string lookup.
  SetAllRowsText(stringId ? LoadLangString(stringId) : CString());
}

// ---- The shared row model

void CGSheetArray::SetCurrentRow(int64_t row) {
  if (CGSheet* sheet = GetSheet()) sheet->SetCurrentRow(row);
}

int64_t CGSheetArray::GetCurrentRow() const {
  const CGSheet* sheet = GetSheet();
  return sheet ? sheet->GetCurrentRow() : -1;
}

// Returns 1 without a sheet because GetVisibleRows and RowFromPoint divide by the result.
int CGSheetArray::GetRowHeight() const {
  const CGSheet* sheet = GetSheet();
  return sheet ? sheet->GetRowHeight() : 1;
}

void CGSheetArray::SetHoverRow(int64_t row) {
  if (CGSheet* sheet = GetSheet()) sheet->SetHoverRow(row);
}

int64_t CGSheetArray::GetHoverRow() const {
  const CGSheet* sheet = GetSheet();
  return sheet ? sheet->GetHoverRow() : -1;
}

bool CGSheetArray::IsRowSelected(int64_t row) const {
  const CGSheet* sheet = GetSheet();
  if (!sheet) return false;
  int64_t start, end;
  sheet->GetSelection(&start, &end);
  if (start < 0) return false;
  // The ends may come in either order: 7 and 3 select rows 3 to 7, both included.
  return row >= std::min(start, end) && row <= std::max(start, end);
}

bool CGSheetArray::IsSelectionEnd(int64_t row) const {
  const CGSheet* sheet = GetSheet();
  if (!sheet) return false;
  int64_t start, end;
  sheet->GetSelection(&start, &end);
  return start >= 0 && (row == start || row == end);
}

// The extra row covers a view that cuts rows at both edges. With row height 16, scroll position 40
// and view height 100, first is 40 / 16 = 2 and last is 2 + 6 + 1 = 9, held to the last row. An
// empty table gives last = -1, so loops from first to last do nothing.
void CGSheetArray::GetVisibleRows(int64_t* first, int64_t* last) const {
  const int64_t rh = GetRowHeight();
  int64_t y = 0, h = GetHeight();
  if (const CGScroll* area = GetScrollArea()) {
    y = area->GetScrollPosition().y;
    h = area->GetHeight();
  }
  *first = std::max<int64_t>(y, 0) / rh;
  *last = std::min(*first + h / rh + 1, rowCount_ - 1);
}

CGScroll* CGSheetArray::GetScrollArea() const {
  return CGCast<CGScroll>(CGFindAncestor(GetParent(), &CGScroll::kClassDesc));
}

// Gives the rows of the selected page, while GetPrintRange gives those of the whole print job.
// Without a sheet screen both return the empty range 0 to -1.
void CGSheetArray::GetPrintedRowRange(int64_t* first, int64_t* last) const {
  if (const auto* screen = CGCast<CGSheetScreen>(GetScrollArea())) {
    screen->GetPrintedRowRange(first, last);
    return;
  }
  *first = 0;
  *last = -1;
}

// At least 1 in every case, since the screen ignores smaller settings; GetPrintRowRect divides by
// it.
int CGSheetArray::GetPrintRowInterval() const {
  const auto* screen = CGCast<CGSheetScreen>(GetScrollArea());
  return screen ? screen->GetPrintRowInterval() : 1;
}

void CGSheetArray::GetPrintRange(int64_t* first, int64_t* last) const {
  const CGSheet* sheet = GetSheet();
  if (sheet && CGIsKindOf(GetScrollArea(), &CGSheetScreen::kClassDesc)) {
    sheet->GetPrintRowRange(first, last);
    return;
  }
  *first = 0;
  *last = -1;
}

int CGSheetArray::GetPrintRowHeight() const {
  const CGSheet* sheet = GetSheet();
  return sheet ? sheet->GetPrintRowHeight() : 0;
}

// ---- Geometry

void CGSheetArray::GetRowRect64(int64_t row, CGRect64* out) const {
  GetRectInRoot(out);
  // Row offsets are computed in 64 bits and held at the limits, so a huge row number ends at the
  // edge instead of wrapping round.
  out->top = geometry_detail::Add(out->top, CGSheetMultiply(row, GetRowHeight()));
  out->bottom = geometry_detail::Add(out->top, GetRowHeight());
}

// The rectangle is clipped to RECT's range, but the returned offset from the column's top is not:
// row 100 at height 16 returns 1600.
int64_t CGSheetArray::GetRowRect(int64_t row, RECT* out) const {
  CGRect64 r;
  GetRowRect64(row, &r);
  *out = ClipToRECT(r);
  return CGSheetMultiply(row, GetRowHeight());
}

int64_t CGSheetArray::RowFromPoint(const CGPoint64& point) const {
  const int64_t x = point.x - Rect().left;
  const int64_t y = point.y - Rect().top;
  // The right edge is exclusive, so a point on the border between two adjoining columns belongs to
  // the right-hand one.
  if (x < 0 || x >= GetWidth()) return -1;
  const int64_t row = y / GetRowHeight();
  if (row < 0 || row >= rowCount_) return -1;
  return row;
}

void CGSheetArray::GetRowUpdateRect(int64_t row, RECT* out) const {
  RECT cell, visible;
  GetRowRect(row, &cell);
  GetVisibleRect(&visible);
  // A row scrolled out of sight gives an empty rectangle, which ShowRow takes as nothing to copy.
  if (!IntersectRect(out, &cell, &visible)) *out = RECT{};
}

void CGSheetArray::ShowRow(int64_t row) {
  RECT r;
  GetRowUpdateRect(row, &r);
  if (!IsRectEmpty(r)) CGCopyBackToWindow(this, r);
}

void CGSheetArray::EnsureRowVisible(int64_t row) {
  CGScroll* area = GetScrollArea();
  if (!area) return;
  CGRect64 cell, view;
  // A negative row asks for horizontal scrolling only; row 0 merely supplies the left and right
  // edges.
  GetRowRect64(row < 0 ? 0 : row, &cell);
  area->GetRectInRoot(&view);
  const CGPoint64 before = area->GetScrollPosition();
  int64_t x = before.x, y = before.y;
  // Scrolls by the smallest distance that brings the edge into view. The left edge is tested
  // first, so a column that starts left of the view is aligned to its left side even if it is also
  // too wide on the right.
  if (cell.left < view.left) {
    x -= view.left - cell.left;
  } else if (cell.right > view.right) {
    x += cell.right - view.right;
  }
  if (row >= 0) {
    if (cell.top < view.top) {
      y -= view.top - cell.top;
    } else if (cell.bottom > view.bottom) {
      // With the view ending at 400 and the cell at 432, the position grows by 32 and the row
      // lands flush with the bottom.
      y += cell.bottom - view.bottom;
    }
  }
  // Returning early avoids a redraw of the whole sheet when the cell is already in view.
  if (x == before.x && y == before.y) return;
  area->SetScrollPosition(x, y);
  if (CGSheet* sheet = GetSheet()) {
    sheet->SyncScrollBars();
    sheet->Redraw();
  }
}

void CGSheetArray::ResizeBy(int64_t delta) {
  CGRect64 r = Rect();
  // The width stops at 0: a column 80 wide changed by -100 ends at 0. The event is fired after the
  // new rectangle is set, so handlers read the final width.
  r.right = std::max(r.left, geometry_detail::Add(r.right, delta));
  SetRect(r);
  FireEvent(CG_EVENT_COLUMN_RESIZED);
}

int64_t CGSheetArray::GetDefaultWidth() {
  int64_t w = defaultWidth_;
  // The callback receives a pointer to the stored width and may replace it for this call;
  // defaultWidth_ itself stays unchanged.
  if (widthCallback_) widthCallback_(this, 0, &w);
  return w;
}

// ---- Title

int CGSheetArray::GetTitleDepth() const {
  if (!(GetState() & CG_STATE_VISIBLE)) return 0;
  int depth = 0;
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
    if (const auto* child = CGCast<CGSheetArray>(c)) depth = std::max(depth, child->GetTitleDepth());
  }
  // Counts the title rows needed by this column and those inside it. A framed group of framed
  // columns gives 2; a group without a frame adds no row of its own, and hidden columns count 0.
  return depth + (frameWidth_ > 0 ? 1 : 0);
}

CGSColumn* CGSheetArray::GetColumnHeader() const {
  const CGSheet* sheet = GetSheet();
  return sheet ? CGCast<CGSColumn>(sheet->GetColumnTitleBar()) : nullptr;
}

namespace {

// The title's size when it does not fit: twice the width per character, within the bounds.
int FittedSize(int64_t width, int characters, int lowest, int highest) {
  if (characters <= 0) return lowest;
  // The division comes first and drops the remainder: 76 pixels for 10 characters give 7 * 2 = 14.
  // The result is then held between the two bounds.
  const int64_t size = (width / characters) * 2;
  return static_cast<int>(std::clamp<int64_t>(size, lowest, highest));
}

// Without a device context or font the extent is 0, which the callers take as a title that fits.
// The previous font is selected back because the context belongs to the caller.
int TitleExtent(CDC* dc, CGFont* font, const CString& text) {
  if (!dc || !font) return 0;
  CFont* old = dc->SelectObject(CGFont::GetFont(font));
  const int cx = dc->GetTextExtent(text).cx;
  dc->SelectObject(old);
  return cx;
}

}  // namespace

// Keeps the column's font while the title fits in the width less 4 pixels; otherwise a size is
// estimated from the character count, between 4 and 96.
CGFont* CGSheetArray::GetFittingTitleFont(CDC* dc) {
  const int64_t room = GetWidth() - 4;
  if (!title_.IsEmpty() && TitleExtent(dc, font_, title_) <= room) return font_;
  return FontOfSize(title_.IsEmpty() ? 4 : FittedSize(room, title_.GetLength(), 4, 96));
}

CGFont* CGSheetArray::GetFittingPrintTitleFont(CDC* dc) {
  const int s = CGGetPrintScale();
  // Margin and size bounds are multiplied by the print scale, so the fit on paper follows the same
  // proportions as on screen.
  const int64_t room = GetPrintWidth() - 4 * s;
  if (printFont_ && !title_.IsEmpty() && TitleExtent(dc, printFont_, title_) <= room) return printFont_;
  return FontOfSize(FittedSize(room, title_.GetLength(), 4 * s, 96 * s));
}

void CGSheetArray::DrawTitleWith(CDC* dc, int top, int bottom, int look) {
  CGSColumn* header = GetColumnHeader();
  if (!dc || !header) return;
  RECT r;
  GetRectInRoot(&r);
  r.top = top;
  r.bottom = bottom;
  const CGCore* parent = GetParent();
  // Only a column placed directly in the screen or the sheet counts as framed; one inside a group
  // column does not.
  const bool framed = CGIsKindOf(parent, &CGSheetScreen::kClassDesc) || CGIsKindOf(parent, &CGSheet::kClassDesc);
  // A state bit must be set in both the column and the header to show in the title.
  const uint32_t state = GetEffectiveState() & header->GetEffectiveState();
  CGFont* font = GetFittingTitleFont(dc);
  switch (look) {
    case 1: header->DrawPressedTitleCell(dc, r, framed, titleButton_, state, font, title_); break;
    case 2: header->DrawHoverTitleCell(dc, r, framed, titleButton_, state, font, title_); break;
    default: header->DrawTitleCell(dc, r, framed, titleButton_, state, font, title_);
  }
}

void CGSheetArray::DrawTitle(CDC* dc, int top, int bottom) { DrawTitleWith(dc, top, bottom, 0); }
void CGSheetArray::DrawTitlePressed(CDC* dc, int top, int bottom) { DrawTitleWith(dc, top, bottom, 1); }
void CGSheetArray::DrawTitleHover(CDC* dc, int top, int bottom) { DrawTitleWith(dc, top, bottom, 2); }

void CGSheetArray::PrintTitle(CDC* dc, int top, int bottom) {
  if (!dc) return;
  RECT r;
  GetPrintRectInRoot(&r);
  r.top = top;
  r.bottom = bottom;
  // The left edge is left out; in adjoining columns the left neighbour's right edge marks that
  // border.
  CGDrawRectEdges(dc, r, CG_EDGE_TOP | CG_EDGE_BOTTOM | CG_EDGE_RIGHT, CG_BLACK);
  CGDrawTextInRect(dc, r, CG_ALIGN_CENTER, CG_BLACK, GetFittingPrintTitleFont(dc), title_, 1);
}

// ---- Printing

void CGSheetArray::GetPrintRowRect(int64_t row, RECT* out) const {
  CGRect64 r;
  GetPrintRectInRoot(&r);
  // The print rectangle already follows the page's scroll position, so rows are counted from
  // the start of the print range.
  int64_t first = 0, last = -1;
  GetPrintRange(&first, &last);
  const int64_t h = GetPrintRowHeight();
  // Only every n-th row takes up a line on paper. With first = 10, interval 5 and print height
  // 200, row 25 is line (25 - 10) / 5 = 3 and starts 600 below the top.
  r.top = geometry_detail::Add(r.top, CGSheetMultiply(h, (row - first) / GetPrintRowInterval()));
  r.bottom = geometry_detail::Add(r.top, h);
  *out = ClipToRECT(r);
}

// Demands that both sides lie within the page, since columns are not split between pages. A column
// outside any scroll area always fits.
bool CGSheetArray::FitsPrintPage() const {
  const CGScroll* area = GetScrollArea();
  if (!area) return true;
  CGRect64 column, page;
  GetPrintRectInRoot(&column);
  area->GetPrintRectInRoot(&page);
  return column.left >= page.left && column.right <= page.right;
}

void CGSheetArray::ScalePrintLayout(int scale) {
  CGSheetGadget::ScalePrintLayout(scale);
  printFont_ = FontOfSize(CGAdjustFontSizeForLocale(scale * fontSize_));
  // Set after the base call so that this width is the one that stands: width 80 at scale 4 prints
  // 320 wide.
  SetPrintWidth(static_cast<int64_t>(scale) * GetWidth());
}

void CGSheetArray::ScalePrintLayoutAll(int scale) {
  if (!(GetState() & CG_STATE_VISIBLE)) return;
  // Inner columns are scaled before their group, so the group's own step can rely on their print
  // widths. A hidden column skips its whole subtree.
  for (int i = 0; i < GetChildCount(); ++i) {
    if (CGPrimitive* e = CGCast<CGPrimitive>(GetChild(i))) e->ScalePrintLayoutAll(scale);
  }
  ScalePrintLayout(scale);
}

void CGSheetArray::LayoutAll() {
  if (!(GetState() & CG_STATE_VISIBLE)) return;
  // Children first here too, because a parent's layout may depend on the widths of the columns
  // inside it.
  for (int i = 0; i < GetChildCount(); ++i) {
    if (CGPrimitive* e = CGCast<CGPrimitive>(GetChild(i))) e->LayoutAll();
  }
  Layout();
}

// ---- Fonts and titles

void CGSheetArray::SetLogFont(const LOGFONTW& logFont) {
  CGFont* font = CGGetFontIndirect(logFont);
  if (!font || font == font_) return;
  // fontSize_ holds the height without its sign, so -12 and 12 both store 12. It has to change
  // along with font_ because ScalePrintLayout derives the print font from it.
  fontSize_ = logFont.lfHeight < 0 ? -logFont.lfHeight : logFont.lfHeight;
  font_ = font;
}

void CGSheetArray::SetText(unsigned stringId) { title_ = LoadLangString(stringId); }

// ---- Values of the current row

void CGSheetArray::SetValue(double value) { SetRowDouble(GetCurrentRow(), value); }
void CGSheetArray::SetValue(int value) { SetRowInt(GetCurrentRow(), value); }
void CGSheetArray::SetValue(int64_t value) {
  // Values outside the int range are held at its limits rather than wrapped: 3000000000 is stored
  // as 2147483647.
  SetRowInt(GetCurrentRow(), static_cast<int>(std::clamp<int64_t>(value, std::numeric_limits<int>::min(),
                                                                  std::numeric_limits<int>::max())));
}
void CGSheetArray::SetEditText(const CString& text) { SetRowValueText(GetCurrentRow(), text); }
void CGSheetArray::SetDecimals(int decimals) { SetRowDecimals(GetCurrentRow(), decimals); }
void CGSheetArray::SetExponentFormat(int exponent) { SetRowExpFormat(GetCurrentRow(), exponent); }

// With no valid current row the result is CG_VALUE_NONE and *out is left untouched, so callers
// must check the return value before reading it.
int CGSheetArray::GetValue(double* out) const {
  const int64_t row = GetCurrentRow();
  if (row < 0 || row >= rowCount_) return CG_VALUE_NONE;
  GetRowDouble(row, out);
  return CG_VALUE_OK;
}

int CGSheetArray::GetValue(int* out) const {
  const int64_t row = GetCurrentRow();
  if (row < 0 || row >= rowCount_) return CG_VALUE_NONE;
  GetRowInt(row, out);
  return CG_VALUE_OK;
}

void CGSheetArray::GetEditText(CString* out) const {
  const int64_t row = GetCurrentRow();
  if (row < 0 || row >= rowCount_) return;
  GetRowValueText(row, out);
}

// ---- Editing and focus

void CGSheetArray::OnFocusFrom(CGPrimitive* previous) {
  // Focus needs a row to work on, so a missing current row becomes row 0 before it is scrolled
  // into view.
  if (GetCurrentRow() < 0) SetCurrentRow(0);
  EnsureRowVisible(GetCurrentRow());
}

void CGSheetArray::BeginEdit() {
  CGElementGuard guard(this);
  FireEvent(CG_EVENT_EDIT_BEGINS);
  // An event handler may destroy the column, so no member may be touched before this test.
  if (!guard.Alive()) return;
  const int64_t row = GetCurrentRow();
  RECT r;
  GetRowRect(row, &r);
  CString text;
  GetRowValueText(row, &text);
  if (GetState() & CG_STATE_MASKED_TEXT) {
    OpenInPlacePasswordEdit(r, font_, text, 2);
  } else {
    OpenInPlaceTextEdit(r, font_, text, 2, 0);
  }
}

void CGSheetArray::EndEdit(int how) {
  CGElementGuard guard(this);
  CGSheetGadget::EndEdit(how);
  // Closing the editor can also end the column's life, so the follow-up step runs only if the
  // column is still there.
  if (guard.Alive()) ContinueEditing(how);
}

void CGSheetArray::ContinueEditing(int how) {
  CGElementGuard guard(this);
  switch (how) {
    case CG_EDIT_ENTER:
    case CG_EDIT_SHIFT_ENTER: {
      // Enter moves forward and Shift+Enter backward, wrapping at the ends. If the edited row is
      // the only enabled one, the search returns it and the editor opens on it again.
      const int64_t row = how == CG_EDIT_ENTER ? GetNextEnabledRow() : GetPrevEnabledRow();
      // No enabled row: the search kept the current one, and no editor opens on it.
      if ((GetRowOwnState(row) & CG_STATE_ACTIVE) != CG_STATE_ACTIVE) return;
      // The current row must change before BeginEdit, which takes its cell and text from it.
      SetCurrentRow(row);
      EnsureRowVisible(row);
      if (guard.Alive()) BeginEdit();
      return;
    }
    case CG_EDIT_TAB:
    case CG_EDIT_SHIFT_TAB: {
      CGPrimitive* next = how == CG_EDIT_TAB ? NextFocusable() : PreviousFocusable();
      if (!next) return;
      // Tab leaves the column: the next element receives focus with this column as the previous
      // one, and opening an editor is left to it.
      next->TakeFocus(this);
      return;
    }
    default: return;
  }
}

// ---- Pointer

bool CGSheetArray::PressArmed() { return pressArmed; }
void CGSheetArray::SetPressArmed(bool armed) { pressArmed = armed; }

void CGSheetArray::OnLButtonDown(uint32_t flags, const CGPoint64& point) {
  const int64_t row = RowFromPoint(point);
  // A press outside the rows stores -1, which has no state bits, so the base class does not get
  // the press.
  SetCurrentRow(row);
  if (HasRowState(row, CG_STATE_ACTIVE)) CGSheetGadget::OnLButtonDown(flags, point);
}

void CGSheetArray::OnLButtonDblClk(uint32_t flags, const CGPoint64& point) {
  const int64_t row = RowFromPoint(point);
  SetCurrentRow(row);
  if (HasRowState(row, CG_STATE_ACTIVE)) CGSheetGadget::OnLButtonDblClk(flags, point);
}

void CGSheetArray::OnLButtonUp(uint32_t flags, const CGPoint64& point) {
  // Tests the current row, not the one under the pointer, so a release still reaches the base
  // class after the pointer has left the pressed row.
  if (HasRowState(GetCurrentRow(), CG_STATE_ACTIVE)) CGSheetGadget::OnLButtonUp(flags, point);
}

void CGSheetArray::OnMouseMove(uint32_t flags, const CGPoint64& point) {
  if (HasRowState(GetCurrentRow(), CG_STATE_ACTIVE)) CGSheetGadget::OnMouseMove(flags, point);
}

// ---- CGSKeyGadget

bool CGSKeyGadget::IsFocusable() const { return HasRowState(GetCurrentRow(), CG_STATE_ACTIVE); }

void CGSKeyGadget::OnLButtonDown(uint32_t flags, const CGPoint64& point) {
  SetCurrentRow(RowFromPoint(point));
  // The row is made current first because the flag is set from that row's state; pressing a
  // disabled row clears it.
  SetPressArmed(HasRowState(GetCurrentRow(), CG_STATE_ACTIVE));
}

// The second press of a double click is handled as an ordinary press, so quick repeated clicks are
// not lost.
void CGSKeyGadget::OnLButtonDblClk(uint32_t flags, const CGPoint64& point) { OnLButtonDown(flags, point); }

void CGSKeyGadget::OnMouseMove(uint32_t flags, const CGPoint64& point) {
  const int64_t row = GetCurrentRow();
  // The flag follows the pointer: with row 3 current, moving to row 4 clears it and moving back
  // sets it again. A disabled current row leaves it unchanged.
  if (HasRowState(row, CG_STATE_ACTIVE)) SetPressArmed(RowFromPoint(point) == row);
}

}  // namespace ost
