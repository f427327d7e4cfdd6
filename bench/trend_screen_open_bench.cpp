// A data file from its open to the first painted trend screen, beside its load alone, in the
// same run (target: at most 300 ms over the load):
// - the viewer's main frame at 1920 x 1080 on the headless screen opens a builder-made NKT file
//   of about 100 MB (64 min/max 16-bit channels, one display group of 50 of them) with
//   OpenDocumentFile and pumps until the graph window has painted its first trend screen (the
//   graph view made, its root built with the group's tabs, colour overview and waveform area,
//   the data drawn); the document is closed between the iterations, outside the timing;
// - the floor: the same file loaded into a data document alone (reader, blocks, chips), with
//   no window.
// - the graph screen alone at exactly 1920 x 1080 (the frame's child window is smaller): the
//   file loaded into a data document, its graph root made and hosted in a 1920 x 1080 window on
//   the headless screen, pumped until the first paint; beside the same load alone.
// The counters give the file's size and the time the screen adds over the load.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "app/frame/MainFrame.h"
#include "app/views/ViewerGraphView.h"
#include "fileaccess/nkt/NktFileAccess.h"
#include "model/document/DataDoc.h"
#include "platform/TextCodec.h"
#include "platform/gdi/Image.h"
#include "platform/window/HeadlessHost.h"
#include "platform/window/MessageQueue.h"
#include "screens/GraphRoot.h"
#include "ui/framework/RootMaster.h"
#include "ui/framework/ScreenHost.h"
#include "tests/support/NktFileBuilder.h"
#include "tests/support/screen/PinnedFonts.h"

namespace ost {
namespace {

constexpr int kChannels = 64;
// 64 channels x (min, max) x 2 bytes and a status byte x 190,000 scans: about 100 MB.
constexpr int32_t kScans = 190'000;
constexpr RECT kScreen{0, 0, 1920, 1080};

// The frame's placeholder tool-bar strips, written once into a folder of the run's own (removed
// when the run ends).
struct SStripFolder {
  std::string path;
  SStripFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "trend_screen_open_bench.XXXXXX").string();
    if (!mkdtemp(pattern.data())) return;
    path = pattern;
    const std::string script = std::string(OST_SOURCE_DIR) + "/resources/make_toolbar_placeholders.py";
    if (std::system(("/usr/bin/python3 '" + script + "' '" + path + "'").c_str()) != 0) path.clear();
  }
  ~SStripFolder() {
    std::error_code ignored;
    if (!path.empty()) std::filesystem::remove_all(path, ignored);
  }
};

struct STrendFile {
  STrendFile() {
    test::NktFileSpec spec = test::LargeNktFile(1, kChannels);
    for (test::NktChannelSpec& c : spec.channels) c.format = 2;
    spec.data.kind = kNktMinMaxDataKind;
    spec.data.scans = kScans;
    test::NktGroupSpec group;
    group.info.name = "Plant";
    for (int i = 0; i < 50 && i < kChannels; ++i) group.places.push_back(spec.channels[static_cast<size_t>(i)].key);
    spec.groups = std::vector<test::NktGroupSpec>{group};
    const std::vector<uint8_t> bytes = test::BuildNktFile(spec);
    size = bytes.size();
    path = (std::filesystem::temp_directory_path() / ("trend_screen_open_bench_" + std::to_string(::getpid()) + ".tsd"))
               .string();
    test::WriteFile(path.c_str(), bytes);
    wide = CString(Utf8ToUtf16(path));
  }
  ~STrendFile() { std::remove(path.c_str()); }
  size_t size = 0;
  std::string path;
  CString wide;
};

const STrendFile& TheFile() {
  static const STrendFile file;
  return file;
}

double g_loadMs = 0;

// The floor: the load alone.
void BM_LoadAlone(benchmark::State& state) {
  const STrendFile& file = TheFile();
  double total = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    CGDataDoc doc;
    doc.NewDocument();
    if (!doc.OpenFile(file.wide.c_str())) state.SkipWithError("the load failed");
    benchmark::DoNotOptimize(doc.GetDataCount());
    total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  }
  g_loadMs = total / static_cast<double>(state.iterations());
  state.counters["file_MB"] = static_cast<double>(file.size) / 1e6;
}
BENCHMARK(BM_LoadAlone)->Unit(benchmark::kMillisecond)->Iterations(3);

// Runs before the frame's benchmark: the frame's skins keep bitmaps of the frame's own root
// master, which goes with the frame.
void BM_LoadAndFirstGraphScreen1920x1080(benchmark::State& state) {
  const STrendFile& file = TheFile();
  test::UsePinnedFonts();
  std::unique_ptr<CGRootMaster> master;
  if (!CGRootMaster::GetInstance()) {
    master = std::make_unique<CGRootMaster>();
    master->CreateManagers();
  }
  InstallGraphRootPorts();
  HeadlessHost host{SIZE{kScreen.right, kScreen.bottom}};
  double total = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    auto doc = std::make_unique<CGDataDoc>();
    doc->NewDocument();
    if (!doc->OpenFile(file.wide.c_str())) {
      state.SkipWithError("the load failed");
      break;
    }
    CGGraphRoot* root = CreateGraphRoot(doc.get(), 0, CG_STATE_ACTIVE, nullptr, nullptr, 0);
    CGHostOptions options;
    options.ownsRoot = true;
    HWND window = root ? CGCreateScreenHost(root, kScreen, options) : nullptr;
    if (!window) {
      state.SkipWithError("no graph screen");
      break;
    }
    host.PumpUntilIdle();
    total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    state.PauseTiming();
    DestroyWindow(window);
    host.PumpUntilIdle();
    doc.reset();
    state.ResumeTiming();
  }
  const double ms = state.iterations() ? total / static_cast<double>(state.iterations()) : 0;
  state.counters["file_MB"] = static_cast<double>(file.size) / 1e6;
  state.counters["load_and_screen_ms"] = ms;
  state.counters["load_alone_ms"] = g_loadMs;
  state.counters["screen_over_load_ms"] = ms - g_loadMs;
}
BENCHMARK(BM_LoadAndFirstGraphScreen1920x1080)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_OpenToFirstTrendScreen(benchmark::State& state) {
  const STrendFile& file = TheFile();
  static const SStripFolder strips;
  test::UsePinnedFonts();
  SetResourceFolder(CString(Utf8ToUtf16(strips.path)));
  HeadlessHost host{SIZE{kScreen.right, kScreen.bottom}};
  double total = 0;
  RECT graph{};
  {
    CMainFrame frame;
    if (!frame.Create(kScreen)) {
      state.SkipWithError("no frame");
      return;
    }
    host.PumpUntilIdle();
    for (auto _ : state) {
      const auto start = std::chrono::steady_clock::now();
      if (frame.OpenDocumentFile(file.wide) != EOpenResult::kOpened) {
        state.SkipWithError("the file did not open");
        break;
      }
      host.PumpUntilIdle();
      const int active = frame.Client().ActiveIndex();
      auto* view = active < 0 ? nullptr : dynamic_cast<CViewerGraphView*>(frame.Client().Child(size_t(active)).view);
      if (!view || !view->IsPainted()) {
        state.SkipWithError("no painted trend screen");
        break;
      }
      GetClientRect(view->GetSafeHwnd(), &graph);
      total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
      state.PauseTiming();
      while (frame.DocumentCount() > 0) frame.CloseDocument(0);
      host.PumpUntilIdle();
      state.ResumeTiming();
    }
  }
  host.PumpUntilIdle();
  MSG quit;
  PeekMessage(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
  const double openMs = state.iterations() ? total / static_cast<double>(state.iterations()) : 0;
  state.counters["file_MB"] = static_cast<double>(file.size) / 1e6;
  state.counters["open_ms"] = openMs;
  state.counters["load_alone_ms"] = g_loadMs;
  state.counters["screen_over_load_ms"] = openMs - g_loadMs;
  state.counters["graph_w"] = graph.right - graph.left;
  state.counters["graph_h"] = graph.bottom - graph.top;
}
BENCHMARK(BM_OpenToFirstTrendScreen)->Unit(benchmark::kMillisecond)->Iterations(3);


}  // namespace
}  // namespace ost
