// CPSTaskFileManager holds every candidate data file of the service from the moment the service
// learns of it until the last task that wants it has finished. For each file reported by the
// folder watcher, the start-up scan or its own retries it decides, in this order, whether the
// file is ready, whether it is of a kind the service handles, and which task settings records
// want it; the file then waits in their task lists, from which the task manager makes one task
// per file.
//
// Threads: the candidate thread takes reported files (smallest path first); the owner's thread
// runs the one-second retry timer; the watcher's thread and the start-up thread report files;
// the task worker finishes tasks. Each container has its own lock; where two are held together
// the entry-map lock comes before the task-list lock and before the unclaimed lock, and the
// retry lock before the new-file lock.
//
// Folders arrive normalized (NormalizeFolderPath) and are compared exactly; a file belongs to a
// record when its folder equals the record's search folder.
#pragma once

#include <array>
#include <atomic>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "foundation/Timers.h"
#include "platform/CString.h"
#include "platform/ThreadTimers.h"
#include "service/FileEntry.h"
#include "zezadurar/AutoPrintSettings.h"

namespace ost {

class CPSErrorLogManager;

// Kinds of change a file report carries.
inline constexpr int kFileAdded = 1;
inline constexpr int kFileRemoved = 2;
// A file whose name is not UTF-8 text appeared: the path carries the escaped name (EscapedName);
// such a file is never handled, only reported.
inline constexpr int kFileNameNotText = 3;

inline constexpr int kRetryAttempts = 5;
inline constexpr int kTaskFileTimerMs = 1000;
inline constexpr int kCandidatePollMs = 100;

// The settings the manager works with: the service's image, and each record's search folder in
// normalized form (empty for records that are off).
struct SWatchedSettings {
  const SAPSettingImage* image = nullptr;
  std::array<CString, kTaskSettingCount> searchFolders;
};

struct SPSRetryEntry {
  CString folder;
  CString path;
  uint64_t firstFailureMs = 0;  // on the manager's monotonic clock
  int attemptsLeft = kRetryAttempts;
};

// The delay before the next attempt, by attempts left; -1 when there is none.
int RetryDelaySeconds(int attemptsLeft);

class CPSTaskFileManager : public ITimerListener {
 public:
  // Starts the candidate thread and the retry timer (on the calling thread). The settings and
  // the error log must outlive the manager. `clock` times the retries (monotonic).
  CPSTaskFileManager(SWatchedSettings settings, CPSErrorLogManager* errors, IClock& clock = SteadyClock::Instance());
  ~CPSTaskFileManager() override;

  void OnTimer(CListenerTimer* timer, uint32_t timerId) override;
  // The work of one tick of the retry timer.
  void RunRetries();

  // A file appeared (kind 1), went away (kind 2) or has a name that is not text (kind 3).
  void AddFile(const CString& folder, const CString& path, int kind);
  // Reports a file as new unless the manager already holds it (waiting, retried, being checked
  // or in the entry map) or `known` says it was handled before: the rescans after a lost
  // notification or on file systems without notifications use it.
  void AddFileIfUnknown(const CString& folder, const CString& path, bool known);

  // Puts the unfinished entries of an earlier run back into the entry map and the task lists.
  void RestorePending(const std::vector<SPSFileEntry>& entries);

  std::vector<CString> TakeRemovedPaths(const CString& folder);
  void TakeUnclaimedEntries(const CString& folder, std::vector<SPSFileEntry>& entries);
  // After a task: drops its entries in state 3 or 4 from the index's list and forgets files no
  // task needs any more (deleting them first for "File Move" when no task failed and a copy was
  // made and checked).
  void FinishTask(int taskIndex, const std::vector<SPSFileEntry*>& entries);

  // The waiting entries (state 1) of a task index, each set to 2 (in a task).
  std::vector<SPSFileEntry*> TakeWaiting(int taskIndex);

  // Stops the timer and the candidate thread.
  void Stop();

  // For tests and the candidate thread.
  void CheckCandidate(const CString& folder, const CString& path);
  bool IsIdle();  // nothing waits in the new-file map and no file is being checked
  size_t RetryCount();
  size_t EntryCount();
  size_t TaskListSize(int taskIndex);
  size_t UnclaimedCount(const CString& folder);

 private:
  void CheckCandidates();
  bool AssignToTasks(const CString& folder, SPSFileEntry* entry);
  void AddRetry(const CString& folder, const CString& path);
  void ReportTooLong(const CString& folder, const CString& path);
  void ReportNameNotText(const CString& folder, const CString& escapedPath);
  void ReportGone(const CString& path);
  bool RecordWants(int record, const CString& folder, const CString& path) const;

  SWatchedSettings settings_;
  CPSErrorLogManager* errors_;
  IClock& clock_;

  std::mutex newLock_;
  std::condition_variable newFilesArrived_;
  std::map<CString, CString> newFiles_;  // path -> folder
  CString checking_;                     // the path the candidate thread works on

  std::mutex reportedLock_;
  std::set<CString> reportedNames_;  // escaped paths of names already reported as not text

  std::mutex removedLock_;
  std::map<CString, std::vector<CString>> removed_;

  std::mutex retryLock_;
  std::vector<SPSRetryEntry> retries_;

  std::mutex taskListLock_;
  std::array<std::vector<SPSFileEntry*>, kTaskSettingCount> taskLists_;

  std::mutex unclaimedLock_;
  std::map<CString, std::vector<SPSFileEntry*>> unclaimed_;

  std::mutex entryLock_;
  std::map<CString, std::unique_ptr<SPSFileEntry>> entries_;

  std::atomic<bool> stop_{false};
  std::thread candidateThread_;
  CListenerTimer timer_;
};

}  // namespace ost
