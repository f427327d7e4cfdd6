// The trend value axis on a 1,920 x 1,080 plot: its scale strip (labels, ticks, axis line) and
// its grid across the plot, for steps and spans of every kind (target: 1 ms each), each beside
// its floor in the same run: the same number of full-width lines and label texts drawn straight
// on the context, without the axis's steps, mapping and formats. The counts come from the
// axis's own picture (inked grid rows, label runs), so the floor does the drawing the axis does.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "graph/engine/NgYAxis.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/GdiObjects.h"
#include "ui/framework/Draw.h"
#include "ui/framework/RootMaster.h"

namespace {

using namespace ost;

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kAxisLeft = 100, kAxisWidth = 60;
constexpr int kPlotLeft = kAxisLeft + kAxisWidth;
constexpr COLORREF kWhite = RGB(255, 255, 255);

struct Case {
  const char* name;
  int kind;
  double lower, upper;
  int density;
  int customOn;
  double custom;
  int exponent;
};

const Case kCases[] = {
    {"linear 0..100, dense", kNgScaleLinear, 0, 100, 4, 0, 1, 0},
    {"linear 1e-9 span", kNgScaleLinear, 1.0, 1.0 + 1e-9, 2, 0, 1, 0},
    {"linear +-1e16, exponent", kNgScaleLinear, -1e16, 1e16, 3, 0, 1, 1},
    {"reversed 500..-500", kNgScaleLinear, 500, -500, 2, 0, 1, 0},
    {"custom step far below a pixel", kNgScaleLinear, 0, 1e6, 2, 1, 1e-3, 0},
    {"log 1e-30..1e30", kNgScaleLog, 1e-30, 1e30, 0, 0, 1, 0},
    {"log 0.001..1000", kNgScaleLog, 0.001, 1000, 0, 0, 1, 0},
    {"two-state", kNgScaleTwoState, 0, 1, 0, 0, 1, 0},
};

struct Scene {
  CGRootMaster master;
  CDC dc;
  CBitmap bitmap;
  CBitmap* old = nullptr;
  std::unique_ptr<CGNgYAxis> axis;
  int lines = 0, labels = 0;

  explicit Scene(const Case& c) {
    master.CreateManagers();
    dc.CreateCompatibleDC(nullptr);
    bitmap.CreateDIBSection(kWidth, kHeight, 24);
    old = dc.SelectObject(&bitmap);
    axis = std::make_unique<CGNgYAxis>(nullptr, 0, 3, kAxisLeft, 0, kAxisWidth, kHeight, 0x02000000);
    axis->SetExpandedState(kNgAxisExpanded);
    axis->SetScaleKind(c.kind);
    axis->SetExponentFormat(c.exponent);
    axis->SetCustomStep(c.customOn, c.custom);
    axis->SetGridDensity(c.density);
    axis->SetRange(c.lower, c.upper);
    axis->UpdateLabelFormat();
    // What the axis draws, counted from its picture: grid rows at a plot column, label runs
    // left of the strip.
    dc.FillSolidRect(RECT{0, 0, kWidth, kHeight}, kWhite);
    Draw();
    bool inRun = false;
    for (int y = 0; y < kHeight; ++y) {
      lines += (dc.GetPixel(1000, y) & 0xFFFFFF) != kWhite;
      bool ink = false;
      for (int x = kAxisLeft; x < kAxisLeft + kAxisWidth - 6 && !ink; ++x)
        ink = (dc.GetPixel(x, y) & 0xFFFFFF) != kWhite;
      if (ink && !inRun) ++labels;
      inRun = ink;
    }
  }
  ~Scene() { dc.SelectObject(old); }
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  void Draw() {
    const RECT strip{kAxisLeft + kAxisWidth - 6, 0, kAxisLeft + kAxisWidth, kHeight};
    axis->DrawScale(&dc, strip, 0x02000000);
    axis->DrawOwnGrid(&dc, kPlotLeft, kWidth);
  }

  // The same lines and texts straight on the context.
  void DrawFloor() {
    CPen pen(PS_SOLID, 1, RGB(128, 128, 128));
    CPen* oldPen = dc.SelectObject(&pen);
    for (int i = 0; i < lines; ++i) {
      const int y = static_cast<int>(static_cast<int64_t>(i) * (kHeight - 1) / std::max(lines, 1));
      dc.MoveTo(kPlotLeft, y);
      dc.LineTo(kWidth, y);
      dc.MoveTo(kAxisLeft + kAxisWidth - 6, y);
      dc.LineTo(kAxisLeft + kAxisWidth, y);
    }
    dc.MoveTo(kAxisLeft + kAxisWidth - 1, 0);
    dc.LineTo(kAxisLeft + kAxisWidth - 1, kHeight - 1);
    dc.SelectObject(oldPen);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextAlign(TA_BOTTOM | TA_RIGHT);
    for (int i = 0; i < labels; ++i) {
      const int y = 10 + static_cast<int>(static_cast<int64_t>(i) * (kHeight - 20) / std::max(labels, 1));
      dc.TextOut(kAxisLeft + kAxisWidth - 6, y, CString(u"-12.50"));
    }
  }
};

void BM_ValueAxisScaleAndGrid(benchmark::State& state) {
  const Case& c = kCases[state.range(0)];
  Scene scene(c);
  for (auto _ : state) scene.Draw();
  state.SetLabel(c.name);
  state.counters["lines"] = scene.lines;
  state.counters["labels"] = scene.labels;
}
BENCHMARK(BM_ValueAxisScaleAndGrid)->DenseRange(0, std::size(kCases) - 1)->Unit(benchmark::kMicrosecond);

void BM_ValueAxisScaleAndGridFloor(benchmark::State& state) {
  const Case& c = kCases[state.range(0)];
  Scene scene(c);
  for (auto _ : state) scene.DrawFloor();
  state.SetLabel(c.name);
  state.counters["lines"] = scene.lines;
  state.counters["labels"] = scene.labels;
}
BENCHMARK(BM_ValueAxisScaleAndGridFloor)->DenseRange(0, std::size(kCases) - 1)->Unit(benchmark::kMicrosecond);

}  // namespace
