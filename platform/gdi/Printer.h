// Printers and their contexts.
//
// The printer list holds the program's own "Microsoft Print to PDF", which writes a PDF file;
// other printers join the list later. A printer context draws on a Cairo PDF surface whose
// device unit is a 600-dpi pixel (LOGPIXELSX/Y 600, HORZRES/VERTRES the paper in such pixels,
// no unprintable margins), so the print scale LOGPIXELSY / 120 is 5. It measures text and
// answers GetDeviceCaps from the moment it is made; it draws between StartPage and EndPage;
// StartDoc, StartPage, EndPage, EndDoc and AbortDoc answer SP_ERROR out of order. The PDF goes
// to a temporary file beside the target, renamed over it only by a successful EndDoc: an
// aborted, failed or abandoned job leaves no file behind.
//
// A preview context draws the same printer units onto a screen image at a scale (clip
// rectangles included) and answers the printer's capabilities.
#pragma once

#include <cairo.h>

#include <vector>

#include "platform/CString.h"
#include "platform/Printers.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/GdiTypes.h"

namespace ost {

inline constexpr int kPrinterDpi = 600;

struct PaperSize {
  int16_t id;  // DMPAPER_*
  const char16_t* name;
  int widthTenthsMm;  // portrait
  int heightTenthsMm;
};

std::vector<CString> EnumPrinterNames();
CString GetDefaultPrinterName();
// The papers a printer offers (empty for an unknown printer); A4 first.
const std::vector<PaperSize>& PrinterPaperSizes(const CString& printer);
bool PrinterSupportsColor(const CString& printer);

// A printer context for the job settings; `output` is the PDF file unless StartDoc's DOCINFOW
// names one. False for an unknown printer or paper.
bool CreatePrinterDC(CDC& dc, const CString& printer, const DEVMODEW& mode, const CString& output);
// A preview of `printer`'s pages on `screen`: printer pixel (x, y) falls on screen pixel
// origin + scale * (x, y).
bool CreatePreviewDC(CDC& dc, const CDC& printer, cairo_surface_t* screen, double scale, POINT origin);

}  // namespace ost
