// Damaged files of the KT family: the KT, PL and KT-P adapters, given the older formats' files
// cut short or with a changed byte, either refuse them or answer every question within their data
// and keep the interface's rules for the records they fail.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <vector>

#include "fileaccess/older/KTFileAccessAdapter.h"
#include "fileaccess/older/KTPFileAccessAdapter.h"
#include "fileaccess/older/PLFileAccessAdapter.h"
#include "tests/support/OlderSeeds.h"
#include "tests/support/ReaderExercise.h"

namespace ost {
namespace {

// How many of the three adapters opened the bytes.
int OpenAndAsk(std::span<const uint8_t> bytes) {
  int opened = 0;
  CKTFileAccessAdapter kt;
  if (kt.OpenBytes(bytes) == kFaOk) {
    ++opened;
    EXPECT_THAT(test::ExerciseFileAccess(kt), ::testing::IsEmpty()) << "KT";
  }
  CPLFileAccessAdapter pl;
  if (pl.OpenBytes(bytes) == kFaOk) {
    ++opened;
    EXPECT_THAT(test::ExerciseFileAccess(pl), ::testing::IsEmpty()) << "PL";
  }
  CKTPFileAccessAdapter ktp;
  if (ktp.OpenBytes(bytes) == kFaOk) {
    ++opened;
    EXPECT_THAT(test::ExerciseFileAccess(ktp), ::testing::IsEmpty()) << "KT-P";
  }
  return opened;
}

TEST(KtFamilyDamagedFiles, CutAndChangedFilesAreRefusedOrAnsweredByTheRules) {
  int opened = 0;
  for (const std::vector<uint8_t>& seed : test::OlderRecorderSeeds()) {
    opened += OpenAndAsk(seed);
    const size_t step = seed.size() / 40 + 1;
    for (size_t cut = 0; cut < seed.size(); cut += step)
      opened += OpenAndAsk(std::span<const uint8_t>(seed.data(), cut));
    for (size_t at = 0; at < seed.size(); at += step) {
      std::vector<uint8_t> changed = seed;
      changed[at] ^= 0xFF;
      opened += OpenAndAsk(changed);
    }
  }
  // The whole seeds open, and many changed ones.
  EXPECT_GT(opened, 20);
}

}  // namespace
}  // namespace ost
