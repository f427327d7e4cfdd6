// Builds data files of the oldest KT-family recorders in both format versions, laid out as the
// format tables say: version 1 a 320-byte header with the groups, then channel, alarm, message
// and info records and the ring of data records; version 2 a 208-byte header, the section
// directory, the header CRC, the channel records, the sections and the ring. Numbers are
// big-endian, both CRC-16 words low byte first.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/KtDataImageBuilder.h"

namespace ost::test {

struct KtLegacyChannelSpec {
  int16_t number = 0;
  int32_t valueOffset = -1;  // -1: laid out by the builder
  uint8_t dataType = 1;      // 6: 32-bit values
  int32_t spanLow = 0;
  int32_t spanHigh = 1000;
  int16_t scaleLow = 0;
  int16_t scaleHigh = 100;
  uint8_t rangeKind = 1;
  uint8_t decimals = 1;
  std::string unit = "degC";
  std::string tag = "TAG";
  uint8_t color = 0;
  uint8_t flag = 1;
  int16_t expLow = 0;
  int16_t expHigh = 0;
};

struct KtLegacyGroupSpec {
  bool inUse = true;  // version 2
  std::string name = "GROUP";
  std::array<int16_t, 10> numbers = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
  std::array<uint8_t, 4> tripOn{};
  std::array<uint8_t, 4> tripColor{};
  std::array<int16_t, 4> tripPosition{};
};

struct KtLegacyAlarmSpec {
  int16_t number = 0;
  uint8_t level = 0;
  uint8_t alarmType = 1;
  KtTimeBytes on = KtTimeOf(5, 6, 7, 8, 0, 0);
  uint32_t onSequence = 0;
  KtTimeBytes off = KtTimeOf(5, 6, 7, 9, 0, 0);
  uint32_t offSequence = 0;
};

struct KtLegacyMessageSpec {
  std::string text = "MESSAGE";
  KtTimeBytes time = KtTimeOf(5, 6, 7, 8, 30, 0);
  uint32_t sequence = 0;
  int8_t number = 0;
  int8_t kind = 0;
  std::string text2 = "USER";
};

struct KtLegacyInfoSpec {
  int8_t startCause = 0;
  std::string startText = "STARTER";
  int8_t stopCause = 1;
  std::string stopText = "STOPPER";
  uint8_t batchPresent = 1;
  std::array<std::string, 3> textFields = {"F1", "F2", "F3"};
  std::string batchNumber = "B-77";
  int16_t lotNumber = 12;
  std::string commentHeading = "HEAD";
  std::array<std::string, 3> comments = {"COMMENT1", "", "COMMENT3"};
  KtTimeBytes commentTime = KtTimeOf(5, 6, 7, 10, 0, 0);
};

struct KtLegacySpec {
  int version = 1;
  uint8_t letter = 'u';
  uint8_t formatByte = 0;  // 0: 0x20 for version 1, 0x80 for version 2
  uint8_t model = 0x00;
  uint8_t dataKind = 0;
  uint16_t word8 = 0;
  int16_t word10 = 5;
  std::string text1 = "SERIAL-KT";
  std::string text2 = "DEVICE-KT";
  int32_t before60 = 500;
  int32_t last64 = 0;
  int32_t newest68 = -1;  // -1: before60 + records
  uint8_t setting = 3;
  uint8_t stopMode = 2;
  uint8_t startMode = 1;
  uint32_t word88 = 77;
  int32_t recordsOverride = -1;  // the header's record count; -1: rows.size()
  int32_t ringStart = 0;
  int32_t before100 = 0;
  uint8_t intervalUnit = 0;
  int16_t intervalValue = 2;
  KtTimeBytes reference = KtTimeOf(5, 6, 7, 8, 0, 0);
  uint8_t tagSwitch = 0;
  uint8_t periodMode = 1;
  int8_t periodCount = 2;
  uint8_t periodUnit = 2;
  int16_t recordSize = 0;  // 0: what the channels need
  int16_t channelCountOverride = -1;
  std::vector<KtLegacyChannelSpec> channels;
  std::vector<KtLegacyGroupSpec> groups;  // version 1: at most 4
  std::vector<KtLegacyAlarmSpec> alarms;
  std::vector<KtLegacyMessageSpec> messages;
  std::optional<KtLegacyInfoSpec> info;
  // Values by record index (oldest first) and series; placed into the ring from ringStart.
  std::vector<std::vector<int32_t>> rows;
  bool breakHeaderCrc = false;
  bool breakBodyCrc = false;
};

std::vector<uint8_t> BuildKtLegacyFile(const KtLegacySpec& spec);

// A sample file: three channels (the second 32-bit; version 2: the third numbered 150), two
// groups, two alarms, a message and an info record, `records` rows whose series s at record i
// holds 10 x i + s (negative for the 32-bit channel), stored from ring slot `ringStart`.
KtLegacySpec SampleKtLegacy(int version, uint8_t dataKind, int32_t records = 6, int32_t ringStart = 2);

}  // namespace ost::test
