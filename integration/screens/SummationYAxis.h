// The value axis of the integration graphs: a range from 0, a step of 1, 2 or 5 times a power of
// ten, labels in a printf format made from the range and step (in the user's decimal
// separator), tick marks, the axis line and the unit in brackets read upwards; it also draws the
// horizontal grid and the plot frame across its graph's plot area.
#pragma once

#include <vector>

#include "platform/CString.h"
#include "ui/skin/Containers.h"

namespace ost {

class CGFont;

class CGSummationYAxis : public CGSkGroup {
  CG_CLASS(CGSummationYAxis, CGSkGroup)

 public:
  explicit CGSummationYAxis(CGCore* parent);

  // [0, 0] becomes [0, 1]; computes the step and the label format.
  void SetRange(double minimum, double maximum) override;
  using CGSkGroup::SetRange;
  void SetTitle(const CString& title) { title_ = title; }
  const CString& GetTitle() const { return title_; }
  int GetFontSize() const { return fontSize_; }
  double GetMinimum() const { return minimum_; }
  double GetMaximum() const { return maximum_; }
  double GetStep() const { return step_; }
  const CString& GetLabelFormat() const { return labelFormat_; }
  int GetLabelWidth() const { return labelWidth_; }
  // 15 + trunc((label width + 2) x font size / 2).
  int GetRequiredWidth() const;
  // The label texts drawn for an axis of the given height, from the bottom up, as Draw lays them out
  // (labels closer than one text height to the last drawn are left out).
  std::vector<CString> GetDrawnLabels(CDC* dc, int height) const;

  // Grid lines and the plot frame's top, right and bottom edges across [from, to].
  void DrawGrid(CDC* dc, int from, int to);
  void PrintGrid(CDC* dc, int from, int to);

  void Draw(CDC* dc) override;
  void SetLogFont(const LOGFONTW& logFont) override;
  void PrintDraw(CDC* dc, CPrintInfo* info) override;

 private:
  void UpdateLabelFormat();
  // Draws (with `draw`) and lists the labels of an axis from `top` over `height` pixels, text
  // heights measured on `dc`.
  void DrawLabels(CDC* dc, bool draw, int x, int top, int height, COLORREF color, CGFont* font,
                  std::vector<CString>* listed) const;

  double minimum_ = 0;
  double maximum_ = 0;
  double step_ = 0;
  CGFont* labelFont_ = nullptr;
  CGFont* titleFont_ = nullptr;
  int fontSize_;
  CString labelFormat_;
  CString title_;
  int labelWidth_ = 6;
};

}  // namespace ost
