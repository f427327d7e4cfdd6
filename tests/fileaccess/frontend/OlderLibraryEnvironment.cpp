// Every front-end test runs with the older library installed into detection and the PL file
// object, as the front end installs it before it first identifies a file: tests that call
// detection alone, before any front-end function, see the same detection.
#include <gtest/gtest.h>

#include "fileaccess/frontend/OlderRecorderHeaders.h"

namespace {

class OlderLibraryEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { ost::EnsureOlderRecorderLibrary(); }
};

[[maybe_unused]] ::testing::Environment* const kOlderLibrary =
    ::testing::AddGlobalTestEnvironment(new OlderLibraryEnvironment);

}  // namespace
