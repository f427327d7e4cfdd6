// The hardware configurator's folder from the registry and the short version text.
#include <gtest/gtest.h>

#include <string>

#include "foundation/RegistryHelpers.h"
#include "platform/Profile.h"
#include "tests/support/TempFolder.h"

namespace ost {
namespace {

TEST(VersionText, Formats) {
  const std::pair<const char16_t*, const char16_t*> cases[] = {{u"3.18.1.1", u"R3.18.01"}, {u"10.2", u"R10.02.00"},
                                                               {u"7", u"R7.00.00"},        {u"1.2.3.4.5", u"R1.02.03"},
                                                               {u"2.x.5", u"R2.00.00"},    {u"", u""}};
  for (const auto& [in, expected] : cases) {
    CString out = u"old";
    FormatVersionText(in, &out);
    EXPECT_EQ(out, CString(expected)) << CString(in).str().size();
  }
  CString out = u"old";
  FormatVersionText(nullptr, &out);
  EXPECT_TRUE(out.IsEmpty());
  int a = 9, b = 9, c = 9, d = 9;
  ParseVersionText(nullptr, &a, &b, &c, &d);
  EXPECT_EQ(a + b + c + d, 0);
  ParseVersionText(u"4.5.6.7", &a, nullptr, nullptr, &d);
  EXPECT_EQ(a, 4);
  EXPECT_EQ(d, 7);
}

class ConfiguratorFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(temp_.ok());
    SetRegistryRoot(temp_.path());
  }
  void TearDown() override { SetRegistryRoot(""); }
  void SetPath(const std::vector<uint8_t>& bytes, uint32_t type = REG_SZ) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Tarvesko\\QUMBRAX+ STANDARD Hardware Configurator", 0,
                             nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              0);
    RegSetValueEx(key, u"Path", 0, type, bytes.data(), bytes.size());
    RegCloseKey(key);
  }
  test::TempFolder temp_{"registry_helpers"};
};

TEST_F(ConfiguratorFolder, MissingKeyGivesFalseAndAnEmptyText) {
  CString folder = u"stale";
  EXPECT_FALSE(GetHardwareConfiguratorFolder(&folder));
  EXPECT_TRUE(folder.IsEmpty());
}

TEST_F(ConfiguratorFolder, ReadsThePathValue) {
  SetPath(RegStringBytes(u"/opt/tarvesko/configurator/"));
  CString folder;
  ASSERT_TRUE(GetHardwareConfiguratorFolder(&folder));
  EXPECT_EQ(folder, CString(u"/opt/tarvesko/configurator/"));
}

TEST_F(ConfiguratorFolder, LimitsOfTheValue) {
  CString folder;
  // 260 units without a NUL fit the buffer: cut to 259.
  std::vector<uint8_t> full;
  for (int i = 0; i < 260; ++i) {
    full.push_back('a');
    full.push_back(0);
  }
  SetPath(full);
  ASSERT_TRUE(GetHardwareConfiguratorFolder(&folder));
  EXPECT_EQ(folder.GetLength(), 259);
  // Longer than the buffer: not read.
  SetPath(RegStringBytes(std::u16string(300, u'b').c_str()));
  EXPECT_FALSE(GetHardwareConfiguratorFolder(&folder));
  // A text ends at its first NUL.
  std::vector<uint8_t> inner;
  for (char16_t c : std::u16string(u"abc\0def", 8)) {
    inner.push_back(static_cast<uint8_t>(c));
    inner.push_back(0);
  }
  SetPath(inner);
  ASSERT_TRUE(GetHardwareConfiguratorFolder(&folder));
  EXPECT_EQ(folder, CString(u"abc"));
  SetPath({1, 0, 0, 0}, REG_DWORD);
  EXPECT_FALSE(GetHardwareConfiguratorFolder(&folder));
}

}  // namespace
}  // namespace ost
