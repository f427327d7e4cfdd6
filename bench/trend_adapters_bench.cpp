// The trend engine's reads through a group's channel places over 10^7 samples x 16 channels of
// 16-bit data, each figure beside its floor in the same run:
// - a redraw of 1,600 pixel columns, one range minimum and maximum per column and channel
//   (target 300 ms), with the blocks' range summaries made (warm) and made anew (cold), beside a
//   plain min/max loop over an array of 10^7 x 16 values and beside a visit of every sample;
// - a refill of one channel's 16,384-point buffer (target 5 ms), point by point through the
//   exact value read and as 16,384 range reads over the whole data, beside a copy of a
//   16,384-point buffer (the floor of the exact refill) and beside a plain min/max loop over
//   the 16,384 stretches of one channel's values and status bytes (the floor of the refill by
//   range).
// Floors: a plain min/max loop over the same values, the least a column's range can cost, and a
// copy of the buffer a refill fills.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "graph/engine/NgGraphData.h"
#include "graph/engine/NgGraphScreen.h"
#include "graph/engine/NgTAxis.h"
#include "graph/engine/NgYAxis.h"
#include "model/data/ChannelData.h"
#include "model/data/ChannelDataMgr.h"
#include "model/document/DataDoc.h"
#include "tests/support/ReaderOpenerScope.h"
#include "tests/support/ScriptedDataFile.h"
#include "tests/support/ScriptedFileAccess.h"
#include "ui/framework/Group.h"

namespace {

constexpr int32_t kScans = 10'000'000;
constexpr int kChannels = 16;
constexpr int kColumns = 1600;
constexpr int kPoints = 16384;
constexpr int64_t kStart = 1700000000;

// One document for every benchmark: its load takes longer than the figures measured.
struct SLoaded {
  SLoaded() {
    ost::test::SScriptedFileShape shape;
    shape.dataCount = kScans;
    shape.storageTypes.assign(kChannels, 2);
    ost::test::ScriptDataFile(reader, shape);
    ost::test::CReaderOpenerScope opener(reader);
    doc.NewDocument();
    ok = doc.OpenFile(u"/bench/plant.nkt") == 1;
    for (int place = 0; ok && place < kChannels; ++place) {
      places.push_back(doc.GetGroupDataManager()->GetGroup(0)->GetPlaceAdapter(place));
    }
  }
  ost::CScriptedFileAccess reader;
  ost::CGDataDoc doc;
  std::vector<ost::CGNgChannelAdapter*> places;
  bool ok = false;
};

SLoaded& Loaded() {
  static SLoaded loaded;
  return loaded;
}

ost::SPreciseTime At(double seconds) {
  const int64_t whole = static_cast<int64_t>(seconds);
  return ost::SPreciseTime{kStart + whole, seconds - static_cast<double>(whole)};
}

// The value stream of a place.
const ost::CGKtChannelData* StreamOf(const ost::CGNgChannelAdapter& place) {
  const ost::CGKtChannel* manager = place.GetChannelSetting()->GetBoundChannel()->GetDataManager();
  return ost::CGCast<ost::CGKtChannelData>(manager->GetValueStream());
}

double Redraw(const SLoaded& d) {
  const double perColumn = static_cast<double>(kScans) / kColumns;
  double sum = 0.0;
  for (const ost::CGNgChannelAdapter* place : d.places) {
    for (int column = 0; column < kColumns; ++column) {
      double minimum = 0.0, maximum = 0.0;
      uint16_t word = 0;
      place->GetRangeMinMax(At(column * perColumn), At((column + 1) * perColumn - 0.5), minimum, maximum, word);
      sum += maximum - minimum;
    }
  }
  return sum;
}

void BM_Redraw1600Columns10Mx16Warm(benchmark::State& state) {
  SLoaded& d = Loaded();
  if (!d.ok) return state.SkipWithError("the load failed");
  Redraw(d);  // the summaries are made once after a load
  for (auto _ : state) benchmark::DoNotOptimize(Redraw(d));
}
BENCHMARK(BM_Redraw1600Columns10Mx16Warm)->Unit(benchmark::kMillisecond);

void BM_Redraw1600Columns10Mx16Cold(benchmark::State& state) {
  SLoaded& d = Loaded();
  if (!d.ok) return state.SkipWithError("the load failed");
  for (auto _ : state) {
    state.PauseTiming();
    for (const ost::CGNgChannelAdapter* place : d.places) {
      for (const ost::CGCore* block = StreamOf(*place)->GetFirstChild(); block; block = block->GetNextSibling()) {
        static_cast<const ost::CGKtChannelRawData*>(block)->DropSummary();
      }
    }
    state.ResumeTiming();
    benchmark::DoNotOptimize(Redraw(d));
  }
}
BENCHMARK(BM_Redraw1600Columns10Mx16Cold)->Unit(benchmark::kMillisecond);

// The same columns as a visit of every sample of each column's range.
void BM_Redraw1600Columns10Mx16VisitEverySample(benchmark::State& state) {
  SLoaded& d = Loaded();
  if (!d.ok) return state.SkipWithError("the load failed");
  const int64_t perColumn = kScans / kColumns;
  for (auto _ : state) {
    double sum = 0.0;
    for (const ost::CGNgChannelAdapter* place : d.places) {
      const ost::CGKtChannelData* stream = StreamOf(*place);
      for (int column = 0; column < kColumns; ++column) {
        double low = ost::kOverRangeValue, high = -ost::kOverRangeValue;
        stream->ForEachValue(column * perColumn, (column + 1) * perColumn, [&](double v, int s) {
          if (s == ost::kStatusValid) {
            low = std::min(low, v);
            high = std::max(high, v);
          }
          return true;
        });
        sum += high - low;
      }
    }
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_Redraw1600Columns10Mx16VisitEverySample)->Unit(benchmark::kMillisecond);

// Floor: the minimum and maximum of every column of a plain array of the same values, a loop
// the compiler turns into vector instructions (eight independent extremes).
void BM_FloorMinMaxLoop10Mx16(benchmark::State& state) {
  std::vector<int16_t> values(kScans);
  for (int32_t i = 0; i < kScans; ++i) values[static_cast<size_t>(i)] = static_cast<int16_t>(i % 97);
  const size_t perColumn = kScans / kColumns;
  for (auto _ : state) {
    int sum = 0;
    for (int channel = 0; channel < kChannels; ++channel) {
      for (int column = 0; column < kColumns; ++column) {
        const int16_t* p = values.data() + column * perColumn;
        int16_t lo[8], hi[8];
        std::fill(lo, lo + 8, INT16_MAX);
        std::fill(hi, hi + 8, INT16_MIN);
        size_t i = 0;
        for (; i + 8 <= perColumn; i += 8) {
          for (int k = 0; k < 8; ++k) {
            lo[k] = p[i + k] < lo[k] ? p[i + k] : lo[k];
            hi[k] = p[i + k] > hi[k] ? p[i + k] : hi[k];
          }
        }
        for (; i < perColumn; ++i) {
          lo[0] = std::min(lo[0], p[i]);
          hi[0] = std::max(hi[0], p[i]);
        }
        sum += *std::max_element(hi, hi + 8) - *std::min_element(lo, lo + 8);
      }
    }
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_FloorMinMaxLoop10Mx16)->Unit(benchmark::kMillisecond);

// One channel's buffer point by point: the exact read at 16,384 successive sample times.
void BM_Refill16384PointsExact(benchmark::State& state) {
  SLoaded& d = Loaded();
  if (!d.ok) return state.SkipWithError("the load failed");
  std::vector<double> values(kPoints);
  std::vector<uint16_t> words(kPoints);
  const ost::CGNgChannelAdapter* place = d.places[3];
  for (auto _ : state) {
    for (int i = 0; i < kPoints; ++i) {
      place->GetValueExact(At(5'000'000.0 + i), values[static_cast<size_t>(i)], words[static_cast<size_t>(i)]);
    }
    benchmark::DoNotOptimize(values.data());
  }
  if ((words[0] & 0xF000) != 0) state.SkipWithError("wrong answer");
}
BENCHMARK(BM_Refill16384PointsExact)->Unit(benchmark::kMillisecond);

// One channel's buffer as min/max per point over the whole data (610 samples a point).
void BM_Refill16384PointsRange(benchmark::State& state) {
  SLoaded& d = Loaded();
  if (!d.ok) return state.SkipWithError("the load failed");
  std::vector<double> minima(kPoints), maxima(kPoints);
  std::vector<uint16_t> words(kPoints);
  const ost::CGNgChannelAdapter* place = d.places[3];
  const double perPoint = static_cast<double>(kScans) / kPoints;
  for (auto _ : state) {
    for (int i = 0; i < kPoints; ++i) {
      place->GetRangeMinMax(At(i * perPoint), At((i + 1) * perPoint - 0.5), minima[static_cast<size_t>(i)],
                            maxima[static_cast<size_t>(i)], words[static_cast<size_t>(i)]);
    }
    benchmark::DoNotOptimize(minima.data());
  }
  if ((words[0] & 0xFF00) != 0) state.SkipWithError("wrong answer");
}
BENCHMARK(BM_Refill16384PointsRange)->Unit(benchmark::kMillisecond);

// Floor of the refill by range: the minimum and maximum of each of the 16,384 stretches of a
// plain array of one channel's 10^7 values (610 or 611 a point), by the same loop of eight
// independent extremes as the redraw's floor, into the buffer of points; and, as a range's
// answer tells whether every sample in it is valid, one OR over the stretch's status bytes (a
// byte a sample, as the document keeps them), eight at a time.
void BM_FloorMinMaxLoop16384Points(benchmark::State& state) {
  std::vector<int16_t> values(kScans);
  for (int32_t i = 0; i < kScans; ++i) values[static_cast<size_t>(i)] = static_cast<int16_t>(i % 97);
  const std::vector<uint8_t> statuses(kScans, 0);
  std::vector<double> minima(kPoints), maxima(kPoints);
  std::vector<uint16_t> words(kPoints);
  const double perPoint = static_cast<double>(kScans) / kPoints;
  for (auto _ : state) {
    for (int point = 0; point < kPoints; ++point) {
      const size_t from = static_cast<size_t>(point * perPoint);
      const size_t to = std::min(static_cast<size_t>((point + 1) * perPoint), static_cast<size_t>(kScans));
      const int16_t* p = values.data() + from;
      const uint8_t* codes = statuses.data() + from;
      const size_t n = to - from;
      uint64_t any = 0;
      size_t i = 0;
      for (; i + 8 <= n; i += 8) {
        uint64_t eight;
        std::memcpy(&eight, codes + i, sizeof eight);
        any |= eight;
      }
      for (; i < n; ++i) any |= codes[i];
      int16_t lo[8], hi[8];
      std::fill(lo, lo + 8, INT16_MAX);
      std::fill(hi, hi + 8, INT16_MIN);
      i = 0;
      for (; i + 8 <= n; i += 8) {
        for (int k = 0; k < 8; ++k) {
          lo[k] = p[i + k] < lo[k] ? p[i + k] : lo[k];
          hi[k] = p[i + k] > hi[k] ? p[i + k] : hi[k];
        }
      }
      for (; i < n; ++i) {
        lo[0] = std::min(lo[0], p[i]);
        hi[0] = std::max(hi[0], p[i]);
      }
      minima[static_cast<size_t>(point)] = *std::min_element(lo, lo + 8);
      maxima[static_cast<size_t>(point)] = *std::max_element(hi, hi + 8);
      words[static_cast<size_t>(point)] = any == 0 ? 0 : 1;
    }
    benchmark::DoNotOptimize(minima.data());
    benchmark::DoNotOptimize(maxima.data());
    benchmark::DoNotOptimize(words.data());
  }
}
BENCHMARK(BM_FloorMinMaxLoop16384Points)->Unit(benchmark::kMillisecond);

// Floor: copying a buffer of 16,384 points (two values and a word each).
void BM_FloorCopy16384Points(benchmark::State& state) {
  struct SPoint {
    double minimum, maximum;
    uint16_t word;
  };
  std::vector<SPoint> from(kPoints, SPoint{1.0, 2.0, 0}), to(kPoints);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), sizeof(SPoint) * kPoints);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_FloorCopy16384Points)->Unit(benchmark::kMicrosecond);

// The plot screen over the 16 places, 1,600 x 800 pixels showing the whole data: the first
// refill of every display buffer with and without the paint, beside the same range reads made
// directly (target: at most 1.2 x the reads alone).
struct SAdapterPlot : ost::INgValueAxes {
  explicit SAdapterPlot(SLoaded& d) : graph(nullptr, 0, 3, 0, 0, kColumns, 820, 0, 0, 0) {
    time = new ost::CGNgTAxis(&graph, 1, 3, 0, 800, kColumns, 20, 0);
    time->SetDataRange(At(0), At(kScans));
    time->SetVisibleRange(At(0), At(kScans));
    time->SetTickStep(1'000'000.0);
    for (int c = 0; c < kChannels; ++c) {
      auto* axis = new ost::CGNgYAxis(&graph, 0, 3, 0, 0, 40, 800, 0);
      axis->SetRange(-32768.0, 65535.0);
      axis->SetColumn(c);
      axes.push_back(axis);
      ost::SNgChannelDisplayState s;
      s.shown = 1;
      s.channelArrayIndex = c;
      s.axisIndex = c;
      s.colour = 0x02000000u | (0x0A0B0Cu * static_cast<uint32_t>(c + 1));
      states.push_back(s);
    }
    for (ost::CGNgChannelAdapter* place : d.places) channels.push_back(place);
    screen = new ost::CGNgGraphScreen(&graph, 0, 3);
    screen->SetPosSize(0, 0, kColumns, 800);
    screen->Build(kChannels);
    screen->SetValueAxes(this);
    screen->SetTimeAxis(kChannels, time);
    screen->LayoutAll();
    dc.CreateCompatibleDC(nullptr);
    bitmap.CreateDIBSection(kColumns, 820, 24);
    old = dc.SelectObject(&bitmap);
  }
  ~SAdapterPlot() override { dc.SelectObject(old); }
  int GetYAxisCount() const override { return static_cast<int>(axes.size()); }
  ost::CGNgYAxis* GetYAxisAt(int i) const override {
    return i >= 0 && i < GetYAxisCount() ? axes[static_cast<size_t>(i)] : nullptr;
  }
  void Bind() {
    screen->BindChannels(static_cast<int>(channels.size()), channels.data());
    screen->SetDisplayStates(static_cast<int>(states.size()), states.data());
    screen->SetSelection(0, 0);
  }
  ost::CGGroup graph;
  ost::CGNgTAxis* time = nullptr;
  ost::CGNgGraphScreen* screen = nullptr;
  std::vector<ost::CGNgYAxis*> axes;
  std::vector<ost::CGNgChannel*> channels;
  std::vector<ost::SNgChannelDisplayState> states;
  ost::CDC dc;
  ost::CBitmap bitmap;
  ost::CBitmap* old = nullptr;
};

void BM_PlotFirstRefillAndPaint16(benchmark::State& state) {
  SLoaded& d = Loaded();
  if (!d.ok) return state.SkipWithError("the load failed");
  SAdapterPlot plot(d);
  for (auto _ : state) {
    plot.Bind();
    plot.screen->Paint(&plot.dc);
  }
  if (plot.screen->GetNgPainter(0)->GetBuffer()->GetMode() != ost::kNgModeColumn) state.SkipWithError("wrong mode");
}
BENCHMARK(BM_PlotFirstRefillAndPaint16)->Unit(benchmark::kMillisecond);

// The refill alone, without the paint's pixel fills.
void BM_PlotFirstRefill16(benchmark::State& state) {
  SLoaded& d = Loaded();
  if (!d.ok) return state.SkipWithError("the load failed");
  SAdapterPlot plot(d);
  for (auto _ : state) {
    plot.Bind();
    plot.screen->UpdateBuffers();
  }
}
BENCHMARK(BM_PlotFirstRefill16)->Unit(benchmark::kMillisecond);

// Floor: the reads of those refills, made directly (the widened range over 1,601 columns).
void BM_PlotFirstRefillReadsAlone16(benchmark::State& state) {
  SLoaded& d = Loaded();
  if (!d.ok) return state.SkipWithError("the load failed");
  const double interval = d.places[0]->GetSampleInterval();
  const ost::SPreciseTime from = ost::PreciseTimeSubSeconds(At(0), interval);
  const double spp = ost::NgSecondsPerPixel(At(0), At(kScans), kColumns);
  for (auto _ : state) {
    double sum = 0.0;
    for (const ost::CGNgChannelAdapter* place : d.places) {
      for (int i = 0; i <= kColumns; ++i) {
        const ost::SPreciseTime t = ost::PreciseTimeAddSeconds(from, i * spp);
        double minimum = 0.0, maximum = 0.0;
        uint16_t word = 0;
        place->GetRangeMinMax(t, ost::PreciseTimeAddSeconds(t, spp), minimum, maximum, word);
        sum += maximum - minimum;
      }
    }
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_PlotFirstRefillReadsAlone16)->Unit(benchmark::kMillisecond);

}  // namespace
