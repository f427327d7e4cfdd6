// CPSServer, the print service's core: the service's own copy of the settings and the managers
// that act on it (error log, task manager, processed-file lists, task-file manager, folder
// watcher); the choice of the TCP port and the port file that tells the viewer where to connect;
// the start-up checks of the settings; the start-up scan of the watched folders; and the task
// timer that decides when waiting files become tasks.
//
// The settings are read once at start-up (a changed file takes effect at the next start); the
// service changes only its own copy, switching off records that fail a check.
#pragma once

#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/CString.h"
#include "platform/Printers.h"
#include "platform/window/WindowMessages.h"
#include "service/ProtocolServer.h"
#include "service/PrtCvtTask.h"
#include "service/Schedule.h"
#include "zezadurar/AutoPrintSettings.h"
#include "zezadurar/SettingFile.h"

namespace ost {

class CPSErrorLogManager;
class CPSTaskManager;
class CPSFolderWatcher;
class CPSTaskFileManager;
class CPSCacheFileManager;

inline constexpr uint16_t kFirstServicePort = 34652;
inline constexpr uint16_t kLastServicePort = 34661;
inline constexpr uint32_t kPortFileMode = 0644;
// How long the start waits for the print server's list of printers.
inline constexpr int kPrinterCheckWaitMs = 3000;

// Access masks of the start-up checks.
inline constexpr uint32_t kSearchFolderAccess = 0x1201BF;  // generic read, write and execute
inline constexpr uint32_t kOutputFolderAccess = 0x1201B6;  // generic write and execute

// What the task window drives: the start-up scan of its set-up thread, and the tick of its timer
// on the service thread.
class ITaskWindowClient {
 public:
  virtual ~ITaskWindowClient() = default;
  virtual void StartupScan() = 0;
  // The timer's tick at `now` (seconds since 1970).
  virtual void OnTaskTimer(int64_t now) = 0;
};

// Binds a TCP socket alone to the first free port of `first`..`last` on 127.0.0.1 and keeps it
// (the caller listens on it, so no other program can take the port in between). -1 when none.
int BindFirstFreePort(uint16_t first, uint16_t last, uint16_t& port);

class CPSServer : public IServiceStatusSource, public ITaskWindowClient {
 public:
  // The process's singleton (made on first use, under the singleton lock).
  static CPSServer& GetInstance();
  static void DeleteInstance();

  CPSServer();
  ~CPSServer() override;

  // Settings a test or the program may change before Initialize.
  void SetPrinterList(IPrinterList* printers) { printers_ = printers; }
  void SetRunnerPath(const CString& path) { taskContext_.runnerPath = path; }
  void SetRunnerTimeLimitMs(int64_t ms) { taskContext_.runnerTimeLimitMs = ms; }
  void SetPortRange(uint16_t first, uint16_t last) { firstPort_ = first, lastPort_ = last; }
  void SetSettingLockWaitMs(int ms) { settingLockWaitMs_ = ms; }
  void SetPrinterCheckWaitMs(int ms) { printerCheckWaitMs_ = ms; }
  // A flag that ends the wait for the settings lock when it turns true (the service's stop).
  void SetStopFlag(const std::atomic<bool>* stopping) { stopping_ = stopping; }

  // Chooses the port, writes the port file and gives the bound socket. The port file is written
  // whole ("[Config]" and "PortNo=", atomically, mode 0644): nothing of an earlier file at that
  // path, or of a file it linked to, is carried into it.
  bool ChoosePort(const CString& sharedFolder, uint16_t& port, int& boundSocket);
  // Reads and checks the settings and makes the managers; false without valid settings.
  bool Initialize(const CString& sharedFolder);
  bool ReadSettings(const CString& sharedFolder);
  // Why ChoosePort, ReadSettings or Initialize failed last, naming the folder or file and what
  // makes it; empty after a success.
  const CString& FailureReason() const { return failure_; }
  void CheckFolders();
  // Switches off the print records whose printer is not installed (code 7). A print server that
  // does not answer within the wait leaves them on: the start does not depend on it.
  void CheckPrinters();
  std::vector<CString> CollectWatchedFolders() const;

  // The work of the start-up thread.
  void StartupScan() override;
  // A rescan of a folder: every file the service does not know goes to the task-file manager.
  void RescanFolder(const CString& folder);

  // The task timer's tick at `now` (seconds since 1970).
  void OnTaskTimer(int64_t now) override;

  // IServiceStatusSource, for the protocol's commands.
  SAPStatusBody Status() override;
  std::vector<SAPTaskErrorLog> ErrorRecords() override;
  bool ResetCaches() override;

  // The tear-down of the managers, in the service's order: watcher, task-file manager, task
  // manager (which waits for the running task).
  void StopManagers();

  SAPSettingImage& Settings() { return settings_; }
  CPSErrorLogManager* ErrorLog() { return errors_.get(); }
  CPSTaskFileManager* TaskFiles() { return files_.get(); }
  CPSTaskManager* Tasks() { return tasks_.get(); }
  CPSCacheFileManager* Cache() { return cache_.get(); }
  CPSFolderWatcher* Watcher() { return watcher_.get(); }
  const std::array<CString, kTaskSettingCount>& SearchFolders() const { return searchFolders_; }
  const CString& WorkFolder() const { return taskContext_.workFolder; }

 private:
  void AddErrorRecord(std::vector<SAPTaskErrorLog>& records, const SAPTaskSetting& record, uint32_t code,
                      const CString& path);
  // The start-up scan of a folder meets the files an earlier start's runner finished: answered
  // for their record (and saved so), never handed to a task again.
  void ApplyLeftovers(const CString& folder, std::vector<CString>& newFiles, std::vector<SPSFileEntry>& pending);

  SAPSettingImage settings_;
  std::array<CString, kTaskSettingCount> searchFolders_;
  IPrinterList* printers_ = nullptr;
  STaskContext taskContext_;
  uint16_t firstPort_ = kFirstServicePort;
  uint16_t lastPort_ = kLastServicePort;
  int settingLockWaitMs_ = kServiceSettingLockWaitMs;
  int printerCheckWaitMs_ = kPrinterCheckWaitMs;
  const std::atomic<bool>* stopping_ = nullptr;
  CString failure_;
  std::vector<SLeftoverResult> leftovers_;  // from the task files an earlier start left
  std::unique_ptr<CPSErrorLogManager> errors_;
  std::unique_ptr<CPSCacheFileManager> cache_;
  std::unique_ptr<CPSTaskFileManager> files_;
  std::unique_ptr<CPSTaskManager> tasks_;
  std::unique_ptr<CPSFolderWatcher> watcher_;
  std::mutex scheduleLock_;
  std::unique_ptr<CScheduleState> schedule_;
};

inline constexpr const char16_t* kTaskWindowClass = u"WinClass_ZezaDurarTask";
inline constexpr uintptr_t kTaskTimerId = 1;
inline constexpr uint32_t kTaskTimerMs = 1000;

// The hidden task window of the service: a message-only window of the thread that creates it
// (the service thread), whose WM_TIMER of id 1 ticks the client once a second, and the set-up
// thread that runs the start-up scan; the timer starts when the scan is done.
class CPSTaskWindow {
 public:
  explicit CPSTaskWindow(ITaskWindowClient& client);
  ~CPSTaskWindow();
  CPSTaskWindow(const CPSTaskWindow&) = delete;
  CPSTaskWindow& operator=(const CPSTaskWindow&) = delete;

  // Makes the window on the calling thread and starts the set-up thread; false when the window
  // cannot be made.
  bool Create();
  // Stops the timer, waits for the set-up thread, destroys the window and gives its class back.
  void Destroy();
  HWND Window() const { return window_; }
  // True once the start-up scan is done (for tests and the program's readiness).
  bool IsSetUp() const { return setUp_.load(); }

 private:
  static LRESULT WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

  ITaskWindowClient& client_;
  HWND window_ = nullptr;
  std::thread setup_;
  std::atomic<bool> setUp_{false};
};

}  // namespace ost
