// The commands the application handles whatever window is active: Open with its filter pages
// and remembered folder, Print Setup, Search Open, Comment Print Settings, the user's manual,
// Specify and Use Template, the recent-file placeholder, the update page and the automatic
// print/convert settings behind their password.
//
// About shows the About box with the program's name (" x64" after it) and version text.
//
// Each command is a short handler around a dialog of another part of the program or a desktop
// call. The dialogs of other parts are reached through IAppCommandDialogs, so the shell installs
// the real ones and tests their stand-ins; the file dialog and the desktop opener are the
// platform's (platform/FileDialog.h, platform/DesktopOpener.h).
#pragma once

#include <cstdint>
#include <functional>

#include "app/shell/CommentPrintSettings.h"
#include "app/shell/FrameMenus.h"
#include "platform/CString.h"
#include "platform/Locale.h"
#include "platform/Profile.h"
#include "platform/frame/Menu.h"

namespace ost {

struct SAPSettingImage;
class CAboutDialog;
enum class EOpenResult;

// The command ids.
inline constexpr UINT kCmdSearchOpen = 30001;
inline constexpr UINT kCmdUseTemplate = 30011;
inline constexpr UINT kCmdSpecifyTemplate = 30013;
inline constexpr UINT kCmdUsersManual = 30601;
inline constexpr UINT kCmdHelpUpdate = 30602;
inline constexpr UINT kCmdAutoPrintSettings = 33083;
inline constexpr UINT kCmdRecentFilePlaceholder = 57616;

// Strings of the commands.
inline constexpr unsigned kOpenFilterText = 999;      // the program's own table only
inline constexpr unsigned kAllReadableFileText = 1000;
inline constexpr unsigned kTemplateFileText = 1005;
inline constexpr unsigned kTemplateFilterText = 1018;  // the program's own table only
inline constexpr unsigned kOpenThisFileText = 57616;

inline constexpr const char16_t* kOpenFileDialogSection = u"Open File Dialog";
inline constexpr const char16_t* kOpenPathEntry = u"OpenPath";
inline constexpr const char16_t* kOpenPageEntry = u"Page";
// The host of the maker's update page: a setting of the program.
inline constexpr const char16_t* kUpdateSection = u"Update";
inline constexpr const char16_t* kUpdateHostEntry = u"Host";
inline constexpr const char16_t* kDefaultUpdateHost = u"www.tarvesko.example";

// The Open dialog's flags: file must exist, no change of folder, read-only box hidden,
// overwrite prompt (0x100E); Print Setup's: no selection, no page numbers, copies and collate
// from the device mode, print-to-file hidden (0x14000C).
inline constexpr uint32_t kOpenDialogFlags = 0x100E;
inline constexpr uint32_t kPrintSetupFlags = 0x14000C;

// The error box code of a manual that cannot be opened ("Failed to start Adobe Reader.").
inline constexpr int kErrorManualStart = 8;

// The filter of an Open dialog: the language text of `nameId`, a blank, and the program's own
// string `filterId`.
CString BuildOpenFilter(unsigned nameId, unsigned filterId);

// The user's manual among the files of a folder matching a pattern ('*' and '?', letters in any
// case): the newest by last-write time, the first in name order on equal times.
bool FindUsersManual(const CString& folder, const CString& pattern, CString& path);
// The manual folder of a program folder ("IM" in it), and the manual of any language there.
CString UsersManualFolder(const CString& programFolder);
bool FindAnyUsersManual(const CString& programFolder, CString& path);
// The manual for a language: JA, EN or ZH by the language's order of preference.
bool FindUsersManualForLanguage(const CString& programFolder, LANGID language, CString& path);

// "https://" + host + "/update/viewer/ja/" for Japanese, ".../en/" otherwise.
CString UpdatePageAddress(const CString& host, LANGID language);

// The dialogs of other parts that the commands run.
class IAppCommandDialogs {
 public:
  virtual ~IAppCommandDialogs() = default;
  virtual void RunSearchOpen(int fontSizeMode, int timeZoneMode) {}
  // The print set-up dialog as a set-up-only dialog; true on OK.
  virtual bool RunPrintSetup(uint32_t flags) { return false; }
  // The Comment Print Settings dialog on the values; true on OK with the new values in them.
  virtual bool RunCommentPrintSettings(SCommentPrintSettings& settings) { return false; }
  // The password dialog and the automatic print/convert settings dialog; true on OK.
  virtual bool RunAutoPrintPassword() { return false; }
  virtual bool RunAutoPrintSettings() { return false; }
};

struct SAppCommandHost {
  CWinAppProfile* profile = nullptr;  // null: nothing read or written
  CString programFolder;
  bool writeBack = true;  // false in print/convert mode: nothing written to the profile
  // Opens a path through the document templates.
  std::function<EOpenResult(const CString& path)> openDocument;
  std::function<int(int code)> showError;
  // The automatic print/convert settings (null: the viewer's process-wide image).
  const SAPSettingImage* autoPrintSettings = nullptr;
  IAppCommandDialogs* dialogs = nullptr;
  SProgramIdentity identity;
  int fontSizeMode = 0;
  int timeZoneMode = 0;
  // Runs the About box (null: its modal run); tests answer for the user.
  std::function<int(CAboutDialog& about)> runAbout;
};

class IFrameHost;

class CAppCommands {
 public:
  explicit CAppCommands(SAppCommandHost host);

  // True when the command is one of these; runs it.
  bool OnCommand(UINT id);
  // The update handlers of the commands; false for a command that is not one of these.
  bool OnUpdateCommand(CCmdUI& cmd) const;

  // The About box owned by `parent` (may be null); answers its result.
  int OnAppAbout(HWND parent = nullptr);
  void OnFileOpen();
  void OnFilePrintSetup();
  void OnFileSearchOpen();
  void OnCommentPrintSettings();
  void OnHelpUsersManual();
  void OnSpecifyTemplate();
  void OnUseTemplate();
  void OnHelpUpdate();
  void OnZezaDurarConvertSettings();
  // The recent-file item: true (the item disabled, reading "Open this file") when the list is
  // empty; false when the frame's own recent-file update applies.
  static bool RecentFilePlaceholder(int recentCount, CString& text);

  // The manual-found flag, set at construction.
  bool IsUsersManualFound() const { return manualFound_; }
  // The folder the Open dialog starts in next.
  const CString& GetLastOpenFolder() const { return lastOpenFolder_; }
  // The comment-print values of the application (read at start).
  SCommentPrintSettings& CommentPrintSettings() { return commentPrint_; }
  void SetCommentPrintSettings(const SCommentPrintSettings& settings) {
    commentPrint_ = settings;
    ApplyCommentPrintSettings(commentPrint_);
  }

 private:
  SAppCommandHost host_;
  bool manualFound_ = false;
  CString lastOpenFolder_;
  SCommentPrintSettings commentPrint_;
};

// The frame runs the commands and asks their update handlers; `commands` must outlive the frame's
// message handling.
void InstallAppCommands(IFrameHost& frame, CAppCommands& commands);

}  // namespace ost
