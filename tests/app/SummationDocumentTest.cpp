// The shell's integration window: template 145 opening the work file of the Integration Data
// Open command, work-file names kept out of the recent list, the window's commands (Save
// Display Setting off, the channel names, Integration Data To... off while comparing), a screen
// that cannot be built, the load's boxes after the open, and printing from the view.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "app/documents/DualDocument.h"
#include "app/shell/FrameHelpers.h"
#include "app/shell/FrameMenus.h"
#include "app/frame/MainFrame.h"
#include "app/documents/SummationDocument.h"
#include "model/params/SummationOpenCond.h"
#include "integration/screens/SummationGraph.h"
#include "integration/screens/SummationLegendCursor.h"
#include "integration/screens/SummationRoot.h"
#include "model/document/DocumentCommands.h"
#include "model/document/DocumentPorts.h"
#include "platform/TextCodec.h"
#include "platform/gdi/PrintDialog.h"
#include "platform/gdi/Printer.h"
#include "platform/window/HeadlessHost.h"
#include "platform/window/Window.h"
#include "tests/app/ErrorRecordingApplication.h"
#include "tests/support/CStringPrinter.h"
#include "tests/support/SummationFolderBuilder.h"
#include "tests/support/TempFolder.h"
#include "tests/support/screen/PinnedFonts.h"
#include "tests/support/screen/ToolBarStrips.h"
#include "ui/framework/FrameworkText.h"

namespace ost {
namespace {

using test::SummationFileBuilder;
using test::SummationReportName;
using test::SummationStamp;

CString U(const std::string& s) { return Utf8ToUtf16(s); }

// One day of two channels, hour h holding h and 100 + h.
SummationFileBuilder Day(int y, int m, int d) {
  SummationFileBuilder b;
  b.Serial(u"S0001").Channels(2);
  for (int h = 1; h <= 24; ++h) {
    // Hour 24 is stamped as hour 0 of the following day: for 2021/3/5 the last row carries
    // 2021/3/6 0:00. The day is passed as d + 1 with no carry into the next month, so the tests
    // use days that are not the last of their month.
    const std::u16string stamp = h == 24 ? SummationStamp(y, m, d + 1, 0) : SummationStamp(y, m, d, h);
    b.Hour(stamp, {Utf8ToUtf16(std::to_string(h)), Utf8ToUtf16(std::to_string(100 + h))});
  }
  return b;
}

// The open conditions are one shared object that outlives a test, so the data file and the time
// range are reset along with the folder. Times set earlier may remain, but they do not count while
// the range flag is 0.
void UseFolder(const std::string& folder) {
  CSummationOpenCondManager& c = GetSummationOpenCondManager();
  c.SetFolder(U(folder).c_str());
  c.SetDataFilePath(u"");
  c.SetTimeRangeFlag(0);
}

// Plays a user who picks a folder and presses OK. A test sets folder before it sends the command;
// the shared conditions change only when DoModal runs, and runs tells how often the dialog was
// asked for.
class ScriptedOpenDialog : public IIntegrationOpenDialog {
 public:
  int DoModal() override {
    ++runs;
    UseFolder(folder);
    return IDOK;
  }
  CString GetConditionText() const override { return GetSummationOpenCondManager().GetText(); }
  std::string folder;
  int runs = 0;
};

// The command is enabled before the document is asked, so a disabled result can only be the
// document's own doing.
CCmdUI State(CDocument& doc, UINT id) {
  CCmdUI ui(id);
  ui.Enable(true);
  doc.OnUpdateCmdUI(ui);
  return ui;
}

// Holds two days of reports, an empty work folder and the shared conditions pointing at the
// reports. Tests of the whole command call MakeFrame first; the others open a document directly
// and need no template or dialog.
class SummationDocumentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(test::UsePinnedFonts());
    CGSetBaseFontSizeForLocale(0x0409);
    ASSERT_TRUE(dir_.ok());
    reports_ = dir_.path() + "/reports";
    work_ = dir_.path() + "/work";
    std::filesystem::create_directory(reports_);
    std::filesystem::create_directory(work_);
    ASSERT_TRUE(Day(2021, 3, 5).WriteTo(reports_, SummationReportName(u"ABC123", u"XYZ", 2021, 3, 5, 1, 0, 0)));
    ASSERT_TRUE(Day(2021, 3, 6).WriteTo(reports_, SummationReportName(u"ABC123", u"XYZ", 2021, 3, 6, 1, 0, 0)));
    UseFolder(reports_);
    dialog_.folder = reports_;
  }
  // These hooks are global and hold plain pointers. TearDown runs before the fixture's members are
  // destroyed, so the pointer to dialog_ is dropped while the dialog still exists, and nothing
  // leaks into the next test.
  void TearDown() override {
    SetIntegrationOpenDialog(nullptr);
    SetSummationShell(nullptr);
    SetDataDocApplication(nullptr);
  }
  // The frame with the integration template and the scripted open dialog.
  void MakeFrame() {
    ASSERT_TRUE(frame_.Create(RECT{0, 0, 1200, 720}));
    frame_.SetWorkFolder(work_);
    InstallSummationDisplay(frame_);
    SetIntegrationOpenDialog(&dialog_);
  }
  // Null when no document is active and also when the active one is of another type.
  CSummationDocment* Active() const { return dynamic_cast<CSummationDocment*>(frame_.Client().ActiveDocument()); }
  // The file is created empty. What the window shows comes from the folder in the shared
  // conditions, not from the file that is opened.
  std::string Placeholder(const std::string& name) const {
    const std::string path = dir_.path() + "/" + name;
    std::ofstream(path).flush();
    return path;
  }
  // A document opened on a placeholder, its view made without a window.
  static CSummationView* Open(CSummationDocment& doc, const std::string& path) {
    // EXPECT and not ASSERT, because gtest allows ASSERT only in functions that return void.
    // Callers do not delete the returned view and use it only while doc is alive.
    EXPECT_TRUE(doc.OnOpenDocument(U(path)));
    doc.SetPathName(U(path), false);
    auto* view = static_cast<CSummationView*>(doc.MakeChildView(nullptr));
    view->OnInitialUpdate(nullptr);
    return view;
  }

  // Members are destroyed in reverse order: the frame goes first, while the host, the tool bar
  // strips and the dialog still exist, and the temporary folder goes last.
  test::TempFolder dir_{"summation_document"};
  std::string reports_, work_;
  ScriptedOpenDialog dialog_;
  test::ToolBarStripScope strips_;
  HeadlessHost host_{SIZE{1280, 800}};
  CMainFrame frame_;
};

TEST_F(SummationDocumentTest, WorkFileNamesStayOutOfTheRecentList) {
  // The mark counts only at the start of the last path component, with or without an extension.
  // "/d/~!~x/a.ESD" has it on a folder and "/d/~!.ESD" lacks the third character, so neither is a
  // work file.
  const struct {
    const char* path;
    bool work;
  } names[] = {{"/d/~!~a.ESD", true},  {"~!~.esd", true},    {"/d/~!~", true},
               {"/d/x~!~.ESD", false}, {"/d/~!.ESD", false}, {"/d/~!~x/a.ESD", false}};
  for (const auto& n : names) EXPECT_EQ(IsWorkFileName(U(n.path)), n.work) << n.path;

  MakeFrame();
  // All three open and keep their path; only x~!~.ESD, where the mark is not at the start, reaches
  // the recent list.
  for (const char* name : {"~!~a.ESD", "~!~.esd", "x~!~.ESD"}) {
    ASSERT_EQ(frame_.OpenDocumentFile(U(Placeholder(name))), EOpenResult::kOpened) << name;
    ASSERT_NE(Active(), nullptr) << name;
    EXPECT_EQ(Active()->GetPathName(), U(dir_.path() + "/" + name));
  }
  ASSERT_EQ(frame_.RecentFiles().size(), 1u);
  EXPECT_EQ(frame_.RecentFiles()[0], U(dir_.path() + "/x~!~.ESD"));
}

TEST(SummationOpenConditionText, TheTimesCountOnlyWithTheRangeOn) {
  CSummationOpenCondManager a, b;
  a.SetFolder(u"/r");
  b.SetFolder(u"/r");
  a.SetTimes(100, 200);
  b.SetTimes(300, 400);
  EXPECT_EQ(a.GetText(), b.GetText());
  a.SetTimeRangeFlag(1);
  b.SetTimeRangeFlag(1);
  EXPECT_NE(a.GetText(), b.GetText());
  // The folder stands first, and the range flag and both times stand last.
  EXPECT_EQ(a.GetText(), CString(u"/r\n\n1 100 200"));
  // The times are made equal again first, so the data file is the only difference left; after it
  // is cleared, only the letter case of the folder differs.
  b.SetTimes(100, 200);
  b.SetDataFilePath(u"/d.tsd");
  EXPECT_NE(a.GetText(), b.GetText());
  b.SetDataFilePath(u"");
  b.SetFolder(u"/R");
  EXPECT_NE(a.GetText(), b.GetText()) << "compared with letter case";
}

TEST_F(SummationDocumentTest, IntegrationDataOpenShowsTheWindowOnceAndItsMenu) {
  MakeFrame();
  const CString caption = GetWindowTextString(frame_.Window());
  ASSERT_TRUE(frame_.OnCommand(kCmdIntegrationDataOpen));
  CSummationDocment* doc = Active();
  ASSERT_NE(doc, nullptr);
  ASSERT_TRUE(doc->HasViewRoot());
  EXPECT_EQ(frame_.CurrentMenuId(), kSummationTemplateId);
  // The title is built from the folder of the reports, not from the name of the work file.
  EXPECT_EQ(frame_.Client().Child(size_t(frame_.Client().ActiveIndex())).title,
            U("Integration data - [" + reports_ + "]"));
  EXPECT_EQ(GetWindowTextString(frame_.Window()), caption) << "the main window keeps its caption";
  EXPECT_TRUE(std::filesystem::is_empty(work_)) << "the work file goes";
  EXPECT_TRUE(frame_.RecentFiles().empty());
  EXPECT_EQ(doc->GetSummationDoc()->GetGroupCount(), 1);
  // -1 means that no error box was posted.
  EXPECT_EQ(frame_.LastPostedError(), -1);

  CCmdUI save(kCmdSummationSaveDisplay);
  save.Enable(true);
  frame_.UpdateCommand(save);
  EXPECT_FALSE(save.IsEnabled());
  CCmdUI print(kCmdPrint);
  frame_.UpdateCommand(print);
  EXPECT_TRUE(print.IsEnabled());

  // The same conditions bring it forward; another folder opens a second window.
  ASSERT_TRUE(frame_.OnCommand(kCmdIntegrationDataOpen));
  EXPECT_EQ(frame_.Client().GetCount(), 1u);
  const std::string other = dir_.path() + "/other";
  std::filesystem::create_directory(other);
  ASSERT_TRUE(Day(2021, 4, 1).WriteTo(other, SummationReportName(u"ABC123", u"XYZ", 2021, 4, 1, 1, 0, 0)));
  dialog_.folder = other;
  ASSERT_TRUE(frame_.OnCommand(kCmdIntegrationDataOpen));
  EXPECT_EQ(frame_.Client().GetCount(), 2u);
  EXPECT_NE(Active(), doc);
  // The dialog runs for every command, even when an open window is only brought forward: three
  // commands give three runs but two windows.
  EXPECT_EQ(dialog_.runs, 3);
}

TEST_F(SummationDocumentTest, TheLoadsBoxFollowsTheOpenInsteadOfTheOpensOwn) {
  MakeFrame();
  // The rows share one frame and depend on their order. The box number and the window count carry
  // over, so the last row still sees the 4 of the row before it. The work folder serves as a
  // folder without reports because SetUp leaves it empty.
  const struct {
    const char* name;
    std::string folder;
    int box;
    size_t windows;
  } cases[] = {
      {"no folder", dir_.path() + "/missing", 6, 0},
      {"no report file", work_, 4, 0},
      {"a readable folder", reports_, 4, 1},  // no new box: the last one stays
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    dialog_.folder = c.folder;
    ASSERT_TRUE(frame_.OnCommand(kCmdIntegrationDataOpen));
    EXPECT_EQ(frame_.LastPostedError(), c.box);
    EXPECT_EQ(frame_.Client().GetCount(), c.windows);
  }
  // What a load elsewhere left (a cancelled one) does not silence the next open's box.
  GetSummationLoadReport().ClearShowLoadMessages();
  dialog_.folder = dir_.path() + "/missing";
  ASSERT_TRUE(frame_.OnCommand(kCmdIntegrationDataOpen));
  // The last box was 4, so this 6 must come from the open just made.
  EXPECT_EQ(frame_.LastPostedError(), 6);
  // A cancelled load shows nothing.
  GetSummationLoadReport().SetLoadResult(kSummationNoDay);
  // Clearing after the result was set drops it, so Take has nothing to report and returns -1.
  GetSummationLoadReport().ClearShowLoadMessages();
  EXPECT_EQ(GetSummationLoadReport().Take(), -1);
  GetSummationLoadReport().SetLoadResult(kSummationDataFileMismatch);
  EXPECT_EQ(GetSummationLoadReport().Take(), 42);
  // Take hands a result out once: 42 the first time, then -1, so the same box is not shown twice.
  EXPECT_EQ(GetSummationLoadReport().Take(), -1);
}

TEST_F(SummationDocumentTest, ChannelNameCommandsCheckOneAndTheLegendFollows) {
  // Declared before doc so that it is destroyed after it: the document can still reach the
  // application while it goes. TearDown clears the global pointer only after the test body has
  // ended.
  test::ErrorRecordingApplication app;
  SetDataDocApplication(&app);
  CSummationDocment doc;
  CSummationView* view = Open(doc, Placeholder("~!~a.ESD"));
  ASSERT_NE(view->GetSummationRoot(), nullptr);
  CGSummationLegendCursor* legend = view->GetSummationRoot()->GetGraph()->GetLegendCursor();
  ASSERT_NE(legend, nullptr);
  // Skips empty labels and returns the first text found, or an empty one when no label has any.
  const auto firstName = [&] {
    CString text;
    for (CGSummationLegendLabel* label : legend->GetLabels(0)) {
      label->GetText(&text);
      if (!text.IsEmpty()) return text;
    }
    return text;
  };
  // The plain channel name comes last, so the legend has to switch back to it after two other
  // modes. After each step exactly one of the three commands may be checked.
  const struct {
    UINT command;
    const char16_t* shown;
  } steps[] = {
      {kCmdChannelNameTagComment, u"TagCH002"}, {kCmdChannelNameTagNo, u"IDCH002"}, {kCmdChannelNameChannel, u"CH002"}};
  for (const auto& s : steps) {
    ASSERT_TRUE(doc.OnCmdMsg(s.command));
    for (UINT id : {kCmdChannelNameChannel, kCmdChannelNameTagNo, kCmdChannelNameTagComment}) {
      const CCmdUI ui = State(doc, id);
      EXPECT_TRUE(ui.IsEnabled());
      EXPECT_EQ(ui.IsChecked(), id == s.command) << s.command << " " << id;
    }
    EXPECT_EQ(firstName(), s.shown);
  }
  EXPECT_TRUE(app.errors.empty());
}

TEST_F(SummationDocumentTest, IntegrationDataToIsOffWhileComparing) {
  CSummationDocment doc;
  Open(doc, Placeholder("~!~a.ESD"));
  EXPECT_TRUE(State(doc, kCmdIntegrationDataTo).IsEnabled());
  EXPECT_FALSE(State(doc, kCmdSummationSaveDisplay).IsEnabled());
  // Comparing turns off only Integration Data To...; Save Display Setting is off in both states.
  doc.GetSummationDoc()->SetCompare(true);
  EXPECT_FALSE(State(doc, kCmdIntegrationDataTo).IsEnabled());
  EXPECT_FALSE(State(doc, kCmdSummationSaveDisplay).IsEnabled());
  doc.GetSummationDoc()->SetCompare(false);
  EXPECT_TRUE(State(doc, kCmdIntegrationDataTo).IsEnabled());
}

// A view whose screen cannot be built.
class NoScreenView : public CSummationView {
 public:
  using CSummationView::CSummationView;
  // A null root is how a failed screen is reported; the view itself still exists, so the calls
  // that follow have to cope without a root.
  std::unique_ptr<CGZRRoot> CreateRoot(CGCore*) override { return nullptr; }
};
class NoScreenDocument : public CSummationDocment {
 protected:
  // Supplies the view that MakeChildView hands to Open, whose static_cast holds because
  // NoScreenView derives from CSummationView.
  std::unique_ptr<CSummationView> CreateView(HWND frame) override {
    return std::make_unique<NoScreenView>(GetSummationDoc(), frame);
  }
};

TEST_F(SummationDocumentTest, AScreenThatCannotBeBuiltShowsErrorZeroOnce) {
  test::ErrorRecordingApplication app;
  SetDataDocApplication(&app);
  NoScreenDocument doc;
  CSummationView* view = Open(doc, Placeholder("~!~a.ESD"));
  EXPECT_EQ(view->GetZrRoot(), nullptr);
  EXPECT_FALSE(doc.HasViewRoot());
  EXPECT_TRUE(view->GetWindowTitle().IsEmpty());
  // Paints, commands and notifications forward nothing and show nothing more.
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  view->OnDraw(dc, RECT{0, 0, 640, 480}, SFrameLook{});
  EXPECT_FALSE(State(doc, kCmdPrint).IsEnabled());
  EXPECT_FALSE(State(doc, kCmdPrintPreview).IsEnabled());
  EXPECT_TRUE(doc.OnCmdMsg(kCmdChannelNameTagComment));
  // The naming mode belongs to the document, so the command succeeds and changes it even without a
  // screen.
  EXPECT_EQ(doc.GetSummationDoc()->GetChannelNameMode(), 2);
  // Has no answers to give and records each request; an empty list afterwards shows that printing
  // stopped before the dialog.
  CScriptedPrintDialog dialog({});
  SetSystemPrintDialog(&dialog);
  EXPECT_FALSE(doc.OnCmdMsg(kCmdPrint));
  EXPECT_FALSE(doc.OnCmdMsg(kCmdPrintPreview));
  // TearDown does not reset this hook, so it is cleared here, before the local dialog goes. The
  // checks in between are EXPECTs, which do not return early and skip this line.
  SetSystemPrintDialog(nullptr);
  EXPECT_TRUE(dialog.requests.empty());
  doc.NotifyFramework(295);
  // Compared last so that it covers the open, the paint, the commands and the notification
  // together: one error 0 for all of them.
  EXPECT_EQ(app.errors, std::vector<int>{0});
}

TEST_F(SummationDocumentTest, PrintFromTheViewWritesTheGraphAndTablePages) {
  CSummationDocment doc;
  CSummationView* view = Open(doc, Placeholder("~!~a.ESD"));
  ASSERT_NE(view->GetZrRoot(), nullptr);
  const std::string pdf = dir_.path() + "/printed.pdf";
  // A single scripted answer, so the print command may ask exactly once; it sends the output to a
  // PDF file in the test's folder.
  SPrintDialogAnswer press;
  press.printer = kPdfPrinterName;
  press.outputFile = U(pdf);
  CScriptedPrintDialog dialog({press});
  SetSystemPrintDialog(&dialog);
  EXPECT_TRUE(doc.OnCmdMsg(kCmdPrint));
  SetSystemPrintDialog(nullptr);
  ASSERT_EQ(dialog.requests.size(), 1u);
  const std::string info = test::RunCommand("pdfinfo '" + pdf + "' 2>&1");
  EXPECT_TRUE(std::regex_search(info, std::regex("\nPages: +2\n"))) << info;
  // Both sides count the blanks between "Pages:" and its value, where 7 is the length of the label
  // with its leading line break. For "\nPages:   2\n" each side gives 3; they agree only if the
  // first character after the blanks is a 2.
  EXPECT_EQ(
      info.substr(info.find("\nPages:") + 7, info.find('\n', info.find("\nPages:") + 1) - info.find("\nPages:") - 7)
          .find_first_not_of(' '),
      info.find("2", info.find("\nPages:")) - info.find("\nPages:") - 7)
      << info;
  const std::string text = test::RunCommand("pdftotext -layout '" + pdf + "' - 2>&1");
  EXPECT_NE(text.find("2021/03/05 23:00"), std::string::npos) << text;
  EXPECT_NE(text.find("1/2"), std::string::npos) << text;
  // The second channel at hour 24 holds 100 + 24 = 124, printed with two decimals.
  EXPECT_NE(text.find("124.00"), std::string::npos) << text;
}

}  // namespace
}  // namespace ost
