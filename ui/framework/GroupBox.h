// Grouping and one-of-many widgets.
//
// CGGroupBox: a container with an etched frame and a caption set into the frame's top line; its
// first child is its content, laid out inside the frame. CGRadioGroupBox puts a radio mark
// before the caption: inside a CGRadioBox, the selected one has its content enabled and the
// others keep theirs visible but disabled; a press anywhere in an unselected one selects it.
// CGTogGroupBox puts a lamp before the caption: clicking the caption band switches it, and with
// it its content between enabled and disabled.
//
// CGRadioBox: a row/column container that holds the index of its selected child and tells
// every child whether it is the selected one (SetValue (int) 1 or 0); members read the index
// when they are made, so they are made in their final order after the box. CGRadioButton: a
// two-state button that selects itself in its radio box instead of toggling.
// CGRadioIconButton: a radio button drawn from a strip of images (off, on, disabled off,
// disabled on) with an optional caption right of the icon.
//
// A member that changes the selection fires the value-changed event on the radio box; a toggle
// group box fires it on itself. UI thread only.
#pragma once

#include <cstdint>

#include "platform/CString.h"
#include "ui/framework/Button.h"
#include "ui/framework/Group.h"

namespace ost {

class CGBitmap;

class CGGroupBox : public CGGroup {
  CG_CLASS(CGGroupBox, CGGroup)

 public:
  CGGroupBox(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height, COLORREF captionColor,
             COLORREF backColor, int fontSize, unsigned captionId);
  CGGroupBox(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height, COLORREF captionColor,
             COLORREF backColor, int fontSize, const CString& caption);

  void Draw(CDC* dc) override;
  // The first child inside the frame, below the caption.
  void Layout() override;
  CGFont* GetFont() const override { return captionFont_; }
  void SetLogFont(const LOGFONTW& logFont) override;
  void SetText(const CString& text) override { caption_ = text; }
  using CGGroup::SetText;
  void GetText(CString* out) const override { *out = caption_; }
  // The text in a band as wide as it and 6 pixels, filled with the background so that the frame
  // line stops short of it; engraved while the box is not shown and enabled.
  virtual void DrawCaption(CDC* dc, const RECT& r, CGFont* font, const CString& text);

 protected:
  int CaptionHeight() const { return CGFont::GetHeight(captionFont_); }
  // The etched frame; answers the inner frame rectangle.
  RECT DrawFrame(CDC* dc);
  // The 12 x 12 square of a mark on the frame's top line, from the inner frame rectangle.
  static RECT MarkSquare(const RECT& frame) {
    return RECT{frame.left + 6, frame.top - 6, frame.left + 18, frame.top + 6};
  }
  // The inner frame rectangle of the box in root coordinates.
  RECT InnerFrame() const;
  // The mark square and the frame line 3 pixels beside it, filled with the background.
  void ClearMark(CDC* dc, const RECT& mark);
  // Shows or hides the content's input: state 3 or 1 of the first child.
  void EnableContent(int enabled);
  const CString& Caption() const { return caption_; }
  COLORREF CaptionColor() const { return captionColor_; }

 private:
  CGFont* captionFont_;
  CString caption_;
  COLORREF captionColor_;
};

class CGRadioGroupBox : public CGGroupBox {
  CG_CLASS(CGRadioGroupBox, CGGroupBox)

 public:
  CGRadioGroupBox(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height, COLORREF captionColor,
                  COLORREF backColor, int fontSize, unsigned captionId, int selected);
  CGRadioGroupBox(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height, COLORREF captionColor,
                  COLORREF backColor, int fontSize, const CString& caption, int selected);

  void Draw(CDC* dc) override;
  // Stores the flag; the content is enabled for a nonzero one, disabled (still shown) for 0.
  void SetValue(int value) override;
  using CGGroupBox::SetValue;
  int GetValue(int* out) const override;
  using CGGroupBox::GetValue;
  // An unselected box is selected on the press (anywhere in it); the press then goes on to the
  // child under it.
  void OnLButtonDown(uint32_t flags, const CGPoint64& point) override;
  void OnLButtonUp(uint32_t flags, const CGPoint64& point) override { CGGroupBox::OnLButtonUp(flags, point); }
  void OnLButtonDblClk(uint32_t flags, const CGPoint64& point) override { CGGroupBox::OnLButtonDblClk(flags, point); }
  void OnMouseMove(uint32_t flags, const CGPoint64& point) override { CGGroupBox::OnMouseMove(flags, point); }
  // Selects this box in its radio box, repaints the radio box and fires its value-changed event.
  void OnAction() override;
  void RedrawRadioMark(CDC* dc, int selected);

 private:
  int selected_;
};

class CGTogGroupBox : public CGGroupBox {
  CG_CLASS(CGTogGroupBox, CGGroupBox)

 public:
  CGTogGroupBox(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height, COLORREF captionColor,
                COLORREF backColor, int fontSize, unsigned captionId, int lampOn);
  CGTogGroupBox(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height, COLORREF captionColor,
                COLORREF backColor, int fontSize, const CString& caption, int lampOn);

  void Draw(CDC* dc) override;
  void SetValue(int value) override;
  using CGGroupBox::SetValue;
  int GetValue(int* out) const override;
  using CGGroupBox::GetValue;
  // A press in the caption band previews the new lamp; a release over the box switches it.
  void OnLButtonDown(uint32_t flags, const CGPoint64& point) override;
  void OnLButtonUp(uint32_t flags, const CGPoint64& point) override;
  void OnLButtonDblClk(uint32_t flags, const CGPoint64& point) override;
  void OnMouseMove(uint32_t flags, const CGPoint64& point) override;
  // Switches the lamp and the content, repaints, fires the value-changed event.
  void OnAction() override;
  // The mark of the press preview and of a release outside; skinned boxes draw their own look.
  virtual void RedrawLamp(CDC* dc, int lampOn);

 private:
  bool InCaptionBand(const CGPoint64& point) const;

  int lampOn_;
  int captionPressed_ = 0;
};

class CGRadioBox : public CGRowColumn {
  CG_CLASS(CGRadioBox, CGRowColumn)

 public:
  CGRadioBox(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height, uint32_t frameStyle,
             int filled, COLORREF backColor, int layoutKind, uint32_t layoutFlags, int selectedIndex);

  // Every child 0, then the child at the index (when there is one) 1; the index is kept even
  // without such a child. No redraw, no event.
  void SetValue(int index) override;
  using CGRowColumn::SetValue;
  int GetValue(int* out) const override;
  using CGRowColumn::GetValue;
  void ClearAll();

 private:
  int selectedIndex_;
};

class CGRadioButton : public CGToggleButton {
  CG_CLASS(CGRadioButton, CGToggleButton)

 public:
  // Off; inside a radio box on exactly when the box's index is this button's.
  CGRadioButton(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height, int frameStyle);

  // In a radio box: selects this button there, repaints the box, and fires its value-changed
  // event when the selection changed. Elsewhere the plain toggle.
  void OnAction() override;
  // A radio box is one stop of the Tab order: its selected button, or its first shown and
  // enabled one while none of those is selected.
  bool IsFocusable() const override;
  // The arrow keys select the previous (left, up) or next (right, down) shown and enabled button
  // of the radio box, wrapping, which takes the focus; Space selects this one.
  bool OnFocusKey(uint32_t key) override;
};

class CGRadioIconButton : public CGRadioButton {
  CG_CLASS(CGRadioIconButton, CGRadioButton)

 public:
  // `imageCount` images of iconWidth x iconHeight in one strip (only the low four bits count); a
  // bitmap id of 0 leaves the image or the mask null; a null caption is none.
  CGRadioIconButton(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height, int frameStyle,
                    COLORREF captionColor, int fontSize, const char16_t* caption, int imageCount, int iconWidth,
                    int iconHeight, int imageId, int maskId);
  // The same with frame style 0.
  CGRadioIconButton(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height, COLORREF captionColor,
                    int fontSize, const char16_t* caption, int imageCount, int iconWidth, int iconHeight, int imageId,
                    int maskId);

  // The parent's, or black without an element parent.
  COLORREF GetBackColor() const override;
  void SetLogFont(const LOGFONTW& logFont) override;
  void SetText(const CString& text) override { caption_ = text; }
  using CGRadioButton::SetText;
  void DrawNormal(CDC* dc) override { DrawFace(dc, 0, false); }
  void DrawPressed(CDC* dc) override { DrawFace(dc, 1, true); }
  void DrawDisabledOff(CDC* dc) override { DrawFace(dc, 2, false); }
  void DrawDisabledOn(CDC* dc) override { DrawFace(dc, 3, false); }
  // Left-aligned; engraved while the button is not shown and enabled.
  virtual void DrawCaption(CDC* dc, const RECT& r);

  CGBitmap* GetImage() const { return image_; }
  CGBitmap* GetMask() const { return mask_; }
  int GetImageCount() const { return imageCount_; }
  int GetIconWidth() const { return iconWidth_; }
  int GetIconHeight() const { return iconHeight_; }
  const CString& GetCaption() const { return caption_; }
  CGFont* GetCaptionFont() const { return captionFont_; }

 private:
  // Image min(look, n - 1) of the strip (none without images), with a sunken frame when asked.
  void DrawFace(CDC* dc, int look, bool sunken);

  int imageCount_;
  int iconWidth_;
  int iconHeight_;
  CGBitmap* image_;
  CGBitmap* mask_;
  CString caption_;
  CGFont* captionFont_;
  COLORREF captionColor_;
};

}  // namespace ost
