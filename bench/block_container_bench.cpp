// Reading and decoding a block file held in memory: the container's share of opening a file.
// Floor: each block's bytes copied once into memory of its own, their CRC taken and the
// scrambled half unscrambled, by plain loops over the same bytes; a reader can do no less, as
// it must own, check and unscramble every body.
#include <benchmark/benchmark.h>

#include <cstring>

#include "fileaccess/blocks/BlockFactory.h"
#include "fileaccess/blocks/FileBlock.h"
#include "foundation/BlockScrambler.h"
#include "foundation/Crc16.h"
#include "tests/support/BlockFileBuilder.h"

namespace {

constexpr size_t kBlocks = 64;
constexpr uint32_t kKey = 0x12345678;

std::vector<uint8_t> MakeFile(size_t blocks, size_t bodyBytes) {
  using namespace ost::test;
  std::vector<BlockSpec> specs;
  for (size_t i = 0; i < blocks; ++i) {
    BlockSpec b = Single(0x7E000100, std::vector<uint8_t>(bodyBytes, static_cast<uint8_t>(i)));
    b.scrambled = (i % 2) == 0;
    specs.push_back(Compound(0x7F000100, {std::move(b)}));
  }
  return BlockFileBuilder(true, kKey).Build(specs);
}

void BM_ReadAndDecode(benchmark::State& state) {
  auto file = MakeFile(kBlocks, static_cast<size_t>(state.range(0)));
  const uint8_t key[4] = {0x78, 0x56, 0x34, 0x12};
  for (auto _ : state) {
    ost::CMemoryBlockInput input(file);
    std::vector<std::unique_ptr<ost::CFileBlock>> blocks;
    int32_t damage = 0;
    benchmark::DoNotOptimize(ost::ReadBlockSequence(input, ost::GetNktBlockFactory(), blocks, damage));
    for (auto& b : blocks) b->Decode(key, 4);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(file.size()));
}
BENCHMARK(BM_ReadAndDecode)->Arg(4096)->Arg(1 << 20);

// The floor: the file's bytes in as many equal stretches as it has blocks, each copied into a
// buffer of its own, its CRC taken, and every other one unscrambled in place.
void BM_FloorCopyCrcAndUnscramble(benchmark::State& state) {
  auto file = MakeFile(kBlocks, static_cast<size_t>(state.range(0)));
  const size_t stretch = file.size() / kBlocks;
  ost::BlockScrambleTableData table;
  ost::BlockScrambleTable(table, kKey);
  for (auto _ : state) {
    std::vector<std::unique_ptr<uint8_t[]>> bodies;
    bodies.reserve(kBlocks);
    uint16_t crc = 0;
    for (size_t i = 0; i < kBlocks; ++i) {
      auto body = std::make_unique_for_overwrite<uint8_t[]>(stretch);
      std::memcpy(body.get(), file.data() + i * stretch, stretch);
      crc ^= ost::Crc16Update(ost::kCrc16Start, stretch, body.get());
      if (i % 2 == 0) ost::BlockUnscrambleApply(table, 0, stretch, body.get(), body.get());
      bodies.push_back(std::move(body));
    }
    benchmark::DoNotOptimize(crc);
    benchmark::DoNotOptimize(bodies.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(file.size()));
}
BENCHMARK(BM_FloorCopyCrcAndUnscramble)->Arg(4096)->Arg(1 << 20);

}  // namespace
