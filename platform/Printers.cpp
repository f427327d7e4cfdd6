#include "platform/Printers.h"

#include <cups/cups.h>

#include <atomic>
#include <string>

#include "platform/TextCodec.h"

namespace ost {
namespace {

std::atomic<IPrinterList*> g_list{nullptr};

}  // namespace

std::vector<CString> CCupsPrinterList::PrinterNames() {
  std::vector<CString> names;
  cups_dest_t* dests = nullptr;
  const int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
  for (int i = 0; i < count; ++i) {
    if (!dests[i].name) continue;
    std::string name = dests[i].name;
    if (dests[i].instance && *dests[i].instance) name += std::string("/") + dests[i].instance;
    names.push_back(CString(Utf8ToUtf16(name)));
  }
  cupsFreeDests(count, dests);
  names.emplace_back(kPdfPrinterName);
  return names;
}

IPrinterList& SystemPrinterList() {
  static CCupsPrinterList cups;
  IPrinterList* list = g_list.load();
  return list ? *list : cups;
}

void SetSystemPrinterList(IPrinterList* list) { g_list.store(list); }

}  // namespace ost
