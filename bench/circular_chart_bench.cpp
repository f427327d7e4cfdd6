// The circular trend chart, 600 x 621 pixels, 50 channels in min/max display at 36,000 points a
// revolution over one shared array of 36,000 samples: the whole chart painted (screen, value
// rings, time grid, marks, waveforms, the selected channel's scale, the time labels) beside its
// floor in the same run, the circular chart's painters alone (the screen's waveform pass).
// Target: the whole chart at most 40 ms.
//
//   ./build/bench/circular_chart_bench
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "graph/circle/CircleData.h"
#include "graph/circle/CircleScreen.h"
#include "graph/circle/CircleTrendAxis.h"
#include "graph/circular/NgCircleGraph.h"
#include "graph/circular/NgCircleMarkManager.h"
#include "graph/circular/NgCircleTrendAxis.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/GdiObjects.h"
#include "tests/support/graph/FakeChannel.h"
#include "tests/support/screen/PinnedFonts.h"
#include "ui/framework/RootMaster.h"

namespace ost {
namespace {

constexpr int kSize = 600, kPoints = 36000, kChannels = 50;

// Twenty marks spread over the revolution: entry i sits at sample i * 1700, so the last one, 19 *
// 1700 = 32300, still falls inside the 36,000 samples.
class Marks : public INgMarkList {
 public:
  int GetMarkListSize() const override { return 20; }
  bool GetMarkListEntry(int index, SNgMarkListEntry* out) const override {
    if (index < 0 || index >= 20) return false;
    *out = SNgMarkListEntry{index, -1, index * 1700, u"mark", 4, 0x020000FF, 0};
    return true;
  }
  void RecolourMarks(int32_t, uint32_t) override {}
};

// Member order matters here. Members are destroyed in reverse, so the chart goes before the marks
// and feeds it was handed by raw pointer, and before the master built ahead of it.
struct Chart {
  Chart() {
    master.CreateManagers();
    store = std::make_shared<test::SampleStore>();
    store->values.resize(kPoints);
    store->alarms.assign(kPoints, 0);
    for (int i = 0; i < kPoints; ++i) {
      // A slow wave of about 4,800 samples a cycle carries a ripple of about 9. Values stay within
      // 5 to 95, inside each channel's scale, from -100..200 for channel 0 to -49..249 for channel
      // 49.
      store->values[static_cast<size_t>(i)] = 50 + 40 * std::sin(i * 0.0013) + 5 * std::sin(i * 0.71);
    }
    store->BuildIndex();
    chart = std::make_unique<CGNgCircleGraph>(nullptr, 0, 3, 0, 0, kSize, kSize + 21, 16, 14);
    chart->BuildParts(nullptr, 150, kChannels, 1);
    CGNgCircleTrendAxis* axis = chart->GetNgTimeAxis();
    // 3600 s at 0.1 s a sample is 36,000 samples, the same as kPoints, so one revolution covers
    // the whole array once.
    axis->SetRevolutionSeconds(3600);
    axis->SetSampleInterval(0.1);
    axis->SetScreenGridLevel(2);
    CGCircleScreen* screen = chart->GetScreen();
    std::vector<SNgYAxisSetting> settings(kChannels);
    std::vector<SCircleChannelDisplay> records;
    for (int c = 0; c < kChannels; ++c) {
      settings[static_cast<size_t>(c)].shown = 1;
      settings[static_cast<size_t>(c)].lower = -100.0 + c;
      settings[static_cast<size_t>(c)].upper = 200.0 + c;
      settings[static_cast<size_t>(c)].gridDensity = 2;
      feeds.push_back(std::make_unique<test::FakeChannel>(store));
      screen->SetChannelData(c, feeds.back().get());
      // The multiplier gives each channel its own colour without a carry between bytes: at c = 49
      // the low bytes are 50, 100 and 150, and the top byte stays 0x02.
      records.push_back(SCircleChannelDisplay{1, static_cast<int16_t>(c), 0x02000000u | (0x010203u * (c + 1))});
    }
    chart->SetAxisSettings(kChannels, settings.data());
    screen->SetChannels(kChannels, records.data());
    screen->SetDisplayMode(2);
    screen->SetPointCount(kPoints);
    chart->SetDisplayKind(1);
    chart->GetMarkManager()->SetMarkList(&marks);
    // Both ends are inclusive indexes, hence kPoints - 1.
    chart->SetTimeWindow(0, kPoints - 1, 0, kPoints - 1);
    screen->SetAlarmsVisible(0);
    chart->LayoutAll();
    chart->Layout();
    axis->UpdateIndexRange();
    dc.CreateCompatibleDC(nullptr);
    bitmap.CreateDIBSection(kSize, kSize + 21, 24);
    old = dc.SelectObject(&bitmap);
  }
  // The bitmap is destroyed before the context, so the old one is selected back first; otherwise
  // the bitmap would die while still selected.
  ~Chart() { dc.SelectObject(old); }

  CGRootMaster master;
  std::shared_ptr<test::SampleStore> store;
  std::vector<std::unique_ptr<test::FakeChannel>> feeds;
  Marks marks;
  std::unique_ptr<CGNgCircleGraph> chart;
  CDC dc;
  CBitmap bitmap;
  CBitmap* old = nullptr;
};

void BM_WholeChart50(benchmark::State& state) {
  Chart c;
  for (auto _ : state) c.chart->Paint(&c.dc);
}

void BM_PaintersAlone50(benchmark::State& state) {
  Chart c;
  for (auto _ : state) {
    // The fill is part of the measured time and leaves out the bottom 21 rows of the bitmap.
    c.dc.FillSolidRect(RECT{0, 0, kSize, kSize}, RGB(96, 96, 96));
    c.chart->GetScreen()->PaintData(&c.dc);
  }
}

BENCHMARK(BM_WholeChart50)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintersAlone50)->Unit(benchmark::kMillisecond);

// Initialised before main runs, so the fonts are pinned before a benchmark builds its chart.
const bool kFonts = test::UsePinnedFonts();

}  // namespace
}  // namespace ost
