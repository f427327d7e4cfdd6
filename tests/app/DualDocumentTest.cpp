// The superimposed display's shell document and view in the main frame: template 144 opens
// ".OVD" files (a work file without sources, a saved file with its data files), work-file names
// stay out of the recent list, the data documents' opens and closes reach the superimposed
// document, the document's own commands and the relay to the cursor panel.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/documents/DualDocument.h"
#include "app/shell/DisplayOptions.h"
#include "app/views/DualGraphView.h"
#include "app/shell/FrameHelpers.h"
#include "app/shell/FrameMenus.h"
#include "app/frame/MainFrame.h"
#include "app/commands/ViewCommands.h"
#include "app/documents/ViewerDoc.h"
#include "model/document/DataDoc.h"
#include "model/document/DocumentCommands.h"
#include "platform/FileDialog.h"
#include "platform/Locale.h"
#include "platform/TextCodec.h"
#include "platform/window/HeadlessHost.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/Window.h"
#include "platform/window/WindowMessages.h"
#include "panels/DualCursorRoot.h"
#include "superimposed/DualCursorPanel.h"
#include "superimposed/DualDoc.h"
#include "superimposed/DualGraphRoot.h"
#include "tests/app/sample/SampleFile.h"
#include "tests/support/CStringPrinter.h"
#include "tests/support/TempFolder.h"
#include "tests/support/screen/PinnedFonts.h"
#include "tests/support/screen/ToolBarStrips.h"
#include "ui/framework/FontSizeType.h"
#include "ui/framework/FrameworkText.h"
#include "ui/framework/Root.h"

namespace ost {
namespace {

CString U(const std::string& s) { return Utf8ToUtf16(s); }

class DualDocumentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(test::UsePinnedFonts());
    CGSetBaseFontSizeForLocale(0x0409);
    ASSERT_TRUE(dir_.ok());
    sample_ = dir_.path() + "/sample.tsd";
    ASSERT_TRUE(test::WriteFile(sample_.c_str(), test::BuildNktFile(test::SampleDisplayFile())));
    ASSERT_TRUE(frame_.Create(RECT{0, 0, 1200, 720}));
    frame_.SetWorkFolder(dir_.path());
    InstallDualDisplay(frame_);
  }
  CDualDisplayDocument* ActiveDual() const {
    return dynamic_cast<CDualDisplayDocument*>(frame_.Client().ActiveDocument());
  }
  CDualDisplayDocument* OpenEmpty(const std::string& name) {
    const std::string path = dir_.path() + "/" + name;
    std::ofstream(path).flush();
    EXPECT_EQ(frame_.OpenDocumentFile(U(path)), EOpenResult::kOpened) << name;
    return ActiveDual();
  }
  bool Recent(const std::string& name) const {
    for (const CString& p : frame_.RecentFiles())
      if (p == U(dir_.path() + "/" + name)) return true;
    return false;
  }

  test::ToolBarStripScope strips_;
  test::TempFolder dir_{"dual_document"};
  std::string sample_;
  HeadlessHost host_{SIZE{1280, 800}};
  CMainFrame frame_;
};

TEST_F(DualDocumentTest, WorkFileNamesStayOutOfTheRecentList) {
  struct Row {
    const char* name;
    bool work;
  };
  const Row rows[] = {{"~!~data.OVD", true}, {"~!~.OVD", true}, {"x~!~.OVD", false}, {"~!.OVD", false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(IsWorkFileName(U(std::string("/some/folder/") + row.name)), row.work);
    CDualDisplayDocument* doc = OpenEmpty(row.name);
    ASSERT_NE(doc, nullptr);
    ASSERT_NE(doc->GetDualGraphDoc(), nullptr);
    EXPECT_FALSE(doc->GetDualGraphDoc()->HasAnySource());
    EXPECT_FALSE(doc->IsLoadedFromFile());
    EXPECT_EQ(Recent(row.name), !row.work);
    frame_.OnCommand(kCmdFileClose);
  }
}

TEST_F(DualDocumentTest, ASavedDisplayOpensWithItsDataFileAndLosesItWhenItCloses) {
  ASSERT_EQ(frame_.OpenDocumentFile(U(sample_)), EOpenResult::kOpened);
  auto* viewer = dynamic_cast<CViewerDoc*>(frame_.Client().ActiveDocument());
  ASSERT_NE(viewer, nullptr);
  CGDataDoc* data = viewer->GetDataDoc();

  // "Superimposed display" opens an empty window from a work file that goes again.
  ASSERT_TRUE(frame_.OnCommand(kCmdSuperimposedDisplay));
  CDualDisplayDocument* doc = ActiveDual();
  ASSERT_NE(doc, nullptr);
  EXPECT_FALSE(std::filesystem::exists(Utf16ToUtf8(doc->GetPathName().str())));
  CGDualDoc* dual = doc->GetDualGraphDoc();
  ASSERT_EQ(dual->GetCandidates(), std::vector<CGDataDoc*>{data});
  // The data documents' commands find it.
  EXPECT_EQ(GetDataDocCommandHost().FindDualDocument(), static_cast<IDualDocument*>(dual));
  // The relay to the cursor panel is the document's child 3328.
  ASSERT_NE(CGCast<CGRepeater>(dual->FindChildById(kDualRelayId)), nullptr);

  // The document's commands: the time base and the saves want a source, group assignment not.
  CCmdUI absolute(kCmdDualAbsoluteTime), assign(kCmdDualGroupAssignment);
  frame_.UpdateCommand(absolute);
  frame_.UpdateCommand(assign);
  EXPECT_FALSE(absolute.IsEnabled());
  EXPECT_TRUE(assign.IsEnabled());
  dual->SetSources(dual->MakeSource(data, 0), SDualSource{});
  CCmdUI relative(kCmdDualRelativeTime);
  frame_.UpdateCommand(relative);
  EXPECT_TRUE(relative.IsEnabled());
  ASSERT_TRUE(frame_.OnCommand(kCmdDualRelativeTime));
  EXPECT_TRUE(dual->GetTimeAxisParam().IsRelativeTime());
  EXPECT_TRUE(doc->IsModified());

  const std::string saved = dir_.path() + "/kept.OVD";
  dual->SetCursorA(data->GetTimeOfDataNo(5));
  dual->SetSettingsPath(U(saved));
  ASSERT_TRUE(frame_.OnCommand(kCmdDualSave));
  EXPECT_FALSE(doc->IsModified());
  ASSERT_TRUE(std::filesystem::exists(saved));
  frame_.OnCommand(kCmdFileClose);
  ASSERT_EQ(ActiveDual(), nullptr);

  // Opened again: the open data document is its source, the state restored.
  ASSERT_EQ(frame_.OpenDocumentFile(U(saved)), EOpenResult::kOpened);
  CDualDisplayDocument* again = ActiveDual();
  ASSERT_NE(again, nullptr);
  CGDualDoc* restored = again->GetDualGraphDoc();
  EXPECT_TRUE(again->IsLoadedFromFile());
  EXPECT_TRUE(restored->IsRestoredFromFile());
  EXPECT_EQ(restored->GetSourceDoc(0), data);
  EXPECT_EQ(restored->GetCursorA().seconds, data->GetTimeOfDataNo(5).seconds);
  EXPECT_TRUE(restored->GetTimeAxisParam().IsRelativeTime());
  EXPECT_EQ(restored->GetSettingsPath(), U(saved));
  EXPECT_TRUE(Recent("kept.OVD"));

  // The data document closes: the superimposed display's source goes with it.
  for (size_t i = 0; i < frame_.Client().GetCount(); ++i) {
    if (frame_.Client().Child(i).document == viewer) {
      frame_.CloseChild(i);
      break;
    }
  }
  EXPECT_FALSE(restored->HasSource(0));
  EXPECT_TRUE(restored->GetCandidates().empty());
}

TEST_F(DualDocumentTest, TheRelayTellsTheCursorPanelToLetGo) {
  CDualDisplayDocument* doc = OpenEmpty("~!~panel.OVD");
  ASSERT_NE(doc, nullptr);
  auto* panel = dynamic_cast<CDualCursorDialog*>(GetDualCursorPanel());
  ASSERT_NE(panel, nullptr);
  CGCursorInfoGroup* group = panel->GetDualRoot()->GetGroup()->GetInfoGroup(0);
  doc->GetDualGraphDoc()->NotifyAll(4);
  EXPECT_EQ(group->GetDocument(), doc->GetDualGraphDoc());
  // The window brings its own menu.
  EXPECT_EQ(frame_.CurrentMenuId(), kDualDocTemplateId);
  // A root under the document (as the display's root factory makes it) goes with the view,
  // before the document.
  auto* view = dynamic_cast<CDualGraphView*>(frame_.Client().Child(size_t(frame_.Client().ActiveIndex())).view);
  ASSERT_NE(view, nullptr);
  view->SetRoot(std::make_unique<CGZRRoot>(doc->GetDualGraphDoc(), 0, 3, nullptr, view, 0));
  frame_.OnCommand(kCmdFileClose);
  EXPECT_EQ(group->GetDocument(), nullptr);
  EXPECT_EQ(frame_.Client().GetCount(), 0u);
}

TEST_F(DualDocumentTest, AFontSizeSwitchReachesTheDisplayAndReappliesTheLanguage) {
  CDualDisplayDocument* doc = OpenEmpty("~!~font.OVD");
  ASSERT_NE(doc, nullptr);
  auto* view = dynamic_cast<CDualGraphView*>(frame_.Client().Child(size_t(frame_.Client().ActiveIndex())).view);
  ASSERT_NE(view, nullptr);
  if (!CGCast<CGDualGraphRoot>(view->GetRoot()))
    view->SetRoot(std::unique_ptr<CGZRRoot>(CGDualGraphRoot::Create(doc->GetDualGraphDoc(), 0, 3, nullptr, view, 1)));
  ASSERT_NE(CGCast<CGDualGraphRoot>(view->GetRoot()), nullptr);
  // The display's root answers the switch by re-applying the UI language: without a language
  // file that is English again, whatever the thread's locale was.
  for (const UINT command : {kCmdFontSizeLarge, kCmdFontSizeNormal}) {
    SCOPED_TRACE(command);
    SetThreadLocale(0x0411);
    ASSERT_TRUE(frame_.OnCommand(command));
    EXPECT_EQ(LANGIDFROMLCID(GetThreadLocale()), 0x0409);
  }
  EXPECT_TRUE(CGFontSizeType::IsNormal());
  frame_.OnCommand(kCmdFileClose);
}

TEST_F(DualDocumentTest, SaveAsWritesTheChosenFileAndTakesItsPath) {
  ASSERT_EQ(frame_.OpenDocumentFile(U(sample_)), EOpenResult::kOpened);
  CGDataDoc* data = dynamic_cast<CViewerDoc*>(frame_.Client().ActiveDocument())->GetDataDoc();
  CDualDisplayDocument* doc = OpenEmpty("~!~as.OVD");
  ASSERT_NE(doc, nullptr);
  CGDualDoc* dual = doc->GetDualGraphDoc();
  CCmdUI saveAs(kCmdDualSaveAs);
  frame_.UpdateCommand(saveAs);
  EXPECT_FALSE(saveAs.IsEnabled());  // no source yet
  dual->SetSources(dual->MakeSource(data, 0), SDualSource{});
  CScriptedSaveFileDialog dialog(true, U(dir_.path() + "/chosen.txt"));
  SetSystemSaveFileDialog(&dialog);
  EXPECT_TRUE(frame_.OnCommand(kCmdDualSaveAs));
  SetSystemSaveFileDialog(nullptr);
  const std::string written = dir_.path() + "/chosen.txt.OVD";
  EXPECT_TRUE(std::filesystem::exists(written));
  EXPECT_EQ(doc->GetPathName(), U(written));
  EXPECT_EQ(dual->GetSettingsPath(), U(written));
  EXPECT_FALSE(doc->IsModified());
}

}  // namespace
}  // namespace ost

namespace ost {
namespace {

TEST_F(DualDocumentTest, TheControlCommandShowsTheSuperimposedCursorPanel) {
  CDualDisplayDocument* doc = OpenEmpty("~!~control.OVD");
  ASSERT_NE(doc, nullptr);
  auto* panel = dynamic_cast<CDualCursorDialog*>(GetDualCursorPanel());
  ASSERT_NE(panel, nullptr);
  HWND hwnd = panel->GetSafeHwnd();
  ASSERT_NE(hwnd, nullptr);
  // Made hidden with the frame; the display's Window > "C&ontrol" shows it.
  EXPECT_FALSE(panel->IsShown());
  EXPECT_FALSE(IsWindowVisible(hwnd));
  EXPECT_TRUE(frame_.OnCommand(kCmdControlPanel));
  EXPECT_TRUE(panel->IsShown());
  EXPECT_TRUE(IsWindowVisible(hwnd));
  // The close box hides it and clears the shown flag; the command shows it again.
  SendMessage(hwnd, WM_CLOSE, 0, 0);
  EXPECT_FALSE(panel->IsShown());
  EXPECT_FALSE(IsWindowVisible(hwnd));
  EXPECT_TRUE(frame_.OnCommand(kCmdControlPanel));
  EXPECT_TRUE(panel->IsShown());
  SendMessage(hwnd, WM_CLOSE, 0, 0);
}

}  // namespace
}  // namespace ost
