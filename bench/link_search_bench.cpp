// The link search of a document over a folder of its recording's files, beside the floor of
// reading the same files' headers in the same run: the search reads each candidate's header
// once and sorts it into the link, so it should cost little more than the reads.
//
// - BM_LinkFolderSearch: a refresh of a document opened on the first of 5,000 consecutive NKT
//   files (names shuffled against the data numbers); BM_HeaderReadFloor: ReadFileHeader of the
//   same 5,000 files. Target: the search within 1.2 x the floor. BM_SizeStatShare: the size
//   read of the same files that each candidate's entry takes besides its header.
// - BM_LinkSearchCancel: the same refresh cancelled after 50 ms; the counter cancel_ms is the
//   time from the cancel to the search's return. Target: under 200 ms.
// - BM_ChainByIds/0 and /1: 5,000 candidates chained by their ids, listed in order (the floor)
//   and in reverse order. Target: reverse within 3 x in order.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "fileaccess/frontend/FileAccessFrontEnd.h"
#include "foundation/SystemUtil.h"
#include "model/document/DataDoc.h"
#include "platform/TextCodec.h"
#include "search/engine/LinkFileSearch.h"
#include "tests/support/BlockFileBuilder.h"
#include "tests/support/NktFileBuilder.h"

namespace {

using namespace ost;

constexpr int kFiles = 5000;
constexpr int64_t kBase = 1700000000;

// The series value stays the realistic file's (-77).
test::NktFileSpec FileSpec(int64_t first, int scans) { return test::PlainRecordingNktFile(kBase, first, scans); }

// The folder, written once: file i holds data numbers 10 i to 10 i + 9 under a shuffled name.
struct SFolder {
  SFolder() {
    folder = std::filesystem::temp_directory_path() / ("ost_link_bench_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    std::vector<int> names(kFiles);
    for (int i = 0; i < kFiles; ++i) names[static_cast<size_t>(i)] = i;
    std::shuffle(names.begin(), names.end(), std::mt19937(3));
    for (int i = 0; i < kFiles; ++i) {
      const std::string path = (folder / ("r" + std::to_string(100000 + names[static_cast<size_t>(i)]) + ".nkt")).string();
      test::WriteFile(path.c_str(), test::BuildNktFile(FileSpec(10 * i, 10)));
      paths.push_back(Utf8ToUtf16(path));
    }
  }
  ~SFolder() {
    std::error_code error;
    std::filesystem::remove_all(folder, error);
  }
  std::filesystem::path folder;
  std::vector<std::u16string> paths;  // by data numbers
};

SFolder& Folder() {
  static SFolder folder;
  return folder;
}

void BM_HeaderReadFloor(benchmark::State& state) {
  SFolder& f = Folder();
  for (auto _ : state) {
    for (const std::u16string& path : f.paths) {
      _SFAFileHeader header{};
      benchmark::DoNotOptimize(ReadFileHeader(path.c_str(), &header));
    }
  }
  state.counters["files/s"] = benchmark::Counter(static_cast<double>(kFiles), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_HeaderReadFloor)->Unit(benchmark::kMillisecond);

// The size of each file, which a candidate's entry keeps beside its header: part of what the
// search costs over the header reads.
void BM_SizeStatShare(benchmark::State& state) {
  SFolder& f = Folder();
  for (auto _ : state) {
    for (const std::u16string& path : f.paths) benchmark::DoNotOptimize(GetFileSize64(path.c_str()));
  }
}
BENCHMARK(BM_SizeStatShare)->Unit(benchmark::kMillisecond);

void BM_LinkFolderSearch(benchmark::State& state) {
  SFolder& f = Folder();
  CGDataDoc doc;
  doc.NewDocument();
  if (doc.LoadDocument(f.paths[0].c_str()) != 1) {
    state.SkipWithError("the first file did not load");
    return;
  }
  CLinkFileSearch search;
  SetLinkSearch(&search);
  for (auto _ : state) {
    if (!search.Refresh(doc, *doc.GetLinkFileManager())) state.SkipWithError("the search did not complete");
  }
  SetLinkSearch(nullptr);
  if (doc.GetLinkFileManager()->GetEntryCount(ELinkGroup::kNext) != kFiles - 1) state.SkipWithError("wrong chain");
  state.counters["files/s"] = benchmark::Counter(static_cast<double>(kFiles), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_LinkFolderSearch)->Unit(benchmark::kMillisecond);

void BM_LinkSearchCancel(benchmark::State& state) {
  SFolder& f = Folder();
  CGDataDoc doc;
  doc.NewDocument();
  if (doc.LoadDocument(f.paths[0].c_str()) != 1) {
    state.SkipWithError("the first file did not load");
    return;
  }
  CLinkFileSearch search;
  SetLinkSearch(&search);
  double worst = 0;
  for (auto _ : state) {
    std::atomic<int64_t> cancelledAt{0};
    std::thread canceller([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      cancelledAt = std::chrono::steady_clock::now().time_since_epoch().count();
      search.GetProgress().OnProgressCancel();
    });
    const bool complete = search.Refresh(doc, *doc.GetLinkFileManager());
    const int64_t end = std::chrono::steady_clock::now().time_since_epoch().count();
    canceller.join();
    if (complete) state.SkipWithError("the search ended before the cancel");
    worst = std::max(worst, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::duration(
                                                                          end - cancelledAt.load()))
                                .count());
  }
  SetLinkSearch(nullptr);
  state.counters["cancel_ms"] = worst;
}
BENCHMARK(BM_LinkSearchCancel)->Unit(benchmark::kMillisecond)->Iterations(5);

// Candidate headers by path, each continuing the one before it by ids.
class CScriptedSearch : public CLinkFileSearch {
 public:
  int32_t ReadCandidateHeader(const char16_t* path, _SFAFileHeader& header) override {
    auto found = headers.find(path);
    if (found == headers.end()) return CLinkFileSearch::ReadCandidateHeader(path, header);
    header = found->second;
    return kFaOk;
  }
  std::map<std::u16string, _SFAFileHeader> headers;
};

SFAGuid Id(uint32_t n) {
  SFAGuid id{};
  id.data1 = n;
  id.data2 = 0x5A5A;
  return id;
}

void BM_ChainByIds(benchmark::State& state) {
  const bool reverse = state.range(0) != 0;
  SFolder& f = Folder();
  CGDataDoc doc;
  doc.NewDocument();
  if (doc.LoadDocument(f.paths[0].c_str()) != 1) {
    state.SkipWithError("the first file did not load");
    return;
  }
  _SFAFileHeader base{};
  if (ReadFileHeader(f.paths[0].c_str(), &base) != kFaOk) {
    state.SkipWithError("no header");
    return;
  }
  CScriptedSearch search;
  SetLinkSearch(&search);
  auto header = [&](uint32_t n) {
    _SFAFileHeader h = base;
    h.linkFlag = 1;
    h.firstLinkId = Id(n);
    h.secondLinkId = Id(n + 1);
    h.fileId = Id(1000000 + n);
    h.firstScan = 100 * static_cast<int64_t>(n);
    h.lastScan = h.firstScan + 99;
    return h;
  };
  search.headers[u"/chain/own.nkt"] = header(0);
  std::vector<CString> paths;
  for (uint32_t n = 1; n <= kFiles; ++n) {
    const std::u16string path = u"/chain/c" + Utf8ToUtf16(std::to_string(n)) + u".nkt";
    search.headers[path] = header(n);
    paths.emplace_back(path.c_str());
  }
  if (reverse) std::reverse(paths.begin(), paths.end());
  for (auto _ : state) {
    state.PauseTiming();
    CGLinkFileInfo* opened = doc.MakeLinkEntry(u"/chain/own.nkt");
    opened->SetPathFlag(0, 1);
    auto link = std::make_unique<CGLinkFileManager>(nullptr, 0, opened);
    state.ResumeTiming();
    search.SearchPaths(doc, *link, paths);
    state.PauseTiming();
    if (link->GetEntryCount(ELinkGroup::kNext) != kFiles) state.SkipWithError("wrong chain");
    link.reset();
    state.ResumeTiming();
  }
  SetLinkSearch(nullptr);
}
BENCHMARK(BM_ChainByIds)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
