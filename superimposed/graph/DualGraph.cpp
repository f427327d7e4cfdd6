/*
 * Overlays the channels of two sources on one plot, giving each source its own time axis, scroll
 * bar, marks, notes and range comments. A source's window is held in both its axis and its bar, so
 * code that moves one brings the other into line. The display mode together with the selected or
 * active source decides which axes and bars show, and the layout then stacks the visible ones from
 * the bottom up, leaving the plot what remains. Paper has a separate layout pass whose stored
 * print positions the print painting relies on. Parts can be absent after a failed allocation,
 * hence the null tests.
 */
#include "superimposed/graph/DualGraph.h"

#include <algorithm>
#include <cmath>

#include "graph/engine/NgAlarm.h"
#include "graph/engine/NgDataBuff.h"
#include "graph/engine/NgGraphFactory.h"
#include "graph/engine/NgTAxis.h"
#include "graph/engine/NgWaveformIF.h"
#include "graph/engine/NgYAxisManager.h"
#include "graph/overlays/NgMark.h"
#include "graph/overlays/NgMarkNote.h"
#include "graph/overlays/NgTripManager.h"
#include "graph/overlays/RangeComment.h"
#include "superimposed/graph/DualGraphCursor.h"
#include "superimposed/graph/DualGraphScreen.h"
#include "superimposed/graph/DualHScrollBar.h"
#include "superimposed/graph/DualLegendList.h"
#include "superimposed/graph/DualWaveform.h"
#include "ui/framework/Draw.h"
#include "ui/framework/DrawScopes.h"
#include "ui/framework/FontSizeType.h"
#include "ui/framework/FrameworkText.h"
#include "ui/framework/Root.h"

namespace ost {

namespace {

constexpr char16_t kContext[] = u"CGDualGraph";
// Handed out by GetCursors when there is no cursor to ask, so a caller always receives defined
// times.
const SPreciseTime kCleared{-1, 0.0};

bool Large() { return !CGFontSizeType::IsNormal(); }
bool Shown(const CGPrimitive* p) { return p && CGHasState(p, CG_STATE_VISIBLE); }
// Layout sums run in 64 bits; on the way back to 32 bits an oversized value sticks at the limit
// and does not wrap to the other sign.
int Clamp32(int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }
bool Valid(int source) { return source == 0 || source == 1; }
// Rounds up for counts that are not negative: 7 entries in 3 columns give (7 + 2) / 3 = 3 rows. A
// divisor of zero or less yields 0, so callers need no check of their own.
int64_t CeilDiv(int64_t a, int64_t b) { return b <= 0 ? 0 : (a + b - 1) / b; }

}  // namespace

CGDualGraph::CGDualGraph(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height)
    : CGPrimitive(parent, id, state, x, y, width, height) {}

// ---- Parts

CGDualGraphCursor* CGDualGraph::GetCursor() const { return screen_ ? screen_->GetDualCursor() : nullptr; }

CGDualHScrollBar* CGDualGraph::GetScrollBar(int source) const {
  // The bars are looked up among the children and not held in members. BuildParts gives both the
  // same id, so the order in which it creates them, source 0 first, is what ties a bar to its
  // source.
  if (!Valid(source)) return nullptr;
  return static_cast<CGDualHScrollBar*>(FindChildByClass(&CGDualHScrollBar::kClassDesc, source));
}

CGNgTAxis* CGDualGraph::GetTimeAxis(int source) const { return Valid(source) ? axes_[source] : nullptr; }
CGNgMarkManager* CGDualGraph::GetMarkManager(int source) const { return Valid(source) ? marks_[source] : nullptr; }
CGNgMarkNoteManager* CGDualGraph::GetMarkNoteManager(int source) const {
  return Valid(source) ? notes_[source] : nullptr;
}
CGZRRangeCommentMgr* CGDualGraph::GetRangeCommentManager(int source) const {
  return Valid(source) ? comments_[source] : nullptr;
}

int CGDualGraph::SourceOfBar(const CGDualHScrollBar* bar) const {
  // A null or foreign bar yields -1, on which the scroll handlers return without moving anything.
  for (int i = 0; i < 2; ++i)
    if (bar && GetScrollBar(i) == bar) return i;
  return -1;
}

int CGDualGraph::GetYAxisCount() const {
  // The Y axes belong to the parent waveform area; under any other kind of parent the graph
  // reports none.
  const auto* area = CGCast<CGNgWaveformIF>(GetParent());
  return area ? area->GetYAxisCount() : 0;
}

CGNgYAxis* CGDualGraph::GetYAxisAt(int index) const {
  const auto* area = CGCast<CGNgWaveformIF>(GetParent());
  return area ? area->GetYAxisAt(index) : nullptr;
}

// ---- Building and binding

void CGDualGraph::BuildParts(IGraphFactory* factory, int legendWidth, int channelPlaces, int tripPlaces,
                             CGNgProgress* progress) {
  const int font = CGGetBaseFontSize();
  legend_ = CGNew<CGDualLegendList>(this, 0, CG_STATE_ACTIVE, 0, 0, legendWidth, 0);
  if (CGCheckAlloc(legend_, kContext)) legend_->BuildLists(factory, legendWidth);
  // The factory is optional and may supply its own class. The result is cast afterwards, so a
  // product of an unrelated class leaves the member null and the later steps skip it.
  CGPrimitive* trips = factory ? factory->CreateTripManager(this, 0, 1, 0, 0, 60, 20, 1)
                               : CGNew<CGNgTripManager>(this, 0, 1u, 0, 0, 60, 20, 1);
  if (CGCheckAlloc(trips, kContext)) {
    trips_ = CGCast<CGNgTripManager>(trips);
    if (trips_) {
      trips_->SetValueAxes(this);
      trips_->BuildTripsWithFactory(factory, tripPlaces);
    }
  }
  for (int i = 0; i < 2; ++i) {
    CGPrimitive* m = factory ? factory->CreateMarkManager(this, 0, 1, 1, 1, 100, font + 4)
                             : CGNew<CGNgMarkManager>(this, 0, 1u, 1, 1, 100, font + 4);
    if (CGCheckAlloc(m, kContext)) marks_[i] = CGCast<CGNgMarkManager>(m);
    CGPrimitive* n = factory ? factory->CreateMarkNoteManager(this, 0, 1, 1, 1, 100, font + 4)
                             : CGNew<CGNgMarkNoteManager>(this, 0, 1u, 1, 1, 100, font + 4);
    if (CGCheckAlloc(n, kContext)) notes_[i] = CGCast<CGNgMarkNoteManager>(n);
    comments_[i] = CGNew<CGZRRangeCommentMgr>(this, 0, 1u, 0, 0, 0, 0, nullptr);
    if (CGCheckAlloc(comments_[i], kContext)) {
      comments_[i]->SetGraph(this);
      // The comment layer has to exist before it can be linked, so it is created after the mark
      // manager within the same pass. Only a mark manager of the range comment kind takes the
      // link.
      if (auto* linked = CGCast<CGZRMarkRangeCommentMgr>(marks_[i])) linked->SetCommentLayer(comments_[i]);
    }
  }
  // The screen comes after the trip column and before the axes because each axis is handed both of
  // them below.
  screen_ = CGNew<CGDualGraphScreen>(this, 0, CG_STATE_ACTIVE);
  if (CGCheckAlloc(screen_, kContext)) {
    screen_->SetProgress(progress);
    screen_->BuildChildren(factory, channelPlaces);
    screen_->SetCursorController(this);
  }
  for (int i = 0; i < 2; ++i) {
    auto* bar = CGNew<CGDualHScrollBar>(this, 0, CG_STATE_ACTIVE, 0, 0, 100, 11, 10.0);
    if (CGCheckAlloc(bar, kContext)) {
      bar->Build(1);
      // The range comments were created in the first loop, so the bar of the same source can be
      // attached as soon as it is built.
      comments_[i] ? comments_[i]->SetScrollBar(bar) : void();
    }
  }
  for (int i = 0; i < 2; ++i) {
    CGNgTAxis* axis = factory ? factory->CreateTimeAxis(this, 0, CG_STATE_ACTIVE, 0, 0, 100, 20)
                              : CGNew<CGNgTAxis>(this, 0, CG_STATE_ACTIVE, 0, 0, 100, 20, 1);
    if (!CGCheckAlloc(axis, kContext)) continue;
    axes_[i] = axis;
    axis->SetSpanShown(0);
    axis->SetTimeMode(0);
    axis->SetPlotScreen(screen_);
    axis->SetTripColumn(trips_);
  }
  // The screen takes both axes at once, so this waits until the axis loop has ended. An axis that
  // could not be created is passed on as null.
  if (screen_) {
    screen_->SetAxes(axes_[0], axes_[1]);
    screen_->SetParts(this, trips_, marks_[0], marks_[1]);
  }
  // Marks, notes and comments were created before the axes and receive them only here. Index i
  // pairs each layer with its own source; crossing the indices would place one source's marks by
  // the other's times.
  for (int i = 0; i < 2; ++i) {
    if (marks_[i]) marks_[i]->SetTimeAxis(axes_[i]);
    if (notes_[i]) notes_[i]->SetTimeAxis(axes_[i]);
    if (comments_[i]) comments_[i]->SetTimeAxis(axes_[i]);
  }
}

void CGDualGraph::BindChannels(int count, CGNgChannel* const* channels, int sourceZeroCount) {
  if (screen_) screen_->BindSourceChannels(count, channels, sourceZeroCount);
  if (legend_) legend_->BindChannels(count, channels, sourceZeroCount);
  // The trip column gets the whole channel list without the split between the sources; the screen
  // and the legend also need to know how many channels are source 0's.
  if (trips_) trips_->BindChannels(count, channels);
}

void CGDualGraph::SetChannelRecords(int n, const SNgChannelDisplayState* states, int n0, int m,
                                    const SNgYAxisSetting* axes, int m0) {
  if (screen_) screen_->SetChannelRecords(n, states);
  if (trips_) trips_->SetTrips(m, axes);
  if (legend_) legend_->SetRecords(n, states, n0, m, axes, m0);
}

void CGDualGraph::UpdateChannelRecords(int n, const SNgChannelDisplayState* states, int n0, int m,
                                       const SNgYAxisSetting* axes, int m0) {
  if (screen_) screen_->SetChannelRecords(n, states);
  if (trips_) trips_->SetTrips(m, axes);
  // Differs from SetChannelRecords only here: the legend updates its records instead of setting
  // them anew, while the screen and trips are treated alike in both.
  if (legend_) legend_->UpdateRecords(n, states, n0, m, axes, m0);
}

void CGDualGraph::SetTripRecords(int m, const SNgYAxisSetting* axes) {
  if (trips_) trips_->SetTrips(m, axes);
}

void CGDualGraph::SetSelection(int group, int channel) {
  if (screen_) screen_->SetDualSelection(group, channel);
  if (trips_) trips_->SetSelectedGroup(group);
  if (legend_) legend_->SetSelection(group, channel);
  // Must follow the legend's SetSelection, since the visible axis is chosen from the source the
  // legend reports as selected.
  UpdateAxisVisibility();
}

int CGDualGraph::GetFirstChannelOfGroup(int group) const {
  return legend_ ? legend_->GetFirstChannelOfGroup(group) : -1;
}

int CGDualGraph::GetGroupOfChannel(int channel) const { return legend_ ? legend_->GetGroupOfChannel(channel) : -1; }

// ---- Time

void CGDualGraph::SetTimeAxisMode(int mode) {
  // Changing the mode switches axes and bars on or off but does not lay them out; the new
  // arrangement takes its place at the next layout.
  if (mode == mode_) return;
  mode_ = mode;
  UpdateAxisVisibility();
}

void CGDualGraph::SetActiveSource(int count, int sourceZeroCount) {
  // -1 means no channels at all, and source 1 is active only when source 0 has none: 5 channels
  // with 0 from source 0 give 1, 5 with 3 give 0. Visibility is not refreshed here, so
  // UpdateAxisVisibility has to run afterwards for the change to show.
  active_ = count <= 0 ? -1 : sourceZeroCount <= 0 ? 1 : 0;
}

void CGDualGraph::SetSourceWindow(int source, SPreciseTime& start, SPreciseTime& end) {
  CGNgTAxis* axis = GetTimeAxis(source);
  if (!axis) return;
  // The times go in and come back through the same references: the axis may settle on another
  // range than the one asked for, and both the bar and the caller then work with what the axis
  // really shows.
  axis->SetVisibleRange(start, end);
  axis->GetVisibleRange(start, end);
  if (CGDualHScrollBar* bar = GetScrollBar(source)) {
    const double page = NgSecondsBetween(end, start);
    bar->SetSpan(page);
    // One step is a tenth of the window, so a window of 60 s moves by 6 s.
    bar->SetTimeStep(page / 10);
    bar->SetPosition(start);
  }
}

void CGDualGraph::GetSourceWindow(int source, SPreciseTime& start, SPreciseTime& end) const {
  if (const CGNgTAxis* axis = GetTimeAxis(source)) axis->GetVisibleRange(start, end);
}

void CGDualGraph::SetSourceScrollRange(int source, const SPreciseTime& start, const SPreciseTime& end) {
  if (CGDualHScrollBar* bar = GetScrollBar(source)) {
    const uint32_t state = bar->GetState();
    bar->SetTimeRange(start, end);
    bar->SetState(state);  // visibility is the graph's (UpdateAxisVisibility)
  }
  if (CGNgTAxis* axis = GetTimeAxis(source)) axis->SetScrollRange(start, end);
}

void CGDualGraph::GetSourceScrollRange(int source, SPreciseTime& start, SPreciseTime& end) const {
  if (const CGNgTAxis* axis = GetTimeAxis(source)) axis->GetScrollRange(start, end);
}

void CGDualGraph::SetSourceDataRange(int source, const SPreciseTime& start, const SPreciseTime& end) {
  if (CGNgTAxis* axis = GetTimeAxis(source)) axis->SetDataRange(start, end);
}

double CGDualGraph::GetScrollOffset(int source) const {
  const CGDualHScrollBar* bar = GetScrollBar(source);
  // Seconds from the start of the scroll range to the bar's position. The two sources are compared
  // by this offset, since their absolute times may lie far apart.
  return bar ? NgSecondsBetween(bar->GetTimePosition(), bar->GetRangeStart()) : 0.0;
}

void CGDualGraph::SetSourceTimeOrigin(int source, const SPreciseTime& origin) {
  if (CGNgTAxis* axis = GetTimeAxis(source)) axis->SetTimeOfDayOrigin(static_cast<time_t>(origin.seconds), origin.fraction);
}

void CGDualGraph::SetTimeMode(int relative) {
  for (CGNgTAxis* axis : axes_)
    if (axis) axis->SetTimeMode(relative ? 1 : 0);
}

void CGDualGraph::SetSourceTimeZone(int source, const TIME_ZONE_INFORMATION& zone) {
  if (CGNgTAxis* axis = GetTimeAxis(source)) axis->SetTimeZone(zone);
}

void CGDualGraph::SetGridInterval(double seconds) {
  for (CGNgTAxis* axis : axes_)
    if (axis) axis->SetTickStep(seconds);
}

void CGDualGraph::SetGridDensity(int density) {
  for (CGNgTAxis* axis : axes_)
    if (axis) axis->SetGridDensity(density);
}

void CGDualGraph::SetGridShow(bool shown) {
  for (CGNgTAxis* axis : axes_)
    if (axis) axis->SetGridShown(shown);
}

void CGDualGraph::SetPrintGridInterval(double seconds) {
  for (CGNgTAxis* axis : axes_)
    if (axis) axis->SetPrintTickStep(seconds);
}

void CGDualGraph::SetPrintSubGrid(int count) {
  for (CGNgTAxis* axis : axes_)
    if (axis) axis->SetPrintGridDensity(count);
}

void CGDualGraph::ScrollSourceTo(int source, const SPreciseTime& time) {
  CGNgTAxis* axis = GetTimeAxis(source);
  if (!axis) return;
  SPreciseTime start, end;
  // The window keeps its length and only its start changes: 100 to 160 s scrolled to 130 becomes
  // 130 to 190. The bar is not touched, so callers set its position themselves.
  axis->GetVisibleRange(start, end);
  SPreciseTime s = time, e = PreciseTimeAddSeconds(time, NgSecondsBetween(end, start));
  axis->SetVisibleRange(s, e);
}

void CGDualGraph::RelayoutArea() {
  // Layout starts at the parent because the Y axes live there and depend on the plot's height; the
  // graph lays out only itself when the parent is not a primitive.
  CGPrimitive* area = CGCast<CGPrimitive>(GetParent());
  if (!area) area = this;
  area->LayoutAll();
  area->Redraw();
}

void CGDualGraph::NotifyCursors() {
  if (auto* area = CGCast<CGDualWaveform>(GetParent())) area->NotifyCursorChanged(kNgCursorBMoved);
}

void CGDualGraph::ScrollTo(const SPreciseTime& time) {
  // A bar that does not say which it is moves nothing.
  (void)time;
}

void CGDualGraph::ScrollTo(const SPreciseTime& time, CGDualHScrollBar* bar) {
  const int source = SourceOfBar(bar);
  if (source < 0) return;
  ScrollSourceTo(source, time);
  const int other = 1 - source;
  if (mode_ == kDualSynchronousMode) {
    if (CGDualHScrollBar* follower = GetScrollBar(other)) {
      // In synchronous mode the other bar is put at the same offset in its own range: with ranges
      // starting at 1000 and 5000 s, a bar at 1030 sends its follower to 5030. The offset is read
      // from the bar and not from the time argument, so the bar must already stand at that time
      // when this is called.
      const double offset = NgSecondsBetween(bar->GetTimePosition(), bar->GetRangeStart());
      follower->SetPosition(PreciseTimeAddSeconds(follower->GetRangeStart(), offset));
      ScrollSourceTo(other, follower->GetTimePosition());
    }
  } else {
    // Moving one window alone changes the offset between the sources, and with it which time of
    // one source lies over a time of the other. Cursor times set before the move would no longer
    // match both traces, so they are dropped and the parent is told.
    ClearCursors();
    NotifyCursors();
  }
  RelayoutArea();
}

void CGDualGraph::SnapScrollOffset(int kind, const SPreciseTime& time, CGDualHScrollBar* bar) {
  if (mode_ != kDualIndividualMode) return;
  const int source = SourceOfBar(bar);
  if (source < 0) return;
  // The host supplies the common step of both sources; without a host the step is 0 and the call
  // ends below.
  const double d = host_ ? host_->GetSnapInterval() : 0.0;
  // No common step (both sample intervals under a millisecond): nothing to snap to.
  if (!(d > 0.0) || !std::isfinite(d)) return;
  // The difference f of the two scroll offsets is brought to a multiple of d by moving this source
  // alone. With f = 1.2 and d = 0.5, lower is 0.2 and upper 0.3: nearest moves by -0.2 to 1.0,
  // earlier does the same, and later moves by +0.3 to 1.5. When f is already a multiple both
  // distances are 0 and nothing moves, apart from rounding in the doubles.
  const double f = GetScrollOffset(source) - GetScrollOffset(1 - source);
  // The distances are taken on the absolute value, so the signs turn round when this source is
  // behind. With f = -1.2 and d = 0.5, earlier subtracts upper and reaches -1.5, while later adds
  // lower and reaches -1.0.
  const bool ahead = f > 0;
  const double a = std::fabs(f);
  const double g = a / d;
  const double lower = a - std::floor(g) * d;
  const double upper = std::ceil(g) * d - a;
  double move = 0.0;  // seconds later (negative: earlier)
  if (kind == kDualSnapNearest) {
    // On a tie the second branch wins and the difference grows away from zero: 1.25 with a step of
    // 0.5 goes to 1.5.
    if (lower < upper)
      move = ahead ? -lower : lower;
    else
      move = ahead ? upper : -upper;
  } else if (kind == kDualSnapEarlier) {
    move = -(ahead ? lower : upper);
  } else {
    move = ahead ? upper : lower;
  }
  // The move was worked out from the bar's position but is added to the time passed in, so the two
  // have to agree for the result to land on a multiple.
  SPreciseTime t = PreciseTimeAddSeconds(time, move);
  // A result outside the scroll range is put one step inside the end it passed, not on the end
  // itself.
  if (PreciseTimeLess(t, bar->GetRangeStart()))
    t = PreciseTimeAddSeconds(bar->GetRangeStart(), d);
  else if (PreciseTimeGreater(t, bar->GetRangeEnd()))
    t = PreciseTimeSubSeconds(bar->GetRangeEnd(), d);
  bar->SetPosition(t);
  // The bar's position is read back so that the axis follows what the bar accepted.
  ScrollSourceTo(source, bar->GetTimePosition());
  RelayoutArea();
}

void CGDualGraph::ShiftWindows(double seconds) {
  for (int i = 0; i < 2; ++i) {
    CGDualHScrollBar* bar = GetScrollBar(i);
    if (!bar) continue;
    // Both sources receive the same number of seconds, negative for earlier, whatever the mode, so
    // the offset between them is meant to survive the shift.
    const SPreciseTime t = PreciseTimeAddSeconds(bar->GetTimePosition(), seconds);
    bar->SetPosition(t);
    ScrollSourceTo(i, t);
  }
  RelayoutArea();
}

void CGDualGraph::UpdateAxisVisibility() {
  // The legend's selected source takes precedence and the active source stands in when nothing is
  // selected. Individual mode shows both axes, synchronous mode only the chosen one, and with
  // neither source to go by everything is hidden.
  int b = legend_ ? legend_->GetSelectedSource() : -1;
  if (b < 0) b = active_;
  const bool individual = mode_ == kDualIndividualMode;
  const bool show0 = b == 0 || (b == 1 && individual);
  const bool show1 = b == 1 || (b == 0 && individual);
  for (int i = 0; i < 2; ++i) {
    const bool shown = b >= 0 && (i == 0 ? show0 : show1);
    if (CGDualHScrollBar* bar = GetScrollBar(i)) {
      bar->SetTall(mode_);
      if (!shown) {
        bar->SetState(0);
      } else if (NgSecondsBetween(bar->GetRangeEnd(), bar->GetRangeStart()) > bar->GetSpan() && bar->GetSpan() > 0) {
        // A bar is switched on only when its range is longer than its page: a range of 100 s with
        // a page of 60 s can scroll, one of 60 s cannot.
        bar->SetState(CG_STATE_ACTIVE);
      }
    }
    if (axes_[i]) axes_[i]->SetState(shown ? CG_STATE_ACTIVE : 0);
  }
}

void CGDualGraph::SelectAll() {
  if (mode_ != kDualSynchronousMode) return;
  for (int i = 0; i < 2; ++i) {
    CGDualHScrollBar* bar = GetScrollBar(i);
    if (!bar) continue;
    bar->SetPosition(bar->GetRangeEnd());
    ScrollSourceTo(i, bar->GetTimePosition());
  }
  // With no active source the lookup returns null and the cursors stay as they are. Otherwise they
  // enclose the active source's full scroll range.
  if (CGDualHScrollBar* bar = GetScrollBar(active_)) SetCursors(bar->GetRangeStart(), bar->GetRangeEnd());
  NotifyCursors();
}

void CGDualGraph::SetCursors(const SPreciseTime& a, const SPreciseTime& b) {
  if (screen_) screen_->SetCursors(a, b);
}

void CGDualGraph::GetCursors(SPreciseTime& a, SPreciseTime& b) const {
  a = b = kCleared;
  if (const CGDualGraphCursor* cursor = GetCursor()) cursor->GetTimes(a, b);
}

void CGDualGraph::ClearCursors() {
  if (screen_) screen_->ClearCursors();
}

bool CGDualGraph::RefreshData() { return screen_ && screen_->RefreshData(); }

// ---- Marks

void CGDualGraph::SetMarks(int source, int count, const SNgMarkRecord* records) {
  // A null array counts as empty whatever the count says, and a negative count becomes 0, so both
  // clear the marks. The notes, range comments and print colours below follow the same rule.
  if (CGNgMarkManager* m = GetMarkManager(source)) m->SetMarks(records ? std::max(0, count) : 0, records);
}

void CGDualGraph::SetMarkNotes(int source, int count, SMarkNoteRecord* const* records) {
  CGNgMarkNoteManager* n = GetMarkNoteManager(source);
  if (!n) return;
  const int k = records ? std::max(0, count) : 0;
  // The note manager expects one integer per record alongside the records; all are zero here. The
  // array lives only for the duration of the call.
  std::vector<int32_t> zeros(static_cast<size_t>(k), 0);
  n->SetMarkNotes(k, records, zeros.data());
}

void CGDualGraph::SetRangeComments(int source, int count, const SZRRangeCommentEntry* entries) {
  if (CGZRRangeCommentMgr* c = GetRangeCommentManager(source))
    c->SetRangeComments(entries ? std::max(0, count) : 0, entries);
}

void CGDualGraph::EqualizeMarkHeights() {
  // Both managers are needed for a comparison. Heights of 14 and 22 both become 22, the same
  // larger value that Layout keeps free above the plot.
  if (!marks_[0] || !marks_[1]) return;
  const int h = std::max(marks_[0]->GetMaxMarkHeight(), marks_[1]->GetMaxMarkHeight());
  marks_[0]->SetMaxMarkHeight(h);
  marks_[1]->SetMaxMarkHeight(h);
}

void CGDualGraph::SetMarkTimeFormatter(int source, IMarkTimeStrFormater* formatter) {
  if (CGNgMarkManager* m = GetMarkManager(source)) m->SetMarkTimeFormatter(formatter);
}

void CGDualGraph::SetMarkManagerState(int source, int state) {
  if (CGNgMarkManager* m = GetMarkManager(source)) m->SetState(state ? CG_STATE_ACTIVE : 0);
}

void CGDualGraph::SetMarkPrintColors(int count, const COLORREF* colors) {
  for (CGNgMarkManager* m : marks_)
    if (m) m->SetPrintColours(colors ? std::max(0, count) : 0, colors);
}

void CGDualGraph::SetPrintRanges(const SPreciseTime& pageStart, const SPreciseTime& pageEnd,
                                 const SPreciseTime& dataStart, const SPreciseTime& dataEnd) {
  if (axes_[0]) {
    axes_[0]->SetPrintSpan(pageStart, pageEnd);
    axes_[0]->SetPrintRange(dataStart, dataEnd);
  }
  if (!axes_[1]) return;
  // Source 1's axis in its own time frame, unless source 0 is empty (the times already are).
  const bool convert = host_ && active_ == 0;
  auto one = [&](const SPreciseTime& t) { return convert ? host_->ToSourceOneTime(t) : t; };
  axes_[1]->SetPrintSpan(one(pageStart), one(pageEnd));
  axes_[1]->SetPrintRange(one(dataStart), one(dataEnd));
}

// ---- Settings

void CGDualGraph::SetChannelNameMode(int mode) {
  if (screen_) {
    screen_->SetLabelKind(mode);
    if (CGDualGraphCursor* cursor = GetCursor()) cursor->SetLabelKind(mode);
  }
  if (legend_) legend_->SetChannelNameMode(mode);
}

void CGDualGraph::SetWaveThickness(int thickness) {
  if (screen_) screen_->SetWaveThickness(thickness);
}

bool CGDualGraph::SetPrintLineWidth(int frameWidth, int lineWidth, int axisValue) {
  // Compared before the member is overwritten. The result tells only of the frame width; changed
  // line or axis widths are applied without being reported.
  const bool changed = frameWidth != printFrameWidth_;
  printFrameWidth_ = frameWidth;
  if (legend_) legend_->SetPrintFrameWidth(frameWidth);
  if (screen_) screen_->SetPrintLineWidth(lineWidth);
  for (CGNgTAxis* axis : axes_)
    if (axis) axis->SetPrintLineWidth(axisValue);
  return changed;
}

void CGDualGraph::ReadGroupSettingState(int group, SNgYAxisSetting* record) const {
  if (!record) return;
  if (legend_) legend_->ReadGroupCheckStates(group, record);
  if (!trips_) return;
  // Trip settings are read into a record of their own and just the four trip fields are copied, so
  // the check states the legend has already written are kept.
  SNgYAxisSetting trips;
  trips_->GetTripSetting(group, trips);
  for (int k = 0; k < 4; ++k) {
    record->tripShown[k] = trips.tripShown[k];
    record->tripValues[k] = trips.tripValues[k];
  }
}

int16_t CGDualGraph::GetLegendLayoutKind() {
  // This getter changes state: a legend list in axis mode forces the legend to the right and
  // stores that in legendKind_, so it does not return to the earlier kind when the list leaves
  // axis mode.
  if (legend_ && (legend_->GetListMode(0) == kNgLegendAxisMode || legend_->GetListMode(1) == kNgLegendAxisMode))
    legendKind_ = kNgLegendRight;
  return legendKind_;
}

void CGDualGraph::GetLegendItemSize(int printScale, int& width, int& height) {
  width = height = 0;
  if (legend_) legend_->GetItemExtent(printScale, &width, &height);
}

// ---- Screen layout

void CGDualGraph::Layout() {
  const bool large = Large();
  const int64_t W = GetWidth(), H = GetHeight();
  const int64_t axisHeight = large ? 40 : 20, span = large ? 36 : 18;
  for (CGNgTAxis* axis : axes_)
    if (axis) axis->SetHeight(axisHeight);
  if (legend_) legend_->SetWidth(large ? 300 : 150);
  // The taller of the two mark layers sets the band above the plot, since both sources' marks
  // share it.
  const int M = std::max(0, std::max(marks_[0] ? marks_[0]->GetMaxMarkHeight() : 0,
                                     marks_[1] ? marks_[1]->GetMaxMarkHeight() : 0));
  // Scroll bars bottom up: source 1's, then source 0's; which show is UpdateAxisVisibility's.
  int sel = legend_ ? legend_->GetSelectedSource() : -1;
  if (sel < 0) sel = active_;
  int64_t y = H;
  for (int i = 1; i >= 0; --i) {
    CGDualHScrollBar* bar = GetScrollBar(i);
    if (!bar) continue;
    // Layout can only hide a bar, never show one, so UpdateAxisVisibility has to have run for a
    // bar to appear.
    if (active_ < 0 || (mode_ == kDualSynchronousMode && sel != i)) bar->SetState(0);
    if (!Shown(bar)) continue;
    bar->SetWidth(W);
    // The bar is laid out at its new width before its height is read, because that height moves
    // everything stacked above it.
    bar->Layout();
    y -= bar->GetHeight();
    bar->SetPosSize(0, y, W, bar->GetHeight());
  }
  const int64_t barsTop = y;
  int64_t F = W;
  if (Shown(legend_)) {
    F = W - legend_->GetWidth();
    legend_->SetPosSize(F, 0, legend_->GetWidth(), barsTop);
  }
  for (CGNgMarkManager* m : marks_)
    if (m) m->SetPosSize(0, large ? 6 : 3, F, barsTop);
  const int64_t T = trips_ ? trips_->GetWidth() : 0;
  if (trips_) trips_->MoveTo(F - T - 2, large ? M + 3 : M);
  // With W = 1000, a legend of 150 and a trip column of 60, F is 850 and P is 777: the plot runs
  // from 10 to 787 and the trip column starts at 788.
  const int64_t P = F - T - 13;
  int64_t top = barsTop;
  for (int i = 1; i >= 0; --i) {
    CGNgTAxis* axis = axes_[i];
    if (!axis || !Shown(axis)) continue;
    // An axis that shows its span needs a second row, 20 + 18 = 38 pixels at the normal font size
    // and 76 at the large one. Source 1's axis is placed first and therefore ends up lowest.
    const int64_t h = axisHeight + (axis->IsSpanShown() ? span : 0);
    top -= h;
    axis->SetPosSize(10, top, P, h);
  }
  // A hidden axis (the other source's in synchronous mode) still maps its source's times onto
  // the plot, which both sources share: it takes the plot's width, or that source's trace
  // would be drawn over the axis's width from its building.
  for (CGNgTAxis* axis : axes_)
    if (axis && !Shown(axis)) axis->SetPosSize(10, top, P, axisHeight);
  if (trips_) trips_->SetHeight(large ? top - 3 - M : top - M);
  // The plot keeps 3 pixels clear of the marks and of the axis, 6 with the large font: M = 20 and
  // top = 500 give a plot from 23 to 497.
  const RECT plot = large ? RECT{10, Clamp32(6 + M), Clamp32(10 + P), Clamp32(top - 6)}
                          : RECT{10, Clamp32(3 + M), Clamp32(10 + P), Clamp32(top - 3)};
  auto place = [&](CGPrimitive* p) {
    // In a window too low for all the parts the bottom would lie above the top; the height is then
    // held at 0. Comments and notes share the plot's exact rectangle, so their positions agree
    // with the traces.
    if (p) p->SetPosSize(plot.left, plot.top, P, std::max<int64_t>(0, int64_t{plot.bottom} - plot.top));
  };
  place(screen_);
  for (int i = 0; i < 2; ++i) place(comments_[i]), place(notes_[i]);
  LayoutYAxes(large ? H - (CGGetBaseFontSize() + 6) : H);
}

void CGDualGraph::LayoutYAxes(int64_t height) {
  const bool large = Large();
  // Works out again what the visible bars and axes leave of the height, so it must run after their
  // visibility and sizes are settled.
  int64_t h = height;
  for (int i = 0; i < 2; ++i) {
    if (CGDualHScrollBar* bar = GetScrollBar(i); Shown(bar)) h -= bar->GetHeight();
    if (CGNgTAxis* axis = axes_[i]; axis && Shown(axis))
      h -= (large ? 40 : 20) + (axis->IsSpanShown() ? (large ? 36 : 18) : 0);
  }
  int64_t a = 0;
  if (screen_) {
    if (CGNgAlarmGroupManager* alarms = screen_->GetNgAlarmManager()) {
      // The alarms are laid out first, as the height of their band is read on the next line.
      alarms->Layout();
      a = screen_->GetAlarmBandHeight();
    }
  }
  const int M = std::max(0, std::max(marks_[0] ? marks_[0]->GetMaxMarkHeight() : 0,
                                     marks_[1] ? marks_[1]->GetMaxMarkHeight() : 0));
  const auto* area = CGCast<CGNgWaveformIF>(GetParent());
  if (CGNgYAxisManager* axes = area ? area->GetYAxisManager() : nullptr; axes && screen_) {
    const int64_t top = (large ? 6 : 3) + screen_->Rect().top;
    // With h = 560, marks of 20 and an alarm band of 30, the Y axes get 560 - (20 + 30 + 12) = 498
    // pixels. The height stays at least 1 even when nothing is left.
    axes->SetPlotArea(top, std::max<int64_t>(1, h - (M + a + (large ? 24 : 12))));
  }
  // Without a plot the marks and notes are collapsed too, otherwise they would remain visible
  // beside nothing.
  if (screen_ && screen_->GetHeight() <= 0) {
    screen_->SetHeight(0);
    for (int i = 0; i < 2; ++i) {
      if (marks_[i]) marks_[i]->SetHeight(0);
      if (notes_[i]) notes_[i]->SetHeight(0);
    }
  }
}

void CGDualGraph::Draw(CDC* dc) {
  // With no active source nothing is painted, not even the background.
  if (!dc || active_ < 0) return;
  RECT r;
  GetRectInRoot(&r);
  const COLORREF back = GetBackColor();
  dc->FillSolidRect(r, back);
  if (!screen_) return;
  RECT p;
  screen_->GetRectInRoot(&p);
  // The frame is one pixel wide, so widening the rectangle by one puts it around the plot and not
  // over it.
  InflateRect(&p, 1, 1);
  COLORREF light = 0, dark = 0;
  CGGetHighlightShadowColors(back, &light, &dark);
  ResolveColorClash(&dark, &light, back);
  CGDraw3DFrame(dc, p, 1, dark, light);
}

void CGDualGraph::SetBackColor(COLORREF color) {
  CGPrimitive::SetBackColor(color);
  if (screen_) screen_->SetBackColor(color);
  for (int i = 0; i < 2; ++i) {
    if (marks_[i]) marks_[i]->SetBackColor(color);
    if (notes_[i]) notes_[i]->SetBackColor(color);
    if (comments_[i]) comments_[i]->SetBackColor(color);
  }
  if (legend_) legend_->SetBackColor(color);
  if (trips_) trips_->SetBackColor(color);
  // The axes do not take the foreground colour; theirs is derived from the background so that the
  // times stay readable on it. SetForeColor accordingly reaches the screen alone.
  const COLORREF text = ContrastTextColor(color);
  for (CGNgTAxis* axis : axes_)
    if (axis) axis->SetForeColor(text);
}

void CGDualGraph::SetForeColor(COLORREF color) {
  if (screen_) screen_->SetForeColor(color);
}

// ---- Paper

int CGDualGraph::ComputePrintLegendGrid(int w, int h, int pageWidth, int* c0Out, int* c1Out) const {
  (void)h;
  // Splits the page's columns between the sources so that the legend needs the fewest rows. For a
  // page of 1000, items of 100, a title of 150 and 12 and 8 entries, there are 10 columns and
  // source 0 starts with 2, needing 6 rows. The search ends at 6 and 4 columns with 2 rows.
  int k0 = 0, k1 = 0;
  if (legend_) legend_->GetEntryCounts(&k0, &k1);
  const int64_t iw = std::max(1, w);
  const int64_t C = pageWidth / iw;
  const int64_t title = legend_ ? legend_->GetMaxTitleWidth() : 0;
  // A title never takes less than one column, so an empty title still lays out.
  int64_t c0 = std::max<int64_t>(1, CeilDiv(title, iw));
  int64_t rows = CeilDiv(k0, c0);
  if (c0 < C) rows = std::max(rows, CeilDiv(k1, C - c0));
  for (int64_t c = c0 + 1; c <= C - 1; ++c) {
    const int64_t r = std::max(CeilDiv(k0, c), CeilDiv(k1, C - c));
    // Only a strictly smaller row count replaces the split, so on a tie source 0 keeps the fewer
    // columns.
    if (r < rows) rows = r, c0 = c;
  }
  const int64_t c1 = std::max<int64_t>(1, C - c0);
  // Source 0's title can use up all whole columns while a strip of the page is left over. Source 1
  // then gets a single column and needs a row per entry: page 250, item 100 and title 150 give C =
  // 2 and c0 = 2, and entries of 4 and 5 need 5 rows.
  if (C - c0 < 1 && c0 * iw < pageWidth) rows = std::max<int64_t>(k1, CeilDiv(k0, c0));
  if (c0Out) *c0Out = Clamp32(c0);
  if (c1Out) *c1Out = Clamp32(c1);
  return Clamp32(rows);
}

void CGDualGraph::ScalePrintLayout(int scale) {
  const int s = std::max(1, scale);
  const int64_t W = GetPrintWidth(), H = GetPrintHeight();
  const int fh = GetPrintFontSize() > 0 ? GetPrintFontSize() : CGGetBaseFontSize() * s;
  const int M0 = marks_[0] ? marks_[0]->GetMaxMarkInnerHeight() : 0;
  const int M1 = marks_[1] ? marks_[1]->GetMaxMarkInnerHeight() : 0;
  const int M = std::max(M0, M1);
  const int b = fh + fh / 4;
  // E is the height kept free below the plot: two axis bands and a gap in individual mode, one
  // band in synchronous mode. With fh = 40 and s = 4, b is 50 and E is 148 or 90.
  const int64_t E = mode_ == kDualIndividualMode ? fh + 2 * s + 2 * b : fh + b;
  const int16_t K = GetLegendLayoutKind();
  int64_t lw = 0, lh = 0;
  printPass_ = false;
  if (legend_ && Shown(legend_)) {
    int k0 = 0, k1 = 0;
    legend_->GetEntryCounts(&k0, &k1);
    // Leaves the legend at the scale it measured with, so the last call decides the size it prints
    // at. An item without width is replaced by the widest title plus 3, which keeps the column
    // division meaningful.
    auto measure = [&](double sc, int& w, int& h) {
      legend_->SetScale(sc);
      legend_->GetItemExtent(std::max(1, static_cast<int>(sc)), &w, &h);
      if (w < 1) w = legend_->GetMaxTitleWidth() + 3, h = fh;
    };
    int w = 0, h = 0;
    measure(s, w, h);
    int c0 = 1, c1 = 1;
    if (K == kNgLegendAbove || K == kNgLegendBelow) {
      legendRows_ = ComputePrintLegendGrid(w, h, Clamp32(W), &c0, &c1);
      lw = W;
      lh = int64_t{legendRows_} * h + fh;
      // A legend above or below may take at most half the height. Beyond that it is measured once
      // more at 0.66 of the scale and used as it comes out, even if it is still too tall.
      if (H < 2 * lh) {
        printPass_ = true;
        measure(0.66 * s, w, h);
        legendRows_ = ComputePrintLegendGrid(w, h, Clamp32(W), &c0, &c1);
        lh = int64_t{legendRows_} * h + fh;
      }
    } else {
      const int64_t R = std::max<int64_t>(0, H - M - 4 * s - E);
      lw = std::max<int64_t>(w, legend_->GetMaxTitleWidth());
      // Beside the plot the entries stand in one column with two extra text lines. If they do not
      // fit into R, the legend shrinks to 0.66 and is spread over several columns.
      if (R < int64_t{k0 + k1} * h + 2 * fh) {
        printPass_ = true;
        measure(0.66 * s, w, h);
        legendRows_ = ComputePrintLegendGrid(w, h, Clamp32(W), &c0, &c1);
        lh = std::max<int64_t>(0, H - 4 * s - M - E);
        lw = std::max<int64_t>(w, legend_->GetMaxTitleWidth());
      } else {
        lh = R;
      }
    }
    columns_[0] = static_cast<int16_t>(std::clamp(c0, 1, INT16_MAX));
    columns_[1] = static_cast<int16_t>(std::clamp(c1, 1, INT16_MAX));
    legend_->SetColumns(columns_[0], columns_[1]);
    legendW_ = Clamp32(lw);
    legendH_ = Clamp32(lh);
  } else {
    legendW_ = legendH_ = 0;
  }
  // Everything to the right of the Y axes starts here, so their print rectangle must be up to date
  // before this runs.
  const int64_t X = yAxisPrintRect_.right;
  int64_t top = 0, pw = 0, ph = 0, lx = 0, ly = 0;
  switch (K) {
    case kNgLegendAbove: top = lh + 4 * s, pw = W - X, ph = H - 4 * s - lh; break;
    case kNgLegendBelow: ly = H - 4 * s - lh, pw = W - X, ph = ly; break;
    case kNgLegendBeside: pw = W - X, ph = H; break;
    default: lx = W - lw, pw = W - X - lw, ph = H; break;
  }
  pw = std::max<int64_t>(0, pw);
  ph = std::max<int64_t>(0, ph);
  int64_t m = M;
  // When the height does not even hold the marks, they get what there is and the plot gets none;
  // the zero carries through to plotHeight.
  if (ph - 3 * s < M) m = std::max<int64_t>(0, ph - 3 * s), ph = 0;
  for (int i = 0; i < 2; ++i) {
    if (!marks_[i]) continue;
    marks_[i]->SetPrintPosSize(X, top + 3 * s, W, std::max<int64_t>(i == 0 ? M0 : M1, m));
    marks_[i]->ScalePrintLayoutAll(s);
  }
  int64_t t = 0;
  if (trips_ && trips_->HasActiveTrip()) {
    // A sample of the full label length fixes the column's width, so it does not vary with the
    // actual trip values. Without a device context the width is estimated from half the font
    // height per byte.
    const CString text(u"-8.8888E01");
    if (CDC* dc = CGGetBackDC(this)) {
      draw::Selection<CFont> keep(dc, CGFont::GetFont(CGGetFont(fh, 0, 0)));
      t = dc->GetTextExtent(text).cx;
    } else {
      t = CGTextByteLength(fh / 2, text);
    }
    // The column is taken from the plot's width only if something remains after it and the left
    // margin; otherwise it is dropped with width 0.
    if (10 * s + t < pw)
      pw -= t + 10 * s;
    else
      t = 0;
  }
  const int64_t axisWidth = std::max<int64_t>(0, pw - 10 * s);
  // In individual mode source 0's axis lies above source 1's: H = 2000, fh = 40, s = 4 and b = 50
  // give y0 = 1852 and y1 = 1910, which is the band of 50 plus a gap of 8. In synchronous mode
  // both share 1910, since only one of them shows.
  int64_t y0 = mode_ == kDualIndividualMode ? H - 2 * b - 2 * s - fh : H - fh - b;
  int64_t y1 = H - fh - b;
  if (K == kNgLegendBelow) y0 -= lh + 4 * s, y1 -= lh + 4 * s;
  int64_t axisHeight = b;
  const int64_t lowest = K == kNgLegendAbove ? lh + 4 * s : 0;
  // If the upper axis would run into a legend above or off the page, both axes are given no height
  // at all.
  if (y0 < lowest) y0 = y1 = 0, axisHeight = 0;
  if (axes_[0]) axes_[0]->SetPrintPosSize(X + 10 * s, y0, axisWidth, axisHeight);
  if (axes_[1]) axes_[1]->SetPrintPosSize(X + 10 * s, y1, axisWidth, axisHeight);
  const int64_t plotHeight = std::max<int64_t>(0, ph - M - 6 * s - E);
  if (legend_ && Shown(legend_)) {
    legend_->SetPrintPosSize(lx, (K == kNgLegendAbove || K == kNgLegendBelow) ? ly + 3 * s : M + 3 * s, lw, lh);
    legend_->ScalePrintLayout(s);
  }
  const int64_t plotTop = top + M + 3 * s;
  // The column begins 5 units above the plot and is 5 taller, so both end at the same line.
  if (trips_) trips_->SetPrintPosSize(X + pw, plotTop - 5, t, plotHeight > 0 ? plotHeight + 5 : 0);
  auto place = [&](CGPrimitive* p) {
    if (p) p->SetPrintPosSize(X + 10 * s, plotTop, axisWidth, plotHeight);
  };
  place(screen_);
  for (int i = 0; i < 2; ++i) place(comments_[i]), place(notes_[i]);
  // Has to come before the Y axes are placed, since the height of the printed alarm band is asked
  // of the screen just below.
  if (screen_) screen_->ScalePrintLayoutAll(s);
  const auto* area = CGCast<CGNgWaveformIF>(GetParent());
  if (CGNgYAxisManager* yAxes = area ? area->GetYAxisManager() : nullptr; yAxes && screen_) {
    const int64_t a = screen_->GetPrintAlarmBandHeight();
    yAxes->SetPrintPlotArea(screen_->PrintRect().top + 8 * s, std::max<int64_t>(0, plotHeight - 16 * s - a));
    yAxes->ScalePrintLayoutAll(s);
  }
  if (screen_ && screen_->GetPrintHeight() < 1) {
    screen_->SetPrintSize(screen_->GetPrintWidth(), 0);
    for (int i = 0; i < 2; ++i) {
      if (marks_[i]) marks_[i]->SetPrintSize(marks_[i]->GetPrintWidth(), 0);
      if (notes_[i]) notes_[i]->SetPrintSize(notes_[i]->GetPrintWidth(), 0);
    }
  }
}

void CGDualGraph::PrintPaint(CDC* dc, CPrintInfo* info) {
  if (!dc || !(GetEffectiveState() & CG_STATE_VISIBLE)) return;
  RECT visible;
  GetVisiblePrintRect(&visible);
  if (IsRectEmpty(visible)) return;
  // The frame is drawn before the children, so the parts print over it.
  PrintDraw(dc, info);
  // The plot screen clips to itself while it prints: every part starts again from the graph's
  // clip, so the legend, marks and labels around the plot are not cut away.
  for (CGCore* c = GetLastChild(); c; c = c->GetPrevSibling()) {
    if (auto* part = CGCast<CGPrimitive>(c)) {
      ClipToVisiblePrint(dc);
      part->PrintPaint(dc, info);
    }
  }
}

void CGDualGraph::PrintDraw(CDC* dc, CPrintInfo* info) {
  (void)info;
  if (!dc || !screen_) return;
  RECT r;
  screen_->GetPrintRectInRoot(&r);
  if (IsRectEmpty(r)) return;
  // Four black bands of the frame width, outside the plot.
  const int f = std::max(0, printFrameWidth_);
  const RECT o{r.left - f, r.top - f, r.right + f, r.bottom + f};
  // The top and bottom bands include the corners and the side bands run only between them, so no
  // area is filled twice. A frame width of 0 makes all four empty.
  dc->FillSolidRect(RECT{o.left, o.top, o.right, r.top}, 0x2000000);
  dc->FillSolidRect(RECT{o.left, r.bottom, o.right, o.bottom}, 0x2000000);
  dc->FillSolidRect(RECT{o.left, r.top, r.left, r.bottom}, 0x2000000);
  dc->FillSolidRect(RECT{r.right, r.top, o.right, r.bottom}, 0x2000000);
}

}  // namespace ost
