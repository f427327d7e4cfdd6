#include <gtest/gtest.h>

#include "fileaccess/blocks/nkt/NktEventBlocks.h"
#include "tests/fileaccess/blocks/nkt/NktBlockTest.h"

namespace ost {
namespace {

using test::AlarmRecordSpec;
using test::BlockAs;
using test::Compound;
using test::ImageSpec;
using test::MessageSpec;
using test::Single;

class NktEventBlocks : public test::NktBlockTest {};

INSTANTIATE_TEST_SUITE_P(ByteOrders, NktEventBlocks, ::testing::Values(true, false), test::ByteOrderName);

AlarmRecordSpec Alarm(int i) {
  AlarmRecordSpec a;
  a.time = {1700000000 + i, 100 + i, 7};
  a.value16 = -i;
  a.positions = {SNKTDataPos{0, 1000 + i}, SNKTDataPos{1, 2000 + i}};
  a.key = {1, static_cast<uint16_t>(i + 1)};
  a.number = static_cast<uint8_t>(i % 5);
  a.state = 2;
  a.type = 11;
  a.value = static_cast<uint16_t>(0xBEE0 + i);
  return a;
}

TEST_P(NktEventBlocks, CountInformation) {
  auto blocks = ReadRoundTrip({Single(kNktAlarmInfoBlockId, test::CountInfoBody(Big(), 12)),
                               Single(kNktMarkInfoBlockId, test::CountInfoBody(Big(), -1)),
                               Single(kNktAlarmInfoBlockId, std::vector<uint8_t>(17, 0))});
  int n = -5;
  EXPECT_EQ(BlockAs<CNKTAlarmInfoBlock>(blocks, 0)->GetCount(n), kBlockOk);
  EXPECT_EQ(n, 12);
  EXPECT_EQ(BlockAs<CNKTMarkInfoBlock>(blocks, 1)->GetCount(n), kBlockBadArgument);
  EXPECT_EQ(BlockAs<CNKTAlarmInfoBlock>(blocks, 2)->GetCount(n), kBlockBadArgument);
}

TEST_P(NktEventBlocks, AlarmRecordsOfBothSizes) {
  auto blocks = ReadRoundTrip(
      {Single(kNktAlarmDataBlockId, test::AlarmDataBody(Big(), 56, {Alarm(0), Alarm(1)}), 0x01010100),
       Single(kNktAlarmDataBlockId, test::AlarmDataBody(Big(), 64, {Alarm(2), Alarm(3), Alarm(4)}), 0x01020400)});
  auto* v1 = BlockAs<CNKTAlarmDataBlock>(blocks, 0);
  auto* v2 = BlockAs<CNKTAlarmDataBlock>(blocks, 1);
  EXPECT_EQ(v1->GetRecordCount(), 2);  // 112 bytes of records
  EXPECT_EQ(v2->GetRecordCount(), 3);
  NktAlarmRecord r;
  ASSERT_EQ(v1->GetRecord(1, r), kBlockOk);
  EXPECT_EQ(LoadNktTime(r.data()).seconds, 1700000001);
  EXPECT_EQ(LoadNktTime(r.data()).milliseconds, 101);
  EXPECT_EQ(static_cast<int64_t>(LoadLE64(r.data() + 16)), -1);
  EXPECT_EQ(LoadNktDataPos(r.data() + 24).dataNumber, 1001);
  EXPECT_EQ(LoadNktDataPos(r.data() + 36).dataKind, 1);
  EXPECT_EQ(LoadNktDataPos(r.data() + 36).dataNumber, 2001);
  EXPECT_EQ(LoadNktChannelKey(r.data() + 48), (SNKTChannelKey{1, 2}));
  EXPECT_EQ(r[52], 1);
  EXPECT_EQ(r[53], 2);
  EXPECT_EQ(r[54], 11);
  EXPECT_EQ(LoadLE16(r.data() + 56), 0);  // 56-byte records have no alarm value
  ASSERT_EQ(v2->GetRecord(2, r), kBlockOk);
  EXPECT_EQ(LoadLE16(r.data() + 56), 0xBEE4);
  EXPECT_EQ(LoadNktChannelKey(r.data() + 48), (SNKTChannelKey{1, 5}));
  for (int bad : {-1, 3}) EXPECT_EQ(v2->GetRecord(bad, r), kBlockIndex);
}

TEST_P(NktEventBlocks, AlarmDataOfNeitherLayoutHoldsNoRecords) {
  for (uint32_t version : {0x01010200u, 0x010200FFu, 0x01000000u}) {
    auto blocks = ReadRoundTrip({Single(kNktAlarmDataBlockId, test::AlarmDataBody(Big(), 64, {Alarm(0)}), version)});
    auto* b = BlockAs<CNKTAlarmDataBlock>(blocks);
    EXPECT_EQ(b->GetRecordCount(), 0);
    NktAlarmRecord r;
    EXPECT_EQ(b->GetRecord(0, r), kBlockIndex);
  }
  // A body that is no whole number of records: the last part is not a record.
  std::vector<uint8_t> body = test::AlarmDataBody(Big(), 64, {Alarm(0)});
  body.resize(100, 0xEE);
  auto blocks = ReadRoundTrip({Single(kNktAlarmDataBlockId, body, 0x01020100)});
  EXPECT_EQ(BlockAs<CNKTAlarmDataBlock>(blocks)->GetRecordCount(), 1);
}

TEST_P(NktEventBlocks, AlarmBlock) {
  const auto data = Single(kNktAlarmDataBlockId, test::AlarmDataBody(Big(), 64, {Alarm(0), Alarm(1)}), 0x01020100);
  auto blocks =
      ReadRoundTrip({Compound(kNktAlarmBlockId, {Single(kNktAlarmInfoBlockId, test::CountInfoBody(Big(), 3)), data}),
                     Compound(kNktAlarmBlockId, {data}),
                     Compound(kNktAlarmBlockId, {Single(kNktAlarmInfoBlockId, test::CountInfoBody(Big(), 2))})});
  auto* b = BlockAs<CNKTAlarmBlock>(blocks, 0);
  int n = 0;
  EXPECT_EQ(b->GetAlarmCount(n), kBlockOk);
  EXPECT_EQ(n, 3);
  NktAlarmRecord r;
  EXPECT_EQ(b->GetAlarm(1, r), kBlockOk);
  EXPECT_EQ(LoadNktChannelKey(r.data() + 48), (SNKTChannelKey{1, 2}));
  EXPECT_EQ(b->GetAlarm(2, r), kBlockIndex);  // counted but not stored
  EXPECT_EQ(b->GetAlarm(3, r), kBlockIndex);
  EXPECT_EQ(b->GetAlarm(-1, r), kBlockIndex);
  EXPECT_EQ(BlockAs<CNKTAlarmBlock>(blocks, 1)->GetAlarmCount(n), kBlockBadArgument);
  EXPECT_EQ(BlockAs<CNKTAlarmBlock>(blocks, 1)->GetAlarm(0, r), kBlockBadArgument);
  EXPECT_EQ(BlockAs<CNKTAlarmBlock>(blocks, 2)->GetAlarm(0, r), kBlockBadArgument);
}

MessageSpec Message(int i) {
  MessageSpec m;
  m.time = {1700000100 + i, 5, 6};
  m.time2 = {1, 2, 3};
  m.value = 0x1122334455667788ll + i;
  m.groupMask = 4;
  m.positions = {SNKTDataPos{1, 10 + i}, SNKTDataPos{0, 20 + i}};
  m.user = "operator";
  m.text = "message " + std::to_string(i);
  m.kind = -2;
  m.byte98 = 0x98;
  m.cause = 3;
  m.byte100 = 0xA0;
  m.value2 = 0xABCD;
  return m;
}

TEST_P(NktEventBlocks, Messages) {
  auto blocks = ReadRoundTrip({Single(kNktTopMessageBlockId, test::MessageBody(Big(), Message(1)), 0x01020100),
                               Single(kNktMessageBlockId, test::MessageBody(Big(), Message(2)), 0x01010100)});
  auto* b = BlockAs<CNKTMessageBlock>(blocks, 0);
  ASSERT_NE(b, nullptr);  // the top-level id makes the same class
  NktMessageRecord m;
  ASSERT_EQ(b->GetMessage(m), kBlockOk);
  EXPECT_EQ(LoadNktTime(m.data()).seconds, 1700000101);
  EXPECT_EQ(LoadNktTime(m.data() + 16).microseconds, 3);
  EXPECT_EQ(LoadLE64(m.data() + 32), 0x1122334455667789ull);
  EXPECT_EQ(LoadLE64(m.data() + 40), 4u);
  EXPECT_EQ(LoadNktDataPos(m.data() + 48).dataNumber, 11);
  EXPECT_EQ(LoadNktDataPos(m.data() + 60).dataNumber, 21);
  EXPECT_EQ(NktFieldText(m.data() + 72, 24), "operator");
  EXPECT_EQ(static_cast<int16_t>(LoadLE16(m.data() + 96)), -2);
  EXPECT_EQ(m[98], 0x98);
  EXPECT_EQ(m[99], 3);
  EXPECT_EQ(m[100], 0xA0);
  EXPECT_EQ(LoadLE16(m.data() + 102), 0xABCD);
  EXPECT_EQ(NktFieldText(m.data() + 104, 64), "message 1");
  // Before version 0x01020100 value 2 reads as 0, whatever the bytes hold.
  ASSERT_EQ(BlockAs<CNKTMessageBlock>(blocks, 1)->GetMessage(m), kBlockOk);
  EXPECT_EQ(LoadLE16(m.data() + 102), 0);
  EXPECT_EQ(static_cast<int16_t>(LoadLE16(m.data() + 96)), -2);
}

TEST_P(NktEventBlocks, MessagesOfAnotherSizeHaveNoView) {
  for (size_t size : {0u, 167u, 169u}) {
    std::vector<uint8_t> body = test::MessageBody(Big(), Message(0));
    body.resize(size, 1);
    auto blocks = ReadRoundTrip({Single(kNktMessageBlockId, body, 0x01020100)});
    NktMessageRecord m;
    EXPECT_EQ(BlockAs<CNKTMessageBlock>(blocks)->GetMessage(m), kBlockBadArgument);
  }
}

ImageSpec Image() {
  ImageSpec i;
  i.head = Message(7);
  i.positions2 = {SNKTDataPos{0, 30}, SNKTDataPos{1, 31}};
  i.positions3 = {SNKTDataPos{0, 40}, SNKTDataPos{1, 41}};
  i.value1 = 0xDEADBEEFu;
  i.value2 = 0x1234;
  i.copied = {1, 2, 3, 4};
  i.imageByte = 0xC4;
  i.gap = {9, 9, 9};
  for (int b = 0; b < 40; ++b) i.payload1.push_back(static_cast<uint8_t>(b * 3));
  i.payload2 = {0xF0, 0xF1, 0xF2};
  return i;
}

TEST_P(NktEventBlocks, Images) {
  auto blocks = ReadRoundTrip({Single(kNktTopImageBlockId, test::ImageBody(Big(), Image()), 0x01020100)});
  auto* b = BlockAs<CNKTImageBlock>(blocks);
  ASSERT_NE(b, nullptr);
  NktImageRecord r;
  ASSERT_EQ(b->GetImage(r), kBlockOk);
  EXPECT_EQ(LoadNktTime(r.data() + 16).seconds, 1);
  EXPECT_EQ(LoadNktDataPos(r.data() + 104).dataNumber, 30);
  EXPECT_EQ(LoadNktDataPos(r.data() + 140).dataNumber, 41);
  EXPECT_EQ(LoadLE32(r.data() + 152), 0xDEADBEEFu);
  EXPECT_EQ(LoadLE16(r.data() + 156), 0x1234);
  EXPECT_EQ(r[158], 1);  // copied unchanged in either order
  EXPECT_EQ(r[161], 4);
  EXPECT_EQ(r[164], 0xC4);
  EXPECT_EQ(LoadLE32(r.data() + 168), 40u);
  EXPECT_EQ(LoadLE32(r.data() + 172), 3u);
  EXPECT_EQ(LoadLE16(r.data() + 102), 0xABCD);

  std::vector<uint8_t> all(40), more(41), none;
  EXPECT_EQ(b->ReadImageData(all), kBlockOk);
  EXPECT_EQ(all, Image().payload1);
  EXPECT_EQ(b->ReadImageData(more), kBlockSizeMismatch);
  EXPECT_EQ(b->ReadImageData(none), kBlockOk);
  std::vector<uint8_t> two(2);
  EXPECT_EQ(b->ReadImageDataEx(two), kBlockOk);
  EXPECT_EQ(two, (std::vector<uint8_t>{0xF0, 0xF1}));
  std::vector<uint8_t> four(4);
  EXPECT_EQ(b->ReadImageDataEx(four), kBlockSizeMismatch);
}

TEST_P(NktEventBlocks, ImagePayloadsThatDoNotFit) {
  struct Case {
    const char* what;
    std::optional<uint32_t> size1, size2;
  } cases[] = {{"payload 1 too large", 44, std::nullopt},
               {"sizes that wrap in 32 bits", 0xFFFFFFFFu, 0x10},
               {"both huge", 0x80000000u, 0x80000000u}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ImageSpec i = Image();
    i.size1 = c.size1;
    i.size2 = c.size2;
    auto blocks = ReadRoundTrip({Single(kNktImageBlockId, test::ImageBody(Big(), i), 0x01020100)});
    auto* b = BlockAs<CNKTImageBlock>(blocks);
    std::vector<uint8_t> none, one(1);
    EXPECT_EQ(b->ReadImageData(none), kBlockBadArgument);
    EXPECT_EQ(b->ReadImageDataEx(one), kBlockBadArgument);
    NktImageRecord r;
    EXPECT_EQ(b->GetImage(r), kBlockOk);
  }
  std::vector<uint8_t> cut = test::ImageBody(Big(), Image());
  cut.resize(175);
  auto blocks = ReadRoundTrip({Single(kNktImageBlockId, cut)});
  NktImageRecord r;
  std::vector<uint8_t> none;
  EXPECT_EQ(BlockAs<CNKTImageBlock>(blocks)->GetImage(r), kBlockBadArgument);
  EXPECT_EQ(BlockAs<CNKTImageBlock>(blocks)->ReadImageData(none), kBlockBadArgument);
}

TEST_P(NktEventBlocks, MarksIndexTheirMessagesAndImages) {
  const auto msg = [&](int i) { return Single(kNktMessageBlockId, test::MessageBody(Big(), Message(i)), 0x01020100); };
  const auto img = Single(kNktImageBlockId, test::ImageBody(Big(), Image()), 0x01020100);
  auto blocks = ReadRoundTrip(
      {Compound(kNktMarksBlockId, {Single(kNktMarkInfoBlockId, test::CountInfoBody(Big(), 5)), msg(0), img, msg(1),
                                   Single(kNktTopMessageBlockId, test::MessageBody(Big(), Message(9))), msg(2), img}),
       Compound(kNktMarksBlockId, {})});
  auto* b = BlockAs<CNKTMarksBlock>(blocks);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->GetMessageCount(), 3);  // the top-level id inside is not counted
  EXPECT_EQ(b->GetImageCount(), 2);
  NktMessageRecord m;
  ASSERT_EQ(b->GetMessage(2, m), kBlockOk);
  EXPECT_EQ(NktFieldText(m.data() + 104, 64), "message 2");
  NktImageRecord r;
  EXPECT_EQ(b->GetImage(1, r), kBlockOk);
  std::vector<uint8_t> p(40);
  EXPECT_EQ(b->ReadImageData(0, p), kBlockOk);
  EXPECT_EQ(b->ReadImageDataEx(1, std::span(p).first(3)), kBlockOk);
  for (int bad : {-1, 3}) EXPECT_EQ(b->GetMessage(bad, m), kBlockIndex);
  EXPECT_EQ(b->GetImage(2, r), kBlockIndex);
  EXPECT_EQ(b->ReadImageData(2, p), kBlockIndex);
  EXPECT_EQ(b->ReadImageDataEx(-1, p), kBlockIndex);
  auto* empty = BlockAs<CNKTMarksBlock>(blocks, 1);
  EXPECT_EQ(empty->GetMessageCount(), 0);
  EXPECT_EQ(empty->GetMessage(0, m), kBlockIndex);
}

}  // namespace
}  // namespace ost
