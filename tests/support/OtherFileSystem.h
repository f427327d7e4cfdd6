// A scratch folder on another file system than a given folder's, for the tests of moves and
// replacements that cross file systems (a USB stick for a user). It tries a memory-backed
// folder, the usual temporary folders and the folder the tests run in, as the temporary folder
// may be any of them; empty when every one is on the given folder's file system.
#pragma once

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace ost::test {

inline std::string MakeFolderOnAnotherFileSystem(const std::string& than, const std::string& prefix) {
  struct stat near {};
  if (::stat(than.c_str(), &near) != 0) return {};
  std::error_code ec;
  const std::string here = std::filesystem::current_path(ec).string();
  for (const std::string& base : {std::string("/dev/shm"), std::string("/tmp"), std::string("/var/tmp"), here}) {
    struct stat st {};
    if (base.empty() || ::stat(base.c_str(), &st) != 0 || st.st_dev == near.st_dev) continue;
    std::string pattern = base + "/" + prefix + "XXXXXX";
    if (::mkdtemp(pattern.data()) != nullptr) return pattern;
  }
  return {};
}

}  // namespace ost::test
