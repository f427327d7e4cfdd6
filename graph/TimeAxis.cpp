/*
 * Maps sample indexes to pixel columns and times, and draws and prints a time axis with its
 * labels, grid lines and caption. Zoom, sample interval and first index feed the mappings; zoom
 * and interval also give the tick step, which picks the title. The screen path starts with
 * GetLeftTime, the print path with GetVisibleTimeSpan. Both write the same spanStart_ and
 * spanEnd_, so a drawing or printing method must refresh them before it uses them. Labels go
 * through DrawTickTexts to FormatTick, where the mode chooses elapsed or local clock time.
 */
#include "graph/TimeAxis.h"

#include <algorithm>
#include <cmath>

#include "graph/Graph.h"
#include "graph/GraphCursor.h"
#include "graph/GraphScreen.h"
#include "platform/WallClock.h"
#include "ui/framework/DrawScopes.h"
#include "ui/framework/FrameworkText.h"
#include "ui/framework/ResourceCaches.h"
#include "ui/framework/Root.h"
#include "ui/framework/Scroll.h"

namespace ost {

namespace {

// A ceiling on the ticks of one pass: far more than any axis can show apart.
constexpr double kMaxTicks = 100000;

// Integer division truncates toward zero, which is already the ceiling of a negative quotient, so
// 1 is added only when the signs agree: 10 / 4 gives 3, -10 / 4 gives -2.
int64_t CeilDiv(int64_t a, int64_t b) {
  const int64_t q = a / b;
  return (a % b != 0 && ((a < 0) == (b < 0))) ? q + 1 : q;
}

// The largest table entry not above raw (the first entry below the second).
double TableStep(double raw) {
  raw = std::max(raw, 0.1);
  double e = CG_TICK_STEPS[0];
  for (double s : CG_TICK_STEPS) {
    if (s <= raw) e = s;
  }
  // The result is a whole multiple of the entry: raw 120 finds 60 and gives 120, raw 48 finds 30
  // and gives 30. An infinite raw gives 86400, a NaN gives 0.1.
  const double steps = std::floor(raw / e);
  if (!std::isfinite(steps)) return e;
  return std::max(1.0, steps) * e;
}

// Whole units of a precision (100 for hundredths) of a non-negative value, saturated so that
// the split below never overflows.
int64_t Units(double value, int64_t perSecond) {
  const double u = std::round(value * static_cast<double>(perSecond));
  // The negated comparison also catches NaN; converting NaN or an out-of-range double to int64_t
  // is undefined.
  if (!(u < 9.0e15)) return static_cast<int64_t>(9.0e15);
  return static_cast<int64_t>(u);
}

}  // namespace

// ---- CGXAxis

CGXAxis::CGXAxis(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height, COLORREF color)
    : CGAxis(parent, id, state, x, y, width, height, color, CGGetBaseFontSize(), nullptr, nullptr) {
  if (CGGraph* graph = CGCast<CGGraph>(parent)) graph->RegisterTimeAxis(this);
}

CGXAxis::~CGXAxis() {
  if (CGGraph* graph = Graph()) graph->UnregisterPart(this);
}

void CGXAxis::Detach() {
  // Graph() goes through the parent, so the graph is told before the base class detaches.
  if (CGGraph* graph = Graph()) graph->UnregisterPart(this);
  CGAxis::Detach();
}

CGGraph* CGXAxis::Graph() const { return CGCast<CGGraph>(GetParent()); }

void CGXAxis::FillBackground(CDC* dc) {
  CGGraph* graph = Graph();
  if (!dc || !graph) return;
  CGRect64 g, own;
  graph->GetRectInRoot(&g);
  GetRectInRoot(&own);
  int64_t bottom = g.bottom;
  if (CGScrollBar* bar = graph->GetHScrollBar(); bar && bar->HasEffectiveState(CG_STATE_ACTIVE)) {
    CGRect64 b;
    bar->GetRectInRoot(&b);
    bottom = b.top - 1;
  }
  const CGRect64 r(g.left + 1, own.top, g.right - 1, bottom);
  if (r.IsRectEmpty()) return;
  CBrush brush(GetBackColor());
  dc->FillRect(ClipToRECT(r), &brush);
}

// ---- CGTrendAxis

CGTrendAxis::CGTrendAxis(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height, COLORREF color,
                         unsigned absoluteCaptionId, unsigned relativeCaptionId)
    : CGXAxis(parent, id, state, x, y, width, height, color),
      dayBase_(WallClockUnixSeconds()),
      absoluteCaption_(absoluteCaptionId),
      relativeCaption_(relativeCaptionId) {
  // Both calls read the caption ids, mode, zoom and interval, which are set by now. The defaults,
  // zoom 1 and 1 s per sample, give a tick step of 120 s.
  ApplyMode();
  RecomputeTickStep();
  GetTimeZoneInformation(&zone_);
}

CGGraphScreen* CGTrendAxis::Plot() const {
  CGGraph* graph = Graph();
  return graph ? graph->GetPlotArea() : nullptr;
}

int64_t CGTrendAxis::PlotScroll() const {
  CGGraphScreen* plot = Plot();
  return plot ? plot->GetScrollPosition().x : 0;
}

int64_t CGTrendAxis::PlotWidth() const {
  CGGraphScreen* plot = Plot();
  return plot ? plot->GetWidth() : 0;
}

int64_t CGTrendAxis::AlignedFirstIndex() const {
  // With several samples per column the first index is rounded up to a multiple of the zoom, so
  // that columns hold whole buckets: 10 at zoom 4 becomes 12. The screen mappings count from this
  // value.
  if (zoom_ <= 0) return firstIndex_;
  return CeilDiv(firstIndex_, zoom_) * zoom_;
}

int64_t CGTrendAxis::FirstIndexPixel() const {
  const int64_t b = AlignedFirstIndex();
  return zoom_ <= 0 ? b * -static_cast<int64_t>(zoom_) : b / zoom_;
}

int64_t CGTrendAxis::IndexOffset(int64_t index) const {
  const int64_t b = AlignedFirstIndex();
  return zoom_ <= 0 ? -static_cast<int64_t>(zoom_) * (index - b) : (index - b) / zoom_;
}

int64_t CGTrendAxis::IndexToX(int64_t index) const { return Rect().left + IndexOffset(index) - PlotScroll(); }

int64_t CGTrendAxis::XToIndex(int64_t x) const {
  // x counts from the column of the aligned first index. Neither the axis's left edge nor the
  // plot's scroll is applied here, unlike in IndexToX.
  if (x < 0) x = 0;
  const int64_t b = AlignedFirstIndex();
  if (zoom_ <= 0) {
    const int64_t n = -static_cast<int64_t>(zoom_);
    // Adding half a sample's width picks the nearest sample: at zoom -4, x 5 gives offset 1 and x
    // 6 gives offset 2. SetZoom refuses 0, so n is not 0.
    return b + (x + n / 2) / n;
  }
  return b + zoom_ * x;
}

void CGTrendAxis::PixelRangeToIndexRange(int64_t x1, int64_t x2, int64_t& first, int64_t& last) const {
  const int64_t b = AlignedFirstIndex();
  // The range is widened to take in samples just outside the pixels. Counting from index 0, pixels
  // 9 to 20 give 2 to 6 at zoom -4 and 28 to 91 at zoom 4. The upper end is not held to the number
  // of samples, so callers must bound it.
  const int64_t from = x1 <= 0 ? 0 : x1 - 1;
  if (zoom_ <= 0) {
    const int64_t n = -static_cast<int64_t>(zoom_);
    first = b + from / n;
    last = b + (x2 + 1) / n + 1;
    return;
  }
  const int64_t z = zoom_;
  first = b + from * z;
  first = first < z ? 0 : first - z;
  last = b + (x2 + 2) * z + z - 1;
}

void CGTrendAxis::GetVisibleIndexRange(int64_t& first, int64_t& last) const {
  const int64_t b = AlignedFirstIndex(), s = PlotScroll(), w = PlotWidth();
  if (zoom_ <= 0) {
    const int64_t n = -static_cast<int64_t>(zoom_);
    // A sample partly scrolled off still counts as visible, and the + 1 takes in the right edge:
    // at zoom -4, scroll 10 and width 100, counting from index 0, the range is 2 to 28.
    first = b + s / n;
    last = b + (s + w) / n + 1;
    return;
  }
  first = b + zoom_ * s;
  last = first + zoom_ * w;
}

void CGTrendAxis::GetDataIndexRange(int64_t& first, int64_t& last) const {
  CGGraphScreen* plot = Plot();
  CGGraphCursor* cursor = plot ? plot->GetCursor() : nullptr;
  // The cursors limit the range only when neither is at -1, and they may stand in either order.
  if (cursor && CGGetRootPrintRangeMode(this) && cursor->GetFirst() != -1 && cursor->GetSecond() != -1) {
    first = std::min(cursor->GetFirst(), cursor->GetSecond());
    last = std::max(cursor->GetFirst(), cursor->GetSecond());
    return;
  }
  // Without a cursor the plot's own sample count stands for the data.
  const int64_t count = cursor ? cursor->GetDataCount() : (plot ? plot->GetSampleCount() : 0);
  first = firstIndex_;
  last = count - 1;
}

int64_t CGTrendAxis::IndexToPixelInRange(int64_t index) const {
  int64_t f = 0, l = 0;
  GetDataIndexRange(f, l);
  const int64_t w = GetPrintWidth();
  // The first index falls on column 0 and the last on w - 1. A single index goes to the middle,
  // which also avoids a division by zero. With w 101, index 15 of 10 to 20 gives 50.
  const int64_t x = f == l ? w / 2 : (index - f) * (w - 1) / (l - f);
  return x + PrintRect().left;
}

void CGTrendAxis::GetLeftTime() {
  const double s = static_cast<double>(PlotScroll()), w = static_cast<double>(GetWidth());
  const double b = static_cast<double>(AlignedFirstIndex()), d = interval_;
  if (zoom_ <= 0) {
    const double n = -static_cast<double>(zoom_);
    spanStart_ = (b + s / n) * d;
    spanEnd_ = spanStart_ + (w - 1) * d / n;
  } else {
    const double z = zoom_;
    // A column shared by z samples is dated at the middle of its bucket: samples 0 to 3 at zoom 4
    // give index 1.5. With 1 s samples and a width of 241 the span is 1.5 to 961.5.
    spanStart_ = (b + s * z + (z - 1) * 0.5) * d;
    spanEnd_ = spanStart_ + (w - 1) * d * z;
  }
  // Absolute times count from dayBase_, so the origin's seconds of the day are added; relative
  // times count from index 0.
  if (mode_ == CG_TIME_ABSOLUTE) {
    spanStart_ += origin_;
    spanEnd_ += origin_;
  }
}

void CGTrendAxis::SetZoom(int zoom) {
  if (zoom == 0) return;
  zoom_ = zoom;
  RecomputeTickStep();
}

void CGTrendAxis::SetSampleInterval(double seconds) {
  if (!(seconds > 0) || !std::isfinite(seconds)) return;
  interval_ = seconds;
  RecomputeTickStep();
}

void CGTrendAxis::SetTimeMode(int mode) {
  mode_ = mode;
  ApplyMode();
  UpdateTitle();
}

void CGTrendAxis::SetTimeOfDayOrigin(time_t time, double fraction) {
  std::tm local{};
  localtime_r(&time, &local);
  const int64_t ofDay = local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
  // 13:45:30 gives ofDay 49530. dayBase_ and origin_ add up to the given moment, so they have to
  // be changed together.
  dayBase_ = static_cast<int64_t>(time) - ofDay;
  origin_ = static_cast<double>(ofDay) + fraction;
}

int64_t CGTrendAxis::PreviousBucketStart(int64_t index) const {
  if (index < 0) index = 0;
  if (zoom_ <= 0) return index;
  // The start of the bucket before the one that holds index: 10 at zoom 4 lies in the bucket from
  // 8, so the result is 4. It never goes below 0.
  const int64_t start = index - index % zoom_ - zoom_;
  return start < 0 ? 0 : start;
}

void CGTrendAxis::RecomputeTickStep() {
  double raw;
  if (zoom_ > 0) {
    // The seconds covered by 120 pixels, cut to tenths. TableStep rounds down, so ticks are at
    // most 120 pixels apart unless the smallest step, 0.1 s, is wider. 1 s samples at zoom -4 give
    // 30 s.
    raw = std::floor(zoom_ * interval_ * 120 * 10) / 10;
  } else {
    raw = std::floor(interval_ * 120 / -static_cast<double>(zoom_) * 10) / 10;
  }
  tickStep_ = TableStep(raw);
  UpdateTitle();
}

const char16_t* CGTrendAxis::TitleForStep(int mode, double step) {
  if (mode == CG_TIME_RELATIVE) return u"[DAY h:m:s]";
  // The limits 3600 and 86400 match those in FormatTick, so that the title names the fields the
  // clock labels show.
  if (step < 3600) return u"[h:m:s]";
  const int order = CGGetDateOrder();
  if (step < 86400) {
    static const char16_t* const kDayTitles[5] = {u"[M/D h:m]", u"[M/D h:m]", u"[D/M h:m]", u"[D.M h:m]", u"[D-M h:m]"};
    return kDayTitles[std::clamp(order, 0, 4)];
  }
  static const char16_t* const kDateTitles[5] = {u"[Y/M/D]", u"[M/D/Y]", u"[D/M/Y]", u"[D.M.Y]", u"[D-M-Y]"};
  return kDateTitles[std::clamp(order, 0, 4)];
}

void CGTrendAxis::UpdateTitle() {
  const CString title(TitleForStep(mode_, tickStep_));
  SetTitle(&title);
}

void CGTrendAxis::ApplyMode() {
  const unsigned id = mode_ == CG_TIME_RELATIVE ? relativeCaption_ : absoluteCaption_;
  if (id != 0) CGPrimitive::SetText(id);
}

void CGTrendAxis::GetVisibleTimeSpan() {
  int64_t f = 0, l = 0;
  GetDataIndexRange(f, l);
  // A single sample has no duration, so the span is opened by one interval on each side. The
  // sample then lies in the middle, as in IndexToPixelInRange.
  if (f == l) {
    spanStart_ = static_cast<double>(f - 1) * interval_;
    spanEnd_ = static_cast<double>(l + 1) * interval_;
  } else {
    spanStart_ = static_cast<double>(f) * interval_;
    spanEnd_ = static_cast<double>(l) * interval_;
  }
  if (mode_ == CG_TIME_ABSOLUTE) {
    spanStart_ += origin_;
    spanEnd_ += origin_;
  }
  TickStepForSpan();
}

void CGTrendAxis::TickStepForSpan() {
  // Aims at five or more intervals: a span of 240 s gives raw 48, a step of 30 s and eight
  // intervals. GetTitleText follows because it reads printStep_.
  printStep_ = TableStep((spanEnd_ - spanStart_) / 5);
  GetTitleText();
}

void CGTrendAxis::GetTitleText() { printTitle_ = TitleForStep(mode_, printStep_); }

void CGTrendAxis::FormatHms(CString& out, const char16_t* format, double seconds) {
  const bool negative = seconds < 0;
  int64_t whole = Units(std::fabs(seconds), 1) % 86400;
  const double rest = std::fabs(seconds) - std::floor(std::fabs(seconds));
  const int h = static_cast<int>(whole / 3600), m = static_cast<int>(whole / 60 % 60);
  const double s = static_cast<double>(whole % 60) + rest;
  CString text;
  text.Format(format, h, m, s);
  out = negative ? CString(u"-") + text : text;
}

void CGTrendAxis::FormatRelativeTime(CString& out, double step, double seconds) {
  // Rounded to the precision of the format first, then split: 59.996 s at hundredths is
  // 00:01:00.00, never 00:00:60.00.
  const int64_t perSecond = step < 0.1 ? 100 : (step < 1 ? 10 : 1);
  const bool negative = seconds < 0;
  const int64_t units = Units(std::fabs(seconds), perSecond);
  const int64_t whole = units / perSecond;
  // At a step of 0.5, 90061.5 s is 900615 tenths: 1 day and 3661 s, shown as 1 01:01:01.5.
  const int64_t days = whole / 86400, ofDay = whole % 86400;
  const int h = static_cast<int>(ofDay / 3600), m = static_cast<int>(ofDay / 60 % 60);
  const double s = static_cast<double>(ofDay % 60) + static_cast<double>(units % perSecond) / perSecond;
  const char16_t* plain;
  const char16_t* withDays;
  if (perSecond == 100) {
    plain = negative ? u"-%02d:%02d:%05.2lf" : u"%02d:%02d:%05.2lf";
    withDays = negative ? u"-%d %02d:%02d:%05.2lf" : u"%d %02d:%02d:%05.2lf";
  } else if (perSecond == 10) {
    plain = negative ? u"-%02d:%02d:%04.1lf" : u"%02d:%02d:%04.1lf";
    withDays = negative ? u"-%d %02d:%02d:%04.1lf" : u"%d %02d:%02d:%04.1lf";
  } else {
    plain = negative ? u"-%02d:%02d:%02.0lf" : u"%02d:%02d:%02.0lf";
    withDays = negative ? u"-%d %02d:%02d:%02.0lf" : u"%d %02d:%02d:%02.0lf";
  }
  if (days > 0) {
    out.Format(withDays, static_cast<int>(days), h, m, s);
  } else {
    out.Format(plain, h, m, s);
  }
}

bool CGTrendAxis::FormatTick(double v, double step, CString& out) const {
  if (!std::isfinite(v)) return false;
  if (mode_ == CG_TIME_RELATIVE) {
    FormatRelativeTime(out, step, v);
    return true;
  }
  // The tick's value rounded to the precision of its text before it is split into a time.
  const int64_t perSecond = step < 1 ? 10 : 1;
  const double rounded = std::round(v * perSecond) / perSecond;
  // floor keeps the tenths non-negative for values before the day base: -0.5 splits into -1 and
  // 0.5.
  const double wholeSeconds = std::floor(rounded);
  // Keeps the conversion to int64_t in range and refuses NaN.
  if (!(std::fabs(wholeSeconds) < 1e15)) return false;
  const int64_t t = dayBase_ + static_cast<int64_t>(wholeSeconds);
  if (t < 0) return false;
  const time_t tt = static_cast<time_t>(t);
  std::tm local{};
  if (!localtime_r(&tt, &local)) return false;
  try {
    if (step < 1) {
      const int tenths = static_cast<int>(std::llround((rounded - wholeSeconds) * 10)) % 10;
      out.Format(u"%02d:%02d:%04.1f", local.tm_hour, local.tm_min, local.tm_sec + tenths / 10.0);
    } else if (step < 3600) {
      out.Format(u"%02d:%02d:%02d", local.tm_hour, local.tm_min, local.tm_sec);
    } else if (step < 86400) {
      CString date;
      CGFormatDate(2, tt, &date);
      out.Format(u"%s %02d:%02d", date.c_str(), local.tm_hour, local.tm_min);
    } else {
      CGFormatDate(0, tt, &out);
    }
  } catch (const CGException&) {
    return false;
  }
  return true;
}

void CGTrendAxis::DrawTickTexts(CDC* dc, const RECT& strip, double start, double end, double step, COLORREF color,
                                CGFont* font) {
  if (!(step > 0) || !std::isfinite(start) || !std::isfinite(end)) return;
  // The first tick is the multiple of step at or before start, and two spare ticks cover both
  // ends. From 70 to 310 at step 30 the loop tries 60 to 330; those outside the strip are skipped.
  const double count = std::ceil((end - start) / step) + 2;
  if (!(count >= 0) || count > kMaxTicks) return;
  const double first = std::floor(start / step) * step;
  const int64_t width = strip.right - strip.left;
  CString text;
  for (int64_t i = 0; i < static_cast<int64_t>(count); ++i) {
    const double v = first + static_cast<double>(i) * step;
    const int64_t x = strip.left + CGBoundedPixel(CGValueToPixelX(width - 1, start, end, v));
    if (x < strip.left || x >= strip.right) continue;
    if (!FormatTick(v, step, text)) continue;
    CGDrawTextAt(dc, static_cast<int>(x), strip.bottom, TA_CENTER, color, font, text);
  }
}

void CGTrendAxis::DrawRelativeLabels(CDC* dc, int x, int y, int width, double start, double end, double step,
                                     COLORREF color, CGFont* font) {
  // FormatTick reads mode_, so it is switched for this call and then put back. The strip has no
  // height because only its bottom places the texts.
  const int saved = mode_;
  mode_ = CG_TIME_RELATIVE;
  DrawTickTexts(dc, RECT{x, y, x + width, y}, start, end, step, color, font);
  mode_ = saved;
}

void CGTrendAxis::DrawCaption(CDC* dc) {
  RECT r;
  GetRectInRoot(&r);
  CString text = caption_ + CString(u" ") + title_;
  CGDrawTextAt(dc, (r.left + r.right) / 2, r.bottom + fontSize_, TA_CENTER, color_, font_, text);
}

void CGTrendAxis::PrintCaption(CDC* dc) {
  RECT r;
  GetPrintRectInRoot(&r);
  CString text = caption_ + CString(u" ") + (printTitle_.IsEmpty() ? title_ : printTitle_);
  CGDrawTextAt(dc, (r.left + r.right) / 2, r.bottom + CGFont::GetHeight(printFont_), TA_CENTER, CG_BLACK, printFont_,
               text);
}

void CGTrendAxis::Draw(CDC* dc) {
  if (!dc) return;
  // The plot may have scrolled and printing may have replaced the span, so it is worked out again
  // before it is used.
  GetLeftTime();
  RECT strip;
  GetRectInRoot(&strip);
  DrawTickTexts(dc, strip, spanStart_, spanEnd_, tickStep_, color_, font_);
  CGRect64 g;
  if (CGGraph* graph = Graph()) {
    graph->GetRectInRoot(&g);
  } else {
    g = CGRect64(strip.left, strip.top, strip.right, strip.bottom);
  }
  const COLORREF back = GetBackColor();
  // GetTextExtent measures with the selected font, so the selection has to last until both boxes
  // are sized.
  draw::Selection<CFont> selection(dc, CGFont::GetFont(font_));
  if (mode_ == CG_TIME_ABSOLUTE) {
    const double whole = std::floor(spanStart_);
    if (std::fabs(whole) < 1e15 && dayBase_ + static_cast<int64_t>(whole) >= 0) {
      CString date;
      try {
        CGFormatDate(0, static_cast<time_t>(dayBase_ + static_cast<int64_t>(whole)), &date);
      } catch (const CGException&) {
        date.Empty();
      }
      if (!date.IsEmpty()) {
        const SIZE size = dc->GetTextExtent(date);
        const int x = static_cast<int>(g.left) + 1, y = strip.bottom + fontSize_ - 1;
        CGDrawFrameRect(dc, RECT{x, y, x + size.cx + 4, y + size.cy + 2}, 1, 1, color_, back);
        CGDrawTextAt(dc, x + 2, y + 1, 0, color_, nullptr, date);
      }
    }
  }
  CGDrawVGridLines(dc, strip.left, strip.top, strip.right - 1, strip.bottom, spanStart_, spanEnd_, tickStep_, PS_SOLID,
                   color_);
  CGDrawLine(dc, strip.left, strip.top, strip.right, strip.top, 1, color_);
  CString zoom;
  // Zoom 1 shows x 1, -4 shows x 4 and 4 shows x 1/4.
  if (zoom_ < 2) {
    zoom.Format(u"x %d", std::abs(zoom_));
  } else {
    zoom.Format(u"x 1/%d", zoom_);
  }
  const SIZE size = dc->GetTextExtent(zoom);
  const int right = static_cast<int>(g.right) - 2, y = strip.bottom + fontSize_ - 1;
  CGDrawFrameRect(dc, RECT{right - size.cx - 4, y, right, y + size.cy + 2}, 1, 1, color_, back);
  CGDrawTextAt(dc, right - 2, y + 1, TA_RIGHT, color_, nullptr, zoom);
  DrawCaption(dc);
}

void CGTrendAxis::PrintDraw(CDC* dc, CPrintInfo* info) {
  if (!dc) return;
  // Has to come first: it sets the span, printStep_ and printTitle_ that the steps below use.
  GetVisibleTimeSpan();
  RECT r;
  GetPrintRectInRoot(&r);
  DrawTickTexts(dc, r, spanStart_, spanEnd_, printStep_, CG_BLACK, printFont_);
  CGDrawVGridLines(dc, r.left, r.top, r.right - 1, r.bottom, spanStart_, spanEnd_, printStep_, PS_SOLID, CG_BLACK);
  dc->MoveTo(r.left, r.top);
  dc->LineTo(r.right, r.top);
  PrintCaption(dc);
}

void CGTrendAxis::DrawGrid(CDC* dc, int from, int to, COLORREF color) {
  if (GetHeight() == 0) return;
  GetLeftTime();
  RECT r;
  GetRectInRoot(&r);
  CGDrawVGridLines(dc, r.left, from, r.right - 1, to, spanStart_, spanEnd_, tickStep_, PS_SOLID, color);
}

void CGTrendAxis::PrintGrid(CDC* dc, int from, int to, COLORREF color) {
  if (GetPrintHeight() == 0) return;
  // The grid does not rely on PrintDraw having run; it works out the span and step itself.
  GetVisibleTimeSpan();
  RECT r;
  GetPrintRectInRoot(&r);
  CGDrawVGridLines(dc, r.left, from, r.right - 1, to, spanStart_, spanEnd_, printStep_, PS_DOT, color);
}

void CGTrendAxis::SetSize(int64_t w, int64_t h) {
  CGXAxis::SetSize(w, h);
  GetLeftTime();
}

}  // namespace ost
