#include "fileaccess/logger/LoggerBlock.h"

#include <cmath>
#include <limits>
#include <new>

#include "fileaccess/IFileAccess.h"

namespace ost {

uint16_t CLoggerBlock::Read(std::span<const uint8_t> file, LoggerBody how) {
  std::span<const uint8_t> bytes;
  if (!LoggerSlice(file, offset_, size_, bytes)) return kLoggerBlockShort;
  if (how == LoggerBody::View) {
    owned_.clear();
    body_ = bytes;
    return Parse();
  }
  try {
    owned_.assign(bytes.begin(), bytes.end());
  } catch (const std::bad_alloc&) {
    owned_.clear();
    body_ = {};
    return kLoggerBlockNoMemory;
  }
  body_ = owned_;
  return Parse();
}

int32_t TranslateLoggerBlockError(uint16_t blockError) {
  switch (blockError) {
    case kLoggerBlockOk: return kFaOk;
    case kLoggerBlockNoMemory:
    case kLoggerBlockShort:
    case kLoggerBlockAbsent: return kFaReadFailure;
    case kLoggerBlockIndex:
    case kLoggerBlockRange: return kFaIndexOutOfRange;
    default: return kFaBadArgument;
  }
}

int32_t TranslateLoggerAlarmLevel(int32_t bit) {
  switch (bit) {
    case 0: return 1;
    case 1: return 2;
    case 2: return 4;
    case 3: return 8;
    default: return -1;
  }
}

bool LoggerSlice(std::span<const uint8_t> bytes, uint64_t offset, uint64_t size, std::span<const uint8_t>& out) {
  out = {};
  if (offset > bytes.size() || size > bytes.size() - offset) return false;
  out = bytes.subspan(static_cast<size_t>(offset), static_cast<size_t>(size));
  return true;
}

SFATime LoggerMillisecondTime(int64_t seconds, int64_t milliseconds) {
  if (milliseconds >= std::numeric_limits<int32_t>::min() && milliseconds <= std::numeric_limits<int32_t>::max())
    return SFATime{seconds, static_cast<int32_t>(milliseconds), 1000};
  return SFATime{seconds + milliseconds / 1000, static_cast<int32_t>(milliseconds % 1000), 1000};
}

int64_t TruncateToInt64(double value) {
  if (std::isnan(value)) return 0;
  // 2^63 is exact as a double; anything at or beyond it saturates.
  if (value >= 9223372036854775808.0) return std::numeric_limits<int64_t>::max();
  if (value <= -9223372036854775808.0) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(value);
}

int32_t SaturateToInt32(int64_t value) {
  if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (value < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(value);
}

void FillLoggerGroupChannel(const LoggerGroupPlace& place, _SFAGroupChannelInfo& info) {
  const double lower = place.spanLow;
  const double upper = place.spanHigh;
  const double quarter = (upper - lower) / 4;
  info.channelNumber = place.channelNumber;
  info.placeFlag = place.placeFlag;
  info.spanLower = lower;
  info.spanUpper = upper;
  info.zoneLower = place.zoneLower;
  info.zoneUpper = place.zoneUpper;
  info.marks[0] = {place.mark1Shown, 0x020000FFu, place.mark1Position};
  info.marks[1] = {place.mark2Shown, 0x02FF0000u, place.mark2Position};
  info.marks[2] = {0, 0x020080FFu, upper - quarter};
  info.marks[3] = {0, 0x02FF8000u, lower + quarter};
  info.channelColor = place.displaySettings;
  info.displayFlag = place.displayFlag;
  info.logDisplay = place.logDisplay;
  info.twoValuedSetting = place.twoValued;
  info.displayValue = -1;
  info.extraFlag = 0;
  info.extraCode = 0;
  info.extraText[0] = 0;
  info.displayFactor = 1.0;
  info.displayByte = 0;
}

void StoreLoggerValue(uint8_t* out, size_t width, int32_t value) {
  ByteWriter w = ByteWriter::Over({out, width == 2 ? size_t{2} : size_t{4}});
  if (width == 2)
    w.u16At(0, static_cast<uint16_t>(value));
  else
    w.u32At(0, static_cast<uint32_t>(value));
}

}  // namespace ost
