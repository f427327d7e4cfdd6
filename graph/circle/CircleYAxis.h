// CGCircleYAxis: the value axis of the circular chart. A value is a distance from the centre:
// the axis stands on the vertical line through the centre, its bottom edge on the inner circle
// (or the alarm band) and its top edge just inside the outer data circle, so its bottom value
// lies on the circle through the bottom edge and its top value on the circle through the top.
// It draws the value rings (concentric circles at the scale's steps, linear or logarithmic) and
// its scale beside the centre line. Only axes of column 0 draw rings and take mouse hits.
//
// UI thread only.
#pragma once

#include <vector>

#include "graph/Axis.h"

namespace ost {

class CGCircleGraph;

// The smallest positive float: the bottom of a logarithmic range that reaches 0 or below.
inline constexpr double CG_SMALLEST_FLOAT = 1.1754943508222875e-38;

class CGCircleYAxis : public CGYAxis {
  CG_CLASS(CGCircleYAxis, CGYAxis)

 public:
  CGCircleYAxis(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height, COLORREF color);

  virtual void DrawRings(CDC* dc);
  // Derived axes compute the screen's minor step; nothing here.
  virtual void UpdateMinorStep() {}
  virtual void GetRingColors(COLORREF& major, COLORREF& minor) const;
  virtual void PrintScale(CDC* dc, const RECT& rect, COLORREF color);
  virtual void PrintRings(CDC* dc);

  // The rings drawn (those whose radius lies between the axis's two edges); each answers its
  // count.
  int DrawLinearRings(CDC* dc, POINT centre, double bottom, double top, double step, int penStyle, int penWidth,
                      COLORREF color);
  int DrawLogRings(CDC* dc, POINT centre, double logBottom, double logTop, int penStyle, int penWidth, COLORREF color);
  int PrintLinearRings(CDC* dc, POINT centre, double bottom, double top, double step, int penStyle, int penWidth,
                       COLORREF color);
  int PrintLogRings(CDC* dc, POINT centre, double logBottom, double logTop, int penStyle, int penWidth, COLORREF color);
  // The ring values of a linear scale over an extent of pixels: the multiples of the step, or
  // extent + 2 evenly spread values when the step would give more rings than pixels. None for a
  // step that is not positive or ends that are not finite.
  static std::vector<double> LinearRingValues(double bottom, double top, double step, int64_t extent);
  // 1..9 x 10^k for every decade from floor(log bottom) to ceil(log top) - 1 (log10 values).
  static std::vector<double> LogRingValues(double logBottom, double logTop);
  // The label values of a logarithmic scale over `height` rows from `top`, by the text height.
  std::vector<double> LogLabelValues(int top, int height, double logBottom, double logTop, int textHeight) const;
  void DrawLogLabels(CDC* dc, int x, int top, int height, double logBottom, double logTop, int alignment,
                     COLORREF color, CGFont* font) const;
  void DrawLogTicks(CDC* dc, int x1, int top, int x2, int bottom, double logBottom, double logTop, COLORREF color,
                    CGFont* font) const;
  // The tick rule of a logarithmic scale on paper, with a pen of the given width: 1, 2 and 5 x
  // 10^k when three text heights fit into a decade, else 10^k only.
  void PrintLogTicks(CDC* dc, int x1, int top, int x2, int bottom, double logBottom, double logTop, COLORREF color,
                     CGFont* font, int penWidth) const;
  // Tick lines at the multiples of a step on paper; none for a step that is not positive or
  // would give more lines than rows.
  static void PrintLinearTicks(CDC* dc, int x1, int top, int x2, int bottom, double bottomValue, double topValue,
                               double step, int penStyle, COLORREF color, int penWidth);
  void DrawTitle(CDC* dc, const RECT& rect, COLORREF color);
  void PrintScaleTitle(CDC* dc, const RECT& rect, COLORREF color);
  void DrawScaleInOwnRect(CDC* dc);
  void PrintScaleInOwnRect(CDC* dc);

  void Draw(CDC* dc) override;
  bool HitTest(const CGPoint64& point, uint32_t bits) const override;
  // A logarithmic range is ordered and its bottom kept above 0; then the steps as for any axis.
  void SetRange(double bottom, double top) override;
  using CGYAxis::SetRange;
  void ScalePrintLayout(int scale) override;
  void PrintDraw(CDC* dc, CPrintInfo* info) override;
  void PixelToValue(int y, double& value) const override;
  int ValueToPixelY(double value, int& status) const override;
  void UpdateLabelFormat() override;
  void DrawFloatingImage(CDC* dc, const RECT& r, COLORREF color) override;
  void GetFloatingRect(const RECT& in, RECT& out) const override;
  int ValueToPrintPixelY(double value, int& status) const override;

  double GetPrintMinorStep() const { return printMinorStep_; }
  void SetPrintMinorRings(int on) { printMinorRings_ = on; }
  double GetLogBottom() const { return logBottom_; }
  double GetLogTop() const { return logTop_; }
  double GetMinorStep() const { return minorStep_; }
  // The print minor step of a label step whose rings lie `pixels` apart (before the print scale).
  static double PrintMinorStepFor(double span, double step, double pixels);

  CGCircleGraph* CircleGraph() const;

 protected:
  bool IsLog() const { return scaleKind_ == CG_SCALE_LOG; }
  // The print rectangle in root coordinates, moved with the screen's tile offset.
  void GetPrintExtentInRoot(RECT& r) const;
  int ConvertCircleRow(double value, int& status, const CGRect64& r) const;
  // The rings of a series of values (log10 values on a logarithmic scale) about the centre,
  // between the edges of the rectangle.
  int DrawRingSeries(CDC* dc, POINT centre, const RECT& r, const std::vector<double>& values, double bottom, double top,
                     int penStyle, int penWidth, COLORREF color);

  double printMinorStep_ = 0;
  int printMinorRings_ = 1;
  double logBottom_ = 0;
  double logTop_ = 0;
  double minorStep_ = 0;
};

}  // namespace ost
