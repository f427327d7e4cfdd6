/*
 * Checks the operation log, which is held as an information child with count and record size and a
 * data child with the entries. The tests read entries through a fixed-size view, with the
 * conversions that depend on detail code and version, then append entries and compare the whole
 * written file with one laid out by the builder. Reading may convert, clear or shift values in the
 * view, but the stored bytes must come back unchanged. Wrong counts, record sizes and missing
 * children have to end in a status, not in a read past the body. All tests run in both byte
 * orders.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "fileaccess/blocks/nkt/NktLogBlocks.h"
#include "foundation/ByteOrder.h"
#include "foundation/ByteView.h"
#include "tests/fileaccess/blocks/nkt/NktBlockTest.h"
#include "tests/support/BlockFileBuilder.h"
#include "tests/support/NktBodies.h"

namespace ost {
namespace {

using test::BlockFileBuilder;
using test::BlockSpec;
using test::Compound;
using test::OperationLogEntrySpec;
using test::Single;

// An entry has 64 bytes of fixed fields, then 96 bytes of detail. The offsets used on the views
// below follow from this.
constexpr uint32_t kRecordSize = 160;
constexpr int64_t kNow = 1700000000;

// The count is passed separately and not taken from the entries, so the caller must keep the two
// in step. The default version is the highest in kDetailRows, so conversions that begin at some
// version in that table are in force.
BlockSpec LogSpec(bool big, uint32_t count, uint32_t recordSize, const std::vector<OperationLogEntrySpec>& entries,
                  uint32_t version = 0x01030700) {
  return Compound(
      kNktStartStopLogId,
      {Single(kNktStartStopLogInfoId, test::StartStopLogInfoBody(big, 0x1122334455667788ull, count, recordSize)),
       Single(kNktStartStopLogDataId, test::StartStopLogDataBody(big, recordSize, entries), version)});
}

// The fields get distinct values so that a field read from the wrong offset shows. The two halves
// of reference differ, 5 and 9, which also reveals swapped 32-bit words.
OperationLogEntrySpec Entry(uint32_t code, const std::string& user, std::vector<uint8_t> detail = {}) {
  OperationLogEntrySpec e;
  e.time = {1600000000, 250, 7};
  e.reference = 0x0000000500000009;
  e.detailCode = code;
  e.word28 = 0xDEADBEEF;
  e.source = 3;
  e.entryId = 0x0102;
  e.user = user;
  e.detail = std::move(detail);
  return e;
}

using LogBothOrders = test::NktBlockTest;
INSTANTIATE_TEST_SUITE_P(ByteOrder, LogBothOrders, ::testing::Bool(), test::ByteOrderName);

TEST_P(LogBothOrders, EntriesDecodeIntoTheirFieldsAndWriteBackUnchanged) {
  const bool big = GetParam();
  // The detail is written in the file's byte order, because the builder takes it as ready bytes.
  ByteWriter detail(big);
  detail.u16(7);
  const auto file = File(
      {LogSpec(big, 2, kRecordSize, {Entry(kOpeLogSignInCode, "operator", detail.take()), Entry(0x00990000, "x")})});
  auto blocks = test::ReadNktBlocks(file);
  auto* log = test::BlockAs<CNKTStartStopLogBlock>(blocks);
  ASSERT_NE(log, nullptr);

  int count = -1;
  EXPECT_EQ(log->GetOperationLogCount(count), kBlockOk);
  EXPECT_EQ(count, 2);
  SNKTOperationLogView view{};
  ASSERT_EQ(log->GetOperationLog(0, view), kBlockOk);
  // The view has one little-endian layout whatever the order of the file, so the same offsets and
  // little-endian loads serve both runs. Time is at 0, reference at 16, detail code at 24, source
  // at 32, entry id at 36, user at 40 and detail at 64.
  const SNKTTime t = LoadNktTime(view.data());
  EXPECT_EQ(t.seconds, 1600000000);
  EXPECT_EQ(t.milliseconds, 250);
  EXPECT_EQ(t.microseconds, 7);
  EXPECT_EQ(LoadLE64(view.data() + 16), 0x0000000500000009u);
  EXPECT_EQ(LoadLE32(view.data() + 24), kOpeLogSignInCode);
  EXPECT_EQ(LoadLE32(view.data() + 28), 0xDEADBEEFu);
  EXPECT_EQ(view[32], 3);
  EXPECT_EQ(LoadLE16(view.data() + 36), 0x0102);
  EXPECT_STREQ(reinterpret_cast<const char*>(view.data() + 40), "operator");
  EXPECT_EQ(LoadLE16(view.data() + 64), 7);

  EXPECT_EQ(log->GetOperationLog(2, view), kBlockIndex);
  EXPECT_EQ(log->GetOperationLog(-1, view), kBlockIndex);
  EXPECT_EQ(test::WriteNktBlocks(blocks), file);
}

TEST_P(LogBothOrders, MissingChildrenAnswerTheirCodes) {
  const bool big = GetParam();
  const auto info = Single(kNktStartStopLogInfoId, test::StartStopLogInfoBody(big, 0, 1, kRecordSize));
  const auto data = Single(kNktStartStopLogDataId, test::StartStopLogDataBody(big, kRecordSize, {Entry(1, "a")}));
  auto blocks = test::ReadNktBlocks(File({Compound(kNktStartStopLogId, {data}), Compound(kNktStartStopLogId, {info})}));
  auto* noInfo = test::BlockAs<CNKTStartStopLogBlock>(blocks, 0);
  auto* noData = test::BlockAs<CNKTStartStopLogBlock>(blocks, 1);
  ASSERT_TRUE(noInfo && noData);
  // Starts at 9 to show that the refused call resets it to 0. The count comes from the information
  // block, so the log without data still answers 1 although no entry can be read.
  int count = 9;
  EXPECT_EQ(noInfo->GetOperationLogCount(count), kBlockBadArgument);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(noData->GetOperationLogCount(count), kBlockOk);
  EXPECT_EQ(count, 1);
  SNKTOperationLogView view{};
  EXPECT_EQ(noInfo->GetOperationLog(0, view), kBlockBadArgument);
  EXPECT_EQ(noData->GetOperationLog(0, view), kBlockBadArgument);
  EXPECT_EQ(noInfo->AppendUserAction(0, "u", kNow), kBlockBadArgument);
  EXPECT_EQ(noData->AppendUserAction(0, "u", kNow), kBlockBadArgument);
  // The text form is tried only on the log without information. On a log without data it creates
  // the data block and succeeds, as AppendingATextMakesTheDataBlockWhenMissing shows, while
  // AppendUserAction refuses there.
  EXPECT_EQ(noInfo->AppendTextAction("t", kNow), kBlockBadArgument);
}

TEST_P(LogBothOrders, DataBeforeInformationStillDecodes) {
  const bool big = GetParam();
  ByteWriter detail(big);
  detail.u16(0x0203);
  // The record size needed to find the entries is in the information block, which comes second
  // here. Converting the data child before that size is known would leave the detail unswapped,
  // and 0x0203 in a big-endian file would read as 0x0302.
  const auto file = File({Compound(
      kNktStartStopLogId,
      {Single(kNktStartStopLogDataId,
              test::StartStopLogDataBody(big, kRecordSize, {Entry(0x000F0200, "b", detail.take())}), 0x01030700),
       Single(kNktStartStopLogInfoId, test::StartStopLogInfoBody(big, 0, 1, kRecordSize))})});
  auto blocks = test::ReadNktBlocks(file);
  auto* log = test::BlockAs<CNKTStartStopLogBlock>(blocks);
  ASSERT_NE(log, nullptr);
  SNKTOperationLogView view{};
  ASSERT_EQ(log->GetOperationLog(0, view), kBlockOk);
  EXPECT_EQ(LoadLE16(view.data() + 64), 0x0203);
  EXPECT_EQ(test::WriteNktBlocks(blocks), file);
}

// Record sizes that cannot be used: decoding answers 4 and nothing is read.
TEST_P(LogBothOrders, RecordSizeZeroOrNegativeFailsTheDecode) {
  const bool big = GetParam();
  // The last two sizes are negative as signed 32-bit numbers, and zero would give no step from one
  // entry to the next.
  for (uint32_t size : {0u, 0x80000000u, 0xFFFFFFFFu}) {
    SCOPED_TRACE(size);
    const auto file =
        File({Compound(kNktStartStopLogId, {Single(kNktStartStopLogInfoId, test::StartStopLogInfoBody(big, 0, 1, size)),
                                            Single(kNktStartStopLogDataId, std::vector<uint8_t>(kRecordSize, 1))})});
    // The blocks are fetched undecoded so that the test can call Decode itself and see its status.
    auto blocks = test::ReadNktBlocksUndecoded(file);
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_EQ(blocks[0]->Decode(nullptr, 0), kBlockSizeMismatch);
    auto* log = test::BlockAs<CNKTStartStopLogBlock>(blocks);
    SNKTOperationLogView view{};
    // After a failed decode the log stays usable as an object, but reading and appending both
    // refuse.
    EXPECT_EQ(log->GetOperationLog(0, view), kBlockBadArgument);
    EXPECT_EQ(log->AppendUserAction(0, "u", kNow), kBlockBadArgument);
  }
  // A data block without its information block has no record size either.
  auto blocks = test::ReadNktBlocksUndecoded(
      File({Compound(kNktStartStopLogId, {Single(kNktStartStopLogDataId, std::vector<uint8_t>(kRecordSize, 1))})}));
  EXPECT_EQ(blocks[0]->Decode(nullptr, 0), kBlockSizeMismatch);
}

// Bodies that hold fewer or shorter entries than the information block says.
TEST_P(LogBothOrders, CountsAndSizesBeyondTheBodyAreBounded) {
  const bool big = GetParam();
  // The readable entries are the smaller of the count and the whole records in the body. A body of
  // 260 bytes with records of 160 holds 260 / 160 = 1, so a count of 2 is cut to 1. In the last
  // row count times size does not fit in 32 bits, so a bound computed that way would be wrong.
  struct Case {
    uint32_t count, recordSize, bodyBytes;
    int readable;  // entries GetOperationLog answers 0 for
  } cases[] = {
      {5, kRecordSize, 2 * kRecordSize, 2},       // count larger than the body
      {1, 4096, kRecordSize, 0},                  // one record larger than the body
      {3, 40, 120, 3},                            // records shorter than the fixed part
      {2, kRecordSize, kRecordSize + 100, 1},     // a partial entry at the end
      {0xFFFFFFFF, kRecordSize, kRecordSize, 1},  // a count near the limit
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.recordSize);
    std::vector<uint8_t> body(c.bodyBytes);
    // The pattern changes from byte to byte, so bytes of a following record that leak into a short
    // view show up as non-zero.
    for (size_t i = 0; i < body.size(); ++i) body[i] = static_cast<uint8_t>(i * 13 + 1);
    auto blocks = test::ReadNktBlocks(File({Compound(
        kNktStartStopLogId, {Single(kNktStartStopLogInfoId, test::StartStopLogInfoBody(big, 0, c.count, c.recordSize)),
                             Single(kNktStartStopLogDataId, body, 0x01030700)})}));
    auto* log = test::BlockAs<CNKTStartStopLogBlock>(blocks);
    ASSERT_NE(log, nullptr);
    // Six passes go beyond the largest readable count, 3, so each row also sees refused indices.
    for (int i = 0; i < 6; ++i) {
      SNKTOperationLogView view{};
      const int r = log->GetOperationLog(i, view);
      EXPECT_EQ(r, i < c.readable ? kBlockOk : kBlockIndex) << i;
      // With 40-byte records, view bytes 40 onwards belong to no field of the entry and must be
      // zero. The view is cleared on each pass, so nothing is left from the entry before.
      if (r == kBlockOk && c.recordSize < kRecordSize) {
        for (size_t b = c.recordSize; b < view.size(); ++b) ASSERT_EQ(view[b], 0) << b;
      }
    }
  }
}

// The detail area of each detail code, stored big-endian: the value a read hands out, and that
// a read followed by a write gives back the stored bytes. Rows whose fields are converted only
// from some version show both sides of that version; 0x002B0302 and 0x00300302 of the oldest
// blocks read a cleared field.
struct DetailRow {
  // The version of the data block, which together with the code selects the conversions.
  uint32_t version;
  uint32_t code;
  uint32_t offset;  // in the detail area
  int width;        // 2, 4 or 8 (the seconds of a time)
  // For a big-endian file, 0x1234 is stored as 12 34. A converted field reads 0x1234, an
  // unconverted one 0x3412. In a little-endian file the flag makes no difference.
  bool converted;   // read as the stored big-endian value; else as the bytes lie
  // The view shows 0 here instead of the stored value, in either byte order. The write still has
  // to return the stored bytes.
  bool cleared = false;
};

// The starting version belongs to each code, not to the table as a whole: 0x00740302 is converted
// from 0x01030400 on, but 0x00720302 only from 0x01030500. When a conversion is added or moved,
// give it one row just below its version and one at it, so that both sides are held.
const DetailRow kDetailRows[] = {
    {0x01030700, 0x000B0000, 0, 4, true},       {0x01030700, 0x000D0200, 0, 2, true},
    {0x01030700, 0x000F0200, 0, 2, true},       {0x01030700, 0x00110301, 0, 2, true},
    {0x01030700, 0x00110301, 2, 2, true},       {0x01030700, 0x00120301, 0, 8, true},
    {0x01030700, 0x00120301, 16, 2, true},      {0x01030700, 0x00270301, 0, 2, true},
    {0x01030700, 0x00270301, 2, 2, true},       {0x01030700, 0x00280301, 0, 2, true},
    {0x01030700, 0x00280301, 2, 2, true},       {0x01030700, 0x00290301, 0, 2, true},
    {0x01030700, 0x002B0302, 0, 2, true},       {0x01030700, 0x002B0302, 8, 2, true},
    {0x01010100, 0x002B0302, 8, 2, true, true}, {0x01030700, 0x00300302, 0, 2, true},
    {0x01030700, 0x00300302, 2, 2, true},       {0x01010100, 0x00300302, 2, 2, true, true},
    {0x01030700, 0x00310302, 0, 2, true},       {0x01030700, 0x00320302, 0, 2, true},
    {0x01030700, 0x00320302, 2, 2, true},       {0x01030700, 0x00320302, 58, 2, true},
    {0x01030700, 0x00320302, 60, 2, true},      {0x01030700, 0x00330302, 2, 2, true},
    {0x01030700, 0x00340302, 2, 2, true},       {0x01030700, 0x00350302, 0, 2, true},
    {0x01030700, 0x00380302, 0, 2, true},       {0x01030700, 0x003C6400, 0, 4, true},
    {0x01030700, 0x00550301, 0, 4, true},       {0x01030000, 0x004A0301, 0, 4, false},
    {0x01030100, 0x004A0301, 0, 4, true},       {0x01030000, 0x004B0301, 0, 4, false},
    {0x01030100, 0x004B0301, 0, 4, true},       {0x01030000, 0x004D0300, 0, 2, false},
    {0x01030100, 0x004D0300, 0, 2, true},       {0x01030000, 0x004E0302, 4, 2, false},
    {0x01030100, 0x004E0302, 0, 2, true},       {0x01030100, 0x004E0302, 4, 2, true},
    {0x01030000, 0x004F0302, 2, 2, false},      {0x01030100, 0x004F0302, 2, 2, true},
    {0x01030100, 0x00510301, 0, 2, false},      {0x01030200, 0x00510301, 2, 2, true},
    {0x01030100, 0x00520301, 2, 2, false},      {0x01030200, 0x00520301, 0, 2, true},
    {0x01030300, 0x00740302, 0, 2, false},      {0x01030400, 0x00740302, 2, 2, true},
    {0x01030300, 0x00750302, 2, 2, false},      {0x01030400, 0x00750302, 0, 2, true},
    {0x01030300, 0x00720302, 0, 2, false},      {0x01030400, 0x00720302, 0, 2, false},
    {0x01030500, 0x00720302, 0, 2, true},       {0x01030500, 0x007B0300, 0, 4, false},
    {0x01030600, 0x007B0300, 0, 4, true},       {0x01030600, 0x007B0300, 4, 2, true},
    {0x01030500, 0x007C0300, 4, 2, false},      {0x01030600, 0x007C0300, 4, 2, true},
    {0x01030500, 0x007D0300, 0, 4, false},      {0x01030600, 0x007D0300, 0, 4, true},
    {0x01030600, 0x008A0302, 78, 2, false},     {0x01030700, 0x008A0302, 78, 2, true},
    {0x01030700, 0x008A0302, 80, 2, true},      {0x01010100, 0x008E0301, 0, 2, true},
    {0x01030700, 0x008E0301, 2, 2, true},       {0x01030700, 0x00990301, 0, 2, false},  // a code without conversion
    {0x01030700, 0x00990301, 0, 4, false},
};

// None of these values reads the same backwards, so a swap that is missing or done twice cannot go
// unnoticed.
uint64_t StoredValue(int width) {
  switch (width) {
    case 2: return 0x1234;
    case 4: return 0x12345678;
    default: return 0x0102030405060708ull;
  }
}

// Gives what a little-endian load finds when big-endian bytes were left alone: 0x12345678 becomes
// 0x78563412. Widths other than 2 and 4 are treated as 8.
uint64_t Reversed(uint64_t v, int width) {
  switch (width) {
    case 2: return __builtin_bswap16(static_cast<uint16_t>(v));
    case 4: return __builtin_bswap32(static_cast<uint32_t>(v));
    default: return __builtin_bswap64(v);
  }
}

// Loads little-endian to match the view; a width other than 2 or 4 reads eight bytes.
uint64_t LoadField(const uint8_t* p, int width) {
  return width == 2 ? LoadLE16(p) : width == 4 ? LoadLE32(p) : LoadLE64(p);
}

TEST_P(LogBothOrders, DetailConversionsByCodeAndVersion) {
  const bool big = GetParam();
  for (const DetailRow& row : kDetailRows) {
    SCOPED_TRACE(::testing::Message() << std::hex << row.code << " v" << row.version << " +" << row.offset);
    ByteWriter detail(big);
    // Pads up to the field under test, so the value lands at row.offset and a conversion applied
    // at an earlier offset meets filler, not the value.
    detail.fill(0xEE, row.offset);
    if (row.width == 2) detail.u16(static_cast<uint16_t>(StoredValue(2)));
    if (row.width == 4) detail.u32(static_cast<uint32_t>(StoredValue(4)));
    if (row.width == 8) detail.u64(StoredValue(8));
    const auto file = File({LogSpec(big, 1, kRecordSize, {Entry(row.code, "d", detail.take())}, row.version)});
    auto blocks = test::ReadNktBlocks(file);
    auto* log = test::BlockAs<CNKTStartStopLogBlock>(blocks);
    ASSERT_NE(log, nullptr);
    SNKTOperationLogView view{};
    ASSERT_EQ(log->GetOperationLog(0, view), kBlockOk);
    // The code selects the conversion, so it must itself be in the right order before the detail
    // is handled.
    EXPECT_EQ(LoadLE32(view.data() + 24), row.code);
    // A host-order file is never converted; a big-endian field left unconverted reads as its
    // bytes lie.
    uint64_t expected = (!big || row.converted) ? StoredValue(row.width) : Reversed(StoredValue(row.width), row.width);
    // Clearing overrides conversion, so this comes after the expected value is worked out.
    if (row.cleared) expected = 0;
    EXPECT_EQ(LoadField(view.data() + 64 + row.offset, row.width), expected);
    // Checked after the read on purpose: converting or clearing in place would alter the stored
    // entry and show here.
    EXPECT_EQ(test::WriteNktBlocks(blocks), file);
  }
}

TEST_P(LogBothOrders, ReadFixUpsApplyToTheViewOnly) {
  const bool big = GetParam();
  // Fills the whole detail area with one byte. Swapping equal bytes changes nothing, so the field
  // conversions of these codes cannot disturb the checks below.
  std::vector<uint8_t> wide(96, 0x5C);
  // Two separate fix-ups depend on the version. The oldest row reads its entry id as 0xFFFF
  // instead of the stored 0x0102, and the wide area is blanked in the rows for 0x01030000 and
  // 0x01030400 but kept from 0x01030500.
  struct Case {
    uint32_t version;
    uint32_t code;
    uint16_t expectedId;
    bool wideKept;
  } cases[] = {
      {0x01030000, 0x00110301, 0xFFFF, false},
      {0x01030400, 0x00110301, 0x0102, false},
      {0x01030500, 0x00110301, 0x0102, true},
      {0x01030700, 0x00990301, 0x0102, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    const auto file = File({LogSpec(big, 1, kRecordSize, {Entry(c.code, "f", wide)}, c.version)});
    auto blocks = test::ReadNktBlocks(file);
    auto* log = test::BlockAs<CNKTStartStopLogBlock>(blocks);
    SNKTOperationLogView view{};
    ASSERT_EQ(log->GetOperationLog(0, view), kBlockOk);
    EXPECT_EQ(LoadLE16(view.data() + 36), c.expectedId);
    // View bytes 69 to 148 are detail bytes 5 to 84, 80 in all. The neighbours at 68 and 149 are
    // checked as well, so a range that is one byte too long on either side fails.
    for (size_t b = 69; b <= 148; ++b) ASSERT_EQ(view[b], c.wideKept ? 0x5C : 0) << b;
    EXPECT_EQ(view[68], 0x5C);
    EXPECT_EQ(view[149], 0x5C);
    EXPECT_EQ(test::WriteNktBlocks(blocks), file);
  }
}

TEST_P(LogBothOrders, TimeOffsetIsSubtractedFromDetailTimes) {
  const bool big = GetParam();
  ByteWriter time(big);
  // A detail time is 64-bit seconds followed by two 32-bit parts, the layout LoadNktTime reads.
  // The second entry holds bare 32-bit seconds, so the offset has to work at both widths.
  time.i64(5000).i32(1).i32(2);
  ByteWriter seconds(big);
  seconds.i32(7000);
  const auto file = File(
      {LogSpec(big, 2, kRecordSize, {Entry(0x00120301, "t", time.take()), Entry(0x003C6400, "s", seconds.take())})});
  auto blocks = test::ReadNktBlocks(file);
  auto* log = test::BlockAs<CNKTStartStopLogBlock>(blocks);
  // Set after the blocks were read and decoded, so it has to take effect when an entry is fetched.
  // 5000 - 100 gives 4900 and 7000 - 100 gives 6900, while the file written at the end keeps 5000
  // and 7000.
  log->SetTimeOffset(100);
  SNKTOperationLogView view{};
  ASSERT_EQ(log->GetOperationLog(0, view), kBlockOk);
  EXPECT_EQ(LoadNktTime(view.data() + 64).seconds, 4900);
  EXPECT_EQ(LoadNktTime(view.data() + 64).milliseconds, 1);
  EXPECT_EQ(LoadNktTime(view.data()).seconds, 1600000000);  // the entry's own time is not shifted
  ASSERT_EQ(log->GetOperationLog(1, view), kBlockOk);
  EXPECT_EQ(static_cast<int32_t>(LoadLE32(view.data() + 64)), 6900);
  EXPECT_EQ(test::WriteNktBlocks(blocks), file);
}

// The entry AppendUserAction makes, as the builder lays it.
OperationLogEntrySpec SignInEntry(bool big, int userIndex, const std::string& storedName, uint32_t version) {
  // Must match what AppendUserAction produces byte for byte, because the callers compare whole
  // files. storedName is the name after shortening, not the one passed to the append.
  OperationLogEntrySpec e;
  e.time = {kNow, 0, 0};
  e.reference = -1;
  e.detailCode = kOpeLogSignInCode;
  e.source = kOpeLogSourceViewer;
  // Versions before 0x01030100 get 0 here, later ones 0xFFFF.
  e.entryId = version >= 0x01030100 ? 0xFFFF : 0;
  e.user = storedName;
  ByteWriter d(big);
  // The user index is stored one higher, so index 4 is written as 5 and index 0 as 1.
  d.u16(static_cast<uint16_t>(userIndex + 1));
  e.detail = d.take();
  return e;
}

TEST_P(LogBothOrders, AppendingASignInEntryGivesTheExactBytes) {
  const bool big = GetParam();
  // The user field is 24 bytes, from 40 to 63, which leaves 23 for the name and one for the NUL.
  // Cutting at 23 may not split a UTF-8 character: 22 letters plus a two-byte character need 24
  // bytes, so only the 22 letters stay, while 19 plus a four-byte character is exactly 23.
  struct Case {
    uint32_t version;
    std::string name;
    std::string stored;
  } cases[] = {
      {0x01030700, "inspector", "inspector"},
      {0x01030000, "inspector", "inspector"},
      {0x01030700, std::string(30, 'n'), std::string(23, 'n')},
      // A two-byte character across the 23-byte limit is left out whole.
      {0x01030700, std::string(22, 'a') + "\xC3\xA9" + "b", std::string(22, 'a')},
      // A four-byte character ending exactly at the limit is kept.
      {0x01030700, std::string(19, 'a') + "\xF0\x9F\x98\x80" + "b", std::string(19, 'a') + "\xF0\x9F\x98\x80"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // An entry already present shows that the append goes behind it and leaves it alone.
    const std::vector<OperationLogEntrySpec> before = {Entry(0x00990000, "old")};
    auto blocks = test::ReadNktBlocks(File({LogSpec(big, 1, kRecordSize, before, c.version)}));
    auto* log = test::BlockAs<CNKTStartStopLogBlock>(blocks);
    ASSERT_NE(log, nullptr);
    // Reading alone must not mark the log as modified; the append must.
    EXPECT_FALSE(log->IsModified());
    ASSERT_EQ(log->AppendUserAction(4, c.name, kNow), kBlockOk);
    EXPECT_TRUE(log->IsModified());
    int count = 0;
    log->GetOperationLogCount(count);
    EXPECT_EQ(count, 2);
    std::vector<OperationLogEntrySpec> after = before;
    after.push_back(SignInEntry(big, 4, c.stored, c.version));
    // Comparing the complete file covers more than the new entry: the count in the information
    // block has to be 2 and the block sizes must have grown with the data.
    EXPECT_EQ(test::WriteNktBlocks(blocks), File({LogSpec(big, 2, kRecordSize, after, c.version)}));
  }
}

TEST_P(LogBothOrders, AppendingToAnEmptyDataBlockGivesOneEntryThenTheTrailer) {
  const bool big = GetParam();
  auto blocks = test::ReadNktBlocks(File({LogSpec(big, 0, kRecordSize, {})}));
  auto* log = test::BlockAs<CNKTStartStopLogBlock>(blocks);
  ASSERT_EQ(log->AppendUserAction(0, "first", kNow), kBlockOk);
  // The body size is one entry of 160 bytes plus 8 more, 168 in all.
  EXPECT_EQ(log->DataBlock()->GetBodySize(), static_cast<int32_t>(kRecordSize + 8));
  // The parent's body is its two children, so its size has to follow when the data child grows.
  EXPECT_EQ(log->GetBodySize(), log->InfoBlock()->GetTotalSize() + log->DataBlock()->GetTotalSize());
  const auto written = test::WriteNktBlocks(blocks);
  EXPECT_EQ(written, File({LogSpec(big, 1, kRecordSize, {SignInEntry(big, 0, "first", 0x01030700)})}));
  // What was written reads back with its entry.
  auto again = test::ReadNktBlocks(written);
  SNKTOperationLogView view{};
  ASSERT_EQ(test::BlockAs<CNKTStartStopLogBlock>(again)->GetOperationLog(0, view), kBlockOk);
  // The user index 0 given above, stored as 1.
  EXPECT_EQ(LoadLE16(view.data() + 64), 1);
}

TEST_P(LogBothOrders, AppendingATextMakesTheDataBlockWhenMissing) {
  const bool big = GetParam();
  auto blocks = test::ReadNktBlocks(File({Compound(
      kNktStartStopLogId,
      {Single(kNktStartStopLogInfoId, test::StartStopLogInfoBody(big, 0x1122334455667788ull, 0, kRecordSize))})}));
  auto* log = test::BlockAs<CNKTStartStopLogBlock>(blocks);
  // The detail area has 96 bytes and the text keeps at most 95, so the two-byte character would be
  // split and is left out whole. That leaves the 94 letters expected below.
  const std::string text = std::string(94, 't') + "\xC3\xA9";  // 96 bytes: the last character does not fit
  ASSERT_EQ(log->AppendTextAction(text, kNow), kBlockOk);
  ASSERT_NE(log->DataBlock(), nullptr);
  // A data block made by the append has no stored version to keep, so it gets the one for new
  // blocks.
  EXPECT_EQ(log->DataBlock()->GetVersion(), kNktStartStopLogDataNewVersion);

  // A text entry carries no user name; the expected entry leaves that field empty and puts the
  // text in the detail area.
  OperationLogEntrySpec e;
  e.time = {kNow, 0, 0};
  e.reference = -1;
  e.detailCode = kOpeLogTextCode;
  e.source = kOpeLogSourceViewer;
  e.entryId = 0xFFFF;
  e.detail.assign(94, 't');
  EXPECT_EQ(test::WriteNktBlocks(blocks), File({LogSpec(big, 1, kRecordSize, {e}, kNktStartStopLogDataNewVersion)}));

  // A record size no entry is made with leaves the log as it was.
  const auto refused = File({Compound(
      kNktStartStopLogId, {Single(kNktStartStopLogInfoId, test::StartStopLogInfoBody(big, 0, 0, 0x7FFFFFF0))})});
  blocks = test::ReadNktBlocks(refused);
  log = test::BlockAs<CNKTStartStopLogBlock>(blocks);
  // The refusal has to come before the data block is made, otherwise an empty child would stay
  // behind and change the written file.
  EXPECT_EQ(log->AppendTextAction("t", kNow), kBlockSizeMismatch);
  EXPECT_EQ(log->DataBlock(), nullptr);
  EXPECT_EQ(test::WriteNktBlocks(blocks), refused);
}

TEST_P(LogBothOrders, AppendingKeepsThePartialTailOfADamagedBody) {
  const bool big = GetParam();
  std::vector<uint8_t> body = test::StartStopLogDataBody(big, kRecordSize, {Entry(0x00990000, "a")});
  // Five bytes, too few for a record, after the one whole entry.
  const std::vector<uint8_t> tail = {9, 8, 7, 6, 5};
  body.insert(body.end(), tail.begin(), tail.end());
  auto blocks = test::ReadNktBlocks(File(
      {Compound(kNktStartStopLogId, {Single(kNktStartStopLogInfoId, test::StartStopLogInfoBody(big, 0, 1, kRecordSize)),
                                     Single(kNktStartStopLogDataId, body, 0x01030700)})}));
  auto* log = test::BlockAs<CNKTStartStopLogBlock>(blocks);
  ASSERT_EQ(log->AppendUserAction(1, "b", kNow), kBlockOk);
  const CNKTStartStopLogDataBlock* data = log->DataBlock();
  // The new entry goes in behind the last whole entry and before the tail. Placed after the tail
  // it would start off a record boundary, and index 1 would read five stray bytes first.
  ASSERT_EQ(data->GetHeldCount(), 2u);
  const auto d = data->Data();
  // Two entries and the tail: 2 * 160 + 5 = 325 bytes.
  ASSERT_EQ(d.size(), 2 * kRecordSize + tail.size());
  EXPECT_TRUE(std::equal(tail.begin(), tail.end(), d.end() - static_cast<long>(tail.size())));
  SNKTOperationLogView view{};
  ASSERT_EQ(log->GetOperationLog(1, view), kBlockOk);
  EXPECT_STREQ(reinterpret_cast<const char*>(view.data() + 40), "b");
}

TEST_P(LogBothOrders, RecordSizesTooSmallOrTooLargeForAnEntryAreRefused) {
  const bool big = GetParam();
  // The detail starts at byte 64 and a sign-in entry needs two bytes there, so 65 is still one
  // short. The two large sizes are above the append limit; 0x7FFFFFF0 is positive as a signed
  // number, so the check for zero or negative sizes does not catch it.
  for (uint32_t size : {40u, 64u, 65u, kOpeLogAppendRecordMax + 1, 0x7FFFFFF0u}) {
    SCOPED_TRACE(size);
    auto blocks = test::ReadNktBlocks(
        File({Compound(kNktStartStopLogId, {Single(kNktStartStopLogInfoId, test::StartStopLogInfoBody(big, 0, 0, size)),
                                            Single(kNktStartStopLogDataId, {}, 0x01030700)})}));
    auto* log = test::BlockAs<CNKTStartStopLogBlock>(blocks);
    // Taken before the append, so the last comparison shows that a refusal changes neither child.
    const auto before = test::WriteNktBlocks(blocks);
    EXPECT_EQ(log->AppendUserAction(0, "u", kNow), kBlockSizeMismatch);
    int count = -1;
    log->GetOperationLogCount(count);
    EXPECT_EQ(count, 0);  // a refused entry is not counted
    EXPECT_EQ(test::WriteNktBlocks(blocks), before);
  }
}

}  // namespace
}  // namespace ost
