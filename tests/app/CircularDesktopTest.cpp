// The viewer on its own Xvfb, driven with xdotool: Window > Circular opens the sample's circular
// window, whose grab matches its reviewed golden image; a click on the second group's tab shows
// that group (a second golden image); Ctrl+P from it, with the print dialog's output file
// typed, writes a PDF that pdfinfo reads.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "tests/app/DesktopViewer.h"
#include "tests/app/sample/SampleFile.h"

namespace ost {
namespace {

using namespace std::chrono_literals;
using test::ExpectWindowGolden;
using test::Xdo;

TEST(CircularDesktop, TheCircularWindowOpensAndPrintsToAPdf) {
  if (!test::DesktopToolsAvailable() || !test::ToolAvailable("pdfinfo"))
    GTEST_SKIP() << "no Xvfb, xdotool, xwd, ImageMagick or pdfinfo";
  test::OwnDesktop desktop;
  const std::string& display = desktop.Display();
  ASSERT_FALSE(display.empty());
  test::TempFolder dir("circular_desktop");
  const std::string sample = dir.path() + "/sample.tsd";
  ASSERT_TRUE(test::WriteFile(sample.c_str(), test::BuildNktFile(test::SampleDisplayFile())));
  const std::string pdf = dir.path() + "/circular.pdf";

  test::DesktopViewer viewer(desktop, dir.path(), {sample});
  const std::string frame = viewer.Frame();
  EXPECT_FALSE(frame.empty());
  if (!frame.empty()) {
    Xdo(display, "windowfocus --sync " + frame);
    // Window > Circular.
    Xdo(display, "key alt+w");
    std::this_thread::sleep_for(300ms);
    // Its item "Ci&rcular" by its mnemonic.
    Xdo(display, "key r");
    // The pointer out of the way of the bars and the chart.
    Xdo(display, "mousemove --window " + frame + " 1100 650");
    std::this_thread::sleep_for(500ms);
    // The circular child frame (the tool bar's states follow the frame's idle passes).
    ExpectWindowGolden(display, frame, dir.path(), "circular_desktop", 40, "900x470+24+95");
    // A click on the second group's tab: the chart moves to that group's page.
    Xdo(display, "mousemove --window " + frame + " 122 126 click 1");
    Xdo(display, "mousemove --window " + frame + " 1100 650");
    ExpectWindowGolden(display, frame, dir.path(), "circular_desktop_second_group", 40, "900x470+24+95");
    // Ctrl+P: the print dialog; its output file, then OK by Return.
    Xdo(display, "key ctrl+p");
    const std::string dialog = test::WaitForWindow(display, "Print");
    EXPECT_FALSE(dialog.empty());
    if (!dialog.empty()) {
      Xdo(display, "windowfocus --sync " + dialog);
      // From OK back over Cancel to the output file.
      Xdo(display, "key shift+Tab shift+Tab");
      Xdo(display, "type --delay 10 '" + pdf + "'");
      Xdo(display, "key Return");
      for (int i = 0; i < 150 && !std::filesystem::exists(pdf); ++i) std::this_thread::sleep_for(100ms);
      std::this_thread::sleep_for(500ms);
    }
  }
  // The circular window and the group shown changed the document: its save question comes.
  bool asked = false;
  const test::CommandResult run = viewer.Close(&asked);
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_TRUE(asked);
  ASSERT_TRUE(std::filesystem::exists(pdf)) << "no PDF; the viewer said: " << run.output;
  const test::CommandResult info = test::RunCommand("pdfinfo '" + pdf + "' 2>&1");
  EXPECT_NE(info.output.find("Pages:"), std::string::npos) << info.output;
}

}  // namespace
}  // namespace ost
