// Comment Print Settings in the running viewer on its own Xvfb: File > Comment Print Settings
// opens the dialog, the first box is ticked and its title typed by keyboard, OK keeps them,
// and Ctrl+P with the print dialog's output file typed prints the sample with that title over
// its comment box (pdftotext reads the page). After the viewer ends, a second start prints the
// same title again: the settings came back from its profile. In the Large font size (View > Font
// Size > Large) the dialog is laid out twice as large and still lies whole on the screen; two
// titles, the second and the size reached from the first by Tab, print on the page. A grab of the dialog in
// each size matches its reviewed golden image. By the keyboard alone, Tab reaches the first
// check box, Space ticks it, Tab goes on to OK and Enter keeps the tick.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>

#include "tests/app/DesktopViewer.h"
#include "tests/app/sample/SampleFile.h"

namespace ost {
namespace {

using namespace std::chrono_literals;
using test::Xdo;

// Ctrl+P on the frame, the output file typed into the print dialog: true when the PDF came.
bool PrintToPdf(const std::string& display, const std::string& frame, const std::string& pdf) {
  Xdo(display, "windowfocus --sync " + frame + " key ctrl+p");
  const std::string dialog = test::WaitForWindow(display, "Print");
  if (dialog.empty()) return false;
  Xdo(display, "windowfocus --sync " + dialog);
  // From OK back over Cancel to the output file.
  Xdo(display, "key shift+Tab shift+Tab");
  Xdo(display, "type --delay 10 '" + pdf + "'");
  Xdo(display, "key Return");
  for (int i = 0; i < 300 && !std::filesystem::exists(pdf); ++i) std::this_thread::sleep_for(100ms);
  // The file is whole once the dialog's job has ended and the size stays.
  std::uintmax_t size = 0;
  for (int i = 0; i < 100; ++i) {
    std::this_thread::sleep_for(100ms);
    std::error_code error;
    const std::uintmax_t now = std::filesystem::file_size(pdf, error);
    if (!error && now > 0 && now == size) break;
    size = error ? 0 : now;
  }
  return std::filesystem::exists(pdf);
}

// File > Comment Print Settings(&F)...: the menu by its mnemonic, pressed again until the dialog
// shows (the keys may come before the frame's first paint). The dialog once painted, or "".
std::string OpenCommentPrint(const std::string& display, const std::string& frame) {
  std::string dialog;
  for (int i = 0; i < 6 && dialog.empty(); ++i) {
    Xdo(display, "windowfocus --sync " + frame + " key --delay 300 alt+f f");
    dialog = test::WaitForWindow(display, "Comment Print Settings", 30);
  }
  if (!dialog.empty() && !test::WaitForPaint(display, dialog)) return "";
  return dialog;
}

// The window's position and size on the screen: x, y, width, height; all 0 when unknown.
std::array<int, 4> Geometry(const std::string& display, const std::string& window) {
  const std::string shell =
      test::RunCommand("DISPLAY=" + display + " xdotool getwindowgeometry --shell " + window + " 2>&1").output;
  std::array<int, 4> g{0, 0, 0, 0};
  const char* keys[] = {"X=", "Y=", "WIDTH=", "HEIGHT="};
  for (int k = 0; k < 4; ++k) {
    const size_t at = shell.find(keys[k]);
    if (at != std::string::npos) g[k] = std::atoi(shell.c_str() + at + std::strlen(keys[k]));
  }
  return g;
}

TEST(CommentPrintDesktop, ATitleTypedAndTickedPrintsAndComesBackAfterARestart) {
  if (!test::DesktopToolsAvailable() || !test::ToolAvailable("pdftotext"))
    GTEST_SKIP() << "no Xvfb, xdotool, xwd, ImageMagick or pdftotext";
  test::OwnDesktop desktop;
  const std::string& display = desktop.Display();
  ASSERT_FALSE(display.empty());
  test::TempFolder dir("comment_print_desktop");
  const std::string sample = dir.path() + "/sample.tsd";
  ASSERT_TRUE(test::WriteFile(sample.c_str(), test::BuildNktFile(test::SampleDisplayFile())));
  const std::string first = dir.path() + "/first.pdf", second = dir.path() + "/second.pdf";
  {
    test::DesktopViewer viewer(desktop, dir.path(), {sample});
    const std::string frame = viewer.Frame();
    ASSERT_FALSE(frame.empty()) << "shown: " << viewer.ShownWindows();
    const std::string dialog = OpenCommentPrint(display, frame);
    ASSERT_FALSE(dialog.empty()) << "no Comment Print Settings; shown: " << viewer.ShownWindows();
    test::ExpectWindowGolden(display, dialog, dir.path(), "comment_print_normal");
    // A click ticks the first box and enables its title, a click into the title and the typing
    // fill it, and OK keeps them.
    Xdo(display, "windowfocus --sync " + dialog + " mousemove --window " + dialog + " 61 52 click 1");
    Xdo(display, "mousemove --window " + dialog + " 131 54 click 1");
    Xdo(display, "type --delay 30 'Inspected'");
    Xdo(display, "mousemove --window " + dialog + " 131 361 click 1");
    EXPECT_TRUE(test::WaitForWindowGone(display, "Comment Print Settings")) << "OK left the dialog open";
    EXPECT_TRUE(PrintToPdf(display, frame, first));
    const test::CommandResult run = viewer.Close();
    EXPECT_EQ(run.status, 0) << run.output;
  }
  ASSERT_TRUE(std::filesystem::exists(first));
  const std::string text = test::RunCommand("pdftotext -l 1 '" + first + "' - 2>&1").output;
  EXPECT_NE(text.find("Inspected"), std::string::npos) << text;

  // Started again: the title is printed from the settings the first run saved.
  {
    test::DesktopViewer viewer(desktop, dir.path(), {sample});
    const std::string frame = viewer.Frame();
    ASSERT_FALSE(frame.empty()) << "shown: " << viewer.ShownWindows();
    EXPECT_TRUE(PrintToPdf(display, frame, second));
    const test::CommandResult run = viewer.Close();
    EXPECT_EQ(run.status, 0) << run.output;
  }
  ASSERT_TRUE(std::filesystem::exists(second));
  const std::string again = test::RunCommand("pdftotext -l 1 '" + second + "' - 2>&1").output;
  EXPECT_NE(again.find("Inspected"), std::string::npos) << again;
}


// The Large font size chosen on the View menu: the dialog opens twice the Normal size, whole on
// the 1280 x 800 screen, every control inside it (the grab). Two boxes ticked by clicks, the
// first title typed, Tab from it into the second title and on into the size (the unticked
// titles are skipped), the spin clicked, and OK: both titles print over the comment boxes and
// the size is stored.
TEST(CommentPrintDesktop, InTheLargeFontSizeTheDialogFitsAndTabMovesThroughTitlesAndSize) {
  if (!test::DesktopToolsAvailable() || !test::ToolAvailable("pdftotext"))
    GTEST_SKIP() << "no Xvfb, xdotool, xwd, ImageMagick or pdftotext";
  test::OwnDesktop desktop;
  const std::string& display = desktop.Display();
  ASSERT_FALSE(display.empty());
  test::TempFolder dir("comment_print_large");
  const std::string sample = dir.path() + "/sample.tsd";
  ASSERT_TRUE(test::WriteFile(sample.c_str(), test::BuildNktFile(test::SampleDisplayFile())));
  const std::string pdf = dir.path() + "/large.pdf";
  {
    test::DesktopViewer viewer(desktop, dir.path(), {sample});
    const std::string frame = viewer.Frame();
    ASSERT_FALSE(frame.empty()) << "shown: " << viewer.ShownWindows();
    // View > Font Size(&2) > &Large, then the dialog; a dialog still in the Normal size means
    // the menu keys came too early: the dialog is closed and both are tried again.
    std::string dialog;
    std::array<int, 4> at{0, 0, 0, 0};
    for (int i = 0; i < 6; ++i) {
      Xdo(display, "windowfocus --sync " + frame + " key --delay 300 alt+v 2 l");
      dialog = OpenCommentPrint(display, frame);
      ASSERT_FALSE(dialog.empty()) << "no Comment Print Settings; shown: " << viewer.ShownWindows();
      at = Geometry(display, dialog);
      if (at[3] > 600) break;
      Xdo(display, "windowfocus --sync " + dialog + " key Escape");
      ASSERT_TRUE(test::WaitForWindowGone(display, "Comment Print Settings"));
    }
    EXPECT_GT(at[3], 600) << "the dialog kept the Normal size";
    EXPECT_GE(at[0], 0);
    EXPECT_GE(at[1], 0);
    EXPECT_LE(at[0] + at[2], 1280);
    EXPECT_LE(at[1] + at[3], 800);
    test::ExpectWindowGolden(display, dialog, dir.path(), "comment_print_large");
    Xdo(display, "windowfocus --sync " + dialog + " mousemove --window " + dialog + " 122 104 click 1");
    Xdo(display, "mousemove --window " + dialog + " 122 156 click 1");
    Xdo(display, "mousemove --window " + dialog + " 262 108 click 1");
    Xdo(display, "type --delay 30 'Inspected'");
    // Tab over the second check box into its title.
    Xdo(display, "key --delay 100 Tab Tab");
    Xdo(display, "type --delay 30 'Approved'");
    // Tab on: over the other eight boxes, past their unticked titles, into the size, all of it
    // replaced by 20; a click on the spin's upper half makes it 21.
    Xdo(display, "key --delay 100 Tab Tab Tab Tab Tab Tab Tab Tab Tab ctrl+a");
    Xdo(display, "type --delay 30 '20'");
    Xdo(display, "mousemove --window " + dialog + " 560 145 click 1");
    Xdo(display, "mousemove --window " + dialog + " 262 722 click 1");
    EXPECT_TRUE(test::WaitForWindowGone(display, "Comment Print Settings")) << "OK left the dialog open";
    EXPECT_TRUE(PrintToPdf(display, frame, pdf));
    const test::CommandResult run = viewer.Close();
    EXPECT_EQ(run.status, 0) << run.output;
  }
  ASSERT_TRUE(std::filesystem::exists(pdf));
  const std::string text = test::RunCommand("pdftotext -l 1 '" + pdf + "' - 2>&1").output;
  EXPECT_NE(text.find("Inspected"), std::string::npos) << text;
  EXPECT_NE(text.find("Approved"), std::string::npos) << text;
  // The size the keyboard and the spin set is the one stored in the profile.
  const std::string stored = test::RunCommand("grep -r -a -h SealFiledSize '" + dir.path() + "/root' 2>&1").output;
  EXPECT_NE(stored.find("dword:00000015"), std::string::npos) << stored;
}

// The keyboard alone: Tab gives the first check box the focus and Space ticks it (its dotted
// mark and the tick in the grab against its reviewed golden); Tab goes on over its title, the
// nine other boxes (their titles unticked, so skipped), the size and its two spin buttons to OK
// (the mark on OK in the second grab), and Enter there keeps the tick in the profile.
TEST(CommentPrintDesktop, TabSpaceAndEnterTickABoxAndKeepIt) {
  if (!test::DesktopToolsAvailable()) GTEST_SKIP() << "no Xvfb, xdotool, xwd or ImageMagick";
  test::OwnDesktop desktop;
  const std::string& display = desktop.Display();
  ASSERT_FALSE(display.empty());
  test::TempFolder dir("comment_print_keys");
  const std::string sample = dir.path() + "/sample.tsd";
  ASSERT_TRUE(test::WriteFile(sample.c_str(), test::BuildNktFile(test::SampleDisplayFile())));
  {
    test::DesktopViewer viewer(desktop, dir.path(), {sample});
    const std::string frame = viewer.Frame();
    ASSERT_FALSE(frame.empty()) << "shown: " << viewer.ShownWindows();
    const std::string dialog = OpenCommentPrint(display, frame);
    ASSERT_FALSE(dialog.empty()) << "no Comment Print Settings; shown: " << viewer.ShownWindows();
    Xdo(display, "windowfocus --sync " + dialog + " key --delay 100 Tab space");
    test::ExpectWindowGolden(display, dialog, dir.path(), "comment_print_focus_box");
    Xdo(display, "key --delay 100 Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab");
    test::ExpectWindowGolden(display, dialog, dir.path(), "comment_print_focus_ok");
    Xdo(display, "key Return");
    EXPECT_TRUE(test::WaitForWindowGone(display, "Comment Print Settings")) << "Enter left the dialog open";
    const test::CommandResult run = viewer.Close();
    EXPECT_EQ(run.status, 0) << run.output;
  }
  const std::string stored = test::RunCommand("grep -r -a -h SealCheck '" + dir.path() + "/root' 2>&1").output;
  EXPECT_NE(stored.find("\"SealCheck01\"=dword:00000001"), std::string::npos) << stored;
  EXPECT_NE(stored.find("\"SealCheck02\"=dword:00000000"), std::string::npos) << stored;
}

}  // namespace
}  // namespace ost
