/*
 * Compares the free space reported for several paths with what statvfs says about an existing
 * folder, including paths that do not exist yet.
 */
#include <gtest/gtest.h>
#include <sys/statvfs.h>

#include <fstream>
#include <string>

#include "platform/PrivateFile.h"
#include "tests/support/TempFolder.h"

namespace ost {
namespace {

TEST(AvailableSpace, AFolderNotMadeYetCountsOnTheFileSystemOfItsNearestAncestor) {
  test::TempFolder temp("space");
  ASSERT_TRUE(temp.ok());
  std::ofstream(temp.path() + "/file") << "x";
  struct statvfs fs;
  ASSERT_EQ(statvfs(temp.path().c_str(), &fs), 0);
  // f_bavail counts blocks of f_frsize bytes, so the product is in bytes.
  const double expected = static_cast<double>(fs.f_bavail) * static_cast<double>(fs.f_frsize);
  // The last path runs through a plain file, so the search for an ancestor must also get past a
  // parent that is not a folder.
  for (const std::string& path :
       {temp.path(), temp.path() + "/", temp.path() + "/set", temp.path() + "/set/sub/", temp.path() + "/file/under"}) {
    SCOPED_TRACE(path);
    uint64_t bytes = 0;
    ASSERT_TRUE(GetAvailableSpace(path, bytes));
    // Other writers on the machine move the figure a little between the two questions.
    EXPECT_NEAR(static_cast<double>(bytes), expected, 256.0 * 1024 * 1024);
  }
}

}  // namespace
}  // namespace ost
