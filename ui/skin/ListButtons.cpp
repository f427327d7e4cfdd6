#include "ui/skin/ListButtons.h"

#include <climits>

#include "platform/gdi/DC.h"
#include "ui/framework/Draw.h"
#include "ui/framework/FrameworkText.h"
#include "ui/framework/ResourceCaches.h"

namespace ost {

namespace {

bool Enabled(const CGPrimitive* element) { return element->HasEffectiveState(CG_STATE_ACTIVE); }

void DrawFrame(CDC* dc, const RECT& r, const SSkinFrame& f, const CGSkinImageBitmaps& b, int index) {
  if (f.FrameWidth <= 0 || f.FrameHeight <= 0 || RectWidth(r) <= 0 || RectHeight(r) <= 0) return;
  CGDrawNinePatch(dc, r, b.Image(), b.Mask(), f.FrameWidth, f.FrameHeight, f.EdgeLeft, f.EdgeTop, f.EdgeRight,
                  f.EdgeBottom, index);
}

// An image of a strip in the rectangle from `left` to `right`, centred vertically in r.
void DrawStripBetween(CDC* dc, const RECT& r, int left, int right, const SSkinImage& image,
                      const CGSkinImageBitmaps& bitmaps, int index) {
  if (image.FrameWidth <= 0 || image.FrameHeight <= 0) return;
  const int top = r.top + (RectHeight(r) - image.FrameHeight) / 2;
  RECT place{left, top, right, top + image.FrameHeight};
  CGDrawStripImageMasked(dc, &place, bitmaps.Image(), bitmaps.Mask(), image.FrameWidth, image.FrameHeight, index);
}

int TextWidth(CGFont* font, const CString& text) {
  SIZE size{};
  CString copy = text;
  CGFitTextToWidth(&size, font, INT_MAX, &copy);
  return size.cx;
}

// The face of a look: frame 0 or 1 with no fill for the normal look, the background then frame
// 2 (pressed) or 3 (hover).
void DrawHeaderFace(CDC* dc, CGPrimitive* button, const RECT& r, const SSkinFrame& face,
                    const CGSkinImageBitmaps& bitmaps, CGSkLook look, bool enabled) {
  if (look == CGSkLook::normal) {
    DrawFrame(dc, r, face, bitmaps, enabled ? 0 : 1);
    return;
  }
  CGFillRect3D(dc, r, 0, button->GetBackColor(), 0, 0);
  DrawFrame(dc, r, face, bitmaps, look == CGSkLook::pressed ? 2 : 3);
}

}  // namespace

void CGSkDrawSortMark(CDC* dc, const RECT& r, int right, const SSkinImage& mark, const CGSkinImageBitmaps& bitmaps,
                      int order, bool enabled) {
  const int index = (order != 1 ? 2 : 0) + (enabled ? 0 : 1);
  DrawStripBetween(dc, r, right - mark.FrameWidth, right, mark, bitmaps, index);
}

// ---- CGSkListColumnBtn

void CGSkListColumnBtn::DrawFace(CDC* dc, CGSkLook look) {
  const SSkListColumnBtnSkin& s = GetSkin();
  const bool enabled = Enabled(this);
  RECT r;
  GetRectInRoot(&r);
  DrawHeaderFace(dc, this, r, s.Face, SkinState().Images(0), look, enabled);
  if (const int order = GetSortMark())
    CGSkDrawSortMark(dc, r, r.right - 3, s.SortMark, SkinState().Images(1), order, enabled);
}

// ---- CGSkFilterButton

CGSkFilterButton::CGSkFilterButton(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height,
                                   int unused, int fontSize, unsigned captionId, int sortable)
    : CGSkListColumnSortBtn(parent, id, state, x, y, width, height, fontSize),
      sortable_(sortable),
      fontSize_(fontSize) {
  if (captionId != 0) SetText(captionId);
}

void CGSkFilterButton::DrawFace(CDC* dc, CGSkLook look) {
  const SSkFilterButtonSkin& s = GetSkin();
  const bool enabled = Enabled(this);
  RECT r;
  GetRectInRoot(&r);
  DrawHeaderFace(dc, this, r, s.Face, SkinState().Images(0), look, enabled);
  const int e = r.right - 3;
  const int funnelLeft = e - s.FilterIcon.FrameWidth;
  if (const int order = GetSortMark())
    CGSkDrawSortMark(dc, r, funnelLeft - 6, s.SortMark, SkinState().Images(1), order, enabled);
  DrawStripBetween(dc, r, funnelLeft, e, s.FilterIcon, SkinState().Images(2),
                   (filterActive_ ? 2 : 0) + (enabled ? 0 : 1));
  CString caption;
  GetText(&caption);
  if (caption.IsEmpty()) return;
  const COLORREF color = look == CGSkLook::pressed ? s.PressedTextColor
                         : look == CGSkLook::hover ? s.HoverTextColor
                         : enabled                 ? s.TextColor
                                                   : s.DisabledTextColor;
  CGDrawTextInRect(dc, r, 0, CG_ALIGN_CENTER, color, GetFont(), caption, 0);
}

bool CGSkFilterButton::IsFilterIconClicked() const {
  RECT r;
  GetRectInRoot(&r);
  return lastReleaseX_ > static_cast<int64_t>(r.right) - GetSkin().FilterIcon.FrameWidth - 6;
}

void CGSkFilterButton::OnLButtonUp(uint32_t flags, const CGPoint64& point) {
  // The point is in the parent's coordinates; the root's are the parent's origin plus it.
  CGPoint64 origin;
  if (auto* parent = CGCast<CGPrimitive>(GetParent())) {
    parent->GetOriginInRoot(&origin);
    CGPoint64 offset;
    parent->GetChildOffset(&offset);
    lastReleaseX_ = origin.x + offset.x + point.x;
  } else {
    lastReleaseX_ = point.x;
  }
  CGSkListColumnSortBtn::OnLButtonUp(flags, point);
}

void CGSkFilterButton::ScalePrintLayout(int scale) { printFont_ = CGGetFont(scale * CGGetBaseFontSize(), 0, 0); }

void CGSkFilterButton::PrintDraw(CDC* dc, CPrintInfo* info) {
  if (!printFont_) return;
  RECT r;
  GetPrintRectInRoot(&r);
  CString caption;
  GetText(&caption);
  CGDrawTextInRect(dc, r, 0, CG_ALIGN_CENTER, CG_BLACK, printFont_, caption, 0);
  if (!filterActive_) return;
  const double c = TextWidth(printFont_, caption) / 2 + r.right - (r.right - r.left) / 2 + 3;
  const double d = r.bottom - r.top;
  auto at = [](double v) { return static_cast<int>(v); };
  const POINT funnel[6] = {{at(c + 0.1 * d), at(r.top + 0.1 * d)}, {at(c + 0.8 * d), at(r.top + 0.1 * d)},
                           {at(c + 0.5 * d), at(r.top + 0.3 * d)}, {at(c + 0.5 * d), at(r.top + 0.7 * d)},
                           {at(c + 0.4 * d), at(r.top + 0.9 * d)}, {at(c + 0.4 * d), at(r.top + 0.3 * d)}};
  CGDrawFilledPolygon(dc, 6, funnel, CG_BLACK, CG_BLACK);
}

// ---- CGSkLogDispButton

int CGSkLogDispButton::FrameIndex(CGSkLook look) const {
  const int base = look == CGSkLook::pressed ? 2 : look == CGSkLook::hover ? 3 : Enabled(this) ? 0 : 1;
  const int parity = (rowIndex_ + 1) % 2;
  return base + (selected_ ? 4 : 0) + (parity == 0 ? 8 : 0);
}

void CGSkLogDispButton::DrawFace(CDC* dc, CGSkLook look) {
  if (rowIndex_ < 0 || !(GetEffectiveState() & CG_STATE_VISIBLE)) return;
  const SSkLogDispButtonSkin& s = GetSkin();
  const bool enabled = Enabled(this);
  RECT r;
  GetRectInRoot(&r);
  DrawFrame(dc, r, s.Face, SkinState().Images(0), FrameIndex(look));
  CString caption;
  GetText(&caption);
  if (caption.IsEmpty()) return;
  RECT text{r.left + s.Face.EdgeLeft, r.top + s.Face.EdgeTop, r.right - s.Face.EdgeRight, r.bottom - s.Face.EdgeBottom};
  const int base = CGGetBaseFontSize();
  CGFont* font = CGGetFont(base, s.FontStyle, 0);
  COLORREF color = 0;
  if (look == CGSkLook::pressed) {
    color = selected_ ? s.SelectedPressedTextColor : s.PressedTextColor;
  } else if (look == CGSkLook::hover) {
    color = selected_ ? s.SelectedHoverTextColor : s.HoverTextColor;
  } else {
    color = selected_ ? (enabled ? s.SelectedTextColor : s.SelectedDisabledTextColor)
                      : (enabled ? s.TextColor : s.DisabledTextColor);
  }
  POINT shadow{s.ShadowOffsetX, s.ShadowOffsetY};
  POINT place{0, 0};
  if (look == CGSkLook::pressed) {
    shadow = {s.ShadowOffsetX + s.PressedOffsetX, s.ShadowOffsetY + s.PressedOffsetY};
    place = {s.PressedOffsetX, s.PressedOffsetY};
  }
  if (TextWidth(font, caption) <= RectWidth(text) - 8) {
    CGDrawTextInRect(dc, text, 4, CG_ALIGN_CENTER, shadow, s.ShadowColor, font, caption, 0);
    CGDrawTextInRect(dc, text, 4, CG_ALIGN_CENTER, place, color, font, caption, 0);
    return;
  }
  text.right -= look == CGSkLook::normal ? 10 : (base > 0 ? CGFont::GetHeight(font) * 15 / base : 0);
  auto copy = [&](POINT offset, COLORREF c) {
    RECT at{text.left + 4 + offset.x, text.top + offset.y, text.right + offset.x, text.bottom + offset.y};
    CGDrawTextWithEllipsis(dc, at, c, font, caption);
  };
  copy(shadow, s.ShadowColor);
  copy(place, color);
}

}  // namespace ost
