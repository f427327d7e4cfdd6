/*
 * Passes a channel's queries and block operations to the streams below it, picked by child
 * position: the value stream first, or minima at 0 and maxima at 1, with the alarm stream last.
 * Scaling and decimals travel the other way, to the parent channel. Streams are looked up on every
 * call, so the order in which they are attached decides which data a call reaches. Without its
 * stream a block operation does nothing, and a query for one value at an index reports no data.
 */
#include "model/data/ChannelDataMgr.h"

#include "model/data/RawData.h"

namespace ost {

CGKtChannel* CGKtChannelDataMgrBase::Stream(int index) const {
  return index < GetChildCount() ? CGCast<CGKtChannel>(GetChild(index)) : nullptr;
}

// The alarm stream is recognised only by being last, so nothing may be attached behind it. A
// channel without one gets its last value stream here.
CGKtChannel* CGKtChannelDataMgrBase::LastStream() const { return CGCast<CGKtChannel>(GetLastChild()); }

int CGKtChannelDataMgrBase::GetDecimals() const {
  const auto* parent = CGCast<CGKtChannel>(GetParent());
  return parent ? parent->GetDecimals() : 0;
}

double CGKtChannelDataMgrBase::ToEngineering(double stored) const {
  const auto* parent = CGCast<CGKtChannel>(GetParent());
  // Without a parent channel every stored value converts to 0.
  return parent ? parent->ToEngineering(stored) : 0.0;
}

void CGKtChannelDataMgrBase::GetAlarmAtIndex(int64_t index, uint8_t& bits, int& status) const {
  // A value stream answering here sets just the status and leaves bits alone, as does a missing
  // stream, so callers must read the status first.
  if (CGKtChannel* s = LastStream())
    s->GetAlarmAtIndex(index, bits, status);
  else
    status = kStatusNoData;
}

void CGKtChannelDataMgrBase::GetAlarmInRange(int64_t from, int64_t to, uint8_t& bits, int& status) const {
  // With no stream at all both outputs keep what the caller put in them, so they have to be
  // preset.
  if (CGKtChannel* s = LastStream()) s->GetAlarmInRange(from, to, bits, status);
}

void CGKtChannelDataMgrBase::PrependAlarmBlock(CGCore* block) {
  // This requires an alarm stream: with only a value stream below, that one is last and the alarm
  // block would join the values.
  if (CGKtChannel* s = LastStream()) s->PrependValueBlock(block);
}

void CGKtChannelDataMgrBase::AppendAlarmBlock(CGCore* block) {
  if (CGKtChannel* s = LastStream()) s->AppendValueBlock(block);
}

void CGKtChannelDataMgrBase::InsertAlarmBlock(CGCore* block, int position) {
  if (CGKtChannel* s = LastStream()) s->InsertValueBlock(block, position);
}

CGKtChannel* CGKtChannelDataMgrBase::GetAlarmStream() const { return LastStream(); }

// ---- One value a sample

void CGKtNormalChDataMgr::GetValueAtIndex(int64_t index, double& value, int& status) const {
  if (CGKtChannel* s = Stream(0)) return s->GetValueAtIndex(index, value, status);
  value = 0.0;
  status = kStatusNoData;
}
void CGKtNormalChDataMgr::GetMinAtIndex(int64_t index, double& value, int& status) const {
  // With one value a sample the minimum and the maximum are that value, so all three queries share
  // one path.
  GetValueAtIndex(index, value, status);
}
void CGKtNormalChDataMgr::GetMaxAtIndex(int64_t index, double& value, int& status) const {
  GetValueAtIndex(index, value, status);
}
double CGKtNormalChDataMgr::GetRawValueAtIndex(int64_t index, int& status) const {
  if (CGKtChannel* s = Stream(0)) return s->GetRawValueAtIndex(index, status);
  status = kStatusNoData;
  return 0.0;
}
double CGKtNormalChDataMgr::GetRawMinAtIndex(int64_t index, int& status) const {
  return GetRawValueAtIndex(index, status);
}
double CGKtNormalChDataMgr::GetRawMaxAtIndex(int64_t index, int& status) const {
  return GetRawValueAtIndex(index, status);
}

void CGKtNormalChDataMgr::GetMinMaxAtIndex(int64_t index, double& minimum, double& maximum, int& status) const {
  // The raw query's status is passed on as it is, with no over-range marker put in.
  minimum = maximum = GetRawValueAtIndex(index, status);
}

void CGKtNormalChDataMgr::GetMinMaxInRange(int64_t from, int64_t to, double& minimum, double& maximum,
                                           int& status) const {
  if (CGKtChannel* s = Stream(0)) return s->GetMinMaxInRange(from, to, minimum, maximum, status);
  minimum = maximum = 0.0;
  status = kStatusNoData;
}

void CGKtNormalChDataMgr::SetValueAtIndex(int64_t index, double value, int status) {
  if (CGKtChannel* s = Stream(0)) s->SetValueAtIndex(index, value, status);
}
void CGKtNormalChDataMgr::PrependValueBlock(CGCore* block) {
  if (CGKtChannel* s = Stream(0)) s->PrependValueBlock(block);
}
void CGKtNormalChDataMgr::AppendValueBlock(CGCore* block) {
  if (CGKtChannel* s = Stream(0)) s->AppendValueBlock(block);
}
void CGKtNormalChDataMgr::InsertValueBlock(CGCore* block, int position) {
  if (CGKtChannel* s = Stream(0)) s->InsertValueBlock(block, position);
}
void CGKtNormalChDataMgr::RemoveLastValueBlock() {
  if (CGKtChannel* s = Stream(0)) s->RemoveLastValueBlock();
}
void CGKtNormalChDataMgr::RemoveLastAlarmBlock() {
  // An analysis channel has no alarm stream: its last stream is the value stream.
  if (GetChildCount() > 1) LastStream()->RemoveLastValueBlock();
}

// ---- A minimum and a maximum a sample

void CGKtMinMaxChDataMgr::GetMinAtIndex(int64_t index, double& value, int& status) const {
  if (CGKtChannel* s = Stream(0)) return s->GetValueAtIndex(index, value, status);
  value = 0.0;
  status = kStatusNoData;
}
void CGKtMinMaxChDataMgr::GetMaxAtIndex(int64_t index, double& value, int& status) const {
  if (CGKtChannel* s = Stream(1)) return s->GetValueAtIndex(index, value, status);
  value = 0.0;
  status = kStatusNoData;
}
double CGKtMinMaxChDataMgr::GetRawMinAtIndex(int64_t index, int& status) const {
  if (CGKtChannel* s = Stream(0)) return s->GetRawValueAtIndex(index, status);
  status = kStatusNoData;
  return 0.0;
}
double CGKtMinMaxChDataMgr::GetRawMaxAtIndex(int64_t index, int& status) const {
  if (CGKtChannel* s = Stream(1)) return s->GetRawValueAtIndex(index, status);
  status = kStatusNoData;
  return 0.0;
}

namespace {

// An over-range extreme as the marker value, its status then counting as valid.
void MarkOverRange(double& value, int& status) {
  if (status == kStatusOverRange) {
    value = kOverRangeValue;
    status = kStatusValid;
  } else if (status == kStatusUnderRange) {
    value = -kOverRangeValue;
    status = kStatusValid;
  }
}

}  // namespace

void CGKtMinMaxChDataMgr::GetMinMaxAtIndex(int64_t index, double& minimum, double& maximum, int& status) const {
  int minStatus = kStatusNoData, maxStatus = kStatusNoData;
  GetMinAtIndex(index, minimum, minStatus);
  GetMaxAtIndex(index, maximum, maxStatus);
  // Markers are set before the statuses are combined, so an over-range extreme counts as valid. An
  // over-range maximum with a valid minimum gives kOverRangeValue and a valid status.
  MarkOverRange(minimum, minStatus);
  MarkOverRange(maximum, maxStatus);
  // The pair is valid only if both are: when one is valid the other's status is reported, so a
  // valid minimum with a missing maximum gives no data.
  if (minStatus == kStatusValid)
    status = maxStatus;
  else if (maxStatus == kStatusValid)
    status = minStatus;
  else
    status = 1;
}

void CGKtMinMaxChDataMgr::GetMinMaxInRange(int64_t from, int64_t to, double& minimum, double& maximum,
                                           int& status) const {
  // Starting as no data lets a missing stream count as not taking part; its extreme is then not
  // written.
  int s1 = kStatusNoData, s2 = kStatusNoData;
  if (CGKtChannel* s = Stream(0)) s->GetRawMinInRange(from, to, minimum, s1);
  if (CGKtChannel* s = Stream(1)) s->GetRawMaxInRange(from, to, maximum, s2);
  auto takesPart = [](int s) { return s == kStatusValid || s == kStatusOverRange || s == kStatusUnderRange; };
  // One extreme taking part is enough for a valid status, unlike in GetMinMaxAtIndex, where both
  // must be valid.
  status = !takesPart(s1) && !takesPart(s2) ? kStatusNoData : kStatusValid;
  // A range inside one block can return an over-range status with the stored value, whereas a
  // range across blocks decided by such a sample already carries the marker. Replacing the value
  // here makes both read alike.
  if (s1 == kStatusUnderRange)
    minimum = -kOverRangeValue;
  else if (s1 == kStatusOverRange)
    minimum = kOverRangeValue;
  if (s2 == kStatusOverRange)
    maximum = kOverRangeValue;
  else if (s2 == kStatusUnderRange)
    maximum = -kOverRangeValue;
}

void CGKtMinMaxChDataMgr::GetMinMaxInRangePair(int64_t from, int64_t to, double& minimum, int& minStatus,
                                               double& maximum, int& maxStatus) const {
  // The two statuses stay separate and over-range values are not replaced here, so the caller has
  // to interpret them.
  if (CGKtChannel* s = Stream(0)) s->GetRawMinInRange(from, to, minimum, minStatus);
  if (CGKtChannel* s = Stream(1)) s->GetRawMaxInRange(from, to, maximum, maxStatus);
}

void CGKtMinMaxChDataMgr::GetMinMaxAtIndexPair(int64_t index, double& minimum, int& minStatus, double& maximum,
                                               int& maxStatus) const {
  GetMinAtIndex(index, minimum, minStatus);
  GetMaxAtIndex(index, maximum, maxStatus);
}

void CGKtMinMaxChDataMgr::PrependMinBlock(CGCore* block) {
  // Minima and maxima are attached in separate calls. Each stream applies the manager's block
  // number to its own children, so both need their blocks in the same order.
  if (CGKtChannel* s = Stream(0)) s->PrependValueBlock(block);
}
void CGKtMinMaxChDataMgr::AppendMinBlock(CGCore* block) {
  if (CGKtChannel* s = Stream(0)) s->AppendValueBlock(block);
}
void CGKtMinMaxChDataMgr::InsertMinBlock(CGCore* block, int position) {
  if (CGKtChannel* s = Stream(0)) s->InsertValueBlock(block, position);
}
void CGKtMinMaxChDataMgr::PrependMaxBlock(CGCore* block) {
  if (CGKtChannel* s = Stream(1)) s->PrependValueBlock(block);
}
void CGKtMinMaxChDataMgr::AppendMaxBlock(CGCore* block) {
  if (CGKtChannel* s = Stream(1)) s->AppendValueBlock(block);
}
void CGKtMinMaxChDataMgr::InsertMaxBlock(CGCore* block, int position) {
  if (CGKtChannel* s = Stream(1)) s->InsertValueBlock(block, position);
}
void CGKtMinMaxChDataMgr::RemoveLastMinBlock() {
  if (CGKtChannel* s = Stream(0)) s->RemoveLastValueBlock();
}
void CGKtMinMaxChDataMgr::RemoveLastMaxBlock() {
  if (CGKtChannel* s = Stream(1)) s->RemoveLastValueBlock();
}
void CGKtMinMaxChDataMgr::RemoveLastAlarmBlock() {
  // The first two children are the minima and the maxima. With only those, the last stream is the
  // maxima, and removing from it would lose values, not alarms.
  if (GetChildCount() > 2) LastStream()->RemoveLastValueBlock();
}

}  // namespace ost
