// What screens, the trend engine, the converters and the dialogs ask of a loaded document: data
// numbers and times, ranges and graph windows, status-change searches, group counts, header
// rows of converted files, the recorder family, window titles, and the shift of data numbers
// when files are inserted.
#include <algorithm>
#include <cmath>

#include "foundation/lang/LangStrings.h"
#include "model/blocks/FileInfo.h"
#include "model/data/RawData.h"
#include "model/document/BatchGroups.h"
#include "model/document/DataDoc.h"
#include "model/document/DocumentPorts.h"
#include "resources/ResourceIds.h"
#include "ui/framework/Root.h"

namespace ost {
namespace {

// The family is the top byte of the kind code: 0x0A040002 gives 0x0A. The lower bytes do not
// influence the family tests.
uint32_t FamilyOf(uint32_t kindCode) { return kindCode >> 24; }

// 12345 ms gives 12 s and 345 ms.
void SplitMilliseconds(int64_t totalMs, int64_t& seconds, int& milliseconds) {
  seconds = totalMs / 1000;
  milliseconds = static_cast<int>(totalMs % 1000);
}

double Seconds(const SPreciseTime& t) { return PreciseTimeToSeconds(t); }

}  // namespace

// ---- Data numbers and times

void CGDataDoc::GetDataNoSpan(int64_t a, int64_t b, int64_t& seconds, int& eighths) const {
  // The absolute difference is used, so the two data numbers may come in either order.
  const double x = std::fabs(GetTimeOfDataNoSeconds(b) - GetTimeOfDataNoSeconds(a));
  seconds = static_cast<int64_t>(x);
  // The added half millisecond keeps a fraction that lies a hair under a step from falling to the
  // step below. A span of 2.5 s gives 2 and (0.5 + 0.0005) * 8 = 4.004, so 4 eighths.
  eighths = static_cast<int>((x - static_cast<double>(seconds) + 0.0005) * 8.0);
}

void CGDataDoc::GetDataNoSpanMs(int64_t a, int64_t b, int64_t& seconds, int& milliseconds) const {
  const double x = std::fabs(GetTimeOfDataNoSeconds(b) - GetTimeOfDataNoSeconds(a));
  seconds = static_cast<int64_t>(x);
  // The same half millisecond makes the cut a rounding: a span of 1.25 s gives 250.5, so 250 ms.
  milliseconds = static_cast<int>((x - static_cast<double>(seconds) + 0.0005) / 0.001);
}

void CGDataDoc::GetCountDuration(int64_t count, int64_t& seconds, int& milliseconds) const {
  // The duration comes from the count and the interval, without looking up data times: 3 data at
  // 500 ms give 1 s and 500 ms.
  SplitMilliseconds(count * samplingIntervalMs_, seconds, milliseconds);
}

int64_t CGDataDoc::GetDataNoAtTime(int64_t count, const SPreciseTime& time, SPreciseTime* at) const {
  // The estimate is clamped while it is a double: a time decades away from the data, or an
  // interval of 0, gives no integer overflow.
  double e =
      static_cast<double>(firstDataNumber_) + (Seconds(time) - GetStartSeconds()) / GetSamplingIntervalForDivision();
  // A division by an interval of 0 ends here. Plus infinity becomes the count and so leads to the
  // last data number; minus infinity and an undefined result become -1 and lead to data number 0.
  if (!std::isfinite(e)) e = e > 0 ? static_cast<double>(count) : -1.0;
  e = std::clamp(e, -1.0, static_cast<double>(std::max<int64_t>(count, 0)));
  // The estimate assumes evenly spaced data and is cut, not rounded, so the wanted time normally
  // lies between n and n + 1. With data each second from 100 s and first number 0, the time 102.6
  // s gives 2.6 and n = 2.
  const int64_t n = static_cast<int64_t>(e);
  const auto answer = [&](int64_t k, const SPreciseTime& t) {
    if (at) *at = t;
    return k;
  };
  // Outside the data the nearest end is the answer. The time of the data number is looked up only
  // when the caller asked for it.
  if (n < 0) return at ? answer(0, GetTimeOfDataNo(0)) : 0;
  if (n >= count - 1) return at ? answer(count - 1, GetTimeOfDataNo(count - 1)) : count - 1;
  const SPreciseTime atN = GetTimeOfDataNo(n);
  if (PreciseTimeEqual(atN, time)) return answer(n, atN);
  const SPreciseTime atNext = GetTimeOfDataNo(n + 1);
  // For 102.6 s the distances are 0.6 s to number 2 and 0.4 s to number 3, so 3 is returned. For
  // 102.5 s they are equal and 2 is returned.
  const SPreciseTime before = PreciseTimeDiff(time, atN);
  const SPreciseTime after = PreciseTimeDiff(atNext, time);
  // Of two equally near data numbers the earlier wins.
  return PreciseTimeGreaterOrEqual(after, before) ? answer(n, atN) : answer(n + 1, atNext);
}

bool CGDataDoc::IsTimeOnDataPoint(int64_t count, const SPreciseTime& time) const {
  // The nearest data number is found first and its time is then compared with the wanted one. Both
  // are rounded alike, so tiny differences from the time arithmetic do not hide a match.
  SPreciseTime nearest = GetTimeOfDataNo(GetDataNoAtTime(count, time));
  SPreciseTime given = time;
  PreciseTimeRoundFraction(nearest, 4);
  PreciseTimeRoundFraction(given, 4);
  return PreciseTimeEqual(nearest, given);
}

int64_t CGDataDoc::GetDataNoAtExactTime(const SPreciseTime& time) const {
  const int64_t count = GetDataCount();
  // Unlike GetDataNoAtTime, which answers with the nearest number, this gives -1 when the document
  // is empty or no data lies on the time.
  return count > 0 && IsTimeOnDataPoint(count, time) ? GetDataNoAtTime(count, time) : -1;
}

bool CGDataDoc::IsTimeInDataRange(int64_t count, const SPreciseTime& time) const {
  // Both ends belong to the range. The count is tested first, so the last data time is not asked
  // of an empty document.
  return count > 0 && PreciseTimeLessOrEqual(GetStartTime(), time) &&
         PreciseTimeLessOrEqual(time, GetLastDataTime(count));
}

int64_t CGDataDoc::CountDataBetween(const SPreciseTime& from, const SPreciseTime& to) const {
  if (PreciseTimeGreater(from, to) || GetDataCount() <= 0) return 0;
  const int64_t b = GetDataNoAtTimeAll(from);
  const int64_t c = GetDataNoAtTimeAll(to);
  // The numbers found for the two times may lie just outside them, and each end that does is taken
  // off again. With data at 0 to 4 s, the range 1.4 to 3.4 s gives numbers 1 and 3, thus 3 data;
  // number 1 lies before 1.4 s, so 2 remain.
  int64_t n = c - b + 1;
  if (PreciseTimeLess(GetTimeOfDataNo(b), from)) --n;
  if (PreciseTimeGreater(GetTimeOfDataNo(c), to)) --n;
  // A range between two data numbers, such as 1.4 to 1.6 s, finds both neighbours and takes both
  // off again, which leaves 0.
  return std::max<int64_t>(n, 0);
}

// A binary search that relies on local times not falling as the data number rises. A target
// between two data numbers gives one of its neighbours, and one after the whole range gives its
// last number.
int64_t CGDataDoc::FindDataNoByLocalTime(int64_t low, int64_t high, const TIME_ZONE_INFORMATION& zone,
                                         const SYSTEMTIME& target) const {
  auto compare = [&](int64_t n) { return CompareLocalTimes(ToZoneLocalTime(zone, GetTimeOfDataNo(n)), target); };
  // Halving stops at four candidates or fewer, which are then read in order. Each round leaves at
  // least two numbers, so the range cannot become empty here.
  while (high - low > 3) {
    const int64_t mid = low + (high - low) / 2;
    const int c = compare(mid);
    if (c == 0) return mid;
    if (c > 0) {
      high = mid - 1;
    } else {
      low = mid + 1;
    }
  }
  // Reached only when the caller passed an empty range, for example 0 to -1 for a document without
  // data.
  if (high < low) return high;
  for (int64_t n = low; n <= high; ++n) {
    if (compare(n) >= 0) return n < 0 ? high : n;
  }
  return high;
}

// ---- Ranges

SPreciseTime CGDataDoc::GetCursorATime() const { return GetTimeOfDataNo(display_.GetCursorParam().GetCursorA()); }
SPreciseTime CGDataDoc::GetCursorBTime() const { return GetTimeOfDataNo(display_.GetCursorParam().GetCursorB()); }

void CGDataDoc::GetCursorTimes(SPreciseTime& first, SPreciseTime& second) const {
  int64_t a = display_.GetCursorParam().GetCursorA();
  int64_t b = display_.GetCursorParam().GetCursorB();
  // The order is taken from the data numbers, so first is the earlier cursor whichever of A and B
  // it is.
  if (b < a) std::swap(a, b);
  first = GetTimeOfDataNo(a);
  second = GetTimeOfDataNo(b);
}

SPrintParam& CGDataDoc::GetPrintParam() {
  // Seconds of -1 mean that a time was never set. The default range is filled in on first use, so
  // callers get a range they can show.
  if (print_.GetStartTime().seconds == -1 || print_.GetEndTime().seconds == -1) SetDefaultPrintRange();
  return print_;
}

void CGDataDoc::SetDefaultPrintRange() {
  SPreciseTime start = print_.GetStartTime();
  SPreciseTime end = print_.GetEndTime();
  const int64_t count = GetDataCount();
  auto whole = [&] {
    start = GetStartTime();
    end = count > 0 ? GetLastDataTime(count) : start;
  };
  // Print range 1 follows the cursors and 0 the whole data. Any other value keeps the stored
  // times, so a range the user entered is not overwritten.
  if (print_.GetPrintRange() == 1) {
    start = GetCursorATime();
    end = GetCursorBTime();
  } else if (print_.GetPrintRange() == 0) {
    whole();
  }
  // A time of -1, from a cursor or from the stored range, makes the whole data the range. Without
  // data, the end equals the start.
  if (start.seconds == -1 || end.seconds == -1) whole();
  // Only the whole seconds are stored here; SetPrintRangeTimes stores the fractions as well.
  print_.SetStartTime(start.seconds);
  print_.SetEndTime(end.seconds);
}

void CGDataDoc::SetPrintRangeTimes(const SPreciseTime& start, const SPreciseTime& end) {
  print_.SetStartTimePrecise(start);
  print_.SetEndTimePrecise(end);
}

void CGDataDoc::GetPrintRangeTimes(SPreciseTime& start, SPreciseTime& end) const {
  // The count is at least 1, so the last data time is asked with a usable count even when the
  // document is empty.
  const int64_t count = std::max<int64_t>(GetDataCount(), 1);
  start = SPreciseTime{0, 0.0};
  end = SPreciseTime{0, 0.0};
  switch (print_.GetPrintRange()) {
    case 1:
      start = GetCursorATime();
      end = GetCursorBTime();
      break;
    case 2:
      start = print_.GetStartTime();
      end = print_.GetEndTime();
      if (PreciseTimeGreater(start, end)) std::swap(start, end);
      break;
    case 0:
      start = GetStartTime();
      end = GetLastDataTime(count);
      break;
    default: break;
  }
  // One missing end discards both, so a range is never put together from a real time and a
  // default.
  if (start.seconds == -1 || end.seconds == -1) {
    start = GetStartTime();
    end = GetLastDataTime(count);
  }
  // Cursor B may stand before cursor A, so the order is put right for every kind of range, not
  // just the entered one.
  if (PreciseTimeGreater(start, end)) std::swap(start, end);
}

void CGDataDoc::GetPrintRangeTimesSnapped(SPreciseTime& start, SPreciseTime& end) const {
  GetPrintRangeTimes(start, end);
  // Cursor and whole-data ranges already lie on data numbers. Only an entered range is moved onto
  // the data, and not in print mode.
  if (print_.GetPrintRange() != 2 || GetDataDocApplication().IsPrintMode()) return;
  if (start.seconds == -1 || end.seconds == -1) return;
  const int64_t count = std::max<int64_t>(GetDataCount(), 1);
  const double interval = GetSamplingInterval();
  SPreciseTime onData = GetTimeOfDataNo(GetDataNoAtTime(count, start));
  // Both ends move inward, so no data outside the entered range is taken in. With data every 2 s
  // from 0, a start of 4.6 s finds 4 s and moves on to 6 s; an end of 9.2 s finds 10 s and moves
  // back to 8 s.
  if (PreciseTimeLess(onData, start)) onData = PreciseTimeAddSeconds(onData, interval);
  const SPreciseTime snappedStart = onData;
  onData = GetTimeOfDataNo(GetDataNoAtTime(count, end));
  if (PreciseTimeGreater(onData, end)) onData = PreciseTimeSubSeconds(onData, interval);
  start = snappedStart;
  end = onData;
}

void CGDataDoc::GetStatisticsRange(SPreciseTime& start, SPreciseTime& end) const {
  start = statisticsStart_;
  end = statisticsEnd_;
}

void CGDataDoc::SetStatisticsRange(const SPreciseTime& start, const SPreciseTime& end) {
  statisticsStart_ = start;
  statisticsEnd_ = end;
}

double CGDataDoc::GetDisplaySpan(int width) const {
  const double grid = display_.GetTimeAxisParam().GetGridIntervalSeconds();
  // This is the number of data in one grid interval. Below 500, a grid interval is drawn 100
  // pixels wide.
  const double k = grid / GetSamplingIntervalForDivision();
  double pixels = 100.0;
  if (k >= 500.0) {
    // One pixel covers a whole number b of data.
    const double b = std::trunc(k / 100.0 + 0.5);
    // The grid width gives way so that a pixel holds a whole number of data. With 540 data per
    // grid, b is 5 and the grid is 108 pixels wide; a window of 1080 pixels then shows 10 grid
    // intervals.
    pixels = k / std::max(b, 1.0);
  }
  return static_cast<double>(width) / pixels * grid;
}

void CGDataDoc::ClampDisplayRange(double& start, double& end, double span) const {
  const double low = Seconds(GetStartTime());
  const double high = Seconds(GetLastDataTime(GetDataCount()));
  // A range inside the data is left as it is, even when its length differs from span.
  if (start >= low && end <= high) return;
  // A range that runs past the end is moved back at its full length. For data from 1000 to 1100 s
  // and a span of 30 s, 1085 to 1115 becomes 1070 to 1100.
  if (start >= low && end > high) {
    end = high;
    start = std::max(end - span, 0.0);
    if (start >= low) return;
  }
  // A range that began before the data, or a span longer than the data, starts at the first data.
  // In the second case the end lies beyond the last data: a span of 150 s gives 1000 to 1150.
  start = low;
  end = start + span;
}

void CGDataDoc::GetCursorCenteredRange(int width, double& start, double& end) const {
  const double span = GetDisplaySpan(width);
  int64_t a = display_.GetCursorParam().GetCursorA();
  int64_t b = display_.GetCursorParam().GetCursorB();
  // Without cursor B the range starts at the first data.
  if (b == -1) {
    start = Seconds(GetStartTime());
    end = start + span;
    return;
  }
  if (b < a) std::swap(a, b);
  const double ta = Seconds(GetTimeOfDataNo(a));
  const double tb = Seconds(GetTimeOfDataNo(b));
  // The free space is shared equally on both sides. For cursors at 1050 and 1070 s and a span of
  // 60 s, d is 20 and the range is 1030 to 1090. When the cursors are further apart than the span,
  // d is negative and the range shows the middle between them.
  const double d = (span - (tb - ta)) * 0.5;
  start = ta - d;
  end = tb + d;
  ClampDisplayRange(start, end, span);
}

void CGDataDoc::GetCursorFitRange(int width, double& start, double& end, bool centreOnB) const {
  const double span = GetDisplaySpan(width);
  const int64_t a = display_.GetCursorParam().GetCursorA();
  const int64_t b = display_.GetCursorParam().GetCursorB();
  if (a == -1 || b == -1) {
    start = Seconds(GetStartTime());
    end = start + span;
    return;
  }
  const double ta = Seconds(GetTimeOfDataNo(a));
  const double tb = Seconds(GetTimeOfDataNo(b));
  const double dist = std::fabs(tb - ta);
  // When both cursors fit, this gives the same centred range as GetCursorCenteredRange. When they
  // do not, one chosen cursor is put in the middle, so at least that one stays visible.
  if (span >= dist) {
    const double h = (span - dist) * 0.5;
    start = std::min(ta, tb) - h;
    end = std::max(ta, tb) + h;
  } else {
    const double c = centreOnB ? tb : ta;
    start = c - span * 0.5;
    end = c + span * 0.5;
  }
  ClampDisplayRange(start, end, span);
}

void CGDataDoc::GetGroupDisplayRange(int width, double& start, double& end) const {
  SPreciseTime first{-1, 0.0};
  SPreciseTime last{-1, 0.0};
  if (const CGZRGroupData* group = groups_ ? groups_->GetCurrentGroup() : nullptr)
    group->GetDisplayedRange(first, last);
  // A group that has not been displayed yet has no start time, so the cursors decide, with B
  // preferred.
  if (first.seconds < 0) {
    GetCursorFitRange(width, start, end, true);
    return;
  }
  // Only the start of the displayed range is used. The end is worked out from the present width,
  // so a resized window keeps its left edge.
  const double span = GetDisplaySpan(width);
  start = Seconds(first);
  end = start + span;
  ClampDisplayRange(start, end, span);
}

namespace {

// The status byte's low four bits (the stored status code: of the value, or of the minimum of
// a pair) of the channel's stream at a data number; 0xF0 outside the data.
int StatusAt(const CGKtChannel* stream, int64_t n, int64_t count) {
  // 0xF0 shares no bit with the stored codes, which use the low four. FindStatusChange therefore
  // sees each end of the data as a change that ends the running status.
  if (n < 0 || n >= count) return 0xF0;
  // The status stays at no data when the channel has no stream.
  int status = kStatusNoData;
  if (stream) stream->GetRawValueAtIndex(n, status);
  return CodeOfChannelStatus(status) & 0x0F;
}

}  // namespace

// The channel on the current group's Y axis: its selected place is the ordinal among the
// group's occupied places.
static const CGKtChannelSetting* YAxisChannel(const CGDataDoc& doc) {
  const CGGroupDataManager* groups = doc.GetGroupDataManager();
  const CGZRGroupData* group = groups ? groups->GetCurrentGroup() : nullptr;
  if (!group) return nullptr;
  int32_t legend = -1;
  int32_t ordinal = -1;
  doc.GetDisplayParams().GetYAxisParam().GetGroupAxis(groups->GetCurrentGroupIndex(), legend, ordinal);
  // An unset ordinal stands for the first bound place. An ordinal beyond the bound places finds no
  // channel, and the result is null.
  if (ordinal < 0) ordinal = 0;
  int seen = 0;
  for (int place = 0; place < kGroupPlaces; ++place) {
    const CGKtChannelSetting* setting = group->GetChannelSetting(place);
    if (!setting || !setting->IsBound()) continue;
    if (seen++ == ordinal) return setting;
  }
  return nullptr;
}

static int64_t FindStatusChange(const CGDataDoc& doc, int64_t n, int step) {
  const int64_t count = doc.GetDataCount();
  if (n < 0 || n > count - 1) return -1;
  const CGKtChannelSetting* setting = YAxisChannel(doc);
  if (!setting) return -1;
  // The stream itself, asked directly: the search reads every sample it passes.
  const CGKtChannel* stream = setting->GetValueStream() ? setting->GetValueStream() : setting->GetMinStream();
  // Status codes are compared bit by bit, so one status can end while another begins at the same
  // step.
  int s = StatusAt(stream, n, count);
  int64_t i = n;
  for (;;) {
    const int64_t j = i + step;
    const int e = StatusAt(stream, j, count);
    if (e != s) {
      // With the codes 0, 0, 4, 4, 0 a forward search from 0 stops at 2, where the status begins,
      // and a search from 2 stops at 3, its last data number. The test against n keeps a search
      // that starts at 3 from returning 3 again, so repeated calls move on.
      if ((s & ~e) != 0 && i != n) return i;                   // a status ends after i
      // A beginning found outside the data is just the 0xF0 of the edge, so the search ends with
      // -1.
      if ((e & ~s) != 0) return j >= 0 && j < count ? j : -1;  // a status begins at j
    }
    if (j < 0 || j >= count) return -1;
    s = e;
    i = j;
  }
}

int64_t CGDataDoc::FindPrevStatusChange(int64_t n) const { return FindStatusChange(*this, n, -1); }
int64_t CGDataDoc::FindNextStatusChange(int64_t n) const { return FindStatusChange(*this, n, 1); }

// ---- Groups, header rows, families, titles

int CGDataDoc::CountGroupChannels(int group) const {
  const CGZRGroupData* data = groups_ ? groups_->GetGroup(group) : nullptr;
  if (!data) return 0;
  const int total = GetTotalChannelCount();
  int n = 0;
  for (int place = 0; place < kGroupPlaces; ++place) {
    const CGKtChannelSetting* setting = data->GetChannelSetting(place);
    const int number = setting ? setting->GetChannelNumber() : -1;
    // Only channels the file really has are counted; a place holding a number at or above the
    // total adds nothing.
    n += number >= 0 && number < total;
  }
  return n;
}

int CGDataDoc::GetFirstFreePlace(int group) const {
  const CGZRGroupData* data = groups_ ? groups_->GetGroup(group) : nullptr;
  if (!data) return -1;
  for (int place = 0; place < kGroupPlaces; ++place) {
    const CGKtChannelSetting* setting = data->GetChannelSetting(place);
    // A place without a setting and one with a negative channel number are both free. The result
    // -1 stands for a full group as well as for a group that does not exist.
    if (!setting || setting->GetChannelNumber() < 0) return place;
  }
  return -1;
}

int CGDataDoc::GetCurrentGroupIndex() const { return groups_ ? groups_->GetCurrentGroupIndex() : -1; }

void CGDataDoc::GetGroupLabel(int group, CString& number, CString& name) const {
  // Groups are numbered from 0 inside and from 1 on the screen.
  number.Format(u"%d", group + 1);
  name = groups_ ? groups_->GetGroupName(group) : CString();
}

int CGDataDoc::GetHeaderItemRowCount() const {
  const auto& items = convert_.headerItems;
  auto on = [&](int i) { return items[static_cast<size_t>(i)] != 0 ? 1 : 0; };
  auto range = [&](int from, int to) {
    int n = 0;
    for (int i = from; i <= to; ++i) n += on(i);
    return n;
  };
  // Items are counted by blocks, and items 54 to 56 take three rows each. Item 24 belongs to no
  // block and adds no row.
  const int groups[] = {
      range(1, 21), range(25, 53), 3 * range(54, 56) + range(57, 59), range(60, 67), range(22, 23),
  };
  int rows = 9;
  // A block with any item on takes one row more than its items; an empty block takes none. With
  // items 1, 2, 54 and 57 on, the blocks count 2 and 3 + 1 = 4, so the result is 9 + 3 + 5 = 17.
  for (int n : groups) rows += n != 0 ? n + 1 : 0;
  return rows;
}

void CGDataDoc::GetChannelHeaderShape(int mode, int& a, int& b, int& c) const {
  const int t = HasTagNumbers() != 0 ? 1 : 0;
  const uint32_t kind = GetFileKindCode();
  // The low bits of the kind code choose the shape, and 0x2 wins when both are set. For a 0x2 file
  // with tag numbers, mode 1 gives 5, 4 and 3, while mode 2 gives 5, 3 and 3.
  if (kind & 0x2) {
    a = 4 + t;
    b = 3 + (mode == 1);
    c = 2 + (mode != 0);
  } else if (kind & 0x1) {
    a = 3 + t;
    b = 3 + (mode == 1);
    c = 1 + (mode != 0);
  } else {
    a = 0;
    b = 0;
    c = 1;
  }
}

bool CGDataDoc::IsKtpFamily() const {
  const uint32_t f = FamilyOf(GetFileKindCode());
  return f == 0x07 || f == 0x08;
}

bool CGDataDoc::IsKt1000Family() const {
  const uint32_t f = FamilyOf(GetFileKindCode());
  return f == 0x0A || f == 0x0B;
}

bool CGDataDoc::IsBlockRecorderFamily() const {
  // 0x15 is left out of the run because it forms the family of IsPcSoftFamily. UsesFileTimeZone
  // takes the two together.
  const uint32_t f = FamilyOf(GetFileKindCode());
  return (f >= 0x11 && f <= 0x14) || f == 0x16;
}

bool CGDataDoc::IsPcSoftFamily() const { return FamilyOf(GetFileKindCode()) == 0x15; }

bool CGDataDoc::IsZyFamily() const {
  const uint32_t f = FamilyOf(GetFileKindCode());
  return (f >= 0x17 && f <= 0x19) || f == 0x20;
}

bool CGDataDoc::UsesFileTimeZone() const {
  // Before a file is loaded there is nothing to ask, so the script's setting answers whether the
  // link is wireless.
  const bool wireless = Loaded() ? IsWirelessFile() : script_.isWirelessLink;
  return (IsBlockRecorderFamily() || IsPcSoftFamily()) && !wireless;
}

int CGDataDoc::GetFormatClass() const {
  if (IsKtpFamily()) return 3;
  // The tests run in order and the first match wins. ApplySignature passes the class on to the
  // authentication dialog.
  if (IsKt1000Family() || IsTimeZoneFamily()) return 5;
  return 0;
}

int CGDataDoc::IsDisplayData() const {
  // The flags come from the last block, so the newest file decides which kind of title the windows
  // get.
  const CGBasicFileInfo* info = blocks_ ? blocks_->GetLastBasicInfo() : nullptr;
  return info && (info->GetFileFlags() & 0x2) ? 1 : 0;
}

int CGDataDoc::IsManualStartBatch() const {
  // The start condition belongs to the first block and the stop condition to the last, since a
  // batch can span several files. Both matter only with record mode 0.
  const CGBasicFileInfo* info = blocks_ ? blocks_->GetFirstBasicInfo() : nullptr;
  return info && info->GetRecordMode() == 0 && info->GetStartCondition() == 1 ? 1 : 0;
}

int CGDataDoc::IsManualStopBatch() const {
  const CGBasicFileInfo* info = blocks_ ? blocks_->GetLastBasicInfo() : nullptr;
  return info && info->GetRecordMode() == 0 && info->GetStopCondition() == 1 ? 1 : 0;
}

namespace {

// The language file's title format, checked against the built-in one before it formats
// anything: a text with other conversions is not used as a format.
void FormatWindowTitle(unsigned displayId, unsigned eventId, bool display, const CString& name, CString& title) {
  title.Empty();
  // When the text cannot be formatted, the title is the plain name, so a window is never left
  // without one.
  if (!FormatLangString(&title, display ? displayId : eventId, name.c_str(), u"")) title = name;
}

}  // namespace

void CGDataDoc::GetGraphWindowTitle(CString& title) const {
  FormatWindowTitle(IDS_DISPLAY_FILE_GRAPH_TITLE, IDS_EVENT_FILE_GRAPH_TITLE, IsDisplayData(), GetTitleText(), title);
}

void CGDataDoc::GetSheetWindowTitle(CString& title) const {
  FormatWindowTitle(IDS_DISPLAY_FILE_SHEET_TITLE, IDS_EVENT_FILE_SHEET_TITLE, IsDisplayData(), GetTitleText(), title);
}

void CGDataDoc::GetCircularWindowTitle(CString& title) const {
  FormatWindowTitle(IDS_DISPLAY_FILE_CIRCULAR_TITLE, IDS_EVENT_FILE_CIRCULAR_TITLE, IsDisplayData(), GetTitleText(),
                    title);
}

void CGDataDoc::GetListWindowTitle(CString& title) const {
  FormatWindowTitle(IDS_DISPLAY_FILE_LIST_TITLE, IDS_EVENT_FILE_LIST_TITLE, IsDisplayData(), GetTitleText(), title);
}

CString MakeFileNameSafe(CString text) {
  // Each forbidden character is replaced one for one, so the length stays the same: "a/b:c"
  // becomes "a_b_c". A leading dot is replaced too, and ".x" becomes "_x". The text is a copy, and
  // the caller's own stays unchanged.
  for (const char16_t c : {u'/', u':', u'*', u'\\', u'"', u'?', u'<', u'>', u'|'}) text.Replace(c, u'_');
  if (text.GetLength() > 0 && text[0] == u'.') text.SetAt(0, u'_');
  return text;
}

// ---- Refreshes after signing

void CGDataDoc::RefreshLogs() {
  const CGFileBlock* last = blocks_ && blocks_->GetBlockCount() > 0 ? blocks_->GetLastBlock() : nullptr;
  const CGBasicFileInfo* info = blocks_ ? blocks_->GetLastBasicInfo() : nullptr;
  if (!last || !info) return;
  // In a batch recording, the log is read again only when the last block has stop condition 1.
  if (info->GetRecordMode() == 0 && info->GetStopCondition() != 1) return;
  const uint32_t kind = fileKindCode_;
  // The second-highest byte of the kind code must be 4 for the KT1000 and block recorder families.
  // The KTP family is refreshed whatever this byte holds.
  const bool secured = ((kind >> 16) & 0xFF) == 4;
  if (!IsKtpFamily() && !(secured && (IsKt1000Family() || IsBlockRecorderFamily()))) return;
  IReaderOpener& opener = GetReaderOpener();
  IFileAccess* reader = opener.Open(last->GetPath().c_str());
  if (!reader) return;
  try {
    GetDataDocLists().LoadOperationLog(*this, *reader);
  } catch (...) {
    // The reader is closed on both ways out, as nothing else closes it when loading throws.
    opener.Close(reader);
    throw;
  }
  opener.Close(reader);
  // The list screen is told after the log is loaded and the file closed, so it draws the new
  // entries.
  if (auto* root = CGCast<CGRoot>(GetListRoot())) root->OnNotify(kNotifyGeneral, this);
}

void CGDataDoc::RefreshSignatures() {
  if (!blocks_) return;
  IReaderOpener& opener = GetReaderOpener();
  for (int i = 0; i < blocks_->GetBlockCount(); ++i) {
    CGFileBlock* block = blocks_->GetBlock(i);
    CGSignInfo* sign = block ? block->GetSignInfo() : nullptr;
    if (!sign) continue;
    IFileAccess* reader = opener.Open(block->GetPath().c_str());
    // A file that cannot be opened keeps the signatures it had, and the remaining blocks are still
    // read.
    if (!reader) continue;
    try {
      sign->Load(*reader);
    } catch (...) {
      opener.Close(reader);
      throw;
    }
    opener.Close(reader);
  }
}

void CGDataDoc::RefreshLogsOfBatch() {
  // This document is refreshed in any case. The other open documents follow only when the
  // recording is a batch.
  RefreshLogs();
  const CGBasicFileInfo* info = blocks_ ? blocks_->GetLastBasicInfo() : nullptr;
  const CGBatchInfo* batch = blocks_ ? blocks_->GetLastBatchInfo() : nullptr;
  if (!info || info->GetRecordMode() != 0 || !batch) return;
  const SFAGuid batchTime = batch->GetBatchTime();
  for (CGDataDoc* other : GetDataDocApplication().GetOpenDataDocs()) {
    if (other != this && other->IsSameBatch(batchKey_.folder.c_str(), headerText_.c_str(), batchTime)) {
      // The others refresh only themselves. Calling the batch version here would make the
      // documents call each other without end.
      other->RefreshLogs();
    }
  }
}

void CGDataDoc::RefreshSignaturesOfBatch() {
  RefreshSignatures();
  const CGBasicFileInfo* info = blocks_ ? blocks_->GetLastBasicInfo() : nullptr;
  if (!info || info->GetRecordMode() != 0) return;
  CGBatchGroupMgr* batches = GetDataDocApplication().GetBatchGroupMgr();
  CGBatchGroup* group = batches ? batches->FindGroup(batchKey_) : nullptr;
  if (!group) return;
  // The group reads its signatures again before the other documents do, and it does so even if
  // none of them is open.
  group->ReloadSignatures();
  for (CGDataDoc* other : GetDataDocApplication().GetOpenDataDocs()) {
    if (other != this &&
        other->IsSameBatch(batchKey_.folder.c_str(), batchKey_.deviceText.c_str(), batchKey_.batchTime)) {
      other->RefreshSignatures();
    }
  }
}

// ---- The data's time range, paths, downloads, the partner

namespace {

// Seconds and milliseconds of a time, the fraction rounded; a rounding to 1000 carries into the
// seconds.
void SplitPreciseTime(const SPreciseTime& time, int64_t& seconds, int& milliseconds) {
  seconds = time.seconds;
  // Rounding can fill up the second: 12 s and 0.9997 give 1000 ms, which is carried to 13 s and 0
  // ms.
  milliseconds = static_cast<int>(time.fraction * 1000.0 + 0.5);
  if (milliseconds >= 1000) {
    ++seconds;
    milliseconds -= 1000;
  }
}

}  // namespace

void CGDataDoc::GetDataTimeRange(int64_t& startSeconds, int& startMs, int64_t& endSeconds, int& endMs,
                                 int& flag) const {
  const CGBasicFileInfo* info = blocks_ && blocks_->GetBlockCount() > 0 ? blocks_->GetLastBasicInfo() : nullptr;
  // Without a loaded block only the flag is written and the times keep what the caller put there,
  // so a caller has to look at the flag before using them.
  if (!info) {
    flag = 0;
    return;
  }
  if (info->GetRecordMode() != 0) {
    flag = 1;
    GetSecondsOfDataNo(0, startSeconds, startMs);
    GetSecondsOfDataNo(GetDataCount() - 1, endSeconds, endMs);
    return;
  }
  // A batch can reach beyond this document, so its times and its flag come from the batch group
  // and not from the data loaded here.
  CGBatchGroupMgr* batches = GetDataDocApplication().GetBatchGroupMgr();
  const CGBatchGroup* group = batches ? batches->FindGroup(batchKey_) : nullptr;
  if (!group) return;
  flag = group->GetCompleteFlag();
  SplitPreciseTime(group->GetStartTime(), startSeconds, startMs);
  SplitPreciseTime(group->GetEndTime(), endSeconds, endMs);
}

bool CGDataDoc::GetFilePath(char16_t (&path)[kMaxPathUnits + 1]) const {
  if (!blocks_ || blocks_->GetBlockCount() == 0) return false;
  // The KTP family is represented by its newest file, the other families by their first.
  const CGFileBlock* block = IsKtpFamily() ? blocks_->GetLastBlock() : blocks_->GetFirstBlock();
  const CString& text = block->GetPath();
  // A path that does not fit is refused, never cut.
  if (text.GetLength() > kMaxPathUnits) return false;
  // The terminator is copied as well. It fits because the length was checked against a buffer that
  // has one unit more.
  std::copy(text.c_str(), text.c_str() + text.GetLength() + 1, path);
  return true;
}

int CGDataDoc::IsDownloadedLink() const { return download_ && download_->IsLinkActive() ? 1 : 0; }

int CGDataDoc::IsDownloadTime(const SPreciseTime& time) const {
  // The link test comes first and also guarantees that download_ is set before its time is read.
  return IsDownloadedLink() && PreciseTimeEqual(download_->GetLinkDownloadTime(), time) ? 1 : 0;
}

void CGDataDoc::DetachPartner() {
  if (partner_) {
    // The partner's link loses its range before the connection is cut, while the partner can still
    // be reached.
    if (CGLinkFileManager* link = partner_->GetLinkFileManager()) link->SetPartnerRange(-1, -1);
    // The partner may already point to another document, and such a connection must survive. Only
    // a pointer back to this document is cleared.
    if (partner_->partner_ == this) partner_->partner_ = nullptr;
  }
  partner_ = nullptr;
}

// ---- Data-number shifts

void CGDataDoc::ShiftDataNumbersFrom(int64_t position, int64_t count) {
  // The first data number moves whatever the position is. A cursor moves only when it stands at or
  // after the insertion: with position 100 and count 20, a cursor at 99 stays and one at 100 goes
  // to 120.
  firstDataNumber_ += count;
  SCursorParam& cursor = display_.GetCursorParam();
  if (cursor.GetCursorA() >= position) cursor.SetCursorA(cursor.GetCursorA() + count);
  if (cursor.GetCursorB() >= position) cursor.SetCursorB(cursor.GetCursorB() + count);
  ShiftMarkDataNumbers(position, count);
}

void CGDataDoc::ShiftAllDataNumbers(int64_t count) {
  firstDataNumber_ += count;
  SCursorParam& cursor = display_.GetCursorParam();
  // An unset cursor holds -1 and must stay unset, so only cursors from 0 upward are moved.
  if (cursor.GetCursorA() >= 0) cursor.SetCursorA(cursor.GetCursorA() + count);
  if (cursor.GetCursorB() >= 0) cursor.SetCursorB(cursor.GetCursorB() + count);
  // Position -1 lies below every data number, so no mark is left out for standing before it.
  ShiftMarkDataNumbers(-1, count);
}

}  // namespace ost
