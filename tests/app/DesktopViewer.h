// The viewer program on a desktop of a test's own (OwnDesktop.h), driven as a user would: the
// program started with its folders under the test's folder, windows found by their titles,
// xdotool for the keys and the pointer, window grabs (xwd, ImageMagick) against golden images,
// and the close request with the save question answered on the way.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "app/startup/SingleInstance.h"
#include "app/startup/ViewerChannel.h"
#include "tests/app/OwnDesktop.h"
#include "tests/support/ToolRun.h"

namespace ost::test {

inline std::string SourceDir() {
  const char* s = std::getenv("OST_TEST_SOURCE_DIR");
  return s ? s : ".";
}

// The tools every desktop test needs.
inline bool DesktopToolsAvailable() {
  return ToolAvailable("Xvfb") && ToolAvailable("xdotool") && ToolAvailable("xwd") && ToolAvailable("convert");
}

// The visible windows titled exactly `title`, newest last.
inline std::vector<std::string> WindowsTitled(const std::string& display, const std::string& title) {
  const CommandResult r =
      RunCommand("DISPLAY=" + display + " xdotool search --onlyvisible --name '^" + title + "$' 2>/dev/null");
  std::vector<std::string> ids;
  size_t start = 0;
  for (size_t end; (end = r.output.find('\n', start)) != std::string::npos; start = end + 1)
    if (end > start) ids.push_back(r.output.substr(start, end - start));
  return ids;
}

// The first visible window titled exactly `title`, waited for up to `tenths` tenths of a second
// (a sanitizer build takes some seconds); "" when none showed.
inline std::string WaitForWindow(const std::string& display, const std::string& title, int tenths = 300) {
  for (int i = 0; i < tenths; ++i) {
    const std::vector<std::string> ids = WindowsTitled(display, title);
    if (!ids.empty()) return ids.front();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return {};
}

// Whether every window of that title went within `tenths` tenths of a second.
inline bool WaitForWindowGone(const std::string& display, const std::string& title, int tenths = 300) {
  for (int i = 0; i < tenths; ++i) {
    if (WindowsTitled(display, title).empty()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return false;
}

// Whether the window shows more than its background within `tenths` tenths of a second: a
// dialog takes clicks and keys only once it has been built, which its first paint follows.
inline bool WaitForPaint(const std::string& display, const std::string& window, int tenths = 100) {
  for (int i = 0; i < tenths; ++i) {
    const CommandResult colours =
        RunCommand("DISPLAY=" + display + " xwd -silent -id " + window + " 2>/dev/null | convert xwd:- -format %k info: 2>&1");
    if (colours.status == 0 && std::atoi(colours.output.c_str()) > 2) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return false;
}

// xdotool with the arguments on the display; a failure is the test's.
inline void Xdo(const std::string& display, const std::string& arguments) {
  const CommandResult r = RunCommand("DISPLAY=" + display + " xdotool " + arguments + " 2>&1");
  EXPECT_EQ(r.status, 0) << arguments << ": " << r.output;
}

// Ctrl+P in `window`, then in the Print dialog from OK back over Cancel to the output file box,
// `pdf` typed there and OK by Return; waits up to a minute for pdfinfo to read the PDF. Whether
// it did; a dialog that did not show or a PDF that did not come is the test's failure.
inline bool PrintToPdf(const std::string& display, const std::string& window, const std::string& pdf) {
  Xdo(display, "windowfocus --sync " + window + " key ctrl+p");
  const std::string dialog = WaitForWindow(display, "Print");
  EXPECT_FALSE(dialog.empty());
  if (dialog.empty()) return false;
  Xdo(display, "windowfocus --sync " + dialog);
  Xdo(display, "key shift+Tab shift+Tab");
  Xdo(display, "type --delay 10 '" + pdf + "'");
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  Xdo(display, "key Return");
  bool printed = false;
  for (int i = 0; i < 600 && !printed; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    printed = RunCommand("pdfinfo '" + pdf + "' 2>/dev/null").status == 0;
  }
  EXPECT_TRUE(printed) << "no PDF at " << pdf;
  return printed;
}

// The window (or its part `crop`, "WxH+X+Y") grabbed against tests/app/golden/<name>.png, each
// reviewed once; at most `tolerance` pixels may differ by more than 10%. The first paint after
// a change follows it by a moment that a loaded machine or a sanitizer build makes long: the
// grab is taken again for up to 15 s until it matches, and the last one is judged.
// `mask` ("X0,Y0 X1,Y1"), when given, is a rectangle painted over in grab and golden alike: a
// text that differs from run to run (a temporary folder's name). OST_WRITE_GOLDEN writes the
// golden image instead; OST_KEEP_GRABS names a folder that keeps a grab that does not match.
inline void ExpectWindowGolden(const std::string& display, const std::string& window, const std::string& dir,
                               const std::string& name, int tolerance = 40, const std::string& crop = "",
                               const std::string& mask = "") {
  const std::string png = dir + "/" + name + ".png";
  const std::string golden = SourceDir() + "/tests/app/golden/" + name + ".png";
  const bool writeGolden = std::getenv("OST_WRITE_GOLDEN") != nullptr;
  const std::string cropping = (crop.empty() ? "" : " -crop " + crop + " +repage") +
                               (mask.empty() ? "" : " -fill '#808080' -draw 'rectangle " + mask + "'");
  // A window that is just being mapped cannot be grabbed yet: it is grabbed again.
  const auto grab = [&] {
    CommandResult taken;
    for (int retry = 0; retry < 25; ++retry) {
      if (retry > 0) std::this_thread::sleep_for(std::chrono::milliseconds(200));
      taken = RunCommand("DISPLAY=" + display + " xwd -silent -id " + window + " | convert xwd:-" + cropping +
                         " png:'" + (writeGolden ? golden : png) + "' 2>&1");
      if (taken.status == 0) break;
    }
    return taken;
  };
  if (writeGolden) {
    std::this_thread::sleep_for(std::chrono::seconds(2));
    const CommandResult written = grab();
    ASSERT_EQ(written.status, 0) << written.output;
    return;
  }
  double differing = -1;
  for (int attempt = 0; attempt < 75 && !(differing >= 0 && differing <= tolerance); ++attempt) {
    if (attempt > 0) std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const CommandResult taken = grab();
    ASSERT_EQ(taken.status, 0) << taken.output;
    const CommandResult compared = RunCommand("compare -metric AE -fuzz 10% '" + golden + "' '" + png + "' null: 2>&1");
    char* end = nullptr;
    differing = std::strtod(compared.output.c_str(), &end);
    ASSERT_NE(end, compared.output.c_str()) << compared.output;
  }
  EXPECT_LE(differing, tolerance) << name << ": " << differing << " pixels differ from " << golden;
  if (const char* keep = std::getenv("OST_KEEP_GRABS"); keep && differing > tolerance)
    RunCommand("cp '" + png + "' '" + keep + "/'");
}

// The viewer started on the desktop with the files on its command line: its socket, profile and
// folders under `dir` (a folder of the test's own), the pinned fonts, UTC and the C locale.
class DesktopViewer {
 public:
  DesktopViewer(const OwnDesktop& desktop, const std::string& dir, const std::vector<std::string>& files,
                const std::string& moreEnvironment = "")
      : display_(desktop.Display()) {
    std::string why;
    channel_ = OpenChannelFolder(dir, why);
    EXPECT_FALSE(channel_.empty()) << why;
    // Without the accessibility bridge GTK opens no session bus, whose library keeps buffers
    // that the leak checker would report at exit.
    environment_ = "XDG_RUNTIME_DIR='" + dir + "' OSTREVAN_ROOT='" + dir + "/root' NO_AT_BRIDGE=1 DISPLAY=" +
                   display_ + " FONTCONFIG_FILE='" + SourceDir() + "/resources/fonts/fonts.conf' TZ=UTC LANG=C LC_ALL=C " +
                   moreEnvironment + " ";
    pidFile_ = dir + "/viewer.pid";
    run_ = std::thread([this, command = Command(files, true)] {
      result_ = RunCommand(command);
      ended_ = true;
    });
  }
  ~DesktopViewer() {
    if (run_.joinable()) Close();
  }
  DesktopViewer(const DesktopViewer&) = delete;
  DesktopViewer& operator=(const DesktopViewer&) = delete;

  const std::string& Display() const { return display_; }
  // The main window ("Ostrevan"), waited for; "" when it did not show.
  const std::string& Frame() {
    if (frame_.empty()) frame_ = WaitForWindow(display_, "Ostrevan");
    return frame_;
  }
  // The titles of the visible windows, for a failure's message.
  std::string ShownWindows() const {
    return RunCommand("DISPLAY=" + display_ + " xdotool search --onlyvisible --name . getwindowname %@ 2>&1").output;
  }
  // A second start with these files, run to its end.
  CommandResult StartAgain(const std::vector<std::string>& files) const { return RunCommand(Command(files, false)); }

  // Asks the viewer to close, as a second program does, and waits for its end. A document
  // changed since it was saved asks "Save changes to ...?" (Yes and No) on the way: answered
  // Yes (Return on the first button), as a user who keeps the changes would. Answers whether
  // it asked, with the viewer's exit status and output.
  CommandResult Close(bool* askedToSave = nullptr) {
    if (frame_.empty()) {
      const std::vector<std::string> shown = WindowsTitled(display_, "Ostrevan");
      if (!shown.empty()) frame_ = shown.front();
    }
    int32_t answer = 0;
    EXPECT_TRUE(SendChannelMessage(channel_, InstanceName(), {kMsgCloseViewer, 0, 0, {}}, answer));
    bool asked = false;
    for (int i = 0; i < 600 && !ended_; ++i) {
      for (const std::string& id : WindowsTitled(display_, "Ostrevan")) {
        if (id == frame_ || asked) continue;
        asked = true;
        Xdo(display_, "windowfocus --sync " + id + " key Return");
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    // A viewer held by a window the test left open is ended, so that the test program goes on.
    if (!ended_) {
      ADD_FAILURE() << "the viewer did not end; shown: " << ShownWindows();
      RunCommand("kill -KILL $(cat '" + pidFile_ + "') 2>/dev/null");
    }
    run_.join();
    if (askedToSave) *askedToSave = asked;
    return result_;
  }

 private:
  // The shell that runs the viewer becomes the viewer; the first start's notes its process id.
  std::string Command(const std::vector<std::string>& files, bool notePid) const {
    std::string command = (notePid ? "echo $$ > '" + pidFile_ + "'; " : std::string()) + "exec env " + environment_ +
                          "'" OSTREVAN_PROGRAM "'";
    for (const std::string& f : files) command += " '" + f + "'";
    return command + " 2>&1";
  }

  std::string display_;
  std::string channel_;
  std::string environment_;
  std::string frame_;
  std::string pidFile_;
  std::thread run_;
  std::atomic<bool> ended_{false};
  CommandResult result_;
};

}  // namespace ost::test
