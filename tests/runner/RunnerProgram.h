// The real runner program run from a test.
#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "tests/runner/RunnerFixtures.h"
#include "tests/support/ToolRun.h"

namespace ost::test {

// Runs the runner on a task file; answers its exit status.
inline int RunRunner(const std::string& arguments, const std::string& environment = "") {
  const std::string command =
      environment + " " + ShellQuote(RUNNER_PROGRAM_PATH) + " " + arguments + " >/dev/null 2>&1 </dev/null";
  const int raw = std::system(command.c_str());
  return raw == -1 || !WIFEXITED(raw) ? -1 : WEXITSTATUS(raw);
}

}  // namespace ost::test
