/*
 * Draws one channel's curve into its parent, on screen and on paper, from the samples in an
 * attached buffer. On screen the buffer's own mode picks polyline, bars or columns, so the buffer
 * must be filled before drawing; on paper the form is chosen afresh from the seconds per printed
 * column. The time axis turns times into x and the value axis turns values and statuses into rows,
 * a non-zero result status meaning that nothing is drawn there. The two polyline routines collect
 * points in one file-wide batch, so they must not overlap: each empties it at its start and end.
 * Without a buffer the queries give neutral results or leave their outputs alone.
 */
#include "graph/engine/NgGraphData.h"

#include <algorithm>
#include <cmath>

#include "graph/GraphDraw.h"
#include "graph/engine/NgDataBuff.h"
#include "graph/engine/NgDataManager.h"
#include "graph/engine/NgGraphScreen.h"
#include "graph/engine/NgTAxisIF.h"
#include "graph/engine/NgYAxis.h"
#include "ui/framework/Draw.h"

namespace ost {

namespace {

// x stays 64-bit because a sample time far outside the view can map beyond the int range; it is
// cut or clamped only when device points are built.
struct LinePoint {
  int64_t x;
  int y;
};

// The shared batch, and the device points one batch turns into (a step line has up to three
// corners a point, a cut line up to two points a segment).
LinePoint gBatch[kNgLineBatch];
int gCount = 0;
// A step path of n points writes at most 1 + 3(n - 1) entries and a cut line at most 2(n - 1), so
// the array holds as long as gCount never exceeds kNgLineBatch.
POINT gOut[3 * kNgLineBatch + 4];
int64_t gBatches = 0;

// Bounds the printed column loop and keeps the conversion from double to int64_t in range.
constexpr int64_t kMaxPrintColumns = int64_t{1} << 20;

bool PositiveFinite(double x) { return std::isfinite(x) && x > 0.0; }
bool Drawable(int status) { return status == CG_SAMPLE_VALID || status == CG_SAMPLE_OVER || status == CG_SAMPLE_UNDER; }
// The top four bits are the status of a value, or of the minimum in a min/max pair; the next four
// are the maximum's. The word 0x6000 gives 6 here and 0 from MaxStatus, 0x0600 the reverse.
int ValueStatus(uint16_t word) { return (word >> 12) & 15; }
int MaxStatus(uint16_t word) { return (word >> 8) & 15; }

// The segment a-b cut to the drawing limit in x, in double; false when nothing of it is left.
bool CutSegment(const LinePoint& a, const LinePoint& b, POINT& p, POINT& q) {
  const double limit = static_cast<double>(kNgDrawLimit);
  double x1 = static_cast<double>(a.x), y1 = a.y, x2 = static_cast<double>(b.x), y2 = b.y;
  if ((x1 < -limit && x2 < -limit) || (x1 > limit && x2 > limit)) return false;
  // Slides an outside end along the segment to the limit. An end 100 left of the limit at y 0,
  // with the other end 100 right of it at y 50, becomes y = 0 + 50 * 100 / 200 = 25. The division
  // cannot be by zero: segments with both ends beyond the same limit have already been refused.
  auto cut = [&](double& x, double& y, double ox, double oy) {
    const double bound = x < -limit ? -limit : limit;
    y = y + (oy - y) * (bound - x) / (ox - x);
    x = bound;
  };
  if (x1 < -limit || x1 > limit) cut(x1, y1, x2, y2);
  // The first end may already be cut, but it still lies on the same line, so the slope used here
  // is unchanged.
  if (x2 < -limit || x2 > limit) cut(x2, y2, x1, y1);
  p = POINT{static_cast<int>(x1), static_cast<int>(std::lround(y1))};
  q = POINT{static_cast<int>(x2), static_cast<int>(std::lround(y2))};
  return true;
}

int LinePath() {
  int n = 0;
  for (int i = 0; i + 1 < gCount; ++i) {
    POINT p, q;
    if (!CutSegment(gBatch[i], gBatch[i + 1], p, q)) continue;
    // Adjoining segments share a point; it is written once, unless cutting has moved the two ends
    // apart.
    if (n == 0 || gOut[n - 1].x != p.x || gOut[n - 1].y != p.y) gOut[n++] = p;
    gOut[n++] = q;
  }
  return n;
}

// Steps: at every change of y the line runs flat to the midpoint between the two samples,
// straight up or down there, and on to the new sample. Every segment is horizontal or
// vertical, so clamping x keeps the shape.
int StepPath() {
  int n = 0;
  auto add = [&](int64_t x, int y) {
    const POINT p{NgClampX(x), y};
    if (n == 0 || gOut[n - 1].x != p.x || gOut[n - 1].y != p.y) gOut[n++] = p;
  };
  add(gBatch[0].x, gBatch[0].y);
  int runY = gBatch[0].y;
  int runStart = 0;
  for (int j = 1; j < gCount; ++j) {
    const LinePoint& p = gBatch[j];
    // A point on the current level adds no corner, so a long flat run costs nothing. The points
    // (10,5), (20,5), (31,9) become (10,5), (25,5), (25,9), (31,9).
    if (p.y == runY) continue;
    const LinePoint& prev = gBatch[j - 1];
    // Halving before adding keeps the sum of two large coordinates from overflowing; the
    // remainders restore the lost half. 20 and 31 give 10 + 15 + 0 = 25, 21 and 31 give 10 + 15 +
    // 1 = 26.
    const int64_t mid = prev.x / 2 + p.x / 2 + ((prev.x % 2) + (p.x % 2)) / 2;
    add(mid, runY);
    add(mid, p.y);
    add(p.x, p.y);
    runY = p.y;
    runStart = j;
  }
  // A flat run at the end has produced no corner yet, so its last point is added here; if the last
  // point was itself a change, it is already in the path.
  if (runStart != gCount - 1) add(gBatch[gCount - 1].x, gBatch[gCount - 1].y);
  return n;
}

// Draws the batch, then the last point's own pixel. A full batch keeps its last point as the
// first of the next one; any other is emptied.
void FlushBatch(CDC* dc, bool steps) {
  // Callers flush at every undrawable sample, so several gaps in a row arrive here with nothing to
  // draw.
  if (gCount <= 0) return;
  ++gBatches;
  if (gCount >= 2) {
    const int n = steps ? StepPath() : LinePath();
    if (n >= 2) CGGraphPolyline(dc, gOut, n);
  }
  // GDI lines leave out their end pixel, so it is drawn separately as a line one row long. This is
  // also what makes a lone sample between two gaps visible.
  const LinePoint& last = gBatch[gCount - 1];
  if (last.x >= -kNgDrawLimit && last.x <= kNgDrawLimit) {
    dc->MoveTo(static_cast<int>(last.x), last.y);
    dc->LineTo(static_cast<int>(last.x), last.y + 1);
  }
  // Carrying the last point over joins the next batch to this one. A flush at a gap always finds a
  // batch that is not full, because a full one is flushed right after its last append, so no line
  // is carried across missing data.
  if (gCount >= kNgLineBatch) {
    gBatch[0] = gBatch[gCount - 1];
    gCount = 1;
  } else {
    gCount = 0;
  }
}

void Append(int64_t x, int y) {
  // Samples that fall on the same pixel as the previous one add nothing to the line and would only
  // fill the batch.
  if (gCount > 0 && gBatch[gCount - 1].x == x && gBatch[gCount - 1].y == y) return;
  gBatch[gCount++] = LinePoint{x, y};
}

// A printed row of a value with the logarithmic scale's own refusal: only statuses 0 and 6 map.
int PrintRowChecked(const CGNgYAxis* axis, double value, int status, int& statusOut) {
  if (axis->GetScaleKind() == kNgScaleLog && status != CG_SAMPLE_VALID && status != CG_SAMPLE_OVER) {
    statusOut = CG_SAMPLE_NO_DATA;
    return 0;
  }
  statusOut = status;
  return axis->ValueToPrintPixelY(value, statusOut);
}

// A bar's rows: clamped, ordered, widened by the pen.
RECT BarRect(int64_t left, int64_t right, int first, int second, int low, int high, int half) {
  // Clamping first keeps the widening below from overflowing. The bottom is exclusive: rows 40 and
  // 60 with half 1 give 40 to 61, which fills rows 40 to 60, and two equal rows still give a bar
  // one row high.
  first = std::clamp(first, low, high);
  second = std::clamp(second, low, high);
  const int lo = std::min(first, second), hi = std::max(first, second);
  return RECT{NgClampX(left), lo - half + 1, NgClampX(right), hi + half};
}

class PenScope {
 public:
  PenScope(CDC* dc, int width, COLORREF color) : dc_(dc), pen_(PS_SOLID, std::max(width, 1), color) {
    old_ = dc_->SelectObject(&pen_);
  }
  // The old pen goes back before the member pen_ is destroyed, since a GDI pen must not be deleted
  // while it is selected in a device context.
  ~PenScope() { dc_->SelectObject(old_); }
  PenScope(const PenScope&) = delete;
  PenScope& operator=(const PenScope&) = delete;

 private:
  CDC* dc_;
  CPen pen_;
  CPen* old_;
};

}  // namespace

// Counts the non-empty flushes of all painters together, screen and paper, since the last reset.
int64_t CGNgGraphData::GetBatchCount() { return gBatches; }
void CGNgGraphData::ResetBatchCount() { gBatches = 0; }

CGNgGraphData::CGNgGraphData(CGCore* parent, int id, uint32_t state, int lineWidth)
    : CGGraphData(parent, id, state, lineWidth, nullptr, nullptr, nullptr, CG_WHITE) {}

// The result can be null, so callers test it before they map anything.
CGNgYAxis* CGNgGraphData::GetNgValueAxis() const { return CGCast<CGNgYAxis>(GetValueAxis()); }

void CGNgGraphData::ApplyDisplayState(const SNgChannelDisplayState& state) {
  SetLineColor(state.colour);
  SetState(state.shown ? CG_STATE_ACTIVE : 0);
}

int CGNgGraphData::GetDataKind() const { return buffer_ ? buffer_->GetDataKind() : 0; }
double CGNgGraphData::GetSampleInterval() const { return buffer_ ? buffer_->GetSampleInterval() : 1.0; }
int64_t CGNgGraphData::CountSamplesBetween(const SPreciseTime& from, const SPreciseTime& to) const {
  if (!buffer_) return 0;
  // The two times may come in either order; the buffer is asked with the earlier one first.
  return PreciseTimeLess(to, from) ? buffer_->CountSamplesBetween(to, from) : buffer_->CountSamplesBetween(from, to);
}
bool CGNgGraphData::IsStepLine() const { return buffer_ && buffer_->IsStepLine(); }
int CGNgGraphData::GetSampleCount() const { return buffer_ ? buffer_->GetSampleCount() : 0; }
// Without a buffer value and word keep what the caller put in them, so they should be preset to a
// no-data state. The other sample queries below behave the same way.
void CGNgGraphData::GetValueAt(const SPreciseTime& time, const SPreciseTime& from, const SPreciseTime& to,
                               double& value, uint16_t& word) const {
  if (buffer_) buffer_->GetValueAt(time, from, to, value, word);
}
void CGNgGraphData::GetMinMaxAt(const SPreciseTime& time, const SPreciseTime& from, const SPreciseTime& to,
                                double& minimum, double& maximum, uint16_t& word) const {
  if (buffer_) buffer_->GetMinMaxAt(time, from, to, minimum, maximum, word);
}
void CGNgGraphData::GetValueExact(const SPreciseTime& time, double& value, uint16_t& word) const {
  if (buffer_) buffer_->GetValueExact(time, value, word);
}
void CGNgGraphData::GetMinMaxExact(const SPreciseTime& time, double& minimum, double& maximum, uint16_t& word) const {
  if (buffer_) buffer_->GetMinMaxExact(time, minimum, maximum, word);
}
void CGNgGraphData::GetValueNearest(const SPreciseTime& time, SPreciseTime& sampleTime, double& value,
                                    uint16_t& word) const {
  if (buffer_) buffer_->GetValueNearest(time, sampleTime, value, word);
}
void CGNgGraphData::GetMinMaxNearest(const SPreciseTime& time, SPreciseTime& sampleTime, double& minimum,
                                     double& maximum, uint16_t& word) const {
  if (buffer_) buffer_->GetMinMaxNearest(time, sampleTime, minimum, maximum, word);
}
void CGNgGraphData::GetRangeMinMax(const SPreciseTime& from, const SPreciseTime& to, double& minimum, double& maximum,
                                   uint16_t& word) const {
  if (buffer_) buffer_->GetRangeMinMax(from, to, minimum, maximum, word);
}
void CGNgGraphData::GetPrintRange(SPreciseTime& start, SPreciseTime& end) const {
  if (timeAxis_) timeAxis_->GetPrintRange(start, end);
}
int CGNgGraphData::GetScaleKind() const {
  const CGNgYAxis* axis = GetNgValueAxis();
  return axis ? axis->GetScaleKind() : 0;
}

// The row counts only when statusOut is 0. Without a value axis the row is 0 and the status says
// no data.
int CGNgGraphData::ValueToRow(double value, int status, int& statusOut, bool paper) const {
  const CGNgYAxis* axis = GetNgValueAxis();
  if (!axis) {
    statusOut = CG_SAMPLE_NO_DATA;
    return 0;
  }
  return paper ? PrintRowChecked(axis, value, status, statusOut) : axis->ValueToYChecked(value, status, statusOut);
}

// Maps both ends of a bar, then limits them to one plot height above and below the axis's parent.
// The limiting is skipped when that parent is not a CGPrimitive.
void CGNgGraphData::MinMaxToRows(double minimum, int minimumStatus, double maximum, int maximumStatus, int& first,
                                 int& second, int& statusOut, bool paper) const {
  first = second = 0;
  const CGNgYAxis* axis = GetNgValueAxis();
  if (!axis) {
    statusOut = CG_SAMPLE_NO_DATA;
    return;
  }
  if (paper) {
    axis->ValuePairToPrintY(minimum, minimumStatus, maximum, maximumStatus, first, second, statusOut);
  } else {
    axis->MinMaxToPixelY(minimum, minimumStatus, maximum, maximumStatus, first, second, statusOut);
  }
  const CGPrimitive* parent = CGCast<CGPrimitive>(axis->GetParent());
  if (!parent) return;
  CGRect64 r;
  if (paper) {
    parent->GetPrintRectInRoot(&r);
  } else {
    parent->GetRectInRoot(&r);
  }
  // With top 100 and bottom 500, h is 400 and rows are held between -300 and 900: a bar that
  // leaves the plot still runs past its edge, but by a bounded distance.
  const int64_t h = r.bottom - r.top;
  first = NgClampToInt(first, r.top - h, r.bottom + h);
  second = NgClampToInt(second, r.top - h, r.bottom + h);
}

// ---- Geometry

void CGNgGraphData::GetVisibleRect(RECT* out) const {
  *out = RECT{};
  if (IDataClipRectCalculator* calculator = NgClipCalculatorOf(GetParent()))
    calculator->CalcDataClipRect(*out, timeAxis_);
}

void CGNgGraphData::GetVisiblePrintRect(RECT* out) const {
  if (const CGPrimitive* parent = ParentElement()) {
    parent->GetVisiblePrintRect(out);
    return;
  }
  CGPrimitive::GetVisiblePrintRect(out);
}

void CGNgGraphData::Layout() {
  const CGPrimitive* parent = ParentElement();
  SetPosSize(0, 0, parent ? parent->GetWidth() : 0, parent ? parent->GetHeight() : 0);
}

// The size is copied from the parent's print size and not worked out from scale, so the parent has
// to be scaled for paper first.
void CGNgGraphData::ScalePrintLayout(int scale) {
  const CGPrimitive* parent = ParentElement();
  SetPrintPosSize(0, 0, parent ? parent->GetPrintWidth() : 0, parent ? parent->GetPrintHeight() : 0);
}

COLORREF CGNgGraphData::GetPrintColor() const { return CGIsColorPrint() ? GetForeColor() : CG_BLACK; }

// ---- Screen

void CGNgGraphData::GetVisibleRange(SPreciseTime& start, SPreciseTime& end) const {
  if (timeAxis_) timeAxis_->GetVisibleRange(start, end);
}

void CGNgGraphData::Draw(CDC* dc) {
  if (!timeAxis_) return;
  SPreciseTime start, end;
  timeAxis_->GetVisibleRange(start, end);
  DrawData(dc, start, end);
}

// The range arguments are not read here: positions follow from the buffer's own first point time
// and step.
void CGNgGraphData::DrawData(CDC* dc, const SPreciseTime& start, const SPreciseTime& end) {
  CGNgYAxis* axis = GetNgValueAxis();
  if (!dc || !buffer_ || !timeAxis_ || !axis) return;
  // The buffer was filled for the visible range; it is drawn in the form it holds.
  switch (buffer_->GetMode()) {
    case kNgModeValue: DrawPolyline(dc, axis); break;
    case kNgModeMinMax: DrawBars(dc, axis); break;
    case kNgModeColumn: DrawColumns(dc, axis); break;
    default: break;
  }
}

void CGNgGraphData::DrawPolyline(CDC* dc, CGNgYAxis* axis) {
  const double e = buffer_->GetStep();
  if (!PositiveFinite(e)) return;
  const int64_t count = std::min<int64_t>(buffer_->GetPointCount(), kNgBufferPoints);
  const SPreciseTime first = buffer_->GetFirstPointTime();
  const bool steps = IsStepLine();
  PenScope pen(dc, GetLineWidth(), GetForeColor());
  // The batch is shared, so nothing from an earlier curve may be left in it.
  gCount = 0;
  for (int64_t i = 0; i < count; ++i) {
    double value = 0.0;
    uint16_t word = kNgNoValueWord;
    buffer_->GetValue(i, &value, &word);
    const int vs = ValueStatus(word);
    // A sample without a drawable status ends the line: good samples 0 to 4, a bad 5 and good 6 to
    // 9 give two separate lines. A value refused by the axis below has the same effect.
    if (!Drawable(vs)) {
      FlushBatch(dc, steps);
      continue;
    }
    int statusOut = 0;
    const int y = axis->ValueToYChecked(value, vs, statusOut);
    if (statusOut != 0) {
      FlushBatch(dc, steps);
      continue;
    }
    // Each time is computed from the first point and the index; adding the step again and again
    // would let rounding errors build up along the curve.
    const int64_t x = timeAxis_->PreciseTimeToRootX(PreciseTimeAddSeconds(first, static_cast<double>(i) * e));
    // The upper bound is 32766 because FlushBatch draws to y + 1, which then still fits in 16
    // bits.
    Append(x, std::clamp(y, -32767, 32766));
    if (gCount >= kNgLineBatch || i == count - 1) FlushBatch(dc, steps);
  }
  // Whatever is left is the carried-over end of a full batch, already drawn.
  gCount = 0;
}

void CGNgGraphData::DrawBars(CDC* dc, CGNgYAxis* axis) {
  const double e = buffer_->GetStep();
  if (!PositiveFinite(e)) return;
  const int64_t count = std::min<int64_t>(buffer_->GetPointCount(), kNgBufferPoints);
  const SPreciseTime first = buffer_->GetFirstPointTime();
  const int half = (GetLineWidth() + 1) / 2;
  const COLORREF color = GetForeColor();
  RECT clip{};
  const bool clipped = dc->GetClipBox(&clip) != NULLREGION && !IsRectEmpty(clip);
  // Each bar reaches back to the previous point's x, so the first one needs the position one step
  // before the buffer's first point.
  int64_t previousRight = timeAxis_->PreciseTimeToRootX(PreciseTimeSubSeconds(first, e));
  for (int64_t i = 0; i < count; ++i) {
    const int64_t left = previousRight;
    const int64_t x = timeAxis_->PreciseTimeToRootX(PreciseTimeAddSeconds(first, static_cast<double>(i) * e));
    // This must happen before any of the skips below; otherwise the bar after a skipped one would
    // stretch back across the gap.
    previousRight = x;
    if (clipped && (x + half < clip.left - 1 || left > clip.right)) continue;
    double minimum = 0.0, maximum = 0.0;
    uint16_t word = kNgNoMinMaxWord;
    buffer_->GetMinMax(i, &minimum, &maximum, &word);
    int a = 0, b = 0, status = 0;
    axis->MinMaxToPixelY(minimum, ValueStatus(word), maximum, MaxStatus(word), a, b, status);
    if (status != 0) continue;
    // When two points share a pixel column the bar would have only its pen half as width, so its
    // left edge is moved out by one pixel: left and x at 100 with half 1 fill 99 and 100.
    dc->FillSolidRect(BarRect(left == x ? left - 1 : left, NgSaturatingAdd(x, half), a, b, -8192, 8191, half), color);
  }
}

// Point i is pixel column i from the time axis's left edge. No time is mapped, so the buffer must
// hold one point for each pixel from that edge.
void CGNgGraphData::DrawColumns(CDC* dc, CGNgYAxis* axis) {
  const int64_t count = std::min<int64_t>(buffer_->GetPointCount(), kNgBufferPoints);
  CGRect64 r;
  timeAxis_->GetRectInRoot(&r);
  const int half = (GetLineWidth() + 1) / 2;
  const COLORREF color = GetForeColor();
  // Only the columns inside the clip (a strip after a scroll) are mapped and filled.
  RECT clip{};
  int64_t first = 0, last = count - 1;
  if (dc->GetClipBox(&clip) != NULLREGION && !IsRectEmpty(clip)) {
    // Widened by the pen half so that neighbours reaching into the strip are redrawn too. With the
    // axis at 50, a clip of 250 to 300 and half 1, columns 199 to 251 are drawn.
    first = std::max<int64_t>(first, clip.left - r.left - half);
    last = std::min<int64_t>(last, clip.right - r.left + half);
  }
  for (int64_t i = first; i <= last; ++i) {
    double minimum = 0.0, maximum = 0.0;
    uint16_t word = kNgNoMinMaxWord;
    buffer_->GetMinMax(i, &minimum, &maximum, &word);
    int a = 0, b = 0, status = 0;
    axis->MinMaxToPixelY(minimum, ValueStatus(word), maximum, MaxStatus(word), a, b, status);
    if (status != 0) continue;
    const int64_t x = NgSaturatingAdd(r.left, i);
    dc->FillSolidRect(BarRect(x, NgSaturatingAdd(x, half), a, b, -8192, 8191, half), color);
  }
}

// ---- Paper

int64_t CGNgGraphData::GetPrintColumnCount() const {
  // Columns for the whole print range, at the density the axis's width gives to its print span: a
  // width of 1000 for 100 s and a range of 250 s make 2500 columns.
  if (!timeAxis_) return 0;
  const int64_t width = std::max(timeAxis_->GetPrintWidth(), 0);
  SPreciseTime rangeStart, rangeEnd, spanStart, spanEnd;
  timeAxis_->GetPrintRange(rangeStart, rangeEnd);
  timeAxis_->GetPrintSpan(spanStart, spanEnd);
  const double span = NgSecondsBetween(spanEnd, spanStart);
  const double range = NgSecondsBetween(rangeEnd, rangeStart);
  // Written as a negated comparison so that NaN is refused as well; an unusable span falls back to
  // one column per unit of width.
  if (!(span > 0.0) || !std::isfinite(span) || !std::isfinite(range)) return width;
  const double columns = static_cast<double>(width) * (range / span);
  if (!(columns > 0.0)) return 0;
  // The cap is tested on the double, because converting one too large for int64_t is undefined
  // behaviour.
  return columns >= static_cast<double>(kMaxPrintColumns) ? kMaxPrintColumns : static_cast<int64_t>(columns);
}

void CGNgGraphData::PrintDraw(CDC* dc, CPrintInfo* info) {
  if (!timeAxis_) return;
  SPreciseTime start, end;
  timeAxis_->GetPrintRange(start, end);
  PrintDrawData(dc, start, end);
}

void CGNgGraphData::PrintDrawData(CDC* dc, const SPreciseTime& start, const SPreciseTime& end) {
  CGNgYAxis* axis = GetNgValueAxis();
  if (!dc || !buffer_ || !timeAxis_ || !axis) return;
  // At least two columns, so the division below never meets a zero count.
  const int64_t n = std::max<int64_t>(GetPrintColumnCount(), 2);
  const double spp = NgSecondsBetween(end, start) / static_cast<double>(n);
  // Paper has its own density, so the form may differ from the one on screen. A range of 3600 s
  // over 1800 columns is 2 s a column, which is weighed against the sample interval and the data
  // kind.
  const SNgFillChoice choice = NgChooseFillMode(spp, GetSampleInterval(), GetDataKind());
  switch (choice.mode) {
    case kNgModeValue: PrintPolyline(dc, axis, start, end, n); break;
    case kNgModeMinMax: PrintBars(dc, axis, start, end, n); break;
    default:
      // An empty or reversed range gives a width of zero or less per column and prints nothing in
      // this form.
      if (PositiveFinite(spp)) PrintColumns(dc, axis, start, end, n);
      break;
  }
}

// Finds the time of the first sample to print and the last index, inclusive, that the caller steps
// to by the sample interval. False means there is nothing to walk.
bool CGNgGraphData::PrintSpan(const SPreciseTime& start, const SPreciseTime& end, bool minMax, int64_t columns,
                              SPreciseTime& first, int64_t& lastIndex) const {
  const double e = GetSampleInterval();
  if (!PositiveFinite(e)) return false;
  // The run forms are chosen up to four samples a column; a source that counts more than its
  // interval allows is not read beyond that.
  const int64_t count = std::min<int64_t>(std::max<int64_t>(CountSamplesBetween(start, end), 0), 4 * (columns + 2) + 2);
  // The cap above grows with the paper: 1000 columns allow at most 4 * 1002 + 2 = 4010 samples.
  if (count <= 0) return false;
  double a = 0.0, b = 0.0;
  uint16_t word = 0;
  first = start;
  SPreciseTime last = end;
  // Only the sample times matter here; the values and the word are thrown away.
  if (minMax) {
    buffer_->GetMinMaxNearest(start, first, a, b, word);
    buffer_->GetMinMaxNearest(end, last, a, b, word);
  } else {
    buffer_->GetValueNearest(start, first, a, word);
    buffer_->GetValueNearest(end, last, a, word);
  }
  // The nearest sample can lie before the range, in which case the walk begins one interval later.
  if (PreciseTimeLess(first, start)) first = PreciseTimeAddSeconds(first, e);
  // With first at 1 s, an interval of 1 s and a count of 5, a sample exactly at the end gives
  // indexes 0 to 4, up to 5 s. Otherwise index 5 is tried too, and the caller's status test
  // decides whether it is drawn.
  lastIndex = PreciseTimeEqual(last, end) ? count - 1 : count;
  return true;
}

void CGNgGraphData::PrintPolyline(CDC* dc, CGNgYAxis* axis, const SPreciseTime& start, const SPreciseTime& end,
                                  int64_t columns) {
  SPreciseTime first;
  int64_t last = 0;
  if (!PrintSpan(start, end, false, columns, first, last)) return;
  const double e = GetSampleInterval();
  const bool steps = IsStepLine();
  PenScope pen(dc, printLineWidth_, GetPrintColor());
  gCount = 0;
  for (int64_t i = 0; i <= last; ++i) {
    const SPreciseTime t = PreciseTimeAddSeconds(first, static_cast<double>(i) * e);
    double value = 0.0;
    uint16_t word = kNgNoValueWord;
    // The word is preset to no value before each read, so a read that writes nothing cannot reuse
    // the previous sample.
    buffer_->GetValueExact(t, value, word);
    const int vs = ValueStatus(word);
    int statusOut = 0;
    const int y = Drawable(vs) ? PrintRowChecked(axis, value, vs, statusOut) : 0;
    if (!Drawable(vs) || statusOut != 0) {
      FlushBatch(dc, steps);
      continue;
    }
    Append(timeAxis_->PreciseTimeToPagePrintX(t), std::clamp(y, -32767, 32766));
    if (gCount >= kNgLineBatch || i == last) FlushBatch(dc, steps);
  }
  // Whatever is left is the carried-over end of a full batch, already drawn.
  gCount = 0;
}

void CGNgGraphData::PrintBars(CDC* dc, CGNgYAxis* axis, const SPreciseTime& start, const SPreciseTime& end,
                              int64_t columns) {
  SPreciseTime first;
  int64_t last = 0;
  if (!PrintSpan(start, end, true, columns, first, last)) return;
  const double e = GetSampleInterval();
  const int half = (printLineWidth_ + 1) / 2;
  const COLORREF color = GetPrintColor();
  int64_t previous = timeAxis_->PreciseTimeToPagePrintX(first);
  for (int64_t i = 0; i <= last; ++i) {
    const SPreciseTime t = PreciseTimeAddSeconds(first, static_cast<double>(i) * e);
    const int64_t x = timeAxis_->PreciseTimeToPagePrintX(t);
    // The first bar starts at its own x: the interval before it lies outside the range.
    const int64_t left = previous;
    // Updated before a refused pair is skipped, so the next bar begins at this sample and not at
    // the last one drawn.
    previous = x;
    double minimum = 0.0, maximum = 0.0;
    uint16_t word = kNgNoMinMaxWord;
    buffer_->GetMinMaxExact(t, minimum, maximum, word);
    int a = 0, b = 0, status = 0;
    axis->ValuePairToPrintY(minimum, ValueStatus(word), maximum, MaxStatus(word), a, b, status);
    if (status != 0) continue;
    dc->FillSolidRect(BarRect(left == x ? left - 1 : left, NgSaturatingAdd(x, half), a, b, -32768, 32767, half), color);
  }
}

void CGNgGraphData::PrintColumns(CDC* dc, CGNgYAxis* axis, const SPreciseTime& start, const SPreciseTime& end,
                                 int64_t columns) {
  const double spp = NgSecondsBetween(end, start) / static_cast<double>(columns);
  CGRect64 r;
  GetPrintRectInRoot(&r);
  const int half = (printLineWidth_ + 1) / 2;
  const COLORREF color = GetPrintColor();
  // Only the columns that reach into the visible part of the page are read.
  RECT visible;
  GetVisiblePrintRect(&visible);
  // Limits the work to one page of a print that may span many, widened by the pen half so bars
  // from just outside still show. Both ends are clamped into the column range before the loop.
  const int64_t first = std::clamp<int64_t>(visible.left - r.left - half, 0, columns);
  const int64_t last = std::clamp<int64_t>(visible.right - r.left + half, 0, columns);
  for (int64_t i = first; i <= last; ++i) {
    const SPreciseTime t = PreciseTimeAddSeconds(start, static_cast<double>(i) * spp);
    double minimum = 0.0, maximum = 0.0;
    uint16_t word = kNgNoMinMaxWord;
    // Each column asks the buffer for the extremes of its own slice of time, so a short peak
    // between two columns' start times is still printed.
    buffer_->GetRangeMinMax(t, PreciseTimeAddSeconds(t, spp), minimum, maximum, word);
    int a = 0, b = 0, status = 0;
    axis->ValuePairToPrintY(minimum, ValueStatus(word), maximum, MaxStatus(word), a, b, status);
    if (status != 0) continue;
    const int64_t x = NgSaturatingAdd(r.left, i);
    // Unlike the screen's columns, the bar extends to both sides of x: column position 200 with
    // half 1 fills 199 and 200.
    dc->FillSolidRect(BarRect(x - half, NgSaturatingAdd(x, half), a, b, -32768, 32767, half), color);
  }
}

}  // namespace ost
