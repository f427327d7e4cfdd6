// The print dialog and the print set-up, behind an interface as the colour and file dialogs are:
// the printers are those of the printer list (Printer.h, "Microsoft Print to PDF" among them),
// the pages all of them or a From-To range. Until the viewer installs a desktop dialog with
// SetSystemPrintDialog the silent one answers "cancelled"; tests install a CScriptedPrintDialog,
// which keeps every request and plays a list of OK presses, each judged by the request's hook.
#pragma once

#include <vector>

#include "platform/CString.h"
#include "platform/gdi/GdiTypes.h"
#include "platform/gdi/PrintInfo.h"

namespace ost {

struct HWND__;
using HWND = HWND__*;

struct SPrintDialogRequest {
  HWND owner = nullptr;
  // The dialog's title; empty: "Print" ("Print Setup" for the set-up).
  CString title;
  // The set-up dialog (printer and paper only, no pages).
  bool setupOnly = false;
  CString printer;
  DEVMODEW mode;
  uint32_t minPage = 1;
  uint32_t maxPage = 0xFFFF;
  // The From-To choice is offered (PD_NOPAGENUMS clear).
  bool pageNumbers = true;
  SPrintDialogHook hook;
};

class IPrintDialog {
 public:
  virtual ~IPrintDialog() = default;
  // Shows the dialog modally until an OK press the hook lets through, or Cancel; true with the
  // answer on OK.
  virtual bool Show(const SPrintDialogRequest& request, SPrintDialogAnswer& answer) = 0;
};

IPrintDialog& SystemPrintDialog();
// Sets the implementation (null returns to the silent one); it must outlive its use.
void SetSystemPrintDialog(IPrintDialog* dialog);

// The page number a page box's text gives, as the dialog reads it: leading blanks, a sign and
// the digits up to the first other character (at most 32 characters are read); 0 without
// digits, clamped to the int range.
int PageBoxNumber(const CString& text);

// MFC's DoPreparePrinting over our dialog: the info's printer (the default printer when it names
// none) and settings, its page bounds and its hook are shown; on OK the info takes the printer,
// the settings and the page range (From-To as typed, clamped to the bounds, or all pages).
// False on Cancel, or when the answered printer is not in the printer list.
bool DoPreparePrinting(HWND owner, CPrintInfo& info);
// The print set-up: on OK the printer and settings are taken. False on Cancel.
bool ShowPrintSetup(HWND owner, CString& printer, DEVMODEW& mode);

class CScriptedPrintDialog : public IPrintDialog {
 public:
  // Each answer is one OK press, in order; a press the hook refuses keeps the dialog open for the
  // next one. When the presses run out the dialog is cancelled.
  explicit CScriptedPrintDialog(std::vector<SPrintDialogAnswer> presses) : presses_(std::move(presses)) {}
  bool Show(const SPrintDialogRequest& request, SPrintDialogAnswer& answer) override;

  std::vector<SPrintDialogRequest> requests;
  // OK presses the hook refused.
  int refused = 0;

 private:
  std::vector<SPrintDialogAnswer> presses_;
  size_t next_ = 0;
};

}  // namespace ost
