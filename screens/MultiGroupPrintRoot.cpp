/*
 * Maps the pages of a multi-group print job to display groups. Parallel arrays hold, for each
 * listed group, its index, its own page count and its extra page count. Filling them makes each
 * group current in turn, because a page count is asked of whichever group is current; the lookups
 * then only read the arrays through FindPosition. The list has to be collected first, own and
 * extra counts filled next, and lookups made last; the group saved beforehand is what
 * RestoreCurrentGroup returns to.
 */
#include "screens/MultiGroupPrintRoot.h"

#include <algorithm>

#include "model/document/DataDoc.h"
#include "model/document/Groups.h"
#include "model/params/PrintParam.h"
#include "ui/framework/Draw.h"
#include "ui/framework/Root.h"

namespace ost {
namespace {

// The slot is created on first use and shared by every root in the process. It borrows the panel
// and nothing here deletes it, so whoever registers a panel must set null before destroying it.
IStatisticsPrintPanel*& Panel() {
  static IStatisticsPrintPanel* panel = nullptr;
  return panel;
}

}  // namespace

void SetStatisticsPrintPanel(IStatisticsPrintPanel* panel) { Panel() = panel; }
IStatisticsPrintPanel* GetStatisticsPrintPanel() { return Panel(); }

CGMultiGroupPrintRoot::CGMultiGroupPrintRoot(CGCore* parent, int id, uint32_t state, HWND host, IRootHostView* view,
                                             int value)
    : CGZRRoot(parent, id, state, host, view, value) {
  // Without a data document savedGroup_ stays 0, and that is also the group the lookups then fall
  // back to.
  if (CGDataDoc* doc = GetDataDoc()) savedGroup_ = doc->GetCurrentGroupIndex();
}

void CGMultiGroupPrintRoot::SetPageTable(int count, const int* groups, const int* pageCounts, const int* extraCounts) {
  // The count is forced into 0 to 200, so -5 lists nothing and 250 lists 200. Any array passed
  // must hold at least that many entries; a null one stands for zeros.
  groupCount_ = std::clamp(count, 0, kPrintGroupSlots);
  groups_.fill(0);
  pageCounts_.fill(0);
  extraCounts_.fill(0);
  for (int i = 0; i < groupCount_; ++i) {
    groups_[static_cast<size_t>(i)] = groups ? groups[i] : 0;
    pageCounts_[static_cast<size_t>(i)] = pageCounts ? pageCounts[i] : 0;
    extraCounts_[static_cast<size_t>(i)] = extraCounts ? extraCounts[i] : 0;
  }
}

void CGMultiGroupPrintRoot::CollectPrintGroups(bool currentOnly, bool ignoreSelection) {
  // Emptied before the document is looked up, so each early return leaves an empty list rather
  // than the previous job's.
  groupCount_ = 0;
  CGDataDoc* doc = GetDataDoc();
  if (!doc) return;
  if (currentOnly) {
    // The current group is listed without the channel test the loop below makes, so a group with
    // no channels can be listed here.
    groups_[0] = doc->GetCurrentGroupIndex();
    pageCounts_[0] = 0;
    extraCounts_[0] = 0;
    groupCount_ = 1;
    return;
  }
  uint8_t selected[kPrintGroupSlots] = {};
  int selectedCount = 0;
  doc->GetPrintParamRecord().GetSelectedGroups(selectedCount, selected);
  CGGroupDataManager* manager = doc->GetGroupDataManager();
  if (!manager) return;
  for (int i = 0; i < kPrintGroupSlots; ++i) {
    const CGZRGroupData* group = manager->GetGroup(i);
    // A group without channels is dropped even when it is selected: with 0, 2 and 5 selected and 2
    // empty, groups_ starts 0, 5 and groupCount_ is 2. Slots follow listing order, not group
    // numbers.
    if (!group || group->GetChannelCount() <= 0) continue;
    if (!ignoreSelection && !selected[i]) continue;
    const auto at = static_cast<size_t>(groupCount_++);
    groups_[at] = i;
    pageCounts_[at] = 0;
    extraCounts_[at] = 0;
  }
}

void CGMultiGroupPrintRoot::CollectPrintGroupsByMode() {
  CGDataDoc* doc = GetDataDoc();
  // With no document the mode is 0 and the last branch runs, where CollectPrintGroups returns an
  // empty list.
  const int mode = doc ? doc->GetPrintParamRecord().GetPrintGroupMode() : 0;
  if (mode == kPrintGroupsWithChannels) {
    CollectPrintGroups(false, true);
  } else if (mode == kPrintGroupsSelected) {
    CollectPrintGroups(false, false);
  } else {
    CollectPrintGroups(true, false);
  }
}

void CGMultiGroupPrintRoot::PreparePageTable(CDC* dc) {
  // Collecting sets the extra counts to zero, so FillExtraPageCounts belongs after this call, not
  // before it.
  CollectPrintGroupsByMode();
  for (int i = 0; i < groupCount_; ++i) {
    // The order matters: the group is made current, its layout scaled, and only then are the pages
    // counted. After the loop the last listed group is still current and drawing is off until
    // RestoreCurrentGroup.
    SelectGroup(groups_[static_cast<size_t>(i)], false);
    ScalePrintLayoutAll(CGGetPrintScale());
    // A negative count would make the running sum fall, and FindPosition relies on a sum that does
    // not decrease.
    pageCounts_[static_cast<size_t>(i)] = std::max(0, GetPageCount(dc));
  }
}

int CGMultiGroupPrintRoot::GetTotalPageCount(CDC* dc) {
  PreparePageTable(dc);
  int64_t total = 0;
  for (int i = 0; i < groupCount_; ++i) total += pageCounts_[static_cast<size_t>(i)];
  return static_cast<int>(std::min<int64_t>(total, kMaxPrintJobPages));
}

// Stops at the first position whose running sum reaches the page. With counts 3, 0, 2 page 4 gives
// sums 3, 3, 5, hence position 2 and sum 5; the empty group is never chosen. A page of 0 or less
// matches position 0 at once, which callers must allow for.
int CGMultiGroupPrintRoot::FindPosition(int64_t page, bool withExtra, int64_t* sum) const {
  int64_t s = 0;
  for (int i = 0; i < groupCount_; ++i) {
    s += pageCounts_[static_cast<size_t>(i)];
    if (withExtra) s += extraCounts_[static_cast<size_t>(i)];
    if (s >= page) {
      *sum = s;
      return i;
    }
  }
  *sum = s;
  return -1;
}

int CGMultiGroupPrintRoot::GetPageInGroup(const CPrintInfo* info) const {
  if (!info) return 0;
  const int64_t d = int64_t(info->m_nCurPage) - pageOffset_;
  int64_t s = 0;
  const int i = FindPosition(d, false, &s);
  if (i < 0) return 0;
  // The sum includes the found group, so its count is added back. With counts 3 and 2 and offset
  // 1, page 5 becomes d = 4 and s = 5, giving 2 + 4 - 5 = 1, the second group's first page. Offset
  // pages come out as 0 or less.
  return static_cast<int>(pageCounts_[static_cast<size_t>(i)] + d - s);
}

int CGMultiGroupPrintRoot::GetGroupOfPage(const CPrintInfo* info) const {
  if (!info) return savedGroup_;
  int64_t s = 0;
  const int i = FindPosition(int64_t(info->m_nCurPage) - pageOffset_, false, &s);
  return i < 0 ? savedGroup_ : groups_[static_cast<size_t>(i)];
}

int CGMultiGroupPrintRoot::GetGroupPageCountOfPage(const CPrintInfo* info) const {
  if (!info) return 0;
  const int64_t d = int64_t(info->m_nCurPage) - pageOffset_;
  // FindPosition would answer position 0 for the offset pages and so report the first group's
  // count; they belong to no group.
  if (d <= 0) return 0;
  int64_t s = 0;
  const int i = FindPosition(d, false, &s);
  return i < 0 ? 0 : pageCounts_[static_cast<size_t>(i)];
}

// The page offset is not subtracted in the lookups with extra pages. A page past the end gives the
// saved group.
int CGMultiGroupPrintRoot::GetGroupOfPageWithExtra(int page) const {
  int64_t s = 0;
  const int i = FindPosition(page, true, &s);
  return i < 0 ? savedGroup_ : groups_[static_cast<size_t>(i)];
}

int CGMultiGroupPrintRoot::GetPageInGroupWithExtra(int page) const {
  int64_t s = 0;
  const int i = FindPosition(page, true, &s);
  if (i < 0) return 0;
  const auto at = static_cast<size_t>(i);
  return static_cast<int>(int64_t(extraCounts_[at]) + pageCounts_[at] + page - s);
}

// Numbers the page against the group's own pages: with 2 extra and 3 own pages, pages 1 and 2 give
// -1 and 0, and page 3 gives 1.
int CGMultiGroupPrintRoot::GetPageInOwnPages(int page) const {
  if (groupCount_ == 0) return static_cast<int>(int64_t(pageCounts_[0]) + page);
  int64_t s = 0;
  const int i = FindPosition(page, true, &s);
  if (i < 0) return 0;
  return static_cast<int>(pageCounts_[static_cast<size_t>(i)] + page - s);
}

bool CGMultiGroupPrintRoot::IsExtraPage(int page) const {
  int64_t s = 0;
  const int i = FindPosition(page, true, &s);
  if (i < 0) return false;
  const auto at = static_cast<size_t>(i);
  const int64_t inRun = int64_t(extraCounts_[at]) + pageCounts_[at] + page - s;
  // With 2 extra and 3 own pages, pages 1 and 2 pass and page 3 does not. The lower bound rejects
  // page 0, which FindPosition assigns to the first group.
  return inRun >= 1 && inRun <= extraCounts_[at];
}

void CGMultiGroupPrintRoot::SelectGroupOfPageWithExtra(const CPrintInfo* info) {
  if (info) SelectGroup(GetGroupOfPageWithExtra(static_cast<int>(info->m_nCurPage)), false);
}

// A null info selects the saved group here, whereas SelectGroupOfPageWithExtra leaves the current
// group alone.
void CGMultiGroupPrintRoot::SelectGroupOfPage(const CPrintInfo* info) { SelectGroup(GetGroupOfPage(info), false); }

void CGMultiGroupPrintRoot::RestoreCurrentGroup() { SelectGroup(savedGroup_, true); }

void CGMultiGroupPrintRoot::SelectGroup(int group, bool redraw) {
  CGDataDoc* doc = GetDataDoc();
  if (!doc) return;
  // Switched before the notification, because the roots react to the new group while Notify runs.
  CGSetDrawingEnabled(redraw);
  // A print job switches groups page by page and restores the user's group at its end: nothing
  // the document stores changes, so the document keeps the modified state it had (the views'
  // rebuild for the group may mark it).
  const bool wasModified = doc->IsModified();
  if (CGGroupDataManager* manager = doc->GetGroupDataManager()) manager->SetCurrentGroupIndex(group);
  doc->Notify(kNotifyGroupChanged, nullptr);
  doc->SetModifiedFlag(wasModified);
}

double CGMultiGroupPrintRoot::GetDivisionInterval() const {
  const CGDataDoc* doc = GetDataDoc();
  return doc ? doc->GetSamplingIntervalForDivision() : 0.001;
}

void CGMultiGroupPrintRoot::SaveCurrentGroup() {
  if (CGDataDoc* doc = GetDataDoc()) savedGroup_ = doc->GetCurrentGroupIndex();
}

void CGMultiGroupPrintRoot::FillExtraPageCounts(CDC* dc) {
  IStatisticsPrintPanel* panel = GetStatisticsPrintPanel();
  if (!panel || !panel->IsShown()) return;
  const int scale = CGGetPrintScale();
  for (int i = 0; i < groupCount_; ++i) {
    SelectGroup(groups_[static_cast<size_t>(i)], false);
    // The panel receives the document again after each switch, and before it is scaled and
    // counted, so its count belongs to the group just made current.
    panel->SetDocument(GetDataDoc());
    panel->ScalePrintLayout(scale);
    // The panel's count is a 16-bit value.
    extraCounts_[static_cast<size_t>(i)] = static_cast<uint16_t>(panel->GetPrintPageCount(dc, scale));
  }
}

int CGMultiGroupPrintRoot::GetTotalExtraPageCount(CDC* dc) {
  FillExtraPageCounts(dc);
  int64_t total = 0;
  for (int i = 0; i < groupCount_; ++i) total += extraCounts_[static_cast<size_t>(i)];
  return static_cast<int>(std::min<int64_t>(total, kMaxPrintJobPages));
}

}  // namespace ost
