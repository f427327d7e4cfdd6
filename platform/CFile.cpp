#include "platform/CFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "platform/FileFaults.h"
#include "platform/TextCodec.h"

namespace ost {

namespace {

int CauseOf(int err) {
  switch (err) {
    case ENOENT: return CFileException::fileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
    case EINVAL: return CFileException::badPath;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
    case ETXTBSY:
    case EEXIST: return CFileException::accessDenied;
    case EMFILE:
    case ENFILE: return CFileException::tooManyOpenFiles;
    case EWOULDBLOCK: return CFileException::sharingViolation;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return CFileException::diskFull;
    case EIO: return CFileException::hardIO;
    default: return CFileException::generic;
  }
}

bool Fail(CFileException* error, int err) {
  if (error) {
    error->m_cause = CauseOf(err);
    error->m_lOsError = err;
  }
  return false;
}

// The lock an open asks for; 0 for none. Holders that deny writing share with each other only
// while none of them writes: a writer that denies writing holds the file alone, so that two
// updaters of one file, or an updater and a reader that denies writing, never both open it.
int LockFor(unsigned flags) {
  switch (flags & 0x70) {
    case CFile::shareDenyNone: return 0;
    case CFile::shareDenyWrite: return (flags & 3) == CFile::modeRead ? LOCK_SH : LOCK_EX;
    default: return LOCK_EX;  // shareExclusive, shareDenyRead and shareCompat
  }
}

// A file system that cannot lock at all (some network mounts refuse flock, or an exclusive
// lock on a descriptor opened only for reading) opens the file unlocked, as the locks are
// advisory anyway; only a lock held by someone else is a sharing violation.
bool LockUnsupported(int err) {
  return err == ENOLCK || err == EOPNOTSUPP || err == ENOTSUP || err == EBADF || err == EINVAL;
}

// The path as the file system takes it; false for one with a lone surrogate, which names no
// file (TextCodec.h).
bool NativePath(const char16_t* path, std::string& native) { return PathToUtf8(std::u16string_view(path), native); }

}  // namespace

CFile::~CFile() { Close(); }

bool CFile::Open(const char16_t* path, unsigned flags, CFileException* error) {
  Close();
  lastErrno_ = 0;
  if (!path) return Fail(error, EINVAL);

  int access;
  switch (flags & 3) {
    case modeRead: access = O_RDONLY; break;
    case modeWrite: access = O_WRONLY; break;
    case modeReadWrite: access = O_RDWR; break;
    default: return Fail(error, EINVAL);
  }
  // O_NONBLOCK keeps the open of a FIFO from waiting for a writer; such a file is refused
  // below anyway. Truncation waits until the lock is held.
  int osFlags = access | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
  if (flags & modeCreate) osFlags |= O_CREAT;
  const bool truncate = (flags & modeCreate) && !(flags & modeNoTruncate) && access != O_RDONLY;

  std::string native;
  if (!NativePath(path, native)) return Fail(error, lastErrno_ = EINVAL);
  if ((flags & modeCreate) && InjectedFileFault(FileStep::create)) return Fail(error, lastErrno_ = errno);
  int fd;
  do {
    fd = ::open(native.c_str(), osFlags, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return Fail(error, lastErrno_ = errno);

  auto reject = [&](int err) {
    lastErrno_ = err;
    ::close(fd);
    return Fail(error, err);
  };
  struct stat st;
  if (::fstat(fd, &st) != 0) return reject(errno);
  if (!S_ISREG(st.st_mode)) return reject(S_ISDIR(st.st_mode) ? EISDIR : EACCES);
  // Reads and writes wait as on any file: O_NONBLOCK is cleared (a file system in user space sees
  // it on every read). The descriptor's status flags are still the open's, so they need not be
  // asked for first.
  if (::fcntl(fd, F_SETFL, osFlags & ~O_NONBLOCK) != 0) return reject(errno);

  if (const int lock = LockFor(flags)) {
    int rc;
    do {
      rc = ::flock(fd, lock | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0 && !LockUnsupported(errno)) return reject(errno);
  }
  if (truncate && ::ftruncate(fd, 0) != 0) return reject(errno);

  fd_ = fd;
  lengthAtOpen_ = truncate ? 0 : static_cast<uint64_t>(st.st_size);
  path_ = CString(path);
  if (error) *error = CFileException{};
  return true;
}

void CFile::Attach(int fd, const CString& path) {
  Close();
  lastErrno_ = 0;
  fd_ = fd;
  struct stat st;
  lengthAtOpen_ = fd >= 0 && ::fstat(fd, &st) == 0 ? static_cast<uint64_t>(st.st_size) : 0;
  path_ = path;
}

void CFile::Close() {
  if (fd_ < 0) return;
  if (::close(fd_) != 0) lastErrno_ = errno;  // the descriptor is gone either way
  fd_ = -1;
  lengthAtOpen_ = 0;
  path_.Empty();
}

uint32_t CFile::Read(void* buffer, uint32_t count) {
  lastErrno_ = 0;
  if (fd_ < 0) {
    lastErrno_ = EBADF;
    return 0;
  }
  auto* out = static_cast<unsigned char*>(buffer);
  uint32_t done = 0;
  while (done < count) {
    const ssize_t n = ::read(fd_, out + done, count - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      lastErrno_ = errno;
      break;
    }
    if (n == 0) break;  // end of file
    done += static_cast<uint32_t>(n);
  }
  return done;
}

bool CFile::Write(const void* buffer, uint32_t count) {
  lastErrno_ = 0;
  if (fd_ < 0) {
    lastErrno_ = EBADF;
    return false;
  }
  if (InjectedFileFault(FileStep::write)) {
    lastErrno_ = errno;
    return false;
  }
  const auto* in = static_cast<const unsigned char*>(buffer);
  uint32_t done = 0;
  while (done < count) {
    const ssize_t n = ::write(fd_, in + done, count - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      lastErrno_ = errno;
      return false;
    }
    if (n == 0) {  // no progress and no error: never spin on it
      lastErrno_ = EIO;
      return false;
    }
    done += static_cast<uint32_t>(n);
  }
  return true;
}

bool CFile::Flush() {
  lastErrno_ = 0;
  if (fd_ < 0 || InjectedFileFault(FileStep::flush) || ::fsync(fd_) != 0) {
    lastErrno_ = fd_ < 0 ? EBADF : errno;
    return false;
  }
  return true;
}

int64_t CFile::Seek(int64_t offset, SeekPosition from) {
  lastErrno_ = 0;
  int whence;
  switch (from) {
    case begin: whence = SEEK_SET; break;
    case current: whence = SEEK_CUR; break;
    case end: whence = SEEK_END; break;
    default: lastErrno_ = EINVAL; return -1;
  }
  const off_t position = ::lseek(fd_, static_cast<off_t>(offset), whence);
  if (position < 0) lastErrno_ = errno;
  return position;
}

int64_t CFile::GetPosition() const {
  const off_t position = ::lseek(fd_, 0, SEEK_CUR);
  if (position < 0) lastErrno_ = errno;
  return position;
}

uint64_t CFile::GetLength() const {
  struct stat st;
  if (::fstat(fd_, &st) != 0) {
    lastErrno_ = errno;
    return 0;
  }
  return static_cast<uint64_t>(st.st_size);
}

// The position is left where it was, also when it now lies past the end.
bool CFile::SetLength(uint64_t length) {
  lastErrno_ = 0;
  if (length > static_cast<uint64_t>(INT64_MAX)) {
    lastErrno_ = EFBIG;
    return false;
  }
  if (::ftruncate(fd_, static_cast<off_t>(length)) != 0) {
    lastErrno_ = errno;
    return false;
  }
  return true;
}

bool CFile::Remove(const char16_t* path) {
  std::string native;
  return path && NativePath(path, native) && ::unlink(native.c_str()) == 0;
}

bool CFile::Rename(const char16_t* from, const char16_t* to) {
  if (!from || !to) return false;
  std::string source, target;
  if (!NativePath(from, source) || !NativePath(to, target)) return false;
  if (InjectedFileFault(FileStep::rename)) return false;
  if (::renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  // The file system cannot rename without replacing: check first (a narrow race is left).
  struct stat st;
  if (::lstat(target.c_str(), &st) == 0) return false;
  return ::rename(source.c_str(), target.c_str()) == 0;
}

}  // namespace ost
