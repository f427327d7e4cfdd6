/*
 * Places a Y-axis strip, a splitter and the two-source graph next to each other and acts as the
 * single entry point to them. Build must come first: setters reach the graph, its legend or the
 * strip through null checks, so a value set earlier is dropped and not remembered. Channel
 * bindings and axis records go to both the Y-axis side and the graph, which have to describe the
 * same channels. Events travel the other way, through a process-wide table of hooks. Layout and
 * the graph's layout event can trigger each other, and the laying_ flag breaks that circle.
 */
#include "superimposed/graph/DualWaveform.h"

#include <algorithm>

#include "graph/engine/NgCursorValue.h"
#include "graph/engine/NgGraphFactory.h"
#include "graph/engine/NgProgress.h"
#include "graph/engine/NgTAxis.h"
#include "graph/engine/NgYAxisManager.h"
#include "graph/engine/NgYAxisScrlMgr.h"
#include "superimposed/graph/DualGraph.h"
#include "superimposed/graph/DualGraphCursor.h"
#include "superimposed/graph/DualGraphScreen.h"
#include "superimposed/graph/DualLegendList.h"
#include "ui/framework/Draw.h"
#include "ui/framework/FontSizeType.h"
#include "ui/skin/Splitters.h"

namespace ost {

namespace {

constexpr char16_t kContext[] = u"CGDualWaveform";
// One handler per kind, shared by all areas in the process. Setting a kind again replaces the
// earlier handler.
DualWaveformHook g_hooks[kDualHookCount] = {};

bool Shown(const CGPrimitive* p) { return p && CGHasState(p, CG_STATE_VISIBLE); }

}  // namespace

CGDualWaveform::CGDualWaveform(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height,
                               uint32_t margin, int filled)
    : CGNgWaveformIF(parent, id, state, x, y, width, height, margin, filled) {}

// ---- Hooks

void CGDualWaveform::SetHook(DualHookKind kind, DualWaveformHook hook) { g_hooks[static_cast<int>(kind)] = hook; }
// The kind is used as the table index without a range check, so it must be below kDualHookCount.
DualWaveformHook CGDualWaveform::GetHook(DualHookKind kind) { return g_hooks[static_cast<int>(kind)]; }

// The legend lists' two hooks are cleared as well, so whoever installs handlers again has to set
// those too.
void CGDualWaveform::ResetHooks() {
  std::fill(std::begin(g_hooks), std::end(g_hooks), nullptr);
  CGZRLegendListEx::ResetHooks();
  // The screens keep reaching the (now empty) refresh-done hook through the area.
  CGDualGraphScreen::SetRefreshHook(&CGDualWaveform::OnScreenRefreshed);
}

// Passes this area as the first argument; the element is null unless the event concerns a
// particular part.
void CGDualWaveform::CallHook(DualHookKind kind, int code, CGPrimitive* element) {
  if (DualWaveformHook hook = g_hooks[static_cast<int>(kind)]) hook(this, code, element);
}

// Unlike CallHook, this passes the screen and not the area as the first argument. A RefreshDone
// handler must not cast it to CGDualWaveform.
void CGDualWaveform::OnScreenRefreshed(CGPrimitive* screen) {
  if (DualWaveformHook hook = g_hooks[static_cast<int>(DualHookKind::RefreshDone)]) hook(screen, 0, nullptr);
}

void CGDualWaveform::NotifyYAxisWidthChanged() { CallHook(DualHookKind::YAxisWidthChanged, 0, nullptr); }
void CGDualWaveform::NotifySelectionChanged() { CallHook(DualHookKind::SelectionChanged, 0, nullptr); }
void CGDualWaveform::NotifyCursorChanged(int code) { CallHook(DualHookKind::CursorChanged, code, nullptr); }
void CGDualWaveform::NotifyChannelSettingEdited() { CallHook(DualHookKind::ChannelSettingEdited, 0, nullptr); }
// The legend travels as the element, so the handler can tell which one changed.
void CGDualWaveform::NotifyLegendStatesChanged(CGPrimitive* legend) {
  CallHook(DualHookKind::LegendStatesChanged, 0, legend);
}
void CGDualWaveform::NotifyChannelRecordsChanged() { CallHook(DualHookKind::ChannelRecordsChanged, 0, nullptr); }
// Fires the LinkTwinAxes kind; there the handler can bring the axis of a twin channel into line.
void CGDualWaveform::NotifyYAxisChanged() { CallHook(DualHookKind::LinkTwinAxes, 0, nullptr); }

// ---- Build

int CGDualWaveform::Build(IGraphFactory* factory, int legendWidth, int yAxisPlaces, int channelPlaces) {
  // Each of the first three parts comes from the factory when there is one and is constructed
  // directly otherwise. The progress part must exist before the graph, whose BuildParts takes it.
  // The result is 1 even if a part could not be made, so later code tests the pointers.
  const int64_t h = GetHeight();
  progress_ =
      factory ? factory->CreateProgress(this, 0, 0, 0, 0, 330, 98) : CGNew<CGNgProgress>(this, 0, 0u, 0, 0, 330, 98);
  if (CGCheckAlloc(progress_, kContext)) progress_->SetState(0);
  CGPrimitive* strip =
      factory ? factory->CreateYAxisScrollManager(this, 0, CG_STATE_ACTIVE, 0, 0, 200, static_cast<int>(h), 0, 16)
              : CGNew<CGNgYAxisScrlMgr>(this, 0, CG_STATE_ACTIVE, 0, 0, 200, h, 0u, 16);
  if (CGCheckAlloc(strip, kContext)) {
    // The factory returns a plain primitive. Only a real CGNgYAxisScrlMgr is registered and given
    // its axis places; anything else stays a child without parts from here.
    if (auto* manager = CGCast<CGNgYAxisScrlMgr>(strip)) {
      SetYAxisScrollManager(manager);
      if (factory)
        manager->BuildPartsWithFactory(factory, yAxisPlaces);
      else
        manager->BuildParts(yAxisPlaces);
    }
  }
  CGPrimitive* splitter = factory ? factory->CreateHSplitter(this, 0, CG_STATE_ACTIVE, 0, 0, 5, 5, 1, 100, 100)
                                  : CGNew<CGSkHSplitter>(this, 0, CG_STATE_ACTIVE, 0, 0, 5, 5, 1, 100, 100);
  // The handler goes on whatever splitter was made, while splitter_ stays null if it is not a
  // CGSkHSplitter. Layout then neither limits nor positions it.
  if (splitter) {
    splitter_ = CGCast<CGSkHSplitter>(splitter);
    splitter->AddEventHandler(6, &CGDualWaveform::OnSplitterMoved);
  }
  // Created with no size; Layout gives it one.
  graph_ = CGNew<CGDualGraph>(this, 0, CG_STATE_ACTIVE, 0, 0, 0, 0);
  if (CGCheckAlloc(graph_, kContext)) {
    SetPart(graph_);
    graph_->BuildParts(factory, legendWidth, channelPlaces, yAxisPlaces, progress_);
    // Attached after BuildParts, so layout events raised while the parts are being made do not
    // reach OnGraphLaidOut.
    graph_->AddEventHandler(CG_EVENT_LAYOUT, &CGDualWaveform::OnGraphLaidOut);
  }
  CGDualGraphScreen::SetRefreshHook(&CGDualWaveform::OnScreenRefreshed);
  return 1;
}

// The host is not kept here, so it has to be set after Build.
void CGDualWaveform::SetHost(IDualGraphHost* host) {
  if (graph_) graph_->SetHost(host);
}

// The hook runs before the layout, so a change its handler makes to the area is already taken into
// account when the parts are placed.
void CGDualWaveform::OnSplitterMoved(CGPrimitive* splitter, int, void*) {
  auto* area = CGCast<CGDualWaveform>(splitter->GetParent());
  if (!area) return;
  area->NotifyYAxisWidthChanged();
  area->LayoutAll();
  area->Redraw();
}

// Lays out the whole area when the graph was laid out on its own. LayoutAll lays the graph out
// again and so raises the same event; laying_ makes that inner call return at once instead of
// recursing.
void CGDualWaveform::OnGraphLaidOut(CGPrimitive* graph, int, void*) {
  auto* area = CGCast<CGDualWaveform>(graph->GetParent());
  if (!area || area->laying_) return;
  area->laying_ = true;
  area->LayoutAll();
  area->laying_ = false;
  area->Redraw();
}

// ---- Layout and drawing

void CGDualWaveform::Layout() {
  // The order matters: the graph is first laid out over the full area, then the axes, whose width
  // decides where strip, splitter and graph finally go.
  const int64_t w = GetWidth(), h = GetHeight();
  const bool large = !CGFontSizeType::IsNormal();
  if (progress_) progress_->MoveTo((w - progress_->GetWidth()) / 2, (h - progress_->GetHeight()) / 2);
  if (graph_) {
    graph_->SetPosSize(0, 0, w, h);
    // The old value is restored, not simply cleared, because this may run inside OnGraphLaidOut.
    // Clearing it there would let a later layout event of the same pass start another round.
    const bool laying = laying_;
    laying_ = true;
    graph_->Layout();
    laying_ = laying;
  }
  CGNgYAxisScrlMgr* strip = GetYAxisScrollManager();
  if (strip) {
    // The bar thickness is set and the axes are laid out before GetAxesWidth is read below, so the
    // width reflects the current font size.
    strip->SetBarThickness(large ? 32 : 16);
    if (CGNgYAxisManager* manager = GetYAxisManager()) manager->LayoutAll();
  }
  int64_t s = GetYAxisAreaWidth();
  const int64_t preferred = strip ? strip->GetAxesWidth() : 0;
  if (splitter_) {
    // The second minimum leaves the strip no more than its preferred width: with w = 800 and 180
    // preferred it is 800 - 180 - 5 = 615. The clamp brings the 64-bit result into int range
    // before the cast.
    splitter_->SetMinSizes(large ? 100 : 50, static_cast<int>(std::clamp<int64_t>(w - preferred - 5, INT32_MIN, INT32_MAX)));
    s = std::min(s, preferred);
  }
  // At normal font size an area width of 260 with 180 preferred gives 180, and with 30 preferred
  // the lower limit makes it 50. Without a splitter the preferred width is ignored and 260 is cut
  // to 200.
  int64_t width = std::clamp<int64_t>(s, large ? 100 : 50, large ? 400 : 200);
  if (strip) strip->SetPosSize(0, 0, width, h);
  // A hidden splitter takes no room, so the graph then starts directly at the strip's edge.
  if (Shown(splitter_)) {
    splitter_->SetPosSize(width, 0, splitter_->GetWidth(), h);
    width += splitter_->GetWidth();
  }
  if (graph_) graph_->SetPosSize(width, 0, w - width, h);
}

void CGDualWaveform::Paint(CDC* dc) {
  // An area that is hidden or fully clipped returns before RefreshData, so the data refresh is not
  // spent on something that cannot be seen. Otherwise the refresh must precede the base Paint, so
  // that drawing uses current data.
  if (!Shown(this) || GetVisibleRect64().Width() <= 0 || GetVisibleRect64().Height() <= 0) return;
  if (graph_) graph_->RefreshData();
  CGNgWaveformIF::Paint(dc);
}

void CGDualWaveform::Draw(CDC* dc) {
  if (!dc) return;
  RECT r;
  GetRectInRoot(&r);
  dc->FillSolidRect(r, back_);
}

void CGDualWaveform::SetBackColor(COLORREF color) {
  // Draw fills the area with this copy, so it has to change together with the colour of the parts.
  back_ = color;
  CGRowColumn::SetBackColor(color);
  if (CGNgYAxisScrlMgr* strip = GetYAxisScrollManager()) strip->SetBackColor(color);
  if (graph_) graph_->SetBackColor(color);
}

void CGDualWaveform::SetForeColor(COLORREF color) {
  if (CGNgYAxisScrlMgr* strip = GetYAxisScrollManager()) strip->SetForeColor(color);
  if (graph_) graph_->SetForeColor(color);
}

// Lays the print page out in two rounds. The first gives the legend's size, from which the strip's
// rectangle is worked out; the second lets the graph use that rectangle. Without a strip the first
// round stands.
void CGDualWaveform::ScalePrintLayout(int scale) {
  const int s = std::max(1, scale);
  if (!graph_) return;
  const int64_t W = GetPrintWidth(), H = GetPrintHeight();
  const int16_t K = graph_->GetLegendLayoutKind();
  graph_->SetPrintPosSize(0, 0, W, H);
  graph_->ScalePrintLayout(s);
  int lw = 0, lh = 0;
  graph_->GetLegendPrintSize(lw, lh);
  CGNgYAxisScrlMgr* strip = GetYAxisScrollManager();
  if (!strip) return;
  int64_t band = 0, l = 0;
  // band is the strip's full width, including a gap of 5 * s, and l the part of it that hangs off
  // to the left. Their difference d is the width the axes need on the page.
  strip->GetAxisExtents(s, &band, &l);
  band += 5 * s;
  const int64_t d = band - l;
  // m is an extra shift to the left for pages that are too narrow. Legend on the right, W = 200,
  // lw = 150, band = 120 and l = 20: only 50 is left for d = 100, so m = 50. The strip then runs
  // from -70 to 50 and ends exactly where the legend begins.
  int64_t m = 0;
  if (K == kNgLegendAbove || K == kNgLegendBelow) {
    if (W < d) m = band - W - l;
  } else if (K == kNgLegendBeside) {
    if (W < d + lw) m = lw + band - W - l;
  } else if (W - lw < d) {
    m = lw + band - W - l;
  }
  const int64_t offset = m + l;
  RECT rect{};
  // For this kind the strip starts after the legend's width, less the shift. When m is in use its
  // right edge falls exactly on W.
  if (K == kNgLegendBeside) {
    rect = RECT{static_cast<int>(lw - m - l), 0, static_cast<int>(lw - m - l + band), static_cast<int>(H)};
  } else {
    // Only a legend below shortens the strip, which then ends lh above the bottom of the page.
    rect = RECT{static_cast<int>(-offset), 0, static_cast<int>(band - offset),
                static_cast<int>(K == kNgLegendBelow ? H - lh : H)};
  }
  strip->SetPrintOffset(offset);
  strip->SetPrintPosSize(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
  // Must be set before the second ScalePrintLayout, which would otherwise work with the previous
  // rectangle.
  graph_->SetYAxisPrintRect(rect);
  graph_->SetPrintPosSize(0, 0, W, H);
  // The graph lays its print parts out again now that it knows where the Y axes end.
  graph_->ScalePrintLayout(s);
}

// ---- The waveform-area contract

void CGDualWaveform::BindChannels(int count, CGNgChannel* const* channels) {
  // Passing count as source 0's share assigns all channels to source 0 and none to source 1.
  BindSourceChannels(count, channels, count);
}

// Fills in whichever number is missing before passing the pair on: a group alone brings its first
// channel, a channel alone brings its group. With both negative no lookup is made and -1, -1 goes
// to the strip and the graph, which clears the selection.
void CGDualWaveform::SetSelection(int group, int channel) {
  if (graph_ && channel < 0 && group >= 0) channel = graph_->GetFirstChannelOfGroup(group);
  if (graph_ && group < 0 && channel >= 0) group = graph_->GetGroupOfChannel(channel);
  if (CGNgYAxisScrlMgr* strip = GetYAxisScrollManager()) strip->SetFirstAxis(group);
  if (graph_) graph_->SetSelection(group, channel);
}

// The graph gets these only as trip records. To change its channel records as well, use
// SetChannelRecords or UpdateChannelRecords.
void CGDualWaveform::SetAxisSettings(int count, const SNgYAxisSetting* records) {
  CGNgWaveformIF::SetAxisSettings(count, records);
  if (graph_) graph_->SetTripRecords(count, records);
}

void CGDualWaveform::SetChannelState(int channel, int state, int) {
  if (graph_ && graph_->GetScreen()) graph_->GetScreen()->SetChannelState(channel, state);
}

// Both outputs keep their old values when there is no legend list or no selection, so set them
// before the call.
void CGDualWaveform::GetSelection(int* group, int* channel) {
  if (graph_ && graph_->GetLegendList()) graph_->GetLegendList()->GetSelection(group, channel);
}

void CGDualWaveform::SetTimeGridDensity(int level) {
  if (graph_) graph_->SetGridDensity(level);
}

void CGDualWaveform::SetTimeGridShown(int shown) {
  if (graph_) graph_->SetGridShow(shown != 0);
}

// Graph and Y axes are switched together so that a channel is named the same way in both places.
void CGDualWaveform::SetChannelNameMode(int mode) {
  if (graph_) graph_->SetChannelNameMode(mode);
  if (CGNgYAxisManager* manager = GetYAxisManager()) manager->SetLabelKind(mode);
}

void CGDualWaveform::SetLegendListMode(int mode) {
  if (graph_ && graph_->GetLegendList()) graph_->GetLegendList()->SetListMode(mode);
}

void CGDualWaveform::SetWaveThickness(int thickness) {
  if (graph_) graph_->SetWaveThickness(thickness);
}

void CGDualWaveform::SetShowAlarm(int flag) {
  if (graph_ && graph_->GetScreen()) graph_->GetScreen()->ShowAlarms(flag != 0);
}

void CGDualWaveform::SetShowCursorValues(int flag) {
  if (graph_ && graph_->GetCursor()) graph_->GetCursor()->SetShowValues(flag != 0);
}

void CGDualWaveform::SetLegendShown(int flag) {
  if (graph_ && graph_->GetLegendList()) graph_->GetLegendList()->SetState(flag ? CG_STATE_ACTIVE : 0);
}

// Goes to the base class, whereas SetTimeGridDensity goes to the graph; the two grid levels are
// independent.
void CGDualWaveform::SetYAxisGridDensity(int level) { CGNgWaveformIF::SetGridDensity(level); }

// ---- Appended operations

void CGDualWaveform::SetYAxisScaleIntervalMode(int mode) {
  if (CGNgYAxisScrlMgr* strip = GetYAxisScrollManager()) strip->SetScaleMode(mode);
}
void CGDualWaveform::SetMarkPrintColors(int count, const COLORREF* colors) {
  if (graph_) graph_->SetMarkPrintColors(count, colors);
}
void CGDualWaveform::SetPrintRanges(const SPreciseTime& a, const SPreciseTime& b, const SPreciseTime& c,
                                    const SPreciseTime& d) {
  if (graph_) graph_->SetPrintRanges(a, b, c, d);
}
void CGDualWaveform::SetPrintYAxisCount(int count) {
  if (CGNgYAxisScrlMgr* strip = GetYAxisScrollManager()) strip->SetPrintColumnCount(count);
}

// ---- Per-source operations

void CGDualWaveform::BindSourceChannels(int count, CGNgChannel* const* channels, int sourceZeroCount) {
  // The graph is told where source 1 begins, while the axis manager gets the whole array unsplit.
  // Channel indices in the axis records count over that whole array, so bind before setting
  // records.
  if (graph_) graph_->BindChannels(count, channels, sourceZeroCount);
  if (CGNgYAxisManager* manager = GetYAxisManager()) manager->BindChannels(count, channels);
}

void CGDualWaveform::SetActiveSource(int count, int sourceZeroCount) {
  if (graph_) graph_->SetActiveSource(count, sourceZeroCount);
}

void CGDualWaveform::SetChannelRecords(int n, const SNgChannelDisplayState* states, int n0, int m,
                                       const SNgYAxisSetting* axes, int m0) {
  // The Y-axis band holds one axis per channel-setting record of both sources (source 0's
  // first), over the channel array the sources were bound with: the records show, scale and
  // name them.
  CGNgWaveformIF::SetAxisSettings(axes ? m : 0, axes);
  if (graph_) graph_->SetChannelRecords(n, states, n0, m, axes, m0);
}

void CGDualWaveform::UpdateChannelRecords(int n, const SNgChannelDisplayState* states, int n0, int m,
                                          const SNgYAxisSetting* axes, int m0) {
  // The Y axes are handled exactly as in SetChannelRecords; only the graph distinguishes an update
  // from a full set.
  CGNgWaveformIF::SetAxisSettings(axes ? m : 0, axes);
  if (graph_) graph_->UpdateChannelRecords(n, states, n0, m, axes, m0);
}

void CGDualWaveform::SetTimeAxisMode(int mode) {
  if (graph_) graph_->SetTimeAxisMode(mode);
}

// Both times are non-const references handed straight to the graph, which can write to them. Pass
// copies if the originals must stay as they are.
void CGDualWaveform::SetSourceWindow(int source, SPreciseTime& start, SPreciseTime& end) {
  if (graph_) graph_->SetSourceWindow(source, start, end);
}
void CGDualWaveform::SetSourceScrollRange(int source, const SPreciseTime& start, const SPreciseTime& end) {
  if (graph_) graph_->SetSourceScrollRange(source, start, end);
}
void CGDualWaveform::SetSourceDataRange(int source, const SPreciseTime& start, const SPreciseTime& end) {
  if (graph_) graph_->SetSourceDataRange(source, start, end);
}
void CGDualWaveform::SetSourceTimeOrigin(int source, const SPreciseTime& origin) {
  if (graph_) graph_->SetSourceTimeOrigin(source, origin);
}
void CGDualWaveform::SetSourceTimeZone(int source, const TIME_ZONE_INFORMATION& zone) {
  if (graph_) graph_->SetSourceTimeZone(source, zone);
}
// Without a graph neither time is written, so the caller's starting values remain.
void CGDualWaveform::GetSourceWindow(int source, SPreciseTime& start, SPreciseTime& end) const {
  if (graph_) graph_->GetSourceWindow(source, start, end);
}
void CGDualWaveform::GetSourceScrollRange(int source, SPreciseTime& start, SPreciseTime& end) const {
  if (graph_) graph_->GetSourceScrollRange(source, start, end);
}
double CGDualWaveform::GetScrollOffset(int source) const { return graph_ ? graph_->GetScrollOffset(source) : 0.0; }

// Measures source 0's time axis only, and gives 0 if it is missing.
int CGDualWaveform::GetAxisWidth() const {
  const CGNgTAxis* axis = graph_ ? graph_->GetTimeAxis(0) : nullptr;
  return axis ? static_cast<int>(axis->GetWidth()) : 0;
}

// Unlike GetAxisWidth, this falls back to source 1's axis when source 0 has none.
int CGDualWaveform::GetPrintAxisWidth() const {
  if (!graph_) return 0;
  if (const CGNgTAxis* axis = graph_->GetTimeAxis(0)) return static_cast<int>(axis->CGPrimitive::GetPrintWidth());
  if (const CGNgTAxis* axis = graph_->GetTimeAxis(1)) return static_cast<int>(axis->CGPrimitive::GetPrintWidth());
  return 0;
}

void CGDualWaveform::SetTimeMode(int relative) {
  if (graph_) graph_->SetTimeMode(relative);
}
void CGDualWaveform::SetGridInterval(double seconds) {
  if (graph_) graph_->SetGridInterval(seconds);
}
void CGDualWaveform::SetPrintGridInterval(double seconds) {
  if (graph_) graph_->SetPrintGridInterval(seconds);
}
void CGDualWaveform::SetPrintSubGrid(int count) {
  if (graph_) graph_->SetPrintSubGrid(count);
}

// The result reports a change of the frame width only; new line, axis or Y values are applied but
// do not make it true. The graph takes the frame width first and the line width second, the
// reverse of the order here.
bool CGDualWaveform::SetPrintLineWidth(int lineWidth, int frameWidth, int axisValue, int yValue) {
  const bool changed = frameWidth != printFrameWidth_;
  printFrameWidth_ = frameWidth;
  if (CGNgYAxisScrlMgr* strip = GetYAxisScrollManager()) strip->SetPrintLineWidth(yValue);
  if (graph_) graph_->SetPrintLineWidth(frameWidth, lineWidth, axisValue);
  return changed;
}

void CGDualWaveform::SetLegendLayoutKind(int16_t kind) {
  if (graph_) graph_->SetLegendLayoutKindValue(kind);
}

void CGDualWaveform::SetCursors(const SPreciseTime& a, const SPreciseTime& b) {
  if (graph_) graph_->SetCursors(a, b);
}
void CGDualWaveform::GetCursors(SPreciseTime& a, SPreciseTime& b) const {
  if (graph_) graph_->GetCursors(a, b);
}
void CGDualWaveform::ClearCursors() {
  if (graph_) graph_->ClearCursors();
  // Fired even when there is no graph. SelectAll below must not do the same, or its handler would
  // run twice.
  NotifyCursorChanged(kNgCursorBMoved);
}
void CGDualWaveform::SelectAll() {
  // The graph fires the cursor hook itself.
  if (graph_) graph_->SelectAll();
}
void CGDualWaveform::SetCursorAxes(bool source0, bool source1) {
  if (graph_ && graph_->GetScreen()) graph_->GetScreen()->SetCursorAxes(source0, source1);
}
void CGDualWaveform::SetCursorTransparency(int percent) {
  CGDualGraphCursor* cursor = graph_ ? graph_->GetCursor() : nullptr;
  if (!cursor) return;
  // The value boxes are direct children of the cursor, mixed with other parts, so the cast picks
  // them out. Boxes added later do not get this value by themselves.
  for (CGCore* c = cursor->GetFirstChild(); c; c = c->GetNextSibling())
    if (auto* box = CGCast<CGNgCursorValue>(c)) box->SetTransparency(percent);
}
void CGDualWaveform::SetTwoValueMode(int flag) {
  // The screen and the Y-axis manager are both told, so that the curves and their axes stay in the
  // same mode.
  if (graph_ && graph_->GetScreen()) graph_->GetScreen()->SetTwoValueMode(flag != 0);
  if (CGNgYAxisManager* manager = GetYAxisManager()) manager->SetOption(flag != 0);
}
void CGDualWaveform::SetMarks(int source, int count, const SNgMarkRecord* records) {
  if (graph_) graph_->SetMarks(source, count, records);
}
void CGDualWaveform::SetMarkNotes(int source, int count, SMarkNoteRecord* const* records) {
  if (graph_) graph_->SetMarkNotes(source, count, records);
}
void CGDualWaveform::SetRangeComments(int source, int count, const SZRRangeCommentEntry* entries) {
  if (graph_) graph_->SetRangeComments(source, count, entries);
}
void CGDualWaveform::SetMarkTimeFormatter(int source, IMarkTimeStrFormater* formatter) {
  if (graph_) graph_->SetMarkTimeFormatter(source, formatter);
}
void CGDualWaveform::EqualizeMarkHeights() {
  if (graph_) graph_->EqualizeMarkHeights();
}
void CGDualWaveform::SetMarkManagerState(int source, int state) {
  if (graph_) graph_->SetMarkManagerState(source, state);
}
void CGDualWaveform::SetSourceChoiceList(int count, const CString* names) {
  if (graph_ && graph_->GetLegendList()) graph_->GetLegendList()->SetSourceChoiceList(count, names);
}
void CGDualWaveform::SetGroupChoiceList(int source, int count, const CString* names, const int* values) {
  if (graph_ && graph_->GetLegendList()) graph_->GetLegendList()->SetGroupChoiceList(source, count, names, values);
}
void CGDualWaveform::SetSourceChoices(int file0, int group0, int file1, int group1) {
  if (graph_ && graph_->GetLegendList()) graph_->GetLegendList()->SetSourceChoices(file0, group0, file1, group1);
}
// The outputs get file 0 and group -1 first, so they are defined even without a graph or legend
// list.
void CGDualWaveform::GetSourceChoices(int* file0, int* group0, int* file1, int* group1) const {
  *file0 = 0, *group0 = -1, *file1 = 0, *group1 = -1;
  if (graph_ && graph_->GetLegendList()) graph_->GetLegendList()->GetSourceChoices(file0, group0, file1, group1);
}
void CGDualWaveform::SetSourceLegendListMode(int source, int mode) {
  if (graph_ && graph_->GetLegendList()) graph_->GetLegendList()->SetListMode(source, mode);
}
int CGDualWaveform::GetSourceLegendListMode(int source) const {
  return graph_ && graph_->GetLegendList() ? graph_->GetLegendList()->GetListMode(source) : 0;
}
// A result of 0 means that no record was written, whether the list is missing or empty.
int CGDualWaveform::GetChannelStates(int source, int maximum, SNgChannelDisplayState* records) const {
  return graph_ && graph_->GetLegendList() ? graph_->GetLegendList()->GetChannelStates(source, maximum, records) : 0;
}
// The strip fills the record first and the graph second, so the graph's value stands wherever both
// write the same field.
void CGDualWaveform::ReadGroupSettingState(int group, SNgYAxisSetting* record) const {
  if (!record) return;
  if (CGNgYAxisScrlMgr* strip = GetYAxisScrollManager()) strip->GetAxisSetting(group, *record);
  if (graph_) graph_->ReadGroupSettingState(group, record);
}
void CGDualWaveform::LinkTwinChannel(int channel, int twin) {
  // The Y-axis manager keeps no link between two axes; the root re-applies the twin's settings.
  (void)channel;
  (void)twin;
}

}  // namespace ost
