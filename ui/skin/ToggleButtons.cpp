/*
 * Paints check boxes and radio buttons from a state and an on flag: background first, then the
 * mark in a square as wide as the button is high, then the caption. A button's own image strip
 * takes precedence over the skin's, and both use the same index. The parentheses variant reuses
 * the check image painter and changes only the layout around it.
 */
#include "ui/skin/ToggleButtons.h"

#include <climits>

#include "platform/CodePage.h"
#include "platform/Locale.h"
#include "platform/gdi/DC.h"
#include "ui/framework/Draw.h"
#include "ui/framework/ResourceCaches.h"

namespace ost {

namespace {

// The INT_MAX limit leaves the text effectively unbounded, so the full width is measured. The call
// receives a pointer to the text, hence the copy.
int TextWidth(CGFont* font, const CString& text) {
  SIZE size{};
  CString copy = text;
  CGFitTextToWidth(&size, font, INT_MAX, &copy);
  return size.cx;
}

// The caption from x = square right + 2 to the rectangle's right, left-aligned, vertically
// centred, not clipped.
void DrawCaptionBeside(CDC* dc, const RECT& r, int from, COLORREF color, CGFont* font, const CString& caption) {
  const RECT text{from, r.top, r.right, r.bottom};
  CGDrawTextInRect(dc, text, 0, CG_ALIGN_LEFT, color, font, caption, 0);
}

}  // namespace

// ---- Check boxes

void CGSkTogIconButton::DrawCheckImage(CDC* dc, RECT square, int index) {
  if (const CBitmap* own = CGBitmap::GetBitmap(GetStripImage())) {
    CGDrawStripImageMasked(dc, &square, own, CGBitmap::GetBitmap(GetMaskImage()), GetIconWidth(), GetIconHeight(),
                           index);
    return;
  }
  const SSkinImage& image = GetSkin().Image;
  const CGSkinImageBitmaps& b = SkinState().Images(0);
  if (image.FrameWidth > 0 && image.FrameHeight > 0)
    CGDrawStripImageMasked(dc, &square, b.Image(), b.Mask(), image.FrameWidth, image.FrameHeight, index);
}

void CGSkTogIconButton::DrawSkin(CDC* dc, uint32_t state, const RECT& r, int on) {
  const SSkTogIconButtonSkin& s = GetSkin();
  const bool enabled = (state & CG_STATE_ENABLED) != 0;
  CGFillRect3D(dc, r, 0, GetBackColor(), 0, 0);
  const RECT square{r.left, r.top, r.left + RectHeight(r), r.bottom};
  // Disabled looks follow the enabled ones, so a checked, disabled box uses index 2 + 1 = 3.
  DrawCheckImage(dc, square, enabled ? on : 2 + on);
  CString caption;
  GetText(&caption);
  // For a button at x 10 with height 16, the square ends at 26 and the caption starts at 28.
  if (!caption.IsEmpty())
    DrawCaptionBeside(dc, r, square.right + 2, enabled ? s.TextColor : s.DisabledTextColor, GetFont(), caption);
}

int64_t CGSkTogIconButton::GetPreferredWidth() const {
  CString caption;
  GetText(&caption);
  int64_t width = 0;
  if (CGGetBackDC(this)) {
    width = TextWidth(GetFont(), caption);
  } else {
    // Estimate without a device context: a font height of 13 gives 6 pixels per byte, so a 5-byte
    // caption counts as 30. A character that takes two bytes in the code page counts twice.
    const std::string bytes = WideToMultiByte(GetACP(), caption.str());
    width = static_cast<int64_t>(CGFont::GetHeight(GetFont()) / 2) * static_cast<int64_t>(bytes.size());
  }
  return GetHeight() + width;
}

void CGSkParenthesesTogIconButton::DrawSkin(CDC* dc, uint32_t state, const RECT& rect, int on) {
  const SSkTogIconButtonSkin& s = GetSkin();
  const bool enabled = (state & CG_STATE_ENABLED) != 0;
  const COLORREF color = enabled ? s.TextColor : s.DisabledTextColor;
  CGFillRect3D(dc, rect, 0, GetBackColor(), 0, 0);
  RECT r = rect;
  CGDrawTextInRect(dc, r, 0, CG_ALIGN_LEFT, color, GetFont(), u"(", 0);
  // Moving only the left edge keeps the height, so the square stays full size and simply starts
  // after the parenthesis.
  r.left += TextWidth(GetFont(), u"(");
  const RECT square{r.left, r.top, r.left + RectHeight(r), r.bottom};
  DrawCheckImage(dc, square, enabled ? on : 2 + on);
  CString caption;
  GetText(&caption);
  // The closing parenthesis is part of the caption text, so it is drawn even when the caption is
  // empty.
  DrawCaptionBeside(dc, r, square.right + 2, color, GetFont(), caption + u" )");
}

// ---- Radio buttons

void CGSkRadioIconButton::DrawSkin(CDC* dc, uint32_t state, const RECT& r, int on) {
  const SSkRadioIconButtonSkin& s = GetSkin();
  const bool enabled = (state & CG_STATE_ENABLED) != 0;
  CGFillRect3D(dc, r, 0, GetBackColor(), 0, 0);
  // The frame is drawn before the mark and caption, so they lie on top where they overlap. Passing
  // dark ahead of light gives the sunken look.
  if (enabled && on && GetFrameStyle() > 0) {
    COLORREF light = 0, dark = 0;
    CGGetHighlightShadowColors(GetBackColor(), &light, &dark);
    CGDraw3DFrame(dc, r, GetFrameStyle(), dark, light);
  }
  RECT square{r.left, r.top, r.left + RectHeight(r), r.bottom};
  const int index = enabled ? on : 2 + on;
  // The skin's mark is used only if the button has no bitmap of its own; with neither, the square
  // stays blank but the caption keeps its place.
  if (const CBitmap* own = CGBitmap::GetBitmap(GetImage())) {
    CGDrawStripImageMasked(dc, &square, own, CGBitmap::GetBitmap(GetMask()), GetIconWidth(), GetIconHeight(), index);
  } else if (s.Image.FrameWidth > 0 && s.Image.FrameHeight > 0) {
    const CGSkinImageBitmaps& b = SkinState().Images(0);
    CGDrawStripImageMasked(dc, &square, b.Image(), b.Mask(), s.Image.FrameWidth, s.Image.FrameHeight, index);
  }
  if (!GetCaption().IsEmpty())
    DrawCaptionBeside(dc, r, r.left + RectHeight(r) + 2, enabled ? s.TextColor : s.DisabledTextColor, GetCaptionFont(),
                      GetCaption());
}

}  // namespace ost
