// The resident size a frame pays for its four hidden analysis panels (statistics, cursor values,
// dual cursor, message image), measured beside the same frame before they are made, in the same
// run; the panels hold no back buffer until their first paint, so making them should cost little
// next to a painted panel's buffer. Reported in KB (from /proc/self/statm): the frame alone, the
// frame with the hidden panels, the difference, and what the first paints add on top.
//
//   ./build/bench/panel_memory_bench
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "panels/CalculateDialog.h"
#include "panels/CursorDialog.h"
#include "panels/DualCursorRoot.h"
#include "panels/ImageDialog.h"
#include "platform/window/HeadlessHost.h"
#include "platform/window/Painting.h"
#include "tests/support/screen/PinnedFonts.h"
#include "ui/framework/RootMaster.h"

namespace ost {
namespace {

// The resident size in KB.
double ResidentKb() {
  long pages = 0, resident = 0;
  FILE* f = std::fopen("/proc/self/statm", "r");
  if (!f) return -1;
  const int read = std::fscanf(f, "%ld %ld", &pages, &resident);
  std::fclose(f);
  return read == 2 ? static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1024.0 : -1;
}

void Paint(HeadlessHost& host, HWND hwnd) {
  InvalidateRect(hwnd, nullptr, true);
  UpdateWindow(hwnd);
  host.PumpUntilIdle();
}

struct Panels {
  explicit Panels(HWND frame) : statistics(frame), cursor(frame), dual(frame), image(frame) {
    if (!statistics.Create() || !cursor.Create() || !dual.Create() || !image.Create()) std::abort();
  }
  bool AnyBackBuffer() const {
    return statistics.GetCalculateRoot()->GetBackDC() || cursor.GetCursorRoot()->GetBackDC() ||
           dual.GetDualRoot()->GetBackDC() || image.GetImageRoot()->GetBackDC();
  }
  CCalculateDialog statistics;
  CCursorDialog cursor;
  CDualCursorDialog dual;
  CImageDialog image;
};

void BM_HiddenPanelsResidentSize(benchmark::State& state) {
  test::UsePinnedFonts();
  HeadlessHost host{SIZE{1920, 1200}};
  CGRootMaster master;
  master.CreateManagers();
  static const bool registered = [] {
    WNDCLASS cls;
    cls.lpfnWndProc = &DefWindowProc;
    cls.lpszClassName = u"OstBenchFrame";
    return RegisterClass(cls);
  }();
  if (!registered) std::abort();
  HWND frame = CreateWindowEx(0, u"OstBenchFrame", u"frame", WS_POPUP | WS_VISIBLE, 0, 0, 1200, 720, nullptr, 0, nullptr);
  host.PumpUntilIdle();
  // One set made and dropped first, so that what is loaded once (fonts, skins, code pages) is
  // not counted as the panels'.
  { Panels warm(frame); }
  host.PumpUntilIdle();
  double before = 0, made = 0, painted = 0;
  bool buffers = false;
  for (auto _ : state) {
    before = ResidentKb();
    auto panels = std::make_unique<Panels>(frame);
    host.PumpUntilIdle();
    made = ResidentKb();
    buffers = panels->AnyBackBuffer();
    state.PauseTiming();
    panels->statistics.Restore();
    panels->cursor.Restore();
    panels->dual.ShowPanel();
    for (HWND hwnd : {panels->statistics.GetSafeHwnd(), panels->cursor.GetSafeHwnd(), panels->dual.GetSafeHwnd()})
      Paint(host, hwnd);
    painted = ResidentKb();
    panels.reset();
    host.PumpUntilIdle();
    state.ResumeTiming();
  }
  if (buffers) state.SkipWithError("a hidden panel holds a back buffer");
  DestroyWindow(frame);
  host.PumpUntilIdle();
  state.counters["frame_kb"] = before;
  state.counters["with_hidden_panels_kb"] = made;
  state.counters["panels_kb"] = made - before;
  state.counters["first_paints_add_kb"] = painted - made;
}
BENCHMARK(BM_HiddenPanelsResidentSize)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ost
