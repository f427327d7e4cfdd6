#include "platform/SharedMemory.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>

#include "platform/LastError.h"
#include "platform/TextCodec.h"

namespace ost {

namespace {

constexpr size_t kNameLimit = 200;

bool Plain(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-';
}

uint64_t Fnv1a(const std::string& s) {
  uint64_t h = 0xcbf29ce484222325ull;
  for (unsigned char c : s) {
    h ^= c;
    h *= 0x100000001b3ull;
  }
  return h;
}

void SetErrorFromErrno(int e) {
  switch (e) {
    case EACCES:
    case EPERM: SetLastError(ERROR_ACCESS_DENIED); break;
    case ENOMEM:
    case ENOSPC: SetLastError(ERROR_NOT_ENOUGH_MEMORY); break;
    default: SetLastError(ERROR_INVALID_PARAMETER); break;
  }
}

}  // namespace

std::string SharedMemoryObjectName(const CString& name) {
  const std::string utf8 = Utf16ToUtf8(name.view());
  std::string escaped;
  for (unsigned char c : utf8) {
    if (Plain(c)) {
      escaped += static_cast<char>(c);
    } else {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", c);
      escaped += hex;
    }
  }
  if (escaped.size() > kNameLimit) {
    char hash[24];
    std::snprintf(hash, sizeof hash, "#%016llx", static_cast<unsigned long long>(Fnv1a(utf8)));
    escaped = escaped.substr(0, kNameLimit) + hash;
  }
  return "/ost-" + std::to_string(static_cast<unsigned long>(geteuid())) + "-" + escaped;
}

bool CSharedMemorySection::Open(const CString& name, size_t size, int mode, bool* existed) {
  Close();
  if (existed) *existed = false;
  if (mode < SHARED_MEMORY_READ_ONLY || mode > SHARED_MEMORY_COPY_ON_WRITE) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  const std::string objectName = SharedMemoryObjectName(name);
  bool created = true;
  int fd = shm_open(objectName.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0 && errno == EEXIST) {
    created = false;
    fd = shm_open(objectName.c_str(), (mode == SHARED_MEMORY_READ_ONLY ? O_RDONLY : O_RDWR) | O_CLOEXEC, 0);
  }
  if (fd < 0) {
    SetErrorFromErrno(errno);
    return false;
  }
  auto fail = [&](uint32_t error) {
    close(fd);
    if (created) shm_unlink(objectName.c_str());
    SetLastError(error);
    return false;
  };
  struct stat st {};
  if (fstat(fd, &st) != 0) return fail(ERROR_INVALID_HANDLE);
  size_t length = size;
  if (created) {
    if (size == 0 || size > static_cast<size_t>(INT64_MAX) || ftruncate(fd, static_cast<off_t>(size)) != 0) {
      return fail(size == 0 ? ERROR_INVALID_PARAMETER : ERROR_NOT_ENOUGH_MEMORY);
    }
  } else {
    // Someone else's object under our name is not ours to read or change.
    if (st.st_uid != geteuid()) return fail(ERROR_ACCESS_DENIED);
    length = static_cast<size_t>(st.st_size);
    if (length == 0) return fail(ERROR_INVALID_PARAMETER);
  }
  const int protection = mode == SHARED_MEMORY_READ_ONLY ? PROT_READ : PROT_READ | PROT_WRITE;
  const int flags = mode == SHARED_MEMORY_COPY_ON_WRITE ? MAP_PRIVATE : MAP_SHARED;
  void* view = mmap(nullptr, length, protection, flags, fd, 0);
  if (view == MAP_FAILED) {
    const int e = errno;
    close(fd);
    if (created) shm_unlink(objectName.c_str());
    SetErrorFromErrno(e);
    return false;
  }
  close(fd);
  view_ = view;
  size_ = length;
  created_ = created;
  objectName_ = objectName;
  if (existed) *existed = !created;
  return true;
}

void CSharedMemorySection::Close() {
  if (view_) munmap(view_, size_);
  if (created_) shm_unlink(objectName_.c_str());
  view_ = nullptr;
  size_ = 0;
  created_ = false;
  objectName_.clear();
}

}  // namespace ost
