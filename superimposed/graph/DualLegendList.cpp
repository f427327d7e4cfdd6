/*
 * Two legend lists, one per source, stand in a column and answer to a single numbering.
 * SplitRecords cuts the incoming records at source 0's counts, takes those counts off source 1's
 * indices and stores them as that list's bases. The selection and lookup methods then subtract a
 * base on the way in and add it on the way out, so they give meaningful answers only after records
 * have been set. Lists are fetched by child id on demand, and a missing one is skipped or answered
 * with a default. Button and toggle clicks leave through two static hooks, while printing has its
 * own layout, side by side or stacked.
 */
#include "superimposed/graph/DualLegendList.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "graph/engine/DualDispGroup.h"
#include "graph/engine/NgGraphFactory.h"
#include "graph/engine/NgGraphIF.h"
#include "superimposed/graph/DualGraph.h"
#include "ui/framework/Button.h"
#include "ui/framework/FrameworkText.h"
#include "ui/skin/Buttons.h"

namespace ost {

namespace {

// Both lists share these two pointers, so a handler tells the sources apart only by the arguments
// it is given.
DualLegendHook g_showAllHook = nullptr;
DualLegendHook g_modeHook = nullptr;

}  // namespace

// ---- CGZRLegendListEx

void CGZRLegendListEx::SetShowAllHook(DualLegendHook hook) { g_showAllHook = hook; }
void CGZRLegendListEx::SetModeHook(DualLegendHook hook) { g_modeHook = hook; }
void CGZRLegendListEx::ResetHooks() { g_showAllHook = nullptr, g_modeHook = nullptr; }

void CGZRLegendListEx::Build(IGraphFactory* factory, int width, int source) {
  source_ = source;
  const SNgLegendListSkin& skin = GetSkin(1);
  showAll_ = CGNew<CGSkIconButton>(this, kNgLegendIconButtonId, CG_STATE_ACTIVE, 3, 2, skin.iconWidth, skin.iconHeight,
                                   0, 0, skin.iconWidth, skin.iconHeight, skin.iconImage, 0);
  // Without the button the rest of the list is still built; only the click handler is left out.
  if (CGCheckAlloc(showAll_, u" (CGZRLegendListEx show all)"))
    showAll_->AddEventHandler(CG_EVENT_CLICKED, &CGZRLegendListEx::OnShowAll);
  BuildChildrenNumbered(factory, width, source);
  // The toggle is asked for after BuildChildrenNumbered, and a list without one simply never calls
  // the mode hook.
  if (CGTogIconButton* toggle = GetToggle())
    toggle->AddEventHandler(CG_EVENT_VALUE_CHANGED, &CGZRLegendListEx::OnModeToggled);
  // The factory makes the file and group choice bare: its two drop-downs (the file list over the
  // group list) are built here, as wide as the list.
  if (CGDualDispGroup* choice = GetChoice())
    if (!choice->GetFirstList()) choice->BuildParts(width);
}

// A static handler has no object of its own, so the list is found as the button's parent. The
// button must therefore stay a direct child of the list.
void CGZRLegendListEx::OnShowAll(CGPrimitive* button, int, void*) {
  auto* list = CGCast<CGZRLegendListEx>(button->GetParent());
  if (list && g_showAllHook) g_showAllHook(list, list->source_);
}

void CGZRLegendListEx::OnModeToggled(CGPrimitive* toggle, int, void*) {
  auto* list = CGCast<CGZRLegendListEx>(toggle->GetParent());
  if (list && g_modeHook) g_modeHook(list, list->source_);
}

// Walks up the parents to the nearest CGDualGraph, so the answer follows the graph's current kind
// and is not cached here.
int CGZRLegendListEx::GetLayoutKind() {
  for (CGCore* p = GetParent(); p; p = p->GetParent())
    if (auto* graph = CGCast<CGDualGraph>(p)) return graph->GetLegendLayoutKind();
  return kNgLegendRight;
}

// The bases are stored even when a legend or its screen is missing, because CGDualLegendList
// converts numbers with them.
void CGZRLegendListEx::SetBases(int groupBase, int channelBase) {
  groupBase_ = groupBase;
  channelBase_ = channelBase;
  if (CGNgChLegend* c = GetChannelLegend())
    if (auto* s = c->GetScreen()) s->SetIndexOffsets(groupBase, channelBase);
  if (CGNgAxisLegend* a = GetAxisLegend())
    if (auto* s = a->GetScreen()) s->SetIndexOffsets(groupBase, channelBase);
}

// The cast gives null both for a missing child and for one of another type, so the callers test
// the result before using it.
CGDualDispGroup* CGZRLegendListEx::GetChoice() const {
  return dynamic_cast<CGDualDispGroup*>(FindChildById(kNgLegendGroupSelectId));
}

void CGZRLegendListEx::SetSourceChoiceList(int count, const CString* names) {
  CGDualDispGroup* choice = GetChoice();
  if (!choice) return;
  choice->SetFirstState(std::max(0, count), names);
  choice->Redraw();
}

// A count of zero or less also drops both arrays, so an empty list is passed on as 0 with null
// pointers.
void CGZRLegendListEx::SetGroupChoiceList(int count, const CString* names, const int* values) {
  CGDualDispGroup* choice = GetChoice();
  if (!choice) return;
  choice->SetPartState(count > 0 ? count : 0, count > 0 ? names : nullptr, count > 0 ? values : nullptr);
}

// The file is selected in the first drop-down and the group in the last one; GetSourceChoices
// reads them back from the same two ends.
void CGZRLegendListEx::SetSourceChoices(int file, int group) {
  CGDualDispGroup* choice = GetChoice();
  if (!choice) return;
  choice->SelectFirstValue(file);
  choice->SetLastState(group);
}

void CGZRLegendListEx::GetSourceChoices(int* file, int* group) const {
  CGDualDispGroup* choice = GetChoice();
  *file = choice ? choice->GetFirstValue() : 0;
  *group = choice ? choice->GetLastValue() : -1;
}

// ---- CGDualLegendList

CGDualLegendList::CGDualLegendList(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height)
    : CGPrimitive(parent, id, state, x, y, width, height) {}

// The source number doubles as the child id, which is what GetList searches for. The lists start
// with height 0 and get their real size in Layout.
void CGDualLegendList::BuildLists(IGraphFactory* factory, int width) {
  for (int source = 0; source < 2; ++source) {
    auto* list = CGNew<CGZRLegendListEx>(this, source, CG_STATE_ACTIVE, 0, 0, width, 0);
    if (CGCheckAlloc(list, u" (CGZRLegendListEx)")) list->Build(factory, width, source);
  }
}

CGZRLegendListEx* CGDualLegendList::GetList(int source) const {
  if (source != 0 && source != 1) return nullptr;
  return static_cast<CGZRLegendListEx*>(FindChildByClass(&CGZRLegendListEx::kClassDesc, source));
}

// Both halves get h / 2, rounded down. With a height of 401, source 1's list starts at 200 and is
// 200 high, which leaves the last row of pixels uncovered.
void CGDualLegendList::Layout() {
  const int64_t w = GetWidth(), h = GetHeight();
  for (int i = 0; i < 2; ++i)
    if (CGZRLegendListEx* list = GetList(i)) list->SetPosSize(0, i * h / 2, w, h / 2);
  CGPrimitive::Layout();
}

void CGDualLegendList::SetBackColor(COLORREF color) {
  for (int i = 0; i < 2; ++i)
    if (CGZRLegendListEx* list = GetList(i)) list->SetBackColor(color);
}

// Cuts one channel array into two neighbouring runs without copying. With count 10 and
// sourceZeroCount 4, list 0 gets channels 0 to 3 and list 1 gets six starting at channel 4. A null
// array is passed on as null and not offset.
void CGDualLegendList::BindChannels(int count, CGNgChannel* const* channels, int sourceZeroCount) {
  const int n = std::max(0, count);
  const int n0 = std::clamp(sourceZeroCount, 0, n);
  if (CGZRLegendListEx* list = GetList(0)) list->BindChannels(n0, channels);
  if (CGZRLegendListEx* list = GetList(1)) list->BindChannels(n - n0, channels ? channels + n0 : nullptr);
}

// Shared body of SetRecords and UpdateRecords. Source 0's records are used as they stand, since
// their numbers already start at 0; source 1's are copied and renumbered. With n0 = 4 and m0 = 2,
// a source 1 state with channelArrayIndex 5 and axisIndex 2 becomes 1 and 0, and an axis with
// channelIndex 4 becomes 0.
void CGDualLegendList::SplitRecords(int n, const SNgChannelDisplayState* states, int n0, int m,
                                    const SNgYAxisSetting* axes, int m0, bool reload) {
  // A null array counts as empty whatever count came with it. The clamps that follow keep both
  // split points inside the arrays, so the remainders n - n0 and m - m0 cannot be negative.
  n = states ? std::max(0, n) : 0;
  m = axes ? std::max(0, m) : 0;
  n0 = std::clamp(n0, 0, n);
  m0 = std::clamp(m0, 0, m);
  CGZRLegendListEx* first = GetList(0);
  CGZRLegendListEx* second = GetList(1);
  // An update reads the selection before SetChannels and puts it back afterwards. The numbers are
  // the list's own, so no base is involved. A reload leaves the selection as SetChannels leaves
  // it.
  auto apply = [reload](CGZRLegendListEx* list, int count, const SNgChannelDisplayState* s, int axisCount,
                        const SNgYAxisSetting* a) {
    int group = -1, channel = -1;
    if (!reload) list->GetSelection(&group, &channel);
    list->SetChannels(count, s, axisCount, a);
    if (!reload) list->SetSelection(group, channel);
  };
  // The cap limits what list 0 receives but not where source 1 begins. With n0 = 60, list 0 gets
  // 50 entries and source 1 still starts at entry 60.
  if (first) {
    first->SetBases(0, 0);
    apply(first, std::min(n0, kDualMaxSourceEntries), states, std::min(m0, kDualMaxSourceEntries), axes);
  }
  if (!second) return;
  // Source 1's part, numbered from its own first entry and record: a channel index loses source
  // 0's entry count, an axis index source 0's record count. "None" values stay none.
  const int k = std::min(n - n0, kDualMaxSourceEntries);
  const int r = std::min(m - m0, kDualMaxSourceEntries);
  // The caller's records are const and numbered over both sources, so the renumbering works on
  // copies. These live only until this method returns.
  std::vector<SNgChannelDisplayState> s(states ? states + n0 : nullptr, states ? states + n0 + k : nullptr);
  std::vector<SNgYAxisSetting> a(axes ? axes + m0 : nullptr, axes ? axes + m0 + r : nullptr);
  for (SNgChannelDisplayState& e : s) {
    e.channelArrayIndex -= n0;
    // Negative values and 0xFFFF both stand for no axis. Subtracting m0 from 0xFFFF would turn it
    // into an ordinary-looking index, for example 65533 with m0 = 2.
    if (e.axisIndex >= 0 && e.axisIndex != 0xFFFF) e.axisIndex -= m0;
  }
  for (SNgYAxisSetting& e : a)
    if (e.channelIndex >= 0) e.channelIndex -= n0;
  // The group base is source 0's axis record count and the channel base its state count, both
  // before the cap of 50, so list numbers plus bases give back the caller's numbers.
  second->SetBases(m0, n0);
  apply(second, k, s.data(), r, a.data());
}

void CGDualLegendList::SetRecords(int n, const SNgChannelDisplayState* states, int n0, int m,
                                  const SNgYAxisSetting* axes, int m0) {
  SplitRecords(n, states, n0, m, axes, m0, true);
}

void CGDualLegendList::UpdateRecords(int n, const SNgChannelDisplayState* states, int n0, int m,
                                     const SNgYAxisSetting* axes, int m0) {
  SplitRecords(n, states, n0, m, axes, m0, false);
}

// With a group base of 3, group 2 belongs to list 0 and group 3 to list 1. If just one list exists
// it owns every number, and with neither the answer is null.
CGZRLegendListEx* CGDualLegendList::OwnerOfGroup(int group) const {
  CGZRLegendListEx* second = GetList(1);
  if (second && (group >= second->GetGroupBase() || !GetList(0))) return second;
  return GetList(0);
}

CGZRLegendListEx* CGDualLegendList::OwnerOfChannel(int channel) const {
  CGZRLegendListEx* second = GetList(1);
  if (second && (channel >= second->GetChannelBase() || !GetList(0))) return second;
  return GetList(0);
}

// At most one list keeps a selection; the other is cleared. With bases 3 (group) and 5 (channel),
// the pair 4, 7 reaches list 1 as 1, 2. The group alone picks the owner when both are given, so
// the two numbers must belong to the same source.
void CGDualLegendList::SetSelection(int group, int channel) {
  CGZRLegendListEx* first = GetList(0);
  CGZRLegendListEx* second = GetList(1);
  if (!first && !second) return;
  // The owner by the group number; with no group the channel number decides.
  CGZRLegendListEx* owner = group >= 0 ? OwnerOfGroup(group) : OwnerOfChannel(channel);
  if (group < 0 && channel < 0) owner = nullptr;
  for (CGZRLegendListEx* list : {first, second}) {
    if (!list) continue;
    if (list == owner)
      list->SetSelection(group >= 0 ? group - list->GetGroupBase() : -1,
                         channel >= 0 ? channel - list->GetChannelBase() : -1);
    else
      list->SetSelection(-1, -1);
  }
}

int CGDualLegendList::GetSelectedSource() const {
  for (int i = 0; i < 2; ++i) {
    CGZRLegendListEx* list = GetList(i);
    if (!list) continue;
    int group = -1, channel = -1;
    list->GetSelection(&group, &channel);
    if (group >= 0 && channel >= 0) return i;
  }
  return -1;
}

// Reverses the subtraction in SetSelection. Callers should set both outputs beforehand, since they
// are written only when a list has a complete selection.
void CGDualLegendList::GetSelection(int* group, int* channel) const {
  const int source = GetSelectedSource();
  if (source < 0) return;
  CGZRLegendListEx* list = GetList(source);
  int g = -1, c = -1;
  list->GetSelection(&g, &c);
  *group = g + list->GetGroupBase();
  *channel = c + list->GetChannelBase();
}

// Works only while both lists exist. With bases 3 and 5, group 4 is looked up as list 1's group 1,
// and a found entry 2 is returned as channel 7.
int CGDualLegendList::GetFirstChannelOfGroup(int group) const {
  CGZRLegendListEx* first = GetList(0);
  CGZRLegendListEx* second = GetList(1);
  if (!first || !second) return -1;
  if (group < second->GetGroupBase()) return first->FindEntry(group);
  const int answer = second->FindEntry(group - second->GetGroupBase());
  // A negative answer is returned without the base; otherwise a -1 would come out as a valid
  // channel of source 0.
  return answer < 0 ? answer : answer + second->GetChannelBase();
}

int CGDualLegendList::GetGroupOfChannel(int channel) const {
  CGZRLegendListEx* first = GetList(0);
  CGZRLegendListEx* second = GetList(1);
  if (!first || !second) return -1;
  if (channel < second->GetChannelBase()) return first->FindGroupOfChannel(channel);
  const int answer = second->FindGroupOfChannel(channel - second->GetChannelBase());
  return answer < 0 ? answer : answer + second->GetGroupBase();
}

// Returns how many records were asked for, limited by both the caller's room and the list's count.
// No base is added to the records here.
int CGDualLegendList::GetChannelStates(int source, int maximum, SNgChannelDisplayState* records) const {
  CGZRLegendListEx* list = GetList(source);
  if (!list || !records || maximum <= 0) return 0;
  const int n = std::min(maximum, list->GetChannelCount());
  list->GetChannelStates(n, records);
  return n;
}

void CGDualLegendList::ReadGroupCheckStates(int group, SNgYAxisSetting* record) const {
  if (!record || group < 0) return;
  CGZRLegendListEx* list = OwnerOfGroup(group);
  if (!list) return;
  int shown = 0, expanded = 0;
  // The two fields are written only when the list knows the group; the rest of the record is left
  // alone.
  if (list->GetAxisState(group - list->GetGroupBase(), &shown, &expanded)) {
    record->shown = static_cast<uint8_t>(shown);
    record->legendExpanded = static_cast<uint8_t>(expanded);
  }
}

int CGDualLegendList::GetListMode(int source) const {
  CGZRLegendListEx* list = GetList(source);
  return list ? list->GetListMode() : 0;
}

void CGDualLegendList::SetListMode(int mode) {
  for (int i = 0; i < 2; ++i) SetListMode(i, mode);
}

void CGDualLegendList::SetListMode(int source, int mode) {
  if (CGZRLegendListEx* list = GetList(source)) list->SetListMode(mode);
}

void CGDualLegendList::SetChannelNameMode(int mode) {
  for (int i = 0; i < 2; ++i)
    if (CGZRLegendListEx* list = GetList(i)) list->SetLabelKind(mode);
}

void CGDualLegendList::SetSourceChoiceList(int count, const CString* names) {
  for (int i = 0; i < 2; ++i)
    if (CGZRLegendListEx* list = GetList(i)) list->SetSourceChoiceList(count, names);
}

void CGDualLegendList::SetGroupChoiceList(int source, int count, const CString* names, const int* values) {
  if (CGZRLegendListEx* list = GetList(source)) list->SetGroupChoiceList(count, names, values);
}

void CGDualLegendList::SetSourceChoices(int file0, int group0, int file1, int group1) {
  if (CGZRLegendListEx* list = GetList(0)) list->SetSourceChoices(file0, group0);
  if (CGZRLegendListEx* list = GetList(1)) list->SetSourceChoices(file1, group1);
}

// The defaults are written first, so a missing list leaves file 0 and group -1 for its source.
void CGDualLegendList::GetSourceChoices(int* file0, int* group0, int* file1, int* group1) const {
  *file0 = 0, *group0 = -1, *file1 = 0, *group1 = -1;
  if (CGZRLegendListEx* list = GetList(0)) list->GetSourceChoices(file0, group0);
  if (CGZRLegendListEx* list = GetList(1)) list->GetSourceChoices(file1, group1);
}

void CGDualLegendList::GetEntryCounts(int* k0, int* k1) const {
  CGZRLegendListEx* first = GetList(0);
  CGZRLegendListEx* second = GetList(1);
  *k0 = first ? first->GetChannelLegendValue(1) : 0;
  *k1 = second ? second->GetChannelLegendValue(1) : 0;
}

int CGDualLegendList::GetMaxTitleWidth() const {
  int w = 0;
  for (int i = 0; i < 2; ++i)
    if (CGZRLegendListEx* list = GetList(i)) w = std::max(w, list->GetLabelWidth());
  return w;
}

// Width and height are maximised separately and may come from different lists: 80 x 20 and 60 x 30
// give 80 x 30.
void CGDualLegendList::GetItemExtent(int scale, int* width, int* height) const {
  *width = 0, *height = 0;
  for (int i = 0; i < 2; ++i) {
    CGZRLegendListEx* list = GetList(i);
    if (!list) continue;
    int w = 0, h = 0;
    list->GetLegendItemRect(scale, w, h);
    *width = std::max(*width, w);
    *height = std::max(*height, h);
  }
}

void CGDualLegendList::SetScale(double scale) {
  for (int i = 0; i < 2; ++i)
    if (CGZRLegendListEx* list = GetList(i)) {
      // The list gets the exact factor as its legend scale, but SetScale takes a whole number of
      // at least 1. A scale of 2.64 is passed as 2, and 0.66 as 1.
      list->SetLegendScale(scale);
      list->SetScale(std::max(1, static_cast<int>(scale)));
    }
}

// The column count is also kept in the list because ScalePrintLayout multiplies it by the item
// width.
void CGDualLegendList::SetColumns(int columns0, int columns1) {
  if (CGZRLegendListEx* list = GetList(0)) list->SetPrintColumns(columns0), list->SetOption(columns0);
  if (CGZRLegendListEx* list = GetList(1)) list->SetPrintColumns(columns1), list->SetOption(columns1);
}

bool CGDualLegendList::SetPrintFrameWidth(int width) {
  if (width == printFrameWidth_) return false;
  printFrameWidth_ = width;
  for (int i = 0; i < 2; ++i)
    if (CGZRLegendListEx* list = GetList(i)) list->SetFrameLineWidth(width);
  return true;
}

// Places the two lists for printing. The legend kind and the print pass flag come from the nearest
// CGDualGraph ancestor; without one the lists are stacked as for a legend on the right.
void CGDualLegendList::ScalePrintLayout(int scale) {
  const int s = std::max(1, scale);
  SetScale(s);
  CGZRLegendListEx* first = GetList(0);
  CGZRLegendListEx* second = GetList(1);
  const int64_t W = GetPrintWidth(), H = GetPrintHeight();
  CGDualGraph* graph = nullptr;
  for (CGCore* p = GetParent(); p && !graph; p = p->GetParent()) graph = CGCast<CGDualGraph>(p);
  const int kind = graph ? graph->GetLegendLayoutKind() : kNgLegendRight;
  const bool pass = graph && graph->IsPrintPass();
  if (kind == kNgLegendAbove || kind == kNgLegendBelow) {
    // Side by side, source 0's list as wide as its columns.
    if (pass) SetScale(0.66 * s);
    // The extent is requested at the full scale s even when the print pass has just reduced the
    // lists' own scale.
    int w = 0, h = 0;
    GetItemExtent(s, &w, &h);
    const int64_t c = w > 0 ? w : GetMaxTitleWidth();
    // With an item width of 120, two columns and W = 1000, list 0 gets 240 and list 1 the other
    // 760. The clamp stops list 0 at W, which leaves list 1 a width of 0.
    const int64_t w0 = std::clamp<int64_t>(c * (first ? first->GetPrintColumns() : 1), 0, W);
    if (first) first->SetPrintPosSize(0, 0, w0, H);
    if (second) second->SetPrintPosSize(w0, 0, W - w0, H);
    return;
  }
  // Stacked.
  const double f = GetPrintFontSize() > 0 ? GetPrintFontSize() : static_cast<double>(CGGetBaseFontSize()) * s;
  int k0 = 0, k1 = 0;
  GetEntryCounts(&k0, &k1);
  // One row more than the entries. In the print pass an entry takes 0.66 of a row: four entries at
  // f = 10 need 36.4 instead of 50.
  double h0 = f * (k0 + 1);
  if (pass) {
    h0 = k0 * f * 0.66 + f;
    const double h1 = k1 * f * 0.66 + f;
    const double P = static_cast<double>(H);
    if (P < 2 * f + h0) h0 = P < 2 * f + h1 ? P / 2 : P - h1;
  }
  // The inner max keeps the upper bound from falling below 0, which std::clamp requires. Whatever
  // list 0 does not take goes to list 1.
  const int64_t top = std::clamp<int64_t>(static_cast<int64_t>(h0), 0, std::max<int64_t>(H, 0));
  if (first) first->SetPrintPosSize(0, 0, W, top);
  if (second) second->SetPrintPosSize(0, top, W, H - top);
}

}  // namespace ost
