/*
 * Turns what is drawn on a printer context into a PDF that ends in a file or in a system queue.
 * CreatePrinterDC fixes the paper, capabilities and scale and hangs a PrintJob on the context;
 * StartDoc then picks the destination and opens a cairo surface that streams its bytes through
 * WritePdf. StartPage and EndPage bracket each page, and EndDoc publishes the result or AbortDoc
 * drops it. The job's docOpen, pageOpen and writeFailed flags are the state these calls share:
 * they decide which call is accepted and whether EndDoc succeeds.
 */
#include "platform/gdi/Printer.h"

#include <cairo-pdf.h>

#include <cmath>
#include <map>
#include <mutex>

#include "platform/TextCodec.h"
#include "platform/gdi/PrintJob.h"

namespace ost {

namespace {

const std::vector<PaperSize>& PdfPapers() {
  static const std::vector<PaperSize> papers{
      {DMPAPER_A4, u"A4", 2100, 2970},       {DMPAPER_A3, u"A3", 2970, 4200},
      {DMPAPER_A5, u"A5", 1480, 2100},       {DMPAPER_B4, u"B4 (JIS)", 2570, 3640},
      {DMPAPER_B5, u"B5 (JIS)", 1820, 2570}, {DMPAPER_LETTER, u"Letter", 2159, 2794},
      {DMPAPER_LEGAL, u"Legal", 2159, 3556},
  };
  return papers;
}

bool IsPdfPrinter(const CString& name) { return name == CString(kPdfPrinterName); }

// Rounds to the nearest pixel: A4's 2100 tenths of a millimetre are 2100 * 600 / 254 = 4960.6, so
// 4961 pixels.
int TenthsMmToPixels(int tenths) {
  return static_cast<int>(std::lround(tenths * static_cast<double>(kPrinterDpi) / 254.0));
}

// Cairo's stream callback; the closure is the PrintJob, which therefore has to outlive its
// surface. A failed write is latched in writeFailed: later chunks are refused without touching the
// file, and EndPage and EndDoc report the failure.
cairo_status_t WritePdf(void* closure, const unsigned char* data, unsigned int length) {
  auto* job = static_cast<gdi::PrintJob*>(closure);
  if (!job->docOpen) return CAIRO_STATUS_SUCCESS;  // an aborted job's last bytes go nowhere
  if (job->toQueue) {
    job->spool.insert(job->spool.end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
  }
  if (job->writeFailed || !job->file.Write(data, length)) {
    job->writeFailed = true;
    return CAIRO_STATUS_WRITE_ERROR;
  }
  return CAIRO_STATUS_SUCCESS;
}

// The built-in PDF printer is ruled out by name, since it may stand in the same list as the
// queues.
bool IsQueue(const CString& printer) {
  if (IsPdfPrinter(printer) || printer.IsEmpty()) return false;
  for (const CString& name : SystemPrinterList().PrinterNames())
    if (name == printer) return true;
  return false;
}

}  // namespace

std::vector<CString> EnumPrinterNames() { return SystemPrinterList().PrinterNames(); }

CString GetDefaultPrinterName() {
  const std::vector<CString> names = SystemPrinterList().PrinterNames();
  return names.empty() ? CString(kPdfPrinterName) : names.front();
}

const std::vector<PaperSize>& PrinterPaperSizes(const CString& printer) {
  if (IsPdfPrinter(printer)) return PdfPapers();
  // A queue's papers, asked once per printer and process.
  static std::mutex lock;
  // References into this map are handed out; std::map keeps them valid while other printers are
  // added.
  static std::map<CString, std::vector<PaperSize>> queues;
  std::lock_guard guard(lock);
  auto found = queues.find(printer);
  if (found != queues.end()) return found->second;
  std::vector<PaperSize> papers;
  // Paper codes without an entry in the paper table are left out. The result is cached even when
  // it is empty.
  for (int16_t code : SystemPrinterList().PrinterPaperCodes(printer))
    if (const SPwgPaper* p = FindPaperByCode(code)) papers.push_back({p->code, p->name, p->widthTenthsMm, p->heightTenthsMm});
  return queues.emplace(printer, std::move(papers)).first->second;
}

bool PrinterSupportsColor(const CString& printer) { return IsPdfPrinter(printer); }

bool CreatePrinterDC(CDC& dc, const CString& printer, const DEVMODEW& mode, const CString& output) {
  // The old context goes first, so a false return leaves dc without its former contents too.
  dc.DeleteDC();
  PaperSize queuePaper{};
  const PaperSize* paper = nullptr;
  const bool queue = IsQueue(printer);
  if (queue) {
    // The queue is told the medium; it prints on what it has.
    if (const SPwgPaper* p = FindPaperByCode(mode.dmPaperSize)) {
      queuePaper = {p->code, p->name, p->widthTenthsMm, p->heightTenthsMm};
      paper = &queuePaper;
    }
  } else {
    for (const auto& p : PrinterPaperSizes(printer))
      if (p.id == mode.dmPaperSize) paper = &p;
  }
  if (!paper) return false;
  // Paper sizes are stored upright, so landscape swaps them: A4 becomes 2970 by 2100.
  bool landscape = mode.dmOrientation == DMORIENT_LANDSCAPE;
  int wTenths = landscape ? paper->heightTenthsMm : paper->widthTenthsMm;
  int hTenths = landscape ? paper->widthTenthsMm : paper->heightTenthsMm;
  auto job = std::make_unique<gdi::PrintJob>();
  job->printer = printer;
  job->defaultOutput = output;
  job->toQueue = queue;
  job->mode = mode;
  // PDF user space counts 72 points to the inch: 2100 tenths of a millimetre give 595.3 points.
  job->pageWidthPt = wTenths * 72.0 / 254.0;
  job->pageHeightPt = hTenths * 72.0 / 254.0;
  DeviceCaps& c = dc.caps_;
  c.technology = DT_RASPRINTER;
  c.logPixelsX = c.logPixelsY = kPrinterDpi;
  c.physicalWidth = c.horzRes = TenthsMmToPixels(wTenths);
  c.physicalHeight = c.vertRes = TenthsMmToPixels(hTenths);
  c.physicalOffsetX = c.physicalOffsetY = 0;
  c.horzSizeMm = static_cast<int>(std::lround(wTenths / 10.0));
  c.vertSizeMm = static_cast<int>(std::lround(hTenths / 10.0));
  bool mono = mode.dmColor == DMCOLOR_MONOCHROME;
  c.bitsPixel = mono ? 1 : 24;
  // NUMCOLORS is -1 for devices with more than 8 bits per pixel.
  c.numColors = mono ? 2 : -1;
  dc.monochrome_ = mono;
  dc.printing_ = true;
  dc.raster_ = false;
  // One device pixel is 72 / 600 = 0.12 points.
  dc.scale_ = 72.0 / kPrinterDpi;
  dc.deviceBounds_ = RECT{0, 0, c.horzRes, c.vertRes};
  dc.job_ = std::move(job);
  dc.valid_ = true;
  return true;
}

bool CreatePreviewDC(CDC& dc, const CDC& printer, cairo_surface_t* screen, double scale, POINT origin) {
  // Written as !(scale > 0), the test turns away NaN along with zero and negative scales.
  if (!printer.job_ || !screen || !(scale > 0) || cairo_surface_get_type(screen) != CAIRO_SURFACE_TYPE_IMAGE)
    return false;
  dc.DeleteDC();
  dc.caps_ = printer.caps_;
  dc.monochrome_ = printer.monochrome_;
  dc.printing_ = true;
  dc.valid_ = true;
  dc.SetTarget(screen, false, scale, origin, RECT{0, 0, printer.caps_.horzRes, printer.caps_.vertRes});
  return true;
}

int CDC::StartDoc(const DOCINFOW& doc) {
  if (!job_ || job_->docOpen) return SP_ERROR;
  // The document's own output name wins over the one given to CreatePrinterDC. With neither, a
  // queue's job goes to the queue, and any other printer fails below.
  CString output = doc.lpszOutput.IsEmpty() ? job_->defaultOutput : doc.lpszOutput;
  if (job_->toQueue && output.IsEmpty()) {
    SPrintJobOptions options;
    options.paper = job_->mode.dmPaperSize;
    options.landscape = job_->mode.dmOrientation == DMORIENT_LANDSCAPE;
    options.color = job_->mode.dmColor != DMCOLOR_MONOCHROME;
    job_->queueJob = SystemPrinterList().CreateJob(job_->printer, doc.lpszDocName, options);
    if (job_->queueJob <= 0) return SP_ERROR;
    NoteQueueJob(job_->printer, job_->queueJob);
    job_->spool.clear();
    job_->docName = doc.lpszDocName;
  } else {
    // A queue's job with an output file is printed to that file, as a printer port to a file.
    job_->toQueue = false;
    if (output.IsEmpty() || !job_->file.Begin(output)) return SP_ERROR;
  }
  job_->writeFailed = false;
  job_->pages = 0;
  // Set before the surface exists: WritePdf discards bytes while docOpen is false, and AbortDoc
  // below would refuse to clean up.
  job_->docOpen = true;
  job_->pdf = cairo_pdf_surface_create_for_stream(WritePdf, job_.get(), job_->pageWidthPt, job_->pageHeightPt);
  if (cairo_surface_status(job_->pdf) != CAIRO_STATUS_SUCCESS) {
    AbortDoc();
    return SP_ERROR;
  }
  if (!doc.lpszDocName.IsEmpty())
    cairo_pdf_surface_set_metadata(job_->pdf, CAIRO_PDF_METADATA_TITLE, Utf16ToUtf8(doc.lpszDocName.view()).c_str());
  SetTarget(job_->pdf, false, 72.0 / kPrinterDpi, POINT{}, deviceBounds_);
  return 1;
}

int CDC::StartPage() {
  if (!job_ || !job_->docOpen || job_->pageOpen) return SP_ERROR;
  job_->pageOpen = true;
  InvalidateCairoClip();
  return 1;
}

int CDC::EndPage() {
  if (!job_ || !job_->pageOpen) return SP_ERROR;
  // Drawing still held back has to reach the surface before cairo_show_page, or it would land on
  // the next page.
  FlushPendingMask();
  cairo_t* cr = GetCairo();
  if (cr) cairo_show_page(cr);
  // The page counts as closed even when the surface has failed, so EndDoc or AbortDoc can still
  // follow.
  job_->pageOpen = false;
  ++job_->pages;
  if (job_->writeFailed || cairo_surface_status(job_->pdf) != CAIRO_STATUS_SUCCESS) return SP_ERROR;
  return 1;
}

int CDC::EndDoc() {
  if (!job_ || !job_->docOpen) return SP_ERROR;
  if (job_->pageOpen) EndPage();
  DropTarget();
  // Finishing writes the PDF's remaining bytes through WritePdf, so docOpen must still be true
  // here, and writeFailed is read only afterwards.
  cairo_surface_finish(job_->pdf);
  bool ok = cairo_surface_status(job_->pdf) == CAIRO_STATUS_SUCCESS && !job_->writeFailed;
  cairo_surface_destroy(job_->pdf);
  job_->pdf = nullptr;
  // The spool is sent, or the temporary file committed, only after a clean finish; otherwise the
  // queue's job is cancelled or the file dropped.
  if (job_->toQueue) {
    ok = ok && SystemPrinterList().SendDocument(job_->printer, job_->queueJob, job_->docName, job_->spool);
    if (!ok) SystemPrinterList().CancelJob(job_->printer, job_->queueJob);
    job_->spool.clear();
  } else {
    ok = ok && job_->file.Commit();
    if (!ok) job_->file.Abort();
  }
  job_->docOpen = false;
  return ok ? 1 : SP_ERROR;
}

int CDC::AbortDoc() {
  if (!job_ || !job_->docOpen) return SP_ERROR;
  // Cleared before the surface is destroyed, because destroying it finishes the PDF and calls
  // WritePdf again.
  job_->docOpen = false;
  job_->pageOpen = false;
  // Discarded, not flushed as in EndPage: the page is being thrown away.
  pendingMask_.reset();
  DropTarget();
  if (job_->pdf) {
    cairo_surface_destroy(job_->pdf);
    job_->pdf = nullptr;
  }
  if (job_->toQueue) {
    SystemPrinterList().CancelJob(job_->printer, job_->queueJob);
    job_->spool.clear();
  } else {
    job_->file.Abort();
  }
  return 1;
}

}  // namespace ost
