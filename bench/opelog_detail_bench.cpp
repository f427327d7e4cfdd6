// The detail dump of operation-log entries: a million formatter calls over entries of every
// detail kind, each asked for one of its lines. Floor: the same lines made by the least work
// that makes them, the field's name copied and its number formatted with std::to_chars (or its
// text copied) into one buffer; no dump can write its lines with less. Beside it, as before,
// copying as many detail areas whole into the text.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <charconv>
#include <cstring>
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

// Each call's line as its parts: the name and TAB, then its number or its text.
struct LineParts {
  std::string name;
  bool number = false;
  int64_t value = 0;
  std::string text;
};

const std::vector<LineParts>& Parts() {
  static const std::vector<LineParts> parts = [] {
    std::vector<LineParts> out;
    std::string line;
    for (const Call& c : Calls()) {
      c.format(line, ost::DetailArea(c.area), c.line);
      LineParts p;
      const size_t tab = line.find('\t');
      p.name = line.substr(0, tab == std::string::npos ? 0 : tab + 1);
      const std::string value = tab == std::string::npos ? line : line.substr(tab + 1);
      const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), p.value);
      p.number = !value.empty() && error == std::errc() && end == value.data() + value.size();
      if (!p.number) p.text = value;
      out.push_back(std::move(p));
    }
    return out;
  }();
  return parts;
}

// The floor: the same lines, each name copied and each number formatted with std::to_chars.
void BM_FloorSameLinesWithToChars(benchmark::State& state) {
  const std::vector<LineParts>& parts = Parts();
  char buffer[512];
  for (auto _ : state) {
    size_t total = 0;
    for (int i = 0; i < kCalls; ++i) {
      const LineParts& p = parts[static_cast<size_t>(i) % parts.size()];
      std::memcpy(buffer, p.name.data(), p.name.size());
      char* end = buffer + p.name.size();
      if (p.number) {
        end = std::to_chars(end, buffer + sizeof buffer, p.value).ptr;
      } else {
        const size_t n = std::min(p.text.size(), sizeof buffer - p.name.size());
        std::memcpy(end, p.text.data(), n);
        end += n;
      }
      total += static_cast<size_t>(end - buffer);
      benchmark::DoNotOptimize(buffer);
    }
    benchmark::DoNotOptimize(total);
  }
  state.SetItemsProcessed(state.iterations() * kCalls);
}
BENCHMARK(BM_FloorSameLinesWithToChars)->Unit(benchmark::kMillisecond);

// The same number of areas copied whole into the line text.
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
