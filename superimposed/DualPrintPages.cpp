/*
 * Works out how a time range is divided over printed pages. The printed width gives the divisions,
 * these and the grid interval give the page span, and the span gives the page count and each
 * page's range. A span of 0 passes through the last two steps as "everything on one page".
 */
#include "superimposed/DualPrintPages.h"

#include <cmath>

#include "model/params/DisplayParams.h"

namespace ost {

double DualPrintGridSeconds(int gridIndex) {
  constexpr int kDefault = 16;
  const int i = gridIndex >= 0 && gridIndex < STimeAxisParam::kGridIntervalCount ? gridIndex : kDefault;
  return STimeAxisParam::kGridIntervalsMs[i] / 1000.0;
}

int DualPrintFontIndex(int index) { return index >= 0 && index <= 10 ? index : 2; }
int DualPrintLineIndex(int index) { return index >= 0 && index <= 4 ? index : 2; }

double DualPrintGridDivisions(int widthPixels, int logPixelsX) {
  if (logPixelsX < 1) return 1.0;
  return static_cast<double>(widthPixels) / logPixelsX * 1.27;
}

double DualPrintPageSpan(double divisions, double gridSeconds, double smallestInterval) {
  if (!(smallestInterval > 0)) return 0;
  // 10.16 divisions of 5 s at 0.3 s hold 169.3 samples, so the page spans 169 x 0.3 = 50.7 s.
  const double samples = std::floor(divisions * gridSeconds / smallestInterval);
  if (!std::isfinite(samples) || samples <= 0) return 0;
  return samples * smallestInterval;
}

int DualPrintPageCount(double rangeSeconds, double pageSpan) {
  if (!(pageSpan > 0) || !(rangeSeconds > 0)) return 1;
  // The small subtraction keeps a range of exactly three spans from becoming four pages through
  // rounding.
  const double pages = std::ceil(rangeSeconds / pageSpan - 1e-9);
  if (!(pages >= 1)) return 1;
  return pages > kDualMaxPrintPages ? kDualMaxPrintPages : static_cast<int>(pages);
}

SDualSpan DualPrintPageRange(const SPreciseTime& p, const SPreciseTime& q, double pageSpan, int page) {
  if (!(pageSpan > 0) || page < 1) return {p, q};
  const SPreciseTime start = DualAddSeconds(p, pageSpan * (page - 1));
  return {start, DualMinTime(DualAddSeconds(start, pageSpan), q)};
}

}  // namespace ost
