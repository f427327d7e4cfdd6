/*
 * Runs each dialog modally over the window Owner() gives and reports its end as true only for
 * IDOK.
 */
#include "app/AutoPrintDialogs.h"

#include "screens/APSetting.h"
#include "screens/PasswordDialogs.h"

namespace ost {

bool CViewerCommandDialogs::RunAutoPrintPassword() {
  CZRLoginDialog login(Owner());
  return login.DoModal() == IDOK;
}

bool CViewerCommandDialogs::RunAutoPrintSettings() {
  CAPSettingDialog settings(Owner());
  return settings.DoModal() == IDOK;
}

}  // namespace ost
