/*
 * Paints icon buttons from four-frame strips. Both classes leave construction and behaviour to
 * their skinned bases and override only the drawing: on flag and state become a frame number, and
 * one shared routine fills the background and blends that frame in.
 */
#include "integration/screens/SummationIconButtons.h"

#include "platform/gdi/DC.h"
#include "ui/framework/Draw.h"
#include "ui/framework/FrameworkText.h"
#include "ui/framework/ResourceCaches.h"

namespace ost {

namespace {

constexpr int kIconSize = 30;
constexpr int kFrames = 4;

// The face: the background, then the frame of the strip centred in the square at the left.
void DrawIconFace(CDC* dc, const RECT& r, COLORREF back, CGBitmap* strip, CGBitmap* mask, int frame) {
  if (!dc) return;
  CBrush brush(back);
  dc->FillRect(r, &brush);
  // The square takes its side from the height: in a face 50 wide and 30 high the picture sits in
  // the left 30 and the rest stays background.
  RECT square{r.left, r.top, r.left + (r.bottom - r.top), r.bottom};
  CGDrawStripImageMasked(dc, &square, CGBitmap::GetBitmap(strip), CGBitmap::GetBitmap(mask), kIconSize, kIconSize,
                         frame);
}

}  // namespace

// Only the enabled bit of the state matters. On and disabled gives 1 + 2 = 3, the last frame; off
// and enabled gives 0.
int SummationIconFrame(bool on, uint32_t state) { return (on ? 1 : 0) + ((state & CG_STATE_ENABLED) ? 0 : 2); }

CGSummationRadioIconButton::CGSummationRadioIconButton(CGCore* parent, int id, int stripId, int maskId)
    : CGSkRadioIconButton(parent, id, CG_STATE_ACTIVE, 0, 0, kIconSize, kIconSize, 0, CGGetBaseFontSize(), nullptr,
                          kFrames, kIconSize, kIconSize, stripId, maskId) {}

void CGSummationRadioIconButton::DrawSkin(CDC* dc, uint32_t state, const RECT& r, int on) {
  DrawIconFace(dc, r, GetBackColor(), GetImage(), GetMask(), SummationIconFrame(on != 0, state));
}

CGSummationTogIconButton::CGSummationTogIconButton(CGCore* parent, int id, int x, int stripId, int maskId)
    : CGSkTogIconButton(parent, id, CG_STATE_ACTIVE, x, 10, kIconSize, kIconSize, 0, 0, CGGetBaseFontSize(), nullptr,
                        CG_IMAGE_STRIP | kFrames, kIconSize, kIconSize, stripId, maskId) {}

void CGSummationTogIconButton::DrawSkin(CDC* dc, uint32_t state, const RECT& r, int on) {
  DrawIconFace(dc, r, GetBackColor(), GetStripImage(), GetMaskImage(), SummationIconFrame(on != 0, state));
}

}  // namespace ost
