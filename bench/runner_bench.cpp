// The runner program from its start to its end, each figure beside its floors in the same run:
// an exec of /bin/true (the cost of any process), the runner's abort run (no task file: start-up
// and the end alone), a Convert task of one file of an hour of one-second samples to an Excel
// workbook of data and one of alarms, and a PDF Output task of one page.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/runner/RunnerFixtures.h"

extern char** environ;

namespace ost {
namespace {

namespace fs = std::filesystem;

// Runs a program to its end, its output to /dev/null; answers its exit status.
int RunProgram(const std::vector<std::string>& arguments) {
  std::vector<char*> argv;
  for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void BM_ExecTrue(benchmark::State& state) {
  for (auto _ : state) {
    if (RunProgram({"/bin/true"}) != 0) state.SkipWithError("/bin/true failed");
  }
}
BENCHMARK(BM_ExecTrue)->Unit(benchmark::kMillisecond)->UseRealTime();

#ifdef RUNNER_PROGRAM_PATH
void BM_RunnerAbortRun(benchmark::State& state) {
  for (auto _ : state) {
    if (RunProgram({RUNNER_PROGRAM_PATH}) != 0) state.SkipWithError("the runner failed");
  }
}
BENCHMARK(BM_RunnerAbortRun)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RunnerConvertOneFile(benchmark::State& state) {
  char pattern[] = "/tmp/runner_bench_XXXXXX";
  if (!::mkdtemp(pattern)) {
    state.SkipWithError("no temporary folder");
    return;
  }
  const fs::path base = pattern, out = base / "out", t1 = base / "T1.tsd", task = base / "task.apt";
  fs::create_directories(out);
  test::WriteBytes(t1, test::BuildNktFile(test::T1Spec(3600)));
  const std::vector<uint8_t> bytes = test::TaskFileBytes(test::ConvertRecord(out), {t1.string()});
  for (auto _ : state) {
    state.PauseTiming();
    for (const auto& e : fs::directory_iterator(out)) fs::remove(e.path());
    test::WriteBytes(task, bytes);
    state.ResumeTiming();
    if (RunProgram({RUNNER_PROGRAM_PATH, "/APC=" + task.string()}) != 0) state.SkipWithError("the runner failed");
  }
  if (!fs::exists(out / "T1_DATA.xlsx")) state.SkipWithError("no workbook written");
  std::error_code ignored;
  fs::remove_all(base, ignored);
}
BENCHMARK(BM_RunnerConvertOneFile)->Unit(benchmark::kMillisecond)->UseRealTime();

// A PDF Output task of one page (the alarm list of a minute of samples): from the start to the
// written PDF.
void BM_RunnerPdfOnePage(benchmark::State& state) {
  char pattern[] = "/tmp/runner_bench_XXXXXX";
  if (!::mkdtemp(pattern)) {
    state.SkipWithError("no temporary folder");
    return;
  }
  const fs::path base = pattern, out = base / "out", t1 = base / "T1.tsd", task = base / "task.apt";
  fs::create_directories(out);
  test::WriteBytes(t1, test::BuildNktFile(test::T1Spec(60)));
  const std::vector<uint8_t> bytes = test::TaskFileBytes(test::PdfRecord(out), {t1.string()});
  for (auto _ : state) {
    state.PauseTiming();
    for (const auto& e : fs::directory_iterator(out)) fs::remove(e.path());
    test::WriteBytes(task, bytes);
    state.ResumeTiming();
    if (RunProgram({RUNNER_PROGRAM_PATH, "/APC=" + task.string()}) != 0) state.SkipWithError("the runner failed");
  }
  if (!fs::exists(out / "T1_ALARM.pdf")) state.SkipWithError("no PDF written");
  std::error_code ignored;
  fs::remove_all(base, ignored);
}
BENCHMARK(BM_RunnerPdfOnePage)->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

}  // namespace
}  // namespace ost
