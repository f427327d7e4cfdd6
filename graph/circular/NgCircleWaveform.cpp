/*
 * Each call is passed on to the chart, its parts or the Y-axis strip, and nearly every method
 * looks the chart up again through GetChart, so a call that comes before BuildParts changes
 * nothing there or answers a neutral value. BuildParts creates the strip, the splitter and the
 * chart and hooks the handlers through which splitter moves and ring-axis layouts come back to the
 * area. Layout then shares out the width: strip first, splitter next, chart in what is left, and
 * last the value axes again, because they need the ring extent that the chart's layout yields.
 * Printing follows the same order with print sizes. The notification callbacks and skin hooks are
 * file-level state, shared by all areas.
 */
#include "graph/circular/NgCircleWaveform.h"

#include <algorithm>

#include "graph/circle/CircleAlarm.h"
#include "graph/circle/CircleScreen.h"
#include "graph/circular/NgCircleGraph.h"
#include "graph/circular/NgCircleSpecGridAxis.h"
#include "graph/circular/NgCircleTrendAxis.h"
#include "graph/engine/NgLegendIF.h"
#include "graph/engine/NgYAxis.h"
#include "graph/engine/NgYAxisManager.h"
#include "graph/engine/NgYAxisScrlMgr.h"
#include "ui/framework/Draw.h"
#include "ui/framework/FontSizeType.h"
#include "ui/framework/FrameworkText.h"
#include "ui/framework/Scroll.h"
#include "ui/skin/Splitters.h"

namespace ost {
namespace {

// Slots 0 to 4 belong to NotifyA to NotifyE in that order. A null slot means that the notification
// is dropped.
NgCircleNotifyCallback gNotify[5] = {};
SNgDigitalSkinHooks gDigitalHooks;

// The static event handlers receive only the element that raised the event, so they find their
// area by walking up the parents. The search starts at the element itself and gives null when no
// area encloses it, or when it is null.
CGNgCircleWaveform* EnclosingArea(CGCore* c) {
  for (; c; c = c->GetParent()) {
    if (CGNgCircleWaveform* area = CGCast<CGNgCircleWaveform>(c)) return area;
  }
  return nullptr;
}

}  // namespace

// The whole set is replaced, so a hook left null in the new set also switches off the one
// registered before.
void NgSetDigitalSkinHooks(const SNgDigitalSkinHooks& hooks) { gDigitalHooks = hooks; }
void NgResetDigitalSkinHooks() { gDigitalHooks = SNgDigitalSkinHooks{}; }
void NgApplyDigitalSkinFirst(const void* record) {
  if (gDigitalHooks.firstRecord) gDigitalHooks.firstRecord(record);
}
void NgApplyDigitalSkinSecond(const void* record) {
  if (gDigitalHooks.secondRecord) gDigitalHooks.secondRecord(record);
}
void NgApplyDigitalSkinTexts(const CString& first, const CString& second) {
  if (gDigitalHooks.texts) gDigitalHooks.texts(first, second);
}

CGNgCircleWaveform::CGNgCircleWaveform(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height)
    : CGNgWaveformIF(parent, id, state, x, y, width, height, 0, 1) {}

// The area keeps no chart pointer of its own: the chart is the part handed to SetPart in
// BuildParts. The cast gives null for a part of another class, so callers test the result before
// they use it.
CGNgCircleGraph* CGNgCircleWaveform::GetChart() const { return CGCast<CGNgCircleGraph>(GetPart()); }

// Each part is checked on its own, so one failed allocation leaves the others built and the answer
// is still 1; later code therefore tests strip, splitter and chart separately. SetGraphFactory has
// to be called before this, because factory_ is handed to the chart here.
int CGNgCircleWaveform::BuildParts(int legendWidth, int displayKind, int axisCount) {
  auto* strip = new CGNgYAxisScrlMgr(this, 0, 3, 0, 0, 200, static_cast<int>(GetHeight()), 0, 16);
  if (CGCheckAlloc(strip, u"circular waveform")) {
    strip->BuildParts(axisCount);
    strip->SetDisplayKind(displayKind);
    SetYAxisScrollManager(strip);
  }
  splitter_ = new CGSkHSplitter(this, 0, 3, 0, 0, 5, 5, 1, 100, 100);
  if (CGCheckAlloc(splitter_, u"circular waveform")) splitter_->AddEventHandler(6, &OnSplitterMoved);
  CGNgCircleGraph* chart = CreateChart(CGGetBaseFontSize());
  if (CGCheckAlloc(chart, u"circular waveform")) {
    SetPart(chart);
    chart->BuildParts(factory_, legendWidth, axisCount, displayKind);
    // The ring axes are looked up only after the chart has built its parts. Numbering runs from 0
    // without gaps, and the first null ends the walk, here as in the other loops over GetRingAxis.
    for (int i = 0; CGNgCircleSpecGridAxis* axis = chart->GetRingAxis(i); ++i) {
      axis->AddEventHandler(CG_EVENT_LAYOUT, &OnRingAxisLayout);
    }
  }
  return 1;
}

CGNgCircleGraph* CGNgCircleWaveform::CreateChart(int fontSize) {
  return new CGNgCircleGraph(this, 0, 3, 0, 0, 0, 0, 16, fontSize);
}

// The Y-axis area starts at x = 0, so the splitter's left edge is directly the width wanted for
// it. Layout then limits that width and puts the splitter at the result, so a drag past the limits
// jumps back: with the small font, a drag to 300 beside axes 250 wide ends at 200.
void CGNgCircleWaveform::OnSplitterMoved(CGPrimitive* splitter, int, void*) {
  CGNgCircleWaveform* area = EnclosingArea(splitter);
  if (!area) return;
  // The callback runs before the new width is stored, so it still finds the area in its old
  // arrangement. Both values are left at their default of 0.
  area->NotifyA(splitter);
  area->SetYAxisAreaWidth(splitter->Rect().left);
  area->Layout();
  area->Redraw();
}

// Runs when a ring axis is laid out and pulls the range from the Y axis with the same position:
// ring 2 reads Y axis 2. A range changed on a Y axis therefore reaches its ring only with the next
// layout. If there is no such Y axis, the ring keeps the range it has.
void CGNgCircleWaveform::OnRingAxisLayout(CGPrimitive* element, int, void*) {
  auto* axis = CGCast<CGNgCircleSpecGridAxis>(element);
  CGNgCircleWaveform* area = EnclosingArea(element);
  CGNgCircleGraph* chart = area ? area->GetChart() : nullptr;
  if (!axis || !chart) return;
  int index = -1;
  for (int i = 0; CGNgCircleSpecGridAxis* a = chart->GetRingAxis(i); ++i) {
    if (a == axis) index = i;
  }
  if (const CGNgYAxis* y = area->GetYAxisAt(index)) axis->SetRange(y->GetBottom(), y->GetTop());
}

void CGNgCircleWaveform::BindChannels(int count, CGNgChannel* const* channels) {
  if (CGNgCircleGraph* chart = GetChart()) chart->BindChannels(count, channels);
  if (CGNgYAxisManager* m = GetYAxisManager()) m->BindChannels(count, channels);
}

void CGNgCircleWaveform::SetSelection(int group, int channel) {
  CGNgCircleGraph* chart = GetChart();
  if (!chart) return;
  chart->SetSelection(group, channel);
  // Kinds 3 and 4 read the value axes beside the chart.
  SetDisplayKind(GetDisplayKind());
  // The group is asked back from the chart instead of taken from the argument, so that the strip
  // scrolls to the group the chart really holds.
  if (CGNgYAxisScrlMgr* strip = GetYAxisScrollManager()) strip->SetFirstAxis(chart->GetSelectedGroup());
}

// The chart may refuse the group. In that case the display kind and the strip's first axis stay as
// they are, and the caller learns it from the false answer.
bool CGNgCircleWaveform::SelectGroup(int group) {
  CGNgCircleGraph* chart = GetChart();
  if (!chart || !chart->SelectGroup(group)) return false;
  SetDisplayKind(GetDisplayKind());
  if (CGNgYAxisScrlMgr* strip = GetYAxisScrollManager()) strip->SetFirstAxis(chart->GetSelectedGroup());
  return true;
}

void CGNgCircleWaveform::SetChannelLayout(int count, const SNgChannelDisplayState* entries, int,
                                          const SNgChannelDisplayState*) {
  if (CGNgCircleGraph* chart = GetChart()) chart->SetChannels(count, entries, 0, nullptr);
}

// The base method is called by its qualified name because the override in this class would also
// send the records to the chart, which gets them together with the entries in the next step. Null
// records leave the value axes untouched while the entries still go through.
void CGNgCircleWaveform::SetChannels(int count, const SNgChannelDisplayState* entries, int n,
                                     const SNgYAxisSetting* records) {
  if (records) CGNgWaveformIF::SetAxisSettings(n, records);
  if (CGNgCircleGraph* chart = GetChart()) chart->SetChannels(count, entries, n, records);
}

// The whole seconds pass unchanged and the offset is added to the fraction alone, so the second
// argument can be far above 1: a fraction of 0.25 with an offset of 3600 gives 3600.25.
void CGNgCircleWaveform::SetTimeOrigin(const SPreciseTime& time, double offset) {
  CGNgCircleGraph* chart = GetChart();
  if (!chart || !chart->GetTimeAxis()) return;
  // The axis splits the time into its day and time of day; the offset joins the time of day.
  chart->GetTimeAxis()->SetOrigin(time.seconds, time.fraction + offset);
}

void CGNgCircleWaveform::SetHighlight(int kind) {
  if (CGNgCircleGraph* chart = GetChart()) chart->SetLabelKind(kind);
  if (CGNgYAxisManager* m = GetYAxisManager()) m->SetLabelKind(kind);
}

void CGNgCircleWaveform::SetListMode(int mode) {
  if (CGNgCircleGraph* chart = GetChart()) chart->SetListMode(mode);
}

int CGNgCircleWaveform::GetListMode() const {
  CGNgCircleGraph* chart = GetChart();
  return chart ? chart->GetListMode() : 0;
}

void CGNgCircleWaveform::ShowAlarms(int flag) {
  if (CGNgCircleGraph* chart = GetChart()) chart->SetScreenAlarmsVisible(flag ? 1 : 0);
}

void CGNgCircleWaveform::SetAlarmPosition(int position) {
  if (CGNgCircleGraph* chart = GetChart(); chart && chart->GetScreen()) chart->GetScreen()->SetAlarmPosition(position);
}

void CGNgCircleWaveform::ShowCursor(bool shown) {
  if (CGNgCircleGraph* chart = GetChart(); chart && chart->GetScreen())
    chart->GetScreen()->SetCursorVisible(shown ? 3 : 0);
}

void CGNgCircleWaveform::SetCursorIndexes(int64_t first, int64_t second) {
  if (CGNgCircleGraph* chart = GetChart(); chart && chart->GetScreen())
    chart->GetScreen()->SetCursorIndexes(first, second);
}

// Both indexes are set to -1 first, so the caller gets defined values even without a chart or plot
// screen.
void CGNgCircleWaveform::GetCursorIndexes(int64_t& first, int64_t& second) const {
  first = second = -1;
  if (CGNgCircleGraph* chart = GetChart(); chart && chart->GetScreen())
    chart->GetScreen()->GetCursorIndexes(first, second);
}

// A missing chart or plot screen gives 0 here, not the -1 that GetCursorIndexes uses.
int64_t CGNgCircleWaveform::CursorIndexAt(const CGPoint64& point) const {
  CGNgCircleGraph* chart = GetChart();
  return chart && chart->GetScreen() ? chart->GetScreen()->PointToIndex(point) : 0;
}

void CGNgCircleWaveform::SetChannelAlarms(int channel, CGChannel* source) {
  CGNgCircleGraph* chart = GetChart();
  CGCircleScreen* screen = chart ? chart->GetScreen() : nullptr;
  if (!screen || !screen->GetAlarmManager() || channel < 0) return;
  screen->GetAlarmManager()->SetChannelData(channel, source);
}

void CGNgCircleWaveform::SetChannelTrips(int channel, const SNgYAxisSetting& record) {
  if (CGNgCircleGraph* chart = GetChart()) chart->SetChannelTrips(channel, record);
}

// Without a chart the answer is count itself, and the states stay as the caller filled them.
int CGNgCircleWaveform::GetChannelStates(int count, SNgChannelDisplayState* states) {
  CGNgCircleGraph* chart = GetChart();
  return chart ? chart->GetChannelStates(count, states) : count;
}

// The records are filled in passes, and the base call must come first because the legend and the
// trips then write into the same records. It also stands before the checks, so the value axes'
// part is delivered even when there is no chart.
void CGNgCircleWaveform::GetAxisSettings(int count, SNgYAxisSetting* records) {
  CGNgWaveformIF::GetAxisSettings(count, records);
  CGNgCircleGraph* chart = GetChart();
  if (!chart || !records || count <= 0) return;
  if (INgLegendList* list = chart->GetLegendList()) list->GetAxisStates(count, records);
  chart->GetTripSettings(count, records);
}

// The base class switches the kind first, so that the visibility flags read below are those that
// hold after the switch. SetSelection and SelectGroup call this with the unchanged kind just to
// have the flags collected again and passed to the chart.
void CGNgCircleWaveform::SetDisplayKind(int kind) {
  CGNgWaveformIF::SetDisplayKind(kind);
  CGNgCircleGraph* chart = GetChart();
  if (!chart) return;
  const int n = GetYAxisCount();
  bool shown[kNgCircleMaxAxes] = {};
  for (int i = 0; i < n && i < kNgCircleMaxAxes; ++i) {
    const CGNgYAxis* y = GetYAxisAt(i);
    shown[i] = y && (y->GetState() & CG_STATE_VISIBLE);
  }
  // The count is cut to the size of the array, since more axes than kNgCircleMaxAxes have no flag
  // in it. Axes that are missing or hidden are passed as false.
  chart->SetDisplayKind(kind, std::min(n, kNgCircleMaxAxes), shown, nullptr);
}

void CGNgCircleWaveform::SetAxisSettings(int count, const SNgYAxisSetting* records) {
  if (CGNgCircleGraph* chart = GetChart()) chart->SetAxisSettings(count, records);
  CGNgWaveformIF::SetAxisSettings(count, records);
}

void CGNgCircleWaveform::SetChannelState(int channel, int state, int) {
  if (CGNgCircleGraph* chart = GetChart()) chart->SetChannelState(channel, static_cast<uint32_t>(state));
}

// For the circular chart the screen mode is a line width: kind is passed on as that width, and the
// other two arguments have no effect.
void CGNgCircleWaveform::SetScreenMode(int kind, int, int) {
  if (CGNgCircleGraph* chart = GetChart()) chart->SetLineWidth(kind);
}

void CGNgCircleWaveform::SetGraphState(int state, int, int) { ShowCursor(state != 0); }

void CGNgCircleWaveform::SetClip(int clip) {
  CGNgWaveformIF::SetClip(clip);
  if (CGNgCircleGraph* chart = GetChart()) chart->SetAxesClamp(clip);
}

void CGNgCircleWaveform::ShowLegend(int flag, int, int) {
  if (CGNgCircleGraph* chart = GetChart()) chart->SetLegendVisible(flag != 0);
}

// Without a chart neither output is written, so the caller should set them beforehand.
void CGNgCircleWaveform::GetSelection(int* group, int* channel) {
  if (CGNgCircleGraph* chart = GetChart()) chart->GetSelection(group, channel);
}

// The untyped pointer must lead to SNgCircleMarkRecord elements. With no chart or mark manager the
// count becomes 0 and the records are not touched, so a caller that loops over the count does
// nothing.
void CGNgCircleWaveform::GetMarkRecords(int* count, void* records) {
  CGNgCircleGraph* chart = GetChart();
  if (!chart || !chart->GetMarkManager()) {
    if (count) *count = 0;
    return;
  }
  chart->GetMarkManager()->GetMarks(count, static_cast<SNgCircleMarkRecord*>(records));
}

void CGNgCircleWaveform::SetTimeGridDensity(int level) {
  if (CGNgCircleGraph* chart = GetChart(); chart && chart->GetNgTimeAxis())
    chart->GetNgTimeAxis()->SetScreenGridLevel(level);
}

void CGNgCircleWaveform::SetTimeGridShown(int shown) {
  if (CGNgCircleGraph* chart = GetChart(); chart && chart->GetNgTimeAxis())
    chart->GetNgTimeAxis()->SetDrawGrid(shown != 0);
}

void CGNgCircleWaveform::SetAxesValue(int value) {
  CGNgCircleGraph* chart = GetChart();
  if (!chart) return;
  for (int i = 0; CGNgCircleSpecGridAxis* axis = chart->GetRingAxis(i); ++i) axis->SetSettingWord(value);
}

void CGNgCircleWaveform::ShowScreenOverlay(bool shown) {
  if (CGNgCircleGraph* chart = GetChart(); chart && chart->GetScreen())
    chart->GetScreen()->SetOverlayState(shown ? CG_STATE_ACTIVE : 0);
}

// A count of 0 is let through; only null records or a negative count stop the call. As in
// SetChannels, the qualified base call keeps the records away from the chart's SetAxisSettings;
// the chart gets them as legend values and trip settings instead.
void CGNgCircleWaveform::SetChannelValues(int n, const SNgYAxisSetting* records) {
  if (!records || n < 0) return;
  CGNgCircleGraph* chart = GetChart();
  if (!chart) return;
  CGNgWaveformIF::SetAxisSettings(n, records);
  if (INgLegendList* list = chart->GetLegendList()) list->SetAxisValues(n, records);
  chart->SetTripSettings(n, records);
}

namespace {
// Takes the manager's first child, whichever axis that is, and gives null without a manager or
// when that child is no CGPrimitive. SetAxisOption and SetAxisField both work through it.
CGPrimitive* FirstAxisOf(const CGNgCircleWaveform& area) {
  CGNgYAxisManager* manager = area.GetYAxisManager();
  return manager ? CGCast<CGPrimitive>(manager->GetFirstChild()) : nullptr;
}
}  // namespace

void CGNgCircleWaveform::SetAxisOption(int value) {
  if (!GetChart()) return;
  if (CGPrimitive* first = FirstAxisOf(*this)) first->SetValue(value);
}

void CGNgCircleWaveform::SetAxisField(int value) {
  if (!GetChart()) return;
  // The setting word needs a CGYAxis, a narrower class than the CGPrimitive that SetAxisOption is
  // content with, so a first child of another class is left alone.
  if (auto* first = CGCast<CGYAxis>(FirstAxisOf(*this))) first->SetSettingWord(value);
}

void CGNgCircleWaveform::SetWaveformsValue(int value) {
  if (CGNgCircleGraph* chart = GetChart(); chart && chart->GetScreen()) chart->GetScreen()->SetWaveformsValue(value);
}

void CGNgCircleWaveform::SetSampleInterval(double seconds) {
  if (CGNgCircleGraph* chart = GetChart()) chart->SetSampleInterval(seconds);
}

// All five slots are replaced in one call, for every area at once. Whoever wants to change one
// callback has to pass the other four again, because a null empties its slot.
void CGNgCircleWaveform::SetNotifyCallbacks(NgCircleNotifyCallback a, NgCircleNotifyCallback b,
                                            NgCircleNotifyCallback c, NgCircleNotifyCallback d,
                                            NgCircleNotifyCallback e) {
  gNotify[0] = a, gNotify[1] = b, gNotify[2] = c, gNotify[3] = d, gNotify[4] = e;
}

// The callback learns the area but not the sender, and value2 fills both of its last arguments:
// NotifyA(sender, 3, 7) calls slot 0 with 3, 7, 7. The four methods below do the same with their
// own slots.
void CGNgCircleWaveform::NotifyA(CGPrimitive*, int value, int value2) {
  if (gNotify[0]) gNotify[0](this, value, value2, value2);
}
void CGNgCircleWaveform::NotifyB(CGPrimitive*, int value, int value2) {
  if (gNotify[1]) gNotify[1](this, value, value2, value2);
}
void CGNgCircleWaveform::NotifyC(CGPrimitive*, int value, int value2) {
  if (gNotify[2]) gNotify[2](this, value, value2, value2);
}
void CGNgCircleWaveform::NotifyD(CGPrimitive*, int value, int value2) {
  if (gNotify[3]) gNotify[3](this, value, value2, value2);
}
void CGNgCircleWaveform::NotifyE(CGPrimitive*, int value, int value2) {
  if (gNotify[4]) gNotify[4](this, value, value2, value2);
}

void CGNgCircleWaveform::SetMarks(int n, int64_t value, const SNgCircleMarkRecord* records) {
  if (CGNgCircleGraph* chart = GetChart(); chart && chart->GetMarkManager())
    chart->GetMarkManager()->SetMarks(n, value, records);
}

void CGNgCircleWaveform::RecolorMarks(int n, const COLORREF* colours) {
  if (CGNgCircleGraph* chart = GetChart()) chart->RecolorMarks(n, colours);
}

void CGNgCircleWaveform::SetTimeWindow(int64_t first, int64_t last, int64_t printFirst, int64_t printLast) {
  if (CGNgCircleGraph* chart = GetChart()) chart->SetTimeWindow(first, last, printFirst, printLast);
}

void CGNgCircleWaveform::SetPrintGridLevel(int level) {
  if (CGNgCircleGraph* chart = GetChart(); chart && chart->GetNgTimeAxis())
    chart->GetNgTimeAxis()->SetPrintGridLevel(level);
}

void CGNgCircleWaveform::SetTimeAxisValue(int value) {
  if (CGNgCircleGraph* chart = GetChart(); chart && chart->GetNgTimeAxis()) chart->GetNgTimeAxis()->SetValue(value);
}

void CGNgCircleWaveform::SetMarkList(INgMarkList* list) {
  if (CGNgCircleGraph* chart = GetChart(); chart && chart->GetMarkManager()) chart->GetMarkManager()->SetMarkList(list);
}

INgMarkList* CGNgCircleWaveform::GetMarkList() const {
  CGNgCircleGraph* chart = GetChart();
  return chart && chart->GetMarkManager() ? chart->GetMarkManager()->GetMarkList() : nullptr;
}

void CGNgCircleWaveform::SetLabelMode(int mode) {
  if (CGNgCircleGraph* chart = GetChart()) chart->SetLabelMode(mode);
}

void CGNgCircleWaveform::SetStateTextFlag(bool on) {
  if (CGNgCircleGraph* chart = GetChart()) chart->SetStateTextFlag(on);
  if (CGNgYAxisManager* m = GetYAxisManager()) m->SetOption(on);
}

int CGNgCircleWaveform::GetRevolutionSeconds() const {
  CGNgCircleGraph* chart = GetChart();
  return chart ? chart->GetRevolutionSeconds() : 0;
}

// An unchanged span returns early and leaves the scroll bar alone. Otherwise the span is stored
// first, so that the scroll bar is updated from the new value.
void CGNgCircleWaveform::SetRevolutionSeconds(int seconds) {
  CGNgCircleGraph* chart = GetChart();
  if (!chart || seconds == chart->GetRevolutionSeconds()) return;
  chart->SetRevolutionSeconds(seconds);
  chart->UpdateScrollBar();
}

void CGNgCircleWaveform::SetFirstIndex(int64_t index) {
  CGNgCircleGraph* chart = GetChart();
  if (!chart || !chart->GetScreen()) return;
  chart->GetScreen()->SetFirstIndex(index);
  // The bar takes the index read back from the plot screen, not the argument, so the two agree
  // even where the screen settles on another index.
  if (CGScrollBar* bar = chart->GetScrollBar()) bar->SetValue(chart->GetScreen()->GetFirstIndex());
}

void CGNgCircleWaveform::SetDisplayMode(int mode) {
  if (CGNgCircleGraph* chart = GetChart(); chart && chart->GetScreen()) chart->GetScreen()->SetDisplayMode(mode);
}

void CGNgCircleWaveform::SetRelativeTime(int mode) {
  if (CGNgCircleGraph* chart = GetChart(); chart && chart->GetTimeAxis()) chart->GetTimeAxis()->SetMode(mode);
}

int CGNgCircleWaveform::GetScreenGridLevel() const {
  CGNgCircleGraph* chart = GetChart();
  return chart && chart->GetNgTimeAxis() ? chart->GetNgTimeAxis()->GetScreenGridLevel() : 0;
}

void CGNgCircleWaveform::AddMark(int group, int64_t position, const CString& text, COLORREF color) {
  if (CGNgCircleGraph* chart = GetChart(); chart && chart->GetMarkManager())
    chart->GetMarkManager()->AddMarkToGroup(group, position, text, color);
}

void CGNgCircleWaveform::RemoveMarksInRange(int64_t from, int64_t to) {
  if (CGNgCircleGraph* chart = GetChart(); chart && chart->GetMarkManager())
    chart->GetMarkManager()->RemoveMarksInRange(from, to);
}

void CGNgCircleWaveform::RefreshLegend() {
  CGNgCircleGraph* chart = GetChart();
  CGPrimitive* legend = chart ? chart->GetLegend() : nullptr;
  if (!legend) return;
  legend->Layout();
  legend->Redraw();
}

// The start is written on both paths, so the caller can read it without checking for a chart;
// without one, both it and the answer are 0.
int64_t CGNgCircleWaveform::CentreRange(int64_t a, int64_t b, bool keepEnd, int64_t& start) const {
  CGNgCircleGraph* chart = GetChart();
  if (!chart) {
    start = 0;
    return 0;
  }
  return chart->CentreRange(a, b, keepEnd, start);
}

void CGNgCircleWaveform::Draw(CDC* dc) {
  if (!dc) return;
  RECT r;
  GetRectInRoot(&r);
  CGDrawFrameRect(dc, r, 1, 1, CG_BLACK, GetBackColor());
}

// The chart is laid out twice, first over the whole area before the axes are measured and then in
// the space left beside them. What is read from it at the end belongs to the second pass, so the
// order of the steps has to stay.
void CGNgCircleWaveform::Layout() {
  const int64_t width = GetWidth(), height = GetHeight();
  CGNgCircleGraph* chart = GetChart();
  if (chart) {
    chart->SetPosSize(0, 0, width, height);
    chart->Layout();
  }
  CGNgYAxisManager* manager = GetYAxisManager();
  // Through the strip, so that its scroll area takes the axes' width as its content's and the
  // axes show in it.
  CGNgYAxisScrlMgr* axesStrip = GetYAxisScrollManager();
  // Without a strip the manager measures the axes itself. With neither, n is 0 and the strip's
  // share still gets the lower limit of the next step.
  const int64_t n = axesStrip ? axesStrip->GetAxesWidth() : manager ? manager->LayoutAndGetWidth() : 0;
  const bool large = CGFontSizeType::IsLarge();
  // The area is never wider than its axes need, and the limits come last, so they win. With the
  // small font, a wanted width of 300 and axes 120 wide give 120, while axes 30 wide give 50; with
  // the large font, 500 wanted and 600 needed give 400.
  int64_t w = std::clamp<int64_t>(std::min(GetYAxisAreaWidth(), n), large ? 100 : 50, large ? 400 : 200);
  // In an area 800 wide with axes 120 wide the second minimum is 675. If the axes are wider than
  // the area the difference turns negative and is raised to 0, and the upper limit keeps the cast
  // to int in range.
  if (splitter_) splitter_->SetMinSizes(50, static_cast<int>(std::clamp<int64_t>(width - n - 5, 0, INT32_MAX)));
  if (CGNgYAxisScrlMgr* strip = GetYAxisScrollManager()) {
    strip->SetPosSize(0, 0, w, height);
    strip->Layout();
  }
  // A hidden splitter takes up no room, and the chart then starts right at the strip's edge. A
  // visible one 5 wide after a strip of 120 moves the chart's left edge to 125.
  if (splitter_ && (splitter_->GetState() & CG_STATE_VISIBLE)) {
    splitter_->SetPosSize(w, 0, splitter_->GetWidth(), height);
    w += splitter_->GetWidth();
  }
  if (chart) {
    chart->SetPosSize(w, 0, std::max<int64_t>(width - w, 0), height);
    chart->Layout();
    // The value axes beside the chart line up with the rings' radius.
    if (manager) {
      // The extent is read after the chart's second layout, and the manager is laid out again
      // because its earlier pass, made to measure the width, did not know this plot area.
      const SNgRingExtent& e = chart->GetRingExtent();
      manager->SetPlotArea(e.top, e.length);
      manager->Layout();
    }
  }
}

void CGNgCircleWaveform::ScalePrintLayout(int scale) {
  CGNgWaveformIF::ScalePrintLayout(scale);
  CGNgCircleGraph* chart = GetChart();
  if (!chart) return;
  // Negative print sizes become 0, which also keeps the lower bound of the clamp below from
  // exceeding the upper one.
  const int64_t width = std::max<int64_t>(GetPrintWidth(), 0), height = std::max<int64_t>(GetPrintHeight(), 0);
  // The chart stays where the Y-axis area and the splitter end on the screen, scaled.
  const int64_t left = std::clamp<int64_t>(chart->Rect().left * std::max(scale, 1), 0, width);
  chart->SetPrintPosSize(left, 0, width - left, height);
  // The value axes beside the chart follow the rings' printed radius, as on the screen; the
  // chart places its parts first, so that the extent is the page's.
  chart->ScalePrintLayoutAll(scale);
  if (CGNgYAxisManager* manager = GetYAxisManager()) {
    const SNgRingExtent& e = chart->GetPrintRingExtent();
    manager->SetPrintPlotArea(e.top, e.length);
    manager->ScalePrintLayout(scale);
  }
}

// The first pass gives the children their sizes, within which they then lay out their own
// contents. The second pass is needed because those layouts can change what the area measures,
// such as the axes' width.
void CGNgCircleWaveform::LayoutAll() {
  Layout();
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
    if (CGPrimitive* e = CGCast<CGPrimitive>(c)) e->LayoutAll();
  }
  Layout();
}

void CGNgCircleWaveform::SetForeColor(COLORREF color) {
  if (CGNgCircleGraph* chart = GetChart()) chart->SetForeColor(color);
  if (CGNgYAxisScrlMgr* strip = GetYAxisScrollManager()) strip->SetForeColor(color);
}

// The area keeps this colour itself as well, because Draw reads it back with GetBackColor;
// SetForeColor only passes its colour on to the parts.
void CGNgCircleWaveform::SetBackColor(COLORREF color) {
  CGRowColumn::SetBackColor(color);
  if (CGNgCircleGraph* chart = GetChart()) chart->SetBackColor(color);
  if (CGNgYAxisScrlMgr* strip = GetYAxisScrollManager()) strip->SetBackColor(color);
}

}  // namespace ost
