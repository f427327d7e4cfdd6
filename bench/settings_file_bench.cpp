// Loading and saving a display settings file with 1,000 marks (2,354,256 bytes of header and
// record, then 312,000 bytes of marks), each against its floor on the same bytes in the same
// run: a bare read of the whole file into memory, and a bare atomic rewrite of the same bytes
// (temporary file, write, fsync, rename), which every save of the settings files does too.
// The target of both operations is 20 ms.
// The floors are the least: a load must read every byte, a save must write them atomically; the
// parse from memory is set beside one copy of the bytes and a new object beside its record's
// bytes allocated and filled.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/AtomicFile.h"
#include "platform/FileBytes.h"
#include "platform/TextCodec.h"
#include "settings/SettingFile.h"

namespace {

namespace fs = std::filesystem;
using ost::Utf8ToUtf16;

struct Fixture {
  Fixture() {
    folder = fs::temp_directory_path() / ("settings-bench-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    path = Utf8ToUtf16((folder / "data.nkt.vkt").string());
    copy = Utf8ToUtf16((folder / "copy.vkt").string());
    auto* f = new ost::CSettingFile;
    std::vector<ost::SSettingMark> marks(1000);
    for (size_t i = 0; i < marks.size(); ++i) {
      marks[i].dataNumber = static_cast<int64_t>(i * 100);
      marks[i].time = 1700000000 + static_cast<int64_t>(i);
      marks[i].firstText = u"Mark " + Utf8ToUtf16(std::to_string(i));
      marks[i].secondText = u"A comment of the mark, long enough to fill part of its field";
      marks[i].kind = 1;
    }
    f->SetMarks(std::move(marks));
    file.reset(f);
    if (file->Save(1, path.c_str()) != ost::kSettingSaveDone) std::abort();
    if (ost::ReadFileBytes(path.c_str(), bytes) != ost::ReadFileResult::ok) std::abort();
  }
  ~Fixture() { fs::remove_all(folder); }

  fs::path folder;
  std::u16string path, copy;
  std::unique_ptr<ost::CSettingFile> file;
  std::vector<uint8_t> bytes;
};

Fixture& Files() {
  static Fixture f;
  return f;
}

void BM_LoadSettingFile1000Marks(benchmark::State& state) {
  Fixture& f = Files();
  for (auto _ : state) {
    auto file = std::make_unique<ost::CSettingFile>();  // allocated once per load, as callers do
    if (file->Load(f.path.c_str()) != ost::kSettingLoadDone) state.SkipWithError("load failed");
    benchmark::DoNotOptimize(file->Marks().data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.bytes.size()));
}

void BM_FloorReadSameBytes(benchmark::State& state) {
  Fixture& f = Files();
  for (auto _ : state) {
    std::vector<uint8_t> bytes;
    if (ost::ReadFileBytes(f.path.c_str(), bytes) != ost::ReadFileResult::ok) state.SkipWithError("read failed");
    benchmark::DoNotOptimize(bytes.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.bytes.size()));
}

void BM_SaveSettingFile1000Marks(benchmark::State& state) {
  Fixture& f = Files();
  for (auto _ : state) {
    if (f.file->Save(1, f.copy.c_str()) != ost::kSettingSaveDone) state.SkipWithError("save failed");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.bytes.size()));
}

void BM_FloorAtomicWriteSameBytes(benchmark::State& state) {
  Fixture& f = Files();
  for (auto _ : state) {
    if (!ost::WriteFileAtomically(f.copy.c_str(), f.bytes.data(), f.bytes.size())) state.SkipWithError("write failed");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.bytes.size()));
}

// The part of a load that is not the file: a new object's defaults and the parse from memory.
void BM_LoadSettingBytes1000Marks(benchmark::State& state) {
  Fixture& f = Files();
  for (auto _ : state) {
    auto file = std::make_unique<ost::CSettingFile>();
    if (file->LoadBytes(f.bytes) != ost::kSettingLoadDone) state.SkipWithError("load failed");
    benchmark::DoNotOptimize(file->Marks().data());
  }
}

// A new object alone: 2,354,000 bytes allocated and filled with the defaults.
void BM_NewSettingFile(benchmark::State& state) {
  for (auto _ : state) {
    auto file = std::make_unique<ost::CSettingFile>();
    benchmark::DoNotOptimize(file->Record().data());
  }
}

// The floor of the parse from memory: the same bytes copied once into memory of their own.
void BM_FloorCopySameBytes(benchmark::State& state) {
  Fixture& f = Files();
  for (auto _ : state) {
    auto copy = std::make_unique_for_overwrite<uint8_t[]>(f.bytes.size());
    std::memcpy(copy.get(), f.bytes.data(), f.bytes.size());
    benchmark::DoNotOptimize(copy.get());
  }
}

// The floor of a new object: as many bytes as its record allocated and filled.
void BM_FloorAllocateAndFillRecord(benchmark::State& state) {
  const size_t size = ost::CDisplayRecord::size();
  for (auto _ : state) {
    auto record = std::make_unique_for_overwrite<uint8_t[]>(size);
    std::memset(record.get(), 0, size);
    benchmark::DoNotOptimize(record.get());
  }
  state.counters["bytes"] = static_cast<double>(size);
}

BENCHMARK(BM_LoadSettingFile1000Marks)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloorReadSameBytes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadSettingBytes1000Marks)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NewSettingFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloorCopySameBytes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloorAllocateAndFillRecord)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveSettingFile1000Marks)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloorAtomicWriteSameBytes)->Unit(benchmark::kMillisecond);

}  // namespace
