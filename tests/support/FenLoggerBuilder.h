// Lays out FENLOGGER files field by field from the format's tables, for tests and fuzz seeds.
//
// A file is described by FenLogFileFixture: tags, channel records, display groups and scans, with
// the settings of each format version. The builder writes the header, the block directory and
// the seven bodies (in reverse id order after the directory, so that no reader can rely on the
// order), puts the values of each version where that version keeps them and fills the places a
// version does not use with a marker byte, so a reader that reads a field of the wrong version
// gets nonsense. Every layout size can be overridden to build damaged files; FenLogImage tells
// where each body went, for patching bytes afterwards.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ost::test {

struct FenLogTagFixture {
  int16_t number = 0;
  int16_t channelIndex = -1;  // channel record; -1 none
  int16_t inUse = 1;
  std::string comment;  // 18-byte fields
  std::string text;
};

struct FenLogChannelFixture {
  int16_t storageType = 2;  // 2: 16-bit values; others: 32-bit
  int16_t decimalPlaces = 1;
  int16_t value6 = 0;
  double spanLow = 0;  // written as int32 before version 8, f64 from 8
  double spanHigh = 100;
  std::string unit;  // 18-byte fields
  std::string text;
  bool logarithmic = false;  // version 11
  double logSpanLow = 1;
  double logSpanHigh = 1000;
  double lowerExponent = 0;
  std::vector<int16_t> alarmTypes = {1, 2, 3, 4};  // alarm item e holds alarmTypes[e]
  std::optional<uint16_t> valueSize;               // stored value size (default 2 or 4)
  std::optional<uint16_t> valueOffset;             // stored offsets (default: laid out)
  std::optional<uint16_t> statusOffset;
};

struct FenLogPlaceFixture {
  int16_t tagNumber = -1;
  int16_t second = -1;
  int16_t value6 = 0;
  double spanLow = 0;  // f32 before version 8, f64 from 8
  double spanHigh = 100;
  int32_t markRangeLower = 0;
  int32_t markRangeUpper = 100;
  int16_t mark1Shown = 0;
  int16_t mark2Shown = 0;
  double mark1Position = 0;
  double mark2Position = 0;
  int32_t displaySettings = 0;
  int16_t scaleValue = 0;
  int16_t displayInformation = 0;
  int16_t twoValued = 0;
};

struct FenLogGroupFixture {
  std::string name;
  std::vector<FenLogPlaceFixture> places;
};

struct FenLogScanFixture {
  int32_t seconds = 0;
  int32_t ticks = 0;             // int16 before version 9
  std::vector<int32_t> values;   // one per channel record (16-bit for storage type 2)
  std::vector<uint16_t> status;  // one per channel record
};

struct FenLogFileFixture {
  uint16_t version = 11;
  std::vector<FenLogTagFixture> tags;
  std::vector<FenLogChannelFixture> channels;
  std::vector<FenLogGroupFixture> groups;
  std::vector<FenLogScanFixture> scans;

  double intervalSeconds = 1.0;       // log block, version 8 on
  int32_t headerIntervalSeconds = 1;  // data header, before version 8
  int32_t startSeconds = 0;           // log block, version 8 on
  double startFraction = 0;
  int32_t tickDivisor = 1000;                                 // version 9 on
  std::vector<std::pair<std::string, std::string>> comments;  // version 11: title, text
  std::optional<int32_t> commentCount;                        // stored count (default: comments.size())

  std::array<uint8_t, 16> recordingStart{};
  int32_t recordingValue = 0;
  int32_t firstScanNumber = 0;
  int32_t triggerScanNumber = 0;
  int32_t dataCount = 0;
  std::optional<int32_t> scanCount;  // stored scan count (default: scans.size())
  std::optional<int16_t> tagCount;   // stored counts (default: the lists' sizes)
  std::optional<int16_t> channelCount;
  std::optional<int16_t> groupCount;

  uint32_t tagRecordSize = 48;
  uint32_t channelFixedSize = 192;
  int32_t alarmItemSize = 8;
  std::optional<int16_t> alarmItemCount;  // stored per channel (default: its alarm types)
  uint32_t groupFixedSize = 32;
  int32_t placeSize = 144;
  std::optional<uint16_t> scanRecordSize;
  std::optional<uint16_t> timeOffset;
  uint16_t timeSize = 8;
};

// Where the bodies went: file offset and size of block id (index 1 to 7).
struct FenLogImage {
  std::vector<uint8_t> bytes;
  std::array<uint32_t, 8> offset{};
  std::array<uint32_t, 8> size{};
  uint16_t scanRecordSize = 0;
  uint16_t valuesOffset = 0;
  uint16_t statusOffset = 0;

  // File offset of the directory's offset and size fields of a block id.
  static size_t DirectoryOffsetField(int id);
  static size_t DirectorySizeField(int id);
};

FenLogImage BuildFenLogFile(const FenLogFileFixture& fixture);

// Value widths of a storage type in the file: 2 for type 2, 4 for the others.
inline uint16_t FenLogValueWidth(int16_t storageType) { return storageType == 2 ? 2 : 4; }

// A small complete recording of the given version: three channel records, five tags (one not in
// use, one without a channel), two groups and `scans` scans whose status words change.
FenLogFileFixture SampleFenLogFixture(uint16_t version, int scans = 6);

}  // namespace ost::test
