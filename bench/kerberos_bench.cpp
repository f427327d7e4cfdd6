// The Kerberos password check's two costs: one AES-256 string-to-key (target: at most 50 ms and
// within 2x its floor) and a whole check against a loopback KDC (AS with the pre-authentication
// retry, TGS, local verify; target: at most 300 ms), each beside its floor in the same run.
//
// Floor of the string-to-key: OpenSSL's PBKDF2-HMAC-SHA1 over the same password, salt, 4,096
// iterations and 32 bytes, the least work a correct derivation needs (two SHA-1 compressions an
// iteration from the key's kept HMAC states, in a tuned library); the DK step after it costs
// two AES blocks. The whole check makes three requests to the KDC and two string-to-keys (the
// user's and the host's); its floor is those: three round trips of a bare AS-REQ plus two
// string-to-keys. Our string-to-key runs below OpenSSL's (which pays its EVP layer at every
// iteration), so the bare 16,384 compressions of our SHA-1 stand beside both as the least work.
#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/Sha1.h"
#include "signature/kerberos/Enctypes.h"
#include "signature/kerberos/KrbCodes.h"
#include "signature/kerberos/KrbContext.h"
#include "signature/kerberos/KrbMessages.h"
#include "signature/kerberos/KrbSignin.h"
#include "tests/support/KdcFixtures.h"
#include "tests/support/TestKdc.h"

namespace {

using namespace ost;

const std::string kPassword = "a-users-password";
const std::string kSalt = "EXAMPLE.TESTuser";

void StringToKeyAes256(benchmark::State& state) {
  auto context = std::make_unique<KrbContext>();
  uint8_t key[32];
  for (auto _ : state) {
    KrbData k = KrbBuffer(key, sizeof key);
    if (KrbStringToKeyAes(*context, 18, KrbView(kPassword.data(), kPassword.size()),
                          KrbView(kSalt.data(), kSalt.size()), k) != kKrbOk)
      state.SkipWithError("string-to-key failed");
    benchmark::DoNotOptimize(key);
  }
}
BENCHMARK(StringToKeyAes256)->Unit(benchmark::kMillisecond);

void FloorOpensslPbkdf2(benchmark::State& state) {
  uint8_t key[32];
  for (auto _ : state) {
    PKCS5_PBKDF2_HMAC_SHA1(kPassword.data(), static_cast<int>(kPassword.size()),
                           reinterpret_cast<const unsigned char*>(kSalt.data()), static_cast<int>(kSalt.size()), 4096,
                           32, key);
    benchmark::DoNotOptimize(key);
  }
}
BENCHMARK(FloorOpensslPbkdf2)->Unit(benchmark::kMillisecond);

// 2 blocks x 4,096 iterations x 2 compressions, each from a kept state, nothing else.
void LeastWorkSha1Compressions(benchmark::State& state) {
  uint32_t words[16] = {0x12345678};
  uint32_t chaining[5] = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0};
  for (auto _ : state) {
    for (int i = 0; i < 2 * 4096 * 2; ++i) {
      Sha1CompressWords(chaining, words);
      words[0] = chaining[0];
    }
    benchmark::DoNotOptimize(chaining);
  }
}
BENCHMARK(LeastWorkSha1Compressions)->Unit(benchmark::kMillisecond);

struct Realm {
  test::TestKdc kdc{"BENCH.TEST"};
  bool ready =
      kdc.ok() && kdc.AddPrincipal("alice", "alice-pw") && kdc.AddPrincipal("host/svc.bench.test", "svc-secret");
};
Realm& TheRealm() {
  static Realm realm;
  return realm;
}

void WholeCheckAgainstLoopbackKdc(benchmark::State& state) {
  Realm& realm = TheRealm();
  if (!realm.ready) {
    state.SkipWithError(("no KDC: " + realm.kdc.error()).c_str());
    return;
  }
  auto home = std::make_unique<KrbContext>(), cross = std::make_unique<KrbContext>();
  const std::vector<KrbPasswordServer> servers = {{realm.kdc.port(), u"127.0.0.1"}};
  KrbSigninSettings s;
  s.passwordServers = servers;
  s.realm = u"bench.test";
  s.serviceHost = u"svc.bench.test";
  s.serviceSecret = u"svc-secret";
  s.etype = 18;
  s.codePage = 65001;
  for (auto _ : state)
    if (KrbCheckSigninPassword(*home, *cross, s, u"alice", u"alice-pw").result != kSigninOk)
      state.SkipWithError("check failed");
}
BENCHMARK(WholeCheckAgainstLoopbackKdc)->Unit(benchmark::kMillisecond)->UseRealTime();

// One request and its reply: an AS-REQ without pre-authentication, which the KDC answers with
// PREAUTH_REQUIRED.
void FloorKdcRoundTrip(benchmark::State& state) {
  Realm& realm = TheRealm();
  if (!realm.ready) {
    state.SkipWithError("no KDC");
    return;
  }
  auto context = std::make_unique<KrbContext>();
  KrbInitContext(*context);
  KrbSetKdc(*context, "127.0.0.1", realm.kdc.portText().c_str());
  const test::Bytes cname = test::EncodePrincipalName(1, "alice");
  const test::Bytes sname = test::EncodePrincipalName(2, "krbtgt", "BENCH.TEST");
  KrbAsReqRecord req{};
  req.pvno = kKrbPvno;
  req.msgType = kKrbMsgAsReq;
  req.body.cname = KrbView(cname.data(), cname.size());
  req.body.realm = KrbView("BENCH.TEST", 10);
  req.body.sname = KrbView(sname.data(), sname.size());
  req.body.till = 2000000000;
  req.body.nonce = 7;
  req.body.etypes[0] = 18;
  std::vector<uint8_t> message(kKrbMessageSize);
  Asn1Writer w = Asn1WriterOver(message.data(), message.size());
  Asn1Encode(kAsn1AsReq, &req, w);
  const KrbData encoded = Asn1Written(w);
  for (auto _ : state) {
    uint16_t replyLength;
    // Each round trip is an exchange of its own (the deadline covers one KDC's exchange).
    KrbSetKdc(*context, "127.0.0.1", realm.kdc.portText().c_str());
    if (KrbSendToKdc(*context, encoded.data, encoded.length, &replyLength) != kKrbOk) state.SkipWithError("no reply");
  }
}
BENCHMARK(FloorKdcRoundTrip)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
