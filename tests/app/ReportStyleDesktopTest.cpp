// The style commands reach the report windows on a desktop: the viewer on its own Xvfb opens a
// report file, View > Style > Dark (keys, through xdotool) restyles its window against a
// reviewed image, and View > Style > Light brings back exactly the Light window it opened with.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "tests/app/DesktopViewer.h"
#include "tests/support/ReportTextBuilder.h"

namespace ost {
namespace {

using namespace std::chrono_literals;
using test::ExpectWindowGolden;
using test::Xdo;
using F = test::ReportTextBuilder::Fields;

// The hourly report of the report desktop test.
test::ReportTextBuilder HourlyReport() {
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

TEST(ReportStyleDesktop, TheDarkAndLightCommandsRestyleTheReportWindow) {
  if (!test::DesktopToolsAvailable()) GTEST_SKIP() << "no Xvfb, xdotool, xwd or ImageMagick";
  test::OwnDesktop desktop;
  const std::string& display = desktop.Display();
  ASSERT_FALSE(display.empty());
  test::TempFolder dir("report_style_desktop");
  const std::string report = dir.path() + "/R1.tre";
  ASSERT_TRUE(HourlyReport().WriteTo(report));
  test::DesktopViewer viewer(desktop, dir.path(), {report});
  const std::string frame = viewer.Frame();
  EXPECT_FALSE(frame.empty());
  if (!frame.empty()) {
    ExpectWindowGolden(display, frame, dir.path(), "report_style_light");
    // View > Style (the second item, under Channel Name) > Light (first) or Dark (second).
    const auto style = [&](bool dark) {
      Xdo(display, "windowfocus --sync " + frame + " key alt+v");
      std::this_thread::sleep_for(300ms);
      Xdo(display, std::string("key Down Right") + (dark ? " Down" : "") + " Return");
      std::this_thread::sleep_for(300ms);
    };
    style(true);
    ExpectWindowGolden(display, frame, dir.path(), "report_style_dark");
    style(false);
    ExpectWindowGolden(display, frame, dir.path(), "report_style_light");
  }
  const test::CommandResult run = viewer.Close();
  EXPECT_EQ(run.status, 0) << run.output;
}

}  // namespace
}  // namespace ost
