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
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "fileaccess/FileKind.h"
#include "fileaccess/blocks/FileBlock.h"
#include "fileaccess/blocks/nkt/NktDataBlocks.h"
#include "fileaccess/frontend/FileAccessFrontEnd.h"
#include "fileaccess/frontend/InformationOpen.h"
#include "foundation/ByteView.h"
#include "foundation/Crc16.h"
#include "platform/AtomicFile.h"
#include "platform/SpecialFolders.h"
#include "platform/TextCodec.h"
#include "search/engine/DataFileRead.h"
#include "search/engine/FolderWalk.h"
#include "search/engine/SearchCache.h"
#include "tests/support/BlockFileBuilder.h"
#include "tests/support/FenLoggerBuilder.h"
#include "tests/support/FenPlusBuilder.h"
#include "tests/support/KtDataImageBuilder.h"
#include "tests/support/KtFileBuilder.h"
#include "tests/support/KtaImageBuilder.h"
#include "tests/support/KtpFileBuilder.h"
#include "tests/support/NktFileBuilder.h"
#include "tests/support/NlFileBuilder.h"
#include "tests/support/ZyFileBuilder.h"

namespace {

using namespace ost;
namespace fs = std::filesystem;

constexpr int kFiles = 10000;
constexpr int kLongFiles = 100;

// One small file of each kind, several where a kind has versions or variants that read
// differently (the header benchmark's set).
std::vector<std::vector<uint8_t>> SmallSamples() {
  using namespace ost::test;
  std::vector<std::vector<uint8_t>> s;
  for (int version : {1, 2}) s.push_back(BuildKtLegacyFile(SampleKtLegacy(version, 1)));
  s.push_back(BuildKtDataImage(SampleKtImage(' ', 1, 16)).bytes);
  s.push_back(BuildKtpFile(SampleKtpDataFile('0', 1)).bytes);
  s.push_back(BuildKtaImage(SampleKtaImage(false)).bytes);
  s.push_back(BuildKtaSecuredFile(SampleKtaSecured(true)).bytes);
  s.push_back(BuildNktFile(RealisticNktFile(true, false)));
  s.push_back(BuildNktFile(RealisticNktFile(false, true)));
  s.push_back(BuildNlFile(RealisticNlFile(true)));
  s.push_back(BuildZyFile(SampleZyFile(), true));
  s.push_back(BuildFenLogFile(SampleFenLogFixture(11)).bytes);
  s.push_back(BuildFenPlusFile(SampleFenPlusFixture()).bytes);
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

// An NKT recording of `bytes` bytes, written sparse: a 1 MB recording whose sample data body
// (and the data block around it) is grown by a hole before its trailer, so the file takes no
// room on the disk and its other blocks stay where a long recording has them.
bool WriteSparseNkt(const std::string& path, uint64_t bytes) {
  std::vector<uint8_t> file = test::BuildNktFile(test::LargeNktFile(1 << 20));
  if (bytes <= file.size()) return false;
  const uint64_t grow = bytes - file.size();
  auto headerAt = [&](size_t at) { return ParseBlockHeader(file.data() + at); };
  auto grown = [&](size_t at) {
    const SBlockHeader h = headerAt(at);
    ByteWriter w = ByteWriter::Over({file.data() + at, kBlockHeaderSize}, EndianOf(h.byteOrder == 0));
    w.u32At(0, static_cast<uint32_t>(h.bodySize + kBlockHeaderSize + grow));
    w.u16At(22, Crc16Update(kCrc16Start, 22, file.data() + at));
  };
  size_t data = 0;
  while (data + kBlockHeaderSize <= file.size() && ClearScrambledBit(headerAt(data).storedId) != kNktDataBlockId)
    data += static_cast<size_t>(headerAt(data).bodySize) + kBlockHeaderSize;
  if (data + kBlockHeaderSize > file.size()) return false;
  const size_t dataEnd = data + kBlockHeaderSize + static_cast<size_t>(headerAt(data).bodySize);
  size_t sample = data + kBlockHeaderSize;
  while (sample < dataEnd && ClearScrambledBit(headerAt(sample).storedId) != kNktSampleDataBlockId)
    sample += static_cast<size_t>(headerAt(sample).bodySize) + kBlockHeaderSize;
  if (sample >= dataEnd) return false;
  const size_t trailer = sample + kBlockHeaderSize + static_cast<size_t>(headerAt(sample).bodySize) - kBlockTrailerSize;
  grown(data);
  grown(sample);
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  bool ok = ::write(fd, file.data(), trailer) == static_cast<ssize_t>(trailer);
  ok = ok && ::lseek(fd, static_cast<off_t>(trailer + grow), SEEK_SET) == static_cast<off_t>(trailer + grow);
  ok = ok && ::write(fd, file.data() + trailer, file.size() - trailer) == static_cast<ssize_t>(file.size() - trailer);
  return ::close(fd) == 0 && ok;
}

// A folder of `count` files cycling through the samples, with the user's cache folder beside
// it; removed when the program ends. An empty sample stands for the sparse 1 GB NKT file.
class Folder {
 public:
  Folder(const std::vector<std::vector<uint8_t>>& samples, int count) {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/search_bench_XXXXXX";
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
        if (sparse_.empty() ? !WriteSparseNkt(path, uint64_t{1} << 30)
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

// Bytes the process has read through read calls so far (its "rchar" counter).
uint64_t BytesReadSoFar() {
  std::ifstream io("/proc/self/io");
  std::string key;
  uint64_t value = 0;
  while (io >> key >> value)
    if (key == "rchar:") return value;
  return 0;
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
