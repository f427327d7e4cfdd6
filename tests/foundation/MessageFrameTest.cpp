#include <gtest/gtest.h>

#include <vector>

#include "foundation/MessageFrame.h"

namespace ost {
namespace {

TEST(MessageFrame, HeadersAreWrittenInHostOrderAndReadInEither) {
  std::vector<uint8_t> m(32, 0xEE);
  SRequestHeader r{0x0102030405060708ull, ProtocolVersion(5, 1), 7, 0x0201};
  ASSERT_TRUE(PutRequestHeader(m, r));
  EXPECT_EQ(m[0], 0x08);
  EXPECT_EQ(m[11], 0x05);
  EXPECT_EQ(m[10], 0x01);
  EXPECT_EQ(m[20], 0xEE) << "the four bytes at 20 are not the header's to write";
  ConvertRequestHeader(m.data());
  SRequestHeader back;
  ASSERT_TRUE(ReadRequestHeader(m, true, back));
  EXPECT_EQ(back.length, r.length);
  EXPECT_EQ(back.version, 0x05010000u);
  EXPECT_EQ(back.sequence, 7u);
  EXPECT_EQ(back.command, 0x0201u);
  EXPECT_EQ(m[20], 0xEE) << "conversion leaves them too";
  ConvertRequestHeader(m.data());
  ASSERT_TRUE(ReadRequestHeader(m, false, back));
  EXPECT_EQ(back.command, 0x0201u) << "the converter is its own inverse";

  SReplyHeader h{40, 1, ProtocolVersion(9, 0), 3, 0x10201, -6, 1};
  ASSERT_TRUE(PutReplyHeader(m, h));
  ConvertResponseHeader(m.data());
  SReplyHeader rb;
  ASSERT_TRUE(ReadReplyHeader(m, true, rb));
  EXPECT_EQ(rb.length, 40u);
  EXPECT_EQ(rb.fixedWord, 1u);
  EXPECT_EQ(rb.version, 0x09000000u);
  EXPECT_EQ(rb.sequence, 3u);
  EXPECT_EQ(rb.replyId, 0x10201u);
  EXPECT_EQ(rb.result, -6);
  EXPECT_EQ(rb.continuation, 1u);
  EXPECT_EQ(m[24], 0xFF) << "big-endian -6";

  std::vector<uint8_t> shortMessage(31);
  EXPECT_FALSE(PutReplyHeader(shortMessage, h));
  EXPECT_FALSE(ReadReplyHeader(shortMessage, true, rb));
  EXPECT_FALSE(ReadRequestHeader(std::span<const uint8_t>(shortMessage).first(23), true, back));
}

TEST(MessageFrame, WireOrderIsTheConvertedHostOrderAndRepliesMayBeCutAfterTheReplyId) {
  const SRequestHeader r{24, 0x01000000, 5, 1};
  std::vector<uint8_t> wire(24, 0), host(24, 0);
  ASSERT_TRUE(PutRequestHeader(wire, r, true));
  ASSERT_TRUE(PutRequestHeader(host, r));
  ConvertRequestHeader(host.data());
  EXPECT_EQ(wire, host);
  const SReplyHeader h{24, 24, 0x01000000, 9, 0x10001, -6, 2};
  std::vector<uint8_t> whole(32), converted(32);
  ASSERT_TRUE(PutReplyHeader(whole, h, true));
  ASSERT_TRUE(PutReplyHeader(converted, h));
  ConvertResponseHeader(converted.data());
  EXPECT_EQ(whole, converted);

  std::vector<uint8_t> cut(24, 0xEE);
  EXPECT_FALSE(PutReplyHeader(cut, h, true)) << "a whole header unless a cut one is allowed";
  ASSERT_TRUE(PutReplyHeader(cut, h, true, kCutReplyHeaderSize));
  EXPECT_EQ(cut, std::vector<uint8_t>({0, 0, 0, 0, 0, 0, 0, 24, 0, 0, 0, 24, 1, 0, 0, 0, 0, 0, 0, 9, 0, 1, 0, 1}));
  EXPECT_EQ(ReadMessageLength(std::span<const uint8_t, kMessageLengthSize>(cut.data(), kMessageLengthSize)), 24u);
  SReplyHeader back;
  back.result = 7;
  back.continuation = 7;
  EXPECT_FALSE(ReadReplyHeader(cut, true, back));
  ASSERT_TRUE(ReadReplyHeader(cut, true, back, kCutReplyHeaderSize));
  EXPECT_EQ(back.sequence, 9u);
  EXPECT_EQ(back.replyId, 0x10001u);
  EXPECT_EQ(back.result, 0) << "a cut reply carries no result";
  EXPECT_EQ(back.continuation, 0u);
  EXPECT_FALSE(ReadReplyHeader(std::span<const uint8_t>(cut).first(23), true, back, kCutReplyHeaderSize));
  ASSERT_TRUE(ReadReplyHeader(whole, true, back, kCutReplyHeaderSize));
  EXPECT_EQ(back.result, -6) << "a whole reply is read whole";
}

struct Row {
  uint32_t messageId;
  uint32_t minimumVersion;
  int tag;
};

TEST(MessageFrame, RowSelectionTakesTheHighestMinimumNotAboveTheVersion) {
  const std::vector<Row> rows = {{0x201, ProtocolVersion(3, 0), 1},
                                 {0x201, ProtocolVersion(5, 1), 2},
                                 {0x504, ProtocolVersion(3, 0), 3},
                                 {0x201, ProtocolVersion(5, 1), 4},
                                 {0x504, ProtocolVersion(5, 0), 5}};
  struct Case {
    uint32_t id, version;
    int tag;  // 0: none
  } cases[] = {
      {0x201, ProtocolVersion(5, 0), 1},
      {0x201, ProtocolVersion(4, 2), 1},
      {0x201, ProtocolVersion(5, 1), 2},  // equal minimum versions: the first row wins
      {0x201, ProtocolVersion(9, 0), 2},
      {0x201, ProtocolVersion(2, 0), 0},
      {0x504, ProtocolVersion(4, 2), 3},
      {0x504, ProtocolVersion(5, 1), 5},
      {0x0B01, ProtocolVersion(5, 0), 0},
      {0x201, 0x80000000u, 0},  // versions compare signed: this one is below every row
  };
  for (const Case& c : cases) {
    const Row* r = SelectConverterRow(std::span<const Row>(rows), c.id, c.version);
    EXPECT_EQ(r ? r->tag : 0, c.tag) << std::hex << c.id << " at " << c.version;
  }
}

}  // namespace
}  // namespace ost
