// CGCircleGraph: the container of a circular chart. It holds the chart screen and the time axis
// (found through its fields, each may be missing) and answers the chart's data count and the
// rows of its two circles, which the axes, painters and cursor convert to radii.
//
// UI thread only.
#pragma once

#include <cstdint>

#include "ui/framework/Group.h"

namespace ost {

class CGCircleScreen;
class CGCircleTrendAxis;

class CGCircleGraph : public CGGroup {
  CG_CLASS(CGCircleGraph, CGGroup)

 public:
  CGCircleGraph(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height, int unused1,
                int unused2, int fontSize);

  // The screen's sample count, 0 without a screen.
  virtual int64_t GetDataCount() const;
  // The rows (root coordinates) of the top of the outer data circle and of the inner circle;
  // both 0 without a screen.
  virtual void GetRadii(int& outerTop, int& innerTop) const;
  virtual void GetPrintRadii(int& outerTop, int& innerTop) const;

  CGCircleScreen* GetScreen() const { return screen_; }
  void SetScreen(CGCircleScreen* screen) { screen_ = screen; }
  CGCircleTrendAxis* GetTimeAxis() const { return timeAxis_; }
  void SetTimeAxis(CGCircleTrendAxis* axis) { timeAxis_ = axis; }
  int GetFontSize() const { return fontSize_; }

 protected:
  int revolutionSeconds_ = 3600;
  double sampleInterval_ = 1.0;
  int selectedChannel_ = 0;
  CGCircleScreen* screen_ = nullptr;
  CGCircleTrendAxis* timeAxis_ = nullptr;
  int fontSize_;
  int lineWidth_ = 1;
  int displayMode_ = 1;
};

}  // namespace ost
