#include "ui/skin/Labels.h"

#include "ui/framework/Draw.h"

namespace ost {

void CGSkLabel::Draw(CDC* dc) {
  CGFont* font = GetFont();
  if (!font) return;
  RECT r;
  GetRectInRoot(&r);
  InflateRect(&r, -GetMargin(), -GetMargin());
  if (HasEffectiveState(CG_STATE_ACTIVE)) {
    // The skin's colours; the label's own are not used while it is enabled.
    CGFillAndDrawText(dc, r, IsFilled() == 1 ? 1 : 0, GetSkin().BackColor, GetAlignment(), GetSkin().TextColor, font,
                      Text(), 0);
  } else {
    CGDrawEngravedText(dc, r, IsFilled(), GetBackColor(), GetAlignment(), font, Text());
  }
}

}  // namespace ost
