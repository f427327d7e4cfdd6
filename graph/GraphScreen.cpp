/*
 * Composes the plot area from back to front: background and grids, alarms, waveforms with the
 * selected one last, then the cursor. Paint does this for the whole area and PrintPaint for paper.
 * On short moves SetScrollX avoids a full repaint by shifting the back buffer's pixels and calling
 * DrawBackground for the uncovered strip, which passes the strip's sample range to PaintRange.
 * Channel data and state go to the painter and the alarm group of the same index, which keeps the
 * two in step.
 */
#include "graph/GraphScreen.h"

#include <algorithm>
#include <cstdlib>

#include "graph/Alarm.h"
#include "graph/Axis.h"
#include "graph/Graph.h"
#include "graph/GraphCursor.h"
#include "graph/GraphData.h"
#include "graph/GraphDraw.h"
#include "graph/Mark.h"
#include "graph/TimeAxis.h"
#include "graph/Trip.h"
#include "ui/framework/Draw.h"
#include "ui/framework/Root.h"

namespace ost {

CGGraphScreen::CGGraphScreen(CGCore* parent, int id, uint32_t state, COLORREF gridColor, COLORREF backColor,
                             int sampleCount)
    : CGScroll(parent, id, state), gridColor_(gridColor), backColor_(backColor), sampleCount_(sampleCount) {
  CGGroup::SetBackColor(backColor);
}

CGGraph* CGGraphScreen::Graph() const { return CGCast<CGGraph>(GetParent()); }

CGTrendAxis* CGGraphScreen::TimeAxis() const {
  CGGraph* graph = Graph();
  return graph ? CGCast<CGTrendAxis>(graph->GetTimeAxis()) : nullptr;
}

void CGGraphScreen::SetBackColor(COLORREF color) {
  backColor_ = color;
  CGGroup::SetBackColor(color);
}

CGAlarmGroupManager* CGGraphScreen::GetAlarmManager() const {
  return static_cast<CGAlarmGroupManager*>(FindChildByClass(&CGAlarmGroupManager::kClassDesc));
}

CGGraphData* CGGraphScreen::GetPainter(int index) const {
  return static_cast<CGGraphData*>(FindChildByClass(&CGGraphData::kClassDesc, index));
}

int CGGraphScreen::GetPainterCount() const { return CountChildrenByClass(&CGGraphData::kClassDesc); }

template <class F>
void CGGraphScreen::ForEachPainterInPaintOrder(F f) const {
  CGGraphData* selected = nullptr;
  // Children are walked from last to first and index counts down with them, hidden painters
  // included, so hiding one doesn't shift the numbers of the others. With three visible painters
  // and selected_ 1 the order is 2, 0, 1: a lower index covers a higher one, and the selected one
  // covers both.
  int index = GetPainterCount();
  for (CGCore* c = GetLastChild(); c; c = c->GetPrevSibling()) {
    CGGraphData* painter = CGCast<CGGraphData>(c);
    if (!painter) continue;
    --index;
    if (!CGHasState(painter, CG_STATE_VISIBLE)) continue;
    if (index == selected_) {
      selected = painter;
      continue;
    }
    f(painter);
  }
  if (selected) f(selected);
}

int CGGraphScreen::GetHalftonePhase() const {
  const CGTrendAxis* axis = TimeAxis();
  // The parity moves with the content: scroll 7 plus first pixel 2 gives 1, and one more pixel
  // gives 0. The mask yields 0 or 1 for a negative sum too, where % 2 could give -1.
  return static_cast<int>((GetScrollPosition().x + (axis ? axis->FirstIndexPixel() : 0)) & 1);
}

void CGGraphScreen::SelectChannel(int index) {
  selected_ = index;
  if (CGAlarmGroupManager* alarms = GetAlarmManager()) alarms->SetFrontGroup(index);
}

void CGGraphScreen::SetChannelData(int index, CGChannel* channel) {
  if (CGGraphData* painter = GetPainter(index)) painter->SetDataSource(channel);
  if (CGAlarmGroupManager* alarms = GetAlarmManager()) alarms->SetChannelData(index, channel);
}

void CGGraphScreen::SetChannelState(int index, uint32_t state) {
  if (CGGraphData* painter = GetPainter(index)) painter->SetState(state);
  if (CGAlarmGroupManager* alarms = GetAlarmManager()) alarms->SetGroupState(index, state);
}

void CGGraphScreen::SetAlarmBarHeight(int height) {
  if (CGAlarmGroupManager* alarms = GetAlarmManager()) alarms->SetBarHeight(height);
}

void CGGraphScreen::ShowAlarms(int show) {
  alarmsShown_ = show;
  if (CGAlarmGroupManager* alarms = GetAlarmManager()) alarms->SetState(show ? CG_STATE_ACTIVE : 0);
}

int CGGraphScreen::GetAlarmAreaHeight() const {
  const CGAlarmGroupManager* alarms = GetAlarmManager();
  return CGHasState(alarms, CG_STATE_VISIBLE) ? static_cast<int>(alarms->GetHeight()) : 0;
}

int CGGraphScreen::GetAlarmAreaPrintHeight() const {
  const CGAlarmGroupManager* alarms = GetAlarmManager();
  return CGHasState(alarms, CG_STATE_VISIBLE) ? 4 * CGGetPrintScale() + static_cast<int>(alarms->GetPrintHeight()) : 0;
}

int64_t CGGraphScreen::GetFirstPainterCount() const {
  const CGGraphData* painter = GetPainter(0);
  return painter ? painter->GetSampleCount() : 0;
}

void CGGraphScreen::SetPainterLineWidth(int width) {
  for (int i = 0; CGGraphData* painter = GetPainter(i); ++i) painter->SetLineWidth(width);
}

// Painters keep plain channel pointers, so this has to run before the channels are destroyed; with
// a null channel their drawing returns early.
void CGGraphScreen::DetachChannels() {
  for (int i = 0; CGGraphData* painter = GetPainter(i); ++i) painter->SetChannel(nullptr);
}

void CGGraphScreen::UpdateContentSize() {
  int64_t width = GetContentSize().cx;
  if (const CGTrendAxis* axis = TimeAxis()) {
    const int64_t z = axis->GetZoom(), n = sampleCount_;
    if (n <= 0) {
      width = 0;
    } else if (z <= 0) {
      // At zoom 0 or below, neighbouring samples lie -z pixels apart: 5 samples at -3 need 4 * 3 +
      // 1 = 13 pixels. Above 0, z samples share a pixel and the division rounds up: 100 samples at
      // 9 need 12.
      width = (n - 1) * -z + 1;
    } else {
      width = (n + z - 1) / z;
    }
  }
  SetContentSize(width, GetHeight());
  // Shorter content can leave the scroll position past the new end, so it is pulled back, to 0
  // when the content is narrower than the plot.
  const int64_t limit = width - GetWidth();
  if (limit < GetScrollPosition().x) SetScrollPosition(std::max<int64_t>(limit, 0), GetScrollPosition().y);
}

// x counts from the plot's left edge. With the plot at 50 to 450, x 380 and width 40 clip to 430
// to 450.
void CGGraphScreen::ClipToStrip(CDC* dc, int64_t x, int64_t width) {
  RECT r;
  GetRectInRoot(&r);
  const int64_t left = std::clamp<int64_t>(r.left + x, r.left, r.right);
  const int64_t right = std::clamp<int64_t>(r.left + x + width, r.left, r.right);
  CGSetClipRect(dc, RECT{static_cast<int>(left), r.top, static_cast<int>(right), r.bottom});
}

// The time grid and the mark lines get no horizontal bounds, so the clip set by the caller is what
// confines them to a strip.
void CGGraphScreen::DrawGrids(CDC* dc, const RECT& plot, int left, int right) {
  CGGraph* graph = Graph();
  if (!graph) return;
  if (CGXAxis* axis = graph->GetTimeAxis()) axis->DrawGrid(dc, plot.top, plot.bottom, gridColor_);
  for (int i = 0; CGYAxis* axis = graph->GetYAxis(i); ++i) {
    if (CGHasState(axis, CG_STATE_VISIBLE) && axis->GetColumn() == 0) axis->DrawGrid(dc, left, right, gridColor_);
  }
  if (CGTripManager* trips = graph->GetTripLines()) trips->DrawTripBands(dc, left, right);
  if (CGMarkManager* marks = graph->GetMarkBand()) marks->DrawMarkLines(dc, plot.top, plot.bottom);
}

void CGGraphScreen::Draw(CDC* dc) {
  if (!dc) return;
  RECT r;
  GetRectInRoot(&r);
  dc->FillSolidRect(r, backColor_);
  CGDraw3DFrame(dc, RECT{r.left - 1, r.top - 1, r.right + 1, r.bottom + 1}, 1, CG_BLACK, 0x02CACACA);
  DrawGrids(dc, r, r.left, r.right);
}

void CGGraphScreen::PaintCursor(CDC* dc) {
  if (cursor_ && CGHasState(cursor_, CG_STATE_VISIBLE)) cursor_->Paint(dc);
}

void CGGraphScreen::Paint(CDC* dc) {
  if (!dc || !(GetEffectiveState() & CG_STATE_VISIBLE)) return;
  RECT visible;
  GetVisibleRect(&visible);
  if (IsRectEmpty(visible)) return;
  CGSetClipRect(dc, visible);
  Draw(dc);
  if (CGAlarmGroupManager* alarms = GetAlarmManager()) alarms->Paint(dc);
  ForEachPainterInPaintOrder([&](CGGraphData* painter) { painter->Paint(dc); });
  PaintCursor(dc);
}

void CGGraphScreen::PrintPaint(CDC* dc, CPrintInfo* info) {
  if (!dc || !(GetEffectiveState() & CG_STATE_VISIBLE)) return;
  ClipToVisiblePrint(dc);
  PrintDraw(dc, info);
  if (CGAlarmGroupManager* alarms = GetAlarmManager()) alarms->PrintPaint(dc, info);
  ForEachPainterInPaintOrder([&](CGGraphData* painter) { painter->PrintPaint(dc, info); });
  if (cursor_ && CGHasState(cursor_, CG_STATE_VISIBLE)) cursor_->PrintPaint(dc, info);
}

void CGGraphScreen::PrintDraw(CDC* dc, CPrintInfo* info) {
  RECT r;
  GetPrintRectInRoot(&r);
  if (!dc || IsRectEmpty(r)) return;
  CGGraph* graph = Graph();
  if (!graph) return;
  if (CGXAxis* axis = graph->GetTimeAxis()) axis->PrintGrid(dc, r.top, r.bottom, CG_BLACK);
  for (int i = 0; CGYAxis* axis = graph->GetYAxis(i); ++i) {
    if (CGHasState(axis, CG_STATE_VISIBLE) && axis->GetColumn() == 0) axis->PrintGrid(dc, r.left, r.right, CG_BLACK);
  }
  if (CGTripManager* trips = graph->GetTripLines()) trips->PrintTripLines(dc, r.left, r.right);
  if (CGMarkManager* marks = graph->GetMarkBand()) marks->PrintMarkLines(dc, r.top, r.bottom);
}

// Rebuilds one strip, with x counted from the plot's left edge, but without the cursor, which the
// caller must paint afterwards.
void CGGraphScreen::DrawBackground(CDC* dc, int64_t x, int64_t width) {
  RECT r;
  GetRectInRoot(&r);
  if (!dc || IsRectEmpty(r)) return;
  ClipToStrip(dc, x, width);
  const int left = static_cast<int>(std::clamp<int64_t>(r.left + x, INT32_MIN, INT32_MAX));
  const int right = static_cast<int>(std::clamp<int64_t>(r.left + x + width, INT32_MIN, INT32_MAX));
  dc->FillSolidRect(RECT{left, r.top, right, r.bottom}, backColor_);
  DrawGrids(dc, r, left, right);
  if (GetFirstChild()) {
    if (const CGTrendAxis* axis = TimeAxis()) {
      // The strip moves from plot to content pixels: scroll 120, x 380 and width 20 give pixels
      // 500 to 519, the end included.
      const int64_t c = x + GetScrollPosition().x;
      int64_t first = 0, last = 0;
      axis->PixelRangeToIndexRange(c, c - 1 + width, first, last);
      PaintRange(dc, first, last);
    }
  }
}

void CGGraphScreen::PaintRange(CDC* dc, int64_t first, int64_t last) {
  if (CGAlarmGroupManager* alarms = GetAlarmManager(); CGHasState(alarms, CG_STATE_VISIBLE)) {
    alarms->DrawRange(dc, first, last);
  }
  // DrawRange is called directly, not Paint, so the painters read the strip's samples instead of
  // their whole visible range.
  ForEachPainterInPaintOrder([&](CGGraphData* painter) { painter->DrawRange(dc, first, last); });
}

void CGGraphScreen::SetScrollX(int64_t p) {
  const int64_t q = GetScrollPosition().x;
  if (p == q) return;
  SetScrollPosition(p, GetScrollPosition().y);
  // The distance is taken from the position read back, in case the one asked for was limited. It
  // is stored before the return below, so a hidden plot still keeps its new position.
  p = GetScrollPosition().x;
  CDC* back = CGGetBackDC(this);
  if (!back || !HasEffectiveState(CG_STATE_VISIBLE)) return;
  const int64_t d = p - q, w = GetWidth();
  // With a width of 400, moves under 300 pixels are shifted. Going from 100 to 120, d is 20: 380
  // columns move left by 20 and columns 380 to 399 are redrawn. Going back redraws columns 0 to
  // 19. The new position must already be set, as DrawBackground reads it to find the samples.
  if (std::llabs(d) < w / 4 * 3) {
    RECT r;
    GetRectInRoot(&r);
    CGSetClipRect(back, r);
    const int h = r.bottom - r.top;
    if (d > 0) {
      CGGraphBitBlt(back, r.left, r.top, static_cast<int>(w - d), h, back, static_cast<int>(r.left + d), r.top);
      DrawBackground(back, w - d, d);
    } else {
      CGGraphBitBlt(back, static_cast<int>(r.left - d), r.top, static_cast<int>(w + d), h, back, r.left, r.top);
      DrawBackground(back, 0, -d);
    }
    // DrawBackground narrowed the clip to the strip, so the full plot is set again before the
    // cursor, whose lines may stand elsewhere.
    CGSetClipRect(back, r);
    PaintCursor(back);
  } else {
    Paint(back);
  }
}

}  // namespace ost
