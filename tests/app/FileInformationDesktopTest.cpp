// File Information in the running viewer on its own Xvfb, by the keyboard: File > About
// Document opens it, Tab gives its row of tabs the focus, Ctrl+Tab switches to the next page
// and Right to the one after; the grabs of the row (the page chosen, the dotted mark around its
// caption) match their reviewed golden images, and Escape closes the dialog.
#include <gtest/gtest.h>

#include <string>

#include "tests/app/DesktopViewer.h"
#include "tests/app/sample/SampleFile.h"

namespace ost {
namespace {

using test::Xdo;

constexpr const char* kTitle = "File Information";

// File > &About Document...: the File menu shares its letter with "S&ave Display Setting
// As...", so a first press of it makes that item hot and a second one the About item, which
// Return chooses; with one of them disabled the first press chooses at once. The menu's keys
// may come before the frame's first paint: they are pressed again until the dialog shows.
std::string OpenFileInformation(const std::string& display, const std::string& frame) {
  std::string dialog;
  for (int i = 0; i < 6 && dialog.empty(); ++i) {
    Xdo(display, "windowfocus --sync " + frame + " key --delay 300 Escape Escape alt+f a");
    dialog = test::WaitForWindow(display, kTitle, 30);
    if (!dialog.empty()) break;
    Xdo(display, "key --delay 300 a Return");
    dialog = test::WaitForWindow(display, kTitle, 30);
  }
  if (!dialog.empty() && !test::WaitForPaint(display, dialog)) return "";
  return dialog;
}

TEST(FileInformationDesktop, TabReachesTheRowOfTabsAndCtrlTabAndTheArrowsSwitchThePage) {
  if (!test::DesktopToolsAvailable()) GTEST_SKIP() << "no Xvfb, xdotool, xwd or ImageMagick";
  test::OwnDesktop desktop;
  const std::string& display = desktop.Display();
  ASSERT_FALSE(display.empty());
  test::TempFolder dir("file_information_keys");
  const std::string sample = dir.path() + "/sample.tsd";
  ASSERT_TRUE(test::WriteFile(sample.c_str(), test::BuildNktFile(test::SampleDisplayFile())));
  {
    test::DesktopViewer viewer(desktop, dir.path(), {sample});
    const std::string frame = viewer.Frame();
    ASSERT_FALSE(frame.empty()) << "shown: " << viewer.ShownWindows();
    const std::string dialog = OpenFileInformation(display, frame);
    ASSERT_FALSE(dialog.empty()) << "no File Information; shown: " << viewer.ShownWindows();
    // The row of tabs and the top of the page under it.
    const std::string row = "720x60+0+0";
    Xdo(display, "windowfocus --sync " + dialog + " key --delay 100 Tab ctrl+Tab");
    test::ExpectWindowGolden(display, dialog, dir.path(), "file_info_ctrl_tab", 40, row);
    Xdo(display, "key --delay 100 Right");
    test::ExpectWindowGolden(display, dialog, dir.path(), "file_info_right", 40, row);
    Xdo(display, "key Escape");
    EXPECT_TRUE(test::WaitForWindowGone(display, kTitle)) << "Escape left the dialog open";
    const test::CommandResult run = viewer.Close();
    EXPECT_EQ(run.status, 0) << run.output;
  }
}

}  // namespace
}  // namespace ost
