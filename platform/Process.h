// Child processes: the stand-in for CreateProcess, WaitForSingleObject on a process handle,
// GetExitCodeProcess and TerminateProcess.
//
// A process is started from an argument vector, never from a command string: no shell runs, so
// nothing in an argument (blanks, quotes, ";", "$") can change what is started. The program is
// the first argument, a path (or, with searchPath, a name looked up on PATH). The child gets
// standard input from /dev/null, keeps standard output and error, inherits no other descriptor,
// starts with every signal unblocked and at its default action, and (with newProcessGroup) leads
// a process group of its own, so that Kill also reaches what it started.
//
// Waiting has a time limit or none; a child that is still running when the object goes is
// killed and reaped, so no zombie stays behind.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

namespace ost {

struct SProcessOptions {
  bool searchPath = false;      // look the program up on PATH (posix_spawnp)
  bool newProcessGroup = true;  // the child leads a process group of its own
  std::string workingFolder;    // empty: the caller's current folder
};

enum class ProcessWait {
  kExited,    // ended by exit(); the code is the exit status
  kSignaled,  // ended by a signal; the code is the signal number
  kTimedOut,  // still running after the time limit
  kFailed,    // no process to wait for, or the wait itself failed
};

// The running program's own path (the stand-in for GetModuleFileName); empty when unknown.
std::string GetProgramPath();

// The processes of this user (real and effective user equal to ours), the calling one left out,
// one of whose arguments is exactly `argument` (read from /proc).
std::vector<pid_t> FindOwnProcessesWithArgument(const std::string& argument);

// Ends a process that FindOwnProcessesWithArgument found, after checking through a handle on it
// that it is still that process (ours, the argument in its command line): SIGTERM first, so that
// it can take back what it had begun, then, when it has not ended within half of `timeoutMs`,
// SIGKILL; each signal goes to its process group when it leads one, else to it alone. Waits at
// most `timeoutMs` in all; true when it is gone (or was already), false when it is another's or
// still there.
bool EndOwnProcess(pid_t pid, const std::string& argument, int64_t timeoutMs);

class CProcess {
 public:
  CProcess() = default;
  ~CProcess();
  CProcess(const CProcess&) = delete;
  CProcess& operator=(const CProcess&) = delete;

  // Starts the process. False when it cannot be started (the program is missing or cannot be
  // run, or no process can be made), with the errno in `error` when given.
  bool Start(const std::vector<std::string>& argv, const SProcessOptions& options = {}, int* error = nullptr);

  // Waits until the process ends or `timeoutMs` passed (negative: no limit). On kExited and
  // kSignaled the process is reaped and `code` holds the exit status or signal.
  ProcessWait Wait(int64_t timeoutMs, int* code = nullptr);

  // Sends SIGKILL to the process (its group when it leads one); true when the signal went.
  bool Kill();
  // Sends SIGTERM the same way: the process may clean up before it ends.
  bool Terminate();

  bool IsRunning() const { return pid_ > 0; }
  pid_t Pid() const { return pid_; }

 private:
  void Reset();

  pid_t pid_ = -1;
  int pidfd_ = -1;
  bool group_ = false;
};

}  // namespace ost
