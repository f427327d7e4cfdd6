// The PL file object: loading a file whole for the parser, and the quick header read.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fileaccess/older/PLFile.h"
#include "platform/TextCodec.h"
#include "tests/support/BlockFileBuilder.h"
#include "tests/support/TempFolder.h"

namespace ost {
namespace {

class FakeParser : public IPlDataParser {
 public:
  explicit FakeParser(int result) : result_(result) {}
  int Parse(std::span<const uint8_t> content) override {
    size_ = content.size();
    return result_;
  }
  size_t size_ = 0;

 private:
  int result_;
};

class PLFileTest : public ::testing::Test {
 protected:
  void TearDown() override { std::remove(path_.c_str()); }
  CString Write(const std::vector<uint8_t>& bytes) {
    EXPECT_TRUE(test::WriteFile(path_.c_str(), bytes));
    return CString(Utf8ToUtf16(path_));
  }
  test::TempFolder folder_{"pl_file"};
  std::string path_ = folder_.path() + "/file.pds";
};

TEST_F(PLFileTest, LoadsTheWholeFileForTheParser) {
  int made = 0;
  CPLFile file([&] {
    ++made;
    return std::make_unique<FakeParser>(0);
  });
  EXPECT_EQ(file.Query([](IPlDataParser&) { return 0; }), 1);  // nothing loaded yet
  const CString path = Write(std::vector<uint8_t>(5000, 0x5A));
  EXPECT_EQ(file.Load(path), 0);
  EXPECT_EQ(file.Content().size(), 5000u);
  EXPECT_EQ(static_cast<FakeParser*>(file.Parser())->size_, 5000u);
  EXPECT_EQ(file.Query([](IPlDataParser&) { return 3; }), 3);
  EXPECT_EQ(made, 1);

  // A file that cannot be opened leaves the loaded content and its parser as they were.
  IPlDataParser* const parser = file.Parser();
  EXPECT_EQ(file.Load(u"/no/such/folder/x.pds"), 7);
  EXPECT_EQ(file.Parser(), parser);
  EXPECT_EQ(file.Content().size(), 5000u);
  EXPECT_EQ(file.Query([](IPlDataParser&) { return 3; }), 3);

  // A file that opens but is not read gives up the old content, and leaves no parser over it.
  const std::string huge = folder_.path() + "/huge.pds";
  { std::ofstream create(huge, std::ios::binary); }
  std::filesystem::resize_file(huge, (uint64_t{1} << 30) + 1);  // sparse: nothing is written
  EXPECT_EQ(file.Load(CString(Utf8ToUtf16(huge))), 8);
  EXPECT_EQ(file.Parser(), nullptr);
  EXPECT_TRUE(file.Content().empty());
  EXPECT_EQ(file.Query([](IPlDataParser&) { return 0; }), 1);
  EXPECT_EQ(made, 1);
}

TEST_F(PLFileTest, ParserResultsAndMissingParser) {
  const CString path = Write({1, 2, 3});
  CPLFile file([] { return std::unique_ptr<IPlDataParser>(); });
  EXPECT_EQ(file.Load(path), 1);  // no parser can be made
  CPLFile parsed([] { return std::make_unique<FakeParser>(5); });
  EXPECT_EQ(parsed.Load(path), 5);
}

TEST_F(PLFileTest, QuickHeaderValues) {
  SPlHeaderValues values;
  EXPECT_EQ(ReadPlHeaderValues(u"/no/such/folder/x.pds", values), 7);
  const CString shortFile = Write(std::vector<uint8_t>(219, 0));
  EXPECT_EQ(ReadPlHeaderValues(shortFile, values), 8);
  std::vector<uint8_t> header(300, 0);
  header[0] = 0x42;
  const CString path = Write(header);
  EXPECT_EQ(ReadPlHeaderValues(path, values, PlHeaderDecoder()), 1);  // no decoder
  const PlHeaderDecoder decoder = [](std::span<const uint8_t, kPlHeaderSize> bytes, SPlHeaderValues& v) {
    v.firstScan = bytes[0];
    return 0;
  };
  EXPECT_EQ(ReadPlHeaderValues(path, values, decoder), 0);
  EXPECT_EQ(values.firstScan, 0x42);
}

}  // namespace
}  // namespace ost
