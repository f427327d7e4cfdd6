// The state of a printer context's job (internal to the drawing layer): the PDF surface, the
// temporary file it streams into, and where the job stands.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <vector>

#include "platform/AtomicFile.h"
#include "platform/CString.h"
#include "platform/gdi/GdiTypes.h"

namespace ost::gdi {

struct PrintJob {
  CString printer;
  CString defaultOutput;  // the printer context's output file
  DEVMODEW mode;
  double pageWidthPt = 0;  // PDF page size in points
  double pageHeightPt = 0;
  CAtomicFile file;
  cairo_surface_t* pdf = nullptr;
  bool docOpen = false;
  bool pageOpen = false;
  bool writeFailed = false;
  int pages = 0;
  // A system queue's job: the PDF gathers in memory and goes to the queue's job at EndDoc.
  bool toQueue = false;
  int queueJob = 0;
  std::vector<uint8_t> spool;
  CString docName;
  ~PrintJob() {
    if (pdf) cairo_surface_destroy(pdf);
  }
};

}  // namespace ost::gdi
