// Bulk loads of edit marks, each figure beside its floor in the same run (target: within 2x):
// - 400,000 recorder messages in falling data-number order, beside the same messages rising;
// - 40,000 equal trigger marks of a settings file, beside 40,000 rising ones.
#include <benchmark/benchmark.h>

#include <vector>

#include "model/document/EditMarks.h"

namespace {

constexpr int kMessages = 400'000;
constexpr int kEntries = 40'000;

std::vector<ost::SMarkRecord> Messages(bool falling) {
  std::vector<ost::SMarkRecord> records(kMessages);
  for (int i = 0; i < kMessages; ++i) {
    ost::SMarkRecord& r = records[static_cast<size_t>(i)];
    r.sourceIndex = 1;
    r.messageNumber = i + 1;
    r.dataNumber = falling ? kMessages - i : i;
    r.seconds = 1700000000 + r.dataNumber;
    ost::SetMarkText(r.text, u"message");
  }
  return records;
}

void LoadMessages(benchmark::State& state, bool falling) {
  const std::vector<ost::SMarkRecord> records = Messages(falling);
  std::vector<const ost::SMarkRecord*> each;
  for (const ost::SMarkRecord& r : records) each.push_back(&r);
  for (auto _ : state) {
    ost::CGEditMarkDataManager marks;
    marks.AddMarks(each, 0);
    benchmark::DoNotOptimize(marks.GetMarkCount());
  }
}

void BM_FloorMessagesRising400k(benchmark::State& state) { LoadMessages(state, false); }
BENCHMARK(BM_FloorMessagesRising400k)->Unit(benchmark::kMillisecond);

void BM_MessagesFalling400k(benchmark::State& state) { LoadMessages(state, true); }
BENCHMARK(BM_MessagesFalling400k)->Unit(benchmark::kMillisecond);

void LoadEntries(benchmark::State& state, bool equal) {
  std::vector<ost::SSettingMark> entries(kEntries);
  for (int i = 0; i < kEntries; ++i) {
    ost::SSettingMark& e = entries[static_cast<size_t>(i)];
    e.dataNumber = equal ? 100 : i;
    e.time = 1700000000 + e.dataNumber;
    e.valueE = 1;  // a trigger mark: equal ones all stay
    e.secondText = u"trigger";
  }
  for (auto _ : state) {
    ost::CGEditMarkDataManager marks;
    marks.LoadBlockEntries(entries, 0, 0);
    if (marks.GetMarkCount() != kEntries) state.SkipWithError("marks were dropped");
  }
}

void BM_FloorEntriesRising40k(benchmark::State& state) { LoadEntries(state, false); }
BENCHMARK(BM_FloorEntriesRising40k)->Unit(benchmark::kMillisecond);

void BM_EntriesEqual40k(benchmark::State& state) { LoadEntries(state, true); }
BENCHMARK(BM_EntriesEqual40k)->Unit(benchmark::kMillisecond);

}  // namespace
