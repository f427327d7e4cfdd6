#include "service/Installer.h"

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/AtomicFile.h"
#include "platform/Process.h"
#include "platform/SpecialFolders.h"
#include "platform/TextCodec.h"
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

}  // namespace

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
