// Lays out FEN32Plus files field by field from the format's tables, for tests and fuzz seeds.
//
// The blocks follow each other at the places their counts give; the scans start where the data
// information says, after a gap of marker bytes, so a reader must take that offset from the
// file. Bytes the format does not interpret hold a marker. Counts and sizes can be overridden to
// build damaged files; FenPlusImage tells where each block went.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ost::test {

struct FenPlusChannelFixture {
  uint8_t dataType = 2;  // 2: the 16-bit channels (first), 4: the 32-bit ones
  uint8_t decimalPlaces = 1;
  int16_t channelNumber = 1;
  int16_t channelId = 0;
  int16_t statusIndex = -1;
  std::string unit;     // 6 bytes
  std::string comment;  // 16 bytes
  std::string tag;      // 8 bytes
};

struct FenPlusAlarmFixture {
  std::array<uint8_t, 4> types{};
  int32_t channelId = 0;
};

struct FenPlusPlaceFixture {
  int16_t channelId = 0;
  uint8_t shown = 0;
  uint8_t mark1Shown = 0;
  uint8_t mark2Shown = 0;
  double spanLow = 0;
  double spanHigh = 100;
  int16_t markRangeLower = 0;
  int16_t markRangeUpper = 100;
  int32_t displaySettings = 0;
  double mark1Position = 0;
  double mark2Position = 0;
  uint8_t displayInformation = 0;
  uint8_t scaleValue = 0;
};

struct FenPlusGroupFixture {
  std::string name;  // 32 bytes
  std::vector<FenPlusPlaceFixture> places;
};

struct FenPlusScanFixture {
  uint32_t halfSeconds = 0;
  uint8_t noData = 0;
  std::vector<int32_t> values;  // one per channel
  std::vector<uint8_t> status;  // the status area
};

struct FenPlusFileFixture {
  uint16_t version = 3;
  uint32_t firstDataNumber = 0;
  uint32_t lastDataNumber = 0;
  uint16_t recordingMode = 0;
  std::array<int16_t, 3> intervalFactors{1, 2, 1};
  uint16_t hardwareCount = 0;
  int32_t timeZoneOffset = 0;
  uint16_t daylightFlag = 0;
  uint16_t placesPerGroup = 4;
  uint32_t startTime = 0;  // half seconds
  uint32_t endTime = 0;
  int32_t triggerScanNumber = 0;
  std::vector<FenPlusChannelFixture> channels;  // the 16-bit ones first
  std::vector<FenPlusAlarmFixture> alarms;
  std::vector<FenPlusGroupFixture> groups;
  std::vector<FenPlusScanFixture> scans;
  uint16_t statusAreaSize = 4;
  uint32_t dataGap = 24;  // marker bytes between the groups and the scans

  std::optional<int32_t> scanCount;  // stored counts (default: the lists' sizes)
  std::optional<uint16_t> scanRecordSize;
  std::optional<uint16_t> channels16;
  std::optional<uint16_t> channels32;
  std::optional<uint16_t> alarmCount;
  std::optional<uint16_t> groupCount;
  std::optional<uint32_t> dataOffset;
};

struct FenPlusImage {
  std::vector<uint8_t> bytes;
  std::array<uint64_t, 9> offset{};  // by block id 1 to 8
  uint16_t scanRecordSize = 0;
  uint16_t channels16 = 0;
  uint16_t channels32 = 0;
};

FenPlusImage BuildFenPlusFile(const FenPlusFileFixture& fixture);

// A small recording: two 16-bit and one 32-bit channel (one numbered above 900, one without a
// status byte), their alarm settings, two groups and `scans` scans whose status bytes change.
FenPlusFileFixture SampleFenPlusFixture(int scans = 6);

}  // namespace ost::test
