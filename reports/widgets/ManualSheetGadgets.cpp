/*
 * Keeps one text per row for two kinds of sheet column and paints those texts on screen and on
 * paper. The constructors size the text arrays once, from the row count the base class has by
 * then, and the setters and getters work only within that size. Draw walks the visible rows and
 * DrawRow repaints a single one, both through the same row painter, so a row looks alike either
 * way. Printing takes its own path, with black lines, the print font and no skin. An empty array
 * means there are no rows to paint, and the methods that paint rows test for it first.
 */
#include "reports/widgets/ManualSheetGadgets.h"

#include <new>

#include "reports/widgets/ReportDrawing.h"
#include "ui/framework/Draw.h"
#include "ui/framework/Root.h"
#include "ui/skin/SkinSheet.h"

namespace ost {

namespace {

// Fills the array with one empty text per row. Having no rows counts as success and leaves the
// array as it was.
bool MakeTexts(std::vector<CString>* v, int64_t count) {
  if (count <= 0) return true;
  try {
    v->assign(static_cast<size_t>(count), CString());
    return true;
  } catch (const std::bad_alloc&) {
  } catch (const std::length_error&) {
  }
  // An empty array is how the drawing methods recognise a column without storage, so a failed
  // allocation must end with one.
  v->clear();
  CGShowOutOfMemory(u"manual-sample sheet");
  return false;
}

// Returns a reference, so the fallback for a row outside the array has to be a static text that
// outlives the call.
const CString& TextAt(const std::vector<CString>& v, int64_t row) {
  static const CString kEmpty;
  return row >= 0 && row < static_cast<int64_t>(v.size()) ? v[static_cast<size_t>(row)] : kEmpty;
}

// Rows outside the array are dropped, which also makes the setters harmless after a failed
// allocation. Storing a text doesn't repaint the row.
void PutText(std::vector<CString>* v, int64_t row, const CString& text) {
  if (row >= 0 && row < static_cast<int64_t>(v->size())) (*v)[static_cast<size_t>(row)] = text;
}

}  // namespace

// ---- CGSkManualSDateTimeLine

CGSkManualSDateTimeLine::CGSkManualSDateTimeLine(CGCore* sheet, int id, uint32_t state, int hasRowStates, int width,
                                                 int frameWidth, int fontSize, const char16_t* title, int alignment,
                                                 int numberOffset, const char16_t* format)
    : CGSkSLine(sheet, id, state, hasRowStates, width, frameWidth, fontSize, title, alignment, numberOffset, format) {
  // Both arrays exist or neither does, so the drawing methods need to test only dates_. The second
  // allocation is skipped when the first fails, and the user then sees one message, not two.
  if (!MakeTexts(&dates_, GetRowCount()) || !MakeTexts(&times_, GetRowCount())) {
    dates_.clear();
    times_.clear();
  }
}

void CGSkManualSDateTimeLine::SetDateText(int64_t row, const CString& text) { PutText(&dates_, row, text); }
void CGSkManualSDateTimeLine::SetTimeText(int64_t row, const CString& text) { PutText(&times_, row, text); }
const CString& CGSkManualSDateTimeLine::GetDateText(int64_t row) const { return TextAt(dates_, row); }
const CString& CGSkManualSDateTimeLine::GetTimeText(int64_t row) const { return TextAt(times_, row); }

// Paints the skin's cell image first and the text over it. Date and time are joined by a space
// into a single centred text.
void CGSkManualSDateTimeLine::DrawDateRow(CDC* dc, const RECT& r, int64_t row) {
  CGSkSheet::DrawSkinImageCell(dc, r, GetSkin().Cell, SkinState().Images(0), IsRowSelected(row), CG_STATE_ACTIVE,
                               (row & 1) == 0);
  CGDrawTextInRect(dc, r, 5, CG_ALIGN_CENTER, GetSkin().TextColor, GetFont(),
                   GetDateText(row) + u" " + GetTimeText(row), 1);
}

void CGSkManualSDateTimeLine::Draw(CDC* dc) {
  if (!dc || dates_.empty()) return;
  ForEachVisibleRow([&](int64_t row, const RECT& r) { DrawDateRow(dc, r, row); });
}

void CGSkManualSDateTimeLine::DrawRow(CDC* dc, int64_t row) {
  // DrawRow can be called for any row at any time, so it checks the range and the visibility
  // itself before it asks for the row's rectangle.
  if (!dc || row < 0 || row >= GetRowCount() || !HasEffectiveState(CG_STATE_VISIBLE) || dates_.empty()) return;
  report_draw::ClipToVisible(dc, this);
  RECT r;
  GetRowRect(row, &r);
  DrawDateRow(dc, r, row);
}

void CGSkManualSDateTimeLine::PrintDraw(CDC* dc, CPrintInfo* info) {
  if (!dc || dates_.empty()) return;
  const int s = CGGetPrintScale();
  ForEachPrintedRow([&](int64_t row, const RECT& r) {
    // The left edge is drawn here because this is the first column. The channel columns print only
    // their bottom and right edges and share the line of the neighbour on their left.
    CGDrawRectEdges(dc, r, CG_EDGE_BOTTOM | CG_EDGE_LEFT | CG_EDGE_RIGHT, CG_BLACK);
    // The margin is 5 units times the print scale, for example 20 at a scale of 4, so that it
    // grows with the printed cell.
    CGDrawTextInRect(dc, r, 5 * s, CG_ALIGN_CENTER, CG_BLACK, GetPrintFont(),
                     GetDateText(row) + u" " + GetTimeText(row), 1);
  });
}

// ---- CGSkManualSChannel

CGSkManualSChannel::CGSkManualSChannel(CGCore* parent, int id, uint32_t state, int hasRowStates, int width,
                                       int frameWidth, int fontSize, const char16_t* title)
    : CGSheetArray(parent, id, state, hasRowStates, width, frameWidth, fontSize, title) {
  MakeTexts(&values_, GetRowCount());
}

void CGSkManualSChannel::SetValueText(int64_t row, const CString& text) { PutText(&values_, row, text); }
const CString& CGSkManualSChannel::GetValueText(int64_t row) const { return TextAt(values_, row); }

void CGSkManualSChannel::DrawValueRow(CDC* dc, const RECT& r, int64_t row) {
  const bool sel = IsRowSelected(row);
  // The frame goes first, since the text is drawn on top of it. Rows 0, 2, 4 get the even look.
  CGSkSheet::DrawSkinFrame(dc, r, sel, (row & 1) == 0, GetFrameWidth());
  CGSkSheet::DrawSkinText(dc, r, sel, CG_STATE_ACTIVE, 5, CG_ALIGN_RIGHT, GetFont(), GetValueText(row));
}

void CGSkManualSChannel::Draw(CDC* dc) {
  if (!dc || values_.empty()) return;
  ForEachVisibleRow([&](int64_t row, const RECT& r) { DrawValueRow(dc, r, row); });
}

void CGSkManualSChannel::DrawRow(CDC* dc, int64_t row) {
  if (!dc || row < 0 || row >= GetRowCount() || !HasEffectiveState(CG_STATE_VISIBLE) || values_.empty()) return;
  RECT r;
  GetRowRect(row, &r);
  DrawValueRow(dc, r, row);
}

void CGSkManualSChannel::PrintDraw(CDC* dc, CPrintInfo* info) {
  if (!dc || values_.empty()) return;
  const int s = CGGetPrintScale();
  ForEachPrintedRow([&](int64_t row, const RECT& r) {
    CGDrawRectEdges(dc, r, CG_EDGE_BOTTOM | CG_EDGE_RIGHT, CG_BLACK);
    CGDrawTextInRect(dc, r, 5 * s, CG_ALIGN_RIGHT, CG_BLACK, GetPrintFont(), GetValueText(row), 1);
  });
}

void CGSkManualSChannel::DrawTitle(CDC* dc, int top, int bottom) {
  if (!dc || !GetSheet()) return;
  RECT cell;
  GetRectInRoot(&cell);
  cell.top = top;
  cell.bottom = bottom;
  // A state bit survives only if both the column and the header have it, so a disabled header also
  // makes the title look disabled.
  const uint32_t state = GetEffectiveState() & CGGetEffectiveState(GetColumnHeader());
  report_draw::DrawChannelTitle(dc, cell, report_draw::TitleHasBackground(this), state, IsTitleButton(), GetTitleSkin(),
                                TitleState().Images(0), GetFont(), label_, unit_);
}

// Takes left and right from the column's print rectangle and top and bottom from the caller, as
// DrawTitle does with the screen rectangle.
void CGSkManualSChannel::PrintTitle(CDC* dc, int top, int bottom) {
  if (!dc) return;
  RECT cell;
  GetPrintRectInRoot(&cell);
  cell.top = top;
  cell.bottom = bottom;
  report_draw::PrintChannelTitle(dc, cell, GetPrintFont(), label_, unit_);
}

}  // namespace ost
