// The viewer's print dialogs: Printout Setup over the active window's data for the frame's
// print settings command, Print Setup on the application's printer settings, and Comment Print
// Settings over the seal settings.
#pragma once

namespace ost {

// Makes the frame's print settings dialog the Printout Setup dialog (SetPrintSettingDialogMaker):
// the active data file window's document, or the first source of an active superimposed
// display, gives the times, zone and groups; without either the dialog edits the record's
// other values only.
void InstallPrintSettingDialog();

}  // namespace ost
