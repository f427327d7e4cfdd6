// CPSFolderWatcher notices, without polling, when files appear in, vanish from or change their
// names in the watched folders (at most 50, each without its sub-folders), and passes each such
// change to a callback:
//   created, or moved in (a new name)       kind 1   "Find a new file %s." / "Rename a file. New file name: %s."
//   deleted, or moved out (an old name)     kind 2   "Delete a file %s." / "Rename a file. Old file name: %s."
// Folders made in a watched folder are not reported; content changes are not reported either
// (the readiness check catches a file still being written).
//
// When the kernel's event queue overflows, the changes in it are lost: the watcher then asks for
// a rescan of every folder, which reports each file the service does not know yet. Folders on
// network file systems (where other hosts' writes raise no events) are rescanned every minute.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>
#include <vector>

#include "platform/CString.h"

namespace ost {

inline constexpr int kMaxWatchedFolders = 50;
inline constexpr int64_t kNetworkRescanMs = 60000;

class CPSFolderWatcher {
 public:
  using ChangeCallback = std::function<void(const CString& folder, const CString& path, int kind)>;
  using RescanCallback = std::function<void(const CString& folder)>;

  CPSFolderWatcher(std::vector<CString> folders, ChangeCallback onChange, RescanCallback onRescan);
  virtual ~CPSFolderWatcher();
  CPSFolderWatcher(const CPSFolderWatcher&) = delete;
  CPSFolderWatcher& operator=(const CPSFolderWatcher&) = delete;

  // Starts the watcher thread; it has opened its watches when this returns. False when no
  // notification queue could be made.
  bool Start();
  // Ends the thread.
  void Stop();

  // Acts as if the kernel's queue had overflowed: the pending events are dropped and every
  // folder is rescanned (for tests of that path).
  void InjectOverflow();
  // How many folders are watched.
  int WatchedCount() const { return watched_.load(); }

 private:
  void Watch();
  void RescanAll();

  std::vector<CString> folders_;
  ChangeCallback onChange_;
  RescanCallback onRescan_;
  int inotify_ = -1;
  int wake_ = -1;
  std::atomic<bool> stop_{false};
  std::atomic<bool> overflow_{false};
  std::atomic<int> watched_{0};
  std::vector<int> watchIds_;  // by folder index; -1 when not watched
  std::vector<bool> network_;  // by folder index
  std::thread thread_;
};

}  // namespace ost
