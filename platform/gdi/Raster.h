// The pixel loops under the raster device contexts (internal to the drawing layer): spans and
// pixels combined by the binary raster operations, 1-pixel lines with their styles, wide pens,
// polygon, ellipse, arc and pie coverage. Coordinates are 64-bit surface pixels; every routine
// clips to the target's clip rectangle before it loops, so no coordinate makes it loop longer
// than the clip is wide.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

#include "platform/WinTypes.h"

namespace ost::gdi {

struct PixelTarget {
  uint32_t* data = nullptr;
  ptrdiff_t stride = 0;  // in pixels
  int width = 0;
  int height = 0;
  // Clip in surface pixels, within the surface.
  int64_t clipLeft = 0, clipTop = 0, clipRight = 0, clipBottom = 0;
  uint32_t* Row(int64_t y) const { return data + static_cast<ptrdiff_t>(y) * stride; }
  bool Inside(int64_t x, int64_t y) const { return x >= clipLeft && x < clipRight && y >= clipTop && y < clipBottom; }
};

// How a covered pixel changes: a solid pixel or a repeated pattern, through a binary raster
// operation (R2_*).
struct Paint {
  int rop2 = 13;  // R2_COPYPEN
  uint32_t pixel = 0xFF000000;
  // Pattern: pixels in surface order, repeated from (originX, originY).
  const uint32_t* pattern = nullptr;
  ptrdiff_t patternStride = 0;
  int patternWidth = 0;
  int patternHeight = 0;
  int64_t originX = 0;
  int64_t originY = 0;
  uint32_t SourceAt(int64_t x, int64_t y) const {
    if (!pattern) return pixel;
    int64_t px = (x - originX) % patternWidth;
    int64_t py = (y - originY) % patternHeight;
    if (px < 0) px += patternWidth;
    if (py < 0) py += patternHeight;
    return pattern[py * patternStride + px];
  }
};

// The result of a binary raster operation on a destination pixel; drawn pixels are opaque.
uint32_t ApplyRop2(uint32_t destination, uint32_t source, int rop2);
// The result of a ternary raster operation (the truth table in bits 16-23 of `rop`) on
// pattern, source and destination pixels.
uint32_t ApplyRop3(uint32_t pattern, uint32_t source, uint32_t destination, uint32_t rop);

// Paints [x0, x1) of row y, clipped.
void PaintSpan(const PixelTarget& t, int64_t y, int64_t x0, int64_t x1, const Paint& paint);
void PaintPixel(const PixelTarget& t, int64_t x, int64_t y, const Paint& paint);
// Paints [x0, x1) x [y0, y1), clipped: each pixel as PaintSpan would, rows at a time.
void PaintRect(const PixelTarget& t, int64_t x0, int64_t y0, int64_t x1, int64_t y1, const Paint& paint);

// A one-pixel-wide column [x, x + 1) x [top, bottom) of surface pixels.
struct Column {
  int64_t x, top, bottom;
};
// Sets the pixels of the columns, clipped, to one opaque pixel value (the same pixels as
// PaintRect of each with a solid R2_COPYPEN paint, in any order). Columns that lie near each
// other are painted together a row at a time, so that a run of tall columns side by side (a
// graph's min/max columns) touches each row once per band instead of once per column. The
// bounds of the pixels set go to *l, *t, *r, *b (right and bottom exclusive); false when none.
bool PaintColumns(const PixelTarget& t, const Column* columns, size_t n, uint32_t pixel, int64_t* l, int64_t* top,
                  int64_t* r, int64_t* b);

// A set of pixels kept as sorted, disjoint spans per row, so that shapes made of overlapping
// pieces change each pixel once (which XOR needs).
class SpanSet {
 public:
  void Add(int64_t y, int64_t x0, int64_t x1);
  void Paint(const PixelTarget& t, const ost::gdi::Paint& paint) const;
  bool Empty() const { return rows_.empty(); }
  // Bounding box in pixels (right and bottom exclusive).
  bool Bounds(int64_t* l, int64_t* t, int64_t* r, int64_t* b) const;
  // Drops from this set every pixel that `other` holds.
  void Subtract(const SpanSet& other);
  const std::map<int64_t, std::vector<std::pair<int64_t, int64_t>>>& Rows() const { return rows_; }

 private:
  std::map<int64_t, std::vector<std::pair<int64_t, int64_t>>> rows_;
};

struct LinePoint {
  int64_t x, y;
};

// The on/off pattern of a cosmetic pen style, in pixels; empty for solid.
const std::vector<int>& StylePattern(int penStyle);

bool StyleOn(const std::vector<int>& pattern, int period, int64_t position);
int PatternPeriod(const std::vector<int>& pattern);
// The first step i >= 0 of a line whose minor offset floor((2 i a + n) / 2n) reaches v (a > 0).
int64_t FirstStepReaching(int64_t v, int64_t a, int64_t n);

// Calls f(x, y, i) for the pixels of a 1-pixel line from a towards b, b left out, that lie in
// the clip; i counts the pixels from a. The minor coordinate of step i is rounded half up:
// floor((2 i |minor run| + n) / 2n), n the major run. The steps are clipped before the loop, so
// a line between any two 64-bit points costs at most the clip's size. Answers the line's
// length in pixels (n).
template <typename F>
int64_t ForEachLinePixel(const PixelTarget& t, LinePoint a, LinePoint b, F&& f) {
  int64_t dx = b.x - a.x, dy = b.y - a.y;
  int64_t adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
  int64_t n = adx > ady ? adx : ady;
  if (n == 0) return 0;
  bool xMajor = adx >= ady;
  int64_t m0 = xMajor ? a.x : a.y, k0 = xMajor ? a.y : a.x;
  int sm = (xMajor ? dx : dy) < 0 ? -1 : 1;
  int sk = (xMajor ? dy : dx) < 0 ? -1 : 1;
  int64_t minorRun = xMajor ? ady : adx;
  int64_t mLo = xMajor ? t.clipLeft : t.clipTop, mHi = xMajor ? t.clipRight : t.clipBottom;
  int64_t kLo = xMajor ? t.clipTop : t.clipLeft, kHi = xMajor ? t.clipBottom : t.clipRight;
  if (mLo >= mHi || kLo >= kHi) return n;
  // Steps whose major coordinate lies in the clip ...
  int64_t i0 = sm > 0 ? mLo - m0 : m0 - mHi + 1;
  int64_t i1 = sm > 0 ? mHi - m0 : m0 - mLo + 1;
  if (i0 < 0) i0 = 0;
  if (i1 > n) i1 = n;
  // ... and whose minor coordinate does (the minor offset grows with the step).
  int64_t uLo = sk > 0 ? kLo - k0 : k0 - kHi + 1;
  int64_t uHi = sk > 0 ? kHi - k0 : k0 - kLo + 1;
  if (minorRun == 0) {
    if (!(uLo <= 0 && 0 < uHi)) return n;
  } else {
    int64_t f0 = FirstStepReaching(uLo, minorRun, n), f1 = FirstStepReaching(uHi, minorRun, n);
    if (f0 > i0) i0 = f0;
    if (f1 < i1) i1 = f1;
  }
  if (i0 >= i1) return n;
  __int128 num = static_cast<__int128>(2) * i0 * minorRun + n;
  int64_t twoN = 2 * n;
  int64_t u = static_cast<int64_t>(num / twoN);
  int64_t rem = static_cast<int64_t>(num % twoN);
  for (int64_t i = i0; i < i1; ++i) {
    int64_t m = m0 + sm * i, k = k0 + sk * u;
    if (xMajor)
      f(m, k, i);
    else
      f(k, m, i);
    rem += 2 * minorRun;
    if (rem >= twoN) {
      rem -= twoN;
      ++u;
    }
  }
  return n;
}

// The pixels of a 1-pixel line from a towards b, b left out. `step` is the position in the
// style pattern at a and moves on by the line's length. Pixels of the pattern's "on" parts get
// `on`; of its gaps `gap` (when not null).
void CosmeticLine(const PixelTarget& t, LinePoint a, LinePoint b, const std::vector<int>& pattern, int64_t& step,
                  const Paint& on, const Paint* gap);

// The pixels a pen `width` wide covers along a -> b with round ends, added to `set` within the
// clip rows [clipTop, clipBottom) and columns [clipLeft, clipRight).
void AddWideSegment(SpanSet& set, LinePoint a, LinePoint b, int width, const PixelTarget& clip);

// The pixels whose centres lie inside the polygon through the points' pixel centres, with the
// ALTERNATE (1) or WINDING (2) rule; half-open, so shared edges belong to one side.
void AddPolygonFill(SpanSet& set, const std::vector<LinePoint>& points, int fillMode, const PixelTarget& clip);

// The ellipse inscribed in the box [l, r) x [t, b): the pixels whose centres lie inside.
struct EllipseBox {
  double cx, cy, rx, ry;
  int64_t top, bottom;  // rows that can hold pixels
  // The inclusive run of columns of row y, false when the row is empty.
  bool Row(int64_t y, int64_t* x0, int64_t* x1) const;
  bool Contains(int64_t x, int64_t y) const;
};
EllipseBox MakeEllipse(double left, double top, double right, double bottom);

// A sector of the plane about a centre, counter-clockwise on the screen from the radial
// through `from` to the radial through `to`; equal radials give the whole plane.
struct Sector {
  double cx, cy;
  double fromX, fromY, toX, toY;  // directions with y up
  bool whole = false;
  bool wide = false;  // more than half a turn
  bool Contains(double x, double y) const;
};
Sector MakeSector(double cx, double cy, double fromX, double fromY, double toX, double toY);
Sector MakeSectorDegrees(double cx, double cy, double startDegrees, double sweepDegrees);

// The 1-pixel outline of an ellipse (its pixels with a 4-neighbour outside), optionally only
// inside a sector, and its inside without the outline.
void AddEllipseOutline(SpanSet& set, const EllipseBox& e, const Sector* sector, const PixelTarget& clip);
void AddEllipseInside(SpanSet& set, const EllipseBox& e, bool withoutOutline, const PixelTarget& clip);
// The ring a pen `width` wide covers about an ellipse's outline, optionally inside a sector.
void AddEllipseRing(SpanSet& set, const EllipseBox& e, int width, const Sector* sector, const PixelTarget& clip);
// The pixels of an ellipse inside a sector (pie) or beyond a chord, their outline apart.
enum class EllipsePart { Pie, Chord };
void AddEllipsePart(SpanSet* outline, SpanSet* inside, const EllipseBox& e, EllipsePart kind, const Sector& sector,
                    double ax, double ay, double bx, double by, const PixelTarget& clip);

// Where the radial from the ellipse's centre through (px, py) meets the ellipse.
void EllipsePointOnRadial(const EllipseBox& e, double px, double py, double* x, double* y);

}  // namespace ost::gdi
