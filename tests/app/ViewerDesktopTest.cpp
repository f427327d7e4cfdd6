// The viewer on a desktop: its own Xvfb, the window found with xdotool, a second start that
// ends without a new window, and a close request that ends the first; clicks on a group tab and
// into the list window; File > Open through the chooser, the About box from the About button,
// and Ctrl+P to the PDF printer.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "app/SingleInstance.h"
#include "tests/app/OwnDesktop.h"
#include "tests/app/sample/SampleFile.h"
#include "tests/support/ToolRun.h"

namespace ost {
namespace {

using namespace std::chrono_literals;

int ViewerWindows(const std::string& display) {
  const test::CommandResult r =
      test::RunCommand("DISPLAY=" + display + " xdotool search --onlyvisible --name '^Ostrevan$' 2>/dev/null");
  int lines = 0;
  for (char c : r.output) lines += c == '\n';
  return lines;
}

std::string SourceDir() {
  const char* s = std::getenv("OST_TEST_SOURCE_DIR");
  return s ? s : ".";
}

// The viewer's window grabbed from the X server (xwd, converted by ImageMagick) against its
// golden image, reviewed once; OST_WRITE_GOLDEN writes the golden image instead. The first paint
// follows the window's mapping by a moment that a loaded machine or a sanitizer build makes
// long: the grab is taken again, for up to 15 s, until it matches; the last one is judged.
void ExpectWindowGolden(const std::string& display, const std::string& dir, const std::string& name) {
  const auto find = [&] {
    const std::string found =
        test::RunCommand("DISPLAY=" + display + " xdotool search --onlyvisible --name '^Ostrevan$' 2>/dev/null | head -1")
            .output;
    return found.substr(0, found.find('\n'));
  };
  std::string id = find();
  ASSERT_FALSE(id.empty());
  const std::string png = dir + "/" + name + ".png";
  const std::string golden = SourceDir() + "/tests/app/golden/" + name + ".png";
  const bool writeGolden = std::getenv("OST_WRITE_GOLDEN") != nullptr;
  // A window found just before it went (the chooser closing, a window being mapped) cannot be
  // grabbed: the window is then looked for again.
  const auto grab = [&] {
    test::CommandResult taken;
    for (int retry = 0; retry < 25; ++retry) {
      if (retry > 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        id = find();
      }
      taken = test::RunCommand("DISPLAY=" + display + " xwd -silent -id " + id + " | convert xwd:- png:'" +
                               (writeGolden ? golden : png) + "' 2>&1");
      if (taken.status == 0) break;
    }
    return taken;
  };
  if (writeGolden) {
    std::this_thread::sleep_for(std::chrono::seconds(2));
    const test::CommandResult written = grab();
    ASSERT_EQ(written.status, 0) << written.output;
    return;
  }
  double differing = -1;
  for (int attempt = 0; attempt < 75 && !(differing >= 0 && differing <= 40); ++attempt) {
    if (attempt > 0) std::this_thread::sleep_for(std::chrono::milliseconds(200));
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

// The alarm list's "Channel" header in the list window that the List button opens.
constexpr int kListHeaderX = 122, kListHeaderY = 149;

TEST(ViewerDesktop, TheSampleShowsInOneWindowThatASecondStartDoesNotAddTo) {
  if (!test::ToolAvailable("Xvfb") || !test::ToolAvailable("xdotool")) GTEST_SKIP() << "no Xvfb or xdotool";
  test::OwnDesktop desktop;
  ASSERT_FALSE(desktop.Display().empty());
  test::TempFolder dir("viewer_desktop");
  std::string why;
  const std::string folder = OpenChannelFolder(dir.path(), why);
  ASSERT_FALSE(folder.empty()) << why;
  const std::string sample = dir.path() + "/sample.tsd";
  ASSERT_TRUE(test::WriteFile(sample.c_str(), test::BuildNktFile(test::SampleDisplayFile())));
  // Without the accessibility bridge GTK opens no session bus, whose library keeps buffers
  // that the leak checker would report at exit.
  const std::string env = "XDG_RUNTIME_DIR='" + dir.path() + "' OSTREVAN_ROOT='" + dir.path() +
                          "/root' NO_AT_BRIDGE=1 DISPLAY=" + desktop.Display() + " FONTCONFIG_FILE='" + SourceDir() +
                          "/resources/fonts/fonts.conf' TZ=UTC LANG=C LC_ALL=C ";

  test::CommandResult first;
  std::thread viewer([&] { first = test::RunCommand(env + "'" OSTREVAN_PROGRAM "' '" + sample + "' 2>&1"); });
  int shown = 0;
  // A sanitizer build takes some seconds to show it.
  for (int i = 0; i < 300 && shown == 0; ++i) {
    std::this_thread::sleep_for(100ms);
    shown = ViewerWindows(desktop.Display());
  }
  EXPECT_EQ(shown, 1);
  if (shown == 1) {
    ExpectWindowGolden(desktop.Display(), dir.path(), "viewer_desktop");
    // A click on the second group's tab ("Pumps", left of the graph's tab row) shows that group.
    const test::CommandResult id = test::RunCommand(
        "DISPLAY=" + desktop.Display() + " xdotool search --onlyvisible --name '^Ostrevan$' 2>/dev/null | head -1");
    const std::string window = id.output.substr(0, id.output.find('\n'));
    const test::CommandResult click = test::RunCommand("DISPLAY=" + desktop.Display() + " xdotool mousemove --window " +
                                                       window + " 85 102 click 1 2>&1");
    EXPECT_EQ(click.status, 0) << click.output;
    ExpectWindowGolden(desktop.Display(), dir.path(), "viewer_desktop_second_group");
    // The List button opens the list window over the graph window; a click on the alarm list's
    // "Channel" header sorts the alarms by their channels ("ALL" first).
    const std::string x = "DISPLAY=" + desktop.Display() + " xdotool mousemove --window " + window + " ";
    EXPECT_EQ(test::RunCommand(x + "732 32 click 1 2>&1").status, 0);
    ExpectWindowGolden(desktop.Display(), dir.path(), "viewer_desktop_list");
    const std::string header = std::to_string(kListHeaderX) + " " + std::to_string(kListHeaderY);
    EXPECT_EQ(test::RunCommand(x + header + " click 1 2>&1").status, 0);
    ExpectWindowGolden(desktop.Display(), dir.path(), "viewer_desktop_list_sorted");
  }
  const test::CommandResult second = test::RunCommand(env + "'" OSTREVAN_PROGRAM "' '" + sample + "' 2>&1");
  EXPECT_EQ(second.status, 0) << second.output;
  EXPECT_EQ(ViewerWindows(desktop.Display()), 1) << "no new window";

  int32_t answer = 0;
  EXPECT_TRUE(SendChannelMessage(folder, InstanceName(), {kMsgCloseViewer, 0, 0, {}}, answer));
  viewer.join();
  EXPECT_EQ(first.status, 0) << first.output;
  EXPECT_EQ(ViewerWindows(desktop.Display()), 0);
  if (shown != 1) ADD_FAILURE() << "the viewer said: " << first.output << " on " << desktop.Display();
}

TEST(ViewerDesktop, FileOpenThroughTheChooserOpensTheTypedFile) {
  if (!test::ToolAvailable("Xvfb") || !test::ToolAvailable("xdotool")) GTEST_SKIP() << "no Xvfb or xdotool";
  test::OwnDesktop desktop;
  ASSERT_FALSE(desktop.Display().empty());
  test::TempFolder dir("viewer_open");
  std::string why;
  const std::string folder = OpenChannelFolder(dir.path(), why);
  ASSERT_FALSE(folder.empty()) << why;
  const std::string sample = dir.path() + "/sample.tsd";
  ASSERT_TRUE(test::WriteFile(sample.c_str(), test::BuildNktFile(test::SampleDisplayFile())));
  const std::string env = "XDG_RUNTIME_DIR='" + dir.path() + "' OSTREVAN_ROOT='" + dir.path() +
                          "/root' NO_AT_BRIDGE=1 DISPLAY=" + desktop.Display() + " FONTCONFIG_FILE='" + SourceDir() +
                          "/resources/fonts/fonts.conf' TZ=UTC LANG=C LC_ALL=C "
                          // The file chooser leaves GTK's caches allocated through GLib: under the
                          // sanitizers the viewer takes whole allocation stacks, so that the leak
                          // check sees the GTK frame its suppressions name.
                          "ASAN_OPTIONS=\"${ASAN_OPTIONS}:fast_unwind_on_malloc=0\" ";
  test::CommandResult first;
  std::thread viewer([&] { first = test::RunCommand(env + "'" OSTREVAN_PROGRAM "' 2>&1"); });
  int shown = 0;
  for (int i = 0; i < 300 && shown == 0; ++i) {
    std::this_thread::sleep_for(100ms);
    shown = ViewerWindows(desktop.Display());
  }
  EXPECT_EQ(shown, 1);
  if (shown == 1) {
    const std::string x = "DISPLAY=" + desktop.Display() + " ";
    test::RunCommand(x + "xdotool search --onlyvisible --name '^Ostrevan$' windowfocus --sync key ctrl+o 2>&1");
    std::string chooser;
    for (int i = 0; i < 300 && chooser.empty(); ++i) {
      std::this_thread::sleep_for(100ms);
      chooser = test::RunCommand(x + "xdotool search --onlyvisible --name '^Open$' 2>/dev/null | head -1").output;
    }
    ASSERT_FALSE(chooser.empty()) << "no Open dialog";
    chooser = chooser.substr(0, chooser.find('\n'));
    // The chooser takes typing only once it has set itself up, which under the sanitizers
    // follows its mapping by a while: the path is typed again while the chooser stays open.
    const auto chooserOpen = [&] {
      return !test::RunCommand(x + "xdotool search --onlyvisible --name '^Open$' 2>/dev/null").output.empty();
    };
    std::this_thread::sleep_for(1s);
    for (int attempt = 0; attempt < 3 && chooserOpen(); ++attempt) {
      test::RunCommand(x + "xdotool windowfocus --sync " + chooser + " key ctrl+l ctrl+a type --delay 30 '" + sample + "'");
      std::this_thread::sleep_for(500ms);
      test::RunCommand(x + "xdotool windowfocus --sync " + chooser + " key Return");
      for (int i = 0; i < 100 && chooserOpen(); ++i) std::this_thread::sleep_for(100ms);
    }
    // The window then shows the sample as a start with the file does.
    ExpectWindowGolden(desktop.Display(), dir.path(), "viewer_desktop");
  }
  int32_t answer = 0;
  EXPECT_TRUE(SendChannelMessage(folder, InstanceName(), {kMsgCloseViewer, 0, 0, {}}, answer));
  viewer.join();
  EXPECT_EQ(first.status, 0) << first.output;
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
  if (!test::ToolAvailable("Xvfb") || !test::ToolAvailable("xdotool")) GTEST_SKIP() << "no Xvfb or xdotool";
  ASSERT_TRUE(test::ToolAvailable("pdfinfo") && test::ToolAvailable("pdftoppm"));
  test::OwnDesktop desktop;
  ASSERT_FALSE(desktop.Display().empty());
  test::TempFolder dir("viewer_print");
  std::string why;
  const std::string folder = OpenChannelFolder(dir.path(), why);
  ASSERT_FALSE(folder.empty()) << why;
  const std::string sample = dir.path() + "/sample.tsd";
  ASSERT_TRUE(test::WriteFile(sample.c_str(), test::BuildNktFile(test::SampleDisplayFile())));
  const std::string env = "XDG_RUNTIME_DIR='" + dir.path() + "' OSTREVAN_ROOT='" + dir.path() +
                          "/root' NO_AT_BRIDGE=1 DISPLAY=" + desktop.Display() + " FONTCONFIG_FILE='" + SourceDir() +
                          "/resources/fonts/fonts.conf' TZ=UTC LANG=C LC_ALL=C ";
  test::CommandResult first;
  std::thread viewer([&] { first = test::RunCommand(env + "'" OSTREVAN_PROGRAM "' '" + sample + "' 2>&1"); });
  int shown = 0;
  for (int i = 0; i < 300 && shown == 0; ++i) {
    std::this_thread::sleep_for(100ms);
    shown = ViewerWindows(desktop.Display());
  }
  EXPECT_EQ(shown, 1);
  const std::string pdf = dir.path() + "/graph.pdf";
  if (shown == 1) {
    const std::string x = "DISPLAY=" + desktop.Display() + " ";
    std::string dialog;
    // The first paint makes the graph root; the key is pressed again until the dialog is up.
    for (int i = 0; i < 300 && dialog.empty(); ++i) {
      if (i % 100 == 0)
        test::RunCommand(x + "xdotool search --onlyvisible --name '^Ostrevan$' windowfocus --sync key ctrl+p 2>&1");
      std::this_thread::sleep_for(100ms);
      dialog = test::RunCommand(x + "xdotool search --onlyvisible --name '^Print$' 2>/dev/null | head -1").output;
    }
    ASSERT_FALSE(dialog.empty()) << "no Print dialog";
    dialog = dialog.substr(0, dialog.find('\n'));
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
  int32_t answer = 0;
  EXPECT_TRUE(SendChannelMessage(folder, InstanceName(), {kMsgCloseViewer, 0, 0, {}}, answer));
  viewer.join();
  EXPECT_EQ(first.status, 0) << first.output;
}

// The About button at the end of the tool bar opens the About box over the window; Escape
// closes it and the viewer goes on.
TEST(ViewerDesktop, TheAboutButtonShowsTheAboutBox) {
  if (!test::ToolAvailable("Xvfb") || !test::ToolAvailable("xdotool")) GTEST_SKIP() << "no Xvfb or xdotool";
  test::OwnDesktop desktop;
  ASSERT_FALSE(desktop.Display().empty());
  test::TempFolder dir("viewer_about");
  std::string why;
  const std::string folder = OpenChannelFolder(dir.path(), why);
  ASSERT_FALSE(folder.empty()) << why;
  const std::string env = "XDG_RUNTIME_DIR='" + dir.path() + "' OSTREVAN_ROOT='" + dir.path() +
                          "/root' NO_AT_BRIDGE=1 DISPLAY=" + desktop.Display() + " FONTCONFIG_FILE='" + SourceDir() +
                          "/resources/fonts/fonts.conf' TZ=UTC LANG=C LC_ALL=C ";
  test::CommandResult first;
  std::thread viewer([&] { first = test::RunCommand(env + "'" OSTREVAN_PROGRAM "' 2>&1"); });
  int shown = 0;
  for (int i = 0; i < 300 && shown == 0; ++i) {
    std::this_thread::sleep_for(100ms);
    shown = ViewerWindows(desktop.Display());
  }
  EXPECT_EQ(shown, 1);
  if (shown == 1) {
    const std::string x = "DISPLAY=" + desktop.Display() + " ";
    std::string about;
    // The button's first press may come before the tool bar's first paint: pressed again until
    // the box shows.
    for (int i = 0; i < 60 && about.empty(); ++i) {
      if (i % 10 == 0)
        test::RunCommand(x + "xdotool search --onlyvisible --name '^Ostrevan$' windowfocus --sync mousemove --window %1 " +
                         "1080 32 click 1 2>&1");
      std::this_thread::sleep_for(100ms);
      about = test::RunCommand(x + "xdotool search --onlyvisible --name '^About$' 2>/dev/null | head -1").output;
    }
    ASSERT_FALSE(about.empty()) << "no About box";
    about = about.substr(0, about.find('\n'));
    // Its grab against tests/app/golden/about_desktop.png, taken again until the first paint is
    // there (OST_WRITE_GOLDEN writes it).
    const std::string png = dir.path() + "/about_desktop.png";
    const std::string golden = SourceDir() + "/tests/app/golden/about_desktop.png";
    const bool writeGolden = std::getenv("OST_WRITE_GOLDEN") != nullptr;
    if (writeGolden) std::this_thread::sleep_for(2s);
    double differing = -1;
    for (int attempt = 0; attempt < 75 && !(differing >= 0 && differing <= 20); ++attempt) {
      if (attempt > 0) std::this_thread::sleep_for(200ms);
      const test::CommandResult taken = test::RunCommand(x + "xwd -silent -id " + about + " | convert xwd:- png:'" +
                                                         (writeGolden ? golden : png) + "' 2>&1");
      ASSERT_EQ(taken.status, 0) << taken.output;
      if (writeGolden) break;
      const test::CommandResult compared =
          test::RunCommand("compare -metric AE -fuzz 10% '" + golden + "' '" + png + "' null: 2>&1");
      char* end = nullptr;
      differing = std::strtod(compared.output.c_str(), &end);
      ASSERT_NE(end, compared.output.c_str()) << compared.output;
    }
    if (!writeGolden) EXPECT_LE(differing, 20) << differing << " pixels differ from " << golden;
    test::RunCommand(x + "xdotool windowfocus --sync " + about + " key Escape");
    std::string still = about;
    for (int i = 0; i < 100 && !still.empty(); ++i) {
      std::this_thread::sleep_for(100ms);
      still = test::RunCommand(x + "xdotool search --onlyvisible --name '^About$' 2>/dev/null | head -1").output;
    }
    EXPECT_TRUE(still.empty()) << "the About box stays";
  }
  int32_t answer = 0;
  EXPECT_TRUE(SendChannelMessage(folder, InstanceName(), {kMsgCloseViewer, 0, 0, {}}, answer));
  viewer.join();
  EXPECT_EQ(first.status, 0) << first.output;
}

}  // namespace
}  // namespace ost
