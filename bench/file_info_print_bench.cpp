// A 3-sheet File Information print at 600 dpi (the calibration table of 12 channels, two table
// pages a sheet, each sheet numbered) written into a PDF, beside its floor: a job of three blank
// pages on the same printer; the target is at most 2 x the floor. Most of a printed page's cost
// is the PDF surface's (text runs, compression), which blank pages never pay, so a peer is
// measured too: the table's own copy text drawn straight onto three pages, line by line, in the
// print font.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "model/data/ChannelManager.h"
#include "model/data/ChannelSettings.h"
#include "model/document/DataDoc.h"
#include "model/document/DocumentPorts.h"
#include "panels/FileInfoDlg.h"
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

constexpr int kChannels = 12;

std::string TempPath(const char* name) { return (std::filesystem::temp_directory_path() / name).string(); }

struct Setup : IReaderOpener, IHostDocument {
  Setup() {
    test::UsePinnedFonts();
    master.CreateManagers();
    test::SScriptedFileShape file;
    file.dataCount = 100;
    file.storageTypes.assign(kChannels, 2);
    test::ScriptDataFile(reader, file);
    SetReaderOpener(this);
    doc = std::make_unique<CGDataDoc>(nullptr, 0, this);
    doc->NewDocument();
    if (doc->LoadDocument(u"/data/B0001.tsd") != 1) std::abort();
    SetReaderOpener(nullptr);
    table.mode = 3;
    table.decimals = 2;
    table.pointCount = 12;
    for (int j = 0; j < 12; ++j)
      for (int v = 0; v < 4; ++v) table.points[j][v] = 1000 * j - 37 * v;
    for (int i = 0; i < kChannels; ++i) doc->GetChannelManager()->GetChannelSetting(i)->SetCalibrationTable(&table);
    CDialog::ApplyBaseFontSize(nullptr);
    root = new CGFileInfoRoot(&master);
    root->Build();
    CDialog::ApplyBaseFontSize(root);
    root->ShowDocument(*doc);
  }
  IFileAccess* Open(const char16_t*) override { return &reader; }
  void Close(IFileAccess*) override {}
  CString GetPathName() const override { return {}; }
  void SetPathName(const CString&, bool) override {}
  void SetModifiedFlag(bool) override {}
  bool IsModified() const override { return false; }
  bool DoSave(const char16_t*) override { return true; }

  CGRootMaster master;
  CScriptedFileAccess reader;
  std::unique_ptr<CGDataDoc> doc;
  SCalibrationTable table;
  CGFileInfoRoot* root = nullptr;
};

Setup& TheSetup() {
  static Setup s;
  return s;
}

// One job of three pages; `root` null prints them blank.
void PrintJob(benchmark::State& state, CGFileInfoRoot* root, const char* file) {
  uint32_t pages = 3;
  for (auto _ : state) {
    CDC printer;
    if (!CreatePrinterDC(printer, CString(kPdfPrinterName), DEVMODEW{}, CString(Utf8ToUtf16(TempPath(file)))))
      std::abort();
    CPrintInfo info;
    if (root) root->Print(&printer, &info);
    DOCINFOW docInfo;
    if (printer.StartDoc(docInfo) <= 0) std::abort();
    for (uint32_t page = 1; page <= 3; ++page) {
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

void BM_FileInfo3Sheets(benchmark::State& state) { PrintJob(state, TheSetup().root, "file_info_print_bench.pdf"); }
BENCHMARK(BM_FileInfo3Sheets)->Unit(benchmark::kMillisecond);

// The floor: three blank pages of the same printer.
void BM_ThreeBlankPages(benchmark::State& state) {
  TheSetup();
  PrintJob(state, nullptr, "file_info_print_blank.pdf");
}
BENCHMARK(BM_ThreeBlankPages)->Unit(benchmark::kMillisecond);

// The peer: the same cells as text, a table's worth of lines on each of three pages.
void BM_CopyTextDrawnOn3Pages(benchmark::State& state) {
  const CString text = TheSetup().root->GetCalibrationCopyText();
  for (auto _ : state) {
    CDC printer;
    if (!CreatePrinterDC(printer, CString(kPdfPrinterName), DEVMODEW{},
                         CString(Utf8ToUtf16(TempPath("file_info_print_peer.pdf")))))
      std::abort();
    const int scale = std::max(1, printer.GetDeviceCaps(LOGPIXELSY) / 120);
    CGFont* font = CGGetFont(CGGetBaseFontSize() * scale, 0, 0);
    DOCINFOW docInfo;
    if (printer.StartDoc(docInfo) <= 0) std::abort();
    for (int page = 0; page < 3; ++page) {
      printer.StartPage();
      int y = 300, at = 0;
      while (at < text.GetLength()) {
        int end = text.Find(u"\r\n", at);
        if (end < 0) end = text.GetLength();
        CGDrawTextInRect(&printer, RECT{300, y, 4600, y + 20 * scale}, CG_ALIGN_LEFT, 0x02000000, font,
                         text.Mid(at, end - at), 0);
        y += 20 * scale;
        at = end + 2;
      }
      printer.EndPage();
    }
    printer.EndDoc();
  }
}
BENCHMARK(BM_CopyTextDrawnOn3Pages)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ost
