/*
 * Builds four trips per value axis and finds them again by child position alone, so the order of
 * creation carries their identity. BuildTripsWithFactory has to run first; SetTrips then fills the
 * trips from the records, using the channels and axes bound at that moment, and GetTripSettings
 * reads values, colours and shown flags back. The line painters walk the children and draw the
 * active trips whose place is not outside. The click hook is shared by all managers and is read
 * while trips are built.
 */
#include "graph/overlays/NgTripManager.h"

#include "graph/Graph.h"
#include "graph/GraphScreen.h"
#include "graph/engine/NgGraphFactory.h"
#include "graph/engine/NgTrip.h"
#include "graph/sources/NgChannel.h"
#include "graph/sources/NgDisplayRecords.h"
#include "ui/framework/Draw.h"
#include "ui/framework/FrameworkText.h"

namespace ost {

namespace {

constexpr char16_t kContext[] = u"CGNgTripManager";
CGEventCallback g_tripClickHook = nullptr;

}  // namespace

CGNgTripManager::CGNgTripManager(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height,
                                 int bandWidth)
    : CGTripManager(parent, id, state, x, y, width, height, bandWidth) {}

void CGNgTripManager::SetTripClickHook(CGEventCallback hook) { g_tripClickHook = hook; }
CGEventCallback CGNgTripManager::GetTripClickHook() { return g_tripClickHook; }

void CGNgTripManager::BuildTripsWithFactory(IGraphFactory* factory, int axisCount) {
  const int font = CGGetBaseFontSize();
  for (int i = 0; i < axisCount; ++i) {
    for (int k = 0; k < 4; ++k) {
      CGPrimitive* made = factory ? factory->CreateTrip(this, 0, CG_STATE_ACTIVE, nullptr, kNgTripColours[k], font, 0.0)
                                  : CGNew<CGNgTrip>(this, 0, CG_STATE_ACTIVE, nullptr, kNgTripColours[k], font, 0.0);
      if (!CGCheckAlloc(made, kContext)) continue;
      if (g_tripClickHook) made->AddEventHandler(CG_EVENT_CLICKED, g_tripClickHook);
    }
  }
}

void CGNgTripManager::BindChannels(int count, CGNgChannel* const* channels) {
  // A null array counts as zero channels, so the range test in SetTrips also keeps it from being
  // read. Only the pointer is stored: the array must stay valid until the next bind.
  channelCount_ = channels ? (count > 0 ? count : 0) : 0;
  channels_ = channels;
}

CGNgTrip* CGNgTripManager::GetTrip(int axis, int position) const {
  // Without the upper limit, position 4 of axis 0 would give child 4, which is the first trip of
  // axis 1.
  if (axis < 0 || position < 0 || position > 3) return nullptr;
  return CGCast<CGNgTrip>(GetChild(4 * axis + position));
}

void CGNgTripManager::SetTrips(int count, const SNgYAxisSetting* records) {
  if (!records) return;
  for (int i = 0; i < count; ++i) {
    const SNgYAxisSetting& r = records[i];
    for (int k = 0; k < 4; ++k) {
      CGNgTrip* trip = GetTrip(i, k);
      if (!trip) continue;
      // The axes are handed over at this call; a later SetValueAxes reaches the trips only with
      // the next SetTrips.
      trip->SetValueAxis(i, axes_);
      trip->SetValue(r.tripValues[k]);
      trip->SetShown(r.tripShown[k] != 0);
      // Written first each time, so a trip whose record no longer names a bound channel does not
      // keep the old channel's decimals.
      trip->SetDecimals(3);
      // Only a channel that is bound at that index gives its decimals.
      const int c = r.channelIndex;
      if (c >= 0 && c < channelCount_ && channels_[c]) trip->SetDecimals(channels_[c]->GetDecimals());
      trip->SetExponentFormat(r.exponentFlag);
    }
    for (int k = 0; k < 4; ++k) {
      if (CGNgTrip* trip = GetTrip(i, k)) trip->SetForeColor(r.tripColours[k]);
    }
  }
}

void CGNgTripManager::GetTripSetting(int axis, SNgYAxisSetting& record) const {
  for (int k = 0; k < 4; ++k) {
    const CGNgTrip* trip = GetTrip(axis, k);
    if (!trip) continue;
    // The record gets 0 if GetValue writes nothing.
    double value = 0.0;
    trip->GetValue(&value);
    record.tripValues[k] = value;
    record.tripColours[k] = trip->GetForeColor();
    record.tripShown[k] = CGHasState(trip, CG_STATE_VISIBLE) ? 1 : 0;
  }
}

void CGNgTripManager::GetTripSettings(int count, SNgYAxisSetting* records) const {
  if (!records) return;
  for (int i = 0; i < count; ++i) GetTripSetting(i, records[i]);
}

bool CGNgTripManager::HasActiveTrip() const {
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
    if (const CGNgTrip* trip = CGCast<CGNgTrip>(c); trip && trip->IsActive()) return true;
  }
  return false;
}

void CGNgTripManager::SetTripColors(int axis, const COLORREF (&colours)[4]) {
  for (int k = 0; k < 4; ++k) {
    if (CGNgTrip* trip = GetTrip(axis, k)) trip->SetForeColor(colours[k]);
  }
}

void CGNgTripManager::DrawTripLines(CDC* dc, int left, int right) {
  const CGGraph* graph = CGCast<CGGraph>(GetParent());
  const CGGraphScreen* plot = graph ? graph->GetPlotArea() : nullptr;
  if (!plot) return;
  DrawTripLinesWith(dc, left, right, plot->GetBackColor(), plot->GetHalftonePhase());
}

void CGNgTripManager::DrawTripLinesWith(CDC* dc, int left, int right, COLORREF background, int phase) {
  if (!dc || !CGCast<CGGraph>(GetParent())) return;
  const int w = GetBandWidth();
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
    const CGNgTrip* trip = CGCast<CGNgTrip>(c);
    if (!trip || !trip->IsActive()) continue;
    POINT p;
    // Starts true so that p, which has no initial value, is used only after GetLabelPlace has
    // reported a place inside.
    bool outside = true;
    trip->GetLabelPlace(p, outside);
    if (outside) continue;
    // The bottom edge of a RECT is exclusive: a width of 3 at y = 100 covers rows 99 to 101.
    // Halving drops the remainder, so a width of 4 covers five rows, 98 to 102.
    const RECT band{left, p.y - w / 2, right, p.y + w / 2 + 1};
    CGFillHalftoneRect(dc, band, trip->GetForeColor(), background, phase);
  }
}

void CGNgTripManager::PrintTripLines(CDC* dc, int left, int right) {
  if (!dc) return;
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
    const CGNgTrip* trip = CGCast<CGNgTrip>(c);
    if (!trip || !trip->IsActive()) continue;
    POINT p;
    bool outside = true;
    trip->GetPrintLabelPlace(p, outside);
    if (outside) continue;
    // On paper the line is one unit high whatever the band width.
    const RECT line{left, p.y, right, p.y + 1};
    dc->FillSolidRect(line, trip->GetPrintColor());
  }
}

}  // namespace ost
