// CGAxis: the base of every axis of the graph layer (colour, font, label format, caption and
// title, and the grid operations the plot area calls). CGYAxis: the value axis, with its range,
// four tick steps, label format, the value-to-row conversions on screen and paper, its print
// form and the mouse drag onto a drop target.
//
// Value statuses (in and out of the conversions): 0 normal, 3 no value, 6 above the range, 7
// below it. Everything runs on the UI thread; the drag cursors and the numbering switch are
// process-wide.
#pragma once

#include <cstdint>

#include "platform/CString.h"
#include "platform/WinTypes.h"
#include "ui/framework/Draw.h"
#include "ui/framework/Primitive.h"

namespace ost {

class CGFont;

// The largest float: values at or beyond it stand for "off the scale".
inline constexpr double CG_LARGEST_FLOAT = 3.4028234663852886e38;

// Value statuses of the conversions.
inline constexpr int CG_ROW_OK = 0;
inline constexpr int CG_ROW_NONE = 3;
inline constexpr int CG_ROW_ABOVE = 6;
inline constexpr int CG_ROW_BELOW = 7;

// Scale kinds of a value axis.
inline constexpr int CG_SCALE_LINEAR = 0;
inline constexpr int CG_SCALE_LOG = 1;
inline constexpr int CG_SCALE_LINEAR_OWN_GRID = 2;

class CGAxis : public CGPrimitive {
  CG_CLASS(CGAxis, CGPrimitive)

 public:
  CGAxis(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height, COLORREF color, int fontSize,
         const CString* caption, const CString* title);

  // Grid lines of one step level (0-3) across [from, to] of the plot; nothing here.
  virtual void DrawGridAtLevel(CDC* dc, int level, int from, int to, COLORREF color) {}
  virtual void DrawGrid(CDC* dc, int from, int to, COLORREF color) { DrawGridAtLevel(dc, 0, from, to, color); }
  virtual void DrawOwnGrid(CDC* dc, int from, int to) {}
  virtual void PrintGridAtLevel(CDC* dc, int level, int from, int to, COLORREF color) {}
  virtual void PrintGrid(CDC* dc, int from, int to, COLORREF color) { PrintGridAtLevel(dc, 0, from, to, color); }
  virtual void PrintOwnGrid(CDC* dc, int from, int to) {}

  // The parent's visible rectangle shrunk by 1 on every side; on paper the parent's.
  void GetVisibleRect(RECT* out) const override;
  void GetVisiblePrintRect(RECT* out) const override;
  void SetForeColor(COLORREF color) override { color_ = color; }
  COLORREF GetForeColor() const override { return color_; }
  // Stores the size and takes the cached font of that height; answers 1.
  int SetFontSize(int size) override;
  void SetLogFont(const LOGFONTW& logFont) override;
  void SetText(const CString& text) override { caption_ = text; }
  using CGPrimitive::SetText;
  void GetText(CString* out) const override { *out = caption_; }
  void SetExponentFormat(int exponent) override { exponent_ = exponent; }
  // Then the print font: print scale x the locale-adjusted size when the print font follows the
  // screen, else the fixed print font height.
  void ScalePrintLayout(int scale) override;
  CGFont* GetFont() const override { return font_; }

  // Null clears the title.
  void SetTitle(const CString* title);
  void SetLabelFormat(const CString& format) { labelFormat_ = format; }
  const CString& GetTitle() const { return title_; }
  const CString& GetCaption() const { return caption_; }
  const CString& GetLabelFormat() const { return labelFormat_; }
  const CString& GetPrintTitle() const { return printTitle_; }
  int GetFontSize() const { return fontSize_; }
  int GetExponentFormat() const { return exponent_; }
  CGFont* GetPrintFont() const { return printFont_; }

 protected:
  COLORREF color_;
  int fontSize_;
  int exponent_ = 0;
  CGFont* font_ = nullptr;
  CString labelFormat_;
  CString caption_;
  CString title_;
  CGFont* printFont_ = nullptr;
  CString printTitle_;
};

class CGYAxis : public CGAxis {
  CG_CLASS(CGYAxis, CGAxis)

 public:
  CGYAxis(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height, COLORREF color);

  // The value at a row in parent coordinates.
  virtual void PixelToValue(int y, double& value) const;
  // Both values through ValueToPixelY; status 3 when either conversion left a status.
  virtual void MinMaxToPixelY(double first, int firstStatus, double second, int secondStatus, int& firstRow,
                              int& secondRow, int& status) const;
  virtual int ValueToPixelY(double value, int& status) const;
  virtual void UpdateLabelFormat();
  // The longest of the title candidates that fits the width in the font (see the source).
  virtual void GetFittedTitle(CDC* dc, int width, CGFont* font, CString& out) const;
  // 0-3; a larger level selects 0.
  virtual void SetLabelLevel(unsigned level) { labelLevel_ = level > 3 ? 0 : static_cast<int>(level); }
  virtual void DrawFloatingImage(CDC* dc, const RECT& r, COLORREF color) {}
  // The rectangle grown by half the font height + 1 above and below.
  virtual void GetFloatingRect(const RECT& in, RECT& out) const;
  virtual int ValueToPrintPixelY(double value, int& status) const;
  virtual void PrintTitle(CDC* dc, COLORREF color);

  // Stores the ends and picks the four steps (none, 0, for ends that are equal or not finite).
  void SetRange(double bottom, double top) override;
  using CGAxis::SetRange;
  void SetLogFont(const LOGFONTW& logFont) override;
  void SetExponentFormat(int exponent) override;
  // Only this element, not its children.
  void LayoutAll() override { Layout(); }
  void ScalePrintLayoutAll(int scale) override { ScalePrintLayout(scale); }
  void ScalePrintLayout(int scale) override;
  // The colour in a colour print job, else black.
  virtual COLORREF GetPrintColor() const { return CGIsColorPrint() ? color_ : CG_BLACK; }
  void DrawGridAtLevel(CDC* dc, int level, int from, int to, COLORREF color) override;
  void DrawGrid(CDC* dc, int from, int to, COLORREF color) override;
  void PrintGridAtLevel(CDC* dc, int level, int from, int to, COLORREF color) override;
  void PrintGrid(CDC* dc, int from, int to, COLORREF color) override;
  void PrintDraw(CDC* dc, CPrintInfo* info) override;
  void DrawDragImage(CDC* dc, int overTarget) override;
  void EraseDragImage(CDC* dc) override;
  void OnMouseEnter(const CGPoint64& point) override;
  void OnMouseLeave(const CGPoint64& point) override;
  void OnLButtonDown(uint32_t flags, const CGPoint64& point) override;
  void OnMouseMove(uint32_t flags, const CGPoint64& point) override;
  void OnLButtonUp(uint32_t flags, const CGPoint64& point) override;

  void SetTickSteps(double major, double level1, double level2, double finest);
  void SetMajorStep(double step) { steps_[0] = step; }
  void SetFineLabels(int fine) { labelLevel_ = fine ? 2 : 0; }
  void DrawLabels(CDC* dc, int x, int top, int height, double bottom, double topValue, double step, int alignment,
                  COLORREF color, CGFont* font, const CString& format) const;
  void DrawLogGrid(CDC* dc, int x1, int top, int x2, int bottom, double logBottom, double logTop, COLORREF color,
                   CGFont* font) const;
  // The widest label that would be drawn, in characters.
  int MeasureLabels() const;
  // The label text of a value: the format, the decimal separator, the compact exponent form.
  void FormatLabel(double value, CString& out) const;

  static void SetDragCursors(uint32_t hover, uint32_t dragging, uint32_t overTarget);
  static void SetAxisNumbering(int on);

  // ---- Fields
  int GetScaleKind() const { return scaleKind_; }
  void SetScaleKind(int kind) { scaleKind_ = kind; }
  int GetColumn() const { return column_; }
  void SetColumn(int column) { column_ = column; }
  int GetLabelWidth() const { return labelWidth_; }
  void SetLabelWidth(int width) { labelWidth_ = width; }
  int GetSettingWord() const { return settingWord_; }
  void SetSettingWord(int word) { settingWord_ = word; }
  int GetClamp() const { return clamp_; }
  void SetClamp(int clamp) { clamp_ = clamp; }
  double GetBottom() const { return bottom_; }
  double GetTop() const { return top_; }
  int GetLabelLevel() const { return labelLevel_; }
  double GetStep(int level) const { return level >= 0 && level < 4 ? steps_[level] : 0.0; }
  CGFont* GetTitleFont() const { return titleFont_; }
  CGFont* GetPrintTitleFont() const { return printTitleFont_; }

 protected:
  bool IsLinear() const { return scaleKind_ == CG_SCALE_LINEAR || scaleKind_ == CG_SCALE_LINEAR_OWN_GRID; }
  // Ends that are finite and differ: only then are there steps, labels and grid lines.
  bool HasSpan() const;
  // Shared by the screen and the print conversion.
  int ConvertToRow(double value, int& status, const CGRect64& r, bool print) const;
  // One step of the floating image: erased at the old place, moved, drawn again.
  void MoveFloatingImage(CDC* window, int64_t dx, int64_t dy);
  void DrawFloating(CDC* dc);

  int scaleKind_ = CG_SCALE_LINEAR;
  int column_ = 0;
  int labelWidth_ = 6;
  int settingWord_ = 1;
  int clamp_ = 0;
  double bottom_ = -100.0;
  double top_ = 100.0;
  int labelLevel_ = 0;
  double steps_[4] = {100, 50, 20, 10};
  CGFont* titleFont_ = nullptr;
  CGFont* printTitleFont_ = nullptr;
};

// A pixel offset bounded so that adding a rectangle's edge to it cannot overflow (the
// framework's mappings saturate at the ends of the 64-bit range).
inline int64_t CGBoundedPixel(int64_t v) {
  return v < -(int64_t{1} << 40) ? -(int64_t{1} << 40) : (v > (int64_t{1} << 40) ? (int64_t{1} << 40) : v);
}

// Grid lines at the multiples of a signed step (negative on a reversed scale) between the
// bottom and the top value, over the rows top..bottom.
void CGDrawSignedGridLines(CDC* dc, int x1, int top, int x2, int bottom, double bottomValue, double topValue,
                           double step, int penStyle, COLORREF color);

// The slide-back of a dragged element: the drag rectangle moves home in at most 16 steps, the
// n-th by (home - current) / n for n = 16 down to 1, redrawn each time with a sleep of 15 ms;
// it stops early once home. `redraw` erases the image at the old place and draws it at the
// drag rectangle.
void CGSlideBack(const CGRect64& home, void (*redraw)(CGPrimitive* element, const CGRect64& from),
                 CGPrimitive* element);

}  // namespace ost
