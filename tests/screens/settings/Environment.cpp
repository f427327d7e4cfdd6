// The display-setting tests draw and measure text with the project's pinned fonts only.
#include <gtest/gtest.h>

#include "tests/support/screen/PinnedFonts.h"

extern "C" const char* __asan_default_options() { return "fast_unwind_on_malloc=0"; }

namespace {

class PinnedFontsEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { ASSERT_TRUE(ost::test::UsePinnedFonts()); }
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new PinnedFontsEnvironment);

}  // namespace
