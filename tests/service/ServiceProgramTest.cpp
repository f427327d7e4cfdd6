/*
 * Checks the service program from the outside in: its command line, its answers to control codes,
 * its installation and its behaviour on a crash. The installer tests point OSTREVAN_ROOT at a
 * temporary folder and put fake system tools first in PATH, so files land under that root and each
 * tool call leaves a line to compare. Some of them only read the steps that PlanInstall and
 * PlanUninstall return, others carry them out. The crash test forks, since the process under test
 * has to die.
 */
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/SpecialFolders.h"
#include "service/Installer.h"
#include "service/Service.h"
#include "tests/service/ServiceTestSupport.h"
#include "tests/support/TempFolder.h"

namespace ost {
namespace {

namespace fs = std::filesystem;
using test::N;

TEST(CommandLine, OptionsAndTheirValues) {
  struct Case {
    std::vector<CString> args;
    std::vector<std::pair<const char16_t*, const char16_t*>> options;  // name, value
    std::vector<const char16_t*> absent;
  };
  // The rules behind the rows: an option needs a leading - or /, its name ignores case, blanks
  // around name and value are dropped but those inside a value stay, and the last of two equal
  // names wins. Words without the prefix are not options.
  const Case cases[] = {
      {{u"-i"}, {{u"i", u""}}, {u"u"}},
      {{u"/i"}, {{u"I", u""}}, {}},
      {{u"/I=x"}, {{u"i", u"x"}}, {}},
      {{u"  -runnerlimit = 3600"}, {{u"RUNNERLIMIT", u"3600"}}, {}},
      {{u"-user=svc", u"-USER=other"}, {{u"user", u"other"}}, {}},
      {{u"x", u"plain"}, {}, {u"x", u"plain"}},
      {{u"-path=a b c"}, {{u"PATH", u"a b c"}}, {}},
  };
  for (const auto& c : cases) {
    CPSCommandLine line;
    line.Parse(c.args);
    for (const auto& [name, value] : c.options) {
      EXPECT_TRUE(line.HasOption(name)) << N(c.args[0]);
      EXPECT_EQ(line.GetOption(name), value) << N(c.args[0]);
    }
    for (const char16_t* name : c.absent) EXPECT_FALSE(line.HasOption(name)) << N(c.args[0]);
  }
  CPSCommandLine runner;
  runner.SetOption(u"apc", u"/work/Temp/~Task files/{X}.apt");
  // Each option is written as /NAME=value with the name in capitals and the whole in quotes, so
  // that paths with blanks stay one argument; a blank follows each part, the last one too.
  EXPECT_EQ(runner.Compose(u"/opt/Ost Zeza/OstZezaDurar"),
            u"\"/opt/Ost Zeza/OstZezaDurar\" \"/APC=/work/Temp/~Task files/{X}.apt\" ");
}

// Keeps every report in order; the two vectors grow together, so one index names the same report
// in both.
class RecordingReporter : public IServiceStatusReporter {
 public:
  void Report(ServiceStatus state, uint32_t, uint32_t checkPoint) override {
    states.push_back(state);
    checkPoints.push_back(checkPoint);
  }
  std::vector<ServiceStatus> states;
  std::vector<uint32_t> checkPoints;
};

// Counts the stop and shutdown hooks instead of acting on them, so a test can see which ones the
// control codes reach.
class CountingService : public CPSServiceBase {
 public:
  using CPSServiceBase::CPSServiceBase;
  CString GetServiceName() const override { return u"OstPrintService"; }
  void OnStop() override { ++stops; }
  void OnShutdown() override { ++shutdowns; }
  int stops = 0, shutdowns = 0;
};

TEST(ServiceControl, ControlCodes) {
  RecordingReporter reporter;
  CountingService service(reporter);
  struct Case {
    uint32_t code;
    uint32_t answer;
  };
  const Case cases[] = {{1, 0},    {2, 0},  {3, 0},   {4, 0},   {5, 0},    {6, 120},
                        {14, 120}, {15, 0}, {128, 0}, {255, 0}, {256, 120}};
  // One service takes the whole table in order, so the two counters below are totals over all the
  // codes.
  for (const auto& c : cases) EXPECT_EQ(service.HandleControl(c.code), c.answer) << c.code;
  EXPECT_EQ(service.stops, 1);
  EXPECT_EQ(service.shutdowns, 2);
  // Interrogation during start-up repeats the pending state with a growing check point.
  service.HandleControl(4);
  // With fewer than two reports, front and back would be the same one and the check points could
  // not be seen to grow.
  ASSERT_GE(reporter.states.size(), 2u);
  EXPECT_EQ(reporter.states.back(), ServiceStatus::kStartPending);
  EXPECT_GT(reporter.checkPoints.back(), reporter.checkPoints.front());
}

// Gives each test its own root and its own fake tools, and puts the environment back afterwards.
class InstallerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(root_.ok());
    ::setenv("OSTREVAN_ROOT", root_.path().c_str(), 1);
    // Fake commands that note how they were called.
    bin_ = root_.path() + "/bin";
    fs::create_directories(bin_);
    for (const char* tool : {"systemctl", "useradd", "groupadd"}) {
      const std::string path = bin_ + "/" + tool;
      // The script appends its name and arguments to the calls file, as in "systemctl
      // daemon-reload", and ends with success, so the installer goes on as if the tool had worked.
      std::ofstream(path) << "#!/bin/sh\necho \"" << tool << " $*\" >> " << root_.path() << "/calls\n";
      ::chmod(path.c_str(), 0755);
    }
    oldPath_ = std::getenv("PATH");
    ::setenv("PATH", (bin_ + ":" + oldPath_).c_str(), 1);
  }
  void TearDown() override {
    ::setenv("PATH", oldPath_.c_str(), 1);
    ::unsetenv("OSTREVAN_ROOT");
  }
  // Gives an empty string when no tool was called, because the file is made by the first call.
  std::string Calls() {
    std::ifstream in(root_.path() + "/calls");
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  // An account whose user and group have one name: this process's own, or for the superuser
  // (whom the install refuses as the service's account) a system account it may give files to.
  std::string OwnAccount() {
    const passwd* pw = ::getpwuid(::geteuid());
    if (pw && pw->pw_uid != 0 && ::getgrnam(pw->pw_name)) return pw->pw_name;
    // An ordinary user can hand files only to itself, so without a group of its own name there is
    // no usable account and the tests skip on the empty answer.
    if (!pw || pw->pw_uid != 0) return std::string();
    for (const char* name : {"daemon", "bin", "sys"}) {
      const passwd* other = ::getpwnam(name);
      if (other && other->pw_uid != 0 && ::getgrnam(name)) return name;
    }
    return std::string();
  }
  test::TempFolder root_{"install"};
  std::string bin_, oldPath_;
};

TEST_F(InstallerTest, TheUnitFile) {
  SInstallOptions o;
  // The blank and the percent sign are there on purpose: systemd splits ExecStart at blanks and
  // expands %, so the path must come out quoted and with %% for %.
  o.programPath = "/opt/Ost Print/Ost%Service";
  // The stop timeout follows from this limit: 900 seconds give TimeoutStopSec=960, a minute more
  // than a runner may take.
  o.runnerTimeLimitSeconds = 900;
  const std::string unit = ComposeUnitFile(o);
  for (const std::string line :
       {"Type=notify\n", "ExecStart=\"/opt/Ost Print/Ost%%Service\" -runnerlimit=900\n", "User=ostprintservice\n",
        "Group=ostprintservice\n", "KillMode=mixed\n", "TimeoutStopSec=960\n", "AmbientCapabilities=CAP_LEASE\n",
        "NoNewPrivileges=yes\n", "Restart=on-failure\n", "RestartSec=30\n", "WantedBy=multi-user.target\n"})
    EXPECT_NE(unit.find(line), std::string::npos) << line << unit;
  // The unit passes the root on, so the started service uses the same folders as the installation.
  EXPECT_NE(unit.find("Environment=\"OSTREVAN_ROOT=" + root_.path() + "\"\n"), std::string::npos);
}

TEST_F(InstallerTest, AMissingAccountIsMade) {
  SInstallOptions o;
  // Must be a name the machine does not know, or the plan would have no steps to make it. The
  // steps are only read here, not carried out.
  o.account = "ostprint-test-absent";
  o.programPath = "/usr/bin/OstPrintService";
  const std::vector<SInstallStep> steps = PlanInstall(o);
  ASSERT_GE(steps.size(), 2u);
  EXPECT_EQ(steps[0].Describe(), "make group: groupadd --system ostprint-test-absent");
  EXPECT_EQ(steps[1].kind, SInstallStep::kMakeUser);
  EXPECT_NE(steps[1].Describe().find("--shell /usr/sbin/nologin"), std::string::npos);
}

TEST_F(InstallerTest, InstallThenUninstallUnderARoot) {
  const std::string account = OwnAccount();
  if (account.empty()) GTEST_SKIP() << "this process's user has no group of the same name";
  SInstallOptions o;
  o.account = account;
  // A program the account can run, with the runner beside it.
  ::chmod(root_.path().c_str(), 0755);
  fs::create_directories(root_.path() + "/bin");
  for (const char* name : {"/bin/OstPrintService", "/bin/OstZezaDurar"}) {
    test::WriteFile(root_.path() + name, "#!/bin/sh\n");
    ::chmod((root_.path() + name).c_str(), 0755);
  }
  o.programPath = root_.path() + "/bin/OstPrintService";
  ASSERT_TRUE(InstallService(o));
  const std::string shared = root_.path() + "/common/Tarvesko/Ostrevan";
  struct Folder {
    const char* name;
    uint32_t mode;
  };
  // The leading 2 of 02770 is the set-group-ID bit: files made in Config take the folder's group,
  // whoever makes them.
  for (const Folder& f : {Folder{"", 0755}, Folder{"/Config", 02770}, Folder{"/Temp", 0700}, Folder{"/Log", 0750}}) {
    struct stat st;
    ASSERT_EQ(::stat((shared + f.name).c_str(), &st), 0) << f.name;
    // The mask keeps the set-ID and sticky bits as well as the permissions; with 0777 the bit on
    // Config would go unchecked.
    EXPECT_EQ(st.st_mode & 07777, f.mode) << f.name;
    EXPECT_EQ(st.st_uid, ::getpwnam(account.c_str())->pw_uid) << f.name;
  }
  const std::string unit = root_.path() + "/etc/systemd/system/OstPrintService.service";
  EXPECT_TRUE(fs::exists(unit));
  EXPECT_EQ(Calls(), "") << "systemd does not read the root's units: nothing is enabled";
  // A settings file made after the installation, to show that uninstalling removes the unit and
  // leaves the data.
  test::WriteFile(shared + "/Config/~default.vop", "kept");
  ASSERT_TRUE(UninstallService(o));
  EXPECT_FALSE(fs::exists(unit));
  EXPECT_TRUE(fs::exists(shared + "/Config/~default.vop")) << "the data stays";
  EXPECT_EQ(Calls(), "");
}

// Without a root of its own the unit goes where systemd reads it and is enabled; under one it is
// only written.
TEST_F(InstallerTest, SystemctlRunsOnlyForTheSystemsUnitFolder) {
  SInstallOptions o;
  o.programPath = "/usr/bin/OstPrintService";
  // Joins the descriptions of the command steps alone, in order, so a plan without commands gives
  // an empty string.
  auto commands = [](const std::vector<SInstallStep>& steps) {
    std::string words;
    for (const auto& step : steps)
      if (step.kind == SInstallStep::kRunCommand) words += step.Describe() + "\n";
    return words;
  };
  // Under a root, writing the unit is the last step. Without one the systemctl commands come after
  // it, so the check at the end searches the whole plan instead.
  EXPECT_EQ(PlanInstall(o).back().path, root_.path() + "/etc/systemd/system/OstPrintService.service");
  EXPECT_EQ(commands(PlanInstall(o)), "");
  EXPECT_EQ(commands(PlanUninstall(o)), "");
  ::unsetenv("OSTREVAN_ROOT");
  // From here on the plans name real system paths, so they are only composed, never carried out.
  // The order matters: systemd has to reload before it can enable a new unit, and the service is
  // stopped and disabled before the final reload.
  EXPECT_EQ(commands(PlanInstall(o)), "run: systemctl daemon-reload\nrun: systemctl enable OstPrintService.service\n");
  EXPECT_EQ(commands(PlanUninstall(o)),
            "run: systemctl disable --now OstPrintService.service\nrun: systemctl daemon-reload\n");
  const auto steps = PlanInstall(o);
  EXPECT_NE(std::find_if(steps.begin(), steps.end(),
                         [](const SInstallStep& s) { return s.path == "/etc/systemd/system/OstPrintService.service"; }),
            steps.end());
}

// Root is refused as the service's account, by name or by id, before any step is taken.
TEST_F(InstallerTest, TheServiceAccountIsNeverRoot) {
  // The answer is the text of the problem; an empty one means the account is accepted.
  EXPECT_NE(AccountProblem("root"), "");
  EXPECT_NE(AccountProblem(""), "");
  EXPECT_EQ(AccountProblem("ostprintservice"), "");
  EXPECT_EQ(AccountProblem("nobody"), "");
  SInstallOptions o;
  o.programPath = "/usr/bin/OstPrintService";
  o.account = "root";
  EXPECT_FALSE(InstallService(o));
  // The refusal comes before the first step, so neither folders nor tool calls may be left behind.
  EXPECT_FALSE(fs::exists(root_.path() + "/common")) << "nothing was made";
  EXPECT_EQ(Calls(), "");
}

TEST_F(InstallerTest, SystemdAcceptsTheUnit) {
  // A bound of 0 seconds makes WaitFor test the condition just once.
  if (!test::WaitFor([] { return std::system("command -v systemd-analyze >/dev/null 2>&1") == 0; }, 0))
    GTEST_SKIP() << "no systemd-analyze";
  const std::string account = OwnAccount();
  if (account.empty()) GTEST_SKIP() << "this process's user has no group of the same name";
  SInstallOptions o;
  o.account = account;
  // A real program is needed here, because the verifier also complains about an ExecStart it
  // cannot run.
  o.programPath = SERVICE_PROGRAM_PATH;
  const std::string unit = root_.path() + "/OstPrintService.service";
  test::WriteFile(unit, ComposeUnitFile(o));
  ::setenv("PATH", oldPath_.c_str(), 1);
  // The saved PATH is back, so the real tools are found and not the fakes. The verifier reports on
  // standard error, which popen does not read, hence the redirection.
  const std::string command = "SYSTEMD_LOG_LEVEL=warning systemd-analyze verify '" + unit + "' 2>&1";
  FILE* pipe = ::popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string output;
  char buffer[512];
  while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
  const int status = ::pclose(pipe);
  EXPECT_EQ(status, 0) << output;
  // Messages about other units of the machine are let through; only one that names this unit fails
  // the test.
  EXPECT_EQ(output.find("OstPrintService.service:"), std::string::npos) << output;
}

}  // namespace
}  // namespace ost

namespace ost {
namespace {

namespace fs = std::filesystem;

TEST(CrashHandler, ACrashLeavesABacktraceAndEndsByItsSignal) {
  test::TempFolder work("crash");
  ASSERT_TRUE(work.ok());
  // The crash happens in a child, so the test process survives to read the signal and the report.
  const pid_t child = ::fork();
  if (child == 0) {
    ::dup2(::open("/dev/null", O_WRONLY), 2);
    // Should the raised signal not end the child, it leaves with _exit(0) and the check for a
    // signal fails; _exit also keeps the child from running the test program's own exit work.
    InstallCrashHandler(test::W(work.path()));
    ::raise(SIGSEGV);
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // The handler must let the signal end the process after writing its report; a plain exit would
  // hide the crash from whoever started the service.
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGSEGV);
  std::string report;
  // With no report file in the folder the text stays empty and the check of its first line fails.
  for (const auto& e : fs::directory_iterator(work.path())) {
    EXPECT_EQ(e.path().filename().string().rfind("OstPrintService-", 0), 0u);
    EXPECT_EQ(e.path().extension(), ".crash");
    std::ifstream in(e.path());
    report.assign((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  EXPECT_EQ(report.rfind("OstPrintService has to exit because of a unexpected exception.\n", 0), 0u) << report;
  // One newline belongs to the heading, so more than two means at least two further lines.
  EXPECT_GT(std::count(report.begin(), report.end(), '\n'), 2) << "a backtrace follows";
}

}  // namespace
}  // namespace ost
