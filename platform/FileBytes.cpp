#include "platform/FileBytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/TextCodec.h"

namespace ost {

namespace {

// The one read of both: `length` is told the file's length when it is opened, `block` every
// piece read.
template <typename Length, typename Block>
ReadFileResult ReadBlocks(const char16_t* path, uint64_t maxSize, CFileException* error, Length length, Block block) {
  CFile file;
  if (!file.Open(path, CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary, error))
    return ReadFileResult::cannotOpen;
  const uint64_t size = file.GetLength();
  if (size > maxSize) return ReadFileResult::tooLarge;
  // The size is a hint only: the file may grow or shrink while it is read.
  length(size);
  uint8_t chunk[65536];
  uint64_t total = 0;
  for (;;) {
    const uint32_t n = file.Read(chunk, sizeof chunk);
    if (n == 0) break;
    total += n;
    if (total > maxSize) return ReadFileResult::tooLarge;
    if (!block(std::span<const uint8_t>(chunk, n))) return ReadFileResult::stopped;
  }
  return file.LastError() != 0 ? ReadFileResult::readFailed : ReadFileResult::ok;
}

}  // namespace

ReadFileResult ReadFileBytes(const char16_t* path, std::vector<uint8_t>& bytes, uint64_t maxSize,
                             CFileException* error) {
  bytes.clear();
  const ReadFileResult r = ReadBlocks(
      path, maxSize, error, [&](uint64_t size) { bytes.reserve(static_cast<size_t>(size)); },
      [&](std::span<const uint8_t> block) {
        bytes.insert(bytes.end(), block.begin(), block.end());
        return true;
      });
  if (r != ReadFileResult::ok) bytes.clear();
  return r;
}

ReadFileResult ReadFileBlocks(const char16_t* path, uint64_t maxSize,
                              const std::function<bool(std::span<const uint8_t>)>& block, CFileException* error) {
  return ReadBlocks(
      path, maxSize, error, [](uint64_t) {}, block);
}

ReadFileResult ReadRegularFileBytes(const char16_t* path, std::vector<uint8_t>& bytes, uint64_t maxSize,
                                    SFileIdentity* identity) {
  bytes.clear();
  if (!path) return ReadFileResult::cannotOpen;
  const std::string native = Utf16ToUtf8(std::u16string_view(path));
  // O_NONBLOCK keeps a pipe or a device from holding the open; it does not affect a regular file.
  const int fd = ::open(native.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return ReadFileResult::cannotOpen;
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return ReadFileResult::cannotOpen;
  }
  if (static_cast<uint64_t>(st.st_size) > maxSize) {
    ::close(fd);
    return ReadFileResult::tooLarge;
  }
  if (identity) {
    identity->device = static_cast<uint64_t>(st.st_dev);
    identity->inode = static_cast<uint64_t>(st.st_ino);
    identity->size = static_cast<uint64_t>(st.st_size);
    identity->writeTimeNs = int64_t{st.st_mtim.tv_sec} * 1000000000 + st.st_mtim.tv_nsec;
  }
  bytes.reserve(static_cast<size_t>(st.st_size));
  uint8_t chunk[65536];
  for (;;) {
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ::close(fd);
      bytes.clear();
      return ReadFileResult::readFailed;
    }
    if (n == 0) break;
    if (bytes.size() + static_cast<size_t>(n) > maxSize) {
      ::close(fd);
      bytes.clear();
      return ReadFileResult::tooLarge;
    }
    bytes.insert(bytes.end(), chunk, chunk + n);
  }
  ::close(fd);
  return ReadFileResult::ok;
}

bool WriteAllToDescriptor(int fd, const void* bytes, size_t size) {
  const auto* p = static_cast<const uint8_t*>(bytes);
  while (size > 0) {
    const ssize_t n = ::write(fd, p, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

}  // namespace ost
