/*
 * Opens recorder files of two layout versions and answers queries on their header, channels,
 * groups, alarms, messages, samples and times. Bytes come through a KtLegacySource: a file, a
 * block of memory or a set of kept ranges. OpenReader identifies the version, fills one
 * KtLegacyReader step by step and hands it out inside a KtLegacyFile. The query functions fetch
 * that reader through ReaderOf and read larger records from its source on request, so the source
 * must stay readable until KtLegacyClose.
 */
#include "fileaccess/older/lib/KtLegacyFile.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <deque>
#include <memory>
#include <vector>

#include "foundation/Crc16.h"
#include "platform/CFile.h"

namespace ost {

namespace {

constexpr size_t kChannelRecord = 64;
constexpr size_t kAlarmRecord = 28;
constexpr size_t kMessageRecord = 48;
constexpr size_t kInfoRecord = 256;
constexpr size_t kGroupRecord = 54;
constexpr size_t kDirectoryEntry = 16;
constexpr int kGroups1 = 4;
constexpr int kGroups2 = 23;
constexpr int kSlots = 10;
constexpr int kChannelNumbers1 = 60;
constexpr int kChannelNumbers2 = 270;
constexpr size_t kCrcBlock = 64 * 1024;

class FileLegacySource final : public KtLegacySource {
 public:
  bool Open(const char16_t* path) {
    if (!path || !file_.Open(path, CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary)) return false;
    size_ = file_.GetLength();
    return true;
  }
  uint64_t Size() const override { return size_; }
  bool ReadAt(uint64_t offset, void* out, size_t n) const override {
    // Subtracting, where offset + n could wrap, keeps the test right for offsets near the 64-bit
    // limit. Read takes a 32-bit length, hence the last condition.
    if (offset > size_ || n > size_ - offset || n > UINT32_MAX) return false;
    if (file_.Seek(static_cast<int64_t>(offset), CFile::begin) != static_cast<int64_t>(offset)) return false;
    return file_.Read(out, static_cast<uint32_t>(n)) == n;
  }

 private:
  mutable CFile file_;
  uint64_t size_ = 0;
};

// Views the caller's bytes without copying them; they must outlive the source and any handle
// opened on it.
class MemoryLegacySource final : public KtLegacySource {
 public:
  explicit MemoryLegacySource(std::span<const uint8_t> bytes) : bytes_(bytes) {}
  uint64_t Size() const override { return bytes_.size(); }
  bool ReadAt(uint64_t offset, void* out, size_t n) const override {
    if (offset > bytes_.size() || n > bytes_.size() - offset) return false;
    if (n) std::memcpy(out, bytes_.data() + offset, n);
    return true;
  }
  std::span<const uint8_t> HeldAt(uint64_t offset, size_t n) const override {
    if (offset > bytes_.size() || n > bytes_.size() - offset) return {};
    return bytes_.subspan(static_cast<size_t>(offset), n);
  }

 private:
  std::span<const uint8_t> bytes_;
};

// The ranges read through it while it is joined to a live source, kept in memory; once parted
// from it, only those ranges can be read (the information open: the file's header blocks
// read once, its records never). A kept range never moves: the reader holds views into them.
class KeptRangesSource final : public KtLegacySource {
 public:
  explicit KeptRangesSource(const KtLegacySource& live) : live_(&live), size_(live.Size()) {}
  uint64_t Size() const override { return size_; }
  bool ReadAt(uint64_t offset, void* out, size_t n) const override {
    // Kept ranges are served first, which is also what makes them readable after Part. A range is
    // stored only when the live read succeeded.
    if (const std::span<const uint8_t> held = HeldAt(offset, n); held.size() == n) {
      if (n) std::memcpy(out, held.data(), n);
      return true;
    }
    if (!live_ || !live_->ReadAt(offset, out, n)) return false;
    const auto* bytes = static_cast<const uint8_t*>(out);
    kept_.push_back({offset, std::vector<uint8_t>(bytes, bytes + n)});
    return true;
  }
  // A kept range that covers all n bytes at `offset` (a few ranges: the blocks an open reads).
  std::span<const uint8_t> HeldAt(uint64_t offset, size_t n) const override {
    for (const Range& r : kept_) {
      // One range must cover the request alone; neighbours are not joined. A range at 100 of 50
      // bytes serves 30 bytes at 120 (20 into it, 30 left) but not 31.
      if (offset < r.offset || offset - r.offset > r.bytes.size() || n > r.bytes.size() - (offset - r.offset)) continue;
      return std::span<const uint8_t>(r.bytes).subspan(static_cast<size_t>(offset - r.offset), n);
    }
    return {};
  }
  void Part() { live_ = nullptr; }

 private:
  struct Range {
    uint64_t offset;
    std::vector<uint8_t> bytes;
  };
  const KtLegacySource* live_;
  uint64_t size_;
  mutable std::deque<Range> kept_;  // a deque: its elements stay where they are as it grows
};

// The n bytes at `offset` as a record view; empty when they are not all there. `data` lies in
// the source where it holds them, else in `copy`.
struct Bytes {
  Bytes() = default;
  Bytes(Bytes&&) noexcept = default;
  Bytes& operator=(Bytes&&) noexcept = default;
  // A copied `data` would still point into the other object's `copy`; a moved vector hands its
  // buffer over, so moving is fine.
  Bytes(const Bytes&) = delete;
  Bytes& operator=(const Bytes&) = delete;
  std::vector<uint8_t> copy;
  std::span<const uint8_t> data;
  ByteReader view() const { return KtRecordReader(data); }
};
// Nothing is allocated for bytes the file does not hold, nor for bytes the source holds.
bool ReadBytes(const KtLegacySource& s, uint64_t offset, size_t n, Bytes& out) {
  out.copy.clear();
  out.data = {};
  const uint64_t size = s.Size();
  if (offset > size || n > size - offset) return false;
  if (const std::span<const uint8_t> held = s.HeldAt(offset, n); n > 0 && held.size() == n) {
    out.data = held;
    return true;
  }
  out.copy.assign(n, 0);
  if (s.ReadAt(offset, out.copy.data(), n)) {
    out.data = out.copy;
    return true;
  }
  out.copy.clear();
  return false;
}

// The format code tells version and data kind at once: '0' and '1' are version 1, '@' and 'A'
// version 2, the second of each pair for a data kind byte of 1.
bool IsVersion2Code(uint16_t code) { return code == '@' || code == 'A'; }
bool IsKnownCode(uint16_t code) { return code == '0' || code == '1' || IsVersion2Code(code); }

// The identification test of one version over the file's first bytes; the format code on 0.
int TestVersion(const KtLegacySource& s, bool version2, uint16_t* code) {
  const size_t n = version2 ? kKtLegacyHeaderSize2 : kKtLegacyHeaderSize1;
  Bytes h;
  if (!ReadBytes(s, 0, n, h)) return kKtLegacyShort;
  const ByteReader f = h.view();
  const uint8_t letter = f.u8At(0), format = f.u8At(1);
  const bool signature = version2 ? letter == 'u' && format == 0x80
                                  : (letter == 'u' || letter == 'x') &&
                                        (format == 0x20 || format == 0x21 || format == 0x30 || format == 0x50);
  if (!signature || f.u8At(2) != 'Q' || f.u8At(3) != 'D') return kKtLegacyFailed;
  const uint8_t model = f.u8At(5);
  const bool modelKnown =
      model == 0x00 || model == 0x01 || model == 0x10 || model == 0x11 || model == 0x40 || (!version2 && model == 0x80);
  if (!modelKnown) return kKtLegacyUnsupported;
  const uint8_t year = f.u8At(108);
  if (year >= 38 && year <= 79) return kKtLegacyTimeOutOfRange;
  if (f.u16At(8) != 0 || f.u8At(6) > 1) return kKtLegacyUnsupported;
  if (code) *code = static_cast<uint16_t>(version2 ? (f.u8At(6) ? 'A' : '@') : (f.u8At(6) ? '1' : '0'));
  // Counts are signed 16-bit and 32-bit words: a negative one is as empty as 0.
  if (f.i16At(84) <= 0) return kKtLegacyNoChannels;
  if (f.i32At(92) <= 0) return kKtLegacyNoRecords;
  return kKtLegacyOk;
}

int Identify(const KtLegacySource& s, uint16_t* code) {
  uint16_t c = 0;
  // Version 1 is tried first. If version 2 fails as well, its reason goes out through `code` while
  // the result is the general failure; the reason version 1 gave is dropped.
  if (TestVersion(s, false, &c) == kKtLegacyOk) {
    *code = c;
    return kKtLegacyOk;
  }
  const int second = TestVersion(s, true, &c);
  if (second == kKtLegacyOk) {
    *code = c;
    return kKtLegacyOk;
  }
  *code = static_cast<uint16_t>(second);
  return kKtLegacyFailed;
}

// One alarm interval of a channel, both ends included, in positions among the records held: 1 is
// the oldest. A start of 0 or less means the alarm was on before that record.
struct Node {
  int16_t channelNumber = 0;
  uint8_t alarmType = 0;
  int32_t start = 0;  // records counted from 1
  int32_t end = 0;
};

struct Section {
  bool present = false;
  uint32_t offset = 0;
  int64_t count = 0;
};

SKtTime LegacyTime(RecorderTimeRecord record) {
  const int64_t seconds = RecorderTimeToTimeDst(record);
  return {seconds, record.marker};
}

}  // namespace

// What opening finds out about a file, owned by its handle; the queries take it as const. The
// records form a ring: slot `ringStart` holds the oldest, and the sequence number `newest` belongs
// to the last in time.
struct KtLegacyReader {
  std::unique_ptr<KtLegacySource> source;
  bool version2 = false;
  Bytes header;
  ByteReader h;  // view of the header
  uint8_t dataKind = 0;
  uint8_t model = 0;
  int32_t channelCount = 0;
  int32_t recordSize = 0;
  int32_t records = 0;
  int32_t ringStart = 0;
  int32_t newest = 0;
  uint64_t dataOffset = 0;
  uint64_t channelTable = 0;
  std::vector<int16_t> map;  // channel number -> channel index, -1 none
  struct Channel {
    uint32_t valueOffset = 0;
    uint32_t dataType = 0;
  };
  std::vector<Channel> channels;
  bool hasAlarmIntervals = false;
  // Per channel index and level, the intervals in file order. Left empty when no interval was
  // usable, so `hasAlarmIntervals` must be tested before indexing.
  std::vector<std::array<std::vector<Node>, kKtLegacyLevels>> alarms;
  Section alarmSection, messageSection, infoSection, groupSection;
  std::vector<Bytes> groups;  // version 2: the group records read (at most 23)
  SKtTime reference, first, last;
  int32_t interval = 0;
  int32_t ordinary = 0, type6 = 0, upper = 0;
  int integrity = -1;

  int ChannelIndexOf(int number) const {
    return number >= 0 && number < static_cast<int>(map.size()) ? map[number] : -1;
  }
  // Sequence number to record index from 0. With 100 records and newest 250, number 250 gives 99,
  // 151 gives 0, and 150, already overwritten, gives -1.
  int32_t IndexOfSequence(int64_t s) const { return static_cast<int32_t>(s + records - newest - 1); }
  size_t TagSwitchAt() const { return version2 ? 184 : 292; }
};

// Defined here, where KtLegacyReader is complete: the handle's unique_ptr needs the full type to
// delete it.
KtLegacyFile::KtLegacyFile() = default;
KtLegacyFile::~KtLegacyFile() = default;

namespace {

const KtLegacyReader* ReaderOf(const KtLegacyFile* handle) {
  // Refuses a null handle, one that was only identified, and one without a known format code.
  // KtLegacyIdentify overwrites the code in the handle it is given, so it can make an open handle
  // refuse queries.
  if (!handle || !handle->reader || !IsKnownCode(handle->formatCode)) return nullptr;
  return handle->reader.get();
}

// 0 intact, 1 a CRC differs, -1 the header area could not be read.
int CheckIntegrity(const KtLegacySource& s, bool version2) {
  // The bytes the header CRC covers: 318 in version 1, 210 plus 16 for each directory entry in
  // version 2. Four entries give 274, with the CRC at 274 and the body from 276.
  uint64_t area = 318;
  if (version2) {
    uint8_t n[2];
    if (!s.ReadAt(206, n, 2)) return -1;
    area = 210 + 16 * uint64_t(KtRecordReader(n).u16At(0));
  }
  Bytes h;
  if (!ReadBytes(s, 0, static_cast<size_t>(area + 2), h)) return -1;
  int result =
      Crc16Update(kCrc16Start, static_cast<size_t>(area), h.data.data()) == ByteReader(h.data).u16At(area) ? 0 : 1;
  const uint64_t bodyStart = area + 2, size = s.Size();
  if (size < bodyStart + 2) return 1;
  // The body runs from behind the header CRC to the last two bytes of the file, which hold its own
  // CRC, low byte first. The record fields, by contrast, are big-endian.
  uint16_t crc = kCrc16Start;
  // A body the source holds is summed where it lies; otherwise block by block.
  if (const auto body = s.HeldAt(bodyStart, static_cast<size_t>(size - 2 - bodyStart));
      body.size() == size - 2 - bodyStart && !body.empty()) {
    crc = Crc16Update(crc, body.size(), body.data());
    return result == 0 && crc == ByteReader(s.HeldAt(size - 2, 2), Endian::kLittle).u16At(0) ? 0 : 1;
  }
  // Stretches that stay in the processor's cache between the read and the sum, few enough
  // that the calls cost little beside the copying.
  std::vector<uint8_t> block(static_cast<size_t>(std::min<uint64_t>(kCrcBlock, size - 2 - bodyStart)));
  // An empty body skips the loop, and the stored CRC is compared with the start value. The last
  // stretch is cut to what remains, so the closing CRC is not summed itself.
  for (uint64_t at = bodyStart, end = size - 2; at < end;) {
    const size_t n = static_cast<size_t>(std::min<uint64_t>(block.size(), end - at));
    if (!s.ReadAt(at, block.data(), n)) return 1;
    crc = Crc16Update(crc, n, block.data());
    at += n;
  }
  uint8_t stored[2];
  if (!s.ReadAt(size - 2, stored, 2)) return 1;
  return result == 0 && crc == ByteReader(stored, sizeof stored).u16At(0) ? 0 : 1;
}

// Offsets of the main header's fields that opening reads.
namespace header {
constexpr size_t kModel = 5;
constexpr size_t kDataKind = 6;
constexpr size_t kNewest = 68;       // the sequence number of the newest record
constexpr size_t kDataOffset2 = 80;  // 32-bit in version 2
constexpr size_t kDataOffset1 = 82;  // 16-bit in version 1
constexpr size_t kChannelCount = 84;
constexpr size_t kRecordSize = 86;
constexpr size_t kRecords = 92;
constexpr size_t kRingStart = 96;
constexpr size_t kRecordsBefore = 100;  // records before the reference time
constexpr size_t kIntervalUnit = 105;
constexpr size_t kIntervalValue = 106;
constexpr size_t kReferenceTime = 108;  // its first byte is the year
constexpr size_t kSectionCount2 = 206;  // version 2: entries of the section directory
constexpr size_t kAlarmCount1 = 286;    // version 1: the area counts
constexpr size_t kMessageCount1 = 288;
constexpr size_t kInfoCount1 = 290;
}  // namespace header

// The main header's counts and the ring of records; a code other than kKtLegacyOk refuses the
// file.
int ReadMainHeader(KtLegacyReader& r) {
  // The header stays in the reader: later steps and the queries take their fields from it through
  // `h` without reading the file again.
  if (!ReadBytes(*r.source, 0, r.version2 ? kKtLegacyHeaderSize2 : kKtLegacyHeaderSize1, r.header))
    return kKtLegacyFailed;
  r.h = r.header.view();
  const ByteReader& h = r.h;
  r.dataKind = h.u8At(header::kDataKind);
  r.model = h.u8At(header::kModel);
  r.channelCount = h.i16At(header::kChannelCount);
  r.records = h.i32At(header::kRecords);
  if (r.channelCount <= 0) return kKtLegacyNoChannels;
  if (r.records <= 0) return kKtLegacyNoRecords;
  const uint8_t year = h.u8At(header::kReferenceTime);
  if (year >= 38 && year <= 79) return kKtLegacyTimeOutOfRange;
  r.recordSize = h.i16At(header::kRecordSize);
  r.ringStart = h.i32At(header::kRingStart);
  r.newest = h.i32At(header::kNewest);
  r.dataOffset = r.version2 ? h.u32At(header::kDataOffset2) : h.u16At(header::kDataOffset1);
  // The ring must be a ring: records of a positive size, the oldest one among them.
  if (r.recordSize <= 0 || r.ringStart < 0 || r.ringStart >= r.records) return kKtLegacyFailed;
  r.map.assign(r.version2 ? kChannelNumbers2 : kChannelNumbers1, -1);
  return kKtLegacyOk;
}

// The sections (version 2: from the directory, a later entry of a kind replacing an earlier one;
// version 1: the counts of the header) and where the channel table starts behind them.
bool ReadSections(KtLegacyReader& r) {
  const ByteReader& h = r.h;
  uint64_t afterHeader = kKtLegacyHeaderSize1;
  if (r.version2) {
    const uint16_t n = h.u16At(header::kSectionCount2);
    Bytes directory;
    if (!ReadBytes(*r.source, kKtLegacyHeaderSize2, size_t(n) * kDirectoryEntry, directory)) return false;
    for (size_t i = 0; i < n; ++i) {
      const ByteReader e = KtRecordReader(directory.view().spanAt(i * kDirectoryEntry, kDirectoryEntry));
      Section* section = nullptr;
      switch (e.u8At(0)) {
        case 0x00: section = &r.alarmSection; break;
        case 0x10: section = &r.messageSection; break;
        case 0x20: section = &r.infoSection; break;
        case 0x30: section = &r.groupSection; break;
        default: continue;
      }
      section->present = true;
      section->offset = e.u32At(4);
      section->count = e.i32At(8);  // signed, as the other 32-bit counts: below 1 is none
    }
    // Two bytes of header CRC follow the directory; with four entries the channel table starts at
    // 276, where CheckIntegrity starts the body.
    afterHeader = 212 + 16 * uint64_t(n);
  } else {
    // Version 1 stores counts alone; the offsets stay 0 until PlaceAreas computes them. It has no
    // group section because its groups lie in the main header.
    r.alarmSection = {true, 0, h.i16At(header::kAlarmCount1)};
    r.messageSection = {true, 0, h.i16At(header::kMessageCount1)};
    r.infoSection = {true, 0, h.i16At(header::kInfoCount1)};
  }
  r.channelTable = afterHeader;
  return true;
}

// The channel table: value offset and data type of each channel, its number into the map. False
// for a channel number outside the numbers of the version.
bool ReadChannelTable(KtLegacyReader& r) {
  r.channels.assign(size_t(r.channelCount), {});
  Bytes table;
  if (!ReadBytes(*r.source, r.channelTable, size_t(r.channelCount) * kChannelRecord, table)) return false;
  for (int i = 0; i < r.channelCount; ++i) {
    const ByteReader c = KtRecordReader(table.view().spanAt(size_t(i) * kChannelRecord, kChannelRecord));
    const int number = c.i16At(12);
    const bool upper = r.version2 && number >= 100 && number <= 269;
    // The number becomes an index into the map, whose length depends on the version, so this test
    // also keeps the write below inside it.
    if (!(number >= 0 && number <= 59) && !upper) return false;
    // If two records carry the same number, the later one is found by number, while both keep
    // their place in `channels`.
    r.map[number] = static_cast<int16_t>(i);
    r.channels[i].valueOffset = c.u16At(14);
    r.channels[i].dataType = c.u8At(16) & 0x7F;
    // Each channel counts in exactly one of the three: type 6 first, whatever its number, then
    // numbers from 100 on, then the rest.
    if (r.channels[i].dataType == 6)
      ++r.type6;
    else if (upper)
      ++r.upper;
    else
      ++r.ordinary;
  }
  return true;
}

// Area offsets. Version 1 lays the areas out behind the channel table by their counts.
void PlaceAreas(KtLegacyReader& r) {
  // Clears a negative count before it is used: later areas are placed by multiplying the earlier
  // counts, so the three calls must stay in file order.
  const auto area = [](Section& sct, uint64_t offset) {
    if (sct.count < 0) sct.count = 0;
    sct.offset = sct.count > 0 ? static_cast<uint32_t>(offset) : 0;
  };
  if (!r.version2) {
    // For 2 channels, 3 alarms and 1 message: alarms at 320 + 128 = 448, messages at 448 + 84 =
    // 532, the info record at 532 + 48 = 580.
    const uint64_t alarms = 320 + kChannelRecord * uint64_t(r.channelCount);
    area(r.alarmSection, alarms);
    area(r.messageSection, alarms + kAlarmRecord * uint64_t(r.alarmSection.count));
    area(r.infoSection,
         alarms + kAlarmRecord * uint64_t(r.alarmSection.count) + kMessageRecord * uint64_t(r.messageSection.count));
  } else {
    for (Section* sct : {&r.alarmSection, &r.messageSection, &r.infoSection, &r.groupSection})
      if (sct->count <= 0) sct->offset = 0, sct->count = 0;
  }
}

// Messages are read one at a time on request: the count handed out covers only the records
// that lie in the file, so that callers walking it stop where the file ends.
void BoundMessages(KtLegacyReader& r) {
  if (r.messageSection.count <= 0) return;
  const uint64_t offset = r.messageSection.offset, size = r.source->Size();
  // Whole records only: 100 bytes behind the offset hold 2 messages of 48. An offset at or past
  // the end holds none.
  const uint64_t held = offset < size ? (size - offset) / kMessageRecord : 0;
  r.messageSection.count = std::min<int64_t>(r.messageSection.count, static_cast<int64_t>(held));
  if (r.messageSection.count == 0) r.messageSection.offset = 0;
}

// Alarm intervals, read in one go once the records are known to be in the file.
bool ReadAlarmIntervals(KtLegacyReader& r) {
  if (r.alarmSection.count <= 0) return true;
  const KtLegacySource& s = *r.source;
  const int64_t count = r.alarmSection.count;
  // Bounds the count before it is multiplied, so the byte length cannot overflow; ReadBytes then
  // checks the exact range. Unlike missing messages, missing alarm records refuse the file.
  if (uint64_t(count) > s.Size() / kAlarmRecord) return false;
  Bytes records;
  if (!ReadBytes(s, r.alarmSection.offset, size_t(count) * kAlarmRecord, records)) return false;
  r.alarms.assign(size_t(r.channelCount), {});
  bool any = false;
  for (int64_t i = 0; i < count; ++i) {
    const ByteReader a = KtRecordReader(records.view().spanAt(size_t(i) * kAlarmRecord, kAlarmRecord));
    const int number = r.version2 ? a.i16At(0) : a.u8At(0);
    const int index = r.ChannelIndexOf(number);
    const int level = r.version2 ? a.u8At(2) : a.u8At(1);
    // An interval of a channel not in the table, or of a level above 3, is left out of the lists.
    // It still counts in the section, and KtLegacyGetAlarm still returns it.
    if (index < 0 || level > 3) continue;
    const int64_t on = a.u32At(12), off = a.u32At(24);
    Node node;
    node.channelNumber = static_cast<int16_t>(number);
    node.alarmType = r.version2 ? a.u8At(3) : a.u8At(2);
    // Sequence number to position from 1: with 100 records and newest 250, an alarm on at 200
    // starts at 50. One that began before the oldest record comes out at 0 or less, which still
    // compares correctly in KtLegacyGetAlarmStatus.
    node.start = on != 0 ? static_cast<int32_t>(on + r.records - r.newest) : 0;
    // No off number means the alarm was still on at the last record. Otherwise, with the numbers
    // above and off at 210, version 2 ends at 60, while version 1 ends at 59 for data kind 0 and
    // at 60 for kind 1. Equal numbers in version 1 leave one record, where subtracting 1 would put
    // the end before the start.
    if (off == 0)
      node.end = r.records;
    else if (r.version2)
      node.end = static_cast<int32_t>(off + r.records - r.newest);
    else if (off == on)
      node.end = node.start;
    else
      node.end = static_cast<int32_t>(off + r.records - r.newest - (r.dataKind == 0 ? 1 : 0));
    r.alarms[size_t(index)][size_t(level)].push_back(node);
    any = true;
  }
  r.hasAlarmIntervals = any;
  if (!any) r.alarms.clear();
  return true;
}

// Version 2 groups: only the first 23 can ever be asked for.
void ReadGroups(KtLegacyReader& r) {
  if (!r.version2 || r.groupSection.count <= 0) return;
  const int64_t n = std::min<int64_t>(r.groupSection.count, kGroups2);
  for (int64_t g = 0; g < n; ++g) {
    Bytes record;
    // A group record that is not all in the file ends the list without refusing the file; groups
    // from there on get default names.
    if (!ReadBytes(*r.source, r.groupSection.offset + uint64_t(g) * kGroupRecord, kGroupRecord, record)) break;
    r.groups.push_back(std::move(record));
  }
}

// The time base: the interval, the reference time and the times of the first and last records.
void SetTimeBase(KtLegacyReader& r) {
  const ByteReader& h = r.h;
  r.interval = KtIntervalEighths(h.u8At(header::kIntervalUnit), h.i16At(header::kIntervalValue));
  r.reference = LegacyTime(KtTimeAt(h, header::kReferenceTime));
  // At 16 eighths (2 s), 10 records before the reference and 100 in all, the first is 20 s before
  // the reference and the last 198 s after the first.
  const SKtDataTimes times = ComputeKtDataTimes(h.i32At(header::kRecordsBefore), r.reference, r.interval, r.records);
  r.first = times.first;
  r.last = times.last;
}

// With `checkIntegrity` the whole file is read once for its checksums; the header alone needs
// no such read.
int OpenReader(std::unique_ptr<KtLegacySource> source, KtLegacyFile** out, bool checkIntegrity = true) {
  uint16_t code = 0;
  if (Identify(*source, &code) != kKtLegacyOk) return kKtLegacyFailed;
  // Held by a unique_ptr until the end, so an early return frees the half-filled reader; the
  // caller's pointer is written on success alone.
  auto handle = std::make_unique<KtLegacyFile>();
  handle->formatCode = code;
  handle->reader = std::make_unique<KtLegacyReader>();
  KtLegacyReader& r = *handle->reader;
  r.source = std::move(source);
  r.version2 = IsVersion2Code(code);
  // A CRC that differs does not stop the opening; the state is kept for the summary, with -1 for
  // not checked.
  r.integrity = checkIntegrity ? CheckIntegrity(*r.source, r.version2) : -1;

  if (const int result = ReadMainHeader(r); result != kKtLegacyOk) return result;
  // The order is fixed: the sections give the start of the channel table, and the table gives the
  // map. Areas must be placed before messages are bounded or alarms read, and the alarms also need
  // the map to find their channels.
  if (!ReadSections(r) || !ReadChannelTable(r)) return kKtLegacyFailed;
  PlaceAreas(r);
  BoundMessages(r);
  if (!ReadAlarmIntervals(r)) return kKtLegacyFailed;
  ReadGroups(r);
  SetTimeBase(r);
  *out = handle.release();
  return kKtLegacyOk;
}

void FillHeader(const KtLegacyReader& r, SKtLegacyHeader* out) {
  KtTextAt(r.h, 12, 16, out->text1, false);
  out->firstScan = NextKtNumber(r.h.i32At(60));  // the scan number before the first record + 1
  out->lastScan = r.h.i32At(64);
  out->first = r.first;
  out->last = r.last;
  out->setting = r.h.u8At(72);
  out->startMode = r.h.u8At(74);
  out->stopMode = r.h.u8At(73);
  // Equal as long as nothing was overwritten: 100 records with newest 100 are the whole recording,
  // with newest 250 only its end.
  out->notWrapped = r.records == r.newest;
}

// The short form: no not-wrapped flag, and first scan 0 for a recording that never wrapped.
void FillHeaderShort(const KtLegacyReader& r, SKtLegacyHeader* out) {
  FillHeader(r, out);
  if (out->notWrapped) out->firstScan = 0;
  out->notWrapped = 0;
}

using HeaderFill = void (*)(const KtLegacyReader&, SKtLegacyHeader*);

int ReadHeaderOf(std::unique_ptr<KtLegacySource> source, SKtLegacyHeader* out, HeaderFill fill = FillHeader) {
  if (!out) return kKtLegacyFailed;
  *out = SKtLegacyHeader{};
  KtLegacyFile* handle = nullptr;
  if (OpenReader(std::move(source), &handle, false) != kKtLegacyOk) return kKtLegacyFailed;
  fill(*handle->reader, out);
  // The result tells the data kind, not the version: a version 2 file gives '0' or '1' here too,
  // not '@' or 'A'.
  const int code = handle->reader->dataKind ? '1' : '0';
  KtLegacyClose(handle);
  return code;
}

// The header of a file not kept open, read from its path; every output cleared on failure.
int ReadHeaderOfPath(const char16_t* path, SKtLegacyHeader* out, HeaderFill fill) {
  auto source = std::make_unique<FileLegacySource>();
  if (!source->Open(path)) {
    if (out) *out = SKtLegacyHeader{};
    return kKtLegacyFailed;
  }
  return ReadHeaderOf(std::move(source), out, fill);
}

double PowerOfTen(double e) { return std::pow(10.0, e); }

}  // namespace

int KtLegacyOpen(const char16_t* path, KtLegacyFile** handle) {
  if (!handle) return kKtLegacyFailed;
  *handle = nullptr;
  auto source = std::make_unique<FileLegacySource>();
  if (!source->Open(path)) return kKtLegacyFailed;
  return OpenReader(std::move(source), handle);
}

int KtLegacyOpenBytes(std::span<const uint8_t> bytes, KtLegacyFile** handle) {
  if (!handle) return kKtLegacyFailed;
  *handle = nullptr;
  return OpenReader(std::make_unique<MemoryLegacySource>(bytes), handle);
}

// For a source that is usable only during the call: what the other queries need is read and kept
// now, while the sample records are not among it.
int KtLegacyOpenHeaderBlocks(const KtLegacySource& source, KtLegacyFile** handle) {
  if (!handle) return kKtLegacyFailed;
  *handle = nullptr;
  auto kept = std::make_unique<KeptRangesSource>(source);
  // The reference stays good after the move into OpenReader: ownership changes hands, the object
  // stays where it is.
  KeptRangesSource& ranges = *kept;
  KtLegacyFile* opened = nullptr;
  // Opened without the integrity check, which would otherwise pull the whole body through the kept
  // ranges and hold it in memory.
  if (const int result = OpenReader(std::move(kept), &opened, false); result != kKtLegacyOk) return result;
  KtLegacyReader& r = *opened->reader;
  // The damage state is the whole file's, as the whole-file open finds it: the body's CRC is
  // summed from the live source in stretches, and nothing of the records is kept.
  r.integrity = CheckIntegrity(source, r.version2);
  // What the queries read on request besides the channel table: the info record, the messages.
  Bytes ignored;
  // The result is not needed: an info record that is not all there leaves the file open, and
  // KtLegacyGetInfo reports the failure when asked.
  if (r.infoSection.count > 0) ReadBytes(*r.source, r.infoSection.offset, kInfoRecord, ignored);
  // One read for all messages makes one kept range, and a later request for a single message is
  // found inside it. BoundMessages has already cut the count to what the file holds.
  if (r.messageSection.count > 0)
    ReadBytes(*r.source, r.messageSection.offset, static_cast<size_t>(r.messageSection.count) * kMessageRecord,
              ignored);
  ranges.Part();
  *handle = opened;
  return kKtLegacyOk;
}

int KtLegacyClose(KtLegacyFile* handle) {
  delete handle;
  return kKtLegacyOk;
}

// The handle may be null. Otherwise its format code is overwritten in each case: with the code
// found, the reason version 2 failed, or the cannot-open code.
int KtLegacyIdentify(const char16_t* path, KtLegacyFile* handle) {
  FileLegacySource source;
  uint16_t code = static_cast<uint16_t>(kKtLegacyCannotOpen);
  const int result = source.Open(path) ? Identify(source, &code) : kKtLegacyFailed;
  if (handle) handle->formatCode = code;
  return result;
}

int KtLegacyIdentifyBytes(std::span<const uint8_t> bytes, KtLegacyFile* handle) {
  uint16_t code = 0;
  const int result = Identify(MemoryLegacySource(bytes), &code);
  if (handle) handle->formatCode = code;
  return result;
}

int KtLegacyGetFormatCode(const char16_t* path) {
  KtLegacyFile handle;
  KtLegacyIdentify(path, &handle);
  // Failure codes were stored as unsigned 16 bits; the cast back to signed restores a negative
  // one.
  return static_cast<int16_t>(handle.formatCode);
}

int KtLegacyReadFileHeader(const char16_t* path, SKtLegacyHeader* header) {
  return ReadHeaderOfPath(path, header, FillHeader);
}

int KtLegacyReadFileHeaderBytes(std::span<const uint8_t> bytes, SKtLegacyHeader* header) {
  return ReadHeaderOf(std::make_unique<MemoryLegacySource>(bytes), header);
}

int KtLegacyReadFileHeaderFrom(std::unique_ptr<KtLegacySource> source, SKtLegacyHeader* header) {
  if (!source) {
    if (header) *header = SKtLegacyHeader{};
    return kKtLegacyFailed;
  }
  return ReadHeaderOf(std::move(source), header);
}

int KtLegacyGetHeader(const KtLegacyFile* handle, SKtLegacyHeader* header) {
  const KtLegacyReader* r = ReaderOf(handle);
  // Refused before the output is touched, so a failure leaves the caller's structure as it was,
  // unlike in the calls that start from a path.
  if (!r || !header) return kKtLegacyFailed;
  *header = SKtLegacyHeader{};
  FillHeader(*r, header);
  return r->dataKind ? '1' : '0';
}

int KtLegacyReadFileHeaderShort(const char16_t* path, SKtLegacyHeader* header) {
  return ReadHeaderOfPath(path, header, FillHeaderShort);
}

int KtLegacyGetHeaderShort(const KtLegacyFile* handle, SKtLegacyHeader* header) {
  const KtLegacyReader* r = ReaderOf(handle);
  if (!r || !header) return kKtLegacyFailed;
  *header = SKtLegacyHeader{};
  FillHeaderShort(*r, header);
  return r->dataKind ? '1' : '0';
}

int KtLegacyGetSummary(const KtLegacyFile* handle, SKtLegacySummary* out) {
  const KtLegacyReader* r = ReaderOf(handle);
  if (!r || !out) return kKtLegacyFailed;
  *out = SKtLegacySummary{};
  out->ordinaryChannels = r->ordinary;
  out->type6Channels = r->type6;
  out->records = r->records;
  out->one = 1;
  out->intervalSeconds = r->interval / 8;
  out->intervalEighths = r->interval % 8;
  out->recordsBeforeReference = r->h.i32At(100);
  out->reference = r->reference;
  out->hasAlarmIntervals = r->hasAlarmIntervals;
  out->alarmLevels = kKtLegacyLevels;
  out->messageCount = static_cast<int32_t>(r->messageSection.count);
  const char* model = "RZ200";
  switch (r->model) {
    case 0x00: model = "KT100"; break;
    case 0x01: model = "KT200"; break;
    case 0x10: model = "RZ100"; break;
    case 0x40: model = "HB100"; break;
    case 0x80: model = r->version2 ? "RZ200" : "QW100"; break;
    default: break;
  }
  std::snprintf(out->modelName, sizeof out->modelName, "%s", model);
  out->integrity = r->integrity;
  // Counts the records of the section, including those ReadAlarmIntervals left out, so it is the
  // index limit for KtLegacyGetAlarm.
  out->alarmCount = static_cast<int32_t>(r->alarmSection.count);
  out->channels100to269 = r->version2 ? r->upper : -1;
  return kKtLegacyOk;
}

int KtLegacyGetInfo(const KtLegacyFile* handle, SKtLegacyInfo* out) {
  if (!out) return kKtLegacyFailed;
  *out = SKtLegacyInfo{};
  // Given even when the call then fails, so a handle that was only identified still shows its code
  // or failure reason.
  if (handle) out->formatCode = handle->formatCode;
  const KtLegacyReader* r = ReaderOf(handle);
  if (!r) return kKtLegacyFailed;
  const ByteReader& h = r->h;
  KtTextAt(h, 12, 16, out->text1, false);
  out->scanBefore = h.i32At(60);
  out->lastScan = h.i32At(64);
  out->newest = r->newest;
  out->word10 = h.i16At(10);
  KtTextAt(h, 28, 32, out->text2, true);
  out->setting = h.u8At(72);
  out->startMode = h.u8At(74);
  out->stopMode = h.u8At(73);
  // Four bytes in a row from here: tag switch, mode, period length and period unit. The versions
  // differ only in where they start.
  const size_t tail = r->TagSwitchAt();
  out->tagsShown = h.u8At(tail) == 0;
  const uint8_t mode = h.u8At(tail + 1);
  out->periodMode = mode == 1 || mode == 2 ? mode : 0;
  static constexpr int32_t kUnitSeconds[4] = {60, 3600, 86400, 604800};
  const uint8_t unit = h.u8At(tail + 3);
  // The unit counts from 1: length 8 with unit 2 gives 8 x 3600 = 28800 s. Another unit gives 0. A
  // signed byte times 604800 still fits 32 bits.
  out->periodSeconds = unit >= 1 && unit <= 4 ? h.i8At(tail + 2) * kUnitSeconds[unit - 1] : 0;
  out->startCause = out->stopCause = -1;
  out->lotNumber = -1;
  // No info record is a success with the -1 defaults; one announced but not readable is a failure,
  // with the header fields above already filled.
  if (r->infoSection.count <= 0) return kKtLegacyOk;
  Bytes record;
  if (!ReadBytes(*r->source, r->infoSection.offset, kInfoRecord, record)) return kKtLegacyFailed;
  const ByteReader info = record.view();
  out->infoPresent = 1;
  out->startCause = info.i8At(0);
  KtTextAt(info, 1, 16, out->startText, true);
  out->stopCause = info.i8At(17);
  KtTextAt(info, 18, 16, out->stopText, true);
  out->batchPresent = info.u8At(35) != 0;
  if (!out->batchPresent) return kKtLegacyOk;
  for (int i = 0; i < 3; ++i) KtTextAt(info, 36 + size_t(i) * 16, 16, out->textFields[i], true);
  KtTextAt(info, 84, 16, out->batchNumber, true);
  out->lotNumber = info.i16At(100);
  if (info.u8At(102)) KtTextAt(info, 102, 16, out->commentHeading, true);
  for (int i = 0; i < 3; ++i)
    if (info.u8At(118 + size_t(i) * 32)) KtTextAt(info, 118 + size_t(i) * 32, 32, out->comments[i], true);
  // The time is taken only when the second and third bytes of its record are set; otherwise it
  // keeps its default.
  if (info.u8At(215) && info.u8At(216)) out->commentTime = LegacyTime(KtTimeAt(info, 214));
  return kKtLegacyOk;
}

namespace {

bool ReadChannelRecord(const KtLegacyReader& r, int channel, Bytes& out) {
  return ReadBytes(*r.source, r.channelTable + uint64_t(channel) * kChannelRecord, kChannelRecord, out);
}

}  // namespace

namespace {

// The label fields that the channel record and the channel label share; false without a file
// or a record of that index.
template <typename Out>
bool ReadChannelLabel(const KtLegacyFile* handle, int channel, Out* out, const char* nameFormat, Bytes& record) {
  // A template because both output structures have these fields under the same names. `record`
  // goes back to the caller, which can take further fields from it without a second read.
  const KtLegacyReader* r = ReaderOf(handle);
  if (!r || !out) return false;
  *out = Out{};
  if (channel < 0 || channel >= r->channelCount || !ReadChannelRecord(*r, channel, record)) return false;
  const ByteReader c = record.view();
  out->is32Bit = out->is32Bit2 = (c.u8At(16) & 0x7F) == 6;
  // Channel numbers are stored from 0 and shown from 1: number 0 gives "CH001" or "CH01",
  // depending on the caller's format.
  std::snprintf(out->name, sizeof out->name, nameFormat, c.i16At(12) + 1);
  if (KtLegacyIsTagShown(handle)) KtTextAt(c, 26, 16, out->tag, true);
  KtTextAt(c, 20, 6, out->unit, true);
  out->decimals = c.u8At(19);
  return true;
}

}  // namespace

int KtLegacyGetChannel(const KtLegacyFile* handle, int channel, SKtLegacyChannel* out) {
  Bytes record;
  if (!ReadChannelLabel(handle, channel, out, "CH%03d", record)) return kKtLegacyFailed;
  const ByteReader c = record.view();
  out->color = KtColorOfIndex(c.u8At(42));
  // Kind 3 is logarithmic: the exponents of its ends come from their own fields, and the span
  // values go out without the decimal factor.
  const uint8_t kind = c.u8At(18);
  if (kind == 3) {
    out->spanLow = c.i32At(0);
    out->spanHigh = c.i32At(4);
    out->rangeKind = 3;
    out->logarithmic = 1;
    out->expLow = c.i16At(52);
    out->expHigh = c.i16At(54);
  } else {
    // The span is stored as an integer: 1500 with 2 decimals becomes 15.0.
    const double factor = KtDecimalFactor(out->decimals);
    out->spanLow = c.i32At(0) * factor;
    out->spanHigh = c.i32At(4) * factor;
    out->rangeKind = kind == 1 ? 1 : 0;
  }
  return kKtLegacyOk;
}

int KtLegacyGetChannelLabel(const KtLegacyFile* handle, int channel, SKtLegacyChannelLabel* out) {
  Bytes record;
  return ReadChannelLabel(handle, channel, out, "CH%02d", record) ? kKtLegacyOk : kKtLegacyFailed;
}

// These are the limits of the version, not the groups present: version 2 gives 23 even when the
// file holds fewer.
int KtLegacyGetGroupLimits(const KtLegacyFile* handle, int32_t* groups, int32_t* slots) {
  const KtLegacyReader* r = ReaderOf(handle);
  if (!r) return kKtLegacyFailed;
  if (groups) *groups = r->version2 ? kGroups2 : kGroups1;
  if (slots) *slots = kSlots;
  return kKtLegacyOk;
}

namespace {

// The fields of a group wherever its version keeps them; `exists` false for a group the file
// has no entry for.
struct LegacyGroup {
  bool exists = false;
  ByteReader bytes;
  size_t slots = 0;   // first slot's channel number
  int slotWidth = 1;  // 1: signed byte (version 1), 2: signed 16-bit
  size_t name = 0;
  size_t switches = 0, colors = 0, positions = 0;
  int16_t Slot(int i) const {
    return slotWidth == 1 ? bytes.i8At(slots + size_t(i)) : bytes.i16At(slots + size_t(i) * 2);
  }
};

LegacyGroup GroupOf(const KtLegacyReader& r, int group) {
  LegacyGroup g;
  if (!r.version2) {
    if (group < 0 || group >= kGroups1) return g;
    // Version 1 keeps each kind of field as an array over the groups. Group 2 has its slots at
    // 202, name at 254, switches at 126, colours at 142 and positions at 166.
    const size_t gi = size_t(group);
    g.bytes = r.h;
    g.slots = 182 + 10 * gi;
    g.name = 222 + 16 * gi;
    g.switches = 118 + 4 * gi;
    g.colors = 134 + 4 * gi;
    g.positions = 150 + 8 * gi;
    g.exists = true;
    return g;
  }
  if (group < 0 || group >= static_cast<int>(r.groups.size())) return g;
  g.bytes = r.groups[size_t(group)].view();
  // Version 2 has one record per group: 10 slots of 2 bytes from 2, the 16-byte name from 22, 4
  // switches from 38, 4 colours from 42 and 4 positions of 2 bytes from 46 to the record's end at
  // 54.
  g.slots = 2;
  g.slotWidth = 2;
  g.name = 22;
  g.switches = 38;
  g.colors = 42;
  g.positions = 46;
  // Byte 1 marks a group in use. `bytes` stays set even for an unused one, and
  // KtLegacyGetGroupChannel goes by `bytes`, not by this mark.
  g.exists = g.bytes.u8At(1) != 0;
  return g;
}

}  // namespace

int KtLegacyGetGroup(const KtLegacyFile* handle, int group, SKtLegacyGroup* out) {
  const KtLegacyReader* r = ReaderOf(handle);
  if (!r || !out) return kKtLegacyFailed;
  *out = SKtLegacyGroup{};
  const LegacyGroup g = GroupOf(*r, group);
  // Group numbers out of range end here as well: they get a default name, no used slots and a
  // success code.
  if (!g.exists) {
    KtDefaultGroupName(group, out->name);
    return kKtLegacyOk;
  }
  KtTextAt(g.bytes, g.name, 16, out->name, true);
  for (int i = 0; i < kSlots; ++i)
    if (g.Slot(i) != -1) ++out->usedSlots;
  return kKtLegacyOk;
}

int KtLegacyGetGroupChannel(const KtLegacyFile* handle, int group, int slot, SKtLegacyGroupChannel* out) {
  const KtLegacyReader* r = ReaderOf(handle);
  if (!r || !out) return kKtLegacyFailed;
  // Set before the tests so that an empty slot, an unknown channel or a missing group returns
  // success with `present` 0. Failure is kept for a bad handle or an unreadable channel record.
  out->channelIndex = -1;
  out->present = 0;
  if (slot < 0 || slot >= kSlots) return kKtLegacyOk;
  const LegacyGroup g = GroupOf(*r, group);
  if (!g.bytes.size() || (r->version2 && group >= static_cast<int>(r->groups.size()))) return kKtLegacyOk;
  const int index = r->ChannelIndexOf(g.Slot(slot));
  if (index < 0) return kKtLegacyOk;
  Bytes record;
  if (!ReadChannelRecord(*r, index, record)) return kKtLegacyFailed;
  const ByteReader c = record.view();
  out->channelIndex = index;
  out->present = 1;
  const bool log = c.u8At(18) == 3;
  const double factor = KtDecimalFactor(c.u8At(19));
  const double spanLow = c.i32At(0), spanHigh = c.i32At(4);
  const double expLow = c.i16At(52), expHigh = c.i16At(54);
  out->logarithmic = log;
  out->spanLow = log ? PowerOfTen(expLow) : spanLow * factor;
  out->spanHigh = log ? PowerOfTen(expHigh) : spanHigh * factor;
  const int low = c.i16At(8), high = c.i16At(10);
  out->scaleLow = low;
  out->scaleHigh = high;
  out->color = KtColorOfIndex(c.u8At(42));
  out->flag = c.u8At(43) == 1;
  for (int line = 0; line < 4; ++line) {
    const int p = g.bytes.i16At(g.positions + size_t(line) * 2);
    // A line is handed out when its switch is on and its position lies on the channel's scale.
    // This also rules out a scale with low above high, so the width below is never negative.
    if (g.bytes.u8At(g.switches + size_t(line)) == 0 || p < low || p > high) continue;
    out->tripOn[line] = 1;
    out->tripColor[line] = KtColorOfIndex(g.bytes.u8At(g.colors + size_t(line)));
    // Equal scale positions leave no span to divide: the line sits at the low end.
    const double width = double(high) - low;
    // Linear: position 25 on a scale 0-100 with raw span 0-2000 and 2 decimals gives 500 x 0.01 =
    // 5.0. Logarithmic: the exponents are interpolated; position 50 between -2 and 2 gives
    // exponent 0, the value 1.
    if (log)
      out->tripValue[line] =
          width == 0 ? PowerOfTen(expLow) : PowerOfTen((expLow * (high - p) + expHigh * (p - low)) / width);
    else
      out->tripValue[line] =
          width == 0 ? spanLow * factor : ((p - low) * (spanHigh - spanLow) / width + spanLow) * factor;
  }
  return kKtLegacyOk;
}

int KtLegacyReadSamples(const KtLegacyFile* handle, int series, int32_t first, int32_t n, SKtTime* firstTime,
                        void* values, int32_t* read) {
  if (read) *read = 0;
  const KtLegacyReader* r = ReaderOf(handle);
  if (!r) return kKtLegacyFailed;
  // Data kind 1 stores two values per channel side by side, each a series of its own: series 5 is
  // the second value of channel 2.
  const bool pairs = r->dataKind == 1;
  const int channel = pairs ? series / 2 : series;
  const int half = pairs ? series % 2 : 0;
  if (series < 0 || channel >= r->channelCount || first < 0 || first >= r->records || n <= 0 || !values)
    return kKtLegacyOk;
  const auto& c = r->channels[size_t(channel)];
  const size_t width = c.dataType == 6 ? 4 : 2;
  const uint64_t at = uint64_t(c.valueOffset) + uint64_t(half) * width;
  if (at + width > uint64_t(r->recordSize)) return kKtLegacyFailed;
  // Record index to ring slot: with 100 records and ringStart 30, record 80 is in slot 110 - 100 =
  // 10. Both parts are below `records`, so one subtraction is enough.
  int64_t slot = int64_t(first) + r->ringStart;
  if (slot >= r->records) slot -= r->records;
  // The time of the oldest record in the file, not of record `first`.
  if (firstTime) *firstTime = r->first;
  auto* out = static_cast<uint8_t*>(values);
  std::vector<uint8_t> buffer(size_t(r->recordSize));
  for (int32_t i = 0; i < n; ++i) {
    if (!r->source->ReadAt(r->dataOffset + uint64_t(slot) * uint64_t(r->recordSize), buffer.data(), buffer.size()))
      return kKtLegacyFailed;
    // The record's big-endian value into the caller's buffer in host order.
    const ByteReader record = KtRecordReader(buffer);
    ByteWriter value = ByteWriter::Over({out + size_t(i) * width, width});
    if (width == 4)
      value.u32At(0, record.u32At(at));
    else
      value.u16At(0, record.u16At(at));
    // Raised after each value, so that when a later read fails the caller knows how many at the
    // front are filled.
    if (read) *read = i + 1;
    if (++slot >= r->records) slot = 0;
  }
  return kKtLegacyOk;
}

int KtLegacyGetAlarm(const KtLegacyFile* handle, int index, SKtLegacyAlarm* out) {
  const KtLegacyReader* r = ReaderOf(handle);
  if (!r || !out) return kKtLegacyFailed;
  *out = SKtLegacyAlarm{};
  if (index < 0 || index >= r->alarmSection.count) return kKtLegacyFailed;
  Bytes record;
  if (!ReadBytes(*r->source, r->alarmSection.offset + uint64_t(index) * kAlarmRecord, kAlarmRecord, record))
    return kKtLegacyFailed;
  const ByteReader a = record.view();
  out->channelIndex = r->ChannelIndexOf(r->version2 ? a.i16At(0) : a.u8At(0));
  out->level = r->version2 ? a.u8At(2) : a.u8At(1);
  out->alarmType = r->version2 ? a.u8At(3) : a.u8At(2);
  const uint32_t on = a.u32At(12), off = a.u32At(24);
  // Index from 0, one below the position kept in Node: on 200 gives 49 with 100 records and newest
  // 250. An alarm from before the oldest record gives a negative index, -51 for 100; a missing
  // number gives -1.
  out->onIndex = on ? r->IndexOfSequence(on) : -1;
  out->on = LegacyTime(KtTimeAt(a, 4));
  out->offIndex = off ? r->IndexOfSequence(off) : -1;
  out->off = LegacyTime(KtTimeAt(a, 16));
  return kKtLegacyOk;
}

int KtLegacyGetAlarmStatus(const KtLegacyFile* handle, int channel, int32_t first, int32_t length, uint8_t* bytes,
                           int32_t* count) {
  if (count) *count = 0;
  const KtLegacyReader* r = ReaderOf(handle);
  if (!r) return kKtLegacyFailed;
  if (channel < 0 || channel >= r->channelCount || first < 0 || first >= r->records || length <= 0 || !bytes)
    return kKtLegacyOk;
  const int32_t n = std::min<int32_t>(length, r->records - first);
  bool any = false;
  if (r->hasAlarmIntervals)
    for (const auto& list : r->alarms[size_t(channel)]) any = any || !list.empty();
  if (!any) {
    std::memset(bytes, 0, size_t(n));
    if (count) *count = n;
    return kKtLegacyOk;
  }
  // One cursor per level, moved forward only, keeps the walk linear. It relies on each list being
  // in order of time, since an interval once passed is not looked at again.
  size_t cursor[kKtLegacyLevels] = {};
  for (int32_t i = 0; i < n; ++i) {
    // Positions count from 1 as in Node. For an interval 50-59 and first 48, byte 0 is position 49
    // and stays clear, while bytes 1 to 10 get the bit of the level, 0x04 for level 2.
    const int64_t position = int64_t(first) + 1 + i;
    uint8_t bits = 0;
    for (int level = 0; level < kKtLegacyLevels; ++level) {
      const auto& list = r->alarms[size_t(channel)][size_t(level)];
      while (cursor[level] < list.size() && list[cursor[level]].end < position) ++cursor[level];
      if (cursor[level] < list.size() && list[cursor[level]].start <= position && position <= list[cursor[level]].end)
        bits |= static_cast<uint8_t>(1u << level);
    }
    bytes[i] = bits;
  }
  if (count) *count = n;
  return kKtLegacyOk;
}

int KtLegacyGetMessage(const KtLegacyFile* handle, int index, SKtLegacyMessage* out) {
  const KtLegacyReader* r = ReaderOf(handle);
  if (!r || !out) return kKtLegacyFailed;
  *out = SKtLegacyMessage{};
  if (index < 0 || index >= r->messageSection.count) return kKtLegacyFailed;
  Bytes record;
  if (!ReadBytes(*r->source, r->messageSection.offset + uint64_t(index) * kMessageRecord, kMessageRecord, record))
    return kKtLegacyFailed;
  const ByteReader m = record.view();
  KtTextAt(m, 0, 16, out->text, true);
  out->time = LegacyTime(KtTimeAt(m, 16));
  // Negative for a message whose record has since been overwritten.
  out->recordIndex = r->IndexOfSequence(m.u32At(24));
  out->number = m.i8At(28);
  out->kind = m.i8At(29);
  KtTextAt(m, 30, 16, out->text2, true);
  return kKtLegacyOk;
}

int KtLegacyGetRecordTimes(const KtLegacyFile* handle, int32_t first, int32_t n, int64_t* seconds, int32_t* eighths,
                           int32_t* number) {
  if (number) *number = 0;
  const KtLegacyReader* r = ReaderOf(handle);
  if (!r || first < 0 || first >= r->records) return kKtLegacyFailed;
  if (n <= 0 || !seconds || !eighths) return kKtLegacyOk;
  const int32_t count = std::min<int32_t>(n, r->records - first);
  // Multiplied out once for the first time, then stepped. Adding whole eighths loses nothing, so
  // each time equals the one KtLegacyGetRecordTime gives.
  SKtTime t = AddKtSampleIntervals(r->first, r->interval, first);
  for (int32_t i = 0; i < count; ++i) {
    seconds[i] = t.seconds;
    eighths[i] = t.eighths;
    t = AddKtSampleIntervals(t, r->interval, 1);
  }
  if (number) *number = count;
  return kKtLegacyOk;
}

int KtLegacyGetRecordTime(const KtLegacyFile* handle, int32_t index, SKtTime* time) {
  const KtLegacyReader* r = ReaderOf(handle);
  if (!r || !time || index < 0 || index >= r->records) return kKtLegacyFailed;
  *time = AddKtSampleIntervals(r->first, r->interval, index);
  return kKtLegacyOk;
}

int KtLegacyGetTimeBase(const KtLegacyFile* handle, int32_t index, SKtLegacyTimeBase* out) {
  const KtLegacyReader* r = ReaderOf(handle);
  // There is one time base for all the records, so an index above 0 is refused.
  if (!r || !out || index > 0) return kKtLegacyFailed;
  *out = SKtLegacyTimeBase{r->first, 0, r->h.u32At(88), r->records};
  return kKtLegacyOk;
}

int KtLegacyIsTagShown(const KtLegacyFile* handle) {
  const KtLegacyReader* r = ReaderOf(handle);
  // A zero byte means shown. Without a usable handle the answer is 0, so callers see tags as off.
  return r && r->h.u8At(r->TagSwitchAt()) == 0 ? 1 : 0;
}

int KtLegacyGetChannelAlarmKinds(const KtLegacyFile* handle, int channel, SKtLegacyAlarmKinds* out) {
  const KtLegacyReader* r = ReaderOf(handle);
  if (!r || !out || channel < 0 || channel >= r->channelCount) return kKtLegacyFailed;
  *out = SKtLegacyAlarmKinds{};
  if (!r->hasAlarmIntervals) return kKtLegacyOk;
  for (int level = 0; level < kKtLegacyLevels; ++level) {
    const auto& list = r->alarms[size_t(channel)][size_t(level)];
    if (list.empty()) continue;
    out->any = 1;
    // The first interval in file order speaks for its level; later ones of another type do not
    // show.
    out->alarmType[level] = list.front().alarmType;
  }
  return kKtLegacyOk;
}

}  // namespace ost
