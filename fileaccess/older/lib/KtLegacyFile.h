// The display and event data files of the oldest KT-family recorders (KT100, KT200, RZ100,
// RZ200, HB100, QW100), in their two format versions:
//
//   version 1 (format codes '0', '1'): a 320-byte header holding every count, the four groups
//     and their trip lines; channel records (64 bytes) from 320, then the alarm records (28),
//     the message records (48) and the info record (256); the data records where the header's
//     16-bit data offset says.
//   version 2 (format codes '@', 'A'): a 208-byte header, n section directory entries (16 bytes)
//     from 208, two bytes, the header CRC at 210 + 16n, the channel records from 212 + 16n; the
//     alarm, message, info and group sections where the directory says; the data records at the
//     32-bit data offset.
//
// The second code of each pair marks display data (a minimum and a maximum per channel and
// record), the first event data. Numbers are big-endian, the two CRC-16 words little-endian;
// the data records are a ring whose oldest record lies in the header's ring-start slot.
//
// KtLegacyOpen keeps the file open until KtLegacyClose, with the header, the channel table, the
// channel-number map, the alarm intervals and the version-2 group records in memory; data,
// alarm, message, channel and info records are read again on every call, each read starting
// at its own offset and checked to be all there. Counts and sizes from the header (signed
// 16-bit ones among them) are checked before anything is sized or read with them.
//
// Results: 0 done; 1 not this format, a read failed, an index out of range, no handle; the
// identification's negative codes below. Times are seconds since 1970 (recorder local time)
// and eighths; the callers turn eighths into milliseconds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "fileaccess/older/lib/KtFields.h"

namespace ost {

inline constexpr int kKtLegacyOk = 0;
inline constexpr int kKtLegacyFailed = 1;
inline constexpr int kKtLegacyCannotOpen = -1;
inline constexpr int kKtLegacyShort = -2;
inline constexpr int kKtLegacyUnsupported = -4;
inline constexpr int kKtLegacyNoChannels = -7;
inline constexpr int kKtLegacyNoRecords = -8;
inline constexpr int kKtLegacyTimeOutOfRange = -9;

inline constexpr size_t kKtLegacyHeaderSize1 = 320;
inline constexpr size_t kKtLegacyHeaderSize2 = 208;
inline constexpr int kKtLegacyLevels = 4;

// Where the library reads a file from: the file on disk or its bytes in memory.
class KtLegacySource {
 public:
  virtual ~KtLegacySource() = default;
  virtual uint64_t Size() const = 0;
  // True when all n bytes at `offset` were read.
  virtual bool ReadAt(uint64_t offset, void* out, size_t n) const = 0;
  // The n bytes at `offset` where the source holds them in memory for as long as it lives (they
  // are then read in place, not copied); empty where it does not.
  virtual std::span<const uint8_t> HeldAt(uint64_t offset, size_t n) const { return {}; }
};

struct KtLegacyReader;  // the version reader's state

// The handle: the format code ('0', '1', '@' or 'A') and the version reader's state it owns.
struct KtLegacyFile {
  KtLegacyFile();
  ~KtLegacyFile();
  uint16_t formatCode = 0;
  std::unique_ptr<KtLegacyReader> reader;
};

struct SKtLegacyHeader {
  char text1[17];
  int32_t firstScan;  // the header's scan number before the first record + 1
  int32_t lastScan;
  SKtTime first;
  SKtTime last;
  int32_t setting;
  int32_t startMode;
  int32_t stopMode;
  int32_t notWrapped;  // the number of records equals the newest sequence number
};

struct SKtLegacySummary {
  int32_t ordinaryChannels;
  int32_t type6Channels;
  int32_t records;
  int32_t one;  // 1
  int32_t intervalSeconds;
  int32_t intervalEighths;
  int32_t recordsBeforeReference;
  SKtTime reference;
  int32_t hasAlarmIntervals;
  int32_t alarmLevels;  // 4
  int32_t messageCount;
  char modelName[8];
  int32_t integrity;  // 0 intact, 1 a CRC differs, -1 not checked
  int32_t alarmCount;
  int32_t channels100to269;  // -1 for version 1
};

struct SKtLegacyInfo {
  uint16_t formatCode;
  char text1[17];
  int32_t scanBefore;  // not plus one
  int32_t lastScan;
  int32_t newest;
  int32_t word10;
  char text2[33];
  int32_t setting;
  int32_t startMode;
  int32_t stopMode;
  int32_t infoPresent;
  int32_t startCause;
  char startText[17];
  int32_t stopCause;
  char stopText[17];
  int32_t batchPresent;
  char textFields[3][17];
  char batchNumber[17];
  int32_t lotNumber;
  char commentHeading[17];
  SKtTime commentTime;
  char comments[3][33];
  int32_t tagsShown;
  int32_t periodMode;
  int32_t periodSeconds;
  int32_t reserved;  // 0
};

struct SKtLegacyChannel {
  int32_t is32Bit;
  int32_t is32Bit2;  // the same value again
  char name[12];     // "CH%03d" of the channel number + 1
  char tag[17];
  char text3[1];  // always empty
  char unit[7];
  int32_t decimals;
  double spanLow;
  double spanHigh;
  uint32_t color;
  int32_t logarithmic;
  int32_t rangeKind;
  int32_t expLow;
  int32_t expHigh;
};

// The label fields of a channel alone; the name is "CH%02d" of the channel number + 1.
struct SKtLegacyChannelLabel {
  int32_t is32Bit;
  int32_t is32Bit2;  // the same value again
  char name[12];
  char tag[17];
  char text3[1];  // always empty
  char unit[7];
  int32_t decimals;
};

struct SKtLegacyGroup {
  char name[17];
  int32_t usedSlots;
};

struct SKtLegacyGroupChannel {
  int32_t channelIndex;  // -1: no channel at the slot
  int32_t present;
  double spanLow;
  double spanHigh;
  int32_t scaleLow;
  int32_t scaleHigh;
  // A trip line that is not shown leaves its three entries as the caller set them.
  int32_t tripOn[4];
  double tripValue[4];
  uint32_t tripColor[4];
  uint32_t color;
  int32_t flag;
  int32_t logarithmic;
};

struct SKtLegacyAlarm {
  int32_t channelIndex;
  int32_t level;
  int32_t alarmType;
  int32_t onIndex;  // -1: none
  SKtTime on;
  int32_t offIndex;  // -1: none (still on)
  SKtTime off;
};

struct SKtLegacyMessage {
  int32_t recordIndex;
  SKtTime time;
  char text[17];
  int32_t number;
  int32_t kind;
  char text2[17];
};

struct SKtLegacyAlarmKinds {
  int32_t any;
  int32_t alarmType[4];
};

struct SKtLegacyTimeBase {
  SKtTime first;
  int32_t zero;
  uint32_t word88;
  int32_t records;
};

// Identifies, opens and reads the file; 0 and a new handle, else no handle and 1 (not
// recognised, cannot be read) or -7, -8, -9.
int KtLegacyOpen(const char16_t* path, KtLegacyFile** handle);
// The same over bytes in memory, which the caller keeps alive while the handle is open.
int KtLegacyOpenBytes(std::span<const uint8_t> bytes, KtLegacyFile** handle);
// The open for what the file says of itself: the header blocks, the channel table, the alarm
// and group records, the info record and the messages are read from `source` during the call
// and kept; the records (the samples) are never kept nor parsed, and the integrity is the
// whole-file open's (the body's CRC is summed from the source in stretches). The source is not
// used after the call.
int KtLegacyOpenHeaderBlocks(const KtLegacySource& source, KtLegacyFile** handle);
int KtLegacyClose(KtLegacyFile* handle);
// Runs the version-1 test, then the version-2 test; 0 and the format code in the handle, or 1
// and the version-2 test's answer in the code field.
int KtLegacyIdentify(const char16_t* path, KtLegacyFile* handle);
int KtLegacyIdentifyBytes(std::span<const uint8_t> bytes, KtLegacyFile* handle);
// The identification's answer for a path: the format code, or the version-2 test's answer.
int KtLegacyGetFormatCode(const char16_t* path);

// The header of a file not kept open: '0' or '1' (the data kind) when done, else 1 with every
// output cleared.
int KtLegacyReadFileHeader(const char16_t* path, SKtLegacyHeader* header);
int KtLegacyReadFileHeaderBytes(std::span<const uint8_t> bytes, SKtLegacyHeader* header);
// The same from a source the caller made (a file already open for its detection).
int KtLegacyReadFileHeaderFrom(std::unique_ptr<KtLegacySource> source, SKtLegacyHeader* header);
int KtLegacyGetHeader(const KtLegacyFile* handle, SKtLegacyHeader* header);
// The same two reads in their short form: no not-wrapped flag (left 0), and first scan number 0
// when the number of records equals the newest sequence number.
int KtLegacyReadFileHeaderShort(const char16_t* path, SKtLegacyHeader* header);
int KtLegacyGetHeaderShort(const KtLegacyFile* handle, SKtLegacyHeader* header);
int KtLegacyGetSummary(const KtLegacyFile* handle, SKtLegacySummary* summary);
int KtLegacyGetInfo(const KtLegacyFile* handle, SKtLegacyInfo* info);
int KtLegacyGetChannel(const KtLegacyFile* handle, int channel, SKtLegacyChannel* out);
int KtLegacyGetChannelLabel(const KtLegacyFile* handle, int channel, SKtLegacyChannelLabel* out);
int KtLegacyGetGroupLimits(const KtLegacyFile* handle, int32_t* groups, int32_t* slots);
int KtLegacyGetGroup(const KtLegacyFile* handle, int group, SKtLegacyGroup* out);
int KtLegacyGetGroupChannel(const KtLegacyFile* handle, int group, int slot, SKtLegacyGroupChannel* out);
// Raw values of one series (display data: 2 x channel for the first, + 1 for the second value
// of the pair), 16-bit or 32-bit in host order by the channel's data type, packed; from record
// index `first` for n records, following the ring. *firstTime is the time of the file's first
// (oldest) record, as the header reads give it; a record's own time is KtLegacyGetRecordTime.
int KtLegacyReadSamples(const KtLegacyFile* handle, int series, int32_t first, int32_t n, SKtTime* firstTime,
                        void* values, int32_t* read);
int KtLegacyGetAlarm(const KtLegacyFile* handle, int index, SKtLegacyAlarm* out);
// One byte per record from `first`: bits 1, 2, 4, 8 for alarm levels 0-3 active.
int KtLegacyGetAlarmStatus(const KtLegacyFile* handle, int channel, int32_t first, int32_t length, uint8_t* bytes,
                           int32_t* count);
int KtLegacyGetMessage(const KtLegacyFile* handle, int index, SKtLegacyMessage* out);
int KtLegacyGetRecordTimes(const KtLegacyFile* handle, int32_t first, int32_t n, int64_t* seconds, int32_t* eighths,
                           int32_t* number);
int KtLegacyGetRecordTime(const KtLegacyFile* handle, int32_t index, SKtTime* time);
int KtLegacyGetTimeBase(const KtLegacyFile* handle, int32_t index, SKtLegacyTimeBase* out);
// 1 when tags are shown, 0 when hidden or without a handle.
int KtLegacyIsTagShown(const KtLegacyFile* handle);
int KtLegacyGetChannelAlarmKinds(const KtLegacyFile* handle, int channel, SKtLegacyAlarmKinds* out);

}  // namespace ost
