// A child a test started, and what the child started, end with the test however it ends.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/ToolRun.h"
#include "tests/support/process/ChildProcess.h"

namespace ost::test {
namespace {

// A shell that starts a child in its group, one in a new session and a shell with a child of its
// own, then waits: the shapes of what the service, a KDC or Xvfb leave running.
const std::vector<std::string> kFamily = {"/bin/sh", "-c",
                                          "sleep 300 & setsid sleep 301 & sh -c 'sleep 302 & wait' & wait"};
constexpr size_t kFamilySize = 4;

bool Alive(pid_t pid) {
  const std::string stat = ReadWholeFile("/proc/" + std::to_string(pid) + "/stat");
  const size_t paren = stat.rfind(')');
  return !stat.empty() && paren != std::string::npos && stat[paren + 2] != 'Z';
}

// The process ids `ps` lists for processes whose parent chain leads to `pid`.
std::vector<pid_t> FamilyOf(pid_t pid) {
  std::vector<pid_t> family;
  for (int i = 0; i < 500 && family.size() < kFamilySize; ++i) {
    family = ChildProcess::DescendantsOf(pid);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return family;
}

// Whether `ps` lists the process as running (a zombie waiting for init to reap it holds nothing).
bool PsLists(pid_t pid) {
  const std::string state = RunCommand("ps -o stat= -p " + std::to_string(pid)).output;
  return !state.empty() && state[0] != 'Z';
}

std::vector<pid_t> g_started;

// A test body that fails halfway, after it started the family: its fixture ends them.
void StartThenFail() {
  ChildProcess shell;
  ASSERT_TRUE(shell.Start(kFamily));
  g_started = FamilyOf(shell.pid());
  g_started.push_back(shell.pid());
  ASSERT_EQ(g_started.size(), kFamilySize + 1);
  FAIL() << "a failure halfway through the test";
}

TEST(ChildProcess, AFailedTestLeavesNothingOfWhatItStartedRunning) {
  EXPECT_FATAL_FAILURE(StartThenFail(), "a failure halfway");
  ASSERT_EQ(g_started.size(), kFamilySize + 1);
  for (pid_t p : g_started) {
    EXPECT_FALSE(Alive(p)) << p;
    EXPECT_FALSE(PsLists(p)) << p;
  }
}

// A test that kills the program itself (the service's crash tests) leaves its children
// orphaned; the end still finds and ends them.
TEST(ChildProcess, WhatAKilledChildLeftIsEndedWithTheFixture) {
  std::vector<pid_t> family;
  {
    ChildProcess shell;
    ASSERT_TRUE(shell.Start(kFamily));
    family = FamilyOf(shell.pid());
    ASSERT_EQ(family.size(), kFamilySize);
    shell.Signal(SIGKILL);
    EXPECT_EQ(shell.Wait(), 128 + SIGKILL);
    for (pid_t p : family) EXPECT_TRUE(Alive(p)) << p;
  }
  for (pid_t p : family) EXPECT_FALSE(PsLists(p)) << p;
}

TEST(ChildProcess, ExitCodesAndAGracefulStop) {
  ChildProcess ok, failed, stubborn;
  ASSERT_TRUE(ok.Start({"/bin/true"}));
  EXPECT_EQ(ok.Wait(), 0);
  EXPECT_FALSE(ok.Running());
  ASSERT_TRUE(failed.Start({"/bin/sh", "-c", "exit 7"}));
  EXPECT_EQ(failed.Wait(), 7);
  ASSERT_TRUE(failed.Start({"/nonexistent/program"}));
  EXPECT_EQ(failed.Wait(), 127);
  // A child that ignores SIGTERM is killed once the grace time has passed.
  ASSERT_TRUE(stubborn.Start({"/bin/sh", "-c", "trap '' TERM; while :; do sleep 1; done"}));
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_TRUE(stubborn.Running());
  EXPECT_EQ(stubborn.Stop(SIGTERM, 200), 128 + SIGKILL);
  EXPECT_FALSE(stubborn.Running());
}

}  // namespace
}  // namespace ost::test
