// The settings comparison's search for the ".pel" file of an operation-log entry, beside the
// floor of opening the same candidates with the reader alone in the same run.
//
// - BM_PelSearch: FindPelFile over a folder of 1,000 secured settings files, the matching one
//   last in name order, with a progress dialog polling the search every 100 ms (the test
//   stand-in of the shell's dialog). Target: within 2 s.
// - BM_PelReadFloor: CKTADVSecFileAccess::Open and GetSettingsIdentity of the same 1,000 files.
//   The search should cost little more than these reads.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fileaccess/older/lib/KTADVSecFileAccess.h"
#include "foundation/SystemUtil.h"
#include "platform/TextCodec.h"
#include "screens/SettingComparison.h"
#include "tests/support/FakeProgressDialog.h"
#include "tests/support/KtaImageBuilder.h"

namespace {

using namespace ost;

constexpr int kCandidates = 1000;

std::vector<uint8_t> PelFile(const std::string& serial, uint32_t number) {
  test::KtaSecuredPlan plan = test::SampleKtaSecured(false);
  plan.configName = serial;
  plan.configId = number;
  return test::BuildKtaSecuredFile(plan).bytes;
}

// A folder of candidates that lives for the whole run.
const std::string& Folder() {
  static const std::string folder = [] {
    std::string f = std::filesystem::temp_directory_path().string() + "/pel_bench_" + std::to_string(getpid());
    std::filesystem::create_directories(f);
    const std::vector<uint8_t> other = PelFile("OTHER-0001", 9), match = PelFile("SER-0001", 9);
    for (int i = 0; i < kCandidates; ++i) {
      char name[32];
      std::snprintf(name, sizeof name, "/S%04d.pel", i);
      const std::vector<uint8_t>& bytes = i + 1 == kCandidates ? match : other;
      std::ofstream(f + name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                      static_cast<std::streamsize>(bytes.size()));
    }
    std::atexit([] { std::filesystem::remove_all(Folder()); });
    return f;
  }();
  return folder;
}

void BM_PelSearch(benchmark::State& state) {
  const CString folder(Utf8ToUtf16(Folder()));
  test::FakeProgressDialog dialog;
  for (auto _ : state) {
    CSettingComparison comparison(true);
    CString path;
    if (!comparison.FindPelFile(folder, u"SER-0001", 9, path)) state.SkipWithError("not found");
    benchmark::DoNotOptimize(path);
  }
  state.counters["files"] = kCandidates;
}
BENCHMARK(BM_PelSearch)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PelReadFloor(benchmark::State& state) {
  const CString folder(Utf8ToUtf16(Folder()));
  const std::vector<CString> names = ListMatchingFiles(folder, u"*.pel");
  for (auto _ : state) {
    int read = 0;
    for (const CString& name : names) {
      CKTADVSecFileAccess reader;
      SKtaSettingsIdentity identity{};
      if (reader.Open(folder + u"/" + name) == 0 && reader.GetSettingsIdentity(&identity) == 0) ++read;
    }
    benchmark::DoNotOptimize(read);
  }
}
BENCHMARK(BM_PelReadFloor)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
