// Service control, shaped like the Windows service control manager: open the manager, open a
// service by name with the rights a call needs, query, start or stop it, close every handle.
//
// The program reaches services only through IServiceControl. The system's implementation is
// chosen once at start-up with SetSystemServiceControl; until one is set (and on systems without
// a service manager) the unavailable one answers: the manager cannot be opened. Tests use
// FakeServiceControl, which keeps its services in memory and counts the handles left open.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "platform/CString.h"

namespace ost {

// The current state of a service, numbered as the Windows service states.
enum class ServiceState : uint32_t {
  Stopped = 1,
  StartPending = 2,
  StopPending = 3,
  Running = 4,
  ContinuePending = 5,
  PausePending = 6,
  Paused = 7,
};

// Rights asked when a service is opened.
inline constexpr uint32_t SERVICE_QUERY_STATUS = 0x0004;
inline constexpr uint32_t SERVICE_START = 0x0010;
inline constexpr uint32_t SERVICE_STOP = 0x0020;

// 0 is never a valid handle.
using ServiceHandle = uint32_t;

class IServiceControl {
 public:
  virtual ~IServiceControl() = default;
  // The local machine's manager with connect rights; 0 when it cannot be opened.
  virtual ServiceHandle OpenManager() = 0;
  // A service by name with `rights`; 0 when it does not exist or the rights are refused.
  virtual ServiceHandle OpenService(ServiceHandle manager, const CString& name, uint32_t rights) = 0;
  virtual bool QueryState(ServiceHandle service, ServiceState& state) = 0;
  // Asks the service to start (no arguments) or stop; true when the request was accepted. Neither
  // waits for the service to reach its new state.
  virtual bool Start(ServiceHandle service) = 0;
  virtual bool Stop(ServiceHandle service) = 0;
  virtual void CloseHandle(ServiceHandle handle) = 0;
};

// The implementation in use: the one given to SetSystemServiceControl, else the unavailable one.
IServiceControl& SystemServiceControl();
// Sets the implementation (null returns to the unavailable one); it must outlive its use.
void SetSystemServiceControl(IServiceControl* control);

// A service manager in memory for tests.
class FakeServiceControl final : public IServiceControl {
 public:
  void AddService(const CString& name, ServiceState state) { services_[name.str()] = state; }
  void RemoveService(const CString& name) { services_.erase(name.str()); }
  // The service's state; Stopped for a service that does not exist.
  ServiceState StateOf(const CString& name) const;
  // Handles opened and not yet closed.
  int OpenHandleCount() const { return static_cast<int>(handles_.size()); }
  // Makes OpenManager fail, as without rights to the manager.
  void SetManagerAvailable(bool available) { managerAvailable_ = available; }
  // Makes start and stop requests fail, as a service that refuses them.
  void SetRequestsAccepted(bool accepted) { requestsAccepted_ = accepted; }

  ServiceHandle OpenManager() override;
  ServiceHandle OpenService(ServiceHandle manager, const CString& name, uint32_t rights) override;
  bool QueryState(ServiceHandle service, ServiceState& state) override;
  bool Start(ServiceHandle service) override;
  bool Stop(ServiceHandle service) override;
  void CloseHandle(ServiceHandle handle) override;

 private:
  struct Handle {
    std::u16string service;  // empty for the manager
    uint32_t rights;
  };
  const Handle* Find(ServiceHandle handle, uint32_t right) const;

  std::map<std::u16string, ServiceState> services_;
  std::map<ServiceHandle, Handle> handles_;
  ServiceHandle next_ = 1;
  bool managerAvailable_ = true;
  bool requestsAccepted_ = true;
};

}  // namespace ost
