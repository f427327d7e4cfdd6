/*
 * Builds the group tree of a document and keeps each group's derived lists in step with its
 * places. The manager creates its groups, each group its place adapters and each adapter its
 * channel setting, so a child index doubles as a group or place number throughout. Loading fills
 * the settings from the reader and then derives the displayed list from them; a later change of
 * binding or display place shows in that list only after a rebuild. The exchange with the setting
 * screen names places by rank among the bound ones and settings by displayed-list position, so
 * neither may change between handing the records out and applying them.
 */
#include "model/document/Groups.h"

#include <algorithm>
#include <new>

#include "foundation/lang/LangStrings.h"
#include "model/document/DataDoc.h"
#include "resources/ResourceIds.h"

namespace ost {
namespace {

// Cuts the text to N - 1 units and zeroes the rest of the field, so the field always ends in a
// terminator and keeps nothing of its former content.
template <size_t N>
void CopyText(char16_t (&field)[N], const CString& text) {
  const int n = std::min(text.GetLength(), static_cast<int>(N) - 1);
  for (int i = 0; i < static_cast<int>(N); ++i) field[i] = i < n ? text[i] : u'\0';
}

}  // namespace

CGNgChannelAdapter::CGNgChannelAdapter(CGCore* parent, CGDataDoc* document, const IChannelSource* source)
    : CGNgChannel(parent, 0), setting_(nullptr), document_(document) {
  setting_ = CGNew<CGKtChannelSetting>(this, 0, source);
  if (!setting_) throw std::bad_alloc();
  // The index is the adapter's position among its parent's children, so a new place starts out
  // displayed on itself: the fourth adapter gets display place 3 and place index 3.
  const int place = GetIndex();
  setting_->SetDisplayPlace(place);
  setting_->SetPlaceIndex(place);
}

CGZRGroupData::CGZRGroupData(CGCore* parent, CGDataDoc* document, const IChannelSource* source)
    : CGCore(parent, 0), document_(document) {
  // Creation order fixes the numbering GetPlaceAdapter relies on, so no other child may be added
  // before these. The displayed list starts as 0, 1, 2 and so on with its count at 50, listing
  // even unbound places until the first rebuild.
  for (int place = 0; place < kPlaceCount; ++place) {
    if (!CGNew<CGNgChannelAdapter>(this, document, source)) throw std::bad_alloc();
    displayed_[static_cast<size_t>(place)] = place;
  }
  // A group without a position counts as group 0. The default name shows the number from one, so
  // group 0 is named with 1.
  const int index = GetIndex() < 0 ? 0 : GetIndex();
  timeAdapter_ = std::make_unique<CGNgTimeAdapter>(document);
  markAdapter_ = std::make_unique<CGNgMarkAdapter>(document, index);
  FormatLangString(&name_, IDS_DEFAULT_GROUP_NAME, index + 1);
}

CGZRGroupData::~CGZRGroupData() = default;

// Keeps at most 32 units, one less than kGroupNameUnits.
void CGZRGroupData::SetName(const char16_t* name) {
  const CString text(name);
  name_ = text.Left(kGroupNameUnits - 1);
}

CGNgChannelAdapter* CGZRGroupData::GetPlaceAdapter(int place) const {
  if (place < 0 || place >= kPlaceCount) return nullptr;
  return CGCast<CGNgChannelAdapter>(GetChild(place));
}

CGKtChannelSetting* CGZRGroupData::GetChannelSetting(int place) const {
  const CGNgChannelAdapter* adapter = GetPlaceAdapter(place);
  return adapter ? adapter->GetChannelSetting() : nullptr;
}

int CGZRGroupData::GetChannelCount() const {
  int n = 0;
  for (int place = 0; place < kPlaceCount; ++place) {
    const CGKtChannelSetting* s = GetChannelSetting(place);
    n += s && s->IsBound();
  }
  return n;
}

// Counts by the on state alone and does not ask for the binding itself, unlike GetChannelCount.
int CGZRGroupData::CountVisibleChannels() const {
  int n = 0;
  for (int place = 0; place < kPlaceCount; ++place) {
    const CGKtChannelSetting* s = GetChannelSetting(place);
    n += s && s->IsOn();
  }
  return n;
}

// Turns ranks into places: with places 3, 7 and 12 bound the array starts 3, 7, 12 and the result
// is 3. Entries from the result on are left as the caller had them.
int CGZRGroupData::OccupiedPlaces(std::array<int, kPlaceCount>& places) const {
  int n = 0;
  for (int place = 0; place < kPlaceCount; ++place) {
    const CGKtChannelSetting* s = GetChannelSetting(place);
    if (s && s->IsBound()) places[static_cast<size_t>(n++)] = place;
  }
  return n;
}

// The result refers to the group's own array, which the next call overwrites. Entries from count
// on are null.
const std::array<CGNgChannelAdapter*, kPlaceCount>& CGZRGroupData::CollectValidChannels(int& count) {
  valid_.fill(nullptr);
  count = 0;
  for (int place = 0; place < kPlaceCount; ++place) {
    CGNgChannelAdapter* adapter = GetPlaceAdapter(place);
    if (adapter && adapter->GetChannelSetting()->IsBound()) valid_[static_cast<size_t>(count++)] = adapter;
  }
  return valid_;
}

bool CGZRGroupData::IsChannelInGroup(int channelIndex) const {
  for (int place = 0; place < kPlaceCount; ++place) {
    const CGKtChannelSetting* s = GetChannelSetting(place);
    // The binding is tested first, so the index of an unbound setting is never taken for a match.
    if (s && s->IsBound() && s->GetIndexInManager() == channelIndex) return true;
  }
  return false;
}

int CGZRGroupData::GetDisplayedPlace(int position) const {
  return position >= 0 && position < displayedCount_ ? displayed_[static_cast<size_t>(position)] : -1;
}

// Searches only the first displayedCount_ entries, since those behind them may be left over from a
// longer list.
int CGZRGroupData::FindInDisplayList(int displayPlace) const {
  for (int i = 0; i < displayedCount_; ++i) {
    if (displayed_[static_cast<size_t>(i)] == displayPlace) return i;
  }
  return -1;
}

void CGZRGroupData::RebuildDisplayList() {
  // The count restarts at zero so that the duplicate search below sees only entries of this pass.
  // Bound places 0, 1 and 2 with display places 0, 0 and 2 give the list 0, 2. Each place adds at
  // most one entry, so the array cannot overflow.
  displayedCount_ = 0;
  for (int place = 0; place < kPlaceCount; ++place) {
    const CGKtChannelSetting* s = GetChannelSetting(place);
    if (!s || !s->IsBound()) continue;
    const int p = s->GetDisplayPlace();
    if (FindInDisplayList(p) < 0) displayed_[static_cast<size_t>(displayedCount_++)] = p;
  }
}

void CGZRGroupData::RefreshChannels() {
  for (int place = 0; place < kPlaceCount; ++place) {
    if (CGKtChannelSetting* s = GetChannelSetting(place)) s->Normalise();
  }
  // Must follow the loop, so that the list is taken from the settings as normalised.
  RebuildDisplayList();
}

int CGZRGroupData::LoadGroup(IFileAccess& reader, int group) {
  _SFAGroupInfo info;
  ClearRecord(info);
  if (reader.GetGroupInfo(group, &info) != kFaOk) return 0;
  // A group not in use counts as success, otherwise LoadGroups would stop at it.
  if (info.present == 0) return 1;
  // The length search is bounded by the field, so a name that fills it without a terminator is not
  // read past its end.
  SetName(CString(info.name, static_cast<int>(WideLength(info.name, std::size(info.name)))).c_str());
  for (int place = kPlaceCount - 1; place >= 0; --place)
    GetChannelSetting(place)->FillFromGroupRecord(reader, group, place);
  RebuildDisplayList();
  // A second pass, because whether a target place is bound is known only once all places are
  // filled. Attribute C becomes the manager index of the channel at the setting's display place:
  // if place 2 is displayed on place 0, it gets the index of place 0's channel, or -1 if that
  // place is unbound or out of range.
  for (int place = 0; place < kPlaceCount; ++place) {
    CGKtChannelSetting* s = GetChannelSetting(place);
    const CGKtChannelSetting* target = GetChannelSetting(s->GetDisplayPlace());
    const bool bound = target && target->IsBound();
    s->SetAttributeC(bound ? static_cast<int16_t>(target->GetIndexInManager()) : -1);
  }
  return 1;
}

void CGZRGroupData::GetChannelInfoLists(int maxStates, SGroupPlaceState* states, int& stateCount, int maxSettings,
                                        SGroupChannelRecord* settings, int& settingCount) const {
  std::array<int, kPlaceCount> occupied{};
  const int occupiedCount = OccupiedPlaces(occupied);
  // A null array or a negative maximum gives no records, and there are never more than the
  // occupied places.
  stateCount = states ? std::clamp(maxStates, 0, occupiedCount) : 0;
  for (int r = 0; r < stateCount; ++r) {
    const CGKtChannelSetting* s = GetChannelSetting(occupied[static_cast<size_t>(r)]);
    SGroupPlaceState& state = states[r];
    state = SGroupPlaceState{};
    state.shown = static_cast<uint16_t>(s->IsOn() != 0);
    state.channelNumber = static_cast<uint16_t>(occupied[static_cast<size_t>(r)]);
    // The rank, not the place, is what SetChannelInfoLists reads back: with places 3 and 7 bound,
    // the second record has rank 1 and channel number 7.
    state.channelArrayIndex = r;
    const int position = FindInDisplayList(s->GetDisplayPlace());
    // 0xFFFF stands for a display place that is not in the displayed list.
    state.axisIndex = position >= 0 ? position : 0xFFFF;
    // The manager index serves below as the key that links a setting record to its state record.
    state.carried = s->GetIndexInManager();
    state.colour = static_cast<uint32_t>(s->GetColour());
  }
  settingCount = settings ? std::clamp(maxSettings, 0, displayedCount_) : 0;
  for (int i = 0; i < settingCount; ++i) {
    GetChannelRecord(i, settings[i]);
    // An axis counts as shown as soon as one switched-on place is drawn on it, since several
    // places can share a display place.
    for (int r = 0; r < stateCount; ++r) {
      if (states[r].shown && states[r].axisIndex == i) settings[i].shown = 1;
    }
    // Changes the manager index into the rank of the first state with that channel: for channel 12
    // and states carrying 5 and 12 the result is 1. Without a match, as when no states were asked
    // for, the manager index stays.
    const int c = settings[i].channelIndex;
    for (int r = 0; r < stateCount; ++r) {
      if (states[r].carried == c) {
        settings[i].channelIndex = states[r].channelArrayIndex;
        break;
      }
    }
  }
}

bool CGZRGroupData::GetChannelRecord(int listIndex, SGroupChannelRecord& record) const {
  if (listIndex < 0 || listIndex >= displayedCount_) return false;
  const CGKtChannelSetting* s = GetChannelSetting(displayed_[static_cast<size_t>(listIndex)]);
  if (!s) return false;
  record = SGroupChannelRecord{};
  record.legendExpanded = static_cast<uint8_t>(s->GetAttributeE());
  record.expandedState = s->GetAttributeD();
  record.scaleKind = s->GetScaleKind();
  // 2 means the title is the comment text, 1 that it is the channel's label; SetChannelInfoLists
  // maps it back.
  record.titleSource = s->GetAttributeF() ? 2 : 1;
  record.exponentFlag = s->GetLogDisplay() != 0 ? 1 : 0;
  // Without a document, name mode 1 and grid density 0 are used.
  const int nameMode = document_ ? document_->GetChannelNameMode() : 1;
  record.gridDensity = document_ ? document_->GetDisplayParams().GetYAxisParam().GetGridDensity() : 0;
  record.colour = static_cast<uint32_t>(s->GetColour());
  CString label;
  if (s->GetAttributeF())
    label = s->GetCommentText();
  else
    s->GetLabel(nameMode, &label);
  CopyText(record.name, label);
  CString unit;
  s->GetUnit(&unit);
  CopyText(record.unit, unit);
  record.lowerBand = s->GetZoneLow();
  record.upperBand = s->GetZoneHigh();
  record.carried1 = s->GetSpanLow();
  record.carried2 = s->GetSpanHigh();
  record.lower = s->GetScaleLow();
  record.upper = s->GetScaleHigh();
  s->GetAlarmMarks(4, record.tripShown, record.tripValues, record.tripColours);
  record.channelIndex = s->GetAttributeC();
  record.customStepFlag = s->GetAttributeB();
  record.customStep = s->GetGridStep();
  return true;
}

void CGZRGroupData::SetChannelInfoLists(int stateCount, const SGroupPlaceState* states, int settingCount,
                                        const SGroupChannelRecord* settings) {
  std::array<int, kPlaceCount> occupied{};
  const int occupiedCount = OccupiedPlaces(occupied);
  for (int i = 0; states && i < stateCount; ++i) {
    const int rank = states[i].channelArrayIndex;
    // A negative rank marks a record nobody filled, which must leave its place unchanged; see
    // UnfilledPlaceStates.
    if (rank < 0) continue;
    if (rank >= occupiedCount) continue;
    CGKtChannelSetting* s = GetChannelSetting(occupied[static_cast<size_t>(rank)]);
    s->SetOn(s->IsBound() && states[i].shown ? 1 : 0);
  }
  for (int i = 0; settings && i < settingCount && i < displayedCount_; ++i) {
    CGKtChannelSetting* s = GetChannelSetting(displayed_[static_cast<size_t>(i)]);
    if (!s) continue;
    // Name, unit, colour, grid density, the two carried span values and the channel index are not
    // taken back, so edits to them in the record have no effect.
    const SGroupChannelRecord& r = settings[i];
    s->SetAttributeD(r.expandedState);
    s->SetAttributeE(r.legendExpanded);
    s->SetScaleKind(r.scaleKind);
    s->SetAttributeF(r.titleSource == 2 ? 1 : 0);
    s->SetLogDisplay(r.exponentFlag);
    // The cast truncates, so the small addition lifts values just under a whole number: 24.98
    // becomes 25, while 24.9 still becomes 24.
    s->SetZoneLow(static_cast<int>(r.lowerBand + 0.05));
    s->SetZoneHigh(static_cast<int>(r.upperBand + 0.05));
    s->SetScaleLow(r.lower);
    s->SetScaleHigh(r.upper);
    s->SetAlarmMarks(4, r.tripShown, r.tripValues, r.tripColours);
    s->SetAttributeB(r.customStepFlag);
    s->SetGridStep(r.customStep);
  }
}

// The index is a position in the displayed list, not a place number.
void CGZRGroupData::ResetChannel(int listIndex) {
  if (listIndex < 0 || listIndex >= displayedCount_) return;
  if (CGKtChannelSetting* s = GetChannelSetting(displayed_[static_cast<size_t>(listIndex)])) s->ResetDisplay();
}

CGGroupDataManager::CGGroupDataManager(CGCore* parent, int id, CGDataDoc* document, const IChannelSource* source)
    : CGCore(parent, id) {
  for (int g = 0; g < kGroupCount; ++g) {
    if (!CGNew<CGZRGroupData>(this, document, source)) throw std::bad_alloc();
  }
}

CGZRGroupData* CGGroupDataManager::GetGroup(int index) const {
  return index >= 0 && index < kGroupCount ? CGCast<CGZRGroupData>(GetChild(index)) : nullptr;
}

// An index out of range keeps the former selection, so current_ always names an existing group.
void CGGroupDataManager::SetCurrentGroupIndex(int index) {
  if (index >= 0 && index < kGroupCount) current_ = index;
}

void CGGroupDataManager::SetStatisticsGroupIndex(int index) {
  if (index >= 0 && index < kGroupCount) statistics_ = index;
}

CString CGGroupDataManager::GetGroupName(int index) const {
  const CGZRGroupData* group = GetGroup(index);
  return group ? group->GetName() : CString();
}

int CGGroupDataManager::LoadGroups(IFileAccess& reader) {
  int32_t count = 0;
  if (reader.GetGroupCount(&count) != kFaOk || count <= 0) return 0;
  // Groups beyond the fixed 200 are not read, and with fewer in the reader the remaining ones stay
  // as they were.
  const int n = std::min(count, kGroupCount);
  for (int i = 0; i < n; ++i) {
    // Stops at the first failure; the groups loaded before it keep their new content.
    if (!GetGroup(i)->LoadGroup(reader, i)) return 0;
  }
  return 1;
}

void CGGroupDataManager::RefreshAllGroups() {
  for (int g = 0; g < kGroupCount; ++g) GetGroup(g)->RefreshChannels();
}

void CGGroupDataManager::RebuildAllDisplayLists() {
  for (int g = 0; g < kGroupCount; ++g) GetGroup(g)->RebuildDisplayList();
}

int CGGroupDataManager::FindGroupWithChannels(int start) const {
  if (start < 0 || start >= kGroupCount) return -1;
  for (int step = 0; step < kGroupCount; ++step) {
    const int g = (start + step) % kGroupCount;
    // The start itself is exempt, so a search from the current group examines it first. A search
    // from 5 with group 8 current looks at 5, 6 and 7 and then gives 0, so a result of 0 does not
    // prove that group 0 has channels.
    if (step > 0 && g == current_) return 0;
    if (GetGroup(g)->HasChannels()) return g;
  }
  return 0;
}

// Starting at the current group, the search covers all groups and cannot give -1; the current
// group stays selected if it has channels, and group 0 is selected when none has.
void CGGroupDataManager::SelectFirstGroupWithChannels() { SetCurrentGroupIndex(FindGroupWithChannels(current_)); }

}  // namespace ost
