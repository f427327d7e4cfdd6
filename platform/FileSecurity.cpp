#include "platform/FileSecurity.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "platform/TextCodec.h"

namespace ost {

namespace {

constexpr uint32_t kReadRights = FILE_READ_DATA | FILE_READ_EA;
constexpr uint32_t kWriteRights = FILE_WRITE_DATA | FILE_APPEND_DATA | FILE_WRITE_EA | FILE_WRITE_ATTRIBUTES;
constexpr uint32_t kExecuteRights = FILE_EXECUTE;

bool Permits(const std::string& path, int mode) { return faccessat(AT_FDCWD, path.c_str(), mode, AT_EACCESS) == 0; }

std::string ParentFolder(const std::string& path) {
  std::string p = path;
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  const size_t slash = p.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return p.substr(0, slash);
}

}  // namespace

uint32_t MapGenericFileRights(uint32_t mask) {
  uint32_t mapped = mask & ~(GENERIC_READ | GENERIC_WRITE | GENERIC_EXECUTE | GENERIC_ALL);
  if (mask & GENERIC_READ) mapped |= FILE_GENERIC_READ;
  if (mask & GENERIC_WRITE) mapped |= FILE_GENERIC_WRITE;
  if (mask & GENERIC_EXECUTE) mapped |= FILE_GENERIC_EXECUTE;
  if (mask & GENERIC_ALL) mapped |= FILE_ALL_ACCESS;
  return mapped;
}

bool CheckFileAccess(const CString& path, uint32_t desiredAccess) {
  std::string p;
  if (!PathToUtf8(path.view(), p) || p.empty()) return false;
  struct stat st {};
  if (stat(p.c_str(), &st) != 0) return false;
  const uint32_t mask = MapGenericFileRights(desiredAccess);

  int mode = 0;
  if (mask & kReadRights) mode |= R_OK;
  if (mask & kWriteRights) mode |= W_OK;
  if (mask & kExecuteRights) mode |= X_OK;
  if ((mask & FILE_DELETE_CHILD) && S_ISDIR(st.st_mode)) mode |= W_OK | X_OK;
  if (mode != 0 && !Permits(p, mode)) return false;

  if ((mask & DELETE) && !Permits(ParentFolder(p), W_OK | X_OK)) return false;
  // Changing permissions or the owner is the owner's (or the superuser's) right.
  if ((mask & (WRITE_DAC | WRITE_OWNER)) && geteuid() != 0 && geteuid() != st.st_uid) return false;
  return true;
}

bool ApplySecurityAttributes(const CString& path, const SECURITY_ATTRIBUTES* attributes) {
  if (!attributes || !attributes->lpSecurityDescriptor) return true;
  std::string p;
  struct stat st {};
  if (!PathToUtf8(path.view(), p) || p.empty() || lstat(p.c_str(), &st) != 0 || S_ISLNK(st.st_mode)) return false;
  const SFilePermissions& perms = *attributes->lpSecurityDescriptor;
  const mode_t mode = static_cast<mode_t>((S_ISDIR(st.st_mode) ? perms.folderMode : perms.fileMode) & 07777);
  return chmod(p.c_str(), mode) == 0;
}

}  // namespace ost
