#include "tests/support/KdcFixtures.h"

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <ctime>
#include <memory>

#include "foundation/ByteOrder.h"
#include "signature/kerberos/Enctypes.h"
#include "signature/kerberos/KrbCodes.h"
#include "signature/kerberos/KrbMessages.h"

namespace ost::test {
namespace {

Bytes Encode(const Asn1Template& t, const void* record) {
  static thread_local uint8_t area[kKrbMessageSize];
  Asn1Writer w = Asn1WriterOver(area, sizeof area);
  if (Asn1Encode(t, record, w) != kKrbOk) return {};
  const KrbData d = Asn1Written(w);
  return Bytes(d.data, d.data + d.length);
}

KrbData View(const Bytes& b) { return KrbView(b.data(), b.size()); }
KrbData View(const std::string& s) { return KrbView(s.data(), s.size()); }

Bytes Sealed(KrbContext& scratch, int32_t etype, const Bytes& key, uint32_t usage, const Bytes& plain) {
  KrbData out;
  if (KrbEncrypt(scratch, etype, View(key), usage, View(plain), out) != kKrbOk) return {};
  return Bytes(out.data, out.data + out.length);
}

// A loopback listener on a free port.
int Listen(int backlog, uint16_t& port) {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(fd, backlog) != 0) return -1;
  socklen_t n = sizeof a;
  getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n);
  port = ntohs(a.sin_port);
  return fd;
}

bool ReadFully(int fd, uint8_t* p, size_t n) {
  while (n > 0) {
    const ssize_t got = recv(fd, p, n, 0);
    if (got <= 0) return false;
    p += got;
    n -= static_cast<size_t>(got);
  }
  return true;
}

}  // namespace

Bytes EncodePrincipalName(int32_t nameType, const std::string& first, const std::string& second) {
  KrbPrincipalNameRecord name{nameType, View(first), second.empty() ? KrbData{} : View(second)};
  return Encode(kAsn1PrincipalName, &name);
}

Bytes MakeTicket(KrbContext& scratch, const TicketSpec& s) {
  static const Bytes kTransited = {0xA0, 0x03, 0x02, 0x01, 0x01, 0xA1, 0x02, 0x04, 0x00};
  KrbEncTicketPartRecord part{};
  part.flags = s.flags;
  part.keyType = s.sessionKeyType;
  part.keyValue = View(s.sessionKey);
  part.crealm = View(s.crealm);
  part.cname = View(s.cname);
  part.transited = View(kTransited);
  part.authtime = s.authtime;
  part.starttime = s.starttime;
  part.endtime = s.endtime;
  const Bytes plain = Encode(kAsn1EncTicketPart, &part);
  const Bytes cipher = Sealed(scratch, s.etype, s.serviceKey, 2, plain);
  KrbTicketRecord ticket{kKrbPvno, View(s.realm), View(s.sname), {s.etype, s.kvno, View(cipher)}};
  return Encode(kAsn1Ticket, &ticket);
}

Bytes MakeKdcReply(KrbContext& scratch, const KdcReplySpec& s) {
  KrbEncKdcRepPartRecord part{};
  part.keyType = s.sessionKeyType;
  part.keyValue = View(s.sessionKey);
  part.lrValue = s.authtime;
  part.nonce = s.nonce;
  part.flags = s.flags;
  part.authtime = s.authtime;
  part.endtime = s.endtime;
  part.srealm = View(s.srealm);
  part.sname = View(s.sname);
  const uint8_t tag = s.partTag != 0 ? s.partTag : (s.as ? kKrbTagEncAsRepPart : kKrbTagEncTgsRepPart);
  const Bytes plain = Encode(tag == kKrbTagEncAsRepPart ? kAsn1EncAsRepPart : kAsn1EncTgsRepPart, &part);
  const Bytes cipher = Sealed(scratch, s.replyEtype, s.replyKey, s.as ? 3 : 8, plain);
  KrbKdcRepRecord rep{kKrbPvno,       s.as ? kKrbMsgAsRep : kKrbMsgTgsRep, {}, View(s.crealm), View(s.cname),
                      View(s.ticket), {s.replyEtype, 0, View(cipher)}};
  KrbSequenceOfRecord padata{};
  Asn1Reader r = Asn1ReaderOver(s.padata.data(), s.padata.size());
  if (!s.padata.empty() && Asn1Decode(kAsn1SequenceOf, &padata, r) == kKrbOk) rep.padata = padata.content;
  return Encode(s.as ? kAsn1AsRep : kAsn1TgsRep, &rep);
}

namespace {

// One DER element: tag, definite length (short or long form), content.
Bytes Tlv(uint8_t tag, const Bytes& content) {
  Bytes out{tag};
  const size_t n = content.size();
  if (n < 128) {
    out.push_back(static_cast<uint8_t>(n));
  } else if (n < 256) {
    out.insert(out.end(), {0x81, static_cast<uint8_t>(n)});
  } else {
    out.insert(out.end(), {0x82, static_cast<uint8_t>(n >> 8), static_cast<uint8_t>(n)});
  }
  out.insert(out.end(), content.begin(), content.end());
  return out;
}

Bytes Join(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

Bytes DerInteger(int32_t v) {
  Bytes b = {static_cast<uint8_t>(v >> 24), static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8),
             static_cast<uint8_t>(v)};
  while (b.size() > 1 && ((b[0] == 0 && b[1] < 0x80) || (b[0] == 0xFF && b[1] >= 0x80))) b.erase(b.begin());
  return Tlv(0x02, b);
}

Bytes PaData(int32_t type, const Bytes& value) {
  return Tlv(0x30, Join({Tlv(0xA1, DerInteger(type)), Tlv(0xA2, Tlv(0x04, value))}));
}

}  // namespace

Bytes IterationParams(uint32_t count) {
  return {static_cast<uint8_t>(count >> 24), static_cast<uint8_t>(count >> 16), static_cast<uint8_t>(count >> 8),
          static_cast<uint8_t>(count)};
}

Bytes MakeMethodData(bool timestamp, const std::vector<EtypeInfo2Spec>& entries) {
  Bytes padata;
  if (timestamp) padata = PaData(kKrbPadataEncTimestamp, {});
  if (!entries.empty()) {
    Bytes list;
    for (const EtypeInfo2Spec& e : entries) {
      Bytes entry = Tlv(0xA0, DerInteger(e.etype));
      if (e.salt) entry = Join({entry, Tlv(0xA1, Tlv(0x1B, Bytes(e.salt->begin(), e.salt->end())))});
      if (e.s2kparams) entry = Join({entry, Tlv(0xA2, Tlv(0x04, *e.s2kparams))});
      list = Join({list, Tlv(0x30, entry)});
    }
    padata = Join({padata, PaData(kKrbPadataEtypeInfo2, Tlv(0x30, list))});
  }
  return Tlv(0x30, padata);
}

Bytes MakeKrbError(int32_t errorCode, const std::string& realm, const Bytes& sname, const Bytes& edata) {
  KrbErrorRecord e{};
  e.edata = View(edata);
  e.pvno = kKrbPvno;
  e.msgType = kKrbMsgError;
  e.stime = 1700000000;
  e.errorCode = errorCode;
  e.realm = View(realm);
  e.sname = View(sname);
  return Encode(kAsn1KrbError, &e);
}

namespace {

SeenRequest Seen(const KrbReqBodyRecord& body, int32_t padataType, const KrbData& padataValue) {
  SeenRequest r;
  r.ok = true;
  r.nonce = body.nonce;
  r.cname.assign(body.cname.data, body.cname.data + body.cname.length);
  r.realm.assign(reinterpret_cast<const char*>(body.realm.data), body.realm.length);
  r.sname.assign(body.sname.data, body.sname.data + body.sname.length);
  r.padataType = padataType;
  r.padataValue.assign(padataValue.data, padataValue.data + padataValue.length);
  r.etype = body.etypes[0];
  return r;
}

}  // namespace

SeenRequest ReadAsReq(const Bytes& message) {
  KrbAsReqRecord req{};
  Asn1Reader r = Asn1ReaderOver(message.data(), message.size());
  if (Asn1Decode(kAsn1AsReq, &req, r) != kKrbOk) return {};
  return Seen(req.body, req.padataType, req.padataValue);
}

SeenRequest ReadTgsReq(const Bytes& message) {
  KrbTgsReqRecord req{};
  Asn1Reader r = Asn1ReaderOver(message.data(), message.size());
  if (Asn1Decode(kAsn1TgsReq, &req, r) != kKrbOk) return {};
  KrbReqBodyRecord body{};
  Asn1Reader b = Asn1ReaderOver(req.body.data, req.body.length);
  if (Asn1Decode(kAsn1ReqBody, &body, b) != kKrbOk) {
    body = {};
    b = Asn1ReaderOver(req.body.data, req.body.length);
    if (Asn1Decode(kAsn1ReqBodyCross, &body, b) != kKrbOk) return {};
  }
  return Seen(body, req.padataType, req.padataValue);
}

Bytes Framed(const Bytes& message) {
  Bytes out(4 + message.size());
  StoreBE32(out.data(), static_cast<uint32_t>(message.size()));
  if (!message.empty()) std::memcpy(out.data() + 4, message.data(), message.size());
  return out;
}

FakeKdc::FakeKdc(Script script) : script_(std::move(script)) {
  listener_ = Listen(8, port_);
  thread_ = std::thread([this] { Serve(); });
}

FakeKdc::~FakeKdc() {
  stop_ = true;
  thread_.join();
  for (int fd : held_) close(fd);
  if (listener_ >= 0) close(listener_);
}

std::vector<Bytes> FakeKdc::received() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return received_;
}

void FakeKdc::Serve() {
  while (!stop_) {
    pollfd p{listener_, POLLIN, 0};
    if (poll(&p, 1, 50) <= 0) continue;
    const int c = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (c < 0) continue;
    timeval limit{5, 0};
    setsockopt(c, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    uint8_t prefix[4];
    Bytes request;
    if (ReadFully(c, prefix, 4)) {
      request.resize(LoadBE32(prefix));
      if (!ReadFully(c, request.data(), request.size())) request.clear();
    }
    const int index = requests_++;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      received_.push_back(request);
    }
    const FakeKdcAnswer answer = script_(request, index);
    if (answer.trickleMs > 0) {
      for (size_t i = 0; i < answer.bytes.size() && !stop_; ++i) {
        if (send(c, answer.bytes.data() + i, 1, MSG_NOSIGNAL) != 1) break;
        pollfd gone{c, POLLIN, 0};  // the client closed (or wrote): it left
        if (poll(&gone, 1, answer.trickleMs) != 0) break;
      }
    } else if (!answer.bytes.empty()) {
      send(c, answer.bytes.data(), answer.bytes.size(), MSG_NOSIGNAL);
    }
    if (answer.holdOpen)
      held_.push_back(c);
    else
      close(c);
  }
}

RefusingPort::RefusingPort() {
  fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t n = sizeof a;
  getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &n);
  port_ = ntohs(a.sin_port);
}

RefusingPort::~RefusingPort() {
  if (fd_ >= 0) close(fd_);
}

UnansweredPort::UnansweredPort() {
  listener_ = Listen(0, port_);
  // Connections nobody accepts fill the queue; the kernel then drops further SYNs.
  for (int i = 0; i < 4; ++i) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(port_);
    connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    fillers_.push_back(fd);
  }
  usleep(100000);
}

UnansweredPort::~UnansweredPort() {
  for (int fd : fillers_) close(fd);
  if (listener_ >= 0) close(listener_);
}

KrbSigninSettings TestSigninSettings::Get() const {
  KrbSigninSettings s;
  s.passwordServers = servers;
  s.realm = realm;
  s.serviceHost = host;
  s.serviceSecret = secret;
  s.etype = etype;
  s.codePage = 65001;
  s.crossRealmOn = !crossRealms.empty();
  s.crossRealms = crossRealms;
  return s;
}

KrbSigninCheck TestSigninSettings::Check(std::u16string_view user, std::u16string_view password) const {
  auto home = std::make_unique<KrbContext>(), cross = std::make_unique<KrbContext>();
  return KrbCheckSigninPassword(*home, *cross, Get(), user, password);
}

KrbKdcExpectation KerberosFuzzRealm::Expectation(Mode mode) const {
  const bool as = mode == kAsReply;
  return {as,
          kNonce,
          View(cname),
          as ? View(tgsName) : View(serviceName),
          View(realm),
          18,
          as ? View(userKey) : View(sessionKey)};
}

namespace {

// The mode byte followed by the message.
Bytes Tagged(uint8_t mode, const uint8_t* message, size_t length) {
  Bytes out(1 + length);
  out[0] = mode;
  if (length > 0) std::memcpy(out.data() + 1, message, length);
  return out;
}
Bytes Tagged(uint8_t mode, const Bytes& message) { return Tagged(mode, message.data(), message.size()); }

}  // namespace

std::vector<Bytes> KerberosFuzzRealm::Seeds(KrbContext& scratch) const {
  const int64_t now = std::time(nullptr);
  const int64_t end = now + 10 * 365 * 86400;
  TicketSpec t;
  t.realm = realm;
  t.sname = serviceName;
  t.serviceKey = serviceKey;
  t.sessionKey = Bytes(32, 0x44);
  t.crealm = realm;
  t.cname = cname;
  t.authtime = now;
  t.endtime = end;
  const Bytes ticket = MakeTicket(scratch, t);

  auto reply = [&](Mode mode, uint8_t tag) {
    KdcReplySpec r;
    r.as = mode == kAsReply;
    r.partTag = tag;
    r.crealm = realm;
    r.cname = cname;
    r.ticket = ticket;
    r.replyKey = r.as ? userKey : sessionKey;
    r.sessionKey = Bytes(32, 0x55);
    r.nonce = kNonce;
    r.flags = kKrbFlagInitial;
    r.authtime = now;
    r.endtime = end;
    r.srealm = realm;
    r.sname = r.as ? tgsName : serviceName;
    return Tagged(mode, MakeKdcReply(scratch, r));
  };
  std::vector<Bytes> seeds = {reply(kAsReply, 0), reply(kAsReply, kKrbTagEncTgsRepPart), reply(kTgsReply, 0)};
  for (int32_t code : {6, 24, 25, 52}) seeds.push_back(Tagged(kAsReply, MakeKrbError(code, realm, tgsName)));
  const Bytes methodData = MakeMethodData(
      true, {{17, std::string("salt"), IterationParams(4096)}, {18, std::string("FUZZ.TESTalice"), std::nullopt}});
  seeds.push_back(Tagged(kAsReply, MakeKrbError(25, realm, tgsName, methodData)));
  seeds.push_back(Tagged(kPlain, methodData));
  // Plaintexts of the encrypted parts.
  {
    KrbEncKdcRepPartRecord part{};
    part.keyType = 18;
    const Bytes key(32, 0x55);
    part.keyValue = View(key);
    part.lrValue = part.authtime = now;
    part.endtime = end;
    part.nonce = kNonce;
    part.srealm = View(realm);
    part.sname = View(tgsName);
    for (const Asn1Template* t : {&kAsn1EncAsRepPart, &kAsn1EncTgsRepPart})
      seeds.push_back(Tagged(kPlain, Encode(*t, &part)));
    KrbAuthenticatorRecord a{};
    a.vno = kKrbPvno;
    a.crealm = View(realm);
    a.cname = View(cname);
    a.checksumType = 16;
    const Bytes sum(12, 0x66);
    a.checksum = View(sum);
    a.ctime = now;
    seeds.push_back(Tagged(kPlain, Encode(kAsn1Authenticator, &a)));
  }
  // An AP-REQ for the ticket, made by the client itself.
  KrbInitContext(scratch);
  KrbCredential* c = KrbAcquireCredential(scratch);
  c->ticket.Set(View(ticket));
  c->sessionKey.Set(View(t.sessionKey));
  c->sessionKeyType = 18;
  c->clientRealm.Set(View(realm));
  c->clientName.Set(View(cname));
  c->endtime = end;
  const uint8_t* ap = nullptr;
  uint16_t length = 0;
  if (KrbMakeApRequest(scratch, *c, kKrbApMutualRequired, 0, nullptr, &ap, &length, nullptr, false) == kKrbOk)
    seeds.push_back(Tagged(kApRequest, ap, length));
  return seeds;
}

}  // namespace ost::test
