/*
 * Checks the NL block classes: which class and version bound the factory gives an id, how each
 * body is decoded, and how compounds index their children. The NlBlocks tests build a file from
 * specs, read it through the NL factory, compare the rewritten bytes and then query the typed
 * blocks. Messages and group channels are handed out as fixed records with little-endian fields,
 * whatever the byte order of the file or the version of the body. The last test walks whole file
 * trees to compare ost::BlockAs with dynamic_cast.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "fileaccess/blocks/nkt/NktDataBlocks.h"
#include "fileaccess/blocks/nkt/NktEventBlocks.h"
#include "fileaccess/blocks/nkt/NktFileBlocks.h"
#include "fileaccess/blocks/nl/NlBlockFactory.h"
#include "fileaccess/blocks/nl/NlChannelBlocks.h"
#include "fileaccess/blocks/nl/NlFileBlocks.h"
#include "fileaccess/blocks/nl/NlGroupBlocks.h"
#include "foundation/ByteOrder.h"
#include "tests/fileaccess/blocks/nkt/NktBlockTest.h"
#include "tests/support/NlFileBuilder.h"

namespace ost {
namespace {

using test::BlockAs;
using test::BlockFileBuilder;
using test::BlockSpec;
using test::Compound;
using test::Single;

// Files of NL blocks in both byte orders, read through the NL factory; what is read writes back
// to the same bytes.
class NlBlocks : public ::testing::TestWithParam<bool> {
 protected:
  bool Big() const { return GetParam(); }
  std::vector<std::unique_ptr<CFileBlock>> ReadRoundTrip(const std::vector<BlockSpec>& blocks) {
    const std::vector<uint8_t> file = BlockFileBuilder(Big()).Build(blocks);
    // The preset makes a reader that returns without setting its result visible in the check
    // below.
    int result = -99;
    auto read = test::ReadNlBlocks(file, &result);
    EXPECT_EQ(result, kBlockOk);
    // This check and the one above do not stop the test, so the blocks are returned even after a
    // mismatch and the caller's own checks still run.
    EXPECT_EQ(test::WriteNktBlocks(read), file);
    return read;
  }
};

INSTANTIATE_TEST_SUITE_P(ByteOrders, NlBlocks, ::testing::Values(true, false), test::ByteOrderName);

// --- factory ---------------------------------------------------------------------------------

template <class T>
bool MadeAs(uint32_t storedId, bool single = true) {
  // Version 0x01010100 lies within the bound of each NL class listed in the next test. The cast
  // also accepts a derived class, so this proves that the block is a T, not that it is exactly a
  // T. The stored id is compared as well because the lookup works on a changed copy of it.
  auto block = GetNlBlockFactory().Create(storedId, 16, single, true, 0x01010100, 0, 0, 0);
  return dynamic_cast<T*>(block.get()) != nullptr && block->GetStoredId() == storedId;
}

TEST(NlBlockFactory, NlIdsMakeNlClassesAndEveryOtherIdGoesToTheNktFactory) {
  EXPECT_TRUE(MadeAs<CNLFileLinkInfoBlock>(0x03000200));
  EXPECT_TRUE(MadeAs<CNLFileCommentBlock>(0x03000300));
  EXPECT_TRUE(MadeAs<CNLChannelDispInfoBlock>(0x03000500));
  EXPECT_TRUE(MadeAs<CNLChannelsBlock>(0x02006100, false));
  EXPECT_TRUE(MadeAs<CNLChannelBlock>(0x02006200, false));
  EXPECT_TRUE(MadeAs<CNLGroupChannelBlock>(0x03000400));
  EXPECT_TRUE(MadeAs<CNLGroupsBlock>(0x02005100, false));
  EXPECT_TRUE(MadeAs<CNLGroupBlock>(0x02005200, false));
  EXPECT_TRUE(MadeAs<CNLMarksBlock>(0x02002100, false));
  EXPECT_TRUE(MadeAs<CNLMessageBlock>(0x02002300));
  EXPECT_TRUE(MadeAs<CNLChannelInfoBlock>(0x02006300));
  EXPECT_TRUE(MadeAs<CNLGroupInfoBlock>(0x02005300));
  EXPECT_TRUE(MadeAs<CNLBatchInfoBlock>(0x03003100));
  // Bit 0 is cleared for the search and kept in the block.
  EXPECT_TRUE(MadeAs<CNLChannelInfoBlock>(0x02006301));
  // The shared NKT classes, and the placeholders of unknown ids by the flag word.
  EXPECT_TRUE(MadeAs<CNKTFileInfoBlock>(0x01000200));
  EXPECT_TRUE(MadeAs<CNKTStartStopInfoBlock>(0x02000100));
  EXPECT_TRUE(MadeAs<CNKTDataBlock>(0x02007100, false));
  EXPECT_TRUE(MadeAs<CNKTSampleDataBlock>(0x02007700));
  EXPECT_TRUE(MadeAs<CUnknownSingleBlock>(0x7E000100, true));
  EXPECT_TRUE(MadeAs<CUnknownCompoundBlock>(0x7E000100, false));
  // The NKT meaning of a shared id is not used.
  EXPECT_FALSE(MadeAs<CNKTMessageBlock>(0x02002300));
  EXPECT_FALSE(MadeAs<CNKTGroupsBlock>(0x02005100, false));
}

TEST(NlBlockFactory, EachClassAcceptsVersionsUpToItsBound) {
  // The bound is the highest version a class accepts. It has to be raised here together with the
  // class when a new body layout is supported.
  const struct {
    uint32_t id;
    uint32_t bound;
  } rows[] = {{0x03000200, 0x01010100}, {0x03000300, 0x01020100}, {0x03000500, 0x01010100}, {0x02006100, 0x01010100},
              {0x02006200, 0x01030100}, {0x03000400, 0x01020100}, {0x02005100, 0x01010100}, {0x02005200, 0x01010100},
              {0x02002100, 0x01010100}, {0x02002300, 0x01030100}, {0x02006300, 0x01030100}, {0x02005300, 0x01020100},
              {0x03003100, 0x01010100}};
  for (const auto& row : rows) {
    // The flag follows the kind of class an id makes: the 0x03 ids and three of the 0x02 ids are
    // single blocks, and the remaining five rows are compounds.
    const bool single = (row.id >> 24) == 3 || row.id == 0x02002300 || row.id == 0x02006300 || row.id == 0x02005300;
    auto at = GetNlBlockFactory().Create(row.id, 8, single, true, row.bound, 0, 0, 0);
    // One above the bound is the smallest step that must fail: 0x01010100 passes where 0x01010101
    // does not, so the whole number is compared and not just its upper bytes. The factory still
    // makes the block; the refusal comes from Check.
    auto above = GetNlBlockFactory().Create(row.id, 8, single, true, row.bound + 1, 0, 0, 0);
    EXPECT_TRUE(at->Check()) << std::hex << row.id;
    EXPECT_FALSE(above->Check()) << std::hex << row.id;
  }
}

TEST(NlBlockFactory, OneInstanceForTheProgram) { EXPECT_EQ(&GetNlBlockFactory(), &GetNlBlockFactory()); }

// --- file link -------------------------------------------------------------------------------

TEST_P(NlBlocks, FileLink) {
  std::vector<uint8_t> cut = test::NlFileLinkBody(Big(), test::SampleGuid(5), test::SampleGuid(6), 1);
  cut.resize(33);
  auto blocks = ReadRoundTrip(
      {Single(kNlFileLinkInfoBlockId, test::NlFileLinkBody(Big(), test::SampleGuid(5), test::SampleGuid(6), 0x0102)),
       Single(kNlFileLinkInfoBlockId, cut)});
  auto* b = BlockAs<CNLFileLinkInfoBlock>(blocks);
  int flag = 0;
  EXPECT_EQ(b->GetLinkFlag(flag), kBlockOk);
  // The two bytes of 0x0102 differ, so reading them in the wrong order would give 0x0201.
  EXPECT_EQ(flag, 0x0102);
  SNKTGuid g;
  EXPECT_EQ(b->GetLinkId(0, g), kBlockOk);
  EXPECT_EQ(g, test::SampleGuid(5));
  EXPECT_EQ(b->GetLinkId(1, g), kBlockOk);
  EXPECT_EQ(g, test::SampleGuid(6));
  EXPECT_EQ(b->GetLinkId(2, g), kBlockIndex);
  EXPECT_EQ(b->GetLinkId(-1, g), kBlockIndex);
  // A body shorter than its fields has no view.
  auto* shortBody = BlockAs<CNLFileLinkInfoBlock>(blocks, 1);
  EXPECT_EQ(shortBody->GetLinkFlag(flag), kBlockBadArgument);
  // The first id is refused as well, although the body was cut at its end: the length check covers
  // the whole set of fields, not the one asked for.
  EXPECT_EQ(shortBody->GetLinkId(0, g), kBlockBadArgument);
}

// --- file comments ---------------------------------------------------------------------------

TEST_P(NlBlocks, FileCommentsTakeTheEntryLayoutOfTheirVersion) {
  std::array<test::NlCommentEntrySpec, 8> entries;
  // Entry 7 has 259 letters, which fills a 260-byte text field up to its terminator and is too
  // long for the 200-byte field of the older layout.
  for (int i = 0; i < 8; ++i) entries[i] = {"T" + std::to_string(i) + "   ", std::string(i == 7 ? 259 : 3, 'x')};
  entries[1].title = "    ";  // blanks only
  entries[2].title = "";
  // The second row pins the boundary between the layouts: 0x01010100 is the last version with
  // 256-byte entries, and 0x01010101 already has 328-byte ones.
  const struct {
    uint32_t version;
    size_t entrySize, textWidth;
  } rows[] = {{0x01010100, 256, 200}, {0x01010101, 328, 260}, {0x01020100, 328, 260}};
  for (const auto& row : rows) {
    const std::vector<uint8_t> body = test::NlFileCommentBody(row.version, entries);
    ASSERT_EQ(body.size(), 8 * row.entrySize);
    // One byte less than eight whole entries makes the entire block unreadable, entry 0 included.
    const std::vector<uint8_t> cut(body.begin(), body.end() - 1);
    auto blocks = ReadRoundTrip(
        {Single(kNlFileCommentBlockId, body, row.version), Single(kNlFileCommentBlockId, cut, row.version)});
    auto* b = BlockAs<CNLFileCommentBlock>(blocks);
    int n = 0;
    EXPECT_EQ(b->GetCount(n), kBlockOk);
    EXPECT_EQ(n, 8);
    SNLFileComment e;
    EXPECT_EQ(b->GetEntry(0, e), kBlockOk);
    EXPECT_EQ(e.title, "T0");
    EXPECT_EQ(e.text, "xxx");
    EXPECT_EQ(b->GetEntry(1, e), kBlockOk);
    EXPECT_EQ(e.title, "");
    EXPECT_EQ(b->GetEntry(2, e), kBlockOk);
    EXPECT_EQ(e.title, "");
    EXPECT_EQ(b->GetEntry(7, e), kBlockOk);
    // One byte of the width goes to the terminator, so the 259 letters come back as 199 in the
    // narrow field and as 259 in the wide one.
    EXPECT_EQ(e.text.size(), row.textWidth - 1);
    EXPECT_EQ(b->GetEntry(8, e), kBlockIndex);
    EXPECT_EQ(b->GetEntry(-1, e), kBlockIndex);
    auto* shortBody = BlockAs<CNLFileCommentBlock>(blocks, 1);
    EXPECT_EQ(shortBody->GetCount(n), kBlockBadArgument);
    EXPECT_EQ(shortBody->GetEntry(0, e), kBlockBadArgument);
  }
}

// --- batch -----------------------------------------------------------------------------------

test::NlBatchSpec SampleBatch() {
  test::NlBatchSpec s;
  s.kind = 3;
  s.lot = 0x01020304;
  // Each field has its own letter, so a wrong offset shows up in the text: field 23 is a run of
  // 'x'. With 24 fields the remainder never wraps and no letter repeats.
  for (int i = 0; i < 24; ++i) s.fields[i] = {"Title" + std::to_string(i) + "   ", std::string(143, 'a' + i % 26)};
  // A title of blanks and an empty title must both read as empty.
  s.fields[5].first = "     ";
  s.fields[6].first = "";
  // The times depend on the index as well: comment 2 has 1002 seconds, 7 * 2 = 14 milliseconds and
  // 9 microseconds.
  for (int i = 0; i < 3; ++i) s.comments[i] = {{1000 + i, 7 * i, 9}, "Remark  ", "Text " + std::to_string(i) + " "};
  s.name = "Lot name   ";
  return s;
}

TEST_P(NlBlocks, BatchIntegersAreLittleEndianInEitherFile) {
  // The body is built without a byte order, so both runs of the test hold the same bytes. A reader
  // that followed the byte order of the file would fail in the big-endian run.
  std::vector<uint8_t> fixedOnly = test::NlBatchBody(SampleBatch());
  // Cutting at the fixed size drops just the name, which may be absent; one byte less in the next
  // line cuts into the part that must be there.
  fixedOnly.resize(CNLBatchInfoBlock::kFixedSize);
  const std::vector<uint8_t> cut(fixedOnly.begin(), fixedOnly.end() - 1);
  test::NlBatchSpec negative = SampleBatch();
  negative.kind = -4;
  auto blocks = ReadRoundTrip({Single(kNlBatchInfoBlockId, test::NlBatchBody(SampleBatch())),
                               Single(kNlBatchInfoBlockId, fixedOnly), Single(kNlBatchInfoBlockId, cut),
                               Single(kNlBatchInfoBlockId, test::NlBatchBody(negative))});
  auto* b = BlockAs<CNLBatchInfoBlock>(blocks);
  int32_t kind = 0, lot = 0;
  EXPECT_EQ(b->GetBatchKind(kind), kBlockOk);
  EXPECT_EQ(kind, 3);
  EXPECT_EQ(b->GetLotNumber(lot), kBlockOk);
  EXPECT_EQ(lot, 0x01020304);
  std::string_view name;
  EXPECT_EQ(b->GetBatchName(name), kBlockOk);
  EXPECT_EQ(name, "Lot name");
  SNKTBatchTextField f;
  EXPECT_EQ(b->GetTextField(23, f), kBlockOk);
  EXPECT_EQ(f.title, "Title23");
  EXPECT_EQ(f.text, std::string(143, 'a' + 23));
  EXPECT_EQ(b->GetTextField(5, f), kBlockOk);
  EXPECT_EQ(f.title, "");
  EXPECT_EQ(b->GetTextField(6, f), kBlockOk);
  EXPECT_EQ(f.title, "");
  EXPECT_EQ(b->GetTextField(24, f), kBlockIndex);
  SNKTBatchComment c;
  EXPECT_EQ(b->GetBatchComment(2, c), kBlockOk);
  EXPECT_EQ(c.time.seconds, 1002);
  EXPECT_EQ(c.time.milliseconds, 14);
  EXPECT_EQ(c.time.microseconds, 9);
  EXPECT_EQ(c.title, "Remark");
  EXPECT_EQ(c.text, "Text 2");
  EXPECT_EQ(b->GetBatchComment(3, c), kBlockIndex);
  EXPECT_EQ(b->GetBatchComment(-1, c), kBlockIndex);
  // No name after the fixed part: an empty name; a body short of the fixed part: no view.
  EXPECT_EQ(BlockAs<CNLBatchInfoBlock>(blocks, 1)->GetBatchName(name), kBlockOk);
  // name still held "Lot name" from the first block, so the call must have overwritten it.
  EXPECT_EQ(name, "");
  EXPECT_EQ(BlockAs<CNLBatchInfoBlock>(blocks, 2)->GetLotNumber(lot), kBlockBadArgument);
  EXPECT_EQ(BlockAs<CNLBatchInfoBlock>(blocks, 2)->GetTextField(0, f), kBlockBadArgument);
  // A negative kind is reported as an error, yet the stored value is written to the output. Code
  // that looks at the value without the result would take -4 for a valid kind.
  EXPECT_EQ(BlockAs<CNLBatchInfoBlock>(blocks, 3)->GetBatchKind(kind), kBlockBadArgument);
  EXPECT_EQ(kind, -4);
}

// --- messages --------------------------------------------------------------------------------

test::NlMessageSpec SampleMessage(uint32_t version, uint64_t group) {
  // The sample fills fields that not each version hands out. The table of the next test tells what
  // has to appear in the record: groupRaw, for example, shows up for 0x01030100 and nowhere else.
  test::NlMessageSpec m;
  m.version = version;
  m.time = {1600000000, 123, 456};
  m.time2 = {1600000001, 1, 2};
  m.value = 0x1122334455667788LL;
  m.group = group;
  m.groupRaw = 0xDEADBEEF;
  m.positions = {SNKTDataPos{1, 0x0102030405060708LL}, SNKTDataPos{2, 77}};
  m.user = std::string(24, 'u');  // fills the field: no terminator
  // 67 letters leave one byte of the 68-byte text field for the terminator.
  m.text = std::string(67, 't');
  m.kind = -3;
  m.byte98 = 0x98;
  m.cause = -2;
  m.byte100 = 0x64;
  return m;
}

TEST_P(NlBlocks, MessageGroupNumberAndCauseByVersion) {
  // The group value is read in three ways. In 0x01010100 and 0x01020100 it is a bit mask and the
  // number is the position of the set bit: 0x4 gives 2, the top bit gives 63, and no bit or all
  // bits give -1. In 0x01020000 it splits into a low half, 9, and a high half, 7. In 0x01030100
  // the number is stored as such. A version between two mask versions differs, so a plain "older
  // than" test cannot choose the form.
  const struct {
    uint32_t version;
    uint64_t group;
    int32_t number;  // record bytes 40-43
    uint32_t high;   // record bytes 44-47
    int8_t cause;
    size_t userLength;  // bytes of the user field before its first NUL
  } rows[] = {
      {0x01010100, 0x4, 2, 0, 0, 23},
      {0x01010100, 0, -1, 0, 0, 23},
      {0x01010100, ~uint64_t{0}, -1, 0, 0, 23},
      {0x01020000, 0x0000000700000009ULL, 9, 7, -2, 24},
      {0x01020100, 0x4, 2, 0, -2, 24},
      {0x01020100, 0, -1, 0, -2, 24},
      {0x01020100, ~uint64_t{0}, -1, 0, -2, 24},
      {0x01020100, 0x8000000000000000ULL, 63, 0, -2, 24},
      {0x01030100, 5, 5, 0xDEADBEEF, -2, 24},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(::testing::Message() << std::hex << row.version << " " << row.group);
    auto blocks = ReadRoundTrip(
        {Single(kNlMessageBlockId, test::NlMessageBody(Big(), SampleMessage(row.version, row.group)), row.version)});
    auto* b = BlockAs<CNLMessageBlock>(blocks);
    NlMessageRecord m;
    ASSERT_EQ(b->GetMessage(m), kBlockOk);
    // The record has one layout for all versions, and its numbers are little-endian in both runs,
    // which is why the LE loaders are used without asking for the byte order of the file.
    const SNKTTime t = LoadNktTime(m.data());
    EXPECT_EQ(t.seconds, 1600000000);
    EXPECT_EQ(t.milliseconds, 123);
    EXPECT_EQ(t.microseconds, 456);
    EXPECT_EQ(LoadNktTime(m.data() + 16).seconds, 1600000001);
    EXPECT_EQ(LoadLE64(m.data() + 32), 0x1122334455667788ULL);
    EXPECT_EQ(static_cast<int32_t>(LoadLE32(m.data() + 40)), row.number);
    EXPECT_EQ(LoadLE32(m.data() + 44), row.high);
    EXPECT_EQ(LoadNktDataPos(m.data() + 48).dataKind, 1);
    EXPECT_EQ(LoadNktDataPos(m.data() + 48).dataNumber, 0x0102030405060708LL);
    // A data position takes 12 bytes, 4 for the kind and 8 for the number, so the second one
    // starts at 48 + 12 = 60.
    EXPECT_EQ(LoadNktDataPos(m.data() + 60).dataNumber, 77);
    // The 24 letters of the sample fill the field. Version 0x01010100 yields 23 of them, the later
    // versions all 24, so a reader of the record must not count on a NUL inside the field.
    EXPECT_EQ(NktFieldText(m.data() + 72, 24).size(), row.userLength);
    EXPECT_EQ(static_cast<int16_t>(LoadLE16(m.data() + 96)), -3);
    EXPECT_EQ(m[98], 0x98);
    // Version 0x01010100 yields cause 0 although the sample holds -2. The cast keeps the sign of
    // the single byte.
    EXPECT_EQ(static_cast<int8_t>(m[99]), row.cause);
    EXPECT_EQ(m[100], 0x64);
    EXPECT_EQ(NktFieldText(m.data() + 104, 68), std::string(67, 't'));
  }
}

TEST_P(NlBlocks, MessageOfAnotherLengthIsLeftAsItLies) {
  std::vector<uint8_t> longer = test::NlMessageBody(Big(), SampleMessage(0x01030100, 5));
  longer.push_back(0);
  std::vector<uint8_t> shorter = longer;
  // The length has to match exactly: one byte too many, a body cut to 171 bytes and an empty one
  // are all refused.
  shorter.resize(171);
  auto blocks =
      ReadRoundTrip({Single(kNlMessageBlockId, longer, 0x01030100), Single(kNlMessageBlockId, shorter, 0x01030100),
                     Single(kNlMessageBlockId, {}, 0x01030100)});
  for (size_t i = 0; i < 3; ++i) {
    NlMessageRecord m;
    // With 0xFF in place beforehand, the comparison with a zeroed record shows that a refused
    // message clears the output instead of leaving old bytes in it.
    m.fill(0xFF);
    EXPECT_EQ(BlockAs<CNLMessageBlock>(blocks, i)->GetMessage(m), kBlockBadArgument);
    EXPECT_EQ(m, NlMessageRecord{});
  }
}

TEST_P(NlBlocks, MarksIndexTheirMessageChildren) {
  // The value is the one thing that differs between these messages, so it tells which child an
  // index reached.
  auto message = [&](int64_t value) {
    test::NlMessageSpec m = SampleMessage(0x01030100, 1);
    m.value = value;
    return Single(kNlMessageBlockId, test::NlMessageBody(Big(), m), 0x01030100);
  };
  auto blocks = ReadRoundTrip(
      {Compound(kNlMarksBlockId, {message(10), Single(0x02002200, test::CountInfoBody(Big(), 9)), message(11),
                                  Single(kNlMessageBlockId, {1, 2, 3}, 0x01030100), message(12)}),
       Compound(kNlMarksBlockId, {})});
  auto* marks = BlockAs<CNLMarksBlock>(blocks);
  // Four of the five children are messages. The child with another id is left out of the count and
  // of the index, so index 1 is the third child, the one with value 11.
  EXPECT_EQ(marks->GetMessageCount(), 4);
  NlMessageRecord m;
  EXPECT_EQ(marks->GetMessage(1, m), kBlockOk);
  EXPECT_EQ(LoadLE64(m.data() + 32), 11u);
  EXPECT_EQ(marks->GetMessage(2, m), kBlockBadArgument);  // a body of 3 bytes
  // The unreadable message before this one keeps its index, so message 12 stays at 3 and does not
  // move up to 2.
  EXPECT_EQ(marks->GetMessage(3, m), kBlockOk);
  EXPECT_EQ(LoadLE64(m.data() + 32), 12u);
  EXPECT_EQ(marks->GetMessage(4, m), kBlockIndex);
  EXPECT_EQ(marks->GetMessage(-1, m), kBlockIndex);
  int images = 5;
  // The missing image count has a result code of its own, so a caller can tell it from a count of
  // zero.
  EXPECT_EQ(marks->GetImageCount(images), kBlockNotAvailable);
  EXPECT_EQ(BlockAs<CNLMarksBlock>(blocks, 1)->GetMessageCount(), 0);
}

// --- groups ----------------------------------------------------------------------------------

test::NlGroupChannelSpec SamplePlace(uint16_t place) {
  test::NlGroupChannelSpec p;
  p.place = place;
  // The multi-byte numbers from here on have unequal bytes where the order matters, and infinity
  // and NaN are included to show that special doubles pass through the record unchanged.
  p.displayByte = 3;
  p.channel = 0x0102;
  p.code6 = 2;
  p.value8 = 0xA1B2;
  p.flag10 = 1;
  p.code12 = 3;
  p.code14 = 2;
  p.text = "Place text   ";
  p.spanLower = -1.25;
  p.spanUpper = std::numeric_limits<double>::infinity();
  p.zoneLower = std::numeric_limits<double>::quiet_NaN();
  p.zoneUpper = 99.5;
  p.tripValues = {1, 2, 3, 4};
  p.tripColors = {0x01020304u, 0x05060708u, 0x090A0B0Cu, 0x0D0E0F10u};
  p.tripOn = {1, 0, 1, 0};
  p.displaySettings = 0x11223344u;
  p.byte239 = 0xEF;
  p.double240 = 2.5;
  return p;
}

void ExpectPlaceRecord(const NlGroupChannelRecord& r, uint16_t place) {
  namespace gc = nl_group_channel;
  // The same checks serve records read from either body size, so a field lost while a short record
  // is widened would fail here.
  const uint8_t* p = r.data();
  EXPECT_EQ(LoadLE16(p + gc::kPlace), place);
  EXPECT_EQ(p[gc::kDisplayByte], 3);
  EXPECT_EQ(LoadLE16(p + gc::kChannel), 0x0102);
  EXPECT_EQ(LoadLE16(p + gc::kCode6), 2);
  EXPECT_EQ(LoadLE16(p + gc::kValue8), 0xA1B2);  // as stored, whatever the byte order
  EXPECT_EQ(LoadLE16(p + gc::kFlag10), 1);
  EXPECT_EQ(LoadLE16(p + gc::kCode12), 3);
  EXPECT_EQ(LoadLE16(p + gc::kCode14), 2);
  EXPECT_EQ(NktFieldText(p + gc::kText, gc::kTextSize), "Place text");
  EXPECT_EQ(LoadDoubleLE(p + gc::kSpanLower), -1.25);
  EXPECT_TRUE(std::isinf(LoadDoubleLE(p + gc::kSpanUpper)));
  // NaN is unequal to itself, so an equality check could not pass here.
  EXPECT_TRUE(std::isnan(LoadDoubleLE(p + gc::kZoneLower)));
  EXPECT_EQ(LoadDoubleLE(p + gc::kZoneUpper), 99.5);
  for (int k = 0; k < 4; ++k) {
    // Values lie 8 bytes apart and switches 1 byte apart. Trip k has the value k + 1, and the
    // switch is on for 0 and 2.
    EXPECT_EQ(LoadDoubleLE(p + gc::kTripValue + 8 * k), k + 1.0);
    EXPECT_EQ(p[gc::kTripOn + k], k % 2 == 0 ? 1 : 0);
  }
  EXPECT_EQ(LoadLE32(p + gc::kTripColor), 0x01020304u);
  // Colors take 4 bytes each, so 12 bytes on is the fourth.
  EXPECT_EQ(LoadLE32(p + gc::kTripColor + 12), 0x0D0E0F10u);
  EXPECT_EQ(LoadLE32(p + gc::kDisplaySettings), 0x11223344u);
  EXPECT_EQ(p[gc::kByte239], 0xEF);
  EXPECT_EQ(LoadDoubleLE(p + gc::kDouble240), 2.5);
}

TEST_P(NlBlocks, GroupChannelRecordsOfBothSizes) {
  // 440 bytes of body: two 216-byte records and the trailer, or one 248-byte record.
  const std::vector<test::NlGroupChannelSpec> two = {SamplePlace(4), SamplePlace(9)};
  std::vector<uint8_t> longBody = test::NlGroupChannelBody(Big(), 0x01020100, two);
  // The cut gives the two blocks the same body size: 432 bytes here plus the 8 of the trailer make
  // 440.
  longBody.resize(432);
  auto blocks =
      ReadRoundTrip({Single(kNlGroupChannelBlockId, test::NlGroupChannelBody(Big(), 0x01010100, two), 0x01010100),
                     Single(kNlGroupChannelBlockId, longBody, 0x01020100)});
  auto* shortRecords = BlockAs<CNLGroupChannelBlock>(blocks, 0);
  auto* longRecords = BlockAs<CNLGroupChannelBlock>(blocks, 1);
  // With equal sizes the record count can come from the version alone: 432 bytes hold two records
  // of 216, but one of 248 with 184 bytes left over.
  ASSERT_EQ(shortRecords->GetBodySize(), 440);
  ASSERT_EQ(longRecords->GetBodySize(), 440);
  int n = 0;
  EXPECT_EQ(shortRecords->GetRecordCount(n), kBlockOk);
  EXPECT_EQ(n, 2);
  EXPECT_EQ(longRecords->GetRecordCount(n), kBlockOk);
  EXPECT_EQ(n, 1);
  NlGroupChannelRecord r;
  // The argument is the place number stored in the record, not an index: place 9 is the second
  // record of the block.
  ASSERT_EQ(shortRecords->GetRecordOfPlace(9, r), kBlockOk);
  ExpectPlaceRecord(r, 9);  // widened to the 248-byte form
  ASSERT_EQ(longRecords->GetRecordOfPlace(4, r), kBlockOk);
  ExpectPlaceRecord(r, 4);
  EXPECT_EQ(longRecords->GetRecordOfPlace(9, r), kBlockIndex);  // cut off with the second record
  EXPECT_EQ(shortRecords->GetRecordOfPlace(5, r), kBlockIndex);
  EXPECT_EQ(shortRecords->GetRecordOfPlace(-1, r), kBlockIndex);
}

TEST_P(NlBlocks, GroupsAnswerByPositionWithTheNlVersionBounds) {
  test::GroupInfoSpec info;
  info.number = 4;
  // Of the stored switches just the value 1 means on, so the 2 is expected to read as 0.
  info.on = {1, 2, 0, 1};
  // A stored color has its first component in the top byte and an unused low byte. Reading
  // reverses the upper three bytes and drops the lowest: 0x12345600 becomes 0x563412.
  info.colors = {0xFF000000u, 0x00FF0000u, 0x0000FF00u, 0x12345600u};
  info.positions = {5, 6, 7, 8};
  info.name = "Kiln   ";
  auto group = [&](std::vector<BlockSpec> children) { return Compound(kNlGroupBlockId, std::move(children)); };
  // The first group is complete, the second lacks the information child, and the third child is no
  // group at all. The three positions lead to different results below.
  auto blocks = ReadRoundTrip({Compound(
      kNlGroupsBlockId, {group({Single(kNlGroupInfoBlockId, test::GroupInfoBody(Big(), info), 0x01020100),
                                Single(kNlGroupChannelBlockId,
                                       test::NlGroupChannelBody(Big(), 0x01020100, {SamplePlace(2)}), 0x01020100)}),
                         group({Single(kNlGroupChannelBlockId,
                                       test::NlGroupChannelBody(Big(), 0x01020100, {SamplePlace(2)}), 0x01020100)}),
                         Single(0x7E000100, {1, 2, 3, 4})})});
  auto* groups = BlockAs<CNLGroupsBlock>(blocks);
  int n = 0;
  EXPECT_EQ(groups->GetGroupCount(n), kBlockOk);
  EXPECT_EQ(n, 3);  // every child counts
  uint32_t number = 0;
  EXPECT_EQ(groups->GetGroupNumber(0, number), kBlockOk);
  EXPECT_EQ(number, 4u);
  std::string_view name;
  EXPECT_EQ(groups->GetGroupName(0, name), kBlockOk);
  EXPECT_EQ(name, "Kiln");
  std::array<int, 4> on{};
  EXPECT_EQ(groups->GetTripLineOn(0, on), kBlockOk);
  EXPECT_EQ(on, (std::array<int, 4>{1, 0, 0, 1}));
  std::array<uint32_t, 4> colors{};
  EXPECT_EQ(groups->GetTripLineColors(0, colors), kBlockOk);
  EXPECT_EQ(colors, (std::array<uint32_t, 4>{0x0000FFu, 0x00FF00u, 0xFF0000u, 0x563412u}));
  std::array<double, 4> positions{};
  EXPECT_EQ(groups->GetTripLinePositions(0, positions), kBlockOk);
  EXPECT_EQ(positions, (std::array<double, 4>{5, 6, 7, 8}));
  EXPECT_EQ(groups->GetPlaceCount(1, n), kBlockOk);
  // The answer is 50 for a group with one record and no information child, so it is not a count of
  // the stored records.
  EXPECT_EQ(n, 50);
  NlGroupChannelRecord r;
  EXPECT_EQ(groups->GetGroupChannel(1, 2, r), kBlockOk);
  // The group exists but has no record for place 3. That gives the same code as a position outside
  // the groups block, so kBlockIndex alone does not tell which of the two numbers was wrong.
  EXPECT_EQ(groups->GetGroupChannel(1, 3, r), kBlockIndex);
  EXPECT_EQ(groups->GetGroupNumber(1, number), kBlockBadArgument);  // no information child
  EXPECT_EQ(groups->GetGroupNumber(2, number), kBlockBadArgument);  // not a group
  EXPECT_EQ(groups->GetGroupChannel(2, 2, r), kBlockBadArgument);
  // A position without any child is kBlockIndex, while a child that cannot answer is
  // kBlockBadArgument.
  for (int bad : {-1, 3}) {
    EXPECT_EQ(groups->GetGroupNumber(bad, number), kBlockIndex);
    EXPECT_EQ(groups->GetPlaceCount(bad, n), kBlockIndex);
    EXPECT_EQ(groups->GetGroupChannel(bad, 2, r), kBlockIndex);
  }
}

// --- channels --------------------------------------------------------------------------------

BlockSpec ChannelOf(bool big, SNKTChannelKey key, uint32_t infoVersion, std::vector<std::string> texts,
                    const test::NlChannelDispSpec& disp = {}) {
  // infoVersion applies to the information child alone; the channel around it keeps version
  // 0x01030100, so the tests can mix old information blocks into one file.
  return Compound(kNlChannelBlockId,
                  {Single(kNlChannelInfoBlockId, test::NlChannelInfoBody(big, key, 0x4B, 7, 3, texts), infoVersion),
                   Single(kNlChannelDispInfoBlockId, test::NlChannelDispInfoBody(big, disp))},
                  0x01030100);
}

TEST_P(NlBlocks, ChannelInformation) {
  // The channels cover a current version, the oldest one with two texts, one with no children, and
  // a second holder of the key {1, 9}.
  auto blocks = ReadRoundTrip({Compound(
      kNlChannelsBlockId, {ChannelOf(Big(), {2, 5}, 0x01030100, {"kPa  ", "Pressure ", "PT-5  "}),
                           ChannelOf(Big(), {1, 9}, 0x01010100, {"V", "Voltage"}),
                           Compound(kNlChannelBlockId, {}, 0x01030100), ChannelOf(Big(), {1, 9}, 0x01020101, {})})});
  auto* channels = BlockAs<CNLChannelsBlock>(blocks);
  int n = 0;
  EXPECT_EQ(channels->GetChannelCount(n), kBlockOk);
  EXPECT_EQ(n, 4);
  SNKTChannelKey key;
  EXPECT_EQ(channels->GetKey(0, key), kBlockOk);
  EXPECT_EQ(key, (SNKTChannelKey{2, 5}));
  int log = 0;
  EXPECT_EQ(channels->IsLogarithmic(0, log), kBlockOk);
  EXPECT_EQ(log, 1);
  uint8_t places = 0, byte4 = 0;
  EXPECT_EQ(channels->GetDecimalPlaces(0, places), kBlockOk);
  EXPECT_EQ(places, 3);
  EXPECT_EQ(channels->GetByte4(0, byte4), kBlockOk);
  EXPECT_EQ(byte4, 0x4B);
  EXPECT_EQ(channels->GetByte4(1, byte4), kBlockOk);
  EXPECT_EQ(byte4, 0);  // not stored before version 0x01020101
  EXPECT_EQ(channels->GetByte4(3, byte4), kBlockOk);
  // 0x01020101 itself already stores the byte, so the comparison with that version is inclusive.
  EXPECT_EQ(byte4, 0x4B);
  std::string_view unit, comment, tag;
  EXPECT_EQ(channels->GetUnit(0, unit), kBlockOk);
  EXPECT_EQ(channels->GetTagComment(0, comment), kBlockOk);
  EXPECT_EQ(channels->GetTagNumber(0, tag), kBlockOk);
  EXPECT_EQ(unit, "kPa");
  EXPECT_EQ(comment, "Pressure");
  EXPECT_EQ(tag, "PT-5");
  EXPECT_EQ(channels->GetTagNumber(1, tag), kBlockOk);
  EXPECT_EQ(tag, "");                                      // the area holds two texts
  EXPECT_EQ(channels->GetKey(2, key), kBlockBadArgument);  // no information child
  for (int bad : {-1, 4}) EXPECT_EQ(channels->GetKey(bad, key), kBlockIndex);

  int index = -5;
  // Channels 1 and 3 both have this key, and the first one wins. The search ends there and does
  // not reach channel 2, which has no information.
  EXPECT_EQ(channels->FindChannel({1, 9}, index), kBlockOk);
  EXPECT_EQ(index, 1);
  // A channel without information before a match stops the search.
  EXPECT_EQ(channels->FindChannel({7, 7}, index), kBlockBadArgument);
  // The channels block answers its n-th child for any id.
  EXPECT_EQ(channels->FindChild(0x12345678, 3), channels->Children()[3].get());
  EXPECT_EQ(channels->FindChild(kNlChannelBlockId, 4), nullptr);
}

TEST_P(NlBlocks, FindChannelWithoutAMatchAnswersTheCount) {
  auto blocks = ReadRoundTrip({Compound(kNlChannelsBlockId, {ChannelOf(Big(), {1, 1}, 0x01030100, {}),
                                                             ChannelOf(Big(), {1, 2}, 0x01030100, {})}),
                               Compound(kNlChannelsBlockId, {})});
  int index = -5;
  // A search without a match still returns kBlockOk and sets the index to the number of channels,
  // here 2. A caller must compare the index with the count before using it.
  EXPECT_EQ(BlockAs<CNLChannelsBlock>(blocks)->FindChannel({1, 3}, index), kBlockOk);
  EXPECT_EQ(index, 2);
  // A block without channels does not follow that rule: it fails instead of answering 0.
  EXPECT_EQ(BlockAs<CNLChannelsBlock>(blocks, 1)->FindChannel({1, 1}, index), kBlockBadArgument);
}

TEST_P(NlBlocks, ChannelDisplayInformation) {
  test::NlChannelDispSpec d;
  d.spanLower = -2.5;
  d.spanUpper = std::numeric_limits<double>::quiet_NaN();
  d.logLower = 0.001;
  d.logUpper = 1e6;
  d.extra1 = 7;
  d.extra2 = 8;
  d.value48 = 0x4849;
  d.scaleKind = 3;
  // Each alarm gets values of its own, so a wrong distance between the four settings would show in
  // at least one field.
  for (int k = 0; k < 4; ++k) d.alarms[k] = {static_cast<uint8_t>(10 + k), 0x01020304u + k, 0xA0B0C0D0u + k};
  d.text1 = "lo   ";
  d.text2 = "the second text  ";
  std::vector<uint8_t> cut = test::NlChannelDispInfoBody(Big(), d);
  // One byte short of the fixed part is enough for the spans, the alarms and the texts to be
  // refused alike.
  cut.resize(CNLChannelDispInfoBlock::kFixedSize - 1);
  auto blocks = ReadRoundTrip({Single(kNlChannelDispInfoBlockId, test::NlChannelDispInfoBody(Big(), d)),
                               Single(kNlChannelDispInfoBlockId, cut)});
  auto* b = BlockAs<CNLChannelDispInfoBlock>(blocks);
  double lo = 0, hi = 0;
  EXPECT_EQ(b->GetSpan(lo, hi), kBlockOk);
  EXPECT_EQ(lo, -2.5);
  EXPECT_TRUE(std::isnan(hi));
  EXPECT_EQ(b->GetLogSpan(lo, hi), kBlockOk);
  EXPECT_EQ(lo, 0.001);
  EXPECT_EQ(hi, 1e6);
  EXPECT_EQ(b->GetExtraDoubles(lo, hi), kBlockOk);
  EXPECT_EQ(lo, 7);
  EXPECT_EQ(hi, 8);
  uint16_t v = 0;
  EXPECT_EQ(b->GetValue48(v), kBlockOk);
  EXPECT_EQ(v, 0x4849);
  EXPECT_EQ(b->GetScaleKind(v), kBlockOk);
  EXPECT_EQ(v, 3);
  std::array<SNLAlarmSetting, 4> all;
  EXPECT_EQ(b->GetAlarmSettings(all), kBlockOk);
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(all[k].type, 10 + k);
    EXPECT_EQ(all[k].value1, 0x01020304u + k);
    EXPECT_EQ(all[k].value2, 0xA0B0C0D0u + k);
    // The test does not set these three bytes; they come from the helper that builds the body.
    EXPECT_EQ(all[k].bytes, (std::array<uint8_t, 3>{0x11, 0x22, 0x33}));
  }
  SNLAlarmSetting one;
  // There are four settings, so 4 is the first index past the end.
  EXPECT_EQ(b->GetAlarmSetting(4, one), kBlockIndex);
  EXPECT_EQ(b->GetAlarmSetting(-1, one), kBlockIndex);
  std::string_view t;
  EXPECT_EQ(b->GetDisplayText1(t), kBlockOk);
  EXPECT_EQ(t, "lo");
  EXPECT_EQ(b->GetDisplayText2(t), kBlockOk);
  EXPECT_EQ(t, "the second text");
  auto* shortBody = BlockAs<CNLChannelDispInfoBlock>(blocks, 1);
  EXPECT_EQ(shortBody->GetSpan(lo, hi), kBlockBadArgument);
  EXPECT_EQ(shortBody->GetAlarmSettings(all), kBlockBadArgument);
  EXPECT_EQ(shortBody->GetDisplayText2(t), kBlockBadArgument);
}

TEST_P(NlBlocks, NktBlockOfASharedIdIsReadWithTheNlBody) {
  // Channel information 0x02006300 of version 0x01030100: the NKT class would refuse the version.
  auto blocks = ReadRoundTrip(
      {Single(kNlChannelInfoBlockId, test::NlChannelInfoBody(Big(), {3, 4}, 1, 0, 2, {"u"}), 0x01030100)});
  auto* b = BlockAs<CNLChannelInfoBlock>(blocks);
  ASSERT_NE(b, nullptr);
  // 0x01030100 is exactly the highest version the NL class accepts, so this also covers the upper
  // end of its range.
  EXPECT_TRUE(b->Check());
  SNKTChannelKey key;
  EXPECT_EQ(b->GetKey(key), kBlockOk);
  EXPECT_EQ(key, (SNKTChannelKey{3, 4}));
}

}  // namespace
}  // namespace ost

namespace ost {
namespace {

// The readers find blocks of a class through ost::BlockAs, which must answer as dynamic_cast
// does: for every block of a realistic NL file, at every depth, and classes final and not.
template <class T>
void ExpectBlockAsLikeDynamicCast(CFileBlock* block) {
  // The pointers themselves are compared, so a block of another class passes when both casts give
  // null. The second half repeats the check for a const block.
  EXPECT_EQ(ost::BlockAs<T>(block), dynamic_cast<T*>(block)) << std::hex << block->GetId();
  const CFileBlock* constant = block;
  EXPECT_EQ(ost::BlockAs<T>(constant), dynamic_cast<const T*>(constant)) << std::hex << block->GetId();
}

// Visits a block before its children and counts every block through the shared reference, at all
// depths.
void ExpectBlockAsOverTree(const std::vector<std::unique_ptr<CFileBlock>>& blocks, int& seen) {
  for (const auto& b : blocks) {
    ++seen;
    ExpectBlockAsLikeDynamicCast<CNLFileCommentBlock>(b.get());
    ExpectBlockAsLikeDynamicCast<CNLMessageBlock>(b.get());
    ExpectBlockAsLikeDynamicCast<CNLChannelBlock>(b.get());
    // Besides three concrete classes, the two general ones are asked for, since a match on a base
    // class cannot be found by comparing for one exact type.
    ExpectBlockAsLikeDynamicCast<CSingleBlock>(b.get());
    ExpectBlockAsLikeDynamicCast<CCompoundBlock>(b.get());
    if (const auto* compound = dynamic_cast<const CCompoundBlock*>(b.get()))
      ExpectBlockAsOverTree(compound->Children(), seen);
  }
}

TEST(NlBlockClasses, BlockAsAnswersAsDynamicCast) {
  for (const bool big : {false, true}) {
    int result = -99;
    const auto blocks = test::ReadNlBlocks(test::BuildNlFile(test::RealisticNlFile(big)), &result);
    ASSERT_EQ(result, kBlockOk);
    int seen = 0;
    ExpectBlockAsOverTree(blocks, seen);
    // An empty or shallow tree would pass the comparisons without testing much, so a minimum
    // number of visited blocks is required.
    EXPECT_GT(seen, 20);
  }
  // A null pointer has to give null, as dynamic_cast does; the static_cast supplies the type from
  // which the template is chosen.
  EXPECT_EQ(ost::BlockAs<CNLFileCommentBlock>(static_cast<CFileBlock*>(nullptr)), nullptr);
}

}  // namespace
}  // namespace ost
