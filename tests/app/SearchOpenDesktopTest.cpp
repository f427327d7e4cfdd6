// The viewer on its own Xvfb, driven with xdotool: the tool bar's Search Open button (command
// 30001) shows the dialog; a folder typed into its folder field and Search list the one data file
// the folder holds; a double click on its row opens it and ends the dialog; Window > File
// Configuration (command 30508) then shows the panel listing that file (its grab against its
// reviewed golden image).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <thread>

#include "search/views/FileSearchLayout.h"
#include "tests/app/DesktopViewer.h"
#include "tests/app/sample/SampleFile.h"

namespace ost {
namespace {

using namespace std::chrono_literals;
using test::ExpectWindowGolden;
using test::Xdo;

// The window's size as xdotool reports it; {0, 0} when it cannot be read.
SIZE WindowSize(const std::string& display, const std::string& window) {
  const test::CommandResult r =
      test::RunCommand("DISPLAY=" + display + " xdotool getwindowgeometry " + window + " 2>&1");
  const size_t at = r.output.find("Geometry: ");
  int cx = 0, cy = 0;
  if (at != std::string::npos) std::sscanf(r.output.c_str() + at, "Geometry: %dx%d", &cx, &cy);
  return SIZE{cx, cy};
}

// The colour of one pixel of the window as ImageMagick names it; "" when it cannot be grabbed.
std::string PixelOf(const std::string& display, const std::string& window, int x, int y) {
  const test::CommandResult r =
      test::RunCommand("DISPLAY=" + display + " xwd -silent -id " + window + " 2>/dev/null | convert xwd:- -crop 1x1+" +
                       std::to_string(x) + "+" + std::to_string(y) + " -format '%[pixel:p{0,0}]' info: 2>/dev/null");
  return r.status == 0 ? r.output : std::string();
}

std::string At(const RECT& r) {
  return std::to_string((r.left + r.right) / 2) + " " + std::to_string((r.top + r.bottom) / 2);
}

TEST(SearchOpenDesktop, AFoundFileOpensByADoubleClickAndTheFileConfigurationPanelListsIt) {
  if (!test::DesktopToolsAvailable()) GTEST_SKIP() << "no Xvfb, xdotool, xwd or ImageMagick";
  test::OwnDesktop desktop;
  const std::string& display = desktop.Display();
  ASSERT_FALSE(display.empty());
  test::TempFolder dir("search_open_desktop");
  const std::string folder = dir.path() + "/data";
  std::filesystem::create_directories(folder);
  const std::string found = folder + "/found.tsd";
  ASSERT_TRUE(test::WriteFile(found.c_str(), test::BuildNktFile(test::SampleDisplayFile())));

  test::DesktopViewer viewer(desktop, dir.path(), {});
  const std::string frame = viewer.Frame();
  EXPECT_FALSE(frame.empty());
  std::string panel;
  if (!frame.empty()) {
    // The tool bar's second place is 30001.
    Xdo(display, "mousemove --window " + frame + " 36 33 click 1");
    const std::string dialog = test::WaitForWindow(display, "Search Open");
    EXPECT_FALSE(dialog.empty()) << viewer.ShownWindows();
    if (!dialog.empty()) {
      EXPECT_TRUE(test::WaitForPaint(display, dialog));
      Xdo(display, "windowfocus --sync " + dialog);
      const SIZE client = WindowSize(display, dialog);
      const std::map<int, RECT> layout = ComputeFileSearchLayout(client, false, 0);
      // The folder typed into its field (Return commits it), then Search.
      Xdo(display, "mousemove --window " + dialog + " " + At(layout.at(1033)) + " click 1");
      std::this_thread::sleep_for(300ms);
      Xdo(display, "type --delay 10 '" + folder + "'");
      Xdo(display, "key Return");
      std::this_thread::sleep_for(300ms);
      // The File List's first row: below the tabs, the list's title bar and its heading row. It
      // shows the empty list's colour until the search has filled it.
      const RECT& area = layout.at(1027);
      const int rowX = area.left + 90, rowY = area.top + 74;
      const std::string empty = PixelOf(display, dialog, rowX, rowY);
      Xdo(display, "mousemove --window " + dialog + " " + At(layout.at(1060)) + " click 1");
      bool filled = false;
      for (int i = 0; i < 100 && !filled; ++i) {
        std::this_thread::sleep_for(100ms);
        const std::string now = PixelOf(display, dialog, rowX, rowY);
        filled = !now.empty() && now != empty;
      }
      EXPECT_TRUE(filled) << "the File List stays empty";
      Xdo(display, "mousemove --window " + dialog + " " + std::to_string(rowX) + " " + std::to_string(rowY) +
                       " click --repeat 2 --delay 80 1");
      EXPECT_TRUE(test::WaitForWindowGone(display, "Search Open")) << "the dialog stays open";
    }
    std::this_thread::sleep_for(500ms);
    // Window > File Configuration: Graph, Sheet, Circular, List, Control, Statistics, then File
    // Configuration; asked again when the menu was not up yet when the keys came.
    for (int attempt = 0; attempt < 3 && panel.empty(); ++attempt) {
      Xdo(display, "windowfocus --sync " + frame + " key alt+w");
      std::this_thread::sleep_for(300ms);
      Xdo(display, "key Down Down Down Down Down Down Return");
      panel = test::WaitForWindow(display, "File Configuration", 30);
      if (panel.empty()) Xdo(display, "key Escape");
    }
    EXPECT_FALSE(panel.empty()) << viewer.ShownWindows();
    if (!panel.empty()) {
      EXPECT_TRUE(test::WaitForPaint(display, panel));
      // The folder's path (a temporary folder's) is painted over.
      ExpectWindowGolden(display, panel, dir.path(), "file_configuration_desktop", 40, "", "54,2 579,22");
    }
  }
  // The opened file was marked modified by the opening: its save question comes.
  bool asked = false;
  const test::CommandResult run = viewer.Close(&asked);
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_TRUE(asked);
}

}  // namespace
}  // namespace ost
