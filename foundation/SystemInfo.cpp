// The service, system-fact and text helpers of SystemUtil.h.
#include <sys/utsname.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <string_view>

#include "foundation/ByteOrder.h"
#include "foundation/SystemUtil.h"
#include "platform/Network.h"
#include "platform/SystemdServiceControl.h"
#include "platform/WideFormat.h"

namespace ost {

namespace {

// A handle of the service manager that is closed on every path out of a function.
class ScopedServiceHandle {
 public:
  ScopedServiceHandle(IServiceControl& scm, ServiceHandle handle) : scm_(scm), handle_(handle) {}
  ~ScopedServiceHandle() {
    if (handle_ != 0) scm_.CloseHandle(handle_);
  }
  // Copying is barred because two owners would close the same handle twice.
  ScopedServiceHandle(const ScopedServiceHandle&) = delete;
  ScopedServiceHandle& operator=(const ScopedServiceHandle&) = delete;
  ServiceHandle get() const { return handle_; }
  explicit operator bool() const { return handle_ != 0; }

 private:
  IServiceControl& scm_;
  ServiceHandle handle_;
};

// Opens the manager and the service with `rights` and runs `use` on the service handle; false
// when either cannot be opened.
template <typename Use>
bool WithService(IServiceControl& scm, const char16_t* name, uint32_t rights, Use use) {
  if (!name || !*name) return false;
  // Declared before the service handle, so that on return the service is closed first and the
  // manager last; both stay open while `use` runs.
  ScopedServiceHandle manager(scm, scm.OpenManager());
  if (!manager) return false;
  ScopedServiceHandle service(scm, scm.OpenService(manager.get(), CString(name), rights));
  if (!service) return false;
  return use(service.get());
}

bool ServiceStateIs(IServiceControl& scm, const char16_t* name, ServiceState wanted) {
  return WithService(scm, name, SERVICE_QUERY_STATUS, [&](ServiceHandle s) {
    ServiceState state{};
    // A failed query counts as false whichever state is wanted, so "not running" does not imply
    // "stopped": both questions can answer false for one service.
    return scm.QueryState(s, state) && state == wanted;
  });
}

bool IsAsciiAlphanumeric(char16_t c) {
  return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

// Seconds from 1601-01-01 to 1970-01-01, and the last second of the year 3000.
constexpr int64_t kFileTimeEpochOffset = 11644473600;
constexpr int64_t kLastSupportedSecond = 32535215999;

}  // namespace

bool IsServiceInstalled(const char16_t* name, IServiceControl& scm) {
  // Being able to open the service is the whole test, so false also covers a manager that cannot
  // be opened.
  return WithService(scm, name, SERVICE_QUERY_STATUS, [](ServiceHandle) { return true; });
}

bool IsServiceRunning(const char16_t* name, IServiceControl& scm) {
  return ServiceStateIs(scm, name, ServiceState::Running);
}

bool IsServiceStopped(const char16_t* name, IServiceControl& scm) {
  return ServiceStateIs(scm, name, ServiceState::Stopped);
}

bool StartServiceByName(const char16_t* name, IServiceControl& scm) {
  return WithService(scm, name, SERVICE_START | SERVICE_QUERY_STATUS, [&](ServiceHandle s) { return scm.Start(s); });
}

bool StopServiceByName(const char16_t* name, IServiceControl& scm) {
  return WithService(scm, name, SERVICE_STOP | SERVICE_QUERY_STATUS, [&](ServiceHandle s) { return scm.Stop(s); });
}

bool IsNative64BitWindows() {
  utsname u{};
  // The machine name comes from the kernel, and only x86_64 counts: another 64-bit machine such as
  // aarch64 gives false.
  return uname(&u) == 0 && std::strcmp(u.machine, "x86_64") == 0;
}

namespace {
// Null selects the built-in check. Atomic, so that one thread may replace the function while
// another asks.
std::atomic<bool (*)()> g_elevationCheck{nullptr};
}  // namespace

bool IsProcessElevated() {
  // Loaded once into a local, so a reset to null on another thread cannot fall between the test
  // and the call.
  if (bool (*check)() = g_elevationCheck.load()) return check();
  return geteuid() == 0 || PolkitAllowsUnitManagement();
}

void SetProcessElevationCheck(bool (*check)()) { g_elevationCheck.store(check); }

CString FormatMacAddress(const std::vector<uint8_t>& address) {
  uint8_t b[6] = {};
  // An address shorter than six bytes is filled up with zeros and a longer one is cut: 0A 1B gives
  // "0A-1B-00-00-00-00".
  for (size_t i = 0; i < 6 && i < address.size(); ++i) b[i] = address[i];
  return CString(FormatWide(u"%.2X-%.2X-%.2X-%.2X-%.2X-%.2X", b[0], b[1], b[2], b[3], b[4], b[5]));
}

CString GetMacAddressText() {
  std::vector<NetworkAdapter> adapters;
  if (!ListNetworkAdapters(adapters)) return CString();
  const NetworkAdapter* first = FirstNetworkAdapter(adapters);
  // `first` is used while `adapters` is still alive; a failed listing and an empty choice both
  // give an empty text.
  return first ? FormatMacAddress(first->hardwareAddress) : CString();
}

bool IsPortFree(int port, int socketType) { return IsLocalPortFree(port, socketType); }

bool IsAlphanumericText(const CString& text) {
  for (char16_t c : text.view())
    if (!IsAsciiAlphanumeric(c)) return false;
  // An empty text has no offending character and so counts as alphanumeric.
  return true;
}

CString KeepAlphanumeric(const CString& text) {
  std::u16string kept;
  for (char16_t c : text.view())
    if (IsAsciiAlphanumeric(c)) kept += c;
  return CString(std::move(kept));
}

bool IsWideSpace(char16_t c) {
  // The zero-width space U+200B lies just past the 2000 to 200A range and does not count as a
  // space.
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

// Tokens are appended, and what the vector already holds stays. With "," as delimiter, "a, b,,c"
// gives a, b and c, but "a, ,c" gives only a, because the blank token between the commas ends the
// split. Null or empty delimiters make the whole trimmed text one token.
void SplitTrimmedTokens(const CString& text, const char16_t* delimiters, std::vector<CString>& tokens) {
  const std::u16string_view s = text.view();
  const std::u16string_view delims = delimiters ? std::u16string_view(delimiters) : std::u16string_view();
  size_t pos = 0;
  while (true) {
    pos = s.find_first_not_of(delims, pos);  // runs of delimiters count as one
    if (pos == std::u16string_view::npos) return;
    size_t end = s.find_first_of(delims, pos);
    if (end == std::u16string_view::npos) end = s.size();
    size_t first = pos, last = end;
    while (first < last && IsWideSpace(s[first])) ++first;
    while (last > first && IsWideSpace(s[last - 1])) --last;
    if (first == last) return;  // the first empty token ends the split
    tokens.emplace_back(s.substr(first, last - first));
    pos = end;
  }
}

void ReverseBytes8(void* value) { Swap64InPlace(value); }

// Counts 100-nanosecond units from 1601, with no time zone applied: 0 seconds gives
// 116444736000000000. Out-of-range seconds answer 0 and leave `fileTime` untouched. The upper
// limit also keeps the product, about 4.4e17 at most, well within 64 bits.
int LocalTimeToFileTime(int64_t seconds, uint64_t& fileTime) {
  if (seconds < 0 || seconds > kLastSupportedSecond) return 0;
  fileTime = static_cast<uint64_t>(seconds + kFileTimeEpochOffset) * 10000000ull;
  return 1;
}

}  // namespace ost
