// The print code's side of the task page's printer source: the default printer and each
// printer's papers.
#include <vector>

#include "platform/CString.h"
#include "platform/gdi/Printer.h"

namespace ost {

CString SystemDefaultTaskPrinter() { return GetDefaultPrinterName(); }

void SystemTaskPrinterPapers(const CString& printer, std::vector<CString>& names, std::vector<int16_t>& codes) {
  for (const PaperSize& paper : PrinterPaperSizes(printer)) {
    names.push_back(CString(paper.name));
    codes.push_back(paper.id);
  }
}

}  // namespace ost
