// The viewer on a desktop: its own Xvfb, the window found with xdotool, a second start that
// ends without a new window, and a close request that ends the first.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <thread>

#include "app/SingleInstance.h"
#include "tests/app/sample/SampleFile.h"
#include "tests/support/ToolRun.h"

namespace ost {
namespace {

using namespace std::chrono_literals;

// An Xvfb of the test's own, on a display number well away from the usual ones (a low number may
// name a stale socket of some other server on a shared machine): the first free one tried.
class OwnDesktop {
 public:
  OwnDesktop() {
    for (int attempt = 0; attempt < 20 && display_.empty(); ++attempt) {
      const int number = 300 + (int(getpid()) * 7 + attempt * 31) % 600;
      Start(number);
    }
  }
  ~OwnDesktop() { Stop(); }
  const std::string& Display() const { return display_; }

 private:
  void Start(int number) {
    int fds[2];
    if (pipe(fds) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      close(fds[0]);
      const std::string fd = std::to_string(fds[1]);
      const std::string name = ":" + std::to_string(number);
      const int null = open("/dev/null", O_WRONLY);
      dup2(null, 2);
      execlp("Xvfb", "Xvfb", name.c_str(), "-displayfd", fd.c_str(), "-screen", "0", "1280x800x24", "-nolisten", "tcp",
             static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    char buffer[16] = {};
    const ssize_t n = read(fds[0], buffer, sizeof buffer - 1);
    close(fds[0]);
    if (n > 0 && std::atoi(buffer) == number) {
      // Ready only once a client is let in.
      const std::string name = ":" + std::to_string(number);
      for (int i = 0; i < 100; ++i) {
        if (test::RunCommand("DISPLAY=" + name + " xdotool getdisplaygeometry >/dev/null 2>&1").status == 0) {
          display_ = name;
          return;
        }
        usleep(50000);
      }
    }
    Stop();
  }
  void Stop() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
    pid_ = -1;
  }
  pid_t pid_ = -1;
  std::string display_;
};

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
// golden image, reviewed once; OST_WRITE_GOLDEN writes the golden image instead. The grab is
// taken again until it matches or ten seconds passed: the first paint may follow the window's
// mapping by a while in a sanitizer build on a busy machine.
void ExpectWindowGolden(const std::string& display, const std::string& dir, const std::string& name) {
  const test::CommandResult id = test::RunCommand(
      "DISPLAY=" + display + " xdotool search --onlyvisible --name '^Ostrevan$' 2>/dev/null | head -1");
  ASSERT_FALSE(id.output.empty());
  const std::string png = dir + "/" + name + ".png";
  const std::string golden = SourceDir() + "/tests/app/golden/" + name + ".png";
  const std::string grabCommand = "DISPLAY=" + display + " xwd -silent -id " +
                                  id.output.substr(0, id.output.find('\n')) + " | convert xwd:- png:'";
  if (std::getenv("OST_WRITE_GOLDEN")) {
    std::this_thread::sleep_for(500ms);
    const test::CommandResult grab = test::RunCommand(grabCommand + golden + "' 2>&1");
    ASSERT_EQ(grab.status, 0) << grab.output;
    return;
  }
  double differing = -1;
  for (int attempt = 0; attempt < 40; ++attempt) {
    std::this_thread::sleep_for(250ms);
    const test::CommandResult grab = test::RunCommand(grabCommand + png + "' 2>&1");
    ASSERT_EQ(grab.status, 0) << grab.output;
    const test::CommandResult compared =
        test::RunCommand("compare -metric AE -fuzz 10% '" + golden + "' '" + png + "' null: 2>&1");
    char* end = nullptr;
    differing = std::strtod(compared.output.c_str(), &end);
    ASSERT_NE(end, compared.output.c_str()) << compared.output;
    if (differing <= 40) break;
  }
  EXPECT_LE(differing, 40) << name << ": " << differing << " pixels differ from " << golden;
}

TEST(ViewerDesktop, TheSampleShowsInOneWindowThatASecondStartDoesNotAddTo) {
  if (!test::ToolAvailable("Xvfb") || !test::ToolAvailable("xdotool")) GTEST_SKIP() << "no Xvfb or xdotool";
  OwnDesktop desktop;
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

}  // namespace
}  // namespace ost
