// A data entry whose stored value width is not that of a storage type: the caller sizes its
// buffer by the storage type, so the reader hands out no values for it and writes nothing.
#include <gtest/gtest.h>

#include <vector>

#include "tests/fileaccess/nl/NlTestSupport.h"

namespace ost::test {
namespace {

TEST(NlValueWidths, AWidthOfNoStorageTypeGivesNoValues) {
  for (uint32_t format : {0x0Du, 0x03u, 0x10u, 0x0402u /* one byte a value under a 16-bit type */}) {
    NlFileSpec spec = RealisticNlFile(true, true);
    spec.dataChannels[0].format = format;
    int32_t r = -1;
    const auto reader = OpenNl(spec, &r);
    ASSERT_EQ(r, kFaOk) << format;
    // The channel whose data entry was changed.
    int32_t channel = -1;
    for (size_t i = 0; i < spec.channels.size(); ++i)
      if (spec.channels[i].key == spec.dataChannels[0].key) channel = static_cast<int32_t>(i);
    ASSERT_GE(channel, 0);
    std::vector<uint8_t> buffer(64, 0xEE);
    int32_t read = -7;
    EXPECT_EQ(reader->ReadChannelValues(channel, 0, 2, buffer.data(), &read), kFaNotSupported) << format;
    EXPECT_EQ(read, -7);
    EXPECT_EQ(buffer, std::vector<uint8_t>(64, 0xEE)) << format;
  }
}

}  // namespace
}  // namespace ost::test
