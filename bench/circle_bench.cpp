// The circular chart, 600 x 600 pixels, 36,000 points a revolution over one shared array of
// 36,000 samples, each figure beside its floor in the same run:
// - the waves of 50 channels in min/max display (one pair per pixel of circumference), beside
//   the same band outlines handed straight to the context and beside the fake channel's range
//   reads alone;
// - the waves of 10 channels in value display, beside the same polylines straight and beside
//   the fake channel's value reads alone;
// - the alarm rings of 50 channels with every level on, beside the same polygons straight and
//   beside the fake channel's alarm reads alone;
// - a 600-dpi page of 10 channels into PDF (with its size), beside an empty page and beside the
//   same outlines handed straight to the PDF context.
// Targets: each wave paint at most 40 ms, the alarm rings at most 20 ms, the page 2 s.
//
//   ./build/bench/circle_bench
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "graph/GraphDraw.h"
#include "graph/circle/CircleAlarm.h"
#include "graph/circle/CircleData.h"
#include "graph/circle/CircleGraph.h"
#include "graph/circle/CircleScreen.h"
#include "graph/circle/CircleTrendAxis.h"
#include "graph/circle/CircleYAxis.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/GdiObjects.h"
#include "tests/support/graph/FakeChannel.h"
#include "tests/support/screen/PinnedFonts.h"
#include "tests/support/screen/fixture/ScreenFixture.h"
#include "ui/framework/Root.h"

namespace ost {
namespace {

constexpr int kSize = 600, kPoints = 36000;

struct Chart {
  // Under a parent the parent owns the chart.
  Chart(int channels, int mode, bool alarms, CGCore* parent = nullptr) {
    store = std::make_shared<test::SampleStore>();
    store->values.resize(kPoints);
    store->alarms.assign(kPoints, alarms ? 0x0F : 0);
    for (int i = 0; i < kPoints; ++i) {
      store->values[static_cast<size_t>(i)] = 50 + 40 * std::sin(i * 0.0013) + 5 * std::sin(i * 0.71);
    }
    store->BuildIndex();
    graph = new CGCircleGraph(parent, 0, 3, 0, 0, kSize, kSize + 21, 0, 0, 14);
    if (!parent) owned.reset(graph);
    screen = new CGCircleScreen(graph, 0, 3, 0x02808080, 0x02606060, kPoints);
    axis = new CGCircleTrendAxis(graph, 0, 3, 0, 0, kSize, kSize, 0x02FFFFFF);
    screen->Build(channels);
    screen->SetTimeAxis(axis);
    axis->SetRevolutionSeconds(3600);
    axis->SetSampleInterval(0.1);
    std::vector<SCircleChannelDisplay> records;
    for (int c = 0; c < channels; ++c) {
      auto* rings = new CGCircleYAxis(graph, 0, 3, kSize / 2, 30, 8, 230, 0x02FFFFFF);
      rings->SetRange(-100.0 + c, 200.0 + c);
      feeds.push_back(std::make_unique<test::FakeChannel>(store));
      screen->SetChannelData(c, feeds.back().get());
      records.push_back(SCircleChannelDisplay{1, static_cast<int16_t>(c), 0x02000000u | (0x010203u * (c + 1))});
    }
    screen->SetChannels(channels, records.data());
    screen->SetDisplayMode(mode);
    screen->SetAlarmsVisible(alarms ? 1 : 0);
    graph->LayoutAll();
    screen->Layout();
    screen->GetAlarmManager()->LayoutAll();
    axis->UpdateIndexRange();
    dc.CreateCompatibleDC(nullptr);
    bitmap.CreateDIBSection(kSize, kSize + 21, 24);
    old = dc.SelectObject(&bitmap);
  }
  ~Chart() { dc.SelectObject(old); }

  std::shared_ptr<test::SampleStore> store;
  std::vector<std::unique_ptr<test::FakeChannel>> feeds;
  std::unique_ptr<CGCircleGraph> owned;
  CGCircleGraph* graph = nullptr;
  CGCircleScreen* screen = nullptr;
  CGCircleTrendAxis* axis = nullptr;
  CDC dc;
  CBitmap bitmap;
  CBitmap* old = nullptr;
};

// The outlines a paint sends, kept for the floors.
struct Capture : IGraphDrawObserver {
  void OnPolyline(CDC*, const POINT* p, int n) override { lines.emplace_back(p, p + n); }
  void OnPolygon(CDC*, const POINT* p, int n) override { polygons.emplace_back(p, p + n); }
  std::vector<std::vector<POINT>> lines, polygons;
};

void Waves(benchmark::State& state, int channels, int mode) {
  Chart chart(channels, mode, false);
  for (auto _ : state) {
    chart.dc.FillSolidRect(RECT{0, 0, kSize, kSize}, RGB(96, 96, 96));
    chart.screen->PaintData(&chart.dc);
  }
  int64_t calls = 0;
  for (const auto& f : chart.feeds) calls += f->rangeCalls;
  state.counters["range_reads_per_paint"] = static_cast<double>(calls) / static_cast<double>(state.iterations());
}

void WavesStraight(benchmark::State& state, int channels, int mode) {
  Chart chart(channels, mode, false);
  Capture capture;
  IGraphDrawObserver* previous = CGSetGraphDrawObserver(&capture);
  chart.screen->PaintData(&chart.dc);
  CGSetGraphDrawObserver(previous);
  CPen pen(PS_SOLID, 1, RGB(255, 0, 0));
  CBrush brush(RGB(255, 0, 0));
  chart.dc.SelectObject(&pen);
  chart.dc.SelectObject(&brush);
  for (auto _ : state) {
    chart.dc.FillSolidRect(RECT{0, 0, kSize, kSize}, RGB(96, 96, 96));
    for (const auto& p : capture.polygons) chart.dc.Polygon(p.data(), static_cast<int>(p.size()));
    for (const auto& l : capture.lines) chart.dc.Polyline(l.data(), static_cast<int>(l.size()));
  }
  state.counters["polygons"] = static_cast<double>(capture.polygons.size());
  state.counters["polylines"] = static_cast<double>(capture.lines.size());
}

void BM_MinMax50(benchmark::State& state) { Waves(state, 50, 2); }
void BM_MinMax50OutlinesStraight(benchmark::State& state) { WavesStraight(state, 50, 2); }

// The fake channel's reads alone: the range queries of the same groups.
void BM_MinMax50ReadsAlone(benchmark::State& state) {
  Chart chart(50, 2, false);
  const double f = kPoints / (kSize * std::numbers::pi);
  for (auto _ : state) {
    double sink = 0;
    for (const auto& feed : chart.feeds) {
      for (double m = 0; m < kPoints; m += f) {
        double mn = 0, mx = 0;
        int status = 0;
        feed->GetRangeMinMax(static_cast<int64_t>(m), std::min<int64_t>(static_cast<int64_t>(m + f), kPoints - 1), &mn,
                             &mx, &status);
        sink += mn + mx;
      }
    }
    benchmark::DoNotOptimize(sink);
  }
}

void BM_Values10(benchmark::State& state) { Waves(state, 10, 1); }
void BM_Values10PolylinesStraight(benchmark::State& state) { WavesStraight(state, 10, 1); }

// The fake channel's value reads alone: one read per index and channel, as a paint makes.
void BM_Values10ReadsAlone(benchmark::State& state) {
  Chart chart(10, 1, false);
  for (auto _ : state) {
    double sink = 0;
    for (const auto& feed : chart.feeds) {
      for (int64_t i = 0; i < kPoints; ++i) {
        double value = 0;
        int status = 0;
        feed->GetSample(i, &value, &status);
        sink += value;
      }
    }
    benchmark::DoNotOptimize(sink);
  }
}

void BM_AlarmRings50(benchmark::State& state) {
  Chart chart(50, 1, true);
  for (auto _ : state) {
    chart.dc.FillSolidRect(RECT{0, 0, kSize, kSize}, RGB(96, 96, 96));
    chart.screen->GetAlarmManager()->Paint(&chart.dc);
  }
}

// The fake channel's alarm reads alone: one read per index and channel, as a paint makes.
void BM_AlarmRings50ReadsAlone(benchmark::State& state) {
  Chart chart(50, 1, true);
  for (auto _ : state) {
    unsigned sink = 0;
    for (const auto& feed : chart.feeds) {
      for (int64_t i = 0; i < kPoints; ++i) {
        uint8_t alarm = 0;
        int status = 0;
        feed->GetAlarm(i, &alarm, &status);
        sink += alarm;
      }
    }
    benchmark::DoNotOptimize(sink);
  }
}

void BM_AlarmRings50PolygonsStraight(benchmark::State& state) {
  Chart chart(50, 1, true);
  Capture capture;
  IGraphDrawObserver* previous = CGSetGraphDrawObserver(&capture);
  chart.screen->GetAlarmManager()->Paint(&chart.dc);
  CGSetGraphDrawObserver(previous);
  CPen pen(PS_SOLID, 1, RGB(255, 0, 0));
  CBrush brush(RGB(255, 0, 0));
  chart.dc.SelectObject(&pen);
  chart.dc.SelectObject(&brush);
  for (auto _ : state) {
    chart.dc.FillSolidRect(RECT{0, 0, kSize, kSize}, RGB(96, 96, 96));
    for (const auto& p : capture.polygons) chart.dc.Polygon(p.data(), static_cast<int>(p.size()));
  }
  state.counters["polygons"] = static_cast<double>(capture.polygons.size());
}

// A 600-dpi page of the chart with 10 channels (min/max display) into PDF, beside the page of an
// empty root: the print job's own cost.
class PrintRoot : public CGRoot {
 public:
  PrintRoot(CGCore* parent, int channels) : CGRoot(parent, 0, 3, 1, RGB(64, 64, 64), nullptr, 0), channels_(channels) {}
  void Build() override {
    if (channels_ > 0) chart = std::make_unique<Chart>(channels_, 2, true, this);
  }
  void Print(CDC* dc, CPrintInfo* info) override {
    CGRoot::Print(dc, info);
    ScalePrintLayoutAll(CGGetPrintScale());
  }
  void ScalePrintLayout(int k) override {
    SetPrintRect(CGRect64(0, 0, GetWidth() * k, GetHeight() * k));
    CGPrimitive::ScalePrintLayout(k);
  }
  std::unique_ptr<Chart> chart;

 private:
  int channels_;
};

void PrintPage(benchmark::State& state, int channels) {
  test::UsePinnedFonts();
  test::TestScreen host(test::TestScreen::Options{.client = {kSize, kSize + 21}});
  host.Show<PrintRoot>(channels);
  std::string folder = (std::filesystem::temp_directory_path() / "circle_bench_XXXXXX").string();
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

void BM_PrintPage10(benchmark::State& state) { PrintPage(state, 10); }
void BM_PrintEmptyPage(benchmark::State& state) { PrintPage(state, 0); }

// The outlines the page sends (bands and alarm sectors), handed straight to the PDF context by
// a root that only replays them: the PDF writer's own cost of what the chart prints.
class OutlineRoot : public CGRoot {
 public:
  OutlineRoot(CGCore* parent, const Capture* capture)
      : CGRoot(parent, 0, 3, 1, RGB(64, 64, 64), nullptr, 0), capture_(capture) {}
  void Print(CDC* dc, CPrintInfo* info) override {
    CGRoot::Print(dc, info);
    ScalePrintLayoutAll(CGGetPrintScale());
  }
  void ScalePrintLayout(int k) override {
    SetPrintRect(CGRect64(0, 0, GetWidth() * k, GetHeight() * k));
    CGPrimitive::ScalePrintLayout(k);
  }
  void PrintDraw(CDC* dc, CPrintInfo*) override {
    CPen pen(PS_SOLID, 1, RGB(255, 0, 0));
    CBrush brush(RGB(255, 0, 0));
    CPen* oldPen = dc->SelectObject(&pen);
    CBrush* oldBrush = dc->SelectObject(&brush);
    for (const auto& p : capture_->polygons) dc->Polygon(p.data(), static_cast<int>(p.size()));
    for (const auto& l : capture_->lines) dc->Polyline(l.data(), static_cast<int>(l.size()));
    dc->SelectObject(oldPen);
    dc->SelectObject(oldBrush);
  }

 private:
  const Capture* capture_;
};

void BM_PrintPage10OutlinesStraight(benchmark::State& state) {
  test::UsePinnedFonts();
  std::string folder = (std::filesystem::temp_directory_path() / "circle_bench_XXXXXX").string();
  if (!mkdtemp(folder.data())) {
    state.SkipWithError("no temporary folder");
    return;
  }
  const std::string pdf = folder + "/page.pdf";
  Capture capture;
  {
    test::TestScreen host(test::TestScreen::Options{.client = {kSize, kSize + 21}});
    host.Show<PrintRoot>(10);
    IGraphDrawObserver* previous = CGSetGraphDrawObserver(&capture);
    host.PrintToPdf(pdf);
    CGSetGraphDrawObserver(previous);
  }
  test::TestScreen host(test::TestScreen::Options{.client = {kSize, kSize + 21}});
  host.Show<OutlineRoot>(&capture);
  for (auto _ : state) {
    if (host.PrintToPdf(pdf) != 1) state.SkipWithError("the page did not print");
  }
  size_t points = 0;
  for (const auto& p : capture.polygons) points += p.size();
  state.counters["polygons"] = static_cast<double>(capture.polygons.size());
  state.counters["outline_points"] = static_cast<double>(points);
  std::error_code error;
  state.counters["pdf_bytes"] = static_cast<double>(std::filesystem::file_size(pdf, error));
  std::filesystem::remove_all(folder, error);
}

BENCHMARK(BM_PrintPage10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrintEmptyPage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrintPage10OutlinesStraight)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MinMax50)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MinMax50OutlinesStraight)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MinMax50ReadsAlone)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Values10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Values10PolylinesStraight)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Values10ReadsAlone)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AlarmRings50)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AlarmRings50PolygonsStraight)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AlarmRings50ReadsAlone)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ost
