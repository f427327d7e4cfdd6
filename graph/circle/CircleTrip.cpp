/*
 * Turns alarm set points into circles on the chart and copies them to and from per-channel
 * records. A trip carries no channel or level number: its place among the manager's children is
 * its address, with child 4 * k + j serving level j of channel k. Settings flow from the records
 * into the trips, which also receive their channel's value axis there, and drawing later asks that
 * axis for the radius. A trip without an axis is skipped when drawing.
 */
#include "graph/circle/CircleTrip.h"

#include <algorithm>

#include "graph/circle/CircleGraph.h"
#include "graph/circle/CircleScreen.h"
#include "graph/circle/CircleYAxis.h"
#include "ui/framework/Draw.h"
#include "ui/framework/DrawScopes.h"
#include "ui/framework/FrameworkText.h"
#include "ui/framework/ResourceCaches.h"

namespace ost {

// ---- CGCircleTrip

CGCircleTrip::CGCircleTrip(CGCore* parent, int id, uint32_t state, CGCircleYAxis* rings, COLORREF color,
                           int fontSize, double value)
    : CGPrimitive(parent, id, state, 0, 0, 0, 0), value_(value), color_(color), rings_(rings), fontSize_(fontSize) {
  font_ = CGGetFont(fontSize_, 0, 0);
}

// The trip is built with an empty rectangle of its own, so its visible area is the parent's; the
// base answer serves only when the parent is not a CGPrimitive.
void CGCircleTrip::GetVisibleRect(RECT* out) const {
  if (CGPrimitive* parent = CGCast<CGPrimitive>(GetParent())) {
    parent->GetVisibleRect(out);
  } else {
    CGPrimitive::GetVisibleRect(out);
  }
}

void CGCircleTrip::GetVisiblePrintRect(RECT* out) const {
  if (CGPrimitive* parent = CGCast<CGPrimitive>(GetParent())) {
    parent->GetVisiblePrintRect(out);
  } else {
    CGPrimitive::GetVisiblePrintRect(out);
  }
}

int CGCircleTrip::SetFontSize(int size) {
  fontSize_ = size;
  font_ = CGGetFont(size, 0, 0);
  return 1;
}

void CGCircleTrip::SetDecimals(int decimals) {
  // The doubled percent sign leaves a literal one, so 3 decimals give "%.3lf"; 20 is clamped and
  // gives "%.15lf".
  labelFormat_.Format(u"%%.%dlf", std::clamp(decimals, 0, 15));
}

// ---- CGCircleTripManager

CGCircleTripManager::CGCircleTripManager(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height,
                                         int lineWidth)
    : CGGroup(parent, id, state, x, y, width, height, 0, 1, 0x025E5E5E), lineWidth_(lineWidth) {
  if (CGCircleGraph* graph = CGCast<CGCircleGraph>(parent)) graph->SetTripManager(this);
}

CGCircleTripManager::~CGCircleTripManager() {
  // Unregisters only while the graph still points at this manager, so one registered since then is
  // not cleared.
  if (CGCircleGraph* graph = CGCast<CGCircleGraph>(GetParent()); graph && graph->GetTripManager() == this) {
    graph->SetTripManager(nullptr);
  }
}

CGCircleTrip* CGCircleTripManager::GetTrip(int index) const {
  if (index < 0) return nullptr;
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
    // Every child uses up a position, whatever its class, so index 5 is the sixth child: channel
    // 1, level 1.
    if (index-- == 0) return CGCast<CGCircleTrip>(c);
  }
  return nullptr;
}

void CGCircleTripManager::CreateTrips(int channels) {
  for (int i = 0; i < 4 * std::max(channels, 0); ++i) {
    // The rings stay null here, so these trips draw nothing until ApplyTripSettings assigns an
    // axis.
    new CGCircleTrip(this, 0, 3, nullptr, CG_TRIP_LEVEL_COLORS[i % 4], CGGetBaseFontSize(), 0);
  }
}

void CGCircleTripManager::GetTripSettings(int count, SChannelTripSetting* records) const {
  if (!records) return;
  for (int k = 0; k < count; ++k) {
    for (int j = 0; j < 4; ++j) {
      CGCircleTrip* trip = GetTrip(4 * k + j);
      // A missing trip leaves its slot in the record as the caller filled it.
      if (!trip) continue;
      records[k].setPoints[j] = trip->GetTripValue();
      records[k].colors[j] = trip->GetForeColor();
      records[k].shown[j] = trip->HasEffectiveState(CG_STATE_VISIBLE) ? 1 : 0;
    }
  }
}

void CGCircleTripManager::ApplyTripSettings(int count, const SChannelTripSetting* records) {
  CGCircleGraph* graph = CGCast<CGCircleGraph>(GetParent());
  if (!graph || !records) return;
  for (int k = 0; k < count; ++k) {
    for (int j = 0; j < 4; ++j) {
      if (CGCircleTrip* trip = GetTrip(4 * k + j)) {
        trip->SetRings(graph->GetValueAxis(k));
        trip->SetValue(records[k].setPoints[j]);
        trip->SetShown(records[k].shown[j]);
      }
    }
    for (int j = 0; j < 4; ++j) {
      if (CGCircleTrip* trip = GetTrip(4 * k + j)) {
        trip->SetForeColor(records[k].colors[j]);
      } else {
        int children = 0;
        for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) ++children;
        // A trip for channel k is made only once the earlier channels' positions are filled, since
        // lookup goes by position: channel 2 needs at least 8 children. Going through k and j in
        // ascending order fills the gaps from the front.
        if (children >= 4 * k) {
          auto* made = new CGCircleTrip(this, 0, 3, graph->GetValueAxis(k), records[k].colors[j],
                                        CGGetBaseFontSize(), records[k].setPoints[j]);
          made->SetShown(records[k].shown[j]);
        }
      }
    }
  }
}

void CGCircleTripManager::SetChannelFormat(int channel, const CGChannel* source) {
  if (!source) return;
  for (int j = 0; j < 4; ++j) {
    if (CGCircleTrip* trip = GetTrip(4 * channel + j)) trip->SetDecimals(source->GetDecimals());
  }
}

void CGCircleTripManager::Paint(CDC* dc) {
  if (Rect().left >= 0 && Rect().top >= 0) CGGroup::Paint(dc);
}

int CGCircleTripManager::DrawTripCircles(CDC* dc) { return DrawCircles(dc, false); }
int CGCircleTripManager::PrintTripCircles(CDC* dc, CPrintInfo*) { return DrawCircles(dc, true); }

int CGCircleTripManager::DrawCircles(CDC* dc, bool print) {
  CGCircleGraph* graph = CGCast<CGCircleGraph>(GetParent());
  CGCircleScreen* screen = graph ? graph->GetScreen() : nullptr;
  if (!dc || !screen || !GetFirstChild()) return 0;
  const POINT c = print ? screen->PrintCentreInRoot() : screen->CentreInRoot();
  // The layout rectangle only yields the radius, as a difference of heights; the circle itself is
  // placed around the centre in root coordinates.
  const CGRect64& layout = print ? screen->PrintRect() : screen->Rect();
  const int64_t cy = (layout.top + layout.bottom) / 2;
  int drawn = 0;
  const auto one = [&](CGCore* node) {
    CGCircleTrip* trip = CGCast<CGCircleTrip>(node);
    const CGCircleYAxis* rings = trip ? trip->GetRings() : nullptr;
    if (!rings || (trip->GetState() & 3) != 3 || !(rings->GetState() & CG_STATE_VISIBLE) || rings->GetColumn() != 0 ||
        rings->GetScaleKind() == CG_SCALE_LINEAR_OWN_GRID) {
      return;
    }
    int status = 0;
    const int row = print ? rings->ValueToPrintPixelY(trip->GetTripValue(), status)
                          : rings->ValueToPixelY(trip->GetTripValue(), status);
    // Rows grow downwards: with a layout from 0 to 400, cy is 200, so row 150 gives radius 50 and
    // row 230 gives -30, which is dropped.
    const int64_t r = cy - row;
    // A value below the centre has no circle.
    if (status != 0 || r < 0) return;
    const COLORREF color = print && !CGIsColorPrint() ? CG_BLACK : trip->GetForeColor();
    CPen pen(PS_DOT, lineWidth_, color);
    // Declared after the pen and therefore destroyed before it, so the selection ends while the
    // pen still exists.
    draw::Selection<CPen> keep(dc, &pen);
    // Capping at 1048576 before narrowing keeps a far-off value from overflowing int here or in
    // the corner sums below.
    const int ri = static_cast<int>(std::min<int64_t>(r, 1 << 20));
    // Equal start and end points make Arc draw the complete ellipse, here a circle.
    dc->Arc(c.x - ri, c.y - ri, c.x + ri, c.y + ri, c.x - ri, c.y - ri, c.x - ri, c.y - ri);
    ++drawn;
  };
  // The last child first, then round the ring from the first.
  one(GetLastChild());
  // Stopping before the last child keeps it from being drawn and counted twice; four trips go in
  // the order 3, 0, 1, 2, and a single one never enters the loop.
  for (CGCore* node = GetFirstChild(); node && node != GetLastChild(); node = node->GetNextSibling()) one(node);
  return drawn;
}

}  // namespace ost
