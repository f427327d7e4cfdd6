#include "platform/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "platform/FileFaults.h"
#include "platform/TextCodec.h"

namespace ost {
namespace {

std::string FolderOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

bool SyncFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0 || errno == EINVAL;
  ::close(fd);
  return ok;
}

// The process umask, read without changing it: umask(2) can only be read by setting it, which
// would let another thread create a file unprotected in between.
mode_t CurrentUmask() {
  if (FILE* f = std::fopen("/proc/self/status", "re")) {
    char line[256];
    unsigned mask = 0;
    bool found = false;
    while (!found && std::fgets(line, sizeof line, f)) found = std::sscanf(line, "Umask: %o", &mask) == 1;
    std::fclose(f);
    if (found) return static_cast<mode_t>(mask & 0777);
  }
  return 022;
}

// The permission bits a rewritten or new file gets: the read, write and execute bits of the
// regular file it replaces, else those a newly created file gets. The name is not followed: a
// link (which another user may have planted in a shared folder) lends no bits of its target, and
// set-user-id, set-group-id and sticky bits are never carried over to the new file.
mode_t ModeFor(const std::string& native) {
  struct stat st;
  if (::lstat(native.c_str(), &st) == 0 && S_ISREG(st.st_mode)) return st.st_mode & 0777;
  return 0666 & ~CurrentUmask();
}

// The longest file name the folder's file system takes.
size_t NameMaxOf(const std::string& folder) {
  const long max = ::pathconf(folder.c_str(), _PC_NAME_MAX);
  return max > 0 ? static_cast<size_t>(max) : NAME_MAX;
}

// A temporary name beside `native` ending in `suffix`: the target's own name followed by the
// suffix, the name cut (at a character boundary) so that the whole fits the file system's
// longest name, whatever length the target's name has.
std::string TemporaryNameFor(const std::string& native, const char* suffix) {
  const size_t slash = native.find_last_of('/');
  const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  const size_t suffixLength = std::strlen(suffix);
  const size_t nameMax = NameMaxOf(FolderOf(native));
  size_t keep = native.size() - nameStart;
  if (keep + suffixLength > nameMax) {
    keep = nameMax > suffixLength ? nameMax - suffixLength : 0;
    // Never end inside a UTF-8 sequence: the name must stay valid text.
    while (keep > 0 && (static_cast<unsigned char>(native[nameStart + keep]) & 0xC0) == 0x80) --keep;
  }
  return native.substr(0, nameStart + keep) + suffix;
}

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// RenameWrittenFile with the test's race hook called around the rename.
int RenameWritten(int fd, const std::string& temporary, const std::string& target, const CAtomicFile::RaceHook& race) {
  struct stat written, named;
  if (::fstat(fd, &written) != 0) return errno;
  if (race) race(false);
  // A name that no longer leads to our file is not renamed: that would put another's file or
  // link in the target's place.
  if (::lstat(temporary.c_str(), &named) != 0) return errno == ENOENT ? kReplacedByAnother : errno;
  if (!SameFile(written, named)) return kReplacedByAnother;
  if (InjectedFileFault(FileStep::rename) || ::rename(temporary.c_str(), target.c_str()) != 0)
    return errno ? errno : EIO;
  if (race) race(true);
  // The descriptor is still open, so the inode cannot have been reused by another file.
  if (::lstat(target.c_str(), &named) != 0 || !SameFile(written, named)) return kReplacedByAnother;
  return 0;
}

}  // namespace

bool IsAtomicTemporaryName(std::string_view name) {
  constexpr std::string_view mark = ".~tmp";
  constexpr size_t digits = 8;
  if (name.size() < mark.size() + digits) return false;
  const std::string_view tail = name.substr(name.size() - digits);
  for (char c : tail)
    if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
  return name.substr(name.size() - digits - mark.size(), mark.size()) == mark;
}

int CreateNewFileNoFollow(const std::string& path, uint32_t mode) {
  int fd;
  do {
    fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, static_cast<mode_t>(mode & 07777));
  } while (fd < 0 && errno == EINTR);
  return fd;
}

int RenameWrittenFile(int fd, const std::string& temporary, const std::string& target) {
  return RenameWritten(fd, temporary, target, {});
}

CAtomicFile::~CAtomicFile() { Abort(); }

bool CAtomicFile::Begin(const CString& target) {
  // The temporary file keeps the original's permission bits (a new file gets the default).
  std::string native;
  if (!PathToUtf8(target.view(), native)) {
    Abort();
    failed_ = false;
    lastError_ = EINVAL;
    return false;
  }
  return Begin(target, ModeFor(native));
}

bool CAtomicFile::Begin(const CString& target, uint32_t mode) {
  Abort();
  failed_ = false;
  lastError_ = 0;
  target_ = target;
  std::string native;
  if (!PathToUtf8(target.view(), native)) {
    lastError_ = EINVAL;
    return false;
  }
  mode &= 07777;
  std::random_device rd;
  for (int attempt = 0; attempt < 16; ++attempt) {
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, ".~tmp%08x", static_cast<unsigned>(rd()));
    const std::string candidate = TemporaryNameFor(native, suffix);
    if (Fails(Step::Create) || InjectedFileFault(FileStep::create)) {
      lastError_ = errno ? errno : EIO;
      return false;
    }
    const int fd = CreateNewFileNoFollow(candidate, mode);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      lastError_ = errno;
      return false;
    }
    ::fchmod(fd, mode);  // the original's bits (or a new file's), not narrowed again by the umask
    temp_ = CString(Utf8ToUtf16(candidate));
    file_.Attach(fd, temp_);
    return true;
  }
  lastError_ = EEXIST;
  return false;
}

bool CAtomicFile::Write(const void* bytes, uint32_t length) {
  if (!file_.IsOpen() || failed_) return false;
  if (Fails(Step::Write) || !file_.Write(bytes, length)) {
    lastError_ = file_.LastError() ? file_.LastError() : EIO;
    failed_ = true;
    return false;
  }
  return true;
}

bool CAtomicFile::Commit() {
  if (!file_.IsOpen() || failed_) {
    Abort();
    return false;
  }
  if (Fails(Step::Flush) || !file_.Flush()) {
    lastError_ = file_.LastError() ? file_.LastError() : EIO;
    Abort();
    return false;
  }
  std::string from, to;
  if (!PathToUtf8(temp_.view(), from) || !PathToUtf8(target_.view(), to)) {
    lastError_ = EINVAL;
    Abort();
    return false;
  }
  const int renamed = Fails(Step::Rename) ? EIO : RenameWritten(file_.Handle(), from, to, race_);
  if (renamed != 0) {
    lastError_ = renamed;
    // Whatever the names lead to now is not ours to remove once another user took them.
    if (renamed == kReplacedByAnother) temp_.Empty();
    Abort();
    return false;
  }
  file_.Close();
  temp_.Empty();
  SyncFolder(FolderOf(to));
  return true;
}

void CAtomicFile::Abort() {
  if (file_.IsOpen()) file_.Close();
  if (!temp_.IsEmpty()) {
    CFile::Remove(temp_);
    temp_.Empty();
  }
}

bool CAtomicFile::WriteAll(const void* bytes, size_t length) {
  const auto* p = static_cast<const uint8_t*>(bytes);
  while (length > 0) {
    const uint32_t chunk = length > (1u << 30) ? (1u << 30) : static_cast<uint32_t>(length);
    if (!Write(p, chunk)) return false;
    p += chunk;
    length -= chunk;
  }
  return true;
}

bool WriteFileAtomically(const CString& target, const void* bytes, size_t length) {
  CAtomicFile f;
  if (!f.Begin(target)) return false;
  return f.WriteAll(bytes, length) && f.Commit();
}

int MoveFileReplacing(const CString& source, const CString& target) {
  // A name that has no UTF-8 form (a lone surrogate) is refused before anything is touched;
  // converted with replacement characters it would name another file.
  std::string from, to;
  if (!PathToUtf8(source.view(), from) || !PathToUtf8(target.view(), to)) return EINVAL;
  // The source is opened once, without following a link, and stays open: it is flushed and
  // checked through that descriptor.
  int fd;
  do {
    fd = ::open(from.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return errno;
  CFile file;
  file.Attach(fd, source);
  struct stat st;
  if (::fstat(fd, &st) != 0) return errno;
  if (!S_ISREG(st.st_mode)) return EACCES;
  if (::fcntl(fd, F_SETFL, 0) != 0) return errno;  // reads wait as on any file
  // The moved file looks like one written at the target: an existing target's bits, else the
  // bits of a new file.
  if (::fchmod(fd, ModeFor(to)) != 0 || !file.Flush()) return file.LastError() ? file.LastError() : errno;
  const int renamed = RenameWrittenFile(fd, from, to);
  if (renamed == 0) {
    SyncFolder(FolderOf(to));
    return 0;
  }
  if (renamed != EXDEV) return renamed;

  // Another file system: copy beside the target, then rename there.
  CAtomicFile copy;
  if (!copy.Begin(target)) return copy.LastError() ? copy.LastError() : EIO;
  std::vector<uint8_t> chunk(1 << 20);
  for (;;) {
    const uint32_t n = file.Read(chunk.data(), static_cast<uint32_t>(chunk.size()));
    if (n == 0) {
      if (file.LastError() != 0) return file.LastError();
      break;
    }
    if (!copy.Write(chunk.data(), n)) return copy.LastError();
  }
  file.Close();
  if (!copy.Commit()) return copy.LastError() ? copy.LastError() : EIO;
  ::unlink(from.c_str());
  return 0;
}

bool WriteFileAtomically(const CString& target, const void* bytes, size_t length, uint32_t mode) {
  CAtomicFile f;
  if (!f.Begin(target, mode)) return false;
  return f.WriteAll(bytes, length) && f.Commit();
}

}  // namespace ost
