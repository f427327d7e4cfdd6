// A real Kerberos KDC (MIT krb5kdc from Debian's krb5-kdc) for tests, the independent judge of
// the client: unprivileged, on 127.0.0.1 and a free port, in a temporary realm with its own
// database, stash and log in a temporary folder. The process dies with the test program however
// that ends (it is killed when its parent goes), and the folder is removed when the object goes.
//
// The realm: keys aes256-cts, aes128-cts and arcfour-hmac for every principal, pre-authentication
// required unless a principal says otherwise, and RC4 session keys allowed.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <map>
#include <string>
#include "tests/support/process/ChildProcess.h"

namespace ost::test {

class TestKdc {
 public:
  explicit TestKdc(std::string realm);
  ~TestKdc();
  TestKdc(const TestKdc&) = delete;
  TestKdc& operator=(const TestKdc&) = delete;

  // True when the KDC runs; otherwise error() says why (the programs are missing, it would not
  // start).
  bool ok() const { return pid_ > 0; }
  const std::string& error() const { return error_; }
  const std::string& realm() const { return realm_; }
  uint16_t port() const { return port_; }
  std::string portText() const { return std::to_string(port_); }

  // kadmin.local addprinc with the password and further options ("-requires_preauth",
  // "-e aes128-cts:normal", ...). The principal may name another realm (a cross-realm krbtgt).
  bool AddPrincipal(const std::string& principal, const std::string& password, const std::string& options = "");
  // kadmin.local addpol with the options ("-maxfailure 3 ..."): a policy principals may name
  // with "-policy NAME".
  bool AddPolicy(const std::string& name, const std::string& options);
  // The KDC's count of failed pre-authentications of the principal (getprinc "Failed password
  // attempts"), -1 when it cannot be read.
  int FailedAttempts(const std::string& principal);
  // The principal's keys as the KDC holds them: enctype name (as klist prints it) to hex, read
  // with kadmin.local ktadd -norandkey and klist -kte -K.
  std::map<std::string, std::string> Keys(const std::string& principal);
  // The lines of the KDC's log that contain `text`.
  int LogLines(const std::string& text) const;

 private:
  bool Start();
  int Run(const std::string& command, std::string* output = nullptr) const;

  std::string realm_;
  std::string folder_;
  std::string environment_;  // KRB5_CONFIG and KRB5_KDC_PROFILE for the commands
  uint16_t port_ = 0;
  pid_t pid_ = -1;
  ChildProcess kdc_;
  std::string error_;
};

}  // namespace ost::test
