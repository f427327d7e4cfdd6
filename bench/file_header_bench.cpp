// Identifying and reading the header of many small files of mixed kinds, as the print service
// and the search do over a folder of recordings: each file is identified by its content and its
// header read without keeping a reader. The files are written into a temporary folder once, so
// the runs read them from the page cache.
//
// Counters: files a second; the bytes read from the files for each one (the process's read
// counter) against the files' mean size. Arguments: -1 for the mix of every kind, or one reader
// kind. Beside each set, the floor: a bare open, read of 512 bytes and close of the same files
// in the same run (every kind is told by its first bytes, so no header read can do less). A second benchmark reads the
// headers of long recordings (1 MB of samples, and a sparse NKT file of 1 GB): the time of a header must not grow with
// the file's length.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/RecordingFiles.h"
#include "fileaccess/FileKind.h"
#include "fileaccess/frontend/FileAccessFrontEnd.h"
#include "platform/TextCodec.h"

namespace {

using namespace ost;

constexpr int kFiles = 10000;

using bench::BytesReadSoFar;
using Sample = bench::KindSample;

// Long recordings of the older kinds, whose quick readers read the header alone, and of NKT
// files, whose header is read by the reader from the whole file.
std::vector<Sample> LargeSamples() {
  using namespace ost::test;
  std::vector<Sample> s;
  s.push_back({kFileKindKt, BuildKtLegacyFile(SampleKtLegacy(2, 1, 60000))});
  s.push_back({kFileKindPl, BuildKtDataImage(SampleKtImage(' ', 1, 16, 60000)).bytes});
  KtpFileSpec ktp = SampleKtpDataFile('1', 0);
  ktp.sections[1].body = BuildKtDataImage(SampleKtpImage('1', 0, 60000)).bytes;  // the data section
  s.push_back({kFileKindKtp, BuildKtpFile(ktp).bytes});
  s.push_back({kFileKindKta, BuildKtaImage(WithKtaSamples(SampleKtaImage(false), 60000)).bytes});
  s.push_back({kFileKindNkt, BuildNktFile(LargeNktFile(1 << 20))});
  return s;
}

// The files of one run: `count` files cycling through the samples of the kind asked (-1: all),
// removed with their folder when the program ends.
class FileSet {
 public:
  FileSet(std::vector<Sample> all, int kind, int count) {
    std::string pattern = bench::TemporaryFolder() + "/file_header_bench_XXXXXX";
    if (!mkdtemp(pattern.data())) return;
    folder_ = pattern;
    std::vector<Sample> samples;
    for (Sample& s : all)
      if (kind < 0 || s.kind == kind) samples.push_back(std::move(s));
    if (samples.empty()) return;
    for (int i = 0; i < count; ++i) {
      const Sample& s = samples[static_cast<size_t>(i) % samples.size()];
      const std::string path = folder_ + "/f" + std::to_string(i);
      if (!test::WriteFile(path.c_str(), s.bytes)) return;
      paths_.push_back(Utf8ToUtf16(path));
      bytes_ += s.bytes.size();
    }
  }
  ~FileSet() {
    std::error_code ignored;
    if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
  }
  const std::vector<std::u16string>& Paths() const { return paths_; }
  double MeanSize() const { return paths_.empty() ? 0 : double(bytes_) / double(paths_.size()); }

 private:
  std::string folder_;
  std::vector<std::u16string> paths_;
  uint64_t bytes_ = 0;
};

// The small files of a kind (-1: of every kind), written on first use.
const FileSet& SmallFilesOf(int kind) {
  static std::vector<std::pair<int, std::unique_ptr<FileSet>>> sets;
  for (const auto& [k, set] : sets)
    if (k == kind) return *set;
  sets.emplace_back(kind, std::make_unique<FileSet>(bench::SmallRecordings(), kind, kFiles));
  return *sets.back().second;
}

// ReadFileHeader over every file of the set, timed; the counters as the file says.
void ReadHeaders(benchmark::State& state, const FileSet& files, size_t expected) {
  if (files.Paths().size() != expected) {
    state.SkipWithError("the files could not be written");
    return;
  }
  // One pass outside the timing brings every file into the page cache.
  for (const std::u16string& path : files.Paths()) {
    _SFAFileHeader header;
    if (ReadFileHeader(path.c_str(), &header) != kFaOk) {
      state.SkipWithError("a header could not be read");
      return;
    }
  }
  const uint64_t readBefore = BytesReadSoFar();
  for (auto _ : state) {
    // ReadFileHeader identifies the file and reads its header with the reader of its kind.
    for (const std::u16string& path : files.Paths()) {
      _SFAFileHeader header;
      benchmark::DoNotOptimize(ReadFileHeader(path.c_str(), &header));
      benchmark::DoNotOptimize(header);
    }
  }
  const double handled = double(state.iterations()) * double(files.Paths().size());
  state.counters["files_per_second"] = benchmark::Counter(handled, benchmark::Counter::kIsRate);
  state.counters["bytes_read_per_file"] = double(BytesReadSoFar() - readBefore) / handled;
  state.counters["mean_file_size"] = files.MeanSize();
}

// The floor: open, read the first 512 bytes and close every file of the set, nothing else.
void OpenReadClose(benchmark::State& state, const FileSet& files, const std::vector<std::string>& narrow) {
  if (narrow.empty() || narrow.size() != files.Paths().size()) {
    state.SkipWithError("the files could not be written");
    return;
  }
  char buffer[512];
  const uint64_t readBefore = BytesReadSoFar();
  for (auto _ : state) {
    for (const std::string& path : narrow) {
      const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
      if (fd < 0) continue;
      benchmark::DoNotOptimize(::read(fd, buffer, sizeof buffer));
      ::close(fd);
    }
  }
  const double handled = double(state.iterations()) * double(narrow.size());
  state.counters["files_per_second"] = benchmark::Counter(handled, benchmark::Counter::kIsRate);
  state.counters["bytes_read_per_file"] = double(BytesReadSoFar() - readBefore) / handled;
}

std::vector<std::string> NarrowPaths(const FileSet& files) {
  std::vector<std::string> out;
  for (const std::u16string& p : files.Paths()) out.push_back(Utf16ToUtf8(p));
  return out;
}

// The arguments of the small files' runs: the mix of every kind (-1), then each kind alone.
void SmallFileKinds(benchmark::internal::Benchmark* b) {
  b->ArgName("kind")->Arg(-1);
  for (int kind : {kFileKindKt, kFileKindPl, kFileKindKtp, kFileKindKta, kFileKindNkt, kFileKindNl, kFileKindZy,
                   kFileKindFenLogger, kFileKindFen32Plus})
    b->Arg(kind);
}

// The kinds of the long recordings.
void LongFileKinds(benchmark::internal::Benchmark* b) {
  b->ArgName("kind");
  for (int kind : {kFileKindKt, kFileKindPl, kFileKindKtp, kFileKindKta, kFileKindNkt}) b->Arg(kind);
}

void BM_OpenReadCloseFloor(benchmark::State& state) {
  const FileSet& files = SmallFilesOf(static_cast<int>(state.range(0)));
  OpenReadClose(state, files, NarrowPaths(files));
}
BENCHMARK(BM_OpenReadCloseFloor)
    ->Apply(SmallFileKinds)
    ->Unit(benchmark::kMillisecond);

void BM_IdentifyAndReadHeader(benchmark::State& state) {
  ReadHeaders(state, SmallFilesOf(static_cast<int>(state.range(0))), kFiles);
}
BENCHMARK(BM_IdentifyAndReadHeader)
    ->Apply(SmallFileKinds)
    ->Unit(benchmark::kMillisecond);

// A hundred long recordings of one kind, written on first use.
const FileSet& LongFilesOf(int kind) {
  static std::vector<std::pair<int, std::unique_ptr<FileSet>>> sets;
  for (const auto& [k, set] : sets)
    if (k == kind) return *set;
  return *sets.emplace_back(kind, std::make_unique<FileSet>(LargeSamples(), kind, 100)).second;
}

// The bytes read for a header against the file's size.
void BM_HeaderOfLongRecordings(benchmark::State& state) {
  ReadHeaders(state, LongFilesOf(static_cast<int>(state.range(0))), 100);
}
BENCHMARK(BM_HeaderOfLongRecordings)
    ->Apply(LongFileKinds)
    ->Unit(benchmark::kMillisecond);

void BM_OpenReadCloseLongFloor(benchmark::State& state) {
  const FileSet& files = LongFilesOf(static_cast<int>(state.range(0)));
  OpenReadClose(state, files, NarrowPaths(files));
}
BENCHMARK(BM_OpenReadCloseLongFloor)
    ->Apply(LongFileKinds)
    ->Unit(benchmark::kMillisecond);

// One sparse NKT file of 1 GB in the temporary folder, removed when the program ends.
struct GigabyteNkt {
  GigabyteNkt() {
    path = bench::TemporaryFolder() + "/file_header_bench_1g_" + std::to_string(::getpid()) + ".nkt";
    if (!bench::WriteSparseNkt(path, uint64_t{1} << 30)) path.clear();
  }
  ~GigabyteNkt() {
    if (!path.empty()) std::remove(path.c_str());
  }
  std::string path;
};

const GigabyteNkt& Gigabyte() {
  static const GigabyteNkt file;
  return file;
}

// The header of the 1 GB recording, and the floor (open, read 512 bytes, close) of the same file.
void BM_HeaderOfGigabyteNkt(benchmark::State& state) {
  const std::string& path = Gigabyte().path;
  if (path.empty()) {
    state.SkipWithError("the file could not be written");
    return;
  }
  const std::u16string wide = Utf8ToUtf16(path);
  _SFAFileHeader header;
  if (ReadFileHeader(wide.c_str(), &header) != kFaOk) {
    state.SkipWithError("the header could not be read");
    return;
  }
  const uint64_t readBefore = BytesReadSoFar();
  for (auto _ : state) {
    benchmark::DoNotOptimize(ReadFileHeader(wide.c_str(), &header));
    benchmark::DoNotOptimize(header);
  }
  state.counters["bytes_read_per_file"] = double(BytesReadSoFar() - readBefore) / double(state.iterations());
}
BENCHMARK(BM_HeaderOfGigabyteNkt)->Unit(benchmark::kMicrosecond);

void BM_OpenReadCloseGigabyteNkt(benchmark::State& state) {
  const std::string& path = Gigabyte().path;
  if (path.empty()) {
    state.SkipWithError("the file could not be written");
    return;
  }
  char buffer[512];
  for (auto _ : state) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    benchmark::DoNotOptimize(::read(fd, buffer, sizeof buffer));
    ::close(fd);
  }
}
BENCHMARK(BM_OpenReadCloseGigabyteNkt)->Unit(benchmark::kMicrosecond);

}  // namespace
