// CGNgCircleTrendAxis: the circular chart's time axis as the trend engine uses it. The chart
// gives it an explicit window of data indexes (whose last index anchors the angles) and the index
// range of the marks to print; it draws the radial time grid at a fine step (the grid level's
// sub-step of the main step) in the second grid colour and at the main step in the first.
//
// UI thread only; the grid colour pair is process-wide.
#pragma once

#include <cstdint>

#include "graph/circle/CircleTrendAxis.h"

namespace ost {

class CGNgCircleTrendAxis : public CGCircleTrendAxis {
  CG_CLASS(CGNgCircleTrendAxis, CGCircleTrendAxis)

 public:
  CGNgCircleTrendAxis(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height, COLORREF color,
                      int label1 = 0, int label2 = 0);

  // Levels 0 to 5; any other value is stored as 0.
  void SetScreenGridLevel(int level);
  void SetPrintGridLevel(int level);
  int GetScreenGridLevel() const { return screenGridLevel_; }
  int GetPrintGridLevel() const { return printGridLevel_; }
  void SetValue(int value) override { value_ = value; }
  using CGCircleTrendAxis::GetValue;
  int GetValue() const { return value_; }
  void SetDrawGrid(bool on) { drawGrid_ = on ? 1 : 0; }

  virtual void GetWindow(int64_t& first, int64_t& last) const;
  virtual void GetPrintedRange(int64_t& first, int64_t& last) const;
  virtual void SetWindow(int64_t first, int64_t last);
  virtual void SetPrintedRange(int64_t first, int64_t last);
  // The angle (radians) of a data index against the explicit window's last index: 90 degrees
  // without a window, 0 past its end.
  void IndexToAngle(int64_t index, double& angle) const override;
  double IndexToAngle(int64_t index) const {
    double a = 0;
    IndexToAngle(index, a);
    return a;
  }

  static void SetGridColors(COLORREF a, COLORREF b);
  static void GetGridColors(COLORREF& a, COLORREF& b);
  static void ResetGridColors();

  double GetFineStep() const { return fineStep_; }
  // Whether spokes at `step` over the span would be sparser than one per pixel of a rim of that
  // radius; denser grids are not drawn at all.
  static bool SpokesFit(double start, double end, double step, int radius);

  void Draw(CDC* dc) override;
  void PrintDraw(CDC* dc, CPrintInfo* info) override;

 private:
  uint8_t drawGrid_ = 1;
  int value_ = 0;
  int screenGridLevel_ = 0;
  int printGridLevel_ = 0;
  int64_t windowFirst_ = 0;
  int64_t windowLast_ = 0;
  int64_t printFirst_ = 0;
  int64_t printLast_ = 0;
  double fineStep_ = 0;
};

}  // namespace ost
