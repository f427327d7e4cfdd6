// Logarithmic value axes of loaded logger files: a place shown on a logarithmic scale whose stored
// low end is 0 or less takes the decades of its channel's span (a logarithmic channel) or, for a
// linear channel, reaches down to the smallest step its decimals show, never down to 1e-16; a
// place whose scale is positive keeps it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/document/DataDoc.h"
#include "model/document/Groups.h"
#include "platform/TextCodec.h"
#include "tests/support/BlockFileBuilder.h"
#include "tests/support/FenLoggerBuilder.h"
#include "tests/support/FenPlusBuilder.h"
#include "tests/support/TempFolder.h"

namespace ost {
namespace {

struct SAxisRange {
  int scaleKind;
  double lower, upper;
};

// The value-axis records of the first display group of the file, in the group's list order.
std::vector<SAxisRange> FirstGroupAxes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::vector<SAxisRange> axes;
  if (!test::WriteFile(path.c_str(), bytes)) return axes;
  CGDataDoc doc;
  doc.NewDocument();
  if (doc.LoadDocument(Utf8ToUtf16(path).c_str()) != 1) return axes;
  const CGZRGroupData* group = doc.GetGroupDataManager()->GetGroup(0);
  SGroupChannelRecord record;
  for (int i = 0; group && group->GetChannelRecord(i, record); ++i)
    axes.push_back({record.scaleKind, record.lower, record.upper});
  return axes;
}

TEST(LogScaleLoad, AFenLoggerLogPlaceFromZeroShowsItsChannelsDecades) {
  test::TempFolder dir("log_scale");
  ASSERT_TRUE(dir.ok());
  test::FenLogFileFixture f = test::SampleFenLogFixture(11, 12);
  // The flow channel is logarithmic over 0.001 .. 1000 (exponents -3 .. 3); the temperature
  // channel is linear with one decimal. Both places are shown logarithmically from 0.
  test::FenLogChannelFixture& flow = f.channels[2];
  flow.spanLow = 0.001;
  flow.spanHigh = 1000;
  flow.logSpanLow = 0.001;
  flow.logSpanHigh = 1000;
  flow.lowerExponent = -3;
  f.groups[0].places[0].scaleValue = 1;
  f.groups[0].places[0].spanLow = 0;
  f.groups[0].places[0].spanHigh = 1000;
  f.groups[0].places[1].scaleValue = 1;
  f.groups[0].places[1].spanLow = 0;
  f.groups[0].places[1].spanHigh = 1000;
  // A third place of the flow channel with a positive logarithmic scale keeps it.
  test::FenLogPlaceFixture kept = f.groups[0].places[1];
  kept.spanLow = 0.5;
  kept.spanHigh = 50;
  f.groups[0].places[2] = kept;
  const std::vector<SAxisRange> axes = FirstGroupAxes(dir.path() + "/log.fen", test::BuildFenLogFile(f).bytes);
  ASSERT_EQ(axes.size(), 3u);
  const SAxisRange expected[] = {{1, 0.1, 1000}, {1, 0.001, 1000}, {1, 0.5, 50}};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(axes[i].scaleKind, expected[i].scaleKind) << i;
    EXPECT_DOUBLE_EQ(axes[i].lower, expected[i].lower) << i;
    EXPECT_DOUBLE_EQ(axes[i].upper, expected[i].upper) << i;
  }
}

TEST(LogScaleLoad, AFen32PlusLogPlaceFromBelowZeroReachesDownToItsDecimals) {
  test::TempFolder dir("log_scale");
  ASSERT_TRUE(dir.ok());
  test::FenPlusFileFixture f = test::SampleFenPlusFixture(12);
  // The first place (channel 102, "Level") is shown logarithmically over -10 .. 90; the
  // channel's span is not stored in these files.
  f.channels[1].decimalPlaces = 2;
  const std::vector<SAxisRange> axes = FirstGroupAxes(dir.path() + "/plus.fen", test::BuildFenPlusFile(f).bytes);
  ASSERT_GE(axes.size(), 1u);
  EXPECT_EQ(axes[0].scaleKind, 1);
  EXPECT_DOUBLE_EQ(axes[0].lower, 0.01);
  EXPECT_DOUBLE_EQ(axes[0].upper, 90);
}

}  // namespace
}  // namespace ost
