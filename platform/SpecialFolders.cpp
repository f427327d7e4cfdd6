#include "platform/SpecialFolders.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <optional>

namespace ost {

namespace {

std::mutex g_rootMutex;
std::optional<std::string> g_root;  // set from code; wins over the environment

std::string Root() {
  {
    std::lock_guard lock(g_rootMutex);
    if (g_root) return *g_root;
  }
  const char* env = std::getenv("OSTREVAN_ROOT");
  return env ? std::string(env) : std::string();
}

std::string Home() {
  const char* home = std::getenv("HOME");
  return (home && *home) ? std::string(home) : std::string("/tmp");
}

std::string WithoutTrailingSlash(std::string s) {
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  return s;
}

bool IsWritableFolder(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && access(path.c_str(), W_OK) == 0;
}

}  // namespace

void SetSpecialFolderRoot(const std::string& root) {
  std::lock_guard lock(g_rootMutex);
  if (root.empty())
    g_root.reset();
  else
    g_root = WithoutTrailingSlash(root);
}

std::string GetCommonAppDataFolder() {
  const std::string root = Root();
  if (!root.empty()) return WithoutTrailingSlash(root) + "/common";
  const std::string system = std::string("/var/lib/") + kMakerFolderName;
  if (IsWritableFolder(system) || IsWritableFolder("/var/lib")) return "/var/lib";
  return Home() + "/.local/share";
}

std::string GetSystemCommonAppDataFolder() {
  const std::string root = Root();
  if (!root.empty()) return WithoutTrailingSlash(root) + "/common";
  return "/var/lib";
}

std::string GetPersonalFolder() {
  const std::string root = Root();
  if (!root.empty()) return WithoutTrailingSlash(root) + "/profile/Documents";
  const char* home = std::getenv("HOME");
  if (!home || !*home) return std::string();
  return WithoutTrailingSlash(home) + "/Documents";
}

std::string GetUserProfileFolder() {
  const std::string root = Root();
  if (!root.empty()) return WithoutTrailingSlash(root) + "/profile";
  return Home() + "/.config";
}

std::string GetRoamingAppDataFolder() {
  const std::string root = Root();
  if (!root.empty()) return WithoutTrailingSlash(root) + "/roaming";
  // The XDG rule: a relative value is ignored.
  const char* data = std::getenv("XDG_DATA_HOME");
  if (data && data[0] == '/') return WithoutTrailingSlash(data);
  return Home() + "/.local/share";
}

std::string GetCommonMakerFolder() { return GetCommonAppDataFolder() + "/" + kMakerFolderName; }
std::string GetUserMakerFolder() { return GetUserProfileFolder() + "/" + kMakerFolderName; }

bool CreateFolderPath(const std::string& path) {
  if (path.empty()) return false;
  for (size_t i = 1; i <= path.size(); ++i) {
    if (i == path.size() || path[i] == '/') {
      const std::string part = path.substr(0, i);
      if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
  }
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace ost
