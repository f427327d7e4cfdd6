// The viewer's print dialogs: Printout Setup over the active window's data for the frame's
// print settings command, Print Setup on the application's printer settings, and Comment Print
// Settings over the seal settings.
#pragma once

#include <memory>

namespace ost {

class IPrintSettingSource;

// What Printout Setup reads of the active window: the active data file document, or the first
// source of an active superimposed display; null for any other window or none.
std::unique_ptr<IPrintSettingSource> MakeActivePrintSettingSource();

// Makes the frame's print settings dialog the Printout Setup dialog (SetPrintSettingDialogMaker):
// the active data file window's document, or the first source of an active superimposed
// display, gives the times, zone and groups; without either the dialog edits the record's
// other values only.
void InstallPrintSettingDialog();

}  // namespace ost
