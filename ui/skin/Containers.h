// The skinned containers: the row/column arranger and group boxes that take their holder's
// background, the titled frames with a radio mark or a check box in the caption, and the tabbed
// page controllers with their pages. Arrangement, page selection, check and radio behaviour and
// events are the framework containers'.
#pragma once

#include "ui/framework/Group.h"
#include "ui/framework/GroupBox.h"
#include "ui/framework/PageController.h"
#include "ui/skin/Skin.h"

namespace ost {

// The group frame in the given colours: with style bit 0x10000 an etched frame of two rings of
// (style >> 1) & 0x7FFF pixels (sunken, then raised inside it), else a sunken frame of
// style & 0xFFFF pixels; filled first.
void CGSkDrawGroupFrame(CDC* dc, const RECT& r, uint32_t frameStyle, COLORREF fill, COLORREF light, COLORREF dark);

class CGSkRowColumn : public CGRowColumn {
  CG_CLASS(CGSkRowColumn, CGRowColumn)

 public:
  using CGRowColumn::CGRowColumn;
  // The parent's background inside a screen, else the group's own.
  COLORREF GetBackColor() const override;
  void Draw(CDC* dc) override;
};

class CGSkGroupBox : public CGGroupBox {
  CG_CLASS(CGSkGroupBox, CGGroupBox)
  CG_SKIN_RECORD(SSkGroupBoxSkin)

 public:
  // The caption colour comes from the skin (1 is passed on in its place).
  CGSkGroupBox(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height, COLORREF captionColor,
               COLORREF backColor, int fontSize, unsigned captionId)
      : CGGroupBox(parent, id, state, x, y, width, height, 1, backColor, fontSize, captionId) {}
  CGSkGroupBox(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height, COLORREF captionColor,
               COLORREF backColor, int fontSize, const CString& caption)
      : CGGroupBox(parent, id, state, x, y, width, height, 1, backColor, fontSize, caption) {}
  COLORREF GetBackColor() const override;
  // The frame's border patches below half the caption height, cut by a band behind the caption.
  void Draw(CDC* dc) override;
};

// What the radio and the toggle group box draw: the frame, a band over its top line holding the
// mark (frame = on + 2 when disabled) and the caption.
void CGSkDrawMarkedGroupBox(CDC* dc, CGGroupBox* box, const RECT& r, bool enabled, int on, const SSkinFrame& frame,
                            const CGSkinImageBitmaps& frameBitmaps, const SSkinImage& mark,
                            const CGSkinImageBitmaps& markBitmaps, COLORREF textColor, COLORREF disabledTextColor);

class CGSkRadioGroupBox : public CGRadioGroupBox {
  CG_CLASS(CGSkRadioGroupBox, CGRadioGroupBox)
  CG_SKIN_RECORD(SSkRadioGroupBoxSkin)

 public:
  using CGRadioGroupBox::CGRadioGroupBox;
  void Draw(CDC* dc) override;
};

class CGSkTogGroupBox : public CGTogGroupBox {
  CG_CLASS(CGSkTogGroupBox, CGTogGroupBox)
  CG_SKIN_RECORD(SSkTogGroupBoxSkin)

 public:
  using CGTogGroupBox::CGTogGroupBox;
  void Draw(CDC* dc) override;
  virtual void DrawUnchecked(CDC* dc) { DrawLook(dc, CG_STATE_ACTIVE, 0); }
  virtual void DrawChecked(CDC* dc) { DrawLook(dc, CG_STATE_ACTIVE, 1); }
  virtual void DrawDisabledUnchecked(CDC* dc) { DrawLook(dc, CG_STATE_VISIBLE, 0); }
  virtual void DrawDisabledChecked(CDC* dc) { DrawLook(dc, CG_STATE_VISIBLE, 1); }
  // The press preview and the look after a release outside: the whole box in that look.
  void RedrawLamp(CDC* dc, int lampOn) override { lampOn ? DrawChecked(dc) : DrawUnchecked(dc); }

 private:
  void DrawLook(CDC* dc, uint32_t state, int on);
};

class CGSkTabPage : public CGTabPage {
  CG_CLASS(CGSkTabPage, CGTabPage)
  CG_SKIN_RECORD(SSkTabPageSkin)

 public:
  using CGTabPage::CGTabPage;
  // PageColor (DisabledPageColor unless enabled along the path) when the page is filled with a
  // colour of its own or has no element parent; else the parent's background.
  COLORREF GetBackColor() const override;
  // The body, then its own tab selected.
  void Draw(CDC* dc) override;
  virtual void DrawTab(CDC* dc, uint32_t state, int selected);
  // The caption centred in the tab; too wide (with the shadow offset), cut to the tab's width
  // less 6 and followed by three dots. The selected tab's caption has a shadow copy.
  virtual void DrawTabText(CDC* dc, uint32_t state, int selected, const RECT& r, CGFont* font, const CString& text);
  virtual void DrawPageFrame(CDC* dc, uint32_t state);
  using CGTabPage::DrawTab;
};

// The first shown tab after a fast step right over `count` shown pages: nothing when the last tab
// already fits the tab area; else k = area / last tab width tabs fit, and the index goes to
// count - k when fewer than k + 10 tabs follow it, else forward by 10; a last tab of width 0 or
// less moves by 10. Kept within 0 and count - 1.
int CGSkFastRightIndex(int count, int index, int areaWidth, int lastTabX, int lastTabWidth, int firstTabX);

class CGSkPageController : public CGPageController {
  CG_CLASS(CGSkPageController, CGPageController)
  CG_SKIN_STATE(SSkPageControllerSkin)
  // Hands the buttons to the skinned tab buttons.
  static void SetSkin(const SSkPageControllerSkin& record);

 public:
  using CGPageController::CGPageController;
  // The group frame, then the shown tabs unselected from the first one in view.
  void Draw(CDC* dc) override;
  // The pages, the row of tabs, and the buttons centred in the tab band at the right.
  void Layout() override;
  // The skinned left and right tab buttons, repeating every 150 ms.
  void CreateScrollButtons(int frameStyle) override;

 protected:
  // The layout of both skinned controllers with `buttons` buttons at the right end.
  void LayoutWith(int buttons, int extraTabWidth);
};

class CGSkPageFastController : public CGSkPageController {
  CG_CLASS(CGSkPageFastController, CGPageController)
  CG_SKIN_STATE(SSkPageFastControllerSkin)
  static void SetSkin(const SSkPageFastControllerSkin& record);

 public:
  using CGSkPageController::CGSkPageController;
  void Layout() override;
  // The four buttons: left, fast left, fast right, right.
  void CreateScrollButtons(int frameStyle) override;
  // The fast steps: back by 10, and forward as CGSkFastRightIndex says; then repainted.
  void FastLeft(CGPrimitive* button);
  void FastRight(CGPrimitive* button);
  CGPrimitive* GetFastLeftButton() const { return extraElement1_; }
  CGPrimitive* GetFastRightButton() const { return extraElement2_; }

 private:
  void RepaintAfterStep(CGPrimitive* button);
};

// The panel of skinned screens: always filled with its holder's background (its own colour
// only without an element parent), with a sunken or etched frame in shades of that colour.
class CGSkGroup : public CGGroup {
  CG_CLASS(CGSkGroup, CGGroup)

 public:
  using CGGroup::CGGroup;
  COLORREF GetBackColor() const override;
  void Draw(CDC* dc) override;
};

// A radio box with the look of CGSkGroup.
class CGSkRadioBox : public CGRadioBox {
  CG_CLASS(CGSkRadioBox, CGRadioBox)

 public:
  using CGRadioBox::CGRadioBox;
  COLORREF GetBackColor() const override;
  void Draw(CDC* dc) override;
};

}  // namespace ost
