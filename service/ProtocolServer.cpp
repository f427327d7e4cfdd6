#include "service/ProtocolServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <grp.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

#include "foundation/ByteOrder.h"
#include "platform/PeerCredentials.h"
#include "platform/TextCodec.h"
#include "platform/ThreadTimers.h"
#include "service/ServiceLog.h"

namespace ost {

// --- Who may connect ---

bool UserIsInGroup(uint32_t uid, gid_t group) {
  passwd pw;
  passwd* found = nullptr;
  std::vector<char> buffer(16384);
  if (getpwuid_r(uid, &pw, buffer.data(), buffer.size(), &found) != 0 || !found) return false;
  if (pw.pw_gid == group) return true;
  int count = 64;
  std::vector<gid_t> groups(count);
  if (getgrouplist(pw.pw_name, pw.pw_gid, groups.data(), &count) < 0) {
    groups.resize(count);
    if (getgrouplist(pw.pw_name, pw.pw_gid, groups.data(), &count) < 0) return false;
  }
  for (int i = 0; i < count; ++i)
    if (groups[i] == group) return true;
  return false;
}

bool IsPeerAllowedByDefault(uint32_t uid) { return uid == 0 || uid == ::geteuid() || UserIsInGroup(uid, ::getegid()); }

// --- Requests ---

bool CPSPacketHandlerR010000::Handle(std::span<const uint8_t> request, std::vector<uint8_t>& reply) {
  SRequestHeader header;
  // Every request of this version is a 24-byte header, its length field included.
  if (request.size() != kServiceRequestSize || !ReadRequestHeader(request, true, header) ||
      header.length != request.size())
    return false;
  switch (header.command) {
    case kServiceKeepAlive: reply = ComposeKeepAliveReply(header.sequence); return true;
    case kServiceStatus: reply = ComposeStatusReply(header.sequence, source_.Status()); return true;
    case kServiceErrorLog: reply = ComposeErrorLogReply(header.sequence, source_.ErrorRecords()); return true;
    case kServiceResetCaches: reply = ComposeResetReply(header.sequence, source_.ResetCaches()); return true;
    default: return false;
  }
}

bool CPSReqHandler::Handle(void*, std::span<const uint8_t> request, std::vector<uint8_t>& reply) {
  if (request.size() < kRequestHeaderSize) return false;
  const auto found = registry_.find(LoadBE32(request.data() + 8));
  return found != registry_.end() && found->second && found->second->Handle(request, reply);
}

// --- Connections ---

CZRConnectionHandler::CZRConnectionHandler(CZRConnectionHandlerMgr& manager, uint64_t id, int fd, CString peer,
                                           int port, std::unique_ptr<IZRReqHandler> handler, uint64_t now)
    : manager_(manager),
      id_(id),
      peer_(std::move(peer)),
      port_(port),
      handler_(std::move(handler)),
      lastActivity_(now) {
  notifier_.Attach();
  notifier_.AddListener(this);
  Attach(fd, FD_READ | FD_WRITE | FD_CLOSE);
}

// The socket closes without a log line: the handler goes because it was closed or removed.
CZRConnectionHandler::~CZRConnectionHandler() { CAsyncSocket::Close(); }

void CZRConnectionHandler::OnReceive(int) {
  if (state_ != kReceiving || !IsOpen()) return;  // bytes that arrive meanwhile wait in the socket
  const size_t want = expected_ == 0 ? kMessageLengthSize - received_ : expected_ - received_;
  const ssize_t n = Receive(request_ + received_, want);
  if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
    OnClose(0);
    return;
  }
  if (n < 0) return;
  received_ += static_cast<size_t>(n);
  if (expected_ == 0) {
    if (received_ < kMessageLengthSize) return;
    expected_ = ReadMessageLength(std::span<const uint8_t, kMessageLengthSize>(request_, kMessageLengthSize));
    if (expected_ != kServiceRequestSize) {
      Close();
      closed_ = true;
      manager_.Remove(id_);  // deletes this
    }
    return;  // the rest comes with the next notification
  }
  if (received_ < expected_) return;
  received_ = 0;
  state_ = kProcessing;
  lastActivity_ = manager_.Now();
  // While the workers shut down the request is dropped and the connection stays as it is.
  manager_.Workers().Put(this, this);
}

bool CZRConnectionHandler::Run() {
  reply_.clear();
  return handler_->Handle(nullptr, std::span<const uint8_t>(request_, expected_), reply_);
}

void CZRConnectionHandler::OnTaskDone(ITask*, bool result) { notifier_.Post(result ? 1 : 0); }

void CZRConnectionHandler::OnNotify(LPARAM result) {
  if (!result || closed_) {
    Close();
    closed_ = true;
    state_ = kReceiving;
    manager_.Remove(id_);  // deletes this
    return;
  }
  state_ = kSending;
  sent_ = 0;
  SendRest();
}

void CZRConnectionHandler::SendRest() {
  while (sent_ < reply_.size()) {
    const ssize_t n = Send(reply_.data() + sent_, reply_.size() - sent_);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;  // OnSend comes when there is room
    if (n <= 0) {
      OnClose(0);
      return;
    }
    sent_ += static_cast<size_t>(n);
  }
  sent_ = 0;
  expected_ = 0;
  state_ = kReceiving;
  reply_.clear();
  reply_.shrink_to_fit();
  // Bytes that arrived meanwhile are not announced again.
  OnReceive(0);
}

void CZRConnectionHandler::OnSend(int) {
  if (state_ == kSending) SendRest();
}

void CZRConnectionHandler::OnClose(int) {
  closed_ = true;
  if (state_ != kProcessing) {
    Close();
    manager_.Remove(id_);  // deletes this
  }
  // While a worker answers the request the connection is only marked: the reply step closes it.
}

void CZRConnectionHandler::Close() {
  if (!IsOpen()) return;
  CAsyncSocket::Close();
  Info(u"The connection to %s at port %d has been closed.", peer_.c_str(), port_);
}

// --- The manager ---

CZRConnectionHandlerMgr::CZRConnectionHandlerMgr(std::unique_ptr<IZRReqHandlerFactory> factory)
    : factory_(std::move(factory)), idleTimer_(kIdleCheckMs, this) {
  idleTimer_.Start();
  notifier_.Attach();
  notifier_.AddListener(this);
}

CZRConnectionHandlerMgr::~CZRConnectionHandlerMgr() {
  idleTimer_.StopIfRunning();
  workers_.Shutdown();
  CloseAll();
}

uint64_t CZRConnectionHandlerMgr::Now() const { return ThreadTimerClock().NowMs(); }

bool CZRConnectionHandlerMgr::Add(int fd, const CString& peer, int port) {
  if (connections_.size() >= kMaxConnections) {
    ::close(fd);
    return false;
  }
  const uint64_t id = nextId_++;
  connections_[id] = std::make_unique<CZRConnectionHandler>(*this, id, fd, peer, port, factory_->Create(), Now());
  return true;
}

void CZRConnectionHandlerMgr::Remove(uint64_t id) {
  const auto found = connections_.find(id);
  if (found == connections_.end()) return;
  // The handler may be the caller: it is deleted after this call's last use of the map.
  std::unique_ptr<CZRConnectionHandler> handler = std::move(found->second);
  connections_.erase(found);
  handler.reset();
}

void CZRConnectionHandlerMgr::OnTimer(CListenerTimer* timer, uint32_t) {
  if (timer != &idleTimer_) return;
  const uint64_t now = Now();
  std::vector<uint64_t> ids;
  for (const auto& [id, handler] : connections_) ids.push_back(id);
  for (uint64_t id : ids) {
    const auto found = connections_.find(id);
    if (found == connections_.end()) continue;
    CZRConnectionHandler& h = *found->second;
    if (h.GetState() == CZRConnectionHandler::kProcessing) {
      // Never removed while a worker holds it; the reply step closes it.
      h.SetLastActivity(now);
    } else if (h.IsClosed()) {
      Remove(id);
    } else if (now - h.LastActivity() > kIdleLimitMs) {
      const CString peer = h.Peer();
      const int port = h.PeerPort();
      h.Close();
      Remove(id);
      Info(u"The connection to %s at port %d has been closed because of timeout.", peer.c_str(), port);
    }
  }
}

void CZRConnectionHandlerMgr::CloseAll() {
  std::vector<uint64_t> ids;
  for (const auto& [id, handler] : connections_) ids.push_back(id);
  for (uint64_t id : ids) {
    const auto found = connections_.find(id);
    if (found == connections_.end()) continue;
    if (!found->second->IsClosed()) found->second->Close();
    Remove(id);
  }
}

void CZRConnectionHandlerMgr::OnNotify(LPARAM) { CloseAll(); }

// --- Refusals ---

bool CRefusalLog::ShouldLog(uint32_t uid, uint64_t nowMs, uint32_t& others) {
  others = 0;
  auto found = users_.find(uid);
  if (found != users_.end()) {
    SUser& user = found->second;
    if (nowMs - user.lastLineMs < kRefusalLogIntervalMs) {
      if (user.unlogged < UINT32_MAX) ++user.unlogged;
      return false;
    }
    others = user.unlogged;
    user = SUser{nowMs, 0};
    return true;
  }
  if (users_.size() >= kMaxRefusalUsers) {
    // Users whose interval has passed lose nothing but their unlogged count, and only when the
    // table is full; without one, the user longest since its line goes.
    for (auto it = users_.begin(); it != users_.end();)
      it = nowMs - it->second.lastLineMs >= kRefusalLogIntervalMs ? users_.erase(it) : std::next(it);
    if (users_.size() >= kMaxRefusalUsers) {
      auto oldest = users_.begin();
      for (auto it = users_.begin(); it != users_.end(); ++it)
        if (it->second.lastLineMs < oldest->second.lastLineMs) oldest = it;
      users_.erase(oldest);
    }
  }
  users_[uid] = SUser{nowMs, 0};
  return true;
}

// --- The listener ---

CZRAcceptor::CZRAcceptor(CZRConnectionHandlerMgr& manager, PeerCheck check)
    : manager_(manager), check_(std::move(check)) {
  notifier_.Attach();
  notifier_.AddListener(this);
}

CZRAcceptor::~CZRAcceptor() { CloseListening(); }

bool CZRAcceptor::Listen(int boundSocket) {
  if (boundSocket < 0 || !Attach(boundSocket, FD_ACCEPT | FD_CLOSE)) return false;
  if (!CAsyncSocket::Listen(kListenBacklog)) {
    Detach();
    return false;
  }
  return true;
}

void CZRAcceptor::LogRefusal(CRefusalLog& log, uint32_t uid, const CString& peer, int port, const char16_t* why) {
  uint32_t others = 0;
  if (!log.ShouldLog(uid, manager_.Now(), others)) return;
  CString user;
  if (uid == kUnknownPeerUser)
    user = u"an unknown user";
  else
    user.Format(u"user %u", uid);
  CString count;
  if (others > 0) count.Format(u" %u more connections of that user were refused since its last line.", others);
  Error(u"Connection from %s at %d (%s) has been refused: %s.%s", peer.c_str(), port, user.c_str(), why, count.c_str());
}

void CZRAcceptor::OnAccept(int) {
  CAsyncSocket accepted;
  sockaddr_in address{};
  if (!Accept(accepted, &address)) {
    // Out of descriptors, the failure repeats at every notice: logged once a minute as well.
    uint32_t others = 0;
    if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR &&
        acceptFailures_.ShouldLog(kUnknownPeerUser, manager_.Now(), others))
      Error(u"A connection has been rejected.");
    return;
  }
  char text[INET_ADDRSTRLEN] = "";
  ::inet_ntop(AF_INET, &address.sin_addr, text, sizeof text);
  const CString peer(Utf8ToUtf16(text));
  const int port = ntohs(address.sin_port);
  uint32_t uid = 0;
  if (!GetLoopbackPeerUid(accepted.Handle(), uid)) uid = kUnknownPeerUser;
  if (uid == kUnknownPeerUser || !check_(uid)) {
    accepted.Close();
    LogRefusal(strangers_, uid, peer, port, u"its user may not use the service");
    return;
  }
  // The handler takes the socket over with its notices.
  if (!manager_.Add(accepted.Detach(), peer, port)) {
    LogRefusal(overCap_, uid, peer, port, u"too many connections");
    return;
  }
  Info(u"Connection from %s at %d has been accepted.", peer.c_str(), port);
}

void CZRAcceptor::OnClose(int error) {
  Info(u"Listening socket is close with error code %d.", error);
  CloseListening();
}

void CZRAcceptor::CloseListening() { CAsyncSocket::Close(); }

void CZRAcceptor::OnNotify(LPARAM) { CloseListening(); }

}  // namespace ost
