// The frame's cursor-value and statistics panels: made hidden with the frame, shown by commands
// 30506 and 30507 with their menu items checked, hidden by Esc and the close box with the check
// gone; the documents' relays carry a cursor move to the cursor panel and the statistics
// follow the active document.
#include <gtest/gtest.h>

#include "app/shell/AnalysisPanels.h"
#include "app/shell/FrameMenus.h"
#include "app/startup/Language.h"
#include "foundation/lang/LanguageManager.h"
#include "tests/support/LanguageFileScope.h"
#include "ui/framework/UiFonts.h"
#include "screens/GraphPrintPanels.h"
#include "screens/MultiGroupPrintRoot.h"
#include "app/frame/MainFrame.h"
#include "model/document/DataDoc.h"
#include "model/params/DisplayParams.h"
#include "platform/TextCodec.h"
#include "platform/window/HeadlessHost.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/VirtualKeys.h"
#include "tests/app/sample/SampleFile.h"
#include "tests/support/TempFolder.h"
#include "tests/support/screen/PinnedFonts.h"
#include "tests/support/screen/ToolBarStrips.h"
#include "ui/framework/Digital.h"

namespace ost {
namespace {

class AnalysisPanelsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(test::UsePinnedFonts());
    ASSERT_TRUE(dir_.ok());
    sample_ = dir_.path() + "/sample.tsd";
    ASSERT_TRUE(test::WriteFile(sample_.c_str(), test::BuildNktFile(test::SampleDisplayFile())));
    ASSERT_TRUE(frame_.Create(RECT{0, 0, 1200, 720}));
  }
  bool Checked(UINT id) {
    CCmdUI ui(id);
    frame_.UpdateCommand(ui);
    return ui.IsChecked();
  }
  CGDataDoc* OpenSample() {
    if (frame_.OpenDocumentFile(CString(Utf8ToUtf16(sample_))) != EOpenResult::kOpened) return nullptr;
    host_.PumpUntilIdle();
    return frame_.DataDocuments().empty() ? nullptr : frame_.DataDocuments().front()->GetDataDoc();
  }
  test::ToolBarStripScope strips_;
  test::TempFolder dir_{"analysis-panels"};
  std::string sample_;
  HeadlessHost host_{SIZE{1280, 800}};
  CMainFrame frame_;
};

TEST_F(AnalysisPanelsTest, CommandsShowThePanelsAndCheckTheirItemsUntilClosed) {
  CFrameAnalysisPanels* panels = frame_.AnalysisPanels();
  ASSERT_NE(panels, nullptr);
  ASSERT_NE(OpenSample(), nullptr);
  // Hidden panels have made no back buffer yet: it comes with the first paint.
  host_.PumpUntilIdle();
  EXPECT_EQ(panels->Cursor().Dialog().GetCursorRoot()->GetBackDC(), nullptr);
  EXPECT_EQ(panels->Statistics().Dialog().GetCalculateRoot()->GetBackDC(), nullptr);
  struct Case {
    UINT command;
    IFramePanel* panel;
    CGRoot* root;
    UINT close;  // WM_KEYDOWN (Esc) or WM_CLOSE
  };
  const Case cases[] = {
      {kCmdControlPanel, &panels->Cursor(), panels->Cursor().Dialog().GetCursorRoot(), WM_KEYDOWN},
      {kCmdStatistics, &panels->Statistics(), panels->Statistics().Dialog().GetCalculateRoot(), WM_CLOSE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    HWND window = c.panel->Window();
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(IsWindowVisible(window));
    EXPECT_FALSE(Checked(c.command));
    // A key press waiting in the queue is dropped by the command.
    PostMessage(frame_.Window(), WM_KEYDOWN, 'A', 0);
    ASSERT_TRUE(frame_.OnCommand(c.command));
    MSG pending{};
    EXPECT_FALSE(PeekMessage(&pending, nullptr, WM_KEYDOWN, WM_KEYDOWN, PM_NOREMOVE));
    host_.PumpUntilIdle();
    EXPECT_TRUE(IsWindowVisible(window));
    EXPECT_TRUE(Checked(c.command));
    EXPECT_NE(c.root->GetBackDC(), nullptr) << "painted once shown";
    SendMessage(window, c.close, c.close == WM_KEYDOWN ? VK_ESCAPE : 0, 0);
    host_.PumpUntilIdle();
    EXPECT_FALSE(IsWindowVisible(window));
    EXPECT_FALSE(Checked(c.command));
    EXPECT_TRUE(IsWindow(window));
    ASSERT_TRUE(frame_.OnCommand(c.command));
    EXPECT_TRUE(IsWindowVisible(window));
    EXPECT_TRUE(Checked(c.command));
  }
}

TEST_F(AnalysisPanelsTest, RelaysCarryTheDocumentsChangesToThePanels) {
  CGDataDoc* doc = OpenSample();
  ASSERT_NE(doc, nullptr);
  ASSERT_NE(doc->FindChildById(kRepeaterFirstId), nullptr);
  ASSERT_NE(doc->FindChildById(kRepeaterSecondId), nullptr);
  CFrameAnalysisPanels* panels = frame_.AnalysisPanels();
  CGCursorRoot* cursor = panels->Cursor().Dialog().GetCursorRoot();
  ASSERT_NE(cursor, nullptr);
  // The panel is hidden and still follows: the document moves cursor A and says so.
  doc->GetDisplayParams().GetCursorParam().SetCursorA(7);
  doc->Notify(8, nullptr);
  int64_t a = -1;
  ASSERT_NE(cursor->GetTable()->GetNumberField(0), nullptr);
  cursor->GetTable()->GetNumberField(0)->GetValue(&a);
  EXPECT_EQ(a, 7);
  const CString caption = cursor->GetCaption();
  EXPECT_EQ(Utf16ToUtf8(caption.str()).rfind("Control[sample.tsd", 0), 0u) << Utf16ToUtf8(caption.str());

  // The statistics command computes between the cursors of the active document.
  ASSERT_TRUE(frame_.OnCommand(kCmdStatistics));
  CGCalculateRoot* statistics = panels->Statistics().Dialog().GetCalculateRoot();
  ASSERT_NE(statistics, nullptr);
  EXPECT_EQ(statistics->GetPanel()->GetSectionStart(), 7);
  EXPECT_EQ(statistics->GetPanel()->GetSectionEnd(), doc->GetDataCount() - 1);
  char16_t title[256] = {};
  GetWindowText(panels->Statistics().Window(), title, 256);
  EXPECT_EQ(Utf16ToUtf8(title).rfind("Statistics[sample.tsd", 0), 0u) << Utf16ToUtf8(title);
  // A cursor move reaches the statistics root too; it recomputes on the next command only.
  doc->GetDisplayParams().GetCursorParam().SetCursorB(9);
  doc->Notify(9, nullptr);
  ASSERT_TRUE(frame_.OnCommand(kCmdStatistics));
  EXPECT_EQ(statistics->GetPanel()->GetSectionEnd(), 9);
  // The panel's Recalculate button runs the frame's command.
  doc->GetDisplayParams().GetCursorParam().SetCursorB(5);
  auto* recalculate = CGCast<CGPrimitive>(statistics->FindById(kCalcRecalculateButtonId));
  ASSERT_NE(recalculate, nullptr);
  recalculate->FireEvent(CG_EVENT_CLICKED);
  // Shown as given: A (7) after B (5).
  EXPECT_EQ(statistics->GetPanel()->GetSectionStart(), 7);
  EXPECT_EQ(statistics->GetPanel()->GetSectionEnd(), 5);
}

// While the statistics panel is shown its result can be converted ("Statistics To...", 30560),
// and the printouts print the shown panels.
TEST_F(AnalysisPanelsTest, TheShownPanelsAreTheConvertersAndPrintoutsPanels) {
  CGDataDoc* doc = OpenSample();
  ASSERT_NE(doc, nullptr);
  CFrameAnalysisPanels* panels = frame_.AnalysisPanels();
  const auto enabled = [this](UINT id) {
    CCmdUI ui(id);
    frame_.UpdateCommand(ui);
    return ui.IsEnabled();
  };
  IGraphPrintPanel* cursorPrint = GetCursorValuePrintPanel();
  IGraphPrintPanel* statisticsPrint = GetStatisticsGraphPrintPanel();
  ASSERT_NE(cursorPrint, nullptr);
  ASSERT_NE(statisticsPrint, nullptr);
  EXPECT_EQ(GetStatisticsPrintPanel(), &panels->Statistics().Dialog().Panel());
  EXPECT_FALSE(enabled(30560));
  EXPECT_FALSE(statisticsPrint->IsShown());
  ASSERT_TRUE(frame_.OnCommand(kCmdStatistics));
  EXPECT_TRUE(enabled(30560));
  EXPECT_TRUE(statisticsPrint->IsShown());
  // On paper the table is as wide as the panel and holds its rows (at the print scale 1).
  const SIZE size = statisticsPrint->GetPrintSize(1);
  EXPECT_EQ(size.cx, 633);
  EXPECT_GT(size.cy, 0);
  ASSERT_TRUE(frame_.OnCommand(kCmdControlPanel));
  EXPECT_TRUE(cursorPrint->IsShown());
  EXPECT_EQ(cursorPrint->GetPrintSize(1).cx, 521);
  SendMessage(panels->Statistics().Window(), WM_KEYDOWN, VK_ESCAPE, 0);
  EXPECT_FALSE(enabled(30560));
  EXPECT_FALSE(statisticsPrint->IsShown());
}

// The display document's Window menu carries both panels' items.
TEST(AnalysisPanelsMenu, TheWindowMenuListsControlAndStatistics) {
  const CMenu menu = DisplayDocumentMenu();
  const SMenuItem* window = nullptr;
  for (const SMenuItem& popup : menu.Popups())
    if (popup.text == CString(u"&Window")) window = &popup;
  ASSERT_NE(window, nullptr);
  std::vector<CString> texts;
  for (const SMenuItem& item : window->items)
    if (item.id == kCmdControlPanel || item.id == kCmdStatistics) texts.push_back(item.text);
  EXPECT_EQ(texts, (std::vector<CString>{CString(u"C&ontrol"), CString(u"Stat&istics")}));
}

// A switch of the UI language titles the statistics window in the new language and computes
// it again for the top document.
const char16_t kLanguageRows[] =
    u"\tIDR_MAINFRAME#ID_VIEW_LANGUAGE\tcaption (menuitem)\tLanguage(&Q)\tGengo(&Q)\n"
    u"IDS_CONV_STATISTICS\t\tstring (x-stringtable)\tStatistics\tToukei\n";

class AnalysisPanelsLanguage : public AnalysisPanelsTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(language_.started());
    CMLMenuManager::DeleteInstance();
    ASSERT_TRUE(CMLMenuManager::GetInstance()->BuildLanguageMenu());
    AnalysisPanelsTest::SetUp();
    ASSERT_TRUE(frame_.UseLanguageMenu(true));
  }
  void TearDown() override {
    ASSERT_TRUE(frame_.OnCommand(kFirstLanguageCommand));
    CMLMenuManager::DeleteInstance();
    CGSetDefaultFontFace(u"Arial");
    CGSetDefaultCharset(0);
    CZrLocalizationData::SetUiFontClass(0x0409);
  }
  test::LanguageFileScope language_{kLanguageRows, 0x0409};
};

TEST_F(AnalysisPanelsLanguage, ASwitchTitlesAndRecomputesTheStatistics) {
  CGDataDoc* doc = OpenSample();
  ASSERT_NE(doc, nullptr);
  ASSERT_TRUE(frame_.OnCommand(kCmdStatistics));
  HWND window = frame_.AnalysisPanels()->Statistics().Window();
  const auto title = [window] {
    char16_t text[256] = {};
    GetWindowText(window, text, 256);
    return Utf16ToUtf8(text);
  };
  EXPECT_EQ(title().rfind("Statistics[", 0), 0u) << title();
  doc->GetDisplayParams().GetCursorParam().SetCursorA(3);
  ASSERT_TRUE(frame_.OnCommand(kFirstLanguageCommand + 1));
  EXPECT_EQ(title().rfind("Toukei[sample.tsd", 0), 0u) << title();
  EXPECT_EQ(frame_.AnalysisPanels()->Statistics().Dialog().GetCalculateRoot()->GetPanel()->GetSectionStart(), 3);
}

}  // namespace
}  // namespace ost
