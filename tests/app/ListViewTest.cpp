// The list window's view: the detail lines and configuration program a file family gives, the
// list root made for a data document (none for another document, after error 0), and the
// view's commands and their states.
#include <gtest/gtest.h>

#include <vector>

#include "app/shell/FrameMenus.h"
#include "app/commands/ListCommandHost.h"
#include "app/views/ListView.h"
#include "model/document/DataDoc.h"
#include "model/document/DocumentPorts.h"
#include "model/lists/AlarmList.h"
#include "model/lists/DocumentLists.h"
#include "model/opelog/LogManager.h"
#include "model/transfer/ListCopy.h"
#include "platform/frame/Menu.h"
#include "platform/window/HeadlessHost.h"
#include "screens/ListRoot.h"
#include "tests/screens/LoadedDoc.h"
#include "ui/framework/Core.h"
#include "ui/skin/Containers.h"

namespace ost {
namespace {

// The link flag is a separate input: 0x11 without it gives detail lines and with it none, while
// the program stays 2 both times. 0x0B shows that a link alone does not take the details away,
// since it keeps them with program 1.
TEST(ListViewKind, TheFamilyDecidesTheDetailLinesAndTheProgram) {
  struct Case {
    uint32_t family;
    bool link;
    bool details;
    int program;
  } cases[] = {
      {0x0A, false, true, 1},  {0x0B, true, true, 1},  {0x11, false, true, 2},  {0x11, true, false, 2},
      {0x14, false, true, 2},  {0x16, true, false, 2}, {0x15, false, false, 0}, {0x01, false, false, 0},
      {0x07, false, false, 0}, {0x12, false, true, 2}, {0x13, true, false, 2},
  };
  for (const Case& c : cases) {
    const SListViewKind k = ListViewKindOf(c.family, c.link);
    EXPECT_EQ(k.detailsShown, c.details) << std::hex << c.family << " link " << c.link;
    EXPECT_EQ(k.programKind, c.program) << std::hex << c.family;
  }
}

// Menu 142: the display document's menu with the time forms under Time > Format before Window.
TEST(ListViewMenu, TheTimeFormsStandUnderTimeFormatBeforeTheWindowMenu) {
  const CMenu menu = ListViewMenu();
  const CMenu document = DisplayDocumentMenu();
  const auto& popups = menu.Popups();
  // The list's menu has exactly one popup more than the document's, so &Time is added and nothing
  // is dropped.
  ASSERT_EQ(popups.size(), document.Popups().size() + 1);
  size_t window = 0;
  while (window < popups.size() && popups[window].text != CString(u"&Window")) ++window;
  // Both bounds guard the index below: at 0, window - 1 would wrap round because size_t is
  // unsigned, and a value equal to the size means the loop never found &Window.
  ASSERT_GT(window, 0u);
  ASSERT_LT(window, popups.size());
  EXPECT_EQ(popups[window - 1].text, CString(u"&Time"));
  const struct {
    UINT id;
    const char16_t* text;
  } forms[] = {{30211, u"&YYMMDD"},       {30212, u"MM&DD"},     {30213, u"D&ays"},  {30214, u"&None"},
               {30221, u"HH:MM:&SS.SSS"}, {30222, u"HH:&MM:SS"}, {30223, u"&HH:MM"}, {30216, u"Data N&o."}};
  for (const auto& f : forms) {
    const SMenuItem* item = menu.FindCommand(f.id);
    ASSERT_NE(item, nullptr) << f.id;
    EXPECT_EQ(item->text, CString(f.text)) << f.id;
    EXPECT_EQ(document.FindCommand(f.id), nullptr) << "only the list's menu has " << f.id;
  }
  EXPECT_NE(menu.FindCommand(57634), nullptr);
  EXPECT_NE(menu.FindCommand(30131), nullptr);
}

// Stands in for the application port and records what the code under test asks of it. Only kind 2
// is answered with true, so a view asking about another kind would get false.
class Application : public IDataDocApplication {
 public:
  bool IsFileServerAvailable(int kind) override {
    asked.push_back(kind);
    return kind == 2;
  }
  int ShowErrorMessage(int code) override {
    errors.push_back(code);
    return 1;
  }
  std::vector<int> asked;
  std::vector<int> errors;
};

// The port is process-wide and holds a pointer to app, a member that dies with the fixture.
// TearDown runs before the members are destroyed, so no later test meets a dangling pointer.
class ListView : public testing::Test {
 protected:
  void SetUp() override { SetDataDocApplication(&app); }
  void TearDown() override { SetDataDocApplication(nullptr); }
  HeadlessHost host;
  Application app;
};

TEST_F(ListView, ARootForTheDataDocumentAndNoneForAnother) {
  test::LoadedDataDoc d(0x11, 100);
  ASSERT_TRUE(d.loaded);
  new CGSingleAlarmListManager(&d.doc, 0, &d.doc);
  {
    // The inner block ends the view's life while the document still lives, so the check after it
    // can see that the document's pointer to the root was cleared.
    CViewerListView view;
    view.OnInitialUpdate(&d.doc);
    ASSERT_NE(view.GetListRoot(), nullptr);
    // Comparing the whole vector pins the number of questions as well as the kind: one question,
    // for kind 2. The stub's true is then found in the root as comparison flag 1.
    EXPECT_EQ(app.asked, std::vector<int>{2});
    EXPECT_EQ(view.GetListRoot()->GetComparisonAvailable(), 1);
    EXPECT_EQ(view.GetListRoot()->GetDetailsShown(), 1);
    EXPECT_TRUE(app.errors.empty());
    EXPECT_EQ(d.doc.GetListRoot(), view.GetListRoot());

    // Append and Delete Mark by the cursors; Copy by what lies between them.
    SCursorParam& c = d.doc.GetDisplayParams().GetCursorParam();
    // c is a reference into the document's own parameters, so the view sees these values at once.
    // Both cursors on 5 mark a single position, which allows Append Mark as well as Delete Mark.
    c.SetCursorA(5);
    c.SetCursorB(5);
    // Each command object starts in the state opposite to the one expected, here and for copy and
    // dataNo below, so a view that left it untouched would fail the check.
    CCmdUI append(30131, false), remove(30132, false);
    view.OnUpdateCommand(append);
    view.OnUpdateCommand(remove);
    EXPECT_TRUE(append.IsEnabled());
    EXPECT_TRUE(remove.IsEnabled());
    CCmdUI copy(57634, true);
    view.OnUpdateCommand(copy);
    EXPECT_FALSE(copy.IsEnabled()) << "no alarm lies between the cursors";
    // The time display commands reach the root.
    const bool shown = d.doc.GetDisplayParams().GetTimeAxisParam().IsDataNoShown();
    EXPECT_TRUE(view.OnCommand(30216));
    EXPECT_EQ(d.doc.GetDisplayParams().GetTimeAxisParam().IsDataNoShown(), !shown);
    CCmdUI dataNo(30216, true, shown);
    view.OnUpdateCommand(dataNo);
    EXPECT_EQ(dataNo.IsChecked(), !shown);
    EXPECT_FALSE(view.OnCommand(30100));
  }
  EXPECT_EQ(d.doc.GetListRoot(), nullptr) << "the view deletes its root";

  // Another document: error 0, an empty view whose commands do nothing and print nothing.
  CGCore other;
  CViewerListView empty;
  empty.OnInitialUpdate(&other);
  EXPECT_EQ(empty.GetRoot(), nullptr);
  // The first view reported no error, so this single 0 comes from the view given a plain CGCore.
  EXPECT_EQ(app.errors, std::vector<int>{0});
  EXPECT_FALSE(empty.OnCommand(57634));
  // Starts enabled and must stay so: without a root the view does not even grey the item.
  CCmdUI untouched(30131, true);
  empty.OnUpdateCommand(untouched);
  EXPECT_TRUE(untouched.IsEnabled());
  CPrintInfo info;
  EXPECT_EQ(empty.OnPreparePrinting(&info), 0);
  EXPECT_EQ(empty.OnFilePrint(), 0) << "no print job starts";
}

// The filter dialog of the operation log, as the view's click sees it.
struct FakeFilterDialog : IOperateLogFilterDialog {
  void SetKind(int) override {}
  void ShowAt(const RECT&) override { shown = true; }
  void Hide() override { shown = false; }
  // Static because the maker hands the dialog over in a unique_ptr and the test keeps no pointer
  // to it. The flag outlives the instance and is shared by all of them.
  static inline bool shown = false;
};

// Loads an operation log of `count` entries into the document.
void LoadLog(CGDataDoc& doc, int count) {
  CScriptedFileAccess reader;
  reader.header.familyCode = 0x11040000;
  std::vector<SScriptedLogEntry> entries;
  for (int i = 0; i < count; ++i) {
    SScriptedLogEntry entry;
    // Cleared before the fields are set, since clearing later would lose them.
    ClearRecord(entry.record);
    entry.record.recordKind = 1;
    // Entries run from newest to oldest: with count 3 the numbers are 3, 2, 1 and the times
    // kDocStart plus 15, 10 and 5.
    entry.record.entryInt = count - i;
    entry.record.time = {test::kDocStart + 5 * (count - i), 0, 1000};
    entry.record.operationKind = 1;
    entries.push_back(entry);
  }
  reader.logs.Set(std::move(entries));
  ASSERT_EQ(GetDocumentLists().LoadOperationLog(doc, reader), 1);
}

TEST_F(ListView, AClickIntoTheListHidesTheOperationLogsFilterDialog) {
  test::LoadedDataDoc d(0x11, 100);
  ASSERT_TRUE(d.loaded);
  new CGSingleAlarmListManager(&d.doc, 0, &d.doc);
  LoadLog(d.doc, 1);
  // The maker has to be in place before OnInitialUpdate, which builds the root with its dialog. It
  // can be removed right after, as the dialog exists by then.
  SetOperateLogFilterDialogMaker([](CGLogManager&, CGRoot&) -> std::unique_ptr<IOperateLogFilterDialog> {
    return std::make_unique<FakeFilterDialog>();
  });
  CViewerListView view;
  view.OnInitialUpdate(&d.doc);
  SetOperateLogFilterDialogMaker(nullptr);
  CGSkListRoot* root = view.GetListRoot();
  ASSERT_NE(root, nullptr);
  ASSERT_NE(root->GetFilterDialog(), nullptr);
  // The view was given no window here, so the test sizes and lays out the root itself. The click
  // at 500, 300 then falls inside its 1000 by 500 area.
  root->SetSize(1000, 500);
  root->LayoutAll();
  root->ShowOperationLogFilter(3);
  // Without this check the last one would also pass for a dialog that was never shown.
  ASSERT_TRUE(FakeFilterDialog::shown);
  view.OnLButtonDown(MK_LBUTTON, POINT{500, 300});
  EXPECT_FALSE(FakeFilterDialog::shown);
}

// The documents' questions about their list window, answered from its root: whether it lies in
// the active child, its page, the log's rows, count, sort and comparison flag, and Copy.
TEST_F(ListView, TheCommandHostAnswersFromTheListRoot) {
  test::LoadedDataDoc d(0x11, 100);
  ASSERT_TRUE(d.loaded);
  new CGSingleAlarmListManager(&d.doc, 0, &d.doc);
  LoadLog(d.doc, 3);
  CListWindowCommandHost host;
  EXPECT_EQ(host.GetListCurrentPage(d.doc), -1) << "no list window yet";
  EXPECT_FALSE(host.IsListRootInActiveChild(d.doc));
  // The count comes from the log loaded into the document, so it is 3 even before a list window
  // exists.
  EXPECT_EQ(host.GetOperationLogCount(d.doc), 3);
  EXPECT_FALSE(host.HasControlSummaries(d.doc));

  CViewerListView view;
  view.OnInitialUpdate(&d.doc);
  CGSkListRoot* root = view.GetListRoot();
  ASSERT_NE(root, nullptr);
  const CGCore* active = nullptr;
  // The lambda captures active by reference and is asked again at each call, so assigning root
  // below changes the answer without setting the finder again. While active is null the answer is
  // false.
  host.SetActiveRootFinder([&] { return active; });
  EXPECT_FALSE(host.IsListRootInActiveChild(d.doc));
  active = root;
  EXPECT_TRUE(host.IsListRootInActiveChild(d.doc));
  EXPECT_EQ(host.GetListCurrentPage(d.doc), 0);
  root->GetPageController()->SetValue(2);  // the log's page after alarms and marks
  EXPECT_EQ(host.GetListCurrentPage(d.doc), 2);
  EXPECT_EQ(root->GetCurrentPageId(), kLogListPageId);

  // The selection is given as inclusive row numbers, so three entries give 0 to 2.
  host.SelectAllLogRows(d.doc);
  int first = -1, last = -1;
  ASSERT_TRUE(root->GetOperationLogSelection(first, last));
  EXPECT_EQ(first, 0);
  EXPECT_EQ(last, 2);
  // Agreement alone would also hold if both answers were false; the next check rules that out.
  EXPECT_EQ(host.UpdateCopyListCommand(d.doc), IsCopyListEnabled(d.doc));
  EXPECT_TRUE(host.UpdateCopyListCommand(d.doc)) << "the log's rows are selected";

  ASSERT_EQ(root->GetComparisonAvailable(), 1);
  host.ClearLogCompareFlag(d.doc);
  EXPECT_EQ(root->GetComparisonAvailable(), 0);

  // The sorted flag is put to 0 first, so the 1 read afterwards must come from the host's call.
  // The count stays 3 because no entry is filtered out.
  d.doc.GetListSortStatus().SetLogListSorted(0);
  host.FilterAndSortOperationLog(d.doc);
  EXPECT_EQ(d.doc.GetListSortStatus().IsLogListSorted(), 1);
  EXPECT_EQ(host.GetOperationLogCount(d.doc), 3);
}

}  // namespace
}  // namespace ost
