// The code mappings, checked against their tables.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "fileaccess/CodeMappings.h"

namespace ost {
namespace {

// One mapping with the outputs it must give. The std::function lets plain functions and lambdas
// share a table, and inputs that are not in listed must give fallback.
struct Table {
  const char* name;
  std::function<int32_t(int32_t)> map;
  std::map<int32_t, int32_t> listed;
  int32_t fallback;
};

// Each listed input gives its output; every other input from -300 to 300 gives the default.
TEST(CodeMappings, EveryTableAndItsDefault) {
  // Two entries work in a row: MapKtStorageType gives 1 to 5, which are exactly the inputs
  // StorageTypeValueWidth knows. Raw type 4 becomes 5, and 5 is 8 wide. The fallback differs by
  // mapping, 0 or -1 and once 2, so a new entry needs its own.
  const Table tables[] = {
      {"MapKtFileError", MapKtFileError,
       {{0, 0}, {2, 1}, {3, 2}, {4, 3}, {5, 4}, {6, 5}, {13, 5}, {7, 6}, {8, 7}, {9, 8}, {10, 9},
        {11, 10}, {12, 11}, {14, 18}, {15, 12}, {16, 13}, {17, 14}, {18, 21}, {19, 26}}, -1},
      {"MapKtError", MapKtError, {{0, 0}, {-9, 4}, {-8, 2}, {-7, 3}, {-4, 1}, {-2, 7}, {-1, 15}}, -1},
      {"MapKtStartStopCause", MapKtStartStopCause, {{0, 2}, {1, 8}, {2, 3}, {3, 4}, {-1, 1}}, 0},
      {"MapKtaStartStopCause", MapKtaStartStopCause, {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}}, 0},
      {"MapNktStartStopCause", MapNktStartStopCause,
       {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 7}, {7, 9}, {8, 11}}, 0},
      {"MapKtStartMode", MapKtStartMode, {{0, 1}, {1, 3}, {2, 2}, {3, 4}, {5, 5}}, 0},
      {"MapKtaStartMode", MapKtaStartMode, {{1, 1}, {2, 2}, {3, 3}, {4, 4}}, 0},
      {"MapNktStartMode", MapNktStartMode, {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 6}, {5, 7}, {6, 8}}, 0},
      {"MapKtStopMode", MapKtStopMode, {{0, 1}, {1, 3}, {2, 2}, {3, 5}, {4, 6}}, 0},
      {"MapKtaStopMode", MapKtaStopMode, {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 7}}, 0},
      {"MapNktStopMode", MapNktStopMode, {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 7}, {5, 8}, {6, 9}}, 0},
      {"MapKtStorageType", MapKtStorageType, {{0, 2}, {1, 3}, {2, 1}, {3, 4}, {4, 5}}, 0},
      {"StorageTypeValueWidth", StorageTypeValueWidth, {{1, 1}, {2, 2}, {3, 4}, {4, 4}, {5, 8}}, 0},
      {"MapKtChannelKind", MapKtChannelKind, {{0, 0}, {1, 1}, {2, 2}}, -1},
      {"MapNktChannelKind", MapNktChannelKind, {{1, 0}, {2, 1}, {3, 3}}, 2},
      {"MapKtScaleKind", MapKtScaleKind, {{0, 0}, {1, 1}, {3, 3}, {4, 4}, {5, 5}}, -1},
      {"MapKtaAlarmType", MapKtaAlarmType,
       {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 7}, {8, 8}}, -1},
      {"MapNktAlarmType", [](int32_t v) { return MapNktAlarmType(v); },
       {{0, 0}, {1, 1}, {2, 2}, {3, 5}, {4, 6}, {5, 7}, {6, 8}, {7, 3}, {8, 4}, {9, 9}, {10, 10}, {11, 11}}, -1},
      {"MapPlAlarmBit", MapPlAlarmBit, {{0, 1}, {1, 2}, {2, 4}, {3, 8}}, 0},
      {"MapKtaAlarmBit", MapKtaAlarmBit, {{1, 1}, {2, 2}, {4, 4}, {8, 8}, {15, 15}}, -1},
      {"MapNktAlarmBit", [](int32_t v) { return MapNktAlarmBit(v); }, {{0, 15}, {1, 1}, {2, 2}, {3, 4}, {4, 8}}, -1},
      {"MapKtpAlarmState", MapKtpAlarmState, {{0, 0}, {1, 1}, {2, 1}, {3, 1}}, -1},
      {"MapNktAlarmState", [](int32_t v) { return MapNktAlarmState(v); }, {{0, 2}, {1, 1}, {2, 3}}, -1},
      {"MapNktLotDigits", MapNktLotDigits, {{1, 4}, {2, 6}, {3, 8}}, 0},
      {"MapNktUserKind", [](int32_t v) { return MapNktUserKind(v); }, {{0, 1}, {1, 2}, {2, 4}}, 0},
      {"MapTwoValuedFlag", [](int32_t v) { return MapTwoValuedFlag(v); }, {{0, 0}, {1, 1}}, -1},
  };
  for (const auto& t : tables) {
    for (int32_t v = -300; v <= 300; ++v) {
      // The low-byte mappings see 256 + x as x.
      const bool lowByte = std::string(t.name).find("Nkt") != std::string::npos &&
                           (std::string(t.name).find("Alarm") != std::string::npos ||
                            std::string(t.name) == "MapNktUserKind");
      // MapNktUserKind(257) is looked up as 1 and must give 2, and -255 has the same low byte.
      // MapNktLotDigits(257) is looked up as 257 and must give 0.
      const int32_t key = lowByte ? (v & 0xFF) : v;
      auto it = t.listed.find(key);
      EXPECT_EQ(t.map(v), it == t.listed.end() ? t.fallback : it->second) << t.name << " " << v;
    }
  }
}

// These mappings pass a value through or reject it, so ranges replace the tables. The loop begins
// below zero and ends beyond the highest accepted value, 31, to cover both edges.
TEST(CodeMappings, RangesKeptUnchanged) {
  for (int32_t v = -5; v <= 40; ++v) {
    EXPECT_EQ(MapPlAlarmType(v), ((v >= 0 && v <= 8) || (v >= 21 && v <= 31)) ? v : -1);
    EXPECT_EQ(MapPlListAKind(v), (v == 0 || v == 1 || (v >= 21 && v <= 30)) ? v : -1);
    // Bit 8 is set in the input but not in the expected result, which shows that just the low byte
    // is looked at.
    EXPECT_EQ(MapNktControlType(static_cast<uint32_t>(v) | 0x100), (v >= 1 && v <= 25) ? v : 0);
    EXPECT_EQ(MapNktOperationKind(v), (v >= 1 && v <= 8) ? v : 0);
  }
  // 100 is accepted on its own, outside the range 1 to 8 checked above.
  EXPECT_EQ(MapNktOperationKind(100), 100);
  EXPECT_EQ(MapNktControlAction(22), 22);
  // The rejected value is 0xFFFF here, not 0 or -1 as in the neighbouring mappings.
  EXPECT_EQ(MapNktControlAction(23), 0xFFFF);
  EXPECT_EQ(MapNktGroupNumber(0), -1);
  EXPECT_EQ(MapNktGroupNumber(7), 7);
  EXPECT_EQ(MapNktGroupMask(0), -1);
  EXPECT_EQ(MapNktGroupMask(0x30), 0x30);
  EXPECT_EQ(MapTwoValuedFlag(0xFFFFFFFFu), -1);
}

TEST(CodeMappings, StatusWords) {
  // Both bits are set in 0x6000, and the result is 0; with bit 13 alone it is 5. Bits 8 to 12 come
  // into play when neither is set.
  EXPECT_EQ(MapNktStatusCode(0x6000), 0);  // bit 14 wins over bit 13
  EXPECT_EQ(MapNktStatusCode(0x2000), 5);
  EXPECT_EQ(MapNktStatusCode(0x0500), 8);
  // Keys are the five bits 8 to 12 as a number: 0x0500 has 5 there and gives 8. Combinations that
  // are not listed, such as 8, give 4.
  const std::map<int, int> byBits = {{0, 0}, {17, 0}, {1, 3}, {2, 1}, {3, 2}, {4, 7}, {5, 8},
                                     {6, 5}, {7, 6}, {16, 9}, {18, 10}};
  for (int bits = 0; bits < 32; ++bits) {
    auto it = byBits.find(bits);
    EXPECT_EQ(MapNktStatusCode(static_cast<uint16_t>(bits << 8)), it == byBits.end() ? 4 : it->second) << bits;
  }
  // Bit 7 adds 0x100 to the plain code: bits 8 to 12 hold 2, which is code 1, so the result is
  // 0x101 with the bit and 0x001 without.
  EXPECT_EQ(MapNktStatusCodeEx(0x0280), 0x101);
  EXPECT_EQ(MapNktStatusCodeEx(0x0200), 0x001);
  EXPECT_EQ(std::u16string(StatusCodeText(7)), u"BLACK OUT");
  EXPECT_EQ(std::u16string(StatusCodeText(10)), u"BURNOUT");
  // 10 is the highest code the mapping yields; the next number gives an empty text.
  EXPECT_EQ(std::u16string(StatusCodeText(11)), u"");
}

TEST(CodeMappings, FamilyFlags) {
  // Family byte 0x07 and bit 16 stay, the low 6 becomes 2, and bit 19 appears. The last check
  // shows that bit 19 is not copied from the input, as 0x00F80000 gives 0.
  EXPECT_EQ(ConvertKtFamilyFlags(0x07010006), 0x07090002u);
  EXPECT_EQ(ConvertKtFamilyFlags(0x11070000), 0x00070000u);  // family byte above 0x10 dropped
  EXPECT_EQ(ConvertKtFamilyFlags(0x000007F8), 0x000003FCu);  // bits 3-10 down by one
  // 0x10 is the highest family byte kept, next to the 0x11 that is dropped above. Bit 0 stays in
  // place.
  EXPECT_EQ(ConvertKtFamilyFlags(0x10000001), 0x10000001u);
  EXPECT_EQ(ConvertKtFamilyFlags(0x00F80000), 0u);
}

}  // namespace
}  // namespace ost
