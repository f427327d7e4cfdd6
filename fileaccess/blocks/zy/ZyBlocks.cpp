/*
 * Converts the bodies of the Zy blocks to host byte order and reads their fields. Blocks with a
 * fixed layout name their multi-byte fields in a table, and their getters read the converted body
 * at the same offsets. The sample and event data blocks cannot know their record layout alone:
 * they take it from sibling information blocks, which must be set and decoded before the data
 * block's own Decode. CZyDataBlock keeps that order while it walks its children. Record counts are
 * cut to what the body holds, so later reads work on whole records.
 */
#include "fileaccess/blocks/zy/ZyBlocks.h"

#include <algorithm>
#include <cstring>

namespace ost {
namespace {

// In these tables a row is a byte offset and a field kind. Bytes that no row covers stay as
// stored, which is right for single-byte fields; a new getter for a wider field needs its row here
// as well.
constexpr SNktField kSystemInfoFields[] = {{0, ENktField::k16}};
constexpr SNktField kStartStopFields[] = {{0, ENktField::kGuid}, {16, ENktField::k32}, {20, ENktField::k32},
                                          {24, ENktField::k32},  {36, ENktField::k32}, {40, ENktField::k16},
                                          {42, ENktField::k16}};
// Offset 12 has no row on purpose: GetColor wants those four bytes in their stored order, and a
// row for them would move red out of the lowest byte.
constexpr SNktField kChannelInfoFields[] = {{0, ENktField::k16},  {2, ENktField::k16},  {4, ENktField::k32},
                                            {8, ENktField::k32},  {16, ENktField::k16}, {18, ENktField::k16},
                                            {20, ENktField::k16}, {24, ENktField::k32}};
constexpr SNktField kTimeChangeInfoFields[] = {{0, ENktField::k32}, {4, ENktField::k32}};
// These offsets count from the start of one record, not from the start of the body; ToHostOrder
// applies the table again for each record held.
constexpr SNktField kTimeChangeRecordFields[] = {{8, ENktField::k32}};
constexpr SNktField kDataInfoFields[] = {
    {8, ENktField::k32}, {12, ENktField::k32}, {16, ENktField::k32}, {36, ENktField::k32}};
constexpr SNktField kAlarmMsgInfoFields[] = {
    {0, ENktField::k32}, {4, ENktField::k32}, {8, ENktField::k32}, {12, ENktField::k32}};
// The kind byte at offset 16 and the three bytes after it need no row, and the time at offset 8 is
// left as stored.
constexpr SNktField kEventRecordFields[] = {
    {0, ENktField::k32}, {4, ENktField::k32}, {20, ENktField::k16}, {22, ENktField::k16}};
constexpr SNktField kBatchInfoFields[] = {{4, ENktField::k32}};

// Width of the values the Zy records carry: 32-bit integers.
constexpr uint32_t kZyValueWidth = 4;

// Plans the conversions of one record of `size` bytes so that each byte is converted at most
// once: a field that runs past the record or overlaps one already planned is left as it lies.
class CRecordPlan {
 public:
  // One flag for each byte of the record, set once a planned field covers that byte.
  explicit CRecordPlan(uint32_t size) : taken_(size, false) {}
  // The first field to claim a byte keeps it, so the order of the calls decides who wins. After a
  // 16-bit field at 6 has taken bytes 6 and 7, a 32-bit field at 4 would cover 4 to 7 and is
  // dropped whole. Converting a byte pair twice would put it back into file order.
  void Add(uint64_t offset, ENktField kind) {
    const uint32_t width = NktFieldWidth(kind);
    // The offset is 64 bits wide, so the sum cannot wrap for a 32-bit offset near its maximum.
    if (offset + width > taken_.size()) return;
    const auto from = taken_.begin() + static_cast<std::ptrdiff_t>(offset);
    if (std::any_of(from, from + width, [](bool b) { return b; })) return;
    std::fill(from, from + width, true);
    fields_.push_back({static_cast<uint32_t>(offset), kind});
  }
  // Moves the list out, so it is called once, after the last Add.
  std::vector<SNktField> Take() { return std::move(fields_); }

 private:
  std::vector<bool> taken_;
  std::vector<SNktField> fields_;
};

}  // namespace

// --- system information ----------------------------------------------------------------------

std::span<const SNktField> CZySystemInfoBlock::FixedFields() const { return kSystemInfoFields; }

// Splits the area behind the fixed part into consecutive NUL-terminated strings. The data must
// reach at least to kFixedSize, as subspan requires.
void CZySystemInfoBlock::OnView() {
  // The strings are views of the body itself; one the area does not reach is empty.
  const auto area = Data().subspan(kFixedSize);
  // Each string starts one byte past the end of the one before, to step over its NUL: a text of 5
  // characters at position 0 puts the next at 6. Once pos has passed the area, the remaining
  // strings come out empty.
  size_t pos = 0;
  for (auto& text : strings_) {
    text = pos < area.size() ? NktFieldText(area.data() + pos, area.size() - pos) : std::string_view();
    pos += text.size() + 1;
  }
  while (!strings_[2].empty() && strings_[2].back() == ' ') strings_[2].remove_suffix(1);
}

int CZySystemInfoBlock::GetLanguageCode(int& code) const {
  const ByteReader v = View();
  // The value is read first and the reader's state tested afterwards, so code keeps its old value
  // when the body is too short.
  const uint16_t stored = v.u16At(0);
  if (!v.ok()) return kBlockBadArgument;
  code = stored;
  return kBlockOk;
}

int CZySystemInfoBlock::GetString(int index, std::string_view& text) const {
  if (!HasView()) return kBlockBadArgument;
  // The index is checked apart from the view, so a caller can tell a wrong index (kBlockIndex)
  // from a block that is not readable (kBlockBadArgument).
  if (index < 0 || static_cast<size_t>(index) >= strings_.size()) return kBlockIndex;
  text = strings_[static_cast<size_t>(index)];
  return kBlockOk;
}

// --- start/stop information ------------------------------------------------------------------

std::span<const SNktField> CZyStartStopInfoBlock::FixedFields() const { return kStartStopFields; }

int CZyStartStopInfoBlock::GetRecordingGuid(SNKTGuid& guid) const { return Field(0, guid); }

int CZyStartStopInfoBlock::GetFileNumber(uint32_t& number) const { return Field(20, number); }

// The mode combines two words. A stored mode of 1 becomes 2 when bit 1 of the word at offset 42 is
// set: with 3 there, 3 & 2 is not zero and the answer is 2; with 1 there it stays 1. Other stored
// modes pass through unchanged.
int CZyStartStopInfoBlock::GetStartMode(int& mode) const {
  const ByteReader v = View();
  int m = v.u16At(40);
  if (m == 1 && (v.u16At(42) & 0x2) != 0) m = 2;
  if (!v.ok()) return kBlockBadArgument;
  mode = m;
  return kBlockOk;
}

// Reads into a byte first because Field takes its width from the variable; set is written on
// success alone.
int CZyStartStopInfoBlock::GetStartPrintoutSet(int& set) const {
  uint8_t stored = 0;
  const int r = Field(44, stored);
  if (r == kBlockOk) set = stored;
  return r;
}

// --- channels --------------------------------------------------------------------------------

std::span<const SNktField> CZyChannelInfoBlock::FixedFields() const { return kChannelInfoFields; }

int CZyChannelInfoBlock::GetKey(SNKTChannelKey& key) const { return Field(0, key); }

// Both limits are signed, and they are written together or not at all.
int CZyChannelInfoBlock::GetSpan(int32_t& lower, int32_t& upper) const {
  const ByteReader v = View();
  const int32_t low = v.i32At(4), high = v.i32At(8);
  if (!v.ok()) return kBlockBadArgument;
  lower = low;
  upper = high;
  return kBlockOk;
}

// Red, green, blue, 0 in that byte order: read as a little-endian word it is the Windows colour
// value, red lowest.
int CZyChannelInfoBlock::GetColor(uint32_t& colorref) const { return Field(12, colorref); }

int CZyChannelInfoBlock::GetZone(uint16_t& lower, uint16_t& upper) const {
  const ByteReader v = View();
  const uint16_t low = v.u16At(16), high = v.u16At(18);
  if (!v.ok()) return kBlockBadArgument;
  lower = low;
  upper = high;
  return kBlockOk;
}

// The byte is signed: a stored 0xFF gives -1, whereas the decimal places byte beside it would give
// 255.
int CZyChannelInfoBlock::GetSetting(int& setting) const {
  int8_t stored = 0;
  const int r = Field(30, stored);
  if (r == kBlockOk) setting = stored;
  return r;
}

int CZyChannelInfoBlock::GetDecimalPlaces(int& places) const {
  uint8_t stored = 0;
  const int r = Field(31, stored);
  if (r == kBlockOk) places = stored;
  return r;
}

int CZyChannelInfoBlock::Text(uint32_t offset, uint32_t width, std::string_view& text) const {
  if (!HasView()) return kBlockBadArgument;
  text = NktTrimmedFieldTextAt(View(), offset, width);
  return kBlockOk;
}

// The three texts adjoin: 40 + 8 = 48, 48 + 104 = 152, and the last ends at 160. Changing one
// width means moving the texts behind it.
int CZyChannelInfoBlock::GetUnit(std::string_view& text) const { return Text(40, 8, text); }
int CZyChannelInfoBlock::GetTagComment(std::string_view& text) const { return Text(48, 104, text); }
int CZyChannelInfoBlock::GetTagNumber(std::string_view& text) const { return Text(152, 8, text); }

int CZyChannelBlock::GetChannel(int index, const CZyChannelInfoBlock*& channel) const {
  // Cleared first, so a caller that ignores the result finds null and not a pointer from an
  // earlier call.
  channel = nullptr;
  if (index < 0 || index >= GetChannelCount()) return kBlockIndex;
  channel = Child<CZyChannelInfoBlock>(kZyChannelInfoBlockId, index);
  return channel ? kBlockOk : kBlockBadArgument;
}

// Finding nothing is not an error: the result is kBlockOk either way, and index then equals the
// channel count, which the caller must test for. If several channels share a key, the lowest index
// is given; a channel whose key cannot be read is passed over.
int CZyChannelBlock::FindChannel(SNKTChannelKey key, int& index) const {
  const int count = GetChannelCount();
  for (index = 0; index < count; ++index) {
    const auto* channel = Child<CZyChannelInfoBlock>(kZyChannelInfoBlockId, index);
    SNKTChannelKey k;
    if (channel && channel->GetKey(k) == kBlockOk && k == key) return kBlockOk;
  }
  return kBlockOk;
}

// --- time change information -----------------------------------------------------------------

uint32_t CZyTimeChangeInfoBlock::HeldRecords(uint32_t stored) const {
  // The size test comes first because the unsigned subtraction below would wrap for a shorter
  // body. The stored count is then cut to the whole records present: a count of 10 with room for 3
  // and a half records gives 3.
  const size_t bytes = DataBytes();
  if (bytes < kFixedSize) return 0;
  return static_cast<uint32_t>(std::min<size_t>(stored, (bytes - kFixedSize) / kRecordSize));
}

// Does more than the fixed table can, since the number of records to convert stands in the body
// itself.
void CZyTimeChangeInfoBlock::ToHostOrder() {
  if (!Body() || DataBytes() < kFixedSize) return;
  // The count is read as stored, converted, and then used.
  const uint32_t n = HeldRecords(ByteReader(Data(), Endian::kBig).u32At(0));
  SwapFields(kTimeChangeInfoFields);
  for (uint32_t i = 0; i < n; ++i)
    SwapNktFields(Body() + kFixedSize + static_cast<size_t>(i) * kRecordSize, kRecordSize, kTimeChangeRecordFields);
}

int CZyTimeChangeInfoBlock::GetTimeChangedFlag(uint32_t& flag) const { return Field(4, flag); }

// The stored count goes through HeldRecords again, so the number reported matches the records that
// ToHostOrder converted.
int CZyTimeChangeInfoBlock::GetTimeChangeCount(int& count) const {
  uint32_t stored = 0;
  const int r = Field(0, stored);
  if (r == kBlockOk) count = static_cast<int>(HeldRecords(stored));
  return r;
}

// --- data information ------------------------------------------------------------------------

std::span<const SNktField> CZyDataInfoBlock::FixedFields() const { return kDataInfoFields; }

// This and the next two getters read the single bytes at offsets 0, 1 and 2, which is why
// kDataInfoFields starts at 8.
int CZyDataInfoBlock::GetDataKind(int& kind) const {
  uint8_t stored = 0;
  const int r = Field(0, stored);
  if (r == kBlockOk) kind = stored;
  return r;
}

int CZyDataInfoBlock::GetRecordingState(int& state) const {
  uint8_t stored = 0;
  const int r = Field(1, stored);
  if (r == kBlockOk) state = stored;
  return r;
}

int CZyDataInfoBlock::GetEndPrintoutSet(int& set) const {
  uint8_t stored = 0;
  const int r = Field(2, stored);
  if (r == kBlockOk) set = stored;
  return r;
}

int CZyDataInfoBlock::GetScanInterval(uint32_t& milliseconds) const { return Field(8, milliseconds); }

int CZyDataInfoBlock::GetScanCount(uint32_t& count) const { return Field(16, count); }

// The time starts at offset 28, where kDataInfoFields has no row, so ZyDateTimeAt sees its bytes
// as they were stored.
int CZyDataInfoBlock::GetLastScanTime(SZyDateTime& time) const {
  const ByteReader v = View();
  const SZyDateTime t = ZyDateTimeAt(v, 28);
  if (!v.ok()) return kBlockBadArgument;
  time = t;
  return kBlockOk;
}

int CZyDataInfoBlock::GetFirstScanNumber(uint32_t& number) const { return Field(36, number); }

// --- sample data -----------------------------------------------------------------------------

void CZySampleDataBlock::SetSources(const CNKTDataScanInfoBlock* scanInfo, const CZyDataInfoBlock* dataInfo) {
  // Keeps plain pointers without owning the blocks. Nothing is read from them until Decode, so
  // they must still exist then.
  scanInfo_ = scanInfo;
  dataInfo_ = dataInfo;
}

// FixLayout has to run before the base class decodes, because ToHostOrder relies on the record
// size, the count and the field list it sets. A block already decoded returns early, which keeps
// its layout and prevents a second conversion.
int CZySampleDataBlock::Decode(const uint8_t* key, int keyLength) {
  if (IsDecoded()) return kBlockOk;
  if (!Body() || !scanInfo_ || !dataInfo_) return kBlockNoObject;
  FixLayout();
  return TZyBlock::Decode(key, keyLength);
}

// Works out the record size, the number of whole records and the fields to convert, from the two
// source blocks. Both must already be decoded, or their getters deliver nothing.
void CZySampleDataBlock::FixLayout() {
  // Sources without a view give no readable scans.
  uint32_t scans = 0;
  if (scanInfo_->GetRecordSize(recordSize_) != kBlockOk) recordSize_ = 0;
  if (dataInfo_->GetScanCount(scans) != kBlockOk) scans = 0;
  const size_t bytes = Data().size();
  // The zero test guards the division. With 1000 scans announced, 10000 bytes of body and records
  // of 24 bytes, 10000 / 24 gives 416 records, and the last 16 bytes are ignored.
  held_ = recordSize_ == 0 ? 0 : static_cast<uint32_t>(std::min<uint64_t>(scans, bytes / recordSize_));
  // Cleared before the early return, so a body without records leaves no old plan for ToHostOrder.
  fields_.clear();
  if (held_ == 0) return;
  // A record now lies inside the body, so its size bounds the plan.
  CRecordPlan plan(recordSize_);
  // The record's two leading fields are planned first, then the status words, then the values, so
  // in an overlap the earlier group keeps its bytes.
  plan.Add(0, ENktField::k32);
  plan.Add(4, ENktField::k16);
  int entries = 0;
  if (scanInfo_->GetEntryCount(entries) != kBlockOk) entries = 0;
  SNKTDataScan e;
  // Entries may share a status word: the second Add for the same offset finds its bytes taken and
  // does nothing, so the word is converted once.
  for (int i = 0; i < entries; ++i)
    if (scanInfo_->GetEntry(i, e) == kBlockOk) plan.Add(e.statusOffset, ENktField::k16);
  // A loop of its own, so that the status words of later entries still come before the values of
  // earlier ones. Values of another width are not converted, and ReadValues refuses them.
  for (int i = 0; i < entries; ++i)
    if (scanInfo_->GetEntry(i, e) == kBlockOk && e.ValueWidth() == kZyValueWidth)
      plan.Add(e.valueOffset, ENktField::k32);
  fields_ = plan.Take();
}

void CZySampleDataBlock::ToHostOrder() {
  uint8_t* p = Body();
  if (!p || fields_.empty()) return;
  // The index is widened before the multiplication, so the byte offset is not computed in 32 bits.
  for (uint32_t i = 0; i < held_; ++i) SwapNktFields(p + static_cast<size_t>(i) * recordSize_, recordSize_, fields_);
}

// Cuts count to the scans left from first on: with 100 held, first 95 and count 10 give 5, and a
// negative count gives 0. A first of 100 is kBlockIndex, and so is any first when nothing is held.
// Past that test at least one scan remains, so the bounds given to clamp are in order.
int CZySampleDataBlock::Range(int64_t first, int& count) const {
  if (!HasView()) return kBlockBadArgument;
  if (first < 0 || first >= static_cast<int64_t>(held_)) return kBlockIndex;
  count = static_cast<int>(std::clamp<int64_t>(count, 0, static_cast<int64_t>(held_) - first));
  return kBlockOk;
}

// Gives the status words of one entry for consecutive scans, at most count of them; read tells how
// many and is written on success alone.
int CZySampleDataBlock::ReadStatusWords(const SNKTDataScan& entry, int64_t first, int count, std::span<uint16_t> status,
                                        int& read) const {
  int n = count;
  const int r = Range(first, n);
  if (r != kBlockOk) return r;
  // The sum is taken in 64 bits so a large offset cannot wrap past the test. The buffer is
  // measured against the cut number n: with 5 scans left, 5 elements are enough for a request of
  // 10.
  if (static_cast<uint64_t>(entry.statusOffset) + 2 > recordSize_ || status.size() < static_cast<size_t>(n))
    return kBlockSizeMismatch;
  for (int s = 0; s < n; ++s) status[static_cast<size_t>(s)] = ScanRecord(first + s).u16At(entry.statusOffset);
  read = n;
  return kBlockOk;
}

int CZySampleDataBlock::ReadValues(const SNKTDataScan& entry, int64_t first, int count, std::span<int32_t> values,
                                   int& read) const {
  // Tested before the range, so an entry of another width is refused whatever scans are asked for;
  // the plan left its bytes unconverted.
  if (entry.ValueWidth() != kZyValueWidth) return kBlockBadArgument;
  int n = count;
  const int r = Range(first, n);
  if (r != kBlockOk) return r;
  if (static_cast<uint64_t>(entry.valueOffset) + kZyValueWidth > recordSize_ || values.size() < static_cast<size_t>(n))
    return kBlockSizeMismatch;
  for (int s = 0; s < n; ++s) values[static_cast<size_t>(s)] = ScanRecord(first + s).i32At(entry.valueOffset);
  read = n;
  return kBlockOk;
}

int CZySampleDataBlock::ReadScanTimes(int64_t first, int count, std::span<SZyDateTime> times, int& read) const {
  int n = count;
  const int r = Range(first, n);
  if (r != kBlockOk) return r;
  // The record size comes from the scan information, so a record may be too short to hold a time.
  if (recordSize_ < kTimeOffset + kZyDateTimeSize || times.size() < static_cast<size_t>(n)) return kBlockSizeMismatch;
  for (int s = 0; s < n; ++s) times[static_cast<size_t>(s)] = ZyDateTimeAt(ScanRecord(first + s), kTimeOffset);
  read = n;
  return kBlockOk;
}

// --- alarm/message information and data ------------------------------------------------------

std::span<const SNktField> CZyAlarmMsgInfoBlock::FixedFields() const { return kAlarmMsgInfoFields; }

int CZyAlarmMsgInfoBlock::GetRecordCount(uint32_t& count) const { return Field(4, count); }

int CZyAlarmMsgInfoBlock::GetRecordSize(uint32_t& size) const { return Field(8, size); }

int CZyAlarmMsgInfoBlock::GetTextSize(uint32_t& size) const { return Field(12, size); }

// The same order as for the sample data: the information must be set and already decoded, then the
// layout is fixed, then the base class converts the records by it.
int CZyAlarmMsgDataBlock::Decode(const uint8_t* key, int keyLength) {
  if (IsDecoded()) return kBlockOk;
  if (!Body() || !info_) return kBlockNoObject;
  FixLayout();
  return TZyBlock::Decode(key, keyLength);
}

// Refuses for the same reasons as Decode but is const, so it fixes no layout and the block still
// needs a real Decode before its records can be read.
int CZyAlarmMsgDataBlock::DecodeCheck(const uint8_t* key, int keyLength) const {
  if (IsDecoded()) return kBlockOk;
  if (!Body() || !info_) return kBlockNoObject;
  return TZyBlock::DecodeCheck(key, keyLength);
}

// Takes the three numbers from the information block as one set. If one cannot be read, all become
// 0, since the calls before it may already have written their values, and the block then holds no
// records.
void CZyAlarmMsgDataBlock::FixLayout() {
  uint32_t count = 0;
  if (info_->GetRecordCount(count) != kBlockOk || info_->GetRecordSize(recordSize_) != kBlockOk ||
      info_->GetTextSize(textSize_) != kBlockOk) {
    count = recordSize_ = textSize_ = 0;
  }
  // A record shorter than its fixed part holds nothing readable.
  held_ = recordSize_ < kHeadSize ? 0 : static_cast<uint32_t>(std::min<uint64_t>(count, Data().size() / recordSize_));
}

void CZyAlarmMsgDataBlock::ToHostOrder() {
  uint8_t* p = Body();
  if (!p) return;
  for (uint32_t i = 0; i < held_; ++i)
    SwapNktFields(p + static_cast<size_t>(i) * recordSize_, recordSize_, kEventRecordFields);
}

// Sorts the record numbers by kind so that the k-th alarm or message is found without a search.
// Records of kind alarm, message, alarm give alarms_ {0, 2} and messages_ {1}; a record of another
// kind enters neither list.
void CZyAlarmMsgDataBlock::OnView() {
  alarms_.clear();
  messages_.clear();
  for (uint32_t i = 0; i < held_; ++i) {
    const uint8_t kind = Record().u8At(static_cast<uint64_t>(i) * recordSize_ + 16);
    if (kind == kZyAlarmRecord)
      alarms_.push_back(i);
    else if (kind == kZyMessageRecord)
      messages_.push_back(i);
  }
}

// Null stands for a kind without a list: CountOfKind turns it into a count of 0 and
// GetRecordOfKind into kBlockIndex.
const std::vector<uint32_t>* CZyAlarmMsgDataBlock::IndexOfKind(uint8_t kind) const {
  if (kind == kZyAlarmRecord) return &alarms_;
  if (kind == kZyMessageRecord) return &messages_;
  return nullptr;
}

int CZyAlarmMsgDataBlock::CountOfKind(uint8_t kind, int& count) const {
  if (!HasView()) return kBlockBadArgument;
  const auto* index = IndexOfKind(kind);
  count = index ? static_cast<int>(index->size()) : 0;
  return kBlockOk;
}

// Here k counts within one kind and the index list gives the record's place in the body. The text
// is optional; if it turns out bad, the result is kBlockBadArgument although record has already
// been filled.
int CZyAlarmMsgDataBlock::GetRecordOfKind(uint8_t kind, int k, SZyEventRecord& record, std::string_view* text) const {
  if (!HasView()) return kBlockBadArgument;
  const auto* index = IndexOfKind(kind);
  if (!index || k < 0 || static_cast<size_t>(k) >= index->size()) return kBlockIndex;
  const ByteReader p =
      Record().subAt(static_cast<uint64_t>((*index)[static_cast<size_t>(k)]) * recordSize_, recordSize_);
  record.scan = p.u32At(4);
  record.written = ZyDateTimeAt(p, 8);
  record.kind = p.u8At(16);
  record.level = p.u8At(17);
  record.event = p.u8At(18);
  record.type = p.u8At(19);
  record.channel = NktChannelKeyAt(p, 20);
  // Subtracting kHeadSize from recordSize_ cannot wrap, because FixLayout holds no records when
  // they are shorter than the head. With a text size of 64 and 40 bytes left in the record, the
  // NUL must lie within those 40.
  if (text) {
    // The text and its NUL must fit both the text buffer the information names and the record.
    const std::span<const uint8_t> field = p.spanAt(kHeadSize, std::min<uint64_t>(textSize_, recordSize_ - kHeadSize));
    const void* nul = field.empty() ? nullptr : std::memchr(field.data(), '\0', field.size());
    if (!nul) return kBlockBadArgument;
    *text = std::string_view(reinterpret_cast<const char*>(field.data()),
                             static_cast<size_t>(static_cast<const uint8_t*>(nul) - field.data()));
  }
  return kBlockOk;
}

// --- batch information -----------------------------------------------------------------------

std::span<const SNktField> CZyBatchInfoBlock::FixedFields() const { return kBatchInfoFields; }

int CZyBatchInfoBlock::GetLotDigits(int& digits) const {
  uint8_t stored = 0;
  const int r = Field(0, stored);
  if (r == kBlockOk) digits = stored;
  return r;
}

// This byte is also the width of every printout line in the block, so PrintoutText and
// GetBatchName compute their offsets from it. The width includes the NUL: a width of 40 leaves at
// most 39 characters.
int CZyBatchInfoBlock::GetTextLength(int& length) const {
  uint8_t stored = 0;
  const int r = Field(1, stored);
  if (r == kBlockOk) length = stored;
  return r;
}

int CZyBatchInfoBlock::GetLotNumber(uint32_t& lot) const { return Field(4, lot); }

// Demands that the whole field lies in the body and that a NUL stands inside it, and gives the
// trimmed text before that NUL. A width of 0 has no room for a NUL and is refused.
int CZyBatchInfoBlock::Terminated(uint64_t offset, uint64_t width, std::string_view& text) const {
  if (!HasView()) return kBlockBadArgument;
  const std::span<const uint8_t> field = View().spanAt(offset, width);
  if (field.size() != width) return kBlockBadArgument;
  const void* nul = width ? std::memchr(field.data(), '\0', field.size()) : nullptr;
  if (!nul) return kBlockBadArgument;
  text = NktTrimmedFieldText(field.data(), static_cast<size_t>(static_cast<const uint8_t*>(nul) - field.data()));
  return kBlockOk;
}

int CZyBatchInfoBlock::PrintoutText(uint64_t area, int set, int line, std::string_view& text) const {
  if (!HasView()) return kBlockBadArgument;
  if (set < 0 || set > 1 || line < 0 || line > 4) return kBlockIndex;
  const uint64_t length = View().u8At(1);
  return Terminated(
      kFixedSize + area * length + static_cast<uint64_t>(set) * 5 * length + static_cast<uint64_t>(line) * length,
      length, text);
}

int CZyBatchInfoBlock::GetStartText(int set, int line, std::string_view& text) const {
  return PrintoutText(0, set, line, text);
}

int CZyBatchInfoBlock::GetEndText(int set, int line, std::string_view& text) const {
  return PrintoutText(10, set, line, text);
}

int CZyBatchInfoBlock::GetBatchName(std::string_view& name) const {
  if (!HasView()) return kBlockBadArgument;
  // The name follows the 20 lines of both areas: with a width of 40 it starts 800 bytes behind the
  // fixed part.
  const uint64_t offset = kFixedSize + 20 * static_cast<uint64_t>(View().u8At(1));
  const uint64_t bytes = DataBytes();
  // Keeps bytes - offset from wrapping below. An offset equal to bytes passes, but leaves a width
  // of 0 that Terminated refuses.
  if (offset > bytes) return kBlockBadArgument;
  return Terminated(offset, std::min<uint64_t>(kNameField, bytes - offset), name);
}

// --- data ------------------------------------------------------------------------------------

int CZyDataBlock::Decode(const uint8_t* key, int keyLength) { return DecodeChildren(nullptr, key, keyLength); }

// Decodes the children as Decode does, except that event data blocks are handed to decodes, which
// decides whether to decode or just check them.
int CZyDataBlock::DecodeLeavingEvents(CDecodeOnQuery& decodes, const uint8_t* key, int keyLength) {
  return DecodeChildren(&decodes, key, keyLength);
}

// Takes the children in order and stops at the first failure, leaving those before it decoded. An
// information block is decoded when a data block first needs it, even if it stands later in the
// file, so its Decode can be called again when the loop reaches it.
int CZyDataBlock::DecodeChildren(CDecodeOnQuery* decodes, const uint8_t* key, int keyLength) {
  // Either may be null when the file lacks the block; the data block that depends on it then
  // refuses to decode, and this call fails with it.
  auto* dataInfo = MutableChild<CZyDataInfoBlock>(kZyDataInfoBlockId);
  auto* eventInfo = MutableChild<CZyAlarmMsgInfoBlock>(kZyAlarmMsgInfoBlockId);
  for (const auto& child : Children()) {
    // The factories make the classes that read sources under these two ids alone.
    const uint32_t id = child->GetId();
    const bool samples = id == kZySampleDataBlockId;
    if (samples || id == kZyAlarmMsgDataBlockId) {
      // A body passed over gets the checks of its class: the information it would read is
      // decoded first, and it refuses to decode without it.
      auto* sample = samples ? BlockAs<CZySampleDataBlock>(child.get()) : nullptr;
      auto* events = samples ? nullptr : BlockAs<CZyAlarmMsgDataBlock>(child.get());
      auto* skipped = sample || events ? nullptr : BlockAs<CZySkippedDataBlock>(child.get());
      CFileBlock* info = samples ? static_cast<CFileBlock*>(dataInfo) : eventInfo;
      if (info && (sample || events || skipped)) {
        // FixLayout of the data block reads the record size and counts from this block, so it has
        // to be in host order by then.
        const int r = info->Decode(key, keyLength);
        if (r != kBlockOk) return r;
      }
      if (sample) sample->SetSources(scanInfo_, dataInfo);
      if (events) events->SetInfo(eventInfo);
      // Mirrors the tests in the two Decode methods: events need their information block, while
      // samples need the data information and the scan information.
      if (skipped) skipped->SetSourced(info && (!samples || scanInfo_));
      if (events && decodes) {
        const int r = decodes->DecodeOrCheck(*events, key, keyLength, true);
        if (r != kBlockOk) return r;
        // The event block has been dealt with, and going on would decode it below after all.
        continue;
      }
    }
    const int r = child->Decode(key, keyLength);
    if (r != kBlockOk) return r;
  }
  return kBlockOk;
}

}  // namespace ost
