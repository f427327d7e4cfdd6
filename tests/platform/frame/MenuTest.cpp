/*
 * Checks menu texts, command updates, the accelerator table and the menu bar, which is driven with
 * mouse points and keys and never drawn. The fixture sets up fonts, device context, menu and
 * updater before Layout, and the tests then ask the bar for its rectangles and aim at their
 * centres. A popup is updated as it opens, so enabled states are settled before an item can be
 * chosen. The return value of a mouse or key call tells whether the bar used the input; a chosen
 * command comes back separately through the last argument, with 0 for none.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/TextCodec.h"
#include "platform/frame/Menu.h"
#include "platform/frame/MenuBar.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/window/VirtualKeys.h"
#include "tests/support/CStringPrinter.h"
#include "tests/support/screen/PinnedFonts.h"

namespace ost {
namespace {

// The tests rely on this layout: a separator between the two File commands, and a nested popup as
// the first View item.
CMenu SampleMenu() {
  return CMenu({
      MenuPopup(u"&File", {MenuCommand(57601, u"&Open...\tCtrl+O"), MenuSeparator(), MenuCommand(57665, u"E&xit")}),
      MenuPopup(u"&View", {MenuPopup(u"St&yle", {MenuCommand(30405, u"&Light"), MenuCommand(30406, u"&Dark")}),
                           MenuCommand(59393, u"&Status Bar")}),
      MenuPopup(u"&Help", {MenuCommand(57664, u"&About...")}),
  });
}

TEST(MenuTest, TextsShowWithoutMarksAndKeepTheirAcceleratorAndMnemonic) {
  struct Case {
    const char16_t* text;
    const char16_t* shown;
    const char16_t* accelerator;
    char16_t mnemonic;
  };
  // The tab separates the shown text from the accelerator. A single ampersand is dropped and marks
  // the next character, given in upper case, as in "E&xit" with X. A doubled one shows as one
  // ampersand and marks nothing, and one at the end has no character to mark.
  const Case cases[] = {
      {u"&Open...\tCtrl+O", u"Open...", u"Ctrl+O", u'O'},
      {u"Month Display Form.(&1)", u"Month Display Form.(1)", u"", u'1'},
      {u"Save && Close", u"Save & Close", u"", 0},
      {u"E&xit", u"Exit", u"", u'X'},
      {u"Plain", u"Plain", u"", 0},
      {u"Trailing&", u"Trailing", u"", 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MenuTextShown(c.text), CString(c.shown)) << Utf16ToUtf8(c.text);
    EXPECT_EQ(MenuAcceleratorText(c.text), CString(c.accelerator)) << Utf16ToUtf8(c.text);
    EXPECT_EQ(MenuMnemonic(c.text), c.mnemonic) << Utf16ToUtf8(c.text);
  }
}

TEST(MenuTest, UpdatesReachNestedItemsAndUnansweredItemsKeepTheirState) {
  CMenu menu = SampleMenu();
  menu.FindCommand(59393)->checked = true;
  // A reference into the menu, so what the update changes is seen through FindCommand on the menu
  // itself.
  SMenuItem& view = menu.Popups()[1];
  UpdatePopupItems(view, [](CCmdUI& ui) {
    if (ui.m_nID == 30406) ui.Enable(false);
    if (ui.m_nID == 30405) ui.SetCheck(1);
  });
  EXPECT_FALSE(menu.FindCommand(30406)->enabled);
  EXPECT_TRUE(menu.FindCommand(30405)->checked);
  EXPECT_TRUE(menu.FindCommand(59393)->checked) << "no handler: the state stays";
  EXPECT_TRUE(menu.FindCommand(59393)->enabled);
  // Ids come depth first in menu order: the nested 30405 and 30406 stand before 59393, and
  // separators and popups add none.
  EXPECT_EQ(menu.CommandIds(), (std::vector<UINT>{57601, 57665, 30405, 30406, 59393, 57664}));
  EXPECT_NE(menu.FindPopup(u"St&yle"), nullptr);
  EXPECT_EQ(menu.FindCommand(1), nullptr);
}

TEST(MenuTest, AcceleratorsMatchTheKeyAndExactlyItsModifiers) {
  // The last entry repeats Ctrl+O with another command to show that the search stops at the first
  // match. Modifiers must match both ways: Ctrl+Shift+O does not count as Ctrl+O, and S without
  // Shift finds nothing. Find answers 0 when no entry fits.
  const CAcceleratorTable table({{FVIRTKEY | FCONTROL, 'O', 57601},
                                 {FVIRTKEY, VK_F1, 30601},
                                 {FVIRTKEY | FCONTROL | FSHIFT, 'S', 57604},
                                 {FVIRTKEY | FCONTROL, 'O', 1}});
  struct Case {
    int vk;
    bool control, shift, alt;
    UINT command;
  };
  const Case cases[] = {
      {'O', true, false, false, 57601},  // the first entry of a key wins
      {'O', false, false, false, 0},    {'O', true, true, false, 0},     {VK_F1, false, false, false, 30601},
      {VK_F1, false, false, true, 0},   {'S', true, true, false, 57604}, {'S', true, false, false, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(table.Find(c.vk, c.control, c.shift, c.alt), c.command) << c.vk;
}

class MenuBarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Comes first because the stock font selected below is what Layout works with; the rectangles
    // should not depend on the fonts of the machine.
    ASSERT_TRUE(test::UsePinnedFonts());
    ASSERT_TRUE(dc_.CreateCompatibleDC(nullptr));
    dc_.SelectObject(StockFont(DEFAULT_GUI_FONT));
    bar_.SetMenu(&menu_);
    // Counts the popups that are updated and disables only 57665, in whatever menu the bar is
    // showing.
    bar_.SetPopupUpdater([this](SMenuItem& popup) {
      ++updates_;
      UpdatePopupItems(popup, [](CCmdUI& ui) { ui.Enable(ui.m_nID != 57665); });
    });
    bar_.Layout(dc_, 600);
  }
  POINT Center(const RECT& r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }
  // Declared before the bar, which is given its address, so it is destroyed after the bar.
  CMenu menu_ = SampleMenu();
  CMenuBar bar_;
  CDC dc_;
  int updates_ = 0;
};

TEST_F(MenuBarTest, AClickOpensAfterTheUpdateAndAnEnabledCommandIsChosen) {
  ASSERT_EQ(bar_.TitleRects().size(), 3u);
  UINT command = 0;
  // Not used by the bar, since no menu is open and no title lies there.
  EXPECT_FALSE(bar_.OnMouseDown(dc_, POINT{590, 10}, command)) << "beside the titles";
  ASSERT_TRUE(bar_.OnMouseDown(dc_, Center(bar_.TitleRects()[0]), command));
  EXPECT_EQ(bar_.OpenIndex(), 0);
  EXPECT_EQ(updates_, 1);
  ASSERT_EQ(bar_.ItemRects().size(), 3u);
  // The click is used up although nothing is chosen, and the popup stays open.
  EXPECT_TRUE(bar_.OnMouseDown(dc_, Center(bar_.ItemRects()[2]), command)) << "Exit is disabled";
  EXPECT_EQ(command, 0u);
  EXPECT_TRUE(bar_.IsOpen());
  EXPECT_TRUE(bar_.OnMouseDown(dc_, Center(bar_.ItemRects()[1]), command)) << "a separator";
  EXPECT_TRUE(bar_.IsOpen());
  EXPECT_TRUE(bar_.OnMouseDown(dc_, Center(bar_.ItemRects()[0]), command));
  EXPECT_EQ(command, 57601u);
  EXPECT_FALSE(bar_.IsOpen());
}

TEST_F(MenuBarTest, MovingOverTitlesSwitchesPopupsAndSubPopupsOpenBeside) {
  UINT command = 0;
  bar_.OnMouseDown(dc_, Center(bar_.TitleRects()[0]), command);
  EXPECT_TRUE(bar_.OnMouseMove(dc_, Center(bar_.TitleRects()[1])));
  EXPECT_EQ(bar_.OpenIndex(), 1);
  EXPECT_EQ(updates_, 2);
  // Hovering is enough to open the sub-popup; no click is needed.
  bar_.OnMouseMove(dc_, Center(bar_.ItemRects()[0]));  // over "Style"
  const RECT popup = bar_.PopupRect();
  // The sub-popup lies right of the popup, its first item level with "Style".
  const POINT inSub{popup.right + 30, bar_.ItemRects()[0].top + 10};
  EXPECT_TRUE(bar_.OnMouseDown(dc_, inSub, command));
  EXPECT_EQ(command, 30405u);
  // A click on the open title closes the menu; a click elsewhere does too and does nothing else.
  bar_.OnMouseDown(dc_, Center(bar_.TitleRects()[2]), command);
  bar_.OnMouseDown(dc_, Center(bar_.TitleRects()[2]), command);
  EXPECT_FALSE(bar_.IsOpen());
  bar_.OnMouseDown(dc_, Center(bar_.TitleRects()[2]), command);
  EXPECT_TRUE(bar_.OnMouseDown(dc_, POINT{500, 300}, command));
  EXPECT_FALSE(bar_.IsOpen());
  // The variable held 30405 after the earlier choice, so a click that chooses nothing has to set
  // it back to 0.
  EXPECT_EQ(command, 0u);
}

TEST_F(MenuBarTest, KeysWalkTheEnabledItemsAndMnemonicsOpen) {
  UINT command = 0;
  EXPECT_FALSE(bar_.OnKey(dc_, VK_DOWN, command)) << "closed: keys are the window's";
  // A lower-case letter finds the upper-case mnemonic, and opening by key makes the first item
  // hot.
  ASSERT_TRUE(bar_.OnMnemonic(dc_, u'f'));
  EXPECT_EQ(bar_.HotItem(), 0);
  bar_.OnKey(dc_, VK_DOWN, command);
  EXPECT_EQ(bar_.HotItem(), 0) << "the separator and disabled Exit are skipped";
  bar_.OnKey(dc_, VK_RIGHT, command);
  EXPECT_EQ(bar_.OpenIndex(), 1);
  bar_.OnKey(dc_, VK_LEFT, command);
  // The first Left goes from View back to File, the second from File round to Help.
  bar_.OnKey(dc_, VK_LEFT, command);
  EXPECT_EQ(bar_.OpenIndex(), 2) << "wraps";
  bar_.OnKey(dc_, VK_DOWN, command);
  bar_.OnKey(dc_, VK_RETURN, command);
  EXPECT_EQ(command, 57664u);
  EXPECT_FALSE(bar_.IsOpen());
  bar_.OnMnemonic(dc_, u'h');
  bar_.OnKey(dc_, VK_ESCAPE, command);
  EXPECT_FALSE(bar_.IsOpen());
  EXPECT_FALSE(bar_.OnMnemonic(dc_, u'q'));
}

// While a popup shows, an item's mnemonic letter chooses it: a command closes the menu and
// answers, a sub-popup opens with its own letters live; a disabled item's letter, or one no item
// has, leaves the menu as it is; a letter several items share moves the hot item among them.
TEST_F(MenuBarTest, AnItemsMnemonicInAnOpenPopupChoosesIt) {
  // Items count from 0 with the separator included, so Cancel is 2 and Mode is 5. Xray has the id
  // 57665 that the fixture's updater disables.
  CMenu menu({MenuPopup(u"&Edit", {MenuCommand(1, u"&Copy\tCtrl+C"), MenuCommand(2, u"C&ut"),
                                   MenuCommand(3, u"&Cancel"), MenuSeparator(), MenuCommand(57665, u"&Xray"),
                                   MenuPopup(u"&Mode", {MenuCommand(4, u"&Fast"), MenuCommand(5, u"&Slow")}),
                                   MenuCommand(6, u"&7 days"), MenuCommand(7, u"a&&b &Paste")})});
  bar_.SetMenu(&menu);
  // The titles changed with the menu, so the rectangles have to be laid out again.
  bar_.Layout(dc_, 600);
  struct Step {
    int vk;
    bool open;
    // Compared only while the menu stays open; the -1 in closing steps is a filler.
    int hot;
    UINT command;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
  } cases[] = {
      {"a single command", {{'U', false, -1, 2}}},
      {"a digit", {{'7', false, -1, 6}}},
      {"after a doubled ampersand", {{'P', false, -1, 7}}},
      {"no item has the letter", {{'Q', true, 0, 0}}},
      {"a disabled item's letter", {{'X', true, 0, 0}}},
      {"a shared letter moves, Return chooses",
       {{'C', true, 2, 0}, {'C', true, 0, 0}, {'C', true, 2, 0}, {VK_RETURN, false, -1, 3}}},
      {"into a sub-popup and its item", {{'M', true, 5, 0}, {'S', false, -1, 5}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from a freshly opened popup with item 0 hot. For the shared letter C the
    // hot item therefore goes from 0 (Copy) to 2 (Cancel), back to 0 and to 2 again, and Return
    // then chooses command 3.
    ASSERT_TRUE(bar_.OnMnemonic(dc_, u'e'));
    ASSERT_EQ(bar_.HotItem(), 0);
    for (const Step& step : c.steps) {
      UINT command = 0;
      EXPECT_TRUE(bar_.OnKey(dc_, step.vk, command)) << step.vk;
      EXPECT_EQ(bar_.IsOpen(), step.open) << step.vk;
      if (step.open) {
        EXPECT_EQ(bar_.HotItem(), step.hot) << step.vk;
      }
      EXPECT_EQ(command, step.command) << step.vk;
    }
    // Some cases end with the popup still showing, and the next one must start from a closed menu.
    bar_.Close();
  }
}

}  // namespace
}  // namespace ost
