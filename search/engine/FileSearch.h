// The search engine behind the Search Open view: it keeps the condition records, knows the three
// result tables, and runs each search on a worker thread of its own. Results never travel by
// message: the worker fills the tables, the view polls the status and reads the tables once the
// worker has ended.
//
// Status: 0 idle, 1 running, 2 cancel requested, 3 cancelled, 4 done. The worker is joined before
// a new search starts, before a reset and before the engine goes, so the tables, files, links,
// conditions and folder managers are never touched by two threads at once.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/CString.h"
#include "search/engine/FolderWalk.h"
#include "search/engine/ResultTables.h"
#include "search/engine/SearchConditions.h"
#include "ui/framework/Core.h"

namespace ost {

static_assert(sizeof(UFSFileSearchCond) == 312, "a condition record is 312 bytes");

enum SearchStatus : int {
  kSearchIdle = 0,
  kSearchRunning = 1,
  kSearchCancelRequested = kSearchCancel,
  kSearchCancelled = 3,
  kSearchDone = 4,
};

// Table types of CGFileSearch::CreateTable.
enum SearchTableType : int { kFileTable = 1, kAllLinkTable = 18, kPartialLinkTable = 34 };

// Turns condition records into one compound condition.
class CGCondBuilder : public CGCore {
  CG_CLASS(CGCondBuilder, CGCore)
 public:
  using CGCore::CGCore;
  // One condition per usable record, in order; records of another kind are skipped.
  CGCompondCond* Build(const std::vector<UFSFileSearchCond>& records) const;
  void Release(CGCompondCond* condition) const { delete condition; }
};

// The progress and status of a search, shared by the worker and the UI thread under its lock,
// and the walk over the folders.
class CGFileInfoStock : public CGCore {
  CG_CLASS(CGFileInfoStock, CGCore)
 public:
  using CGCore::CGCore;

  void SetStatus(int status);
  int GetStatus() const;
  bool IsCancelRequested() const { return GetStatus() == kSearchCancel; }
  // Cancel only a running search (1 to 2), in one step under the lock.
  void RequestCancel();
  void SetCurrentFolder(const CString& folder);
  CString GetCurrentFolder() const;
  int GetProcessed() const;
  void IncrementProcessed();
  // Valid once IsScanStarted.
  int GetTotal() const { return total_.load(std::memory_order_acquire); }
  bool IsScanStarted() const;
  void Reset();

  // The manager of a folder, made when there is none yet.
  CGFolderManager* FindFolderManager(const CString& folder);
  void Scan(CString folder, bool subFolders, const std::vector<CGSearchTable*>& tables);
  // False when a cancel ended the folder's walk.
  bool ScanFolder(const CString& folder, const std::vector<CGSearchTable*>& tables);

  // The status word the folder walk watches.
  const std::atomic<int>* StatusWord() const { return &status_; }

 private:
  mutable std::mutex lock_;
  CString currentFolder_;
  int processed_ = 0;
  std::atomic<int> total_{0};
  std::atomic<int> status_{kSearchIdle};
  bool scanStarted_ = false;
};

class CGFileSearch : public CGCore {
  CG_CLASS(CGFileSearch, CGCore)
 public:
  explicit CGFileSearch(CGCore* parent = nullptr, int id = 0);
  ~CGFileSearch() override;

  // A table of the given type, added to the engine's list (the caller owns it); null for an
  // unknown type.
  CGSearchTable* CreateTable(CGCore* parent, int id, int type);
  // Empties the tables, resets the progress and starts the worker over the folder.
  bool StartSearch(const CString& folder, const std::vector<UFSFileSearchCond>& records, bool subFolders);
  void Cancel();
  // Waits for the worker to end (the view polls the status instead).
  void Wait();
  int GetStatus() const;
  int GetProcessedCount() const;
  int GetTotalCount() const;
  int IsScanStarted() const;
  void GetCurrentFolder(CString* folder) const;
  static void SetMaxLinkDataCount(int count) { ::ost::SetMaxLinkDataCount(count); }
  static void SetExtensions(const std::vector<CString>& extensions) { SetSearchExtensions(extensions); }
  void ResetSearch();
  void Dispose() override;

  CGFileInfoStock* Stock() const;
  CGCondBuilder* Builder() const;

 private:
  void Run();
  void EmptyTables();

  CString folder_;
  bool subFolders_ = false;
  std::vector<CGSearchTable*> tables_;
  std::vector<UFSFileSearchCond> conditions_;
  std::thread worker_;
};

}  // namespace ost
