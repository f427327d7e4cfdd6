#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "fileaccess/blocks/BlockFileWriter.h"
#include "fileaccess/blocks/NktValues.h"
#include "foundation/ByteOrder.h"
#include "platform/TextCodec.h"

namespace ost {
namespace {

class BlockFileWriterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = std::filesystem::temp_directory_path() / ("writer-" + std::to_string(::getpid()) + ".bin");
    writer_.SetPath(CString(Utf8ToUtf16(path_.string())));
  }
  void TearDown() override {
    writer_.Close();
    std::filesystem::remove(path_);
  }
  uint64_t FileSize() const { return std::filesystem::file_size(path_); }

  std::filesystem::path path_;
  CAtomicBlockFileWriter writer_;
  uint8_t header_[24] = {};
  uint8_t body_[5] = {1, 2, 3, 4, 5};
  uint8_t trailer_[8] = {};
};

TEST_F(BlockFileWriterTest, PiecesMustComeInOrder) {
  ASSERT_TRUE(writer_.Create());
  EXPECT_EQ(writer_.GetState(), kWriterIdle);
  EXPECT_FALSE(writer_.WriteBody(5, body_));
  EXPECT_EQ(writer_.GetLastError(), kWriterOutOfOrder);
  EXPECT_TRUE(writer_.WriteHeader(header_));
  EXPECT_FALSE(writer_.WriteTrailer(trailer_));
  EXPECT_EQ(writer_.GetLastError(), kWriterOutOfOrder);
  EXPECT_TRUE(writer_.WriteHeader(header_));  // a compound's header, then its first child's
  EXPECT_TRUE(writer_.WriteBody(5, body_));
  EXPECT_FALSE(writer_.WriteBody(5, body_));
  EXPECT_EQ(writer_.GetLastError(), kWriterOutOfOrder);
  EXPECT_TRUE(writer_.WriteTrailer(trailer_));
  EXPECT_EQ(writer_.GetLastError(), kWriterOk);
  EXPECT_TRUE(writer_.Close());
  EXPECT_EQ(FileSize(), 24u + 24u + 5u + 8u);  // refused pieces wrote nothing
}

TEST_F(BlockFileWriterTest, OpenAndCloseRules) {
  CAtomicBlockFileWriter noPath;
  EXPECT_FALSE(noPath.Create());
  EXPECT_EQ(noPath.GetLastError(), kWriterNoPath);

  EXPECT_FALSE(writer_.WriteHeader(header_));
  EXPECT_EQ(writer_.GetLastError(), kWriterNotOpen);
  ASSERT_TRUE(writer_.Create());
  EXPECT_FALSE(writer_.Create());
  EXPECT_EQ(writer_.GetLastError(), kWriterAlreadyOpen);
  EXPECT_TRUE(writer_.WriteHeader(header_));  // the first file stays open
  EXPECT_TRUE(writer_.Close());
  EXPECT_EQ(writer_.GetState(), kWriterClosed);
  EXPECT_TRUE(writer_.GetPath().IsEmpty());
  EXPECT_FALSE(writer_.Close());
  EXPECT_EQ(writer_.GetLastError(), kWriterNotOpen);
}

TEST_F(BlockFileWriterTest, CreateInAMissingFolderFailsAndKeepsThePath) {
  CString missing(Utf8ToUtf16((path_.parent_path() / "no-such-folder" / "x.bin").string()));
  writer_.SetPath(missing);
  EXPECT_FALSE(writer_.Create());
  EXPECT_EQ(writer_.GetState(), kWriterClosed);
  EXPECT_EQ(writer_.GetLastError(), kWriterOk);
  EXPECT_EQ(writer_.GetPath(), missing);
}

TEST(NktTime, ArithmeticCarriesAndBorrows) {
  SNKTTime a{10, 999, 999}, b{2, 0, 1}, c{3, 500, 0};
  SNKTTime sum = AddNktTime(a, b);
  EXPECT_EQ(sum.seconds, 13);
  EXPECT_EQ(sum.milliseconds, 0);
  EXPECT_EQ(sum.microseconds, 0);
  SNKTTime diff = SubNktTime(b, c);
  EXPECT_EQ(diff.seconds, -2);
  EXPECT_EQ(diff.milliseconds, 500);
  EXPECT_EQ(diff.microseconds, 1);
  SNKTTime product = MulNktTime(SNKTTime{0, 1, 0}, 10'000'000);  // 10 million scans at 1 ms
  EXPECT_EQ(product.seconds, 10000);
  EXPECT_EQ(product.milliseconds, 0);
  SNKTTime p2 = MulNktTime(SNKTTime{1, 250, 500}, 4);
  EXPECT_EQ(p2.seconds, 5);
  EXPECT_EQ(p2.milliseconds, 2);
  EXPECT_EQ(p2.microseconds, 0);
  // Hostile values wrap instead of overflowing.
  MulNktTime(SNKTTime{INT64_MAX, INT32_MAX, INT32_MIN}, INT64_MIN);
}

TEST(NktTime, ByteOrderInPlace) {
  uint8_t raw[16];
  StoreBE64(raw, 0x0102030405060708ull);
  StoreBE32(raw + 8, 999);
  StoreBE32(raw + 12, 7);
  NtohNktTime(raw);
  SNKTTime t = LoadNktTime(raw);
  EXPECT_EQ(t.seconds, 0x0102030405060708ll);
  EXPECT_EQ(t.milliseconds, 999);
  EXPECT_EQ(t.microseconds, 7);
  HtonNktTime(raw);
  EXPECT_EQ(LoadBE32(raw + 8), 999u);

  uint8_t pos[12] = {2, 0, 0, 0};
  StoreBE64(pos + 4, 123456789);
  NtohNktDataPos(pos);
  EXPECT_EQ(LoadNktDataPos(pos).dataNumber, 123456789);
  EXPECT_EQ(LoadNktDataPos(pos).dataKind, 2);
}

TEST(NktColor, RedEndsInTheLowByte) {
  EXPECT_EQ(NktColorToColorref(0xFF804000u), 0x004080FFu);
  EXPECT_EQ(NktColorToColorref(0x000000FFu), 0u);
  EXPECT_EQ(SwapFloatBytes(SwapFloatBytes(1.5f)), 1.5f);
  float swapped = SwapFloatBytes(1.0f);
  uint32_t bits;
  std::memcpy(&bits, &swapped, 4);
  EXPECT_EQ(bits, 0x0000803Fu);
}

}  // namespace
}  // namespace ost
