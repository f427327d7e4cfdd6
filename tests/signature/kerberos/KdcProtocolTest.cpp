// The AS and TGS exchanges against a scripted KDC on loopback: pre-authentication, retries, the
// checks of a reply against its request, hostile replies and the transport's bounds. What the
// real KDC does is in the kdc/ tests.
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "signature/kerberos/Enctypes.h"
#include "signature/kerberos/KrbCodes.h"
#include "signature/kerberos/KrbContext.h"
#include "signature/kerberos/KrbMessages.h"
#include "tests/support/Hex.h"
#include "tests/support/KdcFixtures.h"
#include "tests/support/ToolRun.h"

namespace ost {
namespace {

using test::Bytes;
using test::FakeKdc;
using test::FakeKdcAnswer;
using test::Framed;

constexpr char kRealm[] = "TEST.REALM";

// A realm the scripted KDC answers for: alice's key, the ticket-granting ticket's session key,
// the service's key.
struct ScriptedRealm {
  std::unique_ptr<KrbContext> scratch = std::make_unique<KrbContext>();
  Bytes userKey = test::RandomBytes(32, 100);
  Bytes tgsKey = test::RandomBytes(32, 101);
  Bytes sessionKey = test::RandomBytes(32, 102);
  Bytes serviceKey = test::RandomBytes(32, 103);
  int64_t now = std::time(nullptr);

  test::KdcReplySpec AsReplyFor(const Bytes& request) {
    const test::SeenRequest seen = test::ReadAsReq(request);
    test::TicketSpec t;
    t.realm = kRealm;
    t.sname = seen.sname;
    t.serviceKey = tgsKey;
    t.sessionKey = sessionKey;
    t.crealm = kRealm;
    t.cname = seen.cname;
    t.authtime = now;
    t.endtime = now + 300;
    test::KdcReplySpec r;
    r.as = true;
    r.crealm = kRealm;
    r.cname = seen.cname;
    r.ticket = test::MakeTicket(*scratch, t);
    r.replyKey = userKey;
    r.sessionKey = sessionKey;
    r.nonce = seen.nonce;
    r.flags = kKrbFlagInitial;
    r.authtime = now;
    r.endtime = now + 300;
    r.srealm = kRealm;
    r.sname = seen.sname;
    return r;
  }

  test::KdcReplySpec TgsReplyFor(const Bytes& request) {
    const test::SeenRequest seen = test::ReadTgsReq(request);
    test::TicketSpec t;
    t.realm = seen.realm;
    t.sname = seen.sname;
    t.serviceKey = serviceKey;
    t.sessionKeyType = 17;
    t.sessionKey = test::RandomBytes(16, 104);
    t.crealm = kRealm;
    t.cname = test::EncodePrincipalName(1, "alice");
    t.authtime = now;
    t.endtime = now + 300;
    test::KdcReplySpec r;
    r.as = false;
    r.crealm = kRealm;
    r.cname = t.cname;
    r.ticket = test::MakeTicket(*scratch, t);
    r.replyKey = sessionKey;
    r.sessionKeyType = 17;
    r.sessionKey = t.sessionKey;
    r.nonce = seen.nonce;
    r.authtime = now;
    r.endtime = now + 300;
    r.srealm = seen.realm;
    r.sname = seen.sname;
    return r;
  }

  FakeKdcAnswer Answer(const test::KdcReplySpec& spec) { return {Framed(test::MakeKdcReply(*scratch, spec))}; }
  FakeKdcAnswer Error(int32_t code) {
    return {Framed(test::MakeKrbError(code, kRealm, test::EncodePrincipalName(2, "krbtgt", kRealm)))};
  }
};

struct Client {
  std::unique_ptr<KrbContext> context = std::make_unique<KrbContext>();
  KrbPrincipalBuffer user, service;
  std::string userText = std::string("alice@") + kRealm;
  std::string serviceText = std::string("host/svc@") + kRealm;

  explicit Client(const std::string& port, const char* host = "127.0.0.1") {
    KrbInitContext(*context);
    EXPECT_EQ(KrbSetKdc(*context, host, port.c_str()), kKrbOk);
    EXPECT_EQ(KrbParsePrincipal(1, userText.data(), userText.size(), user.principal), kKrbOk);
    EXPECT_EQ(KrbParsePrincipal(1, serviceText.data(), serviceText.size(), service.principal), kKrbOk);
  }
  int Initial(const Bytes& key, KrbCredential*& credential) {
    credential = KrbAcquireCredential(*context);
    return KrbGetInitialTicket(*context, user.principal, 300, 18, KrbView(key.data(), key.size()), *credential);
  }
};

// openssl reads the message as DER.
bool ParsesAsDer(const Bytes& message) {
  test::TempDir dir;
  const std::string path = (dir.path() / "m.der").string();
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(message.data()), message.size());
  return test::RunCommand("openssl asn1parse -inform DER -in " + test::ShellQuote(path) + " >/dev/null 2>&1").status ==
         0;
}

TEST(KdcProtocol, PreauthenticationTakesTwoRequestsAfterEachInit) {
  ScriptedRealm realm;
  realm.now += 1000;  // the KDC's clock runs 1000 s ahead
  int64_t seenTimestamp = 0;
  FakeKdc kdc([&](const Bytes& request, int) {
    const test::SeenRequest seen = test::ReadAsReq(request);
    if (seen.padataType != kKrbPadataEncTimestamp) return realm.Error(25);
    // The timestamp decrypts with the user's key under key usage 1.
    KrbEncryptedDataRecord ed{};
    Asn1Reader r = Asn1ReaderOver(seen.padataValue.data(), seen.padataValue.size());
    KrbData plain;
    if (Asn1Decode(kAsn1EncryptedData, &ed, r) != kKrbOk ||
        KrbDecrypt(*realm.scratch, 18, KrbView(realm.userKey.data(), 32), 1, ed.cipher, plain) != kKrbOk)
      return realm.Error(24);
    KrbPaEncTsEncRecord ts{};
    Asn1Reader tr = Asn1ReaderOver(plain.data, plain.length);
    if (Asn1Decode(kAsn1PaEncTsEnc, &ts, tr) != kKrbOk) return realm.Error(24);
    seenTimestamp = ts.patimestamp;
    return realm.Answer(realm.AsReplyFor(request));
  });
  Client client(kdc.portText());
  KrbCredential* tgt;
  ASSERT_EQ(client.Initial(realm.userKey, tgt), kKrbOk);
  EXPECT_EQ(kdc.requests(), 2);
  EXPECT_EQ(test::ReadAsReq(kdc.received()[0]).padataType, 0);
  EXPECT_NEAR(static_cast<double>(seenTimestamp), static_cast<double>(std::time(nullptr)), 60);
  EXPECT_NEAR(static_cast<double>(client.context->timeOffset), 1000, 60);
  EXPECT_GT(tgt->ticket.length, 0);
  EXPECT_EQ(tgt->sessionKeyType, 18);
  for (const Bytes& request : kdc.received()) EXPECT_TRUE(ParsesAsDer(request));

  // The flag stays for the context: the next exchange pre-authenticates at once...
  KrbReleaseCredential(*client.context, tgt);
  ASSERT_EQ(client.Initial(realm.userKey, tgt), kKrbOk);
  EXPECT_EQ(kdc.requests(), 3);
  // ...until the context is initialised again.
  KrbInitContext(*client.context);
  ASSERT_EQ(client.Initial(realm.userKey, tgt), kKrbOk);
  EXPECT_EQ(kdc.requests(), 5);
}

TEST(KdcProtocol, RetriesStopAtTheThirdReply) {
  ScriptedRealm realm;
  for (int32_t code : {25, 52}) {
    FakeKdc kdc([&](const Bytes&, int) { return realm.Error(code); });
    Client client(kdc.portText());
    KrbCredential* tgt;
    EXPECT_EQ(client.Initial(realm.userKey, tgt), kKrbTooManyRetries) << code;
    EXPECT_EQ(kdc.requests(), 3) << code;
  }
  // RESPONSE_TOO_BIG asks for the same request again: no pre-authentication is added.
  FakeKdc kdc([&](const Bytes& request, int index) {
    return index == 0 ? realm.Error(52) : realm.Answer(realm.AsReplyFor(request));
  });
  Client client(kdc.portText());
  KrbCredential* tgt;
  EXPECT_EQ(client.Initial(realm.userKey, tgt), kKrbOk);
  ASSERT_EQ(kdc.requests(), 2);
  EXPECT_EQ(test::ReadAsReq(kdc.received()[1]).padataType, 0);
}

TEST(KdcProtocol, RepliesAreCheckedAgainstTheirRequest) {
  struct Case {
    const char* what;
    std::function<void(test::KdcReplySpec&, ScriptedRealm&)> change;
    int code;
  };
  const Case cases[] = {
      {"as it should be", [](auto&, auto&) {}, kKrbOk},
      {"another client of the same length", [](auto& s, auto&) { s.cname = test::EncodePrincipalName(1, "alicx"); },
       kKrbClientNameMismatch},
      {"another client", [](auto& s, auto&) { s.cname = test::EncodePrincipalName(1, "bob"); }, kKrbClientNameLength},
      {"another nonce", [](auto& s, auto&) { s.nonce ^= 1; }, kKrbNonceMismatch},
      {"the server's name type only", [](auto& s, auto&) { s.sname = test::EncodePrincipalName(1, "krbtgt", kRealm); },
       kKrbOk},
      {"another server", [](auto& s, auto&) { s.sname = test::EncodePrincipalName(2, "krbtgx", kRealm); },
       kKrbServerNameMismatch},
      {"another server length", [](auto& s, auto&) { s.sname = test::EncodePrincipalName(2, "kt", kRealm); },
       kKrbServerNameLength},
      {"another realm", [](auto& s, auto&) { s.srealm = "TEST.REALX"; }, kKrbServerRealmMismatch},
      {"another realm length", [](auto& s, auto&) { s.srealm = "T.REALM"; }, kKrbServerRealmLength},
      {"no initial flag", [](auto& s, auto&) { s.flags = 0; }, kKrbNotInitial},
      {"another key", [](auto& s, auto&) { s.replyKey = test::RandomBytes(32, 9); }, kKrbErrIntegrity},
      {"the TGS part's tag", [](auto& s, auto&) { s.partTag = kKrbTagEncTgsRepPart; }, kKrbOk},
  };
  ScriptedRealm realm;
  for (const Case& c : cases) {
    FakeKdc kdc([&](const Bytes& request, int) {
      test::KdcReplySpec spec = realm.AsReplyFor(request);
      c.change(spec, realm);
      return realm.Answer(spec);
    });
    Client client(kdc.portText());
    KrbCredential* tgt;
    EXPECT_EQ(client.Initial(realm.userKey, tgt), c.code) << c.what;
    // A refused reply stores nothing.
    if (c.code != kKrbOk) {
      EXPECT_EQ(tgt->ticket.length, 0) << c.what;
    }
  }
}

TEST(KdcProtocol, KdcErrorsAndMalformedReplies) {
  ScriptedRealm realm;
  const std::pair<FakeKdcAnswer, int> cases[] = {
      {realm.Error(6), kKrbErrClientUnknown},
      {realm.Error(24), kKrbErrPreauthFailed},
      {realm.Error(0), kKrbBadErrorNumber},      // would read as success
      {realm.Error(34553), kKrbBadErrorNumber},  // would read as one of the client's codes
      {{Framed({0x7E, 0x03, 0x30, 0x01, 0x00})}, kAsn1MissingElement},
      {{Framed({0x6B, 0x00})}, kAsn1BadOuterLength},
      {{Framed({})}, kAsn1MissingElement},
  };
  for (const auto& entry : cases) {
    const FakeKdcAnswer& answer = entry.first;
    const int code = entry.second;
    FakeKdc kdc([&](const Bytes&, int) { return answer; });
    Client client(kdc.portText());
    KrbCredential* tgt;
    EXPECT_EQ(client.Initial(realm.userKey, tgt), code);
  }
}

TEST(KdcProtocol, AShortEncryptedPartIsRefusedBeforeDecryption) {
  ScriptedRealm realm;
  FakeKdc kdc([&](const Bytes& request, int) {
    test::KdcReplySpec spec = realm.AsReplyFor(request);
    KrbKdcRepRecord rep{};
    const Bytes good = test::MakeKdcReply(*realm.scratch, spec);
    Asn1Reader r = Asn1ReaderOver(good.data(), good.size());
    Asn1Decode(kAsn1AsRep, &rep, r);
    const Bytes shortCipher(20, 0x11);
    rep.encPart.cipher = KrbView(shortCipher.data(), shortCipher.size());
    static uint8_t area[kKrbMessageSize];
    Asn1Writer w = Asn1WriterOver(area, sizeof area);
    Asn1Encode(kAsn1AsRep, &rep, w);
    const KrbData d = Asn1Written(w);
    return FakeKdcAnswer{Framed(Bytes(d.data, d.data + d.length))};
  });
  Client client(kdc.portText());
  KrbCredential* tgt;
  EXPECT_EQ(client.Initial(realm.userKey, tgt), kKrbCiphertextMalformed);
}

TEST(KdcProtocol, TransportFailures) {
  ScriptedRealm realm;
  // A length of 65,536 is refused at once, with the body never read (the peer sends none and
  // keeps the connection open).
  {
    FakeKdc kdc([](const Bytes&, int) { return FakeKdcAnswer{{0x00, 0x01, 0x00, 0x00}, true}; });
    Client client(kdc.portText());
    KrbCredential* tgt;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(client.Initial(realm.userKey, tgt), kKrbReplyTooLong);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(8));
  }
  // Cut short, closed without an answer.
  for (const Bytes& answer :
       {Bytes{0x00, 0x00, 0x00, 0x64, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, Bytes{0x00, 0x00}, Bytes{}}) {
    FakeKdc kdc([&](const Bytes&, int) { return FakeKdcAnswer{answer}; });
    Client client(kdc.portText());
    KrbCredential* tgt;
    EXPECT_EQ(client.Initial(realm.userKey, tgt), kKrbReceiveFailed) << answer.size();
  }
  test::RefusingPort refusing;
  const std::pair<Client*, int> clients[] = {
      {new Client(refusing.portText()), kKrbConnectFailed},
      {new Client("88", "no-such-host.invalid"), kKrbHostNotFound},
      {new Client("8x8"), kKrbConnectFailed},
      {new Client(""), kKrbConnectFailed},
  };
  for (const auto& [client, code] : clients) {
    KrbCredential* tgt;
    EXPECT_EQ(client->Initial(realm.userKey, tgt), code) << client->context->kdcHost << ":" << client->context->kdcPort;
    delete client;
  }
}

// A KDC that never answers, and one whose connection never completes, fail after the 12 s
// bound (the two run side by side).
TEST(KdcProtocol, SilentAndUnreachableKdcsFailAfterTheTimeOut) {
  ScriptedRealm realm;
  FakeKdc silent([](const Bytes&, int) { return FakeKdcAnswer{{}, true}; });
  test::UnansweredPort dropped;
  int silentResult = 0, droppedResult = 0;
  std::chrono::steady_clock::duration silentTime{}, droppedTime{};
  auto run = [&](std::string port, int& result, std::chrono::steady_clock::duration& took) {
    Client client(port);
    KrbCredential* tgt;
    const auto start = std::chrono::steady_clock::now();
    result = client.Initial(realm.userKey, tgt);
    took = std::chrono::steady_clock::now() - start;
  };
  std::thread a(run, silent.portText(), std::ref(silentResult), std::ref(silentTime));
  std::thread b(run, dropped.portText(), std::ref(droppedResult), std::ref(droppedTime));
  a.join();
  b.join();
  EXPECT_EQ(silentResult, kKrbReceiveFailed);
  EXPECT_EQ(droppedResult, kKrbConnectFailed);
  for (auto took : {silentTime, droppedTime}) {
    EXPECT_GE(took, std::chrono::seconds(11));
    EXPECT_LT(took, std::chrono::seconds(40));
  }
}

// A KDC that trickles its reply a byte a second never lets one read wait long; the exchange with
// it still ends at the one 12 s deadline for everything said to it (connecting, sending,
// receiving), and the next KDC set gets a deadline of its own.
TEST(KdcProtocol, ATricklingKdcIsLeftAtTheDeadline) {
  ScriptedRealm realm;
  FakeKdc trickling([&](const Bytes&, int) {
    FakeKdcAnswer answer = realm.Error(25);
    answer.trickleMs = 1000;
    return answer;
  });
  FakeKdc prompt([&](const Bytes& request, int) { return realm.Answer(realm.AsReplyFor(request)); });
  Client client(trickling.portText());
  KrbCredential* tgt;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(client.Initial(realm.userKey, tgt), kKrbReceiveFailed);
  const auto took = std::chrono::steady_clock::now() - start;
  EXPECT_GE(took, std::chrono::milliseconds(11500));
  EXPECT_LT(took, std::chrono::milliseconds(13500));
  ASSERT_EQ(KrbSetKdc(*client.context, "127.0.0.1", prompt.portText().c_str()), kKrbOk);
  KrbReleaseCredential(*client.context, tgt);
  EXPECT_EQ(client.Initial(realm.userKey, tgt), kKrbOk);
}

TEST(KdcProtocol, ServiceTicketsPlainAndAcrossRealms) {
  ScriptedRealm realm;
  FakeKdc kdc([&](const Bytes& request, int) {
    if (!request.empty() && request[0] == Asn1Application(10)) return realm.Answer(realm.AsReplyFor(request));
    test::KdcReplySpec spec = realm.TgsReplyFor(request);
    spec.sname[4] = spec.sname[4] == 1 ? 3 : spec.sname[4];  // another name type: accepted
    return realm.Answer(spec);
  });
  for (bool cross : {false, true}) {
    Client client(kdc.portText());
    KrbCredential* tgt;
    ASSERT_EQ(client.Initial(realm.userKey, tgt), kKrbOk);
    KrbCredential* ticket = KrbAcquireCredential(*client.context);
    ASSERT_EQ(KrbGetServiceTicket(*client.context, client.user.principal, client.service.principal, 300, 18, *tgt,
                                  *ticket, cross),
              kKrbOk)
        << cross;
    EXPECT_EQ(ticket->sessionKeyType, 17);
    const Bytes request = kdc.received().back();
    EXPECT_TRUE(ParsesAsDer(request));
    KrbTgsReqRecord tgs{};
    Asn1Reader r = Asn1ReaderOver(request.data(), request.size());
    ASSERT_EQ(Asn1Decode(kAsn1TgsReq, &tgs, r), kKrbOk);
    EXPECT_EQ(tgs.padataType, kKrbPadataTgsReq);
    EXPECT_TRUE(ParsesAsDer(Bytes(tgs.padataValue.data, tgs.padataValue.data + tgs.padataValue.length)));
    KrbReqBodyRecord body{};
    Asn1Reader b = Asn1ReaderOver(tgs.body.data, tgs.body.length);
    ASSERT_EQ(Asn1Decode(cross ? kAsn1ReqBodyCross : kAsn1ReqBody, &body, b), kKrbOk);
    EXPECT_EQ(body.kdcOptions, cross ? kKrbOptionsForwardableRenewable : 0u);
    EXPECT_EQ(body.cname.length == 0, cross);
    if (cross) {
      EXPECT_EQ(body.etypes[0], 18);
      EXPECT_EQ(body.etypes[1], 23);
      EXPECT_EQ(body.etypes[2], 17);
      EXPECT_EQ(test::ToHex(body.sname.data, body.sname.length),
                test::ToHex(test::EncodePrincipalName(2, "krbtgt", kRealm)));
    }
  }
  // The AP-REQ of a service ticket is DER too.
  Client client(kdc.portText());
  KrbCredential* tgt;
  ASSERT_EQ(client.Initial(realm.userKey, tgt), kKrbOk);
  const uint8_t* ap;
  uint16_t length;
  ASSERT_EQ(KrbMakeApRequest(*client.context, *tgt, kKrbApMutualRequired, 0, nullptr, &ap, &length, nullptr, false),
            kKrbOk);
  EXPECT_TRUE(ParsesAsDer(Bytes(ap, ap + length)));
}

TEST(KdcProtocol, ASessionKeyTypeWithoutChecksumEndsTheTgsExchange) {
  ScriptedRealm realm;
  FakeKdc kdc([&](const Bytes& request, int) { return realm.Answer(realm.AsReplyFor(request)); });
  Client client(kdc.portText());
  KrbCredential* tgt;
  ASSERT_EQ(client.Initial(realm.userKey, tgt), kKrbOk);
  tgt->sessionKeyType = 1;
  KrbCredential* ticket = KrbAcquireCredential(*client.context);
  EXPECT_EQ(KrbGetServiceTicket(*client.context, client.user.principal, client.service.principal, 300, 18, *tgt,
                                *ticket, false),
            kKrbErrInappropriateChecksum);
  EXPECT_EQ(kdc.requests(), 1);
}

}  // namespace
}  // namespace ost
