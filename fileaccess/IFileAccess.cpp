/*
 * Holds what readers of every format can share: default forms of the batched reads and of the
 * comment texts, the conversion of a message to its Ex form, and the status code texts. The
 * defaults call back into the reader's own virtual reads, so a format that implements the single
 * queries gets the combined ones from them. Result codes pass through to the caller, and
 * kFaNotSupported leaves the caller's record as it was.
 */
#include "fileaccess/IFileAccess.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <new>
#include <vector>

namespace ost {

void ReadChannelScansOneByOne(IFileAccess& reader, int32_t firstScan, int32_t scanCount, SFAChannelScans& c) {
  if (c.codes) c.codesResult = reader.ReadStatusCodes(c.channel, firstScan, scanCount, c.codes, &c.codesRead);
  if (c.values) c.valuesResult = reader.ReadChannelValues(c.channel, firstScan, scanCount, c.values, &c.valuesRead);
  if (c.kinds) c.kindsResult = reader.ReadChannelStatusKinds(c.channel, firstScan, scanCount, c.kinds, &c.kindsRead);
  // The first stream alone decides whether split values are wanted; a second one without it is
  // ignored.
  const bool streams = c.valueStreams[0] != nullptr;
  if (!c.codeBytes && !streams) return;
  // The other forms, made from the single reads: a work buffer of the scans asked, with room
  // for two values a scan of 8 bytes, the most a read gives whatever the caller says.
  const auto m = static_cast<size_t>(c.valuesPerScan == 2 ? 2 : 1);
  const auto width = static_cast<size_t>(c.valueBytes);
  const size_t n = scanCount > 0 ? static_cast<size_t>(scanCount) : 0;
  // A width above 8 would overrun the work buffer. A negative valueBytes turns into a huge
  // unsigned width and is refused here too.
  if (streams && (width < 1 || width > 8 || (m == 2 && !c.valueStreams[1]))) {
    c.valuesResult = kFaBadArgument;
    return;
  }
  std::vector<uint16_t> codes;
  std::vector<uint8_t> values;
  try {
    // For 100 scans this makes 201 codes and 1601 value bytes. The extra element keeps data()
    // non-null when no scans are asked.
    codes.resize(n * 2 + 1);
    values.resize(n * 2 * 8 + 1);
  } catch (const std::bad_alloc&) {
    if (c.codeBytes) c.codesResult = kFaBadArgument;
    if (streams) c.valuesResult = kFaBadArgument;
    return;
  }
  // If `codes` was given as well, this second read replaces its result and count.
  if (c.codeBytes) {
    c.codesResult = reader.ReadStatusCodes(c.channel, firstScan, scanCount, codes.data(), &c.codesRead);
    if (c.codesResult == kFaOk) {
      // The reader's count is held between 0 and n, so a negative or too large one cannot lead the
      // loop outside the buffers.
      const size_t got = std::min(n, static_cast<size_t>(std::max(c.codesRead, 0)));
      // Codes 0-10 fit in 4 bits: the pair 1 and 10 packs to 0xA1, the first value in the low
      // half.
      for (size_t s = 0; s < got; ++s)
        c.codeBytes[s] =
            static_cast<uint8_t>(m == 2 ? (codes[2 * s] & 0x0F) | ((codes[2 * s + 1] & 0x0F) << 4) : codes[s] & 0x0F);
    }
  }
  if (streams) {
    c.valuesResult = reader.ReadChannelValues(c.channel, firstScan, scanCount, values.data(), &c.valuesRead);
    if (c.valuesResult == kFaOk) {
      const size_t got = std::min(n, static_cast<size_t>(std::max(c.valuesRead, 0)));
      // Splits interleaved values: with two 2-byte values a scan, the second value of scan 3 goes
      // from byte 14 to byte 6 of stream 1.
      for (size_t s = 0; s < got; ++s)
        for (size_t t = 0; t < m; ++t) std::memcpy(c.valueStreams[t] + s * width, &values[(s * m + t) * width], width);
    }
  }
}

void IFileAccess::ReadChannelsOfScans(int32_t firstScan, int32_t scanCount, SFAChannelScans* channels,
                                      int32_t channelCount) {
  if (!channels) return;
  // Each channel carries its own results, so a failure in one does not stop those after it.
  for (int32_t i = 0; i < channelCount; ++i) ReadChannelScansOneByOne(*this, firstScan, scanCount, channels[i]);
}

int32_t IFileAccess::GetBatchCommentTexts(int32_t index, _SFABatchComment* comment) {
  const int32_t r = GetBatchComment(index, comment);
  // An answer of kFaNotSupported leaves the record untouched.
  if (comment && r != kFaNotSupported) comment->time = SFATime{};
  return r;
}

int32_t LowestGroupBit(uint64_t mask) {
  // Without this test a zero mask would give 64 and a full one group 0. Otherwise the index is
  // 0-based: mask 0b1100 gives 2.
  if (mask == 0 || mask == ~uint64_t{0}) return -1;
  return std::countr_zero(mask);
}

void FillMessageEx(const _SFAMessageInfo& message, _SFAMessageInfoEx* messageEx) {
  if (messageEx == nullptr) return;
  _SFAMessageInfoEx& ex = *messageEx;
  ClearRecord(ex);
  ex.messageNumber = message.messageNumber;
  ex.entryIndex = message.entryIndex;
  ex.scanTime = message.scanTime;
  ex.cause = message.cause;
  ex.scanNumber = message.scanNumber;
  ex.writtenTime = message.writtenTime;
  // The sizes are those of the Ex arrays, so the source arrays must be at least as long.
  std::memcpy(ex.text, message.text, sizeof ex.text);
  std::memcpy(ex.user, message.user, sizeof ex.user);
  ex.groupNumber = LowestGroupBit(static_cast<uint64_t>(message.groupMask));
  ex.entryValue = message.entryValue;
  ex.storedGroupNumber = message.storedGroupNumber;
  ex.messageValue = message.messageValue;
}

int32_t GetMessageExFromMessage(IFileAccess& reader, int32_t index, _SFAMessageInfoEx* messageEx) {
  if (messageEx == nullptr) return kFaBadArgument;
  _SFAMessageInfo message;
  // Cleared before the call, so that a GetMessage that fails without writing cannot pass stray
  // stack contents on to the caller.
  ClearRecord(message);
  const int32_t result = reader.GetMessage(index, &message);
  // 'Not supported' leaves the caller's record alone, as every answer of that kind does.
  if (result != kFaNotSupported) FillMessageEx(message, messageEx);
  return result;
}

const char16_t* StatusCodeText(int32_t code) {
  // Indexed by FaStatusCode, so the order must follow that enum. A code with bit 8 set, as
  // ReadStatusCodesEx can give, lies outside the range and gets the empty text.
  static const char16_t* const kTexts[] = {u"NORMAL",  u"+OVER",     u"-OVER",   u"SKIP",    u"ILLEGAL", u"LACK",
                                           u"INVALID", u"BLACK OUT", u"UNKNOWN", u"BURNOUT", u"BURNOUT"};
  return code >= kFaStatusNormal && code <= kFaStatusNoData ? kTexts[code] : u"";
}

}  // namespace ost
