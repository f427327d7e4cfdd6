#include "ui/skin/SkinDigitals.h"

#include "ui/framework/Draw.h"

namespace ost {

// ---- CGSkSAlarmDigitals

void CGSkSAlarmDigitals::DrawCell(CDC* dc, const RECT& cell, int64_t row) {
  const bool selected = IsRowSelected(row);
  const uint32_t state = GetRowState(row);
  const int f = std::max(0, GetFrameWidth());
  CGSkSheet::DrawSkinFrame(dc, cell, selected, CGSkEvenRow(row), GetFrameWidth());
  const RECT r{cell.left + f, cell.top + f, cell.right - f, cell.bottom - f};
  const int status = GetRowStatus(row);
  if (status == 4 || status == 5) return;
  if (GetShowMarks()) {
    const SSkinImage& mark = GetSkin().Mark;
    const CGSkinImageBitmaps& bitmaps = SkinState().Images(0);
    const int bits = GetRowAlarmBits(row) & GetRowAlarmMask(row);
    for (int n = 0; n < 4; ++n) {
      const int left = r.left + 1 + n * (mark.FrameWidth - 1);
      RECT square{left, r.top, left + mark.FrameWidth, r.bottom};
      CGDrawStripImageMasked(dc, &square, bitmaps.Image(), bitmaps.Mask(), mark.FrameWidth, mark.FrameHeight,
                             (bits & (1 << n)) ? 0 : 8);
    }
  }
  if (status == 3) return;
  CString text;
  GetRowValueText(row, &text);
  CGSkSheet::DrawSkinText(dc, r, selected, state, 5, CG_ALIGN_RIGHT, GetFont(), text);
}

void CGSkSAlarmDigitals::DrawRow(CDC* dc, int64_t row) {
  if (!dc || row < 0 || row >= GetRowCount() || !HasEffectiveState(CG_STATE_VISIBLE)) return;
  RECT r;
  GetRowRect(row, &r);
  DrawCell(dc, r, row);
}

void CGSkSAlarmDigitals::Draw(CDC* dc) {
  if (!dc) return;
  ForEachVisibleRow([&](int64_t row, const RECT& r) { DrawCell(dc, r, row); });
}

// ---- Printing of the cursor columns

namespace {

// The page's rows of a min/max cursor column: from first + k (y / d), k (((H / d) + 1) / 2 x 2)
// rows (the page's print lines made even, so the pairs stay whole), not beyond the print range's
// last row (k the print interval, d the print row height, y the screen's vertical print
// position, H its print height). f(row, rect) with the rect moving down by d from the first
// row's print rectangle.
template <class Column, class F>
void ForEachCursorPrintRow(const Column* column, F&& f) {
  int64_t first = 0, last = -1;
  column->GetPrintRange(&first, &last);
  const int64_t k = column->GetPrintRowInterval();
  const int64_t d = column->GetPrintRowHeight();
  const auto* screen = CGCast<CGSheetScreen>(column->GetScrollArea());
  if (d <= 0 || k <= 0 || !screen) return;
  const int64_t y = std::max<int64_t>(0, screen->GetPrintScrollPosition().y);
  const int64_t H = screen->PrintRect().bottom - screen->PrintRect().top;
  const int64_t lines = ((H / d) + 1) / 2 * 2;
  const int64_t f0 = first + k * (y / d);
  const int64_t n = k * lines;
  RECT r;
  column->GetPrintRowRect(f0, &r);
  for (int64_t row = f0; row < f0 + n && row <= last && row < column->GetRowCount(); ++row) {
    f(row, r);
    OffsetRect(&r, 0, static_cast<int>(d));
  }
}

}  // namespace

void CGSkSCursorAlarmDigitals::PrintDraw(CDC* dc, CPrintInfo* info) {
  if (singleRow_ & 1) {
    CGSAlarmDigitals::PrintDraw(dc, info);
    return;
  }
  if (!dc || !PrintsOnPage()) return;
  ForEachCursorPrintRow(this, [&](int64_t row, const RECT& r) { PrintCell(dc, r, row); });
}

void CGSkSCursorDigitals::PrintDraw(CDC* dc, CPrintInfo* info) {
  if (singleRow_ & 1) {
    CGSDigitals::PrintDraw(dc, info);
    return;
  }
  if (!dc || !PrintsOnPage()) return;
  ForEachCursorPrintRow(this, [&](int64_t row, const RECT& r) { PrintCell(dc, r, row); });
}

}  // namespace ost
