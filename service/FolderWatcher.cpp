#include "service/FolderWatcher.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <sys/vfs.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/AtomicFile.h"
#include "platform/LastError.h"
#include "platform/TextCodec.h"
#include "service/CacheFileManager.h"
#include "service/FileChecks.h"
#include "service/ServiceLog.h"
#include "service/TaskFileManager.h"
#include "zezadurar/FolderPath.h"

namespace ost {
namespace {

constexpr uint32_t kWatchMask =
    IN_CREATE | IN_MOVED_TO | IN_DELETE | IN_MOVED_FROM | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR | IN_EXCL_UNLINK;

int64_t MonotonicMs() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return int64_t{ts.tv_sec} * 1000 + ts.tv_nsec / 1000000;
}

// File systems on which other machines write without raising local events.
bool IsNetworkFileSystem(const std::string& path) {
  struct statfs fs;
  if (::statfs(path.c_str(), &fs) != 0) return false;
  switch (static_cast<uint64_t>(fs.f_type)) {
    case 0x6969:      // NFS
    case 0x517B:      // SMB
    case 0xFF534D42:  // CIFS
    case 0xFE534D42:  // SMB2
    case 0x65735546:  // FUSE
    case 0x00C36400:  // Ceph
    case 0x5346414F:  // AFS
    case 0x01021997:  // 9P
      return true;
    default: return false;
  }
}

}  // namespace

CPSFolderWatcher::CPSFolderWatcher(std::vector<CString> folders, ChangeCallback onChange, RescanCallback onRescan)
    : folders_(std::move(folders)), onChange_(std::move(onChange)), onRescan_(std::move(onRescan)) {
  if (folders_.size() > kMaxWatchedFolders) folders_.resize(kMaxWatchedFolders);
}

CPSFolderWatcher::~CPSFolderWatcher() { Stop(); }

bool CPSFolderWatcher::Start() {
  if (thread_.joinable()) return true;
  inotify_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  wake_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  if (inotify_ < 0 || wake_ < 0) {
    Stop();
    return false;
  }
  watchIds_.assign(folders_.size(), -1);
  network_.assign(folders_.size(), false);
  for (size_t i = 0; i < folders_.size(); ++i) {
    const std::string native = Utf16ToUtf8(folders_[i].view());
    const int wd = ::inotify_add_watch(inotify_, native.c_str(), kWatchMask);
    if (wd < 0) {
      const int cause = errno;
      // Here ENOSPC is not a full disk but the user's limit of watches (fs.inotify.max_user_watches).
      if (cause == ENOSPC)
        Error(u"The limit of watched folders of the service's user is reached: %s is not watched.",
              folders_[i].c_str());
      Error(u"Fail to watch folder %s. code = %d.", folders_[i].c_str(),
            cause == ENOSPC ? ERROR_NOT_ENOUGH_QUOTA : WindowsErrorOfErrno(cause));
      continue;
    }
    watchIds_[i] = wd;
    network_[i] = IsNetworkFileSystem(native);
    ++watched_;
    Info(u"Start watch folder %s", folders_[i].c_str());
  }
  stop_.store(false);
  thread_ = std::thread([this] { Watch(); });
  return true;
}

void CPSFolderWatcher::Stop() {
  stop_.store(true);
  if (wake_ >= 0) {
    const uint64_t one = 1;
    (void)!::write(wake_, &one, sizeof one);
  }
  if (thread_.joinable()) thread_.join();
  if (inotify_ >= 0) ::close(inotify_);
  if (wake_ >= 0) ::close(wake_);
  inotify_ = wake_ = -1;
}

void CPSFolderWatcher::InjectOverflow() {
  overflow_.store(true);
  const uint64_t one = 1;
  if (wake_ >= 0) (void)!::write(wake_, &one, sizeof one);
}

void CPSFolderWatcher::RescanAll() {
  for (size_t i = 0; i < folders_.size(); ++i)
    if (watchIds_[i] >= 0 && onRescan_) onRescan_(folders_[i]);
}

void CPSFolderWatcher::Watch() {
  alignas(inotify_event) char buffer[65536];
  const std::string ownListName = Utf16ToUtf8(kCacheFileName);
  const std::string ownJournalName = Utf16ToUtf8(kCacheJournalName);
  int64_t nextRescan = MonotonicMs() + kNetworkRescanMs;
  bool anyNetwork = false;
  for (bool n : network_) anyNetwork |= n;
  while (!stop_.load()) {
    pollfd p[2] = {{inotify_, POLLIN, 0}, {wake_, POLLIN, 0}};
    int timeout = -1;
    if (anyNetwork) {
      const int64_t left = nextRescan - MonotonicMs();
      timeout = left > 0 ? static_cast<int>(left) : 0;
    }
    const int ready = ::poll(p, 2, timeout);
    if (ready < 0 && errno == EINTR) continue;
    if (ready < 0) break;
    if (stop_.load()) break;
    if (p[1].revents & POLLIN) {
      uint64_t count;
      (void)!::read(wake_, &count, sizeof count);
    }
    bool rescan = overflow_.exchange(false);
    if (rescan) {
      // The injected overflow loses what the queue held, as a real one does.
      while (::read(inotify_, buffer, sizeof buffer) > 0) {
      }
    } else if (p[0].revents & POLLIN) {
      for (;;) {
        const ssize_t n = ::read(inotify_, buffer, sizeof buffer);
        if (n <= 0) break;
        for (ssize_t at = 0; at < n;) {
          const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
          at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
          if (e->mask & IN_Q_OVERFLOW) {
            rescan = true;
            continue;
          }
          size_t index = 0;
          while (index < watchIds_.size() && watchIds_[index] != e->wd) ++index;
          if (index == watchIds_.size()) continue;
          const CString& folder = folders_[index];
          if (e->mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED)) {
            // The folder went (or its watch did): its path is watched no more. A folder moved
            // away would still report its files under the old path: its watch is taken off.
            Error(u"The watched folder %s was removed or moved away: it is no longer watched.", folder.c_str());
            Error(u"Fail to watch folder %s. code = %d.", folder.c_str(), 2);
            if (e->mask & IN_MOVE_SELF) ::inotify_rm_watch(inotify_, e->wd);
            watchIds_[index] = -1;
            --watched_;
            continue;
          }
          if ((e->mask & IN_ISDIR) || e->len == 0) continue;
          const std::string_view name(e->name, strnlen(e->name, e->len));
          // The service's own files are no data files: the temporary files of its list's rewrites,
          // and the list itself, which each rewrite renames into place (a rewrite in place gave
          // no name change to report).
          if (IsAtomicTemporaryName(name) || name == ownListName || name == ownJournalName) continue;
          if (!IsUtf8Name(name)) {
            // No path of the program's text names such a file: it is reported once, never run.
            if (e->mask & (IN_CREATE | IN_MOVED_TO))
              onChange_(folder, JoinPath(folder, EscapedName(name)), kFileNameNotText);
            continue;
          }
          const CString path = JoinPath(folder, CString(Utf8ToUtf16(name)));
          if (e->mask & IN_CREATE) {
            onChange_(folder, path, kFileAdded);
            Info(u"Find a new file %s.", path.c_str());
          } else if (e->mask & IN_MOVED_TO) {
            onChange_(folder, path, kFileAdded);
            Info(u"Rename a file. New file name: %s.", path.c_str());
          } else if (e->mask & IN_DELETE) {
            onChange_(folder, path, kFileRemoved);
            Info(u"Delete a file %s.", path.c_str());
          } else if (e->mask & IN_MOVED_FROM) {
            onChange_(folder, path, kFileRemoved);
            Info(u"Rename a file. Old file name: %s.", path.c_str());
          }
        }
      }
    }
    if (rescan) {
      Info(u"Change notifications were lost; the watched folders are scanned again.");
      RescanAll();
    }
    if (anyNetwork && MonotonicMs() >= nextRescan) {
      for (size_t i = 0; i < folders_.size(); ++i)
        if (watchIds_[i] >= 0 && network_[i] && onRescan_) onRescan_(folders_[i]);
      nextRescan = MonotonicMs() + kNetworkRescanMs;
    }
  }
  Info(u"Stop watch folders");
}

}  // namespace ost
