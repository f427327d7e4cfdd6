#include <gtest/gtest.h>

#include "fileaccess/blocks/nkt/NktFileBlocks.h"
#include "foundation/Crc16.h"
#include "tests/fileaccess/blocks/nkt/NktBlockTest.h"

namespace ost {
namespace {

using test::BlockAs;
using test::BlockFileBuilder;
using test::ReadNktBlocks;
using test::Single;
using test::WriteNktBlocks;

// Every test runs on a file written big-endian (flag 0) and on one in host order.
class NktFileBlocks : public test::NktBlockTest {};

INSTANTIATE_TEST_SUITE_P(ByteOrders, NktFileBlocks, ::testing::Values(true, false), test::ByteOrderName);

TEST_P(NktFileBlocks, CommonFileFormat) {
  auto blocks = ReadRoundTrip(File({Single(kNktCommonFileFmtBlockId, test::CommonFileFmtBody(Big(), 7, 9))}));
  auto* b = BlockAs<CNKTCommonFileFmtBlock>(blocks);
  ASSERT_NE(b, nullptr);
  uint32_t v = 0;
  EXPECT_EQ(b->GetFormatValue1(v), kBlockOk);
  EXPECT_EQ(v, 7u);
  const uint8_t* body = nullptr;
  ASSERT_EQ(b->GetBody(body), kBlockOk);
  EXPECT_EQ(std::string_view(reinterpret_cast<const char*>(body), 6), "QTLMBB");
  EXPECT_EQ(LoadLE32(body + 12), 9u);
}

TEST_P(NktFileBlocks, FixedBodiesOfAnotherSizeHaveNoView) {
  for (size_t size : {0u, 15u, 17u}) {
    SCOPED_TRACE(size);
    std::vector<uint8_t> data(size, 0x11);
    auto blocks = ReadRoundTrip(File({Single(kNktCommonFileFmtBlockId, data), Single(kNktTimeZoneInfoBlockId, data)}));
    uint32_t v = 0;
    EXPECT_EQ(BlockAs<CNKTCommonFileFmtBlock>(blocks, 0)->GetFormatValue1(v), kBlockBadArgument);
    const uint8_t* body = nullptr;
    EXPECT_EQ(BlockAs<CNKTCommonFileFmtBlock>(blocks, 0)->GetBody(body), kBlockBadArgument);
    SNKTTimeZone zone;
    EXPECT_EQ(BlockAs<CNKTTimeZoneInfoBlock>(blocks, 1)->GetTimeZone(zone), kBlockBadArgument);
  }
}

TEST_P(NktFileBlocks, AnEmptyBodyWithoutTrailerWritesBack) {
  test::BlockSpec empty = Single(kNktCommonFileFmtBlockId, {});
  empty.trailer = false;
  auto blocks = ReadRoundTrip(File({empty}));
  uint32_t v = 0;
  EXPECT_EQ(BlockAs<CNKTCommonFileFmtBlock>(blocks)->GetFormatValue1(v), kBlockBadArgument);
}

TEST_P(NktFileBlocks, FileInformation) {
  const SNKTGuid guid = test::SampleGuid(3);
  // "TQ20ABC" is 7 characters: it fills its 8 bytes with no blank.
  auto blocks = ReadRoundTrip(
      File({Single(kNktFileInfoBlockId, test::FileInfoBody(Big(), guid, {"TQ20ABC", "second", "S/N 0042"}))}));
  auto* b = BlockAs<CNKTFileInfoBlock>(blocks);
  ASSERT_NE(b, nullptr);
  SNKTGuid g;
  EXPECT_EQ(b->GetFileGuid(g), kBlockOk);
  EXPECT_EQ(g, guid);
  std::string_view s1, s2, s3;
  EXPECT_EQ(b->GetModelName(s1), kBlockOk);
  EXPECT_EQ(b->GetText2(s2), kBlockOk);
  EXPECT_EQ(b->GetText3(s3), kBlockOk);
  EXPECT_EQ(s1, "TQ20ABC");
  EXPECT_EQ(s2, "second");
  EXPECT_EQ(s3, "S/N 0042");
}

TEST_P(NktFileBlocks, FileInformationVersionBound) {
  auto spec = Single(kNktFileInfoBlockId, test::FileInfoBody(Big(), {}, {"TQ10"}), 0x02010100);
  int result = -99;
  ReadNktBlocks(File({spec}), 0, &result);
  EXPECT_EQ(result, kBlockOk);
  spec.version = 0x02010101;
  ReadNktBlocks(File({spec}), 0, &result);
  EXPECT_EQ(result, kBlockVersion);
}

TEST_P(NktFileBlocks, StringsWithoutTheirAreaOrTerminator) {
  // No string area at all; then a fixed part cut short; then a last string without its NUL.
  std::vector<uint8_t> bare = test::FileInfoBody(Big(), {}, {});
  std::vector<uint8_t> cut(bare.begin(), bare.begin() + 47);
  std::vector<uint8_t> open = bare;
  for (char c : std::string("TV10 no end")) open.push_back(static_cast<uint8_t>(c));
  auto blocks = ReadRoundTrip(
      File({Single(kNktFileInfoBlockId, bare), Single(kNktFileInfoBlockId, cut), Single(kNktFileInfoBlockId, open)}));
  std::string_view s = "x";
  EXPECT_EQ(BlockAs<CNKTFileInfoBlock>(blocks, 0)->GetModelName(s), kBlockOk);
  EXPECT_EQ(s.data(), nullptr);
  SNKTGuid g;
  EXPECT_EQ(BlockAs<CNKTFileInfoBlock>(blocks, 1)->GetFileGuid(g), kBlockBadArgument);
  EXPECT_EQ(BlockAs<CNKTFileInfoBlock>(blocks, 1)->GetModelName(s), kBlockOk);
  EXPECT_EQ(s.data(), nullptr);
  EXPECT_EQ(BlockAs<CNKTFileInfoBlock>(blocks, 2)->GetModelName(s), kBlockOk);
  EXPECT_EQ(s, "TV10 no end");
  EXPECT_EQ(BlockAs<CNKTFileInfoBlock>(blocks, 2)->GetText2(s), kBlockOk);
  EXPECT_EQ(s.data(), nullptr);
}

TEST_P(NktFileBlocks, UndecodedStringBlockAnswersNullStrings) {
  CNKTFileInfoBlock b(kNktFileInfoBlockId, 64, true, 0x01010100, Big() ? 0 : 1, 0, 0);
  std::string_view s = "x";
  EXPECT_EQ(b.GetModelName(s), kBlockOk);
  EXPECT_EQ(s.data(), nullptr);
  SNKTGuid g;
  EXPECT_EQ(b.GetFileGuid(g), kBlockBadArgument);
}

TEST_P(NktFileBlocks, TimeZone) {
  auto blocks = ReadRoundTrip(
      File({Single(kNktTimeZoneInfoBlockId, test::TimeZoneBody(Big(), -540, {0, 0, 0, 2}, {0, 0, 1, 3}, 77)),
            Single(kNktTimeZoneInfoBlockId, test::TimeZoneBody(Big(), 60, {10, 5, 0, 3}, {3, 5, 0, 2}, 0))}));
  SNKTTimeZone z;
  ASSERT_EQ(BlockAs<CNKTTimeZoneInfoBlock>(blocks, 0)->GetTimeZone(z), kBlockOk);
  EXPECT_EQ(z.bias, -540);
  EXPECT_EQ(z.standard[3], 2);
  EXPECT_EQ(z.daylight[2], 1);
  EXPECT_EQ(z.further, 77u);
  EXPECT_FALSE(z.UsesDaylightSaving());  // only weekday and hour bytes are set
  ASSERT_EQ(BlockAs<CNKTTimeZoneInfoBlock>(blocks, 1)->GetTimeZone(z), kBlockOk);
  EXPECT_EQ(z.bias, 60);
  EXPECT_TRUE(z.UsesDaylightSaving());
}

TEST_P(NktFileBlocks, FileAttribute) {
  std::vector<uint8_t> longer = test::WordBody(Big(), 3);
  longer.resize(12, 0xEE);
  auto blocks =
      ReadRoundTrip(File({Single(kNktFileAttributeBlockId, test::WordBody(Big(), 0x80000001u)),
                          Single(kNktFileAttributeBlockId, test::WordBody(Big(), 0x80000000u)),
                          Single(kNktFileAttributeBlockId, longer), Single(kNktFileAttributeBlockId, {1, 0, 0})}));
  EXPECT_TRUE(BlockAs<CNKTFileAttributeBlock>(blocks, 0)->IsSecured());
  EXPECT_FALSE(BlockAs<CNKTFileAttributeBlock>(blocks, 1)->IsSecured());
  EXPECT_TRUE(BlockAs<CNKTFileAttributeBlock>(blocks, 2)->IsSecured());
  EXPECT_FALSE(BlockAs<CNKTFileAttributeBlock>(blocks, 3)->IsSecured());  // 3 bytes: no word
}

TEST_P(NktFileBlocks, StartStopInformation) {
  test::StartStopInfoSpec s;
  s.guid = test::SampleGuid(9);
  s.timesValue1 = -5;
  s.timesValue2 = 0x0102030405060708ll;
  s.recordingValue = 1234567890123ll;
  s.startMode = 4;
  s.stopMode = 6;
  s.startCause = 8;
  s.stopCause = 0xFFFF;
  s.strings = {"one", "two", "file message", "alice   ", "bob"};
  auto blocks = ReadRoundTrip(File({Single(kNktStartStopInfoBlockId, test::StartStopInfoBody(Big(), s), 0x01010500)}));
  auto* b = BlockAs<CNKTStartStopInfoBlock>(blocks);
  ASSERT_NE(b, nullptr);
  SNKTGuid g;
  int64_t v = 0;
  uint16_t mode = 0;
  int cause = 0;
  EXPECT_EQ(b->GetRecordingGuid(g), kBlockOk);
  EXPECT_EQ(g, s.guid);
  EXPECT_EQ(b->GetTimesValue1(v), kBlockOk);
  EXPECT_EQ(v, -5);
  EXPECT_EQ(b->GetTimesValue2(v), kBlockOk);
  EXPECT_EQ(v, 0x0102030405060708ll);
  EXPECT_EQ(b->GetRecordingValue(v), kBlockOk);
  EXPECT_EQ(v, 1234567890123ll);
  EXPECT_EQ(b->GetStartMode(mode), kBlockOk);
  EXPECT_EQ(mode, 4);
  EXPECT_EQ(b->GetStopMode(mode), kBlockOk);
  EXPECT_EQ(mode, 6);
  EXPECT_EQ(b->GetStartCause(cause), kBlockOk);
  EXPECT_EQ(cause, 8);
  EXPECT_EQ(b->GetStopCause(cause), kBlockOk);
  EXPECT_EQ(cause, 0xFFFF);
  std::string_view t;
  b->GetText1(t);
  EXPECT_EQ(t, "one");
  b->GetText2(t);
  EXPECT_EQ(t, "two");
  b->GetDeviceText(t);
  EXPECT_EQ(t, "file message");
  b->GetStartUser(t);
  EXPECT_EQ(t, "alice");  // trailing blanks removed
  b->GetStopUser(t);
  EXPECT_EQ(t, "bob");
}

TEST_P(NktFileBlocks, StartStopInformationWithFewerStrings) {
  test::StartStopInfoSpec s;
  s.strings = {"a", "b", "message"};
  auto blocks = ReadRoundTrip(File({Single(kNktStartStopInfoBlockId, test::StartStopInfoBody(Big(), s))}));
  auto* b = BlockAs<CNKTStartStopInfoBlock>(blocks);
  std::string_view t = "x";
  b->GetDeviceText(t);
  EXPECT_EQ(t, "message");
  b->GetStartUser(t);
  EXPECT_EQ(t.data(), nullptr);
  b->GetStopUser(t);
  EXPECT_EQ(t.data(), nullptr);
  // A body cut inside the fixed part has no view.
  std::vector<uint8_t> cut = test::StartStopInfoBody(Big(), s);
  cut.resize(40);
  blocks = ReadRoundTrip(File({Single(kNktStartStopInfoBlockId, cut)}));
  uint16_t mode = 0;
  EXPECT_EQ(BlockAs<CNKTStartStopInfoBlock>(blocks)->GetStartMode(mode), kBlockBadArgument);
}

TEST_P(NktFileBlocks, EncryptionInformationIsNeverScrambled) {
  test::BlockSpec key = Single(kNktEncryptionInfoBlockId, test::WordBody(Big(), 0x12345678));
  // Stored with bit 0 set, its body is still read and written as it lies.
  test::BlockSpec marked = key;
  marked.data = test::WordBody(Big(), 0x0BADF00D);
  const std::vector<uint8_t> file = File({key});
  std::vector<uint8_t> markedFile = test::BlockFileBuilder(Big()).Build({marked});
  // The builder would scramble a block marked scrambled; lay the id bit by hand instead.
  Store32(&markedFile[8], kNktEncryptionInfoBlockId | 1u, Big());
  Store16(&markedFile[22], Crc16Update(kCrc16Start, 22, markedFile.data()), Big());
  for (const std::vector<uint8_t>* f : std::initializer_list<const std::vector<uint8_t>*>{&file, &markedFile}) {
    auto blocks = ReadRoundTrip(*f, 0x55AA55AA);
    auto* b = BlockAs<CNKTEncryptionInfoBlock>(blocks);
    ASSERT_NE(b, nullptr);
    uint32_t k = 0;
    EXPECT_EQ(b->GetKey(k), kBlockOk);
    EXPECT_EQ(k, f == &file ? 0x12345678u : 0x0BADF00Du);
  }
}

TEST_P(NktFileBlocks, SetKeyIsWrittenInFileOrder) {
  auto blocks = ReadNktBlocks(File({Single(kNktEncryptionInfoBlockId, test::WordBody(Big(), 1))}));
  auto* b = BlockAs<CNKTEncryptionInfoBlock>(blocks);
  ASSERT_NE(b, nullptr);
  EXPECT_FALSE(b->IsModified());
  EXPECT_EQ(b->SetKey(0xCAFEBABE), kBlockOk);
  EXPECT_TRUE(b->IsModified());
  EXPECT_EQ(WriteNktBlocks(blocks), File({Single(kNktEncryptionInfoBlockId, test::WordBody(Big(), 0xCAFEBABE))}));
  CNKTEncryptionInfoBlock fresh(kNktEncryptionInfoBlockId, 12, true, 0x01010100, 1, 0, 0);
  EXPECT_EQ(fresh.SetKey(1), kBlockBadArgument);  // not decoded: no view
}

test::BatchInfoSpec SampleBatch() {
  test::BatchInfoSpec s;
  s.kind = 2;
  s.lot = 123456;
  for (size_t i = 0; i < s.fields.size(); ++i)
    s.fields[i] = {"title " + std::to_string(i), "value " + std::to_string(i)};
  s.fields[23] = {std::string(40, 'T'), std::string(47, 'V')};  // the title is cut to its field
  for (size_t i = 0; i < s.comments.size(); ++i)
    s.comments[i] = {{1700000000 + static_cast<int64_t>(i), 12, 34}, "c" + std::to_string(i), "comment text"};
  s.name = "Batch 7";
  return s;
}

TEST_P(NktFileBlocks, BatchInformation) {
  test::BatchInfoSpec s = SampleBatch();
  test::BatchInfoSpec blank = s;
  blank.name = "      ";
  auto blocks = ReadRoundTrip(File({Single(kNktBatchInfoBlockId, test::BatchInfoBody(Big(), s)),
                                    Single(kNktBatchInfoBlockId, test::BatchInfoBody(Big(), blank))}));
  auto* b = BlockAs<CNKTBatchInfoBlock>(blocks, 0);
  ASSERT_NE(b, nullptr);
  uint32_t v = 0;
  EXPECT_EQ(b->GetBatchKind(v), kBlockOk);
  EXPECT_EQ(v, 2u);
  EXPECT_EQ(b->GetLotNumber(v), kBlockOk);
  EXPECT_EQ(v, 123456u);
  std::string_view name;
  EXPECT_EQ(b->GetBatchName(name), kBlockOk);
  EXPECT_EQ(name, "Batch 7");
  SNKTBatchTextField f;
  EXPECT_EQ(b->GetTextField(5, f), kBlockOk);
  EXPECT_EQ(f.title, "title 5");
  EXPECT_EQ(f.text, "value 5");
  EXPECT_EQ(b->GetTextField(23, f), kBlockOk);
  EXPECT_EQ(f.title, std::string(31, 'T'));
  EXPECT_EQ(f.text, std::string(47, 'V'));
  SNKTBatchComment c;
  EXPECT_EQ(b->GetBatchComment(2, c), kBlockOk);
  EXPECT_EQ(c.time.seconds, 1700000002);
  EXPECT_EQ(c.time.milliseconds, 12);
  EXPECT_EQ(c.time.microseconds, 34);
  EXPECT_EQ(c.title, "c2");
  EXPECT_EQ(c.text, "comment text");
  for (int bad : {-1, 24, 1000}) EXPECT_EQ(b->GetTextField(bad, f), kBlockIndex);
  for (int bad : {-1, 3}) EXPECT_EQ(b->GetBatchComment(bad, c), kBlockIndex);
  EXPECT_EQ(BlockAs<CNKTBatchInfoBlock>(blocks, 1)->GetBatchName(name), kBlockOk);
  EXPECT_TRUE(name.empty());
  EXPECT_NE(name.data(), nullptr);
}

TEST_P(NktFileBlocks, BatchInformationWithoutView) {
  std::vector<uint8_t> cut = test::BatchInfoBody(Big(), SampleBatch());
  cut.resize(CNKTBatchInfoBlock::kFixedSize - 1);
  auto blocks = ReadRoundTrip(File({Single(kNktBatchInfoBlockId, cut)}));
  auto* b = BlockAs<CNKTBatchInfoBlock>(blocks);
  EXPECT_EQ(b->GetTextFieldCount(), 24);
  EXPECT_EQ(b->GetBatchCommentCount(), 3);
  std::string_view name = "x";
  EXPECT_EQ(b->GetBatchName(name), kBlockOk);
  EXPECT_EQ(name.data(), nullptr);
  uint32_t v;
  EXPECT_EQ(b->GetBatchKind(v), kBlockBadArgument);
  EXPECT_EQ(b->GetLotNumber(v), kBlockBadArgument);
  SNKTBatchTextField f;
  EXPECT_EQ(b->GetTextField(0, f), kBlockBadArgument);
  SNKTBatchComment c;
  EXPECT_EQ(b->GetBatchComment(0, c), kBlockBadArgument);
}

}  // namespace
}  // namespace ost
