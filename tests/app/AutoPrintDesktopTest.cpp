// The automatic print/convert command of the viewer on a desktop of its own: settings that ask
// for the password, Help > Auto Print/Auto Convert opens "Input Password", whose Change opens
// "Change Password" (three masked entries typed into, then Cancel); the password typed with
// xdotool into the masked entry shows only marks, Enter ends the editing and Enter again opens
// the settings view, Escape closes it; the three dialogs against golden images.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "foundation/DefaultPassword.h"
#include "platform/Registry.h"
#include "platform/SpecialFolders.h"
#include "platform/TextCodec.h"
#include "screens/SigninTexts.h"
#include "tests/app/DesktopViewer.h"
#include "zezadurar/AutoPrintSettings.h"
#include "zezadurar/SettingFile.h"

namespace ost {
namespace {

using namespace std::chrono_literals;
using test::ExpectWindowGolden;
using test::WaitForWindow;

TEST(AutoPrintDesktop, ThePasswordTypedIntoTheMaskedEntryOpensTheSettingsView) {
  if (!test::DesktopToolsAvailable()) GTEST_SKIP() << "no Xvfb, xdotool, xwd or ImageMagick";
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
  // No system bus: the service is not installed, whatever this machine has.
  test::DesktopViewer viewer(desktop, dir.path(), {}, "DBUS_SYSTEM_BUS_ADDRESS=unix:path=/nonexistent");
  const std::string x = "DISPLAY=" + desktop.Display() + " ";
  // The walk, left at its first failure with the viewer still to be closed.
  [&] {
    const std::string frame = viewer.Frame();
    ASSERT_FALSE(frame.empty()) << "no viewer window";
    // Help > Auto Print/Auto Convert: the menu by its mnemonic, the item clicked; the keys may
    // come before the frame's first paint: pressed again until the box shows.
    std::string login;
    for (int i = 0; i < 6 && login.empty(); ++i) {
      test::RunCommand(x + "xdotool windowfocus --sync " + frame + " key alt+h 2>&1");
      std::this_thread::sleep_for(300ms);
      test::RunCommand(x + "xdotool mousemove --window " + frame + " 160 78 click 1 2>&1");
      login = WaitForWindow(desktop.Display(), "Input Password", 20);
    }
    ASSERT_FALSE(login.empty()) << "no password box";
    EXPECT_TRUE(WaitForWindow(desktop.Display(), "Vellicor/Auto Convert Setting", 1).empty()) << "asked first";
    ASSERT_TRUE(test::WaitForPaint(desktop.Display(), login));
    // Change reaches "Change Password", whose three entries are masked too: the password in
    // force and a new one twice, each clicked and typed; Cancel goes back and changes nothing.
    test::Xdo(desktop.Display(), "windowfocus --sync " + login + " mousemove --window " + login + " 65 84 click 1");
    const std::string change = WaitForWindow(desktop.Display(), "Change Password", 100);
    ASSERT_FALSE(change.empty()) << "no Change Password dialog";
    ASSERT_TRUE(test::WaitForPaint(desktop.Display(), change));
    const std::string texts[] = {Utf16ToUtf8(password.view()), "night-shift-2", "night-shift-2"};
    for (int i = 0; i < 3; ++i) {
      test::Xdo(desktop.Display(), "windowfocus --sync " + change + " mousemove --window " + change + " 275 " +
                                       std::to_string(24 + 25 * i) + " click 1");
      test::Xdo(desktop.Display(), "type --delay 30 '" + texts[i] + "'");
    }
    test::Xdo(desktop.Display(), "key Return");
    ExpectWindowGolden(desktop.Display(), change, dir.path(), "auto_print_password_change_desktop", 20);
    test::Xdo(desktop.Display(), "mousemove --window " + change + " 250 124 click 1");
    EXPECT_TRUE(test::WaitForWindowGone(desktop.Display(), "Change Password", 100)) << "Cancel leaves it open";
    // The password typed into the entry, clicked first: only marks show.
    test::RunCommand(x + "xdotool windowfocus --sync " + login + " mousemove --window " + login + " 205 24 click 1");
    test::RunCommand(x + "xdotool windowfocus --sync " + login + " type --delay 30 '" + Utf16ToUtf8(password.view()) +
                     "'");
    ExpectWindowGolden(desktop.Display(), login, dir.path(), "auto_print_password_desktop", 20);
    // Enter ends the entry's editing only; Enter again, with no entry being edited, is the
    // dialog's OK.
    test::RunCommand(x + "xdotool windowfocus --sync " + login + " key Return");
    EXPECT_TRUE(WaitForWindow(desktop.Display(), "Vellicor/Auto Convert Setting", 10).empty()) << "the edit only ended";
    EXPECT_FALSE(WaitForWindow(desktop.Display(), "Input Password", 1).empty());
    test::RunCommand(x + "xdotool windowfocus --sync " + login + " key Return");
    const std::string settings = WaitForWindow(desktop.Display(), "Vellicor/Auto Convert Setting", 150);
    ASSERT_FALSE(settings.empty()) << "no settings view; shown: "
                                   << test::RunCommand(x + "xdotool search --onlyvisible --name . getwindowname %@ 2>&1")
                                          .output;
    EXPECT_TRUE(WaitForWindow(desktop.Display(), "Input Password", 1).empty()) << "the password box closed";
    ExpectWindowGolden(desktop.Display(), settings, dir.path(), "auto_print_settings_desktop", 20);
    // Cancel without a change closes it unasked.
    test::RunCommand(x + "xdotool windowfocus --sync " + settings + " key Escape");
    EXPECT_TRUE(test::WaitForWindowGone(desktop.Display(), "Vellicor/Auto Convert Setting", 100))
        << "the settings view stays";
  }();
  WipeText(password);
  const test::CommandResult first = viewer.Close();
  EXPECT_EQ(first.status, 0) << first.output;
}

}  // namespace
}  // namespace ost
