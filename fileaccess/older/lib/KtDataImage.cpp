/*
 * Reads one recorder data image through a borrowed byte view: a big-endian header, a section
 * directory, a channel table, record lists and a ring of data rows. LoadKtDataImage decodes the
 * header, sorts the directory entries into slots, checks the bounds and fills the channel and
 * position tables; it keeps the view instead of a copy, so the bytes must outlive the object's
 * use. The getters refuse work until the load has set its flag, then decode records from the view
 * at each call. The batch record and the header are the parts kept as copies. Alarm intervals are
 * derived data, built at the end of the load or at the first alarm query. The quick header readers
 * need no object and work on the leading bytes alone.
 */
#include "fileaccess/older/lib/KtDataImage.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

#include "foundation/Crc16.h"

namespace ost {

namespace {

constexpr size_t kChannelRecord = kKtImageChannelRecordSize;
// The short alarm record ends right after the release number (24 + 4 = 28). The long one goes on
// with the acknowledge time and number, a user name and the byte at 60.
constexpr size_t kAlarmShort = 28;
constexpr size_t kAlarmLong = 64;
constexpr size_t kBatchShortSize = 222;    // through the comment time at 214
constexpr size_t kShortCommentTime = 214;  // the short record's one comment time
constexpr size_t kBatchLongSize = 452;     // through the third comment time at 444
constexpr size_t kFixedGroupBlock = 520;   // names of the 10 groups end at 360 + 160
constexpr size_t kGroupRecord = 52;
constexpr size_t kTypeRecord32 = 32;
constexpr size_t kTypeRecord28 = 28;
// A stamped row begins with two packed 16-bit words, a year byte and a byte whose bit 6 is the
// daylight flag.
constexpr size_t kRowStamp = 6;
// The load zero-fills a whole form of the batch record before it copies into it, so neither form
// may outgrow the record maximum.
static_assert(kBatchShortSize <= kKtBatchRecordMaxSize && kBatchLongSize <= kKtBatchRecordMaxSize);

// Accepts a null image, which lets the getters test the pointer and the load state in one step.
bool Loaded(const CKtDataImage* image) { return image && image->loaded; }

// Builds the alarm intervals a load left for their first use.
void BuildPendingAlarmLists(const CKtDataImage* image) {
  // The alarm getters take a const image but may have to fill in the lists here. The first alarm
  // query after a deferred load therefore writes to the object and must not run beside other
  // readers of it.
  if (image->alarmListsPending) EnsureKtAlarmLists(const_cast<CKtDataImage*>(image));
}

// Year bytes 0 to 37 and 80 upward pass; 38 to 79 are refused.
bool YearOutOfRange(uint8_t year) { return year >= 38 && year <= 79; }

// The variant byte matters beyond this test: '@' limits channels to positions 0 to 59, and 'p'
// selects the 52-byte message record.
bool ValidVariant(uint8_t v) { return v == '0' || v == '@' || v == 'p'; }

// CheckHeader admits versions 16 to 18, so this means 17 and 18. They use the long record forms
// whatever type the directory entry names, and have no slots for types 48, 49 and 80.
bool IsLongVersion(const SKtImageHeader& h) { return h.version >= 17; }

// The view of `size` bytes at `offset` of the image, empty when they are not all there.
ByteReader At(const CKtDataImage* image, uint64_t offset, uint64_t size) {
  // The size is compared with what is left behind the offset, so no sum can overflow. With 100
  // bytes, offset 90 and size 10 pass, while size 11 gives the empty view that callers test for.
  const uint64_t total = image->image.size();
  if (offset > total || size > total - offset) return {};
  return KtRecordReader(image->image.subspan(static_cast<size_t>(offset), static_cast<size_t>(size)));
}

// Record `index` of `recordSize` bytes of a slot; empty when the slot is absent, the index is
// outside its count or the record is not all inside the image.
ByteReader SlotRecord(const CKtDataImage* image, KtSlot slot, int index, size_t recordSize) {
  // The product is formed in 64 bits, so a large index cannot wrap round to an offset inside the
  // image.
  const SKtDirectorySlot& s = image->slots[slot];
  if (!s.present || index < 0 || index >= s.count) return {};
  return At(image, s.offset + uint64_t(index) * recordSize, recordSize);
}

// The marker byte of a recorder time record carries the eighths of a second, which become the
// second part of the time.
SKtTime ImageTime(RecorderTimeRecord record) {
  const int64_t seconds = RecorderTimeToTime(record);
  return {seconds, record.marker};
}

// A data number as a data index: N + held - newest - 1; 0 gives -1 unless `zeroIsNumber`.
int32_t IndexOfNumber(const CKtDataImage* image, int32_t number, bool zeroIsNumber = false) {
  // With 200 rows held and 1000 as the newest number, number 801 gives index 0 and number 1000
  // gives 199. Numbers the ring has already dropped come out negative, so a negative index other
  // than -1 is possible.
  if (number == 0 && !zeroIsNumber) return -1;
  return static_cast<int32_t>(int64_t{number} + image->header.held - image->header.newest68 - 1);
}

// A KT-P version-16 file that holds no data although data were numbered reports start mode 2.
int StartModeOf(const SKtImageHeader& h) {
  if (IsKtpFamily(h.family) && h.version == 16 && h.held == 0 && h.newest68 != 0) return 2;
  return h.startMode;
}

// The short form needs both type 0 and version 16. The list builder and the single record read
// both ask here, so they step through the section alike.
size_t AlarmRecordSizeOfSlot(const CKtDataImage* image) {
  const SKtDirectorySlot& s = image->slots[kKtSlotAlarms];
  return s.type == 0 && !IsLongVersion(image->header) ? kAlarmShort : kAlarmLong;
}

enum class MessageForm { b52, b48, b68 };
// Type 17 or a long version means 68 bytes. Otherwise the variant decides: the 52-byte form has a
// 16-bit group field where the 48-byte form has 8 bits, which shifts the kind and the writer
// behind it.
MessageForm MessageFormOf(const CKtDataImage* image) {
  const SKtDirectorySlot& s = image->slots[kKtSlotMessages];
  if (IsLongVersion(image->header) || s.type == 17) return MessageForm::b68;
  return image->header.variant == 'p' ? MessageForm::b52 : MessageForm::b48;
}
size_t MessageRecordSize(MessageForm f) { return f == MessageForm::b52 ? 52 : f == MessageForm::b48 ? 48 : 68; }

// Decides both how much of the batch record is kept and which offsets the getters use, so every
// reader of the batch bytes has to ask this rather than look at the version alone.
bool BatchIsShort(const CKtDataImage* image) {
  return !IsLongVersion(image->header) && image->slots[kKtSlotBatch].type == 32;
}

// In the fixed layout a single block describes all ten groups and the count in the directory entry
// is not used; otherwise there is one 52-byte record for each group.
bool GroupsAreFixed(const CKtDataImage* image) {
  return !IsLongVersion(image->header) && image->slots[kKtSlotGroups].type == 64;
}

// Positions are zero-based. The gaps 60 to 99 and 118 to 199 are refused for every variant, and
// the range counting in ReadKtChannelTable relies on that.
bool PositionAllowed(uint8_t variant, int p) {
  if (p >= 0 && p <= 59) return true;
  if (variant == '@') return false;
  return (p >= 100 && p <= 117) || (p >= 200 && p <= 247);
}

// The two types of a pair share a slot, and the stored type later tells the record forms apart. A
// result of -1 makes the load skip the entry, so unknown types do no harm to the rest of the file.
int SlotOfType(uint8_t type, bool longVersion) {
  switch (type) {
    case 0:
    case 1: return kKtSlotAlarms;
    case 16:
    case 17: return kKtSlotMessages;
    case 32:
    case 33: return kKtSlotBatch;
    case 64:
    case 65: return kKtSlotGroups;
    case 48: return longVersion ? -1 : kKtSlotType48;
    case 49: return longVersion ? -1 : kKtSlotType49;
    case 80: return longVersion ? -1 : kKtSlotType80;
    default: return -1;
  }
}

// The header checks shared by the load and the quick readers; the quick readers test the data
// kind right after the family.
int CheckHeader(const SKtImageHeader& h, std::span<const uint8_t> bytes, bool quickOrder) {
  // The order of the tests decides which code a header with several defects gets. With data kind 2
  // and year byte 50, the quick order reports a bad format and the load order a time out of range.
  const ByteReader f = KtRecordReader(bytes);
  if (f.u8At(0) != 'u') return kKtImageBadFormat;
  if (!ValidVariant(h.variant) || f.u8At(2) != 'Q' || f.u8At(3) != 'D') return kKtImageBadFormat;
  if (!IsKtPlFamily(h.family) && !IsKtpFamily(h.family)) return kKtImageBadFormat;
  if (quickOrder && h.dataKind > 1) return kKtImageBadFormat;
  if (YearOutOfRange(f.u8At(108))) return kKtImageTimeOutOfRange;
  if (h.version < 16 || h.version > 18) return kKtImageBadFormat;
  // A negative count is no more a channel table than a count of 0.
  if (h.channelCount <= 0) return kKtImageIndexOutOfRange;
  // Only the PL families are refused when they hold no data. A KT-P image with 0 rows goes on, so
  // later code has to cope with a held count of 0.
  if (IsKtPlFamily(h.family) && h.held == 0) return kKtImageSectionAbsent;
  if (h.dataKind > 1) return kKtImageBadFormat;
  return kKtImageOk;
}

// The reference time lies at byte 108. From it, the count of intervals before it and the interval
// in eighths of a second come the times of the first and last sample.
SKtDataTimes TimesOfHeader(const SKtImageHeader& h, std::span<const uint8_t> bytes) {
  const SKtTime reference = ImageTime(KtTimeAt(KtRecordReader(bytes), 108));
  return ComputeKtDataTimes(h.intervalsBefore100, reference, KtIntervalEighths(h.intervalUnit, h.intervalValue),
                            h.held);
}

// The value of a raw reading by the channel's range: linear ranges between span low and high,
// logarithmic ranges between the two exponents. Equal raw limits give the low end.
double ScaleRaw(const ByteReader& ch, int32_t raw) {
  // Linear example: raw limits 0 and 1000, span 0 to 500 and factor 0.1 turn raw 250 into 500 *
  // 250 / 1000 * 0.1 = 12.5. Raw values outside the limits are extrapolated, not clamped.
  const int32_t rawLow = ch.i16At(8), rawHigh = ch.i16At(10);
  const double width = double(rawHigh) - double(rawLow);
  // Range kind 3 is logarithmic and interpolates the exponent. With exponents -2 and 2 and raw
  // limits 0 and 1000, raw 500 gives exponent 0 and so the value 1.
  if (ch.u8At(18) == 3) {
    const double lo = ch.i16At(52), hi = ch.i16At(54);
    if (width == 0) return std::pow(10.0, lo);
    return std::pow(10.0, (lo * (rawHigh - double(raw)) + hi * (double(raw) - rawLow)) / width);
  }
  const double spanLow = ch.i32At(0), spanHigh = ch.i32At(4);
  const double factor = KtDecimalFactor(ch.u8At(19));
  if (width == 0) return spanLow * factor;
  return ((spanHigh - spanLow) * (double(raw) - rawLow) / width + spanLow) * factor;
}

// Callers check the channel against the channel list first. The load has already proved that the
// whole table lies inside the image, so for such a channel the view is not empty.
ByteReader ChannelRecord(const CKtDataImage* image, int channel) {
  return At(image, image->channelTableOffset + uint64_t(channel) * kChannelRecord, kChannelRecord);
}

// Physical row of data index i (0 <= i < held).
int64_t RowOf(const CKtDataImage* image, int64_t i) {
  // With 100 rows held and a ring start of 30, index 0 is row 30 and index 75 is row 105 - 100 =
  // 5. One subtraction is enough because the load requires the ring start to be below the held
  // count.
  const int64_t held = image->header.held;
  int64_t row = i + image->header.ringStart;
  if (row >= held) row -= held;
  return row;
}

// Row size and row number are multiplied in 64 bits. The row size must be positive here, which the
// load checks whenever rows are held.
uint64_t RowOffset(const CKtDataImage* image, int64_t row) {
  return image->header.dataOffset + uint64_t(row) * uint64_t(image->header.rowSize);
}

// Resolves a value series: channel, byte position in the row and width; false when the series
// or its value does not lie inside a row.
bool SeriesOf(const CKtDataImage* image, int valueIndex, int& channel, size_t& position, size_t& width) {
  // Data kind 1 stores two values per channel, so series 5 is the second value of channel 2. If
  // that channel is 32 bits wide at row offset 10, the value lies at 14 and the row needs at least
  // 18 bytes.
  if (valueIndex < 0) return false;
  const bool pairs = image->header.dataKind == 1;
  channel = pairs ? valueIndex / 2 : valueIndex;
  if (channel >= static_cast<int>(image->channels.size())) return false;
  const SKtImageChannel& c = image->channels[channel];
  width = c.valueType == 6 ? 4 : 2;
  position = c.valueOffset + (pairs && valueIndex % 2 ? width : 0);
  // A negative row size is raised to 0 before the cast; cast directly it would become a huge
  // number and every position would pass.
  return position + width <= static_cast<size_t>(std::max<int16_t>(image->header.rowSize, 0));
}

}  // namespace

// --- Header --------------------------------------------------------------------------------------

SKtImageHeader DecodeKtImageHeader(std::span<const uint8_t> bytes) {
  // Only decodes; CheckHeader does the judging. Both callers hand in a zero-filled buffer of full
  // header length, so a short file reads as zeros here and is turned down there.
  const ByteReader f = KtRecordReader(bytes);
  SKtImageHeader h;
  h.variant = f.u8At(1);
  h.family = f.u8At(5);
  h.dataKind = f.u8At(6);
  // Signed, and tested as greater than 0 by GetKtSampleTimes, so a byte of 0x80 or more counts as
  // rows without stamps.
  h.stampedRows = f.i8At(7);
  h.version = f.u16At(8);
  h.value10 = f.i16At(10);
  h.before60 = f.i32At(60);
  h.second64 = f.i32At(64);
  h.newest68 = f.i32At(68);
  h.byte72 = f.u8At(72);
  h.stopMode = f.u8At(73);
  h.startMode = f.u8At(74);
  h.channelTable76 = f.u16At(76);
  h.channelCount = f.i16At(82);
  h.rowSize = f.i16At(84);
  h.value88 = f.u32At(88);
  h.held = f.i32At(92);
  h.ringStart = f.i32At(96);
  h.intervalsBefore100 = f.i32At(100);
  h.intervalUnit = f.u8At(105);
  h.intervalValue = f.i16At(106);
  h.noTags184 = f.u8At(184);
  h.byte185 = f.u8At(185);
  h.periodCount186 = f.u8At(186);
  h.periodUnit187 = f.u8At(187);
  h.value192 = f.u32At(192);
  // Version 18 puts three more words at 196 to 207. They cover the place where the older versions
  // keep the directory count, which therefore moves to 218.
  if (h.version == 18) {
    h.extra = {f.u32At(196), f.u32At(200), f.u32At(204)};
    h.directoryCount = f.u16At(218);
  } else {
    h.directoryCount = f.u16At(206);
  }
  // Version 16 has just a 16-bit field for the start of the rows, so its data begin within the
  // first 64 KiB.
  h.dataOffset = h.version == 16 ? f.u16At(80) : f.u32At(188);
  return h;
}

// Packs the family code into the top byte, the secured or plain bit below it and the data kind
// plus 1 at the bottom. A plain KT200P image of kind 0 gives 0x08010001, a secured one of kind 1
// gives 0x08040002. An unknown family or kind gives 0, which FillFileHeader takes as nothing to
// report.
uint32_t KtImageFamilyFlags(uint8_t family, uint8_t dataKind, bool secured) {
  uint32_t code = 0;
  switch (family) {
    case kKtFamilyPl1000: code = 0x05; break;
    case kKtFamilyPl2000: code = 0x06; break;
    case kKtFamilyKt100P: code = 0x07; break;
    case kKtFamilyKt200P: code = 0x08; break;
    default: return 0;
  }
  if (dataKind > 1) return 0;
  return (code << 24) | (secured ? 0x040000u : 0x010000u) | (dataKind == 0 ? 1u : 2u);
}

const char* KtImageModelName(uint8_t family) {
  switch (family) {
    case kKtFamilyPl1000: return "PL1000";
    case kKtFamilyPl2000: return "PL2000";
    case kKtFamilyKt100P: return "KT100P";
    case kKtFamilyKt200P: return "KT200P";
    default: return "Unknown";
  }
}

// --- The object and its load ---------------------------------------------------------------

CKtDataImage::CKtDataImage() = default;

int CKtDataImage::Parse(std::span<const uint8_t> content) { return LoadKtDataImage(this, content); }

// Gives null for a parser of another class as well as for a null pointer.
CKtDataImage* AsKtDataImage(IPlDataParser* parser) { return dynamic_cast<CKtDataImage*>(parser); }

// Brings the object back to the unloaded state, both before a load and after a failed one. The
// choice to defer the alarm lists is not touched and so carries over to the next load. The batch
// bytes are not cleared either; their size of 0 marks them as unused.
void ResetKtDataImage(CKtDataImage* image) {
  if (!image) return;
  image->image = {};
  image->loaded = false;
  image->headerBytes.fill(0);
  image->header = SKtImageHeader{};
  image->slots.fill(SKtDirectorySlot{});
  image->channelTableOffset = 0;
  // Channel 0 is a valid entry, so an unused position has to be -1 rather than 0.
  image->positionMap.fill(-1);
  image->channels.clear();
  image->rangeCounts.fill(0);
  image->times = SKtDataTimes{};
  image->crcState = -1;
  image->batchSize = 0;
  image->hasShortCommentTime = false;
  image->shortCommentTime = SKtTime{};
  FreeKtAlarmLists(image);
}

void InitKtDataImage(CKtDataImage* image) { ResetKtDataImage(image); }

// The reset clears the channel list but may keep its storage; the shrink request afterwards asks
// for that memory back.
void FreeKtDataImage(CKtDataImage* image) {
  ResetKtDataImage(image);
  if (!image) return;
  image->channels.shrink_to_fit();
}

// Records name channels by position, and the position may be any 16-bit value read from the image.
// Outside the map, or where no channel sits, the answer is -1, which includes the -1 of an empty
// group place.
int KtChannelIndexAtPosition(const CKtDataImage* image, int position) {
  if (!image || position < 0 || position >= kKtImagePositions) return -1;
  return image->positionMap[position];
}

// If two channels claim the same position, the later one takes it over. The variant in the header
// must already be decoded, because it decides which positions are allowed.
bool SetKtChannelPosition(CKtDataImage* image, int position, int index) {
  if (!image || position < 0 || position >= kKtImagePositions || !PositionAllowed(image->header.variant, position))
    return false;
  image->positionMap[position] = static_cast<int16_t>(index);
  return true;
}

// Returns the offset behind the table, -1 for a position that is not allowed and -2 for a table
// that is empty or not wholly inside the image. The load turns the two negatives into different
// codes. After -1 the tables are partly filled, and the caller has to reset them.
int64_t ReadKtChannelTable(CKtDataImage* image, size_t offset) {
  const int n = image->header.channelCount;
  const ByteReader table = At(image, offset, uint64_t(n) * kChannelRecord);
  if (n <= 0 || table.empty()) return -2;
  image->channels.assign(n, SKtImageChannel{});
  image->rangeCounts.fill(0);
  for (int i = 0; i < n; ++i) {
    const ByteReader ch = KtRecordReader(table.spanAt(size_t(i) * kChannelRecord, kChannelRecord));
    image->channels[i].valueOffset = ch.u16At(14);
    // Bit 7 is masked off and the lower seven bits are the value type. Elsewhere type 4 means the
    // channel is off and type 6 means 32-bit values; other types are read as 16 bits.
    image->channels[i].valueType = ch.u8At(16) & 0x7F;
    const int position = ch.i16At(12);
    if (!SetKtChannelPosition(image, position, i)) return -1;
    // The gaps between the ranges were refused just above, so below 200 here can only mean 100 to
    // 117.
    if (position < 30)
      ++image->rangeCounts[0];
    else if (position < 60)
      ++image->rangeCounts[1];
    else if (position < 200)
      ++image->rangeCounts[2];
    else
      ++image->rangeCounts[3];
  }
  return int64_t(offset) + int64_t(n) * int64_t(kChannelRecord);
}

// Checks two CRCs and returns 0 when both match. For a 1000-byte image with its table at 300, the
// first covers bytes 0 to 297 and is stored at 298, the second covers 300 to 997 and is stored at
// 998. An image too short for them counts as a mismatch, and that test also keeps the subtractions
// below from wrapping.
int CheckKtDataImageCrc(const CKtDataImage* image, size_t channelTable) {
  const auto bytes = image->image;
  if (channelTable < 4 || channelTable > bytes.size() || bytes.size() - channelTable < 2) return 1;
  const size_t e = channelTable - 4;
  // The CRC words are little-endian in these big-endian images.
  const ByteReader stored(bytes);
  const uint16_t first = Crc16Update(kCrc16Start, e + 2, bytes.data());
  if (first != stored.u16At(e + 2)) return 1;
  const size_t body = bytes.size() - 2 - channelTable;
  const uint16_t second = Crc16Update(kCrc16Start, body, bytes.data() + channelTable);
  return second == stored.u16At(bytes.size() - 2) ? 0 : 1;
}

// BuildKtAlarmLists uses this time as its cut for data kinds other than 0: an alarm released at or
// before it is too old for the rows still held.
SKtTime KtTimeBeforeFirstData(const CKtDataImage* image) {
  return AddKtSampleIntervals(image->times.first, image->times.interval, -1);
}

// Drops the pending mark together with the lists, so after this call the alarm getters report no
// alarms until a new load or an explicit build.
void FreeKtAlarmLists(CKtDataImage* image) {
  if (!image) return;
  image->alarmLists.clear();
  image->hasAlarmLists = false;
  image->alarmListsPending = false;
}

// The build clears the pending mark first, so a build that finds nothing is not repeated at each
// query.
void EnsureKtAlarmLists(CKtDataImage* image) {
  if (image && image->loaded && image->alarmListsPending) BuildKtAlarmLists(image);
}

// Turns the alarm records into intervals for each channel and level, counted in samples from 1. It
// needs the slots, the position map, the channel list and the times, so it can only run once the
// load has filled them.
int BuildKtAlarmLists(CKtDataImage* image) {
  FreeKtAlarmLists(image);
  const SKtImageHeader& h = image->header;
  if (!IsKtPlFamily(h.family) && !IsKtpFamily(h.family)) return kKtImageBadFormat;
  const SKtDirectorySlot& slot = image->slots[kKtSlotAlarms];
  if (!slot.present || slot.count <= 0) return kKtImageSectionAbsent;
  // The lists walk the records in the form the section stores them, as the record reads do;
  // stepping by the family's usual size would read the fields out of other records' bytes.
  const size_t size = AlarmRecordSizeOfSlot(image);
  const bool ktp = IsKtpFamily(h.family);
  const bool event = h.dataKind == 0;
  const SKtTime first = image->times.first;
  const SKtTime beforeFirst = KtTimeBeforeFirstData(image);
  // The intervals are collected locally and moved into the image at the end, so the object never
  // shows a half-built result.
  std::vector<std::array<std::vector<SKtAlarmInterval>, kKtAlarmLevels>> lists(image->channels.size());
  bool added = false;
  for (int i = 0; i < slot.count; ++i) {
    const ByteReader r = SlotRecord(image, kKtSlotAlarms, i, size);
    if (r.empty()) break;  // the rest of the section lies outside the image
    const int position = r.i16At(0);
    const int channel = KtChannelIndexAtPosition(image, position);
    if (channel < 0) continue;
    RecorderTimeRecord releaseRecord = KtTimeAt(r, 16);
    // A seconds byte of 0xFF means there is no release time. Such an alarm skips the age test and
    // is kept.
    if (static_cast<uint8_t>(releaseRecord.second) != 0xFF) {
      const SKtTime release = ImageTime(releaseRecord);
      const SKtTime occurrence = ImageTime(KtTimeAt(r, 4));
      bool before = false;
      // Kind 0 drops alarms released before the first sample; the other kind drops those released
      // no later than one interval before it. The KT-P families also require the occurrence to be
      // that old, so an alarm reaching into the data is kept.
      if (event)
        before = KtTimeLess(release, first) && (!ktp || KtTimeLess(occurrence, first));
      else
        before = !KtTimeLess(beforeFirst, release) && (!ktp || !KtTimeLess(beforeFirst, occurrence));
      if (before) continue;
    }
    const int level = r.u8At(2);
    // The level byte is used directly as an array index below, so higher values must be left out
    // here.
    if (level > 3) continue;
    const int64_t held = h.held, newest = h.newest68;
    const int32_t occurrenceNumber = r.i32At(12), releaseNumber = r.i32At(24);
    SKtAlarmInterval interval;
    interval.position = static_cast<int16_t>(position);
    interval.alarmType = r.u8At(3);
    // With 200 rows held and 1000 as the newest number, occurrence 850 starts at 50, and release
    // 900 ends at 100, or at 99 for kind 0, where the releasing sample is not part of the alarm.
    // Release number 0 means still open and runs to the last sample. Equal numbers are handled
    // apart, since kind 0 would otherwise end before its start.
    interval.start = occurrenceNumber == 0 ? 0 : static_cast<int32_t>(occurrenceNumber + held - newest);
    if (releaseNumber == 0)
      interval.end = h.held;
    else if (releaseNumber == occurrenceNumber)
      interval.end = interval.start;
    else
      interval.end = static_cast<int32_t>(releaseNumber + held - newest - (event ? 1 : 0));
    // Intervals keep the order of the section. GetKtAlarmStatusBytes walks them in that order and
    // looks at the next one only after the current one has ended.
    lists[channel][level].push_back(interval);
    added = true;
  }
  // Also reached when records exist but all were left out. The getters then behave as if the file
  // had no alarms.
  if (!added) return kKtImageSectionAbsent;
  image->alarmLists = std::move(lists);
  image->hasAlarmLists = true;
  return kKtImageOk;
}

namespace {

// The record size of a slot's records; 0 for the slots read as one block (batch, fixed groups).
size_t SlotRecordSize(const CKtDataImage* image, int slot) {
  switch (slot) {
    case kKtSlotAlarms: return AlarmRecordSizeOfSlot(image);
    case kKtSlotMessages: return MessageRecordSize(MessageFormOf(image));
    case kKtSlotType48:
    case kKtSlotType49: return kTypeRecord32;
    case kKtSlotType80: return kTypeRecord28;
    case kKtSlotGroups: return GroupsAreFixed(image) ? 0 : kGroupRecord;
    default: return 0;
  }
}

}  // namespace

// Lowers each count to the number of records that fit between the slot's offset and the end of the
// image. With offset 1000, 1500 bytes and 64-byte records, a count of 20 becomes 500 / 64 = 7.
// Slots read as one block are left alone. The counts reported to callers then agree with what the
// record getters can deliver.
void CapKtSlotCounts(CKtDataImage* image) {
  const uint64_t total = image->image.size();
  for (int slot = 0; slot < kKtSlotCount; ++slot) {
    SKtDirectorySlot& s = image->slots[slot];
    const size_t record = SlotRecordSize(image, slot);
    if (!s.present || record == 0) continue;
    const uint64_t fit = s.offset < total ? (total - s.offset) / record : 0;
    if (uint64_t(s.count) > fit) s.count = static_cast<int32_t>(fit);
  }
}

// Builds everything the getters rely on, each step using the ones before it: header, directory,
// channel table, times, row bounds, batch record, counts and alarms. Any failure resets the
// object, so it is either fully loaded or empty.
int LoadKtDataImage(CKtDataImage* image, std::span<const uint8_t> bytes) {
  if (!image) return kKtImageNoObject;
  ResetKtDataImage(image);
  image->image = bytes;
  // The reset has zeroed the header bytes, so a file shorter than the header leaves zeros behind
  // its last byte.
  std::copy_n(bytes.begin(), std::min(bytes.size(), image->headerBytes.size()), image->headerBytes.begin());
  image->header = DecodeKtImageHeader(image->headerBytes);
  const SKtImageHeader& h = image->header;
  // The header reference used throughout the load points into the object and reads as defaults
  // after this reset, so nothing may be decided from it once this has run.
  auto fail = [&](int code) {
    ResetKtDataImage(image);
    return code;
  };
  if (const int code = CheckHeader(h, image->headerBytes, false); code != kKtImageOk) return fail(code);
  const size_t directory = h.version == 18 ? kKtImageHeaderSizeLong : kKtImageHeaderSize;
  // Version 16 entries have 16-bit offset, count and size fields in 8 bytes; later versions have
  // 32-bit fields in 16 bytes.
  const size_t entrySize = h.version == 16 ? 8 : 16;
  // End of the directory. Four more bytes follow before the channel table, the last two of them
  // the first CRC. The length test below covers them, so no directory entry read in the loop can
  // come back empty.
  const uint64_t e = directory + uint64_t(h.directoryCount) * entrySize;
  if (e + 4 > bytes.size()) return fail(kKtImageBadFormat);

  // Directory: each known type into its slot, a later entry replacing an earlier one.
  for (int i = 0; i < h.directoryCount; ++i) {
    const ByteReader d = At(image, directory + uint64_t(i) * entrySize, entrySize);
    const int slot = SlotOfType(d.u8At(0), IsLongVersion(h));
    if (slot < 0) continue;
    SKtDirectorySlot& s = image->slots[slot];
    s.present = true;
    s.type = d.u8At(0);
    if (h.version == 16) {
      s.offset = d.u16At(2);
      s.count = d.i16At(4);
      s.size = d.u16At(6);
    } else {
      s.offset = d.u32At(4);
      s.count = d.i32At(8);
      s.size = d.u32At(12);
    }
    // A negative count would turn into a huge one in the unsigned arithmetic further down.
    if (s.count < 0) s.count = 0;
  }

  image->channelTableOffset = static_cast<size_t>(e + 4);
  // The result is kept for the caller to ask; a mismatch does not stop the load.
  image->crcState = CheckKtDataImageCrc(image, image->channelTableOffset);
  const int64_t behindTable = ReadKtChannelTable(image, image->channelTableOffset);
  if (behindTable == -1) return fail(kKtImageIndexOutOfRange);
  if (behindTable < 0) return fail(kKtImageBadFormat);

  image->times = TimesOfHeader(h, image->headerBytes);

  // The ring of rows must lie inside the image before any value is read from it.
  if (h.held < 0) return fail(kKtImageBadFormat);
  // An empty KT-P image has no ring, so its row size, ring start and data offset are not examined.
  // The sample getters stop early when nothing is held.
  if (h.held > 0) {
    if (h.rowSize <= 0 || h.ringStart < 0 || h.ringStart >= h.held) return fail(kKtImageBadFormat);
    if (At(image, h.dataOffset, uint64_t(h.held) * uint64_t(h.rowSize)).empty()) return fail(kKtImageBadFormat);
  }

  // The first batch record, zero-padded to its form: its length is the entry's size divided by
  // its count (a count of 0 is taken as one record).
  if (const SKtDirectorySlot& s = image->slots[kKtSlotBatch]; s.present) {
    const size_t form = BatchIsShort(image) ? kBatchShortSize : kBatchLongSize;
    // The shortest of three lengths is copied. An entry of 904 bytes for two records gives 452 for
    // the first, while a single 300-byte record in the long form leaves its last 152 bytes zero.
    const uint64_t length = s.count > 1 ? s.size / uint64_t(s.count) : s.size;
    const uint64_t available = s.offset < bytes.size() ? bytes.size() - s.offset : 0;
    const size_t take = static_cast<size_t>(std::min<uint64_t>({length, available, form}));
    // The buffer may still hold the record of an earlier load, since the reset does not clear it.
    std::fill_n(image->batchBytes.begin(), form, uint8_t{0});
    if (take) std::copy_n(bytes.begin() + s.offset, take, image->batchBytes.begin());
    image->batchSize = form;
    // Zeros in the second or third byte of the time mean that no comment time was recorded. The
    // time is decoded once here and handed out by GetKtBatchComment.
    if (const ByteReader b = KtRecordReader(image->BatchRecord());
        BatchIsShort(image) && b.u8At(kShortCommentTime + 1) != 0 && b.u8At(kShortCommentTime + 2) != 0) {
      image->shortCommentTime = ImageTime(KtTimeAt(b, kShortCommentTime));
      image->hasShortCommentTime = true;
    }
  }

  CapKtSlotCounts(image);
  // Set before the alarm step because EnsureKtAlarmLists does nothing on an image that is not
  // loaded. The result of the build is ignored, as a file without usable alarms is still a good
  // load.
  image->loaded = true;
  if (image->slots[kKtSlotAlarms].present) {
    if (image->deferAlarmLists)
      image->alarmListsPending = true;
    else
      BuildKtAlarmLists(image);
  }
  return kKtImageOk;
}

// --- Summary and header ----------------------------------------------------------------------

int GetKtDataFileInfo(const CKtDataImage* image, SKtDataFileInfo* info) {
  // The output is cleared only after this test, so on failure the caller's structure keeps its old
  // content.
  if (!Loaded(image) || !info) return kKtImageNoObject;
  *info = SKtDataFileInfo{};
  const SKtImageHeader& h = image->header;
  const ByteReader f = KtRecordReader(image->headerBytes);
  KtTextAt(f, 12, 16, info->identification, false);
  KtTextAt(f, 118, 64, info->comment, true);
  info->channels0to29 = image->rangeCounts[0];
  info->channels30to59 = image->rangeCounts[1];
  info->channels100to117 = image->rangeCounts[2];
  info->channels200to247 = image->rangeCounts[3];
  info->held = h.held;
  info->header60 = h.before60;
  info->header64 = h.second64;
  info->header68 = h.newest68;
  info->header10 = h.value10;
  KtTextAt(f, 28, 32, info->deviceText, true);
  info->byte72 = h.byte72;
  info->startMode = StartModeOf(image->header);
  info->stopMode = h.stopMode;
  info->tagsRecorded = h.noTags184 == 0;
  // The interval is held in eighths of a second: 20 becomes 2 seconds and 4 eighths.
  info->intervalSeconds = image->times.interval / 8;
  info->intervalEighths = image->times.interval % 8;
  info->header100 = h.intervalsBefore100;
  info->reference = image->times.reference;
  info->alarmLevels = kKtAlarmLevels;
  // A version 16 KT-P image without data reports no alarms or messages, whatever its directory
  // entries say.
  const bool noCounts = IsKtpFamily(h.family) && h.version == 16 && h.held == 0;
  info->alarmCount = noCounts ? 0 : image->slots[kKtSlotAlarms].count;
  info->messageCount = noCounts ? 0 : image->slots[kKtSlotMessages].count;
  info->hasBatchSection = image->slots[kKtSlotBatch].present;
  if (info->hasBatchSection)
    info->batchFlag = KtRecordReader(image->BatchRecord()).u8At(BatchIsShort(image) ? 35 : 42) != 0;
  info->type48Count = image->slots[kKtSlotType48].count;
  info->type49Count = image->slots[kKtSlotType49].count;
  // The fixed block reports its constant number of groups; the record layout reports the count
  // already limited to the image.
  info->groupCount = !image->slots[kKtSlotGroups].present ? 0
                     : GroupsAreFixed(image)              ? kKtFixedGroupCount
                                                          : image->slots[kKtSlotGroups].count;
  info->placesPerGroup = kKtPlacesPerGroup;
  info->type80Count = image->slots[kKtSlotType80].count;
  info->byte185 = h.byte185;
  static constexpr int32_t kUnitSeconds[4] = {60, 3600, 86400, 604800};
  // Units 0 to 3 are minutes, hours, days and weeks, so count 3 with unit 1 gives 10800 seconds.
  // Any other unit gives 0 instead of reading behind the table.
  info->periodSeconds = h.periodUnit187 < 4 ? h.periodCount186 * kUnitSeconds[h.periodUnit187] : 0;
  info->reserved = 0;
  // The model name cut to its field, as a "%s" print into it writes it (the rest stays 0).
  const char* model = KtImageModelName(h.family);
  for (size_t i = 0; i + 1 < sizeof info->modelName && model[i] != 0; ++i) info->modelName[i] = model[i];
  info->crcState = image->crcState;
  info->header88 = h.value88;
  return kKtImageOk;
}

namespace {

// Serves both header getters. They differ when the held count equals the newest number, so that no
// sample has been dropped yet: the plain form then reports 0 as first data number, while the ex
// form keeps the number and sets the flag.
int FillFileHeader(const CKtDataImage* image, SKtFileHeader* out, bool ex) {
  if (!Loaded(image) || !out) return kKtImageNoObject;
  *out = SKtFileHeader{};
  const SKtImageHeader& h = image->header;
  out->familyFlags = KtImageFamilyFlags(h.family, h.dataKind, false);
  if (out->familyFlags == 0) return kKtImageOk;
  KtTextAt(KtRecordReader(image->headerBytes), 12, 16, out->identification, false);
  out->first = image->times.first;
  out->last = image->times.last;
  const bool heldEqualsNewest = h.held == h.newest68;
  out->firstDataNumber = !ex && heldEqualsNewest ? 0 : NextKtNumber(h.before60);
  out->header64 = h.second64;
  out->byte72 = h.byte72;
  out->startMode = StartModeOf(image->header);
  out->stopMode = h.stopMode;
  out->header192 = h.value192;
  out->header10 = h.value10;
  out->heldEqualsNewest = ex && heldEqualsNewest;
  return kKtImageOk;
}

// Works on a zero-padded copy, so fewer bytes than a full header are accepted and simply fail the
// checks when a needed field is missing. On a failed check the output stays cleared. The secured
// bit is set only when the KT-P reader meets a KT-P family.
int QuickHeader(std::span<const uint8_t> first220, SKtQuickHeader* out, bool ktp) {
  if (!out) return kKtImageNoObject;
  *out = SKtQuickHeader{};
  std::array<uint8_t, kKtImageHeaderSizeLong> bytes{};
  std::copy_n(first220.begin(), std::min(first220.size(), bytes.size()), bytes.begin());
  const SKtImageHeader h = DecodeKtImageHeader(bytes);
  if (const int code = CheckHeader(h, bytes, true); code != kKtImageOk) return code;
  out->familyFlags = KtImageFamilyFlags(h.family, h.dataKind, ktp && IsKtpFamily(h.family));
  KtTextAt(KtRecordReader(bytes), 12, 16, out->identification, false);
  const bool heldEqualsNewest = h.held == h.newest68;
  // The PL reader blanks this number while the held count equals the newest; the stored number is
  // passed on separately for callers such as DecodePlHeader that need it regardless.
  out->firstDataNumber = !ktp && heldEqualsNewest ? 0 : NextKtNumber(h.before60);
  out->heldEqualsNewest = heldEqualsNewest;
  out->storedFirstNumber = NextKtNumber(h.before60);
  out->header64 = h.second64;
  const SKtDataTimes times = TimesOfHeader(h, bytes);
  out->first = times.first;
  out->last = times.last;
  out->byte72 = h.byte72;
  out->startMode = StartModeOf(h);
  out->stopMode = h.stopMode;
  out->header192 = h.value192;
  out->header10 = h.value10;
  return kKtImageOk;
}

}  // namespace

int GetKtFileHeader(const CKtDataImage* image, SKtFileHeader* header) { return FillFileHeader(image, header, false); }
int GetKtFileHeaderEx(const CKtDataImage* image, SKtFileHeader* header) { return FillFileHeader(image, header, true); }
int ReadKtQuickHeader(std::span<const uint8_t> first220, SKtQuickHeader* header) {
  return QuickHeader(first220, header, false);
}
int ReadKtpQuickHeader(std::span<const uint8_t> first220, SKtQuickHeader* header) {
  return QuickHeader(first220, header, true);
}

// Translates the quick header into the PL reader's structure. The values are cleared before the
// check, so after an error code they hold defaults and not the previous file's data.
int DecodePlHeader(std::span<const uint8_t, kPlHeaderSize> header, SPlHeaderValues& values) {
  values = SPlHeaderValues{};
  SKtQuickHeader quick;
  const int code = ReadKtQuickHeader(header, &quick);
  if (code != kKtImageOk) return code;
  // Copies the whole identification field, so the serial field must be at least as long.
  std::memcpy(values.serial, quick.identification, sizeof quick.identification);
  // The open PL reader numbers the first scan stored + 1 also before the ring wrapped, so the
  // header read without opening the file does the same (0 there would count one scan too many).
  values.firstScan = quick.storedFirstNumber;
  values.lastScan = quick.header64;
  values.firstScanSeconds = quick.first.seconds;
  values.firstScanEighths = quick.first.eighths;
  values.lastScanSeconds = quick.last.seconds;
  values.lastScanEighths = quick.last.eighths;
  values.timeCorrection = quick.byte72;
  values.startMode = quick.startMode;
  values.stopMode = quick.stopMode;
  values.further = static_cast<int32_t>(quick.header192);
  values.flags = quick.familyFlags;
  return kKtImageOk;
}

// --- Channels and groups -----------------------------------------------------------------------

namespace {

// Fills the part shared by the full and the names-only query. The caller has cleared the
// structure, so a file without recorded tags leaves the tag empty.
void FillChannelNames(const CKtDataImage* image, const ByteReader& ch, SKtChannelInfo* info) {
  const uint8_t type = ch.u8At(16) & 0x7F;
  info->on = info->on2 = type != 4;
  info->is32Bit = type == 6;
  info->valueType = type;
  // Positions count from 0 and names from 1: position 0 is CH001 and position 100 is CH101.
  std::snprintf(info->name, sizeof info->name, "CH%03d", ch.i16At(12) + 1);
  if (image->header.noTags184 == 0) KtTextAt(ch, 26, 16, info->tag, true);
  KtTextAt(ch, 20, 6, info->unit, true);
  info->decimals = ch.u8At(19);
}

}  // namespace

int GetKtChannelInfo(const CKtDataImage* image, int channel, SKtChannelInfo* info) {
  if (!Loaded(image) || !info) return kKtImageNoObject;
  *info = SKtChannelInfo{};
  if (channel < 0 || channel >= static_cast<int>(image->channels.size())) return kKtImageIndexOutOfRange;
  const ByteReader ch = ChannelRecord(image, channel);
  FillChannelNames(image, ch, info);
  info->rangeKind = ch.u8At(18);
  info->logarithmic = info->rangeKind == 3;
  // Logarithmic channels hand out the two span fields unscaled and give the range through the
  // exponents. GetKtGroupChannel instead returns the powers of ten as the span, so the two results
  // cannot be swapped.
  if (info->logarithmic) {
    info->spanLow = ch.i32At(0);
    info->spanHigh = ch.i32At(4);
    info->expLow = ch.i16At(52);
    info->expHigh = ch.i16At(54);
  } else {
    const double factor = KtDecimalFactor(info->decimals);
    info->spanLow = ch.i32At(0) * factor;
    info->spanHigh = ch.i32At(4) * factor;
  }
  info->color = KtColorOfIndex(ch.u8At(42));
  info->byte45 = ch.i8At(45);
  return kKtImageOk;
}

int GetKtChannelNames(const CKtDataImage* image, int channel, SKtChannelInfo* info) {
  if (!Loaded(image) || !info) return kKtImageNoObject;
  *info = SKtChannelInfo{};
  if (channel < 0 || channel >= static_cast<int>(image->channels.size())) return kKtImageIndexOutOfRange;
  FillChannelNames(image, ChannelRecord(image, channel), info);
  return kKtImageOk;
}

namespace {

// The group's fields wherever its layout keeps them.
struct GroupView {
  bool exists = false;
  ByteReader bytes;
  size_t enable = 0, colors = 0, trips = 0, places = 0, name = 0;
};

// The fixed block keeps each field as an array over all groups, while a record keeps all fields of
// one group together. Group 3 of the fixed block has its enables at 12, colors at 52, trips at
// 104, places at 220 and name at 408. The callers only see offsets, so they read both layouts with
// the same code.
GroupView ViewGroup(const CKtDataImage* image, int group) {
  GroupView g;
  const SKtDirectorySlot& s = image->slots[kKtSlotGroups];
  if (GroupsAreFixed(image)) {
    if (group < 0 || group >= kKtFixedGroupCount) return g;
    g.bytes = At(image, s.offset, kFixedGroupBlock);
    const size_t gi = static_cast<size_t>(group);
    g.enable = gi * 4;
    g.colors = 40 + gi * 4;
    g.trips = 80 + gi * 8;
    g.places = 160 + gi * 20;
    g.name = 360 + gi * 16;
  } else {
    g.bytes = SlotRecord(image, kKtSlotGroups, group, kGroupRecord);
    g.enable = 0;
    g.colors = 4;
    g.trips = 8;
    g.places = 16;
    g.name = 36;
  }
  // Stays false for an index out of range as well as for a block or record cut off by the end of
  // the image.
  g.exists = !g.bytes.empty();
  return g;
}

}  // namespace

// A group without stored data is no error: it gets the default name and 0 used places. Only a file
// without any group section reports it as absent.
int GetKtGroup(const CKtDataImage* image, int group, SKtGroup* out) {
  if (!Loaded(image) || !out) return kKtImageNoObject;
  *out = SKtGroup{};
  if (!image->slots[kKtSlotGroups].present) return kKtImageSectionAbsent;
  const GroupView g = ViewGroup(image, group);
  if (!g.exists) {
    KtDefaultGroupName(group, out->name);
    return kKtImageOk;
  }
  KtTextAt(g.bytes, g.name, 16, out->name, true);
  for (int p = 0; p < kKtPlacesPerGroup; ++p)
    if (g.bytes.i16At(g.places + size_t(p) * 2) != -1) ++out->usedPlaces;
  return kKtImageOk;
}

// An empty place, a missing group and a position without a channel all succeed with channel index
// -1 and present 0, so callers must look at these and not just at the code.
int GetKtGroupChannel(const CKtDataImage* image, int group, int place, SKtGroupChannel* out) {
  if (!Loaded(image) || !out) return kKtImageNoObject;
  *out = SKtGroupChannel{};
  out->channelIndex = -1;
  if (!image->slots[kKtSlotGroups].present) return kKtImageSectionAbsent;
  const GroupView g = ViewGroup(image, group);
  if (!g.exists || place < 0 || place >= kKtPlacesPerGroup) return kKtImageOk;
  const int position = g.bytes.i16At(g.places + size_t(place) * 2);
  const int channel = KtChannelIndexAtPosition(image, position);
  if (channel < 0) return kKtImageOk;
  const ByteReader ch = ChannelRecord(image, channel);
  out->channelIndex = channel;
  out->present = 1;
  out->logarithmic = ch.u8At(18) == 3;
  if (out->logarithmic) {
    out->spanLow = std::pow(10.0, ch.i16At(52));
    out->spanHigh = std::pow(10.0, ch.i16At(54));
  } else {
    const double factor = KtDecimalFactor(ch.u8At(19));
    out->spanLow = ch.i32At(0) * factor;
    out->spanHigh = ch.i32At(4) * factor;
  }
  out->rawLow = ch.i16At(8);
  out->rawHigh = ch.i16At(10);
  out->color = KtColorOfIndex(ch.u8At(42));
  out->flag43 = ch.u8At(43) != 0;
  for (int line = 0; line < 4; ++line) {
    const int raw = g.bytes.i16At(g.trips + size_t(line) * 2);
    // A trip line is shown when it is enabled and its raw value lies within the channel's raw
    // limits, both ends included. Its color and scaled value are filled in either way.
    out->tripShown[line] = g.bytes.u8At(g.enable + line) != 0 && raw >= out->rawLow && raw <= out->rawHigh;
    out->tripColor[line] = KtColorOfIndex(g.bytes.u8At(g.colors + line));
    out->tripValue[line] = ScaleRaw(ch, raw);
  }
  return kKtImageOk;
}

// --- Alarms --------------------------------------------------------------------------------------

int GetKtAlarmRecord(const CKtDataImage* image, int index, SKtAlarmRecord* out) {
  if (!Loaded(image) || !out) return kKtImageNoObject;
  *out = SKtAlarmRecord{};
  const size_t size = AlarmRecordSizeOfSlot(image);
  const ByteReader r = SlotRecord(image, kKtSlotAlarms, index, size);
  if (r.empty()) return kKtImageSectionAbsent;
  out->channelIndex = KtChannelIndexAtPosition(image, r.i16At(0));
  out->alarmNumber = r.u8At(2);
  out->alarmType = r.u8At(3);
  out->occurrence = ImageTime(KtTimeAt(r, 4));
  out->occurrenceIndex = IndexOfNumber(image, r.i32At(12));
  out->release = ImageTime(KtTimeAt(r, 16));
  // An alarm that has not been released stores number 0 and so gets index -1.
  out->releaseIndex = IndexOfNumber(image, r.i32At(24));
  if (size == kAlarmLong) {
    out->hasAcknowledge = 1;
    out->acknowledge = ImageTime(KtTimeAt(r, 28));
    out->acknowledgeIndex = IndexOfNumber(image, r.i32At(36));
    KtTextAt(r, 40, 20, out->userName, true);
    out->byte60 = r.i8At(60);
  } else {
    // The short form has no acknowledge fields, and -1 sets them apart from a real index 0.
    out->acknowledgeIndex = -1;
    out->byte60 = -1;
  }
  return kKtImageOk;
}

// Gives the alarm type of the first kept interval of each level. A channel whose alarms were all
// left out as too old reports none.
int GetKtAlarmKinds(const CKtDataImage* image, int channel, SKtAlarmKinds* out) {
  if (!Loaded(image) || !out) return kKtImageNoObject;
  *out = SKtAlarmKinds{};
  if (channel < 0 || channel >= static_cast<int>(image->channels.size())) return kKtImageIndexOutOfRange;
  BuildPendingAlarmLists(image);
  if (!image->hasAlarmLists) return kKtImageOk;
  for (int level = 0; level < kKtAlarmLevels; ++level) {
    const auto& list = image->alarmLists[channel][level];
    if (list.empty()) continue;
    out->alarmType[level] = list.front().alarmType;
    out->anyInterval = 1;
  }
  return kKtImageOk;
}

// Writes one byte per sample from index first, with bit n set while level n is active; levels 0
// and 2 together give 5. Returns the number of bytes written, which stops at the last held sample
// and is 0 for unusable arguments.
int GetKtAlarmStatusBytes(const CKtDataImage* image, int channel, int32_t first, int32_t max, uint8_t* buffer) {
  if (!Loaded(image) || !buffer || max <= 0) return 0;
  const int32_t held = image->header.held;
  if (channel < 0 || channel >= static_cast<int>(image->channels.size()) || first < 0 || first >= held) return 0;
  // Comparing with the remaining samples avoids adding first and max, whose sum could overflow.
  const int32_t n = std::min<int32_t>(max, held - first);
  BuildPendingAlarmLists(image);
  bool any = false;
  if (image->hasAlarmLists)
    for (const auto& list : image->alarmLists[channel]) any = any || !list.empty();
  if (!any) {
    std::memset(buffer, 0, size_t(n));
    return n;
  }
  // One cursor per level moves forward only, so the lists are walked once per call and not once
  // per sample.
  size_t cursor[kKtAlarmLevels] = {};
  for (int32_t i = 0; i < n; ++i) {
    // The intervals count samples from 1, so index 49 is compared as 50.
    const int64_t k = int64_t(first) + 1 + i;
    uint8_t bits = 0;
    for (int level = 0; level < kKtAlarmLevels; ++level) {
      const auto& list = image->alarmLists[channel][level];
      while (cursor[level] < list.size() && list[cursor[level]].end < k) ++cursor[level];
      if (cursor[level] < list.size() && list[cursor[level]].start <= k && k <= list[cursor[level]].end)
        bits |= static_cast<uint8_t>(1u << level);
    }
    buffer[i] = bits;
  }
  return n;
}

// --- Messages and batch information -------------------------------------------------------------

int GetKtMessage(const CKtDataImage* image, int index, SKtMessage* out) {
  if (!Loaded(image) || !out) return kKtImageNoObject;
  *out = SKtMessage{};
  const MessageForm form = MessageFormOf(image);
  const ByteReader r = SlotRecord(image, kKtSlotMessages, index, MessageRecordSize(form));
  if (r.empty()) return kKtImageSectionAbsent;
  switch (form) {
    case MessageForm::b52:
      KtTextAt(r, 0, 16, out->text, true);
      out->time = ImageTime(KtTimeAt(r, 16));
      // Number 0 goes through the formula here instead of meaning none, so with 200 rows held and
      // newest 1000 it gives -801.
      out->dataIndex = IndexOfNumber(image, r.i32At(24), true);
      out->group = r.i16At(28);
      out->kind = r.i8At(30);
      out->further = -1;
      KtTextAt(r, 32, 16, out->writer, true);
      break;
    case MessageForm::b48:
      KtTextAt(r, 0, 16, out->text, true);
      out->time = ImageTime(KtTimeAt(r, 16));
      out->dataIndex = IndexOfNumber(image, r.i32At(24), true);
      out->group = r.i8At(28);
      out->kind = r.i8At(29);
      out->further = -1;
      KtTextAt(r, 30, 16, out->writer, true);
      break;
    case MessageForm::b68:
      KtTextAt(r, 0, 32, out->text, true);
      out->time = ImageTime(KtTimeAt(r, 32));
      out->dataIndex = IndexOfNumber(image, r.i32At(40), true);
      out->further = r.i8At(44);
      out->group = r.i8At(45);
      out->kind = r.i8At(46);
      KtTextAt(r, 47, 20, out->writer, true);
      break;
  }
  return kKtImageOk;
}

// Reads the padded copy made by the load, so a section shorter than its form yields zeros and
// empty texts rather than an error.
int GetKtBatchInfo(const CKtDataImage* image, SKtBatchInfo* out) {
  if (!Loaded(image) || !out) return kKtImageNoObject;
  *out = SKtBatchInfo{};
  out->lotNumber = -1;
  if (!image->slots[kKtSlotBatch].present) return kKtImageSectionAbsent;
  const ByteReader b = KtRecordReader(image->BatchRecord());
  if (BatchIsShort(image)) {
    out->startCause = b.i8At(0);
    KtTextAt(b, 1, 16, out->startedBy, true);
    out->stopCause = b.i8At(17);
    KtTextAt(b, 18, 16, out->stoppedBy, true);
    out->batchFlag = b.u8At(35);
    // Without the batch flag the texts, the batch name and the lot number are not read; the lot
    // number stays -1 and the comment count 0.
    if (out->batchFlag) {
      for (int i = 0; i < 3; ++i) KtTextAt(b, 36 + size_t(i) * 16, 16, out->texts[i], true);
      KtTextAt(b, 84, 16, out->batchName, true);
      out->lotNumber = b.i16At(100);
    }
  } else {
    out->startCause = b.i8At(0);
    KtTextAt(b, 1, 20, out->startedBy, true);
    out->stopCause = b.i8At(21);
    KtTextAt(b, 22, 20, out->stoppedBy, true);
    out->batchFlag = b.u8At(42);
    if (out->batchFlag) {
      for (int i = 0; i < 3; ++i) KtTextAt(b, 44 + size_t(i) * 64, 64, out->texts[i], true);
      KtTextAt(b, 236, 32, out->batchName, true);
      // The long form has a byte of its own that tells whether the lot number counts; the short
      // form always takes it over.
      out->lotNumber = b.u8At(43) ? b.i32At(268) : -1;
    }
  }
  out->commentCount = out->batchFlag ? 3 : 0;
  return kKtImageOk;
}

// Fetches one of three comments. The short form has a single writer and a single time that all
// three share; the long form has its own for each, so index 2 reads the writer at 312, the text at
// 396 and the time at 444.
int GetKtBatchComment(const CKtDataImage* image, int index, SKtBatchComment* out, bool withTime) {
  if (!Loaded(image) || !out) return kKtImageNoObject;
  *out = SKtBatchComment{};
  if (!image->slots[kKtSlotBatch].present) return kKtImageSectionAbsent;
  if (index < 0 || index > 2) return kKtImageIndexOutOfRange;
  const ByteReader b = KtRecordReader(image->BatchRecord());
  const bool isShort = BatchIsShort(image);
  const size_t writer = isShort ? 102 : 272 + size_t(index) * 20;
  const size_t text = isShort ? 118 + size_t(index) * 32 : 332 + size_t(index) * 32;
  const size_t time = isShort ? kShortCommentTime : 428 + size_t(index) * 8;
  // A field whose first byte is 0 is left as cleared and not decoded.
  if (b.u8At(writer) != 0) KtTextAt(b, writer, isShort ? 16 : 20, out->writer, true);
  if (b.u8At(text) != 0) KtTextAt(b, text, 32, out->text, true);
  if (!withTime) return kKtImageOk;
  if (isShort)
    out->time = image->hasShortCommentTime ? image->shortCommentTime : SKtTime{};
  else if (b.u8At(time + 1) != 0 && b.u8At(time + 2) != 0)
    out->time = ImageTime(KtTimeAt(b, time));
  return kKtImageOk;
}

// --- The PL reader's further record lists ----------------------------------------------------

int GetKtType48Record(const CKtDataImage* image, int index, SKtType48Record* out) {
  if (!Loaded(image) || !out) return kKtImageNoObject;
  *out = SKtType48Record{};
  const ByteReader r = SlotRecord(image, kKtSlotType48, index, kTypeRecord32);
  if (r.empty()) return kKtImageSectionAbsent;
  out->value0 = r.i16At(0);
  out->byte2 = r.i8At(2);
  out->byte3 = r.i8At(3);
  out->byte4 = r.i8At(4);
  out->timeA = ImageTime(KtTimeAt(r, 8));
  out->indexA = IndexOfNumber(image, r.i32At(16));
  out->timeB = ImageTime(KtTimeAt(r, 20));
  out->indexB = IndexOfNumber(image, r.i32At(28));
  return kKtImageOk;
}

int GetKtType49Record(const CKtDataImage* image, int index, SKtType49Record* out) {
  if (!Loaded(image) || !out) return kKtImageNoObject;
  *out = SKtType49Record{};
  const ByteReader r = SlotRecord(image, kKtSlotType49, index, kTypeRecord32);
  if (r.empty()) return kKtImageSectionAbsent;
  out->value0 = r.i16At(0);
  out->value2 = r.u16At(2);
  // The seventh byte is unsigned and the others are signed, so 0xFF gives 255 there and -1
  // elsewhere.
  for (int i = 0; i < 11; ++i) out->bytes[i] = i == 6 ? r.u8At(4 + size_t(i)) : r.i8At(4 + size_t(i));
  out->time = ImageTime(KtTimeAt(r, 20));
  out->index = IndexOfNumber(image, r.i32At(28));
  return kKtImageOk;
}

int GetKtType80Record(const CKtDataImage* image, int index, SKtType80Record* out) {
  if (!Loaded(image) || !out) return kKtImageNoObject;
  *out = SKtType80Record{};
  const ByteReader r = SlotRecord(image, kKtSlotType80, index, kTypeRecord28);
  if (r.empty()) return kKtImageSectionAbsent;
  out->value0 = r.i16At(0);
  out->byte2 = r.i8At(2);
  KtTextAt(r, 8, 8, out->text8, true);
  KtTextAt(r, 17, 8, out->text17, true);
  return kKtImageOk;
}

// --- Samples ---------------------------------------------------------------------------------------

int GetKtSampleValues(const CKtDataImage* image, int valueIndex, int32_t first, int32_t count, SKtTime* time,
                      void* buffer, int32_t* read) {
  // The count is zeroed before any test. Unusable arguments return success with 0 values read, so
  // the caller has to check the count.
  if (read) *read = 0;
  if (!Loaded(image)) return kKtImageNoObject;
  int channel = 0;
  size_t position = 0, width = 0;
  const int32_t held = image->header.held;
  if (!buffer || count <= 0 || first < 0 || first >= held || !SeriesOf(image, valueIndex, channel, position, width))
    return kKtImageOk;
  const int32_t n = std::min<int32_t>(count, held - first);
  // The caller's buffer holds n values of the series' width, in host order.
  ByteWriter out = ByteWriter::Over({static_cast<uint8_t*>(buffer), size_t(n) * width});
  // With 100 rows held, ring start 30 and first index 65, ten values come from rows 95 to 99 and
  // then 0 to 4. The load and SeriesOf have already checked that these bytes lie inside the image.
  int64_t row = RowOf(image, first);
  for (int32_t i = 0; i < n; ++i) {
    const ByteReader v = At(image, RowOffset(image, row) + position, width);
    if (width == 4)
      out.u32At(size_t(i) * 4, v.u32At(0));
    else
      out.u16At(size_t(i) * 2, v.u16At(0));
    if (++row >= held) row = 0;
  }
  // This is the time of the first value returned; it is computed from the header even when the
  // rows carry their own stamps.
  if (time) *time = AddKtSampleIntervals(image->times.first, image->times.interval, first);
  if (read) *read = n;
  return kKtImageOk;
}

int GetKtSampleTimes(const CKtDataImage* image, int32_t first, int32_t count, int64_t* seconds, int32_t* eighths,
                     int32_t* read) {
  if (read) *read = 0;
  if (!Loaded(image)) return kKtImageNoObject;
  const int32_t held = image->header.held;
  if (!seconds || !eighths || count <= 0 || first < 0 || first >= held) return kKtImageOk;
  const int32_t n = std::min<int32_t>(count, held - first);
  // Stamped rows give each sample its recorded time; otherwise the times are counted on from the
  // first sample by the fixed interval.
  if (image->header.stampedRows > 0) {
    if (image->header.rowSize < static_cast<int16_t>(kRowStamp)) return kKtImageOk;
    int64_t row = RowOf(image, first);
    for (int32_t i = 0; i < n; ++i) {
      const ByteReader s = At(image, RowOffset(image, row), kRowStamp);
      // The first word packs month, day and hour above two unread bits, the second minute, second
      // and eighths above one. 0x77B8 and 0x7AD8 give month 7, day 15, 14:30:45 and 4 eighths.
      const uint16_t a = s.u16At(0), b = s.u16At(2);
      RecorderTimeRecord r{};
      r.month = static_cast<int8_t>(a >> 12);
      r.day = static_cast<int8_t>((a >> 7) & 0x1F);
      r.hour = static_cast<int8_t>((a >> 2) & 0x1F);
      r.minute = static_cast<int8_t>(b >> 10);
      r.second = static_cast<int8_t>((b >> 4) & 0x3F);
      r.marker = static_cast<int8_t>((b >> 1) & 0x07);
      r.year = s.i8At(4);
      r.daylight = (s.u8At(5) >> 6) & 1;
      // The conversion result supplies only the seconds, so the eighths are taken from the marker
      // field, as in ImageTime.
      const int8_t stampEighths = r.marker;
      seconds[i] = RecorderTimeToTime(r);
      eighths[i] = stampEighths;
      if (++row >= held) row = 0;
    }
  } else {
    // Each time is reached by one more step from the one before, with the eighths carried along,
    // so intervals below a second add up correctly.
    SKtTime t = AddKtSampleIntervals(image->times.first, image->times.interval, first);
    for (int32_t i = 0; i < n; ++i) {
      seconds[i] = t.seconds;
      eighths[i] = t.eighths;
      t = AddKtSampleIntervals(t, image->times.interval, 1);
    }
  }
  if (read) *read = n;
  return kKtImageOk;
}

// The header decoding fills these words for version 18 alone.
int GetKtExtraHeaderValues(const CKtDataImage* image, uint32_t values[3]) {
  if (!Loaded(image) || !values) return kKtImageNoObject;
  for (int i = 0; i < 3; ++i) values[i] = image->header.extra[i];
  return kKtImageOk;
}

int GetKtTagsRecorded(const CKtDataImage* image) { return Loaded(image) && image->header.noTags184 == 0 ? 1 : 0; }

// Fills a buffer with the no-data mark in the width GetKtSampleValues would use. The held count
// does not limit it, so the buffer must have room for all count values.
int FillKtNoDataValues(const CKtDataImage* image, int valueIndex, int32_t count, void* buffer, int32_t* written) {
  if (written) *written = 0;
  if (!Loaded(image)) return kKtImageNoObject;
  if (!buffer || count <= 0 || valueIndex < 0) return kKtImageOk;
  // The same series rule as the value reads, so the width matches what the caller sized for.
  const int channel = image->header.dataKind == 1 ? valueIndex / 2 : valueIndex;
  if (channel >= static_cast<int>(image->channels.size())) return kKtImageOk;
  const bool wide = image->channels[channel].valueType == 6;
  ByteWriter out = ByteWriter::Over({static_cast<uint8_t*>(buffer), size_t(count) * (wide ? 4 : 2)});
  for (int32_t i = 0; i < count; ++i) {
    // A 32-bit series gets the 16-bit mark in both halves.
    if (wide)
      out.u32At(size_t(i) * 4, (uint32_t{kKtNoDataValue} << 16) | kKtNoDataValue);
    else
      out.u16At(size_t(i) * 2, kKtNoDataValue);
  }
  if (written) *written = count;
  return kKtImageOk;
}

}  // namespace ost
