// The superimposed display root: building, binding the document, notifications, the time windows
// glue and the cursor times.
#include "superimposed/DualGraphRoot.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
#include <vector>

#include "foundation/lang/LangStrings.h"
#include "graph/engine/DualDispGroup.h"
#include "graph/engine/NgWaveformIF.h"
#include "graph/engine/NgYAxis.h"
#include "graph/engine/NgYAxisManager.h"
#include "graph/engine/NgZoom.h"
#include "graph/overlays/NgTripManager.h"
#include "model/document/DataDoc.h"
#include "model/document/Groups.h"
#include "platform/gdi/DC.h"
#include "resources/ResourceIds.h"
#include "screens/DisplayHelpers.h"
#include "superimposed/DualDoc.h"
#include "superimposed/graph/DualGraph.h"
#include "superimposed/graph/DualLegendList.h"
#include "superimposed/graph/DualWaveform.h"
#include "ui/framework/FontSizeType.h"
#include "ui/framework/FrameworkText.h"
#include "ui/framework/UiFonts.h"

namespace ost {

namespace {

// Shows a CGDualDoc: Create builds the waveform area and print header, and ApplyDocument pushes
// the document's whole state into the area. OnNotify handles later changes, with a partial refresh
// where one is enough and a full ApplyDocument where the sources change. Time windows are handled
// as a value: ReadWindows takes a snapshot, free functions compute on it, and WriteWindows puts it
// back. Methods that may shift the sources against each other measure the offset before and pass
// it to ReportOffsetChange. The rebuild_ flag, set during a candidate update, makes the selection
// survive that pass.
constexpr int kDualGroupCount = 200;
// Size of the fixed arrays handed to GetChannelInfoLists, which gets this number as its limit for
// both the channel states and the axis settings.
constexpr int kMaxStateRecords = 100;
constexpr COLORREF kRootFill = 0x00166464;

// One hook for the whole program, not one per root. It may stay null, so OnNotify tests it before
// the call.
void (*g_uiLanguageHook)() = nullptr;

}  // namespace

// A data document as the windows' data: only its pointer, set again at every read.
class CGDualGraphRoot::CDocTimeData : public IDualTimeData {
 public:
  // Not owned. While it is null the lookups answer -1 and the time {-1, 0}, which stand for "none"
  // throughout this code.
  const CGDataDoc* doc = nullptr;
  int64_t DataNoAt(const SPreciseTime& t) const override { return doc ? doc->GetDataNoAtTimeAll(t) : -1; }
  SPreciseTime TimeOfDataNo(int64_t n) const override { return doc ? doc->GetTimeOfDataNo(n) : SPreciseTime{-1, 0}; }
};

CGDualGraphRoot::CGDualGraphRoot(CGDualDoc* document, int id, uint32_t state, HWND host, IRootHostView* view,
                                 int flag)
    : CGZRRoot(document, id, state, host, view, flag) {
  // Each source gets its own adapter for the root's lifetime, so the pointers that ReadWindows
  // puts into a snapshot stay valid after it returns.
  for (auto& data : timeData_) data = std::make_unique<CDocTimeData>();
}

// Defined here because CDocTimeData is complete only in this source, and the unique_ptr members
// need the complete type to delete it.
CGDualGraphRoot::~CGDualGraphRoot() = default;

void CGDualGraphRoot::SetUiLanguageHook(void (*hook)()) { g_uiLanguageHook = hook; }

CGDualGraphRoot* CGDualGraphRoot::Create(CGDualDoc* document, int id, int state, HWND host, IRootHostView* view,
                                         int flag) {
  // Stays null if the constructor itself runs out of memory, which makes the delete in the handler
  // harmless. If a later step throws bad_alloc, the half-built root is deleted and the caller gets
  // null.
  CGDualGraphRoot* root = nullptr;
  try {
    root = new CGDualGraphRoot(document, id, static_cast<uint32_t>(state), host, view, flag);
    root->headerFlag_ = 1;
    root->rebuild_ = false;
    root->printOverflow_ = false;
    // Has to come before the candidate names: SetCandidateNames looks up the waveform area and
    // drops the names if there is none yet.
    root->BuildScreen();
    if (document) {
      document->BuildCandidateNames();
      document->SendCandidateNames();
    }
    root->ApplyDocument(document);
  } catch (const std::bad_alloc&) {
    delete root;
    return nullptr;
  }
  return root;
}

CGDualDoc* CGDualGraphRoot::GetDocument() const { return CGCast<CGDualDoc>(GetParent()); }

CGDualWaveform* CGDualGraphRoot::GetWaveform() const {
  // Looks at the first child only, so BuildScreen must create the waveform area before any other
  // child. Otherwise this cast fails and nearly every method here returns early.
  return CGCast<CGDualWaveform>(GetFirstChild());
}

CGDualPrintHeader* CGDualGraphRoot::GetPrintHeader() const {
  // Unlike the waveform area, the header may stand anywhere among the children, so the whole list
  // is searched.
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling())
    if (auto* header = CGCast<CGDualPrintHeader>(c)) return header;
  return nullptr;
}

// ---- Building

void CGDualGraphRoot::BuildScreen() {
  InstallHooks();
  CZRGraphFactory& factory = GetViewerGraphFactory();
  auto* area = new CGDualWaveform(this, 0, CG_STATE_ACTIVE, 0, 0, 0, 0);
  RegisterLanguageTexts();
  area->Build(&factory, 150, 100, 100);
  area->SetHost(this);
  area->SetMarkTimeFormatter(0, &formatters_[0]);
  area->SetMarkTimeFormatter(1, &formatters_[1]);
  auto* header = new CGDualPrintHeader(this, 0, CG_STATE_ACTIVE);
  header->SetFactsSource(this);
}

void CGDualGraphRoot::RegisterLanguageTexts() {
  RegisterText(kDualWaveformTextId0, IDS_DUAL_WAVEFORM1, 0);
  RegisterText(kDualWaveformTextId1, IDS_DUAL_WAVEFORM2, 0);
  CGNgWaveformIF::SetPartIds(kDualWaveformTextId0, kDualWaveformTextId1);
}

void CGDualGraphRoot::SetCandidateNames(int count, const CString* names) {
  if (CGDualWaveform* area = GetWaveform()) area->SetSourceChoiceList(count, names);
}

int CGDualGraphRoot::GetYAxisScaleIntervalMode() const {
  CGDualDoc* doc = GetDocument();
  if (!doc) return 1;
  // Source 0's document decides if there is one, otherwise source 1's; 1 is the answer when
  // neither source has a document.
  for (int i = 0; i < 2; ++i)
    if (CGDataDoc* d = doc->GetSourceDoc(i)) return d->GetDisplayParams().GetYAxisParam().GetScaleIntervalMode();
  return 1;
}

void CGDualGraphRoot::SetYAxisScaleIntervalMode(int mode) {
  CGDualDoc* doc = GetDocument();
  if (!doc) return;
  // The mode belongs to the data documents, so both are changed and marked modified. This root is
  // told directly, and then the superimposed roots that are children of the data document itself.
  for (int i = 0; i < 2; ++i) {
    CGDataDoc* d = doc->GetSourceDoc(i);
    if (!d) continue;
    d->GetDisplayParams().GetYAxisParam().SetScaleIntervalMode(mode);
    d->SetModifiedFlag(1);
    OnNotify(kDualNotifyScaleInterval, nullptr);
    for (CGCore* c = d->GetFirstChild(); c; c = c->GetNextSibling())
      if (auto* root = CGCast<CGDualGraphRoot>(c)) root->OnNotify(kDualNotifyScaleInterval, nullptr);
  }
}

int CGDualGraphRoot::ChooseAxisAreaWidth() const {
  CGDualDoc* doc = GetDocument();
  if (!doc) return 0;
  const int stored = doc->GetYAxisAreaWidth();
  if (stored != 0) return stored;
  // A stored width of 0 means "not chosen yet". The width is then 45 per channel place up to 200:
  // 3 places give 135, while 5 would give 225 and are held at 200.
  return std::min(doc->GetTotalChannelPlaces() * 45, 200);
}

// Replaces an unset group index by the first group that has channels. With index -1 and groups 0
// and 1 empty, group 2 is chosen if it has channels. It changes just the caller's array:
// RevalidateSources stores the result in the document, ApplyDocument uses it for the drop-downs.
void CGDualGraphRoot::GroupFixup(SDualSource sources[2]) {
  CGDualDoc* doc = GetDocument();
  CGDualWaveform* area = GetWaveform();
  if (!doc) return;
  for (int i = 0; i < 2; ++i) {
    CGDataDoc* d = doc->GetAdapterDocument(sources[i].document);
    if (!d || sources[i].groupIndex > 0) continue;
    CGGroupDataManager* groups = d->GetGroupDataManager();
    int first = -1;
    for (int g = 0; groups && g < kDualGroupCount && first < 0; ++g)
      if (CGZRGroupData* group = groups->GetGroup(g); group && group->HasChannels()) first = g;
    if (first < 0) {
      // With no usable group the drop-down still needs an entry, so it gets a single "Group 01"
      // with value 0, matching the index set below.
      static const CString kGroup01(u"Group 01");
      static const int kZero = 0;
      if (area) area->SetGroupChoiceList(i, 1, &kGroup01, &kZero);
      first = 0;
    }
    sources[i].groupIndex = first;
  }
}

void CGDualGraphRoot::FillGroupChoices(CGDataDoc* doc, int source) {
  CGDualWaveform* area = GetWaveform();
  if (!area) return;
  // Starts from 0 and becomes 1 only once a group with channels is found, so each early return
  // leaves the state at 0.
  area->SetMarkManagerState(source, 0);
  if (!doc) {
    area->SetGroupChoiceList(source, 0, nullptr, nullptr);
    return;
  }
  CGGroupDataManager* groups = doc->GetGroupDataManager();
  if (!groups) return;
  std::vector<CString> names;
  std::vector<int> values;
  for (int g = 0; g < kDualGroupCount; ++g) {
    CGZRGroupData* group = groups->GetGroup(g);
    if (!group || !group->HasChannels()) continue;
    // Names and values grow in step. The value keeps the real group index because empty groups are
    // skipped: if groups 0 and 3 have channels, the second entry reads as 3, not 1.
    names.push_back(group->GetName());
    values.push_back(g);
  }
  if (!names.empty()) {
    area->SetMarkManagerState(source, 1);
    area->SetGroupChoiceList(source, static_cast<int>(names.size()), names.data(), values.data());
  } else {
    static const CString kGroup01(u"Group 01");
    static const int kZero = 0;
    area->SetGroupChoiceList(source, 1, &kGroup01, &kZero);
  }
}

// Picks the selected channel. After a change of documents or groups it comes from the settings
// file or starts at 0; otherwise, and during a candidate update, the area's present selection is
// kept. A channel that is not shown gives way to the first shown one, or to -1 if there is none.
void CGDualGraphRoot::ApplySelection(bool fromApply) {
  CGDualDoc* doc = GetDocument();
  CGDualWaveform* area = GetWaveform();
  if (!doc || !area) return;
  int row = -1, channel = -1;
  if (fromApply && (doc->AreDocumentsChanged() || doc->AreGroupsChanged()) && !rebuild_) {
    if (doc->IsRestoredFromFile()) {
      doc->GetLegendSelection(row, channel);
    } else {
      channel = 0;
    }
  } else {
    area->GetSelection(&row, &channel);
  }
  std::array<SNgChannelDisplayState, kMaxStateRecords> states{};
  std::array<SNgYAxisSetting, kMaxStateRecords> settings{};
  int n = 0, n0 = 0, m = 0, m0 = 0;
  doc->GetChannelInfoLists(kMaxStateRecords, states.data(), n, n0, kMaxStateRecords, settings.data(), m, m0);
  // The range test comes first because it guards the array index; a selection left from a longer
  // channel list can lie past n.
  const auto shown = [&](int c) { return c >= 0 && c < n && states[static_cast<size_t>(c)].shown != 0; };
  if (!shown(channel)) {
    int first = -1;
    for (int c = 0; c < n && first < 0; ++c)
      if (shown(c)) first = c;
    // Falling back to another channel changes what a save would store, hence the modified flag.
    channel = first;
    doc->SetModifiedFlag(1);
  }
  area->SetSelection(-1, channel);
}

// Full rebinding of the display to the document. The order of the steps counts: channels and
// records go in before the selection is checked against them, and a layout must exist before the
// time windows can be placed. A missing document or area makes it do nothing.
void CGDualGraphRoot::ApplyDocument(CGDualDoc* doc) {
  CGDualWaveform* area = GetWaveform();
  if (!doc || !area) return;
  // 1. Title: kept for the view, which titles its own frame (the framework's SetText would name
  // the window the host lies in, here the main frame).
  doc->GetSourcesTitle(title_);
  // 2. Both sources share one scale interval mode; setting it again marks nothing modified.
  const int mode = GetYAxisScaleIntervalMode();
  for (int i = 0; i < 2; ++i)
    if (CGDataDoc* d = doc->GetSourceDoc(i)) d->GetDisplayParams().GetYAxisParam().SetScaleIntervalMode(mode);
  area->SetYAxisScaleIntervalMode(mode);
  // 3. The cursor panel's relay (with the document: a 4 without one tells the panel to let go).
  if (CGCore* relay = doc->FindById(kDualCursorRelayId))
    if (auto* p = CGCast<CGPrimitive>(relay)) p->OnNotify(kDualNotifySourcesChanged, doc);
  // 4. Mark time texts.
  for (int i = 0; i < 2; ++i) {
    formatters_[static_cast<size_t>(i)].SetDocument(doc->GetSourceDoc(i));
    formatters_[static_cast<size_t>(i)].SetTimeAxisParam(&doc->GetTimeAxisParam());
  }
  // 5. Channels.
  int count = 0, count0 = 0;
  CGNgChannelAdapter* const* channels = nullptr;
  // Refreshes the document's channel list, which GetChannels then hands out as a pointer.
  doc->CollectChannels();
  doc->GetChannels(count, channels, count0);
  // The area is given the root's own fixed array, so the count is held to that array's size.
  // Clearing the array first removes pointers left from an earlier, longer binding.
  count = std::clamp(count, 0, static_cast<int>(boundChannels_.size()));
  boundChannels_.fill(nullptr);
  for (int i = 0; i < count; ++i) boundChannels_[static_cast<size_t>(i)] = static_cast<CGNgChannel*>(channels[i]);
  area->BindSourceChannels(count, boundChannels_.data(), count0);
  area->SetActiveSource(count, count0);
  // 6. Y-axis area width.
  area->SetYAxisAreaWidth(ChooseAxisAreaWidth());
  // 7. Which sources have data.
  area->SetCursorAxes(doc->GetSourceDoc(0) != nullptr, doc->GetSourceDoc(1) != nullptr);
  // 8. Group choices.
  SDualSource sources[2];
  doc->GetSources(sources[0], sources[1]);
  FillGroupChoices(doc->GetSourceDoc(0), 0);
  FillGroupChoices(doc->GetSourceDoc(1), 1);
  // Runs after both lists are filled, because for a source without usable groups it installs its
  // own one-entry list. SetSourceChoices then selects from the finished lists.
  GroupFixup(sources);
  area->SetSourceChoices(sources[0].fileNumber, sources[0].groupIndex, sources[1].fileNumber, sources[1].groupIndex);
  // 9. Channel records.
  std::array<SNgChannelDisplayState, kMaxStateRecords> states{};
  std::array<SNgYAxisSetting, kMaxStateRecords> settings{};
  int n = 0, n0 = 0, m = 0, m0 = 0;
  doc->GetChannelInfoLists(kMaxStateRecords, states.data(), n, n0, kMaxStateRecords, settings.data(), m, m0);
  area->SetChannelRecords(n, states.data(), n0, m, settings.data(), m0);
  // 10. Names and zones.
  area->SetChannelNameMode(doc->GetChannelNameMode());
  ApplyTimeZones();
  // 11. Selection.
  ApplySelection(true);
  // 12. Settings.
  const STimeAxisParam& axis = doc->GetTimeAxisParam();
  area->SetTimeAxisMode(doc->GetTimeAxisMode());
  area->SetLegendShown(doc->GetShowLegend() ? 1 : 0);
  area->SetSourceLegendListMode(0, doc->GetLegendMode(0));
  area->SetSourceLegendListMode(1, doc->GetLegendMode(1));
  area->SetYAxisClip(doc->GetYAxisClip() ? 1 : 0);
  // The area's time mode is 0 for absolute and 1 for relative time; the time label notification
  // uses the same mapping.
  area->SetTimeMode(axis.IsAbsoluteTime() ? 0 : 1);
  area->SetYAxisZoomMode(doc->GetYAxisZoomMode());
  area->SetGridShow(doc->GetTAxisGridShow());
  area->SetGridInterval(axis.GetGridIntervalSeconds());
  area->SetTimeGridDensity(axis.GetTAxisGridDensity());
  area->SetShowCursorValues(1);
  area->SetShowCursorValues(doc->GetShowCursorValue() ? 1 : 0);
  area->SetCursorTransparency(doc->GetCursorTransparency());
  area->SetWaveThickness(doc->GetWaveThickness());
  area->SetShowAlarm(doc->GetShowAlarm());
  area->SetChannelNameMode(doc->GetChannelNameMode());
  area->SetBackColor(doc->GetBackColor());
  area->SetForeColor(doc->GetForeColor());
  // The start of each source's data range becomes its time origin in the area.
  for (int i = 0; i < 2; ++i) {
    SPreciseTime first, last;
    doc->GetSourceDataRange(i, first, last);
    area->SetSourceTimeOrigin(i, first);
  }
  // 13. Marks, cursors, two-value display.
  LoadMarks();
  LoadRangeComments();
  LoadMarkNotes();
  area->SetCursors(doc->GetCursorA(), doc->GetCursorB());
  area->SetTwoValueMode(doc->GetTwoValueMode());
  // 14. Fonts, layout, windows.
  ApplyFontSizes();
  ApplyUiFont();
  // The first layout gives the time axis the width from which ReadWindows derives the visible
  // span. PlaceWindows then sets the windows, and the second layout arranges the contents for
  // them. Leaving out the first would place windows by an outdated width.
  LayoutAll();
  PlaceWindows();
  LayoutAll();
  Redraw();
}

void CGDualGraphRoot::RevalidateSources() {
  CGRoot::ShowInPlaceControls();
  CGDualDoc* doc = GetDocument();
  if (!doc) return;
  SDualSource sources[2];
  doc->GetSources(sources[0], sources[1]);
  for (SDualSource& s : sources) {
    CGDataDoc* d = doc->GetAdapterDocument(s.document);
    if (!d) continue;
    CGGroupDataManager* groups = d->GetGroupDataManager();
    CGZRGroupData* group = groups ? groups->GetGroup(s.groupIndex) : nullptr;
    // A group that has vanished or lost its channels is reset to -1, which is what makes
    // GroupFixup search for a replacement. A valid index above 0 passes through unchanged.
    if (!group || !group->HasChannels()) s.groupIndex = -1;
  }
  GroupFixup(sources);
  // Stored in the document before ApplyDocument, which reads the sources back from there.
  doc->SetSources(sources[0], sources[1]);
  ApplyDocument(doc);
}

void CGDualGraphRoot::LoadMarks() {
  CGDualDoc* doc = GetDocument();
  CGDualWaveform* area = GetWaveform();
  if (!doc || !area) return;
  for (int i = 0; i < 2; ++i) {
    std::vector<SNgMarkRecord> marks;
    // The list is handed over even when empty, as a count of 0 with a null pointer, so marks
    // removed from the document also leave the display.
    if (doc->CountMarks(i) > 0) doc->GetMarks(i, marks);
    area->SetMarks(i, static_cast<int>(marks.size()), marks.empty() ? nullptr : marks.data());
  }
  // Done once after both sources are loaded, since the heights are made equal across the marks and
  // one source alone would not show the final set.
  area->EqualizeMarkHeights();
}

void CGDualGraphRoot::LoadMarkNotes() {
  CGDualDoc* doc = GetDocument();
  CGDualWaveform* area = GetWaveform();
  if (!doc || !area) return;
  for (int i = 0; i < 2; ++i) {
    const int count = doc->CountMarkNotes(i);
    std::vector<SMarkNoteRecord*> notes(static_cast<size_t>(std::max(count, 0)), nullptr);
    // GetMarkNotes may deliver fewer records than were counted, so its own result is passed on,
    // not the size of the vector. The vector holds pointers only; the note records are not owned
    // here.
    const int got = count > 0 ? doc->GetMarkNotes(i, notes) : 0;
    area->SetMarkNotes(i, got, got > 0 ? notes.data() : nullptr);
  }
  area->EqualizeMarkHeights();
}

void CGDualGraphRoot::LoadRangeComments() {
  CGDualDoc* doc = GetDocument();
  CGDualWaveform* area = GetWaveform();
  if (!doc || !area) return;
  for (int i = 0; i < 2; ++i) {
    std::vector<SDualRangeComment> comments;
    if (doc->CountRangeComments(i) > 0) doc->GetRangeComments(i, comments);
    std::vector<SZRRangeCommentEntry> entries;
    entries.reserve(comments.size());
    // Copies each comment into the entry type the area expects, with start, end and text in that
    // order.
    for (const SDualRangeComment& c : comments) entries.push_back({c.start, c.end, c.comment});
    area->SetRangeComments(i, static_cast<int>(entries.size()), entries.empty() ? nullptr : entries.data());
  }
  area->EqualizeMarkHeights();
}

void CGDualGraphRoot::ApplyTimeZones() {
  CGDualDoc* doc = GetDocument();
  CGDualWaveform* area = GetWaveform();
  if (!doc || !area) return;
  for (int i = 0; i < 2; ++i) {
    TIME_ZONE_INFORMATION zone{};
    CGDataDoc* d = doc->GetSourceDoc(i);
    // The data document answers the zone the program's choice makes it show (its file's own
    // zone or the PC's).
    if (d) {
      d->GetTimeZoneInformation(zone);
    } else {
      // An empty source takes the PC's zone from Windows, so the area has a defined zone for both
      // sources.
      GetTimeZoneInformation(&zone);
    }
    area->SetSourceTimeZone(i, zone);
  }
}

void CGDualGraphRoot::ApplyFontSizes() {
  const int size = CGFontSizeType::GetFontSize(CZrLocalizationData::GetUiFontClass());
  CGSetBaseFontSize(size);
  SetFontSize(size);
  // The trip labels and the axes' zoom balloons are sized for the mode, not by the font.
  const bool large = CGFontSizeType::IsLarge();
  CGDualWaveform* area = GetWaveform();
  if (!area) return;
  if (CGDualGraph* graph = area->GetGraph())
    if (CGNgTripManager* trips = graph->GetTripManager()) trips->SetWidth(large ? 120 : 60);
  if (CGNgYAxisManager* axes = area->GetYAxisManager()) {
    axes->SetFontSize(CGGetBaseFontSize());
    for (int i = 0; i < axes->GetAxisCount(); ++i)
      if (CGNgYAxis* axis = axes->GetAxis(i))
        if (CGNgZoom* zoom = axis->GetZoom()) zoom->SetWidth(large ? 48 : 24);
  }
}

void CGDualGraphRoot::ApplyUiFont() { ApplyUiFontToTree(this); }

void CGDualGraphRoot::OnLanguageChanged() {
  // The marks are loaded again and the candidate names rebuilt and sent, as these were handed over
  // as finished texts; ApplyOwnTexts follows at the end.
  LoadMarks();
  if (CGDualDoc* doc = GetDocument()) {
    doc->SetChangeFlags(false, false, true);
    doc->BuildCandidateNames();
    doc->SendCandidateNames();
  }
  ApplyOwnTexts();
}

void CGDualGraphRoot::RelayoutWaveform() {
  if (CGDualWaveform* area = GetWaveform()) {
    area->LayoutAll();
    area->Redraw();
  }
}

void CGDualGraphRoot::OnNotify(int code, void* data) {
  CGDualDoc* doc = GetDocument();
  CGDualWaveform* area = GetWaveform();
  // Before the screen is built or without a document, every code goes to the base class. The cases
  // below rely on both pointers being set.
  if (!doc || !area) {
    CGZRRoot::OnNotify(code, data);
    return;
  }
  switch (code) {
    case kDualNotifySourcesChanged: ApplyDocument(doc); return;
    case kDualNotifyNameChannel:
    case kDualNotifyNameTagComment:
    case kDualNotifyNameTagNo:
      area->SetChannelNameMode(doc->GetChannelNameMode());
      RelayoutWaveform();
      return;
    case kDualNotifyCursorA:
    case kDualNotifyCursorB:
      area->SetCursors(doc->GetCursorA(), doc->GetCursorB());
      // On a synchronous axis the windows are refitted with the cursors taken into account, and
      // the last argument says which cursor moved. Individual axes keep their windows.
      if (doc->GetTimeAxisMode() == kTimeAxisSynchronous) RefitSynchronous(true, true, code == kDualNotifyCursorA);
      RelayoutWaveform();
      return;
    case kDualNotifyCheckSources: RevalidateSources(); return;
    case kDualNotifyAlarm:
      area->SetShowAlarm(doc->GetShowAlarm());
      RelayoutWaveform();
      return;
    case kDualNotifyMarks:
      LoadMarks();
      area->LayoutAll();
      // Loading marks can create new display parts, so the UI font is applied to the whole tree
      // again before drawing. Mark notes and range comments follow the same steps.
      ApplyUiFont();
      Redraw();
      return;
    case kDualNotifyTimeLabels:
      area->SetTimeMode(doc->GetTimeAxisParam().IsAbsoluteTime() ? 0 : 1);
      RelayoutWaveform();
      return;
    case kDualNotifyStyle:
      // Calls the CGPrimitive handler directly, passing over the one in CGZRRoot, and then sets
      // the colours from the document.
      CGPrimitive::OnNotify(19, data);
      area->SetBackColor(doc->GetBackColor());
      area->SetForeColor(doc->GetForeColor());
      Redraw();
      return;
    case kDualNotifyRedraw: Redraw(); return;
    case kDualNotifyRelayout:
      LayoutAll();
      Redraw();
      return;
    case kDualNotifyMarkNotes:
      LoadMarkNotes();
      area->LayoutAll();
      ApplyUiFont();
      Redraw();
      return;
    case kDualNotifyThickness:
      area->SetWaveThickness(doc->GetWaveThickness());
      RelayoutWaveform();
      return;
    case kDualNotifyTwoValue:
      area->SetTwoValueMode(doc->GetTwoValueMode());
      RelayoutWaveform();
      return;
    case kDualNotifyLanguage:
      OnLanguageChanged();
      ApplyFontSizes();
      ApplyUiFont();
      Redraw();
      return;
    case kDualNotifyRangeComments:
      LoadRangeComments();
      area->LayoutAll();
      ApplyUiFont();
      Redraw();
      return;
    case kDualNotifyTimeZone:
      ApplyTimeZones();
      RelayoutWaveform();
      return;
    case kDualNotifyCandidates:
      doc->BuildCandidateNames();
      doc->SendCandidateNames();
      // Only the list of candidates changed, so the flag tells ApplySelection to keep the area's
      // selection, and ReadWindows passes it on in the snapshot. It must be cleared right after,
      // or later source changes would be treated the same way.
      rebuild_ = true;
      ApplyDocument(doc);
      rebuild_ = false;
      return;
    case kDualNotifyScaleInterval:
      area->SetYAxisScaleIntervalMode(GetYAxisScaleIntervalMode());
      RelayoutWaveform();
      return;
    case kDualNotifyFontNormal:
    case kDualNotifyFontLarge:
      CGRoot::ShowInPlaceControls();
      if (g_uiLanguageHook) g_uiLanguageHook();
      return;
    default: CGZRRoot::OnNotify(code, data); return;
  }
}

void CGDualGraphRoot::OnSize(UINT type, int cx, int cy) {
  CGZRRoot::OnSize(type, cx, cy);
  SetSize(cx, cy);
  // The refit needs the new axis width, which exists only after a layout, and the refitted windows
  // then need a layout of their own.
  LayoutAll();
  Refit();
  LayoutAll();
  Redraw();
  CGRoot::ShowInPlaceControls();
}

void CGDualGraphRoot::Draw(CDC* dc) {
  if (!dc) return;
  RECT r;
  GetRect(&r);
  dc->FillSolidRect(r, kRootFill);
}

// ---- Time windows glue

SDualWindows CGDualGraphRoot::ReadWindows() const {
  SDualWindows w;
  CGDualDoc* doc = GetDocument();
  CGDualWaveform* area = GetWaveform();
  if (!doc || !area) return w;
  w.mode = doc->GetTimeAxisMode();
  w.rebuild = rebuild_;
  // The visible time follows from the axis width and the document's grid interval, so a change of
  // either must be made before this snapshot is taken.
  w.span = doc->GetSecondsForPixels(area->GetAxisWidth());
  for (int i = 0; i < 2; ++i) {
    SDualWindowSource& s = w.src[i];
    CGDataDoc* d = doc->GetSourceDoc(i);
    if (!d) continue;
    // The adapter is pointed at the current document on each read, since the sources may have
    // changed since the last one. An empty source is skipped and keeps the snapshot's defaults.
    timeData_[static_cast<size_t>(i)]->doc = d;
    s.data = timeData_[static_cast<size_t>(i)].get();
    doc->GetSourceDataRange(i, s.range.start, s.range.end);
    doc->GetSourceGroupTimes(i, s.group.start, s.group.end);
    s.interval = d->GetSamplingInterval();
    s.divisionInterval = d->GetSamplingIntervalForDivision();
    area->GetSourceWindow(i, s.window.start, s.window.end);
    area->GetSourceScrollRange(i, s.scroll.start, s.scroll.end);
  }
  return w;
}

void CGDualGraphRoot::WriteWindows(const SDualWindows& w) {
  CGDualWaveform* area = GetWaveform();
  if (!area) return;
  for (int i = 0; i < 2; ++i) {
    const SDualWindowSource& s = w.src[i];
    if (!s.HasDoc()) {
      // An empty source has its ranges and window reset to "none", so times of a document shown
      // earlier do not linger in the area.
      const SPreciseTime none{-1, 0};
      area->SetSourceDataRange(i, none, none);
      area->SetSourceScrollRange(i, none, none);
      SPreciseTime a = none, b = none;
      area->SetSourceWindow(i, a, b);
      continue;
    }
    area->SetSourceDataRange(i, s.range.start, s.range.end);
    area->SetSourceScrollRange(i, s.scroll.start, s.scroll.end);
    SPreciseTime a = s.window.start, b = s.window.end;
    area->SetSourceWindow(i, a, b);
  }
}

void CGDualGraphRoot::ReportOffsetChange(double before) {
  CGDualDoc* doc = GetDocument();
  CGDualWaveform* area = GetWaveform();
  if (!doc || !area) return;
  // Reads the area again, so it must be called after WriteWindows, with a value measured before
  // the change. Called earlier, it would compare the old offset with itself.
  const double after = DualOffsetDifference(ReadWindows());
  if (CompareFraction(before, after, 4) == 0) return;
  doc->SetModifiedFlag(1);
  // The offset is what relates source 1's times to source 0's, and the cursors are kept as times,
  // so a real shift drops them.
  area->ClearCursors();
}

void CGDualGraphRoot::PlaceWindows() {
  CGDualDoc* doc = GetDocument();
  CGDualWaveform* area = GetWaveform();
  if (!doc || !area) return;
  SDualWindows w = ReadWindows();
  // Values from a settings file come first: both display positions, and in synchronous mode the
  // alignment offset too. If alignment is kept, only what changed is moved, and otherwise the
  // default placement is used.
  if (doc->IsRestoredFromFile()) {
    SPreciseTime p0, p1;
    doc->GetDisplayPositions(p0, p1);
    if (w.mode == kTimeAxisSynchronous) {
      RestoreSynchronous(w, p0, p1, doc->GetAlignOffset());
    } else {
      RestoreIndividual(w, p0, p1);
    }
  } else if (doc->IsAlignmentKept()) {
    doc->SetYAxisAreaWidth(static_cast<int>(area->GetYAxisAreaWidth()));
    if (doc->AreDocumentsChanged()) {
      const int a = doc->GetChangedSource();
      PlaceChangedSource(w, a);
      // With one document on both sides the second source has to be placed too. The first result
      // is written and read back so that the second placement, for source 1 - a, starts from it.
      if (a >= 0 && a <= 1 && doc->GetSourceDoc(0) && doc->GetSourceDoc(0) == doc->GetSourceDoc(1)) {
        WriteWindows(w);
        w = ReadWindows();
        PlaceChangedSource(w, 1 - a);
      }
    } else if (doc->AreGroupsChanged()) {
      // Another group of the same documents leaves the time windows where they are, so nothing is
      // written. The Refit branch also returns, as Refit has done its own writing.
      return;
    } else {
      Refit();
      return;
    }
  } else {
    PlaceDefault(w);
  }
  WriteWindows(w);
}

void CGDualGraphRoot::Refit() {
  CGDualDoc* doc = GetDocument();
  if (!doc || !GetWaveform()) return;
  // Synchronous windows are refitted as a pair without regard to the cursors. Individual windows
  // are fitted separately and their offset is snapped afterwards.
  if (doc->GetTimeAxisMode() == kTimeAxisSynchronous) {
    RefitSynchronous(false, false, false);
  } else {
    RefitIndividual(false);
    SnapAlignOffset();
  }
}

void CGDualGraphRoot::RefitSynchronous(bool withCursors, bool follow, bool cursorA) {
  CGDualDoc* doc = GetDocument();
  if (!doc || !GetWaveform()) return;
  // The call after this names the namespace in full because this member has the same name and
  // would hide the free function. The same holds for the other wrappers below.
  SDualWindows w = ReadWindows();
  ::ost::RefitSynchronous(w, withCursors, follow, cursorA, doc->GetCursorA(), doc->GetCursorB());
  WriteWindows(w);
}

void CGDualGraphRoot::RefitIndividual(bool keepCentre) {
  if (!GetDocument() || !GetWaveform()) return;
  SDualWindows w = ReadWindows();
  // Taken from the snapshot before the refit alters it; ReportOffsetChange compares it with what
  // the area holds after the write.
  const double before = DualOffsetDifference(w);
  ::ost::RefitIndividual(w, keepCentre);
  WriteWindows(w);
  ReportOffsetChange(before);
}

void CGDualGraphRoot::ApplyTimeAxisMode() {
  if (!GetDocument() || !GetWaveform()) return;
  SDualWindows w = ReadWindows();
  const double before = DualOffsetDifference(w);
  ::ost::ApplyTimeAxisMode(w);
  WriteWindows(w);
  ReportOffsetChange(before);
}

void CGDualGraphRoot::SnapAlignOffset() {
  if (!GetDocument() || !GetWaveform()) return;
  SDualWindows w = ReadWindows();
  ::ost::SnapAlignOffset(w);
  WriteWindows(w);
}

bool CGDualGraphRoot::GetCombinedDataRange(SPreciseTime& start, SPreciseTime& end) {
  if (!GetDocument() || !GetWaveform()) return false;
  const SDualSpan r = DualCombinedRange(ReadWindows());
  start = r.start;
  end = r.end;
  // False only when both ends are "none"; the outputs are set in either case once a document and
  // area exist.
  return !IsNoneTime(r.start) || !IsNoneTime(r.end);
}

double CGDualGraphRoot::GetCombinedDataSpan() const { return DualCombinedSpan(ReadWindows()); }
bool CGDualGraphRoot::DataRangesOverlap() const { return DualRangesOverlap(ReadWindows()); }
double CGDualGraphRoot::GetSmallestSampleInterval() const { return DualSmallestInterval(ReadWindows()); }
double CGDualGraphRoot::GetCommonSampleStep() const { return DualCommonStep(ReadWindows()); }

void CGDualGraphRoot::ApplyGridIndex(int index) {
  CGDualDoc* doc = GetDocument();
  CGDualWaveform* area = GetWaveform();
  if (!doc || !area) return;
  doc->GetTimeAxisParam().SetGridIntervalIndex(index);
  doc->SetModifiedFlag(1);
}

void CGDualGraphRoot::OnZoomIn() {
  CGDualDoc* doc = GetDocument();
  CGDualWaveform* area = GetWaveform();
  if (!doc || !area) return;
  STimeAxisParam& axis = doc->GetTimeAxisParam();
  // The index moves by one and stops at 0, so 5 becomes 4 and 0 stays 0. It must change before the
  // refit, whose snapshot derives the visible span from it.
  ApplyGridIndex(std::max(axis.GetGridIntervalIndex() - 1, 0));
  if (doc->GetTimeAxisMode() == kTimeAxisSynchronous) {
    RefitSynchronous(true, false, false);
  } else {
    RefitIndividual(true);
    SnapAlignOffset();
  }
  area->SetGridInterval(axis.GetGridIntervalSeconds());
  RelayoutWaveform();
  // The cursor times stay but their places on the axis move, so listeners are told about both once
  // the layout is done.
  area->NotifyCursorChanged(kDualNotifyCursorA);
  area->NotifyCursorChanged(kDualNotifyCursorB);
}

void CGDualGraphRoot::OnZoomOut() {
  CGDualDoc* doc = GetDocument();
  CGDualWaveform* area = GetWaveform();
  if (!doc || !area) return;
  STimeAxisParam& axis = doc->GetTimeAxisParam();
  // Moves the other way from OnZoomIn and stops at 26, the last index OnAll tries.
  ApplyGridIndex(std::min(axis.GetGridIntervalIndex() + 1, 26));
  if (doc->GetTimeAxisMode() == kTimeAxisSynchronous) {
    RefitSynchronous(true, false, false);
  } else {
    RefitIndividual(true);
  }
  area->SetGridInterval(axis.GetGridIntervalSeconds());
  RelayoutWaveform();
  area->NotifyCursorChanged(kDualNotifyCursorA);
  area->NotifyCursorChanged(kDualNotifyCursorB);
}

void CGDualGraphRoot::OnAll() {
  CGDualDoc* doc = GetDocument();
  CGDualWaveform* area = GetWaveform();
  if (!doc || !area) return;
  SDualWindows w = ReadWindows();
  const double before = DualOffsetDifference(w);
  const double C = DualCombinedSpan(w);
  STimeAxisParam& axis = doc->GetTimeAxisParam();
  const int width = area->GetAxisWidth();
  int index = 26;
  // Tries the grid intervals from index 0 upwards and stops at the first whose visible time covers
  // the combined data. If 300 seconds are needed and three successive indexes show 100, 200 and
  // 400, the third is taken. When none is enough, 26 remains.
  for (int i = 0; i <= 26; ++i) {
    axis.SetGridIntervalIndex(i);
    if (doc->GetSecondsForPixels(width) >= C) {
      index = i;
      break;
    }
  }
  // The loop leaves the axis at the last index tried; this sets the chosen one for good and marks
  // the document modified.
  ApplyGridIndex(index);
  area->SetGridInterval(axis.GetGridIntervalSeconds());
  // The snapshot's own span dates from before the interval changed, so the new visible time is
  // passed in separately.
  ShowAllWindows(w, doc->GetSecondsForPixels(width));
  WriteWindows(w);
  ReportOffsetChange(before);
  RelayoutWaveform();
}

void CGDualGraphRoot::AlignWithTime() {
  if (!GetDocument() || !GetWaveform()) return;
  SDualWindows w = ReadWindows();
  const double before = DualOffsetDifference(w);
  ::ost::AlignWithTime(w);
  WriteWindows(w);
  ReportOffsetChange(before);
  RelayoutWaveform();
}

void CGDualGraphRoot::AlignWithFirstData() {
  if (!GetDocument() || !GetWaveform()) return;
  SDualWindows w = ReadWindows();
  const double before = DualOffsetDifference(w);
  ::ost::AlignWithFirstData(w);
  WriteWindows(w);
  ReportOffsetChange(before);
  RelayoutWaveform();
}

// ---- Cursor times

SPreciseTime CGDualGraphRoot::ConvertSourceTime(int from, int to, const SPreciseTime& t) const {
  if (!GetDocument() || !GetWaveform()) return {-1, 0};
  return DualConvertTime(ReadWindows(), from, to, t);
}

SPreciseTime CGDualGraphRoot::ToSourceOneTime(const SPreciseTime& time) const {
  CGDualDoc* doc = GetDocument();
  // Without a document in source 0 there is nothing to convert from, and the time is returned as
  // it is.
  if (!doc || !doc->GetSourceDoc(0)) return time;
  return ConvertSourceTime(0, 1, time);
}

void CGDualGraphRoot::GetCursorTimes(int source, SPreciseTime& a, SPreciseTime& b) const {
  a = b = SPreciseTime{-1, 0};
  CGDualDoc* doc = GetDocument();
  if (!doc || !GetWaveform() || source < 0 || source > 1 || !doc->GetSourceDoc(source)) return;
  a = doc->GetCursorA();
  b = doc->GetCursorB();
  // The cursors are kept in source 0's time while that source has a document, so source 1 needs
  // them converted. If source 0 is empty they already count in source 1's time. A cursor that is
  // not set stays "none" and is not converted.
  if (source == 1 && doc->GetSourceDoc(0)) {
    if (!IsNoneTime(a)) a = ConvertSourceTime(0, 1, a);
    if (!IsNoneTime(b)) b = ConvertSourceTime(0, 1, b);
  }
}

void CGDualGraphRoot::GetCursorDataNos(int source, bool print, int64_t& na, int64_t& nb) const {
  na = nb = -1;
  CGDualDoc* doc = GetDocument();
  if (!doc || !GetWaveform() || source < 0 || source > 1 || !doc->GetSourceDoc(source)) return;
  SPreciseTime a, b;
  GetCursorTimes(source, a, b);
  // A data number stays -1 when its cursor is not set, independently of the other cursor.
  if (!IsNoneTime(a)) na = FindCursorDataNo(source, print, a);
  if (!IsNoneTime(b)) nb = FindCursorDataNo(source, print, b);
}

int64_t CGDualGraphRoot::FindCursorDataNo(int source, bool print, const SPreciseTime& t) const {
  CGDualDoc* doc = GetDocument();
  CGDualWaveform* area = GetWaveform();
  if (!doc || !area || !area->GetGraph() || source < 0 || source > 1) return -1;
  CGDataDoc* d = doc->GetSourceDoc(source);
  if (!d) return -1;
  double p = 0;
  if (print) {
    p = GetPrintSecondsPerPixel();
  } else {
    SPreciseTime ws, we;
    area->GetSourceWindow(source, ws, we);
    const int width = area->GetAxisWidth();
    // Time covered by one pixel, handed to the search together with the cursor time: a 60 second
    // window on 600 pixels gives 0.1 seconds. An axis without width gives 0 and avoids the
    // division.
    p = width > 0 ? DualSecondsBetween(we, ws) / width : 0;
  }
  // A local adapter is enough, since it is used only for this call, and the adapters shared with
  // ReadWindows stay untouched.
  CDocTimeData data;
  data.doc = d;
  return DualFindDataNoNear(&data, t, p);
}

double CGDualGraphRoot::GetPrintSecondsPerPixel() const {
  CGDualWaveform* area = GetWaveform();
  if (!area || !area->GetGraph()) return 0;
  const int width = area->GetPrintAxisWidth();
  // Answers 0 when the print axis has no width yet, which FindCursorDataNo passes on as its pixel
  // time.
  if (width <= 0) return 0;
  return GetPrintPageSpan() / width;
}

bool CGDualGraphRoot::IsFirstSourceEmpty() const {
  CGDualDoc* doc = GetDocument();
  // False without a superimposed document, so true means that a document exists and its source 0
  // is unset.
  return doc && !doc->GetSourceDoc(0);
}

}  // namespace ost
