// The page arithmetic of the superimposed display's printing: which table rows the print
// settings pick, how wide a page's time span is and where each page starts. A page of several
// pages holds whole samples of the smallest sampling interval; when that span comes out 0 (no
// sampling interval, or a plot narrower than one sample) the whole range prints on one page.
#pragma once

#include "superimposed/DualTimeWindows.h"

namespace ost {

// The most pages one job prints.
inline constexpr int kDualMaxPrintPages = 0xFFFE;

// "Print Grid", "Print Font Height" and "Print Line Width" from a file or the profile pick their
// table rows only inside the tables; any other value gives the default row (16, 2 and 2).
double DualPrintGridSeconds(int gridIndex);
int DualPrintFontIndex(int index);
int DualPrintLineIndex(int index);

// The printed width in divisions of 2 cm: w / LOGPIXELSX x 1.27, 1 without a resolution.
double DualPrintGridDivisions(int widthPixels, int logPixelsX);
// T = (whole part of n x g / k) x k; 0 when it cannot be worked out (k or T not positive).
double DualPrintPageSpan(double divisions, double gridSeconds, double smallestInterval);
// ceiling(range / T), 1 to kDualMaxPrintPages; 1 when T is 0 (one page of the whole range).
int DualPrintPageCount(double rangeSeconds, double pageSpan);
// Page `page` (1-based) of [p, q]: from p + T x (page - 1) to the earlier of that + T and q;
// the whole range when T is 0.
SDualSpan DualPrintPageRange(const SPreciseTime& p, const SPreciseTime& q, double pageSpan, int page);

}  // namespace ost
