// The report windows on a desktop: the viewer on its own Xvfb opens a file of each of the seven
// report extensions given on its command line, each in a window of its own (Ctrl+F6 brings each
// up in turn, its grab against a reviewed image); a click on a first column title switches the
// report window's display, a click on a tab the integration window's page; Ctrl+P prints the
// manual-sample window through the print dialog to the PDF printer's file.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "app/startup/SingleInstance.h"
#include "tests/app/OwnDesktop.h"
#include "tests/support/ReportTextBuilder.h"
#include "tests/support/ToolRun.h"

namespace ost {
namespace {

using namespace std::chrono_literals;
using F = test::ReportTextBuilder::Fields;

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

test::ReportTextBuilder ReportText() {
  test::ReportTextBuilder b(u"Report Data", u"Version 3.02.01");
  b.Line({u"Model", u"TQ20"})
      .Line({u"Serial No.", u"S123"})
      .Line({u"File Data", u"Hourly"})
      .Line({u"Math Set", u"Ave", u"Sum"})
      .Line({u"Start Time", u"2024/03/05 00:00:00"})
      .Line({u"Ch", u"CH001", u"CH002"})
      .Line({u"Ch Id", u"I1", u"I2"})
      .Line({u"Tag", u"T1", u"T2"})
      .Line({u"Unit", u"kWh", u"kWh"});
  for (int h = 1; h <= 3; ++h) {
    const std::u16string time = u"2024/03/05 0" + std::u16string(1, char16_t(u'0' + h)) + u":00:00";
    b.Block(u"Hourly", time, u"\t\t", {F{u"Ave", u"1.5", u"2.5"}, F{u"Sum", u"3.5", u"4.5"}});
  }
  return b;
}

test::ReportTextBuilder ManualText() {
  return std::move(test::ReportTextBuilder(u"Manual Sample Data")
                       .Line({u"Model", u"TQ20"})
                       .Line({u"Serial No.", u"S9"})
                       .Line({u"Ch", u"CH001", u"CH002"})
                       .Line({u"Unit", u"degC", u"degC"})
                       .Line({u"2024/01/01 01:00:00", u"12.5", u"7.25"})
                       .Line({u"2024/01/01 02:00:00", u"13.5", u"8.25"}));
}

TEST(ReportDesktop, TheSevenExtensionsOpenInTheirWindowsAndCtrlPPrintsOne) {
  if (!test::ToolAvailable("Xvfb") || !test::ToolAvailable("xdotool")) GTEST_SKIP() << "no Xvfb or xdotool";
  test::OwnDesktop desktop;
  ASSERT_FALSE(desktop.Display().empty());
  test::TempFolder dir("report_desktop");
  std::string why;
  const std::string folder = OpenChannelFolder(dir.path(), why);
  ASSERT_FALSE(folder.empty()) << why;
  const std::string rbi = dir.path() + "/rbi";
  ASSERT_EQ(test::RunCommand("/usr/bin/python3 '" + SourceDir() + "/tests/reports/make_rbi.py' '" + rbi + "'").status,
            0);
  std::filesystem::copy_file(rbi + "/v0_hourly.rbi", dir.path() + "/R3.rbi");
  ASSERT_TRUE(ManualText().WriteTo(dir.path() + "/DATA01.tmn"));
  ASSERT_TRUE(ManualText().WriteTo(dir.path() + "/M2.kam"));
  ASSERT_TRUE(ReportText().WriteTo(dir.path() + "/R1.tre"));
  ASSERT_TRUE(ReportText().WriteTo(dir.path() + "/R2.kar"));
  ASSERT_TRUE(test::ReportTextBuilder(u"Demand Report Data")
                  .Line({u"Model", u"TQ20"})
                  .Line({u"Demand Group Name", u"G1", u"G2"})
                  .Line({u"Unit", u"kW", u"kW"})
                  .Block(u"Free", u"2024/01/01 00:00:00_000", u"s", {F{u"Ave", u"1", u"2"}, F{u"Max", u"3", u"4"}})
                  .WriteTo(dir.path() + "/x.dre"));
  ASSERT_TRUE(test::ReportTextBuilder(u"Integration Report Data")
                  .Line({u"Model", u"TQ20"})
                  .Line({u"Ch", u"CH001", u"CH002", u"CH003"})
                  .Line({u"Tag", u"T1", u"T2", u"T3"})
                  .Line({u"Unit", u"kWh", u"kWh", u"kWh"})
                  .Group(u"First", u"1", {u"CH001", u"CH002"}, {u"4", u"5"})
                  .Group(u"Second group", u"2", {u"CH003"}, {u"6"})
                  .Block(u"Hourly", u"2024/01/01 01:00:00", u"s", {F{u"Sum", u"1", u"2", u"3"}})
                  .WriteTo(dir.path() + "/t.tri"));
  // The order of the command line; the last opened is the active window.
  const std::vector<std::string> files = {"R1.tre", "R2.kar", "R3.rbi", "x.dre", "M2.kam", "t.tri", "DATA01.tmn"};
  std::string arguments;
  for (const std::string& f : files) arguments += " '" + dir.path() + "/" + f + "'";
  const std::string env = "XDG_RUNTIME_DIR='" + dir.path() + "' OSTREVAN_ROOT='" + dir.path() +
                          "/root' NO_AT_BRIDGE=1 DISPLAY=" + desktop.Display() + " FONTCONFIG_FILE='" + SourceDir() +
                          "/resources/fonts/fonts.conf' TZ=UTC LANG=C LC_ALL=C ";
  const std::string x = "DISPLAY=" + desktop.Display() + " ";
  test::CommandResult first;
  std::thread viewer([&] { first = test::RunCommand(env + "'" OSTREVAN_PROGRAM "'" + arguments + " 2>&1"); });
  const std::string window = FirstWindow(x, "^Ostrevan$");
  EXPECT_FALSE(window.empty());
  if (!window.empty()) {
    ExpectWindowGolden(x, window, dir.path(), "viewer_report_tmn");
    // Ctrl+F6 brings the bottom window up: the files in their order.
    const char* names[] = {"tre", "kar", "rbi", "dre", "kam", "tri"};
    for (const std::string name : names) {
      test::RunCommand(x + "xdotool windowfocus --sync " + window + " key ctrl+F6 2>&1");
      ExpectWindowGolden(x, window, dir.path(), "viewer_report_" + name);
      if (name != "tre") continue;
      // The report window: a click on its first column's title switches to the horizontal
      // display.
      const test::CommandResult title =
          test::RunCommand(x + "xdotool mousemove --window " + window + " 48 182 click 1 2>&1");
      EXPECT_EQ(title.status, 0) << title.output;
      ExpectWindowGolden(x, window, dir.path(), "viewer_report_tre_horizontal");
      std::this_thread::sleep_for(600ms);  // past the double-click time
    }
    // The integration window is up: a click on the second group's tab shows its page.
    const test::CommandResult tab =
        test::RunCommand(x + "xdotool mousemove --window " + window + " 240 269 click 1 2>&1");
    EXPECT_EQ(tab.status, 0) << tab.output;
    ExpectWindowGolden(x, window, dir.path(), "viewer_report_tri_tab");
    // The manual-sample window (.tmn) comes up again: Ctrl+P prints it.
    test::RunCommand(x + "xdotool windowfocus --sync " + window + " key ctrl+F6 2>&1");
    const std::string pdf = dir.path() + "/manual.pdf";
    test::RunCommand(x + "xdotool windowfocus --sync " + window + " key ctrl+p 2>&1");
    const std::string print = FirstWindow(x, "^Print$");
    ASSERT_FALSE(print.empty()) << "no print dialog";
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
      const std::string text = test::RunCommand("pdftotext -layout '" + pdf + "' -").output;
      EXPECT_NE(text.find("Manual Sample File[DATA01.tmn]"), std::string::npos) << text.substr(0, 400);
      EXPECT_NE(text.find("1/1"), std::string::npos) << text.substr(0, 400);
      EXPECT_NE(text.find("12.5"), std::string::npos) << text.substr(0, 400);
    }
  }
  int32_t answer = 0;
  EXPECT_TRUE(SendChannelMessage(folder, InstanceName(), {kMsgCloseViewer, 0, 0, {}}, answer));
  viewer.join();
  EXPECT_EQ(first.status, 0) << first.output;
}

}  // namespace
}  // namespace ost
