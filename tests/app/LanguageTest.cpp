// The language switch: the frame's menus tagged and translated, the language popup in place of
// "Language(&Q)" with the current language checked, a switch re-captioning every menu and
// telling the program's parts in order, prompts and tooltips from the language strings, and the
// start-up box when the language text cannot be read.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "app/startup/Language.h"
#include "foundation/lang/LanguageManager.h"
#include "platform/MessageBox.h"
#include "platform/Profile.h"
#include "platform/Registry.h"
#include "tests/support/LanguageFileScope.h"
#include "tests/support/TempFolder.h"
#include "ui/framework/Document.h"
#include "ui/framework/Label.h"
#include "ui/framework/ResourceCaches.h"
#include "ui/framework/RootMaster.h"
#include "ui/framework/UiFonts.h"
#include "ui/skin/LangRoot.h"

namespace ost {
namespace {

// Decimal 57601, the form in which the menu keys below carry it: "126#57601".
constexpr uint32_t kFileOpen = 0xE101;

// Tab-separated rows: string name, menu key, kind, then one text per language, here English and
// Japanese. A menu row leaves the first cell empty and a string row the second. The doubled
// backslash puts a backslash and an n into the file, which reading turns into a line feed:
// "Hiraku\nHiraku-tip" gives a prompt and a tip. The exit item has no row, so its fallback can be
// tested.
const char16_t kRows[] =
    u"\tIDR_MAINFRAME#&File\tcaption (popupmenu)\t&File\t&Fairu\n"
    u"\tIDR_MAINFRAME#ID_FILE_OPEN\tcaption (menuitem)\t&Open...\t&Hiraku...\n"
    u"\tIDR_MAINFRAME#ID_VIEW_LANGUAGE\tcaption (menuitem)\tLanguage(&Q)\tGengo(&Q)\n"
    u"ID_FILE_OPEN\t\tstring (x-stringtable)\tOpen a file\\nOpen\tHiraku\\nHiraku-tip\n"
    u"AFX_IDS_IDLEMESSAGE\t\tstring (x-stringtable)\tReady\tJunbi\n";

// The tests address the items by place: 0 open, 1 separator, 2 language, 3 exit. A new item
// belongs at the end.
CMenu MakeMainMenu() {
  return CMenu(
      {MenuPopup(u"&File", {MenuCommand(kFileOpen, u"&Open..."), MenuSeparator(),
                            MenuCommand(kLanguageMenuCommand, u"Language(&Q)"), MenuCommand(57665, u"E&xit")})});
}

// The language popup in place of "Language(&Q)", its key kept, as the frame puts it there.
void PutLanguagePopup(CMenu& menu) {
  // A failed ASSERT leaves only this helper, not the test that called it.
  SMenuItem* item = menu.FindCommand(kLanguageMenuCommand);
  ASSERT_NE(item, nullptr);
  // Copied out first, because the next assignment overwrites the whole item, its key included.
  const CString key = item->key;
  *item = *CMLMenuManager::GetInstance()->LanguagePopup();
  // Translation goes by key. With the old key back in place the popup is captioned "Gengo(&Q)" in
  // Japanese and "Language(&Q)" in English.
  item->key = key;
}

// The menu manager is a singleton, and the font face, character set and font class are global, so
// each test begins with a new manager and leaves the English values behind.
class Language : public ::testing::Test {
 protected:
  void SetUp() override { CMLMenuManager::DeleteInstance(); }
  void TearDown() override {
    CMLMenuManager::DeleteInstance();
    CGSetDefaultFontFace(u"Arial");
    CGSetDefaultCharset(0);
    // Takes a language id, whereas GetUiFontClass() returns a class number.
    CZrLocalizationData::SetUiFontClass(0x0409);
  }
};

TEST_F(Language, MenusAreTaggedTranslatedAndTakeTheLanguagePopup) {
  const test::LanguageFileScope language(kRows, 0x0411);
  ASSERT_TRUE(language.started());
  CMLMenuManager* menus = CMLMenuManager::GetInstance();
  // The popup is built once per manager: the second call answers false.
  ASSERT_TRUE(menus->BuildLanguageMenu());
  EXPECT_FALSE(menus->BuildLanguageMenu());

  CMenu main = MakeMainMenu();
  // Attaching tags and translates at once. The menu number starts each key; a popup adds its
  // caption ("126#&File") and a command its decimal id ("126#57601"). The second attach must not
  // tag or translate again.
  menus->AttachMenu(126, &main);
  menus->AttachMenu(126, &main);  // once only
  // This and the references below point into the menu itself. They stay valid because the language
  // popup is assigned over an existing item and nothing is inserted or removed.
  const SMenuItem& file = main.Popups()[0];
  EXPECT_EQ(file.text, u"&Fairu");
  EXPECT_EQ(file.key, u"126#&File");
  const auto& items = file.items;
  EXPECT_EQ(items[0].text, u"&Hiraku...");
  EXPECT_EQ(items[0].key, u"126#57601");
  EXPECT_TRUE(items[1].key.IsEmpty());  // a separator is no item
  EXPECT_EQ(items[3].text, u"E&xit");   // no text for its key: the resource caption

  PutLanguagePopup(main);
  // The popup came in with its own caption, so the menus are translated once more to give it the
  // one for its key.
  menus->RetranslateMenus();
  const SMenuItem& languageItem = items[2];
  EXPECT_TRUE(languageItem.popup);
  EXPECT_EQ(languageItem.text, u"Gengo(&Q)");
  const auto& choices = languageItem.items;
  // One choice per language of the file, with command ids counting up from kFirstLanguageCommand
  // in column order.
  ASSERT_EQ(choices.size(), 2u);
  EXPECT_EQ(choices[0].id, kFirstLanguageCommand);
  EXPECT_EQ(choices[0].text, u"English");
  EXPECT_EQ(choices[1].id, kFirstLanguageCommand + 1);
  EXPECT_EQ(choices[1].text, u"Japanese");
  // The check mark is set both in the attached menu's copy of the popup and in the manager's own,
  // which the last expectation looks at.
  ASSERT_TRUE(menus->CheckCurrentLanguageItem());
  EXPECT_FALSE(choices[0].checked);
  EXPECT_TRUE(choices[1].checked);
  EXPECT_TRUE(menus->LanguagePopup()->items[1].checked);
  // The manager was given the address of a local menu, which goes out of scope before TearDown
  // deletes the manager.
  menus->DetachMenu(&main);
}

TEST_F(Language, CommandSwitchesRecaptionsAndTellsEveryPartInOrder) {
  const test::LanguageFileScope language(kRows, 0x0411);
  ASSERT_TRUE(language.started());
  CMLMenuManager::GetInstance()->BuildLanguageMenu();
  CMenu menu = MakeMainMenu();
  CMLMenuManager::GetInstance()->AttachMenu(126, &menu);
  PutLanguagePopup(menu);
  const CMenu* main = &menu;

  // Every hook adds its name here, so one comparison covers the order, a part left out and a part
  // told twice.
  std::vector<std::string> calls;
  int menuFontHeight = 0;
  CString readyText;
  uint32_t frameCommand = 0;
  LANGID frameLocale = 0;
  SLanguageHooks hooks;
  hooks.setMenuFont = [&](const LOGFONTW& font) {
    calls.push_back("menu font");
    menuFontHeight = font.lfHeight;
  };
  hooks.reapplyTextTables = [&] { calls.push_back("text tables"); };
  hooks.notifyPanels = [&] { calls.push_back("panels"); };
  hooks.setStatusIndicators = [&] { calls.push_back("indicators"); };
  hooks.setStatusPaneText = [&](const CString& text) {
    calls.push_back("ready");
    readyText = text;
  };
  hooks.frameLanguageChanged = [&](uint32_t command, LANGID locale) {
    calls.push_back("frame");
    frameCommand = command;
    frameLocale = locale;
  };

  // The file was started in Japanese, so the first command, English, is a real change.
  ASSERT_TRUE(OnLanguageCommand(kFirstLanguageCommand, true, hooks));
  EXPECT_EQ(calls, (std::vector<std::string>{"menu font", "text tables", "panels", "indicators", "ready", "frame"}));
  // In a LOGFONT a negative height is a character height and a positive one a cell height; the
  // large mode below gives 20.
  EXPECT_EQ(menuFontHeight, -12);
  EXPECT_EQ(readyText, u"Ready");
  EXPECT_EQ(frameCommand, kFirstLanguageCommand);
  EXPECT_EQ(frameLocale, 0x0409);
  EXPECT_EQ(CMLLanguageManager::GetInstance()->GetCurrentLangId(), 0x0409);
  EXPECT_EQ(main->Popups()[0].text, u"&File");
  EXPECT_EQ(main->Popups()[0].items[0].text, u"&Open...");
  EXPECT_EQ(main->Popups()[0].items[2].text, u"Language(&Q)");  // the popup keeps its item key
  EXPECT_TRUE(main->Popups()[0].items[2].items[0].checked);
  EXPECT_EQ(std::u16string(CGGetDefaultFontFace()), u"Arial");

  // Back to Japanese in the large mode: the face and character set of the language.
  hooks.largeFontMode = true;
  calls.clear();
  // The hooks are reused with only the large mode turned on, so the other differences come from
  // the language.
  ASSERT_TRUE(OnLanguageCommand(kFirstLanguageCommand + 1, true, hooks));
  EXPECT_EQ(menuFontHeight, 20);
  EXPECT_EQ(readyText, u"Junbi");
  EXPECT_EQ(main->Popups()[0].text, u"&Fairu");
  EXPECT_EQ(std::u16string(CGGetDefaultFontFace()), u"\uFF2D\uFF33 \u30B4\u30B7\u30C3\u30AF");
  EXPECT_EQ(CGGetDefaultCharset(), 128);
  EXPECT_EQ(CZrLocalizationData::GetUiFontClass(), 0);

  // The current language again: the parts are told as for any switch.
  calls.clear();
  ASSERT_TRUE(OnLanguageCommand(kFirstLanguageCommand + 1, true, hooks));
  EXPECT_EQ(calls.back(), "frame");

  // A command without a language, or outside the range: nothing happens.
  calls.clear();
  // Offset 2 lies within the command range but the file has only two languages; the next call lies
  // past the range. Both must return false before any hook runs or any caption changes.
  EXPECT_FALSE(OnLanguageCommand(kFirstLanguageCommand + 2, true, hooks));
  EXPECT_FALSE(OnLanguageCommand(kLastLanguageCommand + 1, true, hooks));
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(main->Popups()[0].text, u"&Fairu");
  CMLMenuManager::GetInstance()->DetachMenu(&menu);
}

TEST_F(Language, WithoutLanguageFileTheThreadSpeaksEnglish) {
  // The thread starts out Japanese, so the English locale found afterwards must have been set by
  // ApplyUiLanguage. The empty hooks show that none of them is required.
  ASSERT_TRUE(SetThreadLocale(0x0411));
  ApplyUiLanguage(false, {});
  EXPECT_EQ(GetThreadLocale(), 0x0409u);
  EXPECT_EQ(std::u16string(CGGetDefaultFontFace()), u"Arial");
  EXPECT_EQ(CZrLocalizationData::GetUiFontClass(), 5);
  // The locale belongs to the thread and would otherwise carry over into the tests that run after
  // this one.
  SetThreadLocale(LOCALE_USER_DEFAULT);
  SetThreadUILanguage(0);
}

TEST(LanguageTexts, PromptAndTipSplitAtTheFirstLineFeed) {
  // Only the first line feed splits: "a\nb\nc" gives the prompt "a" and the tip "b\nc".
  const struct {
    const char16_t* text;
    const char16_t* prompt;
    const char16_t* tip;
  } kCases[] = {{u"Open a file\nOpen", u"Open a file", u"Open"},
                {u"No tip", u"No tip", u""},
                {u"\nTip only", u"", u"Tip only"},
                {u"a\nb\nc", u"a", u"b\nc"},
                {u"", u"", u""}};
  for (const auto& c : kCases) {
    // Filled beforehand, so a text without a line feed has to empty the tip and cannot just leave
    // it alone.
    CString prompt(u"old"), tip(u"old");
    SplitPromptAndTip(c.text, &prompt, &tip);
    EXPECT_EQ(prompt, c.prompt);
    EXPECT_EQ(tip, c.tip);
  }
  // Either result may be declined with a null pointer; this only has to return.
  SplitPromptAndTip(u"x\ny", nullptr, nullptr);
}

TEST(LanguageTexts, CommandTextsAndStatusPanesComeFromTheLanguage) {
  const test::LanguageFileScope language(kRows, 0x0411);
  ASSERT_TRUE(language.started());
  CString prompt(u"kept"), tip(u"kept");
  ASSERT_TRUE(GetCommandPrompt(kFileOpen, &prompt));
  ASSERT_TRUE(GetCommandToolTip(kFileOpen, &tip));
  EXPECT_EQ(prompt, u"Hiraku");
  EXPECT_EQ(tip, u"Hiraku-tip");
  // An id without a text returns false and leaves the caller's string as it was, unlike
  // SplitPromptAndTip, which overwrites both.
  CString none(u"kept");
  EXPECT_FALSE(GetCommandPrompt(64999, &none));
  EXPECT_EQ(none, u"kept");

  // Three panes: id 0, an id that has a text, and one that has none. Only the middle one may
  // change.
  std::vector<SStatusPane> panes = {{0, u"zero", 5}, {57345, u"old", 7}, {64999, u"keep", 9}};
  // The measure is ten units a character, so "Junbi" with five letters becomes 50 wide. The other
  // panes keep 5 and 9, which shows that a width is set only together with a new text.
  UpdateStatusBarTexts(panes, [](const CString& text) { return text.GetLength() * 10; });
  EXPECT_EQ(panes[0].text, u"zero");
  EXPECT_EQ(panes[0].width, 5);
  EXPECT_EQ(panes[1].text, u"Junbi");
  EXPECT_EQ(panes[1].width, 50);
  EXPECT_EQ(panes[2].text, u"keep");
  EXPECT_EQ(panes[2].width, 9);
}

// The start's box: shown when an installed text cannot be read, or when a language other than
// the built-in English is asked for (in the profile, else by the system) and no text is
// installed; never for English without a text. The built-in texts stay in every case.
TEST(LanguageStart, TheBoxShowsUnlessEnglishIsAskedForWithoutAText) {
  struct Case {
    const char* name;
    bool installed;
    LANGID system;
    uint32_t profile;  // 0: none kept
    bool box;
  } cases[] = {
      {"an installed text unreadable", true, 0x0409, 0, true},
      {"no text, English by the system", false, 0x0409, 0, false},
      {"no text, British English by the system", false, 0x0809, 0, false},
      {"no text, English kept in the profile", false, 0x0411, 0x0409, false},
      {"no text, Japanese kept in the profile", false, 0x0409, 0x0411, true},
      {"no text, Japanese by the system", false, 0x0411, 0, true},
  };
  // The system language is set anew in each case, so the real value is put back after the loop.
  const LANGID savedSystem = GetSystemDefaultLangID();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempFolder temp("language-start");
    // A new registry root for each case keeps a LANGID written by one case from being read by the
    // next.
    SetRegistryRoot(temp.path() + "/registry");
    // 0x0809 and 0x0409 share the primary language 0x09 in their low ten bits, and both count as
    // English here.
    SetSystemDefaultLangID(c.system);
    CWinAppProfile app(u"Ostrevan");
    app.SetRegistryKey(u"TARVESKO");
    // The kept language goes before the system's: Japanese in the profile brings the box on an
    // English system, and English in the profile prevents it on a Japanese one.
    if (c.profile) {
      HKEY key = app.GetAppRegistryKey();
      // A REG_DWORD is stored low byte first: 0x0411 becomes 11 04 00 00.
      const uint8_t bytes[4] = {uint8_t(c.profile), uint8_t(c.profile >> 8), 0, 0};
      RegSetValueEx(key, u"LANGID", 0, REG_DWORD, bytes, 4);
      RegCloseKey(key);
    }
    RecordingMessageBox boxes;
    // The recording box lives for one pass of the loop, so it is taken out again right after the
    // start and before its boxes are examined.
    SetSystemMessageBox(&boxes);
    // A manager left from an earlier case or test would already have its languages loaded.
    CMLLanguageManager::DeleteInstance();
    const std::string path = temp.path() + "/missing/Ostrevan.txt";
    // False in every case, since the file's folder does not exist. Whether the box appears is a
    // separate matter, decided by the language asked for and by the installed flag.
    EXPECT_FALSE(StartLanguage(path, true, c.installed));
    SetSystemMessageBox(nullptr);
    ASSERT_EQ(boxes.Boxes().size(), c.box ? 1u : 0u);
    if (c.box) {
      EXPECT_EQ(boxes.Boxes()[0].text, CString(u"Failed to load external resource file ") +
                                           CString(Utf8ToUtf16(path)) + u"!\rDefault language settings will be used!");
      EXPECT_EQ(boxes.Boxes()[0].type, MB_OK);
    }
    CString text;
    // The text could not be read, yet the string is found, because the built-in English one is
    // still there.
    EXPECT_TRUE(LoadLangString(57345, &text));
    EXPECT_EQ(text, u"Ready");
    CMLLanguageManager::DeleteInstance();
    CMLMenuManager::DeleteInstance();
  }
  SetRegistryRoot("");
  SetSystemDefaultLangID(savedSystem);
  SetThreadLocale(LOCALE_USER_DEFAULT);
  SetThreadUILanguage(0);
}

}  // namespace
}  // namespace ost

namespace ost {
namespace {

TEST(LanguagePopup, LanguagesPastTheCommandRangeAreListedButCannotBeChosen) {
  test::TempFolder temp("many-languages");
  const std::string path = temp.path() + "/Ostrevan.txt";
  std::u16string header = u"\t\t";
  // The header row has three empty cells and then one cell per language, a name with its locale in
  // brackets: "L0 [en-US]" to "L257 [en-US]".
  for (int i = 0; i < 258; ++i) header += u"\tL" + Utf8ToUtf16(std::to_string(i)) + u" [en-US]";
  // The stream is a temporary, closed at the end of this statement, so the whole file is on disk
  // before StartLanguage reads it.
  std::ofstream(path, std::ios::binary) << Utf16ToUtf8(header + u"\n");
  CMLLanguageManager::DeleteInstance();
  CMLMenuManager::DeleteInstance();
  ASSERT_TRUE(StartLanguage(path, true, true));
  const SMenuItem* popup = CMLMenuManager::GetInstance()->LanguagePopup();
  ASSERT_NE(popup, nullptr);
  ASSERT_EQ(popup->items.size(), 258u);
  // The item at place 255 has the last command, so 256 languages can be chosen. Those at 256 and
  // 257 are listed but disabled, as no command is left for them.
  EXPECT_EQ(popup->items[255].id, kLastLanguageCommand);
  EXPECT_TRUE(popup->items[255].enabled);
  EXPECT_FALSE(popup->items[256].enabled);
  EXPECT_FALSE(popup->items[257].enabled);
  // Only the bracketed locale is cut from the name; the blank before it stays.
  EXPECT_EQ(popup->items[257].text, u"L257 ");
  EXPECT_FALSE(OnLanguageCommand(kLastLanguageCommand + 1, true, {}));
  CMLLanguageManager::DeleteInstance();
  CMLMenuManager::DeleteInstance();
  SetThreadLocale(LOCALE_USER_DEFAULT);
  SetThreadUILanguage(0);
}

}  // namespace
}  // namespace ost

namespace ost {
namespace {

TEST(LanguageMenus, KeyTheNewLanguageLacksKeepsThePreviousCaption) {
  // The exit item has an English text only.
  const test::LanguageFileScope language(
      u"\tIDR_MAINFRAME#ID_APP_EXIT\tcaption (menuitem)\tE&xit now\n"
      u"\tIDR_MAINFRAME#ID_FILE_OPEN\tcaption (menuitem)\t&Open...\t&Hiraku...\n",
      0x0409);
  ASSERT_TRUE(language.started());
  CMLMenuManager::DeleteInstance();
  CMLMenuManager::GetInstance()->BuildLanguageMenu();
  CMenu main = MakeMainMenu();
  CMLMenuManager::GetInstance()->AttachMenu(126, &main);
  const auto& items = main.Popups()[0].items;
  EXPECT_EQ(items[3].text, u"E&xit now");
  // The exit row ends after its English cell. The switch leaves "E&xit now" standing and does not
  // go back to the resource's "E&xit", while the open item shows that the switch took place.
  ASSERT_TRUE(OnLanguageCommand(kFirstLanguageCommand + 1, true, {}));
  EXPECT_EQ(items[0].text, u"&Hiraku...");
  EXPECT_EQ(items[3].text, u"E&xit now");
  // Deleted while the attached menu still exists, so no separate detach is needed here.
  CMLMenuManager::DeleteInstance();
  CGSetDefaultFontFace(u"Arial");
  CGSetDefaultCharset(0);
}

}  // namespace
}  // namespace ost

namespace ost {
namespace {

// Records what it is told and passes nothing on, so a document nested in it hears only what is
// sent to it directly.
class NoticeDocument : public CGDocument {
 public:
  explicit NoticeDocument(CGCore* parent) : CGDocument(parent, 0, nullptr) {}
  // The data pointer is kept as a plain number: for the language notice it carries the language id
  // itself and not an address.
  void Notify(int code, void* data) override { notices.emplace_back(code, reinterpret_cast<uintptr_t>(data)); }
  std::vector<std::pair<int, uintptr_t>> notices;
};

TEST(LanguageApply, EveryDocumentHearsTheLanguageThenARebuild) {
  // The table has no rows, so Japanese is current without a single Japanese text.
  const test::LanguageFileScope language(u"", 0x0411);
  ASSERT_TRUE(language.started());
  CGRootMaster master;
  master.CreateManagers();
  auto* first = new NoticeDocument(&master);
  auto* second = new NoticeDocument(&master);
  auto* nested = new NoticeDocument(first);  // not directly under the root master
  // A screen of the first document: its text table is applied once.
  auto* screen = new CGMLLangRoot(first, 7, RECT{0, 0, 100, 50}, nullptr, CG_STATE_ACTIVE);
  auto* label = new CGLabel(screen, 70, CG_STATE_ACTIVE, 0, 0, 80, 20, 0, 0, 0, 0, 12, 0, u"before");
  // Ties label 70 to string 57345. The label keeps "before" until the text tables are applied.
  screen->RegisterText(70, 57345, CG_TEXT_KIND_TEXT);
  ApplyUiLanguage(true, {});
  CString shown;
  label->GetText(&shown);
  // With no Japanese row for the string, the built-in English text is used.
  EXPECT_EQ(shown, u"Ready");
  // The order counts: first 295 with the new language id, then 4 with no data, the same for both
  // documents under the root master.
  const std::vector<std::pair<int, uintptr_t>> expected{{295, 0x0411}, {4, 0}};
  EXPECT_EQ(first->notices, expected);
  EXPECT_EQ(second->notices, expected);
  EXPECT_TRUE(nested->notices.empty());
  CGSetDefaultFontFace(u"Arial");
  CGSetDefaultCharset(0);
  CZrLocalizationData::SetUiFontClass(0x0409);
}

}  // namespace
}  // namespace ost

namespace ost {
namespace {

TEST(LanguageMenus, WindowListRunGoesOnlyBeforeASeparator) {
  // In the lists an id of 0 stands for a separator, and the function below reads separators back
  // as 0, so the menus compare as plain number lists.
  const auto make = [](std::vector<uint32_t> ids) {
    SMenuItem menu = MenuPopup(u"&Window", {});
    for (uint32_t id : ids) menu.items.push_back(id == 0 ? MenuSeparator() : MenuCommand(id, u"x"));
    return menu;
  };
  const auto ids = [](const SMenuItem& menu) {
    std::vector<uint32_t> out;
    for (const auto& item : menu.items) out.push_back(item.id);
    return out;
  };
  // The run starts at 0xFF00 and is cut only when a separator comes directly after it; the
  // separator itself stays. In the first case 0xFF00 and 0xFF01 go, leaving 100, 0, 200. In the
  // last, 0xFF0A is no longer part of the run and stands between it and the separator, so nothing
  // is cut.
  const struct {
    std::vector<uint32_t> before, after;
    bool trimmed;
  } kCases[] = {
      {{100, 0xFF00, 0xFF01, 0, 200}, {100, 0, 200}, true},
      {{0xFF00, 0xFF01, 0xFF02}, {0xFF00, 0xFF01, 0xFF02}, false},        // reaches the end
      {{0xFF00, 0xFF01, 300, 0}, {0xFF00, 0xFF01, 300, 0}, false},        // another item follows
      {{100, 0xFF01, 0, 200}, {100, 0xFF01, 0, 200}, false},              // no 0xFF00
      {{0xFF00, 0xFF09, 0xFF0A, 0}, {0xFF00, 0xFF09, 0xFF0A, 0}, false},  // 0xFF0A ends the run
  };
  for (const auto& c : kCases) {
    SMenuItem menu = make(c.before);
    // The menu is changed in place, and false also means that not one item was removed.
    EXPECT_EQ(TrimWindowListRun(menu), c.trimmed);
    EXPECT_EQ(ids(menu), c.after);
  }
}

}  // namespace
}  // namespace ost
