// The viewer on a desktop: its own Xvfb, the window found with xdotool, a second start that
// ends without a new window, and a close request that ends the first (the save question that a
// changed document asks on the way answered); clicks on a group tab and into the list window;
// File > Open through the chooser, the About box from the About button, Ctrl+P to the PDF
// printer, and View > Language from the installed language pack.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "tests/app/DesktopViewer.h"
#include "tests/app/sample/SampleFile.h"

namespace ost {
namespace {

using namespace std::chrono_literals;
using test::DesktopViewer;
using test::ExpectWindowGolden;
using test::WindowsTitled;

// The sample display file written into the test's folder.
std::string WriteSample(const test::TempFolder& dir) {
  const std::string sample = dir.path() + "/sample.tsd";
  EXPECT_TRUE(test::WriteFile(sample.c_str(), test::BuildNktFile(test::SampleDisplayFile())));
  return sample;
}

// The alarm list's "Channel" header in the list window that the List button opens.
constexpr int kListHeaderX = 122, kListHeaderY = 149;

TEST(ViewerDesktop, TheSampleShowsInOneWindowThatASecondStartDoesNotAddTo) {
  if (!test::DesktopToolsAvailable()) GTEST_SKIP() << "no Xvfb, xdotool, xwd or ImageMagick";
  test::OwnDesktop desktop;
  ASSERT_FALSE(desktop.Display().empty());
  test::TempFolder dir("viewer_desktop");
  const std::string sample = WriteSample(dir);
  DesktopViewer viewer(desktop, dir.path(), {sample});
  const std::string window = viewer.Frame();
  const std::string& display = desktop.Display();
  EXPECT_FALSE(window.empty());
  if (!window.empty()) {
    EXPECT_EQ(WindowsTitled(display, "Ostrevan").size(), 1u);
    ExpectWindowGolden(display, window, dir.path(), "viewer_desktop");
    // A click on the second group's tab ("Pumps", left of the graph's tab row) shows that group.
    test::Xdo(display, "mousemove --window " + window + " 85 102 click 1");
    ExpectWindowGolden(display, window, dir.path(), "viewer_desktop_second_group");
    // The List button opens the list window over the graph window; a click on the alarm list's
    // "Channel" header sorts the alarms by their channels ("ALL" first).
    test::Xdo(display, "mousemove --window " + window + " 732 32 click 1");
    ExpectWindowGolden(display, window, dir.path(), "viewer_desktop_list");
    test::Xdo(display, "mousemove --window " + window + " " + std::to_string(kListHeaderX) + " " +
                           std::to_string(kListHeaderY) + " click 1");
    ExpectWindowGolden(display, window, dir.path(), "viewer_desktop_list_sorted");
  }
  const test::CommandResult second = viewer.StartAgain({sample});
  EXPECT_EQ(second.status, 0) << second.output;
  EXPECT_EQ(WindowsTitled(display, "Ostrevan").size(), 1u) << "no new window";

  // The group shown and the list window opened changed the document: its save question comes.
  bool asked = false;
  const test::CommandResult first = viewer.Close(&asked);
  EXPECT_EQ(first.status, 0) << first.output;
  EXPECT_TRUE(asked);
  EXPECT_TRUE(WindowsTitled(display, "Ostrevan").empty());
  if (window.empty()) ADD_FAILURE() << "the viewer said: " << first.output << " on " << display;
}

TEST(ViewerDesktop, FileOpenThroughTheChooserOpensTheTypedFile) {
  if (!test::DesktopToolsAvailable()) GTEST_SKIP() << "no Xvfb, xdotool, xwd or ImageMagick";
  test::OwnDesktop desktop;
  ASSERT_FALSE(desktop.Display().empty());
  test::TempFolder dir("viewer_open");
  const std::string sample = WriteSample(dir);
  // The file chooser leaves GTK's caches allocated through GLib: under the sanitizers the viewer
  // takes whole allocation stacks, so that the leak check sees the GTK frame its suppressions
  // name.
  DesktopViewer viewer(desktop, dir.path(), {}, "ASAN_OPTIONS=\"${ASAN_OPTIONS}:fast_unwind_on_malloc=0\"");
  const std::string window = viewer.Frame();
  EXPECT_FALSE(window.empty());
  if (!window.empty()) {
    const std::string x = "DISPLAY=" + desktop.Display() + " ";
    test::RunCommand(x + "xdotool windowfocus --sync " + window + " key ctrl+o 2>&1");
    const std::string chooser = test::WaitForWindow(desktop.Display(), "Open");
    ASSERT_FALSE(chooser.empty()) << "no Open dialog";
    // The chooser takes typing only once it has set itself up, which under the sanitizers
    // follows its mapping by a while: the path is typed again while the chooser stays open.
    const auto chooserOpen = [&] { return !WindowsTitled(desktop.Display(), "Open").empty(); };
    std::this_thread::sleep_for(1s);
    // The chooser is modal: a second Ctrl+O on the main window opens no second one.
    test::RunCommand(x + "xdotool windowfocus --sync " + window + " key ctrl+o 2>&1");
    std::this_thread::sleep_for(1s);
    EXPECT_EQ(WindowsTitled(desktop.Display(), "Open").size(), 1u) << "a second chooser beside the first";
    for (int attempt = 0; attempt < 3 && chooserOpen(); ++attempt) {
      test::RunCommand(x + "xdotool windowfocus --sync " + chooser + " key ctrl+l ctrl+a type --delay 30 '" + sample + "'");
      std::this_thread::sleep_for(500ms);
      test::RunCommand(x + "xdotool windowfocus --sync " + chooser + " key Return");
      for (int i = 0; i < 100 && chooserOpen(); ++i) std::this_thread::sleep_for(100ms);
    }
    EXPECT_FALSE(chooserOpen()) << "the typed path never reached the chooser";
    // The window then shows the sample as a start with the file does.
    ExpectWindowGolden(desktop.Display(), window, dir.path(), "viewer_desktop");
  }
  bool asked = false;
  const test::CommandResult first = viewer.Close(&asked);
  EXPECT_EQ(first.status, 0) << first.output;
  EXPECT_FALSE(asked) << "nothing changed";
}

// A window opened is a change of the document's windows: File > Exit after the List button
// asks to save (Cancel keeps the viewer), where the same exit without it asked nothing above.
TEST(ViewerDesktop, FileExitAfterOpeningTheListWindowAsksToSave) {
  if (!test::DesktopToolsAvailable()) GTEST_SKIP() << "no Xvfb, xdotool, xwd or ImageMagick";
  test::OwnDesktop desktop;
  ASSERT_FALSE(desktop.Display().empty());
  test::TempFolder dir("viewer_exit_question");
  const std::string sample = WriteSample(dir);
  DesktopViewer viewer(desktop, dir.path(), {sample});
  const std::string window = viewer.Frame();
  const std::string& display = desktop.Display();
  ASSERT_FALSE(window.empty()) << "shown: " << viewer.ShownWindows();
  // The question's caption is the product's name, as the main window's: a second such window.
  const auto question = [&] {
    for (const std::string& id : WindowsTitled(display, "Ostrevan"))
      if (id != window) return id;
    return std::string();
  };
  test::Xdo(display, "mousemove --window " + window + " 732 32 click 1");
  test::Xdo(display, "windowfocus --sync " + window + " key --delay 300 alt+f x");
  std::string asked;
  for (int i = 0; i < 300 && asked.empty(); ++i) {
    asked = question();
    if (asked.empty()) std::this_thread::sleep_for(100ms);
  }
  EXPECT_FALSE(asked.empty()) << "no save question; shown: " << viewer.ShownWindows();
  if (!asked.empty()) {
    // Escape answers Cancel: the question goes and the viewer stays.
    test::Xdo(display, "windowfocus --sync " + asked + " key Escape");
    for (int i = 0; i < 300 && !question().empty(); ++i) std::this_thread::sleep_for(100ms);
    EXPECT_TRUE(question().empty());
    const std::vector<std::string> mapped = WindowsTitled(display, "Ostrevan");
    EXPECT_NE(std::find(mapped.begin(), mapped.end(), window), mapped.end()) << "Cancel closed the viewer";
  }
  bool again = false;
  const test::CommandResult run = viewer.Close(&again);
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_TRUE(again) << "the list window no longer counted as a change";
}

// Pixels of a binary PPM (P6, 8 bits) whose channels differ by more than 60: drawn colours.
int ColouredPixelsOfPpm(const std::string& path) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return -1;
  int w = 0, h = 0, max = 0;
  const bool header = std::fscanf(f, "P6 %d %d %d", &w, &h, &max) == 3 && std::fgetc(f) != EOF;
  int coloured = header && w > 0 && h > 0 && max == 255 ? 0 : -1;
  unsigned char p[3];
  while (coloured >= 0 && std::fread(p, 1, 3, f) == 3)
    if (std::max({p[0], p[1], p[2]}) - std::min({p[0], p[1], p[2]}) > 60) ++coloured;
  std::fclose(f);
  return coloured;
}

// Ctrl+P on the sample's graph window opens the print dialog; the PDF printer with a typed
// output file writes pages that carry the group's curves.
TEST(ViewerDesktop, CtrlPPrintsTheGraphToThePdfPrinter) {
  if (!test::DesktopToolsAvailable()) GTEST_SKIP() << "no Xvfb, xdotool, xwd or ImageMagick";
  ASSERT_TRUE(test::ToolAvailable("pdfinfo") && test::ToolAvailable("pdftoppm"));
  test::OwnDesktop desktop;
  ASSERT_FALSE(desktop.Display().empty());
  test::TempFolder dir("viewer_print");
  const std::string sample = WriteSample(dir);
  DesktopViewer viewer(desktop, dir.path(), {sample});
  const std::string window = viewer.Frame();
  EXPECT_FALSE(window.empty());
  const std::string pdf = dir.path() + "/graph.pdf";
  if (!window.empty()) {
    const std::string x = "DISPLAY=" + desktop.Display() + " ";
    std::string dialog;
    // The first paint makes the graph root; the key is pressed again until the dialog is up.
    for (int i = 0; i < 3 && dialog.empty(); ++i) {
      test::RunCommand(x + "xdotool windowfocus --sync " + window + " key ctrl+p 2>&1");
      dialog = test::WaitForWindow(desktop.Display(), "Print", 100);
    }
    ASSERT_FALSE(dialog.empty()) << "no Print dialog";
    // The dialog puts the focus on OK once it is shown.
    std::this_thread::sleep_for(500ms);
    // From OK the output file box is two steps back (past Cancel).
    test::RunCommand(x + "xdotool windowfocus --sync " + dialog + " key shift+Tab shift+Tab");
    test::RunCommand(x + "xdotool windowfocus --sync " + dialog + " type --delay 20 '" + pdf + "'");
    std::this_thread::sleep_for(300ms);
    test::RunCommand(x + "xdotool windowfocus --sync " + dialog + " key Return");
    std::string info;
    for (int i = 0; i < 300 && info.find("Pages:") == std::string::npos; ++i) {
      std::this_thread::sleep_for(100ms);
      info = test::RunCommand("pdfinfo '" + pdf + "' 2>&1").output;
    }
    EXPECT_NE(info.find("Pages:"), std::string::npos) << info;
    const std::string ppm = dir.path() + "/graph_page";
    test::RunCommand("pdftoppm -r 50 -f 1 -l 1 -singlefile '" + pdf + "' '" + ppm + "'");
    EXPECT_GT(ColouredPixelsOfPpm(ppm + ".ppm"), 200) << "the page shows the curves";
  }
  // Printing walks the document through its groups, which marks it changed: the save question
  // comes on the way out.
  const test::CommandResult first = viewer.Close();
  EXPECT_EQ(first.status, 0) << first.output;
}

// The About button at the end of the tool bar opens the About box over the window; Escape
// closes it and the viewer goes on.
TEST(ViewerDesktop, TheAboutButtonShowsTheAboutBox) {
  if (!test::DesktopToolsAvailable()) GTEST_SKIP() << "no Xvfb, xdotool, xwd or ImageMagick";
  test::OwnDesktop desktop;
  ASSERT_FALSE(desktop.Display().empty());
  test::TempFolder dir("viewer_about");
  DesktopViewer viewer(desktop, dir.path(), {});
  const std::string window = viewer.Frame();
  EXPECT_FALSE(window.empty());
  if (!window.empty()) {
    const std::string x = "DISPLAY=" + desktop.Display() + " ";
    std::string about;
    // The button's first press may come before the tool bar's first paint: pressed again until
    // the box shows.
    for (int i = 0; i < 6 && about.empty(); ++i) {
      test::RunCommand(x + "xdotool windowfocus --sync " + window + " mousemove --window " + window +
                       " 1080 32 click 1 2>&1");
      about = test::WaitForWindow(desktop.Display(), "About", 10);
    }
    ASSERT_FALSE(about.empty()) << "no About box";
    ExpectWindowGolden(desktop.Display(), about, dir.path(), "about_desktop", 20);
    test::RunCommand(x + "xdotool windowfocus --sync " + about + " key Escape");
    EXPECT_TRUE(test::WaitForWindowGone(desktop.Display(), "About", 100)) << "the About box stays";
  }
  const test::CommandResult first = viewer.Close();
  EXPECT_EQ(first.status, 0) << first.output;
}

// The pointer resting on the tool bar's Open button: the status bar says what the command does
// at once, and its tip shows under the pointer once the delay has passed (both grabbed, the tip
// being a window of its own over the frame).
TEST(ViewerDesktop, RestingOnAToolButtonShowsItsPromptAndItsTip) {
  if (!test::DesktopToolsAvailable()) GTEST_SKIP() << "no Xvfb, xdotool, xwd or ImageMagick";
  test::OwnDesktop desktop;
  ASSERT_FALSE(desktop.Display().empty());
  test::TempFolder dir("viewer_tool_tip");
  DesktopViewer viewer(desktop, dir.path(), {});
  const std::string window = viewer.Frame();
  EXPECT_FALSE(window.empty());
  if (!window.empty()) {
    // Away and back onto the button, so that a pointer already resting there when the tool bar
    // first painted counts as a new arrival.
    test::Xdo(desktop.Display(), "windowfocus --sync " + window + " mousemove --window " + window + " 600 400");
    test::Xdo(desktop.Display(), "mousemove --window " + window + " 17 33");
    ExpectWindowGolden(desktop.Display(), window, dir.path(), "tool_tip_open_prompt", 20, "400x22+0+698");
    // The tip is a window of its own: grabbed from the screen, at the frame's place on it.
    const test::CommandResult root = test::RunCommand(
        "DISPLAY=" + desktop.Display() + " xwininfo -root | sed -n 's/.*Window id: \\(0x[0-9a-f]*\\).*/\\1/p'");
    const test::CommandResult place = test::RunCommand("DISPLAY=" + desktop.Display() + " xwininfo -id " + window +
                                                       " | sed -n 's/.*Absolute upper-left [XY]: *//p'");
    ASSERT_EQ(root.status, 0) << root.output;
    ASSERT_EQ(place.status, 0) << place.output;
    int left = 0, top = 0;
    ASSERT_EQ(std::sscanf(place.output.c_str(), "%d %d", &left, &top), 2) << place.output;
    const std::string screen = root.output.substr(0, root.output.find_first_of(" \n"));
    ExpectWindowGolden(desktop.Display(), screen, dir.path(), "tool_tip_open_tip", 20,
                       "160x70+" + std::to_string(left) + "+" + std::to_string(top + 20));
    // The pointer away: the tip goes (it bears the program's name, and the close below takes
    // any other window of that name for its save question).
    test::Xdo(desktop.Display(), "mousemove --window " + window + " 600 400");
    bool tipGone = false;
    for (int i = 0; i < 100 && !tipGone; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      tipGone = test::WindowsTitled(desktop.Display(), "Ostrevan").size() <= 1;
    }
    EXPECT_TRUE(tipGone) << "the tip stays once the pointer has left: " << viewer.ShownWindows();
  }
  const test::CommandResult closed = viewer.Close();
  EXPECT_EQ(closed.status, 0) << closed.output;
}

// View > Language lists the languages of the pack installed beside the program: English, the
// built-in one, checked; choosing it closes the menu and the viewer goes on in English.
TEST(ViewerDesktop, ViewLanguageListsEnglishFromThePack) {
  if (!test::DesktopToolsAvailable()) GTEST_SKIP() << "no Xvfb, xdotool, xwd or ImageMagick";
  test::OwnDesktop desktop;
  ASSERT_FALSE(desktop.Display().empty());
  test::TempFolder dir("viewer_language");
  DesktopViewer viewer(desktop, dir.path(), {});
  const std::string window = viewer.Frame();
  EXPECT_FALSE(window.empty());
  if (!window.empty()) {
    const std::string& display = desktop.Display();
    // Alt+V opens View, Q its Language popup.
    test::Xdo(display, "windowfocus --sync " + window + " key alt+v");
    test::Xdo(display, "windowfocus --sync " + window + " key q");
    ExpectWindowGolden(display, window, dir.path(), "language_menu_desktop");
    test::Xdo(display, "windowfocus --sync " + window + " key Down Return");
    ExpectWindowGolden(display, window, dir.path(), "language_chosen_desktop");
  }
  const test::CommandResult first = viewer.Close();
  EXPECT_EQ(first.status, 0) << first.output;
}

}  // namespace
}  // namespace ost
