// Lines, frames, fills and shapes of CDC, raster and vector.
#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "platform/gdi/DC.h"
#include "platform/gdi/PixelFormat.h"
#include "platform/gdi/Raster.h"

namespace ost {

using gdi::LinePoint;
using gdi::Paint;
using gdi::PixelTarget;
using gdi::SpanSet;

namespace {

// What a binary raster operation paints on a device that cannot read its pixels: the plain
// colour, black, white or the inverted colour; nothing for the operations that combine.
bool VectorColor(int rop2, COLORREF c, COLORREF* out) {
  switch (rop2) {
    case R2_COPYPEN: *out = c; return true;
    case R2_BLACK: *out = RGB(0, 0, 0); return true;
    case R2_WHITE: *out = RGB(255, 255, 255); return true;
    // The mask clears the top byte after the flip, so 0x0000FF becomes 0xFFFF00 and not
    // 0xFFFFFF00.
    case 4 /* R2_NOTCOPYPEN */: *out = ~c & 0xFFFFFF; return true;
    // The output colour stays unset here, so a caller has to test the result before using it.
    default: return false;
  }
}

int64_t Min64(int64_t a, int64_t b) { return a < b ? a : b; }
int64_t Max64(int64_t a, int64_t b) { return a > b ? a : b; }

// A styled outline: pixels with their place along the outline, painted in that order.
struct StyledPixel {
  int64_t x, y;
  // Sort position only: an angle in radians for pixels on a curve, or 10 plus a distance for those
  // on a straight edge.
  double key;
};

// Sorts the caller's vector in place, then uses each pixel's index as its position in the dash
// pattern, so dashes are counted in pixels and not in geometric length. A null gap leaves the
// pixels between dashes as they were.
void PaintStyled(const PixelTarget& t, std::vector<StyledPixel>& pixels, const std::vector<int>& pattern,
                 const Paint& on, const Paint* gap) {
  std::sort(pixels.begin(), pixels.end(), [](const StyledPixel& a, const StyledPixel& b) {
    if (a.key != b.key) return a.key < b.key;
    // Equal keys are settled by row and column, because std::sort is not stable and the dots could
    // otherwise change place between two paints of the same shape.
    return a.y != b.y ? a.y < b.y : a.x < b.x;
  });
  int period = gdi::PatternPeriod(pattern);
  for (size_t i = 0; i < pixels.size(); ++i) {
    const auto& p = pixels[i];
    if (gdi::StyleOn(pattern, period, static_cast<int64_t>(i)))
      gdi::PaintPixel(t, p.x, p.y, on);
    else if (gap)
      gdi::PaintPixel(t, p.x, p.y, *gap);
  }
}

// The region over which a styled outline's pixels are counted: the whole shape when it is of
// a size that can be walked, so that the dots do not move with the clip; else the clip.
PixelTarget StyleRegion(const PixelTarget& t, int64_t l, int64_t top, int64_t r, int64_t b) {
  // The clip of the copy may reach past that of the real target. It serves to collect spans; the
  // painting itself is given the real target.
  PixelTarget region = t;
  if (r - l <= 65536 && b - top <= 65536) {
    region.clipLeft = l - 2;
    region.clipTop = top - 2;
    region.clipRight = r + 2;
    region.clipBottom = b + 2;
  }
  return region;
}

// Counter-clockwise angle of a point from start, brought into 0 up to but not including 2 pi. The
// y difference is taken upside down because y grows downwards on the surface. With start at pi/2,
// a point straight to the right of the centre gives 0 - pi/2, which wraps to 3 pi/2.
double AngleFrom(double cx, double cy, double x, double y, double start) {
  double a = std::atan2(cy - y, x - cx) - start;
  while (a < 0) a += 2 * M_PI;
  while (a >= 2 * M_PI) a -= 2 * M_PI;
  return a;
}

// Adds one entry for each pixel, measured at the pixel's centre, so time and memory grow with the
// pixel count of the set. Spans are half-open: 3 to 6 yields pixels 3, 4 and 5.
void CollectSpans(const SpanSet& set, std::vector<StyledPixel>* out, double cx, double cy, double start) {
  for (const auto& [y, spans] : set.Rows())
    for (const auto& s : spans)
      for (int64_t x = s.first; x < s.second; ++x) out->push_back({x, y, AngleFrom(cx, cy, x + 0.5, y + 0.5, start)});
}

}  // namespace

// ---- Lines

POINT CDC::MoveTo(int x, int y) {
  POINT old = state_.currentPos;
  state_.currentPos = POINT{x, y};
  // Only a move restarts the dash pattern; consecutive LineTo calls carry it on through styleStep.
  state_.styleStep = 0;
  return old;
}

bool CDC::LineTo(int x, int y) {
  // Both ends are converted at the time of the call, while the current position itself is stored
  // in logical coordinates. It advances even when the pen is null and StrokePath returns without
  // painting.
  StrokePath({ToDevice(state_.currentPos.x, state_.currentPos.y), ToDevice(x, y)}, false, true);
  state_.currentPos = POINT{x, y};
  return true;
}

bool CDC::Polyline(const POINT* points, int count) {
  // The current position is neither read nor moved here, unlike in PolylineTo.
  if (!points || count < 2) return false;
  std::vector<Pt64> p;
  p.reserve(count);
  for (int i = 0; i < count; ++i) p.push_back(ToDevice(points[i].x, points[i].y));
  StrokePath(p, false, false);
  return true;
}

bool CDC::PolylineTo(const POINT* points, int count) {
  // One point is enough, since the current position supplies the start of the first segment.
  if (!points || count < 1) return false;
  std::vector<Pt64> p;
  p.reserve(count + 1);
  p.push_back(ToDevice(state_.currentPos.x, state_.currentPos.y));
  for (int i = 0; i < count; ++i) p.push_back(ToDevice(points[i].x, points[i].y));
  StrokePath(p, false, true);
  state_.currentPos = points[count - 1];
  return true;
}

bool CDC::Polygon(const POINT* points, int count) {
  // Two points pass this test: FillPolygonDevice ignores them for want of a third, and StrokePath
  // draws the line there and back.
  if (!points || count < 2) return false;
  std::vector<Pt64> p;
  p.reserve(count);
  for (int i = 0; i < count; ++i) p.push_back(ToDevice(points[i].x, points[i].y));
  // The fill goes first so that the pen ends up on top along the border.
  FillPolygonDevice(p, state_.polyFillMode);
  StrokePath(p, true, false);
  return true;
}

// Takes device coordinates. The raster branch adds origin_ to get surface pixels, while
// StrokeVector receives the points without it. With continueStyle the dash pattern resumes at the
// stored step instead of at zero.
void CDC::StrokePath(const std::vector<Pt64>& pts, bool closed, bool continueStyle) {
  if (pts.size() < 2 || PenIsNull()) return;
  if (!raster_) {
    StrokeVector(pts, closed, continueStyle);
    return;
  }
  PixelTarget t;
  if (!OpenRaster(&t)) return;
  const gdi::PenData& pen = *state_.pen;
  std::vector<LinePoint> p;
  p.reserve(pts.size() + 1);
  for (const auto& q : pts) p.push_back({q.x + origin_.x, q.y + origin_.y});
  // Repeating the first point lets the segment loops below draw the closing edge like any other.
  if (closed) p.push_back(p.front());
  int64_t l = p[0].x, top = p[0].y, r = p[0].x, b = p[0].y;
  for (const auto& q : p) {
    l = Min64(l, q.x);
    top = Min64(top, q.y);
    r = Max64(r, q.x);
    b = Max64(b, q.y);
  }
  if (pen.width <= 1) {
    const auto& pattern = gdi::StylePattern(pen.style);
    Paint on = PenPaint(pen.color);
    Paint gapPaint = PenPaint(state_.bkColor);
    // Gaps are painted in the background colour only for a dashed pen in OPAQUE mode; a null
    // pointer leaves them untouched.
    const Paint* gap = (!pattern.empty() && state_.bkMode == OPAQUE) ? &gapPaint : nullptr;
    int64_t step = continueStyle ? state_.styleStep : 0;
    for (size_t i = 0; i + 1 < p.size(); ++i) gdi::CosmeticLine(t, p[i], p[i + 1], pattern, step, on, gap);
    // The step reached after the last segment is kept, so a dash cut short at the end of one
    // LineTo goes on in the next.
    state_.styleStep = step;
    // The box holds inclusive pixel positions, whereas CloseRaster takes exclusive right and
    // bottom edges, hence the added ones.
    CloseRaster(l, top, r + 1, b + 1);
  } else {
    // All segments go into one set that is painted in a single call. Painted one by one, the
    // pixels shared at a joint would be hit twice, and under R2_NOT the second hit would undo the
    // first.
    SpanSet set;
    for (size_t i = 0; i + 1 < p.size(); ++i) gdi::AddWideSegment(set, p[i], p[i + 1], pen.width, t);
    set.Paint(t, PenPaint(pen.color));
    // A full pen width is added on each side, more than the half width by which a round pen
    // reaches beyond its path.
    int64_t w = pen.width;
    CloseRaster(l - w, top - w, r + w + 1, b + w + 1);
  }
}

// Relies on the checks in StrokePath: at least two points and a pen that is not null. A raster
// operation without a plain colour equivalent draws nothing and leaves styleStep alone.
void CDC::StrokeVector(const std::vector<Pt64>& pts, bool closed, bool continueStyle) {
  const gdi::PenData& pen = *state_.pen;
  COLORREF color;
  if (!VectorColor(state_.rop2, pen.color, &color) || !CanDraw()) return;
  cairo_t* cr = GetCairo();
  if (!cr) return;
  cairo_save(cr);
  SetCairoColor(cr, color);
  const auto& pattern = gdi::StylePattern(pen.style);
  bool cosmetic = pen.width <= 1;
  std::vector<Pt64> p = pts;
  if (closed) p.push_back(p.front());
  if (cosmetic && pattern.empty()) {
    // Straight runs as the exact rectangles of their pixels, slanted ones stroked through
    // the pixel centres.
    cairo_new_path(cr);
    bool slanted = false;
    for (size_t i = 0; i + 1 < p.size(); ++i) {
      Pt64 a = p[i], b = p[i + 1];
      if (a.y == b.y && a.x != b.x) {
        // The end pixel is left out whichever way the line runs. From 2 to 6 gives x0 = 2 and x1 =
        // 6, pixels 2 to 5; from 6 to 2 gives x0 = 3 and x1 = 7, pixels 3 to 6.
        int64_t x0 = a.x < b.x ? a.x : b.x + 1, x1 = a.x < b.x ? b.x : a.x + 1;
        cairo_rectangle(cr, static_cast<double>(x0), static_cast<double>(a.y), static_cast<double>(x1 - x0), 1.0);
      } else if (a.x == b.x && a.y != b.y) {
        // The same rule for columns: the pixel at a is covered and the one at b is not.
        int64_t y0 = a.y < b.y ? a.y : b.y + 1, y1 = a.y < b.y ? b.y : a.y + 1;
        cairo_rectangle(cr, static_cast<double>(a.x), static_cast<double>(y0), 1.0, static_cast<double>(y1 - y0));
      } else if (a.x != b.x) {
        // Reached only when both coordinates differ, so a segment of zero length adds nothing to
        // either pass.
        slanted = true;
      }
    }
    // All the rectangles are wound the same way, so with the winding rule an overlap stays filled;
    // the even-odd rule would punch a hole where two runs cross.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    cairo_fill(cr);
    if (slanted) {
      // cairo_fill has consumed the path, so this second pass holds just the slanted segments, and
      // the straight ones are not painted again.
      for (size_t i = 0; i + 1 < p.size(); ++i) {
        Pt64 a = p[i], b = p[i + 1];
        if (a.x == b.x || a.y == b.y) continue;
        cairo_move_to(cr, a.x + 0.5, a.y + 0.5);
        cairo_line_to(cr, b.x + 0.5, b.y + 0.5);
      }
      cairo_set_line_width(cr, 1.0);
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
      cairo_stroke(cr);
    }
  } else {
    // An odd width is centred on the pixel so that its edges fall on pixel borders: width 3 around
    // 10.5 covers 9 to 12. An even width sits on the border itself: width 2 around 10 covers 9 to
    // 11.
    double c = (cosmetic || pen.width % 2) ? 0.5 : 0.0;
    cairo_new_path(cr);
    cairo_move_to(cr, p[0].x + c, p[0].y + c);
    int64_t length = 0;
    for (size_t i = 1; i < p.size(); ++i) {
      cairo_line_to(cr, p[i].x + c, p[i].y + c);
      // A segment counts by its longer axis, the number of steps of a one-pixel line: (0,0) to
      // (10,4) adds 10.
      length += std::max(std::llabs(p[i].x - p[i - 1].x), std::llabs(p[i].y - p[i - 1].y));
    }
    cairo_set_line_width(cr, cosmetic ? 1.0 : pen.width);
    if (cosmetic) {
      std::vector<double> dashes(pattern.begin(), pattern.end());
      int64_t start = continueStyle ? state_.styleStep : 0;
      cairo_set_dash(cr, dashes.data(), static_cast<int>(dashes.size()), static_cast<double>(start));
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
      // The step grows without being reduced to the pattern's period; cairo accepts a dash offset
      // of more than one period.
      state_.styleStep = start + length;
    } else {
      // A wide pen is stroked solid whatever its style, with round ends and joints.
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
      cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    }
    cairo_stroke(cr);
  }
  cairo_restore(cr);
}

// Takes device coordinates and closes the outline itself, so the first point need not be repeated.
// A missing or BS_NULL brush, or fewer than three points, paints nothing.
void CDC::FillPolygonDevice(const std::vector<Pt64>& pts, int fillMode) {
  if (!state_.brush || state_.brush->style == BS_NULL || pts.size() < 3) return;
  if (raster_) {
    PixelTarget t;
    if (!OpenRaster(&t)) return;
    Paint paint;
    // Paint refers to its pattern through a bare pointer, so the pixel store handed to BrushPaint
    // has to live until the painting is done.
    std::vector<uint32_t> pattern;
    if (!BrushPaint(*state_.brush, state_.rop2, &paint, &pattern)) return;
    std::vector<LinePoint> p;
    for (const auto& q : pts) p.push_back({q.x + origin_.x, q.y + origin_.y});
    SpanSet set;
    gdi::AddPolygonFill(set, p, fillMode, t);
    set.Paint(t, paint);
    int64_t l, top, r, b;
    // With no spans there is no box and no pixel was changed, so the surface is not marked.
    if (set.Bounds(&l, &top, &r, &b)) CloseRaster(l, top, r, b);
    return;
  }
  COLORREF c = 0;
  // R2_COPYPEN is kept apart because SetCairoBrush can then use the whole brush; the other
  // operations are reduced to a single colour made from the brush's own.
  if (!CanDraw() || (state_.rop2 != R2_COPYPEN && !VectorColor(state_.rop2, state_.brush->color, &c))) return;
  cairo_t* cr = GetCairo();
  if (!cr) return;
  cairo_save(cr);
  if (state_.rop2 == R2_COPYPEN)
    SetCairoBrush(cr, *state_.brush);
  else
    SetCairoColor(cr, c);
  cairo_new_path(cr);
  // Vertices lie at pixel centres, as the slanted lines of StrokeVector do, so fill and border
  // meet.
  cairo_move_to(cr, pts[0].x + 0.5, pts[0].y + 0.5);
  for (size_t i = 1; i < pts.size(); ++i) cairo_line_to(cr, pts[i].x + 0.5, pts[i].y + 0.5);
  cairo_close_path(cr);
  cairo_set_fill_rule(cr, fillMode == WINDING ? CAIRO_FILL_RULE_WINDING : CAIRO_FILL_RULE_EVEN_ODD);
  cairo_fill(cr);
  cairo_restore(cr);
}

// ---- Fills

void CDC::FillDeviceRect(const Rect64& r, const gdi::BrushData& brush, int rop2) {
  // The common end of the rectangle fills. The rectangle is in device coordinates with exclusive
  // right and bottom edges, and the operation comes from the argument and not from state_.rop2.
  if (r.Empty() || brush.style == BS_NULL) return;
  if (raster_) {
    PixelTarget t;
    if (!OpenRaster(&t)) return;
    Paint paint;
    std::vector<uint32_t> pattern;
    if (!BrushPaint(brush, rop2, &paint, &pattern)) return;
    gdi::PaintRect(t, r.left + origin_.x, r.top + origin_.y, r.right + origin_.x, r.bottom + origin_.y, paint);
    CloseRaster(r.left + origin_.x, r.top + origin_.y, r.right + origin_.x, r.bottom + origin_.y);
    return;
  }
  COLORREF c = 0;
  if (!CanDraw() || (rop2 != R2_COPYPEN && !VectorColor(rop2, brush.color, &c))) return;
  cairo_t* cr = GetCairo();
  if (!cr) return;
  RECT clip = DeviceClip();
  // Cutting to the clip beforehand keeps very large coordinates away from cairo, whose internal
  // fixed-point numbers have a limited range.
  double l = static_cast<double>(Max64(r.left, clip.left)), t = static_cast<double>(Max64(r.top, clip.top));
  double rr = static_cast<double>(Min64(r.right, clip.right)), b = static_cast<double>(Min64(r.bottom, clip.bottom));
  if (rr <= l || b <= t) return;
  cairo_save(cr);
  if (rop2 == R2_COPYPEN)
    SetCairoBrush(cr, brush);
  else
    SetCairoColor(cr, c);
  cairo_new_path(cr);
  cairo_rectangle(cr, l, t, rr - l, b - t);
  cairo_fill(cr);
  cairo_restore(cr);
}

void CDC::FillRect(const RECT& r, const CBrush* brush) {
  if (!brush || brush->IsEmpty()) return;
  // R2_COPYPEN is passed outright, so the selected raster operation has no effect on this fill.
  FillDeviceRect(ToDevice(r), *brush->Data(), R2_COPYPEN);
}

void CDC::FillSolidRect(const RECT& r, COLORREF color) {
  // As MFC's form does, through the background colour, which stays set.
  state_.bkColor = color;
  gdi::BrushData solid;
  solid.color = color;
  FillDeviceRect(ToDevice(r), solid, R2_COPYPEN);
}

void CDC::FillSolidRects(const RECT* rects, size_t n, COLORREF color) {
  // An empty list returns before the background colour is changed.
  if (n == 0) return;
  state_.bkColor = color;
  gdi::BrushData solid;
  solid.color = color;
  PixelTarget t;
  Paint paint;
  std::vector<uint32_t> pattern;
  // PaintColumns takes one ready pixel value, so a vector device, a surface that cannot be opened,
  // or a paint with a pattern or another operation falls back to one FillDeviceRect per rectangle.
  if (!raster_ || !OpenRaster(&t) || !BrushPaint(solid, R2_COPYPEN, &paint, &pattern) || paint.pattern ||
      paint.rop2 != R2_COPYPEN) {
    for (size_t i = 0; i < n; ++i) FillDeviceRect(ToDevice(rects[i]), solid, R2_COPYPEN);
    return;
  }
  // The columns one pixel wide in surface pixels, a batch at a time; any other rectangle as
  // FillDeviceRect paints it. The surface is marked changed over the pixels set.
  constexpr size_t kBatch = 256;
  gdi::Column columns[kBatch];
  size_t held = 0;
  int64_t l = 0, top = 0, r = 0, b = 0;
  bool any = false;
  // Grows the changed box to take in another one; the first box is copied, since the zeros it
  // starts from would otherwise count as a corner. (2,2,3,9) and then (5,0,6,4) give (2,0,6,9).
  const auto note = [&](int64_t l1, int64_t t1, int64_t r1, int64_t b1) {
    if (!any) {
      l = l1, top = t1, r = r1, b = b1;
      any = true;
      return;
    }
    l = std::min(l, l1), top = std::min(top, t1), r = std::max(r, r1), b = std::max(b, b1);
  };
  // The call after the loop may come with no columns held, so PaintColumns has to accept a count
  // of zero and report that nothing was set.
  const auto flush = [&] {
    int64_t l1 = 0, t1 = 0, r1 = 0, b1 = 0;
    if (gdi::PaintColumns(t, columns, held, paint.pixel, &l1, &t1, &r1, &b1)) note(l1, t1, r1, b1);
    held = 0;
  };
  for (size_t i = 0; i < n; ++i) {
    const Rect64 d = ToDevice(rects[i]);
    if (d.Empty()) continue;
    const int64_t x0 = d.left + origin_.x, y0 = d.top + origin_.y, x1 = d.right + origin_.x, y1 = d.bottom + origin_.y;
    // Columns wait in the batch while wider rectangles are painted at once, so the order of the
    // list is not kept. That is harmless only because every rectangle has the same colour and is
    // copied, not combined.
    if (x1 - x0 == 1) {
      columns[held++] = gdi::Column{x0, y0, y1};
      // Flushing as soon as the batch is full keeps held below kBatch at the next store.
      if (held == kBatch) flush();
      continue;
    }
    gdi::PaintRect(t, x0, y0, x1, y1, paint);
    // The painted part is worked out again from the clip, and a rectangle wholly outside it must
    // not widen the changed box.
    const int64_t cl = std::max(x0, t.clipLeft), ct = std::max(y0, t.clipTop);
    const int64_t cr = std::min(x1, t.clipRight), cb = std::min(y1, t.clipBottom);
    if (cl < cr && ct < cb) note(cl, ct, cr, cb);
  }
  flush();
  if (any) CloseRaster(l, top, r, b);
}

void CDC::FrameRect(const RECT& rect, const CBrush* brush) {
  if (!brush || brush->IsEmpty()) return;
  Rect64 r = ToDevice(rect);
  if (r.Empty()) return;
  const auto& b = *brush->Data();
  // Top and bottom take the full width and the sides leave out those two rows. For 0,0 to 4,3 the
  // sides are one pixel each, in row 1. At a height of one or two pixels the side rectangles come
  // out empty.
  FillDeviceRect({r.left, r.top, r.right, r.top + 1}, b, R2_COPYPEN);
  FillDeviceRect({r.left, r.bottom - 1, r.right, r.bottom}, b, R2_COPYPEN);
  FillDeviceRect({r.left, r.top + 1, r.left + 1, r.bottom - 1}, b, R2_COPYPEN);
  FillDeviceRect({r.right - 1, r.top + 1, r.right, r.bottom - 1}, b, R2_COPYPEN);
}

void CDC::InvertRect(const RECT& r) {
  gdi::BrushData solid;
  // R2_NOT does not use the brush colour, so a default brush serves, and a second call on the same
  // rectangle restores it. A vector device paints nothing, as VectorColor has no colour for this
  // operation.
  FillDeviceRect(ToDevice(r), solid, R2_NOT);
}

void CDC::DrawFocusRect(const RECT& rect) {
  PixelTarget t;
  Rect64 r = ToDevice(rect);
  if (r.Empty() || !OpenRaster(&t)) return;
  int64_t l = r.left + origin_.x, top = r.top + origin_.y, rr = r.right + origin_.x, b = r.bottom + origin_.y;
  SpanSet set;
  // Each edge is cut to the clip before it is added. A rectangle one pixel high or wide names the
  // same pixels twice, so the set must hold them once, or the XOR would cancel itself.
  for (int64_t y : {top, b - 1})
    if (y >= t.clipTop && y < t.clipBottom) set.Add(y, Max64(l, t.clipLeft), Min64(rr, t.clipRight));
  for (int64_t y = Max64(top + 1, t.clipTop); y < Min64(b - 1, t.clipBottom); ++y)
    for (int64_t x : {l, rr - 1})
      if (x >= t.clipLeft && x < t.clipRight) set.Add(y, x, x + 1);
  // Every other pixel, in the phase of the halftone brush.
  static const uint32_t checker[4] = {0x00FFFFFF, 0, 0, 0x00FFFFFF};
  Paint paint;
  // With XOR a second call over the same rectangle, with the same brush origin, takes the dots
  // away again. White in the pattern inverts a pixel and zero leaves it alone.
  paint.rop2 = R2_XORPEN;
  paint.pattern = checker;
  paint.patternStride = paint.patternWidth = paint.patternHeight = 2;
  // Tying the pattern to the brush origin and not to the rectangle gives neighbouring focus frames
  // one common grid. The widening comes before the sum so that it cannot overflow an int.
  paint.originX = int64_t{state_.brushOrg.x} + origin_.x;
  paint.originY = int64_t{state_.brushOrg.y} + origin_.y;
  set.Paint(t, paint);
  CloseRaster(l, top, rr, b);
}

bool CDC::PatBlt(int x, int y, int width, int height, uint32_t rop) {
  int rop2;
  switch (rop) {
    case PATCOPY: rop2 = R2_COPYPEN; break;
    case PATINVERT: rop2 = R2_XORPEN; break;
    case DSTINVERT: rop2 = R2_NOT; break;
    case BLACKNESS: rop2 = R2_BLACK; break;
    case WHITENESS: rop2 = R2_WHITE; break;
    // An operation outside these five is refused before anything is painted.
    default: return false;
  }
  Pt64 p = ToDevice(x, y);
  Rect64 r{p.x, p.y, p.x + width, p.y + height};
  // A negative size extends to the left or upwards: x = 10 with width -4 becomes 6 to 10.
  if (r.right < r.left) std::swap(r.left, r.right);
  if (r.bottom < r.top) std::swap(r.top, r.bottom);
  gdi::BrushData none;
  // The selected brush is used only by the two operations that need its colour. The others take
  // the default one, so that a selected BS_NULL brush does not stop BLACKNESS, WHITENESS or
  // DSTINVERT.
  FillDeviceRect(r, (rop2 == R2_COPYPEN || rop2 == R2_XORPEN) && state_.brush ? *state_.brush : none, rop2);
  return true;
}

// ---- Rectangles and ellipses

bool CDC::Rectangle(int left, int top, int right, int bottom) {
  // Corners may come in any order. A rectangle without area counts as drawn and returns true.
  Rect64 r = ToDevice(RECT{std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)});
  if (r.Empty()) return true;
  const gdi::BrushData* brush = state_.brush.get();
  if (PenIsNull()) {
    // Without a pen the shape is one pixel smaller at the right and bottom: 0 to 10 fills pixels 0
    // to 8.
    if (brush) FillDeviceRect({r.left, r.top, r.right - 1, r.bottom - 1}, *brush, state_.rop2);
    return true;
  }
  bool cosmetic = state_.pen->width <= 1;
  if (brush) {
    // With a one-pixel pen the fill stays off the border pixels, so a combining operation hits
    // each pixel once: 0 to 10 fills 1 to 8 and the pen takes 0 and 9. A wide pen is drawn over
    // the edge of the fill.
    Rect64 inside = cosmetic ? Rect64{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}
                             : Rect64{r.left, r.top, r.right - 1, r.bottom - 1};
    FillDeviceRect(inside, *brush, state_.rop2);
  }
  StrokePath({{r.left, r.top}, {r.right - 1, r.top}, {r.right - 1, r.bottom - 1}, {r.left, r.bottom - 1}}, true, false);
  return true;
}

bool CDC::Ellipse(int left, int top, int right, int bottom) {
  // The four zeros stand for the radial points, which are not looked at for a whole ellipse.
  DrawEllipseShape(Shape::ellipse, ToDevice(RECT{left, top, right, bottom}), 0, 0, 0, 0);
  return true;
}

bool CDC::Arc(int left, int top, int right, int bottom, int x1, int y1, int x2, int y2) {
  // The two points only give directions from the centre and need not lie on the ellipse; the arc
  // runs counter-clockwise from the first to the second.
  Pt64 a = ToDevice(x1, y1), b = ToDevice(x2, y2);
  DrawEllipseShape(Shape::arc, ToDevice(RECT{left, top, right, bottom}), a.x, a.y, b.x, b.y);
  return true;
}

bool CDC::Pie(int left, int top, int right, int bottom, int x1, int y1, int x2, int y2) {
  Pt64 a = ToDevice(x1, y1), b = ToDevice(x2, y2);
  DrawEllipseShape(Shape::pie, ToDevice(RECT{left, top, right, bottom}), a.x, a.y, b.x, b.y);
  return true;
}

bool CDC::Chord(int left, int top, int right, int bottom, int x1, int y1, int x2, int y2) {
  Pt64 a = ToDevice(x1, y1), b = ToDevice(x2, y2);
  DrawEllipseShape(Shape::chord, ToDevice(RECT{left, top, right, bottom}), a.x, a.y, b.x, b.y);
  return true;
}

// Box and radial points are in device coordinates. The fill is worked out before the outline and
// painted under it; an arc has no fill.
void CDC::DrawEllipseShape(Shape kind, Rect64 box, double fromX, double fromY, double toX, double toY) {
  if (box.right < box.left) std::swap(box.left, box.right);
  if (box.bottom < box.top) std::swap(box.top, box.bottom);
  if (box.Empty()) return;
  bool nullPen = PenIsNull();
  if (kind == Shape::arc && nullPen) return;
  const gdi::BrushData* brush = kind == Shape::arc ? nullptr : state_.brush.get();
  if (brush && brush->style == BS_NULL) brush = nullptr;
  int width = nullPen ? 0 : state_.pen->width;
  // A null pen has width 0 and so counts as cosmetic too, which is why nullPen is tested beside
  // this flag below.
  bool cosmetic = width <= 1;

  if (!raster_) {
    COLORREF penColor = 0, fillColor = 0;
    bool drawPen = !nullPen && VectorColor(state_.rop2, state_.pen->color, &penColor);
    bool drawFill = brush && (state_.rop2 == R2_COPYPEN || VectorColor(state_.rop2, brush->color, &fillColor));
    cairo_t* cr = CanDraw() ? GetCairo() : nullptr;
    if (!cr || (!drawPen && !drawFill)) return;
    // With a pen the radii lose half a pixel, so a one-pixel stroke stays within the box: 0 to 10
    // gives centre 5 and radius 4.5. Without one the box itself shrinks by a pixel: centre 4.5,
    // radius 4.5, filling 0 to 9.
    double shrink = nullPen ? 1.0 : 0.0;
    double cx = (box.left + box.right - shrink) / 2.0, cy = (box.top + box.bottom - shrink) / 2.0;
    double rx = (box.right - box.left - shrink) / 2.0 - (nullPen ? 0 : 0.5);
    double ry = (box.bottom - box.top - shrink) / 2.0 - (nullPen ? 0 : 0.5);
    if (rx <= 0 || ry <= 0) return;
    gdi::Sector sector = kind == Shape::ellipse ? gdi::MakeSectorDegrees(cx, cy, 0, 360)
                                                : gdi::MakeSector(cx, cy, fromX, fromY, toX, toY);
    // Angles in the unit circle the ellipse is scaled from, counter-clockwise on the screen.
    double a1 = std::atan2(sector.fromY / ry, sector.fromX / rx);
    double a2 = std::atan2(sector.toY / ry, sector.toX / rx);
    if (sector.whole) a2 = a1 + 2 * M_PI;
    while (a2 <= a1) a2 += 2 * M_PI;
    auto path = [&](bool closeShape) {
      cairo_new_path(cr);
      // The scaling covers only the building of the path and is undone before the stroke; left in
      // force, it would stretch the pen's width along with the ellipse.
      cairo_save(cr);
      cairo_translate(cr, cx, cy);
      cairo_scale(cr, rx, ry);
      // Starting at the centre makes cairo join it to the start of the arc, and closing the path
      // then draws the second radius. A chord needs just the closing line.
      if (kind == Shape::pie && !sector.whole && closeShape) cairo_move_to(cr, 0, 0);
      cairo_arc_negative(cr, 0, 0, 1, -a1, -a2);
      if (closeShape && kind != Shape::arc) cairo_close_path(cr);
      cairo_restore(cr);
    };
    cairo_save(cr);
    if (drawFill) {
      path(true);
      if (state_.rop2 == R2_COPYPEN)
        SetCairoBrush(cr, *brush);
      else
        SetCairoColor(cr, fillColor);
      cairo_fill(cr);
    }
    if (drawPen) {
      // The fill has consumed the path, so it is built again, left open for an arc.
      path(kind != Shape::arc);
      SetCairoColor(cr, penColor);
      cairo_set_line_width(cr, cosmetic ? 1.0 : width);
      const auto& pattern = gdi::StylePattern(state_.pen->style);
      if (cosmetic && !pattern.empty()) {
        std::vector<double> dashes(pattern.begin(), pattern.end());
        cairo_set_dash(cr, dashes.data(), static_cast<int>(dashes.size()), 0);
      }
      cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
      cairo_stroke(cr);
    }
    cairo_restore(cr);
    return;
  }

  PixelTarget t;
  if (!OpenRaster(&t)) return;
  int64_t ox = origin_.x, oy = origin_.y;
  int64_t l = box.left + ox, top = box.top + oy, r = box.right + ox, b = box.bottom + oy;
  gdi::EllipseBox e =
      gdi::MakeEllipse(static_cast<double>(l), static_cast<double>(top), static_cast<double>(nullPen ? r - 1 : r),
                       static_cast<double>(nullPen ? b - 1 : b));
  gdi::Sector sector = kind == Shape::ellipse ? gdi::MakeSectorDegrees(e.cx, e.cy, 0, 360)
                                              : gdi::MakeSector(e.cx, e.cy, fromX + ox, fromY + oy, toX + ox, toY + oy);
  // A null filter means the full turn, with no pixel tested against the sector.
  const gdi::Sector* filter = sector.whole ? nullptr : &sector;
  Paint penPaint = nullPen ? Paint{} : PenPaint(state_.pen->color);
  Paint brushPaint;
  std::vector<uint32_t> patternPixels;
  bool fill = brush && BrushPaint(*brush, state_.rop2, &brushPaint, &patternPixels);
  // The pen's style is read only when there is a pen to draw with; otherwise the solid pattern
  // stands in.
  const auto& pattern = nullPen ? gdi::StylePattern(PS_SOLID) : gdi::StylePattern(state_.pen->style);
  Paint gapPaint = PenPaint(state_.bkColor);
  const Paint* gap = (!pattern.empty() && state_.bkMode == OPAQUE) ? &gapPaint : nullptr;
  double startAngle = std::atan2(sector.fromY, sector.fromX);
  bool styled = cosmetic && !pattern.empty();

  SpanSet inside, outline;
  if (kind == Shape::ellipse || kind == Shape::arc) {
    if (fill) gdi::AddEllipseInside(inside, e, !nullPen && cosmetic, t);
    if (!nullPen) {
      if (cosmetic)
        gdi::AddEllipseOutline(outline, e, filter, styled ? StyleRegion(t, l, top, r, b) : t);
      else
        gdi::AddEllipseRing(outline, e, width, filter, t);
    }
  } else {
    gdi::EllipsePart part = kind == Shape::pie ? gdi::EllipsePart::Pie : gdi::EllipsePart::Chord;
    double ax, ay, bx, by;
    gdi::EllipsePointOnRadial(e, fromX + ox, fromY + oy, &ax, &ay);
    gdi::EllipsePointOnRadial(e, toX + ox, toY + oy, &bx, &by);
    if (nullPen || !cosmetic) {
      // Both outputs go to the same set, so the border pixels of the part belong to the fill. With
      // a wide pen the outline is subtracted from it further down.
      if (fill) gdi::AddEllipsePart(&inside, &inside, e, part, sector, ax, ay, bx, by, t);
      if (!nullPen) {
        gdi::AddEllipseRing(outline, e, width, filter, t);
        // A full turn has no straight edges to add.
        if (!sector.whole) {
          LinePoint c{static_cast<int64_t>(std::floor(e.cx)), static_cast<int64_t>(std::floor(e.cy))};
          LinePoint pa{static_cast<int64_t>(std::floor(ax)), static_cast<int64_t>(std::floor(ay))};
          LinePoint pb{static_cast<int64_t>(std::floor(bx)), static_cast<int64_t>(std::floor(by))};
          if (kind == Shape::pie) {
            gdi::AddWideSegment(outline, c, pa, width, t);
            gdi::AddWideSegment(outline, c, pb, width, t);
          } else {
            gdi::AddWideSegment(outline, pa, pb, width, t);
          }
        }
      }
    } else {
      // Here border and interior are collected apart; the interior is skipped when there is
      // nothing to fill with.
      gdi::AddEllipsePart(&outline, fill ? &inside : nullptr, e, part, sector, ax, ay, bx, by,
                          styled ? StyleRegion(t, l, top, r, b) : t);
    }
  }
  if (fill) {
    // Leaves each pixel to either the brush or the pen, which matters when the raster operation
    // combines with what is already there.
    if (!nullPen) inside.Subtract(outline);
    inside.Paint(t, brushPaint);
  }
  if (!nullPen) {
    if (styled) {
      std::vector<StyledPixel> pixels;
      CollectSpans(outline, &pixels, e.cx, e.cy, startAngle);
      if (kind == Shape::pie || kind == Shape::chord) {
        // The straight edges come after the curve: pixels off the ellipse's own outline are
        // ordered by their distance along the edge, after every curve pixel.
        SpanSet curve;
        gdi::AddEllipseOutline(curve, e, filter, StyleRegion(t, l, top, r, b));
        // Pixels are keyed with y in the upper 32 bits and x in the lower. The cast of x to 32
        // bits keeps a negative x from spilling into y, and the lookup below must build the key in
        // the same way.
        std::unordered_set<uint64_t> onCurve;
        for (const auto& [y, spans] : curve.Rows())
          for (const auto& s : spans)
            for (int64_t x = s.first; x < s.second; ++x)
              onCurve.insert((static_cast<uint64_t>(y) << 32) ^ static_cast<uint32_t>(x));
        // Curve keys are angles below 2 pi, about 6.28, so a key of 10 or more always sorts behind
        // them.
        for (auto& p : pixels)
          if (!onCurve.count((static_cast<uint64_t>(p.y) << 32) ^ static_cast<uint32_t>(p.x)))
            p.key = 10 + std::hypot(p.x + 0.5 - e.cx, p.y + 0.5 - e.cy);
      }
      PaintStyled(t, pixels, pattern, penPaint, gap);
    } else {
      outline.Paint(t, penPaint);
    }
  }
  CloseRaster(l - width, top - width, r + width + 1, b + width + 1);
}

bool CDC::AngleArc(int x, int y, int radius, float startDegrees, float sweepDegrees) {
  if (radius < 0) return false;
  double s = startDegrees * M_PI / 180, e = (static_cast<double>(startDegrees) + sweepDegrees) * M_PI / 180;
  // Rounds halves upwards, 2.5 to 3 and -2.5 to -2, and clamps first because converting a double
  // outside the range of int is undefined.
  auto round = [](double v) { return static_cast<int>(std::clamp(std::floor(v + 0.5), -2147483648.0, 2147483647.0)); };
  // The sine is subtracted because y grows downwards: 90 degrees at radius 10 around (50,50) is
  // (50,40).
  POINT start{round(x + radius * std::cos(s)), round(y - radius * std::sin(s))};
  POINT end{round(x + radius * std::cos(e)), round(y - radius * std::sin(e))};
  // Joins the old position to the start of the arc. LineTo leaves the position at that start, so
  // the end has to be stored after the arc.
  LineTo(start);
  DrawCircleArc(ToDevice(x, y), radius, startDegrees, sweepDegrees);
  state_.currentPos = end;
  return true;
}

// The centre is in device coordinates. A positive sweep runs counter-clockwise, a negative one
// clockwise.
void CDC::DrawCircleArc(Pt64 c, int64_t radius, double startDegrees, double sweepDegrees) {
  if (PenIsNull() || sweepDegrees == 0) return;
  int width = state_.pen->width;
  if (!raster_) {
    COLORREF color;
    cairo_t* cr = CanDraw() ? GetCairo() : nullptr;
    if (!cr || !VectorColor(state_.rop2, state_.pen->color, &color)) return;
    cairo_save(cr);
    SetCairoColor(cr, color);
    cairo_new_path(cr);
    double a1 = -startDegrees * M_PI / 180, a2 = -(startDegrees + sweepDegrees) * M_PI / 180;
    // cairo's angles grow clockwise on the screen, so they are negated above, and the sign of the
    // sweep picks the direction. The wrong function would draw the rest of the circle instead.
    if (sweepDegrees > 0)
      cairo_arc_negative(cr, c.x + 0.5, c.y + 0.5, static_cast<double>(radius), a1, a2);
    else
      cairo_arc(cr, c.x + 0.5, c.y + 0.5, static_cast<double>(radius), a1, a2);
    cairo_set_line_width(cr, width <= 1 ? 1.0 : width);
    cairo_set_line_cap(cr, width <= 1 ? CAIRO_LINE_CAP_BUTT : CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    cairo_restore(cr);
    return;
  }
  PixelTarget t;
  if (!OpenRaster(&t)) return;
  int64_t x = c.x + origin_.x, y = c.y + origin_.y;
  // The extra pixel at the far sides puts the centre pixel in the middle: x = 20 with radius 5
  // spans 15 to 26, eleven pixels around pixel 20.
  gdi::EllipseBox e = gdi::MakeEllipse(static_cast<double>(x - radius), static_cast<double>(y - radius),
                                       static_cast<double>(x + radius + 1), static_cast<double>(y + radius + 1));
  gdi::Sector sector = gdi::MakeSectorDegrees(e.cx, e.cy, startDegrees, sweepDegrees);
  const gdi::Sector* filter = sector.whole ? nullptr : &sector;
  SpanSet outline;
  if (width <= 1)
    gdi::AddEllipseOutline(outline, e, filter, t);
  else
    gdi::AddEllipseRing(outline, e, width, filter, t);
  outline.Paint(t, PenPaint(state_.pen->color));
  CloseRaster(x - radius - width, y - radius - width, x + radius + width + 2, y + radius + width + 2);
}

}  // namespace ost
