// The colour bar of the trend-graph screen, 50 channels over 2,000 pixel columns, each figure
// beside its floor in the same run:
// - a rebuild (the cache stale: background, every row's columns coloured from a sample query,
//   the cache refreshed, the cursor's frame), beside its floor (the same queries and colours,
//   each column's pixels stored straight into the bitmap, one copy for the cache) and beside
//   the 100,000 sample queries alone;
// - a repaint from the cache (a cursor move), beside one copy of a bitmap of the same size.
//
//   ./build/bench/color_bar_bench
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "model/data/KtChannel.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/PixelFormat.h"
#include "screens/ColorBar.h"
#include "ui/framework/Draw.h"

namespace ost {
namespace {

constexpr int kChannels = 50;
constexpr int kColumns = 2000;
constexpr int kSamples = 1'000'000;

// A channel over a shared sample array, as cheap to query as the data model's loaded samples.
class ArrayChannel : public CGKtChannel {
 public:
  ArrayChannel(const std::vector<double>* values, int shift) : values_(values), shift_(shift) {}
  int GetDataCount() const override { return static_cast<int>(values_->size()); }
  double GetSpanLow() const override { return -1.0; }
  double GetSpanHigh() const override { return 1.0; }
  int IsShown() const override { return 1; }
  void GetValueAtIndex(int64_t n, double& v, int& status) const override {
    const size_t i = static_cast<size_t>((n + shift_) % static_cast<int64_t>(values_->size()));
    v = (*values_)[i];
    status = 0;
  }

 private:
  const std::vector<double>* values_;
  int shift_;
};

struct Surface {
  Surface(int w, int h) {
    dc.CreateCompatibleDC(nullptr);
    bitmap.CreateDIBSection(w, h, 24);
    old = dc.SelectObject(&bitmap);
  }
  ~Surface() { dc.SelectObject(old); }
  CDC dc;
  CBitmap bitmap;
  CBitmap* old = nullptr;
};

struct Bar {
  Bar() : values(kSamples) {
    for (int i = 0; i < kSamples; ++i) values[static_cast<size_t>(i)] = std::sin(i * 0.0001);
    screen = std::make_unique<CGColorBarScreen>(nullptr, 0, 3, 0, 0, kColumns + 2, 150);
    for (int c = 0; c < kChannels; ++c) {
      channels.push_back(std::make_unique<ArrayChannel>(&values, c * 1000));
      new CGColorBarData(screen.get(), c, 3, channels.back().get());
    }
    cursor = new CGColorBarCursor(screen.get(), kChannels, 3, 0.0, 1000.0);
    cursor->SetSpan(100.0);
    screen->Layout();
  }
  std::vector<double> values;
  std::vector<std::unique_ptr<ArrayChannel>> channels;
  std::unique_ptr<CGColorBarScreen> screen;
  CGColorBarCursor* cursor = nullptr;
};

void BM_ColorBarRebuild(benchmark::State& state) {
  Bar bar;
  Surface surface(kColumns + 2, 150);
  for (auto _ : state) {
    bar.screen->SetDirty(1);
    bar.screen->Paint(&surface.dc);
  }
  state.counters["queries"] = kChannels * kColumns;
}
BENCHMARK(BM_ColorBarRebuild)->Unit(benchmark::kMillisecond);

// The peer of the queries: the same 100,000 queries, one per column and channel, and nothing
// drawn.
void BM_ColorBarRebuildQueriesAlone(benchmark::State& state) {
  Bar bar;
  for (auto _ : state) {
    double sum = 0.0;
    for (const auto& channel : bar.channels) {
      const double step = static_cast<double>(channel->GetDataCount()) / kColumns;
      double p = 0.0;
      for (int i = 0; i < kColumns; ++i) {
        double v = 0.0;
        int status = 0;
        channel->GetValueAtIndex(static_cast<int64_t>(p), v, status);
        sum += v;
        p += step;
      }
    }
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_ColorBarRebuildQueriesAlone)->Unit(benchmark::kMillisecond);

// The floor: the same queries, each column's colour from its row, the column's pixels stored
// straight into the surface's pixels, and the cache's one copy of the whole bar.
void BM_ColorBarRebuildFloorColumnsStored(benchmark::State& state) {
  Bar bar;
  Surface surface(kColumns + 2, 150);
  Surface cache(kColumns + 2, 150);
  for (auto _ : state) {
    {
      CBitmapPixels pixels(surface.bitmap.Surface());
      for (int c = 0; c < kChannels; ++c) {
        const CGColorBarData* row = bar.screen->GetRow(c);
        RECT r;
        row->GetRectInRoot(&r);
        const int top = std::max<int>(r.top, 0), bottom = std::min<int>(r.bottom, pixels.height());
        const int left = std::max<int>(r.left, 0), right = std::min<int>(r.right, pixels.width());
        const ArrayChannel& channel = *bar.channels[static_cast<size_t>(c)];
        const double step = static_cast<double>(channel.GetDataCount()) / (right - left);
        double p = 0.0;
        for (int x = left; x < right; ++x) {
          double v = 0.0;
          int status = 0;
          channel.GetValueAtIndex(static_cast<int64_t>(p), v, status);
          const uint32_t colour = gdi::ColorToPixel(row->GetScreenColor(v, status));
          for (int y = top; y < bottom; ++y) pixels.Row(y)[x] = colour;
          p += step;
        }
      }
    }
    cache.dc.BitBlt(0, 0, kColumns + 2, 150, &surface.dc, 0, 0, SRCCOPY);
  }
}
BENCHMARK(BM_ColorBarRebuildFloorColumnsStored)->Unit(benchmark::kMillisecond);

void BM_ColorBarCachedRepaint(benchmark::State& state) {
  Bar bar;
  Surface surface(kColumns + 2, 150);
  bar.screen->Paint(&surface.dc);  // builds the cache
  double position = 0.0;
  for (auto _ : state) {
    position = position > 800.0 ? 0.0 : position + 1.0;
    bar.cursor->SetPosition(position);
    bar.screen->Paint(&surface.dc);
  }
}
BENCHMARK(BM_ColorBarCachedRepaint)->Unit(benchmark::kMicrosecond);

// The floor: one copy of a bitmap of the screen's size onto the surface.
void BM_ColorBarCachedRepaintFloorBlit(benchmark::State& state) {
  Bar bar;
  Surface surface(kColumns + 2, 150);
  Surface source(kColumns + 2, bar.screen->GetHeight());
  for (auto _ : state) {
    surface.dc.BitBlt(0, 0, kColumns + 2, static_cast<int>(bar.screen->GetHeight()), &source.dc, 0, 0, SRCCOPY);
  }
}
BENCHMARK(BM_ColorBarCachedRepaintFloorBlit)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ost
