/*
 * Reads the installed printers and their papers from a source into a table of limited size, for
 * the task form to choose from. Both readers take their source from TaskPrinterSource by default,
 * so a source set later is used from the next call on. The table is built in the source's order,
 * and the default printer is moved to the front at the end.
 */
#include "screens/APTaskPrinters.h"

#include <algorithm>

#include "platform/Printers.h"

namespace ost {

// The default printer and the papers of a printer, by the print code (APTaskPrinterPapers.cpp).
CString SystemDefaultTaskPrinter();
void SystemTaskPrinterPapers(const CString& printer, std::vector<CString>& names, std::vector<int16_t>& codes);

namespace {

class CSystemTaskPrinters final : public ITaskPrinterSource {
 public:
  std::vector<CString> PrinterNames() override { return SystemPrinterList().PrinterNames(); }
  CString DefaultPrinterName() override { return SystemDefaultTaskPrinter(); }
  bool Papers(const CString& printer, std::vector<CString>& names, std::vector<int16_t>& codes) override {
    SystemTaskPrinterPapers(printer, names, codes);
    return true;
  }
};

CSystemTaskPrinters g_system;
// Borrowed, not owned; while it is null, g_system answers.
ITaskPrinterSource* g_source = nullptr;

CString Cut(const CString& text, int limit) {
  return text.GetLength() > limit ? CString(text.c_str(), limit) : text;
}

}  // namespace

ITaskPrinterSource& TaskPrinterSource() { return g_source ? *g_source : g_system; }
void SetTaskPrinterSource(ITaskPrinterSource* source) { g_source = source; }

bool SAPPrinterEntry::Offers(int paperId) const {
  return std::find(paperIds.begin(), paperIds.end(), paperId) != paperIds.end();
}

int EnumerateTaskPrinters(std::vector<SAPPrinterEntry>& table, ITaskPrinterSource& source) {
  table.clear();
  const std::vector<CString> names = source.PrinterNames();
  const size_t count = std::min<size_t>(names.size(), kTaskPrinterMax);
  for (size_t i = 0; i < count; ++i) {
    SAPPrinterEntry entry;
    // Only the table's copy is cut; the papers are asked for with the full name.
    entry.name = Cut(names[i], kTaskPrinterNameChars);
    std::vector<CString> paperNames;
    std::vector<int16_t> paperIds;
    // Lists that disagree cannot be paired: the printer is kept without papers.
    if (source.Papers(names[i], paperNames, paperIds) && paperNames.size() == paperIds.size()) {
      // One limit for both lists, so that index p still pairs a name with its code.
      const size_t papers = std::min<size_t>(paperNames.size(), kTaskPaperMax);
      for (size_t p = 0; p < papers; ++p) {
        entry.paperNames.push_back(Cut(paperNames[p], kTaskPaperNameChars));
        entry.paperIds.push_back(paperIds[p]);
      }
    }
    table.push_back(std::move(entry));
  }
  if (!table.empty()) {
    const CString def = source.DefaultPrinterName();
    if (!def.IsEmpty())
      for (size_t i = 0; i < table.size(); ++i)
        if (table[i].name == def) {
          // A swap, not a shift: A, B, C with default C becomes C, B, A.
          std::swap(table[0], table[i]);
          break;
        }
  }
  return static_cast<int>(table.size());
}

CString GetPdfPrinterName(ITaskPrinterSource& source) {
  // The answer keeps the source's own spelling.
  for (const CString& name : source.PrinterNames())
    if (name.CompareNoCase(kPdfPrinterName) == 0) return name;
  return CString();
}

}  // namespace ost
