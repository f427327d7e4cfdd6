/*
 * Builds a scroll area and a horizontal bar as its children, stacks them, and passes settings down
 * to the value-axis manager inside the area. One of the two build methods has to run first:
 * GetManager looks the manager up through GetScreen on each call, so before that the forwarders
 * find nothing and leave their arguments alone. Wheel input goes through the bar, which settles
 * the position the area then scrolls to.
 */
#include "graph/engine/NgYAxisScrlMgr.h"

#include "graph/engine/NgGraphFactory.h"
#include "graph/engine/NgYAxisManager.h"
#include "graph/engine/NgYAxisScreen.h"
#include "ui/skin/ScrollBars.h"

namespace ost {

CGNgYAxisScrlMgr::CGNgYAxisScrlMgr(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height,
                                   uint32_t frame, int barThickness)
    : CGScrollManager(parent, id, state, x, y, width, height, frame, barThickness, 1, 0x025E5E5E) {}

CGNgYAxisScreen* CGNgYAxisScrlMgr::GetScreen() const { return CGCast<CGNgYAxisScreen>(GetScrollArea()); }

CGNgYAxisManager* CGNgYAxisScrlMgr::GetManager() const {
  const CGNgYAxisScreen* screen = GetScreen();
  return screen ? screen->GetManager() : nullptr;
}

// The new parts are not stored here; `this` is their parent, and later calls fetch them through
// GetScrollArea and GetHScrollBar. Each is checked separately, so a failed screen does not keep
// the bar from being made.
void CGNgYAxisScrlMgr::BuildParts(int axisCount) {
  auto* screen = CGNew<CGNgYAxisScreen>(this, 0, CG_STATE_ACTIVE);
  if (CGCheckAlloc(screen, u" (value-axis strip)")) screen->CreateManager(axisCount);
  auto* bar = CGNew<CGSkHScrollBar>(this, 0, CG_STATE_ACTIVE, 0, 0, 20, 16, 10);
  if (CGCheckAlloc(bar, u" (value-axis strip)")) bar->CreateParts(1);
}

void CGNgYAxisScrlMgr::BuildPartsWithFactory(IGraphFactory* factory, int axisCount) {
  if (!factory) return;
  auto* screen = CGCast<CGNgYAxisScreen>(factory->CreateYAxisScreen(this, 0, CG_STATE_ACTIVE));
  if (CGCheckAlloc(screen, u" (value-axis strip)")) screen->CreateManagerWithFactory(factory, axisCount);
  // Cast to the general CGHScrollBar, not to the CGSkHScrollBar that BuildParts makes, so a
  // factory can supply another kind of horizontal bar.
  auto* bar = CGCast<CGHScrollBar>(factory->CreateHScrollBar(this, 0, CG_STATE_ACTIVE, 0, 0, 20, 16, 10));
  if (CGCheckAlloc(bar, u" (value-axis strip)")) bar->CreateParts(1);
}

void CGNgYAxisScrlMgr::Layout() {
  CGScrollBar* bar = GetHScrollBar();
  const bool barShown = bar && CGHasState(bar, CG_STATE_ACTIVE);
  // Only a shown bar takes height from the area: a strip 100 high with a bar of 16 leaves 84 and
  // puts the bar at y 84. A hidden bar takes nothing and lands at y 100, just below the strip, so
  // a change of its state needs a new layout.
  const int64_t height = GetHeight() - (barShown ? GetBarThickness() : 0);
  if (CGScroll* area = GetScrollArea()) area->SetPosSize(0, 0, GetWidth(), height);
  if (bar) bar->SetPosSize(0, height, GetWidth(), GetBarThickness());
}

void CGNgYAxisScrlMgr::SetForeColor(COLORREF color) {
  if (CGScroll* area = GetScrollArea()) area->SetForeColor(color);
}

void CGNgYAxisScrlMgr::SetBackColor(COLORREF color) {
  if (CGScroll* area = GetScrollArea()) area->SetBackColor(color);
}

int CGNgYAxisScrlMgr::OnMouseWheel(uint32_t flags, int delta, const CGPoint64& point) {
  CGScrollBar* bar = GetHScrollBar();
  if (bar && CGHasState(bar, CG_STATE_ACTIVE)) {
    int64_t x = 0, y = 0;
    GetScrollPos(&x, &y);
    // A positive delta moves left. The integer division drops part notches: with x 50 and a step
    // of 10, delta 120 gives 40, delta -240 gives 70 and delta 60 leaves 50.
    bar->SetValue(static_cast<int64_t>(delta / -120) * bar->GetStep() + x);
    bar->RedrawBar();
    int64_t position = 0;
    // Reading the value back before scrolling makes the area follow what the bar holds, not the
    // raw sum, so the two agree even if the bar limited it.
    bar->GetValue(&position);
    ScrollToX(position);
  }
  return 1;
}

int CGNgYAxisScrlMgr::CanScrollByWheel(uint32_t flags, int delta, const CGPoint64& point) {
  const CGNgYAxisManager* manager = GetManager();
  CGScrollBar* bar = GetHScrollBar();
  if (!manager || !manager->HasEffectiveState(CG_STATE_ACTIVE) || !bar || !CGHasState(bar, CG_STATE_ACTIVE)) return 0;
  int64_t x = 0, y = 0, viewWidth = 0, viewHeight = 0, contentWidth = 0, contentHeight = 0;
  GetScrollPos(&x, &y);
  GetViewSize(&viewWidth, &viewHeight);
  GetContentSize(&contentWidth, &contentHeight);
  // Leftward needs x above 0, rightward needs content past the view's right edge: a view of 100 at
  // x 140 of 250 can move, at x 150 it cannot. A delta of 0 is tested as rightward.
  return delta > 0 ? (x > 0 ? 1 : 0) : (viewWidth + x < contentWidth ? 1 : 0);
}

void CGNgYAxisScrlMgr::ScalePrintLayout(int scale) {
  if (CGScroll* area = GetScrollArea()) area->SetPrintRect(CGRect64(0, 0, GetPrintWidth(), GetPrintHeight()));
}

// The print layout has to run before the extents are read. Without a manager both outputs stay as
// the caller set them, so they need a starting value.
void CGNgYAxisScrlMgr::GetAxisExtents(int scale, int64_t* first, int64_t* second) {
  CGNgYAxisManager* m = GetManager();
  if (!m) return;
  m->ScalePrintLayout(scale);
  m->GetPrintExtents(first, second);
}

// Not a plain getter: it lays the manager's columns out again and refreshes the stored width that
// the screen's Layout uses.
int64_t CGNgYAxisScrlMgr::GetAxesWidth() {
  CGNgYAxisScreen* screen = GetScreen();
  return screen && screen->GetManager() ? screen->GetContentWidth() : 0;
}

void CGNgYAxisScrlMgr::SetFirstAxis(int index) {
  if (CGNgYAxisManager* m = GetManager()) m->SetSelectedAxis(index);
}

void CGNgYAxisScrlMgr::SetAxesState(int level) {
  if (CGNgYAxisManager* m = GetManager()) m->SetGridDensity(level);
}

void CGNgYAxisScrlMgr::SetAxisGridDensity(int index, int level) {
  if (CGNgYAxisManager* m = GetManager()) m->SetAxisGridDensity(index, level);
}

void CGNgYAxisScrlMgr::SetAxisSettings(int count, const SNgYAxisSetting* records) {
  if (CGNgYAxisManager* m = GetManager()) m->ApplyAxisSettings(count, records);
}

void CGNgYAxisScrlMgr::GetAxisSettings(int count, SNgYAxisSetting* records) {
  if (CGNgYAxisManager* m = GetManager()) m->GetAxisSettings(count, records);
}

void CGNgYAxisScrlMgr::GetAxisSetting(int index, SNgYAxisSetting& record) {
  if (CGNgYAxisManager* m = GetManager()) m->GetAxisSetting(index, record);
}

void CGNgYAxisScrlMgr::SetDisplayKind(int kind) {
  if (CGNgYAxisManager* m = GetManager()) m->SetDisplayKind(kind);
}

void CGNgYAxisScrlMgr::SetScaleMode(int mode) {
  if (CGNgYAxisManager* m = GetManager()) m->SetScaleMode(mode);
}

void CGNgYAxisScrlMgr::SetClip(int clip) {
  if (CGNgYAxisManager* m = GetManager()) m->SetClip(clip);
}

void CGNgYAxisScrlMgr::SetPrintLineWidth(int width) {
  if (CGNgYAxisManager* m = GetManager()) m->SetPrintLineWidth(width);
}

void CGNgYAxisScrlMgr::SetPrintColumnCount(int limit) {
  if (CGNgYAxisManager* m = GetManager()) m->SetPrintColumnCount(limit);
}

void CGNgYAxisScrlMgr::SetPrintOffset(int64_t offset) {
  if (CGNgYAxisManager* m = GetManager()) m->SetPrintOffset(offset);
}

void CGNgYAxisScrlMgr::SetSkinSet(bool first) {
  if (CGNgYAxisManager* m = GetManager()) m->SetSkinSet(first);
}

}  // namespace ost
