// Loading recordings into the data document, each figure beside its floor in the same run:
// - 64 min/max 16-bit channels x 1,000,000 scans from a scripted reader (target under 2 s, peak
//   RSS under 1.15 x the chip bytes), beside one memory copy of the same bytes; the counters
//   give the chip bytes, the process's peak RSS over them, and the chips a second load of the
//   same file had to make after the first document was closed (target 0);
// - the same shape as an NKT file through the real reader (target at most 4 x its floor, peak
//   RSS at most 1.15 x the chip bytes), beside its floor, one read of the whole file from the
//   page cache with the CRC of its bytes (no load can do less: it must read every byte and
//   check it), and a bare read of it; the read amplification (bytes the load read over the
//   file's size: the reader passes over the file once at its open, for the CRC, and reads the
//   samples again as the load asks for them); the peak RSS over the chip bytes and over all the
//   sample storage the document holds (the chips and the alarm bytes of the blocks with an
//   alarm, which this file has in every block);
// - statistics (mean) over 10^7 samples of one 16-bit channel (target 100 ms), beside the
//   same sum over a plain array of the values and statuses.
// Each floor is the least its work needs: a load must at least put every chip byte in place
// (one copy), a load from a file must read and check every byte, a mean must visit every
// value and status once.
// The benchmarks run in this order in one process: the first load sets the peak RSS.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fileaccess/nkt/NktFileAccess.h"
#include "foundation/Crc16.h"
#include "model/data/ChannelData.h"
#include "model/data/ChannelManager.h"
#include "model/document/DataDoc.h"
#include "model/memory/MemoryChipManager.h"
#include "platform/TextCodec.h"
#include "tests/support/BlockFileBuilder.h"
#include "tests/support/NktFileBuilder.h"
#include "tests/support/ScriptedDataFile.h"
#include "tests/support/ScriptedFileAccess.h"

namespace {

constexpr int kChannels = 64;
constexpr int32_t kScans = 1'000'000;
// 122 full data blocks of 5 chips (two value chips each for min and max, one status chip) and
// a last one of 576 scans in 3 chips, per channel; blocks without alarms hold no chip.
constexpr uint64_t kChipBytes = uint64_t{kChannels} * (122 * 5 + 3) * 8192;

class CScriptedOpener : public ost::IReaderOpener {
 public:
  explicit CScriptedOpener(ost::IFileAccess& reader) : reader_(reader) { ost::SetReaderOpener(this); }
  ~CScriptedOpener() override { ost::SetReaderOpener(nullptr); }
  ost::IFileAccess* Open(const char16_t*) override { return &reader_; }
  void Close(ost::IFileAccess*) override {}

 private:
  ost::IFileAccess& reader_;
};

void ScriptShape(ost::CScriptedFileAccess& reader, int32_t scans, bool minMax, int channels) {
  ost::test::SScriptedFileShape shape;
  shape.dataCount = scans;
  shape.minMax = minMax;
  shape.storageTypes.assign(static_cast<size_t>(channels), 2);
  ost::test::ScriptDataFile(reader, shape);
}

double PeakRssBytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) * 1024.0;
}

void BM_LoadScriptedMinMax64x1M(benchmark::State& state) {
  ost::CScriptedFileAccess reader;
  ScriptShape(reader, kScans, true, kChannels);
  CScriptedOpener opener(reader);
  ost::CMemoryChipManager& pool = ost::GetMemoryChipManager();
  uint64_t madeBefore = 0;
  uint64_t madeByReload = 0;
  int loads = 0;
  for (auto _ : state) {
    ost::CGDataDoc doc;
    doc.NewDocument();
    madeBefore = pool.GetTotal();
    if (!doc.OpenFile(u"/bench/plant.nkt")) state.SkipWithError("the load failed");
    if (loads++ > 0) madeByReload += pool.GetTotal() - madeBefore;
    benchmark::DoNotOptimize(doc.GetDataCount());
  }
  state.counters["chip_MB"] = static_cast<double>(kChipBytes) / 1e6;
  state.counters["pool_MB"] = static_cast<double>(pool.GetTotal()) / 1e6;
  state.counters["peak_rss_over_chips"] = PeakRssBytes() / static_cast<double>(kChipBytes);
  state.counters["reload_new_chip_bytes"] = static_cast<double>(madeByReload);
}
BENCHMARK(BM_LoadScriptedMinMax64x1M)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_CopyOfTheChipBytes(benchmark::State& state) {
  std::vector<uint8_t> from(kChipBytes, 1), to(kChipBytes, 0);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), kChipBytes);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_CopyOfTheChipBytes)->Unit(benchmark::kMillisecond)->Iterations(3);

// The NKT file of the same shape, made once in the temporary folder.
struct NktFile {
  NktFile() {
    ost::test::NktFileSpec spec = ost::test::LargeNktFile(1, kChannels);
    for (ost::test::NktChannelSpec& c : spec.channels) c.format = 2;
    spec.data.kind = ost::kNktMinMaxDataKind;
    spec.data.scans = kScans;
    ost::test::NktGroupSpec group;
    group.info.name = "Plant";
    for (int i = 0; i < 50 && i < kChannels; ++i) group.places.push_back(spec.channels[static_cast<size_t>(i)].key);
    spec.groups = std::vector<ost::test::NktGroupSpec>{group};
    const std::vector<uint8_t> bytes = ost::test::BuildNktFile(spec);
    size = bytes.size();
    path = (std::filesystem::temp_directory_path() / ("data_document_bench_" + std::to_string(::getpid()) + ".nkt"))
               .string();
    ost::test::WriteFile(path.c_str(), bytes);
    wide = ost::Utf8ToUtf16(path);
  }
  ~NktFile() { std::remove(path.c_str()); }
  size_t size = 0;
  std::string path;
  std::u16string wide;
};

const NktFile& TheNktFile() {
  static const NktFile file;
  return file;
}

// Bytes this process has read through read calls so far.
double BytesRead() {
  std::ifstream io("/proc/self/io");
  std::string key;
  double value = 0;
  while (io >> key >> value) {
    if (key == "rchar:") return value;
  }
  return 0;
}

// The process's peak resident bytes since the peak was last reset (VmHWM of /proc/self/status;
// writing 5 to /proc/self/clear_refs resets it to the resident bytes of the moment).
double PeakResidentBytes() {
  std::ifstream status("/proc/self/status");
  std::string key;
  while (status >> key) {
    double kib = 0;
    if (key == "VmHWM:" && status >> kib) return kib * 1024.0;
  }
  return 0;
}

// The alarm bytes a document keeps for the file: a data block of 8,192 scans of a channel
// keeps one byte a scan when one of its scans holds an alarm.
uint64_t AlarmBytesOf(const NktFile& file) {
  ost::CNKTFileAccess reader;
  if (reader.Open(file.wide.c_str()) != ost::kFaOk) return 0;
  constexpr int32_t kBlock = 8192;
  std::vector<uint8_t> kinds(kBlock);
  uint64_t bytes = 0;
  for (int32_t first = 0; first < kScans; first += kBlock)
    for (int32_t channel = 0; channel < kChannels; ++channel) {
      int32_t read = 0;
      if (reader.ReadChannelStatusKinds(channel, first, kBlock, kinds.data(), &read) != ost::kFaOk) continue;
      bool alarm = false;
      for (int32_t i = 0; i < read && !alarm; ++i) alarm = !(kinds[i] & 0x80) && (kinds[i] & 0x7F);
      if (alarm) bytes += static_cast<uint64_t>(std::max((read + 3) / 4 * 4, 4));
    }
  return bytes;
}

void BM_LoadNktMinMax64x1M(benchmark::State& state) {
  const NktFile& file = TheNktFile();
  double read = 0;
  const bool reset = static_cast<bool>(std::ofstream("/proc/self/clear_refs") << "5");
  ost::CMemoryChipManager& pool = ost::GetMemoryChipManager();
  double held = 0;
  // The first load's time: run alone (--benchmark_filter=Nkt) it makes every chip new, where
  // the later loads reuse the chips of the one before.
  double first_load_ms = -1;
  for (auto _ : state) {
    const double before = BytesRead();
    ost::CGDataDoc doc;
    doc.NewDocument();
    const auto start = std::chrono::steady_clock::now();
    if (!doc.OpenFile(file.wide.c_str())) state.SkipWithError("the load failed");
    if (first_load_ms < 0)
      first_load_ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    read += BytesRead() - before;
    // The chips the loaded document holds: all its sample storage, values, status and alarm
    // bytes.
    held = static_cast<double>(pool.GetTotal() - pool.GetFreeChipCount() * pool.GetChipSize());
    benchmark::DoNotOptimize(doc.GetDataCount());
  }
  state.counters["file_MB"] = static_cast<double>(file.size) / 1e6;
  state.counters["first_load_ms"] = first_load_ms;
  state.counters["read_amplification"] =
      read / static_cast<double>(state.iterations()) / static_cast<double>(file.size);
  // The whole process's peak while the NKT file loaded (the pool keeps the chips of the
  // loads before, which these loads reuse), over the chips the document holds (its values,
  // status bytes and the alarm bytes of the data blocks that hold an alarm, a chip each), and
  // over the value and status chips alone.
  const double peak = PeakResidentBytes();
  state.counters["chip_MB"] = held / 1e6;
  state.counters["alarm_MB"] = static_cast<double>(AlarmBytesOf(file)) / 1e6;
  if (reset) {
    state.counters["peak_rss_over_chips"] = peak / held;
    state.counters["peak_rss_over_value_chips"] = peak / static_cast<double>(kChipBytes);
  }
}
BENCHMARK(BM_LoadNktMinMax64x1M)->Unit(benchmark::kMillisecond)->Iterations(3);

// The floor of the NKT load: the least any load of the file does, one read of it from the page
// cache with the CRC of every byte, in one pass.
void BM_FloorCrcAndReadOfTheNktFile(benchmark::State& state) {
  const NktFile& file = TheNktFile();
  std::vector<uint8_t> buffer(1 << 20);
  for (auto _ : state) {
    const int fd = ::open(file.path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) state.SkipWithError("the file does not open");
    uint16_t crc = ost::kCrc16Start;
    for (ssize_t n = 0; (n = ::read(fd, buffer.data(), buffer.size())) > 0;)
      crc = ost::Crc16Update(crc, static_cast<size_t>(n), buffer.data());
    ::close(fd);
    benchmark::DoNotOptimize(crc);
  }
}
BENCHMARK(BM_FloorCrcAndReadOfTheNktFile)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ReadTheNktFileOnce(benchmark::State& state) {
  const NktFile& file = TheNktFile();
  std::vector<char> buffer(1 << 20);
  for (auto _ : state) {
    std::FILE* f = std::fopen(file.path.c_str(), "rb");
    size_t total = 0, n = 0;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), f)) > 0) total += n;
    std::fclose(f);
    benchmark::DoNotOptimize(total);
  }
}
BENCHMARK(BM_ReadTheNktFileOnce)->Unit(benchmark::kMillisecond)->Iterations(3);

constexpr int32_t kStatisticsSamples = 10'000'000;

struct StatisticsChannel {
  StatisticsChannel() {
    ScriptShape(reader, kStatisticsSamples, false, 1);
    ost::CGKtChannelRawData::InstallAllocator(&ost::GetPhysicalMemoryAllocator());
    channels.Build(reader, &blocks, false);
    ost::CGFileBlock* block = blocks.AddFileBlock(reader, u"/bench/long.nkt");
    channels.LoadFileBlock(reader, *block, 0);
    blocks.AppendBlock(block);
    values.resize(kStatisticsSamples);
    statuses.resize(kStatisticsSamples);
    for (int32_t i = 0; i < kStatisticsSamples; ++i) {
      values[static_cast<size_t>(i)] = static_cast<int16_t>(reader.SampleValue(0, i, 0));
      statuses[static_cast<size_t>(i)] = 0;
    }
  }
  const ost::CGKtChannelData* Stream() const {
    const ost::CGCore* manager = channels.GetChannelSetting(0)->GetDataManager();
    return static_cast<const ost::CGKtChannelData*>(manager->GetFirstChild());
  }
  ost::CScriptedFileAccess reader;
  ost::CGFileBlockManager blocks;
  ost::CGChannelManager channels;
  std::vector<int16_t> values;
  std::vector<uint8_t> statuses;
};

const StatisticsChannel& TheStatisticsChannel() {
  static const StatisticsChannel channel;
  return channel;
}

void BM_MeanOver1e7Samples(benchmark::State& state) {
  const StatisticsChannel& c = TheStatisticsChannel();
  const ost::CGKtChannelData* stream = c.Stream();
  for (auto _ : state) {
    int status = 0;
    benchmark::DoNotOptimize(stream->GetMeanValue(0, kStatisticsSamples - 1, status));
  }
}
BENCHMARK(BM_MeanOver1e7Samples)->Unit(benchmark::kMillisecond);

void BM_PlainArrayMeanOver1e7Samples(benchmark::State& state) {
  const StatisticsChannel& c = TheStatisticsChannel();
  for (auto _ : state) {
    double sum = 0;
    int64_t n = 0;
    for (size_t i = 0; i < c.values.size(); ++i) {
      if (c.statuses[i] == 0) {
        sum += c.values[i];
        ++n;
      }
    }
    benchmark::DoNotOptimize(n ? sum / static_cast<double>(n) : 0.0);
  }
}
BENCHMARK(BM_PlainArrayMeanOver1e7Samples)->Unit(benchmark::kMillisecond);

}  // namespace
