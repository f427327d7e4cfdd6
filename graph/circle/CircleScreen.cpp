#include "graph/circle/CircleScreen.h"

#include <algorithm>

#include "graph/circle/CircleGraph.h"
#include "graph/circle/CircleTrendAxis.h"
#include "ui/framework/FontSizeType.h"
#include "ui/framework/FrameworkText.h"
#include "ui/framework/Root.h"

namespace ost {

CGCircleScreen::CGCircleScreen(CGCore* parent, int id, uint32_t state, COLORREF gridColor, COLORREF plotColor,
                               int pointCount)
    : CGGroup(parent, id, state, 0, 0, 0, 0, 0, 1, 0x025E5E5E),
      gridColor_(gridColor),
      plotColor_(plotColor),
      pointCount_(pointCount),
      labelBand_(CGGetBaseFontSize() + 4) {
  if (CGCircleGraph* graph = CGCast<CGCircleGraph>(parent)) graph->SetScreen(this);
}

CGCircleScreen::~CGCircleScreen() {
  if (CGCircleGraph* graph = Graph(); graph && graph->GetScreen() == this) graph->SetScreen(nullptr);
}

CGCircleGraph* CGCircleScreen::Graph() const { return CGCast<CGCircleGraph>(GetParent()); }

void CGCircleScreen::UpdateScrollRange() {
  CGCircleGraph* graph = Graph();
  CGCircleTrendAxis* axis = graph ? graph->GetTimeAxis() : nullptr;
  if (!axis) return;
  scrollCount_ = std::max(pointCount_, 0);
  const int64_t n = axis->GetPointsPerRevolution();
  // The upper limit first: with fewer points than a revolution it is negative, and 0 wins.
  firstIndex_ = std::max<int64_t>(std::min(firstIndex_, scrollCount_ - n), 0);
}

void CGCircleScreen::Layout() {
  UpdateScrollRange();
  labelBand_ = CGGetBaseFontSize() + (CGFontSizeType::IsNormal() ? 4 : 8);
  extraMargin_ = 0;
  CGGroup::Layout();
}

int CGCircleScreen::GetOuterMargin() const {
  return extraMargin_ + labelBand_ + (CGFontSizeType::IsNormal() ? 4 : 8);
}
int CGCircleScreen::GetInnerRadius() const { return CGFontSizeType::IsNormal() ? innerRadius_ : 2 * innerRadius_; }
int CGCircleScreen::GetAlarmBandWidth() const {
  return CGFontSizeType::IsNormal() ? alarmBandWidth_ : 2 * alarmBandWidth_;
}
int CGCircleScreen::GetPrintOuterMargin() const { return (labelBand_ + extraMargin_ + 4) * CGGetPrintScale(); }
int CGCircleScreen::GetPrintInnerRadius() const { return innerRadius_ * CGGetPrintScale(); }
int CGCircleScreen::GetPrintAlarmBandWidth() const { return alarmBandWidth_ * CGGetPrintScale(); }
int CGCircleScreen::GetPrintLabelBand() const { return labelBand_ * CGGetPrintScale(); }
int CGCircleScreen::GetPrintExtraMargin() const { return extraMargin_ * CGGetPrintScale(); }

POINT CGCircleScreen::CentreInRoot() const {
  RECT r;
  GetRectInRoot(&r);
  return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

POINT CGCircleScreen::PrintCentreInRoot() const {
  RECT r;
  GetPrintRectInRoot(&r);
  return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

}  // namespace ost
