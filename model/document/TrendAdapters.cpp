// The document's side of the trend engine's sources: a group place's samples by time with
// their status words, the time axis of the digital view, and the marks at a sample.
#include <algorithm>

#include "model/data/RawData.h"
#include "model/document/DataDoc.h"
#include "model/document/Groups.h"
#include "model/params/AppSettings.h"

namespace ost {
namespace {

// The getters below store one of these two words before they look for a sample and return with it
// when there is none. The value outputs then keep whatever the caller had in them, so the word has
// to be read first.
constexpr uint16_t kNoValue = kNgNoValueWord;
constexpr uint16_t kNoMinMax = kNgNoMinMaxWord;
// Returned when the position has no mark with the index asked for, including when there is no
// document.
constexpr uint32_t kNoMarkColour = 0x0200FF00;

// Packs four 4-bit fields, from the top: first status, second status, alarm status, alarm bits.
// Word(1, 2, 3, 5) gives 0x1235. Each field is masked, so a larger number loses its high bits
// instead of spilling into its neighbour.
uint16_t Word(int first, int second, int alarmStatus, int alarmBits) {
  return static_cast<uint16_t>(((first & 0xF) << 12) | ((second & 0xF) << 8) | ((alarmStatus & 0xF) << 4) |
                               (alarmBits & 0xF));
}

}  // namespace

// ---- The channel places

int CGNgChannelAdapter::GetSampleCount() const {
  // The document counts in 64 bits; the count is capped at INT32_MAX before the cast so that a
  // very long document cannot turn negative.
  return document_ ? static_cast<int>(std::min<int64_t>(document_->GetDataCount(), INT32_MAX)) : 0;
}

int CGNgChannelAdapter::GetDataKind() const {
  const uint32_t kind = document_ ? document_->GetFileKindCode() : 0;
  // Bit 0 is tested first, so a code with both low bits set, such as 0x3, gives 1. GetRangeMinMax
  // reads 2 as samples that hold a minimum and maximum pair.
  return (kind & 0x1) ? 1 : (kind & 0x2) ? 2 : 0;
}

int CGNgChannelAdapter::GetDecimals() const { return setting_ ? setting_->GetDecimals() : 0; }

int CGNgChannelAdapter::IsLogScale() const { return setting_ ? setting_->IsLogScale() : 0; }

void CGNgChannelAdapter::GetLabel(int kind, CString* text) const {
  if (setting_)
    setting_->GetLabel(kind, text);
  else
    text->Empty();
}

void CGNgChannelAdapter::GetUnit(CString* text) const {
  if (setting_) setting_->GetUnit(text);
}

int CGNgChannelAdapter::IsValid() const { return setting_ ? setting_->IsShown() : 0; }

COLORREF CGNgChannelAdapter::GetColor() const { return setting_ ? setting_->GetColour() : 0; }

int CGNgChannelAdapter::IsStepLine() const { return setting_ ? setting_->IsTwoState() : 0; }

void CGNgChannelAdapter::GetExtraText1(CString* text) const {
  if (setting_)
    setting_->GetState0Text(text);
  else
    text->Empty();
}

void CGNgChannelAdapter::GetExtraText2(CString* text) const {
  if (setting_)
    setting_->GetState1Text(text);
  else
    text->Empty();
}

uint8_t CGNgChannelAdapter::GetValueDisplayKind() const {
  // The flag comes from the channel the setting is bound to, so 0 is also the answer for a place
  // without a setting or with nothing bound.
  const CGKtDefaultChSetting* bound = setting_ ? setting_->GetBoundChannel() : nullptr;
  return bound ? static_cast<uint8_t>(bound->GetDisplayFlag()) : 0;
}

double CGNgChannelAdapter::GetSampleInterval() const { return document_ ? document_->GetSamplingInterval() : 0.0; }

namespace {

// The value and the word of one sample.
void ValueOf(const CGKtChannelSetting* setting, int64_t i, double& value, uint16_t& word) {
  // Both statuses start as no data, so a place without a setting still yields a well-formed word;
  // its value output is not touched.
  int status = kStatusNoData;
  uint8_t bits = 0;
  int alarmStatus = kStatusNoData;
  if (setting) {
    setting->GetValueAtIndex(i, value, status);
    setting->GetAlarmAtIndex(i, bits, alarmStatus);
  }
  // A single value has one status, so the second field stays 0; MinMaxOf fills both.
  word = Word(status, 0, alarmStatus, bits);
}

void MinMaxOf(const CGKtChannelSetting* setting, int64_t i, double& minimum, double& maximum, uint16_t& word) {
  int minStatus = kStatusNoData;
  int maxStatus = kStatusNoData;
  uint8_t bits = 0;
  int alarmStatus = kStatusNoData;
  if (setting) {
    setting->GetMinMaxAtIndexPair(i, minimum, minStatus, maximum, maxStatus);
    setting->GetAlarmAtIndex(i, bits, alarmStatus);
  }
  word = Word(minStatus, maxStatus, alarmStatus, bits);
}

// Both ends belong to the window: a sample exactly at `from` or at `to` counts as inside.
bool InWindow(const CGDataDoc& doc, int64_t i, const SPreciseTime& from, const SPreciseTime& to) {
  const SPreciseTime t = doc.GetTimeOfDataNo(i);
  return !PreciseTimeLess(t, from) && !PreciseTimeGreater(t, to);
}

}  // namespace

// The window is checked against the sample's own time and not against `time`, because the sample
// found may lie at another instant. With a window of 10 to 20 s, a sample at 9.9 s found for time
// 10 s is rejected and the word stays kNoValue.
void CGNgChannelAdapter::GetValueAt(const SPreciseTime& time, const SPreciseTime& from, const SPreciseTime& to,
                                    double& value, uint16_t& word) const {
  word = kNoValue;
  const int64_t i = document_ ? document_->GetDataNoAtTimeAll(time) : -1;
  if (i < 0 || !InWindow(*document_, i, from, to)) return;
  ValueOf(setting_, i, value, word);
}

void CGNgChannelAdapter::GetMinMaxAt(const SPreciseTime& time, const SPreciseTime& from, const SPreciseTime& to,
                                     double& minimum, double& maximum, uint16_t& word) const {
  word = kNoMinMax;
  const int64_t i = document_ ? document_->GetDataNoAtTimeAll(time) : -1;
  if (i < 0 || !InWindow(*document_, i, from, to)) return;
  MinMaxOf(setting_, i, minimum, maximum, word);
}

void CGNgChannelAdapter::GetValueExact(const SPreciseTime& time, double& value, uint16_t& word) const {
  word = kNoValue;
  // The exact lookup yields a negative number when it finds no sample for this time, and the word
  // then remains kNoValue.
  const int64_t i = document_ ? document_->GetDataNoAtExactTime(time) : -1;
  if (i >= 0) ValueOf(setting_, i, value, word);
}

void CGNgChannelAdapter::GetMinMaxExact(const SPreciseTime& time, double& minimum, double& maximum,
                                        uint16_t& word) const {
  word = kNoMinMax;
  const int64_t i = document_ ? document_->GetDataNoAtExactTime(time) : -1;
  if (i >= 0) MinMaxOf(setting_, i, minimum, maximum, word);
}

// Uses the same lookup as GetValueAt but without a window, so the caller gets `sampleTime` to
// judge how far the sample lies from `time`. Without a sample, `sampleTime` is left unwritten as
// well.
void CGNgChannelAdapter::GetValueNearest(const SPreciseTime& time, SPreciseTime& sampleTime, double& value,
                                         uint16_t& word) const {
  word = kNoValue;
  const int64_t i = document_ ? document_->GetDataNoAtTimeAll(time) : -1;
  if (i < 0) return;
  sampleTime = document_->GetTimeOfDataNo(i);
  ValueOf(setting_, i, value, word);
}

void CGNgChannelAdapter::GetMinMaxNearest(const SPreciseTime& time, SPreciseTime& sampleTime, double& minimum,
                                          double& maximum, uint16_t& word) const {
  word = kNoMinMax;
  const int64_t i = document_ ? document_->GetDataNoAtTimeAll(time) : -1;
  if (i < 0) return;
  sampleTime = document_->GetTimeOfDataNo(i);
  MinMaxOf(setting_, i, minimum, maximum, word);
}

void CGNgChannelAdapter::GetValueAtEx(const SPreciseTime& time, bool& inside, bool& exact, double& value,
                                      uint16_t& word) const {
  // The value comes from the exact lookup only. A time between two samples can therefore report
  // `inside` as true while the word is still kNoValue.
  GetValueExact(time, value, word);
  const int64_t count = document_ ? document_->GetDataCount() : 0;
  inside = document_ && document_->IsTimeInDataRange(count, time);
  // The count test comes first, so an empty document gives false without asking for a data point.
  exact = document_ && count > 0 && document_->IsTimeOnDataPoint(count, time);
}

void CGNgChannelAdapter::GetMinMaxAtEx(const SPreciseTime& time, bool& inside, bool& exact, double& minimum,
                                       double& maximum, uint16_t& word) const {
  GetMinMaxExact(time, minimum, maximum, word);
  const int64_t count = document_ ? document_->GetDataCount() : 0;
  inside = document_ && document_->IsTimeInDataRange(count, time);
  exact = document_ && count > 0 && document_->IsTimeOnDataPoint(count, time);
}

int64_t CGNgChannelAdapter::CountSamplesBetween(const SPreciseTime& from, const SPreciseTime& to) const {
  return document_ ? document_->CountDataBetween(from, to) : 0;
}

void CGNgChannelAdapter::GetFirstTime(SPreciseTime& time) const {
  // Seconds of -1 stand for "no time" when there is no document; GetTimeRange and the time axis
  // use the same value.
  time = document_ ? document_->GetStartTime() : SPreciseTime{-1, 0.0};
}

void CGNgChannelAdapter::GetTimeRange(SPreciseTime& first, SPreciseTime& last) const {
  first = document_ ? document_->GetStartTime() : SPreciseTime{-1, 0.0};
  last = document_ ? document_->GetLastDataTime(document_->GetDataCount()) : SPreciseTime{-1, 0.0};
}

// Gives the extremes of all samples that touch the span from `from` to `to`. Unlike the
// single-sample getters it clears both outputs first, so without an overlap the caller gets zeros
// and a word with no-data statuses.
void CGNgChannelAdapter::GetRangeMinMax(const SPreciseTime& from, const SPreciseTime& to, double& minimum,
                                        double& maximum, uint16_t& word) const {
  minimum = 0.0;
  maximum = 0.0;
  int minStatus = kStatusNoData;
  int maxStatus = kStatusNoData;
  uint8_t bits = 0;
  int alarmStatus = kStatusNoData;
  const int64_t count = document_ ? document_->GetDataCount() : 0;
  // The span must overlap the recorded time. The count is tested first because the calls that
  // follow need at least one sample.
  if (count > 0 && setting_ && !PreciseTimeGreater(from, document_->GetLastDataTime(count)) &&
      !PreciseTimeLess(to, document_->GetStartTime())) {
    SPreciseTime at;
    int64_t c = document_->GetDataNoAtTime(count, from, &at);
    // With samples at 0, 1, 2 and 3 s and `from` at 1.4 s, a lookup that lands on 2 s steps back
    // to 1 s. The test c > 0 keeps the index from falling below the first sample.
    if (c > 0 && PreciseTimeGreater(at, from)) --c;  // the sample before `from`
    int64_t d = document_->GetDataNoAtTime(count, to, &at);
    // The mirror case: with `to` at 2.6 s, a lookup that lands on 2 s moves on to 3 s, but never
    // past the last sample.
    if (d < count - 1 && PreciseTimeLess(at, to)) ++d;  // the sample after `to`
    if (GetDataKind() == 2) {
      setting_->GetMinMaxInRangePair(c, d, minimum, minStatus, maximum, maxStatus);
    } else {
      // This call reports one status for both extremes, so it is copied to fill the second field
      // of the word.
      setting_->GetMinMaxInRange(c, d, minimum, maximum, minStatus);
      maxStatus = minStatus;
    }
    setting_->GetAlarmInRange(c, d, bits, alarmStatus);
  }
  word = Word(minStatus, maxStatus, alarmStatus, bits);
}

// ---- The time axis of the digital view

int64_t CGNgTimeAdapter::GetCount() const { return document_ ? document_->GetDataCount() : 0; }

int64_t CGNgTimeAdapter::GetIndexOf(const SPreciseTime& time) const {
  return document_ ? document_->GetDataNoAtExactTime(time) : -1;
}

SPreciseTime CGNgTimeAdapter::GetTimeAt(int64_t row) const {
  return document_ ? document_->GetTimeOfDataNo(row) : SPreciseTime{-1, 0.0};
}

// ---- The marks of the digital view

namespace {

std::vector<const CGEditMarkData*> GroupMarksAt(const CGDataDoc* doc, int group, int64_t position) {
  std::vector<const CGEditMarkData*> marks;
  if (!doc) return marks;
  for (const CGEditMarkData* m : doc->GetEditMarkManager().MarksAt(position)) {
    // A negative group asks for the marks of every group, and a mark whose own group is -1 shows
    // in each of them. For group 2 and marks of groups 0, 2 and -1 the result is the last two, in
    // the manager's order.
    if (group < 0 || m->GetGroup() == group || m->GetGroup() == -1) marks.push_back(m);
  }
  return marks;
}

}  // namespace

int CGNgMarkAdapter::GetMarkCount(int64_t position) const {
  return static_cast<int>(GroupMarksAt(document_, group_, position).size());
}

uint32_t CGNgMarkAdapter::GetMarkColourAt(int64_t position, int k) const {
  const auto marks = GroupMarksAt(document_, group_, position);
  // `k` counts within the filtered marks, not within all marks at the position. Colour and kind
  // use the same filter, so one `k` means the same mark in both as long as the marks do not change
  // in between.
  return k >= 0 && k < static_cast<int>(marks.size()) ? marks[static_cast<size_t>(k)]->GetColour() : kNoMarkColour;
}

uint32_t CGNgMarkAdapter::GetMarkColour(int64_t position) const { return GetMarkColourAt(position, 0); }

int CGNgMarkAdapter::GetMarkKindAt(int64_t position, int k) const {
  const auto marks = GroupMarksAt(document_, group_, position);
  // 1 is the kind reported when there is no such mark.
  return k >= 0 && k < static_cast<int>(marks.size()) ? marks[static_cast<size_t>(k)]->Record().type : 1;
}

int CGNgMarkAdapter::GetMarkKind(int64_t position) const { return GetMarkKindAt(position, 0); }

// Replaces the standard mark colours by those of the document's print settings: the file colour by
// entry 0, the viewer colour by entry 1. Any other colour passes through unchanged.
uint32_t CGNgMarkAdapter::GetMarkDisplayColour(int64_t position) const {
  const uint32_t c = GetMarkColour(position);
  if (!document_) return c;
  const uint32_t* colours = document_->GetPrintParam().GetMarkColors();
  const int style = GetGuiStyleValue();
  if (c == kFileMarkColour) return colours[0];
  // Only the viewer colour that belongs to the current GUI style is replaced; the light one under
  // style 1, or the dark one under style 0, is returned as it is.
  if (style == 0 && c == kViewerMarkColourLight) return colours[1];
  if (style == 1 && c == kViewerMarkColourDark) return colours[1];
  return c;
}

}  // namespace ost
