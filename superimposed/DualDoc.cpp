/*
 * Keeps the two sources of a superimposed display and derives from them what the views draw, label
 * and print. Candidates are the open data documents with data; each gets one adapter, and the
 * sources point at these adapters. SetSources decides what survives a change of sources, and a
 * closing data document goes through it when a source has to be cleared. The other methods resolve
 * a source to its data document and group on each call, so an empty source yields null, zero or
 * untouched output.
 */
#include "superimposed/DualDoc.h"

#include <algorithm>
#include <cmath>

#include "foundation/lang/LangStrings.h"
#include "model/document/DataDoc.h"
#include "model/document/DocumentPorts.h"
#include "model/document/DualSourceAdapter.h"
#include "model/document/EditMarks.h"
#include "model/document/Groups.h"
#include "model/document/MarkNotes.h"
#include "model/params/AppSettings.h"
#include "resources/ResourceIds.h"
#include "superimposed/DualDocRoot.h"
#include "ui/framework/RootMaster.h"

namespace ost {

namespace {

// Seconds of -1 mark a time that is not set; GetPrintRange tests for exactly this value.
constexpr SPreciseTime kNoTime{-1, 0.0};

IDualDocShell g_defaultShell;
// Not owned here: whoever installs a shell must set null again before destroying it.
IDualDocShell* g_shell = nullptr;

bool IsIndex(int index) { return index == 0 || index == 1; }

// Batch texts become file-name safe: the characters a file name cannot hold become '_', and
// so does a full stop at the end (a name ending in a full stop loses it on the file system).
CString MakeLabelSafe(CString text) {
  // For example "A/B:1." becomes "A_B_1_".
  for (const char16_t c : {u'/', u':', u'*', u'\\', u'"', u'?', u'<', u'>', u'|'}) text.Replace(c, u'_');
  const int n = text.GetLength();
  if (n > 0 && text[n - 1] == u'.') text.SetAt(n - 1, u'_');
  return text;
}

}  // namespace

IDualDocShell& GetDualDocShell() { return g_shell ? *g_shell : g_defaultShell; }
void SetDualDocShell(IDualDocShell* shell) { g_shell = shell; }

// The sources, the time axis with its mode, the print settings and the settings path are not
// touched.
void CGDualDoc::ResetDisplayState() {
  foreColor_ = 0x025E5E5E;
  backColor_ = 0x02FFFFFF;
  yAxisClip_ = false;
  yAxisZoomMode_ = 4;
  channelNameMode_ = 0;
  yAxisGridDensity_ = 1;
  showCursorValue_ = true;
  cursorTransparency_ = 70;
  showLegend_ = true;
  legendModes_ = {1, 1};
  cursorA_ = kNoTime;
  cursorB_ = kNoTime;
  displayPositions_ = {kNoTime, kNoTime};
  selectedRow_ = -1;
  selectedChannel_ = -1;
  restoredFromFile_ = false;
  alignOffset_ = 0.0;
  yAxisAreaWidth_ = 0;
  documentsChanged_ = groupsChanged_ = alignmentKept_ = false;
  changedSource_ = 0;
  showAlarm_ = 0;
  twoValueMode_ = 1;
  waveThickness_ = 1;
}

// ---- Sources and candidates

CGDataDoc* CGDualDoc::GetSourceDoc(int index) const {
  // The adapter pointer is looked up among this document's own adapters, so a source whose adapter
  // is not among them reads as empty.
  return IsIndex(index) ? GetAdapterDocument(sources_[index].document) : nullptr;
}

int CGDualDoc::GetSourceGroup(int index) const { return IsIndex(index) ? sources_[index].groupIndex : 0; }

bool CGDualDoc::GetSource(int index, SDualSource& out) const {
  if (!IsIndex(index)) return false;
  out = sources_[index];
  return true;
}

void CGDualDoc::GetSources(SDualSource& first, SDualSource& second) const {
  first = sources_[0];
  second = sources_[1];
}

bool CGDualDoc::HasSource(int index) const { return GetSourceDoc(index) != nullptr; }
bool CGDualDoc::HasAnySource() const { return HasSource(0) || HasSource(1); }
CGDataDoc* CGDualDoc::GetFirstSourceDoc() const { return HasSource(0) ? GetSourceDoc(0) : GetSourceDoc(1); }

// Empties the slot directly: cursors, change flags and legend selection stay, and no view is
// notified. SetSources is the way to apply the change rules.
void CGDualDoc::ClearSource(int index) {
  if (IsIndex(index)) sources_[index] = SDualSource{};
}

// Makes sure that a stored source points at one of this document's adapters, because SetSources
// detects changes by comparing adapter pointers. Empty sources and own adapters pass through
// unchanged, file number included.
SDualSource CGDualDoc::OwnSource(const SDualSource& source) const {
  if (!source.document || GetAdapterDocument(source.document)) return source;
  // Another adapter of a candidate (the settings file's open makes its own): this document's
  // adapter of the same data document stands in, numbered by its place among the candidates.
  const auto* other = dynamic_cast<const CDataDocDualSource*>(source.document);
  CGDataDoc* doc = other ? &other->GetDocument() : nullptr;
  // A foreign adapter of a document that is not a candidate gives an empty source.
  if (!doc || CandidatePosition(doc) == 0) return SDualSource{};
  return MakeSource(doc, source.groupIndex);
}

// Compares the new pair with the stored one, sets the change flags for the display to read, and
// stores the pair last. It sends no notification; the caller does that.
void CGDualDoc::SetSources(const SDualSource& given0, const SDualSource& given1) {
  const SDualSource new0 = OwnSource(given0), new1 = OwnSource(given1);
  const IDualSourceDoc* o0 = sources_[0].document;
  const IDualSourceDoc* o1 = sources_[1].document;
  const IDualSourceDoc* n0 = new0.document;
  const IDualSourceDoc* n1 = new1.document;
  restoredFromFile_ = false;
  documentsChanged_ = n0 != o0 || n1 != o1;
  // The cursors are times within the old data, so any change of document unsets both. A change of
  // group alone keeps them.
  if (documentsChanged_) {
    cursorA_ = kNoTime;
    cursorB_ = kNoTime;
  }
  // The alignment survives only if exactly one document changes and the other stays and is not
  // empty. From (A, B) to (A, C), or from (A, none) to (A, B), it is kept; from (A, none) to (B,
  // none), or from (A, B) to (C, D), it is not.
  bool kept = true;
  if (!n0 && !o0 && n1 != o1) kept = false;
  if (!n1 && !o1 && n0 != o0) kept = false;
  if (!o0 && !o1 && (n0 || n1)) kept = false;
  if (!n0 && !n1 && (o0 || o1)) kept = false;
  if (n0 != o0 && n1 != o1) kept = false;
  if (kept && documentsChanged_) {
    alignmentKept_ = true;
    // Exactly one side differs here, so if source 0 is the same, source 1 is the changed one.
    changedSource_ = n0 == o0 ? 1 : 0;
  } else {
    alignmentKept_ = false;
    // Also reached when no document changed: the grid interval is then taken again from source 0,
    // or from source 1 if source 0 is empty, and the legend selection is cleared.
    const CGDataDoc* first = GetAdapterDocument(n0 ? n0 : n1);
    if (first) timeAxis_.SetGridIntervalIndex(first->GetTimeAxisParam().GetGridIntervalIndex());
    selectedRow_ = -1;
    selectedChannel_ = -1;
  }
  // A group change is reported only while both documents stay the same. It must be worked out
  // before the stored sources are overwritten below.
  groupsChanged_ =
      !documentsChanged_ && (new0.groupIndex != sources_[0].groupIndex || new1.groupIndex != sources_[1].groupIndex);
  // With one side empty the time-axis mode falls back to 1; with two sources the current mode
  // stays.
  if (!n0 || !n1) timeAxisMode_ = 1;
  sources_[0] = new0;
  sources_[1] = new1;
}

std::vector<IDualSourceDoc*> CGDualDoc::GetCandidateAdapters() const {
  std::vector<IDualSourceDoc*> out;
  for (const CGDataDoc* doc : candidates_) out.push_back(GetSourceAdapter(doc));
  return out;
}

IDualSourceDoc* CGDualDoc::GetSourceAdapter(const CGDataDoc* doc) const {
  for (const auto& adapter : adapters_) {
    if (&adapter->GetDocument() == doc) return adapter.get();
  }
  return nullptr;
}

// Only compares the pointer and does not read through it, so an adapter that has already been
// dropped or belongs to another document gives null.
CGDataDoc* CGDualDoc::GetAdapterDocument(const IDualSourceDoc* adapter) const {
  if (!adapter) return nullptr;
  for (const auto& own : adapters_) {
    if (own.get() == adapter) return &own->GetDocument();
  }
  return nullptr;
}

// A document that is not a candidate gives an empty source, whatever the group.
SDualSource CGDualDoc::MakeSource(CGDataDoc* doc, int group) const {
  SDualSource source;
  const int position = CandidatePosition(doc);
  if (position == 0) return source;
  source.document = GetSourceAdapter(doc);
  source.fileNumber = position;
  source.groupIndex = group;
  return source;
}

// The place counts from 1, so the second candidate gives 2 and 0 is free to mean "not a
// candidate".
int CGDualDoc::CandidatePosition(const CGDataDoc* doc) const {
  if (!doc) return 0;
  const auto it = std::find(candidates_.begin(), candidates_.end(), doc);
  return it == candidates_.end() ? 0 : static_cast<int>(it - candidates_.begin()) + 1;
}

// One adapter per document. Each is allocated on its own, so the raw pointers held by the sources
// stay valid when the vector grows.
void CGDualDoc::EnsureAdapter(CGDataDoc* doc) {
  if (!GetSourceAdapter(doc)) adapters_.push_back(std::make_unique<CDataDocDualSource>(*doc));
}

// Destroys the adapter; a source must no longer point at it by then.
void CGDualDoc::DropAdapter(const CGDataDoc* doc) {
  std::erase_if(adapters_, [doc](const auto& a) { return &a->GetDocument() == doc; });
}

void CGDualDoc::CollectCandidates() {
  candidates_.clear();
  // The application's open data documents in the order of opening (by default the data
  // documents among the root master's children).
  for (CGDataDoc* doc : GetDataDocApplication().GetOpenDataDocs()) {
    // Documents without data are left out. A document that already has an adapter keeps it, so
    // existing source pointers still match.
    if (doc && doc->GetDataCount() > 0) {
      candidates_.push_back(doc);
      EnsureAdapter(doc);
    }
  }
  BuildCandidateNames();
}

void CGDualDoc::BuildCandidateNames() {
  candidateNames_.clear();
  // The "none" text takes entry 0, so a source's file number is also its index in this list.
  candidateNames_.push_back(LoadLangString(IDS_STR_SELECT_NONE));
  for (const CGDataDoc* doc : candidates_) candidateNames_.push_back(doc->GetTitleText());
}

void CGDualDoc::SendCandidateNames() {
  if (IDualDocRoot* root = GetRoot()) root->SetCandidateNames(GetCandidateNameCount(), GetCandidateNames());
}

void CGDualDoc::OnDataDocOpenedOrClosed(CGDataDoc* doc, bool opened) {
  // Documents without data are no candidates, so neither their opening nor their closing matters
  // here.
  if (!doc || doc->GetDataCount() <= 0) return;
  if (opened) {
    // A repeated opening message adds no second entry, but the names are still sent again.
    if (CandidatePosition(doc) == 0) {
      candidates_.push_back(doc);
      EnsureAdapter(doc);
    }
    BuildCandidateNames();
    if (IDualDocRoot* root = GetRoot()) {
      root->ShowInPlaceControls();
      SendCandidateNames();
    }
    return;
  }
  const int k = CandidatePosition(doc);
  if (k == 0) return;
  candidates_.erase(candidates_.begin() + (k - 1));
  // Works on a copy, because SetSources needs the old pair in sources_ to detect the change.
  std::array<SDualSource, 2> next = sources_;
  bool cleared = false;
  for (SDualSource& s : next) {
    // File number 0 counts as cleared too, so with one empty source the closing of any candidate
    // takes the SetSources path below.
    if (s.fileNumber == k || s.fileNumber == 0) {
      s = SDualSource{};
      cleared = true;
    }
    // Candidates behind the closed one move up a place: if number 2 closes, a source with number 3
    // becomes 2 and number 1 stays.
    if (s.fileNumber > k) --s.fileNumber;
  }
  BuildCandidateNames();
  IDualDocRoot* root = GetRoot();
  if (root) {
    root->ShowInPlaceControls();
    SendCandidateNames();
  }
  if (cleared) {
    // Also without a root: a source must never keep the document that is going away.
    SetSources(next[0], next[1]);
    NotifyAll(kDualNotifySources);
  } else {
    // Only file numbers moved, so cursors, alignment and change flags are left alone.
    sources_ = next;
  }
  // Comes last: until SetSources has run, sources_ may still point at this adapter.
  DropAdapter(doc);
}

CGZRGroupData* CGDualDoc::GetSourceGroupData(int index) const {
  const CGDataDoc* doc = GetSourceDoc(index);
  // A negative group index means that no group is chosen.
  if (!doc || !doc->GetGroupDataManager() || sources_[index].groupIndex < 0) return nullptr;
  return doc->GetGroupDataManager()->GetGroup(sources_[index].groupIndex);
}

void CGDualDoc::GetSourceDataRange(int index, SPreciseTime& first, SPreciseTime& last) const {
  const CGDataDoc* doc = GetSourceDoc(index);
  // An empty source leaves both outputs as the caller set them, so they need a starting value.
  if (!doc) return;
  first = doc->GetStartTime();
  last = doc->GetLastDataTime(doc->GetDataCount());
}

void CGDualDoc::GetSourceGroupTimes(int index, SPreciseTime& a, SPreciseTime& b) const {
  const CGDataDoc* doc = GetSourceDoc(index);
  if (!doc || !doc->GetGroupDataManager()) return;
  if (const CGZRGroupData* group = doc->GetGroupDataManager()->GetCurrentGroup()) group->GetDisplayedRange(a, b);
}

void CGDualDoc::GetSourceStartAndSpan(int index, int pixels, SPreciseTime& start, SPreciseTime& end) const {
  const CGDataDoc* doc = GetSourceDoc(index);
  if (doc) start = doc->GetStartTime();
  // Without a document the span is added to the start the caller passed in.
  end = PreciseTimeAddSeconds(start, GetSecondsForPixels(pixels));
}

// ---- Channels, marks and comments

void CGDualDoc::CollectChannels() {
  // The array holds pointers to the groups' channels, so it has to be collected again after the
  // sources change. Source 0's channels come first, and channelSource0Count_ marks where source
  // 1's begin.
  channels_.fill(nullptr);
  channelCount_ = 0;
  channelSource0Count_ = 0;
  for (int i = 0; i < 2; ++i) {
    CGZRGroupData* group = GetSourceGroupData(i);
    if (!group) continue;
    int count = 0;
    const auto& valid = group->CollectValidChannels(count);
    // The reported count is held to the size of the returned list before it is used as an index
    // limit.
    count = std::clamp(count, 0, static_cast<int>(valid.size()));
    // The limit of 100 is shared: if source 0 fills 60 entries, at most 40 of source 1 follow.
    for (int c = 0; c < count && channelCount_ < kDualMaxChannels; ++c) channels_[channelCount_++] = valid[c];
    if (i == 0) channelSource0Count_ = channelCount_;
  }
}

void CGDualDoc::GetChannels(int& count, CGNgChannelAdapter* const*& channels, int& source0Count) const {
  count = channelCount_;
  channels = channels_.data();
  source0Count = channelSource0Count_;
}

// Fills one list of channel states and one of axis settings, source 0's entries first, source 1's
// directly behind. Each group numbers its entries from 0, so source 1's cross references are moved
// up to fit the joined lists.
void CGDualDoc::GetChannelInfoLists(int maxStates, SNgChannelDisplayState* states, int& stateTotal, int& stateSource0,
                                    int maxSettings, SNgYAxisSetting* settings, int& settingTotal,
                                    int& settingSource0) const {
  stateTotal = stateSource0 = settingTotal = settingSource0 = 0;
  int states0 = 0, settings0 = 0;
  if (const CGZRGroupData* g0 = GetSourceGroupData(0)) {
    g0->GetChannelInfoLists(maxStates, states, states0, maxSettings, settings, settings0);
    // The counts serve as write offsets for source 1, so they must stay within the caller's
    // arrays.
    states0 = std::clamp(states0, 0, std::max(maxStates, 0));
    settings0 = std::clamp(settings0, 0, std::max(maxSettings, 0));
  }
  int states1 = 0, settings1 = 0;
  if (const CGZRGroupData* g1 = GetSourceGroupData(1)) {
    const int leftStates = std::max(maxStates - states0, 0);
    const int leftSettings = std::max(maxSettings - settings0, 0);
    g1->GetChannelInfoLists(leftStates, states + states0, states1, leftSettings, settings + settings0, settings1);
    states1 = std::clamp(states1, 0, leftStates);
    settings1 = std::clamp(settings1, 0, leftSettings);
    for (int i = 0; i < states1; ++i) {
      SNgChannelDisplayState& s = states[states0 + i];
      // With 8 states and 3 settings from source 0, a source 1 state with channel index 2 and axis
      // index 1 ends up with 10 and 4.
      s.channelArrayIndex += states0;
      // An entry outside the displayed list stays marked as such.
      if (s.axisIndex != 0xFFFF) s.axisIndex += settings0;
    }
    for (int i = 0; i < settings1; ++i) {
      SNgYAxisSetting& s = settings[settings0 + i];
      // An index of -1 refers to no channel and must not be shifted into a real one.
      if (s.channelIndex != -1) s.channelIndex += states0;
    }
  }
  // This display has one Y grid density of its own, which replaces the value from the groups.
  for (int i = 0; i < settings0 + settings1; ++i) settings[i].gridDensity = yAxisGridDensity_;
  stateTotal = states0 + states1;
  stateSource0 = states0;
  settingTotal = settings0 + settings1;
  settingSource0 = settings0;
}

// A source with a group reserves 50 places however many channels it has. Source 1's places
// therefore start at 50, or at 0 when source 0 has no group.
int CGDualDoc::GetSourceChannelPlaces(int index) const { return GetSourceGroupData(index) ? kDualSourcePlaces : 0; }

int CGDualDoc::GetSourceChannelCount(int index) const {
  const CGZRGroupData* group = GetSourceGroupData(index);
  return group ? group->GetChannelCount() : 0;
}

int CGDualDoc::CountMarks(int index) const {
  const CGDataDoc* doc = GetSourceDoc(index);
  if (!doc || sources_[index].groupIndex < 0) return 0;
  return doc->GetEditMarkManager().CountMarks(sources_[index].groupIndex, true);
}

int CGDualDoc::GetMarks(int index, std::vector<SGraphMarkRecord>& out) const {
  const CGDataDoc* doc = GetSourceDoc(index);
  if (!doc || sources_[index].groupIndex < 0) return 0;
  // Marks are placed by data number; the callback turns a number into a time of this source's own
  // document.
  return doc->GetEditMarkManager().GetMarks(
      sources_[index].groupIndex, [doc](int64_t n) { return doc->GetTimeOfDataNo(n); }, out);
}

int CGDualDoc::CountMarkNotes(int index) const {
  const CGDataDoc* doc = GetSourceDoc(index);
  if (!doc || sources_[index].groupIndex < 0) return 0;
  return doc->GetMarkNoteManager().CountNotes(sources_[index].groupIndex);
}

int CGDualDoc::GetMarkNotes(int index, std::span<SMarkNoteRecord*> out) const {
  CGDataDoc* doc = GetSourceDoc(index);
  if (!doc || sources_[index].groupIndex < 0) return 0;
  return doc->GetMarkNoteManager().GetNotes(*doc, sources_[index].groupIndex, out);
}

int CGDualDoc::CountRangeComments(int index) const {
  const CGDataDoc* doc = GetSourceDoc(index);
  if (!doc || sources_[index].groupIndex < 0) return 0;
  return doc->GetRangeCommentManager().CountComments(sources_[index].groupIndex);
}

int CGDualDoc::GetRangeComments(int index, std::vector<SDualRangeComment>& out) const {
  out.clear();
  const CGDataDoc* doc = GetSourceDoc(index);
  if (!doc || sources_[index].groupIndex < 0) return 0;
  const CGRangeCommentDataMgr& manager = doc->GetRangeCommentManager();
  // Sized for the comments of all groups, so those of the single group fit.
  std::vector<SRangeCommentRecord*> records(static_cast<size_t>(manager.CountAllComments()));
  const int n = manager.GetComments(sources_[index].groupIndex, records);
  for (int i = 0; i < n && i < static_cast<int>(records.size()); ++i) {
    SRangeCommentRecord* r = records[i];
    if (!r) continue;
    out.push_back({doc->GetTimeOfDataNo(r->start), doc->GetTimeOfDataNo(r->end), r});
  }
  // Null records were skipped, so this can be less than the manager's count.
  return static_cast<int>(out.size());
}

// ---- Display settings

void CGDualDoc::SetLegendModeAt(int index, int mode) {
  if (IsIndex(index)) legendModes_[index] = mode;
}

COLORREF CGDualDoc::GetBackColor() {
  // Worked out again on each call, so a change of style shows at the next drawing, and a colour
  // given to SetBackColor lasts only until then.
  backColor_ = GetGuiStyle() == 1 ? 0x333333 : 0x02FFFFFF;
  return backColor_;
}

void CGDualDoc::GetDisplayPositions(SPreciseTime& first, SPreciseTime& second) const {
  first = displayPositions_[0];
  second = displayPositions_[1];
}

void CGDualDoc::SetDisplayPositions(const SPreciseTime& first, const SPreciseTime& second) {
  displayPositions_ = {first, second};
}

void CGDualDoc::GetLegendSelection(int& row, int& channel) const {
  row = selectedRow_;
  channel = selectedChannel_;
}

void CGDualDoc::SetLegendSelection(int row, int channel) {
  selectedRow_ = row;
  selectedChannel_ = channel;
}

void CGDualDoc::SetChangeFlags(bool documentsChanged, bool groupsChanged, bool alignmentKept) {
  documentsChanged_ = documentsChanged;
  groupsChanged_ = groupsChanged;
  alignmentKept_ = alignmentKept;
}

// ---- Time scale

double CGDualDoc::GetPixelsPerGrid(int source) const {
  const CGDataDoc* doc = GetSourceDoc(source);
  if (!doc) return 100.0;
  // The interval is at least 1 ms here, so a file that states 0 divides cleanly.
  const double x = timeAxis_.GetGridIntervalSeconds() / doc->GetSamplingIntervalForDivision();
  // x is the number of samples in one grid interval. Below 500 the width is simply 100; the
  // negated test also catches a value that is not a number.
  if (!(x >= 500.0)) return 100.0;
  // n is the number of samples per pixel. 600 samples give n = 6 and 100 pixels; 540 give n = 5
  // and 108 pixels; 550 give n = 6 and about 91.7.
  const double n = std::max(1.0, std::floor(x / 100.0 + 0.5));
  return x / n;
}

// Both waveforms share one time scale, the wider of the two. An empty source takes part with its
// 100.
double CGDualDoc::GetMaxPixelsPerGrid() const { return std::max(GetPixelsPerGrid(0), GetPixelsPerGrid(1)); }

double CGDualDoc::GetSecondsForPixels(double pixels) const {
  // With a 10 s grid interval drawn 100 pixels wide, 250 pixels are 25 s.
  return timeAxis_.GetGridIntervalSeconds() * (pixels / GetMaxPixelsPerGrid());
}

// ---- Titles and names

IDualDocRoot* CGDualDoc::GetRoot() const {
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
    if (auto* root = dynamic_cast<IDualDocRoot*>(c)) return root;
  }
  return nullptr;
}

void CGDualDoc::GetFileNameText(const CGDataDoc* doc, CString& out) const {
  out.Empty();
  if (!doc) return;
  // The adapter lists the file blocks that are not gap placeholders, in chain order.
  const std::vector<CString> names = CDataDocDualSource(const_cast<CGDataDoc&>(*doc)).GetFileNames();
  if (names.empty()) return;
  // Several files show as the first name followed by ",...".
  out = names.size() <= 1 ? names[0] : names[0] + u",...";
}

// The batch title wins and is made file-name safe. Without one, `fallback` chooses the short file
// name text; otherwise the document's file range text is used.
void CGDualDoc::GetSourceLabel(const CGDataDoc* doc, CString& out, bool fallback) const {
  out.Empty();
  if (!doc) return;
  const CString batch = doc->GetBatchTitle();
  if (!batch.IsEmpty()) {
    out = MakeLabelSafe(batch);
  } else if (fallback) {
    GetFileNameText(doc, out);
  } else {
    out = doc->GetFileRangeText();
  }
}

void CGDualDoc::GetSourcesTitle(CString& out) const {
  CString a, b;
  GetSourceLabel(GetSourceDoc(0), a, true);
  GetSourceLabel(GetSourceDoc(1), b, true);
  if (!a.IsEmpty() && !b.IsEmpty()) {
    out = a + u"/" + b;
  } else if (!a.IsEmpty()) {
    out = a;
  } else if (!b.IsEmpty()) {
    out = b;
  } else {
    out = LoadLangString(IDS_STR_DUAL_NO_SOURCE);
  }
}

// Builds for example "A:Group 1/B:Group 2". A source without group data keeps the colon with
// nothing behind it. Unlike GetSourcesTitle, the text is empty when neither source has a label.
void CGDualDoc::GetSourcesGroupTitle(CString& out) const {
  CString a, b;
  GetSourceLabel(GetSourceDoc(0), a, true);
  GetSourceLabel(GetSourceDoc(1), b, true);
  const auto groupName = [this](int i) {
    const CGZRGroupData* g = GetSourceGroupData(i);
    return g ? g->GetName() : CString();
  };
  if (!a.IsEmpty() && !b.IsEmpty()) {
    out = a + u":" + groupName(0) + u"/" + b + u":" + groupName(1);
  } else if (!a.IsEmpty()) {
    out = a + u":" + groupName(0);
  } else if (!b.IsEmpty()) {
    out = b + u":" + groupName(1);
  } else {
    out.Empty();
  }
}

// ---- Print range

void CGDualDoc::GetWholeRange(SPreciseTime& start, SPreciseTime& end) const {
  start = kNoTime;
  end = kNoTime;
  if (IDualDocRoot* root = GetRoot()) {
    // Both ends are unset again on failure, so a half-filled range does not get out.
    if (!root->GetCombinedDataRange(start, end)) start = end = kNoTime;
  }
}

// Settles the range to print and writes it back to the print parameters. Range 0 is the whole
// data, 1 the span between the cursors, and any other value the stored times.
void CGDualDoc::GetPrintRange(SPreciseTime* startOut, SPreciseTime* endOut) {
  SPreciseTime start = print_.GetStartTime();
  SPreciseTime end = print_.GetEndTime();
  switch (print_.GetPrintRange()) {
    case 0: GetWholeRange(start, end); break;
    case 1:
      start = cursorA_;
      end = cursorB_;
      break;
    default: break;
  }
  // One unset end is enough to fall back to the whole data, for example cursor A set and cursor B
  // not. Without a root both ends stay at -1.
  if (start.seconds == -1 || end.seconds == -1) GetWholeRange(start, end);
  // Done even when the caller passes null, so such a call just refreshes the parameters. Only the
  // seconds are handed over, and in the order found.
  print_.SetStartTime(start.seconds);
  print_.SetEndTime(end.seconds);
  if (startOut && endOut) {
    // Cursor B may lie before cursor A. Only the returned pair is put in order.
    if (PreciseTimeGreater(start, end)) std::swap(start, end);
    *startOut = start;
    *endOut = end;
  }
}

CGDualDoc* FindDualDoc() {
  // Without a root master there is nothing to search and the result is null.
  if (CGRootMaster* master = CGRootMaster::GetInstance()) {
    for (CGCore* c = master->GetFirstChild(); c; c = c->GetNextSibling()) {
      if (auto* doc = CGCast<CGDualDoc>(c)) return doc;
    }
  }
  return nullptr;
}

}  // namespace ost
