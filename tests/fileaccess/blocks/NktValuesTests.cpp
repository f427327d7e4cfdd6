#include <gtest/gtest.h>

#include "fileaccess/blocks/NktValues.h"
#include "foundation/ByteOrder.h"
#include "foundation/ByteView.h"

namespace ost {
namespace {

TEST(NktValues, GuidSwapsItsNumbersAndKeepsItsBytes) {
  uint8_t raw[16];
  StoreBE32(raw, 0x11223344u);
  StoreBE16(raw + 4, 0x5566);
  StoreBE16(raw + 6, 0x7788);
  for (int i = 0; i < 8; ++i) raw[8 + i] = static_cast<uint8_t>(0xA0 + i);
  NtohNktGuid(raw);
  const SNKTGuid g = LoadNktGuid(raw);
  EXPECT_EQ(g.data1, 0x11223344u);
  EXPECT_EQ(g.data2, 0x5566);
  EXPECT_EQ(g.data3, 0x7788);
  EXPECT_EQ(g.data4[0], 0xA0);
  EXPECT_EQ(g.data4[7], 0xA7);
  uint8_t back[16];
  StoreNktGuid(back, g);
  HtonNktGuid(back);
  EXPECT_EQ(LoadBE32(back), 0x11223344u);
  EXPECT_EQ(back[15], 0xA7);
  SNKTGuid other = g;
  EXPECT_EQ(other, g);
  other.data4[3] ^= 1;
  EXPECT_FALSE(other == g);
}

TEST(NktValues, ChannelKeyAsOneValueHasTheNumberInTheHighHalf) {
  uint8_t raw[4];
  StoreBE16(raw, 2);
  StoreBE16(raw + 2, 17);
  NtohNktChannelKey(raw);
  const SNKTChannelKey k = LoadNktChannelKey(raw);
  EXPECT_EQ(k.kind, 2);
  EXPECT_EQ(k.number, 17);
  EXPECT_EQ(NktChannelKeyValue(k), LoadLE32(raw));
  EXPECT_EQ(NktChannelKeyValue(k), 0x00110002u);
  EXPECT_EQ(NktChannelKeyFromValue(0x00110002u), k);
  EXPECT_TRUE(NktChannelKeyLess({1, 0xFFFF}, {2, 0}));
  EXPECT_TRUE(NktChannelKeyLess({2, 1}, {2, 0x8000}));
  EXPECT_FALSE(NktChannelKeyLess({2, 1}, {2, 1}));
}

TEST(NktValues, ColorAndPositionRoundTrip) {
  uint8_t raw[4];
  StoreBE32(raw, 0xFF804000u);
  NtohNktColor(raw);
  EXPECT_EQ(NktColorToColorref(LoadNktColor(raw).value), 0x004080FFu);
  uint8_t pos[12];
  StoreNktDataPos(pos, SNKTDataPos{1, -5});
  EXPECT_EQ(LoadNktDataPos(pos).dataKind, 1);
  EXPECT_EQ(LoadNktDataPos(pos).dataNumber, -5);
  EXPECT_TRUE(NktTimeLess({1, 2, 3}, {1, 2, 4}));
  EXPECT_FALSE(NktTimeLess({1, 2, 3}, {1, 2, 3}));
  EXPECT_TRUE(NktTimeLess({0, 999, 999}, {1, 0, 0}));
}

TEST(NktValues, FieldSwapsStayInsideTheGivenSize) {
  ByteWriter w(true);
  w.u16(0x0102).u32(0x03040506).u64(0x0708090A0B0C0D0Eull).u16(0xAABB);
  std::vector<uint8_t> body = w.take();
  const SNktField fields[] = {{0, ENktField::k16},
                              {2, ENktField::k32},
                              {6, ENktField::k64},
                              {14, ENktField::k32},
                              {0xFFFFFFFEu, ENktField::kTime}};
  const std::vector<uint8_t> asStored = body;
  SwapNktFields(body.data(), body.size(), fields);
  EXPECT_EQ(LoadLE16(&body[0]), 0x0102);
  EXPECT_EQ(LoadLE32(&body[2]), 0x03040506u);
  EXPECT_EQ(LoadLE64(&body[6]), 0x0708090A0B0C0D0Eull);
  // The 4-byte field at 14 runs past the 16 bytes and is not touched.
  EXPECT_EQ(LoadBE16(&body[14]), 0xAABB);
  SwapNktFields(body.data(), body.size(), fields);
  EXPECT_EQ(body, asStored);
}

}  // namespace
}  // namespace ost
