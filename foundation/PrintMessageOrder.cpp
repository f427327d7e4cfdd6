#include "foundation/PrintMessageOrder.h"

#include <array>

#include "foundation/ByteOrder.h"

namespace ost {
namespace {

// Walks a record field by field and swaps each field that lies wholly inside the buffer. The
// first field that does not fit stops the walk; ok() then answers false.
class FieldSwapper {
 public:
  FieldSwapper(uint8_t* data, size_t size) : p_(data), size_(size) {}

  bool ok() const { return ok_; }
  size_t pos() const { return pos_; }
  size_t remaining() const { return size_ - pos_; }
  uint8_t* cursor() const { return p_ + pos_; }

  FieldSwapper& u64() {
    if (take(8)) Ntoh64InPlace(p_ + pos_ - 8);
    return *this;
  }
  FieldSwapper& u32(size_t count = 1) {
    for (size_t i = 0; i < count && take(4); ++i) Swap32InPlace(p_ + pos_ - 4);
    return *this;
  }
  FieldSwapper& u16(size_t count = 1) {
    for (size_t i = 0; i < count && take(2); ++i) Swap16InPlace(p_ + pos_ - 2);
    return *this;
  }
  FieldSwapper& skip(size_t n) {
    take(n);
    return *this;
  }
  // Record converters that walk on from here (the caller checks the room first).
  void advance(size_t n) { pos_ += n; }

 private:
  bool take(size_t n) {
    if (!ok_ || n > remaining()) {
      ok_ = false;
      return false;
    }
    pos_ += n;
    return true;
  }

  uint8_t* p_;
  size_t size_;
  size_t pos_ = 0;
  bool ok_ = true;
};

// Shapes the records are made of.
void SystemTimeShape(FieldSwapper& w) { w.u16(8); }
void ReplyHeaderShape(FieldSwapper& w) { w.u64().u32(6); }

bool ConvertErrorLogReply(uint8_t* data, size_t size, bool countIsBigEndian) {
  FieldSwapper w(data, size);
  ReplyHeaderShape(w);
  if (!w.ok() || w.remaining() < 4) return false;
  const uint32_t count = countIsBigEndian ? LoadBE32(w.cursor()) : LoadLE32(w.cursor());
  w.u32();
  w.skip(4);  // padding before the first record
  if (!w.ok()) return false;
  if (count == 0) return true;
  // A count with the top bit set is not a record count; nor is one the buffer cannot hold.
  if (count >= 0x80000000u || count > w.remaining() / kPrintTaskErrorRecordSize) return false;
  for (uint32_t i = 0; i < count; ++i) {
    ConvertPrintTaskErrorRecord(w.cursor(), kPrintTaskErrorRecordSize);
    w.advance(kPrintTaskErrorRecordSize);
  }
  return true;
}

constexpr std::array<PrintMessageConverterRow, 4> kRequestRows{{
    {kPrintRequestKeepAlive, kPrintProtocolVersion1, ConvertPrintRequestHeader},
    {kPrintRequestStatus, kPrintProtocolVersion1, ConvertPrintRequestHeader},
    {kPrintRequestErrorLog, kPrintProtocolVersion1, ConvertPrintRequestHeader},
    {kPrintRequestResetCaches, kPrintProtocolVersion1, ConvertPrintRequestHeader},
}};

constexpr std::array<PrintMessageConverterRow, 4> kReplyToNetworkRows{{
    {kPrintReplyKeepAlive, kPrintProtocolVersion1, ConvertPrintReplyHeader},
    {kPrintReplyStatus, kPrintProtocolVersion1, ConvertPrintStatusReply},
    {kPrintReplyErrorLog, kPrintProtocolVersion1, ConvertPrintErrorLogReplyToNetwork},
    {kPrintReplyResetCaches, kPrintProtocolVersion1, ConvertPrintReplyHeader},
}};

constexpr std::array<PrintMessageConverterRow, 4> kReplyToHostRows{{
    {kPrintReplyKeepAlive, kPrintProtocolVersion1, ConvertPrintReplyHeader},
    {kPrintReplyStatus, kPrintProtocolVersion1, ConvertPrintStatusReply},
    {kPrintReplyErrorLog, kPrintProtocolVersion1, ConvertPrintErrorLogReplyToHost},
    {kPrintReplyResetCaches, kPrintProtocolVersion1, ConvertPrintReplyHeader},
}};

}  // namespace

// A whole header is the frame's; a cut one converts the whole fields it holds.
bool ConvertPrintRequestHeader(uint8_t* data, size_t size) {
  if (size >= kRequestHeaderSize) {
    ConvertRequestHeader(data);
    return true;
  }
  FieldSwapper w(data, size);
  w.u64().u32(3);
  return false;
}

bool ConvertPrintReplyHeader(uint8_t* data, size_t size) {
  if (size >= kReplyHeaderSize) {
    ConvertResponseHeader(data);
    return true;
  }
  FieldSwapper w(data, size);
  ReplyHeaderShape(w);
  return false;
}

bool ConvertPrintStatusReply(uint8_t* data, size_t size) {
  FieldSwapper w(data, size);
  ReplyHeaderShape(w);
  w.u32(2);  // the reply's own two words
  w.u32(2);  // the status body
  return w.ok();
}

bool ConvertPrintTaskErrorRecord(uint8_t* data, size_t size) {
  FieldSwapper w(data, size);
  w.u32().u32();
  SystemTimeShape(w);
  w.u16(32).u16(260);
  return w.ok();
}

bool ConvertPrintErrorLogReplyToNetwork(uint8_t* data, size_t size) { return ConvertErrorLogReply(data, size, false); }

bool ConvertPrintErrorLogReplyToHost(uint8_t* data, size_t size) { return ConvertErrorLogReply(data, size, true); }

std::span<const PrintMessageConverterRow> PrintMessageConverterTable(PrintOrderDirection direction) {
  switch (direction) {
    case PrintOrderDirection::RequestHostToNetwork:
    case PrintOrderDirection::RequestNetworkToHost: return kRequestRows;
    case PrintOrderDirection::ReplyHostToNetwork: return kReplyToNetworkRows;
    case PrintOrderDirection::ReplyNetworkToHost: return kReplyToHostRows;
  }
  return {};
}

PrintMessageConverter FindPrintMessageConverter(std::span<const PrintMessageConverterRow> rows, uint32_t messageId,
                                                uint32_t version) {
  const PrintMessageConverterRow* row = SelectConverterRow(rows, messageId, version);
  return row ? row->convert : nullptr;
}

PrintOrderResult ConvertPrintMessage(PrintOrderDirection direction, uint32_t messageId, uint32_t version, uint8_t* data,
                                     size_t size) {
  PrintMessageConverter convert = FindPrintMessageConverter(PrintMessageConverterTable(direction), messageId, version);
  if (!convert) return PrintOrderResult::NoConverter;
  return convert(data, size) ? PrintOrderResult::Converted : PrintOrderResult::Incomplete;
}

}  // namespace ost
