// The trend graph's plot screen on a 1,920 x 1,080 plot, each figure beside its floor in the
// same run:
// - the first refill and paint of 16 channels of 10^8 samples (target 100 ms);
// - a scroll by one screen (target 16.7 ms) and by a tenth of one (target 5 ms), refill and
//   paint;
// - a paint of 50 channels whose buffers hold the range (target 40 ms);
// - a 600-dpi page of 50 channels into PDF (target 2 s, under 5 MB), beside an empty page.
// Floors: the same channel reads made directly, and the same bars handed straight to the
// context (captured from one paint). The source answers a range's extremes by arithmetic, so the
// figures are the engine's own cost over its reads.
//
//   ./build/bench/trend_plot_bench
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "graph/GraphDraw.h"
#include "graph/engine/NgAlarm.h"
#include "graph/engine/NgGraphData.h"
#include "graph/engine/NgGraphScreen.h"
#include "graph/engine/NgTAxis.h"
#include "graph/engine/NgYAxis.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/GdiObjects.h"
#include "tests/graph/engine/GridChannel.h"
#include "tests/support/screen/PinnedFonts.h"
#include "tests/support/screen/fixture/ScreenFixture.h"
#include "ui/framework/Group.h"
#include "ui/framework/Root.h"

namespace ost {
namespace {

constexpr int kWidth = 1920, kHeight = 1080;
constexpr int64_t kSamples = 100'000'000;
constexpr SPreciseTime kOrigin{1'700'000'000, 0.0};
constexpr double kInterval = 0.001;
constexpr double kSpan = 1920.0 * 50.0;  // 50 s a column: 50,000 samples

SPreciseTime At(double seconds) { return PreciseTimeAddSeconds(kOrigin, seconds); }

struct Axes : INgValueAxes {
  std::vector<CGNgYAxis*> axes;
  int GetYAxisCount() const override { return static_cast<int>(axes.size()); }
  CGNgYAxis* GetYAxisAt(int i) const override {
    return i >= 0 && i < GetYAxisCount() ? axes[static_cast<size_t>(i)] : nullptr;
  }
};

// A plot of `channels` min/max channels (sample i holds i .. i + 0.5), each on its own value
// axis in its own column, so the bars spread over the height.
struct Plot {
  Plot(int channels, CGCore* parent = nullptr) {
    graph = new CGGroup(parent, 0, 3, 0, 0, kWidth, kHeight + 20, 0, 0, 0);
    if (!parent) owned.reset(graph);
    time = new CGNgTAxis(graph, 1, 3, 0, kHeight, kWidth, 20, 0);
    time->SetDataRange(kOrigin, At(kSamples * kInterval));
    // A grid line every 2 hours over the 26.7 hours shown.
    time->SetTickStep(7200.0);
    time->SetPrintTickStep(7200.0);
    for (int c = 0; c < channels; ++c) {
      auto* axis = new CGNgYAxis(graph, 0, 3, 0, 0, 40, kHeight, 0);
      // Each channel's values span the plot once over the whole data.
      axis->SetRange(-1.0e7 * c, kSamples - 1.0e7 * c);
      // One column an axis: the plot draws the grid of the selected axis only.
      axis->SetColumn(c);
      axes.axes.push_back(axis);
      feeds.push_back(std::make_unique<test::GridChannel>(kOrigin, kInterval, kSamples, 2));
      pointers.push_back(feeds.back().get());
      SNgChannelDisplayState s;
      s.shown = 1;
      s.channelArrayIndex = c;
      s.axisIndex = c;
      s.colour = 0x02000000u | (0x030507u * static_cast<uint32_t>(c + 1));
      states.push_back(s);
    }
    screen = new CGNgGraphScreen(graph, 0, 3);
    screen->SetPosSize(0, 0, kWidth, kHeight);
    screen->Build(channels);
    screen->SetValueAxes(&axes);
    screen->SetTimeAxis(channels, time);
    Show(1000);
    Bind();
    screen->LayoutAll();
    dc.CreateCompatibleDC(nullptr);
    bitmap.CreateDIBSection(kWidth, kHeight + 20, 24);
    old = dc.SelectObject(&bitmap);
  }
  ~Plot() { dc.SelectObject(old); }
  void Bind() {
    screen->BindChannels(static_cast<int>(pointers.size()), pointers.data());
    screen->SetDisplayStates(static_cast<int>(states.size()), states.data());
    screen->SetSelection(0, 0);
  }
  void Show(double start) {
    time->SetVisibleRange(At(start), At(start + kSpan));
    time->SetPrintSpan(At(start), At(start + kSpan));
    time->SetPrintRange(At(start), At(start + kSpan));
  }

  std::unique_ptr<CGGroup> owned;
  CGGroup* graph = nullptr;
  CGNgTAxis* time = nullptr;
  CGNgGraphScreen* screen = nullptr;
  Axes axes;
  std::vector<std::unique_ptr<test::GridChannel>> feeds;
  std::vector<CGNgChannel*> pointers;
  std::vector<SNgChannelDisplayState> states;
  CDC dc;
  CBitmap bitmap;
  CBitmap* old = nullptr;
};

// The bars one paint of the plot fills, captured by replaying the buffers' points through the
// value axes: the floor hands exactly these to the context.
struct Bars {
  std::vector<std::pair<RECT, COLORREF>> rects;
  explicit Bars(Plot& plot) {
    for (int c = 0; CGNgGraphData* painter = plot.screen->GetNgPainter(c); ++c) {
      const CGNgDataBuff* buffer = painter->GetBuffer();
      const CGNgYAxis* axis = painter->GetNgValueAxis();
      for (int64_t i = 0; buffer && i < buffer->GetPointCount(); ++i) {
        double a = 0, b = 0;
        uint16_t word = 0;
        buffer->GetMinMax(i, &a, &b, &word);
        int r1 = 0, r2 = 0, status = 0;
        axis->MinMaxToPixelY(a, 0, b, 0, r1, r2, status);
        rects.push_back({RECT{static_cast<int>(i), std::min(r1, r2), static_cast<int>(i) + 1, std::max(r1, r2) + 1},
                         painter->GetForeColor()});
      }
    }
  }
};

// The range reads of a refill of every channel for [start, start + span], made directly.
double ReadColumns(Plot& plot, double start, int first, int last) {
  const double spp = kSpan / kWidth;
  double sum = 0;
  for (const auto& channel : plot.feeds) {
    for (int i = first; i <= last; ++i) {
      const SPreciseTime t = At(start - kInterval + i * spp);
      double minimum = 0, maximum = 0;
      uint16_t word = 0;
      channel->GetRangeMinMax(t, PreciseTimeAddSeconds(t, spp), minimum, maximum, word);
      sum += minimum + maximum;
    }
  }
  return sum;
}

void FillStraight(Plot& plot, const Bars& bars) {
  plot.dc.FillSolidRect(RECT{0, 0, kWidth, kHeight}, RGB(96, 96, 96));
  for (const auto& [r, color] : bars.rects) plot.dc.FillSolidRect(r, color);
}

void BM_FirstRefillAndPaint16(benchmark::State& state) {
  Plot plot(16);
  for (auto _ : state) {
    plot.Bind();
    plot.screen->Paint(&plot.dc);
  }
}
void BM_FirstRefillAndPaint16Floor(benchmark::State& state) {
  Plot plot(16);
  plot.screen->UpdateBuffers();
  const Bars bars(plot);
  for (auto _ : state) {
    benchmark::DoNotOptimize(ReadColumns(plot, 1000, 0, kWidth));
    FillStraight(plot, bars);
  }
  state.counters["bars"] = static_cast<double>(bars.rects.size());
}

// Scrolls back and forth by `columns` pixel columns: the buffers shift, the picture moves and
// the strip that came into view is drawn (a whole repaint for a screen).
void Scroll(benchmark::State& state, int columns) {
  Plot plot(16);
  plot.screen->Paint(&plot.dc);
  const double spp = kSpan / kWidth;
  double start = 1000;
  int direction = 1;
  for (auto _ : state) {
    start += direction * columns * spp;
    plot.Show(start);
    plot.screen->ScrollView(&plot.dc, direction * columns);
    direction = -direction;
  }
}
void ScrollFloor(benchmark::State& state, int columns) {
  Plot plot(16);
  plot.screen->UpdateBuffers();
  const Bars bars(plot);
  for (auto _ : state) {
    benchmark::DoNotOptimize(ReadColumns(plot, 1000, 0, columns - 1));
    // The picture moved and the new strip's bars and background filled straight.
    const int left = kWidth - columns;
    CGGraphBitBlt(&plot.dc, 0, 0, left, kHeight, &plot.dc, columns, 0);
    plot.dc.FillSolidRect(RECT{left, 0, kWidth, kHeight}, RGB(96, 96, 96));
    for (const auto& [r, color] : bars.rects) {
      if (r.left >= left) plot.dc.FillSolidRect(r, color);
    }
  }
}
void BM_ScrollOneScreen16(benchmark::State& state) { Scroll(state, kWidth - 1); }
void BM_ScrollOneScreen16Floor(benchmark::State& state) { ScrollFloor(state, kWidth - 1); }
void BM_ScrollTenth16(benchmark::State& state) { Scroll(state, kWidth / 10); }
void BM_ScrollTenth16Floor(benchmark::State& state) { ScrollFloor(state, kWidth / 10); }

void BM_Paint50(benchmark::State& state) {
  Plot plot(50);
  plot.screen->Paint(&plot.dc);
  for (auto _ : state) plot.screen->Paint(&plot.dc);
}
void BM_Paint50BarsStraight(benchmark::State& state) {
  Plot plot(50);
  plot.screen->UpdateBuffers();
  const Bars bars(plot);
  for (auto _ : state) FillStraight(plot, bars);
  state.counters["bars"] = static_cast<double>(bars.rects.size());
}

// A 600-dpi page of the plot with 50 channels into PDF, beside the page of an empty root.
class PrintRoot : public CGRoot {
 public:
  PrintRoot(CGCore* parent, int channels) : CGRoot(parent, 0, 3, 1, RGB(64, 64, 64), nullptr, 0), channels_(channels) {}
  void Build() override {
    if (channels_ > 0) plot = std::make_unique<Plot>(channels_, this);
  }
  void Print(CDC* dc, CPrintInfo* info) override {
    CGRoot::Print(dc, info);
    ScalePrintLayoutAll(CGGetPrintScale());
  }
  void ScalePrintLayout(int k) override {
    SetPrintRect(CGRect64(0, 0, GetWidth() * k, GetHeight() * k));
    CGPrimitive::ScalePrintLayout(k);
  }
  std::unique_ptr<Plot> plot;

 private:
  int channels_;
};

void PrintPage(benchmark::State& state, int channels) {
  test::UsePinnedFonts();
  test::TestScreen host(test::TestScreen::Options{.client = {kWidth, kHeight + 20}});
  host.Show<PrintRoot>(channels);
  std::string folder = (std::filesystem::temp_directory_path() / "trend_plot_bench_XXXXXX").string();
  if (!mkdtemp(folder.data())) {
    state.SkipWithError("no temporary folder");
    return;
  }
  const std::string pdf = folder + "/page.pdf";
  for (auto _ : state) {
    if (host.PrintToPdf(pdf) != 1) state.SkipWithError("the page did not print");
  }
  std::error_code error;
  state.counters["pdf_bytes"] = static_cast<double>(std::filesystem::file_size(pdf, error));
  std::filesystem::remove_all(folder, error);
}
void BM_PrintPage50(benchmark::State& state) { PrintPage(state, 50); }
void BM_PrintEmptyPage(benchmark::State& state) { PrintPage(state, 0); }

BENCHMARK(BM_FirstRefillAndPaint16)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstRefillAndPaint16Floor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScrollOneScreen16)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScrollOneScreen16Floor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScrollTenth16)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScrollTenth16Floor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Paint50)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Paint50BarsStraight)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrintPage50)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrintEmptyPage)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ost
