// The operation log of a secured TQ file read by the log manager, each figure beside its floor
// in the same run:
// - 100,000 entries with 500,000 detail lines loaded into a new manager (target 1.5 s), beside
//   reading the same records and lines out of the reader into arrays, and loaded again when
//   every record is known already (target 0.5 s), beside reading the records alone;
// - the shown list sorted by the user, factor and operation texts (target 300 ms), beside a
//   stable sort of the same texts made once in an array.
// Each floor is the least the work needs: the reader's records and lines copied out once, or
// the texts made once and sorted stably.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "fileaccess/opelog/DetailRecords.h"
#include "model/document/DataDoc.h"
#include "model/opelog/LogManager.h"
#include "platform/TextCodec.h"
#include "tests/support/DetailAreas.h"
#include "tests/support/ScriptedFileAccess.h"
#include "ui/framework/RootMaster.h"

namespace {

using namespace ost;

constexpr int kEntries = 100000, kLinesPerEntry = 5;

// Entries of the detail kinds with formatters, each with five of its detail lines as the
// recorder writes them, from 50 users; the records are all different.
struct Fixture {
  Fixture() {
    master.CreateManagers();
    reader.header.familyCode = 0x11040000;
    std::mt19937 rng(5);
    std::vector<const SDetailKindRow*> rows;
    for (const SDetailKindRow& row : DetailKindTable())
      if (row.formatter) rows.push_back(&row);
    std::vector<SScriptedLogEntry> entries(kEntries);
    std::string line;
    for (int i = 0; i < kEntries; ++i) {
      const SDetailKindRow& row = *rows[rng() % rows.size()];
      _SFAOperationLog& r = entries[static_cast<size_t>(i)].record;
      ClearRecord(r);
      r.recordKind = 1;
      r.entryValue = static_cast<uint16_t>(1u << (i % 12));
      r.time = {1700000000 + static_cast<int64_t>(rng() % 86400), static_cast<int32_t>(rng() % 1000), 1000};
      r.entryInt = i;
      r.operationKind = 1 + static_cast<int32_t>(rng() % 8);
      r.operationCode = static_cast<int32_t>(row.code);
      r.detailCount = kLinesPerEntry;
      const std::u16string user = u"user" + Utf8ToUtf16(std::to_string(rng() % 50));
      user.copy(r.user, user.size());
      const auto area = test::RandomDetailArea(rng);
      for (int j = 0; j < kLinesPerEntry; ++j) {
        row.formatter(line, DetailArea(area), j % std::max(1, GetDetailLineCount(row.code, DetailArea(area))));
        entries[static_cast<size_t>(i)].detailLines.push_back(Utf8ToUtf16(line));
      }
    }
    reader.logs.Set(std::move(entries));
  }
  CGRootMaster master;
  CGDataDoc* doc = new CGDataDoc(&master, 0);
  CScriptedFileAccess reader;
};

Fixture& F() {
  static Fixture f;
  return f;
}

void BM_LoadLogsIntoANewManager(benchmark::State& state) {
  Fixture& f = F();
  for (auto _ : state) {
    auto* log = new CGLogManager(f.doc, 0);
    log->LoadLogs(f.reader);
    benchmark::DoNotOptimize(log->GetLogCount());
    state.PauseTiming();
    delete log;
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kEntries);
}

void BM_LoadLogsAgainAllKnown(benchmark::State& state) {
  Fixture& f = F();
  CGLogManager* log = new CGLogManager(f.doc, 0);
  log->LoadLogs(f.reader);
  for (auto _ : state) {
    log->LoadLogs(f.reader);
    benchmark::DoNotOptimize(log->GetLogCount());
  }
  state.counters["entries"] = log->GetChildCount();
  delete log;
  state.SetItemsProcessed(state.iterations() * kEntries);
}

// The floor of the reload of known records: each record read out of the reader into an array
// (a reload must read every record to know it; the lines of a known record are not needed).
void BM_FloorReadRecordsIntoArray(benchmark::State& state) {
  Fixture& f = F();
  std::vector<_SFAOperationLog> records(kEntries);
  for (auto _ : state) {
    int32_t count = 0;
    f.reader.GetOperationLogCount(&count);
    for (int32_t i = 0; i < count && i < kEntries; ++i) f.reader.GetOperationLog(i, &records[static_cast<size_t>(i)]);
    benchmark::DoNotOptimize(records.data());
  }
  state.SetItemsProcessed(state.iterations() * kEntries);
}

// The floor of the first load: the records and detail lines read out of the reader into arrays.
void BM_FloorReadRecordsAndLinesIntoArrays(benchmark::State& state) {
  Fixture& f = F();
  for (auto _ : state) {
    std::vector<_SFAOperationLog> records(kEntries);
    std::vector<std::u16string> lines;
    lines.reserve(static_cast<size_t>(kEntries) * kLinesPerEntry);
    char16_t text[kFaOperationLogDetailChars];
    int32_t count = 0;
    f.reader.GetOperationLogCount(&count);
    for (int32_t i = 0; i < count; ++i) {
      f.reader.GetOperationLog(i, &records[static_cast<size_t>(i)]);
      for (int32_t j = 0; j < records[static_cast<size_t>(i)].detailCount; ++j) {
        f.reader.GetOperationLogDetail(i, j, text);
        lines.emplace_back(text);
      }
    }
    benchmark::DoNotOptimize(lines.data());
  }
  state.SetItemsProcessed(state.iterations() * kEntries);
}

CGLogManager& Loaded() {
  static CGLogManager* log = [] {
    auto* made = new CGLogManager(F().doc, 0);
    made->LoadLogs(F().reader);
    return made;
  }();
  return *log;
}

// Each sort starts from the load order.
void BM_SortByText(benchmark::State& state) {
  CGLogManager& log = Loaded();
  const int key = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    log.Refilter();
    state.ResumeTiming();
    log.FilterAndSort(key, true);
    benchmark::DoNotOptimize(log.GetLog(0));
  }
  state.SetItemsProcessed(state.iterations() * kEntries);
}

// The floor: the texts made once, then a stable sort of them with their entries.
void BM_FloorStableSortOfTextsMadeOnce(benchmark::State& state) {
  CGLogManager& log = Loaded();
  const int key = static_cast<int>(state.range(0));
  log.Refilter();
  std::vector<std::pair<std::u16string, const CGGenericLog*>> keyed;
  for (int i = 0; i < log.GetLogCount(); ++i)
    keyed.emplace_back(LogColumnText(*log.GetLog(i), key).str(), log.GetLog(i));
  for (auto _ : state) {
    state.PauseTiming();
    auto copy = keyed;
    state.ResumeTiming();
    std::stable_sort(copy.begin(), copy.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    benchmark::DoNotOptimize(copy.data());
  }
  state.SetItemsProcessed(state.iterations() * kEntries);
}

BENCHMARK(BM_LoadLogsIntoANewManager)->MinTime(3.0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadLogsAgainAllKnown)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloorReadRecordsAndLinesIntoArrays)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloorReadRecordsIntoArray)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortByText)->DenseRange(kLogKeyUser, kLogKeyOperation)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloorStableSortOfTextsMadeOnce)->DenseRange(kLogKeyUser, kLogKeyOperation)->Unit(benchmark::kMillisecond);

}  // namespace
