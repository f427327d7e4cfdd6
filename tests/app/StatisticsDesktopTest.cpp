// The viewer on its own Xvfb, driven with xdotool: Window > Statistics on the builder-made
// sample opens the statistics window titled with the file, and Ctrl+C there puts the table with
// its values on the desktop's clipboard (read back with xclip); Esc hides the window again.
#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/app/DesktopViewer.h"
#include "tests/app/sample/SampleFile.h"

namespace ost {
namespace {

using namespace std::chrono_literals;
using test::Xdo;

std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::string part;
  std::istringstream in(text);
  while (std::getline(in, part, separator)) parts.push_back(part);
  return parts;
}

TEST(StatisticsDesktop, TheStatisticsCommandShowsTheTableWithValues) {
  if (!test::DesktopToolsAvailable() || !test::ToolAvailable("xclip")) GTEST_SKIP() << "no Xvfb, xdotool, xwd or xclip";
  test::OwnDesktop desktop;
  const std::string& display = desktop.Display();
  ASSERT_FALSE(display.empty());
  test::TempFolder dir("statistics_desktop");
  const std::string sample = dir.path() + "/sample.tsd";
  ASSERT_TRUE(test::WriteFile(sample.c_str(), test::BuildNktFile(test::SampleDisplayFile())));

  test::DesktopViewer viewer(desktop, dir.path(), {sample});
  const std::string frame = viewer.Frame();
  EXPECT_FALSE(frame.empty());
  std::string copied;
  if (!frame.empty()) {
    Xdo(display, "windowfocus --sync " + frame);
    // Window > Statistics: Graph, Sheet, Circular, List, Control, then Statistics.
    Xdo(display, "key alt+w");
    std::this_thread::sleep_for(300ms);
    Xdo(display, "key Down Down Down Down Down Return");
    const std::string window = test::WaitForWindow(display, "Statistics\\[sample\\.tsd.*");
    EXPECT_FALSE(window.empty()) << viewer.ShownWindows();
    if (!window.empty()) {
      EXPECT_TRUE(test::WaitForPaint(display, window));
      Xdo(display, "windowfocus --sync " + window + " key ctrl+c");
      for (int i = 0; i < 50 && copied.empty(); ++i) {
        std::this_thread::sleep_for(100ms);
        copied = test::RunCommand("DISPLAY=" + display + " timeout 5 xclip -o -selection clipboard 2>/dev/null").output;
      }
      Xdo(display, "windowfocus --sync " + window + " key Escape");
      EXPECT_TRUE(test::WaitForWindowGone(display, "Statistics\\[sample\\.tsd.*"));
    }
  }
  const test::CommandResult run = viewer.Close();
  EXPECT_EQ(run.status, 0) << run.output;
  // The section line, the heading line and one line per channel, each cell after a TAB.
  const std::vector<std::string> lines = Split(copied, '\n');
  ASSERT_GE(lines.size(), 3u) << copied;
  EXPECT_EQ(lines[0].rfind("Section\t", 0), 0u) << copied;
  const std::vector<std::string> headings = Split(lines[1], '\t');
  ASSERT_GE(headings.size(), 6u) << lines[1];
  EXPECT_EQ(headings[1], "MIN");
  EXPECT_EQ(headings[5].substr(0, 3), "RMS");
  const std::vector<std::string> row = Split(lines[2], '\t');
  ASSERT_GE(row.size(), 6u) << lines[2];
  // A value, not an empty cell: the panel computed between the cursors.
  EXPECT_FALSE(row[1].empty()) << lines[2];
  EXPECT_NE(row[1].find_first_of("0123456789"), std::string::npos) << lines[2];
}

}  // namespace
}  // namespace ost
