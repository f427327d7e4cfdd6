#include <gtest/gtest.h>

#include "tests/support/NktBodies.h"
#include "tests/support/NktRecordExercise.h"
#include "tests/support/NktRecordSeeds.h"

namespace ost {
namespace {

constexpr uint32_t kSeedKey = 0x12345678;

// The seeds are real files: every block decodes, and the file writes back as it was read.
TEST(NktRecordSeeds, DecodeAndWriteBackUnchanged) {
  const auto seeds = test::NktRecordBlockSeeds();
  ASSERT_FALSE(seeds.empty());
  for (const auto& seed : seeds) {
    int result = -99;
    auto blocks = test::ReadNktBlocks(seed, kSeedKey, &result);
    ASSERT_EQ(result, kBlockOk);
    uint8_t key[4];
    StoreLE32(key, kSeedKey);
    for (auto& b : blocks) EXPECT_EQ(b->Decode(key, 4), kBlockOk);
    EXPECT_EQ(test::WriteNktBlocks(blocks, kSeedKey), seed);
    for (auto& b : blocks) test::ExerciseNktRecordBlocks(*b);
  }
}

// Damaged copies of the seeds: every byte in turn set to a few hostile values, then read,
// decoded, asked everything and written back. Under the sanitizers this shows that no
// accessor reads outside its block, whatever the sizes, counts and offsets say.
TEST(NktRecordSeeds, DamagedFilesAreReadWithinTheirBounds) {
  uint8_t key[4];
  StoreLE32(key, kSeedKey);
  for (const auto& seed : test::NktRecordBlockSeeds()) {
    for (size_t at = 0; at < seed.size(); ++at) {
      for (uint8_t value : {uint8_t{0x00}, uint8_t{0xFF}, uint8_t{0x7F}, uint8_t{0x80}}) {
        if (seed[at] == value) continue;
        std::vector<uint8_t> damaged = seed;
        damaged[at] = value;
        auto blocks = test::ReadNktBlocks(damaged, kSeedKey);
        for (auto& b : blocks) test::ExerciseNktRecordBlocks(*b);
        test::WriteNktBlocks(blocks, kSeedKey);
      }
    }
  }
}

}  // namespace
}  // namespace ost
