#include "superimposed/graph/DualGraphCursor.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "graph/GraphData.h"
#include "graph/engine/NgCursorValue.h"
#include "graph/engine/NgDataBuff.h"
#include "graph/engine/NgGraphData.h"
#include "graph/engine/NgTAxisIF.h"
#include "platform/window/WindowMessages.h"
#include "superimposed/graph/DualGraph.h"
#include "superimposed/graph/DualGraphHost.h"
#include "superimposed/graph/DualGraphScreen.h"
#include "superimposed/graph/DualWaveform.h"
#include "ui/framework/Draw.h"
#include "ui/framework/FontSizeType.h"
#include "ui/framework/Root.h"

namespace ost {

namespace {

// One cursor drags at a time: the time under the pointer and whether A is dragged.
struct DualDrag {
  bool movingA = false;
  SPreciseTime pointer;
};
DualDrag g_drag;

const SPreciseTime kCleared{-1, 0.0};
constexpr double kTenthMs = 0.0001;

bool IsMinMax(const CGNgChannel* channel) { return channel && channel->GetDataKind() == kNgDataKindMinMax; }

bool AxisVisible(const INgTAxis* axis) { return axis && (axis->GetState() & CG_STATE_VISIBLE); }

SPreciseTime Later(const SPreciseTime& a, const SPreciseTime& b) { return PreciseTimeLess(a, b) ? b : a; }
SPreciseTime Earlier(const SPreciseTime& a, const SPreciseTime& b) { return PreciseTimeLess(a, b) ? a : b; }

INgTAxis* PainterAxis(const CGGraphData* painter) {
  const auto* p = CGCast<CGNgGraphData>(painter);
  return p ? p->GetNgTimeAxis() : nullptr;
}

}  // namespace

void CGDualGraphCursor::SetSelection(int group, int channel) {
  group_ = group;
  channel_ = channel;
  SetSelectedChannel(channel);
}

void CGDualGraphCursor::GetSelection(int* group, int* channel) const {
  *group = group_;
  *channel = channel_;
}

int CGDualGraphCursor::GetGroupOfChannel(int channel) const {
  const auto* graph = static_cast<const CGDualGraph*>(
      CGFindAncestor(const_cast<CGDualGraphCursor*>(this), &CGDualGraph::kClassDesc));
  return graph ? graph->GetGroupOfChannel(channel) : -1;
}

int CGDualGraphCursor::GetBoxWidth() const {
  bool any = false, minMax = false, wide = false;
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
    const auto* box = CGCast<CGNgCursorValue>(c);
    if (!box) continue;
    any = true;
    if (box->GetChannelKind() == kNgDataKindMinMax) {
      minMax = true;
      if (box->GetNotation() == 1) wide = true;
    }
  }
  if (!any) return 0;
  const int k = CGFontSizeType::IsNormal() ? 1 : 2;
  return k * (wide ? 150 : minMax ? 130 : 70);
}

// ---- Time frames

double CGDualGraphCursor::GetOffset() const {
  const INgTAxis* first = First();
  if (!second_ || !first) return 0.0;
  SPreciseTime s0, e0, s1, e1;
  first->GetVisibleRange(s0, e0);
  second_->GetVisibleRange(s1, e1);
  return NgSecondsBetween(s1, s0);
}

bool CGDualGraphCursor::UsesSecondAxis(const CGGraphData* painter) const {
  INgTAxis* axis = PainterAxis(painter);
  return second_ && axis == second_ && axis != First();
}

SPreciseTime CGDualGraphCursor::QueryTime(const CGGraphData* painter, const SPreciseTime& t) const {
  return UsesSecondAxis(painter) ? PreciseTimeAddSeconds(t, GetOffset()) : t;
}

void CGDualGraphCursor::GetDataUnion(SPreciseTime& start, SPreciseTime& end) const {
  start = end = SPreciseTime{};
  const INgTAxis* first = First();
  if (first) first->GetDataRange(start, end);
  if (!second_) return;
  SPreciseTime s1, e1;
  second_->GetDataRange(s1, e1);
  const double offset = GetOffset();
  s1 = PreciseTimeSubSeconds(s1, offset);
  e1 = PreciseTimeSubSeconds(e1, offset);
  if (!first) {
    start = s1, end = e1;
    return;
  }
  start = Earlier(start, s1);
  end = Later(end, e1);
}

SPreciseTime CGDualGraphCursor::Snap(const SPreciseTime& time) const {
  SPreciseTime result{};
  double best = 3.4028234663852886e38;
  const double offset = GetOffset();
  for (CGGraphData* painter : GetPainters()) {
    const CGNgChannel* channel = GetPainterChannel(painter);
    if (!channel) continue;
    const bool second = UsesSecondAxis(painter);
    const SPreciseTime query = second ? PreciseTimeAddSeconds(time, offset) : time;
    SPreciseTime sample;
    uint16_t word = 0;
    if (IsMinMax(channel)) {
      double minimum = 0, maximum = 0;
      channel->GetMinMaxNearest(query, sample, minimum, maximum, word);
    } else {
      double value = 0;
      channel->GetValueNearest(query, sample, value, word);
    }
    const double distance = std::fabs(NgSecondsBetween(sample, query));
    if (distance < best) {
      best = distance;
      result = second ? PreciseTimeSubSeconds(sample, offset) : sample;
    }
  }
  return result;
}

void CGDualGraphCursor::Clear() { SetTimes(kCleared, kCleared); }

// ---- Reading

double CGDualGraphCursor::HalfWindow(const CGGraphData* painter, bool paper) const {
  if (paper) {
    const auto* graph = static_cast<const CGDualGraph*>(
        CGFindAncestor(const_cast<CGDualGraphCursor*>(this), &CGDualGraph::kClassDesc));
    const double spp = graph && graph->GetHost() ? graph->GetHost()->GetPrintSecondsPerPixel() : 0.0;
    if (spp > 0.0 && std::isfinite(spp)) return spp / 2;
  }
  const INgTAxis* axis = PainterAxis(painter);
  const double spp = axis ? axis->GetSecondsPerPixel() : 0.0;
  return spp > 0.0 && std::isfinite(spp) ? spp / 2 : 0.0;
}

bool CGDualGraphCursor::ReadMinMax(CGGraphData* painter, const SPreciseTime& time, double h, double& minimum,
                                   double& maximum, int& minimumStatus, int& maximumStatus) const {
  const CGNgChannel* channel = GetPainterChannel(painter);
  if (!channel) return false;
  const SPreciseTime q = QueryTime(painter, time);
  uint16_t word = kNgNoMinMaxWord;
  channel->GetMinMaxAt(q, PreciseTimeSubSeconds(q, h), PreciseTimeAddSeconds(q, h), minimum, maximum, word);
  minimumStatus = CGNgChannel::GetStatusField(word);
  maximumStatus = CGNgChannel::GetMaxStatusField(word);
  return minimumStatus != CG_SAMPLE_NO_DATA && maximumStatus != CG_SAMPLE_NO_DATA;
}

bool CGDualGraphCursor::ReadValue(CGGraphData* painter, const SPreciseTime& time, double h, double& value,
                                  int& status) const {
  const CGNgChannel* channel = GetPainterChannel(painter);
  if (!channel) return false;
  const SPreciseTime q = QueryTime(painter, time);
  uint16_t word = kNgNoValueWord;
  channel->GetValueAt(q, PreciseTimeSubSeconds(q, h), PreciseTimeAddSeconds(q, h), value, word);
  status = CGNgChannel::GetStatusField(word);
  return status != CG_SAMPLE_NO_DATA;
}

bool CGDualGraphCursor::GetMinMaxAt(CGGraphData* painter, const SPreciseTime& time, double& minimum, double& maximum,
                                    int& minimumStatus, int& maximumStatus) const {
  return ReadMinMax(painter, time, HalfWindow(painter, false), minimum, maximum, minimumStatus, maximumStatus);
}

bool CGDualGraphCursor::GetValueAt(CGGraphData* painter, const SPreciseTime& time, double& value, int& status) const {
  return ReadValue(painter, time, HalfWindow(painter, false), value, status);
}

bool CGDualGraphCursor::GetPrintMinMaxAt(CGGraphData* painter, const SPreciseTime& time, double& minimum,
                                         double& maximum, int& minimumStatus, int& maximumStatus) const {
  return ReadMinMax(painter, time, HalfWindow(painter, true), minimum, maximum, minimumStatus, maximumStatus);
}

bool CGDualGraphCursor::GetPrintValueAt(CGGraphData* painter, const SPreciseTime& time, double& value,
                                        int& status) const {
  return ReadValue(painter, time, HalfWindow(painter, true), value, status);
}

void CGDualGraphCursor::GetPrintVisibleRange(SPreciseTime& start, SPreciseTime& end) const {
  start = end = SPreciseTime{};
  const INgTAxis* axis = printSource_ && second_ ? second_ : First();
  printSource_ = false;
  if (axis) axis->GetPrintSpan(start, end);
}

// ---- Drawing

void CGDualGraphCursor::DrawCursorAt(CDC* dc, const SPreciseTime& time) {
  if (!AxisVisible(First()) && !AxisVisible(second_)) return;
  CGNgGraphCursorEx::DrawCursorAt(dc, time);
}

void CGDualGraphCursor::EraseCursorStrip(CDC* destination, CDC* source, const SPreciseTime& time) {
  CGNgGraphCursorEx::EraseCursorStrip(destination, source, time);
}

void CGDualGraphCursor::PrintCursorAt(CDC* dc, const SPreciseTime& time) { CGNgGraphCursorEx::PrintCursorAt(dc, time); }

void CGDualGraphCursor::UpdateValueBoxes(const SPreciseTime& time, int second) {
  const INgTAxis* first = First();
  const auto* screen = CGCast<CGPrimitive>(GetParent());
  if (!GetShowValues() || !first || !screen) return;
  const int64_t x = first->PreciseTimeToRootX(time);
  RECT r;
  screen->GetRectInRoot(&r);
  const bool right = BoxGoesRight(r, x);
  const bool same = PreciseTimeEqual(GetTimeA(), GetTimeB());
  for (CGGraphData* painter : GetPainters()) {
    CGNgCursorValue* box = GetValueBox(painter, second);
    if (!box) continue;
    box->SetShown(0);
    if (second && same) continue;
    if (!painter->HasEffectiveState(CG_STATE_ACTIVE)) continue;
    // The painter's own window, in its own source's time.
    const INgTAxis* axis = PainterAxis(painter);
    if (!axis) axis = first;
    SPreciseTime ws, we;
    axis->GetVisibleRange(ws, we);
    const SPreciseTime q = QueryTime(painter, time);
    if (NgSecondsBetween(q, ws) < -kTenthMs || NgSecondsBetween(q, we) > kTenthMs) continue;
    if (IsMinMax(GetPainterChannel(painter)))
      PlaceMinMaxBox(painter, x, time, second, right);
    else
      PlaceValueBox(painter, x, time, second, right);
  }
}

void CGDualGraphCursor::RepaintUnderCursors() {
  auto* screen = CGCast<CGDualGraphScreen>(GetParent());
  const INgTAxis* first = First();
  CDC* back = CGGetBackDC(this);
  if (!screen || !first || !back) return;
  SPreciseTime vs, ve;
  first->GetVisibleRange(vs, ve);
  CGRect64 r;
  screen->GetRectInRoot(&r);
  auto band = [&](const SPreciseTime& t) {
    if (PreciseTimeLess(t, vs) || PreciseTimeGreater(t, ve)) return;
    screen->RepaintBand(back, first->PreciseTimeToRootX(t) - r.left - 2, 5);
  };
  band(GetTimeA());
  if (PreciseTimeNotEqual(GetTimeA(), GetTimeB())) band(GetTimeB());
}

// ---- Mouse

const SPreciseTime& CGDualGraphCursor::Dragged() const { return g_drag.movingA ? GetTimeA() : GetTimeB(); }

void CGDualGraphCursor::SetDragged(const SPreciseTime& t) {
  if (g_drag.movingA)
    SetTimes(t, GetTimeB());
  else
    SetTimes(GetTimeA(), t);
}

void CGDualGraphCursor::NotifyMoved() {
  const int code = g_drag.movingA ? kNgCursorAMoved : kNgCursorBMoved;
  if (auto* area = static_cast<CGDualWaveform*>(CGFindAncestor(this, &CGDualWaveform::kClassDesc)))
    area->NotifyCursorChanged(code);
}

namespace {

void ShowGraphOf(CGPrimitive* cursor) {
  CGPrimitive* target = static_cast<CGPrimitive*>(CGFindAncestor(cursor, &CGDualGraph::kClassDesc));
  if (!target) target = CGCast<CGPrimitive>(cursor->GetParent());
  if (!target) return;
  target->LayoutAll();
  target->PaintToBackBuffer();
  target->CopyToWindow();
}

}  // namespace

void CGDualGraphCursor::OnLButtonDown(uint32_t flags, const CGPoint64& point) {
  const INgTAxis* first = First();
  if (!first) return;
  const int64_t x = point.x - Rect().left;
  g_drag.pointer = first->XToTime(x);
  const SPreciseTime s = Snap(g_drag.pointer);
  CGElementGuard guard(this);
  RepaintUnderCursors();
  CopyToWindow();
  SPreciseTime vs, ve;
  first->GetVisibleRange(vs, ve);
  const bool both = PreciseTimeGreaterOrEqual(GetTimeA(), vs) && PreciseTimeGreaterOrEqual(GetTimeB(), vs);
  if ((flags & MK_CONTROL) && both) {
    SetTimes(s, GetTimeB());
    g_drag.movingA = true;
  } else if ((flags & MK_SHIFT) && both) {
    SetTimes(GetTimeA(), s);
    g_drag.movingA = false;
  } else {
    SetTimes(s, s);
    g_drag.movingA = false;
  }
  NotifyMoved();
  if (guard.Alive()) ShowGraphOf(this);
}

void CGDualGraphCursor::OnMouseMove(uint32_t flags, const CGPoint64& point) {
  const INgTAxis* first = First();
  if (!first) return;
  const int64_t x = point.x - Rect().left;
  g_drag.pointer = first->XToTime(x);
  if (x < 0 || x > GetWidth()) {
    if (!timerOn_) CGStartTimer(this, CG_TIMER_REPEAT, 50);
    timerOn_ = true;
  } else {
    if (timerOn_) CGStopTimer(this);
    timerOn_ = false;
  }
  const SPreciseTime s = Snap(g_drag.pointer);
  SPreciseTime lo, hi;
  GetDataUnion(lo, hi);
  CDC* window = CGGetWindowDC(this);
  CDC* back = CGGetBackDC(this);
  if (PreciseTimeGreaterOrEqual(s, lo) && PreciseTimeLessOrEqual(s, hi)) {
    if (PreciseTimeNotEqual(s, Dragged())) {
      EraseCursorStrip(window, back, Dragged());
      SetDragged(s);
      DrawCursorAt(window, s);
    }
  } else {
    EraseCursorStrip(window, back, Dragged());
    SetDragged(PreciseTimeLess(s, lo) ? lo : hi);
    DrawCursorAt(window, Dragged());
  }
  if (!timerOn_) NotifyMoved();
}

void CGDualGraphCursor::OnTimer(int id) {
  if (id != CG_TIMER_REPEAT) return;
  const INgTAxis* first = First();
  if (!first) {
    CGStopTimer(this);
    timerOn_ = false;
    return;
  }
  // The union of the data, narrowed to both scroll ranges (source 1's in source 0's time).
  SPreciseTime lo, hi;
  GetDataUnion(lo, hi);
  SPreciseTime r0, r1;
  first->GetScrollRange(r0, r1);
  lo = Later(lo, r0), hi = Earlier(hi, r1);
  const double offset = GetOffset();
  if (second_) {
    SPreciseTime q0, q1;
    second_->GetScrollRange(q0, q1);
    lo = Later(lo, PreciseTimeSubSeconds(q0, offset));
    hi = Earlier(hi, PreciseTimeSubSeconds(q1, offset));
  }
  SPreciseTime r, e;
  first->GetVisibleRange(r, e);
  SPreciseTime& p = g_drag.pointer;
  double shift = 0.0;
  bool limit = true;
  if (PreciseTimeGreater(p, e)) {
    shift = NgSecondsBetween(p, e);
    limit = PreciseTimeGreaterOrEqual(p, hi);
  } else if (PreciseTimeLess(p, r)) {
    shift = -NgSecondsBetween(r, p);
    limit = PreciseTimeLessOrEqual(p, lo);
  }
  CGElementGuard guard(this);
  const SPreciseTime kept = Dragged();
  if (limit || shift == 0.0 || !std::isfinite(shift)) {
    CGStopTimer(this);
    timerOn_ = false;
    if (PreciseTimeLessOrEqual(p, lo)) {
      if (controller_) controller_->ShiftWindows(-NgSecondsBetween(r, lo));
      p = lo;
    } else if (PreciseTimeGreaterOrEqual(p, hi)) {
      if (controller_) controller_->ShiftWindows(NgSecondsBetween(hi, e));
      p = hi;
    }
  } else {
    if (controller_) controller_->ShiftWindows(shift);
    p = PreciseTimeAddSeconds(p, shift);
  }
  if (!guard.Alive()) return;
  // The shift may have moved the cursors; the dragged one keeps its time until it follows p.
  SetDragged(kept);
  CDC* window = CGGetWindowDC(this);
  CDC* back = CGGetBackDC(this);
  EraseCursorStrip(window, back, Dragged());
  SetDragged(Snap(p));
  UpdateValueBoxes(Dragged(), g_drag.movingA ? 0 : 1);
  DrawCursorAt(window, Dragged());
  NotifyMoved();
}

void CGDualGraphCursor::OnLButtonUp(uint32_t flags, const CGPoint64& point) {
  CGStopTimer(this);
  timerOn_ = false;
  const INgTAxis* first = First();
  if (!first) return;
  const int64_t x = point.x - Rect().left;
  SetDragged(Snap(first->XToTime(x)));
  if (!g_drag.movingA) UpdateValueBoxes(GetTimeB(), 1);
  CGElementGuard guard(this);
  NotifyMoved();
  if (guard.Alive()) ShowGraphOf(this);
}

}  // namespace ost
