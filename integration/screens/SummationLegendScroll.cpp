/*
 * Lays out and paints the legend's scrolled area so that it blends into its parent. The manager
 * places the area and the bars, and both classes inherit their background colour.
 */
#include "integration/screens/SummationLegendScroll.h"

#include "ui/framework/Draw.h"
#include "ui/framework/Group.h"

namespace ost {

CGSummationLegendCursorScrollMgr::CGSummationLegendCursorScrollMgr(CGCore* parent)
    : CGScrollManager(parent, 0, CG_STATE_ACTIVE, 0, 20, 0, 0, 1, 10, 1, 0x025E5E5E) {
  SetBackColor(CG_INHERIT_COLOR);
}

// With a size of 210 x 280, frame 1, bars 10 thick and just the vertical bar shown, the area is
// 198 x 278 at (1, 1) and the bar starts at x 200, one unit past the area. A horizontal bar gets
// no such gap.
void CGSummationLegendCursorScrollMgr::Layout() {
  const int64_t w = GetWidth();
  const int64_t h = GetHeight();
  const int64_t c = static_cast<int32_t>(GetFrameStyle());
  const int64_t t = GetBarThickness();
  const bool vShown = CGHasState(GetVScrollBar(), CG_STATE_VISIBLE);
  const bool hShown = CGHasState(GetHScrollBar(), CG_STATE_VISIBLE);
  // Unlike the base manager, the frame width stays free between the content and the bar.
  if (CGScroll* area = GetScrollArea())
    area->SetPosSize(c, c, vShown ? w - 2 * c - t : w - 2 * c, hShown ? h - c - t : h - 2 * c);
  if (CGScrollBar* v = GetVScrollBar()) v->SetPosSize(w - t, 0, t, hShown ? h - t : h);
  if (CGScrollBar* b = GetHScrollBar()) b->SetPosSize(0, h - t, vShown ? w - t : w, t);
}

void CGSummationLegendCursorScrollMgr::ScalePrintLayout(int scale) {
  if (CGScroll* area = GetScrollArea()) area->SetPrintPosSize(0, 0, GetPrintWidth(), GetPrintHeight());
}

CGTransparentScroll::CGTransparentScroll(CGCore* manager) : CGScroll(manager, 0, CG_STATE_ACTIVE) {
  SetBackColor(CG_INHERIT_COLOR);
}

void CGTransparentScroll::Draw(CDC* dc) {
  if (!dc) return;
  RECT r;
  GetRectInRoot(&r);
  const COLORREF back = GetBackColor();
  CGDrawFrameRect(dc, r, 0, 1, back, back);
}

}  // namespace ost
