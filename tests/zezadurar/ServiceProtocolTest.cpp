/*
 * Fixes the byte layout of the service's requests and replies by comparing composed messages with
 * literal bytes and parsing them back. Numbers travel big-endian, and a reply is a 24-byte header,
 * followed by a result and a body for the commands that have them. Damaged copies of valid replies
 * check what the parsers refuse. The last test passes a composed reply through the foundation's
 * in-place converter, so both implementations have to agree on one layout.
 */
#include <gtest/gtest.h>

#include <vector>

#include "foundation/ByteOrder.h"
#include "foundation/PrintMessageOrder.h"
#include "platform/CString.h"
#include "zezadurar/ServiceProtocol.h"

namespace ost {
namespace {

using Bytes = std::vector<uint8_t>;

Bytes Hex(std::initializer_list<int> values) {
  Bytes b;
  for (int v : values) b.push_back(static_cast<uint8_t>(v));
  return b;
}

TEST(ServiceProtocol, RequestBytes) {
  uint8_t request[24];
  // Length takes 8 bytes, then version, sequence, command and a zero word take 4 each: 8 + 4 * 4 =
  // 24.
  ComposeServiceRequest(kServiceKeepAlive, 5, request);
  EXPECT_EQ(Bytes(request, request + 24),
            Hex({0, 0, 0, 0, 0, 0, 0, 24, 1, 0, 0, 0, 0, 0, 0, 5, 0, 0, 0, 1, 0, 0, 0, 0}));
}

TEST(ServiceProtocol, KeepAliveReplyIsCutAfterTheReplyId) {
  // The length comes first as 8 bytes and 24 again as 4, then the version, sequence 7 at byte 16
  // and the reply id 0x10001 at byte 20.
  EXPECT_EQ(ComposeKeepAliveReply(7), Hex({0, 0, 0, 0, 0, 0, 0, 24, 0, 0, 0, 24, 1, 0, 0, 0, 0, 0, 0, 7, 0, 1, 0, 1}));
}

TEST(ServiceProtocol, StatusAndResetReplies) {
  const Bytes status = ComposeStatusReply(3, {1, 1, 6, 2});
  ASSERT_EQ(status.size(), 48u);
  EXPECT_EQ(Bytes(status.begin() + 24, status.end()),
            Hex({0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 6, 0, 0, 0, 2}));
  SAPStatusBody body;
  ASSERT_TRUE(ParseStatusReply(status, body));
  EXPECT_EQ(body.interval, 6u);
  EXPECT_EQ(body.enabledCount, 2u);
  const Bytes reset = ComposeResetReply(0, true);
  ASSERT_EQ(reset.size(), 40u);
  // The answer sits in the first of the eight bytes, not in the last as a big-endian number would
  // have it.
  EXPECT_EQ(Bytes(reset.begin() + 32, reset.end()), Hex({1, 0, 0, 0, 0, 0, 0, 0}));
  int answer = 0;
  ASSERT_TRUE(ParseResetReply(reset, answer));
  EXPECT_EQ(answer, 1);
}

TEST(ServiceProtocol, ErrorTableKeepsItsSizeAndOrder) {
  std::vector<SAPTaskErrorLog> records(3);
  for (int i = 0; i < 3; ++i) {
    records[i].taskNo = static_cast<uint32_t>(i);
    records[i].result = 8;
    records[i].time = {2025, 6, 2, 17, 14, 3, 9, 0};
  }
  // A name of 30 characters, the longest the settings allow, and units after its NUL.
  for (int i = 0; i < 30; ++i) records[0].taskName[i] = static_cast<char16_t>(u'A' + i % 26);
  records[1].taskName[0] = u'x';
  records[1].taskName[2] = u'y';
  const Bytes reply = ComposeErrorLogReply(0, records);
  // The table has room for 1,000 records even when three are filled: 40 + 1000 * 608 = 608040
  // bytes.
  ASSERT_EQ(reply.size(), 608040u);
  EXPECT_EQ(LoadBE32(&reply[32]), 3u);
  EXPECT_EQ(LoadBE32(&reply[36]), 0u);
  EXPECT_EQ(LoadBE16(&reply[40 + 8]), 2025);
  // Unit 29 lies 2 * 29 = 58 bytes into the name and holds A + 29 % 26 = D; unit 30 is the NUL.
  EXPECT_EQ(LoadBE16(&reply[40 + 24 + 58]), u'D');
  EXPECT_EQ(LoadBE16(&reply[40 + 24 + 60]), 0);
  EXPECT_EQ(LoadBE16(&reply[40 + 608 + 24 + 4]), 0) << "units after a NUL go out as zeros";
  for (size_t i = 40 + 3 * 608; i < reply.size(); ++i) ASSERT_EQ(reply[i], 0) << i;
  std::vector<SAPTaskErrorLog> parsed;
  ASSERT_TRUE(ParseErrorLogReply(reply, parsed));
  ASSERT_EQ(parsed.size(), 3u);
  EXPECT_EQ(parsed[2].taskNo, 2u);
  EXPECT_EQ(parsed[0].time.wSecond, 9);
  EXPECT_EQ(CString(parsed[0].taskName, 30), CString(records[0].taskName, 30));
  EXPECT_EQ(parsed[0].taskName[30], 0);

  // More than 1,000 records: the newest 1,000 go; a count above 1,000 is read as 1,000.
  const Bytes full = ComposeErrorLogReply(0, std::vector<SAPTaskErrorLog>(1200));
  EXPECT_EQ(LoadBE32(&full[32]), 1000u);
  Bytes inflated = reply;
  // 5000 records would need 3,040,040 bytes, but the reply has 608,040; reading that many would
  // run past its end.
  StoreBE32(&inflated[32], 5000);
  ASSERT_TRUE(ParseErrorLogReply(inflated, parsed));
  EXPECT_EQ(parsed.size(), 1000u);
}

TEST(ServiceProtocol, RepliesOfAnotherShapeAreRefused) {
  const Bytes status = ComposeStatusReply(0, {});
  SAPStatusBody body;
  Bytes wrongId = status;
  StoreBE32(&wrongId[20], 0x10003);
  Bytes failed = status;
  StoreBE32(&failed[24], 5);
  Bytes shortLength = status;
  StoreBE64(&shortLength[0], 40);
  // Each copy differs from the valid reply in one field, so a single missing check shows. The case
  // after the loop keeps the declared 48 but has 40 bytes.
  for (const Bytes* b : {&wrongId, &failed, &shortLength}) EXPECT_FALSE(ParseStatusReply(*b, body));
  EXPECT_FALSE(ParseStatusReply(Bytes(status.begin(), status.begin() + 40), body));
}

TEST(ServiceProtocol, ReplyHeaderOf24BytesHasNoResult) {
  SReplyHeader h;
  ASSERT_TRUE(ReadReplyHeader(ComposeKeepAliveReply(9), true, h, kCutReplyHeaderSize));
  EXPECT_EQ(h.length, 24u);
  EXPECT_EQ(h.sequence, 9u);
  EXPECT_EQ(h.replyId, 0x10001u);
  // The 24 bytes end before the result field, so the 0 here is filled in, not read.
  EXPECT_EQ(h.result, 0);
  EXPECT_FALSE(ReadReplyHeader(Bytes(23, 0), true, h, kCutReplyHeaderSize));
  EXPECT_FALSE(ReadReplyHeader(ComposeKeepAliveReply(9), true, h)) << "a whole header is asked by default";
}

}  // namespace
}  // namespace ost

namespace ost {
namespace {

// The foundation's in-place converters read our replies with the same layout.
TEST(ServiceProtocol, TheInPlaceConvertersAgree) {
  std::vector<SAPTaskErrorLog> records(2);
  records[1].taskNo = 7;
  records[1].time.wYear = 2025;
  Bytes reply = ComposeErrorLogReply(4, records);
  ASSERT_EQ(ConvertPrintMessage(PrintOrderDirection::ReplyNetworkToHost, kPrintReplyErrorLog, kPrintProtocolVersion1,
                                reply.data(), reply.size()),
            PrintOrderResult::Converted);
  // Values keep their offsets and change from big-endian to the host's order, read here as
  // little-endian.
  EXPECT_EQ(LoadLE64(&reply[0]), 608040u);
  EXPECT_EQ(LoadLE32(&reply[16]), 4u);
  EXPECT_EQ(LoadLE32(&reply[32]), 2u);
  EXPECT_EQ(LoadLE32(&reply[40 + 608]), 7u);
  EXPECT_EQ(LoadLE16(&reply[40 + 608 + 8]), 2025);
}

}  // namespace
}  // namespace ost
