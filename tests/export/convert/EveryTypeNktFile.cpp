/*
 * Takes a realistic file specification, swaps its channels for five that differ in value format
 * and decimals, and puts them all in one group. It then works out the engineering value of each
 * normal sample from the test support's sample functions and returns these beside the file's
 * bytes. A channel's index sets its key and the position its samples are computed from, so the
 * order of the channels ties the two together.
 */
#include "tests/export/convert/EveryTypeNktFile.h"

#include <cmath>

#include "fileaccess/blocks/nkt/NktDataBlocks.h"
#include "tests/fileaccess/nkt/NktTestSupport.h"
#include "tests/support/NktFileBuilder.h"

namespace ost::test {

std::vector<uint8_t> EveryTypeNktFile(std::vector<SEveryTypeSample>& normal) {
  NktFileSpec spec = RealisticNktFile(false, false);
  spec.alarms.reset();
  spec.data.kind = 0;
  const struct {
    uint32_t format;
    uint8_t decimals;
  } formats[] = {{2 | SNKTDataScan::kByteValuesBit, 0}, {2, 1}, {4, 2}, {4 | SNKTDataScan::kFloatBit, 3}, {8, 0}};
  // A copy, not a reference, because the channel list is cleared before the loop uses it.
  const NktChannelSpec base = spec.channels.front();
  NktGroupSpec group;
  group.info.number = 1;
  group.info.name = "Types";
  group.info.on = {1, 0, 0, 0};
  spec.channels.clear();
  for (const auto& f : formats) {
    NktChannelSpec c = base;
    c.key = {1, static_cast<uint16_t>(spec.channels.size() + 1)};  // key order is file order
    c.format = f.format;
    c.decimals = f.decimals;
    c.disp.displayFlag = 1;
    c.disp.logDisplay = 0;
    c.spanForm = 0;
    spec.channels.push_back(c);
    group.places.push_back(c.key);
  }
  spec.groups = std::vector<NktGroupSpec>{group};
  normal.clear();
  for (size_t p = 0; p < spec.channels.size(); ++p) {
    const NktChannelSpec& c = spec.channels[p];
    const int position = static_cast<int>(p);
    for (int scan = 0; scan < spec.data.scans; ++scan) {
      if (ExpectedStatusCode(NktSampleStatus(position, scan, 0)) != 0) continue;
      const uint64_t raw = NktSampleValue(c, position, scan, 0);
      double value = 0;
      // The flag bits are tested before the size, since a byte-value channel also carries size 2
      // and would otherwise be read as 16-bit.
      if (c.format & SNKTDataScan::kByteValuesBit)
        value = static_cast<uint8_t>(raw);
      else if (c.format & SNKTDataScan::kFloatBit)
        value = NktSampleFloat(position, scan, 0);
      else if ((c.format & 0xFF) == 2)
        value = static_cast<int16_t>(raw);
      else if ((c.format & 0xFF) == 4)
        value = static_cast<int32_t>(raw);
      else
        value = static_cast<double>(static_cast<int64_t>(raw));
      // A raw 123 with one decimal becomes 12.3; a float is already in engineering units.
      if (!(c.format & SNKTDataScan::kFloatBit)) value *= std::pow(10.0, -c.decimals);
      normal.push_back({position, scan, value, c.decimals});
    }
  }
  return BuildNktFile(spec);
}

}  // namespace ost::test
