/*
 * Opens a result row through a CSearchResultOpener, which gets the view's link settings and two
 * callbacks: one to store the screen's conditions, one to end the host dialog.
 */
#include "search/views/OpenFromView.h"

#include "model/params/Conditions.h"
#include "search/views/FileSearchRoot.h"
#include "search/views/SearchResultOpen.h"
#include "ui/dialog/Dialog.h"
#include "ui/framework/FrameworkText.h"

namespace ost {

void OpenSearchResult(CGFileSearchRoot& view, int64_t row, CFileSearchCondManager& conditions) {
  if (!view.GetEngine()) return;
  const bool linkView = view.GetCurrentPage() == kLinkViewPage;
  // The row counts within the table of the current page; on the link page that table also depends
  // on the link table type.
  CGSearchTable* table = view.GetTable(linkView ? view.GetLinkTableType() : kFileTable);
  CSearchResultOpener opener(conditions);
  opener.SetLinkModes(view.Form().linkDispMode != 0, view.Form().dualIntervalMode != 0);
  opener.SetSaveConditions([&view, &conditions] { view.SaveConditions(conditions); });
  opener.SetEndDialog([&view](int result) { CDialog::EndHostDialog(&view, result); });
  try {
    opener.OpenResult(table, row, linkView);
  } catch (const CGException&) {
    // A date or time on the screen that no control offers: nothing is stored, nothing opens.
  }
}

void OpenSearchResult(CGFileSearchRoot& view, int64_t row) { OpenSearchResult(view, row, GetFileSearchCondManager()); }

}  // namespace ost
