#include "platform/SystemdServiceControl.h"

#include <systemd/sd-bus.h>

#include <cstdlib>

#include "platform/TextCodec.h"

namespace ost {

namespace {

constexpr const char* kSystemd = "org.freedesktop.systemd1";
constexpr const char* kSystemdPath = "/org/freedesktop/systemd1";
constexpr const char* kManagerInterface = "org.freedesktop.systemd1.Manager";
constexpr const char* kUnitInterface = "org.freedesktop.systemd1.Unit";
// A start or stop may wait for the user to authenticate.
constexpr uint64_t kInteractiveCallUsec = 120ull * 1000 * 1000;

// Frees what sd-bus hands out, on every path.
struct SBusError {
  sd_bus_error error = SD_BUS_ERROR_NULL;
  ~SBusError() { sd_bus_error_free(&error); }
};
struct SBusMessage {
  sd_bus_message* message = nullptr;
  ~SBusMessage() { sd_bus_message_unref(message); }
};
struct SBusText {
  char* text = nullptr;
  ~SBusText() { std::free(text); }
};

std::string UnitName(const CString& name) {
  std::string unit = Utf16ToUtf8(name.view());
  if (unit.find('.') == std::string::npos) unit += ".service";
  return unit;
}

bool UnitProperty(sd_bus* bus, const std::string& path, const char* property, std::string& value) {
  SBusError error;
  SBusText text;
  if (sd_bus_get_property_string(bus, kSystemd, path.c_str(), kUnitInterface, property, &error.error, &text.text) < 0 ||
      !text.text)
    return false;
  value = text.text;
  return true;
}

}  // namespace

CSystemdServiceControl::~CSystemdServiceControl() {
  if (bus_) sd_bus_flush_close_unref(bus_);
}

const CSystemdServiceControl::SHandle* CSystemdServiceControl::Find(ServiceHandle handle, uint32_t right) const {
  auto it = handles_.find(handle);
  if (it == handles_.end() || it->second.unit.empty() || (it->second.rights & right) != right) return nullptr;
  return &it->second;
}

ServiceHandle CSystemdServiceControl::OpenManager() {
  std::lock_guard hold(lock_);
  if (!bus_ && sd_bus_open_system(&bus_) < 0) {
    bus_ = nullptr;
    return 0;
  }
  const ServiceHandle h = next_++;
  handles_[h] = SHandle{};
  return h;
}

ServiceHandle CSystemdServiceControl::OpenService(ServiceHandle manager, const CString& name, uint32_t rights) {
  std::lock_guard hold(lock_);
  auto it = handles_.find(manager);
  if (!bus_ || it == handles_.end() || !it->second.unit.empty()) return 0;
  const std::string unit = UnitName(name);
  SBusError error;
  SBusMessage reply;
  if (sd_bus_call_method(bus_, kSystemd, kSystemdPath, kManagerInterface, "LoadUnit", &error.error, &reply.message, "s",
                         unit.c_str()) < 0)
    return 0;
  const char* path = nullptr;
  if (sd_bus_message_read(reply.message, "o", &path) < 0 || !path) return 0;
  std::string loadState;
  if (!UnitProperty(bus_, path, "LoadState", loadState) || loadState == "not-found") return 0;
  const ServiceHandle h = next_++;
  handles_[h] = SHandle{unit, path, rights};
  return h;
}

bool CSystemdServiceControl::QueryState(ServiceHandle service, ServiceState& state) {
  std::lock_guard hold(lock_);
  const SHandle* h = Find(service, SERVICE_QUERY_STATUS);
  std::string active;
  if (!h || !UnitProperty(bus_, h->path, "ActiveState", active)) return false;
  state = active == "active"         ? ServiceState::Running
          : active == "activating"   ? ServiceState::StartPending
          : active == "deactivating" ? ServiceState::StopPending
                                     : ServiceState::Stopped;
  return true;
}

bool CSystemdServiceControl::Call(const char* method, const std::string& unit) {
  SBusMessage call;
  if (sd_bus_message_new_method_call(bus_, &call.message, kSystemd, kSystemdPath, kManagerInterface, method) < 0)
    return false;
  if (sd_bus_message_append(call.message, "ss", unit.c_str(), "replace") < 0) return false;
  // polkit may ask the user for a password before it answers.
  if (sd_bus_message_set_allow_interactive_authorization(call.message, 1) < 0) return false;
  SBusError error;
  SBusMessage reply;
  return sd_bus_call(bus_, call.message, kInteractiveCallUsec, &error.error, &reply.message) >= 0;
}

bool CSystemdServiceControl::Start(ServiceHandle service) {
  std::lock_guard hold(lock_);
  const SHandle* h = Find(service, SERVICE_START);
  return h && Call("StartUnit", h->unit);
}

bool CSystemdServiceControl::Stop(ServiceHandle service) {
  std::lock_guard hold(lock_);
  const SHandle* h = Find(service, SERVICE_STOP);
  return h && Call("StopUnit", h->unit);
}

void CSystemdServiceControl::CloseHandle(ServiceHandle handle) {
  std::lock_guard hold(lock_);
  handles_.erase(handle);
}

int QueryPolkitAuthorization(const char* action) {
  sd_bus* bus = nullptr;
  if (sd_bus_open_system(&bus) < 0) return -1;
  struct SClose {
    sd_bus* bus;
    ~SClose() { sd_bus_flush_close_unref(bus); }
  } close{bus};
  const char* unique = nullptr;
  if (sd_bus_get_unique_name(bus, &unique) < 0 || !unique) return -1;
  SBusMessage call;
  if (sd_bus_message_new_method_call(bus, &call.message, "org.freedesktop.PolicyKit1",
                                     "/org/freedesktop/PolicyKit1/Authority", "org.freedesktop.PolicyKit1.Authority",
                                     "CheckAuthorization") < 0)
    return -1;
  sd_bus_message* m = call.message;
  // The subject is this connection; no details; no interaction (flags 0); no cancellation id.
  if (sd_bus_message_append(m, "(sa{sv})", "system-bus-name", 1, "name", "s", unique) < 0 ||
      sd_bus_message_append(m, "s", action) < 0 || sd_bus_message_append(m, "a{ss}", 0) < 0 ||
      sd_bus_message_append(m, "us", 0u, "") < 0)
    return -1;
  SBusError error;
  SBusMessage reply;
  if (sd_bus_call(bus, m, 0, &error.error, &reply.message) < 0) return -1;
  int authorized = 0, challenge = 0;
  if (sd_bus_message_enter_container(reply.message, 'r', "bba{ss}") < 0 ||
      sd_bus_message_read(reply.message, "bb", &authorized, &challenge) < 0)
    return -1;
  return authorized ? 1 : challenge ? 2 : 0;
}

bool PolkitAllowsUnitManagement() { return QueryPolkitAuthorization() > 0; }

}  // namespace ost
