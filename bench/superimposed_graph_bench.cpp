// The superimposed display's dual waveform area on 1,920 x 1,080 with two sources of 50 channels
// of 10^6 samples each, each figure beside its floor or peer in the same run:
// - the data refresh of both sources after both windows moved by one screen, beside the trend
//   engine's refill of the same 100 buffers over the same windows alone (target 1.2 x);
// - one scroll step of source 0's time bar in synchronous mode (source 1 follows), refreshed and
//   painted, beside the single-source trend graph's scroll step over the same 100 channels and
//   span, refreshed and painted (target 1.2 x).
//
//   ./build/bench/superimposed_graph_bench
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "graph/engine/NgDataManager.h"
#include "graph/engine/NgHTScrollBar.h"
#include "graph/engine/NgTAxis.h"
#include "graph/engine/NgYAxis.h"
#include "graph/factory/GraphFactoryEx.h"
#include "graph/overlays/NgGraph.h"
#include "graph/overlays/NgWaveform.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/GdiObjects.h"
#include "superimposed/graph/DualGraph.h"
#include "superimposed/graph/DualHScrollBar.h"
#include "superimposed/graph/DualWaveform.h"
#include "tests/graph/engine/GridChannel.h"

namespace ost {
namespace {

constexpr int kWidth = 1920, kHeight = 1080, kPerSource = 50;
constexpr int64_t kSamples = 1'000'000;
constexpr SPreciseTime kOrigin0{1'700'000'000, 0.0};
constexpr SPreciseTime kOrigin1{1'700'086'400, 0.0};
constexpr double kInterval = 0.1;        // 10^6 samples over 100,000 s
constexpr double kSpan = 20'000.0;       // a screen: 200,000 samples a channel

SPreciseTime At(const SPreciseTime& origin, double seconds) { return PreciseTimeAddSeconds(origin, seconds); }

struct Channels {
  Channels() {
    for (int c = 0; c < 2 * kPerSource; ++c) {
      feeds.push_back(std::make_unique<test::GridChannel>(c < kPerSource ? kOrigin0 : kOrigin1, kInterval, kSamples, 2));
      pointers.push_back(feeds.back().get());
      SNgChannelDisplayState s;
      s.shown = 1;
      s.channelArrayIndex = c;
      s.axisIndex = c < kPerSource ? 0 : 1;
      s.colour = 0x02000000u | (0x030507u * static_cast<uint32_t>(c + 1));
      states.push_back(s);
    }
  }
  std::vector<std::unique_ptr<test::GridChannel>> feeds;
  std::vector<CGNgChannel*> pointers;
  std::vector<SNgChannelDisplayState> states;
};

struct Surface {
  Surface() {
    dc.CreateCompatibleDC(nullptr);
    bitmap.CreateDIBSection(kWidth, kHeight, 24);
    old = dc.SelectObject(&bitmap);
  }
  ~Surface() { dc.SelectObject(old); }
  CDC dc;
  CBitmap bitmap;
  CBitmap* old = nullptr;
};

struct Dual {
  Dual() {
    area = std::make_unique<CGDualWaveform>(nullptr, 0, 3, 0, 0, kWidth, kHeight);
    area->Build(&factory, 150, 2, 2 * kPerSource);
    graph = area->GetGraph();
    area->BindSourceChannels(2 * kPerSource, ch.pointers.data(), kPerSource);
    area->SetActiveSource(2 * kPerSource, kPerSource);
    SNgYAxisSetting axes[2];
    area->SetChannelRecords(2 * kPerSource, ch.states.data(), kPerSource, 2, axes, 1);
    for (int k = 0; k < 2; ++k) {
      area->GetYAxisAt(k)->SetRange(0.0, static_cast<double>(kSamples));
      area->GetYAxisAt(k)->SetState(CG_STATE_ACTIVE);
    }
    for (int s = 0; s < 2; ++s) {
      const SPreciseTime o = s == 0 ? kOrigin0 : kOrigin1;
      area->SetSourceDataRange(s, o, At(o, kSamples * kInterval));
      area->SetSourceScrollRange(s, o, At(o, kSamples * kInterval));
    }
    area->SetSelection(0, 0);
    area->LayoutAll();
    Window(1000);
    area->LayoutAll();
  }
  void Window(double start) {
    for (int s = 0; s < 2; ++s) {
      const SPreciseTime o = s == 0 ? kOrigin0 : kOrigin1;
      SPreciseTime a = At(o, start), b = At(o, start + kSpan);
      area->SetSourceWindow(s, a, b);
    }
  }
  CGraphFactoryEx factory;
  Channels ch;
  std::unique_ptr<CGDualWaveform> area;
  CGDualGraph* graph = nullptr;
};

// Both windows one screen on and back: every buffer of both sources refills.
void BM_DualRefreshBothSources(benchmark::State& state) {
  Dual d;
  d.graph->RefreshData();
  double start = 1000;
  int direction = 1;
  for (auto _ : state) {
    start += direction * kSpan;
    d.Window(start);
    benchmark::DoNotOptimize(d.graph->RefreshData());
    direction = -direction;
  }
}

// The engine's floor: the same 100 buffers refilled over the same windows at the same width.
void BM_DualRefreshFloorEngineRefill(benchmark::State& state) {
  Dual d;
  const int width = static_cast<int>(d.graph->GetTimeAxis(0)->GetWidth());
  Channels ch;
  CGNgDataManager manager;
  manager.BindChannels(2 * kPerSource, ch.pointers.data());
  double start = 1000;
  int direction = 1;
  for (auto _ : state) {
    start += direction * kSpan;
    for (int i = 0; i < manager.GetBufferCount(); ++i) {
      const SPreciseTime o = i < kPerSource ? kOrigin0 : kOrigin1;
      manager.GetBuffer(i)->Refill(At(o, start), At(o, start + kSpan), width);
    }
    direction = -direction;
  }
}

// One step of source 0's bar (a tenth of the window), source 1 following, refreshed and painted.
void BM_DualScrollStep(benchmark::State& state) {
  Dual d;
  Surface s;
  d.area->Paint(&s.dc);
  CGDualHScrollBar* bar = d.graph->GetScrollBar(0);
  int direction = 1;
  for (auto _ : state) {
    bar->StepBy(direction);
    d.area->Paint(&s.dc);
    direction = -direction;
  }
}

// The single-source trend graph's step over the same 100 channels and span.
void BM_SingleGraphScrollStepPeer(benchmark::State& state) {
  CGraphFactoryEx factory;
  Channels ch;
  Surface s;
  auto area = std::make_unique<CGNgWaveform>(nullptr, 0, 3, 0, 0, kWidth, kHeight, 1, 0);
  area->BuildWithFactory(&factory, 150, 2, 2 * kPerSource);
  CGNgGraph* graph = area->GetGraph();
  std::vector<SNgChannelDisplayState> states = ch.states;
  for (auto& st : states) st.axisIndex = 0;
  area->BindChannels(2 * kPerSource, ch.pointers.data());
  area->SetChannelLayout(2 * kPerSource, states.data(), 0, nullptr);
  area->GetYAxisAt(0)->SetRange(0.0, static_cast<double>(kSamples));
  area->GetYAxisAt(0)->SetState(CG_STATE_ACTIVE);
  graph->SetDataRange(kOrigin0, At(kOrigin0, kSamples * kInterval));
  graph->SetScrollRange(kOrigin0, At(kOrigin0, kSamples * kInterval));
  area->SetSelection(0, 0);
  area->LayoutAll();
  graph->SetVisibleRange(At(kOrigin0, 1000), At(kOrigin0, 1000 + kSpan));
  area->LayoutAll();
  area->Paint(&s.dc);
  CGNgHTScrollBar* bar = graph->GetTimeScrollBar();
  bar->SetTimeStep(kSpan / 10);
  int direction = 1;
  for (auto _ : state) {
    bar->StepBy(direction);
    area->Paint(&s.dc);
    direction = -direction;
  }
}

BENCHMARK(BM_DualRefreshBothSources)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DualRefreshFloorEngineRefill)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DualScrollStep)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SingleGraphScrollStepPeer)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ost
