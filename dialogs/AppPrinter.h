// The application's printer settings: the printer, paper and orientation every print job of the
// viewer starts from. Print Setup changes them, and so does OK in a print dialog opened through
// DoAppPrintDialog (the user's last choice is the next dialog's default). UI thread only.
#pragma once

#include "platform/CString.h"
#include "platform/gdi/GdiTypes.h"
#include "platform/gdi/PrintInfo.h"
#include "platform/window/Window.h"

namespace ost {

struct SAppPrinterSettings {
  // Empty: the default printer.
  CString printer;
  DEVMODEW mode;
};

SAppPrinterSettings& AppPrinterSettings();

// The print dialog (or, with `setupOnly`, the set-up dialog) shown with the application's
// printer settings and the info's page bounds, its From and To boxes preset to the info's
// range. On OK the settings take the chosen printer and paper, and the info takes them with
// the page range as typed (From and To each read as the box's number, at least 0, not ordered
// and not clamped; all pages: the preset range). False on Cancel or for a printer that is not
// in the printer list; nothing changes then.
bool DoAppPrintDialog(HWND owner, CPrintInfo& info, bool setupOnly);

}  // namespace ost
