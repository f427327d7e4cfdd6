#include "zezadurar/SettingFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "foundation/SystemUtil.h"
#include "platform/AtomicFile.h"
#include "platform/FileBytes.h"
#include "platform/TextCodec.h"
#include "zezadurar/FolderPath.h"

namespace ost {

// The Config folder is made with the group's rights and setgid, so that files made in it belong
// to the folder's group.
constexpr uint32_t kConfigFolderMode = 02770;

CSettingFileLock::CSettingFileLock(const CString& configFolder, int waitLimitMs, const std::atomic<bool>* giveUp) {
  const std::string path = Utf16ToUtf8(JoinPath(configFolder, kSettingLockFileName).view());
  // flock needs only a readable descriptor.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, kSettingFileMode);
  if (fd < 0) {
    error_ = errno;
    return;
  }
  struct stat st;
  if (::fstat(fd, &st) == 0 && st.st_uid == ::geteuid() && (st.st_mode & 07777) != kSettingFileMode)
    ::fchmod(fd, kSettingFileMode);  // a new file, narrowed by the umask
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitLimitMs);
  for (;;) {
    // A bounded wait tries without blocking and sleeps between the tries: flock has no timeout.
    if (::flock(fd, waitLimitMs < 0 ? LOCK_EX : LOCK_EX | LOCK_NB) == 0) break;
    if (errno == EINTR) continue;
    if (errno == EWOULDBLOCK && waitLimitMs >= 0) {
      gaveUp_ = giveUp && giveUp->load();
      if (gaveUp_ || std::chrono::steady_clock::now() >= deadline) {
        timedOut_ = true;
        ::close(fd);
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      continue;
    }
    error_ = errno;
    ::close(fd);
    return;
  }
  fd_ = fd;
}

CSettingFileLock::~CSettingFileLock() {
  if (fd_ >= 0) {
    ::flock(fd_, LOCK_UN);
    ::close(fd_);
  }
}

bool ReadSettingFile(const CString& path, SAPSettingImage& image, SettingFileCheck check) {
  return ReadSettingFileWithReason(path, image, check).ok();
}

SSettingFileRead ReadSettingFileWithReason(const CString& path, SAPSettingImage& image, SettingFileCheck check,
                                           int lockWaitMs, const std::atomic<bool>* giveUp) {
  SSettingFileRead result;
  CSettingFileLock lock(FolderOfPath(path), lockWaitMs, giveUp);
  if (!lock.IsHeld()) {
    result.outcome = lock.GaveUp()     ? SSettingFileRead::kGaveUp
                     : lock.TimedOut() ? SSettingFileRead::kLockBusy
                                       : SSettingFileRead::kLockFailed;
    result.error = lock.Error();
    return result;
  }
  std::vector<uint8_t> bytes;
  CFile file;
  CFileException openError;
  if (!file.Open(path, CFile::modeRead | CFile::shareDenyNone, &openError)) {
    result.error = openError.m_lOsError;
    result.outcome = result.error == ENOENT ? SSettingFileRead::kMissing : SSettingFileRead::kCannotOpen;
    return result;
  }
  // One byte more than an image tells a longer file from an exact one.
  bytes.resize(kSettingImageSize + 1);
  size_t got = 0;
  while (got < bytes.size()) {
    const uint32_t n = file.Read(bytes.data() + got, static_cast<uint32_t>(bytes.size() - got));
    if (n == 0) break;
    got += n;
  }
  file.Close();
  bytes.resize(got);
  result.outcome = SSettingFileRead::kInvalid;
  if (check == SettingFileCheck::kWholeFile) {
    if (!IsValidSettingImage(bytes)) return result;
  } else if (bytes.size() < kSettingImageSize) {
    return result;
  }
  SAPSettingImage read;
  if (!ParseSettingImage(bytes, read) || !HasValidSettingFields(read.header)) return result;
  image = read;
  result.outcome = SSettingFileRead::kRead;
  return result;
}

bool WriteSettingFile(const CString& path, const SAPSettingImage& image, const CAtomicFile::FailureHook& failAt) {
  const CString folder = FolderOfPath(path);
  if (!MakeFolderPath(folder, kConfigFolderMode)) return false;
  CSettingFileLock lock(folder);
  if (!lock.IsHeld()) return false;
  const std::vector<uint8_t> bytes = SerializeSettingImage(image);
  CAtomicFile file;
  file.SetFailureHook(failAt);
  return file.Begin(path, kSettingFileMode) && file.Write(bytes.data(), static_cast<uint32_t>(bytes.size())) &&
         file.Commit();
}

SAPSettingImage& GlobalSettingImage() {
  static SAPSettingImage image = [] {
    SAPSettingImage i;
    SetDefaultSettingImage(i);
    return i;
  }();
  return image;
}

bool LoadZezaDurarSettings() {
  SAPSettingImage image;
  if (ReadSettingFile(GetSettingFilePath(), image)) {
    GlobalSettingImage() = image;
    return true;
  }
  SetDefaultSettingImage(GlobalSettingImage());
  return false;
}

bool SaveSettingFile(const SAPSettingImage& image, const CAtomicFile::FailureHook& failAt) {
  if (!WriteSettingFile(GetSettingFilePath(), image, failAt)) return false;
  GlobalSettingImage() = image;
  return true;
}

uint32_t ReadApTaskNo() {
  uint32_t index = 0;
  ReadOptionApTaskNo(index);
  return index < kTaskSettingCount ? index : 0;
}

bool WriteApTaskNo(uint32_t index) { return WriteOptionApTaskNo(index); }

CString ReadApPath() {
  CString path;
  ReadOptionApPath(path);
  return path;
}

bool WriteApPath(const CString& folder) { return WriteOptionApPath(folder); }

}  // namespace ost
