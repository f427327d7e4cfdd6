// The superimposed display root's write-backs: the graph engine's hooks, the source and group
// choices, the channel display states and settings written into the sources' data documents,
// the cursors, the selection and the view state handed to the document before a save.
#include <algorithm>
#include <array>

#include "graph/engine/DualDispGroup.h"
#include "graph/Trip.h"
#include "graph/engine/NgYAxis.h"
#include "graph/engine/NgYAxisManager.h"
#include "model/document/DataDoc.h"
#include "platform/window/Window.h"
#include "model/document/Groups.h"
#include "screens/DisplayHelpers.h"
#include "screens/GraphRoot.h"
#include "screens/settings/GroupAssignment.h"
#include "superimposed/DualDoc.h"
#include "superimposed/DualGraphRoot.h"
#include "superimposed/graph/DualGraph.h"
#include "superimposed/graph/DualGraphCursor.h"
#include "superimposed/graph/DualGraphScreen.h"
#include "superimposed/graph/DualLegendList.h"
#include "superimposed/graph/DualWaveform.h"
#include "ui/framework/Root.h"

namespace ost {

namespace {

// kPlaces is the capacity of the lists taken from one source's group. kRecords is twice that,
// because the document's GetChannelInfoLists returns the rows of both sources in one list. Row
// indexes within a group are checked against kPlaces before they index these arrays.
constexpr int kPlaces = 50;
constexpr int kRecords = 100;

// The handlers below are shared slots, not bound to one root, so each finds its root by climbing
// from the element that fired. A null result means the element belongs to no superimposed root,
// and the handler then does nothing.
CGDualGraphRoot* RootAbove(const CGCore* element) {
  return element ? CGCast<CGDualGraphRoot>(CGGetRoot(element)) : nullptr;
}

// The legend list (and so the source) that holds an element.
CGZRLegendListEx* LegendAbove(const CGCore* element) {
  for (const CGCore* c = element; c; c = c->GetParent())
    if (auto* list = CGCast<CGZRLegendListEx>(const_cast<CGCore*>(c))) return list;
  return nullptr;
}

// OnDualSourceFileChanged gets the change first. If it returns true the change is dealt with and
// the root is not called.
void OnFirstList(CGPrimitive* list, int, void*) {
  if (OnDualSourceFileChanged(list)) return;
  if (CGDualGraphRoot* root = RootAbove(list)) root->OnSourceFileChosen(list);
}
void OnLastList(CGPrimitive* list, int, void*) {
  if (CGDualGraphRoot* root = RootAbove(list)) root->OnSourceGroupChosen(list);
}
void OnShowAll(CGPrimitive* list, int source) {
  if (CGDualGraphRoot* root = RootAbove(list)) root->OnLegendShowAll(source);
}
void OnModeToggled(CGPrimitive* list, int) {
  if (CGDualGraphRoot* root = RootAbove(list)) root->OnLegendModeToggled();
}
void OnTrip(CGPrimitive* trip) {
  if (CGDualGraphRoot* root = RootAbove(trip)) root->OnTripChanged(trip);
}
void OnYAxisButton(CGPrimitive* axis) {
  if (CGDualGraphRoot* root = RootAbove(axis)) root->OnYAxisReset(axis);
}

}  // namespace

namespace {

// Which hook fired is told by the slot: one trampoline per kind keeps the table plain.
template <DualHookKind K>
void AreaHook(CGPrimitive* sender, int code, CGPrimitive* element) {
  // The root is found from the sender, while the legend case below finds its source from the
  // element.
  CGDualGraphRoot* root = RootAbove(sender);
  if (!root) return;
  switch (K) {
    case DualHookKind::YAxisWidthChanged: root->OnYAxisAreaResized(); break;
    case DualHookKind::SelectionChanged: root->OnSelectionChanged(); break;
    case DualHookKind::CursorChanged: root->OnCursorsChanged(code); break;
    case DualHookKind::ChannelSettingEdited: root->OnChannelSettingChanged(); break;
    case DualHookKind::LegendStatesChanged: {
      // An element that lies in no legend list counts as source 0.
      CGZRLegendListEx* list = LegendAbove(element);
      root->OnChannelStatesChanged(list ? list->GetSource() : 0);
      break;
    }
    case DualHookKind::ChannelRecordsChanged: root->OnChannelsRebuilt(); break;
    case DualHookKind::LinkTwinAxes: root->OnYAxisChanged(); break;
    default: break;
  }
}

}  // namespace

// The slots are static, so one installation serves every root of this class; none of the handlers
// stores a root pointer. Each area hook is a separate instance of AreaHook, since the callback's
// arguments do not carry the kind.
void CGDualGraphRoot::InstallHooks() {
  CGDualDispGroup::SetFirstListHandler(&OnFirstList);
  CGDualDispGroup::SetLastListHandler(&OnLastList);
  CGZRLegendListEx::SetShowAllHook(&OnShowAll);
  CGZRLegendListEx::SetModeHook(&OnModeToggled);
  // The trip lines' clicks and the value axes' icon buttons share the trend graph's slots: what
  // falls outside a trend-window root comes here.
  CGGraphRoot::InstallSharedHooks();
  CGGraphRoot::SetOtherRootHooks(&OnTrip, &OnYAxisButton);
  CGDualWaveform::SetHook(DualHookKind::YAxisWidthChanged, &AreaHook<DualHookKind::YAxisWidthChanged>);
  CGDualWaveform::SetHook(DualHookKind::SelectionChanged, &AreaHook<DualHookKind::SelectionChanged>);
  CGDualWaveform::SetHook(DualHookKind::CursorChanged, &AreaHook<DualHookKind::CursorChanged>);
  CGDualWaveform::SetHook(DualHookKind::ChannelSettingEdited, &AreaHook<DualHookKind::ChannelSettingEdited>);
  CGDualWaveform::SetHook(DualHookKind::LegendStatesChanged, &AreaHook<DualHookKind::LegendStatesChanged>);
  CGDualWaveform::SetHook(DualHookKind::ChannelRecordsChanged, &AreaHook<DualHookKind::ChannelRecordsChanged>);
  CGDualWaveform::SetHook(DualHookKind::LinkTwinAxes, &AreaHook<DualHookKind::LinkTwinAxes>);
  // The screen's refresh that showed progress ends with the busy input flushed: a pending
  // release is delivered, queued keys, clicks and timers are dropped.
  CGDualWaveform::SetHook(DualHookKind::RefreshDone, [](CGPrimitive*, int, CGPrimitive*) { PumpBusyMessages(); });
}

// Gives the number of setting rows that belong to source 0, which is also the combined row where
// source 1 begins. The full lists are fetched just for the m0 count. Without a document the result
// is 0.
int CGDualGraphRoot::SourceZeroRows() const {
  CGDualDoc* doc = GetDocument();
  if (!doc) return 0;
  std::array<SNgChannelDisplayState, kRecords> states{};
  std::array<SNgYAxisSetting, kRecords> settings{};
  int n = 0, n0 = 0, m = 0, m0 = 0;
  doc->GetChannelInfoLists(kRecords, states.data(), n, n0, kRecords, settings.data(), m, m0);
  return m0;
}

// ---- Source and group choices

void CGDualGraphRoot::GetChosenSources(SDualSource& first, SDualSource& second) {
  // Both results are reset first, so a caller gets empty sources when the document or the graph
  // area is absent. This reads what the lists show now, which can differ from what the document
  // has stored until SetSources is called.
  first = second = SDualSource{};
  CGDualDoc* doc = GetDocument();
  CGDualWaveform* area = GetWaveform();
  if (!doc || !area) return;
  int f0 = 0, g0 = -1, f1 = 0, g1 = -1;
  area->GetSourceChoices(&f0, &g0, &f1, &g1);
  const std::vector<CGDataDoc*> candidates = doc->GetCandidates();
  const auto make = [&](int file, int group) {
    SDualSource s;
    s.fileNumber = file;
    s.groupIndex = group;
    // File numbers count from 1, so file 1 is candidates[0]. With three candidates, 0 or 4 leaves
    // the document unset, though the file number and group index are still recorded.
    if (file >= 1 && file <= static_cast<int>(candidates.size()))
      s.document = doc->GetSourceAdapter(candidates[static_cast<size_t>(file - 1)]);
    return s;
  };
  first = make(f0, g0);
  second = make(f1, g1);
}

// Maps a list to source 0 or 1 through the legend list that holds it; a list outside a legend
// gives 0. The result can therefore index a two-element array directly.
int CGDualGraphRoot::SourceOfChoice(CGPrimitive* list) const {
  CGZRLegendListEx* legend = LegendAbove(list);
  return legend && legend->GetSource() > 0 ? 1 : 0;
}

// Returns true when the change was handled, either by OnDualSourceFileChanged or here, and false
// when the list belongs to another root or there is nothing to work on.
bool CGDualGraphRoot::OnSourceFileChosen(CGPrimitive* fileList) {
  if (OnDualSourceFileChanged(fileList)) return true;
  CGDualDoc* doc = GetDocument();
  CGDualWaveform* area = GetWaveform();
  if (!doc || !area || RootAbove(fileList) != this) return false;
  const int source = SourceOfChoice(fileList);
  CGDualDispGroup* choice = nullptr;
  // The event may come from a list nested inside the choice control, so the parents are climbed
  // until the control itself is found.
  for (CGCore* c = fileList; c && !choice; c = c->GetParent()) choice = dynamic_cast<CGDualDispGroup*>(c);
  const int k = choice ? choice->GetFirstValue() : 0;
  const std::vector<CGDataDoc*> candidates = doc->GetCandidates();
  // The list value counts from 1 like the file numbers. A value of 0 or one past the candidates
  // gives a null document, which is passed on as no file chosen.
  CGDataDoc* chosen = k >= 1 && k <= static_cast<int>(candidates.size()) ? candidates[static_cast<size_t>(k - 1)] : nullptr;
  // The group list is refilled for the new file before the choices are read back. In the other
  // order the group index would still refer to the previous file's groups.
  FillGroupChoices(chosen, source);
  SDualSource sources[2];
  GetChosenSources(sources[0], sources[1]);
  // GroupFixup works on the pair before it is stored, so the document receives the sources as it
  // leaves them. ApplyDocument follows SetSources because it takes the new sources from the
  // document.
  GroupFixup(sources);
  doc->SetSources(sources[0], sources[1]);
  doc->SetModifiedFlag(1);
  ApplyDocument(doc);
  CGRoot::ShowInPlaceControls();
  return true;
}

void CGDualGraphRoot::OnSourceGroupChosen(CGPrimitive* groupList) {
  CGDualDoc* doc = GetDocument();
  if (!doc || !GetWaveform()) return;
  SDualSource sources[2];
  // Here the choices are read before the group list is refilled, the reverse of
  // OnSourceFileChosen: the file is unchanged, and the group just picked must be captured first.
  GetChosenSources(sources[0], sources[1]);
  const int source = SourceOfChoice(groupList);
  FillGroupChoices(doc->GetAdapterDocument(sources[source].document), source);
  GroupFixup(sources);
  doc->SetSources(sources[0], sources[1]);
  doc->SetModifiedFlag(1);
  ApplyDocument(doc);
  CGRoot::ShowInPlaceControls();
}

// ---- Channel states and settings

void CGDualGraphRoot::OnLegendShowAll(int source) {
  // Acts on one source as a switch: if every channel is shown, all are hidden, otherwise all are
  // shown. Shown flags 1, 0, 1 become 1, 1, 1, and the next call turns them into 0, 0, 0.
  CGDualDoc* doc = GetDocument();
  CGDualWaveform* area = GetWaveform();
  if (!doc || !area || source < 0 || source > 1) return;
  CGZRGroupData* group = doc->GetSourceGroupData(source);
  CGDataDoc* data = doc->GetSourceDoc(source);
  if (!group || !data) return;
  std::array<SGroupPlaceState, kPlaces> states{};
  std::array<SGroupChannelRecord, kPlaces> settings{};
  int n = 0, m = 0;
  group->GetChannelInfoLists(kPlaces, states.data(), n, kPlaces, settings.data(), m);
  const bool allShown = std::all_of(states.begin(), states.begin() + n, [](const auto& s) { return s.shown != 0; });
  for (int i = 0; i < n; ++i) states[static_cast<size_t>(i)].shown = allShown ? 0 : 1;
  // The settings go back exactly as read, because the group takes states and settings in one call.
  group->SetChannelInfoLists(n, states.data(), m, settings.data());
  data->Notify(kDualNotifySourcesChanged, nullptr);
  // The shown flags live in the source's data document, so that document is marked as modified.
  data->SetModifiedFlag(1);
  area->NotifyChannelRecordsChanged();
  area->LayoutAll();
  area->Redraw();
}

// The hook does not say which legend list changed, so the modes of both are copied to the
// document.
void CGDualGraphRoot::OnLegendModeToggled() {
  CGDualDoc* doc = GetDocument();
  CGDualWaveform* area = GetWaveform();
  if (!doc || !area) return;
  for (int i = 0; i < 2; ++i) doc->SetLegendModeAt(i, area->GetSourceLegendListMode(i));
  doc->SetModifiedFlag(1);
}

// Reloads the area from the document's combined lists after the channel records changed. New
// records come first, then the selection is applied to them, and only then is the layout done,
// since both later steps depend on the rows that now exist.
void CGDualGraphRoot::OnChannelsRebuilt() {
  CGDualDoc* doc = GetDocument();
  CGDualWaveform* area = GetWaveform();
  if (!doc || !area) return;
  std::array<SNgChannelDisplayState, kRecords> states{};
  std::array<SNgYAxisSetting, kRecords> settings{};
  int n = 0, n0 = 0, m = 0, m0 = 0;
  doc->GetChannelInfoLists(kRecords, states.data(), n, n0, kRecords, settings.data(), m, m0);
  area->UpdateChannelRecords(n, states.data(), n0, m, settings.data(), m0);
  ApplySelection(false);
  area->LayoutAll();
  // The cursor relay is looked up by its id among the document's objects and may be absent. It is
  // told after the area has its new records.
  if (CGCore* relay = doc->FindById(kDualCursorRelayId))
    if (auto* p = CGCast<CGPrimitive>(relay)) p->OnNotify(kDualNotifySourcesChanged, doc);
  Refit();
  LayoutAll();
}

// When both sources show the same group of the same document, each channel has two rows. A change
// to the selected row's axis is copied to the other row so that the two stay alike.
void CGDualGraphRoot::OnYAxisChanged() {
  CGDualDoc* doc = GetDocument();
  CGDualWaveform* area = GetWaveform();
  if (!doc || !area) return;
  SDualSource s0, s1;
  doc->GetSources(s0, s1);
  // The group index means the same group only within one document, so both the document and the
  // index have to match. An empty source 0 ends it too, as two null documents would otherwise
  // compare equal.
  if (!doc->GetSourceDoc(0) || doc->GetSourceDoc(0) != doc->GetSourceDoc(1) || s0.groupIndex != s1.groupIndex) return;
  int row = -1, channel = -1;
  area->GetSelection(&row, &channel);
  // Rows run over both sources, source 0's first: its twin lies one source's rows away.
  const int n = SourceZeroRows();
  if (row < 0 || n <= 0) return;
  // With 8 rows per source, row 3 has its twin at 11 and row 11 has its twin at 3.
  const int twin = row < n ? row + n : row - n;
  if (CGNgYAxisManager* axes = area->GetYAxisManager()) axes->CopyAxisSetting(row, twin);
  area->LinkTwinChannel(row, twin);
}

// Marks the document as modified when the selected channel differs from the stored one. The stored
// selection itself is not touched here; SaveSelection writes it before a save.
void CGDualGraphRoot::OnSelectionChanged() {
  CGDualDoc* doc = GetDocument();
  CGDualWaveform* area = GetWaveform();
  if (!doc || !area) return;
  int row = -1, channel = -1, storedRow = -1, storedChannel = -1;
  area->GetSelection(&row, &channel);
  doc->GetLegendSelection(storedRow, storedChannel);
  // Only the channel is compared, so a change of row with the same channel does not mark the
  // document.
  if (channel == storedChannel) return;
  doc->SetModifiedFlag(1);
  area->LayoutAll();
}

// Stores both cursors whichever one moved, then passes the same code on to the document's other
// children so that they can follow.
void CGDualGraphRoot::OnCursorsChanged(int code) {
  CGDualDoc* doc = GetDocument();
  CGDualWaveform* area = GetWaveform();
  if (!doc || !area) return;
  SPreciseTime a, b;
  area->GetCursors(a, b);
  doc->SetCursorA(a);
  doc->SetCursorB(b);
  doc->SetModifiedFlag(1);
  // Every other view of the document; this root is the sender.
  for (CGCore* c = doc->GetFirstChild(); c; c = c->GetNextSibling()) {
    // This root sent the change, so it is skipped; notifying it would bring its own change back to
    // it.
    if (c == this) continue;
    if (auto* p = CGCast<CGPrimitive>(c)) p->OnNotify(code, GetHostWindow());
  }
}

void CGDualGraphRoot::OnYAxisAreaResized() {
  CGDualDoc* doc = GetDocument();
  CGDualWaveform* area = GetWaveform();
  if (!doc || !area) return;
  const int width = static_cast<int>(area->GetYAxisAreaWidth());
  // Both sides are compared as whole numbers, so a change in the fraction alone does nothing. An
  // unchanged width returns before Refit and LayoutAll, so a report raised by a layout with the
  // same width does not start another one.
  if (width == doc->GetYAxisAreaWidth()) return;
  doc->SetYAxisAreaWidth(width);
  doc->SetModifiedFlag(1);
  Refit();
  LayoutAll();
}

// Copies the legend's channel states of one source into its group. Both documents are marked as
// modified: the data document holds the states, and the superimposed document displays them.
void CGDualGraphRoot::OnChannelStatesChanged(int source) {
  CGDualDoc* doc = GetDocument();
  CGDualWaveform* area = GetWaveform();
  if (!doc || !area || source < 0 || source > 1) return;
  CGZRGroupData* group = doc->GetSourceGroupData(source);
  CGDataDoc* data = doc->GetSourceDoc(source);
  if (!group || !data) return;
  std::array<SGroupPlaceState, kPlaces> states{};
  std::array<SGroupChannelRecord, kPlaces> settings{};
  int n = 0, m = 0;
  group->GetChannelInfoLists(kPlaces, states.data(), n, kPlaces, settings.data(), m);
  std::array<SNgChannelDisplayState, kPlaces> shown{};
  // Only as many places as both lists have are overwritten. If the group has 10 and the area
  // reports 8, places 8 and 9 keep the group's own state.
  const int got = std::min(area->GetChannelStates(source, kPlaces, shown.data()), n);
  for (int i = 0; i < got; ++i) states[static_cast<size_t>(i)] = shown[static_cast<size_t>(i)];
  group->SetChannelInfoLists(n, states.data(), m, settings.data());
  data->Notify(kDualNotifySourcesChanged, nullptr);
  data->SetModifiedFlag(1);
  doc->SetModifiedFlag(1);
}

// Takes a combined row, finds its source and its place in that source's group, and replaces that
// one record. False means nothing was written, which is what a row of -1 from a missing selection
// or an unknown axis leads to.
bool CGDualGraphRoot::WriteBackChannelSetting(int b) {
  CGDualDoc* doc = GetDocument();
  CGDualWaveform* area = GetWaveform();
  if (!doc || !area || b < 0) return false;
  const int n0 = SourceZeroRows();
  // With 8 rows in source 0, row 5 is place 5 of source 0 and row 10 is place 2 of source 1.
  // OnYAxisReset splits its row the same way.
  const int source = b >= n0 ? 1 : 0;
  const int index = source == 1 ? b - n0 : b;
  CGZRGroupData* group = doc->GetSourceGroupData(source);
  CGDataDoc* data = doc->GetSourceDoc(source);
  if (!group || !data || index < 0 || index >= kPlaces) return false;
  std::array<SGroupPlaceState, kPlaces> states{};
  std::array<SGroupChannelRecord, kPlaces> settings{};
  int n = 0, m = 0;
  group->GetChannelInfoLists(kPlaces, states.data(), n, kPlaces, settings.data(), m);
  // The place must exist in the group as well as in the array; a record past m would be filled in
  // but not written back.
  if (index >= m) return false;
  // The area's record of the row: the group's record with the legend's checks and the trip
  // lines the user set on the graph.
  area->ReadGroupSettingState(b, &settings[static_cast<size_t>(index)]);
  // The whole lists are written, so the record was read first and changed in place; the other
  // channels keep what they had.
  group->SetChannelInfoLists(n, states.data(), m, settings.data());
  data->Notify(kDualNotifySourcesChanged, nullptr);
  data->SetModifiedFlag(1);
  return true;
}

// The edited channel is taken to be the selected one. With no selection the row stays -1 and the
// write-back refuses it.
void CGDualGraphRoot::OnChannelSettingChanged() {
  CGDualWaveform* area = GetWaveform();
  if (!area) return;
  int b = -1, channel = -1;
  area->GetSelection(&b, &channel);
  WriteBackChannelSetting(b);
}

// Finds the axis by identity in the axis manager; its index there is the combined row. A null or
// foreign axis gives -1, which the callers reject.
int CGDualGraphRoot::RowOfAxis(const CGCore* axis) const {
  CGDualWaveform* area = GetWaveform();
  CGNgYAxisManager* axes = area ? area->GetYAxisManager() : nullptr;
  if (!axes || !axis) return -1;
  for (int i = 0; i < axes->GetAxisCount(); ++i)
    if (axes->GetAxis(i) == axis) return i;
  return -1;
}

// The trip line names its axis and the axis gives the row, so the edited channel need not be the
// selected one, unlike in OnChannelSettingChanged.
void CGDualGraphRoot::OnTripChanged(CGPrimitive* element) {
  auto* trip = CGCast<CGTrip>(element);
  CGDualDoc* doc = GetDocument();
  CGDualWaveform* area = GetWaveform();
  if (!trip || !doc || !area || !WriteBackChannelSetting(RowOfAxis(trip->GetAxis()))) return;
  // One document and group behind both sources: the twin rows show the stored trips too.
  SDualSource s0, s1;
  doc->GetSources(s0, s1);
  if (!doc->GetSourceDoc(0) || doc->GetSourceDoc(0) != doc->GetSourceDoc(1) || s0.groupIndex != s1.groupIndex) return;
  std::array<SNgChannelDisplayState, kRecords> states{};
  std::array<SNgYAxisSetting, kRecords> settings{};
  int n = 0, n0 = 0, m = 0, m0 = 0;
  // The combined settings are read again after the write-back, so both rows of the shared channel
  // now carry the new trips. Reading them earlier would put the old values back on the graph.
  doc->GetChannelInfoLists(kRecords, states.data(), n, n0, kRecords, settings.data(), m, m0);
  area->SetAxisSettings(m, settings.data());
}

// Resets one channel in its group and then brings the axis on screen into line with it. RowOfAxis
// accepts a null axis, so the checks can follow it.
void CGDualGraphRoot::OnYAxisReset(CGPrimitive* element) {
  auto* axis = CGCast<CGNgYAxis>(element);
  CGDualDoc* doc = GetDocument();
  CGDualWaveform* area = GetWaveform();
  const int b = RowOfAxis(axis);
  if (!axis || !doc || !area || b < 0) return;
  const int n0 = SourceZeroRows();
  const int source = b >= n0 ? 1 : 0;
  const int index = source == 1 ? b - n0 : b;
  CGZRGroupData* group = doc->GetSourceGroupData(source);
  CGDataDoc* data = doc->GetSourceDoc(source);
  if (!group || !data || index < 0 || index >= kPlaces) return;
  group->ResetChannel(index);
  data->SetModifiedFlag(1);
  group->RefreshChannels();
  data->Notify(kDualNotifySourcesChanged, nullptr);
  // The record is fetched after the reset and the refresh, so the axis takes the values the group
  // now holds. If the fetch fails the axis keeps its setting.
  SGroupChannelRecord record;
  if (group->GetChannelRecord(index, record)) axis->ApplySetting(record);
  area->NotifyYAxisChanged();
}

// ---- Before a save

void CGDualGraphRoot::SaveWindowStarts() {
  // A source without a document stores a start of -1 seconds instead of a window start, so its
  // position is told apart from a real one.
  CGDualDoc* doc = GetDocument();
  if (!doc || !GetWaveform()) return;
  const SDualWindows w = ReadWindows();
  const SPreciseTime none{-1, 0};
  doc->SetDisplayPositions(w.src[0].HasDoc() ? w.src[0].window.start : none,
                           w.src[1].HasDoc() ? w.src[1].window.start : none);
}

void CGDualGraphRoot::SaveAlignOffset() {
  CGDualDoc* doc = GetDocument();
  // An offset relates two sources, so with only one of them loaded the stored value is left as it
  // was.
  if (!doc || !GetWaveform() || !doc->GetSourceDoc(0) || !doc->GetSourceDoc(1)) return;
  doc->SetAlignOffset(DualAlignOffsetToSave(ReadWindows()));
}

void CGDualGraphRoot::SaveYAxisAreaWidth() {
  CGDualDoc* doc = GetDocument();
  CGDualWaveform* area = GetWaveform();
  if (doc && area) doc->SetYAxisAreaWidth(static_cast<int>(area->GetYAxisAreaWidth()));
}

// The counterpart of OnSelectionChanged, which only marks the document. With nothing selected, -1
// and -1 are stored.
void CGDualGraphRoot::SaveSelection() {
  CGDualDoc* doc = GetDocument();
  CGDualWaveform* area = GetWaveform();
  if (!doc || !area) return;
  int row = -1, channel = -1;
  area->GetSelection(&row, &channel);
  doc->SetLegendSelection(row, channel);
}

namespace {

// The child frame the root's view lies in: the view's parent when that is itself a child window
// (a frame inside the main window). A view placed straight in the main window has none: the
// placement a settings file stores is the child frame's and never moves or hides the main window.
HWND ChildFrameOf(HWND host) {
  if (!host || !(GetWindowLongPtr(host, GWL_STYLE) & WS_CHILD)) return nullptr;
  HWND frame = ::ost::GetParent(host);
  if (!frame || !(GetWindowLongPtr(frame, GWL_STYLE) & WS_CHILD)) return nullptr;
  return frame;
}

}  // namespace

void CGDualGraphRoot::ApplyFramePlacement(const WINDOWPLACEMENT& placement) {
  HWND frame = ChildFrameOf(GetHostWindow());
  if (!frame) return;
  // A placement read from a file: shown in one of the three ways, over a rectangle that is one.
  const RECT& r = placement.rcNormalPosition;
  // Other show commands are refused, SW_HIDE among them, so a stored placement cannot make the
  // frame vanish. An empty or reversed rectangle, such as left 200 and right 200, is refused as
  // well.
  const bool shown = placement.showCmd == SW_SHOWNORMAL || placement.showCmd == SW_SHOWMINIMIZED ||
                     placement.showCmd == SW_SHOWMAXIMIZED;
  if (!shown || r.right <= r.left || r.bottom <= r.top) return;
  ::ost::SetWindowPlacement(frame, &placement);
}

// False when the view has no child frame, in which case the placement is left untouched.
bool CGDualGraphRoot::GetFramePlacement(WINDOWPLACEMENT& placement) {
  HWND frame = ChildFrameOf(GetHostWindow());
  return frame && ::ost::GetWindowPlacement(frame, &placement);
}

}  // namespace ost
