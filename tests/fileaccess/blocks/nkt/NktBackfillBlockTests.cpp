#include <gtest/gtest.h>

#include <string>

#include "fileaccess/blocks/nkt/NktBackfillBlock.h"
#include "foundation/ByteOrder.h"
#include "tests/fileaccess/blocks/nkt/NktBlockTest.h"
#include "tests/support/BlockFileBuilder.h"
#include "tests/support/NktBodies.h"

namespace ost {
namespace {

using test::BackfillSpec;
using test::BlockFileBuilder;
using test::Single;

using BackfillBothOrders = test::NktBlockTest;
INSTANTIATE_TEST_SUITE_P(ByteOrder, BackfillBothOrders, ::testing::Bool(), test::ByteOrderName);

TEST_P(BackfillBothOrders, RecordsReadInHostOrderWithTheirTexts) {
  const bool big = GetParam();
  const std::vector<BackfillSpec> records = {{1, 2, 0x0304, 0x0506, 0x0102030405060708, -9, "first \xC3\xA9"},
                                             {9, 8, 7, 6, -1, 0x7FFFFFFFFFFFFFFF, std::string(95, 'x')}};
  const auto file = BlockFileBuilder(big).Build({Single(kNktBackfillInfoId, test::BackfillInfoBody(big, records))});
  auto blocks = test::ReadNktBlocks(file);
  auto* backfill = test::BlockAs<CNKTBackfillInfoBlock>(blocks);
  ASSERT_NE(backfill, nullptr);
  ASSERT_EQ(backfill->GetRecordCount(), 2);
  const uint8_t* r = backfill->GetRecord(0);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r[2], 1);
  EXPECT_EQ(r[3], 2);
  EXPECT_EQ(LoadLE16(r + 4), 0x0304);
  EXPECT_EQ(LoadLE16(r + 6), 0x0506);
  EXPECT_EQ(LoadLE64(r + 8), 0x0102030405060708u);
  EXPECT_EQ(static_cast<int64_t>(LoadLE64(r + 16)), -9);
  r = backfill->GetRecord(1);
  EXPECT_EQ(static_cast<int64_t>(LoadLE64(r + 8)), -1);
  EXPECT_EQ(static_cast<int64_t>(LoadLE64(r + 16)), 0x7FFFFFFFFFFFFFFF);
  EXPECT_EQ(backfill->GetRecord(2), nullptr);
  EXPECT_EQ(backfill->GetRecord(-1), nullptr);

  char16_t text[97];
  ASSERT_EQ(backfill->GetRecordText(0, text, 97), 1);
  EXPECT_EQ(std::u16string(text), u"first \u00E9");
  ASSERT_EQ(backfill->GetRecordText(1, text, 97), 1);
  EXPECT_EQ(std::u16string(text), std::u16string(95, u'x'));
  ASSERT_EQ(backfill->GetRecordText(1, text, 4), 1);  // cut to the buffer
  EXPECT_EQ(std::u16string(text), u"xxx");
  EXPECT_EQ(backfill->GetRecordText(2, text, 97), 0);
  EXPECT_EQ(backfill->GetRecordText(0, nullptr, 97), 0);
  EXPECT_EQ(test::WriteNktBlocks(blocks), file);
}

TEST_P(BackfillBothOrders, CountsAndSizesThatDoNotFitTheBodyAreBounded) {
  const bool big = GetParam();
  const std::vector<BackfillSpec> two = {{1, 1, 1, 1, 1, 1, "a"}, {2, 2, 2, 2, 2, 2, "b"}};
  struct Case {
    uint32_t recordSize;
    int64_t storedCount;
    int expected;
  } cases[] = {
      {120, 9, 2},           // count larger than the body
      {120, 0xFFFFFFFF, 2},  // a count near the limit
      {128, -1, 2},          // records longer than their fields
      {100, -1, 0},          // records too short for their fields are not used
      {0, 5, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.recordSize);
    const auto file = BlockFileBuilder(big).Build(
        {Single(kNktBackfillInfoId, test::BackfillInfoBody(big, c.recordSize >= 24 ? two : std::vector<BackfillSpec>{},
                                                           c.recordSize, c.storedCount))});
    auto blocks = test::ReadNktBlocks(file);
    auto* backfill = test::BlockAs<CNKTBackfillInfoBlock>(blocks);
    EXPECT_EQ(backfill->GetRecordCount(), c.expected);
    EXPECT_EQ(backfill->GetRecord(c.expected), nullptr);
    if (c.expected > 0) {
      EXPECT_EQ(LoadLE16(backfill->GetRecord(1) + 4), 2);
    }
    EXPECT_EQ(test::WriteNktBlocks(blocks), file);
  }
  // A body shorter than its fixed part.
  auto blocks =
      test::ReadNktBlocks(BlockFileBuilder(big).Build({Single(kNktBackfillInfoId, {1, 2, 3, 4, 5, 6, 7, 8, 9})}));
  EXPECT_EQ(test::BlockAs<CNKTBackfillInfoBlock>(blocks)->GetRecordCount(), 0);
}

}  // namespace
}  // namespace ost
