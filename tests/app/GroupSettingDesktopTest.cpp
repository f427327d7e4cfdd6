// The viewer on its own Xvfb, driven with xdotool: the tool bar's Display Group Setting button
// (command 30401) opens the dialog over the sample, whose grab matches its reviewed golden image;
// a name typed on page 2, Enter and Ctrl+S put the name into the sample's ".vkt".
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "app/SingleInstance.h"
#include "settings/SettingFile.h"
#include "settings/SettingLayout.h"
#include "settings/SettingStreams.h"
#include "tests/app/OwnDesktop.h"
#include "tests/app/sample/SampleFile.h"
#include "tests/support/ToolRun.h"

namespace ost {
namespace {

using namespace std::chrono_literals;

std::string SourceDir() {
  const char* s = std::getenv("OST_TEST_SOURCE_DIR");
  return s ? s : ".";
}

// The first visible window of exactly that name, "" when there is none.
std::string WindowNamed(const std::string& display, const std::string& name) {
  const test::CommandResult r = test::RunCommand("DISPLAY=" + display + " xdotool search --onlyvisible --name '^" +
                                                 name + "$' 2>/dev/null | head -1");
  return r.output.substr(0, r.output.find('\n'));
}

std::string WaitForWindow(const std::string& display, const std::string& name, bool shown = true) {
  std::string id;
  // A sanitizer build takes some seconds.
  for (int i = 0; i < 300; ++i) {
    id = WindowNamed(display, name);
    if (id.empty() != shown) return id;
    std::this_thread::sleep_for(100ms);
  }
  return id;
}

void Xdo(const std::string& display, const std::string& arguments) {
  const test::CommandResult r = test::RunCommand("DISPLAY=" + display + " xdotool " + arguments + " 2>&1");
  EXPECT_EQ(r.status, 0) << arguments << ": " << r.output;
}

// The window grabbed (xwd, converted by ImageMagick) against tests/app/golden/<name>.png, taken
// again for up to 15 s until it matches (the first paint follows the mapping by a moment);
// OST_WRITE_GOLDEN writes the golden image instead.
void ExpectGrabGolden(const std::string& display, const std::string& id, const std::string& dir,
                      const std::string& name) {
  const std::string png = dir + "/" + name + ".png";
  const std::string golden = SourceDir() + "/tests/app/golden/" + name + ".png";
  const bool writeGolden = std::getenv("OST_WRITE_GOLDEN") != nullptr;
  const auto grab = [&] {
    return test::RunCommand("DISPLAY=" + display + " xwd -silent -id " + id + " | convert xwd:- png:'" +
                            (writeGolden ? golden : png) + "' 2>&1");
  };
  if (writeGolden) {
    std::this_thread::sleep_for(2s);
    const test::CommandResult written = grab();
    ASSERT_EQ(written.status, 0) << written.output;
    return;
  }
  double differing = -1;
  for (int attempt = 0; attempt < 75 && !(differing >= 0 && differing <= 40); ++attempt) {
    if (attempt > 0) std::this_thread::sleep_for(200ms);
    const test::CommandResult taken = grab();
    ASSERT_EQ(taken.status, 0) << taken.output;
    const test::CommandResult compared =
        test::RunCommand("compare -metric AE -fuzz 10% '" + golden + "' '" + png + "' null: 2>&1");
    char* end = nullptr;
    differing = std::strtod(compared.output.c_str(), &end);
    ASSERT_NE(end, compared.output.c_str()) << compared.output;
  }
  EXPECT_LE(differing, 40) << name << ": " << differing << " pixels differ from " << golden;
}

TEST(GroupSettingDesktop, ANameTypedOnPageTwoReachesTheSavedSettings) {
  if (!test::ToolAvailable("Xvfb") || !test::ToolAvailable("xdotool") || !test::ToolAvailable("xwd"))
    GTEST_SKIP() << "no Xvfb, xdotool or xwd";
  test::OwnDesktop desktop;
  const std::string display = desktop.Display();
  ASSERT_FALSE(display.empty());
  test::TempFolder dir("group_setting_desktop");
  std::string why;
  const std::string folder = OpenChannelFolder(dir.path(), why);
  ASSERT_FALSE(folder.empty()) << why;
  const std::string sample = dir.path() + "/sample.tsd";
  ASSERT_TRUE(test::WriteFile(sample.c_str(), test::BuildNktFile(test::SampleDisplayFile())));
  const std::string settings = sample + ".vkt";
  const std::string env = "XDG_RUNTIME_DIR='" + dir.path() + "' OSTREVAN_ROOT='" + dir.path() +
                          "/root' NO_AT_BRIDGE=1 DISPLAY=" + display + " FONTCONFIG_FILE='" + SourceDir() +
                          "/resources/fonts/fonts.conf' TZ=UTC LANG=C LC_ALL=C ";

  test::CommandResult run;
  std::thread viewer([&] { run = test::RunCommand(env + "'" OSTREVAN_PROGRAM "' '" + sample + "' 2>&1"); });
  const std::string frame = WaitForWindow(display, "Ostrevan");
  EXPECT_FALSE(frame.empty());
  if (!frame.empty()) {
    // The tool bar's seventh place (after three buttons, a gap, one button and a gap) is 30401.
    Xdo(display, "mousemove --window " + frame + " 125 33 click 1");
    const std::string dialog = WaitForWindow(display, "Display Group Setting");
    EXPECT_FALSE(dialog.empty());
    if (!dialog.empty()) {
      ExpectGrabGolden(display, dialog, dir.path(), "group_setting_desktop");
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
      EXPECT_TRUE(WaitForWindow(display, "Display Group Setting", false).empty()) << "the dialog stays open";
      Xdo(display, "windowfocus --sync " + frame);
      Xdo(display, "key ctrl+s");
      for (int i = 0; i < 150 && !std::filesystem::exists(settings); ++i) std::this_thread::sleep_for(100ms);
    }
  }
  int32_t answer = 0;
  EXPECT_TRUE(SendChannelMessage(folder, InstanceName(), {kMsgCloseViewer, 0, 0, {}}, answer));
  viewer.join();
  EXPECT_EQ(run.status, 0) << run.output;

  ASSERT_TRUE(std::filesystem::exists(settings)) << "no settings file; the viewer said: " << run.output;
  CSettingFile file;
  const std::u16string path(settings.begin(), settings.end());
  ASSERT_EQ(file.Load(path.c_str()), kSettingLoadDone);
  EXPECT_EQ(file.Record().Group(1).GetText(group_record::kName), u"Steam Line");
  EXPECT_NE(file.Record().Group(0).GetText(group_record::kName), u"Steam Line");
}

}  // namespace
}  // namespace ost
