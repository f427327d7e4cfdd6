// CGNgYAxis: the value axis of the trend graph, as far as its range, steps, label format and
// value mapping go: linear, logarithmic and two-state scales, the dense grid step of a grid
// density, the label format and width, and the mapping of values (with their 4-bit value
// statuses) to rows on screen and paper and back. Drawing, the header, hit zones, the zoom
// control and the setting record are built on this.
//
// Soundness rules: equal or non-finite range ends give no steps and map every value to the top
// row; a logarithmic end of 0 or less counts as the smallest normal float, so no logarithm of 0
// is taken.
#pragma once

#include <cstdint>

#include "graph/Axis.h"

namespace ost {

// Scale kinds of the trend value axis.
inline constexpr int kNgScaleLinear = 0;
inline constexpr int kNgScaleLog = 1;
inline constexpr int kNgScaleTwoState = 2;
// Scale modes: labels at the major (or custom) step, or at the dense step.
inline constexpr int kNgScaleFixed = 1;
inline constexpr int kNgScaleDense = 2;

// The dense step of a major step for a grid density (0..4): down the 1-2-5 ladder.
double NgDenseStep(double major, int density);

class CGNgYAxis : public CGYAxis {
  CG_CLASS(CGNgYAxis, CGYAxis)

 public:
  CGNgYAxis(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height, COLORREF color);

  // ---- Range, steps and format
  void SetRange(double lower, double upper) override;
  using CGYAxis::SetRange;
  virtual void SetGridDensity(int density);
  int GetGridDensity() const { return gridDensity_; }
  virtual void SetScaleMode(int mode) { scaleMode_ = mode; }
  void SetCustomStep(int on, double step) {
    customOn_ = on;
    customStep_ = step;
  }
  void UpdateLabelFormat() override;
  virtual void MakeLabelFormat();
  double GetDenseStep() const { return denseStep_; }
  double GetLowerDecade() const { return lowerDecade_; }
  double GetUpperDecade() const { return upperDecade_; }
  // The custom step (signed like the range) when it is on and coarser than the major step.
  double GetMajorOrCustomStep() const;
  void SetExpandedState(int state) { expanded_ = state; }
  int GetExpandedState() const { return expanded_; }
  void SetClip(int clip) { clip_ = clip; }
  // The band inside the plot (0 = plot top, 1 = plot bottom), and the stored band of the free
  // zone layout.
  void SetBand(double top, double bottom) {
    bandTop_ = top;
    bandBottom_ = bottom;
  }
  double GetBandTop() const { return bandTop_; }
  double GetBandBottom() const { return bandBottom_; }
  void SetStoredBand(double top, double bottom) {
    storedTop_ = top;
    storedBottom_ = bottom;
  }
  double GetStoredBandTop() const { return storedTop_; }
  double GetStoredBandBottom() const { return storedBottom_; }
  void SetFreeZone(int free) { freeZone_ = free; }
  int IsFreeZone() const { return freeZone_; }
  // Shown and enabled.
  bool IsShownAxis() const { return (GetState() & CG_STATE_ACTIVE) == CG_STATE_ACTIVE; }

  // ---- Mapping (rows in root coordinates on screen, page coordinates on paper)
  int ValueToPixelY(double value, int& status) const override;
  int ValueToPrintPixelY(double value, int& status) const override;
  void MinMaxToPixelY(double first, int firstStatus, double second, int secondStatus, int& firstRow, int& secondRow,
                      int& status) const override;
  virtual void ValuePairToPrintY(double first, int firstStatus, double second, int secondStatus, int& firstRow,
                                 int& secondRow, int& status) const;
  // Logarithmic axes map only statuses 0 and 6; anything else answers row 0 with status 3.
  virtual int ValueToYChecked(double value, int status, int& statusOut) const;
  void PixelToValue(int y, double& value) const override;

 private:
  int MapValue(double value, int& status, const CGRect64& r) const;
  void MapPair(double first, int firstStatus, double second, int secondStatus, int& firstRow, int& secondRow,
               int& status, const CGRect64& r) const;

  int gridDensity_ = 0;
  int scaleMode_ = kNgScaleFixed;
  int customOn_ = 0;
  double customStep_ = 1.0;
  double denseStep_ = 1.0;
  double lowerDecade_ = 0.0;
  double upperDecade_ = 0.0;
  int expanded_ = 0;
  int clip_ = 0;
  double bandTop_ = 0.0, bandBottom_ = 1.0;
  double storedTop_ = 0.0, storedBottom_ = 1.0;
  int freeZone_ = 0;
};

}  // namespace ost
