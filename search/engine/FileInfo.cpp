/*
 * Keeps the description of one found file in a single byte block: a fixed part, then the messages,
 * then the channels, with numbers and text units stored little-endian. Getters and setters reach
 * the block through a bounds check, so without a record setters do nothing and getters return a
 * default or leave the output alone. Copies share one counted block, and a write through one of
 * them shows in the others. A record is allocated first, then the message count is set, then
 * messages and channels are stored, because the channels' place depends on that count. The
 * comparisons at the end find duplicates and sort the result rows.
 */
#include "search/engine/FileInfo.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "foundation/ByteOrder.h"

namespace ost {

namespace found_record {
// Negative counts add nothing: counts of 2 and -1 give the fixed part plus two messages.
size_t RecordSize(int64_t messageCount, int64_t channelCount) {
  const uint64_t m = messageCount > 0 ? static_cast<uint64_t>(messageCount) : 0;
  const uint64_t c = channelCount > 0 ? static_cast<uint64_t>(channelCount) : 0;
  return kFixedSize + kMessageSize * m + kChannelSize * c;
}
}  // namespace found_record

using namespace found_record;

namespace {

// Sign of a three-way comparison as -1, 0 or 1.
template <class T>
int Order(const T& a, const T& b) {
  // Needs only the less-than operator and never subtracts, so large or unsigned values cannot
  // overflow into a wrong sign.
  return a < b ? -1 : (b < a ? 1 : 0);
}

int OrderTimes(SFATime a, SFATime b) {
  const auto c = a <=> b;
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// The texts' order ignoring case, as the file lists sort names.
int OrderTexts(const CString& a, const CString& b) {
  const int c = a.CompareNoCase(b);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// IsSameData uses this to tell an unset header time from a real one.
bool AllZero(const uint8_t* bytes, size_t size) {
  return std::all_of(bytes, bytes + size, [](uint8_t b) { return b == 0; });
}

}  // namespace

namespace {
// One flag per thread: marking a search worker leaves Create and Dispose on other threads
// unchanged.
thread_local bool t_searchWorker = false;
}  // namespace

CSearchWorkerScope::CSearchWorkerScope() { t_searchWorker = true; }
// The flag is a plain bool and not a depth, so the end of a scope unmarks the thread even inside
// an outer scope.
CSearchWorkerScope::~CSearchWorkerScope() { t_searchWorker = false; }
bool OnSearchWorker() { return t_searchWorker; }

CGFileInfo::CGFileInfo(CGCore* parent, int id) : CGCore(parent, id) {}

// The copy starts without a parent and with id 0; it takes over the source's record and duplicate
// mark, not its place in the object tree.
CGFileInfo::CGFileInfo(const CGFileInfo& other) : CGCore(nullptr, 0) { ShareRecord(other); }

CGFileInfo::~CGFileInfo() { ReleaseRecord(); }

// Worker threads always get a new object and stay away from the stock. Other threads try the stock
// first and construct a new object when it gives none.
CGFileInfo* CGFileInfo::Create() {
  if (OnSearchWorker()) return CGNew<CGFileInfo>();
  if (auto* info = static_cast<CGFileInfo*>(CGTakeFromStock(&kClassDesc, nullptr))) {
    // An object from the stock may still carry children, an id, a record or a duplicate mark, so
    // it is brought back to the state of a new one.
    info->DeleteChildren();
    info->SetId(0);
    info->ReleaseRecord();
    info->duplicate_ = 0;
    return info;
  }
  return CGNew<CGFileInfo>();
}

// Counterpart of Create. The share in the record is given up at once on both paths, whatever then
// becomes of the object itself.
void CGFileInfo::Dispose() {
  ReleaseRecord();
  duplicate_ = 0;
  if (OnSearchWorker()) {
    // A worker's object goes round the stock here too. It is taken out of its parent before the
    // delete, and no member may be touched afterwards.
    Detach();
    delete this;
    return;
  }
  CGCore::Dispose();
}

// A source without a record leaves the present record in place; just the duplicate mark is taken
// over. The same holds for a source that is this object or already shares its block, where
// releasing first could free the block about to be shared.
void CGFileInfo::ShareRecord(const CGFileInfo& source) {
  if (&source != this && source.record_ && source.record_ != record_) {
    ReleaseRecord();
    record_ = source.record_;
    shares_ = source.shares_;
    recordSize_ = source.recordSize_;
    // The count is a plain integer, so objects that share a block must not be copied or released
    // on two threads at once.
    ++*shares_;
  }
  duplicate_ = source.duplicate_;
}

// The old record is given up before the new one is made, so after a failure the object has no
// record at all. Returns 1 on success and 0 on failure.
int CGFileInfo::AllocateRecord(size_t size) {
  ReleaseRecord();
  // At least the fixed part is always present; the room calculations subtract kFixedSize and rely
  // on this.
  size = std::max(size, kFixedSize);
  // The block starts zeroed, so a part that is never read later shows as empty text or 0.
  auto* record = static_cast<uint8_t*>(std::calloc(size, 1));
  auto* shares = new (std::nothrow) int32_t(1);
  // Either allocation may have failed alone; freeing or deleting a null pointer does nothing, so
  // both are simply given back.
  if (!record || !shares) {
    std::free(record);
    delete shares;
    return 0;
  }
  record_ = record;
  shares_ = shares;
  recordSize_ = size;
  return 1;
}

// The last holder frees the block; with other holders left, this object merely forgets it. A
// second call finds no count and changes nothing.
void CGFileInfo::ReleaseRecord() {
  if (shares_ && --*shares_ <= 0) {
    std::free(record_);
    delete shares_;
  }
  record_ = nullptr;
  shares_ = nullptr;
  recordSize_ = 0;
}

// ---- Field access

uint8_t* CGFileInfo::Field(size_t offset, size_t size) const {
  // The size is compared with what is left after the offset, because offset plus size could wrap
  // round. In a record of 100 bytes, offset 98 leaves 2, so a field of 4 is refused.
  if (!record_ || offset > recordSize_ || size > recordSize_ - offset) return nullptr;
  return record_ + offset;
}

// The absent value stands for a missing record, not for an unset field: a new record yields 0 even
// where the absent value is -1.
int32_t CGFileInfo::Int(size_t offset, int32_t absent) const {
  const uint8_t* p = Field(offset, 4);
  return p ? static_cast<int32_t>(LoadLE32(p)) : absent;
}

void CGFileInfo::SetInt(size_t offset, int32_t value) {
  if (uint8_t* p = Field(offset, 4)) StoreLE32(p, static_cast<uint32_t>(value));
}

// chars is the field's size in 16-bit units, maxChars the most that may be read from the source.
void CGFileInfo::SetText(size_t offset, int chars, const char16_t* text, int maxChars) {
  uint8_t* p = Field(offset, static_cast<size_t>(chars) * 2);
  if (!p) return;
  // The whole field is cleared first, so a shorter text leaves nothing of a longer one behind;
  // IsSameData compares the serial number's raw bytes and depends on it.
  std::memset(p, 0, static_cast<size_t>(chars) * 2);
  if (!text) return;
  // The last unit is never written and stays the terminator: a field of 24 units takes at most 23.
  for (int i = 0; i < maxChars && i < chars - 1 && text[i] != 0; ++i) StoreLE16(p + 2 * i, text[i]);
}

// Without a record the text keeps its former value and is not emptied. A field filled to its end
// without a terminator is read up to chars units.
void CGFileInfo::GetText(size_t offset, int chars, CString* text) const {
  const uint8_t* p = Field(offset, static_cast<size_t>(chars) * 2);
  if (!p || !text) return;
  // The length first, so that the text is made at its size at once.
  int n = 0;
  while (n < chars && LoadLE16(p + 2 * n) != 0) ++n;
  std::u16string value(static_cast<size_t>(n), u'\0');
  for (int i = 0; i < n; ++i) value[static_cast<size_t>(i)] = LoadLE16(p + 2 * i);
  *text = CString(std::move(value));
}

// A null source clears the field. The bytes go in as they are, without a change of byte order.
void CGFileInfo::SetBytes(size_t offset, const void* bytes, size_t size) {
  uint8_t* p = Field(offset, size);
  if (!p) return;
  if (bytes) {
    std::memcpy(p, bytes, size);
  } else {
    std::memset(p, 0, size);
  }
}

// A time takes 16 bytes: seconds at 0, numerator at 8, denominator at 12. Without a record the
// denominator is 0, which SetMillisecondDenominator leaves alone.
SFATime CGFileInfo::Time(size_t offset) const {
  const uint8_t* p = Field(offset, kTimeSize);
  if (!p) return SFATime{0, 0, 0};
  return SFATime{static_cast<int64_t>(LoadLE64(p)), static_cast<int32_t>(LoadLE32(p + 8)),
                 static_cast<int32_t>(LoadLE32(p + 12))};
}

void CGFileInfo::SetTime(size_t offset, const SFATime& time) {
  uint8_t* p = Field(offset, kTimeSize);
  if (!p) return;
  StoreLE64(p, static_cast<uint64_t>(time.seconds));
  StoreLE32(p + 8, static_cast<uint32_t>(time.numerator));
  StoreLE32(p + 12, static_cast<uint32_t>(time.denominator));
}

// The number of messages that would fit if no channel were stored. It is the upper limit for a
// stored message count, which SetMessageCount takes unchecked.
int CGFileInfo::MessageRoom() const {
  if (!record_) return 0;
  return static_cast<int>(std::min<size_t>((recordSize_ - kFixedSize) / kMessageSize, INT32_MAX));
}

// The channels begin after the messages counted now, not after the room planned for them. With
// room for 5 messages and a count of 3 they start at the fourth message's place. A later change of
// the count moves this start away from channels already stored.
size_t CGFileInfo::ChannelArea() const {
  const int32_t messages = std::clamp(Int(kMessageCount, 0), 0, MessageRoom());
  return kFixedSize + kMessageSize * static_cast<size_t>(messages);
}

int CGFileInfo::ChannelRoom() const {
  if (!record_) return 0;
  const size_t area = ChannelArea();
  // The clamp in ChannelArea keeps the area within the record, so the subtraction cannot go below
  // zero.
  return static_cast<int>(std::min<size_t>((recordSize_ - area) / kChannelSize, INT32_MAX));
}

// ---- IFileInfo

void CGFileInfo::GetPath(CString* path) const { GetText(kPath, kPathChars, path); }

// In a/b.x the last slash is at 1, so the name starts at 2 and is b.x.
void CGFileInfo::GetFileName(CString* name) const {
  if (!record_ || !name) return;
  CString path;
  GetPath(&path);
  *name = path.Mid(path.ReverseFind(u'/') + 1);
}

// The slash stays with the folder, so folder and file name joined give the path again: a/ and b.x.
void CGFileInfo::GetFolder(CString* folder) const {
  if (!record_ || !folder) return;
  CString path;
  GetPath(&path);
  *folder = path.Left(path.ReverseFind(u'/') + 1);
}

void CGFileInfo::GetDeviceType(CString* text) const { GetText(kDeviceType, kDeviceTypeChars, text); }
void CGFileInfo::GetSerialNo(CString* text) const { GetText(kSerialNo, kSerialNoChars, text); }
int CGFileInfo::GetFileKind() const { return Int(kFileKind, 0); }
// A new record holds 0 here, so a reader that knows no process type has to store -1 itself.
int CGFileInfo::GetProcessType() const { return Int(kProcessType, -1); }
int CGFileInfo::GetSamplingInterval() const { return Int(kSamplingInterval, 0); }
int CGFileInfo::GetDataCount() const { return Int(kDataCount, 0); }

int64_t CGFileInfo::GetFirstDataNo() const {
  const uint8_t* p = Field(kFirstDataNo, 8);
  return p ? static_cast<int64_t>(LoadLE64(p)) : 0;
}

int64_t CGFileInfo::GetLastDataNo() const {
  const uint8_t* p = Field(kLastDataNo, 8);
  return p ? static_cast<int64_t>(LoadLE64(p)) : 0;
}

SFATime CGFileInfo::GetStartTime() const { return Time(kStartTime); }
SFATime CGFileInfo::GetStopTime() const { return Time(kStopTime); }

// Null outputs are skipped. Without a record nothing is written, so the caller must give its
// variables a value beforehand.
void CGFileInfo::GetBatchInfo(int* used, SFATime* recordingStart, CString* name, int* lotNo, int* lotDigits) const {
  if (!record_) return;
  if (used) *used = Int(kBatchUsed, 0);
  if (recordingStart) *recordingStart = Time(kRecordingStart);
  GetText(kBatchName, kBatchNameChars, name);
  if (lotNo) *lotNo = Int(kLotNo, 0);
  if (lotDigits) *lotDigits = Int(kLotDigits, 0);
}

void CGFileInfo::GetBatchComments(CString* first, CString* second, CString* third) const {
  // The three comments lie one after another, kBatchCommentChars units each; GetText skips an
  // output that is null.
  CString* out[kBatchCommentCount] = {first, second, third};
  for (int i = 0; i < kBatchCommentCount; ++i) {
    GetText(kBatchComment + static_cast<size_t>(i) * kBatchCommentChars * 2, kBatchCommentChars, out[i]);
  }
}

int CGFileInfo::GetDamageState() const { return Int(kDamageState, -1); }

// The number as it was stored, which may exceed the entries the record can hold.
int CGFileInfo::GetSignatureCount() const { return Int(kSignatureCount, 0); }

void CGFileInfo::GetSignature(int index, SFoundSignature* entry) const {
  // A count above the three entries the record holds reads only those three.
  const int count = std::min(GetSignatureCount(), kSignatureEntries);
  if (!entry || index < 0 || index >= count) return;
  // Within an entry the index is at 0, the result at 4, the user name at 8 and the text at 56 (8 +
  // 24 * 2). The time follows at 136 (56 + 40 * 2).
  const uint8_t* p = Field(kSignature + static_cast<size_t>(index) * kSignatureSize, kSignatureSize);
  if (!p) return;
  entry->index = static_cast<int32_t>(LoadLE32(p));
  entry->result = static_cast<int32_t>(LoadLE32(p + 4));
  for (int i = 0; i < 24; ++i) entry->userName[i] = LoadLE16(p + 8 + 2 * i);
  for (int i = 0; i < 40; ++i) entry->text[i] = LoadLE16(p + 56 + 2 * i);
  entry->time = SFATime{static_cast<int64_t>(LoadLE64(p + 136)), static_cast<int32_t>(LoadLE32(p + 144)),
                        static_cast<int32_t>(LoadLE32(p + 148))};
}

int CGFileInfo::GetChannelCount() const { return Int(kChannelCount, 0); }

void CGFileInfo::GetChannel(int index, SFoundChannel* entry) const {
  // The count is stored unchecked, so the index must also lie within the channels that really fit.
  // A refused index leaves the entry as it was.
  if (!entry || index < 0 || index >= GetChannelCount() || index >= ChannelRoom()) return;
  const uint8_t* p = Field(ChannelArea() + static_cast<size_t>(index) * kChannelSize, kChannelSize);
  if (!p) return;
  char16_t* texts[3] = {entry->name, entry->tag, entry->comment};
  for (int t = 0; t < 3; ++t) {
    // The three texts follow one another at equal length, so the tag begins kChannelTextChars * 2
    // bytes into the entry.
    for (int i = 0; i < kChannelTextChars; ++i) texts[t][i] = LoadLE16(p + (t * kChannelTextChars + i) * 2);
  }
}

int CGFileInfo::GetTextFieldCount() const { return Int(kTextFieldCount, 0); }

void CGFileInfo::GetTextField(int index, CString* title, CString* text) const {
  if (index < 0 || index >= std::min(GetTextFieldCount(), kTextFieldEntries)) return;
  // Title and text share one entry, the text directly behind the title's full field.
  const size_t at = kTextField + static_cast<size_t>(index) * kTextFieldSize;
  GetText(at, kTextFieldTitleChars, title);
  GetText(at + kTextFieldTitleChars * 2, kTextFieldTextChars, text);
}

int CGFileInfo::GetMessageCount() const { return Int(kMessageCount, 0); }

void CGFileInfo::GetMessage(int index, CString* text) const {
  // Both limits matter: the count says what was announced, the room what the block can hold.
  if (index < 0 || index >= GetMessageCount() || index >= MessageRoom()) return;
  GetText(kFixedSize + static_cast<size_t>(index) * kMessageSize, kMessageChars, text);
}

// Index 0 is the file's own zone and 1 the PC's; other values store nothing. The bias takes the
// first 4 bytes, the eight rule bytes follow at 4 to 11 and zoneValue at 12, an order
// GetTimeZoneRecord must match.
void CGFileInfo::SetTimeZoneRecord(int which, const _SFATimeZone& record) {
  uint8_t* p = Field(which == 0 ? kFileTimeZone : kPcTimeZone, kZoneSize);
  if (!p || (which != 0 && which != 1)) return;
  StoreLE32(p, static_cast<uint32_t>(record.bias));
  const uint8_t rules[8] = {record.standardMonth, record.standardWeek, record.standardDayOfWeek, record.standardHour,
                            record.daylightMonth, record.daylightWeek, record.daylightDayOfWeek, record.daylightHour};
  std::memcpy(p + 4, rules, 8);
  StoreLE32(p + 12, record.zoneValue);
}

void CGFileInfo::GetTimeZoneRecord(int which, _SFATimeZone* record) const {
  const uint8_t* p = Field(which == 0 ? kFileTimeZone : kPcTimeZone, kZoneSize);
  if (!p || !record) return;
  record->bias = static_cast<int32_t>(LoadLE32(p));
  record->standardMonth = p[4];
  record->standardWeek = p[5];
  record->standardDayOfWeek = p[6];
  record->standardHour = p[7];
  record->daylightMonth = p[8];
  record->daylightWeek = p[9];
  record->daylightDayOfWeek = p[10];
  record->daylightHour = p[11];
  record->zoneValue = LoadLE32(p + 12);
}

// ---- Setters

void CGFileInfo::SetPath(const char16_t* path) { SetText(kPath, kPathChars, path, kPathChars - 1); }

void CGFileInfo::SetFileTime(int64_t fileTime) {
  if (uint8_t* p = Field(kFileTime, 8)) StoreLE64(p, static_cast<uint64_t>(fileTime));
}

int64_t CGFileInfo::GetFileTime() const {
  const uint8_t* p = Field(kFileTime, 8);
  return p ? static_cast<int64_t>(LoadLE64(p)) : 0;
}

void CGFileInfo::SetFileKind(int kind) { SetInt(kFileKind, kind); }
void CGFileInfo::SetProcessType(int type) { SetInt(kProcessType, type); }
void CGFileInfo::SetDeviceType(const char16_t* text) {
  SetText(kDeviceType, kDeviceTypeChars, text, kDeviceTypeChars - 1);
}
void CGFileInfo::SetSerialNo(const char16_t* text) { SetText(kSerialNo, kSerialNoChars, text, kSerialNoChars - 1); }
void CGFileInfo::SetContinuation(int value) { SetInt(kContinuation, value); }
// -1 comes back both for a missing record and for a stored -1; IsSameData then compares data
// numbers.
int CGFileInfo::GetContinuation() const { return Int(kContinuation, -1); }
void CGFileInfo::SetBatchUsed(int used) { SetInt(kBatchUsed, used); }
// GetBatchInfo later reads these 16 bytes as a time, so they must have the layout that Time
// expects.
void CGFileInfo::SetRecordingStart(const void* bytes16) { SetBytes(kRecordingStart, bytes16, kTimeSize); }
void CGFileInfo::SetHeaderTime(const void* bytes16) { SetBytes(kHeaderTime, bytes16, kTimeSize); }
void CGFileInfo::SetBatchName(const char16_t* text) { SetText(kBatchName, kBatchNameChars, text, kBatchNameChars - 1); }

void CGFileInfo::SetBatchComment(int index, const char16_t* text) {
  if (index < 0 || index >= kBatchCommentCount) return;
  SetText(kBatchComment + static_cast<size_t>(index) * kBatchCommentChars * 2, kBatchCommentChars, text,
          kBatchCommentChars - 1);
}

// Comes before SetTextField, which refuses an index at or above this count. A larger number is cut
// to the table's size.
void CGFileInfo::SetTextFieldCount(int count) { SetInt(kTextFieldCount, std::min(count, kTextFieldEntries)); }

void CGFileInfo::SetTextField(int index, const char16_t* title, const char16_t* text) {
  if (index < 0 || index >= std::min(GetTextFieldCount(), kTextFieldEntries)) return;
  const size_t at = kTextField + static_cast<size_t>(index) * kTextFieldSize;
  SetText(at, kTextFieldTitleChars, title, kTextFieldTitleChars - 1);
  SetText(at + kTextFieldTitleChars * 2, kTextFieldTextChars, text, kTextFieldTextChars - 1);
}

// Set this before the messages and before the first channel: SetMessage checks its index against
// it, and ChannelArea is derived from it.
void CGFileInfo::SetMessageCount(int count) { SetInt(kMessageCount, count); }

void CGFileInfo::SetMessage(int index, const char16_t* text) {
  if (index < 0 || index >= GetMessageCount() || index >= MessageRoom()) return;
  SetText(kFixedSize + static_cast<size_t>(index) * kMessageSize, kMessageChars, text, kMessageChars - 1);
}

void CGFileInfo::SetLotNo(int lot) { SetInt(kLotNo, lot); }
void CGFileInfo::SetLotDigits(int digits) { SetInt(kLotDigits, digits); }

void CGFileInfo::SetOrderKey(uint64_t key) {
  if (uint8_t* p = Field(kOrderKey, 8)) StoreLE64(p, key);
}

uint64_t CGFileInfo::GetOrderKey() const {
  const uint8_t* p = Field(kOrderKey, 8);
  // All ones is the largest unsigned key, so files without a record end up last in ascending
  // order.
  return p ? LoadLE64(p) : ~uint64_t{0};
}

void CGFileInfo::SetDataCount(int count) { SetInt(kDataCount, count); }

void CGFileInfo::SetFirstDataNo(int64_t number) {
  if (uint8_t* p = Field(kFirstDataNo, 8)) StoreLE64(p, static_cast<uint64_t>(number));
}

void CGFileInfo::SetLastDataNo(int64_t number) {
  if (uint8_t* p = Field(kLastDataNo, 8)) StoreLE64(p, static_cast<uint64_t>(number));
}

void CGFileInfo::SetPrecedingId(const void* bytes16) { SetBytes(kPrecedingId, bytes16, kIdSize); }
void CGFileInfo::SetOwnId(const void* bytes16) { SetBytes(kOwnId, bytes16, kIdSize); }
void CGFileInfo::SetStartTime(const SFATime& time) { SetTime(kStartTime, time); }
void CGFileInfo::SetStopTime(const SFATime& time) { SetTime(kStopTime, time); }
void CGFileInfo::SetStartCondition(int condition) { SetInt(kStartCondition, condition); }
void CGFileInfo::SetStopCondition(int condition) { SetInt(kStopCondition, condition); }
void CGFileInfo::SetDamageState(int state) { SetInt(kDamageState, state); }
void CGFileInfo::SetSamplingInterval(int milliseconds) { SetInt(kSamplingInterval, milliseconds); }

void CGFileInfo::SetSignature(const SFoundSignature& entry, int index) {
  // The index is checked against the table alone, so entries may be stored before or after the
  // signature count.
  if (index < 0 || index >= kSignatureEntries) return;
  uint8_t* p = Field(kSignature + static_cast<size_t>(index) * kSignatureSize, kSignatureSize);
  if (!p) return;
  std::memset(p, 0, kSignatureSize);
  StoreLE32(p, static_cast<uint32_t>(entry.index));
  StoreLE32(p + 4, static_cast<uint32_t>(entry.result));
  // Copying stops at 23 and 39 units, so the cleared last unit of both texts remains as
  // terminator.
  for (int i = 0; i < 23 && entry.userName[i]; ++i) StoreLE16(p + 8 + 2 * i, entry.userName[i]);
  for (int i = 0; i < 39 && entry.text[i]; ++i) StoreLE16(p + 56 + 2 * i, entry.text[i]);
  StoreLE64(p + 136, static_cast<uint64_t>(entry.time.seconds));
  StoreLE32(p + 144, static_cast<uint32_t>(entry.time.numerator));
  StoreLE32(p + 148, static_cast<uint32_t>(entry.time.denominator));
}

void CGFileInfo::SetSignatureCount(int count) { SetInt(kSignatureCount, count); }
void CGFileInfo::SetChannelCount(int count) { SetInt(kChannelCount, count); }

// Needs the channel count and the message count in place: the first admits the index, the second
// fixes where the entry lies.
void CGFileInfo::SetChannel(const SFoundChannel& entry, int index) {
  if (index < 0 || index >= GetChannelCount() || index >= ChannelRoom()) return;
  uint8_t* p = Field(ChannelArea() + static_cast<size_t>(index) * kChannelSize, kChannelSize);
  if (!p) return;
  std::memset(p, 0, kChannelSize);
  const char16_t* texts[3] = {entry.name, entry.tag, entry.comment};
  for (int t = 0; t < 3; ++t) {
    for (int i = 0; i < kChannelTextChars - 1 && texts[t][i]; ++i) {
      StoreLE16(p + (t * kChannelTextChars + i) * 2, texts[t][i]);
    }
  }
}

void CGFileInfo::SetSeriesTag(int64_t tag) {
  if (uint8_t* p = Field(kSeriesTag, 8)) StoreLE64(p, static_cast<uint64_t>(tag));
}

int64_t CGFileInfo::GetSeriesTag() const {
  const uint8_t* p = Field(kSeriesTag, 8);
  // -1 marks a missing record; a new record without a tag gives 0.
  return p ? static_cast<int64_t>(LoadLE64(p)) : -1;
}

void CGFileInfo::SetLoggerFamily(int value) { SetInt(kLoggerFamily, value); }
void CGFileInfo::SetFenLoggerFamily(int value) { SetInt(kFenLoggerFamily, value); }
void CGFileInfo::SetRecordingStartCopy(const void* bytes16) { SetBytes(kRecordingStartCopy, bytes16, kTimeSize); }

// ---- Duplicates and order

// The other file holds the same data when it is the same recording (kind, recording start and
// serial number alike) and the same stretch of it: for a file without chain identifiers the same
// data numbers, else the same non-zero header time.
int CGFileInfo::IsSameData(const CGFileInfo& other) const {
  // Two objects on one shared block describe the same found file, not a second file with the same
  // data.
  if (!record_ || !other.record_ || record_ == other.record_) return 0;
  const uint8_t* a = record_;
  const uint8_t* b = other.record_;
  if (Int(kContinuation, -1) == -1) {
    if (GetFirstDataNo() != other.GetFirstDataNo() || GetLastDataNo() != other.GetLastDataNo()) return 0;
  } else {
    // Two unset header times would match byte for byte and prove nothing, so an all-zero time
    // never counts as the same.
    if (std::memcmp(a + kHeaderTime, b + kHeaderTime, kTimeSize) != 0 || AllZero(a + kHeaderTime, kTimeSize)) return 0;
  }
  if (GetFileKind() != other.GetFileKind()) return 0;
  if (std::memcmp(a + kRecordingStart, b + kRecordingStart, kTimeSize) != 0) return 0;
  return std::memcmp(a + kSerialNo, b + kSerialNo, kSerialNoChars * 2) == 0 ? 1 : 0;
}

// Decided by the file name's ending alone, in upper or lower case: a.tsef gives 1. Without a
// record the name stays empty and the result is 0.
int CGFileInfo::IsBackfill() const {
  CString name;
  GetFileName(&name);
  if (name.GetLength() < 5) return 0;
  return name.Right(5).CompareNoCase(u".TSEF") == 0 ? 1 : 0;
}

// Gives -1, 0 or 1 for ascending order and reads both files through IFileInfo alone. A key without
// a case here makes the files equal.
int CompareFileInfos(const IFileInfo& self, const IFileInfo& other, int sortKey) {
  auto texts = [&](void (IFileInfo::*get)(CString*) const) {
    CString a, b;
    (self.*get)(&a);
    (other.*get)(&b);
    return OrderTexts(a, b);
  };
  // Files without batch information sort first; two without are equal.
  auto batchRule = [&](auto&& compareBoth) {
    // These start at 0 because a file without a record writes nothing, and then counts as having
    // no batch.
    int usedA = 0, usedB = 0;
    self.GetBatchInfo(&usedA, nullptr, nullptr, nullptr, nullptr);
    other.GetBatchInfo(&usedB, nullptr, nullptr, nullptr, nullptr);
    // With usedA 0 and usedB 1 this gives -1, and the batch fields are not compared.
    if (!usedA || !usedB) return Order(usedA != 0, usedB != 0);
    return compareBoth();
  };
  // A file without signature entry `level` sorts before one with it; two without are equal.
  auto signatureRule = [&](int level, bool byUser) {
    // Levels count from 0: with one signature here, two there and level 1, this file lacks the
    // entry and sorts first.
    const bool hasA = level < self.GetSignatureCount();
    const bool hasB = level < other.GetSignatureCount();
    if (!hasA || !hasB) return Order(hasA, hasB);
    // Zeroed because GetSignature writes nothing for an entry it cannot supply.
    SFoundSignature a{}, b{};
    self.GetSignature(level, &a);
    other.GetSignature(level, &b);
    if (!byUser) return Order(a.result, b.result);
    return OrderTexts(CString(a.userName, static_cast<int>(WideLength(a.userName, 24))),
                      CString(b.userName, static_cast<int>(WideLength(b.userName, 24))));
  };

  switch (sortKey) {
    case kSortFileName: return texts(&IFileInfo::GetFileName);
    case kSortDeviceType: return texts(&IFileInfo::GetDeviceType);
    case kSortSerialNo: return texts(&IFileInfo::GetSerialNo);
    case kSortKind: {
      // Display data sorts after event data.
      const int a = self.GetFileKind();
      const int b = other.GetFileKind();
      // The kind is tested by its bits: 2 here against 1 there gives 1, the reverse -1. Two files
      // of kind 1 are equal.
      if ((a & 2) && (b & 1)) return 1;
      if ((a & 1) && (b & 2)) return -1;
      return 0;
    }
    case kSortProcessType: return Order(self.GetProcessType(), other.GetProcessType());
    case kSortDataCount: return Order(self.GetDataCount(), other.GetDataCount());
    case kSortFirstDataNo: return Order(self.GetFirstDataNo(), other.GetFirstDataNo());
    case kSortLastDataNo: return Order(self.GetLastDataNo(), other.GetLastDataNo());
    case kSortStartTime: return OrderTimes(self.GetStartTime(), other.GetStartTime());
    case kSortStopTime: return OrderTimes(self.GetStopTime(), other.GetStopTime());
    case kSortBatch:
      return batchRule([&] {
        CString nameA, nameB;
        int lotA = 0, lotB = 0, digitsA = 0, digitsB = 0;
        self.GetBatchInfo(nullptr, nullptr, &nameA, &lotA, &digitsA);
        other.GetBatchInfo(nullptr, nullptr, &nameB, &lotB, &digitsB);
        // The name decides first; the lot number counts between equal names, and its digits
        // between equal lots.
        if (const int c = OrderTexts(nameA, nameB)) return c;
        if (const int c = Order(lotA, lotB)) return c;
        return Order(digitsA, digitsB);
      });
    case kSortDamage: return Order(self.GetDamageState(), other.GetDamageState());
    case kSortSignature1Result: return signatureRule(0, false);
    case kSortSignature1User: return signatureRule(0, true);
    case kSortSignature2Result: return signatureRule(1, false);
    case kSortSignature2User: return signatureRule(1, true);
    case kSortSignature3Result: return signatureRule(2, false);
    case kSortSignature3User: return signatureRule(2, true);
    case kSortBatchComment1:
    case kSortBatchComment2:
    case kSortBatchComment3:
      return batchRule([&] {
        CString a[3], b[3];
        self.GetBatchComments(&a[0], &a[1], &a[2]);
        other.GetBatchComments(&b[0], &b[1], &b[2]);
        // This needs the three comment keys to have consecutive values, so that the third one
        // gives index 2.
        const int i = sortKey - kSortBatchComment1;
        return OrderTexts(a[i], b[i]);
      });
    case kSortSamplingInterval: return Order(self.GetSamplingInterval(), other.GetSamplingInterval());
    default: return 0;
  }
}

int CGFileInfo::CompareTo(const IComparable& otherItem, int sortKey, int /*option*/) const {
  // The rows of one result table are all found files.
  const auto& other = static_cast<const CGFileInfo&>(otherItem);
  // The order key is unsigned; a file without a record counts as all ones.
  if (sortKey == kSortOrderKey) return Order(GetOrderKey(), other.GetOrderKey());
  return CompareFileInfos(*this, other, sortKey);
}

// Brings a fraction of a second to thousandths: 3/10 becomes 3 * 100 = 300/1000. The factor is a
// whole-number division, so the value stays exact when the denominator divides 1000.
void SetMillisecondDenominator(SFATime& time) {
  // A zero denominator marks an absent time and would divide by zero below.
  if (time.denominator == 0) return;
  time.numerator = static_cast<int32_t>(static_cast<int64_t>(time.numerator) * (1000 / time.denominator));
  time.denominator = 1000;
}

}  // namespace ost
