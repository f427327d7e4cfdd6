// The Zy reader on damaged and hostile files: refusals or bounded answers, never a read past
// the data, an endless loop or a buffer sized by a count from the file or the caller.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "fileaccess/zy/ZyFileAccess.h"
#include "foundation/ByteOrder.h"
#include "tests/platform/PosixZone.h"
#include "tests/support/ReaderExercise.h"
#include "tests/support/TempFolder.h"
#include "tests/support/ZyFileBuilder.h"

namespace ost {
namespace {

const std::set<int32_t> kOpenFailures = {kFaNotSupported, kFaBadArgument, kFaReadFailure, kFaNoObject, kFaCannotOpen};

class ZyBadInputTest : public ::testing::TestWithParam<bool> {
 protected:
  bool Big() const { return GetParam(); }
  test::ScopedTz zone_{"JST-9"};
  CZyFileAccess reader_;
};

TEST_P(ZyBadInputTest, EveryTruncationIsRefusedOrReadBounded) {
  const auto file = test::BuildZyFile(test::SampleZyFile(), Big());
  for (size_t size = 0; size < file.size(); ++size) {
    // A copy of exactly the prefix, so that a read past it is seen by the sanitizers.
    const std::vector<uint8_t> prefix(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(size));
    const int32_t r = reader_.OpenFromBytes(prefix);
    if (r == kFaOk) {
      EXPECT_THAT(test::ExerciseFileAccess(reader_), ::testing::IsEmpty());
    } else {
      EXPECT_TRUE(kOpenFailures.count(r)) << size << ": " << r;
    }
  }
  ASSERT_EQ(reader_.OpenFromBytes(file), kFaOk);
  EXPECT_THAT(test::ExerciseFileAccess(reader_), ::testing::IsEmpty());
}

TEST_P(ZyBadInputTest, AFileThatShrinksWhileItIsRead) {
  test::TempFolder folder("zyshrink");
  ASSERT_TRUE(folder.ok());
  const std::string path = folder.path() + "/shrinking.zy";
  const auto file = test::BuildZyFile(test::SampleZyFile(), Big());
  ASSERT_TRUE(test::WriteFile(path.c_str(), file));
  const std::u16string wide(path.begin(), path.end());
  // Another thread cuts the file shorter and writes it whole again, over and over, while the
  // reader opens it: every open ends, with the file or with a refusal.
  std::atomic<bool> stop{false};
  std::thread cutter([&] {
    size_t cut = file.size();
    while (!stop) {
      cut = cut > 97 ? cut - 97 : file.size();
      if (FILE* f = std::fopen(path.c_str(), "r+b")) {
        if (ftruncate(fileno(f), static_cast<off_t>(cut)) != 0) ADD_FAILURE() << "truncate";
        std::fclose(f);
      }
      test::WriteFile(path.c_str(), file);
    }
  });
  for (int i = 0; i < 300; ++i) {
    const int32_t r = reader_.Open(wide.c_str());
    if (r == kFaOk) {
      EXPECT_THAT(test::ExerciseFileAccess(reader_), ::testing::IsEmpty());
    } else {
      EXPECT_TRUE(kOpenFailures.count(r)) << r;
    }
  }
  stop = true;
  cutter.join();
}

TEST_P(ZyBadInputTest, AScanCountFarBeyondTheScansHeld) {
  test::ZyFileSpec spec = test::SampleZyFile();
  spec.segments.resize(1);
  spec.segments[0].scans.resize(4);
  spec.segments[0].info.scans = 0xFFFFFFFF;
  spec.segments[0].keepScanCount = true;
  ASSERT_EQ(reader_.OpenFromBytes(test::BuildZyFile(spec, Big())), kFaOk);
  _SFADeviceInfo d;
  ASSERT_EQ(reader_.GetDeviceInfo(&d), kFaOk);
  EXPECT_EQ(d.dataCount, INT32_MAX);
  _SFAFileHeader h;
  ASSERT_EQ(reader_.GetFileHeader(&h), kFaOk);
  EXPECT_EQ(h.lastScan, 100 + 0xFFFFFFFFll - 1);

  // The buffers hold the four scans there are; a count of INT32_MAX is refused before anything
  // is allocated or written by it.
  std::vector<uint8_t> values(4 * 4, 0xCD);
  std::vector<uint8_t> kinds(4, 0xCD);
  std::vector<uint16_t> codes(4, 0xCDCD);
  std::vector<SFATime> times(4);
  int32_t read = -1;
  EXPECT_EQ(reader_.ReadChannelValues(0, 0, INT32_MAX, values.data(), &read), kFaBlockMissing);
  EXPECT_EQ(reader_.ReadChannelStatusKinds(0, 0, INT32_MAX, kinds.data(), &read), kFaBlockMissing);
  EXPECT_EQ(reader_.ReadStatusCodes(0, 0, INT32_MAX, codes.data(), &read), kFaBlockMissing);
  EXPECT_EQ(reader_.ReadStatusCodes(3, 0, INT32_MAX, codes.data(), &read), kFaBlockMissing);
  EXPECT_EQ(reader_.ReadScanTimes(0, INT32_MAX, times.data(), &read), kFaBlockMissing);
  EXPECT_EQ(read, -1);
  EXPECT_EQ(values, std::vector<uint8_t>(16, 0xCD));
  EXPECT_EQ(codes, std::vector<uint16_t>(4, 0xCDCD));
  // The scans held read as usual.
  ASSERT_EQ(reader_.ReadChannelValues(0, 1, 3, values.data(), &read), kFaOk);
  EXPECT_EQ(read, 3);
  EXPECT_EQ(static_cast<int32_t>(LoadLE32(&values[4])), 32767);
  EXPECT_EQ(reader_.ReadChannelValues(0, 3, 2, values.data(), &read), kFaBlockMissing);
  EXPECT_THAT(test::ExerciseFileAccess(reader_), ::testing::IsEmpty());
}

TEST_P(ZyBadInputTest, RecordSizesOfZero) {
  test::ZyFileSpec spec = test::SampleZyFile();
  spec.segments[0].eventRecordSize = 0;
  auto blocks = test::ZyFileBlocks(spec, Big());
  // The data scan information's record size: 0.
  blocks[4].data[4] = blocks[4].data[5] = blocks[4].data[6] = blocks[4].data[7] = 0;
  ASSERT_EQ(reader_.OpenFromBytes(test::BlockFileBuilder(Big()).Build(blocks)), kFaOk);
  std::vector<uint8_t> values(40);
  int32_t read = 0;
  EXPECT_EQ(reader_.ReadChannelValues(0, 0, 1, values.data(), &read), kFaBlockMissing);
  int32_t count = -1;
  ASSERT_EQ(reader_.GetMessageCount(&count), kFaOk);
  EXPECT_EQ(count, 1);  // the first segment's records hold nothing
  ASSERT_EQ(reader_.GetAlarmCount(&count), kFaOk);
  EXPECT_EQ(count, 2);
  EXPECT_THAT(test::ExerciseFileAccess(reader_), ::testing::IsEmpty());
}

// What the ends of the input and a block of another version give: the file is blocks to its
// last byte, and a top-level block of another version stops the reading before anything is
// made for it, while one inside a compound is a block that could not be made.
TEST_P(ZyBadInputTest, TheEndsOfTheInputAndBlocksOfAnotherVersion) {
  const auto file = test::BuildZyFile(test::SampleZyFile(), Big());
  std::vector<uint8_t> trailing = file;
  trailing.insert(trailing.end(), {1, 2, 3});
  auto topLevel = test::ZyFileBlocks(test::SampleZyFile(), Big());
  topLevel[1].version = 0x01010200;
  auto nested = test::ZyFileBlocks(test::SampleZyFile(), Big());
  ASSERT_FALSE(nested[3].children.empty());
  nested[3].children[0].version = 0x01010200;
  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
    int32_t result;
  } rows[] = {
      {"no bytes", {}, kFaNoObject},
      {"less than a header", std::vector<uint8_t>(file.begin(), file.begin() + 23), kFaReadFailure},
      {"bytes after the last block", trailing, kFaReadFailure},
      {"a top-level block of another version", test::BlockFileBuilder(Big()).Build(topLevel), kFaNotSupported},
      {"a child of another version", test::BlockFileBuilder(Big()).Build(nested), kFaNoObject},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    EXPECT_EQ(reader_.OpenFromBytes(row.bytes), row.result);
  }
}

TEST_P(ZyBadInputTest, TextSizesFromTheFile) {
  for (uint32_t textSize : {0u, 1u, 0xFFFFFFFFu}) {
    SCOPED_TRACE(textSize);
    test::ZyFileSpec spec = test::SampleZyFile();
    spec.segments[0].textSize = textSize;
    ASSERT_EQ(reader_.OpenFromBytes(test::BuildZyFile(spec, Big())), kFaOk);
    _SFAMessageInfo m;
    const int32_t r = reader_.GetMessage(0, &m);
    if (textSize == 0xFFFFFFFFu) {
      ASSERT_EQ(r, kFaOk);
      EXPECT_EQ(m.text[0], u'S');
    } else {
      EXPECT_EQ(r, kFaBadArgument);
    }
  }
}

// A block of each class with a body shorter than its fields: the file opens, and every answer
// that needs the block is a refusal.
TEST_P(ZyBadInputTest, ShortBodiesAtTheReader) {
  const struct {
    size_t block, child;  // child: position in a compound, or -1
    size_t size;
  } cases[] = {{1, size_t(-1), 7}, {2, size_t(-1), 44}, {3, 0, 100},       {5, 1, 39},
               {5, 0, 7},          {5, 3, 15},          {7, size_t(-1), 7}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.block * 10 + c.child);
    auto blocks = test::ZyFileBlocks(test::SampleZyFile(), Big());
    auto& target = c.child == size_t(-1) ? blocks[c.block] : blocks[c.block].children[c.child];
    target.data.resize(c.size);
    const int32_t r = reader_.OpenFromBytes(test::BlockFileBuilder(Big()).Build(blocks));
    ASSERT_EQ(r, kFaOk);
    EXPECT_THAT(test::ExerciseFileAccess(reader_), ::testing::IsEmpty());
    _SFADeviceInfo d;
    _SFAFileHeader h;
    _SFAChannelInfo ch;
    _SFABatchInfo b;
    switch (c.block) {
      case 1:  // system information: no language for any text
        EXPECT_EQ(reader_.GetDeviceInfo(&d), kFaBadArgument);
        EXPECT_EQ(reader_.GetChannelInfo(0, &ch), kFaBadArgument);
        break;
      case 2:  // start/stop information
        EXPECT_EQ(reader_.GetFileHeader(&h), kFaBadArgument);
        break;
      case 3:  // the first channel
        EXPECT_EQ(reader_.GetChannelInfo(0, &ch), kFaBadArgument);
        EXPECT_EQ(reader_.GetChannelInfo(1, &ch), kFaOk);
        break;
      case 5:  // the first segment's data information, time change or alarm information
        if (c.child == 1) {
          EXPECT_EQ(reader_.GetDeviceInfo(&d), kFaBadArgument);
          EXPECT_EQ(reader_.GetFileHeader(&h), kFaBadArgument);
        } else {
          EXPECT_EQ(reader_.GetFileHeader(&h), kFaOk);
        }
        break;
      case 7:  // batch information
        EXPECT_EQ(reader_.GetBatchInfo(&b), kFaBadArgument);
        break;
    }
  }
}

TEST_P(ZyBadInputTest, SegmentsOutOfOrderAndOverlapping) {
  test::ZyFileSpec spec = test::SampleZyFile();
  // The last segment starts before the first and overlaps it.
  spec.segments[1].info.first = 90;
  ASSERT_EQ(reader_.OpenFromBytes(test::BuildZyFile(spec, Big())), kFaOk);
  _SFADeviceInfo d;
  ASSERT_EQ(reader_.GetDeviceInfo(&d), kFaOk);
  EXPECT_EQ(d.dataCount, 0);  // 90 + 4 - 100 is negative: no scans
  std::vector<uint8_t> values(40);
  int32_t read = 0;
  EXPECT_EQ(reader_.ReadChannelValues(0, 0, 10, values.data(), &read), kFaIndexOutOfRange);
  EXPECT_THAT(test::ExerciseFileAccess(reader_), ::testing::IsEmpty());

  spec.segments[1].info.first = 102;  // overlaps the first segment's last four scans
  ASSERT_EQ(reader_.OpenFromBytes(test::BuildZyFile(spec, Big())), kFaOk);
  ASSERT_EQ(reader_.ReadChannelValues(1, 0, 6, values.data(), &read), kFaOk);
  EXPECT_EQ(read, 6);
  EXPECT_THAT(test::ExerciseFileAccess(reader_), ::testing::IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(BothOrders, ZyBadInputTest, ::testing::Bool(), [](const ::testing::TestParamInfo<bool>& info) {
  return info.param ? "BigEndian" : "HostOrder";
});

}  // namespace
}  // namespace ost
