/*
 * Splits a grip cell into up to three stretched pieces and draws them over the freshly filled
 * splitter bar. A skin without a grip image, or a bitmap that cannot be had, leaves the plain bar.
 */
#include "graph/overlays/NgHSplitter.h"

#include <algorithm>

#include "graph/overlays/NgTree.h"
#include "platform/gdi/DC.h"
#include "ui/framework/Draw.h"
#include "ui/framework/ResourceCaches.h"

namespace ost {

int CGNgHSplitter::GripPieces(int c, int d, int p, int w, int h, Piece* out) {
  if (c <= 0 || d <= 0 || w <= 0 || h <= 0) return 0;
  p = std::clamp(p, 0, d / 2);
  int sx = 0, sw = c, dx = 0, dw = w;
  if (w > c) {
    dx = (w - c) / 2;
    dw = c;
  } else {
    sx = (c - w) / 2;
    sw = w;
  }
  // Negative room counts as none, so a bar shorter than the cell gets an empty first piece, which
  // DrawSplitter skips. With a 10 x 30 cell, cap 5 and a 6 x 100 bar, m is 35 and middle 20:
  // source columns 2 to 8 go to rows 0-35, 35-55 and 55-100.
  const int m = std::max(0, (h - d) / 2);
  const int middle = d - 2 * p;
  int n = 0;
  out[n++] = Piece{RECT{sx, 0, sx + sw, p}, RECT{dx, 0, dx + dw, m}};
  out[n++] = Piece{RECT{sx, p, sx + sw, p + middle}, RECT{dx, m, dx + dw, m + middle}};
  out[n++] = Piece{RECT{sx, 0, sx + sw, p}, RECT{dx, m + middle, dx + dw, h}};
  return n;
}

void CGNgHSplitter::DrawSplitter(CDC* dc, uint32_t state, int pressed) {
  CGSkHSplitter::DrawSplitter(dc, state, pressed);
  RECT r;
  GetRectInRoot(&r);
  dc->FillSolidRect(r, back_);
  const SNgTreeSkin& skin = GetNgTreeSkin(skinVariant_);
  if (skin.gripImage == 0 || skin.gripWidth <= 0 || skin.gripHeight <= 0) return;
  const CBitmap* bitmap = CGBitmap::GetBitmap(CGGetBitmap(skin.gripImage));
  if (!bitmap) return;
  const bool enabled = (state & CG_STATE_ENABLED) != 0;
  const int cell = enabled ? (pressed ? 2 : 0) : 1;
  Piece pieces[3];
  const int n = GripPieces(skin.gripWidth, skin.gripHeight, skin.gripCap, r.right - r.left, r.bottom - r.top, pieces);
  for (int i = 0; i < n; ++i) {
    RECT s = pieces[i].source, d = pieces[i].dest;
    if (s.bottom <= s.top || d.bottom <= d.top) continue;
    OffsetRect(&s, cell * skin.gripWidth, 0);
    OffsetRect(&d, r.left, r.top);
    CGStretchMaskedBitmap(dc, bitmap, nullptr, s, d);
  }
}

}  // namespace ost
