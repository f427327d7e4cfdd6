// One printed trend-graph page at 600 dpi (the page header, the group's graph of an hour of four
// channels at 1 s, the page number) written into a PDF, beside its floor: the same outlines the
// page sends through the graph drawing calls, kept from one print and drawn straight onto a page
// of the same PDF printer (the least a page of those lines costs the PDF surface). A blank page
// of the same printer is measured too: the target is at most 200 ms over the blank page.
#include <benchmark/benchmark.h>
#include <cairo-pdf.h>
#include <cairo.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/OutlineCapture.h"
#include "graph/GraphDraw.h"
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

// The page's outlines: every polyline and polygon the graph drawing calls send for one print of
// it, kept once.
const bench::OutlineCapture& PageOutlines() {
  static const bench::OutlineCapture capture = [] {
    Setup& s = TheSetup();
    bench::OutlineCapture c;
    CDC printer;
    const std::string file = PdfPath("graph_page_outlines.pdf");
    if (!CreatePrinterDC(printer, CString(kPdfPrinterName), DEVMODEW{}, CString(Utf8ToUtf16(file)))) std::abort();
    CPrintInfo info;
    s.root->Print(&printer, &info);
    DOCINFOW docInfo;
    if (printer.StartDoc(docInfo) <= 0) std::abort();
    IGraphDrawObserver* previous = CGSetGraphDrawObserver(&c);
    info.m_nCurPage = 1;
    printer.StartPage();
    s.root->PrintContents(&printer, &info);
    printer.EndPage();
    CGSetGraphDrawObserver(previous);
    printer.EndDoc();
    s.root->EndPrint();
    CGSetPrintScale(1);
    std::filesystem::remove(file);
    return c;
  }();
  return capture;
}

cairo_status_t WriteToFile(void* closure, const unsigned char* data, unsigned int length) {
  return std::fwrite(data, 1, length, static_cast<FILE*>(closure)) == length ? CAIRO_STATUS_SUCCESS
                                                                             : CAIRO_STATUS_WRITE_ERROR;
}

// The floor: the page's outlines drawn straight onto an A4 page of a Cairo PDF surface at 600
// device pixels an inch, written into a file as the page is, each polyline stroked and each polygon filled and stroked with a
// one-pixel line, one path each: the least the PDF surface can be handed for those lines.
void BM_FloorSameOutlinesStraight600Dpi(benchmark::State& state) {
  const bench::OutlineCapture& capture = PageOutlines();
  const std::string file = PdfPath("graph_page_floor.pdf");
  FILE* out = std::fopen(file.c_str(), "wb");
  if (!out) return state.SkipWithError("the floor's file does not open");
  cairo_surface_t* pdf = cairo_pdf_surface_create_for_stream(WriteToFile, out, 595.276, 841.89);
  cairo_t* cr = cairo_create(pdf);
  cairo_scale(cr, 72.0 / 600, 72.0 / 600);
  cairo_set_line_width(cr, 1);
  cairo_set_source_rgb(cr, 1, 0, 0);
  const auto path = [&](const std::vector<POINT>& points) {
    cairo_move_to(cr, points[0].x + 0.5, points[0].y + 0.5);
    for (size_t i = 1; i < points.size(); ++i) cairo_line_to(cr, points[i].x + 0.5, points[i].y + 0.5);
  };
  for (auto _ : state) {
    for (const auto& p : capture.polygons)
      if (!p.empty()) {
        path(p);
        cairo_close_path(cr);
        cairo_fill_preserve(cr);
        cairo_stroke(cr);
      }
    for (const auto& l : capture.lines)
      if (!l.empty()) {
        path(l);
        cairo_stroke(cr);
      }
    cairo_show_page(cr);
  }
  cairo_destroy(cr);
  cairo_surface_finish(pdf);
  cairo_surface_destroy(pdf);
  std::fclose(out);
  std::filesystem::remove(file);
  state.counters["outline_points"] = static_cast<double>(capture.Points());
  state.counters["polylines"] = static_cast<double>(capture.lines.size());
  state.counters["polygons"] = static_cast<double>(capture.polygons.size());
}
BENCHMARK(BM_FloorSameOutlinesStraight600Dpi)->Unit(benchmark::kMillisecond);

// A page of the same printer with nothing on it.// The floor: a page of the same printer with nothing on it.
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
