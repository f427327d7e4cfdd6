#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "foundation/ByteOrder.h"
#include "foundation/DefaultPassword.h"
#include "foundation/TextScrambler.h"
#include "platform/LastError.h"
#include "platform/Registry.h"
#include "tests/support/ToolRun.h"

namespace ost {
namespace {

class DefaultPassword : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.ok());
    SetRegistryRoot(dir_.path().string());
  }
  void TearDown() override { SetRegistryRoot(""); }
  void Install(const std::u16string& text) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Tarvesko\\QUMBRAX+ STANDARD\\Ostrevan", 0, nullptr, 0,
                             KEY_ALL_ACCESS, nullptr, &key, nullptr),
              static_cast<LSTATUS>(ERROR_SUCCESS));
    std::vector<uint8_t> data((text.size() + 1) * 2, 0);
    for (size_t i = 0; i < text.size(); ++i) StoreLE16(&data[2 * i], text[i]);
    ASSERT_EQ(
        RegSetValueEx(key, u"DefaultSettingsPassword", 0, REG_SZ, data.data(), static_cast<uint32_t>(data.size())),
        static_cast<LSTATUS>(ERROR_SUCCESS));
    RegCloseKey(key);
  }
  test::TempDir dir_;
};

TEST_F(DefaultPassword, BuiltInDefaultWithoutTheSetting) {
  CString password;
  ASSERT_TRUE(LoadDefaultSettingsPassword(password));
  EXPECT_FALSE(password.IsEmpty());
}

TEST_F(DefaultPassword, TheInstallationsSettingWins) {
  char form[64];
  ASSERT_EQ(ScrambleText("Site42", form, sizeof form, kScrambleModeScrambled), 0);
  Install(std::u16string(form, form + std::strlen(form)));
  CString password;
  ASSERT_TRUE(LoadDefaultSettingsPassword(password));
  EXPECT_EQ(password, u"Site42");
  Install(u"_006_Plain6");
  ASSERT_TRUE(LoadDefaultSettingsPassword(password));
  EXPECT_EQ(password, u"Plain6");
}

TEST_F(DefaultPassword, DamagedSettingIsNoPassword) {
  CString password(u"none");
  Install(u"_112_" + std::u16string(18, u'_'));
  EXPECT_FALSE(LoadDefaultSettingsPassword(password));
  Install(u"caf\u00E9");
  EXPECT_FALSE(LoadDefaultSettingsPassword(password));
  Install(u"");
  EXPECT_FALSE(LoadDefaultSettingsPassword(password));
  EXPECT_EQ(password, u"none");
}

}  // namespace
}  // namespace ost
