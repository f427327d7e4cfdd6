// The sheet window on a desktop: the viewer on its own Xvfb shows the sample, the Sheet button of
// the tool bar opens the sheet window over the graph window (its grab against a reviewed image),
// clicks on a row and on a group's tab reach the sheet (each grab reviewed too), and Ctrl+P
// prints the sheet through the print dialog to the PDF printer's file.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "tests/app/DesktopViewer.h"
#include "tests/app/sample/SampleFile.h"

namespace ost {
namespace {

using namespace std::chrono_literals;
using test::ExpectWindowGolden;
using test::Xdo;

TEST(SheetDesktop, TheSheetButtonOpensTheSheetWindowAndCtrlPPrintsIt) {
  if (!test::DesktopToolsAvailable()) GTEST_SKIP() << "no Xvfb, xdotool, xwd or ImageMagick";
  test::OwnDesktop desktop;
  const std::string& display = desktop.Display();
  ASSERT_FALSE(display.empty());
  test::TempFolder dir("sheet_desktop");
  const std::string sample = dir.path() + "/sample.tsd";
  ASSERT_TRUE(test::WriteFile(sample.c_str(), test::BuildNktFile(test::SampleDisplayFile())));
  test::DesktopViewer viewer(desktop, dir.path(), {sample});
  const std::string window = viewer.Frame();
  EXPECT_FALSE(window.empty());
  if (!window.empty()) {
    // The graph window is up (as the viewer's own desktop test sees it) before the click.
    ExpectWindowGolden(display, window, dir.path(), "viewer_desktop");
    // The Sheet button: the second of the window buttons on the tool bar's first row.
    Xdo(display, "mousemove --window " + window + " 686 32 click 1");
    ExpectWindowGolden(display, window, dir.path(), "viewer_desktop_sheet");
    // The main window keeps its caption: the sheet's title is its child frame's.
    EXPECT_EQ(test::WaitForWindow(display, "Ostrevan"), window);

    // The pointer reaches the sheet's root through its window: a click on the fifth row of the
    // time column selects that row, and a click on the second group's tab shows that group.
    Xdo(display, "mousemove --window " + window + " 160 264 click 1");
    ExpectWindowGolden(display, window, dir.path(), "viewer_desktop_sheet_row");
    std::this_thread::sleep_for(600ms);  // past the double-click time
    Xdo(display, "mousemove --window " + window + " 108 126 click 1");
    ExpectWindowGolden(display, window, dir.path(), "viewer_desktop_sheet_tab");

    const std::string pdf = dir.path() + "/sheet.pdf";
    Xdo(display, "windowfocus --sync " + window + " key ctrl+p");
    const std::string print = test::WaitForWindow(display, "Print");
    ASSERT_FALSE(print.empty()) << "no print dialog";
    // From OK back over Cancel to the output file, then OK by Return in it.
    Xdo(display, "windowfocus --sync " + print + " key shift+Tab shift+Tab");
    Xdo(display, "windowfocus --sync " + print + " type --delay 20 '" + pdf + "'");
    std::this_thread::sleep_for(300ms);
    Xdo(display, "windowfocus --sync " + print + " key Return");
    bool printed = false;
    for (int i = 0; i < 600 && !printed; ++i) {
      std::this_thread::sleep_for(100ms);
      printed = test::RunCommand("pdfinfo '" + pdf + "' 2>/dev/null").status == 0;
    }
    EXPECT_TRUE(printed) << "no PDF at " << pdf;
    if (printed) {
      const test::CommandResult text = test::RunCommand("pdftotext -l 1 '" + pdf + "' -");
      EXPECT_NE(text.output.find("Absolute Time[No.]"), std::string::npos) << text.output.substr(0, 300);
    }
  }
  // The sheet window and the group shown changed the document: its save question comes.
  bool asked = false;
  const test::CommandResult run = viewer.Close(&asked);
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_TRUE(asked);
}

}  // namespace
}  // namespace ost
