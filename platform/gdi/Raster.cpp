/*
 * Draws spans, rectangles, lines, polygons and ellipses into 32-bit pixel rows, combining pen and
 * destination by the GDI raster operations. Simple shapes are clipped and painted at once through
 * PaintRow or PaintPixel. Wide lines, polygon fills and ellipses are first gathered by the Add
 * functions as half-open spans in a SpanSet and painted afterwards, so that overlapping parts
 * touch a pixel once, which matters for XOR. For wide lines and ellipses a pixel belongs to the
 * shape when its centre, at +0.5 in both directions, lies inside it.
 */
#include "platform/gdi/Raster.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <limits>

namespace ost::gdi {

namespace {

constexpr uint32_t kRgb = 0x00FFFFFF;
constexpr uint32_t kOpaque = 0xFF000000;
constexpr double kEdge = 1e-9;  // boundary points count as inside

using i128 = __int128;

// ceil(a / b) for b > 0, held within a quarter of the 64-bit range.
int64_t CeilDiv(i128 a, i128 b) {
  // Integer division truncates towards zero, which is already the ceiling of a negative quotient;
  // only a positive one with a remainder moves up: 7 / 3 gives 3, -7 / 3 gives -2.
  i128 q = a / b;
  if ((a % b != 0) && (a > 0)) ++q;
  // The quarter leaves room to add a coordinate to the result without overflowing.
  const i128 limit = std::numeric_limits<int64_t>::max() / 4;
  if (q > limit) q = limit;
  if (q < -limit) q = -limit;
  return static_cast<int64_t>(q);
}

int64_t ClampToInt64(double v) {
  // Converting a double outside the target's range is undefined, so the range is tested first. NaN
  // fails the comparison and takes the low bound; the quarter lets callers add or subtract 1.
  if (!(v > -9e18)) return std::numeric_limits<int64_t>::min() / 4;
  if (!(v < 9e18)) return std::numeric_limits<int64_t>::max() / 4;
  return static_cast<int64_t>(v);
}

}  // namespace

// Operations that read the destination keep its top byte (alpha, or RGB24's unused byte), so
// that XOR-ing twice restores a pixel bit for bit; the others make the pixel opaque.
uint32_t ApplyRop2(uint32_t d, uint32_t p, int rop2) {
  // Shortcuts for frequent pens; they give what the truth table below would give.
  switch (rop2) {
    case 13: return p | kOpaque;    // R2_COPYPEN
    case 7: return d ^ (p & kRgb);  // R2_XORPEN
    case 11: return d;              // R2_NOP
    case 6: return d ^ kRgb;        // R2_NOT
    default: break;
  }
  // A code outside 1 to 16 leaves the destination as it is.
  if (rop2 < 1 || rop2 > 16) return d;
  // The truth table of the operation: bit (2P + D) of (rop2 - 1).
  unsigned table = static_cast<unsigned>(rop2 - 1);
  // Each set bit contributes the pixels where P and D have that combination. R2_MASKPEN is 9, so
  // the table is 8 (binary 1000) and only p & d remains.
  uint32_t r = 0;
  if (table & 1) r |= ~p & ~d;
  if (table & 2) r |= ~p & d;
  if (table & 4) r |= p & ~d;
  if (table & 8) r |= p & d;
  // Compares the table's entries for D = 1 with those for D = 0; if they agree, D has no
  // influence. R2_COPYPEN has table 12: (12 >> 1) & 5 and 12 & 5 are both 4, so the pixel becomes
  // opaque. Table 8 gives 4 against 0 and keeps the top byte.
  bool readsDestination = ((table >> 1) & 5) != (table & 5);
  return (r & kRgb) | (readsDestination ? (d & kOpaque) : kOpaque);
}

// The ternary counterpart of ApplyRop2, for pattern, source and destination. SRCCOPY hands the
// source through with its own top byte; the other operations keep the destination's or set it
// opaque.
uint32_t ApplyRop3(uint32_t p, uint32_t s, uint32_t d, uint32_t rop) {
  switch (rop) {
    case 0x00CC0020: return s;                                 // SRCCOPY
    case 0x008800C6: return (d & s & kRgb) | (d & kOpaque);    // SRCAND
    case 0x00660046: return d ^ (s & kRgb);                    // SRCINVERT
    case 0x00EE0086: return ((d | s) & kRgb) | (d & kOpaque);  // SRCPAINT
    default: break;
  }
  // Bits 16 to 23 of the code are the truth table, with bit 4P + 2S + D for each combination.
  // PATCOPY, 0x00F00021, has table 0xF0: bits 4 to 7, exactly those with P set, so the result is
  // p.
  unsigned table = (rop >> 16) & 0xFF;
  uint32_t r = 0;
  for (unsigned i = 0; i < 8; ++i) {
    if (!(table & (1u << i))) continue;
    uint32_t term = ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
    r |= term;
  }
  // The test of ApplyRop2 over eight entries: the mask 0x55 picks the four with D = 0.
  bool readsDestination = ((table >> 1) & 0x55) != (table & 0x55);
  return (r & kRgb) | (readsDestination ? (d & kOpaque) : kOpaque);
}

namespace {

// Stores `pixel` in n words from p. Long runs go through wmemset, which the C library writes
// with the widest stores the processor has, as memset is (wchar_t is a 32-bit word here).
void FillPixels(uint32_t* p, int64_t n, uint32_t pixel) {
  // Where wchar_t has 16 bits, wmemset would store the wrong units, and the plain loop does all
  // the work.
  if constexpr (sizeof(wchar_t) == sizeof(uint32_t)) {
    if (n >= 16) {
      std::wmemset(reinterpret_cast<wchar_t*>(p), static_cast<wchar_t>(pixel), static_cast<size_t>(n));
      return;
    }
  }
  for (int64_t i = 0; i < n; ++i) p[i] = pixel;
}

// [x0, x1) of one row, already clipped, through the paint's operation.
void PaintRow(uint32_t* row, int64_t y, int64_t x0, int64_t x1, const Paint& paint) {
  if (paint.pattern) {
    // The pattern is asked with the pixel's surface coordinates, not an offset into the run, so
    // the pieces of a clipped or split shape join up.
    for (int64_t x = x0; x < x1; ++x) row[x] = ApplyRop2(row[x], paint.SourceAt(x, y), paint.rop2);
    return;
  }
  const uint32_t p = paint.pixel;
  switch (paint.rop2) {
    case 13: FillPixels(row + x0, x1 - x0, p | kOpaque); return;  // R2_COPYPEN
    case 11: return;                                               // R2_NOP
    case 7:                                                        // R2_XORPEN
      for (int64_t x = x0; x < x1; ++x) row[x] ^= p & kRgb;
      return;
    case 6:  // R2_NOT
      for (int64_t x = x0; x < x1; ++x) row[x] ^= kRgb;
      return;
    default: break;
  }
  // An operation that does not read the destination stores one word everywhere.
  const unsigned table = static_cast<unsigned>(paint.rop2 - 1);
  // The range test comes first because rop2 - 1 is meaningless outside 1 to 16; such codes fall to
  // the last loop, where ApplyRop2 changes nothing.
  if (paint.rop2 >= 1 && paint.rop2 <= 16 && ((table >> 1) & 5) == (table & 5)) {
    // The destination passed is a plain 0, as it cannot influence the result. With rop2 1 the
    // table is 0 and the stored word is opaque black.
    FillPixels(row + x0, x1 - x0, ApplyRop2(0, p, paint.rop2));
    return;
  }
  for (int64_t x = x0; x < x1; ++x) row[x] = ApplyRop2(row[x], p, paint.rop2);
}

}  // namespace

void PaintSpan(const PixelTarget& t, int64_t y, int64_t x0, int64_t x1, const Paint& paint) {
  // The row is checked before t.Row(y) is formed, so no address outside the clip is computed. The
  // span is half-open: x1 is not painted, and an empty or reversed span does nothing.
  if (y < t.clipTop || y >= t.clipBottom) return;
  x0 = std::max(x0, t.clipLeft);
  x1 = std::min(x1, t.clipRight);
  if (x0 >= x1) return;
  PaintRow(t.Row(y), y, x0, x1, paint);
}

void PaintRect(const PixelTarget& t, int64_t x0, int64_t y0, int64_t x1, int64_t y1, const Paint& paint) {
  x0 = std::max(x0, t.clipLeft);
  x1 = std::min(x1, t.clipRight);
  y0 = std::max(y0, t.clipTop);
  y1 = std::min(y1, t.clipBottom);
  if (x0 >= x1 || y0 >= y1) return;
  uint32_t* row = t.Row(y0);
  // For fewer than 16 pixels FillPixels would loop anyway; storing here spares the choice of
  // operation on every row.
  if (!paint.pattern && paint.rop2 == 13 && x1 - x0 < 16) {
    // Narrow columns (a graph's min/max columns, a vertical line): the stores of each row.
    const uint32_t pixel = paint.pixel | kOpaque;
    const int64_t n = x1 - x0;
    for (int64_t y = y0; y < y1; ++y, row += t.stride)
      for (int64_t x = x0; x < x0 + n; ++x) row[x] = pixel;
    return;
  }
  for (int64_t y = y0; y < y1; ++y, row += t.stride) PaintRow(row, y, x0, x1, paint);
}

// Stores one-pixel-wide columns, each covering rows [top, bottom), as opaque pixels. It returns
// whether anything was inside the clip; the bounding box in l, top, r and b is half-open and is
// written only then.
bool PaintColumns(const PixelTarget& t, const Column* columns, size_t n, uint32_t pixel, int64_t* l, int64_t* top,
                  int64_t* r, int64_t* b) {
  // A band: up to kBand columns whose x lie within kBand pixels of its first one's, so that
  // its pixels in a row share one or two cache lines and one page.
  constexpr size_t kBand = 8;
  pixel |= kOpaque;
  bool any = false;
  // The inner loop advances i. It takes at least one column each time, since the first one's
  // distance from base is 0, so the outer loop ends. Columns at x = 10 to 20 form the bands 10-17
  // and 18-20; a step back to a smaller x simply starts a new band.
  for (size_t i = 0; i < n;) {
    const int64_t base = columns[i].x;
    int64_t xs[kBand], tops[kBand], bottoms[kBand];
    size_t m = 0;
    // Starts as an empty row range, which the band's visible columns widen.
    int64_t from = t.clipBottom, to = t.clipTop;
    for (; i < n && m < kBand && columns[i].x >= base && columns[i].x - base < static_cast<int64_t>(kBand); ++i) {
      const Column& c = columns[i];
      const int64_t y0 = std::max(c.top, t.clipTop), y1 = std::min(c.bottom, t.clipBottom);
      if (c.x < t.clipLeft || c.x >= t.clipRight || y0 >= y1) continue;
      xs[m] = c.x;
      tops[m] = y0;
      bottoms[m] = y1;
      ++m;
      from = std::min(from, y0);
      to = std::max(to, y1);
      if (!any) {
        *l = c.x;
        *r = c.x + 1;
        *top = y0;
        *b = y1;
        any = true;
      } else {
        *l = std::min(*l, c.x);
        *r = std::max(*r, c.x + 1);
        *top = std::min(*top, y0);
        *b = std::max(*b, y1);
      }
    }
    // All columns of this band were clipped away; i has moved on already.
    if (m == 0) continue;
    // The rows every column of the band covers, when they lie side by side: one span a row.
    bool adjacent = true;
    // The common rows are the intersection of the column ranges. For rows [2, 9), [4, 12) and [3,
    // 10) they are [4, 9): rows 4 to 8 are filled as one span, rows 2-3 and 9-11 column by column.
    int64_t allFrom = tops[0], allTo = bottoms[0];
    for (size_t k = 1; k < m; ++k) {
      adjacent = adjacent && xs[k] == xs[0] + static_cast<int64_t>(k);
      allFrom = std::max(allFrom, tops[k]);
      allTo = std::min(allTo, bottoms[k]);
    }
    // Without a shared block the start is set to the end row, which y never equals inside the
    // loop.
    if (!adjacent || allFrom >= allTo) allFrom = allTo = to;
    uint32_t* row = t.Row(from);
    for (int64_t y = from; y < to; ++y, row += t.stride) {
      if (y == allFrom) {
        // Leaves y and row together on the first row after the block, which goes on to the column
        // test unless the band ends there.
        for (; y < allTo; ++y, row += t.stride) std::fill_n(row + xs[0], m, pixel);
        if (y == to) break;
      }
      for (size_t k = 0; k < m; ++k)
        if (y >= tops[k] && y < bottoms[k]) row[xs[k]] = pixel;
    }
  }
  return any;
}

void PaintPixel(const PixelTarget& t, int64_t x, int64_t y, const Paint& paint) {
  // The clip test has to precede the reference into the row.
  if (!t.Inside(x, y)) return;
  uint32_t& px = t.Row(y)[x];
  px = ApplyRop2(px, paint.SourceAt(x, y), paint.rop2);
}

// ---- SpanSet

void SpanSet::Add(int64_t y, int64_t x0, int64_t x1) {
  // Empty spans leave before rows_[y] is touched, so they create no row.
  if (x0 >= x1) return;
  auto& row = rows_[y];
  // Keep the row sorted and disjoint: merge with every span it touches.
  auto it = std::lower_bound(row.begin(), row.end(), std::make_pair(x0, x0),
                             [](const auto& a, const auto& b) { return a.second < b.first; });
  // The search finds the first span ending at or after x0, so spans that merely touch are joined
  // as well. Adding [3, 9) to [1, 3) [5, 7) [9, 12) swallows all three and leaves [1, 12).
  auto first = it;
  while (it != row.end() && it->first <= x1) {
    x0 = std::min(x0, it->first);
    x1 = std::max(x1, it->second);
    ++it;
  }
  it = row.erase(first, it);
  // The position after the erased spans is where the merged one belongs, so the row stays sorted.
  row.insert(it, {x0, x1});
}

// Spans in a row are disjoint, so an XOR pen does not undo itself where parts of a shape overlap.
// The parameter type is written out in full because inside the class the name Paint means this
// method.
void SpanSet::Paint(const PixelTarget& t, const ost::gdi::Paint& paint) const {
  for (const auto& [y, spans] : rows_) {
    if (y < t.clipTop || y >= t.clipBottom) continue;
    uint32_t* row = t.Row(y);
    for (const auto& s : spans) {
      const int64_t x0 = std::max(s.first, t.clipLeft), x1 = std::min(s.second, t.clipRight);
      if (x0 < x1) PaintRow(row, y, x0, x1, paint);
    }
  }
}

// False when there are no spans, with the outputs untouched. The top comes from the first
// non-empty row and the bottom from the last one, which relies on rows_ being walked in ascending
// y. Subtract can leave empty rows, so they are skipped.
bool SpanSet::Bounds(int64_t* l, int64_t* t, int64_t* r, int64_t* b) const {
  bool any = false;
  for (const auto& [y, spans] : rows_) {
    if (spans.empty()) continue;
    if (!any) {
      *l = spans.front().first;
      *r = spans.back().second;
      *t = y;
      any = true;
    }
    *l = std::min(*l, spans.front().first);
    *r = std::max(*r, spans.back().second);
    *b = y + 1;
  }
  return any;
}

// Walks each span from its left end, keeping the pieces between cuts: [0, 10) less [2, 4) and [6,
// 12) leaves [0, 2) and [4, 6). The cuts must be sorted, as Add keeps them. Rows the other set
// lacks stay unchanged.
void SpanSet::Subtract(const SpanSet& other) {
  for (auto& [y, spans] : rows_) {
    auto o = other.rows_.find(y);
    if (o == other.rows_.end()) continue;
    std::vector<std::pair<int64_t, int64_t>> out;
    for (auto s : spans) {
      int64_t start = s.first;
      for (const auto& cut : o->second) {
        if (cut.second <= start || cut.first >= s.second) continue;
        if (cut.first > start) out.push_back({start, cut.first});
        start = std::max(start, cut.second);
      }
      if (start < s.second) out.push_back({start, s.second});
    }
    spans = std::move(out);
  }
}

// ---- Lines

const std::vector<int>& StylePattern(int penStyle) {
  // Run lengths in steps along the line, alternately on and off, beginning with on. The empty list
  // stands for a solid pen, which is also the answer for an unknown style.
  static const std::vector<int> solid;
  static const std::vector<int> dash{18, 6};
  static const std::vector<int> dot{3, 3};
  static const std::vector<int> dashDot{9, 6, 3, 6};
  static const std::vector<int> dashDotDot{9, 3, 3, 3, 3, 3};
  switch (penStyle) {
    case 1: return dash;
    case 2: return dot;
    case 3: return dashDot;
    case 4: return dashDotDot;
    default: return solid;
  }
}

// Tells whether step s falls in an "on" run, by taking the run lengths off s modulo the period.
// For {9, 6, 3, 6} and s = 16: 16 - 9 = 7, 7 - 6 = 1, which is below 3 at index 2, an even index,
// so on. The period test also keeps the modulo from dividing by zero.
bool StyleOn(const std::vector<int>& pattern, int period, int64_t s) {
  if (period <= 0) return true;
  int64_t k = s % period;
  // The remainder of a negative s is negative in C++; this brings it into [0, period).
  if (k < 0) k += period;
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (k < pattern[i]) return (i % 2) == 0;
    k -= pattern[i];
  }
  return true;
}

int PatternPeriod(const std::vector<int>& pattern) {
  int period = 0;
  for (int p : pattern) period += p;
  return period;
}

// The smallest step i at which a * i / n, rounded to the nearest integer with halves up, reaches
// v; a must be positive. For n = 10, a = 4, v = 1 it is ceil(10 / 8) = 2: step 1 is at 0.4 and
// rounds to 0, step 2 is at 0.8 and rounds to 1. The 128-bit products cannot overflow.
int64_t FirstStepReaching(int64_t v, int64_t a, int64_t n) {
  return CeilDiv(static_cast<__int128>(2) * n * v - n, static_cast<__int128>(2) * a);
}

// Draws a one-pixel line from a up to, but not including, b. The style phase comes in through step
// and goes out advanced, so a caller passing the same variable for successive segments gets dashes
// that run on around the corners.
void CosmeticLine(const PixelTarget& t, LinePoint a, LinePoint b, const std::vector<int>& pattern, int64_t& step,
                  const Paint& on, const Paint* gap) {
  // True when exactly one coordinate agrees; a single point, where both do, takes the general
  // walk. Leaving out b depends on the direction: from (5, 3) to (2, 3) the rectangle spans x from
  // 3 up to 6, so pixels 3, 4 and 5.
  if (pattern.empty() && (a.x == b.x) != (a.y == b.y)) {
    // A solid row or column: its pixels from a up to b, b left out, as one rectangle.
    const int64_t x0 = a.x < b.x ? a.x : a.x > b.x ? b.x + 1 : a.x;
    const int64_t y0 = a.y < b.y ? a.y : a.y > b.y ? b.y + 1 : a.y;
    const int64_t x1 = a.x < b.x ? b.x : a.x + 1;
    const int64_t y1 = a.y < b.y ? b.y : a.y + 1;
    PaintRect(t, x0, y0, x1, y1, on);
    // Counts the full length, whatever the clip removed, so clipping does not shift the phase of
    // what follows.
    step += a.x == b.x ? (a.y < b.y ? b.y - a.y : a.y - b.y) : (a.x < b.x ? b.x - a.x : a.x - b.x);
    return;
  }
  if (pattern.empty()) {
    // Solid and slanted: every pixel on, a copy pen's stored straight.
    if (!on.pattern && on.rop2 == 13) {
      const uint32_t pixel = on.pixel | kOpaque;
      // Stores without an Inside test, so it relies on ForEachLinePixel visiting only pixels
      // within the clip.
      step += ForEachLinePixel(t, a, b, [&](int64_t x, int64_t y, int64_t) { t.Row(y)[x] = pixel; });
    } else {
      step += ForEachLinePixel(t, a, b, [&](int64_t x, int64_t y, int64_t) { PaintPixel(t, x, y, on); });
    }
    return;
  }
  // Kept apart because step is advanced by the walk's result, while the callback needs the phase
  // at the line's start.
  int64_t startStep = step;
  int period = PatternPeriod(pattern);
  step += ForEachLinePixel(t, a, b, [&](int64_t x, int64_t y, int64_t i) {
    if (StyleOn(pattern, period, startStep + i))
      PaintPixel(t, x, y, on);
    else if (gap)
      PaintPixel(t, x, y, *gap);
  });
}

namespace {

// Adds [lo, hi] (surface x of pixel centres) of row y as whole pixels, within the clip columns.
void AddCentreInterval(SpanSet& set, int64_t y, double lo, double hi, const PixelTarget& clip) {
  // Catches an empty interval, and NaN bounds too.
  if (!(lo <= hi)) return;
  // Subtracting 0.5 turns centres into pixel indices. For lo = 2.5 and hi = 5.2 the pixels are 2,
  // 3 and 4, with centres 2.5, 3.5 and 4.5; x1 is one past the last.
  int64_t x0 = ClampToInt64(std::ceil(lo - 0.5 - kEdge));
  int64_t x1 = ClampToInt64(std::floor(hi - 0.5 + kEdge)) + 1;
  x0 = std::max(x0, clip.clipLeft);
  x1 = std::min(x1, clip.clipRight);
  set.Add(y, x0, x1);
}

// Intersects [lo, hi] with the x where lo' <= c * x + d <= hi' (one linear constraint).
void ConstrainLinear(double c, double d, double low, double high, double* lo, double* hi) {
  // Without a slope the constraint does not depend on x: it admits the whole row or nothing. The
  // empty interval 1 to 0 stays empty through a later call, since bounds only tighten.
  if (std::fabs(c) < 1e-300) {
    if (d < low - kEdge || d > high + kEdge) {
      *lo = 1;
      *hi = 0;
    }
    return;
  }
  double a = (low - d) / c, b = (high - d) / c;
  // Dividing by a negative c reverses the bounds.
  if (a > b) std::swap(a, b);
  *lo = std::max(*lo, a);
  *hi = std::min(*hi, b);
}

}  // namespace

// Adds a thick line with round ends: a disc at each end and the rectangle between them. Their
// union is convex, so each row needs only one interval, from the smallest lo to the largest hi.
void AddWideSegment(SpanSet& set, LinePoint a, LinePoint b, int width, const PixelTarget& clip) {
  // An odd width is centred on the pixel's centre, an even one on its corner. A vertical line at x
  // = 10 covers pixels 9, 10 and 11 with width 3, and 9 and 10 with width 2.
  double c = (width % 2) ? 0.5 : 0.0;
  double ax = a.x + c, ay = a.y + c, bx = b.x + c, by = b.y + c;
  double r = width / 2.0;
  int64_t yTop = std::max(ClampToInt64(std::floor(std::min(ay, by) - r - 1)), clip.clipTop);
  int64_t yEnd = std::min(ClampToInt64(std::ceil(std::max(ay, by) + r + 1)), clip.clipBottom);
  double dx = bx - ax, dy = by - ay;
  double len = std::sqrt(dx * dx + dy * dy);
  for (int64_t y = yTop; y < yEnd; ++y) {
    double py = y + 0.5;
    double lo = std::numeric_limits<double>::infinity(), hi = -lo;
    auto disc = [&](double cx, double cy) {
      double h = r * r - (py - cy) * (py - cy);
      // The row's centre line misses the disc. Tiny negatives within the tolerance pass and are
      // raised to 0 before the root.
      if (h < -kEdge) return;
      double w = std::sqrt(std::max(h, 0.0));
      lo = std::min(lo, cx - w);
      hi = std::max(hi, cx + w);
    };
    disc(ax, ay);
    disc(bx, by);
    // A segment of length 0 is just its disc, and the divisions by len below are avoided.
    if (len > 0) {
      // Projection onto the segment in [0, len], distance from its line within r.
      double blo = -std::numeric_limits<double>::infinity(), bhi = -blo;
      ConstrainLinear(dx / len, ((-ax) * dx + (py - ay) * dy) / len, 0, len, &blo, &bhi);
      ConstrainLinear(dy / len, ((-ax) * dy - (py - ay) * dx) / len, -r, r, &blo, &bhi);
      if (blo <= bhi) {
        lo = std::min(lo, blo);
        hi = std::max(hi, bhi);
      }
    }
    AddCentreInterval(set, y, lo, hi, clip);
  }
}

// Fills the outline, closed from the last point to the first, on a grid that leaves out the right
// and bottom borders. The square (0, 0) (4, 0) (4, 4) (0, 4) fills columns and rows 0 to 3, so
// polygons sharing an edge do not overlap along it.
void AddPolygonFill(SpanSet& set, const std::vector<LinePoint>& pts, int fillMode, const PixelTarget& clip) {
  if (pts.size() < 3) return;
  int64_t minY = pts[0].y, maxY = pts[0].y;
  for (const auto& p : pts) {
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
  const int64_t y0 = std::max(minY, clip.clipTop), y1 = std::min(maxY, clip.clipBottom);
  if (y0 >= y1) return;
  // The edges top end first (p.y < q.y), each crossing the rows [p.y, q.y), sorted by their top:
  // a row visits only the edges that cross it, so a long outline costs its crossings rather
  // than rows x edges.
  struct Edge {
    LinePoint p, q;
    int dir;
  };
  std::vector<Edge> edges;
  edges.reserve(pts.size());
  for (size_t i = 0; i < pts.size(); ++i) {
    LinePoint p = pts[i], q = pts[(i + 1) % pts.size()];
    // A horizontal edge crosses no row and would give a zero divisor below.
    if (p.y == q.y) continue;
    // The original direction is kept before the ends are swapped, because the winding count needs
    // it.
    const int dir = q.y > p.y ? 1 : -1;
    if (dir < 0) std::swap(p, q);
    if (q.y <= y0 || p.y >= y1) continue;
    edges.push_back({p, q, dir});
  }
  std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) { return a.p.y < b.p.y; });
  struct Crossing {
    int64_t x;
    int dir;
  };
  std::vector<Crossing> xs;
  // Points into edges, which must not grow from here on.
  std::vector<const Edge*> active;
  size_t next = 0;
  for (int64_t y = y0; y < y1; ++y) {
    while (next < edges.size() && edges[next].p.y <= y) active.push_back(&edges[next++]);
    // An edge ends before its bottom row, so where one edge hands over to the next at a vertex,
    // the row sees a single crossing.
    active.erase(std::remove_if(active.begin(), active.end(), [y](const Edge* e) { return e->q.y <= y; }),
                 active.end());
    xs.clear();
    for (const Edge* e : active) {
      // The first pixel centre at or right of the crossing: ceil(p.x + (y - p.y) dx / dy).
      const int64_t dy = e->q.y - e->p.y, dx = e->q.x - e->p.x;
      int64_t num = 0, step = 0;
      // The 64-bit product does for ordinary coordinates; the 128-bit division is kept for those
      // that overflow. From (0, 0) to (3, 2), row 1 has 3 / 2, rounded up to 2.
      if (!__builtin_mul_overflow(y - e->p.y, dx, &num)) {
        step = num / dy;
        if (num % dy != 0 && num > 0) ++step;
        step = std::clamp(step, -(std::numeric_limits<int64_t>::max() / 4), std::numeric_limits<int64_t>::max() / 4);
      } else {
        step = CeilDiv(static_cast<i128>(y - e->p.y) * dx, dy);
      }
      xs.push_back({e->p.x + step, e->dir});
    }
    std::sort(xs.begin(), xs.end(), [](const Crossing& a, const Crossing& b) { return a.x < b.x; });
    int winding = 0;
    for (size_t i = 0; i + 1 < xs.size(); ++i) {
      winding += xs[i].dir;
      // Fill mode 2 (WINDING) fills wherever the count is not zero, other modes every second gap.
      // The centre of a five-pointed star drawn in one stroke has winding 2: filled in the first
      // case, left open in the second.
      bool inside = fillMode == 2 ? winding != 0 : (i % 2) == 0;
      if (inside) set.Add(y, std::max(xs[i].x, clip.clipLeft), std::min(xs[i + 1].x, clip.clipRight));
    }
  }
}

// ---- Ellipses

EllipseBox MakeEllipse(double left, double top, double right, double bottom) {
  EllipseBox e;
  // The corners may come in any order.
  if (right < left) std::swap(left, right);
  if (bottom < top) std::swap(top, bottom);
  e.cx = (left + right) / 2;
  e.cy = (top + bottom) / 2;
  e.rx = (right - left) / 2;
  e.ry = (bottom - top) / 2;
  // One spare row on each side of the scan; Row answers false for rows outside the ellipse.
  e.top = ClampToInt64(std::floor(top)) - 1;
  e.bottom = ClampToInt64(std::ceil(bottom)) + 1;
  return e;
}

bool EllipseBox::Row(int64_t y, int64_t* x0, int64_t* x1) const {
  // Gives the first and last pixel whose centres lie inside, both inclusive, unlike the half-open
  // spans. For the box 0 to 4 in both directions, row 0 has a half-width of 2 * sqrt(1 - 0.75 *
  // 0.75) = 1.32 and yields pixels 1 to 2, row 1 yields 0 to 3. A degenerate ellipse has no rows.
  if (rx <= 0 || ry <= 0) return false;
  double d = (y + 0.5 - cy) / ry;
  double h = 1 - d * d;
  if (h < -kEdge) return false;
  double half = rx * std::sqrt(std::max(h, 0.0));
  *x0 = ClampToInt64(std::ceil(cx - half - 0.5 - kEdge));
  *x1 = ClampToInt64(std::floor(cx + half - 0.5 + kEdge));
  return *x0 <= *x1;
}

bool EllipseBox::Contains(int64_t x, int64_t y) const {
  int64_t a, b;
  return Row(y, &a, &b) && x >= a && x <= b;
}

// Builds the sector running counter-clockwise from one direction to the other. The surface's y
// grows downwards, so the stored vectors have y flipped.
Sector MakeSector(double cx, double cy, double fromX, double fromY, double toX, double toY) {
  Sector s;
  s.cx = cx;
  s.cy = cy;
  s.fromX = fromX - cx;
  s.fromY = cy - fromY;
  s.toX = toX - cx;
  s.toY = cy - toY;
  // A point on the centre has no direction; the positive x axis stands in.
  if (s.fromX == 0 && s.fromY == 0) {
    s.fromX = 1;
  }
  if (s.toX == 0 && s.toY == 0) {
    s.toX = 1;
  }
  double a1 = std::atan2(s.fromY, s.fromX), a2 = std::atan2(s.toY, s.toX);
  // Brought into (0, 2 pi] below: from 90 to 0 degrees is -90, which becomes 270 and makes the
  // sector wide.
  double sweep = a2 - a1;
  while (sweep <= 0) sweep += 2 * M_PI;
  while (sweep > 2 * M_PI) sweep -= 2 * M_PI;
  double cross = s.fromX * s.toY - s.fromY * s.toX;
  double dot = s.fromX * s.toX + s.fromY * s.toY;
  // Both directions coincide, so the sector is the whole ellipse. The dot product separates this
  // from opposite directions, whose cross product is also close to 0.
  s.whole = (std::fabs(cross) <= 1e-12 * (std::fabs(dot) + 1) && dot > 0);
  s.wide = sweep > M_PI;
  return s;
}

Sector MakeSectorDegrees(double cx, double cy, double startDegrees, double sweepDegrees) {
  Sector s;
  s.cx = cx;
  s.cy = cy;
  if (std::fabs(sweepDegrees) >= 360) {
    s.whole = true;
    s.fromX = s.toX = 1;
    s.fromY = s.toY = 0;
    return s;
  }
  double from = startDegrees, to = startDegrees + sweepDegrees;
  // A negative sweep runs clockwise; exchanging the ends gives the same sector counter-clockwise.
  // Start 90 with sweep -30 becomes 60 to 90.
  if (sweepDegrees < 0) std::swap(from, to);
  double f = from * M_PI / 180, t = to * M_PI / 180;
  s.fromX = std::cos(f);
  s.fromY = std::sin(f);
  s.toX = std::cos(t);
  s.toY = std::sin(t);
  s.wide = std::fabs(sweepDegrees) > 180;
  return s;
}

bool Sector::Contains(double x, double y) const {
  if (whole) return true;
  double vx = x - cx, vy = cy - y;
  // The centre has no direction and belongs to every sector.
  if (vx == 0 && vy == 0) return true;
  double c1 = fromX * vy - fromY * vx;  // v counter-clockwise of "from"
  double c2 = vx * toY - vy * toX;      // "to" counter-clockwise of v
  // Up to half a turn, the point must lie past "from" and before "to". A wide sector is the
  // complement of a narrow one, so only failing both tests puts a point outside: from 90 round to
  // 0 degrees, the direction 45 fails both and lies in the missing quarter.
  if (!wide) return c1 >= -kEdge && c2 >= -kEdge;
  return !(c1 < -kEdge && c2 < -kEdge);
}

namespace {

// A row's inclusive pixel range; a and b mean something only when any is true.
struct RowRange {
  bool any;
  int64_t a, b;
};
RowRange EllipseRow(const EllipseBox& e, int64_t y) {
  RowRange r{};
  r.any = e.Row(y, &r.a, &r.b);
  return r;
}

// Adds the part of [x0, x1) that lies in the sector, testing pixel centres and joining neighbours
// into runs. A null or whole sector takes the run as it is.
void AddFilteredRun(SpanSet& set, int64_t y, int64_t x0, int64_t x1, const Sector* sector, const PixelTarget& clip) {
  x0 = std::max(x0, clip.clipLeft);
  x1 = std::min(x1, clip.clipRight);
  if (x0 >= x1) return;
  if (!sector || sector->whole) {
    set.Add(y, x0, x1);
    return;
  }
  // -1 means no open run, which relies on the clipped columns not being negative.
  int64_t runStart = -1;
  for (int64_t x = x0; x < x1; ++x) {
    bool in = sector->Contains(x + 0.5, y + 0.5);
    if (in && runStart < 0) runStart = x;
    if (!in && runStart >= 0) {
      set.Add(y, runStart, x);
      runStart = -1;
    }
  }
  // Closes a run that reaches the end of the range.
  if (runStart >= 0) set.Add(y, runStart, x1);
}

}  // namespace

// A pixel is on the outline when one of its four neighbours is outside the ellipse. The interval
// ia to ib holds the pixels with all four inside, and what remains of the row on both sides is
// outline. For the box 0 to 4, row 1 covers 0-3 and the row above 1-2, so the interior is 1-2 and
// pixels 0 and 3 are added.
void AddEllipseOutline(SpanSet& set, const EllipseBox& e, const Sector* sector, const PixelTarget& clip) {
  int64_t y0 = std::max(e.top, clip.clipTop), y1 = std::min(e.bottom, clip.clipBottom);
  for (int64_t y = y0; y < y1; ++y) {
    RowRange row = EllipseRow(e, y);
    if (!row.any) continue;
    RowRange up = EllipseRow(e, y - 1), down = EllipseRow(e, y + 1);
    int64_t ia = row.a + 1, ib = row.b - 1;
    if (up.any && down.any) {
      ia = std::max({ia, up.a, down.a});
      ib = std::min({ib, up.b, down.b});
    } else {
      // With no ellipse row above or below, the whole row is outline; the empty interval selects
      // that branch.
      ia = 1;
      ib = 0;
    }
    if (ia > ib) {
      AddFilteredRun(set, y, row.a, row.b + 1, sector, clip);
    } else {
      AddFilteredRun(set, y, row.a, ia, sector, clip);
      AddFilteredRun(set, y, ib + 1, row.b + 1, sector, clip);
    }
  }
}

void AddEllipseInside(SpanSet& set, const EllipseBox& e, bool withoutOutline, const PixelTarget& clip) {
  int64_t y0 = std::max(e.top, clip.clipTop), y1 = std::min(e.bottom, clip.clipBottom);
  for (int64_t y = y0; y < y1; ++y) {
    RowRange row = EllipseRow(e, y);
    if (!row.any) continue;
    int64_t a = row.a, b = row.b;
    // Uses the same interior as AddEllipseOutline, so border and filling neither overlap nor leave
    // a gap.
    if (withoutOutline) {
      RowRange up = EllipseRow(e, y - 1), down = EllipseRow(e, y + 1);
      if (!up.any || !down.any) continue;
      a = std::max({a + 1, up.a, down.a});
      b = std::min({b - 1, up.b, down.b});
    }
    set.Add(y, std::max(a, clip.clipLeft), std::min(b + 1, clip.clipRight));
  }
}

void AddEllipseRing(SpanSet& set, const EllipseBox& e, int width, const Sector* sector, const PixelTarget& clip) {
  double half = width / 2.0;
  EllipseBox outer = e, inner = e;
  // The pen is centred half a pixel inside the box. With rx = 10 and width 3 the ring lies between
  // radii 11 and 8; width 1 gives 10 and 9.
  outer.rx = e.rx - 0.5 + half;
  outer.ry = e.ry - 0.5 + half;
  inner.rx = e.rx - 0.5 - half;
  inner.ry = e.ry - 0.5 - half;
  outer.top = ClampToInt64(std::floor(e.cy - outer.ry)) - 1;
  outer.bottom = ClampToInt64(std::ceil(e.cy + outer.ry)) + 1;
  int64_t y0 = std::max(outer.top, clip.clipTop), y1 = std::min(outer.bottom, clip.clipBottom);
  for (int64_t y = y0; y < y1; ++y) {
    RowRange o = EllipseRow(outer, y);
    if (!o.any) continue;
    // When the pen is so wide that no inner radius remains, or the row misses the inner ellipse,
    // the row is filled right across.
    RowRange i = inner.rx > 0 && inner.ry > 0 ? EllipseRow(inner, y) : RowRange{};
    if (!i.any) {
      AddFilteredRun(set, y, o.a, o.b + 1, sector, clip);
    } else {
      AddFilteredRun(set, y, o.a, i.a, sector, clip);
      AddFilteredRun(set, y, i.b + 1, o.b + 1, sector, clip);
    }
  }
}

// Splits a pie or chord into border and filling, pixel by pixel, because the straight cuts need a
// border as well as the arc. Either set may be null when the caller does not want it.
void AddEllipsePart(SpanSet* outline, SpanSet* inside, const EllipseBox& e, EllipsePart kind, const Sector& sector,
                    double ax, double ay, double bx, double by, const PixelTarget& clip) {
  int64_t y0 = std::max(e.top, clip.clipTop), y1 = std::min(e.bottom, clip.clipBottom);
  auto part = [&](int64_t x, int64_t y) {
    double px = x + 0.5, py = y + 0.5;
    if (kind == EllipsePart::Pie) return sector.Contains(px, py);
    if (sector.whole) return true;
    // Beyond the chord from a to b: on the side of the arc (y up).
    double cross = (bx - ax) * (ay - py) - (ay - by) * (px - ax);
    // With a = (4, 2) and b = (0, 2) the upper half belongs to the chord: a centre at y = 0.5
    // gives -4 * 1.5 = -6 and is in, one at y = 3.5 gives 6 and is out.
    return cross <= kEdge;
  };
  for (int64_t y = y0; y < y1; ++y) {
    RowRange row = EllipseRow(e, y);
    if (!row.any) continue;
    RowRange up = EllipseRow(e, y - 1), down = EllipseRow(e, y + 1);
    // A neighbour must be inside both the ellipse and the cut. The clip is left out on purpose of
    // this test, so the clip's edge does not show up as a border.
    auto in = [&](const RowRange& r, int64_t x, int64_t yy) { return r.any && x >= r.a && x <= r.b && part(x, yy); };
    int64_t x0 = std::max(row.a, clip.clipLeft), x1 = std::min(row.b + 1, clip.clipRight);
    for (int64_t x = x0; x < x1; ++x) {
      if (!part(x, y)) continue;
      bool edge = !in(row, x - 1, y) || !in(row, x + 1, y) || !in(up, x, y - 1) || !in(down, x, y + 1);
      SpanSet* target = edge ? outline : inside;
      if (target) target->Add(y, x, x + 1);
    }
  }
}

// Finds where the ray from the centre through the given point meets the ellipse, by scaling the
// offset until it satisfies the ellipse equation. With rx = 4, ry = 2 and an offset of (8, 0), t
// is 0.5 and the point lies 4 to the right. Without a direction or a proper radius the answer is
// cx + rx at the centre's height.
void EllipsePointOnRadial(const EllipseBox& e, double px, double py, double* x, double* y) {
  double dx = px - e.cx, dy = py - e.cy;
  if ((dx == 0 && dy == 0) || e.rx <= 0 || e.ry <= 0) {
    *x = e.cx + e.rx;
    *y = e.cy;
    return;
  }
  double t = 1 / std::sqrt((dx / e.rx) * (dx / e.rx) + (dy / e.ry) * (dy / e.ry));
  *x = e.cx + t * dx;
  *y = e.cy + t * dy;
}

}  // namespace ost::gdi
