// The skin tests draw and measure text with the project's pinned fonts only, and their
// sanitizer runs keep full allocation stacks so that the suppressions of leaks inside the text
// libraries (tests/lsan.supp) see the library functions they name.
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
