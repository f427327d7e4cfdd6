// Work that must grow with the file, not faster: listing every message and image of an NKT
// file, opening a file of many small top-level blocks, and telling the kind of a file whose
// model text runs on in blanks. Each case runs at two sizes, ten or four times apart, beside its
// floor in the same run (a plain read of the same file), so the ratio to the floor shows whether
// the cost a byte stays the same.
// Floor: a plain read of the same file, the least any listing or open of it needs: every
// byte must be read.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "fileaccess/FileKind.h"
#include "fileaccess/frontend/FileFormats.h"
#include "fileaccess/nkt/NktFileAccess.h"
#include "platform/CFile.h"
#include "platform/TextCodec.h"
#include "tests/support/BlockFileBuilder.h"
#include "tests/support/NktFileBuilder.h"

namespace {

using ost::test::NktFileSpec;

// A realistic file with `count` messages and as many images at the top level.
std::vector<uint8_t> ManyEventsFile(int count) {
  NktFileSpec spec = ost::test::RealisticNktFile(true, false);
  const ost::test::MessageSpec message = spec.topMessages.front();
  ost::test::ImageSpec image = spec.marks->images.front();
  spec.topMessages.assign(static_cast<size_t>(count), message);
  spec.topImages.assign(static_cast<size_t>(count), image);
  return ost::test::BuildNktFile(spec);
}

// A realistic file followed by `count` empty top-level blocks of an id no reader knows.
std::vector<uint8_t> ManyEmptyBlocksFile(int count) {
  NktFileSpec spec = ost::test::RealisticNktFile(true, false);
  std::vector<ost::test::BlockSpec> blocks = ost::test::NktFileBlocks(spec);
  blocks.insert(blocks.end(), static_cast<size_t>(count), ost::test::Single(0x7E000100, {}));
  return ost::test::BuildNktFile(spec, blocks);
}

// The start of a plain NKT file whose model text is "TQ10" and then only blanks to the end of
// `bytes`, with no terminating zero.
std::vector<uint8_t> BlankModelFile(size_t bytes) {
  NktFileSpec spec = ost::test::RealisticNktFile(true, false);
  std::vector<uint8_t> file = ost::test::BuildNktFile(spec);
  file.resize(120);
  const char model[] = "TQ10";
  file.insert(file.end(), model, model + 4);
  file.resize(bytes, ' ');
  return file;
}

// Files made once a size, written to the temporary folder and removed when the program ends.
struct TempFile {
  explicit TempFile(std::vector<uint8_t> content) : bytes(std::move(content)) {
    static int serial = 0;
    path = (std::filesystem::temp_directory_path() /
            ("nkt_listing_bench_" + std::to_string(::getpid()) + "_" + std::to_string(serial++)))
               .string();
    ost::test::WriteFile(path.c_str(), bytes);
    wide = ost::Utf8ToUtf16(path);
  }
  ~TempFile() { std::remove(path.c_str()); }
  std::vector<uint8_t> bytes;
  std::string path;
  std::u16string wide;
};

template <typename Make>
const TempFile& Cached(std::map<int64_t, std::unique_ptr<TempFile>>& cache, int64_t size, Make make) {
  auto& slot = cache[size];
  if (!slot) slot = std::make_unique<TempFile>(make(size));
  return *slot;
}

const TempFile& EventsFile(int64_t count) {
  static std::map<int64_t, std::unique_ptr<TempFile>> cache;
  return Cached(cache, count, [](int64_t n) { return ManyEventsFile(static_cast<int>(n)); });
}

const TempFile& EmptyBlocksFile(int64_t count) {
  static std::map<int64_t, std::unique_ptr<TempFile>> cache;
  return Cached(cache, count, [](int64_t n) { return ManyEmptyBlocksFile(static_cast<int>(n)); });
}

const TempFile& BlankFile(int64_t bytes) {
  static std::map<int64_t, std::unique_ptr<TempFile>> cache;
  return Cached(cache, bytes, [](int64_t n) { return BlankModelFile(static_cast<size_t>(n)); });
}

void SetBytes(benchmark::State& state, const TempFile& file) {
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(file.bytes.size()));
}

// The floor of every case: the file read once from its start to its end.
void ReadWholeFile(benchmark::State& state, const TempFile& file) {
  std::vector<uint8_t> buffer(1 << 16);
  for (auto _ : state) {
    ost::CFile f;
    if (!f.Open(file.wide.c_str(), ost::CFile::modeRead | ost::CFile::shareDenyNone | ost::CFile::typeBinary))
      state.SkipWithError("the file does not open");
    while (f.Read(buffer.data(), static_cast<uint32_t>(buffer.size())) > 0) benchmark::DoNotOptimize(buffer.data());
  }
  SetBytes(state, file);
}

// --- listing ------------------------------------------------------------------------------

void BM_ListMessagesAndImages(benchmark::State& state) {
  const TempFile& file = EventsFile(state.range(0));
  ost::CNKTFileAccess reader;
  if (reader.OpenBytes(file.bytes) != ost::kFaOk) state.SkipWithError("the file does not open");
  for (auto _ : state) {
    int32_t messages = 0, images = 0;
    reader.GetMessageCount(&messages);
    reader.GetImageCount(&images);
    ost::_SFAMessageInfo m;
    ost::_SFAImageInfo im;
    for (int32_t i = 0; i < messages; ++i) benchmark::DoNotOptimize(reader.GetMessage(i, &m));
    for (int32_t i = 0; i < images; ++i) benchmark::DoNotOptimize(reader.GetImage(i, &im));
  }
  SetBytes(state, file);
}
BENCHMARK(BM_ListMessagesAndImages)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ListFloorReadFile(benchmark::State& state) { ReadWholeFile(state, EventsFile(state.range(0))); }
BENCHMARK(BM_ListFloorReadFile)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

// --- opening many small blocks ------------------------------------------------------------

void BM_OpenManyEmptyBlocks(benchmark::State& state) {
  const TempFile& file = EmptyBlocksFile(state.range(0));
  for (auto _ : state) {
    ost::CNKTFileAccess reader;
    if (reader.Open(file.wide.c_str()) != ost::kFaOk) state.SkipWithError("the file does not open");
  }
  SetBytes(state, file);
}
BENCHMARK(BM_OpenManyEmptyBlocks)->Arg(40000)->Arg(400000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_OpenFloorReadFile(benchmark::State& state) { ReadWholeFile(state, EmptyBlocksFile(state.range(0))); }
BENCHMARK(BM_OpenFloorReadFile)->Arg(40000)->Arg(400000)->Unit(benchmark::kMillisecond)->UseRealTime();

// --- detection ----------------------------------------------------------------------------

void BM_DetectBlankModelText(benchmark::State& state) {
  const TempFile& file = BlankFile(state.range(0));
  for (auto _ : state) {
    int kind = -1;
    benchmark::DoNotOptimize(ost::IdentifyFileKind(file.wide.c_str(), &kind));
    if (kind != ost::kFileKindNkt) state.SkipWithError("the file is not found to be an NKT file");
  }
  SetBytes(state, file);
}
BENCHMARK(BM_DetectBlankModelText)->Arg(1 << 20)->Arg(4 << 20)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DetectFloorReadFile(benchmark::State& state) { ReadWholeFile(state, BlankFile(state.range(0))); }
BENCHMARK(BM_DetectFloorReadFile)->Arg(1 << 20)->Arg(4 << 20)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
