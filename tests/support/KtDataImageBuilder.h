// Builds data images of the PL1000/PL2000 and KT100P/KT200P recorders as their format tables lay
// them out: header (208 or 220 bytes), directory, two spare bytes and CRC-16 #1, channel table,
// the sections in the order given, the ring of data rows and CRC-16 #2. Numbers are written
// big-endian. The record makers below write one section record each.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/ByteView.h"

namespace ost::test {

using KtTimeBytes = std::array<uint8_t, 8>;  // year, month, day, hour, minute, second, eighths, dst
constexpr KtTimeBytes KtTimeOf(int year, int month, int day, int hour, int minute, int second, int eighths = 0,
                               int dst = 0) {
  return {uint8_t(year),   uint8_t(month),  uint8_t(day),     uint8_t(hour),
          uint8_t(minute), uint8_t(second), uint8_t(eighths), uint8_t(dst)};
}
inline constexpr KtTimeBytes kKtNoTime = {0, 0, 0, 0, 0, 0xFF, 0, 0};

// A record under construction: fields stored big-endian at their offsets (a field past the
// record throws, so a builder mistake cannot pass silently).
struct KtImageChannelSpec {
  int16_t position = 0;
  int32_t valueOffset = -1;  // -1: laid out by the builder
  uint8_t valueType = 1;     // 6: 32-bit values, 4: channel off
  int32_t spanLow = 0;
  int32_t spanHigh = 1000;
  int16_t rawLow = 0;
  int16_t rawHigh = 1000;
  uint8_t rangeKind = 0;
  uint8_t decimals = 1;
  std::string unit = "degC";
  std::string tag = "TAG";
  uint8_t color = 0;
  uint8_t flag43 = 0;
  int8_t byte45 = 0;
  int16_t expLow = 0;
  int16_t expHigh = 0;
};

struct KtImageSectionSpec {
  uint8_t type = 0;
  int32_t count = 0;
  std::vector<uint8_t> body;
  int64_t sizeOverride = -1;    // the directory's size field; -1: the body's size
  int64_t offsetOverride = -1;  // the directory's offset field; -1: where the body lies
};

struct KtImageSpec {
  uint8_t variant = '0';
  uint8_t family = ' ';
  uint8_t dataKind = 0;
  int8_t stampedRows = 0;
  uint16_t version = 16;
  int16_t value10 = 0;
  std::string identification = "SERIAL-0001";
  std::string deviceText = "DEVICE TEXT";
  std::string comment = "COMMENT";
  int32_t before60 = 0;
  int32_t second64 = 0;
  int32_t newest68 = -1;  // -1: before60 + held
  uint8_t byte72 = 0;
  uint8_t stopMode = 0;
  uint8_t startMode = 0;
  uint32_t value88 = 0;
  int32_t ringStart = 0;
  int32_t intervalsBefore100 = 0;
  uint8_t intervalUnit = 0;
  int16_t intervalValue = 1;
  KtTimeBytes reference = KtTimeOf(10, 3, 4, 12, 0, 0);
  uint8_t noTags184 = 0;
  uint8_t byte185 = 0;
  uint8_t periodCount186 = 0;
  uint8_t periodUnit187 = 0;
  uint32_t value192 = 0;
  std::array<uint32_t, 3> extra{};
  std::vector<KtImageChannelSpec> channels;
  std::vector<KtImageSectionSpec> sections;
  int16_t rowSize = 0;        // 0: what the channels need
  int32_t heldOverride = -1;  // the header's held count; -1: rows.size()
  // Values by logical data index, then by series (event data: channel; display data: 2 per
  // channel, the first value then the second). Placed into the ring from ringStart.
  std::vector<std::vector<int32_t>> rows;
  std::vector<std::array<uint8_t, 6>> stamps;  // row time stamps by logical index
  bool breakCrc1 = false;
  bool breakCrc2 = false;
};

struct KtBuiltImage {
  std::vector<uint8_t> bytes;
  size_t channelTable = 0;  // e + 4
  size_t dataOffset = 0;
  std::vector<size_t> sectionOffsets;
};

KtBuiltImage BuildKtDataImage(const KtImageSpec& spec);

// A row time stamp: month, day, hour in word A; minute, second, eighths in word B; year; flags.
std::array<uint8_t, 6> KtRowStamp(int year, int month, int day, int hour, int minute, int second, int eighths,
                                  bool dst = false);

// The ring of data rows of both formats: the values of logical row i (by series: event data one
// per channel, display data two) at each channel's value offset, big-endian at its width, in
// physical row (i + ringStart) modulo the rows; a row time stamp first where one is given.
struct KtRingSlot {
  size_t valueOffset;
  int width;
};
std::vector<uint8_t> KtRing(const std::vector<std::vector<int32_t>>& rows, int32_t ringStart, size_t rowSize,
                            const std::vector<KtRingSlot>& channels, int seriesPerChannel,
                            const std::vector<std::array<uint8_t, 6>>& stamps);

// --- Section records --------------------------------------------------------------------------

struct KtAlarmSpec {
  int16_t position = 0;
  uint8_t alarmNumber = 0;
  uint8_t alarmType = 1;
  KtTimeBytes occurrence = KtTimeOf(10, 3, 4, 12, 0, 0);
  int32_t occurrenceNumber = 0;
  KtTimeBytes release = kKtNoTime;
  int32_t releaseNumber = 0;
  KtTimeBytes acknowledge = kKtNoTime;  // 64-byte form only
  int32_t acknowledgeNumber = 0;
  std::string user;
  int8_t byte60 = 0;
};
std::vector<uint8_t> KtAlarmRecords(const std::vector<KtAlarmSpec>& alarms, bool longForm);

struct KtMessageSpec {
  std::string text = "MSG";
  KtTimeBytes time = KtTimeOf(10, 3, 4, 12, 0, 0);
  int32_t number = 0;
  int16_t group = 0;
  int8_t kind = 0;
  int8_t further = 0;  // 68-byte form only
  std::string writer;
};
enum class KtMessageForm { b48, b52, b68 };
std::vector<uint8_t> KtMessageRecords(const std::vector<KtMessageSpec>& messages, KtMessageForm form);

struct KtBatchSpec {
  int8_t startCause = 0;
  std::string startedBy = "START";
  int8_t stopCause = 1;
  std::string stoppedBy = "STOP";
  uint8_t batchFlag = 1;
  uint8_t lotPresent = 1;  // long form
  std::array<std::string, 3> texts = {"T1", "T2", "T3"};
  std::string batchName = "BATCH";
  int32_t lotNumber = 42;
  std::array<std::string, 3> writers = {"W1", "W2", "W3"};  // short form: the first only
  std::array<std::string, 3> comments = {"C1", "C2", "C3"};
  std::array<KtTimeBytes, 3> times = {KtTimeOf(10, 3, 4, 12, 0, 0), KtTimeOf(10, 3, 4, 13, 0, 0),
                                      KtTimeOf(10, 3, 4, 14, 0, 0)};
};
std::vector<uint8_t> KtBatchRecord(const KtBatchSpec& batch, bool longForm);

struct KtGroupSpec {
  std::string name = "GRP";
  std::array<int16_t, 10> positions = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
  std::array<uint8_t, 4> tripOn{};
  std::array<uint8_t, 4> tripColor{};
  std::array<int16_t, 4> tripRaw{};
};
// The version-16 type-64 block of 10 groups (groups beyond the list stay empty).
std::vector<uint8_t> KtFixedGroupBlock(const std::vector<KtGroupSpec>& groups);
// 52-byte group records.
std::vector<uint8_t> KtGroupRecords(const std::vector<KtGroupSpec>& groups);

// A sample image of a family and data kind: three channels (the second 32-bit), an alarm, a
// message, batch and group section in the family's forms, and `held` rows whose value of series
// s at data index i is 100 x i + s (negative for the 32-bit channel's series).
KtImageSpec SampleKtImage(uint8_t family, uint8_t dataKind, uint16_t version, int32_t held = 8, int32_t ringStart = 3);

}  // namespace ost::test
