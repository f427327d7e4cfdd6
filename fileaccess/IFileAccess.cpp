#include "fileaccess/IFileAccess.h"

#include <bit>
#include <cstring>

namespace ost {

void ReadChannelScansOneByOne(IFileAccess& reader, int32_t firstScan, int32_t scanCount, SFAChannelScans& c) {
  if (c.codes) c.codesResult = reader.ReadStatusCodes(c.channel, firstScan, scanCount, c.codes, &c.codesRead);
  if (c.values) c.valuesResult = reader.ReadChannelValues(c.channel, firstScan, scanCount, c.values, &c.valuesRead);
  if (c.kinds) c.kindsResult = reader.ReadChannelStatusKinds(c.channel, firstScan, scanCount, c.kinds, &c.kindsRead);
}

void IFileAccess::ReadChannelsOfScans(int32_t firstScan, int32_t scanCount, SFAChannelScans* channels,
                                      int32_t channelCount) {
  if (!channels) return;
  for (int32_t i = 0; i < channelCount; ++i) ReadChannelScansOneByOne(*this, firstScan, scanCount, channels[i]);
}

int32_t LowestGroupBit(uint64_t mask) {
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
  ClearRecord(message);
  const int32_t result = reader.GetMessage(index, &message);
  // 'Not supported' leaves the caller's record alone, as every answer of that kind does.
  if (result != kFaNotSupported) FillMessageEx(message, messageEx);
  return result;
}

const char16_t* StatusCodeText(int32_t code) {
  static const char16_t* const kTexts[] = {u"NORMAL",  u"+OVER",     u"-OVER",   u"SKIP",    u"ILLEGAL", u"LACK",
                                           u"INVALID", u"BLACK OUT", u"UNKNOWN", u"BURNOUT", u"BURNOUT"};
  return code >= kFaStatusNormal && code <= kFaStatusNoData ? kTexts[code] : u"";
}

}  // namespace ost
