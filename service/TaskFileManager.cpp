#include "service/TaskFileManager.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "platform/TextCodec.h"
#include "service/ErrorLogManager.h"
#include "service/FileChecks.h"
#include "service/ServiceLog.h"
#include "zezadurar/FolderPath.h"

namespace ost {
namespace {

// A regular file at the path, not a link to one.
bool IsPlainFile(const CString& path, bool& exists) {
  struct stat st;
  exists = ::lstat(Utf16ToUtf8(path.view()).c_str(), &st) == 0;
  return exists && S_ISREG(st.st_mode);
}

bool ValidTaskIndex(int index) { return index >= 0 && index < kTaskSettingCount; }

// A list refers to an entry at most once (an entry overwritten in place is assigned again).
void AppendOnce(std::vector<SPSFileEntry*>& list, SPSFileEntry* entry) {
  if (std::find(list.begin(), list.end(), entry) == list.end()) list.push_back(entry);
}

}  // namespace

int RetryDelaySeconds(int attemptsLeft) {
  switch (attemptsLeft) {
    case 5: return 1;
    case 4: return 5;
    case 3: return 30;
    case 2: return 60;
    case 1: return 300;
    default: return -1;
  }
}

CPSTaskFileManager::CPSTaskFileManager(SWatchedSettings settings, CPSErrorLogManager* errors, IClock& clock)
    : settings_(std::move(settings)), errors_(errors), clock_(clock), timer_(kTaskFileTimerMs, this) {
  candidateThread_ = std::thread([this] { CheckCandidates(); });
  timer_.Start();
}

CPSTaskFileManager::~CPSTaskFileManager() { Stop(); }

void CPSTaskFileManager::Stop() {
  timer_.StopIfRunning();
  stop_.store(true);
  newFilesArrived_.notify_all();
  if (candidateThread_.joinable()) candidateThread_.join();
}

void CPSTaskFileManager::AddFile(const CString& folder, const CString& path, int kind) {
  if (kind == kFileAdded) {
    {
      std::lock_guard lock(newLock_);
      newFiles_[path] = folder;
    }
    newFilesArrived_.notify_one();
  } else if (kind == kFileRemoved) {
    std::lock_guard lock(removedLock_);
    removed_[folder].push_back(path);
  } else if (kind == kFileNameNotText) {
    ReportNameNotText(folder, path);
  }
}

void CPSTaskFileManager::AddFileIfUnknown(const CString& folder, const CString& path, bool known) {
  if (known) return;
  {
    std::lock_guard lock(entryLock_);
    if (entries_.count(path)) return;
  }
  {
    std::lock_guard lock(retryLock_);
    for (const auto& r : retries_)
      if (r.path == path) return;
  }
  {
    std::lock_guard lock(newLock_);
    if (newFiles_.count(path) || checking_ == path) return;
    newFiles_[path] = folder;
  }
  newFilesArrived_.notify_one();
}

void CPSTaskFileManager::CheckCandidates() {
  while (!stop_.load()) {
    CString path, folder;
    {
      std::unique_lock lock(newLock_);
      if (newFiles_.empty()) {
        newFilesArrived_.wait_for(lock, std::chrono::milliseconds(kCandidatePollMs));
        continue;
      }
      auto first = newFiles_.begin();
      path = first->first;
      folder = first->second;
      newFiles_.erase(first);
      checking_ = path;
    }
    CheckCandidate(folder, path);
    std::lock_guard lock(newLock_);
    checking_.Empty();
  }
}

bool CPSTaskFileManager::IsIdle() {
  std::lock_guard lock(newLock_);
  return newFiles_.empty() && checking_.IsEmpty();
}

void CPSTaskFileManager::CheckCandidate(const CString& folder, const CString& path) {
  bool exists = false;
  // Gone files are forgotten; links and other non-regular files are never taken (a link could
  // make the service print or move a file only it may read).
  if (!IsPlainFile(path, exists)) return;
  // A kind the service never handles (the ".part" file of a copy under way) is passed over
  // before it is opened: it gives no retries and no lines.
  if (!HasAcceptedExtension(path)) return;
  int error = 0;
  if (!IsFileReady(path, &error)) {
    Error(u"Fail to open file %s. code = %d ", path.c_str(), error);
    // A file that went away is not tried again: it cannot come back as the same file.
    if (error != kOpenErrorNotFound) AddRetry(folder, path);
    return;
  }
  if (!IsAcceptedFileKind(path)) return;  // the model a finished file names
  if (!FitsFileEntry(path)) {
    ReportTooLong(folder, path);
    return;
  }
  SPSFileEntry made;
  MakeFileEntry(path, made);
  std::lock_guard entryLock(entryLock_);
  auto& slot = entries_[path];
  const bool existed = slot != nullptr;
  // The same file reported twice (by the start-up scan and by the watcher) is one file: it is
  // not taken again, which would hand it to its tasks a second time.
  if (existed && slot->SameFile(made)) return;
  if (existed)
    *slot = made;  // a new version under the same path: overwritten in place, references stay valid
  else
    slot = std::make_unique<SPSFileEntry>(made);
  if (!AssignToTasks(folder, slot.get()) && !existed) {
    std::lock_guard lock(unclaimedLock_);
    unclaimed_[folder].push_back(slot.get());
  }
}

bool CPSTaskFileManager::RecordWants(int i, const CString& folder, const CString& path) const {
  const SAPTaskSetting& record = settings_.image->tasks[i];
  return record.TaskOn != 0 && ValidTaskIndex(record.TaskIndex) && settings_.searchFolders[i] == folder &&
         MatchesDeviceKinds(path, record) && MatchesFileKind(path, record);
}

bool CPSTaskFileManager::AssignToTasks(const CString& folder, SPSFileEntry* entry) {
  const CString path = entry->Path();
  bool taken = false;
  std::lock_guard lock(taskListLock_);
  for (int i = 0; i < kTaskSettingCount; ++i) {
    if (!RecordWants(i, folder, path)) continue;
    const int index = settings_.image->tasks[i].TaskIndex;
    entry->SetState(index, kTaskStateWaiting);
    AppendOnce(taskLists_[index], entry);
    taken = true;
  }
  return taken;
}

void CPSTaskFileManager::ReportTooLong(const CString& folder, const CString& path) {
  Error(u"File path is too long: %s", path.c_str());
  std::vector<SAPTaskErrorLog> records;
  for (int i = 0; i < kTaskSettingCount; ++i) {
    if (!RecordWants(i, folder, path)) continue;
    records.push_back(MakeErrorRecord(settings_.image->tasks[i], kErrorFile, CurrentLocalTime(), path));
  }
  if (errors_ && !records.empty()) errors_->AddRecords(records);
}

void CPSTaskFileManager::ReportGone(const CString& path) {
  Error(u"Fail to open file %s. code = %d ", path.c_str(), kOpenErrorNotFound);
}

void CPSTaskFileManager::ReportNameNotText(const CString& folder, const CString& escapedPath) {
  {
    std::lock_guard lock(reportedLock_);
    if (!reportedNames_.insert(escapedPath).second) return;
  }
  Error(u"The file name is not UTF-8 text; the file is not handled: %s", escapedPath.c_str());
  std::vector<SAPTaskErrorLog> records;
  for (int i = 0; i < kTaskSettingCount; ++i) {
    if (!RecordWants(i, folder, escapedPath)) continue;
    records.push_back(MakeErrorRecord(settings_.image->tasks[i], kErrorFile, CurrentLocalTime(), escapedPath));
  }
  if (errors_ && !records.empty()) errors_->AddRecords(records);
}

void CPSTaskFileManager::AddRetry(const CString& folder, const CString& path) {
  std::lock_guard lock(retryLock_);
  for (auto& r : retries_) {
    if (r.path == path) {
      --r.attemptsLeft;
      return;
    }
  }
  SPSRetryEntry r;
  r.folder = folder;
  r.path = path;
  r.firstFailureMs = clock_.NowMs();
  retries_.push_back(r);
}

void CPSTaskFileManager::OnTimer(CListenerTimer* timer, uint32_t) {
  if (timer == &timer_) RunRetries();
}

void CPSTaskFileManager::RunRetries() {
  std::lock_guard lock(retryLock_);
  const uint64_t now = clock_.NowMs();
  size_t i = 0;
  while (i < retries_.size()) {
    SPSRetryEntry& r = retries_[i];
    if (r.attemptsLeft <= 0) {
      Error(u"Fail to reopen file %s.", r.path.c_str());
      r = retries_.back();
      retries_.pop_back();
      continue;
    }
    const int delay = RetryDelaySeconds(r.attemptsLeft);
    if (delay < 0 || now - r.firstFailureMs <= static_cast<uint64_t>(delay) * 1000) {
      ++i;
      continue;
    }
    bool exists = false;
    IsPlainFile(r.path, exists);
    if (!exists) {
      ReportGone(r.path);
      r = retries_.back();
      retries_.pop_back();
      continue;
    }
    if (!CanOpenExclusively(r.path)) {
      --r.attemptsLeft;
      ++i;
      continue;
    }
    AddFile(r.folder, r.path, kFileAdded);
    r = retries_.back();
    retries_.pop_back();
  }
}

void CPSTaskFileManager::RestorePending(const std::vector<SPSFileEntry>& entries) {
  std::lock_guard entryLock(entryLock_);
  std::lock_guard listLock(taskListLock_);
  for (const auto& given : entries) {
    const CString path = given.Path();
    auto& slot = entries_[path];
    if (slot)
      *slot = given;
    else
      slot = std::make_unique<SPSFileEntry>(given);
    const CString folder = FolderOfPath(path);
    for (int i = 0; i < kTaskSettingCount; ++i) {
      if (!RecordWants(i, folder, path)) continue;
      const int index = settings_.image->tasks[i].TaskIndex;
      if (slot->State(index) == kTaskStateWaiting) AppendOnce(taskLists_[index], slot.get());
    }
  }
}

std::vector<CString> CPSTaskFileManager::TakeRemovedPaths(const CString& folder) {
  std::lock_guard lock(removedLock_);
  std::vector<CString> paths;
  const auto found = removed_.find(folder);
  if (found != removed_.end()) {
    paths = std::move(found->second);
    removed_.erase(found);
  }
  return paths;
}

void CPSTaskFileManager::TakeUnclaimedEntries(const CString& folder, std::vector<SPSFileEntry>& out) {
  std::lock_guard entryLock(entryLock_);
  std::lock_guard lock(unclaimedLock_);
  const auto found = unclaimed_.find(folder);
  if (found == unclaimed_.end()) return;
  for (SPSFileEntry* entry : found->second) {
    out.push_back(*entry);
    entries_.erase(entry->Path());
  }
  found->second.clear();
}

std::vector<SPSFileEntry*> CPSTaskFileManager::TakeWaiting(int taskIndex) {
  std::vector<SPSFileEntry*> taken;
  if (!ValidTaskIndex(taskIndex)) return taken;
  std::lock_guard lock(taskListLock_);
  for (SPSFileEntry* entry : taskLists_[taskIndex]) {
    if (entry->State(taskIndex) == kTaskStateWaiting) {
      entry->SetState(taskIndex, kTaskStateInTask);
      taken.push_back(entry);
    }
  }
  return taken;
}

void CPSTaskFileManager::FinishTask(int taskIndex, const std::vector<SPSFileEntry*>& entries) {
  if (!ValidTaskIndex(taskIndex)) return;
  {
    std::lock_guard lock(taskListLock_);
    auto& list = taskLists_[taskIndex];
    size_t i = 0;
    while (i < list.size()) {
      const uint8_t s = list[i]->State(taskIndex);
      if (s == kTaskStateDone || s == kTaskStateFailed) {
        list[i] = list.back();
        list.pop_back();
      } else {
        ++i;
      }
    }
  }
  const bool move = settings_.image->header.SaveAction == kSaveActionMove;
  std::lock_guard lock(entryLock_);
  for (SPSFileEntry* entry : entries) {
    bool needed = false, failed = false;
    for (int i = 0; i < kTaskStateCount; ++i) {
      const uint8_t s = entry->State(i);
      needed |= s == kTaskStateWaiting || s == kTaskStateInTask;
      failed |= s == kTaskStateFailed;
    }
    if (needed) continue;
    const CString path = entry->Path();
    // Moved away only once a copy was made and checked: a failed, skipped or self copy keeps it.
    if (!failed && move && entry->CopiedAway() && ::unlink(Utf16ToUtf8(path.view()).c_str()) != 0)
      Error(u"Fail to delete %s", path.c_str());
    entries_.erase(path);
  }
}

size_t CPSTaskFileManager::RetryCount() {
  std::lock_guard lock(retryLock_);
  return retries_.size();
}

size_t CPSTaskFileManager::EntryCount() {
  std::lock_guard lock(entryLock_);
  return entries_.size();
}

size_t CPSTaskFileManager::TaskListSize(int taskIndex) {
  std::lock_guard lock(taskListLock_);
  return ValidTaskIndex(taskIndex) ? taskLists_[taskIndex].size() : 0;
}

size_t CPSTaskFileManager::UnclaimedCount(const CString& folder) {
  std::lock_guard lock(unclaimedLock_);
  const auto found = unclaimed_.find(folder);
  return found == unclaimed_.end() ? 0 : found->second.size();
}

}  // namespace ost
