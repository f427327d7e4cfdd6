// The main frame under the language switch: the language popup in place of "Language(&Q)" in
// both menus, its commands handled by the frame, and a switch re-captioning the menus the menu
// bar draws, the status panes (four in English, five in Japanese) and the tool tips; switching
// back and forth restores every text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/shell/FrameMenus.h"
#include "app/startup/Language.h"
#include "app/frame/MainFrame.h"
#include "foundation/lang/LanguageManager.h"
#include "platform/Locale.h"
#include "platform/TextCodec.h"
#include "platform/gdi/DC.h"
#include "platform/window/HeadlessHost.h"
#include "tests/app/sample/SampleFile.h"
#include "tests/support/BlockFileBuilder.h"
#include "tests/support/CStringPrinter.h"
#include "tests/support/LanguageFileScope.h"
#include "tests/support/NktFileBuilder.h"
#include "tests/support/screen/PinnedFonts.h"
#include "tests/support/screen/ToolBarStrips.h"
#include "ui/framework/ResourceCaches.h"
#include "ui/framework/ToolTip.h"
#include "ui/framework/UiFonts.h"

namespace ost {
namespace {

// A language's command is the first language command plus its place in the language list: English
// is at 0 and Japanese at 1. The number after these two therefore belongs to no language, which
// the first test uses.
constexpr UINT kEnglish = kFirstLanguageCommand;
constexpr UINT kJapanese = kFirstLanguageCommand + 1;

// Tab-separated rows that end with the English and then the Japanese text. Menu rows leave the
// first column empty and name the item in the second; string rows do the reverse. The doubled
// backslash leaves a literal \n in the row, which parts a command's status prompt from its tip:
// "Open a file" and "Open". Commands without a row are left out on purpose, as the tests check
// that they keep their built-in texts.
const char16_t kRows[] =
    u"\tIDR_MAINFRAME#&File\tcaption (popupmenu)\t&File\t&Fairu\n"
    u"\tIDR_MAINFRAME#ID_APP_EXIT\tcaption (menuitem)\tE&xit\tShuuryou(&X)\n"
    u"\tIDR_MAINFRAME#ID_VIEW_LANGUAGE\tcaption (menuitem)\tLanguage(&Q)\tGengo(&Q)\n"
    u"\tIDR_MAINFRAME#ID_FILE_MRU_FILE1\tcaption (menuitem)\tRecent File\tSaikin\n"
    u"ID_FILE_OPEN\t\tstring (x-stringtable)\tOpen a file\\nOpen\tHiraku\\nHiraku-tip\n"
    u"ID_INDICATOR_KANA\t\tstring (x-stringtable)\tKANA\tKana\n"
    u"AFX_IDS_IDLEMESSAGE\t\tstring (x-stringtable)\tReady\tJunbi\n";

// Every text the frame shows that a language changes.
struct SFrameTexts {
  std::vector<std::u16string> menus;  // both menus, depth first
  std::vector<std::u16string> panes;
  std::vector<std::u16string> tips;  // the main bar's
  // Compares the lists element by element and by length, so a status pane too many or too few
  // counts as a difference as well.
  bool operator==(const SFrameTexts&) const = default;
};

// Adds a popup's caption before those of its items, so entry 0 is the File popup and entry 1 its
// first item. Separators are skipped and take no index.
void CollectTexts(const std::vector<SMenuItem>& items, std::vector<std::u16string>& out) {
  for (const SMenuItem& item : items) {
    if (item.separator) continue;
    out.push_back(item.text.str());
    if (item.popup) CollectTexts(item.items, out);
  }
}

// Copies the texts out of the frame, so a snapshot taken before a language switch can be compared
// with one taken after it.
SFrameTexts TextsOf(CMainFrame& frame) {
  SFrameTexts texts;
  // The menu bar draws the menu it holds: the main frame's without a document.
  CollectTexts(frame.MenuBar().GetMenu()->Popups(), texts.menus);
  for (size_t i = 0; i < frame.StatusBar().GetCount(); ++i)
    texts.panes.push_back(frame.StatusBar().GetPaneText(i).str());
  for (size_t i = 0; i < frame.MainToolBar().GetCount(); ++i)
    texts.tips.push_back(frame.MainToolBar().GetButton(i).toolTip.str());
  return texts;
}

// Searches depth first and matches popups only, so a plain command with the same caption is not
// found. The result points into the menu's own items: look it up again after a switch rather than
// keeping it.
const SMenuItem* FindPopup(const std::vector<SMenuItem>& items, const std::u16string& text) {
  for (const SMenuItem& item : items) {
    if (!item.popup) continue;
    if (item.text.str() == text) return &item;
    if (const SMenuItem* found = FindPopup(item.items, text)) return found;
  }
  return nullptr;
}

class FrameLanguage : public ::testing::Test {
 protected:
  // The language file is already loaded by the language_ member. The menu manager is a single
  // shared instance, so one left by an earlier test is dropped and the language list built anew
  // before the frame is asked to put it into its menus.
  void SetUp() override {
    ASSERT_TRUE(test::UsePinnedFonts());
    ASSERT_TRUE(language_.started());
    CMLMenuManager::DeleteInstance();
    ASSERT_TRUE(CMLMenuManager::GetInstance()->BuildLanguageMenu());
    frame_ = std::make_unique<CMainFrame>();
    ASSERT_TRUE(frame_->Create(RECT{0, 0, 1000, 600}));
    ASSERT_TRUE(frame_->UseLanguageMenu(true));
  }
  // The frame goes first, while the menu manager its menus were built from still exists. Three of
  // the four tests end in Japanese, so the process-wide font face, character set and font class
  // are then set to fixed values for the tests that follow.
  void TearDown() override {
    frame_.reset();
    CMLMenuManager::DeleteInstance();
    CGSetDefaultFontFace(u"Arial");
    CGSetDefaultCharset(0);
    CZrLocalizationData::SetUiFontClass(0x0409);
  }
  test::LanguageFileScope language_{kRows, 0x0409};
  test::TempFolder dir_{"frame-language"};
  // Uses dir_ in its initializer, so it must stay declared after it.
  std::string sample_ = dir_.path() + "/sample.tsd";
  test::ToolBarStripScope strips_;
  HeadlessHost host_{SIZE{1280, 800}};
  std::unique_ptr<CMainFrame> frame_;
};

TEST_F(FrameLanguage, TheLanguagePopupStandsInBothMenusAndChecksTheCurrentLanguage) {
  // The plain language command must be gone: the popup replaces the item and does not stand beside
  // it.
  EXPECT_EQ(frame_->MenuBar().GetMenu()->FindCommand(kCmdLanguage), nullptr);
  const SMenuItem* popup = FindPopup(frame_->MenuBar().GetMenu()->Popups(), u"Language(&Q)");
  ASSERT_NE(popup, nullptr);
  ASSERT_EQ(popup->items.size(), 2u);
  EXPECT_EQ(popup->items[0].text, u"English");
  EXPECT_EQ(popup->items[1].text, u"Japanese");
  EXPECT_EQ(popup->key, u"126#30422") << "the place keeps the replaced item's key";

  CCmdUI english(kEnglish), japanese(kJapanese), none(kFirstLanguageCommand + 2);
  frame_->UpdateCommand(english);
  frame_->UpdateCommand(japanese);
  frame_->UpdateCommand(none);
  EXPECT_TRUE(english.IsChecked());
  EXPECT_FALSE(japanese.IsChecked());
  EXPECT_FALSE(none.IsEnabled()) << "no such language";
  EXPECT_FALSE(frame_->OnCommand(kFirstLanguageCommand + 2));

  // The display document's menu has the popup too, under its own key.
  ASSERT_TRUE(test::WriteFile(sample_.c_str(), test::BuildNktFile(test::SampleDisplayFile())));
  ASSERT_EQ(frame_->OpenDocumentFile(CString(Utf8ToUtf16(sample_))), EOpenResult::kOpened);
  // Opening a display document makes the menu bar hold another menu, so the checks that follow
  // look at a second menu and not at the first one again.
  ASSERT_EQ(frame_->CurrentMenuId(), kMenuDisplayDocument);
  EXPECT_EQ(frame_->MenuBar().GetMenu()->FindCommand(kCmdLanguage), nullptr);
  const SMenuItem* other = FindPopup(frame_->MenuBar().GetMenu()->Popups(), u"Language(&Q)");
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(other->key, u"141#30422");
  ASSERT_TRUE(frame_->OnCommand(kJapanese));
  CCmdUI checked(kJapanese);
  frame_->UpdateCommand(checked);
  EXPECT_TRUE(checked.IsChecked());
}

TEST_F(FrameLanguage, ASwitchRecaptionsTheFrameAndSwitchingBackRestoresEveryText) {
  const SFrameTexts english = TextsOf(*frame_);
  ASSERT_EQ(english.panes.size(), 4u) << "message, CAP, NUM, SCRL";
  EXPECT_EQ(english.panes[0], u"Ready");
  EXPECT_EQ(english.menus[0], u"&File");
  EXPECT_EQ(english.menus[1], u"&Open...\tCtrl+O") << "no language text: the built-in caption";
  ASSERT_EQ(frame_->MainToolBar().GetButton(0).id, kCmdFileOpen);
  EXPECT_EQ(english.tips[0], u"Open");

  ASSERT_TRUE(frame_->OnCommand(kJapanese));
  const SFrameTexts japanese = TextsOf(*frame_);
  ASSERT_EQ(japanese.panes.size(), 5u) << "KANA joins";
  EXPECT_EQ(japanese.panes[0], u"Junbi");
  EXPECT_EQ(japanese.panes[4], u"Kana");
  EXPECT_EQ(japanese.menus[0], u"&Fairu");
  EXPECT_EQ(japanese.tips[0], u"Hiraku-tip");
  const SMenuItem* popup = FindPopup(frame_->MenuBar().GetMenu()->Popups(), u"Gengo(&Q)");
  ASSERT_NE(popup, nullptr) << "the popup's own caption follows the language";
  EXPECT_EQ(popup->items[1].text, u"Japanese") << "language names stay as listed";

  ASSERT_TRUE(frame_->OnCommand(kEnglish));
  // Compares every menu, pane and tip text at once. The fifth pane must have gone again, and a
  // caption that stayed Japanese would show here.
  EXPECT_EQ(TextsOf(*frame_), english);
  ASSERT_TRUE(frame_->OnCommand(kJapanese));
  // A second switch must give exactly what the first one gave, so nothing may pile up or get lost
  // on the way through English.
  EXPECT_EQ(TextsOf(*frame_), japanese);
}

// The recent-file placeholder is made anew each time the File menu opens: it keeps its key.
TEST_F(FrameLanguage, TheRecentFilePlaceholderFollowsTheLanguage) {
  CDC dc;
  ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
  // Opens the first popup, File, reads the placeholder while it is open and closes it again, so
  // each call goes through a fresh opening. A missing item gives "(none)", which fails the
  // comparison without reading through a null pointer.
  const auto placeholder = [&] {
    frame_->MenuBar().OpenPopup(dc, 0);
    const SMenuItem* item = frame_->MenuBar().GetMenu()->FindCommand(kCmdRecentFileFirst);
    frame_->MenuBar().Close();
    return item ? item->text.str() : std::u16string(u"(none)");
  };
  EXPECT_EQ(placeholder(), u"Recent File");
  ASSERT_TRUE(frame_->OnCommand(kJapanese));
  EXPECT_EQ(placeholder(), u"Saikin");
  EXPECT_EQ(placeholder(), u"Saikin") << "opened again";
  ASSERT_TRUE(frame_->OnCommand(kEnglish));
  EXPECT_EQ(placeholder(), u"Recent File");
}

POINT Middle(const RECT& r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

// Resting on a tool button shows its command's prompt in the message pane at once and its tip
// after the hover delay; a command the language file lacks shows the built-in texts, and leaving
// the buttons hides the tip and brings the idle message back. The tip follows the language.
TEST_F(FrameLanguage, AToolButtonShowsItsPromptAtOnceAndItsTipAfterTheDelay) {
  host_.PumpUntilIdle();
  const CToolBar& bar = frame_->MainToolBar();
  ASSERT_EQ(bar.GetButton(0).id, 57601u);
  const POINT open = Middle(bar.GetButton(0).rect), other = Middle(bar.GetButton(1).rect);
  // Gives "(hidden)" both when there is no tip window yet and when there is one that is not
  // visible, so one text comparison checks the visibility and the text together.
  auto tipShown = [&]() -> std::u16string {
    const CToolTip* tip = frame_->ToolTip();
    return tip && IsWindowVisible(tip->GetWindow()) ? tip->GetText().str() : u"(hidden)";
  };
  auto message = [&] { return frame_->StatusBar().GetPaneText(0).str(); };
  EXPECT_EQ(message(), u"Ready");

  host_.MoveMouse(open);
  host_.PumpUntilIdle();
  EXPECT_EQ(frame_->HoveredToolCommand(), 57601u);
  EXPECT_EQ(message(), u"Open a file") << "the text before the line break";
  // Stops one millisecond short of the delay. The pointer then moves one pixel on the same button
  // and the last millisecond passes: the tip shows only if the delay still counts from the first
  // move and was not started again by the second.
  host_.AdvanceAndPump(CMainFrame::kToolTipDelayMs - 1);
  EXPECT_EQ(tipShown(), u"(hidden)") << "not before the delay";
  host_.MoveMouse(POINT{open.x + 1, open.y});  // moving on the same button keeps the delay
  host_.AdvanceAndPump(1);
  EXPECT_EQ(tipShown(), u"Open");
  const RECT box = frame_->ToolTip()->GetBox();
  EXPECT_GT(box.top, open.y) << "below the pointer";

  host_.MoveMouse(other);
  host_.PumpUntilIdle();
  EXPECT_EQ(tipShown(), u"(hidden)") << "the tip of the button before goes at once";
  EXPECT_EQ(message(), u"Search a folder for data files and open one")
      << "a command the language file lacks has the built-in prompt";
  host_.AdvanceAndPump(CMainFrame::kToolTipDelayMs * 2, 50);
  EXPECT_EQ(tipShown(), u"Search Open") << "and the built-in tip";

  host_.MoveMouse(open);
  host_.AdvanceAndPump(CMainFrame::kToolTipDelayMs, 50);
  EXPECT_EQ(tipShown(), u"Open");
  // A point in the frame but off the tool bar, so that no button is under the pointer.
  host_.MoveMouse(POINT{500, 400});
  host_.PumpUntilIdle();
  EXPECT_EQ(frame_->HoveredToolCommand(), 0u);
  EXPECT_EQ(tipShown(), u"(hidden)");
  EXPECT_EQ(message(), u"Ready");

  // The pointer is off the buttons during the switch, so moving back onto the button asks for its
  // prompt and tip anew, in Japanese.
  ASSERT_TRUE(frame_->OnCommand(kJapanese));
  host_.PumpUntilIdle();
  host_.MoveMouse(open);
  host_.AdvanceAndPump(CMainFrame::kToolTipDelayMs, 50);
  EXPECT_EQ(message(), u"Hiraku");
  EXPECT_EQ(tipShown(), u"Hiraku-tip");
  // A click hides the tip.
  host_.Click(open);
  host_.PumpUntilIdle();
  EXPECT_EQ(tipShown(), u"(hidden)");
}

}  // namespace
}  // namespace ost
