#include "graph/AxisBox.h"

#include <algorithm>
#include <cmath>

#include "graph/Axis.h"
#include "graph/Graph.h"
#include "graph/GraphScreen.h"
#include "ui/framework/Draw.h"
#include "ui/framework/Root.h"

namespace ost {

CGAxisButton::CGAxisButton(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height,
                           COLORREF color)
    : CGRadioButton(parent, id, state, x, y, width, height, 1), color_(color) {}

void CGAxisButton::UpdateZoneFromRect(int64_t boxZoneTop, int64_t boxZoneHeight) {
  // A plot too short for a zone has nothing to measure the button against: the zone stays.
  if (boxZoneHeight <= 0) return;
  const int64_t top = std::min(Rect().top, Rect().bottom), bottom = std::max(Rect().top, Rect().bottom);
  const double h = static_cast<double>(boxZoneHeight);
  zoneTop = std::clamp(static_cast<double>(top - boxZoneTop) / h, 0.0, 0.99);
  zoneHeight = std::clamp(static_cast<double>(std::max<int64_t>(bottom - top, 1)) / h, 0.01, 1.0);
  savedTop = zoneTop;
  if (zoneTop + zoneHeight > 1) zoneHeight = 1 - zoneTop;
  savedHeight = zoneHeight;
}

void CGAxisButton::LayoutInZone(int64_t boxZoneTop, int64_t boxZoneHeight) {
  const double h = static_cast<double>(boxZoneHeight);
  const int64_t top = static_cast<int64_t>(std::floor(h * zoneTop + 0.5)) + boxZoneTop;
  const int64_t height = static_cast<int64_t>(std::floor(h * zoneHeight + 0.5));
  SetPosSize(Rect().left, top, GetWidth(), height);
}

int CGAxisButton::ZoneHitTest(const CGPoint64& point) const {
  const CGRect64& r = Rect();
  if (point.x < r.left || point.x >= r.right || point.y < r.top || point.y >= r.bottom) return 0;
  if (point.y < r.top + 4) return 1;
  if (point.y >= r.bottom - 4) return 2;
  return 3;
}

void CGAxisButton::Draw(CDC* dc) {
  if (!dc) return;
  RECT r;
  GetRectInRoot(&r);
  if (!HasEffectiveState(CG_STATE_ACTIVE)) {
    CGFillHalftoneRect(dc, RECT{r.left + 1, r.top, r.right - 1, r.bottom}, color_, CG_DARK_GREY, 0);
    return;
  }
  if (pinned && mode == 2) {
    CGFillHalftoneRect(dc, RECT{r.left + 1, r.top, r.right - 1, r.bottom}, color_, CG_BLACK, 0);
  } else {
    dc->FillSolidRect(RECT{r.left + 1, r.top, r.right - 1, r.bottom}, color_);
  }
  int value = 0;
  GetValue(&value);
  if (value) {
    CGDraw3DFrame(dc, r, 1, CG_BLACK, 0x02CACACA);
  } else {
    CGDraw3DFrame(dc, r, 1, 0x02CACACA, CG_BLACK);
  }
}

double CGAxisButton::SetZonePercent(double lower, double upper) {
  savedTop = (100 - upper) / 100;
  savedHeight = (upper - lower) / 100;
  return 100 - upper;
}

CGAxisBox::CGAxisBox(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height, int spacing)
    : CGRadioBox(parent, id, state, x, y, width, height, 0, 1, CG_DARK_GREY, CG_LAYOUT_LEFT_TO_RIGHT, 0, 0) {
  this->spacing = spacing;
}

void CGAxisBox::SetZoneMode(int mode) {
  zoneMode_ = mode;
  int n = 0;
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
    if (CGAxisButton* b = CGCast<CGAxisButton>(c); b && CGHasState(b, CG_STATE_ACTIVE)) ++n;
  }
  const double gap = n >= 13 ? 0.3 / (n - 1) : 0.025;
  int j = 0;
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
    CGAxisButton* b = CGCast<CGAxisButton>(c);
    if (!b) continue;
    if (mode < 1 || mode > 6) continue;
    if (!CGHasState(b, CG_STATE_ACTIVE)) {
      b->zoneTop = 0;
      b->zoneHeight = 1;
      continue;
    }
    switch (mode) {
      case 1:
      case 4:
      case 5:
        b->zoneTop = b->savedTop;
        b->zoneHeight = b->savedHeight;
        b->mode = mode == 4 ? 2 : (mode == 5 ? 1 : 0);
        break;
      case 2:
        b->zoneTop = 0;
        b->zoneHeight = 1;
        b->mode = 0;
        break;
      case 3:
        b->zoneTop = j * gap;
        b->zoneHeight = 1 - (n - 1) * gap;
        b->mode = 0;
        break;
      case 6: {
        const double e = (1 - (n - 1) * gap) / n;
        b->zoneTop = j * (e + gap);
        b->zoneHeight = e;
        b->mode = 0;
        break;
      }
    }
    ++j;
  }
}

int CGAxisBox::SetLocked(int locked) {
  if (locked == locked_) return 0;
  locked_ = locked;
  return 1;
}

int CGAxisBox::FirstShownButton(int index) const {
  if (index < 0) index = 0;
  for (int i = index; i < GetChildCount(); ++i) {
    if (const CGAxisButton* b = CGCast<CGAxisButton>(GetChild(i)); b && CGHasState(b, CG_STATE_ACTIVE)) return i;
  }
  return -1;
}

void CGAxisBox::Layout() {
  int64_t x = leftMargin;
  zoneTop_ = 0;
  zoneHeight_ = GetHeight();
  if (const CGGraph* graph = CGCast<CGGraph>(graph_)) {
    if (const CGGraphScreen* plot = graph->GetPlotArea()) {
      const int64_t alarm = plot->GetAlarmAreaHeight() + 3;
      zoneTop_ = plot->Rect().top + topOffset;
      zoneHeight_ = topOffset < alarm ? plot->GetHeight() - topOffset - alarm
                                      : plot->GetHeight() - bottomOffset - topOffset;
      zoneHeight_ = std::max<int64_t>(zoneHeight_, 0);
    }
  }
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
    CGAxisButton* b = CGCast<CGAxisButton>(c);
    if (!b || !CGHasState(b, CG_STATE_VISIBLE)) continue;
    b->MoveTo(x, b->Rect().top);
    b->LayoutInZone(zoneTop_, zoneHeight_);
    x += b->GetWidth() + spacing;
  }
  SetWidth(x + rightExtra - spacing);
}

void CGAxisBox::Draw(CDC* dc) {
  if (!dc) return;
  RECT r;
  GetRectInRoot(&r);
  dc->FillSolidRect(RECT{r.left, r.top + 1, r.right, r.bottom}, GetBackColor());
  int selected = -1;
  GetValue(&selected);
  const CGAxisButton* b = CGCast<CGAxisButton>(GetChild(selected));
  if (!b || !CGHasState(b, CG_STATE_ACTIVE)) return;
  RECT br;
  b->GetRectInRoot(&br);
  const int centre = (br.left + br.right) / 2;
  const POINT triangle[3] = {{br.left, br.top - 10}, {centre, br.top - 1}, {br.right - 1, br.top - 10}};
  CGDrawFilledPolygon(dc, 3, triangle, 0x0200DCFF, 0x020000C8);
}

int CGAxisBox::CanAcceptDrop(CGPrimitive* dragged, const CGPoint64& point, uint32_t flags) {
  return CGIsKindOf(dragged, &CGYAxis::kClassDesc) ? 1 : 0;
}

void CGAxisBox::AcceptDrop(CGPrimitive* dragged) {
  CGSetDroppedElement(dragged);
  FireEvent(CG_EVENT_DROPPED);
}

}  // namespace ost
