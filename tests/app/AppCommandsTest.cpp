// The application's commands: the Open dialog's filter, start folder and remembered values, the
// user's manual by language, the update page, the recent-file placeholder, the template
// commands, Comment Print Settings and the automatic print/convert settings behind their
// password, with the dialogs and the desktop opener recorded.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <utime.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/commands/AppCommands.h"
#include "app/shell/FrameMenus.h"
#include "app/frame/MainFrame.h"
#include "dialogs/OpenFileDialog.h"
#include "model/params/AppSettings.h"
#include "platform/DesktopOpener.h"
#include "platform/FileDialog.h"
#include "platform/Locale.h"
#include "platform/Registry.h"
#include "platform/TextCodec.h"
#include "tests/support/NktFileBuilder.h"
#include "tests/support/TempFolder.h"
#include "zezadurar/AutoPrintSettings.h"

namespace ost {
namespace {

namespace fs = std::filesystem;

// The four ids cover each branch of the language choice: Japanese, English, and two Chinese ids
// that share a primary language and differ only in their sublanguage.
constexpr LANGID kJapanese = MAKELANGID(LANG_JAPANESE, SUBLANG_DEFAULT);
constexpr LANGID kEnglish = MAKELANGID(LANG_ENGLISH, SUBLANG_DEFAULT);
constexpr LANGID kTaiwan = MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_TRADITIONAL);
constexpr LANGID kPrc = MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_SIMPLIFIED);

CString Wide(const std::string& s) { return CString(Utf8ToUtf16(s)); }

// Creates the file empty, or empties an existing one, and gives it a chosen time so that "newer"
// does not depend on how fast the test runs. A failed assertion here leaves only this helper; the
// calling test goes on.
void Touch(const std::string& path, time_t modified) {
  FILE* f = std::fopen(path.c_str(), "w");
  ASSERT_NE(f, nullptr);
  std::fclose(f);
  // Access and modification time get the same value. They are set after the file is closed, so
  // that nothing done to the open file can replace them.
  struct utimbuf times {modified, modified};
  utime(path.c_str(), &times);
}

// The filter as the command table lists it, built here on its own.
CString ExpectedOpenFilter() {
  // The order matters: the separator rule below and the index checks in the tests count on it.
  // There are 33 patterns, numbered from 0, with *.TRI at 23 and *.DRE at 24.
  const std::vector<std::u16string> patterns = {
      u"*.TSD", u"*.TSE", u"*.TDS", u"*.TEV", u"*.kld", u"*.KAD", u"*.KAE", u"*.KBD", u"*.KBE", u"*.KSD", u"*.KSE",
      u"*.kds", u"*.kev", u"*.pds", u"*.pev", u"*.YXE", u"*.rld", u"*.fen", u"*.WLD", u"*.WLC", u"*.ktg", u"*.lkt",
      u"*.TRE", u"*.TRI", u"*.DRE", u"*.k?r", u"*.rbi", u"*.TMN", u"*.KAM", u"*.kmn", u"*.OVD", u"*.TSEF", u"*.TLK"};
  // The caption's first entry has no dot, unlike pattern 0 in the list, so it is written out by
  // hand and the loop starts at 1.
  std::u16string caption = u"(*TSD", list;
  for (size_t i = 1; i < patterns.size(); ++i) caption += u"; " + patterns[i];
  caption += u")";
  for (size_t i = 0; i < patterns.size(); ++i) {
    list += patterns[i];
    // Two separators lack the space: the one after pattern 23, giving "*.TRI;*.DRE", and the one
    // after the last pattern, so the list ends in "*.TLK;" before the bar.
    list += i == 23 ? u";" : i + 1 == patterns.size() ? u";" : u"; ";
  }
  // Every page is a caption and a pattern list, each closed by a bar. The irregular spacing is
  // part of the expected text, because the comparison is exact.
  std::u16string f = u"All Readable File " + caption + u"|" + list + u"|";
  f += u"Display File (*.TSD; *.TDS; *.KAD; *.KBD; *.KSD; *.kds; *.pds)|*.TSD; *.TDS; *.KAD; *.KBD; *.KSD; *.kds;*.pds|";
  f += u"Event File (*.TSE; *.TEV; *.kld; *.rld; *.KAE; *.KBE; *.KSE; *.kev; *.pev; *.YXE; *.rld; *.fen; *.WLD; *.WLC; "
       u"*.TSEF)|*.TSE; *.TEV; *.kld; *.rld; *.KAE; *.KBE; *.KSE; *.kev; *.pev; *.YXE; *.rld; *.fen; *.WLD; *.WLC; "
       u"*.TSEF|";
  // The first pattern has no dot in either half; the filter test checks it again after parsing, as
  // page 3.
  f += u"Logger File(*kld; *.rld; *.fen)|*kld; *.rld; *.fen|";
  f += u"TLOG File (*.ktg)|*.ktg|Link File (*.lkt)|*.lkt|";
  f += u"Report File (*.TRE; *.TRI; *.DRE; *.k?r; *.rbi)|*.TRE; *.TRI; *.DRE; *.k?r; *.rbi|";
  f += u"Manual Sample File (*.TMN; *.KAM; *.kmn)|*.TMN; *.KAM; *.kmn|";
  f += u"Superimposed Display File (*.OVD)|*.OVD|BackFill File (*.TSEF)|*.TSEF|";
  // The last page ends in two bars, the second closing the whole filter.
  f += u"Wirelessly Retrieved File (*.TLK)|*.TLK|All File (*.*)|*.*||";
  return CString(f);
}

// Stands in for the modal dialogs: each call is counted or its arguments kept, and the answer
// comes from fields a test sets beforehand. By default the comment dialog is confirmed and the
// password refused.
struct RecordingDialogs : IAppCommandDialogs {
  void RunSearchOpen(int fontSizeMode, int timeZoneMode) override { searchOpen.push_back({fontSizeMode, timeZoneMode}); }
  bool RunPrintSetup(uint32_t flags) override {
    printSetupFlags.push_back(flags);
    return true;
  }
  bool RunCommentPrintSettings(SCommentPrintSettings& settings) override {
    ++commentPrintRuns;
    // On cancel the caller's settings stay untouched, although the run has already been counted.
    if (!commentPrintOk) return false;
    settings = commentPrintAnswer;
    return true;
  }
  bool RunAutoPrintPassword() override {
    ++passwordRuns;
    return passwordOk;
  }
  bool RunAutoPrintSettings() override {
    ++settingsRuns;
    return true;
  }
  std::vector<std::pair<int, int>> searchOpen;
  std::vector<uint32_t> printSetupFlags;
  int commentPrintRuns = 0, passwordRuns = 0, settingsRuns = 0;
  bool commentPrintOk = true, passwordOk = false;
  SCommentPrintSettings commentPrintAnswer;
};

// Each test gets a fresh fixture, so the recorded calls start empty. The registry root, desktop
// opener, open dialog and thread locale are set through free functions and outlive the fixture, so
// TearDown must put them back.
class AppCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(temp_.ok());
    SetRegistryRoot(temp_.path() + "/registry");
    profile_.SetRegistryKey(u"TARVESKO");
    profile_.SetProfileName(u"QUMBRAX+ STANDARD\\Ostrevan");
    fs::create_directories(temp_.path() + "/program/IM");
    SetDesktopOpener(&opener_);
    // Kept because some tests switch the thread's locale to choose a language.
    savedLocale_ = GetThreadLocale();
  }
  // Runs after a failed assertion in the test body too. The scripted dialogs and the failing
  // opener are locals of the tests, so the pointers to them are cleared here before another test
  // can use them.
  void TearDown() override {
    SetThreadLocale(savedLocale_);
    SetDesktopOpener(nullptr);
    SetSystemOpenFileDialog(nullptr);
    SetRegistryRoot("");
  }
  CString ProgramFolder() const { return Wide(temp_.path() + "/program"); }
  // Ends in a slash, so tests append the file name directly.
  std::string Manuals() const { return temp_.path() + "/program/IM/"; }
  // Builds a host wired to the fixture's recorders. It is returned by value, so a test can change
  // fields before handing it to CAppCommands. It holds pointers into the fixture and must not
  // outlive it.
  SAppCommandHost Host() {
    SAppCommandHost host;
    host.profile = &profile_;
    host.programFolder = ProgramFolder();
    // The lambda captures the fixture, not the result, so openResult is read when a document is
    // opened and may be changed after Host() was called.
    host.openDocument = [this](const CString& path) {
      opened.push_back(path);
      return openResult;
    };
    host.showError = [this](int code) {
      errors.push_back(code);
      return 1;
    };
    host.dialogs = &dialogs_;
    host.identity = LoadProgramIdentity();
    return host;
  }

  // Declared first and therefore destroyed last, after the members that work inside the folder.
  test::TempFolder temp_{"app_commands"};
  CWinAppProfile profile_{u"Ostrevan"};
  CRecordingDesktopOpener opener_;
  RecordingDialogs dialogs_;
  LCID savedLocale_ = 0;
  std::vector<CString> opened;
  std::vector<int> errors;
  EOpenResult openResult = EOpenResult::kOpened;
};

TEST_F(AppCommands, OpenFilterIsTheCommandTablesCharacterForCharacter) {
  const CString filter = BuildOpenFilter(kAllReadableFileText, kOpenFilterText);
  EXPECT_EQ(filter, ExpectedOpenFilter());
  const std::vector<SFileFilterPage> pages = ParseFileFilter(filter);
  ASSERT_EQ(pages.size(), 12u);
  // The trailing semicolon of the list must not yield a 34th, empty pattern.
  EXPECT_EQ(pages[0].patterns.size(), 33u);
  // Pattern 24 follows the separator without a space, so this shows that the parser splits there
  // as well.
  EXPECT_EQ(pages[0].patterns[24], CString(u"*.DRE"));
  EXPECT_EQ(pages[3].patterns[0], CString(u"*kld"));
  EXPECT_EQ(pages[11].caption, CString(u"All File (*.*)"));
}

TEST_F(AppCommands, OpenStartsInTheStoredFolderOnTheFirstPage) {
  profile_.WriteProfileString(kOpenFileDialogSection, kOpenPathEntry, u"/data/last");
  // A value other than the expected filter index of 1, so that mixing up the two would show.
  profile_.WriteProfileInt(kOpenFileDialogSection, kOpenPageEntry, 3);
  CScriptedOpenFileDialog dialog(true, u"/data/new/file.kld", 5);
  SetSystemOpenFileDialog(&dialog);
  CAppCommands commands(Host());
  EXPECT_TRUE(commands.OnCommand(kCmdFileOpen));
  ASSERT_EQ(dialog.requests.size(), 1u);
  EXPECT_EQ(dialog.requests[0].filterIndex, 1);
  EXPECT_EQ(dialog.requests[0].startFolder, CString(u"/data/last"));
  EXPECT_EQ(dialog.requests[0].flags, 0x100Eu);
  EXPECT_EQ(dialog.requests[0].filter, ExpectedOpenFilter());
  EXPECT_EQ(opened, (std::vector<CString>{u"/data/new/file.kld"}));
  // The chosen file's folder is stored, without the file name or a closing slash.
  EXPECT_EQ(profile_.GetProfileString(kOpenFileDialogSection, kOpenPathEntry), CString(u"/data/new"));
  // The stored 3 survives: neither the requested filter index 1 nor the 5 given to the scripted
  // dialog replaces it.
  EXPECT_EQ(profile_.GetProfileInt(kOpenFileDialogSection, kOpenPageEntry, -1), 3u);
}

TEST_F(AppCommands, OpenPathOnlyAfterADocumentResulted) {
  struct Case {
    bool ok;
    EOpenResult result;
    bool written;
  };
  // Nothing stored: the dialog starts in the program folder, and an open of a file already open
  // writes that folder back unchanged.
  const Case cases[] = {
      {true, EOpenResult::kAlreadyOpen, true},
      {true, EOpenResult::kFailed, false},
      {false, EOpenResult::kOpened, false},
  };
  int round = 0;
  for (const Case& c : cases) {
    CWinAppProfile fresh(u"Fresh");
    fresh.SetRegistryKey(u"TARVESKO");
    // Round0, Round1 and Round2 keep the cases apart; under a shared name the folder written by
    // the first case would be found by the next two. One digit is enough for up to ten cases.
    fresh.SetProfileName((u"Round" + std::u16string(1, char16_t(u'0' + round++))).c_str());
    SAppCommandHost host = Host();
    host.profile = &fresh;
    CScriptedOpenFileDialog dialog(c.ok, u"/elsewhere/file.kld", 4);
    SetSystemOpenFileDialog(&dialog);
    openResult = c.result;
    CAppCommands commands(host);
    commands.OnFileOpen();
    EXPECT_EQ(dialog.requests.at(0).startFolder, ProgramFolder());
    // The default "absent" tells an entry that was never written from one that holds a folder. In
    // the first case the program folder is stored, not /elsewhere, where the chosen file lies.
    EXPECT_EQ(fresh.GetProfileString(kOpenFileDialogSection, kOpenPathEntry, u"absent"),
              c.written ? ProgramFolder() : CString(u"absent"));
    // The page is always written, as it was read.
    EXPECT_EQ(fresh.GetProfileInt(kOpenFileDialogSection, kOpenPageEntry, -1), 0u);
  }
}

// "Page" is the preview's tab page: read into the dialog, shown for the selected file, and the
// tab the user last picked written back.
TEST_F(AppCommands, OpenShowsTheStoredPreviewPageAndWritesTheLastOneBack) {
  const std::string file = temp_.path() + "/batch.TSD";
  {
    const std::vector<uint8_t> bytes = ost::test::BuildNktFile(ost::test::RealisticNktFile(false, false));
    std::FILE* out = std::fopen(file.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), out);
    std::fclose(out);
  }
  // This dialog is never run; it only supplies the position of the first tab, so the click below
  // follows the layout instead of fixed coordinates.
  COpenFileDialog layout(true, CString(), CString(), 0, CString(), nullptr);
  const RECT firstTab = layout.Tabs(IDC_OPEN_TAB_TWO)->ItemRect(0);
  // Both rounds start from a stored 1. Without a click 1 is written back; a click four pixels
  // inside the first tab makes it 0.
  for (bool click : {false, true}) {
    profile_.WriteProfileInt(kOpenFileDialogSection, kOpenPageEntry, 1);
    CScriptedOpenFileDialog dialog(true, Wide(file));
    dialog.selections = {Wide(file)};
    if (click) dialog.clicks = {POINT{firstTab.left + 4, firstTab.top + 4}};
    SetSystemOpenFileDialog(&dialog);
    CAppCommands commands(Host());
    commands.OnFileOpen();
    ASSERT_EQ(dialog.requests.size(), 1u);
    EXPECT_TRUE(dialog.requests[0].restricted);
    EXPECT_NE(dialog.requests[0].panel, nullptr);
    EXPECT_EQ(dialog.requests[0].filterIndex, 1);
    EXPECT_EQ(profile_.GetProfileInt(kOpenFileDialogSection, kOpenPageEntry, -1), click ? 0u : 1u);
  }
  SetSystemOpenFileDialog(nullptr);
}

TEST_F(AppCommands, ManualByLanguage) {
  Touch(Manuals() + "XN83P27C05-02JA_R3.pdf", 1000);
  Touch(Manuals() + "XN83P27C05-02EN_R3.pdf", 1000);
  struct Case {
    LANGID language;
    const char* expected;
  };
  // Both Chinese ids fall back to the English manual while one is there.
  const Case cases[] = {{kJapanese, "JA_R3"}, {kEnglish, "EN_R3"}, {kTaiwan, "EN_R3"}, {kPrc, "EN_R3"}};
  for (const Case& c : cases) {
    CString path;
    ASSERT_TRUE(FindUsersManualForLanguage(ProgramFolder(), c.language, path));
    EXPECT_EQ(path, Wide(Manuals() + "XN83P27C05-02" + c.expected + ".pdf")) << c.language;
  }
  // Only the third choice present: taken.
  fs::remove(Manuals() + "XN83P27C05-02EN_R3.pdf");
  // With the English manual gone, Chinese falls through to the Japanese one.
  CString path;
  ASSERT_TRUE(FindUsersManualForLanguage(ProgramFolder(), kPrc, path));
  EXPECT_EQ(path, Wide(Manuals() + "XN83P27C05-02JA_R3.pdf"));
  // Two of one language: the newer, whatever the name order.
  Touch(Manuals() + "XN83P27C05-02ja_A.pdf", 3000);
  // The lower-case "ja" counts as the same language, and time 3000 beats the 1000 of JA_R3.
  ASSERT_TRUE(FindUsersManualForLanguage(ProgramFolder(), kJapanese, path));
  EXPECT_EQ(path, Wide(Manuals() + "XN83P27C05-02ja_A.pdf"));

  // The command opens it through the desktop opener.
  ASSERT_TRUE(SetThreadLocale(MAKELCID(kJapanese, SORT_DEFAULT)));
  CAppCommands commands(Host());
  EXPECT_TRUE(commands.IsUsersManualFound());
  commands.OnCommand(kCmdUsersManual);
  EXPECT_EQ(opener_.targets, (std::vector<CString>{Wide(Manuals() + "XN83P27C05-02ja_A.pdf")}));
  EXPECT_TRUE(errors.empty());
  // A failing opener shows error 8.
  CRecordingDesktopOpener failing(false);
  // The command object already exists, so this also shows that the opener is looked up at each
  // call.
  SetDesktopOpener(&failing);
  commands.OnHelpUsersManual();
  EXPECT_EQ(errors, (std::vector<int>{8}));
}

TEST_F(AppCommands, ManualWithoutALanguageEnablesTheCommandThatShows8) {
  {
    CAppCommands none(Host());
    EXPECT_FALSE(none.IsUsersManualFound());
    CCmdUI cmd(kCmdUsersManual);
    ASSERT_TRUE(none.OnUpdateCommand(cmd));
    EXPECT_FALSE(cmd.IsEnabled());
    // Called directly, past the disabled menu item, the handler still reports the error.
    none.OnHelpUsersManual();
    EXPECT_EQ(errors, (std::vector<int>{8}));
  }
  Touch(Manuals() + "XN83P27C05-02FR.pdf", 1000);
  CAppCommands commands(Host());
  // The French manual is enough to enable the command, but it is not one the language choice
  // accepts, so running it ends in error 8 with nothing opened.
  EXPECT_TRUE(commands.IsUsersManualFound());
  CCmdUI cmd(kCmdUsersManual);
  ASSERT_TRUE(commands.OnUpdateCommand(cmd));
  EXPECT_TRUE(cmd.IsEnabled());
  commands.OnHelpUsersManual();
  // Errors add up over the fixture: the first 8 comes from the block above, the second from this
  // call.
  EXPECT_EQ(errors, (std::vector<int>{8, 8}));
  EXPECT_TRUE(opener_.targets.empty());
}

TEST_F(AppCommands, UpdatePageByLanguageWithTheHostSetting) {
  EXPECT_EQ(UpdatePageAddress(u"h.example", kJapanese), CString(u"https://h.example/update/viewer/ja/"));
  // Without a sublanguage the result is the same: the primary language decides.
  EXPECT_EQ(UpdatePageAddress(u"h.example", MAKELANGID(LANG_JAPANESE, 0)), CString(u"https://h.example/update/viewer/ja/"));
  EXPECT_EQ(UpdatePageAddress(u"h.example", kTaiwan), CString(u"https://h.example/update/viewer/en/"));
  // Built before the locale and the host entry are set, so the two different addresses show that
  // both are read at each command.
  CAppCommands commands(Host());
  ASSERT_TRUE(SetThreadLocale(MAKELCID(kEnglish, SORT_DEFAULT)));
  commands.OnCommand(kCmdHelpUpdate);
  profile_.WriteProfileString(kUpdateSection, kUpdateHostEntry, u"updates.example.org");
  ASSERT_TRUE(SetThreadLocale(MAKELCID(kJapanese, SORT_DEFAULT)));
  commands.OnCommand(kCmdHelpUpdate);
  EXPECT_EQ(opener_.targets, (std::vector<CString>{CString(u"https://") + kDefaultUpdateHost + u"/update/viewer/en/",
                                                   u"https://updates.example.org/update/viewer/ja/"}));
}

TEST_F(AppCommands, RecentFilePlaceholderAndTemplateCommands) {
  CString text;
  EXPECT_TRUE(CAppCommands::RecentFilePlaceholder(0, text));
  EXPECT_EQ(text, CString(u"Open this file"));
  EXPECT_FALSE(CAppCommands::RecentFilePlaceholder(1, text));

  // The template state is static and shared by the whole process, so the test sets its starting
  // values itself and resets them at the end.
  TemplateFileInfoManager::SetUseFlag(0);
  CAppCommands commands(Host());
  commands.OnCommand(kCmdUseTemplate);
  CCmdUI check(kCmdUseTemplate);
  ASSERT_TRUE(commands.OnUpdateCommand(check));
  EXPECT_TRUE(check.IsChecked());
  commands.OnCommand(kCmdUseTemplate);
  // A new CCmdUI, so that the check mark seen before cannot carry over.
  CCmdUI unchecked(kCmdUseTemplate);
  commands.OnUpdateCommand(unchecked);
  EXPECT_FALSE(unchecked.IsChecked());

  TemplateFileInfoManager::SetLastOpenFolder(CString());
  CScriptedOpenFileDialog dialog(true, u"/templates/a/my.tkt");
  SetSystemOpenFileDialog(&dialog);
  commands.OnCommand(kCmdSpecifyTemplate);
  ASSERT_EQ(dialog.requests.size(), 1u);
  EXPECT_EQ(dialog.requests[0].filter, CString(u"Template File (*.tkt)|*.tkt||"));
  // With no last folder the dialog starts in the program folder; the second run below starts where
  // the first choice was made.
  EXPECT_EQ(dialog.requests[0].startFolder, ProgramFolder());
  EXPECT_TRUE(dialog.requests[0].restricted);
  EXPECT_EQ(TemplateFileInfoManager::GetChosenTemplate(), CString(u"/templates/a/my.tkt"));
  commands.OnCommand(kCmdSpecifyTemplate);
  EXPECT_EQ(dialog.requests[1].startFolder, CString(u"/templates/a"));
  TemplateFileInfoManager::ResetRunValues();
  TemplateFileInfoManager::SetLastOpenFolder(CString());
}

TEST_F(AppCommands, CommentPrintSettingsWrittenOnOkAndReadBack) {
  SCommentPrintSettings answer;
  for (int i = 0; i < 10; ++i) {
    answer.comments[i] = CString(u"Seal ") + char16_t(u'0' + i);
    // Alternates 1, 0, 1, 0 and so on, so that shifted or swapped entries would be noticed.
    answer.checks[i] = uint32_t((i + 1) % 2);
  }
  answer.fieldSize = 31;
  dialogs_.commentPrintAnswer = answer;
  dialogs_.commentPrintOk = false;
  CAppCommands commands(Host());
  commands.OnCommand(kCmdCommentPrintSettings);
  SCommentPrintSettings back;
  ASSERT_TRUE(ReadCommentPrintSettings(profile_, LoadProgramIdentity(), back));
  EXPECT_EQ(back.fieldSize, 15u);  // cancelled: nothing written
  dialogs_.commentPrintOk = true;
  commands.OnCommand(kCmdCommentPrintSettings);
  EXPECT_EQ(dialogs_.commentPrintRuns, 2);
  // The next start reads all 21 values.
  ASSERT_TRUE(ReadCommentPrintSettings(profile_, LoadProgramIdentity(), back));
  // The 21 values are ten comments, ten checks and the field size.
  EXPECT_EQ(back.comments, answer.comments);
  EXPECT_EQ(back.checks, answer.checks);
  EXPECT_EQ(back.fieldSize, 31u);
  // The command object's own copy follows the confirmed dialog too, not just the stored values.
  EXPECT_EQ(commands.CommentPrintSettings().fieldSize, 31u);
}

TEST_F(AppCommands, AutoPrintSettingsBehindThePassword) {
  auto image = std::make_unique<SAPSettingImage>();
  SetDefaultSettingImage(*image);
  SAppCommandHost host = Host();
  // The host only points at the image, which must outlive the commands. Changing PasswordOn below
  // therefore takes effect at the next command.
  host.autoPrintSettings = image.get();
  CAppCommands commands(host);
  image->header.PasswordOn = 0;
  commands.OnCommand(kCmdAutoPrintSettings);
  EXPECT_EQ(dialogs_.passwordRuns, 0);
  EXPECT_EQ(dialogs_.settingsRuns, 1);
  image->header.PasswordOn = 1;
  dialogs_.passwordOk = false;
  commands.OnCommand(kCmdAutoPrintSettings);
  EXPECT_EQ(dialogs_.passwordRuns, 1);
  // Refused: the password dialog ran, but the settings count stays at 1.
  EXPECT_EQ(dialogs_.settingsRuns, 1);
  dialogs_.passwordOk = true;
  commands.OnCommand(kCmdAutoPrintSettings);
  EXPECT_EQ(dialogs_.passwordRuns, 2);
  EXPECT_EQ(dialogs_.settingsRuns, 2);
}

TEST_F(AppCommands, PrintSetupAndSearchOpenRunTheirDialogs) {
  SAppCommandHost host = Host();
  host.fontSizeMode = 1;
  host.timeZoneMode = 2;
  CAppCommands commands(host);
  commands.OnCommand(kCmdPrintSetup);
  commands.OnCommand(kCmdSearchOpen);
  EXPECT_EQ(dialogs_.printSetupFlags, (std::vector<uint32_t>{0x14000C}));
  EXPECT_EQ(dialogs_.searchOpen, (std::vector<std::pair<int, int>>{{1, 2}}));
  // False means the command is not handled here.
  EXPECT_FALSE(commands.OnCommand(kCmdAppExit));
}

TEST(CommentPrintMenuItem, InsertedOnceBeforePrintSetup) {
  // The frame's menus are built with it, before Print Setup.
  for (CMenu menu : {MainFrameMenu(), DisplayDocumentMenu()}) {
    // False because the item is already there; a second insertion would duplicate it.
    EXPECT_FALSE(InsertCommentPrintMenuItem(menu));
    const std::vector<SMenuItem>& file = menu.Popups()[0].items;
    // Starts past the end, so a missing item fails the bound check below instead of reading
    // outside the list, as does an item with nothing after it.
    size_t at = file.size();
    for (size_t i = 0; i < file.size(); ++i)
      if (file[i].id == kCmdCommentPrintSettings) at = i;
    ASSERT_LT(at + 1, file.size());
    EXPECT_EQ(file[at + 1].id, kCmdPrintSetup);
    EXPECT_EQ(file[at].text, CString(u"Comment Print Settings(&F)..."));
  }
  // Into a sub-popup; a menu without Print Setup gets nothing.
  CMenu nested({MenuPopup(u"&A", {MenuCommand(1, u"One"), MenuPopup(u"&B", {MenuCommand(kCmdPrintSetup, u"Setup")})})});
  ASSERT_TRUE(InsertCommentPrintMenuItem(nested));
  // The item takes Print Setup's place at index 0 of the inner popup, so the search goes below the
  // top level.
  EXPECT_EQ(nested.Popups()[0].items[1].items[0].id, kCmdCommentPrintSettings);
  CMenu none({MenuPopup(u"&A", {MenuCommand(1, u"One")})});
  EXPECT_FALSE(InsertCommentPrintMenuItem(none));
  EXPECT_EQ(none.CommandIds(), (std::vector<UINT>{1}));
}

}  // namespace
}  // namespace ost
