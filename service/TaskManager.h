// CPSTaskManager turns ready files into print/convert tasks, one file per task, queues them to
// its single worker (so tasks run strictly one after another, in the order they were made), and
// when a task has run records its failures and brings the file lists and the processed-file
// lists up to date.
#pragma once

#include <list>
#include <map>
#include <string>
#include <memory>
#include <mutex>

#include "service/BlockingQueue.h"
#include "service/PrtCvtTask.h"
#include "zezadurar/AutoPrintSettings.h"

namespace ost {

class CPSErrorLogManager;
class CPSCacheFileManager;
class CPSTaskFileManager;

// How often a file may come back unrun for the same cause before it is given up.
inline constexpr int kSameFailureLimit = 3;

class CPSTaskManager : public IAsyncTaskListener {
 public:
  CPSTaskManager(const SAPSettingImage& image, const std::array<CString, kTaskSettingCount>& searchFolders,
                 const STaskContext& context, CPSErrorLogManager& errors, CPSCacheFileManager& cache,
                 CPSTaskFileManager& files);
  ~CPSTaskManager() override;

  // Makes a task for every waiting file of every enabled record and queues it (the task timer).
  void CreateTasks();
  // After a task: the error records, the processed-file list, the task-file manager's lists,
  // and then the task file. A file sent back to waiting for the same cause kSameFailureLimit
  // times in a row is given up (failed with 8, logged once) until the next start.
  void OnTaskDone(ITask* task, bool result) override;

  // True while a task is queued or running.
  bool HasTasks();
  // Stops the worker after the task it runs (waits for it, and so for its runner).
  void Shutdown();

 private:
  const SAPSettingImage& image_;
  const std::array<CString, kTaskSettingCount>& searchFolders_;
  STaskContext context_;
  CPSErrorLogManager& errors_;
  CPSCacheFileManager& cache_;
  CPSTaskFileManager& files_;
  std::mutex lock_;
  std::list<std::unique_ptr<CPSPrtCvtTask>> running_;
  // Counts of a file (path, task index) sent back to waiting for the same cause; the worker's.
  struct SRetry {
    CString cause;
    int count = 0;
  };
  std::map<std::pair<std::u16string, int>, SRetry> retries_;  // plain strings: a pair compares them by value
  void CountRetries(CPSPrtCvtTask& task);
  CDSTaskQueue queue_{1};
};

}  // namespace ost
