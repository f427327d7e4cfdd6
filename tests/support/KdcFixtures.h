// Kerberos fixtures: messages a KDC would send, built from the RFC 4120 structures with the
// client's own codec and cryptography (the real KDC judges those independently), and a scripted
// KDC peer on loopback for the transport and protocol cases a real KDC never shows.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "signature/kerberos/KrbContext.h"
#include "signature/kerberos/KrbSignin.h"

namespace ost::test {

using Bytes = std::vector<uint8_t>;

// The content of a PrincipalName (without its SEQUENCE header), as the messages carry it.
Bytes EncodePrincipalName(int32_t nameType, const std::string& first, const std::string& second = "");

// A Ticket whose EncTicketPart is encrypted with `serviceKey` (key usage 2).
struct TicketSpec {
  std::string realm = "SERVICE.TEST";
  Bytes sname;
  int32_t etype = 18;
  int32_t kvno = 1;
  Bytes serviceKey;
  uint32_t flags = 0;
  int32_t sessionKeyType = 18;
  Bytes sessionKey;
  std::string crealm = "SERVICE.TEST";
  Bytes cname;
  int64_t authtime = 0;
  int64_t starttime = 0;
  int64_t endtime = 0;
};
Bytes MakeTicket(KrbContext& scratch, const TicketSpec& spec);

// An AS-REP or TGS-REP whose encrypted part is encrypted with `replyKey` (usage 3 or 8).
struct KdcReplySpec {
  bool as = true;
  uint8_t partTag = 0;  // 0: [APPLICATION 25] for an AS-REP, 26 for a TGS-REP
  std::string crealm;
  Bytes cname;
  Bytes ticket;
  int32_t replyEtype = 18;
  Bytes replyKey;
  int32_t sessionKeyType = 18;
  Bytes sessionKey;
  int32_t nonce = 0;
  uint32_t flags = 0;
  int64_t authtime = 0;
  int64_t endtime = 0;
  std::string srealm;
  Bytes sname;
  Bytes padata;  // a METHOD-DATA (MakeMethodData) for the reply's padata; empty: none
};
Bytes MakeKdcReply(KrbContext& scratch, const KdcReplySpec& spec);

// An ETYPE-INFO2 entry; a salt or parameters that are absent are left out.
struct EtypeInfo2Spec {
  int32_t etype = 18;
  std::optional<std::string> salt;
  std::optional<Bytes> s2kparams;
};
// The iteration count of AES as string-to-key parameters (four bytes, big-endian).
Bytes IterationParams(uint32_t count);

// The DER of a METHOD-DATA, written by hand (not with the client's codec): an empty
// PA-ENC-TIMESTAMP when `timestamp`, then a PA-ETYPE-INFO2 with `entries` unless there are none.
Bytes MakeMethodData(bool timestamp, const std::vector<EtypeInfo2Spec>& entries);

// `edata`, when given, is the error's e-data (the METHOD-DATA of a PREAUTH_REQUIRED).
Bytes MakeKrbError(int32_t errorCode, const std::string& realm, const Bytes& sname, const Bytes& edata = {});

// What an AS-REQ or TGS-REQ asked, read back with the codec.
struct SeenRequest {
  bool ok = false;
  int32_t nonce = 0;
  Bytes cname;
  std::string realm;
  Bytes sname;
  int32_t padataType = 0;
  Bytes padataValue;
  int32_t etype = 0;
};
SeenRequest ReadAsReq(const Bytes& message);
SeenRequest ReadTgsReq(const Bytes& message);

// One scripted answer: `bytes` go out as they are (a test writes the length prefix itself, so
// that it can lie about it); then the connection closes, or stays open and silent. With
// `trickleMs` the bytes go out one at a time, that many milliseconds apart, until the client
// leaves.
struct FakeKdcAnswer {
  Bytes bytes;
  bool holdOpen = false;
  int trickleMs = 0;
};

// The 4-byte big-endian length prefix followed by `message`.
Bytes Framed(const Bytes& message);

// A KDC on 127.0.0.1 and a free port that reads one framed request per connection and answers
// what the script returns for it (with the number of the request, from 0).
class FakeKdc {
 public:
  using Script = std::function<FakeKdcAnswer(const Bytes& request, int index)>;
  explicit FakeKdc(Script script);
  ~FakeKdc();
  FakeKdc(const FakeKdc&) = delete;
  FakeKdc& operator=(const FakeKdc&) = delete;

  uint16_t port() const { return port_; }
  std::string portText() const { return std::to_string(port_); }
  int requests() const { return requests_; }
  // The request bodies received so far, in order.
  std::vector<Bytes> received() const;

 private:
  void Serve();

  Script script_;
  int listener_ = -1;
  uint16_t port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<int> requests_{0};
  mutable std::mutex mutex_;
  std::vector<Bytes> received_;
  std::vector<int> held_;
  std::thread thread_;
};

// A loopback port that refuses connections: bound, so that no other test takes it meanwhile, but
// not listening.
class RefusingPort {
 public:
  RefusingPort();
  ~RefusingPort();
  RefusingPort(const RefusingPort&) = delete;
  RefusingPort& operator=(const RefusingPort&) = delete;
  uint16_t port() const { return port_; }
  std::string portText() const { return std::to_string(port_); }

 private:
  int fd_ = -1;
  uint16_t port_ = 0;
};

// A loopback port whose accept queue is full: a connection to it is never completed (the
// kernel drops the SYNs), as with a host behind a firewall that drops packets.
class UnansweredPort {
 public:
  UnansweredPort();
  ~UnansweredPort();
  UnansweredPort(const UnansweredPort&) = delete;
  UnansweredPort& operator=(const UnansweredPort&) = delete;
  std::string portText() const { return std::to_string(port_); }

 private:
  int listener_ = -1;
  uint16_t port_ = 0;
  std::vector<int> fillers_;
};

// A secured file's Kerberos sign-in settings with the texts they point to: one password server
// until a test says otherwise, texts in UTF-8 (code page 65001), cross realm on when it has any.
struct TestSigninSettings {
  std::vector<KrbPasswordServer> servers;
  std::vector<KrbCrossRealmServer> crossRealms;
  std::u16string realm;
  std::u16string host;
  std::u16string secret;
  int32_t etype = 18;

  KrbSigninSettings Get() const;
  // The check over contexts of the test's own.
  KrbSigninCheck Check(std::u16string_view user, std::u16string_view password) const;
};

// The fixed realm of the Kerberos fuzz target and its seeds: the keys and the request the replies
// answer. An input's first byte chooses what the rest is read as.
struct KerberosFuzzRealm {
  // kPlain: the rest is decoded with every message template (the plaintexts behind the
  // integrity checks among them).
  enum Mode : uint8_t { kAsReply = 0, kTgsReply = 1, kApRequest = 2, kPlain = 3 };
  static constexpr int32_t kNonce = 0x1234567;
  Bytes userKey = Bytes(32, 0x11);     // aes256: the AS reply part
  Bytes sessionKey = Bytes(32, 0x22);  // aes256: the TGS reply part
  Bytes serviceKey = Bytes(32, 0x33);  // aes256: the ticket of an AP-REQ
  Bytes cname = EncodePrincipalName(1, "alice");
  Bytes tgsName = EncodePrincipalName(2, "krbtgt", "FUZZ.TEST");
  Bytes serviceName = EncodePrincipalName(1, "host", "svc");
  std::string realm = "FUZZ.TEST";

  KrbKdcExpectation Expectation(Mode mode) const;
  // Valid replies and AP-REQs of this realm (and a few KRB-ERRORs), each behind its mode byte.
  std::vector<Bytes> Seeds(KrbContext& scratch) const;
};

}  // namespace ost::test
