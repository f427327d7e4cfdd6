// Service control over systemd's D-Bus interface on the system bus, behind IServiceControl: a
// service name is the unit "<name>.service"; it exists when LoadUnit loads it (LoadState not
// "not-found"); its state is the unit's ActiveState (active: running, activating: start pending,
// deactivating: stop pending, anything else: stopped); start and stop are StartUnit and StopUnit
// in mode "replace", sent with interactive authorisation allowed, so that polkit may ask the user.
//
// Whether this process may manage units is polkit's answer for the action
// "org.freedesktop.systemd1.manage-units": "yes" or "challenge" (the user will be asked) allow.
// The system bus is the one DBUS_SYSTEM_BUS_ADDRESS names, else the standard one.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>

#include "platform/ServiceControl.h"

struct sd_bus;

namespace ost {

inline constexpr const char* kManageUnitsAction = "org.freedesktop.systemd1.manage-units";

class CSystemdServiceControl final : public IServiceControl {
 public:
  CSystemdServiceControl() = default;
  ~CSystemdServiceControl() override;
  CSystemdServiceControl(const CSystemdServiceControl&) = delete;
  CSystemdServiceControl& operator=(const CSystemdServiceControl&) = delete;

  // The system bus; 0 when it cannot be reached.
  ServiceHandle OpenManager() override;
  ServiceHandle OpenService(ServiceHandle manager, const CString& name, uint32_t rights) override;
  bool QueryState(ServiceHandle service, ServiceState& state) override;
  bool Start(ServiceHandle service) override;
  bool Stop(ServiceHandle service) override;
  void CloseHandle(ServiceHandle handle) override;

 private:
  struct SHandle {
    std::string unit;  // empty for the manager
    std::string path;
    uint32_t rights = 0;
  };
  const SHandle* Find(ServiceHandle handle, uint32_t right) const;
  bool Call(const char* method, const std::string& unit);

  std::mutex lock_;
  sd_bus* bus_ = nullptr;
  std::map<ServiceHandle, SHandle> handles_;
  ServiceHandle next_ = 1;
};

// Polkit's answer for `action` and this process's connection to the system bus: 1 "yes",
// 2 "challenge", 0 "no", -1 when polkit cannot be asked.
int QueryPolkitAuthorization(const char* action = kManageUnitsAction);
// True for "yes" or "challenge" on managing units.
bool PolkitAllowsUnitManagement();

}  // namespace ost
