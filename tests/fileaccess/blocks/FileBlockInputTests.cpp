// Reading a file through the block input: whatever the sizes of the reads, the bytes and the
// bytes remaining are those of the file, while the file itself is read in a few large reads.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "fileaccess/blocks/BlockInput.h"
#include "platform/CFile.h"
#include "platform/TextCodec.h"
#include "tests/support/BlockFileBuilder.h"
#include "tests/support/TempFolder.h"

namespace ost {
namespace {

std::vector<uint8_t> Pattern(size_t n) {
  std::vector<uint8_t> bytes(n);
  for (size_t i = 0; i < n; ++i) bytes[i] = static_cast<uint8_t>(i * 131 + (i >> 8));
  return bytes;
}

TEST(FileBlockInput, ReadsOfEverySizeGiveTheFileInOrder) {
  test::TempFolder folder("block_input");
  ASSERT_TRUE(folder.ok());
  const std::string path = folder.path() + "/file";
  // Larger than a stretch read ahead, and not a multiple of it.
  const std::vector<uint8_t> file = Pattern(3 * CFileBlockInput::kReadAhead + 777);
  ASSERT_TRUE(test::WriteFile(path.c_str(), file));
  for (uint32_t step : {1u, 24u, 1000u, CFileBlockInput::kReadAhead - 1, CFileBlockInput::kReadAhead + 5}) {
    CFile f;
    ASSERT_TRUE(f.Open(Utf8ToUtf16(path).c_str(), CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary));
    CFileBlockInput input(f);
    std::vector<uint8_t> read;
    std::vector<uint8_t> chunk(step);
    uint32_t size = step;
    while (input.Remaining() > 0) {
      // Sizes alternate so that reads start both inside and at the end of what was read ahead.
      size = size == step ? step / 2 + 1 : step;
      const uint32_t got = input.Read(chunk.data(), size);
      ASSERT_GT(got, 0u);
      read.insert(read.end(), chunk.begin(), chunk.begin() + got);
      EXPECT_EQ(input.Remaining(), file.size() - read.size());
    }
    EXPECT_EQ(read, file) << step;
    EXPECT_EQ(input.Read(chunk.data(), 1), 0u);  // the end of the file
  }
}

TEST(FileBlockInput, AFileCutWhileItIsReadGivesShortReads) {
  test::TempFolder folder("block_input_cut");
  ASSERT_TRUE(folder.ok());
  const std::string path = folder.path() + "/file";
  const std::vector<uint8_t> file = Pattern(200000);
  ASSERT_TRUE(test::WriteFile(path.c_str(), file));
  CFile f;
  ASSERT_TRUE(f.Open(Utf8ToUtf16(path).c_str(), CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary));
  CFileBlockInput input(f);
  std::filesystem::resize_file(path, 1000);
  std::vector<uint8_t> buffer(4096);
  EXPECT_EQ(input.Read(buffer.data(), 24), 24u);
  EXPECT_EQ(input.Read(buffer.data(), 4096), 976u);
  EXPECT_EQ(std::vector<uint8_t>(buffer.begin(), buffer.begin() + 976), std::vector<uint8_t>(file.begin() + 24, file.begin() + 1000));
  EXPECT_EQ(input.Read(buffer.data(), 4096), 0u);
}

}  // namespace
}  // namespace ost
