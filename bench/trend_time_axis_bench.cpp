// The trend time axis over a 1,920-pixel plot, 1,080 rows high: its own grid (major and minor
// lines) and its strip of tick labels, date and span boxes, for steps and spans from 0.05 s over
// ten seconds to 0.05 s over a year (a step so dense that nothing is drawn). Each case is
// measured beside its floor in the same run: the same number of full-height lines and label
// texts drawn straight on the context (the counts taken from the axis's own labels).
// Target: any step and span at most 1 ms.
//
//   ./build/bench/trend_time_axis_bench
#include <benchmark/benchmark.h>

#include <vector>

#include "graph/engine/NgTAxis.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/GdiObjects.h"
#include "ui/framework/RootMaster.h"

namespace ost {
namespace {

constexpr int kWidth = 1920, kHeight = 1080;

struct Case {
  double span;
  double step;
};
constexpr Case kCases[] = {
    {10, 0.05}, {3600, 60}, {86400, 3600}, {7 * 86400, 86400}, {365 * 86400.0, 30 * 86400.0}, {365 * 86400.0, 0.05},
};

SPreciseTime At(double seconds) { return PreciseTimeAddSeconds(SPreciseTime{1700000000, 0.0}, seconds); }

struct Scene {
  explicit Scene(const Case& c) {
    master.CreateManagers();
    axis.SetVisibleRange(At(0), At(c.span));
    axis.SetDataRange(At(0), At(c.span));
    axis.SetTickStep(c.step);
    axis.SetGridShown(true);
    dc.CreateCompatibleDC(nullptr);
    bitmap.CreateDIBSection(kWidth, kHeight + 40, 24);
    old = dc.SelectObject(&bitmap);
    axis.CollectLabels(0, kWidth, 1700000000.0, 1700000000.0 + c.span, c.step, false, &labels);
    axis.CollectScreenGrid(&majors, &minors);
  }
  ~Scene() { dc.SelectObject(old); }
  CGRootMaster master;
  CGNgTAxis axis{nullptr, 0, 3, 0, kHeight, kWidth, 40, 0};
  CDC dc;
  CBitmap bitmap;
  CBitmap* old = nullptr;
  std::vector<SNgTickLabel> labels;
  std::vector<SNgGridLine> majors, minors;
};

void BM_GridAndLabels(benchmark::State& state) {
  Scene scene(kCases[state.range(0)]);
  for (auto _ : state) {
    scene.axis.DrawOwnGrid(&scene.dc, 0, kHeight);
    scene.axis.Draw(&scene.dc);
  }
  state.counters["labels"] = static_cast<double>(scene.labels.size());
  state.counters["lines"] = static_cast<double>(scene.majors.size() + scene.minors.size());
}
BENCHMARK(BM_GridAndLabels)->DenseRange(0, 5)->Unit(benchmark::kMicrosecond);

// Floor: the axis's own grid lines (major and minor) at full height and its label texts, drawn
// straight.
void BM_GridAndLabelsFloor(benchmark::State& state) {
  Scene scene(kCases[state.range(0)]);
  CPen pen(PS_SOLID, 1, RGB(90, 90, 90));
  for (auto _ : state) {
    CPen* previous = scene.dc.SelectObject(&pen);
    for (const auto* lines : {&scene.majors, &scene.minors})
      for (const SNgGridLine& line : *lines) {
        scene.dc.MoveTo(static_cast<int>(line.x), 0);
        scene.dc.LineTo(static_cast<int>(line.x), kHeight);
      }
    for (const SNgTickLabel& label : scene.labels) scene.dc.TextOut(static_cast<int>(label.x), kHeight + 4, label.text);
    scene.dc.SelectObject(previous);
  }
}
BENCHMARK(BM_GridAndLabelsFloor)->DenseRange(0, 5)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ost
