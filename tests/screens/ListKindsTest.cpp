// The mark and event list screens on a loaded document: the rows a cursor range selects, the
// range a row selection links, the texts of the event cells, and their rebinding on the
// document's notifications.
#include <gtest/gtest.h>

#include <memory>

#include "model/blocks/MarkRecord.h"
#include "model/document/DataDoc.h"
#include "model/lists/EventList.h"
#include "model/lists/AlarmList.h"
#include "screens/ListKinds.h"
#include "screens/ListScreenAlarm.h"
#include "screens/ListScreenCtrl.h"
#include "screens/ListScreenCtrlMode.h"
#include "model/lists/CtrlLists.h"
#include "model/lists/ListTexts.h"
#include <algorithm>
#include "ui/framework/FontSizeType.h"
#include "ui/framework/FrameworkText.h"
#include "screens/ListScreenEvent.h"
#include "screens/ListScreenMark.h"
#include "tests/model/lists/ListFixtures.h"
#include "tests/platform/gdi/GdiTestSupport.h"
#include "tests/ui/skin/SkinFixture.h"

namespace ost {
namespace {

constexpr int64_t kStart = 1700000000;

struct KindPage {
  CGList list{nullptr, 2, CG_STATE_ACTIVE, 0, 0, 900, 300, 0, 16};
};

class ListKinds : public test::SkinWithMasterTest {
 protected:
  void SetCursors(int64_t a, int64_t b) {
    SCursorParam& c = d->doc.GetDisplayParams().GetCursorParam();
    c.SetCursorA(a);
    c.SetCursorB(b);
  }
  void LoadMarks(std::initializer_list<int64_t> dataNumbers) {
    d = std::make_unique<test::DocWithChannels>(1, 0x01010001, 1000, kStart);
    ASSERT_TRUE(d->Load());
    for (const int64_t n : dataNumbers) {
      SMarkRecord r{};
      r.dataNumber = n;
      r.seconds = kStart + n;
      r.messageNumber = static_cast<int32_t>(n);
      SetMarkText(r.text, u"Batch");
      ASSERT_TRUE(d->doc.GetEditMarkManager().AddMark(r, 0));
    }
  }
  std::unique_ptr<test::DocWithChannels> d;
};

TEST_F(ListKinds, MarkRowsOfACursorRangeAndTheRangeOfARowSelection) {
  LoadMarks({50, 90, 100, 130});
  KindPage page;
  auto* marks = new CGSkListScreenMark(&page.list, kMarkListScreenId, CG_STATE_ACTIVE);
  marks->SetColumnWidths(150, 150);
  SetCursors(120, 80);
  marks->OnNotify(kListNotifyBind, &d->doc);
  ASSERT_EQ(marks->GetRowCount(), 4);
  for (int64_t r = 0; r < 4; ++r) EXPECT_EQ(marks->IsRowSelected(r), r == 1 || r == 2) << r;
  EXPECT_EQ(marks->GetLinkedStart(), 120);
  EXPECT_EQ(marks->GetLinkedEnd(), 80);
  // The range runs backwards: the anchor is the row after the range, the end its first row.
  EXPECT_EQ(marks->GetSelectionAnchor(), 3);
  EXPECT_EQ(marks->GetSelectionEnd(), 1);

  // A range between two marks selects none: both ends on one row, one boundary line.
  SetCursors(60, 80);
  marks->OnNotify(8, nullptr);
  for (int64_t r = 0; r < 4; ++r) EXPECT_FALSE(marks->IsRowSelected(r)) << r;
  EXPECT_EQ(marks->GetSelectionAnchor(), 1);
  EXPECT_EQ(marks->GetSelectionEnd(), 1);

  // Rows 0 to 2 selected link the data numbers 50 to 100.
  marks->SetSelection(0, 2);
  EXPECT_EQ(marks->GetLinkedStart(), 50);
  EXPECT_EQ(marks->GetLinkedEnd(), 100);
  for (int64_t r = 0; r < 4; ++r) EXPECT_EQ(marks->IsRowSelected(r), r <= 2) << r;
  marks->SetSelection(3, 1);
  EXPECT_EQ(marks->GetLinkedStart(), 130);
  EXPECT_EQ(marks->GetLinkedEnd(), 90);

  // The rows of a data range for printing; a cursor past the data is reported at its end.
  int64_t first = 0, last = -1;
  marks->DataRangeToRows(85, 129, &first, &last);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(last, 2);
  first = 0, last = -1;
  marks->DataRangeToRows(131, 999, &first, &last);
  EXPECT_EQ(last, -1);
  SetCursors(5000, 40);
  marks->OnNotify(9, nullptr);
  EXPECT_EQ(marks->GetLinkedStart(), 999);
  for (int64_t r = 0; r < 4; ++r) EXPECT_TRUE(marks->IsRowSelected(r)) << r;
}

TEST_F(ListKinds, MarkRowsDrawWithinTheirCells) {
  LoadMarks({50, 90});
  KindPage page;
  auto* marks = new CGSkListScreenMark(&page.list, kMarkListScreenId, CG_STATE_ACTIVE);
  marks->SetColumnWidths(150, 150);
  marks->OnNotify(kListNotifyBind, &d->doc);
  page.list.LayoutAll();
  EXPECT_EQ(marks->GetContentWidth(), 150 + 150 + 108 + 96 + 222 + 60);
  CGApplyLightSkin();
  test::Canvas canvas(900, 300);
  marks->Draw(&canvas.dc);
  // Something of the first row's text is drawn in its position cell, nothing below the rows.
  const SListColorSet& c = CGSkListScroll::GetListScreenSkin();
  int ink = 0;
  for (int x = 10; x < 140; ++x)
    for (int y = 5; y < 15; ++y) ink += canvas.At(x, y) != (c.RowColor & 0xFFFFFF);
  EXPECT_GT(ink, 20);
  EXPECT_EQ(canvas.At(100, 200), RGB(0x5E, 0x5E, 0x5E));
}

// An event record: its loop (-1 a time event), level, kind and ON/OFF data numbers.
_SFAPlListAItem Event(int loop, int level, int kind, int start, int end) {
  _SFAPlListAItem e{};
  e.entryNumber = loop;
  e.entryByte = level;
  e.kind = kind;
  e.startScan = start;
  e.endScan = end;
  e.startTime = {kStart + std::max(start, 0), 0, 1000};
  e.endTime = {end >= 0 ? kStart + end : -1, 0, 1000};
  return e;
}

class EventKinds : public ListKinds {
 protected:
  void LoadEvents(std::vector<_SFAPlListAItem> events) {
    d = std::make_unique<test::DocWithChannels>(1, 0x01010001, 1000, kStart);
    d->file().events.Set(events);
    ASSERT_TRUE(d->Load());
    (new CGEventListDataManager(&d->doc, 0))->Build(&d->doc);
  }
  int64_t RowWith(CGSkListScreenEvent* s, int start) {
    for (int64_t r = 0; r < s->GetRowCount(); ++r)
      if (s->GetEventList()->GetRow(static_cast<int>(r))->GetStartPosition() == start) return r;
    return -1;
  }
};

TEST_F(EventKinds, OverlapLightsRowsAndARowSelectionLinksItsEventsSpan) {
  LoadEvents({Event(1, 0, 21, -1, 40), Event(2, 1, 22, 100, 200), Event(-1, 0, 0, 300, 310)});
  KindPage page;
  auto* events = new CGSkListScreenEvent(&page.list, kEventListScreenId, CG_STATE_ACTIVE);
  events->SetTimeColumnWidth(150);
  SetCursors(-1, -1);
  events->OnNotify(kListNotifyBind, &d->doc);
  ASSERT_EQ(events->GetRowCount(), 3);
  const int64_t noOn = RowWith(events, -1);
  ASSERT_GE(noOn, 0);
  struct Case {
    int64_t a, b;
    bool lit;
  } cases[] = {{40, 500, true}, {0, 10, true}, {41, 500, false}, {500, 40, true}, {-1, 40, false}};
  for (const Case& c : cases) {
    events->SetLinkedRange(c.a, c.b);
    EXPECT_EQ(events->IsRowSelected(noOn), c.lit) << c.a << " " << c.b;
  }
  // The cursors reach the screen by notification 8 and clear the row selection.
  SetCursors(150, 305);
  events->OnNotify(8, nullptr);
  EXPECT_EQ(events->GetSelectionAnchor(), -1);
  EXPECT_TRUE(events->IsRowSelected(RowWith(events, 100)));
  EXPECT_TRUE(events->IsRowSelected(RowWith(events, 300)));
  EXPECT_FALSE(events->IsRowSelected(noOn));

  // Selecting the rows of the events ON -1 and ON 100 links 0 (no ON) to 200, in the direction
  // of the selection.
  const int64_t r100 = RowWith(events, 100);
  events->SetSelection(r100, noOn);
  EXPECT_EQ(events->GetLinkedStart() + events->GetLinkedEnd(), 200);
  EXPECT_EQ(std::min(events->GetLinkedStart(), events->GetLinkedEnd()), 0);
  EXPECT_EQ(events->GetLinkedStart(), r100 < noOn ? 0 : 200);

  // Select All: every row.
  d->doc.GetDisplayParams().GetCursorParam().SetWholeRange(1);
  events->OnNotify(9, nullptr);
  for (int64_t r = 0; r < 3; ++r) EXPECT_TRUE(events->IsRowSelected(r)) << r;
}

TEST_F(EventKinds, CellTextsOfTimeEventsOpenEventsAndDataNumbers) {
  LoadEvents({Event(-1, 0, 0, 5, 9), Event(3, 2, 21, 20, -1)});
  KindPage page;
  auto* events = new CGSkListScreenEvent(&page.list, kEventListScreenId, CG_STATE_ACTIVE);
  events->SetTimeColumnWidth(150);
  events->OnNotify(kListNotifyBind, &d->doc);
  const int64_t timeEvent = RowWith(events, 5);
  const int64_t open = RowWith(events, 20);
  ASSERT_GE(timeEvent, 0);
  ASSERT_GE(open, 0);
  EXPECT_EQ(events->GetCellText(timeEvent, CGSkListScreenEvent::kLoopName), CString(u"TIME EVENT"));
  EXPECT_TRUE(events->GetCellText(timeEvent, CGSkListScreenEvent::kLoopComment).IsEmpty());
  EXPECT_EQ(events->GetCellText(open, CGSkListScreenEvent::kLevel), CString(u"L03"));
  // Still on: no OFF time.
  EXPECT_TRUE(events->GetCellText(open, CGSkListScreenEvent::kOffTime).IsEmpty());
  EXPECT_FALSE(events->GetCellText(timeEvent, CGSkListScreenEvent::kOffTime).IsEmpty());

  // With the data-number flag (reaching the screen by notification 16) the ON time is followed
  // directly by the bracketed eight-digit data number.
  STimeAxisParam& axis = d->doc.GetDisplayParams().GetTimeAxisParam();
  axis.SetTimeDisplayMode(axis.GetTimeDisplayMode() & ~kListShowDataNumbers);
  events->OnNotify(16, nullptr);
  const CString plain = events->GetCellText(timeEvent, CGSkListScreenEvent::kOnTime);
  ASSERT_FALSE(plain.IsEmpty());
  EXPECT_EQ(plain.Find(u'['), -1);
  axis.SetTimeDisplayMode(axis.GetTimeDisplayMode() | kListShowDataNumbers);
  EXPECT_EQ(events->GetCellText(timeEvent, CGSkListScreenEvent::kOnTime), plain);  // not before 16
  events->OnNotify(16, nullptr);
  EXPECT_EQ(events->GetCellText(timeEvent, CGSkListScreenEvent::kOnTime), plain + u"[00000005]");
  EXPECT_EQ(events->GetCellText(open, CGSkListScreenEvent::kOnTime).Right(10), CString(u"[00000020]"));

  // The icons of the kinds.
  const int expected[][2] = {{0, 1}, {1, 2}, {21, 3}, {30, 12}, {2, 0}, {20, 0}, {31, 0}, {-1, 0}};
  for (const auto& e : expected) EXPECT_EQ(CGSkListScreenEvent::GetTypeIconIndex(e[0]), e[1]) << e[0];
}

}  // namespace
}  // namespace ost

namespace ost {
namespace {

class AlarmKinds : public ListKinds {
 protected:
  void LoadAlarms(std::initializer_list<int> positions) {
    d = std::make_unique<test::DocWithChannels>(4, 0x01010001, 1000, kStart);
    std::vector<_SFAAlarmInfo> alarms;
    int channel = 0;
    for (const int p : positions) alarms.push_back(test::Alarm(channel++ % 4, 1, 1, 1, kStart + p, 0, p));
    d->file().alarms.Set(std::move(alarms));
    ASSERT_TRUE(d->Load());
    list = new CGSingleAlarmListManager(&d->doc, 0, &d->doc);
  }
  int64_t RowAt(CGSkListScreenAlarm* s, int position) {
    for (int64_t r = 0; r < s->GetRowCount(); ++r) {
      int64_t lo = -1, hi = -1;
      s->GetAlarmList()->GetDataPositionRange(static_cast<int>(r), static_cast<int>(r), lo, hi);
      if (lo == position) return r;
    }
    return -1;
  }
  CGSingleAlarmListManager* list = nullptr;
};

TEST_F(AlarmKinds, RowsByDataNumberAndTheRangeAnchoredWhileTheMouseIsHeld) {
  LoadAlarms({10, 20, 30, 40});
  KindPage page;
  auto* alarms = new CGSkListScreenAlarm(&page.list, kAlarmListScreenId, CG_STATE_ACTIVE);
  SetCursors(35, 25);
  EXPECT_FALSE(list->IsBuilt());
  alarms->OnNotify(kListNotifyBind, &d->doc);
  EXPECT_TRUE(list->IsBuilt());  // loaded on first use
  ASSERT_EQ(alarms->GetRowCount(), 4);
  for (const int p : {10, 20, 30, 40}) EXPECT_EQ(alarms->IsRowSelected(RowAt(alarms, p)), p == 30) << p;
  EXPECT_EQ(alarms->GetLinkedStart(), 25);
  EXPECT_EQ(alarms->GetLinkedEnd(), 35);

  // Without the mouse the range of the rows is stored in order.
  const int64_t r10 = RowAt(alarms, 10), r20 = RowAt(alarms, 20), r40 = RowAt(alarms, 40);
  alarms->SetSelection(r40, r20);
  EXPECT_EQ(alarms->GetLinkedStart(), 20);
  EXPECT_EQ(alarms->GetLinkedEnd(), 40);
  EXPECT_TRUE(alarms->IsRowSelected(RowAt(alarms, 30)));
  EXPECT_FALSE(alarms->IsRowSelected(r10));

  int64_t first = 0, last = -1;
  alarms->DataRangeToRows(15, 35, &first, &last);
  EXPECT_EQ(std::min(first, last), std::min(r20, RowAt(alarms, 30)));
  EXPECT_EQ(std::max(first, last), std::max(r20, RowAt(alarms, 30)));
}

TEST_F(AlarmKinds, LargeModeScrollsExactlyToTheLastDrawnCell) {
  LoadAlarms({10, 20});
  const int previousMode = CGFontSizeType::GetMode();
  const int previousSize = CGGetBaseFontSize();
  CGFontSizeType::SetMode(1);
  CGSetBaseFontSize(2 * previousSize);
  {
    KindPage page;
    auto* alarms = new CGSkListScreenAlarm(&page.list, kAlarmListScreenId, CG_STATE_ACTIVE);
    auto* bar = new CGScrollBar(&page.list, 0, CG_STATE_ACTIVE, 0, 0, 10, 16, 16);
    page.list.RegisterHScrollBar(bar);
    page.list.SetSize(200, 300);
    alarms->OnNotify(kListNotifyBind, &d->doc);
    page.list.Layout();
    int sum = 0;
    for (int c = 0; c < list->GetColumnCount(); ++c) sum += list->GetColumnWidth(c);
    EXPECT_EQ(alarms->GetContentWidth(), sum);
    EXPECT_EQ(alarms->GetRowHeight(), 36);
    EXPECT_EQ(bar->GetMaximum(), sum);
  }
  CGSetBaseFontSize(previousSize);
  CGFontSizeType::SetMode(previousMode);
}

TEST(AlarmIcons, TypeCodesToStripIndexes) {
  const int expected[][2] = {{0, 1}, {8, 9}, {9, 21}, {11, 23}, {12, 0}, {20, 0}, {21, 10}, {31, 20}, {32, 0}, {-1, 0}};
  for (const auto& e : expected) EXPECT_EQ(CGSkListScreenAlarm::GetTypeIconIndex(e[0]), e[1]) << e[0];
}

}  // namespace
}  // namespace ost

namespace ost {
namespace {

_SFACtrlAlarmSum CtrlAlarm(int state, int loop, int64_t seconds, int position) {
  _SFACtrlAlarmSum a{};
  a.state = static_cast<uint16_t>(state);
  a.alarmBit = 1;
  a.controlType = 1;
  a.entryValue = static_cast<uint16_t>(loop);
  a.time = {seconds, 0, 1000};
  a.scanNumber = position;
  return a;
}

class CtrlKinds : public ListKinds {};

TEST_F(CtrlKinds, ControlAlarmsSortByTimeTwiceThenByStateAndSelectByDataNumber) {
  d = std::make_unique<test::DocWithChannels>(1, 0x01010001, 1000, kStart);
  d->file().ctrlAlarms.Set({CtrlAlarm(2, 0, kStart + 30, 30), CtrlAlarm(1, 0, kStart + 10, 10),
                            CtrlAlarm(3, 0, kStart + 20, 20)});
  ASSERT_TRUE(d->Load());
  auto* summary = new CGCtrlAlarmSumManager(&d->doc, 0, &d->doc);
  KindPage page;
  auto* screen = new CGSkListScreenCtrlAlarm(&page.list, kCtrlAlarmListScreenId, CG_STATE_ACTIVE);
  SetCursors(15, 25);
  screen->OnNotify(kListNotifyBind, &d->doc);
  EXPECT_TRUE(summary->IsBuilt());
  ASSERT_EQ(screen->GetRowCount(), 3);
  // Binding does not take the cursors; notification 8 does.
  for (int64_t r = 0; r < 3; ++r) EXPECT_FALSE(screen->IsRowSelected(r));
  screen->OnNotify(8, nullptr);
  auto positions = [&] {
    std::vector<int> v;
    for (int r = 0; r < 3; ++r) v.push_back(summary->GetItem(r)->GetDataPosition());
    return v;
  };
  auto states = [&] {
    std::vector<CString> v;
    for (int r = 0; r < 3; ++r) v.push_back(screen->GetCellText(r, 0));
    return v;
  };
  EXPECT_TRUE(screen->SortByColumn(4));
  EXPECT_EQ(positions(), (std::vector<int>{10, 20, 30}));
  EXPECT_FALSE(screen->SortByColumn(4));
  EXPECT_EQ(positions(), (std::vector<int>{30, 20, 10}));
  int key = -1, direction = -1;
  d->doc.GetListSortStatus().GetCtrlAlarmListSort(key, direction);
  EXPECT_EQ(key, 4);
  EXPECT_EQ(direction, 0);
  EXPECT_TRUE(screen->SortByColumn(0));
  EXPECT_EQ(screen->GetSortKey(), 0);
  std::vector<int> byState;
  for (int r = 0; r < 3; ++r) byState.push_back(summary->GetItem(r)->GetRecord().state);
  EXPECT_EQ(byState, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(states(), (std::vector<CString>{u"ON", u"OFF", u"ACK"}));
  // The row at data number 20 is the one the cursors 15..25 select, wherever it sorts to.
  for (int r = 0; r < 3; ++r)
    EXPECT_EQ(screen->IsRowSelected(r), summary->GetItem(r)->GetDataPosition() == 20) << r;
  // A row selection links its data numbers.
  screen->SetSelection(0, 2);
  EXPECT_EQ(screen->GetLinkedStart(), 10);
  EXPECT_EQ(screen->GetLinkedEnd(), 30);
  EXPECT_FALSE(screen->GetCellText(0, 4).IsEmpty());
}

}  // namespace
}  // namespace ost

namespace ost {
namespace {

// A loop record of loop `loop` at data number `position` with the run state, or a program
// record (loop -1); `changed` is the mask of the states that changed.
_SFAPlListBItem CtrlMode(int loop, int position, int runState, int changed) {
  _SFAPlListBItem m{};
  m.entryValues[0] = loop;
  m.entryValues[1] = 0;
  m.entryBytes[0] = runState;  // run/reset of a program
  m.entryBytes[3] = runState;  // run/stop of a loop
  m.entryBytes[6] = changed;
  m.scanNumber = position;
  m.time = {kStart + position, 0, 1000};
  return m;
}

TEST_F(CtrlKinds, ChangedStatesAreBracketedRedOnScreenAndBlackOnPaper) {
  d = std::make_unique<test::DocWithChannels>(1, 0x01010001, 1000, kStart);
  d->file().ctrlModes.Set({CtrlMode(0, 10, 1, 0x80), CtrlMode(-1, 20, 0, 0), CtrlMode(1, 30, 0, 0)});
  ASSERT_TRUE(d->Load());
  KindPage page;
  auto* modes = new CGSkListScreenCtrlMode(&page.list, kCtrlModeListScreenId, CG_STATE_ACTIVE);
  modes->SetTimeColumnWidth(150);
  SetCursors(15, 40);
  modes->OnNotify(kListNotifyBind, &d->doc);
  ASSERT_EQ(modes->GetRowCount(), 3);
  EXPECT_EQ(modes->GetCellText(0, 3), CString(u"<Run>"));
  EXPECT_TRUE(modes->IsCellChanged(0, 3));
  EXPECT_EQ(modes->GetCellText(2, 3), CString(u"Stop"));
  EXPECT_FALSE(modes->IsCellChanged(2, 3));
  // A program record: "Program", its own three states, the loop's empty.
  EXPECT_EQ(modes->GetCellText(1, 1), CString(u"Program"));
  EXPECT_TRUE(modes->GetCellText(1, 3).IsEmpty());
  EXPECT_EQ(modes->GetCellText(1, 6), CString(u"Reset"));
  // The cursors 15..40 select the records at 20 and 30.
  for (int64_t r = 0; r < 3; ++r) EXPECT_EQ(modes->IsRowSelected(r), r >= 1) << r;
  modes->SetSelection(0, 0);
  EXPECT_EQ(modes->GetLinkedStart(), 10);
  EXPECT_TRUE(modes->IsRowSelected(0));

  CGApplyLightSkin();
  page.list.LayoutAll();
  auto redPixels = [](const test::Canvas& c, const RECT& r) {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) {
        const COLORREF p = c.At(x, y);
        n += GetRValue(p) > 160 && GetGValue(p) < 80 && GetBValue(p) < 80;
      }
    return n;
  };
  test::Canvas screen(900, 100);
  modes->Draw(&screen.dc);
  CGRect64 row;
  modes->GetRowRect(0, &row);
  EXPECT_GT(redPixels(screen, RECT{0, static_cast<int>(row.top), 900, static_cast<int>(row.bottom)}), 10);
  modes->GetRowRect(2, &row);
  EXPECT_EQ(redPixels(screen, RECT{0, static_cast<int>(row.top), 900, static_cast<int>(row.bottom)}), 0);
  // On paper at scale 1 the same row has black text and no red.
  page.list.SetPrintPosSize(0, 0, 900, 200);
  page.list.ScalePrintLayoutAll(1);
  test::Canvas paper(900, 100);
  modes->PrintRowContent(&paper.dc, RECT{0, 0, 900, 18}, 0, false);
  EXPECT_EQ(redPixels(paper, RECT{0, 0, 900, 18}), 0);
  int black = 0;
  for (int y = 0; y < 18; ++y)
    for (int x = 0; x < 900; ++x) black += paper.At(x, y) == RGB(0, 0, 0);
  EXPECT_GT(black, 10);
}

}  // namespace
}  // namespace ost

#include <fstream>

#include "platform/gdi/DC.h"
#include "tests/support/TempFolder.h"
#include "tests/support/screen/fixture/ScreenFixture.h"
#include "ui/skin/Root.h"

namespace ost {
namespace {

// A root that prints one control-mode list page over the printer's page.
class CtrlModePrintRoot : public CGSkRoot {
 public:
  CtrlModePrintRoot(CGCore* parent, CGDataDoc* doc) : CGSkRoot(parent, 1, CG_STATE_ACTIVE, nullptr, 0), doc_(doc) {}
  void Build() override {
    list = new CGList(this, 2, CG_STATE_ACTIVE, 0, 0, 600, 180, 0, 16);
    modes = new CGSkListScreenCtrlMode(list, kCtrlModeListScreenId, CG_STATE_ACTIVE);
    modes->SetTimeColumnWidth(150);
    modes->OnNotify(kListNotifyBind, doc_);
  }
  void Print(CDC* dc, CPrintInfo* info) override {
    CGRoot::Print(dc, info);
    const int w = dc->GetDeviceCaps(HORZRES), h = dc->GetDeviceCaps(VERTRES);
    SetPrintPosSize(0, 0, w, h);
    list->SetPrintPosSize(0, 0, w, h);
    list->ScalePrintLayoutAll(CGGetPrintScale());
    if (info) info->SetMaxPage(static_cast<uint32_t>(list->GetPageCount(dc)));
  }
  CGList* list = nullptr;
  CGSkListScreenCtrlMode* modes = nullptr;

 private:
  CGDataDoc* doc_;
};

TEST_F(CtrlKinds, ChangedStatesPrintBlackOnPaper) {
  d = std::make_unique<test::DocWithChannels>(1, 0x01010001, 1000, kStart);
  d->file().ctrlModes.Set({CtrlMode(0, 10, 1, 0x80), CtrlMode(1, 30, 0, 0)});
  ASSERT_TRUE(d->Load());
  test::TestScreen screen({.client = {620, 200}});
  CGApplyLightSkin();
  auto* root = screen.Show<CtrlModePrintRoot>(&d->doc);
  ASSERT_EQ(root->modes->GetCellText(0, 3), CString(u"<Run>"));
  test::TempFolder dir("ctrl_mode_print");
  const std::string pdf = dir.path() + "/modes.pdf";
  ASSERT_EQ(screen.PrintToPdf(pdf), 1);
  const std::string page = dir.path() + "/page";
  test::RunCommand("pdftoppm -r 100 -png -singlefile '" + pdf + "' '" + page + "'");
  // At 100 dpi of a 600-dpi job (scale 5): the rows start 2 units under the top rule, 90 units
  // high each; the Run/Stop cell of the first row follows the time (150) and control (21h)
  // cells at scale 5.
  const int h = CGGetBaseFontSize() / 2;
  const int left = (150 + 21 * h) * 5 / 6, right = (150 + 31 * h) * 5 / 6;
  // Inside the row, clear of the rules above and below it.
  const int top = 2, bottom = (2 + 90) / 6 - 1;
  const std::string script = dir.path() + "/judge.py";
  std::ofstream(script) << "from PIL import Image\n"
                           "im = Image.open('" << page << ".png').convert('RGB')\n"
                           "red = dark = 0\n"
                           "for y in range(" << top << ", " << bottom << "):\n"
                           "    for x in range(" << left << ", " << right << "):\n"
                           "        r, g, b = im.getpixel((x, y))\n"
                           "        red += r > 150 and g < 100 and b < 100\n"
                           "        dark += r < 90 and g < 90 and b < 90\n"
                           "print(red, dark)\n";
  std::istringstream out(test::RunCommand("/usr/bin/python3 '" + script + "' 2>&1"));
  int red = -1, dark = -1;
  out >> red >> dark;
  EXPECT_EQ(red, 0);
  EXPECT_GT(dark, 5);
}

}  // namespace
}  // namespace ost
