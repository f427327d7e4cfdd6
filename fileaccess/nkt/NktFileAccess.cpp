// Opening and closing, finding blocks, times and scans, and the file-level records of the NKT
// reader.
#include "fileaccess/nkt/NktFileAccess.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "fileaccess/ReaderHelpers.h"
#include "fileaccess/blocks/BlockFactory.h"
#include "fileaccess/blocks/BlockInput.h"
#include "fileaccess/blocks/HeaderThroughBlocks.h"
#include "fileaccess/blocks/SkippedBodyBlock.h"
#include "fileaccess/blocks/nkt/NktDataBlocks.h"
#include "fileaccess/blocks/nkt/NktEventBlocks.h"
#include "fileaccess/blocks/nkt/NktFileBlocks.h"
#include "fileaccess/blocks/nkt/NktGroupBlocks.h"
#include "fileaccess/blocks/nkt/NktLogBlocks.h"
#include "fileaccess/blocks/nkt/NktSigninBlocks.h"
#include "fileaccess/nkt/NktBlockRecords.h"
#include "fileaccess/nkt/NktCodeMappings.h"
#include "fileaccess/nkt/NktReaderParts.h"
#include "fileaccess/nkt/NktSecurityFileSerializeHelper.h"
#include "platform/CFile.h"

namespace ost {

using nkt::Mapped;
using nkt::Widen;

CNKTFileAccess::CNKTFileAccess() : rewrite_(std::make_unique<CNKTSecurityFileSerializeHelper>(*this)) {}

// Defined where the helper's full type is known, which unique_ptr needs in order to delete it.
CNKTFileAccess::~CNKTFileAccess() = default;

// --- opening --------------------------------------------------------------------------------

int32_t CNKTFileAccess::Open(const char16_t* path) {
  path_ = CString(path ? path : u"");
  auto file = std::make_shared<CFile>();
  if (!path || !file->Open(path, CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary)) {
    // A failed open also drops the blocks of the file that was open before.
    Close();
    return kFaCannotOpen;
  }
  // The blocks read their bodies straight from the file, each checked against the bytes that
  // remain of the length taken now. A large sample body is only passed over (its CRC checked)
  // and read again as its records are asked for: the file stays open while its blocks hold it,
  // and is closed before the answer otherwise. Its identity tells a later rewrite whether
  // another program saved the file meanwhile.
  SFileIdentity identity;
  // Taken before the file object is moved into the input below, after which it can no longer be
  // asked.
  GetFileIdentity(*file, identity);
  int32_t r = kFaOk;
  {
    CFileBlockInput input(std::move(file), samplesOnDemandFrom_);
    r = Parse(input, GetNktBlockFactory());
  }
  // A file that could not be read leaves an empty identity, never that of an earlier file.
  readIdentity_ = r == kFaOk ? identity : SFileIdentity{};
  // Threads are set only when asked for and when there is sample data; a piece size of 0 or less
  // takes the block's default.
  if (r == kFaOk && sampleReadThreads_ > 0)
    if (auto* data = FindBlockAs<CNKTDataBlock>(kNktDataBlockId); data && data->SampleData())
      data->SampleData()->SetReadThreads(
          sampleReadThreads_, sampleReadPieceBytes_ > 0 ? sampleReadPieceBytes_ : CNKTSampleDataBlock::kReadPieceBytes);
  return r;
}

int32_t CNKTFileAccess::OpenBytes(std::span<const uint8_t> bytes) {
  CMemoryBlockInput input(bytes);
  return Parse(input, GetNktBlockFactory());
}

namespace {

// The blocks a header read makes as the whole-file reader does: those GetFileHeader answers from,
// those that give the key, and the start/stop log, whose decoding can refuse a file. The bodies
// of all other single blocks, the samples among them, are passed over.
constexpr uint32_t kNktHeaderBlockIds[] = {
    kNktFileInfoBlockId,    kNktFileAttributeBlockId, kNktStartStopInfoBlockId,  kNktEncryptionInfoBlockId,
    kNktDataBlockId,        kNktTimeChangeBlockId,    kNktTimeChangeInfoBlockId, kNktTimeChangeDataBlockId,
    kNktDataInfoBlockId,    kNktDataScanInfoBlockId,  kNktStartStopLogId,        kNktStartStopLogInfoId,
    kNktStartStopLogDataId,
};

}  // namespace

// Uses the list above as the blocks to make. If GetFileHeader, or a method it calls, comes to read
// another block, that block's id has to join the list, or the header read will miss it.
int32_t CNKTFileAccess::OpenForHeader(CBlockInput& input) {
  CSkippingBlockFactory factory(kNktHeaderBlockIds, GetNktBlockFactory());
  return Parse(input, factory);
}

namespace {

// The blocks an information read passes over: the samples and the alarms, which grow with the
// recording and which no information query reads.
constexpr uint32_t kNktBulkBlockIds[] = {kNktSampleDataBlockId, kNktAlarmInfoBlockId, kNktAlarmDataBlockId};

}  // namespace

// Here the list has the opposite sense: it names the blocks to pass over, and the others are made.
// The last argument lets their decoding be put off until FindBlock asks for them.
int32_t CNKTFileAccess::OpenForInformation(CBlockInput& input) {
  CSkippingBlockFactory factory(kNktBulkBlockIds, GetNktBlockFactory(), SkipListKind::kPassedOver);
  return Parse(input, factory, true);
}

// The core of each way of opening. It drops the old file, reads the block sequence, gets the key
// if the file is secured and then decodes the rest. The order is fixed: the attribute block tells
// whether a key is needed, the encryption block holds it, and the remaining blocks are decoded
// with it. An error ends the work at once and leaves the blocks read so far in place.
int32_t CNKTFileAccess::Parse(CBlockInput& input, CBlockFactory& factory, bool decodeLater) {
  Close();
  timeOffset_ = 0;
  int32_t r = ReadBlocks(input, factory);
  if (r != kFaOk) return r;

  // The key: the attribute and encryption blocks are read without one.
  uint8_t key[4] = {};
  bool haveKey = false;
  if (CFileBlock* attribute = FindBlock(kNktFileAttributeBlockId)) {
    r = Mapped(attribute->Decode(nullptr, 0));
    if (r != kFaOk) return r;
    // IsSecured reads the attribute block, so that block has to be decoded first. Without an
    // attribute block the file is read as unsecured.
    if (IsSecured()) {
      CFileBlock* encryption = FindBlock(kNktEncryptionInfoBlockId);
      if (!encryption) return kFaCannotOpen;
      r = Mapped(encryption->Decode(nullptr, 0));
      if (r != kFaOk) return r;
      auto* info = BlockAs<CNKTEncryptionInfoBlock>(encryption);
      uint32_t value = 0;
      r = info ? Mapped(info->GetKey(value)) : kFaBadArgument;
      if (r != kFaOk) return r;
      ByteWriter::Over(key).u32At(0, value);
      haveKey = true;
    }
  }
  r = haveKey ? DecodeAll(key, 4, decodeLater) : DecodeAll(nullptr, 0, decodeLater);
  if (r != kFaOk) return r;

  timeOffset_ = 0;
  if (auto* log = FindBlockAs<CNKTStartStopLogBlock>(kNktStartStopLogId)) log->SetTimeOffset(timeOffset_);
  return kFaOk;
}

// Reads the blocks and indexes them. The index is rebuilt even after a failed read, so it matches
// the blocks that did arrive, and damage_ is kept for GetDeviceInfo to report.
int32_t CNKTFileAccess::ReadBlocks(CBlockInput& input, CBlockFactory& factory) {
  damage_ = 0;
  int32_t damage = 0;
  const int r = ReadBlockSequence(input, factory, blocks_, damage);
  index_.Rebuild(blocks_);
  damage_ = damage;
  return Mapped(r);
}

// Stops at the first block that fails. With the last argument set, a block's decoding may be left
// until it is first asked for, and FindBlock then completes it through the same decodes_ object.
int32_t CNKTFileAccess::DecodeAll(const uint8_t* key, int keyLength, bool later) {
  for (const auto& block : blocks_) {
    const uint32_t id = block->GetId();
    // Parse deals with these two itself, without a key, so the key must not be applied to them.
    if (id == kNktFileAttributeBlockId || id == kNktEncryptionInfoBlockId) continue;
    const int32_t r = Mapped(decodes_.DecodeOrCheck(*block, key, keyLength, later));
    if (r != kFaOk) return r;
  }
  return kFaOk;
}

void CNKTFileAccess::Close() {
  {
    // The value window is shared state behind a lock of its own; the braces release the lock
    // before the blocks are dropped.
    std::lock_guard<std::mutex> lock(valueWindowLock_);
    valueWindow_ = SValueWindow{};
  }
  // The index hands out pointers to the blocks, so it is emptied before they go. Pointers that
  // FindBlock gave out must not be used past this call.
  index_.Clear();
  blocks_.clear();
}

// --- finding blocks -------------------------------------------------------------------------

CFileBlock* CNKTFileAccess::FindBlock(uint32_t id, int index) const { return decodes_.Ready(index_.Find(id, index)); }

// Asks the index alone, so counting does not decode a block.
int CNKTFileAccess::CountBlocks(uint32_t id) const { return index_.Count(id); }

bool CNKTFileAccess::IsSecured() const {
  const auto* attribute = FindBlockAs<CNKTFileAttributeBlock>(kNktFileAttributeBlockId);
  return attribute && attribute->IsSecured();
}

bool CNKTFileAccess::AnyModified() const {
  return std::any_of(blocks_.begin(), blocks_.end(), [](const auto& b) { return b->IsModified(); });
}

void CNKTFileAccess::ClearAllModified() {
  for (auto& block : blocks_) block->ClearModified();
}

// --- times and scans ------------------------------------------------------------------------

SFATime CNKTFileAccess::ToFaTime(const SNKTTime& t) const {
  // The offset is taken from the whole seconds; the milliseconds pass unchanged.
  return SFATime{t.seconds - timeOffset_, t.milliseconds, 1000};
}

int64_t CNKTFileAccess::SelectDataPos(const ByteReader& record, uint64_t at, int dataKind, int64_t firstNumber) {
  return SelectNktScanNumber(record, at, dataKind, firstNumber);
}

// Writes the time only on success, so a caller's cleared time survives a failure.
int32_t CNKTFileAccess::TimeOfScan(int64_t scan, SFATime* time) const {
  if (!time) return kFaBadArgument;
  const auto* data = FindBlockAs<CNKTDataBlock>(kNktDataBlockId);
  if (!data) return kFaBadArgument;
  SNKTTime t;
  const int32_t r = Mapped(data->GetTimeOfScan(scan, t));
  if (r != kFaOk) return r;
  *time = ToFaTime(t);
  return kFaOk;
}

namespace {

// The two model texts of the configurator, compared ignoring case.
bool IsZepModel(std::string_view model) {
  const auto equalIgnoringCase = [](std::string_view a, std::string_view b) {
    // The sizes are compared first because std::equal reads as many characters from b as a has.
    // The casts are needed since std::tolower is undefined for negative values other than EOF,
    // which a plain char may hold.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
             return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
  };
  return equalIgnoringCase(model, "ZEP Configurator") || equalIgnoringCase(model, "ZEPConf");
}

}  // namespace

// Builds one word from three parts: the model family in the top byte, 1 or 2 for the data kind,
// and 0x10000 or 0x40000 for an unsecured or secured file. A secured TQ20 file with min/max data
// gives 0x12000000 | 2 | 0x40000 = 0x12040002. The caller's value is written only when all parts
// are known.
int32_t CNKTFileAccess::GetFileKindFlags(uint32_t* flags) const {
  if (!flags) return kFaBadArgument;
  const auto* info = FindBlockAs<CNKTFileInfoBlock>(kNktFileInfoBlockId);
  const auto* data = FindBlockAs<CNKTDataBlock>(kNktDataBlockId);
  if (!info || !data) return kFaBadArgument;
  std::string_view model;
  int32_t r = Mapped(info->GetModelName(model));
  if (r != kFaOk) return r;
  static constexpr struct {
    std::string_view model;
    uint32_t family;
  } kModels[] = {
      {"TQ10", 0x11000000}, {"TQ20", 0x12000000}, {"TN10", 0x13000000}, {"TN20", 0x14000000}, {"TV10", 0x16000000}};
  uint32_t out = 0;
  bool known = false;
  for (const auto& m : kModels)
    if (model == m.model) {
      out = m.family;
      known = true;
    }
  if (!known && IsZepModel(model)) {
    out = 0x23000000;
    known = true;
  }
  // An unknown model has no family, and since GetFileHeader takes its family code from here, its
  // header is refused as well.
  if (!known) return kFaBadArgument;
  int kind = 0;
  r = Mapped(data->GetDataKind(kind));
  if (r != kFaOk) return r;
  out |= kind == kNktMinMaxDataKind ? 2u : 1u;
  out |= IsSecured() ? 0x40000u : 0x10000u;
  *flags = out;
  return kFaOk;
}

// --- device and header ----------------------------------------------------------------------

int32_t CNKTFileAccess::GetDeviceInfo(_SFADeviceInfo* info) {
  if (!Cleared(info)) return kFaBadArgument;
  const auto* fileInfo = FindBlockAs<CNKTFileInfoBlock>(kNktFileInfoBlockId);
  const auto* data = FindBlockAs<CNKTDataBlock>(kNktDataBlockId);
  if (!fileInfo || !data) return kFaBadArgument;
  std::string_view model;
  int32_t r = Mapped(fileInfo->GetModelName(model));
  if (r != kFaOk) return r;
  Widen(IsZepModel(model) ? std::string_view("ZEP Configurator") : model, info->modelName);

  const auto* startStop = FindBlockAs<CNKTStartStopInfoBlock>(kNktStartStopInfoBlockId);
  const auto* display = FindBlockAs<CNKTDispInfoBlock>(kNktDispInfoBlockId);
  // The device text, time zone and display kind are filled only when both blocks exist; a file
  // with just one of them can still succeed, with those fields left cleared.
  if (startStop && display) {
    std::string_view text;
    r = Mapped(startStop->GetDeviceText(text));
    if (r != kFaOk) return r;
    Widen(text, info->fileMessage);
  }
  r = Mapped(data->GetScanCount(info->dataCount));
  if (r == kFaOk) r = Mapped(data->GetScanInterval(info->scanIntervalMs));
  if (r != kFaOk) return r;
  if (startStop && display) {
    const auto* zone = FindBlockAs<CNKTTimeZoneInfoBlock>(kNktTimeZoneInfoBlockId);
    // Once both blocks are there, the time zone is no longer optional.
    if (!zone) return kFaBadArgument;
    SNKTTimeZone z;
    r = Mapped(zone->GetTimeZone(z));
    if (r != kFaOk) return r;
    info->daylightFlag = z.UsesDaylightSaving() ? 1 : 0;
    info->timeZoneBias = z.bias;
    int format = 0;
    r = Mapped(display->GetDisplayValue(format));
    if (r != kFaOk) return r;
    info->displayKind = format;
  }

  // The reference scan is handed out even when it is refused as negative.
  r = Mapped(data->GetRefScanIndex(info->triggerScan));
  if (r != kFaOk) return r;
  // Not optional, unlike a message's scan time: the device record is refused when the reference
  // scan has no time.
  r = TimeOfScan(info->triggerScan, &info->triggerTime);
  if (r != kFaOk) return r;
  // For the signature flag, -1 is the answer of a file without signature information;
  // securityValue keeps it in each case.
  info->securityValue = -1;
  info->signatureFlag = -1;
  if (const auto* sign = FindBlockAs<CNKTSignInfoBlock>(kNktSignInfoId)) {
    int mode = 0;
    r = Mapped(sign->GetSignMode(mode));
    if (r != kFaOk) return r;
    info->signatureFlag = MapTwoValuedFlag(static_cast<uint32_t>(mode));
  }
  info->channelTagFlag = 1;
  info->textLanguage = kRecorderLanguageUtf8;
  info->damageState = damage_;
  info->filePeriodSec = -1;
  return kFaOk;
}

// Gathers the header from the file-information, data and start/stop blocks. The first two are
// required; without the third the recording value is -1, the recording id is the file's own, and
// the start and stop fields stay cleared. An error at a later step leaves earlier fields filled,
// so the record counts only with kFaOk.
int32_t CNKTFileAccess::GetFileHeader(_SFAFileHeader* header) {
  if (!Cleared(header)) return kFaBadArgument;
  const auto* fileInfo = FindBlockAs<CNKTFileInfoBlock>(kNktFileInfoBlockId);
  const auto* data = FindBlockAs<CNKTDataBlock>(kNktDataBlockId);
  if (!fileInfo || !data) return kFaBadArgument;
  const auto* startStop = FindBlockAs<CNKTStartStopInfoBlock>(kNktStartStopInfoBlockId);
  header->linkFlag = -1;

  int32_t r = kFaOk;
  SNKTGuid fileGuid;
  if (startStop) {
    r = Mapped(startStop->GetRecordingValue(header->recordingValue));
    if (r != kFaOk) return r;
  } else {
    header->recordingValue = -1;
  }
  r = GetFileKindFlags(&header->familyCode);
  if (r != kFaOk) return r;
  r = Mapped(fileInfo->GetFileGuid(fileGuid));
  if (r != kFaOk) return r;
  header->fileId = nkt::ToFaGuid(fileGuid);
  if (startStop) {
    SNKTGuid recording;
    r = Mapped(startStop->GetRecordingGuid(recording));
    if (r != kFaOk) return r;
    header->recordingId = nkt::ToFaGuid(recording);
  } else {
    header->recordingId = header->fileId;
  }
  std::string_view serial;
  r = Mapped(fileInfo->GetText3(serial));
  if (r != kFaOk) return r;
  Widen(serial, header->serialNumber);

  int32_t changed = 0;
  r = Mapped(data->GetTimeChangedFlag(changed));
  if (r != kFaOk) {
    // Only a file with start/stop information needs its time-change information.
    if (startStop) return r;
    changed = 0;
  }
  header->timeCorrected = changed != 0 ? 1 : 0;

  r = FillNktScanRange(
      *data, timeOffset_, [this](int64_t scan, SFATime* time) { return TimeOfScan(scan, time); }, *header);
  if (r != kFaOk) return r;

  if (startStop) {
    uint16_t start = 0, stop = 0;
    r = Mapped(startStop->GetStartMode(start));
    if (r == kFaOk) r = Mapped(startStop->GetStopMode(stop));
    if (r == kFaOk) r = Mapped(startStop->GetTimesValue2(header->startStopSecondValue));
    if (r != kFaOk) return r;
    // Start and stop codes look alike but map differently: start mode 4 becomes 6, while stop mode
    // 4 becomes 7, so the two mappings must not be exchanged.
    header->startMode = MapNktStartMode(start);
    header->stopMode = MapNktStopMode(stop);
  }
  return kFaOk;
}

// This and the next three queries have one shape: FillFromBlock gets the block, the caller's
// record and the function that fills it.
int32_t CNKTFileAccess::GetChannelCounts(_SFAChannelCounts* counts) {
  return FillFromBlock(FindBlockAs<CNKTDataBlock>(kNktDataBlockId), counts, &FillNktChannelCounts);
}

int32_t CNKTFileAccess::GetStartStopCause(_SFAStartStopCause* cause) {
  return FillFromBlock(FindBlockAs<CNKTStartStopInfoBlock>(kNktStartStopInfoBlockId), cause, &FillNktStartStopCause);
}

int32_t CNKTFileAccess::GetStartStopTimes(_SFAStartStopTimes* times) {
  return FillFromBlock(FindBlockAs<CNKTStartStopInfoBlock>(kNktStartStopInfoBlockId), times, &FillNktStartStopTimes);
}

int32_t CNKTFileAccess::GetTimeZone(_SFATimeZone* zone) {
  return FillFromBlock(FindBlockAs<CNKTTimeZoneInfoBlock>(kNktTimeZoneInfoBlockId), zone, &FillNktTimeZone);
}

// --- batch ----------------------------------------------------------------------------------

int32_t CNKTFileAccess::GetBatchInfo(_SFABatchInfo* info) {
  if (!Cleared(info)) return kFaBadArgument;
  const auto* batch = FindBlockAs<CNKTBatchInfoBlock>(kNktBatchInfoBlockId);
  // No batch block is a success with present still cleared; present becomes 1 at the very end,
  // once the three reads have succeeded.
  if (!batch) return kFaOk;
  uint32_t lot = 0, kind = 0;
  std::string_view name;
  int32_t r = Mapped(batch->GetLotNumber(lot));
  if (r == kFaOk) r = Mapped(batch->GetBatchKind(kind));
  if (r == kFaOk) r = Mapped(batch->GetBatchName(name));
  if (r != kFaOk) return r;
  info->lotNumber = static_cast<int32_t>(lot);
  info->lotDigits = MapNktLotDigits(static_cast<int32_t>(kind));
  Widen(name, info->batchName);
  info->present = 1;
  return kFaOk;
}

// The number comes from the block class and not from this file's block, of which only the presence
// is asked.
int32_t CNKTFileAccess::GetBatchCommentCount(int32_t* count) {
  return BatchCount(FindBlock(kNktBatchInfoBlockId) != nullptr, CNKTBatchInfoBlock::GetBatchCommentCount(), count);
}

int32_t CNKTFileAccess::GetBatchComment(int32_t index, _SFABatchComment* comment) {
  return FillBatchComment(FindBlockAs<CNKTBatchInfoBlock>(kNktBatchInfoBlockId), index, comment, timeOffset_);
}

int32_t CNKTFileAccess::GetTextFieldCount(int32_t* count) {
  return BatchCount(FindBlock(kNktBatchInfoBlockId) != nullptr, CNKTBatchInfoBlock::GetTextFieldCount(), count);
}

int32_t CNKTFileAccess::GetTextField(int32_t index, _SFATextField* field) {
  return FillBatchTextField(FindBlockAs<CNKTBatchInfoBlock>(kNktBatchInfoBlockId), index, field);
}

// --- the quick header reader ----------------------------------------------------------------

int32_t ReadNktFileHeader(const char16_t* path, _SFAFileHeader* header) {
  // Both forms run through one template and differ in where the bytes come from.
  return ReadHeaderThroughBlocks<CNKTFileAccess>(path, header);
}

int32_t ReadNktFileHeader(const FileKindSource& file, _SFAFileHeader* header) {
  return ReadHeaderThroughBlocks<CNKTFileAccess>(file, header);
}

}  // namespace ost
