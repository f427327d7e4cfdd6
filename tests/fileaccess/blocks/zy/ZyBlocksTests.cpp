// The Zy block classes and factory, each body laid by the builders in both byte orders.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "fileaccess/blocks/BlockInput.h"
#include "fileaccess/blocks/nkt/NktDataBlocks.h"
#include "fileaccess/blocks/nkt/NktFileBlocks.h"
#include "fileaccess/blocks/zy/ZyBlockFactory.h"
#include "fileaccess/blocks/zy/ZyBlocks.h"
#include "tests/support/NktBodies.h"
#include "tests/support/ZyFileBuilder.h"

namespace ost {
namespace {

using test::BlockSpec;
using test::Compound;
using test::Single;

// Reads a built file through the Zy factory and decodes every block without a key; data
// blocks get the file's first data scan information first, as the reader gives it.
std::vector<std::unique_ptr<CFileBlock>> ReadZy(const std::vector<uint8_t>& file, int* result = nullptr) {
  CMemoryBlockInput input(file);
  std::vector<std::unique_ptr<CFileBlock>> blocks;
  int32_t damage = 0;
  int r = ReadBlockSequence(input, GetZyBlockFactory(), blocks, damage);
  CNKTDataScanInfoBlock* scanInfo = nullptr;
  // Keeps the first one found; later data scan information blocks do not replace it.
  for (auto& b : blocks)
    if (!scanInfo) scanInfo = dynamic_cast<CNKTDataScanInfoBlock*>(b.get());
  // Decoded ahead of the loop, because a data block may be stored before it and needs its layout
  // in host order. The loop reaches it a second time, so its Decode has to leave an already
  // decoded body as it is.
  if (scanInfo && r == kBlockOk) r = scanInfo->Decode(nullptr, 0);
  for (auto& b : blocks) {
    // Set before Decode, which uses it for the sample data. It is null when the file has no data
    // scan information, and it points into the returned list, so it is valid only as long as that
    // list keeps its blocks.
    if (auto* data = dynamic_cast<CZyDataBlock*>(b.get())) data->SetDataScanInfo(scanInfo);
    // The first failure is kept and stops further decoding, but the remaining data blocks still
    // get their scan information.
    if (r == kBlockOk) r = b->Decode(nullptr, 0);
  }
  if (result) *result = r;
  return blocks;
}

// Gives null both for an index past the end and for a block of another class, so one ASSERT_TRUE
// covers both. The list keeps ownership: assigning a new list to it ends the pointers taken from
// the old one.
template <class T>
T* As(const std::vector<std::unique_ptr<CFileBlock>>& blocks, size_t i = 0) {
  return i < blocks.size() ? dynamic_cast<T*>(blocks[i].get()) : nullptr;
}

// The parameter is the byte order the builders write, true for big endian. The expected values are
// the same in both runs, which shows that decoding brings each field to host order.
class ZyBlockTest : public ::testing::TestWithParam<bool> {
 protected:
  bool Big() const { return GetParam(); }
  // Builds, reads and decodes the blocks and compares the final result with the expected one. A
  // mismatch is recorded without stopping, so callers check the blocks they get back.
  std::vector<std::unique_ptr<CFileBlock>> Read(const std::vector<BlockSpec>& specs, int expected = kBlockOk) {
    int r = -99;
    auto blocks = ReadZy(test::BlockFileBuilder(Big()).Build(specs), &r);
    EXPECT_EQ(r, expected);
    return blocks;
  }
};

std::string OrderName(const ::testing::TestParamInfo<bool>& info) { return info.param ? "BigEndian" : "HostOrder"; }

// --- factory ---------------------------------------------------------------------------------

TEST(ZyBlockFactory, MakesTheClassOfEachIdForTheZyVersionOnly) {
  CZyBlockFactory& factory = GetZyBlockFactory();
  struct Row {
    uint32_t id;
    // A function for each row, since the class in a dynamic_cast has to be known at compile time.
    // Lambdas without captures convert to this pointer type.
    bool (*isClass)(const CFileBlock*);
  } rows[] = {
      {0x0200, [](const CFileBlock* b) { return dynamic_cast<const CNKTFileInfoBlock*>(b) != nullptr; }},
      {0x0300, [](const CFileBlock* b) { return dynamic_cast<const CZySystemInfoBlock*>(b) != nullptr; }},
      {0x0400, [](const CFileBlock* b) { return dynamic_cast<const CZyStartStopInfoBlock*>(b) != nullptr; }},
      {0x1000, [](const CFileBlock* b) { return dynamic_cast<const CZyChannelBlock*>(b) != nullptr; }},
      {0x1100, [](const CFileBlock* b) { return dynamic_cast<const CZyChannelInfoBlock*>(b) != nullptr; }},
      {0x2000, [](const CFileBlock* b) { return dynamic_cast<const CNKTDataScanInfoBlock*>(b) != nullptr; }},
      {0x3000, [](const CFileBlock* b) { return dynamic_cast<const CZyDataBlock*>(b) != nullptr; }},
      {0x3100, [](const CFileBlock* b) { return dynamic_cast<const CZyTimeChangeInfoBlock*>(b) != nullptr; }},
      {0x3200, [](const CFileBlock* b) { return dynamic_cast<const CZyDataInfoBlock*>(b) != nullptr; }},
      {0x3300, [](const CFileBlock* b) { return dynamic_cast<const CZySampleDataBlock*>(b) != nullptr; }},
      {0x3400, [](const CFileBlock* b) { return dynamic_cast<const CZyAlarmMsgInfoBlock*>(b) != nullptr; }},
      {0x3500, [](const CFileBlock* b) { return dynamic_cast<const CZyAlarmMsgDataBlock*>(b) != nullptr; }},
      {0x6000, [](const CFileBlock* b) { return dynamic_cast<const CZyBatchInfoBlock*>(b) != nullptr; }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.id);
    // The class decides single or compound, whatever the flag word says; bit 0 is ignored.
    for (bool single : {true, false}) {
      // The odd id must give the same class as the even one, and the class must accept a 32-byte
      // body under either flag value.
      auto block = factory.Create(row.id | 1, 32, single, true, kZyBlockVersion, 0, 0, 0);
      ASSERT_TRUE(block);
      EXPECT_TRUE(row.isClass(block.get()));
      EXPECT_TRUE(block->Check());
    }
    // A known id with another version gives no block at all; it does not fall back to the unknown
    // classes.
    EXPECT_FALSE(factory.Create(row.id, 32, true, true, 0x01010200, 0, 0, 0));
    EXPECT_FALSE(factory.Create(row.id, 32, true, true, 0x01010000, 0, 0, 0));
  }
  // For an id outside the table the flag does decide, unlike in the loop above: the same id gives
  // a single or a compound unknown block.
  auto single = factory.Create(0x7700, 16, true, true, kZyBlockVersion, 0, 0, 0);
  auto compound = factory.Create(0x7700, 0, false, true, kZyBlockVersion, 0, 0, 0);
  EXPECT_TRUE(dynamic_cast<CUnknownSingleBlock*>(single.get()));
  EXPECT_TRUE(dynamic_cast<CUnknownCompoundBlock*>(compound.get()));
  // The version is checked for unknown ids as well.
  EXPECT_FALSE(factory.Create(0x7700, 16, true, true, 0x02000000, 0, 0, 0));
}

// --- single blocks ---------------------------------------------------------------------------

TEST_P(ZyBlockTest, SystemInformation) {
  // The third string is stored with three blanks behind it and comes back as "third", while the
  // dots of the first stay, since only blanks are trimmed.
  auto blocks = Read({Single(0x300, test::ZySystemInfoBody(Big(), 4, {"first..", "second", "third   "}))});
  const auto* b = As<CZySystemInfoBlock>(blocks);
  ASSERT_TRUE(b);
  int code = 0;
  ASSERT_EQ(b->GetLanguageCode(code), kBlockOk);
  EXPECT_EQ(code, 4);
  std::string_view s;
  ASSERT_EQ(b->GetString(0, s), kBlockOk);
  EXPECT_EQ(s, "first..");
  ASSERT_EQ(b->GetString(2, s), kBlockOk);
  EXPECT_EQ(s, "third");
  // There are three strings, so index 3 is the first one refused. A string that is merely missing
  // gives kBlockOk and an empty view instead.
  EXPECT_EQ(b->GetString(3, s), kBlockIndex);
}

// Each string runs to its NUL or to the end of the body; one the body does not reach is empty.
TEST_P(ZyBlockTest, SystemInformationStringsEndWithTheBody) {
  using namespace std::string_literals;
  // The s suffix keeps the NULs inside the literals; as plain C strings they would end at the
  // first one. The case "a  " shows that the first string keeps its trailing blanks, while "three
  // " in third place loses them.
  const struct {
    std::string area;
    std::string_view strings[3];
  } cases[] = {
      {"one\0two\0three  \0"s, {"one", "two", "three"}},
      {"one\0\0three  "s, {"one", "", "three"}},
      {"one\0two"s, {"one", "two", ""}},
      {"a  \0"s, {"a  ", "", ""}},
      {""s, {"", "", ""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.area);
    // The fixed part comes first, all zero, and the string area starts right behind it. In the
    // last case the body ends there, and all three strings read as empty.
    std::vector<uint8_t> body(CZySystemInfoBlock::kFixedSize, 0);
    body.insert(body.end(), c.area.begin(), c.area.end());
    auto blocks = Read({Single(0x300, body)});
    const auto* b = As<CZySystemInfoBlock>(blocks);
    ASSERT_TRUE(b);
    for (int i = 0; i < 3; ++i) {
      std::string_view s;
      ASSERT_EQ(b->GetString(i, s), kBlockOk);
      EXPECT_EQ(s, c.strings[i]) << i;
    }
  }
}

TEST_P(ZyBlockTest, StartStopInformation) {
  // Bit 0x2 of the flags matters only for stored mode 1, which then reads as 2. With 0xFFFD every
  // other bit is set and mode 1 stays 1. Modes 0 and 7 keep their value even with the bit set.
  struct {
    uint16_t mode, flags;
    int expected;
  } modes[] = {{0, 0x2, 0}, {1, 0, 1}, {1, 0x2, 2}, {1, 0xFFFD, 1}, {2, 0, 2}, {7, 0x2, 7}};
  for (const auto& m : modes) {
    test::ZyStartStopSpec s;
    s.guid = test::SampleGuid(9);
    // Four different bytes with the top bit set, so a wrong byte order or a signed reading would
    // show.
    s.fileNumber = 0x89ABCDEF;
    s.startMode = m.mode;
    s.startFlags = m.flags;
    s.printoutSet = 2;
    auto blocks = Read({Single(0x400, test::ZyStartStopInfoBody(Big(), s))});
    const auto* b = As<CZyStartStopInfoBlock>(blocks);
    ASSERT_TRUE(b);
    SNKTGuid g;
    uint32_t number = 0;
    int mode = -1, set = 0;
    ASSERT_EQ(b->GetRecordingGuid(g), kBlockOk);
    EXPECT_EQ(g, test::SampleGuid(9));
    ASSERT_EQ(b->GetFileNumber(number), kBlockOk);
    EXPECT_EQ(number, 0x89ABCDEFu);
    ASSERT_EQ(b->GetStartMode(mode), kBlockOk);
    EXPECT_EQ(mode, m.expected) << m.mode << " " << m.flags;
    ASSERT_EQ(b->GetStartPrintoutSet(set), kBlockOk);
    EXPECT_EQ(set, 2);
  }
}

TEST_P(ZyBlockTest, ChannelInformation) {
  test::ZyChannelSpec s;
  s.kind = 2, s.number = 13, s.spanLower = -12345, s.spanUpper = 67890, s.colorref = 0x00336699;
  s.zoneLower = 20, s.zoneUpper = 160, s.setting = -3, s.decimals = 2;
  s.unit = "mm/s  ", s.comment = "Pump outlet", s.tag = "FT-0042";
  const auto body = test::ZyChannelInfoBody(Big(), s);
  // The full fixed size; the test of short bodies uses 159 bytes to fall just below it.
  ASSERT_EQ(body.size(), 160u);
  // Checks the builder itself: kind 2 and number 13 are two 16-bit words, 00 02 and 00 0D in big
  // endian. Without this, a builder that ignored the order would let the big-endian run pass for
  // nothing.
  if (Big()) {
    EXPECT_EQ(body[0], 0x00);
    EXPECT_EQ(body[1], 0x02);
    EXPECT_EQ(body[2], 0x00);
    EXPECT_EQ(body[3], 0x0D);
  }
  auto blocks = Read({Compound(0x1000, {Single(0x1100, body)})});
  const auto* channels = As<CZyChannelBlock>(blocks);
  ASSERT_TRUE(channels);
  EXPECT_EQ(channels->GetChannelCount(), 1);
  const CZyChannelInfoBlock* b = nullptr;
  ASSERT_EQ(channels->GetChannel(0, b), kBlockOk);
  EXPECT_EQ(channels->GetChannel(1, b), kBlockIndex);
  EXPECT_EQ(channels->GetChannel(-1, b), kBlockIndex);
  // Fetched again, because the test does not rely on what the two refused calls leave in the
  // pointer.
  ASSERT_EQ(channels->GetChannel(0, b), kBlockOk);
  SNKTChannelKey key;
  ASSERT_EQ(b->GetKey(key), kBlockOk);
  EXPECT_EQ(key.kind, 2);
  EXPECT_EQ(key.number, 13);
  int32_t lower = 0, upper = 0;
  ASSERT_EQ(b->GetSpan(lower, upper), kBlockOk);
  // A negative limit shows that the span is read as signed.
  EXPECT_EQ(lower, -12345);
  EXPECT_EQ(upper, 67890);
  // The colour bytes stay as stored: red, green, blue read as a Windows colour value.
  uint32_t color = 0;
  ASSERT_EQ(b->GetColor(color), kBlockOk);
  EXPECT_EQ(color, 0x00336699u);
  // The low byte of 0x00336699 lies first in both runs. Had decoding swapped the colour like the
  // other words, the big-endian run would find 0x00 here.
  EXPECT_EQ(b->Body()[12], 0x99);
  uint16_t zl = 0, zu = 0;
  ASSERT_EQ(b->GetZone(zl, zu), kBlockOk);
  EXPECT_EQ(zl, 20);
  EXPECT_EQ(zu, 160);
  int setting = 0, decimals = 0;
  ASSERT_EQ(b->GetSetting(setting), kBlockOk);
  EXPECT_EQ(setting, -3);
  ASSERT_EQ(b->GetDecimalPlaces(decimals), kBlockOk);
  EXPECT_EQ(decimals, 2);
  std::string_view text;
  ASSERT_EQ(b->GetUnit(text), kBlockOk);
  // Stored with two blanks behind it, which are trimmed.
  EXPECT_EQ(text, "mm/s");
  ASSERT_EQ(b->GetTagComment(text), kBlockOk);
  EXPECT_EQ(text, "Pump outlet");
  ASSERT_EQ(b->GetTagNumber(text), kBlockOk);
  EXPECT_EQ(text, "FT-0042");
  int index = -1;
  // FindChannel reports a miss through the index, not through an error, so a caller has to compare
  // it with the channel count before using it.
  channels->FindChannel({2, 13}, index);
  EXPECT_EQ(index, 0);
  channels->FindChannel({1, 13}, index);
  EXPECT_EQ(index, 1);  // none: the channel count
}

TEST_P(ZyBlockTest, TimeChangeInformationIsBoundedByItsBody) {
  // Three records are stored each time and only the count word varies. Without an override the
  // count is the true 3, a smaller count is believed, and 0xFFFFFFFF is cut to the 3 records that
  // the body holds.
  struct {
    std::optional<uint32_t> stored;
    int expected;
  } cases[] = {{std::nullopt, 3}, {1u, 1}, {0xFFFFFFFFu, 3}, {0u, 0}};
  for (const auto& c : cases) {
    auto blocks =
        Read({Single(0x3100, test::ZyTimeChangeInfoBody(Big(), 7, {0x11223344, 0x55667788, 0x99AABBCC}, c.stored))});
    const auto* b = As<CZyTimeChangeInfoBlock>(blocks);
    ASSERT_TRUE(b);
    uint32_t flag = 0;
    int count = -1;
    ASSERT_EQ(b->GetTimeChangedFlag(flag), kBlockOk);
    EXPECT_EQ(flag, 7u);
    ASSERT_EQ(b->GetTimeChangeCount(count), kBlockOk);
    EXPECT_EQ(count, c.expected);
    // The converted word of a held record reads in host order; one past the count stays.
    if (c.expected > 0) {
      // The records start at offset 8 and take 16 bytes each, and the tested word lies 8 bytes
      // into its record.
      EXPECT_EQ(LoadLE32(b->Body() + 8 + 8), 0x11223344u);
    }
    // With a count of 1 the second record is outside the counted ones, so its word at 8 + 16 + 8 =
    // 32 must still be big endian. In host order there would be no difference to see.
    if (Big() && c.expected == 1) {
      EXPECT_EQ(LoadBE32(b->Body() + 8 + 16 + 8), 0x55667788u);
    }
  }
}

TEST_P(ZyBlockTest, DataInformation) {
  test::ZyDataInfoSpec s;
  // The scan count has four different bytes, which exposes a wrong order, and the first scan
  // number lies above the signed 32-bit range, so it must be read as unsigned.
  s.kind = 2, s.state = 2, s.endSet = 1, s.interval = 250, s.scans = 0x01020304, s.first = 0xFFFFFF00;
  s.lastTime = test::ZyTime(24, 2, 29, 23, 59, 58, 6, 0);
  auto blocks = Read({Single(0x3200, test::ZyDataInfoBody(Big(), s))});
  const auto* b = As<CZyDataInfoBlock>(blocks);
  ASSERT_TRUE(b);
  int kind = 0, state = 0, set = 0;
  uint32_t interval = 0, scans = 0, first = 0;
  SZyDateTime last;
  ASSERT_EQ(b->GetDataKind(kind), kBlockOk);
  ASSERT_EQ(b->GetRecordingState(state), kBlockOk);
  ASSERT_EQ(b->GetEndPrintoutSet(set), kBlockOk);
  ASSERT_EQ(b->GetScanInterval(interval), kBlockOk);
  ASSERT_EQ(b->GetScanCount(scans), kBlockOk);
  ASSERT_EQ(b->GetFirstScanNumber(first), kBlockOk);
  ASSERT_EQ(b->GetLastScanTime(last), kBlockOk);
  EXPECT_EQ(kind, 2);
  EXPECT_EQ(state, 2);
  EXPECT_EQ(set, 1);
  EXPECT_EQ(interval, 250u);
  EXPECT_EQ(scans, 0x01020304u);
  EXPECT_EQ(first, 0xFFFFFF00u);
  // The year comes back as stored, in two digits, with no century added.
  EXPECT_EQ(last.year, 24);
  EXPECT_EQ(last.day, 29);
  EXPECT_EQ(last.second, 58);
  EXPECT_EQ(last.eighths, 6);
}

TEST_P(ZyBlockTest, BatchInformationOffsets) {
  test::ZyBatchSpec s;
  // The length is the size of one text field. Five lines of 33 bytes make a set of 165, and the
  // two start sets with the two end sets make 660, which puts the batch name behind them.
  s.digits = 8, s.length = 33, s.lot = 0xCAFE;
  for (int set = 0; set < 2; ++set)
    for (int line = 0; line < 5; ++line) {
      // The start texts get two trailing blanks and the end texts none, yet both are expected back
      // without blanks.
      s.start[set][line] = "S" + std::to_string(set) + std::to_string(line) + "  ";
      s.end[set][line] = "E" + std::to_string(set) + std::to_string(line);
    }
  s.name = "Night batch   ";
  const auto body = test::ZyBatchInfoBody(Big(), s);
  // Start set 1, line 2 at 8 + 165 + 66; the batch name at 8 + 660.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&body[239]), 3), "S12");
  // These offsets are checked on the built body, so that builder and reader cannot agree on a
  // wrong layout.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&body[668]), 5), "Night");
  auto blocks = Read({Single(0x6000, body)});
  const auto* b = As<CZyBatchInfoBlock>(blocks);
  ASSERT_TRUE(b);
  int digits = 0, length = 0;
  uint32_t lot = 0;
  ASSERT_EQ(b->GetLotDigits(digits), kBlockOk);
  ASSERT_EQ(b->GetTextLength(length), kBlockOk);
  ASSERT_EQ(b->GetLotNumber(lot), kBlockOk);
  EXPECT_EQ(digits, 8);
  EXPECT_EQ(length, 33);
  EXPECT_EQ(lot, 0xCAFEu);
  std::string_view text;
  for (int set = 0; set < 2; ++set)
    for (int line = 0; line < 5; ++line) {
      ASSERT_EQ(b->GetStartText(set, line, text), kBlockOk);
      EXPECT_EQ(text, "S" + std::to_string(set) + std::to_string(line));
      ASSERT_EQ(b->GetEndText(set, line, text), kBlockOk);
      EXPECT_EQ(text, "E" + std::to_string(set) + std::to_string(line));
    }
  ASSERT_EQ(b->GetBatchName(text), kBlockOk);
  EXPECT_EQ(text, "Night batch");
  for (auto [set, line] : {std::pair{2, 0}, {-1, 0}, {0, 5}, {0, -1}}) {
    EXPECT_EQ(b->GetStartText(set, line, text), kBlockIndex);
    EXPECT_EQ(b->GetEndText(set, line, text), kBlockIndex);
  }
}

TEST_P(ZyBlockTest, BatchTextsThatDoNotEndInTheirFieldAreRefused) {
  test::ZyBatchSpec s;
  s.length = 8;
  s.start[0][0] = "1234567";  // 7 bytes and the NUL: fits
  // 63 characters and the NUL fill the 64-byte name field exactly.
  s.name = std::string(63, 'n');
  auto body = test::ZyBatchInfoBody(Big(), s);
  std::fill(body.begin() + 8 + 8, body.begin() + 8 + 16, 'x');  // start set 0, line 1 without NUL
  auto blocks = Read({Single(0x6000, body)});
  const auto* b = As<CZyBatchInfoBlock>(blocks);
  ASSERT_TRUE(b);
  std::string_view text;
  ASSERT_EQ(b->GetStartText(0, 0, text), kBlockOk);
  EXPECT_EQ(text, "1234567");
  EXPECT_EQ(b->GetStartText(0, 1, text), kBlockBadArgument);
  ASSERT_EQ(b->GetBatchName(text), kBlockOk);
  EXPECT_EQ(text.size(), 63u);

  s.name = std::string(64, 'n');  // no NUL within 64 bytes
  blocks = Read({Single(0x6000, test::ZyBatchInfoBody(Big(), s))});
  EXPECT_EQ(As<CZyBatchInfoBlock>(blocks)->GetBatchName(text), kBlockBadArgument);

  // A text length of 0 holds no text; a length that puts the fields past the body neither.
  for (uint8_t length : {uint8_t{0}, uint8_t{255}}) {
    ByteWriter w(Big());
    // Eight fixed bytes and 40 zeros, 48 in all. With a length of 255 even the first text field
    // would end at 263, far past the body.
    w.u8(6).u8(length).zeros(2).u32(1).zeros(40);
    blocks = Read({Single(0x6000, w.take())});
    const auto* short_ = As<CZyBatchInfoBlock>(blocks);
    EXPECT_EQ(short_->GetStartText(0, 0, text), kBlockBadArgument) << int(length);
    EXPECT_EQ(short_->GetEndText(1, 4, text), kBlockBadArgument) << int(length);
    // With 20 fields of 255 bytes the name would start at 8 + 5100, outside the body. For length 0
    // the name is not asked for.
    if (length == 255) {
      EXPECT_EQ(short_->GetBatchName(text), kBlockBadArgument);
    }
  }
}

// Every class with fixed offsets, given a body one byte shorter than what it reads: no view,
// every accessor kBlockBadArgument.
TEST_P(ZyBlockTest, FixedBodiesShorterThanTheirFieldsHaveNoView) {
  const struct {
    uint32_t id;
    size_t size;
  } shortBodies[] = {{0x300, 7}, {0x400, 44}, {0x1100, 159}, {0x3100, 7}, {0x3200, 39}, {0x3400, 15}, {0x6000, 7}};
  for (const auto& s : shortBodies) {
    SCOPED_TRACE(s.id);
    // Filled with a nonzero byte, so a getter that read the short body anyway would have something
    // to return.
    std::vector<uint8_t> body(s.size, 0x41);
    // Read expects kBlockOk here: a short body does not fail the decoding of the file, and only
    // the getters refuse it.
    auto blocks = Read({Single(s.id, body)});
    ASSERT_EQ(blocks.size(), 1u);
    std::string_view text;
    int i = 0;
    uint32_t u = 0;
    uint16_t a = 0, b = 0;
    int32_t l = 0, h = 0;
    SNKTGuid g;
    SNKTChannelKey k;
    SZyDateTime t;
    // The cast picks the branch, so each body meets the getters of its own class. A new row in the
    // table needs a branch here as well, or it ends in the failure at the bottom.
    if (auto* p = As<CZySystemInfoBlock>(blocks)) {
      EXPECT_EQ(p->GetLanguageCode(i), kBlockBadArgument);
      EXPECT_EQ(p->GetString(0, text), kBlockBadArgument);
    } else if (auto* p = As<CZyStartStopInfoBlock>(blocks)) {
      EXPECT_EQ(p->GetRecordingGuid(g), kBlockBadArgument);
      EXPECT_EQ(p->GetFileNumber(u), kBlockBadArgument);
      EXPECT_EQ(p->GetStartMode(i), kBlockBadArgument);
      EXPECT_EQ(p->GetStartPrintoutSet(i), kBlockBadArgument);
    } else if (auto* p = As<CZyChannelInfoBlock>(blocks)) {
      EXPECT_EQ(p->GetKey(k), kBlockBadArgument);
      EXPECT_EQ(p->GetSpan(l, h), kBlockBadArgument);
      EXPECT_EQ(p->GetColor(u), kBlockBadArgument);
      EXPECT_EQ(p->GetZone(a, b), kBlockBadArgument);
      EXPECT_EQ(p->GetSetting(i), kBlockBadArgument);
      EXPECT_EQ(p->GetDecimalPlaces(i), kBlockBadArgument);
      EXPECT_EQ(p->GetUnit(text), kBlockBadArgument);
      EXPECT_EQ(p->GetTagComment(text), kBlockBadArgument);
      EXPECT_EQ(p->GetTagNumber(text), kBlockBadArgument);
    } else if (auto* p = As<CZyTimeChangeInfoBlock>(blocks)) {
      EXPECT_EQ(p->GetTimeChangedFlag(u), kBlockBadArgument);
      EXPECT_EQ(p->GetTimeChangeCount(i), kBlockBadArgument);
    } else if (auto* p = As<CZyDataInfoBlock>(blocks)) {
      EXPECT_EQ(p->GetDataKind(i), kBlockBadArgument);
      EXPECT_EQ(p->GetRecordingState(i), kBlockBadArgument);
      EXPECT_EQ(p->GetEndPrintoutSet(i), kBlockBadArgument);
      EXPECT_EQ(p->GetScanInterval(u), kBlockBadArgument);
      EXPECT_EQ(p->GetScanCount(u), kBlockBadArgument);
      EXPECT_EQ(p->GetLastScanTime(t), kBlockBadArgument);
      EXPECT_EQ(p->GetFirstScanNumber(u), kBlockBadArgument);
    } else if (auto* p = As<CZyAlarmMsgInfoBlock>(blocks)) {
      EXPECT_EQ(p->GetRecordCount(u), kBlockBadArgument);
      EXPECT_EQ(p->GetRecordSize(u), kBlockBadArgument);
      EXPECT_EQ(p->GetTextSize(u), kBlockBadArgument);
    } else if (auto* p = As<CZyBatchInfoBlock>(blocks)) {
      EXPECT_EQ(p->GetLotDigits(i), kBlockBadArgument);
      EXPECT_EQ(p->GetTextLength(i), kBlockBadArgument);
      EXPECT_EQ(p->GetLotNumber(u), kBlockBadArgument);
      EXPECT_EQ(p->GetBatchName(text), kBlockBadArgument);
      EXPECT_EQ(p->GetStartText(0, 0, text), kBlockBadArgument);
    } else {
      ADD_FAILURE() << "no class";
    }
  }
}

TEST_P(ZyBlockTest, BlocksAreNeverWritten) {
  // One single and one compound block, since both kinds must refuse to be written. The serializer
  // is created first, so a refusal does not come from an output that was not ready.
  auto blocks = Read({Single(0x3200, test::ZyDataInfoBody(Big(), {})), Compound(0x1000, {})});
  test::CMemoryBlockSerializer out;
  out.Create();
  for (auto& b : blocks) EXPECT_FALSE(b->Write(out, nullptr, 0));
}

// --- a data segment --------------------------------------------------------------------------

struct Segment {
  // One entry per channel, with the offsets of its status word and its value inside a scan record.
  std::vector<SNKTDataScan> layout;
  std::vector<test::ZyScanSpec> scans;
  // The true size of one record. Some tests store another size in the data scan information while
  // the records keep this one.
  uint32_t recordSize = 0;
};

// Makes scans that can be told apart by every field that counts up: scan 2 has second 2, eighths
// 2, status words 0x1232 and 0x4562 and first value -100002. A read that starts at the wrong scan
// or takes the wrong channel then shows in the numbers.
Segment TwoChannelSegment(size_t scans) {
  Segment s;
  test::ZyChannelSpec a, b;
  a.kind = 1, a.number = 2;
  b.kind = 2, b.number = 1, b.format = 2;  // no 32-bit values
  s.layout = {test::ZyEntryOf(a, 0), test::ZyEntryOf(b, 1)};
  s.recordSize = test::ZyRecordSize(2);
  for (size_t i = 0; i < scans; ++i)
    s.scans.push_back({test::ZyTime(24, 5, 6, 7, 8, static_cast<uint8_t>(i), static_cast<uint8_t>(i % 8)),
                       {static_cast<uint16_t>(0x1230 + i), static_cast<uint16_t>(0x4560 + i)},
                       {static_cast<int32_t>(-100000 - static_cast<int>(i)), 77}});
  return s;
}

// Lays out a whole data segment. The stored scan and event counts are separate from the scans and
// events actually written, so a test can let the file claim more than it holds; without an
// override the event count is the true one.
BlockSpec SegmentBlock(bool big, const Segment& s, uint32_t storedScans, std::vector<test::ZyEventSpec> events = {},
                       uint32_t eventSize = 48, uint32_t textSize = 16, std::optional<uint32_t> storedEvents = {}) {
  test::ZyDataInfoSpec info;
  info.scans = storedScans;
  return Compound(
      0x3000, {Single(0x3200, test::ZyDataInfoBody(big, info)),
               Single(0x3300, test::ZySampleDataBody(big, s.recordSize, s.layout, s.scans)),
               Single(0x3400, test::ZyAlarmMsgInfoBody(big, storedEvents.value_or(static_cast<uint32_t>(events.size())),
                                                       eventSize, textSize)),
               Single(0x3500, test::ZyAlarmMsgDataBody(big, eventSize, events))});
}

TEST_P(ZyBlockTest, SampleDataReadsByEntry) {
  const Segment s = TwoChannelSegment(5);
  auto blocks =
      Read({Single(0x2000, test::DataScanInfoBody(Big(), s.recordSize, s.layout)), SegmentBlock(Big(), s, 5)});
  // The data scan information is block 0, so the segment is block 1.
  const auto* data = As<CZyDataBlock>(blocks, 1);
  ASSERT_TRUE(data);
  const CZySampleDataBlock* sample = data->SampleData();
  ASSERT_TRUE(sample);
  EXPECT_EQ(sample->GetHeldScans(), 5u);

  std::vector<uint16_t> status(5);
  int read = 0;
  // Ten scans are asked for from scan 1, and 5 - 1 = 4 are there. The output holds five, which is
  // enough because its size is measured against the cut count and not against the ten.
  ASSERT_EQ(sample->ReadStatusWords(s.layout[1], 1, 10, status, read), kBlockOk);
  EXPECT_EQ(read, 4);  // cut to the scans there are
  for (int i = 0; i < 4; ++i) EXPECT_EQ(status[i], 0x4560 + 1 + i);
  std::vector<int32_t> values(5);
  ASSERT_EQ(sample->ReadValues(s.layout[0], 0, 5, values, read), kBlockOk);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(values[i], -100000 - i);
  // The second channel's values are not 32-bit: never read (and never converted).
  EXPECT_EQ(sample->ReadValues(s.layout[1], 0, 5, values, read), kBlockBadArgument);
  std::vector<SZyDateTime> times(5);
  // Scans 2 to 4, so the first entry has second 2 and the last has eighths 4.
  ASSERT_EQ(sample->ReadScanTimes(2, 3, times, read), kBlockOk);
  EXPECT_EQ(read, 3);
  EXPECT_EQ(times[0].second, 2);
  EXPECT_EQ(times[2].eighths, 4);
  // Out of range first scans, outputs too small, an entry whose field runs past the record.
  EXPECT_EQ(sample->ReadStatusWords(s.layout[0], 5, 1, status, read), kBlockIndex);
  EXPECT_EQ(sample->ReadStatusWords(s.layout[0], -1, 1, status, read), kBlockIndex);
  // Five values are there to read but the output holds four: the call is refused, not cut to the
  // output.
  EXPECT_EQ(sample->ReadValues(s.layout[0], 0, 5, std::span<int32_t>(values).first(4), read), kBlockSizeMismatch);
  SNKTDataScan past = s.layout[0];
  // A 4-byte value starting 3 bytes before the end of the record would reach one byte into the
  // next.
  past.valueOffset = s.recordSize - 3;
  EXPECT_EQ(sample->ReadValues(past, 0, 1, values, read), kBlockSizeMismatch);
  // In 32 bits, 0xFFFFFFFF + 2 wraps to 1 and would look like a place inside the record, so the
  // check must not be fooled by the overflow.
  past.statusOffset = 0xFFFFFFFF;
  EXPECT_EQ(sample->ReadStatusWords(past, 0, 1, status, read), kBlockSizeMismatch);
}

TEST_P(ZyBlockTest, SampleDataHoldsOnlyTheWholeRecordsOfItsBody) {
  const Segment s = TwoChannelSegment(3);
  // A scan count far above the records held.
  auto blocks =
      Read({Single(0x2000, test::DataScanInfoBody(Big(), s.recordSize, s.layout)), SegmentBlock(Big(), s, 0xFFFFFFFF)});
  const CZySampleDataBlock* sample = As<CZyDataBlock>(blocks, 1)->SampleData();
  // The smaller of the stored count and the whole records in the body, here 3.
  EXPECT_EQ(sample->GetHeldScans(), 3u);
  std::vector<SZyDateTime> times(3);
  int read = 0;
  EXPECT_EQ(sample->ReadScanTimes(3, 1, times, read), kBlockIndex);

  // A record size of 0, and one larger than the body: no scans.
  for (uint32_t recordSize : {0u, 10000u}) {
    blocks = Read({Single(0x2000, test::DataScanInfoBody(Big(), recordSize, s.layout)), SegmentBlock(Big(), s, 3)});
    sample = As<CZyDataBlock>(blocks, 1)->SampleData();
    EXPECT_EQ(sample->GetHeldScans(), 0u) << recordSize;
    EXPECT_EQ(sample->ReadScanTimes(0, 1, times, read), kBlockIndex);
  }
  // A record too short for the scan time.
  blocks = Read({Single(0x2000, test::DataScanInfoBody(Big(), 12, {})), SegmentBlock(Big(), s, 3)});
  sample = As<CZyDataBlock>(blocks, 1)->SampleData();
  // Records of 12 bytes do fit into the body, so scans are counted, and the refusal below comes
  // from the scan time not fitting into one record.
  EXPECT_GT(sample->GetHeldScans(), 0u);
  EXPECT_EQ(sample->ReadScanTimes(0, 1, times, read), kBlockSizeMismatch);
}

TEST_P(ZyBlockTest, SampleDataWithOverlappingEntriesConvertsEachByteOnce) {
  // Two entries share their status word: decoding swaps it once, so it reads right.
  Segment s = TwoChannelSegment(2);
  s.layout[1].statusOffset = s.layout[0].statusOffset;
  // The builder writes both status words to the same place, so they are made equal and the order
  // of writing does not matter.
  for (auto& scan : s.scans) scan.status[1] = scan.status[0];
  auto blocks =
      Read({Single(0x2000, test::DataScanInfoBody(Big(), s.recordSize, s.layout)), SegmentBlock(Big(), s, 2)});
  const CZySampleDataBlock* sample = As<CZyDataBlock>(blocks, 1)->SampleData();
  std::vector<uint16_t> status(2);
  int read = 0;
  ASSERT_EQ(sample->ReadStatusWords(s.layout[1], 0, 2, status, read), kBlockOk);
  // A second swap in the big-endian run would undo the first, and 0x1230 would read as 0x3012.
  EXPECT_EQ(status[0], 0x1230);
  EXPECT_EQ(status[1], 0x1231);
}

TEST_P(ZyBlockTest, DataBlockDecodesItsInformationBeforeTheSampleData) {
  // The data information stored after the sample data still gives the scan count.
  const Segment s = TwoChannelSegment(4);
  test::ZyDataInfoSpec info;
  info.scans = 4;
  auto blocks = Read({Single(0x2000, test::DataScanInfoBody(Big(), s.recordSize, s.layout)),
                      Compound(0x3000, {Single(0x3300, test::ZySampleDataBody(Big(), s.recordSize, s.layout, s.scans)),
                                        Single(0x3200, test::ZyDataInfoBody(Big(), info))})});
  const CZySampleDataBlock* sample = As<CZyDataBlock>(blocks, 1)->SampleData();
  ASSERT_TRUE(sample);
  // The count comes from the data information, so the sample data could not have been given it if
  // the children were decoded in stored order.
  EXPECT_EQ(sample->GetHeldScans(), 4u);
  std::vector<int32_t> values(1);
  int read = 0;
  ASSERT_EQ(sample->ReadValues(s.layout[0], 3, 1, values, read), kBlockOk);
  // Scan 3 holds -100000 - 3, which also shows that the values were converted.
  EXPECT_EQ(values[0], -100003);
}

TEST_P(ZyBlockTest, SampleDataWithoutItsSourcesFailsToDecode) {
  // Sample data needs two sources, the layout from the file's data scan information and the scan
  // count from the segment's data information. Each of the first two reads leaves out one of them,
  // and the error must come through to the result of the whole read.
  const Segment s = TwoChannelSegment(1);
  // No data scan information in the file, then no data information in the segment.
  Read({Compound(0x3000, {Single(0x3200, test::ZyDataInfoBody(Big(), {})),
                          Single(0x3300, test::ZySampleDataBody(Big(), s.recordSize, s.layout, s.scans))})},
       kBlockNoObject);
  Read({Single(0x2000, test::DataScanInfoBody(Big(), s.recordSize, s.layout)),
        Compound(0x3000, {Single(0x3300, test::ZySampleDataBody(Big(), s.recordSize, s.layout, s.scans))})},
       kBlockNoObject);
  // Alarm/message data without its information.
  Read({Compound(0x3000, {Single(0x3500, test::ZyAlarmMsgDataBody(Big(), 32, {}))})}, kBlockNoObject);
}

TEST_P(ZyBlockTest, AlarmAndMessageRecords) {
  const Segment s = TwoChannelSegment(1);
  // Each row gives the scan, the time, the kind, the level, the event, the type, the channel and
  // the text. Kind 2 is an alarm and kind 3 a message, and they are mixed here so that an index
  // within a kind differs from the index in the file.
  std::vector<test::ZyEventSpec> events = {
      {11, test::ZyTime(24, 1, 2, 3, 4, 5, 6, 1), 2, 3, 1, 4, {1, 2}, ""},
      {12, test::ZyTime(24, 1, 2, 3, 4, 6), 3, 0, 0, 0, {0, 0}, "hello"},
      {13, test::ZyTime(24, 1, 2, 3, 4, 7), 9, 0, 0, 0, {0, 0}, "other kind"},
      {14, test::ZyTime(24, 1, 2, 3, 4, 8), 3, 0, 0, 0, {0, 0}, "fifteen bytes.."},   // 15 bytes: fits 16
      {15, test::ZyTime(24, 1, 2, 3, 4, 9), 3, 0, 0, 0, {0, 0}, "sixteen bytes..."},  // no room for the NUL
      {16, test::ZyTime(24, 1, 2, 3, 4, 9), 2, 1, 0, 8, {2, 0xFFFF}, ""},
  };
  auto blocks = Read({Single(0x2000, test::DataScanInfoBody(Big(), s.recordSize, s.layout)),
                      SegmentBlock(Big(), s, 1, events, 48, 16)});
  const CZyAlarmMsgDataBlock* data = As<CZyDataBlock>(blocks, 1)->AlarmMsgData();
  ASSERT_TRUE(data);
  int alarms = 0, messages = 0, others = 0;
  ASSERT_EQ(data->CountOfKind(2, alarms), kBlockOk);
  ASSERT_EQ(data->CountOfKind(3, messages), kBlockOk);
  // A record of kind 9 is stored, but the count stays 0: kinds other than 2 and 3 are not counted,
  // and asking for them is no error.
  ASSERT_EQ(data->CountOfKind(9, others), kBlockOk);
  EXPECT_EQ(alarms, 2);
  EXPECT_EQ(messages, 3);
  EXPECT_EQ(others, 0);
  SZyEventRecord r;
  ASSERT_EQ(data->GetRecordOfKind(2, 0, r), kBlockOk);
  EXPECT_EQ(r.scan, 11u);
  EXPECT_EQ(r.level, 3);
  EXPECT_EQ(r.event, 1);
  EXPECT_EQ(r.type, 4);
  EXPECT_EQ(r.channel.kind, 1);
  EXPECT_EQ(r.channel.number, 2);
  EXPECT_EQ(r.written.eighths, 6);
  EXPECT_EQ(r.written.daylight, 1);
  // The second alarm is the sixth record, so the search has to pass over the four records between
  // them.
  ASSERT_EQ(data->GetRecordOfKind(2, 1, r), kBlockOk);
  EXPECT_EQ(r.scan, 16u);
  // The largest 16-bit number is kept as it is and not read as -1.
  EXPECT_EQ(r.channel.number, 0xFFFF);
  EXPECT_EQ(data->GetRecordOfKind(2, 2, r), kBlockIndex);
  EXPECT_EQ(data->GetRecordOfKind(2, -1, r), kBlockIndex);
  std::string_view text;
  ASSERT_EQ(data->GetRecordOfKind(3, 0, r, &text), kBlockOk);
  EXPECT_EQ(text, "hello");
  ASSERT_EQ(data->GetRecordOfKind(3, 1, r, &text), kBlockOk);
  EXPECT_EQ(text, "fifteen bytes..");
  // The sixteen characters fill the text field and leave no NUL, so the text is refused. Without a
  // text argument the same record is returned, since its fixed part is sound.
  EXPECT_EQ(data->GetRecordOfKind(3, 2, r, &text), kBlockBadArgument);
  EXPECT_EQ(data->GetRecordOfKind(3, 2, r), kBlockOk);
  EXPECT_EQ(r.scan, 15u);
}

TEST_P(ZyBlockTest, AlarmMessageSizesFromTheFileAreBounded) {
  const Segment s = TwoChannelSegment(1);
  const std::vector<test::ZyEventSpec> events = {{5, {}, 3, 0, 0, 0, {0, 0}, "message text"},
                                                 {6, {}, 2, 1, 1, 1, {1, 2}, ""}};
  // The fixed part of a record takes 24 bytes, so a 48-byte record has 24 left for text, whatever
  // larger text size is stored. "message text" with its NUL needs 13 of them.
  struct {
    uint32_t recordSize, textSize;
    std::optional<uint32_t> count;
    int messages;    // held
    int textResult;  // of the first message's text
  } cases[] = {
      {48, 0xFFFFFFFF, std::nullopt, 1, kBlockOk},   // a text size beyond the record: the record bounds it
      {48, 0, std::nullopt, 1, kBlockBadArgument},   // no room for a NUL
      {48, 40, 1000000, 1, kBlockOk},                // a count beyond the body: the records held
      {0, 40, std::nullopt, 0, kBlockIndex},         // record size 0: no records
      {23, 40, std::nullopt, 0, kBlockIndex},        // shorter than the fixed part
      {24, 40, std::nullopt, 1, kBlockBadArgument},  // no text room at all
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.recordSize);
    auto blocks = Read({Single(0x2000, test::DataScanInfoBody(Big(), s.recordSize, s.layout)),
                        SegmentBlock(Big(), s, 1, events, c.recordSize, c.textSize, c.count)});
    // The block is there even when no record can be read from it, so the bad sizes show up in the
    // counts and results and not as a missing block.
    const CZyAlarmMsgDataBlock* data = As<CZyDataBlock>(blocks, 1)->AlarmMsgData();
    int messages = -1;
    ASSERT_EQ(data->CountOfKind(3, messages), kBlockOk);
    EXPECT_EQ(messages, c.messages);
    SZyEventRecord r;
    std::string_view text;
    // Without any message the index is refused before the text matters; with a message but no room
    // for its text, it is the text that is refused.
    EXPECT_EQ(data->GetRecordOfKind(3, 0, r, &text), c.textResult);
    if (c.textResult == kBlockOk) {
      EXPECT_EQ(text, "message text");
    }
  }
}

// Runs each TEST_P above once per byte order. The factory test is a plain TEST and runs once, as
// it reads no body.
INSTANTIATE_TEST_SUITE_P(BothOrders, ZyBlockTest, ::testing::Bool(), OrderName);

}  // namespace
}  // namespace ost
