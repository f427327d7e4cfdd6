// Document queries and edit marks, each figure beside its floor in the same run:
// - the status-change search of the cursor over 10^7 samples of one 16-bit channel with one
//   change at the end (target 200 ms), beside the same walk over a plain array of the status
//   codes;
// - 20,000 marks added, shifted from the middle and resorted (target 100 ms), beside sorting
//   20,000 64-bit data numbers once.
// Each floor is the least the query needs: one walk over a plain array of the same codes, one
// sort of the same numbers.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

#include "model/document/DataDoc.h"
#include "model/document/EditMarks.h"
#include "tests/support/ScriptedDataFile.h"
#include "tests/support/ScriptedFileAccess.h"

namespace {

constexpr int32_t kScans = 10'000'000;
constexpr int kMarks = 20'000;

class COpener : public ost::IReaderOpener {
 public:
  explicit COpener(ost::IFileAccess& reader) : reader_(reader) { ost::SetReaderOpener(this); }
  ~COpener() override { ost::SetReaderOpener(nullptr); }
  ost::IFileAccess* Open(const char16_t*) override { return &reader_; }
  void Close(ost::IFileAccess*) override {}

 private:
  ost::IFileAccess& reader_;
};

// Valid values everywhere but the last scan, which is over range.
class CLastOverRange : public ost::CScriptedFileAccess {
 public:
  uint16_t SampleStatus(int, int64_t scan, int) const override { return scan == kScans - 1 ? 1 : 0; }
};

void BM_FindNextStatusChange10M(benchmark::State& state) {
  CLastOverRange reader;
  ost::test::SScriptedFileShape shape;
  shape.dataCount = kScans;
  ost::test::ScriptDataFile(reader, shape);
  COpener opener(reader);
  ost::CGDataDoc doc;
  doc.NewDocument();
  if (!doc.OpenFile(u"/bench/plant.nkt")) state.SkipWithError("the load failed");
  for (auto _ : state) benchmark::DoNotOptimize(doc.FindNextStatusChange(0));
  if (doc.FindNextStatusChange(0) != kScans - 1) state.SkipWithError("wrong answer");
}
BENCHMARK(BM_FindNextStatusChange10M)->Unit(benchmark::kMillisecond);

void BM_FloorStatusWalk10M(benchmark::State& state) {
  std::vector<uint8_t> statuses(kScans, 0);
  statuses.back() = 1;
  for (auto _ : state) {
    const uint8_t first = statuses[0] & 0x0F;
    size_t i = 1;
    while (i < statuses.size() && (statuses[i] & 0x0F) == first) ++i;
    benchmark::DoNotOptimize(i);
  }
}
BENCHMARK(BM_FloorStatusWalk10M)->Unit(benchmark::kMillisecond);

std::vector<ost::SMarkRecord> RandomMarks() {
  std::mt19937_64 random(7);
  std::vector<ost::SMarkRecord> marks(kMarks);
  for (int i = 0; i < kMarks; ++i) {
    ost::SMarkRecord& r = marks[static_cast<size_t>(i)];
    r.sourceIndex = i;
    r.dataNumber = static_cast<int64_t>(random() % 32'000'000);
    r.seconds = 1700000000 + r.dataNumber;
  }
  return marks;
}

void BM_Marks20kAddShiftResort(benchmark::State& state) {
  const std::vector<ost::SMarkRecord> records = RandomMarks();
  for (auto _ : state) {
    ost::CGEditMarkDataManager marks;
    for (const ost::SMarkRecord& r : records) marks.AddMark(r, 0);
    marks.ShiftFrom(16'000'000, 1000);
    marks.Resort();
    benchmark::DoNotOptimize(marks.GetMarkCount());
  }
}
BENCHMARK(BM_Marks20kAddShiftResort)->Unit(benchmark::kMillisecond);

void BM_FloorSort20k(benchmark::State& state) {
  const std::vector<ost::SMarkRecord> records = RandomMarks();
  for (auto _ : state) {
    std::vector<int64_t> numbers;
    numbers.reserve(records.size());
    for (const ost::SMarkRecord& r : records) numbers.push_back(r.dataNumber);
    std::sort(numbers.begin(), numbers.end());
    benchmark::DoNotOptimize(numbers.data());
  }
}
BENCHMARK(BM_FloorSort20k)->Unit(benchmark::kMillisecond);

}  // namespace
