/*
 * Lists the control-mode records of the document's files, one per row, and shows the states of a
 * loop or a program in six columns. Each cell is decoded from its record when asked for; what the
 * screen keeps is the row count, the time settings and the linked range. Selection runs through
 * data numbers: selected rows become a linked range, and SetLinkedRange turns that range back into
 * rows. Bind must have set the document first, since without one there are no rows.
 */
#include "screens/ListScreenCtrlMode.h"

#include <algorithm>

#include "model/blocks/DocRecords.h"
#include "model/blocks/FileBlockManager.h"
#include "model/document/DataDoc.h"
#include "model/lists/ListTexts.h"
#include "model/transfer/ListCopy.h"
#include "platform/gdi/DC.h"
#include "screens/ListKinds.h"
#include "ui/framework/Draw.h"

namespace ost {

namespace {

constexpr unsigned kProgramText = 2448;

// The state cells in column order: run/stop, auto/manual/cascade and set point of a loop, then
// run/reset, hold and wait of a program.
constexpr ECtrlCell kCellOrder[6] = {kRunStop, kAutoManual, kSetPoint, kRunReset, kHold, kWait};

// Takes the index in kCellOrder, which is the cell number less 3: 0 to 2 belong to loops, 3 to 5
// to programs.
bool IsLoopCell(int i) { return i < 3; }

}  // namespace

CGSkListScreenCtrlMode::CGSkListScreenCtrlMode(CGScrollManager* manager, int id, uint32_t state)
    : CGSkListScreen(manager, id, state) {
  SetFrameStyle(1);
}

int64_t CGSkListScreenCtrlMode::GetRowCount() const {
  const CGDataDoc* doc = GetListDocument();
  const CGFileBlockManager* blocks = doc ? doc->GetFileBlockManager() : nullptr;
  if (!blocks) return 0;
  // A negative cache is filled on demand, through a cast because the method is const.
  if (cachedRowCount_ < 0) const_cast<CGSkListScreenCtrlMode*>(this)->cachedRowCount_ = blocks->GetCtrlModeCount();
  return cachedRowCount_;
}

int CGSkListScreenCtrlMode::GetRowHeight() const { return GetListMeasures().RowHeight(); }

int CGSkListScreenCtrlMode::GetContentWidth() const {
  const SListMeasures m = GetListMeasures();
  // The 60 covers the six state cells of 10 each and the 21 the name cell, as DrawCells lays them
  // out; change both together.
  return 60 * m.h + 21 * m.h + timeWidth_;
}

int64_t CGSkListScreenCtrlMode::GetRowDataNumber(int64_t row) const {
  const CGDataDoc* doc = GetListDocument();
  const CGFileBlockManager* blocks = doc ? doc->GetFileBlockManager() : nullptr;
  SDocCtrlMode mode;
  if (!blocks || row < 0 || row >= GetRowCount() || !blocks->GetCtrlModeItem(static_cast<int>(row), mode)) return -1;
  return mode.dataPosition;
}

CString CGSkListScreenCtrlMode::GetCellText(int64_t row, int cell) const {
  const CGDataDoc* doc = GetListDocument();
  const CGFileBlockManager* blocks = doc ? doc->GetFileBlockManager() : nullptr;
  SDocCtrlMode mode;
  CString text;
  if (!blocks || row < 0 || row >= GetRowCount() || !blocks->GetCtrlModeItem(static_cast<int>(row), mode)) return text;
  const SCtrlModeFields f = DecodeCtrlMode(mode.record);
  // A negative loop number marks a program record, which has no loop name or comment to look up.
  const bool program = f.loop < 0;
  const int internal = f.external == 0 ? 1 : 0;
  switch (cell) {
    case 0:
      return ListDataNoTime(*doc, mode.dataPosition, timeMode_);
    case 1:
      if (program) return LangText(kProgramText);
      doc->GetLoopName(f.loop, internal, text);
      return text;
    case 2:
      if (!program) doc->GetLoopComment(f.loop, internal, text);
      return text;
    default:
      // A state cell is filled when its kind matches the record's. Cell 7 has index 4, a program
      // cell, so it shows kHold for a program and stays empty for a loop.
      if (cell < 3 || cell > 8 || IsLoopCell(cell - 3) == program) return text;
      return CtrlCellText(f, kCellOrder[cell - 3]);
  }
}

bool CGSkListScreenCtrlMode::IsCellChanged(int64_t row, int cell) const {
  const CGDataDoc* doc = GetListDocument();
  const CGFileBlockManager* blocks = doc ? doc->GetFileBlockManager() : nullptr;
  SDocCtrlMode mode;
  if (cell < 3 || cell > 8 || !blocks || row < 0 || row >= GetRowCount() ||
      !blocks->GetCtrlModeItem(static_cast<int>(row), mode))
    return false;
  const SCtrlModeFields f = DecodeCtrlMode(mode.record);
  // The same match of cell and record as in GetCellText, so a cell left empty there does not count
  // as changed.
  if (IsLoopCell(cell - 3) == (f.loop < 0)) return false;
  return CtrlCellChanged(f, kCellOrder[cell - 3]);
}

// Keeps the two ends in the order given and passes that direction on to the row selection. The
// walk relies on data numbers that do not fall from row to row: with 10, 20, 20, 35 and the range
// 15 to 25, begin is 1 and end is 3, one past the last match. The range 25 to 15 passes 3 and 1
// instead. A negative end is stored but leaves the selected rows as they are.
void CGSkListScreenCtrlMode::SetLinkedRange(int64_t first, int64_t last) {
  linkedStart_ = first;
  linkedEnd_ = last;
  if (first < 0 || last < 0) return;
  const int64_t lo = std::min(first, last), hi = std::max(first, last);
  const int64_t count = GetRowCount();
  int64_t begin = 0;
  while (begin < count && GetRowDataNumber(begin) < lo) ++begin;
  int64_t end = begin;
  while (end < count && GetRowDataNumber(end) <= hi) ++end;
  if (first < last) {
    // SetSelection must not be called here, because it calls this method and the two would go
    // round without end.
    SetSelectionRows(begin, end);
  } else {
    SetSelectionRows(end, begin);
  }
}

// Goes by data number, so rows that share one are selected together: with 10, 20, 20, 35, choosing
// row 1 links 20 to 20 and takes in row 2 as well. A negative row or a failed lookup clears the
// row selection but not the linked range.
void CGSkListScreenCtrlMode::SetSelection(int64_t a, int64_t b) {
  const int64_t d1 = GetRowDataNumber(ClampRow(a));
  const int64_t d2 = GetRowDataNumber(ClampRow(b));
  if (a < 0 || b < 0 || d1 < 0 || d2 < 0) {
    CGSkListScreen::SetSelection(-1, -1);
    return;
  }
  SetLinkedRange(d1, d2);
}

void CGSkListScreenCtrlMode::DrawCells(CDC* dc, const RECT& r, int64_t row, int scale, COLORREF color, CGFont* font,
                                       bool onPaper) {
  if (row < 0 || row >= GetRowCount()) return;
  const SListMeasures m = GetListMeasures();
  const int s = scale;
  RECT cell{r.left, r.top, r.left + timeWidth_ * s, r.bottom};
  DrawListCell(dc, cell, GetCellText(row, 0), CG_ALIGN_CENTER, 4 * s, color, font, true);
  cell.left = cell.right;
  cell.right = cell.left + 21 * m.h * s;
  const CString comment = GetCellText(row, 2);
  // A program's comment is empty, so its text gets the full width, as does the name of a loop
  // without a comment.
  if (comment.IsEmpty()) {
    DrawListCell(dc, cell, GetCellText(row, 1), CG_ALIGN_LEFT, 4 * s, color, font, true);
  } else {
    RECT half = cell;
    // Halved before scaling, so the split on paper is a multiple of the screen's: a width of 147
    // splits at 73, and at scale 3 at 219 of 441. The right half takes the rest.
    half.right = cell.left + (21 * m.h) / 2 * s;
    DrawListCell(dc, half, GetCellText(row, 1), CG_ALIGN_LEFT, 4 * s, color, font, true);
    half.left = half.right;
    half.right = cell.right;
    DrawListCell(dc, half, comment, CG_ALIGN_LEFT, 4 * s, color, font, true);
  }
  for (int c = 3; c <= 8; ++c) {
    cell.left = cell.right;
    cell.right = cell.left + 10 * m.h * s;
    // Paper keeps the one print colour; there the text alone shows the change.
    const COLORREF shown = !onPaper && IsCellChanged(row, c) ? kListChangedStateColor : color;
    DrawListCell(dc, cell, GetCellText(row, c), CG_ALIGN_CENTER, 4 * s, shown, font, true);
  }
}

void CGSkListScreenCtrlMode::DrawRowContent(CDC* dc, const RECT& r, int64_t row, bool selected) {
  DrawCells(dc, r, row, 1, GetRowTextColor(selected), GetScreenFont(), false);
}

void CGSkListScreenCtrlMode::PrintRowContent(CDC* dc, const RECT& r, int64_t row, bool selected) {
  DrawCells(dc, r, row, GetPrintScale(), kListPrintBlack, GetPrintFont(), true);
}

void CGSkListScreenCtrlMode::Bind(CGDataDoc* doc) {
  SetListDocument(doc);
  const CGFileBlockManager* blocks = doc->GetFileBlockManager();
  // The count must be new before SetLinkedRange walks the rows, or it would stop at the previous
  // document's count.
  cachedRowCount_ = blocks ? blocks->GetCtrlModeCount() : 0;
  timeMode_ = doc->GetTimeAxisParam().GetTimeDisplayMode();
  const SCursorParam& c = doc->GetDisplayParams().GetCursorParam();
  SetLinkedRange(c.GetCursorA(), c.GetCursorB());
  Relayout();
}

void CGSkListScreenCtrlMode::OnNotify(int code, void* data) {
  // Codes 10, 15 and 16 ignore data and bind the present document again, which counts the rows
  // afresh; so does a bind without data.
  CGDataDoc* doc = code == kListNotifyBind && data ? static_cast<CGDataDoc*>(data) : GetListDocument();
  switch (code) {
    case kListNotifyBind:
    case 10:
    case 15:
    case 16:
      if (doc) Bind(doc);
      return;
    case 8:
    case 9:
      if (doc) {
        const SCursorParam& c = doc->GetDisplayParams().GetCursorParam();
        SetLinkedRange(c.GetCursorA(), c.GetCursorB());
        Relayout();
      }
      return;
    default:
      CGSkListScreen::OnNotify(code, data);
  }
}

}  // namespace ost
