// Command 30001 "Searc&h Open...": the modal Search Open dialog over the main window, with the
// application's time-zone choice (the command host's when it gives one).
#include "app/AutoPrintDialogs.h"
#include "model/params/AppSettings.h"
#include "search/views/FileSearchDialog.h"

namespace ost {

void CViewerCommandDialogs::RunSearchOpen(int, int timeZoneMode) {
  CFileSearchDlg dialog(Owner());
  dialog.SetTimeZoneMode(timeZoneMode > 0 ? timeZoneMode : GetTimeZoneMode());
  dialog.DoModal();
}

}  // namespace ost
