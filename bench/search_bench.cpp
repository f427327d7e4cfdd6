// The data-file search over a folder of small recordings of mixed kinds, from the page cache.
//
// Cold: a new folder manager without cache files reads every file's header for its record and
// writes the folder's cache files; from the cache file: a new manager (the program started
// again) takes every record from the folder's cache file; warm: the same manager again, from
// its memory. The peer beside them is the front end's own header read (ReadFileHeader) of the
// same files in the same run: the least work that still identifies each file and reads its
// header, which a cold search cannot skip.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "fileaccess/frontend/FileAccessFrontEnd.h"
#include "platform/SpecialFolders.h"
#include "platform/TextCodec.h"
#include "search/engine/FolderWalk.h"
#include "tests/support/BlockFileBuilder.h"
#include "tests/support/FenLoggerBuilder.h"
#include "tests/support/NktFileBuilder.h"
#include "tests/support/NlFileBuilder.h"
#include "tests/support/ZyFileBuilder.h"

namespace {

using namespace ost;
namespace fs = std::filesystem;

constexpr int kFiles = 2000;

// A folder of kFiles files cycling through a few kinds, and the user's cache folder beside it;
// removed when the program ends.
class Folder {
 public:
  Folder() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/search_bench_XXXXXX";
    if (!mkdtemp(pattern.data())) return;
    top_ = pattern;
    SetSpecialFolderRoot(top_ + "/root");
    data_ = top_ + "/data";
    fs::create_directories(data_);
    using namespace ost::test;
    const std::vector<std::vector<uint8_t>> samples = {
        BuildNktFile(RealisticNktFile(true, false)), BuildNktFile(RealisticNktFile(false, true)),
        BuildNlFile(RealisticNlFile(true)), BuildZyFile(SampleZyFile(), true),
        BuildFenLogFile(SampleFenLogFixture(11)).bytes};
    for (int i = 0; i < kFiles; ++i) {
      const std::string path = data_ + "/f" + std::to_string(i) + ".dat";
      if (!WriteFile(path.c_str(), samples[static_cast<size_t>(i) % samples.size()])) return;
      paths_.push_back(Utf8ToUtf16(path));
    }
    SetSearchExtensions({u".dat"});
  }
  ~Folder() {
    std::error_code ignored;
    if (!top_.empty()) fs::remove_all(top_, ignored);
    SetSpecialFolderRoot("");
  }
  bool ok() const { return paths_.size() == kFiles; }
  CString Data() const { return CString(Utf8ToUtf16(data_)); }
  const std::vector<std::u16string>& Paths() const { return paths_; }
  void RemoveCaches() const {
    std::error_code ignored;
    fs::remove(data_ + "/~zrcache.lif", ignored);
    fs::remove_all(top_ + "/root", ignored);
  }

 private:
  std::string top_, data_;
  std::vector<std::u16string> paths_;
};

const Folder& Files() {
  static const Folder folder;
  return folder;
}

// One walk of the folder through the manager; the records it gave.
int SearchOnce(CGFolderManager& manager) {
  ClearFolderLists();
  ListFolderFiles(Files().Data(), false, nullptr);
  manager.SetFolder(Files().Data());
  manager.BeginFolder();
  int found = 0;
  for (int i = 0; i < GetListedFileCount(manager.GetFolder()); ++i) {
    CGFileInfo info;
    found += manager.ReadFile(i, info) ? 1 : 0;
  }
  manager.EndFolder();
  return found;
}

void Report(benchmark::State& state) {
  state.counters["files_per_second"] =
      benchmark::Counter(double(state.iterations()) * kFiles, benchmark::Counter::kIsRate);
}

void BM_ReadFileHeaderPeer(benchmark::State& state) {
  if (!Files().ok()) return state.SkipWithError("the files could not be written");
  for (auto _ : state) {
    for (const std::u16string& path : Files().Paths()) {
      _SFAFileHeader header;
      benchmark::DoNotOptimize(ReadFileHeader(path.c_str(), &header));
    }
  }
  Report(state);
}
BENCHMARK(BM_ReadFileHeaderPeer)->Unit(benchmark::kMillisecond);

// What a cold search spends in the readers alone: each file opened whole and closed.
void BM_OpenFileAccessAlone(benchmark::State& state) {
  if (!Files().ok()) return state.SkipWithError("the files could not be written");
  for (auto _ : state) {
    for (const std::u16string& path : Files().Paths()) CloseFileAccess(OpenFileAccess(path.c_str()));
  }
  Report(state);
}
BENCHMARK(BM_OpenFileAccessAlone)->Unit(benchmark::kMillisecond);

void BM_SearchCold(benchmark::State& state) {
  if (!Files().ok()) return state.SkipWithError("the files could not be written");
  for (auto _ : state) {
    state.PauseTiming();
    Files().RemoveCaches();
    auto manager = std::make_unique<CGFolderManager>();
    state.ResumeTiming();
    if (SearchOnce(*manager) != kFiles) return state.SkipWithError("a file gave no record");
  }
  Report(state);
}
BENCHMARK(BM_SearchCold)->Unit(benchmark::kMillisecond);

void BM_SearchFromCacheFile(benchmark::State& state) {
  if (!Files().ok()) return state.SkipWithError("the files could not be written");
  {
    Files().RemoveCaches();
    CGFolderManager writer;
    SearchOnce(writer);
  }
  for (auto _ : state) {
    CGFolderManager manager;
    if (SearchOnce(manager) != kFiles) return state.SkipWithError("a file gave no record");
  }
  Report(state);
}
BENCHMARK(BM_SearchFromCacheFile)->Unit(benchmark::kMillisecond);

void BM_SearchWarm(benchmark::State& state) {
  if (!Files().ok()) return state.SkipWithError("the files could not be written");
  CGFolderManager manager;
  SearchOnce(manager);
  for (auto _ : state) {
    if (SearchOnce(manager) != kFiles) return state.SkipWithError("a file gave no record");
  }
  Report(state);
}
BENCHMARK(BM_SearchWarm)->Unit(benchmark::kMillisecond);

}  // namespace
