// The conversion tables and the converter: the rows and their selection, the exact bytes that
// chosen layouts convert, the round trip of every row and record, and refusals of layouts that
// reach past the message.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "dataserver/MessageConversion.h"
#include "foundation/ByteOrder.h"
#include "foundation/MessageFrame.h"
#include "tests/support/DataServerMessageGen.h"

namespace ost {
namespace {

using test::GeneratedImage;

// A unit the conversion is expected to reverse: `width` bytes (16: a GUID's three fields),
// `count` of them one after another.
struct Unit {
  size_t offset;
  unsigned width;
  size_t count = 1;
};

void SwapExpected(std::vector<uint8_t>& bytes, const Unit& u) {
  for (size_t i = 0; i < u.count; ++i) {
    uint8_t* p = bytes.data() + u.offset + i * u.width;
    if (u.width == 16) {
      std::reverse(p, p + 4);
      std::reverse(p + 4, p + 6);
      std::reverse(p + 6, p + 8);
    } else {
      std::reverse(p, p + u.width);
    }
  }
}

const std::vector<Unit> kRequestHeaderUnits = {{0, 8}, {8, 4, 3}};
const std::vector<Unit> kReplyHeaderUnits = {{0, 8}, {8, 4, 6}};

// True when `after` is `before` with exactly the given units reversed and every other byte
// untouched.
::testing::AssertionResult ConvertsExactly(const std::vector<uint8_t>& before, const std::vector<uint8_t>& after,
                                           const std::vector<Unit>& units) {
  std::vector<uint8_t> expected = before;
  for (const Unit& u : units) SwapExpected(expected, u);
  if (expected.size() != after.size()) return ::testing::AssertionFailure() << "size differs";
  for (size_t i = 0; i < expected.size(); ++i) {
    if (expected[i] != after[i]) {
      return ::testing::AssertionFailure()
             << "byte " << i << " is " << int(after[i]) << ", expected " << int(expected[i])
             << (before[i] == after[i] ? " (left as it was)" : " (changed)");
    }
  }
  return ::testing::AssertionSuccess();
}

// A pattern in which every 2-, 4- and 8-byte unit changes when it is reversed.
std::vector<uint8_t> Pattern(size_t size) {
  std::vector<uint8_t> v(size);
  for (size_t i = 0; i < size; ++i) v[i] = static_cast<uint8_t>(i * 7 + 1);
  return v;
}

// A value put into the input image in the order it has there.
struct Put {
  size_t offset;
  unsigned width;
  uint64_t value;
};

void Apply(std::vector<uint8_t>& image, const std::vector<Put>& puts, bool bigEndian) {
  for (const Put& p : puts) {
    uint8_t* at = image.data() + p.offset;
    switch (p.width) {
      case 1: *at = static_cast<uint8_t>(p.value); break;
      case 2: Store16(at, static_cast<uint16_t>(p.value), bigEndian); break;
      case 4: Store32(at, static_cast<uint32_t>(p.value), bigEndian); break;
      default: Store64(at, p.value, bigEndian); break;
    }
  }
}

std::vector<Unit> Join(std::vector<Unit> a, const std::vector<Unit>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// --- the tables ----------------------------------------------------------------------------

TEST(ConversionTables, HoldTheRowsOfTheProtocol) {
  std::set<uint32_t> requestIds, responseIds;
  for (const auto& r : RequestToNetworkTable.rows) requestIds.insert(r.messageId);
  for (const auto& r : ResponseToHostTable.rows) responseIds.insert(r.messageId);
  EXPECT_EQ(RequestToNetworkTable.rows.size(), 187u);
  EXPECT_EQ(ResponseToHostTable.rows.size(), 196u);
  EXPECT_EQ(requestIds.size(), 154u);
  EXPECT_EQ(responseIds.size(), 154u);
  // Twins list the same rows in the same order.
  EXPECT_EQ(RequestToHostTable.rows.data(), RequestToNetworkTable.rows.data());
  EXPECT_EQ(ResponseToNetworkTable.rows.data(), ResponseToHostTable.rows.data());
  // Every response id is a request id plus 0x10000, but for 0x1032A; 0x0A10 has no answer.
  std::set<uint32_t> answered;
  for (uint32_t id : responseIds) {
    EXPECT_EQ(id & 0xFFFF0000u, 0x10000u) << std::hex << id;
    if (id != 0x1032A) {
      EXPECT_TRUE(requestIds.count(id - 0x10000)) << std::hex << id;
    }
    answered.insert(id - 0x10000);
  }
  for (uint32_t id : requestIds) {
    if (id != 0x0A10) {
      EXPECT_TRUE(answered.count(id)) << std::hex << id;
    }
  }
  EXPECT_FALSE(answered.count(0x0A10));
  // Within one id the minimum versions ascend and every version is one the tables know.
  for (const auto* table : {&RequestToNetworkTable, &ResponseToHostTable}) {
    std::map<uint32_t, uint32_t> last;
    for (const auto& r : table->rows) {
      EXPECT_TRUE(std::count(std::begin(kDSVersions), std::end(kDSVersions), r.minimumVersion));
      if (last.count(r.messageId)) {
        EXPECT_LT(last[r.messageId], r.minimumVersion);
      }
      last[r.messageId] = r.minimumVersion;
    }
  }
}

TEST(ConversionTables, SelectTheNewestLayoutThatTheVersionCovers) {
  struct Case {
    const SDSConvertTable* table;
    uint32_t id, version, row;  // row: the minimum version expected, 0 for none
  } cases[] = {
      {&RequestToNetworkTable, 0x0201, kDSVersion50, kDSVersion30},
      {&RequestToNetworkTable, 0x0201, kDSVersion42, kDSVersion30},
      {&RequestToNetworkTable, 0x0201, kDSVersion51, kDSVersion51},
      {&RequestToNetworkTable, 0x0201, kDSVersion90, kDSVersion51},
      {&RequestToNetworkTable, 0x0201, 0x02000000, 0},
      {&RequestToNetworkTable, 0x0B01, kDSVersion50, 0},
      {&ResponseToHostTable, 0x10504, kDSVersion42, kDSVersion30},
      {&ResponseToHostTable, 0x10504, kDSVersion51, kDSVersion50},
      {&ResponseToHostTable, 0x10504, kDSVersion90, kDSVersion50},
      {&RequestToHostTable, 0x0310, kDSVersion80, kDSVersion60},
      {&RequestToHostTable, 0x0310, kDSVersion90, kDSVersion90},
      {&RequestToNetworkTable, 0x0507, kDSVersion50, 0},
      {&RequestToNetworkTable, 0x0A21, kDSVersion60, 0},
      {&ResponseToNetworkTable, 0x10A10, kDSVersion90, 0},
      {&ResponseToNetworkTable, 0x1032A, kDSVersion90, kDSVersion51},
  };
  for (const Case& c : cases) {
    const SDSConvertEntry* e = SelectConvertEntry(*c.table, c.id, c.version);
    EXPECT_EQ(e ? e->minimumVersion : 0u, c.row) << std::hex << c.id << " at " << c.version;
    if (e) {
      EXPECT_EQ(e->messageId, c.id);
    }
  }
}

// --- exact byte images ---------------------------------------------------------------------

struct ImageCase {
  const char* name;
  uint32_t id;  // a message row; 0 with `record` for a named record
  uint32_t version;
  const char* record;
  ConvertDirection direction;
  size_t size;  // the limit; the image is this long
  std::vector<Put> puts;
  std::vector<Unit> units;  // besides the header of a message
  ConvertResult result = ConvertResult::kConverted;
  bool header = true;  // the row converts its header
  std::vector<int64_t> args = {};
};

void RunImageCase(const ImageCase& c) {
  SCOPED_TRACE(c.name);
  const bool toHost = c.direction == ConvertDirection::kToHost;
  std::vector<uint8_t> input = Pattern(c.size);
  std::vector<Unit> units = c.units;
  if (!c.record) {
    const bool response = c.id >= 0x10000;
    std::vector<Put> head = response ? std::vector<Put>{{12, 4, c.version}, {20, 4, c.id}}
                                     : std::vector<Put>{{8, 4, c.version}, {16, 4, c.id}};
    Apply(input, head, toHost);
    if (c.header && c.result == ConvertResult::kConverted)
      units = Join(response ? kReplyHeaderUnits : kRequestHeaderUnits, units);
  }
  Apply(input, c.puts, toHost);
  std::vector<uint8_t> output = input;
  ConvertResult r;
  if (c.record) {
    const int rec = FindLayoutRecord(c.record);
    ASSERT_GE(rec, 0) << c.record;
    r = ConvertLayout(rec, c.direction, output.data(), output.size(), c.args);
  } else {
    const bool response = c.id >= 0x10000;
    const SDSConvertTable& t = response ? (toHost ? ResponseToHostTable : ResponseToNetworkTable)
                                        : (toHost ? RequestToHostTable : RequestToNetworkTable);
    r = ConvertMessage(t, output.data(), output.size());
  }
  ASSERT_EQ(r, c.result);
  if (r == ConvertResult::kRefused) return;
  EXPECT_TRUE(ConvertsExactly(input, output, units));
}

constexpr auto kToNet = ConvertDirection::kToNetwork;
constexpr auto kToHost = ConvertDirection::kToHost;

const std::vector<Unit> kLoginTexts = {{24, 2, 256}, {536, 2, 72}, {696, 2, 24}};

std::vector<Unit> FileInfoUnits(size_t base, bool later) {
  std::vector<Unit> u = {{base + 0, 2, 256}, {base + 512, 4},    {base + 520, 8}, {base + 528, 16},
                         {base + 544, 8},    {base + 552, 8},    {base + 560, 4}, {base + 564, 4},
                         {base + 568, 8},    {base + 576, 4, 2}, {base + 584, 8}, {base + 592, 4, 2}};
  size_t pairs = base + 600;
  if (later) {
    u.push_back({base + 616, 16});
    u.push_back({base + 632, 16});
    pairs = base + 648;
  }
  for (size_t k = 0; k < 8; ++k) {
    u.push_back({pairs + 208 * k, 2, 24});
    u.push_back({pairs + 208 * k + 48, 2, 80});
  }
  return u;
}

TEST(Conversion, ClientMessagesConvertExactlyTheirRowsFields) {
  std::vector<ImageCase> cases = {
      // The login below 5.1 leaves its 64-bit login number and its identifier as built.
      {"0201 at 5.0", 0x0201, kDSVersion50, nullptr, kToNet, 752, {}, kLoginTexts},
      {"0201 at 3.0", 0x0201, kDSVersion30, nullptr, kToNet, 752, {}, kLoginTexts},
      {"0201 at 5.1", 0x0201, kDSVersion51, nullptr, kToNet, 752, {}, Join(kLoginTexts, {{744, 8}})},
      {"0201 at 9.0", 0x0201, kDSVersion90, nullptr, kToNet, 752, {}, Join(kLoginTexts, {{744, 8}})},
      {"0201 at 2.0 has no row", 0x0201, 0x02000000, nullptr, kToNet, 752, {}, {}, ConvertResult::kNoRow},
      {"0x0B01 is in no table", 0x0B01, kDSVersion50, nullptr, kToNet, 64, {}, {}, ConvertResult::kNoRow},
      {"0x10B01 stays as received", 0x10B01, kDSVersion50, nullptr, kToHost, 64, {}, {}, ConvertResult::kNoRow},
      {"10001", 0x10001, kDSVersion30, nullptr, kToHost, 48, {}, {}},
      {"10101 of 3.0 answering a 4.0 request",
       0x10101,
       kDSVersion30,
       nullptr,
       kToHost,
       700,
       {},
       {{32, 2, 32}, {96, 4}, {104, 2, 24}, {152, 2, 256}, {664, 4}}},
      {"0502 converted over 56", 0x0502, kDSVersion30, nullptr, kToNet, 56, {}, {{24, 16}, {40, 16}}},
      {"0502 in 24 bytes", 0x0502, kDSVersion30, nullptr, kToNet, 24, {}, {}, ConvertResult::kRefused},
      // The file name at 24 and the positions at 536 and 544 do not line up with the row's
      // layout; the row is applied as it stands.
      {"0505", 0x0505, kDSVersion30, nullptr, kToNet, 592, {}, {{24, 16}, {40, 16}, {56, 2, 260}, {576, 8}, {584, 8}}},
      {"10505 leaves the chunk", 0x10505, kDSVersion30, nullptr, kToHost, 48 + 100, {}, {{32, 8}, {40, 8}}},
      {"0503 header only", 0x0503, kDSVersion90, nullptr, kToNet, 32, {}, {}},
      {"0A23 header only", 0x0A23, kDSVersion70, nullptr, kToNet, 568, {}, {}},
      {"0A21 leaves the logging numbers",
       0x0A21,
       kDSVersion70,
       nullptr,
       kToNet,
       80,
       {},
       {{24, 16}, {48, 16}, {64, 16}}},
      {"10A21 leaves the availability", 0x10A21, kDSVersion90, nullptr, kToHost, 568, {}, {{40, 8}, {48, 2, 260}}},
      {"050D", 0x050D, kDSVersion51, nullptr, kToNet, 568 + 10, {}, {{24, 2, 260}, {544, 8}, {552, 8}}},
      {"0504", 0x0504, kDSVersion30, nullptr, kToNet, 524352, {}, {{24, 16}, {40, 4}, {48, 2, 262144}}},
      {"10504 of 4.2: 2,264-byte records",
       0x10504,
       kDSVersion42,
       nullptr,
       kToHost,
       40 + 2 * 2264,
       {{32, 4, 2}},
       Join(Join({{32, 4}}, FileInfoUnits(40, false)), FileInfoUnits(40 + 2264, false))},
      {"10504 of 5.0: 2,312-byte records",
       0x10504,
       kDSVersion50,
       nullptr,
       kToHost,
       40 + 2 * 2312,
       {{32, 4, 2}},
       Join(Join({{32, 4}}, FileInfoUnits(40, true)), FileInfoUnits(40 + 2312, true))},
      {"10504 count 0", 0x10504, kDSVersion90, nullptr, kToHost, 40 + 2312, {{32, 4, 0}}, {{32, 4}}},
      {"10504 count -1", 0x10504, kDSVersion90, nullptr, kToHost, 40 + 2312, {{32, 4, 0xFFFFFFFF}}, {{32, 4}}},
      {"10A22", 0x10A22, kDSVersion70, nullptr, kToHost, 32 + 2312, {}, FileInfoUnits(32, true)},
  };
  for (const ImageCase& c : cases) RunImageCase(c);
}

TEST(Conversion, CountsSizesOffsetsAndKindsSteerTheWalk) {
  // Records of the 0x031A answer (6.0 layout) with their sizes and a text-table offset at the
  // size, which is not followed.
  auto record031A = [](size_t at) {
    return std::vector<Unit>{{at, 4}, {at + 4, 4}, {at + 8, 4}, {at + 16, 8, 4}, {at + 48, 16}, {at + 72, 8}};
  };
  std::vector<ImageCase> cases = {
      {"1031A of 5.1: two GUIDs and two chained records",
       0x1031A,
       kDSVersion51,
       nullptr,
       kToHost,
       72 + 120 + 96,
       {{32, 4, 2},
        {36, 4, 72},
        {72, 4, 120},
        {76, 4, 120},
        {72 + 64, 1, 0},
        {192, 4, 96},
        {196, 4, 96},
        {192 + 64, 1, 0}},
       Join(Join({{32, 4}, {36, 4}, {40, 16}, {56, 16}}, record031A(72)), record031A(192))},
      {"10401 with no entry", 0x10401, kDSVersion30, nullptr, kToHost, 100, {{36, 4, 0}}, {{32, 4}, {36, 4}}},
      {"10401 of 3.0 leaves +4 of each entry",
       0x10401,
       kDSVersion30,
       nullptr,
       kToHost,
       40 + 72 + 20,
       {{36, 4, 1}, {40, 4, 72}, {52, 4, 1}},
       {{32, 4}, {36, 4}, {40, 4}, {48, 4}, {52, 4}, {56, 8}, {64, 4, 2}, {72, 4}, {76, 4}, {80, 8, 4}}},
      {"10401 of 4.1 converts +4",
       0x10401,
       kDSVersion41,
       nullptr,
       kToHost,
       40 + 72 + 20,
       {{36, 4, 1}, {40, 4, 72}, {52, 4, 1}},
       {{32, 4}, {36, 4}, {40, 4}, {44, 4}, {48, 4}, {52, 4}, {56, 8}, {64, 4, 2}, {72, 4}, {76, 4}, {80, 8, 4}}},
      {"030A with three GUIDs",
       0x030A,
       kDSVersion30,
       nullptr,
       kToNet,
       100,
       {{24, 4, 3}},
       {{24, 4}, {32, 16}, {48, 16}, {64, 16}}},
      {"0310 at 8.0 converts nothing",
       0x0310,
       kDSVersion80,
       nullptr,
       kToNet,
       3000,
       {},
       {},
       ConvertResult::kConverted,
       false},
      {"10701: last 12, first 10 gives three entries",
       0x10701,
       kDSVersion30,
       nullptr,
       kToHost,
       48 + 3 * 728,
       {{32, 8, 10}, {40, 8, 12}, {48, 4, 0x30013}, {48 + 728, 4, 0x3000F}, {48 + 1456, 4, 0x30013}},
       {{32, 8},
        {40, 8},
        {48, 4},
        {56, 8},
        {64, 4, 2},
        {72, 4},
        {76, 2, 2},
        {88, 2, 24},
        {136, 4},
        {1504, 4},
        {1512, 8},
        {1520, 4, 2},
        {1528, 4},
        {1532, 2, 2},
        {1544, 2, 24},
        {1592, 4}}},
      {"10701: last below first gives none",
       0x10701,
       kDSVersion40,
       nullptr,
       kToHost,
       48 + 728,
       {{32, 8, 12}, {40, 8, 10}, {48, 4, 0x30013}},
       {{32, 8}, {40, 8}}},
      {"1060B: entries owning 1 and 2 records",
       0x1060B,
       kDSVersion50,
       nullptr,
       kToHost,
       200 + 3 * 264,
       {{32, 4, 2}, {36, 4, 200}, {56, 4, 1}, {80, 4, 2}},
       {{32, 4},     {36, 4},      {40, 16},     {56, 4},      {60, 4},      {64, 16},     {80, 4},
        {84, 4},     {200, 4, 2},  {208, 2, 3},  {216, 2, 16}, {248, 2, 24}, {296, 2, 40}, {424, 2, 4},
        {464, 4, 2}, {472, 2, 3},  {480, 2, 16}, {512, 2, 24}, {560, 2, 40}, {688, 2, 4},  {728, 4, 2},
        {736, 2, 3}, {744, 2, 16}, {776, 2, 24}, {824, 2, 40}, {952, 2, 4}}},
      {"10A54", 0x10A54, kDSVersion90, nullptr, kToHost, 548, {}, {{544, 4}}},
      {"10A44 with no entry", 0x10A44, kDSVersion90, nullptr, kToHost, 40 + 24, {{32, 4, 0}}, {{32, 4}}},
      {"0607 takes its count from inside its first record",
       0x0607,
       kDSVersion50,
       nullptr,
       kToNet,
       1312 + 2 * 264,
       {{128, 4, 2}},
       {{24, 16},     {40, 4},      {44, 4},       {48, 2, 32},   {112, 8},      {120, 8},      {128, 4},
        {132, 2, 5},  {1312, 4, 2}, {1320, 2, 3},  {1328, 2, 16}, {1360, 2, 24}, {1408, 2, 40}, {1536, 2, 4},
        {1576, 4, 2}, {1584, 2, 3}, {1592, 2, 16}, {1624, 2, 24}, {1672, 2, 40}, {1800, 2, 4}}},
      // The 5.2 form of 0x0905: twenty entries, each as long as its kind.
      {"0905 of 5.2: a kind-2 entry moves the next to 64 + 1,712",
       0x0905,
       kDSVersion52,
       nullptr,
       kToNet,
       64 + 1712 + 136 + 8,
       {{64, 4, 2},
        {64 + 136, 4, 7},
        {1272, 4, 9},
        {1400, 4, 9},
        {1528, 4, 9},
        {1656, 4, 9},
        {64 + 1712, 4, 0},
        {64 + 1712 + 136, 4, 99}},
       {{24, 16},      {40, 16},     {56, 4},       {64, 4},        {72, 2, 64},
        {232, 2, 256}, {744, 2},     {752, 2, 256}, {1264, 4},      {1312, 8},
        {1320, 2, 2},  {1336, 4, 2}, {1344, 2},     {1352, 4, 2},   {1360, 2},
        {1364, 2, 2},  {1368, 4, 2}, {1376, 2, 6},  {1392, 4},      {1440, 8},
        {1448, 2, 2},  {1464, 4, 2}, {1472, 2},     {1480, 4, 2},   {1488, 2},
        {1492, 2, 2},  {1496, 4, 2}, {1504, 2, 6},  {1520, 4},      {1568, 8},
        {1576, 2, 2},  {1592, 4, 2}, {1600, 2},     {1608, 4, 2},   {1616, 2},
        {1620, 2, 2},  {1624, 4, 2}, {1632, 2, 6},  {1648, 4},      {1696, 8},
        {1704, 2, 2},  {1720, 4, 2}, {1728, 2},     {1736, 4, 2},   {1744, 2},
        {1748, 2, 2},  {1752, 4, 2}, {1760, 2, 6},  {64 + 1712, 4}, {64 + 1712 + 8, 2, 64}}},
  };
  for (const ImageCase& c : cases) RunImageCase(c);
}

TEST(Conversion, NestedRecordsFollowTheirRules) {
  std::vector<ImageCase> cases = {
      {"typed value of kind 7 stays", 0, 0, "SDSTypedValue", kToHost, 32, {{0, 4, 7}}, {}},
      {"typed value of kind 0 stays", 0, 0, "SDSTypedValue", kToHost, 32, {{0, 4, 0}}, {}},
      {"typed value of kind 1", 0, 0, "SDSTypedValue", kToHost, 32, {{0, 4, 1}}, {{0, 4}, {4, 4}, {14, 2}}},
      {"typed value of kind 6", 0, 0, "SDSTypedValue", kToNet, 32, {{0, 4, 6}}, {{0, 4}, {8, 4}, {12, 4}, {16, 8}}},
      {"name list with no entry", 0, 0, "SDSNameList", kToHost, 200, {{32, 4, 0}}, {{0, 2, 16}, {32, 4}}},
      {"name list with two entries",
       0,
       0,
       "SDSNameList",
       kToHost,
       200,
       {{32, 4, 2}},
       {{0, 2, 16}, {32, 4}, {40, 2, 16}, {72, 2, 16}}},
      {"name list beyond its room", 0, 0, "SDSNameList", kToHost, 400, {{32, 4, 6}}, {}, ConvertResult::kRefused},
      {"GUID list: three GUIDs and their values at the offset",
       0,
       0,
       "SDSGuidList",
       kToHost,
       70,
       {{4, 4, 3}, {12, 4, 64}},
       {{0, 4}, {4, 4}, {12, 4}, {16, 16}, {32, 16}, {48, 16}, {64, 2, 3}}},
      {"file information leaves 600 to 615", 0, 0, "SDSFileInfo", kToHost, 2312, {}, FileInfoUnits(0, true)},
      {"a slot table stops at a slot of unknown kind",
       0,
       0,
       "SDSSlotTable:A",
       kToHost,
       8 + 272 + 8,
       {{8, 4, 0}, {144, 4, 0}, {280, 4, 4}},
       {{0, 4}, {8, 4}, {16, 2, 64}, {144, 4}, {152, 2, 64}}},
      {"element of kind 9 converts its kind", 0, 0, "SDSMsg0312Element:3.0", kToHost, 14704, {{0, 4, 9}}, {{0, 4}}},
      {"element whose core has status 5",
       0,
       0,
       "SDSMsg0312Element:3.0",
       kToHost,
       14704,
       {{0, 4, 0}, {8, 4, 5}},
       {{0, 4}, {8, 4}, {14688, 4, 3}}},
      {"table tail of kind 1",
       0,
       0,
       "SDSMsg0312Table:3.0",
       kToHost,
       13340,
       {{512, 4, 0}, {516, 4, 0}, {13320, 4, 1}},
       {{0, 2, 256}, {512, 4}, {516, 4}, {10760, 2, 256}, {11272, 2, 1024}, {13320, 4}}},
      {"table tail of kind 2 (3.0)",
       0,
       0,
       "SDSMsg0312Table:3.0",
       kToHost,
       13340,
       {{512, 4, 0}, {516, 4, 0}, {13320, 4, 2}},
       {{0, 2, 256}, {512, 4}, {516, 4}, {10760, 2, 256}, {11272, 2, 1024}, {13320, 4, 3}}},
      {"table tail of kind 2 (4.0)",
       0,
       0,
       "SDSMsg0312Table:4.0",
       kToHost,
       15676,
       {{512, 4, 0}, {516, 4, 0}, {13320, 4, 2}},
       {{0, 2, 256}, {512, 4}, {516, 4}, {10760, 2, 256}, {11272, 2, 1024}, {13320, 4, 4}, {15544, 2, 64}, {15672, 4}}},
      {"item detail, an item kind with the mask's bits and more",
       0,
       0,
       "SDSMsg0312ItemDetail",
       kToHost,
       1168,
       {{0, 2, 9}},
       {{520, 2, 216}, {952, 4}},
       ConvertResult::kConverted,
       true,
       {0x1110A01}},
      {"item detail, item kind 1",
       0,
       0,
       "SDSMsg0312ItemDetail",
       kToHost,
       1168,
       {{0, 2, 1}, {952 + 32, 4, 1}},
       {{0, 2},
        {2, 2},
        {8, 2, 256},
        {520, 2, 216},
        {952, 2, 16},
        {984, 4},
        {992, 2, 16},
        {1152, 2},
        {1160, 4},
        {1164, 4}},
       ConvertResult::kConverted,
       true,
       {1}},
      {"text table: counts 1 and 2, lengths (3) and (2, 0)",
       0,
       0,
       "SDSTextTable",
       kToHost,
       60,
       {{4, 4, 2}, {16, 2, 1}, {18, 2, 2}, {20, 2, 3}, {28, 2, 2}, {30, 2, 0}},
       {{0, 4}, {4, 4}, {8, 4, 2}, {16, 2, 2}, {20, 2}, {28, 2}, {30, 2}, {36, 2, 5}}},
      {"031A record of 4.2 with offset B at its size",
       0,
       0,
       "SDSMsg031ARecord:4.2",
       kToHost,
       200,
       {{0, 4, 100}, {4, 4, 0}, {8, 4, 100}, {68, 1, 0}},
       {{0, 4}, {4, 4}, {8, 4}, {16, 8, 4}, {48, 16}, {64, 4}, {72, 8}}},
      {"3.0 sections: a kind-6 section stays, the kind-1 section after it converts",
       0,
       0,
       "SDSMsg0314SectionList:1",
       kToHost,
       8 + 32 + 16,
       {{4, 4, 2}, {8, 4, 32}, {12, 2, 6}, {16, 4, 1}, {40, 4, 16}, {44, 2, 1}, {48, 4, 0}},
       {{0, 4}, {4, 4}, {40, 4}, {44, 2}, {46, 2}, {48, 4}}},
      {"0701 record of kind 0x3000F stays", 0, 0, "SDSMsg0701Record", kToHost, 728, {{0, 4, 0x3000F}}, {}},
      {"0906 record with a slot of kind 0",
       0,
       0,
       "SDSMsg0906Record:A",
       kToHost,
       4208,
       {{16, 4, 0}},
       {{0, 4},
        {4, 2},
        {6, 2},
        {16, 4},
        {24, 2, 64},
        {3144, 4, 4},
        {3160, 8},
        {3168, 4, 2},
        {3176, 4},
        {3184, 2, 512}}},
      {"version-5 body: a word at +44 is converted, not followed",
       0,
       0,
       "SDSMsg0312Body:5.0",
       kToHost,
       56,
       {{20, 4, 0}, {24, 4, 0}, {28, 4, 0}, {32, 4, 0}, {36, 4, 0}, {40, 4, 0}, {44, 4, 8}},
       {{0, 4}, {4, 2}, {16, 4, 10}}},
  };
  for (const ImageCase& c : cases) RunImageCase(c);
}

TEST(Conversion, AFixedRecordConvertedTwiceGivesBackItsBytes) {
  for (const char* name : {"SDSFileInfo", "SDSMsg0205Record", "SDSMsg0A40Record"}) {
    const int r = FindLayoutRecord(name);
    ASSERT_GE(r, 0);
    const std::vector<uint8_t> before = Pattern(LayoutRecordExtent(r));
    std::vector<uint8_t> bytes = before;
    ASSERT_TRUE(NtohRecord(name, bytes.data(), bytes.size()));
    EXPECT_NE(bytes, before);
    ASSERT_TRUE(NtohRecord(name, bytes.data(), bytes.size()));
    EXPECT_EQ(bytes, before) << name;
  }
  EXPECT_FALSE(NtohRecord("SDSNoSuchRecord", nullptr, 0));
}

// --- every row and every record ------------------------------------------------------------

TEST(Conversion, EveryRowRoundTripsAGeneratedMessage) {
  struct Side {
    const SDSConvertTable* toNetwork;
    const SDSConvertTable* toHost;
    bool responses;
  } sides[] = {{&RequestToNetworkTable, &RequestToHostTable, false},
               {&ResponseToNetworkTable, &ResponseToHostTable, true}};
  for (const Side& side : sides) {
    for (const SDSConvertEntry& row : side.toNetwork->rows) {
      for (uint64_t seed = 1; seed <= 3; ++seed) {
        SCOPED_TRACE(testing::Message() << std::hex << row.messageId << " " << row.minimumVersion << " seed " << seed);
        GeneratedImage g = test::GenerateRowMessage(row, side.responses, seed);
        ASSERT_TRUE(g.ok);
        std::vector<uint8_t> m = g.host;
        ASSERT_EQ(ConvertMessage(*side.toNetwork, m.data(), m.size()), ConvertResult::kConverted);
        EXPECT_EQ(m, g.network);
        if (row.messageId == 0x0310 && row.minimumVersion == kDSVersion60) {
          // This row converts nothing, not even the header, so the receiving side cannot find
          // a row for it: the request stays as it was sent.
          EXPECT_EQ(g.network, g.host);
          EXPECT_EQ(ConvertMessage(*side.toHost, m.data(), m.size()), ConvertResult::kNoRow);
          EXPECT_EQ(m, g.host);
          continue;
        }
        ASSERT_EQ(ConvertMessage(*side.toHost, m.data(), m.size()), ConvertResult::kConverted);
        EXPECT_EQ(m, g.host);
        EXPECT_NE(std::vector<uint8_t>(g.host.begin(), g.host.begin() + 24),
                  std::vector<uint8_t>(g.network.begin(), g.network.begin() + 24));
      }
    }
  }
}

TEST(Conversion, EveryRecordRoundTripsAGeneratedImage) {
  for (size_t r = 0; r < kMessageLayouts.recordCount; ++r) {
    const std::string name = kMessageLayouts.records[r].name;
    if (name.rfind("request ", 0) == 0 || name.rfind("response ", 0) == 0) continue;
    for (uint64_t seed = 1; seed <= 3; ++seed) {
      SCOPED_TRACE(name + " seed " + std::to_string(seed));
      std::vector<int64_t> args;
      GeneratedImage g = test::GenerateRecordImage(static_cast<int>(r), seed, &args);
      ASSERT_TRUE(g.ok);
      std::vector<uint8_t> m = g.host;
      ASSERT_TRUE(HtonRecord(name, m.data(), m.size(), args));
      EXPECT_EQ(m, g.network);
      ASSERT_TRUE(NtohRecord(name, m.data(), m.size(), args));
      EXPECT_EQ(m, g.host);
    }
  }
}

// A message cut anywhere is refused or converted within its limit, never beyond: each cut
// copy lies in a buffer of exactly its length, so a stray access is a sanitizer failure.
TEST(Conversion, CutMessagesAreRefusedWithinTheirLength) {
  for (const SDSConvertEntry& row : ResponseToHostTable.rows) {
    GeneratedImage g = test::GenerateRowMessage(row, true, 7);
    ASSERT_TRUE(g.ok);
    const size_t extent = LayoutRecordExtent(row.layout);
    for (size_t cut : {size_t{31}, size_t{32}, extent / 2, extent > 0 ? extent - 1 : 0, extent + 1}) {
      if (cut >= g.network.size()) continue;
      std::unique_ptr<uint8_t[]> copy(new uint8_t[cut ? cut : 1]);
      std::copy_n(g.network.begin(), cut, copy.get());
      const ConvertResult r = ConvertResponseToHost(copy.get(), cut);
      if (cut < extent || cut < 32) {
        EXPECT_EQ(r, ConvertResult::kRefused) << std::hex << row.messageId << " cut at " << std::dec << cut;
      }
    }
  }
}

TEST(Conversion, HostileCountsOffsetsAndSizesAreRefused) {
  std::vector<ImageCase> cases = {
      {"10504 count above its records",
       0x10504,
       kDSVersion50,
       nullptr,
       kToHost,
       40 + 2 * 2312,
       {{32, 4, 3}},
       {},
       ConvertResult::kRefused},
      {"10504 count 2^31 - 1",
       0x10504,
       kDSVersion50,
       nullptr,
       kToHost,
       40 + 2312,
       {{32, 4, 0x7FFFFFFF}},
       {},
       ConvertResult::kRefused},
      {"1031A area beyond the message",
       0x1031A,
       kDSVersion60,
       nullptr,
       kToHost,
       200,
       {{32, 4, 1}, {36, 4, 5000}},
       {},
       ConvertResult::kRefused},
      {"1031A record smaller than its fixed part",
       0x1031A,
       kDSVersion60,
       nullptr,
       kToHost,
       400,
       {{32, 4, 2}, {36, 4, 100}, {100, 4, 4}},
       {},
       ConvertResult::kRefused},
      {"1031A chain running past the message",
       0x1031A,
       kDSVersion60,
       nullptr,
       kToHost,
       400,
       {{32, 4, 1000000}, {36, 4, 100}, {100, 4, 80}},
       {},
       ConvertResult::kRefused},
      {"10401 entry size 0",
       0x10401,
       kDSVersion41,
       nullptr,
       kToHost,
       200,
       {{36, 4, 5}, {40, 4, 0}},
       {},
       ConvertResult::kRefused},
      {"10401 nested count past the entry's message",
       0x10401,
       kDSVersion41,
       nullptr,
       kToHost,
       200,
       {{36, 4, 1}, {40, 4, 100}, {52, 4, 100}},
       {},
       ConvertResult::kRefused},
      {"10701 span of 2^31 - 1 entries",
       0x10701,
       kDSVersion40,
       nullptr,
       kToHost,
       800,
       {{32, 8, 0}, {40, 8, 0x7FFFFFFE}},
       {},
       ConvertResult::kRefused},
      {"10103 inner count above its room",
       0x10103,
       kDSVersion40,
       nullptr,
       kToHost,
       40 + 21256,
       {{32, 4, 1}, {40 + 512, 4, 129}},
       {},
       ConvertResult::kRefused},
      {"text table count of five texts",
       0,
       0,
       "SDSTextTable",
       kToHost,
       100,
       {{4, 4, 1}, {12, 2, 5}},
       {},
       ConvertResult::kRefused},
      {"text table lengths past the record",
       0,
       0,
       "SDSTextTable",
       kToHost,
       100,
       {{4, 4, 1}, {12, 2, 1}, {14, 2, 0x7FFF}},
       {},
       ConvertResult::kRefused},
      {"GUID list offset past the record",
       0,
       0,
       "SDSGuidList",
       kToHost,
       40,
       {{4, 4, 1}, {12, 4, 1000}},
       {},
       ConvertResult::kRefused},
  };
  for (const ImageCase& c : cases) RunImageCase(c);
}

}  // namespace
}  // namespace ost
