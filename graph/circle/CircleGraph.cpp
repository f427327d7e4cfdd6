#include "graph/circle/CircleGraph.h"

#include "graph/circle/CircleScreen.h"

namespace ost {

CGCircleGraph::CGCircleGraph(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height, int, int,
                             int fontSize)
    : CGGroup(parent, id, state, x, y, width, height, 0, 1, 0x025E5E5E), fontSize_(fontSize) {}

int64_t CGCircleGraph::GetDataCount() const { return screen_ ? screen_->GetDataCount() : 0; }

void CGCircleGraph::GetRadii(int& outerTop, int& innerTop) const {
  outerTop = innerTop = 0;
  if (!screen_) return;
  RECT r;
  screen_->GetRectInRoot(&r);
  outerTop = r.top + screen_->GetOuterMargin();
  innerTop = screen_->CentreInRoot().y - screen_->GetInnerRadius();
}

void CGCircleGraph::GetPrintRadii(int& outerTop, int& innerTop) const {
  outerTop = innerTop = 0;
  if (!screen_) return;
  RECT r;
  screen_->GetPrintRectInRoot(&r);
  outerTop = r.top + screen_->GetPrintOuterMargin();
  innerTop = screen_->PrintCentreInRoot().y - screen_->GetPrintInnerRadius();
}

}  // namespace ost
