#include "fileaccess/older/PLFileAccessAdapter.h"

#include <algorithm>
#include <iterator>
#include <utility>
#include <vector>

#include "fileaccess/older/KtCodeMappings.h"

namespace ost {

namespace {

constexpr SKtImageRules kPlRules{2, 0, kFaIndexOutOfRange, false, false, false, true};

// The parser of the adapter's file: a data image whose alarm intervals are built when the
// status of a channel is first read, as most opens (the previews, the file search) never ask
// for them.
std::unique_ptr<IPlDataParser> NewPlImage() {
  auto image = std::make_unique<CKtDataImage>();
  image->deferAlarmLists = true;
  return image;
}

}  // namespace

CPLFileAccessAdapter::CPLFileAccessAdapter() : CKtImageFileAccess(kPlRules) {}

CPLFileAccessAdapter::~CPLFileAccessAdapter() = default;

int32_t CPLFileAccessAdapter::Open(const char16_t* path) {
  KeepRecords(false);
  file_.emplace(&NewPlImage);
  image_ = nullptr;
  if (path == nullptr) return kFaBadArgument;
  const int r = file_->Load(path);
  image_ = AsKtDataImage(file_->Parser());
  return MapKtFileError(r);
}

int32_t CPLFileAccessAdapter::OpenBytes(std::span<const uint8_t> bytes) {
  return OpenOwnedBytes(std::vector<uint8_t>(bytes.begin(), bytes.end()));
}

int32_t CPLFileAccessAdapter::OpenOwnedBytes(std::vector<uint8_t> bytes) {
  // The bytes in memory cannot change while open: the summary and batch record are read once.
  KeepRecords(true);
  file_.emplace(&NewPlImage);
  const int r = file_->LoadContent(std::move(bytes));
  image_ = AsKtDataImage(file_->Parser());
  return MapKtFileError(r);
}

void CPLFileAccessAdapter::Close() {
  file_.reset();
  image_ = nullptr;
  KeepRecords(false);
}

template <class Query>
int CPLFileAccessAdapter::Ask(Query&& query) const {
  // The image the parser is, found once as the file loads.
  return file_->Query([&](IPlDataParser&) { return query(static_cast<const CKtDataImage*>(image_)); });
}

// --- the data image -----------------------------------------------------------------------------

int CPLFileAccessAdapter::SourceSummary(SKtDataFileInfo* summary) const {
  return Ask([&](const CKtDataImage* image) { return GetKtDataFileInfo(image, summary); });
}

int CPLFileAccessAdapter::SourceHeader(SKtFileHeader* header, int64_t*, uint32_t*) const {
  return Ask([&](const CKtDataImage* image) { return GetKtFileHeaderEx(image, header); });
}

int CPLFileAccessAdapter::SourceBatchInfo(SKtBatchInfo* info) const {
  return Ask([&](const CKtDataImage* image) { return GetKtBatchInfo(image, info); });
}

int CPLFileAccessAdapter::SourceBatchComment(int index, SKtBatchComment* comment, bool withTime) const {
  return Ask([&](const CKtDataImage* image) { return GetKtBatchComment(image, index, comment, withTime); });
}

int CPLFileAccessAdapter::SourceChannel(int channel, SKtChannelInfo* info) const {
  return Ask([&](const CKtDataImage* image) { return GetKtChannelInfo(image, channel, info); });
}

int CPLFileAccessAdapter::SourceGroup(int group, SKtGroup* out) const {
  return Ask([&](const CKtDataImage* image) { return GetKtGroup(image, group, out); });
}

int CPLFileAccessAdapter::SourceGroupChannel(int group, int place, SKtGroupChannel* out) const {
  return Ask([&](const CKtDataImage* image) { return GetKtGroupChannel(image, group, place, out); });
}

int CPLFileAccessAdapter::SourceAlarm(int index, SKtAlarmRecord* record) const {
  return Ask([&](const CKtDataImage* image) { return GetKtAlarmRecord(image, index, record); });
}

int CPLFileAccessAdapter::SourceMessage(int index, SKtMessage* message) const {
  return Ask([&](const CKtDataImage* image) { return GetKtMessage(image, index, message); });
}

int CPLFileAccessAdapter::SourceValues(int series, int32_t first, int32_t count, void* buffer, int32_t* read) const {
  return Ask(
      [&](const CKtDataImage* image) { return GetKtSampleValues(image, series, first, count, nullptr, buffer, read); });
}

int CPLFileAccessAdapter::SourceTimes(int32_t first, int32_t count, int64_t* seconds, int32_t* eighths,
                                      int32_t* read) const {
  return Ask([&](const CKtDataImage* image) { return GetKtSampleTimes(image, first, count, seconds, eighths, read); });
}

int CPLFileAccessAdapter::SourceStatus(int channel, int32_t first, int32_t count, uint8_t* buffer,
                                       int32_t* written) const {
  if (file_) EnsureKtAlarmLists(image_);
  return Ask([&](const CKtDataImage* image) {
    if (image == nullptr || !image->loaded) return kKtImageNoObject;
    *written = GetKtAlarmStatusBytes(image, channel, first, count, buffer);
    return kKtImageOk;
  });
}

int CPLFileAccessAdapter::SourceDataKind() const {
  return file_ && image_ && image_->loaded ? image_->header.dataKind : -1;
}

// --- the PL lists -------------------------------------------------------------------------------

int32_t CPLFileAccessAdapter::GetPlListACount(int32_t* count) {
  if (count == nullptr) return kFaBadArgument;
  SKtDataFileInfo s;
  if (const int32_t r = Summary(&s); r != kFaOk) return r;
  *count = s.type48Count;
  return kFaOk;
}

int32_t CPLFileAccessAdapter::GetPlListA(int32_t index, _SFAPlListAItem* item) {
  if (!Cleared(item)) return kFaBadArgument;
  if (const int32_t r = CheckSummaryIndex(index, [](const SKtDataFileInfo& s) { return s.type48Count; }); r != kFaOk)
    return r;
  SKtType48Record e;
  if (const int r = Ask([&](const CKtDataImage* image) { return GetKtType48Record(image, index, &e); }); r != 0)
    return MapKtFileError(r);
  item->entryNumber = e.value0;
  item->kind = MapPlListAKind(e.byte2);
  item->entryByte = e.byte3;
  item->startScan = e.indexA;
  item->endScan = e.indexB;
  item->startTime = KtFaTime(e.timeA);
  item->endTime = KtFaTime(e.timeB);
  return kFaOk;
}

int32_t CPLFileAccessAdapter::GetPlListBCount(int32_t* count) {
  if (count == nullptr) return kFaBadArgument;
  SKtDataFileInfo s;
  if (const int32_t r = Summary(&s); r != kFaOk) return r;
  *count = s.type49Count;
  return kFaOk;
}

int32_t CPLFileAccessAdapter::GetPlListB(int32_t index, _SFAPlListBItem* item) {
  if (!Cleared(item)) return kFaBadArgument;
  if (const int32_t r = CheckSummaryIndex(index, [](const SKtDataFileInfo& s) { return s.type49Count; }); r != kFaOk)
    return r;
  SKtType49Record e;
  if (const int r = Ask([&](const CKtDataImage* image) { return GetKtType49Record(image, index, &e); }); r != 0)
    return MapKtFileError(r);
  item->entryValues[0] = e.value0;
  item->entryValues[1] = e.value2;
  std::copy(std::begin(e.bytes), std::end(e.bytes), item->entryBytes);
  item->scanNumber = e.index;
  item->time = KtFaTime(e.time);
  return kFaOk;
}

int32_t CPLFileAccessAdapter::GetPlListCCount(int32_t* count) {
  if (count == nullptr) return kFaBadArgument;
  SKtDataFileInfo s;
  if (const int32_t r = Summary(&s); r != kFaOk) return r;
  *count = s.type80Count;
  return kFaOk;
}

int32_t CPLFileAccessAdapter::GetPlListC(int32_t index, _SFAPlListCItem* item) {
  if (!Cleared(item)) return kFaBadArgument;
  if (const int32_t r = CheckSummaryIndex(index, [](const SKtDataFileInfo& s) { return s.type80Count; }); r != kFaOk)
    return r;
  SKtType80Record e;
  if (const int r = Ask([&](const CKtDataImage* image) { return GetKtType80Record(image, index, &e); }); r != 0)
    return MapKtFileError(r);
  item->loopNumber = e.value0;
  item->loopKind = e.byte2;
  WidenKtText(e.text8, item->loopName);
  WidenKtText(e.text17, item->loopComment);
  return kFaOk;
}

// --- operations these files do not have ---------------------------------------------------------

}  // namespace ost
