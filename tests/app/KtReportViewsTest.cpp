// The shell's windows of the older recorders' manual-sample and report files: the documents
// taking the values held for the next document once, the titles by kind, Save Display Setting
// always off, a screen that cannot be built (error 0, nothing printed or previewed), a print job
// on our PDF printer, and the viewer opening each kind in the window of its template.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/shell/DisplayOptions.h"
#include "app/shell/FrameMenus.h"
#include "app/documents/KtReportDocs.h"
#include "app/frame/MainFrame.h"
#include "app/views/ReportViews.h"
#include "app/documents/ViewerDoc.h"
#include "model/document/DocumentCommands.h"
#include "model/document/DocumentPorts.h"
#include "platform/TextCodec.h"
#include "platform/gdi/PrintDialog.h"
#include "platform/gdi/Printer.h"
#include "platform/window/HeadlessHost.h"
#include "platform/window/Window.h"
#include "reports/kt/KtManRptDoc.h"
#include "reports/kt/screens/KtManualRoot.h"
#include "reports/kt/screens/KtReportRoot.h"
#include "reports/kt/screens/KtRootCommon.h"
#include "tests/support/KtCommaFileBuilder.h"
#include "tests/support/TempFolder.h"
#include "tests/support/screen/ToolBarStrips.h"
#include "ui/sheet/Sheet.h"

namespace ost {
namespace {

using test::KtCommaFileBuilder;
using Row = KtCommaFileBuilder::Row;

// Stands in for the application the documents report to. Codes are kept in order of arrival, so a
// test can tell one error from two and can show that none came.
class KtErrorRecordingApplication : public IDataDocApplication {
 public:
  // No box opens and nothing waits for a click; the caller gets 0 as the box's answer.
  int ShowErrorMessage(int code) override {
    errors.push_back(code);
    return 0;
  }
  CWinAppProfile* GetProfile() override { return nullptr; }
  std::vector<int> errors;
};

class KtReportViews : public testing::Test {
 protected:
  // Without a folder no file can be written, so the assertion ends the test before its body runs.
  void SetUp() override {
    ASSERT_TRUE(folder_.ok());
    SetDataDocApplication(&app_);
  }
  // GoogleTest calls this before the fixture's members are destroyed, so the global pointer to
  // app_ is cleared while app_ still exists. Documents local to a test body are gone by then and
  // had the application for their whole life.
  void TearDown() override { SetDataDocApplication(nullptr); }

  // The builder writes to a UTF-8 path and the documents take the same path in UTF-16. A failed
  // write is an EXPECT because ASSERT cannot be used in a function that returns a value.
  CString Write(const KtCommaFileBuilder& b, const std::string& name) {
    const std::string path = folder_.path() + "/" + name;
    EXPECT_TRUE(b.WriteTo(path));
    return CString(Utf8ToUtf16(path));
  }
  // The header says "Daily Report" whatever the name's extension is. A window titled "Hourly
  // Report File[h.khr]" therefore takes its kind from the extension and not from the content.
  CString ReportFile(const std::string& name) {
    KtCommaFileBuilder b;
    b.ReportHeader(u"Daily Report", u"2024/03/05", u"00:00:00", u"S0001", u"Boiler")
        .Channels({u"TAG1"}, {u"degC"})
        .Record(u"2024/03/05", u"01:00:00", {u"E"},
                {Row{u"AVE", {u"1"}}, Row{u"MAX", {u"2"}}, Row{u"MIN", {u"0"}}, Row{u"INST", {u"1"}}});
    return Write(b, name);
  }
  // The last block is left without EndBlock(): the reader refuses a file that closes its last
  // block with nothing after it.
  CString ManualFile(const std::string& name = "line.kmn") {
    KtCommaFileBuilder b;
    b.ManualHeader(u"Line 1", u"S0001", u"Boiler")
        .Block({u"TAG1"}, {u"degC"})
        .Sample(u"2024/03/05", u"10:00:00", {u"12.5"});
    return Write(b, name);
  }
  // The document opened, its view made without a window.
  static CKtvwManRptView* Open(CKtvwManRptDoc& doc, const CString& path) {
    // The file is read first, then the path is set, then the view is made and initialised. A test
    // that wants the screen to fail must arm the failure before calling this, and the view may
    // come back with a null root.
    EXPECT_TRUE(doc.OnOpenDocument(path));
    doc.SetPathName(path, false);
    CZrViewBase* view = doc.MakeChildView(nullptr);
    auto* kt = static_cast<CKtvwManRptView*>(view);
    kt->OnInitialUpdate(nullptr);
    return kt;
  }
  // The item starts enabled, so a disabled result can only have come from the document's own
  // update handler.
  static CCmdUI State(CKtvwManRptDoc& doc, UINT id) {
    CCmdUI ui(id);
    ui.Enable(true);
    doc.OnUpdateCmdUI(ui);
    return ui;
  }

  // Members are destroyed in reverse order, so the host, declared first, outlives the folder, the
  // application and the held values.
  HeadlessHost host_;
  test::TempFolder folder_{"ktviews"};
  KtErrorRecordingApplication app_;
  SPendingDocument pending_;
};

// The values are moved over by the constructor itself: pending_ is already empty, and the inner
// report document already filled, before any file is opened.
TEST_F(KtReportViews, OnlyTheFirstDocumentMadeTakesTheHeldValues) {
  pending_.number = 7;
  pending_.hostName = u"HOST1";
  pending_.linkFile = u"/data/link.lnk";
  CKtvwReportDoc first(pending_);
  EXPECT_EQ(pending_.number, 0u);
  EXPECT_TRUE(pending_.hostName.IsEmpty());
  EXPECT_TRUE(pending_.linkFile.IsEmpty());
  ASSERT_NE(first.GetReportDoc(), nullptr);
  EXPECT_EQ(first.GetReportDoc()->GetDocNumber(), 7);
  EXPECT_EQ(first.GetReportDoc()->GetHostName(), CString(u"HOST1"));
  EXPECT_EQ(first.GetReportDoc()->GetLinkFilePath(), CString(u"/data/link.lnk"));
  // Made from the same holder but of the other document class, so one emptying serves both kinds:
  // number 0 and two empty strings are left for it.
  CKtvwManualDoc second(pending_);
  ASSERT_NE(second.GetManualDoc(), nullptr);
  EXPECT_EQ(second.GetManualDoc()->GetDocNumber(), 0);
  EXPECT_TRUE(second.GetManualDoc()->GetHostName().IsEmpty());
  EXPECT_TRUE(second.GetManualDoc()->GetLinkFilePath().IsEmpty());
}

// One report class serves four kinds, told apart by extension. "d.KDR" shows that case does not
// matter for the match and that the title keeps the name as it was written.
TEST_F(KtReportViews, TitlesByKindAndSaveDisplaySettingAlwaysOff) {
  CKtvwManualDoc manual(pending_);
  CKtvwReportDoc hourly(pending_), daily(pending_), weekly(pending_), monthly(pending_);
  const struct {
    CKtvwManRptDoc* doc;
    CString path;
    const char16_t* title;
  } cases[] = {
      {&manual, ManualFile(), u"Manual Sample File[line.kmn]"},
      {&hourly, ReportFile("h.khr"), u"Hourly Report File[h.khr]"},
      {&daily, ReportFile("d.KDR"), u"Daily Report File[d.KDR]"},
      {&weekly, ReportFile("w.kwr"), u"Weekly Report File[w.kwr]"},
      {&monthly, ReportFile("m.kmr"), u"Monthly Report File[m.kmr]"},
  };
  for (const auto& c : cases) {
    CKtvwManRptView* view = Open(*c.doc, c.path);
    ASSERT_NE(view->GetZrRoot(), nullptr);
    EXPECT_EQ(view->GetWindowTitle(), c.title);
    EXPECT_TRUE(c.doc->HasViewRoot());
    // Handling and enabling are separate answers: the document claims Save Display Setting and
    // still reports it disabled.
    EXPECT_TRUE(c.doc->HandlesCommand(kCmdSaveDisplaySetting));
    EXPECT_FALSE(State(*c.doc, kCmdSaveDisplaySetting).IsEnabled());
    EXPECT_TRUE(State(*c.doc, kCmdPrint).IsEnabled());
    EXPECT_TRUE(State(*c.doc, kCmdPrintPreview).IsEnabled());
    // No channel-name commands in these windows.
    EXPECT_FALSE(c.doc->HandlesCommand(kCmdChannelNameChannel));
  }
  // Five opens without one error. The casts below then show that the two document classes build
  // screens of different root classes.
  EXPECT_TRUE(app_.errors.empty());
  EXPECT_NE(CGCast<CGKtManualRoot>(manual.GetView()->GetZrRoot()), nullptr);
  EXPECT_NE(CGCast<CGKtReportRoot>(daily.GetView()->GetZrRoot()), nullptr);
}

TEST_F(KtReportViews, AScreenThatCannotBeBuiltShowsErrorZeroAndPrintsNothing) {
  CKtvwReportDoc doc(pending_);
  // Has to come before Open, because the screen is built in there.
  FailNextKtBuildForTest();
  CKtvwManRptView* view = Open(doc, ReportFile("d.kdr"));
  // Open has already expected OnOpenDocument to succeed, so the file itself was read; the single 0
  // stands for the screen alone.
  EXPECT_EQ(app_.errors, std::vector<int>{0});
  EXPECT_EQ(view->GetZrRoot(), nullptr);
  EXPECT_FALSE(doc.HasViewRoot());
  EXPECT_TRUE(view->GetWindowTitle().IsEmpty());
  EXPECT_FALSE(State(doc, kCmdPrint).IsEnabled());
  EXPECT_FALSE(State(doc, kCmdPrintPreview).IsEnabled());
  EXPECT_FALSE(State(doc, kCmdSaveDisplaySetting).IsEnabled());
  // The print dialog never comes: no job starts.
  CScriptedPrintDialog dialog({});
  // The script holds no answers. A dialog asked for by any of the three calls below would show up
  // in its requests.
  SetSystemPrintDialog(&dialog);
  EXPECT_FALSE(doc.OnCmdMsg(kCmdPrint));
  EXPECT_EQ(view->OnFilePrint(), 0);
  EXPECT_FALSE(view->OnFilePrintPreview());
  // The dialog is a local of this test, so the system must let go of its address before the scope
  // ends.
  SetSystemPrintDialog(nullptr);
  EXPECT_TRUE(dialog.requests.empty());

  // A manual-sample view over a document of another class gets no screen either.
  app_.errors.clear();
  // The errors were cleared above, so the one 0 expected below belongs to this view and not to the
  // failed report screen.
  CKtvwManualView wrong(doc.GetFrameworkDoc(), nullptr);
  wrong.OnInitialUpdate(nullptr);
  EXPECT_EQ(wrong.GetZrRoot(), nullptr);
  EXPECT_EQ(app_.errors, std::vector<int>{0});
}

TEST_F(KtReportViews, AFileTheReaderRefusesDoesNotOpen) {
  CKtvwManualDoc doc(pending_);
  KtCommaFileBuilder b;
  // EndBlock() with no further block is what gets the file refused. Between two blocks the same
  // call is accepted.
  b.ManualHeader(u"Line 1", u"S1", u"M").Block({u"TAG1"}, {u"V"}).Sample(u"2024/03/05", u"10:00:00", {u"1"}).EndBlock();
  EXPECT_FALSE(doc.OnOpenDocument(Write(b, "trailing.kmn")));
}

TEST_F(KtReportViews, PrintRunsThroughTheScreen) {
  CKtvwReportDoc doc(pending_);
  Open(doc, ReportFile("day.kdr"));
  const std::string pdf = folder_.path() + "/printed.pdf";
  SPrintDialogAnswer press;
  press.printer = kPdfPrinterName;
  press.outputFile = CString(Utf8ToUtf16(pdf));
  // One scripted answer for one job: it picks the PDF printer and names the output file, and the
  // request count below shows that the dialog came exactly once.
  CScriptedPrintDialog dialog({press});
  SetSystemPrintDialog(&dialog);
  EXPECT_TRUE(doc.OnCmdMsg(kCmdPrint));
  SetSystemPrintDialog(nullptr);
  ASSERT_EQ(dialog.requests.size(), 1u);
  // Standard error is joined to the output, so a complaint from pdftotext appears in the failure
  // message.
  const std::string text = test::RunCommand("pdftotext -layout '" + pdf + "' - 2>&1");
  EXPECT_NE(text.find("Daily Report [ day.kdr ]"), std::string::npos) << text;
  EXPECT_NE(text.find("1/1"), std::string::npos) << text;
  EXPECT_NE(text.find("TAG1"), std::string::npos) << text;

  // The preview runs between the screen's preview state and its end; a window closed while its
  // preview is shown leaves no preview behind.
  CKtvwManRptView* view = doc.GetView();
  // The command returns with the preview still open, so the flag can be read as 1 before the
  // preview is closed.
  EXPECT_TRUE(doc.OnCmdMsg(kCmdPrintPreview));
  ASSERT_NE(view->GetPreview(), nullptr);
  EXPECT_EQ(GetPrintPreviewFlag(), 1);
  EXPECT_TRUE(view->OnClosePreview());
  EXPECT_EQ(GetPrintPreviewFlag(), 0);
  EXPECT_TRUE(doc.OnCmdMsg(kCmdPrintPreview));
  EXPECT_EQ(GetPrintPreviewFlag(), 1);
  // This time the preview is not closed first. The flag is read without naming a document, so a 1
  // left behind would outlive this window.
  doc.OnCloseDocument();
  EXPECT_EQ(GetPrintPreviewFlag(), 0);
}

TEST_F(KtReportViews, TheViewerOpensEachKindInTheWindowOfItsTemplate) {
  test::ToolBarStripScope strips;
  CMainFrame frame;
  ASSERT_TRUE(frame.Create(RECT{0, 0, 1200, 720}));
  // Taken before any file is open and compared after every open: the file's title goes to the
  // child window, and the frame's caption stays as it was.
  const CString caption = GetWindowTextString(frame.Window());
  const struct {
    CString path;
    UINT menu;
    const char16_t* title;
  } cases[] = {
      {ManualFile("L1.kmn"), kKtManualTemplateId, u"Manual Sample File[L1.kmn]"},
      {ReportFile("D1.kdr"), kKtReportTemplateId, u"Daily Report File[D1.kdr]"},
      {ReportFile("H1.KHR"), kKtReportTemplateId, u"Hourly Report File[H1.KHR]"},
      {ReportFile("W1.kwr"), kKtReportTemplateId, u"Weekly Report File[W1.kwr]"},
      {ReportFile("M1.kmr"), kKtReportTemplateId, u"Monthly Report File[M1.kmr]"},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    // These two stop the test on failure, since the checks after them look up the active child and
    // rely on this file having opened.
    ASSERT_EQ(frame.OpenDocumentFile(cases[i].path), EOpenResult::kOpened) << i;
    ASSERT_EQ(frame.Client().GetCount(), i + 1);
    EXPECT_EQ(frame.Client().Child(size_t(frame.Client().ActiveIndex())).title, cases[i].title);
    EXPECT_EQ(frame.CurrentMenuId(), cases[i].menu);
    CCmdUI save(kCmdSaveDisplaySetting);
    frame.UpdateCommand(save);
    EXPECT_FALSE(save.IsEnabled());
    CCmdUI print(kCmdPrint);
    frame.UpdateCommand(print);
    EXPECT_TRUE(print.IsEnabled());
    EXPECT_EQ(GetWindowTextString(frame.Window()), caption);
  }
  // The font size switch reaches the screens.
  auto* report = dynamic_cast<CKtvwManRptDoc*>(frame.Client().Child(size_t(frame.Client().ActiveIndex())).document);
  ASSERT_NE(report, nullptr);
  auto* root = CGCast<CGKtReportRoot>(report->GetView()->GetZrRoot());
  ASSERT_NE(root, nullptr);
  // The sheet's rows go 16, 32, 16: the large size doubles them and the normal size brings them
  // back on the screen that is already open.
  EXPECT_EQ(root->GetVerticalSheet()->GetRowHeight(), 16);
  EXPECT_TRUE(frame.OnCommand(kCmdFontSizeLarge));
  EXPECT_EQ(root->GetVerticalSheet()->GetRowHeight(), 32);
  EXPECT_TRUE(frame.OnCommand(kCmdFontSizeNormal));
  EXPECT_EQ(root->GetVerticalSheet()->GetRowHeight(), 16);
  EXPECT_EQ(GetWindowTextString(frame.Window()), caption);
  EXPECT_TRUE(frame.OnCommand(kCmdFileClose));
  EXPECT_EQ(frame.Client().GetCount(), std::size(cases) - 1);
}

}  // namespace
}  // namespace ost
