/*
 * Runs real programs through CProcess and checks how they start, end, time out and get killed. The
 * later tests also look up the user's processes by an argument and end them by process id and
 * argument together. Because children run on their own schedule, these tests poll for a state
 * before they check it.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>
#include <vector>

#include "platform/Process.h"
#include "tests/support/TempFolder.h"

namespace ost {
namespace {

TEST(Process, ExitCodes) {
  struct Case {
    std::vector<std::string> argv;
    ProcessWait wait;
    int code;
  };
  // The code's meaning depends on the wait result: an exit status after kExited, but the signal
  // number after kSignaled.
  const Case cases[] = {
      {{"/bin/true"}, ProcessWait::kExited, 0},
      {{"/bin/false"}, ProcessWait::kExited, 1},
      {{"/bin/sh", "-c", "exit 7"}, ProcessWait::kExited, 7},
      {{"/bin/sh", "-c", "kill -SEGV $$"}, ProcessWait::kSignaled, SIGSEGV},
  };
  for (const auto& c : cases) {
    CProcess p;
    ASSERT_TRUE(p.Start(c.argv)) << c.argv.back();
    int code = -1;
    EXPECT_EQ(p.Wait(-1, &code), c.wait) << c.argv.back();
    EXPECT_EQ(code, c.code) << c.argv.back();
    EXPECT_FALSE(p.IsRunning());
  }
}

TEST(Process, ArgumentsReachTheProgramAsTheyAre) {
  test::TempFolder folder("process");
  ASSERT_TRUE(folder.ok());
  const std::string out = folder.path() + "/out";
  const std::string tricky = "a b; echo $HOME \"q\" `x` > /dev/null";
  CProcess p;
  // With sh -c, the word after the script becomes $0, so the tricky text is $1 and the output path
  // $2. Had another shell parsed the arguments on the way, $HOME and the backquotes would have
  // been expanded.
  ASSERT_TRUE(p.Start({"/bin/sh", "-c", "printf '%s' \"$1\" > \"$2\"", "sh", tricky, out}));
  int code = -1;
  ASSERT_EQ(p.Wait(-1, &code), ProcessWait::kExited);
  std::ifstream in(out);
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()), tricky);
}

TEST(Process, MissingProgramIsReported) {
  CProcess p;
  int error = 0;
  // A failed exec is reported by Start itself with its errno, and leaves no child to wait for.
  EXPECT_FALSE(p.Start({"/nonexistent/program"}, {}, &error));
  EXPECT_EQ(error, ENOENT);
  EXPECT_EQ(p.Wait(0), ProcessWait::kFailed);
}

TEST(Process, TimeLimitThenKill) {
  CProcess p;
  ASSERT_TRUE(p.Start({"/bin/sleep", "30"}));
  // A timed-out wait neither ends nor reaps the child, so the same object can still be killed and
  // waited for.
  EXPECT_EQ(p.Wait(50), ProcessWait::kTimedOut);
  EXPECT_TRUE(p.IsRunning());
  EXPECT_TRUE(p.Kill());
  int code = 0;
  EXPECT_EQ(p.Wait(-1, &code), ProcessWait::kSignaled);
  EXPECT_EQ(code, SIGKILL);
}

// A process left running is found by an argument of its own and ended with its whole group
// (here a shell and the sleep it waits for); another argument finds nothing.
TEST(Process, AnOwnProcessIsFoundByItsArgumentAndEndedWithItsGroup) {
  const std::string token = "/APC=/tmp/left-" + std::to_string(::getpid()) + ".apt";
  const std::string pause = std::to_string(900000 + ::getpid() % 10000);
  CProcess p;
  // The trailing ":" keeps the shell from replacing itself with the sleep, so the group really has
  // two processes. The token is just the script's $0 and does not change what runs.
  ASSERT_TRUE(p.Start({"/bin/sh", "-c", "sleep " + pause + "; :", token}));
  std::vector<pid_t> found;
  // Start can return before the shell has launched its sleep, so this polls for up to about 5
  // seconds (500 rounds of 10 ms).
  for (int i = 0; i < 500 && (found.empty() || FindOwnProcessesWithArgument(pause).empty()); ++i) {
    found = FindOwnProcessesWithArgument(token);
    ::usleep(10000);
  }
  ASSERT_EQ(found, std::vector<pid_t>{p.Pid()});
  // The shell's script text also contains this number, so a single hit shows that whole arguments
  // are compared, not parts of them.
  ASSERT_EQ(FindOwnProcessesWithArgument(pause).size(), 1u) << "the sleep in its group";
  EXPECT_TRUE(FindOwnProcessesWithArgument(token + "x").empty());
  EXPECT_FALSE(EndOwnProcess(p.Pid(), token + "x", 100)) << "a process whose arguments differ is left alone";
  EXPECT_TRUE(EndOwnProcess(p.Pid(), token, 5000));
  int code = 0;
  EXPECT_EQ(p.Wait(-1, &code), ProcessWait::kSignaled);
  EXPECT_EQ(code, SIGTERM) << "asked first";
  // The sleep is not this process's child and cannot be waited for here, so its disappearance is
  // polled.
  for (int i = 0; i < 500 && !FindOwnProcessesWithArgument(pause).empty(); ++i) ::usleep(10000);
  EXPECT_TRUE(FindOwnProcessesWithArgument(pause).empty()) << "the group went with it";
}

TEST(Process, AnOwnProcessThatIgnoresTheAskIsMadeToEnd) {
  const std::string token = "/APC=/tmp/deaf-" + std::to_string(::getpid()) + ".apt";
  CProcess p;
  // The sleep's length is this test's own, so that a sleep of another test running beside it is
  // not taken for the sign that the shell has set its trap.
  const std::string pause = "60." + std::to_string(::getpid());
  // An ignored signal stays ignored across exec, so the sleep is deaf to SIGTERM as well as the
  // shell.
  ASSERT_TRUE(p.Start({"/bin/sh", "-c", "trap '' TERM; echo > /dev/null; sleep " + pause + "; :", token}));
  for (int i = 0; i < 500 && FindOwnProcessesWithArgument(pause).empty(); ++i) ::usleep(10000);
  ASSERT_FALSE(FindOwnProcessesWithArgument(pause).empty()) << "the shell set its trap";
  const auto start = std::chrono::steady_clock::now();
  EXPECT_TRUE(EndOwnProcess(p.Pid(), token, 1000));
  // Half of the 1000 ms limit is 500 ms; the bound of 450 leaves some slack for timing.
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(450)) << "half the wait was given";
  int code = 0;
  EXPECT_EQ(p.Wait(-1, &code), ProcessWait::kSignaled);
  EXPECT_EQ(code, SIGKILL);
}

TEST(Process, TheChildStartsWithSignalsUnblocked) {
  sigset_t set, old;
  sigemptyset(&set);
  sigaddset(&set, SIGTERM);
  // A child inherits the blocked mask through fork and exec. Unless Start clears it, the SIGTERM
  // below would stay pending and the wait would run out after 10 seconds.
  pthread_sigmask(SIG_BLOCK, &set, &old);
  CProcess p;
  ASSERT_TRUE(p.Start({"/bin/sleep", "30"}));
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
  ASSERT_EQ(::kill(p.Pid(), SIGTERM), 0);
  int code = 0;
  EXPECT_EQ(p.Wait(10000, &code), ProcessWait::kSignaled);
  EXPECT_EQ(code, SIGTERM);
}

}  // namespace
}  // namespace ost
