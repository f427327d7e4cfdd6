// Every value format of an NKT file reaches the document's values: a file with a channel of
// each (16-bit, 32-bit, float, 64-bit, one byte a value, two-state and a width no type has)
// loads with every sample's value as the builder laid it, at every data number a cursor can
// stand on; only the channel of an unknown width holds no data.
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <string>

#include "fileaccess/blocks/nkt/NktDataBlocks.h"
#include "model/data/ChannelSettings.h"
#include "model/document/DataDoc.h"
#include "platform/TextCodec.h"
#include "tests/fileaccess/nkt/NktTestSupport.h"
#include "tests/support/BlockFileBuilder.h"
#include "tests/support/NktFileBuilder.h"
#include "tests/support/TempFolder.h"

namespace ost {
namespace {

TEST(EveryDataType, EachNktValueFormatLoadsWithItsValues) {
  test::NktFileSpec spec = test::RealisticNktFile(false, false);
  spec.groups.reset();
  spec.alarms.reset();
  const struct {
    uint32_t format;
    int type;  // the document's data type
  } formats[] = {{2, 2},
                 {4, 3},
                 {4 | SNKTDataScan::kFloatBit, 4},
                 {8, 6},
                 {2 | SNKTDataScan::kByteValuesBit, 1},
                 {8 | SNKTDataScan::kByteValuesBit, 1},
                 {0, 7},
                 {3, 0}};
  const test::NktChannelSpec base = spec.channels.front();
  spec.channels.clear();
  for (const auto& f : formats) {
    test::NktChannelSpec c = base;
    c.key = {1, static_cast<uint16_t>(spec.channels.size() + 1)};  // key order is file order
    c.format = f.format;
    spec.channels.push_back(c);
  }
  test::TempFolder folder("every_type");
  ASSERT_TRUE(folder.ok());
  const std::string path = folder.path() + "/types.nkt";
  ASSERT_TRUE(test::WriteFile(path.c_str(), test::BuildNktFile(spec)));
  CGDataDoc doc;
  doc.NewDocument();
  ASSERT_EQ(doc.LoadDocument(Utf8ToUtf16(path).c_str()), 1);
  ASSERT_EQ(doc.GetSourceChannelCount(), static_cast<int>(std::size(formats)));
  const int k = spec.ValuesPerScan();
  for (int p = 0; p < static_cast<int>(std::size(formats)); ++p) {
    SCOPED_TRACE(testing::Message() << "format " << formats[p].format);
    const test::NktChannelSpec& c = spec.channels[static_cast<size_t>(p)];
    const CGKtDefaultChSetting* s = doc.GetSourceChannelSetting(p);
    ASSERT_EQ(s->GetDataType(), formats[p].type);
    const double factor = formats[p].type == 4 ? 1.0 : std::pow(10.0, -c.decimals);
    for (int scan = 0; scan < spec.data.scans; ++scan) {
      for (int t = 0; t < k; ++t) {
        double value = 0;
        int status = -1;
        if (k == 1)
          s->GetValueAtIndex(scan, value, status);
        else if (t == 0)
          s->GetMinAtIndex(scan, value, status);
        else
          s->GetMaxAtIndex(scan, value, status);
        if (formats[p].type == 0) {
          ASSERT_EQ(status, 3) << scan;  // a width no type has: no data
          continue;
        }
        const uint16_t word = test::NktSampleStatus(p, scan, t);
        if (test::ExpectedStatusCode(word) != 0) continue;  // the status tests judge these
        ASSERT_EQ(status, 0) << scan << " " << t;
        const uint64_t raw = test::NktSampleValue(c, p, scan, t);
        double want = 0;
        switch (formats[p].type) {
          case 1: want = static_cast<uint8_t>(raw); break;
          case 2: want = static_cast<int16_t>(raw); break;
          case 3: want = static_cast<int32_t>(raw); break;
          case 4: want = test::NktSampleFloat(p, scan, t); break;
          case 6: want = static_cast<double>(static_cast<int64_t>(raw)); break;
          case 7: want = (word & 0x8000) ? 1 : 0; break;
        }
        want *= factor;  // a two-state value too is scaled by the decimals
        ASSERT_EQ(value, want) << scan << " " << t;
      }
    }
  }
}

}  // namespace
}  // namespace ost
