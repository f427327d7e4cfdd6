// Reading a file through the block input: whatever the sizes of the reads, the bytes and the
// bytes remaining are those of the file, while the file itself is read in a few large reads.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <initializer_list>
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

// Reads the input to its end in reads of `step` and about half of it, alternating, so that
// reads start both inside and at the end of what was read ahead; checks Remaining on the way.
std::vector<uint8_t> ReadInSteps(CBlockInput& input, uint32_t step, size_t fileSize) {
  std::vector<uint8_t> read;
  std::vector<uint8_t> chunk(step);
  uint32_t size = step;
  while (input.Remaining() > 0) {
    size = size == step ? step / 2 + 1 : step;
    const uint32_t got = input.Read(chunk.data(), size);
    EXPECT_GT(got, 0u);
    if (got == 0) break;
    read.insert(read.end(), chunk.begin(), chunk.begin() + got);
    EXPECT_EQ(input.Remaining(), fileSize - read.size());
  }
  EXPECT_EQ(input.Read(chunk.data(), 1), 0u);  // the end of the file
  return read;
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
    EXPECT_EQ(ReadInSteps(input, step, file.size()), file) << step;
  }
}

// The input over a file being classified hands out the bytes its source holds where they lie
// and reads the rest: reads of every size, within the first bytes, across their end and beyond
// them, give the file in order, from an open file and from bytes in memory alike.
TEST(SourceBlockInput, ReadsOfEverySizeGiveTheFileInOrder) {
  test::TempFolder folder("source_block_input");
  ASSERT_TRUE(folder.ok());
  constexpr size_t kLead = CFileKindSource::kLeadBytes;
  for (size_t length : {kLead - 100, kLead, 5 * kLead + 333}) {
    const std::string path = folder.path() + "/file" + std::to_string(length);
    const std::vector<uint8_t> file = Pattern(length);
    ASSERT_TRUE(test::WriteFile(path.c_str(), file));
    for (uint32_t step : {1u, 24u, 1000u, 16u * 1024 - 1, 16u * 1024 + 5, 40000u}) {
      CFileKindSource source;
      ASSERT_TRUE(source.Open(Utf8ToUtf16(path).c_str()));
      CSourceBlockInput fromFile(source);
      EXPECT_EQ(ReadInSteps(fromFile, step, length), file) << length << " " << step;
      CSpanKindSource span(file);
      CSourceBlockInput fromMemory(span, 4096);
      EXPECT_EQ(ReadInSteps(fromMemory, step, length), file) << length << " " << step;
    }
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
  EXPECT_EQ(std::vector<uint8_t>(buffer.begin(), buffer.begin() + 976),
            std::vector<uint8_t>(file.begin() + 24, file.begin() + 1000));
  EXPECT_EQ(input.Read(buffer.data(), 4096), 0u);
}

// A file being classified reads any stretch of the file, in any order: within its first
// bytes, across their end, where the last read ended, back at the start, and cut at the end.
TEST(FileKindSourceRead, AnyStretchInAnyOrderGivesTheFilesBytes) {
  test::TempFolder folder("file_kind_source");
  ASSERT_TRUE(folder.ok());
  const std::string path = folder.path() + "/file";
  constexpr size_t kLead = CFileKindSource::kLeadBytes;
  const std::vector<uint8_t> file = Pattern(kLead + 5000);
  ASSERT_TRUE(test::WriteFile(path.c_str(), file));
  CFileKindSource source;
  ASSERT_TRUE(source.Open(Utf8ToUtf16(path).c_str()));
  ASSERT_EQ(source.Size(), file.size());
  struct Stretch {
    uint64_t at;
    size_t n;
  };
  const size_t end = file.size();
  for (const Stretch& s : {Stretch{10, 100}, Stretch{0, kLead + 3000}, Stretch{kLead + 3000, 500}, Stretch{500, 12},
                           Stretch{400, 200}, Stretch{kLead - 1000, 2000}, Stretch{0, kLead}, Stretch{kLead - 1, 2},
                           Stretch{kLead + 4000, 2000}, Stretch{end - 1, 1}, Stretch{end, 1}}) {
    std::vector<uint8_t> got(s.n, 0xEE);
    const size_t want = s.at >= file.size() ? 0 : std::min<size_t>(s.n, file.size() - s.at);
    ASSERT_EQ(source.ReadAt(s.at, got.data(), s.n), want) << s.at;
    EXPECT_EQ(0, std::memcmp(got.data(), file.data() + std::min<size_t>(s.at, file.size()), want)) << s.at;
  }
}

// Skipping within what was read ahead, beyond it, to the end and past it, on every input: the
// next read gives the bytes after the skip, and a skip past the end moves nothing.
TEST(BlockInputSkip, EveryInputSkipsToTheSameBytes) {
  test::TempFolder folder("block_input_skip");
  ASSERT_TRUE(folder.ok());
  const std::string path = folder.path() + "/file";
  const std::vector<uint8_t> file = Pattern(3 * CFileBlockInput::kReadAhead + 777);
  ASSERT_TRUE(test::WriteFile(path.c_str(), file));
  CFile f;
  ASSERT_TRUE(f.Open(Utf8ToUtf16(path).c_str(), CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary));
  CFileBlockInput fileInput(f);
  CMemoryBlockInput memoryInput(file);
  CFileKindSource source;
  ASSERT_TRUE(source.Open(Utf8ToUtf16(path).c_str()));
  CSourceBlockInput sourceInput(source, 4096);
  CSpanKindSource span(file);
  CSourceBlockInput spanInput(span, 1000);
  // The base's skip, which reads what it skips.
  struct CPlainInput final : CBlockInput {
    explicit CPlainInput(std::span<const uint8_t> bytes) : inner(bytes) {}
    uint32_t Read(void* buffer, uint32_t n) override { return inner.Read(buffer, n); }
    uint64_t Remaining() const override { return inner.Remaining(); }
    CMemoryBlockInput inner;
  } plainInput(file);
  for (CBlockInput* input :
       std::initializer_list<CBlockInput*>{&fileInput, &memoryInput, &sourceInput, &spanInput, &plainInput}) {
    size_t at = 0;
    std::vector<uint8_t> got(100);
    for (uint64_t skip : {uint64_t{10}, uint64_t{CFileBlockInput::kReadAhead} + 3, uint64_t{5000}, uint64_t{1}}) {
      ASSERT_TRUE(input->Skip(skip));
      at += skip;
      EXPECT_EQ(input->Remaining(), file.size() - at);
      ASSERT_EQ(input->Read(got.data(), 100), 100u);
      EXPECT_EQ(0, std::memcmp(got.data(), file.data() + at, 100)) << at;
      at += 100;
    }
    EXPECT_FALSE(input->Skip(file.size() - at + 1));
    EXPECT_EQ(input->Remaining(), file.size() - at);
    EXPECT_TRUE(input->Skip(file.size() - at - 1));
    ASSERT_EQ(input->Read(got.data(), 100), 1u);
    EXPECT_EQ(got[0], file.back());
    EXPECT_TRUE(input->Skip(0));
  }
}

}  // namespace
}  // namespace ost
