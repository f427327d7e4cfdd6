/*
 * Runs a folder search from the condition form to the two filled result lists. The search start
 * empties the lists, lets the engine's worker fill the three result tables and starts a timer; the
 * timer or the progress dialog, whichever first sees the engine ended, queues the sorts and fills
 * the lists. Lists hold pointers into the table nodes instead of copies, so they must be emptied
 * before the tables are filled anew. Sorts are queued per table order and done when that order is
 * read. While timerRunning_ is set the tables belong to the worker, so sort and toggle changes are
 * kept for the end of the search.
 */
#include "search/views/FileSearchRoot.h"

#include <dirent.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "dialogs/ProgressDialog.h"
#include "foundation/MainFrameServices.h"
#include "foundation/lang/LangStrings.h"
#include "model/document/DocumentPorts.h"
#include "model/params/AppSettings.h"
#include "model/params/Conditions.h"
#include "platform/TextCodec.h"
#include "platform/TimeZone.h"
#include "platform/window/Painting.h"
#include "resources/ResourceIds.h"
#include "search/engine/LinkInfo.h"
#include "search/views/FileSearchLists.h"
#include "ui/framework/Draw.h"

namespace ost {
namespace {

// One runner shared by all views, made on first use. An empty function means the default dialog,
// which is why RunProgress tests it before calling.
CGFileSearchRoot::ProgressRunner& Runner() {
  static CGFileSearchRoot::ProgressRunner runner;
  return runner;
}

void RunProgress(IProgressHolder& holder) {
  if (Runner()) {
    Runner()(holder);
    return;
  }
  RunProgressDialog(holder);
}

// Cuts the list at semicolons, drops empty parts and stops at 100 entries. ".tsd;;.tse;" gives
// two: the part between the doubled semicolons and the one after the last are empty.
std::vector<CString> SplitExtensions(std::u16string_view list) {
  std::vector<CString> out;
  size_t start = 0;
  // start may equal the size after a trailing semicolon; substr accepts that position and yields
  // an empty part, while one further would throw.
  while (start <= list.size() && out.size() < 100) {
    const size_t end = list.find(u';', start);
    const std::u16string_view part = list.substr(start, end == std::u16string_view::npos ? list.npos : end - start);
    if (!part.empty()) out.emplace_back(part);
    if (end == std::u16string_view::npos) break;
    start = end + 1;
  }
  return out;
}

// A path that is empty, cannot be converted or cannot be read answers false. stat follows symbolic
// links, so a link to a folder is accepted as the search folder, although the count below treats
// links as plain entries.
bool IsFolder(const CString& path) {
  if (path.IsEmpty()) return false;
  std::string native;
  if (!PathToUtf8(path.view(), native)) return false;
  struct stat st;
  return stat(native.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Counts below an open folder path; `count` grows, the walk stops once it exceeds the limit.
void CountBelow(const std::string& folder, bool recursive, int limit, int& count) {
  // A folder that cannot be opened adds nothing and the walk goes on with its siblings.
  DIR* dir = opendir(folder.c_str());
  if (!dir) return;
  // With a limit of 100 the walk ends at 101, which is enough to answer "more than 100" without
  // visiting a large tree. The count is shared by the recursion, so the outer levels stop too.
  while (count <= limit) {
    const dirent* entry = readdir(dir);
    if (!entry) break;
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    const std::string path = folder + "/" + name;
    struct stat st;
    // lstat: a link to a folder is one entry and never walked into, as in the engine's walk, so
    // a folder that links to itself cannot make the count recurse without end.
    if (recursive && lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
      CountBelow(path, recursive, limit, count);
    else
      ++count;
  }
  // The breaks and the loop condition both lead here, so the handle is closed on each way out; a
  // recursive walk holds one open handle per level.
  closedir(dir);
}

// The text keys sort as the tables compare them (character by character without letter case,
// then the shorter first; equal rows keep their order), with each row's text read and folded
// once instead of twice per comparison. A text holding a zero unit compares as the tables'
// comparison does, unfolded. False, and nothing done, for other keys or a row that is no file
// or link.
bool SortByTextKey(CGSearchTable& table, int key, bool ascending) {
  // The getter is picked once here, so one loop below serves all three text keys.
  void (IFileInfo::*get)(CString*) const = nullptr;
  switch (key) {
    case kSortFileName: get = &IFileInfo::GetFileName; break;
    case kSortDeviceType: get = &IFileInfo::GetDeviceType; break;
    case kSortSerialNo: get = &IFileInfo::GetSerialNo; break;
    default: return false;
  }
  struct SRow {
    CString text;
    CGCore* node;
  };
  std::vector<SRow> rows;
  rows.reserve(static_cast<size_t>(table.GetChildCount()));
  bool folded = true;
  for (CGCore* n = table.GetFirstChild(); n; n = n->GetNextSibling()) {
    const IFileInfo* info = AsFileInfo(n);
    // Leaving here is harmless to the table, because the nodes are not moved until all rows have
    // been read and sorted; the caller then falls back to the table's own sort.
    if (!info) return false;
    CString text;
    (info->*get)(&text);
    if (text.view().find(u'\0') != std::u16string_view::npos) folded = false;
    rows.push_back(SRow{std::move(text), n});
  }
  if (folded) {
    for (SRow& row : rows) row.text.MakeLower();
    std::stable_sort(rows.begin(), rows.end(), [ascending](const SRow& a, const SRow& b) {
      // Descending swaps the operands instead of negating the result: equal texts then compare
      // false both ways, which stable_sort requires and which keeps their previous order.
      return ascending ? a.text.view() < b.text.view() : b.text.view() < a.text.view();
    });
  } else {
    std::stable_sort(rows.begin(), rows.end(), [ascending](const SRow& a, const SRow& b) {
      const int c = a.text.CompareNoCase(b.text.c_str());
      return ascending ? c < 0 : c > 0;
    });
  }
  // Appending the nodes to their own table one after another, in sorted order, leaves its child
  // list in that order.
  for (SRow& row : rows) row.node->AppendTo(&table);
  return true;
}

// Moves the hour on by one when the zone's daylight-saving start skips it, for example 2 becomes
// 3. Hour 23 is left alone, since 24 would fall outside the day. `changed` is set but not cleared
// here, so callers start it at false.
void FixHour(DateFields& fields, bool& changed) {
  tzset();
  TIME_ZONE_INFORMATION zone{};
  GetTimeZoneInformation(&zone);
  if (fields.hour < 23 && IsDaylightStartHour(zone, fields)) {
    ++fields.hour;
    changed = true;
  }
}

}  // namespace

CGFileSearchRoot::ProgressRunner CGFileSearchRoot::SetProgressRunner(ProgressRunner runner) {
  // The old runner is moved out before the new one is assigned and handed back, so that a caller
  // can put it in place again later.
  ProgressRunner previous = std::move(Runner());
  Runner() = std::move(runner);
  return previous;
}

CGFileSearchRoot::CGFileSearchRoot(CGCore* parent, HWND host) : CGSkRoot(parent, 0, 3, 1, 0, host, 1) {
  // An engine from the stock skips the set-up below, since it still has its extensions and link
  // limit. If neither way gives an engine, engine_ and the three tables stay null, and the methods
  // that need them test for that.
  engine_ = static_cast<CGFileSearch*>(CGTakeFromStock(&CGFileSearch::kClassDesc, nullptr));
  if (!engine_) {
    engine_ = CGNew<CGFileSearch>(nullptr, 0);
    if (CGCheckAlloc(engine_, u" (search)")) {
      CGFileSearch::SetExtensions(SplitExtensions(kDisplayEventExtensions));
      CGFileSearch::SetMaxLinkDataCount(kMaxLinkDataCount);
    }
  }
  if (engine_) {
    fileTable_ = engine_->CreateTable(nullptr, 0, kFileTable);
    allLinkTable_ = engine_->CreateTable(nullptr, 0, kAllLinkTable);
    partialLinkTable_ = engine_->CreateTable(nullptr, 0, kPartialLinkTable);
  }
  currentPage_ = kFileViewPage;
  // The starting value that OnTimeChange compares with to see whether the PC's offset moved.
  pcZoneBias_ = ReadPcZoneBias();
}

CGFileSearchRoot::~CGFileSearchRoot() {
  // No progress dialog may still call the holder while the view goes.
  WaitUntilDialogReleased();
  if (engine_) {
    engine_->Dispose();  // waits for the worker, empties the tables and parks the engine
    engine_ = nullptr;
  }
  // The tables go after the engine's Dispose, as the worker writes into them until it has ended.
  // Deleting a null table does nothing.
  delete fileTable_;
  delete allLinkTable_;
  delete partialLinkTable_;
}

// tzset reads the zone setting again before the offset is taken. The value is in seconds west of
// UTC for standard time, so UTC+9 gives -32400, and daylight saving is not part of it.
int CGFileSearchRoot::ReadPcZoneBias() {
  tzset();
  return static_cast<int>(timezone);
}

CGSearchTable* CGFileSearchRoot::GetTable(int type) const {
  switch (type) {
    // A table handed out may be sorted by its holder: the last sort done is no longer known.
    case kFileTable:
      ApplySorts(kFileOrder, true);
      return fileTable_;
    case kAllLinkTable:
      ApplySorts(kAllLinkOrder, true);
      ApplySorts(kAllRowOrder, true);
      return allLinkTable_;
    case kPartialLinkTable:
      ApplySorts(kPartialLinkOrder, true);
      ApplySorts(kPartialRowOrder, true);
      return partialLinkTable_;
    default: return nullptr;
  }
}

CGSearchTable* CGFileSearchRoot::ShownLinkTable() const {
  return GetLinkTableType() == kAllLinkTable ? allLinkTable_ : partialLinkTable_;
}

// The new step is compared with the last one waiting or, when none waits, with the last one done.
// Only an immediate repeat is dropped: File Name, Device Type, File Name queues all three, because
// the middle sort changes the order that the third one starts from.
void CGFileSearchRoot::QueueSort(int order, const SSortStep& step) {
  SSortQueue& queue = sorts_[order];
  // A stable sort repeated on the order it made changes nothing.
  if (queue.steps.empty() ? (queue.sorted && queue.last == step) : queue.steps.back() == step) return;
  queue.steps.push_back(step);
}

// Runs the whole queue, not just its last step: after File Name and then Device Type, rows of the
// same device type must still stand in File Name order. The queues are mutable, so const readers
// such as GetTable can bring an order up to date.
void CGFileSearchRoot::ApplySorts(int order, bool handedOut) const {
  SSortQueue& queue = sorts_[order];
  for (const SSortStep& step : queue.steps) {
    switch (order) {
      case kFileOrder:
      case kAllLinkOrder:
      case kPartialLinkOrder: {
        CGSearchTable* t = order == kFileOrder ? fileTable_ : order == kAllLinkOrder ? allLinkTable_ : partialLinkTable_;
        // The faster text sort is tried first; when it declines the key or a row, the table's own
        // sort does the step.
        if (t && !SortByTextKey(*t, step.key, step.ascending)) t->Sort(step.key, step.ascending);
        break;
      }
      default:
        // These two orders concern the rows of a link table, which pair up links, and are kept
        // apart from the order of the links themselves.
        if (auto* t = CGCast<CGLinkViewTable>(order == kAllRowOrder ? allLinkTable_ : partialLinkTable_))
          t->SortRows(step.key, step.ascending);
        break;
    }
    queue.sorted = true;
    queue.last = step;
  }
  queue.steps.clear();
  // With the flag cleared, the next request is queued even if it equals the last step, since the
  // holder may have changed the order meanwhile.
  if (handedOut) queue.sorted = false;
}

void CGFileSearchRoot::ForgetSorts() {
  for (SSortQueue& queue : sorts_) queue = SSortQueue();
}

void CGFileSearchRoot::LoadConditions(const CFileSearchCondManager& manager) {
  LoadConditionForm(manager, form_);
  ShowFormChanged();
}

void CGFileSearchRoot::SaveConditions(CFileSearchCondManager& manager) const { SaveConditionForm(form_, manager); }

int CGFileSearchRoot::BuildConditions(UFSFileSearchCond (&records)[kMaxConditionRecords]) const {
  return BuildConditionRecords(form_, timeZoneMode_, records);
}

// Keeps the state for AreConditionsEnabled and passes it to the controls. StartSearch switches it
// off; a failed start or OnSearchFinished switches it on again.
void CGFileSearchRoot::SetConditionsEnabled(bool enabled) {
  conditionsEnabled_ = enabled;
  ShowConditionsEnabled(enabled);
}

int CGFileSearchRoot::CountFolderEntries(const CString& folder, bool recursive, int limit) {
  std::u16string path(folder.view());
  while (path.size() > 1 && (path.back() == u'/' || path.back() == u'\\')) path.pop_back();
  std::string native;
  if (path.empty() || !PathToUtf8(path, native)) return 0;
  int count = 0;
  CountBelow(native, recursive, limit, count);
  return count;
}

void CGFileSearchRoot::StartSearch() {
  if (!engine_) return;
  const CString folder = form_.folder;
  // Checked before anything is changed, so a wrong folder leaves the old results and the enabled
  // controls as they were.
  if (!IsFolder(folder)) {
    GetDataDocApplication().ShowErrorMessage(kErrorNoSuchFolder);
    return;
  }
  UFSFileSearchCond records[kMaxConditionRecords];
  const int count = BuildConditions(records);
  const bool recursive = form_.recursive != 0;
  SetConditionsEnabled(false);
  // Must come before the engine starts: the list rows point at nodes of the tables that the search
  // fills anew, and a redraw would read them.
  EmptyLists();
  // This walk is a quick estimate made on the calling thread; it stops at 101 entries, and exactly
  // 100 entries still run without the dialog.
  const bool wantProgress = CountFolderEntries(folder, recursive) > kProgressEntryCount;
  std::vector<UFSFileSearchCond> list(records, records + count);
  if (!engine_->StartSearch(folder, list, recursive)) {
    SetConditionsEnabled(true);
    return;
  }
  ForgetSorts();  // the search fills the tables anew
  CGStartTimer(this, kSearchTimerId, kSearchTimerMs);
  // Set before the dialog runs, because OnProgressComplete takes a cleared flag to mean that the
  // lists are already filled and would let the dialog close at once.
  timerRunning_ = true;
  if (wantProgress) {
    ResetProgressFlags();
    RunProgress(*this);
  }
}

void CGFileSearchRoot::SetListSort(int listType, int columnId, int direction) {
  if (listType == kLinkList) {
    linkSortColumn_ = columnId;
    linkSortDirection_ = direction;
  } else {
    fileSortColumn_ = columnId;
    fileSortDirection_ = direction;
  }
}

void CGFileSearchRoot::GetListSort(int listType, int& columnId, int& direction) const {
  columnId = listType == kLinkList ? linkSortColumn_ : fileSortColumn_;
  direction = listType == kLinkList ? linkSortDirection_ : fileSortDirection_;
}

// Starts from File Name ascending and replaces it when the column is in the list's table and has a
// direction. Direction 1 gives ascending and 2 descending; an unknown id or direction 0 keeps the
// default.
void CGFileSearchRoot::ListSortKey(int listType, int& key, bool& ascending) const {
  int id = 0, direction = 0;
  GetListSort(listType, id, direction);
  key = kSortFileName;
  ascending = true;
  for (const SSearchListColumn& c : SearchListColumns(listType)) {
    if (c.id == id && direction != 0) {
      key = c.key;
      ascending = direction == 1;
    }
  }
}

// Only queues the steps; the fill that follows, or GetTable, does the sorting.
void CGFileSearchRoot::SortTables(int listType) {
  SSortStep step;
  ListSortKey(listType, step.key, step.ascending);
  if (listType == kFileList) {
    QueueSort(kFileOrder, step);
    return;
  }
  // Both link tables, so that switching the integrated view keeps the order.
  for (int order : {kAllLinkOrder, kAllRowOrder, kPartialLinkOrder, kPartialRowOrder}) QueueSort(order, step);
}

namespace {

// Both tables are built once and kept, since GetListCellText needs them for each cell drawn.
const std::vector<SSearchListColumn>& ColumnTable(int listType) {
  static const std::vector<SSearchListColumn> files = SearchListColumns(kFileList);
  static const std::vector<SSearchListColumn> links = SearchListColumns(kLinkList);
  return listType == kLinkList ? links : files;
}

}  // namespace

size_t CGFileSearchRoot::GetListRowCount(int listType) const {
  return (listType == kLinkList ? linkList_ : fileList_).rows.size();
}

CString CGFileSearchRoot::GetListCellText(int listType, int64_t row, int columnIndex) const {
  const SFilledList& list = listType == kLinkList ? linkList_ : fileList_;
  const std::vector<SSearchListColumn>& columns = ColumnTable(listType);
  if (row < 0 || static_cast<size_t>(row) >= list.rows.size()) return CString();
  if (columnIndex < 0 || static_cast<size_t>(columnIndex) >= columns.size()) return CString();
  // The interval and time zone modes are those stored at the fill, not the current form's, so a
  // cell keeps matching the kind of rows the list was filled with.
  return SearchCellText(listType, RowOf(list, static_cast<size_t>(row)), columns[static_cast<size_t>(columnIndex)],
                        list.dual, list.timeZoneMode);
}

// Works on a copy of the row and adds the link facts on demand, so a long Link List costs no link
// reading until a cell is asked for. File List rows have no entry in `links` and come back
// unchanged; a missing second link is skipped.
SSearchRowView CGFileSearchRoot::RowOf(const SFilledList& list, size_t index) {
  SSearchRowView row = list.rows[index];
  if (index < list.links.size()) {
    const auto& [first, second] = list.links[index];
    if (first) row.firstLink = LinkFactsOf(*first);
    if (second) row.secondLink = LinkFactsOf(*second);
  }
  return row;
}

// Built on the first call after a fill and then reused. The returned reference stays usable, but
// its contents are replaced by the next empty or fill.
const std::vector<CGFileSearchRoot::RowTexts>& CGFileSearchRoot::FileRows() const {
  if (!fileRowsMade_) {
    fileRows_.clear();
    fileRows_.reserve(fileList_.rows.size());
    for (const SSearchRowView& row : fileList_.rows)
      fileRows_.push_back(SearchRowTexts(kFileList, row, fileList_.dual, fileList_.timeZoneMode));
    fileRowsMade_ = true;
  }
  return fileRows_;
}

const std::vector<CGFileSearchRoot::RowTexts>& CGFileSearchRoot::LinkRows() const {
  if (!linkRowsMade_) {
    linkRows_.clear();
    linkRows_.reserve(linkList_.rows.size());
    for (size_t i = 0; i < linkList_.rows.size(); ++i)
      linkRows_.push_back(SearchRowTexts(kLinkList, RowOf(linkList_, i), linkList_.dual, linkList_.timeZoneMode));
    linkRowsMade_ = true;
  }
  return linkRows_;
}

void CGFileSearchRoot::EmptyLists() {
  fileList_ = SFilledList();
  linkList_ = SFilledList();
  fileRows_.clear();
  linkRows_.clear();
  // No rows means that the empty text vectors are already complete, so they count as made.
  fileRowsMade_ = linkRowsMade_ = true;
  ShowFileSearchListRows(*this, kFileList);
  ShowFileSearchListRows(*this, kLinkList);
  // The old rows go from the screen before the search starts, also where a window over the
  // view (the progress) keeps the drawing from reaching it at once.
  if (HWND host = GetHostWindow()) InvalidateRect(host, nullptr, false);
}

void CGFileSearchRoot::FillFileList(CGSearchTable* table) {
  // Only the view's own table has queued sorts; another table is shown in the order it comes in,
  // and a null one gives an empty list.
  if (table == fileTable_) ApplySorts(kFileOrder);
  fileList_ = SFilledList();
  fileList_.dual = form_.dualIntervalMode != 0;
  fileList_.timeZoneMode = timeZoneMode_;
  const int count = table ? table->GetItemCount() : 0;
  fileList_.rows.resize(static_cast<size_t>(count));
  int i = 0;
  // The children in order, without the indexed lookup of each.
  for (CGCore* n = table ? table->GetFirstChild() : nullptr; n && i < count; n = n->GetNextSibling(), ++i)
    fileList_.rows[static_cast<size_t>(i)].first = AsFileInfo(n);
  fileRows_.clear();
  fileRowsMade_ = false;
  ShowFileSearchListRows(*this, kFileList);
}

// With the dual interval mode a list row is a pair of links, otherwise a single link, and just the
// matching order is sorted. With the partial table and dual on that is kPartialRowOrder; the
// queued link order waits until it is needed. A table that is not a link table leaves the list
// empty.
void CGFileSearchRoot::FillLinkList(CGSearchTable* table) {
  auto* links = CGCast<CGLinkViewTable>(table);
  const bool dual = form_.dualIntervalMode != 0;
  // The extra test for null matters when the view has no tables: a null argument would otherwise
  // equal the null member.
  if (links == allLinkTable_ && links) ApplySorts(dual ? kAllRowOrder : kAllLinkOrder);
  if (links == partialLinkTable_ && links) ApplySorts(dual ? kPartialRowOrder : kPartialLinkOrder);
  linkList_ = SFilledList();
  linkList_.dual = dual;
  linkList_.timeZoneMode = timeZoneMode_;
  if (links && dual) {
    // One row per pair of links; the second may be absent.
    const int64_t count = links->GetRowCount();
    linkList_.rows.reserve(static_cast<size_t>(count));
    linkList_.links.reserve(static_cast<size_t>(count));
    for (int64_t i = 0; i < count; ++i) {
      CGLinkInfo* first = nullptr;
      CGLinkInfo* second = nullptr;
      links->GetRow(static_cast<size_t>(i), &first, &second);
      SSearchRowView row;
      row.first = first;
      row.second = second;
      linkList_.rows.push_back(row);
      linkList_.links.emplace_back(first, second);
    }
  } else if (links) {
    linkList_.rows.reserve(static_cast<size_t>(links->GetItemCount()));
    linkList_.links.reserve(static_cast<size_t>(links->GetItemCount()));
    for (CGCore* n = links->GetFirstChild(); n; n = n->GetNextSibling()) {
      SSearchRowView row;
      row.first = AsFileInfo(n);
      // `rows` and `links` grow together, because RowOf looks up both by the same index.
      linkList_.rows.push_back(row);
      linkList_.links.emplace_back(CGCast<CGLinkInfo>(n), nullptr);
    }
  }
  linkRows_.clear();
  linkRowsMade_ = false;
  ShowFileSearchListRows(*this, kLinkList);
}

// Each sort is queued before its fill, since the fill is what carries it out. A cancelled search
// ends here as well, so what was found up to then is shown. Clearing timerRunning_ lets header
// clicks sort at once again and the progress dialog close.
void CGFileSearchRoot::OnSearchFinished() {
  SortTables(kFileList);
  FillFileList(fileTable_);
  SortTables(kLinkList);
  FillLinkList(ShownLinkTable());
  SetConditionsEnabled(true);
  CGStopTimer(this);
  timerRunning_ = false;
}

void CGFileSearchRoot::OnHeaderSortChanged(int columnId, int direction) {
  if (!engine_ || direction == 0) return;
  // The click carries no list of its own; the page in front decides which list it means.
  const int list = currentPage_ == kLinkViewPage ? kLinkList : kFileList;
  SetListSort(list, columnId, direction);
  // While a search runs its worker fills the tables: the end of the search sorts them by this
  // column.
  if (timerRunning_) return;
  SortTables(list);
  if (list == kFileList)
    FillFileList(fileTable_);
  else
    FillLinkList(ShownLinkTable());
}

void CGFileSearchRoot::RefillLinkList() {
  // The rows change kind with the toggles: no row stays selected.
  if (CGFileSearchListSheet* list = FindFileSearchList(*this, kLinkList)) list->SetSelection(-1, -1);
  if (timerRunning_) return;  // the lists are filled when the search has ended
  SortTables(kLinkList);
  FillLinkList(ShownLinkTable());
}

void CGFileSearchRoot::OnTimer(int id) {
  if (id == kSearchTimerId && engine_) {
    const int status = engine_->GetStatus();
    // Polled every 100 ms on the window's thread, so the lists are filled there and not on the
    // worker.
    if (status == kSearchCancelled || status == kSearchDone) OnSearchFinished();
  }
  CGSkRoot::OnTimer(id);
}

void CGFileSearchRoot::StopSearch() {
  if (!engine_) return;
  int status = engine_->GetStatus();
  // Nothing to wait for when no search is running. Otherwise the calling thread is blocked,
  // looking at the status every 50 ms, until the engine reports an end.
  if (status != kSearchRunning && status != kSearchCancelRequested) return;
  engine_->Cancel();
  // The engine honours a cancel between files; the wait has no bound.
  for (;;) {
    status = engine_->GetStatus();
    if (status == kSearchCancelled || status == kSearchDone || status == kSearchIdle) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

void CGFileSearchRoot::OnDropFiles(HDROP drop) {
  // The index 0xFFFFFFFF asks for the number of dropped names instead of a name.
  const uint32_t count = DragQueryFile(drop, 0xFFFFFFFF, nullptr, 0);
  for (uint32_t i = 0; i < count; ++i) {
    const uint32_t length = DragQueryFile(drop, i, nullptr, 0);
    if (length == 0) continue;
    // The reported length leaves out the terminating zero, so the buffer has one unit more:
    // "/data" reports 5, needs 6, and the resize to the 5 copied units cuts the zero off again.
    std::u16string name(static_cast<size_t>(length) + 1, u'\0');
    const uint32_t copied = DragQueryFile(drop, i, name.data(), length + 1);
    name.resize(copied);
    const CString path(name);
    if (!IsFolder(path)) continue;
    form_.folder = path;
    ShowFormChanged();
    Redraw();
    break;
  }
  // Reached whether or not a folder was found, as the drop's memory must be released in each case.
  DragFinish(drop);
}

void CGFileSearchRoot::FixStartHour() {
  bool changed = false;
  FixHour(form_.start, changed);
  // The controls are rewritten and redrawn only after a real change.
  if (changed) {
    ShowFormChanged();
    Redraw();
  }
}

void CGFileSearchRoot::FixEndHour() {
  bool changed = false;
  FixHour(form_.end, changed);
  if (changed) {
    ShowFormChanged();
    Redraw();
  }
}

void CGFileSearchRoot::OnStartTimeEdited() {
  // An edited time is fixed only in time zone mode 2, whereas OnTimeChange fixes both hours in any
  // mode.
  if (GetTimeZoneMode() == 2) FixStartHour();
}

void CGFileSearchRoot::OnEndTimeEdited() {
  if (GetTimeZoneMode() == 2) FixEndHour();
}

int CGFileSearchRoot::OnTimeChange() {
  const int bias = ReadPcZoneBias();
  if (bias != pcZoneBias_) {
    FixStartHour();
    FixEndHour();
    // The new offset becomes the base for the next notice, so a repeated notice with the same
    // offset does nothing.
    pcZoneBias_ = bias;
  }
  return 0;
}

void CGFileSearchRoot::GetProgressRange(double& minimum, double& maximum) {
  minimum = 0;
  maximum = 100;
  // Until the scan has started the total is not known, so the range stays at 0 to 100; afterwards
  // it is the engine's total, matching the processed count given as position.
  if (engine_ && engine_->IsScanStarted()) maximum = engine_->GetTotalCount();
}

void CGFileSearchRoot::GetProgressPosition(double& position) {
  position = engine_ ? engine_->GetProcessedCount() : 0;
}

void CGFileSearchRoot::GetProgressTitle(CString& text) { text = LoadLangString(IDS_SEARCHING); }

void CGFileSearchRoot::GetProgressMessage(CDC* dc, CFont* font, int width, CString& text) {
  text.Empty();
  CString folder;
  if (engine_) engine_->GetCurrentFolder(&folder);
  // The folder shortened to the progress window's line.
  CGShortenPathToFit(dc, font, width, folder, &text);
}

int CGFileSearchRoot::OnProgressComplete() {
  // The window stays up while the lists are sorted and filled (the window polls on this thread),
  // so the wait after the last file is not one without feedback.
  if (timerRunning_ && engine_) {
    const int status = engine_->GetStatus();
    if (status == kSearchCancelled || status == kSearchDone) OnSearchFinished();
  }
  // Answers 0 while the search still runs, and the holder's own completion waits until the lists
  // are filled.
  if (timerRunning_) return 0;
  CProgressHolderBase::OnProgressComplete();
  return 1;
}

int CGFileSearchRoot::OnProgressCancel() {
  // This only asks the engine to cancel and does not wait. The timer keeps running and fills the
  // lists once the engine reports that it has stopped.
  if (engine_) engine_->Cancel();
  CProgressHolderBase::OnProgressCancel();
  return 1;
}

}  // namespace ost
