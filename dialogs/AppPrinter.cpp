#include "dialogs/AppPrinter.h"

#include <algorithm>

#include "platform/gdi/PrintDialog.h"
#include "platform/gdi/Printer.h"

namespace ost {
namespace {

bool IsListedPrinter(const CString& name) {
  for (const CString& p : EnumPrinterNames())
    if (p == name) return true;
  return false;
}

uint32_t PageOfBox(const CString& text) { return static_cast<uint32_t>(std::max(0, PageBoxNumber(text))); }

}  // namespace

SAppPrinterSettings& AppPrinterSettings() {
  static SAppPrinterSettings settings;
  return settings;
}

bool DoAppPrintDialog(HWND owner, CPrintInfo& info, bool setupOnly) {
  SAppPrinterSettings& app = AppPrinterSettings();
  SPrintDialogRequest request;
  request.owner = owner;
  request.setupOnly = setupOnly;
  request.printer = app.printer.IsEmpty() ? GetDefaultPrinterName() : app.printer;
  request.mode = app.mode;
  request.minPage = info.GetMinPage();
  request.maxPage = info.GetMaxPage();
  request.pageNumbers = !setupOnly && (info.m_dialogFlags & PD_NOPAGENUMS) == 0;
  if (info.m_dialogFlags & PD_ENABLEPRINTHOOK) request.hook = info.m_dialogHook;
  SPrintDialogAnswer answer;
  if (!SystemPrintDialog().Show(request, answer) || !IsListedPrinter(answer.printer)) return false;
  app.printer = answer.printer;
  app.mode = answer.mode;
  info.m_printer = answer.printer;
  info.m_mode = answer.mode;
  info.m_outputFile = answer.outputFile;
  if (!setupOnly && answer.pageRange && request.pageNumbers) {
    info.m_dialogFlags |= PD_PAGENUMS;
    info.SetPageRange(PageOfBox(answer.fromText), PageOfBox(answer.toText));
  } else {
    info.m_dialogFlags &= ~PD_PAGENUMS;
  }
  return true;
}

}  // namespace ost
