// A printed page of the sheet window at the PDF printer's 600 dpi, beside its floor in the same
// run: the job's layout (page geometry, the group's page count) and the first page of a group of
// two channels (page header, page number, time column and value columns) drawn onto the page,
// beside an empty page started and ended on the same printer context; and the job's page table
// for 1 to 200 selected groups (each group made current, its sheet bound again and its pages
// counted on the printer context), whose growth should stay linear: 200 groups within 200 x one
// group's.
//
//   ./build/bench/sheet_print_bench
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <string>
#include <vector>

#include "model/document/DataDoc.h"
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

test::GroupedDocument& Groups() {
  static test::GroupedDocument doc(std::vector<int>(200, 2));
  return doc;
}

void BM_SheetPageTable(benchmark::State& state) {
  test::UsePinnedFonts();
  CGRootMaster master;
  master.CreateManagers();
  test::GroupedDocument& d = Groups();
  const int groups = static_cast<int>(state.range(0));
  std::vector<uint8_t> selected(200, 0);
  for (int g = 0; g < groups; ++g) selected[static_cast<size_t>(g)] = 1;
  d.doc.GetPrintParamRecord().SetSelectedGroups(200, selected.data());
  d.doc.GetPrintParamRecord().SetPrintGroupMode(kPrintGroupsSelected);
  InstallSheetRootPorts();
  CGSheetRoot* root = CreateSheetRoot(&d.doc, 0, 3, nullptr, nullptr);
  root->SetSize(800, 600);
  root->LayoutAll();
  SPrinterJob job;
  if (!job.ok) {
    state.SkipWithError("no printer context");
    delete root;
    return;
  }
  CPrintInfo info;
  root->Print(&job.dc, &info);
  int pages = 0;
  for (auto _ : state) benchmark::DoNotOptimize(pages = root->GetTotalPageCount(&job.dc));
  root->EndPrint();
  CGSetPrintScale(1);
  delete root;
  state.counters["pages"] = pages;
  state.SetComplexityN(groups);
}
BENCHMARK(BM_SheetPageTable)->Arg(1)->Arg(10)->Arg(50)->Arg(200)->Complexity(benchmark::oN)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ost
