// The texts of the operation-log list: the display line count of 100,000 TQ entries with
// 500,000 detail lines (a list sizes its rows with it), and every text of a 50-row page. Each
// figure stands beside its floor in the same run, the least work that gives the same answer:
// walking the same entries and lines without making texts; and the page's finished texts
// copied into one buffer with its numbers formatted by std::to_chars (no page can be made with
// less than writing its texts). Beside the page, as before, copying its raw record fields and
// detail lines.
#include <benchmark/benchmark.h>

#include <charconv>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "fileaccess/opelog/DetailRecords.h"
#include "model/opelog/TqLog.h"
#include "platform/TextCodec.h"
#include "tests/support/DetailAreas.h"
#include "ui/framework/RootMaster.h"

namespace {

using namespace ost;

constexpr int kEntries = 100000, kLinesPerEntry = 5, kPageRows = 50;

// Entries of codes with formatters, each with five of its detail lines as the reader gives them.
struct Log {
  Log() {
    master.CreateManagers();
    std::mt19937 rng(5);
    std::vector<const SDetailKindRow*> rows;
    for (const SDetailKindRow& row : DetailKindTable())
      if (row.formatter) rows.push_back(&row);
    std::string line;
    for (int i = 0; i < kEntries; ++i) {
      const SDetailKindRow& row = *rows[static_cast<size_t>(i) % rows.size()];
      _SFAOperationLog r;
      ClearRecord(r);
      r.operationCode = static_cast<int32_t>(row.code);
      r.operationKind = 1 + i % 8;
      r.entryInt = i;
      r.entryValue = static_cast<uint16_t>(1u << (i % 12));
      CGTqLogVX1* entry = CreateTqLogVX1(&manager, i, &r);
      const auto area = test::RandomDetailArea(rng);
      for (int j = 0; j < kLinesPerEntry; ++j) {
        row.formatter(line, DetailArea(area), j % std::max(1, GetDetailLineCount(row.code, DetailArea(area))));
        CreateTqSubLogVX1(entry, j, Utf8ToUtf16(line).c_str());
      }
    }
  }
  CGRootMaster master;
  CGCore manager{&master, 1};
};

const Log& TheLog() {
  static const Log log;
  return log;
}

void BM_SubLineCountOfAllEntries(benchmark::State& state) {
  const CGCore& manager = TheLog().manager;
  for (auto _ : state) {
    int64_t lines = 0;
    for (const CGCore* e = manager.GetFirstChild(); e; e = e->GetNextSibling())
      lines += static_cast<const CGGenericLog*>(e)->GetSubLineCount();
    benchmark::DoNotOptimize(lines);
  }
  state.SetItemsProcessed(state.iterations() * kEntries);
}
BENCHMARK(BM_SubLineCountOfAllEntries)->Unit(benchmark::kMillisecond);

// The floor: the same walk over entries and lines, counting the lines.
void BM_WalkAllEntriesAndLines(benchmark::State& state) {
  const CGCore& manager = TheLog().manager;
  for (auto _ : state) {
    int64_t lines = 0;
    for (const CGCore* e = manager.GetFirstChild(); e; e = e->GetNextSibling())
      for (const CGCore* l = e->GetFirstChild(); l; l = l->GetNextSibling())
        lines += static_cast<const CGGenericSubLog*>(l)->GetRawText().GetLength() > 0;
    benchmark::DoNotOptimize(lines);
  }
  state.SetItemsProcessed(state.iterations() * kEntries);
}
BENCHMARK(BM_WalkAllEntriesAndLines)->Unit(benchmark::kMillisecond);

// Every text a list page shows and a detail view of its rows prints.
void BM_AllTextsOfAPage(benchmark::State& state) {
  const CGCore& manager = TheLog().manager;
  CString text;
  for (auto _ : state) {
    size_t units = 0;
    const CGCore* e = manager.GetChild(static_cast<int>(state.iterations() * kPageRows % kEntries));
    for (int row = 0; row < kPageRows && e; ++row, e = e->GetNextSibling()) {
      const auto* entry = static_cast<const CGGenericLog*>(e);
      int seconds, ms;
      entry->GetTimeParts(seconds, ms);
      entry->GetUserName(text);
      units += text.GetLength();
      entry->GetFactorText(text);
      units += text.GetLength();
      entry->GetOperationText(text);
      units += text.GetLength() + static_cast<size_t>(entry->GetBatchNumber() + entry->GetLogNumber() + seconds + ms);
      for (const CGCore* l = e->GetFirstChild(); l; l = l->GetNextSibling()) {
        const auto* line = static_cast<const CGGenericSubLog*>(l);
        line->GetColumnText(text, 1);
        units += text.GetLength();
        const int n = line->GetLineCount();
        for (int i = 0; i < n; ++i) {
          line->GetLine(i, text);
          units += text.GetLength();
        }
      }
    }
    benchmark::DoNotOptimize(units);
  }
  state.SetItemsProcessed(state.iterations() * kPageRows);
}
BENCHMARK(BM_AllTextsOfAPage)->Unit(benchmark::kMicrosecond);

// The texts and numbers of pages of the log, made once: what the page's floor writes.
struct PageTexts {
  std::vector<std::u16string> texts;
  std::vector<int64_t> numbers;
};

const std::vector<PageTexts>& Pages() {
  constexpr int kPages = 20;
  static const std::vector<PageTexts> pages = [] {
    std::vector<PageTexts> out(kPages);
    const CGCore& manager = TheLog().manager;
    CString text;
    const auto keep = [&](PageTexts& p) { p.texts.push_back(text.str()); };
    for (int page = 0; page < kPages; ++page) {
      PageTexts& p = out[static_cast<size_t>(page)];
      const CGCore* e = manager.GetChild(page * kPageRows);
      for (int row = 0; row < kPageRows && e; ++row, e = e->GetNextSibling()) {
        const auto* entry = static_cast<const CGGenericLog*>(e);
        int seconds, ms;
        entry->GetTimeParts(seconds, ms);
        p.numbers.insert(p.numbers.end(), {seconds, ms, entry->GetBatchNumber(), entry->GetLogNumber()});
        entry->GetUserName(text);
        keep(p);
        entry->GetFactorText(text);
        keep(p);
        entry->GetOperationText(text);
        keep(p);
        for (const CGCore* l = e->GetFirstChild(); l; l = l->GetNextSibling()) {
          const auto* line = static_cast<const CGGenericSubLog*>(l);
          line->GetColumnText(text, 1);
          keep(p);
          for (int i = 0; i < line->GetLineCount(); ++i) {
            line->GetLine(i, text);
            keep(p);
          }
        }
      }
    }
    return out;
  }();
  return pages;
}

// The floor: a page's finished texts copied into one buffer and its numbers formatted.
void BM_FloorPageTextsCopiedNumbersFormatted(benchmark::State& state) {
  const std::vector<PageTexts>& pages = Pages();
  std::vector<char16_t> buffer(1 << 16);
  char digits[32];
  for (auto _ : state) {
    const PageTexts& p = pages[static_cast<size_t>(state.iterations()) % pages.size()];
    size_t units = 0;
    for (const std::u16string& t : p.texts) {
      const size_t n = std::min(t.size(), buffer.size() - units);
      std::memcpy(buffer.data() + units, t.data(), n * sizeof(char16_t));
      units += n;
    }
    for (int64_t v : p.numbers) {
      const char* end = std::to_chars(digits, digits + sizeof digits, v).ptr;
      units += static_cast<size_t>(end - digits);
      benchmark::DoNotOptimize(digits);
    }
    benchmark::DoNotOptimize(buffer.data());
    benchmark::DoNotOptimize(units);
  }
  state.SetItemsProcessed(state.iterations() * kPageRows);
}
BENCHMARK(BM_FloorPageTextsCopiedNumbersFormatted)->Unit(benchmark::kMicrosecond);

// Copying the page's records and raw detail lines.
void BM_CopyRawPage(benchmark::State& state) {
  const CGCore& manager = TheLog().manager;
  _SFAOperationLog record;
  CString text;
  for (auto _ : state) {
    size_t units = 0;
    const CGCore* e = manager.GetChild(static_cast<int>(state.iterations() * kPageRows % kEntries));
    for (int row = 0; row < kPageRows && e; ++row, e = e->GetNextSibling()) {
      static_cast<const CGGenericLog*>(e)->GetRecord(&record);
      units += static_cast<size_t>(record.entryInt);
      for (const CGCore* l = e->GetFirstChild(); l; l = l->GetNextSibling()) {
        text = static_cast<const CGGenericSubLog*>(l)->GetRawText();
        units += text.GetLength();
      }
    }
    benchmark::DoNotOptimize(units);
  }
  state.SetItemsProcessed(state.iterations() * kPageRows);
}
BENCHMARK(BM_CopyRawPage)->Unit(benchmark::kMicrosecond);

}  // namespace
