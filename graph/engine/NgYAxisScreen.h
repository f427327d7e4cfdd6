// CGNgYAxisScreen: the scroll area of the value-axis strip. Its one child is the value-axis
// manager; its content is as wide as the manager's columns need, and when that width (or its
// own) changes it scrolls by the change, so the axes next to the plot stay in view.
#pragma once

#include <cstdint>

#include "ui/framework/Scroll.h"

namespace ost {

class CGNgYAxisManager;
class IGraphFactory;

class CGNgYAxisScreen : public CGScroll {
  CG_CLASS(CGNgYAxisScreen, CGScroll)

 public:
  CGNgYAxisScreen(CGCore* parent, int id, uint32_t state);

  // The manager (id 0, shown, at (0, 60), 30 x 30) with `axisCount` axes.
  virtual void CreateManagerWithFactory(IGraphFactory* factory, int axisCount);
  virtual void CreateManager(int axisCount);
  CGNgYAxisManager* GetManager() const { return manager_; }
  // The manager's laid-out width, stored as the content width.
  int64_t GetContentWidth();
  void SetAxisGridDensity(int index, int level);
  void SetSkinSet(bool first);

  // The background with a dark line along the top and a light one along the bottom.
  void Draw(CDC* dc) override;
  void Layout() override;
  void SetForeColor(COLORREF color) override {}
  void SetBackColor(COLORREF color) override;
  void ScalePrintLayout(int scale) override;

 private:
  CGNgYAxisManager* manager_ = nullptr;
  int64_t contentWidth_ = 0;
  int64_t lastContentWidth_ = 0;
  int64_t lastWidth_ = 0;
};

}  // namespace ost
