// Text output and measuring of CDC.
#include <algorithm>
#include <cmath>

#include "platform/gdi/DC.h"
#include "platform/gdi/PixelFormat.h"
#include "platform/gdi/TextLayout.h"

namespace ost {

namespace {

// Ideographs, kana, CJK punctuation and full-width forms: a line may break before or after any
// of them (never inside a surrogate pair).
bool IsIdeographic(char16_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xFF00 && c <= 0xFFEF);
}
bool BreaksBetween(char16_t before, char16_t after) {
  // A low surrogate belongs to the unit before it, so this test has to come ahead of the range
  // tests.
  if (after >= 0xDC00 && after <= 0xDFFF) return false;
  return IsIdeographic(before) || IsIdeographic(after);
}

// Saturates instead of wrapping, so a far-off coordinate stays on its own side.
int32_t Clamp32(int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

}  // namespace

// DrawText keeps the returned reference while DrawTextRun resolves the font again, so it has to
// stay valid across further calls.
const gdi::TextFont& CDC::Font() const {
  LOGFONTW lf = state_.font ? state_.font->logFont : StockFont(SYSTEM_FONT)->Data()->logFont;
  // A bitmap with one bit per pixel has no grey levels for smoothed edges.
  if (memory_ && state_.bitmap && state_.bitmap->bitsPixel == 1) lf.lfQuality = NONANTIALIASED_QUALITY;
  return gdi::ResolveFont(lf);
}

bool CDC::TextOut(int x, int y, const char16_t* text, int count) {
  return DrawTextRun(x, y, 0, nullptr, text, count, nullptr);
}

bool CDC::ExtTextOut(int x, int y, uint32_t options, const RECT* rect, const char16_t* text, int count) {
  return DrawTextRun(x, y, options, rect, text, count, nullptr);
}

// The other output methods end here. The size is reported and the current position moved even if
// the device cannot draw; false means bad arguments or no cairo context.
bool CDC::DrawTextRun(int x, int y, uint32_t options, const RECT* rect, const char16_t* text, int count, SIZE* drawn) {
  if (count < 0 || (count > 0 && !text)) return false;
  const gdi::TextFont& font = Font();
  auto measured = gdi::MeasureText(font, std::u16string_view(text ? text : u"", static_cast<size_t>(count)));
  const TEXTMETRICW& tm = font.metrics;
  int width = measured->width;
  if (drawn) *drawn = SIZE{width, tm.tmHeight};
  bool update = (state_.textAlign & TA_UPDATECP) != 0;
  // With TA_UPDATECP the x and y arguments are ignored. From x = 100 a run 30 wide leaves the
  // position at 130 when left-aligned, 70 when right-aligned and 100 when centred.
  POINT at = update ? state_.currentPos : POINT{x, y};
  uint32_t horizontal = state_.textAlign & TA_HORZ_MASK, vertical = state_.textAlign & TA_VERT_MASK;
  if (update) {
    if (horizontal == TA_RIGHT)
      state_.currentPos.x = Clamp32(int64_t{at.x} - width);
    else if (horizontal != TA_CENTER)
      state_.currentPos.x = Clamp32(int64_t{at.x} + width);
  }
  if (!CanDraw()) return true;
  Pt64 ref = ToDevice(at.x, at.y);
  // The text's cell in its own frame (x along the baseline, y down), the reference point at 0.
  double dx = horizontal == TA_RIGHT ? -width : horizontal == TA_CENTER ? -(width / 2) : 0;
  // With ascent 12 and descent 4 the baseline lies at 12 for top alignment, 0 for baseline and -4
  // for bottom, which puts the cell's top at 0, -12 and -16.
  double baseline = vertical == TA_BASELINE ? 0 : vertical == TA_BOTTOM ? -tm.tmDescent : tm.tmAscent;
  double cellTop = baseline - tm.tmAscent;
  bool rotated = font.angle != 0;

  // Comes before the test for an empty text, so a call without characters can still be used to
  // fill a rectangle.
  if ((options & ETO_OPAQUE) && rect) {
    gdi::BrushData solid;
    solid.color = state_.bkColor;
    FillDeviceRect(ToDevice(*rect), solid, R2_COPYPEN);
  }
  if (count == 0) return true;
  if (state_.bkMode == OPAQUE && !(options & ETO_OPAQUE)) {
    if (!rotated) {
      gdi::BrushData solid;
      solid.color = state_.bkColor;
      int64_t l = ref.x + static_cast<int64_t>(dx), t = ref.y + static_cast<int64_t>(cellTop);
      FillDeviceRect({l, t, l + width, t + tm.tmHeight}, solid, R2_COPYPEN);
    } else if (cairo_t* cr = GetCairo()) {
      cairo_save(cr);
      cairo_translate(cr, static_cast<double>(ref.x), static_cast<double>(ref.y));
      // cairo turns clockwise for positive angles on a surface whose y grows downwards, while the
      // font's angle is counter-clockwise, hence the minus.
      cairo_rotate(cr, -font.angle);
      cairo_rectangle(cr, dx, cellTop, width, tm.tmHeight);
      SetCairoColor(cr, state_.bkColor);
      cairo_set_antialias(cr, raster_ ? CAIRO_ANTIALIAS_NONE : CAIRO_ANTIALIAS_DEFAULT);
      cairo_fill(cr);
      cairo_restore(cr);
    }
  }
  cairo_t* cr = GetCairo();
  if (!cr) return false;
  FlushPendingMask();
  cairo_save(cr);
  // The clip is set before the translation and rotation, so the rectangle stays upright when the
  // text is turned. The restore after the text removes it.
  if ((options & ETO_CLIPPED) && rect) {
    Rect64 c = ToDevice(*rect);
    cairo_new_path(cr);
    cairo_rectangle(cr, static_cast<double>(c.left), static_cast<double>(c.top), static_cast<double>(c.right - c.left),
                    static_cast<double>(c.bottom - c.top));
    cairo_clip(cr);
  }
  cairo_translate(cr, static_cast<double>(ref.x), static_cast<double>(ref.y));
  cairo_rotate(cr, -font.angle);
  SetCairoColor(cr, state_.textColor);
  // Pango places the top left corner of the layout at the current point, so the layout's own
  // baseline is taken off to land on the wanted one.
  cairo_move_to(cr, dx, baseline - measured->baseline);
  pango_cairo_show_layout(cr, measured->layout);
  cairo_restore(cr);

  // What changed: the cell's box, turned with the text.
  double c = std::cos(font.angle), s = std::sin(font.angle);
  double xs[4] = {dx, dx + width, dx, dx + width},
         ys[4] = {cellTop, cellTop, cellTop + tm.tmHeight, cellTop + tm.tmHeight};
  double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
  for (int i = 0; i < 4; ++i) {
    // The same turn as cairo_rotate above, done by hand. At 90 degrees a cell 30 wide and 16 high,
    // starting at 0, comes to x from 0 to 16 and y from -30 to 0.
    double px = xs[i] * c + ys[i] * s, py = -xs[i] * s + ys[i] * c;
    minX = std::min(minX, px);
    maxX = std::max(maxX, px);
    minY = std::min(minY, py);
    maxY = std::max(maxY, py);
  }
  int64_t pad = tm.tmHeight / 4 + 2;  // italic overhang and antialiasing
  NoteChanged(RECT{Clamp32(ref.x + static_cast<int64_t>(std::floor(minX)) - pad),
                   Clamp32(ref.y + static_cast<int64_t>(std::floor(minY)) - pad),
                   Clamp32(ref.x + static_cast<int64_t>(std::ceil(maxX)) + pad),
                   Clamp32(ref.y + static_cast<int64_t>(std::ceil(maxY)) + pad)});
  return true;
}

SIZE CDC::GetTextExtentPoint32(const char16_t* text, int count) const {
  const gdi::TextFont& font = Font();
  // An empty text has no width but keeps the height of a line.
  if (count <= 0 || !text) return SIZE{0, font.metrics.tmHeight};
  auto measured = gdi::MeasureText(font, std::u16string_view(text, static_cast<size_t>(count)));
  return SIZE{measured->width, font.metrics.tmHeight};
}

bool CDC::GetTextExtentExPoint(const char16_t* text, int count, int maxExtent, int* fit, int* partial,
                               SIZE* size) const {
  if (count < 0 || (count > 0 && !text)) return false;
  const gdi::TextFont& font = Font();
  auto measured = gdi::MeasureText(font, std::u16string_view(text ? text : u"", static_cast<size_t>(count)));
  // Copies one entry for each element measured; the caller's array must have room for them all.
  if (partial) std::copy(measured->partial.begin(), measured->partial.end(), partial);
  if (fit) {
    // Counts the running widths that do not exceed the limit: 5, 12, 18 with a limit of 12 gives
    // 2. The search needs widths that never decrease.
    auto end = std::upper_bound(measured->partial.begin(), measured->partial.end(), maxExtent);
    *fit = static_cast<int>(end - measured->partial.begin());
  }
  if (size) *size = SIZE{measured->width, font.metrics.tmHeight};
  return true;
}

bool CDC::GetTextMetrics(TEXTMETRICW* out) const {
  if (!out) return false;
  *out = Font().metrics;
  return true;
}

SIZE CDC::TabbedTextOut(int x, int y, const char16_t* text, int count, int tabCount, const int* tabStops,
                        int tabOrigin) {
  const gdi::TextFont& font = Font();
  if (count <= 0 || !text) return SIZE{0, font.metrics.tmHeight};
  // Stays 0 when several stops are given, which selects the explicit list below. A single positive
  // stop is repeated as an interval.
  int interval = 0;
  if (tabCount <= 0 || !tabStops)
    interval = 8 * font.metrics.tmAveCharWidth;
  else if (tabCount == 1)
    interval = tabStops[0] > 0 ? tabStops[0] : 8 * font.metrics.tmAveCharWidth;
  uint32_t align = state_.textAlign;
  // Each run is placed by its left edge at an explicit x, so horizontal alignment and TA_UPDATECP
  // are switched off until the end; the vertical alignment is kept.
  state_.textAlign = (align & TA_VERT_MASK) | TA_LEFT;
  int64_t pos = 0;
  int start = 0;
  // The extra round at i == count writes out the run after the last tab.
  for (int i = 0; i <= count; ++i) {
    if (i < count && text[i] != u'\t') continue;
    SIZE drawn{};
    if (i > start) {
      DrawTextRun(Clamp32(x + pos), y, 0, nullptr, text + start, i - start, &drawn);
      pos += drawn.cx;
    }
    if (i < count) {
      int64_t fromOrigin = x + pos - tabOrigin;
      if (interval > 0) {
        // Stops are counted from tabOrigin while pos is counted from x. With x = 110, origin 100,
        // pos 15 and interval 40, 25 lies before the stop at 40, so pos becomes 30. Text ending
        // exactly on a stop moves on to the next.
        pos = (fromOrigin / interval + 1) * interval - (int64_t{x} - tabOrigin);
      } else {
        // Takes the first stop beyond the text, so the stops should ascend. Past the last one a
        // tab adds no space.
        for (int k = 0; k < tabCount; ++k)
          if (tabStops[k] > fromOrigin) {
            pos = tabStops[k] - (int64_t{x} - tabOrigin);
            break;
          }
      }
    }
    start = i + 1;
  }
  state_.textAlign = align;
  return SIZE{Clamp32(pos), font.metrics.tmHeight};
}

// Strips prefixes, splits into lines, wraps them, then either measures or draws. Returns the
// height of all lines, also when part of them falls outside the rectangle.
int CDC::DrawText(const CString& input, RECT* rect, uint32_t format) {
  if (!rect) return 0;
  const gdi::TextFont& font = Font();
  int lineHeight = font.metrics.tmHeight;
  // Prefix characters: "&x" shows x, "&&" shows "&".
  std::u16string text;
  const std::u16string& src = input.str();
  for (size_t i = 0; i < src.size(); ++i) {
    if (!(format & DT_NOPREFIX) && src[i] == u'&') {
      // A single ampersand at the very end has nothing to mark and is dropped.
      if (i + 1 < src.size()) text += src[++i];
      continue;
    }
    text += src[i];
  }
  std::vector<std::u16string> lines;
  if (format & DT_SINGLELINE) {
    lines.push_back(text);
  } else {
    std::u16string current;
    for (size_t i = 0; i <= text.size(); ++i) {
      if (i == text.size() || text[i] == u'\n' || text[i] == u'\r') {
        lines.push_back(current);
        current.clear();
        // CR LF counts as one break, so "a", CR, LF, "b" gives two lines. A lone CR or LF also
        // breaks, and a break at the end leaves an empty last line.
        if (i < text.size() && text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
        continue;
      }
      current += text[i];
    }
  }
  int boxWidth = rect->right - rect->left;
  if ((format & DT_WORDBREAK) && !(format & DT_SINGLELINE)) {
    std::vector<std::u16string> wrapped;
    for (const auto& line : lines) {
      std::u16string rest = line;
      // The body runs at least once, so an empty line survives wrapping and keeps its height.
      do {
        // The part measured doubles only while all of it fits, so a long paragraph costs about
        // its own length rather than that of the rest of it at every line.
        size_t fit = 0;
        for (size_t length = std::min<size_t>(rest.size(), 64);;) {
          auto measured = gdi::MeasureText(font, std::u16string_view(rest).substr(0, length));
          auto end = std::upper_bound(measured->partial.begin(), measured->partial.end(), boxWidth);
          fit = static_cast<size_t>(end - measured->partial.begin());
          // Fewer characters fitting than were measured means the edge of the box lies inside this
          // part, so a longer one would tell nothing new.
          if (fit < length || length >= rest.size()) break;
          length = std::min(rest.size(), length * 2);
        }
        if (fit >= rest.size()) {
          wrapped.push_back(rest);
          break;
        }
        // Break at the last blank that fits, or between ideographs (text without blanks such
        // as Japanese wraps at any ideograph); a word longer than the line stays whole.
        size_t cut = std::u16string::npos;
        // Here fit is below rest.size(), so rest[p] is valid. Position 0 is left out, as a break
        // there would give an empty line. "ab cde" with fit 4 breaks at 2, into "ab" and "cde".
        for (size_t p = fit; p > 0; --p) {
          if (rest[p] == u' ' || (BreaksBetween(rest[p - 1], rest[p]))) {
            cut = p;
            break;
          }
        }
        if (cut == std::u16string::npos || cut == 0) {
          // Nothing fits before the edge, so the line runs on to the next blank, or to the end if
          // there is none.
          cut = rest.find(u' ', fit);
          if (cut == std::u16string::npos) {
            wrapped.push_back(rest);
            break;
          }
        }
        wrapped.push_back(rest.substr(0, cut));
        // The blanks at the break belong to neither line; if only blanks remain, the loop ends.
        size_t next = rest.find_first_not_of(u' ', cut);
        rest = next == std::u16string::npos ? std::u16string() : rest.substr(next);
      } while (!rest.empty());
    }
    lines = std::move(wrapped);
  }
  int total = static_cast<int>(lines.size()) * lineHeight;
  // Only measures: the left and top edges stay, the right and bottom are set to fit the text, and
  // nothing is drawn.
  if (format & DT_CALCRECT) {
    int widest = 0;
    for (const auto& line : lines) widest = std::max(widest, gdi::MeasureText(font, line)->width);
    rect->right = Clamp32(int64_t{rect->left} + widest);
    rect->bottom = Clamp32(int64_t{rect->top} + total);
    return total;
  }
  int64_t y = rect->top;
  if (format & DT_SINGLELINE) {
    if (format & DT_VCENTER)
      y = rect->top + (int64_t{rect->bottom} - rect->top - total) / 2;
    else if (format & DT_BOTTOM)
      y = int64_t{rect->bottom} - total;
  }
  // The whole state is copied because the clip and the alignment are changed below.
  State saved = state_;
  if (!(format & DT_NOCLIP)) IntersectClipRect(*rect);
  // Also clears TA_UPDATECP, with which DrawTextRun would ignore the positions worked out here.
  state_.textAlign = TA_LEFT | TA_TOP;
  for (const auto& line : lines) {
    int w = gdi::MeasureText(font, line)->width;
    int64_t x = rect->left;
    if (format & DT_CENTER)
      x = rect->left + (int64_t{boxWidth} - w) / 2;
    else if (format & DT_RIGHT)
      x = int64_t{rect->right} - w;
    // The line's own start is passed as the tab origin, so the stops move with centred or
    // right-aligned text.
    if (format & DT_EXPANDTABS)
      TabbedTextOut(Clamp32(x), Clamp32(y), line.data(), static_cast<int>(line.size()), 0, nullptr, Clamp32(x));
    else
      DrawTextRun(Clamp32(x), Clamp32(y), 0, nullptr, line.data(), static_cast<int>(line.size()), nullptr);
    y += lineHeight;
  }
  state_ = saved;
  // The assignment above put back the former state in one go, so the clip held by cairo has to be
  // brought into line with it.
  InvalidateCairoClip();
  return total;
}

}  // namespace ost
