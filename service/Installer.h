// Installing and removing the print service as a systemd unit.
//
// "-i" makes the service's group and user (system accounts, no login), its folders below the
// shared data folder, writes the unit "OstPrintService.service" and enables it:
//   <shared data folder>          0755  service user and group
//   <shared data folder>/Config   2770  service user and group (setgid: files in it get the group)
//   <shared data folder>/Temp     0700  service user
//   <shared data folder>/Log      0750  service user and group
// Those who configure the service join its group. "-u" disables and stops the unit and removes
// its file; the data, the user and the group stay.
//
// The unit runs the program under that user (Type=notify; KillMode=mixed, so a stop reaches the
// service first and the runner only when the stop times out; TimeoutStopSec above the runner's
// time limit; CAP_LEASE for the readiness check of files other users write; Restart=on-failure
// with a delay, so a start that failed, for example on a settings lock held too long, is tried
// again). The account may not be root: the service never runs as root.
//
// Under OSTREVAN_ROOT everything stays below the root: the unit is only written, to
// <root>/etc/systemd/system (where systemd does not look), carrying the root to the service;
// systemctl is not run, and the install says so. "-u" there only removes that file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ost {

inline constexpr const char* kUnitName = "OstPrintService.service";
inline constexpr const char* kDefaultServiceAccount = "ostprintservice";

struct SInstallOptions {
  std::string programPath;                       // the program the unit starts
  std::string account = kDefaultServiceAccount;  // user and group of the service
  int64_t runnerTimeLimitSeconds = 1800;
  bool dryRun = false;  // print the steps, do nothing
};

struct SInstallStep {
  enum Kind { kMakeGroup, kMakeUser, kMakeFolder, kWriteFile, kRemoveFile, kRunCommand };
  Kind kind;
  std::string path;  // folder or file
  uint32_t mode = 0;
  bool ownedByService = false;    // chown to the service's user and group
  std::string content;            // kWriteFile
  std::vector<std::string> argv;  // kMakeGroup, kMakeUser, kRunCommand (looked up on PATH)
  std::string Describe() const;
};

// Seconds systemd waits before it starts a failed service again.
inline constexpr int kRestartDelaySeconds = 30;

// The folder the unit file goes to.
std::string UnitFolder();
// True when OSTREVAN_ROOT moves the install below a root of its own.
bool InstallsUnderRoot();

// The service's folders below the shared data folder with their modes, parents first.
struct SServiceFolder {
  std::string path;
  uint32_t mode;
};
std::vector<SServiceFolder> ServiceFolders();
// Makes the service's folders that are missing, owned by the calling user (the foreground
// try-out under OSTREVAN_ROOT); false with the reason when one cannot be made.
bool MakeServiceFolders(std::string& error);
// Why an account cannot run the service (root, or no name); empty when it can.
std::string AccountProblem(const std::string& account);
// Why the account could not run the program from its path, or empty: every folder on the way
// must let it pass, the program and the runner beside it ("OstZezaDurar") be there for it to
// read and run. An account not made yet counts as one of a group of its own.
std::string ProgramAccessProblem(const std::string& programPath, const std::string& account);
// The text of the unit file.
std::string ComposeUnitFile(const SInstallOptions& options);
std::vector<SInstallStep> PlanInstall(const SInstallOptions& options);
std::vector<SInstallStep> PlanUninstall(const SInstallOptions& options);
// Carries the steps out in order; stops at the first failure (described in `error`).
bool ExecuteSteps(const std::vector<SInstallStep>& steps, const SInstallOptions& options, std::string& error);

// Install and uninstall as the program does them: print one result line on standard output
// ("Service installed successfully." or "Service install failed.", and so on; a dry run ends
// with "Service would be installed." or "Service would be uninstalled."), the reason of a
// failure on standard error. False when a step failed.
bool InstallService(const SInstallOptions& options);
bool UninstallService(const SInstallOptions& options);

}  // namespace ost
