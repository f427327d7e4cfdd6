// A process a test starts, ended on every path out of the test.
//
// A test that starts a program (the service, the runner, the viewer, a KDC, cupsd, a D-Bus mock,
// Xvfb) holds it in a ChildProcess. The child runs in a process group of its own; the destructor
// ends the group and every process the child started, also those that left its group (the
// service starts its runner in a group of its own) and those that a signal sent through
// Signal() left behind when it ended the child. So an assertion that returns early leaves
// nothing running that holds the test's output pipe, a port or a lock.
//
//   test::ChildProcess kdc;
//   ASSERT_TRUE(kdc.Start({"/usr/sbin/krb5kdc", "-n"}, [&] { setenv("KRB5_CONFIG", conf, 1); }));
//   ...                                  // ends with the test, however it ends
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace ost::test {

class ChildProcess {
 public:
  ChildProcess() = default;
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // Forks and runs `argv` (argv[0] a path). `inChild` runs in the child before the exec (only
  // what is safe after a fork: setenv, open, dup2, chdir); `newGroup` false keeps the test's
  // group (for a child that must get the terminal's signals). False when the fork failed or a
  // child is still held.
  bool Start(const std::vector<std::string>& argv, const std::function<void()>& inChild = {}, bool newGroup = true);
  // Takes over a child that the caller forked itself (in a group of its own when it called
  // setpgid(0, 0)); the same end then applies to it.
  void Adopt(pid_t pid);

  pid_t pid() const { return pid_; }
  bool Running();
  // Waits for the child's end: its exit code, or 128 + the signal that ended it; -1 with no child.
  int Wait();
  // Waits at most `ms`; -2 while it still runs.
  int WaitFor(int ms);
  // Sends `signal` to the child's group, waits up to `graceMs`, then kills what is left of the
  // group and of the processes the child started; answers the child's exit status.
  int Stop(int signal = 15, int graceMs = 3000);

  // Sends `signal` to the child alone (a test's kill of a program); what the child started is
  // noted first, so that the end still finds it once it has lost its parent.
  void Signal(int signal);

  // Every process id whose parent chain leads to `pid` (not `pid` itself).
  static std::vector<pid_t> DescendantsOf(pid_t pid);

 private:
  int Reap(int options);
  void Note(const std::vector<pid_t>& pids);
  std::vector<pid_t> NotedAlive();
  pid_t pid_ = -1;
  // Processes the child started, noted at each signal (kept over a new Start, so that what an
  // earlier run left is ended too).
  std::vector<std::pair<pid_t, unsigned long long>> noted_;
  bool ownGroup_ = false;
  int status_ = -1;
};

}  // namespace ost::test
