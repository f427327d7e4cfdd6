// The desktop the GTK backend's tests run on: their own Xvfb (started once for the program,
// display chosen by the server, no key auto-repeat, a key for every symbol the tests type), the
// GTK backend started on it under a German locale setting, and the X tools that judge what the
// backend shows and takes.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/gtk/GtkBackend.h"
#include "platform/window/MessageQueue.h"
#include "tests/platform/gtk/SpareKeys.h"

namespace ost::test {

// Runs a shell command; its standard output, or nothing when it failed.
inline std::optional<std::string> Shell(const std::string& command) {
  FILE* pipe = ::popen((command + " 2>/dev/null").c_str(), "r");
  if (!pipe) return std::nullopt;
  std::string out;
  char buffer[65536];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  if (::pclose(pipe) != 0) return std::nullopt;
  return out;
}

// Starts a program with its standard input from a pipe (written and closed here) and its output
// dropped; answers its process id. The child only calls what is safe after a fork in a process
// with threads.
inline pid_t Spawn(const std::vector<std::string>& argv, const std::string& input) {
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  int in[2];
  if (::pipe(in) != 0) return -1;
  pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(in[0], 0);
    ::close(in[0]);
    ::close(in[1]);
    int null = ::open("/dev/null", O_WRONLY);
    if (null >= 0) ::dup2(null, 1), ::dup2(null, 2);
    ::execvp(args[0], args.data());
    ::_exit(127);
  }
  ::close(in[0]);
  ssize_t ignored = ::write(in[1], input.data(), input.size());
  (void)ignored;
  ::close(in[1]);
  return pid;
}

inline void Stop(pid_t pid) {
  if (pid <= 0) return;
  ::kill(pid, SIGTERM);
  ::waitpid(pid, nullptr, 0);
}

// Retries `attempt` until it holds, for at most a generous bound (no timing is measured).
template <typename Attempt>
bool Eventually(Attempt attempt, std::chrono::seconds bound = std::chrono::seconds(20)) {
  auto deadline = std::chrono::steady_clock::now() + bound;
  for (;;) {
    if (attempt()) return true;
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

// Pumps the calling thread's messages until `done` holds (bounded as Eventually).
template <typename Done>
bool PumpUntil(Done done, std::chrono::seconds bound = std::chrono::seconds(20)) {
  return Eventually(
      [&] {
        MSG m;
        while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
          TranslateMessage(&m);
          DispatchMessage(&m);
        }
        return done();
      },
      bound);
}

class Desktop : public ::testing::Environment {
 public:
  static Desktop*& Instance() {
    static Desktop* d = nullptr;
    return d;
  }
  void SetUp() override {
    Instance() = this;
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    server_ = ::fork();
    if (server_ == 0) {
      ::close(fds[0]);
      FILE* null = std::fopen("/dev/null", "w");
      if (null) ::dup2(fileno(null), 1), ::dup2(fileno(null), 2);
      std::string fd = std::to_string(fds[1]);
      // No auto-repeat (-r): on a loaded machine the tool that sends a key press can be held off
      // its release for longer than the repeat delay, and the server would repeat the key. No
      // reset (-noreset): by default the server resets when its last client leaves, and a client
      // connecting meanwhile (GTK's, just after the key-map tool has gone) is hung up on.
      ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-nolisten", "tcp", "-r",
               "-noreset", static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(fds[1]);
    std::string number;
    char c;
    while (::read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    ::close(fds[0]);
    ASSERT_FALSE(number.empty()) << "Xvfb did not start (the install step installs xvfb)";
    display_ = ":" + number;
    ::setenv("DISPLAY", display_.c_str(), 1);
    ::setenv("NO_AT_BRIDGE", "1", 1);
    // No session bus: with dbus-x11 installed GLib would start one tied to this server, and
    // when the server stops at the end, GLib's closed session connection ends the process
    // with SIGTERM.
    ::setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
    ::setenv("GDK_BACKEND", "x11", 1);
    ::setenv("GTK_IM_MODULE", "gtk-im-context-simple", 1);
    // A user's locale setting that prints 1,5: the process must stay in "C" all the same.
    ::setenv("LANG", "de_DE.UTF-8", 1);
    ::unsetenv("LC_ALL");
    ::unsetenv("LC_NUMERIC");
    ASSERT_TRUE(MapSpareKeys(display_, {"dead_acute", "eacute"}));
    ASSERT_TRUE(StartGtkBackend());
  }
  void TearDown() override {
    StopGtkBackend();
    Stop(server_);
  }
  const std::string& display() const { return display_; }

 private:
  pid_t server_ = -1;
  std::string display_;
};

// The X window of a top-level window, found by its title.
inline std::string XWindowNamed(const std::string& title) {
  std::string id;
  Eventually([&] {
    std::optional<std::string> out = Shell("xdotool search --onlyvisible --name '^" + title + "$'");
    if (!out || out->empty()) return false;
    id = out->substr(0, out->find('\n'));
    return true;
  });
  return id;
}

// The screen's pixels in a rectangle, as RGB bytes (xwd grabs, ImageMagick crops).
inline std::optional<std::vector<uint8_t>> Grab(int x, int y, int width, int height) {
  std::optional<std::string> out =
      Shell("xwd -root -silent | convert xwd:- -crop " + std::to_string(width) + "x" + std::to_string(height) + "+" +
            std::to_string(x) + "+" + std::to_string(y) + " +repage -depth 8 rgb:-");
  if (!out || out->size() != static_cast<size_t>(width) * height * 3) return std::nullopt;
  return std::vector<uint8_t>(out->begin(), out->end());
}

}  // namespace ost::test
