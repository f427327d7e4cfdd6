// A small program over the systemd service control and the polkit question, for the Python test
// beside it that runs them against mock services on a private system bus:
//   probe state NAME    "missing", or "installed" and the state number
//   probe start NAME    "ok" or "failed"
//   probe stop NAME     "ok" or "failed"
//   probe polkit        polkit's answer for managing units: 1 yes, 2 challenge, 0 no, -1 none
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/SystemdServiceControl.h"
#include "platform/TextCodec.h"

using namespace ost;

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "polkit") == 0) {
    std::printf("%d\n", QueryPolkitAuthorization());
    return 0;
  }
  if (argc != 3) return 2;
  const std::string command = argv[1];
  CSystemdServiceControl scm;
  const ServiceHandle manager = scm.OpenManager();
  if (!manager) {
    std::printf("no-manager\n");
    return 1;
  }
  const uint32_t rights = command == "start"  ? SERVICE_START | SERVICE_QUERY_STATUS
                          : command == "stop" ? SERVICE_STOP | SERVICE_QUERY_STATUS
                                              : SERVICE_QUERY_STATUS;
  const ServiceHandle service = scm.OpenService(manager, CString(Utf8ToUtf16(argv[2])), rights);
  if (!service) {
    std::printf("missing\n");
  } else if (command == "state") {
    ServiceState state{};
    if (scm.QueryState(service, state))
      std::printf("installed %u\n", static_cast<unsigned>(state));
    else
      std::printf("unreadable\n");
  } else if (command == "start" || command == "stop") {
    const bool ok = command == "start" ? scm.Start(service) : scm.Stop(service);
    std::printf(ok ? "ok\n" : "failed\n");
    // A stop handle cannot start: the rights asked are kept.
    if (command == "stop" && scm.Start(service)) std::printf("start-without-right\n");
  }
  if (service) scm.CloseHandle(service);
  scm.CloseHandle(manager);
  return 0;
}
