// The circular window's printing: one page at 600 dpi (the group made current, the chart laid
// out for the paper and drawn with its revolution) beside its floor, the same outlines (waves,
// bands, alarm sectors, rings) handed straight to the same job's PDF context, and beside an
// empty page of the job; and the job's page table for 1 to 200 groups (each group made current, its chart bound
// again and its revolutions counted), whose growth should stay linear.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/OutlineCapture.h"
#include "model/document/DataDoc.h"
#include "platform/TextCodec.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Printer.h"
#include "screens/CircularRoot.h"
#include "tests/screens/LoadedDoc.h"
#include "tests/screens/ScreensFixtures.h"
#include "ui/framework/Draw.h"

namespace ost {
namespace {

struct PrintJob {
  PrintJob() {
    d.doc.GetPrintParamRecord().SetPrintRange(2);
    const SPreciseTime t0 = d.doc.GetStartTime();
    d.doc.SetPrintRangeTimes(t0, PreciseTimeAddSeconds(t0, 3 * 3600.0));
    root = CreateCircularRoot(&d.doc, 0, 3, nullptr, nullptr, 0);
    root->OnSize(0, 900, 600);
    ok = CreatePrinterDC(printer, CString(kPdfPrinterName), DEVMODEW{}, CString(u"/tmp/circular_print_bench.pdf"));
    root->Print(&printer, &info);
    DOCINFOW docInfo;
    ok = ok && printer.StartDoc(docInfo) > 0;
  }
  ~PrintJob() {
    printer.EndDoc();
    root->EndPrint();
    delete root;
  }
  test::LoadedDataDoc d{0x11, 3 * 3600};
  CGCircularRoot* root = nullptr;
  CDC printer;
  CPrintInfo info;
  bool ok = false;
};

void BM_CircularPage600Dpi(benchmark::State& state) {
  PrintJob job;
  if (!job.ok) return state.SkipWithError("no PDF printer");
  job.info.m_nCurPage = 2;
  for (auto _ : state) {
    job.printer.StartPage();
    job.root->PrintContents(&job.printer, &job.info);
    job.printer.EndPage();
  }
}
BENCHMARK(BM_CircularPage600Dpi)->Unit(benchmark::kMillisecond);

void BM_OutlinesStraightFloor(benchmark::State& state) {
  PrintJob job;
  if (!job.ok) return state.SkipWithError("no PDF printer");
  job.info.m_nCurPage = 2;
  bench::OutlineCapture capture;
  IGraphDrawObserver* previous = CGSetGraphDrawObserver(&capture);
  job.printer.StartPage();
  job.root->PrintContents(&job.printer, &job.info);
  job.printer.EndPage();
  CGSetGraphDrawObserver(previous);
  for (auto _ : state) {
    job.printer.StartPage();
    capture.Replay(&job.printer);
    job.printer.EndPage();
  }
  state.counters["outline_points"] = static_cast<double>(capture.Points());
}
BENCHMARK(BM_OutlinesStraightFloor)->Unit(benchmark::kMillisecond);

void BM_EmptyPageFloor(benchmark::State& state) {
  PrintJob job;
  if (!job.ok) return state.SkipWithError("no PDF printer");
  for (auto _ : state) {
    job.printer.StartPage();
    job.printer.EndPage();
  }
}
BENCHMARK(BM_EmptyPageFloor)->Unit(benchmark::kMillisecond);

test::GroupedDocument& Groups() {
  static test::GroupedDocument doc(std::vector<int>(200, 2));
  return doc;
}

void BM_CircularPageTable(benchmark::State& state) {
  test::GroupedDocument& d = Groups();
  const int groups = static_cast<int>(state.range(0));
  std::vector<uint8_t> selected(200, 0);
  for (int g = 0; g < groups; ++g) selected[static_cast<size_t>(g)] = 1;
  d.doc.GetPrintParamRecord().SetSelectedGroups(200, selected.data());
  d.doc.GetPrintParamRecord().SetPrintGroupMode(kPrintGroupsSelected);
  CGCircularRoot* root = CreateCircularRoot(&d.doc, 0, 3, nullptr, nullptr, 0);
  root->OnSize(0, 900, 600);
  for (auto _ : state) benchmark::DoNotOptimize(root->GetTotalPageCount(nullptr));
  CGSetDrawingEnabled(true);
  delete root;
  state.SetComplexityN(groups);
}
BENCHMARK(BM_CircularPageTable)->Arg(1)->Arg(10)->Arg(50)->Arg(200)->Complexity(benchmark::oN);

}  // namespace
}  // namespace ost
