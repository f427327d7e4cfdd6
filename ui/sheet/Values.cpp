/*
 * Keeps a number, a decimal count and a notation flag for each row in three parallel row arrays
 * and formats the text anew for every paint and print, so a change of decimals or notation leaves
 * the number alone. Text set on a row takes the way back through CGSheetReadNumber, which applies
 * the column's range. The row accessors ignore a row outside the column. A release that ends an
 * armed press scrolls the current row into view and then starts the edit.
 */
#include "ui/sheet/Values.h"

#include <algorithm>
#include <cmath>

#include "platform/WideFormat.h"
#include "platform/WideNumber.h"
#include "ui/framework/Draw.h"
#include "ui/framework/FrameworkText.h"
#include "ui/framework/Root.h"
#include "ui/sheet/Labels.h"

namespace ost {

double CGSheetReadNumber(const CString& text, double minimum, double maximum) {
  CString normal;
  CGNormalizeNumberText(text, &normal);
  CGConvertDecimalSeparator(0, &normal);
  double value = ReadLeadingDecimal(normal.view());
  // The negated tests matter for NaN, which fails every comparison and so becomes the maximum.
  // With a range of 5 to 10, "250" gives 10, and text without a number reads as 0 and gives 5.
  if (!(value <= maximum)) value = maximum;
  if (!(value >= minimum)) value = minimum;
  return value;
}

void CGSheetFormatNumber(double value, int decimals, int exponent, CString* out) {
  CString format;
  if (exponent) {
    CGMakeExpFormat(decimals, &format);
  } else {
    CGMakeFixedFormat(decimals, &format);
  }
  *out = CString(FormatWide(format.c_str(), value).c_str());
  CGApplyDecimalSeparator(out);
  CGCompactExponentText(out);
}

CGSValues::CGSValues(CGCore* parent, int id, uint32_t state, int hasRowStates, int width, int frameWidth, int fontSize,
                     unsigned titleId, double minimum, double maximum, int count, const double* values,
                     const int* decimals)
    : CGSKeyGadget(parent, id, state, hasRowStates, width, frameWidth, fontSize, titleId),
      minimum_(minimum),
      maximum_(maximum) {
  Init(count, values, decimals);
}

CGSValues::CGSValues(CGCore* parent, int id, uint32_t state, int hasRowStates, int width, int frameWidth, int fontSize,
                     const char16_t* title, double minimum, double maximum, int count, const double* values,
                     const int* decimals)
    : CGSKeyGadget(parent, id, state, hasRowStates, width, frameWidth, fontSize, title),
      minimum_(minimum),
      maximum_(maximum) {
  Init(count, values, decimals);
}

void CGSValues::Init(int count, const double* values, const int* decimals) {
  RegisterRowArray(&values_);
  RegisterRowArray(&decimals_);
  RegisterRowArray(&exponents_);
  // Rows made with the column show 3 decimals; rows inserted later none.
  for (int64_t row = 0; row < GetRowCount(); ++row) decimals_.Set(row, 3);
  // With 3 rows and a count of 5 only the first 3 entries are read; a count of 0 or less reads
  // none. Either array may be null on its own, and its rows then keep 0.0 or 3 decimals.
  const int64_t n = std::min<int64_t>(count, GetRowCount());
  for (int64_t row = 0; row < n; ++row) {
    if (values) values_.Set(row, values[row]);
    if (decimals) decimals_.Set(row, decimals[row]);
  }
}

namespace {

bool InRows(const CGSheetArray* column, int64_t row) { return row >= 0 && row < column->GetRowCount(); }

}  // namespace

// The value is stored as given: the range limits text only, in SetRowValueText.
void CGSValues::SetRowDouble(int64_t row, double value) {
  if (InRows(this, row)) values_.Set(row, value);
}

// For a row outside the column `out` is left untouched, so the caller sets it beforehand.
void CGSValues::GetRowDouble(int64_t row, double* out) const {
  if (InRows(this, row)) *out = values_.At(row);
}

void CGSValues::SetRowDecimals(int64_t row, int decimals) {
  if (InRows(this, row)) decimals_.Set(row, decimals);
}

void CGSValues::SetRowExpFormat(int64_t row, int exponent) {
  if (InRows(this, row)) exponents_.Set(row, exponent);
}

void CGSValues::GetRowValueText(int64_t row, CString* out) const {
  if (InRows(this, row)) CGSheetFormatNumber(values_.At(row), decimals_.At(row), exponents_.At(row), out);
}

void CGSValues::SetRowValueText(int64_t row, const CString& text) {
  if (InRows(this, row)) values_.Set(row, CGSheetReadNumber(text, minimum_, maximum_));
}

void CGSValues::DrawCell(CDC* dc, const RECT& r, int64_t row) {
  const bool selected = IsRowSelected(row);
  CGDrawSheetCellFace(dc, r, GetFrameWidth(), selected);
  const uint32_t state = GetRowState(row);
  // The face is already painted here, so a hidden row still shows an empty cell.
  if (!(state & CG_STATE_VISIBLE)) return;
  CString text;
  GetRowValueText(row, &text);
  // A row from 100 to 120 with font size 12 puts the text at 104, centred by height.
  const int y = r.top + (r.bottom - r.top - GetFontSize()) / 2;
  CGDrawTextAt(dc, r.right - 4, y, TA_RIGHT, SheetCellTextColorFor(state, selected), GetFont(), text);
}

void CGSValues::DrawRow(CDC* dc, int64_t row) {
  if (!dc || !InRows(this, row) || !HasEffectiveState(CG_STATE_VISIBLE)) return;
  RECT visible;
  GetVisibleRect(&visible);
  CGSetClipRect(dc, visible);
  RECT r;
  GetRowRect(row, &r);
  DrawCell(dc, r, row);
}

void CGSValues::Draw(CDC* dc) {
  if (!dc) return;
  ForEachVisibleRow([&](int64_t row, const RECT& r) { DrawCell(dc, r, row); });
}

void CGSValues::PrintDraw(CDC* dc, CPrintInfo* info) {
  if (!dc) return;
  const int margin = 5 * CGGetPrintScale();
  ForEachPrintedRow([&](int64_t row, const RECT& r) {
    CGDrawRectEdges(dc, r, CG_EDGE_BOTTOM | CG_EDGE_RIGHT, CG_BLACK);
    CString text;
    GetRowValueText(row, &text);
    CGDrawTextInRect(dc, r, margin, CG_ALIGN_RIGHT, CG_BLACK, GetPrintFont(), text, 1);
  });
}

void CGSValues::OnLButtonUp(uint32_t flags, const CGPoint64& point) {
  // The arming is read and cleared before anything else, so one press opens the editor at most
  // once.
  const bool armed = PressArmed();
  SetPressArmed(false);
  if (!armed) return;
  EnsureRowVisible(GetCurrentRow());
  BeginEdit();
}

}  // namespace ost
