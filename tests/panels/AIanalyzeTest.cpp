// The AI analysis screen over a scripted recording and the fake engine: the statuses of a run
// (no name 2, a missing model 100, a model of more tags than the group's channels 101, analysed
// 1, an analysed row kept), a changed group or model making its row 0 again, a run with nothing
// to analyse that still regroups the result channels, Close leaving the document alone, and
// message 43 after the dialog of a run with errors has ended.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "model/analysis/AnalysisEngine.h"
#include "model/analysis/DataDocAnalysisData.h"
#include "model/analysis/DocumentAnalysis.h"
#include "panels/AIanalyzeDlg.h"
#include "tests/model/analysis/AnalysisTestSupport.h"
#include "tests/panels/PanelsFixture.h"
#include "tests/ui/dialog/DialogFixture.h"
#include "ui/sheet/SheetArray.h"

namespace ost {
namespace {

// Drives the analysis screen in two ways: directly through a root built over the document, and
// through the modal dialog with a step posted into its message loop. Model files written to a
// temporary folder give the engine its tag counts, and CFolderData makes that folder pass for the
// document's own. Results set on the analysis must be in place before the root or dialog is
// created, since rows are loaded from them; Execute writes the rows back, and the tests then
// compare row statuses, stored results and the group's channel places.
class CFolderData : public CDataDocAnalysisData {
 public:
  CFolderData(CGDataDoc& doc, std::string folder) : CDataDocAnalysisData(doc), folder_(std::move(folder)) {}
  std::string GetDocumentFolder() const override { return folder_; }

 private:
  std::string folder_;
};

class CApp : public test::CTopApplication {
 public:
  // Keeps the codes in order of arrival, so a test can tell when a message came as well as which
  // one.
  int ShowErrorMessage(int code) override {
    errors.push_back(code);
    return 0;
  }
  std::vector<int> errors;
};

// Two channels, so the group has places 0 and 1 filled and result channels start at place 2.
test::SScriptedFileShape Shape() {
  test::SScriptedFileShape shape;
  shape.dataCount = 300;
  shape.storageTypes = {2, 2};
  return shape;
}

class SteppedAnalyzer : public CAIanalyzeDlg {
 public:
  SteppedAnalyzer(HWND owner, CGDataDoc& doc, CDocumentAnalysis& analysis, std::function<void(SteppedAnalyzer&)> step)
      : CAIanalyzeDlg(owner, doc, analysis), step_(std::move(step)) {}

 protected:
  // The step is posted, not called, so it runs once the modal loop dispatches messages and its
  // clicks can end a dialog that is really running.
  bool OnInitDialog() override {
    CAIanalyzeDlg::OnInitDialog();
    PostMessage(GetSafeHwnd(), test::kStepMessage, 0, 0);
    return true;
  }
  // Returning false leaves every other message to its usual handling.
  bool OnMessage(UINT message, WPARAM, LPARAM, LRESULT* result) override {
    if (message != test::kStepMessage) return false;
    step_(*this);
    *result = 0;
    return true;
  }

 private:
  std::function<void(SteppedAnalyzer&)> step_;
};

class AIanalyze : public test::DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    SetDataDocApplication(&app_);
    ASSERT_TRUE(doc_.ok);
    ASSERT_TRUE(work_.Create());
    char pattern[] = "/tmp/ost-ai-XXXXXX";
    // mkdtemp replaces the X characters in place, so the pattern must be a writable array and
    // names the folder only after this call.
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    folder_ = pattern;
    // The trailing slash is part of the folder string; the model chooser is later expected to
    // receive it in the same form.
    data_ = std::make_unique<CFolderData>(doc_.doc, folder_ + "/");
    analysis_ = std::make_unique<CDocumentAnalysis>(*data_, engine_, work_);
    // No pause after a tag count, to keep the tests quick; the test of the pause sets its own
    // time.
    analysis_->SetTagCountWaitMs(0);
    Model("ok", 1);
    Model("other", 2);
    // Five tags exceed the group's two channels, while the 1 and 2 of the other models fit. No
    // file is written for "missing".
    Model("big", 5);
  }
  void TearDown() override {
    // The analysis refers to *data_, so it has to go first.
    analysis_.reset();
    data_.reset();
    std::filesystem::remove_all(folder_);
    SetDataDocApplication(nullptr);
    DialogTest::TearDown();
  }
  void Model(const std::string& name, int tags) {
    std::ofstream(folder_ + "/" + name + ".admf") << "ADMF tags=" << tags << "\n0\n";
  }
  // LoadRows fills the columns that Build creates, and takes a stored result such as row 7's model
  // into its row.
  std::unique_ptr<CGAIanalyzeRoot> Root() {
    auto root = std::make_unique<CGAIanalyzeRoot>(CGRootMaster::GetInstance(), doc_.doc, *analysis_);
    root->Build();
    root->LoadRows();
    return root;
  }

  CApp app_;
  test::COpenedDoc doc_{Shape()};
  CAnalysisWorkFolder work_;
  CAnalysisEngineProgram engine_{test::FakeEnginePath()};
  std::string folder_;
  std::unique_ptr<CFolderData> data_;
  std::unique_ptr<CDocumentAnalysis> analysis_;
};

TEST_F(AIanalyze, ExecuteChecksEveryRowAndAnalysesThoseThatNeedIt) {
  const int group = doc_.doc.GetCurrentGroupIndex();
  struct Row {
    int row;
    const char16_t* model;
    int status;  // before
    int after;
  };
  // Rows 0 to 2 fail a check, row 3 is new, row 4 is already analysed and must be skipped, and row
  // 5 must be analysed again because its group changed.
  const Row rows[] = {
      {0, u"", 0, kAnalysisNoModelName},          {1, u"missing", 0, kAnalysisNoModelFile},
      {2, u"big", 0, kAnalysisTooFewChannels},    {3, u"ok", 0, kAnalysisShown},
      {4, u"ok", kAnalysisShown, kAnalysisShown}, {5, u"other", kAnalysisGroupChanged, kAnalysisShown},
  };
  auto root = Root();
  for (const Row& r : rows) {
    root->SetRowGroup(r.row, group);
    root->SetRowModel(r.row, CString(r.model));
    root->SetRowStatus(r.row, r.status);
  }
  EXPECT_TRUE(root->OnExecute());
  for (const Row& r : rows) {
    SCOPED_TRACE(r.row);
    EXPECT_EQ(root->GetRowStatus(r.row), r.after);
    EXPECT_EQ(analysis_->GetResultState(r.row), r.after);
    EXPECT_EQ(analysis_->GetResultModel(r.row), CString(r.model));
    EXPECT_EQ(analysis_->GetResultGroup(r.row), group);
  }
  EXPECT_EQ(root->GetAnalysedRows(), (std::vector<int>{3, 5}));
  EXPECT_TRUE(root->WasProgressShown());
  EXPECT_EQ(root->Control(kAiProgressPanelId)->GetState(), 0u);
  // A row the test never filled still gets its status, so Execute goes beyond the rows in the
  // table.
  EXPECT_EQ(analysis_->GetResultState(150), kAnalysisNoModelName);
  // The analysed channels joined their group after the file's two channels.
  EXPECT_GE(data_->GetPlaceChannel(group, 2), 2);
  EXPECT_GE(data_->GetPlaceChannel(group, 4), 2);
  // Rows 3, 4 and 5 are shown and add one channel each, at places 2, 3 and 4, so place 5 stays
  // empty. Row 5 adds just one although its model has two tags.
  EXPECT_EQ(data_->GetPlaceChannel(group, 5), -1);

  // A changed group or model makes the row 0 again, and only it is analysed next; the same
  // model chosen again changes nothing.
  root->Column(kAiGroupColumnId)->SetCurrentRow(4);
  // The handler works on the column's current row, and resets the status without a different group
  // having been set here.
  root->OnTargetGroupChanged();
  EXPECT_EQ(root->GetRowStatus(4), kAnalysisToEvaluate);
  CString offered = u"ok";
  // The chooser captures offered by reference, so assigning it later changes the next pick without
  // installing another chooser.
  root->SetModelChooser([&](const std::string& folder, const CString& current, CString& chosen) {
    EXPECT_EQ(folder, folder_ + "/");
    EXPECT_EQ(current, CString(u"ok"));
    chosen = offered;
    return IDOK;
  });
  root->Column(kAiModelButtonId)->SetCurrentRow(3);
  root->OnSelectModel();
  EXPECT_EQ(root->GetRowStatus(3), kAnalysisShown);
  root->Column(kAiModelButtonId)->SetCurrentRow(3);
  offered = u"other";
  root->OnSelectModel();
  EXPECT_EQ(root->GetRowStatus(3), kAnalysisToEvaluate);
  EXPECT_EQ(root->GetRowModel(3), CString(u"other"));
  root->OnExecute();
  // Row 5 was analysed in the first run and nothing touched it since, so it is left out.
  EXPECT_EQ(root->GetAnalysedRows(), (std::vector<int>{3, 4}));
  EXPECT_EQ(analysis_->GetResultModel(3), CString(u"other"));
}

// The tag-count pause is waited dispatching the thread's messages; the screen's actions wait.
CGAIanalyzeRoot* g_root = nullptr;
// The busy state at each watched message. It is global, like g_root, because a window procedure
// cannot capture a test's locals.
std::vector<bool> g_seen;

LRESULT Watcher(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_APP + 9 && g_root) {
    g_seen.push_back(g_root->IsBusy());
    g_root->Control(kAiExecuteId)->FireEvent(CG_EVENT_CLICKED);  // waits: nothing happens
    return 0;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

TEST_F(AIanalyze, ThePauseAfterATagCountDispatchesMessages) {
  // A static initialiser registers the class once per process, even if the test is repeated.
  static const bool registered = [] {
    WNDCLASS cls;
    cls.lpfnWndProc = &Watcher;
    cls.lpszClassName = u"OstTestAiWatcher";
    return RegisterClass(cls);
  }();
  ASSERT_TRUE(registered);
  HWND watcher = CreateWindowEx(0, u"OstTestAiWatcher", u"watcher", WS_POPUP, 0, 0, 10, 10, nullptr, 0, nullptr);
  analysis_->SetTagCountWaitMs(30);
  auto root = Root();
  root->SetRowGroup(0, doc_.doc.GetCurrentGroupIndex());
  root->SetRowModel(0, CString(u"big"));
  g_root = root.get();
  g_seen.clear();
  // Posted before Execute, the message waits in the queue and can arrive only if the pause
  // dispatches it. The single true in g_seen shows that it came once, during the run.
  PostMessage(watcher, WM_APP + 9, 0, 0);
  EXPECT_TRUE(root->OnExecute());  // "big" has more tags than the group: 101
  EXPECT_EQ(g_seen, std::vector<bool>{true});
  EXPECT_FALSE(root->IsBusy());
  EXPECT_EQ(root->GetRowStatus(0), kAnalysisTooFewChannels);
  // Cleared before root is destroyed, so the watcher cannot reach a dead object.
  g_root = nullptr;
  DestroyWindow(watcher);
}

TEST_F(AIanalyze, NothingToAnalyseStillRegroups) {
  // An analysed row is kept without a run, and its result channel still joins its group.
  const int group = doc_.doc.GetCurrentGroupIndex();
  // Stored before Root() is called, so that row 3 loads as already analysed.
  analysis_->SetResultGroup(3, group);
  analysis_->SetResultModel(3, u"ok");
  analysis_->SetResultState(3, kAnalysisShown);
  auto root = Root();
  EXPECT_EQ(data_->GetPlaceChannel(group, 2), -1);
  // False means that no row needed the engine; rows without a model name do not count. A row whose
  // model has too many tags does, as the pause test expects true.
  EXPECT_FALSE(root->OnExecute());
  EXPECT_FALSE(root->WasProgressShown());
  EXPECT_TRUE(root->GetAnalysedRows().empty());
  EXPECT_GE(data_->GetPlaceChannel(group, 2), 2);
  EXPECT_EQ(analysis_->GetResultState(3), kAnalysisShown);
  for (int r : {0, 199}) EXPECT_EQ(analysis_->GetResultState(r), kAnalysisNoModelName);
}

TEST_F(AIanalyze, CloseLeavesTheDocumentAndExecuteReports43AfterTheDialog) {
  analysis_->SetResultModel(7, u"ok");
  {
    SteppedAnalyzer dialog(frame_, doc_.doc, *analysis_, [](SteppedAnalyzer& d) {
      // These edits reach only the screen's rows. After Close the stored model is still "ok" and
      // the group still 7, not 9.
      d.GetAnalyzeRoot()->SetRowModel(7, CString(u"missing"));
      d.GetAnalyzeRoot()->SetRowGroup(7, 9);
      d.GetAnalyzeRoot()->Control(kAiCloseId)->FireEvent(CG_EVENT_CLICKED);
    });
    EXPECT_EQ(dialog.DoModalAndReport(), IDCANCEL);
  }
  EXPECT_EQ(analysis_->GetResultModel(7), CString(u"ok"));
  EXPECT_EQ(analysis_->GetResultGroup(7), 7);
  EXPECT_TRUE(app_.errors.empty());
  {
    std::vector<int> seen;
    SteppedAnalyzer dialog(frame_, doc_.doc, *analysis_, [&](SteppedAnalyzer& d) {
      EXPECT_EQ(d.GetAnalyzeRoot()->GetRowModel(7), CString(u"ok"));
      d.GetAnalyzeRoot()->SetRowModel(7, CString(u"missing"));
      d.GetAnalyzeRoot()->Control(kAiExecuteId)->FireEvent(CG_EVENT_CLICKED);
      // A copy taken inside the step, because app_.errors itself is filled by the time the dialog
      // call returns.
      seen = app_.errors;  // nothing shown while the dialog is up
    });
    // A run with a failed row still ends with IDOK; the failure shows in the one message and in
    // the row's stored state.
    EXPECT_EQ(dialog.DoModalAndReport(), IDOK);
    EXPECT_TRUE(seen.empty());
  }
  EXPECT_EQ(app_.errors, std::vector<int>{kAiErrorStatus});
  EXPECT_EQ(analysis_->GetResultState(7), kAnalysisNoModelFile);
}

}  // namespace
}  // namespace ost
