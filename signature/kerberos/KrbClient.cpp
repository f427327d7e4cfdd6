#include <cstring>
#include <ctime>

#include "foundation/Wipe.h"
#include "signature/kerberos/Enctypes.h"
#include "signature/kerberos/KrbCodes.h"
#include "signature/kerberos/KrbContext.h"
#include "signature/kerberos/KrbEtypeInfo.h"
#include "signature/kerberos/KrbMessages.h"
#include "signature/kerberos/KrbRandom.h"

namespace ost {
namespace {

constexpr int kMaxReplies = 3;

int64_t Now() { return static_cast<int64_t>(std::time(nullptr)); }

KrbData ViewOf(const char* text, size_t length) { return KrbView(text, length); }

// Encodes a PrincipalName content into `out` (at most 100 bytes).
int EncodeName(int32_t nameType, const KrbData& first, const KrbData& second, KrbData& out) {
  uint8_t work[kKrbEncodedNameCapacity];
  KrbPrincipalNameRecord name{nameType, first, second};
  Asn1Writer w = Asn1WriterOver(work, sizeof work);
  const int rc = Asn1Encode(kAsn1PrincipalName, &name, w);
  if (rc != kKrbOk) return rc;
  const KrbData encoded = Asn1Written(w);
  if (encoded.length >= kKrbEncodedNameCapacity || encoded.length > out.capacity) return kKrbPrincipalTooLong;
  std::memcpy(out.data, encoded.data, encoded.length);
  out.length = encoded.length;
  return kKrbOk;
}

// "krbtgt"/realm, NT-SRV-INST.
int EncodeTgsName(const KrbData& realm, uint8_t* area, KrbData& out) {
  static constexpr char kKrbtgt[] = "krbtgt";
  out = KrbBuffer(area, kKrbEncodedNameCapacity);
  return EncodeName(kKrbNtSrvInst, ViewOf(kKrbtgt, 6), realm, out);
}

bool FreshNonce(int32_t& nonce) {
  uint32_t v;
  if (!KrbRandomBytes(&v, sizeof v)) return false;
  nonce = static_cast<int32_t>(v & 0x7FFFFFFF);
  return true;
}

void ClearCredential(KrbCredential& c) {
  const uint8_t state = c.state;
  c.serverRealm.Clear();
  c.serverName.Clear();
  c.ticketEtype = c.keyVersion = c.sessionKeyType = 0;
  c.flags = 0;
  SecureZero(c.sessionKey.bytes, sizeof c.sessionKey.bytes);
  c.sessionKey.Clear();
  c.clientRealm.Clear();
  c.clientName.Clear();
  c.authtime = c.starttime = c.endtime = c.renewTill = 0;
  c.clientAddresses.Clear();
  SecureZero(c.ticket.bytes, c.ticket.length);
  c.ticket.Clear();
  c.state = state;
}

int CheckTicketTimes(const KrbContext& context, uint32_t flags, int64_t starttime, int64_t endtime, int64_t t) {
  if (flags & kKrbFlagInvalid) return kKrbErrTicketNotYetValid;
  if (starttime > t + context.clockSkew) return kKrbErrTicketNotYetValid;
  if (endtime < t - context.clockSkew) return kKrbErrTicketExpired;
  return kKrbOk;
}

// An integrity failure of the simplified profile and RC4-HMAC is the Kerberos integrity error.
int AsKerberosIntegrity(int rc) { return rc == kKrbCryptoIntegrity ? kKrbErrIntegrity : rc; }

// The server name of a reply equals the requested one but for its name type (the first five
// bytes of the encoding).
bool SameServerName(const KrbData& a, const KrbData& b) {
  const size_t skip = a.length < 5 ? a.length : 5;
  return a.length == skip || std::memcmp(a.data + skip, b.data + skip, a.length - skip) == 0;
}

bool Matches(const KrbData& a, const KrbData& b) { return a.length == 0 || std::memcmp(a.data, b.data, a.length) == 0; }

// What a reply's handler answers to have the request sent again; never a result code.
constexpr int kSendAgain = 1;

// Sends a request and reads replies; `build` makes the request afresh for every attempt (the
// reply overwrites it), `read` reads the reply of the given length, and `decide` turns its result
// into kSendAgain or the result the exchange ends with. A third reply that still asks for another
// attempt ends the exchange with kKrbTooManyRetries, nothing more sent.
template <class Build, class Read, class Retries, class Decide>
int Exchange(KrbContext& context, Build&& build, Read&& read, Retries&& retries, Decide&& decide) {
  for (int reply = 1; reply <= kMaxReplies; ++reply) {
    KrbData message;
    int rc = build(message);
    if (rc != kKrbOk) return rc;
    uint16_t replyLength = 0;
    rc = KrbSendToKdc(context, message.data, message.length, &replyLength);
    if (rc != kKrbOk) return rc;
    rc = read(replyLength);
    if (!retries(rc)) return rc;
    if (reply == kMaxReplies) return kKrbTooManyRetries;
    rc = decide(rc);
    if (rc != kSendAgain) return rc;
  }
  return kKrbTooManyRetries;
}

bool IsAes(int32_t etype) { return etype == kEtypeAes128CtsHmacSha1 || etype == kEtypeAes256CtsHmacSha1; }

// The user's key of an AS exchange, derived again when the KDC names another salt or iteration
// count than the one it was made with.
class ClientKey {
 public:
  ClientKey(KrbContext& context, int32_t etype, const KrbData& given, const KrbClientSecret* secret)
      : context_(context), etype_(etype), key_(given), secret_(secret) {
    if (secret_ != nullptr) Remember(secret_->defaultSalt, kKrbDefaultIterations);
  }
  ~ClientKey() {
    SecureZero(derived_, sizeof derived_);
    SecureZero(salt_, sizeof salt_);
  }
  ClientKey(const ClientKey&) = delete;
  ClientKey& operator=(const ClientKey&) = delete;

  const KrbData& key() const { return key_; }

  // Follows what the KDC names; `changed` tells whether the key is another one now. Only AES
  // keys depend on the salt and count, and only a given password can be derived again.
  int Follow(const KrbEtypeInfo& info, bool& changed) {
    changed = false;
    if (secret_ == nullptr || !IsAes(etype_)) return kKrbOk;
    const KrbData salt = info.hasSalt ? info.salt : secret_->defaultSalt;
    if (KrbEqual(salt, KrbView(salt_, saltLength_)) && info.iterations == iterations_) return kKrbOk;
    KrbData out = KrbBuffer(derived_, sizeof derived_);
    const int rc = KrbStringToKeyAesIterations(context_, etype_, secret_->password, salt, info.iterations, out);
    if (rc != kKrbOk) return rc;
    key_ = KrbView(derived_, out.length);
    Remember(salt, info.iterations);
    changed = true;
    return kKrbOk;
  }

 private:
  void Remember(const KrbData& salt, uint32_t iterations) {
    saltLength_ = salt.length <= sizeof salt_ ? salt.length : 0;
    if (saltLength_ > 0) std::memmove(salt_, salt.data, saltLength_);
    iterations_ = iterations;
  }

  KrbContext& context_;
  int32_t etype_;
  KrbData key_;
  const KrbClientSecret* secret_;
  uint8_t derived_[32] = {};
  uint8_t salt_[kKrbMaxSaltBytes] = {};  // the salt and count the key was derived with
  uint16_t saltLength_ = 0;
  uint32_t iterations_ = 0;
};

}  // namespace

int KrbInitContext(KrbContext& context) {
  context.clockSkew = kKrbClockSkew;
  context.preauthRequired = 0;
  context.kdcDeadline = 0;
  for (KrbCredential& c : context.credentials) {
    c.state = kKrbSlotFree;
    ClearCredential(c);
  }
  for (KrbApRecord& r : context.apRecords) KrbReleaseApRecord(&r);
  for (KrbReplayEntry& e : context.replay) SecureZeroObject(e);
  return kKrbOk;
}

void KrbWipeContext(KrbContext& context) {
  const int64_t offset = context.timeOffset;
  SecureZeroObject(context);
  context.timeOffset = offset;
}

int KrbSetKdc(KrbContext& context, const char* host, const char* port) {
  if (host == nullptr || port == nullptr) return kKrbKdcMissing;
  const size_t hostLength = std::strlen(host), portLength = std::strlen(port);
  if (hostLength >= sizeof context.kdcHost) return kKrbKdcHostTooLong;
  if (portLength >= sizeof context.kdcPort) return kKrbKdcPortTooLong;
  std::memcpy(context.kdcHost, host, hostLength + 1);
  std::memcpy(context.kdcPort, port, portLength + 1);
  context.kdcDeadline = 0;
  return kKrbOk;
}

int KrbParsePrincipal(int32_t nameType, const char* text, size_t length, KrbPrincipal& principal) {
  const char* at = nullptr;
  const char* slash = nullptr;
  for (size_t i = 0; i < length; ++i) {
    if (text[i] == '@') {
      if (at) return kKrbBadPrincipal;
      at = text + i;
    } else if (text[i] == '/') {
      if (slash || at) return kKrbBadPrincipal;
      slash = text + i;
    }
  }
  if (at == nullptr) return kKrbBadPrincipal;
  const char* firstEnd = slash ? slash : at;
  const char* end = text + length;
  if (firstEnd == text || (slash && slash + 1 == at) || at + 1 == end || end - at - 1 > 0xFFFF) return kKrbBadPrincipal;
  principal.nameType = nameType >= 1 && nameType <= 4 ? nameType : 0;
  principal.first = text;
  principal.firstLength = static_cast<uint16_t>(firstEnd - text);
  principal.second = slash ? slash + 1 : nullptr;
  principal.secondLength = static_cast<uint16_t>(slash ? at - slash - 1 : 0);
  principal.realm = at + 1;
  principal.realmLength = static_cast<uint16_t>(end - at - 1);
  KrbData second = slash ? ViewOf(principal.second, principal.secondLength) : KrbData{};
  return EncodeName(principal.nameType, ViewOf(principal.first, principal.firstLength), second, principal.encodedName);
}

KrbCredential* KrbAcquireCredential(KrbContext& context) {
  const int64_t now = Now();
  for (KrbCredential& c : context.credentials) {
    if (c.state == kKrbSlotReleased && c.endtime <= now) {
      ClearCredential(c);
      c.state = kKrbSlotFree;
    }
  }
  for (KrbCredential& c : context.credentials) {
    if (c.state == kKrbSlotFree) {
      ClearCredential(c);
      c.state = kKrbSlotInUse;
      return &c;
    }
  }
  return nullptr;
}

void KrbReleaseCredential(KrbContext&, KrbCredential* credential) {
  if (credential == nullptr || credential->state != kKrbSlotInUse) return;
  credential->state = kKrbSlotReleased;
  if (credential->endtime <= Now()) {
    ClearCredential(*credential);
    credential->state = kKrbSlotFree;
  }
}

int KrbReadKdcReply(KrbContext& context, const KrbKdcExpectation& expected, const uint8_t* reply, uint16_t length,
                    KrbCredential& credential) {
  Asn1Reader reader = Asn1ReaderOver(reply, length);
  context.errorData = KrbData{};
  context.replyPadata = KrbData{};
  if (length >= 1 && reply[0] == kKrbTagError) {
    KrbErrorRecord error{};
    const int rc = Asn1Decode(kAsn1KrbError, &error, reader);
    if (rc != kKrbOk) return rc;
    context.errorData = error.edata;
    // Only RFC error numbers pass: 0 would read as success, large ones as the client's codes.
    if (error.errorCode < 1 || error.errorCode > 99) return kKrbBadErrorNumber;
    return -error.errorCode;
  }
  KrbKdcRepRecord rep{};
  int rc = Asn1Decode(expected.asExchange ? kAsn1AsRep : kAsn1TgsRep, &rep, reader);
  if (rc != kKrbOk) return rc;
  context.replyPadata = rep.padata;
  KrbData plain;
  rc = KrbDecrypt(context, expected.replyEtype, expected.replyKey, expected.asExchange ? 3 : 8, rep.encPart.cipher,
                  plain);
  if (rc != kKrbOk) return AsKerberosIntegrity(rc);
  // Either tag of the encrypted part is taken for either reply (RFC 4120 section 5.4.2: KDCs send
  // [APPLICATION 26] for both).
  const bool tgsPart = plain.length > 0 && plain.data[0] == kKrbTagEncTgsRepPart;
  KrbEncKdcRepPartRecord part{};
  Asn1Reader partReader = Asn1ReaderOver(plain.data, plain.length);
  rc = Asn1Decode(tgsPart ? kAsn1EncTgsRepPart : kAsn1EncAsRepPart, &part, partReader);
  if (rc != kKrbOk) return rc;

  if (part.nonce != expected.nonce) return kKrbNonceMismatch;
  if (rep.cname.length != expected.cname.length) return kKrbClientNameLength;
  if (!Matches(rep.cname, expected.cname)) return kKrbClientNameMismatch;
  if (part.sname.length != expected.sname.length) return kKrbServerNameLength;
  if (!SameServerName(part.sname, expected.sname)) return kKrbServerNameMismatch;
  if (part.srealm.length != expected.realm.length) return kKrbServerRealmLength;
  if (!Matches(part.srealm, expected.realm)) return kKrbServerRealmMismatch;
  if (expected.asExchange && !(part.flags & kKrbFlagInitial)) return kKrbNotInitial;

  KrbTicketRecord ticket{};
  Asn1Reader ticketReader = Asn1ReaderOver(rep.ticket.data, rep.ticket.length);
  rc = Asn1Decode(kAsn1Ticket, &ticket, ticketReader);
  if (rc != kKrbOk) return rc;

  ClearCredential(credential);
  const bool stored = credential.serverRealm.Set(part.srealm) && credential.serverName.Set(part.sname) &&
                      credential.sessionKey.Set(part.keyValue) && credential.clientRealm.Set(rep.crealm) &&
                      credential.clientName.Set(rep.cname) && credential.ticket.Set(rep.ticket);
  if (!stored) {
    ClearCredential(credential);
    return kKrbValueTooLong;
  }
  credential.ticketEtype = ticket.encPart.etype;
  credential.keyVersion = ticket.encPart.kvno;
  credential.sessionKeyType = part.keyType;
  credential.flags = part.flags;
  credential.authtime = part.authtime;
  credential.starttime = part.starttime;
  credential.endtime = part.endtime;
  credential.renewTill = part.renewTill;
  return kKrbOk;
}

int KrbGetInitialTicket(KrbContext& context, const KrbPrincipal& client, int64_t lifetime, int32_t etype,
                        const KrbData& clientKey, KrbCredential& credential, const KrbClientSecret* secret) {
  const KrbData realm = ViewOf(client.realm, client.realmLength);
  KrbData tgsName;
  int rc = EncodeTgsName(realm, context.body, tgsName);
  if (rc != kKrbOk) return rc;
  int32_t nonce;
  if (!FreshNonce(nonce)) return kKrbNoRandom;
  ClientKey key(context, etype, clientKey, secret);

  auto build = [&](KrbData& message) {
    KrbAsReqRecord req{};
    req.pvno = kKrbPvno;
    req.msgType = kKrbMsgAsReq;
    req.body.cname = client.encodedName;
    req.body.realm = realm;
    req.body.sname = tgsName;
    req.body.till = Now() + lifetime;
    req.body.nonce = nonce;
    req.body.etypes[0] = etype;
    if (context.preauthRequired) {
      KrbPaEncTsEncRecord ts{Now(), 50000};
      Asn1Writer tw = Asn1WriterOver(context.inner, sizeof context.inner);
      int r = Asn1Encode(kAsn1PaEncTsEnc, &ts, tw);
      KrbData sealed;
      if (r == kKrbOk) r = KrbEncrypt(context, etype, key.key(), 1, Asn1Written(tw), sealed);
      if (r != kKrbOk) return r;
      KrbEncryptedDataRecord data{etype, 0, sealed};
      Asn1Writer dw = Asn1WriterOver(context.apRequest, sizeof context.apRequest);
      if ((r = Asn1Encode(kAsn1EncryptedData, &data, dw)) != kKrbOk) return r;
      req.padataType = kKrbPadataEncTimestamp;
      req.padataValue = Asn1Written(dw);
    }
    Asn1Writer w = Asn1WriterOver(context.request, sizeof context.request);
    const int r = Asn1Encode(kAsn1AsReq, &req, w);
    message = Asn1Written(w);
    return r;
  };
  KrbKdcExpectation expected{true, nonce, client.encodedName, tgsName, realm, etype, key.key()};
  auto read = [&](uint16_t length) -> int {
    const int r = KrbReadKdcReply(context, expected, context.request, length, credential);
    if (r != kKrbErrIntegrity || context.replyPadata.length == 0) return r;
    // A user who needs no pre-authentication learns the salt from the reply itself: a reply that
    // does not decrypt with the default salt's key is read again with the key of the salt the
    // KDC names (the reply's bytes are still there: AES decryption leaves its input alone).
    KrbEtypeInfo info;
    const int found = KrbFindEtypeInfo(context.replyPadata, etype, false, info);
    if (found == kKrbErrEtypeNoSupport) return r;
    if (found != kKrbOk) return found;
    bool changed;
    const int followed = key.Follow(info, changed);
    if (followed != kKrbOk) return followed;
    if (!changed) return r;
    expected.replyKey = key.key();
    return KrbReadKdcReply(context, expected, context.request, length, credential);
  };
  auto retries = [](int r) { return r == kKrbErrPreauthRequired || r == kKrbErrResponseTooBig; };
  auto decide = [&](int r) -> int {
    if (r == kKrbErrResponseTooBig) return kSendAgain;
    // Pre-authentication only with a key the KDC holds: it must take an encrypted timestamp and
    // name our etype, else the exchange ends as the KDC's own "etype not supported" would.
    KrbData methodData;
    KrbEtypeInfo info;
    int found = KrbMethodDataOfError(context.errorData, methodData);
    if (found == kKrbOk) found = KrbFindEtypeInfo(methodData, etype, true, info);
    if (found != kKrbOk) return found;
    bool changed;
    const int followed = key.Follow(info, changed);
    if (followed != kKrbOk) return followed;
    expected.replyKey = key.key();
    context.preauthRequired = 1;
    return kSendAgain;
  };
  rc = Exchange(context, build, read, retries, decide);
  if (rc != kKrbOk) return rc;
  context.timeOffset = credential.authtime - Now();
  return kKrbOk;
}

int KrbGetServiceTicket(KrbContext& context, const KrbPrincipal& client, const KrbPrincipal& service, int64_t lifetime,
                        int32_t etype, KrbCredential& tgt, KrbCredential& result, bool crossRealm) {
  int32_t nonce;
  if (!FreshNonce(nonce)) return kKrbNoRandom;
  const int64_t now = Now() + context.timeOffset;
  KrbReqBodyRecord body{};
  body.till = now + lifetime;
  body.nonce = nonce;
  body.etypes[0] = etype;
  const KrbData serviceRealm = ViewOf(service.realm, service.realmLength);
  if (crossRealm) {
    body.kdcOptions = kKrbOptionsForwardableRenewable;
    body.realm = ViewOf(client.realm, client.realmLength);
    const int rc = EncodeTgsName(serviceRealm, context.crossName, body.sname);
    if (rc != kKrbOk) return rc;
    // The given etype first, then the other two password types.
    body.etypes[1] = etype == kEtypeRc4Hmac ? kEtypeAes128CtsHmacSha1 : kEtypeRc4Hmac;
    body.etypes[2] = etype == kEtypeAes256CtsHmacSha1 ? kEtypeAes128CtsHmacSha1 : kEtypeAes256CtsHmacSha1;
  } else {
    body.cname = client.encodedName;
    body.realm = serviceRealm;
    body.sname = service.encodedName;
    body.from = now;
  }
  Asn1Writer bw = Asn1WriterOver(context.body, sizeof context.body);
  int rc = Asn1Encode(crossRealm ? kAsn1ReqBodyCross : kAsn1ReqBody, &body, bw);
  if (rc != kKrbOk) return rc;
  const KrbData encodedBody = Asn1Written(bw);

  const int32_t checksumType = KrbChecksumTypeOf(tgt.sessionKeyType);
  if (checksumType == 0) return kKrbErrInappropriateChecksum;
  const uint8_t* ap = nullptr;
  uint16_t apLength = 0;
  rc = KrbMakeApRequest(context, tgt, 0, checksumType, &encodedBody, &ap, &apLength, nullptr, true);
  if (rc != kKrbOk) return rc;

  auto build = [&](KrbData& message) {
    KrbTgsReqRecord req{kKrbPvno, kKrbMsgTgsReq, kKrbPadataTgsReq, KrbView(ap, apLength), encodedBody};
    Asn1Writer w = Asn1WriterOver(context.request, sizeof context.request);
    const int r = Asn1Encode(kAsn1TgsReq, &req, w);
    message = Asn1Written(w);
    return r;
  };
  const KrbKdcExpectation expected{
      false, nonce, client.encodedName, body.sname, body.realm, tgt.sessionKeyType, tgt.sessionKey.View()};
  return Exchange(
      context, build,
      [&](uint16_t length) { return KrbReadKdcReply(context, expected, context.request, length, result); },
      [](int r) { return r == kKrbErrResponseTooBig; }, [](int) { return kSendAgain; });
}

int KrbMakeApRequest(KrbContext& context, KrbCredential& credential, uint32_t apOptions, int32_t checksumType,
                     const KrbData* checksumData, const uint8_t** message, uint16_t* length, KrbApRecord** record,
                     bool tgs) {
  const int64_t t = Now() + context.timeOffset;
  int rc = CheckTicketTimes(context, credential.flags, credential.starttime, credential.endtime, t);
  if (rc != kKrbOk) return rc;
  const KrbData sessionKey = credential.sessionKey.View();
  KrbAuthenticatorRecord a{};
  a.vno = kKrbPvno;
  a.crealm = credential.clientRealm.View();
  a.cname = credential.clientName.View();
  a.ctime = t;
  uint8_t sum[24];
  if (checksumData != nullptr) {
    KrbData checksum = KrbBuffer(sum, sizeof sum);
    rc = KrbMakeChecksum(context, checksumType, sessionKey, tgs ? 6 : 10, *checksumData, checksum);
    if (rc != kKrbOk) return rc;
    a.checksumType = checksumType;
    a.checksum = checksum;
  }
  Asn1Writer aw = Asn1WriterOver(context.inner, sizeof context.inner);
  if ((rc = Asn1Encode(kAsn1Authenticator, &a, aw)) != kKrbOk) return rc;
  KrbData sealed;
  rc = KrbEncrypt(context, credential.sessionKeyType, sessionKey, tgs ? 7 : 11, Asn1Written(aw), sealed);
  SecureZero(aw.pos, static_cast<size_t>(aw.end - aw.pos));
  if (rc != kKrbOk) return rc;
  KrbApReqRecord ap{
      kKrbPvno, kKrbMsgApReq, apOptions, credential.ticket.View(), {credential.sessionKeyType, 0, sealed}};
  Asn1Writer w = Asn1WriterOver(context.apRequest, sizeof context.apRequest);
  if ((rc = Asn1Encode(kAsn1ApReq, &ap, w)) != kKrbOk) return rc;
  const KrbData encoded = Asn1Written(w);
  *message = encoded.data;
  *length = encoded.length;
  if (record == nullptr) return kKrbOk;
  for (KrbApRecord& r : context.apRecords) {
    if (r.inUse) continue;
    r.inUse = 1;
    r.apOptions = apOptions;
    r.cusec = 0;
    r.ctime = t;
    r.checksumType = a.checksumType;
    r.checksum.Set(a.checksum);
    r.keyType = credential.sessionKeyType;
    r.sessionKey.Set(sessionKey);
    r.clientName.Set(a.cname);
    r.clientRealm.Set(a.crealm);
    *record = &r;
    return kKrbOk;
  }
  return kKrbNoApRecord;
}

int KrbVerifyApRequest(KrbContext& context, const uint8_t* message, uint16_t length, const KrbData& serviceKey,
                       KrbCredential& work, KrbApRecord** record) {
  KrbApReqRecord ap{};
  Asn1Reader reader = Asn1ReaderOver(message, length);
  int rc = Asn1Decode(kAsn1ApReq, &ap, reader);
  if (rc != kKrbOk) return rc;
  if (ap.pvno != kKrbPvno) return kKrbErrBadVersion;
  if (ap.msgType != kKrbMsgApReq) return kKrbErrMessageType;

  KrbTicketRecord ticket{};
  Asn1Reader ticketReader = Asn1ReaderOver(ap.ticket.data, ap.ticket.length);
  if ((rc = Asn1Decode(kAsn1Ticket, &ticket, ticketReader)) != kKrbOk) return rc;
  ClearCredential(work);
  if (!work.serverRealm.Set(ticket.realm) || !work.serverName.Set(ticket.sname) || !work.ticket.Set(ap.ticket))
    return kKrbValueTooLong;
  work.ticketEtype = ticket.encPart.etype;
  work.keyVersion = ticket.encPart.kvno;

  KrbData plain;
  rc = KrbDecrypt(context, ticket.encPart.etype, serviceKey, 2, ticket.encPart.cipher, plain);
  if (rc != kKrbOk) return AsKerberosIntegrity(rc);
  KrbEncTicketPartRecord part{};
  Asn1Reader partReader = Asn1ReaderOver(plain.data, plain.length);
  if ((rc = Asn1Decode(kAsn1EncTicketPart, &part, partReader)) != kKrbOk) return rc;
  if (!work.sessionKey.Set(part.keyValue) || !work.clientRealm.Set(part.crealm) || !work.clientName.Set(part.cname) ||
      !work.clientAddresses.Set(part.caddr))
    return kKrbValueTooLong;
  work.sessionKeyType = part.keyType;
  work.flags = part.flags;
  work.authtime = part.authtime;
  work.starttime = part.starttime;
  work.endtime = part.endtime;
  work.renewTill = part.renewTill;

  const int64_t t = Now() + context.timeOffset;
  if ((rc = CheckTicketTimes(context, work.flags, work.starttime, work.endtime, t)) != kKrbOk) return rc;

  rc = KrbDecrypt(context, work.sessionKeyType, work.sessionKey.View(), 11, ap.authenticator.cipher, plain);
  if (rc != kKrbOk) return AsKerberosIntegrity(rc);
  KrbAuthenticatorRecord a{};
  Asn1Reader authReader = Asn1ReaderOver(plain.data, plain.length);
  if ((rc = Asn1Decode(kAsn1Authenticator, &a, authReader)) != kKrbOk) return rc;
  // The authenticator must name the ticket's client and be fresh (RFC 4120 section 3.2.3).
  if (!KrbEqual(a.crealm, work.clientRealm.View()) || !KrbEqual(a.cname, work.clientName.View()))
    return kKrbErrBadMatch;
  if (a.ctime > t + context.clockSkew || a.ctime < t - context.clockSkew) return kKrbErrSkew;

  // Replay cache: the same authenticator again is refused; a new one takes the first entry that
  // is empty or older than the clock skew.
  for (const KrbReplayEntry& e : context.replay) {
    if (e.ctime == a.ctime && e.cusec == a.cusec && KrbEqual(e.clientName.View(), a.cname) &&
        KrbEqual(e.clientRealm.View(), a.crealm))
      return kKrbErrRepeat;
  }
  KrbReplayEntry* slot = nullptr;
  for (KrbReplayEntry& e : context.replay) {
    if (e.ctime < t - context.clockSkew) {
      slot = &e;
      break;
    }
  }
  if (slot == nullptr) return kKrbReplayCacheFull;
  if (!slot->clientName.Set(a.cname) || !slot->clientRealm.Set(a.crealm)) return kKrbValueTooLong;
  slot->ctime = a.ctime;
  slot->cusec = a.cusec;

  if (record == nullptr) return kKrbOk;
  for (KrbApRecord& r : context.apRecords) {
    if (r.inUse) continue;
    r.inUse = 1;
    r.apOptions = ap.apOptions;
    r.cusec = a.cusec;
    r.ctime = a.ctime;
    r.checksumType = a.checksumType;
    r.checksum.Set(a.checksum);
    r.keyType = work.sessionKeyType;
    r.sessionKey.Set(work.sessionKey.View());
    r.clientName.Set(a.cname);
    r.clientRealm.Set(a.crealm);
    *record = &r;
    return kKrbOk;
  }
  return kKrbNoApRecord;
}

void KrbReleaseApRecord(KrbApRecord* record) {
  if (record != nullptr) SecureZeroObject(*record);
}

}  // namespace ost
