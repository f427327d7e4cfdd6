// The Open dialog's header preview of many small files of each reader kind, beside the quick
// header read of the same files in the same run (ReadFileHeader, the file identified by its
// content and its header read without keeping a reader), which is the preview's peer: both
// identify the file and read what its header says, the preview through the information open
// with every record it shows. Then the preview of long recordings (1 MB of samples, and a sparse
// NKT file of 1 GB) beside their quick header read: neither may grow with the file's length,
// except where the preview shows a damage state that covers the whole file (KT, PL), whose
// floor is then every byte read and summed for its CRC (BM_CrcReadOfLongRecordings).
//
// Counters: files a second and the bytes read from the files for each one (the process's read
// counter). The files are written into a temporary folder once and read from the page cache.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/OpenFileDialog.h"
#include "dialogs/OpenFilePreview.h"
#include "fileaccess/frontend/FileFormats.h"
#include "fileaccess/frontend/InformationOpen.h"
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
#include "tests/support/screen/PinnedFonts.h"

namespace {

using namespace ost;

constexpr int kFiles = 2000;

struct Sample {
  int kind;
  std::vector<uint8_t> bytes;
};

std::vector<Sample> Samples() {
  using namespace ost::test;
  std::vector<Sample> s;
  for (int version : {1, 2}) s.push_back({kFileKindKt, BuildKtLegacyFile(SampleKtLegacy(version, 1))});
  s.push_back({kFileKindPl, BuildKtDataImage(SampleKtImage(' ', 1, 16)).bytes});
  s.push_back({kFileKindKtp, BuildKtpFile(SampleKtpDataFile('0', 1)).bytes});
  s.push_back({kFileKindKta, BuildKtaImage(SampleKtaImage(false)).bytes});
  s.push_back({kFileKindNkt, BuildNktFile(RealisticNktFile(true, false))});
  s.push_back({kFileKindNl, BuildNlFile(RealisticNlFile(true))});
  s.push_back({kFileKindZy, BuildZyFile(SampleZyFile(), true)});
  s.push_back({kFileKindFenLogger, BuildFenLogFile(SampleFenLogFixture(11)).bytes});
  s.push_back({kFileKindFen32Plus, BuildFenPlusFile(SampleFenPlusFixture()).bytes});
  return s;
}

std::vector<Sample> LargeSamples() {
  using namespace ost::test;
  std::vector<Sample> s;
  s.push_back({kFileKindKt, BuildKtLegacyFile(SampleKtLegacy(2, 1, 60000))});
  s.push_back({kFileKindPl, BuildKtDataImage(SampleKtImage(' ', 1, 16, 60000)).bytes});
  s.push_back({kFileKindKta, BuildKtaImage(WithKtaSamples(SampleKtaImage(false), 60000)).bytes});
  s.push_back({kFileKindNkt, BuildNktFile(LargeNktFile(1 << 20))});
  return s;
}

std::string TempRoot() {
  const char* tmp = std::getenv("TMPDIR");
  return tmp && *tmp ? tmp : "/tmp";
}

class FileSet {
 public:
  FileSet(std::vector<Sample> all, int kind, int count) {
    std::string pattern = TempRoot() + "/open_preview_bench_XXXXXX";
    if (!mkdtemp(pattern.data())) return;
    folder_ = pattern;
    std::vector<Sample> samples;
    for (Sample& s : all)
      if (s.kind == kind) samples.push_back(std::move(s));
    if (samples.empty()) return;
    for (int i = 0; i < count; ++i) {
      const Sample& s = samples[static_cast<size_t>(i) % samples.size()];
      const std::string path = folder_ + "/f" + std::to_string(i);
      if (!test::WriteFile(path.c_str(), s.bytes)) return;
      paths_.push_back(Utf8ToUtf16(path));
    }
  }
  ~FileSet() {
    std::error_code ignored;
    if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
  }
  const std::vector<std::u16string>& Paths() const { return paths_; }

 private:
  std::string folder_;
  std::vector<std::u16string> paths_;
};

const FileSet& FilesOf(bool large, int kind) {
  static std::vector<std::pair<int, std::unique_ptr<FileSet>>> sets;
  const int key = large ? 100 + kind : kind;
  for (const auto& [k, set] : sets)
    if (k == key) return *set;
  return *sets.emplace_back(key, std::make_unique<FileSet>(large ? LargeSamples() : Samples(), kind, large ? 100 : kFiles))
              .second;
}

uint64_t BytesReadSoFar() {
  std::ifstream io("/proc/self/io");
  std::string key;
  uint64_t value = 0;
  while (io >> key >> value)
    if (key == "rchar:") return value;
  return 0;
}

// An NKT recording of `bytes` bytes, written sparse: a 1 MB recording whose sample data body
// (and the data block around it) is grown by a hole before its trailer, as the header
// benchmark writes it.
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

struct GigabyteNkt {
  GigabyteNkt() {
    path = TempRoot() + "/open_preview_bench_1g_" + std::to_string(::getpid()) + ".nkt";
    if (!WriteSparseNkt(path, uint64_t{1} << 30)) path.clear();
  }
  ~GigabyteNkt() {
    if (!path.empty()) std::remove(path.c_str());
  }
  std::string path;
  std::vector<std::u16string> Paths() const { return {Utf8ToUtf16(path)}; }
};

const GigabyteNkt& Gigabyte() {
  static const GigabyteNkt file;
  return file;
}

void Count(benchmark::State& state, size_t files, uint64_t readBefore) {
  const double handled = double(state.iterations()) * double(files);
  state.counters["files_per_second"] = benchmark::Counter(handled, benchmark::Counter::kIsRate);
  state.counters["bytes_read_per_file"] = double(BytesReadSoFar() - readBefore) / handled;
}

// The peer: the quick header read of every file.
void QuickHeaders(benchmark::State& state, const std::vector<std::u16string>& paths) {
  if (paths.empty()) {
    state.SkipWithError("the files could not be written");
    return;
  }
  for (const std::u16string& path : paths) {
    _SFAFileHeader header;
    ReadFileHeader(path.c_str(), &header);
  }
  const uint64_t before = BytesReadSoFar();
  for (auto _ : state)
    for (const std::u16string& path : paths) {
      _SFAFileHeader header;
      benchmark::DoNotOptimize(ReadFileHeader(path.c_str(), &header));
      benchmark::DoNotOptimize(header);
    }
  Count(state, paths.size(), before);
}

// The floor of a preview that shows a whole-file damage state (KT, PL): every byte of the file
// read in stretches and summed for its CRC, nothing parsed.
void CrcReads(benchmark::State& state, const std::vector<std::u16string>& paths) {
  if (paths.empty()) {
    state.SkipWithError("the files could not be written");
    return;
  }
  std::vector<uint8_t> block(64 * 1024);
  const uint64_t before = BytesReadSoFar();
  for (auto _ : state)
    for (const std::u16string& path : paths) {
      const int fd = ::open(Utf16ToUtf8(path).c_str(), O_RDONLY | O_CLOEXEC);
      if (fd < 0) continue;
      uint16_t crc = kCrc16Start;
      for (ssize_t got; (got = ::read(fd, block.data(), block.size())) > 0;)
        crc = Crc16Update(crc, static_cast<size_t>(got), block.data());
      ::close(fd);
      benchmark::DoNotOptimize(crc);
    }
  Count(state, paths.size(), before);
}

// The dialog the previews run in, drawn with the pinned fonts.
std::unique_ptr<COpenFileDialog> PreviewDialog() {
  test::UsePinnedFonts();
  auto dialog = std::make_unique<COpenFileDialog>(true, CString(), CString(), 0, CString(), nullptr);
  dialog->OnInitDialog();
  return dialog;
}

// A file's preview, as a change of the dialog's selection runs it.
void ShowPreview(COpenFileDialog& dialog, const std::u16string& path) {
  dialog.SetSelectedPath(CString(path));
  RefreshPreview(dialog);
  benchmark::DoNotOptimize(dialog.Caption());
}

// The preview of every file.
void Previews(benchmark::State& state, const std::vector<std::u16string>& paths) {
  if (paths.empty()) {
    state.SkipWithError("the files could not be written");
    return;
  }
  const std::unique_ptr<COpenFileDialog> dialog = PreviewDialog();
  for (const std::u16string& path : paths) ShowPreview(*dialog, path);
  if (dialog->Caption().IsEmpty()) {
    state.SkipWithError("the files were not previewed");
    return;
  }
  const uint64_t before = BytesReadSoFar();
  for (auto _ : state)
    for (const std::u16string& path : paths) ShowPreview(*dialog, path);
  Count(state, paths.size(), before);
}

// Each preview beside a quick read, alternated file by file and timed apart, so that bursts of
// the machine's other work fall on both alike (separate runs of the two, minutes apart on a
// shared machine, moved their ratio by a third). The quick read takes the file half the list
// away, so that neither finds the other's file in the processor's caches. Counters: `ratio`,
// the previews' time over the quick reads', and each one's microseconds a file.
void PreviewsBesideQuickHeaders(benchmark::State& state, const std::vector<std::u16string>& paths) {
  if (paths.empty()) {
    state.SkipWithError("the files could not be written");
    return;
  }
  const std::unique_ptr<COpenFileDialog> dialog = PreviewDialog();
  const size_t n = paths.size();
  auto quick = [&](size_t i) {
    _SFAFileHeader header;
    benchmark::DoNotOptimize(ReadFileHeader(paths[(i + n / 2) % n].c_str(), &header));
    benchmark::DoNotOptimize(header);
  };
  auto preview = [&](size_t i) { ShowPreview(*dialog, paths[i]); };
  for (size_t i = 0; i < n; ++i) {
    quick(i);
    preview(i);
  }
  if (dialog->Caption().IsEmpty()) {
    state.SkipWithError("the files were not previewed");
    return;
  }
  using Clock = std::chrono::steady_clock;
  Clock::duration quickTime{}, previewTime{};
  for (auto _ : state)
    for (size_t i = 0; i < n; ++i) {
      const Clock::time_point t0 = Clock::now();
      quick(i);
      const Clock::time_point t1 = Clock::now();
      preview(i);
      previewTime += Clock::now() - t1;
      quickTime += t1 - t0;
    }
  const double files = double(state.iterations()) * double(n);
  const double quickUs = std::chrono::duration<double, std::micro>(quickTime).count();
  const double previewUs = std::chrono::duration<double, std::micro>(previewTime).count();
  state.counters["ratio"] = quickUs > 0 ? previewUs / quickUs : 0;
  state.counters["quick_us"] = quickUs / files;
  state.counters["preview_us"] = previewUs / files;
}

// The reads of the preview alone: the information open and the records a preview asks for,
// without the panel (what the preview costs beyond its reading).
void InformationReads(benchmark::State& state, const std::vector<std::u16string>& paths) {
  if (paths.empty()) {
    state.SkipWithError("the files could not be written");
    return;
  }
  const uint64_t before = BytesReadSoFar();
  for (auto _ : state)
    for (const std::u16string& path : paths) {
      CFileKindSource file;
      uint32_t family = 0;
      if (!file.Open(path.c_str())) continue;
      IdentifyFileFamily(file, &family);
      IFileAccess* reader = OpenFileAccessForInformation(file);
      if (!reader) continue;
      _SFAFileHeader header;
      _SFADeviceInfo device;
      _SFAChannelCounts counts;
      _SFABatchInfo batch;
      _SFAStartStopCause cause;
      benchmark::DoNotOptimize(reader->GetFileHeader(&header));
      benchmark::DoNotOptimize(reader->GetDeviceInfo(&device));
      benchmark::DoNotOptimize(reader->GetChannelCounts(&counts));
      benchmark::DoNotOptimize(reader->GetBatchInfo(&batch));
      benchmark::DoNotOptimize(reader->GetStartStopCause(&cause));
      CloseFileAccess(reader);
    }
  Count(state, paths.size(), before);
}

void BM_QuickHeader(benchmark::State& state) { QuickHeaders(state, FilesOf(false, int(state.range(0))).Paths()); }
void BM_InformationReads(benchmark::State& state) {
  InformationReads(state, FilesOf(false, int(state.range(0))).Paths());
}
void BM_Preview(benchmark::State& state) { Previews(state, FilesOf(false, int(state.range(0))).Paths()); }
void BM_PreviewBesideQuickHeader(benchmark::State& state) {
  PreviewsBesideQuickHeaders(state, FilesOf(false, int(state.range(0))).Paths());
}
void BM_QuickHeaderOfLongRecordings(benchmark::State& state) {
  QuickHeaders(state, FilesOf(true, int(state.range(0))).Paths());
}
void BM_PreviewOfLongRecordings(benchmark::State& state) { Previews(state, FilesOf(true, int(state.range(0))).Paths()); }
void BM_CrcReadOfLongRecordings(benchmark::State& state) {
  CrcReads(state, FilesOf(true, int(state.range(0))).Paths());
}
void BM_QuickHeaderOfGigabyteNkt(benchmark::State& state) {
  QuickHeaders(state, Gigabyte().path.empty() ? std::vector<std::u16string>() : Gigabyte().Paths());
}
void BM_PreviewOfGigabyteNkt(benchmark::State& state) {
  Previews(state, Gigabyte().path.empty() ? std::vector<std::u16string>() : Gigabyte().Paths());
}

void EveryKind(benchmark::internal::Benchmark* b) {
  for (int kind : {kFileKindKt, kFileKindPl, kFileKindKtp, kFileKindKta, kFileKindNkt, kFileKindNl, kFileKindZy,
                   kFileKindFenLogger, kFileKindFen32Plus})
    b->Arg(kind);
  b->ArgName("kind")->Unit(benchmark::kMillisecond);
}
void LongKinds(benchmark::internal::Benchmark* b) {
  for (int kind : {kFileKindKt, kFileKindPl, kFileKindKta, kFileKindNkt}) b->Arg(kind);
  b->ArgName("kind")->Unit(benchmark::kMillisecond);
}

// Each kind's preview beside its quick read, in turn.
BENCHMARK(BM_QuickHeader)->Apply(EveryKind);
BENCHMARK(BM_InformationReads)->Apply(EveryKind);
BENCHMARK(BM_PreviewBesideQuickHeader)->Apply(EveryKind);
BENCHMARK(BM_Preview)->Apply(EveryKind);
BENCHMARK(BM_QuickHeaderOfLongRecordings)->Apply(LongKinds);
BENCHMARK(BM_PreviewOfLongRecordings)->Apply(LongKinds);
BENCHMARK(BM_CrcReadOfLongRecordings)->Apply(LongKinds);
BENCHMARK(BM_QuickHeaderOfGigabyteNkt)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PreviewOfGigabyteNkt)->Unit(benchmark::kMicrosecond);

}  // namespace
