/*
 * Keeps the value scale of a vertical axis and turns it into tick steps, label formats, pixel
 * rows, grid lines and printed output. SetRange stores the two ends and derives four steps;
 * UpdateLabelFormat reads both, so it has to run after them for the labels to match the scale.
 * Drawing then uses the stored steps and format, on a linear or a logarithmic scale, and a
 * reversed scale carries negative steps. The last part lets the user drag an axis: mouse handlers
 * move a shared drag rectangle and repaint a floating image, which ends in a drop on a target or
 * slides back home.
 */
#include "graph/Axis.h"

#include <algorithm>
#include <cmath>

#include "graph/GraphDraw.h"
#include "platform/window/Cursor.h"
#include "ui/framework/DrawScopes.h"
#include "ui/framework/FrameworkText.h"
#include "ui/framework/ResourceCaches.h"
#include "ui/framework/Root.h"

namespace ost {

namespace {

// These settings are shared by every Y axis. A cursor value of 0 means that the handlers leave the
// cursor as it is.
uint32_t g_hoverCursor = 0;
uint32_t g_draggingCursor = 0;
uint32_t g_targetCursor = 0;
int g_axisNumbering = 0;

// A ceiling on the labels one axis formats: a step set far finer than the axis's pixels would
// otherwise format millions of texts that cannot be drawn apart anyway.
constexpr int64_t kMaxLabels = 10000;

// Casting a double outside the range of int is undefined, so large values saturate. NaN, the only
// value not equal to itself, gives 0.
int ToInt(double v) {
  if (!(v == v)) return 0;
  if (v >= 2147483647.0) return 2147483647;
  if (v <= -2147483648.0) return -2147483647 - 1;
  return static_cast<int>(v);
}

// Keeps rows within the signed 16-bit range, whose ends ConvertToRow also uses as the rows for
// values off the scale.
int ClampRow(int64_t row) { return static_cast<int>(std::clamp<int64_t>(row, -32768, 32767)); }

// floor(log10 |v|), false for 0 and for values that are not finite.
bool FloorLog10(double v, double& out) {
  const double a = std::fabs(v);
  if (!(a > 0) || !std::isfinite(a)) return false;
  out = std::floor(std::log10(a));
  return true;
}

}  // namespace

// ---- CGAxis

CGAxis::CGAxis(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height, COLORREF color,
               int fontSize, const CString* caption, const CString* title)
    : CGPrimitive(parent, id, state, x, y, width, height), color_(color), fontSize_(fontSize) {
  font_ = CGGetFont(fontSize, 0, 0);
  if (caption) caption_ = *caption;
  if (title) title_ = *title;
}

// The visible area is the parent's, less one pixel on each side. A parent under 2 pixels wide or
// high gives an empty rectangle, as the inset would turn it inside out. The print version below
// takes no inset.
void CGAxis::GetVisibleRect(RECT* out) const {
  const CGPrimitive* parent = ParentElement();
  if (!parent) {
    CGPrimitive::GetVisibleRect(out);
    return;
  }
  parent->GetVisibleRect(out);
  if (out->right - out->left >= 2 && out->bottom - out->top >= 2) {
    out->left += 1;
    out->top += 1;
    out->right -= 1;
    out->bottom -= 1;
  } else {
    *out = RECT{};
  }
}

void CGAxis::GetVisiblePrintRect(RECT* out) const {
  if (const CGPrimitive* parent = ParentElement()) {
    parent->GetVisiblePrintRect(out);
  } else {
    CGPrimitive::GetVisiblePrintRect(out);
  }
}

int CGAxis::SetFontSize(int size) {
  fontSize_ = size;
  font_ = CGGetFont(size, 0, 0);
  return 1;
}

void CGAxis::SetLogFont(const LOGFONTW& logFont) {
  font_ = CGGetFontIndirect(logFont);
  fontSize_ = logFont.lfHeight;
}

// The print font either follows the screen size times the scale or has a fixed print size. It is
// fetched anew on each print layout because the scale can change.
void CGAxis::ScalePrintLayout(int scale) {
  CGPrimitive::ScalePrintLayout(scale);
  const int height = GetPrintFontFollowsScreen() ? scale * CGAdjustFontSizeForLocale(fontSize_) : GetPrintFontSize();
  printFont_ = CGGetFont(height, 0, 0);
}

void CGAxis::SetTitle(const CString* title) {
  if (title) {
    title_ = *title;
  } else {
    title_.Empty();
  }
}

// ---- CGYAxis

CGYAxis::CGYAxis(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height, COLORREF color)
    : CGAxis(parent, id, state, x, y, width, height, color, CGGetBaseFontSize(), nullptr, nullptr) {
  titleFont_ = CGGetFont(fontSize_, 0, -900);
}

// Guards the code that divides by the span or takes its logarithm. A reversed scale, bottom above
// top, does have a span.
bool CGYAxis::HasSpan() const { return std::isfinite(bottom_) && std::isfinite(top_) && bottom_ != top_; }

// Derives four steps, coarsest first, from the span alone. A range of 0 to 100 gives g = 10 and r
// = 10, so the steps are 20, 10, 5 and 2.
void CGYAxis::SetRange(double bottom, double top) {
  bottom_ = bottom;
  top_ = top;
  if (!HasSpan()) {
    // Equal ends (and ends that are not numbers) have no scale: no steps, labels or grid.
    std::fill(std::begin(steps_), std::end(steps_), 0.0);
    return;
  }
  const double span = std::fabs(top - bottom);
  // The power of ten at or below a quarter of the span, which keeps r from 4 up to 40. A span of
  // 200 gives r = 20 and a major step of 50; a span of 45 gives r = 4.5 and a major step of 10.
  const double g = std::pow(10.0, std::floor(std::log10(span / 4)));
  const double r = span / g;
  if (r >= 15) {
    steps_[0] = 5 * g, steps_[1] = 2.5 * g, steps_[2] = g, steps_[3] = 0.5 * g;
  } else if (r >= 5) {
    steps_[0] = 2 * g, steps_[1] = g, steps_[2] = 0.5 * g, steps_[3] = 0.2 * g;
  } else {
    steps_[0] = g, steps_[1] = 0.5 * g, steps_[2] = 0.2 * g, steps_[3] = 0.1 * g;
  }
  // Gives the steps the sign of top - bottom, so that a loop adding a step runs from bottom
  // towards top on a reversed scale too.
  if (bottom >= top) {
    for (double& s : steps_) s = -s;
  }
}

// Replaces the steps from SetRange, and the next SetRange overwrites them again. They should carry
// the sign of top - bottom, since the label loops derive their count from that quotient.
void CGYAxis::SetTickSteps(double major, double level1, double level2, double finest) {
  steps_[0] = major, steps_[1] = level1, steps_[2] = level2, steps_[3] = finest;
}

// The top row stands for top_ and the last row for bottom_, hence height - 1. With height 101 and
// a scale from 0 to 50, a point 20 rows down gives -50 / 100 * 20 + 50 = 40.
void CGYAxis::PixelToValue(int y, double& value) const {
  const int64_t h = GetHeight() - 1;
  // A single row leaves no distance to divide by.
  if (h == 0) {
    value = top_;
    return;
  }
  value = (bottom_ - top_) / static_cast<double>(h) * static_cast<double>(y - Rect().top) + top_;
}

// The two input statuses are local copies which the conversions rewrite, so the combined status
// can only be worked out after both calls.
void CGYAxis::MinMaxToPixelY(double first, int firstStatus, double second, int secondStatus, int& firstRow,
                             int& secondRow, int& status) const {
  firstRow = ValueToPixelY(first, firstStatus);
  secondRow = ValueToPixelY(second, secondStatus);
  status = (firstStatus != 0 || secondStatus != 0) ? CG_ROW_NONE : CG_ROW_OK;
}

// Turns a value and its status into a row. Above and below are resolved to OK with a row at the
// far end of the 16-bit range; any status left over ends as CG_ROW_NONE with row 0. Status is thus
// both input and output.
int CGYAxis::ConvertToRow(double value, int& status, const CGRect64& r, bool print) const {
  // The rows of the two ends of the scale for the values off it.
  const int above = top_ <= bottom_ ? 32767 : -32768;
  const int below = bottom_ < top_ ? 32767 : -32768;
  int row = 0;
  const bool offScale = value >= CG_LARGEST_FLOAT || value <= -CG_LARGEST_FLOAT;
  // Values at or past the largest float stand for the ends of the scale. On screen this applies
  // only when the status is CG_ROW_NONE; in print it applies whatever the status.
  if ((status == CG_ROW_NONE || print) && offScale) {
    row = value >= CG_LARGEST_FLOAT ? above : below;
    status = CG_ROW_OK;
  } else if (status == CG_ROW_OK) {
    // The height less one puts bottom_ on the last row inside the rectangle instead of one below
    // it.
    row = ClampRow(r.top + CGBoundedPixel(CGValueToPixelY(r.Height() - 1, bottom_, top_, value)));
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
  // Pulls far rows to just outside the area: one row above the top, or the bottom edge. Lines to
  // such points still leave the plot, without huge coordinates.
  if (clamp_) {
    if (row < r.top) row = ClampRow(r.top - 1);
    if (row > r.bottom) row = ClampRow(r.bottom);
  }
  return row;
}

int CGYAxis::ValueToPixelY(double value, int& status) const { return ConvertToRow(value, status, Rect(), false); }

int CGYAxis::ValueToPrintPixelY(double value, int& status) const {
  return ConvertToRow(value, status, PrintRect(), true);
}

void CGYAxis::FormatLabel(double value, CString& out) const {
  out.Format(labelFormat_.c_str(), value);
  CGApplyDecimalSeparator(&out);
  if (exponent_) CGCompactNumberText(&out);
}

// Builds the printf format and the label width in characters. It reads the ends of the scale and
// steps_[0], so it must run again after either changes.
void CGYAxis::UpdateLabelFormat() {
  if (exponent_) {
    int e = 0, width = 5;
    if (IsLinear()) {
      // A zero end has no order of magnitude and drops out; without a span there is nothing to
      // subtract (and no label will be drawn).
      double lt = 0, lb = 0, ls = 0;
      const bool hasTop = FloorLog10(top_, lt), hasBottom = FloorLog10(bottom_, lb);
      double magnitude = 0;
      if (hasTop && hasBottom) {
        magnitude = std::max(lt, lb);
      } else if (hasTop) {
        magnitude = lt;
      } else if (hasBottom) {
        magnitude = lb;
      }
      // Mantissa digits needed to tell neighbouring labels apart: the magnitude of the larger end
      // less that of a quarter span. For 0 to 100 that is 2 - 1 = 1, which gives the format
      // %8.1le.
      if (HasSpan() && FloorLog10((top_ - bottom_) / 4, ls)) e = std::abs(ToInt(magnitude - ls));
      e = std::min(e, 300);
      width = e + 7;
    }
    labelFormat_.Format(u"%%%d.%dle", width, e);
    // Measuring formats real labels with labelFormat_, so the format has to be set first. With no
    // label to measure, the nominal width stands in.
    const int measured = MeasureLabels();
    labelWidth_ = measured > 0 ? measured : width;
    return;
  }
  int digits = 1;
  double magnitude = 0;
  // Digits before the decimal point, at least one. An end of 100 has magnitude 2 and needs 3
  // digits; anything below 10 keeps 1.
  if (FloorLog10(std::max(std::fabs(top_), std::fabs(bottom_)), magnitude) && magnitude + 1 > 1) {
    digits = std::min(ToInt(magnitude) + 1, 310);
  }
  int decimals = 0;
  double stepMagnitude = 0;
  // Decimals come from the major step. For 0 to 0.1 the step is 0.02 with magnitude -2, so there
  // are 2 decimals and the width is 1 + 2 + 1 = 4.
  if (FloorLog10(steps_[0], stepMagnitude) && stepMagnitude < 0) decimals = std::min(-ToInt(stepMagnitude), 300);
  int width = digits;
  if (decimals > 0) width += decimals + 1;
  if (bottom_ < 0 || top_ < 0) width += 1;
  labelFormat_.Format(u"%%%d.%dlf", width, decimals);
  labelWidth_ = width;
}

// Returns the length in characters of the longest label that falls on the axis, after the decimal
// separator and the shortening of exponents are applied. It returns 0 when the scale cannot be
// labelled or would need too many labels.
int CGYAxis::MeasureLabels() const {
  int widest = 0;
  CString text;
  const int64_t height = GetHeight();
  if (IsLinear()) {
    const double major = steps_[0];
    if (!HasSpan() || !(major != 0) || !std::isfinite(major)) return 0;
    const double count = std::ceil((top_ - bottom_) / major) + 1;
    if (!(count >= 0) || count > kMaxLabels) return 0;
    // Starts at a multiple of the step at or before bottom_, so labels land on round values; those
    // off the axis are skipped below.
    const double first = std::floor(bottom_ / major) * major;
    for (int64_t i = 0; i <= static_cast<int64_t>(count); ++i) {
      const double v = first + static_cast<double>(i) * major;
      const int64_t row = CGValueToPixelY(height, bottom_, top_, v);
      if (row < 0 || row > height) continue;
      FormatLabel(v, text);
      widest = std::max(widest, text.GetLength());
    }
    return widest;
  }
  // A logarithmic scale needs both ends above zero.
  if (!(bottom_ > 0) || !(top_ > 0) || !HasSpan()) return 0;
  const double lb = std::log10(bottom_), lt = std::log10(top_);
  const double from = std::floor(std::min(lb, lt)), to = std::ceil(std::max(lb, lt));
  if (to - from > kMaxLabels) return 0;
  for (double k = from; k <= to; k += 1) {
    // Each decade is labelled at 1, 2 and 5, the same values DrawLogGrid uses for its lines.
    for (double m : {1.0, 2.0, 5.0}) {
      const double v = m * std::pow(10.0, k);
      const int64_t row = CGValueToPixelY(height - 1, lb, lt, std::log10(v));
      if (row < 0 || row > height - 1) continue;
      FormatLabel(v, text);
      widest = std::max(widest, text.GetLength());
    }
  }
  return widest;
}

// Tries the texts from the longest to the shortest and returns the first that fits the width:
// number prefix, caption and title, then caption and title, then the caption alone. The result is
// empty when none fits or there is no DC.
void CGYAxis::GetFittedTitle(CDC* dc, int width, CGFont* font, CString& out) const {
  CString prefix;
  if (g_axisNumbering) prefix.Format(u"W%02d:", GetIndexOfKind(&CGYAxis::kClassDesc) + 1);
  CString candidates[3];
  int count = 0;
  candidates[count] = prefix + caption_;
  if (!title_.IsEmpty()) candidates[count] += CString(u" ") + title_;
  ++count;
  if (!title_.IsEmpty()) candidates[count++] = caption_ + CString(u" ") + title_;
  candidates[count++] = caption_;
  out.Empty();
  if (!dc) return;
  draw::Selection<CFont> selection(dc, CGFont::GetFont(font));
  for (int i = 0; i < count; ++i) {
    // Extents depend on the selected font, which is why it is selected before this loop.
    if (dc->GetTextExtent(candidates[i]).cx <= width) {
      out = candidates[i];
      return;
    }
  }
}

// Labels at the two ends of the scale stick out by half a text height, so the rectangle grows by
// that and one spare pixel above and below.
void CGYAxis::GetFloatingRect(const RECT& in, RECT& out) const {
  const int grow = fontSize_ / 2 + 1;
  out = in;
  out.top -= grow;
  out.bottom += grow;
}

void CGYAxis::SetLogFont(const LOGFONTW& logFont) {
  fontSize_ = logFont.lfHeight;
  titleFont_ = CGGetFontByFace(logFont.lfFaceName, logFont.lfHeight, 0, 900);
}

// The format depends on this setting, so it is rebuilt at once.
void CGYAxis::SetExponentFormat(int exponent) {
  exponent_ = exponent;
  UpdateLabelFormat();
}

void CGYAxis::ScalePrintLayout(int scale) {
  CGAxis::ScalePrintLayout(scale);
  const int height = GetPrintFontFollowsScreen() ? scale * fontSize_ : GetPrintFontSize();
  printTitleFont_ = CGGetFont(height, 0, 900);
}

void CGDrawSignedGridLines(CDC* dc, int x1, int top, int x2, int bottom, double bottomValue, double topValue,
                           double step, int penStyle, COLORREF color) {
  // The framework's grid runs upward from a smaller bottom value with a positive step; a
  // reversed scale is the same set of rows for the negated values.
  if (step < 0) {
    CGDrawGridLines(dc, x1, top, x2, bottom, -bottomValue, -topValue, -step, penStyle, color);
  } else {
    CGDrawGridLines(dc, x1, top, x2, bottom, bottomValue, topValue, step, penStyle, color);
  }
}

// Level 0 is the coarsest step and 3 the finest. On a logarithmic scale the level is only checked
// for range, as DrawLogGrid picks its own density.
void CGYAxis::DrawGridAtLevel(CDC* dc, int level, int from, int to, COLORREF color) {
  if (GetHeight() == 0 || level < 0 || level > 3 || !HasSpan()) return;
  RECT r;
  GetRectInRoot(&r);
  if (!IsLinear()) {
    // The logarithm exists only for ends above zero; otherwise no grid is drawn.
    if (bottom_ > 0 && top_ > 0) {
      DrawLogGrid(dc, from, r.top, to, r.bottom - 1, std::log10(bottom_), std::log10(top_), color, font_);
    }
    return;
  }
  CGDrawSignedGridLines(dc, from, r.top, to, r.bottom - 1, bottom_, top_, steps_[level], PS_SOLID, color);
}

void CGYAxis::DrawGrid(CDC* dc, int from, int to, COLORREF color) { DrawGridAtLevel(dc, labelLevel_, from, to, color); }

// Repeats DrawGridAtLevel with the print rectangle and print font, and with dotted lines on a
// linear scale.
void CGYAxis::PrintGridAtLevel(CDC* dc, int level, int from, int to, COLORREF color) {
  if (GetPrintHeight() == 0 || level < 0 || level > 3 || !HasSpan()) return;
  RECT r;
  GetPrintRectInRoot(&r);
  if (!IsLinear()) {
    if (bottom_ > 0 && top_ > 0) {
      DrawLogGrid(dc, from, r.top, to, r.bottom - 1, std::log10(bottom_), std::log10(top_), color, printFont_);
    }
    return;
  }
  CGDrawSignedGridLines(dc, from, r.top, to, r.bottom - 1, bottom_, top_, steps_[level], PS_DOT, color);
}

void CGYAxis::PrintGrid(CDC* dc, int from, int to, COLORREF color) {
  PrintGridAtLevel(dc, labelLevel_, from, to, color);
}

// Writes a label at each multiple of the step that falls inside the area and does not collide with
// the one before. Alignment 1 puts the text to the right of x, any other value to its left.
void CGYAxis::DrawLabels(CDC* dc, int x, int top, int height, double bottom, double topValue, double step,
                         int alignment, COLORREF color, CGFont* font, const CString& format) const {
  if (!dc || !(step != 0) || !std::isfinite(step) || !std::isfinite(bottom) || !std::isfinite(topValue) ||
      bottom == topValue) {
    return;
  }
  // Two extra labels make up for starting at or before bottom. From 5 to 100 with step 20 the
  // count is 5 + 2 = 7, so the loop tries 0 to 120 and the row test drops those off the scale.
  const double count = std::ceil((topValue - bottom) / step) + 2;
  if (!(count >= 0) || count > kMaxLabels) return;
  draw::Selection<CFont> selection(dc, CGFont::GetFont(font));
  TEXTMETRICW tm{};
  dc->GetTextMetrics(&tm);
  const int textHeight = tm.tmHeight;
  const uint32_t align = alignment == 1 ? TA_BOTTOM : (TA_BOTTOM | TA_RIGHT);
  const double first = std::floor(bottom / step) * step;
  int64_t previous = -100;
  CString text;
  for (int64_t i = 0; i < static_cast<int64_t>(count); ++i) {
    const double v = first + static_cast<double>(i) * step;
    const int64_t row = top + CGBoundedPixel(CGValueToPixelY(height - 1, bottom, topValue, v));
    if (row < top || row > top + height - 1) continue;
    // The text is aligned by its bottom edge, so half a text height below the row centres it on
    // the row.
    const int64_t baseline = row + textHeight / 2;
    // Labels closer than one text height would overlap, so the later one is left out.
    if (std::llabs(baseline - previous) < textHeight) continue;
    text.Format(format.c_str(), v);
    CGApplyDecimalSeparator(&text);
    if (exponent_) CGCompactNumberText(&text);
    CGDrawTextAt(dc, x, static_cast<int>(baseline), align, color, nullptr, text);
    previous = baseline;
  }
}

// Draws lines at the powers of ten and, where there is room, at 2 and 5 times each. The ends
// arrive as logarithms already.
void CGYAxis::DrawLogGrid(CDC* dc, int x1, int top, int x2, int bottom, double logBottom, double logTop, COLORREF color,
                          CGFont* font) const {
  if (!dc || !std::isfinite(logBottom) || !std::isfinite(logTop) || logBottom == logTop) return;
  const double from = std::floor(std::min(logBottom, logTop)), to = std::ceil(std::max(logBottom, logTop));
  const double decades = std::max(1.0, to - from);
  // More decades than pixel rows would merge into a solid block, so nothing is drawn.
  if (decades > std::max(1, bottom - top)) return;
  int textHeight = std::abs(CGFont::GetHeight(font));
  {
    draw::Selection<CFont> selection(dc, CGFont::GetFont(font));
    TEXTMETRICW tm{};
    if (dc->GetTextMetrics(&tm)) textHeight = tm.tmHeight;
  }
  const double perDecade = static_cast<double>(bottom - top) / decades;
  // The lines at 2 and 5 need three text heights per decade. With 300 pixels over 3 decades, a
  // text height of 33 still gets them (99 <= 100) and 34 does not.
  const bool fine = 3.0 * textHeight <= perDecade;
  CPen pen;
  CGCreatePen(1, color, &pen);
  draw::Selection<CPen> penSelection(dc, &pen);
  for (double k = from; k <= to; k += 1) {
    for (double m : {1.0, 2.0, 5.0}) {
      if (!fine && m != 1.0) break;
      const double v = m * std::pow(10.0, k);
      const int64_t y = top + CGBoundedPixel(CGValueToPixelY(bottom - top, logBottom, logTop, std::log10(v)));
      if (y < top) break;
      if (y > bottom) continue;
      dc->MoveTo(x1, static_cast<int>(y));
      dc->LineTo(x2, static_cast<int>(y));
    }
  }
}

void CGYAxis::PrintTitle(CDC* dc, COLORREF color) {
  if (!dc) return;
  RECT r;
  GetPrintRectInRoot(&r);
  int textHeight = 0;
  {
    draw::Selection<CFont> selection(dc, CGFont::GetFont(printFont_));
    TEXTMETRICW tm{};
    dc->GetTextMetrics(&tm);
    textHeight = tm.tmHeight;
  }
  CString title;
  // The title runs along the axis, so its length is limited by the printed height, plus one text
  // height of overhang.
  GetFittedTitle(dc, (r.bottom - r.top) + textHeight, printTitleFont_, title);
  if (title.IsEmpty()) return;
  const int k = CGGetPrintScale();
  // Moves left past the labels, counting half a text height per label character. With k = 3, text
  // height 20 and labelWidth_ = 4 that is 6 + 40 = 46 pixels left of the axis.
  const int x = r.left - 2 * k - textHeight * labelWidth_ / 2;
  const int y = (r.top + r.bottom) / 2;
  CGDrawTextAt(dc, x, y, TA_BOTTOM | TA_CENTER, color, printTitleFont_, title);
}

void CGYAxis::PrintDraw(CDC* dc, CPrintInfo* info) {
  if (!dc) return;
  const COLORREF color = GetPrintColor();
  RECT r;
  GetPrintRectInRoot(&r);
  const int height = r.bottom - r.top;
  // Labels and ticks are printed for a linear scale only; the axis line and title below come out
  // in either case.
  if (HasSpan() && IsLinear()) {
    DrawLabels(dc, r.left, r.top, height, bottom_, top_, steps_[0], 0, color, printFont_, labelFormat_);
    CGDrawSignedGridLines(dc, r.left, r.top, r.right, r.bottom - 1, bottom_, top_, steps_[0], PS_SOLID, color);
  }
  CGDrawLine(dc, r.right - 1, r.top, r.right - 1, r.bottom, 1, color);
  PrintTitle(dc, color);
}

// ---- Dragging

void CGYAxis::SetDragCursors(uint32_t hover, uint32_t dragging, uint32_t overTarget) {
  g_hoverCursor = hover;
  g_draggingCursor = dragging;
  g_targetCursor = overTarget;
}

void CGYAxis::SetAxisNumbering(int on) { g_axisNumbering = on; }

void CGYAxis::DrawFloating(CDC* dc) {
  if (!dc) return;
  const RECT r = ClipToRECT(CGGetDragRect());
  RECT shadow = r;
  OffsetRect(&shadow, 1, 1);
  // The black shadow goes first so that the coloured image, one pixel up and to the left, covers
  // it.
  DrawFloatingImage(dc, shadow, CG_BLACK);
  DrawFloatingImage(dc, r, color_);
}

void CGYAxis::DrawDragImage(CDC* dc, int overTarget) { DrawFloating(dc); }

// Restores the area under the floating image from the back buffer. It works from the current drag
// rectangle, so it must run before that rectangle moves.
void CGYAxis::EraseDragImage(CDC* dc) {
  const RECT r = ClipToRECT(CGGetDragRect());
  RECT grown;
  // Matches what was painted: the label overhang, and one pixel right and down for the shadow.
  GetFloatingRect(r, grown);
  grown.right += 1;
  grown.bottom += 1;  // the shadow
  CGCopyBackToWindow(this, grown);
}

void CGYAxis::MoveFloatingImage(CDC* window, int64_t dx, int64_t dy) {
  // Erase, move, draw: changing the rectangle first would leave the old image on screen.
  EraseDragImage(window);
  CGRect64 r = CGGetDragRect();
  r.OffsetRect(CGPoint64(dx, dy));
  CGSetDragRect(r);
  DrawFloating(window);
}

void CGYAxis::OnMouseEnter(const CGPoint64& point) {
  if (HasEffectiveState(CG_STATE_ACTIVE) && g_hoverCursor) CGSetCursor(this, g_hoverCursor);
  CGPrimitive::OnMouseEnter(point);
}

void CGYAxis::OnMouseLeave(const CGPoint64& point) {
  CGPrimitive::OnMouseLeave(point);
  CGSetSystemCursor(this, IDC_ARROW);
}

// Starts a drag: stores the pointer position and the axis's own rectangle as shared drag state,
// which the move and release handlers carry on from.
void CGYAxis::OnLButtonDown(uint32_t flags, const CGPoint64& point) {
  if (g_draggingCursor) CGSetCursor(this, g_draggingCursor);
  CGSetDragPoint(point);
  CGRect64 r;
  GetRectInRoot(&r);
  CGSetDragRect(r);
  DrawFloating(CGGetWindowDC(this));
}

void CGYAxis::OnMouseMove(uint32_t flags, const CGPoint64& point) {
  CGPrimitive* target = CGFindDropTargetAt(this, point);
  if (g_targetCursor && g_draggingCursor) CGSetCursor(this, target ? g_targetCursor : g_draggingCursor);
  const CGPoint64 last = CGGetDragPoint();
  MoveFloatingImage(CGGetWindowDC(this), point.x - last.x, point.y - last.y);
  // Each move is measured from the previous point, so that point is updated only after the
  // distance has been used.
  CGSetDragPoint(point);
}

// Moves the drag rectangle home in at most 16 steps, calling redraw after each with the rectangle
// it has just left.
void CGSlideBack(const CGRect64& home, void (*redraw)(CGPrimitive* element, const CGRect64& from),
                 CGPrimitive* element) {
  for (int n = 16; n >= 1; --n) {
    const CGRect64 current = CGGetDragRect();
    if (current.left == home.left && current.top == home.top) break;
    CGRect64 next = current;
    // Takes 1/n of the distance still left, which makes the steps nearly equal: 160 pixels go in
    // steps of 10. The last pass divides by 1 and so lands exactly on home, whatever earlier
    // divisions rounded off.
    next.OffsetRect(CGPoint64((home.left - current.left) / n, (home.top - current.top) / n));
    CGSetDragRect(next);
    redraw(element, current);
    CGGraphSleep(15);
  }
}

// Ends the drag. Over a target the image is erased before the drop is handed over; elsewhere the
// axis slides back to its place.
void CGYAxis::OnLButtonUp(uint32_t flags, const CGPoint64& point) {
  if (g_hoverCursor) CGSetCursor(this, g_hoverCursor);
  CDC* window = CGGetWindowDC(this);
  if (CGPrimitive* target = CGFindDropTargetAt(this, point)) {
    EraseDragImage(window);
    target->AcceptDrop(this);
    target->EndDrop();
  } else {
    CGRect64 home;
    GetRectInRoot(&home);
    CGSlideBack(
        home,
        [](CGPrimitive* element, const CGRect64& from) {
          auto* axis = static_cast<CGYAxis*>(element);
          const CGRect64 to = CGGetDragRect();
          // EraseDragImage reads the shared rectangle, which already holds the new position. It is
          // set back to the old one for the erase, then restored for drawing.
          CGSetDragRect(from);
          axis->EraseDragImage(CGGetWindowDC(axis));
          CGSetDragRect(to);
          axis->DrawFloating(CGGetWindowDC(axis));
        },
        this);
    // The slide ends with the floating image drawn at home, so it still has to be removed.
    EraseDragImage(window);
  }
  CGSetSystemCursor(this, IDC_ARROW);
}

}  // namespace ost
