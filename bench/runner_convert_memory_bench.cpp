// The runner's conversion of one large recording to .xlsx and to .csv, as a process of its own:
// its peak memory (the child's maximum resident set from wait4) beside the recording's own size
// and beside the same runner's peak when it opens the document and converts its one-row alarm
// list (the document's own memory: the reader holds the samples' block as read); its time
// beside a bare read of the file. The recording is made by the test builders: an NKT file of 16
// channels of mixed value formats in one group, 10 scans a second, of RUNNER_BENCH_MB megabytes
// (500 unless set), in $TMPDIR with the outputs (about 2.3 times the recording in all).
// Counters: file_mb, peak_mb (the conversion), document_mb, over_document_mb (their
// difference), output_mb (what was written), read_s (the bare read) and time_over_read.
//
//   RUNNER_BENCH_MB=500 build/bench/runner_convert_memory_bench
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/RecordingFiles.h"
#include "tests/runner/RunnerFixtures.h"

extern char** environ;

namespace ost {
namespace {

namespace fs = std::filesystem;

struct SRun {
  int status = -1;
  double peakMb = 0;
  double seconds = 0;
};

// Runs a program to its end, its output to /dev/null: its exit status, peak memory and time.
SRun RunMeasured(const std::vector<std::string>& arguments) {
  std::vector<char*> argv;
  for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  SRun run;
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return run;
  int status = 0;
  rusage usage{};
  ::wait4(pid, &status, 0, &usage);
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.peakMb = static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
  return run;
}

size_t RecordingBytes() {
  const char* mb = std::getenv("RUNNER_BENCH_MB");
  const long n = mb ? std::atol(mb) : 500;
  return static_cast<size_t>(n > 0 ? n : 500) << 20;
}

// The builders' large recording with its channels in one group, and its first data number 0.
std::vector<uint8_t> BuildLargeRecording(size_t bytes) {
  test::NktFileSpec s = test::LargeNktFile(bytes, 16);
  s.model = "TQ20";
  s.data.firstNumber = 0;
  s.data.firstTime = test::FixtureTime(test::kFixtureStart);
  s.data.lastTime = test::FixtureTime(test::kFixtureStart + s.data.scans / 10);
  test::NktGroupSpec g;
  g.info.number = 1;
  g.info.name = "Main";
  g.info.on = {1, 0, 0, 0};
  for (const test::NktChannelSpec& c : s.channels) g.places.push_back(c.key);
  s.groups = std::vector<test::NktGroupSpec>{g};
  return test::BuildNktFile(s);
}

// A bare read of the whole file in 1 MB pieces, the file's pages dropped first as far as the
// system lets.
double BareReadSeconds(const fs::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 0;
  ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
  std::vector<char> buffer(1 << 20);
  const auto start = std::chrono::steady_clock::now();
  while (::read(fd, buffer.data(), buffer.size()) > 0) {
  }
  ::close(fd);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

uint64_t FolderBytes(const fs::path& folder) {
  uint64_t total = 0;
  for (const auto& e : fs::directory_iterator(folder)) total += e.file_size();
  return total;
}

// outputFormat 0: .xlsx, 1: .csv.
void ConvertLargeRecording(benchmark::State& state, int outputFormat) {
  const std::string pattern = bench::TemporaryFolder() + "/runner_convert_bench_XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  if (!::mkdtemp(name.data())) {
    state.SkipWithError("no temporary folder");
    return;
  }
  const fs::path base = name.data(), out = base / "out", t1 = base / "T1.tsd", task = base / "task.apt";
  fs::create_directories(out);
  // Made in a child process: the peak memory a spawned program starts with is its parent's at the
  // time, so this one stays small.
  const pid_t maker = ::fork();
  if (maker == 0) ::_exit(test::WriteBytes(t1, BuildLargeRecording(RecordingBytes())) ? 0 : 1);
  int made = -1;
  if (maker > 0) ::waitpid(maker, &made, 0);
  if (maker < 0 || !WIFEXITED(made) || WEXITSTATUS(made) != 0) {
    state.SkipWithError("the recording cannot be written");
    return;
  }
  SAPTaskSetting convert = test::ConvertRecord(out);
  convert.OutputFormat = static_cast<uint32_t>(outputFormat);
  convert.ConvertData = 1;
  const std::vector<uint8_t> convertTask = test::TaskFileBytes(convert, {t1.string()});
  SAPTaskSetting alarms = convert;
  alarms.ConvertData = 2;
  const std::vector<uint8_t> documentTask = test::TaskFileBytes(alarms, {t1.string()});
  auto clear = [&] {
    for (const auto& e : fs::directory_iterator(out)) fs::remove(e.path());
  };

  // The document alone: opened, and its alarm list (one row) converted.
  test::WriteBytes(task, documentTask);
  const SRun document = RunMeasured({RUNNER_PROGRAM_PATH, "/APC=" + task.string()});
  clear();
  SRun converted;
  double readSeconds = 0;
  uint64_t written = 0;
  for (auto _ : state) {
    state.PauseTiming();
    clear();
    test::WriteBytes(task, convertTask);
    readSeconds = BareReadSeconds(t1);
    state.ResumeTiming();
    converted = RunMeasured({RUNNER_PROGRAM_PATH, "/APC=" + task.string()});
    state.SetIterationTime(converted.seconds);
    if (converted.status != 0) state.SkipWithError("the runner failed");
    written = FolderBytes(out);
  }
  if (written == 0) state.SkipWithError("nothing written");
  state.counters["file_mb"] = static_cast<double>(fs::file_size(t1)) / (1 << 20);
  state.counters["peak_mb"] = converted.peakMb;
  state.counters["document_mb"] = document.peakMb;
  state.counters["over_document_mb"] = converted.peakMb - document.peakMb;
  state.counters["output_mb"] = static_cast<double>(written) / (1 << 20);
  state.counters["read_s"] = readSeconds;
  state.counters["time_over_read"] = readSeconds > 0 ? converted.seconds / readSeconds : 0;
  std::error_code ignored;
  fs::remove_all(base, ignored);
}

void BM_RunnerConvertLargeToXlsx(benchmark::State& state) { ConvertLargeRecording(state, 0); }
void BM_RunnerConvertLargeToCsv(benchmark::State& state) { ConvertLargeRecording(state, 1); }
BENCHMARK(BM_RunnerConvertLargeToXlsx)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_RunnerConvertLargeToCsv)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(1);

}  // namespace
}  // namespace ost
