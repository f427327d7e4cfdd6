/*
 * Checks how CPasswordManager verifies, changes and stores a password, with its file in a
 * temporary folder. Each test builds a manager, calls Load and then Verify or Change; a second
 * manager on the same path stands for a restart. The initial password counts while no file exists,
 * and a file that is present takes its place, even one in no known form.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "foundation/Md5.h"
#include "platform/TextCodec.h"
#include "tests/support/TempFolder.h"
#include "zezadurar/PasswordManager.h"

namespace ost {
namespace {

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class PasswordTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(root_.ok()); }
  std::string File() const { return root_.path() + "/Config/ OstPrintServer.user"; }
  CPasswordManager Manager() const { return CPasswordManager(CString(Utf8ToUtf16(File())), u"initial1"); }
  test::TempFolder root_{"password"};
};

TEST_F(PasswordTest, TheInitialPasswordHoldsWithoutAFile) {
  CPasswordManager m = Manager();
  m.Load();
  EXPECT_TRUE(m.Verify(u"initial1"));
  EXPECT_FALSE(m.Verify(u"Initial1"));
  EXPECT_FALSE(m.Verify(u""));
  EXPECT_FALSE(m.Verify(CString(u'a', 31)));
}

TEST_F(PasswordTest, ChangeResultsInTheirOrder) {
  struct Case {
    const char* what;
    const char16_t* current;
    const char16_t* next;
    const char16_t* confirm;
    int result;
  };
  // The second case is wrong in two ways and expects the length error, so length is checked before
  // the current password. Lengths 6 and 30 pass, 5 and 31 fail.
  const Case cases[] = {
      {"confirmation differs in case", u"initial1", u"abcdef", u"ABCDEF", kPasswordConfirmMismatch},
      {"five characters, even with a wrong current", u"wrong", u"abcde", u"abcde", kPasswordBadLength},
      {"thirty-one characters", u"initial1", u"abcdefghijabcdefghijabcdefghija", u"abcdefghijabcdefghijabcdefghija",
       kPasswordBadLength},
      {"a hyphen", u"initial1", u"abc-def", u"abc-def", kPasswordNotAlphanumeric},
      {"wrong current", u"wrong1", u"abcdef", u"abcdef", kPasswordIncorrect},
      {"the same as the current", u"initial1", u"initial1", u"initial1", kPasswordNotSaved},
      {"six letters and digits", u"initial1", u"abc123", u"abc123", kPasswordChanged},
  };
  for (const auto& c : cases) {
    std::remove(File().c_str());
    CPasswordManager m = Manager();
    m.Load();
    EXPECT_EQ(m.Change(c.current, c.next, c.confirm), c.result) << c.what;
  }
  // The last case saved abc123; with that file left in place, initial1 would no longer be the
  // current password.
  std::remove(File().c_str());
  CPasswordManager m = Manager();
  m.Load();
  EXPECT_EQ(m.Change(u"initial1", u"abcdefghijabcdefghijabcdefghij", u"abcdefghijabcdefghijabcdefghij"),
            kPasswordChanged);
}

TEST_F(PasswordTest, ASavedPasswordIsASaltedHashInAGroupFileAndHoldsAfterARestart) {
  {
    CPasswordManager m = Manager();
    m.Load();
    ASSERT_EQ(m.Change(u"initial1", u"Secret42", u"Secret42"), kPasswordChanged);
    EXPECT_TRUE(m.Verify(u"Secret42"));
    EXPECT_FALSE(m.Verify(u"initial1"));
  }
  const std::string stored = ReadAll(File());
  // rfind with position 0 can match at the start alone, so this is a prefix test; $y$ marks a
  // yescrypt hash in crypt format.
  EXPECT_EQ(stored.rfind("$y$", 0), 0u);
  EXPECT_EQ(stored.find("Secret42"), std::string::npos);
  struct stat st;
  ASSERT_EQ(::stat(File().c_str(), &st), 0);
  // The mask keeps the setuid, setgid and sticky bits in the comparison, so none of them may be
  // set.
  EXPECT_EQ(st.st_mode & 07777, 0660u);
  CPasswordManager restarted = Manager();
  restarted.Load();
  EXPECT_TRUE(restarted.Verify(u"Secret42"));
  EXPECT_FALSE(restarted.Verify(u"initial1"));
  // Two saves of one password never store the same text.
  ASSERT_TRUE(restarted.Save(u"Secret42"));
  EXPECT_NE(ReadAll(File()), stored);
}

TEST_F(PasswordTest, AnOlderDigestFileIsRead) {
  // MD5 over the UTF-16LE units and the NUL, as older installations stored it.
  const std::u16string text = u"legacy99";
  std::string bytes;
  // Low byte first: the letter l becomes 6C 00. The 8 characters give 16 bytes and the NUL unit 2
  // more, so the digest covers 18.
  for (char16_t c : text) bytes += {static_cast<char>(c & 0xFF), static_cast<char>(c >> 8)};
  bytes += std::string(2, '\0');
  const Md5Value digest = Md5Digest(bytes.data(), bytes.size());
  std::filesystem::create_directories(root_.path() + "/Config");
  std::ofstream(File(), std::ios::binary).write(reinterpret_cast<const char*>(digest.data()), 16);
  CPasswordManager m = Manager();
  m.Load();
  EXPECT_TRUE(m.Verify(u"legacy99"));
  EXPECT_FALSE(m.Verify(u"initial1"));
  EXPECT_EQ(m.Change(u"legacy99", u"newer123", u"newer123"), kPasswordChanged);
  // A bare digest is 16 bytes long, so another size shows that the change did not write that form
  // again.
  EXPECT_NE(ReadAll(File()).size(), 16u);
}

TEST_F(PasswordTest, AFileInNoKnownFormMatchesNothing) {
  std::filesystem::create_directories(root_.path() + "/Config");
  std::ofstream(File(), std::ios::binary) << "garbage";
  CPasswordManager m = Manager();
  m.Load();
  // The file exists, so the initial password no longer applies, and its content is not compared as
  // plain text either.
  EXPECT_FALSE(m.Verify(u"initial1"));
  EXPECT_FALSE(m.Verify(u"garbage"));
}

TEST_F(PasswordTest, AFailedWriteKeepsThePreviousPassword) {
  // The Config "folder" is a file: nothing can be written below it.
  std::ofstream(root_.path() + "/Config") << "x";
  CPasswordManager m = Manager();
  m.Load();
  // This change passes all the checks and fails at the write, so the password in memory may be
  // replaced only after the file is stored.
  EXPECT_EQ(m.Change(u"initial1", u"abc123", u"abc123"), kPasswordNotSaved);
  EXPECT_TRUE(m.Verify(u"initial1"));
  EXPECT_FALSE(m.Verify(u"abc123"));
}

}  // namespace
}  // namespace ost
