// The runner program's application: started by the print service with "/APC=<task file>", it
// runs that one task file with no window and no user, answering every box at once on standard
// error, and ends with exit code 0.
//
// Start-up sets up what the data documents need (the framework's root master and managers, the
// document lists, the batch groups and the convertors), reads the task file, takes the date
// format and decimal point from the locale, and posts start (or abort) to the task manager
// through the thread's notification window; the task runs inside the message loop.
#pragma once

#include <memory>
#include <vector>

#include "model/document/DocumentCommands.h"
#include "model/document/DocumentPorts.h"
#include "platform/CString.h"
#include "platform/Locale.h"
#include "runner/TaskManager.h"

namespace ost {

class CGRootMaster;
class CGBatchGroupMgr;

// The task file path of a command line: the value of the first switch whose name (after one
// '/' or '-') starts with "APC=" in any case, its double quotes removed; empty without one.
CString FindTaskFileSwitch(const std::vector<CString>& arguments);

// The viewer's date-format and decimal-point codes for a locale's primary language.
struct SLocaleFormats {
  int dateFormat = 0;
  int decimalPoint = 0;
};
SLocaleFormats LocaleFormatsOf(LCID locale);

// The data files and report files of a task, opened without boxes.
class CRunnerDocuments : public IRunnerDocuments {
 public:
  std::unique_ptr<IRunnerDocument> OpenDocumentFile(const CString& path) override;
};

class CKtvwZezaDurar : public IDataDocApplication, public IDataDocCommandHost {
 public:
  CKtvwZezaDurar();
  ~CKtvwZezaDurar() override;

  // Steps of the start-up; false when the program should end at once.
  bool InitInstance(const std::vector<CString>& arguments);
  // The message loop: returns the exit code (0) once the task manager has finished.
  int Run();

  // Boxes go to standard error and are answered at once.
  int ShowErrorMessage(int code) override;
  int AskQuestion(const CString& text, const CString& caption, uint32_t type) override;
  bool IsPrintMode() const override { return true; }
  CGBatchGroupMgr* GetBatchGroupMgr() override { return batches_; }
  IDocConvertor* CreateConvertor(CGDataDoc& doc, int fileType) override;
  // The shown entries of the operation log the document kept when it loaded (0 without one).
  int GetOperationLogCount(const CGDataDoc& doc) const override;
  // The document's window layout is the runner frame's: its print-only views.
  SSavedWindowLayout GetCurrentLayout(const CGDataDoc& doc) const override;
  void PlaceView(CGDataDoc& doc, int kind, const WINDOWPLACEMENT& placement) override;
  void ApplyFrameLayout(CGDataDoc& doc, const SSavedWindowLayout& layout) override;

 private:
  CGRootMaster* master_ = nullptr;
  CGBatchGroupMgr* batches_ = nullptr;
  CRunnerDocuments documents_;
  CListenerNotifier notifier_;
  bool autoPrint_ = false;
};

}  // namespace ost
