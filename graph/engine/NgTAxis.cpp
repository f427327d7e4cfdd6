/*
 * Turns the axis's time ranges into pixels, calendar grid lines and shaded bands, on screen and on
 * paper. Stored ranges are SPreciseTime, while the calendar and grid code works in UTC seconds
 * held in doubles. A grid draw first reloads spanStart_ and spanEnd_ from the visible or the print
 * span, because both media share those fields; CollectGridLines then picks a way of walking by
 * step size and DrawGridLines strokes the result. The walks consult a daylight table that
 * SetVisibleRange and SetTimeZone rebuild, so zone and visible range come before any grid. With
 * snapping on, the data range must be set before the visible range, since the snap is measured
 * from the data start.
 */
#include "graph/engine/NgTAxis.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "foundation/ZoneTime.h"
#include "graph/engine/NgDataBuff.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/GdiObjects.h"

namespace ost {

namespace {

// Shared by all axes: index 0 is the first set, used while skinFlag_ is not 0, and index 1 the
// second.
SNgTAxisColors gColorSets[2];

constexpr COLORREF kPrintBlack = 0x02000000;

// The sub-step table: a major step, then its minor steps for densities 1..5.
constexpr double kSubSteps[][6] = {
    {0.05, 0.02, 0.01, 0.005, 0.002, 0.001},       {0.1, 0.05, 0.02, 0.01, 0.005, 0.002},
    {0.2, 0.1, 0.05, 0.02, 0.01, 0.005},           {0.5, 0.2, 0.1, 0.05, 0.02, 0.01},
    {1, 0.5, 0.2, 0.1, 0.05, 0.02},                {2, 1, 0.5, 0.2, 0.1, 0.05},
    {5, 2, 1, 0.5, 0.2, 0.1},                      {10, 5, 2, 1, 0.5, 0.2},
    {20, 10, 5, 2, 1, 0.5},                        {30, 10, 5, 2, 1, 0.5},
    {60, 30, 10, 5, 2, 1},                         {120, 60, 30, 10, 5, 2},
    {300, 120, 60, 30, 10, 5},                     {600, 300, 120, 60, 30, 10},
    {1200, 600, 300, 120, 60, 30},                 {1800, 600, 300, 120, 60, 30},
    {3600, 1800, 600, 300, 120, 60},               {7200, 3600, 1800, 600, 300, 120},
    {10800, 3600, 1800, 600, 300, 120},            {14400, 7200, 3600, 1800, 600, 300},
    {21600, 10800, 3600, 1800, 600, 300},          {28800, 14400, 7200, 3600, 1800, 600},
    {43200, 21600, 10800, 3600, 1800, 600},        {57600, 28800, 14400, 3600, 1800, 600},
    {86400, 43200, 21600, 10800, 3600, 1800},      {172800, 86400, 43200, 21600, 10800, 3600},
    {604800, 86400, 43200, 21600, 10800, 3600},    {604800, 86400, 43200, 21600, 10800, 3600},
    {1209600, 604800, 86400, 43200, 21600, 10800}, {2419200, 604800, 86400, 43200, 21600, 10800},
    {2592000, 1296000, 864000, 432000, 86400, 43200}, {7776000, 2592000, 1296000, 864000, 432000, 86400},
};

// Rounds to 10 microseconds, so instants reached by different sums of steps and offsets still
// compare equal.
double Round5(double x) { return std::round(x * 1e5) / 1e5; }
bool Same5(double a, double b) { return Round5(a) == Round5(b); }

// Days since 1970-01-01 of a Gregorian date.
int64_t DaysFromCivil(int64_t y, int m, int d) {
  // Years are counted from March, so a leap day falls at the end of its year and needs no special
  // case. For 1970-01-01 y becomes 1969.
  y -= m <= 2;
  // A 400-year era has 146097 days. For 1970-01-01 the era is 4, yoe 369, doy 306 and doe 135080;
  // 4 * 146097 + 135080 - 719468 gives 0.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

int64_t ClampX(double x) {
  // Casting a non-finite or out-of-range double to an integer is undefined, so both cases are
  // caught first. The limit stays under half the int64_t range, which leaves room to add window
  // offsets afterwards.
  if (!std::isfinite(x)) return 0;
  constexpr double kLimit = 4.0e18;
  return static_cast<int64_t>(std::clamp(x, -kLimit, kLimit));
}

int ClampInt(int64_t x) {
  // Half the int range, so a far-off line keeps its side of the window and small sums on the
  // result cannot overflow.
  return static_cast<int>(std::clamp<int64_t>(x, std::numeric_limits<int>::min() / 2, std::numeric_limits<int>::max() / 2));
}

SPreciseTime FromSeconds(double seconds) {
  if (!std::isfinite(seconds)) return SPreciseTime{};
  // Floor rather than truncation keeps the fraction in [0, 1) for times before 1970 too: -1.25
  // becomes -2 seconds and 0.75.
  const double whole = std::floor(seconds);
  SPreciseTime t;
  t.seconds = static_cast<int64_t>(std::clamp(whole, -9.0e18, 9.0e18));
  t.fraction = std::clamp(seconds - whole, 0.0, std::nextafter(1.0, 0.0));
  return t;
}

double ToSeconds(const SPreciseTime& t) { return static_cast<double>(t.seconds) + t.fraction; }

// x over a range [start, end] mapped to [left, left + width), the last instant inside.
int64_t MapTime(const SPreciseTime& t, const SPreciseTime& start, const SPreciseTime& end, int64_t left,
                int64_t width) {
  const double span = NgSecondsBetween(end, start);
  if (!(span > 0.0) || !std::isfinite(span)) return 0;
  // Rounding to a tenth of a millisecond keeps noise in the subtraction from pushing a tick across
  // a pixel edge.
  const double d = std::round(NgSecondsBetween(t, start) * 1e4) / 1e4;
  const int64_t x = ClampX(static_cast<double>(left) + static_cast<double>(width) * d / span);
  const int64_t right = left + width;
  // The range's end would land one pixel past the axis, so it is pulled back. With left 10, width
  // 100 and a span of 1000 s, 500 s gives 60 and 1000 s gives 109 instead of 110. Times further
  // outside are not clamped to the axis.
  return x == right ? right - 1 : x;
}

}  // namespace

double LegendStepValue(int column, double majorStep) {
  // Column 0 is the major step itself, which CollectGridLines takes as no minor lines. For a major
  // step of 3600, column 2 gives 600.
  if (column < 0 || column > 5) return majorStep;
  for (const auto& row : kSubSteps) {
    if (std::fabs(row[0] - majorStep) < 1e-6) return row[column];
  }
  return majorStep;
}

CGNgTAxis::CGNgTAxis(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height, int snapToPixels)
    : CGTrendAxis(parent, id, state, x, y, width, height, 0x02FFFFFF, 0, 0), snap_(snapToPixels) {
  // Virtual calls made in a constructor reach this class's versions, not those of a derived axis.
  ApplyMode();
  UpdateTitle();
}

void CGNgTAxis::SetColorSets(const SNgTAxisColors& first, const SNgTAxisColors& second) {
  gColorSets[0] = first;
  gColorSets[1] = second;
}
const SNgTAxisColors& CGNgTAxis::GetColorSet(bool first) { return gColorSets[first ? 0 : 1]; }
void CGNgTAxis::ResetClassSettings() {
  gColorSets[0] = gColorSets[1] = SNgTAxisColors{};
  ResetTexts();
}

// True tells the caller that the width changed; setting the same width again answers false.
bool CGNgTAxis::SetPrintLineWidth(int width) {
  if (width == printLineWidth_) return false;
  printLineWidth_ = width;
  return true;
}

// ---- Ranges

void CGNgTAxis::SetVisibleRange(const SPreciseTime& start, const SPreciseTime& end) {
  visibleStart_ = start;
  visibleEnd_ = end;
  const int64_t width = GetWidth();
  if (snap_ && width > 0) {
    // Snapping moves the start to a whole number of pixels from the data start, so that the same
    // data time keeps the same place inside a pixel while the view scrolls.
    const double s = NgSecondsBetween(end, start) / static_cast<double>(width);
    if (s > 0.0 && std::isfinite(s)) {
      const double offset = NgSecondsBetween(start, dataStart_);
      // Rounds away from the data start on both sides; the 1e-9 keeps an offset that is already
      // whole from gaining a pixel. At 10 s per pixel an offset of 23 s gives n = 3, so the start
      // moves 7 s later to 30 s.
      const double n = offset > 0.0 ? std::ceil(offset / s - 1e-9) : -std::ceil(-offset / s - 1e-9);
      const SPreciseTime snapped = PreciseTimeAddSeconds(dataStart_, n * s);
      const double moved = NgSecondsBetween(snapped, start);
      visibleStart_ = snapped;
      // The end moves by the same amount as the start, which keeps the span and with it the
      // seconds per pixel.
      visibleEnd_ = PreciseTimeAddSeconds(end, moved);
    }
  }
  // Runs after the snap because the table's years come from the final range.
  RebuildDaylightTable(ToSeconds(visibleStart_), ToSeconds(visibleEnd_));
  GetLeftTime();
}

void CGNgTAxis::SetDataRange(const SPreciseTime& start, const SPreciseTime& end) {
  dataStart_ = start;
  dataEnd_ = end;
}
void CGNgTAxis::SetScrollRange(const SPreciseTime& start, const SPreciseTime& end) {
  scrollStart_ = start;
  scrollEnd_ = end;
}
void CGNgTAxis::GetVisibleRange(SPreciseTime& start, SPreciseTime& end) const {
  start = visibleStart_;
  end = visibleEnd_;
}
void CGNgTAxis::GetViewRange(SPreciseTime& start, SPreciseTime& end) const { GetVisibleRange(start, end); }
void CGNgTAxis::GetDataRange(SPreciseTime& start, SPreciseTime& end) const {
  start = dataStart_;
  end = dataEnd_;
}
void CGNgTAxis::GetScrollRange(SPreciseTime& start, SPreciseTime& end) const {
  start = scrollStart_;
  end = scrollEnd_;
}
void CGNgTAxis::SetPrintSpan(const SPreciseTime& start, const SPreciseTime& end) {
  printSpanStart_ = start;
  printSpanEnd_ = end;
}
void CGNgTAxis::GetPrintSpan(SPreciseTime& start, SPreciseTime& end) const {
  start = printSpanStart_;
  end = printSpanEnd_;
}
void CGNgTAxis::SetPrintRange(const SPreciseTime& start, const SPreciseTime& end) {
  printRangeStart_ = start;
  printRangeEnd_ = end;
}
void CGNgTAxis::GetPrintRange(SPreciseTime& start, SPreciseTime& end) const {
  start = printRangeStart_;
  end = printRangeEnd_;
}

void CGNgTAxis::SetSize(int64_t w, int64_t h) {
  CGTrendAxis::SetSize(w, h);
  // Refreshes the span and the title for the new size. Snapping is not redone here; it belongs to
  // SetVisibleRange.
  GetLeftTime();
}

void CGNgTAxis::GetLeftTime() {
  // Screen counterpart of GetVisibleTimeSpan: both write the same two fields, so whichever ran
  // last decides which span they hold.
  spanStart_ = ToSeconds(visibleStart_);
  spanEnd_ = ToSeconds(visibleEnd_);
  UpdateTitle();
}

void CGNgTAxis::GetVisibleTimeSpan() {
  spanStart_ = ToSeconds(printSpanStart_);
  spanEnd_ = ToSeconds(printSpanEnd_);
  GetTitleText();
}

void CGNgTAxis::SetTimeZone(const TIME_ZONE_INFORMATION& zone) {
  CGTrendAxis::SetTimeZone(zone);
  // An empty year range forces the rebuild below. Without it the table would be kept whenever the
  // years match, still holding the old zone's entries.
  daylightFirstYear_ = 0;
  daylightLastYear_ = -1;
  RebuildDaylightTable(ToSeconds(visibleStart_), ToSeconds(visibleEnd_));
}

// ---- Mapping

int CGNgTAxis::GetAxisWidth() const { return ClampInt(GetWidth()); }
int CGNgTAxis::GetPrintWidth() const {
  CGRect64 r;
  CGPrimitive::GetPrintRect(&r);
  return ClampInt(r.right - r.left);
}

int64_t CGNgTAxis::PreciseTimeToX(const SPreciseTime& t) const {
  CGRect64 r;
  CGPrimitive::GetRect(&r);
  return MapTime(t, visibleStart_, visibleEnd_, r.left, r.right - r.left);
}
int64_t CGNgTAxis::TimeToX(double seconds) const { return PreciseTimeToX(FromSeconds(seconds)); }
int64_t CGNgTAxis::PreciseTimeToRootX(const SPreciseTime& t) const {
  CGRect64 root, local;
  CGPrimitive::GetRectInRoot(&root);
  CGPrimitive::GetRect(&local);
  // PreciseTimeToX answers in the layout rectangle's coordinates; the difference of the two left
  // edges shifts that into the window.
  return root.left - local.left + PreciseTimeToX(t);
}
int64_t CGNgTAxis::TimeToRootX(double seconds) const { return PreciseTimeToRootX(FromSeconds(seconds)); }

int64_t CGNgTAxis::PreciseTimeToPrintX(const SPreciseTime& t) const {
  SPreciseTime start = printSpanStart_, end = printSpanEnd_;
  // A print span of a single instant has no length to divide by, so it is widened by one tick step
  // on both sides. The instant then falls in the middle: with a step of 16 s and 100 pixels, 16 /
  // 32 * 100 = 50.
  if (PreciseTimeEqual(start, end)) {
    start = PreciseTimeSubSeconds(start, printTickStep_);
    end = PreciseTimeAddSeconds(end, printTickStep_);
  }
  CGRect64 r;
  CGPrimitive::GetPrintRect(&r);
  return MapTime(t, start, end, r.left, r.right - r.left);
}
int64_t CGNgTAxis::TimeToPrintX(double seconds) const { return PreciseTimeToPrintX(FromSeconds(seconds)); }
int64_t CGNgTAxis::PreciseTimeToPagePrintX(const SPreciseTime& t) const {
  CGRect64 page, local;
  CGPrimitive::GetPrintRectInRoot(&page);
  CGPrimitive::GetPrintRect(&local);
  return page.left - local.left + PreciseTimeToPrintX(t);
}
int64_t CGNgTAxis::TimeToPagePrintX(double seconds) const { return PreciseTimeToPagePrintX(FromSeconds(seconds)); }

SPreciseTime CGNgTAxis::XToTime(int64_t offset) const {
  const int64_t width = GetWidth();
  // The offset counts pixels from the axis's left edge, not window x, and may lie outside the
  // axis. Without a width there is nothing to divide by, so the visible start is the answer.
  if (width <= 0) return visibleStart_;
  const double span = NgSecondsBetween(visibleEnd_, visibleStart_);
  return PreciseTimeAddSeconds(visibleStart_, span * static_cast<double>(offset) / static_cast<double>(width));
}
SPreciseTime CGNgTAxis::XToTimeClamped(int64_t offset) const {
  // The upper bound is the width itself, so the visible end can be reached. It is kept at 0 or
  // more because std::clamp needs its bounds in order.
  return XToTime(std::clamp<int64_t>(offset, 0, std::max<int64_t>(GetWidth(), 0)));
}
double CGNgTAxis::GetSecondsPerPixel() const {
  const int64_t width = GetWidth();
  if (width <= 0) return 0.0;
  return NgSecondsBetween(visibleEnd_, visibleStart_) / static_cast<double>(width);
}

int64_t CGNgTAxis::SecondsToX(double seconds, bool paper) const {
  return paper ? TimeToPagePrintX(seconds) : TimeToRootX(seconds);
}

// ---- Calendar

void CGNgTAxis::RebuildDaylightTable(double spanStart, double spanEnd) {
  if (!HasDaylight() || !std::isfinite(spanStart) || !std::isfinite(spanEnd)) {
    daylight_.clear();
    daylightFirstYear_ = 0;
    daylightLastYear_ = -1;
    return;
  }
  // Limits the value before the cast to an integer, which would be undefined for a huge double.
  const SYSTEMTIME a = UtcSecondsToLocalTime(zone_, static_cast<int64_t>(std::floor(std::clamp(spanStart, -1e13, 1e13))));
  const SYSTEMTIME b = UtcSecondsToLocalTime(zone_, static_cast<int64_t>(std::floor(std::clamp(spanEnd, -1e13, 1e13))));
  if (a.wYear == 0 || b.wYear == 0) {
    daylight_.clear();
    return;
  }
  // One year earlier than the span starts, because the walks step back to the day, month or
  // quarter before it; the quarter of a January date begins in December.
  const int first = a.wYear - 1;
  // A span of centuries keeps the table at the last 400 years it reaches.
  const int last = std::max<int>(b.wYear, first);
  const int from = std::max(first, last - 400);
  // Scrolling within the same years reuses the table.
  if (from == daylightFirstYear_ && last == daylightLastYear_) return;
  daylight_.clear();
  for (int year = from; year <= last; ++year) {
    const SYSTEMTIME dayStart = NthWeekdayDate(zone_.DaylightDate, year);
    const SYSTEMTIME dayEnd = NthWeekdayDate(zone_.StandardDate, year);
    // A year for which the zone's rule gives no date gets no entry.
    if (dayStart.wDay == 0 || dayEnd.wDay == 0) continue;
    const double bias = 60.0 * zone_.Bias;
    const double daylightBias = 60.0 * zone_.DaylightBias;
    daylight_.push_back(SNgDaylightDays{
        static_cast<double>(DaysFromCivil(year, dayStart.wMonth, dayStart.wDay) * 86400) + bias,
        static_cast<double>(DaysFromCivil(year, dayEnd.wMonth, dayEnd.wDay) * 86400) + bias + daylightBias});
  }
  daylightFirstYear_ = from;
  daylightLastYear_ = last;
}

double CGNgTAxis::LocalDayStart(double t, int* weekday, int* month, int* day, int* year) const {
  if (!std::isfinite(t)) return t;
  const double whole = std::floor(std::clamp(t, -1e13, 1e13));
  const SYSTEMTIME local = UtcSecondsToLocalTime(zone_, static_cast<int64_t>(whole));
  if (weekday) *weekday = local.wDayOfWeek;
  if (month) *month = local.wMonth;
  if (day) *day = local.wDay;
  if (year) *year = local.wYear;
  // Takes the local clock time off the instant, which also drops the fraction of a second. This is
  // right while the offset has not changed since midnight.
  double result = whole - (local.wHour * 3600.0 + local.wMinute * 60.0 + local.wSecond);
  // The 23- and 25-hour days of the table: a time after the change would otherwise be taken
  // back by the other offset.
  for (const SNgDaylightDays& d : daylight_) {
    // On the 23-hour day 15:00 is 14 hours after midnight, so subtracting the clock time would
    // land an hour too early; on the 25-hour day it would land an hour too late. The table's
    // midnight replaces the result on those two days.
    if (Round5(d.daylightStart) <= Round5(t) && Round5(t) < Round5(d.daylightStart + 82800)) return d.daylightStart;
    if (Round5(d.standardStart) <= Round5(t) && Round5(t) < Round5(d.standardStart + 90000)) return d.standardStart;
  }
  return result;
}

double CGNgTAxis::NextDay(double t) const {
  // t has to be a local midnight: the short and long days are recognised by equality with the
  // table's entries, and any other time simply moves on 24 hours.
  if (HasDaylight()) {
    for (const SNgDaylightDays& d : daylight_) {
      if (Same5(t, d.daylightStart)) return t + 82800;
      if (Same5(t, d.standardStart)) return t + 90000;
    }
  }
  return t + 86400;
}

double CGNgTAxis::PrevDay(double t) const {
  // Inverse of NextDay: t is the midnight that ends a day, so it is compared with the entry plus
  // that day's length of 23 or 25 hours.
  if (HasDaylight()) {
    for (const SNgDaylightDays& d : daylight_) {
      if (Same5(t, d.daylightStart + 82800)) return t - 82800;
      if (Same5(t, d.standardStart + 90000)) return t - 90000;
    }
  }
  return t - 86400;
}

double CGNgTAxis::AdvanceTick(double previous, double next, double step) const {
  // Steps of an hour or less stay evenly spaced in UTC, as a one-hour change leaves them on the
  // same minutes.
  if (!HasDaylight() || !(step > 3600.0)) return next;
  for (const SNgDaylightDays& d : daylight_) {
    // D and S are the UTC instants of the clock changes: the day's midnight plus the change hour,
    // read on the clock in force before the change.
    const double D = d.daylightStart + zone_.DaylightDate.wHour * 3600.0;
    const double S = d.standardStart + zone_.StandardDate.wHour * 3600.0;
    // Crossing the spring change loses an hour. With a 6-hour step and a change at 2:00, the tick
    // after midnight comes 5 hours later, at 06:00 local.
    if (previous < D && next > D) return next - 3600;
    // The tick would fall on the skipped local hour, so it is left out and the one after it
    // returned. With a 2-hour step and a change at 2:00, the tick after 00:00 is 04:00, 3 hours
    // after midnight.
    if (Same5(next, D)) return next + step - 3600;
    // Crossing the autumn change gains an hour, so 06:00 local comes 7 hours after midnight.
    // Equality counts here, because at S the clock has already gone back.
    if (previous <= S && next >= S) return next + 3600;
  }
  return next;
}

double CGNgTAxis::MonthStart(double t) const {
  if (!std::isfinite(t)) return t;
  const SYSTEMTIME local = UtcSecondsToLocalTime(zone_, static_cast<int64_t>(std::floor(std::clamp(t, -1e13, 1e13))));
  if (local.wYear == 0) return t;
  const DateFields first{local.wYear, local.wMonth, 1, 0, 0, 0};
  const int64_t seconds = LocalTimeToUtcSeconds(zone_, first);
  // When the month's first midnight cannot be converted, t itself is returned, so callers still
  // get a finite time.
  return seconds == kNoSeconds ? t : static_cast<double>(seconds);
}

double CGNgTAxis::QuarterStart(double t) const {
  if (!std::isfinite(t)) return t;
  const SYSTEMTIME local = UtcSecondsToLocalTime(zone_, static_cast<int64_t>(std::floor(std::clamp(t, -1e13, 1e13))));
  if (local.wYear == 0) return t;
  // Quarters begin in months 3, 6, 9 and 12. May gives 5 - 2 = 3; January and February give 0,
  // which means December of the year before.
  int year = local.wYear, month = local.wMonth - local.wMonth % 3;
  if (month == 0) {
    month = 12;
    --year;
  }
  const int64_t seconds =
      LocalTimeToUtcSeconds(zone_, DateFields{static_cast<uint16_t>(year), static_cast<uint16_t>(month), 1, 0, 0, 0});
  return seconds == kNoSeconds ? t : static_cast<double>(seconds);
}

// ---- Grid

void CGNgTAxis::WalkLines(int64_t left, int64_t right, double first, double end, double step, bool paper,
                          std::vector<SNgGridLine>* out) const {
  double t = first;
  int64_t x = SecondsToX(t, paper);
  // Bounds the work by the pixel width, so times that map to an unmoving x cannot keep the loop
  // running. The x comes from the axis's own visible or print span, so first and end have to
  // belong to that span.
  const int64_t limit = 2 * std::max<int64_t>(right - left + 2, 0) + 16;
  for (int64_t n = 0; x <= right && n < limit; ++n) {
    if (Round5(t) > Round5(end + step)) break;
    // The first tick is aligned down and may lie before the left edge; it is walked over but not
    // recorded.
    if (x >= left) out->push_back(SNgGridLine{x, t});
    const double next = AdvanceTick(t, t + step, step);
    // For very large times adding a small step may not change the double, and the walk would never
    // advance.
    if (!(next > t)) break;
    t = next;
    x = SecondsToX(t, paper);
  }
}

void CGNgTAxis::WalkColumns(int64_t left, int64_t right, double start, double end, bool weeks, bool quarters,
                            std::vector<SNgGridLine>* out) const {
  const double columns = static_cast<double>(right - left + 1);
  // Keeps the day-by-day walk short enough to finish for absurdly long spans.
  if (!(columns > 0) || (end - start) / 86400.0 > 4.0e6) return;
  const double w = (end - start) / columns;
  int weekday = 0, month = 1, day = 1, year = 1970;
  double d = LocalDayStart(start, &weekday, &month, &day, &year);
  // A midnight exactly at the start needs a line in the first column. Lines are found on entering
  // a day, so the walk begins in the day before; the extra second keeps the lookup inside that
  // day.
  if (Same5(d, start)) d = LocalDayStart(PrevDay(d) + 1.0, &weekday, &month, &day, &year);
  double n = NextDay(d);
  for (int64_t i = left; i <= right; ++i) {
    // The time at the column's right edge, which is exclusive: a midnight exactly there belongs to
    // the next column.
    const double columnTime = start + static_cast<double>(i - left + 1) * w;
    bool line = false;
    double lineTime = 0.0;
    // Every day boundary inside the column; one line at most.
    for (int guard = 0; n < columnTime && guard < 400; ++guard) {
      // The date fields describe the day that begins at n, so they advance before the test, and n
      // moves on after it. Counting by hand avoids a zone conversion for each day.
      weekday = (weekday + 1) % 7;
      if (++day > DaysInMonth(year, month)) {
        day = 1;
        if (++month > 12) {
          month = 1;
          ++year;
        }
      }
      // Weeks begin on Monday (weekday 1, Sunday being 0). Months need day 1, and quarters also a
      // month divisible by 3.
      const bool major = weeks ? weekday == 1 : day == 1 && (!quarters || month % 3 == 0);
      if (major && !line) {
        line = true;
        // When several boundaries share a column, the earliest gives the line its time.
        lineTime = n;
      }
      n = NextDay(n);
    }
    if (line) out->push_back(SNgGridLine{i, lineTime});
  }
}

void CGNgTAxis::CollectGridLines(int64_t left, int64_t right, double start, double end, double majorStep,
                                 double minorStep, bool paper, std::vector<SNgGridLine>* majors,
                                 std::vector<SNgGridLine>* minors) const {
  majors->clear();
  minors->clear();
  if (!std::isfinite(start) || !std::isfinite(end) || !(start < end) || right < left) return;
  const double perPixel = (end - start) / static_cast<double>(right - left + 1);
  // Lines denser than one a pixel are not drawn at all.
  const auto usable = [&](double step) { return std::isfinite(step) && step > 0.0 && step >= perPixel; };
  if (!usable(majorStep)) return;
  // Density 0 makes the minor step equal to the major one; the minors would then lie under the
  // majors and are left out.
  const bool withMinor = usable(minorStep) && std::round(minorStep * 1e4) != std::round(majorStep * 1e4);
  const double bias = 60.0 * zone_.Bias;
  if (majorStep <= 3600.0) {
    // Aligns to multiples of the step in local standard time. With a bias of -19800 s, a step of
    // 3600 s and a start of 2000 s, the local value 21800 goes down to 21600 and the first line is
    // at 1800 s, a full local hour.
    if (withMinor) WalkLines(left, right, std::floor((start - bias) / minorStep) * minorStep + bias, end, minorStep, paper, minors);
    WalkLines(left, right, std::floor((start - bias) / majorStep) * majorStep + bias, end, majorStep, paper, majors);
  } else if (majorStep < 604800.0) {
    // Longer steps count from local midnight; AdvanceTick then holds them to the same clock times
    // across a daylight change.
    const double midnight = LocalDayStart(start);
    if (withMinor) WalkLines(left, right, midnight, end, minorStep, paper, minors);
    WalkLines(left, right, midnight, end, majorStep, paper, majors);
  } else if (majorStep < 2592000.0) {
    if (withMinor) WalkLines(left, right, LocalDayStart(start), end, minorStep, paper, minors);
    WalkColumns(left, right, start, end, true, false, majors);
  } else {
    const bool quarters = majorStep >= 7776000.0;
    WalkColumns(left, right, start, end, false, quarters, majors);
    if (!withMinor) return;
    // Minor lines between neighbouring month (quarter) starts, from the one before the start.
    std::vector<double> bounds{quarters ? QuarterStart(start) : MonthStart(start)};
    for (const SNgGridLine& m : *majors) bounds.push_back(m.time);
    const double last = bounds.back();
    // Closes the last interval. 35 days is longer than any month and 95 longer than any quarter,
    // yet both are too short to skip one, so the lookup lands in the next period.
    bounds.push_back(quarters ? QuarterStart(last + 95 * 86400.0) : MonthStart(last + 35 * 86400.0));
    for (size_t k = 0; k + 1 < bounds.size(); ++k) {
      for (int j = 1;; ++j) {
        // Counting restarts at every bound, so a 10-day minor step marks the 11th, 21st and, in
        // long months, the 31st, whatever the month before it looked like.
        const double t = bounds[k] + j * minorStep;
        if (!(Round5(t) < Round5(bounds[k + 1])) || j > 100000) break;
        const int64_t x = SecondsToX(t, paper);
        if (x > right) break;
        if (x > left) minors->push_back(SNgGridLine{x, t});
      }
    }
  }
}

void CGNgTAxis::CollectScreenGrid(std::vector<SNgGridLine>* majors, std::vector<SNgGridLine>* minors) const {
  CGRect64 r;
  CGPrimitive::GetRectInRoot(&r);
  // The right edge passed on is inclusive, hence one less than the rectangle's.
  CollectGridLines(r.left, r.right - 1, ToSeconds(visibleStart_), ToSeconds(visibleEnd_), tickStep_,
                   LegendStepValue(gridDensity_, tickStep_), false, majors, minors);
}

void CGNgTAxis::DrawGridLines(CDC* dc, int64_t left, int top, int64_t right, int bottom, double start, double end,
                              int penStyle, double majorStep, COLORREF majorColor, double minorStep,
                              COLORREF minorColor, bool paper) {
  if (!dc) return;
  std::vector<SNgGridLine> majors, minors;
  CollectGridLines(left, right, start, end, majorStep, minorStep, paper, &majors, &minors);
  CPen* previous = dc->GetCurrentPen();
  // Minors go first so that a major line on the same x covers them.
  if (!minors.empty()) {
    CPen dotted(PS_DOT, 1, minorColor);
    dc->SelectObject(&dotted);
    for (const SNgGridLine& l : minors) {
      dc->MoveTo(ClampInt(l.x), top);
      dc->LineTo(ClampInt(l.x), bottom);
    }
    // The old pen goes back before dotted leaves scope, since GDI must not delete a pen that is
    // still selected.
    dc->SelectObject(previous);
  }
  CPen solid(penStyle, 1, majorColor);
  dc->SelectObject(&solid);
  for (const SNgGridLine& l : majors) {
    dc->MoveTo(ClampInt(l.x), top);
    dc->LineTo(ClampInt(l.x), bottom);
  }
  dc->SelectObject(previous);
}

void CGNgTAxis::DrawOwnGrid(CDC* dc, int top, int bottom) {
  if (GetHeight() == 0) return;
  // Reloads the span, which a print may have overwritten, and the title even when the grid itself
  // is hidden.
  GetLeftTime();
  if (!gridShown_) return;
  CGRect64 r;
  CGPrimitive::GetRectInRoot(&r);
  const SNgTAxisColors& set = GetColorSet(skinFlag_ != 0);
  DrawGridLines(dc, r.left, top, r.right - 1, bottom, spanStart_, spanEnd_, PS_SOLID, tickStep_, set.major,
                LegendStepValue(gridDensity_, tickStep_), set.minor, false);
}

void CGNgTAxis::DrawGrid(CDC* dc, int top, int bottom) { DrawOwnGrid(dc, top, bottom); }

void CGNgTAxis::DrawGrid(CDC* dc, int top, int bottom, COLORREF color) {
  if (GetHeight() == 0) return;
  GetLeftTime();
  if (!gridShown_) return;
  CGRect64 r;
  CGPrimitive::GetRectInRoot(&r);
  // The minor step of 0 is not usable, so this overload draws the major lines alone.
  DrawGridLines(dc, r.left, top, r.right - 1, bottom, spanStart_, spanEnd_, PS_SOLID, tickStep_, color, 0.0, color,
                false);
}

void CGNgTAxis::PrintOwnGrid(CDC* dc, int top, int bottom) {
  // Loads the print span into the shared fields; the next screen draw loads the visible one again.
  GetVisibleTimeSpan();
  if (!gridShown_) return;
  CGRect64 r;
  CGPrimitive::GetPrintRectInRoot(&r);
  DrawGridLines(dc, r.left, top, r.right - 1, bottom, spanStart_, spanEnd_, PS_SOLID, printTickStep_, kPrintBlack,
                LegendStepValue(printGridDensity_, printTickStep_), kPrintBlack, true);
}

void CGNgTAxis::PrintGrid(CDC* dc, int top, int bottom, COLORREF color) {
  GetVisibleTimeSpan();
  if (!gridShown_) return;
  CGRect64 r;
  CGPrimitive::GetPrintRectInRoot(&r);
  DrawGridLines(dc, r.left, top, r.right - 1, bottom, spanStart_, spanEnd_, PS_SOLID, printTickStep_, color, 0.0,
                color, true);
}

// ---- Bands

void CGNgTAxis::FillBand(CDC* dc, const RECT& rect, bool leftEdge, bool rightEdge) {
  if (!dc || rect.right <= rect.left || rect.bottom <= rect.top) return;
  const SNgTAxisColors& set = GetColorSet(skinFlag_ != 0);
  // The edges are one-pixel strips inside the rectangle, painted after the fill so they stay
  // visible.
  CBrush fill(set.bandFill);
  dc->FillRect(rect, &fill);
  CBrush edge(set.bandEdge);
  if (leftEdge) dc->FillRect(RECT{rect.left, rect.top, rect.left + 1, rect.bottom}, &edge);
  if (rightEdge) dc->FillRect(RECT{rect.right - 1, rect.top, rect.right, rect.bottom}, &edge);
}

void CGNgTAxis::PaintOutOfRangeBands(CDC* dc, int top, int bottom) {
  if (GetHeight() == 0) return;
  GetLeftTime();
  CGRect64 r;
  CGPrimitive::GetRectInRoot(&r);
  // Passes the exclusive right edge, unlike the grid calls, because FillRect leaves the right
  // column out itself.
  DrawOutOfRangeBands(dc, r.left, top, r.right, bottom, visibleStart_, visibleEnd_);
}

void CGNgTAxis::DrawOutOfRangeBands(CDC* dc, int64_t left, int top, int64_t right, int bottom,
                                    const SPreciseTime& start, const SPreciseTime& end) {
  if (PreciseTimeGreater(dataStart_, start)) {
    // The clamp covers data that starts beyond the view, where the band fills the whole plot. With
    // left 100, width 200, a visible range of 0 to 1000 s and data from 250 s, the band runs from
    // 100 to 150. The edge line goes on the side facing the data.
    const int64_t x = std::clamp(PreciseTimeToRootX(dataStart_), left, right);
    FillBand(dc, RECT{ClampInt(left), top, ClampInt(x), bottom}, false, true);
  }
  if (PreciseTimeGreater(end, dataEnd_)) {
    const int64_t x = std::clamp(PreciseTimeToRootX(dataEnd_), left, right);
    FillBand(dc, RECT{ClampInt(x), top, ClampInt(right), bottom}, true, false);
  }
}

}  // namespace ost
