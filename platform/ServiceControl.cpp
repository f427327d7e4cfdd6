#include "platform/ServiceControl.h"

#include <atomic>

namespace ost {

namespace {

class UnavailableServiceControl final : public IServiceControl {
 public:
  ServiceHandle OpenManager() override { return 0; }
  ServiceHandle OpenService(ServiceHandle, const CString&, uint32_t) override { return 0; }
  bool QueryState(ServiceHandle, ServiceState&) override { return false; }
  bool Start(ServiceHandle) override { return false; }
  bool Stop(ServiceHandle) override { return false; }
  void CloseHandle(ServiceHandle) override {}
};

UnavailableServiceControl g_unavailable;
std::atomic<IServiceControl*> g_system{nullptr};

}  // namespace

IServiceControl& SystemServiceControl() {
  IServiceControl* control = g_system.load(std::memory_order_acquire);
  return control ? *control : g_unavailable;
}

void SetSystemServiceControl(IServiceControl* control) { g_system.store(control, std::memory_order_release); }

ServiceState FakeServiceControl::StateOf(const CString& name) const {
  auto it = services_.find(name.str());
  return it == services_.end() ? ServiceState::Stopped : it->second;
}

ServiceHandle FakeServiceControl::OpenManager() {
  if (!managerAvailable_) return 0;
  const ServiceHandle h = next_++;
  handles_[h] = Handle{u"", 0};
  return h;
}

ServiceHandle FakeServiceControl::OpenService(ServiceHandle manager, const CString& name, uint32_t rights) {
  auto m = handles_.find(manager);
  if (m == handles_.end() || !m->second.service.empty()) return 0;
  if (name.IsEmpty() || services_.find(name.str()) == services_.end()) return 0;
  const ServiceHandle h = next_++;
  handles_[h] = Handle{name.str(), rights};
  return h;
}

const FakeServiceControl::Handle* FakeServiceControl::Find(ServiceHandle handle, uint32_t right) const {
  auto it = handles_.find(handle);
  if (it == handles_.end() || it->second.service.empty() || (it->second.rights & right) == 0) return nullptr;
  if (services_.find(it->second.service) == services_.end()) return nullptr;  // removed meanwhile
  return &it->second;
}

bool FakeServiceControl::QueryState(ServiceHandle service, ServiceState& state) {
  const Handle* h = Find(service, SERVICE_QUERY_STATUS);
  if (!h) return false;
  state = services_[h->service];
  return true;
}

bool FakeServiceControl::Start(ServiceHandle service) {
  const Handle* h = Find(service, SERVICE_START);
  if (!h || !requestsAccepted_) return false;
  ServiceState& state = services_[h->service];
  if (state != ServiceState::Stopped) return false;  // as the manager: "already running"
  state = ServiceState::Running;
  return true;
}

bool FakeServiceControl::Stop(ServiceHandle service) {
  const Handle* h = Find(service, SERVICE_STOP);
  if (!h || !requestsAccepted_) return false;
  ServiceState& state = services_[h->service];
  if (state == ServiceState::Stopped) return false;  // as the manager: "not active"
  state = ServiceState::Stopped;
  return true;
}

void FakeServiceControl::CloseHandle(ServiceHandle handle) { handles_.erase(handle); }

}  // namespace ost
