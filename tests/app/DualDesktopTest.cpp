// The viewer on its own Xvfb with a superimposed display of two sample files: the settings file
// (both sources assigned) is written here through the superimposed document, the viewer opens it
// from its command line, the window's grab matches its reviewed golden image, and Ctrl+P with
// the print dialog's output file typed writes a PDF that pdfinfo reads.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "app/SingleInstance.h"
#include "app/ViewerChannel.h"
#include "model/document/DataDoc.h"
#include "platform/TextCodec.h"
#include "superimposed/DualDoc.h"
#include "tests/app/OwnDesktop.h"
#include "tests/app/sample/SampleFile.h"
#include "tests/support/TempFolder.h"
#include "tests/support/ToolRun.h"
#include "ui/framework/RootMaster.h"

namespace ost {
namespace {

using namespace std::chrono_literals;

std::string SourceDir() {
  const char* s = std::getenv("OST_TEST_SOURCE_DIR");
  return s ? s : ".";
}

std::string WaitForWindow(const std::string& display, const std::string& name) {
  std::string id;
  for (int i = 0; i < 300 && id.empty(); ++i) {
    const test::CommandResult r = test::RunCommand("DISPLAY=" + display + " xdotool search --onlyvisible --name '^" +
                                                   name + "$' 2>/dev/null | head -1");
    id = r.output.substr(0, r.output.find('\n'));
    if (id.empty()) std::this_thread::sleep_for(100ms);
  }
  return id;
}

void Xdo(const std::string& display, const std::string& arguments) {
  const test::CommandResult r = test::RunCommand("DISPLAY=" + display + " xdotool " + arguments + " 2>&1");
  EXPECT_EQ(r.status, 0) << arguments << ": " << r.output;
}

// The part `crop` of the window against tests/app/golden/<name>.png, taken again for up to 15 s
// until it matches; OST_WRITE_GOLDEN writes the golden image instead.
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

// Two sample files and the superimposed display's settings file naming both, group 0 of each.
std::string WriteDisplay(const std::string& folder) {
  const std::string first = folder + "/first.tsd", second = folder + "/second.tsd";
  test::NktFileSpec later = test::SampleDisplayFile();
  later.data.firstTime.seconds += 1800;
  later.data.lastTime.seconds += 1800;
  if (!test::WriteFile(first.c_str(), test::BuildNktFile(test::SampleDisplayFile())) ||
      !test::WriteFile(second.c_str(), test::BuildNktFile(later)))
    return {};
  CGRootMaster master;
  auto* a = new CGDataDoc(&master, 0);
  auto* b = new CGDataDoc(&master, 0);
  a->NewDocument();
  b->NewDocument();
  if (a->LoadDocument(Utf8ToUtf16(first).c_str()) != 1 || b->LoadDocument(Utf8ToUtf16(second).c_str()) != 1) return {};
  CGDualDoc dual(&master, 0, nullptr);
  dual.SetSources(dual.MakeSource(a, 0), dual.MakeSource(b, 0));
  const std::string path = folder + "/both.OVD";
  return dual.SaveSettingsFile(Utf8ToUtf16(path).c_str()) == 1 ? path : std::string();
}

TEST(DualDesktop, TheSuperimposedDisplayOfTwoSourcesShowsAndPrintsToAPdf) {
  if (!test::ToolAvailable("Xvfb") || !test::ToolAvailable("xdotool") || !test::ToolAvailable("xwd") ||
      !test::ToolAvailable("pdfinfo"))
    GTEST_SKIP() << "no Xvfb, xdotool, xwd or pdfinfo";
  test::TempFolder dir("dual_desktop");
  const std::string display_file = WriteDisplay(dir.path());
  ASSERT_FALSE(display_file.empty());
  test::OwnDesktop desktop;
  const std::string display = desktop.Display();
  ASSERT_FALSE(display.empty());
  std::string why;
  const std::string folder = OpenChannelFolder(dir.path(), why);
  ASSERT_FALSE(folder.empty()) << why;
  const std::string pdf = dir.path() + "/dual.pdf";
  const std::string env = "XDG_RUNTIME_DIR='" + dir.path() + "' OSTREVAN_ROOT='" + dir.path() +
                          "/root' NO_AT_BRIDGE=1 DISPLAY=" + display + " FONTCONFIG_FILE='" + SourceDir() +
                          "/resources/fonts/fonts.conf' TZ=UTC LANG=C LC_ALL=C ";

  test::CommandResult run;
  std::thread viewer([&] { run = test::RunCommand(env + "'" OSTREVAN_PROGRAM "' '" + display_file + "' 2>&1"); });
  const std::string frame = WaitForWindow(display, "Ostrevan");
  EXPECT_FALSE(frame.empty());
  if (!frame.empty()) {
    Xdo(display, "windowfocus --sync " + frame);
    Xdo(display, "mousemove --window " + frame + " 1100 650");
    std::this_thread::sleep_for(500ms);
    ExpectGrabGolden(display, frame, dir.path(), "dual_desktop", "900x470+48+118");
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
