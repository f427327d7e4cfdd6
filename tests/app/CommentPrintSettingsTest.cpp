// The comment-print settings: defaults when none are stored, a round trip through the "Seal"
// subkey of the profile with the profile name put back, and the program's identity texts.
#include <gtest/gtest.h>

#include "app/shell/CommentPrintSettings.h"
#include "platform/LastError.h"
#include "platform/Registry.h"
#include "tests/support/TempFolder.h"

namespace ost {
namespace {

// Keeps the profile's registry in a temporary folder, with a registry key and a two-level profile
// name set, so that each test starts with no stored settings.
class CommentPrint : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(temp_.ok());
    SetRegistryRoot(temp_.path() + "/registry");
    profile_.SetRegistryKey(u"TARVESKO");
    profile_.SetProfileName(u"QUMBRAX+ STANDARD\\Ostrevan");
  }
  // Runs before temp_ is destroyed, as members outlive TearDown.
  void TearDown() override { SetRegistryRoot(""); }
  test::TempFolder temp_{"comment-print"};
  CWinAppProfile profile_{u"Ostrevan"};
};

TEST_F(CommentPrint, IdentityComesFromTheProgramsOwnStrings) {
  const SProgramIdentity identity = LoadProgramIdentity();
  EXPECT_EQ(identity.productFamily, u"QUMBRAX+ STANDARD");
  EXPECT_EQ(identity.productName, u"Ostrevan");
  EXPECT_EQ(identity.familyVersion, u"R3.18.01");
  EXPECT_EQ(identity.productVersion, u"R3.18.01");
  EXPECT_EQ(identity.familyVersionWord, 0x10101u);
  EXPECT_EQ(identity.productVersionWord, 0x10101u);
}

TEST_F(CommentPrint, DefaultsThenRoundTripUnderTheSealSubkey) {
  const SProgramIdentity identity = LoadProgramIdentity();
  SCommentPrintSettings read;
  // Values that differ from the defaults go in first, so the checks below prove that reading
  // overwrites the size and the texts even when nothing is stored.
  read.fieldSize = 99;
  read.comments[3] = u"stale";
  ASSERT_TRUE(ReadCommentPrintSettings(profile_, identity, read));
  EXPECT_EQ(read.fieldSize, 15u);
  for (int i = 0; i < 10; ++i) {
    EXPECT_TRUE(read.comments[i].IsEmpty());
    EXPECT_EQ(read.checks[i], 0u);
  }

  SCommentPrintSettings written;
  // Each slot gets its own text, from "Comment A" at index 0 to "Comment J" at index 9, and the
  // checks alternate 0 and 1, so a shifted or swapped slot would show.
  for (int i = 0; i < 10; ++i) {
    written.comments[i] = CString(u"Comment ") + char16_t(u'A' + i);
    written.checks[i] = uint32_t(i % 2);
  }
  written.fieldSize = 24;
  ASSERT_TRUE(WriteCommentPrintSettings(profile_, identity, written));
  EXPECT_EQ(profile_.GetProfileName(), u"QUMBRAX+ STANDARD\\Ostrevan");

  SCommentPrintSettings back;
  ASSERT_TRUE(ReadCommentPrintSettings(profile_, identity, back));
  EXPECT_EQ(back.comments, written.comments);
  EXPECT_EQ(back.checks, written.checks);
  EXPECT_EQ(back.fieldSize, 24u);

  // Reading the key directly pins where the values are stored, which a round trip alone would not
  // notice if reader and writer moved together. The value names count from 1, so index 9 is
  // SealName10.
  HKEY key = nullptr;
  ASSERT_EQ(
      RegOpenKeyEx(HKEY_CURRENT_USER, u"Software\\TARVESKO\\QUMBRAX+ STANDARD\\Ostrevan\\Seal\\Ostrevan R3.18.01 Seal",
                   0, KEY_READ, &key),
      ERROR_SUCCESS);
  CString text;
  EXPECT_TRUE(RegQueryString(key, u"SealName10", text));
  EXPECT_EQ(text, u"Comment J");
  RegCloseKey(key);
}

TEST_F(CommentPrint, ProfileWithoutRegistryKeyReadsAndWritesNothing) {
  // No SetRegistryKey call here, unlike the fixture's profile: both functions must then report
  // failure, and the size stays at its default of 15.
  CWinAppProfile bare(u"Bare");
  SCommentPrintSettings settings;
  EXPECT_FALSE(ReadCommentPrintSettings(bare, LoadProgramIdentity(), settings));
  EXPECT_FALSE(WriteCommentPrintSettings(bare, LoadProgramIdentity(), settings));
  EXPECT_EQ(settings.fieldSize, 15u);
}

}  // namespace
}  // namespace ost
