// The client's own parts without a KDC: principals, the KDC address, credential slots, and an
// AP-REQ made and verified as the service would, with its time and replay checks.
#include <gtest/gtest.h>

#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "signature/kerberos/Enctypes.h"
#include "signature/kerberos/KrbCodes.h"
#include "signature/kerberos/KrbContext.h"
#include "signature/kerberos/KrbMessages.h"
#include "tests/support/Hex.h"
#include "tests/support/KdcFixtures.h"

namespace ost {
namespace {

using test::Bytes;

// The outcome of one parse, held in strings of its own so that it stays usable after the buffer
// inside Parse is gone. After a failure the strings are empty and nameType is 0, so rc has to be
// looked at first.
struct Parsed {
  int rc;
  std::string first, second, realm;
  int32_t nameType;
};

Parsed Parse(const std::string& text, int32_t nameType = 1) {
  KrbPrincipalBuffer b;
  const int rc = KrbParsePrincipal(nameType, text.data(), text.size(), b.principal);
  const KrbPrincipal& p = b.principal;
  // After a refusal the principal's pointers and lengths are not read.
  if (rc != kKrbOk) return {rc, {}, {}, {}, 0};
  // The parts are given by pointer and length. second may be null for a name of one component, and
  // the empty literal then stands in for it.
  return {rc, std::string(p.first, p.firstLength), std::string(p.second ? p.second : "", p.secondLength),
          std::string(p.realm, p.realmLength), p.nameType};
}

TEST(KrbParsePrincipal, Texts) {
  const Parsed user = Parse("alice@EXAMPLE.TEST");
  EXPECT_EQ(user.rc, kKrbOk);
  EXPECT_EQ(user.first, "alice");
  EXPECT_EQ(user.second, "");
  EXPECT_EQ(user.realm, "EXAMPLE.TEST");
  const Parsed host = Parse("host/svc.example@EXAMPLE.TEST", 3);
  EXPECT_EQ(host.first, "host");
  EXPECT_EQ(host.second, "svc.example");
  EXPECT_EQ(host.nameType, 3);
  // A name type of 7 does not fail the parse; it is stored as 0, whereas the 3 above is kept.
  EXPECT_EQ(Parse("alice@R", 7).nameType, 0);
  // In order: no realm, a second @, a third component, a slash in the realm, an empty name, an
  // empty realm, an empty second component, an empty first component, and nothing at all.
  for (const char* bad : {"alice", "a@b@c", "a/b/c@R", "a@R/x", "@R", "a@", "a/@R", "/b@R", ""})
    EXPECT_EQ(Parse(bad).rc, kKrbBadPrincipal) << bad;
  // The encoded name must stay under 100 bytes (89 characters encode to 100); beyond its 100-byte
  // work area the encoder itself refuses.
  EXPECT_EQ(Parse(std::string(88, 'n') + "@R").rc, kKrbOk);
  // A one-component name costs 11 bytes besides its characters: 5 for the tagged name type and 2
  // each for the [1] tag, the SEQUENCE and the string. So 88 characters give 99 bytes, 89 give 100
  // and 95 give 106.
  EXPECT_EQ(Parse(std::string(89, 'n') + "@R").rc, kKrbPrincipalTooLong);
  EXPECT_EQ(Parse(std::string(95, 'n') + "@R").rc, kAsn1NoRoomForLength);
}

TEST(KrbParsePrincipal, EncodesThePrincipalNameContent) {
  KrbPrincipalBuffer b;
  const std::string text = "host/svc@R";
  ASSERT_EQ(KrbParsePrincipal(2, text.data(), text.size(), b.principal), kKrbOk);
  const KrbData& e = b.principal.encodedName;
  // encodedName holds the content of the PrincipalName without its outer SEQUENCE header, so it
  // begins directly with the [0] element.
  EXPECT_EQ(test::ToHex(e.data, e.length), test::ToHex(test::EncodePrincipalName(2, "host", "svc")));
  // The prefix is also checked as literal bytes: a0 03 is the [0] tag around three bytes, and 02
  // 01 02 is the INTEGER 2 passed as the name type.
  EXPECT_EQ(test::ToHex(e.data, 5), "a003020102");
}

TEST(KrbSetKdc, Limits) {
  auto c = std::make_unique<KrbContext>();
  EXPECT_EQ(KrbSetKdc(*c, std::string(64, 'h').c_str(), "88"), kKrbOk);
  EXPECT_EQ(KrbSetKdc(*c, std::string(65, 'h').c_str(), "88"), kKrbKdcHostTooLong);
  EXPECT_EQ(KrbSetKdc(*c, "kdc", "12345678"), kKrbOk);
  EXPECT_EQ(KrbSetKdc(*c, "kdc", "123456789"), kKrbKdcPortTooLong);
  EXPECT_EQ(KrbSetKdc(*c, nullptr, "88"), kKrbKdcMissing);
  EXPECT_EQ(KrbSetKdc(*c, "kdc", nullptr), kKrbKdcMissing);
  // A refused call leaves the stored address alone: "kdc" and the 8-character port come from the
  // last accepted call, although a longer port and two null arguments followed it.
  EXPECT_STREQ(c->kdcHost, "kdc");
  EXPECT_STREQ(c->kdcPort, "12345678");
}

TEST(KrbCredentialSlots, FourInUseThenNoneAndReleasedOnesComeBackWhenExpired) {
  auto c = std::make_unique<KrbContext>();
  KrbInitContext(*c);
  KrbCredential* slots[4];
  for (auto& s : slots) ASSERT_NE(s = KrbAcquireCredential(*c), nullptr);
  EXPECT_EQ(KrbAcquireCredential(*c), nullptr);
  // A ticket still valid keeps its slot released; one that never got a ticket frees it at once.
  slots[1]->endtime = std::time(nullptr) + 3600;
  KrbReleaseCredential(*c, slots[1]);
  EXPECT_EQ(slots[1]->state, kKrbSlotReleased);
  EXPECT_EQ(KrbAcquireCredential(*c), nullptr);
  KrbReleaseCredential(*c, slots[2]);
  EXPECT_EQ(slots[2]->state, kKrbSlotFree);
  // Slot 2 goes back into use here, so when slot 1 expires below it is the one candidate left for
  // the next call.
  EXPECT_EQ(KrbAcquireCredential(*c), slots[2]);
  slots[1]->endtime = std::time(nullptr) - 1;
  EXPECT_EQ(KrbAcquireCredential(*c), slots[1]);
}

// A service ticket as a KDC would have issued it, and the client's credential for it.
struct ApFixture : ::testing::Test {
  std::unique_ptr<KrbContext> context = std::make_unique<KrbContext>();
  // The key sizes go with the encryption types: 32 bytes for type 18, which the ticket is found to
  // have after verification, and 16 bytes for the session key of type 17.
  Bytes serviceKey = test::RandomBytes(32, 1);
  Bytes sessionKey = test::RandomBytes(16, 2);
  // Read once for the fixture, so the ticket times in a test are offsets from one moment, while
  // the code under test works from the clock and timeOffset.
  int64_t now = std::time(nullptr);

  // GoogleTest builds a new fixture for each test, so slots, AP records and replay entries do not
  // carry over from one to the next.
  void SetUp() override { KrbInitContext(*context); }

  // Builds both sides of one ticket: the part sealed under the service key and the client's slot
  // with the same session key, flags and times. ticketUser puts a different client name into the
  // ticket than into the credential; left empty, both use user. The caller owns the returned slot
  // and has to release it, which MakeAndVerify does.
  KrbCredential* Credential(const std::string& user, int64_t start, int64_t end, uint32_t flags = 0,
                            const std::string& ticketUser = "") {
    test::TicketSpec t;
    t.sname = test::EncodePrincipalName(1, "host", "svc");
    t.serviceKey = serviceKey;
    t.sessionKeyType = 17;
    t.sessionKey = sessionKey;
    t.crealm = "SERVICE.TEST";
    t.cname = test::EncodePrincipalName(1, ticketUser.empty() ? user : ticketUser);
    t.flags = flags;
    t.authtime = now;
    t.starttime = start;
    t.endtime = end;
    const Bytes ticket = test::MakeTicket(*context, t);
    // One of the context's four slots has to be free at this point.
    KrbCredential* c = KrbAcquireCredential(*context);
    const Bytes cname = test::EncodePrincipalName(1, user);
    c->ticket.Set(KrbView(ticket.data(), ticket.size()));
    c->sessionKey.Set(KrbView(sessionKey.data(), sessionKey.size()));
    c->sessionKeyType = 17;
    c->clientRealm.Set(KrbView("SERVICE.TEST", 12));
    c->clientName.Set(KrbView(cname.data(), cname.size()));
    c->flags = flags;
    c->starttime = start;
    c->endtime = end;
    return c;
  }

  // Makes an AP-REQ for the credential and verifies it; both slots are given back.
  int MakeAndVerify(KrbCredential* c, const Bytes& key, Bytes* message = nullptr) {
    const uint8_t* ap = nullptr;
    uint16_t length = 0;
    int rc = KrbMakeApRequest(*context, *c, kKrbApMutualRequired, 0, nullptr, &ap, &length, nullptr, false);
    if (rc == kKrbOk) {
      // The bytes are copied out so that a test can present the same message again after this
      // call.
      if (message) message->assign(ap, ap + length);
      // Verification fills a second slot with what it finds in the ticket, so a run needs two
      // slots at once. If none is left the result is -1, which matches no expected code.
      KrbCredential* work = KrbAcquireCredential(*context);
      KrbApRecord* record = nullptr;
      rc = work ? KrbVerifyApRequest(*context, ap, length, KrbView(key.data(), key.size()), *work, &record) : -1;
      KrbReleaseApRecord(record);
      if (work) work->endtime = 0;  // a released slot whose ticket has ended is free at once
      KrbReleaseCredential(*context, work);
    }
    // A ticket that is still valid would keep its slot occupied after the release. Clearing the
    // end time lets one test run more credentials than there are slots, as the six in
    // TicketTimesAndTheInvalidFlag do.
    c->endtime = 0;
    KrbReleaseCredential(*context, c);
    return rc;
  }
};

TEST_F(ApFixture, VerifiesWithTheServiceKeyOnceAndRefusesTheReplay) {
  Bytes message;
  ASSERT_EQ(MakeAndVerify(Credential("alice", 0, now + 600), serviceKey, &message), kKrbOk);
  KrbCredential* work = KrbAcquireCredential(*context);
  // The first verification remembered the authenticator, so the same bytes are refused although
  // key, times and names still fit. The null last argument means that no AP record is asked for.
  EXPECT_EQ(KrbVerifyApRequest(*context, message.data(), static_cast<uint16_t>(message.size()),
                               KrbView(serviceKey.data(), 32), *work, nullptr),
            kKrbErrRepeat);
  // These fields are filled in spite of the refusal: the replay is noticed after the ticket has
  // been opened.
  EXPECT_EQ(work->ticketEtype, 18);
  EXPECT_EQ(work->sessionKeyType, 17);
}

TEST_F(ApFixture, AnotherServiceKeyFailsTheIntegrityCheck) {
  // The wrong key has the right length, so the failure comes from the integrity check and not from
  // the key size.
  EXPECT_EQ(MakeAndVerify(Credential("alice", 0, now + 600), test::RandomBytes(32, 9)), kKrbErrIntegrity);
}

TEST_F(ApFixture, TicketTimesAndTheInvalidFlag) {
  EXPECT_EQ(MakeAndVerify(Credential("a", 0, now - 301), serviceKey), kKrbErrTicketExpired);
  EXPECT_EQ(MakeAndVerify(Credential("b", now + 301, now + 900), serviceKey), kKrbErrTicketNotYetValid);
  // The times of this ticket fit, so the flag alone causes the refusal.
  EXPECT_EQ(MakeAndVerify(Credential("c", 0, now + 600, kKrbFlagInvalid), serviceKey), kKrbErrTicketNotYetValid);
  // Within the clock skew both ways.
  EXPECT_EQ(MakeAndVerify(Credential("d", now + 250, now + 900), serviceKey), kKrbOk);
  EXPECT_EQ(MakeAndVerify(Credential("e", 0, now - 250), serviceKey), kKrbOk);
  // Checked at KDC time: an offset that moves now past the end time.
  context->timeOffset = 1000;
  // KDC time is now + 1000, which is 400 seconds past the end and so beyond the tolerated skew.
  // The offset stays set in the context, so this case has to come last.
  EXPECT_EQ(MakeAndVerify(Credential("f", 0, now + 600), serviceKey), kKrbErrTicketExpired);
}

TEST_F(ApFixture, AnAuthenticatorForAnotherClientThanTheTicketsIsRefused) {
  // The ticket opens correctly with the service key. What fails is the comparison of its client,
  // alice, with the mallory named in the authenticator.
  EXPECT_EQ(MakeAndVerify(Credential("mallory", 0, now + 600, 0, "alice"), serviceKey), kKrbErrBadMatch);
}

TEST_F(ApFixture, TheReplayCacheHoldsThreeFreshAuthenticators) {
  for (const char* user : {"u1", "u2", "u3"})
    EXPECT_EQ(MakeAndVerify(Credential(user, 0, now + 600), serviceKey), kKrbOk) << user;
  // A full cache refuses a new request instead of dropping an entry that is still fresh, since a
  // dropped authenticator could be replayed.
  EXPECT_EQ(MakeAndVerify(Credential("u4", 0, now + 600), serviceKey), kKrbReplayCacheFull);
  // KrbInitContext empties it.
  KrbInitContext(*context);
  EXPECT_EQ(MakeAndVerify(Credential("u4", 0, now + 600), serviceKey), kKrbOk);
}

TEST_F(ApFixture, VersionAndMessageTypeAreChecked) {
  KrbCredential* c = Credential("alice", 0, now + 600);
  const uint8_t* ap = nullptr;
  uint16_t length = 0;
  ASSERT_EQ(KrbMakeApRequest(*context, *c, 0, 0, nullptr, &ap, &length, nullptr, false), kKrbOk);
  // Decoded fields point into this copy, so it has to outlive rec in each round of the loop.
  const Bytes original(ap, ap + length);
  // Each case changes one value and keeps the other correct: version 4 with message type 14, then
  // version 5 with type 15.
  for (const auto& [pvno, type, code] : {std::tuple{4, 14, kKrbErrBadVersion}, std::tuple{5, 15, kKrbErrMessageType}}) {
    KrbApReqRecord rec{};
    Asn1Reader r = Asn1ReaderOver(original.data(), original.size());
    ASSERT_EQ(Asn1Decode(kAsn1ApReq, &rec, r), kKrbOk);
    rec.pvno = pvno;
    rec.msgType = type;
    uint8_t area[4096];
    Asn1Writer w = Asn1WriterOver(area, sizeof area);
    // Ticket and authenticator are carried over as they were, so a refusal can come from the
    // changed outer fields alone.
    ASSERT_EQ(Asn1Encode(kAsn1ApReq, &rec, w), kKrbOk);
    const KrbData changed = Asn1Written(w);
    KrbCredential* work = KrbAcquireCredential(*context);
    EXPECT_EQ(
        KrbVerifyApRequest(*context, changed.data, changed.length, KrbView(serviceKey.data(), 32), *work, nullptr),
        code);
    KrbReleaseCredential(*context, work);
  }
}

TEST_F(ApFixture, AnApRecordIsGivenOnlyWhileOneIsFree) {
  KrbCredential* c = Credential("alice", 0, now + 600);
  KrbApRecord* records[3];
  const uint8_t* ap;
  uint16_t length;
  // Passing &r claims one of the context's three AP records, which stays taken until
  // KrbReleaseApRecord gives it back.
  for (auto& r : records) ASSERT_EQ(KrbMakeApRequest(*context, *c, 0, 0, nullptr, &ap, &length, &r, false), kKrbOk);
  KrbApRecord* none = nullptr;
  EXPECT_EQ(KrbMakeApRequest(*context, *c, 0, 0, nullptr, &ap, &length, &none, false), kKrbNoApRecord);
  KrbReleaseApRecord(records[0]);
  EXPECT_EQ(KrbMakeApRequest(*context, *c, 0, 0, nullptr, &ap, &length, &none, false), kKrbOk);
  // The record released just before is the one handed out again, as the other two are still held.
  EXPECT_EQ(none, records[0]);
}

TEST(KrbWipeContext, KeepsOnlyTheTimeOffset) {
  auto c = std::make_unique<KrbContext>();
  KrbInitContext(*c);
  KrbSetKdc(*c, "kdc", "88");
  c->timeOffset = 42;
  // Key bytes go into a credential slot and a mark into the crypto area, so the wipe is tested on
  // separate parts of the context besides the KDC address.
  c->credentials[0].sessionKey.Set(KrbView("secret-key-bytes", 16));
  c->crypto[100] = 0x55;
  KrbWipeContext(*c);
  EXPECT_EQ(c->timeOffset, 42);
  // Once the surviving offset has been checked it is cleared, so the count below can expect zero
  // over the whole object without an exception for this field.
  c->timeOffset = 0;
  const auto* bytes = reinterpret_cast<const uint8_t*>(c.get());
  size_t nonZero = 0;
  for (size_t i = 0; i < sizeof(KrbContext); ++i) nonZero += bytes[i] != 0;
  EXPECT_EQ(nonZero, 0u);
}

}  // namespace
}  // namespace ost
