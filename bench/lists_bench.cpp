// The lists of a data document, each figure beside its floor in the same run:
// - 200,000 alarm records of 10 file blocks built into the alarm list (target 1 s; both
//   builds), beside copying the records into an array and sorting it stably by time;
// - that list sorted by channel label (target 500 ms), beside a stable sort of the rows'
//   labels made once in an array;
// - 100,000 event records built into the event list (target 1 s), beside the records' loop
//   names and comments made once, a stable sort by the list's whole key and the merge of equal
//   neighbours;
// - 50,000 control action rows sorted by each key (target 200 ms), beside a stable sort of the
//   records in an array by the same key (the action text made once per row).
// Each floor is the least the work needs: the same records or keys ordered by one stable sort.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "model/lists/AlarmList.h"
#include "model/lists/CtrlLists.h"
#include "model/lists/EventList.h"
#include "model/lists/ListTexts.h"
#include "platform/CString.h"
#include "ui/framework/RootMaster.h"

namespace {

using namespace ost;

class Channel : public CGChannel {
 public:
  explicit Channel(int n) { label_.Format(u"TAG-%03d", (n * 37) % 100); }
  void GetLabel(int, CString* text) const override { *text = label_; }

 private:
  CString label_;
};

struct Fixture {
  Fixture() {
    master = std::make_unique<CGRootMaster>(nullptr, 0);
    master->CreateManagers();
    SDataDocScript& s = doc.Script();
    s.hasFileBlocks = true;
    s.channelCounts = {100, -1, -1, -1, -1, -1};
    for (int i = 0; i < 100; ++i) {
      channels.push_back(std::make_unique<Channel>(i));
      s.channels.push_back(channels.back().get());
    }
    // 10 blocks of 20,000 records: ON and OFF of each channel in turn, a record a second.
    for (int block = 0; block < 10; ++block) {
      for (int i = 0; i < 20000; ++i) {
        SDocAlarm a;
        const int n = block * 20000 + i;
        a.record.channelIndex = n % 100;
        a.record.state = 1 + (n / 100) % 2;
        a.record.alarmBit = 1 << (n % 4);
        a.record.alarmType = 1 + n % 4;
        a.record.time = {1700000000 + n / 3, (n % 3) * 100, 1000};
        a.alarmNumber = n;
        a.dataPosition = n;
        a.positionKind = kPositionFromRecord;
        s.alarms.push_back(a);
      }
    }
    for (int n = 0; n < 100000; ++n) {
      SDocEvent e;
      e.record.entryNumber = n % 32;
      e.record.entryByte = n % 4;
      e.record.kind = 21 + n % 10;
      e.record.startTime = {1700000000 + n / 2, 0, 1000};
      e.record.endTime = {1700000000 + n / 2 + 60, 0, 1000};
      e.record.startScan = n;
      e.record.endScan = n + 60;
      e.startPosition = n;
      e.endPosition = n + 60;
      s.events.push_back(e);
    }
    for (int n = 0; n < 50000; ++n) {
      SDocCtrlAct a;
      a.record.actionCode = static_cast<uint16_t>(n % 23);
      a.record.entryValues[0] = static_cast<uint16_t>(n % 8);
      a.record.entryValues[1] = static_cast<uint16_t>(n % 16);
      a.record.entryBytes[0] = static_cast<uint8_t>(n % 5);
      a.record.entryBytes[1] = static_cast<uint8_t>(n % 7);
      a.record.controlType = static_cast<uint8_t>(n % 18);
      a.record.time = {1700000000 + (n * 7919) % 50000, 0, 1000};
      a.dataPosition = n;
      s.ctrlActs.push_back(a);
    }
  }
  std::unique_ptr<CGRootMaster> master;
  CGDataDoc doc;
  std::vector<std::unique_ptr<Channel>> channels;
};

Fixture& F() {
  static Fixture f;
  return f;
}

void BuildAlarms(benchmark::State& state, uint32_t kindCode) {
  Fixture& f = F();
  f.doc.Script().fileKindCode = kindCode;
  CGSingleAlarmListManager list(nullptr, 0, &f.doc);
  for (auto _ : state) {
    list.Build();
    benchmark::DoNotOptimize(list.GetRowCount());
  }
  state.counters["rows"] = list.GetRowCount();
}
void BM_AlarmListBuildAllRecords(benchmark::State& state) { BuildAlarms(state, 0x0A040000); }
void BM_AlarmListBuildStateRecords(benchmark::State& state) { BuildAlarms(state, 0x01010000); }

void BM_FloorAlarmRecordsStableSortByTime(benchmark::State& state) {
  Fixture& f = F();
  for (auto _ : state) {
    std::vector<SDocAlarm> copy = f.doc.Script().alarms;
    std::stable_sort(copy.begin(), copy.end(), [](const SDocAlarm& a, const SDocAlarm& b) {
      return a.record.time.seconds != b.record.time.seconds ? a.record.time.seconds < b.record.time.seconds
                                                            : a.record.time.numerator < b.record.time.numerator;
    });
    benchmark::DoNotOptimize(copy.data());
  }
}

void BM_AlarmListSortByChannelLabel(benchmark::State& state) {
  Fixture& f = F();
  f.doc.Script().fileKindCode = 0x0A040000;
  CGSingleAlarmListManager list(nullptr, 0, &f.doc);
  list.Build();
  bool ascending = true;
  for (auto _ : state) {
    list.Sort(1, ascending);
    ascending = !ascending;
    benchmark::DoNotOptimize(list.GetRowCount());
  }
}

void BM_FloorStableSortOfLabelsMadeOnce(benchmark::State& state) {
  Fixture& f = F();
  std::vector<std::pair<CString, int>> labels;
  for (const SDocAlarm& a : f.doc.Script().alarms) {
    CString text;
    f.channels[static_cast<size_t>(a.record.channelIndex)]->GetLabel(0, &text);
    labels.emplace_back(text, a.alarmNumber);
  }
  bool ascending = true;
  for (auto _ : state) {
    std::stable_sort(labels.begin(), labels.end(), [&](const auto& a, const auto& b) {
      const int r = a.first.Compare(b.first.c_str());
      return ascending ? r < 0 : r > 0;
    });
    ascending = !ascending;
    benchmark::DoNotOptimize(labels.data());
  }
}

void BM_EventListBuild(benchmark::State& state) {
  Fixture& f = F();
  CGEventListDataManager list(nullptr, 0);
  for (auto _ : state) {
    list.Build(&f.doc);
    benchmark::DoNotOptimize(list.GetRowCount());
  }
  state.counters["rows"] = list.GetRowCount();
}

// The list's order is by start, then loop name, loop comment, level and kind, and the records
// of one event are then merged: the floor makes each record's loop name and comment once, sorts
// the records stably by that whole key and merges equal neighbours.
void BM_FloorEventRecordsStableSortByKeyAndMerge(benchmark::State& state) {
  Fixture& f = F();
  struct Row {
    const SDocEvent* event;
    CString name, comment;
  };
  const auto compare = [](const Row& a, const Row& b) {
    const auto& x = a.event->record;
    const auto& y = b.event->record;
    if (int r = CompareValues(static_cast<uint32_t>(x.startTime.seconds), static_cast<uint32_t>(y.startTime.seconds)))
      return r;
    if (int r = CompareValues(x.startTime.numerator, y.startTime.numerator)) return r;
    if (int r = CompareOrdinal(a.name, b.name)) return r;
    if (int r = CompareOrdinal(a.comment, b.comment)) return r;
    if (int r = CompareValues(x.entryByte, y.entryByte)) return r;
    return CompareValues(x.kind, y.kind);
  };
  const std::vector<SDocEvent>& events = f.doc.Script().events;
  size_t merged = 0;
  for (auto _ : state) {
    std::vector<Row> rows;
    rows.reserve(events.size());
    for (auto e = events.rbegin(); e != events.rend(); ++e) {
      Row row{&*e, {}, {}};
      f.doc.GetLoopName(e->record.entryNumber, 1, row.name);
      f.doc.GetLoopComment(e->record.entryNumber, 1, row.comment);
      rows.push_back(std::move(row));
    }
    std::stable_sort(rows.begin(), rows.end(), [&](const Row& a, const Row& b) { return compare(a, b) < 0; });
    merged = 0;
    for (size_t i = 0; i < rows.size(); ++i) merged += i == 0 || compare(rows[i - 1], rows[i]) != 0;
    benchmark::DoNotOptimize(rows.data());
  }
  state.counters["rows"] = static_cast<double>(merged);
}

void BM_CtrlActSortByKey(benchmark::State& state) {
  Fixture& f = F();
  auto* list = f.doc.FindChildByClass(&CGCtrlActSumManager::kClassDesc)
                   ? static_cast<CGCtrlActSumManager*>(f.doc.FindChildByClass(&CGCtrlActSumManager::kClassDesc))
                   : new CGCtrlActSumManager(&f.doc, 0, &f.doc);
  if (!f.doc.FindChildByClass(&CGCtrlManager::kClassDesc)) new CGCtrlManager(&f.doc, 0, &f.doc);
  if (!list->IsBuilt()) list->Build();
  const int key = static_cast<int>(state.range(0));
  bool ascending = true;
  for (auto _ : state) {
    list->Sort(key, ascending);
    ascending = !ascending;
    benchmark::DoNotOptimize(list->GetCount());
  }
}

void BM_FloorCtrlActRecordsStableSortByKey(benchmark::State& state) {
  Fixture& f = F();
  std::vector<CGCtrlActData> rows(f.doc.Script().ctrlActs.size());
  for (size_t i = 0; i < rows.size(); ++i) rows[i].SetRecord(f.doc.Script().ctrlActs[i].record);
  std::vector<const CGCtrlActData*> order;
  for (const auto& r : rows) order.push_back(&r);
  const int key = static_cast<int>(state.range(0));
  bool ascending = true;
  if (key == 1) {
    // The action text is made once per row, as a list that sorts by it keeps it.
    std::vector<std::pair<CString, const CGCtrlActData*>> keyed;
    for (const CGCtrlActData* r : order) keyed.emplace_back(r->GetActionText(), r);
    for (auto _ : state) {
      std::stable_sort(keyed.begin(), keyed.end(), [&](const auto& a, const auto& b) {
        const int r = CompareOrdinal(a.first, b.first);
        return ascending ? r < 0 : r > 0;
      });
      ascending = !ascending;
      benchmark::DoNotOptimize(keyed.data());
    }
    return;
  }
  for (auto _ : state) {
    std::stable_sort(order.begin(), order.end(), [&](const CGCtrlActData* a, const CGCtrlActData* b) {
      const int r = a->CompareByKey(*b, key);
      return ascending ? r < 0 : r > 0;
    });
    ascending = !ascending;
    benchmark::DoNotOptimize(order.data());
  }
}

}  // namespace

BENCHMARK(BM_AlarmListBuildAllRecords)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AlarmListBuildStateRecords)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloorAlarmRecordsStableSortByTime)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AlarmListSortByChannelLabel)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloorStableSortOfLabelsMadeOnce)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EventListBuild)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloorEventRecordsStableSortByKeyAndMerge)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CtrlActSortByKey)->DenseRange(0, 7)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloorCtrlActRecordsStableSortByKey)->DenseRange(0, 7)->Unit(benchmark::kMillisecond);
