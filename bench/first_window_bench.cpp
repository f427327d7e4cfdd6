// A start of the viewer on a desktop to its first painted window, beside a bare GTK 3 window of
// the same size and place (the floor; target: at most one second more). Both run on an Xvfb of
// the benchmark's own with a black root; the time is from the fork until the middle of the
// window's client area shows a pixel that is not black on the X server, then the program is
// ended. The viewer opens the sample display file, as scripts/setup.sh starts it.
#include <benchmark/benchmark.h>
#include <limits.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "tests/app/OwnDesktop.h"
#include "tests/app/sample/SampleFile.h"
#include "tests/support/BlockFileBuilder.h"
#include "tests/support/NktFileBuilder.h"

// Xlib last: its macros (None, Status...) would clash with the headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

using namespace ost;

std::string BuildFolder() {
  char self[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) return {};
  return std::filesystem::path(std::string(self, size_t(n))).parent_path().parent_path();
}

test::OwnDesktop& Desktop() {
  static test::OwnDesktop desktop(true);
  return desktop;
}

// Starts `argv` with `env` added and answers the seconds until the pixel at (640, 400) of the
// screen is not black (-1 when it never is within 30 s); the program is ended after.
double SecondsToPaintedPixel(Display* x, const std::vector<std::string>& env, const std::vector<std::string>& argv) {
  const Window root = DefaultRootWindow(x);
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    for (const std::string& e : env) putenv(const_cast<char*>(e.c_str()));
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    freopen("/dev/null", "w", stderr);
    execv(args[0], args.data());
    _exit(127);
  }
  double seconds = -1;
  while (std::chrono::steady_clock::now() - start < std::chrono::seconds(30)) {
    XImage* image = XGetImage(x, root, 640, 400, 1, 1, AllPlanes, ZPixmap);
    const unsigned long pixel = image ? XGetPixel(image, 0, 0) : 0;
    if (image) XDestroyImage(image);
    if (pixel != 0) {
      seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      break;
    }
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) return -1;  // ended without painting
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
  // The screen black again before the next start.
  for (int i = 0; i < 2000; ++i) {
    XImage* image = XGetImage(x, root, 640, 400, 1, 1, AllPlanes, ZPixmap);
    const unsigned long pixel = image ? XGetPixel(image, 0, 0) : 1;
    if (image) XDestroyImage(image);
    if (pixel == 0) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return seconds;
}

void RunStarts(benchmark::State& state, bool viewer) {
  if (Desktop().Display().empty()) {
    state.SkipWithError("no Xvfb");
    return;
  }
  Display* x = XOpenDisplay(Desktop().Display().c_str());
  if (!x) {
    state.SkipWithError("cannot open the display");
    return;
  }
  char pattern[] = "/tmp/ost_first_window_XXXXXX";
  const std::string dir = mkdtemp(pattern);
  const std::string sample = dir + "/sample.tsd";
  test::WriteFile(sample.c_str(), test::BuildNktFile(test::SampleDisplayFile()));
  const std::string build = BuildFolder();
  for (auto _ : state) {
    // A folder of each start's own: no running viewer, no profile kept from the one before.
    const std::string run = dir + "/run" + std::to_string(state.iterations());
    std::filesystem::create_directories(run);
    const std::vector<std::string> env = {"DISPLAY=" + Desktop().Display(), "XDG_RUNTIME_DIR=" + run,
                                          "OSTREVAN_ROOT=" + run + "/root", "NO_AT_BRIDGE=1", "TZ=UTC"};
    const std::vector<std::string> argv = viewer ? std::vector<std::string>{build + "/app/program/Ostrevan", sample}
                                                 : std::vector<std::string>{build + "/bench/bare_gtk_window"};
    const double seconds = SecondsToPaintedPixel(x, env, argv);
    if (seconds < 0) {
      state.SkipWithError("no painted window");
      break;
    }
    state.SetIterationTime(seconds);
  }
  XCloseDisplay(x);
  std::filesystem::remove_all(dir);
}

void BM_ViewerStartToPaintedWindow(benchmark::State& state) { RunStarts(state, true); }
BENCHMARK(BM_ViewerStartToPaintedWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(8);

void BM_BareGtkStartToPaintedWindow(benchmark::State& state) { RunStarts(state, false); }
BENCHMARK(BM_BareGtkStartToPaintedWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(8);

}  // namespace
