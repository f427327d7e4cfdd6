/*
 * Stacks a trend chart's plot from parts it builds or is handed: background, value and time grids,
 * trip lines, alarm groups, one waveform painter per channel place, image marks, mark lines and
 * cursor. Channels are bound to the data manager's buffers, display states then tie each place to
 * a buffer and a value axis, and painting refills the buffers for the time axis's visible range
 * before drawing from them. Painters and alarm groups share place indices, so index i means the
 * same place in both. Scrolling copies the pixels already drawn and redraws just the uncovered
 * strip, while printing follows a separate path in page coordinates.
 */
#include "graph/engine/NgGraphScreen.h"

#include <algorithm>
#include <cmath>

#include "graph/GraphCursor.h"
#include "graph/GraphDraw.h"
#include "graph/engine/NgAlarm.h"
#include "graph/engine/NgGraphData.h"
#include "graph/engine/NgGraphFactory.h"
#include "graph/engine/NgGraphImage.h"
#include "graph/engine/NgProgress.h"
#include "graph/engine/NgTAxis.h"
#include "graph/engine/NgYAxis.h"
#include "ui/framework/Draw.h"
#include "ui/framework/Root.h"

namespace ost {

namespace {

constexpr const char16_t* kContext = u" (plot screen)";

// The load progress box of the enclosing waveform area: the first ancestor holding one.
CGNgProgress* FindProgressBox(const CGCore* element) {
  // The walk starts at the parent and looks at direct children of each ancestor, so the nearest
  // ancestor wins and a box nested deeper inside a sibling is not found.
  for (const CGCore* a = element ? element->GetParent() : nullptr; a; a = a->GetParent()) {
    for (CGCore* c = a->GetFirstChild(); c; c = c->GetNextSibling()) {
      if (auto* box = CGCast<CGNgProgress>(c)) return box;
    }
  }
  return nullptr;
}

}  // namespace

// The const_cast is there because the clip calculation is a non-const call while callers hold a
// const element. An element of another kind gives null.
IDataClipRectCalculator* NgClipCalculatorOf(const CGCore* element) {
  return CGCast<CGNgGraphScreen>(const_cast<CGCore*>(element));
}

CGNgGraphScreen::CGNgGraphScreen(CGCore* parent, int id, uint32_t state)
    : CGGraphScreen(parent, id, state, RGB(128, 128, 128), RGB(96, 96, 96), 0) {}

// The data manager is created with a null parent, so no element tree frees it and the screen has
// to. Painters, alarm groups and the image band are made with this screen as parent and are not
// deleted here.
CGNgGraphScreen::~CGNgGraphScreen() { delete dataManager_; }

// ---- Building and binding

void CGNgGraphScreen::Build(int count) {
  // Deleting first lets the screen be built again without leaking the previous manager.
  delete dataManager_;
  dataManager_ = CGNew<CGNgDataManager>(nullptr, 0);
  CGCheckAlloc(dataManager_, kContext);
  for (int i = 0; i < count; ++i) {
    // Painters are found by index in creation order, so a failed allocation ends the loop and
    // leaves the first places usable rather than a gap in the numbering.
    if (!CGCheckAlloc(CGNew<CGNgGraphData>(this, 0, 0u, 1), kContext)) break;
  }
  alarms_ = CGNew<CGNgAlarmGroupManager>(this, 0, 0u);
  if (CGCheckAlloc(alarms_, kContext)) alarms_->CreateGroups(count);
}

// Does the work of Build through the factory and also adds a cursor and the image band. Without a
// factory it falls back to Build, and the screen then has neither of them.
void CGNgGraphScreen::BuildWithFactory(IGraphFactory* factory, int count) {
  if (!factory) return Build(count);
  delete dataManager_;
  dataManager_ = factory->CreateDataManager(nullptr, 0);
  CGCheckAlloc(dataManager_, kContext);
  // A cursor of the graph layer's kind registers itself with the screen.
  CGCheckAlloc(factory->CreateGraphCursor(this, 0, CG_STATE_ACTIVE), kContext);
  for (int i = 0; i < count; ++i) {
    if (!CGCheckAlloc(factory->CreateGraphData(this, 0, 0, 1), kContext)) break;
  }
  CGPrimitive* manager = factory->CreateAlarmGroupManager(this, 0, 0);
  if (CGCheckAlloc(manager, kContext)) {
    // The factory answers a general element, so the cast decides whether it is used: one of
    // another kind leaves the member null, and the calls to it elsewhere are skipped.
    alarms_ = CGCast<CGNgAlarmGroupManager>(manager);
    if (alarms_) alarms_->CreateGroupsWithFactory(factory, count);
  }
  CGPrimitive* images = factory->CreateGraphImageManager(this, 0, CG_STATE_ACTIVE, 0, 0, 0, 0);
  if (CGCheckAlloc(images, kContext)) {
    imageManager_ = CGCast<CGNgImageBand>(images);
    if (imageManager_) imageManager_->BuildWithFactory(factory);
  }
}

void CGNgGraphScreen::BindChannels(int count, CGNgChannel* const* channels) {
  // Set even when there is no manager. The next UpdateBuffers then runs although the visible range
  // has not moved, and invalidates the buffers, which still describe the previous channels.
  forceUpdate_ = true;
  if (!dataManager_) return;
  dataManager_->SetProgressBar(FindProgressBox(this));
  dataManager_->BindChannels(count, channels);
}

// Places from count upward, or all of them when states is null, lose their buffer and are hidden.
// With 8 places and 3 states, places 3 to 7 are cleared, so none keeps showing an earlier channel.
// The value axis is looked up during this call, so the axis manager has to be set before it.
void CGNgGraphScreen::SetDisplayStates(int count, const SNgChannelDisplayState* states) {
  const int painters = GetPainterCount();
  const int groups = alarms_ ? alarms_->GetGroupCount() : 0;
  // Painters and groups can differ in number after a failed allocation, so the loop runs to the
  // larger count and tests each side separately.
  for (int i = 0; i < std::max(painters, groups); ++i) {
    CGNgGraphData* painter = GetNgPainter(i);
    CGNgAlarms* group = alarms_ ? alarms_->GetGroup(i) : nullptr;
    if (i < count && states) {
      const SNgChannelDisplayState& state = states[i];
      // The buffer of the channel the state names, not of the place's position in the list.
      CGNgDataBuff* buffer = dataManager_ ? dataManager_->GetBuffer(state.channelArrayIndex) : nullptr;
      if (painter) {
        painter->SetBuffer(buffer);
        painter->ApplyDisplayState(state);
        painter->SetValueAxis(valueAxes_ ? valueAxes_->GetYAxisAt(state.axisIndex) : nullptr);
      }
      if (group) {
        group->SetBuffer(buffer);
        group->ApplyDisplayState(state);
      }
      continue;
    }
    if (painter) {
      painter->SetBuffer(nullptr);
      painter->SetState(0);
    }
    if (group) {
      group->SetBuffer(nullptr);
      group->SetState(0);
    }
  }
}

void CGNgGraphScreen::SetSelection(int axisGroup, int channel) {
  selectedAxisGroup_ = axisGroup;
  SelectChannel(channel);
}

// Hands the axis to the parts that exist now, so it has to follow the build. The pointer is kept
// without ownership, and the axis must outlive its use here.
void CGNgGraphScreen::SetTimeAxis(int count, CGNgTAxis* axis) {
  timeAxis_ = axis;
  INgTAxis* time = axis;
  if (alarms_) alarms_->SetTimeAxis(count, time);
  for (int i = 0; i < count; ++i) {
    if (CGNgGraphData* painter = GetNgPainter(i)) painter->SetTimeAxis(time);
  }
  if (imageManager_) imageManager_->SetTimeAxis(time);
}

void CGNgGraphScreen::SetLabelKind(int kind) {
  if (dataManager_) dataManager_->SetLabelKind(kind);
}

void CGNgGraphScreen::SetSkinFlag(int flag) {
  if (imageManager_) imageManager_->SetSkinFlag(flag);
}

void CGNgGraphScreen::SetPrintLineWidth(int width) {
  for (int i = 0; CGNgGraphData* painter = GetNgPainter(i); ++i) painter->SetPrintLineWidth(width);
}

void CGNgGraphScreen::SetImageBarPrintHeight(int height) {
  if (imageManager_) imageManager_->SetBarPrintHeight(height);
}

void CGNgGraphScreen::SetVisibleSpan(const SPreciseTime& start, const SPreciseTime& end) {
  // An empty, reversed or non-finite range becomes one second, which keeps the stored span
  // positive and finite for whoever divides by it.
  const double span = NgSecondsBetween(end, start);
  visibleSpan_ = span > 0.0 && std::isfinite(span) ? span : 1.0;
}

void CGNgGraphScreen::ShowAlarms(bool shown) {
  if (alarms_) alarms_->SetShown(shown);
}

void CGNgGraphScreen::SetPainterLineWidth(int width) {
  for (int i = 0; CGNgGraphData* painter = GetNgPainter(i); ++i) painter->SetLineWidth(width);
}

// ---- Buffers

bool CGNgGraphScreen::SetUpdateRange(const SPreciseTime& start, const SPreciseTime& end) {
  if (!forceUpdate_ && PreciseTimeEqual(start, updateStart_) && PreciseTimeEqual(end, updateEnd_)) return false;
  updateStart_ = start;
  updateEnd_ = end;
  forceUpdate_ = false;
  return true;
}

bool CGNgGraphScreen::UpdateBuffers() {
  if (!dataManager_ || !timeAxis_) return false;
  SPreciseTime start, end;
  timeAxis_->GetVisibleRange(start, end);
  // Read before SetUpdateRange, which clears the flag. Reading it afterwards would always give
  // false and the invalidation would be lost.
  const bool forced = forceUpdate_;
  if (!SetUpdateRange(start, end)) return false;
  if (forced) dataManager_->Invalidate();
  std::vector<const CGNgChannel*> shown;
  for (int i = 0; const CGNgGraphData* painter = GetNgPainter(i); ++i) {
    // Hidden painters and those without a buffer or channel are left out, so the list passed on
    // names just the channels that will be drawn.
    if (!CGHasState(painter, CG_STATE_VISIBLE) || !painter->GetBuffer()) continue;
    if (const CGNgChannel* channel = painter->GetBuffer()->GetChannel()) shown.push_back(channel);
  }
  return dataManager_->UpdateBuffers(start, end, timeAxis_->GetAxisWidth(), shown, this);
}

// Tells whether at least one bound buffer would have to be filled afresh for the current view. It
// changes nothing, so it can be asked before deciding how to refresh.
bool CGNgGraphScreen::NeedsFullRefill() const {
  if (!dataManager_ || !timeAxis_) return false;
  SPreciseTime start, end;
  timeAxis_->GetVisibleRange(start, end);
  const double spp = NgSecondsPerPixel(start, end, timeAxis_->GetAxisWidth());
  for (int i = 0; i < dataManager_->GetBufferCount(); ++i) {
    const CGNgDataBuff* buffer = dataManager_->GetBuffer(i);
    if (!buffer || !buffer->GetChannel()) continue;
    double interval = buffer->GetSampleInterval();
    // The negated comparison also catches NaN, which a plain test for zero or less would let
    // through. An unusable interval becomes 0, and the range below is then not widened.
    if (!(interval > 0.0) || !std::isfinite(interval)) interval = 0.0;
    // The range is widened by one sample interval on each side, so the samples just outside the
    // view, which the line needs to reach the plot's edges, are counted in.
    if (buffer->NeedsFullRefill(spp, PreciseTimeSubSeconds(start, interval), PreciseTimeAddSeconds(end, interval))) {
      return true;
    }
  }
  return false;
}

// Refills each buffer unconditionally, without consulting or updating the range remembered by
// SetUpdateRange.
void CGNgGraphScreen::RefillBuffers() {
  if (!dataManager_ || !timeAxis_) return;
  SPreciseTime start, end;
  timeAxis_->GetVisibleRange(start, end);
  for (int i = 0; i < dataManager_->GetBufferCount(); ++i) {
    if (CGNgDataBuff* buffer = dataManager_->GetBuffer(i)) buffer->Refill(start, end, timeAxis_->GetAxisWidth());
  }
}

// ---- Queries

CGNgGraphData* CGNgGraphScreen::GetNgPainter(int index) const { return CGCast<CGNgGraphData>(GetPainter(index)); }

// A true answer guarantees that the axis exists and is visible, which DrawGridsAndTrips relies on
// when it uses the axis without a null test.
bool CGNgGraphScreen::IsAxisSelected(int index) const {
  const CGNgYAxis* axis = valueAxes_ ? valueAxes_->GetYAxisAt(index) : nullptr;
  if (!axis || !CGHasState(axis, CG_STATE_VISIBLE)) return false;
  if (index == selectedAxisGroup_) return true;
  // Axes that share a column with the selected one are drawn with it.
  const CGNgYAxis* selected = valueAxes_->GetYAxisAt(selectedAxisGroup_);
  // The selected axis's own visibility is not tested here, so a visible axis in its column still
  // counts when the selected one is hidden.
  return selected && selected->GetColumn() == axis->GetColumn();
}

int CGNgGraphScreen::GetAlarmRowPrintAllowance() const {
  if (!alarms_ || !CGHasState(alarms_, CG_STATE_VISIBLE)) return 0;
  return 4 * CGGetPrintScale() + static_cast<int>(alarms_->GetPrintHeight());
}

// Lists places front to back: the selected one, then visible ones on its value axis, then the
// other visible ones. With places 0 to 3, place 2 selected and place 0 on the same axis, the order
// is 2, 0, 1, 3; painters walk it backwards, so 2 is drawn last and ends on top. Without a
// selection the list is empty. The selected place is added even when hidden, so callers test
// visibility themselves.
void CGNgGraphScreen::GetDrawOrder(std::vector<int>* order) const {
  order->clear();
  const int selected = GetSelectedPainter();
  if (!GetFirstChild() || selected < 0) return;
  const CGNgGraphData* first = GetNgPainter(selected);
  const CGYAxis* axis = first ? first->GetValueAxis() : nullptr;
  if (first) order->push_back(selected);
  auto shownOn = [&](int i, bool sameAxis) {
    const CGNgGraphData* painter = GetNgPainter(i);
    if (i == selected || !painter || !CGHasState(painter, CG_STATE_VISIBLE)) return false;
    // Without an axis on the selected painter the left side is false for each place, so they all
    // fall into the second pass and none is listed twice.
    return (axis && painter->GetValueAxis() == axis) == sameAxis;
  };
  const int count = GetPainterCount();
  for (int i = 0; i < count; ++i) {
    if (shownOn(i, true)) order->push_back(i);
  }
  for (int i = 0; i < count; ++i) {
    if (shownOn(i, false)) order->push_back(i);
  }
}

// Negative counts are taken as 0 and the sum sticks at the 64-bit limit, so many large channels
// cannot wrap it to a negative total.
int64_t CGNgGraphScreen::CountShownSamples(const SPreciseTime& a, const SPreciseTime& b) const {
  int64_t sum = 0;
  for (int i = 0; const CGNgGraphData* painter = GetNgPainter(i); ++i) {
    if (CGHasState(painter, CG_STATE_VISIBLE))
      sum = NgSaturatingAdd(sum, std::max<int64_t>(painter->CountSamplesBetween(a, b), 0));
  }
  return sum;
}

// Narrows the visible rectangle to the columns that have data. If the view spans 100 to 500 and
// the data 600 to 700, left becomes 600 and right 500, so a caller must take an inverted result as
// empty.
void CGNgGraphScreen::CalcDataClipRect(RECT& rect, INgTAxis* timeAxis) {
  GetVisibleRect(&rect);
  if (!timeAxis) return;
  SPreciseTime start, end;
  timeAxis->GetDataRange(start, end);
  const int64_t left = timeAxis->PreciseTimeToRootX(start), right = timeAxis->PreciseTimeToRootX(end);
  rect.left = static_cast<int>(std::max<int64_t>(rect.left, left));
  rect.right = static_cast<int>(std::min<int64_t>(rect.right, right));
}

// ---- Drawing

void CGNgGraphScreen::Layout() {
  UpdateContentSize();
  FireEvent(CG_EVENT_LAYOUT);
}

void CGNgGraphScreen::UpdateContentSize() { SetContentSize(GetWidth(), GetHeight()); }

void CGNgGraphScreen::SetForeColor(COLORREF color) {
  CGGraphScreen::SetForeColor(color);
  if (alarms_) alarms_->SetForeColor(color);
}

CGPrimitive* CGNgGraphScreen::ChildAt(const CGPoint64& point, uint32_t bits) const {
  if (!GetFirstChild()) return nullptr;
  CGPoint64 offset;
  GetChildOffset(&offset);
  const CGPoint64 content(point.x + offset.x, point.y + offset.y);
  // The image band is asked first, in content coordinates, because it is painted over the other
  // parts and should take the hit. The base class gets the untranslated point.
  if (imageManager_ && imageManager_->HitTest(content, bits)) return imageManager_;
  return CGGraphScreen::ChildAt(point, bits);
}

void CGNgGraphScreen::Draw(CDC* dc) {
  if (!dc) return;
  RECT r;
  GetRectInRoot(&r);
  dc->FillSolidRect(r, GetBackColor());
}

// Shared by screen and paper so both stack alike: value grids, then the time grid, then trip lines
// over both.
void CGNgGraphScreen::DrawGridsAndTrips(CDC* dc, const RECT& r, int left, int right, bool paper) {
  for (int i = 0; valueAxes_ && i < valueAxes_->GetYAxisCount(); ++i) {
    if (!IsAxisSelected(i)) continue;
    CGNgYAxis* axis = valueAxes_->GetYAxisAt(i);
    if (paper) {
      axis->PrintGrid(dc, left, right, CG_BLACK);
    } else {
      axis->DrawGrid(dc, left, right, GetGridColor());
    }
  }
  if (timeAxis_) {
    if (paper) {
      timeAxis_->PrintOwnGrid(dc, r.top, r.bottom);
    } else {
      timeAxis_->DrawGrid(dc, r.top, r.bottom);
    }
  }
  if (tripLines_) {
    if (paper) {
      tripLines_->PrintTripLines(dc, left, right);
    } else {
      tripLines_->DrawTripLines(dc, left, right);
    }
  }
}

void CGNgGraphScreen::Paint(CDC* dc) {
  if (!dc || !(GetEffectiveState() & CG_STATE_VISIBLE)) return;
  RECT visible;
  GetVisibleRect(&visible);
  if (IsRectEmpty(visible)) return;
  // Has to come before any drawing, since the painters draw from the buffers as they stand.
  UpdateBuffers();
  CGSetClipRect(dc, visible);
  Draw(dc);
  RECT r;
  GetRectInRoot(&r);
  if (timeAxis_) timeAxis_->PaintOutOfRangeBands(dc, r.top, r.bottom);
  const bool images = imageManager_ && CGHasState(imageManager_, CG_STATE_VISIBLE);
  if (images) imageManager_->DrawBarBaseline(dc);
  DrawGridsAndTrips(dc, r, r.left, r.right, false);
  if (images) imageManager_->PaintBar(dc);

  std::vector<int> order;
  GetDrawOrder(&order);
  if (alarms_ && !order.empty()) {
    std::vector<CGNgAlarms*> groups;
    // Groups go in the same front-to-back order as the painters, so the first one belongs to the
    // selected channel.
    for (int i : order) groups.push_back(alarms_->GetGroup(i));
    alarms_->PaintGroups(dc, groups.data(), static_cast<int>(groups.size()));
  }
  PaintPainters(dc);

  // Set again so that the mark lines, cursor and image marks are cut to the whole visible area,
  // whatever clip the painting above left behind.
  CGSetClipRect(dc, visible);
  if (markLines_) markLines_->DrawMarkLines(dc, r.top, r.bottom);
  if (CGGraphCursor* cursor = GetCursor(); cursor && CGHasState(cursor, CG_STATE_VISIBLE)) cursor->Paint(dc);
  if (images) imageManager_->Paint(dc);
}

void CGNgGraphScreen::PrintPaint(CDC* dc, CPrintInfo* info) {
  if (!dc || !(GetEffectiveState() & CG_STATE_VISIBLE)) return;
  RECT visible;
  GetVisiblePrintRect(&visible);
  if (IsRectEmpty(visible)) return;
  ClipToVisiblePrint(dc);
  PrintDraw(dc, info);
}

void CGNgGraphScreen::PrintDraw(CDC* dc, CPrintInfo* info) {
  RECT r;
  GetPrintRectInRoot(&r);
  if (!dc || IsRectEmpty(r)) return;
  const bool images = imageManager_ && CGHasState(imageManager_, CG_STATE_VISIBLE);
  if (imageManager_) imageManager_->PrintBarLine(dc);
  DrawGridsAndTrips(dc, r, r.left, r.right, true);
  if (images) imageManager_->PrintPaintBar(dc);
  std::vector<int> order;
  GetDrawOrder(&order);
  // Walked backwards so the selected waveform is printed last, over the others. On paper the alarm
  // groups follow all the waveforms, while on screen they are painted beneath them.
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    CGNgGraphData* painter = GetNgPainter(*it);
    if (painter && CGHasState(painter, CG_STATE_VISIBLE)) painter->PrintPaint(dc, info);
  }
  if (alarms_ && CGHasState(alarms_, CG_STATE_VISIBLE)) {
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
      CGNgAlarms* group = alarms_->GetGroup(*it);
      if (group && CGHasState(group, CG_STATE_VISIBLE)) group->PrintPaint(dc, info);
    }
  }
  if (markLines_) markLines_->PrintMarkLines(dc, r.top, r.bottom);
  if (CGGraphCursor* cursor = GetCursor(); cursor && CGHasState(cursor, CG_STATE_VISIBLE)) {
    cursor->PrintPaint(dc, info);
  }
}

void CGNgGraphScreen::PaintPainters(CDC* dc) {
  std::vector<int> order;
  GetDrawOrder(&order);
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    CGNgGraphData* painter = GetNgPainter(*it);
    if (painter && CGHasState(painter, CG_STATE_VISIBLE)) painter->Paint(dc);
  }
}

// Redraws one vertical strip, with x counted from the plot's left edge. The clip set here stays on
// the device context, so the caller has to restore its own.
void CGNgGraphScreen::DrawBackground(CDC* dc, int64_t x, int64_t width) {
  RECT r;
  GetRectInRoot(&r);
  if (!dc || IsRectEmpty(r)) return;
  ClipToStrip(dc, x, width);
  // Saturating sums and the clamp keep the strip inside the plot. For a plot from 50 to 450, x 390
  // and width 30 give 440 to 450, not 470.
  const int left = NgClampToInt(NgSaturatingAdd(r.left, x), r.left, r.right);
  const int right = NgClampToInt(NgSaturatingAdd(NgSaturatingAdd(r.left, x), width), r.left, r.right);
  dc->FillSolidRect(RECT{left, r.top, right, r.bottom}, GetBackColor());
  if (timeAxis_) timeAxis_->DrawGrid(dc, r.top, r.bottom, GetGridColor());
  for (int i = 0; valueAxes_ && i < valueAxes_->GetYAxisCount(); ++i) {
    CGNgYAxis* axis = valueAxes_->GetYAxisAt(i);
    if (axis && CGHasState(axis, CG_STATE_VISIBLE)) axis->DrawGrid(dc, left, right, GetGridColor());
  }
  if (tripLines_) tripLines_->DrawTripLines(dc, left, right);
  if (GetPainterCount() > 0 && timeAxis_) {
    SPreciseTime start, end;
    timeAxis_->GetVisibleRange(start, end);
    if (alarms_ && CGHasState(alarms_, CG_STATE_VISIBLE)) alarms_->DrawRange(dc, start, end);
    const int selected = GetSelectedPainter();
    // The selected painter is held back and drawn after the loop, so its line lies over the rest.
    // Each is given the whole visible range, and the strip clip limits what appears.
    for (int i = 0; CGNgGraphData* painter = GetNgPainter(i); ++i) {
      if (i != selected && CGHasState(painter, CG_STATE_VISIBLE)) painter->DrawData(dc, start, end);
    }
    if (CGNgGraphData* painter = GetNgPainter(selected); painter && CGHasState(painter, CG_STATE_VISIBLE)) {
      painter->DrawData(dc, start, end);
    }
  }
  if (imageManager_ && CGHasState(imageManager_, CG_STATE_VISIBLE)) {
    imageManager_->PaintBar(dc);
    imageManager_->Paint(dc);
  }
}

// Positive dx moves the picture left and uncovers a strip on the right; negative dx does the
// reverse. The time axis must already hold the new range, because the strip is drawn from it.
void CGNgGraphScreen::ScrollView(CDC* dc, int64_t dx) {
  if (!dc || !HasEffectiveState(CG_STATE_VISIBLE)) return;
  const int64_t w = GetWidth();
  if (dx == 0) return;
  // Shifts of three quarters of the width or more repaint everything. For width 400 the limit is
  // 300, so 299 is copied and 300 repainted. Below 4 pixels the limit is 0 and each shift
  // repaints. The bound also keeps d within an int.
  if (!(dx > -w / 4 * 3 && dx < w / 4 * 3)) {
    Paint(dc);
    return;
  }
  UpdateBuffers();
  RECT r;
  GetRectInRoot(&r);
  CGSetClipRect(dc, r);
  const int h = r.bottom - r.top, d = static_cast<int>(dx > 0 ? dx : -dx);
  if (dx > 0) {
    // With width 400 and dx 40, the 360 columns starting at left + 40 move to left, and the strip
    // from 360 to 400 is redrawn.
    CGGraphBitBlt(dc, r.left, r.top, static_cast<int>(w - d), h, dc, r.left + d, r.top);
    DrawBackground(dc, w - d, d);
  } else {
    CGGraphBitBlt(dc, r.left + d, r.top, static_cast<int>(w - d), h, dc, r.left, r.top);
    DrawBackground(dc, 0, d);
  }
  // DrawBackground narrowed the clip to the strip, so it is widened again; otherwise a cursor
  // outside the strip would not be drawn.
  CGSetClipRect(dc, r);
  if (CGGraphCursor* cursor = GetCursor(); cursor && CGHasState(cursor, CG_STATE_VISIBLE)) cursor->Paint(dc);
}

}  // namespace ost
