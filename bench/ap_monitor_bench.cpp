// The print service's monitor: one refresh (the reply copied out of the shared buffer, the state
// shown and the error-log sheet rewritten and redrawn) with 1,000 error records, target at most
// 50 ms, beside the same refresh with 10 records in the same run.
//
//   ./build/bench/ap_monitor_bench
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/TextCodec.h"
#include "platform/gdi/Image.h"
#include "platform/window/HeadlessHost.h"
#include "platform/window/Painting.h"
#include "screens/APMonitor.h"
#include "tests/support/screen/PinnedFonts.h"
#include "ui/framework/ResourceCaches.h"
#include "ui/framework/RootMaster.h"
#include "ui/framework/ScreenHost.h"
#include "ui/skin/SkinStyles.h"
#include "zezadurar/AutoPrintSettings.h"

namespace ost {
namespace {

// Refresh holds this in a function-local static, so the font setup and the script run once per
// process, ahead of the timed loops. A script that exits non-zero aborts the run.
struct Resources {
  Resources() {
    test::UsePinnedFonts();
    const std::string folder = (std::filesystem::temp_directory_path() / "ost_ap_monitor_bench").string();
    const std::string command =
        "/usr/bin/python3 '" OST_SOURCE_DIR "/resources/make_skin_placeholders.py' '" + folder + "'";
    if (std::system(command.c_str()) != 0) std::abort();
    SetResourceFolder(CString(Utf8ToUtf16(folder)));
  }
};

// Fields cycle at different lengths, so neighbouring rows differ: record 59 gets task 59 % 50 = 9,
// result 1 + 59 % 8 = 4 and second 59.
std::vector<SAPTaskErrorLog> Records(size_t count) {
  std::vector<SAPTaskErrorLog> records(count);
  for (size_t i = 0; i < count; ++i) {
    SAPTaskErrorLog& r = records[i];
    r.taskNo = static_cast<uint32_t>(i % 50);
    r.result = static_cast<uint32_t>(1 + i % 8);
    // SYSTEMTIME puts the day of the week third, 0 being Sunday, before the day of the month.
    r.time = SYSTEMTIME{2026, 12, 0, 27, 19, 8, static_cast<uint16_t>(i % 60), 0};
    SetFieldText(r.taskName, u"Night shift");
    SetFieldText(r.filePath, u"/srv/recorders/line4/incoming/2026-12-27/unit-07.nkt");
  }
  return records;
}

void Refresh(benchmark::State& state, size_t count) {
  static Resources resources;
  // Declared outside the inner scope so that the desktop outlives the master and the window.
  HeadlessHost desktop(HeadlessHost::Options{SIZE{1280, 800}, RECT{}, false});
  {
    CGRootMaster master;
    master.CreateManagers();
    CGApplyLightSkin();
    auto* root = new CGAPMonitorRoot(&master);
    root->Build();
    CGHostOptions options;
    // The host takes over the root made with new above, so nothing here deletes it.
    options.ownsRoot = true;
    HWND host = CGCreateScreenHost(root, RECT{0, 0, 700, 444}, options);
    // Work queued by creating the window is drained here, which keeps it out of the first timed
    // pass.
    desktop.PumpUntilIdle();
    root->SetPosSize(0, 0, 700, 444);
    root->LayoutAll();
    UpdateWindow(host);
    const std::vector<SAPTaskErrorLog> shared = Records(count);
    const SAPStatusBody status{2, 0, 1, 3};
    for (auto _ : state) {
      // Copied inside the loop so that each pass pays for it; shared itself stays unchanged.
      std::vector<SAPTaskErrorLog> copy = shared;
      root->ShowServiceState(&status, true);
      root->FillErrorLogSheet(copy);
      benchmark::DoNotOptimize(copy.data());
    }
    // Must come before the scope closes, as the root was given a pointer to the master.
    DestroyWindow(host);
  }
  // Runs once window and master are gone; the next Refresh applies the skin again.
  CGResetWidgetSkins();
}

void BM_MonitorRefresh1000Records(benchmark::State& state) { Refresh(state, 1000); }
BENCHMARK(BM_MonitorRefresh1000Records)->Unit(benchmark::kMillisecond);

void BM_PeerMonitorRefresh10Records(benchmark::State& state) { Refresh(state, 10); }
BENCHMARK(BM_PeerMonitorRefresh10Records)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ost
