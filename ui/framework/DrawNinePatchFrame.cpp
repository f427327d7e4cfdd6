#include "ui/framework/DrawNinePatchFrame.h"

#include "platform/gdi/DC.h"
#include "ui/framework/Draw.h"

namespace ost {

void CGDrawNinePatchFrame(CDC* dc, const RECT& r, const CBitmap* bitmap, const CBitmap* mask, int W, int H, int L,
                          int T, int R, int B, int index) {
  if (!dc || !bitmap || bitmap->IsEmpty()) return;
  const int x0 = index * W;
  const int l = r.left, t = r.top, rr = r.right, b = r.bottom;
  auto stretch = [&](RECT source, RECT dest) {
    if (RectWidth(dest) > 0 && RectHeight(dest) > 0 && RectWidth(source) > 0 && RectHeight(source) > 0)
      CGStretchMaskedBitmap(dc, bitmap, mask, source, dest);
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
}

}  // namespace ost
