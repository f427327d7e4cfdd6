// The proxy as the progress dialog sees it, without a server: positions of files above 2 GiB.
#include <gtest/gtest.h>

#include <cmath>

#include "dataserver/FileSrvProxy.h"

namespace ost {
namespace {

TEST(ProxyProgress, PositionsPastTwoAndFourGiBArriveWhole) {
  CGZRFileSrvProxy proxy{SFileSrvConnectParams{}};
  EXPECT_EQ(proxy.IsDialogReleased(), 1) << "no dialog watches a new proxy";
  // This is 5,368,709,119, above 32 bits but far below 2^53, so a double holds it exactly and the
  // comparisons need no tolerance.
  const double last = 5.0 * (1ull << 30) - 1;  // the last offset of a 5 GiB file
  proxy.SetProgressRange(0, last);
  double minimum = -1, maximum = -1, position = -1;
  proxy.GetProgressRange(minimum, maximum);
  EXPECT_EQ(minimum, 0);
  EXPECT_EQ(maximum, last);
  proxy.GetProgressPosition(position);
  EXPECT_EQ(position, 0);

  // The steps cross 2^31 and 2^32, where a 32-bit position would wrap. 2147483648.75 comes back
  // without its fraction. The values must stay in rising order, because the loop also checks that
  // the position never falls.
  const struct {
    double set, seen;
  } steps[] = {
      {2147483647.0, 2147483647.0},
      {2147483648.0, 2147483648.0},
      {2147483648.75, 2147483648.0},
      {4294967296.0 + 5, 4294967301.0},
      {last, last},
  };
  double previous = 0;
  for (const auto& s : steps) {
    proxy.SetProgressPosition(s.set);
    proxy.GetProgressPosition(position);
    EXPECT_EQ(position, s.seen) << std::fixed << s.set;
    EXPECT_GE(position, previous) << "the position only rises";
    previous = position;
  }

  CString title;
  proxy.GetProgressTitle(title);
  EXPECT_EQ(title, u"Wait");
  EXPECT_EQ(proxy.CanCancel(), 0) << "a transfer cannot be cancelled";
  EXPECT_EQ(proxy.GetUpdateInterval(), 100);
  EXPECT_EQ(proxy.OnProgressComplete(), 1);
  EXPECT_TRUE(proxy.IsProgressCompleted());
  // OnProgressComplete set the flag above, so only the new range can account for its being false
  // afterwards.
  proxy.SetProgressRange(0, 1);
  EXPECT_FALSE(proxy.IsProgressCompleted()) << "a new range clears the flags";
}

}  // namespace
}  // namespace ost
