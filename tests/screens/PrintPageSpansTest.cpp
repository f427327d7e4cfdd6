// Pages of a time range: the points a page holds, the pages a range needs and each page's
// stretch, with intervals that would divide by zero and counts beyond 32 bits.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "screens/MultiGroupPrintRoot.h"
#include "screens/PrintPageSpans.h"

namespace ost {
namespace {

TEST(PrintPageSpans, AnHourAtOneSecondOnEightPages) {
  // A plot 4000 pixels wide at 600 dpi: 4000 / 600 x 1.27 divisions of a 60 s grid.
  const double divisions = 4000.0 / 600.0 * 1.27;
  EXPECT_EQ(PrintPointsPerPage(divisions, 60, 1.0), 508);
  EXPECT_EQ(PrintPageCountOfRange(3600, divisions, 60, 1.0), 8);
  const double start = 1'700'000'000;
  const SPrintPageSpan first = PrintPageWindow(start, start + 3600, 1, divisions, 60, 1.0);
  EXPECT_DOUBLE_EQ(first.start, start);
  EXPECT_DOUBLE_EQ(first.end, start + 508);
  EXPECT_DOUBLE_EQ(first.drawnEnd, start + 508);
  const SPrintPageSpan last = PrintPageWindow(start, start + 3600, 8, divisions, 60, 1.0);
  EXPECT_DOUBLE_EQ(last.start, start + 7 * 508);
  EXPECT_DOUBLE_EQ(last.drawnEnd, start + 3600) << "the last page ends at the range end";
}

TEST(PrintPageSpans, NoIntervalDividesByZeroAndCountsStayInRange) {
  struct Case {
    double range, divisions, grid, interval;
    int pages;
  };
  const std::vector<Case> cases = {
      // No interval, or one that is no number: 1 ms.
      {10, 1, 1, 0.0, 10},
      {10, 1, 1, -1.0, 10},
      {10, 1, 1, std::nan(""), 10},
      // A page of more points than 32 bits hold still counts them.
      {1e7, 1e6, 1e4, 0.001, 1},
      // Pages of one point: the count stops at the dialog's last page number.
      {1e9, 0, 60, 1.0, kMaxPrintJobPages},
      {std::numeric_limits<double>::infinity(), 1, 1, 1, 0},
      {0, 1, 1, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.range << " " << c.divisions << " " << c.grid << " " << c.interval);
    EXPECT_EQ(PrintPageCountOfRange(c.range, c.divisions, c.grid, c.interval), c.pages);
  }
  EXPECT_EQ(PrintPointsPerPage(1e6, 1e4, 0.001), int64_t(10'000'000'000'000));
  EXPECT_EQ(PrintPointsPerPage(1e300, 1e300, 0.001), std::numeric_limits<int64_t>::min());
  // A page of the lowest count holds one point.
  const SPrintPageSpan span = PrintPageWindow(0, 100, 3, 1e300, 1e300, 1.0);
  EXPECT_DOUBLE_EQ(span.start, 2.0);
  EXPECT_DOUBLE_EQ(span.end, 3.0);
}

}  // namespace
}  // namespace ost
