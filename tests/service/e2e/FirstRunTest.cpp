// A new user's first runs of the print service program, as an unprivileged user with
// OSTREVAN_ROOT on a fresh root: the foreground try-out from no folders to a listening service,
// the install switches, and what a member of the service's group or another local user can do
// to it (hold the settings lock, plant a link at the port file, connect in a loop).
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/service/ServiceTestSupport.h"
#include "tests/service/e2e/ServiceRun.h"
#include "zezadurar/SettingFile.h"

namespace ost {
namespace {

namespace fs = std::filesystem;
using test::ReadWhole;
using test::RunAsRoot;
using test::ServiceRun;

uint32_t ModeOf(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0xFFFFFFFF;
}

std::string LastLine(std::string text) {
  if (!text.empty() && text.back() == '\n') text.pop_back();
  const size_t start = text.rfind('\n');
  return start == std::string::npos ? text : text.substr(start + 1);
}

TEST(FirstRun, TheForegroundTryOutGoesFromNoFoldersToListening) {
  ServiceRun run(false);
  ASSERT_TRUE(run.ok());
  // No folders: -f makes those the install makes, then says the settings are missing.
  test::SProgramRun first = run.Run({"-f"});
  EXPECT_EQ(first.exitCode, 1);
  struct Folder {
    const char* name;
    uint32_t mode;
  };
  for (const Folder f : {Folder{"", 0755}, Folder{"/Config", 02770}, Folder{"/Temp", 0700}, Folder{"/Log", 0750}})
    EXPECT_EQ(ModeOf(run.shared() + f.name), f.mode) << f.name;
  const std::string missing =
      "The settings file " + run.settingFile() + " does not exist: the viewer's automatic print settings write it.";
  EXPECT_NE(first.err.find("OstPrintService did not start: " + missing + "\n"), std::string::npos) << first.err;
  EXPECT_NE(run.Log().find("\tE\t" + missing + "\r\n"), std::string::npos) << run.Log();
  EXPECT_EQ(first.out, "");

  // A settings file the service's user cannot read: its path and why.
  run.WriteSettings(test::DefaultImage());
  run.GiveToService();
  ASSERT_EQ(::chmod(run.settingFile().c_str(), 0), 0);
  const test::SProgramRun unreadable = run.Run({"-f"});
  EXPECT_EQ(unreadable.exitCode, 1);
  EXPECT_NE(unreadable.err.find("The settings file " + run.settingFile() + " cannot be read (Permission denied)"),
            std::string::npos)
      << unreadable.err;

  // With settings it starts, listens and answers.
  ASSERT_EQ(::chmod(run.settingFile().c_str(), 0660), 0);
  run.Start();
  ASSERT_TRUE(run.WaitLog("Listening socket has been created at port ")) << run.Log() << run.Stderr();
  ASSERT_TRUE(run.WaitLog("Initializing Finished.")) << run.Log();
  EXPECT_NE(run.Ask(2).find("\"state\""), std::string::npos);
  EXPECT_EQ(run.Stop(), 0);
  EXPECT_EQ(run.Stderr(), "");
}

TEST(FirstRun, InstallSwitchesSayWhatTheyDidAndFailLoudly) {
  ServiceRun run(false);
  ASSERT_TRUE(run.ok());
  // Tools that fail, where the install looks for them first.
  const std::string tools = run.Folder("tools");
  for (const char* tool : {"groupadd", "useradd", "systemctl"}) {
    const std::string path = tools + "/" + tool;
    test::WriteFile(path, "#!/bin/sh\necho \"$0 refuses\" >&2\nexit 9\n");
    ::chmod(path.c_str(), 0755);
  }
  run.SetEnvironment("PATH", tools + ":/usr/sbin:/usr/bin:/sbin:/bin");
  // The service's account (not made yet: others' rights) must reach the program.
  ::chmod(run.base().c_str(), 0755);
  struct Case {
    std::vector<std::string> arguments;
    int exitCode;
    const char* lastLine;
    const char* said;  // on standard error
  };
  const Case cases[] = {
      {{}, 0, "", ""},
      {{"-x"}, 0, "", ""},
      {{"-n"}, 0, "", ""},
      {{"-i", "-n"}, 0, "Service would be installed.", ""},
      {{"-u", "-n"}, 0, "Service would be uninstalled.", ""},
      {{"-i", "-user=root"}, 1, "Service install failed.", "the service never runs as root"},
      {{"-i", "-user=ostprint-test-absent"},
       1,
       "Service install failed.",
       "groupadd --system ostprint-test-absent\" failed (exit code 9)"},
  };
  for (const Case& c : cases) {
    std::string words;
    for (const auto& a : c.arguments) words += a + " ";
    const test::SProgramRun r = run.Run(c.arguments);
    EXPECT_EQ(r.exitCode, c.exitCode) << words << r.out << r.err;
    EXPECT_EQ(LastLine(r.out), c.lastLine) << words << r.out;
    if (*c.said)
      EXPECT_NE(r.err.find(c.said), std::string::npos) << words << r.err;
    else
      EXPECT_EQ(r.err, "") << words;
    EXPECT_FALSE(fs::exists(run.base() + "/common")) << words;
    EXPECT_FALSE(fs::exists(run.base() + "/etc")) << words;
  }
  // An uninstall whose step fails says so and exits with 1: here the unit's place holds a
  // folder that cannot be removed as a file.
  fs::create_directories(run.base() + "/etc/systemd/system/OstPrintService.service");
  const test::SProgramRun uninstall = run.Run({"-u"});
  EXPECT_EQ(uninstall.exitCode, 1) << uninstall.out << uninstall.err;
  EXPECT_EQ(LastLine(uninstall.out), "Service uninstall failed.");
  EXPECT_NE(uninstall.err.find("cannot remove " + run.base() + "/etc/systemd/system/OstPrintService.service"),
            std::string::npos)
      << uninstall.err;
  // The dry run names the unit's place and says nothing enables it there.
  const test::SProgramRun dry = run.Run({"-i", "-n"});
  EXPECT_NE(dry.out.find("The unit would only be written to " + run.base() +
                         "/etc/systemd/system/OstPrintService.service: systemd does not read that folder"),
            std::string::npos)
      << dry.out;
  EXPECT_NE(dry.out.find("    ExecStart=\"" + run.program() + "\" -runnerlimit=1800\n"), std::string::npos) << dry.out;
  // A program the service's account could not run, or without the runner beside it, is refused.
  ::chmod((run.base() + "/bin/OstZezaDurar").c_str(), 0700);
  const test::SProgramRun unreadable = run.Run({"-i", "-n"});
  EXPECT_EQ(unreadable.exitCode, 1);
  EXPECT_NE(unreadable.err.find("the account ostprintservice cannot run " + run.base() + "/bin/OstZezaDurar (mode 0700)"),
            std::string::npos)
      << unreadable.err;
  fs::remove(run.base() + "/bin/OstZezaDurar");
  const test::SProgramRun alone = run.Run({"-i", "-n"});
  EXPECT_EQ(alone.exitCode, 1);
  EXPECT_NE(alone.err.find("the runner " + run.base() + "/bin/OstZezaDurar is not beside the program"),
            std::string::npos)
      << alone.err;
  EXPECT_EQ(LastLine(alone.out), "Service install failed.");
}

// A member of the service's group holds the settings lock: the start waits 30 s, then fails
// and says why (systemd starts it again after its delay).
TEST(FirstRun, AHeldSettingsLockEndsTheStartAfterThirtySeconds) {
  ServiceRun run;
  ASSERT_TRUE(run.ok());
  run.WriteSettings(test::DefaultImage());
  CSettingFileLock held(test::W(run.shared() + "/Config"));
  ASSERT_TRUE(held.IsHeld());
  // A stop during the wait ends it at once, and a stopped start is no failure.
  run.Start();
  ASSERT_TRUE(run.WaitLog("Listening socket has been created at port ")) << run.Log() << run.Stderr();
  const auto stopped = std::chrono::steady_clock::now();
  EXPECT_EQ(run.Stop(SIGTERM), 0);
  EXPECT_LT(std::chrono::steady_clock::now() - stopped, std::chrono::seconds(10));
  EXPECT_NE(run.Log().find("The start was stopped while it waited for the settings lock "), std::string::npos)
      << run.Log();

  const auto start = std::chrono::steady_clock::now();
  run.Start();
  EXPECT_EQ(run.Wait(), 1);
  const auto waited = std::chrono::steady_clock::now() - start;
  EXPECT_GE(waited, std::chrono::milliseconds(kServiceSettingLockWaitMs));
  EXPECT_LT(waited, std::chrono::milliseconds(kServiceSettingLockWaitMs + 15000));
  const std::string reason = "The settings lock " + run.shared() +
                             "/Config/ReadZezaDurarSettingFile.lock stayed held by another process for 30 s";
  EXPECT_NE(run.Log().find("\tE\t" + reason), std::string::npos) << run.Log();
  EXPECT_NE(run.Stderr().find(reason), std::string::npos) << run.Stderr();
}

// A member of the service's group links the port file to a file only the service's user may
// read: the service writes its port file whole and never carries that file's lines into it.
TEST(FirstRun, APlantedLinkNeverReachesThePortFile) {
  ServiceRun run;
  ASSERT_TRUE(run.ok());
  run.WriteSettings(test::DefaultImage());
  const std::string secret = run.base() + "/secret";
  const std::string secretText = "[Config]\r\nPortNo=1\r\nKey=only the service's user reads this\r\n";
  test::WriteFile(secret, secretText);
  ASSERT_EQ(::chmod(secret.c_str(), 0600), 0);
  const std::string portFile = run.shared() + "/Config/OstPrintServer.ini";
  ASSERT_EQ(::symlink(secret.c_str(), portFile.c_str()), 0);
  run.Start();
  ASSERT_TRUE(run.WaitLog("Listening socket has been created at port ")) << run.Log() << run.Stderr();
  const std::string written = ReadWhole(portFile);
  EXPECT_EQ(written.rfind("[Config]\r\nPortNo=", 0), 0u) << written;
  EXPECT_EQ(written.find("Key="), std::string::npos) << written;
  EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), 2) << written;
  struct stat st;
  ASSERT_EQ(::lstat(portFile.c_str(), &st), 0);
  EXPECT_TRUE(S_ISREG(st.st_mode));
  EXPECT_EQ(ReadWhole(secret), secretText);
  EXPECT_EQ(run.Stop(), 0);
}

// Another local user connects eight clients in a loop: one refusal line for that user, not one
// a connection (the minute's count is the protocol server's own test).
TEST(FirstRun, ARefusedUserConnectingInALoopWritesOneLine) {
  if (!RunAsRoot()) GTEST_SKIP() << "a second local user needs the superuser";
  ServiceRun run;
  ASSERT_TRUE(run.ok());
  run.WriteSettings(test::DefaultImage());
  run.Start();
  ASSERT_TRUE(run.WaitLog("Initializing Finished.")) << run.Log() << run.Stderr();
  const std::string portText = ReadWhole(run.shared() + "/Config/OstPrintServer.ini");
  const uint16_t port = static_cast<uint16_t>(std::stoi(portText.substr(portText.find('=') + 1)));
  constexpr uid_t kStranger = 12345;
  const pid_t child = ::fork();
  if (child == 0) {
    if (::setgid(kStranger) != 0 || ::setuid(kStranger) != 0) ::_exit(2);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    int connections = 0;
    while (std::chrono::steady_clock::now() < end) {
      int fds[8];
      for (int& fd : fds) {
        fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(port);
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) ++connections;
      }
      for (int fd : fds) {
        char byte;
        ::recv(fd, &byte, 1, 0);  // the service closes it
        ::close(fd);
      }
    }
    ::_exit(connections >= 8 ? 0 : 3);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(run.Stop(), 0);
  const std::string log = run.Log();
  EXPECT_EQ(ServiceRun::Count(log, "(user 12345) has been refused"), 1u) << log.substr(0, 4000);
}

}  // namespace
}  // namespace ost
