// Indicators: a narrow column beside the plot showing, for each channel, a small triangle
// pointing at the height of the channel's current value (without a current value of its own,
// the last sample) on its value axis; the front one is painted last.
#pragma once

#include <cstdint>

#include "ui/framework/Channel.h"
#include "ui/framework/Group.h"

namespace ost {

class CGYAxis;

class CGIndicatorManager : public CGGroup {
  CG_CLASS(CGIndicatorManager, CGGroup)

 public:
  // Registers as a trend graph's indicator column.
  CGIndicatorManager(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height);
  ~CGIndicatorManager() override;
  // Every child at (0, 0), column width - 2 wide and column width - 1 high.
  void Layout() override;
  // The background, then the indicators from the last to the first, the front one last.
  void Paint(CDC* dc) override;
  void Draw(CDC* dc) override;
  void FillBackground(CDC* dc) override;
  void SetFrontIndicator(int index) { front_ = index; }
  int GetFrontIndicator() const { return front_; }

 private:
  int front_ = 0;
};

class CGIndicator : public CGPrimitive {
  CG_CLASS(CGIndicator, CGPrimitive)

 public:
  CGIndicator(CGCore* parent, int id, uint32_t state, int width, int height, CGYAxis* axis, CGChannel* channel);
  void SetForeColor(COLORREF color) override { color_ = color; }
  COLORREF GetForeColor() const override { return color_; }
  void SetDataSource(CGCore* source) override { channel_ = CGCast<CGChannel>(source); }
  // The last sample of the channel; status 3 without a channel or samples.
  void GetCurrentValue(double& value, int& status) const;
  void GetPointerPosition(POINT& point, int& outside) const;
  // A triangle pointing left at the value, filled in the colour and outlined in black.
  void DrawPointer(CDC* dc, COLORREF color);
  void Draw(CDC* dc) override { DrawPointer(dc, color_); }
  void GetVisibleRect(RECT* out) const override;
  void SetValueAxis(CGYAxis* axis) { axis_ = axis; }

 private:
  COLORREF color_ = 0x020000FF;
  CGYAxis* axis_;
  CGChannel* channel_;
};

}  // namespace ost
