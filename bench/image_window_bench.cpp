// The message image window repainting a 4000 x 3000 picture shown at 1000 x 800 (the whole
// window: band, buttons, frame, area and the picture), beside its floor in the same run: one blit
// of 1000 x 800 pixels between two memory contexts. The picture is scaled once for the size, so
// a repaint should stay within 2 x the blit.
//
//   ./build/bench/image_window_bench
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "graph/overlays/NgImageInfo.h"
#include "panels/ImageDialog.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/window/HeadlessHost.h"
#include "tests/support/screen/ImageBuilders.h"
#include "ui/framework/RootMaster.h"

namespace ost {
namespace {

struct Scene {
  Scene() {
    master.CreateManagers();
    const std::vector<uint8_t> png =
        test::PngImage(4000, 3000, [](int x, int y) { return RGB(x & 255, y & 255, (x ^ y) & 255); });
    entry = group.AddImage(1, 0, 0, png.data(), static_cast<int64_t>(png.size()), SPreciseTime{0, 0},
                           SPreciseTime{1, 0}, 0.5);
    dialog.Create();
    dialog.Show(entry, RECT{100, 100, 1100, 900});
    host.PumpUntilIdle();
  }
  HeadlessHost host{SIZE{1920, 1200}};
  CGRootMaster master;
  CGNgImageInfoGroup group{nullptr, 0};
  CGNgImageInfo* entry = nullptr;
  CImageDialog dialog{nullptr};
};

Scene& TheScene() {
  static Scene scene;
  return scene;
}

void BM_ImageWindowRepaint(benchmark::State& state) {
  Scene& s = TheScene();
  CGImageRoot* root = s.dialog.GetImageRoot();
  for (auto _ : state) root->PaintToBackBuffer();
  state.counters["scaled"] = root->GetScaleCount();
}
BENCHMARK(BM_ImageWindowRepaint)->Unit(benchmark::kMillisecond);

void BM_BlitFloor(benchmark::State& state) {
  TheScene();
  CDC a, b;
  CBitmap ba, bb;
  a.CreateCompatibleDC(nullptr);
  b.CreateCompatibleDC(nullptr);
  ba.CreateCompatibleBitmap(nullptr, 1000, 800);
  bb.CreateCompatibleBitmap(nullptr, 1000, 800);
  a.SelectObject(&ba);
  b.SelectObject(&bb);
  for (auto _ : state) a.BitBlt(0, 0, 1000, 800, &b, 0, 0, SRCCOPY);
}
BENCHMARK(BM_BlitFloor)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ost
