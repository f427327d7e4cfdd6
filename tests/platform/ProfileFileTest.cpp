/*
 * Tests reading and writing of INI files through the Windows-style profile calls, on a file in a
 * temporary folder. Tests put raw bytes in place, go through the calls, and compare the results or
 * the raw bytes afterwards, so that line ends and untouched lines are checked too.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "platform/ProfileFile.h"
#include "platform/TextCodec.h"
#include "tests/support/TempFolder.h"

namespace ost {
namespace {

class ProfileFileTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(folder_.ok()); }
  CString Path() const { return CString(Utf8ToUtf16(folder_.path() + "/p.ini")); }
  // Binary mode on both sides keeps the bytes, CR LF included, exactly as the tests spell them.
  void Write(const std::string& text) { std::ofstream(folder_.path() + "/p.ini", std::ios::binary) << text; }
  std::string Read() const {
    std::ifstream in(folder_.path() + "/p.ini", std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  test::TempFolder folder_{"profile"};
};

TEST_F(ProfileFileTest, NumbersAsWindowsReadsThem) {
  struct Case {
    const char* value;
    uint32_t number;
  };
  // Numbers wrap to 32 bits: -5 becomes 2^32 - 5 = 0xFFFFFFFB, and 4294967297 = 2^32 + 1 becomes
  // 1. Parsing stops at the first character that does not fit, so "12abc" gives 12.
  const Case cases[] = {{"34654", 34654}, {"  99999 ", 99999}, {"-5", 0xFFFFFFFB}, {"0x1F", 31},
                        {"12abc", 12},    {"abc", 0},          {"\"77\"", 77},     {"4294967297", 1}};
  for (const auto& c : cases) {
    // The same key stands in an earlier section with another value, so a lookup that ignored
    // sections would give 1. The odd case and the spaces around section, key and value must not
    // matter.
    Write(std::string("; comment\r\n[Other]\r\nPortNo=1\r\n[ config ]\r\n PORTNO = ") + c.value + "\r\n");
    EXPECT_EQ(GetPrivateProfileInt(u"Config", u"PortNo", 34652, Path()), c.number) << c.value;
  }
  // The default applies to a missing key or file, but not to a value without digits: "abc" gave 0
  // above.
  EXPECT_EQ(GetPrivateProfileInt(u"Config", u"Missing", 34652, Path()), 34652u);
  EXPECT_EQ(GetPrivateProfileInt(u"Config", u"PortNo", 34652, CString(u"/nonexistent/p.ini")), 34652u);
}

TEST_F(ProfileFileTest, WritingKeepsTheOtherLines) {
  Write("[A]\r\nx=1\r\n\r\n[Config]\r\nPortNo=1\r\nOther=2\r\n");
  ASSERT_TRUE(WritePrivateProfileString(u"Config", u"PortNo", u"34654", Path(), 0644));
  EXPECT_EQ(Read(), "[A]\r\nx=1\r\n\r\n[Config]\r\nPortNo=34654\r\nOther=2\r\n");
  // Section A is not the last one, so the new key has to be inserted in the middle of the file.
  ASSERT_TRUE(WritePrivateProfileString(u"A", u"y", u"3", Path(), 0644));
  EXPECT_EQ(GetPrivateProfileString(u"A", u"y", u"", Path()), u"3");
  EXPECT_EQ(GetPrivateProfileString(u"A", u"x", u"", Path()), u"1");
  struct stat st;
  ASSERT_EQ(::stat((folder_.path() + "/p.ini").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0644u);
}

TEST_F(ProfileFileTest, ANewFileGetsItsSection) {
  ASSERT_TRUE(WritePrivateProfileString(u"Config", u"PortNo", u"34652", Path(), 0600));
  EXPECT_EQ(Read(), "[Config]\r\nPortNo=34652\r\n");
  // The missing parent folder is not created; the write just fails.
  EXPECT_FALSE(WritePrivateProfileString(u"Config", u"PortNo", u"1", CString(u"/nonexistent/dir/p.ini")));
}

// A link planted at the path, or anything but a regular file, reads as missing; a write
// replaces the link by a file of its own and leaves the linked file untouched.
TEST_F(ProfileFileTest, OnlyARegularFileIsRead) {
  const std::string secret = folder_.path() + "/secret";
  std::ofstream(secret, std::ios::binary) << "[Config]\r\nPortNo=1\r\nPassword=hidden\r\n";
  const std::string path = folder_.path() + "/p.ini";
  ASSERT_EQ(::symlink(secret.c_str(), path.c_str()), 0);
  EXPECT_EQ(GetPrivateProfileString(u"Config", u"Password", u"none", Path()), u"none");
  EXPECT_EQ(GetPrivateProfileInt(u"Config", u"PortNo", 34652, Path()), 34652u);
  // Had the write followed the link or merged the linked content, the secret file would change or
  // its password would turn up in the new file.
  ASSERT_TRUE(WritePrivateProfileString(u"Config", u"PortNo", u"34653", Path(), 0644));
  struct stat st;
  // lstat looks at the path itself, where stat would follow a link and report a regular file
  // either way.
  ASSERT_EQ(::lstat(path.c_str(), &st), 0);
  EXPECT_TRUE(S_ISREG(st.st_mode));
  EXPECT_EQ(Read(), "[Config]\r\nPortNo=34653\r\n");
  std::ifstream in(secret, std::ios::binary);
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()),
            "[Config]\r\nPortNo=1\r\nPassword=hidden\r\n");
  // A folder or a pipe at the path reads as missing (and a pipe never holds the read).
  ASSERT_EQ(::unlink(path.c_str()), 0);
  // Opening a pipe for reading normally blocks until a writer comes, so a plain open would hang
  // the test here.
  ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
  EXPECT_EQ(GetPrivateProfileString(u"Config", u"PortNo", u"none", Path()), u"none");
  ASSERT_EQ(::unlink(path.c_str()), 0);
  ASSERT_EQ(::mkdir(path.c_str(), 0700), 0);
  EXPECT_EQ(GetPrivateProfileString(u"Config", u"PortNo", u"none", Path()), u"none");
}

}  // namespace
}  // namespace ost
