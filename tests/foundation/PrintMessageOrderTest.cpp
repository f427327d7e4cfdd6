#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/ByteOrder.h"
#include "foundation/ByteView.h"
#include "foundation/PrintMessageOrder.h"

namespace ost {
namespace {

// A message described field by field, written once in host order and once in network order.
struct Field {
  int width;  // 2, 4 or 8 bytes; 0 for four raw bytes that are never converted
  uint64_t value;
};

class MessageBuilder {
 public:
  MessageBuilder& u16(uint16_t v) {
    fields_.push_back({2, v});
    return *this;
  }
  MessageBuilder& u32(uint32_t v) {
    fields_.push_back({4, v});
    return *this;
  }
  MessageBuilder& u64(uint64_t v) {
    fields_.push_back({8, v});
    return *this;
  }
  MessageBuilder& raw4(uint32_t v) {
    fields_.push_back({0, v});
    return *this;
  }

  MessageBuilder& requestHeader(uint32_t command) {
    return u64(0x0102030405060708ull).u32(kPrintProtocolVersion1).u32(0x0A0B0C0D).u32(command).raw4(0xDDCCBBAA);
  }
  MessageBuilder& replyHeader(uint32_t seed) {
    u64(0x1112131415161718ull + seed);
    for (uint32_t i = 0; i < 6; ++i) u32(0x21222324u + seed * 0x100 + i);
    return *this;
  }
  MessageBuilder& taskErrorRecord(uint32_t seed) {
    u32(0x31323334u + seed).u32(0x41424344u + seed);
    for (uint16_t i = 0; i < 8; ++i) u16(static_cast<uint16_t>(2024 + i + seed));  // SYSTEMTIME
    for (uint16_t i = 0; i < 32; ++i) u16(static_cast<uint16_t>(0x0400 + i));      // setting name
    for (uint16_t i = 0; i < 260; ++i) u16(static_cast<uint16_t>(0x3000 + i));     // path
    return *this;
  }

  // The bytes in host order (bigEndian false) or on the wire (true). With `convertedUpTo`, the
  // fields that end within that many bytes are in network order and the rest in host order:
  // what a converter leaves behind in a buffer of that size.
  std::vector<uint8_t> bytes(bool bigEndian, size_t convertedUpTo = SIZE_MAX) const {
    ByteWriter w;
    for (const auto& f : fields_) {
      const size_t end = w.size() + (f.width ? f.width : 4);
      w.setBigEndian(bigEndian && end <= convertedUpTo);
      switch (f.width) {
        case 2: w.u16(static_cast<uint16_t>(f.value)); break;
        case 4: w.u32(static_cast<uint32_t>(f.value)); break;
        case 8: w.u64(f.value); break;
        default: {
          uint8_t raw[4];
          StoreLE32(raw, static_cast<uint32_t>(f.value));
          w.bytes(raw, 4);
        }
      }
    }
    return w.take();
  }

 private:
  std::vector<Field> fields_;
};

MessageBuilder RequestMessage(uint32_t id) { return MessageBuilder().requestHeader(id); }

MessageBuilder ReplyMessage(uint32_t id, uint32_t records = 2) {
  MessageBuilder m;
  m.replyHeader(id);
  if (id == kPrintReplyStatus) m.u32(0x51525354).u32(0x61626364).u32(0x71727374).u32(0x81828384);
  if (id == kPrintReplyErrorLog) {
    m.u32(records).raw4(0);
    for (uint32_t i = 0; i < records; ++i) m.taskErrorRecord(i);
  }
  return m;
}

struct Direction {
  PrintOrderDirection toNetwork, toHost;
};
constexpr Direction kRequests{PrintOrderDirection::RequestHostToNetwork, PrintOrderDirection::RequestNetworkToHost};
constexpr Direction kReplies{PrintOrderDirection::ReplyHostToNetwork, PrintOrderDirection::ReplyNetworkToHost};

struct MessageCase {
  const char* name;
  uint32_t id;
  Direction direction;
  MessageBuilder message;
};

std::vector<MessageCase> EveryMessage() {
  return {
      {"keep-alive request", kPrintRequestKeepAlive, kRequests, RequestMessage(kPrintRequestKeepAlive)},
      {"status request", kPrintRequestStatus, kRequests, RequestMessage(kPrintRequestStatus)},
      {"error-log request", kPrintRequestErrorLog, kRequests, RequestMessage(kPrintRequestErrorLog)},
      {"reset request", kPrintRequestResetCaches, kRequests, RequestMessage(kPrintRequestResetCaches)},
      {"keep-alive reply", kPrintReplyKeepAlive, kReplies, ReplyMessage(kPrintReplyKeepAlive)},
      {"status reply", kPrintReplyStatus, kReplies, ReplyMessage(kPrintReplyStatus)},
      {"error-log reply", kPrintReplyErrorLog, kReplies, ReplyMessage(kPrintReplyErrorLog)},
      {"empty error-log reply", kPrintReplyErrorLog, kReplies, ReplyMessage(kPrintReplyErrorLog, 0)},
      {"reset reply", kPrintReplyResetCaches, kReplies, ReplyMessage(kPrintReplyResetCaches)},
  };
}

TEST(PrintMessageOrder, RecordSizes) {
  EXPECT_EQ(RequestMessage(1).bytes(false).size(), kPrintRequestHeaderSize);
  EXPECT_EQ(ReplyMessage(kPrintReplyKeepAlive).bytes(false).size(), kPrintReplyHeaderSize);
  EXPECT_EQ(ReplyMessage(kPrintReplyStatus).bytes(false).size(), kPrintStatusReplySize);
  EXPECT_EQ(MessageBuilder().taskErrorRecord(0).bytes(false).size(), kPrintTaskErrorRecordSize);
  EXPECT_EQ(ReplyMessage(kPrintReplyErrorLog, 3).bytes(false).size(),
            kPrintErrorLogReplyFixedSize + 3 * kPrintTaskErrorRecordSize);
}

TEST(PrintMessageOrder, EveryMessageGoesToTheWireAndBack) {
  for (const auto& c : EveryMessage()) {
    const auto host = c.message.bytes(false);
    const auto wire = c.message.bytes(true);
    auto buffer = host;
    EXPECT_EQ(ConvertPrintMessage(c.direction.toNetwork, c.id, kPrintProtocolVersion1, buffer.data(), buffer.size()),
              PrintOrderResult::Converted)
        << c.name;
    EXPECT_EQ(buffer, wire) << c.name;
    EXPECT_EQ(ConvertPrintMessage(c.direction.toHost, c.id, kPrintProtocolVersion1, buffer.data(), buffer.size()),
              PrintOrderResult::Converted)
        << c.name;
    EXPECT_EQ(buffer, host) << c.name;
  }
}

TEST(PrintMessageOrder, RequestHeaderOnTheWire) {
  auto b = RequestMessage(kPrintRequestStatus).bytes(false);
  ASSERT_EQ(ConvertPrintMessage(PrintOrderDirection::RequestHostToNetwork, kPrintRequestStatus, kPrintProtocolVersion1,
                                b.data(), b.size()),
            PrintOrderResult::Converted);
  const std::vector<uint8_t> expected = {
      0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08,  // length
      0x01, 0x00, 0x00, 0x00,                          // version
      0x0A, 0x0B, 0x0C, 0x0D,                          // sequence number
      0x00, 0x00, 0x00, 0x02,                          // command
      0xAA, 0xBB, 0xCC, 0xDD,                          // not converted
  };
  EXPECT_EQ(b, expected);
}

TEST(PrintMessageOrder, LaterVersionsUseTheFirstVersionsConverter) {
  auto b = RequestMessage(kPrintRequestKeepAlive).bytes(false);
  EXPECT_EQ(ConvertPrintMessage(PrintOrderDirection::RequestHostToNetwork, kPrintRequestKeepAlive, 0x02000000, b.data(),
                                b.size()),
            PrintOrderResult::Converted);
  EXPECT_EQ(b, RequestMessage(kPrintRequestKeepAlive).bytes(true));
}

TEST(PrintMessageOrder, UnlistedMessagesAreLeftAsTheyAre) {
  struct Case {
    const char* name;
    PrintOrderDirection direction;
    uint32_t id;
    uint32_t version;
  };
  const Case cases[] = {
      {"version below the first", PrintOrderDirection::RequestHostToNetwork, kPrintRequestStatus, 0x00FFFFFF},
      {"unknown request", PrintOrderDirection::RequestNetworkToHost, 5, kPrintProtocolVersion1},
      {"reply id in the request table", PrintOrderDirection::RequestHostToNetwork, kPrintReplyStatus,
       kPrintProtocolVersion1},
      {"request id in the reply table", PrintOrderDirection::ReplyNetworkToHost, kPrintRequestStatus,
       kPrintProtocolVersion1},
  };
  for (const auto& c : cases) {
    auto b = ReplyMessage(kPrintReplyStatus).bytes(false);
    const auto before = b;
    EXPECT_EQ(ConvertPrintMessage(c.direction, c.id, c.version, b.data(), b.size()), PrintOrderResult::NoConverter)
        << c.name;
    EXPECT_EQ(b, before) << c.name;
  }
}

bool ConverterA(uint8_t*, size_t) { return true; }
bool ConverterB(uint8_t*, size_t) { return true; }
bool ConverterC(uint8_t*, size_t) { return true; }

TEST(PrintMessageOrder, LookupTakesTheHighestMinimumVersionNotAboveTheMessage) {
  const PrintMessageConverterRow rows[] = {
      {7, 0x02000000, ConverterB},
      {7, 0x01000000, ConverterA},
      {7, 0x03000000, ConverterC},
      {8, 0x00000000, ConverterC},
  };
  EXPECT_EQ(FindPrintMessageConverter(rows, 7, 0x00FFFFFF), nullptr);
  EXPECT_EQ(FindPrintMessageConverter(rows, 7, 0x01000000), &ConverterA);
  EXPECT_EQ(FindPrintMessageConverter(rows, 7, 0x02800000), &ConverterB);
  EXPECT_EQ(FindPrintMessageConverter(rows, 7, 0x7FFFFFFF), &ConverterC);
  // Versions compare as signed numbers, as in the data server's tables: one rule for both.
  EXPECT_EQ(FindPrintMessageConverter(rows, 7, 0xFFFFFFFF), nullptr);
  EXPECT_EQ(FindPrintMessageConverter(rows, 8, 0), &ConverterC);
  EXPECT_EQ(FindPrintMessageConverter(rows, 9, 0x7FFFFFFF), nullptr);
}

// The wire form of an error-log reply whose count field says `count` while `records` records
// follow.
std::vector<uint8_t> ErrorLogOnTheWire(uint32_t count, uint32_t records) {
  auto b = ReplyMessage(kPrintReplyErrorLog, records).bytes(true);
  StoreBE32(b.data() + kPrintReplyHeaderSize, count);
  return b;
}

TEST(PrintMessageOrder, CountWithTheTopBitSetIsNotExpanded) {
  auto b = ErrorLogOnTheWire(0x80000001u, 2);
  const auto before = b;
  EXPECT_EQ(ConvertPrintMessage(PrintOrderDirection::ReplyNetworkToHost, kPrintReplyErrorLog, kPrintProtocolVersion1,
                                b.data(), b.size()),
            PrintOrderResult::Incomplete);
  const auto hostHeader = ReplyMessage(kPrintReplyErrorLog, 0).bytes(false);
  EXPECT_TRUE(std::equal(hostHeader.begin(), hostHeader.begin() + kPrintReplyHeaderSize, b.begin()));
  EXPECT_EQ(LoadLE32(b.data() + kPrintReplyHeaderSize), 0x80000001u);
  EXPECT_TRUE(
      std::equal(b.begin() + kPrintErrorLogReplyFixedSize, b.end(), before.begin() + kPrintErrorLogReplyFixedSize))
      << "the records stay as they came";
}

TEST(PrintMessageOrder, CountBeyondTheBufferIsNotExpanded) {
  for (uint32_t count : {3u, 0x7FFFFFFFu}) {
    auto b = ErrorLogOnTheWire(count, 2);
    const auto before = b;
    EXPECT_EQ(ConvertPrintMessage(PrintOrderDirection::ReplyNetworkToHost, kPrintReplyErrorLog, kPrintProtocolVersion1,
                                  b.data(), b.size()),
              PrintOrderResult::Incomplete)
        << count;
    EXPECT_EQ(LoadLE32(b.data() + kPrintReplyHeaderSize), count);
    EXPECT_TRUE(
        std::equal(b.begin() + kPrintErrorLogReplyFixedSize, b.end(), before.begin() + kPrintErrorLogReplyFixedSize))
        << count;
  }
  // The same guard holds on the way out.
  auto host = ReplyMessage(kPrintReplyErrorLog, 2).bytes(false);
  StoreLE32(host.data() + kPrintReplyHeaderSize, 0x80000001u);
  EXPECT_EQ(ConvertPrintMessage(PrintOrderDirection::ReplyHostToNetwork, kPrintReplyErrorLog, kPrintProtocolVersion1,
                                host.data(), host.size()),
            PrintOrderResult::Incomplete);
  EXPECT_EQ(LoadBE32(host.data() + kPrintReplyHeaderSize), 0x80000001u);
}

TEST(PrintMessageOrder, BytesAfterTheRecordsAreLeftAlone) {
  auto b = ErrorLogOnTheWire(1, 2);  // one record announced, room for two
  const auto before = b;
  EXPECT_EQ(ConvertPrintMessage(PrintOrderDirection::ReplyNetworkToHost, kPrintReplyErrorLog, kPrintProtocolVersion1,
                                b.data(), b.size()),
            PrintOrderResult::Converted);
  const size_t end = kPrintErrorLogReplyFixedSize + kPrintTaskErrorRecordSize;
  EXPECT_TRUE(std::equal(b.begin() + end, b.end(), before.begin() + end));
  const auto record = MessageBuilder().taskErrorRecord(0).bytes(false);
  EXPECT_TRUE(std::equal(record.begin(), record.end(), b.begin() + kPrintErrorLogReplyFixedSize));
}

// A buffer cut short anywhere converts the whole fields before the cut and nothing past it.
// Each buffer is allocated at its exact size so that a read or write past it is caught.
TEST(PrintMessageOrder, ShortBuffersAreNotOverrun) {
  for (const auto& c : EveryMessage()) {
    const auto host = c.message.bytes(false);
    for (size_t size = 0; size < host.size(); size += (size < 120 ? 1 : 97)) {
      auto buffer = std::make_unique<uint8_t[]>(size ? size : 1);
      std::copy(host.begin(), host.begin() + size, buffer.get());
      EXPECT_EQ(ConvertPrintMessage(c.direction.toNetwork, c.id, kPrintProtocolVersion1, buffer.get(), size),
                PrintOrderResult::Incomplete)
          << c.name << ", " << size << " bytes";
      // Error-log records are converted all together or not at all.
      const bool records = c.id == kPrintReplyErrorLog;
      const auto expected = c.message.bytes(true, records ? std::min(size, kPrintErrorLogReplyFixedSize) : size);
      EXPECT_TRUE(std::equal(buffer.get(), buffer.get() + size, expected.begin()))
          << c.name << ", " << size << " bytes";
    }
  }
}

}  // namespace
}  // namespace ost
