// Entry fields. CGTextEdit is a sunken box that shows a text and, when clicked, opens the root's
// in-place edit over itself; it keeps no text: subclasses supply it (GetEditText) and take the
// committed text back (SetEditText). On it build an integer field with limits and zero-padded
// display, the same integer read as a fixed-point number with a number of decimals, a free-text
// field with a length limit, a file-name field that refuses names no file can have, and a
// floating-point field.
//
// Typed numbers are read in the C locale after full-width forms became ASCII and commas became
// points; only plain decimal notation is a number. Setters never repaint or fire events; the
// in-place edit's commit fires 7 before and 1 after it. UI thread only.
#pragma once

#include <cstdint>

#include "platform/CString.h"
#include "platform/LogFont.h"
#include "ui/framework/Primitive.h"

namespace ost {

// The arguments of either CGTextEdit constructor, so that the fields built on it take both.
struct CGTextEditStyle {
  int borderWidth;
  COLORREF textColor;
  COLORREF fillColor;
  int alignment;
  int fontSize;
  // The frame colours and the disabled text colour; with `sunken` they are derived from the
  // fill (the dark and the light variant) and silver.
  bool sunken = true;
  COLORREF topLeftColor = 0;
  COLORREF bottomRightColor = 0;
  COLORREF disabledTextColor = 0;
};

class CGTextEdit : public CGPrimitive {
  CG_CLASS(CGTextEdit, CGPrimitive)

 public:
  // A sunken box: the frame rings in the dark and the light variant of the fill.
  CGTextEdit(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height, int borderWidth,
             COLORREF textColor, COLORREF fillColor, int alignment, int fontSize);
  CGTextEdit(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height, int borderWidth,
             COLORREF textColor, COLORREF fillColor, COLORREF topLeftColor, COLORREF bottomRightColor,
             COLORREF disabledTextColor, int alignment, int fontSize);
  // Either of the two forms.
  CGTextEdit(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height, const CGTextEditStyle& style);

  // The framed box and GetEditText in it (masked with '*' for a password field).
  void Draw(CDC* dc) override;
  int GetBorderWidth() const override { return borderWidth_; }
  void SetForeColor(COLORREF color) override { textColor_ = color; }
  // The fill only; the frame colours stay.
  void SetBackColor(COLORREF color) override { fillColor_ = color; }
  CGFont* GetFont() const override { return font_; }
  int SetFontSize(int size) override;
  void SetLogFont(const LOGFONTW& logFont) override;
  // Fits the font to the length of GetEditText.
  void FitFontToSize() override;
  // Shown and enabled: Tab navigation stops on entry fields.
  bool IsFocusable() const override;
  CGPrimitive* FirstFocusable() override { return IsFocusable() ? this : nullptr; }
  CGPrimitive* LastFocusable() override { return IsFocusable() ? this : nullptr; }
  // Then, after Tab (3) or Shift+Tab (4), the next or previous field opens its edit.
  void EndEdit(int how) override;
  void OnLButtonDown(uint32_t flags, const CGPoint64& point) override {}
  // A release inside the field opens the in-place edit.
  void OnLButtonUp(uint32_t flags, const CGPoint64& point) override;
  void OnLButtonDblClk(uint32_t flags, const CGPoint64& point) override {}
  void OnMouseMove(uint32_t flags, const CGPoint64& point) override {}

  void SetDisabledTextColor(COLORREF color) { disabledTextColor_ = color; }
  int GetAlignment() const { return alignment_; }
  int SetAlignment(int alignment) override {
    alignment_ = alignment;
    return 1;
  }
  int GetFontSize() const { return fontSize_; }

 private:
  int alignment_;
  int fontSize_ = -1;
  CGFont* font_ = nullptr;
  COLORREF textColor_;
  COLORREF fillColor_;
  COLORREF topLeftColor_;
  COLORREF bottomRightColor_;
  COLORREF disabledTextColor_;
  int borderWidth_;
};

// An integer field: limits (applied while minimum < maximum) and at least `digits` digits shown.
class CGIntValue : public CGTextEdit {
  CG_CLASS(CGIntValue, CGTextEdit)

 public:
  // The initial value is not clamped.
  CGIntValue(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height, const CGTextEditStyle& style,
             int digits, int minimum, int maximum, int value);

  virtual void GetLimits(int* minimum, int* maximum) const;
  // Clamped into the limits while minimum < maximum.
  void SetValue(int value) override;
  // Truncated toward zero (saturated at the 32-bit range).
  void SetValue(double value) override;
  using CGTextEdit::SetValue;
  // The value is not clamped again.
  void SetRange(int minimum, int maximum) override;
  void SetRange(double minimum, double maximum) override;
  using CGTextEdit::SetRange;
  int GetValue(int* out) const override;
  int GetValue(double* out) const override;
  using CGTextEdit::GetValue;
  // The first ten characters read as a decimal integer, then the limits.
  void SetEditText(const CString& text) override;
  // Zero-padded to `digits`.
  void GetEditText(CString* out) const override;

 protected:
  int minValue_;
  int maxValue_;
  int value_;
  int digits_;
};

// The integer read as a fixed-point number of `digits` decimals (shown value = value / 10^digits).
class CGIntValueEx : public CGIntValue {
  CG_CLASS(CGIntValueEx, CGIntValue)

 public:
  CGIntValueEx(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height,
               const CGTextEditStyle& style, int digits, int minimum, int maximum, int value);

  // Stored as it is, not clamped.
  void SetValue(int value) override { value_ = value; }
  // floor(x x 10^digits + 0.5), saturated at the 32-bit range, not clamped.
  void SetValue(double value) override;
  using CGIntValue::SetValue;
  // Already scaled.
  void SetRange(int minimum, int maximum) override;
  // Scaled and rounded like a value.
  void SetRange(double minimum, double maximum) override;
  using CGIntValue::SetRange;
  int GetValue(int* out) const override;
  // value / 10^digits.
  int GetValue(double* out) const override;
  using CGIntValue::GetValue;
  // The stored integer keeps its digits; its meaning changes.
  void SetDecimals(int decimals) override { digits_ = decimals; }
  // The whole text read as a decimal number, scaled and rounded, then held within
  // [minimum, maximum] (the minimum winning when they are crossed).
  void SetEditText(const CString& text) override;
  void GetEditText(CString* out) const override;

  // 10^digits (1 for digits of 0 or less; saturated at 10^18).
  double Scale() const;
};

// A free-text field with a length limit in characters or in bytes of the configured code page.
class CGText : public CGTextEdit {
  CG_CLASS(CGText, CGTextEdit)

 public:
  CGText(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height, const CGTextEditStyle& style,
         const char16_t* text, int maxLength);

  void SetLengthInCharacters(int inCharacters) override { lengthInChars_ = inCharacters; }
  int GetLengthInCharacters() const override { return lengthInChars_; }
  // Cut to the limit, never inside a character.
  void SetEditText(const CString& text) override;
  void GetEditText(CString* out) const override { *out = text_; }
  int GetMaxLength() const { return maxLength_; }

 protected:
  void StoreText(const CString& text);

 private:
  int maxLength_;
  CString text_;
  int lengthInChars_ = 1;
};

// A file name without folder: a committed text that no file could be named is dropped and the
// field keeps its text.
class CGFileNameText : public CGText {
  CG_CLASS(CGFileNameText, CGText)

 public:
  using CGText::CGText;

  void SetEditText(const CString& text) override;
  // False for a name with \ / : ; , * ? " < > |, a reserved device name (CON, PRN, AUX, CLOCK$,
  // NUL, COM1-9, LPT1-9, in any case), and "." or "..", which name a folder once joined to
  // one. The empty text is valid (it empties the field).
  static bool IsValidFileName(const CString& text);
};

// A floating-point field with limits (applied while minimum < maximum) and a number of decimals,
// shown fixed-point or with an exponent, in the configured decimal separator.
class CGValue : public CGTextEdit {
  CG_CLASS(CGValue, CGTextEdit)

 public:
  // The initial value is not clamped.
  CGValue(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height, const CGTextEditStyle& style,
          int digits, double minimum, double maximum, double value);

  void SetValue(double value) override;
  void SetValue(int value) override { SetValue(static_cast<double>(value)); }
  using CGTextEdit::SetValue;
  void SetRange(int minimum, int maximum) override;
  void SetRange(double minimum, double maximum) override;
  using CGTextEdit::SetRange;
  int GetValue(double* out) const override;
  // Truncated toward zero (saturated at the 32-bit range).
  int GetValue(int* out) const override;
  using CGTextEdit::GetValue;
  // The longest leading decimal number (0 without one), then the limits.
  void SetEditText(const CString& text) override;
  void GetEditText(CString* out) const override;
  void SetDecimals(int decimals) override { digits_ = decimals; }
  void SetExponentFormat(int exponent) override { exponentStyle_ = exponent; }
  void GetValueFormat(CString* out) const override;

  double GetMinimum() const { return minValue_; }
  double GetMaximum() const { return maxValue_; }

 private:
  double minValue_;
  double maxValue_;
  double value_;
  int digits_;
  int exponentStyle_ = 0;
};

// A typed number made plain: full-width digits, signs, points and E as ASCII, commas as points.
CString CGPlainNumberText(const CString& text);

}  // namespace ost
