// One printed trend-graph page at 600 dpi (the page header, the group's graph of an hour of four
// channels at 1 s, the page number) written into a PDF, beside its floor: a blank page of the
// same PDF printer. The target is at most 200 ms over the blank page.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "model/document/DataDoc.h"
#include "platform/TextCodec.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Image.h"
#include "platform/gdi/Printer.h"
#include "screens/GraphRoot.h"
#include "tests/screens/LoadedDoc.h"
#include "tests/support/screen/PinnedFonts.h"
#include "ui/framework/Draw.h"
#include "ui/framework/Root.h"
#include "ui/framework/RootMaster.h"

namespace ost {
namespace {

struct Setup {
  Setup() : doc(0x11, 3601, 4) {
    test::UsePinnedFonts();
    master.CreateManagers();
    const std::string folder = (std::filesystem::temp_directory_path() / "ost_graph_print_bench").string();
    const std::string command =
        "/usr/bin/python3 '" OST_SOURCE_DIR "/resources/make_skin_placeholders.py' '" + folder + "'";
    if (std::system(command.c_str()) != 0) std::abort();
    SetResourceFolder(CString(Utf8ToUtf16(folder)));
    if (!doc.loaded) std::abort();
    InstallGraphRootPorts();
    root = CreateGraphRoot(&doc.doc, 0, CG_STATE_ACTIVE, nullptr, nullptr, 0);
    if (!root) std::abort();
    root->SetSize(1200, 800);
    root->LayoutAll();
    doc.doc.GetPrintParamRecord().SetPageMode(0);
  }
  CGRootMaster master;
  test::LoadedDataDoc doc;
  CGGraphRoot* root = nullptr;
};

Setup& TheSetup() {
  static Setup s;
  return s;
}

std::string PdfPath(const char* name) { return (std::filesystem::temp_directory_path() / name).string(); }

void BM_GraphPage600Dpi(benchmark::State& state) {
  Setup& s = TheSetup();
  CDC printer;
  if (!CreatePrinterDC(printer, CString(kPdfPrinterName), DEVMODEW{}, CString(Utf8ToUtf16(PdfPath("graph_page.pdf")))))
    std::abort();
  CPrintInfo info;
  s.root->Print(&printer, &info);
  DOCINFOW docInfo;
  if (printer.StartDoc(docInfo) <= 0) std::abort();
  for (auto _ : state) {
    info.m_nCurPage = 1;
    printer.StartPage();
    s.root->PrintContents(&printer, &info);
    printer.EndPage();
  }
  printer.EndDoc();
  s.root->EndPrint();
  CGSetPrintScale(1);
}
BENCHMARK(BM_GraphPage600Dpi)->Unit(benchmark::kMillisecond);

// The floor: a page of the same printer with nothing on it.
void BM_BlankPage600Dpi(benchmark::State& state) {
  CDC printer;
  if (!CreatePrinterDC(printer, CString(kPdfPrinterName), DEVMODEW{}, CString(Utf8ToUtf16(PdfPath("blank_page.pdf")))))
    std::abort();
  DOCINFOW docInfo;
  if (printer.StartDoc(docInfo) <= 0) std::abort();
  for (auto _ : state) {
    printer.StartPage();
    printer.EndPage();
  }
  printer.EndDoc();
}
BENCHMARK(BM_BlankPage600Dpi)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ost
