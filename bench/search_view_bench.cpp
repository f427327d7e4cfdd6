// The Search Open view's search of 10,000 files, from the Search button to filled lists, beside
// the engine's search alone over the same folder and the engine's header reads of the same
// files (ReadFileHeader of each, the floor of a search that must identify every file) in the
// same run; and how long a
// cancel of a running search takes until the engine has ended.
//
// The view polls the engine as its timer does, every 100 ms, so its figure carries up to one
// poll interval beyond the engine's end; the lists' rows are set after the end, on the calling
// thread, their cell texts made only as the lists draw them. Beside it, the same search with
// the former fill done by the bench through the same public calls: every table order sorted
// (five sorts of 10,000 rows) and every cell text made at once. Within the same searches a watcher notes the engine's own end:
// beyond_engine_ms is the time from there to filled lists (the target is at most 300 ms). The file records come from the engine's memory cache after a
// warm-up search, for both figures alike.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "fileaccess/frontend/FileAccessFrontEnd.h"
#include "platform/SpecialFolders.h"
#include "search/engine/FileSearch.h"
#include "search/engine/LinkInfo.h"
#include "search/views/FileSearchRoot.h"
#include "tests/support/NktFileBuilder.h"
#include "ui/framework/RootMaster.h"

namespace {

using namespace ost;
namespace fs = std::filesystem;

constexpr int kFolders = 100;
constexpr int kFilesPerFolder = 100;

CString Wide(const std::string& s) { return CString(std::u16string(s.begin(), s.end())); }

struct Fixture {
  Fixture() {
    top = fs::temp_directory_path() / ("ost-search-view-bench-" + std::to_string(::getpid()));
    fs::create_directories(top / "root");
    SetSpecialFolderRoot((top / "root").string());
    master.CreateManagers();
    test::NktFileSpec spec = test::RealisticNktFile(false, false);
    for (int d = 0; d < kFolders; ++d) {
      const fs::path folder = top / "data" / ("d" + std::to_string(d));
      fs::create_directories(folder);
      for (int f = 0; f < kFilesPerFolder; ++f) {
        spec.serial = "S" + std::to_string(d * kFilesPerFolder + f);
        const std::vector<uint8_t> bytes = test::BuildNktFile(spec);
        std::ofstream(folder / ("f" + std::to_string(f) + ".nkt"), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
      }
    }
    CGFileSearchRoot::SetProgressRunner([](IProgressHolder&) {});  // the dialog's own time is not measured
  }
  ~Fixture() {
    std::error_code ignored;
    fs::remove_all(top, ignored);
  }
  CString Folder() const { return Wide((top / "data").string()); }
  CGRootMaster master;
  fs::path top;
};

Fixture& Shared() {
  static Fixture fixture;
  return fixture;
}

void BM_EngineSearchAlone(benchmark::State& state) {
  Fixture& fixture = Shared();
  CGFileSearchRoot view(nullptr, nullptr);  // the same engine and tables the view uses
  CGFileSearch::SetExtensions({u".nkt"});
  CGFileSearch* engine = view.GetEngine();
  engine->StartSearch(fixture.Folder(), {}, true);  // warm-up: fills the memory cache
  engine->Wait();
  for (auto _ : state) {
    engine->StartSearch(fixture.Folder(), {}, true);
    engine->Wait();
  }
  state.counters["files"] = view.GetTable(kFileTable)->GetItemCount();
}
BENCHMARK(BM_EngineSearchAlone)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

// The floor: the front end's header read of every one of the 10,000 files, from the page cache.
void BM_HeaderReadsFloor(benchmark::State& state) {
  Fixture& fixture = Shared();
  std::vector<std::u16string> paths;
  for (int d = 0; d < kFolders; ++d) {
    for (int f = 0; f < kFilesPerFolder; ++f) {
      const fs::path file = fixture.top / "data" / ("d" + std::to_string(d)) / ("f" + std::to_string(f) + ".nkt");
      paths.push_back(Wide(file.string()).str());
    }
  }
  int read = 0;
  for (auto _ : state) {
    read = 0;
    for (const std::u16string& path : paths) {
      _SFAFileHeader header;
      read += ReadFileHeader(path.c_str(), &header) == 0 ? 1 : 0;
    }
  }
  state.counters["files"] = read;
}
BENCHMARK(BM_HeaderReadsFloor)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

void BM_ViewSearchToFilledLists(benchmark::State& state) {
  Fixture& fixture = Shared();
  CGFileSearchRoot view(nullptr, nullptr);
  CGFileSearch::SetExtensions({u".nkt"});
  view.Form().folder = fixture.Folder();
  view.Form().recursive = 1;
  view.StartSearch();  // warm-up: fills the memory cache
  while (view.IsSearchTimerRunning()) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    view.OnTimer(CGFileSearchRoot::kSearchTimerId);
  }
  double beyondMs = 0;
  for (auto _ : state) {
    // A watcher notes when the engine itself has ended (1 ms polls of its status), so that the
    // view's time beyond the engine's is measured within the same search.
    view.StartSearch();
    std::chrono::steady_clock::time_point engineEnd;
    std::thread watcher([&] {
      for (;;) {
        const int status = view.GetEngine()->GetStatus();
        if (status == kSearchDone || status == kSearchCancelled) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
      engineEnd = std::chrono::steady_clock::now();
    });
    while (view.IsSearchTimerRunning()) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      view.OnTimer(CGFileSearchRoot::kSearchTimerId);
    }
    const auto listsFilled = std::chrono::steady_clock::now();
    watcher.join();
    beyondMs += std::chrono::duration<double, std::milli>(listsFilled - engineEnd).count();
  }
  state.counters["rows"] = static_cast<double>(view.FileRows().size());
  // From the engine's end to filled lists, the poll interval included; the floor is 0.
  state.counters["beyond_engine_ms"] = beyondMs / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ViewSearchToFilledLists)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

// The former fill: every order of every table sorted by File Name and every cell text made.
size_t FillEverything(CGFileSearchRoot& view) {
  CGSearchTable* files = view.GetTable(kFileTable);
  files->Sort(kSortFileName, true);
  std::vector<CGFileSearchRoot::RowTexts> fileRows, linkRows;
  for (int i = 0; i < files->GetItemCount(); ++i) {
    SSearchRowView row;
    row.first = files->GetItem(i);
    fileRows.push_back(SearchRowTexts(kFileList, row, false, 1));
  }
  for (int type : {kAllLinkTable, kPartialLinkTable}) {
    auto* links = CGCast<CGLinkViewTable>(view.GetTable(type));
    links->Sort(kSortFileName, true);
    links->SortRows(kSortFileName, true);
  }
  CGSearchTable* links = view.GetTable(kPartialLinkTable);
  for (int i = 0; i < links->GetItemCount(); ++i) {
    SSearchRowView row;
    row.first = links->GetItem(i);
    if (auto* link = CGCast<CGLinkInfo>(links->GetChild(i))) row.firstLink = LinkFactsOf(*link);
    linkRows.push_back(SearchRowTexts(kLinkList, row, false, 1));
  }
  return fileRows.size() + linkRows.size();
}

void BM_FormerFillPeer(benchmark::State& state) {
  Fixture& fixture = Shared();
  CGFileSearchRoot view(nullptr, nullptr);
  CGFileSearch::SetExtensions({u".nkt"});
  CGFileSearch* engine = view.GetEngine();
  engine->StartSearch(fixture.Folder(), {}, true);  // warm-up: fills the memory cache
  engine->Wait();
  double beyondMs = 0;
  size_t rows = 0;
  for (auto _ : state) {
    engine->StartSearch(fixture.Folder(), {}, true);
    std::chrono::steady_clock::time_point engineEnd;
    std::thread watcher([&] {
      for (;;) {
        const int status = engine->GetStatus();
        if (status == kSearchDone || status == kSearchCancelled) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
      engineEnd = std::chrono::steady_clock::now();
    });
    // The same 100 ms poll as the view's timer.
    for (;;) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      const int status = engine->GetStatus();
      if (status == kSearchDone || status == kSearchCancelled) break;
    }
    rows = FillEverything(view);
    const auto listsFilled = std::chrono::steady_clock::now();
    watcher.join();
    beyondMs += std::chrono::duration<double, std::milli>(listsFilled - engineEnd).count();
  }
  state.counters["rows"] = static_cast<double>(rows);
  state.counters["beyond_engine_ms"] = beyondMs / static_cast<double>(state.iterations());
}
BENCHMARK(BM_FormerFillPeer)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

// From the cancel to the engine's end (StopSearch), 50 ms into a cold search (no cache).
void BM_CancelRunningSearch(benchmark::State& state) {
  Fixture& fixture = Shared();
  int index = 0;
  for (auto _ : state) {
    CGFileSearchRoot view(nullptr, nullptr);
    CGFileSearch::SetExtensions({u".nkt"});
    view.GetEngine()->ResetSearch();
    // A folder the memory cache has not seen: a copy named anew for each run.
    const fs::path copy = fixture.top / ("copy" + std::to_string(index++));
    fs::copy(fixture.top / "data", copy, fs::copy_options::recursive);
    view.Form().folder = Wide(copy.string());
    view.Form().recursive = 1;
    view.StartSearch();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const auto start = std::chrono::steady_clock::now();
    view.StopSearch();
    const auto end = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    while (view.IsSearchTimerRunning()) view.OnTimer(CGFileSearchRoot::kSearchTimerId);
    std::error_code ignored;
    fs::remove_all(copy, ignored);
  }
}
BENCHMARK(BM_CancelRunningSearch)->Unit(benchmark::kMillisecond)->Iterations(2)->UseManualTime();

}  // namespace
