#include "graph/Indicator.h"

#include "graph/Axis.h"
#include "graph/Graph.h"

namespace ost {

CGIndicatorManager::CGIndicatorManager(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height)
    : CGGroup(parent, id, state, x, y, width, height, 0, 0, CG_DARK_GREY) {
  if (CGTrendGraph* graph = CGCast<CGTrendGraph>(parent)) graph->RegisterIndicators(this);
}

CGIndicatorManager::~CGIndicatorManager() {
  if (CGTrendGraph* graph = CGCast<CGTrendGraph>(GetParent()); graph && graph->GetIndicators() == this) {
    graph->RegisterIndicators(nullptr);
  }
}

void CGIndicatorManager::Layout() {
  const int64_t w = GetWidth();
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
    if (CGPrimitive* e = CGCast<CGPrimitive>(c)) e->SetPosSize(0, 0, w - 2, w - 1);
  }
}

CGIndicator::CGIndicator(CGCore* parent, int id, uint32_t state, int width, int height, CGYAxis* axis,
                         CGChannel* channel)
    : CGPrimitive(parent, id, state, 0, 0, width, height), axis_(axis), channel_(channel) {}

void CGIndicator::GetCurrentValue(double& value, int& status) const {
  status = 3;
  if (!channel_) return;
  const int count = channel_->GetSampleCount();
  if (count > 0) channel_->GetSample(count - 1, &value, &status);
}

void CGIndicator::GetPointerPosition(POINT& point, int& outside) const {
  double value = 0;
  int status = 3;
  GetCurrentValue(value, status);
  outside = 1;
  if (status != 0 || !axis_) return;
  int rowStatus = 0;
  const int y = axis_->ValueToPixelY(value, rowStatus);
  outside = (y < axis_->Rect().top || y >= axis_->Rect().bottom) ? 1 : 0;
  CGPoint64 origin;
  axis_->GetOriginInRoot(&origin);
  CGRect64 own;
  GetRectInRoot(&own);
  point.x = static_cast<int>(own.left);
  point.y = static_cast<int>(y + origin.y);
}

}  // namespace ost
