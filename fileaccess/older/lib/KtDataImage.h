// The data image of the PL1000, PL2000, KT100P and KT200P recorders: a header, a directory of
// sections, a channel table, the sections and a ring of data rows; numbers big-endian, texts
// 8-bit. A PL file is such an image from byte 0; a secured KT-P file carries one as a section.
//
//   header        0        208 bytes (versions 16, 17) or 220 bytes (version 18)
//   directory     header   d entries of 8 bytes (version 16) or 16 bytes (versions 17, 18)
//   two bytes     e        not interpreted
//   CRC-16 #1     e + 2    over bytes 0 .. e + 1, low byte first
//   channel table e + 4    n records of 64 bytes
//   sections      where the directory says
//   data rows     at the header's data offset: a ring of rows of the header's row size
//   CRC-16 #2     last 2   over bytes e + 4 .. end - 3, low byte first
//
// CKtDataImage borrows the image: LoadKtDataImage checks the header, indexes the directory and
// the channel table, works out the sample times and builds the alarm intervals; the Get...
// functions answer the record queries from the bytes. Every offset, count and record size taken
// from the image is checked against the image before it is used: a record that is not all
// there reads as absent, a row geometry that leaves the image refuses the load.
//
// The functions answer the library's codes (kKtImage...). Texts are handed out as 8-bit
// recorder text with a terminating zero; all but the identification text are converted for
// display first (ConvertRecorderText). Times are seconds since 1970 (local recorder time
// through the C library) and eighths of a second.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "fileaccess/older/PLFile.h"
#include "fileaccess/older/lib/KtFields.h"

namespace ost {

// Results of the data-image functions.
inline constexpr int kKtImageOk = 0;
inline constexpr int kKtImageNoObject = 1;
inline constexpr int kKtImageBadFormat = 2;
inline constexpr int kKtImageSectionAbsent = 3;    // also: a PL file without held data
inline constexpr int kKtImageIndexOutOfRange = 4;  // also: no channels, a position not allowed
inline constexpr int kKtImageTimeOutOfRange = 5;

inline constexpr size_t kKtImageHeaderSize = 208;      // versions 16 and 17
inline constexpr size_t kKtImageHeaderSizeLong = 220;  // version 18
inline constexpr size_t kKtImageChannelRecordSize = 64;
inline constexpr int kKtImagePositions = 256;
inline constexpr int kKtAlarmLevels = 4;
inline constexpr int kKtPlacesPerGroup = 10;
inline constexpr int kKtFixedGroupCount = 10;  // the version-16 type-64 block
inline constexpr uint16_t kKtNoDataValue = 0x8005;
inline constexpr size_t kKtBatchRecordMaxSize = 452;  // the long batch record, through its last comment time

// Families (header byte 5) and data variants (header byte 1).
inline constexpr uint8_t kKtFamilyPl1000 = ' ';
inline constexpr uint8_t kKtFamilyPl2000 = '!';
inline constexpr uint8_t kKtFamilyKt100P = '0';
inline constexpr uint8_t kKtFamilyKt200P = '1';
constexpr bool IsKtPlFamily(uint8_t f) { return f == kKtFamilyPl1000 || f == kKtFamilyPl2000; }
constexpr bool IsKtpFamily(uint8_t f) { return f == kKtFamilyKt100P || f == kKtFamilyKt200P; }

// --- The object ------------------------------------------------------------------------------

// The header fields in host order.
struct SKtImageHeader {
  uint8_t variant = 0;  // '0', '@' or 'p'
  uint8_t family = 0;
  uint8_t dataKind = 0;    // 0 event data, 1 display data
  int8_t stampedRows = 0;  // > 0: every row starts with a time stamp
  uint16_t version = 0;    // 16, 17, 18
  int16_t value10 = 0;
  int32_t before60 = 0;  // data number before the first held data point
  int32_t second64 = 0;
  int32_t newest68 = 0;  // absolute number of the newest held data point
  uint8_t byte72 = 0;
  uint8_t stopMode = 0;
  uint8_t startMode = 0;
  uint16_t channelTable76 = 0;
  int16_t channelCount = 0;
  int16_t rowSize = 0;
  uint32_t value88 = 0;
  int32_t held = 0;
  int32_t ringStart = 0;
  int32_t intervalsBefore100 = 0;
  uint8_t intervalUnit = 0;
  int16_t intervalValue = 0;
  uint8_t noTags184 = 0;
  uint8_t byte185 = 0;
  uint8_t periodCount186 = 0;
  uint8_t periodUnit187 = 0;
  uint32_t dataOffset = 0;  // 80 (version 16) or 188 (versions 17, 18)
  uint32_t value192 = 0;
  std::array<uint32_t, 3> extra{};  // version 18 only
  uint16_t directoryCount = 0;      // 206 (versions 16, 17) or 218 (version 18)
};

// Decodes the header from the first bytes of an image (missing bytes read as zero).
SKtImageHeader DecodeKtImageHeader(std::span<const uint8_t> bytes);

enum KtSlot : int {
  kKtSlotAlarms,
  kKtSlotMessages,
  kKtSlotBatch,
  kKtSlotType48,
  kKtSlotType49,
  kKtSlotGroups,
  kKtSlotType80,
  kKtSlotCount
};

struct SKtDirectorySlot {
  bool present = false;
  uint8_t type = 0xFF;
  uint32_t offset = 0;
  int32_t count = 0;
  uint32_t size = 0;
};

struct SKtAlarmInterval {
  int16_t position = 0;
  uint8_t alarmType = 0;
  int32_t start = 0;  // data points counted from 1
  int32_t end = 0;
};

struct SKtImageChannel {
  uint16_t valueOffset = 0;
  uint8_t valueType = 0;  // low 7 bits of record byte 16: 4 off, 6 32-bit, else 16-bit
};

// Every position without a channel.
constexpr std::array<int16_t, kKtImagePositions> NoKtChannelPositions() {
  std::array<int16_t, kKtImagePositions> positions{};
  for (int16_t& p : positions) p = -1;
  return positions;
}

class CKtDataImage : public IPlDataParser {
 public:
  // The members start as ResetKtDataImage leaves them.
  CKtDataImage();
  // The PL file object hands the whole file in; the bytes stay alive as long as the object.
  int Parse(std::span<const uint8_t> content) override;

  // The state LoadKtDataImage leaves; read it through the functions below.
  std::span<const uint8_t> image;
  bool loaded = false;
  std::array<uint8_t, kKtImageHeaderSizeLong> headerBytes{};
  SKtImageHeader header;
  std::array<SKtDirectorySlot, kKtSlotCount> slots{};
  size_t channelTableOffset = 0;                                                // e + 4
  std::array<int16_t, kKtImagePositions> positionMap = NoKtChannelPositions();  // -1: no channel
  std::vector<SKtImageChannel> channels;
  std::array<int32_t, 4> rangeCounts{};  // positions 0-29, 30-59, 100-117, 200-247
  SKtDataTimes times;
  int crcState = -1;
  // The alarm intervals; with alarmListsPending they are built by the first query that needs
  // them (a query of a loaded image, so the image is not itself const).
  bool hasAlarmLists = false;
  std::vector<std::array<std::vector<SKtAlarmInterval>, kKtAlarmLevels>> alarmLists;
  // Set before the load, kept through it: the alarm intervals are built when they are first
  // needed (by GetKtAlarmKinds, GetKtAlarmStatusBytes or EnsureKtAlarmLists; the answers are the
  // same) instead of as the image loads; alarmListsPending tells that the
  // load left them to build. A reader that mostly answers from the header and the sections
  // (the Open dialog's preview) thus never builds them.
  bool deferAlarmLists = false;
  bool alarmListsPending = false;
  // The first batch record, zero-padded to its form's size (the long form's at most), held in
  // place; BatchRecord() is empty without one.
  std::array<uint8_t, kKtBatchRecordMaxSize> batchBytes{};
  size_t batchSize = 0;
  std::span<const uint8_t> BatchRecord() const { return {batchBytes.data(), batchSize}; }
  // The short batch record's one comment time (its three comments share it), converted once as
  // the image loads, as the header's times are; absent for a time the record does not set.
  bool hasShortCommentTime = false;
  SKtTime shortCommentTime{};
};

// The PL file object's parser is this object; null for any other parser.
CKtDataImage* AsKtDataImage(IPlDataParser* parser);

// --- Records handed out ------------------------------------------------------------------------

struct SKtDataFileInfo {
  char identification[17];
  char comment[65];
  int32_t channels0to29;
  int32_t channels30to59;
  int32_t held;
  int32_t header60;
  int32_t header64;
  int32_t header68;
  int32_t header10;
  char deviceText[33];
  int32_t byte72;
  int32_t startMode;
  int32_t stopMode;
  int32_t tagsRecorded;
  int32_t intervalSeconds;
  int32_t intervalEighths;
  int32_t header100;
  SKtTime reference;
  int32_t alarmLevels;  // 4
  int32_t alarmCount;
  int32_t messageCount;
  int32_t hasBatchSection;
  int32_t batchFlag;
  int32_t type48Count;
  int32_t type49Count;
  int32_t groupCount;
  int32_t placesPerGroup;  // 10
  int32_t type80Count;
  int32_t byte185;
  int32_t periodSeconds;
  int32_t reserved;  // 0
  char modelName[8];
  int32_t crcState;
  int32_t channels100to117;
  int32_t channels200to247;
  uint32_t header88;
};

struct SKtFileHeader {
  uint32_t familyFlags;
  char identification[17];
  SKtTime first;
  SKtTime last;
  int32_t firstDataNumber;
  int32_t header64;
  int32_t byte72;
  int32_t startMode;
  int32_t stopMode;
  uint32_t header192;
  int32_t header10;
  int32_t heldEqualsNewest;  // GetKtFileHeaderEx only (0 from GetKtFileHeader)
};

// The quick readers' answer: the same values from the header alone.
struct SKtQuickHeader {
  uint32_t familyFlags;
  char identification[17];
  int32_t firstDataNumber;
  int32_t heldEqualsNewest;
  int32_t storedFirstNumber;  // header 60 + 1 whatever the ring holds
  int32_t header64;
  SKtTime first;
  SKtTime last;
  int32_t byte72;
  int32_t startMode;
  int32_t stopMode;
  uint32_t header192;
  int32_t header10;
};

struct SKtChannelInfo {
  int32_t on;
  int32_t on2;      // the same value again
  int32_t is32Bit;  // value type 6
  int32_t valueType;
  char name[12];  // "CH%03d" of position + 1
  char tag[17];
  char unit[7];
  int32_t decimals;
  double spanLow;
  double spanHigh;
  int32_t logarithmic;
  int32_t rangeKind;
  int32_t expLow;
  int32_t expHigh;
  uint32_t color;
  int32_t byte45;
};

struct SKtGroup {
  char name[17];
  int32_t usedPlaces;
};

struct SKtGroupChannel {
  int32_t channelIndex;  // -1: none
  int32_t present;
  double spanLow;
  double spanHigh;
  int32_t logarithmic;
  int32_t rawLow;
  int32_t rawHigh;
  uint32_t color;
  int32_t flag43;
  int32_t tripShown[4];
  uint32_t tripColor[4];
  double tripValue[4];
};

struct SKtAlarmRecord {
  int32_t channelIndex;
  int32_t alarmNumber;
  int32_t alarmType;
  int32_t occurrenceIndex;
  SKtTime occurrence;
  int32_t releaseIndex;
  SKtTime release;
  int32_t hasAcknowledge;
  int32_t acknowledgeIndex;
  SKtTime acknowledge;
  char userName[21];
  int32_t byte60;
};

struct SKtAlarmKinds {
  int32_t alarmType[4];
  int32_t anyInterval;
};

struct SKtMessage {
  int32_t dataIndex;
  SKtTime time;
  char text[33];
  int32_t further;  // -1 for the 52- and 48-byte forms
  int32_t group;    // 0-based, negative: no group
  int32_t kind;
  char writer[21];
};

struct SKtBatchInfo {
  int32_t startCause;
  char startedBy[21];
  int32_t stopCause;
  char stoppedBy[21];
  int32_t batchFlag;
  char texts[3][65];
  char batchName[33];
  int32_t lotNumber;
  int32_t commentCount;
};

struct SKtBatchComment {
  char writer[21];
  char text[33];
  SKtTime time;
};

struct SKtType48Record {
  int32_t value0;
  int32_t byte2, byte3, byte4;
  SKtTime timeA;
  int32_t indexA;
  SKtTime timeB;
  int32_t indexB;
};

struct SKtType49Record {
  int32_t value0;
  int32_t value2;
  int32_t bytes[11];  // bytes 4 to 14; byte 10 unsigned
  SKtTime time;
  int32_t index;
};

struct SKtType80Record {
  int32_t value0;
  int32_t byte2;
  char text8[9];
  char text17[9];
};

// --- Operations --------------------------------------------------------------------------------

void InitKtDataImage(CKtDataImage* image);
void FreeKtDataImage(CKtDataImage* image);
int LoadKtDataImage(CKtDataImage* image, std::span<const uint8_t> bytes);

int GetKtDataFileInfo(const CKtDataImage* image, SKtDataFileInfo* info);
int GetKtFileHeader(const CKtDataImage* image, SKtFileHeader* header);
int GetKtFileHeaderEx(const CKtDataImage* image, SKtFileHeader* header);
// From the first 220 bytes of an image (fewer: what is there, the rest read as zero).
int ReadKtQuickHeader(std::span<const uint8_t> first220, SKtQuickHeader* header);
int ReadKtpQuickHeader(std::span<const uint8_t> first220, SKtQuickHeader* header);
// The PL file object's header decoder over ReadKtQuickHeader.
int DecodePlHeader(std::span<const uint8_t, kPlHeaderSize> header, SPlHeaderValues& values);

int GetKtChannelInfo(const CKtDataImage* image, int channel, SKtChannelInfo* info);
// The on flag, name, tag, unit and decimals of GetKtChannelInfo; the other fields cleared.
int GetKtChannelNames(const CKtDataImage* image, int channel, SKtChannelInfo* info);
int GetKtGroup(const CKtDataImage* image, int group, SKtGroup* out);
int GetKtGroupChannel(const CKtDataImage* image, int group, int place, SKtGroupChannel* out);
int GetKtAlarmRecord(const CKtDataImage* image, int index, SKtAlarmRecord* out);
int GetKtAlarmKinds(const CKtDataImage* image, int channel, SKtAlarmKinds* out);
// One byte per data point from `first` on, at most `max`: bit j set while alarm j + 1 of the
// channel is active. Answers the number of bytes written (0 for input out of range).
int GetKtAlarmStatusBytes(const CKtDataImage* image, int channel, int32_t first, int32_t max, uint8_t* buffer);
int GetKtMessage(const CKtDataImage* image, int index, SKtMessage* out);
int GetKtBatchInfo(const CKtDataImage* image, SKtBatchInfo* out);
// Without withTime the comment's time is left zero (its local-time conversion is not made).
int GetKtBatchComment(const CKtDataImage* image, int index, SKtBatchComment* out, bool withTime = true);
int GetKtType48Record(const CKtDataImage* image, int index, SKtType48Record* out);
int GetKtType49Record(const CKtDataImage* image, int index, SKtType49Record* out);
int GetKtType80Record(const CKtDataImage* image, int index, SKtType80Record* out);
// Raw values of one value series (display data: channel = valueIndex / 2, valueIndex % 2 the
// first or second value of the pair) in host order, 2 or 4 bytes each by the channel's type,
// from data index `first` through the ring; at most the held data after `first`. *time is the
// time of the first value read. Nothing (read 0) for a series or index out of range.
int GetKtSampleValues(const CKtDataImage* image, int valueIndex, int32_t first, int32_t count, SKtTime* time,
                      void* buffer, int32_t* read);
int GetKtSampleTimes(const CKtDataImage* image, int32_t first, int32_t count, int64_t* seconds, int32_t* eighths,
                     int32_t* read);
int GetKtExtraHeaderValues(const CKtDataImage* image, uint32_t values[3]);
int GetKtTagsRecorded(const CKtDataImage* image);
// `count` no-data values of the series' channel (32-bit channels: 0x8005 in both halves).
int FillKtNoDataValues(const CKtDataImage* image, int valueIndex, int32_t count, void* buffer, int32_t* written);

// The family flags of an image: family code in the top byte, plain (0x10000) or secured
// (0x40000), 1 for event data or 2 for display data; 0 for an unknown family or data kind.
uint32_t KtImageFamilyFlags(uint8_t family, uint8_t dataKind, bool secured);
// "PL1000", "PL2000", "KT100P", "KT200P" or "Unknown".
const char* KtImageModelName(uint8_t family);

// --- Helpers of the load -----------------------------------------------------------------------

void ResetKtDataImage(CKtDataImage* image);
// The channel index at a position; -1 above 255 or without a channel.
int KtChannelIndexAtPosition(const CKtDataImage* image, int position);
// Enters the index when the position is allowed for the data variant.
bool SetKtChannelPosition(CKtDataImage* image, int position, int index);
// Reads the channel records from `offset`; the offset behind the table, or -1 when the table
// does not fit or a position is not allowed.
int64_t ReadKtChannelTable(CKtDataImage* image, size_t offset);
// 0 when both CRCs match, else 1; `channelTable` is e + 4.
int CheckKtDataImageCrc(const CKtDataImage* image, size_t channelTable);
SKtTime KtTimeBeforeFirstData(const CKtDataImage* image);
// Limits each record section's count to the records that lie in the image, so that no caller
// walks a count the file cannot hold.
void CapKtSlotCounts(CKtDataImage* image);
// 0 when intervals were added, 3 when nothing was added or there is no alarm section, 2 for an
// unknown family.
int BuildKtAlarmLists(CKtDataImage* image);
void FreeKtAlarmLists(CKtDataImage* image);
// Builds the alarm intervals a deferring load left to build; they are then as the load would
// have built them. Nothing for an image whose lists are built or that has none to build.
void EnsureKtAlarmLists(CKtDataImage* image);

}  // namespace ost
