// The time axis below each integration graph: it knows the period kind and the period's first
// day, gives the column geometry on which the graphs draw (from the graph area's column count, so
// that both panes line up), and draws the column labels turned to run downwards.
//
// Every column is 50 units wide, a gap of 30 and a bar of 20, and one more gap of 30 precedes the
// first bar: the scale s is the axis width over 50 N + 30 units, never below 0.05.
#pragma once

#include <vector>

#include "platform/CString.h"
#include "ui/skin/Containers.h"

namespace ost {

class CGFont;

// Gregorian days of a month; 0 for a month outside 1 to 12.
int SummationDaysInMonth(int year, int month);

class CGSummationTAxis : public CGSkGroup {
  CG_CLASS(CGSummationTAxis, CGSkGroup)

 public:
  explicit CGSummationTAxis(CGCore* parent);

  void SetPeriodKind(int kind) { kind_ = kind; }
  int GetPeriodKind() const { return kind_; }
  void SetDate(int year, int month, int day);
  // 24 daily, 7 weekly, the days of the month monthly, 12 yearly, 0 for another kind.
  int GetColumnCount() const;
  // Bar width, gap and the left edge of each of the first min(N, n) columns' bars from the
  // axis's left edge; returns that count. `positions` holds at least n entries.
  int GetColumnPositions(int* barWidth, int* gap, int n, int* positions) const;
  int GetColumnCentres(int n, int* centres) const;
  int GetPrintColumnPositions(int* barWidth, int* gap, int n, int* positions) const;
  int GetPrintColumnCentres(int n, int* centres) const;
  // The texts of the first `count` columns' labels.
  std::vector<CString> GetLabels(int count) const;
  int GetFontSize() const { return fontSize_; }
  // Every h-th column is labelled: the smallest h >= 1 with h x (bar width + gap) at least the
  // label height.
  static int GetLabelStride(int barWidth, int gap, int labelHeight);

  void Draw(CDC* dc) override;
  // Only the height, by period kind and font-size mode.
  void Layout() override;
  void SetLogFont(const LOGFONTW& logFont) override;
  void ScalePrintLayout(int scale) override;
  void PrintDraw(CDC* dc, CPrintInfo* info) override;

 private:
  // The graph area's column count; the axis's own without an area.
  int SharedColumnCount() const;
  double Scale() const;
  double PrintScaleFactor() const;

  int kind_ = 0;
  int year_ = 1990;
  int month_ = 1;
  int day_ = 1;
  CGFont* font_ = nullptr;
  int fontSize_;
};

}  // namespace ost
