// The skinned check boxes and radio buttons: the check (or radio) image in a square at the left
// and the caption beside it, in the skin's colours. Toggling, radio exclusivity, the press
// preview and the events are the framework buttons'. Image index: 0 off, 1 on, 2 off and
// disabled, 3 on and disabled (not limited to the strip's image count: the blit is clipped).
#pragma once

#include "ui/framework/Button.h"
#include "ui/framework/GroupBox.h"
#include "ui/skin/Skin.h"

namespace ost {

class CGSkTogIconButton : public CGTogIconButton {
  CG_CLASS(CGSkTogIconButton, CGTogIconButton)
  CG_SKIN_RECORD(SSkTogIconButtonSkin)

 public:
  // Image id 0: the skin's check image.
  using CGTogIconButton::CGTogIconButton;

  void DrawNormal(CDC* dc) override { DrawInRect(dc, CG_STATE_ACTIVE, 0); }
  void DrawPressed(CDC* dc) override { DrawInRect(dc, CG_STATE_ACTIVE, 1); }
  void DrawDisabledOff(CDC* dc) override { DrawInRect(dc, CG_STATE_VISIBLE, 0); }
  void DrawDisabledOn(CDC* dc) override { DrawInRect(dc, CG_STATE_VISIBLE, 1); }

  virtual void DrawSkin(CDC* dc, uint32_t state, const RECT& r, int on);
  // The image square (the height) and the caption's width, without a gap: measured in the
  // caption font when the root has a back buffer, else half the font height for every byte of
  // the caption in the program's code page.
  int64_t GetPreferredWidth() const;

 protected:
  // The check image of look `index` centred in `square`: the button's own strip when it has
  // one, else the skin's.
  void DrawCheckImage(CDC* dc, RECT square, int index);

 private:
  void DrawInRect(CDC* dc, uint32_t state, int on) {
    RECT r;
    GetRectInRoot(&r);
    DrawSkin(dc, state, r, on);
  }
};

// A check box drawn as "(" check image, caption, " )".
class CGSkParenthesesTogIconButton : public CGSkTogIconButton {
  CG_CLASS(CGSkParenthesesTogIconButton, CGSkTogIconButton)

 public:
  using CGSkTogIconButton::CGSkTogIconButton;
  void DrawSkin(CDC* dc, uint32_t state, const RECT& r, int on) override;
};

// A radio button; on, enabled and with a frame width it is framed by that many sunken rings.
class CGSkRadioIconButton : public CGRadioIconButton {
  CG_CLASS(CGSkRadioIconButton, CGRadioIconButton)
  CG_SKIN_RECORD(SSkRadioIconButtonSkin)

 public:
  using CGRadioIconButton::CGRadioIconButton;

  void DrawNormal(CDC* dc) override { DrawInRect(dc, CG_STATE_ACTIVE, 0); }
  void DrawPressed(CDC* dc) override { DrawInRect(dc, CG_STATE_ACTIVE, 1); }
  void DrawDisabledOff(CDC* dc) override { DrawInRect(dc, CG_STATE_VISIBLE, 0); }
  void DrawDisabledOn(CDC* dc) override { DrawInRect(dc, CG_STATE_VISIBLE, 1); }

  virtual void DrawSkin(CDC* dc, uint32_t state, const RECT& r, int on);

 private:
  void DrawInRect(CDC* dc, uint32_t state, int on) {
    RECT r;
    GetRectInRoot(&r);
    DrawSkin(dc, state, r, on);
  }
};

}  // namespace ost
