/*
 * Checks the sign-info, signature and user-table blocks, both as read from files built in memory
 * and as changed through their own methods. The reading tests build a body, wrap it in a file and
 * query the block; several then compare the rewritten file with the input. The bounds tests store
 * record sizes and counts that disagree with the body and expect only the whole records present to
 * count. The building tests start from the empty block of NewSignature and let SetSignature lay
 * the body.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "fileaccess/blocks/BlockFactory.h"
#include "fileaccess/blocks/nkt/NktSigninBlocks.h"
#include "foundation/ByteOrder.h"
#include "tests/fileaccess/blocks/nkt/NktBlockTest.h"
#include "tests/support/BlockFileBuilder.h"
#include "tests/support/NktBodies.h"

namespace ost {
namespace {

using test::BlockFileBuilder;
using test::BlockSpec;
using test::Single;

// The file builder and reader take the key as this number; Decode and Write on a block take it as
// bytes, lowest first: E1 AC 68 24.
constexpr uint32_t kKey = 0x2468ACE1;

using SigninBothOrders = test::NktBlockTest;
INSTANTIATE_TEST_SUITE_P(ByteOrder, SigninBothOrders, ::testing::Bool(), test::ByteOrderName);

// GetLevelName(i) looks for level i + 1, not for the record at position i, and the count is the
// number of records, here 3. Level 3 is therefore found at index 2 although it is the second
// record, and level 4 would need index 3.
TEST_P(SigninBothOrders, SignInfoNamesLevelsByNumber) {
  const bool big = GetParam();
  const auto file =
      File({Single(kNktSignInfoId, test::SignInfoBody(big, 1, 24, {{1, "Approve"}, {3, "Review  "}, {4, "Final"}}))});
  auto blocks = test::ReadNktBlocks(file);
  auto* info = test::BlockAs<CNKTSignInfoBlock>(blocks);
  ASSERT_NE(info, nullptr);
  int mode = -1;
  EXPECT_EQ(info->GetSignMode(mode), kBlockOk);
  EXPECT_EQ(mode, 1);
  EXPECT_EQ(info->GetLevelCount(), 3);
  EXPECT_EQ(info->GetLevelName(0), "Approve");
  EXPECT_EQ(info->GetLevelName(1).data(), nullptr);  // no record names level 2
  EXPECT_EQ(info->GetLevelName(2), "Review");
  EXPECT_EQ(info->GetLevelName(3).data(), nullptr);  // level 4 is named, but 3 is not below the count
  EXPECT_EQ(info->GetLevelName(-1).data(), nullptr);
  // Records go by their position in the body: position 1 holds level 3, and that number is the
  // record's first byte in both byte orders.
  ASSERT_EQ(info->GetLevelRecord(1).size(), 24u);
  EXPECT_EQ(info->GetLevelRecord(1)[0], 3);
  EXPECT_TRUE(info->GetLevelRecord(3).empty());
  EXPECT_EQ(test::WriteNktBlocks(blocks), file);
}

// Names read in place: a later record of a level replaces the earlier one, an area without a NUL
// gives all its bytes, trailing blanks go, and an empty or absent area names a level with an
// empty (not absent) text.
TEST_P(SigninBothOrders, SignInfoLevelNamesFromTheirRecords) {
  const bool big = GetParam();
  struct Case {
    const char* name;
    uint16_t recordSize;
    std::vector<test::LevelSpec> levels;
    bool fillFirstArea;                 // the first record's area all 'X', without a NUL
    std::vector<const char*> expected;  // by level index; null: absent
  };
  // In the first case three records give a count of 3, but none names level 3, so index 2 is
  // absent. In the last, an 8-byte record ends where its string area would begin, so "gone" has no
  // place in it and the names are empty.
  const Case cases[] = {
      {"later replaces", 24, {{1, "old"}, {2, "two"}, {1, "new  "}}, false, {"new", "two", nullptr}},
      {"area without NUL", 24, {{1, "a"}, {2, " b "}}, true, {"XXXXXXXXXXXXXXXX", " b"}},
      {"empty names", 24, {{2, ""}, {1, "   "}}, false, {"", ""}},
      {"no string area", 8, {{1, "gone"}, {2, "gone"}}, false, {"", ""}},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> body = test::SignInfoBody(big, 1, c.recordSize, c.levels);
    // The fixed part takes 8 bytes and a record's string area starts 8 bytes into the record, so
    // with 24-byte records this fills bytes 16 to 31: the 16 X's expected above.
    if (c.fillFirstArea) std::fill(body.begin() + 16, body.begin() + 8 + c.recordSize, uint8_t{'X'});
    auto blocks = test::ReadNktBlocks(File({Single(kNktSignInfoId, body)}));
    auto* info = test::BlockAs<CNKTSignInfoBlock>(blocks);
    ASSERT_NE(info, nullptr) << c.name;
    for (size_t i = 0; i < c.expected.size(); ++i) {
      const std::string_view got = info->GetLevelName(static_cast<int>(i));
      // A null and an empty string_view compare equal, so only data() tells an absent name from an
      // empty one.
      if (!c.expected[i]) {
        EXPECT_EQ(got.data(), nullptr) << c.name << " " << i;
      } else {
        EXPECT_NE(got.data(), nullptr) << c.name << " " << i;
        EXPECT_EQ(got, c.expected[i]) << c.name << " " << i;
      }
    }
  }
}

TEST_P(SigninBothOrders, SignInfoRecordsBeyondTheBodyOrTooShortAreBounded) {
  const bool big = GetParam();
  // The count must come from what the body can hold. A size of 0 needs its own answer, since the
  // body can't be divided by it. For 0xFFFF just the fixed part is laid, so the stored count of 1
  // yields 0.
  struct Case {
    uint16_t recordSize;
    int storedCount;
    int expectedCount;
    bool namesEmpty;
  } cases[] = {
      {24, 9, 2, false},      // count larger than the body: two whole records
      {4, -1, 2, true},       // records without a string area: empty names
      {0, 5, 0, true},        // records of no size hold nothing
      {0xFFFF, 1, 0, false},  // one record larger than the body (none laid)
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.recordSize);
    auto blocks = test::ReadNktBlocks(
        File({Single(kNktSignInfoId,
                     test::SignInfoBody(big, 0, c.recordSize,
                                        c.recordSize == 0xFFFF ? std::vector<test::LevelSpec>{}
                                                               : std::vector<test::LevelSpec>{{1, "One"}, {2, "Two"}},
                                        c.storedCount))}));
    auto* info = test::BlockAs<CNKTSignInfoBlock>(blocks);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->GetLevelCount(), c.expectedCount);
    for (int i = 0; i < c.expectedCount; ++i) {
      const std::string_view name = info->GetLevelName(i);
      ASSERT_NE(name.data(), nullptr);
      if (c.namesEmpty) {
        EXPECT_TRUE(name.empty());
      }
    }
    EXPECT_EQ(info->GetLevelName(c.expectedCount).data(), nullptr);
  }
  // A body without its fixed part: no view.
  auto blocks = test::ReadNktBlocks(File({Single(kNktSignInfoId, {0, 1, 0})}));
  int mode = 0;
  // Three bytes are fewer than the 8 of the fixed part, so the mode has no value to give and the
  // count is 0.
  EXPECT_EQ(test::BlockAs<CNKTSignInfoBlock>(blocks)->GetSignMode(mode), kBlockBadArgument);
  EXPECT_EQ(test::BlockAs<CNKTSignInfoBlock>(blocks)->GetLevelCount(), 0);
}

TEST_P(SigninBothOrders, ALaterRecordOfTheSameLevelReplacesTheName) {
  const bool big = GetParam();
  auto blocks =
      test::ReadNktBlocks(File({Single(kNktSignInfoId, test::SignInfoBody(big, 1, 16, {{1, "old"}, {1, "new"}}))}));
  EXPECT_EQ(test::BlockAs<CNKTSignInfoBlock>(blocks)->GetLevelName(0), "new");
}

TEST_P(SigninBothOrders, SignatureDecodesAndRewritesUnderItsKey) {
  const bool big = GetParam();
  test::SignatureSpec s;
  s.time = {1650000000, 120, 0};
  s.result = 1;
  s.level = 2;
  s.texts = {"Inspector", "checked   "};
  BlockSpec spec = Single(kNktSignatureId, test::SignatureBody(big, s));
  spec.scrambled = true;
  const auto file = File({spec}, kKey);
  auto blocks = test::ReadNktBlocks(file, kKey);
  auto* sig = test::BlockAs<CNKTSignatureBlock>(blocks);
  ASSERT_NE(sig, nullptr);
  SNKTTime t;
  EXPECT_EQ(sig->GetSignTime(t), kBlockOk);
  EXPECT_EQ(t.seconds, 1650000000);
  EXPECT_EQ(t.milliseconds, 120);
  EXPECT_EQ(sig->GetResult(), 1);
  EXPECT_EQ(sig->GetLevel(), 2);
  EXPECT_EQ(sig->GetFirstText(), "Inspector");
  EXPECT_EQ(sig->GetSecondText(), "checked");
  // Writing scrambles the body again under the same key, and the blanks trimmed from the answer
  // "checked" are still in the bytes.
  EXPECT_EQ(test::WriteNktBlocks(blocks, kKey), file);

  // Without its fixed part the block has no view.
  auto bad = test::ReadNktBlocks(File({Single(kNktSignatureId, std::vector<uint8_t>(23, 'x'))}));
  // The texts start at byte 24, so a body of 23 bytes is one short. GetResult and GetLevel have no
  // out parameter: what they return is either the stored number or the code.
  auto* empty = test::BlockAs<CNKTSignatureBlock>(bad);
  EXPECT_EQ(empty->GetSignTime(t), kBlockBadArgument);
  EXPECT_EQ(empty->GetResult(), kBlockBadArgument);
  EXPECT_EQ(empty->GetLevel(), kBlockBadArgument);
  EXPECT_EQ(empty->GetFirstText().data(), nullptr);
}

// A new signature block made as the signature writer makes it: through the factory, with the
// scrambled bit, an empty body and the file's byte order.
std::unique_ptr<CNKTSignatureBlock> NewSignature(bool big) {
  // The byte order argument is 0 for big-endian and 1 for little-endian, so the body that
  // SetSignature lays can be compared with one built for the same order.
  auto block =
      GetNktBlockFactory().Create(SetScrambledBit(kNktSignatureId), 0, true, true, 0x01010100, big ? 0 : 1, 0, 0);
  return std::unique_ptr<CNKTSignatureBlock>(dynamic_cast<CNKTSignatureBlock*>(block.release()));
}

TEST_P(SigninBothOrders, SetSignatureBuildsThePaddedBody) {
  const bool big = GetParam();
  auto sig = NewSignature(big);
  ASSERT_NE(sig, nullptr);
  const SNKTTime time{1700000123, 456, 0};
  ASSERT_TRUE(sig->SetSignature(1, 3, time, "Seven77", ""));
  EXPECT_TRUE(sig->IsModified());
  // 24 fixed bytes and two padded texts of 8 make the 40 bytes of Data(); GetBodySize counts 8
  // more, 48.
  EXPECT_EQ(sig->GetBodySize(), 8 + 8 + 32);
  const auto data = sig->Data();
  ASSERT_EQ(data.size(), 40u);
  // "Seven77" and its NUL fill exactly 8 bytes. The empty text is stored as seven blanks and a
  // NUL, and reads back as empty because trailing blanks are trimmed.
  EXPECT_EQ(std::string(data.begin() + 24, data.begin() + 32), std::string("Seven77") + '\0');
  EXPECT_EQ(std::string(data.begin() + 32, data.end()), std::string(7, ' ') + '\0');
  EXPECT_EQ(sig->GetFirstText(), "Seven77");
  EXPECT_EQ(sig->GetSecondText(), "");
  EXPECT_EQ(sig->GetLevel(), 3);

  // Decoding again (as a reader decodes every block) leaves the new body alone, and the
  // written block is the one the builder lays, scrambled and in the file's order.
  const uint8_t key[4] = {0xE1, 0xAC, 0x68, 0x24};
  // The body from SetSignature is already plain, so unscrambling it here would spoil the texts;
  // the call must succeed without touching them.
  EXPECT_EQ(sig->Decode(key, 4), kBlockOk);
  EXPECT_EQ(sig->GetFirstText(), "Seven77");
  test::CMemoryBlockSerializer out;
  ASSERT_TRUE(out.Create());
  ASSERT_TRUE(sig->Write(out, key, 4));
  ASSERT_TRUE(out.Close());
  test::SignatureSpec s;
  s.time = time;
  s.result = 1;
  s.level = 3;
  s.texts = {"Seven77", ""};
  BlockSpec spec = Single(kNktSignatureId, test::SignatureBody(big, s));
  spec.scrambled = true;
  EXPECT_EQ(out.Bytes(), File({spec}, kKey));
}

TEST_P(SigninBothOrders, SetSignatureCutsTextsAtACharacterBoundary) {
  const bool big = GetParam();
  // The limits are 95 and 159 bytes, not characters. In the second case 94 + 3 bytes make 97, and
  // a cut at 95 would leave one byte of the three-byte character, so the whole character goes and
  // 94 remain. In the third, 92 + 3 = 95 and 157 + 2 = 159 fit exactly and nothing is cut.
  struct Case {
    std::string first, second;
    std::string storedFirst, storedSecond;
  } cases[] = {
      {std::string(100, 'u'), std::string(200, 'c'), std::string(95, 'u'), std::string(159, 'c')},
      {std::string(94, 'u') + "\xE2\x82\xAC", "ok", std::string(94, 'u'), "ok"},
      {std::string(92, 'u') + "\xE2\x82\xAC", std::string(157, 'c') + "\xC3\xA9", std::string(92, 'u') + "\xE2\x82\xAC",
       std::string(157, 'c') + "\xC3\xA9"},
  };
  for (const Case& c : cases) {
    auto sig = NewSignature(big);
    ASSERT_TRUE(sig->SetSignature(0, 1, {}, c.first, c.second));
    EXPECT_EQ(sig->GetFirstText(), c.storedFirst);
    EXPECT_EQ(sig->GetSecondText(), c.storedSecond);
    // PadString8 is called without a buffer just for the padded length, NUL included. In the first
    // case 95 becomes 96 and 159 becomes 160, so the size is 32 + 96 + 160 = 288.
    EXPECT_EQ(sig->GetBodySize(), static_cast<int32_t>(32 + PadString8(c.storedFirst, nullptr, 0) +
                                                       PadString8(c.storedSecond, nullptr, 0)));
  }
}

TEST_P(SigninBothOrders, UserTableRecordsAndClearedFlag) {
  const bool big = GetParam();
  const std::vector<test::UserSpec> users = {{1, 7, 9, 1, 1, {"alice", "Alice A.", "QA  "}}, {2, 3, 4, 1, 0, {"bob"}}};
  const auto file = File({Single(kNktUserInfoId, test::UserInfoBody(big, 64, users))});
  auto blocks = test::ReadNktBlocks(file);
  auto* table = test::BlockAs<CNKTUserInfoBlock>(blocks);
  ASSERT_NE(table, nullptr);
  ASSERT_EQ(table->GetUserCount(), 2);
  EXPECT_EQ(table->GetUserRecordSize(), 64);
  SNKTUserAccountHead head;
  ASSERT_EQ(table->GetUserAccount(0, head), kBlockOk);
  EXPECT_EQ(head.kind, 1);
  EXPECT_EQ(head.level, 7);
  EXPECT_EQ(head.value, 9);
  EXPECT_EQ(head.flag, 1);
  EXPECT_EQ(head.checkFlag, 1);
  EXPECT_EQ(table->GetUserName(0), "alice");
  EXPECT_EQ(table->GetUserText2(0), "Alice A.");
  EXPECT_EQ(table->GetUserText3(0), "QA");
  EXPECT_EQ(table->GetUserName(1), "bob");
  EXPECT_TRUE(table->GetUserText2(1).empty());  // the record holds one string
  EXPECT_EQ(table->GetUserName(2).data(), nullptr);
  EXPECT_EQ(table->GetUserAccount(2, head), kBlockIndex);
  EXPECT_TRUE(table->GetUserRecord(-1).empty());
  EXPECT_EQ(test::WriteNktBlocks(blocks), file);

  // The failing call comes first: after a successful clear IsModified is true anyway and could not
  // show that a bad index leaves the table alone.
  EXPECT_EQ(table->ClearUserFlag(2), kBlockIndex);
  EXPECT_FALSE(table->IsModified());
  EXPECT_EQ(table->ClearUserFlag(0), kBlockOk);
  EXPECT_TRUE(table->IsModified());
  // Just the flag of user 0 becomes 0; its checkFlag and the flag of user 1 stay 1.
  std::vector<test::UserSpec> cleared = users;
  cleared[0].flag = 0;
  EXPECT_EQ(test::WriteNktBlocks(blocks), File({Single(kNktUserInfoId, test::UserInfoBody(big, 64, cleared))}));
}

TEST_P(SigninBothOrders, UserRecordsBeyondTheBodyOrTooShortAreBounded) {
  const bool big = GetParam();
  struct Case {
    uint16_t recordSize;
    int storedCount;
    int expectedCount;
  } cases[] = {{40, 7, 2}, {4, -1, 2}, {3, -1, 2}, {0, 3, 0}, {0xFFFF, 1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.recordSize);
    std::vector<test::UserSpec> users = {{0, 1, 2, 3, 4, {"u1"}}, {0, 1, 2, 3, 4, {"u2"}}};
    if (c.recordSize == 0xFFFF) users.clear();  // a record larger than the body
    const auto file = File({Single(kNktUserInfoId, test::UserInfoBody(big, c.recordSize, users, c.storedCount))});
    auto blocks = test::ReadNktBlocks(file);
    auto* table = test::BlockAs<CNKTUserInfoBlock>(blocks);
    ASSERT_EQ(table->GetUserCount(), c.expectedCount);
    for (int i = 0; i < c.expectedCount; ++i) {
      SNKTUserAccountHead head;
      ASSERT_EQ(table->GetUserAccount(i, head), kBlockOk);
      EXPECT_EQ(head.checkFlag, c.recordSize > 4 ? 4 : 0);  // bytes the record does not hold read as 0
      // A record of up to 8 bytes has no room for a string area, so its name is empty.
      if (c.recordSize <= 8) {
        EXPECT_EQ(table->GetUserName(i), "");
      }
      EXPECT_EQ(table->ClearUserFlag(i), kBlockOk);
    }
    // Clearing never writes outside the record's own bytes.
    if (c.recordSize <= 3) {
      // Such a record ends before the flag, so clearing returns kBlockOk and the file stays as it
      // was.
      EXPECT_EQ(test::WriteNktBlocks(blocks), file);
    }
  }
}

}  // namespace
}  // namespace ost
