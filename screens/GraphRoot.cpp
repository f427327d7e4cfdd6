/*
 * Ties the document's current channel group to one trend graph and keeps the two in step.
 * ShowGroup sets the tabs, makes or reuses the graph under the current page and has BindWaveform
 * load the stored settings. User actions come back through static hooks that find their root by
 * walking up the parents, store the graph's state in the document and tell other roots. Changes
 * made elsewhere arrive in OnNotify. A group without channels has no graph, so GetWaveform can
 * answer null and its callers check for that.
 */
#include "screens/GraphRoot.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <new>
#include <utility>

#include "resources/ResourceIds.h"
#include "graph/engine/NgTAxis.h"
#include "graph/engine/NgYAxis.h"
#include "graph/overlays/NgGraph.h"
#include "graph/overlays/NgGraphImage.h"
#include "graph/overlays/NgImageInfo.h"
#include "graph/sources/ImageWindow.h"
#include "graph/overlays/NgLegendList.h"
#include "graph/overlays/NgMark.h"
#include "graph/overlays/NgMarkNote.h"
#include "graph/overlays/NgWaveform.h"
#include "graph/overlays/RangeComment.h"
#include "graph/overlays/RangeCommentGraph.h"
#include "model/blocks/FileBlock.h"
#include "model/document/DocumentCommands.h"
#include "model/document/MarkNotes.h"
#include "model/document/DataDoc.h"
#include "model/document/DocumentPorts.h"
#include "model/document/Groups.h"
#include "model/params/PrintParam.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/GdiTypes.h"
#include "platform/window/MessageQueue.h"
#include "screens/ColorBar.h"
#include "screens/ColorOverview.h"
#include "screens/DisplayHelpers.h"
#include "screens/GraphImageBar.h"
#include "screens/GraphImagePrinter.h"
#include "screens/PrintHeader.h"
#include "screens/PrintPageSpans.h"
#include "ui/framework/Draw.h"
#include "ui/framework/FontSizeType.h"
#include "ui/framework/FrameworkText.h"
#include "ui/framework/InPlaceControls.h"
#include "ui/framework/PageController.h"
#include "ui/framework/UiFonts.h"
#include "ui/skin/Containers.h"

namespace ost {
namespace {

constexpr COLORREF kGraphBack = 0x025E5E5E;
constexpr int kAxisWidthPerAxis = 45;
constexpr int kAxisAreaWidthMax = 200;
constexpr int kColorBarHeight = 32;

// Edit messages the root's text edit takes from the Ctrl keys.
constexpr UINT kMsgCopy = 0x0301;
constexpr UINT kMsgPaste = 0x0302;
constexpr UINT kMsgCut = 0x0300;
constexpr UINT kMsgUndo = 0x00C7;    // EM_UNDO
constexpr UINT kMsgSetSel = 0x00B1;  // EM_SETSEL
constexpr UINT kMsgScroll = 0x00B7;  // EM_SCROLLCARET

double Seconds(const SPreciseTime& t) { return PreciseTimeToSeconds(t); }
// The counterpart of Seconds: adds the seconds to the zero time, so ranges can be computed as
// doubles and handed back as times.
SPreciseTime TimeOf(double seconds) { return PreciseTimeAddSeconds(SPreciseTime{0, 0.0}, seconds); }

// The graph root holding an element, or null.
CGGraphRoot* RootOf(CGCore* node) {
  // The walk starts at the node itself, so a root passed in is its own answer and a null node
  // gives null.
  for (CGCore* n = node; n; n = n->GetParent())
    if (auto* root = CGCast<CGGraphRoot>(n)) return root;
  return nullptr;
}

void NotifyCircularRoots(CGDataDoc* doc, int code) {
  if (!doc) return;
  // Nothing is sent until a class has been registered for the circular view.
  if (const CGClassDesc* circular = GetViewRootClass(EViewRoot::kCircular)) doc->NotifyKind(circular, code, nullptr);
}

struct PageHandlerData {
  CGGraphRoot* root;
};

// Makes the waveform area for GetOrCreateGraph; while null, a plain CGNgWaveform is built.
GraphWaveformMaker g_waveformMaker = nullptr;

// The engine's mark-note width, doubled in the Large font size mode.
constexpr int kMarkNoteWidthNormal = 100;

// Every file block of the document that meets [from, to] (either order) is flagged by `flag`.
template <typename F>
void FlagBlocksMeeting(CGDataDoc* doc, int64_t from, int64_t to, F&& flag) {
  CGFileBlockManager* blocks = doc ? doc->GetFileBlockManager() : nullptr;
  if (!blocks) return;
  if (from > to) std::swap(from, to);
  for (int i = 0; i < blocks->GetBlockCount(); ++i) {
    CGFileBlock* block = blocks->GetBlock(i);
    if (!block) continue;
    const int64_t first = blocks->GetBlockOffset(block);
    const int64_t last = first + block->GetDataCount() - 1;
    // Both ends are inclusive: a block at offset 100 with 50 records covers 100 to 149, so a range
    // from 149 meets it and one from 150 does not.
    if (first <= to && from <= last) flag(*block);
  }
}

}  // namespace

// The search starts at the stored place and wraps round. With 5 places, 3 stored and only 0 and 1
// shown, it tries 3, 4 and 0 and answers 0. A stored place out of range starts at 0, and -1 means
// that nothing is shown.
int FindFirstShownChannel(int stored, int count, const SNgChannelDisplayState* states) {
  if (count <= 0 || !states) return -1;
  const int start = stored >= 0 && stored < count ? stored : 0;
  for (int k = 0; k < count; ++k) {
    const int i = (start + k) % count;
    if (states[i].shown) return i;
  }
  return -1;
}

// A stored width of 0 means that none has been chosen, so the width follows the number of axes: 3
// axes give 135, while 5 would give 225 and are cut to 200.
int ChooseYAxisAreaWidth(int stored, int axisCount) {
  if (stored != 0) return stored;
  return std::min(kAxisWidthPerAxis * std::max(axisCount, 0), kAxisAreaWidthMax);
}

double PickGridInterval(double startSeconds, double endSeconds) {
  // Aims at six grid intervals across the span and then takes the table entry nearest to that, the
  // smaller one on a tie. The search below relies on the table being in ascending order.
  const double a = (endSeconds - startSeconds) / 6.0;
  const int last = STimeAxisParam::kGridIntervalCount - 1;
  const double first = STimeAxisParam::kGridIntervalsMs[0] / 1000.0;
  const double top = STimeAxisParam::kGridIntervalsMs[last] / 1000.0;
  if (!(a > first)) return first;  // also a span that is no number
  if (a >= top) return top;
  for (int i = 0; i < last; ++i) {
    const double lower = STimeAxisParam::kGridIntervalsMs[i] / 1000.0;
    const double upper = STimeAxisParam::kGridIntervalsMs[i + 1] / 1000.0;
    if (lower < a && a <= upper) return a - lower <= upper - a ? lower : upper;
  }
  return top;
}

double GetPlotDivisions(int widthPixels, int logPixelsX) {
  // Keeps the division below from a zero divisor; GetPageCount passes 0 when it has no device
  // context. As an example of the normal case, 1800 pixels at 600 per inch are 3 inches and give
  // 3.81 divisions.
  if (logPixelsX <= 0) return 1.0;
  return static_cast<double>(widthPixels) / logPixelsX * 1.27;
}

int GraphPrintPageCount(double rangeSeconds, int plotWidthPixels, int logPixelsX, int gridIndex,
                        double intervalSeconds) {
  // The stored index is clamped, so a value outside the table cannot read past its ends.
  const int index = std::clamp(gridIndex, 0, STimeAxisParam::kGridIntervalCount - 1);
  const double grid = STimeAxisParam::kGridIntervalsMs[index] / 1000.0;
  const int pages =
      PrintPageCountOfRange(rangeSeconds, GetPlotDivisions(plotWidthPixels, logPixelsX), grid, intervalSeconds);
  // A count below one is raised, so there is at least one page to print.
  return std::max(pages, 1);
}

int GetPrintFontPixels(int index, int logPixelsY) {
  // Multiplies in 64 bits and rounds to the nearest whole, halves away from zero: 8 points at 600
  // pixels per inch are 4800 / 72 = 66.67, which gives 67.
  const auto mulDiv = [](int a, int b, int c) {
    const int64_t p = int64_t{a} * b;
    return static_cast<int>((p >= 0 ? p + c / 2 : p - c / 2) / c);
  };
  // Index 2 lies between two whole point sizes, so it takes the mean of their pixel heights,
  // rounded up. At 600 pixels per inch that is (58 + 67 + 1) / 2 = 63.
  if (index == 2) return (std::abs(mulDiv(7, logPixelsY, 72)) + std::abs(mulDiv(8, logPixelsY, 72)) + 1) / 2;
  // The print font table in points (7.5 at index 2, handled above), cut to whole points.
  static constexpr int kPoints[] = {6, 7, 7, 8, 9, 10, 11, 12, 14, 16, 20};
  const int points = kPoints[std::clamp(index, 0, static_cast<int>(std::size(kPoints)) - 1)];
  return std::abs(mulDiv(points, logPixelsY, 72));
}

// Several pages come only from a print range with some length, a page mode other than 0 and a
// laid-out plot. A missing graph, an overflow of the panels or an empty range answers 1 before any
// page arithmetic is done.
int CGGraphRoot::GetPageCount(CDC* dc) {
  CGDataDoc* doc = GetDataDoc();
  CGNgWaveform* area = GetWaveform();
  if (!doc || !area || panelOverflow_) return 1;
  const int width = area->GetTimeAxisPrintWidth();
  SPrintParam& print = doc->GetPrintParam();
  if (width <= 0 || print.GetPageMode() == 0) return 1;
  SPreciseTime start, end;
  doc->GetPrintRangeTimes(start, end);
  if (PreciseTimeEqual(start, end)) return 1;
  const double range = Seconds(end) - Seconds(start);
  return GraphPrintPageCount(range, width, dc ? dc->GetDeviceCaps(LOGPIXELSX) : 0, print.GetGrid(),
                             GetDivisionInterval());
}

CGGraphRoot::CGGraphRoot(CGCore* parent, int id, uint32_t state, HWND host, IRootHostView* view, int value,
                         int baseFontSize)
    : CGMultiGroupPrintRoot(parent, id, state, host, view, value), baseFontSize_(baseFontSize) {
  SetPrintHeader(1);
}

CGGraphRoot::~CGGraphRoot() = default;

// The null window takes in every window of the calling thread. The messages are removed without
// being dispatched, so clicks and keys queued during a long load do not act on the graph
// afterwards.
void CGGraphRoot::OnAfterLongLoad(CGCore*) {
  MSG msg;
  const UINT ranges[][2] = {{WM_KEYFIRST, WM_KEYLAST}, {WM_MOUSEFIRST, WM_MOUSELAST}, {WM_TIMER, WM_TIMER}};
  for (const auto& range : ranges) {
    // A timer due again at once would never let the loop end: a bounded number is taken.
    for (int i = 0; i < 10000 && PeekMessage(&msg, nullptr, range[0], range[1], PM_REMOVE); ++i) {
    }
  }
}

// Builds the fixed parts: the page controller with one tab per group slot, the print header and
// the image printer. The graph itself is made later by GetOrCreateGraph. Children are added
// without a look for earlier ones, so this runs once per root, and before ShowGroup, which needs
// pages_.
void CGGraphRoot::Build() {
  // The engine's callbacks serve every graph root of the process, each finding its root from the
  // calling element; every build sets them again (the same functions), so that a reset of the
  // engine's hooks is mended by the next root.
  CGNgMarkNote::SetBalloonWidth(kMarkNoteWidthNormal);
  RegisterTexts();
  CGNgWaveform::SetHook(NgWaveformHookKind::SelectionChanged, &CGGraphRoot::OnSelectionChanged);
  CGNgWaveform::SetHook(NgWaveformHookKind::CursorMoved, &CGGraphRoot::OnCursorsMoved);
  CGNgWaveform::SetHook(NgWaveformHookKind::LegendChanged, &CGGraphRoot::OnChannelsChangedNotifyOthers);
  CGNgWaveform::SetHook(NgWaveformHookKind::Applied, &CGGraphRoot::OnAreaApplied);
  CGNgWaveform::SetHook(NgWaveformHookKind::AxisClicked, &CGGraphRoot::OnLegendOrAxisNode);
  CGNgWaveform::SetHook(NgWaveformHookKind::LegendClicked, &CGGraphRoot::OnLegendOrAxisNode);
  InstallSharedHooks();
  CGNgWaveform::SetAfterLongLoadHook(&CGGraphRoot::OnAfterLongLoad);
  CGNgMark::SetMarkHooks(&CGGraphRoot::OnMarkEdit, &CGGraphRoot::OnMarkClick);
  CGNgMarkNote::SetCallbacks(&CGGraphRoot::OnMarkNoteMoved, &CGGraphRoot::OnMarkNoteChanged);
  SetRangeCommentHooks(&CGGraphRoot::OnRangeCommentEndMoved, &CGGraphRoot::OnRangeCommentChanged,
                       &CGGraphRoot::OnCommentChanged);
  CGZRLegendList::SetLegendSheetCallback(&ToggleAllChannelsOfGroup);
  CGDataDoc* doc = GetDataDoc();
  if (HWND host = GetHostWindow()) {
    // The root takes the host's client size before the page controller is made, because the
    // controller is created with the root's width and height.
    RECT client{};
    if (GetClientRect(host, &client)) SetSize(client.right - client.left, client.bottom - client.top);
  }
  auto* pages = new CGSkPageFastController(this, 0, CG_STATE_ACTIVE, 0, 0, GetWidth(), GetHeight(), kGraphTabWidth, 0,
                                           CG_INHERIT_COLOR, 0);
  pages->CreateScrollButtons(0);
  pages_ = pages;
  CGGroupDataManager* groups = doc ? doc->GetGroupDataManager() : nullptr;
  for (int g = 0; g < kPrintGroupSlots; ++g) {
    const CString name = groups ? groups->GetGroupName(g) : CString();
    const CGZRGroupData* group = groups ? groups->GetGroup(g) : nullptr;
    // A tab exists for every slot, so the tab index equals the group index; slots without channels
    // are merely hidden by state 0.
    const uint32_t shown = group && group->HasChannels() ? CG_STATE_ACTIVE : 0;
    auto* page = new CGSkTabPage(pages, 0, shown, 24, baseFontSize_, name);
    page->SetHintText(name + u"\n" + name);
  }
  const PageHandlerData data{this};
  pages->AddEventHandler(CG_EVENT_VALUE_CHANGED, &CGGraphRoot::OnPageChanged, sizeof(data), &data);
  auto* header = new CGPrintHeader(this, 0, CG_STATE_ACTIVE, true);
  header->SetDocument(doc);
  // Starts without images; BindWaveform hands it the group that the graph's image band shows.
  new CGGraphImagePrinter(this, 0, CG_STATE_ACTIVE, nullptr);
  LayoutAll();
}

void CGGraphRoot::OnPageChanged(CGPrimitive* controller, int, void* data) {
  CGGraphRoot* root = static_cast<PageHandlerData*>(data)->root;
  CGDataDoc* doc = root->GetDataDoc();
  if (!doc || !root->pages_) return;
  // Both stores write into the document's current group, which is still the one being left. They
  // must therefore run before SetCurrentGroupIndex, or the old graph's axes and time range would
  // land in the new group.
  root->StoreGraphYAxisToGroup();
  root->StoreGraphTimeRangeToGroup();
  const int index = root->pages_->GetCurrentIndex();
  // An event for the page that is already current ends here, without marking the document as
  // modified or notifying anyone.
  if (index == doc->GetCurrentGroupIndex()) return;
  doc->GetGroupDataManager()->SetCurrentGroupIndex(index);
  doc->SetModifiedFlag(true);
  // Sent to all roots, this one included, since its own OnNotify brings up the new group through
  // ShowGroup.
  doc->Notify(kNotifyGroupChanged, nullptr);
}

void CGGraphRoot::OnSelectionChanged(CGPrimitive* sender, int, int) {
  CGGraphRoot* root = RootOf(sender);
  CGDataDoc* doc = root ? root->GetDataDoc() : nullptr;
  CGNgWaveform* area = root ? root->GetWaveform() : nullptr;
  if (!doc || !area) return;
  int axis = 0, channel = 0;
  area->GetSelection(&axis, &channel);
  SYAxisParam& yAxis = doc->GetDisplayParams().GetYAxisParam();
  const int group = doc->GetCurrentGroupIndex();
  int32_t storedAxis = 0, storedChannel = 0;
  yAxis.GetGroupAxis(group, storedAxis, storedChannel);
  // An event that brings no new channel stops here, so it neither marks the document as modified
  // nor travels on to the other roots.
  if (storedChannel == channel) return;
  yAxis.SetGroupAxis(group, axis, channel);
  doc->SetModifiedFlag(true);
  doc->NotifyExcept(root, kNotifySelection, nullptr);
}

void CGGraphRoot::OnCursorsMoved(CGPrimitive* sender, int code, int) {
  CGGraphRoot* root = RootOf(sender);
  CGDataDoc* doc = root ? root->GetDataDoc() : nullptr;
  CGNgWaveform* area = root ? root->GetWaveform() : nullptr;
  if (!doc || !area) return;
  SPreciseTime a, b;
  area->GetCursorTimes(a, b);
  const auto dataNo = [&](const SPreciseTime& t) -> int64_t {
    // A time of zero or less stands for a cursor that is not set and is stored as -1. BindWaveform
    // and ApplyCursors turn a negative number back into an empty time.
    return Seconds(t) <= 0 ? -1 : doc->GetDataNoAtTimeAll(t);
  };
  const int64_t na = dataNo(a), nb = dataNo(b);
  SCursorParam& cursor = doc->GetDisplayParams().GetCursorParam();
  // Cursor moves within the same data numbers change nothing in the document, so they cause
  // neither a redraw of the bar nor a notification.
  if (na == cursor.GetCursorA() && nb == cursor.GetCursorB()) return;
  cursor.SetCursorA(na);
  cursor.SetCursorB(nb);
  doc->SetModifiedFlag(true);
  root->RedrawColourBar();
  doc->NotifyExcept(root, code == kNotifyCursorsA ? kNotifyCursorsA : kNotifyCursorsB, nullptr);
}

// Copies the selection, the channel states and the axis settings from the graph into the current
// group, then switches the rows of the colour bar to match. Callers tell the other roots
// afterwards, because those read the group.
void CGGraphRoot::StoreChannelsAndRefreshBar() {
  CGNgWaveform* area = GetWaveform();
  CGDataDoc* doc = GetDataDoc();
  CGZRGroupData* group = doc ? doc->GetGroupDataManager()->GetCurrentGroup() : nullptr;
  if (!area || !group) return;
  int axis = 0, channel = 0;
  area->GetSelection(&axis, &channel);
  doc->GetDisplayParams().GetYAxisParam().SetGroupAxis(doc->GetCurrentGroupIndex(), axis, channel);
  std::array<SGroupPlaceState, kPlaceCount> states = UnfilledPlaceStates();
  std::array<SGroupChannelRecord, kPlaceCount> settings{};
  // The count comes from the graph and is clamped, since it is used as the length of both arrays.
  const int count = std::clamp(area->GetChannelStates(kPlaceCount, states.data()), 0, kPlaceCount);
  area->GetAxisSettings(count, settings.data());
  group->SetChannelInfoLists(count, states.data(), count, settings.data());
  if (CGKtGraph* graph = GetGraph())
    if (CGColorOverview* overview = graph->GetColorOverview())
      if (CGColorBar* bar = overview->GetColorBar()) {
        // The test against `count` comes first, so a row beyond the filled places reads no state
        // and is switched off.
        for (int i = 0; i < kOverviewRows; ++i) bar->SetBarState(i, i < count && states[size_t(i)].shown ? 3 : 0);
        bar->LayoutAll();
        bar->Redraw();
      }
}

void CGGraphRoot::OnChannelsChangedNotifyOthers(CGPrimitive* sender, int, int) {
  CGGraphRoot* root = RootOf(sender);
  CGDataDoc* doc = root ? root->GetDataDoc() : nullptr;
  if (!doc || !root->GetWaveform()) return;
  // Stored before anyone is told: the receivers of kNotifyGroupContents read the group's records.
  root->StoreChannelsAndRefreshBar();
  doc->SetModifiedFlag(true);
  doc->NotifyExcept(root, kNotifyGroupContents, nullptr);
  NotifySuperimposedDocument(doc, kNotifyGroupContents);
}

void CGGraphRoot::OnAreaApplied(CGPrimitive* sender, int, int) {
  // The area applies after a legend update, an axis click and a drag of its splitter; only a
  // width other than the one the root gave the area is the user's, to be stored.
  CGGraphRoot* root = RootOf(sender);
  CGDataDoc* doc = root ? root->GetDataDoc() : nullptr;
  CGNgWaveform* area = root ? root->GetWaveform() : nullptr;
  CGZRGroupData* group = doc ? doc->GetGroupDataManager()->GetCurrentGroup() : nullptr;
  // The legend's updates come from the legend; the splitter and the axes speak as the area.
  if (!area || !group || sender != area) return;
  const int width = static_cast<int>(area->GetYAxisAreaWidth());
  // The first test drops a width the root set itself, the second one that the group already holds.
  // What passes is a width the user dragged.
  if (width == root->appliedAxisWidth_ || width == group->GetYAxisAreaWidth()) return;
  root->appliedAxisWidth_ = width;
  group->SetYAxisAreaWidth(width);
  doc->SetModifiedFlag(true);
  // A different axis width changes the room left for the time axis, so the time range shown has to
  // be worked out again.
  root->ReapplyGroupTimeRange(false);
  NotifyCircularRoots(doc, kNotifyYAxisAreaWidth);
}

void CGGraphRoot::OnLegendOrAxisNode(CGPrimitive* sender, int, int) {
  CGGraphRoot* root = RootOf(sender);
  CGDataDoc* doc = root ? root->GetDataDoc() : nullptr;
  if (!doc || !root->GetWaveform()) return;
  // The sender decides what is stored: a legend list changes just the legend mode, any other
  // sender has the axes, the channels and the legend mode saved.
  if (auto* list = CGCast<CGNgLegendList>(sender))
    doc->GetDisplayParams().GetLegendParam().SetLegendMode(list->GetListMode());
  else
    root->StoreGraphYAxisToGroup();
  NotifyCircularRoots(doc, kNotifyGroupContents);
}

namespace {
// These two take trip-label and Y-axis events whose sender lies under no graph root. While they
// are null, such events are dropped.
CGGraphRoot::OtherRootHook g_otherTrip = nullptr;
CGGraphRoot::OtherRootHook g_otherYAxisButton = nullptr;
}  // namespace

void CGGraphRoot::SetOtherRootHooks(OtherRootHook trip, OtherRootHook yAxisButton) {
  g_otherTrip = trip;
  g_otherYAxisButton = yAxisButton;
}

// Kept apart from the other hooks of Build because these two also serve senders outside a graph
// root, which they pass on to the hooks of SetOtherRootHooks.
void CGGraphRoot::InstallSharedHooks() {
  CGNgWaveform::SetTripClickHook(&CGGraphRoot::OnTripLabel);
  CGNgYAxis::SetSheetCallback(&CGGraphRoot::OnYAxisEdited);
}

void CGGraphRoot::OnTripLabel(CGPrimitive* sender, int, void*) {
  CGGraphRoot* root = RootOf(sender);
  if (!root) {
    if (g_otherTrip && sender) g_otherTrip(sender);
    return;
  }
  CGDataDoc* doc = root->GetDataDoc();
  if (!doc) return;
  // Stored first, since the roots and the superimposed document told below take their values from
  // the group.
  root->StoreGraphYAxisToGroup();
  NotifyCircularRoots(doc, kNotifyGroupContents);
  NotifySuperimposedDocument(doc, kNotifyGroupContents);
}

void CGGraphRoot::OnYAxisEdited(CGPrimitive* axis, int, void*) {
  CGGraphRoot* root = axis ? RootOf(axis) : nullptr;
  if (!root) {
    if (g_otherYAxisButton && axis) g_otherYAxisButton(axis);
    return;
  }
  CGDataDoc* doc = root ? root->GetDataDoc() : nullptr;
  CGNgWaveform* area = root ? root->GetWaveform() : nullptr;
  CGZRGroupData* group = doc ? doc->GetGroupDataManager()->GetCurrentGroup() : nullptr;
  if (!area || !group) return;
  // The edited values are saved first; reading the group before that would put the old settings
  // back on the axes.
  root->StoreGraphYAxisToGroup();
  // The group's records go back to the axes, so that the edited axis shows what was stored.
  std::array<SGroupPlaceState, kPlaceCount> states{};
  std::array<SGroupChannelRecord, kPlaceCount> settings{};
  int stateCount = 0, settingCount = 0;
  group->GetChannelInfoLists(kPlaceCount, states.data(), stateCount, kPlaceCount, settings.data(), settingCount);
  area->SetAxisSettings(settingCount, settings.data());
  root->Refresh();
}

void CGGraphRoot::OnMarkEdit(CGPrimitive* mark, int, void*) {
  auto* shown = CGCast<CGNgMark>(mark);
  CGGraphRoot* root = shown ? RootOf(shown) : nullptr;
  CGDataDoc* doc = root ? root->GetDataDoc() : nullptr;
  if (!doc) return;
  SNgMarkRecord record;
  shown->GetRecord(record);
  // The mark on screen only supplies its id. A mark that the document does not hold is not opened
  // for editing.
  if (doc->GetEditMarkManager().FindMarkById(record.id)) doc->EditMark(record.id);
}

void CGGraphRoot::OnMarkClick(CGNgMark* mark, int, CGPrimitive*) {
  CGGraphRoot* root = mark ? RootOf(mark) : nullptr;
  CGDataDoc* doc = root ? root->GetDataDoc() : nullptr;
  if (!doc) return;
  SNgMarkRecord record;
  mark->GetRecord(record);
  // The order in the document changes first; when the manager reports that it moved nothing, the
  // graph keeps its order too.
  if (!doc->GetEditMarkManager().MoveMarkToEnd(record.id)) return;
  // The clicked mark is still handling its click: this graph moves it over the others in place
  // (the order the list now has) instead of making its marks again.
  if (CGCore* band = mark->GetParent()) {
    mark->AppendTo(band);
    if (auto* shown = CGCast<CGPrimitive>(band)) shown->Redraw();
  }
  // This root is left out, because the notification would make it run ShowMarks and replace the
  // mark that is still handling the click.
  doc->NotifyExcept(root, kNotifyMarksChanged, nullptr);
  NotifySuperimposedDocument(doc, kNotifyMarksChanged);
}

void CGGraphRoot::OnMarkNoteMoved(CGNgMarkNote* note) {
  CGGraphRoot* root = note ? RootOf(note) : nullptr;
  CGDataDoc* doc = root ? root->GetDataDoc() : nullptr;
  if (!doc) return;
  doc->SetModifiedFlag(true);
  const int64_t n = note->GetDataNumber();
  // A range of one number flags the block that holds the note's data number.
  FlagBlocksMeeting(doc, n, n, [](CGFileBlock& block) { block.SetNotesChanged(1); });
  NotifySuperimposedDocument(doc, kNotifyMarkNotes);
}

void CGGraphRoot::OnMarkNoteChanged(CGNgMarkNote* note) {
  CGGraphRoot* root = note ? RootOf(note) : nullptr;
  if (CGDataDoc* doc = root ? root->GetDataDoc() : nullptr) NotifySuperimposedDocument(doc, kNotifyMarkNotes);
}

void CGGraphRoot::OnRangeCommentEndMoved(CGZRRangeComment* comment, int, int startEnd) {
  CGGraphRoot* root = comment ? RootOf(comment) : nullptr;
  CGDataDoc* doc = root ? root->GetDataDoc() : nullptr;
  SNgRangeCommentRecord* record = comment ? comment->GetRecord() : nullptr;
  if (!doc || !record) return;
  // The moved end snaps to the nearest data number and takes its time.
  const bool start = startEnd != 0;  // the engine passes whether the start arrow moved
  const int64_t n = doc->GetDataNoAtTimeAll(start ? comment->GetStart() : comment->GetEnd());
  // Without a data number for that time the record stays as it was, and no block is flagged.
  if (n < 0) return;
  // A reference to the moved end, so the code below serves both ends and writes straight into the
  // record.
  int64_t& end = start ? record->start : record->end;
  const bool changed = end != n;
  const int64_t before = end;
  end = n;
  // The drawn end is set even when the number is unchanged, because a short drag may have left it
  // between two data points.
  if (start)
    comment->SetStart(doc->GetTimeOfDataNo(n));
  else
    comment->SetEnd(doc->GetTimeOfDataNo(n));
  if (changed) {
    // The span includes the end's old place. If the end of a comment from 100 moves from 500 to
    // 300, blocks from 100 to 500 are flagged, among them those the comment has just left.
    const int64_t from = std::min({before, record->start, record->end});
    const int64_t to = std::max({before, record->start, record->end});
    FlagBlocksMeeting(doc, from, to, [](CGFileBlock& block) { block.SetRangeCommentsChanged(1); });
  }
  NotifySuperimposedDocument(doc, kNotifyRangeComments);
}

void CGGraphRoot::OnRangeCommentChanged(CGZRRangeComment* comment) {
  CGGraphRoot* root = comment ? RootOf(comment) : nullptr;
  CGDataDoc* doc = root ? root->GetDataDoc() : nullptr;
  SNgRangeCommentRecord* record = comment ? comment->GetRecord() : nullptr;
  if (!doc || !record) return;
  doc->SetModifiedFlag(true);
  // The record's two ends may come in either order, as FlagBlocksMeeting swaps them if needed.
  FlagBlocksMeeting(doc, record->start, record->end, [](CGFileBlock& block) { block.SetRangeCommentsChanged(1); });
  NotifySuperimposedDocument(doc, kNotifyRangeComments);
}

void CGGraphRoot::OnCommentChanged(CGZRComment* label) {
  CGGraphRoot* root = label ? RootOf(label) : nullptr;
  if (CGDataDoc* doc = root ? root->GetDataDoc() : nullptr) NotifySuperimposedDocument(doc, kNotifyRangeComments);
}

// The overview already has its new height when the spreader is let go, so this only stores it in
// the current group. A release without a change of height leaves the document unmodified.
void CGGraphRoot::OnSpreaderReleased(CGPrimitive* spreader, int, void*) {
  CGGraphRoot* root = RootOf(spreader);
  CGDataDoc* doc = root ? root->GetDataDoc() : nullptr;
  CGZRGroupData* group = doc ? doc->GetGroupDataManager()->GetCurrentGroup() : nullptr;
  auto* overview = CGCast<CGColorOverview>(spreader->GetParent());
  if (!group || !overview) return;
  const int height = static_cast<int>(overview->GetHeight());
  if (height == group->GetColourOverview()) return;
  group->SetColourOverview(height);
  doc->SetModifiedFlag(true);
}

// Runs when the bar's cursor is about to be drawn and gives it the range the graph shows at that
// moment. The cursor thus follows scrolling and zooming as soon as it is redrawn, with no copy of
// the range to keep up to date.
void CGGraphRoot::OnBarCursorDrawing(CGPrimitive* element, int, void*) {
  auto* cursor = CGCast<CGColorBarCursor>(element);
  CGGraphRoot* root = cursor ? RootOf(cursor) : nullptr;
  SPreciseTime start, end;
  if (!root || !root->GetVisibleTimeRange(start, end)) return;
  cursor->SetSpan(Seconds(end) - Seconds(start));
  cursor->SetPosition(Seconds(start));
}

void CGGraphRoot::OnBarCursorMoved(CGPrimitive* element, int, void*) {
  auto* cursor = CGCast<CGColorBarCursor>(element);
  CGGraphRoot* root = cursor ? RootOf(cursor) : nullptr;
  CGDataDoc* doc = root ? root->GetDataDoc() : nullptr;
  CGNgWaveform* area = root ? root->GetWaveform() : nullptr;
  if (!doc || !area) return;
  SPreciseTime from, to;
  area->GetViewRange(from, to);
  // The drag gives a new start only; the span stays that of the graph, so moving the cursor
  // scrolls without zooming.
  const double span = Seconds(to) - Seconds(from);
  double start = cursor->GetPosition(), end = start + span;
  // The clamp may change both ends, so the cursor is set from the results. Otherwise it would stay
  // where it was dragged while the graph shows another range.
  doc->ClampDisplayRange(start, end, span);
  cursor->SetSpan(end - start);
  cursor->SetPosition(start);
  root->ShowRange(start, end);
  area->LayoutAll();
  area->Redraw();
  root->RedrawColourBar();
}

void CGGraphRoot::OnGraphScrolled(CGPrimitive* graph, int, void*) {
  CGGraphRoot* root = RootOf(graph);
  if (!root) return;
  root->RedrawColourBar();
  SPreciseTime start, end;
  // A view of no length is not stored, so the group keeps its last useful range.
  if (root->GetVisibleTimeRange(start, end) && !PreciseTimeEqual(start, end)) root->StoreGraphTimeRangeToGroup();
}

// Looked up by id on each call instead of being kept in a member, so no pointer goes stale when
// ShowGroup disposes of the graph. The const_cast lets const methods use the lookup.
CGKtGraph* CGGraphRoot::GetGraph() const {
  return CGCast<CGKtGraph>(const_cast<CGGraphRoot*>(this)->FindById(kKtGraphId));
}

CGNgWaveform* CGGraphRoot::GetWaveform() const {
  CGKtGraph* graph = GetGraph();
  return graph ? graph->GetWaveform() : nullptr;
}

// One graph serves all tabs: an existing one is moved under the given page with its parts and
// handlers in place. A new one is built only at first use or after ShowGroup has disposed of the
// last.
CGKtGraph* CGGraphRoot::GetOrCreateGraph(CGPrimitive* page) {
  if (CGKtGraph* graph = GetGraph()) {
    if (graph->GetParent() != page) graph->SetParent(page);
    graph->SetState(CG_STATE_ACTIVE);
    return graph;
  }
  CGDataDoc* doc = GetDataDoc();
  const CGZRGroupData* group = doc ? doc->GetGroupDataManager()->GetCurrentGroup() : nullptr;
  // Without a current group the overview starts at its minimum height.
  const int overviewHeight = group ? group->GetColourOverview() : kOverviewMinimumHeight;
  auto* graph = new CGKtGraph(page, kKtGraphId, CG_STATE_ACTIVE, 0, 0, page->GetWidth(), page->GetHeight());
  auto* overview = new CGColorOverview(graph, 0, CG_STATE_ACTIVE, 0, 0, page->GetWidth(), overviewHeight, 0, 0,
                                       kGraphBack, CG_LAYOUT_BOTTOM_TO_TOP, CG_LAYOUT_STRETCH_LAST);
  new CGKtSpreader(overview, 0, CG_STATE_ACTIVE, 0, 0, page->GetWidth(), kOverviewSpreaderHeight, 1, kSpreaderBottom,
                   kOverviewMinimumHeight, kOverviewMaximumHeight);
  auto* bar = new CGColorBar(overview, 0, CG_STATE_ACTIVE, 0, 0, page->GetWidth(), kColorBarHeight);
  BuildColorBarParts(bar, kOverviewRows, doc && doc->IsDisplayData(), nullptr);
  CGNgWaveform* area = g_waveformMaker
                           ? g_waveformMaker(graph, static_cast<int>(page->GetWidth()), static_cast<int>(page->GetHeight()))
                           : new CGNgWaveform(graph, 0, CG_STATE_ACTIVE, 0, 0, page->GetWidth(), page->GetHeight(), 1, 0);
  area->BuildWithFactory(&GetViewerGraphFactory(), kGraphLegendWidth, kGraphAxisCount, kGraphPainterCount);
  if (CGColorBarScreen* screen = bar->GetScreen())
    if (CGColorBarCursor* cursor = screen->GetCursor()) {
      // The two handlers work in opposite directions: the drawing event brings the graph's range
      // to the cursor, the value event takes a dragged cursor back to the graph.
      cursor->AddEventHandler(kColorBarCursorDrawing, &CGGraphRoot::OnBarCursorDrawing);
      cursor->AddEventHandler(CG_EVENT_VALUE_CHANGED, &CGGraphRoot::OnBarCursorMoved);
    }
  for (CGCore* c = overview->GetFirstChild(); c; c = c->GetNextSibling())
    if (auto* spreader = CGCast<CGKtSpreader>(c)) spreader->AddEventHandler(CG_EVENT_CLICKED, &CGGraphRoot::OnSpreaderReleased);
  // Scrolling the trend both redraws the bar's markers and stores the new range in the group.
  if (CGNgGraph* trend = area->GetGraph()) trend->AddEventHandler(CG_EVENT_SCROLLED, &CGGraphRoot::OnGraphScrolled);
  return graph;
}

// Loads one group into the area: channels, axes, selection, display settings, marks, images and
// cursors, and the time range last. The document and the group are used unchecked, so the caller
// makes sure of both, as ShowGroup does. The time range has to wait for the layout, because it
// depends on the width of the time axis.
void CGGraphRoot::BindWaveform(CGNgWaveform* area, int groupIndex) {
  CGDataDoc* doc = GetDataDoc();
  CGZRGroupData* group = doc->GetGroupDataManager()->GetGroup(groupIndex);
  CDisplayParamManager& params = doc->GetDisplayParams();
  area->SetId(groupIndex);
  int count = 0;
  const auto& channels = group->CollectValidChannels(count);
  // The engine keeps the array it is given: it is the root's, alive as long as the graph.
  boundChannels_.fill(nullptr);
  count = std::clamp(count, 0, kPlaceCount);
  for (int i = 0; i < count; ++i) boundChannels_[static_cast<size_t>(i)] = channels[static_cast<size_t>(i)];
  area->BindChannels(count, boundChannels_.data());

  std::array<SGroupPlaceState, kPlaceCount> states{};
  std::array<SGroupChannelRecord, kPlaceCount> settings{};
  int stateCount = 0, settingCount = 0;
  group->GetChannelInfoLists(kPlaceCount, states.data(), stateCount, kPlaceCount, settings.data(), settingCount);
  // Counts the shown places among the filled ones; the clamp keeps the end of the count inside the
  // array.
  const int shownAxes = static_cast<int>(
      std::count_if(states.begin(), states.begin() + std::clamp(stateCount, 0, kPlaceCount), [](const auto& st) {
        return st.shown != 0;
      }));
  // Remembered as the root's own choice, so OnAreaApplied can tell it from a width the user
  // dragged and does not store it.
  appliedAxisWidth_ = ChooseYAxisAreaWidth(group->GetYAxisAreaWidth(), shownAxes);
  area->SetYAxisAreaWidth(appliedAxisWidth_);
  area->SetBackColor(params.GetBackgroundColour());
  area->SetForeColor(params.GetForegroundColour());

  area->SetAxisSettings(settingCount, settings.data());
  area->SetChannelLayout(stateCount, states.data(), 0, nullptr);
  // The legend, the axes and the cursor boxes name channels as the document's name mode says.
  area->SetLabelKind(params.GetYAxisParam().GetChannelNameMode());

  SYAxisParam& yAxis = params.GetYAxisParam();
  int32_t axis = 0, stored = 0;
  yAxis.GetGroupAxis(groupIndex, axis, stored);
  // The stored channel may be hidden by now, so the next shown one is taken and written back to
  // the document. With none shown the selection becomes -1.
  const int select = FindFirstShownChannel(stored, stateCount, states.data());
  if (select != stored) {
    yAxis.SetGroupAxis(groupIndex, axis, select);
    doc->SetModifiedFlag(true);
  }
  area->SetSelection(axis, select);

  const SLegendParam& legend = params.GetLegendParam();
  area->ShowLegend(legend.GetShowLegend(), 0, 0);
  area->SetLegendMode(legend.GetLegendMode());
  area->SetClip(yAxis.GetClip());

  const STimeAxisParam& timeAxis = params.GetTimeAxisParam();
  CGNgGraph* trend = area->GetGraph();
  // Mode 0 is absolute time and 1 relative; kNotifyTimeBase uses the same mapping.
  if (CGNgTAxis* time = trend ? trend->GetNgTimeAxis() : nullptr) time->SetTimeMode(timeAxis.IsAbsoluteTime() ? 0 : 1);
  ApplyTimeZone();

  area->SetScaleMode(yAxis.GetZoomMode());
  area->SetGridDensity(yAxis.GetGridDensity());
  area->SetTickStep(timeAxis.GetGridIntervalSeconds());
  area->SetTimeGridShown(timeAxis.GetTAxisGridShow());
  area->SetTimeGridDensity(timeAxis.GetTAxisGridDensity());
  const SCursorParam& cursor = params.GetCursorParam();
  area->SetCursorShowValues(cursor.GetShowValue() != 0);
  area->SetCursorBoxTransparency(cursor.GetTransparency());
  area->ShowAlarms(params.GetShowAlarm());

  const SPreciseTime first = doc->GetStartTime(), last = doc->GetLastDataTime(doc->GetDataCount());
  // Gives the axis the moment of the first data record as its origin, in whole seconds and a
  // fraction.
  if (trend)
    if (CGNgTAxis* time = trend->GetNgTimeAxis()) time->SetTimeOfDayOrigin(static_cast<time_t>(first.seconds), first.fraction);

  area->SetMarkTimeFormatter(&formatter_);
  ShowMarks();
  ShowMarkNotes();
  ShowRangeComments();

  if (CImageDataManager* images = doc->GetImageDataManager()) {
    TIME_ZONE_INFORMATION zone{};
    doc->GetTimeZoneInformation(zone);
    // The zone and the group filter are set before UpdateImageBar, so the bar is filled with both
    // in force.
    images->SetZoneRecord(zone);
    images->SetGroupFilter(groupIndex);
    images->UpdateImageBar();
    // This `group` is the image group and hides the channel group of the same name in the rest of
    // the method.
    CGNgImageInfoGroup* group = GetGraphImageGroup(images->GetImageBar());
    area->SetImageMarks(group);
    // The printed strip shows the same pictures as the graph's image band.
    if (auto* printer = CGCast<CGGraphImagePrinter>(FindChildByClass(&CGGraphImagePrinter::kClassDesc)))
      printer->SetImages(group);
    RefreshImageWindow();
  }

  const int64_t a = cursor.GetCursorA(), b = cursor.GetCursorB();
  // A negative cursor number means not set and becomes an empty time, as in ApplyCursors.
  area->SetCursorTimes(a >= 0 ? doc->GetTimeOfDataNo(a) : SPreciseTime{},
                       b >= 0 ? doc->GetTimeOfDataNo(b) : SPreciseTime{});
  area->SetTwoStateText(params.GetTwoValueMode() != 0);

  Layout();
  area->SetDataRange(first, last);
  area->SetScrollRange(first, last);
  area->LayoutAll();
  // The layout may settle on another width than the one asked for. Noting the final one keeps
  // OnAreaApplied from taking it for the user's.
  appliedAxisWidth_ = static_cast<int>(area->GetYAxisAreaWidth());
  double start = 0, end = 0;
  // Asked for only now, because the time axis has its real width after the layout above. ShowRange
  // also writes the result back to the group.
  doc->GetGroupDisplayRange(area->GetTimeAxisWidth(), start, end);
  ShowRange(start, end);
}

// Gives the document's zone to the time axis and the image manager. It does not refill the image
// bar, so a caller that needs the entries changed runs UpdateImageBar afterwards, as
// kNotifyTimeZone does.
void CGGraphRoot::ApplyTimeZone() {
  CGNgWaveform* area = GetWaveform();
  CGDataDoc* doc = GetDataDoc();
  if (!area || !doc) return;
  TIME_ZONE_INFORMATION zone{};
  doc->GetTimeZoneInformation(zone);
  if (CGNgGraph* trend = area->GetGraph())
    if (CGNgTAxis* time = trend->GetNgTimeAxis()) time->SetTimeZone(zone);
  if (CImageDataManager* images = doc->GetImageDataManager()) images->SetZoneRecord(zone);
}

// Replaces all marks on the graph with those of the current group, their data numbers turned into
// times by the callback. Elements made earlier for the marks must not be used after this.
void CGGraphRoot::ShowMarks() {
  CGNgWaveform* area = GetWaveform();
  CGDataDoc* doc = GetDataDoc();
  if (!area || !doc) return;
  std::vector<SGraphMarkRecord> marks;
  doc->GetEditMarkManager().GetMarks(doc->GetCurrentGroupIndex(),
                                     [doc](int64_t n) { return doc->GetTimeOfDataNo(n); }, marks);
  area->SetMarks(static_cast<int>(marks.size()), marks.empty() ? nullptr : marks.data());
}

void CGGraphRoot::ShowMarkNotes() {
  CGNgWaveform* area = GetWaveform();
  CGDataDoc* doc = GetDataDoc();
  if (!area || !doc) return;
  std::vector<SMarkNoteRecord*> notes;
  std::vector<int32_t> states;
  const int count = doc->GetNotesForGraph(notes, states);
  // Brings the states to the length of the notes, with 0 for a note that has none, since both
  // arrays go to the area under one count.
  states.resize(notes.size(), 0);
  area->SetMarkNotes(count, notes.empty() ? nullptr : notes.data(), states.empty() ? nullptr : states.data());
}

void CGGraphRoot::ShowRangeComments() {
  CGNgWaveform* area = GetWaveform();
  CGDataDoc* doc = GetDataDoc();
  // Only a graph of this class can show range comments; with any other the method does nothing.
  auto* graph = area ? CGCast<CGZRRangeCommentGraph>(area->GetGraph()) : nullptr;
  if (!graph || !doc) return;
  const int group = doc->GetCurrentGroupIndex();
  // Counted first to size the buffer, then filled; the number really filled is what the graph
  // gets.
  std::vector<SZRRangeCommentEntry> entries(static_cast<size_t>(CountRangeCommentsOfGroup(doc, group)));
  const int filled = GetRangeCommentsOfGroup(doc, group, static_cast<int>(entries.size()), entries.data());
  graph->SetRangeComments(filled, entries.data());
}

void CGGraphRoot::ApplyFontModeSizes() {
  const bool large = !CGFontSizeType::IsNormal();
  const int scale = large ? 2 : 1;
  if (pages_) pages_->SetFixedTabWidth(kGraphTabWidth * scale);
  // The balloon width is static and so shared by every graph root of the process, while the tab
  // width above belongs to this root.
  CGNgMarkNote::SetBalloonWidth(kMarkNoteWidthNormal * scale);
}

bool CGGraphRoot::GetImageTimeRange(SPreciseTime& start, SPreciseTime& end) const {
  CGDataDoc* doc = GetDataDoc();
  CImageDataManager* images = doc ? doc->GetImageDataManager() : nullptr;
  CGNgImageInfoGroup* group = images ? GetGraphImageGroup(images->GetImageBar()) : nullptr;
  if (!group || group->GetEntryCount() == 0) return false;
  bool any = false;
  for (int i = 0; i < group->GetEntryCount(); ++i) {
    const CGNgImageInfo* entry = group->GetEntry(i);
    if (!entry) continue;
    // The first entry found sets both ends whatever the caller passed in; later ones only widen
    // the range. Entries from 10 to 15 and from 13 to 30 give 10 to 30. On false the two arguments
    // are untouched.
    if (!any || PreciseTimeLess(entry->GetStartTime(), start)) start = entry->GetStartTime();
    if (!any || PreciseTimeGreater(entry->GetEndTime(), end)) end = entry->GetEndTime();
    any = true;
  }
  return any;
}

namespace {

// The main frame's image window as the document's image-mark manager holds it, and the graph's
// image entries it may be showing; either null when the document has no image marks.
std::pair<IImageWindow*, CGNgImageInfoGroup*> DocumentImageWindow(CGDataDoc* doc) {
  CImageDataManager* images = doc ? doc->GetImageDataManager() : nullptr;
  if (!images) return {nullptr, nullptr};
  return {images->GetImageWindow(), GetGraphImageGroup(images->GetImageBar())};
}

}  // namespace

void CGGraphRoot::HideImageWindow() {
  const auto [window, group] = DocumentImageWindow(GetDataDoc());
  // The group is passed along because the window belongs to the main frame and may be showing
  // another document's pictures.
  if (window && group) window->HideIfShowing(group);
}

void CGGraphRoot::RefreshImageWindow() {
  const auto [window, group] = DocumentImageWindow(GetDataDoc());
  if (window && group) window->RefreshIfShowing(group);
}

// Brings tabs, graph and fonts in line with the document's current group. It can be called again
// at any time: the graph is reused when there is one, and removed when the group has no channels.
void CGGraphRoot::ShowGroup() {
  CGDataDoc* doc = GetDataDoc();
  if (!doc || !pages_) return;
  // The window title is the child frame's; the root keeps it for its pages (the host window is
  // a child of the frame and takes no caption).
  doc->GetGraphWindowTitle(title_);
  // The formatter gets its document before BindWaveform hands it to the area for the mark times.
  formatter_.SetDocument(doc);
  formatter_.SetTimeAxisParam(&doc->GetDisplayParams().GetTimeAxisParam());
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
  const int current = doc->GetCurrentGroupIndex();
  pages_->SetValue(current);
  CGTabPage* page = pages_->GetPage(current);
  const CGZRGroupData* group = groups->GetCurrentGroup();
  if (!group || !group->HasChannels() || !page) {
    // From here on GetWaveform answers null, and OnNotify takes its short branch until a group
    // with channels is shown.
    if (CGKtGraph* graph = GetGraph()) graph->Dispose();
  } else {
    // The pages need their size before the graph is made, since a new graph takes its width and
    // height from the page.
    LayoutAll();
    CGKtGraph* graph = GetOrCreateGraph(page);
    graph->LayoutAll();
    BindWaveform(graph->GetWaveform(), current);
    // Calls the primitive's version directly, so the message passes by this class's own OnNotify
    // and the print root's.
    CGPrimitive::OnNotify(kNotifyDocumentBound, nullptr);
  }
  // The fonts come after the binding, so they also reach marks and notes just made. The layout is
  // repeated because the new sizes can move things.
  ApplyFontModeSizes();
  ApplyFontSize();
  LayoutAll();
  Redraw();
}

void CGGraphRoot::ShowRange(double start, double end) {
  CGNgWaveform* area = GetWaveform();
  CGDataDoc* doc = GetDataDoc();
  if (!area || !doc) return;
  const SPreciseTime from = TimeOf(start), to = TimeOf(end);
  area->SetTimeRange(from, to);
  // The group gets the same range as the graph, so a later GetGroupDisplayRange starts from what
  // is on screen.
  if (CGZRGroupData* group = doc->GetGroupDataManager()->GetCurrentGroup()) group->SetDisplayedRange(from, to);
}

// Works out the time range again after a change of width or grid interval. With byCursor and a set
// cursor A the view is centred on the cursor; otherwise it goes on from the range now shown.
void CGGraphRoot::ReapplyGroupTimeRange(bool byCursor) {
  CGNgWaveform* area = GetWaveform();
  CGDataDoc* doc = GetDataDoc();
  if (!area || !doc) return;
  double start = 0, end = 0;
  if (byCursor && doc->GetDisplayParams().GetCursorParam().GetCursorA() >= 0) {
    doc->GetCursorCenteredRange(area->GetTimeAxisWidth(), start, end);
  } else {
    // The current view is saved first, so the range is computed from where the user scrolled to
    // and not from an older stored one.
    StoreGraphTimeRangeToGroup();
    doc->GetGroupDisplayRange(area->GetTimeAxisWidth(), start, end);
  }
  ShowRange(start, end);
}

void CGGraphRoot::ApplyCursors(int code) {
  CGNgWaveform* area = GetWaveform();
  CGDataDoc* doc = GetDataDoc();
  if (!area || !doc) return;
  const SCursorParam& cursor = doc->GetDisplayParams().GetCursorParam();
  // Cursor B counts only together with A: without A both are cleared, even if a number for B is
  // stored.
  if (cursor.GetCursorA() < 0) {
    area->SetCursorTimes(SPreciseTime{}, SPreciseTime{});
  } else {
    double start = 0, end = 0;
    // The last argument tells whether B is the cursor that moved. The range is brought into view
    // before the cursors are placed in it.
    doc->GetCursorFitRange(area->GetTimeAxisWidth(), start, end, code == kNotifyCursorsB);
    ShowRange(start, end);
    const int64_t b = cursor.GetCursorB();
    area->SetCursorTimes(doc->GetTimeOfDataNo(cursor.GetCursorA()), b >= 0 ? doc->GetTimeOfDataNo(b) : SPreciseTime{});
  }
  area->LayoutAll();
  area->Redraw();
  RedrawColourBar();
}

void CGGraphRoot::ShowTimeRange(const SPreciseTime* start, const SPreciseTime* end, bool markModified) {
  CGNgWaveform* area = GetWaveform();
  CGDataDoc* doc = GetDataDoc();
  if (!area || !doc) return;
  double from = Seconds(doc->GetStartTime()), to = Seconds(doc->GetLastDataTime(doc->GetDataCount()));
  // The ends given can only narrow the range of the data; a null end or one outside the data
  // leaves the data's own end.
  if (start && Seconds(*start) > from) from = Seconds(*start);
  if (end && Seconds(*end) < to) to = Seconds(*end);
  STimeAxisParam& timeAxis = doc->GetDisplayParams().GetTimeAxisParam();
  int index = kGridIndexLast;
  // Takes the first grid interval whose span reaches the end of the range. For 100 seconds and
  // spans of 30, 60 and 120 that is the third. Each one has to be set for the trial, because
  // GetDisplaySpan works from the current setting. If none is enough, the last interval stays.
  for (int i = kGridIndexFirst; i <= kGridIndexLast; ++i) {
    timeAxis.SetGridIntervalIndex(i);
    if (from + doc->GetDisplaySpan(area->GetTimeAxisWidth()) >= to) {
      index = i;
      break;
    }
  }
  timeAxis.SetGridIntervalIndex(index);
  if (CGZRGroupData* group = doc->GetGroupDataManager()->GetCurrentGroup())
    group->SetDisplayedRange(TimeOf(from), TimeOf(to));
  double s = 0, e = 0;
  // The range shown is computed again from the chosen interval and the axis width, so it need not
  // equal the range asked for.
  doc->GetGroupDisplayRange(area->GetTimeAxisWidth(), s, e);
  if (markModified) doc->SetModifiedFlag(true);
  area->SetTickStep(timeAxis.GetGridIntervalSeconds());
  ShowRange(s, e);
}

// Saves the graph's selection, channel states, axis settings and legend mode in the document. The
// target is the current group, so this must run before the current group changes, as in
// OnPageChanged.
void CGGraphRoot::StoreGraphYAxisToGroup() {
  CGNgWaveform* area = GetWaveform();
  CGDataDoc* doc = GetDataDoc();
  if (!area || !doc) return;
  const int index = doc->GetCurrentGroupIndex();
  CGZRGroupData* group = doc->GetGroupDataManager()->GetCurrentGroup();
  if (!group) return;
  int axis = 0, channel = 0;
  area->GetSelection(&axis, &channel);
  doc->GetDisplayParams().GetYAxisParam().SetGroupAxis(index, axis, channel);
  // The array starts as unfilled places, so places the graph does not report are not taken for
  // channels.
  std::array<SGroupPlaceState, kPlaceCount> states = UnfilledPlaceStates();
  std::array<SGroupChannelRecord, kPlaceCount> settings{};
  const int stateCount = area->GetChannelStates(kPlaceCount, states.data());
  const int settingCount = std::clamp(stateCount, 0, kPlaceCount);
  area->GetAxisSettings(settingCount, settings.data());
  group->SetChannelInfoLists(std::clamp(stateCount, 0, kPlaceCount), states.data(), settingCount, settings.data());
  doc->GetDisplayParams().GetLegendParam().SetLegendMode(area->GetLegendMode());
}

// Like StoreGraphYAxisToGroup, this writes into the current group and has to run before a switch
// to another one.
void CGGraphRoot::StoreGraphTimeRangeToGroup() {
  CGNgWaveform* area = GetWaveform();
  CGDataDoc* doc = GetDataDoc();
  if (!area || !doc) return;
  SPreciseTime start, end;
  area->GetViewRange(start, end);
  if (CGZRGroupData* group = doc->GetGroupDataManager()->GetCurrentGroup()) group->SetDisplayedRange(start, end);
}

void CGGraphRoot::RelayoutWaveform(bool redraw) {
  CGNgWaveform* area = GetWaveform();
  if (!area) return;
  // The range depends on the width of the time axis, so it is worked out again before the area is
  // laid out and drawn.
  ReapplyGroupTimeRange(false);
  area->LayoutAll();
  if (redraw) area->Redraw();
}

bool CGGraphRoot::GetVisibleTimeRange(SPreciseTime& start, SPreciseTime& end) const {
  CGNgWaveform* area = GetWaveform();
  if (!area) return false;
  area->GetViewRange(start, end);
  return true;
}

void CGGraphRoot::RedrawColourBar() {
  if (CGKtGraph* graph = GetGraph())
    if (CGColorOverview* overview = graph->GetColorOverview()) overview->RedrawMarkers();
}

void CGGraphRoot::Refresh() {
  if (CGNgWaveform* area = GetWaveform()) {
    area->LayoutAll();
    // Read after the layout, so a width settled by the layout itself is not stored later as a
    // user's choice.
    appliedAxisWidth_ = static_cast<int>(area->GetYAxisAreaWidth());
    area->Redraw();
  }
}

void CGGraphRoot::NotifyOthers(int code) {
  if (CGDataDoc* doc = GetDataDoc()) doc->NotifyExcept(this, code, nullptr);
}

// Answers true only when the width really changed, which tells the caller that the time range has
// to be worked out again.
bool CGGraphRoot::ApplyYAxisAreaWidth() {
  CGNgWaveform* area = GetWaveform();
  CGDataDoc* doc = GetDataDoc();
  CGZRGroupData* group = doc ? doc->GetGroupDataManager()->GetCurrentGroup() : nullptr;
  // A stored width of 0 leaves the area at the width it was given for the group's axes.
  if (!area || !group || group->GetYAxisAreaWidth() == 0) return false;
  if (group->GetYAxisAreaWidth() == area->GetYAxisAreaWidth()) return false;
  appliedAxisWidth_ = group->GetYAxisAreaWidth();
  area->SetYAxisAreaWidth(appliedAxisWidth_);
  return true;
}

// Applies a change already stored in the document to this graph. The cases read the new values
// from the document, so a sender must store them before it notifies. Without a graph a shorter
// list applies, in which a change of group or of its contents can create one through ShowGroup.
void CGGraphRoot::OnNotify(int code, void* data) {
  CGNgWaveform* area = GetWaveform();
  CGDataDoc* doc = GetDataDoc();
  if (!area || !doc) {
    // Without a graph only the group and the tabs can change; the rest has nothing to apply.
    switch (code) {
      case kNotifyGroupContents:
      case kNotifyGroupChanged: ShowGroup(); return;
      case kNotifyRedraw: Redraw(); return;
      case kNotifyStyle: CGMultiGroupPrintRoot::OnNotify(19, data); return;
      case kNotifyLanguage:
        ApplyLanguage();
        ApplyFontModeSizes();
        ApplyFontSize();
        Redraw();
        return;
      case kNotifyFontSizeNormal:
      case kNotifyFontSizeLarge:
        ShowInPlaceControls();
        ApplyFontModeSizes();
        return;
      default: CGMultiGroupPrintRoot::OnNotify(code, data); return;
    }
  }
  CDisplayParamManager& params = doc->GetDisplayParams();
  switch (code) {
    case kNotifyGroupContents: ShowGroup(); return;
    case kNotifyCursorsA:
    case kNotifyCursorsB: ApplyCursors(code); return;
    case kNotifyGroupChanged:
      // The window is hidden before ShowGroup fills the image bar with the entries of the new
      // group.
      HideImageWindow();
      ShowGroup();
      return;
    case kNotifyChannelNameChannel:
    case kNotifyChannelNameTagComment:
    case kNotifyChannelNameTagNo: {
      // Channel settings changed: the group's records go to the graph again.
      CGZRGroupData* group = doc->GetGroupDataManager()->GetCurrentGroup();
      if (!group) return;
      std::array<SGroupPlaceState, kPlaceCount> states{};
      std::array<SGroupChannelRecord, kPlaceCount> settings{};
      int stateCount = 0, settingCount = 0;
      group->GetChannelInfoLists(kPlaceCount, states.data(), stateCount, kPlaceCount, settings.data(), settingCount);
      area->SetAxisSettings(settingCount, settings.data());
      area->SetLabelKind(params.GetYAxisParam().GetChannelNameMode());
      Refresh();
      return;
    }
    case kNotifyShowAlarm:
      area->ShowAlarms(params.GetShowAlarm());
      Refresh();
      return;
    case kNotifySelection: {
      int32_t axis = 0, place = 0;
      params.GetYAxisParam().GetGroupAxis(doc->GetCurrentGroupIndex(), axis, place);
      area->SetSelection(axis, place);
      Refresh();
      return;
    }
    case kNotifyMarksChanged:
      ShowMarks();
      RedrawColourBar();
      // ShowMarks has just made new marks, so the font is applied to the tree again before the
      // refresh.
      ApplyFontSize();
      Refresh();
      return;
    case kNotifyTimeBase:
      if (CGNgTAxis* time = area->GetGraph() ? area->GetGraph()->GetNgTimeAxis() : nullptr)
        time->SetTimeMode(params.GetTimeAxisParam().IsAbsoluteTime() ? 0 : 1);
      Refresh();
      return;
    case kNotifyStyle:
      // The style changed: the children first, then the graph's colours and the marks' colours.
      CGMultiGroupPrintRoot::OnNotify(19, data);
      area->SetBackColor(params.GetBackgroundColour());
      area->SetForeColor(params.GetForegroundColour());
      // The marks are made again because their colours also depend on the style.
      ShowMarks();
      Refresh();
      return;
    case kNotifyRedraw: Redraw(); return;
    case kNotifyRelayout: Refresh(); return;
    case kNotifyMarkNotes:
      ShowMarkNotes();
      ApplyFontSize();
      Refresh();
      return;
    case kNotifyLegend:
      area->ShowLegend(params.GetLegendParam().GetShowLegend(), 0, 0);
      area->SetLegendMode(params.GetLegendParam().GetLegendMode());
      // Showing or hiding the legend changes the width of the plot and with it the time range that
      // fits.
      ReapplyGroupTimeRange(false);
      Refresh();
      return;
    case kNotifyGrids:
      area->SetGridDensity(params.GetYAxisParam().GetGridDensity());
      area->SetTimeGridDensity(params.GetTimeAxisParam().GetTAxisGridDensity());
      Refresh();
      return;
    case kNotifyYAxisAreaWidth:
      // The range is worked out again only if the stored width differs from the one shown.
      if (ApplyYAxisAreaWidth()) ReapplyGroupTimeRange(false);
      Refresh();
      return;
    case kNotifyWaveThickness: Refresh(); return;
    case kNotifyYAxisZoomMode:
      area->SetScaleMode(params.GetYAxisParam().GetZoomMode());
      ApplyYAxisAreaWidth();
      if (params.GetYAxisParam().GetZoomMode() == kYAxisZoomAuto) ReapplyGroupTimeRange(false);
      Refresh();
      return;
    case kNotifyTwoValueMode:
      area->SetTwoStateText(params.GetTwoValueMode() != 0);
      Refresh();
      return;
    case kNotifyChannelLists: {
      CGZRGroupData* group = doc->GetGroupDataManager()->GetCurrentGroup();
      if (!group) return;
      std::array<SGroupPlaceState, kPlaceCount> states{};
      std::array<SGroupChannelRecord, kPlaceCount> settings{};
      int stateCount = 0, settingCount = 0;
      group->GetChannelInfoLists(kPlaceCount, states.data(), stateCount, kPlaceCount, settings.data(), settingCount);
      area->SetAxisSettings(settingCount, settings.data());
      area->SetChannelLayout(stateCount, states.data(), 0, nullptr);
      int32_t axis = 0, stored = 0;
      params.GetYAxisParam().GetGroupAxis(doc->GetCurrentGroupIndex(), axis, stored);
      // A hidden channel gives way to the next shown one on the graph; the stored selection stays
      // as it is.
      area->SetSelection(axis, FindFirstShownChannel(stored, stateCount, states.data()));
      area->SetScaleMode(params.GetYAxisParam().GetZoomMode());
      Refresh();
      return;
    }
    case kNotifyLanguage:
      ApplyLanguage();
      ApplyFontModeSizes();
      ApplyFontSize();
      Redraw();
      return;
    case kNotifyRangeComments:
      ShowRangeComments();
      Refresh();
      return;
    case kNotifyTimeZone:
      // The axis and the images change only when the document goes by the time zone of its file.
      if (doc->UsesFileTimeZone()) {
        ApplyTimeZone();
        // ApplyTimeZone has passed the zone to the image manager by now, so the bar and then the
        // window pick up the new times.
        if (CImageDataManager* images = doc->GetImageDataManager()) images->UpdateImageBar();
        RefreshImageWindow();
      }
      Refresh();
      return;
    case kNotifyTimeGridShown:
      area->SetTimeGridShown(params.GetTimeAxisParam().GetTAxisGridShow());
      Refresh();
      return;
    case kNotifyYAxisScaleInterval: Refresh(); return;
    case kNotifyFontSizeNormal:
    case kNotifyFontSizeLarge:
      ShowInPlaceControls();
      ApplyFontModeSizes();
      ApplyFontSize();
      Refresh();
      return;
    default: CGMultiGroupPrintRoot::OnNotify(code, data); return;
  }
}

void CGGraphRoot::RegisterTexts() {
  RegisterText(kGraphLegendLabelId, IDS_TREND_LEGEND, 0);
  CGNgWaveformIF::SetPartIds(kGraphLegendLabelId, kGraphTimeAxisId);
}

void CGGraphRoot::ApplyLanguage() {
  ShowMarks();
  CGTextTable texts = GetTextTable();
  ApplyTextTable(this, texts);
  // The time axis carries no text of the language.
  if (CGCore* axis = FindById(kGraphTimeAxisId))
    if (auto* element = CGCast<CGPrimitive>(axis)) element->SetText(CString());
}

void CGGraphRoot::OnSize(UINT type, int cx, int cy) {
  CGMultiGroupPrintRoot::OnSize(type, cx, cy);
  // The new size goes down to the pages and the graph first; RelayoutWaveform at the end then
  // finds the final axis width for its time range.
  SetSize(cx, cy);
  LayoutAll();
  ShowInPlaceControls();
  RelayoutWaveform(true);
}

// Reads the base size afresh and gives the UI font to every element under the root. It is called
// again after steps that make new elements, such as ShowMarks, which would otherwise lack the
// font.
void CGGraphRoot::ApplyFontSize() {
  baseFontSize_ = CGGetBaseFontSize();
  ApplyUiFontToTree(this);
}

void CGGraphRoot::SetStatusText(const CString& text) { GetDataDocApplication().SetStatusText(text); }

void CGGraphRoot::Copy() {
  ShowInPlaceControls();
  Redraw();
  CopyToClipboard();
}

void CGGraphRoot::ToggleCursorValue() {
  CGDataDoc* doc = GetDataDoc();
  CGNgWaveform* area = GetWaveform();
  if (!doc || !area) return;
  SCursorParam& cursor = doc->GetDisplayParams().GetCursorParam();
  cursor.SetShowValue(!cursor.GetShowValue());
  doc->SetModifiedFlag(true);
  area->SetCursorShowValues(cursor.GetShowValue() != 0);
  Refresh();
}

void CGGraphRoot::ToggleLegend() {
  CGDataDoc* doc = GetDataDoc();
  CGNgWaveform* area = GetWaveform();
  if (!doc || !area) return;
  SLegendParam& legend = doc->GetDisplayParams().GetLegendParam();
  legend.SetShowLegend(!legend.GetShowLegend());
  doc->SetModifiedFlag(true);
  area->ShowLegend(legend.GetShowLegend(), 0, 0);
  // The legend takes its room from the plot, so the visible time range is computed for the new
  // width.
  ReapplyGroupTimeRange(false);
  Refresh();
  NotifyCircularRoots(doc, kNotifyLegend);
}

void CGGraphRoot::SetLegendMode(int mode) {
  CGDataDoc* doc = GetDataDoc();
  CGNgWaveform* area = GetWaveform();
  if (!doc || !area) return;
  SLegendParam& legend = doc->GetDisplayParams().GetLegendParam();
  // Choosing the mode already set does not mark the document as modified.
  if (legend.GetLegendMode() == mode) return;
  legend.SetLegendMode(mode);
  doc->SetModifiedFlag(true);
  area->SetLegendMode(mode);
  Refresh();
  NotifyCircularRoots(doc, kNotifyLegend);
}

// Stores the new value and then applies it through this root's own OnNotify, so the command and a
// notification from elsewhere take the same path. The value is stored even when there is no graph
// to show it.
void CGGraphRoot::ToggleTimeGrid() {
  CGDataDoc* doc = GetDataDoc();
  if (!doc) return;
  STimeAxisParam& timeAxis = doc->GetDisplayParams().GetTimeAxisParam();
  timeAxis.SetTAxisGridShow(!timeAxis.GetTAxisGridShow());
  doc->SetModifiedFlag(true);
  OnNotify(kNotifyTimeGridShown, nullptr);
  NotifyCircularRoots(doc, kNotifyTimeGridShown);
}

void CGGraphRoot::SetTimeGridDensity(int density) {
  CGDataDoc* doc = GetDataDoc();
  if (!doc) return;
  doc->GetDisplayParams().GetTimeAxisParam().SetTAxisGridDensity(density);
  doc->SetModifiedFlag(true);
  // Applies both grid densities from the document, so SetYAxisGridDensity can use the same code.
  OnNotify(kNotifyGrids, nullptr);
  NotifyCircularRoots(doc, kNotifyGrids);
}

int CGGraphRoot::GetTimeGridDensity() const {
  const CGDataDoc* doc = GetDataDoc();
  return doc ? doc->GetDisplayParams().GetTimeAxisParam().GetTAxisGridDensity() : 0;
}

void CGGraphRoot::ZoomIn() {
  CGDataDoc* doc = GetDataDoc();
  CGNgWaveform* area = GetWaveform();
  if (!doc || !area) return;
  STimeAxisParam& timeAxis = doc->GetDisplayParams().GetTimeAxisParam();
  // The interval changes first, because the range computed below depends on it. The view is
  // centred on cursor A if that is set, else it goes on from the present range.
  timeAxis.PrevGridInterval();
  doc->SetModifiedFlag(true);
  ReapplyGroupTimeRange(true);
  area->SetTickStep(timeAxis.GetGridIntervalSeconds());
  Refresh();
}

void CGGraphRoot::ZoomOut() {
  CGDataDoc* doc = GetDataDoc();
  CGNgWaveform* area = GetWaveform();
  if (!doc || !area) return;
  STimeAxisParam& timeAxis = doc->GetDisplayParams().GetTimeAxisParam();
  timeAxis.NextGridInterval();
  doc->SetModifiedFlag(true);
  ReapplyGroupTimeRange(true);
  area->SetTickStep(timeAxis.GetGridIntervalSeconds());
  Refresh();
}

void CGGraphRoot::ShowAll() {
  // With both ends null the range is that of all the data, and the grid interval is chosen to fit
  // it if one is long enough.
  ShowTimeRange(nullptr, nullptr, true);
  Refresh();
}

void CGGraphRoot::ToggleYAxisClip() {
  CGDataDoc* doc = GetDataDoc();
  CGNgWaveform* area = GetWaveform();
  if (!doc || !area) return;
  SYAxisParam& yAxis = doc->GetDisplayParams().GetYAxisParam();
  yAxis.SetClip(!yAxis.GetClip());
  doc->SetModifiedFlag(true);
  area->SetClip(yAxis.GetClip());
  Refresh();
}

void CGGraphRoot::SetYAxisZoomMode(int mode) {
  CGDataDoc* doc = GetDataDoc();
  CGNgWaveform* area = GetWaveform();
  if (!doc || !area) return;
  SYAxisParam& yAxis = doc->GetDisplayParams().GetYAxisParam();
  const int old = yAxis.GetZoomMode();
  if (old == mode) return;
  yAxis.SetZoomMode(mode);
  doc->SetModifiedFlag(true);
  area->SetScaleMode(mode);
  // The stored axis width is applied before the time range, which depends on the width left over.
  ApplyYAxisAreaWidth();
  // Entering or leaving the automatic mode calls for a new time range; a change between other
  // modes does not.
  if (old == kYAxisZoomAuto || mode == kYAxisZoomAuto) ReapplyGroupTimeRange(false);
  Refresh();
  NotifyCircularRoots(doc, kNotifyYAxisZoomMode);
}

void CGGraphRoot::SetYAxisGridDensity(int density) {
  CGDataDoc* doc = GetDataDoc();
  if (!doc) return;
  doc->GetDisplayParams().GetYAxisParam().SetGridDensity(density);
  doc->SetModifiedFlag(true);
  OnNotify(kNotifyGrids, nullptr);
  NotifyCircularRoots(doc, kNotifyGrids);
}

void CGGraphRoot::SetYAxisScaleIntervalMode(int mode) {
  CGDataDoc* doc = GetDataDoc();
  if (!doc) return;
  doc->GetDisplayParams().GetYAxisParam().SetScaleIntervalMode(mode);
  doc->SetModifiedFlag(true);
  OnNotify(kNotifyYAxisScaleInterval, nullptr);
  NotifyCircularRoots(doc, kNotifyYAxisScaleInterval);
}

int CGGraphRoot::GetYAxisGridDensity() const {
  const CGDataDoc* doc = GetDataDoc();
  return doc ? doc->GetDisplayParams().GetYAxisParam().GetGridDensity() : 0;
}

int CGGraphRoot::GetYAxisZoomMode() const {
  const CGDataDoc* doc = GetDataDoc();
  return doc ? doc->GetDisplayParams().GetYAxisParam().GetZoomMode() : 0;
}

int CGGraphRoot::GetYAxisScaleIntervalMode() const {
  const CGDataDoc* doc = GetDataDoc();
  return doc ? doc->GetDisplayParams().GetYAxisParam().GetScaleIntervalMode() : 0;
}

void CGGraphRoot::SetWaveThickness(int thickness) {
  CGDataDoc* doc = GetDataDoc();
  if (!doc || !GetWaveform()) return;
  if (doc->GetDisplayParams().GetWaveThickness() == thickness) return;
  doc->GetDisplayParams().SetWaveThickness(thickness);
  doc->SetModifiedFlag(true);
  Refresh();
  NotifyCircularRoots(doc, kNotifyWaveThickness);
}

void CGGraphRoot::SetCursorTransparency(int percent) {
  CGDataDoc* doc = GetDataDoc();
  CGNgWaveform* area = GetWaveform();
  if (!doc || !area) return;
  // The area takes the value even when the document already holds it; only a real change is stored
  // and marks the document as modified.
  area->SetCursorBoxTransparency(percent);
  SCursorParam& cursor = doc->GetDisplayParams().GetCursorParam();
  if (cursor.GetTransparency() == percent) return;
  cursor.SetTransparency(percent);
  doc->SetModifiedFlag(true);
  Refresh();
}

bool CGGraphRoot::UpdatePrintCommand() const {
  const CGDataDoc* doc = GetDataDoc();
  const CGZRGroupData* group = doc ? doc->GetGroupDataManager()->GetCurrentGroup() : nullptr;
  // Printing needs a current group with channels, which is also the condition under which
  // ShowGroup makes a graph.
  return group && group->HasChannels();
}

// Passes the Ctrl keys on to an open text edit. It answers true for every Ctrl key while the edit
// is open, also for those without an action, so the key counts as handled.
bool CGGraphRoot::OnEditKey(uint32_t key, bool ctrlDown) {
  CTextEdit* edit = GetTextEdit();
  if (!ctrlDown || !edit || !edit->IsOpen()) return false;
  HWND window = edit->GetWindow();
  switch (key) {
    case 'A':
      // A selection from 0 to -1 covers the whole text of an edit control; the next message brings
      // the caret into view.
      SendMessage(window, kMsgSetSel, 0, -1);
      SendMessage(window, kMsgScroll, 0, 0);
      break;
    case 'C': SendMessage(window, kMsgCopy, 0, 0); break;
    case 'V': SendMessage(window, kMsgPaste, 0, 0); break;
    case 'X': SendMessage(window, kMsgCut, 0, 0); break;
    case 'Z': SendMessage(window, kMsgUndo, 0, 0); break;
    default: break;
  }
  return true;
}

// The three steps depend on each other: ShowGroup needs the pages made by Build, and ApplyCursors
// the graph made by ShowGroup. When memory runs out the half-built root is deleted and null
// answered; other exceptions pass through to the caller.
CGGraphRoot* CreateGraphRoot(CGCore* document, int id, uint32_t state, HWND host, IRootHostView* view, int value) {
  CGGraphRoot* root = CGNew<CGGraphRoot>(document, id, state, host, view, value, CGGetBaseFontSize());
  if (!root) return nullptr;
  try {
    root->Build();
    root->ShowGroup();
    root->ApplyCursors(kNotifyCursorsB);
  } catch (const std::bad_alloc&) {
    delete root;
    return nullptr;
  }
  return root;
}

void InstallGraphRootPorts() {
  SetViewRootClass(EViewRoot::kGraph, &CGGraphRoot::kClassDesc);
  SetImageMarkHost(&GetGraphImageMarkHost());
}

// Affects only graphs made after the call, as an existing area is kept; null brings back the plain
// CGNgWaveform.
void SetGraphWaveformMaker(GraphWaveformMaker maker) { g_waveformMaker = maker; }

}  // namespace ost
