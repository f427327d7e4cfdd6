/*
 * Saves a window placement and a recent-file list to a profile and checks what is read back. The
 * fixture points the registry root at a temporary folder before each test, so the profile's writes
 * go there.
 */
#include <gtest/gtest.h>

#include "app/frame/FrameProfile.h"
#include "platform/Registry.h"
#include "platform/window/Window.h"
#include "tests/support/CStringPrinter.h"
#include "tests/support/TempFolder.h"

namespace ost {
namespace {

class FrameProfileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetRegistryRoot(dir_.path());
    profile_.SetRegistryKey(u"TARVESKO");
    profile_.SetProfileName(u"QUMBRAX+ STANDARD\\Ostrevan");
  }
  // Runs before the fixture's members are destroyed, so the root changes while dir_ still exists.
  void TearDown() override { SetRegistryRoot(""); }
  test::TempFolder dir_{"frame_profile"};
  CWinAppProfile profile_{u"Ostrevan"};
};

TEST_F(FrameProfileTest, ThePlacementComesBackAndAMinimisedOneAsNormal) {
  WINDOWPLACEMENT saved;
  saved.flags = 2;
  saved.showCmd = SW_SHOWMINIMIZED;
  saved.ptMinPosition = {-1, -1};
  saved.ptMaxPosition = {-8, -30};
  saved.rcNormalPosition = {10, 20, 1210, 820};
  ASSERT_TRUE(SaveWindowPlacement(profile_, saved));
  EXPECT_EQ(profile_.GetProfileString(kPlacementSection, u"RectNormalPosition"), u"10,20,1210,820");
  WINDOWPLACEMENT back;
  RestoreWindowPlacement(profile_, back);
  WINDOWPLACEMENT expected = saved;
  // The show command is the one field expected to differ; the flags and the negative points must
  // survive unchanged.
  expected.showCmd = SW_SHOWNORMAL;
  EXPECT_EQ(back, expected);
}

TEST_F(FrameProfileTest, MissingAndBrokenValuesKeepWhatTheyDoNotFill) {
  profile_.WriteProfileString(kPlacementSection, u"ShowCommand", u"");
  // Parsing stops at the x: 5 replaces 7, while the second coordinate keeps its 8.
  profile_.WriteProfileString(kPlacementSection, u"PointMaxPosition", u"5,x");
  // The third number is too big for 32 bits and is clamped; the fourth is absent, so bottom stays
  // 400.
  profile_.WriteProfileString(kPlacementSection, u"RectNormalPosition", u"1,2,99999999999999999999");
  WINDOWPLACEMENT p;
  p.showCmd = 3;
  p.ptMaxPosition = {7, 8};
  p.rcNormalPosition = {100, 200, 300, 400};
  RestoreWindowPlacement(profile_, p);
  EXPECT_EQ(p.showCmd, 3u);
  EXPECT_EQ(p.ptMaxPosition, (POINT{5, 8}));
  EXPECT_EQ(p.rcNormalPosition.left, 1);
  EXPECT_EQ(p.rcNormalPosition.top, 2);
  EXPECT_EQ(p.rcNormalPosition.right, INT32_MAX);
  EXPECT_EQ(p.rcNormalPosition.bottom, 400);
}

TEST_F(FrameProfileTest, TheRecentListIsStoredNewestFirstAndShortened) {
  ASSERT_TRUE(SaveRecentFiles(profile_, {u"/d/a.tsd", u"/d/b.tsd", u"/d/c.tsd"}));
  ASSERT_TRUE(SaveRecentFiles(profile_, {u"/d/c.tsd", u"/d/a.tsd"}));
  // The limit of 8 exceeds both lists, so a size of 2 shows nothing is left over from the longer
  // one.
  const std::vector<CString> back = LoadRecentFiles(profile_, 8);
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[0], u"/d/c.tsd");
  EXPECT_EQ(profile_.GetProfileString(kRecentFileSection, u"File3"), u"");
}

}  // namespace
}  // namespace ost
