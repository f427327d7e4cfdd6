/*
 * Turns a channel's samples into strokes round the chart centre, with the index giving the angle
 * and the value the radius. Draw and PrintDraw find the index range, MakePass gathers the geometry
 * of one paint, and the painters convert sample by sample into the shared point buffer and flush
 * it in batches. A sample without a usable value ends the current stroke, which leaves a gap. The
 * buffer, its fill count and the angle tables are globals shared by all curves, so one painter
 * must finish before another starts. CGNgCircleData chooses between plain, stepped and min/max
 * drawing.
 */
#include "graph/circle/CircleData.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "graph/GraphDraw.h"
#include "graph/circle/CircleGraph.h"
#include "graph/circle/CircleScreen.h"
#include "ui/framework/Draw.h"
#include "ui/framework/DrawScopes.h"
#include "ui/framework/FrameworkText.h"

namespace ost {
namespace {

constexpr double kPi = std::numbers::pi;

// The shared buffer: the line layout uses 0..255 in order; the band layout puts pair k's inner
// point at 127 - k and its outer point at 128 + k, so 128 - n .. 127 + n is one closed outline.
POINT g_points[CG_CIRCLE_LINE_BATCH];
// Counts points in the line layout and pairs in the band layout. Painters set it to 0 at the start
// and leave it at 0.
int g_fill = 0;

int Limit(int64_t v, int low, int high) { return static_cast<int>(std::clamp<int64_t>(v, low, high)); }

POINT Limited(POINT p, int low, int high) { return POINT{Limit(p.x, low, high), Limit(p.y, low, high)}; }

bool Same(POINT a, POINT b) { return a.x == b.x && a.y == b.y; }

// The last pixel of a line: a one-pixel line to the point below.
void SetLastPixel(CDC* dc, POINT p) {
  // GDI lines leave out their end pixel, so this short line paints p and not the pixel below it.
  dc->MoveTo(p);
  dc->LineTo(p.x, p.y + 1);
}

// A single point still shows as a dot. The count is not reset here; the caller either clears it or
// carries the last point on.
void FlushLine(CDC* dc, int count) {
  if (count >= 2) {
    CGGraphPolyline(dc, g_points, count);
    SetLastPixel(dc, g_points[count - 1]);
  } else if (count == 1) {
    SetLastPixel(dc, g_points[0]);
  }
}

// n pairs of the band layout: a polygon over the outline, or for one pair a radial stroke.
void FlushBand(CDC* dc, int pairs, bool strokeBack) {
  if (pairs >= 2) {
    // With 3 pairs the outline starts at 125 and takes 6 points, 125 to 130: the inner edge from
    // newest to oldest, then the outer edge from oldest to newest.
    CGGraphPolygon(dc, g_points + 128 - pairs, 2 * pairs);
  } else if (pairs == 1) {
    const POINT inner = g_points[127], outer = g_points[128];
    dc->MoveTo(inner);
    // Going out and back paints both end pixels, since LineTo leaves out the pixel it ends on.
    if (strokeBack) {
      dc->LineTo(outer);
      dc->LineTo(inner);
    } else {
      dc->LineTo(outer.x, outer.y + 1);
    }
  }
}

void StorePair(int k, POINT inner, POINT outer) {
  g_points[127 - k] = inner;
  g_points[128 + k] = outer;
}

bool SamePair(int k, POINT inner, POINT outer) {
  // k is the number of pairs already stored, so the comparison is with pair k - 1, and with none
  // stored nothing can match.
  return k > 0 && Same(g_points[127 - (k - 1)], inner) && Same(g_points[128 + (k - 1)], outer);
}

// After a full band: the last pair becomes pair 0.
void CarryPair() {
  // The next batch starts on the edge where the last one ended, so the two polygons meet without a
  // seam. This reads the outermost slots and is valid only when the batch is full.
  const POINT inner = g_points[127 - (CG_CIRCLE_BAND_BATCH - 1)], outer = g_points[128 + CG_CIRCLE_BAND_BATCH - 1];
  g_points[127] = inner;
  g_points[128] = outer;
}

// The angles of one paint with their cosines and sines, shared by the painters of the chart:
// the channels of a paint walk the same indexes (or the same reduced groups), so each angle's
// sine and cosine are taken once per paint, not once per channel. The tables grow to the
// longest walk and are then reused without allocation.
struct Angle {
  double angle, cosine, sine;
};

Angle MakeAngle(double angle) { return Angle{angle, std::cos(angle), std::sin(angle)}; }

// Angle of the sample d indexes older than the reference: d x 2 pi / N + offset + pi / 2.
class IndexAngles {
 public:
  // The table belongs to one pair of points and offset, and a change in either empties it. Entry d
  // does not depend on the reference, so a chart that scrolls without turning keeps its entries.
  Angle Of(int64_t d, int points, double offset) {
    if (points != points_ || !(offset == offset_)) {
      points_ = points;
      offset_ = offset;
      table_.clear();
    }
    // Beyond a generous table the angle is computed on its own.
    if (d < 0 || d >= kMaxEntries) {
      // A negative d is an index newer than the reference, which has no slot in the table.
      spare_ = MakeAngle(static_cast<double>(d) * 2 * kPi / points + offset + kPi / 2);
      return spare_;
    }
    // Filled in order up to d, so an entry's position is its d. The first request for a large d
    // pays for the entries below it.
    while (static_cast<int64_t>(table_.size()) <= d) {
      table_.push_back(
          MakeAngle(static_cast<double>(static_cast<int64_t>(table_.size())) * 2 * kPi / points + offset + kPi / 2));
    }
    return table_[static_cast<size_t>(d)];
  }

 private:
  // Enough for the revolutions a screen shows; the table stays a few megabytes at most.
  static constexpr int64_t kMaxEntries = int64_t{1} << 18;
  // A pass has at least 1 point per revolution, so the initial 0 never matches and the first call
  // sets the key.
  int points_ = 0;
  double offset_ = 0;
  std::vector<Angle> table_;
  Angle spare_{};
};

// Angles of reduced groups, which the caller steps down from the first by repeated
// subtraction: the k-th angle's sine and cosine as remembered from the last walk when it was
// the same angle, else taken anew (and remembered for the next walk).
class GroupAngles {
 public:
  // The exact comparison works because the same start and step give the same doubles again on the
  // next paint. A k beyond the end of the table, as after groups skipped at a gap, is computed but
  // not stored, which keeps the positions in order.
  Angle Of(size_t k, double angle) {
    if (k < table_.size() && table_[k].angle == angle) return table_[k];
    const Angle a = MakeAngle(angle);
    if (k < table_.size()) {
      table_[k] = a;
    } else if (k == table_.size() && k < kMaxEntries) {
      table_.push_back(a);
    }
    return a;
  }

 private:
  static constexpr size_t kMaxEntries = size_t{1} << 16;
  std::vector<Angle> table_;
};

IndexAngles g_indexAngles;
GroupAngles g_groupAngles;

Angle IndexAngle(const CGCircleData::Pass& pass, int64_t index) {
  return g_indexAngles.Of(pass.reference - index, pass.points, pass.offset);
}

POINT Polar(const CGCircleData::Pass& pass, const Angle& a, int radius) {
  return CGCirclePolarPoint(pass.centre, a.cosine, a.sine, radius);
}

// Holds a pen and brush of one colour selected for the length of a painter. The brush is for
// painters that fill polygons; lines need the pen alone.
class PenAndBrush {
 public:
  PenAndBrush(CDC* dc, int width, COLORREF color, bool brush)
      : pen_(PS_SOLID, width, color), brush_(color), keepPen_(dc, &pen_), keepBrush_(dc, brush ? &brush_ : nullptr) {}

 private:
  // Members are destroyed in reverse order, so the selections end before the pen and brush they
  // refer to. Keep the selections declared last.
  CPen pen_;
  CBrush brush_;
  draw::Selection<CPen> keepPen_;
  draw::Selection<CBrush> keepBrush_;
};

}  // namespace

POINT CGCirclePolarPoint(POINT centre, double angle, int radius) {
  return CGCirclePolarPoint(centre, std::cos(angle), std::sin(angle), radius);
}

// Adding 0.5 and taking the floor rounds to the nearest pixel, with halves going up for negative
// numbers too. The sine is subtracted because rows grow downwards: angle pi / 2 at radius 100
// lands 100 rows above the centre. Limiting to half the int range leaves callers room to add a few
// pixels.
POINT CGCirclePolarPoint(POINT centre, double cosine, double sine, int radius) {
  const double x = std::floor(cosine * radius + 0.5), y = std::floor(sine * radius + 0.5);
  return POINT{Limit(static_cast<int64_t>(centre.x + x), INT32_MIN / 2, INT32_MAX / 2),
               Limit(static_cast<int64_t>(centre.y - y), INT32_MIN / 2, INT32_MAX / 2)};
}

// ---- CGCircleData

CGCircleData::CGCircleData(CGCore* parent, int id, uint32_t state, int lineWidth, CGCircleTrendAxis* timeAxis,
                           CGCircleYAxis* rings, CGChannel* channel, COLORREF color)
    : CGPrimitive(parent, id, state, 0, 0, 0, 0),
      color_(color),
      timeAxis_(timeAxis),
      rings_(rings),
      channel_(channel),
      lineWidth_(lineWidth),
      printLineWidth_(lineWidth) {}

void CGCircleData::ResetBuffer() {
  g_fill = 0;
  std::fill(std::begin(g_points), std::end(g_points), POINT{0, 0});
}

void CGCircleData::GetVisibleRect(RECT* out) const {
  if (CGPrimitive* parent = CGCast<CGPrimitive>(GetParent())) {
    parent->GetVisibleRect(out);
  } else {
    CGPrimitive::GetVisibleRect(out);
  }
}

void CGCircleData::GetVisiblePrintRect(RECT* out) const {
  if (CGPrimitive* parent = CGCast<CGPrimitive>(GetParent())) {
    parent->GetVisiblePrintRect(out);
  } else {
    CGPrimitive::GetVisiblePrintRect(out);
  }
}

void CGCircleData::GetValueAt(int64_t index, double& value, int& status) const {
  // The results are set before the channel is asked, so a curve without a channel reports no data
  // instead of leaving the caller's values.
  value = 0;
  status = CG_SAMPLE_NO_DATA;
  if (channel_) channel_->GetSample(index, &value, &status);
}

void CGCircleData::GetMinMaxAt(int64_t index, double& minimum, double& maximum, int& status) const {
  minimum = maximum = 0;
  status = CG_SAMPLE_NO_DATA;
  if (channel_) channel_->GetSampleMinMax(index, &minimum, &maximum, &status);
}

void CGCircleData::GetRangeMinMax(int64_t from, int64_t to, double& minimum, double& maximum, int& status) const {
  minimum = maximum = 0;
  status = CG_SAMPLE_NO_DATA;
  if (channel_) channel_->GetRangeMinMax(from, to, &minimum, &maximum, &status);
}

// The lower bound is min(0, top), so an empty channel gives -1..-1 and std::clamp still gets a
// valid interval. With 100 samples, a visible range of 40..200 becomes 40..99.
void CGCircleData::GetDrawRange(int64_t& first, int64_t& last) const {
  first = last = -1;
  if (!timeAxis_) return;
  timeAxis_->GetVisibleIndexRange(first, last);
  const int64_t top = GetSampleCount() - 1;
  first = std::clamp<int64_t>(first, std::min<int64_t>(0, top), top);
  last = std::clamp<int64_t>(last, std::min<int64_t>(0, top), top);
}

void CGCircleData::Draw(CDC* dc) {
  if (!dc || !channel_ || channel_->GetSampleCount() <= 0) return;
  int64_t first = 0, last = 0;
  GetDrawRange(first, last);
  DrawWave(dc, first, last);
}

void CGCircleData::PrintDraw(CDC* dc, CPrintInfo* info) {
  if (!dc || !channel_ || channel_->GetSampleCount() <= 0) return;
  // Starts as an empty range, so the painting loops do nothing unless GetPrintRange fills it.
  int64_t first = 0, last = -1;
  GetPrintRange(first, last);
  PrintWave(dc, info, first, last);
}

// Collects what one paint needs and answers false when the curve has no rings, time axis or
// screen, in which case the painters draw nothing. The centre is in root coordinates while top,
// bottom and centreRow are in layout coordinates; RadiusOf joins the two by using just a
// difference of rows.
bool CGCircleData::MakePass(bool print, Pass& pass) const {
  CGCircleScreen* screen = CGCast<CGCircleScreen>(GetParent());
  if (!rings_ || !timeAxis_ || !screen) return false;
  const CGRect64& extent = print ? rings_->PrintRect() : rings_->Rect();
  const CGRect64& square = print ? screen->PrintRect() : screen->Rect();
  RECT own;
  if (print) {
    GetPrintRectInRoot(&own);
  } else {
    GetRectInRoot(&own);
  }
  pass.print = print;
  pass.centre = POINT{(own.left + own.right) / 2, (own.top + own.bottom) / 2};
  pass.top = extent.top;
  pass.bottom = extent.bottom;
  pass.centreRow = (square.top + square.bottom) / 2;
  // At least 1, because the angle formulas divide by it.
  pass.points = std::max(timeAxis_->GetPointsPerRevolution(), 1);
  pass.offset = timeAxis_->GetRotationOffset();
  if (print) {
    int64_t first = 0, last = -1;
    timeAxis_->GetDataIndexRange(first, last);
    pass.reference = last;
    pass.color = CGIsColorPrint() ? color_ : CG_BLACK;
    pass.bandLimit = 32766;
  } else {
    // The reference is the index drawn at the top of the circle before rotation. It never passes
    // the newest sample: with a last index of 999 and 500 samples it is 499.
    pass.reference = std::min(timeAxis_->GetLastIndex(), GetSampleCount() - 1);
    pass.color = color_;
    pass.bandLimit = 8191;
  }
  return true;
}

// Older samples run counterclockwise from the top. With 360 points per revolution and offset 0,
// the sample 90 older than the reference gets pi / 2 + pi / 2 = pi, left of the centre.
// IndexAngles uses the same formula, and the two must stay equal.
double CGCircleData::AngleOf(const Pass& pass, int64_t index) const {
  return static_cast<double>(pass.reference - index) * 2 * kPi / pass.points + pass.offset + kPi / 2;
}

// Over and under become plain extreme values with status 0, and other faults collapse to no data,
// so the painters need just one test for a gap.
void CGCircleData::ReadNormalised(int64_t index, double& value, int& status) const {
  GetValueAt(index, value, status);
  if (status == CG_SAMPLE_OVER) {
    value = CG_LARGEST_FLOAT;
    status = 0;
  } else if (status == CG_SAMPLE_UNDER) {
    value = -CG_LARGEST_FLOAT;
    status = 0;
  } else if (status != 0) {
    status = CG_SAMPLE_NO_DATA;
  }
}

// Maps a value to a layout row, with smaller rows further out, and answers false when the value
// has no place on the scale. NaN is refused first, as it would fail the comparisons below and
// reach the mapping.
bool CGCircleData::RowOf(const Pass& pass, double value, bool minMax, int64_t& row) const {
  if (std::isnan(value)) return false;
  const bool log = rings_->GetScaleKind() == CG_SCALE_LOG;
  const double b = rings_->GetBottom(), t = rings_->GetTop();
  if (value >= CG_LARGEST_FLOAT) {
    // An over value goes far past the top end, whichever way the scale runs: on a normal scale the
    // row is far above the square, on a reversed one far below, where RadiusOf makes it 0.
    row = b < t ? -32768 : 32767;
  } else if (log ? value <= 0 : value <= -CG_LARGEST_FLOAT) {
    // A logarithmic scale has no row for 0 or less, so an under sample becomes a gap here, while a
    // linear scale sends it to the bottom end.
    if (log) return false;
    row = t > b ? 32767 : -32768;
  } else {
    const int64_t extent = pass.bottom - pass.top - 1;
    const int64_t offset = log ? CGValueToPixelY(extent, rings_->GetLogBottom(), rings_->GetLogTop(), std::log10(value))
                               : CGValueToPixelY(extent, b, t, value);
    row = std::clamp<int64_t>(pass.top + CGBoundedPixel(offset), -32768, 32767);
  }
  if (rings_->GetClamp()) {
    // A clamped curve runs one row outside the top edge, while a min/max band stops on the edge
    // itself.
    if (row < pass.top) row = minMax ? pass.top : pass.top - 1;
    if (row > pass.bottom) row = pass.bottom;
  }
  return true;
}

// A row below the centre gives radius 0 and not a negative one, which would flip the point to the
// opposite side. With centreRow 300, row 100 gives 200 and row 350 gives 0. The upper limit leaves
// room to add half a line width.
int CGCircleData::RadiusOf(const Pass& pass, int64_t row) const {
  return static_cast<int>(std::clamp<int64_t>(pass.centreRow - row, 0, INT32_MAX / 4));
}

void CGCircleData::DrawLine(CDC* dc, const Pass& pass, int64_t first, int64_t last) {
  g_fill = 0;
  for (int64_t i = first; i <= last; ++i) {
    double value = 0;
    int status = 0;
    ReadNormalised(i, value, status);
    int64_t row = 0;
    if (status != 0 || !RowOf(pass, value, false, row)) {
      // A bad sample ends the polyline here, and the next good one starts a new one, so no line
      // bridges the gap.
      FlushLine(dc, g_fill);
      g_fill = 0;
      continue;
    }
    const POINT p = Limited(Polar(pass, IndexAngle(pass, i), RadiusOf(pass, row)), -32767, 32766);
    // Samples that fall on the same pixel as the one before are dropped, so a dense curve fills
    // the buffer more slowly.
    if (g_fill == 0 || !Same(p, g_points[g_fill - 1])) g_points[g_fill++] = p;
    if (i == last) {
      FlushLine(dc, g_fill);
      g_fill = 0;
    } else if (g_fill == CG_CIRCLE_LINE_BATCH) {
      FlushLine(dc, g_fill);
      // The last point is repeated as the first of the next batch; without it the curve would
      // break at the batch border.
      g_points[0] = g_points[g_fill - 1];
      g_fill = 1;
    }
  }
  FlushLine(dc, g_fill);
  g_fill = 0;
}

// Draws a thick curve as a filled outline: the sample gives an inner and an outer point at one
// angle, half a width either side of the radius. With radius 100 and half 2 they lie at 98 and
// 102; near the centre the inner one stops at 0.
void CGCircleData::DrawBand(CDC* dc, const Pass& pass, int64_t first, int64_t last, int half) {
  g_fill = 0;
  const int limit = pass.bandLimit;
  for (int64_t i = first; i <= last; ++i) {
    double value = 0;
    int status = 0;
    ReadNormalised(i, value, status);
    int64_t row = 0;
    if (status != 0 || !RowOf(pass, value, false, row)) {
      FlushBand(dc, g_fill, false);
      g_fill = 0;
      continue;
    }
    const Angle angle = IndexAngle(pass, i);
    const int r = RadiusOf(pass, row);
    // Both edges are limited to -limit - 1 .. limit, which is -8192..8191 on the screen and
    // -32767..32766 on paper.
    const POINT inner = Limited(Polar(pass, angle, std::max(r - half, 0)), -limit - 1, limit);
    const POINT outer = Limited(Polar(pass, angle, r + half), -limit - 1, limit);
    if (!SamePair(g_fill, inner, outer)) StorePair(g_fill++, inner, outer);
    if (i == last) {
      FlushBand(dc, g_fill, false);
      g_fill = 0;
    } else if (g_fill == CG_CIRCLE_BAND_BATCH) {
      FlushBand(dc, g_fill, false);
      // Must come after the flush and before the count drops to 1, since it takes the last pair of
      // the full buffer.
      CarryPair();
      g_fill = 1;
    }
  }
  FlushBand(dc, g_fill, false);
  g_fill = 0;
}

void CGCircleData::DrawWave(CDC* dc, int64_t first, int64_t last) {
  Pass pass;
  if (!dc || !MakePass(false, pass)) return;
  PenAndBrush pen(dc, 1, pass.color, lineWidth_ != 1);
  if (lineWidth_ == 1) {
    DrawLine(dc, pass, first, last);
  } else {
    // Integer division: width 5 gives 2 pixels either side, and widths 1 and 2 would both give 0.
    // The one-pixel pen strokes the outline on top of that.
    DrawBand(dc, pass, first, last, (lineWidth_ - 1) / 2);
  }
}

void CGCircleData::PrintWave(CDC* dc, CPrintInfo*, int64_t first, int64_t last) {
  Pass pass;
  if (!dc || !MakePass(true, pass)) return;
  // Raised to the last printed index, so that none of the printed samples is newer than the
  // reference.
  pass.reference = std::max(pass.reference, last);
  PenAndBrush pen(dc, 1, pass.color, printLineWidth_ != 1);
  if (printLineWidth_ == 1) {
    DrawLine(dc, pass, first, last);
  } else {
    DrawBand(dc, pass, first, last, (printLineWidth_ - 1) / 2);
  }
}

// ---- CGNgCircleData

void CGNgCircleData::ApplyPenSetting(int, const SCircleChannelDisplay& record) {
  SetState(record.shown ? 3 : 0);
  SetForeColor(record.color);
  // Cleared before the search, so a curve that finds no graph above it has no rings, and MakePass
  // then refuses to draw it.
  rings_ = nullptr;
  CGCircleGraph* graph = nullptr;
  // Climbs the parents and stops at the nearest graph.
  for (CGCore* c = GetParent(); c && !graph; c = c->GetParent()) graph = CGCast<CGCircleGraph>(c);
  if (graph) rings_ = graph->GetValueAxis(record.ringIndex);
}

void CGNgCircleData::GetPrintRange(int64_t& first, int64_t& last) const {
  // Without a time axis the range stays 0..-1, which the loops take as empty.
  first = 0;
  last = -1;
  if (timeAxis_) timeAxis_->GetPrintIndexRange(first, last);
}

void CGNgCircleData::DrawWave(CDC* dc, int64_t first, int64_t last) {
  Pass pass;
  if (!dc || !channel_ || channel_->GetSampleCount() <= 0 || !MakePass(false, pass)) return;
  DrawWaveIn(dc, pass, first, last, lineWidth_);
}

void CGNgCircleData::PrintWave(CDC* dc, CPrintInfo*, int64_t first, int64_t last) {
  Pass pass;
  if (!dc || !channel_ || !MakePass(true, pass)) return;
  pass.reference = std::max(pass.reference, last);
  DrawWaveIn(dc, pass, first, last, printLineWidth_);
}

// Expects a channel, which both callers check. Mode 1 draws the curve and mode 2 the min/max band,
// both in a stepped form for step channels; with another mode nothing is drawn.
void CGNgCircleData::DrawWaveIn(CDC* dc, const Pass& pass, int64_t first, int64_t last, int width) {
  // About half the line width, rounded up: widths 1 and 2 give 1, 3 gives 2 and 5 gives 3.
  const int penWidth = std::max(1, (width + 1) / 2);
  const bool steps = channel_->IsStepLine() != 0;
  if (displayMode_ == 1) {
    if (steps) {
      DrawStepLine(dc, pass, first, last, penWidth);
    } else {
      PenAndBrush pen(dc, 1, pass.color, width != 1);
      if (width == 1) {
        DrawLine(dc, pass, first, last);
      } else {
        DrawBand(dc, pass, first, last, (width - 1) / 2);
      }
    }
  } else if (displayMode_ == 2) {
    if (steps) {
      DrawMinMaxSteps(dc, pass, first, last, penWidth);
    } else {
      // Samples are grouped on the screen only; on paper they are drawn one by one.
      DrawMinMaxBand(dc, pass, first, last, penWidth, !pass.print);
    }
  }
}

// GDI draws an arc counterclockwise by default, so a1 must be the smaller angle. Newer samples
// have smaller angles, and callers therefore pass the newer end first.
void CGNgCircleData::DrawArc(CDC* dc, POINT c, int radius, double a1, double a2) {
  const POINT p1 = CGCirclePolarPoint(c, a1, radius), p2 = CGCirclePolarPoint(c, a2, radius);
  // Below 5 pixels of arc a straight line looks the same. It also avoids equal end points, for
  // which GDI would draw the full circle. At radius 100, a difference of 0.04 is 4 pixels and
  // becomes a line.
  if (std::fabs(a1 - a2) * radius < 5) {
    dc->MoveTo(p1);
    dc->LineTo(p2);
    return;
  }
  dc->Arc(c.x - radius, c.y - radius, c.x + radius, c.y + radius, p1.x, p1.y, p2.x, p2.y);
}

// Draws runs of equal radius as arcs, joined by radial strokes halfway between two samples. The
// angles and radii are kept beside the shared points, slot for slot, because the arcs need them
// and the points alone do not give them.
void CGNgCircleData::DrawStepLine(CDC* dc, const Pass& pass, int64_t first, int64_t last, int penWidth) {
  double angles[CG_CIRCLE_LINE_BATCH];
  int radii[CG_CIRCLE_LINE_BATCH];
  PenAndBrush pen(dc, penWidth, pass.color, false);
  const auto flush = [&](int n) {
    if (n <= 0) return;
    // The anchor is the first sample of the current run. For radii 50, 50, 80 the third sample
    // ends the run: an arc at 50 from the first angle to the midpoint of the second and third, a
    // stroke from 50 to 80 there, and an arc at 80 on to the third angle. The anchor then moves to
    // the third.
    int anchor = 0;
    for (int k = 1; k < n; ++k) {
      if (radii[k] != radii[anchor]) {
        const double mid = (angles[k] + angles[k - 1]) / 2;
        DrawArc(dc, pass.centre, radii[anchor], mid, angles[anchor]);
        const POINT from = CGCirclePolarPoint(pass.centre, mid, radii[anchor]);
        const POINT to = CGCirclePolarPoint(pass.centre, mid, radii[k]);
        dc->MoveTo(from);
        dc->LineTo(to);
        DrawArc(dc, pass.centre, radii[k], angles[k], mid);
        anchor = k;
      } else if (k == n - 1) {
        // The batch ends inside a run, so the arc from the anchor to the last sample is still
        // owed.
        DrawArc(dc, pass.centre, radii[k], angles[k], angles[anchor]);
      }
    }
    SetLastPixel(dc, g_points[n - 1]);
  };
  g_fill = 0;
  for (int64_t i = first; i <= last; ++i) {
    double value = 0;
    int status = 0;
    ReadNormalised(i, value, status);
    int64_t row = 0;
    if (status != 0 || !RowOf(pass, value, false, row)) {
      flush(g_fill);
      g_fill = 0;
      continue;
    }
    const Angle at = IndexAngle(pass, i);
    const double angle = at.angle;
    const int r = RadiusOf(pass, row);
    const POINT p = Limited(Polar(pass, at, r), -32767, 32766);
    if (g_fill == 0 || !Same(p, g_points[g_fill - 1])) {
      g_points[g_fill] = p;
      angles[g_fill] = angle;
      radii[g_fill] = r;
      ++g_fill;
    }
    if (i == last) {
      flush(g_fill);
      g_fill = 0;
    } else if (g_fill == CG_CIRCLE_LINE_BATCH) {
      flush(g_fill);
      // Point, angle and radius move to slot 0 together, so the next batch continues from the last
      // sample.
      g_points[0] = g_points[g_fill - 1];
      angles[0] = angles[g_fill - 1];
      radii[0] = radii[g_fill - 1];
      g_fill = 1;
    }
  }
  flush(g_fill);
  g_fill = 0;
}

// Answers the radii of both ends with inner never above outer, also on a reversed scale, where the
// minimum lies further out. On a logarithmic scale a span with a maximum of 0 or less has no
// place, and a minimum of 0 or less is raised to the smallest positive value.
bool CGNgCircleData::MinMaxRadii(const Pass& pass, double minimum, double maximum, int& inner, int& outer) const {
  if (rings_->GetScaleKind() == CG_SCALE_LOG) {
    if (!(maximum > 0)) return false;
    if (!(minimum > 0)) minimum = CG_SMALLEST_FLOAT;
  }
  int64_t r1 = 0, r2 = 0;
  if (!RowOf(pass, minimum, true, r1) || !RowOf(pass, maximum, true, r2)) return false;
  const int a = RadiusOf(pass, r1), b = RadiusOf(pass, r2);
  inner = std::min(a, b);
  outer = std::max(a, b);
  return true;
}

namespace {

// A min/max status after normalisation: 6 and 7 keep their value at the float range's ends.
bool NormaliseMinMax(int status, double& minimum, double& maximum) {
  if (status == CG_SAMPLE_OVER) {
    // Both ends get the same value, so the span shrinks to a point at the end of the scale and
    // does not break the band.
    minimum = maximum = CG_LARGEST_FLOAT;
    return true;
  }
  if (status == CG_SAMPLE_UNDER) {
    minimum = maximum = -CG_LARGEST_FLOAT;
    return true;
  }
  return status == 0;
}

}  // namespace

// Draws a radial pair for each sample, or for a group of samples when they lie closer than the
// pixels of the circle. Groups keep the work tied to the circle's size and not to the sample
// count.
void CGNgCircleData::DrawMinMaxBand(CDC* dc, const Pass& pass, int64_t first, int64_t last, int penWidth, bool reduce) {
  const int64_t d = GetHeight();
  // No circle to spread the samples over: nothing to draw.
  if (d <= 0 && reduce) return;
  PenAndBrush pen(dc, penWidth, pass.color, true);
  // Samples per pixel of circumference. With a height of 400 the circle is about 1257 pixels long,
  // so 10000 points give about 8 and are grouped, while 4000 give about 3.2 and are drawn singly.
  const double f = d > 0 ? static_cast<double>(pass.points) / (static_cast<double>(d) * kPi) : 0;
  const auto store = [&](const Angle& angle, int inner, int outer, bool dedupe) {
    const POINT pi = Limited(Polar(pass, angle, inner), -32767, 32766);
    const POINT po = Limited(Polar(pass, angle, outer), -32767, 32766);
    if (dedupe && SamePair(g_fill, pi, po)) return;
    StorePair(g_fill++, pi, po);
  };
  const auto full = [&]() {
    // Checked after a pair is stored, so the next store finds a free slot.
    if (g_fill == CG_CIRCLE_BAND_BATCH) {
      FlushBand(dc, g_fill, true);
      CarryPair();
      g_fill = 1;
    }
  };
  const auto gap = [&]() {
    FlushBand(dc, g_fill, true);
    g_fill = 0;
  };
  g_fill = 0;
  if (!reduce || f < 4) {
    for (int64_t i = first; i <= last; ++i) {
      double mn = 0, mx = 0;
      int status = 0;
      GetMinMaxAt(i, mn, mx, status);
      int inner = 0, outer = 0;
      if (!NormaliseMinMax(status, mn, mx) || !MinMaxRadii(pass, mn, mx, inner, outer)) {
        gap();
        continue;
      }
      store(IndexAngle(pass, i), inner, outer, true);
      full();
    }
  } else {
    // One pixel of arc per group.
    const double step = 2.0 / static_cast<double>(d);
    // The step of 2 / d radians is one pixel at radius d / 2, and it matches f samples exactly: f
    // x 2 pi / points = 2 / d. Index and angle therefore advance together.
    double angle = AngleOf(pass, first);
    size_t k = 0;
    // k also counts the groups that end in a gap, so a group finds its own remembered angle on the
    // next paint.
    for (double m = static_cast<double>(first); m <= static_cast<double>(last); m += f, angle -= step, ++k) {
      const int64_t from = static_cast<int64_t>(std::floor(m));
      // The last index of a group is the first of the next: with f = 7.5 the groups are 0..7,
      // 7..15 and 15..22. Neighbouring spans thus share a sample and join up.
      const int64_t to = std::min<int64_t>(static_cast<int64_t>(std::floor(m + f)), last);
      double mn = 0, mx = 0;
      int status = 0;
      GetRangeMinMax(from, to, mn, mx, status);
      int inner = 0, outer = 0;
      if (status != 0 || !MinMaxRadii(pass, mn, mx, inner, outer)) {
        gap();
      } else {
        store(g_groupAngles.Of(k, angle), inner, outer, false);
        full();
      }
      // Stops once the last sample is covered; otherwise the shared border could add one more
      // group for that sample alone.
      if (to >= last) break;
    }
  }
  gap();
}

// Fills the ring piece between two radii, stepping down from a1 to a2. The end angles must be
// finite and a1 the larger; equal angles draw nothing.
void CGNgCircleData::FillSector(CDC* dc, POINT c, int r1, int r2, double a1, double a2) {
  if (!(a1 > a2) || !std::isfinite(a1) || !std::isfinite(a2)) return;
  // A sector whose inner radius is 0 still ends: the step is taken at radius 1 at least.
  const double step = 1.0 / (2.0 * std::max(r1, 1));
  // A buffer of its own, because DrawMinMaxSteps calls this while its pairs are still in the
  // shared one and are needed afterwards.
  POINT outline[2 * CG_CIRCLE_BAND_BATCH];
  int pairs = 0;
  const auto flush = [&]() {
    if (pairs >= 2) {
      CGGraphPolygon(dc, outline + CG_CIRCLE_BAND_BATCH - pairs, 2 * pairs);
    } else if (pairs == 1) {
      dc->MoveTo(outline[127]);
      dc->LineTo(outline[128]);
    }
  };
  for (double a = a1;; a -= step) {
    const bool end = a <= a2;
    // The last step is cut to a2, so the sector ends exactly where its neighbour starts.
    if (end) a = a2;
    const POINT pi = Limited(CGCirclePolarPoint(c, a, r1), -32767, 32766);
    const POINT po = Limited(CGCirclePolarPoint(c, a, r2), -32767, 32766);
    if (!(pairs > 0 && Same(outline[127 - (pairs - 1)], pi) && Same(outline[128 + (pairs - 1)], po))) {
      outline[127 - pairs] = pi;
      outline[128 + pairs] = po;
      ++pairs;
      if (pairs == CG_CIRCLE_BAND_BATCH) {
        flush();
        // The last pair opens the next polygon, so the pieces join.
        outline[127] = pi;
        outline[128] = po;
        pairs = 1;
      }
    }
    if (end) break;
  }
  flush();
}

// Draws a radial stroke at each sample and fills the stretch from the previous sample's angle to
// its own with its min/max range. Unlike the step line, the range changes at a sample and not
// halfway between two.
void CGNgCircleData::DrawMinMaxSteps(CDC* dc, const Pass& pass, int64_t first, int64_t last, int penWidth) {
  double angles[CG_CIRCLE_BAND_BATCH];
  int inners[CG_CIRCLE_BAND_BATCH], outers[CG_CIRCLE_BAND_BATCH];
  PenAndBrush pen(dc, penWidth, pass.color, true);
  const auto sector = [&](int r1, int r2, double a1, double a2) {
    if (r1 == r2) {
      // A range of no thickness has nothing to fill and is drawn as an arc; the angles are swapped
      // because DrawArc takes the smaller one first.
      DrawArc(dc, pass.centre, r1, a2, a1);
    } else {
      FillSector(dc, pass.centre, r1, r2, a1, a2);
    }
  };
  const auto flush = [&](int n) {
    if (n <= 0) return;
    for (int k = 0; k < n; ++k) {
      dc->MoveTo(g_points[127 - k]);
      dc->LineTo(g_points[128 + k]);
      dc->LineTo(g_points[127 - k]);
    }
    int anchor = 0;
    for (int k = 1; k < n; ++k) {
      const bool changed = inners[k] != inners[anchor] || outers[k] != outers[anchor];
      if (changed) {
        // A run starts at the angle before its anchor, as a sample covers the stretch leading up
        // to it. For ranges A, A, B, A fills from the first angle to the second and B from the
        // second to the third. The first sample of a batch has none before it and starts at its
        // own angle.
        const double from = anchor > 0 ? angles[anchor - 1] : angles[anchor];
        sector(inners[anchor], outers[anchor], from, angles[k - 1]);
        sector(inners[k], outers[k], angles[k - 1], angles[k]);
        anchor = k;
      } else if (k == n - 1) {
        const double from = anchor > 0 ? angles[anchor - 1] : angles[anchor];
        sector(inners[anchor], outers[anchor], from, angles[k]);
      }
    }
  };
  g_fill = 0;
  for (int64_t i = first; i <= last; ++i) {
    double mn = 0, mx = 0;
    int status = 0;
    GetMinMaxAt(i, mn, mx, status);
    int inner = 0, outer = 0;
    if (!NormaliseMinMax(status, mn, mx) || !MinMaxRadii(pass, mn, mx, inner, outer)) {
      flush(g_fill);
      g_fill = 0;
      continue;
    }
    const Angle at = IndexAngle(pass, i);
    const double angle = at.angle;
    // Equal pairs are not dropped here, so slot k of the buffer and of the three arrays belong to
    // the same sample.
    StorePair(g_fill, Limited(Polar(pass, at, inner), -32767, 32766), Limited(Polar(pass, at, outer), -32767, 32766));
    angles[g_fill] = angle;
    inners[g_fill] = inner;
    outers[g_fill] = outer;
    ++g_fill;
    if (i == last) {
      flush(g_fill);
      g_fill = 0;
    } else if (g_fill == CG_CIRCLE_BAND_BATCH) {
      flush(g_fill);
      // The pair and its angle and radii are carried over together, while g_fill still points past
      // the last one; it drops to 1 only after that.
      CarryPair();
      angles[0] = angles[g_fill - 1];
      inners[0] = inners[g_fill - 1];
      outers[0] = outers[g_fill - 1];
      g_fill = 1;
    }
  }
  flush(g_fill);
  g_fill = 0;
}

}  // namespace ost
