/*
 * Number columns that keep a value, a status, a decimal count and an exponent format per row, and
 * a variant that adds a strip of alarm marks. Setters store into row arrays and ignore rows
 * outside the sheet; drawing and printing fetch the text through GetRowValueText, where a nonzero
 * status takes the place of the number. Screen and paper have separate paths, each with its own
 * test of whether the column lies in the parent's horizontal view.
 */
#include "ui/sheet/Digitals.h"

#include <algorithm>

#include "platform/Locale.h"
#include "ui/framework/Draw.h"
#include "ui/framework/FrameworkText.h"
#include "ui/framework/Root.h"
#include "ui/sheet/Values.h"

namespace ost {

// False means that there is no status text and the caller should format the number. Status 3 gives
// an empty text, 6 to 11 map to kinds 0 to 5 (8 becomes 2), 12 becomes kind 8, and other values,
// such as 4, fall back to kind 6.
bool CGSheetStatusText(int status, CString* out) {
  if (status == 0) return false;
  if (status == 3) {
    *out = CString();
    return true;
  }
  int kind = 6;
  if (status >= 6 && status <= 11) kind = status - 6;
  if (status == 12) kind = 8;
  CGGetDataStatusText(kind, LANGIDFROMLCID(GetThreadLocale()), out);
  return true;
}

namespace {

bool InRows(const CGSheetArray* column, int64_t row) { return row >= 0 && row < column->GetRowCount(); }

const CGPrimitive* ParentOf(const CGPrimitive* e) { return CGCast<CGPrimitive>(e->GetParent()); }

// The parent's horizontal scroll position and width, on screen or on paper.
void ParentView(const CGPrimitive* column, bool print, int64_t* x, int64_t* width) {
  *x = 0;
  *width = 0;
  const CGPrimitive* parent = ParentOf(column);
  // Without such a parent the view stays at position 0 with width 0.
  if (!parent) return;
  if (const auto* scroll = CGCast<CGScroll>(parent)) {
    *x = print ? scroll->GetPrintScrollPosition().x : scroll->GetScrollPosition().x;
  }
  *width = print ? parent->GetPrintWidth() : parent->GetWidth();
}

}  // namespace

// ---- CGSDigitals

CGSDigitals::CGSDigitals(CGCore* parent, int id, uint32_t state, int hasRowStates, int width, int frameWidth,
                         int fontSize, unsigned titleId)
    : CGSheetArray(parent, id, state, hasRowStates, width, frameWidth, fontSize, titleId) {
  Init();
}

CGSDigitals::CGSDigitals(CGCore* parent, int id, uint32_t state, int hasRowStates, int width, int frameWidth,
                         int fontSize, const char16_t* title)
    : CGSheetArray(parent, id, state, hasRowStates, width, frameWidth, fontSize, title) {
  Init();
}

void CGSDigitals::Init() {
  RegisterRowArray(&values_);
  RegisterRowArray(&statuses_);
  RegisterRowArray(&decimals_);
  RegisterRowArray(&exponents_);
}

void CGSDigitals::SetRowDouble(int64_t row, double value) {
  if (InRows(this, row)) values_.Set(row, value);
}

// A row outside the sheet leaves *out untouched, so the caller should initialise it.
void CGSDigitals::GetRowDouble(int64_t row, double* out) const {
  if (InRows(this, row)) *out = values_.At(row);
}

void CGSDigitals::SetRowDecimals(int64_t row, int decimals) {
  if (InRows(this, row)) decimals_.Set(row, decimals);
}

void CGSDigitals::SetRowExpFormat(int64_t row, int exponent) {
  if (InRows(this, row)) exponents_.Set(row, exponent);
}

// The stored number is kept under a status and shows again once the status is back to 0.
void CGSDigitals::SetRowStatus(int64_t row, int status) {
  if (InRows(this, row)) statuses_.Set(row, status);
}

void CGSDigitals::SetAllStatuses(int status) {
  for (int64_t row = 0; row < GetRowCount(); ++row) SetRowStatus(row, status);
}

void CGSDigitals::GetRowValueText(int64_t row, CString* out) const {
  if (!InRows(this, row)) return;
  if (CGSheetStatusText(statuses_.At(row), out)) return;
  // Negative decimal counts are treated as 0.
  CGSheetFormatNumber(values_.At(row), std::max(0, decimals_.At(row)), exponents_.At(row), out);
}

bool CGSDigitals::OutOfView() const {
  int64_t x, width;
  ParentView(this, false, &x, &width);
  // Strict comparisons, so a column that just touches the view still counts as visible: at scroll
  // position 100, one ending exactly at 100 is drawn.
  return Rect().left + GetWidth() < x || x + width < Rect().left;
}

void CGSDigitals::DrawCell(CDC* dc, const RECT& r, int64_t row) {
  const SSheetColors& c = SheetColors();
  const bool selected = IsRowSelected(row);
  // With no frame the cell background is not filled here, and a selected row differs by its text
  // colour alone.
  if (GetFrameWidth() > 0) {
    CGFillRect3D(dc, r, GetFrameWidth(), selected ? c.selectedCell : c.cell, c.cellEdgeTopLeft, c.cellEdgeBottomRight);
  }
  CString text;
  GetRowValueText(row, &text);
  CGDrawTextInRect(dc, r, 5, CG_ALIGN_RIGHT, SheetCellTextColorFor(GetRowOwnState(row), selected), GetFont(), text, 1);
}

void CGSDigitals::DrawRow(CDC* dc, int64_t row) {
  if (!dc || !InRows(this, row) || !HasEffectiveState(CG_STATE_VISIBLE)) return;
  RECT visible;
  GetVisibleRect(&visible);
  // A single row is painted outside Draw, so it sets its own clip.
  CGSetClipRect(dc, visible);
  RECT r;
  GetRowRect(row, &r);
  DrawCell(dc, r, row);
}

void CGSDigitals::Draw(CDC* dc) {
  if (!dc || OutOfView()) return;
  ForEachVisibleRow([&](int64_t row, const RECT& r) { DrawCell(dc, r, row); });
}

bool CGSDigitals::PrintsOnPage() const {
  int64_t x, width;
  ParentView(this, true, &x, &width);
  const int64_t right = PrintRect().right;
  // The right edge decides the page: with pages 1000 wide, a column from 950 to 1050 is left off
  // the first and printed on the second.
  return right >= x && right <= x + width;
}

void CGSDigitals::PrintCell(CDC* dc, const RECT& r, int64_t row) {
  CGDrawRectEdges(dc, r, CG_EDGE_BOTTOM | CG_EDGE_RIGHT, CG_BLACK);
  // The cell's lines are drawn first, so a row with a status still prints as an empty box; its
  // status text appears on screen only.
  if (statuses_.At(row) != 0) return;
  CString text;
  GetRowValueText(row, &text);
  CGDrawTextInRect(dc, r, 5 * CGGetPrintScale(), CG_ALIGN_RIGHT, CG_BLACK, GetPrintFont(), text, 1);
}

void CGSDigitals::PrintDraw(CDC* dc, CPrintInfo* info) {
  if (!dc || !PrintsOnPage()) return;
  ForEachPrintedRow([&](int64_t row, const RECT& r) { PrintCell(dc, r, row); });
}

// ---- CGSAlarmDigitals

CGSAlarmDigitals::CGSAlarmDigitals(CGCore* parent, int id, uint32_t state, int hasRowStates, int width, int frameWidth,
                                   int fontSize, unsigned titleId, int showMarks)
    : CGSDigitals(parent, id, state, hasRowStates, width, frameWidth, fontSize, titleId), showMarks_(showMarks) {
  Init();
}

// Levels are limited to 8 because the alarm bits and the mask hold one bit per level in a byte.
CGSAlarmDigitals::CGSAlarmDigitals(CGCore* parent, int id, uint32_t state, int hasRowStates, int width, int frameWidth,
                                   int fontSize, unsigned titleId, int levelCount, int showMarks)
    : CGSDigitals(parent, id, state, hasRowStates, width, frameWidth, fontSize, titleId),
      levelCount_(std::clamp(levelCount, 0, 8)),
      showMarks_(showMarks) {
  Init();
}

CGSAlarmDigitals::CGSAlarmDigitals(CGCore* parent, int id, uint32_t state, int hasRowStates, int width, int frameWidth,
                                   int fontSize, const char16_t* title, int showMarks)
    : CGSDigitals(parent, id, state, hasRowStates, width, frameWidth, fontSize, title), showMarks_(showMarks) {
  Init();
}

// Adds two arrays to the four that the base constructor has already registered.
void CGSAlarmDigitals::Init() {
  RegisterRowArray(&alarmBits_);
  RegisterRowArray(&alarmMask_);
}

void CGSAlarmDigitals::SetRowAlarmBits(int64_t row, int bits) {
  // Keeps the low 8 bits: 0x103 is stored as 0x03.
  if (InRows(this, row)) alarmBits_.Set(row, static_cast<uint8_t>(bits));
}

void CGSAlarmDigitals::SetRowAlarmMask(int64_t row, int mask) {
  if (InRows(this, row)) alarmMask_.Set(row, static_cast<uint8_t>(mask));
}

void CGSAlarmDigitals::DrawCell(CDC* dc, const RECT& r, int64_t row) {
  const SSheetColors& c = SheetColors();
  if (GetFrameWidth() > 0) CGFillRect3D(dc, r, GetFrameWidth(), c.cell, c.cellEdgeTopLeft, c.cellEdgeBottomRight);
  const int status = GetRowStatus(row);
  // A hidden row, or one with status 4 or 5, shows just the frame, without marks or text.
  if (!(GetRowOwnState(row) & CG_STATE_VISIBLE) || status == 4 || status == 5) return;
  if (showMarks_) {
    const RECT inner{r.left + 2, r.top + 2, r.right - 2, r.bottom - 2};
    for (int n = 0; n < levelCount_; ++n) {
      // Marks are 4 wide at a pitch of 5, so mark 2 spans 10 to 14 from the inner left edge.
      const RECT mark{inner.left + 5 * n, inner.top, inner.left + 5 * n + 4, inner.bottom};
      COLORREF fill = 0x0200FF00;
      // The mask goes before the alarm bit. With mask 011 and bits 101 in binary, level 0 is red,
      // level 1 green and level 2 grey, although its alarm bit is set.
      if (!(alarmMask_.At(row) & (1 << n))) {
        fill = 0x02C0C0C0;
      } else if (alarmBits_.At(row) & (1 << n)) {
        fill = 0x020000FF;
      }
      CGDrawFrameRect(dc, mark, 1, 1, CG_BLACK, fill);
    }
  }
  // Status 3 leaves the text out but keeps the marks, which is why this test comes after them.
  if (status == 3) return;
  CString text;
  GetRowValueText(row, &text);
  CGDrawTextInRect(dc, r, 5, CG_ALIGN_RIGHT, SheetCellTextColorFor(GetRowOwnState(row), IsRowSelected(row)), GetFont(),
                   text, 1);
}

// Stricter than the base class: both edges must lie on the page.
bool CGSAlarmDigitals::PrintsOnPage() const {
  int64_t x, width;
  ParentView(this, true, &x, &width);
  return PrintRect().left >= x && PrintRect().right <= x + width;
}

void CGSAlarmDigitals::PrintCell(CDC* dc, const RECT& r, int64_t row) {
  CGDrawRectEdges(dc, r, CG_EDGE_BOTTOM | CG_EDGE_RIGHT, CG_BLACK);
  const int status = GetRowStatus(row);
  // On paper status 3 drops the marks as well; other nonzero statuses print their text, unlike in
  // the base class.
  if (status == 3 || status == 4 || status == 5) return;
  // The marks scale with the printed width over the screen width; a column of no screen width
  // has no marks.
  const int64_t w = GetWidth();
  if (showMarks_ && w > 0) {
    const int64_t W = r.right - r.left;
    // Multiplying before dividing loses less to rounding. For W = 250 and w = 100, s is 2, a is 5
    // and b is 10, so marks are 8 wide, start 7 from the left edge and repeat every 12.
    const int64_t s = W / w, a = 2 * W / w, b = 4 * W / w;
    for (int n = 0; n < levelCount_; ++n) {
      const int64_t left = r.left + 2 + a + n * (b + s);
      const RECT mark{static_cast<int>(left), static_cast<int>(r.top + a), static_cast<int>(left + b - 2),
                      static_cast<int>(r.bottom - a)};
      const bool alarm = alarmBits_.At(row) & (1 << n);
      // Without colour, an alarm is told by a filled mark instead of a red one.
      if (CGIsColorPrint()) {
        CGDrawFrameRect(dc, mark, 1, 1, CG_BLACK, alarm ? 0x020000FF : 0x0200FF00);
      } else {
        CGDrawFrameRect(dc, mark, 1, alarm ? 1 : 0, CG_BLACK, CG_BLACK);
      }
    }
  }
  CString text;
  GetRowValueText(row, &text);
  CGDrawTextInRect(dc, r, 5 * CGGetPrintScale(), CG_ALIGN_RIGHT, CG_BLACK, GetPrintFont(), text, 1);
}

void CGSAlarmDigitals::PrintDraw(CDC* dc, CPrintInfo* info) {
  if (!dc || !PrintsOnPage()) return;
  ForEachPrintedRow([&](int64_t row, const RECT& r) { PrintCell(dc, r, row); });
}

}  // namespace ost
