// Bulk loads of edit marks as a document loads them (the messages, then the empty backfills
// dropped), each figure beside its floor in the same run (target: within 2x):
// - 400,000 recorder messages in falling data-number order, beside the same messages rising;
// - 400,000 messages that are 200,000 empty backfills (a start directly after its end), beside
//   the rising ones;
// - 40,000 equal trigger marks of a settings file, beside 40,000 rising ones.
#include <benchmark/benchmark.h>

#include <vector>

#include "model/document/EditMarks.h"

namespace {

constexpr int kMessages = 400'000;
constexpr int kEntries = 40'000;

enum class Order { kRising, kFalling, kEmptyBackfills };

std::vector<ost::SMarkRecord> Messages(Order order) {
  std::vector<ost::SMarkRecord> records(kMessages);
  for (int i = 0; i < kMessages; ++i) {
    ost::SMarkRecord& r = records[static_cast<size_t>(i)];
    r.sourceIndex = 1;
    r.messageNumber = i + 1;
    r.dataNumber = order == Order::kFalling ? kMessages - i : i;
    if (order == Order::kEmptyBackfills) {
      r.sourceIndex = i % 2 ? ost::kMarkSourceBackfillStart : ost::kMarkSourceBackfillEnd;
      r.dataNumber = i / 2 * 2 + i % 2;  // each start directly after its end
    }
    r.seconds = 1700000000 + r.dataNumber;
    ost::SetMarkText(r.text, u"message");
  }
  return records;
}

void LoadMessages(benchmark::State& state, Order order) {
  const std::vector<ost::SMarkRecord> records = Messages(order);
  std::vector<const ost::SMarkRecord*> each;
  for (const ost::SMarkRecord& r : records) each.push_back(&r);
  for (auto _ : state) {
    ost::CGEditMarkDataManager marks;
    marks.AddMarks(each, 0);
    marks.DropEmptyBackfills();
    const int expected = order == Order::kEmptyBackfills ? 0 : kMessages;
    if (marks.GetMarkCount() != expected) state.SkipWithError("wrong number of marks");
  }
}

void BM_FloorMessagesRising400k(benchmark::State& state) { LoadMessages(state, Order::kRising); }
BENCHMARK(BM_FloorMessagesRising400k)->Unit(benchmark::kMillisecond);

void BM_MessagesFalling400k(benchmark::State& state) { LoadMessages(state, Order::kFalling); }
BENCHMARK(BM_MessagesFalling400k)->Unit(benchmark::kMillisecond);

void BM_MessagesEmptyBackfills400k(benchmark::State& state) { LoadMessages(state, Order::kEmptyBackfills); }
BENCHMARK(BM_MessagesEmptyBackfills400k)->Unit(benchmark::kMillisecond);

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
