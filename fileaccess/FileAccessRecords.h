// The fixed-layout records that cross the reader interfaces. The caller owns the memory; a reader
// clears the whole record (ClearRecord) and then fills it, so a field the format cannot supply
// reads as zero or as the explicit absence value noted at the field. The records are plain
// structures: callers copy them as plain memory and keep them in arrays.
//
// Conventions: field order as listed; int fields are int32_t, 64-bit fields int64_t; a wide text
// of n characters is a char16_t[n] including its terminating zero; every time is an SFATime with
// the denominator 1000 (seconds -1 where a time is absent, or left cleared where noted). The
// sizes are those of the natural alignment of the fixed-width types and are pinned at the end.
//
// Common codes used by several records:
// - cause: 0 unknown, 1 ineffective, 2 key in, 3 remote in, 4 communication in, 5 event in,
//   6 system in, 7 serial in, 8 written by a user (the record's user field holds the name),
//   9 external, 10 none, 11 web, 12 data count;
// - group mask: 64-bit set of display groups, bit n = group n, all ones = every group.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>

#include "fileaccess/FATime.h"
#include "foundation/ZoneRecord.h"

namespace ost {

// 16-byte identifier in the layout of a GUID, copied unchanged from the file; compared only byte
// for byte.
struct SFAGuid {
  uint32_t data1;
  uint16_t data2;
  uint16_t data3;
  uint8_t data4[8];

  friend bool operator==(const SFAGuid&, const SFAGuid&) = default;
};

// All ones in a group mask: the entry belongs to every group.
inline constexpr int64_t kFaAllGroups = -1;

// Device that wrote the file (GetDeviceInfo).
struct _SFADeviceInfo {
  char16_t modelName[24];
  char16_t fileMessage[256];  // the recorder's device text; empty when the format has none
  int32_t securityValue;      // -1 but from formats that store a security byte
  int32_t signatureFlag;      // 1 sign-in on, 0 off, -1 no sign-in information
  int32_t dataCount;          // number of scans
  int32_t scanIntervalMs;
  int32_t daylightFlag;    // 1 when the time-zone record has a daylight rule
  int32_t timeZoneBias;    // minutes, UTC = local + bias
  int32_t channelTagFlag;  // 1 when the channels carry tags
  int32_t displayKind;
  int32_t textLanguage;  // code taken by the recorder text conversion
  int32_t damageState;   // 0 intact, 1 damaged, other values unknown
  SFATime triggerTime;
  int32_t triggerScan;
  int32_t filePeriodSec;  // -1 where the format has none
};

// File header (GetFileHeader and the quick header readers).
struct _SFAFileHeader {
  int64_t recordingValue;  // shown unsigned; -1 without start/stop information
  uint32_t familyCode;     // recorder file family code
  SFAGuid recordingId;     // the file identifier when there is no start/stop information
  SFAGuid fileId;
  char16_t serialNumber[40];
  int32_t timeCorrected;  // 1 when the clock was changed during the recording
  int32_t linkFlag;
  SFAGuid firstLinkId;
  SFAGuid secondLinkId;
  int64_t firstScan;
  int64_t lastScan;  // firstScan + data count - 1
  SFATime firstScanTime;
  SFATime lastScanTime;
  int32_t startMode;             // 0 unknown, 1 manual, 2 auto, 3 restart after black out,
                                 // 4 triggered restart, 5 over write, 6 running, 7 FPGA,
                                 // 8 CPU error, 9 none
  int32_t stopMode;              // 0 unknown, 1 manual, 2 auto, 3 black out, 4 triggered stop,
                                 // 5 data count, 6 interrupted, 7 running, 8 FPGA, 9 CPU error,
                                 // 10 none
  int64_t startStopSecondValue;  // _SFAStartStopTimes::secondValue
};

inline constexpr int kFaChannelGroupCount = 6;

// Number of channels of each of six channel groups; -1 for a group the format does not have.
struct _SFAChannelCounts {
  int32_t counts[kFaChannelGroupCount];
};

// Start and stop causes with the users who started and stopped.
struct _SFAStartStopCause {
  int32_t startCause;
  int32_t stopCause;
  char16_t startUser[32];
  char16_t stopUser[32];
};

struct _SFABatchInfo {
  int32_t present;   // 1 when the file has batch data
  int32_t reserved;  // 0
  char16_t batchName[48];
  int32_t lotNumber;
  int32_t lotDigits;  // 4, 6 or 8; 0 without a lot number
};

struct _SFABatchComment {
  SFATime time;
  char16_t title[32];
  char16_t comment[104];
};

struct _SFATextField {
  char16_t title[24];
  char16_t text[104];
};

// A message (mark).
struct _SFAMessageInfo {
  int32_t messageNumber;
  int32_t entryIndex;
  SFATime scanTime;  // time of the scan at which the message stands
  int32_t cause;     // 8 when a user is given
  int32_t scanNumber;
  SFATime writtenTime;
  char16_t text[72];
  char16_t user[32];
  int64_t groupMask;  // kFaAllGroups when the entry's mask is 0
  int32_t entryValue;
  int32_t storedGroupNumber;  // the message's own group number where the format has one, else -1
  uint16_t messageValue;
};

// A message with the group mask replaced by one group number.
struct _SFAMessageInfoEx {
  int32_t messageNumber;
  int32_t entryIndex;
  SFATime scanTime;
  int32_t cause;
  int32_t scanNumber;
  SFATime writtenTime;
  char16_t text[72];
  char16_t user[32];
  int32_t groupNumber;  // lowest set bit of the mask; -1 for all ones or zero
  int32_t entryValue;
  int32_t storedGroupNumber;
  uint16_t messageValue;
};

struct _SFAGroupInfo {
  int32_t groupNumber;
  int32_t present;  // 1 when the group exists and is to be shown
  char16_t name[32];
  int32_t channelCount;
};

// One mark (trip line) on a channel's scale.
struct _SFAScaleMark {
  int32_t shown;
  uint32_t color;   // colour value with 0x02 in the top byte
  double position;  // on the channel's span
};

inline constexpr int kFaScaleMarkCount = 4;

// The channel at a place of a display group, with its display settings.
struct _SFAGroupChannelInfo {
  int32_t channelNumber;  // negative for an empty place
  int32_t placeFlag;      // 1 for a used place
  double spanLower;
  double spanUpper;
  int32_t zoneLower;
  int32_t zoneUpper;
  _SFAScaleMark marks[kFaScaleMarkCount];
  uint32_t channelColor;
  int32_t displayFlag;
  int32_t logDisplay;        // 1 when the channel's scale kind is not 1
  int32_t twoValuedSetting;  // 0, 1 or -1 when unknown
  int32_t displayValue;      // -1 where the format has none
  uint16_t extraFlag;        // this and the next two only from formats that store them
  uint16_t extraCode;
  char16_t extraText[40];
  double displayFactor;  // 1.0 where the format has none
  int32_t displayByte;
};

struct _SFAChannelInfo {
  int32_t channelKind;  // 0 measurement, 1 math, 2 external, 3 communication
  int32_t storageType;  // 1 8-bit, 2 16-bit integer, 3 32-bit integer, 4 32-bit float,
                        // 5 and 6 8-byte values, 7 two-state (one byte 0/1 a value),
                        // 8 and 9 16- and 32-bit integers without the signed bit,
                        // 0 unknown
  char16_t name[24];
  char16_t tag[24];
  char16_t comment[40];
  char16_t unit[16];
  char16_t displayText1[16];
  char16_t displayText2[16];
  int32_t decimalPlaces;
  int32_t scaleKind;
  double spanLower;
  double spanUpper;
  int32_t color;
  int32_t lowerExponent;  // lower exponent or value, truncated (scale kinds 2 and 4)
  int32_t upperExponent;
  int32_t reserved;         // -1 where the format has none
  int32_t inputCorrection;  // -1 when the file has none
  uint8_t twoState;         // 1 for storage type 7
  uint8_t displayValue;
};

struct _SFAAlarmInfo {
  int32_t alarmIndex;
  uint16_t alarmValue;
  SFATime time;
  int32_t channelIndex;  // outside 0 .. channels - 1 when the alarm names no channel
  int32_t state;         // 1 on, 2 off, 3 acknowledged, -1 other
  int32_t alarmBit;      // levels 1-4 as 1, 2, 4, 8; 15 all; -1 other
  int32_t alarmType;     // common alarm type code; -1 unknown
  int32_t acknowledged;
  int32_t scanNumber;  // -1 when the edge was not recorded
};

// One operation-log record. The detail area has room for two ints followed by a wide text of 256
// characters and is filled in one of three forms, depending on the reader:
// - one int (DetailInt(0));
// - two ints, then a wide text (DetailText(kDetailTextAfterInts));
// - a wide text from the start of the area (DetailText(kDetailTextAtStart)), or raw bytes.
// The accessors copy through memcpy, so each form is read without type punning.
struct _SFAOperationLog {
  static constexpr size_t kDetailIntCount = 2;
  static constexpr size_t kDetailTextChars = 256;
  static constexpr size_t kDetailAreaSize = kDetailIntCount * sizeof(int32_t) + kDetailTextChars * sizeof(char16_t);
  static constexpr size_t kDetailTextAtStart = 0;
  static constexpr size_t kDetailTextAfterInts = kDetailIntCount * sizeof(int32_t);

  int32_t recordKind;  // 1 (2 from one of the older formats)
  uint16_t entryValue;
  SFATime time;
  int32_t entryInt;
  int32_t operationKind;  // 1-8 or 100; 0 for other codes
  int32_t operationCode;
  int32_t detailCount;  // entries GetOperationLogDetail gives one by one
  char16_t user[32];
  uint8_t detail[kDetailAreaSize];

  // Ints of the detail area, index 0 or 1; other indexes read 0 and write nothing.
  int32_t DetailInt(size_t index) const {
    int32_t v = 0;
    if (index < kDetailIntCount) std::memcpy(&v, detail + index * sizeof v, sizeof v);
    return v;
  }
  void SetDetailInt(size_t index, int32_t value) {
    if (index < kDetailIntCount) std::memcpy(detail + index * sizeof value, &value, sizeof value);
  }

  // Wide text starting `byteOffset` bytes into the area, up to its zero or the area's end.
  std::u16string DetailText(size_t byteOffset) const {
    std::u16string text;
    for (size_t at = byteOffset; at + sizeof(char16_t) <= kDetailAreaSize; at += sizeof(char16_t)) {
      char16_t c;
      std::memcpy(&c, detail + at, sizeof c);
      if (c == 0) break;
      text.push_back(c);
    }
    return text;
  }
  // Stores a wide text at `byteOffset`, cut so that its terminating zero fits in the area.
  void SetDetailText(size_t byteOffset, std::u16string_view text) {
    if (byteOffset + sizeof(char16_t) > kDetailAreaSize) return;
    const size_t room = (kDetailAreaSize - byteOffset) / sizeof(char16_t) - 1;
    const size_t count = text.size() < room ? text.size() : room;
    std::memcpy(detail + byteOffset, text.data(), count * sizeof(char16_t));
    const char16_t zero = 0;
    std::memcpy(detail + byteOffset + count * sizeof(char16_t), &zero, sizeof zero);
  }
};

// Signature of one level (also the input of AddSignature).
struct _SFASignatureInfo {
  int32_t result;      // 0 or 1 as stored; -1 when the level has no signature
  int32_t levelNamed;  // 1 when the sign-in information names the level
  char16_t levelName[24];
  char16_t firstText[24];
  char16_t secondText[40];
  SFATime time;
};

// Entry of the first list of the PL format (events).
struct _SFAPlListAItem {
  int32_t entryNumber;
  int32_t kind;  // 0, 1 or 21-30; -1 for other codes
  int32_t entryByte;
  int32_t startScan;  // -1 when none
  int32_t endScan;    // -1 while the event is still on
  SFATime startTime;  // seconds -1 when the file marks the time invalid
  SFATime endTime;
};

inline constexpr int kFaPlListBByteCount = 11;

// Control-mode change of the PL format.
struct _SFAPlListBItem {
  int32_t entryValues[2];
  int32_t entryBytes[kFaPlListBByteCount];
  int32_t scanNumber;  // -1 when none
  SFATime time;        // numerator = 125-ms units x 125
};

// Control-loop name of the PL format.
struct _SFAPlListCItem {
  int32_t loopNumber;  // 0-based
  int32_t loopKind;    // 0 internal, 1 external
  char16_t loopName[16];
  char16_t loopComment[16];
};

struct _SFAStartStopTimes {
  SFAGuid recordingId;
  int64_t firstValue;
  int64_t secondValue;
};

// Image mark description.
struct _SFAImageInfo {
  SFATime imageTime;
  SFATime secondTime;
  int64_t entryValue;
  int32_t groupNumber;  // lowest set bit of the mask; -1 for all ones or zero
  int64_t scanNumber;
  char16_t user[32];
  uint16_t leadingWords[2];
  uint16_t cause;  // 8 when a user is given
  uint16_t middleWords[3];
  int32_t entryInt;
  uint16_t trailingWords[3];
  int64_t firstDataPos;  // relative to the first scan; 0 when none
  int64_t secondDataPos;
  int32_t firstPayloadSize;   // bytes ReadImageData copies
  int32_t secondPayloadSize;  // bytes ReadImageDataEx copies
};

struct _SFAFileComment {
  char16_t title[24];
  char16_t text[80];
};

// Compact time-zone record of the recording device: _SFATimeZone (foundation/ZoneRecord.h).

struct _SFACtrlAlarmSum {
  int32_t scanNumber;
  int32_t recordIndex;
  SFATime time;
  uint16_t alarmBit;     // as _SFAAlarmInfo::alarmBit
  uint16_t state;        // as _SFAAlarmInfo::state
  uint16_t controlType;  // 1-25; 0 for other codes
  uint16_t entryValue;
};

struct _SFACtrlActSum {
  int32_t scanNumber;
  int32_t recordIndex;
  SFATime time;
  uint16_t actionCode;  // 0-22; 0xFFFF for other codes
  uint16_t entryValues[2];
  uint8_t entryBytes[2];
  uint8_t controlType;  // 1-25; 0 otherwise
};

struct _SFACtrlInfo {
  int32_t number;
  char16_t name[32];
  char16_t comment[104];
};

struct _SFAProgPattern {
  int32_t number;
  char16_t name[32];
};

struct _SFABackfillInfo {
  uint8_t entryBytes[2];
  uint16_t entryWords[2];
  int64_t entryValues[2];
  char16_t text[96];
};

// Summary of a file for the signing screen.
struct _SFASignTargetInfo {
  int64_t recordingValue;
  int32_t signatureFlag;
  SFAGuid recordingId;
  char16_t serialNumber[40];
  int64_t firstScan;
  int64_t lastScan;
  int32_t startMode;
  int32_t stopMode;
};

struct _SFAUserInfo {
  int32_t userKind;  // 1, 2 or 4; 0 for other codes
  int32_t userLevel;
  int32_t enabled;
  int32_t entryByte;
  int32_t topLevel;  // 1 when the user level is 7
  char16_t userName[32];
  char16_t secondText[32];
  char16_t thirdText[32];
};

struct _SFAPasswordServer {
  int32_t value;
  char16_t server[128];
};

struct _SFACrossRealm {
  int32_t value;
  char16_t realm[128];
  char16_t server[128];
};

// Clears a record to zero, every byte including padding, as readers do before filling it.
template <class Record>
void ClearRecord(Record& record) {
  static_assert(std::is_trivially_copyable_v<Record> && std::is_standard_layout_v<Record>,
                "reader records are plain memory");
  std::memset(static_cast<void*>(&record), 0, sizeof record);
}

// Sizes under the natural alignment of the fixed-width types (the same on 64-bit Linux and
// 64-bit Windows); a change that alters a layout fails here.
static_assert(sizeof(SFAGuid) == 16);
static_assert(sizeof(_SFADeviceInfo) == 624);
static_assert(sizeof(_SFAFileHeader) == 232);
static_assert(sizeof(_SFAChannelCounts) == 24);
static_assert(sizeof(_SFAStartStopCause) == 136);
static_assert(sizeof(_SFABatchInfo) == 112);
static_assert(sizeof(_SFABatchComment) == 288);
static_assert(sizeof(_SFATextField) == 256);
static_assert(sizeof(_SFAMessageInfo) == 280);
static_assert(sizeof(_SFAMessageInfoEx) == 272);
static_assert(sizeof(_SFAGroupInfo) == 76);
static_assert(sizeof(_SFAScaleMark) == 16);
static_assert(sizeof(_SFAGroupChannelInfo) == 216);
static_assert(sizeof(_SFAChannelInfo) == 328);
static_assert(sizeof(_SFAAlarmInfo) == 48);
static_assert(_SFAOperationLog::kDetailAreaSize == 8 + 512);
static_assert(sizeof(_SFAOperationLog) == 624);
static_assert(sizeof(_SFASignatureInfo) == 200);
static_assert(sizeof(_SFAPlListAItem) == 56);
static_assert(sizeof(_SFAPlListBItem) == 72);
static_assert(sizeof(_SFAPlListCItem) == 72);
static_assert(sizeof(_SFAStartStopTimes) == 32);
static_assert(sizeof(_SFAImageInfo) == 168);
static_assert(sizeof(_SFAFileComment) == 208);
static_assert(sizeof(_SFATimeZone) == 16);
static_assert(sizeof(_SFACtrlAlarmSum) == 32);
static_assert(sizeof(_SFACtrlActSum) == 40);
static_assert(sizeof(_SFACtrlInfo) == 276);
static_assert(sizeof(_SFAProgPattern) == 68);
static_assert(sizeof(_SFABackfillInfo) == 216);
static_assert(sizeof(_SFASignTargetInfo) == 136);
static_assert(sizeof(_SFAUserInfo) == 212);
static_assert(sizeof(_SFAPasswordServer) == 260);
static_assert(sizeof(_SFACrossRealm) == 516);

}  // namespace ost
