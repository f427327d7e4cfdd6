// The shell's report documents: the numbered manual-sample and report documents a parent
// program opens (their number asked of the frame, its look-ups by number and path, the close
// told once, the child frame brought forward).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/shell/DisplayOptions.h"
#include "app/documents/EXPReportDocs.h"
#include "app/shell/FrameMenus.h"
#include "app/frame/MainFrame.h"
#include "app/documents/TSVReportDocs.h"
#include "model/document/DocumentPorts.h"
#include "platform/TextCodec.h"
#include "platform/gdi/PrintDialog.h"
#include "platform/gdi/Printer.h"
#include "platform/window/HeadlessHost.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/Painting.h"
#include "platform/window/Window.h"
#include "reports/screens/ManualRoot.h"
#include "reports/screens/RMVRoot.h"
#include "screens/ZRRoot.h"
#include "tests/support/ReportTextBuilder.h"
#include "tests/support/TempFolder.h"
#include "tests/support/screen/ToolBarStrips.h"
#include "ui/framework/Root.h"
#include "ui/sheet/Sheet.h"

namespace ost {
namespace {

// What the documents ask of the frame, recorded.
class RecordingApplication : public IDataDocApplication {
 public:
  // A null path is recorded as an empty string, so `asked` grows by one for each request whatever
  // the argument. The returned `answer` becomes the document's number, and 0 leaves it without
  // one.
  int ActivateOrForwardFile(const char16_t* path, CGCommonDoc*) override {
    asked.push_back(path ? CString(path) : CString());
    return answer;
  }
  void NotifyFrameDocumentClosed(int number, CGCommonDoc*) override { closed.push_back(number); }
  int answer = 0;
  std::vector<CString> asked;
  std::vector<int> closed;
};

// Filled by ClientProc in order of arrival. The two vectors grow together, so entry i of each
// belongs to the same message. They are globals because a window procedure cannot reach a test's
// locals.
std::vector<UINT> g_clientMessages;
std::vector<WPARAM> g_clientFrames;

// Plays the MDI client. Both messages are recorded with the child frame from wParam, but only the
// restore is carried out, because the test afterwards asks whether the frame is still iconic. An
// activation leaves no trace but the record.
LRESULT ClientProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_MDIACTIVATE || message == WM_MDIRESTORE) {
    g_clientMessages.push_back(message);
    g_clientFrames.push_back(wParam);
    if (message == WM_MDIRESTORE) ShowWindow(reinterpret_cast<HWND>(wParam), SW_RESTORE);
    return 0;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

HWND MakeWindow(HWND parent, uint32_t style) {
  // The static initialiser registers the class on the first call only; registering the same class
  // name again would fail. Later calls reuse the stored result, so a failed registration is
  // reported by every call.
  static const bool registered = [] {
    WNDCLASS cls;
    cls.lpfnWndProc = ClientProc;
    cls.lpszClassName = u"ReportDocumentsTestWindow";
    return RegisterClass(cls);
  }();
  EXPECT_TRUE(registered);
  return CreateWindowEx(0, u"ReportDocumentsTestWindow", u"", style, 0, 0, 300, 200, parent, 0, nullptr);
}

class ReportDocuments : public testing::Test {
 protected:
  // The file has one channel and one data row, enough for LoadFile to succeed. The application is
  // set before any document exists, since documents find it through the global setter and not
  // through a constructor argument.
  void SetUp() override {
    ASSERT_TRUE(folder_.ok());
    SetDataDocApplication(&app_);
    const std::string path = folder_.path() + "/DATA01.tmn";
    ASSERT_TRUE(test::ReportTextBuilder(u"Manual Sample Data")
                    .Line({u"Model", u"M1"})
                    .Line({u"Serial No.", u"S9"})
                    .Line({u"Ch", u"CH001"})
                    .Line({u"2024/01/01 01:00:00", u"1"})
                    .WriteTo(path));
    path_ = CString(Utf8ToUtf16(path));
  }
  // The global holds a pointer to app_, a member that dies with the fixture. Clearing it here
  // keeps later tests from calling into a destroyed object; the test's own documents are gone by
  // then and have already told their close.
  void TearDown() override { SetDataDocApplication(nullptr); }

  test::TempFolder folder_{"rptdocs"};
  RecordingApplication app_;
  CString path_;
};

TEST_F(ReportDocuments, NumberZeroMatchesNothingAndTellsNothing) {
  {
    // The inner block ends the document's life before `closed` is examined, so the check after it
    // also covers what the destructor reports.
    CGRMCEXPManualtDoc doc(nullptr, 0, nullptr, 0);
    ASSERT_TRUE(doc.LoadFile(path_));
    // 0 means "no number". The document's own number is 0 here, so a plain comparison would match,
    // and every unnumbered document would answer a look-up for 0.
    EXPECT_FALSE(doc.HasDocumentNumber(0));
    EXPECT_EQ(doc.GetPathOfDocumentNumber(0), nullptr);
    EXPECT_EQ(doc.GetDocumentNumberOfPath(path_.c_str()), 0);
    EXPECT_FALSE(doc.IsDocumentPath(nullptr));
    // Without a number the frame is asked; its 0 leaves the document without one.
    doc.RequestDocumentNumber();
    // An assertion and not an expectation, because the next line indexes the first element.
    ASSERT_EQ(app_.asked.size(), 1u);
    EXPECT_EQ(app_.asked[0], path_);
    EXPECT_EQ(doc.GetDocumentNumber(), 0);
  }
  EXPECT_TRUE(app_.closed.empty());
}

TEST_F(ReportDocuments, ANumberMatchesItsPathInAnyCaseAndIsToldClosedOnce) {
  {
    // The last constructor argument is the document number, 5 here. SplitPathName gives the
    // document its path without reading anything, so R1.kar need not exist on disk.
    CGRMCEXPReportDoc report(nullptr, 0, nullptr, 5);
    report.SplitPathName(u"/data/Folder/R1.kar");
    EXPECT_TRUE(report.HasDocumentNumber(5));
    EXPECT_FALSE(report.HasDocumentNumber(6));
    // Folder and file name both differ in case from the stored path and still match. The R2.kar
    // look-up below shows that a real difference yields 0, the "no number" answer.
    EXPECT_EQ(report.GetDocumentNumberOfPath(u"/DATA/folder/r1.KAR"), 5);
    EXPECT_EQ(report.GetDocumentNumberOfPath(u"/data/Folder/R2.kar"), 0);
    ASSERT_NE(report.GetPathOfDocumentNumber(5), nullptr);
    EXPECT_EQ(CString(report.GetPathOfDocumentNumber(5)), u"/data/Folder/R1.kar");
    // A document with a number asks nothing.
    report.RequestDocumentNumber();
    EXPECT_TRUE(app_.asked.empty());
  }
  EXPECT_EQ(app_.closed, std::vector<int>{5});

  // A number the frame gives is kept and told at the close.
  app_.answer = 7;
  {
    // The document starts with number 0, so this time the request reaches the frame, and its
    // answer of 7 is adopted. `closed` is never cleared in this test, which is why the last check
    // expects 5 and 7 in the order the documents ended.
    CGRMCEXPManualtDoc doc(nullptr, 0, nullptr, 0);
    ASSERT_TRUE(doc.LoadFile(path_));
    doc.RequestDocumentNumber();
    EXPECT_EQ(doc.GetDocumentNumber(), 7);
    EXPECT_TRUE(doc.IsDocumentPath(path_.c_str()));
  }
  EXPECT_EQ(app_.closed, (std::vector<int>{5, 7}));
}

TEST_F(ReportDocuments, BringToFrontRestoresAMinimisedChild) {
  // The windows nest as main, client, frame, view. The root sits on the view, so the document has
  // to climb from there to the frame it names in the messages. All four windows share ClientProc,
  // so the record proves which frame was named and in which order, not which window received it.
  HeadlessHost host;
  HWND main = MakeWindow(nullptr, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  HWND client = MakeWindow(main, WS_CHILD | WS_VISIBLE);
  HWND frame = MakeWindow(client, WS_CHILD | WS_VISIBLE);
  HWND view = MakeWindow(frame, WS_CHILD | WS_VISIBLE);
  CGRMCEXPReportDoc doc(nullptr, 0, nullptr, 3);
  // Without a root nothing is sent.
  doc.BringToFront();
  EXPECT_TRUE(g_clientMessages.empty());
  // The pointer is not kept: constructing the root with the document is what lets the next
  // BringToFront find a window, where the call before it had none.
  new CGRoot(&doc, 0, 3, view, 0);
  ShowWindow(frame, SW_SHOWMINIMIZED);
  doc.BringToFront();
  // The restore comes before the activation, and both carry the frame's handle. The frames are
  // compared before only the message vector is cleared; g_clientFrames would hold three entries
  // after the next call.
  EXPECT_EQ(g_clientMessages, (std::vector<UINT>{WM_MDIRESTORE, WM_MDIACTIVATE}));
  EXPECT_EQ(g_clientFrames, (std::vector<WPARAM>(2, reinterpret_cast<WPARAM>(frame))));
  EXPECT_FALSE(IsIconic(frame));
  // A shown child is only activated.
  g_clientMessages.clear();
  // The restore that ClientProc carried out left the frame no longer iconic, so this call has
  // nothing to restore and sends one message instead of two.
  doc.BringToFront();
  EXPECT_EQ(g_clientMessages, std::vector<UINT>{WM_MDIACTIVATE});
  // Destroying the top window takes the nested child windows with it.
  DestroyWindow(main);
}

}  // namespace
}  // namespace ost

namespace ost {
namespace {

using F = test::ReportTextBuilder::Fields;

// The errors the views show, and no profile: the documents keep their modes to themselves.
class ErrorRecordingApplication : public IDataDocApplication {
 public:
  int ShowErrorMessage(int code) override {
    errors.push_back(code);
    return 0;
  }
  CWinAppProfile* GetProfile() override { return nullptr; }
  std::vector<int> errors;
};

class ReportViews : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder_.ok());
    SetDataDocApplication(&app_);
  }
  void TearDown() override { SetDataDocApplication(nullptr); }

  // Returns the path in the UTF-16 form the documents take. A failed write is only an expectation,
  // because gtest's fatal assertions cannot be used in a function that returns a value; the path
  // comes back either way.
  CString Write(const test::ReportTextBuilder& b, const std::string& name) {
    const std::string path = folder_.path() + "/" + name;
    EXPECT_TRUE(b.WriteTo(path));
    return CString(Utf8ToUtf16(path));
  }
  // `chId` decides whether the "Ch Id" row is present, which the Tag No command depends on. `name`
  // also sets the extension, so the same content can be opened as .tre or .kar. Each math name in
  // the block carries one figure per channel: Ave 1 and 2, Sum 3 and 4.
  CString ReportFile(bool chId, const std::string& name = "r.tre") {
    test::ReportTextBuilder b(u"Report Data", u"Version 3.02.01");
    b.Line({u"Model", u"TQ20"})
        .Line({u"Serial No.", u"S123"})
        .Line({u"File Data", u"Hourly"})
        .Line({u"Math Set", u"Ave", u"Sum"})
        .Line({u"Start Time", u"2024/03/05 00:00:00"})
        .Line({u"Ch", u"CH001", u"CH002"});
    if (chId) b.Line({u"Ch Id", u"I1", u"I2"});
    b.Line({u"Tag", u"T1", u"T2"}).Line({u"Unit", u"kWh", u"kWh"});
    b.Block(u"Hourly", u"2024/03/05 01:00:00", u"\t\t", {F{u"Ave", u"1", u"2"}, F{u"Sum", u"3", u"4"}});
    return Write(b, name);
  }
  // The name is fixed, so a second call within one test writes to the same path. A test that needs
  // both variants must finish with the first document before it makes the second file.
  CString ManualFile(bool chId) {
    test::ReportTextBuilder b(u"Manual Sample Data");
    b.Line({u"Model", u"M1"}).Line({u"Serial No.", u"S9"}).Line({u"Ch", u"CH001", u"CH002"});
    if (chId) b.Line({u"Ch Id", u"I1", u"I2"});
    b.Line({u"Tag", u"A", u"B"}).Line({u"2024/01/01 01:00:00", u"1", u"2"});
    return Write(b, "DATA01.tmn");
  }
  // The columns are named by "Demand Group Name" and there is no "Ch" row, in keeping with a
  // window that offers no channel-name commands.
  CString DemandFile() {
    return Write(test::ReportTextBuilder(u"Demand Report Data")
                     .Line({u"Model", u"D"})
                     .Line({u"Demand Group Name", u"G1", u"G2"})
                     .Line({u"Unit", u"kW", u"kW"})
                     .Block(u"Free", u"2024/01/01 00:00:00_000", u"s", {F{u"Ave", u"1", u"2"}}),
                 "x.dre");
  }
  // Deliberately without a "Ch Id" row: the Tag No test relies on the command being enabled for
  // this kind of file all the same.
  CString IntegrationFile() {
    return Write(test::ReportTextBuilder(u"Integration Report Data")
                     .Line({u"Ch", u"CH001", u"CH002"})
                     .Line({u"Tag", u"T1", u"T2"})
                     .Line({u"Unit", u"kWh", u"kWh"})
                     .Group(u"G", u"1", {u"CH001", u"CH002"}, {u"4", u"5"})
                     .Block(u"Hourly", u"2024/01/01 01:00:00", u"s", {F{u"Sum", u"1", u"2"}}),
                 "t.tri");
  }
  // The document opened, its view made without a window.
  static CRMVReportView* Open(CKtvwTSVDocBase& doc, const CString& path) {
    // The order matters: the document is loaded first, then the view is made, and OnInitialUpdate
    // builds the screen from the loaded data. The caller must not delete the view, which stays
    // reachable through the document's GetView. The screen may be missing, so callers check
    // GetReportRoot.
    EXPECT_TRUE(doc.OnOpenDocument(path));
    auto* view = static_cast<CRMVReportView*>(doc.MakeChildView(nullptr));
    view->OnInitialUpdate(nullptr);
    return view;
  }
  // The command starts enabled, so a disabled result can only come from the document. The reverse
  // proves less: a command the document leaves alone also reads as enabled, which is why the tests
  // ask HandlesCommand separately.
  static CCmdUI State(CKtvwTSVDocBase& doc, UINT id) {
    CCmdUI ui(id);
    ui.Enable(true);
    doc.OnUpdateCmdUI(ui);
    return ui;
  }

  HeadlessHost host_;
  test::TempFolder folder_{"rptviews"};
  ErrorRecordingApplication app_;
};

TEST_F(ReportViews, TitlesOfTheWindowsAndThePageHeaders) {
  CKtvwTSVManualDoc manual;
  CKtvwTSVReportDoc report;
  CKtvwTSVDemandReportDoc demand;
  CKtvwTSVTRIntegrationDoc integration;
  // The expected titles are verbatim, spacing included: the manual and report titles have no
  // blanks around the brackets, while the demand and integration titles begin with a blank and pad
  // the file name inside the brackets.
  const struct {
    CKtvwTSVDocBase* doc;
    CString path;
    const char16_t* title;
  } cases[] = {
      {&manual, ManualFile(true), u"Manual Sample File[DATA01.tmn]"},
      {&report, ReportFile(true), u"Report File[r.tre]"},
      {&demand, DemandFile(), u" Demand Monitor File [ x.dre ]"},
      {&integration, IntegrationFile(), u" Integration File [ t.tri ]"},
  };
  for (const auto& c : cases) {
    CRMVReportView* view = Open(*c.doc, c.path);
    ASSERT_NE(view->GetReportRoot(), nullptr) << CString(c.title).str().size();
    EXPECT_EQ(view->GetWindowTitle(), c.title);
    EXPECT_EQ(view->GetPrintTitle(), c.title);
    EXPECT_EQ(view->GetReportRoot()->GetDocumentTitle(), c.title);
    EXPECT_TRUE(c.doc->HasViewRoot());
    // Nothing is ever saved: Save Display Setting stays disabled.
    EXPECT_TRUE(c.doc->HandlesCommand(kCmdSaveDisplaySetting));
    EXPECT_FALSE(State(*c.doc, kCmdSaveDisplaySetting).IsEnabled());
    EXPECT_TRUE(State(*c.doc, kCmdPrint).IsEnabled());
  }
  // The demand window has no channel names.
  EXPECT_FALSE(demand.HandlesCommand(kCmdChannelNameChannel));
  EXPECT_TRUE(integration.HandlesCommand(kCmdChannelNameTagNo));
}

TEST_F(ReportViews, TagNoNeedsAChIdRowButInTheIntegrationWindow) {
  // In each row `enabled` equals `chId`, whichever document kind is used. For example {false,
  // true, false} opens a manual file without the "Ch Id" row and expects Tag No to be off.
  const struct {
    bool chId;
    bool manual;
    bool enabled;
  } cases[] = {{true, false, true}, {false, false, false}, {true, true, true}, {false, true, false}};
  for (const auto& c : cases) {
    std::unique_ptr<CKtvwTSVDocBase> doc;
    if (c.manual)
      doc = std::make_unique<CKtvwTSVManualDoc>();
    else
      doc = std::make_unique<CKtvwTSVReportDoc>();
    Open(*doc, c.manual ? ManualFile(c.chId) : ReportFile(c.chId));
    EXPECT_EQ(State(*doc, kCmdChannelNameTagNo).IsEnabled(), c.enabled) << c.chId << c.manual;
    EXPECT_TRUE(State(*doc, kCmdChannelNameTagComment).IsEnabled());
    EXPECT_TRUE(State(*doc, kCmdChannelNameChannel).IsChecked());
  }
  CKtvwTSVTRIntegrationDoc integration;
  Open(integration, IntegrationFile());
  EXPECT_TRUE(State(integration, kCmdChannelNameTagNo).IsEnabled());
  EXPECT_TRUE(integration.OnCmdMsg(kCmdChannelNameTagNo));
  // The mode numbers used in these tests are 0 for Channel, 1 for Tag No and 2 for Tag Comment.
  EXPECT_EQ(integration.GetReportDocument()->GetChannelNameMode(), 1);
  EXPECT_TRUE(State(integration, kCmdChannelNameTagNo).IsChecked());
}

TEST_F(ReportViews, ChoosingTheCurrentModeReappliesIt) {
  CKtvwTSVManualDoc doc;
  CRMVReportView* view = Open(doc, ManualFile(true));
  auto* root = CGCast<CGRMVManualRoot>(view->GetReportRoot());
  ASSERT_NE(root, nullptr);
  ASSERT_EQ(doc.GetReportDocument()->GetChannelNameMode(), 0);
  // The screen shows another mode than the document keeps; choosing the document's mode again
  // has the screen apply it.
  root->SetChannelNameMode(2);
  EXPECT_TRUE(doc.OnCmdMsg(kCmdChannelNameChannel));
  // Before the command the screen had 2 and the document 0. A command that returned early because
  // the document already held 0 would leave the screen at 2.
  EXPECT_EQ(root->GetChannelNameMode(), 0);
  EXPECT_EQ(doc.GetReportDocument()->GetChannelNameMode(), 0);
  EXPECT_TRUE(doc.OnCmdMsg(kCmdChannelNameTagComment));
  EXPECT_EQ(root->GetChannelNameMode(), 2);
  EXPECT_EQ(doc.GetReportDocument()->GetChannelNameMode(), 2);
}

TEST_F(ReportViews, AScreenThatCannotBeBuiltShowsErrorZeroAndPrintsNothing) {
  CKtvwTSVReportDoc doc;
  // Has to be called before Open, because the screen is built while Open runs. It affects the next
  // build only.
  CGRMVRoot::FailNextBuildForTest();
  CRMVReportView* view = Open(doc, ReportFile(true));
  EXPECT_EQ(app_.errors, std::vector<int>{0});
  EXPECT_EQ(view->GetReportRoot(), nullptr);
  EXPECT_FALSE(doc.HasViewRoot());
  EXPECT_TRUE(view->GetWindowTitle().IsEmpty());
  EXPECT_FALSE(State(doc, kCmdPrint).IsEnabled());
  EXPECT_FALSE(State(doc, kCmdPrintPreview).IsEnabled());
  EXPECT_FALSE(doc.OnCmdMsg(kCmdPrint));
  EXPECT_EQ(view->OnFilePrint(), 0);
  EXPECT_FALSE(view->OnFilePrintPreview());
  // A refused mode command must not change the document either, so its mode is still 0 on the next
  // line.
  EXPECT_FALSE(doc.OnCmdMsg(kCmdChannelNameTagNo));
  EXPECT_EQ(doc.GetReportDocument()->GetChannelNameMode(), 0);
}

TEST_F(ReportViews, PrintAndPreviewRunThroughTheScreen) {
  CKtvwTSVReportDoc doc;
  Open(doc, ReportFile(true));
  const std::string pdf = folder_.path() + "/printed.pdf";
  // A From of 0 with Pages keeps the dialog open; the next press prints page 1.
  SPrintDialogAnswer zero;
  zero.printer = kPdfPrinterName;
  zero.pageRange = true;
  zero.fromText = u"0";
  zero.toText = u"1";
  zero.outputFile = CString(Utf8ToUtf16(pdf));
  // The two answers differ only in the From field, so a refusal count of 1 pins the 0 as the
  // cause.
  SPrintDialogAnswer one = zero;
  one.fromText = u"1";
  CScriptedPrintDialog dialog({zero, one});
  // The scripted dialog is a local installed through a global pointer. It is taken out right after
  // the command, so nothing can reach it once the test ends.
  SetSystemPrintDialog(&dialog);
  EXPECT_TRUE(doc.OnCmdMsg(kCmdPrint));
  SetSystemPrintDialog(nullptr);
  EXPECT_EQ(dialog.refused, 1);
  // The printed file is read back as text to prove that real output was made: the window title as
  // page header, page 1 of 1, and a "Sum" label from the report block.
  const std::string text = test::RunCommand("pdftotext -layout '" + pdf + "' -");
  EXPECT_NE(text.find("Report File[r.tre]"), std::string::npos) << text;
  EXPECT_NE(text.find("1/1"), std::string::npos) << text;
  EXPECT_NE(text.find("Sum"), std::string::npos) << text;

  // The preview runs between the screen's preview state and its end.
  CRMVReportView* view = doc.GetView();
  // The command returns while the preview is still up, which is why the preview object and the
  // flag can be examined before OnClosePreview.
  EXPECT_TRUE(doc.OnCmdMsg(kCmdPrintPreview));
  ASSERT_NE(view->GetPreview(), nullptr);
  EXPECT_EQ(GetPrintPreviewFlag(), 1);
  EXPECT_TRUE(view->OnClosePreview());
  EXPECT_EQ(GetPrintPreviewFlag(), 0);
  // A window closed while its preview is shown leaves no preview behind.
  EXPECT_TRUE(doc.OnCmdMsg(kCmdPrintPreview));
  EXPECT_EQ(GetPrintPreviewFlag(), 1);
  // The document is closed without OnClosePreview. The flag is global, so if it stayed at 1 it
  // would outlive the window it belonged to.
  doc.OnCloseDocument();
  EXPECT_EQ(GetPrintPreviewFlag(), 0);
}

TEST_F(ReportViews, TheViewerOpensEachKindInAWindowOfItsTemplate) {
  // Declared before the frame so that it is destroyed after it; the frame has the strips for its
  // whole life.
  test::ToolBarStripScope strips;
  CMainFrame frame;
  ASSERT_TRUE(frame.Create(RECT{0, 0, 1200, 720}));
  // Taken before any document opens, as the reference for the later checks that child titles never
  // reach the main window.
  const CString caption = GetWindowTextString(frame.Window());
  const struct {
    CString path;
    UINT menu;
    const char16_t* title;
  } cases[] = {
      {ManualFile(false), kTSVManualTemplateId, u"Manual Sample File[DATA01.tmn]"},
      {ReportFile(true, "R2.kar"), kTSVReportTemplateId, u"Report File[R2.kar]"},
      {IntegrationFile(), kTSVIntegrationTemplateId, u" Integration File [ t.tri ]"},
      {DemandFile(), kTSVDemandTemplateId, u" Demand Monitor File [ x.dre ]"},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    // Fatal on failure, since the lines below index the active child. Each file gets its own
    // child, so after the third one the count is 3, and the newest child is the active one.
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
    // The title is the child's; the main window keeps its caption.
    EXPECT_EQ(GetWindowTextString(frame.Window()), caption);
    // Only the demand window has no channel names.
    EXPECT_EQ(frame.MenuBar().GetMenu()->FindCommand(kCmdChannelNameChannel) != nullptr,
              cases[i].menu != kTSVDemandTemplateId);
  }
  // A report file the reader refuses opens nothing and shows the read error.
  const CString broken = Write(test::ReportTextBuilder(u"Manual Sample Data").Channels(1), "broken.tre");
  EXPECT_EQ(frame.OpenDocumentFile(broken), EOpenResult::kFailed);
  EXPECT_EQ(frame.LastPostedError(), 3);
  EXPECT_EQ(frame.Client().GetCount(), std::size(cases));
  // The manual-sample file has no "Ch Id" row: Tag No stays off, through the frame too.
  EXPECT_EQ(frame.OpenDocumentFile(cases[0].path), EOpenResult::kAlreadyOpen);
  EXPECT_EQ(frame.CurrentMenuId(), kTSVManualTemplateId);
  CCmdUI tagNo(kCmdChannelNameTagNo);
  frame.UpdateCommand(tagNo);
  EXPECT_FALSE(tagNo.IsEnabled());
  EXPECT_TRUE(frame.OnCommand(kCmdChannelNameTagComment));
  CCmdUI comment(kCmdChannelNameTagComment);
  frame.UpdateCommand(comment);
  EXPECT_TRUE(comment.IsChecked());
  // The font size switch reaches the screens: Large doubles the sheet's rows, Normal restores them.
  auto* manual = dynamic_cast<CKtvwTSVDocBase*>(frame.Client().Child(size_t(frame.Client().ActiveIndex())).document);
  ASSERT_NE(manual, nullptr);
  auto* root = CGCast<CGRMVManualRoot>(manual->GetView()->GetReportRoot());
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->GetSheet()->GetRowHeight(), 16);
  EXPECT_TRUE(frame.OnCommand(kCmdFontSizeLarge));
  EXPECT_EQ(root->GetSheet()->GetRowHeight(), 32);
  EXPECT_TRUE(frame.OnCommand(kCmdFontSizeNormal));
  EXPECT_EQ(root->GetSheet()->GetRowHeight(), 16);
  EXPECT_EQ(GetWindowTextString(frame.Window()), caption);
  // Closes the active child only, so the four open documents become three.
  EXPECT_TRUE(frame.OnCommand(kCmdFileClose));
  EXPECT_EQ(frame.Client().GetCount(), 3u);
}

}  // namespace
}  // namespace ost
