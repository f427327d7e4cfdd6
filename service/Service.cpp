/*
 * Parses the switches, then installs or removes the service, or runs it on two threads. The main
 * thread blocks the stop signals, starts the service thread and waits in sigwait; the service
 * thread builds the server, the connection manager and the acceptor, then stays in its message
 * loop until it is told to quit. Stop runs on the main thread and reaches the acceptor and the
 * manager only through what Publish left under stopLock_, so Publish(false) has to come before
 * they are deleted. The instance lock is taken before the log is opened, and the log closes after
 * the tear-down steps that still write to it.
 */
#include "service/Service.h"

#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/Process.h"
#include "platform/TextCodec.h"
#include "service/Installer.h"
#include "service/PrintServer.h"
#include "service/ProtocolServer.h"
#include "service/ServiceLog.h"
#include "zezadurar/FolderPath.h"

namespace ost {

// --- Command line ---

namespace {

bool IsBlankOrTab(char16_t c) { return c == u' ' || c == u'\t'; }

std::u16string Upper(const CString& name) {
  CString upper = name;
  upper.MakeUpper();
  return upper.str();
}

}  // namespace

// An argument counts only when its first character after blanks is '-' or '/'; others are skipped,
// so a value must stand in the same argument as its name. A name given twice keeps the last value.
void CPSCommandLine::Parse(const std::vector<CString>& arguments) {
  for (const CString& argument : arguments) {
    const std::u16string& a = argument.str();
    size_t i = 0;
    while (i < a.size() && IsBlankOrTab(a[i])) ++i;
    if (i >= a.size() || (a[i] != u'-' && a[i] != u'/')) continue;
    ++i;
    const size_t nameStart = i;
    while (i < a.size() && !IsBlankOrTab(a[i]) && a[i] != u'=') ++i;
    // For "-runnerlimit=60" the name is "runnerlimit", stored as RUNNERLIMIT, and the value is
    // "60". The skip that follows takes a whole run of blanks and '=' signs, so a value cannot
    // begin with either; "-f" gets an empty value.
    const CString name(a.substr(nameStart, i - nameStart));
    while (i < a.size() && (IsBlankOrTab(a[i]) || a[i] == u'=')) ++i;
    options_[Upper(name)] = CString(a.substr(i));
  }
}

void CPSCommandLine::Parse(int count, const char16_t* const* arguments) {
  std::vector<CString> list;
  for (int i = 0; i < count; ++i) list.emplace_back(arguments[i]);
  Parse(list);
}

bool CPSCommandLine::HasOption(const CString& name) const { return options_.count(Upper(name)) != 0; }

// An option without a value and an option that was not given both answer an empty string;
// HasOption tells them apart.
CString CPSCommandLine::GetOption(const CString& name) const {
  const auto found = options_.find(Upper(name));
  return found == options_.end() ? CString() : found->second;
}

void CPSCommandLine::SetOption(const CString& name, const CString& value) { options_[Upper(name)] = value; }

CString CPSCommandLine::Compose(const CString& programPath) const {
  CString line = u"\"" + programPath + u"\" ";
  // The map walks its names in sorted order, not in the order of the arguments: "-runnerlimit=60
  // -f" comes out as "/F" "/RUNNERLIMIT=60".
  for (const auto& [name, value] : options_) {
    line += u"\"/";
    line += CString(name);
    if (!value.IsEmpty()) line += u"=" + value;
    line += u"\" ";
  }
  return line;
}

// --- State reports ---

bool NotifySystemd(const std::string& state) {
  const char* socketPath = std::getenv("NOTIFY_SOCKET");
  if (!socketPath || !*socketPath) return false;
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const size_t length = std::strlen(socketPath);
  // The name must leave room for a terminating zero in sun_path, and only a file path or an '@'
  // name is accepted.
  if (length >= sizeof address.sun_path || (socketPath[0] != '/' && socketPath[0] != '@')) return false;
  std::memcpy(address.sun_path, socketPath, length);
  if (socketPath[0] == '@') address.sun_path[0] = '\0';  // an abstract socket
  const int fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  // The address length counts just the bytes of the name, without a terminating zero: in an
  // abstract address a further zero would be part of the name and so mean a different socket.
  // "@sd/n" is sent as 5 name bytes, the first of them zero.
  const ssize_t sent = ::sendto(fd, state.data(), state.size(), MSG_NOSIGNAL, reinterpret_cast<sockaddr*>(&address),
                                static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + length));
  ::close(fd);
  return sent == static_cast<ssize_t>(state.size());
}

// Start-pending and stopped send nothing, and the wait hint and check point are dropped.
void CSystemdReporter::Report(ServiceStatus state, uint32_t, uint32_t) {
  switch (state) {
    case ServiceStatus::kRunning: NotifySystemd("READY=1\nSTATUS=Running"); break;
    case ServiceStatus::kStopPending: NotifySystemd("STOPPING=1"); break;
    default: break;
  }
}

// Called from the service thread and from the thread that stops it, hence the atomic members. The
// check point advances only with pending reports: start-pending, running and two stop-pending
// reports carry 0, 0, 1 and 2.
void CPSServiceBase::ReportStatus(ServiceStatus state, uint32_t waitHintMs) {
  state_.store(state);
  const bool pending = state == ServiceStatus::kStartPending || state == ServiceStatus::kStopPending;
  reporter_.Report(state, waitHintMs, pending ? checkPoint_++ : 0);
}

// A stop or shutdown is carried out on the caller's thread, so the answer comes only after OnStop
// or OnShutdown has returned. Codes 128 to 255 are accepted without effect; 6, for one, gets 120.
uint32_t CPSServiceBase::HandleControl(uint32_t code) {
  switch (code) {
    case 1:  // stop
      OnStop();
      return 0;
    case 2:  // pause and continue: the service has neither
    case 3: return 0;
    case 4:  // interrogate
      // Repeats the present state; while that is a pending one, the repeat uses up a check point
      // too.
      ReportStatus(state_.load(), 0);
      return 0;
    case 5:   // shutdown
    case 15:  // pre-shutdown
      OnShutdown();
      return 0;
    default: return code >= 128 && code <= 255 ? 0 : 120;
  }
}

// --- Crash report ---

namespace {

// Filled by InstallCrashHandler ahead of time, so that the signal handler only has to read it.
// Empty means that no crash file is written.
char g_crashFolder[PATH_MAX] = "";

void WriteText(int fd, const char* text) { (void)!::write(fd, text, std::strlen(text)); }

// Async-signal-safe: a backtrace to standard error (the journal) and into a file of the work
// folder, then the signal again with its default action (a core dump where enabled).
void OnCrash(int signal) {
  // Everything in the handler sits in fixed buffers: the crash may have struck inside malloc with
  // its lock held, so nothing here may allocate.
  void* frames[64];
  const int count = ::backtrace(frames, 64);
  WriteText(2, "OstPrintService has to exit because of a unexpected exception.\n");
  ::backtrace_symbols_fd(frames, count, 2);
  if (g_crashFolder[0]) {
    char path[PATH_MAX + 64];
    char digits[24];
    uint64_t seconds = static_cast<uint64_t>(::time(nullptr));
    int n = 0;
    // The digits come out lowest first and are copied backwards below: 120 is stored as 0, 2, 1.
    // Testing at the end gives a clock of zero its one digit.
    do {
      digits[n++] = static_cast<char>('0' + seconds % 10);
      seconds /= 10;
    } while (seconds && n < 23);
    size_t at = 0;
    // The folder fills at most PATH_MAX bytes. The 64 bytes beyond hold the 17 of the prefix, up
    // to 23 digits, the 6 of the suffix and the zero, 47 in all.
    for (const char* p = g_crashFolder; *p && at < PATH_MAX; ++p) path[at++] = *p;
    for (const char* p = "/OstPrintService-"; *p; ++p) path[at++] = *p;
    while (n) path[at++] = digits[--n];
    for (const char* p = ".crash"; *p; ++p) path[at++] = *p;
    path[at] = '\0';
    // O_EXCL keeps an earlier report: a second crash within the same second opens nothing and
    // leaves its trace on standard error only.
    const int fd = ::open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd >= 0) {
      WriteText(fd, "OstPrintService has to exit because of a unexpected exception.\n");
      ::backtrace_symbols_fd(frames, count, fd);
      ::close(fd);
      WriteText(2, "Exception info has been dumped into file ");
      WriteText(2, path);
      WriteText(2, ".\n");
    }
  }
  ::signal(signal, SIG_DFL);
  ::raise(signal);
}

}  // namespace

void InstallCrashHandler(const CString& workFolder) {
  const std::string folder = Utf16ToUtf8(workFolder.view());
  // A folder name that does not fit together with its zero is not stored at all, rather than cut
  // off to name some other folder.
  if (folder.size() < sizeof g_crashFolder) std::memcpy(g_crashFolder, folder.c_str(), folder.size() + 1);
  void* frames[1];
  ::backtrace(frames, 1);  // loads what backtrace needs before a crash has to
  struct sigaction action {};
  action.sa_handler = OnCrash;
  // The default action is back as soon as OnCrash is entered, so the same fault inside the handler
  // ends the process instead of entering it again.
  action.sa_flags = SA_RESETHAND;
  for (int s : {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT}) ::sigaction(s, &action, nullptr);
}

// --- The service ---

// What the service makes at start-up and tears down at the end.
class CServiceCore {
 public:
  // The members stand in the order they are built on each other and are destroyed in reverse: the
  // acceptor goes before the manager it was made from, and the registry, which holds a plain
  // pointer to packetHandler, goes last.
  PacketHandlerRegistry registry;
  std::unique_ptr<CPSPacketHandlerR010000> packetHandler;
  std::unique_ptr<CZRConnectionHandlerMgr> manager;
  std::unique_ptr<CZRAcceptor> acceptor;
  std::unique_ptr<CPSTaskWindow> taskWindow;
};

CPSService::CPSService(IServiceStatusReporter& reporter, SServiceOptions options)
    : CPSServiceBase(reporter), options_(std::move(options)), core_(std::make_unique<CServiceCore>()) {}

CPSService::~CPSService() {
  // Closing the descriptor also gives up the flock. The file itself stays, and the next start
  // locks it again.
  if (instanceLock_ >= 0) ::close(instanceLock_);
}

bool CPSService::Fail(const CString& reason) {
  failure_ = reason;
  // The reason is passed as an argument, since a '%' in a path would otherwise be read as part of
  // the format.
  Error(u"%s", reason.c_str());
  return false;
}

// Runs on the service thread. On false, whatever was already built stays in core_, and Run takes
// it down.
bool CPSService::Initialize() {
  if (!loop_.Bind()) return Fail(u"The service thread's message queue cannot be made.");
  const CString shared = GetAutoPrintDataFolder();
  const CString work = JoinPath(shared, kWorkFolderName);
  InstallCrashHandler(work);
  if (!EnsureFolder(work, 0700)) {
    // Read first, because the string work below may change errno.
    const int error = errno;
    CString reason;
    reason.Format(
        u"The work folder %s cannot be made (%s): OstPrintService -i makes the service's folders, and -f "
        u"makes them below OSTREVAN_ROOT when it is set.",
        work.c_str(), CString(Utf8ToUtf16(std::strerror(error))).c_str());
    return Fail(reason);  // before the log: only standard error has it
  }
  // One service per data folder: a second one would write its port over the first one's and run
  // every dropped file again. The lock is held until the process ends.
  const CString lockPath = JoinPath(work, kInstanceLockName);
  instanceLock_ = ::open(Utf16ToUtf8(lockPath.view()).c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  // When the open fails, flock is not tried and errno is still that of the open. EWOULDBLOCK with
  // a valid descriptor means that someone else holds the lock; other errors take the second
  // message.
  if (instanceLock_ < 0 || ::flock(instanceLock_, LOCK_EX | LOCK_NB) != 0) {
    const int error = errno;
    CString reason;
    if (instanceLock_ >= 0 && error == EWOULDBLOCK)
      reason.Format(
          u"Another OstPrintService is running on the data folder %s (it holds %s): only one service may use "
          u"a data folder at a time; stop the other one first.",
          shared.c_str(), lockPath.c_str());
    else
      reason.Format(u"The lock file %s cannot be opened (%s): the work folder must belong to the service's user.",
                    lockPath.c_str(), CString(Utf8ToUtf16(std::strerror(error))).c_str());
    failure_ = reason;
    // The running service holds its log: the line is appended beside its lines.
    AppendToServiceLog(shared, kLogLevelError, reason);
    // Run logs this text as well, but the log has not been opened on this path, so the line is
    // appended here.
    AppendToServiceLog(shared, kLogLevelError, u"Initializing Failed.");
    return false;
  }
  OpenServiceLog(shared);  // without a log the service runs on
  Info(u"Log System has been established.");
  Info(u"Welcome to use %s %s.", kServiceName, kServiceVersionLabel);
  Info(u"OstPrintService startup...");
  Info(u"Start initializing.");
  // A failed chdir does not stop the start; the absence of this line in the log is its only trace.
  if (::chdir(Utf16ToUtf8(shared.view()).c_str()) == 0) Info(u"Set current directory to %s", shared.c_str());

  CPSServer& server = CPSServer::GetInstance();
  server.SetStopFlag(&stopping_);  // a stop during the start ends its wait for the settings lock
  if (!options_.runnerPath.IsEmpty()) server.SetRunnerPath(options_.runnerPath);
  // Seconds to milliseconds: the default of 1800 becomes 1,800,000.
  server.SetRunnerTimeLimitMs(options_.runnerTimeLimitSeconds * 1000);
  uint16_t port = 0;
  int bound = -1;
  if (!server.ChoosePort(shared, port, bound)) return Fail(server.FailureReason());
  core_->packetHandler = std::make_unique<CPSPacketHandlerR010000>(server);
  core_->registry[kServiceProtocolVersion] = core_->packetHandler.get();
  core_->manager = std::make_unique<CZRConnectionHandlerMgr>(std::make_unique<CPSReqHandlerFactory>(core_->registry));
  core_->acceptor = std::make_unique<CZRAcceptor>(*core_->manager);
  // Published before listening begins, so that a stop arriving from then on finds a listener to
  // close.
  Publish(true);
  // When Listen fails, the descriptor is still this method's to close.
  if (!core_->acceptor->Listen(bound)) {
    ::close(bound);
    CString reason;
    reason.Format(u"Listening socket creating failed at port %d.", static_cast<int>(port));
    return Fail(reason);
  }
  Info(u"Listening socket has been created at port %d", port);
  if (!server.Initialize(shared)) return Fail(server.FailureReason());
  core_->taskWindow = std::make_unique<CPSTaskWindow>(server);
  if (!core_->taskWindow->Create()) return Fail(u"The hidden task window cannot be made.");
  return true;
}

// Takes the lock that Stop holds while the workers end. Publish(false) therefore waits for a
// Shutdown in progress, and once it returns Stop can only find a null workers_, so the caller may
// delete the manager.
void CPSService::Publish(bool made) {
  std::lock_guard lock(stopLock_);
  acceptorTarget_ = made && core_->acceptor ? core_->acceptor->Notifier().Target() : CListenerNotifier::STarget{};
  managerTarget_ = made && core_->manager ? core_->manager->Notifier().Target() : CListenerNotifier::STarget{};
  workers_ = made && core_->manager ? &core_->manager->Workers() : nullptr;
}

void CPSService::Run() {
  ReportStatus(ServiceStatus::kStartPending, 3000);
  if (!Initialize()) {
    startFailed_.store(true);
    ReportStatus(ServiceStatus::kStopped, 0);
    Error(u"Initializing Failed.");
    // Nothing of a failed start stays behind; a stop that came meanwhile finds the loop ended.
    Publish(false);
    // Initialize may have ended at any step, so the window may be missing; the resets below do
    // nothing on an empty pointer.
    if (core_->taskWindow) core_->taskWindow->Destroy();
    core_->taskWindow.reset();
    core_->acceptor.reset();
    core_->manager.reset();
    // Quit comes first, so that Run returns instead of waiting for a message to end it.
    loop_.Quit();
    loop_.Run();
    CPSServer::DeleteInstance();
    CLSLogSystem::Instance().Close();
    return;
  }
  initialized_.store(true);
  Info(u"Initializing Finished.");
  // This report sends READY=1 to systemd, so it must come after the socket listens and the server
  // is initialized.
  ReportStatus(ServiceStatus::kRunning, 0);
  Info(u"Windows message loop has been established.");
  // Returns once Stop has called Quit. By then the listener and the manager have been notified and
  // the workers shut down, which has to happen before Finalize deletes them.
  loop_.Run();
  Info(u"Leave windows message loop.");
  ReportStatus(ServiceStatus::kStopPending, 3000);
  Info(u"Start finalizing.");
  Finalize();
  Info(u"Finalizing finished.");
  ReportStatus(ServiceStatus::kStopped, 0);
}

void CPSService::OnStop() {
  Info(u"Stop command is coming.");
  Stop();
}

void CPSService::OnShutdown() {
  Info(u"OS is shutting down.");
  Stop();
}

void CPSService::Stop() {
  // The first caller does the work; a repeated signal, or a shutdown after a stop, returns here at
  // once, perhaps before the first call has finished.
  if (stopping_.exchange(true)) return;
  ReportStatus(ServiceStatus::kStopPending, 30000);
  Info(u"Start stopping.");
  CListenerNotifier::STarget acceptor, manager;
  {
    // The lock covers the copying only. Send waits for the service thread, and that thread may
    // itself be waiting for this lock in Publish; holding it across the send could block both.
    std::lock_guard lock(stopLock_);
    acceptor = acceptorTarget_;
    manager = managerTarget_;
  }
  // Sent, not posted: the listener has closed when the send returns. A target whose object has
  // gone (a start-up that failed meanwhile) reaches nobody.
  CListenerNotifier::Send(acceptor, 0);
  Info(u"Listening socket is closed.");
  {
    // Held while the workers finish, so that a failing start-up cannot delete them meanwhile.
    std::lock_guard lock(stopLock_);
    // Null until the start-up has published and again after Publish(false); then there are no
    // workers to end.
    if (workers_) workers_->Shutdown();
  }
  CListenerNotifier::Send(manager, 0);
  Info(u"Connection manager is closed");
  // Comes last, because the notifications above are handled on the service thread, whose loop must
  // still be turning to take them.
  loop_.Quit();
  Info(u"Force to quit the windows message loop by posting quit message");
  Info(u"OstPrintService stopped.");
}

void CPSService::Finalize() {
  // The window was made on the server, so it is destroyed before the server's managers stop; the
  // object itself is deleted further down.
  if (core_->taskWindow) core_->taskWindow->Destroy();
  CPSServer::GetInstance().StopManagers();
  Info(u"The core component has been cleaned up.");
  // Must precede the resets, which delete what the targets and workers_ refer to.
  Publish(false);
  core_->acceptor.reset();
  core_->manager.reset();
  core_->taskWindow.reset();
  CPSServer::DeleteInstance();
  Info(u"Log system is closed.");
  CLSLogSystem::Instance().Close();
}

// --- The program ---

namespace {

constexpr const char* kRootRefusal =
    "OstPrintService does not run as root. Install it with -i (as root) and start it with systemctl; "
    "to try it in the foreground, run -f as the service's user (runuser -u ostprintservice -- OstPrintService -f), "
    "or as yourself with OSTREVAN_ROOT set to a folder of your own.\n";

}  // namespace

int ServiceProgramMain(int argc, char** argv) {
  std::vector<CString> arguments;
  for (int i = 1; i < argc; ++i) arguments.emplace_back(Utf8ToUtf16(argv[i]));
  CPSCommandLine commandLine;
  commandLine.Parse(arguments);

  int64_t limit = 1800;
  if (commandLine.HasOption(u"RUNNERLIMIT")) {
    // atoll answers 0 for text that is no number, and 0 or less keeps the default:
    // "-RUNNERLIMIT=abc" gives 1800, "-RUNNERLIMIT=60" gives 60.
    const long long value = std::atoll(Utf16ToUtf8(commandLine.GetOption(u"RUNNERLIMIT").view()).c_str());
    if (value > 0) limit = value;
  }
  // Handled before the root check below, since installing is done as root. With both switches
  // given, the install wins.
  if (commandLine.HasOption(u"I") || commandLine.HasOption(u"U")) {
    SInstallOptions install;
    install.programPath = GetProgramPath();
    install.runnerTimeLimitSeconds = limit;
    install.dryRun = commandLine.HasOption(u"N");
    if (commandLine.HasOption(u"USER")) install.account = Utf16ToUtf8(commandLine.GetOption(u"USER").view());
    const bool done = commandLine.HasOption(u"I") ? InstallService(install) : UninstallService(install);
    return done ? 0 : 1;
  }
  const bool foreground = commandLine.HasOption(u"F");
  const char* notify = std::getenv("NOTIFY_SOCKET");
  if (!foreground && !(notify && *notify)) return 0;  // not started by systemd: nothing to do
  if (::geteuid() == 0) {
    std::fputs(kRootRefusal, stderr);
    return 1;
  }
  if (foreground && InstallsUnderRoot()) {
    // The try-out: the folders -i makes, below the root and owned by the caller.
    std::string error;
    if (!MakeServiceFolders(error)) {
      std::fprintf(stderr, "OstPrintService did not start: %s\n", error.c_str());
      return 1;
    }
  }

  // The main thread waits for the stop signals; every other thread leaves them to it.
  sigset_t signals;
  sigemptyset(&signals);
  for (int s : {SIGTERM, SIGINT, SIGHUP, SIGUSR1}) sigaddset(&signals, s);
  // Done before the service thread starts, because a new thread inherits the mask. A blocked
  // signal stays pending, so SIGUSR1 is not lost when the service thread ends before sigwait is
  // reached.
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  ::signal(SIGPIPE, SIG_IGN);

  SServiceOptions options;
  options.runnerTimeLimitSeconds = limit;
  CSystemdReporter reporter;
  CPSService service(reporter, options);
  std::thread serviceThread([&service] {
    service.Run();
    ::kill(::getpid(), SIGUSR1);  // the service thread has ended
  });
  for (;;) {
    int received = 0;
    if (sigwait(&signals, &received) != 0) continue;
    if (received == SIGUSR1) break;
    // The whole stop runs on this thread; the loop then waits on for SIGUSR1, which comes when the
    // tear-down is over. SIGHUP is taken and dropped.
    if (received == SIGTERM || received == SIGINT) service.HandleControl(1);
  }
  serviceThread.join();
  // failure_ has no lock of its own; the join above is what makes reading it here sound. A start
  // cut short by a stop exits with 0.
  if (service.StartFailed() && !service.StopRequested()) {
    // A failed start is a failure to systemd (which starts it again after its delay) and to a
    // script; the reason is in the log too, where the log could be opened.
    const std::string reason = Utf16ToUtf8(service.FailureReason().view());
    std::fprintf(stderr, "OstPrintService did not start: %s\nInitializing Failed.\n", reason.c_str());
    NotifySystemd("STATUS=" + reason);  // shown by systemctl status
    return 1;
  }
  return 0;
}

}  // namespace ost
