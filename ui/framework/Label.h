// Text labels. CGLabel is a one-line label with its own font size and style, colours,
// alignment, inner margin and an optional background fill; a font size of 0 or less fits the
// font to the label (0 refits at every layout). On paper it steps its print font down until the
// text fits. CGVLabel writes its text at an angle. On CGLabel build a label drawn as a raised
// button face, a two-line date and time display, a duration display, and a framed label that
// wraps its text over lines of a fixed height.
//
// Setters never repaint; the screen redraws. Fonts are entries of the shared font cache and
// are never freed by a label. UI thread only.
#pragma once

#include <cstdint>

#include "platform/CString.h"
#include "platform/LogFont.h"
#include "ui/framework/Primitive.h"

namespace ost {

// Font style bits of the labels.
inline constexpr int CG_FONT_BOLD = 1;
inline constexpr int CG_FONT_ITALIC = 2;
inline constexpr int CG_FONT_UNDERLINE = 4;

// The font height that fits `length` characters into a width x height element:
// min(height, (width / length) x 2) within 4..96, the base font size for an empty text.
int CGFitFontSize(int64_t width, int64_t height, int length);

class CGLabel : public CGPrimitive {
  CG_CLASS(CGLabel, CGPrimitive)

 public:
  CGLabel(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height, int margin, int filled,
          COLORREF backColor, int alignment, COLORREF textColor, int fontSize, int fontStyle, unsigned textId);
  CGLabel(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height, int margin, int filled,
          COLORREF backColor, int alignment, COLORREF textColor, int fontSize, int fontStyle, const char16_t* text);
  // Without a margin.
  CGLabel(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height, int filled, COLORREF backColor,
          int alignment, COLORREF textColor, int fontSize, int fontStyle, unsigned textId);
  // Without a margin; the text is stored before the font is chosen, so a fitted font sees it.
  CGLabel(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height, int filled, COLORREF backColor,
          int alignment, COLORREF textColor, int fontSize, int fontStyle, const char16_t* text);

  virtual int GetFontStyle() const { return fontStyle_; }
  virtual int GetAlignment() const { return alignment_; }
  virtual int IsFilled() const { return filled_; }
  // Each answers 1 when it changed the field.
  virtual int SetLabelBackColor(COLORREF color);
  virtual int SetLabelTextColor(COLORREF color);
  // Each answers 1 when it changed the style, and fetches the font anew.
  virtual int SetBold(int bold) { return SetStyleBit(CG_FONT_BOLD, bold); }
  virtual int SetItalic(int italic) { return SetStyleBit(CG_FONT_ITALIC, italic); }
  virtual int SetUnderline(int underline) { return SetStyleBit(CG_FONT_UNDERLINE, underline); }
  virtual void SetPrintMargin(int margin) { printMargin_ = margin; }

  // The text on one line in the margin, filled when asked; engraved when not active.
  void Draw(CDC* dc) override;
  // Refits the font when the font size is 0 (the layout event is not fired).
  void Layout() override;
  int SetAlignment(int alignment) override;
  // The own background when filled, else the parent's.
  COLORREF GetBackColor() const override;
  int SetFilled(int filled) override;
  CGFont* GetFont() const override { return font_; }
  // 0 when the size is unchanged; a size of 0 or less fits the font to the label.
  int SetFontSize(int size) override;
  void SetLogFont(const LOGFONTW& logFont) override;
  void FitFontToSize() override;
  void SetText(const CString& text) override { text_ = text; }
  void SetText(unsigned stringId) override { CGPrimitive::SetText(stringId); }
  void GetText(CString* out) const override { *out = text_; }
  // The print font from the screen font's height (adjusted for the locale) x the scale, or the
  // fixed print font size.
  void ScalePrintLayout(int scale) override;
  // The text in black in the print rectangle, in the fitted print font.
  void PrintDraw(CDC* dc, CPrintInfo* info) override;
  // The print font stepped down one pixel at a time (to 4) until the text fits the printed
  // width; null without a print font.
  CGFont* FitPrintFont(CDC* dc) override;
  int SetPrintFont(int height) override;

  COLORREF GetTextColor() const { return textColor_; }
  COLORREF GetLabelBackColor() const { return backColor_; }
  int GetMargin() const { return margin_; }
  void SetMargin(int margin) { margin_ = margin; }
  int GetFontSize() const { return fontSize_; }
  CGFont* GetPrintFont() const { return printFont_; }
  int GetPrintMargin() const { return printMargin_; }
  const CString& Text() const { return text_; }

 protected:
  // The escapement every font of the label carries (0 here).
  virtual int FontEscapement() const { return 0; }
  // The font of the current size and style, or the fitted one for a size of 0 or less.
  void FetchFont();
  void SetPrintFontEntry(CGFont* font) { printFont_ = font; }
  void SetFontEntry(CGFont* font) { font_ = font; }
  void SetFontSizeField(int size) { fontSize_ = size; }

 private:
  int SetStyleBit(int bit, int on);

  COLORREF textColor_;
  COLORREF backColor_;
  int margin_;
  int filled_;
  int alignment_;
  int fontStyle_;
  int fontSize_ = -1;
  CGFont* font_ = nullptr;
  CString text_;
  CGFont* printFont_ = nullptr;
  int printMargin_ = 0;
};

// A label written at an angle (tenths of a degree; 900 reads upwards), without a margin or a
// disabled look.
class CGVLabel : public CGLabel {
  CG_CLASS(CGVLabel, CGLabel)

 public:
  CGVLabel(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height, int filled, COLORREF backColor,
           int alignment, COLORREF textColor, int fontSize, int fontStyle, int escapement, const char16_t* text);

  void Draw(CDC* dc) override;
  void PrintDraw(CDC* dc, CPrintInfo* info) override;
  // The description with the label's escapement and style applied.
  void SetLogFont(const LOGFONTW& logFont) override;
  // Always scale x the screen font's height (adjusted for the locale), with the style and the
  // escapement.
  void ScalePrintLayout(int scale) override;
  int GetEscapement() const { return escapement_; }

 protected:
  int FontEscapement() const override { return escapement_; }

 private:
  int escapement_ = 0;
  LOGFONTW logFont_{};
};

// A label drawn as a raised button face with the text centred; it takes no mouse input.
class CGButtonLabel : public CGLabel {
  CG_CLASS(CGButtonLabel, CGLabel)

 public:
  CGButtonLabel(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height, int fontSize,
                unsigned textId);
  CGButtonLabel(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height, int fontSize,
                const char16_t* text);

  // The colours of every button label (seen at their next paint).
  static void SetButtonLabelColors(COLORREF text, COLORREF face, COLORREF light, COLORREF dark);
  // The face colour of every button label.
  static COLORREF GetButtonLabelFaceColor();

  void Draw(CDC* dc) override;
  void PrintDraw(CDC* dc, CPrintInfo* info) override;
};

// The date on one line and the time of day with a decimal fraction of a second on the next,
// white on a sunken dark well.
class CGTimeLabel : public CGLabel {
  CG_CLASS(CGTimeLabel, CGLabel)

 public:
  CGTimeLabel(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height, int fractionDigits);

  // The number of digits of the fraction (the text follows at the next SetTime).
  void SetDecimals(int digits) override;
  // Seconds since 1970 (UTC) and the fraction of a second; the text is rebuilt, not redrawn.
  void SetTime(int64_t time, double fraction);
  int64_t GetTime() const { return time_; }
  double GetFraction() const { return fraction_; }
  int GetFractionDigits() const { return fractionDigits_; }

  void Draw(CDC* dc) override;
  void PrintDraw(CDC* dc, CPrintInfo* info) override;

 private:
  // The two lines of the text: up to its line feed, and after it.
  void Lines(CString* date, CString* time) const;

  CString timeFormat_;
  int fractionDigits_ = 0;
  int64_t time_ = 0;
  double fraction_ = 0;
};

// A duration as hours, minutes, seconds and a decimal fraction, right-aligned in a sunken dark
// well; a minus sign for negative spans.
class CGSpanLabel : public CGLabel {
  CG_CLASS(CGSpanLabel, CGLabel)

 public:
  CGSpanLabel(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height, int fractionDigits);

  // The colours of every span label.
  static void SetSpanLabelColors(COLORREF text, COLORREF fill, COLORREF top, COLORREF bottom);

  void SetDecimals(int digits) override;
  // The text of the span; nothing else is stored and nothing is redrawn.
  void SetSpan(int64_t seconds, double fraction);
  int GetFractionDigits() const { return fractionDigits_; }

  void Draw(CDC* dc) override;
  void PrintDraw(CDC* dc, CPrintInfo* info) override;

 private:
  CString spanFormat_;
  int fractionDigits_ = 0;
};

// A framed label that wraps its text over lines of a fixed height, breaking where the width
// runs out and at line feeds (words are not kept together).
class CGLabelEx : public CGLabel {
  CG_CLASS(CGLabelEx, CGLabel)

 public:
  CGLabelEx(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height, int frameWidth, int margin,
            int filled, COLORREF frameColor, COLORREF backColor, int alignment, COLORREF textColor, int fontSize,
            int fontStyle, int lineHeight);

  void Draw(CDC* dc) override;
  int GetLineHeight() const { return lineHeight_; }
  int GetFrameWidth() const { return frameWidth_; }
  COLORREF GetFrameColor() const { return frameColor_; }

  // The next line of `remaining` within `width` with the context's selected font: the longest
  // prefix up to the first line feed that fits, at least one character; the line and a line
  // feed that follows it are taken off `remaining`.
  static CString TakeLine(CDC* dc, int width, CString* remaining);

 private:
  int lineHeight_;
  int frameWidth_;
  COLORREF frameColor_;
};

}  // namespace ost
