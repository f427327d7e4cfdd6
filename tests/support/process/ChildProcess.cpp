#include "tests/support/process/ChildProcess.h"

#include <dirent.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <set>
#include <thread>

namespace ost::test {

namespace {

std::mutex g_heldLock;
std::set<pid_t> g_held;

void Hold(pid_t pid) {
  std::lock_guard<std::mutex> lock(g_heldLock);
  g_held.insert(pid);
}

void Release(pid_t pid) {
  std::lock_guard<std::mutex> lock(g_heldLock);
  g_held.erase(pid);
}

bool Held(pid_t pid) {
  std::lock_guard<std::mutex> lock(g_heldLock);
  return g_held.count(pid) != 0;
}

struct SProcStat {
  pid_t parent = -1;
  pid_t group = -1;
  char state = 0;
  unsigned long long started = 0;  // clock ticks after boot: tells a reused id from the process
};

// The parent, group and state of a process from /proc/<pid>/stat (the command name may hold
// blanks and parentheses: the fields follow its last ')').
bool ReadStat(pid_t pid, SProcStat& out) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string stat;
  try {
    stat.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  } catch (const std::ios_base::failure&) {
    return false;  // the process ended between the open and the read
  }
  const size_t paren = stat.rfind(')');
  if (paren == std::string::npos || paren + 2 >= stat.size()) return false;
  out.state = stat[paren + 2];
  char* end = nullptr;
  const char* p = stat.c_str() + paren + 3;
  out.parent = static_cast<pid_t>(std::strtol(p, &end, 10));
  out.group = static_cast<pid_t>(std::strtol(end, &end, 10));
  // The start time is the 22nd field; the state was the 3rd, the group the 5th.
  for (int field = 6; field < 22 && end && *end; ++field) std::strtoll(end, &end, 10);
  out.started = end ? std::strtoull(end, &end, 10) : 0;
  return true;
}

std::map<pid_t, SProcStat> AllProcesses() {
  std::map<pid_t, SProcStat> all;
  DIR* dir = ::opendir("/proc");
  if (!dir) return all;
  while (dirent* e = ::readdir(dir)) {
    char* end = nullptr;
    const long pid = std::strtol(e->d_name, &end, 10);
    if (pid <= 0 || *end) continue;
    SProcStat stat;
    if (ReadStat(static_cast<pid_t>(pid), stat)) all[static_cast<pid_t>(pid)] = stat;
  }
  ::closedir(dir);
  return all;
}

bool Gone(pid_t pid) {
  SProcStat stat;
  return !ReadStat(pid, stat) || stat.state == 'Z' || stat.state == 'X';
}

unsigned long long StartOf(pid_t pid) {
  SProcStat stat;
  return ReadStat(pid, stat) ? stat.started : 0;
}

// Kills each process and waits a bounded time for each to go (reaping those that are the test
// process's own children).
void KillAndReap(const std::vector<pid_t>& pids) {
  for (pid_t p : pids) ::kill(p, SIGKILL);
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  for (pid_t p : pids) {
    while (std::chrono::steady_clock::now() < until) {
      const pid_t r = ::waitpid(p, nullptr, WNOHANG);
      if (r == p || Gone(p)) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
}

int ExitStatus(int raw) { return WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw); }

}  // namespace

ChildProcess::~ChildProcess() { Stop(SIGTERM); }

bool ChildProcess::Start(const std::vector<std::string>& argv, const std::function<void()>& inChild, bool newGroup) {
  if (pid_ > 0 || argv.empty()) return false;
  std::vector<std::string> copy = argv;
  std::vector<char*> args;
  for (std::string& a : copy) args.push_back(a.data());
  args.push_back(nullptr);
  const pid_t pid = ::fork();
  if (pid < 0) return false;
  if (pid == 0) {
    if (newGroup) ::setpgid(0, 0);
    if (inChild) inChild();
    ::execv(args[0], args.data());
    ::_exit(127);
  }
  // Also from the parent, so that the group exists whichever of the two runs first.
  if (newGroup) ::setpgid(pid, pid);
  pid_ = pid;
  ownGroup_ = newGroup;
  status_ = -1;
  Hold(pid);
  return true;
}

void ChildProcess::Adopt(pid_t pid) {
  if (pid <= 0 || pid_ > 0) return;
  pid_ = pid;
  ownGroup_ = ::getpgid(pid) == pid;
  status_ = -1;
  Hold(pid);
}

int ChildProcess::Reap(int options) {
  if (pid_ <= 0) return status_;
  int raw = 0;
  const pid_t r = ::waitpid(pid_, &raw, options);
  if (r == 0) return -2;
  status_ = r == pid_ ? ExitStatus(raw) : -1;
  Release(pid_);
  pid_ = -1;
  return status_;
}

bool ChildProcess::Running() { return pid_ > 0 && Reap(WNOHANG) == -2; }

int ChildProcess::Wait() { return Reap(0); }

int ChildProcess::WaitFor(int ms) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  for (;;) {
    const int r = Reap(WNOHANG);
    if (r != -2 || std::chrono::steady_clock::now() >= until) return r;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

void ChildProcess::Note(const std::vector<pid_t>& pids) {
  for (pid_t p : pids) {
    const auto same = [p](const std::pair<pid_t, unsigned long long>& n) { return n.first == p; };
    if (std::find_if(noted_.begin(), noted_.end(), same) == noted_.end()) noted_.emplace_back(p, StartOf(p));
  }
}

std::vector<pid_t> ChildProcess::NotedAlive() {
  std::vector<pid_t> alive;
  // Only a process that is still the one noted: an id the system gave again is someone else's.
  for (const auto& [p, started] : noted_)
    if (!Held(p) && !Gone(p) && StartOf(p) == started) alive.push_back(p);
  noted_.clear();
  return alive;
}

void ChildProcess::Signal(int signal) {
  if (pid_ <= 0) return;
  Note(DescendantsOf(pid_));
  ::kill(pid_, signal);
}

int ChildProcess::Stop(int signal, int graceMs) {
  if (pid_ <= 0) {
    KillAndReap(NotedAlive());
    return status_;
  }
  const pid_t pid = pid_;
  // The processes it started, found before it ends (afterwards their parent chain is broken).
  Note(DescendantsOf(pid));
  if (ownGroup_) ::kill(-pid, signal);
  ::kill(pid, signal);
  int status = WaitFor(graceMs);
  if (status == -2) {
    if (ownGroup_) ::kill(-pid, SIGKILL);
    ::kill(pid, SIGKILL);
    status = Wait();
  } else if (ownGroup_) {
    // What is left of its group once it has ended.
    ::kill(-pid, SIGKILL);
  }
  KillAndReap(NotedAlive());
  return status;
}

std::vector<pid_t> ChildProcess::DescendantsOf(pid_t pid) {
  const std::map<pid_t, SProcStat> all = AllProcesses();
  std::multimap<pid_t, pid_t> children;
  for (const auto& [p, stat] : all) children.emplace(stat.parent, p);
  std::vector<pid_t> out;
  std::vector<pid_t> todo{pid};
  while (!todo.empty()) {
    const pid_t p = todo.back();
    todo.pop_back();
    auto [from, to] = children.equal_range(p);
    for (auto it = from; it != to; ++it) {
      out.push_back(it->second);
      todo.push_back(it->second);
    }
  }
  return out;
}

}  // namespace ost::test
