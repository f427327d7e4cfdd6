// How a print range splits into pages of whole grid divisions, for the roots that print a time
// range page by page: a page holds the data points of its divisions (divisions x grid interval
// / sampling interval, counted in 64 bits), the range takes as many such pages as it needs, at
// most kMaxPrintJobPages, and page n shows its own stretch of the range, the last one ending at
// the range end.
//
// The sampling interval passed is the one for divisions (at least 1 ms, as the data document
// answers it); an interval that is no positive number is taken as 1 ms, so nothing divides by
// zero.
#pragma once

#include <cstdint>

namespace ost {

inline constexpr double kMinDivisionIntervalSeconds = 0.001;

// Points of one page: divisions x grid / interval, cut toward zero; the lowest value when the
// result is no number or beyond 64 bits (a page then holds one point).
int64_t PrintPointsPerPage(double divisions, double gridSeconds, double intervalSeconds);

// ceiling(range / (max(points per page, 1) x interval)); 0 for an empty or negative range, at
// most kMaxPrintJobPages.
int PrintPageCountOfRange(double rangeSeconds, double divisions, double gridSeconds, double intervalSeconds);

struct SPrintPageSpan {
  double start = 0;
  double end = 0;
  // Where the drawing stops: the page end, or the range end when that comes first.
  double drawnEnd = 0;
};

// The stretch of page `pageInGroup` (1-based) of the range.
SPrintPageSpan PrintPageWindow(double rangeStart, double rangeEnd, int pageInGroup, double divisions,
                               double gridSeconds, double intervalSeconds);

}  // namespace ost
