/*
 * Runs the circular chart window of a document: a tab for each group slot, one chart that moves to
 * the current group's tab, and a print header. The document holds the settings: commands store a
 * value there and update the chart, reports from the chart are stored and passed to other windows,
 * and OnNotify applies what changed elsewhere. Build must run before BindCurrentGroup, which makes
 * the chart when a group first needs it. Printing borrows the same chart: Print or
 * BeginPrintWithSettings saves the group and revolution, the pages set their own, and EndPrint
 * restores them.
 */
#include "screens/CircularRoot.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <new>

#include "graph/Axis.h"
#include "graph/circle/CircleScreen.h"
#include "graph/circle/CircleTrendAxis.h"
#include "graph/circular/NgCircleTrendAxis.h"
#include "graph/engine/NgLegendIF.h"
#include "graph/engine/NgYAxis.h"
#include "graph/engine/NgYAxisManager.h"
#include "graph/engine/NgYAxisScrlMgr.h"
#include "graph/engine/NgZoom.h"
#include "graph/overlays/NgLegendList.h"
#include "graph/sources/NgChannel.h"
#include "model/data/ChannelSettings.h"
#include "ui/framework/Channel.h"
#include "model/document/DataDoc.h"
#include "model/document/DocumentCommands.h"
#include "model/document/DocumentPorts.h"
#include "model/document/Groups.h"
#include "model/params/PrintParam.h"
#include "model/params/ZezaDurarParam.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/GdiTypes.h"
#include "screens/DisplayHelpers.h"
#include "screens/GraphRoot.h"
#include "screens/PrintHeader.h"
#include "screens/PrintPageSpans.h"
#include "graph/circle/CircleCursor.h"
#include "ui/framework/Draw.h"
#include "ui/framework/FontSizeType.h"
#include "ui/framework/FrameworkText.h"
#include "ui/framework/InPlaceControls.h"
#include "ui/framework/PageController.h"
#include "ui/framework/UiFonts.h"
#include "ui/skin/Containers.h"
#include "ui/skin/Splitters.h"

namespace ost {
namespace {

constexpr COLORREF kTabBack = 0x025E5E5E;
constexpr int kLegendStringId = 3205;
constexpr int kNotifyTwoValue = 293;

// The first column of the time grid table, in seconds.
constexpr double kTimeGridSeconds[32] = {0.05,   0.1,    0.2,    0.5,    1,       2,       5,       10,
                                         20,     30,     60,     120,    300,     600,     1200,    1800,
                                         3600,   7200,   10800,  14400,  21600,   28800,   43200,   57600,
                                         86400,  172800, 604800, 604800, 1209600, 2419200, 2592000, 7776000};

double Seconds(const SPreciseTime& t) { return PreciseTimeToSeconds(t); }

// The chart's reports arrive in static functions, which find their root by walking up from the
// reporting element. The walk starts at the node itself and answers null for a null node or one
// outside a circular root.
CGCircularRoot* RootOf(CGCore* node) {
  for (CGCore* n = node; n; n = n->GetParent())
    if (auto* root = CGCast<CGCircularRoot>(n)) return root;
  return nullptr;
}

// The data OnPageChanged casts its pointer back to. Build passes this type's size when it adds the
// handler, so the two must change together.
struct PageHandlerData {
  CGCircularRoot* root;
};

// The roots of the document in other windows; a root without a window of its own (drawn by the
// frame) leaves out only itself.
void NotifyOtherWindows(CGDataDoc& doc, CGCircularRoot& root, int code) {
  if (HWND host = root.GetHostWindow()) doc.NotifyExceptHost(host, code, nullptr);
  else doc.NotifyExcept(&root, code, nullptr);
}

}  // namespace

// A channel of the group read by data number, as the chart's lines and alarm rings read their
// samples: the values, extremes and alarm bits of the channel's setting at that data number.
class CCircleSampleChannel : public CGChannel {
  CG_CLASS(CCircleSampleChannel, CGChannel)

 public:
  // Points the channel at another adapter, or at none. With null, the count, step and valid
  // queries answer 0 and the sample queries answer "no data", so the object can be kept and bound
  // again later.
  void Bind(const CGNgChannelAdapter* channel) {
    channel_ = channel;
    setting_ = channel ? channel->GetChannelSetting() : nullptr;
  }
  int GetSampleCount() const override { return channel_ ? channel_->GetSampleCount() : 0; }
  int IsStepLine() const override { return channel_ ? channel_->IsStepLine() : 0; }
  int IsValid() const override { return channel_ ? channel_->IsValid() : 0; }
  void GetSample(int64_t index, double* value, int* status) const override {
    *status = CG_SAMPLE_NO_DATA;
    // The status is set to "no data" first, so without a setting the value stays unwritten and the
    // caller must look at the status before using it. The three queries below work the same way.
    if (setting_) setting_->GetValueAtIndex(index, *value, *status);
  }
  void GetSampleMinMax(int64_t index, double* minimum, double* maximum, int* status) const override {
    *status = CG_SAMPLE_NO_DATA;
    if (setting_) setting_->GetMinMaxAtIndex(index, *minimum, *maximum, *status);
  }
  void GetRangeMinMax(int64_t first, int64_t last, double* minimum, double* maximum, int* status) const override {
    *status = CG_SAMPLE_NO_DATA;
    if (setting_) setting_->GetMinMaxInRange(first, last, *minimum, *maximum, *status);
  }
  void GetAlarm(int64_t index, uint8_t* alarm, int* status) const override {
    *status = CG_SAMPLE_NO_DATA;
    if (setting_) setting_->GetAlarmAtIndex(index, *alarm, *status);
  }

 private:
  // Both pointers are borrowed; ApplyDocumentToWaveform binds them again whenever it passes the
  // group to the chart.
  const CGNgChannelAdapter* channel_ = nullptr;
  const CGKtChannelSetting* setting_ = nullptr;
};

// The next shorter revolution. The value need not be in the table: between steps S and T, as well
// as on T itself, the answer is S. Above the last step it is the last step.
int RoundScaleZoomIn(int r) {
  // The entry just below the first entry at or above r.
  const int* first = std::lower_bound(std::begin(kRoundScaleSteps), std::end(kRoundScaleSteps), r);
  // Nothing lies below the first step, so r comes back unchanged and the entry before the table is
  // never read.
  if (first == std::begin(kRoundScaleSteps)) return r;
  return *(first - 1);
}

// The next longer revolution: upper_bound finds the first step strictly above r, so a value that
// is itself a step moves on by one. At or past the last step r comes back unchanged.
int RoundScaleZoomOut(int r) {
  const int* next = std::upper_bound(std::begin(kRoundScaleSteps), std::end(kRoundScaleSteps), r);
  return next == std::end(kRoundScaleSteps) ? r : *next;
}

// Turns the stored interval row into seconds. A row outside the permitted ones is replaced by the
// default row before the table is read, so a bad stored value cannot index past it. Row 16, for
// example, holds 3600 seconds, one hour.
double CircularRevolutionSeconds(int intervalRow) {
  if (intervalRow < kCircularIntervalFirstRow || intervalRow > kCircularIntervalLastRow)
    intervalRow = kCircularIntervalDefaultRow;
  return kTimeGridSeconds[intervalRow];
}

int CircularPageCount(double rangeSeconds, double revolutionSeconds) {
  // Written as "not greater than zero" so that a NaN also ends here, with one page.
  if (!(rangeSeconds > 0) || !(revolutionSeconds > 0)) return 1;
  // A started revolution takes a whole page: 150 seconds at 60 a revolution is 2.5, so 3 pages.
  const double pages = std::ceil(rangeSeconds / revolutionSeconds);
  // Checked while still a double: a huge or infinite quotient becomes the page limit instead of
  // overflowing the conversion to int.
  if (!(pages < kMaxPrintJobPages)) return kMaxPrintJobPages;
  return std::max(1, static_cast<int>(pages));
}

// The first data number that puts the middle of a..b in the middle of the revolution. With a =
// 100, b = 200, 60 seconds, interval 1, 60 points a revolution and 1000 data, n is 60, e is 180
// and the start is 120, so 120-179 is shown around 150.
int64_t CircularCentredStart(int64_t a, int64_t b, int roundSeconds, double intervalSeconds, int64_t perRevolution,
                             int64_t count) {
  // The lower limit keeps a zero interval out of the division.
  const double interval = std::max(intervalSeconds, kMinDivisionIntervalSeconds);
  const int64_t n = static_cast<int64_t>(roundSeconds / interval);
  const int64_t e = (a + b + n) / 2;
  // The upper limit first: with fewer data than a revolution it is negative, and 0 wins.
  return std::max<int64_t>(std::min(e - perRevolution, count - perRevolution), 0);
}

// Works out two ranges for a printed page: the data numbers of its whole revolution, which place
// the data on the circle, and those actually drawn. The times need only share their origin with
// dataStart. The revolution range may reach outside the data; the drawn range is cut to it.
SCircularPageRange CircularPageRange(double t0, double t1, int pageInGroup, int groupPages, double revolutionSeconds,
                                     double dataStart, double intervalSeconds, int64_t count) {
  const double interval = std::max(intervalSeconds, kMinDivisionIntervalSeconds);
  const int64_t n = static_cast<int64_t>(revolutionSeconds / interval);
  // The data number of a time, inside the data or not (the nearest, earlier one at a tie).
  const auto dataNo = [&](double t) {
    // Taking 0.5 off before rounding up gives the nearest number: 2.4 and 2.5 both become 2, and
    // 2.6 becomes 3.
    const double k = std::ceil((t - dataStart) / interval - 0.5);
    // The limits keep the value inside what int64_t can hold, as converting a larger double is
    // undefined.
    return static_cast<int64_t>(std::clamp(k, -9.0e15, 9.0e15));
  };
  SCircularPageRange r;
  if (groupPages > 1) {
    // Pages count from 1. For t0 = 0, t1 = 150, a 60-second revolution and interval 1, page 3
    // starts at 120: its revolution is 120-179 and it draws 119-150.
    const int k = std::max(pageInGroup, 1);
    const double u0 = t0 + (k - 1) * revolutionSeconds, u1 = u0 + revolutionSeconds;
    const int64_t a = dataNo(u0);
    r.revolutionFirst = a;
    r.revolutionLast = a + n - 1;
    // A later page of the group joins the line to the page before.
    r.drawFirst = k > 1 ? std::max<int64_t>(a - 1, 0) : a;
    // A page that ends before t1 draws its full revolution; the last one stops at the end of the
    // print range.
    r.drawLast = u1 < t1 ? a + n - 1 : dataNo(t1);
  } else {
    // A group on a single page ends its revolution at t1 and counts back. With t0 = 0, t1 = 40 and
    // 60 data a revolution, the revolution is -19 to 40 and 0-40 is drawn.
    const int64_t e = dataNo(t1);
    r.revolutionFirst = e - n + 1;
    r.revolutionLast = e;
    r.drawFirst = dataNo(t0);
    r.drawLast = e;
  }
  // Only data is drawn; a page past the data draws empty rings.
  r.drawFirst = std::max<int64_t>(r.drawFirst, 0);
  // With no data at all this gives -1, which the test below turns into the empty range.
  r.drawLast = std::min<int64_t>(r.drawLast, count - 1);
  // 0 to -1 is the one form of an empty range that leaves this function.
  if (r.drawFirst > r.drawLast) {
    r.drawFirst = 0;
    r.drawLast = -1;
  }
  return r;
}

CGCircularRoot::CGCircularRoot(CGCore* parent, int id, uint32_t state, HWND host, IRootHostView* view, int value)
    : CGMultiGroupPrintRoot(parent, id, state, host, view, value) {
  SetPrintHeader(1);
}

CGCircularRoot::~CGCircularRoot() {
  // The chart's lines read the root's sample channels: the chart goes first.
  DeleteChildren();
}

void CGCircularRoot::RegisterTexts() {
  RegisterText(kCircleLegendTextId, kLegendStringId, 0);
  RegisterText(kCircleTimeAxisId, 0, 1);
}

// Makes the fixed parts: the tabs and the print header. The chart is not made here but in
// BindCurrentGroup, because a document may have no group with channels yet.
void CGCircularRoot::Build() {
  RegisterTexts();
  // The callbacks belong to the waveform class, not to one area, so a local static sets them once
  // for the process. They are static functions that find their root from the area they are given.
  static const bool hooksInstalled = [] {
    CGNgCircleWaveform::SetNotifyCallbacks(&CGCircularRoot::OnAxisAreaResized, &CGCircularRoot::OnAxisSelected,
                                           &CGCircularRoot::OnChannelDisplayChanged,
                                           &CGCircularRoot::OnChannelDisplayChanged2, &CGCircularRoot::OnLegendChanged);
    return true;
  }();
  (void)hooksInstalled;
  CGDataDoc* doc = GetDataDoc();
  auto* pages = new CGSkPageFastController(this, 0, CG_STATE_ACTIVE, 0, 0, 0, 0, kCircularTabWidth, 0, kTabBack, 0);
  pages->CreateScrollButtons(1);
  pages_ = pages;
  CGGroupDataManager* groups = doc ? doc->GetGroupDataManager() : nullptr;
  const int fontSize = CGGetBaseFontSize();
  // Each group slot gets a tab even when it has no channels, so that tab index and group index
  // stay equal; BindCurrentGroup, UpdatePageTabs and OnPageChanged rely on this. Tabs of empty
  // groups are only hidden.
  for (int g = 0; g < kPrintGroupSlots; ++g) {
    const CString name = groups ? groups->GetGroupName(g) : CString();
    const CGZRGroupData* group = groups ? groups->GetGroup(g) : nullptr;
    const uint32_t shown = group && group->HasChannels() ? CG_STATE_ACTIVE : 0;
    auto* page = new CGSkTabPage(pages, 0, shown, 24, fontSize, name);
    page->SetHintText(name + u"\n" + name);
  }
  if (HWND host = GetHostWindow()) {
    RECT client{};
    if (GetClientRect(host, &client)) SetSize(client.right - client.left, client.bottom - client.top);
  }
  LayoutAll();
  const PageHandlerData data{this};
  pages->AddEventHandler(CG_EVENT_VALUE_CHANGED, &CGCircularRoot::OnPageChanged, sizeof(data), &data);
  // Must be made after the tab control: ScalePrintLayout takes the header as the sibling that
  // follows it, and PrintPageWithSettings paints the last child first.
  auto* header = new CGPrintHeader(this, 0, CG_STATE_ACTIVE, true);
  header->SetDocument(doc);
}

// Looks the chart up by its id on every call and keeps no pointer, since the chart changes its
// parent page. It is null until a group with channels has been shown, so callers must test it.
CGZRCircleWaveform* CGCircularRoot::GetWaveform() const {
  return CGCast<CGZRCircleWaveform>(const_cast<CGCircularRoot*>(this)->FindById(kCircleWaveformId));
}

// Brings the current group to the screen. There is one chart for all tabs: it is made on first
// need and from then on only moved to the tab of the current group, which keeps its parts and
// handlers.
void CGCircularRoot::BindCurrentGroup() {
  CGDataDoc* doc = GetDataDoc();
  if (!doc || !pages_) return;
  const int current = doc->GetCurrentGroupIndex();
  // Should this report a page change, OnPageChanged finds the index already current and stops
  // there.
  pages_->SetValue(current);
  CGTabPage* page = pages_->GetPage(current);
  const CGZRGroupData* group = doc->GetGroupDataManager()->GetCurrentGroup();
  if (page && group && group->HasChannels()) {
    if (CGZRCircleWaveform* area = GetWaveform()) {
      area->SetParent(page);
      area->SetState(CG_STATE_ACTIVE);
    } else {
      auto* made = new CGZRCircleWaveform(page, kCircleWaveformId, CG_STATE_ACTIVE, 0, 0, 0, 0);
      CGZRLegendList::SetLegendSheetCallback(&ToggleAllChannelsOfGroup);
      // The widths are chosen by the font size in force when the chart is made.
      made->BuildWith(GetCircularFactory(), CGFontSizeType::IsLarge() ? kCircleLegendWidthLarge : kCircleLegendWidth,
                      kCircleAxisCount, kCircleChannelCount);
      // The time axis's mode labels ("Absolute Time", "Relative Time") in the current language,
      // and the Y axes' drag cursors.
      CGCircleTrendAxis::LoadTexts();
      CGYAxis::SetDragCursors(kCircleAxisHoverCursor, kCircleAxisDragCursor, kCircleAxisDropCursor);
      // Done only for a newly made chart; repeating it for a moved one would add the cursor
      // handler a second time.
      BindChartCursor();
    }
  } else if (CGZRCircleWaveform* area = GetWaveform()) {
    // The chart waits, hidden, on the page it was on until a group with channels comes.
    area->SetState(0);
  }
  // Also run without a chart to show, as the tabs and the layout still have to follow the
  // document.
  Rebuild();
}

// Reports each move of the chart's cursors to OnCursorMoved. The screen and its cursor exist only
// when their allocation succeeded, so each is tested on the way.
void CGCircularRoot::BindChartCursor() {
  CGZRCircleWaveform* area = GetWaveform();
  CGNgCircleGraph* chart = area ? area->GetChart() : nullptr;
  CGCircleScreen* screen = chart ? chart->GetScreen() : nullptr;
  if (screen && screen->GetCursor())
    screen->GetCursor()->AddEventHandler(CG_EVENT_VALUE_CHANGED, &CGCircularRoot::OnCursorMoved);
}

// Reads the window title and each tab's name, hint and visibility from the document again. A group
// that gained or lost its channels shows or hides its tab here without the tab being made anew.
void CGCircularRoot::UpdatePageTabs() {
  CGDataDoc* doc = GetDataDoc();
  if (!doc || !pages_) return;
  doc->GetCircularWindowTitle(title_);
  CGGroupDataManager* groups = doc->GetGroupDataManager();
  for (int g = 0; g < kPrintGroupSlots; ++g) {
    CGTabPage* page = pages_->GetPage(g);
    if (!page) continue;
    const CGZRGroupData* group = groups->GetGroup(g);
    page->SetState(group && group->HasChannels() ? CG_STATE_ACTIVE : 0);
    const CString name = groups->GetGroupName(g);
    page->SetText(name);
    page->SetHintText(name + u"\n" + name);
  }
}

// The full refresh after a change of group or contents. The document's values come first, then the
// font sizes, which alter the thickness of bars and tabs, and the layout last, since it needs
// both.
void CGCircularRoot::Rebuild() {
  UpdatePageTabs();
  ApplyDocumentToWaveform();
  // Calls the base class directly: this class's own OnNotify answers the same code with Rebuild
  // and would recurse without end.
  CGMultiGroupPrintRoot::OnNotify(kNotifyGroupContents, nullptr);
  ApplyFontSizeMode();
  ApplyUiFontToTree(this);
  LayoutAll();
  Redraw();
}

// The width comes from the one stored with the group and the number of displayed channels, and is
// 0 without a group. The full pass and the zoom mode change both use it, so they agree.
int CGCircularRoot::GetYAxisAreaWidth() const {
  const CGDataDoc* doc = GetDataDoc();
  const CGZRGroupData* group = doc ? doc->GetGroupDataManager()->GetCurrentGroup() : nullptr;
  if (!group) return 0;
  return ChooseYAxisAreaWidth(group->GetYAxisAreaWidth(), group->GetDisplayedCount());
}

// Hands the whole state of the document to the chart: channels, axes, colours, grids, cursors and
// data range. It does nothing while the chart is hidden; BindCurrentGroup makes the chart visible
// before its Rebuild, so nothing is missed when a group comes back.
void CGCircularRoot::ApplyDocumentToWaveform() {
  CGZRCircleWaveform* area = GetWaveform();
  CGDataDoc* doc = GetDataDoc();
  if (!area || !doc || !(area->GetState() & CG_STATE_VISIBLE)) return;
  CGZRGroupData* group = doc->GetGroupDataManager()->GetCurrentGroup();
  CGNgCircleGraph* chart = area->GetChart();
  if (!group || !chart) return;
  CDisplayParamManager& params = doc->GetDisplayParams();
  const int groupIndex = doc->GetCurrentGroupIndex();
  // 1. The group's channels.
  int count = 0;
  const auto& channels = group->CollectValidChannels(count);
  // Cleared first, so that a smaller group leaves no channel of the previous one behind in the
  // tail.
  bound_.fill(nullptr);
  count = std::clamp(count, 0, kCircleChannelCount);
  for (int i = 0; i < count; ++i) bound_[static_cast<size_t>(i)] = channels[static_cast<size_t>(i)];
  area->BindChannels(count, bound_.data());
  // 2-4. Axis area, marks, colours.
  area->SetYAxisAreaWidth(GetYAxisAreaWidth());
  area->SetMarkList(&doc->GetEditMarkManager());
  area->SetBackColor(params.UpdateStyleColour());
  area->SetForeColor(params.GetForegroundColour());
  // 5-7. Time axis mode, zone, data kind.
  const STimeAxisParam& timeAxis = params.GetTimeAxisParam();
  area->SetRelativeTime(timeAxis.IsAbsoluteTime() ? CG_TIME_ABSOLUTE : CG_TIME_RELATIVE);
  TIME_ZONE_INFORMATION zone{};
  doc->GetTimeZoneInformation(zone);
  chart->SetTimeZone(zone);
  // The second bit wins over the first: codes 0, 1, 2 and 3 give 0, 1, 2 and 2.
  area->SetTimeAxisValue((doc->GetFileKindCode() & 2) ? 2 : static_cast<int>(doc->GetFileKindCode() & 1));
  // 8. Channels: settings first, then both lists; each display slot draws its place's channel.
  std::array<SGroupPlaceState, kPlaceCount> states{};
  std::array<SGroupChannelRecord, kPlaceCount> settings{};
  int stateCount = 0, settingCount = 0;
  group->GetChannelInfoLists(kPlaceCount, states.data(), stateCount, kPlaceCount, settings.data(), settingCount);
  area->SetChannels(stateCount, states.data(), settingCount, settings.data());
  SYAxisParam& yAxis = params.GetYAxisParam();
  area->SetHighlight(yAxis.GetChannelNameMode());
  for (int i = 0; i < stateCount && i < kPlaceCount && i < kCircleChannelCount; ++i) {
    const SGroupPlaceState& s = states[static_cast<size_t>(i)];
    // The slot number i is the place in the display, while rank is the channel's position in the
    // group's list; reordering the display changes only the second. A rank outside the list leaves
    // the slot without a line.
    const int rank = s.channelArrayIndex;
    const CGNgChannelAdapter* source = rank >= 0 && rank < count ? channels[static_cast<size_t>(rank)] : nullptr;
    // Made on first use and then kept by the root; a later group binds the same object again. The
    // chart holds plain pointers to them, which is why the destructor removes the chart first.
    std::unique_ptr<CCircleSampleChannel>& samples = samples_[static_cast<size_t>(i)];
    if (!samples) samples = std::make_unique<CCircleSampleChannel>();
    samples->Bind(source);
    // A slot without a channel is given null rather than an unbound sample channel, so that
    // neither a line nor an alarm ring is set up for it.
    CGChannel* line = source ? samples.get() : nullptr;
    chart->SetChannelData(i, line);
    chart->SetChannelColor(i, s.colour);
    area->SetChannelAlarms(i, line);
  }
  // Slots past the current group would otherwise go on drawing the lines of a larger group shown
  // before.
  for (int i = std::max(stateCount, 0); i < kCircleChannelCount; ++i) chart->SetChannelData(i, nullptr);
  // 9. The selected axis.
  int32_t storedAxis = 0, storedChannel = 0;
  yAxis.GetGroupAxis(groupIndex, storedAxis, storedChannel);
  // The stored channel may no longer be displayed. The one found instead is written back, and the
  // document is marked as modified only when it differs from the stored one.
  const int select = FindFirstShownChannel(storedChannel, stateCount, states.data());
  if (select != storedChannel) {
    yAxis.SetGroupAxis(groupIndex, storedAxis, select);
    doc->SetModifiedFlag(true);
  }
  area->SetSelection(-1, select);
  // 10. The display values.
  area->SetDisplayKind(yAxis.GetZoomMode());
  if (CGNgYAxisScrlMgr* strip = area->GetYAxisScrollManager()) strip->SetScaleMode(yAxis.GetScaleIntervalMode());
  area->SetRevolutionSeconds(params.GetRoundScale());
  area->ShowScreenOverlay(true);
  // A recording of min/max pairs has no single value a sample: its lines would read no data at
  // every sample and draw nothing. Such a chart draws the band between each minimum and maximum,
  // as the trend graph does.
  bool minMax = false;
  for (int i = 0; i < count && !minMax; ++i)
    minMax = channels[static_cast<size_t>(i)] && channels[static_cast<size_t>(i)]->GetDataKind() == kNgDataKindMinMax;
  // One min/max channel is enough to switch the mode of the whole chart.
  area->SetDisplayMode(minMax ? 2 : 1);
  ApplyAlarmDisplay();
  const SLegendParam& legend = params.GetLegendParam();
  area->ShowLegend(legend.GetShowLegend(), 0, 0);
  area->SetLegendMode(legend.GetLegendMode());
  area->SetSampleInterval(doc->GetSamplingIntervalForDivision());
  area->ShowCursor(true);
  area->SetGridDensity(yAxis.GetGridDensity());
  area->SetTimeGridShown(timeAxis.GetTAxisGridShow());
  area->SetTimeGridDensity(timeAxis.GetTAxisGridDensity());
  const SCursorParam& cursor = params.GetCursorParam();
  area->SetCursorIndexes(cursor.GetCursorA(), cursor.GetCursorB());
  area->SetLabelMode(params.GetTwoValueMode());
  area->SetScreenMode(params.GetWaveThickness(), 0, 0);
  // 11. The data range.
  area->SetTimeOrigin(doc->GetStartTime(), 0);
  const int64_t total = doc->GetDataCount();
  // The point count must be set before the scroll range is worked out from it, and the scroll bar
  // follows last. SetPointCount takes an int, so a longer recording is limited to INT32_MAX.
  if (CGCircleScreen* screen = chart->GetScreen()) {
    screen->SetPointCount(static_cast<int>(std::min<int64_t>(total, INT32_MAX)));
    screen->UpdateScrollRange();
  }
  chart->UpdateScrollBar();
}

// A lighter pass than Rebuild for a change in how channels are named: it renews the channel
// settings and the name mode and leaves lines, range and selection alone. The caller lays the
// chart out afterwards.
void CGCircularRoot::ApplyChannelNames() {
  CGZRCircleWaveform* area = GetWaveform();
  CGDataDoc* doc = GetDataDoc();
  CGZRGroupData* group = doc ? doc->GetGroupDataManager()->GetCurrentGroup() : nullptr;
  if (!area || !group) return;
  std::array<SGroupPlaceState, kPlaceCount> states{};
  std::array<SGroupChannelRecord, kPlaceCount> settings{};
  int stateCount = 0, settingCount = 0;
  group->GetChannelInfoLists(kPlaceCount, states.data(), stateCount, kPlaceCount, settings.data(), settingCount);
  area->SetChannelValues(settingCount, settings.data());
  area->SetHighlight(doc->GetDisplayParams().GetYAxisParam().GetChannelNameMode());
}

// Passes on only the position and visibility of the alarms. Laying out and redrawing stay with the
// caller, because the full pass does both once at its end.
void CGCircularRoot::ApplyAlarmDisplay() {
  CGZRCircleWaveform* area = GetWaveform();
  CGDataDoc* doc = GetDataDoc();
  if (!area || !doc) return;
  const CDisplayParamManager& params = doc->GetDisplayParams();
  area->SetAlarmPosition(params.GetCircleAlarmPosition());
  area->ShowAlarms(params.GetShowAlarm());
}

// Sizes the tabs, splitter, axis zoom bars and scroll bars for the Normal or a larger font. Only
// one dimension of each bar is changed; the other belongs to the layout, so a layout has to
// follow.
void CGCircularRoot::ApplyFontSizeMode() {
  const bool large = !CGFontSizeType::IsNormal();
  const int size = CGFontSizeType::GetFontSize(CZrLocalizationData::GetUiFontClass());
  // The base size is set before the tree's own, as elements made later take their size from it.
  CGSetBaseFontSize(size);
  SetFontSize(size);
  if (pages_) pages_->SetFixedTabWidth(large ? 2 * kCircularTabWidth : kCircularTabWidth);
  CGZRCircleWaveform* area = GetWaveform();
  if (!area) return;
  if (CGSkHSplitter* splitter = area->GetSplitter()) splitter->SetSize(large ? 10 : 5, splitter->GetHeight());
  if (CGNgYAxisScrlMgr* strip = area->GetYAxisScrollManager()) strip->SetBarThickness(large ? 32 : 16);
  if (CGNgYAxisManager* axes = area->GetYAxisManager()) {
    for (int i = 0; i < axes->GetAxisCount(); ++i) {
      CGNgYAxis* axis = axes->GetAxis(i);
      if (CGNgZoom* zoom = axis ? axis->GetZoom() : nullptr) zoom->SetSize(large ? 48 : 24, zoom->GetHeight());
    }
  }
  if (CGNgCircleGraph* chart = area->GetChart(); chart && chart->GetScrollBar()) {
    CGScrollBar* bar = chart->GetScrollBar();
    bar->SetSize(bar->GetWidth(), large ? 32 : 16);
  }
}

// Shows the document's two cursors and turns the chart so that their range is centred. The code
// says which cursor moved: CentreRange is told whether it was B. Callers that only want the view
// centred again pass the code of B.
void CGCircularRoot::ApplyCursors(int code) {
  CGZRCircleWaveform* area = GetWaveform();
  CGDataDoc* doc = GetDataDoc();
  if (!area || !doc) return;
  const SCursorParam& cursor = doc->GetDisplayParams().GetCursorParam();
  const int64_t a = cursor.GetCursorA(), b = cursor.GetCursorB();
  area->SetCursorIndexes(a, b);
  // -1 marks a cursor that is not set. With both unset the chart keeps its position and is only
  // laid out again.
  if (a != -1 || b != -1) {
    int64_t start = 0;
    area->CentreRange(a, b, code == kNotifyCursorsB, start);
    area->SetFirstIndex(std::max<int64_t>(start, 0));
  }
  RelayoutChart();
}

void CGCircularRoot::RelayoutChart() {
  if (CGZRCircleWaveform* area = GetWaveform()) {
    area->LayoutAll();
    area->Redraw();
  }
}

// Tells the document's graph windows about a setting they share with the circular chart. It sends
// nothing when no graph root class is registered.
void CGCircularRoot::NotifyGraphRoots(int code) {
  CGDataDoc* doc = GetDataDoc();
  if (!doc) return;
  if (const CGClassDesc* graph = GetViewRootClass(EViewRoot::kGraph)) doc->NotifyKind(graph, code, nullptr);
}

// ---- Report handlers

void CGCircularRoot::OnPageChanged(CGPrimitive*, int, void* data) {
  CGCircularRoot* root = static_cast<PageHandlerData*>(data)->root;
  CGDataDoc* doc = root->GetDataDoc();
  if (!doc || !root->pages_) return;
  const int index = root->pages_->GetCurrentIndex();
  // Stops the echo when BindCurrentGroup selects the tab of a group that is already current, and
  // keeps the document unmodified.
  if (index == doc->GetCurrentGroupIndex()) return;
  doc->GetGroupDataManager()->SetCurrentGroupIndex(index);
  // The chart is not moved here: this root receives the notification too and moves it in
  // BindCurrentGroup. The index must be stored before, because that method reads it.
  doc->Notify(kNotifyGroupChanged, nullptr);
  doc->SetModifiedFlag(true);
}

// Stores the cursor positions of the chart in the document and then tells the other windows, which
// read them from there. Their ApplyCursors takes both positions whichever code arrives.
void CGCircularRoot::OnCursorMoved(CGPrimitive* cursor, int, void*) {
  CGCircularRoot* root = RootOf(cursor);
  CGDataDoc* doc = root ? root->GetDataDoc() : nullptr;
  CGZRCircleWaveform* area = root ? root->GetWaveform() : nullptr;
  if (!doc || !area) return;
  int64_t a = -1, b = -1;
  area->GetCursorIndexes(a, b);
  SCursorParam& stored = doc->GetDisplayParams().GetCursorParam();
  int code = 0;
  if (a != stored.GetCursorA()) {
    stored.SetCursorA(a);
    code = kNotifyCursorsA;
  }
  if (b != stored.GetCursorB()) {
    stored.SetCursorB(b);
    // When both cursors moved, the code of B replaces that of A.
    code = kNotifyCursorsB;
  }
  doc->SetModifiedFlag(true);
  NotifyOtherWindows(*doc, *root, code);
}

// The user dragged the border of the Y-axis area. An unchanged width ends the handler before the
// document is marked as modified or any window is told.
void CGCircularRoot::OnAxisAreaResized(CGNgCircleWaveform* area, int, int, int) {
  CGCircularRoot* root = RootOf(area);
  CGDataDoc* doc = root ? root->GetDataDoc() : nullptr;
  CGZRGroupData* group = doc ? doc->GetGroupDataManager()->GetCurrentGroup() : nullptr;
  if (!group) return;
  const int width = static_cast<int>(area->GetYAxisAreaWidth());
  if (width == group->GetYAxisAreaWidth()) return;
  group->SetYAxisAreaWidth(width);
  doc->SetModifiedFlag(true);
  root->RelayoutChart();
  root->NotifyGraphRoots(kNotifyYAxisAreaWidth);
}

// Keeps the selection per group, so each group returns with its own axis. It is stored before the
// other windows are told, since they look the channel up in the document.
void CGCircularRoot::OnAxisSelected(CGNgCircleWaveform* area, int, int, int) {
  CGCircularRoot* root = RootOf(area);
  CGDataDoc* doc = root ? root->GetDataDoc() : nullptr;
  if (!doc) return;
  int axis = 0, channel = 0;
  area->GetSelection(&axis, &channel);
  doc->GetDisplayParams().GetYAxisParam().SetGroupAxis(doc->GetCurrentGroupIndex(), axis, channel);
  root->RelayoutChart();
  doc->SetModifiedFlag(true);
  NotifyOtherWindows(*doc, *root, kNotifySelection);
}

namespace {

// The way back from chart to document: reads the selection, the display order and the axis
// settings from the area and writes them to the current group. ApplyDocumentToWaveform reads the
// same data in the other direction.
void StoreChannelLists(CGDataDoc& doc, CGNgCircleWaveform& area) {
  CGZRGroupData* group = doc.GetGroupDataManager()->GetCurrentGroup();
  if (!group) return;
  int axis = 0, channel = 0;
  area.GetSelection(&axis, &channel);
  doc.GetDisplayParams().GetYAxisParam().SetGroupAxis(doc.GetCurrentGroupIndex(), axis, channel);
  std::array<SGroupPlaceState, kPlaceCount> states = UnfilledPlaceStates();
  std::array<SGroupChannelRecord, kPlaceCount> settings{};
  // The answered count is limited to the array size and then used for both lists, so they are
  // stored with equal length.
  const int n = std::clamp(area.GetChannelStates(kPlaceCount, states.data()), 0, kPlaceCount);
  area.GetAxisSettings(n, settings.data());
  group->SetChannelInfoLists(n, states.data(), n, settings.data());
}

// The shared part of the two handlers below, which differ only in the code sent to other windows.
// The lists are stored first, because the receivers rebuild from the document.
void ReportChannelDisplay(CGNgCircleWaveform* area, int code) {
  CGCircularRoot* root = RootOf(area);
  CGDataDoc* doc = root ? root->GetDataDoc() : nullptr;
  if (!doc) return;
  StoreChannelLists(*doc, *area);
  NotifyOtherWindows(*doc, *root, code);
  NotifySuperimposedDocument(doc, kNotifyGroupContents);
  doc->SetModifiedFlag(true);
}

}  // namespace

void CGCircularRoot::OnChannelDisplayChanged(CGNgCircleWaveform* area, int, int, int) {
  ReportChannelDisplay(area, kNotifyGroupContents);
}

void CGCircularRoot::OnChannelDisplayChanged2(CGNgCircleWaveform* area, int, int, int) {
  ReportChannelDisplay(area, kNotifyChannelLists);
}

// Both kinds end in a notice to the graph windows, as the legend mode and the axis order are kept
// in the document they share.
void CGCircularRoot::OnLegendChanged(CGNgCircleWaveform* area, int kind, int, int) {
  CGCircularRoot* root = RootOf(area);
  CGDataDoc* doc = root ? root->GetDataDoc() : nullptr;
  if (!doc) return;
  // Kind 0: the legend list changed its mode; any other: the axes' order changed.
  if (kind == 0) {
    doc->GetDisplayParams().GetLegendParam().SetLegendMode(area->GetListMode());
    doc->SetModifiedFlag(true);
  } else {
    root->StoreChannelDisplay();
  }
  root->NotifyGraphRoots(kNotifyGroupContents);
}

// Saves what the user arranged in the chart: the channel lists and selection, the legend mode and
// the axis area width. It only stores; telling other windows is up to the caller.
void CGCircularRoot::StoreChannelDisplay() {
  CGZRCircleWaveform* area = GetWaveform();
  CGDataDoc* doc = GetDataDoc();
  if (!area || !doc) return;
  StoreChannelLists(*doc, *area);
  doc->GetDisplayParams().GetLegendParam().SetLegendMode(area->GetListMode());
  if (CGZRGroupData* group = doc->GetGroupDataManager()->GetCurrentGroup())
    group->SetYAxisAreaWidth(static_cast<int>(area->GetYAxisAreaWidth()));
  doc->SetModifiedFlag(true);
}

// ---- Notifications

void CGCircularRoot::OnNotify(int code, void* data) {
  CGZRCircleWaveform* area = GetWaveform();
  CGDataDoc* doc = GetDataDoc();
  const bool ready = area && doc && (area->GetState() & CG_STATE_VISIBLE);
  switch (code) {
    case kNotifyGroupContents: Rebuild(); return;
    case kNotifyCursorsA:
    case kNotifyCursorsB: ApplyCursors(code); return;
    case kNotifyGroupChanged: BindCurrentGroup(); return;
    default: break;
  }
  // Without a visible chart a value need not be applied, since Rebuild reads the document again
  // when the chart returns. Only redrawing is done here, the two scale codes are dropped, and the
  // rest goes to the base class.
  if (!ready) {
    if (code == kNotifyRedraw || code == kNotifyRelayout) Redraw();
    else if (code != 2 && code != kNotifyYAxisScaleInterval) CGMultiGroupPrintRoot::OnNotify(code, data);
    return;
  }
  CDisplayParamManager& params = doc->GetDisplayParams();
  switch (code) {
    case 2:
    case kNotifyYAxisScaleInterval:
      if (CGNgYAxisScrlMgr* strip = area->GetYAxisScrollManager())
        strip->SetScaleMode(params.GetYAxisParam().GetScaleIntervalMode());
      RelayoutChart();
      return;
    case kNotifyChannelNameChannel:
    case kNotifyChannelNameTagComment:
    case kNotifyChannelNameTagNo: ApplyChannelNames(); RelayoutChart(); return;
    case kNotifyShowAlarm:
      ApplyAlarmDisplay();
      area->LayoutAll();
      RedrawPrimitive(area);
      return;
    case kNotifySelection: {
      int32_t axis = 0, channel = 0;
      params.GetYAxisParam().GetGroupAxis(doc->GetCurrentGroupIndex(), axis, channel);
      // Only the channel is passed on; the axis read along with it is not used.
      area->SetSelection(-1, channel);
      RelayoutChart();
      return;
    }
    case 15:
      LayoutAll();
      Redraw();
      return;
    case 16:
      area->SetRelativeTime(params.GetTimeAxisParam().IsAbsoluteTime() ? CG_TIME_ABSOLUTE : CG_TIME_RELATIVE);
      RelayoutChart();
      return;
    case kNotifyStyle:
      // The base class receives 19 here, not the code that came in.
      CGMultiGroupPrintRoot::OnNotify(19, data);
      area->SetBackColor(params.UpdateStyleColour());
      area->SetForeColor(params.GetForegroundColour());
      Redraw();
      return;
    case kNotifyRedraw:
    case kNotifyRelayout: Redraw(); return;
    case kNotifyLegend:
      area->ShowLegend(params.GetLegendParam().GetShowLegend(), 0, 0);
      area->SetLegendMode(params.GetLegendParam().GetLegendMode());
      RelayoutChart();
      return;
    case kNotifyGrids:
      area->SetGridDensity(params.GetYAxisParam().GetGridDensity());
      area->SetTimeGridDensity(params.GetTimeAxisParam().GetTAxisGridDensity());
      RelayoutChart();
      return;
    case kNotifyYAxisAreaWidth: {
      const CGZRGroupData* group = doc->GetGroupDataManager()->GetCurrentGroup();
      // The same width is not set again; the chart is laid out in either case.
      if (group && group->GetYAxisAreaWidth() != area->GetYAxisAreaWidth())
        area->SetYAxisAreaWidth(group->GetYAxisAreaWidth());
      RelayoutChart();
      return;
    }
    case kNotifyWaveThickness:
      area->SetScreenMode(params.GetWaveThickness(), 0, 0);
      RelayoutChart();
      return;
    case kNotifyYAxisZoomMode:
      area->SetDisplayKind(params.GetYAxisParam().GetZoomMode());
      area->SetYAxisAreaWidth(GetYAxisAreaWidth());
      RelayoutChart();
      return;
    case kNotifyTwoValue:
      area->SetLabelMode(params.GetTwoValueMode());
      RelayoutChart();
      return;
    case kNotifyLanguage:
      // The font class depends on the language, so after the texts the sizes are worked out again
      // and the font is given to the whole tree, in the same order as in Rebuild.
      ApplyOwnTexts();
      ApplyFontSizeMode();
      ApplyUiFontToTree(this);
      Redraw();
      return;
    case kNotifyTimeZone:
      // A document that does not use the file's time zone keeps the chart's zone; the labels are
      // still laid out again.
      if (doc->UsesFileTimeZone()) {
        TIME_ZONE_INFORMATION zone{};
        doc->GetTimeZoneInformation(zone);
        if (CGNgCircleGraph* chart = area->GetChart()) chart->SetTimeZone(zone);
      }
      RelayoutChart();
      return;
    case kNotifyTimeGridShown:
      area->SetTimeGridShown(params.GetTimeAxisParam().GetTAxisGridShow());
      area->Redraw();
      return;
    case 326:
    case 327: ShowInPlaceControls(); return;
    default: CGMultiGroupPrintRoot::OnNotify(code, data); return;
  }
}

void CGCircularRoot::OnSize(UINT type, int cx, int cy) {
  CGMultiGroupPrintRoot::OnSize(type, cx, cy);
  SetSize(cx, cy);
  LayoutAll();
}

void CGCircularRoot::Copy() {
  ShowInPlaceControls();
  Redraw();
  CopyToClipboard();
}

// ---- Commands

void CGCircularRoot::SetRoundScale(int seconds) {
  CGDataDoc* doc = GetDataDoc();
  if (!doc) return;
  CDisplayParamManager& params = doc->GetDisplayParams();
  params.SetRoundScale(seconds);
  doc->SetModifiedFlag(true);
  CGZRCircleWaveform* area = GetWaveform();
  CGNgCircleGraph* chart = area ? area->GetChart() : nullptr;
  if (!chart) return;
  area->SetRevolutionSeconds(seconds);
  // The axis is asked for its visible range and points per revolution only after the new length
  // has been set and laid out.
  LayoutAll();
  const SCursorParam& cursor = params.GetCursorParam();
  int64_t a = cursor.GetCursorA(), b = cursor.GetCursorB();
  const int64_t count = chart->GetScreen() ? chart->GetScreen()->GetScrollCount() : 0;
  if (a < 0 || b < 0) {
    int64_t first = 0, last = 0;
    if (CGCircleTrendAxis* axis = chart->GetTimeAxis()) axis->GetVisibleIndexRange(first, last);
    a = first;
    // The visible range can run past the recording when it is shorter than a revolution; the end
    // is limited to the last data number so that the centre falls on data.
    b = std::min(last, count - 1);
  }
  const int64_t perRevolution = chart->GetTimeAxis() ? chart->GetTimeAxis()->GetPointsPerRevolution() : 1;
  area->SetFirstIndex(
      CircularCentredStart(a, b, seconds, doc->GetSamplingIntervalForDivision(), perRevolution, count));
  // The first layout served the calculation; this one places the chart at its new start.
  LayoutAll();
  Redraw();
}

bool CGCircularRoot::IsRoundScale(int seconds) const {
  const CGDataDoc* doc = GetDataDoc();
  return doc && doc->GetDisplayParams().GetRoundScale() == seconds;
}

// The limit itself is excluded, so at that value the command is off and ZoomIn does nothing.
bool CGCircularRoot::CanZoomIn() const {
  const CGDataDoc* doc = GetDataDoc();
  return doc && doc->GetDisplayParams().GetRoundScale() > kRoundScaleZoomInLimit;
}

bool CGCircularRoot::CanZoomOut() const {
  const CGDataDoc* doc = GetDataDoc();
  return doc && doc->GetDisplayParams().GetRoundScale() < kRoundScaleZoomOutLimit;
}

void CGCircularRoot::ZoomIn() {
  if (!CanZoomIn()) return;
  // The document needs no test here: CanZoomIn answers false without one. ZoomOut relies on
  // CanZoomOut in the same way.
  SetRoundScale(RoundScaleZoomIn(GetDataDoc()->GetDisplayParams().GetRoundScale()));
}

void CGCircularRoot::ZoomOut() {
  if (!CanZoomOut()) return;
  SetRoundScale(RoundScaleZoomOut(GetDataDoc()->GetDisplayParams().GetRoundScale()));
}

// Stores the new state first and then applies it directly to this chart; the graph windows are
// told last and read it from the document.
void CGCircularRoot::ToggleLegend() {
  CGDataDoc* doc = GetDataDoc();
  if (!doc) return;
  SLegendParam& legend = doc->GetDisplayParams().GetLegendParam();
  legend.SetShowLegend(!legend.GetShowLegend());
  doc->SetModifiedFlag(true);
  if (CGZRCircleWaveform* area = GetWaveform()) {
    area->ShowLegend(legend.GetShowLegend(), 0, 0);
    RelayoutChart();
  }
  NotifyGraphRoots(kNotifyLegend);
}

void CGCircularRoot::SetLegendMode(int mode) {
  CGDataDoc* doc = GetDataDoc();
  if (!doc) return;
  SLegendParam& legend = doc->GetDisplayParams().GetLegendParam();
  // Choosing the current mode again ends here, so it does not mark the document as modified.
  if (legend.GetLegendMode() == mode) return;
  legend.SetLegendMode(mode);
  doc->SetModifiedFlag(true);
  if (CGZRCircleWaveform* area = GetWaveform()) {
    area->SetLegendMode(mode);
    area->RefreshLegend();
  }
  NotifyGraphRoots(kNotifyLegend);
}

// Updates its own chart through OnNotify, so that the command and a notification from another
// window take the same path. With no visible chart the stored value is applied at the next
// Rebuild.
void CGCircularRoot::ToggleTimeGrid() {
  CGDataDoc* doc = GetDataDoc();
  if (!doc) return;
  STimeAxisParam& timeAxis = doc->GetDisplayParams().GetTimeAxisParam();
  timeAxis.SetTAxisGridShow(!timeAxis.GetTAxisGridShow());
  doc->SetModifiedFlag(true);
  OnNotify(kNotifyTimeGridShown, nullptr);
  NotifyGraphRoots(kNotifyTimeGridShown);
}

bool CGCircularRoot::IsTimeGridShown() const {
  const CGDataDoc* doc = GetDataDoc();
  return doc && doc->GetDisplayParams().GetTimeAxisParam().GetTAxisGridShow() != 0;
}

void CGCircularRoot::SetTimeGridDensity(int density) {
  CGDataDoc* doc = GetDataDoc();
  if (!doc) return;
  doc->GetDisplayParams().GetTimeAxisParam().SetTAxisGridDensity(density);
  doc->SetModifiedFlag(true);
  OnNotify(kNotifyGrids, nullptr);
  NotifyGraphRoots(kNotifyGrids);
}

int CGCircularRoot::GetTimeGridDensity() const {
  const CGDataDoc* doc = GetDataDoc();
  return doc ? doc->GetDisplayParams().GetTimeAxisParam().GetTAxisGridDensity() : 0;
}

void CGCircularRoot::SetWaveThickness(int thickness) {
  CGDataDoc* doc = GetDataDoc();
  if (!doc || doc->GetDisplayParams().GetWaveThickness() == thickness) return;
  doc->GetDisplayParams().SetWaveThickness(thickness);
  doc->SetModifiedFlag(true);
  if (CGZRCircleWaveform* area = GetWaveform()) {
    area->SetScreenMode(thickness, 0, 0);
    RelayoutChart();
  }
  NotifyGraphRoots(kNotifyWaveThickness);
}

// Applies the position to this chart only and sends no notification to the graph windows.
void CGCircularRoot::SetAlarmPosition(int position) {
  CGDataDoc* doc = GetDataDoc();
  if (!doc || doc->GetDisplayParams().GetCircleAlarmPosition() == position) return;
  doc->GetDisplayParams().SetCircleAlarmPosition(position);
  doc->SetModifiedFlag(true);
  if (CGZRCircleWaveform* area = GetWaveform()) {
    ApplyAlarmDisplay();
    area->LayoutAll();
    RedrawPrimitive(area);
  }
}

int CGCircularRoot::GetAlarmPosition() const {
  const CGDataDoc* doc = GetDataDoc();
  return doc ? doc->GetDisplayParams().GetCircleAlarmPosition() : 0;
}

bool CGCircularRoot::IsAlarmShown() const {
  const CGDataDoc* doc = GetDataDoc();
  return doc && doc->GetDisplayParams().GetShowAlarm() != 0;
}

void CGCircularRoot::SetYGridDensity(int density) {
  CGDataDoc* doc = GetDataDoc();
  if (!doc) return;
  SYAxisParam& yAxis = doc->GetDisplayParams().GetYAxisParam();
  CGZRCircleWaveform* area = GetWaveform();
  // Stored only when the chart's scale takes it: it refuses the density it already has.
  if (!area || yAxis.GetGridDensity() == density) return;
  area->SetGridDensity(density);
  yAxis.SetGridDensity(density);
  doc->SetModifiedFlag(true);
  // Runs the same update as a notification from another window, which also sets the time grid
  // density again and lays the chart out.
  OnNotify(kNotifyGrids, nullptr);
  NotifyGraphRoots(kNotifyGrids);
}

int CGCircularRoot::GetYGridDensity() const {
  const CGDataDoc* doc = GetDataDoc();
  return doc ? doc->GetDisplayParams().GetYAxisParam().GetGridDensity() : 0;
}

void CGCircularRoot::SetYZoomMode(int mode) {
  CGDataDoc* doc = GetDataDoc();
  if (!doc) return;
  doc->GetDisplayParams().GetYAxisParam().SetZoomMode(mode);
  doc->SetModifiedFlag(true);
  if (CGZRCircleWaveform* area = GetWaveform()) {
    area->SetDisplayKind(mode);
    // The axis area width is set after the display kind, as OnNotify does for the same change.
    area->SetYAxisAreaWidth(GetYAxisAreaWidth());
    RelayoutChart();
  }
  NotifyGraphRoots(kNotifyYAxisZoomMode);
}

int CGCircularRoot::GetYZoomMode() const {
  const CGDataDoc* doc = GetDataDoc();
  return doc ? doc->GetDisplayParams().GetYAxisParam().GetZoomMode() : 0;
}

void CGCircularRoot::SetScaleIntervalMode(int mode) {
  CGDataDoc* doc = GetDataDoc();
  if (!doc) return;
  doc->GetDisplayParams().GetYAxisParam().SetScaleIntervalMode(mode);
  doc->SetModifiedFlag(true);
  OnNotify(kNotifyYAxisScaleInterval, nullptr);
  NotifyGraphRoots(kNotifyYAxisScaleInterval);
}

int CGCircularRoot::GetScaleIntervalMode() const {
  const CGDataDoc* doc = GetDataDoc();
  return doc ? doc->GetDisplayParams().GetYAxisParam().GetScaleIntervalMode() : 0;
}

bool CGCircularRoot::HasChannels() const {
  const CGDataDoc* doc = GetDataDoc();
  const CGZRGroupData* group = doc ? doc->GetGroupDataManager()->GetCurrentGroup() : nullptr;
  return group && group->HasChannels();
}

// ---- Printing

int CGCircularRoot::GetPageCount(CDC*) {
  CGDataDoc* doc = GetDataDoc();
  if (!doc) return 1;
  SPreciseTime t0, t1;
  doc->GetPrintRangeTimes(t0, t1);
  if (PreciseTimeEqual(t0, t1)) return 1;
  return CircularPageCount(Seconds(t1) - Seconds(t0),
                           CircularRevolutionSeconds(doc->GetPrintParam().GetCircularInterval()));
}

// Prepares a print job. The current group and the revolution of the screen are saved first,
// because the pages replace both; EndPrint must follow to bring them back.
void CGCircularRoot::Print(CDC* dc, CPrintInfo* info) {
  SaveCurrentGroup();
  CGZRCircleWaveform* area = GetWaveform();
  savedRoundScale_ = area ? area->GetRevolutionSeconds() : 0;
  CGSetPrintScale(GetPrintScale(dc));
  const int w = dc ? dc->GetDeviceCaps(HORZRES) : 0, h = dc ? dc->GetDeviceCaps(VERTRES) : 0;
  // The margin is half an inch, at the resolution of the horizontal axis in portrait and the
  // vertical one in landscape. At 600 dots an inch m is 300, so a sheet 4960 wide prints from 300
  // to 4660.
  const int inch = dc ? dc->GetDeviceCaps(w < h ? LOGPIXELSX : LOGPIXELSY) : 0;
  const int m = inch / 2;
  if (auto* header = CGCast<CGPrintHeader>(FindChildByClass(&CGPrintHeader::kClassDesc)))
    header->SetPrintResolution(dc ? dc->GetDeviceCaps(LOGPIXELSY) : 0);
  // The larger of the two values keeps the right and bottom edges from falling before the margin
  // on a tiny or missing device.
  SetPrintRect(CGRect64{m, m, std::max(m, w - m), std::max(m, h - m)});
  SetPageNumberRect(RECT{m, m, w - m, m + CGGetBaseFontSize() * CGGetPrintScale()});
  LayoutForPrint(dc);
  CGSetPrintScale(GetPrintScale(dc));
  // Counted last, and at least 1, so that an empty job still has a page.
  if (info) info->SetMaxPage(static_cast<uint32_t>(std::max(1, GetTotalPageCount(dc))));
}

// Undoes Print or BeginPrintWithSettings. The group returns first, so that the saved revolution
// and the cursors are applied to the chart of the group on screen.
void CGCircularRoot::EndPrint() {
  RestoreCurrentGroup();
  if (CGZRCircleWaveform* area = GetWaveform()) area->SetRevolutionSeconds(savedRoundScale_);
  // The screen's revolution around the cursors again.
  ApplyCursors(kNotifyCursorsB);
}

// Pixels and millimetres of the page width together give the device's resolution for the line
// width. Without a device both are 0.
int CGCircularRoot::GetPrintLineWidth(CDC* dc, int code) {
  const int horzRes = dc ? dc->GetDeviceCaps(HORZRES) : 0, horzSize = dc ? dc->GetDeviceCaps(HORZSIZE) : 0;
  return PrintLineWidthPixels(code, false, 0, horzRes, horzSize);
}

// Puts the print settings for revolution, grid, line width, columns and colours on the chart.
// ApplyDocumentToWaveform sets the screen's revolution, so this must follow any pass of it; the
// page methods therefore call it after SelectGroupOfPage.
void CGCircularRoot::LayoutForPrint(CDC* dc) {
  CGZRCircleWaveform* area = GetWaveform();
  CGDataDoc* doc = GetDataDoc();
  CGNgCircleGraph* chart = area ? area->GetChart() : nullptr;
  if (!chart || !doc) return;
  SPrintParam& print = doc->GetPrintParam();
  area->SetRevolutionSeconds(static_cast<int>(CircularRevolutionSeconds(print.GetCircularInterval())));
  area->SetPrintGridLevel(print.GetCircularSubInterval());
  const int lineWidth = GetPrintLineWidth(dc, print.GetLineWidth());
  chart->SetPrintLineWidth(lineWidth);
  if (CGNgYAxisScrlMgr* strip = area->GetYAxisScrollManager()) {
    strip->SetPrintColumnCount(print.GetYAxisNumber());
    strip->SetPrintLineWidth(lineWidth);
  }
  CGSetColorPrint(print.GetColorMode() != 0);
  const uint32_t* marks = print.GetMarkColors();
  const COLORREF colours[2] = {marks[0], marks[1]};
  area->RecolorMarks(2, colours);
}

// Stacks the header over the chart pages within the print area. With a header 200 high, a base
// font of 12 and a scale of 10, the pages start at 200 + 60 = 260, half a text line below it.
void CGCircularRoot::ScalePrintLayout(int scale) {
  if (!pages_) return;
  int64_t h = 0;
  // Relies on the header being the next child after the tab control, as Build makes them. Any
  // other sibling gives null and a header height of 0.
  if (CGPrintHeader* header = CGCast<CGPrintHeader>(pages_->GetNextSibling())) {
    header->SetState(CG_STATE_ACTIVE);
    // Height 0 is only a start; the real height is read back after the header has scaled its own
    // layout.
    header->SetPrintPosSize(0, 0, GetPrintWidth(), 0);
    header->ScalePrintLayout(scale);
    h = header->GetPrintHeight();
  }
  const int64_t top = h + static_cast<int64_t>(CGGetBaseFontSize()) * scale / 2;
  // A header taller than the area leaves the pages a height of 0 instead of a negative one.
  pages_->SetPrintPosSize(0, top, GetPrintWidth(), std::max<int64_t>(0, GetPrintHeight() - top));
}

void CGCircularRoot::PrintDraw(CDC* dc, CPrintInfo* info) { DrawPageNumber(dc, info); }

// Gives the chart the time span of the page to be printed. It needs the group of the page selected
// beforehand, as the page's number within its group decides the revolution.
void CGCircularRoot::SetPageTimeRange(CDC*, CPrintInfo* info) {
  CGZRCircleWaveform* area = GetWaveform();
  CGDataDoc* doc = GetDataDoc();
  if (!area || !doc) return;
  SPreciseTime t0, t1;
  doc->GetPrintRangeTimes(t0, t1);
  // Both print times are made relative to the recording's start, which is why the data start
  // passed below is 0.0.
  const double start = Seconds(doc->GetStartTime());
  const SCircularPageRange r =
      CircularPageRange(Seconds(t0) - start, Seconds(t1) - start, GetPageInGroup(info), GetGroupPageCountOfPage(info),
                        CircularRevolutionSeconds(doc->GetPrintParam().GetCircularInterval()), 0.0,
                        doc->GetSamplingIntervalForDivision(), doc->GetDataCount());
  area->SetTimeWindow(r.revolutionFirst, r.revolutionLast, r.drawFirst, r.drawLast);
  // The page's revolution is the one the chart shows while the page prints.
  CGNgCircleGraph* chart = area->GetChart();
  if (chart && chart->GetScreen()) {
    // The first index may be negative when a single page holds less than a revolution. The axis
    // renews its index range and then its time range from it, so it is set first.
    chart->GetScreen()->SetFirstIndex(r.revolutionFirst);
    if (CGCircleTrendAxis* axis = chart->GetTimeAxis()) {
      axis->UpdateIndexRange();
      axis->UpdateRange();
    }
  }
}

// Prints one page. The group must be selected before the print settings go on, the layout follows
// them, and the time range is set just before painting.
void CGCircularRoot::PrintContents(CDC* dc, CPrintInfo* info) {
  if (!HasPrintGroups()) return;
  SelectGroupOfPage(info);
  LayoutForPrint(dc);
  ScalePrintLayoutAll(CGGetPrintScale());
  // The clip holds for this page only.
  const int saved = dc ? dc->SaveDC() : 0;
  if (dc) {
    CGRect64 r;
    GetPrintRect(&r);
    dc->IntersectClipRect(ClipToRECT(r));
  }
  SetPageTimeRange(dc, info);
  PrintPaint(dc, info);
  if (dc) dc->RestoreDC(saved);
}

// The counterpart of Print for a job with its own display settings, using the same margins and the
// same saved values. It leaves the maximum page number in info alone, and EndPrint closes this job
// too.
void CGCircularRoot::BeginPrintWithSettings(CDC* dc, CPrintInfo* info, const SZezaDurarParam& settings) {
  // The pages select their groups; EndPrint brings the one shown back.
  SaveCurrentGroup();
  CGZRCircleWaveform* area = GetWaveform();
  savedRoundScale_ = area ? area->GetRevolutionSeconds() : 0;
  CGSetPrintScale(GetPrintScale(dc));
  const int w = dc ? dc->GetDeviceCaps(HORZRES) : 0, h = dc ? dc->GetDeviceCaps(VERTRES) : 0;
  const int inch = dc ? dc->GetDeviceCaps(w < h ? LOGPIXELSX : LOGPIXELSY) : 0;
  const int m = inch / 2;
  if (auto* header = CGCast<CGPrintHeader>(FindChildByClass(&CGPrintHeader::kClassDesc)))
    header->SetPrintResolution(dc ? dc->GetDeviceCaps(LOGPIXELSY) : 0);
  SetPrintRect(CGRect64{m, m, std::max(m, w - m), std::max(m, h - m)});
  SetPageNumberRect(RECT{m, m, w - m, m + CGGetBaseFontSize() * CGGetPrintScale()});
  SetPageTimeRange(dc, info);
  LayoutForPrint(dc);
  ApplyZezaDurarSettings(settings);
}

// Prints one page as PrintContents does, but with the job's settings and a page number given by
// the caller. The settings are applied on each page because the page may have brought another
// group.
void CGCircularRoot::PrintPageWithSettings(CDC* dc, CPrintInfo* info, int page, const SZezaDurarParam& settings) {
  if (!HasPrintGroups()) return;
  SelectGroupOfPage(info);
  LayoutForPrint(dc);
  ApplyZezaDurarSettings(settings);
  ScalePrintLayoutAll(CGGetPrintScale());
  CGRect64 r;
  GetPrintRect(&r);
  SetPageTimeRange(dc, info);
  // Tested before the device state is saved, so this early return leaves nothing to restore.
  if (!dc || !(GetState() & CG_STATE_VISIBLE) || GetVisiblePrintRect64().Width() <= 0 ||
      GetVisiblePrintRect64().Height() <= 0)
    return;
  // The clip holds for this page only.
  const int saved = dc->SaveDC();
  dc->IntersectClipRect(ClipToRECT(r));
  CString text;
  // Page 2 of 5 prints "2/5"; without print information the total is 0.
  text.Format(u"%d/%d", page, static_cast<int>(info ? info->GetMaxPage() : 0));
  CGFont* font = CGGetFont(CGGetBaseFontSize() * CGGetPrintScale(), 0, 0);
  CGDrawTextInRect(dc, GetPageNumberRect(), CG_ALIGN_RIGHT, 0x2000000, font, text, 0);
  // The children in the order the root paints them, the last first: the header before the
  // chart's pages, whose elements narrow the clip to their own rectangles as they draw.
  for (CGCore* c = GetLastChild(); c; c = c->GetPrevSibling())
    if (CGPrimitive* e = CGCast<CGPrimitive>(c)) e->PrintPaint(dc, info);
  dc->RestoreDC(saved);
}

// Applies the job's legend, zoom mode, selected axis and name mode, and turns the alarms on if
// they are off. Each value is written to the document as well as to the chart, so a later pass
// from the document does not bring the old one back.
void CGCircularRoot::ApplyZezaDurarSettings(const SZezaDurarParam& settings) {
  CGZRCircleWaveform* area = GetWaveform();
  CGDataDoc* doc = GetDataDoc();
  if (!area || !doc) return;
  CDisplayParamManager& params = doc->GetDisplayParams();
  SLegendParam& legend = params.GetLegendParam();
  if (legend.GetShowLegend() != settings.GetShowLegend()) {
    legend.SetShowLegend(settings.GetShowLegend());
    area->ShowLegend(settings.GetShowLegend(), 0, 0);
  }
  if (params.GetShowAlarm() == 0) {
    params.SetShowAlarm(1);
    ApplyAlarmDisplay();
  }
  SYAxisParam& yAxis = params.GetYAxisParam();
  yAxis.SetZoomMode(settings.GetYAxisZoomMode());
  area->SetDisplayKind(settings.GetYAxisZoomMode());
  // The job counts its axes from 1 and the chart from 0, so job number 3 selects channel 2.
  area->SetSelection(-1, settings.GetJobYAxisNumber() - 1);
  int axis = 0, channel = 0;
  // Read back from the chart, so that the document stores the selection the chart really has.
  area->GetSelection(&axis, &channel);
  yAxis.SetGroupAxis(doc->GetCurrentGroupIndex(), axis, channel);
  if (yAxis.GetChannelNameMode() != settings.GetChannelNameMode()) {
    yAxis.SetChannelNameMode(settings.GetChannelNameMode());
    area->SetHighlight(settings.GetChannelNameMode());
  }
}

// Makes a complete root or none. Build makes the tabs, BindCurrentGroup puts the chart on one of
// them, and ApplyCursors turns it to the stored cursors, so the order is fixed.
CGCircularRoot* CreateCircularRoot(CGCore* document, int id, uint32_t state, HWND host, IRootHostView* view,
                                   int value) {
  CGCircularRoot* root = CGNew<CGCircularRoot>(document, id, state, host, view, value);
  if (!root) return nullptr;
  try {
    root->Build();
    root->BindCurrentGroup();
    root->ApplyCursors(kNotifyCursorsB);
  } catch (const std::bad_alloc&) {
    // Memory can run out halfway through the build; deleting the root also deletes the children
    // made so far.
    delete root;
    return nullptr;
  }
  return root;
}

// Registers the class under its kind, so that other code can reach the circular roots of a
// document as NotifyGraphRoots reaches the graph ones.
void InstallCircularRootPorts() { SetViewRootClass(EViewRoot::kCircular, &CGCircularRoot::kClassDesc); }

}  // namespace ost
