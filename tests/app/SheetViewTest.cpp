// The sheet window's view: its root for the data document (none, after error 0, when memory runs
// out while it is built), Copy by the distance of the cursors, the time formats through the
// view; and in the frame, the Sheet command opening the window with menu 143, a second Sheet
// finding it, and Ctrl+P printing it to the PDF printer.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <new>
#include <vector>

#include "app/views/CircularView.h"
#include "app/shell/DisplayOptions.h"
#include "app/shell/FrameMenus.h"
#include "app/frame/MainFrame.h"
#include "app/views/SheetView.h"
#include "app/commands/ViewCommands.h"
#include "app/documents/ViewerDoc.h"
#include "graph/digital/NgDigitalSkins.h"
#include "graph/digital/NgSDigital.h"
#include "graph/digital/NgSTimeLine.h"
#include "model/document/DataDoc.h"
#include "model/document/DocumentPorts.h"
#include "model/params/AppSettings.h"
#include "platform/TextCodec.h"
#include "platform/gdi/PrintDialog.h"
#include "platform/gdi/Printer.h"
#include "platform/window/Clipboard.h"
#include "platform/window/HeadlessHost.h"
#include "platform/window/Painting.h"
#include "platform/window/VirtualKeys.h"
#include "screens/SheetRoot.h"
#include "tests/app/ViewFixtures.h"
#include "tests/app/sample/SampleFile.h"
#include "tests/platform/gdi/GdiTestSupport.h"
#include "tests/screens/LoadedDoc.h"
#include "tests/support/TempFolder.h"
#include "tests/support/screen/PinnedFonts.h"
#include "tests/support/screen/ToolBarStrips.h"
#include "tests/ui/skin/SkinFixture.h"
#include "ui/framework/FrameworkText.h"

namespace ost {
namespace {

// A view whose root runs out of memory while it is built.
class StarvedSheetView : public CViewerSheetView {
 public:
  using CViewerSheetView::CViewerSheetView;

 protected:
  CGSheetRoot* MakeSheetRoot(CGCore*) override { throw std::bad_alloc(); }
};

class SheetView : public test::SkinWithMasterTest {
 protected:
  void SetUp() override {
    test::SkinWithMasterTest::SetUp();
    SetDataDocApplication(&app);
    InstallSheetRootPorts();
  }
  void TearDown() override {
    SetDataDocApplication(nullptr);
    test::SkinWithMasterTest::TearDown();
  }
  HeadlessHost host;
  test::ErrorRecordingApplication app;
  SPendingDocument pending;
};

TEST_F(SheetView, TheRootIsTheDocumentsSheetRootAndNoneWhenMemoryRunsOut) {
  test::LoadedDataDoc d(0x11, 100);
  ASSERT_TRUE(d.loaded);
  CViewerDoc shell(pending);
  {
    CViewerSheetView view(shell, nullptr);
    view.OnInitialUpdate(&d.doc);
    ASSERT_NE(view.GetSheetRoot(), nullptr);
    EXPECT_TRUE(app.errors.empty());
    EXPECT_EQ(d.doc.GetSheetRoot(), view.GetSheetRoot());
    EXPECT_TRUE(view.ForwardsKeys());
    CCmdUI print(kCmdSheetPrint, false);
    view.OnUpdateCommand(print);
    EXPECT_TRUE(print.IsEnabled());
  }
  StarvedSheetView starved(shell, nullptr);
  starved.OnInitialUpdate(&d.doc);
  EXPECT_EQ(starved.GetSheetRoot(), nullptr);
  EXPECT_EQ(app.errors, std::vector<int>{0});
  // Every command of the empty view is off and does nothing.
  for (UINT id : {kCmdSheetCopy, kCmdSheetPrint, UINT(kCmdDataNo), UINT(kCmdDateYYMMDD)}) {
    CCmdUI ui(id, true);
    starved.OnUpdateCommand(ui);
    EXPECT_FALSE(ui.IsEnabled()) << id;
    EXPECT_FALSE(starved.OnCommand(id)) << id;
  }
  EXPECT_EQ(starved.OnFilePrint(), 0);
}

TEST_F(SheetView, CopyTakesFewerThanAThousandDataBetweenTheCursors) {
  test::LoadedDataDoc d(0x11, 1100);
  ASSERT_TRUE(d.loaded);
  CViewerDoc shell(pending);
  CViewerSheetView view(shell, nullptr);
  view.OnInitialUpdate(&d.doc);
  ASSERT_NE(view.GetSheetRoot(), nullptr);
  SCursorParam& c = d.doc.GetDisplayParams().GetCursorParam();
  struct Case {
    int64_t a, b;
    bool enabled;
  };
  for (const Case& k : {Case{10, 1010, false}, Case{10, 1009, true}, Case{1009, 10, true}, Case{-1, 20, false},
                        Case{20, -1, false}}) {
    c.SetCursorA(k.a);
    c.SetCursorB(k.b);
    CCmdUI copy(kCmdSheetCopy, !k.enabled);
    view.OnUpdateCommand(copy);
    EXPECT_EQ(copy.IsEnabled(), k.enabled) << k.a << " " << k.b;
  }
}

// Copy puts one line a datum between the cursors on the clipboard; a clipboard that cannot be
// opened shows its error once.
TEST_F(SheetView, CopyPutsTheDataBetweenTheCursorsOnTheClipboard) {
  test::LoadedDataDoc d(0x11, 100);
  ASSERT_TRUE(d.loaded);
  MemoryClipboard clipboard;
  SetSystemClipboard(&clipboard);
  CViewerDoc shell(pending);
  CViewerSheetView view(shell, nullptr);
  view.OnInitialUpdate(&d.doc);
  SCursorParam& c = d.doc.GetDisplayParams().GetCursorParam();
  c.SetCursorA(5);
  c.SetCursorB(3);
  ASSERT_TRUE(view.OnCommand(kCmdSheetCopy));
  const std::optional<std::u16string> text = clipboard.GetText();
  ASSERT_TRUE(text.has_value());
  const std::string copied = Utf16ToUtf8(*text);
  EXPECT_NE(copied.find("2023/11/14 22:13:23"), std::string::npos) << copied;
  EXPECT_NE(copied.find("2023/11/14 22:13:25"), std::string::npos) << copied;
  EXPECT_EQ(copied.find("2023/11/14 22:13:26"), std::string::npos) << copied;
  EXPECT_TRUE(app.errors.empty());
  clipboard.FailNext(MemoryClipboard::Step::Open);
  ASSERT_TRUE(view.OnCommand(kCmdSheetCopy));
  EXPECT_EQ(app.errors, std::vector<int>{15});
  SetSystemClipboard(nullptr);
}

// Print Preview lays the job out for every page and gives the screen layout back at its end.
TEST_F(SheetView, PrintPreviewShowsEveryPageOfTheJob) {
  ASSERT_TRUE(test::UsePinnedFonts());
  test::LoadedDataDoc d(0x11, 300);
  ASSERT_TRUE(d.loaded);
  CViewerDoc shell(pending);
  CViewerSheetView view(shell, nullptr);
  view.OnInitialUpdate(&d.doc);
  CGSheetRoot* root = view.GetSheetRoot();
  ASSERT_NE(root, nullptr);
  CCmdUI preview(kCmdSheetPrintPreview, false);
  view.OnUpdateCommand(preview);
  EXPECT_TRUE(preview.IsEnabled());
  ASSERT_TRUE(view.OnCommand(kCmdSheetPrintPreview));
  ASSERT_NE(view.GetPreview(), nullptr);
  // The job's page table: the current group, 300 rows on more than one page.
  ASSERT_EQ(root->GetGroupCount(), 1);
  EXPECT_GE(root->GetGroupPageCount(0), 2);
  EXPECT_EQ(GetPrintPreviewFlag(), 1);
  view.OnEndPrintPreview();
  EXPECT_EQ(view.GetPreview(), nullptr);
  EXPECT_EQ(GetPrintPreviewFlag(), 0);
  EXPECT_EQ(d.doc.GetCurrentGroupIndex(), 0);
  // A window closed while its preview is shown leaves no preview behind.
  {
    CViewerSheetView closing(shell, nullptr);
    closing.OnInitialUpdate(&d.doc);
    ASSERT_TRUE(closing.OnCommand(kCmdSheetPrintPreview));
    EXPECT_EQ(GetPrintPreviewFlag(), 1);
  }
  EXPECT_EQ(GetPrintPreviewFlag(), 0);
  CGSetPrintScale(1);
}

TEST_F(SheetView, TheTimeFormatsGoThroughTheView) {
  test::LoadedDataDoc d(0x11, 100);
  ASSERT_TRUE(d.loaded);
  CViewerDoc shell(pending);
  CViewerSheetView view(shell, nullptr);
  view.OnInitialUpdate(&d.doc);
  STimeAxisParam& t = d.doc.GetDisplayParams().GetTimeAxisParam();
  t.SetTimeDisplayMode(0x2023);  // relative, and a YYMMDD date in the word
  CCmdUI yymmdd(kCmdDateYYMMDD, true, true), days(kCmdDateDays, false, false);
  view.OnUpdateCommand(yymmdd);
  view.OnUpdateCommand(days);
  EXPECT_FALSE(yymmdd.IsEnabled());
  EXPECT_FALSE(yymmdd.IsChecked());
  EXPECT_TRUE(days.IsEnabled());
  EXPECT_FALSE(days.IsChecked());
  ASSERT_TRUE(view.OnCommand(kCmdDateDays));
  EXPECT_EQ(t.GetTimeDisplayMode(), 0x2033u);
  ASSERT_TRUE(view.OnCommand(kCmdTimeHHMM));
  EXPECT_EQ(t.GetTimeDisplayMode(), 0x2031u);
  auto* line = CGCast<CGNgSTimeLineEx>(view.GetSheetRoot()->GetDigitalSheet()->GetTimeLine());
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->GetTimeFormat(), 0x2031);
}

// The digital view's looks follow a style switch through one named port: installed again on
// every open it stays single, and comes back after the ports were cleared.
TEST_F(SheetView, TheDigitalViewFollowsTheStyleAlsoAfterThePortsWereCleared) {
  ASSERT_NE(NgDigitalDarkStyle().view.backColour, NgDigitalLightStyle().view.backColour);
  InstallSheetViewSkins(kGuiStyleLight);
  ClearStyleSkinPorts();
  InstallSheetViewSkins(kGuiStyleLight);
  InstallSheetViewSkins(kGuiStyleLight);
  EXPECT_EQ(CGNgSDigital::GetSkin().backColour, NgDigitalLightStyle().view.backColour);
  ApplyStyleSkins(kGuiStyleDark);
  EXPECT_EQ(CGNgSDigital::GetSkin().backColour, NgDigitalDarkStyle().view.backColour);
  ApplyStyleSkins(kGuiStyleLight);
  EXPECT_EQ(CGNgSDigital::GetSkin().backColour, NgDigitalLightStyle().view.backColour);

  // A named port replaces its earlier self; unnamed ones stay beside it.
  int first = 0, second = 0, unnamed = 0;
  SetStyleSkinPort("digital view", [&](const SStyleSkinSet&) { ++first; });
  AddStyleSkinPort([&](const SStyleSkinSet&) { ++unnamed; });
  SetStyleSkinPort("digital view", [&](const SStyleSkinSet&) { ++second; });
  ApplyStyleSkins(kGuiStyleDark);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
  EXPECT_EQ(unnamed, 1);
  ClearStyleSkinPorts();
  CGApplySkinStyle(CGSkinStyleKind::light);
  NgResetDigitalSkins();
}

TEST(SheetViewMenu, TheTimeFormatsStandUnderTimeFormatBeforeTheWindowMenu) {
  const CMenu menu = SheetViewMenu();
  const auto& popups = menu.Popups();
  ASSERT_GE(popups.size(), 2u);
  EXPECT_EQ(popups[popups.size() - 3].text, CString(u"&Time"));
  EXPECT_EQ(popups[popups.size() - 2].text, CString(u"&Window"));
  for (UINT id : {30211u, 30212u, 30213u, 30214u, 30216u, 30221u, 30222u, 30223u})
    EXPECT_NE(menu.FindCommand(id), nullptr) << id;
  EXPECT_NE(menu.FindCommand(30502), nullptr);
}

CString U(const std::string& s) { return CString(Utf8ToUtf16(s)); }

// The sheet screens draw with the skins' placeholder art.
class SheetFrame : public test::SampleFrameTest {
 protected:
  SheetFrame() : SampleFrameTest("sheet_frame", true) {}
  void TearDown() override {
    NgResetDigitalSkins();
    SampleFrameTest::TearDown();
  }
};

// The Sheet command opens the active document's sheet window beside its graph window, with
// menu 143; a second Sheet finds it open; Ctrl+P prints it to the PDF printer.
TEST_F(SheetFrame, TheSheetCommandOpensTheSheetWindowAndCtrlPPrintsIt) {
  ASSERT_EQ(frame_.OpenDocumentFile(U(sample_)), EOpenResult::kOpened);
  host_.PumpUntilIdle();
  ASSERT_EQ(frame_.Client().GetCount(), 1u);
  ASSERT_TRUE(frame_.OnCommand(kCmdViewSheet));
  ASSERT_EQ(frame_.Client().GetCount(), 2u);
  const SChildFrame& child = frame_.Client().Child(size_t(frame_.Client().ActiveIndex()));
  auto* view = dynamic_cast<CViewerSheetView*>(child.view);
  ASSERT_NE(view, nullptr);
  host_.PumpUntilIdle();
  ASSERT_NE(view->GetSheetRoot(), nullptr);
  CGDataDoc* doc = FirstDataDoc();
  EXPECT_EQ(doc->GetSheetRoot(), view->GetSheetRoot());
  ASSERT_NE(view->GetSheetRoot()->GetDigitalSheet(), nullptr);
  EXPECT_EQ(child.title, view->GetWindowTitle());
  EXPECT_EQ(frame_.CurrentMenuId(), kSheetViewTemplateId);
  ASSERT_TRUE(frame_.OnCommand(kCmdViewSheet));
  EXPECT_EQ(frame_.Client().GetCount(), 2u) << "one sheet window per document";

  frame_.OnIdle();
  InvalidateRect(frame_.Window(), nullptr, true);
  host_.PumpUntilIdle();
  ASSERT_NO_FATAL_FAILURE(ExpectFrameGolden("frame_sheet_window"));

  const std::string pdf = dir_.path() + "/sheet.pdf";
  test::PrintToPdf(pdf, [&] {
    SetFocus(frame_.Window());
    host_.PressKeys({VK_CONTROL, 'P'});
    host_.PumpUntilIdle();
  });
  ASSERT_TRUE(std::filesystem::exists(pdf));
  int status = -1;
  const std::string info = test::RunCommand("pdfinfo '" + pdf + "' 2>&1", &status);
  EXPECT_EQ(status, 0) << info;
  EXPECT_NE(info.find("Pages:"), std::string::npos) << info;
  const std::string text = test::RunCommand("pdftotext -l 1 '" + pdf + "' - 2>&1", &status);
  EXPECT_NE(text.find("1/"), std::string::npos) << text.substr(0, 300);

  frame_.CloseDocument(0);
  EXPECT_EQ(frame_.Client().GetCount(), 0u);
}

// The sheet and circular windows have templates of their own beside the graph window's; a
// display file still opens under the graph window's (the first of equals), once.
TEST_F(SheetFrame, TheSheetAndCircularTemplatesStandBesideTheGraphsAndAnOpenTakesTheGraphs) {
  const CDocTemplate* graph = frame_.FindTemplate(141);
  ASSERT_NE(graph, nullptr);
  ASSERT_NE(frame_.FindTemplate(kSheetViewTemplateId), nullptr);
  ASSERT_NE(frame_.FindTemplate(kCircularViewTemplateId), nullptr);
  EXPECT_EQ(frame_.FindTemplate(142), nullptr);
  CString ext;
  ASSERT_TRUE(frame_.FindTemplate(kSheetViewTemplateId)->GetDocString(ext, CDocTemplate::filterExt));
  EXPECT_NE(ext.Find(u".tsd"), -1);
  ASSERT_EQ(frame_.OpenDocumentFile(U(sample_)), EOpenResult::kOpened);
  ASSERT_EQ(frame_.DataDocuments().size(), 1u);
  EXPECT_EQ(frame_.DataDocuments()[0]->GetDocTemplate(), graph);
  EXPECT_EQ(frame_.OpenDocumentFile(U(sample_)), EOpenResult::kAlreadyOpen);
  ASSERT_TRUE(frame_.OnCommand(kCmdViewSheet));
  ASSERT_TRUE(frame_.OnCommand(kCmdViewCircular));
  EXPECT_EQ(frame_.DataDocuments().size(), 1u) << "the windows open on the open document";
  EXPECT_EQ(frame_.Client().GetCount(), 3u);
  frame_.CloseDocument(0);
}

// Posted input reaches the sheet window's root through its own window: a click on a row of the
// time column selects it and puts both cursors there; a drag over rows selects them and moves
// the cursors to its ends; the frame's style commands reach its digital view.
TEST_F(SheetFrame, ClicksAndDragsInTheTimeColumnSelectRowsAndMoveTheCursors) {
  ASSERT_EQ(frame_.OpenDocumentFile(U(sample_)), EOpenResult::kOpened);
  ASSERT_TRUE(frame_.OnCommand(kCmdViewSheet));
  frame_.OnIdle();
  InvalidateRect(frame_.Window(), nullptr, true);
  host_.PumpUntilIdle();
  auto* view = ActiveView<CViewerSheetView>();
  ASSERT_NE(view, nullptr);
  ASSERT_NE(view->GetSafeHwnd(), nullptr) << "the sheet window hosts its root in a window of its own";
  EXPECT_TRUE(IsWindowVisible(view->GetSafeHwnd()));
  CGNgSDigital* sheet = view->GetSheetRoot()->GetDigitalSheet();
  ASSERT_NE(sheet, nullptr);
  CGNgSTimeLine* line = sheet->GetTimeLine();
  ASSERT_NE(line, nullptr);
  ASSERT_GT(sheet->GetRowCount(), 8);
  CGRect64 r;
  line->GetRectInRoot(&r);
  const int h = sheet->GetRowHeight();
  const int64_t scrolled = line->GetScrollArea() ? line->GetScrollArea()->GetScrollPosition().y : 0;
  const int64_t top = scrolled / h;
  const RECT& content = view->GetPlacedRect();
  // The screen point in the middle of the n-th visible row of the time column.
  const auto rowPoint = [&](int n) {
    POINT p{content.left + int((r.left + r.right) / 2), content.top + int(r.top) + n * h + h / 2};
    ClientToScreen(frame_.Window(), &p);
    return p;
  };
  CGDataDoc* doc = FirstDataDoc();
  SCursorParam& cursor = doc->GetDisplayParams().GetCursorParam();
  int64_t first = -1, last = -1;
  for (const int n : {2, 5}) {
    host_.Click(rowPoint(n));
    host_.PumpUntilIdle();
    host_.AdvanceAndPump(GetDoubleClickTime() + 1, 50);
    sheet->GetSelection(&first, &last);
    EXPECT_EQ(first, top + n);
    EXPECT_EQ(last, top + n);
    EXPECT_EQ(cursor.GetCursorA(), top + n);
    EXPECT_EQ(cursor.GetCursorB(), top + n);
  }
  host_.MouseDown(rowPoint(1));
  host_.MoveMouse(rowPoint(3));
  host_.MoveMouse(rowPoint(6));
  host_.MouseUp(rowPoint(6));
  host_.PumpUntilIdle();
  sheet->GetSelection(&first, &last);
  EXPECT_EQ(first, top + 1);
  EXPECT_EQ(last, top + 6);
  EXPECT_EQ(cursor.GetCursorA(), top + 1);
  EXPECT_EQ(cursor.GetCursorB(), top + 6);
  EXPECT_EQ(GetCapture(), nullptr) << "the release ends the root's capture";

  // The frame's style commands reach the open sheet's digital view.
  ASSERT_TRUE(frame_.OnCommand(kCmdStyleDark));
  EXPECT_EQ(CGNgSDigital::GetSkin().backColour, NgDigitalDarkStyle().view.backColour);
  ASSERT_TRUE(frame_.OnCommand(kCmdStyleLight));
  EXPECT_EQ(CGNgSDigital::GetSkin().backColour, NgDigitalLightStyle().view.backColour);
  frame_.CloseDocument(0);
}

}  // namespace
}  // namespace ost
