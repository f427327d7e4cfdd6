// Reading and decoding a block file held in memory: the container's share of opening a file.
#include <benchmark/benchmark.h>

#include "fileaccess/blocks/BlockFactory.h"
#include "fileaccess/blocks/FileBlock.h"
#include "tests/support/BlockFileBuilder.h"

namespace {

std::vector<uint8_t> MakeFile(size_t blocks, size_t bodyBytes) {
  using namespace ost::test;
  std::vector<BlockSpec> specs;
  for (size_t i = 0; i < blocks; ++i) {
    BlockSpec b = Single(0x7E000100, std::vector<uint8_t>(bodyBytes, static_cast<uint8_t>(i)));
    b.scrambled = (i % 2) == 0;
    specs.push_back(Compound(0x7F000100, {std::move(b)}));
  }
  return BlockFileBuilder(true, 0x12345678).Build(specs);
}

void BM_ReadAndDecode(benchmark::State& state) {
  auto file = MakeFile(64, static_cast<size_t>(state.range(0)));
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

}  // namespace
