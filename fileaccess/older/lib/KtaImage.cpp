#include "fileaccess/older/lib/KtaImage.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "fileaccess/older/lib/KtaFields.h"
#include "foundation/ByteOrder.h"
#include "foundation/Crc16.h"

namespace ost {
namespace {

constexpr uint8_t kMagic[4] = {'Q', 'O', 'M', 'B'};

// The smallest sizes a section can have: its head and tail around zero records, so that an
// empty table (a recording without alarms or messages) is admitted.
constexpr size_t kTableMinimum = 32;
constexpr size_t kSampleInfoMinimum = 88;
constexpr size_t kSampleDataMinimum = 18;
constexpr size_t kOptionalHead = 16;
constexpr size_t kTimeFormAt = 52;  // in the data header
constexpr size_t kLanguageCodeAt = 188;

// Size rule of a table of `count` records of `stride` bytes whose last record has `recordBytes`
// bytes, after a `head` and before an 8-byte tail: exact for secured images, at least for plain
// files. A stride smaller than the record would let a small section claim any number of
// overlapping records, so it is refused.
bool TableFits(uint64_t size, uint64_t count, uint64_t stride, uint64_t recordBytes, uint64_t head, bool exact) {
  if (stride < recordBytes) return false;
  if (count == 0) return exact ? size == head + 8 : size >= head + 8;
  if (count - 1 > (UINT64_MAX - head - recordBytes - 8) / stride) return false;
  const uint64_t need = stride * (count - 1) + head + recordBytes + 8;
  return exact ? size == need : size >= need;
}

bool SizeRule(uint64_t size, uint64_t need, bool exact) { return exact ? size == need : size >= need; }

class Walker {
 public:
  Walker(std::span<const uint8_t> image, bool big, const KtaImageRules& rules, KtaImageLayout& layout)
      : image_(image), big_(big), rules_(rules), layout_(layout) {}

  KtaWalkResult Run();

 private:
  size_t Remaining() const { return image_.size() - pos_; }
  ByteReader FieldsAt(size_t offset, size_t size) const { return KtaRecordReader(image_.subspan(offset, size), big_); }

  // The common start of a section: its size word at `sizeAt`, its version at `versionAt`,
  // checked against the limit and the minimum, and the declared size inside what remains.
  KtaImageFault Head(size_t sizeAt, size_t versionAt, uint32_t limit, size_t minimum, KtaSpan& span);

  // A table: its head, version and the size rule for the record count at `countAt` and the
  // record size at `strideAt`; the walk moves past it.
  struct TableHead {
    KtaSpan span;
    uint32_t count = 0, stride = 0;
  };
  KtaImageFault Table(uint32_t limit, size_t countAt, size_t strideAt, size_t recordBytes, TableHead& table);

  KtaImageFault DataHeader();
  KtaImageFault ChannelTable();
  KtaImageFault GroupTable();
  KtaImageFault MessageTable();
  KtaImageFault BatchRecord();
  KtaImageFault OptionalSections();
  KtaImageFault OneOptional(uint32_t id, KtaSpan span);
  KtaImageFault SampleInfo();
  KtaImageFault AlarmTable();
  KtaImageFault SampleData();

  std::span<const uint8_t> image_;
  bool big_;
  const KtaImageRules& rules_;
  KtaImageLayout& layout_;
  size_t pos_ = 0;
  uint32_t optionalWord_ = 0;
};

KtaImageFault Walker::Head(size_t sizeAt, size_t versionAt, uint32_t limit, size_t minimum, KtaSpan& span) {
  const size_t headBytes = (sizeAt > versionAt ? sizeAt : versionAt) + 4;
  if (Remaining() < headBytes) return KtaImageFault::Short;
  const ByteReader head = FieldsAt(pos_, headBytes);
  if (!KtaVersionPasses(head.u32At(versionAt), limit)) return KtaImageFault::Version;
  const uint32_t size = head.u32At(sizeAt);
  if (size < minimum) return KtaImageFault::Structure;
  if (size > Remaining()) return KtaImageFault::Short;
  span = {pos_, size};
  return KtaImageFault::None;
}

KtaImageFault Walker::DataHeader() {
  if (Remaining() < 24) return KtaImageFault::Short;
  const ByteReader h = FieldsAt(0, 24);
  if (std::memcmp(h.data(), kMagic, 4) != 0 || h.u8At(4) != 0) return KtaImageFault::Structure;
  const uint32_t kind = h.u32At(8);
  if ((kind & 0x03000000u) != 0x03000000u) return KtaImageFault::Structure;
  if (rules_.securedImage ? (kind & 0xFFFFFF) != 1 : (kind & 1u) == 0) return KtaImageFault::Structure;
  if (!KtaVersionPasses(h.u32At(12), kKtaDataHeaderVersionLimit)) return KtaImageFault::Version;
  if (h.u32At(20) != kKtaDataHeaderSize) return KtaImageFault::Structure;
  if (Remaining() < kKtaDataHeaderSize) return KtaImageFault::Short;
  layout_.header = {0, kKtaDataHeaderSize};
  optionalWord_ = FieldsAt(0, kKtaDataHeaderSize).u32At(208);
  pos_ = kKtaDataHeaderSize;
  return KtaImageFault::None;
}

KtaImageFault Walker::Table(uint32_t limit, size_t countAt, size_t strideAt, size_t recordBytes, TableHead& table) {
  if (auto f = Head(0, 4, limit, kTableMinimum, table.span); f != KtaImageFault::None) return f;
  const ByteReader t = FieldsAt(table.span.offset, table.span.size);
  table.count = t.u32At(countAt);
  table.stride = t.u32At(strideAt);
  if (!TableFits(table.span.size, table.count, table.stride, recordBytes, 24, rules_.securedImage))
    return KtaImageFault::Structure;
  pos_ += table.span.size;
  return KtaImageFault::None;
}

KtaImageFault Walker::ChannelTable() {
  TableHead table;
  if (auto f = Table(kKtaChannelTableVersionLimit, 12, 16, kKtaChannelRecordSize, table); f != KtaImageFault::None)
    return f;
  layout_.channels = table.span;
  layout_.channelCount = table.count;
  layout_.channelStride = table.stride;
  const ByteReader t = FieldsAt(table.span.offset, table.span.size);
  for (uint32_t i = 0; i < table.count; ++i) {
    const int number = t.i16At(24 + size_t{i} * table.stride + 4);
    switch (KtaChannelKindOfNumber(number)) {
      case 0: ++layout_.measured; break;
      case 1: ++layout_.computed; break;
      case 2: ++layout_.external; break;
      default:
        if (!rules_.securedImage) return KtaImageFault::ChannelNumber;
    }
  }
  return KtaImageFault::None;
}

KtaImageFault Walker::GroupTable() {
  TableHead table;
  if (auto f = Table(kKtaSectionVersionLimit, 12, 20, kKtaGroupRecordSize, table); f != KtaImageFault::None) return f;
  const uint32_t places = FieldsAt(table.span.offset, table.span.size).u32At(16);
  if (places > kKtaPlacesPerGroupMax) return KtaImageFault::Structure;
  layout_.groups = table.span;
  layout_.groupCount = table.count;
  layout_.placesPerGroup = places;
  layout_.groupStride = table.stride;
  return KtaImageFault::None;
}

KtaImageFault Walker::MessageTable() {
  TableHead table;
  if (auto f = Table(kKtaMessageTableVersionLimit, 8, 20, kKtaMessageRecordSize, table); f != KtaImageFault::None)
    return f;
  const uint32_t inUse = FieldsAt(table.span.offset, table.span.size).u32At(12);
  if (inUse > table.count) return KtaImageFault::Structure;
  layout_.messages = table.span;
  layout_.messageSlots = table.count;
  layout_.messagesInUse = inUse;
  layout_.messageStride = table.stride;
  return KtaImageFault::None;
}

KtaImageFault Walker::BatchRecord() {
  KtaSpan span;
  if (auto f = Head(0, 4, kKtaSectionVersionLimit, kKtaBatchRecordSize, span); f != KtaImageFault::None) return f;
  if (span.size != kKtaBatchRecordSize) return KtaImageFault::Structure;
  layout_.batch = span;
  pos_ += span.size;
  return KtaImageFault::None;
}

KtaImageFault Walker::OptionalSections() {
  if (optionalWord_ == 0) return rules_.securedImage ? KtaImageFault::Structure : KtaImageFault::None;
  for (;;) {
    if (Remaining() < kOptionalHead) return KtaImageFault::Short;
    const ByteReader head = FieldsAt(pos_, kOptionalHead);
    const uint32_t id = head.u32At(4);
    if (id == kKtaSectionEndId) {
      pos_ += kOptionalHead;
      return KtaImageFault::None;
    }
    KtaSpan span;
    if (auto f = Head(0, 8, kKtaSectionVersionLimit, kOptionalHead, span); f != KtaImageFault::None) return f;
    if (auto f = OneOptional(id, span); f != KtaImageFault::None) return f;
    layout_.optional.push_back(span);
    pos_ += span.size;
  }
}

KtaImageFault Walker::OneOptional(uint32_t id, KtaSpan span) {
  const bool exact = rules_.securedImage;
  const ByteReader s = FieldsAt(span.offset, span.size);
  switch (id) {
    case kKtaFreeTextId: {
      if (span.size < 40) return KtaImageFault::Structure;
      const uint64_t lines = s.u32At(16), width = s.u32At(20);
      if (!SizeRule(span.size, lines * width + 40, exact)) return KtaImageFault::Structure;
      layout_.freeText = span;
      layout_.freeLines = static_cast<uint32_t>(lines);
      layout_.freeWidth = static_cast<uint32_t>(width);
      return KtaImageFault::None;
    }
    case kKtaChannelTextsId: {
      if (span.size < 40) return KtaImageFault::Structure;
      const uint64_t entries = s.u32At(16), entrySize = s.u32At(20);
      const uint32_t kind = s.u32At(24);
      if (entrySize < 8 || !SizeRule(span.size, entries * entrySize + 40, exact)) return KtaImageFault::Structure;
      if (kind == kKtaChannelCommentsKind) {
        layout_.comments = span;
        layout_.commentEntries = static_cast<uint32_t>(entries);
        layout_.commentEntrySize = static_cast<uint32_t>(entrySize);
      } else if (kind == kKtaChannelAltNamesKind) {
        layout_.altNames = span;
        layout_.altNameEntries = static_cast<uint32_t>(entries);
        layout_.altNameEntrySize = static_cast<uint32_t>(entrySize);
      } else if (exact) {
        return KtaImageFault::Structure;
      }
      return KtaImageFault::None;
    }
    case kKtaTextFieldsId: {
      if (span.size < 32) return KtaImageFault::Structure;
      const uint64_t records = s.u32At(16), widthCount = s.u32At(20);
      const uint64_t padding = (widthCount & 1) ? 4 : 0;
      if (widthCount > (span.size - 32) / 4) return KtaImageFault::Structure;
      std::array<uint32_t, 2> widths{};
      uint64_t recordSize = 0;
      for (uint64_t k = 0; k < widthCount; ++k) {
        const uint32_t width = s.u32At(24 + 4 * k);
        if (k < widths.size()) widths[k] = width;
        recordSize += width;
      }
      const uint64_t head = 4 * widthCount + padding + 32;
      if (head > span.size) return KtaImageFault::Structure;
      if (recordSize != 0 && records > (span.size - head) / recordSize) return KtaImageFault::Structure;
      if (!SizeRule(span.size, head + records * recordSize, exact)) return KtaImageFault::Structure;
      layout_.textFields = span;
      layout_.textFieldRecords = static_cast<uint32_t>(records);
      layout_.textFieldWidthCount = static_cast<uint32_t>(widthCount);
      layout_.textFieldWidths = widths;
      layout_.textFieldRecordOffset = 24 + 4 * widthCount + padding;
      layout_.textFieldRecordSize = recordSize;
      return KtaImageFault::None;
    }
    case kKtaFourValuesId:
      if (!SizeRule(span.size, 48, exact) || span.size < 40) return KtaImageFault::Structure;
      layout_.fourValues = span;
      return KtaImageFault::None;
    case kKtaLogScaleId: {
      if (exact || span.size < 26) return KtaImageFault::Structure;
      const uint64_t count = s.u32At(16), stride = s.u32At(20);
      if (stride < kKtaLogScaleRecordSize) return KtaImageFault::Structure;
      if (count > (span.size - 26) / stride) return KtaImageFault::Structure;
      layout_.logScale = span;
      layout_.logScaleCount = static_cast<uint32_t>(count);
      layout_.logScaleStride = static_cast<uint32_t>(stride);
      return KtaImageFault::None;
    }
    default: return exact ? KtaImageFault::Structure : KtaImageFault::None;
  }
}

KtaImageFault Walker::SampleInfo() {
  KtaSpan span;
  if (auto f = Head(8, 4, kKtaSectionVersionLimit, kSampleInfoMinimum, span); f != KtaImageFault::None) return f;
  const ByteReader s = FieldsAt(span.offset, span.size);
  const int16_t entries = s.i16At(72);
  if (entries < 0 || !SizeRule(span.size, 8 * uint64_t(entries) + 112, rules_.securedImage))
    return KtaImageFault::Structure;
  layout_.sampleInfo = span;
  layout_.startStateEntries = static_cast<uint32_t>(entries);
  layout_.sampleCount = s.u32At(64);
  pos_ += span.size;
  return KtaImageFault::None;
}

KtaImageFault Walker::AlarmTable() {
  TableHead table;
  if (auto f = Table(kKtaAlarmTableVersionLimit, 12, 16, kKtaAlarmRecordSize, table); f != KtaImageFault::None)
    return f;
  layout_.alarms = table.span;
  layout_.alarmCount = table.count;
  layout_.alarmStride = table.stride;
  return KtaImageFault::None;
}

KtaImageFault Walker::SampleData() {
  KtaSpan span;
  if (auto f = Head(0, 4, kKtaSectionVersionLimit, kSampleDataMinimum, span); f != KtaImageFault::None) return f;
  const ByteReader s = FieldsAt(span.offset, span.size);
  const uint64_t perSample = s.u32At(8), samples = layout_.sampleCount;
  // Every record starts with its time stamp.
  if (samples != 0 && perSample < kKtaStampSize) return KtaImageFault::Structure;
  if (samples != 0 && perSample > (span.size - kSampleDataMinimum) / samples) return KtaImageFault::Structure;
  if (!SizeRule(span.size, perSample * samples + kSampleDataMinimum, rules_.securedImage))
    return KtaImageFault::Structure;
  layout_.samples = span;
  layout_.bytesPerSample = static_cast<uint32_t>(perSample);
  pos_ += span.size;
  return KtaImageFault::None;
}

KtaWalkResult Walker::Run() {
  struct Step {
    KtaSection section;
    KtaImageFault (Walker::*run)();
  };
  static constexpr Step kSteps[] = {
      {KtaSection::DataHeader, &Walker::DataHeader},   {KtaSection::ChannelTable, &Walker::ChannelTable},
      {KtaSection::GroupTable, &Walker::GroupTable},   {KtaSection::MessageTable, &Walker::MessageTable},
      {KtaSection::BatchRecord, &Walker::BatchRecord}, {KtaSection::Optional, &Walker::OptionalSections},
      {KtaSection::SampleInfo, &Walker::SampleInfo},   {KtaSection::AlarmTable, &Walker::AlarmTable},
      {KtaSection::SampleData, &Walker::SampleData},
  };
  for (const Step& step : kSteps) {
    if (const KtaImageFault fault = (this->*step.run)(); fault != KtaImageFault::None) return {step.section, fault};
    if (step.section == KtaSection::SampleInfo && rules_.stopAfterSampleInfo) break;
  }
  return {};
}

}  // namespace

KtaWalkResult WalkKtaImage(std::span<const uint8_t> image, bool bigEndian, const KtaImageRules& rules,
                           KtaImageLayout& layout) {
  layout = KtaImageLayout{};
  return Walker(image, bigEndian, rules, layout).Run();
}

bool KtaSectionCrcMatches(std::span<const uint8_t> image, KtaSpan section) {
  if (section.size < 2 || section.offset + section.size > image.size()) return false;
  const ByteReader s(image.subspan(section.offset, section.size));
  return Crc16Update(kCrc16Start, section.size - 2, s.data()) == s.u16At(section.size - 2, Endian::kLittle);
}

void KtaStoreSectionCrc(std::span<uint8_t> image, KtaSpan section) {
  if (section.size < 2 || section.offset + section.size > image.size()) return;
  uint8_t* p = image.data() + section.offset;
  ByteWriter::Over(image.subspan(section.offset, section.size))
      .u16At(section.size - 2, Crc16Update(kCrc16Start, section.size - 2, p));
}

std::vector<KtaSpan> KtaCrcSections(const KtaImageLayout& layout) {
  std::vector<KtaSpan> spans;
  ForEachKtaCrcSection(layout, [&spans](KtaSpan s) { spans.push_back(s); });
  return spans;
}

int KtaChannelKindOfNumber(int number) {
  if (number >= 1 && number <= 48) return 0;
  if (number >= 101 && number <= 160) return 1;
  if (number >= 201 && number <= 440) return 2;
  return -1;
}

int KtaNumberWithinKind(int number) {
  switch (KtaChannelKindOfNumber(number)) {
    case 1: return number - 100;
    case 2: return number - 200;
    default: return number;
  }
}

int KtaValueKindOfFlags(uint32_t flags) {
  if ((flags & 0x104) == 0x104) return 3;
  if ((flags & 0x108) == 0x108) return 4;
  if (flags & 0x02) return 0;
  if (flags & 0x04) return 1;
  return 0;
}

const char* KtaModelName(uint32_t modelCode, bool plainFileNames) {
  if ((modelCode & ((1u << 16) | (1u << 21))) == 0) return "Unknown";
  switch (modelCode & 0xFFFF) {
    case 0x21: return "KT1000";
    case 0x22: return "KT2000";
    case 0x31: return "RZ1000";
    case 0x32: return "RZ2000";
    case 0x41: return "KT364";
    case 0x51: return plainFileNames ? "HB1000" : "Unknown";
    default: return "Unknown";
  }
}

uint32_t KtaFamilyCode(uint32_t modelCode) {
  switch (modelCode & 0xFFFF) {
    case 0x21: return 0x0A;
    case 0x22: return 0x0B;
    case 0x31: return 0x0C;
    case 0x32: return 0x0D;
    case 0x41: return 0x0E;
    case 0x51: return 0x0F;
    default: return 0;
  }
}

std::string KtaFieldText(const uint8_t* field, size_t width, size_t maxChars) {
  const size_t limit = width < maxChars ? width : maxChars;
  size_t n = 0;
  while (n < limit && field[n] != 0) ++n;
  return std::string(reinterpret_cast<const char*>(field), n);
}

void KtaCopyFieldText(std::span<const uint8_t> bytes, size_t offset, size_t width, size_t maxChars, char* buffer,
                      size_t capacity) {
  if (capacity == 0) return;
  size_t n = 0;
  if (offset < bytes.size()) {
    const uint8_t* field = bytes.data() + offset;
    const size_t limit = std::min({width, bytes.size() - offset, maxChars});
    const void* nul = std::memchr(field, 0, limit);
    n = std::min(nul ? static_cast<size_t>(static_cast<const uint8_t*>(nul) - field) : limit, capacity - 1);
    std::memcpy(buffer, field, n);
  }
  buffer[n] = 0;
}

void KtaCopyText(const std::string& text, char* buffer, size_t capacity) {
  if (capacity == 0) return;
  const size_t n = text.size() < capacity - 1 ? text.size() : capacity - 1;
  std::memcpy(buffer, text.data(), n);
  buffer[n] = 0;
}

// --- the view -------------------------------------------------------------------------------

namespace {

// Where a text of the data header lies: its offset, the width of its field and the characters
// taken of it.
struct SHeaderTextPlace {
  size_t offset, width, maxChars;
};

SHeaderTextPlace HeaderTextPlace(KtaHeaderText which) {
  switch (which) {
    case KtaHeaderText::DeviceText: return {72, 72, 50};
    case KtaHeaderText::HeaderText: return {144, 24, 16};
    case KtaHeaderText::Text168: return {168, 16, 15};
  }
  return {0, 0, 0};
}

std::string HeaderTextOf(const ByteReader& h, KtaHeaderText which) {
  const SHeaderTextPlace t = HeaderTextPlace(which);
  return KtaTextAt(h, t.offset, t.width, t.maxChars);
}

}  // namespace

KtaDataHeader KtaImageView::Header() const {
  const ByteReader h = KtaRecordReader(SectionBytes(layout_->header), big_);
  KtaDataHeader d = HeaderValues();
  d.deviceText = HeaderTextOf(h, KtaHeaderText::DeviceText);
  d.headerText = HeaderTextOf(h, KtaHeaderText::HeaderText);
  d.text168 = HeaderTextOf(h, KtaHeaderText::Text168);
  return d;
}

KtaDataHeader KtaImageView::HeaderValues() const {
  const ByteReader h = KtaRecordReader(SectionBytes(layout_->header), big_);
  KtaDataHeader d{};
  d.byteOrderFlag = h.u8At(6);
  d.kindWord = h.u32At(8);
  d.version = h.u32At(12);
  d.sampleInfoOffset = h.u32At(16);
  d.size = h.u32At(20);
  ByteWriter::Over(d.value24).u32At(0, h.u32At(24)).u16At(4, h.u16At(28)).u16At(6, h.u16At(30));
  if (auto raw = h.spanAt(32, 8); !raw.empty()) std::memcpy(d.value24 + 8, raw.data(), 8);
  d.valueA = h.u32At(40);
  d.dataKind = h.u32At(44);
  d.modelCode = h.u32At(48);
  d.timeForm = h.i16At(kTimeFormAt);
  d.valueB = h.i16At(54);
  d.valueC = h.u32At(56);
  d.valueD = h.u32At(60);
  d.valueE = h.i16At(64);
  d.valueF = h.i16At(66);
  d.valueG = h.i16At(68);
  d.valueH = h.i16At(70);
  d.languageCode = h.i16At(kLanguageCodeAt);
  d.optionalWord = h.u32At(208);
  return d;
}

void KtaImageView::CopyHeaderText(KtaHeaderText which, char* buffer, size_t capacity) const {
  const SHeaderTextPlace t = HeaderTextPlace(which);
  KtaCopyFieldText(SectionBytes(layout_->header), t.offset, t.width, t.maxChars, buffer, capacity);
}

KtaTimeForm KtaImageView::StoredTimeForm() const {
  return KtaRecordReader(SectionBytes(layout_->header), big_).i16At(kTimeFormAt) != 0 ? KtaTimeForm::Epoch
                                                                                      : KtaTimeForm::PackedLocal;
}

int16_t KtaImageView::LanguageCode() const {
  return KtaRecordReader(SectionBytes(layout_->header), big_).i16At(kLanguageCodeAt);
}

KtaChannelRecord KtaImageView::Channel(uint32_t position) const {
  const ByteReader t = KtaRecordReader(SectionBytes(layout_->channels), big_);
  const size_t o = 24 + size_t{position} * layout_->channelStride;
  KtaChannelRecord c{};
  c.flags = t.u32At(o);
  c.number = t.i16At(o + 4);
  c.valueI = t.i16At(o + 6);
  c.tag = KtaTextAt(t, o + 8, 24, 16);
  c.unit = KtaTextAt(t, o + 32, 8, 6);
  c.valueJ = t.i16At(o + 40);
  c.valueOffset = t.i16At(o + 42);
  c.decimals = t.i16At(o + 44);
  c.logLower = t.i32At(o + 48);
  c.logUpper = t.i32At(o + 52);
  c.spanLower = t.i32At(o + 56);
  c.spanUpper = t.i32At(o + 60);
  c.lowestRaw = t.i16At(o + 64);
  c.highestRaw = t.i16At(o + 66);
  c.color = t.u32At(o + 68) & 0xFFFFFF;
  c.flagK = t.i16At(o + 80);
  return c;
}

int16_t KtaImageView::ChannelNumber(uint32_t position) const {
  const ByteReader t = KtaRecordReader(SectionBytes(layout_->channels), big_);
  return t.i16At(24 + size_t{position} * layout_->channelStride + 4);
}

KtaGroupRecord KtaImageView::Group(uint32_t position) const {
  const ByteReader t = KtaRecordReader(SectionBytes(layout_->groups), big_);
  const size_t o = 24 + size_t{position} * layout_->groupStride;
  KtaGroupRecord g{};
  g.value = t.i16At(o);
  g.inUse = t.i16At(o + 2);
  g.name = KtaTextAt(t, o + 8, 24, 16);
  for (int p = 0; p < kKtaPlacesPerGroupMax; ++p) g.places[p] = t.i16At(o + 32 + 2 * p);
  for (int k = 0; k < kKtaMarkCount; ++k) {
    g.marks[k].on = t.i16At(o + 64 + 8 * k);
    g.marks[k].position = t.i16At(o + 66 + 8 * k);
    g.marks[k].color = t.u32At(o + 68 + 8 * k) & 0xFFFFFF;
  }
  return g;
}

KtaMessageRecord KtaImageView::Message(uint32_t position) const {
  const ByteReader t = KtaRecordReader(SectionBytes(layout_->messages), big_);
  const size_t o = 24 + size_t{position} * layout_->messageStride;
  KtaMessageRecord m{};
  m.valueA = t.u32At(o);
  m.valueB = t.u32At(o + 4);
  m.time = KtaStampAt(t, o + 8, form_);
  m.sample = t.i64At(o + 16);
  m.groupMask = t.u64At(o + 24);
  m.kind = t.i16At(o + 36);
  m.valueC = t.i16At(o + 38);
  m.text = KtaTextAt(t, o + 40, 40, 32);
  m.user = KtaTextAt(t, o + 80, 16, 20);
  m.valueD = t.u32At(o + 96);
  return m;
}

namespace {

// Where a text of the batch record lies: its offset, the width of its field and the characters
// taken of it.
struct SBatchTextPlace {
  size_t offset, width, maxChars;
};

constexpr size_t kBatchCommentsAt = 560;
constexpr size_t kBatchCommentSize = 88;

SBatchTextPlace BatchTextPlace(KtaBatchText which, uint32_t index) {
  switch (which) {
    case KtaBatchText::StartUser: return {16, 24, 20};
    case KtaBatchText::StopUser: return {40, 24, 20};
    case KtaBatchText::FieldTitle: return {72 + 56 * size_t{index}, 24, 20};
    case KtaBatchText::FieldText: return {96 + 56 * size_t{index}, 32, 30};
    case KtaBatchText::BatchName: return {520, 40, 32};
    case KtaBatchText::CommentTitle: return {kBatchCommentsAt + kBatchCommentSize * index + 8, 24, 20};
    case KtaBatchText::CommentText: return {kBatchCommentsAt + kBatchCommentSize * index + 32, 56, 50};
  }
  return {0, 0, 0};
}

std::string BatchTextOf(const ByteReader& b, KtaBatchText which, uint32_t index) {
  const SBatchTextPlace t = BatchTextPlace(which, index);
  return KtaTextAt(b, t.offset, t.width, t.maxChars);
}

}  // namespace

KtaBatchRecord KtaImageView::Batch() const {
  const ByteReader b = KtaRecordReader(SectionBytes(layout_->batch), big_);
  KtaBatchRecord r{};
  const KtaBatchValues v = BatchValues();
  r.startCause = v.startCause;
  r.stopCause = v.stopCause;
  r.startUser = BatchTextOf(b, KtaBatchText::StartUser, 0);
  r.stopUser = BatchTextOf(b, KtaBatchText::StopUser, 0);
  r.batchFlag = v.batchFlag;
  r.value66 = v.value66;
  r.lotNumber = v.lotNumber;
  for (uint32_t k = 0; k < kKtaBatchTextFields; ++k) {
    r.textFields[k].title = BatchTextOf(b, KtaBatchText::FieldTitle, k);
    r.textFields[k].text = BatchTextOf(b, KtaBatchText::FieldText, k);
  }
  r.batchName = BatchTextOf(b, KtaBatchText::BatchName, 0);
  for (uint32_t k = 0; k < kKtaBatchComments; ++k) {
    r.comments[k].time = BatchCommentTime(k);
    r.comments[k].title = BatchTextOf(b, KtaBatchText::CommentTitle, k);
    r.comments[k].text = BatchTextOf(b, KtaBatchText::CommentText, k);
  }
  return r;
}

KtaBatchValues KtaImageView::BatchValues() const {
  const ByteReader b = KtaRecordReader(SectionBytes(layout_->batch), big_);
  return {b.i16At(8), b.i16At(10), b.i16At(64), b.i16At(66), b.u32At(68)};
}

SKtaTime KtaImageView::BatchCommentTime(uint32_t k) const {
  const ByteReader b = KtaRecordReader(SectionBytes(layout_->batch), big_);
  const size_t o = kBatchCommentsAt + kBatchCommentSize * k;
  // Without the batch function the comments hold no time stamps: the words are given as stored.
  return b.i16At(64) != 0 ? KtaStampAt(b, o, form_)
                          : SKtaTime{static_cast<int64_t>(b.u32At(o)), static_cast<int32_t>(b.u32At(o + 4))};
}

void KtaImageView::CopyBatchText(KtaBatchText which, uint32_t index, char* buffer, size_t capacity) const {
  const SBatchTextPlace t = BatchTextPlace(which, index);
  KtaCopyFieldText(SectionBytes(layout_->batch), t.offset, t.width, t.maxChars, buffer, capacity);
}

KtaSampleInfo KtaImageView::SampleInfo() const {
  const ByteReader s = KtaRecordReader(SectionBytes(layout_->sampleInfo), big_);
  KtaSampleInfo i{};
  const int16_t denominator = s.i16At(12), value = s.i16At(14);
  i.intervalMs = denominator == 1 ? value * 1000 : value;
  i.startTime = KtaStampAt(s, 16, form_);
  i.lastTime = KtaStampAt(s, 24, form_);
  i.firstSample = s.i64At(32);
  i.lastSample = s.i64At(40);
  i.extraSample = s.i64At(48);
  i.referenceSample = s.i64At(56);
  i.samples = s.u32At(64);
  i.entries = s.i16At(72);
  return i;
}

KtaAlarmRecord KtaImageView::Alarm(uint32_t index) const {
  const ByteReader t = KtaRecordReader(SectionBytes(layout_->alarms), big_);
  const size_t o = 24 + size_t{index} * layout_->alarmStride;
  KtaAlarmRecord a{};
  a.channel = t.i16At(o + 4);
  a.time = KtaStampAt(t, o + 8, form_);
  a.sample = t.i64At(o + 16);
  a.event = t.i16At(o + 24);
  a.levelBits = t.i16At(o + 26);
  a.type = t.i16At(o + 28);
  a.flag = t.i16At(o + 30);
  return a;
}

KtaLogScaleRecord KtaImageView::LogScale(uint32_t index) const {
  const ByteReader t = KtaRecordReader(SectionBytes(layout_->logScale), big_);
  const size_t o = 24 + size_t{index} * layout_->logScaleStride;
  KtaLogScaleRecord r{};
  r.channel = t.u32At(o + 4);
  r.kind = t.u32At(o + 8);
  r.lowerMantissa = t.i16At(o + 16);
  r.upperMantissa = t.i16At(o + 18);
  r.lowerExponent = t.i16At(o + 20);
  r.upperExponent = t.i16At(o + 22);
  return r;
}

uint8_t KtaImageView::StartStates(uint32_t position) const {
  if (position >= layout_->startStateEntries) return 0;
  const ByteReader s = KtaRecordReader(SectionBytes(layout_->sampleInfo), big_);
  uint8_t bits = 0;
  for (int level = 0; level < 4; ++level)
    if (s.i16At(80 + 8 * size_t{position} + 2 * level) != 0) bits |= uint8_t(1u << level);
  return bits;
}

int32_t KtaImageView::FindChannel(int number) const {
  const ByteReader t = KtaRecordReader(SectionBytes(layout_->channels), big_);
  for (uint32_t i = 0; i < layout_->channelCount; ++i)
    if (t.i16At(24 + size_t{i} * layout_->channelStride + 4) == number) return static_cast<int32_t>(i);
  return -1;
}

uint64_t KtaImageView::AllGroupsMask() const {
  return layout_->groupCount >= 64 ? ~uint64_t{0} : (uint64_t{1} << layout_->groupCount) - 1;
}

KtaTextField KtaImageView::SectionTextField(uint32_t k) const {
  const ByteReader s = KtaRecordReader(SectionBytes(layout_->textFields), big_);
  const auto& widths = layout_->textFieldWidths;
  const uint32_t count = layout_->textFieldWidthCount;
  const size_t o = layout_->textFieldRecordOffset + size_t(k * layout_->textFieldRecordSize);
  KtaTextField f;
  if (count > 0) f.title = KtaTextAt(s, o, widths[0], 20);
  if (count > 1) f.text = KtaTextAt(s, o + widths[0], widths[1], 30);
  return f;
}

void KtaImageView::CopySectionTextField(uint32_t k, char* title, size_t titleCapacity, char* text,
                                        size_t textCapacity) const {
  const std::span<const uint8_t> s = SectionBytes(layout_->textFields);
  const auto& widths = layout_->textFieldWidths;
  const uint32_t count = layout_->textFieldWidthCount;
  const size_t o = layout_->textFieldRecordOffset + size_t(k * layout_->textFieldRecordSize);
  // A field the record has no width for is empty, as an offset past the bytes gives.
  KtaCopyFieldText(s, count > 0 ? o : s.size(), widths[0], 20, title, titleCapacity);
  KtaCopyFieldText(s, count > 1 ? o + widths[0] : s.size(), widths[1], 30, text, textCapacity);
}

bool KtaImageView::ChannelText(uint32_t textKind, int channelNumber, size_t maxChars, std::string& text) const {
  const bool comments = textKind == kKtaChannelCommentsKind;
  const KtaSpan span = comments ? layout_->comments : layout_->altNames;
  if (!span.present()) return false;
  const uint32_t entries = comments ? layout_->commentEntries : layout_->altNameEntries;
  const uint32_t entrySize = comments ? layout_->commentEntrySize : layout_->altNameEntrySize;
  const int kind = KtaChannelKindOfNumber(channelNumber);
  if (kind < 0) return false;
  const uint32_t within = static_cast<uint32_t>(KtaNumberWithinKind(channelNumber));
  const ByteReader s = KtaRecordReader(SectionBytes(span), big_);
  for (uint32_t e = 0; e < entries; ++e) {
    const size_t o = 32 + size_t{e} * entrySize;
    if (s.u32At(o) == static_cast<uint32_t>(kind) && s.u32At(o + 4) == within) {
      text = KtaTextAt(s, o + 8, entrySize - 8, maxChars);
      return true;
    }
  }
  return false;
}

std::vector<uint8_t> KtaImageView::FreeText() const {
  const ByteReader s = KtaRecordReader(SectionBytes(layout_->freeText), big_);
  const auto bytes = s.spanAt(32, size_t{layout_->freeLines} * layout_->freeWidth);
  return {bytes.begin(), bytes.end()};
}

uint32_t KtaImageView::FourValue(uint32_t k) const {
  return KtaRecordReader(SectionBytes(layout_->fourValues), big_).u32At(24 + 4 * size_t{k});
}

bool KtaImageView::ReadSamples(uint32_t first, uint32_t count, uint32_t half, uint32_t width, uint32_t offset,
                               uint8_t* values, int64_t* seconds, int32_t* milliseconds) const {
  const uint32_t perSample = layout_->bytesPerSample;
  const uint64_t at = uint64_t{offset} + uint64_t{half} * width;
  if (values != nullptr && (width != 2 && width != 4)) return true;  // nothing to store
  if (values != nullptr && at + width > perSample) return false;
  const ByteReader s = KtaRecordReader(SectionBytes(layout_->samples), big_);
  for (uint32_t i = 0; i < count; ++i) {
    const size_t record = 16 + size_t(first + i) * perSample;
    if (seconds != nullptr || milliseconds != nullptr) {
      const SKtaTime t = KtaStampAt(s, record, form_);
      if (seconds) seconds[i] = t.seconds;
      if (milliseconds) milliseconds[i] = t.milliseconds;
    }
    if (values == nullptr) continue;
    ByteWriter out = ByteWriter::Over({values + width * size_t{i}, width});
    if (width == 2)
      out.u16At(0, s.u16At(record + at));
    else
      out.u32At(0, s.u32At(record + at));
  }
  return true;
}

SKtaTime KtaImageView::SampleTimeOf(const KtaSampleInfo& info, int64_t relativeSample) {
  return KtaTimeBefore(info.lastTime, info.intervalMs, KtaSampleDistance(int64_t{info.samples} - 1, relativeSample));
}

SKtaTime KtaImageView::AbsoluteSampleTime(int64_t absoluteSample) const {
  const KtaSampleInfo info = SampleInfo();
  return KtaTimeBefore(info.lastTime, info.intervalMs, KtaSampleDistance(info.lastSample, absoluteSample));
}

// --- alarm status -----------------------------------------------------------------------------

void KtaAlarmStatus(const KtaImageView& view, uint32_t position, int channelNumber, int64_t first, int64_t count,
                    uint8_t* out) {
  const KtaImageLayout& layout = view.layout();
  const uint8_t start = view.StartStates(position);
  const bool pairs = view.Header().valuePairs();
  const int64_t base = view.SampleInfo().firstSample;
  const uint32_t total = layout.alarmCount;

  struct Entry {
    int64_t sample;
    bool counts;
    bool on;
    uint8_t levels;
  };
  std::vector<Entry> entries(total);
  for (uint32_t i = 0; i < total; ++i) {
    const KtaAlarmRecord a = view.Alarm(i);
    entries[i] = {a.sample, (a.channel == -1 || a.channel == channelNumber) && a.event != 3, a.event == 1,
                  static_cast<uint8_t>(a.levelBits & 0x0F)};
  }

  // The table is walked from its start for each sample while the records' samples are at most
  // the sample; that prefix only grows, so it is kept: `next` is its end, `atSample` holds the
  // counting records of the prefix at the current sample and `latest` the last counting record
  // before it, per level.
  uint32_t next = 0;
  std::vector<uint32_t> atSample;
  int64_t latest[4] = {-1, -1, -1, -1};
  auto noteEarlier = [&](uint32_t index) {
    for (int level = 0; level < 4; ++level)
      if ((entries[index].levels >> level) & 1)
        if (int64_t(index) > latest[level]) latest[level] = index;
  };
  for (int64_t rel = 0; rel < count; ++rel) {
    const int64_t s = static_cast<int64_t>(static_cast<uint64_t>(base) + static_cast<uint64_t>(first + rel));
    for (uint32_t index : atSample) noteEarlier(index);
    atSample.clear();
    for (; next < total && entries[next].sample <= s; ++next) {
      if (!entries[next].counts) continue;
      if (entries[next].sample == s)
        atSample.push_back(next);
      else
        noteEarlier(next);
    }
    uint8_t bits = start;
    bool seen[4] = {}, setHere[4] = {};
    for (uint32_t index : atSample) {
      const Entry& e = entries[index];
      for (int level = 0; level < 4; ++level) {
        if (!((e.levels >> level) & 1)) continue;
        seen[level] = true;
        if (setHere[level]) continue;
        if (e.on || pairs) {
          bits |= uint8_t(1u << level);
          setHere[level] = true;
        } else {
          bits &= uint8_t(~(1u << level));
        }
      }
    }
    for (int level = 0; level < 4; ++level) {
      if (seen[level] || latest[level] < 0) continue;
      if (entries[latest[level]].on)
        bits |= uint8_t(1u << level);
      else
        bits &= uint8_t(~(1u << level));
    }
    out[rel] = bits;
  }
}

// --- scaling ----------------------------------------------------------------------------------

KtaChannelScale KtaScaleOfChannel(const KtaChannelRecord& c) {
  KtaChannelScale s{};
  if (c.logarithmic()) {
    s.lower = c.logLower;
    s.upper = c.logUpper;
    s.lowerInt = c.spanLower;
    s.upperInt = c.spanUpper;
    s.scaleKind = 3;
    s.logarithmic = 1;
  } else {
    const double factor = std::pow(10.0, -c.decimals);
    s.lower = factor * c.spanLower;
    s.upper = factor * c.spanUpper;
    s.scaleKind = 1;
  }
  return s;
}

KtaPlaceScale KtaScaleOfPlace(const KtaChannelRecord& c, const KtaGroupRecord& g) {
  KtaPlaceScale s{};
  const bool log = c.logarithmic();
  const double factor = std::pow(10.0, -c.decimals);
  if (log) {
    s.lower = std::pow(10.0, c.spanLower);
    s.upper = std::pow(10.0, c.spanUpper);
  } else {
    s.lower = factor * c.spanLower;
    s.upper = factor * c.spanUpper;
  }
  const int32_t lo = c.lowestRaw, hi = c.highestRaw;
  for (int k = 0; k < kKtaMarkCount; ++k) {
    const KtaMark& m = g.marks[k];
    // A channel whose raw range is a single value has nowhere to place a mark.
    if (m.on == 0 || m.position < lo || m.position > hi || hi == lo) continue;
    const int32_t p = m.position;
    // The products and sums are 32-bit integers as the recorder computes them; the
    // division is floating point.
    double value;
    if (log) {
      const int32_t sum =
          static_cast<int32_t>(uint32_t(p - lo) * uint32_t(c.spanUpper) + uint32_t(hi - p) * uint32_t(c.spanLower));
      value = std::pow(10.0, double(sum) / double(hi - lo));
    } else {
      const int32_t product = static_cast<int32_t>(uint32_t(p - lo) * (uint32_t(c.spanUpper) - uint32_t(c.spanLower)));
      value = factor * (double(product) / double(hi - lo) + c.spanLower);
    }
    s.markOn[k] = m.on;
    s.markValue[k] = value;
    s.markColor[k] = m.color;
  }
  return s;
}

}  // namespace ost
