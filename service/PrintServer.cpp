#include "service/PrintServer.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <set>
#include <string>

#include "foundation/SystemUtil.h"
#include "platform/AtomicFile.h"
#include "platform/TextCodec.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/Window.h"
#include "platform/window/WindowTimers.h"
#include "service/CacheFileManager.h"
#include "service/ErrorLogManager.h"
#include "service/FileChecks.h"
#include "service/FolderWatcher.h"
#include "service/ServiceLog.h"
#include "service/TaskFileManager.h"
#include "service/TaskManager.h"
#include "zezadurar/FolderPath.h"
#include "zezadurar/SettingFile.h"

namespace ost {
namespace {

std::mutex g_singletonLock;
CPSServer* g_server = nullptr;

// A folder named by an absolute path: a relative one would be taken from wherever the service or
// the runner was started.
bool IsFolder(const CString& path) {
  struct stat st;
  return !path.IsEmpty() && path[0] == u'/' && ::stat(Utf16ToUtf8(path.view()).c_str(), &st) == 0 &&
         S_ISDIR(st.st_mode);
}

CString ErrorText(int error) { return CString(Utf8ToUtf16(std::strerror(error))); }

}  // namespace

int BindFirstFreePort(uint16_t first, uint16_t last, uint16_t& port) {
  for (uint32_t p = first; p <= last; ++p) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    // No SO_REUSEADDR: the port is ours alone.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(p));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
      port = static_cast<uint16_t>(p);
      return fd;
    }
    ::close(fd);
  }
  return -1;
}

CPSServer& CPSServer::GetInstance() {
  std::lock_guard lock(g_singletonLock);
  if (!g_server) g_server = new CPSServer();
  return *g_server;
}

void CPSServer::DeleteInstance() {
  std::lock_guard lock(g_singletonLock);
  delete g_server;
  g_server = nullptr;
}

CPSServer::CPSServer() : printers_(&SystemPrinterList()) { taskContext_.runnerPath = GetRunnerPath(); }

CPSServer::~CPSServer() {
  StopManagers();
  // The order of the service: the task manager, the lists, the task-file manager, the watcher,
  // the error log.
  tasks_.reset();
  cache_.reset();
  files_.reset();
  watcher_.reset();
  errors_.reset();
}

bool CPSServer::ChoosePort(const CString& sharedFolder, uint16_t& port, int& boundSocket) {
  failure_.Empty();
  boundSocket = BindFirstFreePort(firstPort_, lastPort_, port);
  if (boundSocket < 0) {
    failure_.Format(u"No suitable port number found.(%d-%d)", static_cast<int>(firstPort_),
                    static_cast<int>(lastPort_));
    return false;
  }
  // The file is made whole, not edited: the Config folder is writable by the service's group,
  // and an edit would carry the lines of whatever a member left or linked there into it.
  const std::string content = "[Config]\r\nPortNo=" + std::to_string(port) + "\r\n";
  const CString config = JoinPath(sharedFolder, kConfigFolderName);
  const CString path = JoinPath(config, kPortFileName);
  CAtomicFile file;
  bool written;
  {
    std::lock_guard lock(g_singletonLock);
    written = file.Begin(path, kPortFileMode) && file.Write(content.data(), static_cast<uint32_t>(content.size())) &&
              file.Commit();
  }
  if (!written) {
    ::close(boundSocket);
    boundSocket = -1;
    const int error = file.LastError();
    failure_.Format(
        u"The port file %s cannot be written (%s): the folder %s must exist and be writable by the "
        u"service's user; OstPrintService -i makes it.",
        path.c_str(), ErrorText(error).c_str(), config.c_str());
  }
  return written;
}

bool CPSServer::ReadSettings(const CString& sharedFolder) {
  failure_.Empty();
  const CString config = JoinPath(sharedFolder, kConfigFolderName);
  const CString path = JoinPath(config, kSettingFileName);
  const SSettingFileRead read =
      ReadSettingFileWithReason(path, settings_, SettingFileCheck::kFirstBytes, settingLockWaitMs_, stopping_);
  const CString lock = JoinPath(config, kSettingLockFileName);
  switch (read.outcome) {
    case SSettingFileRead::kRead: return true;
    case SSettingFileRead::kMissing:
      failure_.Format(u"The settings file %s does not exist: the viewer's automatic print settings write it.",
                      path.c_str());
      break;
    case SSettingFileRead::kCannotOpen:
      failure_.Format(u"The settings file %s cannot be read (%s): the service's user must be able to read it.",
                      path.c_str(), ErrorText(read.error).c_str());
      break;
    case SSettingFileRead::kInvalid:
      failure_.Format(
          u"The settings file %s is not a valid settings file: save the automatic print settings "
          u"again in the viewer.",
          path.c_str());
      break;
    case SSettingFileRead::kLockBusy:
      failure_.Format(u"The settings lock %s stayed held by another process for %d s: the start is given up.",
                      lock.c_str(), settingLockWaitMs_ / 1000);
      break;
    case SSettingFileRead::kGaveUp:
      failure_.Format(u"The start was stopped while it waited for the settings lock %s.", lock.c_str());
      break;
    case SSettingFileRead::kLockFailed:
      failure_.Format(
          u"The settings lock %s cannot be opened (%s): the folder %s must exist and be writable by "
          u"the service's user; OstPrintService -i makes it.",
          lock.c_str(), ErrorText(read.error).c_str(), config.c_str());
      break;
  }
  return false;
}

void CPSServer::AddErrorRecord(std::vector<SAPTaskErrorLog>& records, const SAPTaskSetting& record, uint32_t code,
                               const CString& path) {
  records.push_back(MakeErrorRecord(record, code, CurrentLocalTime(), path));
}

void CPSServer::CheckFolders() {
  for (auto& record : settings_.tasks) {
    if (!record.TaskOn) continue;
    std::vector<SAPTaskErrorLog> records;
    const CString search = FieldText(record.SearchFolder);
    if (!IsFolder(search))
      AddErrorRecord(records, record, kErrorNoFolder, search);
    else if (!HasFileAccess(search, kSearchFolderAccess))
      AddErrorRecord(records, record, kErrorSearch, search);
    const CString output = FieldText(record.OutputFolder);
    if (!IsFolder(output))
      AddErrorRecord(records, record, kErrorNoFolder, output);
    else if (!HasFileAccess(output, kOutputFolderAccess))
      AddErrorRecord(records, record, kErrorOutput, output);
    if (!records.empty()) {
      errors_->AddRecords(records);
      record.TaskOn = 0;
    }
  }
}

void CPSServer::CheckPrinters() {
  bool wanted = false;
  for (const auto& record : settings_.tasks) wanted |= record.TaskOn && record.TaskType == kTaskTypePrint;
  if (!wanted || !printers_) return;
  // Asked on a thread of its own: the start never waits on the print server longer than
  // kPrinterCheckWaitMs (or past a stop). The thread owns what it answers into.
  struct SAnswer {
    std::mutex lock;
    std::condition_variable done;
    bool answered = false;
    std::vector<CString> names;
  };
  auto answer = std::make_shared<SAnswer>();
  std::thread([answer, printers = printers_] {
    std::vector<CString> names = printers->PrinterNames();
    std::lock_guard lock(answer->lock);
    answer->names = std::move(names);
    answer->answered = true;
    answer->done.notify_all();
  }).detach();
  std::vector<CString> names;
  {
    std::unique_lock lock(answer->lock);
    for (int waited = 0; !answer->answered && waited < printerCheckWaitMs_; waited += 100) {
      if (stopping_ && stopping_->load()) break;
      answer->done.wait_for(lock, std::chrono::milliseconds(100), [&] { return answer->answered; });
    }
    if (!answer->answered) {
      Info(u"The print server did not answer within %d s: the print records stay on, and each print task finds "
           u"out whether its printer is available.",
           printerCheckWaitMs_ / 1000);
      return;
    }
    names = answer->names;
  }
  std::vector<SAPTaskErrorLog> records;
  for (auto& record : settings_.tasks) {
    if (!record.TaskOn || record.TaskType != kTaskTypePrint) continue;
    const CString printer = FieldText(record.PrinterName);
    const bool installed =
        std::any_of(names.begin(), names.end(), [&](const CString& n) { return n.CompareNoCase(printer) == 0; });
    if (installed) {
      record.TaskOn = 1;
    } else {
      AddErrorRecord(records, record, kErrorNetwork, CString());
      record.TaskOn = 0;
    }
  }
  if (!records.empty()) errors_->AddRecords(records);
}

std::vector<CString> CPSServer::CollectWatchedFolders() const {
  std::set<CString> folders;
  for (int i = 0; i < kTaskSettingCount; ++i)
    if (settings_.tasks[i].TaskOn && !searchFolders_[i].IsEmpty()) folders.insert(searchFolders_[i]);
  return std::vector<CString>(folders.begin(), folders.end());
}

bool CPSServer::Initialize(const CString& sharedFolder) {
  if (!ReadSettings(sharedFolder)) return false;
  taskContext_.workFolder = JoinPath(sharedFolder, kWorkFolderName);
  taskContext_.stopping = stopping_;
  leftovers_ = DeleteLeftoverTaskFiles(taskContext_.workFolder);
  errors_ = std::make_unique<CPSErrorLogManager>();
  CheckFolders();
  CheckPrinters();
  for (int i = 0; i < kTaskSettingCount; ++i)
    searchFolders_[i] =
        settings_.tasks[i].TaskOn ? NormalizeFolderPath(FieldText(settings_.tasks[i].SearchFolder)) : CString();
  cache_ = std::make_unique<CPSCacheFileManager>();
  SWatchedSettings watched;
  watched.image = &settings_;
  watched.searchFolders = searchFolders_;
  files_ = std::make_unique<CPSTaskFileManager>(watched, errors_.get());
  tasks_ = std::make_unique<CPSTaskManager>(settings_, searchFolders_, taskContext_, *errors_, *cache_, *files_);
  const std::vector<CString> folders = CollectWatchedFolders();
  watcher_ = std::make_unique<CPSFolderWatcher>(
      folders, [this](const CString& folder, const CString& path, int kind) { files_->AddFile(folder, path, kind); },
      [this](const CString& folder) { RescanFolder(folder); });
  if (!folders.empty()) watcher_->Start();
  const std::vector<STimeOfDay> times = MakeSchedule(settings_.header);
  std::lock_guard lock(scheduleLock_);
  schedule_ = std::make_unique<CScheduleState>(times, static_cast<int64_t>(::time(nullptr)));
  return true;
}

void CPSServer::ApplyLeftovers(const CString& folder, std::vector<CString>& newFiles,
                               std::vector<SPSFileEntry>& pending) {
  std::vector<SPSFileEntry> settled;
  std::vector<SAPTaskErrorLog> records;
  for (const SLeftoverResult& done : leftovers_) {
    if (!(NormalizeFolderPath(FolderOfPath(done.path)) == folder)) continue;
    // The enabled record of the task's index that watches this folder.
    const SAPTaskSetting* record = nullptr;
    for (int i = 0; i < kTaskSettingCount && !record; ++i)
      if (settings_.tasks[i].TaskOn && settings_.tasks[i].TaskIndex == done.taskIndex && searchFolders_[i] == folder)
        record = &settings_.tasks[i];
    if (!record) continue;
    const uint8_t state = done.result == 0 ? kTaskStateDone : kTaskStateFailed;
    SPSFileEntry* entry = nullptr;
    for (SPSFileEntry& p : pending)
      if (p.Path() == done.path) entry = &p;
    SPSFileEntry made;
    const auto fresh = std::find(newFiles.begin(), newFiles.end(), done.path);
    if (!entry && fresh != newFiles.end() && MakeFileEntry(done.path, made)) {
      // Not yet in the list (the service went before it saved it): waiting for every other
      // record that wants it, answered for this one.
      for (int i = 0; i < kTaskSettingCount; ++i) {
        const SAPTaskSetting& r = settings_.tasks[i];
        if (r.TaskOn && searchFolders_[i] == folder && r.TaskIndex >= 0 && r.TaskIndex < kTaskStateCount &&
            MatchesDeviceKinds(done.path, r) && MatchesFileKind(done.path, r))
          made.SetState(r.TaskIndex, kTaskStateWaiting);
      }
      newFiles.erase(fresh);
      pending.push_back(made);
      entry = &pending.back();
    }
    if (!entry || done.taskIndex < 0 || done.taskIndex >= kTaskStateCount) continue;
    entry->SetState(done.taskIndex, state);
    // The copy the task would have made after the runner (the service went before it): made
    // now; a copy replaces an older one, so one made before the kill is made again alike.
    if (done.result == 0 && settings_.header.SaveAction != kSaveActionOff &&
        CopyFileIntoFolder(done.path, FieldText(record->OutputFolder)) == CopyResult::kFailed)
      Error(u"Failed to copy file %s from %s to  %s", NameOfPath(done.path).c_str(),
            FieldText(record->SearchFolder).c_str(), FieldText(record->OutputFolder).c_str());
    settled.push_back(*entry);
    if (done.result > 0) AddErrorRecord(records, *record, static_cast<uint32_t>(done.result), done.path);
    Info(u"%s was finished by the runner of an earlier start (code = %d): it is not run again.", done.path.c_str(),
         static_cast<int>(done.result));
  }
  if (!records.empty()) errors_->AddRecords(records);
  if (!settled.empty()) cache_->UpdateFolder(folder, settled, {}, {});
}

void CPSServer::StartupScan() {
  for (const CString& folder : CollectWatchedFolders()) {
    if (!IsFolder(folder)) continue;
    std::vector<CString> newFiles;
    std::vector<SPSFileEntry> pending;
    std::vector<CString> notText;
    cache_->ScanFolder(folder, newFiles, pending, &notText);
    ApplyLeftovers(folder, newFiles, pending);
    files_->RestorePending(pending);
    for (const auto& path : newFiles) files_->AddFile(folder, path, kFileAdded);
    for (const auto& path : notText) files_->AddFile(folder, path, kFileNameNotText);
  }
}

void CPSServer::RescanFolder(const CString& folder) {
  std::vector<SPSFileEntry> entries;
  std::vector<CString> tooLong, notText;
  ListFolderFiles(folder, entries, &tooLong, &notText);
  for (const auto& entry : entries) files_->AddFileIfUnknown(folder, entry.Path(), cache_->Knows(folder, entry));
  for (const auto& path : tooLong) files_->AddFileIfUnknown(folder, path, false);
  for (const auto& path : notText) files_->AddFile(folder, path, kFileNameNotText);
}

void CPSServer::OnTaskTimer(int64_t now) {
  if (!tasks_) return;
  // Idle: the journals of the finished files go into the lists.
  if (!tasks_->HasTasks() && files_->IsIdle()) cache_->FoldAll();
  if (settings_.header.ExecuteMode == kExecuteAuto) {
    tasks_->CreateTasks();
    return;
  }
  bool due;
  {
    std::lock_guard lock(scheduleLock_);
    due = schedule_ && schedule_->Tick(now);
  }
  if (due) tasks_->CreateTasks();
}

SAPStatusBody CPSServer::Status() {
  SAPStatusBody body;
  body.state = tasks_ && tasks_->HasTasks() ? kServiceStateBusy : kServiceStateIdle;
  body.executeMode = settings_.header.ExecuteMode;
  body.interval = settings_.header.IntervalHours;
  body.enabledCount = static_cast<uint32_t>(CountEnabledTasks(settings_));
  return body;
}

std::vector<SAPTaskErrorLog> CPSServer::ErrorRecords() {
  return errors_ ? errors_->Records() : std::vector<SAPTaskErrorLog>{};
}

bool CPSServer::ResetCaches() {
  if (!cache_) return true;
  bool ok = true;
  std::set<CString> handled;
  const uint32_t count =
      settings_.header.TaskCount < kTaskSettingCount ? settings_.header.TaskCount : kTaskSettingCount;
  for (uint32_t i = 0; i < count; ++i) {
    const CString folder = NormalizeFolderPath(FieldText(settings_.tasks[i].SearchFolder));
    if (folder.IsEmpty() || handled.count(folder) || !IsFolder(folder)) continue;
    handled.insert(folder);
    if (!cache_->DeleteFolderLists(folder)) ok = false;
  }
  return ok;
}

void CPSServer::StopManagers() {
  if (watcher_) watcher_->Stop();
  if (files_) files_->Stop();
  if (tasks_) tasks_->Shutdown();
  // No task runs any more: the journals go into the lists.
  if (cache_) cache_->FoldAll();
}

// --- The task window ---

namespace {

// Posted by the set-up thread when the start-up scan is done: the timer starts on the window's
// own thread.
constexpr UINT kTaskSetUpMessage = WM_APP + 0x0101;

}  // namespace

CPSTaskWindow::CPSTaskWindow(ITaskWindowClient& client) : client_(client) {}

CPSTaskWindow::~CPSTaskWindow() { Destroy(); }

LRESULT CPSTaskWindow::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* window = reinterpret_cast<CPSTaskWindow*>(GetWindowLongPtr(hwnd, GWLP_USERDATA));
  if (window && message == kTaskSetUpMessage) {
    SetTimer(hwnd, kTaskTimerId, kTaskTimerMs, nullptr);
    return 0;
  }
  if (window && message == WM_TIMER && wParam == kTaskTimerId) {
    window->client_.OnTaskTimer(static_cast<int64_t>(::time(nullptr)));
    return 0;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

bool CPSTaskWindow::Create() {
  if (window_) return true;
  WNDCLASS existing;
  if (!GetClassInfo(kTaskWindowClass, existing)) {
    WNDCLASS cls;
    cls.lpfnWndProc = &CPSTaskWindow::WindowProc;
    cls.lpszClassName = kTaskWindowClass;
    RegisterClass(cls);
  }
  window_ = CreateWindowEx(0, kTaskWindowClass, u"", WS_OVERLAPPED, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                           CW_USEDEFAULT, HWND_MESSAGE, 0, nullptr);
  if (!window_) return false;
  SetWindowLongPtr(window_, GWLP_USERDATA, reinterpret_cast<intptr_t>(this));
  const HWND window = window_;
  setup_ = std::thread([this, window] {
    client_.StartupScan();
    Info(u"Start-up scan finished.");
    // A window destroyed meanwhile refuses the message.
    PostMessage(window, kTaskSetUpMessage, 0, 0);
    setUp_.store(true);
  });
  return true;
}

void CPSTaskWindow::Destroy() {
  if (window_) KillTimer(window_, kTaskTimerId);
  if (setup_.joinable()) setup_.join();
  if (!window_) return;
  DestroyWindow(window_);  // drops a set-up notice still queued
  window_ = nullptr;
  UnregisterClass(kTaskWindowClass);  // refused while another task window exists
}

}  // namespace ost
