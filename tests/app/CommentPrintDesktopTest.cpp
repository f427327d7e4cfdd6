// Comment Print Settings in the running viewer on its own Xvfb: File > Comment Print Settings
// opens the dialog, the first box is ticked and its title typed by keyboard, OK keeps them,
// and Ctrl+P with the print dialog's output file typed prints the sample with that title over
// its comment box (pdftotext reads the page). After the viewer ends, a second start prints the
// same title again: the settings came back from its profile.
#include <gtest/gtest.h>

#include <chrono>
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
    // File > Comment Print Settings(&F)...: the menu by its mnemonic, pressed again until the
    // dialog shows (the keys may come before the frame's first paint).
    std::string dialog;
    for (int i = 0; i < 6 && dialog.empty(); ++i) {
      Xdo(display, "windowfocus --sync " + frame + " key --delay 300 alt+f f");
      dialog = test::WaitForWindow(display, "Comment Print Settings", 30);
    }
    ASSERT_FALSE(dialog.empty()) << "no Comment Print Settings; shown: " << viewer.ShownWindows();
    ASSERT_TRUE(test::WaitForPaint(display, dialog));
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

}  // namespace
}  // namespace ost
