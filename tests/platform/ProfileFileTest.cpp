#include <gtest/gtest.h>
#include <sys/stat.h>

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
  const Case cases[] = {{"34654", 34654}, {"  99999 ", 99999}, {"-5", 0xFFFFFFFB}, {"0x1F", 31},
                        {"12abc", 12},    {"abc", 0},          {"\"77\"", 77},     {"4294967297", 1}};
  for (const auto& c : cases) {
    Write(std::string("; comment\r\n[Other]\r\nPortNo=1\r\n[ config ]\r\n PORTNO = ") + c.value + "\r\n");
    EXPECT_EQ(GetPrivateProfileInt(u"Config", u"PortNo", 34652, Path()), c.number) << c.value;
  }
  EXPECT_EQ(GetPrivateProfileInt(u"Config", u"Missing", 34652, Path()), 34652u);
  EXPECT_EQ(GetPrivateProfileInt(u"Config", u"PortNo", 34652, CString(u"/nonexistent/p.ini")), 34652u);
}

TEST_F(ProfileFileTest, WritingKeepsTheOtherLines) {
  Write("[A]\r\nx=1\r\n\r\n[Config]\r\nPortNo=1\r\nOther=2\r\n");
  ASSERT_TRUE(WritePrivateProfileString(u"Config", u"PortNo", u"34654", Path(), 0644));
  EXPECT_EQ(Read(), "[A]\r\nx=1\r\n\r\n[Config]\r\nPortNo=34654\r\nOther=2\r\n");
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
  EXPECT_FALSE(WritePrivateProfileString(u"Config", u"PortNo", u"1", CString(u"/nonexistent/dir/p.ini")));
}

}  // namespace
}  // namespace ost
