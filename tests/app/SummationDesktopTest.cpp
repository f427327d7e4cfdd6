// The integration window on a desktop: the viewer on its own Xvfb runs File > Integration Data
// Open..., the folder of builder-made report files is typed into the dialog, OK opens the
// window, whose graph is grabbed against a reviewed image (the folder's name in the caption
// masked: it differs from run to run).
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/TextCodec.h"
#include "tests/app/DesktopViewer.h"
#include "tests/support/SummationFolderBuilder.h"
#include "tests/support/TempFolder.h"

namespace ost {
namespace {

using namespace std::chrono_literals;
using test::ExpectWindowGolden;
using test::SummationFileBuilder;
using test::SummationReportName;
using test::SummationStamp;
using test::Xdo;

// One day of three channels rising through the day.
SummationFileBuilder Day(int y, int m, int d) {
  SummationFileBuilder b;
  b.Serial(u"S0001").Channels(3);
  for (int h = 1; h <= 24; ++h) {
    const std::u16string stamp = h == 24 ? SummationStamp(y, m, d + 1, 0) : SummationStamp(y, m, d, h);
    b.Hour(stamp,
           {Utf8ToUtf16(std::to_string(h)), Utf8ToUtf16(std::to_string(2 * h)), Utf8ToUtf16(std::to_string(30 - h))});
  }
  return b;
}

TEST(SummationDesktop, IntegrationDataOpenOnAFolderShowsTheGraph) {
  if (!test::DesktopToolsAvailable()) GTEST_SKIP() << "no Xvfb, xdotool, xwd or ImageMagick";
  test::TempFolder dir("summation_desktop");
  const std::string reports = dir.path() + "/reports";
  std::filesystem::create_directory(reports);
  for (int d = 1; d <= 3; ++d)
    ASSERT_TRUE(Day(2024, 3, d).WriteTo(reports, SummationReportName(u"ABC123", u"XYZ", 2024, 3, d, 1, 0, 0)));
  test::OwnDesktop desktop;
  const std::string& display = desktop.Display();
  ASSERT_FALSE(display.empty());

  test::DesktopViewer viewer(desktop, dir.path(), {});
  const std::string frame = viewer.Frame();
  EXPECT_FALSE(frame.empty()) << "shown: " << viewer.ShownWindows();
  if (!frame.empty()) {
    // File > Integration Data Open... (the third item).
    Xdo(display, "windowfocus --sync " + frame + " key alt+f");
    std::this_thread::sleep_for(300ms);
    Xdo(display, "key Down Down Return");
    const std::string dialog = test::WaitForWindow(display, "Integration Data open");
    EXPECT_FALSE(dialog.empty()) << "shown: " << viewer.ShownWindows();
    if (!dialog.empty()) {
      EXPECT_TRUE(test::WaitForPaint(display, dialog));
      // The folder field takes the typed folder; OK at (380, 100) with its 80 x 20.
      Xdo(display, "windowfocus --sync " + dialog + " mousemove --window " + dialog + " 283 20 click 1");
      std::this_thread::sleep_for(300ms);
      Xdo(display, "type --delay 5 '" + reports + "'");
      Xdo(display, "key Return");
      std::this_thread::sleep_for(300ms);
      Xdo(display, "mousemove --window " + dialog + " 420 110 click 1");
      EXPECT_TRUE(test::WaitForWindowGone(display, "Integration Data open")) << viewer.ShownWindows();
      ExpectWindowGolden(display, frame, dir.path(), "summation_window", 40, "", "0,73 898,90");
    }
  }
  const test::CommandResult run = viewer.Close();
  EXPECT_EQ(run.status, 0) << run.output;
}

}  // namespace
}  // namespace ost
