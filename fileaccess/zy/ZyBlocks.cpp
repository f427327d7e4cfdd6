#include "fileaccess/zy/ZyBlocks.h"

#include <algorithm>
#include <cstring>

#include "foundation/ByteOrder.h"

namespace ost {
namespace {

constexpr SNktField kSystemInfoFields[] = {{0, ENktField::k16}};
constexpr SNktField kStartStopFields[] = {{0, ENktField::kGuid}, {16, ENktField::k32}, {20, ENktField::k32},
                                          {24, ENktField::k32},  {36, ENktField::k32}, {40, ENktField::k16},
                                          {42, ENktField::k16}};
constexpr SNktField kChannelInfoFields[] = {{0, ENktField::k16},  {2, ENktField::k16},  {4, ENktField::k32},
                                            {8, ENktField::k32},  {16, ENktField::k16}, {18, ENktField::k16},
                                            {20, ENktField::k16}, {24, ENktField::k32}};
constexpr SNktField kTimeChangeInfoFields[] = {{0, ENktField::k32}, {4, ENktField::k32}};
constexpr SNktField kTimeChangeRecordFields[] = {{8, ENktField::k32}};
constexpr SNktField kDataInfoFields[] = {{8, ENktField::k32}, {12, ENktField::k32}, {16, ENktField::k32},
                                         {36, ENktField::k32}};
constexpr SNktField kAlarmMsgInfoFields[] = {{0, ENktField::k32}, {4, ENktField::k32}, {8, ENktField::k32},
                                             {12, ENktField::k32}};
constexpr SNktField kEventRecordFields[] = {{0, ENktField::k32}, {4, ENktField::k32}, {20, ENktField::k16},
                                            {22, ENktField::k16}};
constexpr SNktField kBatchInfoFields[] = {{4, ENktField::k32}};

// Width of the values the Zy records carry: 32-bit integers.
constexpr uint32_t kZyValueWidth = 4;

// Plans the conversions of one record of `size` bytes so that each byte is converted at most
// once: a field that runs past the record or overlaps one already planned is left as it lies.
class CRecordPlan {
 public:
  explicit CRecordPlan(uint32_t size) : taken_(size, false) {}
  void Add(uint64_t offset, ENktField kind) {
    const uint32_t width = NktFieldWidth(kind);
    if (offset + width > taken_.size()) return;
    const auto from = taken_.begin() + static_cast<std::ptrdiff_t>(offset);
    if (std::any_of(from, from + width, [](bool b) { return b; })) return;
    std::fill(from, from + width, true);
    fields_.push_back({static_cast<uint32_t>(offset), kind});
  }
  std::vector<SNktField> Take() { return std::move(fields_); }

 private:
  std::vector<bool> taken_;
  std::vector<SNktField> fields_;
};

}  // namespace

// --- system information ----------------------------------------------------------------------

std::span<const SNktField> CZySystemInfoBlock::FixedFields() const { return kSystemInfoFields; }

void CZySystemInfoBlock::OnView() {
  const auto area = Data().subspan(kFixedSize);
  const auto strings = SplitStrings(area, strings_.size());
  for (size_t i = 0; i < strings_.size(); ++i)
    strings_[i] = strings[i] ? std::string_view(strings[i]) : std::string_view();
  strings_[2] = NktAreaString(strings[2]);
}

int CZySystemInfoBlock::GetLanguageCode(int& code) const {
  const uint8_t* v = View();
  if (!v) return kBlockBadArgument;
  code = LoadLE16(v);
  return kBlockOk;
}

int CZySystemInfoBlock::GetString(int index, std::string_view& text) const {
  if (!View()) return kBlockBadArgument;
  if (index < 0 || static_cast<size_t>(index) >= strings_.size()) return kBlockIndex;
  text = strings_[static_cast<size_t>(index)];
  return kBlockOk;
}

// --- start/stop information ------------------------------------------------------------------

std::span<const SNktField> CZyStartStopInfoBlock::FixedFields() const { return kStartStopFields; }

int CZyStartStopInfoBlock::GetRecordingGuid(SNKTGuid& guid) const {
  const uint8_t* v = View();
  if (!v) return kBlockBadArgument;
  guid = LoadNktGuid(v);
  return kBlockOk;
}

int CZyStartStopInfoBlock::GetFileNumber(uint32_t& number) const {
  const uint8_t* v = View();
  if (!v) return kBlockBadArgument;
  number = LoadLE32(v + 20);
  return kBlockOk;
}

int CZyStartStopInfoBlock::GetStartMode(int& mode) const {
  const uint8_t* v = View();
  if (!v) return kBlockBadArgument;
  mode = LoadLE16(v + 40);
  if (mode == 1 && (LoadLE16(v + 42) & 0x2) != 0) mode = 2;
  return kBlockOk;
}

int CZyStartStopInfoBlock::GetStartPrintoutSet(int& set) const {
  const uint8_t* v = View();
  if (!v) return kBlockBadArgument;
  set = v[44];
  return kBlockOk;
}

// --- channels --------------------------------------------------------------------------------

std::span<const SNktField> CZyChannelInfoBlock::FixedFields() const { return kChannelInfoFields; }

int CZyChannelInfoBlock::GetKey(SNKTChannelKey& key) const {
  const uint8_t* v = View();
  if (!v) return kBlockBadArgument;
  key = {LoadLE16(v), LoadLE16(v + 2)};
  return kBlockOk;
}

int CZyChannelInfoBlock::GetSpan(int32_t& lower, int32_t& upper) const {
  const uint8_t* v = View();
  if (!v) return kBlockBadArgument;
  lower = static_cast<int32_t>(LoadLE32(v + 4));
  upper = static_cast<int32_t>(LoadLE32(v + 8));
  return kBlockOk;
}

int CZyChannelInfoBlock::GetColor(uint32_t& colorref) const {
  const uint8_t* v = View();
  if (!v) return kBlockBadArgument;
  // Red, green, blue, 0 in that byte order: read as a little-endian word it is the Windows
  // colour value, red lowest.
  colorref = LoadLE32(v + 12);
  return kBlockOk;
}

int CZyChannelInfoBlock::GetZone(uint16_t& lower, uint16_t& upper) const {
  const uint8_t* v = View();
  if (!v) return kBlockBadArgument;
  lower = LoadLE16(v + 16);
  upper = LoadLE16(v + 18);
  return kBlockOk;
}

int CZyChannelInfoBlock::GetSetting(int& setting) const {
  const uint8_t* v = View();
  if (!v) return kBlockBadArgument;
  setting = static_cast<int8_t>(v[30]);
  return kBlockOk;
}

int CZyChannelInfoBlock::GetDecimalPlaces(int& places) const {
  const uint8_t* v = View();
  if (!v) return kBlockBadArgument;
  places = v[31];
  return kBlockOk;
}

int CZyChannelInfoBlock::Text(uint32_t offset, uint32_t width, std::string_view& text) const {
  const uint8_t* v = View();
  if (!v) return kBlockBadArgument;
  text = NktTrimmedFieldText(v + offset, width);
  return kBlockOk;
}

int CZyChannelInfoBlock::GetUnit(std::string_view& text) const { return Text(40, 8, text); }
int CZyChannelInfoBlock::GetTagComment(std::string_view& text) const { return Text(48, 104, text); }
int CZyChannelInfoBlock::GetTagNumber(std::string_view& text) const { return Text(152, 8, text); }

int CZyChannelBlock::GetChannel(int index, const CZyChannelInfoBlock*& channel) const {
  channel = nullptr;
  if (index < 0 || index >= GetChannelCount()) return kBlockIndex;
  channel = Child<CZyChannelInfoBlock>(kZyChannelInfoBlockId, index);
  return channel ? kBlockOk : kBlockBadArgument;
}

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
  const size_t bytes = DataBytes();
  if (bytes < kFixedSize) return 0;
  return static_cast<uint32_t>(std::min<size_t>(stored, (bytes - kFixedSize) / kRecordSize));
}

void CZyTimeChangeInfoBlock::ToHostOrder() {
  if (!Body() || DataBytes() < kFixedSize) return;
  // The count is read as stored, converted, and then used.
  const uint32_t n = HeldRecords(LoadBE32(Body()));
  SwapFields(kTimeChangeInfoFields);
  for (uint32_t i = 0; i < n; ++i)
    SwapNktFields(Body() + kFixedSize + static_cast<size_t>(i) * kRecordSize, kRecordSize, kTimeChangeRecordFields);
}

int CZyTimeChangeInfoBlock::GetTimeChangedFlag(uint32_t& flag) const {
  const uint8_t* v = View();
  if (!v) return kBlockBadArgument;
  flag = LoadLE32(v + 4);
  return kBlockOk;
}

int CZyTimeChangeInfoBlock::GetTimeChangeCount(int& count) const {
  const uint8_t* v = View();
  if (!v) return kBlockBadArgument;
  count = static_cast<int>(HeldRecords(LoadLE32(v)));
  return kBlockOk;
}

// --- data information ------------------------------------------------------------------------

std::span<const SNktField> CZyDataInfoBlock::FixedFields() const { return kDataInfoFields; }

int CZyDataInfoBlock::GetDataKind(int& kind) const {
  const uint8_t* v = View();
  if (!v) return kBlockBadArgument;
  kind = v[0];
  return kBlockOk;
}

int CZyDataInfoBlock::GetRecordingState(int& state) const {
  const uint8_t* v = View();
  if (!v) return kBlockBadArgument;
  state = v[1];
  return kBlockOk;
}

int CZyDataInfoBlock::GetEndPrintoutSet(int& set) const {
  const uint8_t* v = View();
  if (!v) return kBlockBadArgument;
  set = v[2];
  return kBlockOk;
}

int CZyDataInfoBlock::GetScanInterval(uint32_t& milliseconds) const {
  const uint8_t* v = View();
  if (!v) return kBlockBadArgument;
  milliseconds = LoadLE32(v + 8);
  return kBlockOk;
}

int CZyDataInfoBlock::GetScanCount(uint32_t& count) const {
  const uint8_t* v = View();
  if (!v) return kBlockBadArgument;
  count = LoadLE32(v + 16);
  return kBlockOk;
}

int CZyDataInfoBlock::GetLastScanTime(SZyDateTime& time) const {
  const uint8_t* v = View();
  if (!v) return kBlockBadArgument;
  time = LoadZyDateTime(v + 28);
  return kBlockOk;
}

int CZyDataInfoBlock::GetFirstScanNumber(uint32_t& number) const {
  const uint8_t* v = View();
  if (!v) return kBlockBadArgument;
  number = LoadLE32(v + 36);
  return kBlockOk;
}

// --- sample data -----------------------------------------------------------------------------

void CZySampleDataBlock::SetSources(const CNKTDataScanInfoBlock* scanInfo, const CZyDataInfoBlock* dataInfo) {
  scanInfo_ = scanInfo;
  dataInfo_ = dataInfo;
}

int CZySampleDataBlock::Decode(const uint8_t* key, int keyLength) {
  if (IsDecoded()) return kBlockOk;
  if (!Body() || !scanInfo_ || !dataInfo_) return kBlockNoObject;
  FixLayout();
  return TZyBlock::Decode(key, keyLength);
}

void CZySampleDataBlock::FixLayout() {
  // Sources without a view give no readable scans.
  uint32_t scans = 0;
  if (scanInfo_->GetRecordSize(recordSize_) != kBlockOk) recordSize_ = 0;
  if (dataInfo_->GetScanCount(scans) != kBlockOk) scans = 0;
  const size_t bytes = Data().size();
  held_ = recordSize_ == 0 ? 0 : static_cast<uint32_t>(std::min<uint64_t>(scans, bytes / recordSize_));
  fields_.clear();
  if (held_ == 0) return;
  // A record now lies inside the body, so its size bounds the plan.
  CRecordPlan plan(recordSize_);
  plan.Add(0, ENktField::k32);
  plan.Add(4, ENktField::k16);
  int entries = 0;
  if (scanInfo_->GetEntryCount(entries) != kBlockOk) entries = 0;
  SNKTDataScan e;
  for (int i = 0; i < entries; ++i)
    if (scanInfo_->GetEntry(i, e) == kBlockOk) plan.Add(e.statusOffset, ENktField::k16);
  for (int i = 0; i < entries; ++i)
    if (scanInfo_->GetEntry(i, e) == kBlockOk && e.ValueWidth() == kZyValueWidth) plan.Add(e.valueOffset, ENktField::k32);
  fields_ = plan.Take();
}

void CZySampleDataBlock::ToHostOrder() {
  uint8_t* p = Body();
  if (!p || fields_.empty()) return;
  for (uint32_t i = 0; i < held_; ++i) SwapNktFields(p + static_cast<size_t>(i) * recordSize_, recordSize_, fields_);
}

int CZySampleDataBlock::Range(int64_t first, int& count) const {
  if (!View()) return kBlockBadArgument;
  if (first < 0 || first >= static_cast<int64_t>(held_)) return kBlockIndex;
  count = static_cast<int>(std::clamp<int64_t>(count, 0, static_cast<int64_t>(held_) - first));
  return kBlockOk;
}

int CZySampleDataBlock::ReadStatusWords(const SNKTDataScan& entry, int64_t first, int count,
                                        std::span<uint16_t> status, int& read) const {
  int n = count;
  const int r = Range(first, n);
  if (r != kBlockOk) return r;
  if (static_cast<uint64_t>(entry.statusOffset) + 2 > recordSize_ || status.size() < static_cast<size_t>(n))
    return kBlockSizeMismatch;
  for (int s = 0; s < n; ++s) status[static_cast<size_t>(s)] = LoadLE16(Record(first + s) + entry.statusOffset);
  read = n;
  return kBlockOk;
}

int CZySampleDataBlock::ReadValues(const SNKTDataScan& entry, int64_t first, int count, std::span<int32_t> values,
                                   int& read) const {
  if (entry.ValueWidth() != kZyValueWidth) return kBlockBadArgument;
  int n = count;
  const int r = Range(first, n);
  if (r != kBlockOk) return r;
  if (static_cast<uint64_t>(entry.valueOffset) + kZyValueWidth > recordSize_ || values.size() < static_cast<size_t>(n))
    return kBlockSizeMismatch;
  for (int s = 0; s < n; ++s)
    values[static_cast<size_t>(s)] = static_cast<int32_t>(LoadLE32(Record(first + s) + entry.valueOffset));
  read = n;
  return kBlockOk;
}

int CZySampleDataBlock::ReadScanTimes(int64_t first, int count, std::span<SZyDateTime> times, int& read) const {
  int n = count;
  const int r = Range(first, n);
  if (r != kBlockOk) return r;
  if (recordSize_ < kTimeOffset + kZyDateTimeSize || times.size() < static_cast<size_t>(n)) return kBlockSizeMismatch;
  for (int s = 0; s < n; ++s) times[static_cast<size_t>(s)] = LoadZyDateTime(Record(first + s) + kTimeOffset);
  read = n;
  return kBlockOk;
}

// --- alarm/message information and data ------------------------------------------------------

std::span<const SNktField> CZyAlarmMsgInfoBlock::FixedFields() const { return kAlarmMsgInfoFields; }

int CZyAlarmMsgInfoBlock::GetRecordCount(uint32_t& count) const {
  const uint8_t* v = View();
  if (!v) return kBlockBadArgument;
  count = LoadLE32(v + 4);
  return kBlockOk;
}

int CZyAlarmMsgInfoBlock::GetRecordSize(uint32_t& size) const {
  const uint8_t* v = View();
  if (!v) return kBlockBadArgument;
  size = LoadLE32(v + 8);
  return kBlockOk;
}

int CZyAlarmMsgInfoBlock::GetTextSize(uint32_t& size) const {
  const uint8_t* v = View();
  if (!v) return kBlockBadArgument;
  size = LoadLE32(v + 12);
  return kBlockOk;
}

int CZyAlarmMsgDataBlock::Decode(const uint8_t* key, int keyLength) {
  if (IsDecoded()) return kBlockOk;
  if (!Body() || !info_) return kBlockNoObject;
  FixLayout();
  return TZyBlock::Decode(key, keyLength);
}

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

void CZyAlarmMsgDataBlock::OnView() {
  alarms_.clear();
  messages_.clear();
  for (uint32_t i = 0; i < held_; ++i) {
    const uint8_t kind = Body()[static_cast<size_t>(i) * recordSize_ + 16];
    if (kind == kZyAlarmRecord) alarms_.push_back(i);
    else if (kind == kZyMessageRecord) messages_.push_back(i);
  }
}

const std::vector<uint32_t>* CZyAlarmMsgDataBlock::IndexOfKind(uint8_t kind) const {
  if (kind == kZyAlarmRecord) return &alarms_;
  if (kind == kZyMessageRecord) return &messages_;
  return nullptr;
}

int CZyAlarmMsgDataBlock::CountOfKind(uint8_t kind, int& count) const {
  if (!View()) return kBlockBadArgument;
  const auto* index = IndexOfKind(kind);
  count = index ? static_cast<int>(index->size()) : 0;
  return kBlockOk;
}

int CZyAlarmMsgDataBlock::GetRecordOfKind(uint8_t kind, int k, SZyEventRecord& record, std::string_view* text) const {
  if (!View()) return kBlockBadArgument;
  const auto* index = IndexOfKind(kind);
  if (!index || k < 0 || static_cast<size_t>(k) >= index->size()) return kBlockIndex;
  const uint8_t* p = Body() + static_cast<size_t>((*index)[static_cast<size_t>(k)]) * recordSize_;
  record.scan = LoadLE32(p + 4);
  record.written = LoadZyDateTime(p + 8);
  record.kind = p[16];
  record.level = p[17];
  record.event = p[18];
  record.type = p[19];
  record.channel = {LoadLE16(p + 20), LoadLE16(p + 22)};
  if (text) {
    // The text and its NUL must fit both the text buffer the information names and the record.
    const size_t field = std::min<uint64_t>(textSize_, recordSize_ - kHeadSize);
    const void* nul = field ? std::memchr(p + kHeadSize, '\0', field) : nullptr;
    if (!nul) return kBlockBadArgument;
    *text = std::string_view(reinterpret_cast<const char*>(p + kHeadSize),
                             static_cast<size_t>(static_cast<const uint8_t*>(nul) - (p + kHeadSize)));
  }
  return kBlockOk;
}

// --- batch information -----------------------------------------------------------------------

std::span<const SNktField> CZyBatchInfoBlock::FixedFields() const { return kBatchInfoFields; }

int CZyBatchInfoBlock::GetLotDigits(int& digits) const {
  const uint8_t* v = View();
  if (!v) return kBlockBadArgument;
  digits = v[0];
  return kBlockOk;
}

int CZyBatchInfoBlock::GetTextLength(int& length) const {
  const uint8_t* v = View();
  if (!v) return kBlockBadArgument;
  length = v[1];
  return kBlockOk;
}

int CZyBatchInfoBlock::GetLotNumber(uint32_t& lot) const {
  const uint8_t* v = View();
  if (!v) return kBlockBadArgument;
  lot = LoadLE32(v + 4);
  return kBlockOk;
}

int CZyBatchInfoBlock::Terminated(uint64_t offset, uint64_t width, std::string_view& text) const {
  const uint8_t* v = View();
  if (!v) return kBlockBadArgument;
  const uint64_t bytes = DataBytes();
  if (offset > bytes || width > bytes - offset) return kBlockBadArgument;
  const void* nul = width ? std::memchr(v + offset, '\0', static_cast<size_t>(width)) : nullptr;
  if (!nul) return kBlockBadArgument;
  text = NktTrimmedFieldText(v + offset, static_cast<size_t>(static_cast<const uint8_t*>(nul) - (v + offset)));
  return kBlockOk;
}

int CZyBatchInfoBlock::PrintoutText(uint64_t area, int set, int line, std::string_view& text) const {
  const uint8_t* v = View();
  if (!v) return kBlockBadArgument;
  if (set < 0 || set > 1 || line < 0 || line > 4) return kBlockIndex;
  const uint64_t length = v[1];
  return Terminated(kFixedSize + area * length + static_cast<uint64_t>(set) * 5 * length +
                        static_cast<uint64_t>(line) * length,
                    length, text);
}

int CZyBatchInfoBlock::GetStartText(int set, int line, std::string_view& text) const {
  return PrintoutText(0, set, line, text);
}

int CZyBatchInfoBlock::GetEndText(int set, int line, std::string_view& text) const {
  return PrintoutText(10, set, line, text);
}

int CZyBatchInfoBlock::GetBatchName(std::string_view& name) const {
  const uint8_t* v = View();
  if (!v) return kBlockBadArgument;
  const uint64_t offset = kFixedSize + 20 * static_cast<uint64_t>(v[1]);
  const uint64_t bytes = DataBytes();
  if (offset > bytes) return kBlockBadArgument;
  return Terminated(offset, std::min<uint64_t>(kNameField, bytes - offset), name);
}

// --- data ------------------------------------------------------------------------------------

int CZyDataBlock::Decode(const uint8_t* key, int keyLength) {
  auto* dataInfo = MutableChild<CZyDataInfoBlock>(kZyDataInfoBlockId);
  auto* eventInfo = MutableChild<CZyAlarmMsgInfoBlock>(kZyAlarmMsgInfoBlockId);
  for (const auto& child : Children()) {
    if (auto* sample = dynamic_cast<CZySampleDataBlock*>(child.get())) {
      if (dataInfo) {
        const int r = dataInfo->Decode(key, keyLength);
        if (r != kBlockOk) return r;
      }
      sample->SetSources(scanInfo_, dataInfo);
    } else if (auto* events = dynamic_cast<CZyAlarmMsgDataBlock*>(child.get())) {
      if (eventInfo) {
        const int r = eventInfo->Decode(key, keyLength);
        if (r != kBlockOk) return r;
      }
      events->SetInfo(eventInfo);
    }
    const int r = child->Decode(key, keyLength);
    if (r != kBlockOk) return r;
  }
  return kBlockOk;
}

}  // namespace ost
