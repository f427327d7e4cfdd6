// 100 printed pages of a superimposed display at 600 dpi (two sources of four channels, 1 s
// data, 10 s grid, the two-source header and the page number) written into a PDF, beside its
// peer: 100 pages of the trend-graph window of one of the same files, printed the same way. The
// target is at most 1.2 x the peer.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "model/document/DataDoc.h"
#include "platform/TextCodec.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Printer.h"
#include "screens/GraphRoot.h"
#include "superimposed/DualDoc.h"
#include "superimposed/DualGraphRoot.h"
#include "tests/support/NktFileBuilder.h"
#include "tests/support/screen/PinnedFonts.h"
#include "ui/framework/Root.h"
#include "ui/framework/RootMaster.h"

namespace ost {
namespace {

constexpr int kPages = 100;
constexpr int64_t kStart = 1767261600;

std::string TempPath(const char* name) { return (std::filesystem::temp_directory_path() / name).string(); }

CGDataDoc* LoadFile(CGRootMaster& master, const char* name) {
  test::NktFileSpec s = test::RealisticNktFile(false, false);
  s.data.kind = 0;
  s.data.interval = 1000;
  s.data.scans = 8801;
  s.data.firstTime.seconds = kStart;
  s.data.firstTime.milliseconds = 0;
  s.data.lastTime.seconds = kStart + 8800;
  s.data.lastTime.milliseconds = 0;
  s.data.refIndex = 0;
  s.timeChanges = std::vector<test::TimeChangeSpec>{};
  s.alarms.reset();
  s.marks.reset();
  s.batch.reset();
  const std::string path = TempPath(name);
  if (!test::WriteFile(path.c_str(), test::BuildNktFile(s))) std::abort();
  auto* doc = new CGDataDoc(&master, 0);
  doc->NewDocument();
  if (doc->LoadDocument(Utf8ToUtf16(path).c_str()) != 1) std::abort();
  // Several pages of 10 s grid divisions.
  SPrintParam& print = doc->GetPrintParamRecord();
  print.SetPageMode(1);
  print.SetGrid(7);
  return doc;
}

struct Setup {
  Setup() {
    test::UsePinnedFonts();
    master.CreateManagers();
    a = LoadFile(master, "dual_print_a.nkt");
    b = LoadFile(master, "dual_print_b.nkt");
    dual = new CGDualDoc(&master, 0, nullptr);
    dual->SetSources(dual->MakeSource(a, 0), dual->MakeSource(b, 0));
    dual->GetPrintParam().SetPageMode(1);
    dual->GetPrintParam().SetGrid(7);
    dualRoot = CGDualGraphRoot::Create(dual, 0, CG_STATE_ACTIVE, nullptr, nullptr, 1);
    InstallGraphRootPorts();
    graphRoot = CreateGraphRoot(a, 0, CG_STATE_ACTIVE, nullptr, nullptr, 0);
    if (!dualRoot || !graphRoot) std::abort();
    for (CGRoot* root : {static_cast<CGRoot*>(dualRoot), static_cast<CGRoot*>(graphRoot)}) {
      root->SetSize(1200, 800);
      root->LayoutAll();
    }
  }
  CGRootMaster master;
  CGDataDoc* a = nullptr;
  CGDataDoc* b = nullptr;
  CGDualDoc* dual = nullptr;
  CGDualGraphRoot* dualRoot = nullptr;
  CGGraphRoot* graphRoot = nullptr;
};

Setup& TheSetup() {
  static Setup s;
  return s;
}

// Pages 1 to 100 of one job of the root, as one measured run.
void PrintPages(benchmark::State& state, CGRoot* root, const char* file) {
  int printed = 0;
  for (auto _ : state) {
    CDC printer;
    if (!CreatePrinterDC(printer, CString(kPdfPrinterName), DEVMODEW{}, CString(Utf8ToUtf16(TempPath(file)))))
      std::abort();
    CPrintInfo info;
    root->Print(&printer, &info);
    DOCINFOW docInfo;
    if (printer.StartDoc(docInfo) <= 0) std::abort();
    for (int page = 1; page <= kPages; ++page) {
      info.m_nCurPage = static_cast<uint32_t>(page);
      printer.StartPage();
      root->PrintContents(&printer, &info);
      printer.EndPage();
    }
    printer.EndDoc();
    root->EndPrint();
    CGSetPrintScale(1);
    printed = static_cast<int>(info.GetMaxPage());
  }
  state.counters["job_pages"] = printed;
}

void BM_DualDisplay100Pages(benchmark::State& state) {
  PrintPages(state, TheSetup().dualRoot, "dual_print_bench.pdf");
}
BENCHMARK(BM_DualDisplay100Pages)->Unit(benchmark::kMillisecond);

// The peer: the trend-graph window of source 0's file.
void BM_TrendGraph100Pages(benchmark::State& state) {
  PrintPages(state, TheSetup().graphRoot, "dual_print_bench_peer.pdf");
}
BENCHMARK(BM_TrendGraph100Pages)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ost
