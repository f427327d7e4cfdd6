// Opening a large NKT file and reading every value of every channel: the work of loading a
// recording into the data document; also with every status code, through the single reads of
// each channel and through one call for all channels of a range of scans (as the document's
// load reads them). The rate counts the bytes of the file. The floors beside it, in the same
// run: the CRC of the file's bytes, a read of the file from the page cache into
// one reused buffer, and a memory copy of the bytes. The open from the file also reports the
// memory it takes at its peak (resident memory above what the process held before), beside the
// file's size, the bytes of the values it hands out and the bytes of everything it hands out of
// the samples (values, status words and scan times, each as wide as stored).
// Floor: one read of the file from the page cache with the CRC of its bytes, the least any open
// that checks the file does; the plain CRC, read and copy show its parts. The open alone and the
// reads of a file opened (the open outside the timing) show the parts of the open and read.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fileaccess/nkt/NktFileAccess.h"
#include "foundation/Crc16.h"
#include "platform/TextCodec.h"
#include "tests/support/BlockFileBuilder.h"
#include "tests/support/NktFileBuilder.h"

namespace {

constexpr size_t kFileBytes = 100u << 20;

// The file is made once, in the temporary folder, and removed when the program ends.
struct LargeFile {
  LargeFile() {
    const ost::test::NktFileSpec spec = ost::test::LargeNktFile(kFileBytes);
    bytes = ost::test::BuildNktFile(spec);
    uint32_t recordSize = 0;
    const auto scans = static_cast<uint64_t>(spec.RecordedScans());
    const auto perScan = static_cast<uint64_t>(spec.ValuesPerScan());
    decodedBytes = uint64_t{ost::kNktTimeSize} * scans;
    for (const ost::SNKTDataScan& e : ost::test::NktScanEntries(spec, recordSize)) {
      valueBytes += uint64_t{e.ValueBytes()} * perScan * scans;
      decodedBytes += (uint64_t{e.ValueBytes()} + 2) * perScan * scans;
    }
    path =
        (std::filesystem::temp_directory_path() / ("nkt_reader_bench_" + std::to_string(::getpid()) + ".nkt")).string();
    ost::test::WriteFile(path.c_str(), bytes);
    wide = ost::Utf8ToUtf16(path);
  }
  ~LargeFile() { std::remove(path.c_str()); }
  std::vector<uint8_t> bytes;
  uint64_t valueBytes = 0;    // the values of all channels, as handed out
  uint64_t decodedBytes = 0;  // the values, status words and scan times
  std::string path;
  std::u16string wide;
};

const LargeFile& File() {
  static const LargeFile file;
  return file;
}

// Reads all values of all channels through the interface into one reused buffer, a range of
// scans at a time for every channel, as a loader that fills its channels side by side does.
int64_t ReadEverything(ost::CNKTFileAccess& reader, std::vector<uint8_t>& buffer) {
  constexpr int32_t kScansAtATime = 4096;
  ost::_SFADeviceInfo device;
  ost::_SFAChannelCounts counts;
  if (reader.GetDeviceInfo(&device) != ost::kFaOk || reader.GetChannelCounts(&counts) != ost::kFaOk) return -1;
  const int32_t channels = counts.counts[0] + counts.counts[1] + counts.counts[2];
  buffer.resize(static_cast<size_t>(kScansAtATime) * 8);
  int64_t total = 0;
  for (int32_t first = 0; first < device.dataCount; first += kScansAtATime)
    for (int32_t channel = 0; channel < channels; ++channel) {
      int32_t read = 0;
      if (reader.ReadChannelValues(channel, first, kScansAtATime, buffer.data(), &read) != ost::kFaOk) return -1;
      total += read;
    }
  return total;
}

// The same with each channel's status codes read before its values, as the data document's
// load reads them.
int64_t ReadEverythingWithStatusCodes(ost::CNKTFileAccess& reader, std::vector<uint8_t>& buffer,
                                      std::vector<uint16_t>& codes) {
  constexpr int32_t kScansAtATime = 4096;
  ost::_SFADeviceInfo device;
  ost::_SFAChannelCounts counts;
  if (reader.GetDeviceInfo(&device) != ost::kFaOk || reader.GetChannelCounts(&counts) != ost::kFaOk) return -1;
  const int32_t channels = counts.counts[0] + counts.counts[1] + counts.counts[2];
  buffer.resize(static_cast<size_t>(kScansAtATime) * 8);
  codes.resize(static_cast<size_t>(kScansAtATime) * 2);
  int64_t total = 0;
  for (int32_t first = 0; first < device.dataCount; first += kScansAtATime)
    for (int32_t channel = 0; channel < channels; ++channel) {
      int32_t read = 0, coded = 0;
      if (reader.ReadStatusCodes(channel, first, kScansAtATime, codes.data(), &coded) != ost::kFaOk ||
          reader.ReadChannelValues(channel, first, kScansAtATime, buffer.data(), &read) != ost::kFaOk)
        return -1;
      total += read + coded;
    }
  return total;
}

// The same reads, every channel's status codes and values of a range of scans in one call
// (ReadChannelsOfScans, in the stretch of scans the reader asks for), as the data document's
// load reads them. The reader reads and decodes the pieces of each call on a few threads
// beside the calling one.
int64_t ReadEverythingTogether(ost::CNKTFileAccess& reader, std::vector<uint8_t>& buffer, std::vector<uint16_t>& codes,
                               std::vector<ost::SFAChannelScans>& asks) {
  ost::_SFADeviceInfo device;
  ost::_SFAChannelCounts counts;
  if (reader.GetDeviceInfo(&device) != ost::kFaOk || reader.GetChannelCounts(&counts) != ost::kFaOk) return -1;
  const int32_t channels = counts.counts[0] + counts.counts[1] + counts.counts[2];
  const int32_t scans = std::max(reader.ChannelsOfScansStretch(), 1);
  const auto each = static_cast<size_t>(scans) * 2;
  buffer.resize(static_cast<size_t>(channels) * each * 8);
  codes.resize(static_cast<size_t>(channels) * each);
  asks.resize(static_cast<size_t>(channels));
  int64_t total = 0;
  for (int32_t first = 0; first < device.dataCount; first += scans) {
    for (int32_t channel = 0; channel < channels; ++channel) {
      ost::SFAChannelScans& ask = asks[static_cast<size_t>(channel)];
      ask = ost::SFAChannelScans{};
      ask.channel = channel;
      ask.codes = codes.data() + static_cast<size_t>(channel) * each;
      ask.values = buffer.data() + static_cast<size_t>(channel) * each * 8;
    }
    reader.ReadChannelsOfScans(first, scans, asks.data(), channels);
    for (const ost::SFAChannelScans& ask : asks) {
      if (ask.codesResult != ost::kFaOk || ask.valuesResult != ost::kFaOk) return -1;
      total += ask.codesRead + ask.valuesRead;
    }
  }
  return total;
}

// The process's resident bytes now and at their peak since it was last reset (the VmRSS and
// VmHWM lines of /proc/self/status); writing 5 to /proc/self/clear_refs resets the peak.
struct Resident {
  uint64_t now = 0;
  uint64_t peak = 0;
};

Resident ResidentMemory() {
  Resident r;
  std::ifstream status("/proc/self/status");
  std::string key;
  while (status >> key) {
    uint64_t kib = 0;
    if (key == "VmRSS:" && status >> kib)
      r.now = kib * 1024;
    else if (key == "VmHWM:" && status >> kib)
      r.peak = kib * 1024;
  }
  return r;
}

bool ResetPeakResident() { return static_cast<bool>(std::ofstream("/proc/self/clear_refs") << "5"); }

void BM_OpenFileAndReadAllValues(benchmark::State& state) {
  const LargeFile& file = File();
  std::vector<uint8_t> buffer;
  // One open and read outside the timing, for the memory it takes at its peak.
  {
    const bool reset = ResetPeakResident();
    const Resident before = ResidentMemory();
    {
      ost::CNKTFileAccess reader;
      if (reader.Open(file.wide.c_str()) != ost::kFaOk) state.SkipWithError("the file does not open");
      benchmark::DoNotOptimize(ReadEverything(reader, buffer));
    }
    const Resident after = ResidentMemory();
    if (reset) state.counters["peak_bytes"] = double(after.peak > before.now ? after.peak - before.now : 0);
    state.counters["file_bytes"] = double(file.bytes.size());
    state.counters["value_bytes"] = double(file.valueBytes);
    state.counters["decoded_bytes"] = double(file.decodedBytes);
  }
  for (auto _ : state) {
    ost::CNKTFileAccess reader;
    if (reader.Open(file.wide.c_str()) != ost::kFaOk) state.SkipWithError("the file does not open");
    benchmark::DoNotOptimize(ReadEverything(reader, buffer));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(file.bytes.size()));
}
BENCHMARK(BM_OpenFileAndReadAllValues)->Unit(benchmark::kMillisecond)->UseRealTime();
// The same, its CPU time that of every thread of the process: a large body's CRC and the
// faulting in of its pages run on threads beside the read.
BENCHMARK(BM_OpenFileAndReadAllValues)
    ->Name("BM_OpenFileAndReadAllValues_AllThreads")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

void BM_OpenFileAndReadAllValuesAndStatusCodes(benchmark::State& state) {
  const LargeFile& file = File();
  std::vector<uint8_t> buffer;
  std::vector<uint16_t> codes;
  for (auto _ : state) {
    ost::CNKTFileAccess reader;
    if (reader.Open(file.wide.c_str()) != ost::kFaOk) state.SkipWithError("the file does not open");
    benchmark::DoNotOptimize(ReadEverythingWithStatusCodes(reader, buffer, codes));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(file.bytes.size()));
}
BENCHMARK(BM_OpenFileAndReadAllValuesAndStatusCodes)->Unit(benchmark::kMillisecond)->UseRealTime();

// `threads`: those the reads of the samples may use (0: the reader's default).
void OpenFileAndReadAllTogether(benchmark::State& state, int threads) {
  const LargeFile& file = File();
  std::vector<uint8_t> buffer;
  std::vector<uint16_t> codes;
  std::vector<ost::SFAChannelScans> asks;
  for (auto _ : state) {
    ost::CNKTFileAccess reader;
    reader.SetSampleReadThreads(threads);
    if (reader.Open(file.wide.c_str()) != ost::kFaOk) state.SkipWithError("the file does not open");
    if (ReadEverythingTogether(reader, buffer, codes, asks) < 0) state.SkipWithError("a read failed");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(file.bytes.size()));
}

void BM_OpenFileAndReadAllValuesAndStatusCodesTogether(benchmark::State& state) {
  OpenFileAndReadAllTogether(state, 0);
}
BENCHMARK(BM_OpenFileAndReadAllValuesAndStatusCodesTogether)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same with every read on the calling thread: what the threads add.
void BM_OpenFileAndReadAllValuesAndStatusCodesTogether_OneThread(benchmark::State& state) {
  OpenFileAndReadAllTogether(state, 1);
}
BENCHMARK(BM_OpenFileAndReadAllValuesAndStatusCodesTogether_OneThread)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_OpenBytesAndReadAllValues(benchmark::State& state) {
  const LargeFile& file = File();
  std::vector<uint8_t> buffer;
  for (auto _ : state) {
    ost::CNKTFileAccess reader;
    if (reader.OpenBytes(file.bytes) != ost::kFaOk) state.SkipWithError("the file does not open");
    benchmark::DoNotOptimize(ReadEverything(reader, buffer));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(file.bytes.size()));
}
BENCHMARK(BM_OpenBytesAndReadAllValues)->Unit(benchmark::kMillisecond)->UseRealTime();

// The open from the file alone: its pass over the samples with their CRC.
void BM_OpenFile(benchmark::State& state) {
  const LargeFile& file = File();
  for (auto _ : state) {
    ost::CNKTFileAccess reader;
    if (reader.Open(file.wide.c_str()) != ost::kFaOk) state.SkipWithError("the file does not open");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(file.bytes.size()));
}
BENCHMARK(BM_OpenFile)->Unit(benchmark::kMillisecond)->UseRealTime();

// The reads of every value of a file opened from the file, the open outside the timing.
void BM_ReadAllValuesOfAFileOpened(benchmark::State& state) {
  const LargeFile& file = File();
  std::vector<uint8_t> buffer;
  for (auto _ : state) {
    state.PauseTiming();
    ost::CNKTFileAccess reader;
    if (reader.Open(file.wide.c_str()) != ost::kFaOk) state.SkipWithError("the file does not open");
    state.ResumeTiming();
    benchmark::DoNotOptimize(ReadEverything(reader, buffer));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(file.bytes.size()));
}
BENCHMARK(BM_ReadAllValuesOfAFileOpened)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_OpenBytes(benchmark::State& state) {
  const LargeFile& file = File();
  for (auto _ : state) {
    ost::CNKTFileAccess reader;
    if (reader.OpenBytes(file.bytes) != ost::kFaOk) state.SkipWithError("the file does not open");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(file.bytes.size()));
}
BENCHMARK(BM_OpenBytes)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReadAllValuesOfAnOpenFile(benchmark::State& state) {
  const LargeFile& file = File();
  ost::CNKTFileAccess reader;
  if (reader.OpenBytes(file.bytes) != ost::kFaOk) state.SkipWithError("the file does not open");
  std::vector<uint8_t> buffer;
  for (auto _ : state) benchmark::DoNotOptimize(ReadEverything(reader, buffer));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(file.bytes.size()));
}
BENCHMARK(BM_ReadAllValuesOfAnOpenFile)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FloorCrcOfTheBytes(benchmark::State& state) {
  const LargeFile& file = File();
  for (auto _ : state)
    benchmark::DoNotOptimize(ost::Crc16Update(ost::kCrc16Start, file.bytes.size(), file.bytes.data()));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(file.bytes.size()));
}
BENCHMARK(BM_FloorCrcOfTheBytes)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FloorReadFromThePageCache(benchmark::State& state) {
  const LargeFile& file = File();
  std::vector<uint8_t> buffer(1 << 20);
  for (auto _ : state) {
    const int fd = ::open(file.path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) state.SkipWithError("the file does not open");
    while (::read(fd, buffer.data(), buffer.size()) > 0) benchmark::DoNotOptimize(buffer.data());
    ::close(fd);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(file.bytes.size()));
}
BENCHMARK(BM_FloorReadFromThePageCache)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor of an open from the file: one read of it from the page cache with the CRC of every
// byte, in one pass; an open that checks the file can do no less.
void BM_FloorCrcAndReadFromThePageCache(benchmark::State& state) {
  const LargeFile& file = File();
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
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(file.bytes.size()));
}
BENCHMARK(BM_FloorCrcAndReadFromThePageCache)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FloorMemoryCopy(benchmark::State& state) {
  const LargeFile& file = File();
  std::vector<uint8_t> copy(file.bytes.size());
  for (auto _ : state) {
    std::memcpy(copy.data(), file.bytes.data(), copy.size());
    benchmark::DoNotOptimize(copy.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(file.bytes.size()));
}
BENCHMARK(BM_FloorMemoryCopy)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
