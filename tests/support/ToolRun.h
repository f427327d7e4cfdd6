// Running an outside tool from a test and a temporary folder for its files.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include "tests/support/TempFolder.h"

namespace ost::test {

struct CommandResult {
  int status = -1;  // the exit status, -1 when the command could not run
  std::string output;
};

// Runs a shell command and collects what it writes to standard output.
inline CommandResult RunCommand(const std::string& command) {
  CommandResult result;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return result;
  char chunk[4096];
  size_t n;
  while ((n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0) result.output.append(chunk, n);
  const int raw = pclose(pipe);
  result.status = (raw != -1 && WIFEXITED(raw)) ? WEXITSTATUS(raw) : -1;
  return result;
}

inline bool ToolAvailable(const std::string& name) {
  return std::system(("command -v " + name + " >/dev/null 2>&1").c_str()) == 0;
}

// A fresh temporary folder, removed with everything in it (the shared test folder, with the
// path as a filesystem path).
class TempDir {
 public:
  TempDir() : folder_("ost-test") {}
  bool ok() const { return folder_.ok(); }
  std::filesystem::path path() const { return folder_.path(); }

 private:
  TempFolder folder_;
};

// Runs a Python program with Debian's own interpreter, which sees the Debian packages the
// install step adds (the python3 first on PATH may be another build without them). The
// program is written to a file of `folder`; `args` are quoted for the shell.
inline CommandResult RunPython(const std::string& folder, const std::string& program,
                               const std::vector<std::string>& args = {});

// The whole content of a file ("" when it cannot be read).
// The whole file, empty when it cannot be read (a failed read, as of a file under /proc of a
// process that just ended, throws from under the iterator).
inline std::string ReadWholeFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  try {
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  } catch (const std::ios_base::failure&) {
    return {};
  }
}

// Quotes a path for the shell.
inline std::string ShellQuote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += (c == '\'') ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

inline CommandResult RunPython(const std::string& folder, const std::string& program,
                               const std::vector<std::string>& args) {
  static int counter = 0;
  const std::string script = folder + "/judge" + std::to_string(++counter) + ".py";
  FILE* f = std::fopen(script.c_str(), "w");
  if (!f) return {};
  std::fwrite(program.data(), 1, program.size(), f);
  std::fclose(f);
  std::string command = "/usr/bin/python3 " + ShellQuote(script);
  for (const std::string& a : args) command += " " + ShellQuote(a);
  return RunCommand(command + " 2>&1");
}

}  // namespace ost::test
