// The AS and TGS exchanges against a scripted KDC on loopback: pre-authentication, retries, the
// checks of a reply against its request, hostile replies and the transport's bounds. What the
// real KDC does is in the kdc/ tests.
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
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
  // A KDC's error; PREAUTH_REQUIRED carries the METHOD-DATA of a KDC that takes an encrypted
  // timestamp and holds alice's aes256 key with the default salt, unless `edata` says otherwise.
  FakeKdcAnswer Error(int32_t code, std::optional<Bytes> edata = std::nullopt) {
    if (!edata && code == 25) edata = test::MakeMethodData(true, {{18, std::nullopt, std::nullopt}});
    return {Framed(
        test::MakeKrbError(code, kRealm, test::EncodePrincipalName(2, "krbtgt", kRealm), edata.value_or(Bytes{})))};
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
  // As the password check does it: the key of the default salt, and the password for deriving
  // it again from what the KDC names.
  int InitialWithPassword(const std::string& password, KrbCredential*& credential, int32_t etype = 18) {
    const std::string salt = std::string(kRealm) + "alice";
    const Bytes key = KeyOf(etype, password, salt, 4096);
    const KrbClientSecret secret{KrbView(password.data(), password.size()), KrbView(salt.data(), salt.size())};
    credential = KrbAcquireCredential(*context);
    return KrbGetInitialTicket(*context, user.principal, 300, etype, KrbView(key.data(), key.size()), *credential,
                               &secret);
  }
  static Bytes KeyOf(int32_t etype, const std::string& password, const std::string& salt, uint32_t iterations) {
    auto scratch = std::make_unique<KrbContext>();
    uint8_t key[32];
    KrbData k = KrbBuffer(key, sizeof key);
    EXPECT_EQ(KrbStringToKeyAesIterations(*scratch, etype, KrbView(password.data(), password.size()),
                                          KrbView(salt.data(), salt.size()), iterations, k),
              kKrbOk);
    return Bytes(key, key + k.length);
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

// The timestamp of a request, decrypted with `key`: its seconds, or 0 when it does not decrypt.
int64_t TimestampOf(KrbContext& scratch, const test::SeenRequest& seen, const Bytes& key, int32_t etype = 18) {
  if (seen.padataType != kKrbPadataEncTimestamp) return 0;
  KrbEncryptedDataRecord ed{};
  Asn1Reader r = Asn1ReaderOver(seen.padataValue.data(), seen.padataValue.size());
  KrbData plain;
  if (Asn1Decode(kAsn1EncryptedData, &ed, r) != kKrbOk ||
      KrbDecrypt(scratch, etype, KrbView(key.data(), key.size()), 1, ed.cipher, plain) != kKrbOk)
    return 0;
  KrbPaEncTsEncRecord ts{};
  Asn1Reader tr = Asn1ReaderOver(plain.data, plain.length);
  return Asn1Decode(kAsn1PaEncTsEnc, &ts, tr) == kKrbOk ? ts.patimestamp : 0;
}

// The key comes from the salt and iteration count the KDC names for the etype (the first entry
// of it), not from the default salt: the timestamp of the second request decrypts with it and
// the reply made with it is read.
TEST(KdcProtocol, PreauthenticationUsesTheKdcsSaltAndIterationCount) {
  using test::EtypeInfo2Spec;
  const std::string defaultSalt = std::string(kRealm) + "alice";
  struct Case {
    const char* what;
    std::vector<EtypeInfo2Spec> entries;
    std::string salt;
    uint32_t iterations;
  };
  const Case cases[] = {
      {"another salt", {{18, std::string("OTHER.REALMalice"), std::nullopt}}, "OTHER.REALMalice", 4096},
      {"the names only", {{18, std::string("alice"), test::IterationParams(4096)}}, "alice", 4096},
      {"an empty salt", {{18, std::string(), std::nullopt}}, "", 4096},
      {"another count", {{18, std::nullopt, test::IterationParams(1000)}}, defaultSalt, 1000},
      {"the longest salt", {{18, std::string(1024, 's'), std::nullopt}}, std::string(1024, 's'), 4096},
      {"after another etype's entry",
       {{17, std::string("not-this"), std::nullopt},
        {18, std::string("this"), std::nullopt},
        {18, std::string("nor-this"), std::nullopt}},
       "this",
       4096},
  };
  for (const Case& c : cases) {
    ScriptedRealm realm;
    realm.userKey = Client::KeyOf(18, "alice-pw", c.salt, c.iterations);
    FakeKdc kdc([&](const Bytes& request, int) {
      const test::SeenRequest seen = test::ReadAsReq(request);
      if (seen.padataType == 0) return realm.Error(25, test::MakeMethodData(true, c.entries));
      if (TimestampOf(*realm.scratch, seen, realm.userKey) == 0) return realm.Error(24);
      return realm.Answer(realm.AsReplyFor(request));
    });
    Client client(kdc.portText());
    KrbCredential* tgt;
    EXPECT_EQ(client.InitialWithPassword("alice-pw", tgt), kKrbOk) << c.what;
    EXPECT_EQ(kdc.requests(), 2) << c.what;
  }
}

// A short-form DER element.
Bytes Der(uint8_t tag, const Bytes& content) {
  Bytes out{tag, static_cast<uint8_t>(content.size())};
  out.insert(out.end(), content.begin(), content.end());
  return out;
}

// A METHOD-DATA whose ETYPE-INFO2 entry holds its salt as an OCTET STRING.
Bytes SaltAsOctets() {
  auto join = [](Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  const Bytes entry = Der(0x30, join(Der(0xA0, Der(0x02, {18})), Der(0xA1, Der(0x04, {'s', 'a', 'l', 't'}))));
  const Bytes info = Der(0x30, join(Der(0xA1, Der(0x02, {19})), Der(0xA2, Der(0x04, Der(0x30, entry)))));
  const Bytes timestamp = Der(0x30, join(Der(0xA1, Der(0x02, {2})), Der(0xA2, Der(0x04, {}))));
  return Der(0x30, join(timestamp, info));
}

// Where the KDC offers no key the client may use (no encrypted timestamp, no ETYPE-INFO2 entry
// for the etype), nothing more is sent: the exchange ends as the KDC's "etype not supported"
// would. Entries beyond the bounds, and bytes that are not DER, are refused as malformed.
TEST(KdcProtocol, PreauthenticationWithoutAKeyOfOursOrOutOfBoundsSendsNothingMore) {
  using test::EtypeInfo2Spec;
  const EtypeInfo2Spec aes256{18, std::nullopt, std::nullopt};
  struct Case {
    const char* what;
    Bytes edata;
    int code;
  };
  const Case cases[] = {
      {"only an aes128 key", test::MakeMethodData(true, {{17, std::nullopt, std::nullopt}}), kKrbErrEtypeNoSupport},
      {"no encrypted timestamp", test::MakeMethodData(false, {aes256}), kKrbErrEtypeNoSupport},
      {"no ETYPE-INFO2", test::MakeMethodData(true, {}), kKrbErrEtypeNoSupport},
      {"no METHOD-DATA", {}, kKrbErrEtypeNoSupport},
      {"a salt of 1,025 bytes", test::MakeMethodData(true, {{18, std::string(1025, 's'), std::nullopt}}),
       kKrbBadEtypeInfo},
      {"a count of 2^24 + 1", test::MakeMethodData(true, {{18, std::nullopt, test::IterationParams((1u << 24) + 1)}}),
       kKrbBadEtypeInfo},
      {"a count of 0 (2^32)", test::MakeMethodData(true, {{18, std::nullopt, test::IterationParams(0)}}),
       kKrbBadEtypeInfo},
      {"parameters of 3 bytes", test::MakeMethodData(true, {{18, std::nullopt, Bytes{0, 16, 0}}}), kKrbBadEtypeInfo},
      {"not DER", {0x30, 0x05, 0x01}, kAsn1ContentBeyondInput},
      {"a salt that is no string", SaltAsOctets(), kAsn1MissingElement},
  };
  ScriptedRealm realm;
  for (const Case& c : cases) {
    FakeKdc kdc([&](const Bytes&, int) { return realm.Error(25, c.edata); });
    Client client(kdc.portText());
    KrbCredential* tgt;
    EXPECT_EQ(client.InitialWithPassword("alice-pw", tgt), c.code) << c.what;
    EXPECT_EQ(kdc.requests(), 1) << c.what;
    EXPECT_EQ(client.context->preauthRequired, 0) << c.what;
  }
  // RC4 keys take no salt: an entry for etype 23 is all the client needs.
  FakeKdc rc4([&](const Bytes&, int index) {
    return index == 0 ? realm.Error(25, test::MakeMethodData(true, {{23, std::string("x"), Bytes{1}}}))
                      : realm.Error(6);
  });
  Client client(rc4.portText());
  KrbCredential* tgt = KrbAcquireCredential(*client.context);
  const Bytes key(16, 0x42);
  EXPECT_EQ(KrbGetInitialTicket(*client.context, client.user.principal, 300, 23, KrbView(key.data(), 16), *tgt),
            kKrbErrClientUnknown);
  EXPECT_EQ(rc4.requests(), 2);
}

// A user without pre-authentication learns the salt from the AS-REP's own padata: a reply that
// does not decrypt with the default salt's key is read with the key of the salt named there;
// when the reply names the default salt, or none, a wrong password stays a wrong password.
TEST(KdcProtocol, AnAsReplyIsReadWithTheSaltItNames) {
  using test::EtypeInfo2Spec;
  struct Case {
    const char* what;
    std::string password;
    std::vector<EtypeInfo2Spec> named;
    int code;
  };
  const Case cases[] = {
      {"the right password", "alice-pw", {{18, std::string("alice"), std::nullopt}}, kKrbOk},
      {"a wrong one", "wrong", {{18, std::string("alice"), std::nullopt}}, kKrbErrIntegrity},
      {"the default salt named", "alice-pw", {{18, std::nullopt, std::nullopt}}, kKrbErrIntegrity},
      {"no entry of ours", "alice-pw", {{17, std::string("alice"), std::nullopt}}, kKrbErrIntegrity},
      {"a count beyond the bound",
       "alice-pw",
       {{18, std::string("alice"), test::IterationParams(1u << 25)}},
       kKrbBadEtypeInfo},
  };
  for (const Case& c : cases) {
    ScriptedRealm realm;
    realm.userKey = Client::KeyOf(18, "alice-pw", "alice", 4096);
    FakeKdc kdc([&](const Bytes& request, int) {
      test::KdcReplySpec spec = realm.AsReplyFor(request);
      spec.padata = test::MakeMethodData(false, c.named);
      return realm.Answer(spec);
    });
    Client client(kdc.portText());
    KrbCredential* tgt;
    EXPECT_EQ(client.InitialWithPassword(c.password, tgt), c.code) << c.what;
    EXPECT_EQ(kdc.requests(), 1) << c.what;
  }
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
