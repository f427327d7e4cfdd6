#include <gtest/gtest.h>
#include <signal.h>

#include <fstream>
#include <string>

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
  ASSERT_TRUE(p.Start({"/bin/sh", "-c", "printf '%s' \"$1\" > \"$2\"", "sh", tricky, out}));
  int code = -1;
  ASSERT_EQ(p.Wait(-1, &code), ProcessWait::kExited);
  std::ifstream in(out);
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()), tricky);
}

TEST(Process, MissingProgramIsReported) {
  CProcess p;
  int error = 0;
  EXPECT_FALSE(p.Start({"/nonexistent/program"}, {}, &error));
  EXPECT_EQ(error, ENOENT);
  EXPECT_EQ(p.Wait(0), ProcessWait::kFailed);
}

TEST(Process, TimeLimitThenKill) {
  CProcess p;
  ASSERT_TRUE(p.Start({"/bin/sleep", "30"}));
  EXPECT_EQ(p.Wait(50), ProcessWait::kTimedOut);
  EXPECT_TRUE(p.IsRunning());
  EXPECT_TRUE(p.Kill());
  int code = 0;
  EXPECT_EQ(p.Wait(-1, &code), ProcessWait::kSignaled);
  EXPECT_EQ(code, SIGKILL);
}

TEST(Process, TheChildStartsWithSignalsUnblocked) {
  sigset_t set, old;
  sigemptyset(&set);
  sigaddset(&set, SIGTERM);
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
