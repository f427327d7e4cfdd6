// The sheet window on a desktop: the viewer on its own Xvfb shows the sample, the Sheet button of
// the tool bar opens the sheet window over the graph window (its grab against a reviewed image),
// clicks on a row and on a group's tab reach the sheet (each grab reviewed too), and Ctrl+P prints the sheet through the print dialog to the PDF printer's file.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "app/SingleInstance.h"
#include "tests/app/OwnDesktop.h"
#include "tests/app/sample/SampleFile.h"
#include "tests/support/ToolRun.h"

namespace ost {
namespace {

using namespace std::chrono_literals;

std::string SourceDir() {
  const char* s = std::getenv("OST_TEST_SOURCE_DIR");
  return s ? s : ".";
}

std::string FirstWindow(const std::string& x, const std::string& name) {
  std::string id;
  for (int i = 0; i < 300 && id.empty(); ++i) {
    std::this_thread::sleep_for(100ms);
    id = test::RunCommand(x + "xdotool search --onlyvisible --name '" + name + "' 2>/dev/null | head -1").output;
  }
  return id.substr(0, id.find('\n'));
}

// The window's grab against its golden image, taken again (for up to 15 s) until it matches, as
// the first paint after a change may come late; OST_WRITE_GOLDEN writes the golden image.
void ExpectWindowGolden(const std::string& x, const std::string& window, const std::string& dir,
                        const std::string& name) {
  const std::string png = dir + "/" + name + ".png";
  const std::string golden = SourceDir() + "/tests/app/golden/" + name + ".png";
  const bool writeGolden = std::getenv("OST_WRITE_GOLDEN") != nullptr;
  const auto grab = [&] {
    return test::RunCommand(x + "xwd -silent -id " + window + " | convert xwd:- png:'" + (writeGolden ? golden : png) +
                            "' 2>&1");
  };
  if (writeGolden) {
    std::this_thread::sleep_for(2s);
    const test::CommandResult written = grab();
    ASSERT_EQ(written.status, 0) << written.output;
    return;
  }
  double differing = -1;
  for (int attempt = 0; attempt < 75 && !(differing >= 0 && differing <= 40); ++attempt) {
    if (attempt > 0) std::this_thread::sleep_for(200ms);
    const test::CommandResult taken = grab();
    ASSERT_EQ(taken.status, 0) << taken.output;
    const test::CommandResult compared =
        test::RunCommand("compare -metric AE -fuzz 10% '" + golden + "' '" + png + "' null: 2>&1");
    char* end = nullptr;
    differing = std::strtod(compared.output.c_str(), &end);
    ASSERT_NE(end, compared.output.c_str()) << compared.output;
  }
  EXPECT_LE(differing, 40) << name << ": " << differing << " pixels differ from " << golden;
  if (const char* keep = std::getenv("OST_KEEP_GRABS"); keep && differing > 40)
    std::filesystem::copy_file(png, std::string(keep) + "/" + name + ".png",
                               std::filesystem::copy_options::overwrite_existing);
}

TEST(SheetDesktop, TheSheetButtonOpensTheSheetWindowAndCtrlPPrintsIt) {
  if (!test::ToolAvailable("Xvfb") || !test::ToolAvailable("xdotool")) GTEST_SKIP() << "no Xvfb or xdotool";
  test::OwnDesktop desktop;
  ASSERT_FALSE(desktop.Display().empty());
  test::TempFolder dir("sheet_desktop");
  std::string why;
  const std::string folder = OpenChannelFolder(dir.path(), why);
  ASSERT_FALSE(folder.empty()) << why;
  const std::string sample = dir.path() + "/sample.tsd";
  ASSERT_TRUE(test::WriteFile(sample.c_str(), test::BuildNktFile(test::SampleDisplayFile())));
  const std::string env = "XDG_RUNTIME_DIR='" + dir.path() + "' OSTREVAN_ROOT='" + dir.path() +
                          "/root' NO_AT_BRIDGE=1 DISPLAY=" + desktop.Display() + " FONTCONFIG_FILE='" + SourceDir() +
                          "/resources/fonts/fonts.conf' TZ=UTC LANG=C LC_ALL=C ";
  const std::string x = "DISPLAY=" + desktop.Display() + " ";
  test::CommandResult first;
  std::thread viewer([&] { first = test::RunCommand(env + "'" OSTREVAN_PROGRAM "' '" + sample + "' 2>&1"); });
  const std::string window = FirstWindow(x, "^Ostrevan$");
  EXPECT_FALSE(window.empty());
  if (!window.empty()) {
    // The graph window is up (as the viewer's own desktop test sees it) before the click.
    ExpectWindowGolden(x, window, dir.path(), "viewer_desktop");
    // The Sheet button: the second of the window buttons on the tool bar's first row.
    const test::CommandResult click =
        test::RunCommand(x + "xdotool mousemove --window " + window + " 686 32 click 1 2>&1");
    EXPECT_EQ(click.status, 0) << click.output;
    ExpectWindowGolden(x, window, dir.path(), "viewer_desktop_sheet");
    // The main window keeps its caption: the sheet's title is its child frame's.
    EXPECT_EQ(FirstWindow(x, "^Ostrevan$"), window);

    // The pointer reaches the sheet's root through its window: a click on the fifth row of the
    // time column selects that row, and a click on the second group's tab shows that group.
    const test::CommandResult row =
        test::RunCommand(x + "xdotool mousemove --window " + window + " 160 264 click 1 2>&1");
    EXPECT_EQ(row.status, 0) << row.output;
    ExpectWindowGolden(x, window, dir.path(), "viewer_desktop_sheet_row");
    std::this_thread::sleep_for(600ms);  // past the double-click time
    const test::CommandResult tab =
        test::RunCommand(x + "xdotool mousemove --window " + window + " 108 126 click 1 2>&1");
    EXPECT_EQ(tab.status, 0) << tab.output;
    ExpectWindowGolden(x, window, dir.path(), "viewer_desktop_sheet_tab");

    const std::string pdf = dir.path() + "/sheet.pdf";
    test::RunCommand(x + "xdotool windowfocus --sync " + window + " key ctrl+p 2>&1");
    const std::string print = FirstWindow(x, "^Print$");
    ASSERT_FALSE(print.empty()) << "no print dialog";
    // From OK back over Cancel to the output file, then OK by Return in it.
    test::RunCommand(x + "xdotool windowfocus --sync " + print + " key shift+Tab shift+Tab");
    test::RunCommand(x + "xdotool windowfocus --sync " + print + " type --delay 20 '" + pdf + "'");
    std::this_thread::sleep_for(300ms);
    test::RunCommand(x + "xdotool windowfocus --sync " + print + " key Return");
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
  int32_t answer = 0;
  EXPECT_TRUE(SendChannelMessage(folder, InstanceName(), {kMsgCloseViewer, 0, 0, {}}, answer));
  viewer.join();
  EXPECT_EQ(first.status, 0) << first.output;
}

}  // namespace
}  // namespace ost
