#include "fileaccess/older/lib/KTAFile.h"

#include <cstring>
#include <new>

#include "platform/FileBytes.h"

namespace ost {
namespace {

int32_t CodeOfFault(KtaWalkResult r) {
  switch (r.fault) {
    case KtaImageFault::None: return kKtaFileOk;
    case KtaImageFault::Short: return kKtaFileReadFailure;
    case KtaImageFault::ChannelNumber: return kKtaFileNoChannel;
    default: break;
  }
  switch (r.section) {
    case KtaSection::DataHeader: return r.fault == KtaImageFault::Version ? kKtaFileHeaderVersion : kKtaFileBadHeader;
    case KtaSection::ChannelTable: return kKtaFileChannelVersion;
    case KtaSection::GroupTable: return kKtaFileGroupVersion;
    case KtaSection::MessageTable: return kKtaFileMessageVersion;
    case KtaSection::BatchRecord: return kKtaFileBatchVersion;
    case KtaSection::Optional: return kKtaFileOptionalVersion;
    case KtaSection::SampleInfo: return kKtaFileSampleInfoVersion;
    case KtaSection::AlarmTable: return kKtaFileAlarmVersion;
    case KtaSection::SampleData: return kKtaFileSampleDataVersion;
  }
  return kKtaFileReadFailure;
}

}  // namespace

CKTAFile::CKTAFile() { map_.fill(-1); }

CKTAFile::~CKTAFile() = default;

int32_t CKTAFile::Open(const char16_t* path, bool headerOnly) {
  std::vector<uint8_t> bytes;
  try {
    switch (ReadFileBytes(path, bytes)) {
      case ReadFileResult::ok: break;
      case ReadFileResult::cannotOpen: return kKtaFileCannotOpen;
      default: return kKtaFileReadFailure;
    }
  } catch (const std::bad_alloc&) {
    return kKtaFileReadFailure;
  }
  return OpenBytes(std::move(bytes), headerOnly);
}

void CKTAFile::StartOpen(bool headerOnly) {
  CloseFile();
  layout_ = KtaImageLayout{};
  map_.fill(-1);
  crcError_ = 0;
  listRecords_.clear();
  alarmTable_.clear();
  headerOnly_ = headerOnly;
}

int32_t CKTAFile::OpenBytes(std::vector<uint8_t> bytes, bool headerOnly) {
  StartOpen(headerOnly);
  bytes_ = std::move(bytes);
  if (const int32_t r = CheckBytes(bytes_, headerOnly, layout_, big_, form_); r != kKtaFileOk) return r;
  FinishOpen();
  return kKtaFileOk;
}

int32_t CKTAFile::OpenHeaderLead(std::span<const uint8_t> bytes) {
  StartOpen(true);
  bytes_.clear();
  if (const int32_t r = CheckBytes(bytes, true, layout_, big_, form_); r != kKtaFileOk) return r;
  // The walk stopped at the end of the sample information: nothing past it is read.
  bytes_.assign(bytes.begin(),
                bytes.begin() + static_cast<ptrdiff_t>(layout_.sampleInfo.offset + layout_.sampleInfo.size));
  FinishOpen();
  return kKtaFileOk;
}

void CKTAFile::FinishOpen() {
  const KtaImageView view = View();
  for (uint32_t i = 0; i < layout_.channelCount; ++i) {
    const int number = view.ChannelNumber(i);
    if (number >= 0 && number < static_cast<int>(map_.size())) map_[number] = static_cast<int16_t>(i);
  }
  CheckCrcs();
  if (!headerOnly_) LoadAlarms();
  open_ = true;
}

void CKTAFile::CloseFile() { open_ = false; }

int32_t CKTAFile::CheckBytes(std::span<const uint8_t> bytes, bool headerOnly, KtaImageLayout& layout, bool& big,
                             KtaTimeForm& form) {
  big = bytes.size() > 6 && bytes[6] != 0;
  const KtaWalkResult walk = WalkKtaImage(bytes, big, KtaImageRules{false, headerOnly}, layout);
  if (!walk.ok()) return CodeOfFault(walk);
  // The time form is read from the header, whatever form the view is made with.
  form = KtaImageView(bytes, layout, big, KtaTimeForm::Epoch).StoredTimeForm();
  return kKtaFileOk;
}

void CKTAFile::CheckCrcs() {
  // Each section is taken by value: dropping the logarithmic-scale table changes the layout
  // being walked.
  ForEachKtaCrcSection(layout_, [this](KtaSpan s) {
    if (KtaSectionCrcMatches(bytes_, s)) return;
    crcError_ = kKtaFileCrcError;
    // A logarithmic-scale table that fails its CRC is not used.
    if (s.offset == layout_.logScale.offset && layout_.logScale.present()) layout_.logScale = {};
  });
}

void CKTAFile::LoadAlarms() {
  const KtaImageView view = View();
  for (uint32_t i = 0; i < layout_.alarmCount; ++i) {
    const int channel = view.Alarm(i).channel;
    if (channel == -1 || FindChannel(channel) >= 0) listRecords_.push_back(i);
  }
  // The table drops its leading records from before the first sample; the lists keep them
  // as earlier records.
  const int64_t first = view.SampleInfo().firstSample;
  size_t skip = 0;
  while (skip < listRecords_.size() && view.Alarm(listRecords_[skip]).sample < first) ++skip;
  alarmTable_.assign(listRecords_.begin() + skip, listRecords_.end());
}

int32_t CKTAFile::GetDataHeader(KtaDataHeader* header) const {
  if (!open_) return kKtaFileMissing;
  *header = View().Header();
  return kKtaFileOk;
}

int32_t CKTAFile::GetModelName(char name[9]) const {
  KtaCopyText(KtaModelName(open_ ? View().Header().modelCode : 0, true), name, 9);
  return kKtaFileOk;
}

int32_t CKTAFile::GetChannelCount() const { return open_ ? static_cast<int32_t>(layout_.channelCount) : 0; }

int32_t CKTAFile::GetChannel(int32_t position, KtaChannelRecord* channel) const {
  if (position < 0 || position >= GetChannelCount()) return kKtaFileOutOfRange;
  *channel = View().Channel(static_cast<uint32_t>(position));
  return kKtaFileOk;
}

void CKTAFile::GetChannelKindCounts(int32_t* measured, int32_t* computed, int32_t* external) const {
  *measured = open_ ? layout_.measured : 0;
  *computed = open_ ? layout_.computed : 0;
  *external = open_ ? layout_.external : 0;
}

int32_t CKTAFile::FindChannel(int32_t number) const {
  if (number < 0 || number >= static_cast<int32_t>(map_.size())) return -1;
  return map_[number];
}

int32_t CKTAFile::GetGroupCount() const { return open_ ? static_cast<int32_t>(layout_.groupCount) : 0; }

int32_t CKTAFile::GetPlacesPerGroup() const { return open_ ? static_cast<int32_t>(layout_.placesPerGroup) : 0; }

int32_t CKTAFile::GetGroup(int32_t position, KtaGroupRecord* group) const {
  if (position < 0 || position >= GetGroupCount()) return kKtaFileOutOfRange;
  *group = View().Group(static_cast<uint32_t>(position));
  return kKtaFileOk;
}

uint64_t CKTAFile::GetGroupMask() const { return open_ ? View().AllGroupsMask() : 0; }

int32_t CKTAFile::GetMessageCount() const { return open_ ? static_cast<int32_t>(layout_.messagesInUse) : 0; }

int32_t CKTAFile::GetMessage(int32_t position, KtaMessageRecord* message) const {
  if (position < 0 || position >= GetMessageCount()) return kKtaFileOutOfRange;
  *message = View().Message(static_cast<uint32_t>(position));
  return kKtaFileOk;
}

int32_t CKTAFile::GetBatchRecord(KtaBatchRecord* batch) const {
  if (!open_) return kKtaFileMissing;
  *batch = View().Batch();
  return kKtaFileOk;
}

int32_t CKTAFile::GetTextFieldCount() const {
  return open_ && layout_.textFields.present() ? static_cast<int32_t>(layout_.textFieldRecords) : 0;
}

int32_t CKTAFile::GetTextField(int32_t index, KtaTextField* field) const {
  if (index < 0 || index >= GetTextFieldCount()) return kKtaFileMissing;
  *field = View().SectionTextField(static_cast<uint32_t>(index));
  return kKtaFileOk;
}

int32_t CKTAFile::GetFreeText(std::vector<uint8_t>* text) const {
  if (!open_ || !layout_.freeText.present()) return kKtaFileMissing;
  *text = View().FreeText();
  return kKtaFileOk;
}

bool CKTAFile::HasChannelComments() const { return open_ && layout_.comments.present(); }

bool CKTAFile::HasChannelAltNames() const { return open_ && layout_.altNames.present(); }

int32_t CKTAFile::GetChannelComment(int32_t position, char text[33]) const {
  if (position < 0 || position >= GetChannelCount()) return kKtaFileMissing;
  std::string found;
  if (!View().ChannelText(kKtaChannelCommentsKind, View().ChannelNumber(uint32_t(position)), 32, found))
    return kKtaFileMissing;
  KtaCopyText(found, text, 33);
  return kKtaFileOk;
}

int32_t CKTAFile::GetChannelAltName(int32_t position, char text[17]) const {
  if (position < 0 || position >= GetChannelCount()) return kKtaFileMissing;
  std::string found;
  if (!View().ChannelText(kKtaChannelAltNamesKind, View().ChannelNumber(uint32_t(position)), 16, found))
    return kKtaFileMissing;
  KtaCopyText(found, text, 17);
  return kKtaFileOk;
}

int32_t CKTAFile::GetFourValue(int32_t index, uint32_t* value) const {
  if (!open_ || index < 0 || index > 3 || !layout_.fourValues.present()) return kKtaFileMissing;
  const uint32_t v = View().FourValue(static_cast<uint32_t>(index));
  if (v == 0) return kKtaFileMissing;
  *value = v;
  return kKtaFileOk;
}

int32_t CKTAFile::FindLogScale(int32_t number, KtaLogScaleRecord* record) const {
  if (!HasLogScaleTable()) return kKtaFileMissing;
  const KtaImageView view = View();
  for (uint32_t i = 0; i < layout_.logScaleCount; ++i) {
    const KtaLogScaleRecord r = view.LogScale(i);
    if (r.channel == static_cast<uint32_t>(number)) {
      *record = r;
      return kKtaFileOk;
    }
  }
  return kKtaFileMissing;
}

bool CKTAFile::HasLogScaleTable() const { return open_ && layout_.logScale.present(); }

int32_t CKTAFile::GetSampleInfo(KtaSampleInfo* info) const {
  if (!open_) return kKtaFileMissing;
  *info = View().SampleInfo();
  return kKtaFileOk;
}

int32_t CKTAFile::GetAlarmCount() const { return static_cast<int32_t>(alarmTable_.size()); }

int32_t CKTAFile::GetAlarm(int32_t index, KtaAlarmRecord* alarm) const {
  if (!open_ || headerOnly_) return kKtaFileNoAlarmTable;
  if (index < 0 || index >= GetAlarmCount()) return kKtaFileOutOfRange;
  *alarm = View().Alarm(alarmTable_[static_cast<size_t>(index)]);
  return kKtaFileOk;
}

int32_t CKTAFile::GetStartStates(int32_t number) const {
  const int32_t position = FindChannel(number);
  return position < 0 ? 0 : View().StartStates(static_cast<uint32_t>(position));
}

std::vector<CKTAFile::Node> CKTAFile::AlarmList(int32_t position, int level) const {
  std::vector<Node> nodes;
  const KtaImageView view = View();
  const uint32_t first = static_cast<uint32_t>(view.SampleInfo().firstSample);
  for (uint32_t index : listRecords_) {
    const KtaAlarmRecord a = view.Alarm(index);
    if (a.event == 3) continue;
    bool member;
    if (a.channel == -1) {
      member = true;
    } else {
      const int bits = a.levelBits & 0x0F;
      member = FindChannel(a.channel) == position && (bits == 0x0F || bits == (1 << level));
    }
    if (member) nodes.push_back({static_cast<int32_t>(static_cast<uint32_t>(a.sample) - first), a.event});
  }
  return nodes;
}

int32_t CKTAFile::GetAlarmStatus(int32_t number, int32_t first, int32_t count, uint8_t* out) const {
  if (!open_) return kKtaFileMissing;
  if (first < 0 || count < 0 || int64_t{first} + count > int64_t{layout_.sampleCount}) return kKtaFileOutOfRange;
  const uint8_t start = static_cast<uint8_t>(GetStartStates(number));
  if (listRecords_.empty()) {
    std::memset(out, start, static_cast<size_t>(count));
    return kKtaFileOk;
  }
  const int32_t position = FindChannel(number);
  if (position < 0) return kKtaFileNoChannel;
  std::memset(out, 0, static_cast<size_t>(count));
  const bool pairs = (View().Header().dataKind & 2) != 0;
  for (int level = 0; level < 4; ++level) {
    const uint8_t bit = static_cast<uint8_t>(1u << level);
    const std::vector<Node> nodes = AlarmList(position, level);
    size_t cursor = 0;
    for (int32_t i = 0; i < count; ++i) {
      const int32_t s = first + i;
      bool on;
      if (nodes.empty()) {
        on = (start & bit) != 0;
      } else {
        while (cursor < nodes.size() && nodes[cursor].sample < s) ++cursor;
        if (cursor == nodes.size()) {
          on = nodes.back().event == 1;
        } else if (nodes[cursor].sample > s) {
          on = cursor > 0 ? nodes[cursor - 1].event == 1 : (start & bit) != 0;
        } else {
          on = false;
          for (; cursor < nodes.size() && nodes[cursor].sample == s; ++cursor)
            if (nodes[cursor].event == 1 || (nodes[cursor].event == 2 && pairs)) on = true;
        }
      }
      if (on) out[i] |= bit;
    }
  }
  return kKtaFileOk;
}

int32_t CKTAFile::ReadSamples(int32_t first, int32_t half, int32_t width, int32_t offset, int32_t count,
                              uint8_t* values, int64_t* seconds, int32_t* milliseconds) const {
  if (!open_) return kKtaFileReadFailure;
  if (first < 0 || count < 0 || int64_t{first} + count > int64_t{layout_.sampleCount}) return kKtaFileOutOfRange;
  if (half < 0 || offset < 0 || width < 0) return kKtaFileReadFailure;
  if (headerOnly_ || !layout_.samples.present()) return kKtaFileReadFailure;
  if (!View().ReadSamples(uint32_t(first), uint32_t(count), uint32_t(half), uint32_t(width), uint32_t(offset), values,
                          seconds, milliseconds))
    return kKtaFileReadFailure;
  return kKtaFileOk;
}

int32_t CKTAFile::ReadSampleValues(int32_t first, int32_t width, int32_t offset, int32_t count, uint8_t* values,
                                   int64_t* seconds, int32_t* milliseconds) const {
  return ReadSamples(first, 0, width, offset, count, values, seconds, milliseconds);
}

}  // namespace ost
