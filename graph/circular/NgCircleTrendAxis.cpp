/*
 * Draws the time axis of a circular chart as radial spokes with labels, on screen and in print.
 * Both paths derive a fine step from the main one by grid level, check each grid's density with
 * SpokesFit, draw fine spokes before main ones and finish with the labels. The screen path uses
 * the span held by the axis, while the print path computes its own from the index range.
 * IndexToAngle depends on the window set through SetWindow, and the grid colours are shared by all
 * axis objects.
 */
#include "graph/circular/NgCircleTrendAxis.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "graph/circle/CircleGraph.h"
#include "graph/circle/CircleScreen.h"
#include "graph/engine/NgTAxis.h"
#include "ui/framework/Draw.h"
#include "ui/framework/Root.h"

namespace ost {
namespace {

constexpr double kDegree = std::numbers::pi / 180.0;

// Colour b is for the fine spokes and a for the main ones; only the screen path uses them.
struct GridColors {
  COLORREF a = CG_BLACK;
  COLORREF b = 0x020000FF;
};
GridColors gColors;

// Does not clamp to the nearest end: 6 becomes 0, not 5.
int ClampLevel(int level) { return level >= 0 && level <= 5 ? level : 0; }

}  // namespace

CGNgCircleTrendAxis::CGNgCircleTrendAxis(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height,
                                         COLORREF color, int label1, int label2)
    : CGCircleTrendAxis(parent, id, state, x, y, width, height, color, label1, label2) {}

void CGNgCircleTrendAxis::SetScreenGridLevel(int level) { screenGridLevel_ = ClampLevel(level); }
void CGNgCircleTrendAxis::SetPrintGridLevel(int level) { printGridLevel_ = ClampLevel(level); }

void CGNgCircleTrendAxis::GetWindow(int64_t& first, int64_t& last) const {
  first = windowFirst_;
  last = windowLast_;
}
void CGNgCircleTrendAxis::GetPrintedRange(int64_t& first, int64_t& last) const {
  first = printFirst_;
  last = printLast_;
}
void CGNgCircleTrendAxis::SetWindow(int64_t first, int64_t last) {
  windowFirst_ = first;
  windowLast_ = last;
}
void CGNgCircleTrendAxis::SetPrintedRange(int64_t first, int64_t last) {
  printFirst_ = first;
  printLast_ = last;
}

// The last index sits at 90 degrees plus the rotation, and older ones follow at growing angles.
// With 360 points per revolution and a last index of 99, index 9 gets 90 + 90 = 180 degrees before
// rotation. The two special cases leave the rotation out.
void CGNgCircleTrendAxis::IndexToAngle(int64_t index, double& angle) const {
  const int64_t last = windowLast_;
  if (last < 0) {
    angle = 90 * kDegree;
  } else if (index > last) {
    angle = 0;
  } else {
    // A revolution holds at least one point, as the chart itself counts it.
    const double n = std::max(pointsPerRevolution_, 1);
    angle = (90 + static_cast<double>(last - index) * 360 / n) * kDegree + rotation_;
  }
}

void CGNgCircleTrendAxis::SetGridColors(COLORREF a, COLORREF b) { gColors = GridColors{a, b}; }
void CGNgCircleTrendAxis::GetGridColors(COLORREF& a, COLORREF& b) {
  a = gColors.a;
  b = gColors.b;
}
void CGNgCircleTrendAxis::ResetGridColors() { gColors = GridColors{}; }

bool CGNgCircleTrendAxis::SpokesFit(double start, double end, double step, int radius) {
  if (!(step > 0) || !std::isfinite(step) || !std::isfinite(start) || !std::isfinite(end) || radius <= 0) return false;
  const double spokes = std::fabs(end - start) / step;
  // The limit is the rim's circumference in pixels: a radius of 100 allows about 628 spokes. It
  // also bounds the work when a step is tiny against the span.
  return spokes <= 2 * std::numbers::pi * radius;
}

void CGNgCircleTrendAxis::Draw(CDC* dc) {
  if (!dc) return;
  UpdateRange();
  // Computed after UpdateRange, so that a main step changed there is taken into account.
  fineStep_ = LegendStepValue(screenGridLevel_, tickStep_);
  CGCircleScreen* screen = Screen();
  if (drawGrid_ && screen) {
    int outerTop = 0, innerTop = 0;
    GetRadii(outerTop, innerTop);
    const POINT c = screen->CentreInRoot();
    const int rim = c.y - outerTop;
    // The two grids are checked separately, so a fine grid that is too dense is dropped while the
    // main one can still appear.
    if (SpokesFit(spanStart_, spanEnd_, fineStep_, rim))
      DrawSpokes(dc, PS_SOLID, 1, gColors.b, c, spanStart_, spanEnd_, fineStep_);
    if (SpokesFit(spanStart_, spanEnd_, tickStep_, rim))
      DrawSpokes(dc, PS_SOLID, 1, gColors.a, c, spanStart_, spanEnd_, tickStep_);
  }
  DrawLabels(dc);
}

void CGNgCircleTrendAxis::PrintDraw(CDC* dc, CPrintInfo*) {
  CGCircleScreen* screen = Screen();
  if (!dc || !screen) return;
  printFontSize_ = fontSize_ * std::max(CGGetPrintScale(), 1);
  fineStep_ = LegendStepValue(printGridLevel_, tickStep_);
  // The span starts one interval before the first index: indexes 1 to 100 with offset 0 and
  // interval 2 give 0 to 200.
  double start = static_cast<double>(firstIndex_ + indexOffset_ - 1) * interval_;
  double end = static_cast<double>(indexOffset_ + lastIndex_) * interval_;
  if (mode_ == CG_TIME_ABSOLUTE) {
    // In absolute mode both ends move by the origin's time of day, so spokes fall on clock times
    // and the span's length stays the same.
    start += originTimeOfDay_;
    end += originTimeOfDay_;
  }
  if (drawGrid_) {
    int outerTop = 0, innerTop = 0;
    GetPrintRadii(outerTop, innerTop);
    const POINT c = screen->PrintCentreInRoot();
    const int rim = c.y - outerTop;
    if (SpokesFit(start, end, fineStep_, rim)) PrintSpokes(dc, PS_DOT, 1, CG_BLACK, c, start, end, fineStep_);
    if (SpokesFit(start, end, tickStep_, rim)) PrintSpokes(dc, PS_SOLID, 1, CG_BLACK, c, start, end, tickStep_);
  }
  PrintLabels(dc);
}

}  // namespace ost
