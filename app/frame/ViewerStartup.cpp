// The viewer's start-up steps around its main window.
#include "app/frame/ViewerStartup.h"

#include "app/documents/DualDocument.h"
#include "app/documents/SummationDocument.h"
#include "app/documents/ViewerDoc.h"
#include "app/frame/MainFrame.h"
#include "app/shell/DisplayOptions.h"
#include "app/startup/Language.h"
#include "dialogs/ProgressDialog.h"
#include "model/params/Conditions.h"
#include "platform/TextCodec.h"
#include "platform/ThreadId.h"
#include "platform/window/Input.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/VirtualKeys.h"
#include "ui/dialog/Dialog.h"

namespace ost {

CViewerStartup::CViewerStartup() : identity_(LoadProgramIdentity()) {}

CViewerStartup::~CViewerStartup() {
  if (filterInstalled_) SetPreTranslateHook(nullptr);
  SetDocumentAnalysisRuntime(nullptr, nullptr);
  progress_.reset();
}

void CViewerStartup::BeforeMainFrame(const CString& programFolder, bool printConvertMode) {
  InstallDisplaySettingFeeds();
  pack_ = LoadLanguagePack(Utf16ToUtf8(programFolder.str()), GetPrivateDataFolder());
  languageLoaded_ = StartLanguage(pack_.textPath, printConvertMode, pack_.installed);
  ApplyUiLanguage(languageLoaded_, {});

  progress_ = std::make_unique<CProgressThread>(GetCurrentThreadId(), progressShown_);
  progress_->SetDialogRunner(&RunProgressDialog);
  if (progress_->Start()) progress_->InstallAsRunner();
  SetPreTranslateHook([this](MSG& msg) {
    if (HandleProgressShowing(msg, showing_)) return true;
    const bool shown = progressShown_.load() != 0;
    // Messages the progress filter lets through go to the dialog they belong to.
    if (!shown) return CDialog::PreTranslateDialogMessage(msg);
    const bool preview = printPreview_ && printPreview_();
    const bool ctrl = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
    return FilterInputWhileProgress(msg, shown, preview, ctrl) || CDialog::PreTranslateDialogMessage(msg);
  });
  filterInstalled_ = true;
}

void CViewerStartup::AttachMainFrame(CMainFrame& frame) {
  frame.UseLanguageMenu(languageLoaded_);
  InstallDualDisplay(frame);
  InstallSummationDisplay(frame);
  SetProgressShowingHandler([&frame](bool shown) { frame.OnProgressShowing(shown); });
  SetPrintPreviewQuery([&frame] { return frame.IsPrintPreviewShown(); });
}

void CViewerStartup::AfterCommandLineFiles(CWinAppProfile& profile) {
  ReadCommentPrintSettings(profile, identity_, commentPrint_);
  // The search conditions of the last run's Search Open.
  GetFileSearchCondManager().LoadSave(profile, 0);
  RunLateStartupSteps(late_);
  SetDocumentAnalysisRuntime(&late_.engine, &late_.workFolder);
}

}  // namespace ost
