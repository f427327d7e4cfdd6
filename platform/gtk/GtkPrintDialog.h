// The print dialog on the desktop: the GTK implementation of IPrintDialog
// (platform/gdi/PrintDialog.h). The printer list, the chosen printer's papers and the
// orientation, all pages or a From-To range (boxes of the
// hook's length) and, for a printer that writes files, the output file. Each OK press is judged
// by the request's hook on the caller's thread; a press the hook refuses leaves the dialog open.
// As with the message boxes, the caller's thread runs a modal loop while the dialog is up on the
// presenter thread. Without the GTK backend it shows nothing and answers "cancelled".
#pragma once

#include "platform/gdi/PrintDialog.h"

namespace ost {

class GtkPrintDialog final : public IPrintDialog {
 public:
  bool Show(const SPrintDialogRequest& request, SPrintDialogAnswer& answer) override;
};

}  // namespace ost
