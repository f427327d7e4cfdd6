// The service's side of the print-service protocol (zezadurar/ServiceProtocol.h): the listening
// socket on 127.0.0.1, one handler per connection that assembles a request, has it answered on
// one of four connection workers and sends the reply, and the connection manager with its idle
// check. The sockets are asynchronous sockets of the service thread
// (platform/window/AsyncSocket.h): accept, receive, send and close arrive as messages of its
// queue, as do the idle timer and every notification; the workers touch only the buffers of the
// connection they answer and hand the result back through the connection's notifier.
//
// The protocol has no log-in, so the listener checks who connects: the user owning the peer
// socket must be root, the service's own user, or a member of the service's group; anyone else
// is closed unanswered (and logged). At most kMaxConnections connections are open at once.
// Refusals are logged at most once a minute for each peer user (CRefusalLog), so a local user
// who connects in a loop cannot fill the disk with the log.
//
// A request whose first 8 bytes do not give the length 24, whose version has no handler, whose
// length field differs from the bytes received, or whose command is not 1 to 4 gets no reply:
// the connection is closed. A connection idle for more than 60 s is closed at the next check
// (every 180 s), so between 60 and 240 s after its last request.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "foundation/Timers.h"
#include "platform/CString.h"
#include "platform/window/AsyncSocket.h"
#include "service/BlockingQueue.h"
#include "service/ListenerNotifier.h"
#include "zezadurar/ServiceProtocol.h"

namespace ost {

inline constexpr int kConnectionWorkers = 4;
inline constexpr int kIdleCheckMs = 180000;
inline constexpr uint64_t kIdleLimitMs = 60000;
inline constexpr size_t kMaxConnections = 32;
inline constexpr int kListenBacklog = 5;

// What the command handlers read from the service.
class IServiceStatusSource {
 public:
  virtual ~IServiceStatusSource() = default;
  virtual SAPStatusBody Status() = 0;
  virtual std::vector<SAPTaskErrorLog> ErrorRecords() = 0;
  virtual bool ResetCaches() = 0;
};

class IPSPacketHandler {
 public:
  virtual ~IPSPacketHandler() = default;
  // Answers a request received whole (in wire order); false when it gets no reply.
  virtual bool Handle(std::span<const uint8_t> request, std::vector<uint8_t>& reply) = 0;
  virtual uint32_t GetVersion() const = 0;
};

// The handler of protocol version 0x01000000.
class CPSPacketHandlerR010000 : public IPSPacketHandler {
 public:
  explicit CPSPacketHandlerR010000(IServiceStatusSource& source) : source_(source) {}
  bool Handle(std::span<const uint8_t> request, std::vector<uint8_t>& reply) override;
  uint32_t GetVersion() const override { return kServiceProtocolVersion; }

 private:
  IServiceStatusSource& source_;
};

// Packet handlers by protocol version (not owned).
using PacketHandlerRegistry = std::map<uint32_t, IPSPacketHandler*>;

class IZRReqHandler {
 public:
  virtual ~IZRReqHandler() = default;
  virtual bool Handle(void* context, std::span<const uint8_t> request, std::vector<uint8_t>& reply) = 0;
};

class IZRReqHandlerFactory {
 public:
  virtual ~IZRReqHandlerFactory() = default;
  virtual std::unique_ptr<IZRReqHandler> Create() = 0;
};

// Picks the packet handler by the request's version.
class CPSReqHandler : public IZRReqHandler {
 public:
  explicit CPSReqHandler(const PacketHandlerRegistry& registry) : registry_(registry) {}
  bool Handle(void* context, std::span<const uint8_t> request, std::vector<uint8_t>& reply) override;

 private:
  const PacketHandlerRegistry& registry_;
};

class CPSReqHandlerFactory : public IZRReqHandlerFactory {
 public:
  explicit CPSReqHandlerFactory(const PacketHandlerRegistry& registry) : registry_(registry) {}
  std::unique_ptr<IZRReqHandler> Create() override { return std::make_unique<CPSReqHandler>(registry_); }

 private:
  const PacketHandlerRegistry& registry_;
};

// Who may connect: by the user owning the peer socket.
using PeerCheck = std::function<bool(uint32_t uid)>;
// Root, the process's own user, and members of the process's group.
bool IsPeerAllowedByDefault(uint32_t uid);
bool UserIsInGroup(uint32_t uid, gid_t group);

class CZRConnectionHandlerMgr;

inline constexpr uint64_t kRefusalLogIntervalMs = 60000;
// The peer user of a connection whose user could not be told.
inline constexpr uint32_t kUnknownPeerUser = 0xFFFFFFFF;
// The most peer users whose refusals are counted at once; older ones are forgotten first.
inline constexpr size_t kMaxRefusalUsers = 1024;

// Bounds the log lines of refused connections: the first refusal of a peer user is logged; the
// refusals of that user in the following kRefusalLogIntervalMs are only counted, and the count
// goes with the user's next line after that interval.
class CRefusalLog {
 public:
  // True when a line is due for `uid` at `nowMs`; `others` is then the count of the refusals of
  // that user not logged since its last line.
  bool ShouldLog(uint32_t uid, uint64_t nowMs, uint32_t& others);
  size_t UserCount() const { return users_.size(); }

 private:
  struct SUser {
    uint64_t lastLineMs = 0;
    uint32_t unlogged = 0;
  };
  std::map<uint32_t, SUser> users_;
};

// Made and used on the service thread; Run and OnTaskDone run on a connection worker.
class CZRConnectionHandler : public CAsyncSocket, public ITask, public IAsyncTaskListener, public IListener {
 public:
  enum State { kReceiving = 0, kProcessing = 1, kSending = 2 };

  // Takes the accepted socket `fd` and its notices.
  CZRConnectionHandler(CZRConnectionHandlerMgr& manager, uint64_t id, int fd, CString peer, int port,
                       std::unique_ptr<IZRReqHandler> handler, uint64_t now);
  ~CZRConnectionHandler() override;

  bool Run() override;
  // Posts the result through the connection's notifier.
  void OnTaskDone(ITask* task, bool result) override;
  // The result, on the service thread: the reply step.
  void OnNotify(LPARAM result) override;
  // Closes the socket and logs the close.
  void Close() override;

  uint64_t Id() const { return id_; }
  State GetState() const { return state_; }
  bool IsClosed() const { return closed_; }
  uint64_t LastActivity() const { return lastActivity_; }
  void SetLastActivity(uint64_t now) { lastActivity_ = now; }
  const CString& Peer() const { return peer_; }
  int PeerPort() const { return port_; }

 protected:
  void OnReceive(int error) override;
  void OnSend(int error) override;
  void OnClose(int error) override;

 private:
  void SendRest();

  CZRConnectionHandlerMgr& manager_;
  uint64_t id_;
  CString peer_;
  int port_;
  std::unique_ptr<IZRReqHandler> handler_;
  CListenerNotifier notifier_;
  uint8_t request_[kServiceRequestSize] = {};
  size_t received_ = 0;
  uint64_t expected_ = 0;
  std::vector<uint8_t> reply_;
  size_t sent_ = 0;
  State state_ = kReceiving;
  bool closed_ = false;
  uint64_t lastActivity_;
};

// Made on the service thread, whose loop then runs its timer and notifications.
class CZRConnectionHandlerMgr : public ITimerListener, public IListener {
 public:
  explicit CZRConnectionHandlerMgr(std::unique_ptr<IZRReqHandlerFactory> factory);
  ~CZRConnectionHandlerMgr() override;

  // A new connection (service loop); false when the cap is reached (the socket is then closed).
  bool Add(int fd, const CString& peer, int port);
  // Takes the connection out of the registry and deletes it.
  void Remove(uint64_t id);
  // The idle check.
  void OnTimer(CListenerTimer* timer, uint32_t timerId) override;
  // Closes every connection (the service's stop, after the workers were shut down).
  void CloseAll();
  void OnNotify(LPARAM value) override;

  CListenerNotifier& Notifier() { return notifier_; }
  CDSTaskQueue& Workers() { return workers_; }
  size_t Count() const { return connections_.size(); }
  uint64_t Now() const;

 private:
  std::unique_ptr<IZRReqHandlerFactory> factory_;
  CDSTaskQueue workers_{kConnectionWorkers};
  CListenerTimer idleTimer_;
  std::map<uint64_t, std::unique_ptr<CZRConnectionHandler>> connections_;
  uint64_t nextId_ = 1;
  CListenerNotifier notifier_;
};

// Made on the service thread.
class CZRAcceptor : public CAsyncSocket, public IListener {
 public:
  explicit CZRAcceptor(CZRConnectionHandlerMgr& manager, PeerCheck check = IsPeerAllowedByDefault);
  ~CZRAcceptor() override;
  // Takes a socket already bound to the port and makes it listen (backlog 5).
  bool Listen(int boundSocket);
  // Closes the listening socket (the service's stop).
  void CloseListening();
  void OnNotify(LPARAM value) override;
  bool IsListening() const { return IsOpen(); }
  CListenerNotifier& Notifier() { return notifier_; }

 protected:
  void OnAccept(int error) override;
  void OnClose(int error) override;

 private:
  // Logs a refused connection, bounded by `log`; `why` ends the sentence.
  void LogRefusal(CRefusalLog& log, uint32_t uid, const CString& peer, int port, const char16_t* why);

  CZRConnectionHandlerMgr& manager_;
  PeerCheck check_;
  CListenerNotifier notifier_;
  CRefusalLog strangers_;
  CRefusalLog overCap_;
  CRefusalLog acceptFailures_;
};

}  // namespace ost
