// The data documents' questions about their list window, answered from its root.
#include "app/commands/ListCommandHost.h"

#include "model/document/DataDoc.h"
#include "model/lists/AlarmList.h"
#include "model/lists/CtrlLists.h"
#include "model/opelog/LogManager.h"
#include "model/transfer/ListCopy.h"
#include "screens/ListRoot.h"
#include "screens/MultiGroupPrintRoot.h"

namespace ost {
namespace {

// A const document still yields a root that can be changed, which lets the const queries and the
// changing commands share this lookup. Null means no list window, and callers must test for it.
CGSkListRoot* ListRootOf(const CGDataDoc& doc) { return CGCast<CGSkListRoot>(doc.GetListRoot()); }

CGLogManager* LogOf(const CGDataDoc& doc) {
  return CGCast<CGLogManager>(doc.FindChildByClass(&CGLogManager::kClassDesc));
}

}  // namespace

// The roots are compared by address. The null test comes first because a missing list root would
// otherwise equal a missing active root and answer true.
bool CListWindowCommandHost::IsListRootInActiveChild(const CGDataDoc& doc) const {
  const CGCore* root = doc.GetListRoot();
  return root && activeRoot_ && activeRoot_() == root;
}

int CListWindowCommandHost::GetListCurrentPage(const CGDataDoc& doc) const {
  const CGSkListRoot* root = ListRootOf(doc);
  return root ? root->GetCurrentPageIndex() : -1;
}

void CListWindowCommandHost::SelectAllLogRows(CGDataDoc& doc) {
  if (CGSkListRoot* root = ListRootOf(doc)) root->SelectAllLogRows();
}

void CListWindowCommandHost::ClearLogCompareFlag(CGDataDoc& doc) {
  if (CGSkListRoot* root = ListRootOf(doc)) {
    // The flag is cleared before the redraw, so that the rows are drawn without the comparison.
    root->ClearComparisonAvailable();
    root->Redraw();
  }
}

// The sort works on the document's alarm data and so takes effect without a list window; only the
// redraw needs one. A direction of 0 passes false to Sort, any other value true.
void CListWindowCommandHost::SortAlarmList(CGDataDoc& doc, int key, int direction) {
  auto* alarms = CGCast<CGAlarmListDataManager>(doc.FindChildByClass(&CGAlarmListDataManager::kClassDesc));
  if (!alarms) return;
  // Rows must exist before they can be sorted, so the list is built on first use and an existing
  // one is reused.
  if (!alarms->IsBuilt()) alarms->Build();
  alarms->Sort(key, direction != 0);
  if (CGSkListRoot* root = ListRootOf(doc)) root->Redraw();
}

// The stored key and direction are read into the locals, which start at key 0 and direction 1. The
// sorted mark is set only after the work is done, and a document without a log returns early and
// stays unmarked. Nothing is redrawn here.
void CListWindowCommandHost::FilterAndSortOperationLog(CGDataDoc& doc) {
  CGLogManager* log = LogOf(doc);
  if (!log) return;
  int key = 0, direction = 1;
  doc.GetListSortStatus().GetLogListSort(key, direction);
  log->FilterAndSort(key, direction != 0);
  doc.GetListSortStatus().SetLogListSorted(1);
}

// Either summary is enough: a document with only the alarm or only the action summary answers
// true.
bool CListWindowCommandHost::HasControlSummaries(const CGDataDoc& doc) const {
  return doc.FindChildByClass(&CGCtrlAlarmSumManager::kClassDesc) ||
         doc.FindChildByClass(&CGCtrlActSumManager::kClassDesc);
}

// A document without a log manager counts as having 0 entries, so callers can't tell it from an
// empty log.
int CListWindowCommandHost::GetOperationLogCount(const CGDataDoc& doc) const {
  const CGLogManager* log = LogOf(doc);
  return log ? log->GetLogCount() : 0;
}

bool CListWindowCommandHost::UpdateCopyListCommand(const CGDataDoc& doc) const { return IsCopyListEnabled(doc); }

bool CListWindowCommandHost::IsStatisticsAvailable() const {
  const IStatisticsPrintPanel* panel = GetStatisticsPrintPanel();
  return panel && panel->IsShown();
}

}  // namespace ost
