/*
 * Draws one value axis of a circular chart: rings around the centre and an upright strip with
 * ticks, labels and a title. SetRange turns the two ends into steps or logarithms,
 * UpdateLabelFormat derives a printf-style format and a width in characters from them, and the
 * label and drawing code reads these results. Settings therefore come first, then the range, then
 * the format, which is the order ApplySettings follows. Screen and print share DrawScaleOn and
 * differ there only in fonts and scale, while the rings have a separate routine for each. The ring
 * colours are one pair shared by all axis objects.
 */
#include "graph/circular/NgCircleSpecGridAxis.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "foundation/PreciseTime.h"
#include "graph/circle/CircleGraph.h"
#include "graph/circle/CircleScreen.h"
#include "platform/WideFormat.h"
#include "ui/framework/Draw.h"
#include "ui/framework/DrawScopes.h"
#include "ui/framework/FontSizeType.h"
#include "ui/framework/FrameworkText.h"
#include "ui/framework/ResourceCaches.h"
#include "ui/framework/Root.h"

namespace ost {
namespace {

// Colour a serves the main, two-value and logarithmic rings, b the fine rings of a linear scale.
struct GridColors {
  COLORREF a = CG_BLACK;
  COLORREF b = 0x020000FF;
};
GridColors gColors;

// More labels than this are not drawn (a scale this dense is unreadable and the loop bounded).
constexpr double kMaxLabelValues = 100000;

// floor(log10 |v|) for a finite value other than 0, kept within a double's decades.
bool FloorLog10(double v, int& out) {
  // On a false return `out` is left untouched, so callers preset it or supply a fallback for 0,
  // infinity and NaN.
  if (!(v != 0) || !std::isfinite(v)) return false;
  out = static_cast<int>(std::clamp(std::floor(std::log10(std::fabs(v))), -400.0, 400.0));
  return true;
}

// |max(floor(log10|max|), floor(log10|min|)) - floor(log10(|max - min| x 0.25))|; a zero end
// drops out and a range without span counts its magnitude as 0.
int ExponentDigits(double bottom, double top) {
  // For 0 to 1000 the magnitude is 3 and a quarter of the span, 250, has 2, so the result is 1.
  // The narrower the range is against its values, the more mantissa digits are needed to tell
  // labels apart.
  int lt = 0, lb = 0, ls = 0;
  const bool hasTop = FloorLog10(top, lt), hasBottom = FloorLog10(bottom, lb);
  int magnitude = 0;
  if (hasTop && hasBottom) {
    magnitude = std::max(lt, lb);
  } else if (hasTop) {
    magnitude = lt;
  } else if (hasBottom) {
    magnitude = lb;
  }
  if (!FloorLog10((top - bottom) * 0.25, ls)) ls = magnitude;
  return std::abs(magnitude - ls);
}

// Digits before the decimal point of the end with the larger magnitude: 1500 has a floored
// logarithm of 3 and gives 4, while anything below 10 gives 1. The minus sign is not counted;
// callers add a place for it.
int IntegerDigits(double bottom, double top) {
  int l = 0;
  if (FloorLog10(std::max(std::fabs(bottom), std::fabs(top)), l) && l > 0) return l + 1;
  return 1;
}

// Decimals needed to reach the first significant digit of the step: 0.05 has a floored logarithm
// of -2 and gives 2. A step of 0, or of 1 and more, gives 0.
int StepDecimals(double step) {
  int l = 0;
  if (std::fabs(step) < 1 && FloorLog10(step, l)) return -l;
  return 0;
}

// The first of 4, 3, 2, 1 decimals at which the step does not print a trailing '0'; 0 for none.
int SignificantDecimals(double step) {
  // A step of 0.25 prints as 0.2500, 0.250 and then 0.25, so the result is 2. A step of 20 ends in
  // '0' at each precision and falls through to 0.
  for (int d = 4; d >= 1; --d) {
    const std::u16string f = FormatWide(u"%%.%df", d);
    const std::u16string s = FormatWide(f.c_str(), step);
    if (!s.empty() && s.back() != u'0') return d;
  }
  return 0;
}

CString TrimLeft(const CString& s) {
  int i = 0;
  while (i < s.GetLength() && s[i] == u' ') ++i;
  return s.Mid(i);
}

// The extent depends on the font selected into the device context, so the font is selected before
// measuring. Without a context the width is 0.
int TextWidth(CDC* dc, CGFont* font, const CString& text) {
  if (!dc || text.IsEmpty()) return 0;
  draw::Selection<CFont> keep(dc, CGFont::GetFont(font));
  return dc->GetTextExtent(text).cx;
}

// The start and end points of the arc are the same, which makes GDI draw the whole circle.
void Circle(CDC* dc, POINT c, int r) { dc->Arc(c.x - r, c.y - r, c.x + r, c.y + r, c.x + r, c.y, c.x + r, c.y); }

}  // namespace

CGNgCircleSpecGridAxis::CGNgCircleSpecGridAxis(CGCore* parent, int id, uint32_t state, int x, int y, int width,
                                               int height, COLORREF color)
    : CGCircleYAxis(parent, id, state, x, y, width, height, color) {}

void CGNgCircleSpecGridAxis::SetGridColors(COLORREF a, COLORREF b) { gColors = GridColors{a, b}; }
void CGNgCircleSpecGridAxis::GetRingColors(COLORREF& a, COLORREF& b) const {
  a = gColors.a;
  b = gColors.b;
}
void CGNgCircleSpecGridAxis::ResetGridColors() { gColors = GridColors{}; }

int CGNgCircleSpecGridAxis::SetFontSize(int size) {
  CGCircleYAxis::SetFontSize(size);
  return 1;
}

// The scale kind and subdivision are stored before SetRange, which branches on the scale and
// derives the fine step. The format is built last because it reads the range, the steps and the
// exponent flag. An unknown scale kind falls back to linear.
void CGNgCircleSpecGridAxis::ApplySettings(const SNgYAxisSetting& s, int subdivision) {
  shown_ = s.shown != 0 ? 1 : 0;
  scaleKind_ = s.scaleKind >= kNgCircleLinear && s.scaleKind <= kNgCircleTwoValue ? s.scaleKind : kNgCircleLinear;
  exponent_ = s.exponentFlag;
  subdivision_ = subdivision;
  color_ = s.colour;
  useCustom_ = s.customStepFlag;
  customDivision_ = s.customStep;
  SetRange(s.lower, s.upper);
  // The record's text arrays need no terminator: the search stops at the end of the array, so a
  // completely filled one is taken whole.
  const CString unit(s.unit, static_cast<int>(std::find(std::begin(s.unit), std::end(s.unit), 0) - s.unit));
  const CString name(s.name, static_cast<int>(std::find(std::begin(s.name), std::end(s.name), 0) - s.name));
  SetTitle(&unit);
  SetText(name);
  BuildLabelFormat();
}

void CGNgCircleSpecGridAxis::SetRange(double bottom, double top) {
  // While locked, the steps and logarithms keep their earlier values, even if the new ends would
  // call for others.
  if (scaleLock_ == 1) {
    bottom_ = bottom;
    top_ = top;
    return;
  }
  if (IsLog()) {
    bottom_ = bottom;
    top_ = top;
    // A logarithm needs a positive argument, so a smaller end of 0 or below is replaced by
    // CG_SMALLEST_FLOAT. The replacement is written back to whichever of bottom_ and top_ held
    // that end, which keeps a reversed scale reversed.
    const double lo = std::min(bottom, top) > 0 ? std::min(bottom, top) : CG_SMALLEST_FLOAT;
    const double hi = std::max(bottom, top);
    if (bottom <= top) {
      bottom_ = lo;
    } else {
      top_ = lo;
    }
    // The logarithms follow the direction of the scale: 1 to 1000 stores 0 and 3, 1000 to 1 stores
    // 3 and 0.
    logBottom_ = std::log10(bottom <= top ? lo : hi);
    logTop_ = std::log10(bottom <= top ? hi : lo);
    return;
  }
  CGYAxis::SetRange(bottom, top);
  UpdateMinorStep();
}

void CGNgCircleSpecGridAxis::SetScaleLock(int mode) {
  scaleLock_ = mode;
  // Unlocking runs the stored ends through SetRange again, since the steps and logarithms were not
  // derived from them while the lock was on.
  if (mode == 0) SetRange(bottom_, top_);
}

// Each group of three levels goes one decade finer, and the place within the group picks a factor
// that suits the leading digit. For a major step of 20 at level 5, q is 1 and r is 1, so the
// result is 20 x 0.1 x 1/2 = 1. The sign of the major step is kept, so a falling scale gets a
// negative fine step.
double CGNgCircleSpecGridAxis::FineStep(double& major, int level) {
  if (level < 1) level = 1;
  int e = 0;
  if (!FloorLog10(major, e)) return major;
  const int q = (level - 1) / 3, r = (level - 1) % 3;
  const int d = static_cast<int>(std::floor(std::fabs(major) / std::pow(10.0, e)));
  static constexpr double kFactors[3][3] = {{1, 1 / 2.0, 1 / 5.0}, {1, 1 / 2.0, 1 / 4.0}, {1, 1 / 2.5, 1 / 5.0}};
  const int row = d == 1 ? 0 : (d == 2 ? 1 : (d == 5 ? 2 : -1));
  // Only the leading digits 1, 2 and 5 have factors; for others the major step itself is returned,
  // without subdivision.
  if (row < 0) return major;
  const double fine = major * std::pow(10.0, -q) * kFactors[row][r];
  if (std::fabs(fine) > std::fabs(major)) major = fine;
  return fine;
}

// steps_[0] is passed by reference, so this call may change the major step as well as the fine
// one.
void CGNgCircleSpecGridAxis::UpdateMinorStep() { minorStep_ = FineStep(steps_[0], subdivision_); }

// Levels 1 to 3 label at the fine step; finer levels go back to a coarser step. The custom
// division takes over only when it is larger: with a step of 10, a custom 25 is used and a custom
// 5 is ignored. Its sign is set from the direction of the scale, because the label loops walk from
// bottom_ towards top_.
double CGNgCircleSpecGridAxis::LabelStep() const {
  double step = subdivision_ <= 3 ? minorStep_ : (labelMode_ == 2 ? steps_[3] : steps_[0]);
  if (useCustom_ && std::fabs(customDivision_) > std::fabs(step)) {
    step = bottom_ > top_ ? -std::fabs(customDivision_) : std::fabs(customDivision_);
  }
  return step;
}

double CGNgCircleSpecGridAxis::MainStep() const {
  if (useCustom_ && std::fabs(customDivision_) > std::fabs(steps_[0])) {
    return top_ - bottom_ < 0 ? -std::fabs(customDivision_) : std::fabs(customDivision_);
  }
  return steps_[0];
}

void CGNgCircleSpecGridAxis::UpdateLabelFormat() {
  const bool linear = scaleKind_ == kNgCircleLinear;
  int width = 0, decimals = 0;
  // A locked scale keeps its steps while its ends move, so the decimals also follow the digits
  // that the major step really prints.
  if (linear && scaleLock_ == 1) {
    const double major = steps_[0];
    if (exponent_) {
      decimals = ExponentDigits(bottom_, top_);
      width = decimals + 7;
    } else {
      const int n = IntegerDigits(bottom_, top_);
      decimals = StepDecimals(major);
      width = decimals > 0 ? n + decimals + 1 : n;
      if (bottom_ < 0 || top_ < 0) ++width;
    }
    // With a major step of 0.25, StepDecimals gives 1 but two decimals are needed to print it, so
    // the larger count wins and the width becomes 2 + 7 = 9.
    if (const int d = SignificantDecimals(major); d > 0) {
      decimals = std::max(decimals, d);
      width = decimals + 7;
    }
    labelFormat_ = CString(FormatWide(exponent_ ? u"%%%d.%dle" : u"%%%d.%dlf", width, decimals).c_str());
    labelWidth_ = width;
    return;
  }
  if (!exponent_) {
    double step = steps_[0];
    // In label mode 2 the decimals must suit the step that is labelled, not the major one, hence
    // the choice by subdivision level.
    if (labelMode_ == 2) step = subdivision_ >= 1 && subdivision_ <= 3 ? steps_[subdivision_ - 1] : steps_[3];
    const int n = IntegerDigits(bottom_, top_);
    decimals = StepDecimals(step);
    // The extra place is for the decimal point, and one more follows for a minus sign. For -50 to
    // 150 with a step of 50 this gives 3 + 1 = 4 and the format "%4.0lf".
    width = decimals > 0 ? n + decimals + 1 : n;
    if (bottom_ < 0 || top_ < 0) ++width;
    labelFormat_ = CString(FormatWide(u"%%%d.%dlf", width, decimals).c_str());
    labelWidth_ = width;
    return;
  }
  if (IsLog()) {
    width = 5;
    decimals = 0;
  } else {
    // For 0 to 1000 the helper gives 1, so the format becomes "%10.3le".
    const int a = ExponentDigits(bottom_, top_);
    decimals = a + 2;
    width = a + 9;
  }
  labelFormat_ = CString(FormatWide(u"%%%d.%dle", width, decimals).c_str());
  labelWidth_ = width;
  // LongestLabel formats real values through labelFormat_, so the format has to be set before this
  // call. Compacted exponent texts can differ in length from the padded width, and the title is
  // placed by labelWidth_. A result of 0 means no label was measured, and the format's width
  // stays.
  if (const int longest = LongestLabel(); longest > 0) labelWidth_ = longest;
}

// The padding that the format's width adds is stripped here, so labels start flush at the left.
CString CGNgCircleSpecGridAxis::FormatValue(double value) const {
  CString out(FormatWide(labelFormat_.c_str(), value).c_str());
  CGApplyDecimalSeparator(&out);
  if (exponent_) {
    CGCompactNumberText(&out);
  } else {
    out = TrimLeft(out);
  }
  return out;
}

int64_t CGNgCircleSpecGridAxis::ValueRow(double value, int top, int height) const {
  if (IsLog()) {
    // A value with no logarithm gets a row above any strip, so the callers' check against `top`
    // drops it.
    if (!(value > 0)) return INT64_MIN;
    return top + CGBoundedPixel(CGValueToPixelY(height, logBottom_, logTop_, std::log10(value)));
  }
  return top + CGBoundedPixel(CGValueToPixelY(height, bottom_, top_, value));
}

// Runs over the candidate values and measures only those whose row falls inside the axis, so
// labels just outside the range do not widen it.
int CGNgCircleSpecGridAxis::LongestLabel() const {
  const int top = static_cast<int>(Rect().top), height = static_cast<int>(std::max<int64_t>(GetHeight() - 1, 0));
  size_t longest = 0;
  auto consider = [&](double v) {
    const int64_t y = ValueRow(v, top, height);
    if (y < top || y > top + height) return;
    longest = std::max(longest, static_cast<size_t>(FormatValue(v).GetLength()));
  };
  if (IsLog()) {
    if (!std::isfinite(logBottom_) || !std::isfinite(logTop_)) return 0;
    const double lo = std::floor(std::min(logBottom_, logTop_)), hi = std::ceil(std::max(logBottom_, logTop_));
    // The limit on decades bounds the loop below when an end lies extremely near 0.
    if (hi - lo > 400) return 0;
    for (double i = lo; i <= hi; ++i) {
      for (double m : {1.0, 2.0, 5.0}) consider(m * std::pow(10.0, i));
    }
  } else {
    const double step = LabelStep();
    if (!(step != 0) || !std::isfinite(step) || !std::isfinite(bottom_) || !std::isfinite(top_)) return 0;
    const double n = std::ceil((top_ - bottom_) / step) + 1;
    // The negated comparison also catches NaN, and a negative count means that the step points
    // away from top_.
    if (!(n >= 0) || n > kMaxLabelValues) return 0;
    // Starts on the multiple of the step at or before the bottom end: a bottom of 3 with a step of
    // 5 starts at 0, which the row check then drops.
    const double base = std::floor(bottom_ / step) * step;
    for (int64_t k = 0; k <= static_cast<int64_t>(n); ++k) consider(static_cast<double>(k) * step + base);
  }
  return static_cast<int>(longest);
}

// Values are computed as base plus index times step rather than by repeated addition, so rounding
// errors do not build up along the scale.
std::vector<SNgCircleLabel> CGNgCircleSpecGridAxis::LinearLabels(int top, int height, double step,
                                                                 int textHeight) const {
  std::vector<SNgCircleLabel> out;
  // No step, no labels (and no logarithm of it).
  if (!(step != 0) || !std::isfinite(step) || !std::isfinite(bottom_) || !std::isfinite(top_)) return out;
  // The 2 extra values make up for starting at or before the bottom end and for including the far
  // end.
  const double n = std::fabs(std::ceil((top_ - bottom_) / step)) + 2;
  if (!(n <= kMaxLabelValues)) return out;
  const int64_t count = static_cast<int64_t>(n);
  const double base = std::floor(bottom_ / step) * step;
  int64_t k = 1;
  // Rounds up, so that about kNgCircleMaxLabels remain. For -10 to 90 at a step of 2, count is 52
  // and k is 73 / 22 = 3.
  if (scaleLock_ == 1 && count > kNgCircleMaxLabels) k = (count + kNgCircleMaxLabels - 1) / kNgCircleMaxLabels;
  // The thinning counts so that 0 is drawn when the range holds it.
  const bool holdsZero = std::min(bottom_, top_) <= 0 && std::max(bottom_, top_) >= 0;
  // Index of the value 0 counted from base. In the example of -10 to 90 at a step of 2 it is 5, so
  // indexes 2, 5 and 8 are picked, with the values -6, 0 and 6.
  const int64_t zeroIndex = holdsZero ? static_cast<int64_t>(std::llround(-base / step)) : 0;
  int64_t counter = 0;
  int64_t lastY = INT64_MIN;
  for (int64_t i = 0; i < count; ++i) {
    const double v = base + static_cast<double>(i) * step;
    const int64_t y = ValueRow(v, top, height);
    if (y < top || y > top + height) {
      // Without 0 in the range, thinning counts from the first visible value, so that one is
      // picked.
      counter = 0;
      continue;
    }
    const bool pick = holdsZero ? ((i - zeroIndex) % k + k) % k == 0 : counter % k == 0;
    ++counter;
    if (!pick) continue;
    // The distance is taken from the last label kept, not the last one tried; the earlier label
    // wins when two would overlap.
    if (lastY != INT64_MIN && std::llabs(y - lastY) < textHeight) continue;
    lastY = y;
    out.push_back(SNgCircleLabel{v, static_cast<int>(y), FormatValue(v)});
  }
  return out;
}

// The span itself serves as the step, with its sign: 0 to 1 gives the labels 0 and 1, and 1 to 0
// gives 1 and then 0. Equal ends give no labels.
std::vector<SNgCircleLabel> CGNgCircleSpecGridAxis::TwoValueLabels(int top, int height) const {
  std::vector<SNgCircleLabel> out;
  const double s = top_ - bottom_;
  if (!(s != 0) || !std::isfinite(s)) return out;
  const double first = std::floor(bottom_ / s) * s;
  const double smaller = std::min(bottom_, top_);
  for (double v : {first, first + s}) {
    CString text;
    // The comparison with the smaller end makes the zero text stay with the lower value on a
    // reversed scale too.
    if (stateTexts_) text = CompareFraction(v, smaller, 4) == 0 ? zeroText_ : oneText_;
    // An empty state text falls back to the number, so a label is not left blank.
    if (text.IsEmpty()) text = CString(FormatWide(u"%3.0lf", v).c_str());
    const int64_t y = ValueRow(v, top, height);
    // These labels are not filtered by row, so the 64-bit row is clamped before it is narrowed to
    // int.
    out.push_back(SNgCircleLabel{v, static_cast<int>(std::clamp<int64_t>(y, INT32_MIN, INT32_MAX)), text});
  }
  return out;
}

// Tries the layouts in turn: whole title centred, cut name with dots when there is no unit, unit
// alone, cut name with dots and unit. As the text runs down the strip, its width is compared with
// a number of rows. `width` must measure with the font later used for drawing.
SNgCircleTitlePlan CGNgCircleSpecGridAxis::PlanTitle(int top, int bottom, int scale,
                                                     const std::function<int(const CString&)>& width) const {
  SNgCircleTitlePlan plan;
  const CString name = GetCaption();
  const CString& unit = GetTitle();
  const CString bracketed = unit.IsEmpty() ? CString() : u"[" + unit + u"]";
  const CString whole = name + bracketed;
  const int available = bottom - top;
  // The longest leading part of the name that is at most `room` wide.
  auto cut = [&](int room) {
    // Shortens the name one character at a time, and yields an empty string when not even one
    // fits.
    int n = name.GetLength();
    while (n > 0 && width(name.Left(n)) > room) --n;
    return name.Left(n);
  };
  if (whole.IsEmpty()) return plan;
  if (width(whole) <= available) {
    plan.drawn = true;
    plan.name = whole;
    plan.nameStart = top + (available - width(whole)) / 2;
    return plan;
  }
  if (unit.IsEmpty()) {
    // The 6 x scale rows kept free at the end are the room for the dots.
    plan.name = cut(available - 6 * scale);
    plan.drawn = !plan.name.IsEmpty();
    plan.nameStart = bottom - 6 * scale - width(plan.name);
    plan.dots = plan.drawn;
    plan.dotsStart = plan.nameStart + width(plan.name);
    return plan;
  }
  const int unitWidth = width(bracketed);
  // A unit that does not fit even alone suppresses the whole title, name included.
  if (unitWidth > available) return plan;
  plan.drawn = true;
  if (width(unit + u"[ ]") >= available - 6) {
    plan.unit = bracketed;
    plan.unitStart = top + (available - unitWidth) / 2;
    return plan;
  }
  plan.unit = bracketed;
  plan.unitStart = bottom - unitWidth;
  // The unit stands at the end, with the dots between it and the name. On rows 0 to 100 with a
  // unit 30 wide at scale 1, the name has 64 rows; if it is cut to 60, it starts at 4, the dots at
  // 64 and the unit at 70.
  plan.name = cut(available - 6 * scale - unitWidth);
  plan.nameStart = plan.unitStart - 6 * scale - width(plan.name);
  plan.dots = !plan.name.IsEmpty();
  plan.dotsStart = plan.nameStart + width(plan.name);
  return plan;
}

// ---- Drawing

void CGNgCircleSpecGridAxis::DrawRings(CDC* dc) {
  CGCircleGraph* graph = CircleGraph();
  CGCircleScreen* screen = graph ? graph->GetScreen() : nullptr;
  if (!dc || !screen) return;
  const POINT c = screen->CentreInRoot();
  if (IsLog()) {
    DrawLogRings(dc, c, logBottom_, logTop_, PS_SOLID, 1, gColors.a);
    return;
  }
  // The ring painter walks upwards from the smaller end.
  const double lo = std::min(bottom_, top_), hi = std::max(bottom_, top_);
  if (scaleKind_ == kNgCircleTwoValue) {
    DrawLinearRings(dc, c, lo, hi, hi - lo, PS_SOLID, 1, gColors.a);
    return;
  }
  const double fine = useCustom_ ? customDivision_ : minorStep_;
  // Fine rings go first so that main rings cover them where both fall on the same value. With a
  // major step of 20, a custom division of 5 gives rings at 5 and 20, while one of 50 is used for
  // both passes.
  DrawLinearRings(dc, c, lo, hi, std::fabs(fine), PS_SOLID, 1, gColors.b);
  DrawLinearRings(dc, c, lo, hi, std::fabs(MainStep()), PS_SOLID, 1, gColors.a);
}

void CGNgCircleSpecGridAxis::PrintRings(CDC* dc) {
  CGCircleGraph* graph = CircleGraph();
  CGCircleScreen* screen = graph ? graph->GetScreen() : nullptr;
  if (!dc || !screen) return;
  const POINT c = screen->PrintCentreInRoot();
  if (IsLog()) {
    // Print uses one colour, so dotted and solid lines take the place of the two grid colours.
    PrintLogRings(dc, c, logBottom_, logTop_, PS_DOT, 1, CG_BLACK);
    // One solid circle per decade inside the scale.
    RECT r;
    GetPrintExtentInRoot(r);
    const int height = r.bottom - r.top - 1;
    if (!std::isfinite(logBottom_) || !std::isfinite(logTop_)) return;
    const double lo = std::floor(std::min(logBottom_, logTop_)), hi = std::ceil(std::max(logBottom_, logTop_));
    if (hi - lo > 400) return;
    CPen pen(PS_SOLID, 1, CG_BLACK);
    draw::Selection<CPen> keep(dc, &pen);
    for (double i = lo; i < hi; ++i) {
      // CGValueToPixelY counts rows down from the top, and a radius counts up from the centre.
      // With the centre 200 rows below the top, a decade 50 rows down gets the radius 150.
      const int64_t radius = (c.y - r.top) - CGBoundedPixel(CGValueToPixelY(height, logBottom_, logTop_, i));
      if (radius < c.y - r.bottom || radius > c.y - r.top) continue;
      Circle(dc, c, static_cast<int>(radius));
    }
    return;
  }
  const double lo = std::min(bottom_, top_), hi = std::max(bottom_, top_);
  if (scaleKind_ == kNgCircleTwoValue) {
    PrintLinearRings(dc, c, lo, hi, hi - lo, PS_SOLID, 1, CG_BLACK);
    return;
  }
  const double fine = useCustom_ ? customDivision_ : minorStep_;
  PrintLinearRings(dc, c, lo, hi, std::fabs(fine), PS_DOT, 1, CG_BLACK);
  PrintLinearRings(dc, c, lo, hi, std::fabs(MainStep()), PS_SOLID, 1, CG_BLACK);
}

// Rows run from `top` to top + height, which is r.bottom - 1. The labels and ticks depend on the
// scale kind and label mode; the axis line and title are drawn in each case.
void CGNgCircleSpecGridAxis::DrawScaleOn(CDC* dc, const RECT& r, COLORREF color, CGFont* font, CGFont* titleFont,
                                         int scale) {
  const int top = r.top, height = r.bottom - r.top - 1;
  const int textHeight = std::abs(CGFont::GetHeight(font));
  const int x = r.right + scale;
  auto drawLabels = [&](const std::vector<SNgCircleLabel>& labels) {
    for (const SNgCircleLabel& l : labels) {
      // Lowering the baseline by half the text height centres the text roughly on its tick.
      CGDrawTextAt(dc, x, l.y + textHeight / 2, TA_LEFT | TA_BASELINE, color, font, l.text);
    }
  };
  if (IsLog()) {
    DrawLogLabels(dc, x, top, height, logBottom_, logTop_, 1, color, font);
    DrawLogTicks(dc, r.left, top, r.right, r.bottom - 1, logBottom_, logTop_, color, font);
  } else if (scaleKind_ == kNgCircleTwoValue) {
    const std::vector<SNgCircleLabel> labels = TwoValueLabels(top, height);
    drawLabels(labels);
    CPen pen(PS_SOLID, 1, color);
    draw::Selection<CPen> keep(dc, &pen);
    for (const SNgCircleLabel& l : labels) {
      dc->MoveTo(r.left, l.y);
      dc->LineTo(r.right, l.y);
    }
  } else if (labelMode_ == 1 || labelMode_ == 2) {
    const double step = labelMode_ == 1 ? MainStep() : LabelStep();
    drawLabels(LinearLabels(top, height, step, textHeight));
    if (step != 0 && std::isfinite(step)) {
      // Ticks are drawn at the full step, even where LinearLabels has left out labels for lack of
      // room.
      CGDrawSignedGridLines(dc, r.left, top, r.right, r.bottom - 1, bottom_, top_, step, PS_SOLID, color);
    }
  }
  {
    CPen pen(PS_SOLID, scale > 1 ? 3 : 1, color);
    draw::Selection<CPen> keep(dc, &pen);
    dc->MoveTo(r.left, r.top);
    // LineTo leaves out its end point, so the line ends on row r.bottom - 1, the last row of the
    // scale.
    dc->LineTo(r.left, r.bottom);
  }
  DrawTitleOn(dc, r, color, titleFont, scale);
}

void CGNgCircleSpecGridAxis::DrawTitleOn(CDC* dc, const RECT& r, COLORREF color, CGFont* titleFont, int scale) {
  const SNgCircleTitlePlan plan =
      PlanTitle(r.top, r.bottom, scale, [&](const CString& t) { return TextWidth(dc, titleFont, t); });
  if (!plan.drawn) return;
  // Estimates the label column at half the font size per character: size 12 with 8 characters at
  // scale 1 gives 48 + 2 = 50 pixels right of the strip. labelWidth_ must therefore match the
  // current format, or the title meets the labels.
  const int x = r.right + (fontSize_ * scale * labelWidth_) / 2 + 2 * scale;
  if (!plan.name.IsEmpty()) CGDrawTextAt(dc, x, plan.nameStart, TA_LEFT | TA_BOTTOM, color, titleFont, plan.name);
  if (!plan.unit.IsEmpty()) CGDrawTextAt(dc, x, plan.unitStart, TA_LEFT | TA_BOTTOM, color, titleFont, plan.unit);
  if (plan.dots) {
    // Kept at 1 or more because it is the divisor for the dot size.
    const int base = std::max(CGFontSizeType::GetFontSize(0) * scale, 1);
    const int k = std::max(1, std::abs(CGFont::GetHeight(titleFont)) / base);
    CBrush brush(color);
    // The dots sit on the middle of the text line.
    const int dx = x + std::abs(CGFont::GetHeight(titleFont)) / 2 - k / 2;
    for (int i = 0; i < 3; ++i) {
      // Gaps are as wide as the dots: with k = 2 they begin 2, 6 and 10 rows after dotsStart.
      const int y = plan.dotsStart + k + 2 * k * i;
      dc->FillRect(RECT{dx, y, dx + k, y + k}, &brush);
    }
  }
}

void CGNgCircleSpecGridAxis::DrawFloatingImage(CDC* dc, const RECT& r, COLORREF color) {
  if (!dc) return;
  DrawScaleOn(dc, r, color, font_, titleFont_, 1);
}

void CGNgCircleSpecGridAxis::PrintScale(CDC* dc, const RECT& rect, COLORREF color) {
  if (!dc) return;
  const int scale = std::max(CGGetPrintScale(), 1);
  // Missing print fonts are replaced by the screen fonts, and a print scale below 1 counts as 1 so
  // that no distance shrinks to 0.
  DrawScaleOn(dc, rect, color, printFont_ ? printFont_ : font_, printTitleFont_ ? printTitleFont_ : titleFont_, scale);
}

}  // namespace ost
