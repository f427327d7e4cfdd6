// CListWindowCommandHost: the data documents' questions about their list window, answered from
// the document's list root: its page on display, the operation log's rows and comparison flag,
// the alarm list's sort, the log's count and sort, and the state of Copy in the list window.
// The viewer's command host derives from it; the frame tells it which root lies in the active
// child frame.
#pragma once

#include <functional>

#include "model/document/DocumentCommands.h"

namespace ost {

class CGCore;

class CListWindowCommandHost : public IDataDocCommandHost {
 public:
  // The root shown in the active child frame (null for none).
  void SetActiveRootFinder(std::function<const CGCore*()> finder) { activeRoot_ = std::move(finder); }

  bool IsListRootInActiveChild(const CGDataDoc& doc) const override;
  // The index of the list page on display; -1 without a list window.
  int GetListCurrentPage(const CGDataDoc& doc) const override;
  void SelectAllLogRows(CGDataDoc& doc) override;
  // The settings comparison turned out to be missing: the log's rows offer it no longer.
  void ClearLogCompareFlag(CGDataDoc& doc) override;
  // The alarm list, built first when needed, sorted by the key (ascending for direction 1).
  void SortAlarmList(CGDataDoc& doc, int key, int direction) override;
  // The operation log filtered and sorted by the stored key and direction, once.
  void FilterAndSortOperationLog(CGDataDoc& doc) override;
  bool HasControlSummaries(const CGDataDoc& doc) const override;
  int GetOperationLogCount(const CGDataDoc& doc) const override;
  bool UpdateCopyListCommand(const CGDataDoc& doc) const override;
  // The statistics panel holds a result while it is shown.
  bool IsStatisticsAvailable() const override;

 private:
  std::function<const CGCore*()> activeRoot_;
};

}  // namespace ost
