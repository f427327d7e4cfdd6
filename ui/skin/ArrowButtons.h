// The skinned arrow buttons: the scroll-bar arrows (square and thin), their variants that leave
// the area around the image unpainted, the volume buttons and the page controllers' tab
// buttons. Each draws its SSkinButton: the frame and the arrow strip with index 0 normal,
// 1 disabled, 2 pressed; the pressed face stays while the button is held, wherever the pointer
// is. They act at the press and repeat on the framework's shared timer while held (scroll
// arrows every 50 ms, volume buttons 100 ms, tab buttons at the interval they are made with).
#pragma once

#include "ui/framework/Button.h"
#include "ui/framework/Digital.h"
#include "ui/framework/Scroll.h"
#include "ui/skin/Skin.h"

namespace ost {

// The face of a skinned arrow button over the element's rectangle, clipped to its visible
// part: the background first when `fill`, the frame, then the arrow centred (in the rectangle
// moved right by `arrowShift` at its left edge).
void CGSkDrawArrowFace(CDC* dc, CGPrimitive* button, const CGSkinState<SSkinButton>& skin, uint32_t state, bool pressed,
                       bool fill, int arrowShift = 0);

// A scroll arrow of `Base` (left, right, up or down) drawn from the class's skin.
#define CG_SK_SCROLL_ARROW(Name, Base)                                                                                \
  class Name : public Base {                                                                                          \
    CG_CLASS(Name, Base)                                                                                              \
    CG_SKIN_RECORD(SSkinButton)                                                                                       \
                                                                                                                      \
   public:                                                                                                            \
    using Base::Base;                                                                                                 \
    void DrawNormal(CDC* dc) override { CGSkDrawArrowFace(dc, this, SkinState(), GetEffectiveState(), false, true); } \
    void DrawPressed(CDC* dc) override { CGSkDrawArrowFace(dc, this, SkinState(), CG_STATE_ACTIVE, true, true); }     \
  };

CG_SK_SCROLL_ARROW(CGSkScrollLeftButton, CGScrollLeftButton)
CG_SK_SCROLL_ARROW(CGSkScrollRightButton, CGScrollRightButton)
CG_SK_SCROLL_ARROW(CGSkScrollUpButton, CGScrollUpButton)
CG_SK_SCROLL_ARROW(CGSkScrollDownButton, CGScrollDownButton)
CG_SK_SCROLL_ARROW(CGSkThinScrollLeftButton, CGScrollLeftButton)
CG_SK_SCROLL_ARROW(CGSkThinScrollRightButton, CGScrollRightButton)
CG_SK_SCROLL_ARROW(CGSkThinScrollUpButton, CGScrollUpButton)
CG_SK_SCROLL_ARROW(CGSkThinScrollDownButton, CGScrollDownButton)

#undef CG_SK_SCROLL_ARROW

// The variants without a background: they draw their base's skin and leave the rest of their
// rectangle as the transparent scroll bar painted it.
#define CG_SK_BARE_ARROW(Name, Base)                                                \
  class Name : public Base {                                                        \
    CG_CLASS(Name, Base)                                                            \
                                                                                    \
   public:                                                                          \
    using Base::Base;                                                               \
    void DrawNormal(CDC* dc) override { DrawSkin(dc, GetEffectiveState(), false); } \
    void DrawPressed(CDC* dc) override { DrawSkin(dc, CG_STATE_ACTIVE, true); }     \
    virtual void DrawSkin(CDC* dc, uint32_t state, bool pressed) {                  \
      CGSkDrawArrowFace(dc, this, Base::SkinState(), state, pressed, false);        \
    }                                                                               \
  };

CG_SK_BARE_ARROW(CGSkScrollLeftButtonEx, CGSkScrollLeftButton)
CG_SK_BARE_ARROW(CGSkScrollRightButtonEx, CGSkScrollRightButton)
CG_SK_BARE_ARROW(CGSkTransparentScrollUpBtn, CGSkScrollUpButton)
CG_SK_BARE_ARROW(CGSkTransparentScrollDownBtn, CGSkScrollDownButton)

#undef CG_SK_BARE_ARROW

class CGSkVolumeUpButton : public CGVolumeUpButton {
  CG_CLASS(CGSkVolumeUpButton, CGVolumeUpButton)
  CG_SKIN_RECORD(SSkinButton)

 public:
  using CGVolumeUpButton::CGVolumeUpButton;
  void DrawNormal(CDC* dc) override { DrawSkin(dc, GetEffectiveState(), false); }
  void DrawPressed(CDC* dc) override { DrawSkin(dc, CG_STATE_ACTIVE, true); }
  virtual void DrawSkin(CDC* dc, uint32_t state, bool pressed) {
    CGSkDrawArrowFace(dc, this, SkinState(), state, pressed, true);
  }
};

class CGSkVolumeDownButton : public CGVolumeDownButton {
  CG_CLASS(CGSkVolumeDownButton, CGVolumeDownButton)
  CG_SKIN_RECORD(SSkinButton)

 public:
  using CGVolumeDownButton::CGVolumeDownButton;
  void DrawNormal(CDC* dc) override { DrawSkin(dc, GetEffectiveState(), false); }
  void DrawPressed(CDC* dc) override { DrawSkin(dc, CG_STATE_ACTIVE, true); }
  virtual void DrawSkin(CDC* dc, uint32_t state, bool pressed) {
    CGSkDrawArrowFace(dc, this, SkinState(), state, pressed, true);
  }
};

// The base of the page controllers' tab buttons: a repeating button whose action is the click
// event; it draws nothing of its own.
class CGSkTabButton : public CGButton {
  CG_CLASS(CGSkTabButton, CGButton)

 public:
  CGSkTabButton(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height, int frameStyle,
                int repeatIntervalMs)
      : CGButton(parent, id, state, x, y, width, height, frameStyle), repeatInterval_(repeatIntervalMs) {}

  int GetRepeatInterval() const { return repeatInterval_; }
  void Draw(CDC* dc) override { DrawHeldLook(dc); }
  void OnLButtonDown(uint32_t flags, const CGPoint64& point) override {
    PressRepeating(flags, point, static_cast<uint32_t>(repeatInterval_ > 0 ? repeatInterval_ : 0));
  }
  void OnLButtonUp(uint32_t flags, const CGPoint64& point) override { ReleaseRepeating(); }
  void OnMouseMove(uint32_t flags, const CGPoint64& point) override {}
  void OnTimer(int id) override { RepeatTick(id); }

 private:
  int repeatInterval_;
};

#define CG_SK_TAB_ARROW(Name, Shift)                                                      \
  class Name : public CGSkTabButton {                                                     \
    CG_CLASS(Name, CGSkTabButton)                                                         \
    CG_SKIN_RECORD(SSkinButton)                                                           \
                                                                                          \
   public:                                                                                \
    using CGSkTabButton::CGSkTabButton;                                                   \
    void DrawNormal(CDC* dc) override {                                                   \
      CGSkDrawArrowFace(dc, this, SkinState(), GetEffectiveState(), false, false, Shift); \
    }                                                                                     \
    void DrawPressed(CDC* dc) override {                                                  \
      CGSkDrawArrowFace(dc, this, SkinState(), CG_STATE_ACTIVE, true, false, Shift);      \
    }                                                                                     \
  };

CG_SK_TAB_ARROW(CGSkTabButtonLeft, 0)
CG_SK_TAB_ARROW(CGSkTabButtonRight, 0)
CG_SK_TAB_ARROW(CGSkFastTabButtonLeft, 0)
// Its arrow is centred one pixel further right.
CG_SK_TAB_ARROW(CGSkFastTabButtonRight, 1)

#undef CG_SK_TAB_ARROW

}  // namespace ost
