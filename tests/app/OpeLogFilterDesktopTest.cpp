// The operation-log filter on the desktop: in the list window of a secured file, a click on the
// "User" header's filter mark opens the filter popup under that header, drawn on the screen;
// Clear All, the user "admin" ticked and OK leave that user's two rows of the three.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/app/DesktopViewer.h"
#include "tests/app/sample/SampleFile.h"
#include "tests/support/NktFileBuilder.h"

namespace ost {
namespace {

using test::DesktopViewer;
using test::ExpectWindowGolden;

// The popup's window on the screen: the visible window of its size, "" when none shows.
std::string PopupGeometry(const std::string& display) {
  return test::RunCommand("DISPLAY=" + display +
                          " sh -c 'for w in $(xdotool search --onlyvisible --name .); do"
                          " xdotool getwindowgeometry $w; done' 2>/dev/null | grep -B2 'Geometry: 345x240' | head -2")
      .output;
}

// The desktop's root window, as xwd names it.
std::string RootWindow(const std::string& display) {
  const std::string info = test::RunCommand("DISPLAY=" + display + " xwininfo -root 2>/dev/null").output;
  const size_t at = info.find("Window id: ");
  if (at == std::string::npos) return {};
  const size_t start = at + 11;
  return info.substr(start, info.find(' ', start) - start);
}

// How many colours `crop` ("WxH+X+Y") of the window's grab shows; 0 when it cannot be grabbed.
int GrabColours(const std::string& display, const std::string& window, const std::string& crop) {
  const test::CommandResult r =
      test::RunCommand("DISPLAY=" + display + " xwd -silent -id " + window + " 2>/dev/null | convert xwd:- -crop " +
                       crop + " +repage -format %k info: 2>&1");
  return r.status == 0 ? std::atoi(r.output.c_str()) : 0;
}

TEST(OpeLogFilterDesktop, TheUserFilterOpensUnderItsHeaderAndLeavesTheTickedUsersRows) {
  if (!test::DesktopToolsAvailable()) GTEST_SKIP() << "no Xvfb, xdotool, xwd or ImageMagick";
  test::OwnDesktop desktop;
  ASSERT_FALSE(desktop.Display().empty());
  test::TempFolder dir("opelog_filter_desktop");
  // The sample secured: its operation log (users "admin", "admin" and none) is read.
  test::NktFileSpec shape = test::SampleDisplayFile();
  shape.secured = true;
  shape.scrambled = test::RealisticNktFile(true, true).scrambled;
  const std::string file = dir.path() + "/secured.tsd";
  ASSERT_TRUE(test::WriteFile(file.c_str(), test::BuildNktFile(shape)));
  DesktopViewer viewer(desktop, dir.path(), {file});
  const std::string window = viewer.Frame();
  const std::string& display = desktop.Display();
  ASSERT_FALSE(window.empty()) << viewer.ShownWindows();
  const auto click = [&](const std::string& at) { test::Xdo(display, "mousemove --window " + window + " " + at + " click 1"); };
  // The List button, then the "Operation Log List" tab; each click waits for the window that
  // takes it (a sanitizer build draws slowly).
  ASSERT_TRUE(test::WaitForPaint(display, window));
  ExpectWindowGolden(display, window, dir.path(), "opelog_desktop_graph");
  click("732 32");
  ExpectWindowGolden(display, window, dir.path(), "opelog_desktop_list");
  click("630 127");
  ExpectWindowGolden(display, window, dir.path(), "opelog_desktop_log");
  // The User header's filter mark: the popup (345 x 240) under the header, its left edge at the
  // header's (304, 159 in the frame, which lies at 40, 40).
  click("448 149");
  std::string popup;
  for (int i = 0; i < 300 && popup.empty(); ++i) {
    popup = PopupGeometry(display);
    if (popup.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  EXPECT_NE(popup.find("Position: 344,199"), std::string::npos) << popup;
  // Clear All, the second box ("admin"), OK: in screen points of the popup, once it has been
  // built.
  std::this_thread::sleep_for(std::chrono::seconds(1));
  // The popup as the desktop shows it, in a grab of the whole screen: its search box, user boxes
  // and buttons, not one flat colour.
  const std::string root = RootWindow(display);
  ASSERT_FALSE(root.empty());
  const std::string popupArea = "345x240+344+199";
  int colours = 0;
  for (int i = 0; i < 50 && colours <= 2; ++i) {
    colours = GrabColours(display, root, popupArea);
    if (colours <= 2) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  EXPECT_GT(colours, 2) << "the popup's area shows one colour";
  ExpectWindowGolden(display, root, dir.path(), "opelog_desktop_popup", 40, popupArea);
  const auto clickPopup = [&](int x, int y) {
    test::Xdo(display, "mousemove " + std::to_string(344 + x) + " " + std::to_string(199 + y) + " click 1");
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  };
  clickPopup(300, 220);
  clickPopup(60, 80);
  clickPopup(45, 220);
  ExpectWindowGolden(display, window, dir.path(), "opelog_desktop_filtered");
  EXPECT_TRUE(PopupGeometry(display).empty()) << "OK hides the popup";
  viewer.Close();
}

}  // namespace
}  // namespace ost
