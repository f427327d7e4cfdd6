// The graph layer on a 1920 x 1080 screen with 50 fake channels over one shared array of 10^7
// samples, each figure beside its floor in the same run:
// - a full repaint of the plot at zoom 1 (polylines) and at zoom 1000 (min/max columns), alarm
//   rows off, beside the same point lists and column lines drawn straight through the context;
// - a 1-pixel scroll (shift and strip repaint, the time axis and band, the copy to the window)
//   beside one BitBlt of the whole window;
// - one step of a cursor drag, beside the same BitBlt;
// - a band of 10,000 marks spread over the data painted, beside a walk of 10,000 tree nodes.
// Targets: repaints at most 40 ms, the scroll 5 ms, the drag step 2 ms, the band 5 ms.
//
//   ./build/bench/graph_bench
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "graph/Axis.h"
#include "graph/Graph.h"
#include "graph/GraphCursor.h"
#include "graph/GraphData.h"
#include "graph/GraphDraw.h"
#include "graph/GraphScreen.h"
#include "graph/Mark.h"
#include "graph/TimeAxis.h"
#include "graph/Trip.h"
#include "tests/support/graph/FakeChannel.h"
#include "tests/support/screen/PinnedFonts.h"
#include "tests/support/screen/fixture/ScreenFixture.h"
#include "ui/framework/Draw.h"

namespace ost {
namespace {

constexpr int kWidth = 1920, kHeight = 1080, kChannels = 50;
constexpr int64_t kSamples = 10000000;

class BenchRoot : public CGRoot {
 public:
  explicit BenchRoot(CGCore* parent) : CGRoot(parent, 0, 3, 1, RGB(64, 64, 64), nullptr, 0) {}
  void Build() override {
    store = std::make_shared<test::SampleStore>();
    store->values.resize(kSamples);
    for (int64_t i = 0; i < kSamples; ++i) {
      store->values[static_cast<size_t>(i)] =
          50 + 40 * std::sin(static_cast<double>(i) * 0.013) + 5 * std::sin(static_cast<double>(i) * 0.71);
    }
    store->BuildIndex();
    graph = new CGGraph(this, 1, 3, 0, 0, kWidth, kHeight, 0, 16, 12);
    plot = new CGGraphScreen(graph, 2, 3, 0x02808080, 0x02202020, static_cast<int>(kSamples));
    bar = new CGHScrollBar(graph, 3, 3, 0, 0, 10, 16, 16);
    bar->CreateParts(1);
    time = new CGTrendAxis(graph, 4, 3, 0, 0, 10, 5, CG_WHITE, 0, 0);
    marks = new CGMarkManager(graph, 5, 3, 1, 1, 10, 18);
    new CGTripManager(graph, 6, 3, 0, 0, 40, 10, 3);
    for (int c = 0; c < kChannels; ++c) {
      auto* axis = new CGYAxis(graph, 10 + c, c == 0 ? 3 : 2, 0, 20, 5, kHeight - 100, RGB(255, 255, 0));
      axis->SetRange(-100.0 + c, 200.0 + c);
      channels.push_back(std::make_unique<test::FakeChannel>(store));
      new CGGraphData(plot, 100 + c, 3, 1, time, axis, channels.back().get(), RGB(40 + 4 * c, 255 - 4 * c, 128));
    }
    cursor = new CGGraphCursor(plot, 8, 3);
    cursor->SetDataCount(kSamples);
  }
  void Layout() override {
    if (graph) graph->SetSize(GetWidth(), GetHeight());
  }
  std::shared_ptr<test::SampleStore> store;
  std::vector<std::unique_ptr<test::FakeChannel>> channels;
  CGGraph* graph = nullptr;
  CGGraphScreen* plot = nullptr;
  CGHScrollBar* bar = nullptr;
  CGTrendAxis* time = nullptr;
  CGMarkManager* marks = nullptr;
  CGGraphCursor* cursor = nullptr;
};

struct Screen {
  Screen() {
    test::UsePinnedFonts();
    screen = std::make_unique<test::TestScreen>(
        test::TestScreen::Options{.client = {kWidth, kHeight}, .at = {0, 0}, .screen = {2560, 1440}});
    root = screen->Show<BenchRoot>();
  }
  void Zoom(int zoom) {
    root->time->SetZoom(zoom);
    root->graph->LayoutAll();
    root->graph->ScrollToX(root->plot->GetContentSize().cx / 2);
    root->bar->SetValue(root->plot->GetScrollPosition().x);
  }
  std::unique_ptr<test::TestScreen> screen;
  BenchRoot* root = nullptr;
};

Screen& TheScreen() {
  static Screen s;
  return s;
}

// What a paint sends: the polylines and the column lines, in order.
class Capture : public IGraphDrawObserver {
 public:
  void OnPolyline(CDC*, const POINT* points, int count) override { lines.emplace_back(points, points + count); }
  std::vector<std::vector<POINT>> lines;
};

void RepaintAtZoom(benchmark::State& state, int zoom) {
  Screen& s = TheScreen();
  s.Zoom(zoom);
  CDC* back = s.root->GetBackDC();
  for (auto _ : state) s.root->plot->Paint(back);
}

void BM_FullRepaintZoom1(benchmark::State& state) { RepaintAtZoom(state, 1); }
void BM_FullRepaintZoom1000(benchmark::State& state) { RepaintAtZoom(state, 1000); }
BENCHMARK(BM_FullRepaintZoom1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullRepaintZoom1000)->Unit(benchmark::kMillisecond);

// The floor: the same polylines straight through the context, after the same background fill.
void BM_PointListsStraightZoom1(benchmark::State& state) {
  Screen& s = TheScreen();
  s.Zoom(1);
  CDC* back = s.root->GetBackDC();
  Capture capture;
  IGraphDrawObserver* previous = CGSetGraphDrawObserver(&capture);
  s.root->plot->Paint(back);
  CGSetGraphDrawObserver(previous);
  RECT r;
  s.root->plot->GetRectInRoot(&r);
  CPen pen;
  CGCreatePen(1, RGB(0, 255, 0), &pen);
  for (auto _ : state) {
    CGSetClipRect(back, r);
    back->FillSolidRect(r, RGB(32, 32, 32));
    CPen* old = back->SelectObject(&pen);
    for (const auto& line : capture.lines) back->Polyline(line.data(), static_cast<int>(line.size()));
    back->SelectObject(old);
  }
  state.counters["polylines"] = static_cast<double>(capture.lines.size());
  state.counters["plot_width"] = static_cast<double>(s.root->plot->GetWidth());
}
BENCHMARK(BM_PointListsStraightZoom1)->Unit(benchmark::kMillisecond);

// The floor at zoom 1000: the one-column rectangles of each channel's columns, straight through
// the context's batch fill, a channel at a time (the min/max values found before the loop).
void BM_ColumnLinesStraightZoom1000(benchmark::State& state) {
  Screen& s = TheScreen();
  s.Zoom(1000);
  CDC* back = s.root->GetBackDC();
  RECT r;
  s.root->plot->GetRectInRoot(&r);
  std::vector<std::vector<RECT>> columns(kChannels);
  const int64_t first = s.root->time->XToIndex(s.root->plot->GetScrollPosition().x);
  for (int c = 0; c < kChannels; ++c) {
    for (int x = r.left; x < r.right; ++x) {
      double mn = 0, mx = 0;
      int st = 0;
      s.root->channels[0]->GetRangeMinMax(first + (x - r.left) * 1000, first + (x - r.left) * 1000 + 1000, &mn, &mx,
                                          &st);
      const int a = r.top + static_cast<int>(mn) * 3, b = r.top + static_cast<int>(mx) * 3;
      columns[static_cast<size_t>(c)].push_back(RECT{x, std::min(a, b), x + 1, std::max(a, b)});
    }
  }
  CPen pen;
  CGCreatePen(1, RGB(0, 255, 0), &pen);
  for (auto _ : state) {
    CGSetClipRect(back, r);  // as the plot's paint clips to its visible rectangle
    back->FillSolidRect(r, RGB(32, 32, 32));
    CPen* old = back->SelectObject(&pen);
    for (const std::vector<RECT>& channel : columns)
      back->FillSolidRects(channel.data(), channel.size(), RGB(0, 255, 0));
    back->SelectObject(old);
  }
}
BENCHMARK(BM_ColumnLinesStraightZoom1000)->Unit(benchmark::kMillisecond);

void BM_ScrollOnePixel(benchmark::State& state) {
  Screen& s = TheScreen();
  s.Zoom(1);
  int64_t x = s.root->plot->GetScrollPosition().x;
  int sign = 1;
  for (auto _ : state) {
    s.root->BeginDraw();
    x += sign;
    sign = -sign;
    s.root->bar->SetValue(x);
    s.root->graph->ScrollToX(x);
    s.root->EndDraw();
  }
}
BENCHMARK(BM_ScrollOnePixel)->Unit(benchmark::kMillisecond);

void BM_CursorDragStep(benchmark::State& state) {
  Screen& s = TheScreen();
  s.Zoom(1);
  const int64_t x0 = s.root->plot->GetScrollPosition().x + 400;
  s.root->BeginDraw();
  s.root->cursor->OnLButtonDown(0, CGPoint64(x0, 100));
  s.root->EndDraw();
  int step = 0;
  for (auto _ : state) {
    s.root->BeginDraw();
    s.root->cursor->OnMouseMove(0, CGPoint64(x0 + (step++ % 200), 100));
    s.root->EndDraw();
  }
  s.root->BeginDraw();
  s.root->cursor->OnLButtonUp(0, CGPoint64(x0, 100));
  s.root->EndDraw();
}
BENCHMARK(BM_CursorDragStep)->Unit(benchmark::kMillisecond);

// The floor of the scroll and the drag step: one copy of the whole window.
void BM_FullWindowBitBlt(benchmark::State& state) {
  Screen& s = TheScreen();
  CDC* back = s.root->GetBackDC();
  for (auto _ : state) {
    CDC* window = s.root->BeginDraw();
    if (window) window->BitBlt(0, 0, kWidth, kHeight, back, 0, 0, SRCCOPY);
    s.root->EndDraw();
  }
}
BENCHMARK(BM_FullWindowBitBlt)->Unit(benchmark::kMillisecond);

void BM_MarkBandOf10000(benchmark::State& state) {
  Screen& s = TheScreen();
  s.Zoom(1);
  if (s.root->marks->GetMarkCount() == 0) {
    // Spread over the whole data, as the marks of a long recording are: the band walks them
    // all and draws the few in view.
    for (int i = 0; i < 10000; ++i) {
      s.root->marks->AddMarkToGroup(-1, static_cast<int64_t>(i) * (kSamples / 10000), CString(u"M"), RGB(255, 255, 0));
    }
  }
  CDC* back = s.root->GetBackDC();
  for (auto _ : state) s.root->marks->Paint(back);
}
BENCHMARK(BM_MarkBandOf10000)->Unit(benchmark::kMillisecond);

void BM_WalkOf10000Nodes(benchmark::State& state) {
  CGCore list;
  for (int i = 0; i < 10000; ++i) new CGCore(&list, i);
  for (auto _ : state) {
    int64_t sum = 0;
    for (CGCore* c = list.GetFirstChild(); c; c = c->GetNextSibling()) sum += c->GetId();
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_WalkOf10000Nodes)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ost
