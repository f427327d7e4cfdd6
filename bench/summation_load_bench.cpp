// The integration document's load, beside its floor measured in the same run: ten years of daily
// report files (3,650 files of 100 channels, 24 hourly blocks each) read into the integration
// data, against the report text parser reading and parsing the same files alone. The load's peak
// resident memory (beyond what the process had before) is measured in a fresh process; the day
// entries alone take 3,650 x 25 x 100 doubles (73 MB).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "model/params/SummationOpenCond.h"
#include "integration/data/SummationCalendar.h"
#include "integration/data/SummationDoc.h"
#include "platform/TextCodec.h"
#include "reports/text/TSVFormatKinds.h"
#include "tests/support/FakeProgressDialog.h"
#include "tests/support/SummationFolderBuilder.h"

namespace ost {
namespace {

namespace fs = std::filesystem;

constexpr int kFiles = 3650;
constexpr int kChannels = 100;

std::string FolderPath() {
  return fs::temp_directory_path() / ("summation-bench-" + std::to_string(::getpid()));
}

struct Folder {
  std::string path;
  std::vector<std::string> files;
  uint64_t bytes = 0;
};

const Folder& TenYears() {
  static const Folder folder = [] {
    Folder f;
    f.path = FolderPath();
    fs::create_directories(f.path);
    std::vector<std::u16string> values(kChannels);
    int64_t day = SummationDayNumber(2010, 1, 1);
    for (int i = 0; i < kFiles; ++i, ++day) {
      int y, m, d, ny, nm, nd;
      SummationDateOfDayNumber(day, y, m, d);
      SummationDateOfDayNumber(day + 1, ny, nm, nd);
      test::SummationFileBuilder b;
      b.Channels(kChannels);
      for (int h = 1; h <= 24; ++h) {
        for (int c = 0; c < kChannels; ++c) values[c] = Utf8ToUtf16(std::to_string((i + h + c) % 1000) + ".25");
        b.Hour(h == 24 ? test::SummationStamp(ny, nm, nd, 0) : test::SummationStamp(y, m, d, h), values);
      }
      const std::u16string name = test::SummationReportName(u"ABC123", u"PLANT", ny, nm, nd, 0, 0, 0);
      b.WriteTo(f.path, name);
      f.files.push_back(f.path + "/" + test::SummationNarrow(name));
      f.bytes += fs::file_size(f.files.back());
    }
    std::atexit([] { fs::remove_all(FolderPath()); });
    return f;
  }();
  return folder;
}

long StatusKb(const char* key) {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind(key, 0) == 0) return std::stol(line.substr(std::string(key).size()));
  return 0;
}

bool LoadFolder(const std::string& path, size_t& days) {
  GetSummationOpenCondManager().SetFolder(CString(Utf8ToUtf16(path)).c_str());
  GetSummationOpenCondManager().SetDataFilePath(u"");
  GetSummationOpenCondManager().SetTimeRangeFlag(0);
  CGSummationDoc doc(nullptr, 0, nullptr);
  const bool loaded = doc.Load(u"");
  days = doc.GetData().Days().size();
  return loaded;
}

// With OST_SUMMATION_PEAK_FOLDER set the program only loads that folder, prints the growth of
// its peak resident memory in kilobytes and ends.
const int kPeakChild = [] {
  const char* path = std::getenv("OST_SUMMATION_PEAK_FOLDER");
  if (!path) return 0;
  const long before = StatusKb("VmHWM:");
  size_t days = 0;
  const bool loaded = LoadFolder(path, days);
  std::printf("%ld\n", loaded ? StatusKb("VmHWM:") - before : -1L);
  std::fflush(stdout);
  _exit(0);
}();

double PeakMegabytes(const Folder& folder) {
  std::error_code error;
  const fs::path self = fs::read_symlink("/proc/self/exe", error);
  if (error) return -1;
  FILE* child = popen(("OST_SUMMATION_PEAK_FOLDER='" + folder.path + "' '" + self.string() + "'").c_str(), "r");
  if (!child) return -1;
  long growth = -1;
  if (std::fscanf(child, "%ld", &growth) != 1) growth = -1;
  pclose(child);
  return growth < 0 ? -1 : growth / 1024.0;
}

void BM_IntegrationLoadTenYears(benchmark::State& state) {
  const Folder& folder = TenYears();
  for (auto _ : state) {
    size_t days = 0;
    if (!LoadFolder(folder.path, days)) state.SkipWithError("load failed");
    if (days != kFiles) state.SkipWithError("days missing");
  }
  state.counters["files"] = kFiles;
  state.counters["files_MB"] = folder.bytes / 1e6;
  state.counters["peak_MB"] = PeakMegabytes(folder);
}
BENCHMARK(BM_IntegrationLoadTenYears)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same load with the progress dialog polling it every millisecond (target: at most 10 % more
// than the load above).
void BM_IntegrationLoadWithProgressDialog(benchmark::State& state) {
  const Folder& folder = TenYears();
  test::FakeProgressDialog dialog;
  for (auto _ : state) {
    size_t days = 0;
    if (!LoadFolder(folder.path, days)) state.SkipWithError("load failed");
    if (days != kFiles) state.SkipWithError("days missing");
  }
  state.counters["dialogs"] = dialog.DialogCount();
}
BENCHMARK(BM_IntegrationLoadWithProgressDialog)->Unit(benchmark::kMillisecond)->Iterations(3);

// The floor: the parser reading and parsing every file, blocks included.
void BM_ParserAloneSameFiles(benchmark::State& state) {
  const Folder& folder = TenYears();
  for (auto _ : state) {
    size_t blocks = 0;
    for (const std::string& file : folder.files) {
      CTSVHandlerFile handler(CString(Utf8ToUtf16(file)));
      CTSVFormatReportData data;
      if (data.Read(handler) != kTSVOk) state.SkipWithError("read failed");
      data.ReadOperationBlocks();
      blocks += data.GetOperationBlockList().GetCount();
    }
    if (blocks != static_cast<size_t>(kFiles) * 24) state.SkipWithError("blocks missing");
  }
}
BENCHMARK(BM_ParserAloneSameFiles)->Unit(benchmark::kMillisecond)->Iterations(3);

// 10,000 names listed, sorted by their times and checked, and the newest chosen and opened
// (target 200 ms), beside the bare listing of the same folder.
std::string NamesPath() { return FolderPath() + "-names"; }

const std::string& TenThousandNames() {
  static const std::string path = [] {
    const std::string p = NamesPath();
    fs::create_directories(p);
    const std::string bytes = test::SummationFileBuilder().Channels(2).Hour(test::SummationStamp(2021, 3, 5, 1),
                                                                           {u"1", u"2"}).Bytes();
    int64_t day = SummationDayNumber(1995, 1, 1);
    for (int i = 0; i < 10000; ++i, ++day) {
      int y, m, d;
      SummationDateOfDayNumber(day, y, m, d);
      const std::u16string name = test::SummationReportName(u"ABC123", u"PLANT", y, m, d, i % 24, 0, 0);
      std::ofstream(p + "/" + test::SummationNarrow(name), std::ios::binary) << bytes;
    }
    std::atexit([] { fs::remove_all(NamesPath()); });
    return p;
  }();
  return path;
}

void BM_ListAndChooseTenThousandNames(benchmark::State& state) {
  const std::string& path = TenThousandNames();
  GetSummationOpenCondManager().SetFolder(CString(Utf8ToUtf16(path)).c_str());
  GetSummationOpenCondManager().SetTimeRangeFlag(0);
  for (auto _ : state) {
    CGSummationDoc doc(nullptr, 0, nullptr);
    std::vector<CString> reports, integrationReports;
    if (doc.ListSourceFiles(reports, integrationReports) != 10000) state.SkipWithError("names missing");
    if (!doc.SelectSource(reports, integrationReports)) state.SkipWithError("no source");
    if (doc.GetSourceFiles().size() != 10000) state.SkipWithError("names dropped");
  }
}
BENCHMARK(BM_ListAndChooseTenThousandNames)->Unit(benchmark::kMillisecond);

void BM_BareListingTenThousandNames(benchmark::State& state) {
  const std::string& path = TenThousandNames();
  for (auto _ : state) {
    size_t n = 0;
    for (const auto& entry : fs::directory_iterator(path)) n += entry.path().filename().string().size() > 0;
    if (n != 10000) state.SkipWithError("names missing");
  }
}
BENCHMARK(BM_BareListingTenThousandNames)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ost
