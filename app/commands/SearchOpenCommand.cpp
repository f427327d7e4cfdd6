// Command 30001 "Searc&h Open...": the modal Search Open dialog over the main window, with the
// application's time-zone choice (the command host's when it gives one). The conditions the
// dialog leaves are written to the application's profile at once, so that the next run of the
// viewer starts from them.
#include "app/commands/AutoPrintDialogs.h"
#include "model/params/AppSettings.h"
#include "model/params/Conditions.h"
#include "platform/Profile.h"
#include "search/views/FileSearchDialog.h"

namespace ost {

void CViewerCommandDialogs::RunSearchOpen(int, int timeZoneMode) {
  CFileSearchDlg dialog(Owner());
  dialog.SetTimeZoneMode(timeZoneMode > 0 ? timeZoneMode : GetTimeZoneMode());
  dialog.DoModal();
  if (CWinAppProfile* profile = AfxGetAppProfile()) GetFileSearchCondManager().LoadSave(*profile, 1);
}

}  // namespace ost
