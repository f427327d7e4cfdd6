// Opening and closing, finding blocks, scan times, and the file-level records of the NL reader.
#include "fileaccess/nl/NlFileAccess.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <string_view>

#include "fileaccess/blocks/BlockInput.h"
#include "fileaccess/blocks/HeaderThroughBlocks.h"
#include "fileaccess/blocks/HeldCompoundBlock.h"
#include "fileaccess/blocks/SkippedBodyBlock.h"
#include "fileaccess/blocks/nkt/NktDataBlocks.h"
#include "fileaccess/blocks/nkt/NktFileBlocks.h"
#include "fileaccess/blocks/nl/NlBlockFactory.h"
#include "fileaccess/blocks/nl/NlChannelBlocks.h"
#include "fileaccess/blocks/nl/NlFileBlocks.h"
#include "fileaccess/nkt/NktBlockRecords.h"
#include "fileaccess/nkt/NktCodeMappings.h"
#include "fileaccess/nkt/NktReaderParts.h"
#include "fileaccess/nl/NlAlarmList.h"
#include "platform/FileBytes.h"

namespace ost {

using nkt::Mapped;
using nkt::Widen;

namespace {

// The family code of NL files: the PC logging software's family byte and the plain-file bit;
// bit 1 for display (min/max) data, else bit 0.
constexpr uint32_t kNlFamily = 0x15000000 | 0x00010000;
// The display kind NL files report.
constexpr int32_t kNlDisplayKind = 4;

SFATime ToFaTime(const SNKTTime& t) { return SFATime{t.seconds, t.milliseconds, 1000}; }

}  // namespace

int32_t MapNlStatusCode(uint16_t status) {
  // Only bits 8-12 count: 0x1100 gives 17 and so kFaStatusLack, and 0x2100 gives 1, kFaStatusSkip,
  // because the mask drops bit 13.
  switch ((status >> 8) & 0x1F) {
    case 0: return kFaStatusNormal;
    case 1: return kFaStatusSkip;
    case 2: return kFaStatusPlusOver;
    case 3: return kFaStatusMinusOver;
    case 4: return kFaStatusBlackOut;
    case 5: return kFaStatusUnknown;
    // Three codes share one result, so the word's own code cannot be told back from the mapped
    // status.
    case 6:
    case 8:
    case 17: return kFaStatusLack;
    case 7: return kFaStatusInvalid;
    case 16: return kFaStatusBurnout;
    case 18: return kFaStatusNoData;
    // Reached by 9 to 15 and 19 to 31.
    default: return kFaStatusIllegal;
  }
}

CNLFileAccess::CNLFileAccess() = default;
CNLFileAccess::~CNLFileAccess() = default;

// --- opening --------------------------------------------------------------------------------

int32_t CNLFileAccess::Open(const char16_t* path) {
  // Closing comes before the path is tested, so a failed open leaves the reader empty and not
  // still answering from the former file.
  Close();
  if (!path) return kFaCannotOpen;
  std::vector<uint8_t> bytes;
  // The file is read to its end whatever length it had when opened, so a file that shrinks or
  // grows while it is read still ends the read; it is closed before anything is parsed.
  switch (ReadFileBytes(path, bytes)) {
    case ReadFileResult::ok: break;
    case ReadFileResult::cannotOpen: return kFaCannotOpen;
    default: return kFaReadFailure;
  }
  // The bytes live only until this call returns, so a block kept in blocks_ must own whatever it
  // needs of them.
  return OpenBytes(bytes);
}

int32_t CNLFileAccess::OpenBytes(std::span<const uint8_t> bytes) {
  CMemoryBlockInput input(bytes);
  return Parse(input, GetNlBlockFactory(), false);
}

namespace {

// The blocks a header read makes as the whole-file reader does, those GetFileHeader answers
// from; the bodies of all other single blocks, the samples among them, are passed over.
constexpr uint32_t kNlHeaderBlockIds[] = {
    kNktFileInfoBlockId,       kNktStartStopInfoBlockId, kNlFileLinkInfoBlockId,
    kNktDataBlockId,           kNktTimeChangeBlockId,    kNktTimeChangeInfoBlockId,
    kNktTimeChangeDataBlockId, kNktDataInfoBlockId,      kNktDataScanInfoBlockId,
};

}  // namespace

int32_t CNLFileAccess::OpenForHeader(CBlockInput& input) {
  // The list names the blocks to make, the reverse of the list in OpenForInformation, which names
  // those to pass over.
  CSkippingBlockFactory factory(kNlHeaderBlockIds, GetNlBlockFactory());
  return Parse(input, factory, true);
}

namespace {

// A block added here has its body passed over by the information open, so no query meant to work
// after that open may depend on it.
constexpr uint32_t kNlBulkBlockIds[] = {kNktSampleDataBlockId};

}  // namespace

int32_t CNLFileAccess::OpenForInformation(CBlockInput& input) {
  CSkippingBlockFactory skipping(kNlBulkBlockIds, GetNlBlockFactory(), SkipListKind::kPassedOver);
  // Both factories end with this call, while held compounds are made later, in FindBlockInIndex.
  // Whatever that making uses has to outlive them.
  CHeldCompoundFactory factory(input, skipping, GetNlBlockFactory(), kNlHeldBlockIds, kNlPlainBlockIds);
  return Parse(input, factory, false, true);
}

// The order matters: the blocks are read, then indexed, then decoded or checked, and only then are
// channels matched, since matching finds its blocks through the index. An error return does not
// close the reader again: the blocks read so far and the damage state stay.
int32_t CNLFileAccess::Parse(CBlockInput& input, CBlockFactory& factory, bool forHeader, bool decodeLater) {
  Close();
  damage_ = 0;
  int32_t damage = 0;
  // Block results: an empty file or a cut block 2 (7), no object 1 (10), a refused version 5
  // (1); bytes after the last block too few for a header are ignored.
  int32_t r = Mapped(ReadBlockSequence(input, factory, blocks_, damage));
  // Done before the result is tested, so that the index fits blocks_ even when reading stopped
  // early.
  index_.Rebuild(blocks_);
  damage_ = damage;
  if (r != kFaOk) return r;
  // NL bodies are never scrambled: a scrambled block fails without a key (-1).
  for (const auto& block : blocks_) {
    // The first block that fails ends the loop, and the blocks after it are neither decoded nor
    // checked.
    r = Mapped(decodes_.DecodeOrCheck(*block, nullptr, 0, decodeLater));
    if (r != kFaOk) return r;
  }
  // The header reads no channel: its read passes the channel bodies over.
  if (!forHeader) {
    // Matching looks up the channels block, which would make that held compound at once. The flag
    // leaves this to the first DataEntryOfChannel call.
    if (decodeLater)
      entriesWait_.store(true, std::memory_order_release);
    else
      IndexDataEntries();
  }
  return kFaOk;
}

void CNLFileAccess::Close() {
  // The kept pointers and the index go before blocks_, which owns the blocks they lead to. No
  // query may run beside Close, since it would be using blocks that are being freed.
  for (auto& found : firstFound_) found.store(nullptr, std::memory_order_relaxed);
  index_.Clear();
  blocks_.clear();
  entriesWait_.store(false, std::memory_order_release);
  dataEntries_.clear();
  alarms_.reset();
}

// Const because DataEntryOfChannel calls it on first need; it writes only the mutable
// dataEntries_. It runs either inside Parse or under entriesLock_.
void CNLFileAccess::IndexDataEntries() const {
  dataEntries_.clear();
  const auto* channels = FindBlockAs<CNLChannelsBlock>(kNlChannelsBlockId);
  const auto* data = FindBlockAs<CNKTDataBlock>(kNktDataBlockId);
  // The list stays empty without a channels block; DataEntryOfChannel then takes the channel index
  // itself and does not look here.
  if (!channels) return;
  // The first entry (in key order) of each key.
  std::map<uint32_t, int> entryOfKey;
  SNKTDataScan e;
  // The loop ends at the first index GetEntry refuses. try_emplace leaves an existing key alone,
  // so entries with keys 5, 5, 9 give 5 -> 0 and 9 -> 2.
  for (int i = 0; data && data->GetEntry(i, e) == kBlockOk; ++i) entryOfKey.try_emplace(NktChannelKeyValue(e.Key()), i);
  int count = 0;
  channels->GetChannelCount(count);
  // Every channel has a slot from the start, so one whose key cannot be read or matched stays at
  // -1 without shifting those after it. With the entries above, channels with keys 9, 5, 7 give 2,
  // 0, -1.
  dataEntries_.assign(static_cast<size_t>(count), -1);
  for (int c = 0; c < count; ++c) {
    SNKTChannelKey key;
    if (channels->GetKey(c, key) != kBlockOk) continue;
    const auto it = entryOfKey.find(NktChannelKeyValue(key));
    if (it != entryOfKey.end()) dataEntries_[static_cast<size_t>(c)] = it->second;
  }
}

int32_t CNLFileAccess::DataEntryOfChannel(int32_t channel, int* entry) const {
  if (!entry) return kFaBadArgument;
  *entry = -1;
  // The first test spares later queries the lock once the list is made.
  if (entriesWait_.load(std::memory_order_acquire)) {
    std::lock_guard<std::mutex> guard(entriesLock_);
    // Tested again under the lock, because another thread may have made the list while this one
    // waited.
    if (entriesWait_.load(std::memory_order_relaxed)) {
      IndexDataEntries();
      // Cleared only after the list is complete: a thread that reads false with acquire then also
      // sees the filled list.
      entriesWait_.store(false, std::memory_order_release);
    }
  }
  // The index is passed on without a range test here, so kFaOk does not prove that the data block
  // has such an entry.
  if (!FindBlock(kNlChannelsBlockId)) {
    *entry = channel;
    return kFaOk;
  }
  if (channel < 0 || static_cast<size_t>(channel) >= dataEntries_.size()) return kFaIndexOutOfRange;
  *entry = dataEntries_[static_cast<size_t>(channel)];
  // A slot of -1 is a channel without samples; it gives the same result as an index outside the
  // channels, and *entry stays -1.
  return *entry >= 0 ? kFaOk : kFaIndexOutOfRange;
}

// The slots index firstFound_, so they must be distinct and below kFirstFoundIds. A new id needs a
// case here, a larger constant and the matching static_assert in FindBlock.
int CNLFileAccess::FirstFoundSlot(uint32_t id) {
  switch (id) {
    case kNktDataBlockId: return 0;
    case kNktFileInfoBlockId: return 1;
    case kNktStartStopInfoBlockId: return 2;
    case kNktTimeZoneInfoBlockId: return 3;
    case kNlFileLinkInfoBlockId: return 4;
    case kNlFileCommentBlockId: return 5;
    case kNlBatchInfoBlockId: return 6;
    case kNlChannelsBlockId: return 7;
    case kNlGroupsBlockId: return 8;
    case kNlMarksBlockId: return 9;
    default: return -1;
  }
}

CFileBlock* CNLFileAccess::FindBlock(uint32_t id, int index) const {
  // Only the first block of an id is kept; a query for a later one goes to the index each time.
  // Clearing the bit lets both forms of an id share a slot.
  const int slot = index == 0 ? FirstFoundSlot(ClearScrambledBit(id)) : -1;
  static_assert(kFirstFoundIds == 10);
  if (slot >= 0)
    if (CFileBlock* found = firstFound_[static_cast<size_t>(slot)].load(std::memory_order_acquire)) return found;
  CFileBlock* block = FindBlockInIndex(id, index);
  // Only a found block is kept, so a missing one is looked up again at each query. The release
  // pairs with the acquire above: a thread that gets the pointer also sees the block as made and
  // decoded.
  if (slot >= 0 && block) firstFound_[static_cast<size_t>(slot)].store(block, std::memory_order_release);
  return block;
}

CFileBlock* CNLFileAccess::FindBlockInIndex(uint32_t id, int index) const {
  CFileBlock* block = index_.Find(id, index);
  // Only the held ids can stand for a held block; the test of the id spares every other query
  // the test of the block's class.
  const uint32_t want = ClearScrambledBit(id);
  if (block && std::find(std::begin(kNlHeldBlockIds), std::end(kNlHeldBlockIds), want) != std::end(kNlHeldBlockIds))
    if (const auto* h = BlockAs<CHeldCompoundBlock>(block)) block = h->Made();
  // Decoding comes last because it must act on the compound that was made, not on the block that
  // held its bytes.
  return decodes_.Ready(block);
}

int32_t CNLFileAccess::TimeOfScan(int64_t scan, SFATime* time) const {
  if (!time) return kFaBadArgument;
  const auto* data = FindBlockAs<CNKTDataBlock>(kNktDataBlockId);
  if (!data) return kFaBadArgument;
  int32_t scans = 0;
  int32_t r = Mapped(data->GetScanCount(scans));
  if (r != kFaOk) return r;
  // Only the upper end is tested, since a negative scan is a time before the first one. With 10
  // scans, scan 10 is refused, while scan -2 lies 11 intervals before the last scan.
  if (scan >= scans) return kFaBadArgument;
  SNKTTime t;
  r = Mapped(data->GetTimeOfScan(scan, t));
  if (r != kFaOk) return r;
  *time = ToFaTime(t);
  return kFaOk;
}

// --- device and header ----------------------------------------------------------------------

int32_t CNLFileAccess::GetDeviceInfo(_SFADeviceInfo* info) {
  if (!Cleared(info)) return kFaBadArgument;
  const auto* fileInfo = FindBlockAs<CNKTFileInfoBlock>(kNktFileInfoBlockId);
  const auto* startStop = FindBlockAs<CNKTStartStopInfoBlock>(kNktStartStopInfoBlockId);
  const auto* data = FindBlockAs<CNKTDataBlock>(kNktDataBlockId);
  // These blocks are required before any field is filled; the time zone block is asked for only
  // later, so a file without it fails with the names and scan values already set.
  if (!fileInfo || !startStop || !data) return kFaBadArgument;
  std::string_view model, message;
  int32_t r = Mapped(fileInfo->GetModelName(model));
  // Each step runs only if those before it succeeded, so r keeps the first failure.
  if (r == kFaOk) r = Mapped(startStop->GetDeviceText(message));
  if (r == kFaOk) r = Mapped(data->GetScanCount(info->dataCount));
  if (r == kFaOk) r = Mapped(data->GetScanInterval(info->scanIntervalMs));
  // Widened before r is tested, so texts already read go out with the error; a view not reached is
  // still empty.
  Widen(model, info->modelName);
  Widen(message, info->fileMessage);
  if (r != kFaOk) return r;
  info->displayKind = kNlDisplayKind;
  const auto* zone = FindBlockAs<CNKTTimeZoneInfoBlock>(kNktTimeZoneInfoBlockId);
  if (!zone) return kFaBadArgument;
  SNKTTimeZone z;
  r = Mapped(zone->GetTimeZone(z));
  if (r != kFaOk) return r;
  info->daylightFlag = z.UsesDaylightSaving() ? 1 : 0;
  info->timeZoneBias = z.bias;
  r = Mapped(data->GetRefScanIndex(info->triggerScan));
  // Needs the trigger scan set by the call just before, so the two cannot change places.
  if (r == kFaOk) r = TimeOfScan(info->triggerScan, &info->triggerTime);
  if (r != kFaOk) return r;
  info->securityValue = -1;
  info->signatureFlag = 0;
  info->channelTagFlag = 1;
  info->textLanguage = kRecorderLanguageUtf8;
  info->damageState = damage_;
  info->filePeriodSec = -1;
  return kFaOk;
}

int32_t CNLFileAccess::GetFileHeader(_SFAFileHeader* header) {
  if (!Cleared(header)) return kFaBadArgument;
  // This method also answers after OpenForHeader, so it may use only blocks listed in
  // kNlHeaderBlockIds. Reading another block here means adding its id to that list.
  const auto* fileInfo = FindBlockAs<CNKTFileInfoBlock>(kNktFileInfoBlockId);
  const auto* startStop = FindBlockAs<CNKTStartStopInfoBlock>(kNktStartStopInfoBlockId);
  const auto* data = FindBlockAs<CNKTDataBlock>(kNktDataBlockId);
  const auto* link = FindBlockAs<CNLFileLinkInfoBlock>(kNlFileLinkInfoBlockId);
  if (!fileInfo || !startStop || !data || !link) return kFaBadArgument;

  int32_t r = Mapped(startStop->GetRecordingValue(header->recordingValue));
  if (r != kFaOk) return r;
  int kind = 0;
  r = Mapped(data->GetDataKind(kind));
  if (r != kFaOk) return r;
  // Min/max data gives 0x15010002, any other kind 0x15010001.
  header->familyCode = kNlFamily | (kind == kNktMinMaxDataKind ? 2u : 1u);
  SNKTGuid recording, file;
  std::string_view serial;
  r = Mapped(startStop->GetRecordingGuid(recording));
  if (r == kFaOk) r = Mapped(fileInfo->GetFileGuid(file));
  if (r == kFaOk) r = Mapped(fileInfo->GetText3(serial));
  if (r != kFaOk) return r;
  header->recordingId = nkt::ToFaGuid(recording);
  header->fileId = nkt::ToFaGuid(file);
  Widen(serial, header->serialNumber);
  // NL files carry no time-change information: without it the clock counts as unchanged.
  int32_t changed = 0;
  // The one call here whose failure is not returned; the value is set back to 0 in case the call
  // changed it.
  if (data->GetTimeChangedFlag(changed) != kBlockOk) changed = 0;
  header->timeCorrected = changed != 0 ? 1 : 0;

  int flag = 0;
  r = Mapped(link->GetLinkFlag(flag));
  if (r != kFaOk) {
    // -1 tells a flag that could not be read from a flag that is off, which is 0.
    header->linkFlag = -1;
    return r;
  }
  header->linkFlag = flag != 0 ? 1 : 0;
  SNKTGuid first, second;
  // Both ids are read before either is stored, so the header gets the pair or neither.
  r = Mapped(link->GetLinkId(0, first));
  if (r == kFaOk) r = Mapped(link->GetLinkId(1, second));
  if (r != kFaOk) return r;
  header->firstLinkId = nkt::ToFaGuid(first);
  header->secondLinkId = nkt::ToFaGuid(second);

  // The range gets its times through TimeOfScan, so they follow the same rule as the times of
  // messages and of the trigger.
  r = FillNktScanRange(
      *data, 0, [this](int64_t scan, SFATime* time) { return TimeOfScan(scan, time); }, *header);
  if (r != kFaOk) return r;
  uint16_t start = 0, stop = 0;
  r = Mapped(startStop->GetStartMode(start));
  if (r == kFaOk) r = Mapped(startStop->GetStopMode(stop));
  if (r != kFaOk) return r;
  header->startMode = MapNktStartMode(start);
  header->stopMode = MapNktStopMode(stop);
  return kFaOk;
}

int32_t CNLFileAccess::GetChannelCounts(_SFAChannelCounts* counts) {
  // For a file without the block a null pointer is passed on, so FillFromBlock settles the answer,
  // here and in the three queries below.
  return FillFromBlock(FindBlockAs<CNKTDataBlock>(kNktDataBlockId), counts, &FillNktChannelCounts);
}

int32_t CNLFileAccess::GetStartStopCause(_SFAStartStopCause* cause) {
  return FillFromBlock(FindBlockAs<CNKTStartStopInfoBlock>(kNktStartStopInfoBlockId), cause, &FillNktStartStopCause);
}

int32_t CNLFileAccess::GetStartStopTimes(_SFAStartStopTimes* times) {
  return FillFromBlock(FindBlockAs<CNKTStartStopInfoBlock>(kNktStartStopInfoBlockId), times, &FillNktStartStopTimes);
}

int32_t CNLFileAccess::GetTimeZone(_SFATimeZone* zone) {
  // The time zone block is not among kNlHeaderBlockIds, so this query has no answer to rely on
  // after OpenForHeader.
  return FillFromBlock(FindBlockAs<CNKTTimeZoneInfoBlock>(kNktTimeZoneInfoBlockId), zone, &FillNktTimeZone);
}

// --- batch ----------------------------------------------------------------------------------

int32_t CNLFileAccess::GetBatchInfo(_SFABatchInfo* info) {
  if (!Cleared(info)) return kFaBadArgument;
  // A file without batch data answers with the record cleared (present 0), as every reader does.
  const auto* batch = FindBlockAs<CNLBatchInfoBlock>(kNlBatchInfoBlockId);
  if (!batch) return kFaOk;
  // The values wait in locals until all three are read, so present becomes 1 only for a complete
  // record.
  int32_t lot = 0, kind = 0;
  std::string_view name;
  int32_t r = Mapped(batch->GetLotNumber(lot));
  if (r == kFaOk) r = Mapped(batch->GetBatchKind(kind));
  if (r == kFaOk) r = Mapped(batch->GetBatchName(name));
  if (r != kFaOk) {
    ClearRecord(*info);
    return r;
  }
  info->lotNumber = lot;
  info->lotDigits = MapNktLotDigits(kind);
  Widen(name, info->batchName);
  info->present = 1;
  return kFaOk;
}

int32_t CNLFileAccess::GetBatchCommentCount(int32_t* count) {
  // The number is fixed by the block class and not read from the file; the file decides only
  // whether the block is there.
  return BatchCount(FindBlock(kNlBatchInfoBlockId) != nullptr, CNLBatchInfoBlock::GetBatchCommentCount(), count);
}

int32_t CNLFileAccess::GetBatchComment(int32_t index, _SFABatchComment* comment) {
  return FillBatchComment(FindBlockAs<CNLBatchInfoBlock>(kNlBatchInfoBlockId), index, comment, 0);
}

int32_t CNLFileAccess::GetTextFieldCount(int32_t* count) {
  // Depends on the same block as the comment count, so a file has both sets or neither.
  return BatchCount(FindBlock(kNlBatchInfoBlockId) != nullptr, CNLBatchInfoBlock::GetTextFieldCount(), count);
}

int32_t CNLFileAccess::GetTextField(int32_t index, _SFATextField* field) {
  return FillBatchTextField(FindBlockAs<CNLBatchInfoBlock>(kNlBatchInfoBlockId), index, field);
}

// --- file comments --------------------------------------------------------------------------

int32_t CNLFileAccess::GetFileCommentCount(int32_t* count) {
  if (!count) return kFaBadArgument;
  const auto* comments = FindBlockAs<CNLFileCommentBlock>(kNlFileCommentBlockId);
  // Unlike the message count, a missing block is an error here and *count is left as it was.
  if (!comments) return kFaBadArgument;
  int n = 0;
  const int32_t r = Mapped(comments->GetCount(n));
  if (r != kFaOk) return r;
  *count = n;
  return kFaOk;
}

int32_t CNLFileAccess::GetFileComment(int32_t index, _SFAFileComment* comment) {
  if (!Cleared(comment)) return kFaBadArgument;
  const auto* comments = FindBlockAs<CNLFileCommentBlock>(kNlFileCommentBlockId);
  if (!comments) return kFaBadArgument;
  // The limit is the fixed number of entries, not the count that GetFileCommentCount reports, so
  // the two need not agree.
  if (index < 0 || index >= CNLFileCommentBlock::kEntries) return kFaIndexOutOfRange;
  SNLFileComment e;
  const int32_t r = Mapped(comments->GetEntry(index, e));
  if (r != kFaOk) return r;
  Widen(e.title, comment->title);
  Widen(e.text, comment->text);
  return kFaOk;
}

// --- the quick header reader ----------------------------------------------------------------

int32_t ReadNlFileHeader(const char16_t* path, _SFAFileHeader* header) {
  // Both forms run the same template on CNLFileAccess, so a change to OpenForHeader or
  // GetFileHeader reaches them both.
  return ReadHeaderThroughBlocks<CNLFileAccess>(path, header);
}

int32_t ReadNlFileHeader(const FileKindSource& file, _SFAFileHeader* header) {
  return ReadHeaderThroughBlocks<CNLFileAccess>(file, header);
}

}  // namespace ost
