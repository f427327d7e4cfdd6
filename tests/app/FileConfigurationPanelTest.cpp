// The frame's File Configuration panel: made hidden with the frame, shown by command 30508 with
// the active document's files, left alone by the command while shown, hidden by Esc and shown
// again by the next command; a document's link change reaches it.
#include <gtest/gtest.h>

#include "app/shell/FrameMenus.h"
#include "app/commands/LinkFilePanelHost.h"
#include "app/frame/MainFrame.h"
#include "model/document/DataDocLink.h"
#include "platform/TextCodec.h"
#include "platform/window/HeadlessHost.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/VirtualKeys.h"
#include "reports/widgets/OnOffLabels.h"
#include "tests/app/sample/SampleFile.h"
#include "tests/support/TempFolder.h"
#include "tests/support/screen/PinnedFonts.h"
#include "tests/support/screen/ToolBarStrips.h"
#include "ui/sheet/Sheet.h"

namespace ost {
namespace {

class FileConfigurationPanelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(test::UsePinnedFonts());
    ASSERT_TRUE(dir_.ok());
    sample_ = dir_.path() + "/sample.tsd";
    ASSERT_TRUE(test::WriteFile(sample_.c_str(), test::BuildNktFile(test::SampleDisplayFile())));
    ASSERT_TRUE(frame_.Create(RECT{0, 0, 1200, 720}));
  }
  test::ToolBarStripScope strips_;
  test::TempFolder dir_{"panel"};
  std::string sample_;
  HeadlessHost host_{SIZE{1280, 800}};
  CMainFrame frame_;
};

TEST_F(FileConfigurationPanelTest, Command30508ShowsThePanelOnceAndEscHidesItUntilTheNext) {
  CFrameLinkFilePanel* panel = frame_.LinkFilePanel();
  ASSERT_NE(panel, nullptr);
  HWND window = panel->Window();
  ASSERT_NE(window, nullptr);
  EXPECT_FALSE(IsWindowVisible(window));
  ASSERT_EQ(frame_.OpenDocumentFile(CString(Utf8ToUtf16(sample_))), EOpenResult::kOpened);
  host_.PumpUntilIdle();

  ASSERT_TRUE(frame_.OnCommand(kCmdFileConfiguration));
  host_.PumpUntilIdle();
  EXPECT_TRUE(IsWindowVisible(window));
  EXPECT_TRUE(panel->IsShownFlag());
  CGLinkFileRoot* view = panel->Dialog().GetView();
  ASSERT_NE(view, nullptr);
  ASSERT_NE(view->GetDocument(), nullptr);
  ASSERT_EQ(view->GetSheet()->GetRowCount(), 1);
  CString name;
  view->GetNameColumn()->GetRowText(0, &name);
  EXPECT_EQ(name, u"sample.tsd");

  // Shown: the command does nothing (the panel keeps what it shows).
  view->Refresh(nullptr);
  ASSERT_TRUE(frame_.OnCommand(kCmdFileConfiguration));
  EXPECT_EQ(view->GetSheet()->GetRowCount(), 0);

  SendMessage(window, WM_KEYDOWN, VK_ESCAPE, 0);
  host_.PumpUntilIdle();
  EXPECT_FALSE(IsWindowVisible(window));
  EXPECT_FALSE(panel->IsShownFlag());
  ASSERT_TRUE(frame_.OnCommand(kCmdFileConfiguration));
  host_.PumpUntilIdle();
  EXPECT_TRUE(IsWindowVisible(window));
  EXPECT_EQ(view->GetSheet()->GetRowCount(), 1);

  // A link change of the document reaches the panel.
  view->Refresh(nullptr);
  GetLinkShell().UpdateLinkView(view->GetDocument(), -1);
  EXPECT_EQ(view->GetSheet()->GetRowCount(), 1);
  // A move back or on only sets where the list scrolls.
  GetLinkShell().UpdateLinkView(view->GetDocument(), 1);
  EXPECT_EQ(view->GetDirection(), 1);
}

// The data document's Window menu carries the command as "&File Configuration".
TEST(FileConfigurationMenu, TheWindowMenuOfADataDocumentCarriesTheCommand) {
  const CMenu menu = DisplayDocumentMenu();
  const SMenuItem* window = nullptr;
  for (const SMenuItem& popup : menu.Popups())
    if (popup.text == u"&Window") window = &popup;
  ASSERT_NE(window, nullptr);
  const SMenuItem* item = nullptr;
  for (const SMenuItem& entry : window->items)
    if (entry.id == kCmdFileConfiguration) item = &entry;
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->text, u"&File Configuration");
}

}  // namespace
}  // namespace ost
