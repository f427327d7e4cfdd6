/*
 * Turns a value range into decades, a dense step, a label format and width, and turns values into
 * rows and back. SetRange fills the state the other methods read, so the scale kind must be set
 * before it, and UpdateLabelFormat belongs after it. Screen and paper mapping share MapValue and
 * MapPair and differ only in the rectangle passed in. Statuses travel with the values: a mapped
 * value comes back with status 0, a gap with CG_SAMPLE_NO_DATA.
 */
#include "graph/engine/NgYAxis.h"

#include <algorithm>
#include <cmath>

#include "platform/WideFormat.h"
#include "platform/gdi/DC.h"
#include "ui/framework/Channel.h"
#include "ui/framework/Draw.h"
#include "ui/framework/DrawScopes.h"
#include "ui/framework/FrameworkText.h"
#include "ui/framework/ResourceCaches.h"

namespace ost {

namespace {

constexpr double kSmallestFloat = 1.1754943508222875e-38;
constexpr double kNoValueLimit = 3.4028234663852886e38;

// Clamps while still in 64 bits, so the narrowing to int cannot wrap. The limits are also the rows
// MapValue gives to values over or under the range.
int LimitRow(int64_t y) { return static_cast<int>(std::clamp<int64_t>(y, -32768, 32767)); }

double Log10Floor(double x) { return std::floor(std::log10(x)); }

}  // namespace

// Each density above 1 goes one rung down the ladder and three rungs make a factor of ten: a major
// step of 5 gives 5, 2, 1 and 0.5 for densities 1 to 4. The sign of the step is kept. Zero,
// non-finite steps and steps with another leading digit come back unchanged.
double NgDenseStep(double major, int density) {
  const double x = std::fabs(major);
  if (!std::isfinite(x) || x == 0.0) return major;
  // The small addend keeps a quotient that rounding left just under 5 from being cut to 4, which
  // would switch the ladder off.
  const double d = std::floor(x / std::pow(10.0, std::floor(std::log10(x))) + 1e-9);
  if (d != 1 && d != 2 && d != 5) return major;
  const int n = density - 1;
  const int q = n / 3;
  const int r = n % 3;
  double factor = 1.0;
  if (r == 1)
    factor = d == 5 ? 0.4 : 0.5;
  else if (r == 2)
    factor = d == 2 ? 0.25 : 0.2;
  factor *= std::pow(10.0, -q);
  if (density <= 0) factor = 1.0;
  return major * factor;
}

CGNgYAxis::CGNgYAxis(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height, COLORREF color)
    : CGYAxis(parent, id, state, x, y, width, height, color) {
  // The title reads from bottom to top.
  titleFont_ = CGGetFont(fontSize_, 0, 900);
}

void CGNgYAxis::SetRange(double lower, double upper) {
  if (scaleKind_ == kNgScaleLog) {
    bottom_ = lower;
    top_ = upper;
    // The decades ascend even when the range is given upside down. If both ends are 0 or less, the
    // upper decade is set one above the lower, so the span is not zero.
    const double small = std::min(lower, upper), large = std::max(lower, upper);
    lowerDecade_ = std::log10(small > 0.0 ? small : kSmallestFloat);
    upperDecade_ = large > 0.0 ? std::log10(large) : lowerDecade_ + 1;
    return;
  }
  CGYAxis::SetRange(lower, upper);
  SetGridDensity(gridDensity_);
}

// The dense step derives from the current major step, so it must be recomputed after a range
// change; SetRange does this for axes that are not logarithmic.
void CGNgYAxis::SetGridDensity(int density) {
  gridDensity_ = density;
  double major = GetStep(0);
  denseStep_ = NgDenseStep(major, density);
  if (std::fabs(denseStep_) > std::fabs(major)) steps_[0] = denseStep_;
}

// Only magnitudes are compared: on an axis from 100 down to 0, a custom step of 20 beats a major
// step of size 10 and is returned as -20.
double CGNgYAxis::GetMajorOrCustomStep() const {
  const double major = GetStep(0);
  if (customOn_ && std::isfinite(customStep_) && std::fabs(customStep_) > std::fabs(major)) {
    return bottom_ > top_ ? -std::fabs(customStep_) : std::fabs(customStep_);
  }
  return major;
}

void CGNgYAxis::MakeLabelFormat() {
  if (!HasSpan()) {
    labelFormat_ = u"%3.0lf";
    labelWidth_ = 3;
    return;
  }
  const double lower = bottom_, upper = top_;
  if (exponent_) {
    int width = 5, decimals = 0;
    if (scaleKind_ != kNgScaleLog) {
      // The decimals grow with the gap between the size of the values and a quarter of the span,
      // so that neighbouring labels differ. For 0 to 100 the decades are 2 and 1, k is 1 and the
      // format is %10.3le.
      const double big = std::max(Log10Floor(std::fabs(upper)), Log10Floor(std::fabs(lower)));
      const double n = std::fabs(big - Log10Floor(std::fabs(upper - lower) / 4));
      const int k = std::isfinite(n) ? static_cast<int>(std::min(n, 300.0)) : 0;
      width = k + 9;
      decimals = k + 2;
    }
    labelFormat_ = CString(FormatWide(u"%%%d.%dle", width, decimals).c_str());
    labelWidth_ = MeasureLabels();
    return;
  }
  // Digits come from the larger end and decimals from the step. For -10 to 10 with a step of 0.5
  // that is 2 digits, 1 decimal, the point and a sign: %5.1lf.
  const double top = std::log10(std::max(std::fabs(lower), std::fabs(upper)));
  const int digits = top > 0 ? static_cast<int>(std::floor(top)) + 1 : 1;
  double precision = GetStep(0);
  if (scaleMode_ == kNgScaleDense && gridDensity_ >= 2 && gridDensity_ <= 4) precision = GetStep(gridDensity_ - 1);
  const double p = std::log10(std::fabs(precision));
  const int decimals = std::isfinite(p) && p < 0 ? static_cast<int>(-std::floor(p)) : 0;
  int width = decimals > 0 ? digits + decimals + 1 : digits;
  if (lower < 0 || upper < 0) ++width;
  labelFormat_ = CString(FormatWide(u"%%%d.%dlf", width, decimals).c_str());
  labelWidth_ = width;
}

void CGNgYAxis::UpdateLabelFormat() {
  if (scaleKind_ == kNgScaleLog && !exponent_) {
    // Counts the characters of the longest decade label: decades -3 to 2 need 5 for 0.001 against
    // 3 for 100.
    const double up = std::ceil(upperDecade_), low = std::floor(lowerDecade_);
    const double a = upperDecade_ >= 0 ? std::fabs(up) + 1 : std::fabs(up);
    const double b = lowerDecade_ < 0 ? std::fabs(low) + 2 : std::fabs(low);
    const double width = std::max(a, b);
    labelWidth_ = std::isfinite(width) ? static_cast<int>(std::min(width, 400.0)) : 3;
  } else if (scaleKind_ == kNgScaleTwoState && UsesStateTexts()) {
    // As many digit widths as the wider state text needs, measured where the labels are drawn;
    // without the back buffer's context the width stays as it is.
    if (CDC* dc = CGGetBackDC(this)) {
      draw::Selection<CFont> selection(dc, CGFont::GetFont(font_));
      const int eight = dc->GetTextExtent(CString(u"8")).cx;
      const int wider = std::max(dc->GetTextExtent(zeroText_).cx, dc->GetTextExtent(oneText_).cx);
      if (eight > 0) {
        // Rounds up, so that a text slightly wider than a whole number of digits is not cut.
        const int width = (wider + eight - 1) / eight;
        if (width > 0) labelWidth_ = width;
      }
    }
  } else {
    MakeLabelFormat();
  }
  if (expanded_ == 1)
    labelWidth_ = 1;
  else if (labelWidth_ < 3)
    labelWidth_ = 3;
}

// The status is both input and output. An over or under status is turned into a far-off row with
// status 0, so the caller still draws towards it.
int CGNgYAxis::MapValue(double value, int& status, const CGRect64& r) const {
  const int64_t height = r.bottom - r.top;
  const bool rising = bottom_ < top_;
  int y = 0;
  if (scaleKind_ == kNgScaleLog) {
    if (value >= kNoValueLimit) status = CG_SAMPLE_OVER;
    // The negated test also catches a value that is not a number, so the logarithm below sees only
    // positive values.
    if (!(value > 0.0) && status != CG_SAMPLE_OVER) {
      status = CG_SAMPLE_NO_DATA;
      return 0;
    }
    switch (status) {
      case CG_SAMPLE_VALID:
        y = LimitRow(r.top +
                     CGBoundedPixel(CGValueToPixelY(height - 1, lowerDecade_, upperDecade_, std::log10(value))));
        break;
      case CG_SAMPLE_OVER:
        y = rising ? -32768 : 32767;
        status = 0;
        break;
      case CG_SAMPLE_UNDER:
        y = 32767;
        status = 0;
        break;
      default: status = CG_SAMPLE_NO_DATA; return 0;
    }
  } else {
    switch (status) {
      case CG_SAMPLE_VALID:
        if (!std::isfinite(value)) {
          // A value that is not a number is a gap.
          status = CG_SAMPLE_NO_DATA;
          return 0;
        }
        y = LimitRow(r.top + CGBoundedPixel(CGValueToPixelY(height - 1, bottom_, top_, value)));
        break;
      case CG_SAMPLE_OVER:
        y = rising ? -32768 : 32767;
        status = 0;
        break;
      case CG_SAMPLE_UNDER:
        y = rising ? 32767 : -32768;
        status = 0;
        break;
      default: status = CG_SAMPLE_NO_DATA; return 0;
    }
  }
  // Valid rows run from r.top to r.bottom - 1. Clipping parks everything else one row outside:
  // with a rectangle from 100 to 200, at row 99 or 200.
  if (clip_) {
    if (y < r.top)
      y = LimitRow(r.top - 1);
    else if (y > r.bottom)
      y = LimitRow(r.bottom);
  }
  return y;
}

int CGNgYAxis::ValueToPixelY(double value, int& status) const {
  CGRect64 r;
  GetRectInRoot(&r);
  return MapValue(value, status, r);
}

int CGNgYAxis::ValueToPrintPixelY(double value, int& status) const {
  CGRect64 r;
  GetPrintRectInRoot(&r);
  return MapValue(value, status, r);
}

// Stricter than ValueToPixelY on a logarithmic axis: an under-range status is a gap here even when
// the value is positive.
int CGNgYAxis::ValueToYChecked(double value, int status, int& statusOut) const {
  if (scaleKind_ == kNgScaleLog && status != CG_SAMPLE_VALID && status != CG_SAMPLE_OVER) {
    statusOut = CG_SAMPLE_NO_DATA;
    return 0;
  }
  statusOut = status;
  return ValueToPixelY(value, statusOut);
}

// Works on copies of the statuses, because MapValue overwrites them. On a logarithmic axis a pair
// with no positive value leaves both rows unwritten, so check the status before using them.
void CGNgYAxis::MapPair(double first, int firstStatus, double second, int secondStatus, int& firstRow, int& secondRow,
                        int& status, const CGRect64& r) const {
  if (scaleKind_ == kNgScaleLog) {
    const bool a = first > 0.0, b = second > 0.0;
    if (!a && !b) {
      status = CG_SAMPLE_NO_DATA;
      return;
    }
    // If just one value is positive, the other goes below the axis: a pair of 0 and 50 is drawn as
    // a line running out at the bottom instead of vanishing.
    const int fallback = clip_ ? LimitRow(r.bottom) : 32767;
    int sa = firstStatus, sb = secondStatus;
    firstRow = a ? MapValue(first, sa, r) : fallback;
    secondRow = b ? MapValue(second, sb, r) : fallback;
    status = 0;
    return;
  }
  int sa = firstStatus, sb = secondStatus;
  firstRow = MapValue(first, sa, r);
  secondRow = MapValue(second, sb, r);
  // Off the logarithmic scale one gap makes the whole pair a gap, although both rows have been
  // written.
  status = sa != 0 || sb != 0 ? CG_SAMPLE_NO_DATA : 0;
}

void CGNgYAxis::MinMaxToPixelY(double first, int firstStatus, double second, int secondStatus, int& firstRow,
                               int& secondRow, int& status) const {
  CGRect64 r;
  GetRectInRoot(&r);
  MapPair(first, firstStatus, second, secondStatus, firstRow, secondRow, status, r);
}

void CGNgYAxis::ValuePairToPrintY(double first, int firstStatus, double second, int secondStatus, int& firstRow,
                                  int& secondRow, int& status) const {
  CGRect64 r;
  GetPrintRectInRoot(&r);
  MapPair(first, firstStatus, second, secondStatus, firstRow, secondRow, status, r);
}

void CGNgYAxis::PixelToValue(int y, double& value) const {
  CGRect64 r;
  GetRectInRoot(&r);
  // Uses height - 1 like MapValue, so the last row gives exactly the lower end; the minimum of 1
  // avoids dividing by zero on a one-row axis.
  const double h = r.bottom - r.top > 1 ? static_cast<double>(r.bottom - r.top - 1) : 1.0;
  const double dy = static_cast<double>(y - r.top);
  if (scaleKind_ == kNgScaleLog) {
    // Interpolates in decades: on an axis from 1 to 1000 with 101 rows, row 50 is decade 1.5,
    // about 31.6. Rows outside the axis extrapolate.
    value = std::pow(10.0, upperDecade_ + (lowerDecade_ - upperDecade_) / h * dy);
  } else {
    value = top_ + (bottom_ - top_) / h * dy;
  }
}

}  // namespace ost
