// The automatic print/convert settings view: the settings common to all tasks, the 50 tasks on
// 50 tabs (one task page moved under the selected tab), import and export of ".vop" settings
// files, copying one task's settings onto another, and "Operation", which saves and opens the
// print service's monitor. The view edits its own copy of the settings image; OK, Operation,
// Export and a valid Import save it (SaveSettingFile), which makes it the global image.
//
//   CAPSettingDialog dialog(mainWindow);
//   dialog.DoModal();
//
// A failed save or export is reported (error box 2) and the dialog stays open. UI thread only.
#pragma once

#include <functional>
#include <memory>

#include "platform/AtomicFile.h"
#include "platform/CString.h"
#include "ui/dialog/Dialog.h"
#include "ui/skin/Root.h"
#include "zezadurar/AutoPrintSettings.h"

namespace ost {

class CGAPTaskSettingPage;
class CGPageController;

enum EAPSettingId : int {
  kApToolBarId = 1025,
  kApExportId = 1026,
  kApImportId = 1027,
  kApOperationId = 1028,
  kApCommonId = 1029,
  kApExecuteModeId = 1031,
  kApIntervalGroupId = 1032,
  kApIntervalId = 1033,
  kApReferenceHourId = 1035,
  kApReferenceMinuteId = 1037,
  kApSaveActionId = 1039,
  kApPasswordId = 1041,
  kApLanguageId = 1045,
  kApTaskAreaId = 1046,
  kApTabsId = 1047,
  kApFirstTabId = 1048,  // 1048-1097
  kApPageHolderId = 1099,
  kApTaskPageId = 1101,
  kApButtonRowId = 1102,
  kApOkId = 1103,
  kApCancelId = 1104,
  kApCopyId = 1105,
  kApPasteId = 1106,
};

// Error-box codes of the view.
inline constexpr int kApBoxCannotWrite = 2;
inline constexpr int kApBoxDiscard = 64;

// The name under which the dialog-rectangle store keeps the window rectangle.
inline constexpr const char16_t* kApSettingPlaceEntry = u"Zeza durar setting dialog";

// The text of the invalid-import box.
inline constexpr const char16_t* kApInvalidSettingFile = u"Invalid setting file";

class CGAPSettingRoot : public CGSkRoot {
  CG_CLASS(CGAPSettingRoot, CGSkRoot)

 public:
  // The image starts as a copy of the global settings image.
  explicit CGAPSettingRoot(CGCore* parent);
  ~CGAPSettingRoot() override;

  void Build() override;
  void Layout() override;
  int SetFontSize(int size) override;
  void OnSize(UINT type, int cx, int cy) override;

  void ShowCommonSettings();
  void ReadCommonSettings();
  void ReadTaskPage(int index);
  void ShowTaskPage(int index);
  // Selects the tab of "ApTaskNo" and shows its record under it.
  void ShowLastTask();
  // 1: shown, not editable; 3: editable. The tabs, Export, Operation and Cancel stay usable.
  void SetEditState(uint32_t state);
  // Reads the page and the common controls, then compares with the global settings image.
  bool IsUnchanged();

  // The steps of the buttons. Save answers true when the settings were saved.
  bool Save(bool showAgain);
  void Import();
  void Export();
  void Operation();
  void CopyTask();
  void PasteTask();
  void OnOkClicked();
  void OnCancelClicked();
  // The tabs: before the selection changes and after it.
  void OnTabLeaving();
  void OnTabChanged();
  // Asks box 64 when something changed: true to go on.
  bool ConfirmDiscard();

  int CurrentTask() const;
  SAPSettingImage& Image() { return *image_; }
  CGAPTaskSettingPage* GetTaskPage() const { return page_; }
  CGPageController* GetTabs() const { return tabs_; }
  CGPrimitive* Widget(int id) const;
  bool HasClipboard() const { return clipboardFilled_; }

  // Runs the monitor for Operation (null: the print service's monitor dialog).
  std::function<void()> runMonitor;
  // Whether the print service is installed and running (null: asks the service manager).
  std::function<bool()> serviceRunning;
  // Lets a test fail a step of the settings file's rewrite.
  CAtomicFile::FailureHook saveFailure;
  // Ends the view's dialog (null: the host dialog).
  std::function<void(int)> endDialog;

  bool IsServiceRunning() const;

 private:
  void End(int result);

  std::unique_ptr<SAPSettingImage> image_;
  SAPTaskSetting clipboard_{};
  bool clipboardFilled_ = false;
  int fontSize_;
  CGPageController* tabs_ = nullptr;
  CGAPTaskSettingPage* page_ = nullptr;
  CGPrimitive* holder_ = nullptr;
};

// A wheel message's parameter with its delta doubled (held in the 16-bit range), key state kept.
WPARAM DoubledWheelDelta(WPARAM wParam);

class CAPSettingDialog : public CDialog {
 public:
  explicit CAPSettingDialog(HWND parent);
  ~CAPSettingDialog() override;
  CGAPSettingRoot* GetSettingRoot() const { return root_; }

 protected:
  bool OnInitDialog() override;
  // Esc and the close box: open editors commit, then box 64 when something changed.
  void OnCancel() override;
  void OnOK() override {}
  // Keeps the window rectangle for the next opening.
  void OnDestroy() override;
  // The tracking limits of the window.
  bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

 private:
  CGAPSettingRoot* root_;
};

}  // namespace ost
