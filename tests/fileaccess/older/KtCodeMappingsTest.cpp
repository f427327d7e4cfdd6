// The code mappings of the older recorder formats, checked against their tables.
#include <gtest/gtest.h>

#include "fileaccess/older/KtCodeMappings.h"
#include "tests/support/CodeTables.h"

namespace ost {
namespace {

// An entry holds a name, the function, pairs of input and expected code, and the default. Where 0
// is itself a mapped result the default is -1, so an unknown code can be told from a known one;
// the tables that default to 0 have no 0 among their results.
TEST(KtCodeMappings, EveryTableAndItsDefault) {
  const test::CodeTable tables[] = {
      {"MapKtFileError",
       MapKtFileError,
       {{0, 0},
        {2, 1},
        {3, 2},
        {4, 3},
        {5, 4},
        {6, 5},
        {13, 5},
        {7, 6},
        {8, 7},
        {9, 8},
        {10, 9},
        {11, 10},
        {12, 11},
        {14, 18},
        {15, 12},
        {16, 13},
        {17, 14},
        {18, 21},
        {19, 26}},
       -1},
      {"MapKtError", MapKtError, {{0, 0}, {-9, 4}, {-8, 2}, {-7, 3}, {-4, 1}, {-2, 7}, {-1, 15}}, -1},
      {"MapKtStartStopCause", MapKtStartStopCause, {{0, 2}, {1, 8}, {2, 3}, {3, 4}, {-1, 1}}, 0},
      {"MapKtaStartStopCause", MapKtaStartStopCause, {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}}, 0},
      {"MapKtStartMode", MapKtStartMode, {{0, 1}, {1, 3}, {2, 2}, {3, 4}, {5, 5}}, 0},
      {"MapKtaStartMode", MapKtaStartMode, {{1, 1}, {2, 2}, {3, 3}, {4, 4}}, 0},
      {"MapKtStopMode", MapKtStopMode, {{0, 1}, {1, 3}, {2, 2}, {3, 5}, {4, 6}}, 0},
      {"MapKtaStopMode", MapKtaStopMode, {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 7}}, 0},
      {"MapKtStorageType", MapKtStorageType, {{0, 2}, {1, 3}, {2, 1}, {3, 4}, {4, 5}}, 0},
      {"StorageTypeValueWidth", StorageTypeValueWidth, {{1, 1}, {2, 2}, {3, 4}, {4, 4}, {5, 8}}, 0},
      {"MapKtChannelKind", MapKtChannelKind, {{0, 0}, {1, 1}, {2, 2}}, -1},
      {"MapKtScaleKind", MapKtScaleKind, {{0, 0}, {1, 1}, {3, 3}, {4, 4}, {5, 5}}, -1},
      {"MapKtaAlarmType",
       MapKtaAlarmType,
       {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 7}, {8, 8}},
       -1},
      {"MapPlAlarmBit", MapPlAlarmBit, {{0, 1}, {1, 2}, {2, 4}, {3, 8}}, 0},
      {"MapKtaAlarmBit", MapKtaAlarmBit, {{1, 1}, {2, 2}, {4, 4}, {8, 8}, {15, 15}}, -1},
      {"MapKtpAlarmState", MapKtpAlarmState, {{0, 0}, {1, 1}, {2, 1}, {3, 1}}, -1},
  };
  for (const auto& t : tables) test::ExpectCodeTable(t);
}

TEST(KtCodeMappings, RangesKeptUnchanged) {
  // The walk from -5 to 40 steps over both edges of each kept range. The two functions part at 2
  // to 8 and at 31: MapPlAlarmType(31) is 31, MapPlListAKind(31) is -1.
  for (int32_t v = -5; v <= 40; ++v) {
    EXPECT_EQ(MapPlAlarmType(v), ((v >= 0 && v <= 8) || (v >= 21 && v <= 31)) ? v : -1);
    EXPECT_EQ(MapPlListAKind(v), (v == 0 || v == 1 || (v >= 21 && v <= 30)) ? v : -1);
  }
}

TEST(KtCodeMappings, FamilyFlags) {
  // The family byte 0x07 and bit 16 stay, while the low bits 1 and 2 come out as bit 1 and bit 19.
  EXPECT_EQ(ConvertKtFamilyFlags(0x07010006), 0x07090002u);
  EXPECT_EQ(ConvertKtFamilyFlags(0x11070000), 0x00070000u);  // family byte above 0x10 dropped
  EXPECT_EQ(ConvertKtFamilyFlags(0x000007F8), 0x000003FCu);  // bits 3-10 down by one
  // 0x10 is the highest family byte kept; one more, as above, is dropped.
  EXPECT_EQ(ConvertKtFamilyFlags(0x10000001), 0x10000001u);
  // Input bits 19 to 23 are not carried over, so the bit 19 of the first result does not come from
  // a bit 19 given.
  EXPECT_EQ(ConvertKtFamilyFlags(0x00F80000), 0u);
}

}  // namespace
}  // namespace ost
