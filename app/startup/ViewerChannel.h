// The private channel between viewer processes of one user: what the single-instance mutex, the
// main-window search, the copy-data semaphore and WM_COPYDATA were on the desktop.
//
// Everything lives in one folder, $XDG_RUNTIME_DIR/Ostrevan, else /tmp/Ostrevan-<uid>, used only
// when lstat shows a directory (not a link) of our own uid with mode 0700; otherwise the viewer
// runs alone. Per version ("Ostrevan R3.18.01"):
//   - "<name>.lock", flocked for the running viewer's life: the single-instance mutex;
//   - "<name>.sock", a path socket (never abstract) on which the running viewer serves one
//     connection at a time, each carrying one message.
// "LoadFrame.lock" (all versions) serialises print/convert-mode viewers.
//
// A message on the wire, little-endian: message u32 · wParam u32 · lParam u32 · byte count u32 ·
// the bytes; the server answers one int32. A peer of another uid is closed unread; a byte count
// over kMaxMessageBytes is refused unread; a message not whole within the read bound is dropped.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace ost {

inline constexpr size_t kChannelHeaderSize = 16;
// The largest message the viewer takes: the 1,056-byte open-file record.
inline constexpr uint32_t kMaxMessageBytes = 1056;

struct SChannelMessage {
  uint32_t message = 0;
  uint32_t wParam = 0;
  uint32_t lParam = 0;
  std::vector<uint8_t> bytes;
  // Who sent it: the user id of the connection's peer (set by the server; not on the wire).
  uint32_t peerUid = 0;
};

// The folder of the channel, made 0700 when missing; empty (and `why` says why) when it is not
// ours to use. `runtimeFolder`: $XDG_RUNTIME_DIR as read by the caller (empty: the /tmp place).
std::string OpenChannelFolder(const std::string& runtimeFolder, std::string& why);
// The folder from the process's environment.
std::string OpenChannelFolder(std::string& why);

// The single-instance lock of one name: held from TryAcquire until destruction.
class CInstanceLock {
 public:
  CInstanceLock() = default;
  ~CInstanceLock();
  CInstanceLock(const CInstanceLock&) = delete;
  CInstanceLock& operator=(const CInstanceLock&) = delete;
  // True when this process now holds "<folder>/<name>.lock"; false when another holds it or it
  // cannot be opened. `wait`: block until it is free (the print/convert mutex).
  bool TryAcquire(const std::string& folder, const std::string& name, bool wait = false);
  bool IsHeld() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

// The listening end of "<folder>/<name>.sock".
class CChannelServer {
 public:
  using Handler = std::function<int32_t(const SChannelMessage&)>;
  struct Limits {
    std::chrono::milliseconds readBound{1000};
    std::chrono::milliseconds answerBound{1000};
    // The one user served; -1: the process's own (tests name another to see a stranger refused).
    int64_t servedUid = -1;
  };

  CChannelServer() = default;
  ~CChannelServer();
  CChannelServer(const CChannelServer&) = delete;
  CChannelServer& operator=(const CChannelServer&) = delete;

  // Binds the socket (a stale one of an ended viewer is replaced: only the lock holder binds).
  bool Bind(const std::string& folder, const std::string& name);
  void Close();
  // The listening descriptor, for the message loop's poll.
  int Descriptor() const { return fd_; }

  // Serves every connection waiting now, one at a time; never waits for one. Answers how many
  // messages reached the handler.
  int ServePending(const Handler& handler, const Limits& limits);
  int ServePending(const Handler& handler) { return ServePending(handler, Limits{}); }

  // Why the last connection was not served (for the log); empty when it was.
  const std::string& LastRefusal() const { return refusal_; }

 private:
  bool ServeOne(int connection, const Handler& handler, const Limits& limits);
  int fd_ = -1;
  std::string path_;
  std::string refusal_;
};

struct SSendLimits {
  // Attempts to connect, and the pause after a failed one: 600 x 100 ms.
  int connectAttempts = 600;
  std::chrono::milliseconds connectPause{100};
  // How long to wait for the running viewer to take the message, then for its answer.
  std::chrono::milliseconds servedBound{60000};
  std::chrono::milliseconds answerBound{1000};
};

// Sends one message to "<folder>/<name>.sock" and reads its answer. False, silently, when no one
// takes it in time.
bool SendChannelMessage(const std::string& folder, const std::string& name, const SChannelMessage& message,
                        int32_t& answer, const SSendLimits& limits = SSendLimits{});

// Encodes the header and bytes as they go on the wire.
std::vector<uint8_t> EncodeChannelMessage(const SChannelMessage& message);

}  // namespace ost
