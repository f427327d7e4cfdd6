// Two optional parts of the circular chart. CGIntroductorsBox is a framed panel listing one
// CGIntroductor per pen (a colour swatch and the pen's text) in as many columns as it needs.
// CGCircleHScrollBar is the chart's horizontal bar with two skip buttons at its ends that move
// the chart back or forward by one revolution; they show only once the range holds two.
//
// UI thread only.
#pragma once

#include <cstdint>

#include "ui/framework/Group.h"
#include "ui/framework/Scroll.h"

namespace ost {

class CGFont;

class CGIntroductor : public CGPrimitive {
  CG_CLASS(CGIntroductor, CGPrimitive)

 public:
  // A swatch narrower than 4 pixels becomes 3.
  CGIntroductor(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height, int swatchWidth,
                int fontSize, COLORREF textColor);

  virtual void DrawEntry(CDC* dc);
  virtual void DrawEntryPlain(CDC* dc);
  virtual void PrintEntry(CDC* dc);

  void Draw(CDC* dc) override { DrawEntry(dc); }
  void PrintDraw(CDC* dc, CPrintInfo*) override { PrintEntry(dc); }
  void Layout() override {}
  void LayoutAll() override {}
  void SetDataSource(CGCore*) override {}
  void SetText(const CString& text) override { text_ = text; }
  using CGPrimitive::SetText;
  void OnLButtonDown(uint32_t flags, const CGPoint64& point) override;

  // The width the entry needs: swatch, text at half the font height, margins.
  int EntryWidth() const;
  // The same on paper: 5 x print scale, the print swatch and text, the print font's margins.
  int PrintEntryWidth() const;
  // The print font of (font height x print scale); nothing for a scale below 1.
  void ScalePrintFont(int scale);
  // The text drawn after cutting it to `width` pixels: the longest prefix that fits, followed by
  // three dots when the whole text does not.
  static CString FitText(CDC* dc, const CString& text, int width, bool& cut);
  void SetSwatchWidth(int width) { swatchWidth_ = width < 4 ? 3 : width; }
  int GetSwatchWidth() const { return swatchWidth_; }
  void SetPrintSwatchWidth(int width) { printSwatchWidth_ = width; }
  int GetPrintSwatchWidth() const { return printSwatchWidth_; }
  CGFont* GetPrintFont() const { return printFont_; }
  void SetSwatchColor(COLORREF color) { swatchColor_ = color; }
  void SetTextColor(COLORREF color) { textColor_ = color; }
  using CGPrimitive::GetText;
  const CString& GetText() const { return text_; }

 private:
  CString text_;
  int swatchWidth_;
  CGFont* font_;
  int fontSize_;
  COLORREF swatchColor_ = 0x02FFFFFF;
  COLORREF textColor_;
  int printSwatchWidth_;
  CGFont* printFont_ = nullptr;
};

class CGIntroductorsBox : public CGGroup {
  CG_CLASS(CGIntroductorsBox, CGGroup)

 public:
  CGIntroductorsBox(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height, int frameWidth);

  void SetSelectedIndex(int index) override { selected_ = index; }

  void Draw(CDC* dc) override;
  // One column when it fits, else the fewest columns that do; entries of size 0 when not even
  // one fits.
  void Layout() override;
  void LayoutAll() override { Layout(); }
  // The layout on paper: margins of 5 x print scale, the print entry sizes.
  void ScalePrintLayout(int scale) override;
  void ScalePrintLayoutAll(int scale) override { ScalePrintLayout(scale); }
  // The print rectangle inset by 2 framed in black, then every shown entry, last to first.
  void PrintPaint(CDC* dc, CPrintInfo* info) override;
  void PrintDraw(CDC* dc, CPrintInfo* info) override;

  void SetPrintSwatchWidth(int width);
  // One pixel narrower while wider than 5 x print scale; answers whether it may shrink again.
  int ShrinkPrintSwatch();
  void ResetPrintSwatch();
  void GetMaxPrintEntrySize(int& width, int& height) const;
  // Every entry: print height = factor x layout height, the print font of the print scale.
  void ScalePrintFonts(int factor);
  // The print forms of the required sizes, with margins of 10 x print scale.
  int GetRequiredPrintHeight(int width);
  int GetRequiredPrintWidth(int height) const;
  int GetPrintSwatchWidth() const { return printSwatchWidth_; }

  void SetSwatchWidth(int width);
  // One pixel narrower while above 5; answers whether it may shrink again.
  int ShrinkSwatch();
  void ResetSwatch() { SetSwatchWidth(20); }
  int CountIntroductors() const;
  int CountShown() const;
  void GetMaxEntrySize(int& width, int& height) const;
  void SetSwatchColor(int index, COLORREF color);
  void SetIntroductorState(int index, uint32_t state);
  void SetTextColorAll(COLORREF color);
  // The height the box needs at a width: 0 when the widest entry cannot be made to fit; 10
  // with no shown entry.
  int GetRequiredHeight(int width);
  // The width the box needs at a height: 0 when not one row fits; 10 with no shown entry.
  int GetRequiredWidth(int height) const;
  CGIntroductor* GetIntroductor(int index) const;
  int GetSwatchWidth() const { return swatchWidth_; }

 private:
  int frameWidth_;
  int selected_ = 0;
  int swatchWidth_ = 20;
  int printSwatchWidth_ = 20;
};

class CGCircleSkipButton : public CGScrollButton {
  CG_CLASS(CGCircleSkipButton, CGScrollButton)

 public:
  CGCircleSkipButton(CGCore* parent, int id, uint32_t state, int64_t step, int direction);
  // Moves the bar by one step back or forward, redraws it, runs its action, fires event 2.
  void OnAction() override;
  // Up: a raised grey cell with a double arrow of two triangles; pressed: a sunken frame and
  // the triangles a pixel lower and to the right (the right button's filled black). The
  // pressed face shows while the button is held; holding it repeats every 50 ms.
  void DrawNormal(CDC* dc) override;
  void DrawPressed(CDC* dc) override;
  void SetStep(int64_t step) { step_ = step; }
  int64_t GetStep() const { return step_; }

 private:
  void DrawFace(CDC* dc, bool pressed);

  int64_t step_;
  int direction_;
};

class CGCircleSkipLeftButton : public CGCircleSkipButton {
  CG_CLASS(CGCircleSkipLeftButton, CGCircleSkipButton)

 public:
  CGCircleSkipLeftButton(CGCore* parent, int id, uint32_t state, int64_t step)
      : CGCircleSkipButton(parent, id, state, step, -1) {}
};

class CGCircleSkipRightButton : public CGCircleSkipButton {
  CG_CLASS(CGCircleSkipRightButton, CGCircleSkipButton)

 public:
  CGCircleSkipRightButton(CGCore* parent, int id, uint32_t state, int64_t step)
      : CGCircleSkipButton(parent, id, state, step, 1) {}
};

class CGCircleHScrollBar : public CGHScrollBar {
  CG_CLASS(CGCircleHScrollBar, CGHScrollBar)

 public:
  // Registers itself as the scroll bar of a circular graph parent.
  CGCircleHScrollBar(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height, int64_t step);
  ~CGCircleHScrollBar() override;

  // The arrows and the track, then both skip buttons.
  int CreateParts(int frameStyle) override;
  // Skips at the ends (shown only for a range of two steps or more), the arrows inside them.
  void Layout() override;
  // The chart scrolls to the new position first.
  void OnAction() override;
  // Both buttons' step and their hints.
  void SetSkipStep(int64_t step);
  CGCircleSkipButton* GetSkipLeft() const { return skipLeft_; }
  CGCircleSkipButton* GetSkipRight() const { return skipRight_; }

 private:
  CGCircleSkipButton* skipLeft_ = nullptr;
  CGCircleSkipButton* skipRight_ = nullptr;
};

}  // namespace ost
