// The runner's task manager: reads the task file the print service wrote, keeps it open and
// locked (an exclusive flock) for the whole run, handles each listed file with a print or
// convert task, and writes each file's status (2 running, 3 done) and result back in place.
//
// Files are opened through an IRunnerDocuments the program gives; every file is opened,
// handled and closed before the next, and one file's failure never stops the others. A print
// task whose printer is not available answers 7 for each file without opening it. Each file's
// result is written before its status 3, under the output journal's lock (OutputJournal.h): a
// stop leaves the file it was in at status 2, its outputs removed.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "model/params/ZezaDurarParam.h"
#include "platform/CString.h"
#include "service/ListenerNotifier.h"

namespace ost {

class CGDataDoc;
class CBasePrtCvtTask;
class CDocument;

// One opened file of a task.
class IRunnerDocument {
 public:
  virtual ~IRunnerDocument() = default;
  // The device model the file names ("Device Type" of a data file, "Model" of a report).
  virtual CString GetDeviceModel() const = 0;
  // The data document of a display or event data file; null for a report or manual file.
  virtual CGDataDoc* GetDataDoc() const = 0;
  // The document its template made, which the frame shows with the template's view.
  virtual CDocument* GetDocument() const = 0;
};

class IRunnerDocuments {
 public:
  virtual ~IRunnerDocuments() = default;
  // Null when the path names no regular file or the file cannot be opened. The document is
  // closed when the answer is destroyed.
  virtual std::unique_ptr<IRunnerDocument> OpenDocumentFile(const CString& path) = 0;
};

// The notification values the application posts.
inline constexpr LPARAM kTaskNotifyStart = 0;
inline constexpr LPARAM kTaskNotifyAbort = 1;

// Whether a model is one of the twelve the runner handles (whole text, case ignored).
bool IsAcceptedDeviceModel(const CString& model);

class CAPPrtCvtTaskManager : public IListener {
 public:
  static CAPPrtCvtTaskManager& GetInstance();

  CAPPrtCvtTaskManager();
  ~CAPPrtCvtTaskManager() override;
  CAPPrtCvtTaskManager(const CAPPrtCvtTaskManager&) = delete;
  CAPPrtCvtTaskManager& operator=(const CAPPrtCvtTaskManager&) = delete;

  // True when the task file was opened, locked, read and lists at least one path; the job
  // settings then exist. A file another process holds locked is refused.
  bool ReadTaskFile(const CString& path);
  // Value 0 in the low 16 bits runs the tasks (when the first file's folder still exists); then,
  // whatever the value, the run's end is signalled (SetFinished's callback).
  void OnNotify(LPARAM value) override;

  void SetDocuments(IRunnerDocuments* documents) { documents_ = documents; }
  // Called once the notification has been handled (the program ends its message loop).
  void SetFinished(void (*finished)()) { finished_ = finished; }

  uint16_t GetLanguageId() const { return language_; }
  const SZezaDurarParam* GetJobSettings() const { return job_.get(); }
  // Closes the task file (and gives its lock up).
  void Close();

 private:
  void RunTasks();
  std::unique_ptr<CBasePrtCvtTask> CreatePrintTask(const CString& path, IRunnerDocument& document);
  std::unique_ptr<CBasePrtCvtTask> CreateConvertTask(const CString& path, IRunnerDocument& document);
  void WriteTaskFileWord(uint64_t offset, uint32_t value);
  static bool FirstFileFolderExists(const CString& path);

  std::unique_ptr<SZezaDurarParam> job_;
  uint16_t language_ = 0;
  int fd_ = -1;
  CString path_;
  IRunnerDocuments* documents_ = nullptr;
  void (*finished_)() = nullptr;
};

}  // namespace ost
