// The TLOG screen's first fill beside its floor in the same run: a TLOG of 32,767 records and
// 30 + 8 channels (a third of the records in each timer) loaded once; the floor formats the
// value texts of timer 1's records for every channel into a table of texts, the measured figure
// is the first FillChannelColumns of a freshly built screen, which sets the same texts into its
// value columns with their titles, units and colours (target: within 1.5 times the floor).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/TextCodec.h"
#include "platform/window/HeadlessHost.h"
#include "tlog/TLogDoc.h"
#include "tlog/TLogRoot.h"
#include "tests/support/TLogFileBuilder.h"
#include "tests/support/screen/PinnedFonts.h"
#include "ui/framework/FrameworkText.h"
#include "ui/framework/RootMaster.h"

namespace ost {
namespace {

namespace fs = std::filesystem;

std::string TempPath() { return fs::temp_directory_path() / ("tlog-screen-bench-" + std::to_string(::getpid()) + ".ktg"); }

struct Setup {
  Setup() : desktop(HeadlessHost::Options{SIZE{1280, 800}, RECT{}, false}) {
    test::UsePinnedFonts();
    master.CreateManagers();
    CGSetBaseFontSizeForLocale(0x0409);
    const std::vector<uint8_t> bytes = test::BuildTLogFile(test::SampleTLog(30, 8, 32767));
    const std::string file = TempPath();
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    loaded = doc.Load(CString(Utf8ToUtf16(file)).c_str());
    fs::remove(file);
  }
  HeadlessHost desktop;
  CGRootMaster master;
  CGKtTLogDoc doc{nullptr, 0, nullptr};
  bool loaded = false;
};

Setup& TheSetup() {
  static Setup* s = new Setup;
  return *s;
}

void BM_TLogFormatValuesAlone(benchmark::State& state) {
  Setup& s = TheSetup();
  if (!s.loaded) state.SkipWithError("the TLOG file did not load");
  const CKtTLogTimer& timer = s.doc.GetTimer(0);
  const int m = s.doc.GetMeasCount(), n = s.doc.GetMathCount();
  for (auto _ : state) {
    // The table is made outside the timing, as the screen's columns are made by its build.
    state.PauseTiming();
    std::vector<std::vector<CString>> table(static_cast<size_t>(m + n),
                                            std::vector<CString>(static_cast<size_t>(timer.GetCount())));
    state.ResumeTiming();
    for (int k = 0; k < m + n; ++k) {
      const int channel = k < m ? k : kTLogMathChannelBase + (k - m);
      for (int i = 0; i < timer.GetCount(); ++i)
        table[static_cast<size_t>(k)][static_cast<size_t>(i)] = timer.Get(i)->GetValueText(channel, true);
    }
    benchmark::DoNotOptimize(table.data());
    state.PauseTiming();
    table.clear();
    state.ResumeTiming();
  }
  state.counters["texts"] = static_cast<double>(int64_t{m + n} * timer.GetCount());
}
BENCHMARK(BM_TLogFormatValuesAlone)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_TLogScreenFirstFill(benchmark::State& state) {
  Setup& s = TheSetup();
  if (!s.loaded) state.SkipWithError("the TLOG file did not load");
  for (auto _ : state) {
    state.PauseTiming();
    s.doc.SetCurrentTimer(0);
    auto* root = new CGKtTLogRoot(&s.doc, 0, 3, nullptr, nullptr, 0);
    root->Build();
    state.ResumeTiming();
    root->FillChannelColumns();
    state.PauseTiming();
    root->Dispose();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_TLogScreenFirstFill)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace ost
