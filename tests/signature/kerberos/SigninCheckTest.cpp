// The password check over the file's settings without a real KDC: the code mappings, the
// principal texts, texts that do not fit, server failover and the contexts' thread guard.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "signature/kerberos/KrbCodes.h"
#include "signature/kerberos/KrbSignin.h"
#include "tests/support/KdcFixtures.h"

namespace ost {
namespace {

using test::Bytes;
using test::FakeKdc;
using test::FakeKdcAnswer;

TEST(MapKerberosError, Table) {
  // Pairs of error code and result. The result is not simply the code with its sign dropped: -24
  // and -25 both give 24, -6 gives 33 and -31 gives 100. A new code needs its own row here.
  const std::pair<int32_t, int32_t> cases[] = {
      {0, 0},    {-35931, 37}, {-34569, 4}, {-34568, 4}, {-34561, 4},   {-34560, 4},   {-34563, 2},
      {-68, 38}, {-61, 26},    {-60, 26},   {-52, 26},   {-44, 26},     {-43, 100},    {-42, 26},
      {-38, 26}, {-37, 28},    {-36, 26},   {-32, 26},   {-31, 100},    {-30, 100},    {-29, 26},
      {-26, 26}, {-25, 24},    {-24, 24},   {-23, 27},   {-22, 22},     {-21, 21},     {-20, 26},
      {-19, 36}, {-18, 35},    {-17, 23},   {-16, 23},   {-15, 25},     {-14, 25},     {-13, 26},
      {-12, 26}, {-11, 28},    {-10, 28},   {-9, 26},    {-8, 26},      {-7, 34},      {-6, 33},
      {-5, 100}, {-3, 100},    {-2, 22},    {-1, 21},    {-34550, 100}, {-32005, 100}, {-33115, 100},
  };
  for (const auto& [code, result] : cases) EXPECT_EQ(MapKerberosError(code), result) << code;
}

TEST(MapSigninKerberosResult, Table) {
  // Each row is a result, then its sign-in code for the home realm and for a cross realm. Together
  // with the table above, -6 becomes 33 and then -11 at home or -21 in a cross realm.
  const std::tuple<int32_t, int32_t, int32_t> cases[] = {
      {0, 0, 0}, {24, -16, -20}, {31, -10, -19}, {32, -11, -21}, {33, -11, -21}, {4, -11, -21}, {100, -11, -21},
  };
  for (const auto& [result, home, cross] : cases) {
    EXPECT_EQ(MapSigninKerberosResult(result, false), home) << result;
    EXPECT_EQ(MapSigninKerberosResult(result, true), cross) << result;
  }
}

TEST(IsPrincipalText, Table) {
  // Exactly one '@' is required, with at most one '/' before it and none after it. Either side of
  // the '@' may be empty.
  for (const char* good : {"a@R", "host/svc@R", "a@", "@R"}) EXPECT_TRUE(IsPrincipalText(good)) << good;
  for (const char* bad : {"", "aR", "a@b@R", "a/b/c@R", "a@R/x"}) EXPECT_FALSE(IsPrincipalText(bad)) << bad;
}

// Settings over scripted KDCs; the texts are ASCII and fit unless a case changes them.
struct Settings : test::TestSigninSettings {
  Settings() {
    realm = u"test.realm";
    host = u"svc.example";
    secret = u"service-secret";
  }
};

// A scripted KRB-ERROR reply. The code is positive, as the protocol sends it; the client reports
// it negated, so 24 here is -24 there.
FakeKdcAnswer KdcError(int32_t code) {
  return {test::Framed(test::MakeKrbError(code, "TEST.REALM", test::EncodePrincipalName(2, "krbtgt", "TEST.REALM")))};
}

TEST(KrbCheckSigninPassword, TextsThatDoNotFitFailWithoutAnExchange) {
  FakeKdc kdc([](const Bytes&, int) { return KdcError(6); });
  Settings base;
  base.servers = {{kdc.port(), u"127.0.0.1"}};
  struct Case {
    const char* what;
    std::u16string user, password;
    std::u16string realm, host, secret;
  };
  const std::u16string u32(32, u'u'), u33(33, u'u');
  // Each row breaks one limit and keeps the other texts at their base values. Limits count UTF-8
  // bytes: 17 times 'é' is 34 bytes, over the 32 allowed. In the last row the host alone would
  // fit, but "host/", 120 bytes, '@' and the ten-byte realm make 136.
  const Case cases[] = {
      {"user name of 33 bytes", u33, u"pw", base.realm, base.host, base.secret},
      {"password of 33 bytes", u"alice", u33, base.realm, base.host, base.secret},
      {"password of 17 characters, 34 bytes in UTF-8", u"alice", std::u16string(17, u'\u00E9'), base.realm, base.host,
       base.secret},
      {"service secret of 33 bytes", u"alice", u"pw", base.realm, base.host, u33},
      {"realm of 129 bytes", u"alice", u"pw", std::u16string(129, u'r'), base.host, base.secret},
      {"service principal over 128 bytes", u"alice", u"pw", base.realm, std::u16string(120, u'h'), base.secret},
  };
  for (const Case& k : cases) {
    Settings s = base;
    s.realm = k.realm;
    s.host = k.host;
    s.secret = k.secret;
    const KrbSigninCheck r = s.Check(k.user, k.password);
    EXPECT_EQ(r.result, kSigninKerberosFailed) << k.what;
    EXPECT_FALSE(r.countsAsFailure) << k.what;
  }
  // The scripted answer would give kSigninKerberosFailed as well, so only the request count proves
  // that the texts were refused before anything was sent.
  EXPECT_EQ(kdc.requests(), 0);
  // The same texts at their limits reach the KDC.
  Settings s = base;
  s.secret = u32;
  // User name, password and service secret are all exactly 32 bytes here.
  EXPECT_EQ(s.Check(u32, u32).result, kSigninKerberosFailed);
  EXPECT_EQ(kdc.requests(), 1);
}

TEST(KrbCheckSigninPassword, NoPasswordServerMeansNoExchange) {
  Settings s;
  const KrbSigninCheck r = s.Check(u"alice", u"pw");
  EXPECT_EQ(r.result, kSigninKerberosFailed);
  EXPECT_EQ(r.homeResult, kSigninKerberosFailed);
}

TEST(KrbCheckSigninPassword, AnUnreachableServerPassesToTheNextAndOtherAnswersDecide) {
  test::RefusingPort refusing;
  FakeKdc preauthFailed([](const Bytes&, int) { return KdcError(24); });
  FakeKdc neverAsked([](const Bytes&, int) { return KdcError(6); });
  Settings s;
  s.servers = {
      {refusing.port(), u"127.0.0.1"}, {preauthFailed.port(), u"127.0.0.1"}, {neverAsked.port(), u"127.0.0.1"}};
  const KrbSigninCheck r = s.Check(u"alice", u"pw");
  EXPECT_EQ(r.result, kSigninPreauthFailed);
  EXPECT_TRUE(r.countsAsFailure);
  // One request shows that the walk went past the refusing port and that this server's error was
  // taken as an answer, not as a reason to try the next.
  EXPECT_EQ(preauthFailed.requests(), 1);
  EXPECT_EQ(neverAsked.requests(), 0);
  // A host that does not fit the KDC address ends the walk: -11.
  s.servers = {{neverAsked.port(), std::u16string(65, u'h')}, {neverAsked.port(), u"127.0.0.1"}};
  // The second entry is a working server, so its count staying at 0 shows that the walk ended at
  // the bad host instead of skipping it.
  EXPECT_EQ(s.Check(u"alice", u"pw").result, kSigninKerberosFailed);
  EXPECT_EQ(neverAsked.requests(), 0);
}

TEST(KrbCheckSigninPassword, CrossRealmResultsAndCounting) {
  FakeKdc homeUnknown([](const Bytes&, int) { return KdcError(6); });
  FakeKdc crossPreauthFailed([](const Bytes&, int) { return KdcError(24); });
  FakeKdc crossUnknown([](const Bytes&, int) { return KdcError(6); });
  Settings s;
  // The home KDC does not know the user, which is what sends the check on to the cross realms.
  s.servers = {{homeUnknown.port(), u"127.0.0.1"}};
  s.crossRealms = {{crossPreauthFailed.port(), u"127.0.0.1", u"cross.realm"},
                   {crossUnknown.port(), u"127.0.0.1", u"other.realm"}};
  // The last cross realm's answer is the result; a wrong password on the way still counts.
  KrbSigninCheck r = s.Check(u"alice", u"pw");
  EXPECT_EQ(r.homeResult, kSigninKerberosFailed);
  // The first cross realm's 24 alone would give -20; the second one's 6 replaces it with -21.
  // countsAsFailure is not replaced along with it.
  EXPECT_EQ(r.result, kSigninCrossFailed);
  EXPECT_TRUE(r.countsAsFailure);
  // Must stop the test on failure, since the next line reads the first received request.
  ASSERT_EQ(crossPreauthFailed.requests(), 1);
  // The setting is lower case; the realm goes out in upper case.
  EXPECT_EQ(test::ReadAsReq(crossPreauthFailed.received()[0]).realm, "CROSS.REALM");
  // Cross realm off: only the home realm's answer.
  KrbSigninSettings off = s.Get();
  off.crossRealmOn = false;
  // This overload takes its contexts from the caller, so the check does not depend on which thread
  // owns the shared ones.
  auto home = std::make_unique<KrbContext>(), cross = std::make_unique<KrbContext>();
  r = KrbCheckSigninPassword(*home, *cross, off, u"alice", u"pw");
  EXPECT_EQ(r.result, kSigninKerberosFailed);
  // The home realm's unknown user does not count by itself, so the true above came from the cross
  // realm.
  EXPECT_FALSE(r.countsAsFailure);
  EXPECT_EQ(crossPreauthFailed.requests(), 1);
}

TEST(KrbSigninContexts, BelongToTheFirstThreadThatAsks) {
  KrbContext* home = KrbSigninHomeContext();
  ASSERT_NE(home, nullptr);
  EXPECT_EQ(KrbSigninHomeContext(), home);
  EXPECT_NE(KrbSigninCrossRealmContext(), nullptr);
  // Starts as a valid pointer, so a null afterwards can only come from the call in the other
  // thread.
  KrbContext* elsewhere = home;
  KrbSigninCheck result{};
  std::thread other([&] {
    elsewhere = KrbSigninHomeContext();
    Settings s;
    result = KrbCheckSigninPassword(s.Get(), u"alice", u"pw");
  });
  // The thread writes to these locals by reference; they may be read only after the join.
  other.join();
  EXPECT_EQ(elsewhere, nullptr);
  EXPECT_EQ(result.result, kSigninKerberosFailed);
}

}  // namespace
}  // namespace ost
