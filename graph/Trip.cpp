#include "graph/Trip.h"

#include <algorithm>
#include <cmath>

#include "graph/Axis.h"
#include "graph/Graph.h"
#include "graph/GraphScreen.h"
#include "ui/framework/Draw.h"

namespace ost {

CGTrip::CGTrip(CGCore* parent, int id, uint32_t state, CGYAxis* axis, COLORREF color, int fontSize, double value)
    : CGPrimitive(parent, id, state, 0, 0, 0, 0), value_(value), color_(color), axis_(axis), fontSize_(fontSize) {}

bool CGTrip::IsDrawn() const {
  if (!HasEffectiveState(CG_STATE_ACTIVE) || !axis_ || !CGHasState(axis_, CG_STATE_VISIBLE) ||
      axis_->GetColumn() != 0) {
    return false;
  }
  POINT p;
  int outside = 1;
  GetLabelPositionEx(p, outside);
  return !outside;
}

void CGTrip::GetLabelPositionEx(POINT& point, int& outside) const {
  outside = 1;
  if (!axis_) return;
  int status = 0;
  const int y = axis_->ValueToPixelY(value_, status);
  outside = (status != 0 || y < axis_->Rect().top || y >= axis_->Rect().bottom) ? 1 : 0;
  CGPoint64 axisOrigin, stripOrigin;
  axis_->GetOriginInRoot(&axisOrigin);
  if (const CGPrimitive* strip = ParentElement()) {
    CGRect64 r;
    strip->GetRectInRoot(&r);
    stripOrigin = CGPoint64(r.left, r.top);
  }
  point.x = static_cast<int>(stripOrigin.x);
  point.y = static_cast<int>(y + axisOrigin.y);
}

int CGTrip::LabelFontHeight(int fontSize, int textWidth, int width, int characters) {
  if (textWidth <= width - 4 || characters <= 0) return fontSize;
  return std::max(1, (width - 4) / characters * 2);
}

bool CGTrip::HitTest(const CGPoint64& point, uint32_t bits) const {
  if (!IsDrawn()) return false;
  return CGPrimitive::HitTest(point, bits);
}

void CGTrip::DragTo(int y, int pressY) {
  if (!axis_) return;
  double v = 0;
  const CGPrimitive* strip = ParentElement();
  const int64_t top = strip ? strip->Rect().top : 0;
  axis_->PixelToValue(static_cast<int>(top + Rect().top + y + GetHeight() / 2 - pressY), v);
  const double low = std::min(axis_->GetBottom(), axis_->GetTop()), high = std::max(axis_->GetBottom(), axis_->GetTop());
  value_ = std::clamp(v, low, high);
}

CGTripManager::CGTripManager(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height,
                             int bandWidth)
    : CGGroup(parent, id, state, x, y, width, height, 0, 0, CG_DARK_GREY), bandWidth_(bandWidth) {
  if (CGGraph* graph = CGCast<CGGraph>(parent)) graph->RegisterTripLines(this);
}

CGTripManager::~CGTripManager() {
  if (CGGraph* graph = CGCast<CGGraph>(GetParent())) graph->UnregisterPart(this);
}

void CGTripManager::DrawTripBands(CDC* dc, int left, int right) {
  const CGGraph* graph = CGCast<CGGraph>(GetParent());
  const CGGraphScreen* plot = graph ? graph->GetPlotArea() : nullptr;
  if (!dc || !plot) return;
  const int phase = plot->GetHalftonePhase();
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
    const CGTrip* trip = CGCast<CGTrip>(c);
    if (!trip || !trip->IsDrawn()) continue;
    POINT p;
    int outside = 1;
    trip->GetLabelPositionEx(p, outside);
    const RECT band{left, p.y - bandWidth_ / 2, right, p.y + bandWidth_ / 2 + 1};
    CGFillHalftoneRect(dc, band, trip->GetForeColor(), plot->GetBackColor(), phase);
  }
}

void CGTripManager::SetTrip(CGTrip* trip, int shown, int exponent, int decimals, double value) {
  if (!trip) return;
  trip->SetState(shown ? CG_STATE_ACTIVE : 0);
  trip->SetDecimals(decimals);
  trip->SetValue(value);
  trip->SetExponentFormat(exponent);
}

void CGTripManager::SetFirstTrip(int channel, int shown, int exponent, int decimals, double value) {
  SetTrip(GetFirstTrip(channel), shown, exponent, decimals, value);
}

void CGTripManager::SetSecondTrip(int channel, int shown, int exponent, int decimals, double value) {
  SetTrip(GetSecondTrip(channel), shown, exponent, decimals, value);
}

}  // namespace ost
