// The trend engine's display buffers over 16 channels of 10^8 samples (1 ms apart) on a
// 1,920-pixel plot, one min/max pair a pixel column, each figure beside its floor in the same
// run:
// - the first refill of all buffers (target with the paint: 100 ms);
// - a scroll by one screen (target 16.7 ms) and by a tenth of one (target 5 ms), which read only
//   the columns that came into view.
// Floor: the same channel reads made directly, without a buffer (1,921 range reads a channel
// for the first refill, the new columns' reads for a scroll). The source answers a range's
// extremes by arithmetic, so the figures are the engine's own cost over its reads.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "graph/engine/NgDataManager.h"
#include "tests/graph/engine/GridChannel.h"

namespace {

using namespace ost;

constexpr int kChannels = 16;
constexpr int64_t kSamples = 100'000'000;
constexpr int kWidth = 1920;
constexpr SPreciseTime kOrigin{1'700'000'000, 0.0};
constexpr double kInterval = 0.001;
constexpr double kSpan = 1920.0 * 50.0;  // 50 s a column: 50,000 samples

struct Bench {
  std::vector<std::unique_ptr<test::GridChannel>> channels;
  std::vector<CGNgChannel*> pointers;
  std::vector<const CGNgChannel*> shown;
  Bench() {
    for (int i = 0; i < kChannels; ++i) {
      channels.push_back(std::make_unique<test::GridChannel>(kOrigin, kInterval, kSamples, 2));
      pointers.push_back(channels.back().get());
      shown.push_back(channels.back().get());
    }
  }
};

SPreciseTime At(double seconds) { return PreciseTimeAddSeconds(kOrigin, seconds); }

void BM_FirstRefill(benchmark::State& state) {
  Bench bench;
  CGNgDataManager manager;
  for (auto _ : state) {
    manager.BindChannels(kChannels, bench.pointers.data());
    manager.UpdateBuffers(At(1000), At(1000 + kSpan), kWidth, bench.shown, nullptr);
    benchmark::DoNotOptimize(manager.GetBuffer(0)->GetPointCount());
  }
}
BENCHMARK(BM_FirstRefill)->Unit(benchmark::kMillisecond);

void BM_FirstRefillFloor(benchmark::State& state) {
  Bench bench;
  const double spp = kSpan / kWidth;
  for (auto _ : state) {
    double sum = 0;
    for (const auto& channel : bench.channels) {
      for (int i = 0; i <= kWidth; ++i) {
        const SPreciseTime t = At(1000 - kInterval + i * spp);
        double minimum = 0, maximum = 0;
        uint16_t word = 0;
        channel->GetRangeMinMax(t, PreciseTimeAddSeconds(t, spp), minimum, maximum, word);
        sum += minimum + maximum;
      }
    }
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_FirstRefillFloor)->Unit(benchmark::kMillisecond);

// Scrolls back and forth by `columns` pixel columns.
void Scroll(benchmark::State& state, int columns) {
  Bench bench;
  CGNgDataManager manager;
  manager.BindChannels(kChannels, bench.pointers.data());
  const double spp = kSpan / kWidth;
  double start = 1000;
  manager.UpdateBuffers(At(start), At(start + kSpan), kWidth, bench.shown, nullptr);
  int direction = 1;
  for (auto _ : state) {
    start += direction * columns * spp;
    direction = -direction;
    manager.UpdateBuffers(At(start), At(start + kSpan), kWidth, bench.shown, nullptr);
  }
}

void ScrollFloor(benchmark::State& state, int columns) {
  Bench bench;
  const double spp = kSpan / kWidth;
  for (auto _ : state) {
    double sum = 0;
    for (const auto& channel : bench.channels) {
      for (int i = 0; i < columns; ++i) {
        const SPreciseTime t = At(1000 + i * spp);
        double minimum = 0, maximum = 0;
        uint16_t word = 0;
        channel->GetRangeMinMax(t, PreciseTimeAddSeconds(t, spp), minimum, maximum, word);
        sum += minimum + maximum;
      }
    }
    benchmark::DoNotOptimize(sum);
  }
}

void BM_ScrollOneScreen(benchmark::State& state) { Scroll(state, kWidth - 1); }
void BM_ScrollOneScreenFloor(benchmark::State& state) { ScrollFloor(state, kWidth - 1); }
void BM_ScrollTenth(benchmark::State& state) { Scroll(state, kWidth / 10); }
void BM_ScrollTenthFloor(benchmark::State& state) { ScrollFloor(state, kWidth / 10); }
BENCHMARK(BM_ScrollOneScreen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScrollOneScreenFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScrollTenth)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScrollTenthFloor)->Unit(benchmark::kMillisecond);

}  // namespace
