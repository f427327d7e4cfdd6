// The scroll area of the integration legend: a scroll manager that keeps its frame width as a
// gap between the content and the vertical bar, and a scroll area that paints nothing but its
// parent's background, so the area does not show as a panel of its own. On paper the content
// takes the whole manager, without bars or frame offset.
#pragma once

#include "ui/framework/Scroll.h"

namespace ost {

class CGSummationLegendCursorScrollMgr : public CGScrollManager {
  CG_CLASS(CGSummationLegendCursorScrollMgr, CGScrollManager)

 public:
  // At (0, 20) without a size, frame width 1, bars 10 thick, the parent's background.
  explicit CGSummationLegendCursorScrollMgr(CGCore* parent);

  void Layout() override;
  void ScalePrintLayout(int scale) override;
};

class CGTransparentScroll : public CGScroll {
  CG_CLASS(CGTransparentScroll, CGScroll)

 public:
  // The manager's scroll area, in the parent's background.
  explicit CGTransparentScroll(CGCore* manager);

  void Draw(CDC* dc) override;
};

}  // namespace ost
