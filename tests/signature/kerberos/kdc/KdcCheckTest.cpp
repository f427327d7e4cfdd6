// The client and the password check against real KDCs (MIT krb5kdc): keys, the exchanges for
// each etype and kind of host key, pre-authentication, wrong passwords and unknown users,
// failover, cross realm, a non-ASCII password, and contexts wiped afterwards.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "platform/TextCodec.h"
#include "signature/kerberos/Enctypes.h"
#include "signature/kerberos/KrbCodes.h"
#include "signature/kerberos/KrbContext.h"
#include "signature/kerberos/KrbSignin.h"
#include "tests/support/Hex.h"
#include "tests/support/KdcFixtures.h"
#include "tests/support/TestKdc.h"

namespace ost {
namespace {

const std::string kUmlautPassword = "p\xC3\xA4sschl\xC3\xBCssel";  // "pässchlüssel" in UTF-8

// Two realms for the whole program: HOME.TEST with the users and the service hosts, CROSS.TEST
// with a user of its own, trusted by HOME.TEST through a shared cross-realm krbtgt.
struct Realms {
  test::TestKdc home{"HOME.TEST"};
  test::TestKdc cross{"CROSS.TEST"};
  bool ready = false;

  Realms() {
    if (!home.ok() || !cross.ok()) return;
    ready = home.AddPrincipal("alice", "alice-pw") && home.AddPrincipal("nopre", "nopre-pw", "-requires_preauth") &&
            home.AddPrincipal("umlaut", kUmlautPassword) && home.AddPrincipal("host/svc.home.test", "svc-secret") &&
            home.AddPrincipal("host/open.home.test", "open-secret", "-requires_preauth") &&
            home.AddPrincipal("host/aes128.home.test", "aes128-secret", "-e aes128-cts:normal") &&
            home.AddPrincipal("host/aes256.home.test", "aes256-secret", "-e aes256-cts:normal") &&
            home.AddPrincipal("host/rc4.home.test", "rc4-secret", "-e arcfour-hmac:normal") &&
            cross.AddPrincipal("carol", "carol-pw") && home.AddPrincipal("krbtgt/HOME.TEST@CROSS.TEST", "trust-pw") &&
            cross.AddPrincipal("krbtgt/HOME.TEST@CROSS.TEST", "trust-pw") &&
            // Users of the salts sites give besides the default, one without pre-authentication.
            home.AddPrincipal("normalrealm", "salt-pw", "-e aes256-cts:normal,aes128-cts:normal") &&
            home.AddPrincipal("norealm", "salt-pw", "-e aes256-cts:norealm,aes128-cts:norealm") &&
            home.AddPrincipal("onlyrealm", "salt-pw", "-e aes256-cts:onlyrealm,aes128-cts:onlyrealm") &&
            home.AddPrincipal("special", "salt-pw", "-e aes256-cts:special,aes128-cts:special") &&
            home.AddPrincipal("nopre-norealm", "salt-pw", "-requires_preauth -e aes256-cts:norealm") &&
            // An aes128-only user under a lockout policy of three failures.
            home.AddPolicy("lockout3", "-maxfailure 3 -failurecountinterval 0 -lockoutduration 0") &&
            home.AddPrincipal("aes128only", "aes128-pw", "-policy lockout3 -e aes128-cts:normal");
  }
};

Realms& R() {
  static Realms realms;
  return realms;
}

class Kdc : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(R().home.ok()) << R().home.error();
    ASSERT_TRUE(R().cross.ok()) << R().cross.error();
    ASSERT_TRUE(R().ready);
  }
};

// A password server or cross-realm KDC nobody answers at.
uint16_t ClosedPort() {
  static test::RefusingPort refusing;
  return refusing.port();
}

// The settings of a secured file whose password servers and cross realms are the test KDCs.
struct Signin : test::TestSigninSettings {
  Signin() {
    servers = {{R().home.port(), u"127.0.0.1"}};
    realm = u"home.test";
    host = u"svc.home.test";
    secret = u"svc-secret";
  }
};

std::string OurKey(int32_t etype, const std::string& password, const std::string& salt) {
  auto context = std::make_unique<KrbContext>();
  uint8_t key[32];
  KrbData k = KrbBuffer(key, sizeof key);
  const int rc = etype == kEtypeRc4Hmac ? KrbStringToKeyRc4(Utf8ToUtf16(password), k)
                                        : KrbStringToKeyAes(*context, etype, KrbView(password.data(), password.size()),
                                                            KrbView(salt.data(), salt.size()), k);
  EXPECT_EQ(rc, kKrbOk);
  return test::ToHex(key, k.length);
}

TEST_F(Kdc, KeysEqualTheKdcsForTheSamePasswordAndSalt) {
  for (const auto& [user, password] :
       {std::pair<std::string, std::string>{"alice", "alice-pw"}, {"umlaut", kUmlautPassword}}) {
    const auto keys = R().home.Keys(user);
    ASSERT_EQ(keys.size(), 3u) << user;
    const std::string salt = "HOME.TEST" + user;
    EXPECT_EQ(OurKey(17, password, salt), keys.at("aes128-cts-hmac-sha1-96")) << user;
    EXPECT_EQ(OurKey(18, password, salt), keys.at("aes256-cts-hmac-sha1-96")) << user;
    EXPECT_EQ(OurKey(23, password, salt), keys.at("arcfour-hmac")) << user;
  }
}

// The ticket is encrypted with the host's strongest key whatever the file's etype: the check
// passes for each etype with a host that has only that key and with one that has all.
TEST_F(Kdc, ChecksPassForEveryEtypeAndKindOfHostKey) {
  struct Case {
    int32_t etype;
    const char16_t* host;
    const char16_t* secret;
  };
  const Case cases[] = {{17, u"aes128.home.test", u"aes128-secret"}, {17, u"svc.home.test", u"svc-secret"},
                        {18, u"aes256.home.test", u"aes256-secret"}, {18, u"svc.home.test", u"svc-secret"},
                        {23, u"rc4.home.test", u"rc4-secret"},       {23, u"svc.home.test", u"svc-secret"}};
  for (const Case& c : cases) {
    Signin s;
    s.etype = c.etype;
    s.host = c.host;
    s.secret = c.secret;
    const KrbSigninCheck r = s.Check(u"alice", u"alice-pw");
    EXPECT_EQ(r.result, kSigninOk) << c.etype << " " << Utf16ToUtf8(c.host);
    EXPECT_FALSE(r.countsAsFailure);
    // A wrong service secret fails the local verification, not the exchanges.
    s.secret = u"not-the-secret";
    EXPECT_EQ(s.Check(u"alice", u"alice-pw").result, kSigninKerberosFailed) << c.etype;
  }
}

TEST_F(Kdc, APreauthenticatingPrincipalTakesTwoAsRequests) {
  const int askedBefore = R().home.LogLines("NEEDED_PREAUTH: alice@HOME.TEST");
  const int issuedBefore = R().home.LogLines("ISSUE: authtime");
  auto context = std::make_unique<KrbContext>();
  KrbInitContext(*context);
  ASSERT_EQ(KrbSetKdc(*context, "127.0.0.1", R().home.portText().c_str()), kKrbOk);
  KrbPrincipalBuffer user;
  const std::string text = "alice@HOME.TEST";
  ASSERT_EQ(KrbParsePrincipal(1, text.data(), text.size(), user.principal), kKrbOk);
  uint8_t key[32];
  KrbData k = KrbBuffer(key, sizeof key);
  ASSERT_EQ(KrbStringToKeyAes(*context, 18, KrbView("alice-pw", 8), KrbView("HOME.TESTalice", 14), k), kKrbOk);
  KrbCredential* tgt = KrbAcquireCredential(*context);
  ASSERT_EQ(KrbGetInitialTicket(*context, user.principal, 300, 18, k, *tgt), kKrbOk);
  EXPECT_EQ(context->preauthRequired, 1);
  EXPECT_EQ(R().home.LogLines("NEEDED_PREAUTH: alice@HOME.TEST"), askedBefore + 1);
  EXPECT_EQ(R().home.LogLines("ISSUE: authtime"), issuedBefore + 1);
  EXPECT_TRUE(tgt->flags & kKrbFlagInitial);
  EXPECT_EQ(tgt->sessionKeyType, 18);
  // The time offset is the KDC's clock against ours: the same machine.
  EXPECT_LE(std::abs(context->timeOffset), 2);
}

// A user without pre-authentication signs in only to a host that does not demand it of its
// clients (the KDC refuses tickets to a pre-authenticating host otherwise).
TEST_F(Kdc, WrongPasswordsAndUnknownUsers) {
  struct Case {
    const char16_t* user;
    const char16_t* password;
    int32_t result;
    bool counts;
  };
  const Case cases[] = {
      {u"nopre", u"nopre-pw", kSigninOk, false},
      {u"nopre", u"wrong", kSigninWrongPassword, true},        // the reply does not decrypt: -31
      {u"alice", u"wrong", kSigninPreauthFailed, true},        // the KDC refuses the timestamp: -24
      {u"nobody", u"whatever", kSigninKerberosFailed, false},  // -6
  };
  for (const Case& c : cases) {
    Signin s;
    s.host = u"open.home.test";
    s.secret = u"open-secret";
    const KrbSigninCheck r = s.Check(c.user, c.password);
    EXPECT_EQ(r.result, c.result) << Utf16ToUtf8(c.user);
    EXPECT_EQ(r.countsAsFailure, c.counts) << Utf16ToUtf8(c.user);
  }
  // Seen from the client: the reply for the wrong password fails its integrity check.
  auto context = std::make_unique<KrbContext>();
  KrbInitContext(*context);
  KrbSetKdc(*context, "127.0.0.1", R().home.portText().c_str());
  KrbPrincipalBuffer user;
  const std::string text = "nopre@HOME.TEST";
  KrbParsePrincipal(1, text.data(), text.size(), user.principal);
  uint8_t key[32];
  KrbData k = KrbBuffer(key, sizeof key);
  KrbStringToKeyAes(*context, 18, KrbView("wrong", 5), KrbView("HOME.TESTnopre", 14), k);
  KrbCredential* tgt = KrbAcquireCredential(*context);
  EXPECT_EQ(KrbGetInitialTicket(*context, user.principal, 300, 18, k, *tgt), kKrbErrIntegrity);
}

// The KDC names each user's salt (ETYPE-INFO2 in PREAUTH_REQUIRED, or in the AS-REP of a user
// without pre-authentication): with the right password every salt signs in, in both AES
// etypes; a wrong one still counts.
TEST_F(Kdc, EverySaltOfTheKdcSignsIn) {
  struct Case {
    const char16_t* user;
    const char16_t* host;
    const char16_t* secret;
    int32_t wrong;
  };
  const Case cases[] = {
      {u"normalrealm", u"svc.home.test", u"svc-secret", kSigninPreauthFailed},
      {u"norealm", u"svc.home.test", u"svc-secret", kSigninPreauthFailed},
      {u"onlyrealm", u"svc.home.test", u"svc-secret", kSigninPreauthFailed},
      {u"special", u"svc.home.test", u"svc-secret", kSigninPreauthFailed},
      {u"nopre-norealm", u"open.home.test", u"open-secret", kSigninWrongPassword},
  };
  for (const Case& c : cases) {
    for (int32_t etype : {18, 17}) {
      if (etype == 17 && c.wrong == kSigninWrongPassword) continue;  // that user has an aes256 key only
      Signin s;
      s.etype = etype;
      s.host = c.host;
      s.secret = c.secret;
      KrbSigninCheck r = s.Check(c.user, u"salt-pw");
      EXPECT_EQ(r.result, kSigninOk) << Utf16ToUtf8(c.user) << " " << etype;
      EXPECT_FALSE(r.countsAsFailure) << Utf16ToUtf8(c.user) << " " << etype;
      r = s.Check(c.user, u"salt-pq");
      EXPECT_EQ(r.result, c.wrong) << Utf16ToUtf8(c.user) << " " << etype;
      EXPECT_TRUE(r.countsAsFailure) << Utf16ToUtf8(c.user) << " " << etype;
    }
  }
}

// A user with no key of the file's etype (aes128 only, the file says 18): the KDC's
// PREAUTH_REQUIRED names no key of ours, so no timestamp is sent, nothing counts, and the KDC's
// lockout policy of three failures sees none: three right passwords leave the principal open.
TEST_F(Kdc, AUserWithoutAKeyOfTheFilesEtypeIsNotLockedOut) {
  const auto requests = [] { return R().home.LogLines("aes128only@HOME.TEST for krbtgt"); };
  const int before = requests();
  Signin s;
  s.etype = 18;
  for (int i = 0; i < 3; ++i) {
    const KrbSigninCheck r = s.Check(u"aes128only", u"aes128-pw");
    EXPECT_EQ(r.result, kSigninKerberosFailed) << i;
    EXPECT_FALSE(r.countsAsFailure) << i;
  }
  EXPECT_EQ(requests(), before + 3);
  EXPECT_EQ(R().home.FailedAttempts("aes128only"), 0);
  s.etype = 17;
  EXPECT_EQ(s.Check(u"aes128only", u"aes128-pw").result, kSigninOk);
}

TEST_F(Kdc, WithTheFirstServerUnreachableTheSecondDecides) {
  Signin s;
  s.servers = {{ClosedPort(), u"127.0.0.1"}, {R().home.port(), u"127.0.0.1"}};
  EXPECT_EQ(s.Check(u"alice", u"alice-pw").result, kSigninOk);
  EXPECT_EQ(s.Check(u"alice", u"wrong").result, kSigninPreauthFailed);
}

// A first password server that trickles its reply a byte a second is left at its one 12 s
// deadline and the second server decides: the check takes that deadline, not a bound per read.
TEST_F(Kdc, ATricklingPasswordServerIsLeftAtItsDeadline) {
  test::FakeKdc trickling([](const test::Bytes&, int) {
    test::FakeKdcAnswer answer{
        test::Framed(test::MakeKrbError(25, "HOME.TEST", test::EncodePrincipalName(2, "krbtgt", "HOME.TEST")))};
    answer.trickleMs = 1000;
    return answer;
  });
  Signin s;
  s.servers = {{trickling.port(), u"127.0.0.1"}, {R().home.port(), u"127.0.0.1"}};
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(s.Check(u"alice", u"alice-pw").result, kSigninOk);
  const auto took = std::chrono::steady_clock::now() - start;
  EXPECT_GE(took, std::chrono::milliseconds(11500));
  EXPECT_LT(took, std::chrono::milliseconds(14000));
}

TEST_F(Kdc, CrossRealm) {
  Signin s;
  s.crossRealms = {{R().cross.port(), u"127.0.0.1", u"cross.test"}};
  // carol is unknown at home (-11) and known in the cross realm.
  KrbSigninCheck r = s.Check(u"carol", u"carol-pw");
  EXPECT_EQ(r.homeResult, kSigninKerberosFailed);
  EXPECT_EQ(r.result, kSigninOk);
  r = s.Check(u"carol", u"wrong");
  EXPECT_EQ(r.result, kSigninCrossPreauthFailed);
  EXPECT_TRUE(r.countsAsFailure);
  // A first cross realm that accepts ends the walk; an unknown one after it would say -21.
  s.crossRealms.push_back({ClosedPort(), u"127.0.0.1", u"nowhere.test"});
  EXPECT_EQ(s.Check(u"carol", u"carol-pw").result, kSigninOk);
  s.crossRealms.pop_back();
  // With the first password server unreachable the home KDC is the second...
  s.servers = {{ClosedPort(), u"127.0.0.1"}, {R().home.port(), u"127.0.0.1"}};
  EXPECT_EQ(s.Check(u"carol", u"carol-pw").result, kSigninOk);
  // ...and with a single one it stays that one: here it cannot be reached for the service
  // ticket, and the check fails without reading past the list.
  s.servers = {{ClosedPort(), u"127.0.0.1"}};
  EXPECT_EQ(s.Check(u"carol", u"carol-pw").result, kSigninCrossFailed);
}

TEST_F(Kdc, ANonAsciiPasswordSignsInWithAesAndRc4) {
  for (int32_t etype : {18, 23}) {
    Signin s;
    s.etype = etype;
    EXPECT_EQ(s.Check(u"umlaut", Utf8ToUtf16(kUmlautPassword)).result, kSigninOk) << etype;
    EXPECT_EQ(s.Check(u"umlaut", u"passchlussel").result, kSigninPreauthFailed) << etype;
  }
}

TEST_F(Kdc, TheContextsHoldNothingAfterACheck) {
  Signin s;
  auto home = std::make_unique<KrbContext>(), cross = std::make_unique<KrbContext>();
  ASSERT_EQ(KrbCheckSigninPassword(*home, *cross, s.Get(), u"alice", u"alice-pw").result, kSigninOk);
  for (KrbContext* c : {home.get(), cross.get()}) {
    c->timeOffset = 0;
    const auto* bytes = reinterpret_cast<const uint8_t*>(c);
    size_t nonZero = 0;
    for (size_t i = 0; i < sizeof(KrbContext); ++i) nonZero += bytes[i] != 0;
    EXPECT_EQ(nonZero, 0u);
  }
}

}  // namespace
}  // namespace ost
