// The viewer on its own Xvfb with a superimposed display of two sample files: the settings file
// (both sources assigned) is written here through the superimposed document, the viewer opens it
// from its command line, the window's grab (the second file's trace across the whole plot from
// the first paint) matches its reviewed golden image, Ctrl+P with the
// print dialog's output file typed writes a PDF that pdfinfo reads, and Window > Control shows
// the display's cursor panel with the cursors' values (its grab against a reviewed golden), whose
// Ctrl+C puts them on the desktop's clipboard. A title given in Comment Print Settings prints
// over its comment box on the superimposed display's page, as on the other page headers.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "model/document/DataDoc.h"
#include "platform/TextCodec.h"
#include "superimposed/DualDoc.h"
#include "tests/app/DesktopViewer.h"
#include "tests/app/sample/SampleFile.h"
#include "tests/support/TempFolder.h"
#include "ui/framework/RootMaster.h"

namespace ost {
namespace {

using namespace std::chrono_literals;
using test::Xdo;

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
  // The cursors at 00:40 and 00:45 of the first file.
  dual.SetCursorA(SPreciseTime{1767225600 + 2400, 0});
  dual.SetCursorB(SPreciseTime{1767225600 + 2700, 0});
  const std::string path = folder + "/both.OVD";
  return dual.SaveSettingsFile(Utf8ToUtf16(path).c_str()) == 1 ? path : std::string();
}

TEST(DualDesktop, TheSuperimposedDisplayOfTwoSourcesShowsAndPrintsToAPdf) {
  if (!test::DesktopToolsAvailable() || !test::ToolAvailable("pdfinfo"))
    GTEST_SKIP() << "no Xvfb, xdotool, xwd, ImageMagick or pdfinfo";
  test::TempFolder dir("dual_desktop");
  const std::string display_file = WriteDisplay(dir.path());
  ASSERT_FALSE(display_file.empty());
  test::OwnDesktop desktop;
  const std::string& display = desktop.Display();
  ASSERT_FALSE(display.empty());
  const std::string pdf = dir.path() + "/dual.pdf";

  // Started with the settings file alone: the main window is mapped (the file's placement, all
  // zero here, is no reason to hide it) and shows the display.
  test::DesktopViewer viewer(desktop, dir.path(), {display_file});
  const std::string frame = viewer.Frame();
  EXPECT_FALSE(frame.empty()) << "shown: " << viewer.ShownWindows();
  if (!frame.empty()) {
    Xdo(display, "windowfocus --sync " + frame);
    Xdo(display, "mousemove --window " + frame + " 1100 650");
    std::this_thread::sleep_for(500ms);
    const std::vector<std::string> mapped = test::WindowsTitled(display, "Ostrevan");
    EXPECT_NE(std::find(mapped.begin(), mapped.end(), frame), mapped.end()) << "shown: " << viewer.ShownWindows();
    test::ExpectWindowGolden(display, frame, dir.path(), "dual_desktop", 40, "900x470+48+118");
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
    // Window > Control: the display's own cursor panel, captioned with both sources, with the
    // cursors' values.
    Xdo(display, "windowfocus --sync " + frame + " key alt+w");
    std::this_thread::sleep_for(300ms);
    // The menu's second item.
    Xdo(display, "mousemove --window " + frame + " 198 51 click 1");
    std::string panel;
    for (int i = 0; i < 100 && panel.empty(); ++i) {
      const test::CommandResult found =
          test::RunCommand("DISPLAY=" + display + " xdotool search --onlyvisible --name '^Control\\[' 2>/dev/null");
      panel = found.output.substr(0, found.output.find('\n'));
      if (panel.empty()) std::this_thread::sleep_for(100ms);
    }
    EXPECT_FALSE(panel.empty()) << "shown: " << viewer.ShownWindows();
    if (!panel.empty()) {
      const std::string title = test::RunCommand("DISPLAY=" + display + " xdotool getwindowname " + panel).output;
      EXPECT_NE(title.find("first.tsd"), std::string::npos) << title;
      EXPECT_NE(title.find("/second.tsd"), std::string::npos) << title;
      // The cursors' data numbers, times and values of both sources, as reviewed.
      test::ExpectWindowGolden(display, panel, dir.path(), "dual_desktop_cursor_panel", 40);
      // Ctrl+C in the panel puts its table on the desktop's clipboard: the cursors' data
      // numbers and their difference, each cell after a TAB.
      if (test::ToolAvailable("xclip")) {
        Xdo(display, "windowfocus --sync " + panel + " key ctrl+c");
        std::string copied;
        for (int i = 0; i < 50 && copied.find("Data No.") == std::string::npos; ++i) {
          std::this_thread::sleep_for(100ms);
          copied = test::RunCommand("DISPLAY=" + display + " timeout 5 xclip -o -selection clipboard 2>/dev/null").output;
        }
        EXPECT_NE(copied.find("\tCursor A\tCursor B\tDifference"), std::string::npos) << copied;
        EXPECT_NE(copied.find("Data No.\t2400\t2700\t300"), std::string::npos) << copied;
      }
    }
  }
  const test::CommandResult run = viewer.Close();
  EXPECT_EQ(run.status, 0) << run.output;
  ASSERT_TRUE(std::filesystem::exists(pdf)) << "no PDF; the viewer said: " << run.output;
  const test::CommandResult info = test::RunCommand("pdfinfo '" + pdf + "' 2>&1");
  EXPECT_NE(info.output.find("Pages:"), std::string::npos) << info.output;
}

// File > Comment Print Settings from the superimposed display's frame: the first box ticked
// and titled by clicks and typing, OK; Ctrl+P prints the display with that title over its
// comment box at the right of the page header (pdftotext reads it beside the header's lines).
TEST(DualDesktop, TheSuperimposedPageHeaderPrintsTheCommentBoxes) {
  if (!test::DesktopToolsAvailable() || !test::ToolAvailable("pdftotext"))
    GTEST_SKIP() << "no Xvfb, xdotool, xwd, ImageMagick or pdftotext";
  test::TempFolder dir("dual_comment_boxes");
  const std::string display_file = WriteDisplay(dir.path());
  ASSERT_FALSE(display_file.empty());
  test::OwnDesktop desktop;
  const std::string& display = desktop.Display();
  ASSERT_FALSE(display.empty());
  const std::string pdf = dir.path() + "/boxes.pdf";
  {
    test::DesktopViewer viewer(desktop, dir.path(), {display_file});
    const std::string frame = viewer.Frame();
    ASSERT_FALSE(frame.empty()) << "shown: " << viewer.ShownWindows();
    // The menu by its mnemonics, again until the dialog shows (the keys may come before the
    // frame's first paint).
    std::string dialog;
    for (int i = 0; i < 6 && dialog.empty(); ++i) {
      Xdo(display, "windowfocus --sync " + frame + " key --delay 300 alt+f f");
      dialog = test::WaitForWindow(display, "Comment Print Settings", 30);
    }
    ASSERT_FALSE(dialog.empty()) << "no Comment Print Settings; shown: " << viewer.ShownWindows();
    ASSERT_TRUE(test::WaitForPaint(display, dialog));
    // The first box, its title, the typing, OK (the Normal font size's places).
    Xdo(display, "windowfocus --sync " + dialog + " mousemove --window " + dialog + " 61 52 click 1");
    Xdo(display, "mousemove --window " + dialog + " 131 54 click 1");
    Xdo(display, "type --delay 30 'Witnessed'");
    Xdo(display, "mousemove --window " + dialog + " 131 361 click 1");
    ASSERT_TRUE(test::WaitForWindowGone(display, "Comment Print Settings")) << "OK left the dialog open";
    Xdo(display, "windowfocus --sync " + frame + " key ctrl+p");
    const std::string print = test::WaitForWindow(display, "Print");
    ASSERT_FALSE(print.empty());
    Xdo(display, "windowfocus --sync " + print);
    // From OK back over Cancel to the output file.
    Xdo(display, "key shift+Tab shift+Tab");
    Xdo(display, "type --delay 10 '" + pdf + "'");
    Xdo(display, "key Return");
    for (int i = 0; i < 300 && !std::filesystem::exists(pdf); ++i) std::this_thread::sleep_for(100ms);
    const test::CommandResult run = viewer.Close();
    EXPECT_EQ(run.status, 0) << run.output;
  }
  ASSERT_TRUE(std::filesystem::exists(pdf));
  const std::string text = test::RunCommand("pdftotext -l 1 '" + pdf + "' - 2>&1").output;
  EXPECT_NE(text.find("Witnessed"), std::string::npos) << text;
  EXPECT_NE(text.find("Waveform1"), std::string::npos) << "the header's own lines print beside the box: " << text;
}

}  // namespace
}  // namespace ost
