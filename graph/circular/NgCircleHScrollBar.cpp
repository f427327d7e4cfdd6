/*
 * Hands the bar's current value to the parent chart; under any other parent only the base action
 * runs.
 */
#include "graph/circular/NgCircleHScrollBar.h"

#include "graph/circle/CircleGraph.h"

namespace ost {

void CGNgCircleHScrollBar::OnAction() {
  if (CGCircleGraph* chart = CGCast<CGCircleGraph>(GetParent())) {
    int64_t value = 0;
    GetValue(&value);
    chart->ScrollTo(value);
  }
  CGSkHScrollBar::OnAction();
}

}  // namespace ost
