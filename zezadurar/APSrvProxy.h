// CAPSrvProxy: the viewer's client of the print-service protocol (ServiceProtocol.h). One object
// holds one TCP connection to the service on this machine and offers one blocking operation per
// command. It is used by one thread, the one that made it; its keep-alive and reconnect timers
// (30 s each) are window-less timers of that thread and fire only while it runs its timers.
//
// Every wait of an exchange is bounded by 30 s. Any failure of an exchange (not connected, a
// time-out, a send or receive error, the service closing the connection, a reply whose length
// is 8 or less or larger than the command's reply, a reply of another id or with a non-zero
// result) clears the connected flag and makes the operation answer false; no message is shown.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/Timers.h"
#include "platform/CString.h"
#include "platform/TcpClient.h"
#include "zezadurar/ServiceProtocol.h"

namespace ost {

inline constexpr uint16_t kDefaultServicePort = 34652;
inline constexpr int kProxyTimerMs = 30000;
inline constexpr uint32_t kProxyWaitMs = 30000;

// Results of Connect.
inline constexpr int kProxyConnected = 0;
inline constexpr int kProxySocketFailed = -19;
inline constexpr int kProxyConnectFailed = -999;

class CAPSrvProxy : public ITimerListener {
 public:
  CAPSrvProxy();
  ~CAPSrvProxy() override;
  CAPSrvProxy(const CAPSrvProxy&) = delete;
  CAPSrvProxy& operator=(const CAPSrvProxy&) = delete;

  void OnTimer(CListenerTimer* timer, uint32_t timerId) override;
  virtual int Connect();
  virtual int Disconnect();
  virtual bool IsConnected() const { return connected_; }
  virtual bool EnsureConnected();

  // Reads the port from the shared port file (key "PortNo" of section "Config", low 16 bits;
  // 34652 when the file or the key is missing). True when the data folder is known.
  bool ReadPortSetting();
  bool Reconnect();

  bool KeepAlive();
  bool GetStatus(SAPStatusBody& status);
  // The records of the service's error table, newest first (at most 1,000).
  bool GetErrorLog(std::vector<SAPTaskErrorLog>& records);
  bool ResetCaches(int& answer);

  uint16_t Port() const { return port_; }
  // The connection's socket (-1 without one), for an owner that must shut it from another thread
  // to end a blocked exchange at once.
  int SocketHandle() const { return socket_.Handle(); }
  void SetPort(uint16_t port) { port_ = port; }
  uint32_t KeepAliveCounter() const { return keepAliveCounter_; }

 private:
  bool ConnectTo(const CString& address, uint16_t port);
  bool ConfigureSocket();
  // One request and its reply, received whole into `reply`.
  bool Exchange(uint32_t command, uint32_t sequence, std::vector<uint8_t>& reply);
  void Fail();
  // A reply that is not the command's (its length, id or a non-zero result) fails like an exchange.
  bool Parsed(bool ok);

  CListenerTimer keepAliveTimer_;
  CListenerTimer reconnectTimer_;
  CTcpClient socket_;
  bool connected_ = false;
  uint32_t keepAliveCounter_ = 0;
  CString address_ = u"127.0.0.1";
  uint16_t port_ = kDefaultServicePort;
};

}  // namespace ost
