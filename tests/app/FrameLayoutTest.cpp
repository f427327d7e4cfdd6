// The main frame's view layouts, its further documents (superimposed display, integration) with
// their commands and work files, and the process-wide frame helpers.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/shell/DisplayOptions.h"
#include "app/shell/FrameDocuments.h"
#include "app/shell/FrameHelpers.h"
#include "app/frame/FrameLayout.h"
#include "app/shell/FrameMenus.h"
#include "app/views/ListView.h"
#include "app/documents/SummationDocument.h"
#include "app/frame/MainFrame.h"
#include "app/commands/ViewCommands.h"
#include "app/views/ViewerGraphView.h"
#include "app/shell/ViewerPrintDialogs.h"
#include "app/views/ZrView.h"
#include "dialogs/PrintSettingDlg.h"
#include "model/document/DataDoc.h"
#include "model/document/DocumentCommands.h"
#include "model/document/DocumentPorts.h"
#include "model/lists/DocumentLists.h"
#include "model/params/AppSettings.h"
#include "model/params/PrintParam.h"
#include "platform/TextCodec.h"
#include "platform/window/HeadlessHost.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/VirtualKeys.h"
#include "screens/ListRoot.h"
#include "tests/app/sample/SampleFile.h"
#include "tests/support/CStringPrinter.h"
#include "tests/support/ScriptedFileAccess.h"
#include "tests/support/TempFolder.h"
#include "tests/support/screen/PinnedFonts.h"
#include "tests/support/screen/ToolBarStrips.h"
#include "ui/framework/FrameworkText.h"
#include "ui/framework/ResourceCaches.h"

namespace ost {
namespace {

// Turns the UTF-8 paths the test builds into the UTF-16 strings the frame takes.
CString U(const std::string& s) { return CString(Utf8ToUtf16(s)); }

// What the fake further documents heard.
struct SHeard {
  std::vector<int> codes;
  std::vector<int> trigFlags;
  std::vector<CString> openedPaths;
  // Noted inside OnOpenDocument, the only time the work file can be seen: the frame's commands
  // have deleted it by the time they return.
  bool fileExistedAtOpen = false;
};

// Writes what it is told into the fixture's record and not into itself, so a test can read it
// without reaching into the document, even after that has closed.
class FakeDual : public IFrameDualDoc {
 public:
  explicit FakeDual(SHeard& heard) : heard_(heard) {}
  void Notify(int code) override { heard_.codes.push_back(code); }
  // Index 0 gives the first source and every other index the second. Both start as null, which
  // stands for a superimposed display without data files.
  CGDataDoc* GetSourceDoc(int index) const override { return sources[index == 0 ? 0 : 1]; }
  // The two densities differ so that the test can tell the two grid buttons apart: with 4 here and
  // 2 for the time axis it expects items 3 and 2.
  int GetYAxisGridDensity() const override { return 4; }
  int GetTimeAxisGridDensity() const override { return 2; }
  void SetTrigMarkShow(int flag) override { heard_.trigFlags.push_back(flag); }
  CGDataDoc* sources[2] = {nullptr, nullptr};

 private:
  SHeard& heard_;
};

// Stands in for a superimposed display without reading any file. The refusal is copied when the
// document is made, so changing the fixture's flag affects only documents made later.
class FakeDualDocument : public CDualDocument {
 public:
  FakeDualDocument(SHeard& heard, bool refuse) : heard_(heard), dual_(heard), refuse_(refuse) {}
  bool OnOpenDocument(const CString& path) override {
    heard_.openedPaths.push_back(path);
    heard_.fileExistedAtOpen = std::filesystem::exists(Utf16ToUtf8(path.view()));
    return !refuse_;
  }
  IFrameDualDoc* GetDualDoc() const override { return &dual_; }

 private:
  SHeard& heard_;
  // Mutable because the const GetDualDoc hands out a pointer through which the frame may change
  // the display.
  mutable FakeDual dual_;
  bool refuse_;
};

// Keeps its own copy of the conditions chosen in the dialog when it was made. Later changes to the
// dialog leave an open document's text alone, and that text is what a new choice is compared with.
class FakeSummationDocument : public CSummationDocment {
 public:
  FakeSummationDocument(SHeard& heard, CString conditions, bool refuse)
      : heard_(heard), conditions_(std::move(conditions)), refuse_(refuse) {}
  bool OnOpenDocument(const CString& path) override {
    heard_.openedPaths.push_back(path);
    heard_.fileExistedAtOpen = std::filesystem::exists(Utf16ToUtf8(path.view()));
    return !refuse_;
  }
  CString GetOpenConditionText() const override { return conditions_; }
  void NotifyFramework(int code) override { heard_.codes.push_back(code); }

 private:
  SHeard& heard_;
  CString conditions_;
  bool refuse_;
};

// Opens whatever it is given, so the TLOG test needs a file that exists but no valid contents.
class FakeTLogDocument : public CKtvwTLogDoc {
 public:
  bool OnOpenDocument(const CString&) override { return true; }
};

// Answers at once with what the test has set. The run count shows whether a command asked the user
// at all, also when the answer was to cancel.
class FakeOpenDialog : public IIntegrationOpenDialog {
 public:
  int DoModal() override {
    ++runs;
    return answer;
  }
  CString GetConditionText() const override { return conditions; }
  int answer = IDOK;
  int runs = 0;
  CString conditions = u"2026/01/01 daily";
};

// Counts into an outside number because the list windows own these dialogs, and the test wants one
// total over all of them.
class FakeFilterDialog : public IOperateLogFilterDialog {
 public:
  explicit FakeFilterDialog(int& hides) : hides_(hides) {}
  void SetKind(int) override {}
  void ShowAt(const RECT&) override {}
  void Hide() override { ++hides_; }

 private:
  int& hides_;
};
// At file level so that the dialog maker's lambda needs no capture, and so that the count outlives
// every list window whose dialog refers to it.
int g_filterHides = 0;

SScriptedLogEntry LogEntry(int number, int64_t seconds) {
  SScriptedLogEntry e;
  ClearRecord(e.record);
  e.record.recordKind = 1;
  e.record.entryValue = 0xFFFF;
  e.record.time = {seconds, 0, 1000};
  e.record.entryInt = number;
  e.record.operationKind = 1;
  e.record.operationCode = 0x120301;
  SetWideField(e.record.user, u"op");
  return e;
}

class FrameLayoutTest : public ::testing::Test {
 protected:
  // The frame must exist before it is given a work folder and templates, and the work folder is
  // made on disk first because the commands create files in it. The template lambdas read refuse_
  // and dialog_ each time a document is made, so a test can change both between two commands.
  void SetUp() override {
    ASSERT_TRUE(test::UsePinnedFonts());
    CGSetBaseFontSizeForLocale(0x0409);
    CGSetDefaultFontFace(u"Arial");
    CGSetDefaultCharset(0);
    ASSERT_TRUE(dir_.ok());
    sample_ = dir_.path() + "/sample.tsd";
    work_ = dir_.path() + "/private";
    std::filesystem::create_directory(work_);
    ASSERT_TRUE(test::WriteFile(sample_.c_str(), test::BuildNktFile(test::SampleDisplayFile())));
    ASSERT_TRUE(frame_.Create(RECT{0, 0, 1200, 720}));
    frame_.SetWorkFolder(work_);
    frame_.AddDocumentTemplate(
        std::make_unique<CDocTemplate>(580, u"\nSuperimposed\nSuperimposed\nSuperimposed File(*.OVD)\n.OVD\n",
                                       [this] { return std::make_unique<FakeDualDocument>(dualHeard_, refuse_); }));
    frame_.AddDocumentTemplate(std::make_unique<CDocTemplate>(
        575, u"\nIntegration\nIntegration\nIntegration File(*.ESD)\n.ESD\n",
        [this] { return std::make_unique<FakeSummationDocument>(sumHeard_, dialog_.conditions, refuse_); }));
    SetIntegrationOpenDialog(&dialog_);
  }
  // These settings are process-wide and would outlive the fixture: the dialog pointer leads to a
  // member, and some of the makers capture a test's locals by reference. They are cleared before
  // any of those objects goes.
  void TearDown() override {
    SetIntegrationOpenDialog(nullptr);
    SetPrintSettingDialogMaker(nullptr);
    SetMarkInfoDialogMaker(nullptr);
    SetOperateLogFilterDialogMaker(nullptr);
  }

  // Copies the sample to a path that does not exist yet, because opening a path that is already
  // open would only activate its document. The result is the active document, or null when that is
  // not a data document.
  CViewerDoc* OpenSample(const std::string& path) {
    if (path != sample_ && !std::filesystem::exists(path)) std::filesystem::copy_file(sample_, path);
    EXPECT_EQ(frame_.OpenDocumentFile(U(path)), EOpenResult::kOpened);
    return dynamic_cast<CViewerDoc*>(frame_.Client().ActiveDocument());
  }
  // Goes from the top window down, so the active window's kind comes first, the order in which a
  // saved layout lists them too.
  std::vector<int> ChildKinds() const {
    std::vector<int> kinds;
    for (size_t index : frame_.Client().ZOrderFromTop()) kinds.push_back(frame_.GetViewKind(index));
    return kinds;
  }
  // The files the frame's commands left in the work folder.
  std::vector<std::string> WorkFiles() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(work_)) names.push_back(entry.path().filename());
    return names;
  }
  int ChildOf(const CDocument* doc) const { return frame_.Client().FindDocument(doc); }
  // Counts windows and not documents: a document with two child windows would count twice.
  size_t CountChildren(bool (*is)(const CDocument*)) const {
    size_t n = 0;
    for (size_t i = 0; i < frame_.Client().GetCount(); ++i) n += is(frame_.Client().Child(i).document) ? 1 : 0;
    return n;
  }

  test::ToolBarStripScope strips_;
  test::TempFolder dir_{"framelayout"};
  std::string sample_, work_;
  HeadlessHost host_{SIZE{1280, 800}};
  SHeard dualHeard_, sumHeard_;
  FakeOpenDialog dialog_;
  bool refuse_ = false;
  // Declared last and so destroyed first. Documents still open in the frame refer to the records
  // above, and its windows need host_, so a member the frame uses must not be moved below it.
  CMainFrame frame_;
};

bool IsDual(const CDocument* d) { return dynamic_cast<const CDualDocument*>(d) != nullptr; }
bool IsSummation(const CDocument* d) { return dynamic_cast<const CSummationDocment*>(d) != nullptr; }

TEST_F(FrameLayoutTest, TheLayoutListsTheDocumentsOwnViewsActiveFirst) {
  CViewerDoc* first = OpenSample(sample_);
  ASSERT_NE(first, nullptr);
  ASSERT_TRUE(frame_.OpenListView(first));
  ASSERT_EQ(ChildKinds(), (std::vector<int>{kLayoutList, kLayoutGraph}));
  const SSavedWindowLayout layout = frame_.CollectViewLayout();
  ASSERT_EQ(layout.count, 2);
  EXPECT_EQ(layout.kinds[0], kLayoutList);
  EXPECT_EQ(layout.kinds[1], kLayoutGraph);
  // The layout runs from the top window down, while Child counts in the order of opening. The
  // graph was opened first, so it is child 0 but layout entry 1, and the list is child 1 but entry
  // 0.
  EXPECT_EQ(layout.placements[0].rcNormalPosition, frame_.Client().Child(1).rect);
  EXPECT_EQ(layout.placements[1].rcNormalPosition, frame_.Client().Child(0).rect);
  EXPECT_EQ(layout.placements[0].showCmd, uint32_t(SW_SHOWNORMAL));

  // Another document's window on top: each document's layout holds only its own views, and the
  // frame's own collection is the active document's.
  CViewerDoc* second = OpenSample(dir_.path() + "/second.tsd");
  ASSERT_NE(second, nullptr);
  // The second document has only its graph window, so one entry shows that the first document's
  // two windows are left out.
  EXPECT_EQ(frame_.CollectViewLayout().count, 1);
  EXPECT_EQ(GetDataDocCommandHost().GetCurrentLayout(*first->GetDataDoc()), layout);
  EXPECT_EQ(GetDataDocCommandHost().GetCurrentLayout(*second->GetDataDoc()).kinds[0], kLayoutGraph);

  // The open took the graph window alone as the document's layout: the list window opened
  // since is a change, which marks the document modified when it is asked.
  CGDataDoc& data = *first->GetDataDoc();
  EXPECT_EQ(data.IsWindowLayoutKnown(), 1);
  EXPECT_FALSE(data.IsModified());
  EXPECT_TRUE(data.IsWindowLayoutChanged());
  EXPECT_TRUE(data.IsModified());

  // The other document's window and then the list window closed: the windows are the stored
  // layout again, no change.
  frame_.CloseDocument(1);
  frame_.CloseChild(size_t(frame_.Client().ActiveIndex()));  // the list window goes
  EXPECT_EQ(ChildKinds(), (std::vector<int>{kLayoutGraph}));
  EXPECT_FALSE(GetDataDocApplication().IsWindowLayoutChanged(data));
  ASSERT_TRUE(frame_.OpenListView(first));
  EXPECT_TRUE(GetDataDocApplication().IsWindowLayoutChanged(data));
}

// A sheet window: a view hosting a root of the class registered as the sheet root.
class SheetRootStandIn : public CGZRRoot {
  CG_CLASS(SheetRootStandIn, CGZRRoot)

 public:
  explicit SheetRootStandIn(CGCore* doc) : CGZRRoot(doc, 0, 3, nullptr, nullptr, 0) {}
};

// The root carries the data document the view belongs to. With a null document the view is still a
// sheet, but no part of any document's layout.
class SheetViewStandIn : public CZrView {
 public:
  explicit SheetViewStandIn(CGDataDoc* doc) { SetRoot(std::make_unique<SheetRootStandIn>(doc)); }
};

TEST_F(FrameLayoutTest, GraphAndSheetViewsGiveTwoEntriesAndAMissingSheetClosesNothing) {
  // The registration of the sheet's root class is process-wide, so the one in force is kept here
  // and put back at the end of the test.
  const CGClassDesc* before = GetViewRootClass(EViewRoot::kSheet);
  SetViewRootClass(EViewRoot::kSheet, &SheetRootStandIn::kClassDesc);
  CViewerDoc* doc = OpenSample(sample_);
  ASSERT_NE(doc, nullptr);
  CGDataDoc* data = doc->GetDataDoc();
  {
    // The frame's graph child, then a sheet child on top of it.
    SheetViewStandIn sheet(data);
    SheetViewStandIn otherClass(nullptr);
    // A separate client area, so the test can choose the children and their order without changing
    // the frame's own: the graph is child 0, the foreign sheet child 1 and the sheet child 2 on
    // top.
    CMDIClient client;
    client.Layout(RECT{0, 0, 800, 600});
    client.AddChild(doc, frame_.Client().Child(0).view, u"graph");
    client.AddChild(doc, &otherClass, u"another document's sheet");
    client.AddChild(doc, &sheet, u"sheet");
    EXPECT_EQ(GetViewKind(&sheet), kLayoutSheet);
    EXPECT_EQ(GetViewKind(nullptr), -1);
    const SSavedWindowLayout layout = CollectViewLayout(client, data);
    // Three children give two entries: the foreign sheet belongs to no data document and is passed
    // over.
    ASSERT_EQ(layout.count, 2);
    EXPECT_EQ(layout.kinds[0], kLayoutSheet);
    EXPECT_EQ(layout.kinds[1], kLayoutGraph);
    EXPECT_EQ(layout.placements[0].rcNormalPosition, client.Child(2).rect);
    EXPECT_EQ(CollectViewLayout(client, nullptr).count, 0);

    SSavedWindowLayout onlySheet, onlyGraph;
    onlySheet.count = onlyGraph.count = 1;
    onlySheet.kinds[0] = kLayoutSheet;
    onlyGraph.kinds[0] = kLayoutGraph;
    // The result is the index of the child to close, or -1 for none. A layout with only the sheet
    // lacks the graph, which is child 0.
    EXPECT_EQ(FindViewNotInLayout(client, data, onlySheet), 0) << "the graph child closes";
    EXPECT_EQ(FindViewNotInLayout(client, data, onlyGraph), -1) << "a missing sheet closes nothing";
    // A count past the record's slots is read as the slots.
    SSavedWindowLayout broken = onlySheet;
    // With the count cut to the record's size, the untouched slots are read as entries too. The
    // graph no longer counts as missing, so the answer is -1 where the same record with a count of
    // 1 gave 0.
    broken.count = 99;
    EXPECT_EQ(FindViewNotInLayout(client, data, broken), -1);
  }
  SetViewRootClass(EViewRoot::kSheet, before);
}

// Each case opens the graph and the list, then applies a layout by its kinds alone. Only a layout
// that names the list and not the graph closes something. An empty layout closes nothing, and one
// without the list leaves the list open.
TEST_F(FrameLayoutTest, ARestoredLayoutWithoutTheGraphClosesTheGraphOnly) {
  struct Case {
    const char* name;
    std::vector<int> given;
    std::vector<int> left;  // the kinds of the children left, active first
  };
  const Case cases[] = {
      {"only the list", {kLayoutList}, {kLayoutList}},
      {"only the graph", {kLayoutGraph}, {kLayoutList, kLayoutGraph}},  // a missing list closes nothing
      {"both", {kLayoutGraph, kLayoutList}, {kLayoutList, kLayoutGraph}},
      {"none", {}, {kLayoutList, kLayoutGraph}},  // the graph is not the first missing kind
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CViewerDoc* doc = OpenSample(sample_);
    ASSERT_NE(doc, nullptr);
    ASSERT_TRUE(frame_.OpenListView(doc));
    SSavedWindowLayout given;
    // The count serves as the next free slot and ends as the number of entries: graph and list
    // fill slots 0 and 1 and leave a count of 2.
    for (int kind : c.given) given.kinds[size_t(given.count++)] = kind;
    GetDataDocCommandHost().ApplyFrameLayout(*doc->GetDataDoc(), given);
    EXPECT_EQ(ChildKinds(), c.left);
    ASSERT_EQ(frame_.DocumentCount(), 1u) << "the document stays with its other view";
    EXPECT_EQ(doc->Views().size(), c.left.size());
    // Closes the document so that the next case opens it anew with both windows; opening a path
    // still open would only bring it forward.
    frame_.CloseDocument(0);
  }
}

// Here the document has just its graph window when the layout is restored, so the list window must
// be opened by the restore itself. The saved record names kinds and no placements, which is why
// only the kinds and their order are compared.
TEST_F(FrameLayoutTest, ASavedLayoutIsRestoredOverTheFramesChildren) {
  struct Case {
    const char* name;
    std::vector<int> saved;  // active first
    std::vector<int> shown;
  };
  const Case cases[] = {
      {"list over graph", {kLayoutList, kLayoutGraph}, {kLayoutList, kLayoutGraph}},
      {"graph over list", {kLayoutGraph, kLayoutList}, {kLayoutGraph, kLayoutList}},
      {"the list alone", {kLayoutList}, {kLayoutList}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CViewerDoc* doc = OpenSample(sample_);
    ASSERT_NE(doc, nullptr);
    SSavedWindowLayout saved;
    for (int kind : c.saved) saved.kinds[size_t(saved.count++)] = kind;
    doc->GetDataDoc()->SetSavedWindowLayout(saved);
    doc->GetDataDoc()->RestoreWindowLayout();
    EXPECT_EQ(ChildKinds(), c.shown);
    // The children keep the frame's cascade: the layout saved from it again reads unchanged.
    doc->GetDataDoc()->SetSavedWindowLayout(frame_.CollectViewLayout());
    EXPECT_FALSE(doc->GetDataDoc()->IsWindowLayoutChanged());
    frame_.CloseDocument(0);
  }
}

TEST_F(FrameLayoutTest, SuperimposedDisplayOpensOnceFromAWorkFileThatGoes) {
  CViewerDoc* doc = OpenSample(sample_);
  ASSERT_NE(doc, nullptr);
  WINDOWPLACEMENT placement{};
  // A marker value: when there is no superimposed display, the call must return false and leave
  // the caller's structure as it was.
  placement.showCmd = 77;
  EXPECT_FALSE(frame_.GetSuperimposedPlacement(placement));
  EXPECT_EQ(placement.showCmd, 77u);

  ASSERT_TRUE(frame_.OnCommand(kCmdSuperimposedDisplay));
  ASSERT_EQ(CountChildren(IsDual), 1u);
  ASSERT_EQ(dualHeard_.openedPaths.size(), 1u);
  EXPECT_TRUE(dualHeard_.fileExistedAtOpen);
  const std::string opened = Utf16ToUtf8(dualHeard_.openedPaths[0].view());
  EXPECT_EQ(std::filesystem::path(opened).parent_path(), std::filesystem::path(work_));
  // A reverse search that may start only at position 0 finds the text there or not at all, so this
  // tests that the name begins with the prefix.
  EXPECT_EQ(std::filesystem::path(opened).filename().string().rfind("~!~", 0), 0u);
  EXPECT_EQ(std::filesystem::path(opened).extension(), ".OVD");
  // Together with the check that the file existed during the open, this shows that the work file
  // lives only as long as the open itself.
  EXPECT_TRUE(WorkFiles().empty());
  EXPECT_TRUE(frame_.RecentFiles().size() == 1) << "a work file never enters the recent list";
  EXPECT_EQ(GetDocumentKind(frame_.Client().ActiveDocument()), kDocKindSuperimposed);
  ASSERT_TRUE(frame_.GetSuperimposedPlacement(placement));
  EXPECT_EQ(placement.rcNormalPosition, frame_.Client().Child(size_t(frame_.Client().ActiveIndex())).rect);

  // Disabled unless a display or event document is active; from one, the open display comes
  // forward and no second one is made.
  EXPECT_FALSE(frame_.OnCommand(kCmdSuperimposedDisplay));
  // Goes on from the superimposed display to the data document, from which the command is enabled
  // again.
  frame_.OnCommand(kCmdNextWindow);
  ASSERT_EQ(frame_.Client().ActiveDocument(), doc);
  ASSERT_TRUE(frame_.OnCommand(kCmdSuperimposedDisplay));
  EXPECT_EQ(CountChildren(IsDual), 1u);
  // Still one path: the second command did not go through another open.
  EXPECT_EQ(dualHeard_.openedPaths.size(), 1u);
  EXPECT_TRUE(IsDual(frame_.Client().ActiveDocument()));
}

TEST_F(FrameLayoutTest, AFailedOpenOfEitherCommandLeavesNoWorkFile) {
  ASSERT_NE(OpenSample(sample_), nullptr);
  refuse_ = true;
  // The command counts as handled although the open fails; the failure shows only in the posted
  // error.
  ASSERT_TRUE(frame_.OnCommand(kCmdSuperimposedDisplay));
  EXPECT_EQ(dualHeard_.openedPaths.size(), 1u);
  EXPECT_EQ(frame_.LastPostedError(), 3);
  ASSERT_TRUE(frame_.OnCommand(kCmdIntegrationDataOpen));
  EXPECT_EQ(sumHeard_.openedPaths.size(), 1u);
  EXPECT_EQ(frame_.LastPostedError(), 3);
  EXPECT_TRUE(WorkFiles().empty());
  EXPECT_EQ(CountChildren(IsDual) + CountChildren(IsSummation), 0u);

  // A folder where no file can be made: the open fails before any document is made.
  frame_.SetWorkFolder(dir_.path() + "/missing");
  // The documents would accept the file again, so the failure that follows can come only from the
  // missing folder. The count of opened paths staying at 1 shows that no document was even asked
  // to open.
  refuse_ = false;
  ASSERT_TRUE(frame_.OnCommand(kCmdIntegrationDataOpen));
  EXPECT_EQ(sumHeard_.openedPaths.size(), 1u);
  EXPECT_EQ(frame_.LastPostedError(), 3);
}

TEST_F(FrameLayoutTest, IntegrationDataOpenActivatesTheDocumentOfTheSameConditions) {
  ASSERT_TRUE(frame_.OnCommand(kCmdIntegrationDataOpen));
  ASSERT_EQ(CountChildren(IsSummation), 1u);
  EXPECT_TRUE(sumHeard_.fileExistedAtOpen);
  EXPECT_EQ(std::filesystem::path(Utf16ToUtf8(sumHeard_.openedPaths[0].view())).extension(), ".ESD");
  CDocument* daily = frame_.Client().ActiveDocument();
  // Puts another document on top, so that the integration document coming forward in the first
  // step is a visible change.
  ASSERT_NE(OpenSample(sample_), nullptr);

  // The steps build on each other. The first brings the daily document forward, the second adds a
  // document that becomes active, and the cancelled third leaves that one active, so the daily
  // document is then not on top.
  struct Step {
    const char16_t* conditions;
    int answer;
    size_t documents;
    bool dailyActive;
  };
  const Step steps[] = {
      {u"2026/01/01 daily", IDOK, 1, true},       // the same conditions: that one comes forward
      {u"2026/01/01 DAILY", IDOK, 2, false},      // compared with letter case: a new one
      {u"2026/01/01 daily", IDCANCEL, 2, false},  // cancelled: nothing
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(Utf16ToUtf8(s.conditions));
    dialog_.conditions = s.conditions;
    dialog_.answer = s.answer;
    ASSERT_TRUE(frame_.OnCommand(kCmdIntegrationDataOpen));
    EXPECT_EQ(CountChildren(IsSummation), s.documents);
    EXPECT_EQ(frame_.Client().ActiveDocument() == daily, s.dailyActive);
  }
  // One run for the first open and one for each of the three steps: the user is asked every time,
  // and the search for a document with the same conditions comes after the answer.
  EXPECT_EQ(dialog_.runs, 4);
  EXPECT_TRUE(WorkFiles().empty());
  // Without a dialog the command does nothing.
  SetIntegrationOpenDialog(nullptr);
  ASSERT_TRUE(frame_.OnCommand(kCmdIntegrationDataOpen));
  EXPECT_EQ(CountChildren(IsSummation), 2u);
}

TEST_F(FrameLayoutTest, TheSuperimposedDisplayTakesGridsTrigMarksAndBroadcasts) {
  CViewerDoc* doc = OpenSample(sample_);
  ASSERT_NE(doc, nullptr);
  ASSERT_TRUE(frame_.OnCommand(kCmdIntegrationDataOpen));
  // The superimposed display can be opened only from a display or event document, so the data
  // document is made active again after the integration document has taken its place.
  frame_.OnCommand(kCmdNextWindow);
  ASSERT_EQ(frame_.Client().ActiveDocument(), doc);
  ASSERT_TRUE(frame_.OnCommand(kCmdSuperimposedDisplay));
  ASSERT_TRUE(IsDual(frame_.Client().ActiveDocument()));
  ASSERT_NE(frame_.GetActiveSuperimposedDoc(), nullptr);
  EXPECT_EQ(frame_.CollectViewLayout().count, 0) << "no active data document, nothing collected";

  // The grid buttons are brought up to date during idle time, so they are read only after an idle
  // pass.
  frame_.OnIdle();
  EXPECT_EQ(frame_.GridButtonItem(0), 3);
  EXPECT_EQ(frame_.GridButtonItem(1), 2);

  const int trig = GetTrigMarkShow();
  ASSERT_TRUE(frame_.OnCommand(kCmdTrigMark));
  // The command flips the process-wide setting and passes the new flag on: a setting of 0 sends 1,
  // any other sends 0. The second command flips it back for later tests.
  EXPECT_EQ(dualHeard_.trigFlags, (std::vector<int>{trig ? 0 : 1}));
  ASSERT_TRUE(frame_.OnCommand(kCmdTrigMark));

  // Every document kind hears the decimal point; the time zone reaches the superimposed
  // display, not the integration document.
  dualHeard_.codes.clear();
  sumHeard_.codes.clear();
  ASSERT_TRUE(frame_.OnCommand(kCmdDecimalComma));
  ASSERT_TRUE(frame_.OnCommand(kCmdDecimalDot));
  // Both sources unset: the superimposed display offers the zone choice.
  const int zone = GetTimeZoneMode();
  ASSERT_TRUE(frame_.OnCommand(zone == 1 ? kCmdTimeZonePc : kCmdTimeZoneData));
  // The two decimal point commands each send 279 and the time zone command sends 297. The
  // integration document's list, checked next, lacks the 297.
  EXPECT_EQ(dualHeard_.codes, (std::vector<int>{279, 279, 297}));
  EXPECT_EQ(sumHeard_.codes, (std::vector<int>{279, 279}));
  ASSERT_TRUE(frame_.OnCommand(zone == 1 ? kCmdTimeZoneData : kCmdTimeZonePc));

  // A source that shows the PC's zone takes the choice away.
  auto* dual = static_cast<FakeDual*>(frame_.GetActiveSuperimposedDoc());
  dual->sources[1] = doc->GetDataDoc();
  CCmdUI state(kCmdTimeZonePc);
  frame_.UpdateCommand(state);
  // With both sources null the choice was open a moment ago. Now it depends on the one source that
  // is set, so the expected answer is taken from that document and not written as a fixed value.
  EXPECT_EQ(state.IsEnabled(), doc->GetDataDoc()->UsesFileTimeZone());
}

TEST_F(FrameLayoutTest, TlogAndSuperimposedDocumentsHaveTheirKindsCommands) {
  frame_.AddDocumentTemplate(std::make_unique<CDocTemplate>(590, u"\nTLOG\nTLOG\nTLOG File(*.tlog)\n.tlog\n",
                                                            [] { return std::make_unique<FakeTLogDocument>(); }));
  const std::string tlog = dir_.path() + "/day.tlog";
  ASSERT_TRUE(test::WriteFile(tlog.c_str(), std::vector<uint8_t>{1}));
  ASSERT_NE(OpenSample(sample_), nullptr);
  ASSERT_TRUE(frame_.OnCommand(kCmdSuperimposedDisplay));
  ASSERT_EQ(frame_.OpenDocumentFile(U(tlog)), EOpenResult::kOpened);
  // One row for each command, with whether it should be enabled under each of the two kinds of
  // document. The same table is run twice, once with each kind active.
  struct Expect {
    UINT id;
    bool tlog, superimposed;
  };
  // Control is enabled for display data and superimposed displays, not for a TLOG document; the
  // display and event commands only for kinds 16 to 31.
  const Expect expects[] = {{kCmdControlPanel, false, true},
                            {kCmdSuperimposedDisplay, false, false},
                            {kCmdViewGraph, false, false},
                            {kCmdIntegrationDataOpen, true, true}};
  ASSERT_EQ(GetDocumentKind(frame_.Client().ActiveDocument()), kDocKindTlog);
  for (const Expect& e : expects) {
    CCmdUI state(e.id);
    frame_.UpdateCommand(state);
    EXPECT_EQ(state.IsEnabled(), e.tlog) << e.id;
  }
  frame_.OnCommand(kCmdNextWindow);  // the graph
  frame_.OnCommand(kCmdNextWindow);  // the superimposed display
  ASSERT_EQ(GetDocumentKind(frame_.Client().ActiveDocument()), kDocKindSuperimposed);
  for (const Expect& e : expects) {
    CCmdUI state(e.id);
    frame_.UpdateCommand(state);
    EXPECT_EQ(state.IsEnabled(), e.superimposed) << e.id;
  }
  // The TLOG document was opened third, so its window is child 2. Once the superimposed display
  // before it has closed, the same window is child 1, which the last check relies on.
  EXPECT_EQ(FindOpenDocumentByPath(U(tlog).c_str(), nullptr), frame_.Client().Child(2).document);
  // File Close closes the further documents too, each with its window.
  ASSERT_TRUE(frame_.OnCommand(kCmdFileClose));
  EXPECT_EQ(CountChildren(IsDual), 0u);
  EXPECT_EQ(frame_.Client().GetCount(), 2u);
  EXPECT_EQ(FindOpenDocumentByPath(U(tlog).c_str(), nullptr), frame_.Client().Child(1).document);
}

TEST_F(FrameLayoutTest, ClickingTheFrameHidesTheListsFilterWindows) {
  CViewerDoc* doc = OpenSample(sample_);
  ASSERT_NE(doc, nullptr);
  CScriptedFileAccess reader;
  reader.header.familyCode = 0x11040000;
  // The operation log is loaded before the list window opens, so the list has a log to show from
  // the start.
  reader.logs.Set({LogEntry(1, 100)});
  ASSERT_EQ(GetDocumentLists().LoadOperationLog(*doc->GetDataDoc(), reader), 1);
  const auto fakeFilters = [] {
    SetOperateLogFilterDialogMaker([](CGLogManager&, CGRoot&) -> std::unique_ptr<IOperateLogFilterDialog> {
      return std::make_unique<FakeFilterDialog>(g_filterHides);
    });
  };
  fakeFilters();
  ASSERT_TRUE(frame_.OpenListView(doc));
  auto* list = dynamic_cast<CViewerListView*>(frame_.Client().Child(1).view);
  ASSERT_NE(list, nullptr);
  ASSERT_NE(list->GetListRoot()->GetFilterDialog(), nullptr);
  // A second document with a list window of its own on top leaves the first list window
  // inactive.
  CViewerDoc* second = OpenSample(dir_.path() + "/second.tsd");
  ASSERT_NE(second, nullptr);
  ASSERT_EQ(GetDocumentLists().LoadOperationLog(*second->GetDataDoc(), reader), 1);
  fakeFilters();  // the second graph window put the frame's own maker back
  ASSERT_TRUE(frame_.OpenListView(second));
  auto* secondList = dynamic_cast<CViewerListView*>(frame_.Client().Child(3).view);
  ASSERT_NE(secondList, nullptr);
  ASSERT_NE(secondList->GetListRoot()->GetFilterDialog(), nullptr);
  const int listIndex = 1;
  const RECT r = frame_.Client().Child(listIndex).rect;
  POINT p{-1, -1};
  // Tries a grid of points four apart until one hits the first list window and not a window lying
  // over it. The negative x means "not found yet" and so ends both loops as soon as a point is
  // stored.
  for (int y = r.top; y < r.bottom && p.x < 0; y += 4)
    for (int x = r.left; x < r.right && p.x < 0; x += 4)
      if (frame_.Client().HitTest(POINT{x, y}) == listIndex) p = POINT{x, y};
  ASSERT_GE(p.x, 0) << "some of the list window shows";
  // Counts from here, so hides that happened while the windows were opened or changed places do
  // not add to the total.
  g_filterHides = 0;
  // The point was found in the frame's client coordinates, while the host clicks at screen
  // coordinates.
  ClientToScreen(frame_.Window(), &p);
  host_.Click(p);
  host_.PumpUntilIdle();
  EXPECT_EQ(frame_.Client().ActiveIndex(), listIndex);
  EXPECT_EQ(g_filterHides, 2) << "every list window's filter window hides";
}

// A print settings dialog that writes into the record it was given while it runs.
class FakePrintDialog : public IPrintSettingDialog {
 public:
  FakePrintDialog(int answer, int* runs) : answer_(answer), runs_(runs) {}
  void SetPrintParam(SPrintParam* param) override { param_ = param; }
  int DoModal() override {
    ++*runs_;
    // Written whatever the answer will be. The caller's record still has a width of 1 after a
    // cancel, which shows that the dialog was given a copy to work on.
    param_->SetLineWidth(4);
    return answer_;
  }
  // A second, different field, so that a grid of 3 in the record shows that this step was run
  // after OK as well, and not just the dialog itself.
  void StorePrintParam() override { param_->SetGrid(3); }

 private:
  int answer_;
  int* runs_;
  SPrintParam* param_ = nullptr;
};

TEST_F(FrameLayoutTest, PrintoutSetupReadsTheActiveDataWindow) {
  // Without an open data window there is nothing to read from, and the answer is null, which
  // callers have to expect.
  EXPECT_EQ(MakeActivePrintSettingSource(), nullptr) << "no window";
  CViewerDoc* doc = OpenSample(sample_);
  ASSERT_NE(doc, nullptr);
  std::unique_ptr<IPrintSettingSource> source = MakeActivePrintSettingSource();
  ASSERT_NE(source, nullptr);
  EXPECT_TRUE(source->IsDataFile());
  CGDataDoc& data = *doc->GetDataDoc();
  int64_t start = 0, end = 0;
  source->GetDataRange(start, end);
  EXPECT_EQ(start, data.GetStartTime().seconds);
  // The last data item's number is the count, but at least 1: a file of 3600 items asks for 3600,
  // and an empty one for 1 and not 0.
  EXPECT_EQ(end, data.GetLastDataTime(std::max<int64_t>(data.GetDataCount(), 1)).seconds);
  TIME_ZONE_INFORMATION zone{};
  data.GetTimeZoneInformation(zone);
  EXPECT_EQ(source->GetTimeZone().Bias, zone.Bias);
  EXPECT_NE(source->GetGroups(), nullptr);
}

TEST_F(FrameLayoutTest, ThePrintSettingsChangeTheRecordOnlyOnOk) {
  CViewerDoc* doc = OpenSample(sample_);
  ASSERT_NE(doc, nullptr);
  SPrintParam& record = doc->GetDataDoc()->GetPrintParamRecord();
  record.SetLineWidth(1);
  record.SetGrid(0);
  int runs = 0;
  EXPECT_EQ(ShowPrintSettingDialog(record), 0) << "no dialog to run";
  struct Case {
    int answer;
    int result;
    int lineWidth, grid;
  };
  // Only IDOK changes the record, to a width of 4 and a grid of 3. An answer of -1 is treated like
  // a cancel, with a result of 0 and the record as before. IDOK comes last because its values stay
  // in the record.
  const Case cases[] = {{IDCANCEL, 0, 1, 0}, {-1, 0, 1, 0}, {IDOK, 1, 4, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    // The case is captured by value because the maker set in the last round stays in use after the
    // loop, when the loop's own variable is gone.
    SetPrintSettingDialogMaker([&, c](HWND owner) -> std::unique_ptr<IPrintSettingDialog> {
      EXPECT_EQ(owner, frame_.Window());
      return std::make_unique<FakePrintDialog>(c.answer, &runs);
    });
    EXPECT_EQ(ShowPrintSettingDialog(record), c.result);
    EXPECT_EQ(record.GetLineWidth(), c.lineWidth);
    EXPECT_EQ(record.GetGrid(), c.grid);
  }
  EXPECT_EQ(runs, 3);
  // The document's Print Settings command goes through the frame's dialog.
  doc->GetDataDoc()->SetModifiedFlag(false);
  EXPECT_EQ(GetDataDocCommandHost().ShowPrintSettingDialog(*doc->GetDataDoc()), IDOK);
  doc->GetDataDoc()->ShowPrintSettings();
  EXPECT_TRUE(doc->GetDataDoc()->IsModified());
  // Without a frame nothing runs.
  SetMainFrame(nullptr);
  EXPECT_EQ(ShowPrintSettingDialog(record), 0);
  SetMainFrame(&frame_);
  // Three runs in the loop and one for each of the two calls made through the document. The call
  // without a frame adds none.
  EXPECT_EQ(runs, 5);
}

// A mark dialog whose user edits the text and answers at once.
class AnsweringMarkDialog : public CMarkInfoDlgEx {
 public:
  AnsweringMarkDialog(HWND owner, int mode, int answer) : CMarkInfoDlgEx(owner, mode), answer_(answer) {}

 protected:
  bool OnInitDialog() override {
    // The base class runs first, so that the settings read back next come from a dialog already
    // set up with the caller's values.
    CMarkInfoDlgEx::OnInitDialog();
    SMarkDialogValues v;
    GetSettings(v);
    v.text = v.text + u" edited";
    v.type = 3;
    SetSettings(v);
    // Ends the dialog while it is still being set up, so the modal run returns this answer without
    // waiting for input.
    EndDialog(answer_);
    return true;
  }

 private:
  int answer_;
};

TEST_F(FrameLayoutTest, TheMarkDialogPortRunsTheFramesDialog) {
  int answer = IDOK;
  std::vector<int> modes;
  SetMarkInfoDialogMaker([&](HWND owner, int mode) -> std::unique_ptr<CMarkInfoDlgEx> {
    EXPECT_EQ(owner, frame_.Window());
    modes.push_back(mode);
    return std::make_unique<AnsweringMarkDialog>(owner, mode, answer);
  });
  SMarkDialogValues values;
  values.text = u"peak";
  values.allGroups = false;
  values.showTime = 1;
  EXPECT_EQ(GetMarkDialog().ShowMarkDialog(values), 1);
  EXPECT_EQ(values.text, u"peak edited");
  EXPECT_EQ(values.type, 3);
  // The dialog changed just the text and the type; the other values must come back as they went
  // in.
  EXPECT_FALSE(values.allGroups);
  EXPECT_EQ(values.showTime, 1);
  CMarkInfoDlgEx* first = GetMarkInfoDialog();
  ASSERT_NE(first, nullptr);

  answer = IDCANCEL;
  values.text = u"dip";
  values.append = false;
  EXPECT_EQ(GetMarkDialog().ShowMarkDialog(values), 0);
  EXPECT_EQ(values.text, u"dip") << "a cancelled dialog leaves the values";
  // The first run, with the append value left alone, asked for mode 1, and the second, with it set
  // to false, for mode 0.
  EXPECT_EQ(modes, (std::vector<int>{1, 0}));
  ASSERT_NE(GetMarkInfoDialog(), nullptr);
  EXPECT_EQ(GetMarkInfoDialog()->GetMode(), 0) << "each run replaces the dialog";

  SetMainFrame(nullptr);
  // Without a main frame there is no owner for a dialog. The call answers 0 and also drops the
  // dialog kept from the run before, so the next query gives null.
  EXPECT_EQ(ShowMarkInfoDialog(CString(u"x"), 1, 2, 0, 1), 0);
  EXPECT_EQ(GetMarkInfoDialog(), nullptr);
  SetMainFrame(&frame_);
}

// The plain dialog with a key pressed in it as soon as it shows.
class KeyedMarkDialog : public CMarkInfoDlgEx {
 public:
  KeyedMarkDialog(HWND owner, int mode, UINT key) : CMarkInfoDlgEx(owner, mode), key_(key) {}
  CString caption;
  RECT client{};

 protected:
  bool OnInitDialog() override {
    const bool focus = CMarkInfoDlgEx::OnInitDialog();
    char16_t text[64] = {};
    GetWindowText(GetSafeHwnd(), text, 64);
    caption = text;
    GetClientRect(GetSafeHwnd(), &client);
    // Posted and not sent, so the key waits in the queue until the setup has finished and the
    // dialog's own message loop takes it, as it would a real key press.
    PostMessage(GetSafeHwnd(), WM_KEYDOWN, key_, 0);
    return focus;
  }

 private:
  UINT key_;
};

TEST_F(FrameLayoutTest, ThePlainMarkDialogConfirmsWithEnterAndCancelsWithEscape) {
  for (const auto& [key, answer] : {std::pair{UINT(VK_RETURN), IDOK}, std::pair{UINT(VK_ESCAPE), IDCANCEL}}) {
    SCOPED_TRACE(key);
    KeyedMarkDialog* made = nullptr;
    // The key is copied under its own name because a C++17 lambda cannot capture a structured
    // binding directly.
    SetMarkInfoDialogMaker([&, key = key](HWND owner, int mode) -> std::unique_ptr<CMarkInfoDlgEx> {
      auto dialog = std::make_unique<KeyedMarkDialog>(owner, mode, key);
      made = dialog.get();
      return dialog;
    });
    EXPECT_EQ(ShowMarkInfoDialog(CString(u"start"), 0, 3, 1, 1), answer);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->caption, u"Mark Settings");
    EXPECT_EQ(made->client.right - made->client.left, 292);
    EXPECT_EQ(made->client.bottom - made->client.top, 192);
    SMarkDialogValues values;
    // The dialog object is kept after its run, so its settings can still be read, after Escape
    // just as after Enter. That also keeps the made pointer valid for the checks above.
    GetMarkInfoDialog()->GetSettings(values);
    EXPECT_EQ(values.text, u"start");
    EXPECT_FALSE(values.allGroups);
    EXPECT_EQ(values.type, 3);
    EXPECT_EQ(values.showTime, 1);
  }
}

TEST_F(FrameLayoutTest, HelpersFindDocumentsByPathAndSetTheStatusText) {
  CViewerDoc* doc = OpenSample(sample_);
  ASSERT_NE(doc, nullptr);
  const CString path = U(sample_);
  EXPECT_EQ(FindOpenDocumentByPath(nullptr, nullptr), nullptr);
  EXPECT_EQ(FindOpenDocumentByPath(u"", nullptr), nullptr);
  EXPECT_EQ(FindOpenDocumentByPath(path.c_str(), nullptr), doc);
  // The second argument names a document to leave out, so a document looking for others with its
  // path does not find itself.
  EXPECT_EQ(FindOpenDocumentByPath(path.c_str(), doc->GetDataDoc()), nullptr);
  EXPECT_EQ(FindOpenDocumentByPath(U(dir_.path() + "/other.tsd").c_str(), nullptr), nullptr);
  SetStatusBarText(u"Loading...");
  EXPECT_EQ(frame_.StatusBar().GetPaneText(0), u"Loading...");
  // Takes the frame away from the helpers while the window itself lives on. The search then finds
  // nothing and the status text is dropped, so the pane still shows the earlier one. The frame is
  // registered again before the fixture is torn down.
  SetMainFrame(nullptr);
  EXPECT_EQ(FindOpenDocumentByPath(path.c_str(), nullptr), nullptr);
  SetStatusBarText(u"gone");
  EXPECT_EQ(frame_.StatusBar().GetPaneText(0), u"Loading...");
  SetMainFrame(&frame_);
}

}  // namespace
}  // namespace ost
