// The fuzz seeds of the NL reader, and damaged copies of them (cut at many lengths, bytes
// changed all over), opened and asked every question: every answer stays within its data.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/fileaccess/nl/NlTestSupport.h"
#include "tests/support/NlBlockExercise.h"
#include "tests/support/ReaderExercise.h"

namespace ost {
namespace {

void Survive(const std::vector<uint8_t>& bytes) {
  CNLFileAccess reader;
  if (reader.OpenBytes(bytes) == kFaOk) {
    EXPECT_THAT(test::ExerciseFileAccess(reader), ::testing::IsEmpty());
  }
  test::ExerciseNlBlocks(bytes);
}

TEST(NlSeeds, TheSeedsOpen) {
  const auto seeds = test::NlReaderSeeds();
  ASSERT_GE(seeds.size(), 7u);
  for (size_t i = 0; i + 1 < seeds.size(); ++i) {
    int32_t r = -99;
    test::OpenNl(seeds[i], &r);
    EXPECT_EQ(r, kFaOk) << i;
  }
  for (const auto& seed : seeds) Survive(seed);
}

TEST(NlSeeds, DamagedCopiesAreReadWithinBounds) {
  for (const auto& seed : test::NlReaderSeeds()) {
    for (size_t cut = 0; cut < seed.size(); cut += 1 + seed.size() / 61)
      Survive(std::vector<uint8_t>(seed.begin(), seed.begin() + static_cast<std::ptrdiff_t>(cut)));
    for (size_t at = 0; at < seed.size(); at += 1 + seed.size() / 97) {
      for (uint8_t value : {uint8_t{0x00}, uint8_t{0xFF}, uint8_t{0x7F}}) {
        std::vector<uint8_t> bad = seed;
        bad[at] = value;
        Survive(bad);
      }
    }
  }
}

}  // namespace
}  // namespace ost
