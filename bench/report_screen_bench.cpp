// The report screen's opening, beside its floor in the same run: a report of 100 channels with
// 8,760 hourly and 365 daily records loaded into its document (the floor), and the whole open of
// the same file: the document's load, the screen's build and first fill, and its first paint on
// a headless host of 1280 x 800 (target: within 4 times the load).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/TextCodec.h"
#include "platform/window/HeadlessHost.h"
#include "reports/documents/RMCReportDocument.h"
#include "reports/screens/ReportRoot.h"
#include "tests/support/ReportTextBuilder.h"
#include "tests/support/screen/PinnedFonts.h"
#include "ui/framework/FrameworkText.h"
#include "ui/framework/RootMaster.h"
#include "ui/framework/ScreenHost.h"

namespace ost {
namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 1280, kHeight = 800;

std::string TempPath() {
  return fs::temp_directory_path() / ("report-screen-bench-" + std::to_string(::getpid()) + ".tre");
}

const CString& LargeReport() {
  static const CString path = [] {
    const std::string file = TempPath();
    const std::string bytes = test::LargeReportText(100, 8760, 365);
    std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    std::atexit([] { fs::remove(TempPath()); });
    return CString(Utf8ToUtf16(file));
  }();
  return path;
}

struct Desktop {
  Desktop() : desktop(HeadlessHost::Options{SIZE{kWidth, kHeight}, RECT{}, false}) {
    test::UsePinnedFonts();
    master.CreateManagers();
    CGSetBaseFontSizeForLocale(0x0409);
  }
  HeadlessHost desktop;
  CGRootMaster master;
};

Desktop& TheDesktop() {
  static Desktop* d = new Desktop;
  return *d;
}

void BM_ReportDocumentLoad(benchmark::State& state) {
  TheDesktop();
  const CString& path = LargeReport();
  for (auto _ : state) {
    CGRMCReportDocument doc(nullptr, 0, nullptr);
    if (!doc.LoadFile(path)) state.SkipWithError("the report did not load");
    benchmark::DoNotOptimize(doc.m_records.size());
  }
}
BENCHMARK(BM_ReportDocumentLoad)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ReportScreenOpenToFirstPaint(benchmark::State& state) {
  Desktop& d = TheDesktop();
  const CString& path = LargeReport();
  for (auto _ : state) {
    auto doc = std::make_unique<CGRMCReportDocument>(nullptr, 0, nullptr);
    if (!doc->LoadFile(path)) state.SkipWithError("the report did not load");
    CGRMVReportRoot* root = CreateRMVReportRoot(doc.get(), 0, CG_STATE_ACTIVE, nullptr, nullptr, 0);
    if (!root) {
      state.SkipWithError("the screen was not built");
      break;
    }
    CGHostOptions options;
    options.ownsRoot = true;
    HWND host = CGCreateScreenHost(root, RECT{0, 0, kWidth, kHeight}, options);
    d.desktop.PumpUntilIdle();
    benchmark::DoNotOptimize(root->GetBackDC());
    state.PauseTiming();
    DestroyWindow(host);
    d.desktop.PumpUntilIdle();
    doc.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ReportScreenOpenToFirstPaint)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace ost
