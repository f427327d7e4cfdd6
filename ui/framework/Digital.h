// Digital displays: a read-only signed 32-bit or 64-bit integer in a sunken well, and digital
// volumes, the same displays with two small arrow buttons at their right edge that step the
// value by one within limits (0 and 100 by default), repeating every 100 ms while held. A volume
// fires the value-changed event after a step changed its value; a step at a limit changes,
// repaints and fires nothing.
//
// State bit 4 hides the value (the well is still drawn). Setters never repaint or fire. UI
// thread only.
#pragma once

#include <cstdint>
#include <utility>

#include "platform/CString.h"
#include "platform/LogFont.h"
#include "ui/framework/Button.h"

namespace ost {

// What the 32-bit and the 64-bit display share: their colours, font, well and text. Not a
// framework class of its own: each display's class record names CGPrimitive as its base.
template <class Value>
class CGDigitalDisplay : public CGPrimitive {
 public:
  // The well: the fill from the parent's background, the frame its dark and light variants.
  CGDigitalDisplay(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height, int frameWidth,
                   int alignment, COLORREF textColor, int fontSize, Value value);
  CGDigitalDisplay(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height, int frameWidth,
                   int alignment, COLORREF textColor, COLORREF fillColor, COLORREF topLeftColor,
                   COLORREF bottomRightColor, int fontSize, Value value);

  // The well, and the value in it unless state bit 4 hides it.
  void Draw(CDC* dc) override;
  void SetLogFont(const LOGFONTW& logFont) override;
  CGFont* GetFont() const override { return font_; }
  // The leading decimal integer of the text (0 without one), saturated, through SetValue.
  void SetEditText(const CString& text) override;
  // The decimal text of the value.
  void GetEditText(CString* out) const override;
  // The four edges in black and the value right-aligned in the print font.
  void PrintDraw(CDC* dc, CPrintInfo* info) override;

  Value GetDisplayedValue() const { return value_; }
  COLORREF GetTextColor() const { return textColor_; }
  COLORREF GetFillColor() const { return fillColor_; }
  int GetAlignment() const { return alignment_; }
  int GetFrameWidth() const { return frameWidth_; }
  int GetFontSize() const { return fontSize_; }
  CGFont* GetPrintFont() const { return printFont_; }

 protected:
  void DrawWell(CDC* dc, int rings, COLORREF fill, COLORREF topLeft, COLORREF bottomRight);

  COLORREF textColor_;
  COLORREF fillColor_;
  COLORREF topLeftColor_;
  COLORREF bottomRightColor_;
  int alignment_;
  int frameWidth_;
  Value value_;
  int fontSize_;
  CGFont* font_;
  LOGFONTW printLogFont_{};
  CGFont* printFont_ = nullptr;
};

extern template class CGDigitalDisplay<int32_t>;
extern template class CGDigitalDisplay<int64_t>;

class CGIntDigital : public CGDigitalDisplay<int32_t> {
  CG_CLASS(CGIntDigital, CGPrimitive)

 public:
  // White digits, right-aligned, one ring.
  CGIntDigital(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height, int value, int fontSize);
  using CGDigitalDisplay::CGDigitalDisplay;

  // The low 32 bits.
  void SetValue(int64_t value) override { SetValue(static_cast<int>(static_cast<uint32_t>(value))); }
  void SetValue(int value) override { value_ = value; }
  using CGDigitalDisplay::SetValue;
  int GetValue(int64_t* out) const override;
  int GetValue(int* out) const override;
  using CGDigitalDisplay::GetValue;
};

class CGInt64Digital : public CGDigitalDisplay<int64_t> {
  CG_CLASS(CGInt64Digital, CGPrimitive)

 public:
  CGInt64Digital(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height, int64_t value,
                 int fontSize);
  using CGDigitalDisplay::CGDigitalDisplay;

  void SetValue(int64_t value) override { value_ = value; }
  // Sign-extended.
  void SetValue(int value) override { SetValue(static_cast<int64_t>(value)); }
  using CGDigitalDisplay::SetValue;
  int GetValue(int64_t* out) const override;
  // The low 32 bits.
  int GetValue(int* out) const override;
  using CGDigitalDisplay::GetValue;
};

// What the two volumes share: their buttons, limits, layout and clamping. Not a framework class
// of its own: each volume's class record names its display as its base.
template <class Display, class Value>
class CGVolumeOf : public Display {
 public:
  // The up button at the top right, the down button below it (both must exist).
  void Layout() override;
  // Clamped into the limits (the lower first, so crossed limits give the upper).
  void SetValue(Value value) override;
  using Display::SetValue;
  void SetRange(Value lower, Value upper) override;
  using Display::SetRange;

  CGPrimitive* GetDownButton() const { return downButton_; }
  CGPrimitive* GetUpButton() const { return upButton_; }
  Value GetLowerLimit() const { return lowerLimit_; }
  Value GetUpperLimit() const { return upperLimit_; }

 protected:
  // The display's construction, then the down and the up button.
  template <class... Args>
  explicit CGVolumeOf(Args&&... args) : Display(std::forward<Args>(args)...) {
    MakeButtons();
  }
  // Puts other buttons in the places of the two (the old ones are the caller's to delete).
  void ReplaceButtons(CGPrimitive* down, CGPrimitive* up) {
    downButton_ = down;
    upButton_ = up;
  }
  // The well, and the value right-aligned left of the up button, grey when not enabled.
  void DrawVolume(CDC* dc, int rings, COLORREF fill, COLORREF topLeft, COLORREF bottomRight, COLORREF text);

 private:
  void MakeButtons();

  CGPrimitive* downButton_ = nullptr;
  CGPrimitive* upButton_ = nullptr;
  Value lowerLimit_ = 0;
  Value upperLimit_ = 100;
};

extern template class CGVolumeOf<CGIntDigital, int32_t>;
extern template class CGVolumeOf<CGInt64Digital, int64_t>;

class CGDigitalVolume : public CGVolumeOf<CGIntDigital, int32_t> {
  CG_CLASS(CGDigitalVolume, CGIntDigital)

 public:
  // Value 0 in the base font size, limits 0 and 100, then the down and the up button.
  CGDigitalVolume(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height);

  // A dark well with white digits, whatever the colour fields hold.
  void Draw(CDC* dc) override;
};

class CGDigitalVolume64 : public CGVolumeOf<CGInt64Digital, int64_t> {
  CG_CLASS(CGDigitalVolume64, CGInt64Digital)

 public:
  // White digits on dark grey, black above and left, light grey below and right.
  CGDigitalVolume64(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height);
  CGDigitalVolume64(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height, COLORREF textColor,
                    COLORREF fillColor, COLORREF topLeftColor, COLORREF bottomRightColor);

  // The well and the digits in the volume's own colours.
  void Draw(CDC* dc) override;
};

// The arrow buttons of the volumes: a step at the press, then every 100 ms while held.
class CGVolumeButton : public CGButton {
  CG_CLASS(CGVolumeButton, CGButton)

 public:
  // At an empty rectangle with one ring (a volume's layout places it).
  CGVolumeButton(CGCore* parent, int id, uint32_t state);

  void Draw(CDC* dc) override { DrawHeldLook(dc); }
  void OnLButtonDown(uint32_t flags, const CGPoint64& point) override;
  void OnLButtonUp(uint32_t flags, const CGPoint64& point) override { ReleaseRepeating(); }
  void OnMouseMove(uint32_t flags, const CGPoint64& point) override {}
  void OnTimer(int id) override { RepeatTick(id); }

 protected:
  // The raised or sunken face with the arrow pointing up or down.
  void DrawArrowFace(CDC* dc, bool up, bool pressed);
  // Steps a volume parent by `delta`; repaints and fires its value-changed event when the value
  // changed.
  void Step(int delta);
};

class CGVolumeUpButton : public CGVolumeButton {
  CG_CLASS(CGVolumeUpButton, CGVolumeButton)

 public:
  using CGVolumeButton::CGVolumeButton;
  void DrawNormal(CDC* dc) override { DrawArrowFace(dc, true, false); }
  void DrawPressed(CDC* dc) override { DrawArrowFace(dc, true, true); }
  void OnAction() override { Step(1); }
};

class CGVolumeDownButton : public CGVolumeButton {
  CG_CLASS(CGVolumeDownButton, CGVolumeButton)

 public:
  using CGVolumeButton::CGVolumeButton;
  void DrawNormal(CDC* dc) override { DrawArrowFace(dc, false, false); }
  void DrawPressed(CDC* dc) override { DrawArrowFace(dc, false, true); }
  void OnAction() override { Step(-1); }
};

}  // namespace ost
