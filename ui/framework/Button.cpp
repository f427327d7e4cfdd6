#include "ui/framework/Button.h"

#include <algorithm>

#include "platform/window/VirtualKeys.h"
#include "ui/framework/ResourceCaches.h"
#include "ui/framework/Root.h"

namespace ost {

namespace {

CGButtonColors g_normalColors{CG_BLACK, CG_GREY, 0x2CACACA, CG_WHITE, CG_BLACK, 0x29C9C9C};
CGButtonColors g_pressedColors{CG_BLACK, CG_GREY, CG_BLACK, 0x29C9C9C, CG_BLACK, 0x29C9C9C};
int g_pressedInside = 0;

}  // namespace

int CGStripLookIndex(int imageCount, int look) { return std::min(imageCount - 1, look); }

// ---- CGButton

CGButton::CGButton(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height, int frameStyle)
    : CGPrimitive(parent, id, state, x, y, width, height), frameStyle_(frameStyle) {}

void CGButton::SetStyleColors(const CGButtonColors& normal, const CGButtonColors& pressed) {
  g_normalColors = normal;
  g_pressedColors = pressed;
}

const CGButtonColors& CGButton::GetStyleColors(bool pressed) { return pressed ? g_pressedColors : g_normalColors; }
int CGButton::GetPressedInside() { return g_pressedInside; }
void CGButton::SetPressedInside(int inside) { g_pressedInside = inside; }

bool CGButton::IsHeld() const {
  const CGPrimitive* parent = ParentElement();
  return IsActive() && parent && parent->GetPressedChild() == this;
}

bool CGButton::IsPressedNow() const {
  if (!IsHeld()) return false;
  CGPoint64 cursor, origin;
  if (!CGGetCursorPoint(this, &cursor)) return false;
  GetOriginInRoot(&origin);
  return HitTest(CGPoint64(cursor.x - origin.x, cursor.y - origin.y), CG_STATE_VISIBLE);
}

void CGButton::Draw(CDC* dc) {
  if (IsPressedNow()) {
    DrawPressed(dc);
  } else {
    DrawNormal(dc);
  }
}

void CGButton::DrawFace(CDC* dc, int kind, const CGButtonColors& colors) {
  RECT r;
  GetRectInRoot(&r);
  const COLORREF topLeft[2] = {colors.topLeftOuter, colors.topLeftInner};
  const COLORREF bottomRight[2] = {colors.bottomRightOuter, colors.bottomRightInner};
  CGDrawButtonFrame(dc, r, kind, colors.face, topLeft, bottomRight);
}

void CGButton::DrawNormal(CDC* dc) { DrawFace(dc, frameStyle_, g_normalColors); }
void CGButton::DrawPressed(CDC* dc) { DrawFace(dc, frameStyle_, g_pressedColors); }

void CGButton::ShowInBackBuffer(Look look) {
  CDC* back = CGGetBackDC(this);
  if (!back) return;
  ClipToVisible(back);
  (this->*look)(back);
  if (HasFocusMark()) DrawFocusMark(back);
  if (CDC* window = CGGetWindowDC(this)) {
    ClipToVisible(window);
    BlitFromBackBuffer(window, back);
  }
}

void CGButton::ShowOnWindow(Look look) {
  CDC* window = CGGetWindowDC(this);
  if (!window) return;
  ClipToVisible(window);
  (this->*look)(window);
  if (HasFocusMark()) DrawFocusMark(window);
}

void CGButton::OnLButtonDown(uint32_t flags, const CGPoint64& point) {
  if (!IsActive()) return;
  FocusOnPress();
  g_pressedInside = 1;
  ShowInBackBuffer(&CGButton::DrawPressed);
}

bool CGButton::TrackPressedInside(const CGPoint64& point) {
  if (!IsActive()) {
    g_pressedInside = 0;
    return false;
  }
  const int inside = HitTest(point, CG_STATE_VISIBLE) ? 1 : 0;
  if (inside == g_pressedInside) return false;
  g_pressedInside = inside;
  return true;
}

void CGButton::OnMouseMove(uint32_t flags, const CGPoint64& point) {
  if (TrackPressedInside(point)) ShowOnWindow(g_pressedInside ? &CGButton::DrawPressed : &CGButton::DrawNormal);
}

void CGButton::OnLButtonUp(uint32_t flags, const CGPoint64& point) {
  if (!IsActive()) return;
  ShowInBackBuffer(&CGButton::DrawNormal);
  if (HitTest(point, CG_STATE_VISIBLE)) OnAction();
}

void CGButton::OnAction() { FireEvent(CG_EVENT_CLICKED); }

// ---- Keyboard focus

bool CGIsKeyboardStop(const CGPrimitive* element) {
  if (!CGHasState(element, CG_STATE_ACTIVE)) return false;
  const CGRoot* root = CGGetRoot(element);
  return root && root->HasKeyboardNavigation();
}

void CGButton::TakeFocus(CGPrimitive* previous) {
  TakeRootFocus(previous);
}

void CGButton::FocusOnPress() {
  if (IsFocusable()) TakeRootFocusQuietly();
}

void CGButton::ActByKey() {
  CGElementGuard guard(this);
  OnAction();
  if (guard.Alive() && HasEffectiveState(CG_STATE_VISIBLE)) Redraw();
}

bool CGButton::OnFocusKey(uint32_t key) {
  if (key != static_cast<uint32_t>(VK_SPACE)) return false;
  ActByKey();
  return true;
}

void CGButton::PressRepeating(uint32_t flags, const CGPoint64& point, uint32_t intervalMs) {
  if (!IsActive()) return;
  CGButton::OnLButtonDown(flags, point);
  CGElementGuard guard(this);
  OnAction();
  if (guard.Alive()) CGStartTimer(this, CG_TIMER_REPEAT, intervalMs);
}

void CGButton::RepeatTick(int id) {
  if (IsActive() && id == CG_TIMER_REPEAT) OnAction();
}

void CGButton::ReleaseRepeating() {
  if (IsActive()) ShowInBackBuffer(&CGButton::DrawNormal);
  CGStopTimer(this);
}

void CGButton::DrawHeldLook(CDC* dc) {
  if (IsHeld()) {
    DrawPressed(dc);
  } else {
    DrawNormal(dc);
  }
}

// ---- CGPushButton

CGPushButton::CGPushButton(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height, int fontSize,
                           unsigned captionId)
    : CGButton(parent, id, state, x, y, width, height, CG_BUTTON_TWO_RINGS), captionFont_(CGGetFont(fontSize, 0, 0)) {
  CGPrimitive::SetText(captionId);
}

CGPushButton::CGPushButton(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height, int fontSize,
                           const char16_t* caption)
    : CGButton(parent, id, state, x, y, width, height, CG_BUTTON_TWO_RINGS),
      captionFont_(CGGetFont(fontSize, 0, 0)),
      caption_(caption ? CString(caption) : CString()) {}

bool CGPushButton::IsFocusable() const { return CGIsKeyboardStop(this); }

bool CGPushButton::OnFocusKey(uint32_t key) {
  if (key != static_cast<uint32_t>(VK_SPACE) && key != static_cast<uint32_t>(VK_RETURN)) return false;
  ActByKey();
  return true;
}

void CGPushButton::DrawFocusMark(CDC* dc) {
  if (GetWidth() < 12 || GetHeight() < 12) {
    CGButton::DrawFocusMark(dc);
    return;
  }
  RECT r;
  GetRectInRoot(&r);
  InflateRect(&r, -3, -3);
  CGDrawFocusDots(dc, r);
}

void CGPushButton::DrawNormal(CDC* dc) {
  DrawFace(dc, CG_BUTTON_TWO_RINGS, g_normalColors);
  RECT r;
  GetRectInRoot(&r);
  if (IsActive()) {
    CGDrawTextInRect(dc, r, 0, CG_ALIGN_CENTER, g_normalColors.text, captionFont_, caption_, 0);
  } else {
    CGDrawEngravedText(dc, r, CG_ALIGN_CENTER, g_normalColors.face, captionFont_, caption_);
  }
}

void CGPushButton::DrawPressed(CDC* dc) {
  DrawFace(dc, CG_BUTTON_TWO_RINGS, g_pressedColors);
  RECT r;
  GetRectInRoot(&r);
  CGDrawTextInRect(dc, r, 0, CG_ALIGN_CENTER, g_pressedColors.text, captionFont_, caption_, 0);
}

int CGPushButton::SetFontSize(int size) {
  captionFont_ = CGGetFont(size, 0, 0);
  return 1;
}

void CGPushButton::SetLogFont(const LOGFONTW& logFont) {
  if (!captionFont_ || !captionFont_->IsSameLogFont(logFont)) captionFont_ = CGGetFontIndirect(logFont);
}

// ---- CGIconButton

CGIconButton::CGIconButton(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height, int frameStyle,
                           int imageMode, int iconWidth, int iconHeight, int imageId, int maskId)
    : CGButton(parent, id, state, x, y, width, height, frameStyle) {
  SetIconImages(imageMode, iconWidth, iconHeight, imageId, maskId);
}

CGIconButton::CGIconButton(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height, int frameStyle,
                           int normalId, int pressedId, int disabledId)
    : CGButton(parent, id, state, x, y, width, height, frameStyle) {
  if (normalId) normalImage_ = CGGetBitmap(normalId);
  if (pressedId) pressedImage_ = CGGetBitmap(pressedId);
  if (disabledId) disabledImage_ = CGGetBitmap(disabledId);
  if (!pressedImage_) pressedImage_ = normalImage_;
  if (!disabledImage_) disabledImage_ = pressedImage_;
}

void CGIconButton::SetIconImages(int imageMode, int iconWidth, int iconHeight, int imageId, int maskId) {
  normalImage_ = pressedImage_ = disabledImage_ = maskImage_ = nullptr;
  imageMode_ = imageMode;
  iconWidth_ = iconWidth;
  iconHeight_ = iconHeight;
  if (imageId) normalImage_ = pressedImage_ = disabledImage_ = CGGetBitmap(imageId);
  if (maskId) maskImage_ = CGGetBitmap(maskId);
}

COLORREF CGIconButton::GetBackColor() const {
  const CGPrimitive* parent = ParentElement();
  if (CGFixedWidgetColors() || !parent) return g_normalColors.face;
  return parent->GetBackColor();
}

void CGIconButton::DrawImage(CDC* dc, RECT r, int look, CGBitmap* bitmap) {
  if (imageMode_ & CG_IMAGE_STRIP) {
    const int index = CGStripLookIndex(imageMode_ & 15, look);
    if (index < 0) return;
    CGDrawStripImageTransparent(dc, &r, CGBitmap::GetBitmap(normalImage_), CGBitmap::GetBitmap(maskImage_), iconWidth_,
                                iconHeight_, index);
  } else {
    CGDrawBitmapCentered(dc, &r, CGBitmap::GetBitmap(bitmap));
  }
}

void CGIconButton::DrawNormal(CDC* dc) {
  ClipToVisible(dc);
  RECT r;
  GetRectInRoot(&r);
  CBrush brush(GetBackColor());
  dc->FillRect(r, &brush);
  if (CGHasState(this, CG_STATE_ACTIVE)) {
    DrawImage(dc, r, 0, normalImage_);
  } else {
    DrawImage(dc, r, 2, disabledImage_);
  }
  if (IsFramed()) CGDraw3DFrame(dc, r, 1, g_normalColors.topLeftInner, g_normalColors.bottomRightInner);
}

void CGIconButton::DrawPressed(CDC* dc) {
  ClipToVisible(dc);
  RECT r;
  GetRectInRoot(&r);
  CBrush brush(GetBackColor());
  dc->FillRect(r, &brush);
  DrawImage(dc, r, 1, pressedImage_);
  CGDraw3DFrame(dc, r, 1, g_normalColors.bottomRightInner, g_normalColors.topLeftInner);
}

void CGIconButton::PaintHover(int look, CGBitmap* bitmap, bool eraseFrame) {
  CDC* back = CGGetBackDC(this);
  if (!back) return;
  CDC* window = CGGetWindowDC(this);
  ClipToVisible(back);
  if (window) ClipToVisible(window);
  RECT r;
  GetRectInRoot(&r);
  const COLORREF background = GetBackColor();
  CBrush brush(background);
  back->FillRect(r, &brush);
  DrawImage(back, r, look, bitmap);
  if (eraseFrame) CGDraw3DFrame(back, r, 1, background, background);
  if (window) BlitFromBackBuffer(window, back);
}

void CGIconButton::OnMouseEnter(const CGPoint64& point) {
  CGPrimitive::OnMouseEnter(point);
  if (!IsFramed() && CGHasState(this, CG_STATE_ACTIVE)) PaintHover(1, pressedImage_, false);
}

void CGIconButton::OnMouseLeave(const CGPoint64& point) {
  CGPrimitive::OnMouseLeave(point);
  if (!IsFramed() && IsActive()) PaintHover(0, normalImage_, true);
}

// ---- CGBitmapButton

CGBitmapButton::CGBitmapButton(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height)
    : CGButton(parent, id, state, x, y, width, height, 0) {}

void CGBitmapButton::SetButtonImages(int imageId, int maskId) {
  stripImage_ = CGGetBitmap(imageId);
  maskImage_ = CGGetBitmap(maskId);
}

void CGBitmapButton::GetImageIds(int* imageId, int* maskId) const {
  *imageId = CGBitmap::GetResourceId(stripImage_);
  *maskId = CGBitmap::GetResourceId(maskImage_);
}

void CGBitmapButton::DrawStrip(CDC* dc, int index) {
  RECT r;
  GetRectInRoot(&r);
  CGDrawStripImageMasked(dc, &r, CGBitmap::GetBitmap(stripImage_), CGBitmap::GetBitmap(maskImage_), r.right - r.left,
                         r.bottom - r.top, index);
}

void CGBitmapButton::Draw(CDC* dc) {
  if (GetState() == CG_STATE_VISIBLE) {
    DrawDisabledOn(dc);
  } else {
    CGButton::Draw(dc);
  }
}

void CGBitmapButton::OnMouseEnter(const CGPoint64& point) {
  CGPrimitive::OnMouseEnter(point);
  if (CDC* back = CGGetBackDC(this)) {
    ClipToVisible(back);
    DrawDisabledOff(back);
    CopyToWindow();
  }
}

void CGBitmapButton::OnMouseLeave(const CGPoint64& point) {
  CGPrimitive::OnMouseLeave(point);
  if (CDC* back = CGGetBackDC(this)) {
    ClipToVisible(back);
    DrawNormal(back);
    CopyToWindow();
  }
}

// ---- CGToggleButton

CGToggleButton::CGToggleButton(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height, int on)
    : CGButton(parent, id, state, x, y, width, height, CG_BUTTON_ONE_RING), on_(on) {}

CGToggleButton::CGToggleButton(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height,
                               int frameStyle, int on)
    : CGButton(parent, id, state, x, y, width, height, frameStyle), on_(on) {}

void CGToggleButton::Draw(CDC* dc) {
  if (IsActive()) {
    if (on_) {
      DrawPressed(dc);
    } else {
      DrawNormal(dc);
    }
  } else if (on_) {
    DrawDisabledOn(dc);
  } else {
    DrawDisabledOff(dc);
  }
}

bool CGToggleButton::IsFocusable() const { return CGIsKeyboardStop(this); }

void CGToggleButton::OnLButtonDown(uint32_t flags, const CGPoint64& point) {
  if (!IsActive()) return;
  FocusOnPress();
  g_pressedInside = 1;
  if (CDC* back = CGGetBackDC(this)) {
    ClipToVisible(back);
    if (on_) {
      DrawNormal(back);
    } else {
      DrawPressed(back);
    }
    CopyToWindow();
  }
}

void CGToggleButton::OnMouseMove(uint32_t flags, const CGPoint64& point) {
  if (!TrackPressedInside(point)) return;
  if (CDC* back = CGGetBackDC(this)) {
    ClipToVisible(back);
    // Inside shows the state the button would switch to, outside the current one.
    if ((g_pressedInside != 0) == (on_ != 0)) {
      DrawNormal(back);
    } else {
      DrawPressed(back);
    }
    CopyToWindow();
  }
}

void CGToggleButton::OnLButtonUp(uint32_t flags, const CGPoint64& point) {
  if (!IsActive()) return;
  if (HitTest(point, CG_STATE_VISIBLE)) OnAction();
}

void CGToggleButton::OnAction() {
  on_ = !on_;
  FireEvent(CG_EVENT_VALUE_CHANGED);
}

// ---- CGTogIconButton

CGTogIconButton::CGTogIconButton(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height, int on,
                                 COLORREF captionColor, int fontSize, const char16_t* caption, int imageMode,
                                 int iconWidth, int iconHeight, int stripId, int maskId)
    : CGToggleButton(parent, id, state, x, y, width, height, on),
      caption_(caption ? CString(caption) : CString()),
      captionFont_(CGGetFont(fontSize, 0, 0)),
      captionColor_(captionColor) {
  SetTogImages(imageMode, iconWidth, iconHeight, stripId, maskId);
}

void CGTogIconButton::SetTogImages(int imageMode, int iconWidth, int iconHeight, int stripId, int maskId) {
  imageMode_ = imageMode;
  iconWidth_ = iconWidth;
  iconHeight_ = iconHeight;
  if (stripId) stripImage_ = CGGetBitmap(stripId);
  if (maskId) maskImage_ = CGGetBitmap(maskId);
}

void CGTogIconButton::DrawLook(CDC* dc, int look) {
  RECT r;
  GetRectInRoot(&r);
  const COLORREF background = GetBackColor();
  CBrush brush(background);
  dc->FillRect(r, &brush);
  RECT icon{r.left, r.top, r.left + (r.bottom - r.top), r.bottom};
  const int index = CGStripLookIndex(imageMode_ & 15, look);
  if (index >= 0) {
    RECT image = icon;
    CGDrawStripImageTransparent(dc, &image, CGBitmap::GetBitmap(stripImage_), CGBitmap::GetBitmap(maskImage_),
                                iconWidth_, iconHeight_, index);
  }
  if (caption_.IsEmpty()) return;
  const RECT text{icon.right + 2, r.top, r.right, r.bottom};
  if (IsActive()) {
    CGDrawTextInRect(dc, text, 0, CG_ALIGN_LEFT, captionColor_, captionFont_, caption_, 0);
  } else {
    CGDrawEngravedText(dc, text, CG_ALIGN_LEFT, background, captionFont_, caption_);
  }
}

void CGTogIconButton::SetLogFont(const LOGFONTW& logFont) {
  if (!captionFont_ || !captionFont_->IsSameLogFont(logFont)) captionFont_ = CGGetFontIndirect(logFont);
}

void CGTogIconButton::OnAction() {
  CGElementGuard guard(this);
  FireEvent(CG_EVENT_BEFORE_COMMIT);
  if (!guard.Alive()) return;
  on_ = !on_;
  if (CDC* back = CGGetBackDC(this)) {
    Paint(back);
    if (CDC* window = CGGetWindowDC(this)) {
      ClipToVisible(window);
      BlitFromBackBuffer(window, back);
    }
  }
  FireEvent(CG_EVENT_VALUE_CHANGED);
}

}  // namespace ost
