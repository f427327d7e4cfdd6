// Damaged KTA files: every reader that opens a file with a changed byte answers every question
// without reading outside its data (the sanitizer build checks the reads).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "fileaccess/older/KTAFileAccessAdapter.h"
#include "fileaccess/older/lib/KTADVFileAccess.h"
#include "fileaccess/older/lib/KTADVSecFileAccess.h"
#include "tests/support/KtaImageBuilder.h"
#include "tests/support/ReaderExercise.h"

namespace ost {
namespace {

template <class Reader, class Bytes>
bool OpenAndAsk(const Bytes& bytes) {
  auto reader = std::make_unique<Reader>();
  if (reader->OpenBytes(bytes) != 0) return false;
  CKTAFileAccessAdapter adapter;
  adapter.Attach(std::move(reader));
  EXPECT_THAT(test::ExerciseFileAccess(adapter), ::testing::IsEmpty());
  return true;
}

TEST(KtaDamagedFiles, ChangedBytesNeverLeadOutsideTheData) {
  for (bool big : {false, true}) {
    const std::vector<uint8_t> plain = test::BuildKtaImage(test::SampleKtaImage(big, true, 2)).bytes;
    const std::vector<uint8_t> secured = test::BuildKtaSecuredFile(test::SampleKtaSecured(big, big ? 0x77 : 0)).plain;
    int opened = 0;
    for (size_t at = 0; at < plain.size(); at += 5) {
      for (uint8_t value : {uint8_t(0xFF), uint8_t(0x80)}) {
        std::vector<uint8_t> changed = plain;
        changed[at] = value;
        opened += OpenAndAsk<CKTADVFileAccess>(changed);
      }
    }
    for (size_t at = 0; at < secured.size(); at += 5) {
      std::vector<uint8_t> changed = secured;
      changed[at] ^= 0xFF;
      opened += OpenAndAsk<CKTADVSecFileAccess>(std::span<const uint8_t>(changed));
    }
    // Most changes fall into values and texts and leave a readable file.
    EXPECT_GT(opened, 1000) << big;
  }
}

}  // namespace
}  // namespace ost
