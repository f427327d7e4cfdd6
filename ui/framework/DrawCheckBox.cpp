#include "ui/framework/DrawCheckBox.h"

#include "ui/framework/Draw.h"

namespace ost {

void CGDrawCheckBox(CDC* dc, const RECT& r, COLORREF color, int ticked) {
  if (!dc || IsRectEmpty(r)) return;
  COLORREF light, dark;
  CGGetHighlightShadowColors(color, &light, &dark);
  CGFillRect3D(dc, r, 1, color, light, dark);
  if (!ticked) return;
  const int w = r.right - r.left;
  const int h = r.bottom - r.top;
  if (w < 7 || h < 7) return;
  // A tick of two strokes: down from the left third, then up to the top right, inside the edges.
  const POINT points[3] = {
      {r.left + w / 4, r.top + h / 2}, {r.left + w * 2 / 5, r.bottom - h / 4 - 1}, {r.right - w / 4, r.top + h / 4}};
  CGDrawPolyline(dc, 3, points, w >= 12 ? 2 : 1, CG_BLACK);
}

}  // namespace ost
