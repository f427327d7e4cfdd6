// The print service program: its command line, the service object with its state reports and
// controls, and the start-up and stop order of the whole service.
//
// On Linux the service runs as a systemd unit of Type=notify (Installer.h writes it) under a
// user and group of its own, never as root. The program's main thread plays the part of the
// service control dispatcher: it waits for SIGTERM (and SIGINT in the foreground) and runs the
// stop; the service thread runs the start-up, its message loop (ServiceLoop.h) and the
// tear-down. The stop reaches the service thread only through messages: a notification sent to
// the listener, one sent to the connection manager, then WM_QUIT. State reports go to systemd
// (READY=1, STOPPING=1) when it started the program.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/CString.h"
#include "service/ListenerNotifier.h"
#include "service/ServiceLoop.h"

namespace ost {

inline constexpr const char16_t* kServiceName = u"OstPrintService";
inline constexpr const char16_t* kServiceVersionLabel = u"R3.16.01";
inline constexpr const char16_t* kServiceDescription = u"provide zeza durar/convert service.";
// The file of the work folder whose lock a running service holds for its whole life.
inline constexpr const char16_t* kInstanceLockName = u"OstPrintService.lock";

// The service's arguments: "-NAME", "/NAME" or "-NAME=value", names kept in upper case.
class CPSCommandLine {
 public:
  void Parse(int count, const char16_t* const* arguments);
  void Parse(const std::vector<CString>& arguments);
  bool HasOption(const CString& name) const;
  CString GetOption(const CString& name) const;
  void SetOption(const CString& name, const CString& value);
  // The program path in quotes and a blank, then each option as "/NAME=value" in quotes and a
  // blank (the form a runner's command line has on Windows; shown in logs, never run).
  CString Compose(const CString& programPath) const;

 private:
  std::map<std::u16string, CString> options_;
};

// Service states, numbered as the Windows service states.
enum class ServiceStatus : uint32_t { kStopped = 1, kStartPending = 2, kStopPending = 3, kRunning = 4 };

// Where state reports go.
class IServiceStatusReporter {
 public:
  virtual ~IServiceStatusReporter() = default;
  virtual void Report(ServiceStatus state, uint32_t waitHintMs, uint32_t checkPoint) = 0;
};

// Reports to systemd through $NOTIFY_SOCKET; nothing when the variable is not set.
class CSystemdReporter final : public IServiceStatusReporter {
 public:
  void Report(ServiceStatus state, uint32_t waitHintMs, uint32_t checkPoint) override;
};

// Sends one notification ("READY=1", "STOPPING=1") to systemd; false when not started by it.
bool NotifySystemd(const std::string& state);

class CServiceCore;
class CDSTaskQueue;

class CPSServiceBase {
 public:
  explicit CPSServiceBase(IServiceStatusReporter& reporter) : reporter_(reporter) {}
  virtual ~CPSServiceBase() = default;
  virtual CString GetServiceName() const = 0;
  virtual void Run() {}
  virtual void OnStop() {}
  virtual void OnShutdown() {}
  // Handles a control code; answers 0, or 120 for a code not handled.
  uint32_t HandleControl(uint32_t code);
  void ReportStatus(ServiceStatus state, uint32_t waitHintMs);
  ServiceStatus CurrentState() const { return state_.load(); }

 private:
  IServiceStatusReporter& reporter_;
  std::atomic<uint32_t> checkPoint_{0};
  std::atomic<ServiceStatus> state_{ServiceStatus::kStartPending};
};

// Options of a run, from the command line.
struct SServiceOptions {
  int64_t runnerTimeLimitSeconds = 1800;
  CString runnerPath;  // empty: beside the program
};

class CPSService : public CPSServiceBase {
 public:
  CPSService(IServiceStatusReporter& reporter, SServiceOptions options);
  ~CPSService() override;

  CString GetServiceName() const override { return kServiceName; }
  // Start-up, the service loop, tear-down (the service thread).
  void Run() override;
  // "Stop command is coming.", then Stop (the control thread).
  void OnStop() override;
  void OnShutdown() override;

  bool Initialize();
  void Finalize();
  // The stop order: the listener closes, the connection workers end, the connections close, the
  // loop ends.
  void Stop();

  CServiceLoop& Loop() { return loop_; }
  bool IsInitialized() const { return initialized_.load(); }
  // After Run: whether the start-up failed, and why (the folder or file and what makes it).
  bool StartFailed() const { return startFailed_.load(); }
  // Whether a stop was asked for (a start it cut short is no failure).
  bool StopRequested() const { return stopping_.load(); }
  const CString& FailureReason() const { return failure_; }

 private:
  // Keeps the reason of a failed start-up and logs it at level E; answers false.
  bool Fail(const CString& reason);
  // What the stop may reach from its own thread, published by the start-up and withdrawn
  // before the tear-down.
  void Publish(bool made);

  SServiceOptions options_;
  CServiceLoop loop_;
  std::unique_ptr<CServiceCore> core_;
  std::mutex stopLock_;
  CListenerNotifier::STarget acceptorTarget_;
  CListenerNotifier::STarget managerTarget_;
  CDSTaskQueue* workers_ = nullptr;
  int instanceLock_ = -1;  // the data folder's lock, held until the process ends
  std::atomic<bool> initialized_{false};
  std::atomic<bool> startFailed_{false};
  std::atomic<bool> stopping_{false};
  CString failure_;
};

// On a crash (SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT): a backtrace to standard error (the
// journal) and into "OstPrintService-<seconds>.crash" in the work folder, then the signal again
// with its default action.
void InstallCrashHandler(const CString& workFolder);

// The program: "-i" installs (Installer.h), "-u" uninstalls, "-f" runs in the foreground (under
// OSTREVAN_ROOT after making the service's folders below it); without a switch the service runs
// when systemd started it and the program returns at once otherwise, printing nothing. As root
// it refuses to run the service. Answers the exit code: 0, or 1 when the install, the uninstall
// or the start failed, whose reason goes to standard error (and, for the start, to the log and
// to systemd's status).
int ServiceProgramMain(int argc, char** argv);

}  // namespace ost
