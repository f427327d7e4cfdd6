// CPSPrtCvtTask: one data file to be printed, saved as PDF or converted for one settings record.
// The service does not print itself: the task writes a task file (zezadurar/TaskFile.h), starts
// the runner with it, waits for it to end and reads back what the runner wrote for each file;
// for the save actions it then copies each file that was done into the record's output folder.
// The task file goes once the task manager has saved the processed-file list.
//
// The runner is the program "OstZezaDurar" beside the service's own program, started from the
// argument vector {runner, "/APC=<task file>"} (no shell). It is waited for at most the runner
// time limit: a runner still running then is asked to end (SIGTERM), killed when it has not
// ended soon after, and its files that were not done fail with 8. A stop of the service ends
// the runner the same way, but its unfinished file waits for the next start. The outputs of a
// file the runner ended inside are removed (the task file's output list names them). A file the
// runner never reached (also when the task file could not be written or the runner not started)
// waits for the next check.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <map>
#include <vector>

#include "platform/CString.h"
#include "platform/Process.h"
#include "platform/SystemTime.h"
#include "service/BlockingQueue.h"
#include "service/FileEntry.h"
#include "zezadurar/AutoPrintSettings.h"

namespace ost {

inline constexpr const char16_t* kRunnerProgramName = u"OstZezaDurar";
inline constexpr const char16_t* kTaskFileFolderName = u"~Task files";
inline constexpr int64_t kDefaultRunnerTimeLimitSeconds = 1800;

// What every task takes from the service.
struct STaskContext {
  CString workFolder;  // <shared data folder>/Temp
  CString runnerPath;  // GetRunnerPath()
  int64_t runnerTimeLimitMs = kDefaultRunnerTimeLimitSeconds * 1000;
  // The service's stop: a runner at work is then asked to end (SIGTERM), given
  // runnerStopWaitMs, and killed after that; its unfinished file runs again at the next start.
  const std::atomic<bool>* stopping = nullptr;
  int64_t runnerStopWaitMs = 2000;
};

// What a task file left by an earlier run says of one of its files that the runner had
// finished: that file is not run again.
struct SLeftoverResult {
  CString path;
  int taskIndex = -1;
  int32_t result = 0;
};

// The runner beside the running program; empty when the program's own path is unknown.
CString GetRunnerPath();
// "Print", "Output", "Convert" for task types 0-2, empty for others.
CString GetTaskTypeName(uint8_t taskType);
// The task file folder of a work folder.
CString TaskFileFolderOf(const CString& workFolder);
// How long the start waits for a leftover runner to end once signalled.
inline constexpr int64_t kLeftoverRunnerWaitMs = 5000;
// Deletes the task files a crashed or killed run left behind, first ending the runner still at
// work on each (our own process whose command line names that task file; asked first, so that
// it removes its unfinished outputs), so that its data file is never handled by two runners at
// once. Before a task file goes its results are read: the files the runner finished are
// answered (they are not run again); the outputs of a file it was inside are removed (that file
// runs again into the same names); files it never reached run again.
std::vector<SLeftoverResult> DeleteLeftoverTaskFiles(const CString& workFolder);

class CPSPrtCvtTask : public ITask {
 public:
  CPSPrtCvtTask(const STaskContext& context, uint32_t language, uint8_t saveAction, const SAPTaskSetting& record,
                std::vector<SPSFileEntry*> files);
  bool Run() override;

  bool WriteTaskFile();
  bool ReadResults();
  void ApplyResults(const std::map<CString, int32_t>& results);
  // Deletes the task file and its output list: after the processed-file list was saved, so that
  // a service killed before that finds the runner's results at its next start.
  void DeleteTaskFile();
  // Why the task's files went back to waiting without being run (the task file not written, the
  // runner not started, or ended without reaching them); empty when they were run or the stop
  // cut the task short.
  const CString& RetryCause() const { return retryCause_; }
  // Gives a file up: failed with 8 (after the same cause came back too often).
  void GiveUp(size_t file);

  const SAPTaskSetting& Record() const { return record_; }
  const std::vector<SPSFileEntry*>& Files() const { return files_; }
  const std::vector<int32_t>& Results() const { return results_; }
  const SYSTEMTIME& StartTime() const { return startTime_; }
  int TaskResult() const { return taskResult_; }
  const CString& TaskFilePath() const { return taskFilePath_; }

 private:
  void CopyDoneFiles();
  // Waits for the runner within the time limit and the service's stop; answers its end.
  ProcessWait WaitForRunner(CProcess& runner, int& code);
  int TaskIndex() const { return record_.TaskIndex; }

  STaskContext context_;
  uint32_t language_;
  uint8_t saveAction_;
  SAPTaskSetting record_;
  std::array<uint8_t, 16> guid_{};
  std::vector<SPSFileEntry*> files_;
  std::vector<int32_t> results_;
  SYSTEMTIME startTime_{};
  int taskResult_ = 0;
  bool runnerKilled_ = false;
  bool stoppedByService_ = false;
  CString taskFilePath_;
  CString retryCause_;
  int writeError_ = 0;  // the errno of a task file that could not be written
};

enum class CopyResult {
  kCopied,    // the copy was written, is the file written and holds every byte of the source
  kSameFile,  // the target is the source itself (same device and inode, links and folders
              // resolved): nothing is copied and the file stays where it is
  kFailed,    // not copied; a target another user put in place after ours counts as failed
};

// Copies a file into a folder under its own name, replacing a file of that name, through a
// temporary file and a rename; the source is never read through a link.
CopyResult CopyFileIntoFolder(const CString& source, const CString& folder);

}  // namespace ost
