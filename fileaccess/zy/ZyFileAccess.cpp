#include "fileaccess/zy/ZyFileAccess.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstring>
#include <string>

#include "fileaccess/ReaderHelpers.h"
#include "fileaccess/blocks/BlockErrors.h"
#include "fileaccess/blocks/BlockInput.h"
#include "fileaccess/blocks/HeaderThroughBlocks.h"
#include "fileaccess/blocks/SkippedBodyBlock.h"
#include "fileaccess/blocks/nkt/NktDataBlocks.h"
#include "fileaccess/blocks/nkt/NktFileBlocks.h"
#include "fileaccess/blocks/zy/ZyBlockFactory.h"
#include "fileaccess/blocks/zy/ZyBlocks.h"
#include "foundation/RecorderText.h"
#include "platform/CodePage.h"
#include "platform/FileBytes.h"
#include "platform/TimeZone.h"
#include "platform/WideFormat.h"

namespace ost {
namespace {

// The blocks every Zy file must hold at the top level.
constexpr uint32_t kRequiredBlocks[] = {kZyFileInfoBlockId, kZySystemInfoBlockId,   kZyStartStopInfoBlockId,
                                        kZyChannelBlockId,  kZyDataScanInfoBlockId, kZyDataBlockId};

// The recorders' stand-ins for characters their character sets lack.
constexpr CharacterPair kZyCharacters[] = {
    {u'^', 0x00B0}, {u'{', 0x03BC}, {u'|', 0x03A9}, {u'}', 0x00B2}, {u'~', 0x00B3},
};

// The character of each byte below 0x80: the byte itself, or what the stand-in table gives it.
constexpr std::array<char16_t, 0x80> kZyPlainCharacters = [] {
  std::array<char16_t, 0x80> table{};
  for (size_t b = 0; b < table.size(); ++b) {
    table[b] = static_cast<char16_t>(b);
    for (const CharacterPair& pair : kZyCharacters)
      if (pair.from == b) {
        table[b] = pair.to;
        break;
      }
  }
  return table;
}();

// The letters of the math channel names, twelve to a digit (H, I, L and O are not used).
constexpr char16_t kMathChannelLetters[] = u"ABCDEFGJKMNP";
constexpr int kMathChannelsPerDigit = 12;

constexpr int kGroupPlaces = 50;

// Whether the code page of a language kind (1, 2 or 4, each a fixed code page) is one the
// conversions know: found once for each kind, as every text converted asks it.
bool LanguageCodePageIsValid(int kind) {
  static const std::array<bool, 5> valid = [] {
    std::array<bool, 5> v{};
    for (int k : {1, 2, 4}) v[static_cast<size_t>(k)] = IsValidCodePage(CodePageOfLanguage(k));
    return v;
  }();
  return kind == 1 || kind == 2 || kind == 4 ? valid[static_cast<size_t>(kind)]
                                             : IsValidCodePage(CodePageOfLanguage(kind));
}

// A Zy file is blocks to its last byte (an empty file is one of no blocks), and a top-level
// block of another version than the recorders write stops the reading: the file is not read.
bool RefusesZyVersion(const SBlockHeader& h) { return h.version != kZyBlockVersion; }
constexpr SBlockSequenceRules kZyFileRules{
    .trailingBytesFail = true, .noHeaderFails = false, .refuses = &RefusesZyVersion};

// The blocks a header read makes as the whole-file reader does: those GetFileHeader answers
// from, the data scan information the data blocks take their layout from, and the information
// blocks a segment's samples and events need to decode. The bodies of the channels, the batch
// information, the samples and the events are passed over.
constexpr uint32_t kZyHeaderBlockIds[] = {
    kZyFileInfoBlockId, kZySystemInfoBlockId,     kZyStartStopInfoBlockId, kZyDataScanInfoBlockId,
    kZyDataBlockId,     kZyTimeChangeInfoBlockId, kZyDataInfoBlockId,      kZyAlarmMsgInfoBlockId,
};

// The header read's factory: samples and events passed over still need their sources to decode.
class CZyHeaderBlockFactory final : public CSkippingBlockFactory {
 public:
  CZyHeaderBlockFactory() : CSkippingBlockFactory(kZyHeaderBlockIds, GetZyBlockFactory()) {}

 protected:
  std::unique_ptr<CSkippedBodyBlock> MakeSkipped(uint32_t storedId, int32_t bodySize, bool trailer, uint32_t version,
                                                 uint16_t byteOrder, uint32_t further, int32_t crcMismatch,
                                                 bool accepted, bool scrambled) override {
    const uint32_t id = ClearScrambledBit(storedId);
    if (id != kZySampleDataBlockId && id != kZyAlarmMsgDataBlockId)
      return CSkippingBlockFactory::MakeSkipped(storedId, bodySize, trailer, version, byteOrder, further, crcMismatch,
                                                accepted, scrambled);
    return std::make_unique<CZySkippedDataBlock>(storedId, bodySize, trailer, version, byteOrder, further, crcMismatch,
                                                 accepted, scrambled);
  }
};

// A failing query leaves its record cleared.
template <class Record>
int32_t Finish(int32_t result, Record& record) {
  if (result != kFaOk) ClearRecord(record);
  return result;
}

int32_t Saturate32(int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

template <size_t N>
void CopyText(std::u16string_view text, char16_t (&out)[N]) {
  CopyToWideBuffer(text, out, static_cast<int>(N));
}

SFAGuid ToFaGuid(const SNKTGuid& g) {
  SFAGuid out{};
  out.data1 = g.data1;
  out.data2 = g.data2;
  out.data3 = g.data3;
  std::copy(g.data4.begin(), g.data4.end(), out.data4);
  return out;
}

// The shortened model name of a model text; empty for another text.
const char16_t* ModelName(std::string_view model) {
  if (model == "Zy10000pen" || model == "Zy10000dot") return u"Zy10000";
  if (model == "Zy20000pen" || model == "Zy20000dot") return u"Zy20000";
  return u"";
}

// Family byte of a model text; 0 for another text.
uint32_t FamilyOfModel(std::string_view model) {
  if (model == "Zy10000pen") return 0x17000000;
  if (model == "Zy10000dot") return 0x18000000;
  if (model == "Zy20000pen") return 0x19000000;
  if (model == "Zy20000dot") return 0x20000000;
  return 0;
}

// Width of the chart in recording-zone units: 180 on the Zy20000 models, else 100.
int ChartWidth(uint32_t family) {
  const uint32_t model = family >> 24;
  return model == 0x19 || model == 0x20 ? 180 : 100;
}

int32_t ZyStartMode(int code) {
  switch (code) {
    case 0: return 1;  // manual
    case 1: return 2;  // auto
    case 2: return 3;  // restart after black out
    default: return 0;
  }
}

int32_t ZyAlarmState(uint8_t event) {
  switch (event) {
    case 0: return 2;  // off
    case 1: return 1;  // on
    default: return -1;
  }
}

int32_t ZyAlarmBit(uint8_t level) {
  switch (level) {
    case 2: return 2;
    case 3: return 4;
    case 4: return 8;
    default: return 1;
  }
}

int32_t ZyAlarmType(uint8_t type) {
  constexpr int32_t kTypes[] = {0, 1, 2, 5, 6, 7, 8, 3, 4};
  return type < std::size(kTypes) ? kTypes[type] : 0;
}

}  // namespace

CZyFileAccess::~CZyFileAccess() = default;

// --- blocks ----------------------------------------------------------------------------------

const CZyDataBlock* CZyFileAccess::FirstSegment() const { return FindBlock<CZyDataBlock>(kZyDataBlockId); }

const CZyDataBlock* CZyFileAccess::LastSegment() const { return segments_.empty() ? nullptr : segments_.back(); }

// --- open and close --------------------------------------------------------------------------

int32_t CZyFileAccess::Open(const char16_t* path) {
  Close();
  if (!path) return kFaCannotOpen;
  std::vector<uint8_t> bytes;
  switch (ReadFileBytes(path, bytes)) {
    case ReadFileResult::ok: break;
    case ReadFileResult::cannotOpen: return kFaCannotOpen;
    default: return kFaReadFailure;
  }
  return OpenFromBytes(bytes);
}

int32_t CZyFileAccess::OpenFromBytes(std::span<const uint8_t> file) {
  CMemoryBlockInput input(file);
  return Parse(input, GetZyBlockFactory());
}

int32_t CZyFileAccess::OpenForHeader(CBlockInput& input) {
  CZyHeaderBlockFactory factory;
  return Parse(input, factory);
}

int32_t CZyFileAccess::OpenForInformation(CBlockInput& input, bool decodeOnQuery) {
  return Parse(input, GetZyInformationBlockFactory(), decodeOnQuery);
}

int32_t CZyFileAccess::Parse(CBlockInput& input, CBlockFactory& factory, bool decodeLater) {
  Close();
  damage_ = 0;
  int32_t damage = 0;
  int32_t result = MapNktBlockError(ReadBlockSequence(input, factory, blocks_, damage, kZyFileRules));
  damage_ = damage != 0 ? 1 : 0;
  if (result == kFaOk) result = DecodeBlocks(decodeLater);
  // Present, not asked: a block left to its first query stays undecoded.
  if (result == kFaOk)
    for (uint32_t id : kRequiredBlocks)
      if (std::none_of(blocks_.begin(), blocks_.end(), [id](const auto& b) { return b->GetId() == id; }))
        result = kFaNoObject;
  if (result != kFaOk) Close();
  return result;
}

int32_t CZyFileAccess::DecodeBlocks(bool later) {
  // The data blocks read their scan layout from the file's first data scan information, so it
  // is decoded before any of them, wherever it stands.
  CNKTDataScanInfoBlock* scanInfo = nullptr;
  for (const auto& block : blocks_)
    if (block->GetId() == kZyDataScanInfoBlockId) {
      scanInfo = BlockAs<CNKTDataScanInfoBlock>(block.get());
      break;
    }
  if (scanInfo) {
    const int r = scanInfo->Decode(nullptr, 0);
    if (r != kBlockOk) return MapNktBlockError(r);
  }
  segments_.clear();
  for (const auto& block : blocks_) {
    if (!firstBatch_ && block->GetId() == kZyBatchInfoBlockId) firstBatch_ = block.get();
    // The factory makes a data block under its id alone.
    if (block->GetId() == kZyDataBlockId)
      if (auto* segment = BlockAs<CZyDataBlock>(block.get())) {
        segment->SetDataScanInfo(scanInfo);
        segments_.push_back(segment);
      }
    // The data blocks hand their children their sources while decoding: they never wait, but
    // their events can.
    // Of the other blocks only the channels wait: the information blocks are few and small, and
    // nearly every query asks for them.
    CZyDataBlock* segment = later && block->GetId() == kZyDataBlockId ? BlockAs<CZyDataBlock>(block.get()) : nullptr;
    const int r = segment ? segment->DecodeLeavingEvents(decodes_, nullptr, 0)
                          : decodes_.DecodeOrCheck(*block, nullptr, 0, later && block->GetId() == kZyChannelBlockId);
    if (r != kBlockOk) return MapNktBlockError(r);
  }
  const CZyDataBlock* f = FirstSegment();
  hasFirst_ = f != nullptr;
  firstFacts_ = FactsOf(f);
  lastFacts_ = FactsOf(LastSegment());
  return kFaOk;
}

void CZyFileAccess::Close() {
  segments_.clear();
  firstBatch_ = nullptr;
  hasFirst_ = false;
  firstFacts_ = lastFacts_ = SSegmentFacts{};
  blocks_.clear();
  languageKind_.store(0, std::memory_order_relaxed);
  std::lock_guard<std::mutex> guard(lastScanLock_);
  lastScan_ = SLastScanTime{};
  lastScanKnown_.store(false, std::memory_order_relaxed);
}

const CZyAlarmMsgDataBlock* CZyFileAccess::Events(const CZyDataBlock& segment) const {
  // The segment's alarm/message data may wait for this first query of its events.
  auto* data = const_cast<CZyAlarmMsgDataBlock*>(segment.AlarmMsgData());
  return static_cast<const CZyAlarmMsgDataBlock*>(decodes_.Ready(data));
}

// --- shared helpers --------------------------------------------------------------------------

int32_t CZyFileAccess::SegmentSpan(const CZyDataBlock& segment, int64_t& first, int64_t& count) {
  const CZyDataInfoBlock* info = segment.DataInfo();
  if (!info) return kFaBadArgument;
  uint32_t f = 0, n = 0;
  int r = info->GetFirstScanNumber(f);
  if (r == kBlockOk) r = info->GetScanCount(n);
  if (r != kBlockOk) return MapNktBlockError(r);
  first = f;
  count = n;
  return kFaOk;
}

CZyFileAccess::SSegmentFacts CZyFileAccess::FactsOf(const CZyDataBlock* segment) {
  SSegmentFacts facts;
  const CZyDataInfoBlock* info = segment ? segment->DataInfo() : nullptr;
  if (!segment) return facts;
  facts.spanResult = SegmentSpan(*segment, facts.first, facts.count);
  if (!info) return facts;
  facts.present = true;
  facts.intervalResult = info->GetScanInterval(facts.interval);
  facts.lastTimeResult = info->GetLastScanTime(facts.lastTime);
  return facts;
}

int32_t CZyFileAccess::ScanSpan(int64_t& fFirst, int64_t& scans) const {
  // SegmentSpan of F, then of L; each gives its values only when it answers 0.
  if (!hasFirst_ || segments_.empty()) return kFaBadArgument;
  int32_t r = firstFacts_.spanResult;
  if (r == kFaOk) {
    fFirst = firstFacts_.first;
    r = lastFacts_.spanResult;
  }
  if (r != kFaOk) return r;
  // Segments whose numbers run backwards hold no scans for the file.
  scans = std::max<int64_t>(lastFacts_.first + lastFacts_.count - fFirst, 0);
  return kFaOk;
}

int32_t CZyFileAccess::TimeOfScan(int64_t scan, SFATime& time, SFATime* lastTime) const {
  time = kZyNoTime;
  // L's data information: its span, then its interval and the time of its last scan.
  if (!lastFacts_.present) return kFaBadArgument;
  if (lastFacts_.spanResult != kFaOk) return lastFacts_.spanResult;
  int br = lastFacts_.intervalResult;
  if (br == kBlockOk) br = lastFacts_.lastTimeResult;
  if (br != kBlockOk) return MapNktBlockError(br);
  const int64_t first = lastFacts_.first, count = lastFacts_.count;
  const uint32_t interval = lastFacts_.interval;
  int64_t lastMs = 0;
  const bool lastValid = LastScanMilliseconds(lastMs);
  if (lastTime) *lastTime = lastValid ? FaTimeOfMilliseconds(lastMs) : kZyNoTime;
  if (!lastValid) return kFaOk;
  // Scan numbers and intervals are 32-bit file values: their product needs more than 64 bits.
  const __int128 ms = static_cast<__int128>(lastMs) - static_cast<__int128>(first + count - 1 - scan) * interval;
  if (ms < INT64_MIN || ms > INT64_MAX) return kFaOk;
  time = FaTimeOfMilliseconds(static_cast<int64_t>(ms));
  return kFaOk;
}

bool CZyFileAccess::LastScanMilliseconds(int64_t& ms) const {
  if (!lastScanKnown_.load(std::memory_order_acquire)) {
    std::lock_guard<std::mutex> guard(lastScanLock_);
    if (!lastScanKnown_.load(std::memory_order_relaxed)) {
      lastScan_.valid = ZyDateTimeToMilliseconds(lastFacts_.lastTime, lastScan_.ms);
      lastScanKnown_.store(true, std::memory_order_release);
    }
  }
  ms = lastScan_.ms;
  return lastScan_.valid;
}

int32_t CZyFileAccess::LanguageKind(int& kind) const {
  // Every text converted asks for it: found once per open.
  if (const int known = languageKind_.load(std::memory_order_relaxed)) {
    kind = known;
    return kFaOk;
  }
  const auto* system = FindBlock<CZySystemInfoBlock>(kZySystemInfoBlockId);
  if (!system) return kFaBadArgument;
  int code = 0;
  const int r = system->GetLanguageCode(code);
  if (r != kBlockOk) return MapNktBlockError(r);
  kind = code == 1 || code == 2 || code == 4 ? code : 2;
  languageKind_.store(kind, std::memory_order_relaxed);
  return kFaOk;
}

int32_t CZyFileAccess::ConvertZyText(std::string_view text, int capacity, char16_t* wide) const {
  int kind = 0;
  const int32_t r = LanguageKind(kind);
  if (r != kFaOk) return r;
  if (!wide || capacity <= 0) return kFaBadArgument;
  if (text.empty()) {
    wide[0] = 0;
    return kFaOk;
  }
  // Bytes below 0x80 are the same characters in each code page of the recorders' languages: a
  // text of them up to its end or its NUL is widened byte by byte, the stand-ins replaced as the
  // table replaces them, without a conversion.
  size_t n = 0;
  while (n < text.size() && text[n] != 0 && static_cast<uint8_t>(text[n]) < 0x80) ++n;
  if ((n == text.size() || text[n] == 0) && LanguageCodePageIsValid(kind)) {
    const size_t kept = std::min(n, static_cast<size_t>(capacity - 1));
    for (size_t i = 0; i < kept; ++i) wide[i] = kZyPlainCharacters[static_cast<uint8_t>(text[i])];
    wide[kept] = 0;
    return kFaOk;
  }
  ConvertWithCharacterTable(CodePageOfLanguage(kind), text.data(), text.size(), wide, capacity, kZyCharacters);
  return kFaOk;
}

int32_t CZyFileAccess::GetZyFamilyCode(uint32_t& family) const {
  const auto* fileInfo = FindBlock<CNKTFileInfoBlock>(kZyFileInfoBlockId);
  const CZyDataBlock* f = FirstSegment();
  if (!fileInfo || !f) return kFaBadArgument;
  std::string_view model;
  int r = fileInfo->GetModelName(model);
  if (r != kBlockOk) return MapNktBlockError(r);
  family = FamilyOfModel(model);
  if (family == 0) return kFaBadArgument;
  const CZyDataInfoBlock* info = f->DataInfo();
  if (!info) return kFaBadArgument;
  int kind = 0;
  r = info->GetDataKind(kind);
  if (r != kBlockOk) return MapNktBlockError(r);
  if (kind == 2) family |= 0x1;  // event data
  return kFaOk;
}

// --- device and header -----------------------------------------------------------------------

int32_t CZyFileAccess::GetDeviceInfo(_SFADeviceInfo* info) {
  if (!Cleared(info)) return kFaBadArgument;
  info->triggerTime = kZyNoTime;
  const auto* fileInfo = FindBlock<CNKTFileInfoBlock>(kZyFileInfoBlockId);
  if (!fileInfo || !FindBlock<CZySystemInfoBlock>(kZySystemInfoBlockId)) return kFaBadArgument;
  int kind = 0;
  int32_t r = LanguageKind(kind);
  if (r != kFaOk) return Finish(r, *info);
  info->textLanguage = kind;
  std::string_view model;
  r = MapNktBlockError(fileInfo->GetModelName(model));
  if (r != kFaOk) return Finish(r, *info);
  CopyToWideBuffer(ModelName(model), info->modelName, static_cast<int>(std::size(info->modelName)));
  if (!segments_.empty()) {
    int64_t fFirst = 0, scans = 0;
    r = ScanSpan(fFirst, scans);
    if (r != kFaOk) return Finish(r, *info);
    info->dataCount = Saturate32(scans);
    info->triggerScan = Saturate32(scans - 1);
    // With the span found, F and L have their data information: L's last scan time, F's interval.
    r = MapNktBlockError(lastFacts_.lastTimeResult);
    if (r == kFaOk) r = MapNktBlockError(firstFacts_.intervalResult);
    if (r != kFaOk) return Finish(r, *info);
    int64_t lastMs = 0;
    info->triggerTime = LastScanMilliseconds(lastMs) ? FaTimeOfMilliseconds(lastMs) : kZyNoTime;
    info->scanIntervalMs = static_cast<int32_t>(firstFacts_.interval);
  }
  TIME_ZONE_INFORMATION zone{};
  GetTimeZoneInformation(&zone);
  info->securityValue = -1;
  info->signatureFlag = 0;
  info->daylightFlag = 0;
  info->timeZoneBias = zone.Bias;
  info->channelTagFlag = 1;
  info->displayKind = 4;
  info->damageState = damage_;
  info->filePeriodSec = -1;
  return kFaOk;
}

int32_t CZyFileAccess::GetFileHeader(_SFAFileHeader* header) {
  if (!Cleared(header)) return kFaBadArgument;
  header->firstScanTime = header->lastScanTime = kZyNoTime;
  const auto* fileInfo = FindBlock<CNKTFileInfoBlock>(kZyFileInfoBlockId);
  const auto* startStop = FindBlock<CZyStartStopInfoBlock>(kZyStartStopInfoBlockId);
  if (!fileInfo || !startStop) return kFaBadArgument;

  std::string_view serial;
  int32_t r = MapNktBlockError(fileInfo->GetText3(serial));
  if (r == kFaOk) r = ConvertZyTextTo(serial, header->serialNumber);
  uint32_t fileNumber = 0;
  if (r == kFaOk) r = MapNktBlockError(startStop->GetFileNumber(fileNumber));
  header->recordingValue = fileNumber;
  if (r == kFaOk) r = GetZyFamilyCode(header->familyCode);
  SNKTGuid recording, fileId;
  if (r == kFaOk) r = MapNktBlockError(startStop->GetRecordingGuid(recording));
  if (r == kFaOk) r = MapNktBlockError(fileInfo->GetFileGuid(fileId));
  if (r != kFaOk) return Finish(r, *header);
  header->recordingId = ToFaGuid(recording);
  header->fileId = ToFaGuid(fileId);

  for (const CZyDataBlock* segment : Segments()) {
    uint32_t flag = 0;
    const CZyTimeChangeInfoBlock* changes = segment->TimeChangeInfo();
    if (changes && changes->GetTimeChangedFlag(flag) == kBlockOk && flag != 0) header->timeCorrected = 1;
  }

  int64_t fFirst = 0, scans = 0;
  r = ScanSpan(fFirst, scans);
  if (r != kFaOk) return Finish(r, *header);
  // With the span found, L has its data information.
  SFATime lastScanTime = kZyNoTime;
  r = MapNktBlockError(lastFacts_.lastTimeResult);
  // The last scan's time is converted once, for both ends.
  if (r == kFaOk) r = TimeOfScan(fFirst, header->firstScanTime, &lastScanTime);
  if (r != kFaOk) return Finish(r, *header);
  header->firstScan = fFirst;
  header->lastScan = fFirst + scans - 1;
  header->lastScanTime = lastScanTime;
  header->linkFlag = -1;

  int startMode = 0;
  r = MapNktBlockError(startStop->GetStartMode(startMode));
  if (r != kFaOk) return Finish(r, *header);
  header->startMode = ZyStartMode(startMode);
  int state = 0;
  header->stopMode = LastSegment()->DataInfo()->GetRecordingState(state) != kBlockOk ? 0 : state == 2 ? 1 : 7;
  return kFaOk;
}

int32_t CZyFileAccess::GetChannelCounts(_SFAChannelCounts* counts) {
  if (!Cleared(counts)) return kFaBadArgument;
  const auto* scanInfo = FindBlock<CNKTDataScanInfoBlock>(kZyDataScanInfoBlockId);
  if (!scanInfo) return kFaBadArgument;
  std::array<int, 3> kinds{};
  const int32_t r = MapNktBlockError(scanInfo->GetKindCounts(kinds));
  if (r != kFaOk) return Finish(r, *counts);
  *counts = {{kinds[0], kinds[1], -1, 0, -1, 0}};
  return kFaOk;
}

// --- batch and printout texts ----------------------------------------------------------------

int32_t CZyFileAccess::GetBatchInfo(_SFABatchInfo* info) {
  if (!Cleared(info)) return kFaBadArgument;
  const auto* batch = FindBlock<CZyBatchInfoBlock>(kZyBatchInfoBlockId);
  if (!batch) return kFaOk;
  std::string_view name;
  uint32_t lot = 0;
  int digits = 0;
  int32_t r = MapNktBlockError(batch->GetBatchName(name));
  if (r == kFaOk) r = ConvertZyTextTo(name, info->batchName);
  if (r == kFaOk) r = MapNktBlockError(batch->GetLotNumber(lot));
  if (r == kFaOk) r = MapNktBlockError(batch->GetLotDigits(digits));
  if (r != kFaOk) return Finish(r, *info);
  info->lotNumber = static_cast<int32_t>(lot);
  info->lotDigits = digits;
  info->present = 1;
  return kFaOk;
}

int32_t CZyFileAccess::GetBatchCommentCount(int32_t* count) {
  if (!count) return kFaBadArgument;
  *count = FindBlock<CZyBatchInfoBlock>(kZyBatchInfoBlockId) ? 3 : 0;
  return kFaOk;
}

int32_t CZyFileAccess::GetTextFieldCount(int32_t* count) {
  if (!count) return kFaBadArgument;
  *count = FindBlock<CZyBatchInfoBlock>(kZyBatchInfoBlockId) ? 10 : 0;
  return kFaOk;
}

int32_t CZyFileAccess::GetStartPrintoutText(int line, std::string_view& text, bool& present) const {
  present = false;
  const auto* batch = FindBlock<CZyBatchInfoBlock>(kZyBatchInfoBlockId);
  const auto* startStop = FindBlock<CZyStartStopInfoBlock>(kZyStartStopInfoBlockId);
  if (!batch || !startStop) return kFaBadArgument;
  int set = 0;
  int32_t r = MapNktBlockError(startStop->GetStartPrintoutSet(set));
  if (r != kFaOk || (set != 1 && set != 2)) return r;
  r = MapNktBlockError(batch->GetStartText(set - 1, line, text));
  present = r == kFaOk;
  return r;
}

int32_t CZyFileAccess::GetEndPrintoutText(int line, std::string_view& text, bool& present) const {
  present = false;
  const auto* batch = FindBlock<CZyBatchInfoBlock>(kZyBatchInfoBlockId);
  const CZyDataBlock* l = LastSegment();
  if (!batch || !l) return kFaBadArgument;
  const CZyDataInfoBlock* info = l->DataInfo();
  if (!info) return kFaBadArgument;
  int state = 0, set = 0;
  int32_t r = MapNktBlockError(info->GetRecordingState(state));
  if (r == kFaOk) r = MapNktBlockError(info->GetEndPrintoutSet(set));
  if (r != kFaOk || state != 2 || (set != 1 && set != 2)) return r;
  r = MapNktBlockError(batch->GetEndText(set - 1, line, text));
  present = r == kFaOk;
  return r;
}

int32_t CZyFileAccess::GetBatchComment(int32_t index, _SFABatchComment* comment) {
  if (!Cleared(comment)) return kFaBadArgument;
  comment->time = kZyNoTime;
  if (!FindBlock<CZyBatchInfoBlock>(kZyBatchInfoBlockId)) return kFaIndexOutOfRange;
  std::string_view text;
  bool present = false;
  int32_t r = GetStartPrintoutText(index, text, present);
  if (r == kFaOk && !present) r = GetEndPrintoutText(index, text, present);
  if (r == kFaOk && present) r = ConvertZyTextTo(text, comment->comment);
  if (r != kFaOk) return Finish(r, *comment);
  return kFaOk;
}

int32_t CZyFileAccess::GetTextField(int32_t index, _SFATextField* field) {
  if (!Cleared(field)) return kFaBadArgument;
  if (!FindBlock<CZyBatchInfoBlock>(kZyBatchInfoBlockId)) return kFaIndexOutOfRange;
  std::string_view text;
  bool present = false;
  int32_t r = kFaOk;
  // "Start Printout1" to "5", "End Printout1" to "5": one digit each, put together in place.
  char16_t startTitle[] = u"Start Printout0";
  char16_t endTitle[] = u"End Printout0";
  std::u16string_view title;
  if (index >= 0 && index <= 4) {
    r = GetStartPrintoutText(index, text, present);
    startTitle[std::size(startTitle) - 2] = static_cast<char16_t>(u'1' + index);
    title = startTitle;
  } else if (index >= 5 && index <= 9) {
    r = GetEndPrintoutText(index - 5, text, present);
    endTitle[std::size(endTitle) - 2] = static_cast<char16_t>(u'1' + (index - 5));
    title = endTitle;
  }
  if (r == kFaOk && present) r = ConvertZyTextTo(text, field->text);
  if (r != kFaOk) return Finish(r, *field);
  if (present) CopyText(title, field->title);
  return kFaOk;
}

// --- groups and channels ---------------------------------------------------------------------

int32_t CZyFileAccess::GetGroupCount(int32_t* count) {
  if (!count) return kFaBadArgument;
  *count = 1;
  return kFaOk;
}

int32_t CZyFileAccess::GetChannelsPerGroup(int32_t* count) {
  if (!count) return kFaBadArgument;
  *count = kGroupPlaces;
  return kFaOk;
}

int32_t CZyFileAccess::GetGroupInfo(int32_t group, _SFAGroupInfo* info) {
  if (!Cleared(info)) return kFaBadArgument;
  if (group != 0) return kFaIndexOutOfRange;
  const auto* channels = FindBlock<CZyChannelBlock>(kZyChannelBlockId);
  info->groupNumber = 1;
  info->present = 1;
  CopyToWideBuffer(u"GROUP 1", info->name, static_cast<int>(std::size(info->name)));
  info->channelCount = channels ? std::min(channels->GetChannelCount(), kGroupPlaces) : 0;
  return kFaOk;
}

int32_t CZyFileAccess::Channel(int32_t channel, const CZyChannelInfoBlock*& info) const {
  info = nullptr;
  const auto* channels = FindBlock<CZyChannelBlock>(kZyChannelBlockId);
  if (!channels) return kFaBadArgument;
  return MapNktBlockError(channels->GetChannel(channel, info));
}

int32_t CZyFileAccess::ChannelEntry(int32_t channel, const CZyChannelInfoBlock*& info, SNKTDataScan& entry) const {
  int32_t r = Channel(channel, info);
  if (r != kFaOk) return r;
  const auto* scanInfo = FindBlock<CNKTDataScanInfoBlock>(kZyDataScanInfoBlockId);
  if (!scanInfo) return kFaBadArgument;
  SNKTChannelKey key;
  int entries = 0;
  r = MapNktBlockError(info->GetKey(key));
  if (r == kFaOk) r = MapNktBlockError(scanInfo->GetEntryCount(entries));
  if (r != kFaOk) return r;
  // The entries are in key order and the channels in file order: matched by key.
  for (int i = 0; i < entries; ++i)
    if (scanInfo->GetEntry(i, entry) == kBlockOk && entry.Key() == key) return kFaOk;
  return MapNktBlockError(kBlockIndex);
}

int32_t CZyFileAccess::ChannelSpan(const CZyChannelInfoBlock& info, int& decimals, double& lower, double& upper) {
  int32_t low = 0, high = 0;
  int r = info.GetDecimalPlaces(decimals);
  if (r == kBlockOk) r = info.GetSpan(low, high);
  if (r != kBlockOk) return MapNktBlockError(r);
  const double scale = std::pow(10.0, -decimals);
  lower = low * scale;
  upper = high * scale;
  return kFaOk;
}

int32_t CZyFileAccess::GetChannelInfo(int32_t channel, _SFAChannelInfo* info) {
  if (!Cleared(info)) return kFaBadArgument;
  if (!FindBlock<CZyChannelBlock>(kZyChannelBlockId) || !FindBlock<CNKTDataScanInfoBlock>(kZyDataScanInfoBlockId))
    return kFaOk;
  const CZyChannelInfoBlock* ch = nullptr;
  SNKTDataScan entry;
  int32_t r = ChannelEntry(channel, ch, entry);
  // A channel the data scan information has no entry for is a channel without values.
  const bool hasEntry = r == kFaOk;
  if (!ch) return Finish(r, *info);

  SNKTChannelKey key;
  r = MapNktBlockError(ch->GetKey(key));
  if (r != kFaOk) return Finish(r, *info);
  info->channelKind = key.kind == 2 ? 1 : 0;
  if (hasEntry && entry.ValueWidth() == 4 && !entry.IsFloat()) {
    info->storageType = 3;  // signed 32-bit
    info->twoState = 0;
  }
  std::u16string name;
  if (key.kind == 1) {
    name = FormatWide(u"CH%02d", static_cast<int>(key.number));
  } else if (key.kind == 2 && key.number >= 1) {
    // Channel number 0 has no place in the naming table: such a channel stays unnamed.
    const int n = key.number - 1;
    name = FormatWide(u"CH%d%c", n / kMathChannelsPerDigit,
                      static_cast<int>(kMathChannelLetters[n % kMathChannelsPerDigit]));
  }
  CopyText(name, info->name);

  std::string_view tag, comment, unit;
  r = MapNktBlockError(ch->GetTagNumber(tag));
  if (r == kFaOk) r = MapNktBlockError(ch->GetTagComment(comment));
  if (r == kFaOk) r = MapNktBlockError(ch->GetUnit(unit));
  if (r == kFaOk) r = ConvertZyTextTo(tag, info->tag);
  if (r == kFaOk) r = ConvertZyTextTo(comment, info->comment);
  if (r == kFaOk) r = ConvertZyTextTo(unit, info->unit);
  int decimals = 0;
  uint32_t color = 0;
  if (r == kFaOk) r = ChannelSpan(*ch, decimals, info->spanLower, info->spanUpper);
  if (r == kFaOk) r = MapNktBlockError(ch->GetColor(color));
  if (r != kFaOk) return Finish(r, *info);
  info->decimalPlaces = decimals;
  info->scaleKind = 1;  // linear
  info->color = static_cast<int32_t>(color);
  info->reserved = -1;
  info->inputCorrection = -1;
  return kFaOk;
}

int32_t CZyFileAccess::GetGroupChannel(int32_t group, int32_t place, _SFAGroupChannelInfo* info) {
  if (!Cleared(info)) return kFaBadArgument;
  const auto* channels = FindBlock<CZyChannelBlock>(kZyChannelBlockId);
  if (!channels) return kFaBadArgument;
  if (group != 0 || place < 0 || place >= std::min(channels->GetChannelCount(), kGroupPlaces))
    return kFaIndexOutOfRange;
  const CZyChannelInfoBlock* ch = nullptr;
  uint32_t family = 0, color = 0;
  int decimals = 0, setting = 0;
  uint16_t zoneLower = 0, zoneUpper = 0;
  int32_t r = Channel(place, ch);
  if (r == kFaOk) r = GetZyFamilyCode(family);
  if (r == kFaOk) r = ChannelSpan(*ch, decimals, info->spanLower, info->spanUpper);
  if (r == kFaOk) r = MapNktBlockError(ch->GetZone(zoneLower, zoneUpper));
  if (r == kFaOk) r = MapNktBlockError(ch->GetColor(color));
  if (r == kFaOk) r = MapNktBlockError(ch->GetSetting(setting));
  if (r != kFaOk) return Finish(r, *info);
  const int width = ChartWidth(family);
  info->channelNumber = place;
  info->placeFlag = 1;
  info->zoneLower = zoneLower * 100 / width;
  info->zoneUpper = zoneUpper * 100 / width;
  // The recorder's alarm marks are none shown; their colours carry no palette byte.
  SetDefaultScaleMarks(info->spanLower, info->spanUpper, info->marks);
  for (auto& mark : info->marks) mark.color &= 0x00FFFFFF;
  info->channelColor = color;
  info->displayFlag = 1;
  info->logDisplay = 0;
  info->twoValuedSetting = setting == 0 ? -1 : 0;
  info->displayValue = -1;
  info->displayFactor = 1.0;
  info->displayByte = 0;
  return kFaOk;
}

// --- alarms and messages ---------------------------------------------------------------------

int32_t CZyFileAccess::CountEvents(uint8_t kind, int32_t& count) const {
  const auto& segments = Segments();
  if (segments.empty()) return kFaBadArgument;
  int64_t sum = 0;
  for (const CZyDataBlock* segment : segments) {
    const CZyAlarmMsgDataBlock* data = Events(*segment);
    if (!data) continue;
    int n = 0;
    const int r = data->CountOfKind(kind, n);
    if (r != kBlockOk) return MapNktBlockError(r);
    sum += n;
  }
  count = Saturate32(sum);
  return kFaOk;
}

int32_t CZyFileAccess::FindEvent(uint8_t kind, int32_t index, SZyEventRecord& record, std::string_view* text,
                                 bool& found) const {
  found = false;
  if (index < 0) return kFaOk;
  int64_t before = 0;
  for (const CZyDataBlock* segment : Segments()) {
    const CZyAlarmMsgDataBlock* data = Events(*segment);
    if (!data) continue;
    int n = 0;
    int r = data->CountOfKind(kind, n);
    if (r != kBlockOk) return MapNktBlockError(r);
    if (index < before + n) {
      r = data->GetRecordOfKind(kind, static_cast<int>(index - before), record, text);
      found = r == kBlockOk;
      return MapNktBlockError(r);
    }
    before += n;
  }
  return kFaOk;
}

int32_t CZyFileAccess::GetMessageCount(int32_t* count) {
  if (!count) return kFaBadArgument;
  return CountEvents(kZyMessageRecord, *count);
}

int32_t CZyFileAccess::GetAlarmCount(int32_t* count) {
  if (!count) return kFaBadArgument;
  return CountEvents(kZyAlarmRecord, *count);
}

int32_t CZyFileAccess::GetMessage(int32_t index, _SFAMessageInfo* message) {
  if (!Cleared(message)) return kFaBadArgument;
  message->scanTime = message->writtenTime = kZyNoTime;
  SZyEventRecord record;
  std::string_view text;
  bool found = false;
  int32_t r = FindEvent(kZyMessageRecord, index, record, &text, found);
  if (r != kFaOk || !found) return Finish(r, *message);
  int64_t fFirst = 0, scans = 0;
  r = ScanSpan(fFirst, scans);
  if (r == kFaOk) r = TimeOfScan(record.scan, message->scanTime);
  if (r == kFaOk) r = ConvertZyTextTo(text, message->text);
  if (r != kFaOk) return Finish(r, *message);
  message->messageNumber = 0;
  message->entryIndex = index;
  message->cause = 10;  // none
  message->scanNumber = Saturate32(static_cast<int64_t>(record.scan) - fFirst);
  message->writtenTime = ZyDateTimeToFaTime(record.written);
  message->groupMask = kFaAllGroups;
  message->entryValue = 0;
  message->storedGroupNumber = -1;
  return kFaOk;
}

int32_t CZyFileAccess::GetAlarm(int32_t index, _SFAAlarmInfo* alarm) {
  if (!Cleared(alarm)) return kFaBadArgument;
  alarm->time = kZyNoTime;
  SZyEventRecord record;
  bool found = false;
  int32_t r = FindEvent(kZyAlarmRecord, index, record, nullptr, found);
  if (r != kFaOk || !found) return Finish(r, *alarm);
  const auto* channels = FindBlock<CZyChannelBlock>(kZyChannelBlockId);
  if (!channels) return Finish(kFaBadArgument, *alarm);
  int64_t fFirst = 0, scans = 0;
  r = ScanSpan(fFirst, scans);
  if (r == kFaOk) r = TimeOfScan(record.scan, alarm->time);
  if (r != kFaOk) return Finish(r, *alarm);
  alarm->alarmIndex = index;
  alarm->state = ZyAlarmState(record.event);
  alarm->alarmBit = ZyAlarmBit(record.level);
  alarm->alarmType = ZyAlarmType(record.type);
  alarm->acknowledged = -1;
  alarm->scanNumber = Saturate32(static_cast<int64_t>(record.scan) - fFirst);
  int channel = -1;
  if (record.channel.kind != 0 || record.channel.number != 0) channels->FindChannel(record.channel, channel);
  alarm->channelIndex = channel;
  return kFaOk;
}

int32_t ReadZyFileHeader(const char16_t* path, _SFAFileHeader* header) {
  return ReadHeaderThroughBlocks<CZyFileAccess>(path, header);
}

int32_t ReadZyFileHeader(const FileKindSource& file, _SFAFileHeader* header) {
  return ReadHeaderThroughBlocks<CZyFileAccess>(file, header);
}

}  // namespace ost
