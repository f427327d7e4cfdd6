#include <gtest/gtest.h>

#include <cstdint>

#include "fileaccess/IFileAccess.h"
#include "fileaccess/blocks/BlockErrors.h"

namespace ost {
namespace {

TEST(BlockErrors, MapNktBlockError) {
  const struct {
    int32_t blockError;
    int32_t result;
  } cases[] = {
      {0, kFaOk},
      {1, kFaNoObject},
      {2, kFaReadFailure},
      {3, kFaBlockMissing},
      {4, kFaReadFailure},
      {5, kFaNotSupported},
      {6, kFaIndexOutOfRange},
      {7, kFaNotSupported},
      {-1, kFaBadArgument},
      {8, kFaBadArgument},
      {25, kFaBadArgument},
      {INT32_MIN, kFaBadArgument},
      {INT32_MAX, kFaBadArgument},
  };
  for (const auto& c : cases) EXPECT_EQ(MapNktBlockError(c.blockError), c.result) << "block error " << c.blockError;
}

}  // namespace
}  // namespace ost
