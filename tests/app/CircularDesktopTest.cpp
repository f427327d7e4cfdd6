// The viewer on its own Xvfb, driven with xdotool: Window > Circular opens the sample's circular
// window, whose grab matches its reviewed golden image; a click on the second group's tab shows
// that group (a second golden image); Ctrl+P from it, with the print dialog's
// output file typed, writes a PDF that pdfinfo reads.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "app/SingleInstance.h"
#include "tests/app/OwnDesktop.h"
#include "tests/app/sample/SampleFile.h"
#include "tests/support/TempFolder.h"
#include "tests/support/ToolRun.h"

namespace ost {
namespace {

using namespace std::chrono_literals;

std::string SourceDir() {
  const char* s = std::getenv("OST_TEST_SOURCE_DIR");
  return s ? s : ".";
}

std::string WindowNamed(const std::string& display, const std::string& name) {
  const test::CommandResult r = test::RunCommand("DISPLAY=" + display + " xdotool search --onlyvisible --name '^" +
                                                 name + "$' 2>/dev/null | head -1");
  return r.output.substr(0, r.output.find('\n'));
}

std::string WaitForWindow(const std::string& display, const std::string& name) {
  std::string id;
  // A sanitizer build takes some seconds.
  for (int i = 0; i < 300 && id.empty(); ++i) {
    id = WindowNamed(display, name);
    if (id.empty()) std::this_thread::sleep_for(100ms);
  }
  return id;
}

void Xdo(const std::string& display, const std::string& arguments) {
  const test::CommandResult r = test::RunCommand("DISPLAY=" + display + " xdotool " + arguments + " 2>&1");
  EXPECT_EQ(r.status, 0) << arguments << ": " << r.output;
}

// The part `crop` (WxH+X+Y) of the window grabbed against tests/app/golden/<name>.png, taken again
// for up to 15 s until it matches; OST_WRITE_GOLDEN writes the golden image instead.
void ExpectGrabGolden(const std::string& display, const std::string& id, const std::string& dir,
                      const std::string& name, const std::string& crop) {
  const std::string png = dir + "/" + name + ".png";
  const std::string golden = SourceDir() + "/tests/app/golden/" + name + ".png";
  const bool writeGolden = std::getenv("OST_WRITE_GOLDEN") != nullptr;
  const auto grab = [&] {
    return test::RunCommand("DISPLAY=" + display + " xwd -silent -id " + id + " | convert xwd:- -crop " + crop +
                            " +repage png:'" + (writeGolden ? golden : png) + "' 2>&1");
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
}

TEST(CircularDesktop, TheCircularWindowOpensAndPrintsToAPdf) {
  if (!test::ToolAvailable("Xvfb") || !test::ToolAvailable("xdotool") || !test::ToolAvailable("xwd") ||
      !test::ToolAvailable("pdfinfo"))
    GTEST_SKIP() << "no Xvfb, xdotool, xwd or pdfinfo";
  test::OwnDesktop desktop;
  const std::string display = desktop.Display();
  ASSERT_FALSE(display.empty());
  test::TempFolder dir("circular_desktop");
  std::string why;
  const std::string folder = OpenChannelFolder(dir.path(), why);
  ASSERT_FALSE(folder.empty()) << why;
  const std::string sample = dir.path() + "/sample.tsd";
  ASSERT_TRUE(test::WriteFile(sample.c_str(), test::BuildNktFile(test::SampleDisplayFile())));
  const std::string pdf = dir.path() + "/circular.pdf";
  const std::string env = "XDG_RUNTIME_DIR='" + dir.path() + "' OSTREVAN_ROOT='" + dir.path() +
                          "/root' NO_AT_BRIDGE=1 DISPLAY=" + display + " FONTCONFIG_FILE='" + SourceDir() +
                          "/resources/fonts/fonts.conf' TZ=UTC LANG=C LC_ALL=C ";

  test::CommandResult run;
  std::thread viewer([&] { run = test::RunCommand(env + "'" OSTREVAN_PROGRAM "' '" + sample + "' 2>&1"); });
  const std::string frame = WaitForWindow(display, "Ostrevan");
  EXPECT_FALSE(frame.empty());
  if (!frame.empty()) {
    Xdo(display, "windowfocus --sync " + frame);
    // Window > Circular.
    Xdo(display, "key alt+w");
    std::this_thread::sleep_for(300ms);
    // The menu's third item.
    Xdo(display, "mousemove --window " + frame + " 153 71 click 1");
    // The pointer out of the way of the bars and the chart.
    Xdo(display, "mousemove --window " + frame + " 1100 650");
    std::this_thread::sleep_for(500ms);
    // The circular child frame (the tool bar's states follow the frame's idle passes).
    ExpectGrabGolden(display, frame, dir.path(), "circular_desktop", "900x470+24+95");
    // A click on the second group's tab: the chart moves to that group's page.
    Xdo(display, "mousemove --window " + frame + " 122 126 click 1");
    Xdo(display, "mousemove --window " + frame + " 1100 650");
    ExpectGrabGolden(display, frame, dir.path(), "circular_desktop_second_group", "900x470+24+95");
    // Ctrl+P: the print dialog; its output file, then OK by Return.
    Xdo(display, "key ctrl+p");
    const std::string dialog = WaitForWindow(display, "Print");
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
  int32_t answer = 0;
  EXPECT_TRUE(SendChannelMessage(folder, InstanceName(), {kMsgCloseViewer, 0, 0, {}}, answer));
  viewer.join();
  EXPECT_EQ(run.status, 0) << run.output;
  ASSERT_TRUE(std::filesystem::exists(pdf)) << "no PDF; the viewer said: " << run.output;
  const test::CommandResult info = test::RunCommand("pdfinfo '" + pdf + "' 2>&1");
  EXPECT_NE(info.output.find("Pages:"), std::string::npos) << info.output;
}

}  // namespace
}  // namespace ost
