// The button family. CGButton draws a normal and a pressed look, shows the pressed look while
// the left button is held over it, and acts when the button is released over it: a press, a
// drag out and back in, and a release fire once; a press, a drag out and a release fire
// nothing. On it build a raised push button with a centred caption, icon buttons drawn from
// bitmaps or from a strip of equal images, a bitmap button drawn entirely from a four-image strip
// scaled to its size (with a hot look under the pointer), a two-state toggle, and a toggle
// drawn as an icon with a caption to its right (a check box). Scroll-bar arrows, volume buttons
// and radio buttons derive from these.
//
// Under a root with keyboard navigation (a dialog's), push buttons and toggles (check boxes,
// radio buttons) are stops of the Tab order: a press gives them the focus, Space acts on the
// focused one (Enter too on a push button), and a dotted mark shows it.
//
// All buttons share twelve style colours (a normal and a pressed set) and one pressed-inside
// flag: only one button can be pressed at a time. Bitmaps and fonts are entries of the shared
// caches and are never freed by a button. UI thread only.
#pragma once

#include <cstdint>

#include "platform/CString.h"
#include "ui/framework/Draw.h"
#include "ui/framework/Primitive.h"

namespace ost {

// One set of the button style: the colours of one look.
struct CGButtonColors {
  COLORREF text;
  COLORREF face;
  COLORREF topLeftOuter;
  COLORREF topLeftInner;
  COLORREF bottomRightOuter;
  COLORREF bottomRightInner;
};

// Frame styles of CGButton's face: one ring in the inner colours, or an outer and an inner ring.
inline constexpr int CG_BUTTON_ONE_RING = 1;
inline constexpr int CG_BUTTON_TWO_RINGS = 2;

// Icon-button image modes: the images come from one strip (the low 4 bits count them).
inline constexpr int CG_IMAGE_STRIP = 0x10;

class CGButton : public CGPrimitive {
  CG_CLASS(CGButton, CGPrimitive)

 public:
  CGButton(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height, int frameStyle);

  // ---- The style every button shares
  // Replaces the normal and the pressed set for all buttons (seen at their next repaint).
  static void SetStyleColors(const CGButtonColors& normal, const CGButtonColors& pressed);
  // The normal set, or the pressed set when `pressed`.
  static const CGButtonColors& GetStyleColors(bool pressed);
  // Whether the pointer was over the pressed button at the last mouse event.
  static int GetPressedInside();
  static void SetPressedInside(int inside);

  // ---- Looks
  virtual void DrawNormal(CDC* dc);
  virtual void DrawPressed(CDC* dc);
  virtual void DrawDisabledOff(CDC* dc) {}
  virtual void DrawDisabledOn(CDC* dc) {}

  // The pressed look while the button is its parent's pressed child and the pointer is over it.
  void Draw(CDC* dc) override;
  void OnLButtonDown(uint32_t flags, const CGPoint64& point) override;
  void OnLButtonUp(uint32_t flags, const CGPoint64& point) override;
  void OnLButtonDblClk(uint32_t flags, const CGPoint64& point) override { OnLButtonDown(flags, point); }
  void OnMouseMove(uint32_t flags, const CGPoint64& point) override;
  // Fires the clicked event.
  void OnAction() override;
  // Keyboard navigation reached the button: it takes its root's keyboard focus, with the mark.
  void TakeFocus(CGPrimitive* previous) override;
  // Space acts as a click (OnAction, then the button is repainted).
  bool OnFocusKey(uint32_t key) override;

  int GetFrameStyle() const { return frameStyle_; }
  void SetFrameStyle(int style) { frameStyle_ = style; }

 protected:
  using Look = void (CGButton::*)(CDC*);
  // Shown and enabled along the ancestors.
  bool IsActive() const { return HasEffectiveState(CG_STATE_ACTIVE); }
  // Active, the parent's pressed child, and the pointer over the button now.
  bool IsPressedNow() const;
  // Active and the parent's pressed child (wherever the pointer is).
  bool IsHeld() const;
  // The face on the rectangle: kind 1 or 2 of CGDrawButtonFrame in one style set.
  void DrawFace(CDC* dc, int kind, const CGButtonColors& colors);
  // The look drawn into the back buffer (clipped to the visible part) and copied to the window.
  void ShowInBackBuffer(Look look);
  // The look drawn straight on the window (clipped to the visible part).
  void ShowOnWindow(Look look);
  // Follows the pointer of a held press: true when its being over the button changed, which the
  // pressed-inside flag then holds; an inactive button clears the flag and answers false.
  bool TrackPressedInside(const CGPoint64& point);
  // A press takes the keyboard focus when the button is a stop of its root's Tab order.
  void FocusOnPress();
  // OnAction for a key; the button repainted when it is still there.
  void ActByKey();
  // Buttons that repeat while held (scroll-bar arrows, volume buttons): the press shows the
  // pressed look, acts at once and starts the framework timer, each tick of which acts again
  // (OnTimer calls RepeatTick); the release shows the normal look and stops the timer in every
  // case, without acting; the look is the pressed one while the button is held, wherever the
  // pointer is.
  void PressRepeating(uint32_t flags, const CGPoint64& point, uint32_t intervalMs);
  void RepeatTick(int id);
  void ReleaseRepeating();
  void DrawHeldLook(CDC* dc);

 private:
  int frameStyle_;
};

class CGPushButton : public CGButton {
  CG_CLASS(CGPushButton, CGButton)

 public:
  CGPushButton(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height, int fontSize,
               unsigned captionId);
  CGPushButton(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height, int fontSize,
               const char16_t* caption);

  // A raised face whatever the frame style; the caption centred, engraved when not active.
  void DrawNormal(CDC* dc) override;
  // The sunken face; the caption does not move.
  void DrawPressed(CDC* dc) override;
  int SetFontSize(int size) override;
  void SetLogFont(const LOGFONTW& logFont) override;
  void SetText(const CString& text) override { caption_ = text; }
  void SetText(unsigned stringId) override { CGPrimitive::SetText(stringId); }
  void GetText(CString* out) const override { *out = caption_; }
  CGFont* GetFont() const override { return captionFont_; }
  // A stop of the Tab order under a root with keyboard navigation, when shown and enabled.
  bool IsFocusable() const override;
  CGPrimitive* FirstFocusable() override { return IsFocusable() ? this : nullptr; }
  CGPrimitive* LastFocusable() override { return IsFocusable() ? this : nullptr; }
  // Space and Enter press the focused button.
  bool OnFocusKey(uint32_t key) override;
  // The dotted mark inside the face, three pixels from its edge (around a button too small for
  // that).
  void DrawFocusMark(CDC* dc) override;

 private:
  CGFont* captionFont_;
  CString caption_;
};

class CGIconButton : public CGButton {
  CG_CLASS(CGIconButton, CGButton)

 public:
  // From one strip of `imageMode & 15` images of iconWidth x iconHeight (mode bit 0x10), or one
  // bitmap for all looks.
  CGIconButton(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height, int frameStyle,
               int imageMode, int iconWidth, int iconHeight, int imageId, int maskId);
  // Three bitmaps: a missing pressed image is the normal one, a missing disabled image the
  // pressed one.
  CGIconButton(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height, int frameStyle,
               int normalId, int pressedId, int disabledId);

  // Clears every image; a nonzero image id sets all three looks to that strip (or bitmap), a
  // nonzero mask id the mask.
  void SetIconImages(int imageMode, int iconWidth, int iconHeight, int imageId, int maskId);

  void DrawNormal(CDC* dc) override;
  void DrawPressed(CDC* dc) override;
  // The normal face fill of the button style with the fixed widget colours or without a parent
  // element; otherwise the parent's.
  COLORREF GetBackColor() const override;
  // A flat button (frame style 0) shows its pressed image while the pointer is over it.
  void OnMouseEnter(const CGPoint64& point) override;
  void OnMouseLeave(const CGPoint64& point) override;

  int GetImageMode() const { return imageMode_; }
  int GetIconWidth() const { return iconWidth_; }
  int GetIconHeight() const { return iconHeight_; }
  CGBitmap* GetNormalImage() const { return normalImage_; }
  CGBitmap* GetPressedImage() const { return pressedImage_; }
  CGBitmap* GetDisabledImage() const { return disabledImage_; }
  CGBitmap* GetMaskImage() const { return maskImage_; }

 private:
  bool IsFramed() const { return GetFrameStyle() != 0; }
  // Strip image `index` (limited to the strip's last) or `bitmap` centred in the rectangle.
  void DrawImage(CDC* dc, RECT r, int index, CGBitmap* bitmap);
  // The background and an image into the back buffer (a frame's place erased when asked), then
  // copied to the window.
  void PaintHover(int look, CGBitmap* bitmap, bool eraseFrame);

  int imageMode_ = 0;
  int iconWidth_ = 0;
  int iconHeight_ = 0;
  CGBitmap* normalImage_ = nullptr;
  CGBitmap* pressedImage_ = nullptr;
  CGBitmap* disabledImage_ = nullptr;
  CGBitmap* maskImage_ = nullptr;
};

class CGBitmapButton : public CGButton {
  CG_CLASS(CGBitmapButton, CGButton)

 public:
  // Frame style 0, no images.
  CGBitmapButton(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height);

  // The strip of four images of the button's size (normal, disabled, pressed, hot) and its mask.
  virtual void SetButtonImages(int imageId, int maskId);
  // The strip and mask already fetched from the bitmap cache (by the thread that owns it, for a
  // button built on another).
  void SetButtonBitmaps(CGBitmap* image, CGBitmap* mask) {
    stripImage_ = image;
    maskImage_ = mask;
  }
  // The resource ids of the strip and the mask, 0 for a missing one.
  void GetImageIds(int* imageId, int* maskId) const;

  // The disabled look when the state is exactly 1 (shown, not enabled).
  void Draw(CDC* dc) override;
  void DrawNormal(CDC* dc) override { DrawStrip(dc, 0); }
  void DrawDisabledOn(CDC* dc) override { DrawStrip(dc, 1); }
  void DrawPressed(CDC* dc) override { DrawStrip(dc, 2); }
  // The hot look under the pointer.
  void DrawDisabledOff(CDC* dc) override { DrawStrip(dc, 3); }
  void OnMouseEnter(const CGPoint64& point) override;
  void OnMouseLeave(const CGPoint64& point) override;

 private:
  void DrawStrip(CDC* dc, int index);

  CGBitmap* stripImage_ = nullptr;
  CGBitmap* maskImage_ = nullptr;
};

class CGToggleButton : public CGButton {
  CG_CLASS(CGToggleButton, CGButton)

 public:
  // Frame style 1.
  CGToggleButton(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height, int on);
  CGToggleButton(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height, int frameStyle, int on);

  // Active: the pressed look when on, the normal one when off; otherwise the disabled looks.
  void Draw(CDC* dc) override;
  // Sets the state without repainting or firing.
  void SetValue(int value) override { on_ = value; }
  int GetValue(int* out) const override {
    *out = on_;
    return CG_VALUE_OK;
  }
  using CGButton::GetValue;
  using CGButton::SetValue;
  // The press shows the state the button would switch to, a drag out the current one.
  void OnLButtonDown(uint32_t flags, const CGPoint64& point) override;
  void OnLButtonUp(uint32_t flags, const CGPoint64& point) override;
  void OnMouseMove(uint32_t flags, const CGPoint64& point) override;
  // Switches the state and fires the value-changed event.
  void OnAction() override;
  // A stop of the Tab order under a root with keyboard navigation (check boxes, radio buttons),
  // when shown and enabled; Space switches it.
  bool IsFocusable() const override;
  CGPrimitive* FirstFocusable() override { return IsFocusable() ? this : nullptr; }
  CGPrimitive* LastFocusable() override { return IsFocusable() ? this : nullptr; }

  int IsOn() const { return on_; }
  void SetOn(int on) { on_ = on; }

 protected:
  int on_;
};

class CGTogIconButton : public CGToggleButton {
  CG_CLASS(CGTogIconButton, CGToggleButton)

 public:
  // A strip of up to four images (off, on, disabled off, disabled on), a caption to the right.
  CGTogIconButton(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height, int on,
                  COLORREF captionColor, int fontSize, const char16_t* caption, int imageMode, int iconWidth,
                  int iconHeight, int stripId, int maskId);

  // Stores the mode and the size; each nonzero id replaces its bitmap.
  void SetTogImages(int imageMode, int iconWidth, int iconHeight, int stripId, int maskId);

  void DrawNormal(CDC* dc) override { DrawLook(dc, 0); }
  void DrawPressed(CDC* dc) override { DrawLook(dc, 1); }
  void DrawDisabledOff(CDC* dc) override { DrawLook(dc, 2); }
  void DrawDisabledOn(CDC* dc) override { DrawLook(dc, 3); }
  void SetLogFont(const LOGFONTW& logFont) override;
  void SetText(const CString& text) override { caption_ = text; }
  void SetText(unsigned stringId) override { CGPrimitive::SetText(stringId); }
  void GetText(CString* out) const override { *out = caption_; }
  CGFont* GetFont() const override { return captionFont_; }
  // Fires "about to change", switches, shows the new look at once, then fires "changed".
  void OnAction() override;

  CGBitmap* GetStripImage() const { return stripImage_; }
  CGBitmap* GetMaskImage() const { return maskImage_; }
  COLORREF GetCaptionColor() const { return captionColor_; }
  int GetTogImageMode() const { return imageMode_; }
  int GetIconWidth() const { return iconWidth_; }
  int GetIconHeight() const { return iconHeight_; }

 private:
  // Look `k` of the strip (limited to its last image); none without images.
  void DrawLook(CDC* dc, int k);

  int imageMode_ = 0;
  int iconWidth_ = 0;
  int iconHeight_ = 0;
  CGBitmap* stripImage_ = nullptr;
  CGBitmap* maskImage_ = nullptr;
  CString caption_;
  CGFont* captionFont_;
  COLORREF captionColor_;
};

// Shown and enabled, under a root that has keyboard navigation: a stop of the Tab order.
bool CGIsKeyboardStop(const CGPrimitive* element);

// The strip image a look uses: min(n - 1, k) of a strip of n images, -1 (draw none) for a strip
// without images.
int CGStripLookIndex(int imageCount, int look);

}  // namespace ost
