// An Xvfb of a test's or benchmark's own, started on the first free display number tried and
// stopped (its own process only) when the object ends.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "tests/support/ToolRun.h"
#include "tests/support/process/ChildProcess.h"

namespace ost::test {

// An Xvfb of the test's own, on a display number well away from the usual ones (a low number may
// name a stale socket of some other server on a shared machine): the first free one tried.
class OwnDesktop {
 public:
  // `blackRoot`: the root window black instead of the server's pattern, so that a client's
  // first pixels can be told from it.
  explicit OwnDesktop(bool blackRoot = false) : blackRoot_(blackRoot) {
    // The programs a test starts on it get no session bus: with dbus-x11 installed GLib would
    // start one tied to this server, and a program whose session connection closes as the
    // server stops is ended by GLib with SIGTERM.
    setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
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
      // No key auto-repeat (-r): on a loaded machine xdotool can be held off a key's release
      // for longer than the repeat delay, and the server would type the key again. No reset
      // (-noreset): by default the server resets when its last client leaves (the readiness
      // probe below is one), and a program connecting meanwhile is hung up on.
      execlp("Xvfb", "Xvfb", name.c_str(), "-displayfd", fd.c_str(), "-screen", "0", "1280x800x24", "-nolisten", "tcp",
             "-r", "-noreset", blackRoot_ ? "-br" : static_cast<char*>(nullptr), static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    if (pid_ > 0) server_.Adopt(pid_);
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
  // The server and whatever it started (the programs of the test have ended by now).
  void Stop() {
    server_.Stop(SIGTERM, 5000);
    pid_ = -1;
  }
  bool blackRoot_ = false;
  pid_t pid_ = -1;
  test::ChildProcess server_;
  std::string display_;
};

}  // namespace ost::test
