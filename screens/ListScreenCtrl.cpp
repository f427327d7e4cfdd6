/*
 * Shows a control summary of the document as rows that can be sorted by column and are selected by
 * data number. The base class does the binding, selection, drawing and sorting, and asks its two
 * subclasses for the summary's class, the cell widths and texts, and the place in the document
 * where the sort order is kept. A bind finds the summary and builds it if needed; until then there
 * are no rows and the cells are empty. Selected rows are turned into a linked range of data
 * numbers, and IsRowSelected tests against that range.
 */
#include "screens/ListScreenCtrl.h"

#include <algorithm>

#include "model/document/DataDoc.h"
#include "model/lists/CtrlLists.h"
#include "model/lists/ListTexts.h"
#include "platform/gdi/DC.h"
#include "screens/ListKinds.h"
#include "ui/framework/Draw.h"

namespace ost {

// ---- CGSkListScreenCtrlSum

CGSkListScreenCtrlSum::CGSkListScreenCtrlSum(CGScrollManager* manager, int id, uint32_t state, int sortKey)
    : CGSkListScreen(manager, id, state), sortKey_(sortKey) {}

int64_t CGSkListScreenCtrlSum::GetRowCount() const {
  if (!summary_) return 0;
  // Counts when the cache is negative; Bind normally fills it already.
  if (cachedRowCount_ < 0) const_cast<CGSkListScreenCtrlSum*>(this)->cachedRowCount_ = summary_->GetCount();
  return cachedRowCount_;
}

int CGSkListScreenCtrlSum::GetRowHeight() const { return GetListMeasures().RowHeight(); }

// Asks the summary for the whole row's width, while DrawCells adds up CellWidth, so a change to
// the cell widths must be kept in step with it.
int CGSkListScreenCtrlSum::GetContentWidth() const { return summary_ ? summary_->GetRowWidth() : 0; }

// The pair is kept sorted, so IsRowSelected can pass it on as it is and needs to test just the
// start for a negative value.
void CGSkListScreenCtrlSum::SetLinkedRange(int64_t first, int64_t last) {
  linkedStart_ = std::min(first, last);
  linkedEnd_ = std::max(first, last);
  CGSkListScreen::SetSelection(-1, -1);
}

bool CGSkListScreenCtrlSum::IsRowSelected(int64_t row) const {
  if (!summary_ || linkedStart_ < 0 || row < 0 || row >= GetRowCount()) return false;
  return summary_->IsRowInDataRange(static_cast<int>(row), linkedStart_, linkedEnd_);
}

void CGSkListScreenCtrlSum::SetSelection(int64_t a, int64_t b) {
  const int64_t count = GetRowCount();
  if (summary_ && count > 0 && a >= 0 && b >= 0) {
    int64_t lo = -1, hi = -1;
    summary_->GetDataPositionRange(static_cast<int>(ClampRow(std::min(a, b))),
                                   static_cast<int>(ClampRow(std::max(a, b))), lo, hi);
    SetLinkedRange(lo, hi);
  }
  // SetLinkedRange clears the base's rows, so they are set after it. Negative rows skip the
  // linking and reach the base alone.
  CGSkListScreen::SetSelection(a, b);
}

CString CGSkListScreenCtrlSum::EntryTime(int64_t row) const {
  CString text;
  const CGDataDoc* doc = GetListDocument();
  const CGCtrlSumData* entry =
      summary_ && row >= 0 ? CGCast<CGCtrlSumData>(summary_->GetChild(static_cast<int>(row))) : nullptr;
  if (!doc || !entry) return text;
  FormatRowTime(*doc, entry->GetTime(), false, text);
  // The number follows the time without a space: position 123 adds "[00000123]". The mode was read
  // at the last bind, so a changed mode shows after the next one.
  if ((timeMode_ & kListShowDataNumbers) && entry->GetDataPosition() >= 0) {
    CString number;
    number.Format(u"[%08d]", entry->GetDataPosition());
    text += number;
  }
  return text;
}

void CGSkListScreenCtrlSum::DrawCells(CDC* dc, const RECT& r, int64_t row, int scale, COLORREF color, CGFont* font) {
  RECT cell{r.left, r.top, r.left, r.bottom};
  for (int c = 0; c < GetCellCount(); ++c) {
    cell.left = cell.right;
    cell.right = cell.left + CellWidth(c) * scale;
    DrawListCell(dc, cell, GetCellText(row, c), CG_ALIGN_LEFT, 4 * scale, color, font);
  }
}

void CGSkListScreenCtrlSum::DrawRowContent(CDC* dc, const RECT& r, int64_t row, bool selected) {
  DrawCells(dc, r, row, 1, GetRowTextColor(selected), GetScreenFont());
}

void CGSkListScreenCtrlSum::PrintRowContent(CDC* dc, const RECT& r, int64_t row, bool selected) {
  DrawCells(dc, r, row, GetPrintScale(), kListPrintBlack, GetPrintFont());
}

// With key 2 stored as ascending (1), a click on 2 sorts descending and stores 0, and the next
// click sorts ascending again. A click on another column starts ascending. The linked range holds
// data numbers, so after a sort the same entries stay selected at their new rows.
bool CGSkListScreenCtrlSum::SortByColumn(int key) {
  // These values survive when there is no document, since the subclasses then leave both
  // untouched; a column key from 0 up does not match -1 and sorts ascending.
  int storedKey = -1, stored = 1;
  GetStoredSort(storedKey, stored);
  // The document remembers the order across the screens it shows, so a second click on the
  // column the list sorts by now turns the order round.
  const bool ascending = key == storedKey ? stored == 0 : true;
  sortKey_ = key;
  if (summary_) summary_->Sort(key, ascending);
  StoreSort(key, ascending ? 1 : 0);
  return ascending;
}

// Leaves the linked range alone; the cursors are taken over by codes 8 and 9. The caller must pass
// a document, as it is used without a test.
void CGSkListScreenCtrlSum::Bind(CGDataDoc* doc) {
  SetListDocument(doc);
  summary_ = CGCast<CGCtrlSumManager>(doc->FindChildByClass(SummaryClass()));
  if (summary_ && !summary_->IsBuilt()) summary_->Build();
  cachedRowCount_ = summary_ ? summary_->GetCount() : 0;
  timeMode_ = doc->GetTimeAxisParam().GetTimeDisplayMode();
  Relayout();
}

void CGSkListScreenCtrlSum::OnNotify(int code, void* data) {
  // A bind without data falls back to the present document and binds that again.
  CGDataDoc* doc = code == kListNotifyBind && data ? static_cast<CGDataDoc*>(data) : GetListDocument();
  if (code == kListNotifyBind || code == 16) {
    if (doc) Bind(doc);
    return;
  }
  if ((code == 8 || code == 9) && doc) {
    const SCursorParam& c = doc->GetDisplayParams().GetCursorParam();
    SetLinkedRange(c.GetCursorA(), c.GetCursorB());
    Relayout();
    return;
  }
  // The base handles the name change first, then the rows are laid out again. Codes 8 and 9
  // without a document also get past the test above and end at the base.
  if (HandlesNameCode(code)) {
    CGSkListScreen::OnNotify(code, data);
    Relayout();
    return;
  }
  CGSkListScreen::OnNotify(code, data);
}

// ---- CGSkListScreenCtrlAlarm

CGSkListScreenCtrlAlarm::CGSkListScreenCtrlAlarm(CGScrollManager* manager, int id, uint32_t state)
    : CGSkListScreenCtrlSum(manager, id, state, 4) {}

const CGClassDesc* CGSkListScreenCtrlAlarm::SummaryClass() const { return &CGCtrlAlarmSumManager::kClassDesc; }

int CGSkListScreenCtrlAlarm::CellWidth(int cell) const {
  const SListMeasures m = GetListMeasures();
  switch (cell) {
    case 0: return 6 * m.b;
    case 1: return 42 * m.h;
    case 2:
    case 3: return 9 * m.h;
    // The time column's width belongs to the summary, so it is 0 before a bind.
    default: return summary_ ? summary_->GetTimeColumnWidth() : 0;
  }
}

CString CGSkListScreenCtrlAlarm::GetCellText(int64_t row, int cell) const {
  // The cast holds because Bind looks the summary up by SummaryClass(), which names this same
  // type; the two must be changed together.
  const auto* list = static_cast<const CGCtrlAlarmSumManager*>(summary_);
  const CGCtrlAlarmData* item = list && row >= 0 ? list->GetItem(static_cast<int>(row)) : nullptr;
  CString text;
  if (!item) return text;
  switch (cell) {
    case 0: return item->GetStateText();
    case 1: list->GetLoopText(*item, text); return text;
    case 2: return item->GetLevelText();
    case 3: return item->GetTypeText();
    default: return EntryTime(row);
  }
}

// Without a document both arguments keep the caller's values, which SortByColumn relies on.
void CGSkListScreenCtrlAlarm::GetStoredSort(int& key, int& direction) const {
  if (const CGDataDoc* doc = GetListDocument()) doc->GetListSortStatus().GetCtrlAlarmListSort(key, direction);
}

void CGSkListScreenCtrlAlarm::StoreSort(int key, int direction) {
  if (CGDataDoc* doc = GetListDocument()) doc->GetListSortStatus().SetCtrlAlarmListSort(key, direction);
}

// ---- CGSkListScreenCtrlAct

CGSkListScreenCtrlAct::CGSkListScreenCtrlAct(CGScrollManager* manager, int id, uint32_t state)
    : CGSkListScreenCtrlSum(manager, id, state, 2) {}

const CGClassDesc* CGSkListScreenCtrlAct::SummaryClass() const { return &CGCtrlActSumManager::kClassDesc; }

int CGSkListScreenCtrlAct::CellWidth(int cell) const {
  const SListMeasures m = GetListMeasures();
  switch (cell) {
    case 0: return 42 * m.h;
    case 1: return 7 * m.b;
    default: return summary_ ? summary_->GetTimeColumnWidth() : 0;
  }
}

CString CGSkListScreenCtrlAct::GetCellText(int64_t row, int cell) const {
  const auto* list = static_cast<const CGCtrlActSumManager*>(summary_);
  CString target, action;
  // Both texts come from one call; if it fails, the whole row is empty, its time included.
  if (!list || row < 0 || !list->GetItemTexts(static_cast<int>(row), target, action)) return CString();
  switch (cell) {
    case 0: return target;
    case 1: return action;
    default: return EntryTime(row);
  }
}

void CGSkListScreenCtrlAct::GetStoredSort(int& key, int& direction) const {
  if (const CGDataDoc* doc = GetListDocument()) doc->GetListSortStatus().GetCtrlActListSort(key, direction);
}

void CGSkListScreenCtrlAct::StoreSort(int key, int direction) {
  if (CGDataDoc* doc = GetListDocument()) doc->GetListSortStatus().SetCtrlActListSort(key, direction);
}

}  // namespace ost
