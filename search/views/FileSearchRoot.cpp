#include "search/views/FileSearchRoot.h"

#include <dirent.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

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
#include "resources/ResourceIds.h"
#include "search/engine/LinkInfo.h"
#include "search/views/FileSearchLists.h"

namespace ost {
namespace {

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

std::vector<CString> SplitExtensions(std::u16string_view list) {
  std::vector<CString> out;
  size_t start = 0;
  while (start <= list.size() && out.size() < 100) {
    const size_t end = list.find(u';', start);
    const std::u16string_view part = list.substr(start, end == std::u16string_view::npos ? list.npos : end - start);
    if (!part.empty()) out.emplace_back(part);
    if (end == std::u16string_view::npos) break;
    start = end + 1;
  }
  return out;
}

bool IsFolder(const CString& path) {
  if (path.IsEmpty()) return false;
  std::string native;
  if (!PathToUtf8(path.view(), native)) return false;
  struct stat st;
  return stat(native.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Counts below an open folder path; `count` grows, the walk stops once it exceeds the limit.
void CountBelow(const std::string& folder, bool recursive, int limit, int& count) {
  DIR* dir = opendir(folder.c_str());
  if (!dir) return;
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
  closedir(dir);
}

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
  ProgressRunner previous = std::move(Runner());
  Runner() = std::move(runner);
  return previous;
}

CGFileSearchRoot::CGFileSearchRoot(CGCore* parent, HWND host) : CGSkRoot(parent, 0, 3, 1, 0, host, 1) {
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
  pcZoneBias_ = ReadPcZoneBias();
}

CGFileSearchRoot::~CGFileSearchRoot() {
  // No progress dialog may still call the holder while the view goes.
  WaitUntilDialogReleased();
  if (engine_) {
    engine_->Dispose();  // waits for the worker, empties the tables and parks the engine
    engine_ = nullptr;
  }
  delete fileTable_;
  delete allLinkTable_;
  delete partialLinkTable_;
}

int CGFileSearchRoot::ReadPcZoneBias() {
  tzset();
  return static_cast<int>(timezone);
}

CGSearchTable* CGFileSearchRoot::GetTable(int type) const {
  switch (type) {
    case kFileTable: return fileTable_;
    case kAllLinkTable: return allLinkTable_;
    case kPartialLinkTable: return partialLinkTable_;
    default: return nullptr;
  }
}

void CGFileSearchRoot::LoadConditions(const CFileSearchCondManager& manager) {
  LoadConditionForm(manager, form_);
  ShowFormChanged();
}

void CGFileSearchRoot::SaveConditions(CFileSearchCondManager& manager) const { SaveConditionForm(form_, manager); }

int CGFileSearchRoot::BuildConditions(UFSFileSearchCond (&records)[kMaxConditionRecords]) const {
  return BuildConditionRecords(form_, timeZoneMode_, records);
}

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
  if (!IsFolder(folder)) {
    GetDataDocApplication().ShowErrorMessage(kErrorNoSuchFolder);
    return;
  }
  UFSFileSearchCond records[kMaxConditionRecords];
  const int count = BuildConditions(records);
  const bool recursive = form_.recursive != 0;
  SetConditionsEnabled(false);
  EmptyLists();
  const bool wantProgress = CountFolderEntries(folder, recursive) > kProgressEntryCount;
  std::vector<UFSFileSearchCond> list(records, records + count);
  if (!engine_->StartSearch(folder, list, recursive)) {
    SetConditionsEnabled(true);
    return;
  }
  if (wantProgress) {
    ResetProgressFlags();
    RunProgress(*this);
  }
  CGStartTimer(this, kSearchTimerId, kSearchTimerMs);
  timerRunning_ = true;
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

void CGFileSearchRoot::SortTables(int listType) {
  int key = 0;
  bool ascending = true;
  ListSortKey(listType, key, ascending);
  if (listType == kFileList) {
    if (fileTable_) fileTable_->Sort(key, ascending);
    return;
  }
  // Both link tables, so that switching the integrated view keeps the order.
  for (CGSearchTable* table : {allLinkTable_, partialLinkTable_}) {
    if (auto* links = CGCast<CGLinkViewTable>(table)) {
      links->Sort(key, ascending);
      links->SortRows(key, ascending);
    }
  }
}

size_t CGFileSearchRoot::GetListRowCount(int listType) const {
  return (listType == kLinkList ? linkRows_ : fileRows_).size();
}

CString CGFileSearchRoot::GetListCellText(int listType, int64_t row, int columnIndex) const {
  const std::vector<RowTexts>& rows = listType == kLinkList ? linkRows_ : fileRows_;
  if (row < 0 || static_cast<size_t>(row) >= rows.size()) return CString();
  const RowTexts& cells = rows[static_cast<size_t>(row)];
  if (columnIndex < 0 || static_cast<size_t>(columnIndex) >= cells.size()) return CString();
  return cells[static_cast<size_t>(columnIndex)].second;
}

void CGFileSearchRoot::EmptyLists() {
  fileRows_.clear();
  linkRows_.clear();
  ShowFileSearchListRows(*this, kFileList);
  ShowFileSearchListRows(*this, kLinkList);
}

void CGFileSearchRoot::FillFileList(CGSearchTable* table) {
  fileRows_.clear();
  const int count = table ? table->GetItemCount() : 0;
  fileRows_.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    SSearchRowView row;
    row.first = table->GetItem(i);
    fileRows_.push_back(SearchRowTexts(kFileList, row, form_.dualIntervalMode != 0, timeZoneMode_));
  }
  ShowFileSearchListRows(*this, kFileList);
}

void CGFileSearchRoot::FillLinkList(CGSearchTable* table) {
  linkRows_.clear();
  auto* links = CGCast<CGLinkViewTable>(table);
  const bool dual = form_.dualIntervalMode != 0;
  if (links && dual) {
    // One row per pair of links; the second may be absent.
    const int64_t count = links->GetRowCount();
    for (int64_t i = 0; i < count; ++i) {
      CGLinkInfo* first = nullptr;
      CGLinkInfo* second = nullptr;
      links->GetRow(static_cast<size_t>(i), &first, &second);
      SSearchRowView row;
      row.first = first;
      row.second = second;
      if (first) row.firstLink = LinkFactsOf(*first);
      if (second) row.secondLink = LinkFactsOf(*second);
      linkRows_.push_back(SearchRowTexts(kLinkList, row, true, timeZoneMode_));
    }
  } else if (links) {
    const int count = links->GetItemCount();
    for (int i = 0; i < count; ++i) {
      SSearchRowView row;
      row.first = links->GetItem(i);
      if (auto* link = CGCast<CGLinkInfo>(links->GetChild(i))) row.firstLink = LinkFactsOf(*link);
      linkRows_.push_back(SearchRowTexts(kLinkList, row, false, timeZoneMode_));
    }
  }
  ShowFileSearchListRows(*this, kLinkList);
}

void CGFileSearchRoot::OnSearchFinished() {
  SortTables(kFileList);
  FillFileList(fileTable_);
  SortTables(kLinkList);
  FillLinkList(GetTable(GetLinkTableType()));
  SetConditionsEnabled(true);
  CGStopTimer(this);
  timerRunning_ = false;
}

void CGFileSearchRoot::OnHeaderSortChanged(int columnId, int direction) {
  if (!engine_ || direction == 0) return;
  const int list = currentPage_ == kLinkViewPage ? kLinkList : kFileList;
  SetListSort(list, columnId, direction);
  SortTables(list);
  if (list == kFileList)
    FillFileList(fileTable_);
  else
    FillLinkList(GetTable(GetLinkTableType()));
}

void CGFileSearchRoot::RefillLinkList() {
  SortTables(kLinkList);
  FillLinkList(GetTable(GetLinkTableType()));
}

void CGFileSearchRoot::OnTimer(int id) {
  if (id == kSearchTimerId && engine_) {
    const int status = engine_->GetStatus();
    if (status == kSearchCancelled || status == kSearchDone) OnSearchFinished();
  }
  CGSkRoot::OnTimer(id);
}

void CGFileSearchRoot::StopSearch() {
  if (!engine_) return;
  int status = engine_->GetStatus();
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
  const uint32_t count = DragQueryFile(drop, 0xFFFFFFFF, nullptr, 0);
  for (uint32_t i = 0; i < count; ++i) {
    const uint32_t length = DragQueryFile(drop, i, nullptr, 0);
    if (length == 0) continue;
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
  DragFinish(drop);
}

void CGFileSearchRoot::FixStartHour() {
  bool changed = false;
  FixHour(form_.start, changed);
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
    pcZoneBias_ = bias;
  }
  return 0;
}

void CGFileSearchRoot::GetProgressRange(double& minimum, double& maximum) {
  minimum = 0;
  maximum = 100;
  if (engine_ && engine_->IsScanStarted()) maximum = engine_->GetTotalCount();
}

void CGFileSearchRoot::GetProgressPosition(double& position) {
  position = engine_ ? engine_->GetProcessedCount() : 0;
}

void CGFileSearchRoot::GetProgressTitle(CString& text) { text = LoadLangString(IDS_SEARCHING); }

void CGFileSearchRoot::GetProgressMessage(CDC* dc, CFont* font, int width, CString& text) {
  text.Empty();
  if (engine_) engine_->GetCurrentFolder(&text);
}

int CGFileSearchRoot::OnProgressComplete() {
  CProgressHolderBase::OnProgressComplete();
  return 1;
}

int CGFileSearchRoot::OnProgressCancel() {
  if (engine_) engine_->Cancel();
  CProgressHolderBase::OnProgressCancel();
  return 1;
}

}  // namespace ost
