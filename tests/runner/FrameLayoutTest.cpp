// The runner frame's layout hooks and statistics preparation over a builder-made data file: the
// print-only views' kinds from the active one down, a saved layout without the graph closing the
// graph view, and the statistics panel calculated unseen.
#include <gtest/gtest.h>

#include <filesystem>

#include "model/document/DataDoc.h"
#include "platform/TextCodec.h"
#include "platform/ThreadId.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/WindowMessages.h"
#include "runner/MainFrameZezaDurar.h"
#include "runner/ZezaDurarApp.h"
#include "screens/SheetRoot.h"
#include "tests/runner/RunnerProgram.h"

namespace ost {
namespace {

namespace fs = std::filesystem;

class FrameLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const fs::path t1 = dir_.path() / "T1.tsd";
    ASSERT_TRUE(test::WriteBytes(t1, test::BuildNktFile(test::T1Spec(60))));
    // Started without a task: the abort waits in the queue and nothing runs.
    ASSERT_TRUE(app_.InitInstance({}));
    document_ = documents_.OpenDocumentFile(CString(Utf8ToUtf16(t1.string())));
    ASSERT_NE(document_, nullptr);
    ASSERT_NE(document_->GetDataDoc(), nullptr);
    frame().OpenDocument(*document_->GetDocument(), u"T1.tsd");
  }
  void TearDown() override {
    frame().CloseDocument();
    document_.reset();
  }
  static CMainFrameZezaDurar& frame() { return CMainFrameZezaDurar::GetInstance(); }
  static std::vector<int> Kinds(const SSavedWindowLayout& layout) {
    return std::vector<int>(layout.kinds.begin(), layout.kinds.begin() + layout.count);
  }
  std::vector<int> CurrentKinds() const {
    SSavedWindowLayout layout;
    frame().GetWindowLayout(layout);
    return Kinds(layout);
  }
  static SSavedWindowLayout LayoutOf(std::vector<int> kinds) {
    SSavedWindowLayout layout;
    layout.count = static_cast<int>(kinds.size());
    std::copy(kinds.begin(), kinds.end(), layout.kinds.begin());
    return layout;
  }

  test::TempDir dir_;
  CKtvwZezaDurar app_;
  CRunnerDocuments documents_;
  std::unique_ptr<IRunnerDocument> document_;
};

TEST_F(FrameLayoutTest, TheLayoutListsTheViewsActiveFirstAndTheDocumentHostAnswersIt) {
  // The graph view is made with the document.
  EXPECT_EQ(CurrentKinds(), (std::vector<int>{0}));
  frame().OpenViews(1 | 2 | 4 | 0x10000);
  // Opened graph, circular, sheet, list: the list is active, the others follow in order.
  EXPECT_EQ(CurrentKinds(), (std::vector<int>{3, 0, 1, 2}));
  const std::vector<CZrViewZezaDurar*> views = frame().GetViews();
  ASSERT_EQ(views.size(), 4u);
  std::vector<int> kinds;
  for (CZrViewZezaDurar* v : views) kinds.push_back(CMainFrameZezaDurar::GetViewKind(v));
  EXPECT_EQ(kinds, (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(CMainFrameZezaDurar::GetViewKind(nullptr), -1);

  SSavedWindowLayout layout;
  frame().GetWindowLayout(layout);
  for (int i = 0; i < layout.count; ++i) EXPECT_EQ(layout.placements[size_t(i)].showCmd, 1u);
  // The document's own comparison reads the frame's layout.
  EXPECT_EQ(GetDataDocCommandHost().GetCurrentLayout(*document_->GetDataDoc()), layout);
  // Another document has no views here.
  CGDataDoc other;
  EXPECT_EQ(GetDataDocCommandHost().GetCurrentLayout(other).count, 0);
}

TEST_F(FrameLayoutTest, ALayoutWithoutTheGraphClosesTheGraphViewAndNothingElse) {
  frame().OpenViews(2 | 4 | 0x10000);
  ASSERT_EQ(CurrentKinds(), (std::vector<int>{3, 0, 1, 2}));
  struct Case {
    std::vector<int> given;
    std::vector<int> after;
  } cases[] = {
      // As many windows as shown: nothing closes, whatever is missing.
      {{3, 1, 2, 2}, {3, 0, 1, 2}},
      // Fewer, and the first missing kind is the circular: nothing closes.
      {{3, 0}, {3, 0, 1, 2}},
      // Fewer, and the first missing kind is the graph: the graph view goes.
      {{3, 1, 2}, {3, 1, 2}},
      // No graph left: nothing more closes.
      {{3}, {3, 1, 2}},
  };
  for (const Case& c : cases) {
    frame().ApplyWindowLayout(LayoutOf(c.given));
    EXPECT_EQ(CurrentKinds(), c.after) << c.given.size();
  }
  // Through the document's host, with the graph active: it closes and the next view is active.
  frame().CloseDocument();
  frame().OpenDocument(*document_->GetDocument(), u"T1.tsd");
  frame().OpenViews(2);
  frame().OpenViews(1);
  ASSERT_EQ(CurrentKinds(), (std::vector<int>{0, 2}));
  GetDataDocCommandHost().ApplyFrameLayout(*document_->GetDataDoc(), LayoutOf({2}));
  EXPECT_EQ(CurrentKinds(), (std::vector<int>{2}));
  ASSERT_NE(frame().GetActiveView(), nullptr);
  EXPECT_EQ(CMainFrameZezaDurar::GetViewKind(frame().GetActiveView()), 2);
  // A saved layout's view is placed by opening it.
  GetDataDocCommandHost().PlaceView(*document_->GetDataDoc(), 1, WINDOWPLACEMENT{});
  EXPECT_EQ(CurrentKinds(), (std::vector<int>{1, 2}));
}

class CRecordingPanel final : public IStatisticsPanelPages {
 public:
  bool IsShown() const override { return shown; }
  void SetDocument(CGDataDoc* doc) override { document = doc; }
  void ScalePrintLayout(int) override {}
  int GetPrintPageCount(CDC*, int) override { return 0; }
  void SetPrintRect(const CGRect64&) override {}
  void PreparePrintPage() override {}
  void PrintPage(CDC*, CPrintInfo*) override {}
  void ShowHidden() override { shown = true; }
  CGDataDoc* document = nullptr;
  bool shown = false;
};

TEST_F(FrameLayoutTest, StatisticsAreCalculatedUnseenAfterPendingInputIsDropped) {
  // Without a panel installed the runner makes its own, unseen, and calculates it.
  SetStatisticsPrintPanel(nullptr);
  EXPECT_TRUE(frame().PrepareStatistics());
  EXPECT_NE(GetStatisticsPrintPanel(), nullptr);
  frame().ReleaseStatisticsPanel();
  EXPECT_EQ(GetStatisticsPrintPanel(), nullptr);
  CRecordingPanel panel;
  SetStatisticsPrintPanel(&panel);
  const uint32_t thread = GetCurrentThreadId();
  ASSERT_TRUE(PostThreadMessage(thread, WM_KEYDOWN, 0x41, 0));
  ASSERT_TRUE(PostThreadMessage(thread, WM_LBUTTONDOWN, 0, 0));
  ASSERT_TRUE(PostThreadMessage(thread, WM_USER + 7, 0, 0));
  EXPECT_TRUE(frame().PrepareStatistics());
  SetStatisticsPrintPanel(nullptr);
  EXPECT_EQ(panel.document, document_->GetDataDoc());
  EXPECT_TRUE(panel.shown);
  MSG msg;
  EXPECT_FALSE(PeekMessage(&msg, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE));
  EXPECT_FALSE(PeekMessage(&msg, nullptr, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE));
  // Other messages stay.
  EXPECT_TRUE(PeekMessage(&msg, nullptr, WM_USER + 7, WM_USER + 7, PM_REMOVE));
}

}  // namespace
}  // namespace ost
