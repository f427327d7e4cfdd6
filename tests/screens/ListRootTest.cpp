// The list window's root over loaded documents: the pages a document's lists give, the header
// clicks that sort, the selection that moves the document's cursors, the one sort of the
// operation log when its page first shows, the print scale of a job and the copy port.
#include <gtest/gtest.h>

#include <memory>

#include "model/blocks/MarkRecord.h"
#include "model/document/DataDoc.h"
#include "model/lists/AlarmList.h"
#include "model/lists/DocumentLists.h"
#include "model/lists/EventList.h"
#include "model/opelog/LogManager.h"
#include "model/params/ZezaDurarParam.h"
#include "platform/gdi/PrintInfo.h"
#include "platform/window/HeadlessHost.h"
#include "screens/ColumnHeader.h"
#include "screens/FlatButton.h"
#include "screens/ListRoot.h"
#include "screens/ListScreenAlarm.h"
#include "screens/ListScreenLog.h"
#include "screens/ListScreenMark.h"
#include "screens/LogFilterDialog.h"
#include "tests/model/lists/ListFixtures.h"
#include "tests/platform/gdi/GdiTestSupport.h"
#include "tests/support/CStringPrinter.h"
#include "tests/support/ScriptedFileAccess.h"
#include "tests/ui/skin/SkinFixture.h"
#include "ui/framework/FontSizeType.h"
#include "ui/framework/FrameworkText.h"
#include "ui/framework/PageController.h"
#include "ui/framework/ResourceCaches.h"
#include "ui/framework/Root.h"
#include "ui/framework/ScreenHost.h"
#include "ui/framework/Scroll.h"
#include "ui/framework/UiFonts.h"
#include "ui/skin/Containers.h"
#include "screens/FilterSelect.h"
#include "ui/skin/ToggleButtons.h"

namespace ost {
namespace {

// Exercises the list window without a user: events, notices and mouse handlers are called
// directly, and the results are read from the document, the element tree, the print counters or
// drawn pixels. The fixture builds a document first and then a root over it, and takes them down
// in the reverse order. Tests of the operation log load it between those two steps, because the
// root makes its pages from the lists the document holds when it is created. The thread's locale,
// the base font size, the font size mode and the filter window maker outlive a test, so the tests
// that change them set them back.
constexpr int64_t kStart = 1700000000;
constexpr uint32_t kSecuredTq = 0x11040000;

// Builds a log record that differs from its siblings just by number and time. Tests that need
// another user or operation code overwrite that field in the returned entry.
SScriptedLogEntry LogEntry(int number, int64_t seconds) {
  SScriptedLogEntry e;
  // The clearing comes before the assignments, so that the fields set below keep their values and
  // the others start from a known state.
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

// Owns the document and the root. The root works on the document by address, so a test that
// replaces the document has to delete the old root first, and a test that deletes the root itself
// sets the pointer to null for TearDown.
class ListRoot : public test::SkinWithMasterTest {
 protected:
  // The document always gets four alarms and an alarm manager; with events it also gets the
  // manager that brings the event and Ctrl Mode pages. Calling it again replaces the document,
  // which leaves an existing root without the one it was made for.
  void Load(bool events = false) {
    d = std::make_unique<test::DocWithChannels>(4, 0x01010001, 1000, kStart);
    // Alarm i is stamped 10 * (i + 1) seconds after kStart, so the four stand at 10, 20, 30 and
    // 40. The third argument alternates 1, 2, 1, 2, which gives a sort two groups to separate.
    std::vector<_SFAAlarmInfo> alarms;
    for (int i = 0; i < 4; ++i)
      alarms.push_back(test::Alarm(i, 1, 1 + i % 2, 1, kStart + 10 * (i + 1), 0, 10 * (i + 1)));
    // The alarms go into the scripted file before the document loads, since Load is what reads
    // that file.
    d->file().alarms.Set(std::move(alarms));
    ASSERT_TRUE(d->Load());
    // The manager is built with the document as its parent and no pointer is kept here; the root
    // finds the lists through the document.
    new CGSingleAlarmListManager(&d->doc, 0, &d->doc);
    if (events) new CGEventListDataManager(&d->doc, 0);
  }
  // The last argument, which makes the log's comparison available, is fixed to false here; the
  // test that needs it calls CreateListRoot itself. The size is set before the layout because the
  // layout works from it.
  void MakeRoot(bool details = false) {
    root = CreateListRoot(&d->doc, 0, CG_STATE_ACTIVE, nullptr, nullptr, 0, details, false);
    ASSERT_NE(root, nullptr);
    root->SetSize(1200, 600);
    root->LayoutAll();
  }
  // Gives the ids in the controller's order, so a position in this vector is also the value
  // SetValue takes to show that page.
  std::vector<int> PageIds() const {
    std::vector<int> ids;
    CGSkPageController* pages = root->GetPageController();
    for (int i = 0; i < pages->GetPageCount(); ++i) ids.push_back(pages->GetPage(i)->GetId());
    return ids;
  }
  // The root goes before the document it points into. Deleting a null root does nothing, which
  // lets a test delete its root early.
  void TearDown() override {
    delete root;
    root = nullptr;
    d.reset();
    SkinWithMasterTest::TearDown();
  }
  std::unique_ptr<test::DocWithChannels> d;
  CGSkListRoot* root = nullptr;
};

TEST_F(ListRoot, TheDocumentsListsGiveThePagesInTheirOrder) {
  Load();
  MakeRoot();
  EXPECT_EQ(PageIds(), (std::vector<int>{kAlarmListPageId, kMarkListPageId}));
  EXPECT_TRUE(root->HasPrintableList(kPrintAlarmList));
  EXPECT_TRUE(root->HasPrintableList(kPrintMarkList));
  EXPECT_FALSE(root->HasPrintableList(kPrintOperationLog));
  EXPECT_EQ(root->GetCurrentPageId(), kAlarmListPageId);
  // The screens were bound to the document through the root.
  EXPECT_EQ(root->FindScreen(kAlarmListPageId)->GetListDocument(), &d->doc);
  EXPECT_EQ(root->FindScreen(kMarkListPageId)->GetListDocument(), &d->doc);
  // The document finds its list window for the copies.
  EXPECT_EQ(FindListWindowCopy(d->doc), static_cast<IListWindowCopy*>(root));
  int first = 0, last = 0;
  // No operation log was loaded, so there is no log selection to give. The image mark range fails
  // in the same way, while the mark page exists and answers.
  EXPECT_FALSE(root->GetOperationLogSelection(first, last));
  int64_t a = 0, b = 0;
  EXPECT_FALSE(root->GetImageMarkScreenRange(a, b));
  EXPECT_TRUE(root->GetMarkScreenRange(a, b));

  // The first root is deleted before Load replaces its document; MakeRoot then assigns the pointer
  // afresh.
  delete root;
  Load(true);
  MakeRoot();
  EXPECT_EQ(PageIds(), (std::vector<int>{kAlarmListPageId, kMarkListPageId, kEventListPageId, kCtrlModeListPageId}));
}

TEST_F(ListRoot, AColumnClickedTwiceReversesItsSortAndAnotherStartsAgain) {
  Load();
  MakeRoot();
  CGCore* row = root->FindList(kAlarmListPageId)->GetHeaderRow();
  std::vector<CGColumnHeader*> headers;
  // Collected in sibling order, so the index into headers is the column number the sort status
  // stores.
  for (CGCore* c = row->GetFirstChild(); c; c = c->GetNextSibling()) headers.push_back(CGCast<CGColumnHeader>(c));
  ASSERT_EQ(headers.size(), 5u);
  int key = -1, flag = -1;
  // Fires the header's click event and then reads the sort back from the document, not from the
  // header, so key and flag show what was stored. Flag 1 is ascending and 0 descending.
  auto click = [&](int column) {
    headers[static_cast<size_t>(column)]->FireEvent(2);
    d->doc.GetListSortStatus().GetAlarmListSort(key, flag);
  };
  click(2);
  EXPECT_EQ(key, 2);
  EXPECT_EQ(flag, 1);
  EXPECT_EQ(headers[2]->GetSortMark(), kSortMarkAscending);
  click(2);
  EXPECT_EQ(flag, 0);
  EXPECT_EQ(headers[2]->GetSortMark(), kSortMarkDescending);
  // A new column starts ascending although the last click left the order descending, and the mark
  // leaves column 2, so one header at a time carries it.
  click(3);
  EXPECT_EQ(key, 3);
  EXPECT_EQ(flag, 1);
  EXPECT_EQ(headers[3]->GetSortMark(), kSortMarkAscending);
  EXPECT_EQ(headers[2]->GetSortMark(), kSortMarkNone);
}

TEST_F(ListRoot, ASelectedRowMovesTheDocumentsCursorsAndTheOtherLists) {
  Load();
  MakeRoot();
  SCursorParam& cursors = d->doc.GetDisplayParams().GetCursorParam();
  auto* alarms = CGCast<CGSkListScreenAlarm>(root->FindScreen(kAlarmListPageId));
  ASSERT_EQ(alarms->GetRowCount(), 4);
  alarms->SetSelection(1, 2);
  // The notice is sent by hand after the selection is set; it is the step that carries the linked
  // range into the document's cursors.
  root->OnListSelectionChanged(alarms);
  EXPECT_EQ(cursors.GetCursorA(), alarms->GetLinkedStart());
  EXPECT_EQ(cursors.GetCursorB(), alarms->GetLinkedEnd());
  // Rules out a match of two unset cursors: -1 stands for a cursor that is not set.
  EXPECT_GE(cursors.GetCursorA(), 0);
  // The mark list heard the new cursors.
  int64_t a = -2, b = -2;
  // Both variables start at -2, which is neither a position nor the unset value, so the
  // comparisons below pass only if the range was really written.
  ASSERT_TRUE(root->GetMarkScreenRange(a, b));
  EXPECT_EQ(a, cursors.GetCursorA());
  EXPECT_EQ(b, cursors.GetCursorB());
}

TEST_F(ListRoot, TheLogSortsOnceWhenItsPageFirstShows) {
  Load();
  CScriptedFileAccess reader;
  reader.header.familyCode = kSecuredTq;
  // The entries come in the order 3, 1, 2, so the ascending order checked below can come only from
  // a sort.
  reader.logs.Set({LogEntry(3, 300), LogEntry(1, 100), LogEntry(2, 200)});
  ASSERT_EQ(GetDocumentLists().LoadOperationLog(d->doc, reader), 1);
  auto* log = CGCast<CGLogManager>(d->doc.FindChildByClass(&CGLogManager::kClassDesc));
  ASSERT_NE(log, nullptr);
  EXPECT_EQ(log->GetLogCount(), 3);
  // A second load keeps the one manager and adds no entry it holds.
  ASSERT_EQ(GetDocumentLists().LoadOperationLog(d->doc, reader), 1);
  EXPECT_EQ(CGCast<CGLogManager>(d->doc.FindChildByClass(&CGLogManager::kClassDesc)), log);
  EXPECT_EQ(log->GetLogCount(), 3);

  MakeRoot(true);
  EXPECT_EQ(PageIds().back(), kLogListPageId);
  EXPECT_TRUE(root->HasPrintableList(kPrintOperationLog));
  // Creating the root does not sort the log; the flag stays 0 until the page is shown.
  EXPECT_EQ(d->doc.GetListSortStatus().IsLogListSorted(), 0);
  root->ShowOperationLogElement();
  EXPECT_NE(CGCast<CGPrimitive>(root->FindById(kLogDetailButtonId))->GetState(), 0u);

  // The pages are alarms, marks and log, so value 2 is the log. The page change handler is then
  // called directly, and it is the call that triggers the first sort.
  root->GetPageController()->SetValue(2);
  root->OnListPageChanged();
  EXPECT_EQ(d->doc.GetListSortStatus().IsLogListSorted(), 1);
  CGSkListScreenLog* screen = root->GetLogScreen();
  ASSERT_EQ(screen->GetRowCount(), 3);
  // By the Log No. column, ascending.
  EXPECT_EQ(screen->GetCellText(0, 0), CString(u"[00000001]"));
  EXPECT_EQ(screen->GetCellText(2, 0), CString(u"[00000003]"));
  // A second switch does not sort again: a sort by another key stays.
  screen->SortByColumn(1, true);
  const CString afterUserSort = screen->GetCellText(0, 0);
  // The handler runs again with the log page still current. It finds the log already flagged as
  // sorted and must leave the user's order alone.
  root->OnListPageChanged();
  EXPECT_EQ(screen->GetCellText(0, 0), afterUserSort);
  int first = 0, last = 0;
  EXPECT_TRUE(root->GetOperationLogSelection(first, last));

  // The root goes first because its log screen shows the manager that is deleted next. The null
  // pointer keeps TearDown from deleting the root twice.
  delete root;
  root = nullptr;
  GetDocumentLists().DeleteOperationLog(d->doc);
  EXPECT_EQ(d->doc.FindChildByClass(&CGLogManager::kClassDesc), nullptr);
  GetDocumentLists().DeleteOperationLog(d->doc);  // nothing left to delete
}

// A settings change of the log is drawn bold while the comparison is available; a double click
// on its row runs the comparison, which without the configuration program drops the flag, so
// the row is drawn plain from then on.
TEST_F(ListRoot, SettingsChangesAreBoldAndADoubleClickRunsTheirComparison) {
  Load();
  CScriptedFileAccess reader;
  reader.header.familyCode = kSecuredTq;
  SScriptedLogEntry change = LogEntry(2, 200);
  change.record.operationCode = 0x1000003;  // a settings change of a ".pel" file
  change.record.SetDetailInt(0, 7);
  reader.logs.Set({LogEntry(1, 100), change});
  ASSERT_EQ(GetDocumentLists().LoadOperationLog(d->doc, reader), 1);
  // Built here and not through MakeRoot because the last argument must be true, which makes the
  // comparison available from the start.
  root = CreateListRoot(&d->doc, 0, CG_STATE_ACTIVE, nullptr, nullptr, 0, true, true);
  ASSERT_NE(root, nullptr);
  root->SetSize(1200, 600);
  root->LayoutAll();
  CGSkPageController* pages = root->GetPageController();
  // The log page is looked up by its id, so this test does not depend on how many pages come
  // before it.
  for (int i = 0; i < pages->GetPageCount(); ++i)
    if (pages->GetPage(i)->GetId() == kLogListPageId) pages->SetValue(i);
  root->OnListPageChanged();
  root->LayoutAll();
  CGSkListScreenLog* screen = root->GetLogScreen();
  ASSERT_NE(screen, nullptr);
  ASSERT_EQ(screen->GetRowCount(), 2);
  EXPECT_EQ(screen->IsComparisonAvailable(), 1);
  // The row is found by its number text, so the test holds whichever way the log is sorted.
  const int64_t changeRow = screen->GetCellText(0, 0) == CString(u"[00000002]") ? 0 : 1;

  // The dark pixels of a row drawn on white.
  const auto ink = [&](int64_t row) {
    test::Canvas canvas(1200, screen->GetRowHeight());
    RECT r{0, 0, 1200, screen->GetRowHeight()};
    canvas.dc.FillSolidRect(r, RGB(255, 255, 255));
    screen->DrawRowContent(&canvas.dc, r, row, false);
    long dark = 0;
    for (int y = 0; y < r.bottom; ++y)
      for (int x = 0; x < r.right; ++x) {
        const COLORREF c = canvas.At(x, y);
        // A pixel is dark when its three channels add up to less than 384, a mean below 128: black
        // gives 0 and counts, white gives 765 and does not. The sum is compared first, and the
        // result then picks 1 or 0.
        dark += GetRValue(c) + GetGValue(c) + GetBValue(c) < 3 * 128 ? 1 : 0;
      }
    return dark;
  };
  // Has to be measured before the double click, which ends the bold drawing.
  const long bold = ink(changeRow);

  // A double click on the row: it is selected, and the search finds no configuration program.
  CGRect64 area;
  screen->GetRectInRoot(&area);
  const int rowHeight = screen->GetRowHeight();
  // The point is in the root's coordinates and in the middle of the row's height. With a row
  // height of 18 and changeRow 1 it lies 18 + 9 = 27 pixels below the top of the area.
  const CGPoint64 at(area.left + 20, area.top + changeRow * rowHeight + rowHeight / 2);
  screen->OnLButtonDblClk(0, at);
  int64_t first = -1, last = -1;
  screen->GetSelectionRange(&first, &last);
  EXPECT_EQ(first, changeRow);
  // The flag drops in the root and in the screen alike; the screen's copy decides how the row is
  // drawn.
  EXPECT_EQ(root->GetComparisonAvailable(), 0) << "the missing program drops the flag";
  EXPECT_EQ(screen->IsComparisonAvailable(), 0);
  const long plain = ink(changeRow);
  // The margin is a fifth, so small differences in drawing do not pass as bold: a plain row of 500
  // dark pixels needs more than 600 in the first drawing.
  EXPECT_GT(bold, plain + plain / 5) << "the row drawn twice, a pixel apart, is bolder";
}

TEST(ListPrintScale, TheOperationColumnFitsInEveryLanguage) {
  // Letter landscape at 600 dpi less half-inch margins: 6,000 px; fs 14, a 150-px time column.
  // The row is 162h + 150 = 1,284 px: 4 rows' width fit, not 5.
  EXPECT_EQ(LogPrintScale(6000, 7, 150), 4);
  // 6,420 is exactly 5 * 1,284, so a width that fits without a pixel to spare still counts as a
  // full row.
  EXPECT_EQ(LogPrintScale(6420, 7, 150), 5);
  // A page narrower than one row, or none at all, prints at scale 1.
  EXPECT_EQ(LogPrintScale(1000, 7, 150), 1);
  // Zero and negative widths are clamped to 1 as well, so a caller can use the result as a
  // divisor.
  EXPECT_EQ(LogPrintScale(0, 7, 150), 1);
  EXPECT_EQ(LogPrintScale(-50, 7, 150), 1);
}

TEST_F(ListRoot, AFixedPageOfOutputScaleZeroPrintsAtOne) {
  Load();
  MakeRoot();
  SPrintParam& p = d->doc.GetPrintParam();
  p.SetFixedPageSize(1);
  p.SetPageSize(2000, 3000);
  // The stored scale is raised to at least 1: 0 and -3 print at 1, while 2 stays 2.
  for (const int stored : {0, -3, 2}) {
    p.SetOutputScale(stored);
    CPrintInfo info;
    // No device context is passed: the scale and the page count are worked out from the fixed page
    // size alone.
    root->Print(nullptr, &info);
    EXPECT_EQ(root->GetLastPrintScale(), std::max(1, stored)) << stored;
    // Four alarms on one page; the page number sits above the rows.
    EXPECT_EQ(info.GetMaxPage(), 1u) << stored;
  }
  // A page header taller than the page: one page without rows.
  p.SetOutputScale(1);
  // A height of 30 leaves no room under the page header. Rows per page becomes 0, and the page
  // count must still come out as 1.
  p.SetPageSize(2000, 30);
  CPrintInfo info;
  root->Print(nullptr, &info);
  EXPECT_EQ(root->FindScreen(kAlarmListPageId)->GetRowsPerPage(), 0);
  EXPECT_EQ(info.GetMaxPage(), 1u);
}

TEST_F(ListRoot, TheTimeColumnOfYymmddHhmmssWithTheDataNumber) {
  Load();
  // The base font size is shared by the whole process, so it is saved and put back at the end. The
  // checks between are EXPECTs, which let the test run on to that line when one fails.
  const int saved = CGGetBaseFontSize();
  CGSetBaseFontSize(14);
  STimeAxisParam& t = d->doc.GetDisplayParams().GetTimeAxisParam();
  // 0x1000 is absolute time, 0x20 and 0x02 switch on the date and the time, and 0x100 the data
  // number.
  t.mode = 0x1000 | 0x20 | 0x02 | 0x100;
  EXPECT_EQ(GetTimeColumnContentWidth(d->doc, true), 227);
  // At font size 14 a character counts as 7 pixels, and the data number takes 11 of them, 77 in
  // all. The 150 left are 140 for date and time plus the 10 that remain below when everything is
  // hidden.
  EXPECT_EQ(GetTimeColumnContentWidth(d->doc, false), 227 - 77);
  t.mode = 0x1000;  // date and time hidden, no data number
  EXPECT_EQ(GetTimeColumnContentWidth(d->doc, true), 10);
  CGSetBaseFontSize(saved);
}

}  // namespace
}  // namespace ost

namespace ost {
namespace {

TEST_F(ListRoot, TimeFormatCommandsFollowTheTimeBaseAndTheMarkCommandsThePage) {
  Load();
  CScriptedFileAccess reader;
  reader.header.familyCode = kSecuredTq;
  reader.logs.Set({LogEntry(1, 100)});
  ASSERT_EQ(GetDocumentLists().LoadOperationLog(d->doc, reader), 1);
  MakeRoot();
  STimeAxisParam& t = d->doc.GetDisplayParams().GetTimeAxisParam();
  t.mode = 0x1000 | 0x20 | 0x02;
  // The mode was changed directly in the parameters, so the root is told to read the time axis
  // again before its commands are asked.
  root->OnNotify(16, &d->doc);
  bool enabled = false, checked = false;
  ASSERT_TRUE(root->OnUpdateTimeFormat(30211, &enabled, &checked));
  EXPECT_TRUE(enabled && checked);
  ASSERT_TRUE(root->OnUpdateTimeFormat(30213, &enabled, &checked));
  EXPECT_FALSE(enabled) << "Days is a relative-time form";
  // Taken before the data number is switched on. The exact growth checked below holds because the
  // column already follows its content and not its heading.
  const int before = CGCast<CGPrimitive>(root->FindById(1857))->GetWidth();
  ASSERT_TRUE(root->OnTimeFormat(30216));
  EXPECT_TRUE(t.IsDataNoShown());
  // The mark list's time column grew by the data number.
  EXPECT_EQ(CGCast<CGPrimitive>(root->FindById(1857))->GetWidth(), before + 11 * (CGGetBaseFontSize() / 2));
  ASSERT_TRUE(root->OnTimeFormat(30223));
  EXPECT_TRUE(t.IsTimeFormatHHMM());
  // A command outside the time format group is reported as not handled.
  EXPECT_FALSE(root->OnTimeFormat(30100));

  SCursorParam& c = d->doc.GetDisplayParams().GetCursorParam();
  // Both mark commands need both cursors set; they may stand at the same place. Setting B to -1
  // alone is enough to disable them.
  c.SetCursorA(40);
  c.SetCursorB(40);
  EXPECT_TRUE(root->IsAppendMarkEnabled());
  EXPECT_TRUE(root->IsDeleteMarkEnabled());
  c.SetCursorB(-1);
  EXPECT_FALSE(root->IsAppendMarkEnabled());
  EXPECT_FALSE(root->IsDeleteMarkEnabled());
  c.SetCursorB(40);
  // With both cursors set again, the page is the only reason left for the commands to be disabled.
  root->GetPageController()->SetValue(2);  // the operation log's page
  ASSERT_EQ(root->GetCurrentPageId(), kLogListPageId);
  EXPECT_FALSE(root->IsAppendMarkEnabled());
  EXPECT_FALSE(root->IsDeleteMarkEnabled());
}

}  // namespace
}  // namespace ost
namespace ost {
namespace {

// The alarm page after a click on the Level header: the rows by level, the header marked
// (a golden reviewed once by eye).
TEST_F(ListRoot, TheAlarmPageAfterAHeaderClickShowsItsRowsSorted) {
  // The golden picture contains header texts and tabs whose width depends on the language, so the
  // locale is fixed before the root is made and restored at the end.
  const LCID before = GetThreadLocale();
  SetThreadLocale(0x0409);
  CGApplyLightSkin();
  Load();
  MakeRoot();
  CGCore* row = root->FindList(kAlarmListPageId)->GetHeaderRow();
  // The third child is column 2, the Level header.
  CGCore* level = row->GetFirstChild()->GetNextSibling()->GetNextSibling();
  ASSERT_NE(CGCast<CGColumnHeader>(level), nullptr);
  CGCast<CGPrimitive>(level)->FireEvent(2);
  test::Canvas canvas(700, 160);
  // The root is shrunk to the canvas and laid out again after the click, so the picture holds the
  // whole window.
  root->SetSize(700, 160);
  root->LayoutAll();
  root->Paint(&canvas.dc);
  test::TempFolder dir{"list_root"};
  test::ExpectGoldenIn("tests/screens/golden", canvas.bitmap, "list_root_alarms_by_level", 40, 10, dir);
  SetThreadLocale(before);
}

}  // namespace
}  // namespace ost

namespace ost {
namespace {

// The runner's job: the asked lists one after the other, with one running page count.
TEST_F(ListRoot, TheRunnersJobPrintsTheAskedListsOneAfterTheOther) {
  Load();
  CScriptedFileAccess reader;
  reader.header.familyCode = kSecuredTq;
  std::vector<SScriptedLogEntry> entries;
  // The numbers run from 1 to 30 and the times from 101 to 130, enough rows to fill more than one
  // page of the small size set below.
  for (int i = 1; i <= 30; ++i) entries.push_back(LogEntry(i, 100 + i));
  reader.logs.Set(entries);
  ASSERT_EQ(GetDocumentLists().LoadOperationLog(d->doc, reader), 1);
  MakeRoot(true);
  SPrintParam& p = d->doc.GetPrintParam();
  p.SetFixedPageSize(1);
  p.SetOutputScale(0);  // as a settings file may hold it: printed at 1
  p.SetPageSize(900, 400);

  SZezaDurarParam settings(SAPTaskSetting{}, {});
  // Each case pairs an item mask with the pages it must print. 0x10000 asks for the alarms,
  // 0x20000 for the marks and 0x40000 for the log, so 0x50000 gives pages 0 and 2. A mask of 0, or
  // of 0x80000 alone, names no list and gives an empty job.
  struct Case {
    int items;
    std::vector<int> pages;
  } cases[] = {
      {0x50000, {0, 2}}, {0x20000, {1}}, {0x70000, {0, 1, 2}}, {0, {}}, {0x80000, {}},
  };
  for (const Case& c : cases) {
    settings.SetListItems(c.items);
    test::Canvas canvas(900, 400);
    CPrintInfo info;
    root->BeginPrintWithSettings(&canvas.dc, &info, settings);
    // Also checked for the empty jobs: the stored scale of 0 becomes 1 even when no list is
    // printed.
    EXPECT_EQ(root->GetLastPrintScale(), 1);
    ASSERT_EQ(root->GetPrintListCount(), static_cast<int>(c.pages.size())) << std::hex << c.items;
    int total = 0;
    for (size_t i = 0; i < c.pages.size(); ++i) {
      EXPECT_EQ(root->GetPrintListPage(static_cast<int>(i)), c.pages[i]);
      EXPECT_GE(root->GetPrintListPageCount(static_cast<int>(i)), 1);
      // The job's total is the sum over its lists; for an empty job the loop does not run and the
      // total must be 0.
      total += root->GetPrintListPageCount(static_cast<int>(i));
    }
    EXPECT_EQ(root->GetPrintPageTotal(), total) << std::hex << c.items;
  }

  // Alarms then the log: the page after the alarm pages is the log's first.
  settings.SetListItems(0x50000);
  test::Canvas canvas(900, 400);
  CPrintInfo info;
  root->BeginPrintWithSettings(&canvas.dc, &info, settings);
  const int alarmPages = root->GetPrintListPageCount(0);
  ASSERT_GE(root->GetPrintListPageCount(1), 2) << "30 log entries take more than one page";
  // Job pages count from 1, so page 1 is the first alarm page and the handler makes the alarm list
  // current.
  info.m_nCurPage = 1;
  root->PrintPageWithSettings(&canvas.dc, &info, 7, settings);
  EXPECT_EQ(root->GetCurrentPageId(), kAlarmListPageId);
  EXPECT_EQ(info.m_nCurPage, 1u) << "the job's page comes back";
  // With one alarm page this is page 2. The handler has to turn the job's number into a page of
  // the log's own and then restore it, as the check above shows for page 1.
  info.m_nCurPage = static_cast<uint32_t>(alarmPages + 1);
  root->PrintPageWithSettings(&canvas.dc, &info, 8, settings);
  EXPECT_EQ(root->GetCurrentPageId(), kLogListPageId);

  // A page outside the job prints nothing.
  for (const uint32_t outside : {0u, static_cast<uint32_t>(root->GetPrintPageTotal() + 1)}) {
    test::Canvas blank(900, 400);
    const std::vector<uint32_t> before = blank.Raw();
    info.m_nCurPage = outside;
    root->PrintPageWithSettings(&blank.dc, &info, 1, settings);
    EXPECT_EQ(blank.Raw(), before) << outside;
  }
}

}  // namespace
}  // namespace ost

namespace ost {
namespace {

TEST_F(ListRoot, AnEventHeaderClickSortsAndMarksItsColumn) {
  Load(true);
  MakeRoot();
  auto* level = CGCast<CGSkFlatButton>(root->FindById(2824));
  auto* name = CGCast<CGSkFlatButton>(root->FindById(2823));
  ASSERT_TRUE(level && name);
  int key = -1, flag = -1;
  level->FireEvent(2);
  d->doc.GetListSortStatus().GetEventListSort(key, flag);
  EXPECT_EQ(key, 1);
  // The mark is 2 minus the flag: flag 1 gives 1, ascending, and flag 0 gives 2, descending.
  EXPECT_EQ(level->GetSortMark(), 2 - flag);
  // The first direction is not laid down here; the test requires only that the second click gives
  // the opposite one.
  const int first = flag;
  level->FireEvent(2);
  d->doc.GetListSortStatus().GetEventListSort(key, flag);
  EXPECT_EQ(flag, 1 - first) << "a second click reverses";
  EXPECT_EQ(level->GetSortMark(), 2 - flag);
  // Key 0 takes over from key 1, and the old header must lose its mark.
  name->FireEvent(2);
  d->doc.GetListSortStatus().GetEventListSort(key, flag);
  EXPECT_EQ(key, 0);
  EXPECT_EQ(level->GetSortMark(), kSortMarkNone);
  EXPECT_EQ(name->GetSortMark(), 2 - flag);
}

}  // namespace
}  // namespace ost

namespace ost {
namespace {

TEST(ListTabWidth, ByTheUiLanguage) {
  const struct {
    LANGID language;
    int normal;
  } cases[] = {{0x0409, 110}, {0x0804, 110}, {0x0412, 110}, {0x0407, 140},
               {0x0411, 80},  {0x0419, 210}, {0x040C, 180}, {0x0410, 180}};
  for (const auto& c : cases) {
    // The language alone decides the normal width, and the large width is twice that: 0x0407 gives
    // 140 and 280.
    EXPECT_EQ(ListTabWidth(c.language, false), c.normal) << std::hex << c.language;
    EXPECT_EQ(ListTabWidth(c.language, true), 2 * c.normal) << std::hex << c.language;
  }
}

TEST_F(ListRoot, TheTabsTakeTheWidthOfTheThreadsLanguage) {
  const LCID before = GetThreadLocale();
  // Set before the root is made, because the tabs take their width at creation. 210 belongs to
  // this language alone among those tested, so a width from another language would show.
  SetThreadLocale(0x0419);
  Load();
  MakeRoot();
  for (int i = 0; i < root->GetPageController()->GetPageCount(); ++i)
    EXPECT_EQ(root->GetPageController()->GetPage(i)->GetTabWidth(), 210);
  SetThreadLocale(before);
}

}  // namespace
}  // namespace ost

namespace ost {
namespace {

// Stands in for the filter window and writes down the calls it gets, in order, as short texts.
struct FakeFilterDialog : IOperateLogFilterDialog {
  void SetKind(int k) override { log().push_back("kind " + std::to_string(k)); }
  // Writes position and size instead of the four edges: a rectangle from 500,88 to 845,328 becomes
  // "show 500,88 345x240".
  void ShowAt(const RECT& r) override {
    log().push_back("show " + std::to_string(r.left) + "," + std::to_string(r.top) + " " +
                    std::to_string(r.right - r.left) + "x" + std::to_string(r.bottom - r.top));
  }
  void Hide() override { log().push_back("hide"); }
  // The list is static because the root owns the dialog and destroys it, while the test reads the
  // calls after that. It also lasts from test to test, so a test clears it before use.
  static std::vector<std::string>& log() {
    static std::vector<std::string> entries;
    return entries;
  }
};

TEST(LogFilterDialogRect, SitsBelowItsButtonAndKeeps345PixelsFromTheRightEdge) {
  const RECT button{400, 20, 1058, 38};
  const POINT origin{100, 50};
  for (const bool large : {false, true}) {
    // Kind 2 lines up with the button's left edge: 100 + 400 = 500, and its top is the button's
    // bottom, 50 + 38 = 88.
    const RECT user = LogFilterDialogRect(2, origin, button, large);
    EXPECT_EQ(user.left, 500);
    EXPECT_EQ(user.top, 88);
    EXPECT_EQ(user.right - user.left, large ? 690 : 345);
    EXPECT_EQ(user.bottom - user.top, large ? 480 : 240);
    // These kinds are placed from the button's right edge: 100 + 1058 - 345 = 813. The 345 is not
    // doubled for the large window, so its left edge stays where it was.
    for (const int kind : {3, 4}) EXPECT_EQ(LogFilterDialogRect(kind, origin, button, large).left, 100 + 1058 - 345);
  }
}

TEST_F(ListRoot, TheFilterDialogOpensUnderItsHeaderAndHidesWithTheRoot) {
  Load();
  CScriptedFileAccess reader;
  reader.header.familyCode = kSecuredTq;
  reader.logs.Set({LogEntry(1, 100)});
  ASSERT_EQ(GetDocumentLists().LoadOperationLog(d->doc, reader), 1);
  FakeFilterDialog::log().clear();
  // The maker has to be set before the root is created, since the root asks for its dialog then.
  // It is taken away right after, so roots of later tests get none, while this root keeps the
  // dialog it has.
  SetOperateLogFilterDialogMaker([](CGLogManager&, CGRoot&) -> std::unique_ptr<IOperateLogFilterDialog> {
    return std::make_unique<FakeFilterDialog>();
  });
  MakeRoot();
  SetOperateLogFilterDialogMaker(nullptr);
  ASSERT_NE(root->GetFilterDialog(), nullptr);
  root->GetPageController()->SetValue(2);
  root->LayoutAll();
  CGRect64 kind;
  // The log page is shown and laid out first, so that the rectangle is the header's real place in
  // the root.
  CGCast<CGPrimitive>(root->FindById(1876))->GetRectInRoot(&kind);
  root->ShowOperationLogFilter(3);
  delete root;
  root = nullptr;
  // The first "hide" comes from the root's creation and the last from its deletion. The kind is
  // set before the window is shown.
  EXPECT_EQ(FakeFilterDialog::log(),
            (std::vector<std::string>{
                "hide", "kind 3",
                "show " + std::to_string(kind.right - 345) + "," + std::to_string(kind.bottom) + " 345x240", "hide"}));
}

// The width of a text in the framework font of the base size, plus 20.
int HeadingWidth(const CString& text) {
  CDC dc;
  EXPECT_TRUE(dc.CreateCompatibleDC(nullptr));
  // The font is selected before measuring, because the text extent is taken with the font the
  // device context holds.
  dc.SelectObject(CGFont::GetFont(CGGetFont(CGGetBaseFontSize(), 0, 0)));
  return dc.GetTextExtent(text).cx + 20;
}

// An element that is not a CGPrimitive gives an empty text. The const is dropped for the cast
// alone; the element is only read.
CString TextOf(const CGCore* element) {
  CString text;
  if (auto* p = CGCast<CGPrimitive>(const_cast<CGCore*>(element))) p->GetText(&text);
  return text;
}

// Binding the root to its document titles the time columns by the time base, keeps a column
// whose content is narrower than its heading as wide as the heading plus 20, and shows the sort
// marks and filter marks the document keeps.
TEST_F(ListRoot, BindingTitlesTheTimeColumnsAndShowsTheStoredMarks) {
  HeadlessHost host;
  Load(true);
  CScriptedFileAccess reader;
  reader.header.familyCode = kSecuredTq;
  reader.logs.Set({LogEntry(1, 100)});
  ASSERT_EQ(GetDocumentLists().LoadOperationLog(d->doc, reader), 1);
  auto* log = CGCast<CGLogManager>(d->doc.FindChildByClass(&CGLogManager::kClassDesc));
  // The filter, the time mode and the three sorts are stored before the root exists, so whatever
  // its headers show later must have been read from the document.
  log->GetFilter().SetKindEnabled(kLogKeyFactor, true);
  STimeAxisParam& t = d->doc.GetDisplayParams().GetTimeAxisParam();
  t.mode = 0x1000;  // absolute time, date and time hidden, no data number
  d->doc.GetListSortStatus().SetAlarmListSort(3, 0);
  d->doc.GetListSortStatus().SetEventListSort(1, 1);
  d->doc.GetListSortStatus().SetLogListSort(2, 0);
  MakeRoot();
  const HWND window = CGCreateScreenHost(root, RECT{0, 0, 1200, 600});
  ASSERT_NE(window, nullptr);
  // Code 4 binds the root to the document. It is sent after the window exists, and the headings
  // are measured and the marks set from it.
  root->OnNotify(4, &d->doc);

  const int absolute = HeadingWidth(u"Absolute Time");
  EXPECT_EQ(d->doc.GetAbsoluteTimeHeadingWidth(), absolute);
  EXPECT_EQ(d->doc.GetRelativeTimeHeadingWidth(), HeadingWidth(u"Relative Time"));
  // The time columns of three lists. With date and time hidden the content needs just the 10
  // pixels of margin, so the heading decides the width in each.
  for (const int id : {1857, 1905, 1874}) {
    const auto* column = CGCast<CGPrimitive>(root->FindById(id));
    ASSERT_NE(column, nullptr) << id;
    EXPECT_EQ(TextOf(column), u"Absolute Time") << id;
    EXPECT_EQ(column->GetWidth(), absolute) << id;
  }
  EXPECT_EQ(TextOf(root->FindById(1858)), u"Creation Time");
  t.mode = 0x2000 | 0x02;  // relative time, HH:MM:SS
  root->OnNotify(16, &d->doc);
  EXPECT_EQ(TextOf(root->FindById(1857)), u"Relative Time");
  // In relative time the wider of content and heading wins; the test takes the larger and does not
  // assume which one that is.
  EXPECT_EQ(CGCast<CGPrimitive>(root->FindById(1857))->GetWidth(),
            std::max(GetTimeColumnContentWidth(d->doc, true), HeadingWidth(u"Relative Time")));

  // The stored sorts: alarm column 3 descending, event column 1 ascending, the log by user.
  CGCore* row = root->FindList(kAlarmListPageId)->GetHeaderRow();
  std::vector<int> marks;
  for (CGCore* c = row->GetFirstChild(); c; c = c->GetNextSibling())
    marks.push_back(CGCast<CGColumnHeader>(c)->GetSortMark());
  EXPECT_EQ(marks, (std::vector<int>{0, 0, 0, kSortMarkDescending, 0}));
  EXPECT_EQ(CGCast<CGSkFlatButton>(root->FindById(2824))->GetSortMark(), kSortMarkAscending);
  EXPECT_EQ(CGCast<CGSkFlatButton>(root->FindById(2823))->GetSortMark(), kSortMarkNone);
  // Log column 2 is the user header, stored with flag 0 and so descending.
  EXPECT_EQ(CGCast<CGSkFilterButton>(root->FindById(1875))->GetSortMark(), kSortMarkDescending);
  EXPECT_EQ(CGCast<CGSkFlatButton>(root->FindById(1873))->GetSortMark(), kSortMarkNone);
  // The filter was enabled for the factor key, so that header alone shows it active; the user
  // header stays inactive.
  EXPECT_EQ(CGCast<CGSkFilterButton>(root->FindById(1876))->IsFilterActive(), 1);
  EXPECT_EQ(CGCast<CGSkFilterButton>(root->FindById(1875))->IsFilterActive(), 0);
  // The window is destroyed while the root it hosts still exists; TearDown deletes the root
  // afterwards.
  DestroyWindow(window);
}

// The font size modes: Large doubles the header rows, scroll bars, tabs and fixed columns, and
// Normal brings them back; a language change re-titles the pages and their hints.
TEST_F(ListRoot, LargeAndNormalLayTheHeadersOutAgain) {
  Load();
  MakeRoot();
  const LCID locale = GetThreadLocale();
  SetThreadLocale(0x0409);
  // Large comes first and Normal second, which proves the way back and leaves the shared mode at
  // Normal for later tests. Each large size is twice the normal one: 36 and 18, 32 and 16, 220 and
  // 110, 444 and 222.
  struct Case {
    int mode;
    int code;
    int row;
    int bar;
    int tab;
    int mark;
  } cases[] = {{1, 327, 36, 32, 220, 444}, {0, 326, 18, 16, 110, 222}};
  for (const Case& c : cases) {
    CGFontSizeType::SetMode(c.mode);
    // Setting the mode changes no layout by itself; the notice, 327 for Large and 326 for Normal,
    // makes the root lay out again.
    root->OnNotify(c.code, nullptr);
    for (const int page : {kAlarmListPageId, kMarkListPageId}) {
      EXPECT_EQ(root->FindList(page)->GetHeaderRow()->GetHeight(), c.row) << c.code;
      EXPECT_EQ(root->FindList(page)->GetBarThickness(), c.bar) << c.code;
    }
    EXPECT_EQ(CGCast<CGPrimitive>(root->FindById(2816))->GetWidth(), c.mark) << c.code;
    EXPECT_EQ(CGCast<CGPrimitive>(root->FindById(2816))->GetHeight(), c.row) << c.code;
    EXPECT_EQ(root->GetPageController()->GetPage(1)->GetTabWidth(), c.tab) << c.code;
  }
  // Code 295 announces a language change. The locale was set after the root was made, so the texts
  // checked below come from this notice.
  root->OnNotify(295, nullptr);
  const CGCore* page = root->FindById(kMarkListPageId);
  EXPECT_EQ(TextOf(page), u"Mark List");
  const CString* hint = CGCast<CGPrimitive>(const_cast<CGCore*>(page))->GetHintText();
  ASSERT_NE(hint, nullptr);
  EXPECT_EQ(*hint, u"Mark List\nMark List");
  SetThreadLocale(locale);
}

// The viewer's filter window: made hidden with the root, shown under its header at the ruled
// size, and its OK hides the unticked user's rows, marks the header and hides the window.
TEST_F(ListRoot, TheFilterWindowShowsUnderItsHeaderAndItsOkFiltersTheLog) {
  HeadlessHost host;
  CGApplyLightSkin();
  Load();
  CScriptedFileAccess reader;
  reader.header.familyCode = kSecuredTq;
  SScriptedLogEntry admin = LogEntry(2, 200);
  SetWideField(admin.record.user, u"admin");
  // Three entries by two users: "op" wrote numbers 1 and 3, "admin" number 2.
  reader.logs.Set({LogEntry(1, 100), admin, LogEntry(3, 300)});
  ASSERT_EQ(GetDocumentLists().LoadOperationLog(d->doc, reader), 1);
  auto* log = CGCast<CGLogManager>(d->doc.FindChildByClass(&CGLogManager::kClassDesc));
  SetOperateLogFilterDialogMaker(MakeLogFilterDialog);
  MakeRoot();
  SetOperateLogFilterDialogMaker(nullptr);
  auto* dialog = dynamic_cast<CLogFilterDialog*>(root->GetFilterDialog());
  ASSERT_NE(dialog, nullptr);
  ASSERT_NE(dialog->GetWindow(), nullptr);
  EXPECT_FALSE(IsWindowVisible(dialog->GetWindow()));
  root->GetPageController()->SetValue(2);
  root->LayoutAll();
  ASSERT_EQ(log->GetLogCount(), 3);

  // Read once for both modes. The loop sets the mode without notifying the root, so the header
  // stays in place and only the window's size changes.
  CGRect64 kind;
  CGCast<CGPrimitive>(root->FindById(1876))->GetRectInRoot(&kind);
  for (const int mode : {1, 0}) {
    CGFontSizeType::SetMode(mode);
    root->ShowOperationLogFilter(3);
    RECT placed{};
    ASSERT_TRUE(GetWindowRect(dialog->GetWindow(), &placed));
    EXPECT_TRUE(IsWindowVisible(dialog->GetWindow()));
    EXPECT_EQ(placed.left, kind.right - 345) << mode;
    EXPECT_EQ(placed.top, kind.bottom) << mode;
    EXPECT_EQ(placed.right - placed.left, mode ? 690 : 345);
    EXPECT_EQ(placed.bottom - placed.top, mode ? 480 : 240);
  }
  dialog->Hide();

  root->ShowOperationLogFilter(2);
  // Lets the waiting window messages run before the boxes are read.
  host.PumpUntilIdle();
  std::vector<CGSkTogIconButton*> boxes = dialog->GetRoot()->GetList()->Boxes();
  ASSERT_EQ(boxes.size(), 2u) << "the users admin and op";
  // The box is toggled directly in place of a click. The boxes are ordered by name, so index 0 is
  // "admin". The log changes when OnOk applies the choice: 3 entries less the one by "admin" leave
  // 2.
  boxes[0]->OnAction();  // "admin" unticked
  dialog->OnOk();
  EXPECT_FALSE(IsWindowVisible(dialog->GetWindow()));
  EXPECT_EQ(log->GetLogCount(), 2);
  EXPECT_EQ(CGCast<CGSkFilterButton>(root->FindById(1875))->IsFilterActive(), 1);
  EXPECT_EQ(root->GetLogScreen()->GetRowCount(), 2);
  // A language change gives the window its texts and the column's boxes anew.
  root->OnNotify(295, nullptr);
  EXPECT_EQ(dialog->GetRoot()->GetList()->Boxes().size(), 2u);
  EXPECT_EQ(TextOf(dialog->GetRoot()->FindById(CG_FILTER_OK_ID)), u"OK");
  EXPECT_EQ(TextOf(dialog->GetRoot()->FindById(kLogFilterCancelId)), u"Cancel");
  // The font size mode changes the window's font size with the list root's.
  const auto fontOf = [&](int id) { return CGCast<CGPrimitive>(dialog->GetRoot()->FindById(id))->GetFont(); };
  // Keeps the OK button's font of each mode, so the end of the test can show that the two modes
  // really use different fonts.
  std::vector<CGFont*> fonts;
  for (const int mode : {1, 0}) {
    CGFontSizeType::SetMode(mode);
    root->OnNotify(mode ? 327 : 326, nullptr);
    const int size = CGGetBaseFontSize();
    EXPECT_EQ(size, CGFontSizeType::GetFontSize(CZrLocalizationData::GetUiFontClass())) << mode;
    EXPECT_EQ(fontOf(CG_FILTER_OK_ID), CGGetFont(size, 0, 0)) << mode;
    EXPECT_EQ(fontOf(kLogFilterCancelId), CGGetFont(size, 0, 0)) << mode;
    fonts.push_back(fontOf(CG_FILTER_OK_ID));
  }
  EXPECT_NE(fonts[0], fonts[1]) << "Large and Normal sizes differ";
}

// What the document's other windows hear.
class CNotifyRecorder : public CGPrimitive {
 public:
  explicit CNotifyRecorder(CGCore* parent) : CGPrimitive(parent, 0, CG_STATE_ACTIVE, 0, 0, 0, 0) {}
  void OnNotify(int code, void* data) override { codes.push_back(code); }
  std::vector<int> codes;
};

// Selecting mark rows moves the document's cursors, and the other windows of the document hear
// code 9 when only cursor B moved (8 when only A did).
TEST_F(ListRoot, MarkRowsMoveTheCursorsAndTellTheOtherWindows) {
  HeadlessHost host;
  Load();
  // Three marks at data numbers 50, 90 and 100 become rows 0, 1 and 2.
  for (const int64_t n : {50, 90, 100}) {
    SMarkRecord r{};
    r.dataNumber = n;
    r.seconds = kStart + n;
    r.messageNumber = static_cast<int32_t>(n);
    SetMarkText(r.text, u"Batch");
    ASSERT_TRUE(d->doc.GetEditMarkManager().AddMark(r, 0));
  }
  MakeRoot();
  const HWND window = CGCreateScreenHost(root, RECT{0, 0, 1200, 600});
  ASSERT_NE(window, nullptr);
  auto* graph = new CNotifyRecorder(&d->doc);
  SCursorParam& cursors = d->doc.GetDisplayParams().GetCursorParam();
  // Both cursors start on row 0's mark, so the first selection changes B alone.
  cursors.SetCursorA(50);
  cursors.SetCursorB(50);
  auto* marks = CGCast<CGSkListScreenMark>(root->FindScreen(kMarkListPageId));
  ASSERT_NE(marks, nullptr);
  // Binds the screen to the document again so that its rows are the marks the document holds now.
  marks->OnNotify(kListNotifyBind, &d->doc);
  ASSERT_EQ(marks->GetRowCount(), 3);
  marks->SetSelection(0, 1);
  root->OnListSelectionChanged(marks);
  EXPECT_EQ(cursors.GetCursorA(), 50);
  EXPECT_EQ(cursors.GetCursorB(), 90);
  // Stops the test if nothing was heard, because back() on an empty vector is undefined.
  ASSERT_FALSE(graph->codes.empty());
  EXPECT_EQ(graph->codes.back(), 9);
  // The start row lies after the end row, and the order is kept: A goes to 100, while B stays at
  // 90 and so only A has moved.
  marks->SetSelection(2, 1);
  root->OnListSelectionChanged(marks);
  EXPECT_EQ(cursors.GetCursorA(), 100);
  EXPECT_EQ(graph->codes.back(), 8);
  DestroyWindow(window);
}

// Holds the same eight languages and widths as ByTheUiLanguage, so a changed width has to be
// entered in both tables.
TEST(ListTabWidth, ByTheLanguageAndDoubledLarge) {
  const struct {
    LANGID language;
    int width;
  } cases[] = {{0x0409, 110}, {0x0804, 110}, {0x0412, 110}, {0x0407, 140},
               {0x0411, 80},  {0x0419, 210}, {0x040C, 180}, {0x0410, 180}};
  for (const auto& c : cases) {
    EXPECT_EQ(ListTabWidth(c.language, false), c.width) << std::hex << c.language;
    EXPECT_EQ(ListTabWidth(c.language, true), 2 * c.width) << std::hex << c.language;
  }
}

// The Ctrl Mode List's header has two levels: the time and the name over both, then two blocks
// of a caption over three cells, in either font size mode.
TEST_F(ListRoot, TheCtrlModeHeaderHasTwoLevels) {
  Load(true);
  MakeRoot();
  for (const int mode : {0, 1}) {
    CGFontSizeType::SetMode(mode);
    root->OnNotify(mode ? 327 : 326, nullptr);
    // The character width is read after the notice, when the base font size already belongs to the
    // new mode; r is the height of one header level.
    const int r = mode ? 36 : 18, h = CGGetBaseFontSize() / 2;
    EXPECT_EQ(root->FindList(kCtrlModeListPageId)->GetHeaderRow()->GetHeight(), 2 * r);
    EXPECT_EQ(root->FindList(kAlarmListPageId)->GetHeaderRow()->GetHeight(), r);
    // The rectangles are relative to their own block, which is why the second block starts at 0
    // again. A caption spans 30 characters over three cells of 10 each: at 7 pixels a character
    // the cells end at 70, 140 and 210.
    const struct {
      int id;
      RECT rect;
    } cells[] = {
        {2827, {0, 0, 30 * h, r}},          {2834, {0, r, 10 * h, 2 * r}},      {2828, {10 * h, r, 20 * h, 2 * r}},
        {2829, {20 * h, r, 30 * h, 2 * r}}, {2830, {0, 0, 30 * h, r}},          {2831, {0, r, 10 * h, 2 * r}},
        {2832, {10 * h, r, 20 * h, 2 * r}}, {2833, {20 * h, r, 30 * h, 2 * r}},
    };
    for (const auto& c : cells) {
      const auto* cell = CGCast<CGPrimitive>(root->FindById(c.id));
      ASSERT_NE(cell, nullptr) << c.id;
      EXPECT_EQ(cell->Rect().left, c.rect.left) << c.id << " mode " << mode;
      EXPECT_EQ(cell->Rect().top, c.rect.top) << c.id << " mode " << mode;
      EXPECT_EQ(cell->Rect().right, c.rect.right) << c.id << " mode " << mode;
      EXPECT_EQ(cell->Rect().bottom, c.rect.bottom) << c.id << " mode " << mode;
    }
    for (const int block : {2836, 2835}) EXPECT_EQ(CGCast<CGPrimitive>(root->FindById(block))->GetWidth(), 30 * h);
  }
  // The loop ends in Large, so the shared mode is set back to Normal and the root is told.
  CGFontSizeType::SetMode(0);
  root->OnNotify(326, nullptr);
  EXPECT_EQ(TextOf(root->FindById(2834)), u"Run/Stop");
  EXPECT_EQ(TextOf(root->FindById(2833)), u"Wait");
}

}  // namespace
}  // namespace ost
