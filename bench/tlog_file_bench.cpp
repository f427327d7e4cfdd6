// Loading a TLOG file of 32,767 records of 30 measurement and 8 math channels (3.4 MB) as the
// TLOG document does: identified, opened, CRC-checked, its header and every channel setting
// read, then every record decoded in file order into values and statuses. Beside it, in the
// same run, its floor: one read of the file's bytes into memory and the CRC-16 of them, which
// the damage check alone must do. The target is a load within 3 times the floor.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "foundation/Crc16.h"
#include "platform/CFile.h"
#include "platform/TextCodec.h"
#include "tlog/KtTLogFile.h"
#include "tests/support/BlockFileBuilder.h"
#include "tests/support/TLogFileBuilder.h"

namespace {

namespace fs = std::filesystem;

constexpr int kChannels = 30, kMathChannels = 8, kRecords = 32767;

struct Fixture {
  Fixture() {
    folder = fs::temp_directory_path() / ("tlog-bench-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const fs::path p = folder / "large.ktg";
    const std::vector<uint8_t> bytes = ost::test::BuildTLogFile(ost::test::SampleTLog(kChannels, kMathChannels, kRecords));
    size = bytes.size();
    if (!ost::test::WriteFile(p.c_str(), bytes)) std::abort();
    path = ost::Utf8ToUtf16(p.string());
  }
  ~Fixture() { fs::remove_all(folder); }

  fs::path folder;
  std::u16string path;
  size_t size = 0;
};

Fixture& File() {
  static Fixture f;
  return f;
}

void BM_TLogLoad32767Records(benchmark::State& state) {
  Fixture& f = File();
  // The document's storage, made once: the load fills it.
  std::vector<double> values(size_t{kRecords} * kChannels), math(size_t{kRecords} * kMathChannels);
  std::vector<uint8_t> status(values.size()), mathStatus(math.size());
  std::vector<ost::STLogScanInfo> scans(kRecords);
  for (auto _ : state) {
    if (ost::CKtTLogFile::IsTLogFile(f.path.c_str()) != ost::kTLogDone) state.SkipWithError("not a TLOG file");
    ost::CKtTLogFile file;
    if (file.Open(f.path.c_str()) != ost::kTLogDone || file.CheckCrc() != ost::kTLogDone)
      state.SkipWithError("open or CRC failed");
    ost::STLogHeaderInfo header;
    file.GetHeader(header);
    ost::STLogChannelInfo setting;
    for (int i = kChannels - 1; i >= 0; --i) file.GetChannelSetting(i, setting);
    for (int j = kMathChannels - 1; j >= 0; --j) file.GetChannelSetting(ost::kTLogMathChannelBase + j, setting);
    for (int r = 0; r < kRecords; ++r) {
      const size_t at = static_cast<size_t>(r);
      if (file.ReadScan(r, scans[at], {values.data() + at * kChannels, kChannels},
                        {status.data() + at * kChannels, kChannels}, {math.data() + at * kMathChannels, kMathChannels},
                        {mathStatus.data() + at * kMathChannels, kMathChannels}) != ost::kTLogDone) {
        state.SkipWithError("record failed");
        break;
      }
    }
    benchmark::DoNotOptimize(values.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.size));
}

void BM_FloorReadAndCrcSameBytes(benchmark::State& state) {
  Fixture& f = File();
  std::vector<uint8_t> bytes;
  for (auto _ : state) {
    ost::CFile file;
    if (!file.Open(f.path.c_str(), ost::CFile::modeRead | ost::CFile::shareDenyNone)) state.SkipWithError("open");
    bytes.resize(static_cast<size_t>(file.GetLength()));
    if (file.Read(bytes.data(), static_cast<uint32_t>(bytes.size())) != bytes.size()) state.SkipWithError("read");
    benchmark::DoNotOptimize(ost::Crc16Update(ost::kCrc16Start, bytes.size() - 98, bytes.data() + 96));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.size));
}

BENCHMARK(BM_TLogLoad32767Records)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloorReadAndCrcSameBytes)->Unit(benchmark::kMillisecond);

}  // namespace
