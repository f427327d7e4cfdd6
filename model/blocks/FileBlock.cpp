#include "model/blocks/FileBlock.h"

#include <algorithm>
#include <new>

#include "foundation/SystemUtil.h"
#include "foundation/lang/LangStrings.h"
#include "resources/ResourceIds.h"

namespace ost {
namespace {

double SecondsOf(const SFATime& t) {
  return t.denominator == 0 ? 0.0 : static_cast<double>(t.seconds) + static_cast<double>(t.numerator) / t.denominator;
}

// Reads `count` entries one by one through `read` (index, record) -> result; false, with the
// list emptied, at the first failing read. Growing as it goes, the list is never sized by the
// count itself.
template <class Record, class Read>
bool ReadEntries(int32_t count, std::vector<Record>& list, Read read) {
  list.clear();
  list.reserve(static_cast<size_t>(std::clamp<int32_t>(count, 0, 4096)));
  for (int32_t i = 0; i < count; ++i) {
    Record record;
    ClearRecord(record);
    if (read(i, &record) != kFaOk) {
      list.clear();
      list.shrink_to_fit();
      return false;
    }
    list.push_back(record);
  }
  return true;
}

// How a list's count answers are taken: a count that fails with "not supported" gives the
// count `unsupported` and the load goes on; any other failure fails it.
enum class ECountAnswer { kRead, kUnsupported, kFailed };

ECountAnswer CountOf(int32_t result) {
  if (result == kFaOk) return ECountAnswer::kRead;
  return result == kFaNotSupported ? ECountAnswer::kUnsupported : ECountAnswer::kFailed;
}

}  // namespace

std::vector<SDataBlock> SplitIntoDataBlocks(int32_t count) {
  std::vector<SDataBlock> blocks;
  if (count <= 0) return blocks;
  blocks.reserve(static_cast<size_t>((count + kDataBlockSize - 1) / kDataBlockSize));
  int32_t start = 0;
  int32_t remaining = count;
  while (remaining > kDataBlockSize) {
    blocks.push_back({start, kDataBlockSize, kDataBlockSize});
    start += kDataBlockSize;
    remaining -= kDataBlockSize;
  }
  blocks.push_back({start, remaining, remaining});
  return blocks;
}

CGFileBlock::CGFileBlock(CGCore* parent, int id, const char16_t* path, int docNumber)
    : CGCore(parent, id), path_(path ? path : u""), docNumber_(docNumber) {}

CGFileBlock::~CGFileBlock() = default;

CGFileBlock* CGFileBlock::Create(CGCore* parent, int id, const char16_t* path, int docNumber) {
  if (auto* block = static_cast<CGFileBlock*>(CGTakeFromStock(&kClassDesc, parent))) {
    block->Clear();
    block->SetId(id);
    block->SetPath(path);
    block->SetDocNumber(docNumber);
    block->SetLoggingFlag(0);
    return block;
  }
  return CGNew<CGFileBlock>(parent, id, path, docNumber);
}

void CGFileBlock::Clear() {
  dataCount_ = 0;
  dataBlocks_.clear();
  basic_.reset();
  batch_.reset();
  sign_.reset();
  comment_.reset();
  alarms_.clear();
  messages_.clear();
  imageCount_ = 0;
  imagesWithPictures_ = 0;
  images_.clear();
  listACount_ = 0;
  listA_.clear();
  listB_.clear();
  listC_.clear();
  ctrlAlarms_.clear();
  ctrlActs_.clear();
  commentsLoaded_ = 0;
  marksChanged_ = notesChanged_ = imagesChanged_ = commentsChanged_ = 0;
  placeholder_ = 0;
  gapFlag_ = 0;
  startTime_ = -1.0;
}

void CGFileBlock::MakePlaceholder(int64_t length, int gapFlag) {
  Clear();
  dataCount_ = static_cast<int32_t>(std::clamp<int64_t>(length, 0, kMaxDocumentData));
  gapFlag_ = gapFlag;
  placeholder_ = 1;
  path_.Empty();
  docNumber_ = 0;
}

void CGFileBlock::SetDataBlocks(std::vector<SDataBlock> blocks, int32_t dataCount) {
  dataBlocks_ = std::move(blocks);
  dataCount_ = dataCount;
}

int CGFileBlock::Load(IFileAccess& reader) {
  Clear();
  _SFAFileHeader header;
  _SFADeviceInfo device;
  ClearRecord(header);
  ClearRecord(device);
  if (reader.GetFileHeader(&header) != kFaOk || reader.GetDeviceInfo(&device) != kFaOk) return 0;
  // A data count outside what a document can hold is damage, not data.
  if (device.dataCount < 0 || device.dataCount > kMaxDocumentData) return 0;
  dataCount_ = device.dataCount;
  dataBlocks_ = SplitIntoDataBlocks(dataCount_);
  startTime_ = SecondsOf(header.firstScanTime);
  if (!LoadInformation(reader)) return 0;
  if (!LoadMessages(reader, device)) return 0;
  if (!LoadImages(reader)) return 0;
  return LoadLists(reader);
}

int CGFileBlock::LoadInformation(IFileAccess& reader) {
  basic_ = std::make_unique<CGBasicFileInfo>();
  if (!basic_->Load(reader)) return 0;
  batch_ = std::make_unique<CGBatchInfo>();
  if (!batch_->Load(reader)) batch_.reset();
  int32_t signatures = 0;
  if (reader.GetSignatureCount(&signatures) != kFaOk) {
    sign_.reset();
  } else {
    sign_ = std::make_unique<CGSignInfo>();
    if (!sign_->Load(reader)) return 0;
  }
  comment_ = std::make_unique<CGFileComment>();
  if (!comment_->Load(reader)) comment_.reset();

  int32_t count = 0;
  if (reader.GetAlarmCount(&count) != kFaOk) return 0;
  return ReadEntries(count, alarms_, [&](int32_t i, _SFAAlarmInfo* r) { return reader.GetAlarm(i, r); }) ? 1 : 0;
}

int CGFileBlock::LoadMessages(IFileAccess& reader, const _SFADeviceInfo& device) {
  int32_t count = 0;
  if (reader.GetMessageCount(&count) != kFaOk) return 0;
  count = std::max<int32_t>(count, 0);
  const int32_t triggerMode = reader.GetTriggerMode();
  _SFAFileHeader header;
  ClearRecord(header);
  if (reader.GetFileHeader(&header) != kFaOk) return 0;
  const bool backfill = header.linkFlag == 1;
  std::vector<_SFAMessageInfoEx> read;
  if (!ReadEntries(count, read, [&](int32_t i, _SFAMessageInfoEx* r) { return reader.GetMessageEx(i, r); })) {
    return 0;
  }
  messages_.reserve(read.size() + 3);
  for (const _SFAMessageInfoEx& message : read) messages_.push_back(MarkFromMessage(message));
  if (triggerMode != 0) {
    SMarkRecord m;
    m.sourceIndex = count;
    m.seconds = device.triggerTime.seconds;
    m.milliseconds = MillisecondsOf(device.triggerTime);
    m.dataNumber = device.triggerScan;
    SetMarkText(m.text, LoadLangString(IDS_MARK_TRIG).c_str());
    m.trigger = 1;
    m.boundary = triggerMode == 2 ? 1 : 0;
    messages_.push_back(m);
  }
  if (backfill) {
    SMarkRecord start;
    start.sourceIndex = kMarkSourceBackfillStart;
    start.secondaryNumber = 0;
    start.group = 0;
    start.seconds = header.firstScanTime.seconds;
    start.milliseconds = MillisecondsOf(header.firstScanTime);
    start.dataNumber = 0;
    SetMarkText(start.text, LoadLangString(IDS_MARK_BACKFILL_START).c_str());
    SMarkRecord end = start;
    end.sourceIndex = kMarkSourceBackfillEnd;
    end.seconds = header.lastScanTime.seconds;
    end.milliseconds = MillisecondsOf(header.lastScanTime);
    end.dataNumber = header.lastScan - header.firstScan;
    SetMarkText(end.text, LoadLangString(IDS_MARK_BACKFILL_END).c_str());
    messages_.push_back(start);
    messages_.push_back(end);
  }
  return 1;
}

int CGFileBlock::LoadImages(IFileAccess& reader) {
  int32_t count = 0;
  switch (CountOf(reader.GetImageCount(&count))) {
    case ECountAnswer::kUnsupported: imageCount_ = imagesWithPictures_ = -1; return 1;
    case ECountAnswer::kFailed: return 0;
    case ECountAnswer::kRead: break;
  }
  // No picture is larger than the file it came from.
  const uint64_t fileSize = path_.IsEmpty() ? 0 : GetFileSize64(path_.c_str());
  const uint64_t bound = fileSize > 0 ? fileSize : kMaxPictureBytesWithoutFile;
  auto fail = [this] {
    images_.clear();
    imageCount_ = imagesWithPictures_ = 0;
    return 0;
  };
  for (int32_t i = 0; i < count; ++i) {
    SImageMarkEntry entry;
    if (reader.GetImage(i, &entry.record) != kFaOk) return fail();
    entry.startDataNumber = entry.record.firstDataPos;
    entry.endDataNumber = entry.record.secondDataPos;
    entry.pictureSize = static_cast<uint32_t>(entry.record.secondPayloadSize);
    // The picture is the second payload; a mark that carries none there has its picture in the
    // first, which the reader calls the image data.
    const bool first = entry.pictureSize == 0 && entry.record.firstPayloadSize > 0;
    if (first) entry.pictureSize = static_cast<uint32_t>(entry.record.firstPayloadSize);
    if (entry.pictureSize != 0) {
      if (entry.pictureSize > bound || entry.pictureSize > static_cast<uint32_t>(INT32_MAX)) return fail();
      entry.picture.assign(entry.pictureSize, 0);
      const int32_t size = static_cast<int32_t>(entry.pictureSize);
      const int32_t read = first ? reader.ReadImageData(i, size, entry.picture.data())
                                 : reader.ReadImageDataEx(i, size, entry.picture.data());
      if (read != kFaOk) return fail();
      ++imagesWithPictures_;
    }
    images_.push_back(std::move(entry));
  }
  imageCount_ = static_cast<int>(images_.size());
  return 1;
}

int CGFileBlock::LoadLists(IFileAccess& reader) {
  int32_t count = 0;
  switch (CountOf(reader.GetPlListACount(&count))) {
    case ECountAnswer::kUnsupported: listACount_ = -1; break;
    case ECountAnswer::kFailed: return 0;
    case ECountAnswer::kRead:
      if (!ReadEntries(count, listA_, [&](int32_t i, _SFAPlListAItem* r) { return reader.GetPlListA(i, r); })) {
        listACount_ = 0;
        return 0;
      }
      listACount_ = static_cast<int>(listA_.size());
      break;
  }
  // The other lists: "not supported" is an empty list; any other failure fails the load.
  auto list = [&](int32_t countResult, auto& entries, auto read) {
    switch (CountOf(countResult)) {
      case ECountAnswer::kUnsupported: return true;
      case ECountAnswer::kFailed: return false;
      case ECountAnswer::kRead: return ReadEntries(count, entries, read);
    }
    return false;
  };
  count = 0;
  if (!list(reader.GetPlListBCount(&count), listB_,
            [&](int32_t i, _SFAPlListBItem* r) { return reader.GetPlListB(i, r); })) {
    return 0;
  }
  count = 0;
  if (!list(reader.GetPlListCCount(&count), listC_,
            [&](int32_t i, _SFAPlListCItem* r) { return reader.GetPlListC(i, r); })) {
    return 0;
  }
  count = 0;
  if (!list(reader.GetCtrlAlarmSumCount(&count), ctrlAlarms_,
            [&](int32_t i, _SFACtrlAlarmSum* r) { return reader.GetCtrlAlarmSum(i, r); })) {
    return 0;
  }
  count = 0;
  if (!list(reader.GetCtrlActSumCount(&count), ctrlActs_,
            [&](int32_t i, _SFACtrlActSum* r) { return reader.GetCtrlActSum(i, r); })) {
    return 0;
  }
  return 1;
}

bool CGFileBlock::GetDataBlock(int index, int32_t& start, int32_t& stored) const {
  const SDataBlock* block = GetDataBlockInfo(index);
  if (!block) return false;
  start = block->start;
  stored = block->stored;
  return true;
}

const SDataBlock* CGFileBlock::GetDataBlockInfo(int index) const {
  return index >= 0 && index < static_cast<int>(dataBlocks_.size()) ? &dataBlocks_[static_cast<size_t>(index)]
                                                                    : nullptr;
}

int CGFileBlock::FindDataBlock(int64_t n, int& index, int32_t& start, int32_t& count, int32_t& stored) const {
  index = -1;
  start = -1;
  count = 0;
  stored = 0;
  if (n < 0 || n >= dataCount_ || dataBlocks_.empty()) return 0;
  // The last data block whose start is not after n.
  auto it = std::upper_bound(dataBlocks_.begin(), dataBlocks_.end(), n,
                             [](int64_t value, const SDataBlock& b) { return value < b.start; });
  if (it == dataBlocks_.begin()) return 0;
  --it;
  index = static_cast<int>(it - dataBlocks_.begin());
  start = it->start;
  count = it->count;
  stored = it->stored;
  return 1;
}

int CGFileBlock::LocateData(int64_t n, int& index, int32_t& offset, bool& stored) const {
  int32_t start = 0, count = 0, storedCount = 0;
  if (!FindDataBlock(n, index, start, count, storedCount)) {
    offset = -1;
    stored = false;
    return 0;
  }
  offset = static_cast<int32_t>(n - start);
  stored = offset < storedCount;
  return 1;
}

const _SFAPlListCItem* CGFileBlock::FindLoopEntry(int loopNumber, int internal, bool last) const {
  const int kind = internal ? 0 : 1;
  const _SFAPlListCItem* found = nullptr;
  for (const _SFAPlListCItem& entry : listC_) {
    if (entry.loopNumber != loopNumber || entry.loopKind != kind) continue;
    found = &entry;
    if (!last) break;
  }
  return found;
}

CString CGFileBlock::GetLoopName(int loopNumber, int internal) const {
  if (loopNumber < 0) return CString();
  if (const _SFAPlListCItem* entry = FindLoopEntry(loopNumber, internal, false)) {
    CString name(entry->loopName, static_cast<int>(WideLength(entry->loopName, std::size(entry->loopName))));
    if (!name.IsEmpty()) return name;
  }
  CString name;
  FormatLangString(&name, internal ? IDS_DEFAULT_INTERNAL_LOOP_NAME : IDS_DEFAULT_EXTERNAL_LOOP_NAME, loopNumber + 1);
  return name;
}

CString CGFileBlock::GetLoopComment(int loopNumber, int internal) const {
  if (loopNumber < 0) return CString();
  if (const _SFAPlListCItem* entry = FindLoopEntry(loopNumber, internal, true)) {
    return CString(entry->loopComment, static_cast<int>(WideLength(entry->loopComment, std::size(entry->loopComment))));
  }
  return CString();
}

}  // namespace ost
