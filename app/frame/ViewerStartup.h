// The viewer's start-up around its main window, in two calls:
//   BeforeMainFrame   the language pack and the language (nothing of it kept in the profile in
//                     print/convert mode), the new language applied, the progress thread
//                     started as the progress-dialog runner, and input swallowed on this
//                     thread while its dialog is shown;
//   AttachMainFrame   the frame made between the two takes the language menu and the progress
//                     dialog's messages;
//   AfterCommandLineFiles   the comment-print settings read, then the AI work folder, the disk
//                     probe, the AI model folder and the automatic-print settings.
// The profile must exist before BeforeMainFrame (the language is kept there). The object lives
// as long as the main window; its end removes the input filter and stops the thread.
#pragma once

#include <atomic>
#include <functional>
#include <memory>

#include "app/shell/CommentPrintSettings.h"
#include "app/shell/ProgressThread.h"
#include "app/startup/StartupSteps.h"
#include "platform/CString.h"
#include "platform/Profile.h"

namespace ost {

class CMainFrame;

class CViewerStartup {
 public:
  CViewerStartup();
  ~CViewerStartup();
  CViewerStartup(const CViewerStartup&) = delete;
  CViewerStartup& operator=(const CViewerStartup&) = delete;

  void BeforeMainFrame(const CString& programFolder, bool printConvertMode);
  // What the main frame does when the progress dialog shows (true) and closes (false).
  void SetProgressShowingHandler(std::function<void(bool shown)> handler) { showing_ = std::move(handler); }
  // Whether the main frame shows a print preview: while it does and the progress dialog is up,
  // Ctrl+F6 and Ctrl+Tab are swallowed too.
  void SetPrintPreviewQuery(std::function<bool()> query) { printPreview_ = std::move(query); }
  // The main frame joined to what was started: the language popup and its commands in its
  // menus, the progress dialog's show and close (0x402) reaching it, and its print preview
  // known to the input filter. The frame must outlive this object's message handling.
  void AttachMainFrame(CMainFrame& frame);
  void AfterCommandLineFiles(CWinAppProfile& profile);

  bool LanguageFileLoaded() const { return languageLoaded_; }
  const SLanguagePack& LanguagePack() const { return pack_; }
  const SProgramIdentity& Identity() const { return identity_; }
  const SCommentPrintSettings& CommentPrint() const { return commentPrint_; }
  SLateStartup& Late() { return late_; }
  bool IsProgressShown() const { return progressShown_.load() != 0; }
  CProgressThread* Progress() { return progress_.get(); }

 private:
  SProgramIdentity identity_;
  SLanguagePack pack_;
  bool languageLoaded_ = false;
  std::atomic<int> progressShown_{0};
  std::unique_ptr<CProgressThread> progress_;
  bool filterInstalled_ = false;
  std::function<void(bool shown)> showing_;
  std::function<bool()> printPreview_;
  SCommentPrintSettings commentPrint_;
  SLateStartup late_;
};

}  // namespace ost
