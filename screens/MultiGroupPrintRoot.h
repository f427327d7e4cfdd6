// CGMultiGroupPrintRoot: the base of the display roots that print several display groups in one
// job (graph, circular and sheet roots). It lists the groups to print by the print parameters'
// group mode, asks the root for each group's page count, keeps the pages of up to 200 groups as
// one run (the first listed group's pages first; a group's extra pages, the statistics panel the
// sheet root prints with it, before its own), and makes the group of a page current before the
// page is laid out and drawn. While printing the framework's drawing is off, so switching groups
// for each page rebuilds the screens without painting them; RestoreCurrentGroup turns it on.
//
// A job holds at most kMaxPrintJobPages pages (the print dialog's page numbers are 16 bits,
// 0xFFFF meaning "unknown"): GetTotalPageCount answers no more, whatever the groups need.
#pragma once

#include <array>
#include <cstdint>

#include "screens/ZRRoot.h"

namespace ost {

inline constexpr int kPrintGroupSlots = 200;
inline constexpr int kMaxPrintJobPages = 0xFFFE;

// Print group modes of the print parameters.
inline constexpr int kPrintGroupsWithChannels = 1;
inline constexpr int kPrintGroupsSelected = 2;

// The notification "current display group changed".
inline constexpr int kNotifyGroupChanged = 10;

// What the statistics panel printed with a group gives the sheet root.
class IStatisticsPrintPanel {
 public:
  virtual ~IStatisticsPrintPanel() = default;
  virtual bool IsShown() const = 0;
  virtual void SetDocument(CGDataDoc* doc) = 0;
  // The panel's root laid out for the print scale, and the pages it prints on the context.
  virtual void ScalePrintLayout(int scale) = 0;
  virtual int GetPrintPageCount(CDC* dc, int scale) = 0;
};
// The main frame's panel (null: none).
void SetStatisticsPrintPanel(IStatisticsPrintPanel* panel);
IStatisticsPrintPanel* GetStatisticsPrintPanel();

class CGMultiGroupPrintRoot : public CGZRRoot {
  CG_CLASS(CGMultiGroupPrintRoot, CGZRRoot)

 public:
  // The saved group is the data document's current group.
  CGMultiGroupPrintRoot(CGCore* parent, int id, uint32_t state, HWND host, IRootHostView* view, int value);

  // The end of a job: RestoreCurrentGroup.
  void EndPrint() override { RestoreCurrentGroup(); }

  // The group list (CollectPrintGroupsByMode), then each listed group made current with drawing
  // off, laid out for the print scale and asked for its page count.
  virtual void PreparePageTable(CDC* dc);
  // Only the current group; or every group 0-199 that exists, has a channel and is selected
  // (or ignoreSelection).
  virtual void CollectPrintGroups(bool currentOnly, bool ignoreSelection);
  // Mode 1 every group with channels, 2 the selected ones, else the current group.
  virtual void CollectPrintGroupsByMode();
  // PreparePageTable, then the pages of all groups, at most kMaxPrintJobPages.
  virtual int GetTotalPageCount(CDC* dc);
  // Page lookups of the info's current page (offset pages first, no extra pages).
  virtual int GetPageInGroup(const CPrintInfo* info) const;
  virtual int GetGroupOfPage(const CPrintInfo* info) const;
  virtual int GetGroupPageCountOfPage(const CPrintInfo* info) const;
  virtual void SelectGroupOfPageWithExtra(const CPrintInfo* info);
  virtual void SelectGroupOfPage(const CPrintInfo* info);
  // The saved group made current with drawing on.
  virtual void RestoreCurrentGroup();
  // The concrete roots apply their print parameters here before a page is drawn.
  virtual void LayoutForPrint(CDC* dc) {}

  // Makes the group current in the data document (drawing switched to `redraw`) and tells every
  // root of it (notification 10); the document's modified state stays as it was. Nothing
  // without a data document.
  void SelectGroup(int group, bool redraw);
  void SaveCurrentGroup();
  bool HasPrintGroups() const { return groupCount_ != 0; }

  // The lookups with extra pages counted (the sheet root's statistics pages).
  int GetGroupOfPageWithExtra(int page) const;
  int GetPageInGroupWithExtra(int page) const;
  int GetPageInOwnPages(int page) const;
  bool IsExtraPage(int page) const;
  // The statistics panel's page count for each listed group (when the panel is shown).
  void FillExtraPageCounts(CDC* dc);
  int GetTotalExtraPageCount(CDC* dc);

  // The data's sampling interval for dividing a print range into pages (at least 1 ms; 1 ms
  // without a data document), in seconds.
  double GetDivisionInterval() const;

  int GetGroupCount() const { return groupCount_; }
  int GetPrintGroup(int i) const { return groups_[static_cast<size_t>(i)]; }
  int GetGroupPageCount(int i) const { return pageCounts_[static_cast<size_t>(i)]; }
  int GetExtraPageCount(int i) const { return extraCounts_[static_cast<size_t>(i)]; }
  int GetSavedGroup() const { return savedGroup_; }
  int GetPageOffset() const { return pageOffset_; }
  void SetPageOffset(int offset) { pageOffset_ = offset; }

 protected:
  // For roots that fill the table themselves (and tests of the lookups).
  void SetPageTable(int count, const int* groups, const int* pageCounts, const int* extraCounts);

 private:
  // The listed position of the page (1-based within the run after the offset), -1 for none,
  // with the running sum at that position.
  int FindPosition(int64_t page, bool withExtra, int64_t* sum) const;

  std::array<int32_t, kPrintGroupSlots> groups_{};
  std::array<int32_t, kPrintGroupSlots> pageCounts_{};
  int32_t groupCount_ = 0;
  int32_t savedGroup_ = 0;
  int32_t pageOffset_ = 0;
  std::array<int32_t, kPrintGroupSlots> extraCounts_{};
};

}  // namespace ost
