// The list screens, each figure beside its floor or peer in the same run:
// - EllipsizeText of a 200-character text into 100 pixels, target at most 50 us, beside one
//   text extent of the whole text (the first thing it measures);
// - a 1920 x 1080 alarm list page of 1,000,000 rows scrolled to its middle, drawn whole, target
//   at most 16 ms and within 1.2 x the same page of 100 rows (which fills the window);
// - the operation-log page of 100,000 entries with their Display buttons painted, within
//   1.2 x a log of 100 entries: only the visible rows' buttons are painted;
// - the last printed page of the 100,000-entry log within 1.5 x its first: the pages are
//   walked once a job, not for each page.
//
//   ./build/bench/list_screen_bench
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/gdi/DC.h"
#include "platform/gdi/Image.h"
#include "model/document/DataDoc.h"
#include "model/lists/AlarmList.h"
#include "model/opelog/LogManager.h"
#include "platform/gdi/PrintInfo.h"
#include "screens/ListScreen.h"
#include "screens/ListScreenAlarm.h"
#include "screens/ListScreenLog.h"
#include "tests/model/lists/ListFixtures.h"
#include "tests/support/ScriptedFileAccess.h"
#include "tests/support/screen/PinnedFonts.h"
#include "ui/framework/Draw.h"
#include "ui/framework/FrameworkText.h"
#include "ui/framework/ResourceCaches.h"
#include "ui/framework/RootMaster.h"
#include "ui/skin/SkinStyles.h"

namespace ost {
namespace {

struct Setup {
  Setup() {
    test::UsePinnedFonts();
    master.CreateManagers();
    CGApplyLightSkin();
    font = CGGetFont(CGGetBaseFontSize(), 0, 0);
  }
  CGRootMaster master;
  CGFont* font = nullptr;
};

Setup& TheSetup() {
  static Setup s;
  return s;
}

CString LongText() {
  std::u16string s;
  for (int i = 0; i < 200; ++i) s += static_cast<char16_t>(u'a' + i % 26);
  return CString(s);
}

void BM_EllipsizeText200Into100(benchmark::State& state) {
  Setup& s = TheSetup();
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  const CString text = LongText();
  for (auto _ : state) {
    CString t = text;
    CGSkListScreen::EllipsizeText(&dc, 100, &t, s.font);
    benchmark::DoNotOptimize(t);
  }
}
BENCHMARK(BM_EllipsizeText200Into100)->Unit(benchmark::kMicrosecond);

void BM_OneTextExtentOf200(benchmark::State& state) {
  Setup& s = TheSetup();
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  dc.SelectObject(CGFont::GetFont(s.font));
  const CString text = LongText();
  for (auto _ : state) benchmark::DoNotOptimize(dc.GetTextExtent(text));
}
BENCHMARK(BM_OneTextExtentOf200)->Unit(benchmark::kMicrosecond);

// A document whose alarm list has `rows` alarms, one per data number.
struct AlarmDoc {
  explicit AlarmDoc(int rows) : d(4, 0x01010001, rows, 1700000000) {
    std::vector<_SFAAlarmInfo> alarms;
    alarms.reserve(static_cast<size_t>(rows));
    for (int i = 0; i < rows; ++i) alarms.push_back(test::Alarm(i % 4, 1 + i % 2, 1, 1, 1700000000 + i, 0, i));
    d.file().alarms.Set(std::move(alarms));
    if (!d.Load()) std::abort();
    list = new CGSingleAlarmListManager(&d.doc, 0, &d.doc);
    list->Build();
  }
  test::DocWithChannels d;
  CGSingleAlarmListManager* list;
};

// A 1920 x 1080 page drawn whole into a memory context.
struct Page {
  Page() {
    bitmap.CreateDIBSection(1920, 1080, 24);
    dc.CreateCompatibleDC(nullptr);
    old = dc.SelectObject(&bitmap);
  }
  ~Page() { dc.SelectObject(old); }
  CGList list{nullptr, 2, CG_STATE_ACTIVE, 0, 0, 1920, 1080, 0, 16};
  CBitmap bitmap;
  CDC dc;
  CBitmap* old = nullptr;
};

void DrawAlarms(benchmark::State& state, int rows) {
  TheSetup();
  static AlarmDoc big(1000000), small(100);
  AlarmDoc& doc = rows > 1000 ? big : small;
  Page page;
  auto* screen = new CGSkListScreenAlarm(&page.list, kAlarmListScreenId, CG_STATE_ACTIVE);
  screen->OnNotify(kListNotifyBind, &doc.d.doc);
  page.list.LayoutAll();
  const int64_t end = screen->GetContentSize().cy - screen->GetHeight();
  screen->SetScrollPosition(0, rows > 1000 ? end / 2 : 0);
  for (auto _ : state) screen->Draw(&page.dc);
  state.counters["rows"] = static_cast<double>(screen->GetRowCount());
}

void BM_AlarmList1000000RowsAtTheMiddle(benchmark::State& state) { DrawAlarms(state, 1000000); }
BENCHMARK(BM_AlarmList1000000RowsAtTheMiddle)->Unit(benchmark::kMillisecond);

void BM_AlarmList100RowsFillingTheWindow(benchmark::State& state) { DrawAlarms(state, 100); }
BENCHMARK(BM_AlarmList100RowsFillingTheWindow)->Unit(benchmark::kMillisecond);

// An operation log of `entries` entries with two detail lines each.
struct LogDoc {
  explicit LogDoc(int entries) {
    master.CreateManagers();
    reader.header.familyCode = 0x11040000;
    std::vector<SScriptedLogEntry> logs;
    logs.reserve(static_cast<size_t>(entries));
    for (int i = 0; i < entries; ++i) {
      SScriptedLogEntry e;
      ClearRecord(e.record);
      e.record.recordKind = 1;
      e.record.entryValue = 0xFFFF;
      e.record.time = {1700000000 + i, 0, 1000};
      e.record.entryInt = i + 1;
      e.record.operationKind = 1;
      e.record.operationCode = 0x120301;
      e.record.detailCount = 2;
      SetWideField(e.record.user, u"operator");
      e.detailLines = {u"SNKTOpeDetailMessage::msgNo\t1", u"SNKTOpeDetailMessage::msgKind\t2"};
      logs.push_back(std::move(e));
    }
    reader.logs.Set(std::move(logs));
    log->LoadLogs(reader);
  }
  CGRootMaster master;
  CScriptedFileAccess reader;
  CGDataDoc* doc = new CGDataDoc(&master, 0);
  CGLogManager* log = new CGLogManager(doc, 0);
};

LogDoc& Logs(int entries) {
  static LogDoc big(100000), small(100);
  return entries > 1000 ? big : small;
}

void PaintLog(benchmark::State& state, int entries) {
  TheSetup();
  LogDoc& logs = Logs(entries);
  Page page;
  auto* screen = new CGSkListScreenLog(&page.list, kLogListScreenId, CG_STATE_ACTIVE, 1, logs.log);
  screen->SetTimeColumnWidth(150);
  screen->OnNotify(kListNotifyBind, logs.doc);
  page.list.LayoutAll();
  for (auto _ : state) screen->Paint(&page.dc);
  state.counters["buttons"] = screen->GetDisplayButtonCount();
}

void BM_Log100000EntriesWithDetails(benchmark::State& state) { PaintLog(state, 100000); }
BENCHMARK(BM_Log100000EntriesWithDetails)->Unit(benchmark::kMillisecond);

void BM_Log100EntriesWithDetails(benchmark::State& state) { PaintLog(state, 100); }
BENCHMARK(BM_Log100EntriesWithDetails)->Unit(benchmark::kMillisecond);

// One page of the 100,000-entry log printed at 600 dpi scale (5) on a Letter-sized page.
void PrintLogPage(benchmark::State& state, bool last) {
  TheSetup();
  LogDoc& logs = Logs(100000);
  CGList list(nullptr, 2, CG_STATE_ACTIVE, 0, 0, 1920, 1080, 0, 16);
  auto* screen = new CGSkListScreenLog(&list, kLogListScreenId, CG_STATE_ACTIVE, 1, logs.log);
  screen->SetTimeColumnWidth(150);
  screen->OnNotify(kListNotifyBind, logs.doc);
  list.LayoutAll();
  list.SetPrintPosSize(0, 0, 6000, 4500);
  CBitmap bitmap;
  bitmap.CreateDIBSection(6000, 4600, 24);
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  CBitmap* old = dc.SelectObject(&bitmap);
  list.ScalePrintLayoutAll(5);
  const int pages = list.GetPageCount(&dc);  // the walk of the job
  CPrintInfo info;
  info.m_nCurPage = static_cast<uint32_t>(last ? pages : 1);
  for (auto _ : state) screen->PrintDraw(&dc, &info);
  state.counters["pages"] = pages;
  dc.SelectObject(old);
}

void BM_LogLastPagePrint(benchmark::State& state) { PrintLogPage(state, true); }
BENCHMARK(BM_LogLastPagePrint)->Unit(benchmark::kMillisecond);

void BM_LogFirstPagePrint(benchmark::State& state) { PrintLogPage(state, false); }
BENCHMARK(BM_LogFirstPagePrint)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ost
