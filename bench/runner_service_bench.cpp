// Twenty data files through the print service's core with the real runner printing each one's
// alarm list to PDF, beside the same run with the tests' fake runner (the service's own cost
// and a process start per file, no printing) in the same run. Counter files (a second): the real
// run should keep at least 20 a minute, 0.33 a second.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "platform/TextCodec.h"
#include "service/PrintServer.h"
#include "service/ServiceLog.h"
#include "service/TaskFileManager.h"
#include "service/TaskManager.h"
#include "tests/runner/RunnerFixtures.h"
#include "zezadurar/AutoPrintSettings.h"
#include "zezadurar/SettingFile.h"

namespace ost {
namespace {

namespace fs = std::filesystem;

// Runs the print service's core inside the benchmark process over a fresh folder tree in each
// iteration. The timed part starts the server, scans the watch folder, waits until the files are
// classified, fires the task timer once and waits until no task is left. Writing the files and
// settings beforehand and counting the PDFs afterwards are left out of the time. The real and the
// fake runner go through the same function.
constexpr int kFiles = 20;

CString W(const std::string& s) { return CString(Utf8ToUtf16(s)); }

// Polls every 2 ms, so a wait can overshoot by about that much. The last call after the deadline
// catches a condition that came true during the final sleep.
bool WaitFor(const std::function<bool()>& done, int seconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (std::chrono::steady_clock::now() < end) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return done();
}

// A folder that cannot be opened counts as 0 PDFs, because the error code turns the iterator into
// an end iterator instead of throwing.
size_t CountPdfs(const std::string& folder) {
  size_t n = 0;
  std::error_code ignored;
  for (const auto& e : fs::directory_iterator(folder, ignored))
    if (e.path().extension() == ".pdf") ++n;
  return n;
}

void RunFiles(benchmark::State& state, const char* runner, bool printed) {
  const std::string base =
      (fs::temp_directory_path() / ("runner-service-bench-" + std::to_string(::getpid()))).string();
  ::setenv("FAKE_RUNNER_SCRIPT", "/dev/null", 1);
  ::unsetenv("FAKE_RUNNER_LOG");
  ::unsetenv("FAKE_RUNNER_COPY");
  const std::vector<uint8_t> file = test::BuildNktFile(test::T1Spec(60));
  for (auto _ : state) {
    state.PauseTiming();
    // Removes the PDFs of the previous iteration too, which would otherwise be counted again.
    fs::remove_all(base);
    const std::string shared = base + "/shared", watch = base + "/watch", out = base + "/out";
    fs::create_directories(shared + "/Config");
    fs::create_directories(watch);
    fs::create_directories(out);
    ::setenv("XDG_CACHE_HOME", (base + "/cache").c_str(), 1);
    for (int i = 0; i < kFiles; ++i) test::WriteBytes(watch + "/T" + std::to_string(i) + ".tsd", file);
    SAPSettingImage image;
    SetDefaultSettingImage(image);
    SAPTaskSetting& r = image.tasks[0];
    // Replaces the whole record, so the fields below must be set after it.
    r = test::PdfRecord(out);
    r.FileKind = kFileKindData;
    r.DeviceKinds = 7;
    SetFieldText(r.SearchFolder, Utf8ToUtf16(watch));
    if (!WriteSettingFile(W(shared + "/Config/~default.vop"), image)) {
      state.SkipWithError("settings not written");
      break;
    }
    OpenServiceLog(W(shared));
    auto server = std::make_unique<CPSServer>();
    server->SetRunnerPath(W(runner));
    state.ResumeTiming();

    if (!server->Initialize(W(shared))) {
      state.SkipWithError("no start");
      break;
    }
    server->StartupScan();
    // Both conditions are needed: an idle manager alone does not show that all 20 files reached
    // the list.
    const bool classified = WaitFor(
        [&] { return server->TaskFiles()->IsIdle() && server->TaskFiles()->TaskListSize(0) == size_t{kFiles}; }, 120);
    server->OnTaskTimer(::time(nullptr));
    // If classifying timed out, the second wait is skipped, but the server is still stopped and
    // the log closed before the error is reported.
    const bool done = classified && WaitFor([&] { return !server->Tasks()->HasTasks(); }, 600);
    server->StopManagers();

    state.PauseTiming();
    server.reset();
    CLSLogSystem::Instance().Close();
    const size_t pdfs = CountPdfs(out);
    // Resumed before the checks, since the next PauseTiming, or the end of the loop, expects a
    // running timer.
    state.ResumeTiming();
    if (!done) {
      state.SkipWithError("the files were not all handled");
      break;
    }
    if (printed && pdfs != size_t{kFiles}) {
      state.SkipWithError("not every file became a PDF");
      break;
    }
  }
  // Files a second; 20 a minute is a third of one a second.
  state.counters["files"] = benchmark::Counter(kFiles, benchmark::Counter::kIsIterationInvariantRate);
  fs::remove_all(base);
}

#if defined(RUNNER_PROGRAM_PATH) && defined(FAKE_RUNNER_PATH)
void BM_TwentyFilesThroughTheServiceAndTheRunner(benchmark::State& state) {
  RunFiles(state, RUNNER_PROGRAM_PATH, true);
}
void BM_Floor_TwentyFilesThroughTheServiceAndTheFakeRunner(benchmark::State& state) {
  RunFiles(state, FAKE_RUNNER_PATH, false);
}
// Real time is needed because the runners are separate processes, whose CPU time this process's
// clock leaves out. Three iterations make 60 files, so 180 s gives 0.33 a second.
BENCHMARK(BM_TwentyFilesThroughTheServiceAndTheRunner)->Iterations(3)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_Floor_TwentyFilesThroughTheServiceAndTheFakeRunner)
    ->Iterations(3)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();
#endif

}  // namespace
}  // namespace ost
