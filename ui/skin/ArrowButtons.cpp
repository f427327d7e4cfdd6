/*
 * Paints one skinned arrow button in up to three layers, background, frame and arrow, with one
 * state index shared by the frame and the arrow.
 */
#include "ui/skin/ArrowButtons.h"

#include "platform/gdi/DC.h"
#include "ui/framework/Draw.h"

namespace ost {

void CGSkDrawArrowFace(CDC* dc, CGPrimitive* button, const CGSkinState<SSkinButton>& skin, uint32_t state, bool pressed,
                       bool fill, int arrowShift) {
  if (!dc || !button) return;
  button->ClipToVisible(dc);
  RECT r;
  button->GetRectInRoot(&r);
  if (fill) CGFillRect3D(dc, r, 0, button->GetBackColor(), 0, 0);
  // Disabled wins over pressed, so a state without the enabled bit shows image 1 even while held.
  const int index = !(state & CG_STATE_ENABLED) ? 1 : pressed ? 2 : 0;
  const SSkinButton& s = skin.Get();
  const CGSkinImageBitmaps& frame = skin.Images(0);
  const CGSkinImageBitmaps& icon = skin.Images(1);
  // A frame or icon with a zero size is left out, and the other part is still drawn.
  if (s.Frame.FrameWidth > 0 && s.Frame.FrameHeight > 0)
    CGDrawNinePatch(dc, r, frame.Image(), frame.Mask(), s.Frame.FrameWidth, s.Frame.FrameHeight, s.Frame.EdgeLeft,
                    s.Frame.EdgeTop, s.Frame.EdgeRight, s.Frame.EdgeBottom, index);
  if (s.Icon.FrameWidth > 0 && s.Icon.FrameHeight > 0) {
    RECT arrow = r;
    arrow.left += arrowShift;
    CGDrawStripImageMasked(dc, &arrow, icon.Image(), icon.Mask(), s.Icon.FrameWidth, s.Icon.FrameHeight, index);
  }
}

}  // namespace ost
