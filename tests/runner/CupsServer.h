// A private CUPS scheduler for tests: its own configuration and folders, a free loopback port,
// the default queue "capq" (raw) and "apq" (A4, Letter and Postcard papers), whose backend (a shell script in the test's ServerBin) saves each job's
// document and its title and options into the capture folder. Run as "nobody" when the test runs
// as root, else as the test's own user.
#pragma once

#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/ToolRun.h"
#include "tests/support/process/ChildProcess.h"

extern char** environ;

namespace ost::test {

class CCupsServer {
 public:
  // False with a reason when no scheduler could be started here.
  bool Start(std::string& why) {
    namespace fs = std::filesystem;
    if (!ToolAvailable("lpstat") || !fs::exists("/usr/sbin/cupsd")) return why = "cupsd is not installed", false;
    root_ = dir_.path() / "cups";
    for (const char* sub : {"conf", "bin/backend", "bin/daemon", "cache", "state", "spool", "tmp", "log", "capture"})
      fs::create_directories(root_ / sub);
    if (fs::exists("/usr/lib/cups/daemon/cups-exec"))
      fs::create_symlink("/usr/lib/cups/daemon/cups-exec", root_ / "bin/daemon/cups-exec");
    port_ = FreePort();
    if (port_ <= 0) return why = "no free loopback port", false;
    const std::string d = root_.string();
    std::ofstream(root_ / "conf/cupsd.conf") << "Listen 127.0.0.1:" << port_
                                             << "\nLogLevel info\nWebInterface No\nBrowsing No\nDefaultAuthType None\n"
                                                "<Location />\nOrder allow,deny\nAllow all\n</Location>\n"
                                                "<Policy default>\n<Limit All>\nOrder allow,deny\nAllow all\n</Limit>\n"
                                                "</Policy>\n";
    std::ofstream(root_ / "conf/cups-files.conf")
        << "ServerRoot " << d << "/conf\nServerBin " << d << "/bin\nDataDir /usr/share/cups\nCacheDir " << d
        << "/cache\nStateDir " << d << "/state\nRequestRoot " << d << "/spool\nTempDir " << d << "/tmp\nErrorLog " << d
        << "/log/error_log\nAccessLog " << d << "/log/access_log\nPageLog " << d
        << "/log/page_log\nFileDevice No\nSystemGroup " << (::getuid() == 0 ? "nogroup" : GroupName()) << "\n";
    std::ofstream(root_ / "conf/printers.conf")
        << "<DefaultPrinter capq>\nInfo capture\nDeviceURI capture:/capq\nState Idle\nAccepting Yes\nShared No\n"
           "</DefaultPrinter>\n<Printer apq>\nInfo capture with papers\nDeviceURI capture:/apq\nState Idle\n"
           "Accepting Yes\nShared No\n</Printer>\n";
    // The second queue's papers: A4, Letter and a postcard that no paper code maps.
    fs::create_directories(root_ / "conf/ppd");
    std::ofstream(root_ / "conf/ppd/apq.ppd")
        << "*PPD-Adobe: \"4.3\"\n*FormatVersion: \"4.3\"\n*FileVersion: \"1.0\"\n*LanguageVersion: English\n"
           "*LanguageEncoding: ISOLatin1\n*PCFileName: \"CAPTURE.PPD\"\n*Manufacturer: \"Test\"\n*Product: \"(Capture)\"\n"
           "*ModelName: \"Capture\"\n*ShortNickName: \"Capture\"\n*NickName: \"Capture\"\n*PSVersion: \"(3010.000) 0\"\n"
           "*LanguageLevel: \"3\"\n*ColorDevice: True\n*DefaultColorSpace: RGB\n*FileSystem: False\n*Throughput: \"1\"\n"
           "*LandscapeOrientation: Plus90\n*TTRasterizer: Type42\n*cupsFilter: \"application/pdf 0 -\"\n"
           "*OpenUI *PageSize/Media Size: PickOne\n*OrderDependency: 10 AnySetup *PageSize\n*DefaultPageSize: A4\n"
           "*PageSize A4/A4: \"<</PageSize[595 842]>>setpagedevice\"\n"
           "*PageSize Letter/Letter: \"<</PageSize[612 792]>>setpagedevice\"\n"
           "*PageSize Postcard/Postcard: \"<</PageSize[284 419]>>setpagedevice\"\n*CloseUI: *PageSize\n"
           "*OpenUI *PageRegion: PickOne\n*OrderDependency: 10 AnySetup *PageRegion\n*DefaultPageRegion: A4\n"
           "*PageRegion A4/A4: \"<</PageSize[595 842]>>setpagedevice\"\n"
           "*PageRegion Letter/Letter: \"<</PageSize[612 792]>>setpagedevice\"\n"
           "*PageRegion Postcard/Postcard: \"<</PageSize[284 419]>>setpagedevice\"\n*CloseUI: *PageRegion\n"
           "*DefaultImageableArea: A4\n*ImageableArea A4: \"0 0 595 842\"\n*ImageableArea Letter: \"0 0 612 792\"\n"
           "*ImageableArea Postcard: \"0 0 284 419\"\n*DefaultPaperDimension: A4\n*PaperDimension A4: \"595 842\"\n"
           "*PaperDimension Letter: \"612 792\"\n*PaperDimension Postcard: \"284 419\"\n";
    // The backend: arguments job-id user title copies options [file]; no arguments lists nothing.
    std::ofstream(root_ / "bin/backend/capture")
        << "#!/bin/sh\n[ $# -eq 0 ] && exit 0\nprintf '%s\\n%s\\n' \"$3\" \"$5\" > " << d
        << "/capture/job-$1.options\nif [ -n \"$6\" ]; then cat \"$6\"; else cat; fi > " << d
        << "/capture/job-$1.pdf\nexit 0\n";
    if (RunCommand("chmod -R a+rwX " + ShellQuote(dir_.path().string()) + " && chmod 755 " +
                    ShellQuote((root_ / "bin/backend/capture").string()))
             .status != 0)
      return why = "cannot prepare the scheduler's folders", false;

    std::vector<std::string> args;
    if (::getuid() == 0) {
      if (!ToolAvailable("setpriv")) return why = "setpriv is missing", false;
      args = {"setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups"};
    }
    for (const std::string& a : std::vector<std::string>{"/usr/sbin/cupsd", "-f", "-c", d + "/conf/cupsd.conf", "-s",
                                                          d + "/conf/cups-files.conf"})
      args.push_back(a);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    if (::posix_spawnp(&pid_, argv[0], nullptr, nullptr, argv.data(), environ) == 0) {
      cupsd_.Adopt(pid_);
    } else {
      pid_ = -1;
      return why = "cupsd cannot be started", false;
    }
    for (int i = 0; i < 100; ++i) {
      if (Lp("lpstat -r").output.find("is running") != std::string::npos &&
          Lp("lpstat -p capq").output.find("capq") != std::string::npos)
        return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    why = "cupsd did not come up: " + ReadWholeFile(root_ / "log/error_log");
    return false;
  }
  // The scheduler and any filter or backend it started end with the test.
  ~CCupsServer() { cupsd_.Stop(SIGTERM, 10000); }
  std::string Server() const { return "127.0.0.1:" + std::to_string(port_); }
  // A CUPS client command against this scheduler.
  CommandResult Lp(const std::string& command) const {
    return RunCommand("CUPS_SERVER=" + Server() + " " + command + " 2>&1");
  }
  std::filesystem::path Capture(const std::string& name) const { return root_ / "capture" / name; }
  // Waits up to 10 s for the job to be listed as completed.
  bool WaitCompleted(const std::string& job) const {
    for (int i = 0; i < 100; ++i) {
      if (Lp("lpstat -W completed -o").output.find(job + " ") != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
  }

 private:
  static int FreePort() {
    const CommandResult r = RunCommand(
        "/usr/bin/python3 -c 'import socket;s=socket.socket();s.bind((\"127.0.0.1\",0));print(s.getsockname()[1])'");
    return r.status == 0 ? std::atoi(r.output.c_str()) : -1;
  }
  static std::string GroupName() {
    const CommandResult r = RunCommand("id -gn");
    return r.output.substr(0, r.output.find('\n'));
  }

  TempDir dir_;
  std::filesystem::path root_;
  int port_ = 0;
  pid_t pid_ = -1;
  test::ChildProcess cupsd_;
};

// A print server that takes connections and never answers: a socket listening on a free
// loopback port that nobody accepts from (the connections complete in its backlog).
class CSilentPrintServer {
 public:
  CSilentPrintServer() {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(fd_, 64) != 0 || ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
      return;
    port_ = ntohs(address.sin_port);
  }
  ~CSilentPrintServer() {
    if (fd_ >= 0) ::close(fd_);
  }
  CSilentPrintServer(const CSilentPrintServer&) = delete;
  CSilentPrintServer& operator=(const CSilentPrintServer&) = delete;
  bool ok() const { return port_ > 0; }
  std::string Server() const { return "127.0.0.1:" + std::to_string(port_); }

 private:
  int fd_ = -1;
  int port_ = 0;
};

}  // namespace ost::test
