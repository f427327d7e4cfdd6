// The runner program's application: started by the print service with "/APC=<task file>", it
// runs that one task file with no window and no user, answering every box at once on standard
// error, and ends with exit code 0.
//
// Start-up sets up what the data documents need (the framework's root master and managers, the
// document lists, the batch groups and the convertors), the runner's own profile
// (HKEY_CURRENT_USER\Software\TARVESKO\QUMBRAX+ STANDARD\Ostrevan Vellicor, apart from the
// viewer's), the viewer's language pack in the profile's language, and the document templates;
// it reads the task file, switches to the task's language when the pack has it, takes the date
// format and decimal point from the locale, and posts start (or abort) to the task manager
// through the thread's notification window; the task runs inside the message loop.
//
// The date format and decimal point follow the locale the process was started in (LC_ALL,
// LC_MESSAGES, LANG), whatever language the texts are in: a language switch moves the thread's
// locale for the fonts, not for the numbers and dates of the output.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/shell/CommentPrintSettings.h"
#include "app/startup/StartupSteps.h"
#include "model/document/DocumentCommands.h"
#include "model/document/DocumentPorts.h"
#include "platform/CString.h"
#include "platform/Locale.h"
#include "platform/Profile.h"
#include "platform/frame/DocManager.h"
#include "runner/TaskManager.h"

namespace ost {

class CGRootMaster;
class CGBatchGroupMgr;

// The task file path of a command line: the value of the first switch whose name (after one
// '/' or '-') starts with "APC=" in any case, one pair of double quotes around the whole value
// removed (quotes inside it are kept); empty without one.
CString FindTaskFileSwitch(const std::vector<CString>& arguments);

// The viewer's date-format and decimal-point codes for a locale's primary language.
struct SLocaleFormats {
  int dateFormat = 0;
  int decimalPoint = 0;
};
SLocaleFormats LocaleFormatsOf(LCID locale);

inline constexpr const char16_t* kZezaDurarRegistryKey = u"TARVESKO";
inline constexpr const char16_t* kZezaDurarProductTitle = u"Ostrevan Vellicor";

// The language pack's start: the language file at `textPath` read in the profile's language
// (else the system's), the choice kept in the profile. When it cannot be read the language
// file's message goes to standard error, nobody is waited for, and the built-in texts stay;
// not when no language file is installed and English, the built-in language, is asked for.
// Answers whether the file was read.
bool StartZezaDurarLanguage(const std::string& textPath, bool textInstalled);

// The data files and report files of a task, opened without boxes through the running
// application's templates (none while no application runs); the answer closes its document.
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

  // Null when the path names no existing regular file or no template opens it (no box either
  // way); a document already open for the path is answered again.
  CDocument* OpenDocumentFile(const CString& path);
  // Closes a document the templates hold (OnCloseDocument, then it is destroyed).
  void CloseDocument(CDocument* document) { docs_.CloseDocument(document); }
  const CDocManager& GetDocManager() const { return docs_; }
  // The folder of the last file opened.
  const CString& GetCurrentFolder() const { return currentFolder_; }
  CWinAppProfile* GetProfile() const { return profile_.get(); }
  // The documents ask the application for its profile: the runner's own.
  CWinAppProfile* GetProfile() override { return profile_.get(); }
  bool LanguageFileLoaded() const { return languageLoaded_; }
  const SLanguagePack& LanguagePack() const { return pack_; }
  const SProgramIdentity& Identity() const { return identity_; }
  const SCommentPrintSettings& CommentPrint() const { return commentPrint_; }

  // Boxes go to standard error and are answered at once.
  int ShowErrorMessage(int code) override;
  int AskQuestion(const CString& text, const CString& caption, uint32_t type) override;
  bool IsPrintMode() const override { return true; }
  // While the statistics panel is calculated for a document, that document.
  CGCommonDoc* FindTopDataDoc() const override;
  // The statistics go through the runner's statistics panel when there is one.
  bool IsStatisticsAvailable() const override;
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
  std::unique_ptr<CWinAppProfile> profile_;
  SProgramIdentity identity_;
  SLanguagePack pack_;
  bool languageLoaded_ = false;
  SCommentPrintSettings commentPrint_;
  CDocManager docs_;
  CString currentFolder_;
  CRunnerDocuments documents_;
  CListenerNotifier notifier_;
  bool autoPrint_ = false;
};

}  // namespace ost
