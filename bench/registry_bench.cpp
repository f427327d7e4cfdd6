// The registry changes of one viewer start (61 values set in the profile's keys), written each
// on its own (an atomic rewrite of the hive for every one) and within one write batch (one
// rewrite at its commit), beside the floor: one atomic write of the same hive file's bytes.
//
//   ./build/bench/registry_bench
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/AtomicFile.h"
#include "platform/Profile.h"
#include "platform/Registry.h"
#include "platform/TextCodec.h"

namespace {

using namespace ost;
namespace fs = std::filesystem;

constexpr int kValues = 61;

struct Folder {
  Folder() {
    path = fs::temp_directory_path() / ("ost-registry-bench-" + std::to_string(::getpid()));
    fs::create_directories(path);
    SetRegistryRoot(path.string());
  }
  ~Folder() {
    SetRegistryRoot("");
    std::error_code ignored;
    fs::remove_all(path, ignored);
  }
  fs::path path;
};

void WriteStartValues(CWinAppProfile& profile, int round) {
  for (int i = 0; i < kValues; ++i) {
    const std::u16string section = u"Section" + Utf8ToUtf16(std::to_string(i % 7));
    const std::u16string entry = u"Entry" + Utf8ToUtf16(std::to_string(i));
    profile.WriteProfileInt(section.c_str(), entry.c_str(), round + i);
  }
}

CWinAppProfile& Profile() {
  static CWinAppProfile profile(u"Bench");
  static const bool ready = [] {
    profile.SetRegistryKey(u"MAKER");
    return true;
  }();
  (void)ready;
  return profile;
}

void BM_StartWritesEach(benchmark::State& state) {
  Folder folder;
  int round = 0;
  for (auto _ : state) WriteStartValues(Profile(), ++round);
  state.counters["values"] = kValues;
}
BENCHMARK(BM_StartWritesEach)->Unit(benchmark::kMillisecond);

void BM_StartWritesBatched(benchmark::State& state) {
  Folder folder;
  int round = 0;
  for (auto _ : state) {
    CRegistryWriteBatch batch;
    WriteStartValues(Profile(), ++round);
    if (!batch.Commit()) state.SkipWithError("the hive could not be written");
  }
  state.counters["values"] = kValues;
}
BENCHMARK(BM_StartWritesBatched)->Unit(benchmark::kMillisecond);

// The floor: the hive's bytes after the start, written once through an atomic file.
void BM_OneAtomicHiveWriteFloor(benchmark::State& state) {
  Folder folder;
  WriteStartValues(Profile(), 1);
  std::ifstream in(RegistryHiveFile(HKEY_CURRENT_USER), std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const CString target(Utf8ToUtf16((folder.path / "copy.reg").string()));
  for (auto _ : state) {
    if (!WriteFileAtomically(target, bytes.data(), bytes.size())) state.SkipWithError("cannot write");
  }
  state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_OneAtomicHiveWriteFloor)->Unit(benchmark::kMillisecond);

}  // namespace
