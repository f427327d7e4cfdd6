// The viewer on its own Xvfb with the sample's graph window and cursor A placed by a click:
// View > Style > Dark restyles the graph's own parts (its time scroll bar, the cursor line, the
// plot's grid), as its grabs against reviewed golden images show, and Light brings the first
// look back.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "tests/app/DesktopViewer.h"
#include "tests/app/sample/SampleFile.h"

namespace ost {
namespace {

using namespace std::chrono_literals;
using test::ExpectWindowGolden;
using test::Xdo;

// The colour of one pixel of the window as ImageMagick names it; "" when it cannot be grabbed.
std::string PixelOf(const std::string& display, const std::string& window, int x, int y) {
  const test::CommandResult r =
      test::RunCommand("DISPLAY=" + display + " xwd -silent -id " + window + " 2>/dev/null | convert xwd:- -crop 1x1+" +
                       std::to_string(x) + "+" + std::to_string(y) + " -format '%[pixel:p{0,0}]' info: 2>/dev/null");
  return r.status == 0 ? r.output : std::string();
}

TEST(GraphStyleDesktop, TheDarkStyleRestylesTheGraphsScrollBarAndCursor) {
  if (!test::DesktopToolsAvailable()) GTEST_SKIP() << "no Xvfb, xdotool, xwd or ImageMagick";
  test::OwnDesktop desktop;
  const std::string& display = desktop.Display();
  ASSERT_FALSE(display.empty());
  test::TempFolder dir("graph_style_desktop");
  const std::string sample = dir.path() + "/sample.tsd";
  ASSERT_TRUE(test::WriteFile(sample.c_str(), test::BuildNktFile(test::SampleDisplayFile())));
  test::DesktopViewer viewer(desktop, dir.path(), {sample});
  const std::string frame = viewer.Frame();
  EXPECT_FALSE(frame.empty());
  if (!frame.empty()) {
    // Cursor A by a left click in the plot.
    std::this_thread::sleep_for(500ms);
    Xdo(display, "mousemove --window " + frame + " 300 250 click 1");
    std::this_thread::sleep_for(300ms);
    Xdo(display, "mousemove --window " + frame + " 1100 650");
    // The graph window's plot, its strips and its scroll bar.
    const std::string crop = "900x500+0+60";
    ExpectWindowGolden(display, frame, dir.path(), "graph_style_light", 40, crop);
    // The time scroll bar's track, under the plot.
    const std::string lightTrack = PixelOf(display, frame, 600, 530);
    const auto style = [&](bool dark) {
      Xdo(display, "windowfocus --sync " + frame + " key alt+v");
      std::this_thread::sleep_for(300ms);
      Xdo(display, std::string("key y ") + (dark ? "d" : "l"));
      std::this_thread::sleep_for(500ms);
    };
    style(true);
    ExpectWindowGolden(display, frame, dir.path(), "graph_style_dark", 40, crop);
    EXPECT_NE(PixelOf(display, frame, 600, 530), lightTrack) << "the scroll bar keeps the Light look";
    style(false);
    ExpectWindowGolden(display, frame, dir.path(), "graph_style_light", 40, crop);
  }
  const test::CommandResult run = viewer.Close();
  EXPECT_EQ(run.status, 0) << run.output;
}

}  // namespace
}  // namespace ost
