#include "fileaccess/older/lib/KtSections.h"

#include <algorithm>
#include <cstring>

#include "foundation/ByteOrder.h"
#include "foundation/Crc16.h"
#include "foundation/RecorderText.h"
#include "platform/Locale.h"

namespace ost {

namespace {

constexpr uint32_t kUserTextOptions = kRecorderTextKeepBlanks;  // 0x100000
// Into the recorder's character set: blank replacement and the caret fallback, with 0x100 added
// when the thread locale is not Japanese.
constexpr uint32_t kSignatureEncodeOptions = 0x03000000;

bool ThreadLocaleJapanese() { return PRIMARYLANGID(LANGIDFROMLCID(GetThreadLocale())) == LANG_JAPANESE; }

// A text field copied with a terminating zero and converted in place with the options.
void CopyConverted(const ByteReader& f, size_t at, size_t n, char* out, uint32_t options) {
  KtTextAt(f, at, n, out, false);
  ConvertRecorderText(reinterpret_cast<uint8_t*>(out), static_cast<int>(n), options);
}

bool InRange(int index, size_t count) { return index >= 0 && static_cast<size_t>(index) < count; }

// A name of up to 20 bytes (to its first zero) in a zero-padded field.
void PutName(uint8_t* field, const char* name) {
  std::memset(field, 0, kKtUserNameLength);
  if (name) std::memcpy(field, name, strnlen(name, kKtUserNameLength));
}

// Blanks from the field's first zero byte to its end.
void PadWithBlanks(uint8_t* field, size_t width) {
  const auto* zero = static_cast<const uint8_t*>(std::memchr(field, 0, width));
  if (zero) std::memset(field + (zero - field), ' ', width - static_cast<size_t>(zero - field));
}

void PutTextPadded(uint8_t* field, size_t width, const char* text) {
  std::memset(field, 0, width);
  if (text) std::memcpy(field, text, strnlen(text, width));
  PadWithBlanks(field, width);
}

void PutTime(uint8_t* field, int64_t seconds) {
  RecorderTimeRecord r = TimeToRecorderTime(seconds, 0);
  RecorderTimeToBytes(r, field);
}

}  // namespace

SKtTime KtTimeOfRecord(RecorderTimeRecord record) {
  const int64_t seconds = RecorderTimeToTime(record);
  return {seconds, record.marker};
}

// --- User table ------------------------------------------------------------------------------

int KtUserTable::Parse() {
  if (!HasBuffer()) return kKtSectionNoBuffer;
  count_ = CheckCountedRecords(Fields().u16At(0), RecordSize());
  return kKtSectionOk;
}

int KtUserTable::GetUser(int index, SKtUser* user) const {
  if (!HasBuffer()) return kKtSectionNoBuffer;
  if (!InRange(index, count_) || !user) return kKtSectionIndexOutOfRange;
  const bool longForm = RecordSize() == kKtUserRecordLong;
  const ByteReader f = Fields();
  const size_t at = kKtSectionHeaderSize + static_cast<size_t>(index) * RecordSize();
  *user = {};
  user->kind = f.u8At(at);
  user->level = f.u8At(at + 1);
  CopyConverted(f, at + 2, kKtUserNameLength, user->name, kUserTextOptions);
  CopyConverted(f, at + 22, longForm ? 8 : 4, user->secondText, kUserTextOptions);
  user->state = f.u8At(at + (longForm ? 30 : 26));
  CopyConverted(f, at + (longForm ? 31 : 27), longForm ? 8 : 6, user->thirdText, kUserTextOptions);
  return kKtSectionOk;
}

int KtUserTable::GetUserForCheck(int index, int* kind, int* level) const {
  if (!HasBuffer()) return kKtSectionNoBuffer;
  if (!InRange(index, count_)) return kKtSectionIndexOutOfRange;
  const size_t at = kKtSectionHeaderSize + static_cast<size_t>(index) * RecordSize();
  if (kind) *kind = Fields().u8At(at);
  if (level) *level = Fields().u8At(at + 1);
  return kKtSectionOk;
}

int KtUserTable::Invalidate(int index, char name[21]) {
  if (!HasBuffer()) return kKtSectionNoBuffer;
  if (!InRange(index, count_)) return kKtSectionIndexOutOfRange;
  const size_t width = RecordSize();
  uint8_t* record = Data() + kKtSectionHeaderSize + static_cast<size_t>(index) * width;
  if (name) {
    std::memcpy(name, record + 2, kKtUserNameLength);
    name[kKtUserNameLength] = 0;
  }
  record[width == kKtUserRecordLong ? 30 : 26] = kKtUserInvalid;
  UpdateCrcAt(kKtSectionHeaderSize + count_ * width);
  return kKtSectionOk;
}

// --- Parameter data --------------------------------------------------------------------------

int KtParameterSection::Parse() {
  if (!HasBuffer()) return kKtSectionNoBuffer;
  CheckCrcAt(SectionSize() >= 2 ? SectionSize() - 2 : SectionSize());
  return kKtSectionOk;
}

int KtParameterSection::GetHeader(SKtParameterHeader* header) const {
  if (!HasBuffer()) return kKtSectionNoBuffer;
  if (!header) return kKtSectionIndexOutOfRange;
  const ByteReader f = Fields();
  *header = {};
  header->familyFlags = f.u8At(5) == '0' ? 0x07040008u : 0x08040008u;
  header->value8 = f.u16At(8);
  KtTextAt(f, 12, 16, header->identification, false);
  header->lookupKey = f.u32At(60);
  CopyConverted(f, 64, 64, header->text64, kOlderRecorderTextOptions);
  header->byte128 = f.i8At(128);
  header->byte129 = f.i8At(129);
  CopyConverted(f, 130, 20, header->text130, kOlderRecorderTextOptions);
  const SKtTime t = KtTimeOfRecord(KtTimeAt(f, 152));
  header->time = t.seconds;
  header->eighths = t.eighths;
  CopyConverted(f, 160, 16, header->text160, kOlderRecorderTextOptions);
  return kKtSectionOk;
}

// --- Operation log ---------------------------------------------------------------------------

size_t KtOperationLog::RecordSize() const {
  switch (Fields().u8At(4)) {
    case 0: return kKtLogRecordShort;
    case 1: return kKtLogRecordLong;
    default: return 0;
  }
}

int KtOperationLog::Parse() {
  if (!HasBuffer()) return kKtSectionNoBuffer;
  const size_t width = RecordSize();
  if (width == 0) {
    // A form the log does not know reads as empty.
    count_ = CheckCountedRecords(0, 1);
    return kKtSectionOk;
  }
  const uint64_t stored = width == kKtLogRecordShort ? Fields().u16At(0) : Fields().u32At(0);
  count_ = CheckCountedRecords(stored, width);
  return kKtSectionOk;
}

int KtOperationLog::GetRecord(int index, SKtLogRecord* record) const {
  if (!HasBuffer()) return kKtSectionNoBuffer;
  if (!InRange(index, count_) || !record) return kKtSectionIndexOutOfRange;
  const size_t width = RecordSize();
  const ByteReader f = Fields();
  const size_t at = kKtSectionHeaderSize + static_cast<size_t>(index) * width;
  *record = {};
  const SKtTime t = KtTimeOfRecord(KtTimeAt(f, at));
  record->time = t.seconds;
  record->eighths = t.eighths;
  record->sequence = f.u32At(at + 8);
  record->detailInt0 = f.u32At(at + 12);
  record->detailInt1 = f.u32At(at + 16);
  record->category = f.u8At(at + 20);
  record->kind = f.u8At(at + 21);
  CopyConverted(f, at + 22, kKtUserNameLength, record->userName, kOlderRecorderTextOptions);
  if (width != kKtLogRecordLong) return kKtSectionOk;
  record->longForm = 1;
  record->value44 = f.u32At(at + 44);
  uint8_t* d = record->detail;
  const auto stored = f.spanAt(at + 48, 13);
  if (!stored.empty()) std::memcpy(d, stored.data(), 13);
  // The detail's numbers to host order in place, by the record's kind.
  const ByteReader from = KtRecordReader(stored);
  ByteWriter to = ByteWriter::Over({d, 13});
  auto host16 = [&](size_t o) { to.u16At(o, from.u16At(o)); };
  switch (record->kind) {
    case '2': host16(0), host16(2), host16(4); break;
    case '3': host16(0), host16(4), host16(6), host16(8), host16(10); break;
    case '5': to.u32At(0, from.u32At(0)); break;
    default: break;
  }
  ConvertRecorderText(d, static_cast<int>(strnlen(reinterpret_cast<const char*>(d), 13)), kOlderRecorderTextOptions);
  return kKtSectionOk;
}

namespace {

// Fills the fields of a record that the viewer writes.
void StampRecord(uint8_t* record, uint32_t sequence, uint8_t kind, const char* userName, int64_t now) {
  PutTime(record, now);
  ByteWriter::Over({record, kKtLogRecordShort}, Endian::kBig)
      .u32At(8, sequence)
      .u32At(16, 0)
      .u8At(20, kKtLogCategoryViewer)
      .u8At(21, kind);
  PutName(record + 22, userName);
}

}  // namespace

bool KtOperationLog::CanAppend() const {
  const size_t width = RecordSize();
  return HasBuffer() && width != 0 && !(width == kKtLogRecordShort && count_ >= 0xFFFF) && count_ < 0xFFFFFFF0u / width;
}

int KtOperationLog::Append(uint8_t kind, const char* userName, int64_t now, uint32_t* newSize) {
  if (!HasBuffer()) return kKtSectionNoBuffer;
  if (!CanAppend()) return kKtSectionBadForm;
  const size_t width = RecordSize();
  const size_t n = count_;
  const size_t size = kKtSectionHeaderSize + (n + 1) * width + 2;
  std::vector<uint8_t> bytes(AlignUp4(size), 0);
  // Header and records as they are (a section too short for its header gives what it holds).
  const size_t kept = std::min<size_t>(Bytes().size(), kKtSectionHeaderSize + n * width);
  if (kept) std::memcpy(bytes.data(), Bytes().data(), kept);
  uint8_t* record = bytes.data() + kKtSectionHeaderSize + n * width;
  // The new record starts as a copy of the last one; a log without records starts from zeros.
  uint32_t sequence = 0;
  if (n > 0) {
    std::memcpy(record, record - width, width);
    sequence = KtRecordReader({record, width}).u32At(8);
  }
  StampRecord(record, sequence + 1, kind, userName, now);
  ByteWriter section = ByteWriter::Over(bytes, Endian::kBig);
  if (width == kKtLogRecordShort) {
    section.u16At(0, static_cast<uint16_t>(n + 1));
  } else {
    section.u32At(0, static_cast<uint32_t>(n + 1));
  }
  const size_t crcAt = size - 2;
  ByteWriter::Over(bytes).u16At(crcAt, Crc16Update(kCrc16Start, crcAt, bytes.data()));
  Replace(std::move(bytes), static_cast<uint32_t>(size));
  count_ = n + 1;
  CheckCrcAt(crcAt);
  if (newSize) *newSize = static_cast<uint32_t>(size);
  return kKtSectionOk;
}

int KtOperationLog::Create(uint8_t kind, const char* userName, int64_t now, uint32_t* newSize) {
  const size_t size = kKtSectionHeaderSize + kKtLogRecordLong + 2;
  std::vector<uint8_t> bytes(AlignUp4(size), 0);
  ByteWriter::Over(bytes, Endian::kBig).u32At(0, 1).u8At(4, 1);
  StampRecord(bytes.data() + kKtSectionHeaderSize, 1, kind, userName, now);
  const size_t crcAt = size - 2;
  ByteWriter::Over(bytes).u16At(crcAt, Crc16Update(kCrc16Start, crcAt, bytes.data()));
  Replace(std::move(bytes), static_cast<uint32_t>(size));
  count_ = 1;
  CheckCrcAt(crcAt);
  if (newSize) *newSize = static_cast<uint32_t>(size);
  return kKtSectionOk;
}

// --- Signatures ------------------------------------------------------------------------------

int KtSignatureTable::Parse() {
  if (!HasBuffer()) return kKtSectionNoBuffer;
  count_ = CheckCountedRecords(Fields().u16At(0), kKtSignatureRecordSize);
  return kKtSectionOk;
}

int KtSignatureTable::GetSignature(int index, SKtSignature* signature) const {
  if (!HasBuffer()) return kKtSectionNoBuffer;
  if (!InRange(index, count_) || !signature) return kKtSectionIndexOutOfRange;
  const ByteReader f = Fields();
  const size_t at = kKtSectionHeaderSize + static_cast<size_t>(index) * kKtSignatureRecordSize;
  *signature = {};
  signature->kind = f.u8At(at);
  CopyConverted(f, at + 4, kKtUserNameLength, signature->signer, kOlderRecorderTextOptions);
  CopyConverted(f, at + 24, 32, signature->text1, kOlderRecorderTextOptions);
  const SKtTime t = KtTimeOfRecord(KtTimeAt(f, at + 56));
  signature->time = t.seconds;
  signature->eighths = t.eighths;
  CopyConverted(f, at + 64, 32, signature->text2, kOlderRecorderTextOptions);
  return kKtSectionOk;
}

int KtSignatureTable::WriteSignature(int index, int kind, const char* userName, const char* text1, int64_t time,
                                     const char* text2) {
  if (!HasBuffer()) return kKtSectionNoBuffer;
  if (!InRange(index, count_)) return kKtSectionIndexOutOfRange;
  uint8_t* record = Data() + kKtSectionHeaderSize + static_cast<size_t>(index) * kKtSignatureRecordSize;
  record[0] = static_cast<uint8_t>(kind);
  PutTextPadded(record + 4, kKtUserNameLength, userName);
  uint8_t* field1 = record + 24;
  std::memset(field1, 0, 32);
  if (text1) std::memcpy(field1, text1, strnlen(text1, 32));
  const bool japanese = ThreadLocaleJapanese();
  ConvertRecorderTextEx(field1, 32, kSignatureEncodeOptions | (japanese ? 0u : 0x100u), GetSystemUiLanguage(),
                        japanese ? kRecorderTextCp932 : kRecorderTextSingleByte);
  PadWithBlanks(field1, 32);
  PutTime(record + 56, time);
  PutTextPadded(record + 64, 32, text2);
  UpdateCrcAt(kKtSectionHeaderSize + count_ * kKtSignatureRecordSize);
  return kKtSectionOk;
}

// --- Type-10 records -------------------------------------------------------------------------

int KtType10Section::Parse() {
  if (!HasBuffer()) return kKtSectionNoBuffer;
  count_ = CheckCountedRecords(Fields().u16At(0), kKtType10RecordSize);
  return kKtSectionOk;
}

}  // namespace ost
