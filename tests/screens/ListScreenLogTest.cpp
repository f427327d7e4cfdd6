// The operation-log list screen over logs read from a scripted secured file and from a
// builder-made secured NKT file: the printed pages of entries with their detail lines, the
// "Display" buttons, the relative times, the column sorts and the wait for the progress dialog.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "fileaccess/opelog/DetailRecords.h"
#include "model/document/DataDoc.h"
#include "model/opelog/LogManager.h"
#include "platform/gdi/PrintInfo.h"
#include "screens/ListScreenLog.h"
#include "tests/fileaccess/nkt/NktTestSupport.h"
#include "tests/platform/gdi/GdiTestSupport.h"
#include "tests/support/ScriptedFileAccess.h"
#include "tests/ui/skin/SkinFixture.h"
#include "ui/framework/FrameworkText.h"
#include "ui/skin/ListButtons.h"

namespace ost {
namespace {

// Builds operation logs, loads them into a log manager and checks what the list screen makes of
// them on paper and on screen. The path is the same throughout: entries go into a reader, the
// reader into the log manager, and a screen made over that log is bound to the document and then
// laid out for print or display. Print tests compare page starts and canvas pixels, while display
// tests compare button states, rectangles and cell texts. Clicks are observed through a recorder
// installed as the detail dialog, which has to be taken out again before it goes out of scope. The
// last test repeats the clicks inside a full root with scroll bars.
constexpr uint32_t kSecuredTq = 0x11040000;
// Height of a row on the screen and of a printed line at scale 1; the expected positions below are
// multiples of it.
constexpr int kRow = 18;

// Builds an entry whose detailCount agrees with the number of detail lines pushed. In print it
// takes 1 + detailLines lines: its own and its details.
SScriptedLogEntry Entry(int number, int64_t seconds, int detailLines) {
  SScriptedLogEntry e;
  ClearRecord(e.record);
  e.record.recordKind = 1;
  e.record.entryValue = 0xFFFF;
  e.record.time = {seconds, 0, 1000};
  e.record.entryInt = number;
  e.record.operationKind = 1;
  e.record.operationCode = 0x120301;  // a message
  e.record.detailCount = detailLines;
  SetWideField(e.record.user, u"op");
  for (int i = 0; i < detailLines; ++i) e.detailLines.push_back(u"SNKTOpeDetailMessage::msgNo\t1");
  return e;
}

class LogScreen : public test::SkinWithMasterTest {
 protected:
  // A page of the log read from entries with the given detail line counts; its print
  // rectangle holds `lines` lines at scale 1.
  void Make(const std::vector<int>& details, int lines = 10, int shown = 1) {
    // The family code is set before LoadLogs reads from the same reader.
    reader.header.familyCode = kSecuredTq;
    std::vector<SScriptedLogEntry> entries;
    // Numbers start at 1 while indexes start at 0, and times rise with the numbers, so entry 0 is
    // number 1 at second 100.
    for (size_t i = 0; i < details.size(); ++i) entries.push_back(Entry(static_cast<int>(i + 1), 100 + i, details[i]));
    reader.logs.Set(entries);
    log->LoadLogs(reader);
    screen = new CGSkListScreenLog(&list, kLogListScreenId, CG_STATE_ACTIVE, shown, log);
    // A fixed time column keeps the expected column positions independent of the width of a
    // formatted time.
    screen->SetTimeColumnWidth(150);
    screen->OnNotify(kListNotifyBind, doc);
    // One row more than the lines wanted leaves space for the rules: 10 lines give a height of
    // 198, of which the lines take 180.
    list.SetPrintPosSize(0, 0, 2000, (lines + 1) * kRow);
    list.ScalePrintLayoutAll(1);
  }
  // Turns the page starts into pairs of entry index and line within that entry, so that a whole
  // paging can be compared at once. {1, 10} is a page that begins with the eleventh line of the
  // second entry.
  std::vector<std::pair<int, int>> Pages() {
    std::vector<std::pair<int, int>> v;
    for (const auto& p : screen->GetPageStarts()) v.emplace_back(p.entry, p.line);
    return v;
  }

  CScriptedFileAccess reader;
  CGDataDoc* doc = new CGDataDoc(&master_, 0);
  // Takes doc in its initializer, so it must stay declared after it.
  CGLogManager* log = new CGLogManager(doc, 0);
  CGList list{nullptr, 2, CG_STATE_ACTIVE, 0, 0, 1600, 400, 0, 16};
  CGSkListScreenLog* screen = nullptr;
};

// An entry that does not fit the rest of a page starts the next one. With 10 lines a page, entries
// of 4, 4 and 4 lines use 8, and the third would need 12, so page 2 starts at {2, 0}; 5 and 5
// lines fill the page exactly. An entry taller than a page also starts on a fresh page if
// something precedes it, then continues every 10 lines: 14 lines after an entry of 2 give {1, 0}
// and {1, 10}.
TEST_F(LogScreen, EntriesAreKeptWholeOnTheirPagesAndATallOneRunsOn) {
  struct Case {
    const char* what;
    std::vector<int> details;
    std::vector<std::pair<int, int>> pages;
  } cases[] = {
      {"4, 4 and 4 lines", {3, 3, 3}, {{0, 0}, {2, 0}}},
      {"a page filled exactly", {4, 4, 0}, {{0, 0}, {2, 0}}},
      {"14 lines alone", {13}, {{0, 0}, {0, 10}}},
      {"14 lines after 2", {1, 13, 0}, {{0, 0}, {1, 0}, {1, 10}}},
      {"25 lines", {24}, {{0, 0}, {0, 10}, {0, 20}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Log and list are shared by the cases, so the previous entries are dropped here and the
    // screen is deleted at the end of the loop, before Make overwrites its pointer.
    log->DeleteChildren();
    Make(c.details);
    // The sub-line count leaves out the entry's own line.
    EXPECT_EQ(log->GetLog(0)->GetSubLineCount(), c.details[0]);
    EXPECT_EQ(Pages(), c.pages);
    EXPECT_EQ(screen->GetPageCount(nullptr), static_cast<int>(c.pages.size()));
    delete screen;
  }
}

TEST_F(LogScreen, PrintedPagesHoldTheirLinesBetweenTheRules) {
  Make({1, 13, 0});
  // Page 2 holds the first ten lines of the tall entry, page 3 its last four and the next entry.
  for (const auto& [page, lines] : {std::pair{1, 2}, std::pair{2, 10}, std::pair{3, 5}}) {
    test::Canvas canvas(2000, 12 * kRow);
    CPrintInfo info;
    info.m_nCurPage = static_cast<uint32_t>(page);
    screen->PrintDraw(&canvas.dc, &info);
    EXPECT_EQ(canvas.At(10, 0), RGB(0, 0, 0)) << page;
    // The lower rule follows the lines actually printed, not the page height: 2 lines put it at y
    // = 37, 10 at 181 and 5 at 91. The white pixel three above shows it is a thin line.
    EXPECT_EQ(canvas.At(10, 1 + lines * kRow), RGB(0, 0, 0)) << page;
    EXPECT_EQ(canvas.At(10, 1 + lines * kRow - 3), RGB(255, 255, 255)) << page;
  }
}

TEST_F(LogScreen, AnEmptyLogPrintsOnePageWithTheTwoRules) {
  Make({});
  EXPECT_EQ(screen->GetPageCount(nullptr), 1);
  test::Canvas canvas(400, 100);
  CPrintInfo info;
  screen->PrintDraw(&canvas.dc, &info);
  EXPECT_EQ(canvas.At(10, 0), RGB(0, 0, 0));
  // With no lines the lower rule falls at 1 + 0 * 18, directly under the upper one, and y = 2 is
  // already blank.
  EXPECT_EQ(canvas.At(10, 1), RGB(0, 0, 0));
  EXPECT_EQ(canvas.At(10, 2), RGB(255, 255, 255));
}

TEST_F(LogScreen, DisplayButtonsFollowTheRowsAndTheirDetails) {
  // The middle entry has no details, which is what disables its button.
  Make({2, 0, 1});
  list.LayoutAll();
  ASSERT_EQ(screen->GetDisplayButtonCount(), 3);
  EXPECT_EQ(screen->GetDisplayButton(0)->GetState(), CG_STATE_ACTIVE);
  EXPECT_EQ(screen->GetDisplayButton(1)->GetState(), CG_STATE_VISIBLE);  // no detail: disabled
  const int h = CGGetBaseFontSize() / 2;
  // Column widths count in half font sizes, except the fixed 150 of the time column. The last 26
  // units are the button column.
  EXPECT_EQ(screen->GetContentWidth(), (94 + 32 + 22 + 14) * h + 150 + 26 * h);
  CGRect64 b;
  screen->GetDisplayButton(2)->GetRect(&b);
  // The third entry sits in row 2 although the first has two detail lines: on the screen an entry
  // takes one row whatever its details.
  EXPECT_EQ(b, CGRect64((14 + 22 + 32 + 94) * h + 150, 2 * kRow, (14 + 22 + 32 + 94 + 26) * h + 150, 3 * kRow));

  // A click on the first row's button opens the entry's details.
  struct Recorder : ILogDetailDialog {
    void Run(CGDataDoc* d, const CGGenericLog& e) override { numbers.push_back(e.GetLogNumber()); }
    std::vector<int> numbers;
  } dialog;
  SetLogDetailDialog(&dialog);
  // The buttons share one column, so the left edge of button 2 serves for row 0 as well. The
  // screen's own origin is added because the handlers take points in its parent's coordinates.
  const CGPoint64 at(screen->Rect().left + b.left + 5, screen->Rect().top + kRow / 2);
  EXPECT_NE(screen->ChildAt(at, CG_STATE_ACTIVE), nullptr);
  // The handlers are called directly here, without a root to track the mouse, so the static
  // pressed state is set by hand.
  CGButton::SetPressedInside(1);
  screen->OnLButtonDown(0, at);
  screen->OnLButtonUp(0, at);
  SetLogDetailDialog(nullptr);
  EXPECT_EQ(dialog.numbers, std::vector<int>{1});
  EXPECT_EQ(screen->GetSelectionAnchor(), -1);  // the button took the press, not the rows

  // Rows out of view have no button to hit.
  screen->SetScrollPosition(0, 0);
  // 40 rows down is 720, past both the three rows and the 400 high list.
  const CGPoint64 below(at.x, screen->Rect().top + 40 * kRow);
  EXPECT_EQ(screen->ChildAt(below, CG_STATE_ACTIVE), nullptr);

  // Without details: no buttons and no column for them.
  CGList other{nullptr, 2, CG_STATE_ACTIVE, 0, 0, 1600, 400, 0, 16};
  auto* plain = new CGSkListScreenLog(&other, kLogListScreenId, CG_STATE_ACTIVE, 0, log);
  plain->SetTimeColumnWidth(150);
  plain->OnNotify(kListNotifyBind, doc);
  other.LayoutAll();
  EXPECT_EQ(plain->GetDisplayButtonCount(), 0);
  EXPECT_EQ(plain->GetContentWidth(), (94 + 32 + 22 + 14) * h + 150);
}

// The result is a magnitude with a separate sign, so seconds and milliseconds must not be
// subtracted independently. 999.700 against 1000.000 would give -1 s and +700 ms, where 0 s and
// 300 ms, negative, is expected; 998.100 gives 1 s and 900 ms, negative.
TEST(LogTimes, RelativeDifferencesBorrowAcrossTheSecond) {
  struct Case {
    int64_t s;
    int ms;
    int64_t seconds;
    int milliseconds;
    bool negative;
  } cases[] = {
      {999, 700, 0, 300, true},   // 0.3 s before a start of 1000.000
      {1000, 0, 0, 0, false},     // the start itself
      {1001, 200, 1, 200, false},
      {1000, 500, 0, 500, false},
      {998, 100, 1, 900, true},
  };
  for (const Case& c : cases) {
    const SLogTimeDifference d = LogTimeDifference(c.s, c.ms, 1000, 0);
    EXPECT_EQ(d.seconds, c.seconds) << c.s << " " << c.ms;
    EXPECT_EQ(d.milliseconds, c.milliseconds) << c.s << " " << c.ms;
    EXPECT_EQ(d.negative, c.negative) << c.s << " " << c.ms;
  }
  // Against a start with milliseconds: 0.3 s before 1000.500.
  const SLogTimeDifference d = LogTimeDifference(1000, 200, 1000, 500);
  // The seconds are equal here, so the sign comes from the milliseconds alone.
  EXPECT_TRUE(d.negative);
  EXPECT_EQ(d.seconds, 0);
  EXPECT_EQ(d.milliseconds, 300);
}

TEST_F(LogScreen, ColumnSortsAlternateAndStartAscending) {
  Make({0, 0, 0});
  screen->SortByColumn(1, true);
  EXPECT_EQ(screen->GetSortKey(), 1);
  EXPECT_EQ(screen->GetSortDirection(), 1);
  EXPECT_EQ(log->GetLog(0)->GetLogNumber(), 1);
  screen->SortByColumn(1, true);
  EXPECT_EQ(screen->GetSortDirection(), 0);
  // Sorting reorders the log manager's own entries, not just the view, so index 0 now yields the
  // last number.
  EXPECT_EQ(log->GetLog(0)->GetLogNumber(), 3);
  int key = -1, direction = -1;
  doc->GetListSortStatus().GetLogListSort(key, direction);
  EXPECT_EQ(key, 1);
  EXPECT_EQ(direction, 0);
  screen->SortByColumn(0, true);
  EXPECT_EQ(screen->GetSortDirection(), 1);
  // Without the user the document's sort is taken.
  doc->GetListSortStatus().SetLogListSort(0, 0);
  // With false the column argument 4 is ignored and the stored key 0, descending, is applied,
  // which brings number 3 back to the front.
  screen->SortByColumn(4, false);
  EXPECT_EQ(screen->GetSortKey(), 0);
  EXPECT_EQ(log->GetLog(0)->GetLogNumber(), 3);
}

TEST_F(LogScreen, TheScreenGoesOnlyAfterTheProgressDialogReleasedIt) {
  Make({0});
  std::atomic<bool> released{false};
  // Marked before the thread starts, so the destructor is certain to find a dialog to wait for.
  screen->MarkDialogShown();
  std::thread dialog([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    // Set before the release: once the destructor returns, the flag must be true. In the opposite
    // order the check below could run too early.
    released = true;
    screen->MarkDialogReleased();
  });
  delete screen;
  EXPECT_TRUE(released);
  dialog.join();
}

TEST_F(LogScreen, ASecuredNktFileShowsItsEntries) {
  test::NktFileSpec spec = test::RealisticNktFile(false, true);
  spec.log = test::NktLogSpec{160, {}};
  for (int i = 0; i < 2; ++i) {
    test::OperationLogEntrySpec e;
    e.time = SNKTTime{1700000000 + i, 0};
    e.detailCode = MakeDetailCode(0, 0, 11);
    e.source = 1;
    e.user = "op";
    // The detail's first two bytes are read low byte first: 0x01, 0x01 is 1 + 256 = 257, the
    // number in the "Error257" expected for row 0.
    e.detail = {static_cast<uint8_t>(1 + i), 0x01, 0x00, 0x00};
    spec.log->entries.push_back(e);
  }
  auto nkt = test::OpenBytes(test::BuildNktFile(spec));
  log->LoadLogs(*nkt);
  screen = new CGSkListScreenLog(&list, kLogListScreenId, CG_STATE_ACTIVE, 1, log);
  screen->SetTimeColumnWidth(150);
  screen->OnNotify(kListNotifyBind, doc);
  list.LayoutAll();
  ASSERT_EQ(screen->GetRowCount(), 2);
  EXPECT_EQ(screen->GetCellText(0, 2), CString(u"op"));
  EXPECT_EQ(screen->GetCellText(0, 4), CString(u"Error257"));
  EXPECT_EQ(screen->GetCellText(1, 0).Left(1), CString(u"["));
  EXPECT_EQ(screen->GetDisplayButton(0)->GetState(), CG_STATE_ACTIVE);
  CGApplyLightSkin();
  test::Canvas canvas(1600, 100);
  screen->Draw(&canvas.dc);  // draws without a root
}

}  // namespace
}  // namespace ost

#include "tests/support/screen/fixture/ScreenFixture.h"
#include "ui/skin/Root.h"
#include "ui/skin/ScrollBars.h"

namespace ost {
namespace {

// A log page of 200 entries with details in a root: list, bars and the screen.
class LogPageRoot : public CGSkRoot {
 public:
  LogPageRoot(CGCore* parent, CGDataDoc* doc, CGLogManager* log)
      : CGSkRoot(parent, 1, CG_STATE_ACTIVE, nullptr, 0), doc_(doc), log_(log) {}
  // The list comes first because the screen and both bars are created on it; binding the document
  // comes last.
  void Build() override {
    list = new CGList(this, 2, CG_STATE_ACTIVE, 0, 0, 1400, 200, 0, 16);
    screen = new CGSkListScreenLog(list, kLogListScreenId, CG_STATE_ACTIVE, 1, log_);
    screen->SetTimeColumnWidth(150);
    (new CGSkVScrollBar(list, 0, 0, 0, 0, 0, 0, 16))->CreateParts(1);
    (new CGSkHScrollBar(list, 0, 0, 0, 0, 0, 0, 16))->CreateParts(1);
    screen->OnNotify(kListNotifyBind, doc_);
  }
  CGList* list = nullptr;
  CGSkListScreenLog* screen = nullptr;

 private:
  CGDataDoc* doc_;
  CGLogManager* log_;
};

TEST_F(LogScreen, ADisplayButtonClickedOnTheScreenOpensItsEntry) {
  reader.header.familyCode = kSecuredTq;
  std::vector<SScriptedLogEntry> entries;
  // Even indexes get one detail line and odd ones none, so buttons 2 and 102 are active and button
  // 1 is disabled.
  for (int i = 0; i < 200; ++i) entries.push_back(Entry(i + 1, 100 + i, i % 2 ? 0 : 1));
  reader.logs.Set(entries);
  log->LoadLogs(reader);
  test::TestScreen ts({.client = {1420, 220}, .screen = {1920, 1080}});
  CGApplyLightSkin();
  auto* root = ts.Show<LogPageRoot>(doc, log);
  CGSkListScreenLog* s = root->screen;
  // There is a button for every entry, not just for the few rows that fit the 200 high list.
  ASSERT_EQ(s->GetDisplayButtonCount(), 200);
  struct Recorder : ILogDetailDialog {
    void Run(CGDataDoc*, const CGGenericLog& e) override { numbers.push_back(e.GetLogNumber()); }
    std::vector<int> numbers;
  } dialog;
  SetLogDetailDialog(&dialog);
  CGRect64 button;
  s->GetDisplayButton(2)->GetRectInRoot(&button);
  const POINT at{static_cast<int>(button.left) + 10, static_cast<int>(button.top) + 9};
  ts.Click(at);
  EXPECT_EQ(dialog.numbers, std::vector<int>{3});
  // A disabled button (an entry without details) opens nothing; nor does a click on the row.
  s->GetDisplayButton(1)->GetRectInRoot(&button);
  ts.Click(POINT{static_cast<int>(button.left) + 10, static_cast<int>(button.top) + 9});
  EXPECT_EQ(dialog.numbers, std::vector<int>{3});
  // Same height as button 2 but far left of it, so the press reaches row 2 and sets the anchor
  // there.
  ts.Click(POINT{40, at.y});
  EXPECT_EQ(dialog.numbers, std::vector<int>{3});
  EXPECT_EQ(s->GetSelectionAnchor(), 2);
  SetLogDetailDialog(nullptr);
  // The button of a row scrolled out of view is not hit: after scrolling down by 100 rows the
  // same point is the button of row 102.
  root->list->SetScrollPos(0, 100 * kRow);
  ts.Invalidate();
  SetLogDetailDialog(&dialog);
  ts.Click(at);
  SetLogDetailDialog(nullptr);
  EXPECT_EQ(dialog.numbers, (std::vector<int>{3, 103}));
}

}  // namespace
}  // namespace ost
