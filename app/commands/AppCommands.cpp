// The application's own commands: Open, the templates, Print Setup, help and update.
#include "app/commands/AppCommands.h"

#include <sys/stat.h>

#include <utility>
#include <vector>

#include "app/shell/AboutDialog.h"
#include "app/shell/FrameHost.h"
#include "app/shell/FrameMenus.h"
#include "dialogs/OpenFileDialog.h"
#include "foundation/lang/LangStrings.h"
#include "foundation/lang/ModuleResources.h"
#include "foundation/zip/ZipIo.h"
#include "model/params/AppSettings.h"
#include "platform/DesktopOpener.h"
#include "platform/FileDialog.h"
#include "platform/TextCodec.h"
#include "ui/skin/SkinStyles.h"
#include "zezadurar/AutoPrintSettings.h"
#include "zezadurar/SettingFile.h"

namespace ost {
namespace {

// The star also covers the language code, so this pattern matches every file that the three below
// match.
constexpr const char16_t* kManualPattern = u"XN83P27C05-02*.pdf";
constexpr const char16_t* kManualJa = u"XN83P27C05-02JA*.pdf";
constexpr const char16_t* kManualZh = u"XN83P27C05-02ZH*.pdf";
constexpr const char16_t* kManualEn = u"XN83P27C05-02EN*.pdf";

// Adds a slash only where one is missing: "/a" and "IM" give "/a/IM", while an empty folder gives
// the bare name.
CString JoinFolder(const CString& folder, const CString& name) {
  if (folder.IsEmpty() || folder.Right(1) == u"/") return folder + name;
  return folder + u"/" + name;
}

// "/a/b" gives "/a" and "/b" gives "/", because cutting at the slash would leave the root folder
// empty. A path without a slash gives an empty folder.
CString FolderOf(const CString& path) {
  const int slash = path.ReverseFind(u'/');
  return slash < 0 ? CString() : slash == 0 ? CString(u"/") : path.Left(slash);
}

// The last-write time of a regular file in nanoseconds; false for anything else.
bool LastWriteTime(const CString& path, int64_t& time) {
  std::string utf8;
  struct stat st {};
  if (!PathToUtf8(path.view(), utf8) || stat(utf8.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  // Nanoseconds keep files written within the same second in order.
  time = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  return true;
}

CString OwnTableText(unsigned id) {
  const char16_t* text = FindModuleString(id);
  return text ? CString(text) : CString();
}

}  // namespace

CString BuildOpenFilter(unsigned nameId, unsigned filterId) {
  return LoadLangString(nameId) + u" " + OwnTableText(filterId);
}

bool FindUsersManual(const CString& folder, const CString& pattern, CString& path) {
  // Emptied first, so a folder that cannot be listed or holds no match leaves an empty path along
  // with the false result.
  path.Empty();
  std::string utf8;
  std::vector<zip::FolderEntry> entries;
  if (!PathToUtf8(folder.view(), utf8) || !zip::ListFolder(utf8, entries)) return false;
  int64_t newest = 0;
  bool found = false;
  for (const zip::FolderEntry& e : entries) {
    const CString name(Utf8ToUtf16(e.name));
    if (!FileFilterPatternMatches(pattern, name)) continue;
    const CString candidate = JoinFolder(folder, name);
    int64_t time = 0;
    // Skips a match that is not a regular file, such as a folder with a fitting name.
    if (!LastWriteTime(candidate, time)) continue;
    // The flag lets the first match in whatever its time, even one at or before 1970. The strict
    // comparison keeps the earlier entry on equal times.
    if (!found || time > newest) {
      newest = time;
      path = candidate;
      found = true;
    }
  }
  return found;
}

CString UsersManualFolder(const CString& programFolder) { return JoinFolder(programFolder, u"IM"); }

bool FindAnyUsersManual(const CString& programFolder, CString& path) {
  return FindUsersManual(UsersManualFolder(programFolder), kManualPattern, path);
}

bool FindUsersManualForLanguage(const CString& programFolder, LANGID language, CString& path) {
  const CString folder = UsersManualFolder(programFolder);
  CString ja, zh, en;
  // The results can be ignored here, since an empty path already marks a language as not found.
  FindUsersManual(folder, kManualJa, ja);
  FindUsersManual(folder, kManualZh, zh);
  FindUsersManual(folder, kManualEn, en);
  const uint16_t primary = PRIMARYLANGID(language);
  const uint16_t sub = SUBLANGID(language);
  // Preference order for the first manual that exists. With only JA and EN files present,
  // Simplified Chinese (ZH, EN, JA) gets EN; other Chinese variants try EN before ZH.
  const CString* order[3];
  if (primary == LANG_JAPANESE) {
    order[0] = &ja, order[1] = &en, order[2] = &zh;
  } else if (primary == LANG_CHINESE && sub == SUBLANG_CHINESE_SIMPLIFIED) {
    order[0] = &zh, order[1] = &en, order[2] = &ja;
  } else if (primary == LANG_CHINESE) {
    order[0] = &en, order[1] = &zh, order[2] = &ja;
  } else {
    order[0] = &en, order[1] = &ja, order[2] = &zh;
  }
  // The last choice is taken even when empty, and the return value then reports that nothing was
  // found.
  path = !order[0]->IsEmpty() ? *order[0] : !order[1]->IsEmpty() ? *order[1] : *order[2];
  return !path.IsEmpty();
}

CString UpdatePageAddress(const CString& host, LANGID language) {
  return CString(u"https://") + host +
         (PRIMARYLANGID(language) == LANG_JAPANESE ? u"/update/viewer/ja/" : u"/update/viewer/en/");
}

// ---- The commands

CAppCommands::CAppCommands(SAppCommandHost host) : host_(std::move(host)) {
  // The parameter has been moved from, so only host_ may be read here. The search runs once: the
  // menu item keeps this answer for the life of the object, while the command itself searches
  // again.
  CString manual;
  manualFound_ = FindAnyUsersManual(host_.programFolder, manual);
  lastOpenFolder_ = host_.programFolder;
}

// True tells that the id belongs to this class, not that the command succeeded or that the user
// confirmed its dialog.
bool CAppCommands::OnCommand(UINT id) {
  switch (id) {
    case kCmdAppAbout: OnAppAbout(); return true;
    case kCmdFileOpen: OnFileOpen(); return true;
    case kCmdPrintSetup: OnFilePrintSetup(); return true;
    case kCmdSearchOpen: OnFileSearchOpen(); return true;
    case kCmdCommentPrintSettings: OnCommentPrintSettings(); return true;
    case kCmdUsersManual: OnHelpUsersManual(); return true;
    case kCmdSpecifyTemplate: OnSpecifyTemplate(); return true;
    case kCmdUseTemplate: OnUseTemplate(); return true;
    case kCmdHelpUpdate: OnHelpUpdate(); return true;
    case kCmdAutoPrintSettings: OnZezaDurarConvertSettings(); return true;
    default: return false;
  }
}

// Handles the same ids as OnCommand, so a command added there needs a case here too.
bool CAppCommands::OnUpdateCommand(CCmdUI& cmd) const {
  switch (cmd.m_nID) {
    case kCmdUsersManual: cmd.Enable(manualFound_); return true;
    case kCmdUseTemplate: cmd.SetCheck(TemplateFileInfoManager::GetUseFlag() != 0); return true;
    case kCmdAppAbout:
    case kCmdFileOpen:
    case kCmdPrintSetup:
    case kCmdSearchOpen:
    case kCmdCommentPrintSettings:
    case kCmdSpecifyTemplate:
    case kCmdHelpUpdate:
    case kCmdAutoPrintSettings: cmd.Enable(true); return true;
    default: return false;
  }
}

void CAppCommands::OnFileOpen() {
  COpenFileDialog dialog(true, CString(), CString(), kOpenDialogFlags,
                         BuildOpenFilter(kAllReadableFileText, kOpenFilterText), nullptr);
  dialog.SetTitle(u"Open");
  int page = 0;
  if (host_.profile) {
    // Read again at each opening, so a stored folder replaces the one in memory; a missing entry
    // falls back to the program folder. Without a profile the folder in memory is used.
    lastOpenFolder_ = host_.profile->GetProfileString(kOpenFileDialogSection, kOpenPathEntry, host_.programFolder);
    page = static_cast<int>(host_.profile->GetProfileInt(kOpenFileDialogSection, kOpenPageEntry, 0));
  }
  // "Page" is the preview's tab page, not the filter page: the filter always opens on its first
  // page, and the tab page last shown goes back.
  dialog.SetInitialFolder(lastOpenFolder_);
  dialog.m_page = page;
  const bool ok = dialog.DoModal() == IDOK;
  const CString chosen = dialog.GetPathName();
  // In print/convert mode the settings are still read above, but nothing is written.
  const bool write = host_.profile && host_.writeBack;
  if (ok && host_.openDocument) {
    const EOpenResult result = host_.openDocument(chosen);
    // The folder moves only when the document was really opened. A result that is neither opened
    // nor failed writes the earlier folder again, and a failure writes none.
    if (result == EOpenResult::kOpened) lastOpenFolder_ = FolderOf(chosen);
    if (result != EOpenResult::kFailed && write)
      host_.profile->WriteProfileString(kOpenFileDialogSection, kOpenPathEntry, lastOpenFolder_);
  }
  // Outside the OK branch, so the tab page is remembered after Cancel as well.
  if (write) host_.profile->WriteProfileInt(kOpenFileDialogSection, kOpenPageEntry, dialog.m_page);
}

int CAppCommands::OnAppAbout(HWND parent) {
  // A skinned screen: the GUI style's skins as it opens (the style may have changed since).
  CGApplySkinStyle(GetGuiStyle() == kGuiStyleDark ? CGSkinStyleKind::dark : CGSkinStyleKind::light);
  CAboutDialog about(parent);
  about.SetProductLine(host_.identity.productName + u" x64", host_.identity.productVersion, CString());
  return host_.runAbout ? host_.runAbout(about) : about.DoModal();
}

void CAppCommands::OnFilePrintSetup() {
  if (host_.dialogs) host_.dialogs->RunPrintSetup(kPrintSetupFlags);
}

void CAppCommands::OnFileSearchOpen() {
  if (host_.dialogs) host_.dialogs->RunSearchOpen(host_.fontSizeMode, host_.timeZoneMode);
}

void CAppCommands::OnCommentPrintSettings() {
  if (!host_.dialogs) return;
  // The dialog works on a copy, so Cancel leaves the current values alone. After OK the new values
  // are kept and applied even when the profile may not be written.
  SCommentPrintSettings edited = commentPrint_;
  if (!host_.dialogs->RunCommentPrintSettings(edited)) return;
  commentPrint_ = edited;
  ApplyCommentPrintSettings(commentPrint_);
  if (host_.profile && host_.writeBack) WriteCommentPrintSettings(*host_.profile, host_.identity, commentPrint_);
}

void CAppCommands::OnHelpUsersManual() {
  CString manual;
  // The opener is called only when a manual was found; a missing manual and a failed start show
  // the same error.
  if (!FindUsersManualForLanguage(host_.programFolder, LANGIDFROMLCID(GetThreadLocale()), manual) ||
      !SystemDesktopOpener().Open(manual)) {
    if (host_.showError) host_.showError(kErrorManualStart);
  }
}

void CAppCommands::OnSpecifyTemplate() {
  const CString filter = LoadLangString(kTemplateFileText) + u" " + OwnTableText(kTemplateFilterText);
  CFileDialogEx dialog(true, CString(), CString(), kOpenDialogFlags, filter, nullptr);
  const CString& folder = TemplateFileInfoManager::GetLastOpenFolder();
  // Until a template folder has been remembered, the dialog starts in the program folder.
  dialog.SetInitialFolder(folder.IsEmpty() ? host_.programFolder : folder);
  if (dialog.DoModal() != IDOK || dialog.GetPathName().IsEmpty()) return;
  // The template and its folder (the folder becomes "Last Open Folder").
  TemplateFileInfoManager::SetChosenTemplate(dialog.GetPathName());
}

void CAppCommands::OnUseTemplate() {
  // Any non-zero flag turns to 0, and 0 turns to 1.
  TemplateFileInfoManager::SetUseFlag(TemplateFileInfoManager::GetUseFlag() ? 0 : 1);
}

void CAppCommands::OnHelpUpdate() {
  // The default serves twice: as the host without a profile, and as the fallback for a profile
  // that lacks the entry.
  CString host = kDefaultUpdateHost;
  if (host_.profile) host = host_.profile->GetProfileString(kUpdateSection, kUpdateHostEntry, kDefaultUpdateHost);
  // The result of the desktop call is not examined.
  SystemDesktopOpener().Open(UpdatePageAddress(host, LANGIDFROMLCID(GetThreadLocale())));
}

void CAppCommands::OnZezaDurarConvertSettings() {
  if (!host_.dialogs) return;
  // The password word of the settings image (offset 80 of the stored image).
  const SAPSettingImage& image = host_.autoPrintSettings ? *host_.autoPrintSettings : GlobalSettingImage();
  const bool passwordOn = image.header.PasswordOn != 0;
  // With the password word set, anything but OK in the password dialog ends the command before the
  // settings open. With the word at zero they open directly.
  if (passwordOn && !host_.dialogs->RunAutoPrintPassword()) return;
  host_.dialogs->RunAutoPrintSettings();
}

void InstallAppCommands(IFrameHost& frame, CAppCommands& commands) {
  // About is left out of this list because OnCommand would run it without a parent window; it is
  // registered below with a handler that asks for the frame's window at the time of the call. The
  // handlers hold references, not copies.
  for (UINT id : {kCmdFileOpen, kCmdPrintSetup, kCmdSearchOpen, kCmdCommentPrintSettings, kCmdUsersManual,
                  kCmdSpecifyTemplate, kCmdUseTemplate, kCmdHelpUpdate, kCmdAutoPrintSettings}) {
    frame.AddCommandHandler(
        id, [&commands](UINT command) { commands.OnCommand(command); },
        [&commands](CCmdUI& ui) { commands.OnUpdateCommand(ui); });
  }
  // The About box is owned by the frame's window.
  frame.AddCommandHandler(
      kCmdAppAbout, [&commands, &frame](UINT) { commands.OnAppAbout(frame.Window()); },
      [&commands](CCmdUI& ui) { commands.OnUpdateCommand(ui); });
}

bool CAppCommands::RecentFilePlaceholder(int recentCount, CString& text) {
  // With files in the list, the text is left untouched for the frame's own update.
  if (recentCount > 0) return false;
  // The English text stands in when the language string cannot be loaded.
  if (!LoadLangString(kOpenThisFileText, &text)) text = u"Open this file";
  return true;
}

}  // namespace ost
