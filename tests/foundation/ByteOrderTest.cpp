#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "foundation/ByteOrder.h"

namespace ost {
namespace {

TEST(ByteOrder, Ntoh64ReadsBigEndianAndHtonWritesIt) {
  std::array<uint8_t, 8> b = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08};
  Ntoh64InPlace(b.data());
  EXPECT_EQ(LoadLE64(b.data()), 0x0102030405060708u);
  Hton64InPlace(b.data());
  EXPECT_EQ(b, (std::array<uint8_t, 8>{0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08}));
}

TEST(ByteOrder, ShortHeaderConvertsOne32AndTwo16BitFields) {
  std::array<uint8_t, 8> b = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88};
  NtohShortHeaderInPlace(b.data());
  EXPECT_EQ(LoadLE32(b.data()), 0x11223344u);
  EXPECT_EQ(LoadLE16(b.data() + 4), 0x5566u);
  EXPECT_EQ(LoadLE16(b.data() + 6), 0x7788u);
  HtonShortHeaderInPlace(b.data());
  EXPECT_EQ(b, (std::array<uint8_t, 8>{0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88}));
}

TEST(ByteOrder, ReverseBytes) {
  struct Case {
    std::vector<uint8_t> in, out;
  };
  const Case cases[] = {
      {{}, {}},
      {{7}, {7}},
      {{1, 2}, {2, 1}},
      {{1, 2, 3}, {3, 2, 1}},
      {{1, 2, 3, 4, 5, 6, 7, 8}, {8, 7, 6, 5, 4, 3, 2, 1}},
  };
  for (const auto& c : cases) {
    auto b = c.in;
    ReverseBytes(b.data(), b.size());
    EXPECT_EQ(b, c.out) << "size " << c.in.size();
  }
}

}  // namespace
}  // namespace ost
