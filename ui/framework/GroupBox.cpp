#include "ui/framework/GroupBox.h"

#include <algorithm>
#include <limits>

#include "foundation/lang/LangStrings.h"
#include "platform/gdi/DC.h"
#include "platform/window/VirtualKeys.h"
#include "ui/framework/Draw.h"
#include "ui/framework/ResourceCaches.h"
#include "ui/framework/Root.h"

namespace ost {

namespace {

constexpr COLORREF kLampBase = 0x025E5E5E;

int TextWidth(CGFont* font, const CString& text) {
  CString all = text;
  SIZE size{};
  CGFitTextToWidth(&size, font, std::numeric_limits<int>::max(), &all);
  return size.cx;
}

}  // namespace

// ---- CGGroupBox

CGGroupBox::CGGroupBox(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height,
                       COLORREF captionColor, COLORREF backColor, int fontSize, unsigned captionId)
    : CGGroupBox(parent, id, state, x, y, width, height, captionColor, backColor, fontSize, LoadLangString(captionId)) {
}

CGGroupBox::CGGroupBox(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height,
                       COLORREF captionColor, COLORREF backColor, int fontSize, const CString& caption)
    : CGGroup(parent, id, state, x, y, width, height, 0, 1, backColor),
      captionFont_(CGGetFont(fontSize, 0, 0)),
      caption_(caption),
      captionColor_(captionColor) {}

void CGGroupBox::SetLogFont(const LOGFONTW& logFont) {
  if (captionFont_ && captionFont_->IsSameLogFont(logFont)) return;
  captionFont_ = CGGetFontIndirect(logFont);
}

void CGGroupBox::Layout() {
  CGPrimitive* content = CGCast<CGPrimitive>(GetFirstChild());
  if (!content) return;
  const int h = CaptionHeight();
  content->SetPosSize(3, int64_t{h} + 3, GetWidth() - 6, GetHeight() - h - 6);
}

RECT CGGroupBox::InnerFrame() const {
  RECT f;
  GetRectInRoot(&f);
  f.top += CaptionHeight() / 2;
  InflateRect(&f, -1, -1);
  return f;
}

RECT CGGroupBox::DrawFrame(CDC* dc) {
  RECT r;
  GetRectInRoot(&r);
  const COLORREF b = GetBackColor();
  COLORREF light, dark;
  CGGetHighlightShadowColors(b, &light, &dark);
  CBrush brush(b);
  dc->FillRect(r, &brush);
  RECT f = r;
  f.top += CaptionHeight() / 2;
  CGDraw3DFrame(dc, f, 1, dark, light);
  InflateRect(&f, -1, -1);
  CGDraw3DFrame(dc, f, 1, light, dark);
  return f;
}

void CGGroupBox::Draw(CDC* dc) {
  DrawFrame(dc);
  if (caption_.IsEmpty()) return;
  RECT c;
  GetRectInRoot(&c);
  c.bottom = c.top + CaptionHeight();
  c.left += CaptionHeight() / 2;
  DrawCaption(dc, c, captionFont_, caption_);
}

void CGGroupBox::DrawCaption(CDC* dc, const RECT& r, CGFont* font, const CString& text) {
  if (text.IsEmpty()) return;
  RECT c = r;
  c.right = c.left + TextWidth(font, text) + 6;
  const COLORREF b = GetBackColor();
  CBrush brush(b);
  dc->FillRect(c, &brush);
  if (HasEffectiveState(CG_STATE_ACTIVE)) {
    CGDrawTextInRect(dc, c, CG_ALIGN_CENTER, captionColor_, font, text, 0);
  } else {
    CGDrawEngravedText(dc, c, CG_ALIGN_CENTER, b, captionFont_, text);
  }
}

void CGGroupBox::ClearMark(CDC* dc, const RECT& mark) {
  RECT wide = mark;
  InflateRect(&wide, 3, 0);
  CBrush brush(GetBackColor());
  dc->FillRect(wide, &brush);
}

void CGGroupBox::EnableContent(int enabled) {
  if (CGPrimitive* content = CGCast<CGPrimitive>(GetFirstChild())) {
    content->SetState(enabled ? CG_STATE_ACTIVE : CG_STATE_VISIBLE);
  }
}

// ---- CGRadioGroupBox

CGRadioGroupBox::CGRadioGroupBox(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height,
                                 COLORREF captionColor, COLORREF backColor, int fontSize, unsigned captionId,
                                 int selected)
    : CGGroupBox(parent, id, state, x, y, width, height, captionColor, backColor, fontSize, captionId),
      selected_(selected) {}

CGRadioGroupBox::CGRadioGroupBox(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height,
                                 COLORREF captionColor, COLORREF backColor, int fontSize, const CString& caption,
                                 int selected)
    : CGGroupBox(parent, id, state, x, y, width, height, captionColor, backColor, fontSize, caption),
      selected_(selected) {}

void CGRadioGroupBox::Draw(CDC* dc) {
  const RECT f = DrawFrame(dc);
  const RECT m = MarkSquare(f);
  ClearMark(dc, m);
  CGDrawRadioMark(dc, m, GetBackColor(), selected_);
  if (Caption().IsEmpty()) return;
  RECT c;
  GetRectInRoot(&c);
  c.bottom = c.top + CaptionHeight();
  c.left = m.right + 3;
  DrawCaption(dc, c, GetFont(), Caption());
}

void CGRadioGroupBox::RedrawRadioMark(CDC* dc, int selected) {
  const RECT m = MarkSquare(InnerFrame());
  ClearMark(dc, m);
  CGDrawRadioMark(dc, m, GetBackColor(), selected);
}

void CGRadioGroupBox::SetValue(int value) {
  selected_ = value;
  EnableContent(value);
}

int CGRadioGroupBox::GetValue(int* out) const {
  *out = selected_;
  return CG_VALUE_OK;
}

void CGRadioGroupBox::OnLButtonDown(uint32_t flags, const CGPoint64& point) {
  CGElementGuard guard(this);
  if (!selected_) OnAction();
  if (guard.Alive()) CGGroupBox::OnLButtonDown(flags, point);
}

void CGRadioGroupBox::OnAction() {
  CGPrimitive* box = CGCast<CGRadioBox>(GetParent());
  if (!box) return;
  box->SetValue(GetIndex());
  box->PaintToBackBuffer();
  box->CopyToWindow();
  box->FireEvent(CG_EVENT_VALUE_CHANGED);
}

// ---- CGTogGroupBox

CGTogGroupBox::CGTogGroupBox(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height,
                             COLORREF captionColor, COLORREF backColor, int fontSize, unsigned captionId, int lampOn)
    : CGGroupBox(parent, id, state, x, y, width, height, captionColor, backColor, fontSize, captionId),
      lampOn_(lampOn) {}

CGTogGroupBox::CGTogGroupBox(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height,
                             COLORREF captionColor, COLORREF backColor, int fontSize, const CString& caption,
                             int lampOn)
    : CGGroupBox(parent, id, state, x, y, width, height, captionColor, backColor, fontSize, caption), lampOn_(lampOn) {}

void CGTogGroupBox::Draw(CDC* dc) {
  const RECT f = DrawFrame(dc);
  const RECT m = MarkSquare(f);
  ClearMark(dc, m);
  CGDrawLampFace(dc, m, kLampBase, lampOn_);
  if (Caption().IsEmpty()) return;
  RECT c;
  GetRectInRoot(&c);
  c.bottom = c.top + CaptionHeight();
  c.left = m.right + 3;
  DrawCaption(dc, c, GetFont(), Caption());
}

void CGTogGroupBox::RedrawLamp(CDC* dc, int lampOn) {
  if (!dc) return;
  const RECT m = MarkSquare(InnerFrame());
  ClearMark(dc, m);
  CGDrawLampFace(dc, m, GetBackColor(), lampOn);
}

void CGTogGroupBox::SetValue(int value) {
  lampOn_ = value;
  EnableContent(value);
}

int CGTogGroupBox::GetValue(int* out) const {
  *out = lampOn_;
  return CG_VALUE_OK;
}

bool CGTogGroupBox::InCaptionBand(const CGPoint64& point) const { return point.y - Rect().top <= CaptionHeight(); }

void CGTogGroupBox::OnLButtonDown(uint32_t flags, const CGPoint64& point) {
  if (!InCaptionBand(point)) {
    captionPressed_ = 0;
    CGGroupBox::OnLButtonDown(flags, point);
    return;
  }
  captionPressed_ = 1;
  if (!HasEffectiveState(CG_STATE_ACTIVE)) return;
  CDC* window = CGGetWindowDC(this);
  if (!window) return;
  ClipToVisible(window);
  CGButton::SetPressedInside(1);
  RedrawLamp(window, !lampOn_);
}

void CGTogGroupBox::OnLButtonDblClk(uint32_t flags, const CGPoint64& point) {
  if (InCaptionBand(point)) {
    OnLButtonDown(flags, point);
  } else {
    CGGroupBox::OnLButtonDblClk(flags, point);
  }
}

void CGTogGroupBox::OnMouseMove(uint32_t flags, const CGPoint64& point) {
  if (!captionPressed_) {
    CGGroupBox::OnMouseMove(flags, point);
    return;
  }
  if (!HasEffectiveState(CG_STATE_ACTIVE)) return;
  const int inside = HitTest(point, CG_STATE_VISIBLE) ? 1 : 0;
  if (inside == CGButton::GetPressedInside()) return;
  CDC* window = CGGetWindowDC(this);
  if (!window) return;
  ClipToVisible(window);
  CGButton::SetPressedInside(inside);
  RedrawLamp(window, inside ? !lampOn_ : lampOn_);
}

void CGTogGroupBox::OnLButtonUp(uint32_t flags, const CGPoint64& point) {
  if (!captionPressed_) {
    CGGroupBox::OnLButtonUp(flags, point);
    return;
  }
  captionPressed_ = 0;
  if (HasEffectiveState(CG_STATE_ACTIVE) && HitTest(point, CG_STATE_VISIBLE)) {
    OnAction();
  } else {
    // Released outside: the mark shows the old state again.
    if (CDC* window = CGGetWindowDC(this)) {
      ClipToVisible(window);
      RedrawLamp(window, lampOn_);
    }
  }
}

void CGTogGroupBox::OnAction() {
  SetValue(!lampOn_);
  PaintToBackBuffer();
  CopyToWindow();
  FireEvent(CG_EVENT_VALUE_CHANGED);
}

// ---- CGRadioBox

CGRadioBox::CGRadioBox(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height, uint32_t frameStyle,
                       int filled, COLORREF backColor, int layoutKind, uint32_t layoutFlags, int selectedIndex)
    : CGRowColumn(parent, id, state, x, y, width, height, frameStyle, filled, backColor, layoutKind, layoutFlags),
      selectedIndex_(selectedIndex) {}

void CGRadioBox::SetValue(int index) {
  selectedIndex_ = index;
  ClearAll();
  if (index < 0 || index >= GetChildCount()) return;
  if (CGPrimitive* child = CGCast<CGPrimitive>(GetChild(index))) child->SetValue(1);
}

int CGRadioBox::GetValue(int* out) const {
  *out = selectedIndex_;
  return CG_VALUE_OK;
}

void CGRadioBox::ClearAll() {
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
    if (CGPrimitive* e = CGCast<CGPrimitive>(c)) e->SetValue(0);
  }
}

// ---- CGRadioButton

CGRadioButton::CGRadioButton(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height,
                             int frameStyle)
    : CGToggleButton(parent, id, state, x, y, width, height, frameStyle, 0) {
  if (CGRadioBox* box = CGCast<CGRadioBox>(parent)) {
    int selected = -1;
    box->GetValue(&selected);
    on_ = selected == GetIndex() ? 1 : 0;
  }
}

void CGRadioButton::OnAction() {
  CGRadioBox* box = CGCast<CGRadioBox>(GetParent());
  if (!box) {
    CGToggleButton::OnAction();
    return;
  }
  int old = -1;
  box->GetValue(&old);
  const int index = GetIndex();
  box->SetValue(index);
  CDC* back = CGGetBackDC(box);
  if (back) box->Paint(back);
  box->BlitFromBackBuffer(CGGetWindowDC(box), back);
  if (index != old) box->FireEvent(CG_EVENT_VALUE_CHANGED);
}

bool CGRadioButton::IsFocusable() const {
  if (!CGToggleButton::IsFocusable()) return false;
  const CGRadioBox* box = CGCast<const CGRadioBox>(GetParent());
  if (!box) return true;
  int selected = -1;
  box->GetValue(&selected);
  if (selected == GetIndex()) return true;
  const CGRadioButton* first = nullptr;
  for (CGCore* c = box->GetFirstChild(); c; c = c->GetNextSibling()) {
    const CGRadioButton* b = CGCast<const CGRadioButton>(c);
    if (!b || !CGHasState(b, CG_STATE_ACTIVE)) continue;
    if (b->GetIndex() == selected) return false;
    if (!first) first = b;
  }
  return first == this;
}

bool CGRadioButton::OnFocusKey(uint32_t key) {
  const bool back = key == static_cast<uint32_t>(VK_LEFT) || key == static_cast<uint32_t>(VK_UP);
  const bool ahead = key == static_cast<uint32_t>(VK_RIGHT) || key == static_cast<uint32_t>(VK_DOWN);
  CGRadioBox* box = CGCast<CGRadioBox>(GetParent());
  if (!back && !ahead) return CGToggleButton::OnFocusKey(key);
  if (!box) return false;
  // The neighbour in the box's order, over the buttons that cannot be used.
  CGRadioButton* target = nullptr;
  for (CGCore* c = back ? GetPrev() : GetNext(); c && c != this; c = back ? c->GetPrev() : c->GetNext()) {
    CGRadioButton* b = CGCast<CGRadioButton>(c);
    if (b && CGHasState(b, CG_STATE_ACTIVE)) {
      target = b;
      break;
    }
  }
  if (!target) return true;
  CGElementGuard guard(target);
  target->OnAction();
  if (!guard.Alive()) return true;
  if (CGRoot* root = CGGetRoot(target)) root->SetFocusElement(target, true);
  return true;
}

// ---- CGRadioIconButton

CGRadioIconButton::CGRadioIconButton(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height,
                                     int frameStyle, COLORREF captionColor, int fontSize, const char16_t* caption,
                                     int imageCount, int iconWidth, int iconHeight, int imageId, int maskId)
    : CGRadioButton(parent, id, state, x, y, width, height, frameStyle),
      imageCount_(imageCount),
      iconWidth_(iconWidth),
      iconHeight_(iconHeight),
      image_(imageId ? CGGetBitmap(imageId) : nullptr),
      mask_(maskId ? CGGetBitmap(maskId) : nullptr),
      caption_(caption ? CString(caption) : CString()),
      captionFont_(CGGetFont(fontSize, 0, 0)),
      captionColor_(captionColor) {}

CGRadioIconButton::CGRadioIconButton(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height,
                                     COLORREF captionColor, int fontSize, const char16_t* caption, int imageCount,
                                     int iconWidth, int iconHeight, int imageId, int maskId)
    : CGRadioIconButton(parent, id, state, x, y, width, height, 0, captionColor, fontSize, caption, imageCount,
                        iconWidth, iconHeight, imageId, maskId) {}

COLORREF CGRadioIconButton::GetBackColor() const {
  const CGPrimitive* parent = ParentElement();
  return parent ? parent->GetBackColor() : CG_BLACK;
}

void CGRadioIconButton::SetLogFont(const LOGFONTW& logFont) {
  if (captionFont_ && captionFont_->IsSameLogFont(logFont)) return;
  captionFont_ = CGGetFontIndirect(logFont);
}

void CGRadioIconButton::DrawFace(CDC* dc, int look, bool sunken) {
  RECT r;
  GetRectInRoot(&r);
  const COLORREF b = GetBackColor();
  CBrush brush(b);
  dc->FillRect(r, &brush);
  if (sunken && GetFrameStyle() > 0) {
    COLORREF light, dark;
    CGGetHighlightShadowColors(b, &light, &dark);
    CGDraw3DFrame(dc, r, GetFrameStyle(), dark, light);
  }
  // A strip of four holds off, on, disabled off and disabled on; fewer repeat the last one, and
  // without images there is nothing to draw.
  const int n = imageCount_ & 15;
  const int index = std::min(look, n - 1);
  RECT cell = r;
  if (!caption_.IsEmpty()) cell.right = std::min<int>(r.right, r.left + (r.bottom - r.top));
  if (index >= 0) {
    RECT image = cell;
    CGDrawStripImageTransparent(dc, &image, CGBitmap::GetBitmap(image_), CGBitmap::GetBitmap(mask_), iconWidth_,
                                iconHeight_, index);
  }
  if (!caption_.IsEmpty()) {
    RECT c = r;
    c.left = cell.right + 2;
    DrawCaption(dc, c);
  }
}

void CGRadioIconButton::DrawCaption(CDC* dc, const RECT& r) {
  if (caption_.IsEmpty()) return;
  if (HasEffectiveState(CG_STATE_ACTIVE)) {
    CGDrawTextInRect(dc, r, CG_ALIGN_LEFT, captionColor_, captionFont_, caption_, 0);
  } else {
    CGDrawEngravedText(dc, r, CG_ALIGN_LEFT, GetBackColor(), captionFont_, caption_);
  }
}

}  // namespace ost
