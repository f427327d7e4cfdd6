/*
 * Builds the two result lists as sheets that hold no result data and ask the search view for each
 * cell's text. Each sheet finds its columns in the table for its list type, and the same index
 * names a table entry, an element of columns_ and the column passed to the view. Clicks, hidden
 * columns and selection changes come in through static handlers, which pass sort changes to the
 * view and set the state of its open button. The free functions at the end find the sheets by id
 * and do nothing for one that has not been created.
 */
#include "search/views/FileSearchLists.h"

#include <algorithm>

#include "foundation/lang/LangStrings.h"
#include "model/params/LayoutParams.h"
#include "resources/ResourceIds.h"
#include "search/views/FileSearchRoot.h"
#include "search/views/OpenFromView.h"
#include "ui/framework/Draw.h"
#include "ui/skin/ScrollBars.h"
#include "ui/skin/SkinLines.h"

namespace ost {
namespace {

constexpr int kRowHeight = 16;
constexpr int kHeaderHeight = 20;
constexpr int kTitleBarHeight = 20;
constexpr int kBarThickness = 16;
constexpr int kTitleFontSize = 12;

// The header text of a column.
CString ColumnTitle(int id) {
  switch (id) {
    case kColFileName: return LoadLangString(IDS_HDR_FILE_NAME);
    case kColDeviceType: return LoadLangString(IDS_HDR_DEVICE_TYPE);
    case kColSerialNo: return LoadLangString(IDS_HDR_SERIAL_NO);
    case kColKind: return LoadLangString(IDS_LIST_KIND);
    case kColProcessType: return LoadLangString(IDS_HDR_PROCESS_TYPE);
    case kColCycle: return LoadLangString(IDS_SEARCH_LIST_CYCLE);
    case kColDataCount: return LoadLangString(IDS_DATA_COUNT);
    case kColStartTime: return LoadLangString(IDS_LIST_START_TIME);
    case kColStopTime: return LoadLangString(IDS_LIST_STOP_TIME);
    case kColBatchName: return LoadLangString(IDS_SEARCH_LIST_BATCH_NAME);
    case kColBatchComment1:
    case kColBatchComment2:
    case kColBatchComment3: {
      // "%s%d": the text of "Batch Comment" and the number.
      CString text = LoadLangString(IDS_SEARCH_LIST_BATCH_COMMENT);
      // The digit comes from the distance to the first comment column, so the three ids must stay
      // consecutive: kColBatchComment2 gives '1' + 1 = '2'.
      text += static_cast<char16_t>(u'1' + (id - kColBatchComment1));
      return text;
    }
    case kColStatus: return LoadLangString(IDS_LIST_STATUS);
    case kColDuplicate: return LoadLangString(IDS_SEARCH_LIST_DUPLICATE);
    case kColFileMissing: return LoadLangString(IDS_SEARCH_LIST_FILE_MISSING);
    case kColSignature1: return LoadLangString(IDS_SIGNIN_LEVEL_1);
    case kColSig1User: return LoadLangString(IDS_SEARCH_LIST_SIG1_USER);
    case kColSignature2: return LoadLangString(IDS_SIGNIN_LEVEL_2);
    case kColSig2User: return LoadLangString(IDS_SEARCH_LIST_SIG2_USER);
    case kColSignature3: return LoadLangString(IDS_SIGNIN_LEVEL_3);
    case kColSig3User: return LoadLangString(IDS_SEARCH_LIST_SIG3_USER);
    default: return CString();
  }
}

// The handlers are registered with the address of a sheet pointer and its size, so their data
// points to a pointer and has to be read through once more.
CGFileSearchListSheet* SheetOf(void* data) { return data ? *static_cast<CGFileSearchListSheet**>(data) : nullptr; }

int ListPage(int listType) { return listType == kLinkList ? kLinkViewPage : kFileViewPage; }

}  // namespace

// ---- CGSearchListLabels

CGSearchListLabels::CGSearchListLabels(CGCore* parent, int id, int columnIndex, int width, int fontSize,
                                       const char16_t* title)
    : CGSkSortSLabels(parent, id, CG_STATE_ACTIVE, 0, width, 1, fontSize, title), columnIndex_(columnIndex) {}

CGFileSearchListSheet* CGSearchListLabels::ListSheet() const { return CGCast<CGFileSearchListSheet>(GetSheet()); }

// The column stores no strings. The text is fetched at each call, so a change in the view's
// results shows at the next drawing without any copying into the sheet.
void CGSearchListLabels::GetRowText(int64_t row, CString* out) const {
  const CGFileSearchListSheet* sheet = ListSheet();
  *out = sheet ? sheet->CellText(row, columnIndex_) : CString();
}

// Draws a single row, so it makes its own checks of the row range and of visibility; Draw leaves
// the choice of rows to ForEachVisibleRow.
void CGSearchListLabels::DrawRow(CDC* dc, int64_t row) {
  if (!dc || row < 0 || row >= GetRowCount() || !HasEffectiveState(CG_STATE_VISIBLE)) return;
  RECT r;
  GetRowRect(row, &r);
  CString text;
  GetRowText(row, &text);
  DrawSkinCell(dc, r, row, text);
}

void CGSearchListLabels::Draw(CDC* dc) {
  if (!dc) return;
  ForEachVisibleRow([&](int64_t row, const RECT& r) {
    CString text;
    GetRowText(row, &text);
    DrawSkinCell(dc, r, row, text);
  });
}

// ---- CGFileSearchListSheet

CGFileSearchListSheet::CGFileSearchListSheet(CGCore* parent, CGFileSearchRoot* view, int listType, const RECT& rect,
                                             bool large)
    : CGSkDynSheet(parent, listType == kLinkList ? kLinkListSheetId : kFileListSheetId, CG_STATE_ACTIVE, rect.left,
                   rect.top, rect.right - rect.left, rect.bottom - rect.top, 1, kBarThickness * (large ? 2 : 1), 0,
                   kRowHeight * (large ? 2 : 1)),
      view_(view),
      listType_(listType == kLinkList ? kLinkList : kFileList),
      scale_(large ? 2 : 1) {
  const int k = scale_;
  auto* screen = new CGSkSheetScreen(this, 0, CG_STATE_ACTIVE);
  auto* vBar = new CGSkVScrollBar(this, 0, 0, 0, 0, 0, 0, kBarThickness * k);
  auto* hBar = new CGSkHScrollBar(this, 0, 0, 0, 0, 0, 0, kBarThickness * k);
  vBar->CreateParts(1);
  hBar->CreateParts(1);
  header_ = new CGSkSortSColumn(this, 0, CG_STATE_ACTIVE, kHeaderHeight * k);
  header_->CreateHideButton(11, 11, 4, 0, 0);
  // The line takes presses on any column's row; it shows nothing of its own.
  line_ = new CGSkSSingleSelLine(this, 0, CG_STATE_ACTIVE, 0, 0, 1, kTitleFontSize * k, u"", CG_ALIGN_LEFT, 1, u"%d");
  line_->SetResizable(false);

  const std::vector<SSearchListColumn> table = SearchListColumns(listType_);
  // Sized up front so that columns_[i] matches table[i]; Place and the sort keys below rely on
  // that.
  columns_.assign(table.size(), nullptr);
  // The show buttons: one per top-level column, the group as one; hint "\n" and the header.
  std::vector<CString> hints;
  const CString groupTitle = LoadLangString(IDS_SEARCH_LIST_SIGNIN_STATUS);
  for (size_t i = 0; i < table.size(); ++i) {
    const SSearchListColumn& c = table[i];
    if (c.signinGroup) {
      // The group is made when its first member turns up and adds one hint only then. Two plain
      // columns and a group of three members therefore give three hints, not five.
      if (!group_) {
        group_ = new CGSGroup(screen, 0, CG_STATE_ACTIVE, 0, 0, 1, kTitleFontSize * k, groupTitle.c_str(), 1);
        group_->SetTitleButton(1);
        group_->SetHideable(true);
        group_->SetResizable(false);
        hints.push_back(CString(u"\n") + groupTitle);
      }
    } else {
      hints.push_back(CString(u"\n") + ColumnTitle(c.id));
    }
    CGCore* parentColumn = c.signinGroup ? static_cast<CGCore*>(group_) : screen;
    const CString title = ColumnTitle(c.id);
    auto* column = new CGSearchListLabels(parentColumn, c.id, static_cast<int>(i), c.width * k, kTitleFontSize * k,
                                          title.c_str());
    column->SetTitleButton(1);
    // Members cannot be hidden one by one, since the group is hidden and shown as a whole.
    column->SetHideable(!c.signinGroup);
    column->SetWidthLimits(c.minWidth * k, c.maxWidth * k);
    column->SetDefaultWidth(c.width * k);
    columns_[i] = column;
  }
  titleBar_ = new CGSkDynSTitleBar(this, 0, CG_STATE_ACTIVE, 0, 0, 0, kTitleBarHeight * k);
  titleBar_->CreateShowButtons(static_cast<int>(hints.size()), hints.data(), 11, 11, 4, 0, 0);
  titleBar_->SetTitleText(LoadLangString(listType_ == kLinkList ? IDS_SEARCH_LIST_LINK_LIST : IDS_SEARCH_LIST_FILE_LIST));
  titleBar_->SetTitleFontSize(kTitleFontSize * k);

  for (size_t i = 0; i < table.size(); ++i) columns_[i]->SetSortKey(table[i].key);
  CGFileSearchListSheet* self = this;
  for (CGSearchListLabels* column : columns_) {
    column->AddEventHandler(CG_EVENT_TITLE_CLICKED, &OnTitleClicked, sizeof self, &self);
    column->AddEventHandler(CG_EVENT_SORT_DOUBLE_CLICK, &OnRowDoubleClicked, sizeof self, &self);
  }
  // No sheet pointer is passed here, so OnHideClicked looks for the sheet among the ancestors of
  // the element.
  RegisterHideButtonClick(header_, &OnHideClicked);
  line_->AddEventHandler(CG_EVENT_VALUE_CHANGED, &OnSelectionChanged, sizeof self, &self);
  // The sort starts on File Name ascending, as the view's.
  int id = kColFileName, direction = 1;
  // The view's present sort is taken over, and the initial values stand if there is no view. A
  // direction of 0, meaning unsorted, is turned into ascending before the pair is checked against
  // the list type.
  if (view_) view_->GetListSort(listType_, id, direction);
  StoredSortOrDefault(listType_, id, direction == 0 ? 1 : direction, id, direction);
  SetSort(id, direction);
}

// Searches the leaf columns only. The group is not in columns_ and is never returned; an unknown
// id gives null, which SetSort treats as no change.
CGSearchListLabels* CGFileSearchListSheet::GetColumn(int id) const {
  for (CGSearchListLabels* c : columns_)
    if (c && c->GetId() == id) return c;
  return nullptr;
}

// Moves the sheet and adapts it to the font size mode. Column widths are converted from the old
// scale to the new one instead of being reset, so widths set by the user survive a change of mode.
void CGFileSearchListSheet::Place(const RECT& rect, bool large) {
  const int k = large ? 2 : 1;
  SetPosSize(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
  SetRowHeight(kRowHeight * k);
  header_->SetHeight(kHeaderHeight * k);
  titleBar_->SetHeight(kTitleBarHeight * k);
  const std::vector<SSearchListColumn> table = SearchListColumns(listType_);
  for (size_t i = 0; i < table.size() && i < columns_.size(); ++i) {
    CGSearchListLabels* column = columns_[i];
    // Multiplying before dividing keeps the integer result right: 80 becomes 160 going to Large
    // and 80 again going back, while 75 in Large becomes 37.
    if (k != scale_) column->SetWidth(column->GetWidth() * k / scale_);
    column->SetWidthLimits(table[i].minWidth * k, table[i].maxWidth * k);
    column->SetDefaultWidth(table[i].width * k);
  }
  // Updated only after the loop, because the width conversion for each column still needs the old
  // scale.
  scale_ = k;
  LayoutAll();
}

// Brings the row count in line with the view's results. With redraw false the count and selection
// are still corrected, but layout and painting are left out.
void CGFileSearchListSheet::ShowRows(bool redraw) {
  const size_t count = view_ ? view_->GetListRowCount(listType_) : 0;
  SetRowCount(static_cast<int64_t>(count));
  int64_t first = -1, last = -1;
  GetSelection(&first, &last);
  // A selection is dropped as a whole if either end lies past the last row: rows 3 to 7 with only
  // 5 results left become -1, -1. One that still fits is kept by row number, even if other results
  // now stand in those rows.
  if (count == 0 || first >= static_cast<int64_t>(count) || last >= static_cast<int64_t>(count)) {
    SetSelection(-1, -1);
    SetCurrentRow(0);
  }
  if (count == 0) ScrollToY(0);
  if (redraw) {
    LayoutAll();
    Redraw();
  }
}

// Returns a single row for the selection, or -1 for none.
int64_t CGFileSearchListSheet::GetSelectedRow() const {
  int64_t first = -1, last = -1;
  GetSelection(&first, &last);
  if (first < 0 || last < 0) return -1;
  // The ends can come in either order, so the upper row is taken: a selection from 6 to 2 gives 2.
  // A row past the end counts as no selection.
  const int64_t row = std::min(first, last);
  return row < GetRowCount() ? row : -1;
}

CString CGFileSearchListSheet::CellText(int64_t row, int columnIndex) const {
  return view_ ? view_->GetListCellText(listType_, row, columnIndex) : CString();
}

// Fixes the order in which columns are stored: first the screen's direct children, with the group
// as one entry, then the group's members. LoadColumns and SaveColumns both index by position in
// this list, so a change here gives stored values to other columns.
std::vector<CGSheetArray*> CGFileSearchListSheet::StoredColumnOrder() const {
  std::vector<CGSheetArray*> out;
  const CGSheetScreen* screen = GetScreen();
  if (!screen) return out;
  for (CGCore* c = screen->GetFirstChild(); c; c = c->GetNextSibling())
    if (auto* column = CGCast<CGSheetArray>(c)) out.push_back(column);
  if (group_)
    for (CGCore* c = group_->GetFirstChild(); c; c = c->GetNextSibling())
      if (auto* column = CGCast<CGSheetArray>(c)) out.push_back(column);
  return out;
}

// Falls back to File Name ascending when the header has no sorted column or the sorted one is not
// a label column, so callers always receive a usable pair.
void CGFileSearchListSheet::GetSort(int& columnId, int& direction) const {
  columnId = kColFileName;
  direction = 1;
  auto* sorted = CGCast<CGSearchListLabels>(header_->GetSortedColumn());
  if (!sorted) return;
  columnId = sorted->GetId();
  direction = sorted->GetSortDirection();
}

// Makes one column the sorted one and tells the view. An id without a column leaves the present
// sort untouched.
void CGFileSearchListSheet::SetSort(int columnId, int direction) {
  CGSearchListLabels* column = GetColumn(columnId);
  if (!column) return;
  CGSheetArray* previous = header_->GetSortedColumn();
  // The old column's mark is cleared first, since otherwise two headers would show a sort
  // direction.
  if (previous && previous != column) header_->SetSortState(previous, 0);
  header_->SetSortState(column, direction);
  header_->SetSortedColumn(column);
  // Must follow the header updates, because ApplySortToView reads the sort back from the header
  // through GetSort.
  ApplySortToView();
}

void CGFileSearchListSheet::ApplySortToView() {
  if (!view_) return;
  int id = 0, direction = 0;
  GetSort(id, direction);
  view_->SetListSort(listType_, id, direction);
}

// Restores visibility and width by position. A column whose pair cannot be read in full keeps its
// present state, while the others are still restored.
void CGFileSearchListSheet::LoadColumns(const CSheetDispParamManager& store) {
  const std::vector<CGSheetArray*> order = StoredColumnOrder();
  int count = 0;
  // A pair {show state, width} per column; a set made for other columns is left alone.
  if (!store.GetColumnCount(GetSheetName(), count) || count != static_cast<int>(2 * order.size())) return;
  for (size_t i = 0; i < order.size(); ++i) {
    int64_t state = 0, width = 0;
    if (!store.GetColumnWidth(GetSheetName(), static_cast<int>(2 * i), state) ||
        !store.GetColumnWidth(GetSheetName(), static_cast<int>(2 * i + 1), width))
      continue;
    CGSheetArray* column = order[i];
    const uint32_t shown = state == 0 ? 0u : CG_STATE_ACTIVE;
    // A top-level column is shown or hidden through the sheet by its index among the screen's
    // columns. A group member has no such index there, so its state is set directly.
    if (column->GetParent() == GetScreen())
      ShowColumn(column->GetIndexOfKind(&CGSheetArray::kClassDesc), shown);
    else
      column->SetState(shown);
    // The group's own width is stored to keep the pairs regular but is not applied. A width of 0
    // or less is ignored.
    if (width > 0 && column != group_) column->SetWidth(width);
  }
  LayoutAll();
}

// Writes each column's pair in the slots that LoadColumns reads. Only visibility is kept of the
// state: a nonzero value for shown, 0 for hidden.
void CGFileSearchListSheet::SaveColumns(CSheetDispParamManager& store) const {
  const std::vector<CGSheetArray*> order = StoredColumnOrder();
  for (size_t i = 0; i < order.size(); ++i) {
    const CGSheetArray* column = order[i];
    store.SetColumnWidth(GetSheetName(), static_cast<int>(2 * i),
                         (column->GetState() & CG_STATE_VISIBLE) ? CG_STATE_ACTIVE : 0);
    store.SetColumnWidth(GetSheetName(), static_cast<int>(2 * i + 1), column->GetWidth());
  }
}

// Without a stored entry the sort still goes to File Name ascending, replacing whatever the view
// had, because SetSort passes the result on.
void CGFileSearchListSheet::LoadSort(const CSheetSortParamManager& store) {
  SSheetSortParam entry;
  int id = kColFileName, direction = 1;
  if (store.GetSheetSort(GetSheetName(), entry))
    // 1 ascending, anything else descending.
    StoredSortOrDefault(listType_, entry.columnId, entry.direction == 1 ? 1 : 2, id, direction);
  SetSort(id, direction);
}

void CGFileSearchListSheet::SaveSort(CSheetSortParamManager& store) const {
  SSheetSortParam entry;
  entry.name = GetSheetName();
  int id = 0, direction = 0;
  GetSort(id, direction);
  entry.columnId = id;
  entry.direction = static_cast<int16_t>(direction);
  store.SetSheetSort(entry);
}

// Runs after a hide button click and moves the sort elsewhere if the sorted column can no longer
// carry it. The choice is made by SortColumnAfterHide from a list of the top-level columns and
// their visibility.
void CGFileSearchListSheet::OnColumnHidden() {
  int sortedId = 0, direction = 0;
  GetSort(sortedId, direction);
  std::vector<SShownColumn> shown;
  const CGSheetScreen* screen = GetScreen();
  for (CGCore* c = screen ? screen->GetFirstChild() : nullptr; c; c = c->GetNextSibling()) {
    auto* column = CGCast<CGSheetArray>(c);
    if (!column) continue;
    SShownColumn entry{column->GetId(), (column->GetState() & CG_STATE_VISIBLE) != 0, {}};
    if (column == group_) {
      // The group is entered with id 0 and its members' ids, so a sorted member can be traced to
      // the group that was hidden with it.
      entry.id = 0;
      for (CGCore* m = group_->GetFirstChild(); m; m = m->GetNextSibling())
        if (auto* member = CGCast<CGSheetArray>(m)) entry.memberIds.push_back(member->GetId());
    }
    shown.push_back(std::move(entry));
  }
  const int next = SortColumnAfterHide(shown, sortedId);
  if (next == sortedId) return;
  // The new sort starts ascending. SetSort updates the header and the view's stored sort, and
  // OnHeaderSortChanged then reports it in the same way as a title click.
  SetSort(next, 1);
  header_->Redraw();
  if (view_) view_->OnHeaderSortChanged(next, 1);
}

// Does not change the sort itself; it reports the column and direction that the header already
// holds.
void CGFileSearchListSheet::OnTitleClicked(CGPrimitive* element, int code, void* data) {
  CGFileSearchListSheet* sheet = SheetOf(data);
  auto* column = CGCast<CGSearchListLabels>(element);
  if (!sheet || !column || !sheet->view_) return;
  // Only the sorted column's event sorts (a group's title reaches its sorted member too).
  if (sheet->header_->GetSortedColumn() != column) return;
  sheet->view_->OnHeaderSortChanged(column->GetId(), column->GetSortDirection());
}

void CGFileSearchListSheet::OnHideClicked(CGPrimitive* element, int code, void* data) {
  if (auto* sheet = CGCast<CGFileSearchListSheet>(CGFindAncestor(element, &CGFileSearchListSheet::kClassDesc)))
    sheet->OnColumnHidden();
}

void CGFileSearchListSheet::OnSelectionChanged(CGPrimitive* element, int code, void* data) {
  CGFileSearchListSheet* sheet = SheetOf(data);
  if (!sheet || !sheet->view_) return;
  CGFileSearchRoot& view = *sheet->view_;
  // A change in the list behind must not alter the button, which belongs to the page in front.
  if (view.GetCurrentPage() != ListPage(sheet->listType_)) return;
  // "Open" is usable while the list in front has a selected row (and no search runs).
  if (auto* open = CGCast<CGPrimitive>(view.FindById(kIdOpenButton))) {
    const bool usable = sheet->GetSelectedRow() >= 0 && view.AreConditionsEnabled();
    // CG_STATE_VISIBLE without the active state leaves the button on show but not usable.
    open->SetState(usable ? CG_STATE_ACTIVE : CG_STATE_VISIBLE);
    open->Redraw();
  }
}

void CGFileSearchListSheet::OnRowDoubleClicked(CGPrimitive* element, int code, void* data) {
  CGFileSearchListSheet* sheet = SheetOf(data);
  if (!sheet || !sheet->view_) return;
  // The row comes from the selection, not from the element that was clicked, so a double click
  // with nothing selected opens nothing.
  const int64_t row = sheet->GetSelectedRow();
  if (row < 0) return;
  OpenSearchResult(*sheet->view_, row);
}

// ---- The view's lists

void CreateFileSearchLists(CGFileSearchRoot& view, CGCore* filePage, const RECT& fileRect, CGCore* linkPage,
                           const RECT& linkRect, bool large) {
  if (filePage && !FindFileSearchList(view, kFileList))
    CGCheckAlloc(CGNew<CGFileSearchListSheet>(filePage, &view, kFileList, fileRect, large), u" (file list)");
  if (linkPage && !FindFileSearchList(view, kLinkList))
    CGCheckAlloc(CGNew<CGFileSearchListSheet>(linkPage, &view, kLinkList, linkRect, large), u" (link list)");
}

// Returns null until the list exists. As in the constructor, any type other than kLinkList means
// the file list.
CGFileSearchListSheet* FindFileSearchList(CGFileSearchRoot& view, int listType) {
  return CGCast<CGFileSearchListSheet>(view.FindById(listType == kLinkList ? kLinkListSheetId : kFileListSheetId));
}

// Both lists can be refreshed this way, but only the one on the current page is laid out and
// painted.
void ShowFileSearchListRows(CGFileSearchRoot& view, int listType) {
  if (CGFileSearchListSheet* sheet = FindFileSearchList(view, listType))
    sheet->ShowRows(view.GetCurrentPage() == ListPage(listType));
}

void LoadFileSearchListColumns(CGFileSearchRoot& view, const CSheetDispParamManager& store) {
  for (int list : {kFileList, kLinkList})
    if (CGFileSearchListSheet* sheet = FindFileSearchList(view, list)) sheet->LoadColumns(store);
}

// A list that was never created writes nothing, so its earlier stored columns stay as they were.
void SaveFileSearchListColumns(CGFileSearchRoot& view, CSheetDispParamManager& store) {
  for (int list : {kFileList, kLinkList})
    if (CGFileSearchListSheet* sheet = FindFileSearchList(view, list)) sheet->SaveColumns(store);
}

void LoadFileSearchListSorts(CGFileSearchRoot& view, const CSheetSortParamManager& store) {
  for (int list : {kFileList, kLinkList})
    if (CGFileSearchListSheet* sheet = FindFileSearchList(view, list)) sheet->LoadSort(store);
}

void SaveFileSearchListSorts(CGFileSearchRoot& view, CSheetSortParamManager& store) {
  for (int list : {kFileList, kLinkList})
    if (CGFileSearchListSheet* sheet = FindFileSearchList(view, list)) sheet->SaveSort(store);
}

void LoadFileSearchListStores(CGFileSearchRoot& view, const CSheetDispParamManager& columns,
                              const CSheetSortParamManager& sorts) {
  LoadFileSearchListColumns(view, columns);
  LoadFileSearchListSorts(view, sorts);
}

void SaveFileSearchListStores(CGFileSearchRoot& view, CSheetDispParamManager& columns, CSheetSortParamManager& sorts) {
  SaveFileSearchListColumns(view, columns);
  SaveFileSearchListSorts(view, sorts);
}

}  // namespace ost
