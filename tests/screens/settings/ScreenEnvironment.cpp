// The screen tests measure and draw text with the project's pinned fonts only.
#include <gtest/gtest.h>

#include "tests/support/screen/PinnedFonts.h"

namespace {

class PinnedFontsEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { ASSERT_TRUE(ost::test::UsePinnedFonts()); }
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new PinnedFontsEnvironment);

}  // namespace
