// A stand-in for a program that a test starts: a shell script that writes each argument it was
// given on a line of a file (through a temporary file, so that the file appears whole).
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/ToolRun.h"

namespace ost::test {

// The script's path (the file `name` in the folder); it writes to `out`.
inline std::string WriteArgumentRecorder(const std::filesystem::path& folder, const std::filesystem::path& out,
                                         const char* name = "recorder.sh") {
  const std::string path = (folder / name).string();
  FILE* f = std::fopen(path.c_str(), "w");
  if (!f) return path;
  std::fprintf(f, "#!/bin/sh\nfor a in \"$@\"; do printf '%%s\\n' \"$a\"; done > '%s.tmp' && mv '%s.tmp' '%s'\n",
               out.c_str(), out.c_str(), out.c_str());
  std::fclose(f);
  chmod(path.c_str(), 0755);
  return path;
}

// The same script for programs looked for in a shared folder (beside the test program), where
// test processes running side by side each start it: it writes to the file named by the
// environment variable `outVariable` of the process that starts it, and is put in place by a
// rename, so that a test never runs a script another is still writing. It stays in the folder.
inline std::string WriteSharedArgumentRecorder(const std::filesystem::path& folder, const char* outVariable,
                                               const char* name) {
  const std::string path = (folder / name).string();
  const std::string temporary = path + "." + std::to_string(getpid()) + ".tmp";
  FILE* f = std::fopen(temporary.c_str(), "w");
  if (!f) return path;
  std::fprintf(f,
               "#!/bin/sh\nout=\"${%s:?}\"\nfor a in \"$@\"; do printf '%%s\\n' \"$a\"; done > \"$out.tmp\" && "
               "mv \"$out.tmp\" \"$out\"\n",
               outVariable);
  std::fclose(f);
  chmod(temporary.c_str(), 0755);
  std::rename(temporary.c_str(), path.c_str());
  return path;
}

// The lines of the file once it exists; none after a generous bound (20 s) for a shared machine.
inline std::vector<std::string> WaitForArgumentLines(const std::filesystem::path& path) {
  for (int i = 0; i < 2000 && !std::filesystem::exists(path); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  std::vector<std::string> lines;
  const std::string all = ReadWholeFile(path);
  size_t start = 0;
  for (size_t end; (end = all.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(all.substr(start, end - start));
  }
  return lines;
}

}  // namespace ost::test
