/*
 * Runs a file search on a worker thread and lets other threads follow it by polling. StartSearch
 * stores the folder and condition records, and Run then builds the compound condition, has the
 * stock walk the folders and finishes each table with that condition. Status, current folder and
 * progress live in the stock under its lock. The engine's folder, records and table list have no
 * lock and rely on Wait being called before they change.
 */
#include "search/engine/FileSearch.h"

#include <sys/stat.h>

#include "platform/TextCodec.h"

namespace ost {

// ---- Condition builder

CGCompondCond* CGCondBuilder::Build(const std::vector<UFSFileSearchCond>& records) const {
  auto* compound = CGNew<CGCompondCond>();
  if (!CGCheckAlloc(compound, u" (search conditions)")) return nullptr;
  for (const UFSFileSearchCond& record : records) {
    CGCondCore* cond = nullptr;
    // The high byte of the low 16 bits picks the condition class, and the low byte plays no part
    // in the choice: 0x203 & 0xFF00 is 0x200, a channel condition.
    switch (record.kind & 0xFF00) {
      case 0x100: cond = CGNew<CGTimeCond>(nullptr, record.time); break;
      case 0x200: cond = CGNew<CGChannelCond>(nullptr, record.channel); break;
      case 0x300: cond = CGNew<CGBatchCond>(nullptr, record.batch); break;
      case 0x400: cond = CGNew<CGSigninCond>(nullptr, record.signin); break;
      case 0x500: cond = CGNew<CGBatchTextCond>(nullptr, record.batchText); break;
      case 0x600: cond = CGNew<CGMessageCond>(nullptr, record.message); break;
      // This continues the for loop, so a record of another kind never reaches the allocation
      // check below.
      default: continue;
    }
    if (CGCheckAlloc(cond, u" (search conditions)")) cond->AppendTo(compound);
  }
  return compound;
}

// ---- Stock

void CGFileInfoStock::SetStatus(int status) {
  // The lock keeps this store from falling between the test and the store in RequestCancel. The
  // word is atomic as well because the folder walk watches it through StatusWord, without the
  // lock.
  std::lock_guard guard(lock_);
  status_.store(status);
}

int CGFileInfoStock::GetStatus() const {
  std::lock_guard guard(lock_);
  return status_.load();
}

void CGFileInfoStock::RequestCancel() {
  std::lock_guard guard(lock_);
  if (status_.load() == kSearchRunning) status_.store(kSearchCancel);
}

void CGFileInfoStock::SetCurrentFolder(const CString& folder) {
  std::lock_guard guard(lock_);
  currentFolder_ = folder;
}

CString CGFileInfoStock::GetCurrentFolder() const {
  std::lock_guard guard(lock_);
  return currentFolder_;
}

int CGFileInfoStock::GetProcessed() const {
  std::lock_guard guard(lock_);
  return processed_;
}

void CGFileInfoStock::IncrementProcessed() {
  std::lock_guard guard(lock_);
  ++processed_;
}

bool CGFileInfoStock::IsScanStarted() const {
  std::lock_guard guard(lock_);
  return scanStarted_;
}

// Leaves the status alone, so callers set it themselves. The folder managers also stay, as
// children of the stock, for FindFolderManager to find again.
void CGFileInfoStock::Reset() {
  std::lock_guard guard(lock_);
  currentFolder_.Empty();
  processed_ = 0;
  total_.store(0);
  scanStarted_ = false;
}

CGFolderManager* CGFileInfoStock::FindFolderManager(const CString& folder) {
  for (CGCore* n = GetFirstChild(); n; n = n->GetNextSibling()) {
    auto* manager = CGCast<CGFolderManager>(n);
    if (manager && manager->GetFolder() == folder) return manager;
  }
  auto* manager = CGNew<CGFolderManager>(this);
  if (!CGCheckAlloc(manager, u" (search folder)")) return nullptr;
  manager->SetFolder(folder);
  return manager;
}

void CGFileInfoStock::Scan(CString folder, bool subFolders, const std::vector<CGSearchTable*>& tables) {
  StripTrailingSeparator(folder);
  const int total = ListFolderFiles(folder, subFolders, StatusWord());
  // The total is stored before the flag is raised, so whoever sees IsScanStarted true also reads
  // this scan's total.
  total_.store(total, std::memory_order_release);
  {
    std::lock_guard guard(lock_);
    scanStarted_ = true;
  }
  if (subFolders) {
    const std::vector<CString> folders = GetListedFolders();
    for (const CString& f : folders) {
      if (!ScanFolder(f, tables)) break;
    }
  } else {
    ScanFolder(folder, tables);
  }
  ClearFolderLists();
  SetCurrentFolder(CString());
}

bool CGFileInfoStock::ScanFolder(const CString& folder, const std::vector<CGSearchTable*>& tables) {
  std::string utf8;
  struct stat st {};
  // A folder that can't be reached returns true, which lets Scan go on to the next one. An empty
  // path is checked as the root directory.
  if (!PathToUtf8(folder.view(), utf8) || ::stat(utf8.empty() ? "/" : utf8.c_str(), &st) != 0 || IsCancelRequested()) {
    return true;
  }
  // The count comes from the listing Scan has just made, so ListFolderFiles has to run first and
  // ClearFolderLists only after the last folder.
  const int count = GetListedFileCount(folder);
  if (count <= 0) return true;
  SetCurrentFolder(folder);
  CGFolderManager* manager = FindFolderManager(folder);
  if (!manager) return true;
  manager->BeginFolder();
  for (int i = 0; i < count; ++i) {
    if (IsCancelRequested()) {
      manager->EndFolder();
      return false;
    }
    // Counted before the read, so files that fail to read still move the progress on: 10 files
    // with 2 unreadable end at 10.
    IncrementProcessed();
    CGFileInfo* info = CGFileInfo::Create();
    if (!CGCheckAlloc(info, u" (search)")) continue;
    if (manager->ReadFile(i, *info)) {
      for (CGSearchTable* table : tables) table->Add(info);
    }
    // Gives up only this object's share; the record lives on while another object holds one.
    info->Dispose();
  }
  manager->EndFolder();
  return true;
}

// ---- Engine

CGFileSearch::CGFileSearch(CGCore* parent, int id) : CGCore(parent, id) {
  CGCheckAlloc(CGNew<CGFileInfoStock>(this), u" (search)");
  CGCheckAlloc(CGNew<CGCondBuilder>(this), u" (search)");
}

CGFileSearch::~CGFileSearch() { Wait(); }

CGFileInfoStock* CGFileSearch::Stock() const {
  return static_cast<CGFileInfoStock*>(FindChildByClass(&CGFileInfoStock::kClassDesc));
}

CGCondBuilder* CGFileSearch::Builder() const {
  return static_cast<CGCondBuilder*>(FindChildByClass(&CGCondBuilder::kClassDesc));
}

// The engine keeps a plain pointer to the table until Dispose. Run copies the list without a lock,
// so create tables while no worker is running.
CGSearchTable* CGFileSearch::CreateTable(CGCore* parent, int id, int type) {
  CGSearchTable* table = nullptr;
  switch (type) {
    case kFileTable: table = CGNew<CGFileViewTable>(parent, id); break;
    case kAllLinkTable: table = CGNew<CGAllLinkViewTable>(parent, id); break;
    case kPartialLinkTable: table = CGNew<CGPartialLinkViewTable>(parent, id); break;
    default: return nullptr;
  }
  if (!CGCheckAlloc(table, u" (search)")) return nullptr;
  tables_.push_back(table);
  return table;
}

void CGFileSearch::Wait() {
  if (worker_.joinable()) worker_.join();
}

void CGFileSearch::EmptyTables() {
  for (CGSearchTable* table : tables_) table->DeleteChildren();
}

// Wait comes first because the worker reads the members set below, and assigning to a std::thread
// that is still joinable ends the program. It does not cancel a running search but blocks until
// that search is over.
bool CGFileSearch::StartSearch(const CString& folder, const std::vector<UFSFileSearchCond>& records, bool subFolders) {
  Wait();
  CGFileInfoStock* stock = Stock();
  if (!stock || !Builder()) return false;
  stock->SetStatus(kSearchIdle);
  EmptyTables();
  stock->Reset();
  subFolders_ = subFolders;
  folder_ = folder;
  conditions_ = records;
  // Running from here on, before the worker is scheduled: a cancel or a wait that comes right
  // after the start is not lost to an engine that still looks idle.
  stock->SetStatus(kSearchRunning);
  try {
    worker_ = std::thread([this] { Run(); });
  } catch (const std::system_error&) {
    // std::thread throws when no thread can be started; without this the status would stay at
    // running with no worker to end it.
    stock->SetStatus(kSearchIdle);
    return false;
  }
  return true;
}

void CGFileSearch::Run() {
  CSearchWorkerScope scope;
  CGFileInfoStock* stock = Stock();
  CGCondBuilder* builder = Builder();
  if (!stock || !builder) return;
  CGCompondCond* condition = builder->Build(conditions_);
  const std::vector<CGSearchTable*> tables = tables_;
  stock->Scan(folder_, subFolders_, tables);
  // The tables finish over what was found, also after a cancel.
  for (CGSearchTable* table : tables) table->Finish(condition);
  builder->Release(condition);
  // Set last, so a final status means the tables are finished: 2 becomes 3, anything else becomes
  // 4.
  stock->SetStatus(stock->GetStatus() == kSearchCancel ? kSearchCancelled : kSearchDone);
}

void CGFileSearch::Cancel() {
  if (CGFileInfoStock* stock = Stock()) stock->RequestCancel();
}

int CGFileSearch::GetStatus() const {
  const CGFileInfoStock* stock = Stock();
  return stock ? stock->GetStatus() : kSearchIdle;
}

int CGFileSearch::GetProcessedCount() const {
  const CGFileInfoStock* stock = Stock();
  return stock && !folder_.IsEmpty() ? stock->GetProcessed() : 0;
}

// Zero before IsScanStarted means not yet counted, not that the folder has no files.
int CGFileSearch::GetTotalCount() const {
  const CGFileInfoStock* stock = Stock();
  return stock ? stock->GetTotal() : 0;
}

int CGFileSearch::IsScanStarted() const {
  const CGFileInfoStock* stock = Stock();
  return stock && stock->IsScanStarted() ? 1 : 0;
}

void CGFileSearch::GetCurrentFolder(CString* folder) const {
  const CGFileInfoStock* stock = Stock();
  if (folder && stock) *folder = stock->GetCurrentFolder();
}

void CGFileSearch::ResetSearch() {
  Wait();
  if (CGFileInfoStock* stock = Stock()) {
    stock->SetStatus(kSearchIdle);
    stock->Reset();
  }
  folder_.Empty();
  conditions_.clear();
  EmptyTables();
}

void CGFileSearch::Dispose() {
  Wait();
  EmptyTables();
  tables_.clear();
  CGCore::Dispose();
}

}  // namespace ost
