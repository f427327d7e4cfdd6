// Reads arbitrary bytes as an NKT block file, asks the file-level, channel, group, data,
// sample, event, ZEP and reboot classes everything their readers ask, then writes every block
// back.
#include <cstddef>
#include <cstdint>

#include "fileaccess/blocks/BlockFactory.h"
#include "fileaccess/blocks/FileBlock.h"
#include "tests/support/BlockFileBuilder.h"
#include "tests/support/NktRecordExercise.h"

namespace {
volatile uint64_t g_sink = 0;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace ost;
  CMemoryBlockInput input(std::span<const uint8_t>(data, size));
  std::vector<std::unique_ptr<CFileBlock>> blocks;
  int32_t damage = 0;
  ReadBlockSequence(input, GetNktBlockFactory(), blocks, damage);
  const uint8_t key[4] = {0x78, 0x56, 0x34, 0x12};
  test::CMemoryBlockSerializer out;
  out.Create();
  for (auto& b : blocks) {
    if (b->Decode(key, 4) != kBlockOk) continue;
    g_sink = g_sink + test::ExerciseNktRecordBlocks(*b);
    b->Write(out, key, 4);
  }
  out.Close();
  return 0;
}
