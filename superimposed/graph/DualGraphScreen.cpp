/*
 * Draws the plot area of a graph that overlays two sources, each on its own time axis. SetAxes
 * stores the two axes, and BindSourceChannels then splits painters and alarm groups between them
 * by index, so the axes have to be set before the channels are bound. RefreshData compares both
 * windows with the ones it remembered and refills the buffers; Paint does not call it, so a moved
 * window has to be refreshed first. Paint, RepaintBand and PrintDraw share the same axes, painters
 * and draw order but stack the layers differently. The cursor is looked up on each use, and calls
 * that need it do nothing while there is none.
 */
#include "superimposed/graph/DualGraphScreen.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "graph/engine/NgDataBuff.h"
#include "graph/engine/NgDataManager.h"
#include "graph/engine/NgGraphData.h"
#include "graph/engine/NgGraphImage.h"
#include "graph/engine/NgProgress.h"
#include "graph/engine/NgTAxis.h"
#include "graph/engine/NgYAxis.h"
#include "graph/factory/GraphFactory.h"
#include "superimposed/graph/DualGraphCursor.h"
#include "ui/framework/Draw.h"
#include "ui/framework/Root.h"

namespace ost {

namespace {

// One hook serves every screen in the process; setting it replaces the previous one, and null
// turns it off.
DualRefreshHook g_refreshHook = nullptr;

// The standard parts of a plot screen, with the dual cursor and alarm manager in place of the
// trend graph's.
class DualScreenParts : public CGraphFactory {
 public:
  CGPrimitive* CreateGraphCursor(CGCore* plotScreen, int id, uint32_t state) override {
    return CGNew<CGDualGraphCursor>(plotScreen, id, state);
  }
  CGPrimitive* CreateAlarmGroupManager(CGCore* parent, int id, int state) override {
    return CGNew<CGDualAlarmGroupManager>(parent, id, static_cast<uint32_t>(state));
  }
};

// Tests only the element's own visible bit and treats null as hidden; Paint uses HasEffectiveState
// for the screen itself.
bool Shown(const CGPrimitive* p) { return p && CGHasState(p, CG_STATE_VISIBLE); }
bool AxisShown(const INgTAxis* axis) { return axis && (axis->GetState() & CG_STATE_VISIBLE); }

// Saturates instead of wrapping when a 64-bit pixel position goes into a RECT: 3000000000 becomes
// 2147483647, not a negative coordinate.
int Clamp32(int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

}  // namespace

// ---- CGDualAlarmGroupManager

void CGDualAlarmGroupManager::SetAxes(INgTAxis* axis0, INgTAxis* axis1, int sourceZeroCount) {
  for (int i = 0; i < GetGroupCount(); ++i)
    if (CGNgAlarms* group = GetGroup(i)) group->SetTimeAxis(i < sourceZeroCount ? axis0 : axis1);
}

// ---- CGDualGraphScreen

CGDualGraphScreen::CGDualGraphScreen(CGCore* parent, int id, uint32_t state) : CGNgGraphScreen(parent, id, state) {}

void CGDualGraphScreen::SetRefreshHook(DualRefreshHook hook) { g_refreshHook = hook; }
DualRefreshHook CGDualGraphScreen::GetRefreshHook() { return g_refreshHook; }

// The local factory makes the screen's own parts, while the caller's factory is used only for the
// cursor's value boxes. The boxes come last because the cursor has to exist before it can create
// them.
void CGDualGraphScreen::BuildChildren(IGraphFactory* factory, int places) {
  DualScreenParts parts;
  BuildWithFactory(&parts, places);
  // The image marks belong to the single-source graph only.
  if (CGNgImageBand* images = GetImageManager()) images->SetState(0);
  if (CGDualGraphCursor* cursor = GetDualCursor()) {
    cursor->SetState(CG_STATE_ACTIVE);
    cursor->CreateValueBoxes(factory, places);
  }
}

CGDualGraphCursor* CGDualGraphScreen::GetDualCursor() const { return CGCast<CGDualGraphCursor>(GetCursor()); }

// Only the cursor is switched over at once. Painters and alarm groups keep the axes they have
// until the next BindSourceChannels.
void CGDualGraphScreen::SetAxes(INgTAxis* axis0, INgTAxis* axis1) {
  axis0_ = axis0;
  axis1_ = axis1;
  if (CGDualGraphCursor* cursor = GetDualCursor()) {
    cursor->SetTimeAxis(axis0);
    cursor->SetSecondAxis(axis1);
  }
}

// The cursor needs a first axis in every case, so source 1 alone moves up to first place with no
// second axis. With both flags false it also ends up on axis1_ alone.
void CGDualGraphScreen::SetCursorAxes(bool source0, bool source1) {
  CGDualGraphCursor* cursor = GetDualCursor();
  if (!cursor) return;
  cursor->SetTimeAxis(source0 ? axis0_ : axis1_);
  cursor->SetSecondAxis(source0 && source1 ? axis1_ : nullptr);
}

void CGDualGraphScreen::SetCursorController(IDualTAxisController* controller) {
  if (CGDualGraphCursor* cursor = GetDualCursor()) cursor->SetController(controller);
}

// Null channels count as zero channels, and the split is clamped to the real count: 3 channels
// with a sourceZeroCount of 5 all belong to source 0.
void CGDualGraphScreen::BindSourceChannels(int count, CGNgChannel* const* channels, int sourceZeroCount) {
  // Makes the next RefreshData refill even if neither window has moved, since the newly bound
  // channels still need their data.
  dirty_ = true;
  const int n = channels ? std::max(0, count) : 0;
  sourceZeroCount_ = std::clamp(sourceZeroCount, 0, n);
  if (CGDualGraphCursor* cursor = GetDualCursor()) cursor->SetChannels(n, channels);
  BindChannels(n, channels);
  if (CGNgDataManager* manager = GetDataManager(); manager && progress_) manager->SetProgressBar(progress_);
  // Runs after BindChannels so that it reaches the painters of the new binding. With 5 painters
  // and a split of 2, painters 0 and 1 follow axis0_ and painters 2 to 4 follow axis1_.
  for (int i = 0; CGNgGraphData* painter = GetNgPainter(i); ++i)
    painter->SetTimeAxis(i < sourceZeroCount_ ? axis0_ : axis1_);
  if (auto* alarms = CGCast<CGDualAlarmGroupManager>(GetNgAlarmManager()))
    alarms->SetAxes(axis0_, axis1_, sourceZeroCount_);
}

// Records are matched to painters and alarm groups by index, so they must come in the order in
// which the channels were bound. This is also where the cursor receives the data manager.
void CGDualGraphScreen::SetChannelRecords(int count, const SNgChannelDisplayState* records) {
  const int n = records ? std::max(0, count) : 0;
  if (CGDualGraphCursor* cursor = GetDualCursor()) {
    cursor->SetChannelLayout(n, records);
    cursor->SetDataManager(GetDataManager());
  }
  SetDisplayStates(n, records);
  if (CGNgAlarmGroupManager* alarms = GetNgAlarmManager())
    for (int i = 0; i < n; ++i)
      if (CGNgAlarms* group = alarms->GetGroup(i)) group->SetForeColor(records[i].colour);
}

void CGDualGraphScreen::SetDualSelection(int group, int channel) {
  group_ = group;
  channel_ = channel;
  SetSelection(group, channel);
  if (CGDualGraphCursor* cursor = GetDualCursor()) cursor->SetSelection(group, channel);
  if (CGNgAlarmGroupManager* alarms = GetNgAlarmManager()) alarms->SetSelectedIndex(channel);
}

// Any nonzero state counts as on. The painter and the alarm group of the same index are switched
// together, so a hidden wave leaves no alarm marks behind.
void CGDualGraphScreen::SetChannelState(int channel, int state) {
  const uint32_t s = state ? CG_STATE_ACTIVE : 0;
  if (CGNgGraphData* painter = GetNgPainter(channel)) painter->SetState(s);
  if (CGNgAlarmGroupManager* alarms = GetNgAlarmManager())
    if (CGNgAlarms* group = alarms->GetGroup(channel)) group->SetState(s);
}

void CGDualGraphScreen::SetWaveThickness(int thickness) {
  if (CGDualGraphCursor* cursor = GetDualCursor()) cursor->SetLineWidth(thickness);
  SetPainterLineWidth(thickness);
}

void CGDualGraphScreen::SetTwoValueMode(bool on) {
  if (CGDualGraphCursor* cursor = GetDualCursor()) cursor->SetTwoStateText(on);
}

void CGDualGraphScreen::SetCursors(const SPreciseTime& a, const SPreciseTime& b) {
  CGDualGraphCursor* cursor = GetDualCursor();
  if (!cursor) return;
  cursor->SetTimes(a, b);
  cursor->LayoutAll();
}

void CGDualGraphScreen::ClearCursors() {
  if (CGDualGraphCursor* cursor = GetDualCursor()) cursor->Clear();
}

// A hidden alarm manager takes up no room, so its height counts as 0 whatever size it has.
int CGDualGraphScreen::GetAlarmBandHeight() const {
  const CGNgAlarmGroupManager* alarms = GetNgAlarmManager();
  return Shown(alarms) ? static_cast<int>(alarms->GetHeight()) : 0;
}

// Adds a margin of 4 units at print scale: a print height of 20 at scale 6 gives 20 + 24 = 44.
// Hidden alarms get no margin either.
int CGDualGraphScreen::GetPrintAlarmBandHeight() const {
  const CGNgAlarmGroupManager* alarms = GetNgAlarmManager();
  return Shown(alarms) ? static_cast<int>(alarms->GetPrintHeight()) + 4 * CGGetPrintScale() : 0;
}

void CGDualGraphScreen::SetBackColor(COLORREF color) {
  back_ = color;
  CGNgGraphScreen::SetBackColor(color);
}

// ---- Refresh

bool CGDualGraphScreen::RefreshData() {
  // Three passes over the painters follow the window check: whether any buffer needs a full
  // refill, how many samples the windows hold, and the refill itself. The first two only decide
  // whether progress is shown, which must be known before the slow part starts.
  bool changed = false;
  auto read = [&changed](INgTAxis* axis, SPreciseTime& start, SPreciseTime& end) {
    // A missing axis never counts as a change and leaves its remembered window alone.
    if (!axis) return;
    SPreciseTime s, e;
    axis->GetVisibleRange(s, e);
    if (PreciseTimeNotEqual(s, start) || PreciseTimeNotEqual(e, end)) {
      start = s, end = e;
      changed = true;
    }
  };
  // Both axes are read without a short cut, so both remembered windows are current even when the
  // first one alone has changed.
  read(axis0_, start0_, end0_);
  read(axis1_, start1_, end1_);
  if (!changed && !dirty_) return false;
  dirty_ = false;
  CGNgDataManager* manager = GetDataManager();
  const int64_t width = GetWidth();
  // Each painter is measured against its own source's window. Without an axis the window is empty,
  // with start and end equal.
  auto windowOf = [&](const CGNgGraphData* painter, SPreciseTime& s, SPreciseTime& e) {
    s = e = SPreciseTime{};
    if (INgTAxis* axis = painter->GetNgTimeAxis()) axis->GetVisibleRange(s, e);
  };
  // Progress: a full reload of any buffer (or none at all) counts against the lower threshold.
  bool full = !manager || manager->GetBufferCount() == 0;
  for (int i = 0; CGNgGraphData* painter = GetNgPainter(i); ++i) {
    if (full) break;
    const CGNgDataBuff* buffer = painter->GetBuffer();
    if (!buffer || !buffer->GetChannel()) continue;
    SPreciseTime s, e;
    windowOf(painter, s, e);
    // Seconds per pixel: a 600 s window on 1200 pixels gives 0.5. Widths below 2 give 0 rather
    // than a meaningless or infinite scale.
    const double spp = width < 2 ? 0.0 : NgSecondsBetween(e, s) / static_cast<double>(width);
    double interval = buffer->GetSampleInterval();
    if (!(interval > 0.0) || !std::isfinite(interval)) interval = 0.0;
    // The window is widened by one sample interval on each side: 10 s to 20 s at a 1 s interval is
    // checked as 9 s to 21 s. An interval that is zero, negative or not finite widens nothing.
    full = buffer->NeedsFullRefill(spp, PreciseTimeSubSeconds(s, interval), PreciseTimeAddSeconds(e, interval));
  }
  int64_t samples = 0;
  for (int i = 0; CGNgGraphData* painter = GetNgPainter(i); ++i) {
    if (!Shown(painter)) continue;
    SPreciseTime s, e;
    windowOf(painter, s, e);
    // The addition saturates and negative counts are taken as 0, so the total can neither wrap nor
    // shrink below the threshold by accident.
    samples = NgSaturatingAdd(samples, std::max<int64_t>(painter->CountSamplesBetween(s, e), 0));
  }
  lastSamples_ = samples;
  // The comparison is strict, and the threshold depends on the kind of refill: 2000000 samples
  // show progress with a full refill but not with a shift, and exactly 1000000 never do.
  lastProgress_ = samples > (full ? kProgressFullRefill : kProgressShift);
  if (manager && lastProgress_) manager->ShowProgress(true);
  // Hidden painters are refilled as well, although their samples were not counted above. BeginItem
  // comes before the buffer check, so item numbers stay equal to painter indexes.
  for (int k = 0; CGNgGraphData* painter = GetNgPainter(k); ++k) {
    if (manager) manager->BeginItem(k);
    CGNgDataBuff* buffer = painter->GetBuffer();
    if (!buffer) continue;
    SPreciseTime s, e;
    windowOf(painter, s, e);
    buffer->Refill(s, e, Clamp32(width));
  }
  if (manager) {
    manager->BeginItem(0);
    manager->ShowProgress(false);
  }
  // Called only once progress has been taken down again, and not at all for refreshes that showed
  // none.
  if (lastProgress_ && g_refreshHook) g_refreshHook(this);
  return true;
}

// ---- Clipping and drawing

void CGDualGraphScreen::CalcDataClipRect(RECT& rect, INgTAxis* timeAxis) {
  // Starts from the visible rectangle and only ever narrows it: visible 0 to 800 with data from
  // -200 to 500 gives 0 to 500. When the data lies wholly outside the view, left ends up beyond
  // right, which is an empty rectangle.
  GetVisibleRect(&rect);
  if (!timeAxis) return;
  SPreciseTime start, end;
  timeAxis->GetDataRange(start, end);
  rect.left = static_cast<int>(std::max<int64_t>(rect.left, timeAxis->PreciseTimeToRootX(start)));
  rect.right = static_cast<int>(std::min<int64_t>(rect.right, timeAxis->PreciseTimeToRootX(end)));
}

// The grid follows the source of the selected painter, so its lines match the wave being read.
// Otherwise source 0's axis is used if visible, else source 1's, which may be null; callers have
// to check.
INgTAxis* CGDualGraphScreen::TimeGridAxis() const {
  if (const CGNgGraphData* painter = GetNgPainter(GetSelectedPainter()))
    if (INgTAxis* axis = painter->GetNgTimeAxis()) return axis;
  return AxisShown(axis0_) ? axis0_ : axis1_;
}

void CGDualGraphScreen::Draw(CDC* dc) {
  if (!dc) return;
  RECT r;
  GetRectInRoot(&r);
  InflateRect(&r, 1, 1);
  dc->FillSolidRect(r, back_);
}

void CGDualGraphScreen::DrawShading(CDC* dc, const RECT& r) {
  INgTAxis* band = axis0_ ? axis0_ : axis1_;
  if (!band) return;
  auto edges = [](INgTAxis* axis, int64_t& a, int64_t& e) {
    SPreciseTime s, t;
    axis->GetDataRange(s, t);
    a = axis->PreciseTimeToRootX(s);
    e = axis->PreciseTimeToRootX(t);
  };
  int64_t a0 = 0, e0 = 0, a1 = 0, e1 = 0;
  if (axis0_) edges(axis0_, a0, e0);
  if (axis1_) edges(axis1_, a1, e1);
  // A missing source borrows the other's edges, so the minimum and maximum below reduce to the one
  // source and no gap appears.
  if (!axis0_) a0 = a1, e0 = e1;
  if (!axis1_) a1 = a0, e1 = e0;
  auto fill = [&](int64_t left, int64_t right, bool leftEdge, bool rightEdge) {
    left = std::max<int64_t>(left, r.left);
    right = std::min<int64_t>(right, r.right);
    if (right <= left) return;
    band->FillBand(dc, RECT{Clamp32(left), r.top, Clamp32(right), r.bottom}, leftEdge, rightEdge);
  };
  // With source 0's data at 100 to 300, source 1's at 400 to 600 and the plot at 0 to 800, this
  // shades 0 to 100, then 600 to 800, then the gap 300 to 400. Had source 1 started at 200, the
  // data would overlap and the gap test would fail.
  fill(r.left, std::min(a0, a1), false, true);
  fill(std::max(e0, e1), r.right, true, false);
  if (std::min(e0, e1) < std::max(a0, a1)) fill(std::min(e0, e1), std::max(a0, a1), true, true);
}

void CGDualGraphScreen::DrawTimeGrid(CDC* dc, const RECT& r, bool paper) {
  INgTAxis* axis = TimeGridAxis();
  if (!axis) return;
  if (!paper) {
    axis->DrawGrid(dc, r.top, r.bottom);
  } else if (auto* ng = dynamic_cast<CGNgTAxis*>(axis)) {
    // Only a CGNgTAxis can print its grid; with any other kind of axis the page gets no time grid.
    ng->PrintOwnGrid(dc, r.top, r.bottom);
  }
}

// Later layers cover earlier ones: background, shading, grids, trip lines, alarm marks, waves,
// mark lines, and the cursor on top. One visible time axis is enough to paint.
void CGDualGraphScreen::Paint(CDC* dc) {
  if (!dc || (!AxisShown(axis0_) && !AxisShown(axis1_)) || !HasEffectiveState(CG_STATE_VISIBLE)) return;
  RECT visible;
  GetVisibleRect(&visible);
  if (IsRectEmpty(visible)) return;
  CGSetClipRect(dc, visible);
  Draw(dc);
  RECT r;
  GetRectInRoot(&r);
  DrawShading(dc, r);
  for (int i = 0; i < GetYAxisCountForGrid(); ++i) {
    if (!IsAxisSelected(i)) continue;
    if (CGNgYAxis* axis = GridAxis(i)) axis->DrawGrid(dc, r.left, r.right, GetGridColor());
  }
  DrawTimeGrid(dc, r, false);
  if (trips_) trips_->DrawTripLines(dc, r.left, r.right);
  std::vector<int> order;
  GetDrawOrder(&order);
  if (CGNgAlarmGroupManager* alarms = GetNgAlarmManager(); alarms && !order.empty()) {
    std::vector<CGNgAlarms*> groups;
    for (int i : order) groups.push_back(alarms->GetGroup(i));
    alarms->PaintGroups(dc, groups.data(), static_cast<int>(groups.size()));
  }
  PaintPainters(dc);
  for (INgMarkLines* marks : marks_) {
    // The full clip is set again before each source's marks, so that a narrower clip left by the
    // painters or by the previous marks cannot cut them off.
    CGSetClipRect(dc, visible);
    if (marks) marks->DrawMarkLines(dc, r.top, r.bottom);
  }
  CGSetClipRect(dc, visible);
  if (CGGraphCursor* cursor = GetCursor(); cursor && Shown(cursor)) cursor->Paint(dc);
}

void CGDualGraphScreen::RepaintBand(CDC* dc, int64_t x, int64_t width) {
  RECT r;
  GetRectInRoot(&r);
  if (!dc || IsRectEmpty(r)) return;
  ClipToStrip(dc, x, width);
  // Saturating sums followed by the clamp keep the strip inside the screen for any x and width: a
  // screen from 50 to 850 with x 700 and width 200 gives 750 to 850.
  const int left = Clamp32(std::clamp<int64_t>(NgSaturatingAdd(r.left, x), r.left, r.right));
  const int right = Clamp32(std::clamp<int64_t>(NgSaturatingAdd(NgSaturatingAdd(r.left, x), width), r.left, r.right));
  dc->FillSolidRect(RECT{left, r.top, right, r.bottom}, back_);
  // The time grid, mark lines, alarms and waves are drawn without strip limits and rely on the
  // clip set by ClipToStrip; the fill, value grids and trip lines get left and right directly.
  DrawTimeGrid(dc, r, false);
  for (int i = 0; i < GetYAxisCountForGrid(); ++i) {
    if (!IsAxisSelected(i)) continue;
    if (CGNgYAxis* axis = GridAxis(i)) axis->DrawGrid(dc, left, right, GetGridColor());
  }
  if (trips_) trips_->DrawTripLines(dc, left, right);
  for (INgMarkLines* marks : marks_)
    if (marks) marks->DrawMarkLines(dc, r.top, r.bottom);
  std::vector<int> order;
  GetDrawOrder(&order);
  if (CGNgAlarmGroupManager* alarms = GetNgAlarmManager(); alarms && !order.empty()) {
    std::vector<CGNgAlarms*> groups;
    for (int i : order) groups.push_back(alarms->GetGroup(i));
    alarms->PaintGroups(dc, groups.data(), static_cast<int>(groups.size()));
  }
  // Walked backwards, so the painter at the head of the order is painted last and lies on top.
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    CGNgGraphData* painter = GetNgPainter(*it);
    if (painter && Shown(painter)) painter->Paint(dc);
  }
}

// Goes through the virtual RepaintBand, so a derived screen that overrides that method changes
// this path too.
void CGDualGraphScreen::DrawBackground(CDC* dc, int64_t x, int64_t width) { RepaintBand(dc, x, width); }

void CGDualGraphScreen::PrintDraw(CDC* dc, CPrintInfo* info) {
  RECT r;
  GetPrintRectInRoot(&r);
  if (!dc || IsRectEmpty(r)) return;
  for (int i = 0; i < GetYAxisCountForGrid(); ++i) {
    if (!IsAxisSelected(i)) continue;
    if (CGNgYAxis* axis = GridAxis(i)) axis->PrintGrid(dc, r.left, r.right, CG_BLACK);
  }
  DrawTimeGrid(dc, r, true);
  std::vector<int> order;
  GetDrawOrder(&order);
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    CGNgGraphData* painter = GetNgPainter(*it);
    if (painter && Shown(painter)) painter->PrintPaint(dc, info);
  }
  // On paper the alarm marks are printed after the waves and so lie over them, whereas Paint puts
  // them underneath.
  if (CGNgAlarmGroupManager* alarms = GetNgAlarmManager(); alarms && Shown(alarms)) {
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
      CGNgAlarms* group = alarms->GetGroup(*it);
      if (group && Shown(group)) group->PrintPaint(dc, info);
    }
  }
  if (trips_) trips_->PrintTripLines(dc, r.left, r.right);
  for (INgMarkLines* marks : marks_)
    if (marks) marks->PrintMarkLines(dc, r.top, r.bottom);
  if (CGGraphCursor* cursor = GetCursor(); cursor && Shown(cursor)) cursor->PrintPaint(dc, info);
}

}  // namespace ost
