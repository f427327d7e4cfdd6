// The column bar graph of a report: one stacked column chart per report kind present in the
// file, side by side in a horizontally scrolling strip, and a legend of the channels. A column is
// one period of its kind, the stack of the channels' totals in the channels' colours. It reads the
// report's column bar data and changes nothing in it.
//
//   CGABGraph (legend box + scroll manager)
//     CGABGraphIntroductorsBox -> CGABGraphIntroductor per channel (at most 60)
//     CGABGraphScrollManager   -> CGSkHScrollBar, CGABGraphScreen -> CGABGraphArea per kind
//
// Sizes are pixels at the Normal font-size mode; B is the framework's base font size, s the
// print scale, L = (B / 3) * 26 the value-axis band.
#pragma once

#include <cstdint>

#include "platform/CString.h"
#include "platform/WinTypes.h"
#include "ui/framework/Scroll.h"
#include "ui/skin/Containers.h"

namespace ost {

class CGFont;
class CGRMVReportDocument;
class CGSumBarData;

inline constexpr int kABGraphMaxLegendEntries = 60;

// The value axis of a chart from the data's maximum and minimum: the maximum rounded up to one
// significant digit, the step of `divisions` parts (0 counts as 1; a step not above 0 is 1), and
// the label format ("%1.6le" with the exponent flag past 4 digits, else "%<w>.<d>lf"). A maximum
// of 0 (or below) has no logarithm and takes the fixed format.
struct SABGraphAxis {
  double maximum = 0.0;
  double minimum = 0.0;
  double step = 1.0;
  CString format;
  int exponent = 0;
};
SABGraphAxis ComputeABGraphAxis(double dataMaximum, double dataMinimum, int divisions);

// The time-label stride: the smallest k >= 1 with k * pitch >= labelWidth; 1 when the pitch
// (bar width + gap) is 0 or less, where only the first label is drawn.
int ABGraphLabelStride(int labelWidth, int pitch);

class CGABGraphIntroductor : public CGPrimitive {
  CG_CLASS(CGABGraphIntroductor, CGPrimitive)

 public:
  // A colour-box width below 4 is taken as 3; both fonts are CGGetFont(fontSize).
  CGABGraphIntroductor(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height, int boxWidth,
                       int fontSize);

  // The legend text colour of every entry (the style's text colour).
  static void ApplyStyleColor(const COLORREF* colors);
  static COLORREF GetTextColor();

  void SetColor(COLORREF color) { color_ = color; }
  COLORREF GetColor() const { return color_; }
  const CString& GetEntryText() const { return text_; }
  int GetBoxWidth() const { return boxWidth_; }
  int GetPrintBoxWidth() const { return printBoxWidth_; }
  void SetBoxWidth(int width) { boxWidth_ = width; }
  void SetPrintBoxWidth(int width) { printBoxWidth_ = width; }
  CGFont* GetScreenFont() const { return font_; }
  CGFont* GetEntryPrintFont() const { return printFont_; }
  // The width the entry asks for on screen and on paper.
  int GetPreferredWidth() const;
  int GetPreferredPrintWidth(int scale) const;

  virtual void DrawScreen(CDC* dc);
  virtual void DrawPrint(CDC* dc);
  void Draw(CDC* dc) override { DrawScreen(dc); }
  void PrintDraw(CDC* dc, CPrintInfo* info) override { DrawPrint(dc); }
  void SetLogFont(const LOGFONTW& logFont) override;
  // Stores the text and the hint "text\ntext".
  void SetText(const CString& text) override;
  using CGPrimitive::SetText;
  void GetText(CString* out) const override { *out = text_; }
  // On a shown and enabled entry: event 2.
  void OnLButtonDown(uint32_t flags, const CGPoint64& point) override;
  // Print height s times the height, print font CGGetFont(font height * s).
  void ScalePrintLayout(int scale) override;

 private:
  void DrawEntry(CDC* dc, const RECT& r, int boxWidth, int textLeft, COLORREF textColor, CGFont* font, int scale);

  COLORREF color_ = 0x02FFFFFF;
  int boxWidth_;
  int printBoxWidth_;
  CString text_;
  CGFont* font_ = nullptr;
  CGFont* printFont_ = nullptr;
};

class CGABGraphIntroductorsBox : public CGSkGroup {
  CG_CLASS(CGABGraphIntroductorsBox, CGSkGroup)

 public:
  CGABGraphIntroductorsBox(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height, int filled = 1,
                           COLORREF backColor = 0x025E5E5E);

  // Needed extents: the width for a height, the height for a width (shrinking the colour boxes
  // while an entry is wider than the room); 0 when nothing fits.
  int GetNeededWidth(int height) const;
  int GetNeededHeight(int width);
  int GetPrintNeededHeight(int width, int scale);
  // One shrinking step of every colour box; true while the boxes are still above 5 (5 * s).
  bool ShrinkBoxes();
  bool ShrinkPrintBoxes(int scale);
  void ResetBoxes();
  void ResetPrintBoxes(int scale);
  int GetBoxWidth() const { return boxWidth_; }
  int GetPrintBoxWidth() const { return printBoxWidth_; }
  int GetPrintFrameWidth() const { return printFrameWidth_; }

  void Layout() override;
  void ScalePrintLayout(int scale) override;
  // The own frame, then the shown entries from last to first.
  void PrintPaint(CDC* dc, CPrintInfo* info) override;
  // A black frame of the print frame width 2 pixels inside the print rectangle.
  void PrintDraw(CDC* dc, CPrintInfo* info) override;

 private:
  // The shown entries, their count and largest width and height (print sizes when `print`).
  int ShownEntries(bool print, int scale, int* maxWidth, int* maxHeight) const;
  void Arrange(bool print, int scale);

  int printFrameWidth_ = 1;
  int boxWidth_ = 20;
  int printBoxWidth_ = 20;
};

class CGABGraphArea : public CGGroup {
  CG_CLASS(CGABGraphArea, CGGroup)

 public:
  CGABGraphArea(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height, int filled,
                COLORREF backColor);

  // The chart line colour of every chart (the style's text colour).
  static void ApplyStyleColor(const COLORREF* colors);
  static COLORREF GetLineColor();

  // Binds the data (not owned) and computes the value axis and label format.
  void SetBarData(CGSumBarData* data);
  CGSumBarData* GetBarData() const { return data_; }
  const SABGraphAxis& GetAxis() const { return axis_; }
  int GetBarWidth() const { return barWidth_; }
  int GetPrintBarWidth() const { return printBarWidth_; }
  void SetPrintBarWidth(int width) { printBarWidth_ = width; }
  int GetBarCount() const;

  // Sets the bar width for the font-size mode (10 Normal, 20 Large), then
  // max(L + 2 * (n + 1) * w, L + (B / 3) * 20).
  virtual int GetPreferredWidth();
  // max(L' + 2 * (n + 1) * print bar width, L' + s * (B / 3) * 20), L' = (B / 3) * s * 26.
  virtual int GetPrintWidth(int scale) const;
  int GetMinimumPrintWidth(int scale) const;

  void Draw(CDC* dc) override;
  void PrintDraw(CDC* dc, CPrintInfo* info) override;

 private:
  struct Geometry;
  void DrawChart(CDC* dc, const RECT& r, bool print, int scale);

  CGSumBarData* data_ = nullptr;
  int barWidth_ = 10;
  int printBarWidth_ = 10;
  int divisions_ = 4;
  SABGraphAxis axis_;
};

class CGABGraphScreen : public CGScroll {
  CG_CLASS(CGABGraphScreen, CGScroll)

 public:
  using CGScroll::CGScroll;

  // The number of shrinking passes the last print layout made.
  int GetPrintPasses() const { return printPasses_; }

  // The charts left to right from x = 0, each with its preferred width and the full height.
  void Layout() override;
  // Print bar widths s times the screen's; while the strip is wider than the print width every
  // print bar width loses 2 (never below 1) and the charts are placed again, until a pass
  // narrows nothing.
  void ScalePrintLayout(int scale) override;
  // A halftone over the view, the content in the background colour.
  void Draw(CDC* dc) override;
  COLORREF GetBackColor() const override;

 private:
  int64_t PlacePrint(int scale);
  int printPasses_ = 0;
};

class CGABGraphScrollManager : public CGScrollManager {
  CG_CLASS(CGABGraphScrollManager, CGScrollManager)

 public:
  using CGScrollManager::CGScrollManager;

  // Only with the manager and its bar shown and enabled; a positive delta while x > 0, else
  // while the view's right edge is short of the content.
  virtual bool CanWheelScroll(int delta) const;
  // x + (delta / -120) * line step, through the bar; not handled (0) with the bar hidden or
  // disabled.
  int OnMouseWheel(uint32_t flags, int delta, const CGPoint64& point) override;
  int CanScrollByWheel(uint32_t flags, int delta, const CGPoint64& point) override {
    return CanWheelScroll(delta) ? 1 : 0;
  }
  // The layout event, then the strip gets the whole print rectangle (no bars on paper).
  void ScalePrintLayout(int scale) override;
};

class CGABGraph : public CGSkRowColumn {
  CG_CLASS(CGABGraph, CGSkRowColumn)

 public:
  // Not filled; no children until Build.
  CGABGraph(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height);

  // The legend box with one entry per channel of the first kind's data (at most 60), the scroll
  // manager with its bar and strip, and one chart per kind with at least one bar (a kind listed
  // twice gets one chart).
  void Build(CGRMVReportDocument* document);
  // Colour and text of every entry again from the first kind's channels.
  void RefreshLegend();

  CGABGraphIntroductorsBox* GetLegendBox() const { return legend_; }
  CGABGraphScrollManager* GetScrollManager() const { return manager_; }
  CGABGraphScreen* GetStrip() const { return strip_; }

  // Legend at the right when wider than high, else at the bottom; the manager gets the rest.
  void Layout() override;
  // The legend on top of the page, the strip under it.
  void ScalePrintLayout(int scale) override;

 private:
  CGRMVReportDocument* document_ = nullptr;
  CGSumBarData* first_ = nullptr;
  CGABGraphIntroductorsBox* legend_ = nullptr;
  CGABGraphScrollManager* manager_ = nullptr;
  CGABGraphScreen* strip_ = nullptr;
};

}  // namespace ost
