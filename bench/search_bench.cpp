// The data-file search over folders of recordings of every kind, from the page cache.
//
// Cold: a new folder manager without cache files reads every file's information for its record
// (through the information open, which reads no sample) and writes the folder's two cache
// files; from the cache file: a new manager (the program started again) takes every record from
// the folder's cache file; warm: the same manager again, from its memory. The peer beside them
// is the front end's own header read (ReadFileHeader) of the same files in the same run: the
// least work that still identifies each file and reads its header, which a cold search cannot
// skip. A cold search must also leave the folder's two cache files on the disk, which the header
// reads do not: the bare write of those bytes (through atomic files, flushed and renamed) is
// measured beside it too, so that the search can be set against the header reads and that write
// together. Counters: files a second, and the bytes read from the files for each (the process's
// read counter, which the cache files' writes do not move), or written for each.
//
// The mix is 10,000 small files cycling through the samples of every reader kind (those of the
// header benchmark). Long recordings (1 MB of samples of the kinds whose readers pass their
// samples over, and a sparse NKT file of 1 GB) are searched beside short files of the same
// kinds: the time and bytes of a long file's record must not exceed a short one's.
#include <benchmark/benchmark.h>
#include <fcntl.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "bench/RecordingFiles.h"
#include "fileaccess/FileKind.h"
#include "fileaccess/frontend/FileAccessFrontEnd.h"
#include "fileaccess/frontend/InformationOpen.h"
#include "platform/AtomicFile.h"
#include "platform/SpecialFolders.h"
#include "platform/TextCodec.h"
#include "search/engine/DataFileRead.h"
#include "search/engine/FolderWalk.h"
#include "search/engine/SearchCache.h"

namespace {

using namespace ost;
namespace fs = std::filesystem;

constexpr int kFiles = 10000;
constexpr int kLongFiles = 100;

using bench::BytesReadSoFar;

// The small files of every kind (those of the header benchmark).
std::vector<std::vector<uint8_t>> SmallSamples() {
  std::vector<std::vector<uint8_t>> s;
  for (bench::KindSample& sample : bench::SmallRecordings()) s.push_back(std::move(sample.bytes));
  return s;
}

// A short and a long recording of one kind, alike but for their samples.
struct LengthPair {
  std::vector<uint8_t> shortFile, longFile;
};

LengthPair PairOf(int kind) {
  using namespace ost::test;
  switch (kind) {
    case kFileKindNkt: return {BuildNktFile(LargeNktFile(4 << 10)), BuildNktFile(LargeNktFile(1 << 20))};
    case kFileKindKta:
      return {BuildKtaImage(SampleKtaImage(false)).bytes,
              BuildKtaImage(WithKtaSamples(SampleKtaImage(false), 60000)).bytes};
    default: return {};
  }
}

// A folder of `count` files cycling through the samples, with the user's cache folder beside
// it; removed when the program ends. An empty sample stands for the sparse 1 GB NKT file.
class Folder {
 public:
  Folder(const std::vector<std::vector<uint8_t>>& samples, int count) {
    std::string pattern = bench::TemporaryFolder() + "/search_bench_XXXXXX";
    if (samples.empty() || !mkdtemp(pattern.data())) return;
    top_ = pattern;
    data_ = top_ + "/data";
    fs::create_directories(data_);
    for (int i = 0; i < count; ++i) {
      const std::string path = data_ + "/f" + std::to_string(i) + ".dat";
      const std::vector<uint8_t>& bytes = samples[static_cast<size_t>(i) % samples.size()];
      if (bytes.empty()) {
        // The 1 GB recording once, then further names of it: each is a file of its own to the
        // search, and the disk holds one.
        std::error_code failed;
        if (sparse_.empty() ? !bench::WriteSparseNkt(path, uint64_t{1} << 30)
                            : (fs::create_hard_link(sparse_, path, failed), bool(failed)))
          return;
        if (sparse_.empty()) sparse_ = path;
      } else if (!test::WriteFile(path.c_str(), bytes)) {
        return;
      }
      paths_.push_back(Utf8ToUtf16(path));
    }
  }
  ~Folder() {
    std::error_code ignored;
    if (!top_.empty()) fs::remove_all(top_, ignored);
  }
  bool ok(int count) const { return paths_.size() == static_cast<size_t>(count); }
  CString Data() const { return CString(Utf8ToUtf16(data_)); }
  const std::string& DataPath() const { return data_; }
  const std::vector<std::u16string>& Paths() const { return paths_; }
  // The folder's cache file and the user's cache folder (under this folder's root).
  void RemoveCaches() const {
    std::error_code ignored;
    fs::remove(data_ + "/~zrcache.lif", ignored);
    fs::remove_all(top_ + "/root", ignored);
  }
  void UseAsRoot() const {
    SetSpecialFolderRoot(top_ + "/root");
    SetSearchExtensions({u".dat"});
  }

 private:
  std::string top_, data_, sparse_;
  std::vector<std::u16string> paths_;
};

const Folder& SmallFiles() {
  static const Folder folder(SmallSamples(), kFiles);
  folder.UseAsRoot();
  return folder;
}

// Folders of the long recordings and the short ones of the same kinds, written on first use:
// `which` 0 short, 1 long, 2 the sparse 1 GB NKT file (under a hundred names).
const Folder& LengthFolder(int kind, int which) {
  static std::vector<std::pair<int, std::unique_ptr<Folder>>> folders;
  const int key = kind * 4 + which;
  for (const auto& [k, f] : folders)
    if (k == key) {
      f->UseAsRoot();
      return *f;
    }
  const LengthPair pair = PairOf(kind);
  std::vector<std::vector<uint8_t>> samples;
  if (which == 0) samples = {pair.shortFile};
  if (which == 1) samples = {pair.longFile};
  if (which == 2) samples = {std::vector<uint8_t>()};
  const Folder& f = *folders.emplace_back(key, std::make_unique<Folder>(samples, kLongFiles)).second;
  f.UseAsRoot();
  return f;
}

// One walk of the folder through the manager; the records it gave.
int SearchOnce(const Folder& folder, CGFolderManager& manager) {
  ClearFolderLists();
  ListFolderFiles(folder.Data(), false, nullptr);
  manager.SetFolder(folder.Data());
  manager.BeginFolder();
  int found = 0;
  for (int i = 0; i < GetListedFileCount(manager.GetFolder()); ++i) {
    CGFileInfo info;
    found += manager.ReadFile(i, info) ? 1 : 0;
  }
  manager.EndFolder();
  return found;
}

// The counters of a run over `files` files a pass; the bytes read since `before`.
void Report(benchmark::State& state, size_t files, uint64_t before) {
  const double handled = double(state.iterations()) * double(files);
  state.counters["files_per_second"] = benchmark::Counter(handled, benchmark::Counter::kIsRate);
  state.counters["bytes_read_per_file"] = double(BytesReadSoFar() - before) / handled;
}

void ReadHeaders(benchmark::State& state, const Folder& folder, int count) {
  if (!folder.ok(count)) return state.SkipWithError("the files could not be written");
  const uint64_t before = BytesReadSoFar();
  for (auto _ : state) {
    for (const std::u16string& path : folder.Paths()) {
      _SFAFileHeader header;
      benchmark::DoNotOptimize(ReadFileHeader(path.c_str(), &header));
    }
  }
  Report(state, folder.Paths().size(), before);
}

void SearchCold(benchmark::State& state, const Folder& folder, int count) {
  if (!folder.ok(count)) return state.SkipWithError("the files could not be written");
  uint64_t read = 0;
  for (auto _ : state) {
    state.PauseTiming();
    folder.RemoveCaches();
    auto manager = std::make_unique<CGFolderManager>();
    const uint64_t before = BytesReadSoFar();
    state.ResumeTiming();
    if (SearchOnce(folder, *manager) != count) return state.SkipWithError("a file gave no record");
    state.PauseTiming();
    read += BytesReadSoFar() - before;
    state.ResumeTiming();
    // The records go with the manager, as they do when a search ends.
    manager.reset();
  }
  const double handled = double(state.iterations()) * double(count);
  state.counters["files_per_second"] = benchmark::Counter(handled, benchmark::Counter::kIsRate);
  state.counters["bytes_read_per_file"] = double(read) / handled;
}

void BM_ReadFileHeaderPeer(benchmark::State& state) { ReadHeaders(state, SmallFiles(), kFiles); }
BENCHMARK(BM_ReadFileHeaderPeer)->Unit(benchmark::kMillisecond);

// What a cold search would spend in the whole-file readers alone: each file opened whole and
// closed.
void BM_OpenFileAccessAlone(benchmark::State& state) {
  if (!SmallFiles().ok(kFiles)) return state.SkipWithError("the files could not be written");
  const uint64_t before = BytesReadSoFar();
  for (auto _ : state) {
    for (const std::u16string& path : SmallFiles().Paths()) CloseFileAccess(OpenFileAccess(path.c_str()));
  }
  Report(state, kFiles, before);
}
BENCHMARK(BM_OpenFileAccessAlone)->Unit(benchmark::kMillisecond);

// The parts of a cold search, each over the same files: the information open alone (open and
// close), and the records read through it (no cache, no folder walk).
void BM_InformationOpenAlone(benchmark::State& state) {
  if (!SmallFiles().ok(kFiles)) return state.SkipWithError("the files could not be written");
  const uint64_t before = BytesReadSoFar();
  for (auto _ : state) {
    for (const std::u16string& path : SmallFiles().Paths()) CloseFileAccess(OpenFileAccessForInformation(path.c_str()));
  }
  Report(state, kFiles, before);
}
BENCHMARK(BM_InformationOpenAlone)->Unit(benchmark::kMillisecond);

void BM_RecordsAlone(benchmark::State& state) {
  if (!SmallFiles().ok(kFiles)) return state.SkipWithError("the files could not be written");
  const uint64_t before = BytesReadSoFar();
  CGDataFileRead read;
  read.RefreshPcZone();
  for (auto _ : state) {
    for (const std::u16string& path : SmallFiles().Paths()) {
      CGFileInfo info;
      if (read.OpenFile(path.c_str())) {
        benchmark::DoNotOptimize(read.ReadFileInfo(&info));
        read.CloseFile();
      }
    }
  }
  Report(state, kFiles, before);
}
BENCHMARK(BM_RecordsAlone)->Unit(benchmark::kMillisecond);

void BM_SearchCold(benchmark::State& state) { SearchCold(state, SmallFiles(), kFiles); }
BENCHMARK(BM_SearchCold)->Unit(benchmark::kMillisecond);

// What a cold search cannot help writing: the bytes of the folder's two cache files (as a cold
// search leaves them), each written whole through an atomic file beside its target, both
// written before either is flushed and renamed. A bare write: nothing is computed or read for
// it. The cold search is measured against this write added to the header reads.
void BM_CacheFilesWriteAlone(benchmark::State& state) {
  const Folder& folder = SmallFiles();
  if (!folder.ok(kFiles)) return state.SkipWithError("the files could not be written");
  folder.RemoveCaches();
  {
    CGFolderManager writer;
    SearchOnce(folder, writer);
  }
  const std::string own = folder.DataPath() + "/~zrcache.lif";
  const std::string common = CGCacheFile::SlotPath(0);
  auto bytesOf = [](const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  };
  const std::vector<char> ownBytes = bytesOf(own), commonBytes = bytesOf(common);
  if (ownBytes.empty() || commonBytes.empty()) return state.SkipWithError("no cache files were written");
  for (auto _ : state) {
    state.PauseTiming();
    folder.RemoveCaches();
    CommonCacheFolder();
    state.ResumeTiming();
    CAtomicFile a, b;
    bool ok = a.Begin(CString(Utf8ToUtf16(own))) && a.WriteAll(ownBytes.data(), ownBytes.size());
    ok = ok && ::sync_file_range(a.File().Handle(), 0, 0, SYNC_FILE_RANGE_WRITE) == 0;
    ok = ok && b.Begin(CString(Utf8ToUtf16(common))) && b.WriteAll(commonBytes.data(), commonBytes.size());
    ok = ok && ::sync_file_range(b.File().Handle(), 0, 0, SYNC_FILE_RANGE_WRITE) == 0;
    ok = ok && a.Commit() && b.Commit();
    if (!ok) return state.SkipWithError("a cache file could not be written");
  }
  state.counters["bytes_written_per_file"] = double(ownBytes.size() + commonBytes.size()) / kFiles;
}
BENCHMARK(BM_CacheFilesWriteAlone)->Unit(benchmark::kMillisecond);

// Short and long recordings of one kind (arguments: kind, 0 short / 1 long / 2 the 1 GB NKT),
// the cold search and its header peer.
void BM_SearchColdByLength(benchmark::State& state) {
  SearchCold(state, LengthFolder(static_cast<int>(state.range(0)), static_cast<int>(state.range(1))), kLongFiles);
}
BENCHMARK(BM_SearchColdByLength)
    ->ArgNames({"kind", "length"})
    ->Args({kFileKindNkt, 0})
    ->Args({kFileKindNkt, 1})
    ->Args({kFileKindNkt, 2})
    ->Args({kFileKindKta, 0})
    ->Args({kFileKindKta, 1})
    ->Unit(benchmark::kMicrosecond);

void BM_ReadFileHeaderByLength(benchmark::State& state) {
  ReadHeaders(state, LengthFolder(static_cast<int>(state.range(0)), static_cast<int>(state.range(1))), kLongFiles);
}
BENCHMARK(BM_ReadFileHeaderByLength)
    ->ArgNames({"kind", "length"})
    ->Args({kFileKindNkt, 0})
    ->Args({kFileKindNkt, 1})
    ->Args({kFileKindNkt, 2})
    ->Args({kFileKindKta, 0})
    ->Args({kFileKindKta, 1})
    ->Unit(benchmark::kMicrosecond);

void BM_SearchFromCacheFile(benchmark::State& state) {
  const Folder& folder = SmallFiles();
  if (!folder.ok(kFiles)) return state.SkipWithError("the files could not be written");
  {
    folder.RemoveCaches();
    CGFolderManager writer;
    SearchOnce(folder, writer);
  }
  const uint64_t before = BytesReadSoFar();
  for (auto _ : state) {
    CGFolderManager manager;
    if (SearchOnce(folder, manager) != kFiles) return state.SkipWithError("a file gave no record");
  }
  Report(state, kFiles, before);
}
BENCHMARK(BM_SearchFromCacheFile)->Unit(benchmark::kMillisecond);

void BM_SearchWarm(benchmark::State& state) {
  const Folder& folder = SmallFiles();
  if (!folder.ok(kFiles)) return state.SkipWithError("the files could not be written");
  CGFolderManager manager;
  SearchOnce(folder, manager);
  const uint64_t before = BytesReadSoFar();
  for (auto _ : state) {
    if (SearchOnce(folder, manager) != kFiles) return state.SkipWithError("a file gave no record");
  }
  Report(state, kFiles, before);
}
BENCHMARK(BM_SearchWarm)->Unit(benchmark::kMillisecond);

}  // namespace
