// Many files through the print service, each beside its floor in the same run: the server core
// with its real managers, the fake runner of the tests started once per file, against the same
// run with the processed-file list's saves off. Each finished task appends one record to the
// list's journal, folded into the list when the journal has grown as large as the list, at idle
// and at stop; so the cost of recording a file does not grow with the list, and the ratio shows
// whether it does. Counters: the final list's bytes, and the log lines naming the service's own
// temporary files (0 expected).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "platform/TextCodec.h"
#include "service/CacheFileManager.h"
#include "service/PrintServer.h"
#include "service/ServiceLog.h"
#include "service/TaskFileManager.h"
#include "service/TaskManager.h"
#include "zezadurar/AutoPrintSettings.h"
#include "zezadurar/SettingFile.h"

namespace ost {
namespace {

namespace fs = std::filesystem;

CString W(const std::string& s) { return CString(Utf8ToUtf16(s)); }

bool WaitFor(const std::function<bool()>& done, int seconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (std::chrono::steady_clock::now() < end) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return done();
}

size_t CountInLog(const std::string& folder, const std::u16string& part) {
  size_t n = 0;
  std::error_code ignored;
  for (const auto& e : fs::directory_iterator(folder, ignored)) {
    std::ifstream in(e.path(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::u16string text(reinterpret_cast<const char16_t*>(bytes.data()), bytes.size() / 2);
    for (size_t at = text.find(part); at != std::u16string::npos; at = text.find(part, at + 1)) ++n;
  }
  return n;
}

// state.range(0) files in one watched folder, every one printed to PDF by the fake runner.
void RunFiles(benchmark::State& state, bool savesOn) {
#ifndef FAKE_RUNNER_PATH
  state.SkipWithError("built without the tests' fake runner");
  return;
#else
  const int files = static_cast<int>(state.range(0));
  const std::string base = (fs::temp_directory_path() / ("print-files-bench-" + std::to_string(::getpid()))).string();
  ::setenv("FAKE_RUNNER_SCRIPT", "/dev/null", 1);
  ::unsetenv("FAKE_RUNNER_LOG");
  ::unsetenv("FAKE_RUNNER_COPY");
  size_t ownTemporaryLines = 0;
  uint64_t listBytes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove_all(base);
    const std::string shared = base + "/shared", watch = base + "/watch", out = base + "/out";
    fs::create_directories(shared + "/Config");
    fs::create_directories(watch);
    fs::create_directories(out);
    for (int i = 0; i < files; ++i) std::ofstream(watch + "/f" + std::to_string(i) + ".tsd") << "data";
    SAPSettingImage image;
    SetDefaultSettingImage(image);
    SAPTaskSetting& r = image.tasks[0];
    r.TaskOn = 1;
    r.TaskType = kTaskTypePdf;
    r.FileKind = kFileKindData;
    r.DeviceKinds = 7;
    SetFieldText(r.SearchFolder, Utf8ToUtf16(watch));
    SetFieldText(r.OutputFolder, Utf8ToUtf16(out));
    if (!WriteSettingFile(W(shared + "/Config/~default.vop"), image)) {
      state.SkipWithError("settings not written");
      break;
    }
    OpenServiceLog(W(shared));
    auto server = std::make_unique<CPSServer>();
    server->SetRunnerPath(W(FAKE_RUNNER_PATH));
    state.ResumeTiming();

    if (!server->Initialize(W(shared))) {
      state.SkipWithError("no start");
      break;
    }
    server->Cache()->SetSavesOn(savesOn);
    server->StartupScan();
    const bool classified = WaitFor(
        [&] {
          return server->TaskFiles()->IsIdle() && server->TaskFiles()->TaskListSize(0) == static_cast<size_t>(files);
        },
        600);
    server->OnTaskTimer(::time(nullptr));
    const bool done = classified && WaitFor([&] { return !server->Tasks()->HasTasks(); }, 3600);
    server->StopManagers();

    state.PauseTiming();
    server.reset();
    CLSLogSystem::Instance().Close();
    if (!done) {
      state.SkipWithError("the files were not all handled");
      break;
    }
    ownTemporaryLines += CountInLog(shared + "/Log", u".~tmp");
    std::error_code ignored;
    const auto size = fs::file_size(watch + "/~apcache.apc", ignored);
    listBytes = ignored ? 0 : size;
    state.ResumeTiming();
  }
  state.counters["final_list_bytes"] = static_cast<double>(listBytes);
  state.counters["own_temporary_log_lines"] = static_cast<double>(ownTemporaryLines);
  state.counters["files/s"] = benchmark::Counter(files, benchmark::Counter::kIsIterationInvariantRate);
  fs::remove_all(base);
#endif
}

void BM_FilesThroughTheService(benchmark::State& state) { RunFiles(state, true); }
void BM_Floor_FilesThroughTheServiceWithoutListSaves(benchmark::State& state) { RunFiles(state, false); }

BENCHMARK(BM_FilesThroughTheService)->Arg(1000)->Arg(10000)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_Floor_FilesThroughTheServiceWithoutListSaves)
    ->Arg(1000)
    ->Arg(10000)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

}  // namespace
}  // namespace ost
