// Print Setup on a desktop: the viewer on its own Xvfb opens a builder-made .ktg file; File >
// Print Setup offers the PDF printer's papers and both orientations; A3 in landscape, chosen by
// the keyboard, is the page size of the PDF that Ctrl+P then writes (pdfinfo).
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/app/DesktopViewer.h"
#include "tests/support/TLogFileBuilder.h"

namespace ost {
namespace {

using test::Xdo;

test::TLogSpec OneTimer() {
  test::TLogSpec spec;
  spec.channels = {test::TLogChannelSpec{1, 1, "degC", "TEMP"}};
  for (int r = 0; r < 4; ++r) {
    test::TLogRecordSpec record;
    record.timerBits = 0x01;
    record.time = test::TLogTimeOf(24, 5, 6, 7, 10 + r, 0);
    record.values = {static_cast<uint16_t>(100 + r)};
    spec.records.push_back(record);
  }
  return spec;
}

TEST(PrintSetupDesktop, ThePaperAndOrientationChosenThereAreThoseOfThePrintedPage) {
  if (!test::DesktopToolsAvailable() || !test::ToolAvailable("pdfinfo"))
    GTEST_SKIP() << "no Xvfb, xdotool, xwd, ImageMagick or pdfinfo";
  test::OwnDesktop desktop;
  const std::string& display = desktop.Display();
  ASSERT_FALSE(display.empty());
  test::TempFolder dir("print_setup_desktop");
  const std::string ktg = dir.path() + "/P1.ktg";
  {
    const std::vector<uint8_t> bytes = test::BuildTLogFile(OneTimer());
    std::ofstream out(ktg, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good());
  }
  test::DesktopViewer viewer(desktop, dir.path(), {ktg});
  const std::string frame = viewer.Frame();
  ASSERT_FALSE(frame.empty()) << viewer.ShownWindows();

  // File > Print Setup...; the focus starts on OK: back over Cancel to the orientation (the
  // right arrow takes Landscape), back again to the paper list (down: A4 to A3), then OK.
  Xdo(display, "windowfocus --sync " + frame + " key --delay 300 alt+f r");
  const std::string setup = test::WaitForWindow(display, "Print Setup");
  ASSERT_FALSE(setup.empty()) << viewer.ShownWindows();
  Xdo(display, "windowfocus --sync " + setup + " key --delay 200 shift+Tab shift+Tab Right shift+Tab Down");
  Xdo(display, "key --delay 200 Tab Tab Tab");
  Xdo(display, "key Return");
  ASSERT_TRUE(test::WaitForWindowGone(display, "Print Setup"));

  const std::string pdf = dir.path() + "/setup.pdf";
  if (test::PrintToPdf(display, frame, pdf)) {
    const std::string info = test::RunCommand("pdfinfo '" + pdf + "' 2>&1").output;
    EXPECT_NE(info.find("1190.55 x 841.89 pts"), std::string::npos) << info;
  }
  const test::CommandResult run = viewer.Close();
  EXPECT_EQ(run.status, 0) << run.output;
}

}  // namespace
}  // namespace ost
