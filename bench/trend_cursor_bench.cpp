// One step of a dragged trend cursor on a 1,920 x 1,080 plot with 50 shown channels (target
// 2 ms): the old cursor's strip copied back from the back buffer, then the line and 50 heads at
// the new time, each head after an exact read of its channel. Floors in the same run: the same
// 50 exact reads alone, and the same reads with the same blit, line and circles drawn directly
// on the context, without the cursor.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "graph/GraphData.h"
#include "graph/GraphScreen.h"
#include "graph/engine/NgGraphCursor.h"
#include "graph/engine/NgTAxis.h"
#include "graph/engine/NgYAxis.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/GdiObjects.h"
#include "tests/graph/engine/GridChannel.h"

namespace {

using namespace ost;

constexpr int kChannels = 50;
constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr SPreciseTime kOrigin{1'700'000'000, 0.0};

SPreciseTime At(double seconds) { return PreciseTimeAddSeconds(kOrigin, seconds); }

// A black 24-bit memory bitmap selected into its own context. The destructor body puts the old
// bitmap back before the members go, because bitmap is destroyed ahead of dc and must not still be
// selected then.
struct Surface {
  CDC dc;
  CBitmap bitmap;
  CBitmap* old = nullptr;
  Surface() {
    dc.CreateCompatibleDC(nullptr);
    bitmap.CreateDIBSection(kWidth, kHeight, 24);
    old = dc.SelectObject(&bitmap);
    dc.FillSolidRect(RECT{0, 0, kWidth, kHeight}, RGB(0, 0, 0));
  }
  ~Surface() { dc.SelectObject(old); }
};

struct Plot {
  CGGraphScreen screen{nullptr, 0, 3, 0, 0, 0};
  CGNgTAxis axis{nullptr, 0, 3, 0, 0, kWidth, 10, 0};
  CGNgYAxis values{nullptr, 0, 3, 0, 0, 40, kHeight, 0};
  std::vector<std::unique_ptr<test::GridChannel>> channels;
  std::vector<CGNgChannel*> pointers;
  CGNgGraphCursor* cursor = nullptr;
  Surface window, back;

  Plot() {
    screen.SetPosSize(0, 0, kWidth, kHeight);
    // One second per pixel: 1,920 s over 1,920 pixels, so time 600 falls at about x = 600.
    axis.SetVisibleRange(At(0), At(kWidth));
    axis.SetDataRange(At(0), At(1e7));
    values.SetRange(0.0, 1e7);
    cursor = new CGNgGraphCursor(&screen, 0, 3);
    for (int i = 0; i < kChannels; ++i) {
      // Samples lie 1 s apart, so the whole-second times used by the benchmarks fall on the sample
      // grid. The vector owns the channels; pointers holds plain addresses that stay good as it
      // grows.
      channels.push_back(std::make_unique<test::GridChannel>(kOrigin, 1.0, 10'000'000));
      pointers.push_back(channels.back().get());
      new CGGraphData(&screen, 0, 3, 1, nullptr, &values, nullptr, 0);
    }
    cursor->SetTimeAxis(&axis);
    cursor->SetChannels(kChannels, pointers.data());
    cursor->CreateValueBoxes(kChannels);
    std::vector<SNgChannelDisplayState> states(kChannels);
    // State i names channel i, so no two heads read the same channel.
    for (int i = 0; i < kChannels; ++i) states[static_cast<size_t>(i)].channelArrayIndex = i;
    cursor->SetChannelLayout(kChannels, states.data());
    SNgCursorSkin skin;
    skin.lineColour = RGB(255, 255, 0);
    skin.headColour = RGB(0, 255, 255);
    // The skins are set on the class, not on this cursor, so they would outlast the plot; the
    // destructor resets them.
    CGNgGraphCursor::SetSkins(skin, skin);
  }
  ~Plot() { CGNgGraphCursor::ResetSkins(); }
};

void BM_CursorStep50Heads(benchmark::State& state) {
  Plot plot;
  SPreciseTime previous = At(600);
  int step = 0;
  for (auto _ : state) {
    // The time alternates between 900 and 600, starting with 900, so each step moves the cursor
    // 300 pixels and never redraws it in place.
    const SPreciseTime next = At(600 + (++step % 2) * 300);
    // The erase needs the time of the last drawn cursor, which is why previous is updated only
    // after the draw.
    plot.cursor->EraseCursorStrip(&plot.window.dc, &plot.back.dc, previous);
    plot.cursor->DrawCursorAt(&plot.window.dc, next);
    previous = next;
  }
}
BENCHMARK(BM_CursorStep50Heads)->Unit(benchmark::kMicrosecond);

void BM_CursorStepReadsFloor(benchmark::State& state) {
  Plot plot;
  int step = 0;
  for (auto _ : state) {
    const SPreciseTime next = At(600 + (++step % 2) * 300);
    double sum = 0;
    for (const auto& channel : plot.channels) {
      double value = 0;
      uint16_t word = 0;
      channel->GetValueExact(next, value, word);
      sum += value;
    }
    // Keeps the compiler from dropping the sum that the reads feed.
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_CursorStepReadsFloor)->Unit(benchmark::kMicrosecond);

void BM_CursorStepDirectFloor(benchmark::State& state) {
  Plot plot;
  int step = 0;
  // Pixel of time 600, matching the start of the cursor's own benchmark.
  int previousX = 600;
  for (auto _ : state) {
    const SPreciseTime next = At(600 + (++step % 2) * 300);
    // Five columns cover the line and the circles of radius 2 around it: for x = 600, columns 598
    // to 602.
    plot.window.dc.BitBlt(previousX - 2, 0, 5, kHeight, &plot.back.dc, previousX - 2, 0, SRCCOPY);
    const int x = static_cast<int>(plot.axis.PreciseTimeToRootX(next));
    {
      CPen pen(PS_SOLID, 1, RGB(255, 255, 0));
      CPen* old = plot.window.dc.SelectObject(&pen);
      plot.window.dc.MoveTo(x, 0);
      plot.window.dc.LineTo(x, kHeight);
      // The pen is deselected before the block ends and destroys it.
      plot.window.dc.SelectObject(old);
    }
    CPen pen(PS_SOLID, 1, RGB(0, 255, 255));
    CPen* old = plot.window.dc.SelectObject(&pen);
    for (const auto& channel : plot.channels) {
      double value = 0;
      uint16_t word = 0;
      channel->GetValueExact(next, value, word);
      int status = 0;
      const int y = plot.values.ValueToPixelY(value, status);
      // AngleArc first draws a line from the current position to the arc's start, which at angle 0
      // is (x + 2, y). Moving there beforehand leaves no stray line between heads.
      plot.window.dc.MoveTo(x + 2, y);
      plot.window.dc.AngleArc(x, y, 2, 0.0f, 360.0f);
    }
    plot.window.dc.SelectObject(old);
    previousX = x;
  }
}
BENCHMARK(BM_CursorStepDirectFloor)->Unit(benchmark::kMicrosecond);

}  // namespace
