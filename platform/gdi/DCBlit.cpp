// Pixels, blits, stretches and device-independent bits of CDC.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/gdi/DC.h"
#include "platform/gdi/Image.h"
#include "platform/gdi/PixelFormat.h"
#include "platform/gdi/PrintJob.h"
#include "platform/gdi/Raster.h"

namespace ost {

using gdi::PixelTarget;

namespace {

// Pixels are 32-bit words with alpha in the top byte, then red, green and blue. Black and white
// carry full alpha, so they can be stored in a surface with or without an alpha channel.
constexpr uint32_t kOpaque = 0xFF000000;
constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kBlack = 0xFF000000;

bool IsSourceless(uint32_t rop) {
  return rop == PATCOPY || rop == PATINVERT || rop == DSTINVERT || rop == BLACKNESS || rop == WHITENESS;
}

// Bits 16 to 23 of a raster operation are a truth table: the high nibble holds the results for
// pattern bit 1, the low nibble those for pattern bit 0. Equal nibbles mean the pattern cannot
// change the result. SRCCOPY has 0xCC there, so no pattern is needed; MERGECOPY has 0xC0, so one
// is.
bool UsesPattern(uint32_t rop) {
  unsigned t = (rop >> 16) & 0xFF;
  return ((t >> 4) & 0x0F) != (t & 0x0F);
}

// A source image surface's pixels for reading.
struct SourcePixels {
  const uint32_t* data = nullptr;
  ptrdiff_t stride = 0;
  int width = 0, height = 0;
  bool alpha = false;
};

// Fills out with a borrowed view of the surface: the pointer is good only while the surface lives,
// and nothing is to be freed. False means a null surface, one that is not an image, a format other
// than the two 32-bit ones, or no pixel data; callers must then leave out unread.
bool ReadSource(cairo_surface_t* s, SourcePixels* out) {
  if (!s || cairo_surface_get_type(s) != CAIRO_SURFACE_TYPE_IMAGE) return false;
  cairo_format_t f = cairo_image_surface_get_format(s);
  if (f != CAIRO_FORMAT_RGB24 && f != CAIRO_FORMAT_ARGB32) return false;
  // Cairo may still hold drawing for the surface; without the flush the pixels read could be
  // stale.
  cairo_surface_flush(s);
  out->data = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(s));
  // Cairo counts the stride in bytes; here it is counted in pixels, so that y * stride + x indexes
  // data directly.
  out->stride = cairo_image_surface_get_stride(s) / 4;
  out->width = cairo_image_surface_get_width(s);
  out->height = cairo_image_surface_get_height(s);
  out->alpha = f == CAIRO_FORMAT_ARGB32;
  return out->data != nullptr;
}

bool IsMono(const std::shared_ptr<gdi::BitmapData>& b, bool memory) { return memory && b && b->bitsPixel == 1; }

// An ARGB32 surface of w x h made by f(x, y) -> premultiplied pixel; null when too large.
template <typename F>
cairo_surface_t* MakeSurface(int64_t w, int64_t h, F&& f) {
  // Each side is checked before the product, so the multiplication is reached only with bounded
  // sides. Zero or negative sizes give null too, so callers must take null as "nothing to paint"
  // as well as "too large".
  if (w <= 0 || h <= 0 || w > kMaxImageSide || h > kMaxImageSide || w * h > kMaxImagePixels) return nullptr;
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(w), static_cast<int>(h));
  if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(s);
    return nullptr;
  }
  {
    // The inner block ends the pixel access before the surface goes to the caller, who owns it and
    // must destroy it.
    CBitmapPixels px(s);
    for (int y = 0; y < px.height(); ++y) {
      uint32_t* row = px.Row(y);
      for (int x = 0; x < px.width(); ++x) row[x] = f(x, y);
    }
  }
  return s;
}

}  // namespace

// ---- Pixels

COLORREF CDC::GetPixel(int x, int y) const {
  // The visibility test takes logical coordinates, so it comes before the conversion to device
  // units.
  if (!raster_ || !target_ || !PtVisible(x, y)) return CLR_INVALID;
  if (job_ && !job_->pageOpen) return CLR_INVALID;
  Pt64 p = ToDevice(x, y);
  // ToDevice gives device coordinates; adding origin_ turns them into pixels of the surface. They
  // stay 64-bit until the bounds check, so a far-off point fails the check instead of wrapping
  // into range.
  int64_t px = p.x + origin_.x, py = p.y + origin_.y;
  SourcePixels s;
  if (!ReadSource(target_, &s) || px < 0 || py < 0 || px >= s.width || py >= s.height) return CLR_INVALID;
  return gdi::PixelToColor(s.data[py * s.stride + px]);
}

// Returns the colour as the device shows it, which may differ from the one asked for, or
// CLR_INVALID when nothing was set.
COLORREF CDC::SetPixel(int x, int y, COLORREF color) {
  if (!PtVisible(x, y)) return CLR_INVALID;
  COLORREF shown = DeviceColor(color);
  Pt64 p = ToDevice(x, y);
  // Without pixels to write to, the point becomes a filled rectangle of one device unit each way.
  if (!raster_) {
    gdi::BrushData solid;
    solid.color = color;
    if (!CanDraw()) return CLR_INVALID;
    FillDeviceRect({p.x, p.y, p.x + 1, p.y + 1}, solid, R2_COPYPEN);
    return shown;
  }
  PixelTarget t;
  int64_t px = p.x + origin_.x, py = p.y + origin_.y;
  if (!OpenRaster(&t) || !t.Inside(px, py)) return CLR_INVALID;
  t.Row(py)[px] = gdi::ColorToPixel(shown);
  // The changed area is half-open and in surface pixels, so one pixel spans px to px + 1.
  CloseRaster(px, py, px + 1, py + 1);
  return shown;
}

// ---- Blits

bool CDC::BitBlt(int x, int y, int width, int height, CDC* source, int xSrc, int ySrc, uint32_t rop) {
  // Mirroring is not done here: negative sizes are refused, and StretchBlt handles them.
  if (width < 0 || height < 0) return false;
  // These operations ignore the source, so they are sent on before it is checked and work with a
  // null source.
  if (IsSourceless(rop)) return PatBlt(x, y, width, height, rop);
  if (!source || !source->target_) return false;
  // Only the corners are converted; width and height go on unchanged and count as device pixels.
  Pt64 d = ToDevice(x, y);
  Pt64 s = source->ToDevice(xSrc, ySrc);
  if (!source->raster_) return false;
  if (raster_) return BlitRaster(d.x, d.y, width, height, source, s.x, s.y, rop);
  return BlitVector(d.x, d.y, width, height, source, s.x, s.y, rop);
}

bool CDC::BlitRaster(int64_t x, int64_t y, int64_t w, int64_t h, CDC* src, int64_t xs, int64_t ys, uint32_t rop) {
  // A mask the source context still holds back must reach its surface before that surface is read.
  src->FlushPendingMask();
  PixelTarget t;
  // With no raster to open, the result still counts as success as long as the context can draw.
  if (!OpenRaster(&t)) return CanDraw();
  SourcePixels sp;
  if (!ReadSource(src->target_, &sp)) return false;
  // Surface pixels of both; then the part that lies in the destination's clip and the source.
  int64_t dx = x + origin_.x, dy = y + origin_.y;
  int64_t sx = xs + src->origin_.x, sy = ys + src->origin_.y;
  // The term dx - sx is the destination column where source column 0 lands. With dx = 10 and sx =
  // -3 it is 13, so columns 10 to 12 have no source and stay untouched. The right and bottom
  // limits work the same way from the source's far edges, so the loops below need no bounds
  // checks.
  int64_t l = std::max({dx, t.clipLeft, dx - sx});
  int64_t top = std::max({dy, t.clipTop, dy - sy});
  int64_t r = std::min({dx + w, t.clipRight, dx - sx + sp.width});
  int64_t b = std::min({dy + h, t.clipBottom, dy - sy + sp.height});
  if (l >= r || top >= b) return true;
  int64_t offX = sx - dx, offY = sy - dy;  // source pixel = destination pixel + offset

  bool srcMono = IsMono(src->state_.bitmap, src->memory_);
  bool dstMono = IsMono(state_.bitmap, memory_);
  // A 1-bit source takes the destination's colours: 0 bits become its text colour and 1 bits its
  // background colour.
  uint32_t zeroPixel = gdi::ColorToPixel(DeviceColor(state_.textColor));
  uint32_t onePixel = gdi::ColorToPixel(DeviceColor(state_.bkColor));
  // In the other direction the source's background colour decides: pixels equal to it turn white
  // in a 1-bit destination, all others black.
  COLORREF srcBk = gdi::PlainColor(src->state_.bkColor);
  // The top byte of an RGB24 pixel is undefined, so it must be set to opaque when the destination
  // has an alpha channel.
  bool needOpaque = !sp.alpha && cairo_image_surface_get_format(target_) == CAIRO_FORMAT_ARGB32;
  auto convert = [&](uint32_t p) -> uint32_t {
    if (srcMono && !dstMono) return (p & 0xFFFFFF) ? onePixel : zeroPixel;
    if (!srcMono && dstMono) return gdi::PixelToColor(p) == srcBk ? kWhite : kBlack;
    return needOpaque ? (p | kOpaque) : p;
  };
  // Rows can be copied as they are only if no pixel needs conversion; each other case goes through
  // convert.
  bool plainCopy = rop == SRCCOPY && srcMono == dstMono && !needOpaque;
  bool sameSurface = src->target_ == target_;

  // A same-surface blit reads from a copy of its source rows when the rows could overlap
  // (scrolling), so that every pixel is read before it is written.
  std::vector<uint32_t> copy;
  const uint32_t* base = sp.data;
  ptrdiff_t stride = sp.stride;
  int64_t baseX = 0, baseY = 0;
  // The copy holds just the clipped area, so baseX and baseY shift source coordinates to its
  // start. With l = 5 and offX = -2, baseX is 3 and the first pixel read, column 3, is element 0
  // of the copy.
  if (sameSurface) {
    int64_t cw = r - l, ch = b - top;
    copy.resize(static_cast<size_t>(cw * ch));
    for (int64_t row = 0; row < ch; ++row)
      std::memcpy(copy.data() + row * cw, sp.data + (top + row + offY) * sp.stride + l + offX,
                  static_cast<size_t>(cw) * 4);
    base = copy.data();
    stride = static_cast<ptrdiff_t>(cw);
    baseX = l + offX;
    baseY = top + offY;
  }
  gdi::Paint pattern;
  std::vector<uint32_t> patternPixels;
  // The brush is looked up only when the operation depends on it. If it yields no paint, the
  // pattern operand below is 0.
  bool hasPattern = UsesPattern(rop) && state_.brush && BrushPaint(*state_.brush, R2_COPYPEN, &pattern, &patternPixels);
  for (int64_t yy = top; yy < b; ++yy) {
    uint32_t* drow = t.Row(yy);
    const uint32_t* srow = base + (yy + offY - baseY) * stride - baseX;
    if (plainCopy) {
      std::memcpy(drow + l, srow + l + offX, static_cast<size_t>(r - l) * 4);
      continue;
    }
    for (int64_t xx = l; xx < r; ++xx) {
      uint32_t s = convert(srow[xx + offX]);
      if (rop == SRCCOPY) {
        drow[xx] = s;
      } else {
        uint32_t p = hasPattern ? pattern.SourceAt(xx, yy) : 0;
        // The old destination pixel is an operand too, so it is read here just before it is
        // overwritten.
        drow[xx] = gdi::ApplyRop3(p, s, drow[xx], rop);
      }
    }
  }
  CloseRaster(l, top, r, b);
  return true;
}

// Draws on a target whose pixels cannot be combined in place. The source becomes an image that is
// painted whole, and the mask-then-image pair of calls used for transparent bitmaps is recognised
// and merged into one image.
bool CDC::BlitVector(int64_t x, int64_t y, int64_t w, int64_t h, CDC* src, int64_t xs, int64_t ys, uint32_t rop) {
  if (!CanDraw()) return false;
  SourcePixels sp;
  if (!ReadSource(src->target_, &sp)) return false;
  int64_t sx = xs + src->origin_.x, sy = ys + src->origin_.y;
  bool srcMono = IsMono(src->state_.bitmap, src->memory_);
  if (rop == SRCAND && srcMono) {
    // A mask: held until its image follows with SRCINVERT, then drawn as one masked image.
    FlushPendingMask();
    // The text and background colours are stored with the mask, because they decide what its bits
    // mean and the context's colours may change before the image arrives.
    pendingMask_ = std::make_unique<PendingMask>(
        PendingMask{src->state_.bitmap, x, y, w, h, sx, sy, state_.textColor, state_.bkColor});
    return true;
  }
  // The colours go in as set; for a monochrome context PaintSurfaceScaled turns the finished image
  // grey.
  uint32_t zeroPixel = gdi::ColorToPixel(state_.textColor), onePixel = gdi::ColorToPixel(state_.bkColor);
  // Returns false outside the source, which both callers turn into a transparent pixel, so a blit
  // reaching past the source leaves the paper alone there.
  auto sourceAt = [&](int64_t px, int64_t py, uint32_t* out) {
    if (px < 0 || py < 0 || px >= sp.width || py >= sp.height) return false;
    uint32_t p = sp.data[py * sp.stride + px];
    if (srcMono)
      p = (p & 0xFFFFFF) ? onePixel : zeroPixel;
    else if (!sp.alpha)
      p |= kOpaque;
    *out = p;
    return true;
  };
  cairo_surface_t* image = nullptr;
  // The image belongs to the held mask only if position and size match exactly. Otherwise the mask
  // is drawn on its own in the else branch and this blit is handled separately.
  if (rop == SRCINVERT && pendingMask_ && pendingMask_->x == x && pendingMask_->y == y && pendingMask_->w == w &&
      pendingMask_->h == h) {
    PendingMask m = *pendingMask_;
    // Cleared before painting, so that any code reached from here finds no held mask and cannot
    // draw it a second time.
    pendingMask_.reset();
    SourcePixels mp;
    if (!ReadSource(m.mask->surface, &mp)) return false;
    uint32_t maskZero = gdi::ColorToPixel(m.text), maskOne = gdi::ColorToPixel(m.bk);
    image = MakeSurface(w, h, [&](int64_t px, int64_t py) -> uint32_t {
      int64_t mx = m.xs + px, my = m.ys + py;
      if (mx < 0 || my < 0 || mx >= mp.width || my >= mp.height) return 0;
      uint32_t mapped = (mp.data[my * mp.stride + mx] & 0xFFFFFF) ? maskOne : maskZero;
      uint32_t s;
      // This gives the result of the two operations without reading the target. Where the mask
      // maps to black, AND clears the target and XOR then leaves the source pixel. Elsewhere the
      // target is kept, as AND with white followed by XOR with black would do.
      if ((mapped & 0xFFFFFF) != 0 || !sourceAt(sx + px, sy + py, &s)) return 0;  // kept: transparent
      return s;
    });
  } else {
    FlushPendingMask();
    if (rop != SRCCOPY && rop != NOTSRCCOPY && rop != SRCAND && rop != SRCPAINT) return true;  // combines: nothing
    bool invert = rop == NOTSRCCOPY;
    image = MakeSurface(w, h, [&](int64_t px, int64_t py) -> uint32_t {
      uint32_t s;
      if (!sourceAt(sx + px, sy + py, &s)) return 0;
      // Only the colour bits flip and alpha stays: opaque red 0xFFFF0000 becomes opaque cyan
      // 0xFF00FFFF.
      return invert ? (s ^ 0xFFFFFF) : s;
    });
  }
  if (!image) return false;
  PaintSurfaceScaled(image, 0, 0, static_cast<double>(w), static_cast<double>(h), Rect64{x, y, x + w, y + h},
                     CAIRO_FILTER_NEAREST, 1.0);
  cairo_surface_destroy(image);
  return true;
}

// Draws a held mask for which no matching image came. Code that reads this context's surface, or
// starts another blit on it, must call this first to keep the drawing order.
void CDC::FlushPendingMask() {
  if (!pendingMask_) return;
  PendingMask m = *pendingMask_;
  // The member is emptied before the mask is read, so a mask that cannot be read is dropped, not
  // tried again.
  pendingMask_.reset();
  // The mask alone darkens the paper where it maps to a colour other than white.
  SourcePixels mp;
  if (!ReadSource(m.mask->surface, &mp)) return;
  uint32_t zero = gdi::ColorToPixel(m.text), one = gdi::ColorToPixel(m.bk);
  cairo_surface_t* image = MakeSurface(m.w, m.h, [&](int64_t px, int64_t py) -> uint32_t {
    int64_t mx = m.xs + px, my = m.ys + py;
    if (mx < 0 || my < 0 || mx >= mp.width || my >= mp.height) return 0;
    uint32_t mapped = (mp.data[my * mp.stride + mx] & 0xFFFFFF) ? one : zero;
    // AND with white changes nothing, so white becomes transparent; other colours are painted as
    // they are.
    return (mapped & 0xFFFFFF) == 0xFFFFFF ? 0 : mapped;
  });
  if (!image) return;
  PaintSurfaceScaled(image, 0, 0, static_cast<double>(m.w), static_cast<double>(m.h),
                     Rect64{m.x, m.y, m.x + m.w, m.y + m.h}, CAIRO_FILTER_NEAREST, 1.0);
  cairo_surface_destroy(image);
}

// Maps the source area starting at (xs, ys), ws by hs in size, onto dest, which is in device
// coordinates. A negative ws or hs mirrors that axis, while dest itself must not be empty. The
// caller keeps ownership of src.
void CDC::PaintSurfaceScaled(cairo_surface_t* src, double xs, double ys, double ws, double hs, const Rect64& dest,
                             cairo_filter_t filter, double alpha) {
  if (!CanDraw() || ws == 0 || hs == 0 || dest.Empty()) return;
  cairo_t* cr = GetCairo();
  if (!cr) return;
  cairo_surface_t* grey = nullptr;
  if (monochrome_) {
    SourcePixels sp;
    if (ReadSource(src, &sp)) {
      // A grey copy replaces the source for this call only. If it cannot be made, the colours are
      // painted as they are.
      grey = MakeSurface(sp.width, sp.height, [&](int64_t x, int64_t y) {
        uint32_t p = sp.data[y * sp.stride + x];
        uint32_t a = sp.alpha ? p >> 24 : 255;
        // The weights add up to 1000 and 500 rounds to nearest: pure red gives (255 * 299 + 500) /
        // 1000 = 76. As premultiplied channels do not exceed alpha, neither does their weighted
        // mean, so the pixel stays validly premultiplied.
        uint32_t g = (((p >> 16) & 0xFF) * 299 + ((p >> 8) & 0xFF) * 587 + (p & 0xFF) * 114 + 500) / 1000;
        return (a << 24) | (g << 16) | (g << 8) | g;
      });
      if (grey) src = grey;
    }
  }
  cairo_save(cr);
  // The current path is not part of what cairo_save keeps; a leftover path would otherwise become
  // part of the clip.
  cairo_new_path(cr);
  cairo_rectangle(cr, static_cast<double>(dest.left), static_cast<double>(dest.top),
                  static_cast<double>(dest.right - dest.left), static_cast<double>(dest.bottom - dest.top));
  cairo_clip(cr);
  double sxScale = (dest.right - dest.left) / std::fabs(ws), syScale = (dest.bottom - dest.top) / std::fabs(hs);
  // For a mirrored axis the start point moves to the far edge and the scale turns negative. With
  // dest from 100 to 300 and ws = -50 the scale is -4, so xs lands on 300 and xs + 50 on 100.
  cairo_translate(cr, static_cast<double>(ws < 0 ? dest.right : dest.left),
                  static_cast<double>(hs < 0 ? dest.bottom : dest.top));
  cairo_scale(cr, ws < 0 ? -sxScale : sxScale, hs < 0 ? -syScale : syScale);
  cairo_translate(cr, -xs, -ys);
  int sw = cairo_image_surface_get_width(src), sh = cairo_image_surface_get_height(src);
  // Clips to the image itself in source coordinates. PAD repeats the edge pixels without end,
  // which keeps filtered edges from fading, and this clip stops the repeats from being painted
  // outside the image.
  cairo_rectangle(cr, 0, 0, sw, sh);
  cairo_clip(cr);
  cairo_set_source_surface(cr, src, 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr), filter);
  cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
  // On a raster the source replaces the pixels, alpha included. On other targets the default
  // operator composites, so transparent pixels leave the paper visible.
  if (raster_) cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  if (alpha >= 1.0)
    cairo_paint(cr);
  else
    cairo_paint_with_alpha(cr, alpha);
  cairo_restore(cr);
  if (grey) cairo_surface_destroy(grey);
  // The rectangle is 64-bit, so it is clamped to what a RECT can hold; a plain cast could wrap to
  // a wrong area.
  NoteChanged(RECT{static_cast<int32_t>(std::clamp<int64_t>(dest.left, INT32_MIN, INT32_MAX)),
                   static_cast<int32_t>(std::clamp<int64_t>(dest.top, INT32_MIN, INT32_MAX)),
                   static_cast<int32_t>(std::clamp<int64_t>(dest.right, INT32_MIN, INT32_MAX)),
                   static_cast<int32_t>(std::clamp<int64_t>(dest.bottom, INT32_MIN, INT32_MAX))});
}

bool CDC::StretchBlt(int x, int y, int width, int height, CDC* source, int xSrc, int ySrc, int srcWidth, int srcHeight,
                     uint32_t rop) {
  // Equal, non-negative sizes need no scaling and take the direct path, which also supports the
  // held mask of BlitVector.
  if (width == srcWidth && height == srcHeight && width >= 0 && height >= 0)
    return BitBlt(x, y, width, height, source, xSrc, ySrc, rop);
  if (IsSourceless(rop)) return PatBlt(x, y, width, height, rop);
  if (!source || !source->target_ || !source->raster_ || width == 0 || height == 0 || srcWidth == 0 || srcHeight == 0)
    return false;
  source->FlushPendingMask();
  Pt64 d = ToDevice(x, y);
  Pt64 s = source->ToDevice(xSrc, ySrc);
  // A negative size runs left or up from the corner, so the edges are sorted into a proper
  // rectangle and the direction is kept in the signs of ws and hs.
  int64_t l = std::min<int64_t>(d.x, d.x + width), r = std::max<int64_t>(d.x, d.x + width);
  int64_t t = std::min<int64_t>(d.y, d.y + height), b = std::max<int64_t>(d.y, d.y + height);
  // The picture is mirrored only if exactly one of the two widths is negative; two negatives
  // cancel out.
  double ws = (width < 0) != (srcWidth < 0) ? -std::abs(static_cast<double>(srcWidth))
                                            : std::abs(static_cast<double>(srcWidth));
  double hs = (height < 0) != (srcHeight < 0) ? -std::abs(static_cast<double>(srcHeight))
                                              : std::abs(static_cast<double>(srcHeight));
  // The start is moved to the low edge of the source area: a width of -20 from x = 30 covers 10 to
  // 30, so sx is 10.
  double sx = static_cast<double>(s.x + source->origin_.x) + (srcWidth < 0 ? srcWidth : 0);
  double sy = static_cast<double>(s.y + source->origin_.y) + (srcHeight < 0 ? srcHeight : 0);
  cairo_filter_t filter = state_.stretchMode == HALFTONE ? CAIRO_FILTER_GOOD : CAIRO_FILTER_NEAREST;

  // A 1-bit source takes this context's colours first.
  cairo_surface_t* src = source->target_;
  cairo_surface_t* converted = nullptr;
  if (IsMono(source->state_.bitmap, source->memory_)) {
    SourcePixels sp;
    if (!ReadSource(src, &sp)) return false;
    uint32_t zero = gdi::ColorToPixel(DeviceColor(state_.textColor)),
             one = gdi::ColorToPixel(DeviceColor(state_.bkColor));
    converted = MakeSurface(sp.width, sp.height, [&](int64_t px, int64_t py) {
      return (sp.data[py * sp.stride + px] & 0xFFFFFF) ? one : zero;
    });
    // No exit lies between this conversion and the release at the end, so converted is freed on
    // every path.
    if (!converted) return false;
    src = converted;
  }
  bool ok = true;
  if (rop == SRCCOPY) {
    PaintSurfaceScaled(src, sx, sy, ws, hs, Rect64{l, t, r, b}, filter, 1.0);
    if (raster_) {
      PixelTarget pt;
      // The painting went through cairo, so the raster is opened and closed here just to pass on
      // the changed area, shifted by origin_ into surface pixels.
      if (OpenRaster(&pt)) CloseRaster(l + origin_.x, t + origin_.y, r + origin_.x, b + origin_.y);
    }
  } else if (!raster_) {
    if (rop == SRCAND || rop == SRCPAINT || rop == NOTSRCCOPY)
      PaintSurfaceScaled(src, sx, sy, ws, hs, Rect64{l, t, r, b}, filter, 1.0);
  } else {
    // Other operations: stretch into a temporary image, then combine it 1:1.
    auto tmp = gdi::NewBitmapData(static_cast<int>(std::min<int64_t>(r - l, kMaxImageSide)),
                                  static_cast<int>(std::min<int64_t>(b - t, kMaxImageSide)), 24);
    if (!tmp || (r - l) * (b - t) > kMaxImagePixels) {
      ok = false;
    } else {
      // Declared after tmp and in an inner block, this context is destroyed first, so its surface
      // outlives it.
      CDC tmpDC;
      tmpDC.AttachSurface(tmp->surface);
      tmpDC.SetStretchBltMode(state_.stretchMode);
      tmpDC.PaintSurfaceScaled(src, sx, sy, ws, hs, Rect64{0, 0, r - l, b - t}, filter, 1.0);
      // The corner is passed in device coordinates because BlitRaster adds origin_ itself.
      ok = BlitRaster(l, t, r - l, b - t, &tmpDC, 0, 0, rop);
    }
  }
  if (converted) cairo_surface_destroy(converted);
  return ok;
}

// Uses the mask's brightness as opacity: white shows the image, black keeps what is there, and
// greys blend. The offset src applies to image and mask alike, and nothing is scaled.
bool CDC::DrawImageThroughMask(const RECT& destRect, const CBitmap& image, POINT src, const CBitmap& mask) {
  if (image.IsEmpty() || mask.IsEmpty() || !CanDraw()) return false;
  SourcePixels ip, mp;
  if (!ReadSource(image.Surface(), &ip) || !ReadSource(mask.Surface(), &mp)) return false;
  Rect64 dest = ToDevice(destRect);
  // The size is limited by the destination and by what both bitmaps have left after the offset.
  // With a destination of 100, an image of 80, a mask of 64 and src.x = 10, the width is 54.
  int64_t w = std::min<int64_t>(dest.right - dest.left, std::min(ip.width, mp.width) - int64_t{src.x});
  int64_t h = std::min<int64_t>(dest.bottom - dest.top, std::min(ip.height, mp.height) - int64_t{src.y});
  if (w <= 0 || h <= 0) return true;
  cairo_surface_t* blended = MakeSurface(w, h, [&](int64_t x, int64_t y) -> uint32_t {
    int64_t ix = src.x + x, iy = src.y + y;
    // Only a negative offset needs a test here, since the size limits above already keep ix and iy
    // below both bitmaps' far edges.
    if (ix < 0 || iy < 0) return 0;
    uint32_t m = mp.data[iy * mp.stride + ix];
    uint32_t g = (((m >> 16) & 0xFF) + ((m >> 8) & 0xFF) + (m & 0xFF)) / 3;
    uint32_t p = ip.data[iy * ip.stride + ix];
    uint32_t a = ip.alpha ? (p >> 24) : 255;
    // Colour is scaled by the same factor as alpha, which keeps the pixel premultiplied. With g =
    // 128 a channel of 200 becomes (25600 + 127) / 255 = 100, and an alpha of 255 becomes 128.
    auto ch = [&](int shift) { return ((((p >> shift) & 0xFF) * g + 127) / 255) << shift; };
    return (((a * g + 127) / 255) << 24) | ch(16) | ch(8) | ch(0);
  });
  if (!blended) return false;
  bool wasRaster = raster_;
  // Composited over what is there, on every kind of device.
  raster_ = false;
  PaintSurfaceScaled(blended, 0, 0, static_cast<double>(w), static_cast<double>(h),
                     Rect64{dest.left, dest.top, dest.left + w, dest.top + h}, CAIRO_FILTER_NEAREST, 1.0);
  raster_ = wasRaster;
  cairo_surface_destroy(blended);
  return true;
}

// ---- Device-independent bits

namespace {

// Describes the caller's buffer. Width and height come from the bitmap, not from the header, so
// the buffer must be laid out for the bitmap's full width.
struct DibLayout {
  int width, height, bitCount;
  bool topDown;
  int64_t stride;
};

bool DibFor(const CBitmap& bitmap, const BITMAPINFO* info, DibLayout* out) {
  if (!info || bitmap.IsEmpty()) return false;
  const auto& h = info->bmiHeader;
  if (h.biCompression != BI_RGB || (h.biBitCount != 1 && h.biBitCount != 24 && h.biBitCount != 32)) return false;
  out->width = bitmap.Width();
  out->height = bitmap.Height();
  out->bitCount = h.biBitCount;
  // A negative height in the header means the first scan line is the top row; otherwise it is the
  // bottom row.
  out->topDown = h.biHeight < 0;
  // DIB rows are padded to a multiple of 4 bytes: 5 pixels at 24 bits hold 15 bytes and take 16.
  out->stride = DibStride(out->width, h.biBitCount);
  return true;
}

}  // namespace

int GetDIBits(CDC*, const CBitmap& bitmap, unsigned start, unsigned lines, void* bits, BITMAPINFO* info, unsigned) {
  if (!info || bitmap.IsEmpty()) return 0;
  // A null buffer is a query: the header is filled in, no pixels are copied and the bitmap's
  // height is returned.
  if (!bits) {
    auto& h = info->bmiHeader;
    h.biSize = 40;
    h.biWidth = bitmap.Width();
    h.biHeight = bitmap.Height();
    h.biPlanes = 1;
    h.biBitCount = static_cast<uint16_t>(bitmap.BitsPixel());
    h.biCompression = BI_RGB;
    h.biSizeImage = static_cast<uint32_t>(DibStride(h.biWidth, h.biBitCount) * h.biHeight);
    return h.biHeight;
  }
  DibLayout d;
  if (!DibFor(bitmap, info, &d) || start >= static_cast<unsigned>(d.height)) return 0;
  // The check that start lies below the height keeps this subtraction from wrapping. With a height
  // of 100, start 90 and 50 lines asked for, 10 are copied.
  unsigned n = std::min<unsigned>(lines, static_cast<unsigned>(d.height) - start);
  if (d.bitCount == 1) {
    // For 1-bit output info must have room for two colour entries. They are set to black and white
    // to match the bits written below.
    info->bmiColors[0] = RGBQUAD{0, 0, 0, 0};
    info->bmiColors[1] = RGBQUAD{255, 255, 255, 0};
  }
  CBitmapPixels px(bitmap.Surface());
  if (!px.ok()) return 0;
  auto* out = static_cast<uint8_t*>(bits);
  for (unsigned k = 0; k < n; ++k) {
    unsigned scan = start + k;
    int row = d.topDown ? static_cast<int>(scan) : d.height - 1 - static_cast<int>(scan);
    const uint32_t* src = px.Row(row);
    uint8_t* dst = out + static_cast<int64_t>(k) * d.stride;
    // Clears the padding bytes, and gives the 1-bit case zeros to start from, since it only ever
    // sets bits.
    std::memset(dst, 0, static_cast<size_t>(d.stride));
    for (int x = 0; x < d.width; ++x) {
      uint32_t p = src[x];
      if (d.bitCount == 1) {
        // The leftmost pixel is the highest bit of its byte: x = 10 sets 0x20 in byte 1.
        if (gdi::IsLightColor(gdi::PixelToColor(p))) dst[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
      } else if (d.bitCount == 24) {
        dst[x * 3] = static_cast<uint8_t>(p);
        dst[x * 3 + 1] = static_cast<uint8_t>(p >> 8);
        dst[x * 3 + 2] = static_cast<uint8_t>(p >> 16);
      } else {
        // Without an alpha channel the top byte is undefined, so it is written as 0.
        uint32_t v = px.hasAlpha() ? p : (p & 0xFFFFFF);
        std::memcpy(dst + x * 4, &v, 4);
      }
    }
  }
  return static_cast<int>(n);
}

// The counterpart of GetDIBits, with the same line order, row padding and return value.
int SetDIBits(CDC*, CBitmap& bitmap, unsigned start, unsigned lines, const void* bits, const BITMAPINFO* info,
              unsigned) {
  DibLayout d;
  if (!bits || !DibFor(bitmap, info, &d) || start >= static_cast<unsigned>(d.height)) return 0;
  unsigned n = std::min<unsigned>(lines, static_cast<unsigned>(d.height) - start);
  bool mono = bitmap.BitsPixel() == 1;
  RGBQUAD c0 = info->bmiColors[0], c1 = info->bmiColors[1];
  CBitmapPixels px(bitmap.Surface());
  if (!px.ok()) return 0;
  const auto* in = static_cast<const uint8_t*>(bits);
  for (unsigned k = 0; k < n; ++k) {
    unsigned scan = start + k;
    int row = d.topDown ? static_cast<int>(scan) : d.height - 1 - static_cast<int>(scan);
    uint32_t* dst = px.Row(row);
    const uint8_t* src = in + static_cast<int64_t>(k) * d.stride;
    for (int x = 0; x < d.width; ++x) {
      uint32_t p;
      if (d.bitCount == 1) {
        // Bits pick colours from the caller's own table, so 0 need not be black nor 1 white.
        const RGBQUAD& q = ((src[x / 8] >> (7 - x % 8)) & 1) ? c1 : c0;
        p = kOpaque | (uint32_t{q.rgbRed} << 16) | (uint32_t{q.rgbGreen} << 8) | q.rgbBlue;
      } else if (d.bitCount == 24) {
        p = kOpaque | (uint32_t{src[x * 3 + 2]} << 16) | (uint32_t{src[x * 3 + 1]} << 8) | src[x * 3];
      } else {
        std::memcpy(&p, src + x * 4, 4);
        // Alpha from the buffer is kept only if the bitmap has a channel for it, and is stored
        // without premultiplying.
        if (!px.hasAlpha()) p |= kOpaque;
      }
      // A 1-bit bitmap is stored as full pixels that are black or white; the blits rely on this
      // when they test a mono pixel for zero or non-zero colour.
      if (mono) p = gdi::IsLightColor(gdi::PixelToColor(p)) ? kWhite : kBlack;
      dst[x] = p;
    }
  }
  return static_cast<int>(n);
}

}  // namespace ost
