#include "graph/AxisBox.h"

#include <algorithm>

#include "graph/Axis.h"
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

int CGAxisBox::CanAcceptDrop(CGPrimitive* dragged, const CGPoint64& point, uint32_t flags) {
  return CGIsKindOf(dragged, &CGYAxis::kClassDesc) ? 1 : 0;
}

void CGAxisBox::AcceptDrop(CGPrimitive* dragged) {
  CGSetDroppedElement(dragged);
  FireEvent(CG_EVENT_DROPPED);
}

}  // namespace ost
