// The report text files' speeds, each beside its floor measured in the same run:
// - a 50 MB report of 100 channels with 8,760 hourly and 365 daily blocks into its document
//   (CGRMCReportDocument) against the generic tab-separated reader (CTSVReader) on the same
//   file; the document's peak resident memory is given as a multiple of the file's size;
// - the header-only reading of that file against one 64 KB read of it;
// - one 1 MB line against ten lines of 100 KB.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "foundation/TSVReader.h"
#include "platform/CFile.h"
#include "platform/TextCodec.h"
#include "reports/documents/RMCReportDocument.h"
#include "reports/text/TSVFormat.h"
#include "tests/support/ReportTextBuilder.h"

namespace ost {
namespace {

namespace fs = std::filesystem;

std::string TempPath(const std::string& name) {
  return fs::temp_directory_path() / ("report-text-bench-" + std::to_string(::getpid()) + "-" + name);
}

struct BenchFile {
  std::string path;
  CString wide;
  uint64_t size = 0;
};

BenchFile Write(const std::string& name, const std::string& bytes) {
  BenchFile f;
  f.path = TempPath(name);
  std::ofstream(f.path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  f.wide = CString(Utf8ToUtf16(f.path));
  f.size = bytes.size();
  return f;
}

const BenchFile& LargeReport() {
  static const BenchFile file = [] {
    BenchFile f = Write("large.tre", test::LargeReportText(100, 8760, 365));
    std::atexit([] { fs::remove(TempPath("large.tre")); });
    return f;
  }();
  return file;
}

// Kilobytes of the process's resident memory: "VmRSS" now, "VmHWM" its peak.
long StatusKb(const char* key) {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind(key, 0) == 0) return std::stol(line.substr(std::string(key).size()));
  return 0;
}

// The peak resident memory of a fresh process while it loads the document, beyond what it had
// before, per byte of the file. The benchmark program runs itself again for it: with
// OST_REPORT_PEAK_FILE set it only loads that file, prints the growth in kilobytes and ends.
const int kPeakChild = [] {
  const char* path = std::getenv("OST_REPORT_PEAK_FILE");
  if (!path) return 0;
  const long before = StatusKb("VmHWM:");
  long growth = -1;
  {
    CGRMCReportDocument doc(nullptr, 0, nullptr);
    if (doc.LoadFile(CString(Utf8ToUtf16(path)))) growth = StatusKb("VmHWM:") - before;
  }
  std::printf("%ld\n", growth);
  std::fflush(stdout);
  _exit(0);
}();

double PeakPerFileByte(const BenchFile& file) {
  // The program's own path, read here: in the shell of popen /proc/self/exe is the shell.
  std::error_code error;
  const fs::path self = fs::read_symlink("/proc/self/exe", error);
  if (error) return -1;
  FILE* child = popen(("OST_REPORT_PEAK_FILE='" + file.path + "' '" + self.string() + "'").c_str(), "r");
  if (!child) return -1;
  long growth = -1;
  if (std::fscanf(child, "%ld", &growth) != 1) growth = -1;
  pclose(child);
  return growth < 0 ? -1 : static_cast<double>(growth) * 1024.0 / static_cast<double>(file.size);
}

void BM_ReportIntoDocument(benchmark::State& state) {
  const BenchFile& file = LargeReport();
  for (auto _ : state) {
    CGRMCReportDocument doc(nullptr, 0, nullptr);
    if (!doc.LoadFile(file.wide)) state.SkipWithError("load failed");
    if (doc.m_blockKinds.size() != 9125) state.SkipWithError("blocks missing");
  }
  state.counters["file_MB"] = static_cast<double>(file.size) / 1e6;
  state.counters["peak_per_file"] = PeakPerFileByte(file);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * file.size));
}
BENCHMARK(BM_ReportIntoDocument)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_GenericTSVReaderSameFile(benchmark::State& state) {
  const BenchFile& file = LargeReport();
  for (auto _ : state) {
    CTSVReader reader;
    if (reader.Open(file.wide) != CTSVReader::kOk) state.SkipWithError("open failed");
    benchmark::DoNotOptimize(reader.GetLineCount());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * file.size));
}
BENCHMARK(BM_GenericTSVReaderSameFile)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ReadHeaderOfLargeReport(benchmark::State& state) {
  const BenchFile& file = LargeReport();
  for (auto _ : state) {
    CTSVFormatData data;
    CTSVHandlerFile handler(file.wide);
    if (data.ReadHeader(handler) != kTSVOk) state.SkipWithError("header failed");
    benchmark::DoNotOptimize(data.GetTableHeader().GetChRow());
  }
}
BENCHMARK(BM_ReadHeaderOfLargeReport)->Unit(benchmark::kMicrosecond);

void BM_Read64KBFloor(benchmark::State& state) {
  const BenchFile& file = LargeReport();
  std::string buffer(64 * 1024, '\0');
  for (auto _ : state) {
    CFile f;
    if (!f.Open(file.wide, CFile::modeRead | CFile::shareDenyNone)) state.SkipWithError("open failed");
    benchmark::DoNotOptimize(f.Read(buffer.data(), static_cast<uint32_t>(buffer.size())));
  }
}
BENCHMARK(BM_Read64KBFloor)->Unit(benchmark::kMicrosecond);

void ReadLines(benchmark::State& state, const BenchFile& file, int expected) {
  for (auto _ : state) {
    CTSVHandlerFile handler(file.wide);
    handler.Open();
    CTSVRecordList list;
    list.ReadAll(handler);
    handler.Close();
    if (list.GetCount() != expected) state.SkipWithError("lines missing");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * file.size));
}

void BM_OneMegabyteLine(benchmark::State& state) {
  static const BenchFile file = Write("one.tre", std::string(1 << 20, 'x') + "\r\n");
  ReadLines(state, file, 1);
}
BENCHMARK(BM_OneMegabyteLine)->Unit(benchmark::kMicrosecond);

void BM_TenLinesOf100KB(benchmark::State& state) {
  std::string bytes;
  for (int i = 0; i < 10; ++i) bytes += std::string((1 << 20) / 10, 'x') + "\r\n";
  static const BenchFile file = Write("ten.tre", bytes);
  ReadLines(state, file, 10);
}
BENCHMARK(BM_TenLinesOf100KB)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ost
