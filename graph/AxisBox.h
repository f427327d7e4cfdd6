// The axis selector: a row of CGAxisButton bars beside a graph's plot, one per value axis, each
// showing the vertical zone of its axis as fractions of the plot height. The box presets the
// zones (saved, full, cascade, stacked) and accepts dropped value axes.
#pragma once

#include <cstdint>

#include "ui/framework/GroupBox.h"

namespace ost {

class CGAxisButton : public CGRadioButton {
  CG_CLASS(CGAxisButton, CGRadioButton)

 public:
  CGAxisButton(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height, COLORREF color);

  // The zone from the button's rectangle within the box's zone (top T, height H); a zone
  // height of 0 keeps the zones.
  void UpdateZoneFromRect(int64_t zoneTop, int64_t zoneHeight);
  double SetZonePercent(double lower, double upper);

  int mode = 0;
  int pinned = 0;
  double zoneTop = 0.0;
  double zoneHeight = 1.0;
  double savedTop = 0.0;
  double savedHeight = 1.0;

 private:
  COLORREF color_;
};

class CGAxisBox : public CGRadioBox {
  CG_CLASS(CGAxisBox, CGRadioBox)

 public:
  CGAxisBox(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height, int spacing);

  void SetZoneMode(int mode);
  int GetZoneMode() const { return zoneMode_; }
  int CanAcceptDrop(CGPrimitive* dragged, const CGPoint64& point, uint32_t flags) override;
  void AcceptDrop(CGPrimitive* dragged) override;

 private:
  int zoneMode_ = 1;
};

}  // namespace ost
