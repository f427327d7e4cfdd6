// The scale calculation of the Display Group Setting screen, beside its floor in the same run:
// the ranges of 50 channels over 10^7 min/max samples each (target 2 s, and within 10 % of the
// floor), beside the same range queries alone (the smallest of each minimum stream and the
// largest of each maximum stream, asked directly of the streams). The 50 places share two
// loaded channels, 25 places each, as a group that shows channels more than once does.
#include <benchmark/benchmark.h>

#include <vector>

#include "model/data/ChannelData.h"
#include "model/data/ChannelManager.h"
#include "model/data/ChannelSettings.h"
#include "model/data/RawData.h"
#include "model/document/DataDoc.h"
#include "screens/settings/ScaleCalculation.h"
#include "tests/support/ScriptedDataFile.h"
#include "tests/support/ScriptedFileAccess.h"

namespace {

constexpr int32_t kScans = 10'000'000;
constexpr int kPlaces = 50;

class COpener : public ost::IReaderOpener {
 public:
  explicit COpener(ost::IFileAccess& reader) : reader_(reader) { ost::SetReaderOpener(this); }
  ~COpener() override { ost::SetReaderOpener(nullptr); }
  ost::IFileAccess* Open(const char16_t*) override { return &reader_; }
  void Close(ost::IFileAccess*) override {}

 private:
  ost::IFileAccess& reader_;
};

class CWandering : public ost::CScriptedFileAccess {
 public:
  double SampleValue(int channel, int64_t scan, int t) const override {
    return static_cast<double>((scan * (31 + channel)) % 20000) - 10000 + 50 * t;
  }
};

// The document, loaded once for both figures.
struct SLoaded {
  SLoaded() {
    ost::test::SScriptedFileShape shape;
    shape.dataCount = kScans;
    shape.storageTypes = {2, 2};
    shape.minMax = true;
    ost::test::ScriptDataFile(reader, shape);
    COpener opener(reader);
    doc.NewDocument();
    ok = doc.OpenFile(u"/bench/plant.nkt") != 0;
    if (ost::CGChannelManager* m = doc.GetChannelManager())
      for (int i = 0; i < m->GetChannelCount(); ++i) table.push_back(m->GetChannelSetting(i));
    ok = ok && table.size() >= 2 && doc.GetDataCount() == kScans;
    for (int k = 0; k < kPlaces; ++k) indexes.push_back(k % 2);
    channels.dataKind = doc.GetFileKindCode();
    channels.dataCount = doc.GetDataCount();
    channels.table = table.data();
    channels.tableSize = static_cast<int>(table.size());
  }
  CWandering reader;
  ost::CGDataDoc doc;
  std::vector<const ost::CGKtDefaultChSetting*> table;
  std::vector<int> indexes;
  ost::SScaleCalcChannels channels;
  bool ok = false;
};

SLoaded& Loaded() {
  static SLoaded loaded;
  return loaded;
}

void BM_ScaleCalc50x10M(benchmark::State& state) {
  SLoaded& l = Loaded();
  if (!l.ok) return state.SkipWithError("the load failed");
  double lower[kPlaces], upper[kPlaces];
  for (auto _ : state) {
    ost::CScaleCalculation calc;
    calc.CalcChannelRanges(kPlaces, l.channels.dataCount, l.indexes.data(), lower, upper, l.channels);
    benchmark::DoNotOptimize(lower);
    benchmark::DoNotOptimize(upper);
  }
  state.counters["samples"] = static_cast<double>(kPlaces) * kScans;
}
BENCHMARK(BM_ScaleCalc50x10M)->Unit(benchmark::kMillisecond)->Iterations(3);

// Floor: the two range queries of each place, asked of the streams directly.
void BM_RangeQueriesAlone50x10M(benchmark::State& state) {
  SLoaded& l = Loaded();
  if (!l.ok) return state.SkipWithError("the load failed");
  double lower[kPlaces], upper[kPlaces];
  for (auto _ : state) {
    for (int k = 0; k < kPlaces; ++k) {
      const ost::CGKtDefaultChSetting* c = l.table[static_cast<size_t>(l.indexes[static_cast<size_t>(k)])];
      const auto* low = ost::CGCast<const ost::CGKtChannelData>(c->GetMinStream());
      const auto* high = ost::CGCast<const ost::CGKtChannelData>(c->GetMaxStream());
      int status = 0;
      lower[k] = low->GetMinValue(0, kScans - 1, status);
      upper[k] = high->GetMaxValue(0, kScans - 1, status);
    }
    benchmark::DoNotOptimize(lower);
    benchmark::DoNotOptimize(upper);
  }
}
BENCHMARK(BM_RangeQueriesAlone50x10M)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
