// The code mappings of the NKT and NL files, checked against their tables.
#include <gtest/gtest.h>

#include <map>

#include "fileaccess/nkt/NktCodeMappings.h"
#include "tests/support/CodeTables.h"

namespace ost {
namespace {

// Each row gives a mapping, its input and output pairs and the code for any other input. That
// default is a code the row's own pairs do not give, so an unlisted input can be told from a
// listed one: MapNktChannelKind gives 0, 1 and 3 and falls back to 2.
TEST(NktCodeMappings, EveryTableAndItsDefault) {
  const test::CodeTable tables[] = {
      {"MapNktStartStopCause",
       MapNktStartStopCause,
       {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 7}, {7, 9}, {8, 11}},
       0},
      {"MapNktStartMode", MapNktStartMode, {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 6}, {5, 7}, {6, 8}}, 0},
      {"MapNktStopMode", MapNktStopMode, {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 7}, {5, 8}, {6, 9}}, 0},
      {"MapNktChannelKind", MapNktChannelKind, {{1, 0}, {2, 1}, {3, 3}}, 2},
      {"MapNktAlarmType",
       [](int32_t v) { return MapNktAlarmType(v); },
       {{0, 0}, {1, 1}, {2, 2}, {3, 5}, {4, 6}, {5, 7}, {6, 8}, {7, 3}, {8, 4}, {9, 9}, {10, 10}, {11, 11}},
       -1,
       true},
      {"MapNktAlarmBit",
       [](int32_t v) { return MapNktAlarmBit(v); },
       {{0, 15}, {1, 1}, {2, 2}, {3, 4}, {4, 8}},
       -1,
       true},
      {"MapNktAlarmState", [](int32_t v) { return MapNktAlarmState(v); }, {{0, 2}, {1, 1}, {2, 3}}, -1, true},
      {"MapNktLotDigits", MapNktLotDigits, {{1, 4}, {2, 6}, {3, 8}}, 0},
      {"MapNktUserKind", [](int32_t v) { return MapNktUserKind(v); }, {{0, 1}, {1, 2}, {2, 4}}, 0, true},
  };
  for (const auto& t : tables) test::ExpectCodeTable(t);
}

TEST(NktCodeMappings, RangesKeptUnchanged) {
  for (int32_t v = -5; v <= 40; ++v) {
    // Bit 8 is set in each input and must not reach the result: 25 goes in as 0x119 and comes back
    // as 25, while 26 goes in as 0x11A and gives 0.
    EXPECT_EQ(MapNktControlType(static_cast<uint32_t>(v) | 0x100), (v >= 1 && v <= 25) ? v : 0);
  }
  EXPECT_EQ(MapNktControlAction(22), 22);
  EXPECT_EQ(MapNktControlAction(23), 0xFFFF);
  EXPECT_EQ(MapNktGroupNumber(0), -1);
  EXPECT_EQ(MapNktGroupNumber(7), 7);
  EXPECT_EQ(MapNktGroupMask(0), -1);
  EXPECT_EQ(MapNktGroupMask(0x30), 0x30);
}

TEST(NktCodeMappings, StatusWords) {
  EXPECT_EQ(MapNktStatusCode(0x6000), 0);  // bit 14 wins over bit 13
  EXPECT_EQ(MapNktStatusCode(0x2000), 5);
  EXPECT_EQ(MapNktStatusCode(0x0500), 8);
  const std::map<int, int> byBits = {{0, 0}, {17, 0}, {1, 3}, {2, 1},  {3, 2},  {4, 7},
                                     {5, 8}, {6, 5},  {7, 6}, {16, 9}, {18, 10}};
  for (int bits = 0; bits < 32; ++bits) {
    auto it = byBits.find(bits);
    // The shift puts the five bits into bits 8 to 12 and leaves bits 13 and 14 clear, so the map
    // alone decides. A pattern that is not in it, such as 8, gives 4.
    EXPECT_EQ(MapNktStatusCode(static_cast<uint16_t>(bits << 8)), it == byBits.end() ? 4 : it->second) << bits;
  }
  // Bits 8 to 12 hold 2, which gives code 1, and bit 7 moves up to 0x100.
  EXPECT_EQ(MapNktStatusCodeEx(0x0280), 0x101);
  EXPECT_EQ(MapNktStatusCodeEx(0x0200), 0x001);
  // Every word, through the table, gives the rule's code: the low byte and bit 15 never
  // change it, and the Ex form adds bit 7 alone.
  const auto rule = [&](uint16_t w) {
    if (w & 0x4000) return 0;
    if (w & 0x2000) return 5;
    auto it = byBits.find((w >> 8) & 0x1F);
    return it == byBits.end() ? 4 : it->second;
  };
  int wrong = 0;
  // The counter is wider than the word, because a 16-bit one would wrap after 0xFFFF and the loop
  // would not end.
  for (uint32_t w = 0; w <= 0xFFFF; ++w) {
    const auto word = static_cast<uint16_t>(w);
    if (MapNktStatusCode(word) != rule(word) || MapNktStatusCodeEx(word) != (rule(word) | ((word & 0x80) << 1)))
      ++wrong;
  }
  EXPECT_EQ(wrong, 0);
}

}  // namespace
}  // namespace ost
