// The exchange and the client's messages against the data-server stand-in, which converts and
// reads every request by its own copy of the protocol's tables. One stand-in serves every test
// of this program.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "dataserver/ClientMessages.h"
#include "dataserver/Exchange.h"
#include "dataserver/MessageConversion.h"
#include "foundation/ByteOrder.h"
#include "foundation/Md5.h"
#include "platform/TextCodec.h"
#include "tests/support/DataServerPeer.h"

namespace ost {
namespace {

using test::DataServerPeer;
using test::PeerRequest;

DataServerPeer* gPeer = nullptr;

class PeerEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { gPeer = new DataServerPeer; }
  void TearDown() override {
    delete gPeer;
    gPeer = nullptr;
  }
};

::testing::Environment* const kPeerEnvironment = ::testing::AddGlobalTestEnvironment(new PeerEnvironment);

// Short waits: the peer answers at once or not at all.
constexpr uint32_t kWaitMs = 3000;
// For the hostile replies, where some cases have to wait the whole time out before the exchange
// gives up.
constexpr uint32_t kShortWaitMs = 300;

const char kDataSet[] = "a0a1a2a3a4a5a6a7a8a9aaabacadaeaf";

std::string Hex(const uint8_t* p, size_t n) {
  std::string s;
  char b[3];
  for (size_t i = 0; i < n; ++i) {
    std::snprintf(b, sizeof b, "%02x", p[i]);
    s += b;
  }
  return s;
}

// The length is separate from the vector because a request buffer may be longer than its message,
// as with the close request.
std::string Md5Hex(const std::vector<uint8_t>& bytes, size_t length) {
  const Md5Value v = Md5Digest(bytes.data(), length);
  return Hex(v.data(), v.size());
}

// A short text fills only the leading bytes and leaves the rest zero: "0102" gives 01 02 and
// fourteen zeros. An odd last digit is ignored.
DSGuid GuidFromHex(const std::string& hex) {
  DSGuid g{};
  for (size_t i = 0; i < 16 && 2 * i + 1 < hex.size(); ++i)
    g[i] = static_cast<uint8_t>(std::stoi(hex.substr(2 * i, 2), nullptr, 16));
  return g;
}

class PeerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(gPeer, nullptr);
    ASSERT_TRUE(gPeer->ok()) << "the stand-in did not start";
    ASSERT_TRUE(gPeer->Clear());
    ASSERT_TRUE(
        gPeer->Set("\"list_batch\": 1000000, \"info_batch\": 500, \"chunk_limit\": "
                   "1048576, \"reply_version\": null, \"availability\": 0"));
  }

  bool Connect(CTcpClient& c, bool data = true) {
    return c.Connect("127.0.0.1", data ? gPeer->dataPort() : gPeer->controlPort(), kWaitMs) == TcpResult::kOk;
  }

  // One exchange; the request is given in host order and left as it was built in `sent`.
  ExchangeStatus Exchange(CTcpClient& c, std::vector<uint8_t> request, size_t length, std::vector<uint8_t>& reply,
                          size_t& replyLength, uint32_t waitMs = kWaitMs) {
    sent = request;
    replyLength = 0;
    // Both the message length and the buffer's size are passed: conversion may need more room than
    // the bytes that are sent.
    return ExchangeMessage(c, request.data(), length, request.size(), reply.data(), reply.size(), true, waitMs,
                           &replyLength);
  }

  // With an empty log this gives a default request, so a missing message fails the caller's
  // comparisons instead of reading past the log.
  PeerRequest Last() {
    const std::vector<PeerRequest> log = gPeer->Log();
    return log.empty() ? PeerRequest{} : log.back();
  }

  std::vector<uint8_t> sent;
};

// --- every client message at every version -------------------------------------------------

// The names of the first `n` files of FilesJson.
std::vector<std::u16string> FileNames(size_t n) {
  // Uses the same name pattern as FilesJson, so FileNames(n) asks for exactly the files that
  // FilesJson(n) creates.
  std::vector<std::u16string> names;
  for (size_t i = 0; i < n; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "F%05zu.kld", i);
    names.push_back(Utf8ToUtf16(name));
  }
  return names;
}

// The seed is the index plus one and decides a file's content: F00001.kld has seed 2, so its byte
// at an offset is PeerFileByte(2, offset). A byte from the wrong file can thus be told apart.
std::string FilesJson(size_t n, uint64_t size = 100) {
  std::string s = "[";
  for (size_t i = 0; i < n; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "F%05zu.kld", i);
    if (i) s += ", ";
    s += "{\"name\": \"" + std::string(name) + "\", \"size\": " + std::to_string(size) +
         ", \"seed\": " + std::to_string(i + 1) + "}";
  }
  return s + "]";
}

TEST_F(PeerTest, EveryClientMessageArrivesAsBuiltAtEveryVersion) {
  ASSERT_TRUE(gPeer->Files(FilesJson(3, 5000), kDataSet));
  const DSGuid dataSet = GuidFromHex(kDataSet);
  const std::vector<std::u16string> names = {u"F00000.kld", u"F00002.kld"};
  std::vector<uint8_t> chunk(1000);
  for (size_t i = 0; i < chunk.size(); ++i) chunk[i] = static_cast<uint8_t>(i * 3);

  struct Message {
    uint32_t command;
    uint32_t since;  // the first version with a row
    size_t buffer;
  } messages[] = {
      {kDSKeepAlive, kDSVersion30, 24},
      {kDSLogin, kDSVersion30, kDSLoginLength},
      {kDSAttach, kDSVersion30, kDSAttachLength},
      {kDSOpenDataSet, kDSVersion30, kDSOpenDataSetLength},
      {kDSListFiles, kDSVersion30, kDSListFilesLength},
      {kDSFileInfo, kDSVersion30, kDSFileInfoLength},
      {kDSFileSize, kDSVersion51, kDSFileSizeLength},
      {kDSReadChunk, kDSVersion30, kDSReadChunkLength},
      {kDSWriteChunk, kDSVersion51, kDSWriteChunkHeadLength + 1000},
      {kDSLocateLoggingFile, kDSVersion70, kDSLocateLength},
      {kDSLoggingFileInfo, kDSVersion70, kDSLoggingFileInfoLength},
      {kDSReadLoggingChunk, kDSVersion70, kDSReadLoggingChunkLength},
      {kDSCloseDataSet, kDSVersion30, kDSCloseDataSetBuffer},
      {kDSGoodbye, kDSVersion30, 24},
  };
  std::vector<uint8_t> reply(kDSChunkReplyBuffer);
  // Runs on across versions and connections, so no two requests share a number and a stale log
  // entry cannot pass for the current one.
  uint32_t sequence = 0;
  for (uint32_t version : kDSVersions) {
    CTcpClient c;
    ASSERT_TRUE(Connect(c));
    for (const Message& m : messages) {
      if (static_cast<int32_t>(version) < static_cast<int32_t>(m.since)) continue;
      SCOPED_TRACE(testing::Message() << std::hex << m.command << " at " << version);
      std::vector<uint8_t> buf(m.buffer);
      const DSRequestHeader h{version, sequence++};
      size_t length = 0;
      switch (m.command) {
        case kDSKeepAlive: length = BuildKeepAliveRequest(buf, h); break;
        case kDSLogin: length = BuildLoginRequest(buf, h, u"viewer-pc", u"op", GuidFromHex("0102"), 9); break;
        case kDSAttach: length = BuildAttachRequest(buf, h, 0x5EED); break;
        case kDSOpenDataSet: length = BuildOpenDataSetRequest(buf, h, dataSet); break;
        case kDSListFiles: length = BuildListFilesRequest(buf, h, false); break;
        case kDSFileInfo: length = BuildFileInfoRequest(buf, h, names); break;
        case kDSFileSize: length = BuildFileSizeRequest(buf, h, u"F00001.kld"); break;
        // Both offsets are inclusive: 4999 is the last byte of a file of 5000.
        case kDSReadChunk: length = BuildReadChunkRequest(buf, h, u"F00001.kld", 10, 4999); break;
        case kDSWriteChunk: length = BuildWriteChunkRequest(buf, h, u"up.vkt", 0, chunk, true); break;
        case kDSLocateLoggingFile:
          length = BuildLocateLoggingFileRequest(buf, h, dataSet, 3, -4, GuidFromHex("11"), GuidFromHex("22"));
          break;
        case kDSLoggingFileInfo: length = BuildLoggingFileInfoRequest(buf, h, u"D:\\Log\\F00002.kld"); break;
        case kDSReadLoggingChunk: length = BuildReadLoggingChunkRequest(buf, h, u"D:\\Log\\F00002.kld", 0, 99); break;
        case kDSCloseDataSet: length = BuildCloseDataSetRequest(buf, h); break;
        case kDSGoodbye: length = BuildGoodbyeRequest(buf, h); break;
      }
      // A builder reports failure with length 0, so nothing is exchanged in that case.
      ASSERT_GT(length, 0u);
      size_t replyLength = 0;
      ASSERT_EQ(Exchange(c, buf, length, reply, replyLength), ExchangeStatus::kOk);
      // The log needs a variable of its own, because `got` refers to an element inside it.
      const std::vector<PeerRequest> log = gPeer->Log();
      ASSERT_FALSE(log.empty());
      const PeerRequest& got = log.back();
      EXPECT_EQ(got.Int("command"), m.command);
      EXPECT_EQ(got.Int("version"), version);
      EXPECT_EQ(got.Int("seq"), h.sequence);
      EXPECT_EQ(got.Int("length"), static_cast<int64_t>(length));
      // The length the header announces and the number of bytes that arrived are checked apart; a
      // request padded or cut on the way would pass only the first.
      EXPECT_EQ(got.Int("wire_length"), static_cast<int64_t>(length));
      EXPECT_EQ(got.Text("pad"), "00000000");
      // The peer's own conversion gives back the bytes as the client built them.
      EXPECT_EQ(gPeer->Command("{\"cmd\": \"digest\", \"index\": " + got.Text("index") + ", \"form\": \"host\"}"),
                "ok size=" + std::to_string(length) + " md5=" + Md5Hex(sent, length));
      // Every answer came back with result 0 and the reply id of its command.
      EXPECT_EQ(ReplyResult(std::span(reply).first(replyLength)), 0);
      // Little-endian loads at fixed offsets show that the reply header was converted to host
      // order: length at 0, version at 12, reply id at 20.
      EXPECT_EQ(LoadLE32(reply.data() + 20), 0x10000 + m.command);
      EXPECT_EQ(LoadLE32(reply.data() + 12), version);
      EXPECT_EQ(LoadLE64(reply.data()), replyLength);
      DSChunk ch;
      uint64_t size = 0;
      uint32_t session = 0;
      SFileSrvDataFileInfo info;
      std::vector<std::u16string> listed;
      switch (m.command) {
        case kDSLogin:
          ASSERT_TRUE(ReadLoginReply(std::span(reply).first(replyLength), session));
          EXPECT_EQ(session, 0x5EEDu);
          EXPECT_EQ(got.Text("client"), "Ostrevan");
          break;
        case kDSListFiles:
          ASSERT_TRUE(ReadListReply(std::span(reply).first(replyLength), listed));
          EXPECT_EQ(listed.size(), 3u);
          break;
        case kDSFileSize:
          ASSERT_TRUE(ReadFileSizeReply(std::span(reply).first(replyLength), size));
          EXPECT_EQ(size, 5000u);
          break;
        case kDSReadChunk:
        case kDSReadLoggingChunk:
          ASSERT_TRUE(ReadChunkReply(std::span(reply).first(replyLength), ch));
          EXPECT_EQ(ch.first, m.command == kDSReadChunk ? 10u : 0u);
          EXPECT_EQ(ch.last, m.command == kDSReadChunk ? 4999u : 99u);
          // The logging path ends in F00002.kld, seed 3, while the ordinary read asks for
          // F00001.kld, seed 2. Comparing the first byte at ch.first checks both the file and the
          // offset.
          EXPECT_EQ(ch.bytes[0], test::PeerFileByte(m.command == kDSReadChunk ? 2 : 3, ch.first));
          break;
        case kDSLoggingFileInfo:
          ASSERT_TRUE(ReadLoggingFileInfoReply(std::span(reply).first(replyLength), info));
          EXPECT_EQ(info.name, u"F00002.kld");
          EXPECT_EQ(info.size, 5000u);
          break;
        default: break;
      }
    }
  }
}

TEST_F(PeerTest, AMessageWithoutARowAtItsVersionTravelsAsBuilt) {
  // The size request has rows from 5.1 on: at 5.0 it goes out in host order, header included,
  // so the peer reads a length it cannot take and drops the connection.
  CTcpClient c;
  ASSERT_TRUE(Connect(c));
  std::vector<uint8_t> buf(kDSFileSizeLength);
  ASSERT_GT(BuildFileSizeRequest(buf, {kDSVersion50, 0}, u"F.kld"), 0u);
  std::vector<uint8_t> reply(kDSSmallReplyBuffer);
  size_t n = 0;
  EXPECT_EQ(Exchange(c, buf, kDSFileSizeLength, reply, n), ExchangeStatus::kNoReply);
  // An exchange that ends without a reply also closes the client's side, so the connection has to
  // be made again before its next use.
  EXPECT_FALSE(c.IsConnected());
  const PeerRequest got = Last();
  EXPECT_EQ(got.Text("error"), "bad length");
}

// --- byte images on the wire -----------------------------------------------------------------

TEST_F(PeerTest, TheLoginNumberIsConvertedFrom51On) {
  // The versions lie on both sides of the change, with 5.0 and 5.1 right next to it.
  for (uint32_t version : {kDSVersion30, kDSVersion50, kDSVersion51, kDSVersion90}) {
    SCOPED_TRACE(testing::Message() << std::hex << version);
    CTcpClient c;
    ASSERT_TRUE(Connect(c, false));
    std::vector<uint8_t> buf(kDSLoginLength);
    DSGuid id;
    for (size_t i = 0; i < 16; ++i) id[i] = static_cast<uint8_t>(0x30 + i);
    // The return value is the full login length whatever the texts are, so the offsets read below
    // hold for any host name or login.
    ASSERT_EQ(BuildLoginRequest(buf, {version, 0}, u"viewer-pc", u"op:secret", id, 0x12345678), kDSLoginLength);
    std::vector<uint8_t> reply(kDSSmallReplyBuffer);
    size_t n = 0;
    ASSERT_EQ(Exchange(c, buf, kDSLoginLength, reply, n), ExchangeStatus::kOk);
    const PeerRequest got = Last();
    EXPECT_EQ(got.Text("conn"), "control");
    EXPECT_EQ(got.Text("host_name"), "viewer-pc");
    EXPECT_EQ(got.Text("login_text"), "op:secret");
    EXPECT_EQ(got.Text("client"), "Ostrevan");
    EXPECT_EQ(got.Int("login_number"), 0x12345678);
    const size_t index = static_cast<size_t>(got.Int("index"));
    const std::vector<uint8_t> number = gPeer->Bytes(index, true, 744, 8);
    const std::vector<uint8_t> little = {0x78, 0x56, 0x34, 0x12, 0, 0, 0, 0};
    const std::vector<uint8_t> big = {0, 0, 0, 0, 0x12, 0x34, 0x56, 0x78};
    EXPECT_EQ(number, version >= kDSVersion51 ? big : little);
    EXPECT_EQ(gPeer->Bytes(index, true, 680, 16), std::vector<uint8_t>(id.begin(), id.end()))
        << "the identifier travels unconverted";
  }
}

TEST_F(PeerTest, TheCloseRequestGoesOutAsItsHeader) {
  CTcpClient c;
  ASSERT_TRUE(Connect(c));
  // Only 24 bytes go out, yet the buffer must be larger, because the close request's layout
  // reaches past its header during conversion.
  std::vector<uint8_t> buf(kDSCloseDataSetBuffer);
  ASSERT_EQ(BuildCloseDataSetRequest(buf, {kDSVersion90, 5}), 24u);
  std::vector<uint8_t> reply(kDSSmallReplyBuffer);
  size_t n = 0;
  ASSERT_EQ(Exchange(c, buf, 24, reply, n), ExchangeStatus::kOk);
  EXPECT_EQ(Last().Int("wire_length"), 24);
  EXPECT_EQ(Last().Int("command"), kDSCloseDataSet);
  // Converted in a buffer of 24 bytes the layout does not fit: nothing is sent.
  std::vector<uint8_t> small(24);
  // Built as a goodbye, which fits in 24 bytes, and then turned into a close request by storing
  // that command at offset 16. The exchange goes by the command in the header and finds the buffer
  // too small for its layout.
  ASSERT_EQ(BuildGoodbyeRequest(small, {kDSVersion90, 6}), 24u);
  StoreLE32(small.data() + 16, kDSCloseDataSet);
  // Empties the log, so that any entry found afterwards could only come from the refused request.
  gPeer->Clear();
  EXPECT_EQ(Exchange(c, small, 24, reply, n), ExchangeStatus::kBadRequest);
  EXPECT_TRUE(gPeer->Log().empty());
}

TEST_F(PeerTest, TheReadRequestIsConvertedByItsRowNotByItsFields) {
  ASSERT_TRUE(gPeer->Files("[{\"name\": \"AB.kld\", \"size\": 70000, \"seed\": 9}]"));
  CTcpClient c;
  ASSERT_TRUE(Connect(c));
  std::vector<uint8_t> buf(kDSReadChunkLength);
  // The remainder is 2856, or 0x0B28, so its two low bytes differ and a swap in pairs is visible:
  // 28 0B in the buffer, 0B 28 on the wire. The range ends at the file's last byte, 69,999.
  const uint64_t first = 0x0102030405060708ull % 60000, last = 69999;
  ASSERT_EQ(BuildReadChunkRequest(buf, {kDSVersion70, 1}, u"AB.kld", first, last), 592u);
  std::vector<uint8_t> reply(kDSChunkReplyBuffer);
  size_t n = 0;
  ASSERT_EQ(Exchange(c, buf, 592, reply, n), ExchangeStatus::kOk);
  const PeerRequest got = Last();
  EXPECT_EQ(got.Text("name"), "AB.kld");
  EXPECT_EQ(got.Int("first"), static_cast<int64_t>(first));
  EXPECT_EQ(got.Int("last"), 69999);
  const size_t index = static_cast<size_t>(got.Int("index"));
  // The name's first two units lie under the row's GUID: swapped as one 32-bit field.
  EXPECT_EQ(gPeer->Bytes(index, true, 24, 4), (std::vector<uint8_t>{0, 'B', 0, 'A'}));
  // The first offset lies under the row's text at 56: its bytes are swapped in pairs.
  std::vector<uint8_t> offset(8);
  StoreLE64(offset.data(), first);
  // The name starts at 24 and takes 512 bytes, which puts the first offset at 536.
  const std::vector<uint8_t> wire = gPeer->Bytes(index, true, 536, 8);
  ASSERT_EQ(wire.size(), 8u);
  for (size_t i = 0; i < 8; i += 2) {
    EXPECT_EQ(wire[i], offset[i + 1]);
    EXPECT_EQ(wire[i + 1], offset[i]);
  }
  DSChunk ch;
  ASSERT_TRUE(ReadChunkReply(std::span(reply).first(n), ch));
  EXPECT_EQ(ch.first, first);
  EXPECT_EQ(ch.last, last);
  // Checks every 997th byte, which spreads the samples over the whole chunk without comparing all
  // of it.
  for (size_t i = 0; i < ch.bytes.size(); i += 997) EXPECT_EQ(ch.bytes[i], test::PeerFileByte(9, first + i));
}

// The request has a fixed length: other tests send the same kDSFileInfoLength for a single name.
// The count field, not the length, tells how many names are present.
TEST_F(PeerTest, TheFileInformationRequestCarries524352Bytes) {
  ASSERT_TRUE(gPeer->Files(FilesJson(500)));
  const std::vector<std::u16string> names = FileNames(500);
  CTcpClient c;
  ASSERT_TRUE(Connect(c));
  std::vector<uint8_t> buf(kDSFileInfoLength);
  ASSERT_EQ(BuildFileInfoRequest(buf, {kDSVersion90, 0}, names), 524352u);
  std::vector<uint8_t> reply(kDSFileInfoReplyBuffer);
  size_t n = 0;
  ASSERT_EQ(Exchange(c, buf, 524352, reply, n), ExchangeStatus::kOk);
  const PeerRequest got = Last();
  EXPECT_EQ(got.Int("wire_length"), 524352);
  EXPECT_EQ(got.Int("count"), 500);
  EXPECT_EQ(got.Int("names"), 500);
  EXPECT_EQ(got.Text("first_name"), "F00000.kld");
  EXPECT_EQ(got.Text("last_name"), "F00499.kld");
  std::vector<SFileSrvDataFileInfo> records(kDSMaxInfoRecords);
  size_t count = 0;
  // Starts as true, so the check for false below shows that the parser really wrote it.
  bool more = true;
  EXPECT_EQ(ParseFileInfoReply(std::span(reply).first(n), records, count, more), 0);
  EXPECT_EQ(count, 500u);
  EXPECT_FALSE(more);
  EXPECT_EQ(records[499].name, u"F00499.kld");
}

// The values are chosen so that a field read from the wrong place or in the wrong byte order gives
// a different result. The link value is 2^32 + 5, whose low half is 5. Times are seconds with a
// fraction as numerator and denominator: 1/4 and 3/8, both exact in a double.
std::string RichFileJson() {
  return "[{\"name\": \"F001.kld\", \"size\": 123456789012, \"data_count\": 3600, \"flag\": 7, "
         "\"sequence\": \"000102030405060708090a0b0c0d0e0f\", \"link\": 4294967301, "
         "\"v552\": 99, \"v560\": 560, \"v564\": 564, \"start\": [1700000000, 1, 4], "
         "\"end\": [1700003600, 3, 8], \"start_cause\": 2, \"stop_cause\": 5, "
         "\"first_data_number\": 81985529216486895, "
         "\"second_id\": \"101112131415161718191a1b1c1d1e1f\", "
         "\"file_id\": \"202122232425262728292a2b2c2d2e2f\", "
         "\"short_texts\": [\"s0\", \"s1\", \"s2\", \"s3\", \"s4\", \"s5\", \"s6\", \"s7\"], "
         "\"long_texts\": [\"l0\", \"l1\", \"l2\", \"l3\", \"l4\", \"l5\", \"l6\", \"long 7\"]}]";
}

// The last case is the decisive one: asked at 9.0 and answered at 4.2, the parser has to use the
// shorter record. Taking the version of the request would misjudge the record size.
TEST_F(PeerTest, FileInformationOf42And50HasTheRecordSizeOfItsVersion) {
  ASSERT_TRUE(gPeer->Files(RichFileJson()));
  // The reply's own version decides its records, also when a server answers in another version
  // than it was asked in (the last case).
  struct Case {
    uint32_t asked;
    uint32_t answered;
  } cases[] = {{kDSVersion42, kDSVersion42},
               {kDSVersion50, kDSVersion50},
               {kDSVersion90, kDSVersion90},
               {kDSVersion90, kDSVersion42}};
  for (const Case& v : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << v.asked << " answered in " << v.answered);
    ASSERT_TRUE(gPeer->Set("\"reply_version\": " + std::to_string(v.answered)));
    CTcpClient c;
    ASSERT_TRUE(Connect(c));
    std::vector<uint8_t> buf(kDSFileInfoLength);
    const std::vector<std::u16string> names = {u"F001.kld"};
    ASSERT_GT(BuildFileInfoRequest(buf, {v.asked, 0}, names), 0u);
    std::vector<uint8_t> reply(kDSFileInfoReplyBuffer);
    size_t n = 0;
    ASSERT_EQ(Exchange(c, buf, kDSFileInfoLength, reply, n), ExchangeStatus::kOk);
    const bool later = v.answered >= kDSVersion50;
    // The reply is a head of 40 bytes and one record: 2352 bytes from 5.0 on, 2304 before.
    EXPECT_EQ(n, 40u + (later ? 2312u : 2264u));
    std::vector<SFileSrvDataFileInfo> records(kDSMaxInfoRecords);
    size_t count = 0;
    bool more = true;
    ASSERT_EQ(ParseFileInfoReply(std::span(reply).first(n), records, count, more), 0);
    ASSERT_EQ(count, 1u);
    const SFileSrvDataFileInfo& r = records[0];
    EXPECT_EQ(r.name, u"F001.kld");
    EXPECT_EQ(r.size, 123456789012u);
    EXPECT_EQ(r.dataCount, 3600u);
    EXPECT_EQ(r.flag, 7);
    EXPECT_EQ(r.sequenceId, GuidFromHex("000102030405060708090a0b0c0d0e0f"));
    EXPECT_EQ(r.linkValue, 5u) << "the low 32 bits of the 64-bit value";
    EXPECT_EQ(r.otherValue1, 560u);
    EXPECT_EQ(r.otherValue2, 564u);
    EXPECT_EQ(r.startTime.seconds, 1700000000);
    EXPECT_DOUBLE_EQ(r.startTime.fraction, 0.25);
    EXPECT_EQ(r.endTime.seconds, 1700003600);
    EXPECT_DOUBLE_EQ(r.endTime.fraction, 0.375);
    EXPECT_EQ(r.shortTexts[0], u"s0");
    EXPECT_EQ(r.longTexts[7], u"long 7");
    // A 4.2 record lacks the causes, the first data number and the two later identifiers. They
    // must read as zero, not as bytes that happen to follow the record.
    EXPECT_EQ(r.startCause, later ? 2u : 0u);
    EXPECT_EQ(r.stopCause, later ? 5u : 0u);
    EXPECT_EQ(r.firstDataNumber, later ? 81985529216486895ull : 0u);
    EXPECT_EQ(r.secondId[0], later ? 0x10 : 0);
    EXPECT_EQ(r.fileId[15], later ? 0x2F : 0);
  }
}

// --- answers in parts ------------------------------------------------------------------------

TEST_F(PeerTest, AListingInPartsIsAskedAgainWithTheContinuationByte) {
  ASSERT_TRUE(gPeer->Files(FilesJson(5)));
  ASSERT_TRUE(gPeer->Set("\"list_batch\": 2"));
  CTcpClient c;
  ASSERT_TRUE(Connect(c));
  std::vector<uint8_t> reply(kDSListReplyLength);
  std::vector<std::u16string> all;
  bool repeat = false;
  // The limit of ten rounds ends the test even if the replies never stop announcing more.
  for (int round = 0; round < 10; ++round) {
    std::vector<uint8_t> buf(kDSListFilesLength);
    ASSERT_GT(BuildListFilesRequest(buf, {kDSVersion50, static_cast<uint32_t>(round)}, repeat), 0u);
    size_t n = 0;
    ASSERT_EQ(Exchange(c, buf, kDSListFilesLength, reply, n), ExchangeStatus::kOk);
    EXPECT_EQ(Last().Int("repeat"), repeat ? 1 : 0);
    std::vector<std::u16string> names;
    ASSERT_TRUE(ReadListReply(std::span(reply).first(n), names));
    all.insert(all.end(), names.begin(), names.end());
    if (!ReplyContinues(std::span(reply).first(n))) break;
    repeat = true;
  }
  ASSERT_EQ(all.size(), 5u);
  EXPECT_EQ(all[0], u"F00000.kld");
  EXPECT_EQ(all[4], u"F00004.kld");
  EXPECT_EQ(gPeer->Log().size(), 3u);
}

TEST_F(PeerTest, InformationThatAnswers200Of500Continues) {
  ASSERT_TRUE(gPeer->Files(FilesJson(500)));
  ASSERT_TRUE(gPeer->Set("\"info_batch\": 200"));
  const std::vector<std::u16string> names = FileNames(500);
  CTcpClient c;
  ASSERT_TRUE(Connect(c));
  std::vector<uint8_t> reply(kDSFileInfoReplyBuffer);
  std::vector<SFileSrvDataFileInfo> records(kDSMaxInfoRecords);
  size_t from = 0;
  std::vector<size_t> answered;
  while (from < names.size()) {
    std::vector<uint8_t> buf(kDSFileInfoLength);
    // Unlike a listing, this is not continued by a flag: each request names only the files still
    // missing, 500, then 300, then 100.
    ASSERT_GT(BuildFileInfoRequest(buf, {kDSVersion50, 0}, std::span(names).subspan(from)), 0u);
    size_t n = 0, count = 0;
    bool more = false;
    ASSERT_EQ(Exchange(c, buf, kDSFileInfoLength, reply, n), ExchangeStatus::kOk);
    ASSERT_EQ(ParseFileInfoReply(std::span(reply).first(n), records, count, more), 0);
    EXPECT_EQ(records[0].name, names[from]);
    answered.push_back(count);
    // Advances by the records actually answered, not by the number asked for, so no file is
    // skipped when the server returns fewer.
    from += count;
    if (!more) break;
  }
  EXPECT_EQ(answered, (std::vector<size_t>{200, 200, 100}));
  const std::vector<PeerRequest> log = gPeer->Log();
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[1].Int("count"), 300) << "the request for the remaining 300 names";
  EXPECT_EQ(log[1].Text("first_name"), "F00200.kld");
}

TEST_F(PeerTest, AThreeMiBFileComesInChunksOfOneMiB) {
  const uint64_t size = 3 * 1048576;
  ASSERT_TRUE(gPeer->Files("[{\"name\": \"big.kld\", \"size\": " + std::to_string(size) + ", \"seed\": 4}]"));
  CTcpClient c;
  ASSERT_TRUE(Connect(c));
  std::vector<uint8_t> reply(kDSChunkReplyBuffer);
  uint64_t next = 0;
  std::vector<uint8_t> file;
  while (next < size) {
    std::vector<uint8_t> buf(kDSReadChunkLength);
    // Every request asks for everything up to the end of the file, and the server cuts the answer
    // at 1 MiB. The reply's last offset decides where the next request starts: 0, 1048576,
    // 2097152.
    ASSERT_GT(BuildReadChunkRequest(buf, {kDSVersion51, 0}, u"big.kld", next, size - 1), 0u);
    size_t n = 0;
    ASSERT_EQ(Exchange(c, buf, kDSReadChunkLength, reply, n), ExchangeStatus::kOk);
    DSChunk ch;
    ASSERT_TRUE(ReadChunkReply(std::span(reply).first(n), ch));
    // Appending is correct only if the chunk begins where the last one ended; a gap or an overlap
    // stops the test here.
    ASSERT_EQ(ch.first, next);
    file.insert(file.end(), ch.bytes.begin(), ch.bytes.end());
    next = ch.last + 1;
  }
  const std::vector<PeerRequest> log = gPeer->Log();
  ASSERT_EQ(log.size(), 3u);
  const int64_t firsts[] = {0, 1048576, 2097152};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(log[i].Int("first"), firsts[i]);
    EXPECT_EQ(log[i].Int("last"), static_cast<int64_t>(size - 1));
  }
  ASSERT_EQ(file.size(), size);
  // The step of 4099 is odd, so the samples fall on changing positions within each block instead
  // of always the same one.
  for (size_t i = 0; i < size; i += 4099) ASSERT_EQ(file[i], test::PeerFileByte(4, i)) << i;
}

TEST_F(PeerTest, AnUploadArrivesWholeInChunks) {
  std::vector<uint8_t> data(2 * 1048576 + 1000);
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>((i * 7) ^ (i >> 11));
  CTcpClient c;
  ASSERT_TRUE(Connect(c));
  std::vector<uint8_t> reply(kDSSmallReplyBuffer);
  // 2 MiB plus 1000 bytes make two full chunks and one of 1000. The last-chunk flag is set only
  // when the offset plus the chunk reaches the end, so only the third request carries it.
  for (size_t at = 0; at < data.size(); at += kDSMaxChunk) {
    const size_t n = std::min(kDSMaxChunk, data.size() - at);
    std::vector<uint8_t> buf(kDSWriteChunkHeadLength + kDSMaxChunk);
    const size_t length = BuildWriteChunkRequest(buf, {kDSVersion80, 0}, u"display.vkt", at,
                                                 std::span(data).subspan(at, n), at + n == data.size());
    // The buffer always has room for a full chunk, but the message is only as long as its data.
    // The exchange must be given this length and not the buffer's size.
    ASSERT_EQ(length, kDSWriteChunkHeadLength + n);
    size_t got = 0;
    ASSERT_EQ(Exchange(c, buf, length, reply, got), ExchangeStatus::kOk);
    EXPECT_EQ(ReplyResult(std::span(reply).first(got)), 0);
  }
  const std::vector<PeerRequest> log = gPeer->Log();
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[2].Int("flag"), 1);
  EXPECT_EQ(log[1].Int("flag"), 0);
  EXPECT_EQ(gPeer->Command("{\"cmd\": \"upload\", \"name\": \"display.vkt\"}"),
            "ok size=" + std::to_string(data.size()) + " md5=" + Md5Hex(data, data.size()));
}

TEST_F(PeerTest, LoggingFilesAreLocatedDescribedAndRead) {
  // The three requests build on one another: the locate reply gives the server path that the next
  // two requests carry. The path's backslashes are escaped twice in the settings, once for C++ and
  // once for JSON, so four in the source stand for one in the path.
  ASSERT_TRUE(gPeer->Files("[{\"name\": \"F009.kld\", \"size\": 2000, \"seed\": 12}]", kDataSet));
  ASSERT_TRUE(
      gPeer->Set("\"availability\": 0, \"second_value\": -77, \"logging_path\": "
                 "\"D:\\\\Log\\\\Set\\\\F009.kld\""));
  CTcpClient c;
  ASSERT_TRUE(Connect(c));
  std::vector<uint8_t> reply(kDSChunkReplyBuffer);
  size_t n = 0;
  std::vector<uint8_t> locate(kDSLocateLength);
  ASSERT_GT(BuildLocateLoggingFileRequest(locate, {kDSVersion70, 1}, GuidFromHex(kDataSet), -1, 8, GuidFromHex("c0"),
                                          GuidFromHex("d0")),
            0u);
  ASSERT_EQ(Exchange(c, locate, kDSLocateLength, reply, n), ExchangeStatus::kOk);
  PeerRequest got = Last();
  EXPECT_EQ(got.Int("number1"), -1) << "the numbers travel as the client holds them";
  EXPECT_EQ(got.Int("number2"), 8);
  EXPECT_EQ(got.Text("data_set"), kDataSet);
  EXPECT_EQ(got.Text("id1").substr(0, 2), "c0");
  DSLocateReply where;
  ASSERT_TRUE(ReadLocateReply(std::span(reply).first(n), where));
  EXPECT_EQ(where.availability, 0u);
  // The negative value shows that this field is read as signed.
  EXPECT_EQ(where.secondValue, -77);
  EXPECT_EQ(where.serverPath, u"D:\\Log\\Set\\F009.kld");

  std::vector<uint8_t> info(kDSLoggingFileInfoLength);
  ASSERT_GT(BuildLoggingFileInfoRequest(info, {kDSVersion90, 2}, where.serverPath), 0u);
  ASSERT_EQ(Exchange(c, info, kDSLoggingFileInfoLength, reply, n), ExchangeStatus::kOk);
  SFileSrvDataFileInfo record;
  ASSERT_TRUE(ReadLoggingFileInfoReply(std::span(reply).first(n), record));
  EXPECT_EQ(record.size, 2000u);

  std::vector<uint8_t> read(kDSReadLoggingChunkLength);
  ASSERT_GT(BuildReadLoggingChunkRequest(read, {kDSVersion90, 3}, where.serverPath, 100, 1999), 0u);
  ASSERT_EQ(Exchange(c, read, kDSReadLoggingChunkLength, reply, n), ExchangeStatus::kOk);
  got = Last();
  EXPECT_EQ(got.Int("marker"), 1);
  EXPECT_EQ(got.Int("first"), 100);
  // The body travels in the client's order: the path's units are little-endian on the wire.
  const std::vector<uint8_t> wire = gPeer->Bytes(static_cast<size_t>(got.Int("index")), true, 24, 4);
  EXPECT_EQ(wire, (std::vector<uint8_t>{'D', 0, ':', 0}));
  DSChunk ch;
  ASSERT_TRUE(ReadChunkReply(std::span(reply).first(n), ch));
  // Both ends of the range count: 1999 - 100 + 1 = 1900 bytes.
  EXPECT_EQ(ch.bytes.size(), 1900u);
  EXPECT_EQ(ch.bytes[0], test::PeerFileByte(12, 100));
}

// --- result codes, refusals and hostile replies ----------------------------------------------

TEST_F(PeerTest, AnErrorResultIsMappedAndTheReplyLeftAsReceived) {
  ASSERT_TRUE(gPeer->Script(kDSFileSize, "[{\"result\": 10}]"));
  CTcpClient c;
  ASSERT_TRUE(Connect(c));
  std::vector<uint8_t> buf(kDSFileSizeLength);
  ASSERT_GT(BuildFileSizeRequest(buf, {kDSVersion51, 0}, u"default.tkt"), 0u);
  std::vector<uint8_t> reply(kDSSmallReplyBuffer);
  size_t n = 0;
  // A result other than 0 is still a successful exchange. The status speaks only of the transport,
  // so callers have to look at ReplyResult as well.
  ASSERT_EQ(Exchange(c, buf, kDSFileSizeLength, reply, n), ExchangeStatus::kOk);
  EXPECT_EQ(n, 32u);
  EXPECT_EQ(LoadLE64(reply.data()), 32u) << "the length in host order";
  EXPECT_EQ(MapServerResult(ReplyResult(std::span(reply).first(n))), kDSResultNotAvailable);
  // With an error result only the length is converted. The reply id, 0x10000 plus the command, is
  // therefore still big-endian and would come out wrong if read like that of a successful reply.
  EXPECT_EQ(LoadBE32(reply.data() + 20), 0x10507u) << "every other field as received";
  EXPECT_TRUE(c.IsConnected());
}

TEST_F(PeerTest, NothingIsSentWhenTheCallerMayNotSend) {
  CTcpClient c;
  ASSERT_TRUE(Connect(c));
  std::vector<uint8_t> buf(24), reply(kDSSmallReplyBuffer);
  ASSERT_GT(BuildKeepAliveRequest(buf, {kDSVersion50, 0}), 0u);
  const std::vector<uint8_t> built = buf;
  // Calls ExchangeMessage directly because the fixture's helper works on a copy, and then an
  // untouched buffer would prove nothing.
  EXPECT_EQ(ExchangeMessage(c, buf.data(), 24, 24, reply.data(), reply.size(), false, kWaitMs),
            ExchangeStatus::kNotAllowed);
  EXPECT_EQ(buf, built) << "not even converted";
  // The next request goes through alone, so the peer saw nothing before it.
  size_t n = 0;
  ASSERT_EQ(Exchange(c, buf, 24, reply, n), ExchangeStatus::kOk);
  EXPECT_EQ(gPeer->Log().size(), 1u);
}

std::string HexOf(const std::vector<uint8_t>& b) { return Hex(b.data(), b.size()); }

// A reply header that announces `length` bytes, followed by `body` bytes.
std::string RawReply(uint64_t length, size_t body) {
  // The text holds the length field and `body` more bytes, so RawReply(20, 12) is a complete
  // message of the 20 bytes it announces. Such a case is refused for its length alone and not for
  // missing data.
  std::vector<uint8_t> r(8 + body, 0);
  StoreBE64(r.data(), length);
  // The reply id is written only when the bytes reach offset 24; a shorter reply has no room for
  // it.
  if (r.size() >= 24) StoreBE32(r.data() + 20, 0x10001);
  return HexOf(r);
}

// The statuses tell how far the reply got. Fewer than eight length bytes count as no reply, and a
// body that ends early as cut short. A length under 32 is bad and one above the 48-byte buffer too
// long. 2^63 must count as too long: taken as a signed number it would be negative and slip under
// the limit.
TEST_F(PeerTest, HostileRepliesFailTheExchangeAndCloseTheConnection) {
  struct Case {
    const char* name;
    std::string actions;
    size_t replyBuffer;
    ExchangeStatus status;
  } cases[] = {
      {"a length of 8", "[{\"raw\": \"" + RawReply(8, 0) + "\"}]", 48, ExchangeStatus::kBadLength},
      {"a length of 9", "[{\"raw\": \"" + RawReply(9, 1) + "\"}]", 48, ExchangeStatus::kBadLength},
      {"a length of 20", "[{\"raw\": \"" + RawReply(20, 12) + "\"}]", 48, ExchangeStatus::kBadLength},
      {"a length of 31", "[{\"raw\": \"" + RawReply(31, 23) + "\"}]", 48, ExchangeStatus::kBadLength},
      {"a length of zero", "[{\"raw\": \"" + RawReply(0, 0) + "\"}]", 48, ExchangeStatus::kBadLength},
      {"a length above the caller's buffer", "[{\"length\": 49}]", 48, ExchangeStatus::kTooLong},
      {"a length of 2^63", "[{\"raw\": \"" + RawReply(1ull << 63, 24) + "\"}]", 48, ExchangeStatus::kTooLong},
      {"a body cut short", "[{\"cut\": 20}]", 48, ExchangeStatus::kCutShort},
      {"a body that stops", "[{\"stall\": 20}]", 48, ExchangeStatus::kCutShort},
      {"more announced than sent", "[{\"length\": 40}]", 48, ExchangeStatus::kCutShort},
      {"silence", "[{\"silence\": true}]", 48, ExchangeStatus::kNoReply},
      {"a closed connection", "[{\"close\": true}]", 48, ExchangeStatus::kNoReply},
      {"a length cut short", "[{\"cut\": 5}]", 48, ExchangeStatus::kNoReply},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The log and any scripted answer of the previous case must be gone before the next one is
    // scripted.
    ASSERT_TRUE(gPeer->Clear());
    ASSERT_TRUE(gPeer->Script(kDSKeepAlive, c.actions));
    CTcpClient client;
    ASSERT_TRUE(Connect(client, false));
    std::vector<uint8_t> buf(24), reply(c.replyBuffer);
    ASSERT_GT(BuildKeepAliveRequest(buf, {kDSVersion50, 0}), 0u);
    size_t n = 0;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(Exchange(client, buf, 24, reply, n, kShortWaitMs), c.status);
    // A loose upper bound: it catches an exchange that hangs without failing on a slow machine.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
    EXPECT_FALSE(client.IsConnected());
  }
}

TEST_F(PeerTest, RepliesWhoseContentBreaksItsLayoutAreRefused) {
  // Files of 3,000,000 bytes are large enough for the chunk case below to get an answer above 1
  // MiB.
  ASSERT_TRUE(gPeer->Files(FilesJson(3, 3000000)));
  std::vector<std::u16string> names = {u"F00000.kld", u"F00001.kld", u"F00002.kld"};
  {
    // A count above the records that came.
    ASSERT_TRUE(gPeer->Script(kDSFileInfo, "[{\"extra_records\": 1}]"));
    CTcpClient c;
    ASSERT_TRUE(Connect(c));
    std::vector<uint8_t> buf(kDSFileInfoLength), reply(kDSFileInfoReplyBuffer);
    ASSERT_GT(BuildFileInfoRequest(buf, {kDSVersion50, 0}, names), 0u);
    size_t n = 0;
    // The record count is already needed while the reply is converted, so this fails inside the
    // exchange, which closes the connection. The listings below pass the exchange and are refused
    // only by their reader.
    EXPECT_EQ(Exchange(c, buf, kDSFileInfoLength, reply, n), ExchangeStatus::kMalformed);
    EXPECT_FALSE(c.IsConnected());
  }
  {
    // A listing whose count is above its names, or whose names leave the download folder.
    for (const std::string& action :
         {std::string("{\"count\": 5}"), std::string("{\"names\": \"F00000.kld|../F00001.kld\"}"),
          std::string("{\"names\": \"F00000.kld|/etc/passwd\"}"),
          std::string("{\"names\": \"F00000.kld|F\\u0001.kld\"}"),
          std::string("{\"names\": \"F00000.kld\\u0000|F00001.kld\", \"count\": 2}")}) {
      SCOPED_TRACE(action);
      ASSERT_TRUE(gPeer->Script(kDSListFiles, "[" + action + "]"));
      CTcpClient c;
      ASSERT_TRUE(Connect(c));
      std::vector<uint8_t> buf(kDSListFilesLength), reply(kDSListReplyLength);
      ASSERT_GT(BuildListFilesRequest(buf, {kDSVersion50, 0}, false), 0u);
      size_t n = 0;
      ASSERT_EQ(Exchange(c, buf, kDSListFilesLength, reply, n), ExchangeStatus::kOk);
      std::vector<std::u16string> listed;
      EXPECT_FALSE(ReadListReply(std::span(reply).first(n), listed));
      // One bad name refuses the whole listing. Good names that came before it must not be left in
      // the output, where a caller might use them.
      EXPECT_TRUE(listed.empty());
    }
  }
  {
    // A chunk that claims more bytes than it carries, and one above 1 MiB.
    ASSERT_TRUE(gPeer->Script(kDSReadChunk, "[{\"chunk_bytes\": 10}]"));
    CTcpClient c;
    ASSERT_TRUE(Connect(c));
    std::vector<uint8_t> buf(kDSReadChunkLength), reply(kDSChunkReplyBuffer);
    ASSERT_GT(BuildReadChunkRequest(buf, {kDSVersion50, 0}, u"F00000.kld", 0, 99), 0u);
    size_t n = 0;
    ASSERT_EQ(Exchange(c, buf, kDSReadChunkLength, reply, n), ExchangeStatus::kOk);
    DSChunk ch;
    EXPECT_FALSE(ReadChunkReply(std::span(reply).first(n), ch));

    // The connection is still open, since the claim above was refused by the reader and not by the
    // exchange. Now the answer itself outgrows the reply buffer, and that does close it.
    ASSERT_TRUE(gPeer->Set("\"chunk_limit\": 2000000"));
    ASSERT_GT(BuildReadChunkRequest(buf, {kDSVersion50, 1}, u"F00000.kld", 0, 2999999), 0u);
    EXPECT_EQ(Exchange(c, buf, kDSReadChunkLength, reply, n), ExchangeStatus::kTooLong);
    EXPECT_FALSE(c.IsConnected());
  }
  {
    // More than 500 records: too long for the reply buffer of 500, refused by the reader when
    // a larger buffer takes them.
    ASSERT_TRUE(gPeer->Files(FilesJson(501)));
    const std::vector<std::u16string> many = FileNames(501);
    ASSERT_TRUE(gPeer->Set("\"info_batch\": 1000"));
    CTcpClient c;
    ASSERT_TRUE(Connect(c));
    std::vector<uint8_t> buf(kDSFileInfoLength), reply(kDSFileInfoReplyBuffer);
    ASSERT_GT(BuildFileInfoRequest(buf, {kDSVersion50, 0}, many), 0u);
    size_t n = 0;
    EXPECT_EQ(Exchange(c, buf, kDSFileInfoLength, reply, n), ExchangeStatus::kTooLong);
    // The refusal above closed the connection, so the second attempt needs a new one.
    ASSERT_TRUE(Connect(c));
    std::vector<uint8_t> large(kDSFileInfoReplyBuffer + kFileInfoRecordSize);
    ASSERT_GT(BuildFileInfoRequest(buf, {kDSVersion50, 1}, many), 0u);
    ASSERT_EQ(Exchange(c, buf, kDSFileInfoLength, large, n), ExchangeStatus::kOk);
    // Room for 501 records, so the parser's refusal comes from its own limit and not from a full
    // output. The count stays 0, which means no partial result is offered.
    std::vector<SFileSrvDataFileInfo> records(kDSMaxInfoRecords + 1);
    size_t count = 0;
    bool more = false;
    EXPECT_EQ(ParseFileInfoReply(std::span(large).first(n), records, count, more), kDSResultFailed);
    EXPECT_EQ(count, 0u);
  }
}

TEST_F(PeerTest, AReplyMustArriveWithinTheWaitPlusItsLengthAtTheFloorRate) {
  // The files are created once, before the loop. The Clear in each round empties the log and the
  // script but leaves them in place.
  ASSERT_TRUE(gPeer->Files(FilesJson(1, 100000)));
  struct Case {
    const char* name;
    uint32_t command;
    const char* actions;
    uint32_t waitMs;
    ExchangeStatus status;
    // The lower bounds show that the exchange really waited, the upper ones that it neither ran
    // into the full trickle of 3.2 s nor stayed far beyond its need.
    int minMs, maxMs;  // the time the exchange may take
  } cases[] = {
      // 32 bytes at 100 ms each would take 3.2 s; each wait alone is never more than 100 ms.
      {"a header trickled byte by byte", kDSKeepAlive, R"([{"trickle": 100}])", 1000, ExchangeStatus::kCutShort, 950,
       2500},
      // 100,048 bytes in 25 pieces over 1.25 s: slower than the wait, faster than the floor rate.
      {"a chunk arriving steadily above the floor rate", kDSReadChunk, R"([{"trickle": 50, "trickle_bytes": 4096}])",
       300, ExchangeStatus::kOk, 1000, 3300},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(gPeer->Clear());
    ASSERT_TRUE(gPeer->Script(c.command, c.actions));
    CTcpClient client;
    ASSERT_TRUE(Connect(client, c.command != kDSKeepAlive));
    // One pair of buffers serves both commands; the keep-alive uses just the first 24 bytes of the
    // request.
    std::vector<uint8_t> buf(kDSReadChunkLength), reply(kDSChunkReplyBuffer);
    const size_t length = c.command == kDSKeepAlive
                              ? BuildKeepAliveRequest(buf, {kDSVersion50, 0})
                              : BuildReadChunkRequest(buf, {kDSVersion50, 0}, u"F00000.kld", 0, 99999);
    ASSERT_GT(length, 0u);
    size_t n = 0;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(Exchange(client, buf, length, reply, n, c.waitMs), c.status);
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_GE(took, std::chrono::milliseconds(c.minMs));
    EXPECT_LT(took, std::chrono::milliseconds(c.maxMs));
    EXPECT_EQ(client.IsConnected(), c.status == ExchangeStatus::kOk);
  }
  // The time allowed is the wait plus the reply's length at the floor rate, rounded up to whole
  // milliseconds: 32 bytes add 1 ms to 1000. With the default wait of 30,000 ms, a full chunk
  // buffer is given 32,002 ms more.
  EXPECT_EQ(ReplyDeadlineMs(1000, 32), 1001u);
  EXPECT_EQ(ReplyDeadlineMs(kDataServerWaitMs, kDSChunkReplyBuffer), 62002u);
}

TEST_F(PeerTest, ASilentPeerFailsTheExchangeAfterTheDefaultWait) {
  ASSERT_TRUE(gPeer->Script(kDSKeepAlive, "[{\"silence\": true}]"));
  CTcpClient c;
  ASSERT_TRUE(Connect(c, false));
  std::vector<uint8_t> buf(24), reply(kDSSmallReplyBuffer);
  ASSERT_GT(BuildKeepAliveRequest(buf, {kDSVersion50, 0}), 0u);
  const auto start = std::chrono::steady_clock::now();
  // The wait is left out so that the default applies, which makes this test take about half a
  // minute. The lower bound sits 500 ms under the default to allow for timer differences.
  EXPECT_EQ(ExchangeMessage(c, buf.data(), 24, 24, reply.data(), reply.size(), true), ExchangeStatus::kNoReply);
  const auto waited = std::chrono::steady_clock::now() - start;
  EXPECT_GE(waited, std::chrono::milliseconds(29500));
  EXPECT_LT(waited, std::chrono::seconds(90)) << "30,000 ms, not 30,000 s";
}

}  // namespace
}  // namespace ost
