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
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "fileaccess/FileKind.h"
#include "fileaccess/blocks/FileBlock.h"
#include "fileaccess/blocks/nkt/NktDataBlocks.h"
#include "fileaccess/frontend/FileAccessFrontEnd.h"
#include "foundation/ByteView.h"
#include "foundation/Crc16.h"
#include "platform/TextCodec.h"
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

constexpr int kFiles = 10000;

struct Sample {
  int kind;
  std::vector<uint8_t> bytes;
};

// One small file of each kind whose header the front end reads, several where a kind has
// versions or variants that read differently.
std::vector<Sample> Samples() {
  using namespace ost::test;
  std::vector<Sample> s;
  for (int version : {1, 2}) s.push_back({kFileKindKt, BuildKtLegacyFile(SampleKtLegacy(version, 1))});
  s.push_back({kFileKindPl, BuildKtDataImage(SampleKtImage(' ', 1, 16)).bytes});
  s.push_back({kFileKindKtp, BuildKtpFile(SampleKtpDataFile('0', 1)).bytes});
  s.push_back({kFileKindKta, BuildKtaImage(SampleKtaImage(false)).bytes});
  s.push_back({kFileKindKta, BuildKtaSecuredFile(SampleKtaSecured(true)).bytes});
  s.push_back({kFileKindNkt, BuildNktFile(RealisticNktFile(true, false))});
  s.push_back({kFileKindNkt, BuildNktFile(RealisticNktFile(false, true))});
  s.push_back({kFileKindNl, BuildNlFile(RealisticNlFile(true))});
  s.push_back({kFileKindZy, BuildZyFile(SampleZyFile(), true)});
  s.push_back({kFileKindFenLogger, BuildFenLogFile(SampleFenLogFixture(11)).bytes});
  s.push_back({kFileKindFen32Plus, BuildFenPlusFile(SampleFenPlusFixture()).bytes});
  return s;
}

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
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/file_header_bench_XXXXXX";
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
  sets.emplace_back(kind, std::make_unique<FileSet>(Samples(), kind, kFiles));
  return *sets.back().second;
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

void BM_OpenReadCloseFloor(benchmark::State& state) {
  const FileSet& files = SmallFilesOf(static_cast<int>(state.range(0)));
  OpenReadClose(state, files, NarrowPaths(files));
}
BENCHMARK(BM_OpenReadCloseFloor)
    ->ArgName("kind")
    ->Arg(-1)
    ->Arg(kFileKindKt)
    ->Arg(kFileKindPl)
    ->Arg(kFileKindKtp)
    ->Arg(kFileKindKta)
    ->Arg(kFileKindNkt)
    ->Arg(kFileKindNl)
    ->Arg(kFileKindZy)
    ->Arg(kFileKindFenLogger)
    ->Arg(kFileKindFen32Plus)
    ->Unit(benchmark::kMillisecond);

void BM_IdentifyAndReadHeader(benchmark::State& state) {
  ReadHeaders(state, SmallFilesOf(static_cast<int>(state.range(0))), kFiles);
}
BENCHMARK(BM_IdentifyAndReadHeader)
    ->ArgName("kind")
    ->Arg(-1)
    ->Arg(kFileKindKt)
    ->Arg(kFileKindPl)
    ->Arg(kFileKindKtp)
    ->Arg(kFileKindKta)
    ->Arg(kFileKindNkt)
    ->Arg(kFileKindNl)
    ->Arg(kFileKindZy)
    ->Arg(kFileKindFenLogger)
    ->Arg(kFileKindFen32Plus)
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
    ->ArgName("kind")
    ->Arg(kFileKindKt)
    ->Arg(kFileKindPl)
    ->Arg(kFileKindKtp)
    ->Arg(kFileKindKta)
    ->Arg(kFileKindNkt)
    ->Unit(benchmark::kMillisecond);

void BM_OpenReadCloseLongFloor(benchmark::State& state) {
  const FileSet& files = LongFilesOf(static_cast<int>(state.range(0)));
  OpenReadClose(state, files, NarrowPaths(files));
}
BENCHMARK(BM_OpenReadCloseLongFloor)
    ->ArgName("kind")
    ->Arg(kFileKindKt)
    ->Arg(kFileKindPl)
    ->Arg(kFileKindKtp)
    ->Arg(kFileKindKta)
    ->Arg(kFileKindNkt)
    ->Unit(benchmark::kMillisecond);

// An NKT recording of `bytes` bytes, written sparse: a 1 MB recording whose sample data body
// (and the data block around it) is grown by a hole before its trailer, so the file takes no
// room on the disk and its header blocks stay where a long recording has them. The samples
// past the first megabyte read as zeros; the grown body's CRC no longer matches (a damaged
// block, which the header does not depend on).
bool WriteSparseNkt(const std::string& path, uint64_t bytes) {
  std::vector<uint8_t> file = test::BuildNktFile(test::LargeNktFile(1 << 20));
  if (bytes <= file.size()) return false;
  const uint64_t grow = bytes - file.size();
  // The data block among the top-level blocks, then its sample data child.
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

// One sparse NKT file of 1 GB in the temporary folder, removed when the program ends.
struct GigabyteNkt {
  GigabyteNkt() {
    const char* tmp = std::getenv("TMPDIR");
    path = std::string(tmp && *tmp ? tmp : "/tmp") + "/file_header_bench_1g_" + std::to_string(::getpid()) + ".nkt";
    if (!WriteSparseNkt(path, uint64_t{1} << 30)) path.clear();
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
