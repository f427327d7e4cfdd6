#include "platform/Process.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>

#include "platform/Registry.h"

extern char** environ;

namespace ost {
namespace {

int64_t MonotonicMs() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return int64_t{ts.tv_sec} * 1000 + ts.tv_nsec / 1000000;
}

int OpenPidFd(pid_t pid) {
#ifdef SYS_pidfd_open
  const long fd = syscall(SYS_pidfd_open, pid, 0);
  if (fd >= 0) {
    ::fcntl(static_cast<int>(fd), F_SETFD, FD_CLOEXEC);
    return static_cast<int>(fd);
  }
#endif
  return -1;
}

// Collects the ended child's status; true when it was reaped.
bool Reap(pid_t pid, int& status, bool block) {
  for (;;) {
    const pid_t r = ::waitpid(pid, &status, block ? 0 : WNOHANG);
    if (r == pid) return true;
    if (r == 0) return false;
    if (errno == EINTR) continue;
    return false;
  }
}

// The whole of a process's file under /proc; empty when it cannot be read. A process that ends
// between the open and the read makes the read fail (ESRCH): read(2) says so, where a stream's
// buffer throws from under an iterator.
std::string ReadProcessFile(const std::string& path) {
  std::string all;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return all;
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n > 0) {
      all.append(buffer, static_cast<size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) all.clear();
    break;
  }
  ::close(fd);
  return all;
}

// Whether the process runs as this user (real and effective) and has `argument` among its
// arguments. A process that ended, or whose files cannot be read, does not.
bool IsOwnWithArgument(pid_t pid, const std::string& argument) {
  const std::string base = "/proc/" + std::to_string(pid);
  const std::string status = ReadProcessFile(base + "/status");
  bool ours = false;
  for (size_t at = 0; at < status.size();) {
    const size_t end = std::min(status.find('\n', at), status.size());
    unsigned long real = 0, effective = 0;
    if (std::sscanf(status.substr(at, end - at).c_str(), "Uid: %lu %lu", &real, &effective) == 2) {
      ours = real == ::getuid() && effective == ::getuid();
      break;
    }
    at = end + 1;
  }
  if (!ours) return false;
  const std::string all = ReadProcessFile(base + "/cmdline");
  for (size_t at = 0; at < all.size();) {
    const size_t end = all.find('\0', at);
    const size_t stop = end == std::string::npos ? all.size() : end;
    if (all.compare(at, stop - at, argument) == 0) return true;
    at = stop + 1;
  }
  return false;
}

}  // namespace

std::vector<pid_t> FindOwnProcessesWithArgument(const std::string& argument) {
  std::vector<pid_t> found;
  DIR* proc = ::opendir("/proc");
  if (!proc) return found;
  while (const dirent* d = ::readdir(proc)) {
    char* end = nullptr;
    const long pid = std::strtol(d->d_name, &end, 10);
    if (pid <= 0 || *end != '\0' || pid == ::getpid()) continue;
    if (IsOwnWithArgument(static_cast<pid_t>(pid), argument)) found.push_back(static_cast<pid_t>(pid));
  }
  ::closedir(proc);
  return found;
}

bool EndOwnProcess(pid_t pid, const std::string& argument, int64_t timeoutMs) {
  // The handle pins the process: checked through it, the number cannot name another one later.
  const int fd = OpenPidFd(pid);
  if (fd < 0) return errno == ESRCH;
  if (!IsOwnWithArgument(pid, argument)) {
    const bool gone = ::kill(pid, 0) != 0 && errno == ESRCH;
    ::close(fd);
    return gone;
  }
  // While the leader lives its group id is its own: the group is the one it leads.
  const bool leads = ::getpgid(pid) == pid;
  const auto send = [&](int signal) {
#ifdef SYS_pidfd_send_signal
    if (leads) ::kill(-pid, signal);
    ::syscall(SYS_pidfd_send_signal, fd, signal, nullptr, 0);
#else
    ::kill(leads ? -pid : pid, signal);
#endif
  };
  const auto ended = [&](int64_t waitMs) {
    for (;;) {
      pollfd p{fd, POLLIN, 0};
      const int ready = ::poll(&p, 1, waitMs < 0 ? -1 : static_cast<int>(waitMs > 0x7FFFFFFF ? 0x7FFFFFFF : waitMs));
      if (ready < 0 && errno == EINTR) continue;
      return ready > 0;
    }
  };
  // First asked to end, so that it removes what it had begun; then made to.
  send(SIGTERM);
  const int64_t grace = timeoutMs < 0 ? 5000 : timeoutMs / 2;
  bool gone = ended(grace);
  if (!gone) {
    send(SIGKILL);
    gone = ended(timeoutMs < 0 ? -1 : timeoutMs - grace);
  }
  ::close(fd);
  return gone;
}

std::string GetProgramPath() {
  std::string path(4096, '\0');
  const ssize_t n = ::readlink("/proc/self/exe", path.data(), path.size());
  if (n <= 0 || static_cast<size_t>(n) >= path.size()) return std::string();
  path.resize(static_cast<size_t>(n));
  return path;
}

CProcess::~CProcess() {
  if (pid_ > 0) {
    Kill();
    Wait(-1);
  }
  Reset();
}

void CProcess::Reset() {
  if (pidfd_ >= 0) ::close(pidfd_);
  pidfd_ = -1;
  pid_ = -1;
  group_ = false;
}

bool CProcess::Start(const std::vector<std::string>& argv, const SProcessOptions& options, int* error) {
  if (error) *error = 0;
  if (pid_ > 0 || argv.empty() || argv[0].empty()) {
    if (error) *error = EINVAL;
    return false;
  }
  // The program may read what this one has just put in the registry.
  WriteHeldRegistryChanges();
  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;
  posix_spawn_file_actions_init(&actions);
  posix_spawnattr_init(&attributes);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);
  if (!options.workingFolder.empty()) posix_spawn_file_actions_addchdir_np(&actions, options.workingFolder.c_str());

  // The caller may block signals (a service waits for them with sigwait) or ignore some (SIGPIPE,
  // SIGIO): the child starts clean.
  sigset_t none, all;
  sigemptyset(&none);
  sigfillset(&all);
  sigdelset(&all, SIGKILL);
  sigdelset(&all, SIGSTOP);
  short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &all);
  if (options.newProcessGroup) {
    flags |= POSIX_SPAWN_SETPGROUP;
    posix_spawnattr_setpgroup(&attributes, 0);
  }
  posix_spawnattr_setflags(&attributes, flags);

  pid_t pid = -1;
  const int rc = options.searchPath ? posix_spawnp(&pid, args[0], &actions, &attributes, args.data(), environ)
                                    : posix_spawn(&pid, args[0], &actions, &attributes, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  if (rc != 0) {
    if (error) *error = rc;
    return false;
  }
  pid_ = pid;
  group_ = options.newProcessGroup;
  pidfd_ = OpenPidFd(pid);
  return true;
}

ProcessWait CProcess::Wait(int64_t timeoutMs, int* code) {
  if (pid_ <= 0) return ProcessWait::kFailed;
  int status = 0;
  bool reaped = false;
  if (timeoutMs < 0) {
    reaped = Reap(pid_, status, true);
  } else if (pidfd_ >= 0) {
    const int64_t deadline = MonotonicMs() + timeoutMs;
    for (;;) {
      const int64_t left = deadline - MonotonicMs();
      pollfd p{pidfd_, POLLIN, 0};
      const int r = ::poll(&p, 1, left > 0 ? static_cast<int>(left > 0x7FFFFFFF ? 0x7FFFFFFF : left) : 0);
      if (r > 0) {
        reaped = Reap(pid_, status, true);
        break;
      }
      if (r < 0 && errno == EINTR) continue;
      if (r < 0) return ProcessWait::kFailed;
      if (MonotonicMs() >= deadline) return ProcessWait::kTimedOut;
    }
  } else {
    // Without process descriptors: look every few milliseconds.
    const int64_t deadline = MonotonicMs() + timeoutMs;
    for (;;) {
      if (Reap(pid_, status, false)) {
        reaped = true;
        break;
      }
      if (MonotonicMs() >= deadline) return ProcessWait::kTimedOut;
      ::usleep(2000);
    }
  }
  if (!reaped) {
    Reset();
    return ProcessWait::kFailed;
  }
  Reset();
  if (WIFEXITED(status)) {
    if (code) *code = WEXITSTATUS(status);
    return ProcessWait::kExited;
  }
  if (WIFSIGNALED(status)) {
    if (code) *code = WTERMSIG(status);
    return ProcessWait::kSignaled;
  }
  return ProcessWait::kFailed;
}

namespace {

bool SignalChild(pid_t pid, bool group, int signal) {
  if (pid <= 0) return false;
  if (group && ::kill(-pid, signal) == 0) return true;
  return ::kill(pid, signal) == 0;
}

}  // namespace

bool CProcess::Kill() { return SignalChild(pid_, group_, SIGKILL); }

bool CProcess::Terminate() { return SignalChild(pid_, group_, SIGTERM); }

}  // namespace ost
