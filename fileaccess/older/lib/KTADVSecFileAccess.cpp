#include "fileaccess/older/lib/KTADVSecFileAccess.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <new>

#include "foundation/BlockScrambler.h"
#include "platform/FileBytes.h"

namespace ost {
namespace {

bool InRange(int64_t index, int64_t count) { return index >= 0 && index < count; }

void FillFileHeader(const CKTADataBlock& data, SKtaFileHeaderInfo* header) {
  const KtaImageView view = data.View();
  const KtaDataHeader h = view.Header();
  const KtaSampleInfo info = view.SampleInfo();
  *header = SKtaFileHeaderInfo{};
  KtaFillHeaderValues(h, header);
  header->firstSample = info.firstSample;
  header->lastSample = info.lastSample;
  header->startTime = info.startTime;
  header->lastTime = info.lastTime;
  header->fileKindFlags = KtaFileKindFlags(0x03000002, h.dataKind, h.modelCode);
}

}  // namespace

CKTADVSecFileAccess::CKTADVSecFileAccess() = default;

CKTADVSecFileAccess::~CKTADVSecFileAccess() = default;

template <class T>
int32_t CKTADVSecFileAccess::Need(uint32_t id, T*& block) const {
  block = nullptr;
  if (state_ == kClosed) return kKtaNotEditing;
  block = contents_.BlockOf<T>(id);
  return block ? kKtaOk : kKtaNoBlock;
}

int64_t CKTADVSecFileAccess::Now() const { return clock_ ? clock_() : static_cast<int64_t>(std::time(nullptr)); }

int32_t CKTADVSecFileAccess::ReadFile(std::span<const uint8_t> bytes) {
  if (const int r = contents_.Read(bytes); r != 0) return r;
  languageCode_ = 0;
  if (auto* data = contents_.BlockOf<CKTADataBlock>(kKtaDataBlockId)) languageCode_ = data->View().LanguageCode();
  return kKtaOk;
}

int32_t CKTADVSecFileAccess::Open(const char16_t* path) {
  if (state_ != kClosed) return kKtaAlreadyOpen;
  if (path == nullptr) return kKtaCannotOpen;
  std::vector<uint8_t> bytes;
  // Taken before the read, so that a save made while the file is read shows at the next edit.
  SFileIdentity identity;
  GetFileIdentity(path, identity);
  try {
    switch (ReadFileBytes(path, bytes)) {
      case ReadFileResult::ok: break;
      case ReadFileResult::cannotOpen: return kKtaCannotOpen;
      default: return kKtaFileFailure;
    }
  } catch (const std::bad_alloc&) {
    return kKtaFileFailure;
  }
  if (const int32_t r = ReadFile(bytes); r != 0) return r;
  path_ = CString(path);
  size_ = bytes.size();
  readIdentity_ = identity;
  state_ = kLoaded;
  return kKtaOk;
}

int32_t CKTADVSecFileAccess::ReadHeaderValues(std::span<const uint8_t> bytes, SKtaFileHeaderInfo* header) {
  CKTADVSecuredFile contents;
  if (const int r = contents.Read(bytes, KtaBlockRead::ValuesOnly); r != 0) return r;
  const auto* data = contents.BlockOf<CKTADataBlock>(kKtaDataBlockId);
  if (!data) return kKtaNoBlock;
  FillFileHeader(*data, header);
  return kKtaOk;
}

int32_t CKTADVSecFileAccess::OpenBytes(std::span<const uint8_t> bytes) {
  if (state_ != kClosed) return kKtaAlreadyOpen;
  if (const int32_t r = ReadFile(bytes); r != 0) return r;
  path_.Empty();
  size_ = bytes.size();
  readIdentity_ = SFileIdentity{};
  state_ = kLoaded;
  return kKtaOk;
}

// --- data ---------------------------------------------------------------------------------------

int32_t CKTADVSecFileAccess::GetFileHeader(SKtaFileHeaderInfo* header) {
  CKTADataBlock* data;
  if (const int32_t r = NeedData(data); r != 0) return r;
  FillFileHeader(*data, header);
  return kKtaOk;
}

int32_t CKTADVSecFileAccess::GetDeviceInfo(SKtaDeviceInfo* info) {
  CKTADataBlock* data;
  if (const int32_t r = NeedData(data); r != 0) return r;
  const KtaDataHeader h = data->View().Header();
  *info = SKtaDeviceInfo{};
  KtaCopyText(KtaModelName(h.modelCode, false), info->modelName, sizeof info->modelName);
  KtaFillDeviceValues(h, info);
  info->fourthValue = h.valueE;
  info->damaged = contents_.Damaged() ? 1 : 0;
  return kKtaOk;
}

int32_t CKTADVSecFileAccess::GetChannelCounts(SKtaChannelCounts* counts) {
  CKTADataBlock* data;
  if (const int32_t r = NeedData(data); r != 0) return r;
  const KtaImageLayout& l = data->Layout();
  *counts = {static_cast<int32_t>(l.channelCount), l.measured, l.computed, l.external};
  return kKtaOk;
}

int32_t CKTADVSecFileAccess::GetGroupCounts(SKtaGroupCounts* counts) {
  CKTADataBlock* data;
  if (const int32_t r = NeedData(data); r != 0) return r;
  *counts = {static_cast<int32_t>(data->Layout().groupCount), static_cast<int32_t>(data->Layout().placesPerGroup)};
  return kKtaOk;
}

int32_t CKTADVSecFileAccess::GetStartStopInfo(SKtaStartStopInfo* info) {
  CKTADataBlock* data;
  if (const int32_t r = NeedData(data); r != 0) return r;
  KtaFillStartStop(data->View().Batch(), info);
  return kKtaOk;
}

int32_t CKTADVSecFileAccess::GetBatchInfo(SKtaBatchInfo* info) {
  CKTADataBlock* data;
  if (const int32_t r = NeedData(data); r != 0) return r;
  KtaFillBatchInfo(data->View().Batch(), info);
  return kKtaOk;
}

int32_t CKTADVSecFileAccess::GetTextFieldCount() {
  CKTADataBlock* data;
  if (NeedData(data) != 0) return 1;
  const KtaImageLayout& l = data->Layout();
  const int32_t records = l.textFields.present() ? static_cast<int32_t>(l.textFieldRecords) : 0;
  return std::max(records, kKtaBatchTextFields);
}

bool CKTADVSecFileAccess::TextField(const CKTADataBlock& data, int32_t index, KtaTextField* field) const {
  const KtaImageLayout& l = data.Layout();
  if (l.textFields.present() && InRange(index, l.textFieldRecords)) {
    *field = data.View().SectionTextField(static_cast<uint32_t>(index));
    return true;
  }
  if (!InRange(index, kKtaBatchTextFields)) return false;
  *field = data.View().Batch().textFields[size_t(index)];
  return true;
}

int32_t CKTADVSecFileAccess::GetTextFieldRecord(int32_t index, SKtaTextFieldRecord* out) {
  CKTADataBlock* data;
  if (const int32_t r = NeedData(data); r != 0) return r;
  KtaTextField field;
  if (!TextField(*data, index, &field)) return kKtaNoItem;
  KtaFillTextFieldRecord(field, out);
  return kKtaOk;
}

int32_t CKTADVSecFileAccess::GetTextField(int32_t index, SKtaTextField* out) {
  CKTADataBlock* data;
  if (const int32_t r = NeedData(data); r != 0) return r;
  KtaTextField field;
  if (!TextField(*data, index, &field)) return kKtaNoItem;
  KtaFillTextField(field, out);
  return kKtaOk;
}

int32_t CKTADVSecFileAccess::GetBatchCommentCount() {
  CKTADataBlock* data;
  return NeedData(data) != 0 ? 1 : kKtaBatchComments;
}

int32_t CKTADVSecFileAccess::GetBatchCommentRecord(int32_t index, SKtaBatchCommentRecord* out) {
  CKTADataBlock* data;
  if (const int32_t r = NeedData(data); r != 0) return r;
  if (!InRange(index, kKtaBatchComments)) return kKtaNoItem;
  KtaFillBatchCommentRecord(data->View().Batch().comments[size_t(index)], out);
  return kKtaOk;
}

int32_t CKTADVSecFileAccess::GetBatchComment(int32_t index, SKtaBatchComment* out) {
  CKTADataBlock* data;
  if (const int32_t r = NeedData(data); r != 0) return r;
  if (!InRange(index, kKtaBatchComments)) return kKtaNoItem;
  KtaFillBatchComment(data->View().Batch().comments[size_t(index)], out);
  return kKtaOk;
}

int32_t CKTADVSecFileAccess::GetSampleInfo(SKtaSampleInfo* out) {
  CKTADataBlock* data;
  if (const int32_t r = NeedData(data); r != 0) return r;
  const KtaImageView view = data->View();
  const KtaSampleInfo info = view.SampleInfo();
  KtaFillSampleInfo(info, view.SampleTime(KtaSampleDistance(info.referenceSample, info.firstSample)),
                    static_cast<int32_t>(data->Layout().alarmCount), out);
  return kKtaOk;
}

int32_t CKTADVSecFileAccess::GetMessageCount(int32_t* count) {
  CKTADataBlock* data;
  if (const int32_t r = NeedData(data); r != 0) return r;
  *count = static_cast<int32_t>(data->Layout().messagesInUse);
  return kKtaOk;
}

int32_t CKTADVSecFileAccess::GetMessage(int32_t index, SKtaMessage* out) {
  CKTADataBlock* data;
  if (const int32_t r = NeedData(data); r != 0) return r;
  if (!InRange(index, data->Layout().messagesInUse)) return kKtaNoItem;
  const KtaImageView view = data->View();
  const KtaMessageRecord m = view.Message(static_cast<uint32_t>(index));
  KtaFillMessage(m, view.SampleInfo().firstSample, view.AllGroupsMask(), view.AbsoluteSampleTime(m.sample), out);
  return kKtaOk;
}

int32_t CKTADVSecFileAccess::GetMessageEx(int32_t index, SKtaMessage* out) { return GetMessage(index, out); }

int32_t CKTADVSecFileAccess::GetGroupInfo(int32_t group, SKtaGroupInfo* info) {
  CKTADataBlock* data;
  if (const int32_t r = NeedData(data); r != 0) return r;
  if (!InRange(group, data->Layout().groupCount)) return kKtaNoItem;
  KtaFillGroupInfo(data->View().Group(static_cast<uint32_t>(group)), data->Layout().placesPerGroup, info);
  return kKtaOk;
}

int32_t CKTADVSecFileAccess::GetGroupChannel(int32_t group, int32_t place, SKtaGroupChannel* out) {
  CKTADataBlock* data;
  if (const int32_t r = NeedData(data); r != 0) return r;
  const KtaImageLayout& l = data->Layout();
  if (!InRange(group, l.groupCount) || !InRange(place, l.placesPerGroup)) return kKtaNoItem;
  const KtaImageView view = data->View();
  const KtaGroupRecord g = view.Group(static_cast<uint32_t>(group));
  const int16_t number = g.places[size_t(place)];
  const int32_t position = number == -1 ? -1 : view.FindChannel(number);
  KtaChannelRecord c;
  if (position >= 0) c = view.Channel(static_cast<uint32_t>(position));
  KtaFillGroupChannel(position >= 0 ? &c : nullptr, g, position, out);
  return kKtaOk;
}

int32_t CKTADVSecFileAccess::GetChannelInfo(int32_t channel, SKtaChannelInfo* info) {
  CKTADataBlock* data;
  if (const int32_t r = NeedData(data); r != 0) return r;
  if (!InRange(channel, data->Layout().channelCount)) return kKtaNoItem;
  KtaFillChannelInfo(data->View().Channel(static_cast<uint32_t>(channel)), info);
  return kKtaOk;
}

int32_t CKTADVSecFileAccess::ReadChannelValues(int32_t channel, int32_t first, int32_t which, int32_t count,
                                               uint8_t* values, int64_t* seconds, int32_t* milliseconds, bool exact) {
  CKTADataBlock* data;
  if (const int32_t r = NeedData(data); r != 0) return r;
  const KtaImageLayout& l = data->Layout();
  if (first < 0 || count < 0 || int64_t{first} + count > int64_t{l.sampleCount}) return kKtaNoItem;
  const KtaImageView view = data->View();
  KtaChannelRecord c{};
  if (values != nullptr) {
    if (!InRange(channel, l.channelCount)) return kKtaNoItem;
    c = view.Channel(static_cast<uint32_t>(channel));
  }
  const uint32_t half = view.Header().valuePairs() && which == 1 ? 1 : 0;
  if (!view.ReadSamples(uint32_t(first), uint32_t(count), half, c.width(), uint32_t(uint16_t(c.valueOffset)), values,
                        exact ? seconds : nullptr, exact ? milliseconds : nullptr))
    return kKtaNoItem;
  if (!exact && count > 0) {
    const SKtaTime t = view.SampleTime(first);
    if (seconds) seconds[0] = t.seconds;
    if (milliseconds) milliseconds[0] = t.milliseconds;
  }
  return kKtaOk;
}

int32_t CKTADVSecFileAccess::ReadAlarmStatus(int32_t channel, int32_t first, int32_t count, uint8_t* bytes) {
  CKTADataBlock* data;
  if (const int32_t r = NeedData(data); r != 0) return r;
  const KtaImageLayout& l = data->Layout();
  if (!InRange(channel, l.channelCount)) return kKtaNoItem;
  if (first < 0 || count < 0 || int64_t{first} + count > int64_t{l.sampleCount}) return kKtaNoItem;
  const KtaImageView view = data->View();
  KtaAlarmStatus(view, static_cast<uint32_t>(channel), view.ChannelNumber(static_cast<uint32_t>(channel)), first, count,
                 bytes);
  return kKtaOk;
}

int32_t CKTADVSecFileAccess::GetAlarm(int32_t index, SKtaAlarm* out) {
  CKTADataBlock* data;
  if (const int32_t r = NeedData(data); r != 0) return r;
  if (!InRange(index, data->Layout().alarmCount)) return kKtaNoItem;
  const KtaImageView view = data->View();
  const KtaAlarmRecord a = view.Alarm(static_cast<uint32_t>(index));
  KtaFillAlarm(a, a.channel == -1 ? -1 : view.FindChannel(a.channel), view.SampleInfo().firstSample, out);
  return kKtaOk;
}

namespace {

// Whether the data image has the channel-text section `span` of the layout.
int32_t HasChannelTexts(CKTADataBlock* data, KtaSpan KtaImageLayout::*span, int32_t* flag) {
  *flag = (data->Layout().*span).present() ? 1 : 0;
  return *flag ? kKtaOk : kKtaNoBlock;
}

// The channel's text of `kind` in the section `span`, at most `width` characters, terminated.
int32_t ChannelText(CKTADataBlock* data, KtaSpan KtaImageLayout::*span, uint32_t kind, int32_t channel, size_t width,
                    char* text) {
  if (!(data->Layout().*span).present()) return kKtaNoBlock;
  if (!InRange(channel, data->Layout().channelCount)) return kKtaNoItem;
  std::string found;
  if (!data->View().ChannelText(kind, data->View().ChannelNumber(uint32_t(channel)), width, found)) return kKtaNoItem;
  KtaCopyText(found, text, width + 1);
  return kKtaOk;
}

}  // namespace

int32_t CKTADVSecFileAccess::HasChannelAltNames(int32_t* flag) {
  CKTADataBlock* data;
  if (const int32_t r = NeedData(data); r != 0) return r;
  return HasChannelTexts(data, &KtaImageLayout::altNames, flag);
}

int32_t CKTADVSecFileAccess::GetChannelAltName(int32_t channel, char text[17]) {
  CKTADataBlock* data;
  if (const int32_t r = NeedData(data); r != 0) return r;
  return ChannelText(data, &KtaImageLayout::altNames, kKtaChannelAltNamesKind, channel, 16, text);
}

int32_t CKTADVSecFileAccess::HasChannelComments(int32_t* flag) {
  CKTADataBlock* data;
  if (const int32_t r = NeedData(data); r != 0) return r;
  return HasChannelTexts(data, &KtaImageLayout::comments, flag);
}

int32_t CKTADVSecFileAccess::GetChannelComment(int32_t channel, char text[33]) {
  CKTADataBlock* data;
  if (const int32_t r = NeedData(data); r != 0) return r;
  return ChannelText(data, &KtaImageLayout::comments, kKtaChannelCommentsKind, channel, 32, text);
}

int32_t CKTADVSecFileAccess::GetFreeText(std::vector<uint8_t>* text) {
  CKTADataBlock* data;
  if (const int32_t r = NeedData(data); r != 0) return r;
  if (!data->Layout().freeText.present()) return kKtaNoBlock;
  *text = data->View().FreeText();
  return kKtaOk;
}

int32_t CKTADVSecFileAccess::GetExtraValue(int32_t index, uint32_t* value) {
  CKTADataBlock* data;
  if (const int32_t r = NeedData(data); r != 0) return r;
  if (!data->Layout().fourValues.present()) return kKtaNoBlock;
  if (!InRange(index, 4)) return kKtaNoItem;
  *value = data->View().FourValue(static_cast<uint32_t>(index)) & 0x00FFFFFF;
  return kKtaOk;
}

int32_t CKTADVSecFileAccess::GetExtraSampleNumber(int64_t* number) {
  CKTADataBlock* data;
  if (const int32_t r = NeedData(data); r != 0) return r;
  *number = data->View().SampleInfo().extraSample;
  return kKtaOk;
}

// --- editing ------------------------------------------------------------------------------------

int32_t CKTADVSecFileAccess::BeginEdit() {
  if (state_ == kEditing) return kKtaOk;
  if (state_ == kClosed) return kKtaNoItem;
  if (path_.IsEmpty() || !editFile_.Open(path_, CFile::modeReadWrite | CFile::shareDenyWrite)) return kKtaCannotOpen;
  const uint64_t length = editFile_.GetLength();
  SFileIdentity identity;
  const bool known = GetFileIdentity(editFile_, identity);
  if (length > size_ || (known && identity != readIdentity_)) {
    // The recorder appended to the file since it was read, or another program saved it (a
    // signature of its own): read it again first, so that the save keeps what it holds.
    std::vector<uint8_t> bytes;
    int32_t result = 0;
    try {
      bytes.resize(length);
      size_t got = 0;
      editFile_.Seek(0, CFile::begin);
      while (got < bytes.size()) {
        const uint32_t n =
            editFile_.Read(bytes.data() + got, static_cast<uint32_t>(std::min<size_t>(bytes.size() - got, 1u << 30)));
        if (n == 0) break;
        got += n;
      }
      result = got == bytes.size() ? ReadFile(bytes) : kKtaFileFailure;
    } catch (const std::bad_alloc&) {
      result = kKtaFileFailure;
    }
    if (result != 0) {
      editFile_.Close();
      contents_.Forget();
      state_ = kClosed;
      return result;
    }
    size_ = length;
    readIdentity_ = identity;
  }
  state_ = kEditing;
  return kKtaOk;
}

int32_t CKTADVSecFileAccess::WriteBack() {
  CAtomicFile out;
  bool flushInjected = false;
  if (failureHook_)
    out.SetFailureHook([&](CAtomicFile::Step step) {
      const bool fail = failureHook_(step);
      if (fail && step == CAtomicFile::Step::Flush) flushInjected = true;
      return fail;
    });
  if (!out.Begin(path_)) return kKtaNoItem;
  const uint32_t key = contents_.Key() != 0 ? BlockScrambleKeyFromTime() : 0;
  const std::vector<uint8_t> bytes = contents_.Serialize(key);
  for (size_t at = 0; at < bytes.size();) {
    const uint32_t n = static_cast<uint32_t>(std::min<size_t>(bytes.size() - at, 1u << 30));
    if (!out.Write(bytes.data() + at, n)) return kKtaFileFailure;
    at += n;
  }
  if (!flushInjected && !out.File().Flush()) return kKtaFileFailure;
  // The new file becomes the one read: its identity is taken before it replaces the old one.
  SFileIdentity written;
  const bool knownWritten = GetFileIdentity(out.File(), written);
  editFile_.Close();
  if (!out.Commit()) return flushInjected ? kKtaFileFailure : kKtaNoItem;
  // The file now holds the new key and CRCs; take its contents as they are stored.
  ReadFile(bytes);
  size_ = bytes.size();
  readIdentity_ = knownWritten ? written : SFileIdentity{};
  return kKtaOk;
}

int32_t CKTADVSecFileAccess::EndEdit() {
  if (state_ != kEditing) return kKtaNoItem;
  if (contents_.AnyModified()) {
    if (const int32_t r = WriteBack(); r != 0) {
      editFile_.Close();
      contents_.Forget();
      state_ = kClosed;
      return r;
    }
    contents_.ClearModified();
  }
  editFile_.Close();
  state_ = kLoaded;
  return kKtaOk;
}

// --- security blocks ----------------------------------------------------------------------------

int32_t CKTADVSecFileAccess::GetHeaderBlockValue(uint32_t* value) {
  CKTAHeaderBlock* block;
  if (const int32_t r = Need(kKtaHeaderBlockId, block); r != 0) return r;
  *value = block->Value();
  return kKtaOk;
}

int32_t CKTADVSecFileAccess::GetUserCount(int32_t* count) {
  CKTALoginBlock* block;
  if (const int32_t r = Need(kKtaLoginBlockId, block); r != 0) return r;
  *count = block->Count();
  return kKtaOk;
}

int32_t CKTADVSecFileAccess::GetUserEx(int32_t index, SKtaUser* user) { return GetUser(index, user); }

int32_t CKTADVSecFileAccess::GetUser(int32_t index, SKtaUser* user) {
  CKTALoginBlock* block;
  if (const int32_t r = Need(kKtaLoginBlockId, block); r != 0) return r;
  return block->User(index, user) ? kKtaOk : kKtaBadUser;
}

int32_t CKTADVSecFileAccess::ClearUserLock(int32_t index) {
  if (state_ != kEditing) return kKtaNotEditing;
  CKTALoginBlock* block;
  if (const int32_t r = Need(kKtaLoginBlockId, block); r != 0) return r;
  return block->ClearLock(index) ? kKtaOk : kKtaBadUser;
}

int32_t CKTADVSecFileAccess::ClearUserPermission(int32_t index) {
  if (state_ != kEditing) return kKtaNotEditing;
  CKTALoginBlock* block;
  if (const int32_t r = Need(kKtaLoginBlockId, block); r != 0) return r;
  return block->ClearPermission(index) ? kKtaOk : kKtaBadUser;
}

int32_t CKTADVSecFileAccess::GetOperationLogCount(int32_t* count) {
  CKTALogBlock* block;
  if (const int32_t r = Need(kKtaLogBlockId, block); r != 0) return r;
  *count = block->Count();
  return kKtaOk;
}

int32_t CKTADVSecFileAccess::GetOperationLog(int32_t index, SKtaLogEntry* entry) {
  CKTALogBlock* block;
  if (const int32_t r = Need(kKtaLogBlockId, block); r != 0) return r;
  return block->Entry(index, entry) ? kKtaOk : kKtaBadLogEntry;
}

int32_t CKTADVSecFileAccess::GetOperationLogDetail(int32_t index, int32_t detail, SKtaLogDetail* out) {
  CKTALogBlock* block;
  if (const int32_t r = Need(kKtaLogBlockId, block); r != 0) return r;
  return block->Continuation(index, detail, out) ? kKtaOk : kKtaBadLogEntry;
}

int32_t CKTADVSecFileAccess::AddOperationLog(uint32_t type, const char* user, const uint8_t* detail,
                                             int32_t detailLength) {
  if (state_ != kEditing) return kKtaNotEditing;
  CKTALogBlock* block;
  if (const int32_t r = Need(kKtaLogBlockId, block); r != 0) return r;
  block->Append(type, user, detail, detailLength, {Now(), 0});
  return kKtaOk;
}

int32_t CKTADVSecFileAccess::GetSignatureCount(int32_t* count) {
  CKTASigninBlock* block;
  if (const int32_t r = Need(kKtaSigninBlockId, block); r != 0) return r;
  *count = block->Count();
  return kKtaOk;
}

int32_t CKTADVSecFileAccess::GetSignature(int32_t entry, SKtaSignature* signature) {
  CKTASigninBlock* block;
  if (const int32_t r = Need(kKtaSigninBlockId, block); r != 0) return r;
  return block->Entry(entry, signature) ? kKtaOk : kKtaBadSignature;
}

int32_t CKTADVSecFileAccess::AddSignature(int32_t entry, int32_t result, int64_t seconds, const char* name,
                                          const char* comment) {
  if (state_ != kEditing) return kKtaNotEditing;
  CKTASigninBlock* block;
  if (const int32_t r = Need(kKtaSigninBlockId, block); r != 0) return r;
  if (!InRange(entry, block->Count())) return kKtaBadSignature;
  if (block->ResultOf(entry) != -1) return kKtaAlreadySigned;
  block->Sign(entry, result, seconds, name, comment);
  return kKtaOk;
}

int32_t CKTADVSecFileAccess::IsUserCheckOn(int32_t* flag) {
  CKTAMgrBlock* block;
  if (const int32_t r = Need(kKtaMgrBlockId, block); r != 0) return r;
  *flag = block->UserCheckOn();
  return kKtaOk;
}

int32_t CKTADVSecFileAccess::IsLoginServerOn(int32_t* flag) {
  CKTAMgrBlock* block;
  if (const int32_t r = Need(kKtaMgrBlockId, block); r != 0) return r;
  *flag = block->LoginServerOn();
  return kKtaOk;
}

int32_t CKTADVSecFileAccess::GetLoginSetting(uint32_t* value) {
  CKTAMgrBlock* block;
  if (const int32_t r = Need(kKtaMgrBlockId, block); r != 0) return r;
  *value = block->LoginSetting();
  return kKtaOk;
}

int32_t CKTADVSecFileAccess::GetLoginServerTexts(std::string* first, std::string* second) {
  CKTAMgrBlock* block;
  if (const int32_t r = Need(kKtaMgrBlockId, block); r != 0) return r;
  *first = block->ServerText1();
  *second = block->ServerText2();
  return kKtaOk;
}

int32_t CKTADVSecFileAccess::GetLoginText(std::string* text) {
  CKTAMgrBlock* block;
  if (const int32_t r = Need(kKtaMgrBlockId, block); r != 0) return r;
  *text = block->LoginText();
  return kKtaOk;
}

int32_t CKTADVSecFileAccess::GetLoginOption(uint32_t* value) {
  CKTAMgrBlock* block;
  if (const int32_t r = Need(kKtaMgrBlockId, block); r != 0) return r;
  *value = block->LoginOption();
  return kKtaOk;
}

int32_t CKTADVSecFileAccess::GetPasswordServerCount(int32_t* count) {
  CKTAMgrBlock* block;
  if (const int32_t r = Need(kKtaMgrBlockId, block); r != 0) return r;
  *count = block->PasswordServerCount();
  return kKtaOk;
}

int32_t CKTADVSecFileAccess::GetPasswordServer(int32_t index, SKtaPasswordServer* server) {
  CKTAMgrBlock* block;
  if (const int32_t r = Need(kKtaMgrBlockId, block); r != 0) return r;
  return block->PasswordServer(index, server) ? kKtaOk : kKtaBadPasswordServer;
}

int32_t CKTADVSecFileAccess::GetSettingsIdentity(SKtaSettingsIdentity* identity) {
  CKTACfgHeaderBlock* header;
  CKTAConfigBlock* config;
  if (const int32_t r = Need(kKtaCfgHeaderBlockId, header); r != 0) return r;
  if (const int32_t r = Need(kKtaConfigBlockId, config); r != 0) return r;
  *identity = SKtaSettingsIdentity{};
  identity->configId = header->ConfigId();
  KtaCopyText(config->Name(), identity->name, sizeof identity->name);
  return kKtaOk;
}

int32_t CKTADVSecFileAccess::GetConfigSize(int32_t* size) {
  CKTAConfigBlock* block;
  if (const int32_t r = Need(kKtaConfigBlockId, block); r != 0) return r;
  *size = static_cast<int32_t>(block->Data().size());
  return kKtaOk;
}

int32_t CKTADVSecFileAccess::GetConfigData(int32_t* size, uint8_t* buffer) {
  CKTAConfigBlock* block;
  if (const int32_t r = Need(kKtaConfigBlockId, block); r != 0) return r;
  const size_t n = std::min<size_t>(block->Data().size(), *size < 0 ? 0 : size_t(*size));
  if (n) std::memcpy(buffer, block->Data().data(), n);
  *size = static_cast<int32_t>(n);
  return kKtaOk;
}

}  // namespace ost
