// Identifying and reading the header of many small files of mixed kinds, as the print service
// and the search do over a folder of recordings: each file is identified by its content and its
// header read without keeping a reader. The files are written into a temporary folder once, so
// the runs read them from the page cache.
//
// Counters: files a second; the bytes read from the files for each one (the process's read
// counter) against the files' mean size. Arguments: -1 for the mix of every kind, or one reader
// kind. A second benchmark reads the headers of long recordings, where the older formats' quick
// readers read their headers alone and the NKT reader its whole file.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "fileaccess/FileKind.h"
#include "fileaccess/frontend/FileAccessFrontEnd.h"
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

// A hundred long recordings of one kind: the bytes read for a header against the file's size.
void BM_HeaderOfLongRecordings(benchmark::State& state) {
  static std::vector<std::pair<int, std::unique_ptr<FileSet>>> sets;
  const int kind = static_cast<int>(state.range(0));
  const FileSet* files = nullptr;
  for (const auto& [k, set] : sets)
    if (k == kind) files = set.get();
  if (!files) files = sets.emplace_back(kind, std::make_unique<FileSet>(LargeSamples(), kind, 100)).second.get();
  ReadHeaders(state, *files, 100);
}
BENCHMARK(BM_HeaderOfLongRecordings)
    ->ArgName("kind")
    ->Arg(kFileKindKt)
    ->Arg(kFileKindPl)
    ->Arg(kFileKindKtp)
    ->Arg(kFileKindKta)
    ->Arg(kFileKindNkt)
    ->Unit(benchmark::kMillisecond);

}  // namespace
