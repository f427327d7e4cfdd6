// The detail dump of operation-log entries: a million formatter calls over entries of every
// detail kind, each asked for one of its lines, beside the floor of copying as many detail areas
// into the same text.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "fileaccess/opelog/DetailRecords.h"
#include "tests/support/DetailAreas.h"

namespace {

constexpr int kCalls = 1000000;

struct Call {
  ost::DetailLineFormatter format;
  std::array<uint8_t, ost::kDetailAreaSize> area;
  int32_t line;
};

// Entries of every code with a formatter, with random areas and one of their lines each.
const std::vector<Call>& Calls() {
  static const std::vector<Call> calls = [] {
    std::vector<Call> out;
    std::mt19937 rng(3);
    for (const ost::SDetailKindRow& row : ost::DetailKindTable()) {
      if (!row.formatter) continue;
      for (int k = 0; k < 64; ++k) {
        Call c{row.formatter, ost::test::RandomDetailArea(rng), 0};
        const int32_t count = ost::GetDetailLineCount(row.code, ost::DetailArea(c.area));
        c.line = count > 0 ? static_cast<int32_t>(rng() % static_cast<unsigned>(count)) : 0;
        out.push_back(c);
      }
    }
    return out;
  }();
  return calls;
}

void BM_DetailFormatterCalls(benchmark::State& state) {
  const std::vector<Call>& calls = Calls();
  std::string line;
  for (auto _ : state) {
    size_t total = 0;
    for (int i = 0; i < kCalls; ++i) {
      const Call& c = calls[static_cast<size_t>(i) % calls.size()];
      c.format(line, ost::DetailArea(c.area), c.line);
      total += line.size();
    }
    benchmark::DoNotOptimize(total);
  }
  state.SetItemsProcessed(state.iterations() * kCalls);
}
BENCHMARK(BM_DetailFormatterCalls)->Unit(benchmark::kMillisecond);

// The floor: the same number of areas copied whole into the line text.
void BM_CopyDetailAreas(benchmark::State& state) {
  const std::vector<Call>& calls = Calls();
  std::string line;
  for (auto _ : state) {
    size_t total = 0;
    for (int i = 0; i < kCalls; ++i) {
      const Call& c = calls[static_cast<size_t>(i) % calls.size()];
      line.assign(reinterpret_cast<const char*>(c.area.data()), c.area.size());
      total += line.size();
    }
    benchmark::DoNotOptimize(total);
  }
  state.SetItemsProcessed(state.iterations() * kCalls);
}
BENCHMARK(BM_CopyDetailAreas)->Unit(benchmark::kMillisecond);

}  // namespace
