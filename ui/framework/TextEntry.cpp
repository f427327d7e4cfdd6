/*
 * Implements the entry fields as a chain from stored value to shown text and back. The base class
 * draws, picks the font and handles focus, and reaches the content only through the virtual
 * GetEditText and SetEditText. Numeric fields pass typed text through CGPlainNumberText before
 * parsing, then round and limit it in their own ways, and format the stored value again for each
 * display. The text fields store a string, cut to its limit. Changing limits, decimals or length
 * mode leaves the stored content as it is until the next set.
 */
#include "ui/framework/TextEntry.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/WideNumber.h"
#include "ui/framework/Draw.h"
#include "ui/framework/FrameworkText.h"
#include "ui/framework/Label.h"
#include "ui/framework/ResourceCaches.h"

namespace ost {

namespace {

// Toward zero, saturated at the 32-bit range; 0 for what is not a number.
int SaturateToInt(double x) {
  // NaN has to be caught first, since it fails both range comparisons and would reach the cast.
  // Converting a NaN or an out-of-range double to int is undefined behaviour.
  if (std::isnan(x)) return 0;
  if (x >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  if (x <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  return static_cast<int>(x);
}

// floor(x x scale + 0.5) as an int, saturated.
int ScaleAndRound(double x, double scale) { return SaturateToInt(std::floor(x * scale + 0.5)); }

// Dark on the top left and light on the bottom right make the box look recessed. The result has
// `sunken` cleared, so Resolved passes it through and explicit frame colours are not derived a
// second time.
CGTextEditStyle SunkenStyle(int borderWidth, COLORREF textColor, COLORREF fillColor, int alignment, int fontSize) {
  CGTextEditStyle style{borderWidth, textColor, fillColor, alignment, fontSize};
  COLORREF light, dark;
  CGGetHighlightShadowColors(fillColor, &light, &dark);
  style.sunken = false;
  style.topLeftColor = dark;
  style.bottomRightColor = light;
  style.disabledTextColor = CG_GREY;
  return style;
}

CGTextEditStyle Resolved(const CGTextEditStyle& style) {
  return style.sunken
             ? SunkenStyle(style.borderWidth, style.textColor, style.fillColor, style.alignment, style.fontSize)
             : style;
}

}  // namespace

CString CGPlainNumberText(const CString& text) {
  CString plain;
  CGNormalizeNumberText(text, &plain);
  CGConvertDecimalSeparator(0, &plain);
  return plain;
}

// ---- CGTextEdit

CGTextEdit::CGTextEdit(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height, int borderWidth,
                       COLORREF textColor, COLORREF fillColor, int alignment, int fontSize)
    : CGTextEdit(parent, id, state, x, y, width, height,
                 SunkenStyle(borderWidth, textColor, fillColor, alignment, fontSize)) {}

CGTextEdit::CGTextEdit(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height, int borderWidth,
                       COLORREF textColor, COLORREF fillColor, COLORREF topLeftColor, COLORREF bottomRightColor,
                       COLORREF disabledTextColor, int alignment, int fontSize)
    : CGTextEdit(parent, id, state, x, y, width, height,
                 CGTextEditStyle{borderWidth, textColor, fillColor, alignment, fontSize, false, topLeftColor,
                                 bottomRightColor, disabledTextColor}) {}

CGTextEdit::CGTextEdit(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height,
                       const CGTextEditStyle& given)
    : CGPrimitive(parent, id, state, x, y, width, height) {
  // All constructors end here, so the frame colours are settled once. Later calls to SetBackColor
  // do not derive them again.
  const CGTextEditStyle style = Resolved(given);
  alignment_ = style.alignment;
  textColor_ = style.textColor;
  fillColor_ = style.fillColor;
  topLeftColor_ = style.topLeftColor;
  bottomRightColor_ = style.bottomRightColor;
  disabledTextColor_ = style.disabledTextColor;
  borderWidth_ = style.borderWidth;
  // The call is qualified because virtual dispatch does not reach subclasses during construction.
  // For the same reason a size of 0 or less is fitted here without the subclass's GetEditText.
  CGTextEdit::SetFontSize(style.fontSize);
}

void CGTextEdit::Draw(CDC* dc) {
  CString text;
  GetEditText(&text);
  RECT r;
  GetRectInRoot(&r);
  const COLORREF color = HasEffectiveState(CG_STATE_ACTIVE) ? textColor_ : disabledTextColor_;
  CGFillRect3D(dc, r, borderWidth_, fillColor_, topLeftColor_, bottomRightColor_);
  if (GetState() & CG_STATE_MASKED_TEXT) {
    // The mask replaces the text before anything is drawn, so the real characters never reach the
    // context.
    CString mask;
    CGMakePasswordMask(text, &mask);
    text = mask;
  }
  CGDrawTextInRect(dc, r, borderWidth_ + 3, alignment_, color, font_, text, 0);
}

int CGTextEdit::SetFontSize(int size) {
  // An unchanged size does nothing and returns 0. Passing 0 again therefore does not refit the
  // font after the text has changed; FitFontToSize does that.
  if (size == fontSize_) return 0;
  fontSize_ = size;
  if (size <= 0) {
    FitFontToSize();
  } else {
    font_ = CGGetFont(size, 0, 0);
  }
  return 1;
}

void CGTextEdit::SetLogFont(const LOGFONTW& logFont) {
  if (font_ && font_->IsSameLogFont(logFont)) return;
  // GetFontSize now reports lfHeight, which Windows allows to be negative. A later SetFontSize
  // with that same number counts as unchanged and keeps this font.
  fontSize_ = logFont.lfHeight;
  font_ = CGGetFontIndirect(logFont);
}

void CGTextEdit::FitFontToSize() {
  CString text;
  GetEditText(&text);
  font_ = CGGetFont(CGFitFontSize(GetWidth(), GetHeight(), text.GetLength()), 0, 0);
}

bool CGTextEdit::IsFocusable() const { return CGHasState(this, CG_STATE_ACTIVE); }

void CGTextEdit::EndEdit(int how) {
  // Committing the edit fires events whose handlers may destroy this field, so the guard is tested
  // before the neighbours are looked up.
  CGElementGuard guard(this);
  CGPrimitive::EndEdit(how);
  if (!guard.Alive() || (how != 3 && how != 4)) return;
  CGPrimitive* next = how == 3 ? NextFocusable() : PreviousFocusable();
  if (!next) return;
  next->TakeFocus(this);
}

void CGTextEdit::OnLButtonUp(uint32_t flags, const CGPoint64& point) {
  if (HitTest(point, CG_STATE_VISIBLE)) BeginEdit();
}

// ---- CGIntValue

CGIntValue::CGIntValue(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height,
                       const CGTextEditStyle& style, int digits, int minimum, int maximum, int value)
    : CGTextEdit(parent, id, state, x, y, width, height, style),
      minValue_(minimum),
      maxValue_(maximum),
      value_(value),
      digits_(digits) {}

void CGIntValue::GetLimits(int* minimum, int* maximum) const {
  *minimum = minValue_;
  *maximum = maxValue_;
}

void CGIntValue::SetValue(int value) {
  // The test also keeps std::clamp defined, which needs a lower bound not above the upper one.
  // Equal limits, such as 0 and 0, mean no limit.
  value_ = minValue_ < maxValue_ ? std::clamp(value, minValue_, maxValue_) : value;
}

void CGIntValue::SetValue(double value) { SetValue(SaturateToInt(value)); }

void CGIntValue::SetRange(int minimum, int maximum) {
  minValue_ = minimum;
  maxValue_ = maximum;
}

void CGIntValue::SetRange(double minimum, double maximum) { SetRange(SaturateToInt(minimum), SaturateToInt(maximum)); }

int CGIntValue::GetValue(int* out) const {
  *out = value_;
  return CG_VALUE_OK;
}

int CGIntValue::GetValue(double* out) const {
  *out = value_;
  return CG_VALUE_OK;
}

void CGIntValue::SetEditText(const CString& text) {
  // The sign counts among the ten characters: "-1234567890" is read as -123456789.
  const CString plain = CGPlainNumberText(text).Left(10);
  SetValue(static_cast<int>(
      ReadLeadingInteger(plain.view(), std::numeric_limits<int>::min(), std::numeric_limits<int>::max())));
}

void CGIntValue::GetEditText(CString* out) const {
  CString format;
  // Builds the format first: digits_ of 4 gives "%04d", which shows 42 as "0042" and -42 as
  // "-042", because the sign takes up one place of the width.
  format.Format(u"%%0%dd", digits_);
  out->Format(format.c_str(), value_);
}

// ---- CGIntValueEx

CGIntValueEx::CGIntValueEx(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height,
                           const CGTextEditStyle& style, int digits, int minimum, int maximum, int value)
    : CGIntValue(parent, id, state, x, y, width, height, style, digits, minimum, maximum, value) {}

double CGIntValueEx::Scale() const { return std::pow(10.0, std::clamp(digits_, 0, 18)); }

// With two decimals 3.14159 becomes 314. Halves round upward, also below zero: with no decimals
// -2.5 becomes -2.
void CGIntValueEx::SetValue(double value) { value_ = ScaleAndRound(value, Scale()); }

// These limits are in stored units. With two decimals, SetRange(0, 500) and SetRange(0.0, 5.0)
// both mean 0.00 to 5.00.
void CGIntValueEx::SetRange(int minimum, int maximum) {
  minValue_ = minimum;
  maxValue_ = maximum;
}

void CGIntValueEx::SetRange(double minimum, double maximum) {
  minValue_ = ScaleAndRound(minimum, Scale());
  maxValue_ = ScaleAndRound(maximum, Scale());
}

// The two overloads differ in unit: with two decimals a stored 1234 comes out here as 1234, and
// through the double overload as 12.34.
int CGIntValueEx::GetValue(int* out) const {
  *out = value_;
  return CG_VALUE_OK;
}

int CGIntValueEx::GetValue(double* out) const {
  *out = value_ / Scale();
  return CG_VALUE_OK;
}

void CGIntValueEx::SetEditText(const CString& text) {
  const double x = ReadLeadingDecimal(CGPlainNumberText(text).view());
  // The limits are compared in scaled units and as doubles, before the conversion to int. With two
  // decimals and limits 0 to 1000, "12.34" becomes 1234 and is held at 1000, shown as 10.00.
  double v = std::floor(x * Scale() + 0.5);
  v = std::min(v, static_cast<double>(maxValue_));
  v = std::max(v, static_cast<double>(minValue_));
  value_ = SaturateToInt(v);
}

void CGIntValueEx::GetEditText(CString* out) const {
  CString format;
  CGMakeFixedFormat(digits_, &format);
  out->Format(format.c_str(), value_ / Scale());
  CGApplyDecimalSeparator(out);
}

// ---- CGText and CGFileNameText

CGText::CGText(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height,
               const CGTextEditStyle& style, const char16_t* text, int maxLength)
    : CGTextEdit(parent, id, state, x, y, width, height, style), maxLength_(maxLength) {
  // lengthInChars_ already has its initial 1 here, so the first text is cut with that setting.
  // SetLengthInCharacters affects only texts stored later.
  StoreText(text ? CString(text) : CString());
}

void CGText::StoreText(const CString& text) {
  text_ = text;
  CGTruncateText(lengthInChars_, CGGetCodePage(), maxLength_, &text_);
}

void CGText::SetEditText(const CString& text) { StoreText(text); }

void CGFileNameText::SetEditText(const CString& text) {
  if (IsValidFileName(text)) CGText::SetEditText(text);
}

bool CGFileNameText::IsValidFileName(const CString& text) {
  // The uppercase copy serves only the comparison, so "nul" is refused too, while an accepted name
  // is stored as typed.
  CString upper = text;
  upper.MakeUpper();
  if (upper.FindOneOf(u"\\/:;,*?\"<>|") >= 0) return false;
  static const char16_t* const kReserved[] = {u"CON",  u"PRN",  u"AUX",  u"CLOCK$", u"NUL",  u"COM1", u"COM2", u"COM3",
                                              u"COM4", u"COM5", u"COM6", u"COM7",   u"COM8", u"COM9", u"LPT1", u"LPT2",
                                              u"LPT3", u"LPT4", u"LPT5", u"LPT6",   u"LPT7", u"LPT8", u"LPT9"};
  for (const char16_t* name : kReserved) {
    if (upper == name) return false;
  }
  // "." and ".." name the folder itself or its parent once joined to it.
  return upper != u"." && upper != u"..";
}

// ---- CGValue

CGValue::CGValue(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height,
                 const CGTextEditStyle& style, int digits, double minimum, double maximum, double value)
    : CGTextEdit(parent, id, state, x, y, width, height, style),
      minValue_(minimum),
      maxValue_(maximum),
      value_(value),
      digits_(digits) {}

void CGValue::SetValue(double value) {
  value_ = value;
  // As in the integer field, limits that are equal or crossed switch the clamping off.
  if (minValue_ < maxValue_) {
    if (value_ > maxValue_) value_ = maxValue_;
    if (value_ < minValue_) value_ = minValue_;
  }
}

void CGValue::SetRange(int minimum, int maximum) {
  SetRange(static_cast<double>(minimum), static_cast<double>(maximum));
}

void CGValue::SetRange(double minimum, double maximum) {
  minValue_ = minimum;
  maxValue_ = maximum;
}

int CGValue::GetValue(double* out) const {
  *out = value_;
  return CG_VALUE_OK;
}

int CGValue::GetValue(int* out) const {
  *out = SaturateToInt(value_);
  return CG_VALUE_OK;
}

void CGValue::SetEditText(const CString& text) { SetValue(ReadLeadingDecimal(CGPlainNumberText(text).view())); }

void CGValue::GetValueFormat(CString* out) const {
  if (exponentStyle_) {
    CGMakeExpFormat(digits_, out);
  } else {
    CGMakeFixedFormat(digits_, out);
  }
}

void CGValue::GetEditText(CString* out) const {
  CString format;
  GetValueFormat(&format);
  // The number is formatted first and the configured separator applied to the result; SetEditText
  // turns a comma back into a point when that text is committed.
  out->Format(format.c_str(), value_);
  CGApplyDecimalSeparator(out);
  // Only style 1 shortens the exponent; other nonzero styles show it as formatted.
  if (exponentStyle_ == 1) CGCompactExponentText(out);
}

}  // namespace ost
