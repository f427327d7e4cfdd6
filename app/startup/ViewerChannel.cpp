// The private channel between one user's viewer processes.
#include "app/startup/ViewerChannel.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <thread>

#include "foundation/ByteView.h"
#include "platform/Registry.h"

namespace ost {
namespace {

using Clock = std::chrono::steady_clock;

// Builds the address that bind and connect take. False leaves the caller nothing usable, so Bind
// and SendChannelMessage give up before they make a socket.
bool FillAddress(const std::string& path, sockaddr_un& address) {
  // The zeroes also end the path, because the copy below takes no terminator. With the 108 bytes
  // Linux gives sun_path, a path of 107 characters still fits and one of 108 is refused.
  std::memset(&address, 0, sizeof address);
  address.sun_family = AF_UNIX;
  // A path socket: the name must fit with its terminator and must not start with a NUL.
  if (path.empty() || path.size() >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, path.data(), path.size());
  return true;
}

// Whole milliseconds left, never below 0, because poll takes a negative timeout as no limit. Less
// than one millisecond rounds down to 0, which the callers treat as time run out.
int RemainingMs(Clock::time_point deadline) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  return left.count() > 0 ? int(left.count()) : 0;
}

// Reads exactly n bytes from a non-blocking descriptor before the deadline.
bool ReadAll(int fd, uint8_t* out, size_t n, Clock::time_point deadline) {
  size_t got = 0;
  // The deadline bounds the whole read, not each piece, as the wait is worked out anew whenever
  // the socket runs dry. Bytes already there are taken without looking at the clock.
  while (got < n) {
    ssize_t r = ::recv(fd, out + got, n - got, 0);
    if (r > 0) {
      got += size_t(r);
      continue;
    }
    // The peer closed before all n bytes came; a partial message counts as none.
    if (r == 0) return false;
    if (errno == EINTR) continue;
    if (errno != EAGAIN && errno != EWOULDBLOCK) return false;
    int wait = RemainingMs(deadline);
    if (wait == 0) return false;
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, wait) <= 0) return false;
  }
  return true;
}

bool WriteAll(int fd, const uint8_t* data, size_t n, Clock::time_point deadline) {
  size_t put = 0;
  while (put < n) {
    // Without MSG_NOSIGNAL, a peer that has already closed would raise SIGPIPE, which ends the
    // process by default; this way the send merely fails.
    ssize_t r = ::send(fd, data + put, n - put, MSG_NOSIGNAL);
    if (r > 0) {
      put += size_t(r);
      continue;
    }
    if (r < 0 && errno == EINTR) continue;
    if (r < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return false;
    int wait = RemainingMs(deadline);
    if (wait == 0) return false;
    pollfd p{fd, POLLOUT, 0};
    if (::poll(&p, 1, wait) <= 0) return false;
  }
  return true;
}

// Bind and SendChannelMessage both take the path from here, so the two ends meet only when given
// the same folder and name.
std::string SocketPath(const std::string& folder, const std::string& name) { return folder + "/" + name + ".sock"; }

}  // namespace

std::string OpenChannelFolder(const std::string& runtimeFolder, std::string& why) {
  const uid_t uid = ::getuid();
  // Only an absolute runtime folder is used; an empty or relative one leads to the /tmp place,
  // such as /tmp/Ostrevan-1000 for uid 1000.
  std::string folder = !runtimeFolder.empty() && runtimeFolder[0] == '/' ? runtimeFolder + "/Ostrevan"
                                                                         : "/tmp/Ostrevan-" + std::to_string(uid);
  // A folder that already exists is no failure here; the checks below decide whether it can be
  // used.
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
    why = "cannot make " + folder + ": " + std::strerror(errno);
    return {};
  }
  struct stat st {};
  // lstat looks at the entry itself, so a link to a proper folder is seen as a link and fails the
  // directory test.
  if (::lstat(folder.c_str(), &st) != 0) {
    why = "cannot read " + folder + ": " + std::strerror(errno);
    return {};
  }
  // The mask takes in the setuid, setgid and sticky bits too: 01700 is refused just as 0755 is.
  if (!S_ISDIR(st.st_mode) || st.st_uid != uid || (st.st_mode & 07777) != 0700) {
    why = folder + " is not our own 0700 folder";
    return {};
  }
  why.clear();
  return folder;
}

std::string OpenChannelFolder(std::string& why) {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  // getenv answers null for an unset variable, and a std::string cannot be made from null.
  return OpenChannelFolder(runtime ? runtime : "", why);
}

CInstanceLock::~CInstanceLock() {
  // Closing the descriptor gives up the flock. The lock file itself stays in the folder for the
  // next holder.
  if (fd_ >= 0) ::close(fd_);
}

bool CInstanceLock::TryAcquire(const std::string& folder, const std::string& name, bool wait) {
  // One object holds one lock: once it holds any, a further call answers true without looking at
  // the folder or name given.
  if (fd_ >= 0) return true;
  const std::string path = folder + "/" + name + ".lock";
  // O_CLOEXEC matters for the lock's life: a flock belongs to the open file, so a started program
  // that inherited the descriptor could keep the lock after this process ends.
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  int r;
  do {
    // A waiting flock can be broken off by a signal, hence the retry. With LOCK_NB, a lock held
    // elsewhere fails at once.
    r = ::flock(fd, LOCK_EX | (wait ? 0 : LOCK_NB));
  } while (r != 0 && errno == EINTR);
  if (r != 0) {
    ::close(fd);
    return false;
  }
  fd_ = fd;
  return true;
}

CChannelServer::~CChannelServer() { Close(); }

void CChannelServer::Close() {
  // Makes a second Close, or one before any Bind, do nothing.
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
    ::unlink(path_.c_str());
  }
}

bool CChannelServer::Bind(const std::string& folder, const std::string& name) {
  // Binding again first drops the earlier socket and its file, even if the new bind then fails.
  Close();
  sockaddr_un address;
  const std::string path = SocketPath(folder, name);
  if (!FillAddress(path, address)) return false;
  // The listening socket must not block: ServePending accepts until none is left, and would
  // otherwise hang on the last accept.
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  ::unlink(path.c_str());
  // bind fails on a name that already exists, which is why the path is unlinked just before.
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 16) != 0) {
    ::close(fd);
    return false;
  }
  // Set only after success, so Close never removes the file of a socket this object did not bind.
  fd_ = fd;
  path_ = path;
  return true;
}

int CChannelServer::ServePending(const Handler& handler, const Limits& limits) {
  int served = 0;
  // The descriptor is tested on each round because a handler may close the server.
  while (fd_ >= 0) {
    int connection = ::accept4(fd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (connection < 0) {
      if (errno == EINTR) continue;
      break;  // none waiting (EAGAIN) or a failure: the loop polls again later
    }
    // Refused connections are closed like the others but not counted.
    if (ServeOne(connection, handler, limits)) ++served;
    ::close(connection);
  }
  return served;
}

bool CChannelServer::ServeOne(int connection, const Handler& handler, const Limits& limits) {
  refusal_.clear();
  ucred peer{};
  socklen_t length = sizeof peer;
  // The kernel supplies the peer's uid, and it is checked before a byte is read. Comparing as
  // 64-bit values keeps the -1 of servedUid apart from every 32-bit uid.
  if (::getsockopt(connection, SOL_SOCKET, SO_PEERCRED, &peer, &length) != 0 || length != sizeof peer ||
      int64_t(peer.uid) != (limits.servedUid < 0 ? int64_t(::getuid()) : limits.servedUid)) {
    refusal_ = "a peer of another user";
    return false;
  }
  // One bound covers header and bytes together, so a slow sender cannot hold the loop for longer
  // than that while reading.
  const auto deadline = Clock::now() + limits.readBound;
  uint8_t header[kChannelHeaderSize];
  if (!ReadAll(connection, header, sizeof header, deadline)) {
    refusal_ = "a message not whole in time";
    return false;
  }
  ByteReader r(header, sizeof header, Endian::kLittle);
  SChannelMessage message;
  message.peerUid = peer.uid;
  message.message = r.u32();
  message.wParam = r.u32();
  message.lParam = r.u32();
  const uint32_t count = r.u32();
  // Tested before the resize, so a huge count in the header never leads to an allocation.
  if (count > kMaxMessageBytes) {
    refusal_ = "a message too large";
    return false;
  }
  message.bytes.resize(count);
  if (count && !ReadAll(connection, message.bytes.data(), count, deadline)) {
    refusal_ = "a message not whole in time";
    return false;
  }
  const int32_t answer = handler(message);
  ByteWriter w(Endian::kLittle);
  w.i32(answer);
  // The answer's time starts after the handler returns, however long that took. A failed write is
  // ignored, since the message has been handled and counts as served.
  WriteAll(connection, w.buffer().data(), w.size(), Clock::now() + limits.answerBound);
  return true;
}

// The field order must stay that of ServeOne's reads. A message with 1,056 bytes makes 1,072 on
// the wire; peerUid is left out.
std::vector<uint8_t> EncodeChannelMessage(const SChannelMessage& message) {
  ByteWriter w(Endian::kLittle);
  w.u32(message.message);
  w.u32(message.wParam);
  w.u32(message.lParam);
  w.u32(uint32_t(message.bytes.size()));
  w.bytes(message.bytes.data(), message.bytes.size());
  return w.take();
}

bool SendChannelMessage(const std::string& folder, const std::string& name, const SChannelMessage& message,
                        int32_t& answer, const SSendLimits& limits) {
  WriteHeldRegistryChanges();  // the other program may read what this one has just put there
  sockaddr_un address;
  if (!FillAddress(SocketPath(folder, name), address)) return false;
  int fd = -1;
  for (int attempt = 0; attempt < limits.connectAttempts; ++attempt) {
    // Each attempt takes a new socket, because the state of one whose connect failed is not
    // specified.
    fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) break;
    ::close(fd);
    fd = -1;
    std::this_thread::sleep_for(limits.connectPause);
  }
  if (fd < 0) return false;
  // Only a viewer of our own uid may answer for the one we meant.
  ucred peer{};
  socklen_t length = sizeof peer;
  if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &length) != 0 || peer.uid != ::getuid()) {
    ::close(fd);
    return false;
  }
  // Non-blocking only from here on: connect above may block, while WriteAll and ReadAll need
  // EAGAIN to keep to their deadline.
  int flags = ::fcntl(fd, F_GETFL);
  ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
  const std::vector<uint8_t> wire = EncodeChannelMessage(message);
  // The bytes sit in the socket until the running viewer takes the connection; the answer
  // follows its handling.
  const auto deadline = Clock::now() + limits.servedBound + limits.answerBound;
  bool ok = WriteAll(fd, wire.data(), wire.size(), deadline);
  uint8_t in[4];
  ok = ok && ReadAll(fd, in, sizeof in, deadline);
  ::close(fd);
  // On failure the caller's answer is left unchanged.
  if (!ok) return false;
  ByteReader r(in, sizeof in, Endian::kLittle);
  answer = r.i32();
  return true;
}

}  // namespace ost
