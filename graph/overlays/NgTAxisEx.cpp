// The extended time axis: its label list, hints, relative mode, caption and printing.
#include "graph/overlays/NgTAxisEx.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "foundation/ZoneTime.h"
#include "graph/Graph.h"
#include "platform/WideFormat.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/GdiObjects.h"
#include "ui/framework/Draw.h"
#include "ui/framework/FontSizeType.h"
#include "ui/framework/FrameworkText.h"
#include "ui/framework/ResourceCaches.h"
#include "ui/framework/Root.h"

namespace ost {

namespace {

// Lays out, draws and prints a time axis that shows either local clock time or time relative to an
// origin. Each draw, print or grid call first refreshes the visible span, shifted by the origin in
// relative mode, and then derives tick positions from it. In absolute mode, layout builds a list
// of labels with root rectangles, which screen drawing and mouse hints both read, so it must run
// before them. Relative mode skips that list and works out its labels and lines while drawing.
// Printing keeps to page coordinates and its own tick step.
constexpr COLORREF kPrintBlack = 0x02000000;
constexpr COLORREF kPrintWhite = 0x02FFFFFF;
constexpr COLORREF kPrintLightGrey = 0x02C0C0C0;

// Limits a 64-bit coordinate to half the int range, so small offsets such as row + 28 can still be
// added without overflow. For example, 3000000000 becomes 1073741823.
int ClampInt(int64_t x) {
  return static_cast<int>(
      std::clamp<int64_t>(x, std::numeric_limits<int>::min() / 2, std::numeric_limits<int>::max() / 2));
}

CString Wide(const std::u16string& s) { return CString(s.c_str()); }

// Fraction digits of a label step: 2 below 0.1 s, 1 below 1 s, none otherwise.
int FractionDigits(double step) { return step < 0.1 ? 2 : (step < 1 ? 1 : 0); }

// True when ticks of `step` over [start, end] on `pixels` columns are at most one per pixel.
bool SparseEnough(double start, double end, int64_t pixels, double step) {
  // The negated comparisons also reject NaN. A step of 0 is refused here, so callers pass a minor
  // step of 0.0 to get no minor lines.
  if (!std::isfinite(step) || !(step > 0.0) || !std::isfinite(start) || !std::isfinite(end)) return false;
  if (!(start < end) || pixels <= 0) return false;
  // An hour drawn on 600 pixels needs a step of at least 3600 / 600 = 6 seconds.
  return step >= (end - start) / static_cast<double>(pixels);
}

// A memory context for measuring when the root has no back buffer yet.
class MeasureContext {
 public:
  explicit MeasureContext(const CGPrimitive* element) {
    // The root's back buffer context is preferred; the private one is created only if that gives
    // nothing. If both fail, get() returns null and BuildLabels leaves the list empty.
    if (CGRoot* root = CGGetRoot(element)) dc_ = root->GetBackDC();
    if (!dc_ && own_.CreateCompatibleDC(nullptr)) dc_ = &own_;
  }
  CDC* get() const { return dc_; }

 private:
  CDC own_;
  CDC* dc_ = nullptr;
};

}  // namespace

// Virtual calls made while the base class is being constructed cannot reach this class, so the
// caption and title for the mode are set in this body.
CGNgTAxisEx::CGNgTAxisEx(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height,
                         int snapToPixels)
    : CGNgTAxis(parent, id, state, x, y, width, height, snapToPixels) {
  ApplyMode();
  UpdateTitle();
}

// ---- Spans, caption and titles

double CGNgTAxisEx::RelativeOrigin() const { return static_cast<double>(GetDayBase()) + GetTimeOrigin(); }

// Refreshes the on-screen span. The daylight table needs absolute times, so it is rebuilt before
// the origin is taken off. The base call must set absolute ends every time, or the origin would be
// subtracted twice.
void CGNgTAxisEx::GetLeftTime() {
  CGNgTAxis::GetLeftTime();
  RebuildDaylightTable(spanStart_, spanEnd_);
  if (mode_ == CG_TIME_RELATIVE) {
    const double origin = RelativeOrigin();
    spanStart_ -= origin;
    spanEnd_ -= origin;
  }
}

// The printing counterpart of GetLeftTime, with the same order: absolute span, daylight table,
// then the shift to relative time.
void CGNgTAxisEx::GetVisibleTimeSpan() {
  CGNgTAxis::GetVisibleTimeSpan();
  RebuildDaylightTable(spanStart_, spanEnd_);
  if (mode_ == CG_TIME_RELATIVE) {
    const double origin = RelativeOrigin();
    spanStart_ -= origin;
    spanEnd_ -= origin;
  }
}

// Keeps the number of the caption text, not just the text, so that RefreshTexts can fetch the same
// caption again later.
void CGNgTAxisEx::ApplyMode() {
  captionText_ = mode_ == CG_TIME_RELATIVE ? 1 : 2;
  SetText(GetText(captionText_));
}

void CGNgTAxisEx::UpdateTitle() {
  if (mode_ == CG_TIME_RELATIVE) {
    const CString title = GetText(19);
    SetTitle(&title);
    return;
  }
  CGNgTAxis::UpdateTitle();
}

// Sets the title used on paper. In relative mode it is this fixed string, while the screen title
// comes from the text table in UpdateTitle.
void CGNgTAxisEx::GetTitleText() {
  if (mode_ == CG_TIME_RELATIVE) {
    printTitle_ = u"[DAY h:m:s]";
    return;
  }
  CGNgTAxis::GetTitleText();
}

void CGNgTAxisEx::RefreshTexts(const void* texts) {
  SetText(GetText(captionText_));
  UpdateTitle();
}

// The step is stored here for this class's own print routines and also passed on, because absolute
// mode hands grid printing to the base class.
void CGNgTAxisEx::SetPrintTickStep(double seconds) {
  printTickStepEx_ = seconds;
  CGNgTAxis::SetPrintTickStep(seconds);
}

void CGNgTAxisEx::SetPrintGridDensity(int density) {
  // A density outside 0 to 5 is kept as 0 here, so 7 becomes 0, while the base class receives the
  // value as given.
  printGridDensityEx_ = density >= 0 && density <= 5 ? density : 0;
  CGNgTAxis::SetPrintGridDensity(density);
}

// With a larger font the labels get twice the spacing, so a 60 s tick is labelled each 120 s. Grid
// lines keep using tickStep_ itself.
double CGNgTAxisEx::ScreenLabelStep() const { return CGFontSizeType::IsNormal() ? tickStep_ : 2.0 * tickStep_; }

// ---- Label texts

CString CGNgTAxisEx::FormatTickLabel(const SYSTEMTIME& local, int fraction, double step) const {
  // The fraction must already be in the unit the step implies: hundredths below 0.1 s, tenths
  // below 1 s. AddLabel scales it with the same limits.
  if (step < 0.1) return Wide(FormatWide(u"%02d:%02d:%02d.%02d", local.wHour, local.wMinute, local.wSecond, fraction));
  if (step < 1) return Wide(FormatWide(u"%02d:%02d:%02d.%01d", local.wHour, local.wMinute, local.wSecond, fraction));
  if (step < 3600) return Wide(FormatWide(u"%02d:%02d:%02d", local.wHour, local.wMinute, local.wSecond));
  CString text;
  const int order = CGGetDateOrder();
  const int names = CGGetMonthStyle() == 1 ? 1 : 0;
  // From one hour up to a day the label holds month, day and hour, with the minutes written as a
  // fixed 00. From a day up only the date remains, and from 2592000 s (30 days) the day is dropped
  // as well.
  if (step < 86400) {
    FormatDateText(kDateMonthDay, order, names, local, text);
    return text + Wide(FormatWide(u" %02d:00", local.wHour));
  }
  FormatDateText(step < 2592000 ? kDateYearMonthDay : kDateYearMonth, order, names, local, text);
  return text;
}

// Builds the longer text shown on hover: full date, weekday in brackets, then the time. Unlike the
// label it names the date at every step, so a tick reading only 12:30:00 can still be placed on
// its day.
CString CGNgTAxisEx::FormatTickHint(const SYSTEMTIME& local, int fraction, double step) const {
  CString text;
  FormatDateText(kDateYearMonthDay, CGGetDateOrder(), CGGetMonthStyle() == 1 ? 1 : 0, local, text);
  text += u" (";
  // SYSTEMTIME counts weekdays from Sunday as 0, so the names are texts 11 to 17; Wednesday (3)
  // takes text 14. The clamp keeps the index within those seven.
  text += GetText(11 + std::clamp<int>(local.wDayOfWeek, 0, 6));
  text += u") ";
  if (step < 0.1) {
    text += Wide(FormatWide(u"%02d:%02d:%02d.%02d", local.wHour, local.wMinute, local.wSecond, fraction));
  } else if (step < 1) {
    text += Wide(FormatWide(u"%02d:%02d:%02d.%01d", local.wHour, local.wMinute, local.wSecond, fraction));
  } else if (step < 3600) {
    text += Wide(FormatWide(u"%02d:%02d:%02d", local.wHour, local.wMinute, local.wSecond));
  } else if (step < 86400) {
    text += Wide(FormatWide(u"%02d:00:00", local.wHour));
  } else {
    text += u"00:00:00";
  }
  return text;
}

// ---- Layout

void CGNgTAxisEx::AddLabel(CDC* dc, int64_t x, int y, double t, double step, bool withFraction) {
  if (!std::isfinite(t)) return;
  // Rounded to the text's digits before the split: 59.996 s at hundredths is the next minute.
  const int digits = withFraction ? FractionDigits(step) : 0;
  const double perSecond = digits == 2 ? 100.0 : (digits == 1 ? 10.0 : 1.0);
  const double units = std::round(std::clamp(t, -1e13, 1e13) * perSecond);
  // Floor, not truncation, keeps the fraction from going negative for times below zero. At tenths,
  // 12.34 gives 123 units, whole 12 and fraction 3.
  const double whole = std::floor(units / perSecond);
  const int fraction = withFraction ? static_cast<int>(units - whole * perSecond) : 0;
  const double seconds = withFraction ? whole : std::floor(t);
  const SYSTEMTIME local = UtcSecondsToLocalTime(zone_, static_cast<int64_t>(seconds));
  // A local time with year 0 is treated as having no date, and the tick gets no label.
  if (local.wYear == 0) return;
  _SNgTimeLabel label;
  label.label = FormatTickLabel(local, std::clamp(fraction, 0, 99), step);
  label.hint = FormatTickHint(local, std::clamp(fraction, 0, 99), step);
  const SIZE size = dc->GetTextExtent(label.label);
  // The text is centred on x by taking half its width to each side, rounded down. Draw gets x back
  // as the mean of left and right, so the two sides must stay equal.
  label.rect = CGRect64(x - size.cx / 2, y, x + size.cx / 2, static_cast<int64_t>(y) + size.cy);
  labels_.push_back(std::move(label));
}

// Fills labels_ for the span in one of three ways: even steps below two hours, day-based steps
// below a week, and grid columns above that. Rectangles are in root coordinates, and the font is
// selected first because label widths are measured with it.
void CGNgTAxisEx::BuildLabels(CDC* dc, int64_t left, int y, int64_t width, double start, double end, double step,
                              CGFont* font) {
  // Cleared before the early returns, so a missing context or too dense a step leaves no labels
  // rather than old ones.
  labels_.clear();
  if (!dc) return;
  // Ticks denser than one a pixel (or a step of 0 or less) get no labels at all.
  if (!SparseEnough(start, end, width, step)) return;
  CFont* previousFont = font ? dc->SelectObject(CGFont::GetFont(font)) : nullptr;
  const int64_t right = left + width - 1;
  if (step < 7200.0) {
    // Bias is in minutes, with UTC = local + bias, so taking it off before rounding puts ticks on
    // round local times. With a bias of -330, a step of 3600 and start 0, the first tick is -1800,
    // which is 05:00 local.
    const double bias = 60.0 * zone_.Bias;
    const double t0 = std::floor((start - bias) / step) * step + bias;
    // The first tick may lie up to one step before the start, so one extra step is walked to still
    // reach the end. Ticks that fall outside the columns are skipped below.
    const auto count = static_cast<int64_t>(std::ceil((end - start) / step)) + 1;
    for (int64_t k = 0; k <= count; ++k) {
      const double t = t0 + static_cast<double>(k) * step;
      const int64_t x = TimeToRootX(t);
      if (x < left || x > right) continue;
      AddLabel(dc, x, y, t, step, true);
    }
  } else if (step < 604800.0) {
    // Longer steps start at local midnight and are moved on by AdvanceTick instead of a plain
    // multiple, so ticks before the left edge are walked through but not labelled.
    const double first = LocalDayStart(start);
    if (first > 0.0) {
      double t = first;
      // A fixed ceiling on the walk: a width of 100 allows 220 steps, leaving room for those
      // between midnight and the left edge.
      const int64_t limit = 2 * (width + 2) + 16;
      for (int64_t n = 0; n < limit; ++n) {
        if (t > end + step) break;
        const int64_t x = TimeToRootX(t);
        if (x > right) break;
        if (x >= left) AddLabel(dc, x, y, t, step, false);
        const double next = AdvanceTick(t, t + step, step);
        // Stops when the next tick is not later than this one, or is NaN; otherwise the same label
        // would be added until the limit.
        if (!(next > t)) break;
        t = next;
      }
    }
  } else {
    // Weeks and months: the grid's column walk (a line per column at most).
    std::vector<SNgGridLine> columns, unused;
    // The labels take the same columns as the grid lines. The minor step of 0.0 asks for no minor
    // lines.
    CollectGridLines(left, right, start, end, step, 0.0, false, &columns, &unused);
    if (step < 2592000.0) {
      // Number of whole weeks in the step: 1209600 s gives 2, so the first, third and fifth
      // collected columns are labelled.
      const auto every = std::max<int64_t>(1, static_cast<int64_t>(std::floor(step / 604800.0)));
      int64_t met = 0;
      for (const SNgGridLine& c : columns) {
        if (met++ % every == 0) AddLabel(dc, c.x, y, c.time, step, false);
      }
    } else {
      for (const SNgGridLine& c : columns) AddLabel(dc, c.x, y, c.time, step, false);
    }
  }
  if (previousFont) dc->SelectObject(previousFont);
}

void CGNgTAxisEx::Layout() {
  CGNgTAxis::Layout();
  // In relative mode labels_ may keep entries from an earlier layout. Draw and OnMouseOver read
  // the list only in absolute mode.
  if (mode_ == CG_TIME_RELATIVE) return;
  // BuildLabels works from spanStart_ and spanEnd_, so they must be refreshed first.
  GetLeftTime();
  CGRect64 r;
  CGPrimitive::GetRectInRoot(&r);
  MeasureContext measure(this);
  BuildLabels(measure.get(), r.left, ClampInt(r.bottom - fontSize_), r.right - r.left, spanStart_, spanEnd_,
              ScreenLabelStep(), font_);
}

// ---- Mouse

void CGNgTAxisEx::OnMouseOver(const CGPoint64& point) {
  if (HasEffectiveState(CG_STATE_ACTIVE) && mode_ == CG_TIME_ABSOLUTE) {
    CGRect64 root, local;
    CGPrimitive::GetRectInRoot(&root);
    CGPrimitive::GetRect(&local);
    // The label rectangles are in root coordinates, so the point is moved by the offset between
    // the two frames. With root left 200 and local left 50, x 60 becomes 210.
    const int64_t x = point.x + root.left - local.left;
    const int64_t y = point.y + root.top - local.top;
    for (const _SNgTimeLabel& l : labels_) {
      // Right and bottom edges do not count as inside. Where labels overlap, the one added first
      // wins.
      if (x >= l.rect.left && x < l.rect.right && y >= l.rect.top && y < l.rect.bottom) {
        SetHintText(l.hint);
        CGPrimitive::ShowHint();
        return;
      }
    }
  }
  CGSetStatusText(this, GetText(0));
  CGSetTooltipTarget(this, nullptr);
}

// ---- Relative grid and labels

void CGNgTAxisEx::CollectRelativeGridLines(int64_t left, int64_t right, double s, double e, double step,
                                           double minor, bool paper, std::vector<int64_t>* majors,
                                           std::vector<int64_t>* minors) const {
  majors->clear();
  minors->clear();
  const int64_t pixels = right - left + 1;
  if (!SparseEnough(s, e, pixels, step)) return;
  const double origin = RelativeOrigin();
  // s and e are relative, but both mapping functions take absolute time, so the origin is added
  // back for each line.
  const auto at = [&](double t) { return paper ? TimeToPagePrintX(t + origin) : TimeToRootX(t + origin); };
  // The first major line at or after s: with s = 130 and step 60 it is 180. A minor step of 20
  // then gives 160 and 140 backwards, and 200, 220 and so on forwards.
  const double g = std::ceil(s / step) * step;
  // Both walks are bounded by the pixels: the steps are at least one pixel wide.
  const int64_t limit = 2 * std::max<int64_t>(pixels, 0) + 16;
  // Minor lines are left out when the two steps agree to four decimals, as each would fall on a
  // major line.
  if (SparseEnough(s, e, pixels, minor) && std::round(minor * 1e4) != std::round(step * 1e4)) {
    for (int64_t k = 1; k < limit; ++k) {
      const double t = g - static_cast<double>(k) * minor;
      if (!(t > s)) break;
      minors->push_back(at(t));
    }
    for (int64_t k = 1; k < limit; ++k) {
      const double t = g + static_cast<double>(k) * minor;
      if (!(t < e)) break;
      minors->push_back(at(t));
    }
  }
  for (int64_t k = 0; k < limit; ++k) {
    const double t = g + static_cast<double>(k) * step;
    if (!(t < e)) break;
    majors->push_back(at(t));
  }
}

void CGNgTAxisEx::DrawRelativeGridLines(CDC* dc, int64_t left, int64_t right, int top, int bottom, double s,
                                        double e, double step, COLORREF majorColor, double minor,
                                        COLORREF minorColor, bool paper) {
  if (!dc) return;
  std::vector<int64_t> majors, minors;
  CollectRelativeGridLines(left, right, s, e, step, minor, paper, &majors, &minors);
  CPen* previous = dc->GetCurrentPen();
  // Minor lines are drawn first, so that a solid major line covers the dotted one where both fall
  // on the same column.
  if (!minors.empty()) {
    CPen dotted(PS_DOT, 1, minorColor);
    dc->SelectObject(&dotted);
    for (int64_t x : minors) {
      dc->MoveTo(ClampInt(x), top);
      dc->LineTo(ClampInt(x), bottom);
    }
    // The previous pen goes back before the dotted one is destroyed at the end of this block,
    // since GDI objects must not be deleted while selected.
    dc->SelectObject(previous);
  }
  CPen solid(PS_SOLID, 1, majorColor);
  dc->SelectObject(&solid);
  for (int64_t x : majors) {
    dc->MoveTo(ClampInt(x), top);
    dc->LineTo(ClampInt(x), bottom);
  }
  dc->SelectObject(previous);
}

void CGNgTAxisEx::CollectPrintRelativeLabels(CDC* dc, const CGRect64& page, double s, double e, double step,
                                             CGFont* font, std::vector<SRelativeLabel>* out) const {
  out->clear();
  const int64_t width = page.right - page.left;
  if (!dc || !SparseEnough(s, e, width, step)) return;
  // The measured widths decide which labels fit, so the font selected here must be the one
  // PrintRelativeLabels draws with.
  CFont* previousFont = font ? dc->SelectObject(CGFont::GetFont(font)) : nullptr;
  const double first = std::floor(s / step) * step;
  const auto count = static_cast<int64_t>(std::ceil((e - s) / step)) + 1;
  bool any = false;
  int64_t previousX = 0, previousWidth = 0;
  CString text;
  for (int64_t k = 0; k <= count; ++k) {
    const double t = first + static_cast<double>(k) * step;
    // Spreads the span evenly over the page columns 0 to width - 1. For a span of 0 to 100 on a
    // width of 1001, t = 50 lands on column 500.
    const double position = std::round((t - s) / (e - s) * static_cast<double>(width - 1));
    if (!std::isfinite(position)) continue;
    const int64_t x = page.left + static_cast<int64_t>(std::clamp(position, -4e18, 4e18));
    // Strict on both sides, so a label exactly on the left or right edge is dropped.
    if (!(page.left < x && x < page.left + width - 1)) continue;
    // Labels too close to the last accepted one are skipped. After a label at 1000 that is 120
    // wide, the next must be at 1180 or beyond; for equally wide centred texts that leaves a gap
    // of 60.
    if (any && x < previousX + previousWidth + 60) continue;
    FormatRelativeTime(text, step, t);
    const SIZE size = dc->GetTextExtent(text);
    out->push_back(SRelativeLabel{x, text});
    any = true;
    previousX = x;
    previousWidth = size.cx;
  }
  if (previousFont) dc->SelectObject(previousFont);
}

void CGNgTAxisEx::PrintRelativeLabels(CDC* dc, const CGRect64& page, int y, double s, double e, double step) {
  std::vector<SRelativeLabel> labels;
  CollectPrintRelativeLabels(dc, page, s, e, step, printFont_, &labels);
  for (const SRelativeLabel& l : labels) CGDrawTextAt(dc, ClampInt(l.x), y, TA_CENTER, kPrintBlack, printFont_, l.text);
}

// ---- Grid operations

void CGNgTAxisEx::DrawGrid(CDC* dc, int top, int bottom, COLORREF color) {
  if (mode_ != CG_TIME_RELATIVE) {
    CGNgTAxis::DrawGrid(dc, top, bottom, color);
    return;
  }
  if (GetHeight() == 0) return;
  // The span must be fresh before any line is placed, because the grid can be asked for without
  // the axis itself having been drawn.
  GetLeftTime();
  if (!IsGridShown()) return;
  CGRect64 r;
  CGPrimitive::GetRectInRoot(&r);
  // The right edge of the rectangle is exclusive while the line collector counts its last column,
  // hence right - 1.
  DrawRelativeGridLines(dc, r.left, r.right - 1, top, bottom, spanStart_, spanEnd_, tickStep_, color, 0.0, color,
                        false);
}

// Unlike DrawGrid, this takes its colours from the axis's own set and adds minor lines at the step
// chosen by the grid density.
void CGNgTAxisEx::DrawOwnGrid(CDC* dc, int top, int bottom) {
  if (mode_ != CG_TIME_RELATIVE) {
    CGNgTAxis::DrawOwnGrid(dc, top, bottom);
    return;
  }
  if (GetHeight() == 0) return;
  GetLeftTime();
  if (!IsGridShown()) return;
  CGRect64 r;
  CGPrimitive::GetRectInRoot(&r);
  const SNgTAxisColors& set = GetColorSet(GetSkinFlag() != 0);
  DrawRelativeGridLines(dc, r.left, r.right - 1, top, bottom, spanStart_, spanEnd_, tickStep_, set.major,
                        LegendStepValue(GetGridDensity(), tickStep_), set.minor, false);
}

void CGNgTAxisEx::PrintGrid(CDC* dc, int top, int bottom, COLORREF color) {
  if (mode_ != CG_TIME_RELATIVE) {
    CGNgTAxis::PrintGrid(dc, top, bottom, color);
    return;
  }
  if (GetHeight() == 0) return;
  // Paper output takes the print span, print rectangle and print tick step together; mixing in a
  // screen value would shift the lines against the printed labels.
  GetVisibleTimeSpan();
  if (!IsGridShown()) return;
  CGRect64 r;
  CGPrimitive::GetPrintRectInRoot(&r);
  DrawRelativeGridLines(dc, r.left, r.right - 1, top, bottom, spanStart_, spanEnd_, printTickStepEx_, color, 0.0,
                        color, true);
}

void CGNgTAxisEx::PrintOwnGrid(CDC* dc, int top, int bottom) {
  if (mode_ != CG_TIME_RELATIVE) {
    CGNgTAxis::PrintOwnGrid(dc, top, bottom);
    return;
  }
  if (GetHeight() == 0) return;
  GetVisibleTimeSpan();
  if (!IsGridShown()) return;
  CGRect64 r;
  CGPrimitive::GetPrintRectInRoot(&r);
  DrawRelativeGridLines(dc, r.left, r.right - 1, top, bottom, spanStart_, spanEnd_, printTickStepEx_, kPrintBlack,
                        LegendStepValue(printGridDensityEx_, printTickStepEx_), kPrintLightGrey, true);
}

// ---- Drawing

POINT CGNgTAxisEx::DateBoxPoint() const {
  CGRect64 r;
  CGPrimitive::GetRectInRoot(&r);
  // Without a graph the box lines up with the axis's own left edge.
  int64_t graphLeft = r.left;
  if (CGGraph* graph = Graph()) {
    CGRect64 g;
    graph->GetRectInRoot(&g);
    graphLeft = g.left;
  }
  const bool large = !CGFontSizeType::IsNormal();
  const int below = large ? 28 : 14;
  const int above = large ? 8 : 4;
  const int64_t row = r.bottom - fontSize_;
  // With a bottom of 500 and font size 20 the row is 480. At normal font size the box goes to 494
  // when the span is shown and to 476 when it is not.
  return POINT{ClampInt(graphLeft + 1), ClampInt(IsSpanShown() ? row + below : row - above)};
}

void CGNgTAxisEx::DrawCaptionEx(CDC* dc) {
  CGRect64 r;
  CGPrimitive::GetRectInRoot(&r);
  const int64_t y = CGFontSizeType::IsNormal() ? r.bottom : r.bottom + fontSize_ / 4;
  const CString text = caption_ + CString(u" ") + title_;
  CGDrawTextAt(dc, ClampInt((r.left + r.right) / 2), ClampInt(y), TA_CENTER, color_, font_, text);
}

void CGNgTAxisEx::Draw(CDC* dc) {
  if (!dc) return;
  // Refreshes the span for the lines and boxes below. The absolute labels are not rebuilt here;
  // they stay as Layout placed them.
  GetLeftTime();
  CGRect64 r;
  CGPrimitive::GetRectInRoot(&r);
  const int row = ClampInt(r.bottom - fontSize_);
  const bool large = !CGFontSizeType::IsNormal();
  if (mode_ == CG_TIME_RELATIVE) {
    const double step = ScreenLabelStep();
    // The base routine's ticks are bounded by its own cap; the density rule keeps them to
    // one a pixel at most.
    if (SparseEnough(spanStart_, spanEnd_, r.right - r.left, step))
      DrawRelativeLabels(dc, ClampInt(r.left), row, ClampInt(r.right - r.left), spanStart_, spanEnd_, step, color_,
                         font_);
    DrawRelativeGridLines(dc, r.left, r.right - 1, ClampInt(r.top), row, spanStart_, spanEnd_, tickStep_, color_, 0.0,
                          color_, false);
  } else {
    CFont* previousFont = font_ ? dc->SelectObject(CGFont::GetFont(font_)) : nullptr;
    // Background mode and alignment are saved and put back afterwards, so that later drawing on
    // the same context does not inherit them.
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(color_);
    const uint32_t oldAlign = dc->SetTextAlign(TA_CENTER | TA_TOP);
    for (const _SNgTimeLabel& l : labels_)
      dc->TextOut(ClampInt((l.rect.left + l.rect.right) / 2), ClampInt(l.rect.top), l.label);
    dc->SetTextAlign(oldAlign);
    dc->SetBkMode(oldMode);
    if (previousFont) dc->SelectObject(previousFont);
    const POINT box = DateBoxPoint();
    // The date box gets the left edge of the span, cut to whole seconds.
    DrawDateBox(dc, box.x, box.y, color_, GetBackColor(), font_, std::trunc(spanStart_));
    DrawGridLines(dc, r.left, ClampInt(r.top), r.right - 1, row, spanStart_, spanEnd_, PS_SOLID, tickStep_, color_,
                  0.0, color_, false);
  }
  CPen pen(PS_SOLID, 1, color_);
  CPen* previous = dc->SelectObject(&pen);
  dc->MoveTo(ClampInt(r.left - 1), ClampInt(r.top));
  // LineTo leaves out its end point, so the line covers left - 1 up to and including right.
  dc->LineTo(ClampInt(r.right + 1), ClampInt(r.top));
  dc->SelectObject(previous);
  if (!IsSpanShown()) return;
  int64_t spanRight = 0;
  if (GetPlotScreen() && GetTripColumn()) {
    CGRect64 p;
    GetPlotScreen()->GetRectInRoot(&p);
    // Places the span box past the trip column: a plot ending at 900 and a column 50 wide give
    // 951. Without a plot or a trip column the value stays 0.
    spanRight = p.right + GetTripColumn()->GetWidth() + 1;
  }
  DrawSpanBox(dc, ClampInt(spanRight), row + (large ? 28 : 14), tickStep_, color_, GetBackColor(), font_);
  DrawCaptionEx(dc);
}

// ---- Printing

int CGNgTAxisEx::PrintFontHeight() const {
  // A LOGFONT height is negative when it gives the character height, so the size is taken without
  // its sign. The screen font size stands in when no print font is set.
  return printFont_ ? std::abs(printFont_->GetLogFont().lfHeight) : fontSize_;
}

void CGNgTAxisEx::DrawPrintDateBox(CDC* dc, int x, int y, CGFont* font, double seconds) {
  // Written as a negated test so that NaN is refused along with negative times.
  if (!(seconds >= 0) || !std::isfinite(seconds)) return;
  const SYSTEMTIME local = UtcSecondsToLocalTime(zone_, static_cast<int64_t>(std::min(seconds, 1e13)));
  if (local.wYear == 0) return;
  CString text;
  FormatDateText(kDateYearMonthDay, CGGetDateOrder(), CGGetMonthStyle() == 1 ? 1 : 0, local, text);
  CFont* previousFont = font ? dc->SelectObject(CGFont::GetFont(font)) : nullptr;
  const SIZE size = dc->GetTextExtent(text);
  if (previousFont) dc->SelectObject(previousFont);
  // x is meant as the middle of the date, so half of the measured text width is taken off before
  // the box is drawn.
  DrawDateBox(dc, x - size.cx / 2, y, kPrintBlack, kPrintWhite, font, seconds);
}

void CGNgTAxisEx::PrintCaptionEx(CDC* dc) {
  CGRect64 p;
  CGPrimitive::GetPrintRectInRoot(&p);
  // The print title wins when there is one; an empty one falls back to the screen title.
  const CString text = caption_ + CString(u" ") + (printTitle_.IsEmpty() ? title_ : printTitle_);
  CGDrawTextAt(dc, ClampInt((p.left + p.right) / 2), ClampInt(p.bottom), TA_CENTER, kPrintBlack, printFont_, text);
}

void CGNgTAxisEx::PrintDraw(CDC* dc, CPrintInfo* info) {
  if (!dc) return;
  // Comes first because both modes below read the span, and in relative mode it must already be
  // shifted by the origin.
  GetVisibleTimeSpan();
  CGRect64 p;
  CGPrimitive::GetPrintRectInRoot(&p);
  if (p.right <= p.left || p.bottom <= p.top) return;
  const int h = PrintFontHeight();
  const int row = ClampInt(p.bottom - h);
  if (mode_ == CG_TIME_RELATIVE) {
    PrintRelativeLabels(dc, p, row, spanStart_, spanEnd_, printTickStepEx_);
    DrawRelativeGridLines(dc, p.left, p.right - 1, ClampInt(p.top), row, spanStart_, spanEnd_, printTickStepEx_,
                          kPrintBlack, 0.0, kPrintBlack, true);
  } else {
    // Labels are drawn straight from the span here, since the entries in labels_ hold screen
    // positions and screen font widths.
    DrawLabels(dc, p.left, row, p.right - p.left, spanStart_, spanEnd_, printTickStepEx_, kPrintBlack, printFont_,
               true);
    DrawPrintDateBox(dc, ClampInt(p.left), IsSpanShown() ? ClampInt(p.bottom - 3) : row - 3, printFont_,
                     std::trunc(spanStart_));
    DrawGridLines(dc, p.left, ClampInt(p.top), p.right - 1, row, spanStart_, spanEnd_, PS_SOLID, printTickStepEx_,
                  kPrintBlack, 0.0, kPrintBlack, true);
  }
  CPen pen(PS_SOLID, GetPrintLineWidth(), kPrintBlack);
  CPen* previous = dc->SelectObject(&pen);
  dc->MoveTo(ClampInt(p.left), ClampInt(p.top));
  dc->LineTo(ClampInt(p.right), ClampInt(p.top));
  dc->SelectObject(previous);
  if (!IsSpanShown()) return;
  int64_t spanRight = 0;
  if (GetPlotScreen() && GetTripColumn()) {
    CGRect64 plot, trips;
    GetPlotScreen()->GetPrintRectInRoot(&plot);
    GetTripColumn()->GetPrintRect(&trips);
    // The trip column's width is taken from its print rectangle, so it is in the same page units
    // as the plot's right edge.
    spanRight = plot.right + (trips.right - trips.left);
  }
  DrawSpanBox(dc, ClampInt(spanRight), ClampInt(p.bottom - 3), printTickStepEx_, kPrintBlack, kPrintWhite,
              printFont_);
  PrintCaptionEx(dc);
}

}  // namespace ost
