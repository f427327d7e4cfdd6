// The KTA data image: the section sequence of one recording of the KT1000-generation recorders.
//
// A plain KTA file is an image from byte 0; a secured KTA file carries one as the body of its
// data block. The sections follow each other without gaps, each ending in a CRC-16/MODBUS of its
// bytes stored low byte first:
//
//   #  section              size rule (r = record size field, n = records)
//   1  data header          216
//   2  channel table        r x (n - 1) + 120   (24-byte head, 88-byte records, 8-byte tail)
//   3  group table          r x (n - 1) + 128   (96-byte records)
//   4  message table        r x (slots - 1) + 136 (104-byte records)
//   5  batch record         832
//   6  optional sections, ended by a 16-byte end marker (only when data header word 208 != 0)
//   7  sample information   8 x entries + 112   (its size word is at byte 8)
//   8  alarm table          r x (n - 1) + 64    (32-byte records)
//   9  sample data          bytes per sample x samples + 18
//
// Integers follow the byte order of the file that holds the image; time stamps its time form.
// WalkKtaImage checks an image against these rules and records where each section lies; the
// KtaImageView decodes the sections field by field from the bytes as stored. Every count and
// size is checked against the bytes before anything is read with it, so the view's reads stay
// inside their sections.
//
// Texts are handed out as the recorder's bytes. The display conversion of recorder texts with
// the option words these readers use (0x1100100 and 0x100000) enables no substitution and keeps
// trailing blanks, so it changes no byte and is not applied; the adapter widens the bytes with
// the code page of the file's language code.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "fileaccess/older/lib/KtaTime.h"

namespace ost {

inline constexpr uint32_t kKtaFreeTextId = 0x01000001;
inline constexpr uint32_t kKtaChannelTextsId = 0x01000002;
inline constexpr uint32_t kKtaTextFieldsId = 0x01000003;
inline constexpr uint32_t kKtaFourValuesId = 0x01000004;
inline constexpr uint32_t kKtaLogScaleId = 0x01000007;
inline constexpr uint32_t kKtaSectionEndId = 0x01FFFFFF;

inline constexpr uint32_t kKtaChannelCommentsKind = 1;
inline constexpr uint32_t kKtaChannelAltNamesKind = 2;

inline constexpr size_t kKtaDataHeaderSize = 216;
inline constexpr size_t kKtaBatchRecordSize = 832;
inline constexpr size_t kKtaChannelRecordSize = 88;
inline constexpr size_t kKtaGroupRecordSize = 96;
inline constexpr size_t kKtaMessageRecordSize = 104;
inline constexpr size_t kKtaAlarmRecordSize = 32;
inline constexpr size_t kKtaLogScaleRecordSize = 32;
inline constexpr int kKtaPlacesPerGroupMax = 16;
inline constexpr int kKtaMarkCount = 4;
inline constexpr int kKtaBatchTextFields = 8;
inline constexpr int kKtaBatchComments = 3;

// Version limits: a version passes when (version AND 0xFFFFFF00) does not exceed the limit.
inline constexpr uint32_t kKtaDataHeaderVersionLimit = 0x02010300;
inline constexpr uint32_t kKtaChannelTableVersionLimit = 0x01010100;
inline constexpr uint32_t kKtaMessageTableVersionLimit = 0x01000100;
inline constexpr uint32_t kKtaAlarmTableVersionLimit = 0x01000100;
inline constexpr uint32_t kKtaSectionVersionLimit = 0x01000000;  // every other section

constexpr bool KtaVersionPasses(uint32_t version, uint32_t limit) { return (version & 0xFFFFFF00u) <= limit; }

enum class KtaSection {
  DataHeader,
  ChannelTable,
  GroupTable,
  MessageTable,
  BatchRecord,
  Optional,
  SampleInfo,
  AlarmTable,
  SampleData,
};

enum class KtaImageFault {
  None,
  Short,          // the section does not fit in the bytes that remain
  Version,        // the section's version is newer than its limit
  Structure,      // magic, kind word, a size rule, a count or an id that breaks the rules
  ChannelNumber,  // a channel number outside 1-48, 101-160, 201-440 (plain files only)
};

struct KtaWalkResult {
  KtaSection section = KtaSection::DataHeader;
  KtaImageFault fault = KtaImageFault::None;
  bool ok() const { return fault == KtaImageFault::None; }
};

// How strictly an image is judged.
struct KtaImageRules {
  bool securedImage;         // secured data block: exact size rules, the data header's kind word
                             // exactly 1, optional sections required, only the four known
                             // optional sections; plain file: counts need only fit, other
                             // optional sections and text kinds are skipped, the
                             // logarithmic-scale table is read, channel numbers are checked
  bool stopAfterSampleInfo;  // plain file opened for its header values only
};

struct KtaSpan {
  size_t offset = 0;
  size_t size = 0;
  bool present() const { return size != 0; }
};

// The spans of the optional sections in file order: as many as a recorder writes are held in
// place, so that a walk makes no allocation for them; more move to the heap.
class KtaSpanList {
 public:
  void push_back(KtaSpan s) {
    if (heap_.empty() && size_ < held_.size()) {
      held_[size_++] = s;
      return;
    }
    if (heap_.empty()) heap_.assign(held_.begin(), held_.end());
    heap_.push_back(s);
    ++size_;
  }
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  const KtaSpan* begin() const { return heap_.empty() ? held_.data() : heap_.data(); }
  const KtaSpan* end() const { return begin() + size_; }
  const KtaSpan& operator[](size_t i) const { return begin()[i]; }

 private:
  std::array<KtaSpan, 8> held_{};
  std::vector<KtaSpan> heap_;
  size_t size_ = 0;
};

// Where the sections lie (offsets from the start of the image) and the counts that were checked.
struct KtaImageLayout {
  KtaSpan header, channels, groups, messages, batch, sampleInfo, alarms, samples;
  KtaSpan freeText, comments, altNames, textFields, fourValues, logScale;
  KtaSpanList optional;  // every optional section read, in file order

  uint32_t channelCount = 0, channelStride = 0;
  uint32_t groupCount = 0, placesPerGroup = 0, groupStride = 0;
  uint32_t messageSlots = 0, messagesInUse = 0, messageStride = 0;
  uint32_t alarmCount = 0, alarmStride = 0;
  uint32_t startStateEntries = 0;
  uint32_t sampleCount = 0, bytesPerSample = 0;
  int measured = 0, computed = 0, external = 0;

  uint32_t freeLines = 0, freeWidth = 0;
  uint32_t commentEntries = 0, commentEntrySize = 0;
  uint32_t altNameEntries = 0, altNameEntrySize = 0;
  uint32_t textFieldRecords = 0;
  // The number of field widths of a text-fields record, and the first two (the title's and the
  // text's), which are all that is read of a record.
  uint32_t textFieldWidthCount = 0;
  std::array<uint32_t, 2> textFieldWidths{};
  size_t textFieldRecordOffset = 0;  // within the text-fields section
  uint64_t textFieldRecordSize = 0;
  uint32_t logScaleCount = 0, logScaleStride = 0;
};

// Checks the image and fills the layout. On failure the result names the section and the fault;
// the layout then holds what was found before it.
KtaWalkResult WalkKtaImage(std::span<const uint8_t> image, bool bigEndian, const KtaImageRules& rules,
                           KtaImageLayout& layout);

// CRC of one section (its last two bytes against the bytes before them).
bool KtaSectionCrcMatches(std::span<const uint8_t> image, KtaSpan section);
void KtaStoreSectionCrc(std::span<uint8_t> image, KtaSpan section);
// Every CRC-carrying section of a walked image.
std::vector<KtaSpan> KtaCrcSections(const KtaImageLayout& layout);
// The same sections handed to `visit` one by one, in the same order, without a list made.
template <class Visit>
void ForEachKtaCrcSection(const KtaImageLayout& layout, Visit visit) {
  for (const KtaSpan& s : {layout.header, layout.channels, layout.groups, layout.messages, layout.batch})
    if (s.present()) visit(s);
  for (const KtaSpan& s : layout.optional) visit(s);
  for (const KtaSpan& s : {layout.sampleInfo, layout.alarms, layout.samples})
    if (s.present()) visit(s);
}

// Channel numbers: 1-48 measured (kind 0), 101-160 computed (1), 201-440 external (2); -1 for a
// number of no kind. The number within the kind is the number less 0, 100 or 200.
int KtaChannelKindOfNumber(int number);
int KtaNumberWithinKind(int number);
// Value kind from the channel flags: 3 (bits 0x104), 4 (0x108), 0 (0x02), 1 (0x04), else 0.
int KtaValueKindOfFlags(uint32_t flags);
// The model name of a model code ("Unknown" unless bit 16 or bit 21 is set); the plain file
// object names the model character "Q" "HB1000", the secured reader "Unknown".
const char* KtaModelName(uint32_t modelCode, bool plainFileNames);
// The family code of the model character (top byte of the file-kind flags), 0 for none.
uint32_t KtaFamilyCode(uint32_t modelCode);

// Decoded records, integers in host order, texts as the recorder's bytes (cut to the number of
// characters the readers take).
struct KtaDataHeader {
  uint8_t byteOrderFlag;
  uint32_t kindWord, version, sampleInfoOffset, size;
  uint8_t value24[16];  // u32, i16, i16 in host order, then 8 bytes as stored
  uint32_t valueA;
  uint32_t dataKind;
  uint32_t modelCode;
  int16_t timeForm;
  int16_t valueB;
  uint32_t valueC, valueD;
  int16_t valueE, valueF, valueG, valueH;
  std::string deviceText;  // at most 50 characters
  std::string headerText;  // at most 16
  std::string text168;     // at most 15
  int16_t languageCode;
  uint32_t optionalWord;

  bool valuePairs() const { return (dataKind & 0xFFFFFF) == 2; }
};

struct KtaChannelRecord {
  uint32_t flags;
  int16_t number;
  int16_t valueI;
  std::string tag;   // at most 16 characters
  std::string unit;  // at most 6
  int16_t valueJ;
  int16_t valueOffset;
  int16_t decimals;
  int32_t logLower, logUpper;
  int32_t spanLower, spanUpper;
  int16_t lowestRaw, highestRaw;
  uint32_t color;  // low 24 bits
  int16_t flagK;

  uint32_t width() const { return flags & 0xFF; }
  bool logarithmic() const { return (flags & 0x400) != 0; }
};

struct KtaMark {
  int16_t on;
  int16_t position;
  uint32_t color;
};

struct KtaGroupRecord {
  int16_t value;
  int16_t inUse;
  std::string name;  // at most 16 characters
  std::array<int16_t, kKtaPlacesPerGroupMax> places;
  std::array<KtaMark, kKtaMarkCount> marks;
};

struct KtaMessageRecord {
  uint32_t valueA, valueB;
  SKtaTime time;
  int64_t sample;
  uint64_t groupMask;
  int16_t kind, valueC;
  std::string text;  // at most 32 characters
  std::string user;  // at most 16 (the width of its field)
  uint32_t valueD;
};

struct KtaTextField {
  std::string title;  // at most 20 characters
  std::string text;   // at most 30
};

struct KtaBatchComment {
  SKtaTime time;
  std::string title;  // at most 20 characters
  std::string text;   // at most 50
};

struct KtaBatchRecord {
  int16_t startCause, stopCause;
  std::string startUser, stopUser;  // at most 20 characters
  int16_t batchFlag;
  int16_t value66;
  uint32_t lotNumber;
  std::array<KtaTextField, kKtaBatchTextFields> textFields;
  std::string batchName;  // at most 32
  std::array<KtaBatchComment, kKtaBatchComments> comments;
};

// The texts of the data header.
enum class KtaHeaderText { DeviceText, HeaderText, Text168 };

// The texts of the batch record; the text fields and the comments are numbered from 0.
enum class KtaBatchText { StartUser, StopUser, FieldTitle, FieldText, BatchName, CommentTitle, CommentText };

// The batch record's values apart from its texts and comments.
struct KtaBatchValues {
  int16_t startCause, stopCause;
  int16_t batchFlag;
  int16_t value66;
  uint32_t lotNumber;
};

struct KtaSampleInfo {
  int32_t intervalMs;
  SKtaTime startTime, lastTime;
  int64_t firstSample, lastSample, extraSample, referenceSample;
  uint32_t samples;
  int16_t entries;
};

struct KtaAlarmRecord {
  int16_t channel;
  SKtaTime time;
  int64_t sample;
  int16_t event, levelBits, type, flag;
};

struct KtaLogScaleRecord {
  uint32_t channel;
  uint32_t kind;
  int16_t lowerMantissa, upperMantissa, lowerExponent, upperExponent;
};

// Decoding view over a walked image. The bytes must outlive the view. Positions and indexes
// must lie below the layout's counts (callers check them first).
class KtaImageView {
 public:
  KtaImageView(std::span<const uint8_t> image, const KtaImageLayout& layout, bool bigEndian, KtaTimeForm form)
      : image_(image), layout_(&layout), big_(bigEndian), form_(form) {}

  const KtaImageLayout& layout() const { return *layout_; }
  bool bigEndian() const { return big_; }
  KtaTimeForm timeForm() const { return form_; }

  KtaDataHeader Header() const;
  // Header() without its texts (left empty), and one of those texts copied into a buffer of
  // `capacity` bytes as KtaCopyText copies it, no text made: for a reader that copies them out.
  KtaDataHeader HeaderValues() const;
  void CopyHeaderText(KtaHeaderText which, char* buffer, size_t capacity) const;
  KtaChannelRecord Channel(uint32_t position) const;
  // The channel number of Channel(position) alone, its texts not made.
  int16_t ChannelNumber(uint32_t position) const;
  KtaGroupRecord Group(uint32_t position) const;
  KtaMessageRecord Message(uint32_t position) const;
  KtaBatchRecord Batch() const;
  // Parts of Batch() read where they lie, for a reader that copies them out: the values, the
  // time of comment k (below kKtaBatchComments), and one text (its number below the count of
  // its kind) copied into a buffer of `capacity` bytes as KtaCopyText copies it, no text made.
  KtaBatchValues BatchValues() const;
  SKtaTime BatchCommentTime(uint32_t k) const;
  void CopyBatchText(KtaBatchText which, uint32_t index, char* buffer, size_t capacity) const;
  KtaSampleInfo SampleInfo() const;
  KtaAlarmRecord Alarm(uint32_t index) const;
  KtaLogScaleRecord LogScale(uint32_t index) const;

  // Bits 0-3 for alarm levels 1-4 active at the start of the data, from the start-state entry
  // at the channel's position; 0 for a position without an entry.
  uint8_t StartStates(uint32_t position) const;
  // Position of the first channel with that number, -1 when none.
  int32_t FindChannel(int number) const;
  // The 64-bit mask with a bit for every group of the group table.
  uint64_t AllGroupsMask() const;

  // Text field k of the text-fields section (k below its record count).
  KtaTextField SectionTextField(uint32_t k) const;
  // The same copied into the two buffers as KtaCopyText copies them, no text made.
  void CopySectionTextField(uint32_t k, char* title, size_t titleCapacity, char* text, size_t textCapacity) const;
  // The text of a channel in the comments or alternative-names section, the first entry of the
  // channel's kind and number; false when there is none.
  bool ChannelText(uint32_t textKind, int channelNumber, size_t maxChars, std::string& text) const;
  // The free text: lines x width bytes as stored.
  std::vector<uint8_t> FreeText() const;
  // Value k (0-3) of the four-values section.
  uint32_t FourValue(uint32_t k) const;

  // Reads `count` sample records from `first` (checked by the caller): the value of half
  // `half` of each at `offset` with `width` 2 or 4, packed in host order into `values` (when
  // given), and each record's stamp into `seconds` and `milliseconds` (when given). False when
  // the value does not lie inside the sample record.
  bool ReadSamples(uint32_t first, uint32_t count, uint32_t half, uint32_t width, uint32_t offset, uint8_t* values,
                   int64_t* seconds, int32_t* milliseconds) const;

  // The time of relative sample s, computed from the time stamp of the last sample.
  SKtaTime SampleTime(int64_t relativeSample) const { return SampleTimeOf(SampleInfo(), relativeSample); }
  // The same from sample information already decoded.
  static SKtaTime SampleTimeOf(const KtaSampleInfo& info, int64_t relativeSample);
  // The time form the data header names (its word at 52: non-zero epoch time), whatever form
  // the view was made with.
  KtaTimeForm StoredTimeForm() const;
  // The data header's language code alone.
  int16_t LanguageCode() const;
  // The time of an absolute sample number, computed the same way from the last sample number.
  SKtaTime AbsoluteSampleTime(int64_t absoluteSample) const;

  std::span<const uint8_t> SectionBytes(KtaSpan section) const { return image_.subspan(section.offset, section.size); }

 private:
  std::span<const uint8_t> image_;
  const KtaImageLayout* layout_;
  bool big_;
  KtaTimeForm form_;
};

// Alarm status of one channel over relative samples first .. first + count - 1 (checked by the
// caller), one byte a sample with bit k-1 set while alarm level k is active: the start states,
// then the alarm records up to each sample (on sets, off clears; in value-pair images an off at
// the sample itself sets, since the level was active during part of the interval).
void KtaAlarmStatus(const KtaImageView& view, uint32_t position, int channelNumber, int64_t first, int64_t count,
                    uint8_t* out);

// Scaling of a channel for its description: linear spans x 10^-decimals, logarithmic channels
// the whole numbers at 48 and 52.
struct KtaChannelScale {
  double lower, upper;
  int32_t lowerInt, upperInt;
  int32_t scaleKind;  // 1 linear, 3 logarithmic
  int32_t logarithmic;
};
KtaChannelScale KtaScaleOfChannel(const KtaChannelRecord& channel);

// Scaling of a channel at a group place, with the group's marks placed on it.
struct KtaPlaceScale {
  double lower, upper;
  std::array<int32_t, kKtaMarkCount> markOn{};
  std::array<double, kKtaMarkCount> markValue{};
  std::array<uint32_t, kKtaMarkCount> markColor{};
};
KtaPlaceScale KtaScaleOfPlace(const KtaChannelRecord& channel, const KtaGroupRecord& group);

// A fixed text field: at most `maxChars` bytes up to the first NUL, never beyond `width`.
std::string KtaFieldText(const uint8_t* field, size_t width, size_t maxChars);
// Copies a text into a buffer of `capacity` bytes, cut to capacity - 1 and NUL-terminated.
void KtaCopyText(const std::string& text, char* buffer, size_t capacity);
// KtaFieldText of the field at `offset` of `bytes` (its width cut at their end, nothing past
// it) copied as KtaCopyText copies it, without the text made in between.
void KtaCopyFieldText(std::span<const uint8_t> bytes, size_t offset, size_t width, size_t maxChars, char* buffer,
                      size_t capacity);

}  // namespace ost
