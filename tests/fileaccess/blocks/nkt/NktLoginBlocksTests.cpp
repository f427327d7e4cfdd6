/*
 * Checks how the login and cross-realm blocks answer from files built in memory. Most tests lay
 * child blocks inside a compound block, read the file back through test::ReadNktBlocks and query
 * the parent, which takes its answers from the children. They also pin the codes given for absent
 * children or indexes and the values read from bodies that are too short. Where WriteNktBlocks is
 * compared with the input, reading and querying must have left the bytes unchanged.
 */
#include <gtest/gtest.h>

#include <string>

#include "fileaccess/blocks/nkt/NktLoginBlocks.h"
#include "tests/fileaccess/blocks/nkt/NktBlockTest.h"
#include "tests/support/BlockFileBuilder.h"
#include "tests/support/NktBodies.h"

namespace ost {
namespace {

using test::BlockFileBuilder;
using test::BlockSpec;
using test::Compound;
using test::Single;

using LoginBothOrders = test::NktBlockTest;
// Bool() runs each of these tests with false and true; the body builders take true as big-endian.
INSTANTIATE_TEST_SUITE_P(ByteOrder, LoginBothOrders, ::testing::Bool(), test::ByteOrderName);

TEST_P(LoginBothOrders, LoginManagementAnswersFromItsChildren) {
  const bool big = GetParam();
  // PasswordServerBody takes the value before the order key, so "first" has value 10 and key 2;
  // CrossRealmServerBody takes the key first.
  const auto file =
      File({Compound(kNktLoginManagementId,
                     {Single(kNktLoginBaseInfoId, test::LoginBaseBody(1, 2)),
                      Single(kNktPasswordCertificationId,
                             test::PasswordCertificationBody(big, 0x01020304, {"realm  ", "login text", "kdc"})),
                      Single(kNktPasswordServerInfoId, test::PasswordServerBody(big, 10, 2, "first")),
                      Single(kNktPasswordServerInfoId, test::PasswordServerBody(big, 20, 1, "second")),
                      Single(kNktPasswordServerInfoId, test::PasswordServerBody(big, 30, 1, "third"))})});
  auto blocks = test::ReadNktBlocks(file);
  auto* login = test::BlockAs<CNKTLoginManagementBlock>(blocks);
  ASSERT_NE(login, nullptr);
  // -9 is none of the expected answers, so an accessor that returned kBlockOk without setting v
  // would fail the next check.
  int v = -9;
  EXPECT_EQ(login->IsLoginServerOn(v), kBlockOk);
  EXPECT_EQ(v, 1);
  EXPECT_EQ(login->GetLoginSetting(v), kBlockOk);
  EXPECT_EQ(v, 2);
  EXPECT_EQ(login->GetLoginOption(v), kBlockOk);
  // Four different bytes make a wrong byte order visible: swapped, this would read 0x04030201.
  EXPECT_EQ(v, 0x01020304);
  std::string_view t1, t3;
  EXPECT_EQ(login->GetLoginText(t1), kBlockOk);
  EXPECT_EQ(t1, "login text");
  // The certification child holds three texts: GetLoginText gives the second, this call the first
  // and third, with trailing blanks trimmed.
  EXPECT_EQ(login->GetLoginServerTexts(t1, t3), kBlockOk);
  EXPECT_EQ(t1, "realm");
  EXPECT_EQ(t3, "kdc");

  // Keys 2, 1, 1 in file order: the later of the two key-1 servers comes first.
  ASSERT_EQ(login->GetPasswordServerCount(), 3);
  const std::pair<const char*, int> expected[] = {{"third", 30}, {"second", 20}, {"first", 10}};
  for (int i = 0; i < 3; ++i) {
    std::string_view text;
    int value = 0;
    ASSERT_EQ(login->GetPasswordServer(i, text, value), kBlockOk);
    EXPECT_EQ(text, expected[i].first);
    EXPECT_EQ(value, expected[i].second);
  }
  std::string_view text;
  EXPECT_EQ(login->GetPasswordServer(3, text, v), kBlockIndex);
  EXPECT_EQ(login->GetPasswordServer(-1, text, v), kBlockIndex);
  EXPECT_EQ(test::WriteNktBlocks(blocks), file);
}

TEST_P(LoginBothOrders, MissingChildrenAnswerTheirCodes) {
  auto blocks = test::ReadNktBlocks(File({Compound(kNktLoginManagementId, {}), Compound(kNktCrossRealmId, {})}));
  auto* login = test::BlockAs<CNKTLoginManagementBlock>(blocks, 0);
  auto* realm = test::BlockAs<CNKTCrossRealmBlock>(blocks, 1);
  ASSERT_TRUE(login && realm);
  int v = 0;
  std::string_view a, b;
  // The flag, setting and text accessors return kBlockBadArgument without their child, but
  // GetLoginOption returns kBlockIndex, although option and texts come from the same certification
  // child.
  EXPECT_EQ(login->IsLoginServerOn(v), kBlockBadArgument);
  EXPECT_EQ(login->GetLoginSetting(v), kBlockBadArgument);
  EXPECT_EQ(login->GetLoginText(a), kBlockBadArgument);
  EXPECT_EQ(login->GetLoginServerTexts(a, b), kBlockBadArgument);
  EXPECT_EQ(login->GetLoginOption(v), kBlockIndex);
  EXPECT_EQ(login->GetPasswordServerCount(), 0);
  EXPECT_EQ(login->GetPasswordServer(0, a, v), kBlockIndex);
  EXPECT_EQ(realm->IsCrossRealmOn(v), kBlockBadArgument);
  EXPECT_EQ(realm->GetCrossRealmCount(), 0);
  EXPECT_EQ(realm->GetCrossRealm(0, a, b, v), kBlockIndex);
}

// The entries are stored with keys 3 and 1 and listed with key 1 first, so index 0 is the second
// entry in the file.
TEST_P(LoginBothOrders, CrossRealmListsItsEntriesByOrderKey) {
  const bool big = GetParam();
  const auto file = File({Compound(
      kNktCrossRealmId, {Single(kNktCrossRealmBaseInfoId, test::CrossRealmBaseBody(7)),
                         Single(kNktCrossRealmServerInfoId, test::CrossRealmServerBody(big, 3, 5, {"C", "c2"})),
                         Single(kNktCrossRealmServerInfoId, test::CrossRealmServerBody(big, 1, 6, {"A"}))})});
  auto blocks = test::ReadNktBlocks(file);
  auto* realm = test::BlockAs<CNKTCrossRealmBlock>(blocks);
  ASSERT_NE(realm, nullptr);
  int on = 0;
  EXPECT_EQ(realm->IsCrossRealmOn(on), kBlockOk);
  // The base body was built with 7, yet the answer is 1: the stored number is not handed out as it
  // stands.
  EXPECT_EQ(on, 1);
  ASSERT_EQ(realm->GetCrossRealmCount(), 2);
  std::string_view t1, t2;
  int value = 0;
  ASSERT_EQ(realm->GetCrossRealm(0, t1, t2, value), kBlockOk);
  EXPECT_EQ(t1, "A");
  EXPECT_TRUE(t2.empty());  // the area holds one string
  EXPECT_EQ(value, 6);
  ASSERT_EQ(realm->GetCrossRealm(1, t1, t2, value), kBlockOk);
  EXPECT_EQ(t1, "C");
  EXPECT_EQ(t2, "c2");
  EXPECT_EQ(value, 5);
  EXPECT_EQ(realm->GetCrossRealm(2, t1, t2, value), kBlockIndex);
  EXPECT_EQ(test::WriteNktBlocks(blocks), file);
}

TEST(LoginBlocks, CrossRealmKeyIsAByteInABigEndianFile) {
  // 03 00 00 00 then 00 00 00 05: key 3, value 5.
  std::vector<uint8_t> body = {3, 0, 0, 0, 0, 0, 0, 5};
  auto blocks = test::ReadNktBlocks(BlockFileBuilder(true).Build({Single(kNktCrossRealmServerInfoId, body)}));
  auto* entry = test::BlockAs<CNKTCrossRealmServerInfoBlock>(blocks);
  ASSERT_NE(entry, nullptr);
  // Only the first byte is the key; the first four taken as one big-endian number would give
  // 0x03000000. The value does follow the file's byte order.
  EXPECT_EQ(entry->GetOrderKey(), 3);
  EXPECT_EQ(entry->GetEntryValue(), 5u);
  // Preset so that an empty result proves the call assigned it. The 8-byte body ends before any
  // text, which still counts as kBlockOk.
  std::string_view text = "x";
  EXPECT_EQ(entry->GetText1(text), kBlockOk);
  EXPECT_TRUE(text.empty());
}

// Bodies shorter than their fields read as zeros and empty texts.
TEST_P(LoginBothOrders, ShortBodiesReadAsZerosAndEmptyTexts) {
  auto blocks = test::ReadNktBlocks(File(
      {Compound(kNktLoginManagementId, {Single(kNktLoginBaseInfoId, {}), Single(kNktPasswordCertificationId, {1, 2}),
                                        Single(kNktPasswordServerInfoId, {9, 9, 9, 9, 9})}),
       Single(kNktCrossRealmServerInfoId, {4, 0, 0, 0, 1})}));
  auto* login = test::BlockAs<CNKTLoginManagementBlock>(blocks, 0);
  ASSERT_NE(login, nullptr);
  int v = -1;
  // The child exists here, though its body is empty, so the answer is kBlockOk with 0 and not the
  // kBlockBadArgument of an absent child.
  EXPECT_EQ(login->IsLoginServerOn(v), kBlockOk);
  EXPECT_EQ(v, 0);
  EXPECT_EQ(login->GetLoginOption(v), kBlockOk);
  EXPECT_EQ(v, 0);
  std::string_view text;
  EXPECT_EQ(login->GetLoginText(text), kBlockOk);
  EXPECT_TRUE(text.empty());
  ASSERT_EQ(login->GetPasswordServerCount(), 1);
  EXPECT_EQ(login->GetPasswordServer(0, text, v), kBlockOk);
  EXPECT_EQ(v, 0);
  EXPECT_TRUE(text.empty());
  auto* entry = test::BlockAs<CNKTCrossRealmServerInfoBlock>(blocks, 1);
  // The first byte is 4, yet the key reads 0: five bytes are too few for key and value, and
  // nothing is read in part.
  EXPECT_EQ(entry->GetOrderKey(), 0);
  EXPECT_EQ(entry->GetEntryValue(), 0u);
}

}  // namespace
}  // namespace ost
