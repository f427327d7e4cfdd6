// Bitmaps of the drawing library: plain, stretched, centred and strip images, images through
// 1-bit and 24-bit masks, nine-patch frames.
#include <algorithm>
#include <cstring>

#include "platform/gdi/PixelFormat.h"
#include "ui/framework/Draw.h"
#include "ui/framework/DrawScopes.h"

namespace ost {

namespace {

// A memory context with a bitmap selected, for the call.
class BitmapDC {
 public:
  BitmapDC(CDC* compatible, const CBitmap* bitmap) : selection_(Made(compatible), const_cast<CBitmap*>(bitmap)) {}
  CDC* dc() { return &dc_; }

 private:
  CDC* Made(CDC* compatible) {
    dc_.CreateCompatibleDC(compatible);
    return &dc_;
  }
  CDC dc_;
  draw::Selection<CBitmap> selection_;
};

// The bytes of a 24-bit device-independent bitmap of w x h pixels (rows padded to 4 bytes).
int64_t DibBytes(int64_t w, int64_t h) { return ((w * 24 + 31) / 32) * 4 * h; }

CGPixelBuffer BufferOf(const CBitmapPixels& px) {
  return CGPixelBuffer{px.Row(0), px.width(), px.height(), px.stride() / 4};
}

// A 24-bit bitmap of w x h holding what the context shows in the rectangle.
bool ReadArea(CDC* dc, const RECT& r, CBitmap* out) {
  if (!out->CreateDIBSection(RectWidth(r), RectHeight(r), 24)) return false;
  BitmapDC mem(dc, out);
  return mem.dc()->BitBlt(0, 0, RectWidth(r), RectHeight(r), dc, r.left, r.top, SRCCOPY);
}

// A 24-bit bitmap of w x h holding the source rectangle of a bitmap stretched to it (HALFTONE).
bool StretchCopy(CDC* dc, const CBitmap* bitmap, const RECT& source, int w, int h, CBitmap* out) {
  if (!out->CreateDIBSection(w, h, 24)) return false;
  BitmapDC from(dc, bitmap);
  BitmapDC to(dc, out);
  to.dc()->SetStretchBltMode(HALFTONE);
  return to.dc()->StretchBlt(0, 0, w, h, from.dc(), source.left, source.top, RectWidth(source), RectHeight(source),
                             SRCCOPY);
}

// Centres a w x h box in the rectangle (offsets truncating) and makes the rectangle that box.
void CentreIn(RECT* r, int w, int h) {
  const int x = r->left + (RectWidth(*r) - w) / 2;
  const int y = r->top + (RectHeight(*r) - h) / 2;
  *r = RECT{x, y, x + w, y + h};
}

}  // namespace

void CGDrawBitmap(CDC* dc, const CBitmap* bitmap, POINT offset, const RECT& r) {
  if (!dc || !bitmap || bitmap->IsEmpty()) return;
  BitmapDC mem(dc, bitmap);
  dc->BitBlt(r.left, r.top, RectWidth(r), RectHeight(r), mem.dc(), offset.x, offset.y, SRCCOPY);
}

void CGDrawBitmapAt(CDC* dc, const CBitmap* bitmap, POINT offset, POINT p) {
  if (!dc || !bitmap || bitmap->IsEmpty()) return;
  CGDrawBitmap(dc, bitmap, offset, RECT{p.x, p.y, p.x + bitmap->Width(), p.y + bitmap->Height()});
}

void CGStretchBitmap(CDC* dc, const CBitmap* bitmap, const RECT& source, const RECT& dest) {
  if (!dc || !bitmap || bitmap->IsEmpty()) return;
  if (RectWidth(source) == RectWidth(dest) && RectHeight(source) == RectHeight(dest)) {
    CGDrawBitmap(dc, bitmap, POINT{source.left, source.top}, dest);
    return;
  }
  BitmapDC mem(dc, bitmap);
  const int oldMode = dc->SetStretchBltMode(HALFTONE);
  dc->StretchBlt(dest.left, dest.top, RectWidth(dest), RectHeight(dest), mem.dc(), source.left, source.top,
                 RectWidth(source), RectHeight(source), SRCCOPY);
  dc->SetStretchBltMode(oldMode);
}

void CGDrawBitmapCentered(CDC* dc, RECT* r, const CBitmap* bitmap) {
  if (!dc || !bitmap || bitmap->IsEmpty()) return;
  CentreIn(r, bitmap->Width(), bitmap->Height());
  CGDrawBitmap(dc, bitmap, POINT{0, 0}, *r);
}

void CGDrawStripImage(CDC* dc, RECT* r, const CBitmap* bitmap, int width, int height, int index) {
  if (!dc || !bitmap || bitmap->IsEmpty()) return;
  CentreIn(r, width, height);
  CGDrawBitmap(dc, bitmap, POINT{index * width, 0}, *r);
}

void CGDrawTransparentBitmap(CDC* dc, const CBitmap* bitmap, const CBitmap* mask, POINT offset, const RECT& r) {
  if (!dc || !bitmap || bitmap->IsEmpty()) return;
  if (!mask || mask->IsEmpty()) {
    CGDrawBitmap(dc, bitmap, offset, r);
    return;
  }
  dc->SetTextColor(CG_WHITE);
  dc->SetBkColor(CG_BLACK);
  {
    BitmapDC mem(dc, mask);
    dc->BitBlt(r.left, r.top, RectWidth(r), RectHeight(r), mem.dc(), offset.x, offset.y, SRCAND);
  }
  BitmapDC mem(dc, bitmap);
  dc->BitBlt(r.left, r.top, RectWidth(r), RectHeight(r), mem.dc(), offset.x, offset.y, SRCINVERT);
}

void CGDrawStripImageTransparent(CDC* dc, RECT* r, const CBitmap* bitmap, const CBitmap* mask, int width, int height,
                                 int index) {
  if (!dc || !bitmap || bitmap->IsEmpty()) return;
  CentreIn(r, width, height);
  CGDrawTransparentBitmap(dc, bitmap, mask, POINT{index * width, 0}, *r);
}

void CGDrawBitmapCenteredTransparent(CDC* dc, RECT* r, const CBitmap* bitmap, const CBitmap* mask) {
  if (!dc || !bitmap || bitmap->IsEmpty()) return;
  CentreIn(r, bitmap->Width(), bitmap->Height());
  CGDrawTransparentBitmap(dc, bitmap, mask, POINT{0, 0}, *r);
}

namespace {

// One pixel of the image through its mask pixel over the background's: the mask's grey (the
// mean of its channels) weighs (image x g + background x (255 - g)) >> 8 per channel, red and
// blue side by side in two 16-bit lanes (255 x 255 fits one), green on its own; above 248 the
// image, up to 8 the background.
inline uint32_t BlendPixel(uint32_t p, uint32_t m, uint32_t b) {
  const uint32_t g = (((m >> 16) & 0xFF) + ((m >> 8) & 0xFF) + (m & 0xFF)) / 3;
  const uint32_t rb = ((p & 0xFF00FF) * g + (b & 0xFF00FF) * (255 - g)) >> 8;
  const uint32_t gr = ((p & 0x00FF00) * g + (b & 0x00FF00) * (255 - g)) >> 8;
  const uint32_t mixed = gdi::kPixelAlpha | (rb & 0xFF00FF) | (gr & 0x00FF00);
  const uint32_t behind = gdi::kPixelAlpha | (b & gdi::kPixelRgbMask);
  return g > 248 ? p : g <= 8 ? behind : mixed;
}

}  // namespace

bool CGBlendWithMask(const CGPixelBuffer& image, const CGPixelBuffer& mask, const CGPixelBuffer& background,
                     POINT offset) {
  const int64_t rows =
      std::min<int64_t>(std::min(image.height, mask.height) - static_cast<int64_t>(offset.y), background.height);
  const int64_t columns =
      std::min<int64_t>(std::min(image.width, mask.width) - static_cast<int64_t>(offset.x), background.width);
  if (rows <= 0 || columns <= 0) return false;
  const int64_t first = std::max<int64_t>(0, -static_cast<int64_t>(offset.x));
  for (int64_t i = 0; i < rows; ++i) {
    const int64_t sy = offset.y + i;
    if (sy < 0) continue;
    uint32_t* imageRow = image.Row(static_cast<int>(sy));
    const uint32_t* maskRow = mask.Row(static_cast<int>(sy));
    const uint32_t* backRow = background.Row(static_cast<int>(i));
    int64_t j = first;
    // Eight pixels at a time through local copies: a fixed count over arrays that alias
    // nothing, which the compiler runs as vector instructions.
    constexpr int kLanes = 8;
    for (; j + kLanes <= columns; j += kLanes) {
      const int64_t sx = offset.x + j;
      uint32_t m[kLanes], p[kLanes], b[kLanes], out[kLanes];
      std::memcpy(m, maskRow + sx, sizeof m);
      std::memcpy(p, imageRow + sx, sizeof p);
      std::memcpy(b, backRow + j, sizeof b);
      for (int k = 0; k < kLanes; ++k) out[k] = BlendPixel(p[k], m[k], b[k]);
      std::memcpy(imageRow + sx, out, sizeof out);
    }
    for (; j < columns; ++j) {
      const int64_t sx = offset.x + j;
      imageRow[sx] = BlendPixel(imageRow[sx], maskRow[sx], backRow[j]);
    }
  }
  return true;
}

namespace {

// The 24-bit blend at the destination: the image (or its source area) blended with what the
// context shows there, then drawn. On a context without pixel access the image is drawn with
// the mask's grey as its opacity instead.
void BlendOnto(CDC* dc, CBitmap* image, const CBitmap* mask, POINT offset, const RECT& r) {
  if (!dc->HasPixelAccess()) {
    dc->DrawImageThroughMask(r, *image, offset, *mask);
    return;
  }
  CBitmap background;
  if (!ReadArea(dc, r, &background)) return;
  {
    CBitmapPixels img(image->Surface());
    CBitmapPixels msk(mask->Surface());
    CBitmapPixels bg(background.Surface());
    if (!img.ok() || !msk.ok() || !bg.ok()) return;
    CGBlendWithMask(BufferOf(img), BufferOf(msk), BufferOf(bg), offset);
  }
  CGDrawBitmap(dc, image, offset, r);
}

// A 24-bit copy of a bitmap's pixels.
bool CopyOf(const CBitmap* bitmap, CBitmap* out) {
  if (!out->CreateDIBSection(bitmap->Width(), bitmap->Height(), 24)) return false;
  CBitmapPixels from(bitmap->Surface());
  CBitmapPixels to(out->Surface());
  if (!from.ok() || !to.ok()) return false;
  for (int y = 0; y < to.height(); ++y) std::memcpy(to.Row(y), from.Row(y), static_cast<size_t>(to.width()) * 4);
  return true;
}

}  // namespace

void CGDrawMaskedBitmap(CDC* dc, const CBitmap* bitmap, const CBitmap* mask, POINT offset, const RECT& r) {
  if (!dc || !bitmap || bitmap->IsEmpty()) return;
  if (!mask || mask->IsEmpty()) {
    CGDrawBitmap(dc, bitmap, offset, r);
    return;
  }
  if (mask->BitsPixel() == 1) {
    CGDrawTransparentBitmap(dc, bitmap, mask, offset, r);
    return;
  }
  if (bitmap->BitsPixel() != 24 || mask->BitsPixel() != 24) return;
  const int64_t imagePixels = static_cast<int64_t>(bitmap->Width()) * bitmap->Height();
  const int64_t maskPixels = static_cast<int64_t>(mask->Width()) * mask->Height();
  if (imagePixels > CG_BLEND_BUFFER_BYTES || maskPixels > CG_BLEND_BUFFER_BYTES ||
      DibBytes(bitmap->Width(), bitmap->Height()) > CG_BLEND_BUFFER_BYTES ||
      DibBytes(RectWidth(r), RectHeight(r)) > CG_BLEND_BUFFER_BYTES || RectWidth(r) <= 0 || RectHeight(r) <= 0) {
    return;
  }
  CBitmap image;
  if (!CopyOf(bitmap, &image)) return;
  BlendOnto(dc, &image, mask, offset, r);
}

void CGStretchMaskedBitmap(CDC* dc, const CBitmap* bitmap, const CBitmap* mask, const RECT& source, const RECT& dest) {
  if (!dc || !bitmap || bitmap->IsEmpty()) return;
  if (!mask || mask->IsEmpty()) {
    CGStretchBitmap(dc, bitmap, source, dest);
    return;
  }
  if (RectWidth(source) == RectWidth(dest) && RectHeight(source) == RectHeight(dest)) {
    CGDrawMaskedBitmap(dc, bitmap, mask, POINT{source.left, source.top}, dest);
    return;
  }
  const int w = RectWidth(dest), h = RectHeight(dest);
  if (w <= 0 || h <= 0 || DibBytes(w, h) > CG_BLEND_BUFFER_BYTES) return;
  CBitmap image, stretchedMask;
  if (!StretchCopy(dc, bitmap, source, w, h, &image) || !StretchCopy(dc, mask, source, w, h, &stretchedMask)) return;
  BlendOnto(dc, &image, &stretchedMask, POINT{0, 0}, dest);
}

void CGDrawStripImageMasked(CDC* dc, RECT* r, const CBitmap* bitmap, const CBitmap* mask, int width, int height,
                            int index) {
  if (!dc || !bitmap || bitmap->IsEmpty()) return;
  CentreIn(r, width, height);
  if (mask && !mask->IsEmpty()) {
    CGDrawMaskedBitmap(dc, bitmap, mask, POINT{index * width, 0}, *r);
  } else {
    CGDrawBitmap(dc, bitmap, POINT{index * width, 0}, *r);
  }
}

void CGDrawNinePatch(CDC* dc, const RECT& r, const CBitmap* bitmap, const CBitmap* mask, int W, int H, int L, int T,
                     int R, int B, int index) {
  if (!dc || !bitmap || bitmap->IsEmpty()) return;
  const int x0 = index * W;
  const int l = r.left, t = r.top, rr = r.right, b = r.bottom;
  auto stretch = [&](RECT source, RECT dest) {
    if (RectWidth(dest) > 0 && RectHeight(dest) > 0) CGStretchMaskedBitmap(dc, bitmap, mask, source, dest);
  };
  auto corner = [&](POINT offset, RECT dest) {
    if (RectWidth(dest) > 0 && RectHeight(dest) > 0) CGDrawMaskedBitmap(dc, bitmap, mask, offset, dest);
  };
  stretch({x0, T, x0 + L, H - B}, {l, t + T, l + L, b - B});            // left edge
  stretch({x0 + L, 0, x0 + W - R, T}, {l + L, t, rr - R, t + T});       // top edge
  stretch({x0 + W - R, T, x0 + W, H - B}, {rr - R, t + T, rr, b - B});  // right edge
  stretch({x0 + L, H - B, x0 + W - R, H}, {l + L, b - B, rr - R, b});   // bottom edge
  corner({x0, 0}, {l, t, l + L, t + T});                                // top-left
  corner({x0 + W - R, 0}, {rr - R, t, rr, t + T});                      // top-right
  corner({x0 + W - R, H - B}, {rr - R, b - B, rr, b});                  // bottom-right
  corner({x0, H - B}, {l, b - B, l + L, b});                            // bottom-left
  const RECT centre{l + L, t + T, rr - R, b - B};
  if (RectWidth(centre) > 0 && RectHeight(centre) > 0) {
    CGStretchBitmap(dc, bitmap, RECT{x0 + L, T, x0 + W - R, H - B}, centre);
  }
}

void CGAverageWithScreen(CDC* dc, const RECT& r, const CBitmap* source, CBitmap* target) {
  if (!dc || !source || !target || source->IsEmpty() || target->IsEmpty()) return;
  CBitmapPixels from(source->Surface());
  CBitmapPixels to(target->Surface());
  if (!from.ok() || !to.ok()) return;
  for (int y = r.top; y < r.bottom; ++y) {
    const int64_t row = static_cast<int64_t>(y) - r.top;
    if (row >= from.height() || row >= to.height()) break;
    for (int x = r.left; x < r.right; ++x) {
      const int64_t column = static_cast<int64_t>(x) - r.left;
      if (column >= from.width() || column >= to.width()) break;
      const COLORREF screen = dc->GetPixel(x, y);
      if (screen == CLR_INVALID) continue;
      const COLORREF own = gdi::PixelToColor(from.Row(static_cast<int>(row))[column]);
      to.Row(static_cast<int>(row))[column] = gdi::ColorToPixel(CGMixColors(screen, own));
    }
  }
}

}  // namespace ost
