// The commands' status prompts and tool tips in the built-in English: every tool-bar button and
// every menu command has both, the tool-bar tips are the bar's own names, and resting on a button
// shows its prompt in the message pane and its tip after the hover delay.
#include <gtest/gtest.h>

#include <cairo.h>

#include <map>
#include <vector>

#include "app/frame/FrameBars.h"
#include "app/shell/FrameMenus.h"
#include "app/startup/Language.h"
#include "app/frame/MainFrame.h"
#include "platform/window/HeadlessHost.h"
#include "ui/framework/ResourceCaches.h"
#include "tests/app/ViewFixtures.h"
#include "tests/support/CStringPrinter.h"
#include "ui/framework/ToolTip.h"

namespace ost {
namespace {

// The tool-bar buttons' tips.
const std::map<UINT, std::u16string>& ToolBarTips() {
  static const std::map<UINT, std::u16string> tips = {
      {57601, u"Open"},
      {30001, u"Search Open"},
      {57603, u"Save Display Setting"},
      {57634, u"Copy"},
      {30401, u"Group Setting"},
      {30131, u"Append Mark"},
      {30132, u"Erase Mark"},
      {30141, u"Append Mark Note"},
      {30142, u"Erase Mark Note"},
      {30152, u"text comment line"},
      {30151, u"Delete text comment line"},
      {30403, u"Alarm ON/OFF"},
      {30441, u"Legend ON/OFF"},
      {30446, u"Cursor Value ON/OFF"},
      {30261, u"Zoom In"},
      {30262, u"Zoom Out"},
      {30303, u"Full Zone"},
      {30304, u"Slide Zone"},
      {30305, u"Auto Zone"},
      {30306, u"Free Zone"},
      {30310, u"YGrid"},
      {30270, u"XGrid"},
      {30307, u"Clip"},
      {30501, u"Graph"},
      {30502, u"Sheet"},
      {30503, u"Circular"},
      {30504, u"List"},
      {30505, u"Superimposed display"},
      {30402, u"Logging Waveform Display"},
      {30506, u"Control"},
      {30507, u"Statistics"},
      {30562, u"Make a LearningModel"},
      {32982, u"AI Analyzer"},
      {30581, u"Apply Signature"},
      {30021, u"Link Previous File"},
      {30023, u"Link All Files"},
      {30022, u"Link Next File"},
      {30024, u"Link Dual Interval Waveform"},
      {57607, u"Print"},
      {57664, u"About Ostrevan"},
      {30111, u"Right Move Cursor A"},
      {30112, u"Left move cursor A"},
      {30113, u"Right move cursor B"},
      {30114, u"Left move cursor B"},
      {30121, u"Right Move Cursor A"},
      {30122, u"Left move cursor A"},
      {30123, u"Right move cursor B"},
      {30124, u"Left move cursor B"},
      {30153, u"Group Assignment"},
      {30278, u"Synchronous Mode"},
      {30277, u"Individual Mode"},
      {30280, u"Align with First Data"},
      {30279, u"Align with Time"},
      {30311, u"Standard Grid"},
      {30312, u"Dense Grid1"},
      {30313, u"Dense Grid2"},
      {30314, u"Dense Grid3"},
      {30315, u"Dense Grid4"},
      {30272, u"Standard Grid"},
      {30273, u"Dense Grid1"},
      {30274, u"Dense Grid2"},
      {30275, u"Dense Grid3"},
      {30276, u"Dense Grid4"},
  };
  return tips;
}

TEST(CommandTips, EveryToolBarButtonHasItsTipAndAPrompt) {
  std::vector<UINT> ids;
  for (int id : MainToolBarButtons()) ids.push_back(UINT(id));
  for (const std::vector<UINT>* bar :
       {&SearchBarButtons(), &SuperimposedBarButtons(), &YGridBarButtons(), &XGridBarButtons()})
    ids.insert(ids.end(), bar->begin(), bar->end());
  for (UINT id : ids) {
    if (id == 0) continue;
    CString prompt, tip;
    EXPECT_TRUE(GetCommandPrompt(id, &prompt)) << id;
    EXPECT_TRUE(GetCommandToolTip(id, &tip)) << id;
    const auto expected = ToolBarTips().find(id);
    ASSERT_NE(expected, ToolBarTips().end()) << id << " is not in the table";
    EXPECT_EQ(tip, expected->second) << id;
    EXPECT_FALSE(prompt.IsEmpty()) << id;
    EXPECT_NE(prompt, tip) << id << ": the prompt says more than the tip";
  }
}

void ExpectPrompts(const std::vector<SMenuItem>& items) {
  for (const SMenuItem& item : items) {
    if (item.separator) continue;
    if (item.popup) {
      ExpectPrompts(item.items);
      continue;
    }
    // The recent-file placeholder's text is its caption, shown in the menu itself.
    if (item.id == kCmdRecentFileFirst) continue;
    CString prompt, tip;
    EXPECT_TRUE(GetCommandPrompt(item.id, &prompt)) << item.id;
    EXPECT_FALSE(prompt.IsEmpty()) << item.id;
    EXPECT_TRUE(GetCommandToolTip(item.id, &tip) && !tip.IsEmpty()) << item.id;
  }
}

TEST(CommandTips, EveryMenuCommandHasAPrompt) {
  for (const CMenu& menu : {MainFrameMenu(), DisplayDocumentMenu()}) ExpectPrompts(menu.Popups());
}

class CommandTipsFrame : public test::SampleFrameTest {
 protected:
  CommandTipsFrame() : SampleFrameTest("command-tips") {}
};

// Resting on the Legend button: its prompt at once, its tip once the delay has passed.
TEST_F(CommandTipsFrame, HoveringAButtonShowsItsPromptAndThenItsTip) {
  host_.PumpUntilIdle();
  const CToolBar& bar = frame_.MainToolBar();
  const int index = bar.CommandToIndex(30441);
  ASSERT_GE(index, 0);
  const RECT button = bar.GetButton(size_t(index)).rect;
  POINT over{(button.left + button.right) / 2, (button.top + button.bottom) / 2};
  ClientToScreen(frame_.Window(), &over);
  auto tipShown = [&]() -> std::u16string {
    const CToolTip* tip = frame_.ToolTip();
    return tip && IsWindowVisible(tip->GetWindow()) ? tip->GetText().str() : u"(hidden)";
  };
  host_.MoveMouse(over);
  host_.PumpUntilIdle();
  EXPECT_EQ(frame_.HoveredToolCommand(), 30441u);
  EXPECT_EQ(frame_.StatusBar().GetPaneText(0), u"Show or hide the legend");
  EXPECT_EQ(tipShown(), u"(hidden)");
  host_.AdvanceAndPump(CMainFrame::kToolTipDelayMs + 50, 50);
  EXPECT_EQ(tipShown(), u"Legend ON/OFF");
}

// The button under the pointer is hot (drawn in a highlighted box, an enabled one only), the
// next one takes it over, and the pointer leaving the window takes it away with the tip and the
// prompt.
TEST_F(CommandTipsFrame, TheButtonUnderThePointerIsHotUntilThePointerLeaves) {
  host_.PumpUntilIdle();
  const CToolBar& bar = frame_.MainToolBar();
  auto centre = [&](UINT id) {
    const RECT r = bar.GetButton(size_t(bar.CommandToIndex(id))).rect;
    POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    ClientToScreen(frame_.Window(), &p);
    return p;
  };
  // The pixel just inside a button's left edge, in the frame's composite.
  auto pixel = [&](UINT id) -> uint32_t {
    const RECT r = bar.GetButton(size_t(bar.CommandToIndex(id))).rect;
    cairo_surface_t* shot = host_.Capture(frame_.Window());
    if (!shot) return 0x1000000;
    cairo_surface_flush(shot);
    const int y = (r.top + r.bottom) / 2;
    const auto* row = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(shot) +
                                                        y * cairo_image_surface_get_stride(shot));
    const uint32_t value = row[r.left + 1] & 0xFFFFFF;
    cairo_surface_destroy(shot);
    return value;
  };
  const uint32_t plain = pixel(30441);
  host_.MoveMouse(centre(30441));
  host_.PumpUntilIdle();
  EXPECT_EQ(bar.HotCommand(), 30441u);
  EXPECT_NE(pixel(30441), plain) << "the hot button's box";
  host_.MoveMouse(centre(30261));
  host_.PumpUntilIdle();
  EXPECT_EQ(bar.HotCommand(), 30261u);
  EXPECT_EQ(pixel(30441), plain) << "the button left is plain again";
  host_.AdvanceAndPump(CMainFrame::kToolTipDelayMs + 50, 50);
  ASSERT_TRUE(frame_.ToolTip() && IsWindowVisible(frame_.ToolTip()->GetWindow()));

  // Off the window: the frame hears no move of its own, only that the pointer left.
  RECT window{};
  GetWindowRect(frame_.Window(), &window);
  host_.MoveMouse(POINT{window.right + 40, window.top + 10});
  host_.PumpUntilIdle();
  EXPECT_EQ(bar.HotCommand(), 0u);
  EXPECT_EQ(frame_.HoveredToolCommand(), 0u);
  EXPECT_FALSE(IsWindowVisible(frame_.ToolTip()->GetWindow()));
  EXPECT_EQ(frame_.StatusBar().GetPaneText(0), u"Ready");
}

// Moving through an open menu by pointer and by key: the highlighted command's prompt (the
// tool bar under the open popup gives none of its own), and the idle message once the menu
// closes.
TEST_F(CommandTipsFrame, MovingThroughAnOpenMenuShowsEachItemsPrompt) {
  host_.PumpUntilIdle();
  CMenuBar& menu = frame_.MenuBar();
  ASSERT_FALSE(menu.TitleRects().empty());
  auto centre = [&](const RECT& r) {
    POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    ClientToScreen(frame_.Window(), &p);
    return p;
  };
  auto promptOf = [](UINT command) {
    CString prompt;
    EXPECT_TRUE(GetCommandPrompt(command, &prompt)) << command;
    return prompt.str();
  };
  host_.Click(centre(menu.TitleRects()[0]));  // File
  host_.PumpUntilIdle();
  ASSERT_TRUE(menu.IsOpen());
  // Over the first item, which lies over the tool bar: no button's tip or prompt.
  host_.MoveMouse(centre(menu.ItemRects()[0]));
  host_.PumpUntilIdle();
  EXPECT_EQ(frame_.HoveredToolCommand(), 0u);
  // The first enabled command under the pointer.
  const std::vector<SMenuItem>& items = menu.GetMenu()->Popups()[0].items;
  size_t index = 0;
  while (index < items.size() && (items[index].popup || items[index].separator || !items[index].enabled)) ++index;
  ASSERT_LT(index, menu.ItemRects().size());
  host_.MoveMouse(centre(menu.ItemRects()[index]));
  host_.PumpUntilIdle();
  const UINT first = menu.HotCommand();
  ASSERT_EQ(first, items[index].id);
  EXPECT_EQ(frame_.StatusBar().GetPaneText(0), promptOf(first));
  EXPECT_EQ(frame_.HoveredToolCommand(), 0u);
  host_.PressKey(VK_DOWN);
  host_.PumpUntilIdle();
  const UINT second = menu.HotCommand();
  ASSERT_NE(second, 0u);
  ASSERT_NE(second, first);
  EXPECT_EQ(frame_.StatusBar().GetPaneText(0), promptOf(second));
  EXPECT_NE(promptOf(first), promptOf(second));
  host_.PressKey(VK_ESCAPE);
  host_.PumpUntilIdle();
  EXPECT_FALSE(menu.IsOpen());
  EXPECT_EQ(frame_.StatusBar().GetPaneText(0), u"Ready");
}

}  // namespace
}  // namespace ost
