/*
 * Runs the application's print dialog in set-up mode and turns its yes or no into IDOK or
 * IDCANCEL.
 */
#include "dialogs/PrintSetupDialog.h"

#include "dialogs/AppPrinter.h"
#include "platform/MessageBox.h"

namespace ost {

int CPrintSetupDialog::DoModal() {
  CPrintInfo info;
  info.m_dialogFlags = flags_ | PD_PRINTSETUP | PD_NOPAGENUMS;
  return DoAppPrintDialog(parent_, info, true) ? IDOK : IDCANCEL;
}

}  // namespace ost
