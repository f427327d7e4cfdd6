// A display-group switch in the viewer's main frame, with all four windows of the document open
// beside the same switch with the graph window alone, in the same run (target: within 100 ms):
// the 1200 x 720 frame on the headless screen holds a builder-made NKT file of 50 min/max
// channels at one-second scans for ten hours in two display groups of all 50 channels (the
// second in reverse order); a click on the other group's tab of the graph window makes it the
// document's current group (every window of the document rebinds its channels) and the frame is
// pumped until every paint is done.
//
//   ./build/bench/frame_group_switch_bench
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "app/frame/MainFrame.h"
#include "app/commands/ViewCommands.h"
#include "model/document/DataDoc.h"
#include "platform/TextCodec.h"
#include "platform/gdi/Image.h"
#include "platform/window/HeadlessHost.h"
#include "platform/window/MessageQueue.h"
#include "screens/GraphRoot.h"
#include "tests/support/NktFileBuilder.h"
#include "tests/support/screen/PinnedFonts.h"
#include "ui/framework/PageController.h"

namespace ost {
namespace {

constexpr int kChannels = 50;
constexpr int32_t kScans = 36'000;
constexpr RECT kFrameRect{0, 0, 1200, 720};

// The frame's placeholder tool-bar strips and the file, written once into a folder of the run's
// own (removed when the run ends).
struct SFixture {
  std::string folder;
  CString file;
  SFixture() {
    std::string pattern = (std::filesystem::temp_directory_path() / "frame_group_switch_bench.XXXXXX").string();
    if (!mkdtemp(pattern.data())) return;
    folder = pattern;
    const std::string script = std::string(OST_SOURCE_DIR) + "/resources/make_toolbar_placeholders.py";
    if (std::system(("/usr/bin/python3 '" + script + "' '" + folder + "'").c_str()) != 0) return;
    test::NktFileSpec spec = test::LargeNktFile(1, kChannels);
    for (test::NktChannelSpec& c : spec.channels) {
      c.format = 2;
      c.disp.groupFlag = 1;
    }
    spec.data.kind = kNktMinMaxDataKind;
    spec.data.interval = 1000;
    spec.data.scans = kScans;
    test::NktGroupSpec forward, backward;
    forward.info.number = 1;
    forward.info.name = "Forward";
    backward.info.number = 2;
    backward.info.name = "Backward";
    for (int i = 0; i < kChannels; ++i) {
      forward.places.push_back(spec.channels[static_cast<size_t>(i)].key);
      backward.places.push_back(spec.channels[static_cast<size_t>(kChannels - 1 - i)].key);
    }
    spec.groups = std::vector<test::NktGroupSpec>{forward, backward};
    const std::string path = folder + "/fifty.tsd";
    if (test::WriteFile(path.c_str(), test::BuildNktFile(spec))) file = CString(Utf8ToUtf16(path));
  }
  ~SFixture() {
    std::error_code ignored;
    if (!folder.empty()) std::filesystem::remove_all(folder, ignored);
  }
};

const SFixture& Fixture() {
  static const SFixture fixture;
  return fixture;
}

void BM_GroupSwitch(benchmark::State& state) {
  const SFixture& fixture = Fixture();
  if (fixture.file.IsEmpty()) {
    state.SkipWithError("no fixture file");
    return;
  }
  test::UsePinnedFonts();
  SetResourceFolder(CString(Utf8ToUtf16(fixture.folder)));
  HeadlessHost host{SIZE{1280, 800}};
  const bool allFour = state.range(0) != 0;
  {
    CMainFrame frame;
    if (!frame.Create(kFrameRect) || frame.OpenDocumentFile(fixture.file) != EOpenResult::kOpened) {
      state.SkipWithError("no frame with the file");
      return;
    }
    host.PumpUntilIdle();
    if (allFour)
      for (UINT id : {kCmdViewSheet, kCmdViewCircular, kCmdViewList}) frame.OnCommand(id);
    // The graph window in front, the others behind it.
    frame.OnCommand(kCmdViewGraph);
    frame.OnIdle();
    host.PumpUntilIdle();
    CGDataDoc* doc = frame.DataDocuments()[0]->GetDataDoc();
    auto* graph = CGCast<CGGraphRoot>(doc->GetGraphRoot());
    CGPageController* pages = graph ? graph->GetPageController() : nullptr;
    if (!pages || pages->GetPageCount() < 2 || (allFour && (!doc->GetSheetRoot() || !doc->GetCircularRoot()))) {
      state.SkipWithError("the windows did not open");
      return;
    }
    int next = 1;
    for (auto _ : state) {
      pages->SelectPage(pages->GetPage(next));
      host.PumpUntilIdle();
      next = 1 - next;
    }
    if (doc->GetCurrentGroupIndex() != 1 - next) state.SkipWithError("the group did not change");
    state.counters["windows"] = double(frame.Client().GetCount());
    state.SetLabel(allFour ? "graph, sheet, circular and list windows" : "the graph window alone");
    while (frame.DocumentCount() > 0) frame.CloseDocument(0);
  }
  host.PumpUntilIdle();
  MSG quit;
  PeekMessage(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
}
BENCHMARK(BM_GroupSwitch)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ost
