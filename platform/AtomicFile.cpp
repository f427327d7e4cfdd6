#include "platform/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

// The permission bits a rewritten or new file gets: the existing file's, else those a newly
// created file gets.
mode_t ModeFor(const std::string& native) {
  struct stat st;
  if (::stat(native.c_str(), &st) == 0) return st.st_mode & 07777;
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

}  // namespace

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
    const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      lastError_ = errno;
      return false;
    }
    ::fchmod(fd, mode);  // the original's bits (or a new file's), not narrowed again by the umask
    ::close(fd);
    temp_ = CString(Utf8ToUtf16(candidate));
    if (!file_.Open(temp_, CFile::modeWrite | CFile::modeNoTruncate | CFile::modeCreate | CFile::shareExclusive)) {
      lastError_ = file_.LastError() ? file_.LastError() : EIO;
      CFile::Remove(temp_);
      temp_.Empty();
      return false;
    }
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
  file_.Close();
  std::string from, to;
  if (!PathToUtf8(temp_.view(), from) || !PathToUtf8(target_.view(), to)) {
    lastError_ = EINVAL;
    Abort();
    return false;
  }
  if (Fails(Step::Rename) || InjectedFileFault(FileStep::rename) || ::rename(from.c_str(), to.c_str()) != 0) {
    lastError_ = errno ? errno : EIO;
    Abort();
    return false;
  }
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
  CFile file;
  if (!file.Open(source, CFile::modeReadWrite | CFile::shareDenyNone)) return file.LastError() ? file.LastError() : EIO;
  // The moved file looks like one written at the target: an existing target's bits, else the
  // bits of a new file.
  if (::fchmod(file.Handle(), ModeFor(to)) != 0 || !file.Flush()) return file.LastError() ? file.LastError() : errno;
  if (InjectedFileFault(FileStep::rename) == 0 && ::rename(from.c_str(), to.c_str()) == 0) {
    SyncFolder(FolderOf(to));
    return 0;
  }
  if (errno != EXDEV) return errno ? errno : EIO;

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
