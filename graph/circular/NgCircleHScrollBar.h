// CGNgCircleHScrollBar: the circular chart's skinned scroll bar. A move of the bar first moves
// the chart to the new first data index (which repaints it), then runs the bar's own action.
#pragma once

#include "ui/skin/ScrollBars.h"

namespace ost {

class CGNgCircleHScrollBar : public CGSkHScrollBar {
  CG_CLASS(CGNgCircleHScrollBar, CGSkHScrollBar)

 public:
  using CGSkHScrollBar::CGSkHScrollBar;
  void OnAction() override;
};

}  // namespace ost
