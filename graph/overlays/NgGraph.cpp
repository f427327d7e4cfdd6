/*
 * Assembles the trend graph from its parts and keeps them in step: legend, trip-line column, mark
 * row, note layer, plot screen with cursor, time scroll bar and time axis. BuildPartsWithFactory
 * must run first; after that, channels, selection, colours and times go through this class, which
 * passes them to each part concerned. A part that could not be made is skipped by null tests. The
 * time axis holds the visible range, and the scroll bar and plot screen are set from it. LayoutAll
 * places the parts and then fits the scroll range to data and images, while ScalePrintLayout
 * computes a separate set of rectangles for paper.
 */
#include "graph/overlays/NgGraph.h"

#include <algorithm>
#include <cmath>

#include "graph/engine/NgAlarm.h"
#include "graph/engine/NgDataBuff.h"
#include "graph/engine/NgGraphCursor.h"
#include "graph/engine/NgGraphData.h"
#include "graph/engine/NgGraphFactory.h"
#include "graph/engine/NgHTScrollBar.h"
#include "graph/engine/NgLegendIF.h"
#include "graph/engine/NgTAxis.h"
#include "graph/engine/NgWaveformIF.h"
#include "graph/engine/NgYAxisManager.h"
#include "graph/overlays/NgGraphImage.h"
#include "graph/overlays/NgMark.h"
#include "graph/overlays/NgMarkNote.h"
#include "graph/overlays/NgTripManager.h"
#include "ui/framework/Draw.h"
#include "ui/framework/FontSizeType.h"
#include "ui/framework/FrameworkText.h"
#include "ui/framework/Root.h"

namespace ost {

namespace {

constexpr char16_t kContext[] = u"CGNgGraph";

// Asked anew at each layout, so a change of font size takes effect with the next Layout.
bool Large() { return !CGFontSizeType::IsNormal(); }
// A time of all zeros stands for a range that has not been set.
bool IsZeroTime(const SPreciseTime& t) { return PreciseTimeEqual(t, SPreciseTime{}); }
bool Usable(const CGPrimitive* p) { return p && CGHasState(p, CG_STATE_ACTIVE); }
// Null counts as not shown, so a getter's result can be passed straight in.
bool Shown(const CGPrimitive* p) { return p && CGHasState(p, CG_STATE_VISIBLE); }
int Clamp32(int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

}  // namespace

CGNgGraph::CGNgGraph(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height)
    : CGGraph(parent, id, state, x, y, width, height, 0, 16, CGGetBaseFontSize()) {}

// ---- Parts

CGNgTAxis* CGNgGraph::GetNgTimeAxis() const { return CGCast<CGNgTAxis>(GetTimeAxis()); }
CGNgTripManager* CGNgGraph::GetNgTripManager() const { return CGCast<CGNgTripManager>(GetTripLines()); }
CGNgHTScrollBar* CGNgGraph::GetTimeScrollBar() const {
  return static_cast<CGNgHTScrollBar*>(FindChildByClass(&CGNgHTScrollBar::kClassDesc, 0));
}
// The image manager belongs to the plot screen and is looked up at each call, so there is no
// second pointer here to keep current.
CGNgGraphImageManager* CGNgGraph::GetImageManager() const {
  CGNgGraphScreen* screen = GetNgPlotScreen();
  return screen ? dynamic_cast<CGNgGraphImageManager*>(screen->GetImageManager()) : nullptr;
}
CGNgGraphCursor* CGNgGraph::GetNgCursor() const {
  CGNgGraphScreen* screen = GetNgPlotScreen();
  return screen ? CGCast<CGNgGraphCursor>(screen->GetCursor()) : nullptr;
}
// legend_ is kept as a plain primitive for placing and colouring; calls about channels need this
// interface and are skipped when the part does not offer it.
INgLegendList* CGNgGraph::GetLegend() const { return dynamic_cast<INgLegendList*>(legend_); }

// The value axes are not children of the graph. They are reached through the parent, so a graph
// placed under anything but a waveform area has none.
CGNgYAxisManager* CGNgGraph::GetValueAxisManager() const {
  const CGNgWaveformIF* area = CGCast<CGNgWaveformIF>(GetParent());
  return area ? area->GetYAxisManager() : nullptr;
}

// An explicit axis source takes precedence over the parent. GetYAxisAt chooses in the same order,
// so a count from here matches the indexes used there.
int CGNgGraph::GetYAxisCount() const {
  if (axisSource_) return axisSource_->GetYAxisCount();
  const CGNgWaveformIF* area = CGCast<CGNgWaveformIF>(GetParent());
  return area ? area->GetYAxisCount() : 0;
}

CGNgYAxis* CGNgGraph::GetYAxisAt(int index) const {
  if (axisSource_) return axisSource_->GetYAxisAt(index);
  const CGNgWaveformIF* area = CGCast<CGNgWaveformIF>(GetParent());
  return area ? area->GetYAxisAt(index) : nullptr;
}

// ---- Build

void CGNgGraph::BuildPartsWithFactory(IGraphFactory* factory, int legendWidth, int painterCount, int tripAxisCount) {
  // Each part may fail to be made without stopping the build. The links come last because the plot
  // screen and its cursor need the time axis, which is created after them.
  const int font = CGGetBaseFontSize();
  // 1. Legend list: only a factory makes it (its class lives with the other overlays).
  if (factory) {
    // The height of 0 is provisional; Layout gives the legend the height left above the scroll
    // bar.
    legend_ = factory->CreateLegendList(this, 0, CG_STATE_ACTIVE, 0, 0, legendWidth, 0);
    if (CGCheckAlloc(legend_, kContext)) {
      if (INgLegendList* legend = GetLegend()) legend->BuildLegend(factory, legendWidth);
    }
  }
  // 2. Trip-line column.
  CGPrimitive* trips = factory ? factory->CreateTripManager(this, 0, CG_STATE_ACTIVE, 0, 0, 60, 20, 1)
                               : CGNew<CGNgTripManager>(this, 0, CG_STATE_ACTIVE, 0, 0, 60, 20, 1);
  if (CGCheckAlloc(trips, kContext)) {
    if (auto* column = CGCast<CGNgTripManager>(trips)) {
      column->SetValueAxes(this);
      column->BuildTripsWithFactory(factory, tripAxisCount);
    }
  }
  // 3. Mark row, 4. mark-note layer.
  CGPrimitive* marks = factory ? factory->CreateMarkManager(this, 0, CG_STATE_ACTIVE, 1, 1, 100, font + 4)
                               : CGNew<CGNgMarkManager>(this, 0, CG_STATE_ACTIVE, 1, 1, 100, font + 4);
  if (CGCheckAlloc(marks, kContext)) markRow_ = CGCast<CGNgMarkManager>(marks);
  CGPrimitive* notes = factory ? factory->CreateMarkNoteManager(this, 0, CG_STATE_ACTIVE, 1, 1, 100, font + 4)
                               : CGNew<CGNgMarkNoteManager>(this, 0, CG_STATE_ACTIVE, 1, 1, 100, font + 4);
  if (CGCheckAlloc(notes, kContext)) noteLayer_ = CGCast<CGNgMarkNoteManager>(notes);
  // 5. Plot screen with data manager, cursor (its first child), painters and alarm marks.
  CGPrimitive* made =
      factory ? factory->CreateGraphScreen(this, 0, CG_STATE_ACTIVE) : CGNew<CGNgGraphScreen>(this, 0, CG_STATE_ACTIVE);
  CGNgGraphScreen* screen = CGCheckAlloc(made, kContext) ? CGCast<CGNgGraphScreen>(made) : nullptr;
  if (screen) {
    if (factory) {
      screen->BuildWithFactory(factory, painterCount);
    } else {
      // Made before Build adds the painters, which is what makes the cursor the screen's first
      // child. With a factory, BuildWithFactory takes over this whole step.
      CGCheckAlloc(CGNew<CGNgGraphCursor>(screen, 0, CG_STATE_ACTIVE), kContext);
      screen->Build(painterCount);
    }
  }
  // 6. Time scroll bar.
  CGPrimitive* bar = factory ? factory->CreateTimeScrollBar(this, 0, CG_STATE_ACTIVE, 0, 0, 100, 16, 10.0)
                             : CGNew<CGNgHTScrollBar>(this, 0, CG_STATE_ACTIVE, 0, 0, 100, 16, 10.0);
  if (CGCheckAlloc(bar, kContext)) {
    if (auto* timeBar = CGCast<CGNgHTScrollBar>(bar)) {
      timeBar->CreateParts(1);
      timeBar->SetTimeScroller(this);
    }
  }
  // 7. Time axis.
  const int axisId = CGNgWaveformIF::GetTimeAxisPartId();
  // The starting heights differ with and without a factory, but this has no lasting effect: Layout
  // sets 20 pixels, or 40 with large fonts.
  CGNgTAxis* axis = factory ? factory->CreateTimeAxis(this, axisId, CG_STATE_ACTIVE, 0, 0, 100, 20)
                            : CGNew<CGNgTAxis>(this, axisId, CG_STATE_ACTIVE, 0, 0, 100, 8, 1);
  CGCheckAlloc(axis, kContext);
  // 8. Links.
  CGNgTripManager* column = GetNgTripManager();
  if (axis) {
    axis->SetTimeMode(0);
    axis->SetPlotScreen(screen);
    axis->SetTripColumn(column);
  }
  if (screen) {
    screen->SetTimeAxis(painterCount, axis);
    screen->SetValueAxes(this);
    screen->SetTripLines(column);
    screen->SetMarkLines(markRow_);
    if (CGNgGraphCursor* cursor = GetNgCursor()) {
      cursor->SetTimeAxis(axis);
      // Runs after the cursor has its time axis. The factory may be null here, and is passed on as
      // it is.
      cursor->CreateValueBoxes(factory, painterCount);
    }
  }
  if (markRow_) markRow_->SetTimeAxis(axis);
  if (noteLayer_) noteLayer_->SetTimeAxis(axis);
}

// The graph keeps neither the array nor the channels; each part receives the same list. The cursor
// is served inside the screen's branch because it exists only as part of the screen.
void CGNgGraph::BindChannels(int count, CGNgChannel* const* channels) {
  if (CGNgGraphScreen* screen = GetNgPlotScreen()) {
    screen->BindChannels(count, channels);
    if (CGNgGraphCursor* cursor = GetNgCursor()) cursor->SetChannels(count, channels);
  }
  if (INgLegendList* legend = GetLegend()) legend->BindChannels(count, channels);
  if (CGNgTripManager* column = GetNgTripManager()) column->BindChannels(count, channels);
}

// Each part gets the half it works with: the cursor follows the channel, the trip column the axis
// group, and the plot screen and legend take both.
void CGNgGraph::SetSelection(int axisGroup, int channel) {
  if (CGNgGraphScreen* screen = GetNgPlotScreen()) {
    screen->SetSelection(axisGroup, channel);
    if (CGNgGraphCursor* cursor = GetNgCursor()) cursor->SetSelectedChannel(channel);
  }
  if (CGNgTripManager* column = GetNgTripManager()) column->SetSelectedGroup(axisGroup);
  if (INgLegendList* legend = GetLegend()) legend->SetSelection(axisGroup, channel);
}

// The parts read the flag differently: the cursor and scroll bar test only for non-zero, while the
// time axis keeps its low eight bits. Pass a value that fits in a byte so that they agree.
void CGNgGraph::SetPartsValue(int skinFlag) {
  if (INgLegendList* legend = GetLegend()) legend->SetSkinVariant(skinFlag);
  if (noteLayer_) noteLayer_->SetSkinVariant(skinFlag);
  if (CGNgGraphScreen* screen = GetNgPlotScreen()) {
    screen->SetSkinFlag(skinFlag);
    if (CGNgGraphCursor* cursor = GetNgCursor()) cursor->SetSkinSet(skinFlag != 0);
  }
  if (CGNgHTScrollBar* bar = GetTimeScrollBar()) bar->SetSkinSet(skinFlag != 0);
  if (CGNgTAxis* axis = GetNgTimeAxis()) axis->SetSkinFlag(static_cast<uint8_t>(skinFlag));
}

// The plot screen takes the states first, then the cursor is given the screen's data manager. The
// legend is not touched here; SetChannels calls this and then updates it.
void CGNgGraph::SetChannelLayout(int count, const SNgChannelDisplayState* states, int tripCount,
                                 const SNgYAxisSetting* records) {
  if (CGNgGraphScreen* screen = GetNgPlotScreen()) {
    screen->SetDisplayStates(count, states);
    if (CGNgGraphCursor* cursor = GetNgCursor()) {
      cursor->SetChannelLayout(count, states);
      cursor->SetDataManager(screen->GetDataManager());
    }
  }
  if (CGNgTripManager* column = GetNgTripManager()) column->SetTrips(tripCount, records);
}

void CGNgGraph::SetMarkPrintColours(int count, const COLORREF* colours) {
  if (markRow_) markRow_->SetPrintColours(count, colours);
}

void CGNgGraph::SetPrintSpans(const SPreciseTime& spanStart, const SPreciseTime& spanEnd,
                              const SPreciseTime& rangeStart, const SPreciseTime& rangeEnd) {
  if (CGNgTAxis* axis = GetNgTimeAxis()) {
    axis->SetPrintSpan(spanStart, spanEnd);
    axis->SetPrintRange(rangeStart, rangeEnd);
  }
}

int CGNgGraph::SetScreenMode(int mode) {
  (void)mode;  // the plot screen draws the same in every screen mode
  return 1;
}

// ---- Screen layout

void CGNgGraph::Layout() {
  // Works inward from the edges. With normal fonts, a size of 800 x 600, the scroll bar shown, no
  // legend, marks 12 high and a trip column 60 wide: h becomes 584, top is 15, and the axis lands
  // at (10, 546) with a width of 727. The plot then takes 727 x 528 from (10, 15), which ends 3
  // pixels above the axis.
  const bool large = Large();
  int64_t w = GetWidth(), h = GetHeight();
  // Taken off first so that everything else is laid out above the bar; a hidden bar gives its
  // strip back to the graph.
  if (CGNgHTScrollBar* bar = GetTimeScrollBar(); Shown(bar)) {
    const int bh = large ? 32 : 16;
    bar->SetPosSize(0, h - bh, w, bh);
    h -= bh;
  }
  if (Shown(legend_)) {
    w -= legend_->GetWidth();
    legend_->MoveTo(w, 0);
    legend_->SetHeight(h);
    legend_->SetWidth(large ? 300 : 150);
  }
  const int g = large ? 6 : 3;
  if (markRow_) markRow_->SetPosSize(0, g, w, h);
  const int mh = markRow_ ? markRow_->GetMaxMarkHeight() : 0;
  const int top = g + mh;
  CGNgTripManager* column = GetNgTripManager();
  const int64_t tw = column ? column->GetWidth() : 0;
  // Starts 3 pixels above the plot, and the height of p + 3 set below makes it end exactly at the
  // top of the time axis.
  if (column) column->MoveTo(w - tw - 2, top - 3);
  const int ah = large ? 40 : 20;
  const int64_t y = h - (large ? 36 : 18) - ah;
  if (CGNgTAxis* axis = GetNgTimeAxis()) axis->SetPosSize(10, y, w - tw - 13, ah);
  const int64_t p = y - top;
  if (column) column->SetHeight(p + 3);
  if (CGNgGraphScreen* screen = GetNgPlotScreen()) screen->SetPosSize(10, top, w - tw - 13, p - g);
  if (noteLayer_) noteLayer_->SetPosSize(10, top, w - tw - 13, p - g);
  // Passes the full height without taking off the scroll bar, because SetPlotHeight subtracts the
  // bar itself.
  SetPlotHeight(Clamp32(large ? GetHeight() - GetFontSize() - 3 : GetHeight()));
  // The layout event is fired by the layout pass, once the scroll range is settled.
}

// Despite its name this leaves the plot's size alone, except that a plot without height is set to
// 0. It moves the plot and the note layer to their corner and derives the pixel range of the value
// axes from the given height.
void CGNgGraph::SetPlotHeight(int height) {
  const bool large = Large();
  int64_t h = height;
  if (CGNgHTScrollBar* bar = GetTimeScrollBar(); Shown(bar)) h -= bar->GetHeight();
  const int top = (markRow_ ? markRow_->GetMaxMarkHeight() : 0) + (large ? 6 : 3);
  CGNgGraphScreen* screen = GetNgPlotScreen();
  if (screen) screen->MoveTo(10, top);
  if (noteLayer_) noteLayer_->MoveTo(10, top);
  int64_t alarmRow = 0;
  if (screen) {
    if (CGNgAlarmGroupManager* alarms = screen->GetNgAlarmManager()) {
      // The alarm marks are laid out before their height is read, as that height is taken from the
      // value axes' range.
      alarms->Layout();
      if (Shown(alarms)) alarmRow = alarms->GetHeight();
    }
  }
  const CGNgTAxis* axis = GetNgTimeAxis();
  const int64_t axisHeight = axis ? axis->GetHeight() : 0;
  if (CGNgYAxisManager* axes = GetValueAxisManager(); axes && screen) {
    // Continuing the example in Layout: 584 - 20 - 15 - 27 gives 522 for a plot 528 high, so the
    // scale keeps 3 pixels free at the top and bottom. The minimum of 1 prevents an empty or
    // negative range in a very low window.
    axes->SetVisibleRange(screen->Rect().top + 3, std::max<int64_t>(1, h - axisHeight - top - 27 - alarmRow));
  }
  // In a window too low for a plot, the overlays are flattened along with it, and Draw then leaves
  // out the frame.
  if (screen && screen->GetHeight() <= 0) {
    screen->SetHeight(0);
    if (markRow_) markRow_->SetHeight(0);
    if (noteLayer_) noteLayer_->SetHeight(0);
  }
}

// A hidden graph is not laid out at all, so it needs a layout pass once it is shown. The plot
// screen follows its siblings, and the scroll range is settled last, when the parts have been
// placed.
void CGNgGraph::LayoutAll() {
  if (!CGHasState(this, CG_STATE_VISIBLE)) return;
  Layout();
  CGNgGraphScreen* screen = GetNgPlotScreen();
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
    CGPrimitive* child = CGCast<CGPrimitive>(c);
    if (child && child != screen) child->LayoutAll();
  }
  if (screen) screen->LayoutAll();
  WidenScrollRangeToImages();
}

// Makes the scroll range cover the data and the shown images, then pulls the visible window back
// inside it. Only a changed range gets as far as firing the layout event.
void CGNgGraph::WidenScrollRangeToImages() {
  CGNgTAxis* axis = GetNgTimeAxis();
  CGNgGraphImageManager* images = GetImageManager();
  // A handler of the layout event can lead back here. The counter cuts this off at three nested
  // events, even if the handler changes the range each time.
  if (layoutNesting_ >= 3 || !axis || !images) return;
  SPreciseTime ss, se, ds, de, is, ie, vs, ve;
  axis->GetScrollRange(ss, se);
  axis->GetDataRange(ds, de);
  images->GetShownImagesRange(is, ie);
  if (IsZeroTime(ss) || IsZeroTime(se) || IsZeroTime(ds) || IsZeroTime(de)) return;
  axis->GetViewRange(vs, ve);
  SPreciseTime start, end;
  if (IsZeroTime(is) || IsZeroTime(ie)) {
    start = ds;
    // Without shown images the range is at least one view long. Data from 10:00 to 10:05 in a
    // ten-minute view gives 10:00 to 10:10; data up to 11:00 would end the range at 11:00.
    const SPreciseTime spanEnd = PreciseTimeAddSeconds(ds, NgSecondsBetween(ve, vs));
    end = PreciseTimeGreater(de, spanEnd) ? de : spanEnd;
  } else {
    // The union of both ranges: images from 9:50 to 10:30 and data from 10:00 to 11:00 give 9:50
    // to 11:00.
    start = PreciseTimeLess(is, ds) ? is : ds;
    end = PreciseTimeGreater(ie, de) ? ie : de;
  }
  // The usual way out once the range has settled, and what ends the cycle of layout and event.
  if (PreciseTimeEqual(start, ss) && PreciseTimeEqual(end, se)) return;
  CGNgHTScrollBar* bar = GetTimeScrollBar();
  // The bar and the axis each hold a scroll range and must be given the same one.
  if (bar) bar->SetTimeRange(start, end);
  axis->SetScrollRange(start, end);
  if (bar) {
    SPreciseTime vs2, ve2;
    axis->GetVisibleRange(vs2, ve2);
    const double span = NgSecondsBetween(ve2, vs2);
    bool moved = true;
    // A window that is too long or starts too early goes to the start of the range. One that
    // overruns the end moves back by the excess: 10:50 to 11:10 in a range ending at 11:00 becomes
    // 10:40 to 11:00.
    if (bar->GetSpan() > NgSecondsBetween(end, start) || PreciseTimeLess(vs2, start)) {
      bar->SetPosition(start);
    } else if (PreciseTimeGreater(ve2, end)) {
      bar->SetPosition(PreciseTimeSubSeconds(vs2, NgSecondsBetween(ve2, end)));
    } else {
      moved = false;
    }
    if (moved) {
      // The position is read back from the bar, so the axis follows whatever the bar finally
      // holds, and the window keeps the length measured before the move.
      const SPreciseTime p = bar->GetTimePosition();
      SetVisibleRange(p, PreciseTimeAddSeconds(p, span));
    }
  }
  // A layout handler may lay the graph out again; each nested pass counts once.
  ++layoutNesting_;
  FireEvent(CG_EVENT_LAYOUT);
  --layoutNesting_;
}

// ---- Time

void CGNgGraph::SetVisibleRange(const SPreciseTime& start, const SPreciseTime& end) {
  CGNgTAxis* axis = GetNgTimeAxis();
  if (!axis) return;
  axis->SetVisibleRange(start, end);
  SPreciseTime s, e;
  // Read back because the axis may snap the requested range to pixels. The plot screen and the
  // scroll bar get the snapped times, so all three agree.
  axis->GetVisibleRange(s, e);
  // The lower limit of one second keeps the bar's span and step above zero, even for an empty or
  // reversed range. A window of 600 seconds gives a step of 60.
  const double span = std::max(1.0, NgSecondsBetween(e, s));
  if (CGNgGraphScreen* screen = GetNgPlotScreen()) screen->SetVisibleSpan(s, e);
  if (CGNgHTScrollBar* bar = GetTimeScrollBar()) {
    bar->SetSpan(span);
    bar->SetTimeStep(span / 10.0);
    bar->SetPosition(s);
  }
}

// Changes the limits only; the visible window stays where it is and nothing is laid out or
// repainted here.
void CGNgGraph::SetScrollRange(const SPreciseTime& start, const SPreciseTime& end) {
  if (CGNgHTScrollBar* bar = GetTimeScrollBar()) bar->SetTimeRange(start, end);
  if (CGNgTAxis* axis = GetNgTimeAxis()) axis->SetScrollRange(start, end);
}

void CGNgGraph::SetDataRange(const SPreciseTime& start, const SPreciseTime& end) {
  if (CGNgTAxis* axis = GetNgTimeAxis()) axis->SetDataRange(start, end);
}

// Without a time axis the caller's two times are left untouched, so initialise them first.
void CGNgGraph::GetViewRange(SPreciseTime& start, SPreciseTime& end) const {
  if (const CGNgTAxis* axis = GetNgTimeAxis()) axis->GetViewRange(start, end);
}
int CGNgGraph::GetTimeAxisWidth() const {
  const CGNgTAxis* axis = GetNgTimeAxis();
  return axis ? axis->GetAxisWidth() : 0;
}
int CGNgGraph::GetTimeAxisPrintWidth() const {
  const CGNgTAxis* axis = GetNgTimeAxis();
  return axis ? axis->GetPrintWidth() : 0;
}
int CGNgGraph::GetGridDensity() const {
  const CGNgTAxis* axis = GetNgTimeAxis();
  return axis ? axis->GetGridDensity() : 0;
}
void CGNgGraph::SetGridDensity(int density) {
  if (CGNgTAxis* axis = GetNgTimeAxis()) axis->SetGridDensity(density);
}
void CGNgGraph::SetGridShown(bool shown) {
  if (CGNgTAxis* axis = GetNgTimeAxis()) axis->SetGridShown(shown);
}
void CGNgGraph::SetTickStep(double seconds) {
  if (CGNgTAxis* axis = GetNgTimeAxis()) axis->SetTickStep(seconds);
}
void CGNgGraph::SetPrintGridDensity(int density) {
  if (CGNgTAxis* axis = GetNgTimeAxis()) axis->SetPrintGridDensity(density);
}
void CGNgGraph::SetPrintTickStep(double seconds) {
  if (CGNgTAxis* axis = GetNgTimeAxis()) axis->SetPrintTickStep(seconds);
}

// Moves the window so that it starts at t, rounded to whole pixels from the present start, and
// keeps its length. It also lays out and repaints, which SetVisibleRange does not do itself.
void CGNgGraph::ShowTime(const SPreciseTime& t) {
  CGNgTAxis* axis = GetNgTimeAxis();
  if (!axis) return;
  SPreciseTime vs, ve, ds, de;
  axis->GetVisibleRange(vs, ve);
  axis->GetDataRange(ds, de);
  const double span = NgSecondsBetween(ve, vs);
  const double spp = NgSecondsPerPixel(vs, ve, axis->GetAxisWidth());
  SPreciseTime start = t, end;
  if (spp > 0.0 && std::isfinite(spp)) {
    const bool forward = PreciseTimeGreater(t, vs);
    // The distance is rounded to the nearest whole pixel. At 0.5 seconds per pixel, a target 10.3
    // seconds later gives floor(20.6 + 0.5) = 21 pixels, a shift of 10.5 seconds.
    const double k = std::floor(std::fabs(NgSecondsBetween(t, vs)) / spp + 0.5);
    start = forward ? PreciseTimeAddSeconds(vs, k * spp) : PreciseTimeSubSeconds(vs, k * spp);
    end = PreciseTimeAddSeconds(start, span);
    // Rounding can stop less than a pixel short of the data's end, or of its start when moving
    // back. That edge is then moved onto the data, so the last bit remains reachable; the window
    // grows by less than one pixel.
    if (forward && PreciseTimeGreater(de, end) && NgSecondsBetween(de, end) < spp) end = de;
    if (!forward && PreciseTimeGreater(start, ds) && NgSecondsBetween(start, ds) < spp) start = ds;
  } else {
    // No pixel step to snap to (an axis under 2 pixels or an empty range): t as given.
    end = PreciseTimeAddSeconds(start, span);
  }
  axis->SetVisibleRange(start, end);
  // The pass starts at the parent where possible, so that the value axes beside the graph are laid
  // out with it.
  CGPrimitive* top = CGCast<CGPrimitive>(GetParent());
  if (!top) top = this;
  top->LayoutAll();
  top->Redraw();
}

// ---- Wheel

int CGNgGraph::CanScrollByWheel(uint32_t flags, int delta, const CGPoint64& point) {
  const CGNgHTScrollBar* bar = GetTimeScrollBar();
  const CGNgTAxis* axis = GetNgTimeAxis();
  if (!Usable(this) || !Usable(bar) || !axis) return 0;
  SPreciseTime vs, ve;
  axis->GetVisibleRange(vs, ve);
  // The directions match OnMouseWheel: a positive delta moves to later times, a negative one to
  // earlier times. The answer is 1 only while the scroll range extends beyond the visible window
  // on that side.
  if (delta <= 0) return PreciseTimeGreater(vs, bar->GetRangeStart()) ? 1 : 0;
  return PreciseTimeLess(ve, bar->GetRangeEnd()) ? 1 : 0;
}

// Returns 0 when the graph cannot scroll and 1 when the message has been dealt with, even if
// nothing moved.
int CGNgGraph::OnMouseWheel(uint32_t flags, int delta, const CGPoint64& point) {
  CGNgHTScrollBar* bar = GetTimeScrollBar();
  const CGNgTAxis* axis = GetNgTimeAxis();
  if (!Usable(bar) || !axis) return 0;
  // Integer division: a delta of -240 is two steps back, while 60 gives 0 and returns without
  // moving.
  const int notches = delta / 120;
  if (notches == 0) return 1;
  SPreciseTime vs, ve;
  axis->GetVisibleRange(vs, ve);
  // Two notches back with a 60-second step aim 120 seconds before the present start. The target
  // goes through the bar first, and ShowTime then uses the position that the bar reports.
  bar->SetPosition(PreciseTimeAddSeconds(vs, notches * bar->GetTimeStep()));
  bar->Redraw();
  ShowTime(bar->GetTimePosition());
  return 1;
}

void CGNgGraph::OnLButtonDown(uint32_t flags, const CGPoint64& point) {
  // A click makes this graph the target of the wheel before the base class handles the button.
  CGSetWheelTarget(this, this);
  CGGraph::OnLButtonDown(flags, point);
}

// ---- Colours and drawing

void CGNgGraph::SetForeColor(COLORREF color) {
  if (CGNgGraphScreen* screen = GetNgPlotScreen()) screen->SetForeColor(color);
}

void CGNgGraph::SetBackColor(COLORREF color) {
  CGScrollManager::SetBackColor(color);
  if (CGNgGraphScreen* screen = GetNgPlotScreen()) screen->SetBackColor(color);
  if (markRow_) markRow_->SetBackColor(color);
  if (noteLayer_) noteLayer_->SetBackColor(color);
  if (legend_) legend_->SetBackColor(color);
  if (CGNgTripManager* column = GetNgTripManager()) column->SetBackColor(color);
  // The axis texts stand on the graph's own background, so the axis gets a text colour that
  // contrasts with it rather than the background colour itself.
  if (CGNgTAxis* axis = GetNgTimeAxis()) axis->SetForeColor(ContrastTextColor(color));
}

void CGNgGraph::Draw(CDC* dc) {
  CGScrollManager::Draw(dc);
  CGNgGraphScreen* screen = GetNgPlotScreen();
  // Layout reduces the plot to height 0 when there is no room; drawing the lines then would leave
  // a stray mark.
  if (!dc || !screen || screen->GetHeight() <= 0) return;
  RECT r;
  screen->GetRectInRoot(&r);
  COLORREF light, dark;
  CGGetHighlightShadowColors(GetBackColor(), &light, &dark);
  ResolveColorClash(&light, &dark, GetBackColor());
  // The lines lie one pixel outside the plot, so its painting does not cover them. Dark above and
  // left with light below and right gives a sunken look.
  CGDrawLine(dc, r.left - 1, r.top - 1, r.right, r.top - 1, 1, dark);
  CGDrawLine(dc, r.left - 1, r.top - 1, r.left - 1, r.bottom, 1, dark);
  CGDrawLine(dc, r.left - 1, r.bottom, r.right + 1, r.bottom, 1, light);
  CGDrawLine(dc, r.right, r.top - 1, r.right, r.bottom, 1, light);
}

void CGNgGraph::PrintPaint(CDC* dc, CPrintInfo* info) {
  if (!dc || !(GetEffectiveState() & CG_STATE_VISIBLE)) return;
  RECT visible;
  GetVisiblePrintRect(&visible);
  if (IsRectEmpty(visible)) return;
  // The graph draws its own frame first and then prints the children from last to first.
  const int saved = dc->SaveDC();
  PrintDraw(dc, info);
  for (CGCore* c = GetLastChild(); c; c = c->GetPrevSibling()) {
    if (auto* part = CGCast<CGPrimitive>(c)) {
      part->PrintPaint(dc, info);
      // RestoreDC also removes the saved state, so it is saved again at once. Each child thus
      // starts from the same device settings, and the last restore still has a state to return to.
      if (saved > 0) {
        dc->RestoreDC(saved);
        dc->SaveDC();
      }
    }
  }
  if (saved > 0) dc->RestoreDC(saved);
}

void CGNgGraph::PrintDraw(CDC* dc, CPrintInfo* info) {
  CGNgGraphScreen* screen = GetNgPlotScreen();
  if (!dc || !screen || screen->GetPrintWidth() <= 0) return;
  RECT r;
  screen->GetPrintRectInRoot(&r);
  const int f = printFrameWidth_;
  // The frame grows outward and leaves the plot area free. A plot of (100, 50, 500, 300) with a
  // width of 3 gives (97, 47, 503, 303). The top and bottom bands include the corners; the side
  // bands fill only the height between them.
  const RECT outer{r.left - f, r.top - f, r.right + f, r.bottom + f};
  // Four solid bands of the frame width around the plot.
  dc->FillSolidRect(RECT{outer.left, outer.top, outer.right, r.top}, RGB(0, 0, 0));
  dc->FillSolidRect(RECT{outer.left, r.bottom, outer.right, outer.bottom}, RGB(0, 0, 0));
  dc->FillSolidRect(RECT{outer.left, r.top, r.left, r.bottom}, RGB(0, 0, 0));
  dc->FillSolidRect(RECT{r.right, r.top, outer.right, r.bottom}, RGB(0, 0, 0));
}

// ---- INgGraph

int16_t CGNgGraph::GetLegendLayoutKind() {
  // List mode 2 forces the legend to the right and overwrites the stored kind, so this getter can
  // change the object.
  if (const INgLegendList* legend = GetLegend(); legend && legend->GetListMode() == 2) legendKind_ = kNgLegendRight;
  return legendKind_;
}

void CGNgGraph::GetLegendItemSize(int printScale, int& width, int& height) {
  // Zeroed first, so without a legend the caller sees a size of 0 x 0 instead of old values.
  width = height = 0;
  if (INgLegendList* legend = GetLegend()) legend->GetLegendItemRect(printScale, width, height);
}

// ---- Print layout

void CGNgGraph::ScalePrintLayout(int scale) {
  // Divides the print rectangle in a fixed order: legend, mark row, trip column, time axis, and
  // the plot from what remains. Margins are multiples of s, so they grow with the print scale. The
  // value axes come last because they need the final plot height.
  const int s = scale > 0 ? scale : 1;
  const int64_t pw = GetPrintWidth(), ph = GetPrintHeight();
  const int f = GetPrintFontFollowsScreen() || GetPrintFontSize() <= 0 ? CGGetBaseFontSize() * s : GetPrintFontSize();
  // One text line plus a quarter, used as the height of the time axis: a font of 40 gives 50.
  const int q = f + f / 4;
  const int mh = markRow_ ? markRow_->GetMaxMarkInnerHeight() : 0;
  const int16_t kind = GetLegendLayoutKind();
  // Everything but the legend starts to the right of the printed value-axis strip.
  const int64_t l0 = stripPrintRect_.right;
  INgLegendList* legend = GetLegend();
  const bool legendShown = legend && Shown(legend_);
  int64_t lw = 0, lh = 0;
  legendShrunk_ = false;
  if (legendShown) {
    const int count = legend->GetChannelLegendValue(1);
    auto itemSize = [&](int sc, int& w, int& h) {
      GetLegendItemSize(sc, w, h);
      // When the legend reports no item width, the label width plus 3 and a single text line stand
      // in for it.
      if (w < 1) w = legend->GetLabelWidth() + 3, h = f;
    };
    int w = 0, h = 0;
    itemSize(s, w, h);
    if (kind < 2) {
      auto rowsFor = [&](int iw, int ihh, int64_t& columns, int64_t& height) {
        columns = std::max<int64_t>(1, pw / std::max(1, iw));
        // Rounds up: a width of 2000 and items 600 wide give 3 columns, and 7 entries then need 2
        // + 1 = 3 rows. The extra f in the height is one more text line.
        const int64_t rows = count / columns + (count % columns ? 1 : 0);
        height = rows * ihh + f;
        legendPrintRows_ = static_cast<int16_t>(std::clamp<int64_t>(rows, 0, INT16_MAX));
      };
      int64_t columns = 1;
      rowsFor(w, h, columns, lh);
      // A legend that would take half the height or more is measured again at 0.66 of the scale,
      // cut to a whole number, so 6 becomes 3. For a height of 1000 at scale 6, this happens from
      // 488 upward. There is only this one reduction.
      if (ph - 4 * s <= 2 * lh) {
        legendShrunk_ = true;
        itemSize(static_cast<int>(0.66 * s), w, h);
        rowsFor(w, h, columns, lh);
      }
      legendPrintColumns_ = static_cast<int16_t>(std::clamp<int64_t>(columns, 1, INT16_MAX));
      lw = pw;
    } else {
      // A legend at the side gets the height left after the margins, mark row, axis and bottom
      // text line. It fills that height even with few entries.
      const int64_t avail = std::max<int64_t>(0, ph - 4 * s - mh - f - q);
      lw = std::max<int64_t>(w, legend->GetLabelWidth());
      if (avail < static_cast<int64_t>(count) * h + f) {
        legendShrunk_ = true;
        itemSize(static_cast<int>(0.66 * s), w, h);
        lw = std::max<int64_t>(w, legend->GetLabelWidth());
      }
      lh = avail;
      legendPrintColumns_ = 1;
    }
    legend->SetOption(legendPrintColumns_);
    legendPrintWidth_ = Clamp32(lw);
    legendPrintHeight_ = Clamp32(lh);
  }
  int64_t t = 0, lt = 0, ll = 0, uw = 0, uh = 0, left = l0;
  switch (kind) {
    case kNgLegendAbove: t = lh + 4 * s, uh = ph - lh - 4 * s, uw = pw - l0; break;
    case kNgLegendBelow: lt = ph - lh - 4 * s, uw = pw - l0, uh = lt; break;
    case kNgLegendBeside: uw = pw - l0, uh = ph; break;
    case kNgLegendRight: ll = pw - lw, uw = pw - l0 - lw, uh = ph; break;
    default: left = 0; break;
  }
  // A page too small for the legend and margins can drive these below zero; later steps rely on 0
  // meaning no room.
  if (uw < 1) uw = 0;
  if (uh < 1) uh = 0;
  if (markRow_) {
    markRow_->SetPrintPosSize(left, 3 * s + t, uw, mh);
    markRow_->ScalePrintLayoutAll(s);
  }
  CGNgTripManager* column = GetNgTripManager();
  int64_t tw = 0;
  // Space for trip labels is reserved only while a trip is active, measured on a sample label at
  // half the print font.
  if (column && column->HasActiveTrip()) tw = CGTextByteLength(f / 2, CString(u"-8.8888E01"));
  // With s = 6, uw = 1000 and tw = 120, the width left is 820. The column starts there, directly
  // at the plot's right edge. If margin and column do not both fit, the column gets no width.
  if (10 * s + tw < uw)
    uw -= 10 * s + tw;
  else
    tw = 0;
  int64_t y = ph - f - q;
  if (kind == kNgLegendBelow) y -= lh + 4 * s;
  const int64_t minY = kind == kNgLegendAbove ? 4 * s + lh : 0;
  int64_t axisHeight = q;
  // An axis that would run into the legend above, or off the page, is given height 0, and the plot
  // then gets its space.
  if (y < minY) y = 0, axisHeight = 0;
  if (CGNgTAxis* axis = GetNgTimeAxis())
    axis->SetPrintPosSize(left + 10 * s, y, std::max<int64_t>(0, uw - 10 * s), axisHeight);
  const int64_t usable = mh <= uh - 3 * s ? uh : 0;
  // For uh = 1000, s = 6, mh = 40, f = 40 and an axis of 50, the plot is 834 high. It starts at 58
  // and ends at 892, leaving 3 * s = 18 units before the axis at 910.
  const int64_t pht = std::max<int64_t>(0, usable - 6 * s - mh - f - axisHeight);
  if (legendShown) legend_->SetPrintPosSize(ll, lt + (kind < 2 ? 3 * s : mh + 3 * s), lw, lh);
  // Starts 5 units above the plot and is 5 taller, so both end at the same line.
  if (column) column->SetPrintPosSize(left + uw, t + 3 * s + mh - 5, tw, pht > 0 ? pht + 5 : 0);
  CGNgGraphScreen* screen = GetNgPlotScreen();
  const int64_t plotTop = t + 3 * s + mh, plotWidth = std::max<int64_t>(0, uw - 10 * s);
  if (screen) {
    screen->SetPrintPosSize(left + 10 * s, plotTop, plotWidth, pht);
    screen->ScalePrintLayoutAll(s);
  }
  if (noteLayer_) noteLayer_->SetPrintPosSize(left + 10 * s, plotTop, plotWidth, pht);
  if (CGNgYAxisManager* axes = GetValueAxisManager(); axes && screen) {
    int64_t a2 = 0;
    if (CGNgAlarmGroupManager* alarms = screen->GetNgAlarmManager(); Shown(alarms))
      a2 = 4 * s + alarms->GetPrintHeight();
    // The scale is inset by 8 * s at the top and bottom, plus the alarm row when it is shown. The
    // image bar's print height set below uses the same 8 * s, so change both together.
    axes->SetPrintPlotArea(plotTop + 8 * s, std::max<int64_t>(0, pht - 16 * s - a2));
    axes->ScalePrintLayoutAll(s);
  }
  if (screen) screen->SetImageBarPrintHeight(8 * s);
  // As on screen, a plot without height takes the mark row and note layer down to 0 with it,
  // keeping their position and width.
  if (screen && screen->GetPrintHeight() < 1) {
    screen->SetPrintPosSize(screen->PrintRect().left, screen->PrintRect().top, screen->GetPrintWidth(), 0);
    if (markRow_)
      markRow_->SetPrintPosSize(markRow_->PrintRect().left, markRow_->PrintRect().top, markRow_->GetPrintWidth(), 0);
    if (noteLayer_)
      noteLayer_->SetPrintPosSize(noteLayer_->PrintRect().left, noteLayer_->PrintRect().top,
                                  noteLayer_->GetPrintWidth(), 0);
  }
}

// ---- Forwarders

CGNgMark* CGNgGraph::AddMark(const SNgMarkRecord& record) { return markRow_ ? markRow_->AddMark(record) : nullptr; }
void CGNgGraph::RemoveMarkById(int id) {
  if (markRow_) markRow_->RemoveMarkById(id);
}
void CGNgGraph::RemoveMarksInRange(const SPreciseTime& from, const SPreciseTime& to) {
  if (markRow_) markRow_->RemoveMarksInRange(from, to);
}
void CGNgGraph::UpdateMark(const SNgMarkRecord& record) {
  if (markRow_) markRow_->UpdateMark(record);
}
// Without a mark row the count stays as the caller set it, so it should start at 0.
void CGNgGraph::GetMarkRecords(int& count, SNgMarkRecord* records) const {
  if (markRow_) markRow_->GetMarkRecords(count, records);
}
void CGNgGraph::SetMarks(int count, const SNgMarkRecord* records) {
  if (markRow_) markRow_->SetMarks(count, records);
}
void CGNgGraph::SetMarkTimeFormatter(IMarkTimeStrFormater* formatter) {
  if (markRow_) markRow_->SetMarkTimeFormatter(formatter);
}
void CGNgGraph::SetMarkNotes(int count, SMarkNoteRecord* const* records, const int32_t* autoPlace) {
  if (noteLayer_) noteLayer_->SetMarkNotes(count, records, autoPlace);
}

// The full update: plot screen, cursor and trip column through SetChannelLayout, then the legend
// with the same data.
void CGNgGraph::SetChannels(int count, const SNgChannelDisplayState* states, int tripCount,
                            const SNgYAxisSetting* records) {
  SetChannelLayout(count, states, tripCount, records);
  if (INgLegendList* legend = GetLegend()) legend->SetChannels(count, states, tripCount, records);
}

// The legend and then the trip column fill the same array, so the column's values stand where both
// write a field. The array must hold count records.
void CGNgGraph::GetChannelSettings(int count, SNgYAxisSetting* records) {
  if (INgLegendList* legend = GetLegend()) legend->GetAxisStates(count, records);
  if (CGNgTripManager* column = GetNgTripManager()) column->GetTripSettings(count, records);
}

int CGNgGraph::GetLegendListMode() const {
  const INgLegendList* legend = GetLegend();
  return legend ? legend->GetListMode() : 0;
}
int CGNgGraph::GetLegendValue(int which) const {
  const INgLegendList* legend = GetLegend();
  return legend ? legend->GetChannelLegendValue(which) : 0;
}
void CGNgGraph::SetLegendListMode(int mode) {
  if (INgLegendList* legend = GetLegend()) legend->SetListMode(mode);
}
void CGNgGraph::ShowLegend(bool shown, int first, int second) {
  if (INgLegendList* legend = GetLegend()) legend->SetShown(shown, first, second);
}

// Returns -1 when there is no legend, so that the result is not taken for entry 0.
int CGNgGraph::FindLegendEntry(int axisGroup) const {
  INgLegendList* legend = GetLegend();
  return legend ? legend->FindLegendEntry(axisGroup) : -1;
}
int CGNgGraph::FindGroupOfChannel(int channel) const {
  const INgLegendList* legend = GetLegend();
  return legend ? legend->FindGroupOfChannel(channel) : -1;
}
void CGNgGraph::GetLegendSelection(int* axisGroup, int* channel) const {
  if (const INgLegendList* legend = GetLegend()) legend->GetLegendSelection(axisGroup, channel);
}
void CGNgGraph::GetChannelStates(int count, SNgChannelDisplayState* states) {
  if (INgLegendList* legend = GetLegend()) legend->GetChannelStates(count, states);
}

// Also reaches the value axes, which belong to the parent, so that labels in the plot, legend and
// scale use the same kind.
void CGNgGraph::SetLabelKind(int kind) {
  if (CGNgGraphScreen* screen = GetNgPlotScreen()) {
    screen->SetLabelKind(kind);
    if (CGNgGraphCursor* cursor = GetNgCursor()) cursor->SetLabelKind(kind);
  }
  if (INgLegendList* legend = GetLegend()) legend->SetLabelKind(kind);
  if (CGNgYAxisManager* axes = GetValueAxisManager()) axes->SetLabelKind(kind);
}

// The result reports a change of the frame width only; the painter and axis widths are applied in
// any case but do not affect it.
bool CGNgGraph::SetPrintLineWidths(int frameWidth, int painterWidth, int axisWidth) {
  const bool changed = frameWidth != printFrameWidth_;
  printFrameWidth_ = frameWidth;
  if (CGNgGraphScreen* screen = GetNgPlotScreen()) screen->SetPrintLineWidth(painterWidth);
  if (INgLegendList* legend = GetLegend()) legend->SetFrameLineWidth(frameWidth);
  if (CGNgTAxis* axis = GetNgTimeAxis()) axis->SetPrintLineWidth(axisWidth);
  return changed;
}

void CGNgGraph::SetTrips(int count, const SNgYAxisSetting* records) {
  if (CGNgTripManager* column = GetNgTripManager()) column->SetTrips(count, records);
}

void CGNgGraph::UpdateBuffers() {
  if (CGNgGraphScreen* screen = GetNgPlotScreen()) screen->UpdateBuffers();
}

// Switching off passes a state with no flags at all, not just without the visible one.
void CGNgGraph::SetCursorState(bool on) {
  if (CGNgGraphCursor* cursor = GetNgCursor()) cursor->SetState(on ? CG_STATE_ACTIVE : 0);
}
void CGNgGraph::GetCursorTimes(SPreciseTime& a, SPreciseTime& b) const {
  if (const CGNgGraphCursor* cursor = GetNgCursor()) cursor->GetTimes(a, b);
}
void CGNgGraph::SetCursorTimes(const SPreciseTime& a, const SPreciseTime& b) {
  if (CGNgGraphCursor* cursor = GetNgCursor()) cursor->SetTimes(a, b);
}
void CGNgGraph::SetCursorBoxTransparency(int percent) {
  if (CGNgGraphCursor* cursor = GetNgCursor()) cursor->SetBoxTransparency(percent);
}
void CGNgGraph::SetCursorShowValues(bool show) {
  if (CGNgGraphCursor* cursor = GetNgCursor()) cursor->SetShowValues(show);
}
void CGNgGraph::SetCursorTwoStateText(bool on) {
  if (CGNgGraphCursor* cursor = GetNgCursor()) cursor->SetTwoStateText(on);
}

void CGNgGraph::ShowAlarms(bool shown) {
  if (CGNgGraphScreen* screen = GetNgPlotScreen()) screen->ShowAlarms(shown);
}

// Lays out and repaints the images alone; the scroll range is not adjusted here.
void CGNgGraph::RelayoutImageBar() {
  if (CGNgGraphImageManager* images = GetImageManager()) {
    images->LayoutAll();
    images->Redraw();
  }
}

// A new group affects the scroll range only at the next LayoutAll, which ends by widening the
// range to the shown images.
void CGNgGraph::SetImageMarks(CGNgImageInfoGroup* group) {
  if (CGNgGraphImageManager* images = GetImageManager()) images->SetGroup(group);
}

}  // namespace ost
