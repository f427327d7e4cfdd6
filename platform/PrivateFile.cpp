#include "platform/PrivateFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>

#include "platform/FileBytes.h"

namespace ost {

bool CreatePrivateFile(const std::string& path) {
  struct stat st;
  if (lstat(path.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) {
      errno = EISDIR;
      return false;
    }
    if (unlink(path.c_str()) != 0) return false;
  }
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  // The mode is given at creation; a restrictive umask could only have narrowed it further.
  close(fd);
  return true;
}

bool AppendToPrivateFile(const std::string& path, std::span<const uint8_t> bytes) {
  const int fd = open(path.c_str(), O_WRONLY | O_APPEND | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  struct stat st;
  bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            WriteAllToDescriptor(fd, bytes.data(), bytes.size());
  if (close(fd) != 0) ok = false;
  return ok;
}

bool GetAvailableSpace(const std::string& path, uint64_t& bytes) {
  std::string at = path.empty() ? std::string(".") : path;
  for (;;) {
    struct statvfs fs;
    if (statvfs(at.c_str(), &fs) == 0) {
      const uint64_t unit = fs.f_frsize != 0 ? fs.f_frsize : fs.f_bsize;
      const uint64_t blocks = fs.f_bavail;
      bytes = unit != 0 && blocks > UINT64_MAX / unit ? UINT64_MAX : blocks * unit;
      return true;
    }
    if ((errno != ENOENT && errno != ENOTDIR) || at == "/" || at == ".") return false;
    // A folder that is made on the first write lies on its parent's file system.
    while (at.size() > 1 && at.back() == '/') at.pop_back();
    const size_t cut = at.find_last_of('/');
    if (cut == std::string::npos) {
      at.assign(1, '.');
    } else {
      at.erase(cut == 0 ? 1 : cut);
    }
  }
}

bool GetRegularFileSize(const std::string& path, uint64_t& size) {
  struct stat st;
  if (lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  size = static_cast<uint64_t>(st.st_size);
  return true;
}

bool RemovePrivateFile(const std::string& path) {
  struct stat st;
  if (lstat(path.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return false;
  return unlink(path.c_str()) == 0;
}

bool CRegularFileReader::Open(const std::string& path) {
  Close();
  const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return false;
  }
  fd_ = fd;
  size_ = static_cast<uint64_t>(st.st_size);
  return true;
}

void CRegularFileReader::Close() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  size_ = 0;
}

bool CRegularFileReader::ReadAt(uint64_t offset, std::span<uint8_t> out) {
  if (fd_ < 0) return false;
  size_t done = 0;
  while (done < out.size()) {
    const ssize_t n = pread(fd_, out.data() + done, out.size() - done, static_cast<off_t>(offset + done));
    if (n > 0) {
      done += static_cast<size_t>(n);
    } else if (n == 0 || errno != EINTR) {
      return false;
    }
  }
  return true;
}

}  // namespace ost
