#include "model/blocks/FileBlockManager.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <utility>

#include "foundation/lang/LangStrings.h"
#include "platform/PathCompare.h"
#include "resources/ResourceIds.h"

namespace ost {
namespace {

bool TimeInvalid(const SFATime& t) { return t.seconds < 0 || t.numerator < 0; }

double SecondsOf(const SFATime& t) {
  return t.denominator == 0 ? 0.0 : static_cast<double>(t.seconds) + static_cast<double>(t.numerator) / t.denominator;
}

int32_t ToPosition(int64_t n) { return static_cast<int32_t>(std::clamp<int64_t>(n, INT32_MIN, INT32_MAX)); }

// Stop by a power failure or an interruption; start after a power failure or a reset: the gap
// to the neighbouring file is then measured by time.
bool StoppedByInterruption(const CGBasicFileInfo* info) {
  return info && (info->GetStopCondition() == 3 || info->GetStopCondition() == 8);
}
bool StartedByInterruption(const CGBasicFileInfo* info) {
  return info && (info->GetStartCondition() == 3 || info->GetStartCondition() == 7);
}

// The gap, in data, that a time difference stands for: (int)(d / interval) - 1, clamped.
int64_t GapFromTime(double d, double interval, int64_t byNumbers) {
  if (!(d > 0) || !(interval > 0)) return byNumbers;
  const double intervals = std::floor(d / interval);
  if (!std::isfinite(intervals)) return kMaxDocumentData;
  return static_cast<int64_t>(std::clamp(intervals, 0.0, static_cast<double>(kMaxDocumentData))) - 1;
}

}  // namespace

void PlaceRecord(const SFATime& time, int64_t dataNumber, int64_t offset, int64_t count, double blockStart, bool strict,
                 int64_t& position, int& kind) {
  if (TimeInvalid(time)) {
    position = strict ? -1 : offset + count - 1;
    kind = kPositionInvalidTime;
  } else if (dataNumber >= 0) {
    position = offset + dataNumber;
    kind = kPositionFromRecord;
  } else if (SecondsOf(time) <= blockStart) {
    position = offset;
    kind = kPositionAtBlockStart;
  } else {
    position = offset + count - 1;
    kind = kPositionAtBlockEnd;
  }
}

CGFileBlock* CGFileBlockManager::AddFileBlock(IFileAccess& reader, const char16_t* path) {
  CGFileBlock* block = CGFileBlock::Create(nullptr, 0, path, 0);
  if (!block) throw std::bad_alloc();
  int loaded = 0;
  try {
    loaded = block->Load(reader);
  } catch (...) {
    block->Dispose();
    throw;
  }
  if (!loaded) {
    block->Dispose();
    return nullptr;
  }
  return block;
}

void CGFileBlockManager::AppendBlock(CGFileBlock* block) {
  if (!block) return;
  block->AppendTo(this);
  if (!reference_) reference_ = block;
  InvalidateCache();
}

void CGFileBlockManager::PrependBlock(CGFileBlock* block) {
  if (!block) return;
  block->PrependTo(this);
  if (!reference_) reference_ = block;
  InvalidateCache();
}

void CGFileBlockManager::TakeReferenceFromLogging(CGFileBlock* block) {
  if (block && reference_ && reference_->GetLoggingFlag()) reference_ = block;
}

void CGFileBlockManager::ReplaceLastBlock(CGFileBlock* block) {
  if (CGFileBlock* last = GetLastBlock(); last && last != block) {
    if (last == reference_) reference_ = block;
    last->Dispose();
  }
  AppendBlock(block);
}

int CGFileBlockManager::GetPlaceholderCount() const {
  int n = 0;
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) n += static_cast<CGFileBlock*>(c)->IsPlaceholder() != 0;
  return n;
}

int CGFileBlockManager::GetGapCount() const {
  int n = 0;
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) n += static_cast<CGFileBlock*>(c)->GetGapFlag() != 0;
  return n;
}

const std::vector<CGFileBlockManager::SPlace>& CGFileBlockManager::Places() const {
  if (cacheValid_ && places_.size() == static_cast<size_t>(GetChildCount())) return places_;
  places_.clear();
  places_.reserve(static_cast<size_t>(GetChildCount()));
  int64_t offset = 0;
  int base = 0;
  bool referenceFound = false;
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
    auto* block = static_cast<CGFileBlock*>(c);
    places_.push_back({block, offset, base});
    offset += block->GetDataCount();
    base += block->GetDataBlockCount();
    referenceFound = referenceFound || block == reference_;
  }
  if (!referenceFound) reference_ = GetFirstBlock();
  total_ = offset;
  cacheValid_ = true;
  return places_;
}

int64_t CGFileBlockManager::GetDataCount() const {
  Places();
  return total_;
}

int64_t CGFileBlockManager::GetBlockOffset(const CGFileBlock* block) const {
  if (!block) return 0;
  for (const SPlace& p : Places()) {
    if (p.block == block) return p.offset;
  }
  return 0;
}

int CGFileBlockManager::GetTotalDataBlockCount() const {
  const auto& places = Places();
  return places.empty() ? 0 : places.back().dataBlockBase + places.back().block->GetDataBlockCount();
}

int CGFileBlockManager::GetDataBlockPosition(int64_t firstDataNumber) const {
  int position = 0;
  for (const SPlace& p : Places()) {
    if (p.block->IsPlaceholder()) continue;
    const CGBasicFileInfo* info = p.block->GetBasicFileInfo();
    if (info && info->GetLastScan() > firstDataNumber) break;
    position += p.block->GetDataBlockCount();
  }
  return position;
}

bool CGFileBlockManager::LocateDataBlock(int64_t n, int& index, int64_t& start, int32_t& count, int32_t& stored) const {
  index = -1;
  start = -1;
  count = 0;
  stored = 0;
  const auto& places = Places();
  if (n < 0 || n >= total_) return false;
  // The last block whose offset is not after n.
  auto it = std::upper_bound(places.begin(), places.end(), n,
                             [](int64_t value, const SPlace& p) { return value < p.offset; });
  while (it != places.begin()) {
    --it;
    if (it->block->GetDataCount() == 0 && it->offset == n) continue;  // empty blocks hold nothing
    int local = -1;
    int32_t blockStart = 0;
    if (!it->block->FindDataBlock(n - it->offset, local, blockStart, count, stored)) {
      count = 0;
      stored = 0;
      return false;
    }
    index = it->dataBlockBase + local;
    start = it->offset + blockStart;
    return true;
  }
  return false;
}

bool CGFileBlockManager::LocateData(int64_t n, int& index, int32_t& offset, bool& stored) const {
  int64_t start = 0;
  int32_t count = 0, storedCount = 0;
  if (!LocateDataBlock(n, index, start, count, storedCount)) {
    offset = -1;
    stored = false;
    return false;
  }
  offset = static_cast<int32_t>(n - start);
  stored = offset < storedCount;
  return true;
}

template <class Count>
const CGFileBlockManager::SPlace* CGFileBlockManager::FindListPlace(int index, Count count, int& local,
                                                                    int& before) const {
  if (index < 0) return nullptr;
  local = index;
  before = 0;
  for (const SPlace& p : Places()) {
    const int n = std::max(count(*p.block), 0);
    if (local < n) return &p;
    local -= n;
    before += n;
  }
  return nullptr;
}

int CGFileBlockManager::GetAlarmCount() const {
  int n = 0;
  for (const SPlace& p : Places()) n += p.block->GetAlarmCount();
  return n;
}

bool CGFileBlockManager::GetAlarm(int index, SDocAlarm& alarm) const {
  int local = 0, before = 0;
  const SPlace* p = FindListPlace(
      index, [](const CGFileBlock& b) { return b.GetAlarmCount(); }, local, before);
  if (!p) return false;
  const _SFAAlarmInfo& r = *p->block->GetAlarm(local);
  int64_t position = 0;
  PlaceRecord(r.time, r.scanNumber, p->offset, p->block->GetDataCount(), p->block->GetStartTime(), r.state == 1,
              position, alarm.positionKind);
  alarm.record = r;
  alarm.alarmNumber = before + r.alarmIndex;
  alarm.dataPosition = ToPosition(position);
  return true;
}

int CGFileBlockManager::GetCtrlActCount() const {
  int n = 0;
  for (const SPlace& p : Places()) n += p.block->GetCtrlActCount();
  return n;
}

bool CGFileBlockManager::GetCtrlAct(int index, SDocCtrlAct& act) const {
  int local = 0, before = 0;
  const SPlace* p = FindListPlace(
      index, [](const CGFileBlock& b) { return b.GetCtrlActCount(); }, local, before);
  if (!p) return false;
  const _SFACtrlActSum& r = *p->block->GetCtrlAct(local);
  int64_t position = 0;
  PlaceRecord(r.time, r.scanNumber, p->offset, p->block->GetDataCount(), p->block->GetStartTime(), false, position,
              act.positionKind);
  act.record = r;
  act.number = before + r.recordIndex;
  act.dataPosition = ToPosition(position);
  return true;
}

int CGFileBlockManager::GetCtrlAlarmCount() const {
  int n = 0;
  for (const SPlace& p : Places()) n += p.block->GetCtrlAlarmCount();
  return n;
}

bool CGFileBlockManager::GetCtrlAlarm(int index, SDocCtrlAlarm& alarm) const {
  int local = 0, before = 0;
  const SPlace* p = FindListPlace(
      index, [](const CGFileBlock& b) { return b.GetCtrlAlarmCount(); }, local, before);
  if (!p) return false;
  const _SFACtrlAlarmSum& r = *p->block->GetCtrlAlarm(local);
  int64_t position = 0;
  PlaceRecord(r.time, r.scanNumber, p->offset, p->block->GetDataCount(), p->block->GetStartTime(), false, position,
              alarm.positionKind);
  alarm.record = r;
  alarm.number = before + r.recordIndex;
  alarm.dataPosition = ToPosition(position);
  return true;
}

int CGFileBlockManager::GetCtrlModeCount() const {
  int n = 0;
  for (const SPlace& p : Places()) n += p.block->GetCtrlModeCount();
  return n;
}

bool CGFileBlockManager::GetCtrlModeItem(int index, SDocCtrlMode& mode) const {
  int local = 0, before = 0;
  const SPlace* p = FindListPlace(
      index, [](const CGFileBlock& b) { return b.GetCtrlModeCount(); }, local, before);
  if (!p) return false;
  mode.record = *p->block->GetCtrlMode(local);
  mode.dataPosition = p->offset + mode.record.scanNumber;
  return true;
}

int CGFileBlockManager::CountCtrlModesInRange(int64_t from, int64_t to) const {
  if (from < 0 || to >= GetDataCount() || to < from) return 0;
  int n = 0;
  SDocCtrlMode mode;
  const int count = GetCtrlModeCount();
  for (int i = 0; i < count; ++i) {
    if (GetCtrlModeItem(i, mode) && mode.dataPosition >= from && mode.dataPosition <= to) ++n;
  }
  return n;
}

int CGFileBlockManager::GetListACount() const {
  int n = 0;
  bool any = false;
  for (const SPlace& p : Places()) {
    if (p.block->GetListACount() < 0) continue;
    any = true;
    n += p.block->GetListACount();
  }
  return any || Places().empty() ? n : -1;
}

bool CGFileBlockManager::GetListAItem(int index, SDocEvent& event) const {
  int local = 0, before = 0;
  const SPlace* p = FindListPlace(
      index, [](const CGFileBlock& b) { return b.GetListACount(); }, local, before);
  if (!p) return false;
  const _SFAPlListAItem& r = *p->block->GetListAItem(local);
  event.record = r;
  event.startPosition = r.startScan >= 0 ? ToPosition(p->offset + r.startScan) : -1;
  if (r.endScan >= 0) {
    event.endPosition = ToPosition(p->offset + r.endScan);
    event.open = 0;
  } else {
    event.endPosition = ToPosition(p->offset + p->block->GetDataCount() - 1);
    event.open = 1;
  }
  return true;
}

int CGFileBlockManager::GetMessageCount() const {
  int n = 0;
  for (const SPlace& p : Places()) n += p.block->GetMessageCount();
  return n;
}

bool CGFileBlockManager::GetMessage(int index, SMarkRecord& mark) const {
  int local = 0, before = 0;
  const SPlace* p = FindListPlace(
      index, [](const CGFileBlock& b) { return b.GetMessageCount(); }, local, before);
  if (!p) return false;
  mark = *p->block->GetMessage(local);
  mark.dataNumber += p->offset;
  return true;
}

CGBasicFileInfo* CGFileBlockManager::GetFirstBasicInfo() const {
  const CGFileBlock* b = GetFirstBlock();
  return b ? b->GetBasicFileInfo() : nullptr;
}

CGBasicFileInfo* CGFileBlockManager::GetLastBasicInfo() const {
  const CGFileBlock* b = GetLastBlock();
  return b ? b->GetBasicFileInfo() : nullptr;
}

CGBasicFileInfo* CGFileBlockManager::GetReferenceBasicInfo() const {
  Places();
  return reference_ ? reference_->GetBasicFileInfo() : nullptr;
}

CGBatchInfo* CGFileBlockManager::GetLastBatchInfo() const {
  const CGFileBlock* b = GetLastBlock();
  return b ? b->GetBatchInfo() : nullptr;
}

CGFileComment* CGFileBlockManager::GetLastFileComment() const {
  const CGFileBlock* b = GetLastBlock();
  return b ? b->GetFileComment() : nullptr;
}

CGSignInfo* CGFileBlockManager::GetLastSignInfo() const {
  const CGFileBlock* b = GetLastBlock();
  return b ? b->GetSignInfo() : nullptr;
}

int64_t CGFileBlockManager::GetFirstDataNumber() const {
  const CGBasicFileInfo* info = GetFirstBasicInfo();
  return info ? info->GetFirstScan() : -1;
}

int64_t CGFileBlockManager::GetLastDataNumber() const {
  const CGBasicFileInfo* info = GetLastBasicInfo();
  return info ? info->GetLastScan() : -1;
}

CString CGFileBlockManager::GetStartModeText(int variant) const {
  const CGBasicFileInfo* info = GetFirstBasicInfo();
  return info ? info->GetStartConditionText(variant) : CString();
}

CString CGFileBlockManager::GetStartCauseText(int variant) const {
  const CGBasicFileInfo* info = GetFirstBasicInfo();
  return info ? info->GetStartedByText(variant) : CString();
}

CString CGFileBlockManager::GetStopModeText(int variant) const {
  const CGBasicFileInfo* info = GetLastBasicInfo();
  return info ? info->GetStopConditionText(variant) : CString();
}

CString CGFileBlockManager::GetStopCauseText(int variant) const {
  const CGBasicFileInfo* info = GetLastBasicInfo();
  return info ? info->GetStoppedByText(variant) : CString();
}

bool CGFileBlockManager::FirstHasStartStopCause() const {
  const CGBasicFileInfo* info = GetFirstBasicInfo();
  return info && info->GetStartedByKind() != 0;
}

bool CGFileBlockManager::LastHasStartStopCause() const {
  const CGBasicFileInfo* info = GetLastBasicInfo();
  return info && info->GetStartedByKind() != 0;
}

template <class Test>
bool CGFileBlockManager::AnyBasicInfo(Test test) const {
  for (const SPlace& p : Places()) {
    const CGBasicFileInfo* info = p.block->GetBasicFileInfo();
    if (info && test(*info)) return true;
  }
  return false;
}

bool CGFileBlockManager::AnyHasDeviceFlag() const {
  return AnyBasicInfo([](const CGBasicFileInfo& info) { return info.GetDeviceFlag() > 0; });
}

int CGFileBlockManager::GetFileStatus() const {
  return AnyBasicInfo([](const CGBasicFileInfo& info) { return info.GetDeviceFlag() == 1; }) ? 1 : 0;
}

CString CGFileBlockManager::GetDamageCheckText(int flag) const {
  const bool corrected = AnyBasicInfo([](const CGBasicFileInfo& info) { return info.GetTimeCorrectionFlag() != 0; });
  if (corrected) return LoadLangString(flag ? IDS_ALT_DONE : IDS_DONE);
  return LoadLangString(flag ? IDS_ALT_NONE : IDS_NONE);
}

CString CGFileBlockManager::GetLoopName(int loopNumber, int internal) const {
  Places();
  if (!reference_) {
    CGFileBlock empty;
    return empty.GetLoopName(loopNumber, internal);
  }
  return reference_->GetLoopName(loopNumber, internal);
}

CString CGFileBlockManager::GetLoopComment(int loopNumber, int internal) const {
  Places();
  return reference_ ? reference_->GetLoopComment(loopNumber, internal) : CString();
}

CGFileBlock* CGFileBlockManager::FindBlockByPath(const char16_t* path) const {
  if (!path) return nullptr;
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
    auto* block = static_cast<CGFileBlock*>(c);
    if (!block->IsPlaceholder() && PathsEqual(block->GetPath().c_str(), path)) return block;
  }
  return nullptr;
}

CGFileBlock* CGFileBlockManager::FindPlaceholder(int64_t first, int64_t last) const {
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
    auto* block = static_cast<CGFileBlock*>(c);
    if (!block->GetGapFlag()) continue;
    auto* before = static_cast<CGFileBlock*>(c->GetPrevSibling());
    auto* after = static_cast<CGFileBlock*>(c->GetNextSibling());
    const CGBasicFileInfo* a = before ? before->GetBasicFileInfo() : nullptr;
    const CGBasicFileInfo* b = after ? after->GetBasicFileInfo() : nullptr;
    if (a && a->GetLastScan() + 1 > first) continue;
    if (b && b->GetFirstScan() - 1 < last) continue;
    return block;
  }
  return nullptr;
}

CGFileBlockManager::CPlaceholderFill::~CPlaceholderFill() {
  if (before_) before_->Dispose();
  if (after_) after_->Dispose();
}

bool CGFileBlockManager::PreparePlaceholderFill(const CGFileBlock& block, double interval,
                                                CPlaceholderFill& fill) const {
  const CGBasicFileInfo* info = block.GetBasicFileInfo();
  if (!info) return false;
  const int64_t first = info->GetFirstScan();
  const int64_t last = info->GetLastScan();
  CGFileBlock* placeholder = FindPlaceholder(first, last);
  if (!placeholder) return false;
  const auto* a = static_cast<const CGFileBlock*>(placeholder->GetPrevSibling());
  const auto* b = static_cast<const CGFileBlock*>(placeholder->GetNextSibling());
  const CGBasicFileInfo* infoA = a ? a->GetBasicFileInfo() : nullptr;
  const CGBasicFileInfo* infoB = b ? b->GetBasicFileInfo() : nullptr;
  if (!infoA || !infoB) return false;

  const int64_t g = first - infoA->GetLastScan() - 1;
  int64_t before = g;
  if (first == infoA->GetLastScan() + 1 && StoppedByInterruption(infoA)) {
    before = GapFromTime(info->GetFirstScanSeconds() - infoA->GetLastScanSeconds(), interval, g);
  }
  const int64_t m = infoB->GetFirstScan() - 1 - last;
  int64_t after = m;
  if (infoB->GetFirstScan() == last + 1 && StartedByInterruption(infoB)) {
    after = GapFromTime(infoB->GetFirstScanSeconds() - info->GetLastScanSeconds(), interval, m);
  }
  auto makeGap = [](int64_t length, int gapFlag) {
    CGFileBlock* gap = CGFileBlock::Create(nullptr, 0, nullptr, 0);
    if (!gap) throw std::bad_alloc();
    gap->MakePlaceholder(length, gapFlag);
    return gap;
  };
  if (before > 0) fill.before_ = makeGap(before, g > 0);
  if (after > 0) fill.after_ = makeGap(after, m > 0);
  fill.placeholder_ = placeholder;
  return true;
}

void CGFileBlockManager::FillPlaceholder(CGFileBlock* block, CPlaceholderFill& fill) {
  CGFileBlock* placeholder = fill.placeholder_;
  if (!block || !placeholder) return;
  auto* a = static_cast<CGFileBlock*>(placeholder->GetPrevSibling());
  placeholder->Dispose();
  fill.placeholder_ = nullptr;
  block->InsertAfter(a);
  if (CGFileBlock* gap = std::exchange(fill.before_, nullptr)) gap->InsertBefore(block);
  if (CGFileBlock* gap = std::exchange(fill.after_, nullptr)) gap->InsertAfter(block);
  InvalidateCache();
}

int CGFileBlockManager::ReplacePlaceholder(CGFileBlock* block, double interval) {
  CPlaceholderFill fill;
  if (!block || !PreparePlaceholderFill(*block, interval, fill)) return 0;
  FillPlaceholder(block, fill);
  return 1;
}

}  // namespace ost
