#include "platform/FileIdentity.h"

#include <sys/stat.h>
#include <unistd.h>

#include "platform/TextCodec.h"

namespace ost {

bool GetFileIdentity(const CFile& file, SFileIdentity& identity) {
  struct stat st;
  if (!file.IsOpen() || ::fstat(file.Handle(), &st) != 0) return false;
  identity.device = static_cast<uint64_t>(st.st_dev);
  identity.inode = static_cast<uint64_t>(st.st_ino);
  identity.size = static_cast<uint64_t>(st.st_size);
  identity.writeTimeNs = int64_t{st.st_mtim.tv_sec} * 1000000000 + st.st_mtim.tv_nsec;
  return true;
}

bool GetFileIdentity(const char16_t* path, SFileIdentity& identity) {
  CFile file;
  if (!path || !file.Open(path, CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary)) return false;
  return GetFileIdentity(file, identity);
}

bool RemoveFileIfSame(const char16_t* path, const SFileIdentity& identity) {
  if (!path) return false;
  const std::string native = Utf16ToUtf8(std::u16string_view(path));
  struct stat st;
  if (::lstat(native.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  if (static_cast<uint64_t>(st.st_dev) != identity.device || static_cast<uint64_t>(st.st_ino) != identity.inode)
    return false;
  return ::unlink(native.c_str()) == 0;
}

}  // namespace ost
