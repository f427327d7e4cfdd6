// The statistics panel over 50 channels of 10^6 samples, point data and min/max data, each
// beside its floor in the same run: the stream queries the panel's passes are made of (minimum,
// maximum, mean and RMS of each value stream, or of both streams of a min/max channel) over the
// same range, called directly. Target: the panel within 1.1 x its floor.
#include <benchmark/benchmark.h>

#include <memory>

#include "model/data/ChannelData.h"
#include "model/data/ChannelSettings.h"
#include "model/document/DataDoc.h"
#include "model/document/DocumentPorts.h"
#include "model/document/Groups.h"
#include "panels/CalculateCtrl.h"
#include "tests/support/ScriptedDataFile.h"
#include "tests/support/ScriptedFileAccess.h"

namespace {

constexpr int32_t kSamples = 1'000'000;
constexpr int kChannels = 50;

class COpener : public ost::IReaderOpener {
 public:
  explicit COpener(ost::IFileAccess& reader) : reader_(reader) { ost::SetReaderOpener(this); }
  ~COpener() override { ost::SetReaderOpener(nullptr); }
  ost::IFileAccess* Open(const char16_t*) override { return &reader_; }
  void Close(ost::IFileAccess*) override {}

 private:
  ost::IFileAccess& reader_;
};

// One loaded document a kind, kept for every benchmark of that kind.
struct Loaded {
  ost::CScriptedFileAccess reader;
  ost::CGDataDoc doc;
  bool ok = false;
  explicit Loaded(bool minMax) {
    ost::test::SScriptedFileShape shape;
    shape.dataCount = kSamples;
    shape.storageTypes.assign(kChannels, 2);
    shape.minMax = minMax;
    ost::test::ScriptDataFile(reader, shape);
    COpener opener(reader);
    doc.NewDocument();
    ok = doc.OpenFile(u"/bench/statistics.nkt") != 0;
  }
};

Loaded& Document(bool minMax) {
  static Loaded point(false);
  static Loaded pairs(true);
  return minMax ? pairs : point;
}

void BM_StatisticsPanel(benchmark::State& state) {
  Loaded& d = Document(state.range(0) != 0);
  if (!d.ok) {
    state.SkipWithError("the load failed");
    return;
  }
  ost::CGCalculateCtrl panel(nullptr, 12);
  panel.Build(633, 400);
  for (auto _ : state) panel.CalculateCursorSection(&d.doc);
  if (panel.GetColumn(4)->GetRowStatus(kChannels - 1) != 0) state.SkipWithError("no result");
}
BENCHMARK(BM_StatisticsPanel)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The floor: the same stream queries over the same range.
void BM_FloorStreamQueries(benchmark::State& state) {
  const bool minMax = state.range(0) != 0;
  Loaded& d = Document(minMax);
  if (!d.ok) {
    state.SkipWithError("the load failed");
    return;
  }
  const ost::CGZRGroupData* group = d.doc.GetGroupDataManager()->GetCurrentGroup();
  const int64_t last = d.doc.GetDataCount() - 1;
  for (auto _ : state) {
    double sum = 0;
    for (int place = 0; place < kChannels; ++place) {
      const ost::CGKtChannelSetting* s = group->GetChannelSetting(place);
      int status = 0;
      int64_t count = 0;
      if (minMax) {
        for (ost::CGKtChannel* c : {s->GetMaxStream(), s->GetMinStream()}) {
          const auto* stream = ost::CGCast<ost::CGKtChannelData>(c);
          sum += stream->GetMinValue(0, last, status) + stream->GetMaxValue(0, last, status) +
                 stream->GetSum(0, last, count, status) + stream->GetRms(0, last, count, status);
        }
      } else {
        const auto* stream = ost::CGCast<ost::CGKtChannelData>(s->GetValueStream());
        sum += stream->GetMinValue(0, last, status) + stream->GetMaxValue(0, last, status) +
               stream->GetMeanValue(0, last, status) + stream->GetRmsValue(0, last, status);
      }
    }
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_FloorStreamQueries)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
