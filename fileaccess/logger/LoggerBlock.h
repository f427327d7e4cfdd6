// Pieces shared by the block classes of the two logger formats (FENLOGGER and FEN32Plus): the
// block errors, reading a block body out of the file's bytes (whose fields are read through the
// bounded reader), and the conversions from file numbers to record values.
//
// Neither format has headers, checksums or scrambling on its blocks: a block is a run of bytes
// at an offset the file names (FENLOGGER) or that follows from the counts before it
// (FEN32Plus). All numbers are little-endian.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "fileaccess/FATime.h"
#include "fileaccess/FileAccessRecords.h"
#include "fileaccess/ReaderHelpers.h"
#include "foundation/ByteView.h"

namespace ost {

// Block errors of both logger formats. Blocks never answer anything else.
enum LoggerBlockError : uint16_t {
  kLoggerBlockOk = 0,
  kLoggerBlockNoMemory = 1,  // the body could not be allocated
  kLoggerBlockShort = 2,     // the file ended before the body, or a record or field lies
                             // outside the body that should hold it, or a count or size of
                             // the body cannot be what it says
  kLoggerBlockIndex = 3,     // index out of range, or no such entry
  kLoggerBlockAbsent = 4,    // field absent in this format version
  // The translators also take 5, a range outside the data, which the blocks themselves never
  // answer.
  kLoggerBlockRange = 5,
};

// Reader result of a logger block error: kLoggerBlockOk -> kFaOk; no memory, short and absent ->
// kFaReadFailure; index and range -> kFaIndexOutOfRange; any other -> kFaBadArgument.
int32_t TranslateLoggerBlockError(uint16_t blockError);

// Alarm bit 0-3 as the alarm number of its level: 1, 2, 4, 8; any other -> -1.
int32_t TranslateLoggerAlarmLevel(int32_t bit);

// How a block takes its body out of the file's bytes: as a copy it owns, or as a view of the
// bytes, which must then outlive the block.
enum class LoggerBody { Copy, View };

// What the blocks of both formats hold: the block id, the format version, where the body lies
// in the file and the body itself, which the block owns or views. A block reads its body once
// (Read) and decodes fields from it on request.
class CLoggerBlock {
 public:
  CLoggerBlock(int16_t id, uint16_t version, uint64_t offset, uint64_t size)
      : id_(id), version_(version), offset_(offset), size_(size) {}
  virtual ~CLoggerBlock() = default;
  CLoggerBlock(const CLoggerBlock&) = delete;
  CLoggerBlock& operator=(const CLoggerBlock&) = delete;

  // Takes the body out of the file's bytes (copied: kLoggerBlockNoMemory; kLoggerBlockShort when
  // the file ends before the body's end), then Parse.
  uint16_t Read(std::span<const uint8_t> file, LoggerBody how = LoggerBody::Copy);
  // Checks and decodes what the body's lookups rely on; the base does nothing.
  virtual uint16_t Parse() { return kLoggerBlockOk; }

  int16_t Id() const { return id_; }
  uint16_t Version() const { return version_; }
  uint64_t Offset() const { return offset_; }
  uint64_t Size() const { return size_; }
  std::span<const uint8_t> Body() const { return body_; }

 protected:
  // The body through the bounded reader (all numbers little-endian).
  ByteReader Fields() const { return ByteReader(body_); }

 private:
  int16_t id_;
  uint16_t version_;
  uint64_t offset_;
  uint64_t size_;
  std::vector<uint8_t> owned_;     // the body when copied
  std::span<const uint8_t> body_;  // the body, copied or viewed
};

// The view of `size` bytes at `offset` of `bytes` when they lie inside; else an empty span and
// false. Offsets and sizes are 64-bit so that products of file counts cannot wrap.
bool LoggerSlice(std::span<const uint8_t> bytes, uint64_t offset, uint64_t size, std::span<const uint8_t>& out);

// A time of the records from whole seconds and a millisecond count: {seconds, milliseconds,
// 1000}, the milliseconds kept as the fraction as they are (a full second stays 1000/1000).
// Only a millisecond count that does not fit the fraction has its whole seconds carried.
SFATime LoggerMillisecondTime(int64_t seconds, int64_t milliseconds);

// A floating-point number truncated toward zero into a 64-bit integer, saturated at the ends of
// the range; NaN gives 0. (The 32-bit form, TruncateToInt32, is a helper of every reader.)
int64_t TruncateToInt64(double value);
// A 64-bit number saturated into 32 bits.
int32_t SaturateToInt32(int64_t value);

// A channel place of a display group as both logger readers report it.
struct LoggerGroupPlace {
  int32_t channelNumber = -1;
  int32_t placeFlag = 0;
  double spanLow = 0;
  double spanHigh = 0;
  int32_t zoneLower = 0;
  int32_t zoneUpper = 0;
  int32_t mark1Shown = 0;
  double mark1Position = 0;
  int32_t mark2Shown = 0;
  double mark2Position = 0;
  uint32_t displaySettings = 0;
  int32_t displayFlag = 0;
  int32_t logDisplay = 0;
  int32_t twoValued = 0;
};

// The fields that the channel places of both formats share by name.
template <class Place>
LoggerGroupPlace LoggerPlaceOf(const Place& p) {
  LoggerGroupPlace place;
  place.spanLow = p.spanLow;
  place.spanHigh = p.spanHigh;
  place.zoneLower = p.markRangeLower;
  place.zoneUpper = p.markRangeUpper;
  place.mark1Shown = p.mark1Shown;
  place.mark1Position = p.mark1Position;
  place.mark2Shown = p.mark2Shown;
  place.mark2Position = p.mark2Position;
  place.displaySettings = static_cast<uint32_t>(p.displaySettings);
  place.displayFlag = p.displayInformation;
  return place;
}

// Fills a group channel record from a place: the span, the display zone, the four trip lines
// (the file's two, and two quarter lines of the span that are not shown), the display settings
// word as the channel colour, and the constant fields the logger formats have no data for.
void FillLoggerGroupChannel(const LoggerGroupPlace& place, _SFAGroupChannelInfo& info);

// Stores a raw value of `width` bytes (2 or 4), little-endian, as ReadChannelValues delivers it.
void StoreLoggerValue(uint8_t* out, size_t width, int32_t value);

}  // namespace ost
