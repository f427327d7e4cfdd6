/*
 * Cuts a time range into printed pages that hold a whole number of sampling intervals. The page
 * count and the page windows both take their length from PageLengthSeconds, so they agree on the
 * page breaks when given the same divisions, grid and interval.
 */
#include "screens/PrintPageSpans.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "screens/MultiGroupPrintRoot.h"

namespace ost {
namespace {

double DivisionInterval(double intervalSeconds) {
  return std::isfinite(intervalSeconds) && intervalSeconds > 0 ? std::max(intervalSeconds, kMinDivisionIntervalSeconds)
                                                               : kMinDivisionIntervalSeconds;
}

double PageLengthSeconds(double divisions, double gridSeconds, double intervalSeconds) {
  const double interval = DivisionInterval(intervalSeconds);
  // Ten divisions of 6 s at a 7 s interval give 8 whole points, so a page of 56 s, not 60. The
  // floor of 1 also absorbs the negative overflow result.
  const int64_t points = std::max<int64_t>(PrintPointsPerPage(divisions, gridSeconds, interval), 1);
  return static_cast<double>(points) * interval;
}

}  // namespace

int64_t PrintPointsPerPage(double divisions, double gridSeconds, double intervalSeconds) {
  const double points = divisions * gridSeconds / DivisionInterval(intervalSeconds);
  // 2^63 is the first value beyond int64_t.
  if (!std::isfinite(points) || points >= 9223372036854775808.0 || points < -9223372036854775808.0)
    return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(points);
}

int PrintPageCountOfRange(double rangeSeconds, double divisions, double gridSeconds, double intervalSeconds) {
  if (!std::isfinite(rangeSeconds) || rangeSeconds <= 0) return 0;
  const double pages = std::ceil(rangeSeconds / PageLengthSeconds(divisions, gridSeconds, intervalSeconds));
  // Capped while still a double, because casting an out-of-range value to int is undefined.
  if (!std::isfinite(pages) || pages >= kMaxPrintJobPages) return kMaxPrintJobPages;
  return static_cast<int>(pages);
}

SPrintPageSpan PrintPageWindow(double rangeStart, double rangeEnd, int pageInGroup, double divisions,
                               double gridSeconds, double intervalSeconds) {
  const double length = PageLengthSeconds(divisions, gridSeconds, intervalSeconds);
  SPrintPageSpan span;
  // Pages count from 1; lower numbers give the first page.
  span.start = rangeStart + static_cast<double>(std::max(pageInGroup, 1) - 1) * length;
  span.end = span.start + length;
  // With 56 s pages over 0 to 100 s, page 2 ends at 112 but is drawn to 100.
  span.drawnEnd = std::min(span.end, rangeEnd);
  return span;
}

}  // namespace ost
