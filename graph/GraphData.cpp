/*
 * Turns one channel's samples into pixels, with columns from the time axis and rows from the value
 * axis. Draw hands the visible indexes to DrawRange, which the plot also calls directly for a
 * strip uncovered by scrolling; there the pen width and the zoom choose between lines, bands and
 * min/max columns. Printing goes through PrintDraw and PrintRange, with print coordinates and no
 * point buffers. The file-level buffers hold nothing that a later paint relies on.
 */
#include "graph/GraphData.h"

#include <algorithm>

#include "graph/Axis.h"
#include "graph/GraphDraw.h"
#include "graph/TimeAxis.h"
#include "ui/framework/Draw.h"
#include "ui/framework/DrawScopes.h"
#include "ui/framework/Scroll.h"

namespace ost {

namespace {

POINT g_line[CG_LINE_BATCH];
POINT g_upper[CG_BAND_BATCH];
POINT g_lower[CG_BAND_BATCH];
POINT g_band[2 * CG_BAND_BATCH];

int Clamp32(int64_t v, int64_t low, int64_t high) { return static_cast<int>(std::clamp(v, low, high)); }

bool Drawable(int status) { return status == CG_ROW_OK || status == CG_ROW_ABOVE || status == CG_ROW_BELOW; }

// A polyline through the points, then the last point's own pixel (GDI leaves a line's end
// pixel out); a lone point is that pixel alone.
void FlushLine(CDC* dc, const POINT* points, int count) {
  if (count <= 0) return;
  if (count >= 2) CGGraphPolyline(dc, points, count);
  const POINT& p = points[count - 1];
  // Only the pixel at p is painted, since LineTo stops short of p.y + 1. Callers clamp rows to
  // 32766, so the sum still fits 16 bits.
  dc->MoveTo(p.x, p.y);
  dc->LineTo(p.x, p.y + 1);
}

void FlushBand(CDC* dc, int count) {
  if (count <= 0) return;
  if (count == 1) {
    // The pen's thickness, both edge points included.
    dc->MoveTo(g_upper[0].x, g_upper[0].y);
    dc->LineTo(g_lower[0].x, g_lower[0].y + 1);
    return;
  }
  int n = 0;
  // The outline runs along the upper edge from right to left and back along the lower edge: three
  // samples give U2 U1 U0 L0 L1 L2. Taking both edges in the same direction would make the sides
  // cross. g_band holds two full edges, so count must not exceed CG_BAND_BATCH.
  for (int i = count - 1; i >= 0; --i) g_band[n++] = g_upper[i];
  for (int i = 0; i < count; ++i) g_band[n++] = g_lower[i];
  CGGraphPolygon(dc, g_band, n);
}

}  // namespace

CGGraphData::CGGraphData(CGCore* parent, int id, uint32_t state, int lineWidth, CGTrendAxis* timeAxis,
                         CGYAxis* valueAxis, CGChannel* channel, COLORREF color)
    : CGPrimitive(parent, id, state, 0, 0, 0, 0),
      color_(color),
      timeAxis_(timeAxis),
      valueAxis_(valueAxis),
      channel_(channel),
      lineWidth_(lineWidth) {}

// Without a channel only status is written, so callers must check it before reading value.
void CGGraphData::GetValueAt(int64_t index, double& value, int& status) const {
  status = CG_ROW_NONE;
  if (channel_) channel_->GetSample(index, &value, &status);
}

void CGGraphData::GetMinMaxAt(int64_t index, double& minimum, double& maximum, int& status) const {
  status = CG_ROW_NONE;
  if (channel_) channel_->GetSampleMinMax(index, &minimum, &maximum, &status);
}

void CGGraphData::GetRangeMinMax(int64_t first, int64_t last, double& minimum, double& maximum, int& status) const {
  status = CG_ROW_NONE;
  if (channel_) channel_->GetRangeMinMax(first, last, &minimum, &maximum, &status);
}

// An empty channel gives 0 to 0, which looks like one sample; Draw therefore tests the sample
// count first.
void CGGraphData::GetIndexRange(int64_t& first, int64_t& last) const {
  first = last = 0;
  if (timeAxis_) timeAxis_->GetVisibleIndexRange(first, last);
  const int64_t top = std::max<int64_t>(GetSampleCount() - 1, 0);
  first = std::clamp<int64_t>(first, 0, top);
  last = std::clamp<int64_t>(last, 0, top);
}

// Only the lower bound is enforced here; PrintRange cuts last to the sample count.
void CGGraphData::GetPrintIndexRange(int64_t& first, int64_t& last) const {
  first = last = 0;
  if (timeAxis_) timeAxis_->GetDataIndexRange(first, last);
  first = std::max<int64_t>(first, 0);
  last = std::max<int64_t>(last, 0);
}

// The width is the scroll area's content width, so the plot's UpdateContentSize has to run first
// for the painter to match the zoom. A parent that is no CGScroll gives width 0.
void CGGraphData::Layout() {
  int64_t width = 0;
  if (const CGScroll* area = CGCast<CGScroll>(GetParent())) width = area->GetContentSize().cx;
  const CGPrimitive* parent = ParentElement();
  SetPosSize(0, 0, width, parent ? parent->GetHeight() : 0);
}

// The painter is as wide as the whole content, so its visible part is taken from the plot area.
void CGGraphData::GetVisibleRect(RECT* out) const {
  if (const CGPrimitive* parent = ParentElement()) {
    parent->GetVisibleRect(out);
  } else {
    CGPrimitive::GetVisibleRect(out);
  }
}

void CGGraphData::GetVisiblePrintRect(RECT* out) const {
  if (const CGPrimitive* parent = ParentElement()) {
    parent->GetVisiblePrintRect(out);
  } else {
    CGPrimitive::GetVisiblePrintRect(out);
  }
}

COLORREF CGGraphData::GetPrintColor() const { return CGIsColorPrint() ? color_ : CG_BLACK; }

void CGGraphData::Draw(CDC* dc) {
  if (!channel_ || channel_->GetSampleCount() <= 0) return;
  int64_t first = 0, last = 0;
  GetIndexRange(first, last);
  DrawRange(dc, first, last);
}

void CGGraphData::PrintDraw(CDC* dc, CPrintInfo* info) {
  if (!channel_ || channel_->GetSampleCount() <= 0) return;
  int64_t first = 0, last = 0;
  GetPrintIndexRange(first, last);
  PrintRange(dc, first, last);
}

void CGGraphData::DrawRange(CDC* dc, int64_t first, int64_t last) {
  if (!dc || !channel_) return;
  // The range is cut again because callers can pass indexes past the data. The count is channel_'s
  // while samples come from GetDrawSource, so both must use the same indexes.
  const int64_t n = channel_->GetSampleCount();
  if (n <= 0 || first >= n) return;
  first = std::max<int64_t>(first, 0);
  last = std::min(last, n - 1);
  if (last < first || !timeAxis_ || !valueAxis_) return;
  CGChannel* source = GetDrawSource();
  if (!source) return;
  // The axes work in the coordinates of the plot area's parent (the graph).
  CGPoint64 origin;
  const CGPrimitive* plot = ParentElement();
  (plot ? plot : this)->GetOriginInRoot(&origin);
  // From 10 samples per column on, a polyline would visit ten or more points for each x, so one
  // column replaces them.
  const bool coarse = timeAxis_->GetZoom() > 9;
  CPen pen;
  CGCreatePen(1, color_, &pen);
  draw::Selection<CPen> penSelection(dc, &pen);
  if (lineWidth_ <= 1) {
    if (coarse) {
      DrawMinMaxColumns(dc, source, first, last, origin.x, origin.y, false);
    } else {
      DrawLines(dc, source, first, last, origin.x, origin.y);
    }
    return;
  }
  CBrush brush(color_);
  draw::Selection<CBrush> brushSelection(dc, &brush);
  if (coarse) {
    DrawMinMaxColumns(dc, source, first, last, origin.x, origin.y, true);
  } else {
    DrawBands(dc, source, first, last, origin.x, origin.y);
  }
}

void CGGraphData::DrawMinMaxColumns(CDC* dc, CGChannel* source, int64_t first, int64_t last, int64_t ox, int64_t oy,
                                    bool band) {
  const int64_t z = timeAxis_->GetZoom();
  const bool reversed = valueAxis_->GetBottom() > valueAxis_->GetTop();
  const int h = (lineWidth_ - 1) / 2;
  const int64_t low = band ? -8192 : -32767, high = band ? 8191 : 32766;
  // The columns of one colour go to the context a batch at a time, which paints columns side
  // by side a band of rows at a time: the same pixels as one FillSolidRect each.
  constexpr size_t kBatch = 512;
  RECT columns[kBatch];
  size_t held = 0;
  for (int64_t a = first; a <= last; a += z) {
    double minimum = 0, maximum = 0;
    int status = CG_ROW_NONE;
    source->GetRangeMinMax(a, a + z, &minimum, &maximum, &status);
    if (status != CG_ROW_OK) continue;
    const int64_t x = timeAxis_->IndexToX(a) + ox;
    // A column outside the int range is dropped, since clamping would pile such columns up at the
    // limit.
    if (x < INT32_MIN || x > INT32_MAX) continue;
    int y1 = 0, y2 = 0, rowStatus = 0;
    valueAxis_->MinMaxToPixelY(minimum, CG_ROW_OK, maximum, CG_ROW_OK, y1, y2, rowStatus);
    if (rowStatus != CG_ROW_OK) continue;
    int64_t from = y1 + oy, to = y2 + oy;
    if (band) {
      // The min end moves h pixels outward, the max end h + 1.
      from += reversed ? -h : h;
      to += reversed ? h + 1 : -(h + 1);
    }
    to += reversed ? 1 : -1;  // the max row itself is part of the line
    // The pixels of a 1-pixel line from `from` to `to` (its end left out), filled as a
    // one-column rectangle: the same pixels, without the context's per-pixel line walk.
    const int a1 = Clamp32(from, low, high), a2 = Clamp32(to, low, high);
    if (a1 == a2) continue;
    // The row `to` is left out whichever way the line runs. On an axis that isn't reversed, with
    // the minimum at row 100 and the maximum at 90, a thin line has to = 89, so top is 90 and
    // bottom 101: rows 90 to 100. At width 5, h is 2, from is 102 and to is 86, which fills rows
    // 87 to 102.
    const int top = a1 < a2 ? a1 : a2 + 1, bottom = a1 < a2 ? a2 : a1 + 1;
    columns[held++] = RECT{static_cast<int>(x), top, static_cast<int>(x) + 1, bottom};
    if (held == kBatch) {
      dc->FillSolidRects(columns, held, color_);
      held = 0;
    }
  }
  dc->FillSolidRects(columns, held, color_);
}

void CGGraphData::DrawLines(CDC* dc, CGChannel* source, int64_t first, int64_t last, int64_t ox, int64_t oy) {
  int count = 0;
  for (int64_t i = first; i <= last; ++i) {
    double value = 0;
    int status = CG_ROW_NONE;
    source->GetSample(i, &value, &status);
    bool gap = !Drawable(status);
    int64_t y = 0;
    if (!gap) {
      // rowStatus goes in as the sample's status and comes back as the row's, so a value the axis
      // can't place breaks the line too.
      int rowStatus = status;
      y = valueAxis_->ValueToPixelY(value, rowStatus) + oy;
      gap = rowStatus != CG_ROW_OK;
    }
    if (gap) {
      FlushLine(dc, g_line, count);
      count = 0;
      continue;
    }
    const POINT p{Clamp32(timeAxis_->IndexToX(i) + ox, INT32_MIN, INT32_MAX), Clamp32(y, -32767, 32766)};
    // Several samples can share a column, and a point equal to the one before adds no pixel, so it
    // takes no room in the buffer.
    if (count == 0 || p.x != g_line[count - 1].x || p.y != g_line[count - 1].y) g_line[count++] = p;
    if (i == last) {
      FlushLine(dc, g_line, count);
      count = 0;
    } else if (count == CG_LINE_BATCH) {
      FlushLine(dc, g_line, count);
      // The last point opens the next batch, so the line goes on without a break: after entries 0
      // to 255, the next polyline starts at the point that was entry 255.
      g_line[0] = g_line[count - 1];
      count = 1;
    }
  }
  FlushLine(dc, g_line, count);
}

void CGGraphData::DrawBands(CDC* dc, CGChannel* source, int64_t first, int64_t last, int64_t ox, int64_t oy) {
  const int h = (lineWidth_ - 1) / 2;
  int count = 0;
  for (int64_t i = first; i <= last; ++i) {
    double value = 0;
    int status = CG_ROW_NONE;
    source->GetSample(i, &value, &status);
    bool gap = !Drawable(status);
    int64_t y = 0;
    if (!gap) {
      int rowStatus = status;
      y = valueAxis_->ValueToPixelY(value, rowStatus) + oy;
      gap = rowStatus != CG_ROW_OK;
    }
    if (gap) {
      FlushBand(dc, count);
      count = 0;
      continue;
    }
    const int x = Clamp32(timeAxis_->IndexToX(i) + ox, INT32_MIN, INT32_MAX);
    // For width 5, h is 2 and a sample at row 100 gives edges 98 and 102. Width 2 gives h 0, so
    // both edges fall on the same row.
    const POINT upper{x, Clamp32(y - h, -8192, 8191)}, lower{x, Clamp32(y + h, -8192, 8191)};
    const bool repeat = count > 0 && upper.x == g_upper[count - 1].x && upper.y == g_upper[count - 1].y &&
                        lower.x == g_lower[count - 1].x && lower.y == g_lower[count - 1].y;
    if (!repeat) {
      g_upper[count] = upper;
      g_lower[count] = lower;
      ++count;
    }
    if (i == last) {
      FlushBand(dc, count);
      count = 0;
    } else if (count == CG_BAND_BATCH) {
      FlushBand(dc, count);
      // Both edge points carry over, so neighbouring polygons share a side and no gap opens
      // between them.
      g_upper[0] = g_upper[count - 1];
      g_lower[0] = g_lower[count - 1];
      count = 1;
    }
  }
  FlushBand(dc, count);
}

// Each sample in the range is visited at any zoom, without the min/max columns of the screen. The
// context's current position links one LineTo to the next, so nothing else may move it inside the
// loop.
void CGGraphData::PrintRange(CDC* dc, int64_t first, int64_t last) {
  if (!dc || !channel_ || !timeAxis_ || !valueAxis_) return;
  const int64_t n = channel_->GetSampleCount();
  if (n <= 0) return;
  first = std::max<int64_t>(first, 0);
  last = std::min(last, n - 1);
  CGChannel* source = GetDrawSource();
  if (!source || last < first) return;
  CGPoint64 origin;
  const CGPrimitive* plot = ParentElement();
  (plot ? plot : this)->GetPrintOriginInRoot(&origin);
  CPen pen;
  CGCreatePen(std::max(lineWidth_, 1), GetPrintColor(), &pen);
  draw::Selection<CPen> penSelection(dc, &pen);
  int count = 0;
  POINT previous{};
  auto flush = [&]() {
    // A run of one point has had only a MoveTo and would leave no mark; longer runs are already
    // drawn.
    if (count == 1) {
      dc->MoveTo(previous.x, previous.y);
      dc->LineTo(previous.x, previous.y + 1);
    }
    count = 0;
  };
  for (int64_t i = first; i <= last; ++i) {
    double value = 0;
    int status = CG_ROW_NONE;
    source->GetSample(i, &value, &status);
    bool gap = !Drawable(status);
    int64_t y = 0;
    if (!gap) {
      int rowStatus = status;
      y = valueAxis_->ValueToPrintPixelY(value, rowStatus) + origin.y;
      gap = rowStatus != CG_ROW_OK;
    }
    if (gap) {
      flush();
      continue;
    }
    const POINT p{Clamp32(timeAxis_->IndexToPixelInRange(i) + origin.x, INT32_MIN, INT32_MAX),
                  Clamp32(y, -32767, 32766)};
    // Repeats are skipped before count rises, so a run of identical points stays at 1 and flush
    // still draws it as a dot.
    if (count > 0 && p.x == previous.x && p.y == previous.y) continue;
    if (count == 0) {
      dc->MoveTo(p.x, p.y);
    } else {
      dc->LineTo(p.x, p.y);
    }
    previous = p;
    ++count;
  }
  flush();
}

}  // namespace ost
