#include "service/Installer.h"

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/AtomicFile.h"
#include "platform/Process.h"
#include "platform/SpecialFolders.h"
#include "platform/TextCodec.h"
#include "service/PrtCvtTask.h"
#include "zezadurar/FolderPath.h"

namespace ost {
namespace {

std::string Native(const CString& s) { return Utf16ToUtf8(s.view()); }

std::string OctalMode(uint32_t mode) {
  char text[16];
  std::snprintf(text, sizeof text, "%04o", mode);
  return text;
}

// A word of ExecStart in double quotes, with systemd's escapes.
std::string QuotedForUnit(const std::string& word) {
  std::string out = "\"";
  for (char c : word) {
    if (c == '"' || c == '\\') out += '\\';
    if (c == '%') out += '%';
    if (c == '$') out += '$';
    out += c;
  }
  return out + "\"";
}

bool LookUpAccount(const std::string& account, uid_t& uid, gid_t& gid) {
  const passwd* pw = ::getpwnam(account.c_str());
  const group* gr = ::getgrnam(account.c_str());
  if (!pw || !gr) return false;
  uid = pw->pw_uid;
  gid = gr->gr_gid;
  return true;
}

bool RunCommand(const std::vector<std::string>& argv, std::string& error) {
  CProcess process;
  SProcessOptions options;
  options.searchPath = true;
  options.newProcessGroup = false;
  int code = 0;
  if (!process.Start(argv, options, &code)) {
    error = "cannot run " + argv[0] + ": " + std::strerror(code);
    return false;
  }
  if (process.Wait(-1, &code) != ProcessWait::kExited || code != 0) {
    std::string words;
    for (const auto& a : argv) words += (words.empty() ? "" : " ") + a;
    error = "\"" + words + "\" failed (exit code " + std::to_string(code) + ")";
    return false;
  }
  return true;
}

// Whether the user (uid, its groups) has `want` (4 read, 2 write, 1 search/run) on a file of
// that status: owner bits for the owner, group bits for a group of its, others' bits else.
bool Allows(const struct stat& st, uid_t uid, const std::vector<gid_t>& groups, uint32_t want) {
  uint32_t bits;
  if (st.st_uid == uid)
    bits = (st.st_mode >> 6) & 7;
  else if (std::find(groups.begin(), groups.end(), st.st_gid) != groups.end())
    bits = (st.st_mode >> 3) & 7;
  else
    bits = st.st_mode & 7;
  return (bits & want) == want;
}

}  // namespace

std::string ProgramAccessProblem(const std::string& programPath, const std::string& account) {
  // The account as it is, or (not made yet) as -i makes it: a system user of a new group of its
  // own, to whom only the others' bits apply.
  uid_t uid = static_cast<uid_t>(-1);
  std::vector<gid_t> groups;
  if (const passwd* pw = ::getpwnam(account.c_str())) {
    uid = pw->pw_uid;
    int count = 64;
    groups.resize(static_cast<size_t>(count));
    if (::getgrouplist(account.c_str(), pw->pw_gid, groups.data(), &count) < 0) {
      groups.resize(static_cast<size_t>(count));
      ::getgrouplist(account.c_str(), pw->pw_gid, groups.data(), &count);
    }
    groups.resize(static_cast<size_t>(count > 0 ? count : 0));
  }
  const size_t slash = programPath.rfind('/');
  if (programPath.empty() || programPath[0] != '/' || slash == std::string::npos) return "the program's path is unknown";
  const std::string folder = slash == 0 ? "/" : programPath.substr(0, slash);
  const std::string runner = folder + "/" + Native(kRunnerProgramName);
  for (size_t at = 0; at < folder.size();) {
    const size_t end = folder.find('/', at + 1);
    const std::string part = end == std::string::npos ? folder : folder.substr(0, end == 0 ? 1 : end);
    struct stat st;
    if (::stat(part.c_str(), &st) != 0) return "cannot look at " + part + ": " + std::strerror(errno);
    if (!Allows(st, uid, groups, 1))
      return "the account " + account + " cannot reach " + programPath + ": the folder " + part + " (mode " +
             OctalMode(st.st_mode & 07777) + ") does not let it pass; install the programs where it can, e.g. with "
             "cmake --install build --prefix /usr/local";
    if (end == std::string::npos) break;
    at = end;
  }
  struct stat st;
  if (::stat(runner.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
    return "the runner " + runner + " is not beside the program: the service starts it from its own folder";
  for (const std::string& file : {programPath, runner}) {
    if (::stat(file.c_str(), &st) != 0) return "cannot look at " + file + ": " + std::strerror(errno);
    if (!Allows(st, uid, groups, 4 | 1))
      return "the account " + account + " cannot run " + file + " (mode " + OctalMode(st.st_mode & 07777) + ")";
  }
  return std::string();
}

std::string SInstallStep::Describe() const {
  std::string words;
  for (const auto& a : argv) words += (words.empty() ? "" : " ") + a;
  switch (kind) {
    case kMakeGroup: return "make group: " + words;
    case kMakeUser: return "make user: " + words;
    case kMakeFolder:
      return "make folder " + path + " (" + OctalMode(mode) + (ownedByService ? ", the service's)" : ")");
    case kWriteFile: return "write " + path + " (" + OctalMode(mode) + ")";
    case kRemoveFile: return "remove " + path;
    case kRunCommand: return "run: " + words;
  }
  return std::string();
}

bool InstallsUnderRoot() {
  const char* root = std::getenv("OSTREVAN_ROOT");
  return root && *root;
}

std::string UnitFolder() {
  if (InstallsUnderRoot()) return std::string(std::getenv("OSTREVAN_ROOT")) + "/etc/systemd/system";
  return "/etc/systemd/system";
}

std::vector<SServiceFolder> ServiceFolders() {
  const std::string shared = Native(GetAutoPrintDataFolder());
  return {{shared, 0755},
          {shared + "/" + Native(kConfigFolderName), 02770},
          {shared + "/" + Native(kWorkFolderName), 0700},
          {shared + "/" + Native(kLogFolderName), 0750}};
}

bool MakeServiceFolders(std::string& error) {
  for (const SServiceFolder& folder : ServiceFolders()) {
    struct stat st;
    if (::lstat(folder.path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) continue;  // left as it is
    if (!MakeFolderPath(CString(Utf8ToUtf16(folder.path)), folder.mode)) {
      error = "cannot make " + folder.path + ": " + std::strerror(errno);
      return false;
    }
  }
  return true;
}

std::string AccountProblem(const std::string& account) {
  if (account.empty()) return "no account named: -user=NAME needs a name";
  const passwd* pw = ::getpwnam(account.c_str());
  if (account == "root" || (pw && pw->pw_uid == 0))
    return "the service never runs as root: choose another account with -user=NAME";
  return std::string();
}

std::string ComposeUnitFile(const SInstallOptions& o) {
  std::string unit;
  unit += "[Unit]\n";
  unit += "Description=" + Native(CString(u"provide zeza durar/convert service.")) + "\n";
  unit += "After=network.target cups.service\n\n";
  unit += "[Service]\n";
  unit += "Type=notify\n";
  unit +=
      "ExecStart=" + QuotedForUnit(o.programPath) + " -runnerlimit=" + std::to_string(o.runnerTimeLimitSeconds) + "\n";
  unit += "User=" + o.account + "\n";
  unit += "Group=" + o.account + "\n";
  unit += "KillMode=mixed\n";
  unit += "TimeoutStopSec=" + std::to_string(o.runnerTimeLimitSeconds + 60) + "\n";
  unit += "AmbientCapabilities=CAP_LEASE\n";
  unit += "CapabilityBoundingSet=CAP_LEASE\n";
  unit += "NoNewPrivileges=yes\n";
  unit += "UMask=0027\n";
  unit += "Restart=on-failure\n";
  unit += "RestartSec=" + std::to_string(kRestartDelaySeconds) + "\n";
  const char* root = std::getenv("OSTREVAN_ROOT");
  if (root && *root) unit += "Environment=" + QuotedForUnit(std::string("OSTREVAN_ROOT=") + root) + "\n";
  unit += "\n[Install]\n";
  unit += "WantedBy=multi-user.target\n";
  return unit;
}

std::vector<SInstallStep> PlanInstall(const SInstallOptions& o) {
  std::vector<SInstallStep> steps;
  const std::string shared = Native(GetAutoPrintDataFolder());
  if (!::getgrnam(o.account.c_str()))
    steps.push_back({SInstallStep::kMakeGroup, "", 0, false, "", {"groupadd", "--system", o.account}});
  if (!::getpwnam(o.account.c_str()))
    steps.push_back({SInstallStep::kMakeUser,
                     "",
                     0,
                     false,
                     "",
                     {"useradd", "--system", "--gid", o.account, "--home-dir", shared, "--no-create-home", "--shell",
                      "/usr/sbin/nologin", "--comment", "OstPrintService", o.account}});
  for (const SServiceFolder& folder : ServiceFolders())
    steps.push_back({SInstallStep::kMakeFolder, folder.path, folder.mode, true, "", {}});
  steps.push_back({SInstallStep::kWriteFile, UnitFolder() + "/" + kUnitName, 0644, false, ComposeUnitFile(o), {}});
  if (InstallsUnderRoot()) return steps;  // systemd does not read the root's unit folder
  steps.push_back({SInstallStep::kRunCommand, "", 0, false, "", {"systemctl", "daemon-reload"}});
  steps.push_back({SInstallStep::kRunCommand, "", 0, false, "", {"systemctl", "enable", kUnitName}});
  return steps;
}

std::vector<SInstallStep> PlanUninstall(const SInstallOptions&) {
  std::vector<SInstallStep> steps;
  const bool underRoot = InstallsUnderRoot();
  if (!underRoot)
    steps.push_back({SInstallStep::kRunCommand, "", 0, false, "", {"systemctl", "disable", "--now", kUnitName}});
  steps.push_back({SInstallStep::kRemoveFile, UnitFolder() + "/" + kUnitName, 0, false, "", {}});
  if (!underRoot) steps.push_back({SInstallStep::kRunCommand, "", 0, false, "", {"systemctl", "daemon-reload"}});
  return steps;
}

bool ExecuteSteps(const std::vector<SInstallStep>& steps, const SInstallOptions& o, std::string& error) {
  for (const auto& step : steps) {
    if (o.dryRun) {
      std::printf("%s\n", step.Describe().c_str());
      // What a file would hold (the unit names the program it starts), indented.
      if (step.kind == SInstallStep::kWriteFile) {
        for (size_t at = 0; at < step.content.size();) {
          const size_t end = step.content.find('\n', at);
          const std::string line = step.content.substr(at, end == std::string::npos ? std::string::npos : end - at);
          if (!line.empty()) std::printf("    %s\n", line.c_str());
          if (end == std::string::npos) break;
          at = end + 1;
        }
      }
      continue;
    }
    switch (step.kind) {
      case SInstallStep::kMakeGroup:
      case SInstallStep::kMakeUser:
      case SInstallStep::kRunCommand:
        if (!RunCommand(step.argv, error)) return false;
        break;
      case SInstallStep::kMakeFolder: {
        if (!MakeFolderPath(CString(Utf8ToUtf16(step.path)), step.mode)) {
          error = "cannot make " + step.path + ": " + std::strerror(errno);
          return false;
        }
        if (step.ownedByService) {
          uid_t uid;
          gid_t gid;
          if (!LookUpAccount(o.account, uid, gid)) {
            error = "cannot give " + step.path + " to " + o.account + ": no user and group of that name";
            return false;
          }
          if (::chown(step.path.c_str(), uid, gid) != 0) {
            error = "cannot give " + step.path + " to " + o.account + ": " + std::strerror(errno);
            return false;
          }
        }
        // chown clears the setgid bit on some systems: the mode is set last.
        if (::chmod(step.path.c_str(), step.mode) != 0) {
          error = "cannot set the mode of " + step.path + ": " + std::strerror(errno);
          return false;
        }
        break;
      }
      case SInstallStep::kWriteFile: {
        const CString path(Utf8ToUtf16(step.path));
        if (!MakeFolderPath(FolderOfPath(path), 0755) ||
            !WriteFileAtomically(path, step.content.data(), step.content.size(), step.mode)) {
          error = "cannot write " + step.path;
          return false;
        }
        break;
      }
      case SInstallStep::kRemoveFile:
        if (::unlink(step.path.c_str()) != 0 && errno != ENOENT) {
          error = "cannot remove " + step.path + ": " + std::strerror(errno);
          return false;
        }
        break;
    }
  }
  return true;
}

namespace {

// Said after the steps under OSTREVAN_ROOT, where nothing enables the unit.
void SayTheUnitIsOnlyWritten(bool dryRun) {
  const std::string unit = UnitFolder() + "/" + kUnitName;
  std::printf(
      "The unit %s written to %s: systemd does not read that folder, and nothing enables it "
      "(without OSTREVAN_ROOT it goes to /etc/systemd/system and is enabled).\n",
      dryRun ? "would only be" : "was only", unit.c_str());
}

}  // namespace

bool InstallService(const SInstallOptions& options) {
  std::string error;
  bool ok = !options.programPath.empty() && options.programPath.find('\n') == std::string::npos;
  if (!ok) error = "the program's own path is unknown";
  if (ok) {
    error = AccountProblem(options.account);
    ok = error.empty();
  }
  if (ok) {
    // The unit starts the program from here as the service's account, and it the runner beside.
    error = ProgramAccessProblem(options.programPath, options.account);
    ok = error.empty();
  }
  ok = ok && ExecuteSteps(PlanInstall(options), options, error);
  if (!ok && ::geteuid() != 0 && !InstallsUnderRoot()) error += " (the install needs root)";
  if (!ok) std::fprintf(stderr, "OstPrintService: %s\n", error.c_str());
  if (ok && InstallsUnderRoot()) SayTheUnitIsOnlyWritten(options.dryRun);
  std::printf("%s\n", !ok              ? "Service install failed."
                      : options.dryRun ? "Service would be installed."
                                       : "Service installed successfully.");
  std::fflush(stdout);
  return ok;
}

bool UninstallService(const SInstallOptions& options) {
  std::string error;
  const bool ok = ExecuteSteps(PlanUninstall(options), options, error);
  if (!ok && ::geteuid() != 0 && !InstallsUnderRoot()) error += " (the uninstall needs root)";
  if (!ok) std::fprintf(stderr, "OstPrintService: %s\n", error.c_str());
  std::printf("%s\n", !ok              ? "Service uninstall failed."
                      : options.dryRun ? "Service would be uninstalled."
                                       : "Service uninstalled successfully.");
  std::fflush(stdout);
  return ok;
}

}  // namespace ost
