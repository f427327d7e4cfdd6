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

namespace {

// What is at a path, not following a link: 0 nothing, 1 a file (or anything not a folder), 2 a
// folder.
int PathKindOf(const std::string& native) {
  struct stat st;
  if (::lstat(native.c_str(), &st) != 0) return 0;
  return S_ISDIR(st.st_mode) ? 2 : 1;
}

}  // namespace

CReplacedOutput::CReplacedOutput(const char16_t* path) : path_(path ? path : u"") {
  existed_ = PathKindOf(Utf16ToUtf8(path_)) == 1;
  known_ = existed_ && GetFileIdentity(path_.c_str(), old_);
}

void CReplacedOutput::Succeeded() const {
  if (known_) RemoveFileIfSame(path_.c_str(), old_);
}

void CReplacedOutput::Failed() const {
  const std::string native = Utf16ToUtf8(path_);
  if (!existed_) {
    if (PathKindOf(native) == 1) ::unlink(native.c_str());
    return;
  }
  SFileIdentity now;
  if (!known_ || !GetFileIdentity(path_.c_str(), now)) return;
  if (now.device != old_.device || now.inode != old_.inode) RemoveFileIfSame(path_.c_str(), now);
}

}  // namespace ost
