// The older recorders' windows on a desktop: the viewer on its own Xvfb opens a manual-sample
// file and a report file of each of the four report extensions given on its command line, each
// in a window of its own (Ctrl+F6 brings each up in turn, its grab against a reviewed image);
// Ctrl+P prints the report window shown through the print dialog to the PDF printer's file,
// judged by pdftotext.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/app/DesktopViewer.h"
#include "tests/support/KtCommaFileBuilder.h"

namespace ost {
namespace {

using test::ExpectWindowGolden;
using test::KtCommaFileBuilder;
using test::Xdo;
using Row = KtCommaFileBuilder::Row;

KtCommaFileBuilder ReportFile(std::u16string_view title) {
  KtCommaFileBuilder b;
  b.ReportHeader(title, u"2024/03/05", u"00:00:00", u"S0001", u"Boiler")
      .Channels({u"TAG1", u"TAG2"}, {u"degC", u"%"})
      .Record(u"2024/03/05", u"01:00:00", {u"E", u""},
              {Row{u"AVE", {u"1.5", u"2"}}, Row{u"MAX", {u"3", u"4"}}, Row{u"MIN", {u"0.5", u"1"}},
               Row{u"INST", {u"1.25", u"3"}}})
      .Record(u"2024/03/05", u"02:00:00", {u"", u"OB"},
              {Row{u"AVE", {u"7", u"6"}}, Row{u"MAX", {u"9", u"8"}}, Row{u"MIN", {u"5", u"4"}},
               Row{u"INST", {u"6", u"5"}}});
  return b;
}

TEST(KtReportDesktop, TheManualSampleAndFourReportKindsOpenInTheirWindowsAndCtrlPPrintsOne) {
  if (!test::DesktopToolsAvailable() || !test::ToolAvailable("pdftotext"))
    GTEST_SKIP() << "no Xvfb, xdotool, xwd, ImageMagick or pdftotext";
  test::OwnDesktop desktop;
  const std::string& display = desktop.Display();
  ASSERT_FALSE(display.empty());
  test::TempFolder dir("kt_desktop");
  KtCommaFileBuilder manual;
  manual.ManualHeader(u"Line 1", u"S0001", u"Boiler")
      .Block({u"TAG1", u"TAG2"}, {u"degC", u"%"})
      .Sample(u"2024/03/05", u"10:00:00", {u"12.5", u"40"})
      .Sample(u"2024/03/05", u"10:05:00", {u"13.5", u"41"})
      .EndBlock()
      .Block({u"PRESS"}, {u"kPa"})
      .Sample(u"2024/03/06", u"08:00:00", {u"101.3"});
  ASSERT_TRUE(manual.WriteTo(dir.path() + "/L1.kmn"));
  ASSERT_TRUE(ReportFile(u"Hourly Report").WriteTo(dir.path() + "/H1.khr"));
  ASSERT_TRUE(ReportFile(u"Daily Report").WriteTo(dir.path() + "/D1.kdr"));
  ASSERT_TRUE(ReportFile(u"Weekly Report").WriteTo(dir.path() + "/W1.kwr"));
  ASSERT_TRUE(ReportFile(u"Monthly Report").WriteTo(dir.path() + "/M1.kmr"));
  // The order of the command line; the last opened is the active window.
  const std::vector<std::string> names = {"kmn", "khr", "kdr", "kwr", "kmr"};
  const std::vector<std::string> files = {dir.path() + "/L1.kmn", dir.path() + "/H1.khr", dir.path() + "/D1.kdr",
                                          dir.path() + "/W1.kwr", dir.path() + "/M1.kmr"};
  const std::string pdf = dir.path() + "/weekly.pdf";

  test::DesktopViewer viewer(desktop, dir.path(), files);
  const std::string frame = viewer.Frame();
  EXPECT_FALSE(frame.empty());
  if (!frame.empty()) {
    Xdo(display, "mousemove --window " + frame + " 1100 650");
    ExpectWindowGolden(display, frame, dir.path(), "viewer_kt_kmr");
    // Ctrl+F6 brings the bottom window up: the files in their order.
    for (size_t i = 0; i + 1 < names.size(); ++i) {
      Xdo(display, "windowfocus --sync " + frame + " key ctrl+F6");
      ExpectWindowGolden(display, frame, dir.path(), "viewer_kt_" + names[i]);
    }
    // The weekly report is up: Ctrl+P, the print dialog's output file, then OK by Return.
    if (test::PrintToPdf(display, frame, pdf)) {
      const std::string text = test::RunCommand("pdftotext -layout '" + pdf + "' -").output;
      EXPECT_NE(text.find("Weekly Report [ W1.kwr ]"), std::string::npos) << text.substr(0, 400);
      EXPECT_NE(text.find("1/1"), std::string::npos) << text.substr(0, 400);
      EXPECT_NE(text.find("1.25"), std::string::npos) << text.substr(0, 400);
    }
  }
  const test::CommandResult run = viewer.Close();
  EXPECT_EQ(run.status, 0) << run.output;
}

}  // namespace
}  // namespace ost
