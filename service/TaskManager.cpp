#include "service/TaskManager.h"

#include "service/CacheFileManager.h"
#include "service/ErrorLogManager.h"
#include "service/ServiceLog.h"
#include "service/TaskFileManager.h"

namespace ost {

CPSTaskManager::CPSTaskManager(const SAPSettingImage& image,
                               const std::array<CString, kTaskSettingCount>& searchFolders, const STaskContext& context,
                               CPSErrorLogManager& errors, CPSCacheFileManager& cache, CPSTaskFileManager& files)
    : image_(image), searchFolders_(searchFolders), context_(context), errors_(errors), cache_(cache), files_(files) {}

CPSTaskManager::~CPSTaskManager() { Shutdown(); }

void CPSTaskManager::Shutdown() { queue_.Shutdown(); }

bool CPSTaskManager::HasTasks() {
  std::lock_guard lock(lock_);
  return !running_.empty();
}

void CPSTaskManager::CreateTasks() {
  const uint32_t count = image_.header.TaskCount < kTaskSettingCount ? image_.header.TaskCount : kTaskSettingCount;
  for (uint32_t i = 0; i < count; ++i) {
    const SAPTaskSetting& record = image_.tasks[i];
    if (!record.TaskOn || record.TaskIndex < 0 || record.TaskIndex >= kTaskSettingCount) continue;
    for (SPSFileEntry* entry : files_.TakeWaiting(record.TaskIndex)) {
      auto task = std::make_unique<CPSPrtCvtTask>(context_, image_.header.OutputLanguage, image_.header.SaveAction,
                                                  record, std::vector<SPSFileEntry*>{entry});
      CPSPrtCvtTask* raw = task.get();
      {
        std::lock_guard lock(lock_);
        running_.push_back(std::move(task));
      }
      if (!queue_.Put(raw, this)) {
        // Shutting down: the file waits for the next start.
        entry->SetState(record.TaskIndex, kTaskStateWaiting);
        std::lock_guard lock(lock_);
        running_.remove_if([raw](const auto& t) { return t.get() == raw; });
      }
    }
  }
}

void CPSTaskManager::CountRetries(CPSPrtCvtTask& task) {
  const int index = task.Record().TaskIndex;
  for (size_t i = 0; i < task.Files().size(); ++i) {
    SPSFileEntry* file = task.Files()[i];
    const auto key = std::make_pair(file->Path().str(), index);
    if (file->State(index) != kTaskStateWaiting || task.RetryCause().IsEmpty()) {
      retries_.erase(key);
      continue;
    }
    SRetry& retry = retries_[key];
    if (retry.cause != task.RetryCause()) retry = SRetry{task.RetryCause(), 0};
    if (++retry.count < kSameFailureLimit) continue;
    // The same way every time: tried again it would fail again, once a second for ever.
    Error(u"Fail executing %s. task no = %d, file = %s: %s, %d times; it is not tried again before the next "
          u"start.",
          GetTaskTypeName(task.Record().TaskType).c_str(), index, file->Path().c_str(), retry.cause.c_str(),
          retry.count);
    retries_.erase(key);
    task.GiveUp(i);
  }
}

void CPSTaskManager::OnTaskDone(ITask* done, bool) {
  auto* task = static_cast<CPSPrtCvtTask*>(done);
  const SAPTaskSetting& record = task->Record();
  CountRetries(*task);
  std::vector<SAPTaskErrorLog> records;
  for (size_t i = 0; i < task->Files().size(); ++i) {
    if (task->Results()[i] <= 0) continue;
    records.push_back(MakeErrorRecord(record, static_cast<uint32_t>(task->Results()[i]), task->StartTime(),
                                      task->Files()[i]->Path()));
  }
  if (!records.empty()) errors_.AddRecords(records);

  // The folder of the record at the task's index, as the file lists name it.
  const CString folder = searchFolders_[record.TaskIndex];
  const std::vector<CString> removed = files_.TakeRemovedPaths(folder);
  std::vector<SPSFileEntry> unclaimed;
  files_.TakeUnclaimedEntries(folder, unclaimed);
  std::vector<SPSFileEntry> entries;
  for (SPSFileEntry* f : task->Files()) entries.push_back(*f);
  cache_.UpdateFolder(folder, entries, unclaimed, removed);
  files_.FinishTask(record.TaskIndex, task->Files());
  // Only now: a service killed before the list was saved reads the runner's results from it.
  task->DeleteTaskFile();

  std::lock_guard lock(lock_);
  running_.remove_if([task](const auto& t) { return t.get() == task; });
}

}  // namespace ost
