#include "service/PrtCvtTask.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>

#include "foundation/SystemUtil.h"
#include "platform/AtomicFile.h"
#include "platform/FileBytes.h"
#include "platform/LastError.h"
#include "platform/Process.h"
#include "platform/TextCodec.h"
#include "service/ServiceLog.h"
#include "zezadurar/FolderPath.h"
#include "zezadurar/ServiceProtocol.h"
#include "zezadurar/TaskFile.h"

namespace ost {
namespace {

std::string Native(const CString& s) { return Utf16ToUtf8(s.view()); }

}  // namespace

CString GetRunnerPath() {
  const std::string self = GetProgramPath();
  if (self.empty()) return CString();
  return JoinPath(FolderOfPath(CString(Utf8ToUtf16(self))), kRunnerProgramName);
}

CString GetTaskTypeName(uint8_t taskType) {
  switch (taskType) {
    case kTaskTypePrint: return u"Print";
    case kTaskTypePdf: return u"Output";
    case kTaskTypeConvert: return u"Convert";
    default: return CString();
  }
}

CString TaskFileFolderOf(const CString& workFolder) { return JoinPath(workFolder, kTaskFileFolderName); }

std::vector<SLeftoverResult> DeleteLeftoverTaskFiles(const CString& workFolder) {
  std::vector<SLeftoverResult> finished;
  const CString taskFolder = TaskFileFolderOf(workFolder);
  const std::string folder = Native(taskFolder);
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return finished;
  std::vector<std::string> names;
  while (const dirent* d = ::readdir(dir)) names.emplace_back(d->d_name);
  ::closedir(dir);
  for (const std::string& name : names) {
    if (name.size() <= 4 || name.compare(name.size() - 4, 4, ".apt") != 0) continue;
    // A runner that outlived a killed service still works on its task file's data file: that
    // runner is ended first. Only our own processes whose command line names this very task
    // file are ever signalled.
    const CString path = JoinPath(taskFolder, CString(Utf8ToUtf16(name)));
    const std::string argument = "/APC=" + Native(path);
    for (const pid_t pid : FindOwnProcessesWithArgument(argument)) {
      if (EndOwnProcess(pid, argument, kLeftoverRunnerWaitMs))
        Info(u"Ended the runner left by an earlier start (process %d) for %s", static_cast<int>(pid), path.c_str());
      else
        Error(u"Fail to end the runner left by an earlier start (process %d) for %s", static_cast<int>(pid),
              path.c_str());
    }
    // What the runner had written: finished files are answered, the one it was inside loses its
    // outputs and, like those it never reached, runs again.
    std::vector<uint8_t> bytes;
    const CString outputs = TaskOutputListPath(path);
    if (ReadFileBytes(path, bytes, kTaskFileItemsOffset + 64 * kTaskFileItemSize) != ReadFileResult::ok) bytes.clear();
    uint32_t language = 0;
    SAPTaskSetting record;
    std::vector<STaskFileItem> items;
    if (bytes.size() >= kTaskFileItemsOffset) {
      ParseTaskFile(bytes, language, record, items);
      for (size_t i = 0; i < items.size(); ++i) {
        const STaskFileItem& item = items[i];
        if (item.status == kTaskFileRunning) {
          RemoveTaskOutputs(outputs, i);
          Info(u"The runner of an earlier start ended inside %s: its outputs were removed; it runs again.",
               item.path.c_str());
        } else if (item.status == kTaskFileDone && item.result != kTaskFileNoResult && !item.path.IsEmpty()) {
          finished.push_back({item.path, record.TaskIndex, item.result});
        }
      }
    }
    ::unlink(Native(outputs).c_str());
    ::unlink(Native(path).c_str());
  }
  // Output lists whose task file went before them.
  for (const std::string& name : names)
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".out") == 0)
      ::unlink((folder + "/" + name).c_str());
  return finished;
}

CopyResult CopyFileIntoFolder(const CString& source, const CString& folder) {
  const int in = ::open(Native(source).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (in < 0) return CopyResult::kFailed;
  struct stat st;
  if (::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(in);
    return CopyResult::kFailed;
  }
  const CString target = JoinPath(folder, NameOfPath(source));
  // The target resolved (a folder given twice, a link to the search folder, a link to the file):
  // a copy onto the source itself would replace the data file with a new file of new times.
  struct stat there;
  if (::stat(Native(target).c_str(), &there) == 0 && there.st_dev == st.st_dev && there.st_ino == st.st_ino) {
    ::close(in);
    return CopyResult::kSameFile;
  }
  CAtomicFile out;
  bool ok = out.Begin(target, st.st_mode & 0777);
  uint64_t copied = 0;
  std::vector<uint8_t> buffer(1 << 16);
  while (ok) {
    const ssize_t n = ::read(in, buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) ok = false;
    if (n <= 0) break;
    ok = out.Write(buffer.data(), static_cast<uint32_t>(n));
    copied += static_cast<uint64_t>(n);
  }
  // Checked: every byte the source holds now was copied (a file cut or grown meanwhile is not a
  // copy of it), and Commit found the target to be the file written.
  struct stat after;
  ok = ok && ::fstat(in, &after) == 0 && static_cast<uint64_t>(after.st_size) == copied;
  ::close(in);
  if (!ok) {
    out.Abort();
    return CopyResult::kFailed;
  }
  return out.Commit() ? CopyResult::kCopied : CopyResult::kFailed;
}

CPSPrtCvtTask::CPSPrtCvtTask(const STaskContext& context, uint32_t language, uint8_t saveAction,
                             const SAPTaskSetting& record, std::vector<SPSFileEntry*> files)
    : context_(context), language_(language), saveAction_(saveAction), record_(record), files_(std::move(files)) {
  uint8_t guid[16];
  CreateGuid(guid);
  std::copy(std::begin(guid), std::end(guid), guid_.begin());
  results_.assign(files_.size(), kTaskFileNoResult);
}

bool CPSPrtCvtTask::Run() {
  const CString name = GetTaskTypeName(record_.TaskType);
  Info(u"Start executing %s. task no = %d", name.c_str(), TaskIndex());
  startTime_ = CurrentLocalTime();
  if (!WriteTaskFile()) {
    for (SPSFileEntry* f : files_) f->SetState(TaskIndex(), kTaskStateWaiting);
    // Named by its folder: each task's file has a name of its own, the cause is the same.
    retryCause_.Format(u"no task file can be written in %s (%s)", TaskFileFolderOf(context_.workFolder).c_str(),
                       CString(Utf8ToUtf16(std::strerror(writeError_))).c_str());
  } else {
    CProcess runner;
    int error = 0;
    const std::vector<std::string> argv = {Native(context_.runnerPath), "/APC=" + Native(taskFilePath_)};
    if (!runner.Start(argv, SProcessOptions{}, &error)) {
      Error(u"Fail to create process OstZezaDurar.exe. code = %d", static_cast<int>(WindowsErrorOfErrno(error)));
      retryCause_.Format(u"the runner %s cannot be started (%s)", context_.runnerPath.c_str(),
                         CString(Utf8ToUtf16(std::strerror(error))).c_str());
      taskResult_ = 8;
    } else {
      int code = 0;
      const ProcessWait waited = WaitForRunner(runner, code);
      if (stoppedByService_) {
        // Not the runner's fault: its unfinished file runs again at the next start.
      } else if (waited == ProcessWait::kExited && code != 0) {
        Error(u"Exit OstZezaDurar.exe. code = %d", code);
        retryCause_.Format(u"the runner ended with code %d before it reached the file", code);
        taskResult_ = 8;
      } else if (waited == ProcessWait::kSignaled) {
        Error(u"Exit OstZezaDurar.exe. code = %d", 128 + code);
        retryCause_.Format(u"the runner ended by signal %d before it reached the file", code);
        taskResult_ = 8;
      } else if (waited == ProcessWait::kFailed) {
        Error(u"Fail to get OstZezaDurar.exe. code = %d.", static_cast<int>(WindowsErrorOfErrno(errno)));
        taskResult_ = 8;
      } else {
        retryCause_ = u"the runner ended without reaching the file";
      }
    }
    ReadResults();
  }
  // A cause counts only for files that went back to waiting.
  bool waiting = false;
  for (size_t i = 0; i < files_.size(); ++i) waiting |= files_[i]->State(TaskIndex()) == kTaskStateWaiting;
  if (!waiting || stoppedByService_) retryCause_.Empty();
  if (saveAction_ != kSaveActionOff) CopyDoneFiles();
  Info(u"Finish executing %s. task no = %d", name.c_str(), TaskIndex());
  return true;
}

ProcessWait CPSPrtCvtTask::WaitForRunner(CProcess& runner, int& code) {
  // Slices, so that a stop of the service is seen while the runner works.
  constexpr int64_t kSliceMs = 100;
  int64_t waitedMs = 0;
  for (;;) {
    const bool stopping = context_.stopping && context_.stopping->load();
    const bool overTime = waitedMs >= context_.runnerTimeLimitMs;
    if (stopping || overTime) {
      if (overTime)
        Error(u"OstZezaDurar.exe did not end within %d seconds and was stopped.",
              static_cast<int>(context_.runnerTimeLimitMs / 1000));
      else
        Info(u"The service stops: OstZezaDurar.exe is asked to end.");
      // Asked first, so that it removes its unfinished outputs; killed when it does not end.
      runner.Terminate();
      ProcessWait waited = runner.Wait(context_.runnerStopWaitMs, &code);
      if (waited == ProcessWait::kTimedOut) {
        runner.Kill();
        waited = runner.Wait(-1, &code);
      }
      (stopping ? stoppedByService_ : runnerKilled_) = true;
      taskResult_ = 8;
      return waited;
    }
    const int64_t slice = std::min(kSliceMs, context_.runnerTimeLimitMs - waitedMs);
    const ProcessWait waited = runner.Wait(slice, &code);
    if (waited != ProcessWait::kTimedOut) return waited;
    waitedMs += slice;
  }
}

bool CPSPrtCvtTask::WriteTaskFile() {
  const CString folder = TaskFileFolderOf(context_.workFolder);
  EnsureFolder(folder, 0700);
  uint8_t guid[16];
  std::copy(guid_.begin(), guid_.end(), guid);
  taskFilePath_ = JoinPath(folder, GuidToRegistryText(guid) + u".apt");
  std::vector<STaskFileItem> items;
  for (SPSFileEntry* f : files_) {
    STaskFileItem item;
    item.path = f->Path();
    items.push_back(item);
  }
  const std::vector<uint8_t> bytes = ComposeTaskFile(language_, record_, items);
  const std::string path = Native(taskFilePath_);
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) {
    writeError_ = errno;
    taskResult_ = 8;
    return false;
  }
  const bool written = WriteAllToDescriptor(fd, bytes.data(), bytes.size());
  if (!written) writeError_ = errno;
  if (::close(fd) != 0 || !written) {
    if (written) writeError_ = errno;
    ::unlink(path.c_str());
    Error(u"Fail to write apt file: %s", taskFilePath_.c_str());
    taskResult_ = 8;
    return false;
  }
  return taskResult_ == 0;
}

bool CPSPrtCvtTask::ReadResults() {
  std::map<CString, int32_t> results;
  std::vector<uint8_t> bytes;
  const uint64_t size = kTaskFileItemsOffset + files_.size() * kTaskFileItemSize;
  const CString outputs = TaskOutputListPath(taskFilePath_);
  if (ReadFileBytes(taskFilePath_, bytes, size + (1 << 20)) == ReadFileResult::ok) {
    std::vector<STaskFileItem> items;
    if (ReadTaskFileItems(bytes, files_.size(), items) < files_.size()) taskResult_ = 8;
    for (size_t i = 0; i < items.size(); ++i) {
      const STaskFileItem& item = items[i];
      switch (item.status) {
        case kTaskFilePending:
          results[item.path] = runnerKilled_ && !stoppedByService_ ? 8 : kTaskFileNoResult;
          break;
        case kTaskFileRunning:
          // The runner ended inside the file: what it had written of it goes (it removes that
          // itself when asked to end; a runner killed or crashed could not).
          RemoveTaskOutputs(outputs, i);
          results[item.path] = stoppedByService_ ? kTaskFileNoResult : 8;
          break;
        case kTaskFileDone: results[item.path] = item.result; break;
        default: break;
      }
    }
  }
  ApplyResults(results);
  return taskResult_ == 0;
}

void CPSPrtCvtTask::DeleteTaskFile() {
  if (taskFilePath_.IsEmpty()) return;
  ::unlink(Native(TaskOutputListPath(taskFilePath_)).c_str());
  ::unlink(Native(taskFilePath_).c_str());
}

void CPSPrtCvtTask::GiveUp(size_t file) {
  if (file >= files_.size()) return;
  results_[file] = 8;
  files_[file]->SetState(TaskIndex(), kTaskStateFailed);
}

void CPSPrtCvtTask::ApplyResults(const std::map<CString, int32_t>& results) {
  for (size_t i = 0; i < files_.size(); ++i) {
    const CString path = files_[i]->Path();
    const auto found = results.find(path);
    if (found == results.end()) continue;
    const int32_t value = found->second;
    results_[i] = value;
    if (value == 0) {
      files_[i]->SetState(TaskIndex(), kTaskStateDone);
    } else if (value == kTaskFileNoResult) {
      files_[i]->SetState(TaskIndex(), kTaskStateWaiting);
    } else {
      files_[i]->SetState(TaskIndex(), kTaskStateFailed);
      Error(u"Fail executing %s. task no = %d, file = %s, code = %d", GetTaskTypeName(record_.TaskType).c_str(),
            TaskIndex(), path.c_str(), value);
      if (value == kErrorNetwork && record_.TaskType == kTaskTypePrint)
        Error(u"The printer %s is not available (not installed, or the print server does not answer).",
              FieldText(record_.PrinterName).c_str());
    }
  }
}

void CPSPrtCvtTask::CopyDoneFiles() {
  const CString output = FieldText(record_.OutputFolder);
  for (SPSFileEntry* f : files_) {
    if (f->State(TaskIndex()) != kTaskStateDone) continue;
    const CString path = f->Path();
    const CopyResult copied = CopyFileIntoFolder(path, output);
    f->NoteCopy(copied == CopyResult::kCopied);
    if (copied == CopyResult::kFailed)
      Error(u"Failed to copy file %s from %s to  %s", NameOfPath(path).c_str(), FieldText(record_.SearchFolder).c_str(),
            output.c_str());
  }
}

}  // namespace ost
