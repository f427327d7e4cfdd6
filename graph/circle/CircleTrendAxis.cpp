/*
 * Maps one revolution of samples to angles and draws the spokes, rim labels, caption and text
 * boxes of the circular time axis. The revolution length and the sample interval give the points
 * per revolution and the tick step. UpdateIndexRange takes the first index from the screen and
 * UpdateRange turns it into the time span that drawing reads, so they have to run in that order;
 * printing uses the span as last computed. Time runs clockwise, with the newest shown sample at
 * twelve o'clock. The texts sit in one table shared by the axes.
 */
#include "graph/circle/CircleTrendAxis.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <numbers>

#include "foundation/ZoneTime.h"
#include "foundation/lang/LangStrings.h"
#include "graph/circle/CircleGraph.h"
#include "graph/circle/CircleScreen.h"
#include "platform/WallClock.h"
#include "resources/ResourceIds.h"
#include "ui/framework/Draw.h"
#include "ui/framework/DrawScopes.h"
#include "ui/framework/FrameworkText.h"
#include "ui/framework/ResourceCaches.h"
#include "ui/framework/Root.h"

namespace ost {
namespace {

constexpr COLORREF kGrey = 0x025E5E5E;
// Angles are in radians, counted counterclockwise from three o'clock; multiplying by this converts
// from degrees, dividing converts back.
constexpr double kDegree = std::numbers::pi / 180.0;

// The string ids and built-in texts of the table, by entry.
struct TextEntry {
  unsigned id;
  const char16_t* text;
};
// The positions are used as plain numbers further on: 0 and 1 are the mode captions, 2 to 10 the
// titles and 11 to 19 the revolution formats. Moving an entry means changing UpdateModeText,
// UpdateTitle and UpdateRevolutionText too.
constexpr TextEntry kEntries[CG_CIRCLE_TEXT_COUNT] = {
    {IDS_LIST_RELATIVE_TIME, u"Relative Time"},   {IDS_LIST_ABSOLUTE_TIME, u"Absolute Time"},
    {IDS_CIRCLE_TITLE_HMS, u"[h:m:s]"},           {IDS_CIRCLE_TITLE_REL, u"[DAY h:m:s]"},
    {IDS_CIRCLE_TITLE_MD_HM, u"[M/D h:m]"},       {IDS_CIRCLE_TITLE_DM_HM, u"[D/M h:m]"},
    {IDS_CIRCLE_TITLE_DOTDM_HM, u"[D.M h:m]"},    {IDS_CIRCLE_TITLE_YMD, u"[Y/M/D]"},
    {IDS_CIRCLE_TITLE_MDY, u"[M/D/Y]"},           {IDS_CIRCLE_TITLE_DMY, u"[D/M/Y]"},
    {IDS_CIRCLE_TITLE_DOTDMY, u"[D.M.Y]"},        {IDS_CIRCLE_REV_WEEK, u"%dweek/rev."},
    {IDS_CIRCLE_REV_WEEKS, u"%dweeks/rev."},      {IDS_CIRCLE_REV_DAYS, u"%ddays/rev."},
    {IDS_CIRCLE_REV_DAY, u"%dday/rev."},          {IDS_CIRCLE_REV_HOURS, u"%dhours/rev."},
    {IDS_CIRCLE_REV_HOUR, u"%dhour/rev."},        {IDS_CIRCLE_REV_MIN, u"%dmin/rev."},
    {IDS_CIRCLE_REV_SEC, u"%dsec/rev."},          {IDS_CIRCLE_REV_DHMS, u"%d %d:%d:%d/rev."},
};
// The first entry used as a format.
constexpr int kFirstFormatEntry = 11;

CString* Table() {
  static CString table[CG_CIRCLE_TEXT_COUNT] = {
      kEntries[0].text,  kEntries[1].text,  kEntries[2].text,  kEntries[3].text,  kEntries[4].text,
      kEntries[5].text,  kEntries[6].text,  kEntries[7].text,  kEntries[8].text,  kEntries[9].text,
      kEntries[10].text, kEntries[11].text, kEntries[12].text, kEntries[13].text, kEntries[14].text,
      kEntries[15].text, kEntries[16].text, kEntries[17].text, kEntries[18].text, kEntries[19].text,
  };
  return table;
}

// A table text used as a format: only with the built-in text's conversions.
const char16_t* FormatOf(int entry) {
  // Checked at each use because the static SetTexts copies its texts unchecked. The pointer leads
  // into the table, so it holds until that entry is next changed.
  const CString& text = Table()[entry];
  return CheckFormatSpecs(text.c_str(), kEntries[entry].text) ? text.c_str() : kEntries[entry].text;
}

// The whole seconds of a time, saturated.
int64_t WholeSeconds(double t) {
  int64_t out = 0;
  CGSecondsToInt64(t, &out);
  return out;
}

}  // namespace

// ---- Text table

void CGCircleTrendAxis::SetTexts(const CString (&texts)[CG_CIRCLE_TEXT_COUNT]) {
  std::copy(std::begin(texts), std::end(texts), Table());
}

void CGCircleTrendAxis::LoadTableTexts(CString (&texts)[CG_CIRCLE_TEXT_COUNT]) {
  for (int i = 0; i < CG_CIRCLE_TEXT_COUNT; ++i) {
    if (!LoadLangString(kEntries[i].id, &texts[i]) || texts[i].IsEmpty()) texts[i] = kEntries[i].text;
    // UpdateRevolutionText passes a fixed set of ints, so a translation with other conversions
    // would read wrong arguments; the built-in text takes its place.
    if (i >= kFirstFormatEntry && !CheckFormatSpecs(texts[i].c_str(), kEntries[i].text)) texts[i] = kEntries[i].text;
  }
}

void CGCircleTrendAxis::LoadTexts() {
  CString texts[CG_CIRCLE_TEXT_COUNT];
  LoadTableTexts(texts);
  SetTexts(texts);
}

void CGCircleTrendAxis::ResetTexts() {
  for (int i = 0; i < CG_CIRCLE_TEXT_COUNT; ++i) Table()[i] = kEntries[i].text;
}

const CString& CGCircleTrendAxis::GetTableText(int entry) {
  static const CString none;
  return entry >= 0 && entry < CG_CIRCLE_TEXT_COUNT ? Table()[entry] : none;
}

// Ignores its arguments and reads the shared table again, since the axis holds copies and
// formatted results. A negative entry stands for no choice so far and is skipped.
void CGCircleTrendAxis::SetTexts(const CString*, int) {
  if (modeEntry_ >= 0) caption_ = Table()[modeEntry_];
  if (titleEntry_ >= 0) SetTitle(&Table()[titleEntry_]);
  UpdateRevolutionText();
}

// ---- Construction and settings

CGCircleTrendAxis::CGCircleTrendAxis(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height,
                                     COLORREF color, int, int)
    : CGXAxis(parent, id, state, x, y, width, height, color),
      printFontSize_(CGGetBaseFontSize()),
      originMidnight_(WallClockUnixSeconds()) {
  GetTimeZoneInformation(&zone_);
  spanStart_ = 0;
  spanEnd_ = 3600;
  UpdateRevolutionText();
  RecomputeTickStep();
  if (CGCircleGraph* graph = CGCast<CGCircleGraph>(parent)) graph->SetTimeAxis(this);
}

CGCircleTrendAxis::~CGCircleTrendAxis() {
  if (CGCircleGraph* graph = CircleGraph(); graph && graph->GetTimeAxis() == this) graph->SetTimeAxis(nullptr);
}

void CGCircleTrendAxis::Detach() {
  // CircleGraph goes through the parent, so the axis signs off before the base class detaches it.
  if (CGCircleGraph* graph = CircleGraph(); graph && graph->GetTimeAxis() == this) graph->SetTimeAxis(nullptr);
  CGXAxis::Detach();
}

CGCircleGraph* CGCircleTrendAxis::CircleGraph() const { return CGCast<CGCircleGraph>(GetParent()); }

CGCircleScreen* CGCircleTrendAxis::Screen() const {
  CGCircleGraph* graph = CircleGraph();
  return graph ? graph->GetScreen() : nullptr;
}

void CGCircleTrendAxis::SetRevolutionSeconds(int seconds) {
  // TimeToAngle divides by the revolution: a length that is not positive is refused.
  if (seconds <= 0 || seconds == revolutionSeconds_) return;
  // The index range and the time span also depend on the revolution but are not refreshed here;
  // UpdateIndexRange and UpdateRange have to run afterwards.
  revolutionSeconds_ = seconds;
  UpdatePointsPerRevolution();
  UpdateRevolutionText();
  RecomputeTickStep();
}

void CGCircleTrendAxis::SetSampleInterval(double seconds) {
  if (!std::isfinite(seconds) || seconds <= 0 || seconds == interval_) return;
  interval_ = seconds;
  UpdatePointsPerRevolution();
  RecomputeTickStep();
}

void CGCircleTrendAxis::UpdatePointsPerRevolution() {
  // The angle and index mappings divide by the point count: at least one point, even when the
  // interval is longer than the revolution.
  const double n = std::trunc(static_cast<double>(revolutionSeconds_) / interval_);
  // A revolution of 3600 s at 0.7 s per sample holds 5142 whole intervals; 300 s at 600 s per
  // sample comes to 0 and is raised to 1.
  pointsPerRevolution_ = n < 1 ? 1 : (n > 2147483647.0 ? 2147483647 : static_cast<int>(n));
}

// A length that fits a single unit is named by it: 1209600 s is 14 days and reads as 2 weeks,
// 86400 s as 1 day. A mix such as 5400 s has both hours and minutes and falls through to the last
// format with 0, 1, 30, 0.
void CGCircleTrendAxis::UpdateRevolutionText() {
  const int total = revolutionSeconds_;
  const int d = total / 86400, h = total / 3600 % 24, m = total / 60 % 60, s = total % 60;
  if (total > 0 && h == 0 && m == 0 && s == 0) {
    if (d % 7 == 0) {
      if (d == 7) {
        revolutionText_.Format(FormatOf(11), 1);
      } else {
        revolutionText_.Format(FormatOf(12), d / 7);
      }
    } else if (d == 1) {
      revolutionText_.Format(FormatOf(14), 1);
    } else {
      revolutionText_.Format(FormatOf(13), d);
    }
  } else if (total > 0 && d == 0 && m == 0 && s == 0) {
    revolutionText_.Format(h == 1 ? FormatOf(16) : FormatOf(15), h);
  } else if (total > 0 && d == 0 && h == 0 && s == 0) {
    revolutionText_.Format(FormatOf(17), m);
  } else if (total > 0 && d == 0 && h == 0 && m == 0) {
    revolutionText_.Format(FormatOf(18), s);
  } else {
    revolutionText_.Format(FormatOf(19), d, h, m, s);
  }
}

void CGCircleTrendAxis::RecomputeTickStep() {
  switch (revolutionSeconds_) {
    case 300:
    case 600: tickStep_ = 60; return;
    case 3600: tickStep_ = 300; return;
    case 7200: tickStep_ = 600; return;
    case 21600: tickStep_ = 1800; return;
    case 28800:
    case 43200: tickStep_ = 3600; return;
    case 57600:
    case 86400: tickStep_ = 7200; return;
    case 172800: tickStep_ = 14400; return;
    case 604800:
    case 1209600:
    case 2419200:
    case 2678400: tickStep_ = 86400; return;
    default: break;
  }
  static constexpr double kSteps[] = {1, 5, 10, 15, 30, 60, 300, 1800, 3600, 21600, 43200};
  // Other lengths aim at a tick per 120 samples, rounded down to a multiple of the largest fitting
  // entry: an interval of 3.5 s gives 420, entry 300 and step 300; 2 s gives 240, entry 60 and
  // step 240. The lower limit of 1 keeps the step from becoming 0.
  const double a = std::max(1.0, std::floor(std::min(interval_ * 120, 1e15)));
  double entry = kSteps[0];
  for (double e : kSteps) {
    if (e <= a) entry = e;
  }
  tickStep_ = std::floor(a / entry) * entry;
}

void CGCircleTrendAxis::UpdateModeText() {
  modeEntry_ = mode_ == CG_TIME_RELATIVE ? 0 : 1;
  caption_ = Table()[modeEntry_];
}

// Uses the same step limits as LabelText, 3600 and 86400, so the title names the format the labels
// have. A step of 7200 with date order 2 gives entry 5; a step of 86400 with order 3 gives entry
// 10.
void CGCircleTrendAxis::UpdateTitle() {
  int entry = -1;
  const int order = CGGetDateOrder();
  if (mode_ == CG_TIME_RELATIVE) {
    entry = 3;
  } else if (tickStep_ < 3600) {
    entry = 2;
  } else if (tickStep_ < 86400) {
    entry = order <= 1 ? 4 : (order == 2 ? 5 : (order == 3 ? 6 : -1));
  } else if (order >= 0 && order <= 3) {
    entry = 7 + order;
  }
  // Date order 4 has no title of its own: the title stays as it was.
  if (entry < 0) return;
  titleEntry_ = entry;
  SetTitle(&Table()[entry]);
}

void CGCircleTrendAxis::SetOrigin(int64_t t, double f) {
  // The PC's own midnight of the first sample's day (not the axis zone's).
  const time_t at = static_cast<time_t>(t);
  struct tm local{};
  localtime_r(&at, &local);
  const int64_t ofDay = 3600 * int64_t{local.tm_hour} + 60 * int64_t{local.tm_min} + local.tm_sec;
  // The two members add up to t + f again: 10:30:15 local time with f = 0.25 leaves a time of day
  // of 37815.25. UpdateRange adds the time of day to the span, and LabelText adds the midnight.
  originMidnight_ = t - ofDay;
  originTimeOfDay_ = static_cast<double>(ofDay) + f;
}

void CGCircleTrendAxis::UpdateIndexRange() {
  CGCircleScreen* screen = Screen();
  firstIndex_ = (screen ? screen->GetFirstIndex() : 0) + indexOffset_;
  lastIndex_ = firstIndex_ + pointsPerRevolution_ - 1;
}

int64_t CGCircleTrendAxis::UpdateRange() {
  const int64_t count = GetDataCount();
  if (Screen()) {
    const int64_t shown = std::min(count - 1, firstIndex_ + pointsPerRevolution_ - 1);
    spanEnd_ = static_cast<double>(shown) * interval_;
    // The span is a full revolution long even with little data, and then starts before the first
    // sample: 1000 samples at 1 s in a revolution of 3600 s give -2601 to 999.
    spanStart_ = spanEnd_ - revolutionSeconds_;
    if (mode_ == CG_TIME_ABSOLUTE) {
      spanStart_ += originTimeOfDay_;
      spanEnd_ += originTimeOfDay_;
    }
  }
  return count - 1;
}

// ---- Mappings

int64_t CGCircleTrendAxis::GetDataCount() const {
  CGCircleGraph* graph = CircleGraph();
  return graph ? graph->GetDataCount() : 0;
}

void CGCircleTrendAxis::GetRadii(int& outerTop, int& innerTop) const {
  outerTop = innerTop = 0;
  if (CGCircleGraph* graph = CircleGraph()) graph->GetRadii(outerTop, innerTop);
}

void CGCircleTrendAxis::GetPrintRadii(int& outerTop, int& innerTop) const {
  outerTop = innerTop = 0;
  if (CGCircleGraph* graph = CircleGraph()) graph->GetPrintRadii(outerTop, innerTop);
}

// The sample at twelve o'clock: the last of the range, or the last one there is if the data end
// earlier. It is -1 without data, which IndexToAngle tests for.
int64_t CGCircleTrendAxis::ReferenceIndex() const { return std::min(lastIndex_, GetDataCount() - 1); }

double CGCircleTrendAxis::TimeToAngle(double start, double end, double t) {
  const double span = end - start;
  if (!(span != 0) || !std::isfinite(span)) return 90 * kDegree;
  // For a span of 0 to 3600, t = 900 lands at 0 degrees, three o'clock. Start and end both come
  // out at twelve, a full turn apart.
  return (90 - (t - start) / span * 360) * kDegree;
}

void CGCircleTrendAxis::IndexToAngle(int64_t index, double& angle) const {
  const int64_t last = ReferenceIndex();
  if (last < 0) {
    angle = 90 * kDegree;
  } else if (index > last) {
    angle = 0;
  } else {
    // With a last index of 999 and 360 points, index 909 lies 90 degrees back, at 180 or nine
    // o'clock. rotation_ is added after the conversion and so is in radians.
    angle = (90 + static_cast<double>(last - index) * 360 / pointsPerRevolution_) * kDegree + rotation_;
  }
}

int64_t CGCircleTrendAxis::PixelToIndex(const CGPoint64& point) const {
  const double cx = static_cast<double>(Rect().left + Rect().right) / 2;
  const double cy = static_cast<double>(Rect().top + Rect().bottom) / 2;
  const double x = static_cast<double>(point.x), y = static_cast<double>(point.y);
  const double f = std::atan2(cy - y, x - cx) / kDegree;
  // Turns the angle into degrees clockwise from twelve o'clock: 0 becomes 90 and 180 becomes 270.
  const double g = f <= 90 ? 90 - f : 450 - f;
  const int64_t last = ReferenceIndex();
  // Steps back from the last sample by the angle left to a full turn, rounded to the nearest
  // sample: nine o'clock, with last = 999 and 360 points, gives 999 - 90 = 909.
  const double index = std::floor(static_cast<double>(last) - (360 - g) / (360.0 / pointsPerRevolution_) + 0.5);
  // Exactly at twelve the formula gives 639, one before a first index of 640. Results outside the
  // range go to the last sample in the right half and to the first in the left.
  if (index < static_cast<double>(firstIndex_) || index > static_cast<double>(last)) {
    return x >= cx ? last : firstIndex_;
  }
  return static_cast<int64_t>(index);
}

void CGCircleTrendAxis::GetVisibleIndexRange(int64_t& first, int64_t& last) const {
  first = std::max<int64_t>(firstIndex_ - 1, 0);
  last = lastIndex_;
}

void CGCircleTrendAxis::GetDataIndexRange(int64_t& first, int64_t& last) const { GetVisibleIndexRange(first, last); }

// ---- Drawing

COLORREF CGCircleTrendAxis::GetGridColor() const {
  CGCircleScreen* screen = Screen();
  return screen ? screen->GetGridColor() : kGrey;
}

void CGCircleTrendAxis::Draw(CDC* dc) {
  if (!dc) return;
  UpdateRange();
  DrawTimeGrid(dc, GetGridColor());
  DrawLabels(dc);
}

void CGCircleTrendAxis::DrawTimeGrid(CDC* dc, COLORREF color) {
  CGCircleScreen* screen = Screen();
  if (!screen) return;
  DrawSpokes(dc, PS_SOLID, 1, color, screen->CentreInRoot(), spanStart_, spanEnd_, tickStep_);
}

namespace {

// One spoke from radius r1 to r2 at an angle about the centre.
void Spoke(CDC* dc, POINT c, double angle, int r1, int r2) {
  const double cs = std::cos(angle), sn = std::sin(angle);
  dc->MoveTo(c.x + static_cast<int>(std::floor(cs * r1 + 0.5)), c.y - static_cast<int>(std::floor(sn * r1 + 0.5)));
  dc->LineTo(c.x + static_cast<int>(std::floor(cs * r2 + 0.5)), c.y - static_cast<int>(std::floor(sn * r2 + 0.5)));
}

// The tick count of a span: ceil((end - start) / step) + 2, or 0 without a usable step.
int64_t TickCount(double start, double end, double step) {
  if (!(step > 0) || !std::isfinite(step) || !std::isfinite(start) || !std::isfinite(end)) return 0;
  // The two extra ticks allow for one at or before the start and one past the end; DrawSpokes and
  // DrawLabelsOn drop those outside. From 100 to 3700 in steps of 300 the count is 14, of which 12
  // fall within. The cap of a million bounds the loops.
  const double n = std::ceil((end - start) / step) + 2;
  return n < 0 ? 0 : static_cast<int64_t>(std::min(n, 1e6));
}

}  // namespace

void CGCircleTrendAxis::DrawSpokes(CDC* dc, int penStyle, int penWidth, COLORREF color, POINT centre, double start,
                                   double end, double step) {
  if (!dc) return;
  int outerTop = 0, innerTop = 0;
  GetRadii(outerTop, innerTop);
  // GetRadii delivers the top rows of the circles rather than lengths; the distance from the
  // centre row is the radius.
  const int r1 = centre.y - innerTop, r2 = centre.y - outerTop;
  CPen pen(penStyle, penWidth, color);
  draw::Selection<CPen> keep(dc, &pen);
  const int64_t n = TickCount(start, end, step);
  // Ticks stand on multiples of the step instead of at distances from the span's start, so they do
  // not drift as the span moves. With an unusable step the count is 0 and the base goes unused.
  const double base = std::floor(start / step) * step;
  for (int64_t i = 0; i < n; ++i) {
    const double t = base + static_cast<double>(i) * step;
    // Start and end share twelve o'clock, so a tick at the start is dropped and one at the end
    // kept: 0 to 3600 by 300 draws 12 spokes.
    if (t <= start || t > end) continue;
    Spoke(dc, centre, TimeToAngle(start, end, t), r1, r2);
  }
}

void CGCircleTrendAxis::PrintSpokes(CDC* dc, int penStyle, int penWidth, COLORREF color, POINT centre, double start,
                                    double end, double step) {
  if (!dc) return;
  int outerTop = 0, innerTop = 0;
  GetPrintRadii(outerTop, innerTop);
  const int r1 = centre.y - innerTop, r2 = centre.y - outerTop;
  CPen pen(penStyle, penWidth, color);
  draw::Selection<CPen> keep(dc, &pen);
  const int64_t n = TickCount(start, end, step);
  const double base = std::floor(start / step) * step;
  for (int64_t i = 0; i < n; ++i) {
    Spoke(dc, centre, TimeToAngle(start, end, base + static_cast<double>(i) * step), r1, r2);
  }
}

int CGCircleTrendAxis::LabelStride(int radius, int fontSize) const {
  // No circle to stand on: no labels (and no division by a zero circumference).
  if (radius <= 0) return 0;
  int chars = 12;
  if (mode_ != CG_TIME_RELATIVE) chars = tickStep_ < 3600 ? 8 : (tickStep_ < 86400 ? 11 : 10);
  const double w = static_cast<double>(fontSize / 2) * chars;
  const double n = static_cast<double>(TickCount(spanStart_, spanEnd_, tickStep_));
  // Estimated width of the labels over the circumference. Size 12 and 12 characters make 72 pixels
  // a label; 14 ticks need 1008 on a circle of radius 150, about 942 round, so the stride is 2.
  return static_cast<int>(std::max(1.0, std::ceil(w * n / (2 * std::numbers::pi * radius))));
}

// Text stands along the circle: upright at twelve o'clock and turned by -90 degrees, -900 in
// tenths, at three.
int CGCircleTrendAxis::LabelEscapement(double radians, bool print) {
  const double degrees = radians / kDegree - 90;
  if (print) return static_cast<int>(std::floor(degrees + 0.5) * 10);
  // On the screen the angle snaps to steps of 3.75 degrees, 96 to a turn, which limits how many
  // rotated fonts are asked for: -10 degrees becomes -112 tenths.
  return static_cast<int>(std::trunc(std::floor(degrees * 10 / 37.5 + 0.5) * 37.5));
}

void CGCircleTrendAxis::FormatElapsed(double t, CString& out) { CGTrendAxis::FormatRelativeTime(out, 1, t); }

// In absolute mode t counts from originMidnight_. False means that the time lies before 1970 and
// the label is left out; the text in out is then unchanged.
bool CGCircleTrendAxis::LabelText(double t, CString& out) const {
  if (mode_ == CG_TIME_RELATIVE) {
    FormatElapsed(t, out);
    return true;
  }
  if (tickStep_ >= 86400) {
    const int64_t day = WholeSeconds(std::floor(t / 86400) * 86400) + originMidnight_;
    if (WholeSeconds(t) + originMidnight_ < 0) return false;
    FormatDateText(kDateYearMonthDay, CGGetDateOrder(), CGGetMonthStyle(), UtcSecondsToLocalTime(zone_, day), out);
    return true;
  }
  const int64_t at = WholeSeconds(t) + originMidnight_;
  if (at < 0) return false;
  const SYSTEMTIME local = UtcSecondsToLocalTime(zone_, at);
  if (tickStep_ < 3600) {
    out.Format(u"%02d:%02d:%02d", local.wHour, local.wMinute, local.wSecond);
  } else {
    FormatDateText(kDateMonthDay, CGGetDateOrder(), CGGetMonthStyle(), local, out);
    out.AppendFormat(u" %02d:%02d", local.wHour, local.wMinute);
  }
  return true;
}

void CGCircleTrendAxis::DrawLabels(CDC* dc) { DrawLabelsOn(dc, false); }
void CGCircleTrendAxis::PrintLabels(CDC* dc) { DrawLabelsOn(dc, true); }

void CGCircleTrendAxis::DrawLabelsOn(CDC* dc, bool print) {
  CGCircleScreen* screen = Screen();
  if (!dc || !screen) return;
  RECT r;
  int band;
  if (print) {
    screen->GetPrintRectInRoot(&r);
    band = screen->GetPrintLabelBand();
  } else {
    screen->GetRectInRoot(&r);
    band = screen->GetLabelBand();
  }
  const POINT c{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  const int height = (r.bottom - band) - (r.top + band);
  const int radius = static_cast<int>(std::floor(height * 0.5 + 0.5));
  const int size = print ? printFontSize_ : fontSize_;
  const int stride = LabelStride(radius, size);
  if (stride <= 0) return;
  const COLORREF color = print ? CG_BLACK : color_;
  const int64_t n = TickCount(spanStart_, spanEnd_, tickStep_);
  const double base = std::floor(spanStart_ / tickStep_) * tickStep_;
  CString text;
  // Base and filter are those of DrawSpokes, so a label on the screen stands at a spoke; the
  // stride just passes over some.
  for (int64_t j = 0; j < n; j += stride) {
    const double t = base + static_cast<double>(j) * tickStep_;
    if (t <= spanStart_ || t > spanEnd_) continue;
    if (!LabelText(t, text)) continue;
    const double angle = TimeToAngle(spanStart_, spanEnd_, t);
    const POINT at{c.x + static_cast<int>(std::floor(std::cos(angle) * radius + 0.5)),
                   c.y - static_cast<int>(std::floor(std::sin(angle) * radius + 0.5))};
    // The anchor is the bottom centre of the text, which makes the rotated label grow outwards
    // from the rim into the band.
    CGDrawTextAt(dc, at, TA_BOTTOM | TA_CENTER, color, CGGetFont(size, 0, LabelEscapement(angle, print)), text);
  }
}

void CGCircleTrendAxis::DrawCaptionInRect(CDC* dc, const RECT& rect) {
  // Done before the context test, so a call with a null context still refreshes caption and title.
  UpdateModeText();
  UpdateTitle();
  if (!dc) return;
  CString text = caption_;
  text += u" ";
  text += title_;
  CGDrawTextAt(dc, (rect.left + rect.right) / 2, rect.bottom - fontSize_, TA_CENTER, color_, font_, text);
}

void CGCircleTrendAxis::DrawCaption(CDC* dc) {
  RECT r;
  GetRectInRoot(&r);
  DrawCaptionInRect(dc, r);
}

void CGCircleTrendAxis::PrintCaptionInRect(CDC* dc, const RECT& rect) {
  UpdateModeText();
  UpdateTitle();
  if (!dc) return;
  CString text = caption_;
  text += u" ";
  text += title_;
  CGDrawTextAt(dc, (rect.left + rect.right) / 2, rect.bottom - CGFont::GetHeight(printFont_), TA_CENTER, CG_BLACK,
               printFont_, text);
}

void CGCircleTrendAxis::DrawTextBox(CDC* dc, const RECT& box, const CString& text, COLORREF color, CGFont* font) {
  CGDraw3DFrame(dc, box, 1, color, color);
  const RECT inner{box.left + 2, box.top + 2, box.right, box.bottom};
  CGDrawTextInRect(dc, inner, 3, color, font, text, 0);
}

void CGCircleTrendAxis::DrawCaptionBand(CDC* dc, const RECT& band) {
  if (!dc) return;
  // GetTextExtent measures with the selected font, so this has to come before the box sizes.
  draw::Selection<CFont> keep(dc, CGFont::GetFont(font_));
  if (mode_ == CG_TIME_ABSOLUTE) {
    CString date;
    FormatDateText(kDateYearMonthDay, CGGetDateOrder(), CGGetMonthStyle(),
                   UtcSecondsToLocalTime(zone_, WholeSeconds(spanEnd_) + originMidnight_), date);
    const SIZE s = dc->GetTextExtent(date);
    DrawTextBox(dc, RECT{band.left, band.bottom - s.cy - 3, band.left + s.cx + 3, band.bottom}, date, color_, font_);
  }
  const SIZE s = dc->GetTextExtent(revolutionText_);
  DrawTextBox(dc, RECT{band.right - s.cx - 6, band.bottom - s.cy - 3, band.right - 3, band.bottom}, revolutionText_,
              color_, font_);
  RECT own;
  GetRectInRoot(&own);
  // DrawCaptionInRect puts the text one font size above the bottom it is given, so with this strip
  // the caption starts right below the axis.
  DrawCaptionInRect(dc, RECT{own.left, own.bottom, own.right, own.bottom + fontSize_});
}

void CGCircleTrendAxis::PrintCaptionBand(CDC* dc, const RECT& rect) {
  if (!dc) return;
  RECT own;
  GetPrintRectInRoot(&own);
  const int fh = CGFont::GetHeight(printFont_);
  // The boxes take their sides from rect but stand on the bottom of this band, under the axis's
  // own print rectangle.
  const RECT band{own.left, own.bottom, own.right, own.bottom + fh};
  PrintCaptionInRect(dc, band);
  const int scale = CGGetPrintScale();
  draw::Selection<CFont> keep(dc, CGFont::GetFont(printFont_));
  if (mode_ == CG_TIME_ABSOLUTE) {
    CString date;
    FormatDateText(kDateYearMonthDay, CGGetDateOrder(), CGGetMonthStyle(),
                   UtcSecondsToLocalTime(zone_, WholeSeconds(spanEnd_) + originMidnight_), date);
    const SIZE s = dc->GetTextExtent(date);
    DrawTextBox(dc, RECT{rect.left, band.bottom - s.cy - 3, rect.left + s.cx + 7 * scale, band.bottom}, date,
                CG_BLACK, printFont_);
  }
  const SIZE s = dc->GetTextExtent(revolutionText_);
  DrawTextBox(dc,
              RECT{rect.right - 3 * scale - s.cx - 7 * scale, band.bottom - s.cy - 3, rect.right - 3 * scale,
                   band.bottom},
              revolutionText_, CG_BLACK, printFont_);
}

void CGCircleTrendAxis::PrintDraw(CDC* dc, CPrintInfo*) {
  CGCircleScreen* screen = Screen();
  if (!dc || !screen) return;
  // Has to precede LabelStride and the font choice in PrintLabels, which read it.
  printFontSize_ = fontSize_ * CGGetPrintScale();
  const POINT c = screen->PrintCentreInRoot();
  // Half steps go first in grey; each second one coincides with a full step and is covered by the
  // black spoke drawn next.
  PrintSpokes(dc, PS_SOLID, 1, kGrey, c, spanStart_, spanEnd_, tickStep_ / 2);
  PrintSpokes(dc, PS_SOLID, 1, CG_BLACK, c, spanStart_, spanEnd_, tickStep_);
  PrintLabels(dc);
}

void CGCircleTrendAxis::FillBackground(CDC* dc) {
  CGPrimitive* parent = CGCast<CGPrimitive>(GetParent());
  if (!dc || !parent) return;
  RECT p;
  parent->GetRectInRoot(&p);
  CRgn clip;
  clip.CreateRectRgn(p.left, p.top, p.right, p.bottom);
  dc->SelectClipRgn(&clip);
  const RECT fill{p.left + 1, p.top + static_cast<int>(Rect().top), p.right - 1, p.bottom - 1};
  CBrush brush(kGrey);
  dc->FillRect(fill, &brush);
  // Removes the clip altogether, so one that the caller had set is gone and has to be set again.
  dc->SelectClipRgn(nullptr);
}

}  // namespace ost
