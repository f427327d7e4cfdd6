// The automatic print/convert command of the viewer on a desktop of its own: settings that ask
// for the password, Help > Auto Print/Auto Convert opens "Input Password", the password typed
// with xdotool into its masked entry shows only marks, Enter ends the editing and Enter again
// opens the settings view, Escape closes it; the password box and the settings view against golden images.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "app/SingleInstance.h"
#include "app/ViewerChannel.h"
#include "foundation/DefaultPassword.h"
#include "platform/Registry.h"
#include "platform/SpecialFolders.h"
#include "platform/TextCodec.h"
#include "screens/SigninTexts.h"
#include "tests/app/OwnDesktop.h"
#include "tests/support/TempFolder.h"
#include "tests/support/ToolRun.h"
#include "zezadurar/AutoPrintSettings.h"
#include "zezadurar/SettingFile.h"

namespace ost {
namespace {

using namespace std::chrono_literals;

std::string SourceDir() {
  const char* s = std::getenv("OST_TEST_SOURCE_DIR");
  return s ? s : ".";
}

// The first visible window of that title, empty when there is none after `tenths` tries.
std::string FindWindow(const std::string& display, const std::string& title, int tenths = 100) {
  for (int i = 0; i < tenths; ++i) {
    const std::string out =
        test::RunCommand("DISPLAY=" + display + " xdotool search --onlyvisible --name '^" + title + "$' 2>/dev/null")
            .output;
    if (!out.empty()) return out.substr(0, out.find('\n'));
    std::this_thread::sleep_for(100ms);
  }
  return {};
}

// The window grabbed (xwd, ImageMagick) against tests/app/golden/<name>.png, taken again for up to
// 15 s until it matches, as the first paint follows the mapping by a moment; OST_WRITE_GOLDEN
// writes the golden image instead.
void ExpectGolden(const std::string& display, const std::string& window, const std::string& dir,
                  const std::string& name) {
  const std::string png = dir + "/" + name + ".png";
  const std::string golden = SourceDir() + "/tests/app/golden/" + name + ".png";
  const bool writeGolden = std::getenv("OST_WRITE_GOLDEN") != nullptr;
  if (writeGolden) std::this_thread::sleep_for(2s);
  double differing = -1;
  for (int attempt = 0; attempt < 75 && !(differing >= 0 && differing <= 20); ++attempt) {
    if (attempt > 0) std::this_thread::sleep_for(200ms);
    const test::CommandResult taken = test::RunCommand("DISPLAY=" + display + " xwd -silent -id " + window +
                                                       " | convert xwd:- png:'" + (writeGolden ? golden : png) + "' 2>&1");
    ASSERT_EQ(taken.status, 0) << taken.output;
    if (writeGolden) return;
    const test::CommandResult compared =
        test::RunCommand("compare -metric AE -fuzz 10% '" + golden + "' '" + png + "' null: 2>&1");
    char* end = nullptr;
    differing = std::strtod(compared.output.c_str(), &end);
    ASSERT_NE(end, compared.output.c_str()) << compared.output;
  }
  EXPECT_LE(differing, 20) << name << ": " << differing << " pixels differ from " << golden;
}

TEST(AutoPrintDesktop, ThePasswordTypedIntoTheMaskedEntryOpensTheSettingsView) {
  if (!test::ToolAvailable("Xvfb") || !test::ToolAvailable("xdotool")) GTEST_SKIP() << "no Xvfb or xdotool";
  test::OwnDesktop desktop;
  ASSERT_FALSE(desktop.Display().empty());
  test::TempFolder dir("viewer_auto_print");
  const std::string root = dir.path() + "/root";
  // The viewer's settings, written here under its root: the password asked for. The password in
  // force is the installation's initial one, read here as the viewer reads it.
  SetSpecialFolderRoot(root);
  SetRegistryRoot("");
  SAPSettingImage image;
  SetDefaultSettingImage(image);
  image.header.PasswordOn = 1;
  ASSERT_TRUE(SaveSettingFile(image));
  CString password;
  ASSERT_TRUE(LoadDefaultSettingsPassword(password));
  SetSpecialFolderRoot("");
  ASSERT_FALSE(password.IsEmpty());
  std::string why;
  const std::string folder = OpenChannelFolder(dir.path(), why);
  ASSERT_FALSE(folder.empty()) << why;
  // No system bus: the service is not installed, whatever this machine has.
  const std::string env = "XDG_RUNTIME_DIR='" + dir.path() + "' OSTREVAN_ROOT='" + root +
                          "' DBUS_SYSTEM_BUS_ADDRESS=unix:path=/nonexistent NO_AT_BRIDGE=1 DISPLAY=" +
                          desktop.Display() + " FONTCONFIG_FILE='" + SourceDir() +
                          "/resources/fonts/fonts.conf' TZ=UTC LANG=C LC_ALL=C ";
  test::CommandResult first;
  std::thread viewer([&] { first = test::RunCommand(env + "'" OSTREVAN_PROGRAM "' 2>&1"); });
  const std::string x = "DISPLAY=" + desktop.Display() + " ";
  // The walk, left at its first failure with the viewer still to be closed.
  [&] {
    const std::string frame = FindWindow(desktop.Display(), "Ostrevan", 300);
    ASSERT_FALSE(frame.empty()) << "no viewer window";
    // Help > Auto Print/Auto Convert: the menu by its mnemonic, the item clicked; the keys may
    // come before the frame's first paint: pressed again until the box shows.
    std::string login;
    for (int i = 0; i < 6 && login.empty(); ++i) {
      test::RunCommand(x + "xdotool windowfocus --sync " + frame + " key alt+h 2>&1");
      std::this_thread::sleep_for(300ms);
      test::RunCommand(x + "xdotool mousemove --window " + frame + " 160 78 click 1 2>&1");
      login = FindWindow(desktop.Display(), "Input Password", 20);
    }
    ASSERT_FALSE(login.empty()) << "no password box";
    EXPECT_TRUE(FindWindow(desktop.Display(), "Vellicor/Auto Convert Setting", 1).empty()) << "asked first";
    // The password typed into the entry, clicked first: only marks show.
    test::RunCommand(x + "xdotool windowfocus --sync " + login + " mousemove --window " + login + " 205 24 click 1");
    test::RunCommand(x + "xdotool windowfocus --sync " + login + " type --delay 30 '" + Utf16ToUtf8(password.view()) +
                     "'");
    ExpectGolden(desktop.Display(), login, dir.path(), "auto_print_password_desktop");
    // Enter ends the entry's editing only; Enter again, with no entry being edited, is the
    // dialog's OK.
    test::RunCommand(x + "xdotool windowfocus --sync " + login + " key Return");
    EXPECT_TRUE(FindWindow(desktop.Display(), "Vellicor/Auto Convert Setting", 10).empty()) << "the edit only ended";
    EXPECT_FALSE(FindWindow(desktop.Display(), "Input Password", 1).empty());
    test::RunCommand(x + "xdotool windowfocus --sync " + login + " key Return");
    const std::string settings = FindWindow(desktop.Display(), "Vellicor/Auto Convert Setting", 150);
    ASSERT_FALSE(settings.empty()) << "no settings view; shown: "
                                   << test::RunCommand(x + "xdotool search --onlyvisible --name . getwindowname %@ 2>&1")
                                          .output;
    EXPECT_TRUE(FindWindow(desktop.Display(), "Input Password", 1).empty()) << "the password box closed";
    ExpectGolden(desktop.Display(), settings, dir.path(), "auto_print_settings_desktop");
    // Cancel without a change closes it unasked.
    test::RunCommand(x + "xdotool windowfocus --sync " + settings + " key Escape");
    std::string still = settings;
    for (int i = 0; i < 100 && !still.empty(); ++i)
      still = FindWindow(desktop.Display(), "Vellicor/Auto Convert Setting", 1);
    EXPECT_TRUE(still.empty()) << "the settings view stays";
  }();
  WipeText(password);
  int32_t answer = 0;
  EXPECT_TRUE(SendChannelMessage(folder, InstanceName(), {kMsgCloseViewer, 0, 0, {}}, answer));
  viewer.join();
  EXPECT_EQ(first.status, 0) << first.output;
}

}  // namespace
}  // namespace ost
