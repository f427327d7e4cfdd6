// Files shaped to cost far more than their size, each read beside its floor in the same run and
// at four sizes, so that the growth shows the cost is linear:
// - report files ("Sum" math) of n channels and n hourly blocks without totals into the report
//   document (the column bars once took channels x blocks), and a report of n channels (the
//   channel rows once took a scan per field), both against the generic tab-separated reader
//   (CTSVReader) on the same file;
// - the integration of a report file whose two hours lie `years` apart (once every calendar day
//   between got its 25 rows of channels), against the load of a file of the first day alone;
//   and a span past the limit, refused;
// - a link of n found files chained by ids in the order that made the merge cubic, against the
//   making of those found files.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "foundation/TSVReader.h"
#include "model/params/SummationOpenCond.h"
#include "integration/data/SummationDoc.h"
#include "platform/TextCodec.h"
#include "reports/documents/RMCReportDocument.h"
#include "reports/documents/SumBarData.h"
#include "tests/search/engine/LinkChainBuilder.h"
#include "tests/support/ReportTextBuilder.h"
#include "tests/support/SummationFolderBuilder.h"

namespace ost {
namespace {

namespace fs = std::filesystem;

const fs::path& Base() {
  static const fs::path base = [] {
    const fs::path p = fs::temp_directory_path() / ("hostile-files-bench-" + std::to_string(::getpid()));
    fs::create_directories(p);
    std::atexit([] { fs::remove_all(fs::temp_directory_path() / ("hostile-files-bench-" + std::to_string(::getpid()))); });
    return p;
  }();
  return base;
}

struct BenchFile {
  CString wide;
  uint64_t size = 0;
};

const BenchFile& Report(const std::string& name, int channels, int blocks) {
  static std::map<std::string, BenchFile> files;
  auto it = files.find(name);
  if (it != files.end()) return it->second;
  const std::string bytes = test::WideReportText(channels, blocks, -1);
  const fs::path path = Base() / name;
  std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return files[name] = BenchFile{CString(Utf8ToUtf16(path.string())), bytes.size()};
}

void LoadReport(benchmark::State& state, const BenchFile& file, int channels) {
  for (auto _ : state) {
    CGRMCReportDocument doc(nullptr, 0, nullptr);
    if (!doc.LoadFile(file.wide)) state.SkipWithError("load failed");
    if (doc.m_channelCount != channels) state.SkipWithError("channels missing");
  }
  state.counters["file_KB"] = static_cast<double>(file.size) / 1e3;
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * file.size));
}

void ReaderFloor(benchmark::State& state, const BenchFile& file) {
  for (auto _ : state) {
    CTSVReader reader;
    if (reader.Open(file.wide) != CTSVReader::kOk) state.SkipWithError("open failed");
    benchmark::DoNotOptimize(reader.GetLineCount());
  }
  state.counters["file_KB"] = static_cast<double>(file.size) / 1e3;
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * file.size));
}

// n channels, n hourly blocks without totals.
const BenchFile& SumBarFile(int n) { return Report("sumbar" + std::to_string(n) + ".tre", n, n); }
void BM_SumBarReportOpen(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  LoadReport(state, SumBarFile(n), n);
}
BENCHMARK(BM_SumBarReportOpen)->Arg(2000)->Arg(4000)->Arg(8000)->Arg(16000)->Unit(benchmark::kMillisecond);
void BM_SumBarReaderFloor(benchmark::State& state) { ReaderFloor(state, SumBarFile(static_cast<int>(state.range(0)))); }
BENCHMARK(BM_SumBarReaderFloor)->Arg(2000)->Arg(4000)->Arg(8000)->Arg(16000)->Unit(benchmark::kMillisecond);

// n channels, one block.
const BenchFile& ChannelFile(int n) { return Report("channels" + std::to_string(n) + ".tre", n, 1); }
void BM_ChannelRowsOpen(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  LoadReport(state, ChannelFile(n), n);
}
BENCHMARK(BM_ChannelRowsOpen)->Arg(16000)->Arg(32000)->Arg(64000)->Arg(128000)->Unit(benchmark::kMillisecond);
void BM_ChannelRowsReaderFloor(benchmark::State& state) {
  ReaderFloor(state, ChannelFile(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_ChannelRowsReaderFloor)->Arg(16000)->Arg(32000)->Arg(64000)->Arg(128000)->Unit(benchmark::kMillisecond);

// A folder holding one report file of 100 channels with hours on 2000/01/01 and `years` later
// (0: only the first hour).
std::string IntegrationFolder(int years) {
  const fs::path folder = Base() / ("integration" + std::to_string(years));
  if (!fs::exists(folder)) {
    fs::create_directories(folder);
    test::SummationFileBuilder b = years == 0 ? test::SummationTwoDays(100, 2000, 1, 1, 2000, 1, 1)
                                              : test::SummationTwoDays(100, 2000, 1, 1, 2000 + years, 1, 1);
    b.WriteTo(folder.string(), test::SummationReportName(u"ABC123", u"XYZ", 2021, 3, 5, 1, 0, 0));
  }
  return folder.string();
}

void LoadIntegration(benchmark::State& state, int years, bool expected) {
  CSummationOpenCondManager& conditions = GetSummationOpenCondManager();
  conditions.SetFolder(CString(Utf8ToUtf16(IntegrationFolder(years))).c_str());
  conditions.SetDataFilePath(u"");
  conditions.SetTimeRangeFlag(0);
  size_t days = 0;
  for (auto _ : state) {
    CGSummationDoc doc(nullptr, 0, nullptr);
    if (doc.Load(u"") != expected) state.SkipWithError("unexpected load result");
    days = doc.GetData().Days().size();
  }
  state.counters["days"] = static_cast<double>(days);
}

void BM_IntegrationFarStamps(benchmark::State& state) { LoadIntegration(state, static_cast<int>(state.range(0)), true); }
BENCHMARK(BM_IntegrationFarStamps)->Arg(12)->Arg(25)->Arg(50)->Arg(99)->Unit(benchmark::kMillisecond);
void BM_IntegrationOneDayFloor(benchmark::State& state) { LoadIntegration(state, 0, true); }
BENCHMARK(BM_IntegrationOneDayFloor)->Unit(benchmark::kMillisecond);
// 2000 and 9999: past the limit, refused without a day filled.
void BM_IntegrationSpanRefused(benchmark::State& state) { LoadIntegration(state, 7999, false); }
BENCHMARK(BM_IntegrationSpanRefused)->Unit(benchmark::kMillisecond);

void BM_BackwardIdChainLink(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    auto* root = new CGCore();
    CGLinkInfo* link = test::AddBackwardIdChain(root, n);
    state.ResumeTiming();
    link->BuildLinks(true);
    state.PauseTiming();
    if (link->GetMemberCount() != n) state.SkipWithError("chain not whole");
    delete root;
    state.ResumeTiming();
  }
}
BENCHMARK(BM_BackwardIdChainLink)->Arg(1000)->Arg(2000)->Arg(4000)->Arg(8000)->Unit(benchmark::kMillisecond);

// The floor: making the n found files the link then merges.
void BM_BackwardIdChainFilesFloor(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    auto* root = new CGCore();
    benchmark::DoNotOptimize(test::AddBackwardIdChain(root, n));
    state.PauseTiming();
    delete root;
    state.ResumeTiming();
  }
}
BENCHMARK(BM_BackwardIdChainFilesFloor)->Arg(1000)->Arg(2000)->Arg(4000)->Arg(8000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ost
