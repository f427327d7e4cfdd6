// CFileSearchDlg: the modal Search Open dialog (command 30001). It makes the view, hands it the
// application's time-zone mode, passes it the window's messages, keeps its rectangle from one
// showing to the next under "File search dialog" (used again only on the main window's monitor),
// stores the conditions when it closes and stops a running search before its window goes, and
// holds the window between the sizes of the font size mode.
#pragma once

#include "platform/window/Window.h"
#include "ui/dialog/Dialog.h"

namespace ost {

class CGFileSearchRoot;

inline constexpr int DLG_FILE_SEARCH = 241;
inline constexpr unsigned kFileSearchCaptionId = 1429;
// The name the dialog's rectangle is stored under.
inline constexpr char16_t kFileSearchPlacementName[] = u"File search dialog";
// The size of a first showing, and the window's limits by font size mode.
inline constexpr SIZE kFileSearchFirstSize{900, 650};
inline constexpr SIZE kFileSearchMinNormal{900, 600};
inline constexpr SIZE kFileSearchMaxNormal{1024, 768};
inline constexpr SIZE kFileSearchMinLarge{1770, 930};
inline constexpr SIZE kFileSearchMaxLarge{1920, 1080};

class CFileSearchDlg : public CDialog {
 public:
  explicit CFileSearchDlg(HWND parent);
  ~CFileSearchDlg() override;

  void SetTimeZoneMode(int mode) { timeZoneMode_ = mode; }
  int GetTimeZoneMode() const { return timeZoneMode_; }
  CGFileSearchRoot* GetView() const { return view_; }
  // The main window, whose monitor a stored rectangle must be on (the parent by default).
  void SetMainWindow(HWND main) { mainWindow_ = main; }

  void RestorePlacement();
  void SavePlacement();
  // A key press or a wheel turn in the view's in-place text or password edit goes to the dialog
  // as well (so the wheel scrolls the view); Enter and Escape stay with the edit, which commits
  // or drops the text with them, where the dialog would end.
  bool PreTranslateMessage(MSG& msg) override;

 protected:
  bool OnInitDialog() override;
  void OnDestroy() override;
  bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

 private:
  CGFileSearchRoot* view_ = nullptr;
  int timeZoneMode_ = 1;
  HWND mainWindow_ = nullptr;
};

}  // namespace ost
