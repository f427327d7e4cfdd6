// A large NKT file loads into a data document the same whether the reader hands out every
// channel of a stretch of scans in one call or each channel's reads one by one: every sample,
// status and alarm of every channel, across data blocks and the short last one, for one-value
// and min/max data in either byte order, with channels of every width (one of no storage class) and
// two-state ones.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "fileaccess/nkt/NktFileAccess.h"
#include "model/document/DataDoc.h"
#include "platform/TextCodec.h"
#include "tests/support/BlockFileBuilder.h"
#include "tests/support/NktFileBuilder.h"
#include "tests/support/ReaderOpenerScope.h"
#include "tests/support/TempFolder.h"

namespace ost {
namespace {

// Everything the document holds of one sample of a channel.
struct SHeld {
  double low = 0, high = 0;
  int lowStatus = -1, highStatus = -1, alarmStatus = -1;
  uint8_t alarm = 0;
  bool operator==(const SHeld&) const = default;
};

SHeld HeldAt(const CGKtDefaultChSetting& s, int64_t i, bool minMax) {
  SHeld h;
  h.low = s.GetRawMinAtIndex(i, h.lowStatus);
  if (minMax) h.high = s.GetRawMaxAtIndex(i, h.highStatus);
  s.GetAlarmAtIndex(i, h.alarm, h.alarmStatus);
  return h;
}

// The parameters: min/max data, big-endian file.
class NktChannelsTogetherLoad : public ::testing::TestWithParam<std::tuple<bool, bool>> {};

INSTANTIATE_TEST_SUITE_P(Files, NktChannelsTogetherLoad, ::testing::Combine(::testing::Bool(), ::testing::Bool()),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param) ? "MinMax" : "OneValue") +
                                  (std::get<1>(info.param) ? "BigEndian" : "HostOrder");
                         });

TEST_P(NktChannelsTogetherLoad, TheDocumentHoldsWhatTheSingleReadsGive) {
  const bool minMax = std::get<0>(GetParam());
  test::NktFileSpec spec = test::LargeNktFile(1, 4);
  spec.big = std::get<1>(GetParam());
  // Two-state (no values, one byte a value from the status) and a width without a storage
  // class.
  for (uint32_t format : {uint32_t{0}, uint32_t{3}}) {
    test::NktChannelSpec c = spec.channels.front();
    c.key.number = static_cast<uint16_t>(spec.channels.size() + 1);
    c.format = format;
    spec.channels.push_back(c);
  }
  if (minMax) spec.data.kind = kNktMinMaxDataKind;
  // Three data blocks of 8,192 scans and a short one.
  spec.data.scans = 3 * 8192 + 1000;
  test::TempFolder folder("nkt_together_load");
  ASSERT_TRUE(folder.ok());
  const std::string path = folder.path() + "/plant.nkt";
  ASSERT_TRUE(test::WriteFile(path.c_str(), test::BuildNktFile(spec)));
  const std::u16string wide = Utf8ToUtf16(path);

  // The oracle: the same file loaded through a reader that reads channel by channel.
  CNKTFileAccess oneByOne;
  oneByOne.SetChannelsTogether(false);
  oneByOne.SetSamplesOnDemandFrom(0);
  ASSERT_EQ(oneByOne.Open(wide.c_str()), kFaOk);
  ASSERT_EQ(oneByOne.ChannelsOfScansStretch(), 0);
  CGDataDoc expected;
  expected.NewDocument();
  {
    test::CReaderOpenerScope scope(oneByOne);
    ASSERT_EQ(expected.LoadDocument(wide.c_str()), 1);
  }
  // Held and read on demand.
  for (uint64_t onDemandFrom : {uint64_t{0}, uint64_t{1} << 40}) {
    SCOPED_TRACE(onDemandFrom);
    CNKTFileAccess together;
    together.SetSamplesOnDemandFrom(onDemandFrom);
    ASSERT_EQ(together.Open(wide.c_str()), kFaOk);
    ASSERT_GT(together.ChannelsOfScansStretch(), 0);
    CGDataDoc doc;
    doc.NewDocument();
    {
      test::CReaderOpenerScope scope(together);
      ASSERT_EQ(doc.LoadDocument(wide.c_str()), 1);
    }
    ASSERT_EQ(doc.GetDataCount(), spec.data.scans);
    ASSERT_EQ(doc.GetSourceChannelCount(), expected.GetSourceChannelCount());
    int alarms = 0;
    for (int c = 0; c < doc.GetSourceChannelCount(); ++c) {
      const CGKtDefaultChSetting& s = *doc.GetSourceChannelSetting(c);
      const CGKtDefaultChSetting& e = *expected.GetSourceChannelSetting(c);
      for (int64_t i = 0; i < spec.data.scans; ++i) {
        const SHeld held = HeldAt(s, i, minMax);
        ASSERT_EQ(held, HeldAt(e, i, minMax)) << c << " " << i;
        alarms += held.alarm != 0x80 ? 1 : 0;
      }
    }
    // The file's status words hold alarms: the comparison covers kept alarm bytes.
    EXPECT_GT(alarms, 0);
  }
}

}  // namespace
}  // namespace ost
