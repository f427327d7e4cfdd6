/*
 * Turns values into rows of a vertical axis that stands on the circle's centre line, and draws the
 * matching rings, labels, ticks and title for screen and paper. A ring's radius is the distance
 * from the centre up to its value's row, so rings and scale rest on the same row arithmetic.
 * SetRange keeps the log10 ends that conversion, rings, labels and ticks read on a logarithmic
 * scale. The value lists may run past the range, and DrawRingSeries drops what falls outside the
 * axis. Centre and ring colours come from the graph's screen; without a screen the rings are
 * skipped but the scale is still drawn.
 */
#include "graph/circle/CircleYAxis.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "graph/circle/CircleGraph.h"
#include "graph/circle/CircleScreen.h"
#include "ui/framework/Draw.h"
#include "ui/framework/DrawScopes.h"
#include "ui/framework/FrameworkText.h"
#include "ui/framework/ResourceCaches.h"
#include "ui/framework/Root.h"

namespace ost {
namespace {

constexpr COLORREF kGrey = 0x025E5E5E;
// More decades than this are not a scale anyone reads: nothing is drawn.
constexpr double kMaxDecades = 400;

// Limits a 64-bit row to the 16-bit range, the same two extremes ConvertCircleRow answers for
// values off the scale.
int Saturate(int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, -32768, 32767)); }

// A full circle of radius r about c (an arc whose two radials are the same).
void Circle(CDC* dc, POINT c, int r) { dc->Arc(c.x - r, c.y - r, c.x + r, c.y + r, c.x + r, c.y, c.x + r, c.y); }

}  // namespace

CGCircleYAxis::CGCircleYAxis(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height,
                             COLORREF color)
    : CGYAxis(parent, id, state, x, y, width, height, color) {
  labelFormat_ = u"%.2lf";
  // The print rectangle starts as a copy of the screen one. The qualified name calls the base
  // function directly, so no override runs during construction.
  CGPrimitive::SetPrintRect(Rect());
}

CGCircleGraph* CGCircleYAxis::CircleGraph() const { return CGCast<CGCircleGraph>(GetParent()); }

// Both colours are the screen's grid colour here, so major and minor rings look alike unless a
// derived axis overrides this.
void CGCircleYAxis::GetRingColors(COLORREF& major, COLORREF& minor) const {
  CGCircleGraph* graph = CircleGraph();
  CGCircleScreen* screen = graph ? graph->GetScreen() : nullptr;
  major = minor = screen ? screen->GetGridColor() : kGrey;
}

// ---- Range and conversions

void CGCircleYAxis::SetRange(double bottom, double top) {
  // The logarithms are taken before the base call, so any override it reaches, UpdateLabelFormat
  // for one, reads the new ends. SetRange(1000, 0) is swapped to 0..1000, the 0 becomes
  // CG_SMALLEST_FLOAT, and the log ends are about -37.9 and 3.
  if (IsLog()) {
    if (bottom > top) std::swap(bottom, top);
    if (bottom <= 0) bottom = CG_SMALLEST_FLOAT;
    logBottom_ = std::log10(bottom);
    logTop_ = std::log10(top);
  }
  CGYAxis::SetRange(bottom, top);
}

// The status is read as well as written: on entry it may already say that the value is above,
// below or missing, and on return it is only CG_ROW_OK or CG_ROW_NONE. Off-scale values count as
// OK with an extreme row, so a curve still leaves the scale in the right direction.
int CGCircleYAxis::ConvertCircleRow(double value, int& status, const CGRect64& r) const {
  // Rows grow downwards, so above the scale is the most negative row. When the top value is not
  // larger than the bottom one the scale is upside down and the two extremes change places.
  const int above = top_ <= bottom_ ? 32767 : -32768;
  const int below = top_ <= bottom_ ? -32768 : 32767;
  // Tested before the incoming status is looked at, so a value this large is above the scale
  // whatever the caller passed. A NaN fails the comparison and goes on to the next test.
  if (value >= CG_LARGEST_FLOAT) {
    status = CG_ROW_OK;
    return above;
  }
  const double lower = IsLog() ? 0.0 : -CG_LARGEST_FLOAT;
  // A value that is not a number is no value at all.
  if (std::isnan(value)) {
    status = CG_ROW_NONE;
    return 0;
  }
  // Zero and negative values have no logarithm, so they are missing on a logarithmic scale. On a
  // linear one only values down at -CG_LARGEST_FLOAT are caught here, as below.
  if (!(value > lower)) status = IsLog() ? CG_ROW_NONE : CG_ROW_BELOW;
  int row = 0;
  if (status == CG_ROW_OK) {
    // The distance between the first and the last row is one less than the height, so that both
    // end values have a row of their own inside the rectangle.
    const int64_t extent = r.Height() - 1;
    const int64_t offset = IsLog() ? CGValueToPixelY(extent, logBottom_, logTop_, std::log10(value))
                                   : CGValueToPixelY(extent, bottom_, top_, value);
    row = Saturate(r.top + CGBoundedPixel(offset));
  } else if (status == CG_ROW_ABOVE) {
    row = above;
    status = CG_ROW_OK;
  } else if (status == CG_ROW_BELOW) {
    row = below;
    status = CG_ROW_OK;
  } else {
    status = CG_ROW_NONE;
    return 0;
  }
  // A clamped row stops one row outside the axis instead of on its edge, so it can still be told
  // from a value at the end of the scale. For a rectangle from 10 to 110 the rows inside are 10 to
  // 109, and the clamp gives 9 or 110.
  if (clamp_) {
    if (row < r.top) row = Saturate(r.top - 1);
    if (row > r.bottom) row = Saturate(r.bottom);
  }
  return row;
}

int CGCircleYAxis::ValueToPixelY(double value, int& status) const { return ConvertCircleRow(value, status, Rect()); }

int CGCircleYAxis::ValueToPrintPixelY(double value, int& status) const {
  return ConvertCircleRow(value, status, PrintRect());
}

void CGCircleYAxis::PixelToValue(int y, double& value) const {
  if (!IsLog()) {
    CGYAxis::PixelToValue(y, value);
    return;
  }
  // An axis one row high has no distance to divide by, so its single row answers the top value.
  const int64_t h = GetHeight() - 1;
  if (h == 0) {
    value = top_;
    return;
  }
  // Interpolates between the log ends and raises 10 to the result. With a height of 101 and a
  // range of 1 to 100, the row 50 below the top gives 50 * (0 - 2) / 100 + 2 = 1, which is the
  // value 10.
  value =
      std::pow(10.0, static_cast<double>(y - Rect().top) * (logBottom_ - logTop_) / static_cast<double>(h) + logTop_);
}

// Estimates the widest plain logarithmic label in characters; the titles and the floating
// rectangle use it to clear the labels. Linear scales and the exponent form are left to the base
// class.
void CGCircleYAxis::UpdateLabelFormat() {
  if (!IsLog() || exponent_) {
    CGYAxis::UpdateLabelFormat();
    return;
  }
  // Counts the digits at the top and the decimals at the bottom. A top of 1000 gives 3 + 1 = 4
  // characters, and a bottom of 0.01 gives 2 + 2 = 4, the leading zero and the point included.
  const int a = static_cast<int>(std::fabs(std::ceil(logTop_))) + (logTop_ >= 0 ? 1 : 0);
  const int b = static_cast<int>(std::fabs(std::floor(logBottom_))) + (logBottom_ < 0 ? 2 : 0);
  labelWidth_ = std::max(a, b);
}

void CGCircleYAxis::GetFloatingRect(const RECT& in, RECT& out) const {
  CGYAxis::GetFloatingRect(in, out);
  // Takes each character as half the font size wide and adds two spare ones. A font size of 12 and
  // a label width of 4 add 6 * 6 + 3 = 39 pixels.
  out.right += (labelWidth_ + 2) * (fontSize_ / 2) + 3;
}

// Every bit asked for must be set in the state. The right and bottom edges belong to the
// neighbour, so adjoining rectangles never both claim a point.
bool CGCircleYAxis::HitTest(const CGPoint64& point, uint32_t bits) const {
  const CGRect64& r = Rect();
  return column_ == 0 && (GetState() & bits) == bits && point.x >= r.left && point.x < r.right && point.y >= r.top &&
         point.y < r.bottom;
}

// ---- Rings

std::vector<double> CGCircleYAxis::LinearRingValues(double bottom, double top, double step, int64_t extent) {
  std::vector<double> values;
  // Written as a negated comparison so that a NaN step is refused too.
  if (!(step > 0) || !std::isfinite(step) || !std::isfinite(bottom) || !std::isfinite(top) || bottom == top) {
    return values;
  }
  extent = std::max<int64_t>(extent, 0);
  const double n = std::ceil((top - bottom) / step);
  double spacing = step;
  int64_t count;
  // Compared as doubles before any conversion, because a tiny step can make the count too large
  // for an integer.
  if (n > static_cast<double>(extent)) {
    // More rings than pixels: spread evenly instead.
    spacing = std::fabs(top - bottom) / static_cast<double>(extent + 2);
    count = extent + 2;
  } else {
    // The two extra values make up for starting at or below the bottom. For 10 to 100 by 25 the
    // count is ceil(3.6) + 2 = 6 and the values run 0, 25, ... 125; DrawRingSeries then drops 0
    // and 125.
    count = static_cast<int64_t>(std::max(n, 0.0)) + 2;
  }
  // Starting on a multiple of the step keeps the rings at round values even when the range does
  // not begin on one.
  const double first = std::floor(bottom / step) * step;
  values.reserve(static_cast<size_t>(count));
  // Each value is computed from the first one, so rounding errors do not add up along the series.
  for (int64_t i = 0; i < count; ++i) values.push_back(first + static_cast<double>(i) * spacing);
  return values;
}

// Answers logarithms, not values, because DrawRingSeries compares them with ends that are
// logarithms as well. Ends of 0 and 2 give the rings 1 to 9 and 10 to 90; the value 100 belongs to
// the next decade and gets none.
std::vector<double> CGCircleYAxis::LogRingValues(double logBottom, double logTop) {
  std::vector<double> values;
  if (!std::isfinite(logBottom) || !std::isfinite(logTop)) return values;
  const double from = std::floor(logBottom), to = std::ceil(logTop) - 1;
  // The limit also bounds the list, which holds nine values for each decade.
  if (to - from > kMaxDecades) return values;
  for (double k = from; k <= to; ++k) {
    for (int j = 1; j <= 9; ++j) values.push_back(std::log10(j * std::pow(10.0, k)));
  }
  return values;
}

int CGCircleYAxis::DrawRingSeries(CDC* dc, POINT centre, const RECT& r, const std::vector<double>& values,
                                  double bottom, double top, int penStyle, int penWidth, COLORREF color) {
  if (!dc || values.empty()) return 0;
  const int64_t extent = r.bottom - r.top - 1;
  // The radii of the axis's bottom and top edges. With the centre at row 200 and a rectangle from
  // 20 to 150 they are 50 and 180; the bottom value sits on row 149 and so has radius 51, just
  // inside.
  const int64_t inner = centre.y - r.bottom, outer = centre.y - r.top;
  CPen pen(penStyle, penWidth, color);
  // Declared after the pen and therefore destroyed before it: a GDI pen must not be deleted while
  // it is still selected into a device context.
  draw::Selection<CPen> keep(dc, &pen);
  int drawn = 0;
  for (double v : values) {
    const int64_t radius = (centre.y - r.top) - CGBoundedPixel(CGValueToPixelY(extent, bottom, top, v));
    if (radius < inner || radius > outer) continue;
    Circle(dc, centre, static_cast<int>(radius));
    ++drawn;
  }
  return drawn;
}

// The rectangle is taken in root coordinates because the centre is given in them; mixing the two
// systems would shift every radius.
int CGCircleYAxis::DrawLinearRings(CDC* dc, POINT centre, double bottom, double top, double step, int penStyle,
                                   int penWidth, COLORREF color) {
  RECT r;
  GetRectInRoot(&r);
  return DrawRingSeries(dc, centre, r, LinearRingValues(bottom, top, step, r.bottom - r.top), bottom, top, penStyle,
                        penWidth, color);
}

int CGCircleYAxis::DrawLogRings(CDC* dc, POINT centre, double logBottom, double logTop, int penStyle, int penWidth,
                                COLORREF color) {
  RECT r;
  GetRectInRoot(&r);
  return DrawRingSeries(dc, centre, r, LogRingValues(logBottom, logTop), logBottom, logTop, penStyle, penWidth, color);
}

void CGCircleYAxis::GetPrintExtentInRoot(RECT& r) const {
  GetPrintRectInRoot(&r);
  // A tiled page moves the screen (and with it the rings' centre) by its print offset; the
  // extent moves along, so the radii stay those of the chart.
  CGCircleGraph* graph = CircleGraph();
  if (CGCircleScreen* screen = graph ? graph->GetScreen() : nullptr) {
    OffsetRect(&r, static_cast<int>(screen->GetPrintOffsetX()), static_cast<int>(screen->GetPrintOffsetY()));
  }
}

int CGCircleYAxis::PrintLinearRings(CDC* dc, POINT centre, double bottom, double top, double step, int penStyle,
                                    int penWidth, COLORREF color) {
  RECT r;
  GetPrintExtentInRoot(r);
  return DrawRingSeries(dc, centre, r, LinearRingValues(bottom, top, step, r.bottom - r.top), bottom, top, penStyle,
                        penWidth, color);
}

int CGCircleYAxis::PrintLogRings(CDC* dc, POINT centre, double logBottom, double logTop, int penStyle, int penWidth,
                                 COLORREF color) {
  RECT r;
  GetPrintExtentInRoot(r);
  return DrawRingSeries(dc, centre, r, LogRingValues(logBottom, logTop), logBottom, logTop, penStyle, penWidth, color);
}

void CGCircleYAxis::DrawRings(CDC* dc) {
  CGCircleGraph* graph = CircleGraph();
  CGCircleScreen* screen = graph ? graph->GetScreen() : nullptr;
  if (!dc || !screen) return;
  COLORREF major, minor;
  GetRingColors(major, minor);
  const POINT c = screen->CentreInRoot();
  if (IsLog()) {
    // A single pass draws the whole logarithmic series, so the rings at 2 to 9 times a decade look
    // the same as those at the decade itself.
    DrawLogRings(dc, c, logBottom_, logTop_, PS_SOLID, 1, major);
    return;
  }
  // Minor rings go first, so that a major ring at the same radius covers them.
  if (minorStep_ > 0) DrawLinearRings(dc, c, bottom_, top_, minorStep_, PS_SOLID, 1, minor);
  DrawLinearRings(dc, c, bottom_, top_, steps_[0], PS_SOLID, 1, major);
}

void CGCircleYAxis::PrintRings(CDC* dc) {
  CGCircleGraph* graph = CircleGraph();
  CGCircleScreen* screen = graph ? graph->GetScreen() : nullptr;
  if (!dc || !screen) return;
  const POINT c = screen->PrintCentreInRoot();
  if (IsLog()) {
    PrintLogRings(dc, c, logBottom_, logTop_, PS_SOLID, 1, CG_BLACK);
    return;
  }
  // The minor step is worked out by ScalePrintLayout and stays 0 until that has run, which leaves
  // the dotted rings out.
  if (printMinorRings_ && printMinorStep_ > 0)
    PrintLinearRings(dc, c, bottom_, top_, printMinorStep_, PS_DOT, 1, kGrey);
  // Uses the step of the printed labels, so each label in PrintScale has its ring;
  // ScalePrintLayout divides the same step for the minor rings.
  PrintLinearRings(dc, c, bottom_, top_, GetStep(labelLevel_), PS_SOLID, 1, CG_BLACK);
}

double CGCircleYAxis::PrintMinorStepFor(double span, double step, double pixels) {
  if (!(span > 0) || !std::isfinite(span)) return 0;
  // Puts the span over a power of ten, with a ratio from 4 to just under 40. A span of 100 gives
  // 10 and a ratio of 10, so the digit below is 2; a span of 200 gives a ratio of 20 and the digit
  // 5.
  const double g = std::pow(10.0, std::floor(std::log10(span / 4)));
  const double ratio = span / g;
  const int m = ratio >= 15 ? 5 : (ratio >= 5 ? 2 : 1);
  if (pixels < 20) return 0;
  // Medium spacing has room for one ring between two labels. Half of a step that starts with 5
  // would not be round, so that case gets none.
  if (pixels < 50) return m == 5 ? 0 : step / 2;
  // The wide spacing divides into round parts: a step of 20 by four gives 5, while steps of 10 and
  // 50 by five give 2 and 10.
  return m == 2 ? step / 4 : step / 5;
}

void CGCircleYAxis::ScalePrintLayout(int scale) {
  CGYAxis::ScalePrintLayout(scale);
  printTitleFont_ = CGGetFont(scale * fontSize_, 0, 2700);
  const double step = GetStep(labelLevel_);
  const int64_t extent = GetPrintHeight() - 1;
  // Measures one label step in print pixels and divides by the print scale, so that the limits in
  // PrintMinorStepFor mean the same at any scale: 600 print pixels at scale 6 count as 100.
  const double pixels = static_cast<double>(std::llabs(CGValueToPixelY(extent, bottom_, top_, bottom_) -
                                                       CGValueToPixelY(extent, bottom_, top_, bottom_ + step))) /
                        std::max(scale, 1);
  printMinorStep_ = HasSpan() ? PrintMinorStepFor(std::fabs(top_ - bottom_), step, pixels) : 0;
}

// ---- Scale

std::vector<double> CGCircleYAxis::LogLabelValues(int top, int height, double logBottom, double logTop,
                                                  int textHeight) const {
  std::vector<double> values;
  if (!std::isfinite(logBottom) || !std::isfinite(logTop) || logTop <= logBottom || height <= 1) return values;
  const double from = std::floor(logBottom), to = std::ceil(logTop);
  if (to - from > kMaxDecades) return values;
  const double decades = std::max(1.0, to - from);
  // Three labels must fit into one decade. With a text height of 12 and a height of 101, two
  // decades leave 50 rows each, more than 36, and get 1, 2 and 5; three decades leave 33 and get
  // the powers of ten only.
  const bool three = 3.0 * textHeight < static_cast<double>(height - 1) / decades;
  static constexpr double kThree[] = {1, 2, 5};
  for (double k = from; k <= to; ++k) {
    const int per = three ? 3 : 1;
    for (int i = 0; i < per; ++i) {
      const double v = kThree[i] * std::pow(10.0, k);
      const int64_t row = top + CGBoundedPixel(CGValueToPixelY(height - 1, logBottom, logTop, std::log10(v)));
      // Larger multiples lie higher still, so the rest of the decade is off the scale too. A row
      // below the bottom is only skipped, because a later multiple may come inside.
      if (row < top) break;
      if (row <= top + height - 1) values.push_back(v);
    }
  }
  return values;
}

void CGCircleYAxis::DrawLogLabels(CDC* dc, int x, int top, int height, double logBottom, double logTop, int alignment,
                                  COLORREF color, CGFont* font) const {
  if (!dc) return;
  // Selected for measuring the text height; the drawing call below is handed the font itself.
  draw::Selection<CFont> selection(dc, CGFont::GetFont(font));
  TEXTMETRICW tm{};
  dc->GetTextMetrics(&tm);
  const int textHeight = tm.tmHeight;
  const uint32_t align = alignment == 1 ? TA_BOTTOM : (TA_BOTTOM | TA_RIGHT);
  CString text;
  for (double v : LogLabelValues(top, height, logBottom, logTop, textHeight)) {
    // The small addition guards against a logarithm that comes out a hair under a whole number,
    // which would drop the label a decade and give it one decimal too many.
    const double k = std::floor(std::log10(v) + 1e-9);
    if (exponent_) {
      FormatLabel(v, text);
    } else if (k < 0) {
      CString format;
      // Builds a format with just enough decimals for the decade: 0.05 lies in decade -2, so the
      // format is %.2lf.
      format.Format(u"%%.%dlf", static_cast<int>(-k));
      text.Format(format.c_str(), v);
      CGApplyDecimalSeparator(&text);
    } else {
      text.Format(u"%.0lf", v);
      CGApplyDecimalSeparator(&text);
    }
    const int64_t row = top + CGBoundedPixel(CGValueToPixelY(height - 1, logBottom, logTop, std::log10(v)));
    // The text hangs from its bottom edge, so half a text height further down centres it on the
    // row.
    CGDrawTextAt(dc, x, static_cast<int>(row) + textHeight / 2, align, color, font, text);
  }
}

void CGCircleYAxis::DrawLogTicks(CDC* dc, int x1, int top, int x2, int bottom, double logBottom, double logTop,
                                 COLORREF color, CGFont* font) const {
  DrawLogGrid(dc, x1, top, x2, bottom, logBottom, logTop, color, font);
}

// Here bottom is the last row itself, not the one past it, so bottom - top is the full distance
// between the two end values.
void CGCircleYAxis::PrintLogTicks(CDC* dc, int x1, int top, int x2, int bottom, double logBottom, double logTop,
                                  COLORREF color, CGFont* font, int penWidth) const {
  if (!dc || !std::isfinite(logBottom) || !std::isfinite(logTop) || logBottom == logTop || bottom <= top) return;
  const double from = std::floor(std::min(logBottom, logTop)), to = std::ceil(std::max(logBottom, logTop));
  const double decades = std::max(1.0, to - from);
  if (decades > bottom - top) return;
  // The font's nominal height stands in when the metrics can't be read. GDI font heights may be
  // negative, hence the absolute value.
  int textHeight = std::abs(CGFont::GetHeight(font));
  {
    draw::Selection<CFont> selection(dc, CGFont::GetFont(font));
    TEXTMETRICW tm{};
    if (dc->GetTextMetrics(&tm)) textHeight = tm.tmHeight;
  }
  const bool fine = 3.0 * textHeight <= static_cast<double>(bottom - top) / decades;
  CPen pen(PS_SOLID, std::max(penWidth, 1), color);
  draw::Selection<CPen> keep(dc, &pen);
  for (double k = from; k <= to; k += 1) {
    for (double m : {1.0, 2.0, 5.0}) {
      if (!fine && m != 1.0) break;
      const double v = m * std::pow(10.0, k);
      const int64_t y = top + CGBoundedPixel(CGValueToPixelY(bottom - top, logBottom, logTop, std::log10(v)));
      if (y < top) break;
      if (y > bottom) continue;
      dc->MoveTo(x1, static_cast<int>(y));
      // LineTo leaves out its end point, so the tick covers x1 to x2 - 1.
      dc->LineTo(x2, static_cast<int>(y));
    }
  }
}

void CGCircleYAxis::PrintLinearTicks(CDC* dc, int x1, int top, int x2, int bottom, double bottomValue, double topValue,
                                     double step, int penStyle, COLORREF color, int penWidth) {
  if (!dc || !(step > 0) || !std::isfinite(bottomValue) || !std::isfinite(topValue) || bottomValue == topValue ||
      bottom <= top) {
    return;
  }
  const double low = std::min(bottomValue, topValue), high = std::max(bottomValue, topValue);
  // Only multiples inside the range are counted: 10 to 95 by 25 gives 1 to 3, so the ticks stand
  // at 25, 50 and 75. Counting in whole multiples also keeps rounding errors from building up.
  const double first = std::ceil(low / step), last = std::floor(high / step);
  if (!std::isfinite(first) || !std::isfinite(last) || last - first > bottom - top) return;
  CPen pen(penStyle, std::max(penWidth, 1), color);
  draw::Selection<CPen> keep(dc, &pen);
  for (double k = first; k <= last; k += 1) {
    const int64_t y = top + CGBoundedPixel(CGValueToPixelY(bottom - top, bottomValue, topValue, k * step));
    if (y < top || y > bottom) continue;
    dc->MoveTo(x1, static_cast<int>(y));
    dc->LineTo(x2, static_cast<int>(y));
  }
}

void CGCircleYAxis::PrintScaleTitle(CDC* dc, const RECT& rect, COLORREF color) {
  if (!dc) return;
  const int printFontHeight = std::abs(CGFont::GetHeight(printFont_ ? printFont_ : font_));
  CString text;
  GetFittedTitle(dc, static_cast<int>(GetPrintHeight()) + printFontHeight,
                 printTitleFont_ ? printTitleFont_ : titleFont_, text);
  if (text.IsEmpty()) return;
  const int scale = std::max(CGGetPrintScale(), 1);
  // The title stands beyond the labels, whose width is taken as half a font height per character.
  // At scale 4, with a label width of 4 and a font height of 48, it is 8 + 96 = 104 pixels right
  // of the axis, centred on its middle.
  CGDrawTextAt(dc, rect.right + 2 * scale + labelWidth_ * printFontHeight / 2, (rect.top + rect.bottom) / 2,
               TA_BOTTOM | TA_CENTER, color, printTitleFont_ ? printTitleFont_ : titleFont_, text);
}

void CGCircleYAxis::DrawTitle(CDC* dc, const RECT& rect, COLORREF color) {
  if (!dc) return;
  CString text;
  GetFittedTitle(dc, fontSize_ + static_cast<int>(GetHeight()), titleFont_, text);
  if (text.IsEmpty()) return;
  CGDrawTextAt(dc, rect.right + 2 + labelWidth_ * fontSize_ / 2, (rect.top + rect.bottom) / 2, TA_BOTTOM | TA_CENTER,
               color, titleFont_, text);
}

void CGCircleYAxis::DrawFloatingImage(CDC* dc, const RECT& r, COLORREF color) {
  if (!dc) return;
  if (IsLog()) {
    DrawLogLabels(dc, r.right + 1, r.top, r.bottom - r.top - 1, logBottom_, logTop_, 1, color, font_);
    DrawLogTicks(dc, r.left, r.top, r.right, r.bottom - 1, logBottom_, logTop_, color, font_);
  } else {
    DrawLabels(dc, r.right + 1, r.top, r.bottom - r.top - 1, bottom_, top_, steps_[0], 1, color, font_, labelFormat_);
    if (minorStep_ > 0) {
      CGDrawSignedGridLines(dc, r.left, r.top, r.right, r.bottom - 1, bottom_, top_, minorStep_, PS_SOLID, color);
    }
    if (HasSpan()) {
      CGDrawSignedGridLines(dc, r.left, r.top, r.right, r.bottom - 1, bottom_, top_, steps_[0], PS_SOLID, color);
    }
  }
  {
    CPen pen(PS_SOLID, 1, color);
    draw::Selection<CPen> keep(dc, &pen);
    // The axis line runs down the left edge of the rectangle, which is the edge that lies on the
    // circle's centre line.
    dc->MoveTo(r.left, r.top);
    dc->LineTo(r.left, r.bottom);
  }
  DrawTitle(dc, r, color);
}

// Kept apart from the rings so that a chart can paint its curves between the two, as
// CGNgCircleGraph::PaintParts does.
void CGCircleYAxis::DrawScaleInOwnRect(CDC* dc) {
  RECT r;
  GetRectInRoot(&r);
  DrawFloatingImage(dc, r, color_);
}

void CGCircleYAxis::Draw(CDC* dc) {
  DrawRings(dc);
  DrawScaleInOwnRect(dc);
}

void CGCircleYAxis::PrintScale(CDC* dc, const RECT& rect, COLORREF color) {
  if (!dc) return;
  const int scale = std::max(CGGetPrintScale(), 1);
  const int x = rect.right + scale;
  if (IsLog()) {
    DrawLogLabels(dc, x, rect.top, rect.bottom - rect.top - 1, logBottom_, logTop_, 1, color, printFont_);
  } else {
    // Labels follow the label level's step while the ticks below use steps_[0], so the two may be
    // spaced differently.
    DrawLabels(dc, x, rect.top, rect.bottom - rect.top - 1, bottom_, top_, GetStep(labelLevel_), 1, color, printFont_,
               labelFormat_);
  }
  // Ticks at the major step only, 3 pixels wide like the axis line.
  if (IsLog()) {
    PrintLogTicks(dc, rect.left, rect.top, rect.right, rect.bottom - 1, logBottom_, logTop_, color, printFont_, 3);
  } else if (HasSpan()) {
    PrintLinearTicks(dc, rect.left, rect.top, rect.right, rect.bottom - 1, bottom_, top_, steps_[0], PS_SOLID, color,
                     3);
  }
  {
    CPen pen(PS_SOLID, 3, color);
    draw::Selection<CPen> keep(dc, &pen);
    dc->MoveTo(rect.left, rect.top);
    dc->LineTo(rect.left, rect.bottom);
  }
  PrintScaleTitle(dc, rect, color);
}

void CGCircleYAxis::PrintScaleInOwnRect(CDC* dc) {
  RECT r;
  GetPrintRectInRoot(&r);
  // Only the scale takes the axis colour on a colour printer; PrintRings uses black and grey in
  // either case.
  PrintScale(dc, r, CGIsColorPrint() ? color_ : CG_BLACK);
}

void CGCircleYAxis::PrintDraw(CDC* dc, CPrintInfo*) {
  PrintRings(dc);
  PrintScaleInOwnRect(dc);
}

}  // namespace ost
