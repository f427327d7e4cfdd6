// The whole trend waveform area built through the standard and through the extended graph
// factory (extended graph, time axis, cursor and value boxes) on 1,920 x 1,080, with 16 channels
// of 10^8 samples, each figure beside its floors in the same run:
// - the first paint of the whole area after binding (target 100 ms);
// - a scroll by one screen through the time bar's ScrollTo, the whole area repainted
//   (target 16.7 ms).
// Floors: the same channel reads made directly, and the area's plot screen alone refilled and
// painted for the same range. The source answers a range's extremes by arithmetic, so the
// figures are the graph's own cost over its reads.
//
//   ./build/bench/trend_graph_bench
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "graph/engine/NgGraphScreen.h"
#include "graph/engine/NgHTScrollBar.h"
#include "graph/engine/NgTAxis.h"
#include "graph/engine/NgYAxis.h"
#include "graph/factory/GraphFactory.h"
#include "graph/factory/GraphFactoryEx.h"
#include "graph/overlays/NgGraph.h"
#include "graph/overlays/NgWaveform.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/GdiObjects.h"
#include "tests/graph/engine/GridChannel.h"

namespace ost {
namespace {

constexpr int kWidth = 1920, kHeight = 1080, kChannels = 16;
constexpr int64_t kSamples = 100'000'000;
constexpr SPreciseTime kOrigin{1'700'000'000, 0.0};
constexpr double kInterval = 0.001;
constexpr double kColumnSeconds = 50.0;  // 50,000 samples a pixel column

SPreciseTime At(double seconds) { return PreciseTimeAddSeconds(kOrigin, seconds); }

struct Area {
  explicit Area(bool extended = false) {
    area = std::make_unique<CGNgWaveform>(nullptr, 0, 3, 0, 0, kWidth, kHeight, 1, 0);
    area->BuildWithFactory(extended ? static_cast<IGraphFactory*>(&extendedFactory) : &factory, 150, kChannels,
                           kChannels);
    graph = area->GetGraph();
    for (int c = 0; c < kChannels; ++c) {
      feeds.push_back(std::make_unique<test::GridChannel>(kOrigin, kInterval, kSamples, 2));
      pointers.push_back(feeds.back().get());
      SNgChannelDisplayState s;
      s.shown = 1;
      s.channelArrayIndex = c;
      s.axisIndex = c;
      s.colour = 0x02000000u | (0x030507u * static_cast<uint32_t>(c + 1));
      states.push_back(s);
      CGNgYAxis* axis = area->GetYAxisAt(c);
      axis->SetRange(-1.0e7 * c, kSamples - 1.0e7 * c);
      axis->SetState(CG_STATE_ACTIVE);
    }
    graph->SetDataRange(kOrigin, At(kSamples * kInterval));
    graph->SetScrollRange(kOrigin, At(kSamples * kInterval));
    graph->SetTickStep(7200.0);
    area->LayoutAll();
    width = graph->GetTimeAxisWidth();
    span = width * kColumnSeconds;
    graph->SetVisibleRange(At(1000), At(1000 + span));
    area->LayoutAll();
    dc.CreateCompatibleDC(nullptr);
    bitmap.CreateDIBSection(kWidth, kHeight, 24);
    old = dc.SelectObject(&bitmap);
  }
  ~Area() { dc.SelectObject(old); }
  void Bind() {
    area->BindChannels(kChannels, pointers.data());
    area->SetChannelLayout(kChannels, states.data(), 0, nullptr);
    area->SetSelection(0, 0);
  }
  // The range reads of a refill of every channel over `columns` columns from `start`.
  double Read(double start, int columns) const {
    double sum = 0;
    for (const auto& channel : feeds) {
      for (int i = 0; i <= columns; ++i) {
        const SPreciseTime t = At(start - kInterval + i * kColumnSeconds);
        double minimum = 0, maximum = 0;
        uint16_t word = 0;
        channel->GetRangeMinMax(t, PreciseTimeAddSeconds(t, kColumnSeconds), minimum, maximum, word);
        sum += minimum + maximum;
      }
    }
    return sum;
  }

  CGraphFactory factory;
  CGraphFactoryEx extendedFactory;
  std::unique_ptr<CGNgWaveform> area;
  CGNgGraph* graph = nullptr;
  int width = 0;
  double span = 0;
  std::vector<std::unique_ptr<test::GridChannel>> feeds;
  std::vector<CGNgChannel*> pointers;
  std::vector<SNgChannelDisplayState> states;
  CDC dc;
  CBitmap bitmap;
  CBitmap* old = nullptr;
};

void BM_AreaFirstPaintAfterBinding(benchmark::State& state) {
  Area a(state.range(0) != 0);
  for (auto _ : state) {
    a.Bind();
    a.area->Paint(&a.dc);
  }
  state.counters["plot_px"] = a.width;
}
void BM_AreaFirstPaintFloorReads(benchmark::State& state) {
  Area a;
  for (auto _ : state) benchmark::DoNotOptimize(a.Read(1000, a.width));
}
void BM_AreaFirstPaintFloorPlotScreen(benchmark::State& state) {
  Area a;
  a.Bind();
  CGNgGraphScreen* screen = a.graph->GetNgPlotScreen();
  for (auto _ : state) {
    screen->BindChannels(kChannels, a.pointers.data());
    screen->SetDisplayStates(kChannels, a.states.data());
    screen->UpdateBuffers();
    screen->Paint(&a.dc);
  }
}

// Back and forth by one screen through the bar: the graph moves by whole pixels, the buffers
// refill for the new screen and the whole area is painted.
void BM_AreaScrollOneScreen(benchmark::State& state) {
  Area a(state.range(0) != 0);
  a.Bind();
  a.area->Paint(&a.dc);
  CGNgHTScrollBar* bar = a.graph->GetTimeScrollBar();
  double start = 1000;
  int direction = 1;
  for (auto _ : state) {
    start += direction * a.span;
    static_cast<ITimeScroller*>(a.graph)->ScrollTo(At(start));
    a.area->Paint(&a.dc);
    direction = -direction;
  }
  state.counters["bar_shown"] = bar && CGHasState(bar, CG_STATE_VISIBLE) ? 1 : 0;
}
void BM_AreaScrollFloorReads(benchmark::State& state) {
  Area a;
  for (auto _ : state) benchmark::DoNotOptimize(a.Read(1000, a.width));
}
void BM_AreaScrollFloorPlotScreen(benchmark::State& state) {
  Area a;
  a.Bind();
  a.area->Paint(&a.dc);
  CGNgGraphScreen* screen = a.graph->GetNgPlotScreen();
  CGNgTAxis* axis = a.graph->GetNgTimeAxis();
  double start = 1000;
  int direction = 1;
  for (auto _ : state) {
    start += direction * a.span;
    axis->SetVisibleRange(At(start), At(start + a.span));
    screen->UpdateBuffers();
    screen->Paint(&a.dc);
    direction = -direction;
  }
}

// Argument 0: the standard factory, 1: the extended one.
BENCHMARK(BM_AreaFirstPaintAfterBinding)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AreaFirstPaintFloorReads)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AreaFirstPaintFloorPlotScreen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AreaScrollOneScreen)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AreaScrollFloorReads)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AreaScrollFloorPlotScreen)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ost
