// The skinned push and icon buttons: a nine-patch face from the skin strip (0 normal,
// 1 disabled, 2 pressed, 3 under the pointer), a caption with a one-colour shadow copy, and the
// hover look while the pointer is over the button. Pressing, dragging and the click are the
// framework button's; the hover face is drawn by DrawDisabledOff, the button's third look.
#pragma once

#include <memory>

#include "platform/gdi/GdiObjects.h"
#include "ui/framework/Button.h"
#include "ui/skin/Skin.h"

namespace ost {

// The choice of face and the hover feedback shared by the skinned buttons.
template <class Base>
class CGSkHoverFaces : public Base {
 public:
  using Base::Base;

  // Pressed while held with the pointer over it; the hover face while shown and enabled, its
  // parent's hovered child and not its pressed child; else the normal face.
  void Draw(CDC* dc) override {
    if (this->IsPressedNow()) {
      this->DrawPressed(dc);
    } else if (IsHovered()) {
      this->DrawDisabledOff(dc);
    } else {
      this->DrawNormal(dc);
    }
  }
  void OnMouseEnter(const CGPoint64& point) override {
    Base::OnMouseEnter(point);
    if (this->IsActive()) this->ShowInBackBuffer(&CGButton::DrawDisabledOff);
  }
  void OnMouseLeave(const CGPoint64& point) override {
    Base::OnMouseLeave(point);
    if (this->IsActive()) this->ShowInBackBuffer(&CGButton::DrawNormal);
  }
  // Inside: the hover face, then the click; outside: the normal face and nothing fired.
  void OnLButtonUp(uint32_t flags, const CGPoint64& point) override {
    if (!this->IsActive()) return;
    if (this->HitTest(point, CG_STATE_VISIBLE)) {
      this->ShowInBackBuffer(&CGButton::DrawDisabledOff);
      this->OnAction();
    } else {
      this->ShowInBackBuffer(&CGButton::DrawNormal);
    }
  }

 protected:
  bool IsHovered() const {
    if (!this->IsActive()) return false;
    const auto* parent = CGCast<CGPrimitive>(this->GetParent());
    return parent && parent->GetPressedChild() != this && parent->GetHoverChild() == this;
  }
};

// The face index of a look: 0 normal (1 when not enabled), 2 pressed, 3 hover.
enum class CGSkLook { normal, pressed, hover };

class CGSkPushButton : public CGSkHoverFaces<CGPushButton> {
  CG_CLASS(CGSkPushButton, CGPushButton)
  CG_SKIN_STATE(SSkPushButtonSkin)
  // Copies the record, resolves its images and forgets the faces drawn with the old ones.
  static void SetSkin(const SSkPushButtonSkin& record);
  // The number of faces kept, and forgetting them (with the skin reset).
  static size_t CachedFaceCount();
  static void ForgetFaces();

 public:
  using CGSkHoverFaces<CGPushButton>::CGSkHoverFaces;

  void DrawNormal(CDC* dc) override { DrawLook(dc, CGSkLook::normal); }
  void DrawPressed(CDC* dc) override { DrawLook(dc, CGSkLook::pressed); }
  void DrawDisabledOff(CDC* dc) override { DrawLook(dc, CGSkLook::hover); }

 private:
  void DrawLook(CDC* dc, CGSkLook look);
};

// A push button carrying a value, -1 until one is set.
class CGSkValueButton : public CGSkPushButton {
  CG_CLASS(CGSkValueButton, CGSkPushButton)

 public:
  using CGSkPushButton::CGSkPushButton;
  void SetValue(int value) override { value_ = value; }
  using CGSkPushButton::SetValue;
  int GetValue(int* out) const override {
    *out = value_;
    return CG_VALUE_OK;
  }
  using CGSkPushButton::GetValue;

 private:
  int value_ = -1;
};

class CGSkIconButton : public CGSkHoverFaces<CGIconButton> {
  CG_CLASS(CGSkIconButton, CGIconButton)
  CG_SKIN_RECORD(SSkIconButtonSkin)

 public:
  using CGSkHoverFaces<CGIconButton>::CGSkHoverFaces;

  void DrawNormal(CDC* dc) override { DrawSkin(dc, GetEffectiveState(), 0, 0); }
  void DrawPressed(CDC* dc) override { DrawSkin(dc, CG_STATE_ACTIVE, 1, 0); }
  void DrawDisabledOff(CDC* dc) override { DrawSkin(dc, CG_STATE_ACTIVE, 0, 1); }
  // The icon button's flat-button hover images are not used: the skinned face shows the hover.
  void OnMouseEnter(const CGPoint64& point) override;
  void OnMouseLeave(const CGPoint64& point) override;

  // The whole face for the state bits and looks: background, face, icon.
  virtual void DrawSkin(CDC* dc, uint32_t state, int pressed, int hover);

 protected:
  // Fills the rectangle with the parent's background and draws the face of the look.
  void DrawFaceOf(CDC* dc, const SSkinFrame& face, const CGSkinImageBitmaps& bitmaps, uint32_t state, int pressed,
                  int hover);
};

// The icon is the shape of its mask in the skin's tint colour.
class CGSkColorizeIconBtn : public CGSkIconButton {
  CG_CLASS(CGSkColorizeIconBtn, CGSkIconButton)
  CG_SKIN_RECORD(SSkColorizeIconBtnSkin)

 public:
  CGSkColorizeIconBtn(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height, int frameStyle,
                      int imageMode, int iconWidth, int iconHeight, int maskId)
      : CGSkIconButton(parent, id, state, x, y, width, height, frameStyle, imageMode, iconWidth, iconHeight, 0,
                       maskId) {}
  ~CGSkColorizeIconBtn() override;
  void DrawSkin(CDC* dc, uint32_t state, int pressed, int hover) override;

 private:
  std::unique_ptr<CBitmap> tint_;
};

// The whole face is one skin strip drawn centred through its mask, over the parent's
// background.
class CGSkHideButton : public CGSkIconButton {
  CG_CLASS(CGSkHideButton, CGSkIconButton)
  CG_SKIN_RECORD(SSkHideButtonSkin)

 public:
  using CGSkIconButton::CGSkIconButton;
  void DrawSkin(CDC* dc, uint32_t state, int pressed, int hover) override;
};

// As the hide button, without filling the background first.
class CGSkShowButton : public CGSkIconButton {
  CG_CLASS(CGSkShowButton, CGSkIconButton)
  CG_SKIN_RECORD(SSkShowButtonSkin)

 public:
  using CGSkIconButton::CGSkIconButton;
  void DrawSkin(CDC* dc, uint32_t state, int pressed, int hover) override;
};

}  // namespace ost
