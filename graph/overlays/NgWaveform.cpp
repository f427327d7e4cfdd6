/*
 * Ties the trend graph, the value-axis strip and the splitter into one area and passes a screen's
 * requests on to them. BuildWithFactory has to run first: the graph and the strip are looked up at
 * the time of a call, and a request that finds none is dropped. Splitter moves and graph layout
 * events come back through static handlers, which lay the whole area out again. SetAxisSettings
 * keeps a copy of its records that SetChannelLayout later hands to the legend, so the settings
 * must be given before the channel layout. Changes leave the area through the hook table.
 */
#include "graph/overlays/NgWaveform.h"

#include <algorithm>

#include "graph/engine/NgDataManager.h"
#include "graph/engine/NgGraphFactory.h"
#include "graph/engine/NgProgress.h"
#include "graph/engine/NgYAxisManager.h"
#include "graph/engine/NgYAxisScrlMgr.h"
#include "graph/overlays/NgGraph.h"
#include "graph/overlays/NgMark.h"
#include "graph/overlays/NgTripManager.h"
#include "ui/framework/Draw.h"
#include "ui/framework/FontSizeType.h"
#include "ui/framework/FrameworkText.h"
#include "ui/skin/Splitters.h"

namespace ost {

namespace {

constexpr char16_t kContext[] = u"CGNgWaveform";
// Must match the number of NgWaveformHookKind values, since the kind indexes the table directly
// with no range check. A new kind needs a larger count here.
constexpr int kHookCount = 6;
NgWaveformHook g_hooks[kHookCount] = {};

// Null counts as not shown, so Layout can pass splitter_ without testing it.
bool Shown(const CGPrimitive* p) { return p && CGHasState(p, CG_STATE_VISIBLE); }

}  // namespace

CGNgWaveform::CGNgWaveform(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height, uint32_t margin,
                           int filled)
    : CGNgWaveformIF(parent, id, state, x, y, width, height, margin, filled) {}

// The part may come from a factory, so its class is checked on each call. A part of another class
// gives null here and the forwarders then skip it.
CGNgGraph* CGNgWaveform::GetGraph() const { return CGCast<CGNgGraph>(GetPart()); }

// ---- Hooks

void CGNgWaveform::SetHook(NgWaveformHookKind kind, NgWaveformHook hook) { g_hooks[static_cast<int>(kind)] = hook; }
NgWaveformHook CGNgWaveform::GetHook(NgWaveformHookKind kind) { return g_hooks[static_cast<int>(kind)]; }
void CGNgWaveform::SetAfterLongLoadHook(void (*hook)(CGCore* screen)) { CGNgDataManager::SetAfterLongLoadHook(hook); }
void CGNgWaveform::SetTripClickHook(CGEventCallback hook) { CGNgTripManager::SetTripClickHook(hook); }
// Also clears the two hooks that other classes store and that GetHook cannot see. Trips that are
// already built keep the click handler they were given at creation.
void CGNgWaveform::ResetHooks() {
  std::fill(std::begin(g_hooks), std::end(g_hooks), nullptr);
  CGNgDataManager::SetAfterLongLoadHook(nullptr);
  CGNgTripManager::SetTripClickHook(nullptr);
}

void CGNgWaveform::CallHook(NgWaveformHookKind kind, CGPrimitive* sender, int a, int b) {
  if (NgWaveformHook hook = g_hooks[static_cast<int>(kind)]) hook(sender, a, b);
}

void CGNgWaveform::OnApplied(CGPrimitive* s, int a, int b) { CallHook(NgWaveformHookKind::Applied, s, a, b); }
void CGNgWaveform::OnSelectionChanged(CGPrimitive* s, int a, int b) {
  CallHook(NgWaveformHookKind::SelectionChanged, s, a, b);
}
void CGNgWaveform::OnCursorMoved(CGPrimitive* s, int a, int b) { CallHook(NgWaveformHookKind::CursorMoved, s, a, b); }
void CGNgWaveform::OnAxisClicked(CGPrimitive* s, int a, int b) { CallHook(NgWaveformHookKind::AxisClicked, s, a, b); }
void CGNgWaveform::OnLegendChanged(CGPrimitive* s, int a, int b) {
  CallHook(NgWaveformHookKind::LegendChanged, s, a, b);
}
void CGNgWaveform::OnLegendClicked(CGPrimitive* s, int a, int b) {
  CallHook(NgWaveformHookKind::LegendClicked, s, a, b);
}

// ---- Build

int CGNgWaveform::BuildWithFactory(IGraphFactory* factory, int legendWidth, int axisCount, int painterCount) {
  // A null factory builds the standard classes with the same arguments. A part that cannot be
  // allocated is left out, the others are still built, and the answer is 1 either way.
  const int64_t h = GetHeight();
  progress_ =
      factory ? factory->CreateProgress(this, 0, 0, 0, 0, 330, 98) : CGNew<CGNgProgress>(this, 0, 0u, 0, 0, 330, 98);
  CGCheckAlloc(progress_, kContext);
  CGPrimitive* strip =
      factory ? factory->CreateYAxisScrollManager(this, 0, CG_STATE_ACTIVE, 0, 0, 200, static_cast<int>(h), 0, 16)
              : CGNew<CGNgYAxisScrlMgr>(this, 0, CG_STATE_ACTIVE, 0, 0, 200, h, 0u, 16);
  if (CGCheckAlloc(strip, kContext)) {
    // A factory strip of another class stays a child of the area but is not registered and gets no
    // axes, so the strip requests pass it by.
    if (auto* manager = CGCast<CGNgYAxisScrlMgr>(strip)) {
      SetYAxisScrollManager(manager);
      if (factory)
        manager->BuildPartsWithFactory(factory, axisCount);
      else
        manager->BuildParts(axisCount);
    }
  }
  CGPrimitive* splitter = factory ? factory->CreateHSplitter(this, 0, CG_STATE_ACTIVE, 0, 0, 5, 5, 1, 100, 100)
                                  : CGNew<CGSkHSplitter>(this, 0, CG_STATE_ACTIVE, 0, 0, 5, 5, 1, 100, 100);
  if (CGCheckAlloc(splitter, kContext)) {
    splitter_ = CGCast<CGSkHSplitter>(splitter);
    // Registered through the base pointer, so moves are reported even when the factory's splitter
    // is not a CGSkHSplitter and splitter_ is null.
    splitter->AddEventHandler(6, &CGNgWaveform::OnSplitterMoved);
  }
  // Created with no size; Layout gives it one once the strip's width is known.
  CGPrimitive* made = factory ? factory->CreateGraph(this, 0, CG_STATE_ACTIVE, 0, 0, 0, 0)
                              : CGNew<CGNgGraph>(this, 0, CG_STATE_ACTIVE, 0, 0, 0, 0);
  if (CGCheckAlloc(made, kContext)) {
    // Has to come before GetGraph, which reads the part set here.
    SetPart(made);
    if (CGNgGraph* graph = GetGraph()) {
      // The painter count goes before the axis count here, the reverse of this method's own
      // parameters. All are ints, so the compiler would not notice a swap.
      graph->BuildPartsWithFactory(factory, legendWidth, painterCount, axisCount);
      // Added after the parts are built, so layout events raised during building do not reach the
      // area.
      graph->AddEventHandler(CG_EVENT_LAYOUT, &CGNgWaveform::OnGraphLaidOut);
    }
  }
  return 1;
}

void CGNgWaveform::OnSplitterMoved(CGPrimitive* splitter, int, void*) {
  auto* area = CGCast<CGNgWaveform>(splitter->GetParent());
  if (!area) return;
  // The hook runs before the new layout, so it still finds the strip and the graph at their old
  // sizes.
  area->OnApplied(area, 0, 0);
  area->LayoutAll();
  area->Redraw();
}

void CGNgWaveform::OnGraphLaidOut(CGPrimitive* graph, int, void*) {
  if (!CGCast<CGNgGraph>(graph)) return;
  // The parent is laid out rather than the graph alone, because the strip and the splitter share
  // the width with it.
  if (auto* parent = CGCast<CGPrimitive>(graph->GetParent())) {
    parent->LayoutAll();
    parent->Redraw();
  }
}

// ---- Layout and drawing

void CGNgWaveform::Layout() {
  // The graph is sized twice: first to the full area, then to what the strip and the splitter
  // leave. With w = 1000, an area width of 180, axes 150 wide and a shown splitter of 5, the strip
  // takes 150, the splitter stands at 150, and the graph starts at 155 with a width of 845.
  const int64_t w = GetWidth(), h = GetHeight();
  const bool large = !CGFontSizeType::IsNormal();
  if (progress_) progress_->MoveTo((w - progress_->GetWidth()) / 2, (h - progress_->GetHeight()) / 2);
  CGNgGraph* graph = GetGraph();
  if (graph) {
    graph->SetPosSize(0, 0, w, h);
    graph->Layout();
  }
  // Done before GetAxesWidth is read below, so that width is taken after the axes have been laid
  // out.
  if (CGNgYAxisManager* manager = GetYAxisManager()) manager->LayoutAll();
  CGNgYAxisScrlMgr* strip = GetYAxisScrollManager();
  int64_t s = GetYAxisAreaWidth();
  const int64_t e = strip ? strip->GetAxesWidth() : 0;
  if (splitter_) {
    // With a splitter, the strip is not made wider than its axes need.
    s = std::min(s, e);
    // The second minimum is what remains beside the full axes and 5 units for the splitter: 1000 -
    // 150 - 5 = 845. Widths are 64-bit here, so the value is clamped before it is narrowed to int.
    splitter_->SetMinSizes(50, static_cast<int>(std::clamp<int64_t>(w - e - 5, INT32_MIN, INT32_MAX)));
  }
  // The large font sizes double both limits. A wanted width of 260 becomes 200 with the normal
  // font and stays 260 with a large one; 20 becomes 50 or 100.
  int64_t stripWidth = std::clamp<int64_t>(s, large ? 100 : 50, large ? 400 : 200);
  if (strip) strip->SetPosSize(0, 0, stripWidth, h);
  // A hidden splitter takes no width, and the graph then starts right at the strip's edge.
  if (Shown(splitter_)) {
    splitter_->SetPosSize(stripWidth, 0, splitter_->GetWidth(), h);
    stripWidth += splitter_->GetWidth();
  }
  if (graph) graph->SetPosSize(stripWidth, 0, w - stripWidth, h);
}

void CGNgWaveform::Draw(CDC* dc) {
  if (!dc) return;
  RECT r;
  GetRectInRoot(&r);
  CGDrawFrameRect(dc, r, 1, 1, RGB(0, 0, 0), GetBackColor());
}

void CGNgWaveform::Paint(CDC* dc) {
  // Updating the buffers is skipped when the area is hidden or has no visible part.
  if (!Shown(this) || GetVisibleRect64().Width() <= 0 || GetVisibleRect64().Height() <= 0) return;
  // Must come before the base paint, or the paint would show the buffers of the time before.
  if (CGNgGraph* graph = GetGraph()) graph->UpdateBuffers();
  CGNgWaveformIF::Paint(dc);
}

void CGNgWaveform::SetForeColor(COLORREF color) {
  if (CGNgYAxisScrlMgr* strip = GetYAxisScrollManager()) strip->SetForeColor(color);
  if (CGNgGraph* graph = GetGraph()) graph->SetForeColor(color);
}

void CGNgWaveform::SetBackColor(COLORREF color) {
  // The base setter is not called: the colour goes to the strip and the graph, while Draw fills
  // the area with the area's own back colour.
  if (CGNgYAxisScrlMgr* strip = GetYAxisScrollManager()) strip->SetBackColor(color);
  if (CGNgGraph* graph = GetGraph()) graph->SetBackColor(color);
}

void CGNgWaveform::ScalePrintLayout(int scale) {
  const int s = scale > 0 ? scale : 1;
  CGNgGraph* graph = GetGraph();
  CGNgYAxisScrlMgr* strip = GetYAxisScrollManager();
  if (!graph) return;
  const int64_t pw = GetPrintWidth(), ph = GetPrintHeight();
  graph->SetPrintPosSize(0, 0, pw, ph);
  // The legend's print size is asked for only after this call, because the graph scales its print
  // layout here.
  graph->ScalePrintLayout(s);
  int lw = 0, lh = 0;
  graph->GetLegendPrintSize(lw, lh);
  // Without a strip the graph's own print layout is already complete.
  if (!strip) return;
  const int16_t k = graph->GetLegendLayoutKind();
  int64_t a = 0, b = 0;
  strip->GetAxisExtents(s, &a, &b);
  // Adds a margin of 5 units, scaled like the rest of the print layout.
  a += 5 * s;
  // m is how far the strip would run past its right limit, and 0 when it fits. Legend above, pw =
  // 1000, a = 200, b = -900: a - b = 1100, so m = 100, left = 800 and the right edge is left + a =
  // 1000, exactly the page width.
  int64_t m = 0;
  if (k == kNgLegendAbove || k == kNgLegendBelow) {
    if (pw < a - b) m = a - pw - b;
  } else if (k == kNgLegendBeside) {
    // A legend beside the graph pushes the strip right by lw, so lw counts towards the width
    // needed. The limit is still the page's right edge.
    if (pw < a - b + lw) m = lw - pw - b + a;
  } else if (k == kNgLegendRight) {
    // A legend at the right takes lw off the page, so the strip has to end at pw - lw.
    if (pw - lw < a - b) m = a - pw - b + lw;
  }
  int64_t left = 0, offset = 0;
  if (k == kNgLegendBeside)
    left = lw - m - b, offset = lw - left;
  else
    left = -(m + b), offset = m + b;
  // Only a legend below shortens the strip: with ph = 700 and lh = 100 it ends at 600.
  const RECT rect{static_cast<int>(left), 0, static_cast<int>(left + a),
                  static_cast<int>(k == kNgLegendBelow ? ph - lh : ph)};
  strip->SetPrintOffset(offset);
  strip->SetPrintPosSize(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
  graph->SetAxisStripPrintRect(rect);
  // The same size as at the start, given again now that the graph has the strip's rectangle.
  graph->SetPrintPosSize(0, 0, pw, ph);
}

// ---- The waveform-area contract

void CGNgWaveform::BindChannels(int count, CGNgChannel* const* channels) {
  // Both get the same array, so a channel index means the same channel in the graph and on the
  // axes.
  if (CGNgGraph* graph = GetGraph()) graph->BindChannels(count, channels);
  if (CGNgYAxisManager* manager = GetYAxisManager()) manager->BindChannels(count, channels);
}

void CGNgWaveform::SetSelection(int axis, int channel) {
  CGNgGraph* graph = GetGraph();
  // A selection given by one half takes the other from the legend.
  if (graph && channel < 0 && axis >= 0) channel = graph->FindLegendEntry(axis);
  // At most one of the two lookups runs: the first needs a valid axis, this one a missing axis.
  // With both halves negative neither runs and the values go on as given.
  if (graph && axis < 0 && channel >= 0) axis = graph->FindGroupOfChannel(channel);
  // Comes after the lookups so that the strip gets the axis found for a channel-only selection.
  if (CGNgYAxisScrlMgr* strip = GetYAxisScrollManager()) strip->SetFirstAxis(axis);
  if (graph) graph->SetSelection(axis, channel);
}

void CGNgWaveform::SelectAxis(int axis) {
  if (CGNgGraph* graph = GetGraph(); graph && axis >= 0) {
    const int channel = graph->FindLegendEntry(axis);
    // An axis without a legend entry leaves the old selection alone, but the strip below still
    // moves to it. SetSelection would pass the negative channel on instead.
    if (channel >= 0) graph->SetSelection(axis, channel);
  }
  if (CGNgYAxisScrlMgr* strip = GetYAxisScrollManager()) strip->SetFirstAxis(axis);
}

void CGNgWaveform::SetAxisSettings(int count, const SNgYAxisSetting* records) {
  // The copy stops at kNgMaxAxisSettings: of 60 records the first 50 are kept, while the base
  // class and the trips below still get all 60. Null or a count of 0 or less empties the copy, and
  // the next SetChannelLayout then passes no axes.
  if (records && count > 0)
    axisSettings_.assign(records, records + std::min(count, kNgMaxAxisSettings));
  else
    axisSettings_.clear();
  CGNgWaveformIF::SetAxisSettings(count, records);
  if (CGNgGraph* graph = GetGraph()) graph->SetTrips(count, records);
}

void CGNgWaveform::SetChannelState(int index, int state, int) {
  if (CGNgGraph* graph = GetGraph()) graph->SetChannelState(index, static_cast<uint32_t>(state));
}

void CGNgWaveform::SetChannelLayout(int count, const SNgChannelDisplayState* states, int,
                                    const SNgChannelDisplayState*) {
  // The legend builds its axis tree from the axis settings last given to the area (the trips
  // take the same records again).
  const int axes = static_cast<int>(axisSettings_.size());
  // An empty vector's data() need not be null, so null is passed explicitly when there are no
  // axes.
  if (CGNgGraph* graph = GetGraph()) graph->SetChannels(count, states, axes, axes ? axisSettings_.data() : nullptr);
}

void CGNgWaveform::SetTimeRange(const SPreciseTime& from, const SPreciseTime& to) {
  if (CGNgGraph* graph = GetGraph()) graph->SetVisibleRange(from, to);
}
void CGNgWaveform::SetLabelKind(int kind) {
  if (CGNgGraph* graph = GetGraph()) graph->SetLabelKind(kind);
}
void CGNgWaveform::SetLegendMode(int mode) {
  if (CGNgGraph* graph = GetGraph()) graph->SetLegendListMode(mode);
}
int CGNgWaveform::GetLegendMode() {
  CGNgGraph* graph = GetGraph();
  return graph ? graph->GetLegendListMode() : 0;
}
void CGNgWaveform::SetScreenMode(int mode, int, int) {
  if (CGNgGraph* graph = GetGraph()) graph->SetScreenMode(mode);
}
void CGNgWaveform::ShowAlarms(int flag) {
  if (CGNgGraph* graph = GetGraph()) graph->ShowAlarms(flag != 0);
}
void CGNgWaveform::SetGraphState(int state, int, int) {
  // On the graph this switches the cursor state; any nonzero value means on.
  if (CGNgGraph* graph = GetGraph()) graph->SetCursorState(state != 0);
}
void CGNgWaveform::ShowLegend(int flag, int a, int b) {
  if (CGNgGraph* graph = GetGraph()) graph->ShowLegend(flag != 0, a, b);
}
void CGNgWaveform::GetSelection(int* axisOrGroup, int* channel) {
  // The legend answers the selection; the outputs stay unchanged without one.
  if (CGNgGraph* graph = GetGraph(); graph && axisOrGroup && channel) graph->GetLegendSelection(axisOrGroup, channel);
}
int CGNgWaveform::GetChannelStates(int count, SNgChannelDisplayState* records) {
  if (CGNgGraph* graph = GetGraph(); graph && records) graph->GetChannelStates(count, records);
  // The count comes back unchanged even when no record was filled.
  return count;
}

void CGNgWaveform::GetAxisSettings(int count, SNgYAxisSetting* records) {
  // The base class fills the records first, so the graph's values win wherever both write the same
  // field.
  CGNgWaveformIF::GetAxisSettings(count, records);
  if (CGNgGraph* graph = GetGraph()) graph->GetChannelSettings(count, records);
}

void CGNgWaveform::GetMarkRecords(int* count, void* records) {
  CGNgGraph* graph = GetGraph();
  // The cast is unchecked: records must point to SNgMarkRecord items.
  if (graph && count) graph->GetMarkRecords(*count, static_cast<SNgMarkRecord*>(records));
}
void CGNgWaveform::SetTimeGridDensity(int level) {
  if (CGNgGraph* graph = GetGraph()) graph->SetGridDensity(level);
}
void CGNgWaveform::SetTimeGridShown(int shown) {
  if (CGNgGraph* graph = GetGraph()) graph->SetGridShown(shown != 0);
}

// ---- New operations and forwarders

void CGNgWaveform::SetScaleMode(int mode) {
  if (CGNgYAxisScrlMgr* strip = GetYAxisScrollManager()) strip->SetScaleMode(mode);
}
void CGNgWaveform::SetMarkPrintColours(int count, const COLORREF* colours) {
  if (CGNgGraph* graph = GetGraph()) graph->SetMarkPrintColours(count, colours);
}
void CGNgWaveform::SetPrintSpans(const SPreciseTime& a, const SPreciseTime& b, const SPreciseTime& c,
                                 const SPreciseTime& d) {
  if (CGNgGraph* graph = GetGraph()) graph->SetPrintSpans(a, b, c, d);
}
void CGNgWaveform::SetPrintColumnCount(int limit) {
  if (CGNgYAxisScrlMgr* strip = GetYAxisScrollManager()) strip->SetPrintColumnCount(limit);
}

// Expands to a bare if statement without its semicolon, so it is used as a whole function body
// here. The arguments are evaluated only when there is a graph.
#define OST_FORWARD(call) \
  if (CGNgGraph* graph = GetGraph()) graph->call

CGNgMark* CGNgWaveform::AddMark(const SNgMarkRecord& record) {
  CGNgGraph* graph = GetGraph();
  return graph ? graph->AddMark(record) : nullptr;
}
void CGNgWaveform::RemoveMarkById(int id) { OST_FORWARD(RemoveMarkById(id)); }
void CGNgWaveform::RemoveMarksInRange(const SPreciseTime& f, const SPreciseTime& t) {
  OST_FORWARD(RemoveMarksInRange(f, t));
}
void CGNgWaveform::UpdateMark(const SNgMarkRecord& record) { OST_FORWARD(UpdateMark(record)); }
void CGNgWaveform::SetMarks(int count, const SNgMarkRecord* records) { OST_FORWARD(SetMarks(count, records)); }
void CGNgWaveform::SetMarkTimeFormatter(IMarkTimeStrFormater* f) { OST_FORWARD(SetMarkTimeFormatter(f)); }
void CGNgWaveform::SetMarkNotes(int count, SMarkNoteRecord* const* records, const int32_t* autoPlace) {
  OST_FORWARD(SetMarkNotes(count, records, autoPlace));
}
// Without a graph both times stay as the caller set them, so they need a value beforehand.
// GetViewRange behaves the same way.
void CGNgWaveform::GetCursorTimes(SPreciseTime& a, SPreciseTime& b) const { OST_FORWARD(GetCursorTimes(a, b)); }
void CGNgWaveform::SetCursorTimes(const SPreciseTime& a, const SPreciseTime& b) { OST_FORWARD(SetCursorTimes(a, b)); }
void CGNgWaveform::SetCursorBoxTransparency(int percent) { OST_FORWARD(SetCursorBoxTransparency(percent)); }
void CGNgWaveform::SetCursorShowValues(bool show) { OST_FORWARD(SetCursorShowValues(show)); }
void CGNgWaveform::GetViewRange(SPreciseTime& s, SPreciseTime& e) const { OST_FORWARD(GetViewRange(s, e)); }
int CGNgWaveform::GetTimeAxisWidth() const {
  CGNgGraph* graph = GetGraph();
  // 0 also stands for a missing graph, as in the next two getters.
  return graph ? graph->GetTimeAxisWidth() : 0;
}
int CGNgWaveform::GetTimeAxisPrintWidth() const {
  CGNgGraph* graph = GetGraph();
  return graph ? graph->GetTimeAxisPrintWidth() : 0;
}
int CGNgWaveform::GetGridDensity() const {
  CGNgGraph* graph = GetGraph();
  return graph ? graph->GetGridDensity() : 0;
}
void CGNgWaveform::RelayoutImageBar() { OST_FORWARD(RelayoutImageBar()); }
void CGNgWaveform::SetDataRange(const SPreciseTime& s, const SPreciseTime& e) { OST_FORWARD(SetDataRange(s, e)); }
void CGNgWaveform::SetScrollRange(const SPreciseTime& s, const SPreciseTime& e) { OST_FORWARD(SetScrollRange(s, e)); }
void CGNgWaveform::SetTickStep(double seconds) { OST_FORWARD(SetTickStep(seconds)); }
void CGNgWaveform::SetPrintGridDensity(int density) { OST_FORWARD(SetPrintGridDensity(density)); }
void CGNgWaveform::SetPrintTickStep(double seconds) { OST_FORWARD(SetPrintTickStep(seconds)); }
void CGNgWaveform::SetLegendLayoutKind(int16_t kind) { OST_FORWARD(SetLegendLayoutKind(kind)); }
void CGNgWaveform::SetImageMarks(CGNgImageInfoGroup* group) { OST_FORWARD(SetImageMarks(group)); }

#undef OST_FORWARD

void CGNgWaveform::SetTwoStateText(bool on) {
  // The cursor and the axis manager get the same switch, so the two do not drift apart.
  if (CGNgGraph* graph = GetGraph()) graph->SetCursorTwoStateText(on);
  if (CGNgYAxisManager* manager = GetYAxisManager()) manager->SetOption(on);
}

bool CGNgWaveform::SetPrintLineWidths(int painterWidth, int frameWidth, int timeAxisWidth, int valueAxisWidth) {
  // Compared before the new width is stored. The stored width starts at 1, so a first call with 1
  // answers false, even if the other three widths are new; 3 then answers true, and 3 again false.
  const bool changed = frameWidth != printFrameWidth_;
  printFrameWidth_ = frameWidth;
  if (CGNgYAxisScrlMgr* strip = GetYAxisScrollManager()) strip->SetPrintLineWidth(valueAxisWidth);
  // The graph takes the frame width before the painter width, the reverse of this method's order.
  if (CGNgGraph* graph = GetGraph()) graph->SetPrintLineWidths(frameWidth, painterWidth, timeAxisWidth);
  return changed;
}

void CGNgWaveform::SetSkinFlag(int flag) {
  // Each part takes the flag in its own type: a flag of 2 reaches the progress box and the graph
  // as 2, and the strip as true.
  if (progress_) progress_->SetSkinFlag(static_cast<uint8_t>(flag));
  if (CGNgGraph* graph = GetGraph()) graph->SetPartsValue(flag);
  if (CGNgYAxisScrlMgr* strip = GetYAxisScrollManager()) strip->SetSkinSet(flag != 0);
}

void CGNgWaveform::SetAxisGridDensity(int axis, int level) {
  // Value-axis grids are set on the strip, whereas SetTimeGridDensity goes to the graph.
  if (CGNgYAxisScrlMgr* strip = GetYAxisScrollManager()) strip->SetAxisGridDensity(axis, level);
}

}  // namespace ost
