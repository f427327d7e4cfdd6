#include "platform/PrivateFolder.h"

#include <fcntl.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "platform/FileFaults.h"

namespace ost {

std::string UserTempFolder() {
  const char* tmp = std::getenv("TMPDIR");
  return tmp && *tmp ? tmp : "/tmp";
}

bool CPrivateFolder::Create(const char* prefix) {
  Remove();
  std::string base = UserTempFolder();
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  std::string pattern = base + "/" + (prefix ? prefix : "") + "XXXXXX";
  if (pattern.find('/', base.size() + 1) != std::string::npos) {
    errno = EINVAL;  // the prefix would name another folder
    return false;
  }
  if (InjectedFileFault(FileStep::create)) return false;
  if (!::mkdtemp(pattern.data())) return false;  // mkdtemp makes it with mode 0700
  path_ = pattern;
  return true;
}

std::string CPrivateFolder::PathOf(const std::string& relative) const { return path_ + "/" + relative; }

int CPrivateFolder::CreateFile(const std::string& relative) const {
  if (path_.empty()) {
    errno = ENOENT;
    return -1;
  }
  if (InjectedFileFault(FileStep::create)) return -1;
  int fd;
  do {
    fd = ::open(PathOf(relative).c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

bool CPrivateFolder::CreateSubfolder(const std::string& relative) const {
  if (path_.empty()) {
    errno = ENOENT;
    return false;
  }
  if (InjectedFileFault(FileStep::create)) return false;
  return ::mkdir(PathOf(relative).c_str(), 0700) == 0;
}

bool CPrivateFolder::Remove() {
  if (path_.empty()) return true;
  // Depth first, without following links: every entry is removed by its own name.
  auto removeEntry = [](const char* path, const struct stat*, int, struct FTW*) {
    return ::remove(path) == 0 || errno == ENOENT ? 0 : -1;
  };
  const bool removed = ::nftw(path_.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS) == 0;
  struct stat st;
  if (removed || ::lstat(path_.c_str(), &st) != 0) {
    path_.clear();
    return true;
  }
  return false;
}

}  // namespace ost
