// The frame's learning-model window: made hidden with the frame, shown by command 30562 for the
// active document and its view, left alone by the command while shown, hidden by Cancel and
// bound again by the next command; a document closed under it makes the next action show
// message 56 and close the window.
#include <gtest/gtest.h>

#include "app/shell/DisplayOptions.h"
#include "app/commands/LearningModelPanelHost.h"
#include "app/frame/MainFrame.h"
#include "platform/MessageBox.h"
#include "platform/TextCodec.h"
#include "platform/window/HeadlessHost.h"
#include "tests/app/sample/SampleFile.h"
#include "tests/support/TempFolder.h"
#include "tests/support/screen/PinnedFonts.h"
#include "tests/support/screen/ToolBarStrips.h"

namespace ost {
namespace {

class LearningModelCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(test::UsePinnedFonts());
    ASSERT_TRUE(dir_.ok());
    sample_ = dir_.path() + "/sample.tsd";
    ASSERT_TRUE(test::WriteFile(sample_.c_str(), test::BuildNktFile(test::SampleDisplayFile())));
    SetSystemMessageBox(&box_);
    ASSERT_TRUE(frame_.Create(RECT{0, 0, 1200, 720}));
  }
  void TearDown() override { SetSystemMessageBox(nullptr); }
  test::ToolBarStripScope strips_;
  test::TempFolder dir_{"learning"};
  std::string sample_;
  HeadlessHost host_{SIZE{1280, 800}};
  RecordingMessageBox box_{IDOK};
  CMainFrame frame_;
};

TEST_F(LearningModelCommandTest, Command30562OpensTheWindowForTheActiveDocument) {
  CFrameLearningModelPanel* panel = frame_.LearningModelPanel();
  ASSERT_NE(panel, nullptr);
  HWND window = panel->Window();
  ASSERT_NE(window, nullptr);
  EXPECT_FALSE(IsWindowVisible(window));
  ASSERT_EQ(frame_.OpenDocumentFile(CString(Utf8ToUtf16(sample_))), EOpenResult::kOpened);
  host_.PumpUntilIdle();

  ASSERT_TRUE(frame_.OnCommand(kCmdLearningModel));
  host_.PumpUntilIdle();
  EXPECT_TRUE(IsWindowVisible(window));
  EXPECT_TRUE(panel->IsShownFlag());
  CGCreateLearningModelExRoot* root = panel->Dialog().GetLearningRoot();
  ASSERT_NE(root, nullptr);
  CGDataDoc* doc = root->GetDocument();
  ASSERT_NE(doc, nullptr);
  EXPECT_NE(root->GetViewWindow(), nullptr);
  EXPECT_NE(root->GetRowText(0, 1), CString(u"-"));

  // Cancel hides it and lets the command open it again.
  root->Control(kLmMakeCancelId)->FireEvent(CG_EVENT_CLICKED);
  host_.PumpUntilIdle();
  EXPECT_FALSE(IsWindowVisible(window));
  EXPECT_FALSE(panel->IsShownFlag());
  EXPECT_EQ(root->GetDocument(), nullptr);
  ASSERT_TRUE(frame_.OnCommand(kCmdLearningModel));
  host_.PumpUntilIdle();
  EXPECT_TRUE(IsWindowVisible(window));
  ASSERT_NE(root->GetDocument(), nullptr);

  // The Large font mode moves it to the corner at the mode's size, Normal back.
  SetWindowPos(window, nullptr, 120, 90, 756, 339, SWP_NOZORDER);
  for (const auto& [command, size] :
       {std::pair{kCmdFontSizeLarge, SIZE{1496, 640}}, {kCmdFontSizeNormal, SIZE{756, 339}}}) {
    ASSERT_TRUE(frame_.OnCommand(command));
    host_.PumpUntilIdle();
    RECT r{};
    GetWindowRect(window, &r);
    EXPECT_EQ(r.left, 0) << command;
    EXPECT_EQ(r.top, 0) << command;
    EXPECT_EQ(r.right - r.left, size.cx) << command;
    EXPECT_EQ(r.bottom - r.top, size.cy) << command;
  }

  // The document closes under the window: the next action shows 56 (E3158) and closes it.
  frame_.CloseDocument(0);
  host_.PumpUntilIdle();
  box_.Clear();
  root->Control(kLmMakeAddId)->FireEvent(CG_EVENT_CLICKED);
  host_.PumpUntilIdle();
  ASSERT_EQ(box_.Boxes().size(), 1u);
  EXPECT_EQ(Utf16ToUtf8(box_.Boxes()[0].text.str()).substr(0, 5), "E3158");
  EXPECT_FALSE(IsWindowVisible(window));
  EXPECT_FALSE(panel->IsShownFlag());
}

}  // namespace
}  // namespace ost
