/*
 * Takes one global memory block through allocation, nested locks, release and use after release,
 * then a block of size zero.
 */
#include <gtest/gtest.h>

#include "platform/GlobalMemory.h"
#include "platform/LastError.h"

namespace ost {
namespace {

TEST(GlobalMemory, BlocksAreZeroedOnRequestCountTheirLocksAndRefuseStaleHandles) {
  HGLOBAL h = GlobalAlloc(GHND, 8);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(GlobalSize(h), 8u);
  auto* p = static_cast<uint8_t*>(GlobalLock(h));
  ASSERT_NE(p, nullptr);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(p[i], 0);
  EXPECT_EQ(GlobalLock(h), p);
  EXPECT_TRUE(GlobalUnlock(h)) << "still locked once";
  // The last unlock also returns false; ERROR_SUCCESS tells it from a failure.
  EXPECT_FALSE(GlobalUnlock(h));
  EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
  EXPECT_EQ(GlobalFree(h), nullptr);
  EXPECT_EQ(GlobalLock(h), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  // Null means freed, so a refused handle comes back itself.
  EXPECT_EQ(GlobalFree(h), h);
  HGLOBAL empty = GlobalAlloc(GMEM_FIXED, 0);
  EXPECT_NE(GlobalLock(empty), nullptr);
  GlobalFree(empty);
}

}  // namespace
}  // namespace ost
