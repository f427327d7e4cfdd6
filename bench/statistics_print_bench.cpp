// The statistics window's print at its longest (a group's 50 channels, min/max data, at 600 dpi
// on A5, the smallest paper: the table inside half-inch margins under its "page/pages" line takes
// two pages, 43 rows and 7) written into a PDF, beside its floor: a job of as many blank pages on
// the same printer; the target is at most 2 x the floor. Most of a printed page's cost is the PDF
// surface's (text runs, compression), which blank pages never pay, so a peer is measured too: the
// table's own texts (headings, then a line a row) drawn straight onto as many pages, in the
// print font.
//
//   ./build/bench/statistics_print_bench
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "model/document/DataDoc.h"
#include "model/document/DocumentPorts.h"
#include "panels/CalculateCtrl.h"
#include "panels/CalculateRoot.h"
#include "platform/TextCodec.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Printer.h"
#include "tests/support/ScriptedDataFile.h"
#include "tests/support/ScriptedFileAccess.h"
#include "tests/support/screen/PinnedFonts.h"
#include "ui/dialog/Dialog.h"
#include "ui/framework/Draw.h"
#include "ui/framework/FrameworkText.h"
#include "ui/framework/Root.h"
#include "ui/framework/RootMaster.h"

namespace ost {
namespace {

constexpr int kChannels = 50;

DEVMODEW Paper() {
  DEVMODEW mode;
  mode.dmPaperSize = DMPAPER_A5;
  return mode;
}

std::string TempPath(const char* name) { return (std::filesystem::temp_directory_path() / name).string(); }

struct Setup : IReaderOpener {
  Setup() {
    test::UsePinnedFonts();
    master.CreateManagers();
    test::SScriptedFileShape shape;
    shape.dataCount = 1000;
    shape.storageTypes.assign(kChannels, 2);
    shape.minMax = true;
    test::ScriptDataFile(reader, shape);
    SetReaderOpener(this);
    doc.NewDocument();
    if (doc.OpenFile(u"/bench/statistics.nkt") == 0) std::abort();
    SetReaderOpener(nullptr);
    CDialog::ApplyBaseFontSize(nullptr);
    root = new CGCalculateRoot(&master, nullptr);
    root->Build();
    CDialog::ApplyBaseFontSize(root);
    root->GetPanel()->CalculateCursorSection(&doc);
    // The table's texts, for the peer.
    CString headings[6];
    const int columns = root->GetHeadings(headings, 6);
    CString line;
    for (int c = 0; c < columns; ++c) line += headings[c] + CString(u"  ");
    lines.push_back(line);
    for (int64_t row = 0; row < root->GetRowCount(); ++row) {
      line = CString();
      for (int c = 0; c < columns; ++c) {
        CString cell;
        root->GetCellText(row, c, cell);
        line += cell + CString(u"  ");
      }
      lines.push_back(line);
    }
    // The table's own page count on this paper.
    CDC printer;
    if (!CreatePrinterDC(printer, CString(kPdfPrinterName), Paper(), CString(Utf8ToUtf16(TempPath("statistics_count.pdf")))))
      std::abort();
    CPrintInfo info;
    root->Print(&printer, &info);
    root->EndPrint();
    CGSetPrintScale(1);
    pages = info.GetMaxPage();
    if (pages < 2) std::abort();
  }
  IFileAccess* Open(const char16_t*) override { return &reader; }
  void Close(IFileAccess*) override {}

  CGRootMaster master;
  CScriptedFileAccess reader;
  CGDataDoc doc;
  CGCalculateRoot* root = nullptr;
  std::vector<CString> lines;
  uint32_t pages = 0;
};

Setup& TheSetup() {
  static Setup s;
  return s;
}

// One job of the table's pages; `root` null prints them blank.
void PrintJob(benchmark::State& state, CGCalculateRoot* root, const char* file) {
  const uint32_t count = TheSetup().pages;
  uint32_t pages = count;
  for (auto _ : state) {
    CDC printer;
    if (!CreatePrinterDC(printer, CString(kPdfPrinterName), Paper(), CString(Utf8ToUtf16(TempPath(file)))))
      std::abort();
    CPrintInfo info;
    if (root) root->Print(&printer, &info);
    DOCINFOW docInfo;
    if (printer.StartDoc(docInfo) <= 0) std::abort();
    for (uint32_t page = 1; page <= count; ++page) {
      info.m_nCurPage = page;
      printer.StartPage();
      if (root) root->PrintContents(&printer, &info);
      printer.EndPage();
    }
    printer.EndDoc();
    if (root) root->EndPrint();
    CGSetPrintScale(1);
    if (root) pages = info.GetMaxPage();
  }
  state.counters["job_pages"] = pages;
}

void BM_StatisticsPrint(benchmark::State& state) { PrintJob(state, TheSetup().root, "statistics_print_bench.pdf"); }
BENCHMARK(BM_StatisticsPrint)->Unit(benchmark::kMillisecond);

// The floor: as many blank pages of the same printer.
void BM_BlankPages(benchmark::State& state) { PrintJob(state, nullptr, "statistics_print_blank.pdf"); }
BENCHMARK(BM_BlankPages)->Unit(benchmark::kMillisecond);

// The peer: the table's texts, a line a row, shared out over as many pages.
void BM_TextsDrawnStraight(benchmark::State& state) {
  const std::vector<CString>& lines = TheSetup().lines;
  const uint32_t count = TheSetup().pages;
  const size_t perPage = (lines.size() + count - 1) / count;
  for (auto _ : state) {
    CDC printer;
    if (!CreatePrinterDC(printer, CString(kPdfPrinterName), Paper(),
                         CString(Utf8ToUtf16(TempPath("statistics_print_peer.pdf")))))
      std::abort();
    const int scale = std::max(1, printer.GetDeviceCaps(LOGPIXELSY) / 120);
    CGFont* font = CGGetFont(CGGetBaseFontSize() * scale, 0, 0);
    DOCINFOW docInfo;
    if (printer.StartDoc(docInfo) <= 0) std::abort();
    for (size_t page = 0; page < count; ++page) {
      printer.StartPage();
      int y = 300;
      for (size_t at = page * perPage; at < std::min(lines.size(), (page + 1) * perPage); ++at) {
        CGDrawTextInRect(&printer, RECT{300, y, 3200, y + 20 * scale}, CG_ALIGN_LEFT, 0x02000000, font, lines[at], 0);
        y += 20 * scale;
      }
      printer.EndPage();
    }
    printer.EndDoc();
  }
  state.counters["lines"] = static_cast<double>(lines.size());
}
BENCHMARK(BM_TextsDrawnStraight)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ost
