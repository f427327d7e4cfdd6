// The viewer on its own Xvfb, driven with xdotool: the tool bar's Display Group Setting button
// (command 30401) opens the dialog over the sample, whose grab matches its reviewed golden image;
// a name typed on page 2, Enter and Ctrl+S put the name into the sample's ".vkt", and change no
// channel's display there.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "settings/SettingFile.h"
#include "settings/SettingLayout.h"
#include "settings/SettingStreams.h"
#include "tests/app/DesktopViewer.h"
#include "tests/app/sample/SampleFile.h"

namespace ost {
namespace {

using namespace std::chrono_literals;
using test::ExpectWindowGolden;
using test::Xdo;

TEST(GroupSettingDesktop, ANameTypedOnPageTwoReachesTheSavedSettings) {
  if (!test::DesktopToolsAvailable()) GTEST_SKIP() << "no Xvfb, xdotool, xwd or ImageMagick";
  test::OwnDesktop desktop;
  const std::string& display = desktop.Display();
  ASSERT_FALSE(display.empty());
  test::TempFolder dir("group_setting_desktop");
  const std::string sample = dir.path() + "/sample.tsd";
  ASSERT_TRUE(test::WriteFile(sample.c_str(), test::BuildNktFile(test::SampleDisplayFile())));
  const std::string settings = sample + ".vkt";

  test::DesktopViewer viewer(desktop, dir.path(), {sample});
  const std::string frame = viewer.Frame();
  EXPECT_FALSE(frame.empty());
  if (!frame.empty()) {
    // The tool bar's seventh place (after three buttons, a gap, one button and a gap) is 30401.
    Xdo(display, "mousemove --window " + frame + " 125 33 click 1");
    const std::string dialog = test::WaitForWindow(display, "Display Group Setting");
    EXPECT_FALSE(dialog.empty());
    if (!dialog.empty()) {
      ExpectWindowGolden(display, dialog, dir.path(), "group_setting_desktop");
      // Without a window manager the keyboard focus stays where it was: it is given to the dialog.
      Xdo(display, "windowfocus --sync " + dialog);
      // The tab of group 2, then the name field; Enter ends the typing, the next Enter is OK.
      Xdo(display, "mousemove --window " + dialog + " 37 11 click 1");
      std::this_thread::sleep_for(300ms);
      Xdo(display, "mousemove --window " + dialog + " 178 45 click 1");
      std::this_thread::sleep_for(300ms);
      Xdo(display, "type --delay 20 'Steam Line'");
      std::this_thread::sleep_for(300ms);
      Xdo(display, "key Return");
      std::this_thread::sleep_for(300ms);
      Xdo(display, "key Return");
      EXPECT_TRUE(test::WaitForWindowGone(display, "Display Group Setting")) << "the dialog stays open";
      Xdo(display, "windowfocus --sync " + frame);
      Xdo(display, "key ctrl+s");
      for (int i = 0; i < 150 && !std::filesystem::exists(settings); ++i) std::this_thread::sleep_for(100ms);
    }
  }
  // Saved: nothing is left to ask about.
  bool asked = true;
  const test::CommandResult run = viewer.Close(&asked);
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_FALSE(asked);

  ASSERT_TRUE(std::filesystem::exists(settings)) << "no settings file; the viewer said: " << run.output;
  CSettingFile file;
  const std::u16string path(settings.begin(), settings.end());
  ASSERT_EQ(file.Load(path.c_str()), kSettingLoadDone);
  EXPECT_EQ(file.Record().Group(1).GetText(group_record::kName), u"Steam Line");
  EXPECT_NE(file.Record().Group(0).GetText(group_record::kName), u"Steam Line");
  // OK changed only the name: every channel of the first group, which the graph showed, is
  // still shown.
  for (uint32_t place = 0; place < 4; ++place)
    EXPECT_EQ(file.Record().Channel(0, place).Get(channel_record::kShown), 1) << "place " << place;
}

}  // namespace
}  // namespace ost
