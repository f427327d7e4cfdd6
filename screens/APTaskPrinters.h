// The printer table of the task setting page: the installed printers (at most 50, the default
// first) with the papers each offers (at most 128, names of at most 64 characters), read once
// from a printer source, and the rules that choose a printer and a paper for a task record.
//
// The source answers the names of the printers in the system's order, the default printer's name
// and each printer's papers as two lists, names and Windows paper codes; the system's source is
// the installed printer list (platform/Printers.h) with each printer's papers
// (platform/gdi/Printer.h). Tests install their own with SetTaskPrinterSource.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/CString.h"

namespace ost {

inline constexpr int kTaskPrinterMax = 50;
inline constexpr int kTaskPaperMax = 128;
inline constexpr int kTaskPaperNameChars = 64;
inline constexpr int kTaskPrinterNameChars = 255;
inline constexpr int16_t kPaperA4 = 9;

class ITaskPrinterSource {
 public:
  virtual ~ITaskPrinterSource() = default;
  virtual std::vector<CString> PrinterNames() = 0;
  // Empty when there is none.
  virtual CString DefaultPrinterName() = 0;
  // The papers of a printer: their names and their codes, meant to be as many; false when the
  // printer's papers cannot be had.
  virtual bool Papers(const CString& printer, std::vector<CString>& names, std::vector<int16_t>& codes) = 0;
};

ITaskPrinterSource& TaskPrinterSource();
// Sets the source (null returns to the system's); it must outlive its use.
void SetTaskPrinterSource(ITaskPrinterSource* source);

struct SAPPrinterEntry {
  CString name;
  std::vector<CString> paperNames;
  std::vector<int16_t> paperIds;
  bool Offers(int paperId) const;
};

// Fills the table: the first 50 printers in the source's order, each with its first 128 papers
// (none when its two lists disagree in length); the default printer, when listed, changes places
// with the first. Answers the count.
int EnumerateTaskPrinters(std::vector<SAPPrinterEntry>& table, ITaskPrinterSource& source = TaskPrinterSource());

// The name of our PDF printer when the source lists it (compared without case), else empty.
CString GetPdfPrinterName(ITaskPrinterSource& source = TaskPrinterSource());

}  // namespace ost
