// CGNgCircleSpecGridAxis: one value axis of the circular trend chart. Its value rings are drawn
// around the circle's centre (fine rings in the second grid colour, main rings in the first) and
// its scale stands on the upper vertical radius: tick lines, value labels, the axis line and the
// title written downwards beside the labels. The scale is linear, logarithmic or two-value (a
// ring at either end, labelled with the channel's state texts when the chart asks for them).
//
// The chart tells the axis its label mode (1 major steps, 2 the label step) and whether two-value
// labels use the state texts. UI thread only; the grid colour pair is process-wide.
#pragma once

#include <functional>
#include <vector>

#include "graph/circle/CircleYAxis.h"
#include "graph/sources/NgDisplayRecords.h"

namespace ost {

inline constexpr int kNgCircleLinear = 0;
inline constexpr int kNgCircleLog = 1;
inline constexpr int kNgCircleTwoValue = 2;
// Beyond this many labels a locked linear scale draws only every k-th.
inline constexpr int kNgCircleMaxLabels = 22;

// A label to draw: its value, its row and its text.
struct SNgCircleLabel {
  double value = 0;
  int y = 0;
  CString text;
};

// Where the parts of a title go along a strip that the text runs down: a part is drawn from
// `start` downwards; the dots follow the cut name.
struct SNgCircleTitlePlan {
  bool drawn = false;
  CString name;  // the whole title, or the (cut) name
  int nameStart = 0;
  CString unit;  // the bracketed unit when it is placed on its own
  int unitStart = 0;
  bool dots = false;
  int dotsStart = 0;  // where the first of the three dots begins
};

class CGNgCircleSpecGridAxis : public CGCircleYAxis {
  CG_CLASS(CGNgCircleSpecGridAxis, CGCircleYAxis)

 public:
  CGNgCircleSpecGridAxis(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height, COLORREF color);

  // Shown flag, scale kind, exponent flag, colour and custom step of a value-axis record, then
  // its range, unit (as title) and name, and the label format.
  void ApplySettings(const SNgYAxisSetting& setting, int subdivision);
  // Locked (1): the ends are only stored. Otherwise a linear or two-value scale picks its steps
  // and its fine step, a logarithmic one stores the ends and their logarithms.
  void SetRange(double bottom, double top) override;
  using CGCircleYAxis::SetRange;
  // 0 re-applies the current range.
  void SetScaleLock(int mode);
  int GetScaleLock() const { return scaleLock_; }
  void SetSubdivision(int level) { subdivision_ = level; }
  int GetSubdivision() const { return subdivision_; }
  void SetCustomDivision(int use, double division) {
    useCustom_ = use;
    customDivision_ = division;
  }
  void SetStateTexts(const CString& zero, const CString& one) {
    zeroText_ = zero;
    oneText_ = one;
  }
  const CString& GetZeroStateText() const { return zeroText_; }
  const CString& GetOneStateText() const { return oneText_; }
  void SetChartLabelMode(int mode) { labelMode_ = mode; }
  void SetChartStateTexts(bool on) { stateTexts_ = on; }
  int SetFontSize(int size) override;

  static void SetGridColors(COLORREF a, COLORREF b);
  void GetRingColors(COLORREF& a, COLORREF& b) const override;
  static void ResetGridColors();

  // ---- Steps and formats
  // The fine step of a major step at a sub-division level (below 1 counts as 1); a major step
  // smaller in magnitude than the fine step is raised to it.
  static double FineStep(double& major, int level);
  void UpdateMinorStep() override;
  double LabelStep() const;
  // The step of the main rings and of mode-1 labels: the custom division when it is used and
  // coarser than the major step.
  double MainStep() const;
  void UpdateLabelFormat() override;
  void BuildLabelFormat() { UpdateLabelFormat(); }
  CString FormatValue(double value) const;

  // ---- Labels and title
  // The linear labels of a strip from `top` over `height` rows at a step, thinned on a locked
  // scale and spaced by the text height.
  std::vector<SNgCircleLabel> LinearLabels(int top, int height, double step, int textHeight) const;
  std::vector<SNgCircleLabel> TwoValueLabels(int top, int height) const;
  // The title placement on a strip of rows [top, bottom) at a print scale, measured by `width`.
  SNgCircleTitlePlan PlanTitle(int top, int bottom, int scale, const std::function<int(const CString&)>& width) const;
  void GetTitleText(CDC* dc, int width, CGFont* font, CString& out) const { GetFittedTitle(dc, width, font, out); }

  // ---- Drawing
  void DrawRings(CDC* dc) override;
  void PrintRings(CDC* dc) override;
  void DrawFloatingImage(CDC* dc, const RECT& r, COLORREF color) override;
  void PrintScale(CDC* dc, const RECT& rect, COLORREF color) override;

  double GetCustomDivision() const { return customDivision_; }
  int GetUseCustomDivision() const { return useCustom_; }
  // The shown flag of the last settings applied.
  int IsShown() const { return shown_; }

 private:
  int64_t ValueRow(double value, int top, int height) const;
  void DrawScaleOn(CDC* dc, const RECT& r, COLORREF color, CGFont* font, CGFont* titleFont, int scale);
  void DrawTitleOn(CDC* dc, const RECT& r, COLORREF color, CGFont* titleFont, int scale);
  int LongestLabel() const;

  CString zeroText_;
  CString oneText_;
  int shown_ = 0;
  int scaleLock_ = 0;
  int useCustom_ = 0;
  double customDivision_ = 1.0;
  int subdivision_ = 1;
  int labelMode_ = 1;
  bool stateTexts_ = false;
};

}  // namespace ost
