/*
 * Holds one value-axis manager and keeps the scroll position fixed relative to the right edge of
 * its content. The manager comes from one of the two create methods, and the other calls pass over
 * it while it is null. GetContentWidth asks the manager for its width and stores it; Layout works
 * from that stored figure, so a width change reaches the screen only when GetContentWidth runs
 * before Layout.
 */
#include "graph/engine/NgYAxisScreen.h"

#include "graph/engine/NgGraphFactory.h"
#include "graph/engine/NgYAxisManager.h"
#include "platform/gdi/DC.h"
#include "ui/framework/Draw.h"

namespace ost {

CGNgYAxisScreen::CGNgYAxisScreen(CGCore* parent, int id, uint32_t state) : CGScroll(parent, id, state) {}

void CGNgYAxisScreen::CreateManager(int axisCount) {
  manager_ = CGNew<CGNgYAxisManager>(this, 0, CG_STATE_ACTIVE, 0, 60, 30, 30);
  if (!CGCheckAlloc(manager_, u" (value-axis strip)")) return;
  manager_->CreateAxes(axisCount);
}

void CGNgYAxisScreen::CreateManagerWithFactory(IGraphFactory* factory, int axisCount) {
  if (!factory) return;
  manager_ = CGCast<CGNgYAxisManager>(factory->CreateYAxisManager(this, 0, CG_STATE_ACTIVE, 0, 60, 30, 30, 0));
  if (!CGCheckAlloc(manager_, u" (value-axis strip)")) return;
  manager_->CreateAxesWithFactory(factory, axisCount);
}

int64_t CGNgYAxisScreen::GetContentWidth() {
  if (manager_) contentWidth_ = manager_->LayoutAndGetWidth();
  return contentWidth_;
}

void CGNgYAxisScreen::SetAxisGridDensity(int index, int level) {
  if (manager_) manager_->SetAxisGridDensity(index, level);
}

void CGNgYAxisScreen::SetSkinSet(bool first) {
  if (manager_) manager_->SetSkinSet(first);
}

void CGNgYAxisScreen::Layout() {
  const int64_t height = GetHeight(), width = GetWidth();
  SetContentSize(contentWidth_, height);
  int64_t x = GetScrollPosition().x;
  // Adding the content's growth and taking off the view's keeps content width - x - view width
  // constant. With content 200, view 100 and x 100, content 250 gives x 150; a view of 120 then
  // gives 130. The last widths start at 0, so a first layout from x 0 goes to content - view.
  if (contentWidth_ != lastContentWidth_) x += contentWidth_ - lastContentWidth_;
  if (width != lastWidth_) x += lastWidth_ - width;
  SetScrollPosition(x, GetScrollPosition().y);
  lastContentWidth_ = contentWidth_;
  lastWidth_ = width;
  if (manager_) manager_->SetPosSize(0, 0, contentWidth_, height);
}

void CGNgYAxisScreen::Draw(CDC* dc) {
  if (!dc) return;
  RECT r;
  GetRectInRoot(&r);
  const COLORREF back = GetOwnBackColor();
  {
    CBrush brush(back);
    dc->FillRect(r, &brush);
  }
  COLORREF light = 0, dark = 0;
  CGGetHighlightShadowColors(back, &light, &dark);
  CGDrawLine(dc, r.left, r.top, r.right, r.top, 1, dark);
  CGDrawLine(dc, r.left, r.bottom - 1, r.right, r.bottom - 1, 1, light);
}

void CGNgYAxisScreen::SetBackColor(COLORREF color) {
  CGScroll::SetBackColor(color);
  if (manager_) manager_->SetBackColor(color);
}

void CGNgYAxisScreen::ScalePrintLayout(int scale) {
  if (manager_) manager_->SetPrintRect(CGRect64(0, 0, GetPrintWidth(), GetPrintHeight()));
}

}  // namespace ost
