#include "zezadurar/APSrvProxy.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include "platform/ProfileFile.h"
#include "platform/TextCodec.h"
#include "zezadurar/FolderPath.h"

namespace ost {

CAPSrvProxy::CAPSrvProxy() : keepAliveTimer_(kProxyTimerMs, this), reconnectTimer_(kProxyTimerMs, this) {
  ReadPortSetting();
}

CAPSrvProxy::~CAPSrvProxy() {
  keepAliveTimer_.StopIfRunning();
  reconnectTimer_.StopIfRunning();
  socket_.Close();
}

bool CAPSrvProxy::ReadPortSetting() {
  const CString folder = GetAutoPrintDataFolder();
  if (folder.IsEmpty()) {
    port_ = kDefaultServicePort;
    return false;
  }
  const uint32_t value = GetPrivateProfileInt(u"Config", u"PortNo", kDefaultServicePort, GetPortFilePath());
  port_ = static_cast<uint16_t>(value & 0xFFFF);
  return true;
}

bool CAPSrvProxy::ConfigureSocket() {
  const int fd = socket_.Handle();
  const linger lingerOn{1, 1};
  const int on = 1;
  const timeval wait{static_cast<time_t>(kProxyWaitMs / 1000), 0};
  return setsockopt(fd, SOL_SOCKET, SO_LINGER, &lingerOn, sizeof lingerOn) == 0 &&
         setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on) == 0 &&
         setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait) == 0 &&
         setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait) == 0 &&
         socket_.SetKeepAlive(30000, 1000);  // also turns SO_KEEPALIVE on
}

bool CAPSrvProxy::ConnectTo(const CString& address, uint16_t port) {
  address_ = address;
  port_ = port;
  if (socket_.Connect(Utf16ToUtf8(address.view()), port, kProxyWaitMs) != TcpResult::kOk) return false;
  connected_ = true;
  keepAliveTimer_.Start();
  return true;
}

int CAPSrvProxy::Connect() {
  if (connected_) return kProxyConnectFailed;
  socket_.Close();
  if (!ConnectTo(address_, port_)) {
    socket_.Close();
    return kProxyConnectFailed;
  }
  // Options are set on the connected socket (our client makes its socket when it connects).
  if (!ConfigureSocket()) {
    keepAliveTimer_.StopIfRunning();
    connected_ = false;
    socket_.Close();
    return kProxySocketFailed;
  }
  reconnectTimer_.Start();
  return kProxyConnected;
}

int CAPSrvProxy::Disconnect() {
  if (socket_.IsConnected()) {
    keepAliveTimer_.StopIfRunning();
    reconnectTimer_.StopIfRunning();
    socket_.Close();
    connected_ = false;
  }
  return 0;
}

bool CAPSrvProxy::EnsureConnected() { return connected_ || Reconnect(); }

bool CAPSrvProxy::Reconnect() {
  keepAliveTimer_.StopIfRunning();
  socket_.Close();
  connected_ = false;
  if (!ConnectTo(address_, port_)) {
    Disconnect();
    socket_.Close();
    return false;
  }
  if (!ConfigureSocket()) {
    Disconnect();
    return false;
  }
  reconnectTimer_.StartNew();
  return true;
}

void CAPSrvProxy::OnTimer(CListenerTimer* timer, uint32_t) {
  if (timer == &reconnectTimer_) {
    if (!connected_) Reconnect();
  } else if (timer == &keepAliveTimer_) {
    KeepAlive();
  }
}

void CAPSrvProxy::Fail() { connected_ = false; }

bool CAPSrvProxy::Parsed(bool ok) {
  if (!ok) Fail();
  return ok;
}

bool CAPSrvProxy::Exchange(uint32_t command, uint32_t sequence, std::vector<uint8_t>& reply) {
  if (!connected_) return false;
  uint8_t request[kServiceRequestSize];
  ComposeServiceRequest(command, sequence, request);
  if (socket_.SendAll(request, sizeof request, kProxyWaitMs) != TcpResult::kOk) {
    Fail();
    return false;
  }
  const size_t capacity = ServiceReplySize(command);
  reply.assign(capacity, 0);
  if (socket_.ReceiveAll(reply.data(), kMessageLengthSize, kProxyWaitMs) != TcpResult::kOk) {
    Fail();
    return false;
  }
  const uint64_t length = ReadMessageLength(std::span<const uint8_t, kMessageLengthSize>(reply.data(), 8));
  if (length <= kMessageLengthSize || length > capacity) {
    Fail();
    return false;
  }
  if (socket_.ReceiveAll(reply.data() + kMessageLengthSize, length - kMessageLengthSize, kProxyWaitMs) !=
      TcpResult::kOk) {
    Fail();
    return false;
  }
  reply.resize(length);
  SReplyHeader header;
  if (!ReadReplyHeader(reply, true, header, kCutReplyHeaderSize) || header.replyId != kReplyIdBit + command) {
    Fail();
    return false;
  }
  return true;
}

bool CAPSrvProxy::KeepAlive() {
  std::vector<uint8_t> reply;
  const uint32_t sequence = keepAliveCounter_++;
  return Exchange(kServiceKeepAlive, sequence, reply);
}

bool CAPSrvProxy::GetStatus(SAPStatusBody& status) {
  std::vector<uint8_t> reply;
  return Exchange(kServiceStatus, 0, reply) && Parsed(ParseStatusReply(reply, status));
}

bool CAPSrvProxy::GetErrorLog(std::vector<SAPTaskErrorLog>& records) {
  std::vector<uint8_t> reply;
  return Exchange(kServiceErrorLog, 0, reply) && Parsed(ParseErrorLogReply(reply, records));
}

bool CAPSrvProxy::ResetCaches(int& answer) {
  std::vector<uint8_t> reply;
  return Exchange(kServiceResetCaches, 0, reply) && Parsed(ParseResetReply(reply, answer));
}

}  // namespace ost
