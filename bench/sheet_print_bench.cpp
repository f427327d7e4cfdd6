// A printed page of the sheet window at the PDF printer's 600 dpi, beside its floor in the same
// run: the job's layout (page geometry, the group's page count) and the first page of a group of
// two channels (page header, page number, time column and value columns) drawn onto the page,
// beside an empty page started and ended on the same printer context.
//
//   ./build/bench/sheet_print_bench
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <string>

#include "platform/TextCodec.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Printer.h"
#include "screens/SheetRoot.h"
#include "tests/screens/ScreensFixtures.h"
#include "tests/support/screen/PinnedFonts.h"
#include "ui/framework/Root.h"
#include "ui/framework/RootMaster.h"

namespace ost {
namespace {

struct SPrinterJob {
  SPrinterJob() : path("/tmp/ost_sheet_print_bench_" + std::to_string(getpid()) + ".pdf") {
    ok = CreatePrinterDC(dc, CString(kPdfPrinterName), DEVMODEW{}, CString(Utf8ToUtf16(path))) &&
         dc.StartDoc(DOCINFOW{}) > 0;
  }
  ~SPrinterJob() {
    if (ok) dc.EndDoc();
    unlink(path.c_str());
  }
  std::string path;
  CDC dc;
  bool ok = false;
};

void BM_SheetPage600Dpi(benchmark::State& state) {
  test::UsePinnedFonts();
  CGRootMaster master;
  master.CreateManagers();
  test::GroupedDocument d({2});
  InstallSheetRootPorts();
  CGSheetRoot* root = CreateSheetRoot(&d.doc, 0, 3, nullptr, nullptr);
  root->SetSize(800, 600);
  root->LayoutAll();
  SPrinterJob job;
  if (!job.ok) {
    state.SkipWithError("no printer context");
    return;
  }
  for (auto _ : state) {
    CPrintInfo info;
    root->Print(&job.dc, &info);
    info.m_nCurPage = 1;
    job.dc.StartPage();
    root->PrintContents(&job.dc, &info);
    job.dc.EndPage();
    root->EndPrint();
  }
  CGSetPrintScale(1);
}
BENCHMARK(BM_SheetPage600Dpi)->Unit(benchmark::kMillisecond);

void BM_EmptyPage600DpiFloor(benchmark::State& state) {
  SPrinterJob job;
  if (!job.ok) {
    state.SkipWithError("no printer context");
    return;
  }
  for (auto _ : state) {
    job.dc.StartPage();
    job.dc.EndPage();
  }
}
BENCHMARK(BM_EmptyPage600DpiFloor)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ost
